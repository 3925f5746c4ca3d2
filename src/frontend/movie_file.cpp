// Screen resources: named chunks, the movie chunk's tables, the checking
// pass every movie goes through before it is used, and entering a movie
// into a screen. The resource is read in place and never written; what the
// console converted in place lives in the screen's own tables.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/flash_shapes.h"
#include "frontend/movie.h"
#include "platform/sys.h"

namespace {

// ---- Bounded reads over the resource ----------------------------------------------

struct Res {
  const u8* p;
  u32 size;
  // The range is tested by subtraction, so a huge length cannot wrap the sum: with size 10, at 8
  // and n 4, at passes but 4 exceeds the 2 bytes left. A range of no bytes at the very end is
  // accepted.
  bool Has(u64 at, u64 n) const { return at <= size && n <= size - at; }
  // The readers below test nothing themselves; a caller first proves the bytes with Has.
  u32 U8(u64 at) const { return p[at]; }
  u32 U16(u64 at) const { return ReadLE16(p + at); }
  u32 U32(u64 at) const { return ReadLE32(p + at); }
  // Sign-extends, so a stored 0xFFFF reads as -1 and the callers' tests for negative values catch
  // it.
  i32 I16(u64 at) const { return static_cast<i16>(ReadLE16(p + at)); }
  // Length of the terminated string at `at` before `end`, or -1 when it has
  // no terminator there.
  i64 StrLen(u64 at, u64 end) const {
    // Must come before the search: the values are unsigned, and end - at would wrap to a huge
    // length. It also makes a list that stops exactly at its bound count as unterminated.
    if (at >= end) return -1;
    const void* z = std::memchr(p + at, 0, static_cast<size_t>(end - at));
    return z ? static_cast<const u8*>(z) - (p + at) : -1;
  }
};

// The name has to leave room for its terminator in the fixed field, and the stored byte after it
// must be 0; otherwise "AB" would match a stored "ABC".
bool ChunkNameIs(const u8* stored, const char* name) {
  const size_t n = std::strlen(name);
  if (n >= MOVIE_CHUNK_NAME_SIZE) return false;
  return std::memcmp(stored, name, n) == 0 && stored[n] == 0;
}

// Walks the chunk chain: -> the offset of the named chunk's data, 0 when the
// chain ends first. Stops at the first damaged link.
u64 FindChunk(const Res& r, const char* name, u32* dataSize) {
  // An offset of 0 can stand for "none" because a chunk's data always follows its header. dataSize
  // is left untouched when nothing is found, so callers set it to 0 beforehand.
  u64 at = 0;
  while (r.Has(at, 4)) {
    const u32 size = r.U32(at);
    // The chain's closing zero word also leaves here, being smaller than a header. The lower bound
    // on size is what makes each step move forward.
    if (size < MOVIE_CHUNK_HEADER_SIZE || !r.Has(at, size)) return 0;
    if (ChunkNameIs(r.p + at + 4, name)) {
      if (dataSize) *dataSize = size - MOVIE_CHUNK_HEADER_SIZE;
      return at + MOVIE_CHUNK_HEADER_SIZE;
    }
    // A chunk's size includes its header, so the step is from header to header.
    at += size;
  }
  return 0;
}

// ---- The checking pass ---------------------------------------------------------------

class Checker {
 public:
  // Only a reference to the resource record is kept, so it has to outlive the checker.
  Checker(const Res& r, char* fault, u32 faultSize) : r_(r), fault_(fault), faultSize_(faultSize) {}

  // The result is false in every case, so a test can report and fail in one return statement. The
  // format attribute counts the hidden object argument, hence 2 and 3. A long message is cut to
  // the buffer.
  bool Fault(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (fault_ && faultSize_) {
      va_list ap;
      va_start(ap, format);
      std::vsnprintf(fault_, faultSize_, format, ap);
      va_end(ap);
    }
    return false;
  }

