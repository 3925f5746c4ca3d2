// The movie compiler's writer: a MovieSource into the screen resource and
// the movie's dictionary (docs/formats/movie.md, moviesrc.md).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>

#include "discbuild/discbuild.h"
#include "moviebuild/drawneed.h"
#include "moviebuild/moviefonts.h"
#include "moviebuild/moviesource.h"
#include "texbuild/texbuild.h"

namespace {

// MSB-first bit fields, byte-aligned at the end.
class BitWriter {
 public:
  // Bits are appended to the caller's vector after whatever it already holds, so a field run
  // starts on a byte boundary. The vector is borrowed and must outlive the writer.
  explicit BitWriter(std::vector<u8>* out) : out_(out) {}
  // Only the low `bits` bits of value are written and higher ones are dropped, so callers size or
  // check the field first. Put(5, 3) followed by Flush leaves the byte 101 00000, which is 0xA0.
  void Put(u32 value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc_ = static_cast<u8>((acc_ << 1) | ((value >> i) & 1));
      if (++count_ == 8) Flush();
    }
  }
  // The conversion keeps the two's complement pattern, so -1 in three bits goes out as 111. The
  // width must be at least SignedBits(value), or the reader sees another number.
  void PutSigned(i32 value, int bits) { Put(static_cast<u32>(value), bits); }
  // Put calls this on a full byte, where the shift is 0; callers use it to pad the last byte with
  // zero bits. On a byte boundary it adds nothing. There is no destructor to do it, so leaving it
  // out at the end of a run loses the last bits.
  void Flush() {
    if (count_ == 0) return;
    out_->push_back(static_cast<u8>(acc_ << (8 - count_)));
    acc_ = 0;
    count_ = 0;
  }

 private:
  std::vector<u8>* out_;
  u8 acc_ = 0;
  int count_ = 0;
};

// Bits of a signed field that holds v.
int SignedBits(i64 v) {
  // One bit holds -1 and 0, and the width grows until v fits -(2^(n-1)) to 2^(n-1) - 1. So 0 takes
  // 1 bit, 1 takes 2, 65536 takes 18 and -65536 takes 17.
  int n = 1;
  while (v < -(i64{1} << (n - 1)) || v >= (i64{1} << (n - 1))) ++n;
  return n;
}

// The runtime reads fields of at most 24 bits.
constexpr int kMaxFieldBits = 24;

// Turns one parsed source into one output. Names, markers and texture records pile up in the
// members while the definitions are written, and Resource lays them out at the end; nothing resets
// them, so an instance serves one Build call.
class Writer {
 public:
  // The source and the error string are kept by reference and pointer and must outlive the writer;
  // the picture recipes are copied.
  Writer(const MovieSource& src, std::string* error, const std::string& pictures = {})
      : src_(src), error_(error), extraPictures_(pictures) {}

  // Returns false so that a caller can report and leave in one statement. The message reads
  // "file:line: what".
  bool Fail(const MovieWhere& at, const std::string& what) {
    *error_ = at.file + ":" + std::to_string(at.line) + ": " + what;
    return false;
  }

  // The order matters: Textures fills the font images, page records and first names, the
  // definitions then add names and markers, and Resource writes tables from all of them. On
  // failure out may already hold the texture dictionary.
  bool Build(MovieBuildOutput* out) {
    if (!Textures(out)) return false;
    // Definitions: the root, then the characters in id order.
    std::vector<std::vector<u8>> defs(src_.characters.size() + 1);
    // The root is definition 0 and character ids start at 1, so id n is characters[n - 1] and its
    // bytes go to defs[n]. Resource writes the character table in this same order.
    if (!Sprite(src_.root, 0, &defs[0])) return false;
    for (size_t id = 1; id <= src_.characters.size(); ++id) {
      const MovieCharacterRef& c = src_.characters[id - 1];
      bool ok = c.kind == MovieCharacterRef::CLIP     ? Sprite(src_.clips[c.index], static_cast<u16>(id), &defs[id])
                : c.kind == MovieCharacterRef::BUTTON ? Button(src_.buttons[c.index], static_cast<u16>(id), &defs[id])
                : c.kind == MovieCharacterRef::SHAPE  ? ShapeDef(c.index, static_cast<u16>(id), &defs[id])
                : c.kind == MovieCharacterRef::TEXT   ? TextDef(c.index, static_cast<u16>(id), &defs[id])
                                                      : BitmapDef(c.index, &defs[id]);
      if (!ok) return false;
    }
    // The runtime's pools: 200 clip instances and 400 display-list entries.
    Need root;
    // NeedOf fails only on a cycle. Sprite and Button refuse direct self-reference, but a loop
    // such as A holding B holding A is first seen here.
    if (!NeedOf(0, &root)) return Fail(src_.root.where, "a clip holds itself through other clips");
    if (root.sprites > 200 || root.places > 400)
      return Fail(src_.root.where, "the movie could need " + std::to_string(root.sprites) + " clip instances and " +
                                       std::to_string(root.places) +
                                       " display-list entries at one time (the runtime has 200 and 400)");
    // This check takes the rasterised font images, so it has to come after Textures.
    if (!MovieBuild_CheckDrawPools(src_, fontImages_, error_)) return false;
    Resource(defs, out);
    out->screenSet = src_.screenSet;
    return true;
  }

 private:
  // ---- Pool need -----------------------------------------------------------------

  // What a character could hold at one time: every depth of a clip or
  // button with the largest character placed there.
  struct Need {
    // Clip and button instances, the character itself included. -1 marks a character whose count
    // is still being worked out.
    long sprites = 0;
    // Display-list entries: one for each depth used, plus those inside the characters placed
    // there.
    long places = 0;
  };

  // Depth-first count with its results kept in needs_; id 0 is the root. A clip with a shape at
  // depth 1 and, at depth 2, a clip holding one shape needs 1 + 0 + 1 = 2 instances and (1 + 0) +
  // (1 + 1) = 3 entries.
  bool NeedOf(size_t id, Need* out) {
    if (auto it = needs_.find(id); it != needs_.end()) {
      if (it->second.sprites < 0) return false;  // on the way: a cycle
      *out = it->second;
      return true;
    }
    // The mark must be set before the recursion below; without it a cycle would recurse without
    // end.
    needs_[id] = Need{-1, -1};
    std::map<int, Need> depths;
    auto add = [&](int depth, const std::string& character) -> bool {
      auto c = src_.characterIds.find(character);
      // An unknown name adds nothing here, because Sprite and Button have already stopped the
      // build for it by the time Build calls NeedOf.
      if (c == src_.characterIds.end()) return true;
      Need n;
      if (!NeedOf(c->second, &n)) return false;
      Need& d = depths[depth];
      // The two maxima are taken separately, so they may come from different characters: needs of
      // (3, 1) and (1, 5) at one depth give (3, 5). The result is an upper bound.
      d.sprites = std::max(d.sprites, n.sprites);
      d.places = std::max(d.places, n.places);
      return true;
    };
    Need result;
    const MovieCharacterRef* ref = id ? &src_.characters[id - 1] : nullptr;
    if (!ref || ref->kind == MovieCharacterRef::CLIP) {
      const MovieClip& clip = ref ? src_.clips[ref->index] : src_.root;
      for (const MovieFrame& f : clip.frames)
        for (const MovieControl& c : f.controls)
          if ((c.kind == MovieControl::PLACE || c.kind == MovieControl::MOVE)) {
            // The lookup is made for its side effect: it creates the depth, so a control without a
            // character still counts as one entry. Remove controls are not looked at, so a depth
            // used once counts for the whole clip.
            depths[c.depth];
            if (!c.character.empty() && !add(c.depth, c.character)) return false;
          }
      result.sprites = 1;
    } else if (ref->kind == MovieCharacterRef::BUTTON) {
      for (const MovieButtonRecord& r : src_.buttons[ref->index].records) {
        depths[r.depth];
        if (!add(r.depth, r.character)) return false;
      }
      result.sprites = 1;
    }
    // Shapes, texts and bitmaps reach this loop with no depths and keep a need of zero; their own
    // entry is counted by the clip or button that places them.
    for (const auto& [depth, n] : depths) {
      result.sprites += n.sprites;
      result.places += 1 + n.places;
    }
    needs_[id] = result;
    *out = result;
    return true;
  }

