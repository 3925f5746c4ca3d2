// The movie compiler's reader: source lines into a MovieSource
// (docs/formats/moviesrc.md).
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "moviebuild/movie_menus.h"
#include "moviebuild/moviesource.h"

// Turns the text of a movie source, with its includes, into a filled MovieSource.
// MovieSource_Parse first runs Reader, which splices included files into one flat list of split
// lines, and then Parser, which walks that list with a single index that block statements move
// past their own end. Parser gives characters their ids in the order they are defined, while
// character names used inside clips and buttons are kept as text and not looked up here. Both
// stages write "FILE:LINE: what" to the same error string and stop at the first failure.
const MovieGlueFunction kMovieGlueFunctions[14] = {
    {"AGlue_StartMovie", nullptr},
    {"AGlue_MenuIntro", "iFrameRef"},
    {"AGlue_MenuHold", nullptr},
    {"AGlue_PushAndGo", "iFrameRef"},
    {"AGlue_MenuExit", nullptr},
    {"AGlue_HitHelpKey", nullptr},
    {"AGlue_HitBackKey", nullptr},
    {"AGlue_HitAdvanceKey", nullptr},
    {"AGlue_HitActionKey", nullptr},
    {"AGlue_SetFrameNumberForObject", "movieClipObject"},
    {"AGlue_HideMovieClip", "movieClipObject"},
    {"AGlue_EnableMovieClipRTC", "movieClipObject"},
    {"AGlue_EnableShapeRTC", "movieClipObject"},
    {"AGlue_SetFrameBasedOnTargetPlatform", "movieClipObject"},
};

// Opens files in binary mode, so the bytes arrive unchanged on any host and the same reader serves
// both text sources and the binary files the dump command lists. Carriage returns therefore
// survive and are stripped later by Reader::Load. An empty file counts as read and gives an empty
// text.
MovieSourceReader MovieBuild_HostReader() {
  return [](const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  };
}

namespace {

// The compiled file itself is depth 0, so a chain of eight nested includes is accepted and a ninth
// is refused. The limit also ends a file that includes itself. The error text in Load spells the
// number out, so change both together.
constexpr int kMaxIncludeDepth = 8;

// One source line that is neither blank, a comment nor an include. Statements are parsed from
// words, but text is kept as well because texture recipes are copied verbatim and scripts must be
// split again with their quotes intact. The indented flag matters only to Texture; the other
// blocks close with an "end" line.
struct Line {
  MovieWhere where;
  bool indented = false;
  std::string text;                // without the line end
  std::vector<std::string> words;  // quoted words unquoted
};

// Cuts a text at white space, with quotes protecting spaces, and returns false on a quote that is
// not closed. A word that begins with a quote ends at the closing one, so "a"b gives the two words
// a and b, while a"b" gives the single word ab. An empty pair of quotes at the start of a word
// gives an empty word, so callers cannot assume that words hold characters.
bool Split(const std::string& text, std::vector<std::string>* words) {
  words->clear();
  size_t i = 0;
  while (i < text.size()) {
    // The cast is needed because isspace is undefined for negative values, and bytes above 127 are
    // negative where char is signed.
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::string w;
    if (text[i] == '"') {
      size_t end = text.find('"', i + 1);
      if (end == std::string::npos) return false;
      w = text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      // A quote inside a word (key="a b") holds spaces too.
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
        if (text[i] == '"') {
          size_t end = text.find('"', i + 1);
          if (end == std::string::npos) return false;
          w += text.substr(i + 1, end - i - 1);
          i = end + 1;
        } else {
          w += text[i++];
        }
      }
    }
    words->push_back(w);
  }
  return true;
}

// Flattens a source and its includes into lines that still carry their own file and line number,
// so Parser can report errors in the right file without knowing about includes. It holds the
// reader by reference, so the reader must outlive it.
class Reader {
 public:
  Reader(const MovieSourceReader& reader, std::string* error) : reader_(reader), error_(error) {}

  bool Fail(const MovieWhere& at, const std::string& what) {
    *error_ = at.file + ":" + std::to_string(at.line) + ": " + what;
    return false;
  }

  // Lines of a text with its includes spliced in.
  bool Load(const std::string& path, const std::string& text, int depth, std::vector<Line>* out) {
    // Recursion appends to the same output vector, so an included file's lines land exactly where
    // its include line stood. Any failure deeper down has already set the error, and the callers
    // above only pass false on.
    std::istringstream in(text);
    std::string s;
    int number = 0;
    while (std::getline(in, s)) {
      ++number;
      // Sources with CR LF line ends arrive with the CR still in place. Left there, it would end
      // up in texture recipes and in the script text taken from the raw line.
      if (!s.empty() && s.back() == '\r') s.pop_back();
      Line l;
      l.where = {path, number};
      l.text = s;
      l.indented = !s.empty() && (s[0] == ' ' || s[0] == '\t');
      size_t first = s.find_first_not_of(" \t");
      // A "#" starts a comment only as the first character after the indent. Later in a line it is
      // an ordinary character, so it can appear in names and texts.
      if (first == std::string::npos || s[first] == '#') continue;
      if (!Split(s, &l.words)) return Fail(l.where, "unterminated quote");
      if (l.words[0] == "include") {
        if (l.words.size() != 2) return Fail(l.where, "want \"include FILE\"");
        if (depth >= kMaxIncludeDepth) return Fail(l.where, "includes nest deeper than 8");
        // The name is resolved against the folder of the file holding the include, not the top
        // file's: "include parts/a.txt" in src/main.txt reads src/parts/a.txt, and an include
        // inside a.txt starts from src/parts. An absolute name replaces the folder altogether.
        std::string name = (std::filesystem::path(path).parent_path() / l.words[1]).string();
        std::string included;
        if (!reader_(name, &included)) return Fail(l.where, "cannot read " + name);
        if (!Load(name, included, depth + 1, out)) return false;
        continue;
      }
      out->push_back(l);
    }
    return true;
  }