  // The order of the steps matters. Chain comes first because FindChunk cannot tell a damaged
  // chain from a missing chunk. Names supplies the count that Hashes, Markers and Fonts compare
  // with, and Characters needs the counts of names, fonts and texture records. The first fault
  // ends the run, so its text is not overwritten.
  bool Run(const char* chunkName) {
    if (!Chain()) return false;
    u32 size = 0;
    const u64 movie = FindChunk(r_, chunkName, &size);
    if (!movie) return Fault("no chunk \"%s\"", chunkName);
    if (size < MOVIE_HEADER_SIZE) return Fault("the movie chunk is too short for its header");
    u32 records = 0;
    // Without this chunk the count stays 0: a movie that uses no texture record still passes,
    // while any font or bitmap naming one fails. An incomplete last record is not counted.
    if (FindChunk(r_, MOVIE_CHUNK_TEXTURE_RECORDS, &records)) recordCount_ = records / TEXREC_SIZE;
    static const char* const kWords[MOVIE_HEADER_WORDS] = {"marker table", "", "character table", "bitmap table",
                                                           "font list",    "names", "name hashes", ""};
    for (u32 i = 0; i < MOVIE_HEADER_WORDS; ++i) {
      // The words are offsets from the start of the resource, not of the movie chunk. This only
      // proves where each table starts; the steps below prove where it ends.
      w_[i] = r_.U32(movie + 4 * i);
      if (i != MOVIE_HDR_UNUSED1 && i != MOVIE_HDR_UNUSED7 && w_[i] >= r_.size)
        return Fault("header word %u (%s) points outside the resource", i, kWords[i]);
    }
    return TextureNames() && Names() && Hashes() && Markers() && Fonts() && Characters();
  }

 private:
  // Stricter than FindChunk: the chain has to reach its zero word, and a damaged link is named by
  // its offset.
  bool Chain() {
    u64 at = 0;
    for (;;) {
      if (!r_.Has(at, 4)) return Fault("the chunks end without their zero word");
      const u32 size = r_.U32(at);
      if (size == 0) return true;
      if (size < MOVIE_CHUNK_HEADER_SIZE) return Fault("the chunk at %llu has size %u", ull(at), size);
      if (!r_.Has(at, size)) return Fault("the chunk at %llu runs past the resource", ull(at));
      at += size;
    }
  }

  static unsigned long long ull(u64 v) { return static_cast<unsigned long long>(v); }

  bool TextureNames() {
    u32 size = 0;
    u64 at = FindChunk(r_, MOVIE_CHUNK_TEXTURE_NAMES, &size);
    // The chunk is optional, but one that is present must end its list with an empty string. The
    // bytes "A", 0, 0 pass; "A", 0, "B", 0 fail, since the next string would start at the chunk's
    // end.
    if (!at) return true;
    const u64 end = at + size;
    for (;;) {
      const i64 n = r_.StrLen(at, end);
      if (n < 0) return Fault("the texture names run past their chunk");
      if (n == 0) return true;
      at += static_cast<u64>(n) + 1;
    }
  }

  bool Names() {
    u64 at = w_[MOVIE_HDR_NAMES];
    for (;;) {
      const i64 n = r_.StrLen(at, r_.size);
      if (n < 0) return Fault("name %u runs past the resource", nameCount_ + 1);
      if (n == 0) break;
      // Counted before the comparison, so exactly MOVIE_MAX_NAMES names are still accepted. The
      // final count is also the highest valid name index, as indexes start at 1.
      if (++nameCount_ > MOVIE_MAX_NAMES) return Fault("more than %u names", MOVIE_MAX_NAMES);
      at += static_cast<u64>(n) + 1;
    }
    namesEnd_ = at;  // the empty string that ends them
    return true;
  }

  bool Hashes() {
    u32 pairs = 0;
    // The size includes the closing empty string. Names "ab" and "c" at offset 100 end at 105,
    // which gives 105 - 100 + 1 = 6 and allows offsets 0 to 5.
    const u64 namesBlock = namesEnd_ - w_[MOVIE_HDR_NAMES] + 1;
    for (u64 at = w_[MOVIE_HDR_HASHES];; at += NAME_HASH_PAIR_SIZE) {
      // A whole pair must fit even for the entry whose zero hash ends the list.
      if (!r_.Has(at, NAME_HASH_PAIR_SIZE)) return Fault("the name hashes run past the resource");
      if (r_.U32(at) == 0) break;
      // Caught inside the loop, so a list that never ends stops one pair past the name count; the
      // test after the loop catches a list that is too short.
      if (++pairs > nameCount_) return Fault("more name hashes than the %u names", nameCount_);
      if (r_.U32(at + 4) >= namesBlock) return Fault("name hash %u points outside the names", pairs);
    }
    if (pairs != nameCount_) return Fault("%u name hashes for %u names", pairs, nameCount_);
    return true;
  }