  // ---- Names ---------------------------------------------------------------

  bool AddName(const std::string& name, const MovieWhere& at) {
    // A name met again keeps its first index, so callers may add the same name freely and look it
    // up afterwards in nameIndex_.
    if (nameIndex_.count(name)) return true;
    if (names_.size() >= MOVIE_MAX_NAMES) return Fail(at, "more than 2,047 names");
    names_.push_back(name);
    // The index is the size after the push, so the first name is 1 and names_[index - 1] gives the
    // text back. That leaves 0 free to mean no name, as TextDef uses it.
    nameIndex_[name] = static_cast<u16>(names_.size());
    return true;
  }

  // ---- Textures ------------------------------------------------------------

  bool Textures(MovieBuildOutput* out) {
    // Recipes are gathered in three groups: the source's textures, the font pages, then the
    // picture tiles. Texture records store positions in this list, so the groups must keep their
    // order and nothing may be inserted ahead of an entry already indexed.
    std::vector<TexRecipe> recipes, pictures;
    for (const MovieTextureSource& t : src_.textures) {
      std::vector<TexRecipe> one;
      std::string error;
      const std::string dir = std::filesystem::path(t.where.file).parent_path().string();
      if (!TexBuild_ParseRecipes(t.recipe, dir, &one, &error)) {
        // "line N: what" of the recipe -> the source line.
        std::smatch m;
        int line = t.where.line;
        if (std::regex_search(error, m, std::regex("^line ([0-9]+): ")) && m[1].length() < 6) {
          const size_t n = std::stoul(m[1].str());
          if (n >= 1 && n <= t.lines.size()) line = t.lines[n - 1];
          // The match points into error, so its number has to be read before error is overwritten
          // here.
          error = m.suffix();
        }
        return Fail({t.where.file, line}, error);
      }
      if (t.picture) {
        // Tiles are held back in pictures until the textures and font pages have their positions.
        // They get no entry in textureIndex_, so a bitmap cannot name one.
        if (one.size() < 2) return Fail(t.where, "a picture is cut into tiles (\"tiles W H\")");
        pictures.insert(pictures.end(), one.begin(), one.end());
        continue;
      }
      if (one.size() != 1) return Fail(t.where, "one texture a texture line");
      recipes.push_back(one[0]);
      textureIndex_[t.name] = recipes.size() - 1;
    }
    // Bitmaps name their textures; each bitmap is one texture record.
    for (const MovieBitmap& b : src_.bitmaps) {
      auto it = textureIndex_.find(b.texture);
      if (it == textureIndex_.end()) return Fail(b.where, "no texture \"" + b.texture + "\"");
      if (b.texture.compare(0, 3, "bmp") != 0) return Fail(b.where, "bitmaps use \"bmpN_\" textures");
      const TexImage& img = recipes[it->second].image;
      double x = 0, y = 0, w = 1, h = 1;
      if (!b.whole) {
        // The rectangle is x, y, width and height in pixels, and it may touch the edge: x 192 with
        // width 64 passes on a texture 256 wide, while width 65 fails.
        if (b.rect[0] + b.rect[2] > static_cast<int>(img.width) || b.rect[1] + b.rect[3] > static_cast<int>(img.height))
          return Fail(b.where, "the rectangle passes the texture's edge");
        // Records hold fractions of the texture: in a 256-pixel width, x 64 and width 128 become
        // 0.25 and 0.5. A bitmap marked whole keeps 0, 0, 1, 1.
        x = b.rect[0] / double(img.width);
        y = b.rect[1] / double(img.height);
        w = b.rect[2] / double(img.width);
        h = b.rect[3] / double(img.height);
      }
      std::vector<u8> r(TEXREC_SIZE);
      WriteLE16(&r[TEXREC_PAGE], 0);
      WriteLE16(&r[TEXREC_INDEX], static_cast<u16>(it->second));
      WriteLEF32(&r[TEXREC_LEFT], static_cast<f32>(x));
      WriteLEF32(&r[TEXREC_TOP], static_cast<f32>(y));
      WriteLEF32(&r[TEXREC_WIDTH], static_cast<f32>(w));
      WriteLEF32(&r[TEXREC_HEIGHT], static_cast<f32>(h));
      // Record i belongs to bitmap i. The bitmap table in Resource is written as plain 0, 1, 2 and
      // so on, so these records must come first and in bitmap order.
      records_.insert(records_.end(), r.begin(), r.end());
    }
    // Each font adds its glyph page and the page's record (texel size).
    for (const MovieFont& f : src_.fonts) {
      // Resource looks the symbol up with at(), which throws for a missing name, so it is
      // registered here even if no text uses the font.
      if (!AddName(f.symbol, f.where)) return false;
      const MovieFontFace& face = src_.fontFaces.at(f.symbol);
      MovieFontImage image;
      std::string error;
      if (!MovieBuild_RasteriseFont(face, MovieBuild_FontDir(), &image, &error)) return Fail(f.where, error);
      TexRecipe page;
      page.name = "fnt0_" + f.symbol;
      // The prefix takes five of the 31 characters, which leaves 26 for the symbol.
      if (page.name.size() > 31) return Fail(f.where, "the font's page name \"" + page.name + "\" is over 31 characters");
      if (textureIndex_.count(page.name)) return Fail(f.where, "texture \"" + page.name + "\" is defined twice");
      page.format = TEXBUILD_PAL8;
      page.image = image.page;
      recipes.push_back(page);
      textureIndex_[page.name] = recipes.size() - 1;
      textureOrder_.push_back(page.name);
      std::vector<u8> r(TEXREC_SIZE);
      WriteLE16(&r[TEXREC_PAGE], 0);
      WriteLE16(&r[TEXREC_INDEX], static_cast<u16>(recipes.size() - 1));
      WriteLEF32(&r[TEXREC_LEFT], 0.0f);
      WriteLEF32(&r[TEXREC_TOP], 0.0f);
      // For a font page the width and height fields carry the size of one texel instead of a
      // rectangle: a page 256 pixels wide gives 1/256.
      WriteLEF32(&r[TEXREC_WIDTH], 1.0f / static_cast<f32>(image.page.width));
      WriteLEF32(&r[TEXREC_HEIGHT], 1.0f / static_cast<f32>(image.page.height));
      // Taken before the insert below, so it is the index of the record about to be added. With
      // three bitmaps the first font's page record is 3.
      fontPages_.push_back(static_cast<u16>(records_.size() / TEXREC_SIZE));
      records_.insert(records_.end(), r.begin(), r.end());
      // Moved only now because the page size is read from image just above. fontImages_ and
      // fontPages_ stay parallel to src_.fonts, which Resource relies on.
      fontImages_.push_back(std::move(image));
    }
    // The names go out in the order of the recipes so far, so a record's texture index also counts
    // into this list. Pictures are left out, which is possible only because they are appended
    // after everything indexed.
    for (const MovieTextureSource& t : src_.textures)
      if (!t.picture) PutString(&textureNames_, t.name);
    for (const std::string& n : textureOrder_) PutString(&textureNames_, n);
    textureNames_.push_back(0);
    // Pictures a builder drew (recipes given with the source) join them.
    if (!extraPictures_.empty()) {
      std::vector<TexRecipe> extra;
      std::string error;
      // These recipes have no source line of their own, so their errors are reported at the set's
      // line, and the current folder is passed as their base.
      if (!TexBuild_ParseRecipes(extraPictures_, ".", &extra, &error))
        return Fail(src_.setWhere, "the added pictures: " + error);
      pictures.insert(pictures.end(), extra.begin(), extra.end());
    }
    // The pictures' tiles close the dictionary: the game finds them by name.
    for (TexRecipe& p : pictures) {
      // recipes grows inside the outer loop, so this compares a tile with the textures, the font
      // pages and the tiles added before it. p is moved out only after the check.
      for (const TexRecipe& r : recipes)
        if (r.name == p.name) return Fail(src_.setWhere, "texture \"" + p.name + "\" is defined twice");
      recipes.push_back(std::move(p));
    }
    std::string error;
    if (!TexBuild_Dictionary(recipes, &out->txd, &error))
      return Fail(src_.textures.empty() ? src_.setWhere : src_.textures[0].where, error);
    return true;
  }

