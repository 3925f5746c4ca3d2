// The authored commentary texts and the league's names.
#include <cstdlib>
#include <sstream>

#include "commentbuild/commentbuild.h"

namespace {

// Stripping \r lets files with Windows line ends parse the same way. Text of blanks alone returns
// early, as substr would throw when given npos.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Accepts a word only if strtol reads it to the end, so "12a" is refused. The empty word needs its
// own test because strtol stops at its terminator too. On failure `*out` keeps its value.
bool Number(const std::string& word, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

// Empty pieces between bars are kept, so "a||b" gives three, and CommentBuild_Plan then refuses
// the blank alternative. A bar at the very end adds no piece, and empty text gives an empty list.
std::vector<std::string> Split(const std::string& text, char bar) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, bar)) out.push_back(Trim(piece));
  return out;
}

// The k-th text of a ranged entry: {n} is k, {n+A} k + A, {NAME} the k-th
// word of an order. -> false with a reason.
bool Expand(const std::string& pattern, i32 k, const CommentTexts& texts, std::string* out, std::string* why) {
  out->clear();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      *out += pattern[i];
      continue;
    }
    const size_t close = pattern.find('}', i);
    if (close == std::string::npos) {
      *why = "an unclosed {";
      return false;
    }
    const std::string name = pattern.substr(i + 1, close - i - 1);
    // The counter form is tested first, so an order named "n" could not be reached from a pattern.
    // For k = 2, {n} gives 2 and {n+1} gives 3; {n+} is refused, as there is no number after the
    // plus.
    if (name == "n" || name.rfind("n+", 0) == 0) {
      long add = 0;
      if (name.size() > 1 && !Number(name.substr(2), 0, 100000, &add)) {
        *why = "bad {" + name + "}";
        return false;
      }
      *out += std::to_string(k + add);
    } else {
      const auto it = texts.orders.find(name);
      if (it == texts.orders.end()) {
        *why = "no order \"" + name + "\"";
        return false;
      }
      if (static_cast<size_t>(k) >= it->second.size()) {
        *why = "order \"" + name + "\" has only " + std::to_string(it->second.size()) + " words";
        return false;
      }
      *out += it->second[static_cast<size_t>(k)];
    }
    // Continues behind the closing brace, so an inserted word is not itself searched for braces.
    i = close;
  }
  return true;
}

}  // namespace

// Adds to `*out` rather than clearing it, so several sources can be read into one set and share
// their orders. An order must be defined before the entry that uses it, because entries are
// expanded as they are read. After a failure, entries from earlier lines remain in `*out`.
bool CommentBuild_ParseSource(const std::string& text, const std::string& fileName, CommentTexts* out,
                              std::string* error) {
  std::istringstream in(text);
  std::string raw;
  i32 number = 0;
  std::string where;
  auto fail = [&](const std::string& why) {
    *error = where + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    where = fileName + ":" + std::to_string(number);
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    if (kind == "order") {
      std::istringstream w(rest);
      std::string name, list;
      w >> name;
      std::getline(w, list);
      if (name.empty() || out->orders.count(name)) return fail("bad or repeated order name");
      out->orders[name] = Split(Trim(list), '|');
      continue;
    }
    const bool ranged = kind == "clips" || kind == "lines";
    if (kind != "clip" && kind != "line" && !ranged) return fail("unknown entry \"" + kind + "\"");
    std::istringstream w(rest);
    std::string idWord, countWord, body;
    w >> idWord;
    if (ranged) w >> countWord;
    std::getline(w, body);
    body = Trim(body);
    long id = 0, count = 1;
    if (!Number(idWord, 0, 1000000, &id)) return fail("bad id \"" + idWord + "\"");
    if (ranged && !Number(countWord, 1, COMMENTBUILD_CLIPS, &count)) return fail("bad count \"" + countWord + "\"");
    if (body.empty()) return fail("nothing to say");
    // "clips 100 3 gate {n+5}" makes clips 100, 101 and 102 say "gate 5", "gate 6" and "gate 7": k
    // counts from the start of the range, not from the id. A single entry runs once with k = 0.
    // Whether the ids fit the tables is left to CommentBuild_Plan.
    for (i32 k = 0; k < count; ++k) {
      std::string expanded, why;
      if (!Expand(body, k, *out, &expanded, &why)) return fail(why);
      const i32 at = static_cast<i32>(id) + k;
      if (kind == "clip" || kind == "clips") out->clips.push_back({at, expanded, where});
      else out->lines.push_back({at, Split(expanded, '|'), where});
    }
  }
  return true;
}

bool CommentBuild_ParseNames(const std::string& text, std::vector<CommentPlayerName>* out, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  i32 number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    // Only the first space separates the id, so the name may hold more: "12 A B C" gives the full
    // name "A B C" and the family name "C".
    const size_t space = line.find(' ');
    long id = 0;
    const std::string name = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    if (space == std::string::npos || !Number(line.substr(0, space), -32768, 32767, &id) || name.empty()) {
      *error = "names line " + std::to_string(number) + ": not \"ID NAME\"";
      return false;
    }
    // The family name is the name's last word.
    const size_t last = name.find_last_of(' ');
    out->push_back({static_cast<i32>(id), name, last == std::string::npos ? name : name.substr(last + 1)});
  }
  return true;
}

// Joins two id ranges into one without a gap: 2213 stays 2213, 4000 becomes 2214 and 4027 becomes
// 2241. No two ids share a record, so CommentBuild_Plan can take a filled record as a repeated
// player.
i32 CommentBuild_NameRecord(i32 playerId) {
  if (playerId >= 0 && playerId <= 2213) return playerId;
  if (playerId >= 4000 && playerId <= 4027) return playerId - 1786;
  return -1;
}