  bool Markers() {
    u32 n = 1;
    // Entry 0 is skipped, and Flash_EnterMovie starts its marker count at the same entry. The
    // offset is widened to 64 bits before the addition so that it cannot wrap.
    for (u64 at = u64{w_[MOVIE_HDR_MARKERS]} + MARKER_SIZE;; at += MARKER_SIZE, ++n) {
      if (!r_.Has(at, MARKER_SIZE)) return Fault("marker %u runs past the resource", n);
      const i32 name = r_.I16(at + MARKER_NAME);
      if (name == 0) return true;
      // Name indexes start at 1, so an index equal to the name count is the last name and is
      // valid.
      if (name < 0 || static_cast<u32>(name) > nameCount_)
        return Fault("marker %u names name %d of %u", n, name, nameCount_);
    }
  }

  bool Fonts() {
    u32 n = 1;
    for (u64 at = w_[MOVIE_HDR_FONTS];; ++n) {
      if (!r_.Has(at, 4)) return Fault("font %u starts outside the resource", n);
      const u32 size = r_.U32(at);
      if (size == 0) {
        // n is the number of the record being looked at, so the zero word that ends the chain
        // stands one past the last font.
        fontCount_ = n - 1;
        return true;
      }
      // The size covers the header and the glyphs and is also the step to the next font, so a size
      // below the header's is refused before any field is read.
      if (size < FONT_HEADER_SIZE || !r_.Has(at, size)) return Fault("font %u has size %u", n, size);
      const u32 name = r_.U16(at + FONT_NAME);
      if (name == 0 || name > nameCount_) return Fault("font %u names name %u of %u", n, name, nameCount_);
      const i32 page = r_.I16(at + FONT_PAGE);
      if (page < 0 || static_cast<u32>(page) >= recordCount_)
        return Fault("font %u uses texture record %d of %u", n, page, recordCount_);
      const i32 highest = r_.I16(at + FONT_HIGHEST_CODE);
      // This has to precede the glyph test, which casts the difference to unsigned and would turn
      // a negative one into a huge count.
      if (highest < FONT_FIRST_CODE || highest > FONT_LAST_CODE)
        return Fault("font %u has highest character code %d", n, highest);
      // Both ends of the code range count: a highest code equal to FONT_FIRST_CODE still needs one
      // glyph, which is what the + 1 stands for.
      if (FONT_HEADER_SIZE + u64{GLYPH_SIZE} * static_cast<u32>(highest - FONT_FIRST_CODE + 1) > size)
        return Fault("font %u's glyphs run past its record", n);
      at += size;
    }
  }

  // Every character-table entry and the framing of its definition.
  bool Characters() {
    u32 count = 0;
    for (u64 at = w_[MOVIE_HDR_CHARACTERS];; at += 4, ++count) {
      if (!r_.Has(at, 4)) return Fault("the character table runs past the resource");
      if (r_.U32(at) == 0) break;
      // Raised on the 65,537th entry, so ids 0 to 65,535 remain, which is what the 16-bit
      // character fields in the tags can name.
      if (count > 0xFFFF) return Fault("more than 65,536 characters");
    }
    if (count == 0) return Fault("the movie has no root clip (character 0)");
    // Set before any definition is walked, because a clip or button may name a character that
    // comes later in the table.
    characterCount_ = count;
    for (u32 id = 0; id < count; ++id)
      if (!Definition(id, r_.U32(u64{w_[MOVIE_HDR_CHARACTERS]} + 4 * u64{id}))) return false;
    return true;
  }

  // Proves both the header and the body it announces, so callers may read length bytes after the
  // header. An empty body at the very end of the resource passes.
  bool TagAt(u32 id, u64 at, u32* code, u32* length) {
    if (!r_.Has(at, TAG_HEADER_SIZE)) return Fault("character %u has a tag header outside the resource", id);
    *code = r_.U8(at);
    *length = r_.U16(at + 1);
    if (!r_.Has(at + TAG_HEADER_SIZE, *length)) return Fault("character %u has a tag past the resource", id);
    return true;
  }