  // ---- Tags ---------------------------------------------------------------

  bool Tag(std::vector<u8>* out, u32 code, const std::vector<u8>& body, const MovieWhere& at) {
    // A tag is a code byte, a 16-bit length and the body, so an empty body takes three bytes. The
    // size is checked before it is narrowed to 16 bits; a larger body would store a wrong length
    // and derail the reading of what follows.
    if (body.size() > TAG_MAX_BODY)
      return Fail(at, std::string("a tag body of ") + std::to_string(body.size()) + " bytes (at most 65,535)");
    Put8(out, code);
    Put16(out, static_cast<u32>(body.size()));
    out->insert(out->end(), body.begin(), body.end());
    return true;
  }

  // Scale and rotation are 16.16 fixed point, where 1.0 is 65536, and the translation is in twips,
  // 20 to a pixel. An identity matrix is two zero flags and a five-bit zero width: 7 bits, padded
  // to a single zero byte.
  bool Matrix(std::vector<u8>* out, const MovieMatrix& m, const MovieWhere& at) {
    const i64 a = std::llround(m.m[0] * 65536), b = std::llround(m.m[1] * 65536);
    const i64 c = std::llround(m.m[2] * 65536), d = std::llround(m.m[3] * 65536);
    const i64 tx = std::llround(m.m[4] * 20), ty = std::llround(m.m[5] * 20);
    BitWriter w(out);
    const bool scale = a != 65536 || d != 65536;
    const bool rotate = b != 0 || c != 0;
    // Both terms of a pair share one width, that of the wider: scales 1.0 and 0.5 are both written
    // in 18 bits.
    int n = std::max(SignedBits(a), SignedBits(d));
    int r = std::max(SignedBits(b), SignedBits(c));
    int t = tx || ty ? std::max(SignedBits(tx), SignedBits(ty)) : 0;
    // The scale and rotation widths matter only when their pair is written. In 24 signed bits a
    // scale must stay below 128, and the limit also means the casts to i32 below lose nothing.
    if ((scale && n > kMaxFieldBits) || (rotate && r > kMaxFieldBits) || t > kMaxFieldBits)
      return Fail(at, "a matrix term past the runtime's 24-bit fields");
    w.Put(scale, 1);
    if (scale) {
      w.Put(static_cast<u32>(n), 5);
      w.PutSigned(static_cast<i32>(a), n);
      w.PutSigned(static_cast<i32>(d), n);
    }
    w.Put(rotate, 1);
    if (rotate) {
      w.Put(static_cast<u32>(r), 5);
      w.PutSigned(static_cast<i32>(b), r);
      w.PutSigned(static_cast<i32>(c), r);
    }
    w.Put(static_cast<u32>(t), 5);
    // A width of 0 tells the reader that no translation follows, so the two fields are left out
    // altogether.
    if (t) {
      w.PutSigned(static_cast<i32>(tx), t);
      w.PutSigned(static_cast<i32>(ty), t);
    }
    w.Flush();
    return true;
  }

  // A multiplier of 255 and an addend of 0 are neutral, and a group that is all neutral is left
  // out. With both left out the bits are 00 and 0001, which flush to the byte 0x04.
  static void Cxform(std::vector<u8>* out, const MovieCxform& c) {
    const bool mul = c.mul[0] != 255 || c.mul[1] != 255 || c.mul[2] != 255 || c.mul[3] != 255;
    const bool add = c.add[0] || c.add[1] || c.add[2] || c.add[3];
    int n = 1;
    for (int i = 0; i < 4; ++i) {
      // All written terms share one width, so multipliers and addends are both measured before
      // anything is put. A multiplier of 255 needs 9 bits because the field is signed.
      if (mul) n = std::max(n, SignedBits(c.mul[i]));
      if (add) n = std::max(n, SignedBits(c.add[i]));
    }
    BitWriter w(out);
    // The add flag comes before the multiply flag, yet the multipliers come before the addends
    // below. The two orders differ by format and must not be made to match.
    w.Put(add, 1);
    w.Put(mul, 1);
    w.Put(static_cast<u32>(n), 4);
    if (mul)
      for (int i = 0; i < 4; ++i) w.PutSigned(c.mul[i], n);
    if (add)
      for (int i = 0; i < 4; ++i) w.PutSigned(c.add[i], n);
    w.Flush();
  }

  // On failure the error is reported at the place of use and *id is left untouched.
  bool CharacterId(const std::string& name, const MovieWhere& at, u16* id) {
    auto it = src_.characterIds.find(name);
    if (it == src_.characterIds.end()) return Fail(at, "no character \"" + name + "\"");
    *id = it->second;
    return true;
  }

  // ---- Actions ------------------------------------------------------------

