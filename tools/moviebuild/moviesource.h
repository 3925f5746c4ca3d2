// The movie compiler's inside: the parsed source and the byte writers the
// compiler and its listing share.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frontend/movie_format.h"
#include "moviebuild/moviebuild.h"

// Where a statement came from, for refusals.
struct MovieWhere {
  std::string file;
  int line = 0;
};

// A 2-D transform {a, b, c, d, tx, ty} (scale x, rotate-skew 0, rotate-skew
// 1, scale y, translation in pixels) and a colour transform (multiply
// 0-255 = 0-1, add -255..255), RGBA each.
struct MovieMatrix {
  double m[6] = {1, 0, 0, 1, 0, 0};
  bool set = false;
};
struct MovieCxform {
  int mul[4] = {255, 255, 255, 255};
  int add[4] = {0, 0, 0, 0};
  bool set = false;
};

// One action of a script.
struct MovieAction {
  enum Kind { STOP, PLAY, GOTO_FRAME, GOTO_LABEL, CALL, SET, HEX } kind = STOP;
  int frame = 0;           // GOTO_FRAME: from 1
  bool play = false;       // GOTO_*: then play
  std::string name;        // GOTO_LABEL label, CALL function, SET variable
  std::vector<std::pair<std::string, std::string>> args;  // CALL name=value; SET {name, value}
  std::vector<u8> bytes;   // HEX
};
struct MovieScript {
  MovieWhere where;
  std::vector<MovieAction> actions;
};

// One control statement of a frame.
struct MovieControl {
  enum Kind { PLACE, MOVE, REMOVE, BACKGROUND, SCRIPT, RAW } kind = PLACE;
  MovieWhere where;
  int depth = 0;
  std::string character;  // PLACE, MOVE (empty: unchanged)
  std::string instance;   // instance name (empty: none)
  MovieMatrix matrix;
  MovieCxform cxform;
  u8 color[3] = {0, 0, 0};
  MovieScript script;
  int rawCode = 0;
  std::vector<u8> raw;
};

struct MovieFrame {
  MovieWhere where;
  std::vector<std::string> labels;
  std::vector<MovieControl> controls;
};

struct MovieClip {
  std::string name;  // "" for the root
  MovieWhere where;
  std::vector<MovieFrame> frames;
};

struct MovieButtonRecord {
  MovieWhere where;
  u8 states = 0;
  std::string character;
  int depth = 0;
  MovieMatrix matrix;
  MovieCxform cxform;
};
struct MovieButtonAction {
  u16 condition = 0;
  MovieScript script;
};
struct MovieButton {
  std::string name;
  MovieWhere where;
  std::vector<MovieButtonRecord> records;
  std::vector<MovieButtonAction> actions;
};

struct MovieBitmap {
  std::string name;
  MovieWhere where;
  std::string texture;
  bool whole = true;
  int rect[4] = {0, 0, 0, 0};  // pixels: x, y, width, height
};

// A fill style of a drawn shape.
struct MovieFill {
  enum Kind { SOLID, LINEAR, BITMAP } kind = SOLID;
  MovieWhere where;
  u8 color[2][4] = {};     // SOLID: color[0]; LINEAR: from and to
  double points[4] = {};   // LINEAR: x0 y0 x1 y1; BITMAP: origin x y (pixels)
  std::string bitmap;      // BITMAP
};
struct MovieLineStyle {
  int width = 1;  // pixels
  u8 color[4] = {};
};
// One step of a shape's path (pixels): a style change, a move, a straight
// edge or a quadratic curve.
struct MoviePathStep {
  enum Kind { USE, MOVE, LINE, CURVE } kind = MOVE;
  MovieWhere where;
  int fill1 = 0, line = 0, fill0 = 0;  // USE: 1-based, 0 none
  double x = 0, y = 0, cx = 0, cy = 0;
};

// A shape: either known by its bounds alone (pixels; a DefineShape without
// fills or edges, for run-time-controlled shapes) or drawn (DefineShape3
// with fill and line styles and a path).
struct MovieShape {
  std::string name;
  MovieWhere where;
  bool drawn = false;
  bool image = false;  // drawn, but written as a DefineShape (colours without alpha)
  int bounds[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax
  std::vector<MovieFill> fills;
  std::vector<MovieLineStyle> lines;
  std::vector<MoviePathStep> path;
};

// An edit text (DefineEditText).
struct MovieText {
  std::string name;
  MovieWhere where;
  int bounds[4] = {0, 0, 0, 0};  // pixels: xmin, ymin, xmax, ymax
  std::string font;              // a font of the movie
  u8 color[4] = {255, 255, 255, 255};
  int align = 0;                 // 0 left, 1 right, 2 centre, 3 justify
  int leading = 0;               // pixels
  std::string variable;          // empty: none
  bool hasText = false;
  std::string text;              // escapes resolved
};

// A font face of fonts.txt: how a font symbol is drawn.
struct MovieFontFace {
  MovieWhere where;
  std::string face;    // a DejaVu face file, without ".ttf"
  int pixels = 0;      // height in pixels
  double scale = 1.0;  // horizontal
  int style[2] = {0, 0};  // first-line offset and extra spacing (informational)
  bool meters = false;    // codes 129-152 hold the 24 meter bars (the list font)
};
// A font the movie carries.
struct MovieFont {
  std::string symbol;
  MovieWhere where;
};

struct MovieTextureSource {
  std::string name;
  MovieWhere where;
  std::string recipe;  // the texture line and its layers
  std::vector<int> lines;  // source line of each recipe line
  bool picture = false;    // "picture": tiles in the dictionary, no bitmap or material
};

// A character of the movie: its kind and index into its list.
struct MovieCharacterRef {
  enum Kind { CLIP, BUTTON, BITMAP, SHAPE, TEXT } kind = CLIP;
  size_t index = 0;
};

struct MovieSource {
  std::string screenSet;
  MovieWhere setWhere;
  std::vector<MovieTextureSource> textures;
  std::vector<MovieBitmap> bitmaps;
  std::vector<MovieShape> shapes;
  std::vector<MovieText> texts;
  std::map<std::string, MovieFontFace> fontFaces;
  std::vector<MovieFont> fonts;  // in the movie's font list order
  MovieClip root;
  bool hasRoot = false;
  std::vector<MovieClip> clips;
  std::vector<MovieButton> buttons;
  // Character ids from 1 in definition order.
  std::vector<MovieCharacterRef> characters;
  std::map<std::string, u16> characterIds;
};

// The 14 glue actions and their parameters, as every root defines them.
struct MovieGlueFunction {
  const char* name;
  const char* parameter;  // null: none
};
extern const MovieGlueFunction kMovieGlueFunctions[14];

// Reads the source (and its includes) into *out.
bool MovieSource_Parse(const std::string& path, const std::string& text, const MovieSourceReader& reader,
                       MovieSource* out, std::string* error);

// Little-endian byte appenders.
inline void Put8(std::vector<u8>* b, u32 v) { b->push_back(static_cast<u8>(v)); }
inline void Put16(std::vector<u8>* b, u32 v) {
  b->push_back(static_cast<u8>(v));
  b->push_back(static_cast<u8>(v >> 8));
}
inline void Put32(std::vector<u8>* b, u32 v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<u8>(v >> (8 * i)));
}
inline void PutString(std::vector<u8>* b, const std::string& s) {
  b->insert(b->end(), s.begin(), s.end());
  b->push_back(0);
}
