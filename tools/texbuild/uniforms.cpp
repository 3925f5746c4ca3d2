// Recipes of the players' textures: the uniform dictionaries of every team
// row and variant, drawn from the club colours, and the name-and-number
// glyph sheet. The regions each texture paints follow the body's part
// layout (data/look/bodyparts.csv): jersey torso v 0-0.75, sleeves below,
// cuffs and name plate in the bottom tenth; caps in the top half; pants
// with the socks from v 0.5 and the belt in the bottom tenth.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "texbuild/texbuild.h"

namespace {

using Rgb = std::array<int, 3>;

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, sep)) out.push_back(cell);
  if (!line.empty() && line.back() == sep) out.emplace_back();
  return out;
}

// Lines that are neither blank nor comments, with their numbers.
std::vector<std::pair<int, std::string>> DataLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    out.emplace_back(number, line);
  }
  return out;
}

bool ParseRgb(const std::string& s, Rgb* out) {
  std::istringstream in(s);
  for (int& c : *out)
    if (!(in >> c) || c < 0 || c > 255) return false;
  std::string rest;
  return !(in >> rest);
}

std::string C(const Rgb& c) {  // "R G B 255"
  return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " 255";
}

Rgb Shade(const Rgb& c, int delta) {
  Rgb o;
  for (int i = 0; i < 3; ++i) o[i] = std::min(255, std::max(0, c[i] + delta));
  return o;
}

int Luma(const Rgb& c) { return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000; }

// The colour of a and b that stands out more against the ground.
Rgb Contrast(const Rgb& ground, const Rgb& a, const Rgb& b) {
  return std::abs(Luma(a) - Luma(ground)) >= std::abs(Luma(b) - Luma(ground)) ? a : b;
}

struct Club {
  std::string code;
  Rgb primary, secondary, trim;
};

// A variant's jersey and pants grounds: h home (white), a away (grey),
// l the primary colour, c the secondary, d cream, e dark, f the trim.
struct Grounds {
  Rgb jersey, pants;
};
Grounds VariantGrounds(const Club& club, int variant) {
  const Rgb white{245, 245, 240}, grey{185, 185, 192}, cream{232, 222, 196}, dark{38, 38, 44};
  switch (variant) {
    case 0: return {white, white};
    case 1: return {grey, grey};
    case 2: return {club.primary, white};
    case 3: return {club.secondary, white};
    case 4: return {cream, cream};
    case 5: return {dark, grey};
    default: return {club.trim, club.trim};
  }
}

}  // namespace

std::string TexBuild_GlyphSheetRecipe(const std::string& name, const std::string& glyphsCsv, const std::string& letterGround,
                                      const std::string& letterInk, const std::string& numberGround,
                                      const std::string& numberInk, const std::string& numberShadow, std::string* error) {
  // 128 x 128: 16-texel cells, each glyph at twice the font's size.
  constexpr int kSide = 128;
  std::string s = "texture " + name + " " + std::to_string(kSide) + " " + std::to_string(kSide) + " pal4\n";
  s += "  fill " + letterGround + "\n";
  for (const auto& [number, line] : DataLines(glyphsCsv)) {
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() != 4) {
      if (error) *error = "glyphs line " + std::to_string(number) + ": glyph,u,v,what";
      return {};
    }
    const double u = std::atof(f[1].c_str()), v = std::atof(f[2].c_str());
    if (u < 0 || u >= 1 || v < 0 || v >= 1) {
      if (error) *error = "glyphs line " + std::to_string(number) + ": a cell outside the sheet";
      return {};
    }
    const int x = static_cast<int>(u * kSide + 0.5), y = static_cast<int>(v * kSide + 0.5);
    const std::string& what = f[3];
    const bool back = what.rfind("back ", 0) == 0;
    const std::string shown = back ? what.substr(5) : what;
    const bool digit = shown.size() == 1 && shown[0] >= '0' && shown[0] <= '9';
    // Numbers lie on the jersey, letters on the name plate.
    if (digit) s += "  rect " + std::to_string(x) + " " + std::to_string(y) + " 16 16 " + numberGround + "\n";
    if (what == "blank" || shown.size() != 1) continue;
    if (digit && back) {
      // The back numbers carry a shadow one texel down and right.
      s += "  text " + std::to_string(x + 4) + " " + std::to_string(y + 2) + " 2 " + numberShadow + " " + shown + "\n";
      s += "  text " + std::to_string(x + 3) + " " + std::to_string(y + 1) + " 2 " + numberInk + " " + shown + "\n";
    } else {
      s += "  text " + std::to_string(x + 3) + " " + std::to_string(y + 1) + " 2 " + (digit ? numberInk : letterInk) +
           " " + shown + "\n";
    }
  }
  return s;
}