  // One action block: the constant pool of its strings, then its actions,
  // then End. labels: the owning clip's labels when known (GotoFrame2).
  bool Actions(const MovieScript& s, const std::vector<std::string>* labels, std::vector<u8>* out) {
    // Works in two passes over the actions: the first checks them and collects their strings, the
    // second writes them. The pool record precedes the actions that index it, so the strings must
    // be complete before any action is written.
    std::vector<std::string> pool;
    auto constant = [&](const std::string& v) -> bool {
      // A string is pooled once and its position is the order of first use. It also joins the
      // movie's name table through AddName, so scripts count towards that table's limit.
      if (std::find(pool.begin(), pool.end(), v) == pool.end()) pool.push_back(v);
      return AddName(v, s.where);
    };
    // The text must be a decimal number to its end: "12" is an integer, while "" and "12a" stay
    // strings. The lower bound is -2147483647, so -2147483648 is treated as a string.
    auto isInt = [](const std::string& v, i32* n) {
      if (v.empty()) return false;
      char* end = nullptr;
      long x = std::strtol(v.c_str(), &end, 10);
      if (*end || x < -2147483647L || x > 2147483647L) return false;
      *n = static_cast<i32>(x);
      return true;
    };
    // Arguments in parameter order.
    std::vector<std::vector<std::string>> callArgs(s.actions.size());
    for (size_t k = 0; k < s.actions.size(); ++k) {
      const MovieAction& a = s.actions[k];
      if (a.kind == MovieAction::GOTO_LABEL) {
        // Buttons pass no label list, so a label used in a button's script is not checked here.
        if (labels && std::find(labels->begin(), labels->end(), a.name) == labels->end())
          return Fail(s.where, "no label \"" + a.name + "\" in this clip");
        if (!constant(a.name)) return false;
      } else if (a.kind == MovieAction::SET) {
        i32 n;
        // A set action must have at least one argument, since the first is its value. A value that
        // reads as an integer is pushed directly and takes no place in the pool.
        if (!constant(a.name) || (!isInt(a.args[0].second, &n) && !constant(a.args[0].second))) return false;
      } else if (a.kind == MovieAction::CALL) {
        if (!constant(a.name)) return false;
        const MovieGlueFunction* glue = nullptr;
        // A call to a listed function may use only that function's parameter name, and none if it
        // has no parameter. A name not in the list is accepted with its arguments in the order
        // given.
        for (const MovieGlueFunction& g : kMovieGlueFunctions)
          if (a.name == g.name) glue = &g;
        for (const auto& [name, value] : a.args) {
          if (glue && (!glue->parameter || name != glue->parameter))
            return Fail(s.where, a.name + " has no parameter \"" + name + "\"");
          i32 n;
          if (!isInt(value, &n) && !constant(value)) return false;
          callArgs[k].push_back(value);
        }
      }
    }
    // The limit keeps a pool index within the single byte that pushConstant writes.
    if (pool.size() > ACTION_MAX_CONSTANTS) return Fail(s.where, "more than 127 strings in one script");
    auto record = [&](u8 code, const std::vector<u8>& data) {
      Put8(out, code);
      // Codes below 0x80 are a lone byte with no length field, so data passed with such a code
      // would be dropped.
      if (code >= 0x80) {
        Put16(out, static_cast<u32>(data.size()));
        out->insert(out->end(), data.begin(), data.end());
      }
    };
    // v must already be in the pool: the index is its position there, and a missing string would
    // yield the pool's size. The first pass has to add each string that the second pushes.
    auto pushConstant = [&](std::vector<u8>* d, const std::string& v) {
      Put8(d, PUSH_CONSTANT8);
      Put8(d, static_cast<u32>(std::find(pool.begin(), pool.end(), v) - pool.begin()));
    };
    if (!pool.empty()) {
      std::vector<u8> d;
      Put16(&d, static_cast<u32>(pool.size()));
      for (const std::string& v : pool) PutString(&d, v);
      if (d.size() > TAG_MAX_BODY) return Fail(s.where, "a constant pool over 65,535 bytes");
      record(ACTION_CONSTANT_POOL, d);
    }
    for (size_t k = 0; k < s.actions.size(); ++k) {
      const MovieAction& a = s.actions[k];
      std::vector<u8> d;
      switch (a.kind) {
        case MovieAction::STOP:
          record(ACTION_STOP, d);
          break;
        case MovieAction::PLAY:
          record(ACTION_PLAY, d);
          break;
        case MovieAction::GOTO_FRAME:
          Put16(&d, static_cast<u32>(a.frame - 1));  // stream frames count from 0
          record(ACTION_GOTO_FRAME, d);
          // The frame jump record has no play flag, so playing on takes a second action. The label
          // jump below carries the choice in its own byte.
          if (a.play) record(ACTION_PLAY, {});
          break;
        case MovieAction::GOTO_LABEL:
          pushConstant(&d, a.name);
          record(ACTION_PUSH, d);
          record(ACTION_GOTO_FRAME2, {static_cast<u8>(a.play ? 1 : 0)});
          break;
        case MovieAction::CALL: {
          // The first popped argument is the first parameter: push the last first.
          const std::vector<std::string>& args = callArgs[k];
          // Counts down from the last argument without the unsigned index passing below 0; an
          // empty list runs no turn. For arguments 1 and "x" the push holds "x", 1, the count 2
          // and the function name, leaving the name on top.
          for (size_t j = args.size(); j-- > 0;) {
            i32 n;
            if (isInt(args[j], &n)) {
              Put8(&d, PUSH_INTEGER);
              Put32(&d, static_cast<u32>(n));
            } else {
              pushConstant(&d, args[j]);
            }
          }
          Put8(&d, PUSH_INTEGER);
          Put32(&d, static_cast<u32>(args.size()));
          pushConstant(&d, a.name);
          record(ACTION_PUSH, d);
          record(ACTION_CALL_FUNCTION, {});
          // Without this pop each call would leave a value on the stack.
          record(ACTION_POP, {});  // the call's result
          break;
        }
        case MovieAction::SET: {
          // The name is pushed below the value, because the set action pops the value first and
          // then the name.
          pushConstant(&d, a.name);
          i32 n;
          if (isInt(a.args[0].second, &n)) {
            Put8(&d, PUSH_INTEGER);
            Put32(&d, static_cast<u32>(n));
          } else {
            pushConstant(&d, a.args[0].second);
          }
          record(ACTION_PUSH, d);
          record(ACTION_SET_VARIABLE, {});
          break;
        }
        case MovieAction::HEX:
          // Raw bytes are copied as they stand, with no name or pool handling. They must be whole
          // actions, as the following actions and the end byte are appended straight after them.
          out->insert(out->end(), a.bytes.begin(), a.bytes.end());
          break;
      }
    }
    Put8(out, ACTION_END);
    return true;
  }

  // The glue definitions of the root's first frame.
  bool GlueDefinitions(std::vector<u8>* out, const MovieWhere& at) {
    // Each function is declared whether or not a script calls it, and its names join the name
    // table. The strings are written inside the records, so this block needs no constant pool.
    for (const MovieGlueFunction& g : kMovieGlueFunctions) {
      if (!AddName(g.name, at) || (g.parameter && !AddName(g.parameter, at))) return false;
      std::vector<u8> d;
      PutString(&d, g.name);
      Put16(&d, g.parameter ? 1 : 0);
      if (g.parameter) PutString(&d, g.parameter);
      Put16(&d, 0);  // no body: the runtime runs the glue action itself
      Put8(out, ACTION_DEFINE_FUNCTION);
      Put16(out, static_cast<u32>(d.size()));
      out->insert(out->end(), d.begin(), d.end());
    }
    Put8(out, ACTION_END);
    return true;
  }

  // ---- Characters -------------------------------------------------------------

  bool Sprite(const MovieClip& clip, u16 id, std::vector<u8>* out) {
    // The definition tag holds only the id and the frame count. The clip's controls follow it as
    // tags of their own, up to the end tag written last, so the returned bytes are a run of tags
    // and not one tag.
    std::vector<u8> head;
    Put16(&head, id);
    Put16(&head, static_cast<u32>(clip.frames.size()));
    if (!Tag(out, TAG_DEFINE_SPRITE, head, clip.where)) return false;
    // Labels of all frames are gathered before any script is written, so a script may jump to a
    // label in a later frame.
    std::vector<std::string> labels;
    for (const MovieFrame& f : clip.frames) labels.insert(labels.end(), f.labels.begin(), f.labels.end());
    for (size_t n = 0; n < clip.frames.size(); ++n) {
      const MovieFrame& f = clip.frames[n];
      for (const std::string& l : f.labels) {
        // markers_ holds the labels of all clips written so far, so the id narrows the search to
        // this one. The same label in two clips is allowed and shares one name index.
        for (const Marker& m : markers_)
          if (m.kind == id && names_[m.name - 1] == l) return Fail(f.where, "label \"" + l + "\" twice in one clip");
        if (!AddName(l, f.where)) return false;
        // Marker frames count from 1, unlike the frame jumps in Actions, which count from 0.
        markers_.push_back({static_cast<u16>(n + 1), nameIndex_[l], id});
      }
      // The glue block goes ahead of the root's own first-frame controls, so the functions are
      // defined before a script there can call them.
      if (id == 0 && n == 0) {
        std::vector<u8> body;
        if (!GlueDefinitions(&body, f.where) || !Tag(out, TAG_DO_ACTION, body, f.where)) return false;
      }
      for (const MovieControl& c : f.controls) {
        std::vector<u8> body;
        u32 code = 0;
        switch (c.kind) {
          case MovieControl::PLACE:
          case MovieControl::MOVE: {
            code = TAG_PLACE_OBJECT2;
            // Placing and moving write the same body and differ only in this flag. The flags
            // announce which optional parts follow, so the conditions here must match those of the
            // writes below, and the order of the parts is fixed.
            u8 flags = c.kind == MovieControl::MOVE ? PLACE_MOVE : 0;
            u16 character = 0;
            if (!c.character.empty()) {
              if (!CharacterId(c.character, c.where, &character)) return false;
              // Catches only a clip placed directly in itself; longer loops are left to NeedOf.
              if (character == id) return Fail(c.where, "a clip cannot hold itself");
              flags |= PLACE_HAS_CHARACTER;
            }
            if (c.matrix.set) flags |= PLACE_HAS_MATRIX;
            if (c.cxform.set) flags |= PLACE_HAS_CXFORM;
            if (!c.instance.empty()) {
              flags |= PLACE_HAS_NAME;
              if (!AddName(c.instance, c.where)) return false;
            }
            Put8(&body, flags);
            Put16(&body, static_cast<u32>(c.depth));
            if (flags & PLACE_HAS_CHARACTER) Put16(&body, character);
            if (c.matrix.set && !Matrix(&body, c.matrix, c.where)) return false;
            if (c.cxform.set) Cxform(&body, c.cxform);
            if (!c.instance.empty()) PutString(&body, c.instance);
            break;
          }
          case MovieControl::REMOVE:
            code = TAG_REMOVE_OBJECT2;
            Put16(&body, static_cast<u32>(c.depth));
            break;
          case MovieControl::BACKGROUND:
            code = TAG_SET_BACKGROUND_COLOR;
            body.assign(c.color, c.color + 3);
            break;
          case MovieControl::SCRIPT:
            code = TAG_DO_ACTION;
            if (!Actions(c.script, &labels, &body)) return false;
            break;
          // The tag code and body are passed through unchanged. Characters or names used inside a
          // raw body are not looked at, so they count neither in NeedOf nor in the name table.
          case MovieControl::RAW:
            code = static_cast<u32>(c.rawCode);
            body = c.raw;
            break;
        }
        if (!Tag(out, code, body, c.where)) return false;
      }
      if (!Tag(out, TAG_SHOW_FRAME, {}, f.where)) return false;
    }
    return Tag(out, TAG_END, {}, clip.where);
  }