  bool Definition(u32 id, u32 def) {
    if (def >= r_.size) return Fault("character %u starts outside the resource", id);
    u32 code = 0, length = 0;
    if (!TagAt(id, def, &code, &length)) return false;
    // Character 0 is the root clip, so it must be a sprite definition with a timeline.
    if (id == 0 && code != TAG_DEFINE_SPRITE) return Fault("character 0 is not a clip");
    if (Movie_IsBitmapTag(code)) {
      if (length < 2) return Fault("character %u is a bitmap without its id", id);
      const u32 bitmap = r_.U16(def + TAG_HEADER_SIZE);
      // The bitmap id indexes a table of 16-bit texture record numbers: bitmap 3 is read 6 bytes
      // into the table. Both the table entry and the record it names are tested.
      const u64 entry = u64{w_[MOVIE_HDR_BITMAPS]} + 2 * u64{bitmap};
      if (!r_.Has(entry, 2)) return Fault("bitmap %u of character %u is outside the bitmap table", bitmap, id);
      const i32 record = r_.I16(entry);
      if (record < 0 || static_cast<u32>(record) >= recordCount_)
        return Fault("bitmap %u uses texture record %d of %u", bitmap, record, recordCount_);
      return true;
    }
    if (code == TAG_DEFINE_BUTTON2) return Button(id, def + TAG_HEADER_SIZE, length);
    if (code == TAG_DEFINE_SHAPE || code == TAG_DEFINE_SHAPE2 || code == TAG_DEFINE_SHAPE3 ||
        code == TAG_DEFINE_EDIT_TEXT) {
      // Shapes and edit texts are checked elsewhere against the counts gathered so far, with the
      // same fault buffer, so the message reaches the caller in the same way.
      const FlashShapeCheck check{r_.p, r_.size, w_[MOVIE_HDR_BITMAPS], recordCount_, fontCount_, nameCount_};
      return Flash_CheckShapeDefinition(check, id, r_.p + def, length, fault_, faultSize_);
    }
    if (code != TAG_DEFINE_SPRITE) return true;
    // The tag's length covers only the sprite's header fields. The timeline lies after the tag, so
    // the walk starts at its end and relies on the End tag to stop.
    if (length != SPRITE_HEADER_BODY) return Fault("character %u's sprite header has length %u", id, length);
    // The frame tags follow in the same stream up to End.
    for (u64 at = def + TAG_HEADER_SIZE + length;;) {
      if (!TagAt(id, at, &code, &length)) return false;
      if (code == TAG_END) return true;
      if (!FrameTag(id, code, at + TAG_HEADER_SIZE, length)) return false;
      at += TAG_HEADER_SIZE + length;
    }
  }

  // A reader over the bytes [at, at + length) of the resource.
  FlashReader Over(u64 at, u64 length) const {
    // The caller has already proven the range. From here the reader keeps the bound: a read past
    // the end gives 0 and sets overrun, so the code can read a group of fields and test once.
    FlashReader r;
    Flash_ReaderInit(&r, r_.p + at, r_.p + at + length);
    return r;
  }

