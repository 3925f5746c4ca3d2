// Our texture encoder: pictures drawn from text recipes
// (docs/formats/texrecipe.md), written as native textures of dictionaries,
// DDS files and compressed ".kvq" files (docs/formats/kvq.md). Everything
// is deterministic: the same recipe gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct KitTexture;

// An RGBA picture, rows top first, 4 bytes a pixel.
struct TexImage {
  u32 width = 0;
  u32 height = 0;
  std::vector<u8> rgba;
};

enum TexBuildFormat {
  TEXBUILD_8888,
  TEXBUILD_1555,
  TEXBUILD_PAL8,
  TEXBUILD_PAL4,
  TEXBUILD_RGB16,  // DDS files only
  TEXBUILD_KVQ,
};

// The compressed encoder's choices.
struct KvqOptions {
  u32 kind = 0x60000;    // 0x50000 two colours a block, 0x60000 four
  bool punch = false;    // punch-through (bit 0)
  bool color32 = false;  // 32-bit codebook entries (bit 6)
  u32 capacity = 64;     // codebook room: index composition up to 128 (two) or 64 (four)
  bool sameSmall = false;  // codebook 3 equal to codebook 2
};

struct TexRecipe {
  std::string name;
  TexBuildFormat format = TEXBUILD_8888;
  bool mip = false;
  KvqOptions kvq;
  TexImage image;
};

// Recipes of a text; "image FILE" layers read ASCII PPM files relative to
// baseDir. false with "line N: what" in *error.
bool TexBuild_ParseRecipes(const std::string& text, const std::string& baseDir, std::vector<TexRecipe>* out,
                           std::string* error);

// The compressed payload of a picture and the encoder's own
// reconstruction of level 0 (RGBA, A palette colours as the decoder
// expands them: 5-6-5 widened by repeating the top bits).
struct KvqEncoded {
  std::vector<u8> payload;
  TexImage reconstruction;
};
bool TexBuild_EncodeKvq(const TexImage& image, const KvqOptions& options, KvqEncoded* out, std::string* error);
// A DDS file around a compressed payload ("KVQ " four-character code).
std::vector<u8> TexBuild_KvqFile(const std::vector<u8>& payload, u32 width, u32 height);
// DDS files of the plain variants (PAL8, PAL4, RGB16), mip levels when asked.
bool TexBuild_DdsFile(const TexImage& image, TexBuildFormat format, bool mip, std::vector<u8>* out,
                      std::string* error);
// The file of a recipe: ".kvq" for compressed, else ".dds" of its format.
bool TexBuild_ImageFile(const TexRecipe& recipe, std::vector<u8>* out, std::string* error);

// A kit texture of a recipe (compressed ones decoded, with their slot
// rasters). Needs the kit engine with the texture plugin (TexBuild_EnsureKit).
KitTexture* TexBuild_MakeTexture(const TexRecipe& recipe, std::string* error);
// Kit engine initialised and the texture plugin attached, once.
bool TexBuild_EnsureKit();
// A dictionary (".txd") of every recipe, or one native texture (".nat",
// the first, renamed when name is given).
bool TexBuild_Dictionary(const std::vector<TexRecipe>& recipes, std::vector<u8>* out, std::string* error);
bool TexBuild_NativeTexture(const std::vector<TexRecipe>& recipes, const std::string& name, std::vector<u8>* out,
                            std::string* error);

// The texture plugin's chunk of a recipe's texture (compressed textures
// carry their slot rasters).
bool TexBuild_PluginChunk(const TexRecipe& recipe, std::vector<u8>* out, std::string* error);

// Helpers the tests and the encoder share.
TexImage TexBuild_Downsample(const TexImage& image);  // box filter, halves each side (at least 1)
// PSNR in dB over R, G, B (and A when withAlpha) of two equal-sized pictures.
double TexBuild_Psnr(const TexImage& a, const TexImage& b, bool withAlpha);
// RGBA of a 16-bit 5-6-5 codebook colour as the reconstruction widens it.
void TexBuild_Widen565(u16 v, u8 out[4]);
// Deterministic median cut to at most n colours (RGBA) and the index of
// each pixel.
void TexBuild_MedianCut(const TexImage& image, u32 n, std::vector<u8>* palette, std::vector<u8>* indices);

// ---------------------------------------------------------------------------
// The shell's team icons (icons.cpp)
// ---------------------------------------------------------------------------

// The recipes of the 43 team icons "{name}_S" (the 30 clubs of the club
// list, then the leagues, legends, divisions and special teams), drawn
// from the uniform colour rows. false with "what" in *error.
bool TexBuild_IconRecipes(const std::string& clubs, const std::string& colours, std::string* out, std::string* error);

// ---------------------------------------------------------------------------
// The players' textures (uniforms.cpp)
// ---------------------------------------------------------------------------

// One uniform dictionary of the sample disc: "{code}{variant letter}.txd"
// and the recipes of its ten textures "{part}_{code}{variant letter}".
struct UniformDictionary {
  std::string file;
  std::string recipes;
};
// A dictionary for every team row of the uniform table (uniforms.csv) and
// every variant its row allows, drawn from the club colours
// (data/league/uniform_colours.txt, same rows and codes) and the glyph
// cells (glyphs.csv). false with "what" in *error.
bool TexBuild_UniformRecipes(const std::string& colours, const std::string& uniformsCsv, const std::string& glyphsCsv,
                             std::vector<UniformDictionary>* out, std::string* error);
// The team select's pictures of each team of the team rows (clubs.txt,
// then special_teams.txt: indexes from 0) in the home and away variants
// its uniform row allows: the uniform "TL_{short text}{h|a}" and the cap
// "HL_{short text}{h|a}" (the legends team, 32: "hof" for the short text,
// as the game names them), 96 x 96 each, written as their quarters NAME1
// ... NAME4 (top-left, top-right, bottom-left, bottom-right; the game
// draws each quarter over 128 x 128 units), in the colours of the uniform
// row of the team's index, which its players wear on the field. A recipe
// text in *out; false with "what" in *error.
bool TexBuild_TeamPictureRecipes(const std::string& teams, const std::string& colours, const std::string& uniformsCsv,
                                 std::string* out, std::string* error);
// The recipe of a 128 x 128 name-and-number sheet: every glyph of the
// glyph table drawn in its cell (letters in letterInk on letterGround,
// digits in numberInk on numberGround, the back numbers with a shadow).
// Colours are recipe colours ("R G B A"); empty with *error on a bad table.
std::string TexBuild_GlyphSheetRecipe(const std::string& name, const std::string& glyphsCsv,
                                      const std::string& letterGround, const std::string& letterInk,
                                      const std::string& numberGround, const std::string& numberInk,
                                      const std::string& numberShadow, std::string* error);
