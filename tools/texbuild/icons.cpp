// Recipes of the shell's team icons: 128 x 128 textures "{name}_S" whose
// art fills the central 92 x 70 (the game stretches that part over an icon
// object): a badge in the club's primary colour edged in its trim, a stripe
// of the secondary colour and the club's abbreviation. The 30 clubs take
// their nicknames and abbreviations from the league's club list and their
// colours from the uniform colour row of the same code (else of the same
// index); the leagues, legends, divisions and special teams take the
// colour rows named below.
#include <map>
#include <sstream>

#include "frontend/shell_icon_names.h"
#include "texbuild/texbuild.h"

namespace {

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, sep)) out.push_back(cell);
  return out;
}

std::vector<std::string> DataLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    out.push_back(line);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Colours {
  std::string primary, secondary, trim;  // "R G B"
};

// The colour row and label of icon entries 30-42, in table order: each
// team's own uniform row, the colours its players wear.
struct ExtraIcon {
  const char* colours;
  const char* label;
};
constexpr ExtraIcon kExtras[SHELL_ICON_COUNT - SHELL_ICON_CLUBS] = {
    {"aas", "NL"},  {"lgd", "AL"},  {"hof", "HOF"}, {"sp1", "ALW"}, {"sp2", "ALE"}, {"sp3", "ALC"}, {"sp4", "NLW"},
    {"sp5", "NLE"}, {"sp6", "NLC"}, {"sp7", "S1"},  {"xa1", "S2"},  {"xa2", "S3"},  {"xn1", "S4"}};

std::string Icon(const std::string& name, const Colours& c, const std::string& label) {
  // The art: 92 x 70 from (18, 29); the built-in font's letters are 8
  // pixels, drawn 3 times over.
  const int textWidth = static_cast<int>(label.size()) * 24;
  std::ostringstream r;
  r << "texture " << name << kShellIconSuffix << " 128 128 pal8\n"
    << "  fill 0 0 0 0\n"
    << "  rect 18 29 92 70 " << c.trim << " 255\n"
    << "  rect 21 32 86 64 " << c.primary << " 255\n"
    << "  rect 21 80 86 7 " << c.secondary << " 255\n"
    << "  text " << 64 - textWidth / 2 + 2 << " 48 3 0 0 0 160 " << label << "\n"
    << "  text " << 64 - textWidth / 2 << " 46 3 " << c.trim << " 255 " << label << "\n";
  return r.str();
}

}  // namespace

bool TexBuild_IconRecipes(const std::string& clubs, const std::string& colours, std::string* out, std::string* error) {
  std::map<std::string, Colours> byCode, byIndex;
  for (const std::string& line : DataLines(colours)) {
    const std::vector<std::string> f = Split(line, '|');
    if (f.size() != 5) {
      *error = "a colour row is not index|code|primary|secondary|trim: " + line;
      return false;
    }
    byCode[f[1]] = Colours{f[2], f[3], f[4]};
    byIndex[f[0]] = Colours{f[2], f[3], f[4]};
  }
  out->clear();
  int count = 0;
  for (const std::string& line : DataLines(clubs)) {
    const std::vector<std::string> f = Split(line, '|');
    if (f.size() < 5 || f[0] != std::to_string(count)) {
      *error = "a club row is not index|league|division|name|abbreviation|... in order: " + line;
      return false;
    }
    // The row of the club's code, else the row of its index.
    auto it = byCode.find(Lower(f[4]));
    if (it == byCode.end()) it = byIndex.find(f[0]);
    if (it == byIndex.end()) {
      *error = "no colour row for the club " + f[4];
      return false;
    }
    *out += Icon(f[3], it->second, f[4]);
    if (++count == SHELL_ICON_CLUBS) break;
  }
  if (count != SHELL_ICON_CLUBS) {
    *error = "the club list has fewer than 30 clubs";
    return false;
  }
  for (int k = 0; k < SHELL_ICON_COUNT - SHELL_ICON_CLUBS; ++k) {
    const auto it = byCode.find(kExtras[k].colours);
    if (it == byCode.end()) {
      *error = std::string("no colour row ") + kExtras[k].colours;
      return false;
    }
    *out += Icon(kShellIconNames[k], it->second, kExtras[k].label);
  }
  return true;
}