  bool Button(const MovieButton& b, u16 id, std::vector<u8>* out) {
    std::vector<u8> body;
    Put16(&body, id);
    Put8(&body, 0);  // flags: push button
    // The offset field sits after the id and flags, at byte 3. It is filled in once the records
    // are written, and stays 0 for a button without actions.
    const size_t offsetAt = body.size();
    Put16(&body, 0);
    for (const MovieButtonRecord& r : b.records) {
      u16 character = 0;
      if (!CharacterId(r.character, r.where, &character)) return false;
      if (character == id || character == 0) return Fail(r.where, "a button cannot show itself or the root");
      Put8(&body, r.states);
      Put16(&body, character);
      Put16(&body, static_cast<u32>(r.depth));
      if (!Matrix(&body, r.matrix, r.where)) return false;
      Cxform(&body, r.cxform);
    }
    // A zero where the next record's states byte would be ends the record list.
    Put8(&body, 0);
    // Without records the body is 6 bytes long at this point, so the offset is 6 - 3 = 3: the
    // field's own two bytes and the closing zero.
    if (!b.actions.empty()) {
      // Counted from the offset field itself.
      WriteLE16(&body[offsetAt], static_cast<u16>(body.size() - offsetAt));
      for (size_t k = 0; k < b.actions.size(); ++k) {
        std::vector<u8> rec;
        // Room for the record's length, which counts these two bytes and the condition too. It is
        // filled in for all but the last record, whose 0 says that no other follows.
        Put16(&rec, 0);
        Put16(&rec, b.actions[k].condition);
        if (!Actions(b.actions[k].script, nullptr, &rec)) return false;
        if (k + 1 < b.actions.size()) {
          if (rec.size() > 0xFFFF) return Fail(b.actions[k].script.where, "a button action over 65,535 bytes");
          WriteLE16(&rec[0], static_cast<u16>(rec.size()));
        }
        body.insert(body.end(), rec.begin(), rec.end());
      }
    }
    return Tag(out, TAG_DEFINE_BUTTON2, body, b.where);
  }

  // The body carries the position among the bitmaps and not the character id. Resource maps that
  // position to the texture record of the same number.
  bool BitmapDef(size_t index, std::vector<u8>* out) {
    std::vector<u8> body;
    Put16(&body, static_cast<u32>(index));  // the bitmap id
    return Tag(out, TAG_DEFINE_BITS_LOSSLESS2, body, src_.bitmaps[index].where);
  }

  // {u16 id, RECT bounds in twips, no fill or line styles, the end record}.
  bool ShapeDef(size_t index, u16 id, std::vector<u8>* out) {
    const MovieShape& sh = src_.shapes[index];
    if (sh.drawn) return DrawnShapeDef(sh, id, out);
    std::vector<u8> body;
    Put16(&body, id);
    // The source order is left, top, right, bottom, while the stream wants both x values and then
    // both y values. Bounds of 0, 0, 100, 50 become 0, 2000, 0, 1000, which take 12 bits each.
    const i32 t[4] = {sh.bounds[0] * 20, sh.bounds[2] * 20, sh.bounds[1] * 20, sh.bounds[3] * 20};
    int n = 1;
    for (i32 v : t) n = std::max(n, SignedBits(v));
    BitWriter w(&body);
    w.Put(static_cast<u32>(n), 5);
    for (i32 v : t) w.PutSigned(v, n);
    w.Flush();
    Put8(&body, 0);  // fill styles
    Put8(&body, 0);  // line styles
    Put8(&body, 0);  // fill and line index bits, then the end record
    Put8(&body, 0);
    return Tag(out, TAG_DEFINE_SHAPE, body, sh.where);
  }

  // Expects twips already in stream order: left, right, top, bottom. The four values share one
  // width, stored in the five bits ahead of them.
  static void Rect(std::vector<u8>* out, const i32 t[4]) {
    int n = 1;
    for (int k = 0; k < 4; ++k) n = std::max(n, SignedBits(t[k]));
    BitWriter w(out);
    w.Put(static_cast<u32>(n), 5);
    for (int k = 0; k < 4; ++k) w.PutSigned(t[k], n);
    w.Flush();
  }

  // Unlike SignedBits this gives 0 for 0, so a shape without line styles spends no bits on line
  // indices. 1 takes 1 bit, 2 and 3 take 2, and 32 takes 6.
  static int UnsignedBits(u32 v) {
    int n = 0;
    while (v >> n) ++n;
    return n;
  }

  // Rounds to the nearest twip, so 1.03 pixels is 20.6 and becomes 21. Path steps round absolute
  // points with this and then subtract, which keeps rounding errors from adding up along a path.
  static i32 Twips(double pixels) { return static_cast<i32>(std::llround(pixels * 20)); }

