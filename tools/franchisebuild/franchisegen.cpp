// The scouts' sentence tables from their sources.
#include "franchisegen.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "discbuild/discbuild.h"

namespace {

// Compiles text sources into two kinds of record file: eight scouting tables, laid out as kTables
// says, and one file of owner's messages. Both builders take a KEY: TEXT line at a time, skip
// blank and # lines, fill a zeroed fixed-size record and put a 12-byte header with the record
// count before the records. Each possible input must have at least one record and not too many:
// the scouting tables count this while parsing, whereas GMMsgGen_CheckCoverage rereads the
// finished message file. The archive functions chain reading, building and packing, and the first
// failure stops them with its place in *error.
constexpr ScoutGenTable kTables[SCOUTGEN_TABLES] = {
    {"pitching.txt", "SCOUTINGPITCHING.sct", 132, 2, 130, 1, 2},
    {"scrub.txt", "SCOUTINGSCRUB.sct", 176, 0, 176, 1, 0},
    {"potential.txt", "SCOUTINGPOTENTIAL.sct", 112, 1, 111, 1, 1},
    {"overall.txt", "SCOUTINGOVERALL.sct", 112, 2, 108, 2, 2},
    {"slugging.txt", "SCOUTINGSLUGGING.sct", 120, 4, 116, 0, 4},
    {"hitting.txt", "SCOUTINGHITTING.sct", 88, 2, 86, 1, 2},
    {"power.txt", "SCOUTINGPOWER.sct", 128, 2, 126, 1, 2},
    {"fielding.txt", "SCOUTINGFIELDING.sct", 104, 2, 102, 2, 2},
};
// Used by the overall table alone: its text occupies bytes 2 to 109 of the 112-byte record and
// this flag follows. ScoutGen_BuildTable recognises that table by index 3, so the order of the
// rows in kTables matters.
constexpr u32 OVERALL_PLURAL = 110;
// The refusal in ScoutGen_BuildTable spells this limit out as 30, so change the two together.
constexpr int MAX_COVER = 30;

// Returns false so that callers can report and leave in one statement. error must not be null.
bool Fail(std::string* error, const std::string& where, const std::string& what) {
  *error = where + ": " + what;
  return false;
}

// "LOW-HIGH" with both in -128..127 and LOW <= HIGH.
bool ParseRange(const std::string& s, int* low, int* high) {
  // Reading ints around a char lets the bounds be negative: -10--5 gives a = -10, the dash and b =
  // -5. The limits are what one signed byte holds, since each bound takes one byte of the record.
  // *low and *high are set only on success.
  int a = 0, b = 0;
  char dash = 0;
  std::istringstream in(s);
  if (!(in >> a >> dash >> b) || dash != '-' || a > b || a < -128 || b > 127) return false;
  std::string rest;
  if (in >> rest) return false;
  *low = a;
  *high = b;
  return true;
}

std::string Trim(const std::string& s) {
  // Carriage returns count as blanks because the sources are opened in binary mode and may have
  // CRLF line ends.
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Only %s (at most `allowed`) and %% are taken.
bool ConversionsFit(const std::string& text, int allowed, std::string* what) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // A % at the very end sees 0 as its next character and is refused just as %d is. In "90%% of
    // %s" the doubled sign is skipped as a pair, so one conversion is counted.
    const char c = i + 1 < text.size() ? text[i + 1] : 0;
    if (c == '%') {
      ++i;
    } else if (c == 's') {
      ++i;
      if (++count > allowed) {
        *what = "more than " + std::to_string(allowed) + " %s for this table";
        return false;
      }
    } else {
      *what = "a conversion other than %s or %%";
      return false;
    }
  }
  return true;
}

}  // namespace

// An index out of range yields the first table rather than an error.
const ScoutGenTable& ScoutGen_GetTable(int table) { return kTables[table >= 0 && table < SCOUTGEN_TABLES ? table : 0]; }

