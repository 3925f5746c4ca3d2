/*
 * Turns the text of simtables.txt into four binary tables held in memory, and maps a batter's hand
 * and power to a row of the hits table. Parse fills a Source and rejects incomplete input, so the
 * build step can compute rows without checking again. Table lays out a zeroed file with its
 * header, and Put writes single floats into it. The row order of the hits table is shared
 * knowledge: SimTableGen_Build writes it and SimTableGen_ProfileFor computes indexes into it, so
 * the two must change together.
 */
#include "simtablegen.h"

#include <array>
#include <sstream>

#include "league/statsfile.h"
#include "season/sim_records.h"

namespace {

struct Ramp {
  // The source may give negative values, so -1.0 does not mark a missing ramp; only set does.
  double at0 = -1.0, at100 = -1.0;
  bool set = false;
  // Linear between the ends and not clamped: with at0 = 0.2 and at100 = 0.4, rating 50 gives 0.3.
  double At(i32 r) const { return at0 + (at100 - at0) * r / 100.0; }
};

struct Source {
  Ramp batter, pitcher;
  std::array<Ramp, 9> defence, fieldAcc;
  std::vector<std::array<double, 9>> profiles;
};

bool Fail(std::string* error, i32 line, const std::string& why) {
  *error = "simtables.txt line " + std::to_string(line) + ": " + why;
  return false;
}

bool Parse(const std::string& text, Source* s, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  i32 line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const size_t hash = raw.find('#');
    // Without a '#', hash is npos and substr keeps the whole line.
    std::istringstream words(raw.substr(0, hash));
    std::string key;
    if (!(words >> key)) continue;
    if (key == "chart") {
      std::string which;
      Ramp r;
      if (!(words >> which >> r.at0 >> r.at100) || (which != "batter" && which != "pitcher"))
        return Fail(error, line, "chart batter|pitcher A B");
      r.set = true;
      (which == "batter" ? s->batter : s->pitcher) = r;
    } else if (key == "defence" || key == "fieldacc") {
      i32 pos = 0;
      Ramp r;
      if (!(words >> pos >> r.at0 >> r.at100) || pos < 1 || pos > 9) return Fail(error, line, key + " POS(1-9) A B");
      r.set = true;
      (key == "defence" ? s->defence : s->fieldAcc)[static_cast<size_t>(pos - 1)] = r;
    } else if (key == "profile") {
      // The name must be present but is not stored; a profile is known later only by its position
      // in the source. A repeated profile line adds a row, while a repeated ramp replaces the
      // earlier one.
      std::string name;
      std::array<double, 9> w{};
      double sum = 0.0;
      if (!(words >> name)) return Fail(error, line, "profile NAME w1..w9");
      for (double& v : w) {
        if (!(words >> v) || v < 0.0) return Fail(error, line, "profile needs nine weights of 0 or more");
        sum += v;
      }
      if (sum <= 0.0) return Fail(error, line, "profile weights sum to 0");
      s->profiles.push_back(w);
    } else {
      return Fail(error, line, "unknown key '" + key + "'");
    }
    std::string extra;
    // Also catches a tenth profile weight.
    if (words >> extra) return Fail(error, line, "unexpected '" + extra + "'");
  }
  // From here on, line is the last line read, since a missing entry has no line of its own.
  if (!s->batter.set || !s->pitcher.set) return Fail(error, line, "both chart ramps are needed");
  for (i32 p = 0; p < 9; ++p)
    if (!s->defence[static_cast<size_t>(p)].set || !s->fieldAcc[static_cast<size_t>(p)].set)
      return Fail(error, line, "defence and fieldacc are needed for positions 1-9");
  if (s->profiles.size() * 3 != SIMTABLEGEN_PROFILES) return Fail(error, line, "seven profiles are needed");
  return true;
}

std::vector<u8> Table(u32 rowSize, u32 rows) {
  std::vector<u8> t(STATS_FILE_HEADER_SIZE + static_cast<size_t>(rowSize) * rows, 0);
  WriteLE32(t.data(), rowSize);  // words 0 and 1 are not read by the game
  WriteLE32(t.data() + 4, 1);
  WriteLE32(t.data() + STATS_FILE_COUNT_OFFSET, rows);
  return t;
}

// Columns count 4-byte floats, rows count rowSize bytes; the caller keeps both within the table.
void Put(std::vector<u8>& t, u32 rowSize, u32 row, u32 column, double v) {
  WriteLEF32(t.data() + STATS_FILE_HEADER_SIZE + static_cast<size_t>(row) * rowSize + 4u * column, static_cast<f32>(v));
}

