// Recipes of the players' textures: the uniform dictionaries of every team
// row and variant, drawn from the club colours, and the name-and-number
// glyph sheet; and the team select's cap and uniform pictures of the teams.
// The regions each uniform texture paints follow the body's part layout
// (data/look/bodyparts.csv): jersey torso v 0-0.75, sleeves below, cuffs
// and name plate in the bottom tenth; caps in the top half; pants with the
// socks from v 0.5 and the belt in the bottom tenth.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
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

// The colour rows, by index from 0.
bool ReadColours(const std::string& colours, std::vector<Club>* clubs, std::string* error) {
  for (const auto& [number, line] : DataLines(colours)) {
    const std::vector<std::string> f = Split(line, '|');
    Club c;
    if (f.size() != 5 || std::atoi(f[0].c_str()) != static_cast<int>(clubs->size()) || f[1].size() != 3 ||
        !ParseRgb(f[2], &c.primary) || !ParseRgb(f[3], &c.secondary) || !ParseRgb(f[4], &c.trim)) {
      if (error) *error = "colours line " + std::to_string(number) + ": index|code|R G B|R G B|R G B, by index from 0";
      return false;
    }
    c.code = f[1];
    clubs->push_back(c);
  }
  return true;
}

// The team select's pictures are drawn at 96 x 96: the game shows them at
// about 100 pixels across, so a larger picture would only grow the front
// end's dictionary. Coordinates below are on a 128-unit grid, scaled here.
constexpr int kPictureSide = 96;
std::string U(int v) { return std::to_string((v * kPictureSide + 64) / 128); }
std::string Points(std::initializer_list<int> v) {
  std::string out;
  for (int x : v) {
    out += ' ';
    out += U(x);
  }
  return out;
}
std::string PictureHeader(const std::string& name) {
  return "texture " + name + " " + std::to_string(kPictureSide) + " " + std::to_string(kPictureSide) +
         " pal4 quarters\n  fill 0 0 0 0\n";
}

// The uniform picture: a jersey over its pants on a clear ground, the
// club's letters across the chest and a number below them.
std::string UniformPicture(const std::string& name, const Club& club, const Grounds& g, const std::string& letters,
                           bool pinstripes) {
  const Rgb ink = Contrast(g.jersey, club.primary, club.trim);
  const std::string P = C(club.primary), S = C(club.secondary), T = C(club.trim), J = C(g.jersey);
  const std::string edge = C(Shade(g.jersey, -60));
  std::string r = PictureHeader(name);
  // Sleeves with their cuffs, then the body over them; a dark edge outside.
  r += "  quad" + Points({36, 14, 14, 44, 24, 54, 44, 30}) + " " + edge + "\n";
  r += "  quad" + Points({92, 14, 114, 44, 104, 54, 84, 30}) + " " + edge + "\n";
  r += "  quad" + Points({37, 16, 16, 44, 24, 52, 44, 31}) + " " + J + "\n";
  r += "  quad" + Points({91, 16, 112, 44, 104, 52, 84, 31}) + " " + J + "\n";
  r += "  quad" + Points({16, 43, 24, 52, 28, 48, 20, 39}) + " " + T + "\n";
  r += "  quad" + Points({112, 43, 104, 52, 100, 48, 108, 39}) + " " + T + "\n";
  r += "  rect" + Points({35, 13, 58, 76}) + " " + edge + "\n  rect" + Points({36, 14, 56, 74}) + " " + J + "\n";
  if (pinstripes)
    for (int x = 40; x < 92; x += 8)
      r += "  rect" + Points({x, 14}) + " 1" + Points({74}) + " " + C(Shade(g.jersey, -28)) + "\n";
  // The collar and the placket in the trim.
  r += "  quad" + Points({52, 14, 76, 14, 68, 24, 60, 24}) + " " + T + "\n";
  r += "  rect" + Points({63, 24}) + " 2" + Points({64}) + " " + T + "\n";
  // The letters (8 pixels a letter) with a shadow, and the number.
  const int width = static_cast<int>(letters.size()) * 8;
  const int x = kPictureSide / 2 - width / 2;
  r += "  text " + std::to_string(x + 1) + " " + U(34) + " 1 " + C(Shade(ink, -70)) + " " + letters + "\n";
  r += "  text " + std::to_string(x) + " " + U(33) + " 1 " + C(ink) + " " + letters + "\n";
  r += "  text " + U(66) + " " + U(54) + " 1 " + C(Contrast(g.jersey, club.secondary, club.primary)) + " " +
       std::to_string(10 + static_cast<int>(club.code[0] % 80)) + "\n";
  // The pants, their side stripes and the belt.
  r += "  rect" + Points({39, 88, 50, 34}) + " " + edge + "\n";
  r += "  rect" + Points({40, 89, 48, 32}) + " " + C(g.pants) + "\n";
  r += "  rect" + Points({63, 96}) + " 1" + Points({25}) + " " + edge + "\n";
  r += "  rect" + Points({40, 89, 48, 5}) + " 30 30 34 255\n";
  r += "  rect" + Points({40, 94}) + " 2" + Points({27}) + " " + P + "\n";
  r += "  rect" + Points({86, 94}) + " 2" + Points({27}) + " " + S + "\n";
  return r;
}