bool ScoutGen_BuildTable(int table, const std::string& text, const std::string& fileName, std::vector<u8>* out,
                         std::string* error) {
  if (table < 0 || table >= SCOUTGEN_TABLES) return Fail(error, fileName, "no such table");
  const ScoutGenTable& t = kTables[table];
  std::vector<std::vector<u8>> records;
  // cover[a][b]: records covering value a (and b for SLUGGING)
  std::vector<int> cover(t.ranges == 4 ? 101 * 101 : 101, 0);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = fileName + ":" + std::to_string(number);
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The first colon ends the key, so the text itself may contain more.
    const size_t colon = trimmed.find(':');
    if (colon == std::string::npos) return Fail(error, where, "expected KEY: TEXT");
    const std::string key = Trim(trimmed.substr(0, colon));
    // The space is added after Trim, which would have removed one written in the source, and it
    // counts towards the record's text size.
    const std::string sentence = Trim(trimmed.substr(colon + 1)) + " ";
    std::vector<u8> r(t.recordSize, 0);
    std::istringstream keys(key);
    std::string first, second;
    keys >> first >> second;
    int lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
    switch (t.ranges) {
      case 0:
        if (key != "*") return Fail(error, where, "expected *: TEXT");
        // A record here stores no key bytes. It is counted for the whole span, but the final check
        // reads slot 0 alone, which then holds the number of records.
        lo1 = 0, hi1 = 100;
        break;
      case 1:
        if (key != "0" && key != "1") return Fail(error, where, "expected a flag 0 or 1");
        lo1 = hi1 = key == "1" ? 1 : 0;
        r[0] = static_cast<u8>(lo1);
        break;
      case 2: {
        const bool plural = table == 3 && second == "plural";
        if (!ParseRange(first, &lo1, &hi1) || (!second.empty() && !plural))
          return Fail(error, where, table == 3 ? "expected LOW-HIGH [plural]" : "expected LOW-HIGH");
        r[0] = static_cast<u8>(lo1);
        r[1] = static_cast<u8>(hi1);
        if (plural) r[OVERALL_PLURAL] = 1;
        break;
      }
      default:
        if (!ParseRange(first, &lo1, &hi1) || !ParseRange(second, &lo2, &hi2))
          return Fail(error, where, "expected CONTACT-LOW-HIGH POWER-LOW-HIGH");
        r[0] = static_cast<u8>(lo1);
        r[1] = static_cast<u8>(hi1);
        r[2] = static_cast<u8>(lo2);
        r[3] = static_cast<u8>(hi2);
        break;
    }
    // The extra byte is the terminating NUL, already there in the zeroed record. With 130 bytes
    // for pitching, the source text may have 128, plus the added space and the NUL.
    if (sentence.size() + 1 > t.textSize)
      return Fail(error, where, "the text needs " + std::to_string(sentence.size() + 1) + " bytes, the record holds " +
                                    std::to_string(t.textSize));
    std::string what;
    if (!ConversionsFit(sentence, t.conversions, &what)) return Fail(error, where, what);
    std::memcpy(r.data() + t.textOffset, sentence.data(), sentence.size());
    // Bounds may lie outside 0-100, as in 95-127, so they are clamped before they index cover; a
    // range wholly outside counts for no value.
    for (int a = std::max(lo1, 0); a <= std::min(hi1, 100); ++a) {
      if (t.ranges != 4) {
        ++cover[a];
        continue;
      }
      // The pair (50, 60) is counted at 50 * 101 + 60 = 5110.
      for (int b = std::max(lo2, 0); b <= std::min(hi2, 100); ++b) ++cover[a * 101 + b];
    }
    records.push_back(std::move(r));
  }
  // What must be covered: every value 0-100 (pairs for SLUGGING, both flags
  // for POTENTIAL, the one "always" for SCRUB).
  const int last = t.ranges == 1 ? 1 : t.ranges == 0 ? 0 : 100;
  for (int a = 0; a <= last; ++a) {
    for (int b = 0; b <= (t.ranges == 4 ? 100 : 0); ++b) {
      const int n = cover[t.ranges == 4 ? a * 101 + b : a];
      const std::string value = t.ranges == 4 ? "(" + std::to_string(a) + ", " + std::to_string(b) + ")"
                                : t.ranges == 0 ? "the table" : std::to_string(a);
      if (n == 0) return Fail(error, fileName, "no record covers " + value);
      if (n > MAX_COVER) return Fail(error, fileName, "more than 30 records cover " + value);
    }
  }
  // Reached only after the coverage check, so a refusal leaves *out as it was. The first 8 header
  // bytes stay zero.
  out->assign(12, 0);
  WriteLE32(out->data() + 8, static_cast<u32>(records.size()));
  for (const auto& r : records) out->insert(out->end(), r.begin(), r.end());
  return true;
}

