// The dialog and ticker files from their sources (docs/formats/dialogsrc.md).
#include <cstdio>
#include <map>
#include <sstream>

#include "moviebuild/moviebuild.h"

namespace {

constexpr size_t kMaxDialogNames = 509;
constexpr size_t kMaxTickerNames = 399;
// A font or justification index goes into a record as a single byte, so 255 is the highest that
// fits. The two limits above cap the whole name list and are checked only once parsing is done.
constexpr size_t kMaxCommandName = 255;

struct Line {
  int number;
  std::vector<std::string> words;
};

std::string Fault(const std::string& path, int line, const std::string& what) {
  return path + ":" + std::to_string(line) + ": " + what;
}

// Gives -1 for anything that is not a hex digit, so callers test for >= 0 before they combine two
// digits.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Words of a line: blanks separate, a word in double quotes keeps its
// blanks and takes \n, \\, \" and \xHH. false on a broken quote or escape.
bool SplitWords(const std::string& text, std::vector<std::string>* words) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
      ++i;
      continue;
    }
    std::string w;
    if (text[i] == '"') {
      // The closing quote ends the word by itself, so "a"b gives the two words a and b. Outside a
      // quoted word a quote or backslash is an ordinary character.
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          w += c;
          continue;
        }
        if (i >= text.size()) return false;
        const char e = text[i++];
        if (e == 'n') {
          w += '\n';
        } else if (e == '\\' || e == '"') {
          w += e;
        } else if (e == 'x' && i + 1 < text.size() && Hex(text[i]) >= 0 && Hex(text[i + 1]) >= 0) {
          // Both digits are known to exist here: \x41 gives 4 * 16 + 1 = 65. Zero is refused
          // because texts and names are written zero-terminated, and an embedded zero would cut
          // them short.
          const int v = Hex(text[i]) * 16 + Hex(text[i + 1]);
          if (v == 0) return false;
          w += static_cast<char>(v);
          i += 2;
        } else {
          return false;
        }
      }
      if (!closed) return false;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') w += text[i++];
    }
    // Pushed even when empty, so "" counts as a word and an item can carry an empty text.
    words->push_back(w);
  }
  return true;
}

// Writes v low byte first over four bytes that must already exist; it never grows the vector.
void Put32(std::vector<u8>* out, size_t at, u32 v) {
  for (int b = 0; b < 4; ++b) (*out)[at + static_cast<size_t>(b)] = static_cast<u8>(v >> (8 * b));
}

}  // namespace

// Reads line by line with one bit of state, whether a record is open. Names are numbered as they
// are first met, and records hold those numbers instead of the text. *out is not touched until
// every check has passed, so a failure leaves it as it was and sets *error.
bool MovieBuild_Dialogs(const std::string& path, const std::string& text, std::vector<u8>* out,
                        std::string* error) {
  std::vector<std::string> names;
  std::map<std::string, size_t> index;
  // Numbers start at 1, since the size is taken after the push. A repeated name gets its first
  // number back, so it takes one place in the list and counts once towards the limits.
  auto nameIndex = [&](const std::string& name) {
    auto it = index.find(name);
    if (it != index.end()) return it->second;
    names.push_back(name);
    return index[name] = names.size();
  };
  std::vector<std::vector<u8>> records;
  bool open = false, tickers = false;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::vector<std::string> w;
    if (!SplitWords(raw, &w)) {
      *error = Fault(path, number, "a broken quote or escape");
      return false;
    }
    if (w.empty() || w[0][0] == '#') continue;
    if (!open) {
      if (w[0] == "dialog" && w.size() == 3) {
        const size_t d = nameIndex(w[1]), s = nameIndex(w[2]);
        // Two 16-bit numbers, low byte first: name 300 is stored as 44, 1. A ticker uses the same
        // four-byte head with 0 in the second place, which no name can have.
        records.push_back({static_cast<u8>(d), static_cast<u8>(d >> 8), static_cast<u8>(s), static_cast<u8>(s >> 8)});
      } else if (w[0] == "ticker" && w.size() == 2) {
        const size_t m = nameIndex(w[1]);
        records.push_back({static_cast<u8>(m), static_cast<u8>(m >> 8), 0, 0});
        tickers = true;
      } else {
        *error = Fault(path, number, "expected \"dialog NAME STYLE\" or \"ticker MENU\"");
        return false;
      }
      open = true;
      continue;
    }
    // The reference holds for this line only; the next header may move the records when it pushes
    // a new one.
    std::vector<u8>& r = records.back();
    if (w[0] == "end" && w.size() == 1) {
      r.push_back(127);
      open = false;
    } else if ((w[0] == "font" || w[0] == "justify") && w.size() == 2) {
      const size_t n = nameIndex(w[1]);
      if (n > kMaxCommandName) {
        *error = Fault(path, number, "a font or justification name past the first 255 names");
        return false;
      }
      r.push_back(w[0] == "font" ? 2 : 3);
      r.push_back(static_cast<u8>(n));
    } else if (w[0].size() == 1 && w[0][0] >= 'A' && w[0][0] <= 'Z' && w.size() <= 2) {
      // An item is 1, the letter, 4, then the text and its zero. A "Go" gives 1, 65, 4, 71, 111,
      // 0, and a letter alone gives 1, 65, 4, 0.
      r.push_back(1);
      r.push_back(static_cast<u8>(w[0][0]));
      r.push_back(4);
      if (w.size() == 2) r.insert(r.end(), w[1].begin(), w[1].end());
      r.push_back(0);
    } else {
      *error = Fault(path, number, "expected an item (LETTER \"text\"), font, justify or end");
      return false;
    }
  }
  if (open) {
    *error = Fault(path, number, "a record without its end");
    return false;
  }
  // A single ticker anywhere puts the whole source under the smaller limit.
  if (names.size() > (tickers ? kMaxTickerNames : kMaxDialogNames)) {
    *error = Fault(path, number, "too many names");
    return false;
  }
  // Header, record offsets, records, then the name list.
  out->assign(12 + 4 * records.size(), 0);
  Put32(out, 4, static_cast<u32>(records.size()));
  for (size_t k = 0; k < records.size(); ++k) {
    // The size before the append is where the record will land, so offsets count from the start of
    // the file. With two records the first starts at 12 + 8 = 20.
    Put32(out, 12 + 4 * k, static_cast<u32>(out->size()));
    out->insert(out->end(), records[k].begin(), records[k].end());
  }
  Put32(out, 8, static_cast<u32>(out->size()));
  for (const std::string& n : names) {
    out->insert(out->end(), n.begin(), n.end());
    out->push_back(0);
  }
  // A second zero after the last name's own ends the list.
  out->push_back(0);
  return true;
}
