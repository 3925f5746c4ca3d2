// The symbol table's generator: data/movies/symbols.txt -> the program's
// table and the header of the ids.
#include <cctype>
#include <set>
#include <sstream>

#include "moviebuild/moviebuild.h"

namespace {

struct Row {
  u32 id;
  std::string name;
};

bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

bool MovieBuild_Symbols(const std::string& text, std::string* dataCpp, std::string* idsHeader,
                        std::string* error) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *error = std::string("line ") + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string id, name, extra;
    words >> id >> name;
    if (name.empty() || (words >> extra)) return fail("want \"ID NAME\"");
    for (char c : id)
      if (!std::isdigit(static_cast<unsigned char>(c))) return fail("bad id \"" + id + "\"");
    if (id.size() > 5 || !IsIdentifier(name)) return fail("bad id or name");
    Row r{static_cast<u32>(std::stoul(id)), name};
    // Ids follow the table order; only one id may repeat (929, two names).
    if (!rows.empty() && r.id != rows.back().id + 1 && r.id != rows.back().id)
      return fail("id " + id + " out of order");
    if (rows.empty() && r.id != 0) return fail("the table starts at id 0");
    rows.push_back(r);
  }
  if (rows.size() != 2015) {
    number = 0;
    return fail(std::to_string(rows.size()) + " records; the table holds 2015");
  }
  std::ostringstream cpp;
  cpp << "// The symbol table: written by `moviebuild symbols` from data/movies/symbols.txt.\n"
         "// Do not edit; a test checks that it is current.\n"
         "#include \"frontend/movie.h\"\n\n"
         "FlashSymbol gFlashSymbolTable[FLASH_SYMBOL_RECORDS + 1] = {\n";
  for (const Row& r : rows) cpp << "    {0, \"" << r.name << "\", " << r.id << ", 0},\n";
  cpp << "    {0, nullptr, 0, 0},\n};\n";
  std::ostringstream h;
  h << "// The ids of the symbol table: written by `moviebuild symbols` from\n"
       "// data/movies/symbols.txt. Do not edit; a test checks that it is current.\n"
       "#pragma once\n\n"
       "#include \"platform/types.h\"\n\n"
       "// The system symbols 0-76: the kinds of ScreenMessage and the values\n"
       "// sent with them.\n"
       "enum ScreenEventKind : u16 {\n";
  std::set<std::string> seen;
  for (const Row& r : rows) {
    if (r.id == 77) h << "};\n\n// The user symbols and the runtime's own names.\n";
    if (!seen.insert(r.name).second) continue;  // the first record of a name wins
    if (r.id < 77) h << "  SYM_" << r.name << " = " << r.id << ",\n";
    else h << "inline constexpr u16 SYM_" << r.name << " = " << r.id << ";\n";
  }
  *dataCpp = cpp.str();
  *idsHeader = h.str();
  return true;
}