  // DefineShape3: fill and line styles with alpha, then the path's records.
  // An image of run-time-controlled shapes is a DefineShape: the same
  // without alpha.
  bool DrawnShapeDef(const MovieShape& sh, u16 id, std::vector<u8>* out) {
    // Without alpha only the first three bytes of a stored colour are written. The styles and the
    // tag code at the end must agree on this, or the reader loses its place.
    const size_t colorBytes = sh.image ? 3 : 4;
    if (sh.fills.size() > static_cast<size_t>(SHAPE_MAX_FILL_STYLES))
      return Fail(sh.where, "more than 32 fill styles (the runtime's builder holds 32)");
    if (sh.lines.size() > static_cast<size_t>(SHAPE_MAX_LINE_STYLES))
      return Fail(sh.where, "more than 16 line styles (the runtime's builder holds 16)");
    std::vector<u8> body;
    Put16(&body, id);
    // Bounds: every point of the path (controls too).
    double b[4] = {1e9, 1e9, -1e9, -1e9};
    // A curve contributes its end and its control point. It stays inside the triangle of its
    // start, control and end, so the bounds hold it but may be larger than the drawn outline.
    for (const MoviePathStep& p : sh.path) {
      if (p.kind == MoviePathStep::USE) continue;
      for (int k = 0; k < (p.kind == MoviePathStep::CURVE ? 2 : 1); ++k) {
        const double x = k ? p.cx : p.x, y = k ? p.cy : p.y;
        b[0] = std::min(b[0], x);
        b[1] = std::min(b[1], y);
        b[2] = std::max(b[2], x);
        b[3] = std::max(b[3], y);
      }
    }
    // A path without points leaves the starting values crossed, with left above right; the bounds
    // then become zero.
    if (b[0] > b[2]) b[0] = b[1] = b[2] = b[3] = 0;
    const i32 bounds[4] = {Twips(b[0]), Twips(b[2]), Twips(b[1]), Twips(b[3])};
    Rect(&body, bounds);
    Put8(&body, static_cast<u32>(sh.fills.size()));
    for (const MovieFill& f : sh.fills) {
      if (f.kind == MovieFill::SOLID) {
        Put8(&body, 0x00);
        body.insert(body.end(), f.color[0], f.color[0] + colorBytes);
      } else if (f.kind == MovieFill::LINEAR) {
        // The gradient square's edge points (-819.2, 819.2) and (819.2,
        // 819.2) go to the two points.
        const double dx = f.points[2] - f.points[0], dy = f.points[3] - f.points[1];
        // Maps the square's upper edge onto the line between the points. For (0, 0) and (100, 0)
        // the scale is 100 / 1638.4, about 0.061, and the translation is (50, -50): x -819.2 gives
        // -50 + 50 = 0, and x 819.2 gives 100.
        MovieMatrix m;
        m.m[0] = dx / 1638.4;
        m.m[1] = dy / 1638.4;
        m.m[2] = -dy / 1638.4;
        m.m[3] = dx / 1638.4;
        m.m[4] = f.points[0] - (m.m[0] * -819.2 + m.m[2] * 819.2);
        m.m[5] = f.points[1] - (m.m[1] * -819.2 + m.m[3] * 819.2);
        Put8(&body, 0x10);
        if (!Matrix(&body, m, f.where)) return false;
        // Two stops follow, the first colour at ratio 0 and the second at 255.
        Put8(&body, 2);
        Put8(&body, 0);
        body.insert(body.end(), f.color[0], f.color[0] + colorBytes);
        Put8(&body, 255);
        body.insert(body.end(), f.color[1], f.color[1] + colorBytes);
      } else {
        // The size of the list stands for not found. The stored reference is the bitmap's
        // position, the same number that BitmapDef writes as the bitmap id.
        size_t bitmap = src_.bitmaps.size();
        for (size_t k = 0; k < src_.bitmaps.size(); ++k)
          if (src_.bitmaps[k].name == f.bitmap) bitmap = k;
        if (bitmap == src_.bitmaps.size()) return Fail(f.where, "no bitmap \"" + f.bitmap + "\"");
        MovieMatrix m;
        m.m[4] = f.points[0];
        m.m[5] = f.points[1];
        Put8(&body, 0x41);
        Put16(&body, static_cast<u32>(bitmap));
        if (!Matrix(&body, m, f.where)) return false;
      }
    }
    Put8(&body, static_cast<u32>(sh.lines.size()));
    for (const MovieLineStyle& l : sh.lines) {
      Put16(&body, static_cast<u32>(l.width * 20));
      body.insert(body.end(), l.color, l.color + colorBytes);
    }
    // Style indices count from 1 and 0 means no style, so a field must hold the count itself:
    // three fills need 2 bits. The 32-style limit keeps the width at 6, well within the four bits
    // that announce it.
    const int fillBits = UnsignedBits(static_cast<u32>(sh.fills.size()));
    const int lineBits = UnsignedBits(static_cast<u32>(sh.lines.size()));
    if (!Records(sh, fillBits, lineBits, &body)) return false;
    return Tag(out, sh.image ? TAG_DEFINE_SHAPE : TAG_DEFINE_SHAPE3, body, sh.where);
  }

  // The shape records, and the runtime builder's contours and points
  // counted as it will join them.
  bool Records(const MovieShape& sh, int fillBits, int lineBits, std::vector<u8>* body) {
    // Writes the path and at the same time follows how its edges would join into contours, so a
    // shape too big for the runtime is refused at the step that passes a limit.
    BitWriter w(body);
    w.Put(static_cast<u32>(fillBits), 4);
    w.Put(static_cast<u32>(lineBits), 4);
    // The pen is kept in whole twips and starts at the shape's origin. Edges are stored relative
    // to it.
    i32 penX = 0, penY = 0;
    int fill0 = 0, fill1 = 0, line = 0;
    struct Contour {
      int fill, line;
      i64 first[2], last[2];
      bool emitted;
    };
    std::vector<Contour> contours;
    int points = 0;
    // Takes one edge from s to e under the current styles. A triangle drawn as three lines opens a
    // contour with 3 points and extends it twice by 2, making 7 points in one contour, which the
    // last edge closes.
    auto join = [&](const MoviePathStep& p, i64 sx, i64 sy, i64 ex, i64 ey) -> bool {
      bool taken = false;
      for (Contour& k : contours) {
        // A contour is open to the edge if it is not closed, has either of the current fills and
        // has the same line style. The loop goes on after a match, so an edge between two fills
        // can extend a contour on each side and is counted for both.
        if (k.emitted || (k.fill != fill0 && k.fill != fill1) || k.line != line) continue;
        const bool lastS = k.last[0] == sx && k.last[1] == sy, lastE = k.last[0] == ex && k.last[1] == ey;
        const bool firstS = k.first[0] == sx && k.first[1] == sy, firstE = k.first[0] == ex && k.first[1] == ey;
        // The tests run from the tail to the head. An edge that closes a contour touches its tail
        // at one end, so it is caught by one of the first two branches and only those set emitted.
        if (lastS) {
          k.last[0] = ex, k.last[1] = ey;
          k.emitted = firstE;
        } else if (lastE) {
          k.last[0] = sx, k.last[1] = sy;
          k.emitted = firstS;
        } else if (firstS) {
          k.first[0] = ex, k.first[1] = ey;
        } else if (firstE) {
          k.first[0] = sx, k.first[1] = sy;
        } else {
          continue;
        }
        points += 2;
        taken = true;
      }
      if (!taken) {
        contours.push_back({fill1 ? fill1 : fill0, line, {sx, sy}, {ex, ey}, false});
        points += 3;
      }
      // Closed contours stay in the list, so the limit applies to all contours of the shape and
      // not just to those open at one time.
      if (contours.size() > static_cast<size_t>(SHAPE_MAX_CONTOURS))
        return Fail(p.where, "the shape needs more than 48 contours (the runtime's builder holds 48)");
      if (points > SHAPE_MAX_POINTS)
        return Fail(p.where, "the shape needs more than 329 contour points (the runtime's builder holds 329)");
      return true;
    };
    for (const MoviePathStep& p : sh.path) {
      switch (p.kind) {
        case MoviePathStep::USE: {
          // 0 is allowed and means no style. The test must precede the writes, since Put would
          // silently cut a larger index down to the field's width.
          if (p.fill1 < 0 || p.fill1 > static_cast<int>(sh.fills.size()) || p.fill0 < 0 ||
              p.fill0 > static_cast<int>(sh.fills.size()) || p.line < 0 || p.line > static_cast<int>(sh.lines.size()))
            return Fail(p.where, "no such fill or line style");
          w.Put(0, 1);
          w.Put(0x08 | 0x04 | 0x02, 5);  // bits: line, fill 1, fill 0
          w.Put(static_cast<u32>(p.fill0), fillBits);
          w.Put(static_cast<u32>(p.fill1), fillBits);
          w.Put(static_cast<u32>(p.line), lineBits);
          fill0 = p.fill0;
          fill1 = p.fill1;
          line = p.line;
          break;
        }
        case MoviePathStep::MOVE: {
          // Moves are stored as absolute positions, unlike edges. The contours are left alone: an
          // edge from the new place starts another contour unless it touches an open one.
          penX = Twips(p.x);
          penY = Twips(p.y);
          const int n = std::max(SignedBits(penX), SignedBits(penY));
          if (n > 31) return Fail(p.where, "a point past the movie's reach");
          w.Put(0, 1);
          w.Put(0x01, 5);
          w.Put(static_cast<u32>(n), 5);
          w.PutSigned(penX, n);
          w.PutSigned(penY, n);
          break;
        }
        case MoviePathStep::LINE: {
          const i32 dx = Twips(p.x) - penX, dy = Twips(p.y) - penY;
          // The width is stored less 2 in four bits, so it runs from 2 to 17. An edge 2000 twips
          // wide needs 12 bits and stores 10; 17 bits reach 65535 twips, about 3276 pixels.
          const int n = std::max({2, SignedBits(dx), SignedBits(dy)});
          if (n > 17) return Fail(p.where, "an edge longer than the records hold");
          w.Put(1, 1);
          w.Put(1, 1);
          w.Put(static_cast<u32>(n - 2), 4);
          w.Put(1, 1);  // general line
          w.PutSigned(dx, n);
          w.PutSigned(dy, n);
          // join needs the edge's start, so the pen moves only after it.
          if (!join(p, penX, penY, penX + dx, penY + dy)) return false;
          penX += dx;
          penY += dy;
          break;
        }
        case MoviePathStep::CURVE: {
          // The control point is relative to the pen and the end point relative to the control
          // point. As both come from rounded absolute points, the pen lands exactly on the rounded
          // end.
          const i32 cdx = Twips(p.cx) - penX, cdy = Twips(p.cy) - penY;
          const i32 adx = Twips(p.x) - Twips(p.cx), ady = Twips(p.y) - Twips(p.cy);
          const int n = std::max({2, SignedBits(cdx), SignedBits(cdy), SignedBits(adx), SignedBits(ady)});
          if (n > 17) return Fail(p.where, "an edge longer than the records hold");
          w.Put(1, 1);
          w.Put(0, 1);
          w.Put(static_cast<u32>(n - 2), 4);
          w.PutSigned(cdx, n);
          w.PutSigned(cdy, n);
          w.PutSigned(adx, n);
          w.PutSigned(ady, n);
          // For the contour count a curve is its start and end only; it costs the same number of
          // points as a line.
          if (!join(p, penX, penY, penX + cdx + adx, penY + cdy + ady)) return false;
          penX += cdx + adx;
          penY += cdy + ady;
          break;
        }
      }
    }
    // An edge flag of 0 with five clear change flags ends the records.
    w.Put(0, 6);  // the end record
    w.Flush();
    return true;
  }