  bool FrameTag(u32 id, u32 code, u64 body, u32 length) {
    switch (code) {
      case TAG_DEFINE_SPRITE:
        if (length != SPRITE_HEADER_BODY) return Fault("character %u has a sprite header of length %u", id, length);
        return true;
      case TAG_REMOVE_OBJECT2:
        if (length < 2) return Fault("character %u has a RemoveObject2 without its depth", id);
        // The highest depth itself is allowed; a display list has MOVIE_MAX_DEPTH + 1 = 928
        // depths, 0 to 927.
        if (r_.U16(body) > MOVIE_MAX_DEPTH) return Fault("character %u removes depth %u", id, r_.U16(body));
        return true;
      case TAG_PLACE_OBJECT2: {
        // The optional fields have no lengths of their own, so they must be read in stream order,
        // each only when its flag is set. The matrix, colour and name are thrown away; reading
        // them shows whether they fit in the tag.
        FlashReader r = Over(body, length);
        const u32 flags = Flash_ReadU8(&r);
        const u32 depth = Flash_ReadU16(&r);
        if (depth > MOVIE_MAX_DEPTH) return Fault("character %u places at depth %u", id, depth);
        if (flags & PLACE_HAS_CHARACTER) {
          const u32 c = Flash_ReadU16(&r);
          // A character number cut off by the tag's end is not judged here, so the fault reported
          // is the overrun below and not a wrong id.
          if (!r.overrun && c >= characterCount_)
            return Fault("character %u places character %u of %u", id, c, characterCount_);
        }
        FlashMatrix m;
        FlashColorTransform x;
        if (flags & PLACE_HAS_MATRIX) Flash_ReadMatrix(&r, &m);
        if (flags & PLACE_HAS_CXFORM) Flash_ReadColorTransform(&r, &x, 1);
        if (flags & PLACE_HAS_RATIO) Flash_ReadU16(&r);
        if (flags & PLACE_HAS_NAME) Flash_ReadString(&r);
        if (r.overrun) return Fault("character %u has a PlaceObject2 whose fields run past the tag", id);
        return true;
      }
      case TAG_DO_ACTION:
        return Actions(id, body, body + length);
      default:
        return true;
    }
  }

  bool Button(u32 id, u64 body, u32 length) {
    FlashReader r = Over(body, length);
    Flash_ReadU16(&r);
    Flash_ReadU8(&r);
    const u64 offsetField = body + 3;
    // The offset counts from its own field, 3 bytes into the body: a value of 20 puts the first
    // condition action at body + 23.
    const u32 offset = Flash_ReadU16(&r);
    for (;;) {
      const u32 states = Flash_ReadU8(&r);
      // Tested before the end mark, because a read past the end also gives 0 and would pass for a
      // proper end of the records.
      if (r.overrun) return Fault("button %u's records run past the tag", id);
      if (states == 0) break;
      const u32 c = Flash_ReadU16(&r);
      const u32 depth = Flash_ReadU16(&r);
      FlashMatrix m;
      FlashColorTransform x;
      Flash_ReadMatrix(&r, &m);
      Flash_ReadColorTransform(&r, &x, 1);
      if (r.overrun) return Fault("button %u's records run past the tag", id);
      if (c >= characterCount_) return Fault("button %u shows character %u of %u", id, c, characterCount_);
      if (depth > MOVIE_MAX_DEPTH) return Fault("button %u shows depth %u", id, depth);
    }
    // An offset of 0 means the button has no condition actions.
    if (offset == 0) return true;
    const u64 end = body + length;
    u64 at = offsetField + offset;
    if (at + 4 > end) return Fault("button %u's condition actions start outside the tag", id);
    for (;;) {
      if (at + 4 > end) return Fault("button %u's condition action runs past the tag", id);
      const u32 size = r_.U16(at);
      // A record starts with its size and its condition, 2 bytes each, so a size from 1 to 3
      // cannot hold them. The lower bound also keeps the walk moving forward.
      if (size != 0 && (size < 4 || at + size > end))
        return Fault("button %u has a condition action of size %u", id, size);
      // Size 0 marks the last record, whose actions reach to the end of the tag. A last record may
      // also give its real size, in which case next equals end and the loop stops below.
      const u64 next = size ? at + size : end;
      if (!Actions(id, at + 4, next)) return false;
      if (size == 0 || next >= end) return true;
      at = next;
    }
  }