bool ScoutGen_BuildAll(const std::string& sourceDir, std::vector<std::vector<u8>>* tables, std::string* error) {
  tables->assign(SCOUTGEN_TABLES, {});
  for (int i = 0; i < SCOUTGEN_TABLES; ++i) {
    // The full path doubles as the file name in messages, so a refusal points to a place such as
    // DIR/power.txt:12.
    const std::string path = sourceDir + "/" + kTables[i].source;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path, "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    if (!ScoutGen_BuildTable(i, s.str(), path, &(*tables)[i], error)) return false;
  }
  return true;
}

bool ScoutGen_BuildArchive(const std::string& sourceDir, std::vector<u8>* archive, std::string* error) {
  std::vector<std::vector<u8>> tables;
  if (!ScoutGen_BuildAll(sourceDir, &tables, error)) return false;
  std::vector<DirArchiveEntry> entries;
  for (int i = 0; i < SCOUTGEN_TABLES; ++i) entries.push_back({kTables[i].entry, tables[i]});
  return DiscBuild_WriteDirArchive(entries, DirArchiveOptions{}, archive, error);
}

// ---- The owner's messages ----

namespace {

// A position in these strings is the index that GMRecordApplies takes and GMMsgGen_CheckCoverage
// loops over. A is left out because in a record it matches every personality or focus.
constexpr char kPersonalityLetters[] = "IFDM";
constexpr char kFocusLetters[] = "WIM";

bool GMRecordApplies(const u8* r, int code, int mood, int personality, int focus) {
  // The bounds were stored as signed bytes: -10 is 0xF6 and would compare as 246 without the cast
  // back to i8.
  if (mood < static_cast<i8>(r[0]) || mood > static_cast<i8>(r[1])) return false;
  if (r[2] != 'A' && r[2] != static_cast<u8>(kPersonalityLetters[personality])) return false;
  if (r[3] != 'A' && r[3] != static_cast<u8>(kFocusLetters[focus])) return false;
  return static_cast<i8>(r[4]) == code;
}

}  // namespace

