// The accounts file may be edited by hand: any text must read into its
// lines, with the well-formed accounts' names (1-15 printable characters,
// each once in any letter case) and the rest named by line number; written
// back, it reads the same.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "webserver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  WebAccountsFile file;
  WebServer_ReadAccounts(text, &file);
  for (size_t i = 0; i < file.names.size(); ++i) {
    const std::string& n = file.names[i];
    if (n.empty() || n.size() > 15) std::abort();
    for (char c : n)
      if (c < 0x20 || c > 0x7E) std::abort();
    for (size_t k = 0; k < i; ++k) {
      const std::string& m = file.names[k];
      bool same = m.size() == n.size();
      for (size_t j = 0; same && j < n.size(); ++j)
        same = std::tolower(static_cast<unsigned char>(m[j])) == std::tolower(static_cast<unsigned char>(n[j]));
      if (same) std::abort();
    }
  }
  for (int number : file.skipped)
    if (number < 1 || static_cast<size_t>(number) > file.lines.size()) std::abort();
  std::string again;
  for (const std::string& l : file.lines) again += l + "\n";
  WebAccountsFile second;
  WebServer_ReadAccounts(again, &second);
  if (second.names != file.names || second.skipped != file.skipped) std::abort();
  return 0;
}