  // DefineEditText as the runtime reads it: id, bounds, flags, font
  // reference, colour, layout, the variable's name index, the text.
  bool TextDef(size_t index, u16 id, std::vector<u8>* out) {
    const MovieText& t = src_.texts[index];
    // The text refers to its font by position plus one, so the font table in Resource must keep
    // the order of src_.fonts.
    size_t font = src_.fonts.size();
    for (size_t k = 0; k < src_.fonts.size(); ++k)
      if (src_.fonts[k].symbol == t.font) font = k;
    if (font == src_.fonts.size()) return Fail(t.where, "no font \"" + t.font + "\" in this movie");
    std::vector<u8> body;
    Put16(&body, id);
    const i32 bounds[4] = {t.bounds[0] * 20, t.bounds[2] * 20, t.bounds[1] * 20, t.bounds[3] * 20};
    Rect(&body, bounds);
    // The 0x0080 bit must agree with the string written at the end of the body, which is present
    // only when the text has one.
    Put16(&body, 0x0004 | 0x2000 | (t.hasText ? 0x0080 : 0));
    Put16(&body, static_cast<u32>(font + 1));
    body.insert(body.end(), t.color, t.color + 4);
    Put8(&body, static_cast<u32>(t.align));
    Put16(&body, 0);
    Put16(&body, 0);
    Put16(&body, 0);
    // The passage through i16 and u16 keeps a negative leading as a 16-bit pattern: -2 pixels is
    // -40 twips and is stored as 0xFFD8.
    Put16(&body, static_cast<u32>(static_cast<u16>(static_cast<i16>(t.leading * 20))));
    // The name must be added before the lookup below, where a missing key would give 0, the value
    // that stands for no variable.
    if (!t.variable.empty() && !AddName(t.variable, t.where)) return false;
    Put16(&body, t.variable.empty() ? 0 : nameIndex_[t.variable]);
    if (t.hasText) PutString(&body, t.text);
    return Tag(out, TAG_DEFINE_EDIT_TEXT, body, t.where);
  }

  // ---- The resource -------------------------------------------------------------

  static void Chunk(std::vector<u8>* out, const std::string& name, std::vector<u8> data) {
    // data is a copy, so padding it leaves the caller's table alone. The mask rounds up correctly
    // only if the alignment is a power of two.
    data.resize((data.size() + MOVIE_CHUNK_ALIGN - 1) & ~size_t{MOVIE_CHUNK_ALIGN - 1}, 0);
    // The stored size covers the header and the padded data, so adding it to a chunk's start gives
    // the next chunk.
    Put32(out, MOVIE_CHUNK_HEADER_SIZE + static_cast<u32>(data.size()));
    char n[MOVIE_CHUNK_NAME_SIZE] = {};
    // At most the field's size less one is copied, so a long name is cut and the field still ends
    // in a zero byte.
    std::memcpy(n, name.data(), std::min(name.size(), size_t{MOVIE_CHUNK_NAME_SIZE - 1}));
    out->insert(out->end(), n, n + MOVIE_CHUNK_NAME_SIZE);
    out->insert(out->end(), data.begin(), data.end());
  }