// The cap picture: a crown of the primary colour with its seams and
// button, the peak below, the club's first letter on the front.
std::string CapPicture(const std::string& name, const Club& club, bool away, const std::string& letters) {
  const Rgb crown = club.primary, peak = away ? club.secondary : Shade(club.primary, -30);
  const Rgb letter = Contrast(crown, club.trim, club.secondary);
  std::string r = PictureHeader(name);
  r += "  disc" + Points({64, 74, 45}) + " " + C(Shade(crown, -50)) + "\n";
  r += "  disc" + Points({64, 74, 44}) + " " + C(crown) + "\n";
  r += "  rect" + Points({0, 76, 128, 52}) + " 0 0 0 0\n";
  r += "  quad" + Points({20, 74, 108, 74, 122, 96, 6, 96}) + " " + C(Shade(peak, -50)) + "\n";
  r += "  quad" + Points({22, 76, 106, 76, 119, 94, 9, 94}) + " " + C(peak) + "\n";
  r += "  rect" + Points({20, 72, 88, 4}) + " " + C(club.trim) + "\n";
  r += "  quad" + Points({63, 30, 65, 30, 45, 72, 42, 72}) + " " + C(Shade(crown, -35)) + "\n";
  r += "  quad" + Points({63, 30, 65, 30, 86, 72, 83, 72}) + " " + C(Shade(crown, -35)) + "\n";
  r += "  disc" + Points({64, 30, 5}) + " " + C(club.secondary) + "\n";
  const std::string first = letters.substr(0, 1);
  r += "  text " + U(57) + " " + U(46) + " 2 " + C(Shade(letter, -80)) + " " + first + "\n";
  r += "  text " + U(56) + " " + U(45) + " 2 " + C(letter) + " " + first + "\n";
  return r;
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
  if (!ReadColours(colours, &clubs, error)) return false;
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

bool TexBuild_TeamPictureRecipes(const std::string& teams, const std::string& colours, const std::string& uniformsCsv,
                                 std::string* out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  std::vector<Club> rows;
  if (!ReadColours(colours, &rows, error)) return false;
  // The variants each team row allows: "h" and "a" are the ones pictured.
  std::vector<std::array<bool, 2>> allowed;
  for (const auto& [number, line] : DataLines(uniformsCsv)) {
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() != 9 || std::atoi(f[0].c_str()) != static_cast<int>(allowed.size()))
      return fail("uniforms line " + std::to_string(number) + ": index,code and seven variants, by index from 0");
    allowed.push_back({f[2].rfind("-1", 0) != 0, f[3].rfind("-1", 0) != 0});
  }
  // The game names the legends team's pictures "hof", not by its short text.
  constexpr int kLegendsTeam = 32;
  out->clear();
  int count = 0;
  for (const auto& [number, line] : DataLines(teams)) {
    const std::vector<std::string> f = Split(line, '|');
    if (f.size() < 6 || std::atoi(f[0].c_str()) != count || f[5].empty() || f[5].size() > 4)
      return fail("team line " + std::to_string(number) + ": index|league|division|name|abbreviation|short text|...");
    if (static_cast<size_t>(count) >= rows.size() || static_cast<size_t>(count) >= allowed.size())
      return fail("team " + f[4] + " has no uniform row");
    // The team's own uniform row: the colours its players wear.
    const Club& club = rows[static_cast<size_t>(count)];
    const std::string shortName = count == kLegendsTeam ? "hof" : f[5];
    for (int v = 0; v < 2; ++v) {
      if (!allowed[static_cast<size_t>(count)][static_cast<size_t>(v)]) continue;
      const char letter = "ha"[v];
      *out += "# " + f[3] + " variant " + letter + "\n";
      *out += UniformPicture("TL_" + shortName + letter, club, VariantGrounds(club, v), f[4], v == 0);
      *out += CapPicture("HL_" + shortName + letter, club, v == 1, f[4]);
    }
    ++count;
  }
  if (count == 0) return fail("the team list has no teams");
  return true;
}
