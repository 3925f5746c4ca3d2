// The listing of a screen resource (`moviebuild dump`): every chunk, the
// movie's tables and its tag streams as text. It never reads outside the
// bytes: a damaged part is named and the listing goes on with the next.
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "moviebuild/moviesource.h"

namespace {

// Turns the bytes of a screen resource into a text listing. MovieBuild_Dump picks the bytes and
// hands them to a Dumper, whose Run follows the chain of chunks and sends each to the lister for
// its name. The movie lister gathers the name table into names_ before anything prints a name,
// then goes through the character table by way of Definition, Tag and Actions. All reads go
// through Bytes, which answers zero outside the resource, and Bits unpacks the bit fields of
// matrices and colours on top of it. Positions are 64-bit, so adding 32-bit offsets and sizes from
// the data cannot wrap.
class Bytes {
 public:
  explicit Bytes(const std::vector<u8>& b) : b_(b) {}
  size_t size() const { return b_.size(); }
  // The first test keeps the subtraction from wrapping, and n is held against what is left rather
  // than added to at. With 10 bytes, at 8 and n 4, it asks 4 <= 2 and refuses.
  bool Has(u64 at, u64 n) const { return at <= b_.size() && n <= b_.size() - at; }
  // Zero stands for a read outside the bytes. Callers that must tell it from a stored zero call
  // Has first; several loops simply take it as their end mark.
  u32 U8(u64 at) const { return Has(at, 1) ? b_[at] : 0; }
  u32 U16(u64 at) const { return Has(at, 2) ? ReadLE16(&b_[at]) : 0; }
  u32 U32(u64 at) const { return Has(at, 4) ? ReadLE32(&b_[at]) : 0; }
  i32 I16(u64 at) const { return static_cast<i16>(U16(at)); }
  f32 F32(u64 at) const {
    u32 v = U32(at);
    f32 f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  // A zero-terminated string at `at`, or false when it runs off the end.
  bool Str(u64 at, std::string* out) const {
    // On true, out holds the text without its zero, so callers step on by size() + 1. On false it
    // holds whatever was read up to the end of the resource. The limit is the resource, not the
    // chunk or tag being listed.
    out->clear();
    for (u64 i = at; i < b_.size(); ++i) {
      if (!b_[i]) return true;
      out->push_back(static_cast<char>(b_[i]));
    }
    return false;
  }

 private:
  // Only a reference is kept, so the vector must outlive this object and whatever holds a copy of
  // it.
  const std::vector<u8>& b_;
};

std::string Hex(u32 v) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%x", v);
  return s;
}

std::string Quoted(const std::string& s) {
  std::string q(1, '"');
  q += s;
  q += '"';
  return q;
}

std::string Num(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

// Gives nullptr for a code with no name here, which Tag then prints as a number. Bitmap codes
// without a case of their own share one name through the default.
const char* TagName(u32 code) {
  switch (code) {
    case TAG_END: return "End";
    case TAG_SHOW_FRAME: return "ShowFrame";
    case TAG_DEFINE_SHAPE: return "DefineShape";
    case TAG_SET_BACKGROUND_COLOR: return "SetBackgroundColor";
    case TAG_DEFINE_TEXT: return "DefineText";
    case TAG_DO_ACTION: return "DoAction";
    case TAG_DEFINE_SHAPE2: return "DefineShape2";
    case TAG_PLACE_OBJECT2: return "PlaceObject2";
    case TAG_REMOVE_OBJECT2: return "RemoveObject2";
    case TAG_DEFINE_SHAPE3: return "DefineShape3";
    case TAG_DEFINE_TEXT2: return "DefineText2";
    case TAG_DEFINE_BUTTON2: return "DefineButton2";
    case TAG_DEFINE_EDIT_TEXT: return "DefineEditText";
    case TAG_DEFINE_SPRITE: return "DefineSprite";
    case TAG_DEFINE_BITS_LOSSLESS2: return "DefineBitsLossless2";
    default: return Movie_IsBitmapTag(code) ? "DefineBits" : nullptr;
  }
}

// MSB-first bit fields over a byte range.
class Bits {
 public:
  Bits(const Bytes& b, u64 at, u64 end) : b_(b), at_(at), end_(end) {}
  u32 Get(int n) {
    u32 v = 0;
    for (int i = 0; i < n; ++i) {
      if (bit_ == 0) {
        // Past end_ the bits read as zero, but at_ still moves on, so a cut-off record yields
        // zeros and leaves a position beyond the end, which stops the caller's loop.
        cur_ = at_ < end_ ? b_.U8(at_) : 0;
        ++at_;
        bit_ = 8;
      }
      --bit_;
      // Bits enter from the right, first read highest: the top three bits of 0xA0 are 1, 0, 1 and
      // give 5.
      v = (v << 1) | ((cur_ >> bit_) & 1);
    }
    return v;
  }
  i32 Signed(int n) {
    // A zero-width field is legal and means 0; without this return the sign test below would shift
    // by -1.
    if (n == 0) return 0;
    u32 v = Get(n);
    // Copies the sign bit into the higher bits: five bits 11110 read as 30, and with the upper 27
    // bits set become -2. A 32-bit field is already complete, and shifting by 32 would be
    // undefined.
    if (n < 32 && (v >> (n - 1)) & 1) v |= ~0u << n;
    return static_cast<i32>(v);
  }
  u64 Align() {
    // Drops the unread bits of the current byte. at_ already points past that byte, so it is the
    // next whole byte either way.
    bit_ = 0;
    return at_;
  }

 private:
  const Bytes& b_;
  u64 at_, end_;
  u32 cur_ = 0;
  int bit_ = 0;
};

class Dumper {
 public:
  explicit Dumper(const std::vector<u8>& bytes) : b_(bytes) {}

  std::string Run() {
    u64 at = 0;
    for (int n = 0;; ++n) {
      if (!b_.Has(at, 4)) {
        out_ << "chunks end without their zero word at " << Hex(static_cast<u32>(at)) << "\n";
        break;
      }
      const u32 size = b_.U32(at);
      // The size word is tested alone, before any header is required, because the closing zero
      // word has no header after it.
      if (size == 0) {
        out_ << "end " << Hex(static_cast<u32>(at)) << "\n";
        break;
      }
      std::string name;
      // The size counts the header too, so a smaller one would put the end before the data. The
      // walk stops here since the next chunk can only be found through this size.
      if (size < MOVIE_CHUNK_HEADER_SIZE || !b_.Has(at, size)) {
        out_ << "chunk at " << Hex(static_cast<u32>(at)) << ": size " << size << " is damaged\n";
        break;
      }
      // The name may fill its field with no closing zero, so both the field size and a zero byte
      // end it.
      for (u32 i = 0; i < MOVIE_CHUNK_NAME_SIZE && b_.U8(at + 4 + i); ++i) name += static_cast<char>(b_.U8(at + 4 + i));
      out_ << "chunk \"" << name << "\" at " << Hex(static_cast<u32>(at)) << " size " << size << "\n";
      const u64 data = at + MOVIE_CHUNK_HEADER_SIZE, end = at + size;
      // Any chunk without one of these two names is read as a movie.
      if (name == MOVIE_CHUNK_TEXTURE_NAMES) TextureNames(data, end);
      else if (name == MOVIE_CHUNK_TEXTURE_RECORDS) TextureRecords(data, end);
      else Movie(data, end);
      at = end;
    }
    return out_.str();
  }

 private:
  void TextureNames(u64 at, u64 end) {
    for (int i = 0; at < end; ++i) {
      std::string s;
      // Str only stops at the end of the resource, so the second test makes sure that the closing
      // zero also lies inside this chunk.
      if (!b_.Str(at, &s) || at + s.size() >= end) {
        out_ << "  names run past the chunk\n";
        return;
      }
      if (s.empty()) return;
      out_ << "  texture " << i << " \"" << s << "\"\n";
      at += s.size() + 1;
    }
  }

  void TextureRecords(u64 at, u64 end) {
    // Bytes left at the end that are too few for a whole record are not listed.
    for (u32 i = 0; at + TEXREC_SIZE <= end; ++i, at += TEXREC_SIZE)
      out_ << "  record " << i << ": page " << b_.I16(at) << " material " << b_.I16(at + 2) << " rect "
           << Num(b_.F32(at + 4)) << " " << Num(b_.F32(at + 8)) << " " << Num(b_.F32(at + 12)) << " "
           << Num(b_.F32(at + 16)) << "\n";
  }

  void Movie(u64 at, u64 end) {
    // The subtraction cannot wrap, because Run has already refused a chunk smaller than its
    // header.
    if (end - at < MOVIE_HEADER_SIZE) {
      out_ << "  too short for the header\n";
      return;
    }
    u32 w[MOVIE_HEADER_WORDS];
    out_ << "  header";
    for (u32 i = 0; i < MOVIE_HEADER_WORDS; ++i) {
      // The offsets among these words are used below as positions from the start of the resource,
      // not from the start of this chunk.
      w[i] = b_.U32(at + 4 * i);
      out_ << " " << Hex(w[i]);
    }
    out_ << "\n";
    // Names first: the markers and fonts name them.
    out_ << "  names\n";
    u64 n = w[MOVIE_HDR_NAMES];
    // Names count from 1, as Name expects. The bound lets one name past the limit show and keeps a
    // damaged table from listing on without end.
    for (u32 i = 1; i <= MOVIE_MAX_NAMES + 1; ++i) {
      std::string s;
      if (!b_.Str(n, &s)) {
        out_ << "    names run past the resource\n";
        break;
      }
      if (s.empty()) break;
      names_.push_back(s);
      out_ << "    " << i << " \"" << s << "\"\n";
      n += s.size() + 1;
    }
    out_ << "  hashes\n";
    for (u64 h = w[MOVIE_HDR_HASHES], i = 1;; h += NAME_HASH_PAIR_SIZE, ++i) {
      if (!b_.Has(h, NAME_HASH_PAIR_SIZE)) {
        out_ << "    pairs run past the resource\n";
        break;
      }
      // A zero hash closes the table; the count check is the same bound as for the names.
      if (b_.U32(h) == 0 || i > MOVIE_MAX_NAMES + 1) break;
      out_ << "    " << i << " " << Hex(b_.U32(h)) << " @" << b_.U32(h + 4) << "\n";
    }
    out_ << "  markers\n";
    // Listing starts one whole entry after the table's offset, so the first slot is passed over. A
    // name index of 0 ends it.
    for (u64 m = w[MOVIE_HDR_MARKERS] + MARKER_SIZE;; m += MARKER_SIZE) {
      if (!b_.Has(m, MARKER_SIZE)) {
        out_ << "    markers run past the resource\n";
        break;
      }
      if (b_.I16(m + MARKER_NAME) == 0) break;
      out_ << "    frame " << b_.I16(m) << " " << Name(b_.I16(m + MARKER_NAME)) << " kind " << b_.I16(m + MARKER_KIND)
           << "\n";
    }
    out_ << "  fonts\n";
    std::set<u64> seen;
    // Each font record starts with its own size, which leads to the next: a record at 0x100 of
    // size 0x40 is followed by one at 0x140. A zero size ends the chain.
    for (u64 f = w[MOVIE_HDR_FONTS]; b_.Has(f, 4) && b_.U32(f) && seen.insert(f).second; f += b_.U32(f))
      out_ << "    font " << Name(static_cast<i32>(b_.U16(f + FONT_NAME))) << " page " << b_.I16(f + FONT_PAGE)
           << " highest " << b_.I16(f + FONT_HIGHEST_CODE) << " size " << b_.U32(f) << "\n";
    out_ << "  characters\n";
    for (u32 id = 0;; ++id) {
      // The table is an array of 4-byte offsets indexed by character id, closed by a zero. Id 3 is
      // read 12 bytes into it.
      const u64 c = u64{w[MOVIE_HDR_CHARACTERS]} + 4 * u64{id};
      if (!b_.Has(c, 4)) {
        out_ << "    the table runs past the resource\n";
        break;
      }
      const u32 def = b_.U32(c);
      if (!def || id > 65535) break;
      out_ << "    " << id << " @" << Hex(def) << "\n";
      Definition(def, w[MOVIE_HDR_BITMAPS]);
    }
    (void)end;
  }

  std::string Name(i32 index) const {
    // Indexes count from 1, so 1 is names_[0]. Zero or an index past the table prints as a number
    // such as #0 instead of reading outside names_.
    if (index >= 1 && static_cast<size_t>(index) <= names_.size()) return Quoted(names_[index - 1]);
    char s[16];
    std::snprintf(s, sizeof s, "#%d", index);
    return s;
  }

  // A definition: its tag, and for a sprite its frames up to End.
  void Definition(u64 at, u32 bitmaps) {
    const u32 code = b_.U8(at);
    // Both the header and the body it announces must lie inside the resource, because Tag does not
    // check this itself.
    if (!b_.Has(at, TAG_HEADER_SIZE) || !b_.Has(at + TAG_HEADER_SIZE, b_.U16(at + 1))) {
      out_ << "      the tag runs past the resource\n";
      return;
    }
    if (code != TAG_DEFINE_SPRITE) {
      Tag(at, "      ", bitmaps);
      return;
    }
    // The walk starts on the DefineSprite tag itself. Its length covers only its own fields, and
    // the tags of its frames follow it in the stream until End.
    for (int frame = 1; b_.Has(at, TAG_HEADER_SIZE);) {
      const u32 c = b_.U8(at), len = b_.U16(at + 1);
      if (!b_.Has(at + TAG_HEADER_SIZE, len)) {
        out_ << "      the tag runs past the resource\n";
        return;
      }
      // ShowFrame is printed here rather than by Tag because only this loop knows the frame
      // number, which counts from 1.
      if (c == TAG_SHOW_FRAME) out_ << "      ShowFrame: end of frame " << frame++ << "\n";
      else Tag(at, "      ", bitmaps);
      if (c == TAG_END) return;
      at += TAG_HEADER_SIZE + len;
    }
    out_ << "      the stream runs past the resource\n";
  }

  // Scale and skew are optional pairs, each behind a flag bit and a 5-bit width; the translation
  // is not optional. The first four are 16.16 fixed point, so 0x18000 is 1.5, and the translation
  // is in twentieths of a pixel, so 200 is 10.
  void Matrix(Bits* r) {
    double a = 1, d = 1, b = 0, c = 0;
    if (r->Get(1)) {
      int n = static_cast<int>(r->Get(5));
      // Read order is a, d, b, c, while the listing prints a, b, c, d. Swapping two reads would
      // shift every later field.
      a = r->Signed(n) / 65536.0;
      d = r->Signed(n) / 65536.0;
    }
    if (r->Get(1)) {
      int n = static_cast<int>(r->Get(5));
      b = r->Signed(n) / 65536.0;
      c = r->Signed(n) / 65536.0;
    }
    int n = static_cast<int>(r->Get(5));
    double tx = r->Signed(n) * 0.05, ty = r->Signed(n) * 0.05;
    out_ << " matrix " << Num(a) << "," << Num(b) << "," << Num(c) << "," << Num(d) << "," << Num(tx) << ","
         << Num(ty);
  }

  void Cxform(Bits* r) {
    // The add flag comes before the multiply flag, yet the multiply values are stored first. Both
    // sets share one width, and a missing set prints as 255s or zeros.
    const bool add = r->Get(1), mul = r->Get(1);
    int n = static_cast<int>(r->Get(4));
    int m[4] = {255, 255, 255, 255}, a[4] = {0, 0, 0, 0};
    if (mul)
      for (int& v : m) v = r->Signed(n);
    if (add)
      for (int& v : a) v = r->Signed(n);
    out_ << " color " << m[0] << "," << m[1] << "," << m[2] << "," << m[3] << "," << a[0] << "," << a[1] << ","
         << a[2] << "," << a[3];
  }

  void Tag(u64 at, const std::string& indent, u32 bitmaps) {
    const u32 code = b_.U8(at), len = b_.U16(at + 1);
    const u64 body = at + TAG_HEADER_SIZE, end = body + len;
    const char* name = TagName(code);
    out_ << indent << (name ? std::string(name) : std::string("tag ") + std::to_string(code)) << " (" << len << ")";
    if (code == TAG_DEFINE_SPRITE) {
      out_ << " id " << b_.U16(body) << " frames " << b_.U16(body + 2) << "\n";
    } else if (code == TAG_SET_BACKGROUND_COLOR) {
      out_ << " " << b_.U8(body) << " " << b_.U8(body + 1) << " " << b_.U8(body + 2) << "\n";
    } else if (code == TAG_REMOVE_OBJECT2) {
      out_ << " depth " << b_.U16(body) << "\n";
    } else if (Movie_IsBitmapTag(code)) {
      const u32 id = b_.U16(body);
      // The bitmap table holds one signed 16-bit record number per character id, so id 5 is read
      // 10 bytes into it.
      out_ << " bitmap " << id << " record " << b_.I16(u64{bitmaps} + 2 * id) << "\n";
    } else if (code == TAG_PLACE_OBJECT2) {
      const u32 flags = b_.U8(body);
      out_ << (flags & PLACE_MOVE ? " move" : " place") << " depth " << b_.U16(body + 1);
      u64 p = body + 3;
      if (flags & PLACE_HAS_CHARACTER) {
        out_ << " char " << b_.U16(p);
        p += 2;
      }
      // Made only after the character id is stepped over, so that its first bit is the first bit
      // of whichever packed field comes next.
      Bits r(b_, p, end);
      if (flags & PLACE_HAS_MATRIX) {
        Matrix(&r);
        // Moves p to the byte after the matrix, and leaves r there as well, since the colour
        // fields start on a fresh byte.
        p = r.Align();
      }
      if (flags & PLACE_HAS_CXFORM) {
        Cxform(&r);
        p = r.Align();
      }
      // The ratio is not printed, but it must be stepped over for the name to be found.
      if (flags & PLACE_HAS_RATIO) p += 2;
      std::string s;
      if ((flags & PLACE_HAS_NAME) && b_.Str(p, &s)) out_ << " name \"" << s << "\"";
      out_ << "\n";
    } else if (code == TAG_DO_ACTION) {
      out_ << "\n";
      Actions(body, end, indent + "  ");
    } else if (code == TAG_DEFINE_BUTTON2) {
      out_ << " id " << b_.U16(body) << "\n";
      // The records follow the id, one byte and the 16-bit offset read further down. A zero states
      // byte ends them.
      u64 p = body + 5;
      while (p < end && b_.U8(p)) {
        const u32 states = b_.U8(p);
        out_ << indent << "  record states " << Hex(states) << " char " << b_.U16(p + 1) << " depth "
             << b_.U16(p + 3);
        Bits r(b_, p + 5, end);
        Matrix(&r);
        // The colour fields of a record start on a byte boundary too; without this they would be
        // read from the matrix's leftover bits.
        r.Align();
        Cxform(&r);
        p = r.Align();
        out_ << "\n";
      }
      const u32 offset = b_.U16(body + 3);
      // The offset counts from its own field, so 20 leads to body + 23, and zero means that there
      // are no conditions. Each one holds its size, its condition bits and then its actions; a
      // size of zero marks the last, which runs to the end of the tag.
      for (u64 c = body + 3 + offset; offset && c + 4 <= end;) {
        const u32 size = b_.U16(c);
        out_ << indent << "  condition " << Hex(b_.U16(c + 2)) << "\n";
        Actions(c + 4, size ? c + size : end, indent + "    ");
        if (!size) break;
        c += size;
      }
    } else {
      out_ << "\n";
    }
  }

  void Actions(u64 at, u64 end, const std::string& indent) {
    // Constants belong to one block: each call starts with an empty pool.
    std::vector<std::string> pool;
    while (at < end) {
      const u32 code = b_.U8(at);
      u32 len = 0;
      u64 data = at + 1;
      // Codes from 0x80 up carry a 16-bit length and data; lower ones are a single byte.
      if (code >= 0x80) {
        len = b_.U16(at + 1);
        data = at + 3;
        if (data + len > end) {
          out_ << indent << "action " << Hex(code) << " runs past its block\n";
          return;
        }
      }
      std::string s;
      switch (code) {
        case ACTION_END: out_ << indent << "End\n"; return;
        case ACTION_PLAY: out_ << indent << "Play\n"; break;
        case ACTION_STOP: out_ << indent << "Stop\n"; break;
        case ACTION_POP: out_ << indent << "Pop\n"; break;
        case ACTION_CALL_FUNCTION: out_ << indent << "CallFunction\n"; break;
        case ACTION_GOTO_FRAME: out_ << indent << "GotoFrame " << b_.U16(data) << "\n"; break;
        case ACTION_GOTO_FRAME2: out_ << indent << "GotoFrame2 flags " << b_.U8(data) << "\n"; break;
        case ACTION_CONSTANT_POOL: {
          out_ << indent << "ConstantPool";
          u64 p = data + 2;
          // Three things stop the loop: the stated count, the end of the record, and a string that
          // never closes.
          for (u32 i = 0; i < b_.U16(data) && p < data + len && b_.Str(p, &s); ++i, p += s.size() + 1) {
            pool.push_back(s);
            out_ << " \"" << s << "\"";
          }
          out_ << "\n";
          break;
        }
        case ACTION_PUSH: {
          out_ << indent << "Push";
          for (u64 p = data; p < data + len;) {
            const u32 type = b_.U8(p++);
            if (type == PUSH_STRING && b_.Str(p, &s)) {
              out_ << " \"" << s << "\"";
              p += s.size() + 1;
            } else if (type == PUSH_INTEGER) {
              out_ << " " << static_cast<i32>(b_.U32(p));
              p += 4;
            } else if (type == PUSH_CONSTANT8) {
              const u32 i = b_.U8(p++);
              out_ << " c" << i;
              // An index beyond the pool prints only as its number, so a bad one still shows.
              if (i < pool.size()) out_ << "=" << Quoted(pool[i]);
            } else {
              // The size of an unknown type's value is not known, so the rest of this push cannot
              // be split up. The block itself goes on, as the next action is found by the record's
              // length. An unclosed string lands here too.
              out_ << " type " << type << "...";
              break;
            }
          }
          out_ << "\n";
          break;
        }
        case ACTION_DEFINE_FUNCTION: {
          out_ << indent << "DefineFunction";
          u64 p = data;
          if (b_.Str(p, &s)) {
            out_ << " \"" << s << "\" (";
            p += s.size() + 1;
            const u32 count = b_.U16(p);
            p += 2;
            for (u32 i = 0; i < count && p < data + len && b_.Str(p, &s); ++i, p += s.size() + 1)
              out_ << (i ? ", " : "") << s;
            // Only the size of the body is printed. The body is not skipped: its actions are
            // listed next, at the same indent.
            out_ << ") body " << b_.U16(p);
          }
          out_ << "\n";
          break;
        }
        default:
          out_ << indent << "action " << Hex(code) << " (" << len << ")\n";
          break;
      }
      // Steps by the recorded length, not by how much was printed, so a record only partly
      // understood does not throw off the next one.
      at = data + len;
    }
    out_ << indent << "(no End)\n";
  }

  Bytes b_;
  std::ostringstream out_;
  // Filled by Movie before its markers and fonts are listed, as Name looks them up here.
  std::vector<std::string> names_;
};

}  // namespace

std::string MovieBuild_Dump(const std::vector<u8>& bytes) {
  // The length is tested first so that memcmp does not read past a shorter input. Bytes with this
  // mark are listed from what MovieBuild_MovieData returns, and data has to live until Run is
  // done.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "DIRF", 4) == 0) {
    const std::vector<u8> data = MovieBuild_MovieData(bytes);
    Dumper d(data);
    return d.Run();
  }
  Dumper d(bytes);
  return d.Run();
}