  // An action block [at, end): every record inside it.
  bool Actions(u32 id, u64 at, u64 end) {
    // Reaching the end of the block without an End action is accepted; bytes after an End action
    // are not looked at.
    while (at < end) {
      const u32 code = r_.U8(at++);
      if (code == ACTION_END) return true;
      // Codes below 0x80 are a single byte; from 0x80 on, a 16-bit length and that many bytes
      // follow.
      if (code < 0x80) continue;
      if (at + 2 > end) return Fault("character %u has an action record past its block", id);
      const u32 length = r_.U16(at);
      at += 2;
      if (at + length > end) return Fault("character %u has action 0x%02X past its block", id, code);
      // Bounded by the record and not by the block, so an item that runs into the next action
      // counts as an overrun.
      FlashReader r = Over(at, length);
      u64 next = at + length;
      switch (code) {
        case ACTION_CONSTANT_POOL: {
          // Two bytes are read but only the low one counts, as a signed number: 0x0103 gives 3
          // strings, and 200 becomes -56 and gives none.
          const i32 n = static_cast<i8>(Flash_ReadU16(&r) & 0xFF);
          for (i32 i = 0; i < n; ++i) Flash_ReadString(&r);
          if (r.overrun) return Fault("character %u has a constant pool past its record", id);
          break;
        }
        case ACTION_PUSH:
          // One Push record holds several items back to back, each a type byte and its value. The
          // size of an unknown type cannot be told, so the walk of this record ends there.
          while (r.position < r.end) {
            const u32 type = Flash_ReadU8(&r);
            if (type == PUSH_STRING)
              Flash_ReadString(&r);
            else if (type == PUSH_DOUBLE)
              Flash_ReadDouble(&r);
            else if (type == PUSH_INTEGER)
              Flash_ReadU32(&r);
            else if (type == PUSH_CONSTANT8)
              Flash_ReadU8(&r);
            else
              break;
          }
          if (r.overrun) return Fault("character %u has a Push item past its record", id);
          break;
        case ACTION_DEFINE_FUNCTION: {
          Flash_ReadString(&r);
          const u32 count = Flash_ReadU16(&r);
          // The overrun test ends the loop early; a count of up to 65,535 would otherwise go on
          // reading empty strings from a spent record.
          for (u32 i = 0; i < count && !r.overrun; ++i) Flash_ReadString(&r);
          const u32 codeSize = Flash_ReadU16(&r);
          if (r.overrun) return Fault("character %u has a DefineFunction past its record", id);
          // The function's body follows the record and is not part of its length, so it is
          // measured against the block's end, and next moves on to the first action after it.
          if (next + codeSize > end) return Fault("character %u has a function body past its block", id);
          next += codeSize;
          break;
        }
        default:
          break;
      }
      at = next;
    }
    return true;
  }

  // The members below fill up as Run proceeds; a step may use only what an earlier one has set.
  const Res& r_;
  char* fault_;
  u32 faultSize_;
  u32 w_[MOVIE_HEADER_WORDS] = {};
  u32 recordCount_ = 0;
  u32 nameCount_ = 0;
  u32 characterCount_ = 0;
  u32 fontCount_ = 0;
  u64 namesEnd_ = 0;
};

}  // namespace

const u8* Flash_FindNamedChunk(const char* name, const void* resource, u32 size) {
  if (!resource || !name) return nullptr;
  const Res r{static_cast<const u8*>(resource), size};
  const u64 at = FindChunk(r, name, nullptr);
  // The result points into the resource, so it is valid only as long as the resource is.
  return at ? r.p + at : nullptr;
}

i32 Flash_RelocateTable(uintptr_t* table, u32 length, uintptr_t base, i32 count) {
  if (!table || length == 0) return 0;
  // A negative count is treated like 0. With a positive count, zero words have the base added too;
  // without one, {16, 32, 0} and base 1000 give {1016, 1032, 0} and the result 2.
  if (count > 0) {
    const u32 n = static_cast<u32>(count) < length ? static_cast<u32>(count) : length;
    for (u32 i = 0; i < n; ++i) table[i] += base;
    return static_cast<i32>(n);
  }
  // Up to the word followed by a zero word; an empty table converts nothing.
  u32 n = 0;
  while (n < length && table[n] != 0) table[n++] += base;
  return static_cast<i32>(n);
}

i32 Screen_CountTextureNames(const void* resource, u32 size, const char** outFirstName) {
  if (!resource) return 0;
  const Res r{static_cast<const u8*>(resource), size};
  u32 chunk = 0;
  u64 at = FindChunk(r, MOVIE_CHUNK_TEXTURE_NAMES, &chunk);
  if (!at) return 0;
  // Written as soon as the chunk is found, even when its first name is the empty string and the
  // count is 0.
  if (outFirstName) *outFirstName = reinterpret_cast<const char*>(r.p + at);
  const u64 end = at + chunk;
  i32 count = 0;
  for (;;) {
    const i64 n = r.StrLen(at, end);
    if (n <= 0) return count;  // the empty string, or a name cut by the chunk's end
    ++count;
    at += static_cast<u64>(n) + 1;
  }
}