bool TexBuild_UniformRecipes(const std::string& colours, const std::string& uniformsCsv, const std::string& glyphsCsv,
                             std::vector<UniformDictionary>* out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  std::vector<Club> clubs;
  for (const auto& [number, line] : DataLines(colours)) {
    const std::vector<std::string> f = Split(line, '|');
    Club c;
    if (f.size() != 5 || std::atoi(f[0].c_str()) != static_cast<int>(clubs.size()) || f[1].size() != 3 ||
        !ParseRgb(f[2], &c.primary) || !ParseRgb(f[3], &c.secondary) || !ParseRgb(f[4], &c.trim))
      return fail("colours line " + std::to_string(number) + ": index|code|R G B|R G B|R G B, by index from 0");
    c.code = f[1];
    clubs.push_back(c);
  }
  static const char kLetters[] = "halcdef";
  size_t rows = 0;
  for (const auto& [number, line] : DataLines(uniformsCsv)) {
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() != 9 || std::atoi(f[0].c_str()) != static_cast<int>(rows))
      return fail("uniforms line " + std::to_string(number) + ": index,code and seven variants, by index from 0");
    if (rows >= clubs.size() || clubs[rows].code != f[1])
      return fail("uniforms line " + std::to_string(number) + ": team " + f[1] + " has no colours");
    const Club& club = clubs[rows++];
    for (int v = 0; v < 7; ++v) {
      if (f[2 + static_cast<size_t>(v)].rfind("-1", 0) == 0) continue;  // no such variant
      const Grounds g = VariantGrounds(club, v);
      const Rgb ink = Contrast(g.jersey, club.primary, club.trim);
      const Rgb shadow = Contrast(ink, club.secondary, Shade(ink, -90));
      const std::string suffix = "_" + club.code + kLetters[v];
      const std::string P = C(club.primary), S = C(club.secondary), T = C(club.trim);
      std::string r = "# " + club.code + " variant " + kLetters[v] + "\n";
      r += "texture armgear" + suffix + " 32 32 pal4\n  fill " + P + "\n  rect 0 13 32 3 " + T +
           "\n  rect 0 29 32 3 " + S + "\n";
      r += "texture catcher" + suffix + " 32 32 pal4\n  fill 52 52 58 255\n  rect 0 0 32 16 " + P +
           "\n  rect 0 4 32 2 " + S + "\n  rect 0 10 32 2 " + S + "\n  rect 0 20 32 3 " + P + "\n  rect 0 26 32 3 " + P +
           "\n";
      r += "texture hat" + suffix + " 32 32 pal4\n  fill " + P + "\n  disc 16 5 3 " + T + "\n  rect 0 13 32 3 " + S +
           "\n";
      r += "texture mitts" + suffix + " 32 32 pal4\n  fill 140 85 35 255\n  rect 0 0 32 3 " + P +
           "\n  rect 4 8 2 20 95 55 20 255\n  rect 20 8 2 20 95 55 20 255\n";
      r += "texture firstmitts" + suffix + " 32 32 pal4\n  fill 112 68 28 255\n  rect 0 0 32 3 " + P +
           "\n  rect 6 10 4 18 80 45 15 255\n  rect 22 10 4 18 80 45 15 255\n";
      r += "texture helmet" + suffix + " 32 32 pal4\n  fill " + P + "\n  rect 0 2 32 2 " + C(Shade(club.primary, 50)) +
           "\n  disc 16 20 4 " + T + "\n";
      // The jersey: pinstripes on the home whites, a chest word of the
      // team's code, a sleeve patch, cuffs and name plate in the trim.
      r += "texture jersey" + suffix + " 64 64 pal4\n  fill " + C(g.jersey) + "\n";
      if (v == 0) r += "  stripes 4 " + C(g.jersey) + " " + C(Shade(g.jersey, -22)) + " v\n";
      r += "  disc 8 8 6 " + P + "\n  disc 8 8 3 " + S + "\n";
      std::string word = club.code;
      for (char& ch : word) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
      r += "  text 20 20 2 " + C(ink) + " " + word + "\n";
      r += "  rect 0 55 64 2 " + P + "\n  rect 0 57 64 7 " + T + "\n";
      r += "texture pants" + suffix + " 32 32 pal4\n  fill " + C(g.pants) + "\n  rect 15 0 2 18 " + P +
           "\n  rect 0 18 32 10 " + P + "\n  rect 0 22 32 2 " + S + "\n  rect 0 29 32 3 30 30 30 255\n";
      const std::string sheet =
          TexBuild_GlyphSheetRecipe("namenum" + suffix, glyphsCsv, T, C(Contrast(club.trim, club.primary, club.secondary)),
                                    C(g.jersey), C(ink), C(shadow), error);
      if (sheet.empty()) return false;
      r += sheet;
      r += "texture shoes" + suffix + " 32 32 pal4\n  fill 25 25 28 255\n  rect 0 24 32 8 235 235 235 255\n  rect 4 10 24 3 " +
           P + "\n";
      out->push_back(UniformDictionary{club.code + kLetters[v] + ".txd", r});
    }
  }
  if (rows != clubs.size()) return fail("colours of " + std::to_string(clubs.size()) + " teams, uniform rows of " +
                                        std::to_string(rows));
  return true;
}