bool GMMsgGen_BuildFile(const std::string& text, const std::string& fileName, std::vector<u8>* out,
                        std::string* error) {
  std::vector<std::vector<u8>> records;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = fileName + ":" + std::to_string(number);
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const size_t colon = trimmed.find(':');
    if (colon == std::string::npos) return Fail(error, where, "expected LOW HIGH PERSONALITY FOCUS EVENT: TEXT");
    std::istringstream key(trimmed.substr(0, colon));
    int low = 0, high = 0, code = 0;
    std::string personality, focus, rest;
    // The second read has to fail: a sixth token before the colon is refused.
    if (!(key >> low >> high >> personality >> focus >> code) || (key >> rest))
      return Fail(error, where, "expected LOW HIGH PERSONALITY FOCUS EVENT: TEXT");
    if (low < -100 || high > 100 || low > high) return Fail(error, where, "a mood range within -100..100 expected");
    if (personality.size() != 1 || std::string("AIFDM").find(personality[0]) == std::string::npos)
      return Fail(error, where, "personality A, I, F, D or M expected");
    if (focus.size() != 1 || std::string("AWIM").find(focus[0]) == std::string::npos)
      return Fail(error, where, "focus A, W, I or M expected");
    if (code < 0 || code >= GMMSGGEN_EVENTS) return Fail(error, where, "event 0-32 expected");
    const std::string message = Trim(trimmed.substr(colon + 1));
    // Unlike a scout's sentence, the message gets no trailing space, so only the NUL is added.
    if (message.size() + 1 > GMMSGGEN_TEXT_SIZE)
      return Fail(error, where, "the text needs " + std::to_string(message.size() + 1) + " bytes, the record holds " +
                                    std::to_string(GMMSGGEN_TEXT_SIZE));
    std::string what;
    if (!ConversionsFit(message, 1, &what)) return Fail(error, where, what);
    std::vector<u8> r(GMMSGGEN_RECORD_SIZE, 0);
    // Five key bytes come first and the text starts at 5, so GMMSGGEN_TEXT_SIZE must not exceed
    // GMMSGGEN_RECORD_SIZE less 5.
    r[0] = static_cast<u8>(static_cast<i8>(low));
    r[1] = static_cast<u8>(static_cast<i8>(high));
    r[2] = static_cast<u8>(personality[0]);
    r[3] = static_cast<u8>(focus[0]);
    r[4] = static_cast<u8>(code);
    std::memcpy(r.data() + 5, message.data(), message.size());
    records.push_back(std::move(r));
  }
  out->assign(12, 0);
  WriteLE32(out->data() + 8, static_cast<u32>(records.size()));
  for (const auto& r : records) out->insert(out->end(), r.begin(), r.end());
  return true;
}

// Tries the combinations of event, mood, personality and focus against all records and stops at
// the first that has none or too many.
bool GMMsgGen_CheckCoverage(const std::vector<u8>& file, const std::string& fileName, std::string* error) {
  if (file.size() < 12) return Fail(error, fileName, "no header");
  const u32 count = ReadLE32(file.data() + 8);
  // Dividing the space that is left keeps a huge count from overflowing a product.
  if (count > (file.size() - 12) / GMMSGGEN_RECORD_SIZE) return Fail(error, fileName, "the records do not fit");
  for (int code = 0; code < GMMSGGEN_EVENTS; ++code)
    for (int mood = -100; mood <= 100; ++mood)
      for (int p = 0; p < 4; ++p)
        for (int f = 0; f < 3; ++f) {
          int n = 0;
          for (u32 i = 0; i < count; ++i)
            n += GMRecordApplies(file.data() + 12 + i * GMMSGGEN_RECORD_SIZE, code, mood, p, f) ? 1 : 0;
          // The message below spells the upper limit out as 10, so a change to GMMSGGEN_MAX_COVER
          // has to be made there too.
          if (n >= 1 && n <= GMMSGGEN_MAX_COVER) continue;
          return Fail(error, fileName,
                      std::string(n == 0 ? "no record applies" : "more than 10 records apply") + " to event " +
                          std::to_string(code) + ", mood " + std::to_string(mood) + ", personality " +
                          kPersonalityLetters[p] + ", focus " + kFocusLetters[f]);
        }
  return true;
}

bool GMMsgGen_BuildArchive(const std::string& sourcePath, std::vector<u8>* archive, std::string* error) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) return Fail(error, sourcePath, "cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  std::vector<u8> file;
  if (!GMMsgGen_BuildFile(s.str(), sourcePath, &file, error)) return false;
  // GMMsgGen_BuildFile judges lines one by one and accepts even a source without records; gaps and
  // overlaps show up only here, before anything is packed.
  if (!GMMsgGen_CheckCoverage(file, sourcePath, error)) return false;
  return DiscBuild_WriteDirArchive({{"gmmsg.msg", file}}, DirArchiveOptions{}, archive, error);
}