bool Flash_CheckMovie(const void* resource, u32 size, const char* chunkName, char* fault, u32 faultSize) {
  // Emptied first, so the caller finds an empty text when the movie passes.
  if (fault && faultSize) fault[0] = 0;
  if (!resource) {
    if (fault && faultSize) std::snprintf(fault, faultSize, "no resource");
    return false;
  }
  const Res r{static_cast<const u8*>(resource), size};
  Checker c(r, fault, faultSize);
  return c.Run(chunkName);
}

void Flash_EnterMovie(FlashScreen* screen, const char* chunkName, const void* resource, u32 size,
                      const char* fileName) {
  char fault[160];
  // This comes before anything is stored. The loops further down have no bounds of their own and
  // rely on it having proven that each list reaches its end mark inside the resource.
  if (!Flash_CheckMovie(resource, size, chunkName, fault, sizeof fault)) {
    char line[320];
    std::snprintf(line, sizeof line, "movie %s (%s): %s", chunkName, fileName ? fileName : "?", fault);
    Sys_Halt(line);
  }
  const u8* data = static_cast<const u8*>(resource);
  const u8* movie = Flash_FindNamedChunk(chunkName, resource, size);
  screen->resource = data;
  screen->resourceSize = size;
  const uintptr_t base = reinterpret_cast<uintptr_t>(data);
  // The header words as addresses (the unused words stay 0).
  for (u32 i = 0; i < MOVIE_HEADER_WORDS; ++i) screen->header[i] = ReadLE32(movie + 4 * i);
  // The two unused words are not range-checked, so whatever the file holds there is dropped and
  // must not become an address.
  screen->header[MOVIE_HDR_UNUSED1] = 0;
  screen->header[MOVIE_HDR_UNUSED7] = 0;
  for (u32 i = 0; i < MOVIE_HEADER_WORDS; ++i)
    if (i != MOVIE_HDR_UNUSED1 && i != MOVIE_HDR_UNUSED7) screen->header[i] += base;
  // The character table up to its zero word.
  screen->characters.clear();
  for (const u8* p = data + ReadLE32(movie + 4 * MOVIE_HDR_CHARACTERS);; p += 4) {
    // The zero word is stored as well, since the conversion below finds the end of the table by
    // it.
    screen->characters.push_back(ReadLE32(p));
    if (!screen->characters.back()) break;
  }
  // The definitions become addresses in the screen's copy. Offsets 64, 200, 0 make a table of 3
  // words and a characterCount of 2, as the zero word is not converted.
  screen->characterCount = Flash_RelocateTable(screen->characters.data(),
                                               static_cast<u32>(screen->characters.size()), base, 0);
  // Markers from entry 1 to the first of name index 0.
  screen->markerCount = 0;
  for (const u8* m = data + ReadLE32(movie + 4 * MOVIE_HDR_MARKERS) + MARKER_SIZE;
       ReadLE16(m + MARKER_NAME) != 0; m += MARKER_SIZE)
    ++screen->markerCount;
  u32 records = 0;
  const Res r{data, size};
  const u64 at = FindChunk(r, MOVIE_CHUNK_TEXTURE_RECORDS, &records);
  screen->textureRecords = at ? data + at : nullptr;
  // records is still 0 when the chunk is missing, so the count is 0 together with the null
  // pointer.
  screen->textureRecordCount = static_cast<i32>(records / TEXREC_SIZE);
  // Must run before the font loop, which looks up each font's name index in the binding made here.
  Flash_BindMovieNames(screen);
  // The fonts' names as symbol ids.
  screen->fontSymbols.clear();
  // Each font's first word is its size: it leads to the next font, and 0 ends the chain.
  for (const u8* f = data + ReadLE32(movie + 4 * MOVIE_HDR_FONTS); ReadLE32(f); f += ReadLE32(f))
    screen->fontSymbols.push_back(Flash_GetNameSymbol(screen, ReadLE16(f + FONT_NAME)));
}
