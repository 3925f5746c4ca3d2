// The accounts file (docs/formats/accounts.md): one account a line, fields
// separated by a tab, the name and the password first and any further
// fields left to other programs; blank lines and lines starting with '#'
// are skipped. A line that breaks the rules is skipped and named by its
// number only, so no password reaches a log.
#include <fstream>
#include <string>

#include "lobbyserver.h"

namespace {

constexpr size_t kNameMax = 15;      // the client's user names are shorter than 16
constexpr size_t kPasswordMax = 39;  // what the client keeps of a password

bool Printable(const std::string& s) {
  for (char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

bool LobbyServer_ReadAccounts(const std::string& path, std::vector<std::pair<std::string, std::string>>* accounts,
                              std::string* problems) {
  accounts->clear();
  problems->clear();
  std::ifstream in(path);
  if (!in) {
    problems->assign("cannot read ");
    problems->append(path);
    return false;
  }
  std::string line;
  std::vector<int> skipped;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    const size_t end = tab == std::string::npos ? std::string::npos : line.find('\t', tab + 1);
    const std::string name = tab == std::string::npos ? line : line.substr(0, tab);
    const std::string password =
        tab == std::string::npos ? std::string() : line.substr(tab + 1, end == std::string::npos ? end : end - tab - 1);
    bool taken = false;
    for (const auto& a : *accounts) taken = taken || a.first == name;
    if (name.empty() || name.size() > kNameMax || !Printable(name) || password.empty() ||
        password.size() > kPasswordMax || !Printable(password) || taken) {
      skipped.push_back(number);
      continue;
    }
    accounts->emplace_back(name, password);
  }
  if (!skipped.empty()) {
    std::string list = "lines skipped:";
    for (int n : skipped) {
      list.push_back(' ');
      list.append(std::to_string(n));
    }
    list.append(" (a name of 1-15 and a password of 1-39 printable characters, each name once)");
    *problems = list;
  }
  return true;
}
