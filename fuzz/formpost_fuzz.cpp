// Our web server decodes and checks registration posts from anyone: any
// body must be refused or give an account whose line in the accounts file
// is one line of eight fields that reads back as that one name.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "webserver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  std::vector<std::pair<std::string, std::string>> fields;
  if (!WebServer_DecodeForm(body, &fields)) return 0;
  WebAccount account;
  if (!WebServer_CheckForm(fields, 2026, 12, 18, &account).empty()) return 0;
  const std::string line = WebServer_AccountLine(account);
  int tabs = 0;
  for (char c : line) {
    if (c == '\t') ++tabs;
    else if (c < 0x20 || c > 0x7E) std::abort();
  }
  if (tabs != 7) std::abort();
  WebAccountsFile file;
  WebServer_ReadAccounts(line + "\n", &file);
  if (file.names.size() != 1 || file.names[0] != account.name || !file.skipped.empty()) std::abort();
  return 0;
}
