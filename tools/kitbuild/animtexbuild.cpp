// The ballpark's animated-texture files (".crd" crowd, ".anm" second set)
// from their text source (docs/formats/animtex.md).
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"

namespace {

bool Fail(std::string* error, int line, const std::string& what) {
  *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// Base 0 lets strtoll take decimal, 0x hex and leading-0 octal. Trailing characters or a value
// outside lo..hi fail and leave *out as it was, which the -1 in textures relies on.
bool Word(const std::string& text, i64 lo, i64 hi, i64* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 0);
  if (*end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Low byte first unless swap is set: 0x0102 goes out as 02 01 00 00, swapped as 00 00 01 02.
void Put(std::vector<u8>* out, u32 w, bool swap) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<u8>(swap ? w >> (24 - 8 * i) : w >> (8 * i)));
}

}  // namespace

bool KitBuild_AnimTex(const std::string& source, std::vector<u8>* out, std::string* error) {
  i64 textures = -1;
  i64 sequenceCount = 0;
  bool countGiven = false;
  bool swap = false;
  std::vector<std::vector<u32>> sequences;
  std::vector<i64> declared;
  std::istringstream in(source);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    if (w[0] == "textures") {
      if (w.size() != 2 || textures >= 0 || !Word(w[1], 0, 0xFFFFFFFFll, &textures))
        return Fail(error, number, "textures wants one count, once");
    } else if (w[0] == "sequences") {
      // Negative counts are accepted here, so no value is free to mean "not given" and countGiven
      // has to record it.
      if (w.size() != 2 || countGiven || !Word(w[1], -0x80000000ll, 0xFFFFFFFFll, &sequenceCount))
        return Fail(error, number, "sequences wants one count, once");
      countGiven = true;
    } else if (w[0] == "swapped") {
      if (w.size() != 1) return Fail(error, number, "swapped takes nothing");
      swap = true;
    } else if (w[0] == "sequence") {
      std::vector<u32> entries;
      i64 count = -1;
      for (size_t i = 1; i < w.size(); ++i) {
        i64 v;
        // A second count= fails the count < 0 test, falls through to the plain number test and is
        // refused there.
        if (w[i].rfind("count=", 0) == 0 && count < 0 && Word(w[i].substr(6), 0, 0xFFFFFFFFll, &v)) {
          count = v;
        } else if (w[i].rfind("hold=", 0) == 0 && Word(w[i].substr(5), 0, 0x7FFFFFFFll, &v)) {
          // The top bit marks a hold: hold=5 becomes 0x80000005.
          entries.push_back(0x80000000u | static_cast<u32>(v));
        } else if (Word(w[i], -0x80000000ll, 0x7FFFFFFFll, &v)) {
          entries.push_back(static_cast<u32>(static_cast<i32>(v)));
        } else {
          return Fail(error, number, "sequence wants entries (numbers, hold=N) and at most one count=N");
        }
      }
      sequences.push_back(entries);
      // A stated count is written as given, even where it differs from the number of entries that
      // follow it.
      declared.push_back(count < 0 ? static_cast<i64>(entries.size()) : count);
    } else {
      return Fail(error, number, "unknown word \"" + w[0] + "\"");
    }
  }
  if (textures < 0) return Fail(error, 0, "no textures line");
  // Writing waits until all lines are read, so "swapped" may stand anywhere and a refused source
  // leaves *out untouched.
  out->clear();
  // The mark is the bytes FF 00 00 00 whichever way the rest is written.
  Put(out, swap ? 0xFFu : 0u, false);
  Put(out, static_cast<u32>(textures), swap);
  Put(out, static_cast<u32>(countGiven ? sequenceCount : static_cast<i64>(sequences.size())), swap);
  for (size_t s = 0; s < sequences.size(); ++s) {
    Put(out, static_cast<u32>(declared[s]), swap);
    for (u32 e : sequences[s]) Put(out, e, swap);
  }
  return true;
}