// A right-handed row mirrored: 1B with 3B, 2B with SS, LF with RF.
std::array<double, 9> Mirror(const std::array<double, 9>& w) {
  return {w[0], w[1], w[4], w[5], w[2], w[3], w[8], w[7], w[6]};
}

// Scales the weights to fractions that sum to 1, so 2 out of a total of 10 is stored as 0.2. The
// sum must be above 0, which Parse ensures.
void PutProfile(std::vector<u8>& t, u32 row, const std::array<double, 9>& w) {
  double sum = 0.0;
  for (double v : w) sum += v;
  for (u32 p = 0; p < 9; ++p) Put(t, sizeof(BattersHitsRow), row, p, w[p] / sum);
}

}  // namespace

bool SimTableGen_Build(const std::string& text, std::vector<SimTableFile>* out, std::string* error) {
  Source s;
  if (!Parse(text, &s, error)) return false;
  // Cleared only after a good parse, so a failure leaves the caller's list as it was.
  out->clear();
  std::vector<u8> chart = Table(sizeof(RatingChartRow), SIM_RATING_ROWS);
  std::vector<u8> hits = Table(sizeof(BattersHitsRow), SIMTABLEGEN_PROFILES);
  std::vector<u8> adj = Table(sizeof(DefensiveAdjRow), SIM_RATING_ROWS);
  std::vector<u8> acc = Table(sizeof(FieldAccRow), SIM_RATING_ROWS);
  for (u32 r = 0; r < SIM_RATING_ROWS; ++r) {
    const i32 rating = static_cast<i32>(r);
    Put(chart, sizeof(RatingChartRow), r, SIM_CHART_BATTER_COLUMN, s.batter.At(rating));
    Put(chart, sizeof(RatingChartRow), r, SIM_CHART_PITCHER_COLUMN, s.pitcher.At(rating));
    for (u32 p = 0; p < 9; ++p) {
      Put(adj, sizeof(DefensiveAdjRow), r, p, s.defence[p].At(rating));
      Put(acc, sizeof(FieldAccRow), r, p, s.fieldAcc[p].At(rating));
    }
  }
  const u32 kinds = SIMTABLEGEN_PROFILES / 3;
  for (u32 k = 0; k < kinds; ++k) {
    const std::array<double, 9>& right = s.profiles[k];
    const std::array<double, 9> left = Mirror(right);
    std::array<double, 9> both{};
    double sr = 0.0, sl = 0.0;
    for (u32 p = 0; p < 9; ++p) {
      sr += right[p];
      sl += left[p];
    }
    // Each side is scaled before averaging so that both hands count equally: shares of 0.3 and 0.1
    // at mirrored positions both become 0.2.
    for (u32 p = 0; p < 9; ++p) both[p] = (right[p] / sr + left[p] / sl) / 2.0;
    PutProfile(hits, k, right);
    PutProfile(hits, kinds + k, left);
    PutProfile(hits, 2 * kinds + k, both);
  }
  out->push_back({SIM_TABLES[SIM_TABLE_RATING_CHART].name, std::move(chart)});
  out->push_back({SIM_TABLES[SIM_TABLE_BATTERS_HITS].name, std::move(hits)});
  out->push_back({SIM_TABLES[SIM_TABLE_DEFENSIVE_ADJ].name, std::move(adj)});
  out->push_back({SIM_TABLES[SIM_TABLE_FIELD_ACC].name, std::move(acc)});
  return true;
}

i32 SimTableGen_ProfileFor(char bats, i32 power) {
  // Rows of a group in the source's order: neutral, pull-gb, pull-fb,
  // spray-gb, spray-fb, oppo-gb, oppo-fb; by power band of ten from below 25.
  static constexpr i32 BY_POWER[7] = {5, 3, 1, 0, 6, 4, 2};
  // Power 25-34 is band 1 and 75 or more is band 6. Low powers need their own case, as power 0
  // would otherwise give band -1.
  i32 band = power < 25 ? 0 : (power - 15) / 10;
  if (band > 6) band = 6;
  const i32 group = bats == 'L' ? 1 : bats == 'S' ? 2 : 0;
  // A left-handed batter of power 60 has band 4, so 7 + 6 = row 13.
  return group * static_cast<i32>(SIMTABLEGEN_PROFILES / 3) + BY_POWER[band];
}