 private:
  const MovieSourceReader& reader_;
  std::string* error_;
};

// Base 0 lets numbers be written as decimal, as hex with 0x or as octal with a leading zero, so
// "0x10" is 16 and "010" is 8. Trailing characters make it fail, which Script relies on to tell
// frame numbers from labels. The output is written only on success.
bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (*end || v < -2147483647L || v > 2147483647L) return false;
  *out = static_cast<int>(v);
  return true;
}

// Reads exactly count numbers separated by commas; too few, too many or an empty part such as
// "1,,2" is refused. The output may be partly written when it fails, so callers use it only after
// true.
bool ParseNumbers(const std::string& s, size_t count, double* out) {
  std::istringstream in(s);
  std::string part;
  size_t n = 0;
  while (std::getline(in, part, ',')) {
    // Testing n before the store keeps a longer list from writing past the caller's array.
    if (n == count || part.empty()) return false;
    char* end = nullptr;
    out[n++] = std::strtod(part.c_str(), &end);
    if (*end) return false;
  }
  return n == count;
}

// Refuses the characters that separate things elsewhere in the syntax: white space, commas,
// semicolons, equals signs and quotes. Bytes above 127 pass, because the comparison with the space
// is made unsigned. A name holds 1 to 255 bytes.
bool IsName(const std::string& s) {
  if (s.empty() || s.size() > 255) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == ';' || c == '=' || c == '"') return false;
  return true;
}

