/*
 * Turns the '|'-separated injury text into a binary table: a stats header, then one fixed-size row
 * for each line that is neither blank nor a comment. Each line is split, its fields are
 * range-checked and packed, and the first fault ends the build with the source line's number. Rows
 * gather in a local buffer, so the caller's output changes only once the whole text has passed.
 * They keep the source order, which LeagueGen_Build relies on when it reads rows 1-20 by index.
 */
#include "injurygen.h"

#include <sstream>

#include "league/statsfile.h"
#include "roster/injury.h"

namespace {

bool Fail(std::string* error, i32 line, const std::string& why) {
  *error = "injuries.txt line " + std::to_string(line) + ": " + why;
  return false;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(s);
  while (std::getline(in, field, sep)) out.push_back(field);
  // getline reports no field after a final separator, so "a|b|" would give two; the empty third is
  // added here to keep the field count true.
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

bool ToInt(const std::string& s, long lo, long hi, long* v) {
  std::istringstream in(s);
  long x = 0;
  if (!(in >> x) || x < lo || x > hi) return false;
  std::string rest;
  // Anything but whitespace after the number refuses the field: "12x" and "3 4" both fail, and *v
  // stays as it was.
  if (in >> rest) return false;
  *v = x;
  return true;
}

}  // namespace

bool InjuryGen_Build(const std::string& text, std::vector<u8>* out, std::string* error) {
  std::vector<u8> rows;
  std::istringstream in(text);
  std::string raw;
  i32 line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty() || raw[0] == '#') continue;
    const std::vector<std::string> f = Split(raw, '|');
    if (f.size() != 10) return Fail(error, line, "ten fields separated by '|'");
    u8 row[INJURY_RECORD_SIZE] = {};
    // The name must be shorter than its field, so the zeroed row keeps a zero byte after it.
    if (f[0].empty() || f[0].size() >= INJURY_NAME_BYTES) return Fail(error, line, "a name of 1-27 characters");
    for (size_t i = 0; i < f[0].size(); ++i) row[i] = static_cast<u8>(f[0][i]);
    long minDays = 0, maxDays = 0;
    // These limits keep both values positive when LeagueGen_Build reads them back as a signed byte
    // and a signed 16-bit word.
    if (!ToInt(f[1], 1, 127, &minDays) || !ToInt(f[2], 1, 32767, &maxDays) || maxDays < minDays)
      return Fail(error, line, "days: a minimum of 1-127 and a maximum not below it");
    row[INJURY_OFFSET_MIN_DAYS] = static_cast<u8>(minDays);
    WriteLE16(row + INJURY_OFFSET_MAX_DAYS, static_cast<u16>(maxDays));
    const u32 weightAt[4] = {INJURY_OFFSET_HITTER_W1, INJURY_OFFSET_HITTER_W2, INJURY_OFFSET_PITCHER_W1,
                             INJURY_OFFSET_PITCHER_W2};
    for (u32 k = 0; k < 4; ++k) {
      long w = 0;
      if (!ToInt(f[3 + k], -128, 127, &w)) return Fail(error, line, "a weight of -128..127");
      row[weightAt[k]] = static_cast<u8>(static_cast<i8>(w));
    }
    long illness = 0;
    if (!ToInt(f[7], 0, 1, &illness)) return Fail(error, line, "the illness flag 0 or 1");
    row[INJURY_OFFSET_NOT_PLAYED] = static_cast<u8>(illness);
    std::istringstream odds(f[8]);
    for (i32 s = 0; s < INJURY_SITUATIONS; ++s) {
      long n = 0;
      if (!(odds >> n) || n < 0 || n > 0x7FFFFFFFL) return Fail(error, line, "twelve odds of 0 or more");
      // The s-th number in the text goes to the four-byte slot INJURY_ODDS_COLUMN[s], not simply
      // to slot s.
      WriteLE32(row + INJURY_OFFSET_ODDS + 4 * static_cast<u32>(INJURY_ODDS_COLUMN[s]), static_cast<u32>(n));
    }
    std::string extra;
    if (odds >> extra) return Fail(error, line, "more than twelve odds");
    if (f[9].size() != 1) return Fail(error, line, "a body-part letter");
    row[INJURY_OFFSET_BODY_PART] = static_cast<u8>(f[9][0]);
    rows.insert(rows.end(), row, row + INJURY_RECORD_SIZE);
  }
  if (rows.empty()) return Fail(error, line, "no injury row");
  out->assign(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(out->data(), INJURY_RECORD_SIZE);  // word 0: the record size (not read by the game)
  WriteLE32(out->data() + STATS_FILE_COUNT_OFFSET, static_cast<u32>(rows.size() / INJURY_RECORD_SIZE));
  out->insert(out->end(), rows.begin(), rows.end());
  return true;
}