  // Writes the texture names, the texture records and the movie itself as three chunks. Nothing
  // may be added to the names, markers or records after this starts.
  void Resource(const std::vector<std::vector<u8>>& defs, MovieBuildOutput* out) {
    std::vector<u8>& r = out->data;
    r.clear();
    Chunk(&r, MOVIE_CHUNK_TEXTURE_NAMES, textureNames_);
    Chunk(&r, MOVIE_CHUNK_TEXTURE_RECORDS, records_);
    // The movie chunk is built apart in m, but its offsets count from the start of the resource.
    // base is where m's first byte will land, so no chunk may be added between here and the Chunk
    // call for m.
    const u32 base = static_cast<u32>(r.size()) + MOVIE_CHUNK_HEADER_SIZE;
    // Tables in the order of the header, then the definitions.
    std::vector<u8> m(MOVIE_HEADER_SIZE, 0);
    u32 words[MOVIE_HEADER_WORDS] = {};
    words[MOVIE_HDR_MARKERS] = base + static_cast<u32>(m.size());
    m.resize(m.size() + MARKER_SIZE, 0);  // entry 0: the header the runtime skips
    // Groups the labels by clip id. The sort is stable, so within a clip they keep the frame order
    // in which Sprite added them.
    std::stable_sort(markers_.begin(), markers_.end(),
                     [](const Marker& a, const Marker& b) { return a.kind < b.kind; });
    for (const Marker& k : markers_) {
      Put16(&m, k.frame);
      Put16(&m, k.name);
      Put16(&m, k.kind);
    }
    // A zero marker closes the list, and the padding brings the next table to a four-byte
    // boundary.
    m.resize(m.size() + MARKER_SIZE, 0);
    m.resize((m.size() + 3) & ~size_t{3}, 0);
    words[MOVIE_HDR_CHARACTERS] = base + static_cast<u32>(m.size());
    const size_t characterTable = m.size();
    // One offset for each definition and a closing zero. The space is reserved now and filled in
    // when the definitions are appended at the end.
    m.resize(m.size() + 4 * (defs.size() + 1), 0);
    words[MOVIE_HDR_BITMAPS] = base + static_cast<u32>(m.size());
    for (size_t i = 0; i < src_.bitmaps.size(); ++i) Put16(&m, static_cast<u32>(i));  // record i
    m.resize((m.size() + 3) & ~size_t{3}, 0);
    words[MOVIE_HDR_FONTS] = base + static_cast<u32>(m.size());
    for (size_t k = 0; k < src_.fonts.size(); ++k) {
      const MovieFontImage& f = fontImages_[k];
      const size_t at = m.size();
      m.resize(at + FONT_HEADER_SIZE, 0);
      // The size promises exactly MOVIE_FONT_GLYPHS glyphs, so f.glyphs must hold that many or the
      // next font would be looked for in the wrong place.
      WriteLE32(&m[at], FONT_HEADER_SIZE + GLYPH_SIZE * MOVIE_FONT_GLYPHS);
      WriteLE16(&m[at + FONT_NAME], nameIndex_.at(src_.fonts[k].symbol));
      WriteLE16(&m[at + FONT_PAGE], fontPages_[k]);
      m[at + FONT_LINE_HEIGHT] = static_cast<u8>(f.lineHeight);
      m[at + FONT_SPACE_ADVANCE] = static_cast<u8>(f.spaceAdvance);
      WriteLE16(&m[at + FONT_HIGHEST_CODE], FONT_LAST_CODE);
      for (const MovieFontGlyph& g : f.glyphs) {
        Put16(&m, static_cast<u32>(g.x));
        Put16(&m, static_cast<u32>(g.y));
        Put16(&m, static_cast<u32>(g.width));
        Put16(&m, static_cast<u32>(g.height));
        Put8(&m, static_cast<u32>(g.xOffset));
        Put8(&m, static_cast<u32>(g.yOffset));
        Put8(&m, static_cast<u32>(g.advance));
        Put8(&m, 0);
      }
    }
    // A zero in place of another font's size ends the font table.
    Put32(&m, 0);
    words[MOVIE_HDR_NAMES] = base + static_cast<u32>(m.size());
    std::vector<u32> nameOffsets;
    const size_t namesStart = m.size();
    for (const std::string& n : names_) {
      // Name offsets count from the start of the name list, unlike the header's offsets, which
      // count from the start of the resource.
      nameOffsets.push_back(static_cast<u32>(m.size() - namesStart));
      PutString(&m, n);
    }
    m.push_back(0);
    m.resize((m.size() + 3) & ~size_t{3}, 0);
    words[MOVIE_HDR_HASHES] = base + static_cast<u32>(m.size());
    for (size_t i = 0; i < names_.size(); ++i) {
      // Pairs of hash and text offset in name order, so the pair at position i belongs to name
      // index i + 1. Two zero words close the table.
      Put32(&m, Flash_HashName(names_[i].c_str()));
      Put32(&m, nameOffsets[i]);
    }
    Put32(&m, 0);
    Put32(&m, 0);
    for (size_t id = 0; id < defs.size(); ++id) {
      WriteLE32(&m[characterTable + 4 * id], base + static_cast<u32>(m.size()));
      m.insert(m.end(), defs[id].begin(), defs[id].end());
    }
    // The header was reserved as zeros and is written last, when all table offsets are known.
    for (u32 w = 0; w < MOVIE_HEADER_WORDS; ++w) WriteLE32(&m[4 * w], words[w]);
    Chunk(&r, src_.screenSet, m);
    // A zero where the next chunk's size would be ends the resource.
    Put32(&r, 0);
  }

  // A frame label. The frame counts from 1, name is an index from AddName, and kind is the id of
  // the clip that owns the label, 0 for the root.
  struct Marker {
    u16 frame;
    u16 name;
    u16 kind;
  };

  const MovieSource& src_;
  std::string* error_;
  std::vector<std::string> names_;
  std::map<std::string, u16> nameIndex_;
  // Results of NeedOf by character id, with the root at 0; entries of -1 are still being counted.
  std::map<size_t, Need> needs_;
  std::vector<Marker> markers_;
  std::string extraPictures_;  // recipes whose textures join the pictures
  // Positions in the recipe list of Textures, for the source's textures and the font pages but not
  // for pictures.
  std::map<std::string, size_t> textureIndex_;
  std::vector<u8> textureNames_;
  // Records of TEXREC_SIZE bytes each: one for each bitmap, then one for each font.
  std::vector<u8> records_;
  std::vector<std::string> textureOrder_;  // the font pages, after the source's textures
  std::vector<u16> fontPages_;             // each font's page record
  std::vector<MovieFontImage> fontImages_;
};

}  // namespace

bool MovieBuild_CompileText(const std::string& path, const std::string& text, const MovieSourceReader& reader,
                            MovieBuildOutput* out, std::string* error) {
  // The source has to live as long as the writer, which only refers to it. On a false return
  // *error tells why and *out may be partly filled.
  MovieSource src;
  if (!MovieSource_Parse(path, text, reader, &src, error)) return false;
  Writer w(src, error);
  return w.Build(out);
}

bool MovieBuild_Compile(const std::string& path, const MovieSourceReader& reader, MovieBuildOutput* out,
                        std::string* error, const std::string& pictures) {
  std::string text;
  // The reader serves the main file here and is passed on to the parser with its text.
  if (!reader(path, &text)) {
    *error = path + ": cannot read";
    return false;
  }
  if (pictures.empty()) return MovieBuild_CompileText(path, text, reader, out, error);
  MovieSource src;
  if (!MovieSource_Parse(path, text, reader, &src, error)) return false;
  Writer w(src, error, pictures);
  return w.Build(out);
}

// Packs the resource and the dictionary into one archive. The first name is the one
// MovieBuild_MovieData searches for, so the two must change together.
bool MovieBuild_File(const MovieBuildOutput& movie, std::vector<u8>* out, std::string* error) {
  std::vector<DirArchiveEntry> entries = {{"mvdata.bin", movie.data}, {movie.screenSet + ".txd", movie.txd}};
  return DiscBuild_WriteDirArchive(entries, DirArchiveOptions{}, out, error);
}

// Finds the movie data in a packed file. An empty vector means the file is no such archive, has no
// such entry or is cut short; the caller gets no other sign.
std::vector<u8> MovieBuild_MovieData(const std::vector<u8>& file) {
  if (file.size() < DIRARCHIVE_HEADER_SIZE || std::memcmp(file.data(), "DIRF", 4) != 0) return {};
  const u32 count = ReadLE32(&file[12]);
  for (u32 i = 0; i < count; ++i) {
    const size_t at = DIRARCHIVE_HEADER_SIZE + size_t{DIRARCHIVE_ENTRY_SIZE} * i;
    // The count comes from the file, so each entry is checked to lie within it before it is read.
    if (at + DIRARCHIVE_ENTRY_SIZE > file.size()) return {};
    // One byte longer than the stored name, so a name that fills its field is still terminated for
    // strcmp.
    char name[DIRARCHIVE_NAME_SIZE + 1] = {};
    std::memcpy(name, &file[at + 8], DIRARCHIVE_NAME_SIZE);
    if (std::strcmp(name, "mvdata.bin") != 0) continue;
    // Positions are stored in sectors of 2048 bytes, so 3 means byte 6144. The 64-bit product and
    // sum cannot wrap, which the bounds check on the next line depends on.
    const u64 start = u64{ReadLE32(&file[at])} * 2048, size = ReadLE32(&file[at + 4]);
    if (start + size > file.size()) return {};
    return std::vector<u8>(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start + size));
  }
  return {};
}