// White space between digits is dropped first, so bytes may be grouped freely: "0a ff" and "0aff"
// both append 10 and 255. An odd number of digits is refused, and an empty text succeeds with no
// bytes.
bool ParseHex(const std::string& text, std::vector<u8>* out) {
  std::string digits;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    // Both digits are checked before the conversion because stoul throws when it finds no digit
    // and would quietly stop at a bad second one.
    if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
      return false;
    out->push_back(static_cast<u8>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return true;
}

// Builds the MovieSource statement by statement. Methods that take only a Line handle a one-line
// statement, and Run steps past it; those that take the list and an index consume a whole block
// and leave the index on the first line after it.
class Parser {
 public:
  Parser(MovieSource* src, std::string* error) : src_(src), error_(error) {}

  bool Fail(const MovieWhere& at, const std::string& what) {
    *error_ = at.file + ":" + std::to_string(at.line) + ": " + what;
    return false;
  }

  // Dispatches on the first word until the lines run out. The movie line and the root may stand
  // anywhere at the top level, since their presence is tested only at the end, but a font line
  // must come after its fontface.
  bool Run(const std::vector<Line>& lines) {
    size_t i = 0;
    while (i < lines.size()) {
      const Line& l = lines[i];
      const std::string& w = l.words[0];
      if (w == "movie") {
        if (l.words.size() != 2) return Fail(l.where, "want \"movie SET\"");
        if (!src_->screenSet.empty()) return Fail(l.where, "a second movie line");
        const std::string& set = l.words[1];
        // The set's name becomes a chunk name, so it must be shorter than the chunk name field and
        // must differ from the names of the two texture chunks.
        if (set.empty() || set.size() >= MOVIE_CHUNK_NAME_SIZE || set == MOVIE_CHUNK_TEXTURE_NAMES ||
            set == MOVIE_CHUNK_TEXTURE_RECORDS)
          return Fail(l.where, "bad screen set \"" + set + "\"");
        for (char c : set)
          if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
              c != '_')
            return Fail(l.where, "bad screen set \"" + set + "\"");
        src_->screenSet = set;
        src_->setWhere = l.where;
        ++i;
      } else if (w == "texture" || w == "picture") {
        if (!Texture(lines, &i)) return false;
      } else if (w == "bitmap") {
        if (!Bitmap(l)) return false;
        ++i;
      } else if (w == "shape") {
        // Two forms share the word "shape". A name alone, or a name followed by "image", opens a
        // drawn block that runs to "end"; anything else is taken as the one-line form with four
        // bounds.
        if (l.words.size() == 2 || (l.words.size() == 3 && l.words[2] == "image")) {
          if (!DrawnShape(lines, &i)) return false;
        } else {
          if (!Shape(l)) return false;
          ++i;
        }
      } else if (w == "text") {
        if (!Text(l)) return false;
        ++i;
      } else if (w == "fontface") {
        if (!FontFace(l)) return false;
        ++i;
      } else if (w == "font") {
        if (l.words.size() != 2) return Fail(l.where, "want \"font SYMBOL\"");
        for (const MovieFont& f : src_->fonts)
          if (f.symbol == l.words[1]) return Fail(l.where, "font \"" + l.words[1] + "\" twice");
        // The face is looked up at once, which is what fixes the order of fontface before font. A
        // fontface alone adds nothing to the fonts list.
        if (!src_->fontFaces.count(l.words[1])) return Fail(l.where, "no fontface for \"" + l.words[1] + "\"");
        src_->fonts.push_back({l.words[1], l.where});
        ++i;
      } else if (w == "root" || w == "clip") {
        if (!Clip(lines, &i)) return false;
      } else if (w == "button") {
        if (!Button(lines, &i)) return false;
      } else if (w == "filmloop") {
        if (!FilmLoop(l)) return false;
        ++i;
      } else {
        return Fail(l.where, "unknown word \"" + w + "\"");
      }
    }
    if (src_->screenSet.empty()) return Fail({lines.empty() ? "" : lines[0].where.file, 1}, "no movie line");
    if (!src_->hasRoot) return Fail(src_->setWhere, "no root");
    return true;
  }

 private:
  // Bitmaps, shapes, texts, clips, buttons and film loops share this one set of names and ids. The
  // id is the count after the push, so the first character gets 1, id 0 is not given out, and the
  // limit of 65,535 keeps the last id within 16 bits. Callers pass the current size of their own
  // list as the index, so they must push exactly one entry there before the next Define of that
  // kind.
  bool Define(const Line& l, const std::string& name, MovieCharacterRef ref) {
    if (!IsName(name)) return Fail(l.where, "bad name \"" + name + "\"");
    if (src_->characterIds.count(name)) return Fail(l.where, "\"" + name + "\" is defined twice");
    if (src_->characters.size() >= 65535) return Fail(l.where, "more than 65,535 characters");
    src_->characters.push_back(ref);
    src_->characterIds[name] = static_cast<u16>(src_->characters.size());
    return true;
  }

  // Collects a recipe for the texture builder instead of interpreting it: the head line plus the
  // indented lines that follow. Only the name is checked here. Textures have a list of names of
  // their own, so a bitmap may share its texture's name.
  bool Texture(const std::vector<Line>& lines, size_t* i) {
    const Line& l = lines[*i];
    if (l.words.size() < 2) return Fail(l.where, "want \"texture NAME ...\"");
    MovieTextureSource t;
    t.name = l.words[1];
    t.where = l.where;
    t.picture = l.words[0] == "picture";
    const std::string& n = t.name;
    if (t.picture) {
      // A picture the game draws by its tiles' names: "picture NAME W H
      // FORMAT ... tiles TW TH" gives NAME_01, NAME_02 ... (texrecipe.md).
      if (!IsName(n) || n.size() > 28) return Fail(l.where, "picture names are names of at most 28 characters");
    } else if (n.size() < 5 || n.size() > 31 || (n.compare(0, 3, "bmp") != 0 && n.compare(0, 3, "fnt") != 0) ||
        !std::isdigit(static_cast<unsigned char>(n[3])) || n[4] != '_')
      return Fail(l.where, "texture names are \"bmpN_...\" or \"fntN_...\" of at most 31 characters");
    for (const MovieTextureSource& o : src_->textures)
      if (o.name == n) return Fail(l.where, "texture \"" + n + "\" is defined twice");
    // The recipe must begin with the word "texture", so a picture line gets its first word
    // exchanged: "picture SKY 64 64" becomes "texture SKY 64 64". The 7 is the length of
    // "picture".
    t.recipe = t.picture ? "texture" + l.text.substr(l.text.find("picture") + 7) + "\n" : l.text + "\n";
    t.lines.push_back(l.where.line);
    // The block ends at the first line without an indent or at a change of file, so a recipe
    // cannot run into or out of an include. Blank and comment lines are already gone, which is why
    // the number of each kept line is stored: entry k of lines belongs to recipe line k.
    for (++*i; *i < lines.size() && lines[*i].indented && lines[*i].where.file == l.where.file; ++*i) {
      t.recipe += lines[*i].text + "\n";
      t.lines.push_back(lines[*i].where.line);
    }
    src_->textures.push_back(t);
    return true;
  }

  // MovieMenu_FilmLoop builds the whole clip from the one line, so the result is filed like a clip
  // written out by hand and shares the clips list and its indices.
  bool FilmLoop(const Line& l) {
    MovieClip clip;
    std::string why;
    if (!MovieMenu_FilmLoop(l.words, l.where, &clip, &why)) return Fail(l.where, why);
    if (!Define(l, clip.name, {MovieCharacterRef::CLIP, src_->clips.size()})) return false;
    src_->clips.push_back(clip);
    return true;
  }

  bool Bitmap(const Line& l) {
    // Three words take the whole texture. Seven add a rectangle of four whole numbers, each from 0
    // to 4096. The texture is stored by name and not looked up here.
    if (l.words.size() != 3 && l.words.size() != 7) return Fail(l.where, "want \"bitmap NAME TEXTURE [X Y W H]\"");
    MovieBitmap b;
    b.name = l.words[1];
    b.where = l.where;
    b.texture = l.words[2];
    if (l.words.size() == 7) {
      b.whole = false;
      for (int k = 0; k < 4; ++k)
        if (!ParseInt(l.words[3 + k], &b.rect[k]) || b.rect[k] < 0 || b.rect[k] > 4096)
          return Fail(l.where, "bad rectangle");
    }
    if (!Define(l, b.name, {MovieCharacterRef::BITMAP, src_->bitmaps.size()})) return false;
    src_->bitmaps.push_back(b);
    return true;
  }

  bool Shape(const Line& l) {
    if (l.words.size() != 6) return Fail(l.where, "want \"shape NAME XMIN YMIN XMAX YMAX\"");
    MovieShape sh;
    sh.name = l.words[1];
    sh.where = l.where;
    for (int k = 0; k < 4; ++k)
      if (!ParseInt(l.words[2 + k], &sh.bounds[k]) || sh.bounds[k] < -8192 || sh.bounds[k] > 8192)
        return Fail(l.where, "bad bounds");
    if (!Define(l, sh.name, {MovieCharacterRef::SHAPE, src_->shapes.size()})) return false;
    src_->shapes.push_back(sh);
    return true;
  }

  // An empty word is refused first because strtod would read it as a complete 0. The limits also
  // turn away infinities and NaN, since a NaN fails both comparisons.
  static bool Number(const std::string& w, double* out) {
    if (w.empty()) return false;
    char* end = nullptr;
    *out = std::strtod(w.c_str(), &end);
    return !*end && *out > -100000 && *out < 100000;
  }
  // Demands that the numbers are the last words of the line, so extra words fail just as missing
  // ones do.
  static bool Numbers(const Line& l, size_t from, size_t count, double* out) {
    if (l.words.size() != from + count) return false;
    for (size_t k = 0; k < count; ++k)
      if (!Number(l.words[from + k], &out[k])) return false;
    return true;
  }
  static bool Byte(const std::string& w, u8* out) {
    int v;
    if (!ParseInt(w, &v) || v < 0 || v > 255) return false;
    *out = static_cast<u8>(v);
    return true;
  }
  // R G B [A] from word `from` to the end (or exactly four when withAlpha).
  static bool Color(const Line& l, size_t from, u8 out[4], bool alphaRequired) {
    // Callers make sure the line has at least `from` words; with fewer, this unsigned difference
    // would wrap. Three values leave alpha at 255, which is opaque.
    const size_t n = l.words.size() - from;
    if (n != 4 && (alphaRequired || n != 3)) return false;
    out[3] = 255;
    for (size_t k = 0; k < n; ++k)
      if (!Byte(l.words[from + k], &out[k])) return false;
    return true;
  }

  // shape NAME, then fill, stroke, use and path lines up to end.
  bool DrawnShape(const std::vector<Line>& lines, size_t* i) {
    const Line& head = lines[*i];
    MovieShape sh;
    sh.name = head.words[1];
    sh.where = head.where;
    sh.drawn = true;
    sh.image = head.words.size() == 3;
    // The id is taken before the body is read. The index stays right because no other shape can be
    // defined before the push at the end of this method.
    if (!Define(head, sh.name, {MovieCharacterRef::SHAPE, src_->shapes.size()})) return false;
    auto step = [&](const Line& l, MoviePathStep::Kind k, double x, double y, double cx = 0, double cy = 0) {
      MoviePathStep p;
      p.kind = k;
      p.where = l.where;
      p.x = x;
      p.y = y;
      p.cx = cx;
      p.cy = cy;
      sh.path.push_back(p);
    };
    for (++*i;; ++*i) {
      if (*i == lines.size()) return Fail(head.where, "no end");
      const Line& l = lines[*i];
      const std::string& w = l.words[0];
      double v[12];
      if (w == "end") {
        if (l.words.size() != 1) return Fail(l.where, "want \"end\"");
        ++*i;
        break;
      } else if (w == "fill") {
        MovieFill f;
        f.where = l.where;
        const std::string kind = l.words.size() > 1 ? l.words[1] : "";
        if (kind == "solid") {
          if (!Color(l, 2, f.color[0], false)) return Fail(l.where, "want \"fill solid R G B [A]\"");
        } else if (kind == "linear") {
          if (l.words.size() != 14) return Fail(l.where, "want \"fill linear R G B A R G B A X0 Y0 X1 Y1\"");
          // The eight words are two colours of four bytes: k / 4 picks the colour and k % 4 the
          // channel, so k = 5, the eighth word of the line, is the green of the second colour.
          for (int k = 0; k < 8; ++k)
            if (!Byte(l.words[2 + static_cast<size_t>(k)], &f.color[k / 4][k % 4])) return Fail(l.where, "bad colour");
          if (!Numbers(l, 10, 4, f.points)) return Fail(l.where, "bad gradient points");
          // Two equal end points would give the gradient no direction and no length.
          if (f.points[0] == f.points[2] && f.points[1] == f.points[3]) return Fail(l.where, "a gradient needs two points");
          f.kind = MovieFill::LINEAR;
        } else if (kind == "bitmap") {
          if (l.words.size() != 5 || !Numbers(l, 3, 2, f.points)) return Fail(l.where, "want \"fill bitmap BITMAP X Y\"");
          f.bitmap = l.words[2];
          f.kind = MovieFill::BITMAP;
        } else {
          return Fail(l.where, "want \"fill solid|linear|bitmap ...\"");
        }
        sh.fills.push_back(f);
      } else if (w == "stroke") {
        MovieLineStyle st;
        if (l.words.size() < 5 || !ParseInt(l.words[1], &st.width) || st.width < 0 || st.width > 255 ||
            !Color(l, 2, st.color, false))
          return Fail(l.where, "want \"stroke WIDTH R G B [A]\" (width 0-255 pixels)");
        sh.lines.push_back(st);
      } else if (w == "use") {
        MoviePathStep p;
        // Use lines go into the path among the drawing steps, so their place in the order is kept.
        // The numbers are stored as written and not compared with the fills and strokes read so
        // far.
        p.kind = MoviePathStep::USE;
        p.where = l.where;
        if ((l.words.size() != 3 && l.words.size() != 4) || !ParseInt(l.words[1], &p.fill1) ||
            !ParseInt(l.words[2], &p.line) || (l.words.size() == 4 && !ParseInt(l.words[3], &p.fill0)))
          return Fail(l.where, "want \"use FILL LINE [FILL0]\"");
        sh.path.push_back(p);
      } else if (w == "move" || w == "line") {
        if (!Numbers(l, 1, 2, v)) return Fail(l.where, "want \"" + w + " X Y\"");
        step(l, w == "move" ? MoviePathStep::MOVE : MoviePathStep::LINE, v[0], v[1]);
      } else if (w == "curve") {
        if (!Numbers(l, 1, 4, v)) return Fail(l.where, "want \"curve CX CY X Y\"");
        // The source gives the control point first, while step takes the anchor first, hence the
        // swapped pairs.
        step(l, MoviePathStep::CURVE, v[2], v[3], v[0], v[1]);
      } else if (w == "rect") {
        if (!Numbers(l, 1, 4, v)) return Fail(l.where, "want \"rect X Y W H\"");
        // The outline returns to its first corner: "rect 10 20 30 40" visits (10,20), (40,20),
        // (40,60), (10,60) and (10,20) again.
        step(l, MoviePathStep::MOVE, v[0], v[1]);
        step(l, MoviePathStep::LINE, v[0] + v[2], v[1]);
        step(l, MoviePathStep::LINE, v[0] + v[2], v[1] + v[3]);
        step(l, MoviePathStep::LINE, v[0], v[1] + v[3]);
        step(l, MoviePathStep::LINE, v[0], v[1]);
      } else if (w == "roundrect") {
        // A radius above half the width or height would make the arcs of neighbouring corners
        // overlap. Exactly half is allowed and leaves straight edges of zero length.
        if (!Numbers(l, 1, 5, v) || v[4] < 0 || 2 * v[4] > v[2] || 2 * v[4] > v[3])
          return Fail(l.where, "want \"roundrect X Y W H R\" (2 R within W and H)");
        const double x = v[0], y = v[1], x1 = v[0] + v[2], y1 = v[1] + v[3], r = v[4];
        // Each corner is one quadratic curve whose control point is the square corner itself. The
        // path starts after the top left corner, and the last curve ends on that same point, which
        // closes it.
        step(l, MoviePathStep::MOVE, x + r, y);
        step(l, MoviePathStep::LINE, x1 - r, y);
        step(l, MoviePathStep::CURVE, x1, y + r, x1, y);
        step(l, MoviePathStep::LINE, x1, y1 - r);
        step(l, MoviePathStep::CURVE, x1 - r, y1, x1, y1);
        step(l, MoviePathStep::LINE, x + r, y1);
        step(l, MoviePathStep::CURVE, x, y1 - r, x, y1);
        step(l, MoviePathStep::LINE, x, y + r);
        step(l, MoviePathStep::CURVE, x + r, y, x, y);
      } else if (w == "circle") {
        if (!Numbers(l, 1, 3, v) || v[2] <= 0) return Fail(l.where, "want \"circle X Y R\"");
        // Eight quadratic arcs; each control point lies where the tangents
        // of its two anchors meet.
        static const double kCos[8] = {1, 0.70710678118654752, 0, -0.70710678118654752,
                                       -1, -0.70710678118654752, 0, 0.70710678118654752};
        // Tangents at anchors 45 degrees apart meet at this distance along the line halfway
        // between them. For radius 10 it is about 10.82, which puts the first control point at
        // (10, 4.14) from the centre.
        const double reach = v[2] / 0.92387953251128674;  // r / cos 22.5 degrees
        static const double kMid[8][2] = {{0.92387953251128674, 0.38268343236508977},
                                          {0.38268343236508977, 0.92387953251128674},
                                          {-0.38268343236508977, 0.92387953251128674},
                                          {-0.92387953251128674, 0.38268343236508977},
                                          {-0.92387953251128674, -0.38268343236508977},
                                          {-0.38268343236508977, -0.92387953251128674},
                                          {0.38268343236508977, -0.92387953251128674},
                                          {0.92387953251128674, -0.38268343236508977}};
        step(l, MoviePathStep::MOVE, v[0] + v[2], v[1]);
        for (int k = 0; k < 8; ++k) {
          const int n = (k + 1) % 8;
          // The sine comes from the cosine table, since sin(a) = cos(a - 90 degrees) and 90
          // degrees are two entries; adding 6 modulo 8 is the same as taking 2 away. For n = 2 it
          // reads entry 0, which is 1. The last arc has n = 0 and ends on the starting point.
          const double sinN = kCos[(n + 6) % 8];
          step(l, MoviePathStep::CURVE, v[0] + v[2] * kCos[n], v[1] + v[2] * sinN, v[0] + reach * kMid[k][0],
               v[1] + reach * kMid[k][1]);
        }
      } else {
        return Fail(l.where, "unknown shape word \"" + w + "\"");
      }
    }
    src_->shapes.push_back(sh);
    return true;
  }

  // fontface SYMBOL FACE PIXELS SCALE [FIRSTLINE EXTRA] [meters]
  bool FontFace(const Line& l) {
    MovieFontFace f;
    f.where = l.where;
    size_t n = l.words.size();
    // The optional last word is taken off before the count is tested, so the rest must be five
    // words, or seven with the two style numbers.
    if (n > 5 && l.words[n - 1] == "meters") {
      f.meters = true;
      --n;
    }
    if ((n != 5 && n != 7) || !IsName(l.words[1]) || !IsName(l.words[2]) || !ParseInt(l.words[3], &f.pixels) ||
        f.pixels < 4 || f.pixels > 48 || !Number(l.words[4], &f.scale) || f.scale < 0.5 || f.scale > 2.0 ||
        (n == 7 && (!ParseInt(l.words[5], &f.style[0]) || !ParseInt(l.words[6], &f.style[1]))))
      return Fail(l.where,
                  "want \"fontface SYMBOL FACE PIXELS SCALE [FIRSTLINE EXTRA] [meters]\" (4-48 pixels, scale 0.5-2)");
    f.face = l.words[2];
    if (src_->fontFaces.count(l.words[1])) return Fail(l.where, "fontface \"" + l.words[1] + "\" twice");
    src_->fontFaces[l.words[1]] = f;
    return true;
  }

  // Escapes of an initial text: \xHH, \n and \\.
  bool Unescape(const std::string& in, std::string* out) {
    out->clear();
    for (size_t k = 0; k < in.size(); ++k) {
      if (in[k] != '\\') {
        *out += in[k];
        continue;
      }
      if (k + 1 >= in.size()) return false;
      const char e = in[++k];
      if (e == 'n') {
        *out += '\n';
      } else if (e == '\\') {
        *out += '\\';
      } else if (e == 'x' && k + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[k + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(in[k + 2]))) {
        // Exactly two digits are taken, so \x41b is "A" followed by "b". Skipping both digits
        // afterwards leaves the loop's own step to reach the next character.
        const int v = static_cast<int>(std::stoul(in.substr(k + 1, 2), nullptr, 16));
        if (v == 0) return false;
        *out += static_cast<char>(v);
        k += 2;
      } else {
        return false;
      }
    }
    return true;
  }

  // text NAME XMIN YMIN XMAX YMAX FONT [color=R,G,B,A] [align=..] [leading=N] [var=NAME] [text="..."]
  bool Text(const Line& l) {
    if (l.words.size() < 7) return Fail(l.where, "want \"text NAME XMIN YMIN XMAX YMAX FONT [OPTION...]\"");
    MovieText t;
    t.name = l.words[1];
    t.where = l.where;
    for (int k = 0; k < 4; ++k)
      if (!ParseInt(l.words[2 + static_cast<size_t>(k)], &t.bounds[k]) || t.bounds[k] < -8192 || t.bounds[k] > 8192)
        return Fail(l.where, "bad bounds");
    // Equal edges are accepted, so a field may have no width or height; only reversed ones are
    // refused.
    if (t.bounds[2] < t.bounds[0] || t.bounds[3] < t.bounds[1]) return Fail(l.where, "bad bounds");
    t.font = l.words[6];
    for (size_t k = 7; k < l.words.size(); ++k) {
      const std::string& o = l.words[k];
      // The cut is made at the first equals sign, so a value may hold more of them. Split has
      // already removed the quotes, which is how text="a b" arrives here as one word. An option
      // given twice keeps its last value.
      const size_t eq = o.find('=');
      if (eq == std::string::npos) return Fail(l.where, "bad option \"" + o + "\"");
      const std::string key = o.substr(0, eq), value = o.substr(eq + 1);
      double v[4];
      if (key == "color") {
        if (!ParseNumbers(value, 4, v)) return Fail(l.where, "want color=R,G,B,A");
        for (int j = 0; j < 4; ++j) {
          if (v[j] != static_cast<int>(v[j]) || v[j] < 0 || v[j] > 255) return Fail(l.where, "colour bytes are 0-255");
          t.color[j] = static_cast<u8>(v[j]);
        }
      } else if (key == "align") {
        static const char* const kAlign[4] = {"left", "right", "center", "justify"};
        t.align = -1;
        // The stored number is the position in kAlign: left 0, right 1, center 2, justify 3.
        // Reordering that list would change the parsed value.
        for (int j = 0; j < 4; ++j)
          if (value == kAlign[j]) t.align = j;
        if (t.align < 0) return Fail(l.where, "want align=left|right|center|justify");
      } else if (key == "leading") {
        if (!ParseInt(value, &t.leading) || t.leading < -1000 || t.leading > 1000) return Fail(l.where, "bad leading");
      } else if (key == "var") {
        if (!IsName(value)) return Fail(l.where, "bad variable \"" + value + "\"");
        t.variable = value;
      } else if (key == "text") {
        if (!Unescape(value, &t.text)) return Fail(l.where, "bad escape in the text (\\xHH but not 00, \\n, \\\\)");
        // Kept apart from the text itself so that text="" can be told from a field without the
        // option.
        t.hasText = true;
      } else {
        return Fail(l.where, "unknown option \"" + key + "\"");
      }
    }
    if (!Define(l, t.name, {MovieCharacterRef::TEXT, src_->texts.size()})) return false;
    src_->texts.push_back(t);
    return true;
  }

  // Options key=value of place, move and button records.
  bool Options(const Line& l, size_t from, MovieControl* c, bool allowChar) {
    // Options apply from left to right. "at" sets only the two offsets and "matrix" sets all six
    // values, so an "at" after a "matrix" moves the result, while a "matrix" after an "at"
    // replaces it.
    for (size_t k = from; k < l.words.size(); ++k) {
      const std::string& o = l.words[k];
      size_t eq = o.find('=');
      if (eq == std::string::npos) return Fail(l.where, "bad option \"" + o + "\"");
      std::string key = o.substr(0, eq), value = o.substr(eq + 1);
      double v[8];
      if (key == "name") {
        if (!IsName(value)) return Fail(l.where, "bad instance name \"" + value + "\"");
        c->instance = value;
      } else if (key == "char" && allowChar) {
        c->character = value;
      } else if (key == "at") {
        if (!ParseNumbers(value, 2, v)) return Fail(l.where, "want at=X,Y");
        c->matrix.m[4] = v[0];
        c->matrix.m[5] = v[1];
        c->matrix.set = true;
      } else if (key == "matrix") {
        if (!ParseNumbers(value, 6, v)) return Fail(l.where, "want matrix=A,B,C,D,X,Y");
        for (int j = 0; j < 6; ++j) c->matrix.m[j] = v[j];
        c->matrix.set = true;
      } else if (key == "color") {
        if (!ParseNumbers(value, 8, v)) return Fail(l.where, "want color=MR,MG,MB,MA,AR,AG,AB,AA");
        for (int j = 0; j < 8; ++j) {
          const int n = static_cast<int>(v[j]);
          // The first four terms multiply and must be 0 to 255; the last four add and may be -255
          // to 255. So -20 is accepted as an added term but refused as a factor, and 0.5 is
          // refused in both places.
          if (n != v[j] || (j < 4 && (n < 0 || n > 255)) || n < -255 || n > 255)
            return Fail(l.where, "colour terms are whole numbers: multiply 0-255, add -255..255");
          (j < 4 ? c->cxform.mul[j] : c->cxform.add[j - 4]) = n;
        }
        c->cxform.set = true;
      } else {
        return Fail(l.where, "unknown option \"" + key + "\"");
      }
    }
    return true;
  }

  // The last depth appears in the message as a written number, so it must be changed along with
  // MOVIE_MAX_DEPTH.
  bool Depth(const Line& l, const std::string& s, int* depth) {
    if (!ParseInt(s, depth) || *depth < 0) return Fail(l.where, "bad depth \"" + s + "\"");
    if (*depth > static_cast<int>(MOVIE_MAX_DEPTH))
      return Fail(l.where, "depth " + s + " is past the runtime's last depth (927)");
    return true;
  }

  // Splits the raw text at semicolons and each part into words, then appends one action a part.
  // The cut at a semicolon comes before quotes are read, so a quoted argument cannot contain one.
  // Blank parts are skipped, so "stop;" is one action, but a script with no action at all is
  // refused.
  bool Script(const Line& l, const std::string& text, MovieScript* out) {
    out->where = l.where;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ';')) {
      std::vector<std::string> w;
      if (!Split(part, &w)) return Fail(l.where, "unterminated quote");
      if (w.empty()) continue;
      MovieAction a;
      if (w[0] == "stop" && w.size() == 1) {
        a.kind = MovieAction::STOP;
      } else if (w[0] == "play" && w.size() == 1) {
        a.kind = MovieAction::PLAY;
      } else if (w[0] == "goto" && (w.size() == 2 || (w.size() == 3 && w[2] == "play"))) {
        a.play = w.size() == 3;
        // Anything that reads as a whole number is a frame, counted from 1, and only the rest are
        // labels: "goto 12" means frame 12 even when a label has the name 12.
        if (ParseInt(w[1], &a.frame)) {
          if (a.frame < 1 || a.frame > 65536) return Fail(l.where, "frames count from 1 to 65,536");
          a.kind = MovieAction::GOTO_FRAME;
        } else {
          if (!IsName(w[1])) return Fail(l.where, "bad label \"" + w[1] + "\"");
          a.kind = MovieAction::GOTO_LABEL;
          a.name = w[1];
        }
      } else if (w[0] == "call" && w.size() >= 2) {
        a.kind = MovieAction::CALL;
        a.name = w[1];
        if (!IsName(a.name)) return Fail(l.where, "bad function name \"" + a.name + "\"");
        for (size_t k = 2; k < w.size(); ++k) {
          size_t eq = w[k].find('=');
          if (eq == std::string::npos || eq == 0) return Fail(l.where, "arguments are NAME=VALUE");
          a.args.push_back({w[k].substr(0, eq), w[k].substr(eq + 1)});
        }
      } else if (w[0] == "set" && w.size() == 3) {
        a.kind = MovieAction::SET;
        a.name = w[1];
        if (!IsName(a.name)) return Fail(l.where, "bad variable name \"" + a.name + "\"");
        // The variable's name is stored twice, as the action's name and as the name of its single
        // argument, which carries the value.
        a.args.push_back({a.name, w[2]});
      } else if (w[0] == "hex" && w.size() >= 2) {
        a.kind = MovieAction::HEX;
        std::string digits;
        for (size_t k = 1; k < w.size(); ++k) digits += w[k];
        if (!ParseHex(digits, &a.bytes)) return Fail(l.where, "bad hex bytes");
      } else {
        std::string why;
        // The words this parser does not match go to the menu actions. That includes known words
        // with a wrong count, such as "stop now". A reason from there is reported as it is;
        // without one the action is called unknown.
        if (!MovieMenu_Action(w, &a, &why)) return Fail(l.where, why.empty() ? "unknown action \"" + part + "\"" : why);
      }
      out->actions.push_back(a);
    }
    if (out->actions.empty()) return Fail(l.where, "an empty script");
    return true;
  }

  // Returns the raw line after the first place where word occurs. Scripts need this because the
  // split words have lost their quotes, and Script has to see them to keep an argument such as
  // a="x y" together.
  static std::string Rest(const Line& l, const std::string& word) {
    size_t at = l.text.find(word);
    return at == std::string::npos ? std::string() : l.text.substr(at + word.size());
  }

  // Reads the root or a named clip, adding statements to the newest frame. Only the root may hold
  // menu blocks, and it gets no character id, since it is stored by itself instead of in the clips
  // list.
  bool Clip(const std::vector<Line>& lines, size_t* i) {
    const Line& head = lines[*i];
    const bool root = head.words[0] == "root";
    MovieClip clip;
    clip.where = head.where;
    std::optional<MovieMenuSpec> menu;  // the page of an open menu block
    if (root) {
      if (head.words.size() != 1) return Fail(head.where, "want \"root\"");
      if (src_->hasRoot) return Fail(head.where, "a second root");
    } else {
      if (head.words.size() != 2) return Fail(head.where, "want \"clip NAME\"");
      clip.name = head.words[1];
      if (!Define(head, clip.name, {MovieCharacterRef::CLIP, src_->clips.size()})) return false;
    }
    for (++*i;; ++*i) {
      if (*i == lines.size()) return Fail(head.where, "no end");
      const Line& l = lines[*i];
      const std::string& w = l.words[0];
      if (w == "end" && menu) {
        if (l.words.size() != 1) return Fail(l.where, "want \"end\"");
        // While a menu is open, its page sits in the list as an ordinary last frame, so place,
        // script and the others need no special case. Here the page is copied out and removed, and
        // MovieMenu_Expand appends the real frames made from it. Without the removal the bare page
        // would play as an extra frame.
        const MovieFrame page = clip.frames.back();
        clip.frames.pop_back();
        MovieMenu_Expand(*menu, page, &clip);
        menu.reset();
        // The "end" of a menu closes only the menu, so reading goes on and the root still needs an
        // "end" of its own.
        continue;
      }
      if (w == "end") {
        if (l.words.size() != 1) return Fail(l.where, "want \"end\"");
        ++*i;
        break;
      }
      if (w == "menu") {
        std::string why;
        menu.emplace();
        if (!root || !MovieMenu_ParseHeader(l.words, &*menu, &why))
          return Fail(l.where, root ? why : "menus belong to the root");
        MovieFrame page;
        page.where = l.where;
        clip.frames.push_back(page);
        continue;
      }
      if (w == "frame" && menu) return Fail(l.where, "a menu's page has no frames");
      if (w == "frame") {
        if (l.words.size() > 2) return Fail(l.where, "want \"frame [LABEL]\"");
        MovieFrame f;
        f.where = l.where;
        if (l.words.size() == 2) {
          if (!IsName(l.words[1])) return Fail(l.where, "bad label \"" + l.words[1] + "\"");
          f.labels.push_back(l.words[1]);
        }
        clip.frames.push_back(f);
        if (clip.frames.size() > 65535) return Fail(l.where, "more than 65,535 frames");
        continue;
      }
      if (clip.frames.empty()) return Fail(l.where, "a statement before the first frame");
      MovieFrame& f = clip.frames.back();
      MovieControl c;
      c.where = l.where;
      if (w == "label") {
        if (menu) return Fail(l.where, "a menu's page has its own marker");
        if (l.words.size() != 2 || !IsName(l.words[1])) return Fail(l.where, "want \"label NAME\"");
        f.labels.push_back(l.words[1]);
        continue;
      } else if (w == "place") {
        if (l.words.size() < 3) return Fail(l.where, "want \"place DEPTH CHARACTER [OPTION...]\"");
        c.kind = MovieControl::PLACE;
        if (!Depth(l, l.words[1], &c.depth)) return false;
        c.character = l.words[2];
        if (!Options(l, 3, &c, false)) return false;
      } else if (w == "move") {
        if (l.words.size() < 2) return Fail(l.where, "want \"move DEPTH [OPTION...]\"");
        c.kind = MovieControl::MOVE;
        // Only a move may name a character through "char="; a place gives its character as a fixed
        // word and refuses the option.
        if (!Depth(l, l.words[1], &c.depth) || !Options(l, 2, &c, true)) return false;
      } else if (w == "remove") {
        if (l.words.size() != 2) return Fail(l.where, "want \"remove DEPTH\"");
        c.kind = MovieControl::REMOVE;
        if (!Depth(l, l.words[1], &c.depth)) return false;
      } else if (w == "background") {
        int rgb[3];
        if (l.words.size() != 4) return Fail(l.where, "want \"background R G B\"");
        for (int k = 0; k < 3; ++k) {
          if (!ParseInt(l.words[1 + k], &rgb[k]) || rgb[k] < 0 || rgb[k] > 255) return Fail(l.where, "bad colour");
          c.color[k] = static_cast<u8>(rgb[k]);
        }
        c.kind = MovieControl::BACKGROUND;
      } else if (w == "script") {
        c.kind = MovieControl::SCRIPT;
        if (!Script(l, Rest(l, "script"), &c.script)) return false;
      } else if (w == "tag") {
        // A raw tag is passed on as a code and bytes with no look at their meaning. The bytes may
        // be left out, which gives a tag of no content.
        if (l.words.size() < 2 || !ParseInt(l.words[1], &c.rawCode) || c.rawCode < 0 || c.rawCode > 255)
          return Fail(l.where, "want \"tag CODE HEX\"");
        std::string digits;
        for (size_t k = 2; k < l.words.size(); ++k) digits += l.words[k];
        if (!ParseHex(digits, &c.raw)) return Fail(l.where, "bad hex bytes");
        c.kind = MovieControl::RAW;
      } else {
        return Fail(l.where, "unknown word \"" + w + "\" in a clip");
      }
      f.controls.push_back(c);
    }
    if (clip.frames.empty()) return Fail(head.where, "a clip of no frames");
    if (root) {
      src_->root = clip;
      src_->hasRoot = true;
    } else {
      src_->clips.push_back(clip);
    }
    return true;
  }

  // Reads the records, which say what is shown in which states, and the scripts, which run on
  // conditions. At least one record is needed, while a button without scripts is accepted.
  bool Button(const std::vector<Line>& lines, size_t* i) {
    const Line& head = lines[*i];
    if (head.words.size() != 2) return Fail(head.where, "want \"button NAME\"");
    MovieButton b;
    b.name = head.words[1];
    b.where = head.where;
    if (!Define(head, b.name, {MovieCharacterRef::BUTTON, src_->buttons.size()})) return false;
    for (++*i;; ++*i) {
      if (*i == lines.size()) return Fail(head.where, "no end");
      const Line& l = lines[*i];
      const std::string& w = l.words[0];
      if (w == "end") {
        ++*i;
        break;
      }
      if (w == "record") {
        if (l.words.size() < 4) return Fail(l.where, "want \"record STATES CHARACTER DEPTH [OPTION...]\"");
        MovieButtonRecord r;
        r.where = l.where;
        std::istringstream in(l.words[1]);
        std::string s;
        // The states are a comma list joined into one mask, so "up,over" sets two bits and one
        // record can serve several states.
        while (std::getline(in, s, ',')) {
          if (s == "up") r.states |= BUTTON_STATE_UP;
          else if (s == "over") r.states |= BUTTON_STATE_OVER;
          else if (s == "down") r.states |= BUTTON_STATE_DOWN;
          else if (s == "hit") r.states |= BUTTON_STATE_HIT;
          else return Fail(l.where, "states are up, over, down and hit");
        }
        r.character = l.words[2];
        // A temporary control lets records share the option parser of place and move. Only its
        // matrix and colour transform are copied out, so an instance name, which that parser
        // accepts, has to be refused here.
        MovieControl c;
        if (!Depth(l, l.words[3], &r.depth) || !Options(l, 4, &c, false)) return false;
        if (!c.instance.empty()) return Fail(l.where, "button records have no instance name");
        r.matrix = c.matrix;
        r.cxform = c.cxform;
        b.records.push_back(r);
      } else if (w == "on") {
        if (l.words.size() < 3) return Fail(l.where, "want \"on CONDITION ACTION; ...\"");
        MovieButtonAction a;
        const std::string& cond = l.words[1];
        int value = 0;
        if (cond == "press") a.condition = BUTTON_COND_PRESS;
        else if (cond == "release") a.condition = BUTTON_COND_RELEASE;
        else if (cond == "rollover") a.condition = BUTTON_COND_ROLL_OVER;
        else if (cond == "rollout") a.condition = BUTTON_COND_ROLL_OUT;
        else if (MovieMenu_KeyCondition(cond, &a.condition)) {}
        else if (ParseInt(cond, &value) && value > 0 && value <= 0xFFFF) a.condition = static_cast<u16>(value);
        else return Fail(l.where, "bad condition \"" + cond + "\"");
        std::string rest = Rest(l, cond);
        if (!Script(l, rest, &a.script)) return false;
        b.actions.push_back(a);
      } else {
        return Fail(l.where, "unknown word \"" + w + "\" in a button");
      }
    }
    if (b.records.empty()) return Fail(head.where, "a button of no records");
    src_->buttons.push_back(b);
    return true;
  }

  MovieSource* src_;
  std::string* error_;
};

}  // namespace

// Loads all lines before any is parsed, so a missing include is reported ahead of a mistake in an
// earlier statement. The output must be new: a screen set or root already in it would count as a
// duplicate. On failure it may be partly filled and is not to be used.
bool MovieSource_Parse(const std::string& path, const std::string& text, const MovieSourceReader& reader,
                       MovieSource* out, std::string* error) {
  std::vector<Line> lines;
  Reader r(reader, error);
  if (!r.Load(path, text, 0, &lines)) return false;
  Parser p(out, error);
  return p.Run(lines);
}
