// The derived values that lean on the ratings, the season and the history:
// the lineup-variant partner and share (246, 247), the injury rating and
// condition values (214, 216, 260, 261), and the award and progress scores
// (248-253, 288, 289). Scores 250, 251 and 288 are worked in floating point
// and truncated at the end; 252 and 289 in integers.
#include <initializer_list>

#include "league/career.h"
#include "league/fields_local.h"
#include "league/neighbours.h"
#include "league/ratings.h"
#include "league/statsdb_local.h"

namespace {

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }
i32 W(const PlayerRecord* r, u32 at) { return PR_GetI16(r, at); }
f32 F(i32 v) { return static_cast<f32>(v); }

// Another computed field, read through its accessor without touching the
// database's "last accessor field".
i32 Field(const PlayerRecord* r, i32 id) {
  // The read goes straight to the accessor because StatsDB_GetPlayerField would overwrite
  // gStatsDB.accessorField while an outer field is still being worked out.
  const FieldAccessor* a = StatsDB_GetFieldDescriptor(static_cast<StatField>(id))->accessor;
  // A stored field has no accessor and reads as 0 here, so pass computed ids only.
  return a && a->asInt ? a->asInt(r, static_cast<StatField>(id)) : 0;
}
f32 FieldFloat(const PlayerRecord* r, i32 id) {
  const FieldAccessor* a = StatsDB_GetFieldDescriptor(static_cast<StatField>(id))->accessor;
  return a && a->asFloat ? a->asFloat(r, static_cast<StatField>(id)) : 0.0f;
}

// The lineup variant 0-3 of the season's selectors: designated hitter
// + 2 x against a right-handed pitcher.
u32 Variant() {
  // With both selectors at 1 the variant is 1 + 2 = 3. The clamp keeps the result inside the four
  // per-variant entries of the record.
  const i32 v = Season_GetLineupVariantDH() + 2 * Season_GetLineupVariantRHP();
  return static_cast<u32>(v < 0 ? 0 : v > 3 ? 3 : v);
}

const char* PartnerName(const PlayerRecord* r, StatField) {
  if (PR_IsPitcher(r)) return " - ";
  const u32 v = Variant();
  // Partner ids are 16-bit, so variants lie two bytes apart; the shares below are single bytes,
  // one apart.
  const i32 id = W(r, PR_PARTNER + 2 * v);
  if (id < 0 || B(r, PR_PARTNER_SHARE + v) >= 100) return " - ";
  const PlayerRecord* partner = StatsDB_FindPlayerById(id);
  if (!partner) return " - ";
  // The accessor is called directly, which leaves the database's last accessor field on the
  // partner id.
  return FIELD_ACC_SHORT_NAME.asText(partner, StatField::SHORT_NAME);
}

// The record keeps the complement: a stored 30 shows as 70. Pitchers get 0 whatever is stored.
i32 LineupShare(const PlayerRecord* r, StatField) {
  return PR_IsPitcher(r) ? 0 : 100 - B(r, PR_PARTNER_SHARE + Variant());
}

i32 Condition(const PlayerRecord* r, StatField f) {
  switch (StatField_Id(f)) {
    case 214: return B(r, PR_INJURY_KIND);  // the injury's row: the roster code's
    // Whole-number average of the two attributes: 81 and 90 give 85.
    case 216: return (StatsDB_GetAttributeByKind(r, 0) + StatsDB_GetAttributeByKind(r, 1)) / 2;
    default: return StatsDB_GetEnergyPercent(r);  // 260, 261
  }
}

// Games the player's team has had this season: games per team x the team's
// season fraction, truncated.
i32 TeamSeasonGames(const PlayerRecord* r) {
  // Callers must cope with 0 games: DefenceScore skips its playing-time test and PitcherScore
  // raises the count to 1.
  if (!Season_GetRecord()) return 0;
  return static_cast<i32>(F(Season_GetGamesPerTeam()) * Season_GetTeamSeasonFraction(B(r, PR_TEAM)));
}

// With `award` set, steals add 2 each and times caught cost 1; otherwise a flat 2 is added. A base
// of 100 with 10 steals and 4 caught gives 0.9 x 116 = 104 for the award, against 0.9 x 102 = 91
// without it. A negative team scores 0.
i32 HitterScore(const PlayerRecord* r, bool award) {
  if (B(r, PR_TEAM) < 0) return 0;
  const f32 base = F(B(r, PR_OVERALL)) / 10.0f + F(W(r, PR_HITS)) / 5.0f + F(Field(r, 200)) / 5.0f +
                   2.0f * F(W(r, PR_HOME_RUNS)) + F(W(r, PR_WALKS)) + 2.0f * F(W(r, PR_RUNS)) +
                   2.0f * F(W(r, PR_RBI)) + F(B(r, PR_HIT_BY_PITCH)) - 0.5f * F(W(r, PR_STRIKEOUTS));
  const f32 sum = award ? base + 2.0f * F(W(r, PR_STOLEN_BASES)) - F(B(r, PR_CAUGHT_STEALING)) : 2.0f + base;
  return static_cast<i32>(0.9f * sum);
}

i32 DefenceScore(const PlayerRecord* r) {
  if (B(r, PR_TEAM) < 0) return 0;
  const i32 g = TeamSeasonGames(r);
  // Each rating is divided before adding, so 79 and 79 give 3 + 3, not 7.
  const i32 sum = B(r, PR_FIELD_RATING_3) / 20 + B(r, PR_FIELD_RATING_1) / 20;
  const f32 limit = PR_IsPitcher(r) ? 0.1f : 0.5f;
  // A player at or under the limit keeps the ratings part only: a hitter with 40 award games of
  // 100 is at 0.4 and stops here. Testing g first avoids a division by zero and lets everyone
  // through before games are played.
  if (g != 0 && F(W(r, PR_AWARD_GAMES)) / F(g) <= limit) return sum;
  return sum + Field(r, 245) + Field(r, 244) / 5;
}

i32 PitcherScore(const PlayerRecord* r) {
  if (B(r, PR_TEAM) < 0) return 0;
  i32 g = TeamSeasonGames(r);
  // At least one game keeps the innings ratio below finite.
  if (g < 1) g = 1;
  const i32 ip = W(r, PR_INNINGS), kp = W(r, PR_STRIKEOUTS_PITCHED);
  // The full formula needs more than 0.43 innings per team game: after 100 games, 44 innings
  // qualify and 43 do not. Others fall to the small rating-only score at the end.
  if (F(ip) / F(g) > 0.43f && ip >= 1) {
    // Everything in `inner` counts eightfold. Field 272 is measured against 5: a value of 3.0 adds
    // 20 here, so 160 in the end, and one above 5 subtracts. The strikeout term divides integers,
    // so only whole strikeouts per inning count.
    const f32 inner = F(B(r, PR_SAVES)) / 2.3f + F(B(r, PR_COMPLETE_GAMES)) + 1.8f * F(B(r, PR_WINS)) +
                      10.0f * (5.0f - FieldFloat(r, 272)) - 0.5f * F(B(r, PR_LOSSES)) +
                      2.5f * F(B(r, PR_SHUTOUTS)) + 5.0f * F(kp / ip);
    return static_cast<i32>(F(kp) / 8.0f + 8.0f * inner);
  }
  return static_cast<i32>(F(B(r, PR_OVERALL)) / 50.0f);
}

i32 ReliefScore(const PlayerRecord* r) {
  if (!PR_IsPitcher(r) || PR_GetChar(r, PR_STAFF_ROLE) == 'S') return 0;
  const i32 w = B(r, PR_WINS), sv = B(r, PR_SAVES);
  // Each save opportunity not converted costs 2. With 3 wins, overall 80, 30 saves in 35
  // opportunities and 4 losses: 6 + 4 + 90 - 10 - 8 = 82.
  return 2 * w + B(r, PR_OVERALL) / 20 + 3 * sv - 2 * (B(r, PR_SAVE_OPPORTUNITIES) - sv) - 2 * B(r, PR_LOSSES);
}

i32 RookieScore(const PlayerRecord* r) {
  // Both tests must hold: under four archived seasons, and archived totals below 50 for pitchers
  // or 130 for hitters. The two kinds of player are tested on different archive rows.
  const bool fewSeasons = B(r, PR_ARCHIVED_SEASONS) < 4;
  if (PR_IsPitcher(r)) return fewSeasons && W(r, PR_ARCH_SB_OR_INNINGS) < 50 ? PitcherScore(r) : 0;
  return fewSeasons && W(r, PR_ARCH_AB_OR_WINS) < 130 ? HitterScore(r, true) : 0;
}

// Points of a value against thresholds, best first: the first threshold
// passed gives `top` - its position.
template <typename T, typename Pass>
i32 Points(T value, std::initializer_list<T> limits, i32 top, Pass pass) {
  // `top` must be at least the number of limits, or a late pass would score 0 or less.
  i32 points = top;
  for (T limit : limits) {
    if (pass(value, limit)) return points;
    --points;
  }
  return 0;
}
// The choice of comparison settles ties: AtLeast and AtMost pass a value equal to the limit, Below
// and Above do not.
auto AtLeast = [](auto v, auto l) { return v >= l; };
auto AtMost = [](auto v, auto l) { return v <= l; };
auto Below = [](auto v, auto l) { return v < l; };
auto Above = [](auto v, auto l) { return v > l; };

// Batting average points (10 at .350 and better).
i32 AveragePoints(f32 a) {
  // An average of .280 misses four limits and passes .275, giving 10 - 4 = 6.
  return Points(a, {0.35f, 0.33f, 0.315f, 0.3f, 0.275f, 0.26f, 0.25f, 0.23f, 0.21f, 0.15f}, 10, AtLeast);
}

i32 ExpectedPerformance(const PlayerRecord* r) {
  // Overall 90 gives 30; anything under 45 comes out at zero or below.
  if (PR_IsPitcher(r)) return static_cast<i32>(F(B(r, PR_OVERALL) - 45) / 1.5f);
  const f32 a = Sim_EstimateRate(r, 2);
  const f32 hr = Sim_EstimateRate(r, 5);
  const f32 walks = Sim_EstimateRate(r, 1);
  // Rates are inverted into chances per event, where fewer is better: a rate of 0.04 becomes 25,
  // which first passes at 30 and earns 6.
  const f32 b = hr == 0.0f ? 0.0f : 1.0f / hr;
  const f32 c = walks == 0.0f ? 0.0f : 1.0f / walks;
  // The attribute is a percentage of the chances that are not hits: a = .250 and 16 give 0.12, so
  // e is about 8.3 and earns 2.
  const f32 eDen = (1.0f - a) * F(B(r, PR_COACHED_ATTR_A)) / 100.0f;
  const f32 e = eDen == 0.0f ? 0.0f : 1.0f / eDen;
  i32 sum = AveragePoints(a);
  sum += Points(b, {6.0f, 10.0f, 15.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 75.0f, 100.0f}, 10, AtMost);
  sum += Points(c, {4.0f, 7.0f, 10.0f, 12.0f, 18.0f}, 5, AtMost);
  sum += Points(e, {10.0f, 7.0f, 5.0f}, 3, AtLeast);
  sum += 5 * B(r, PR_BAT_RATING_2) / 100;
  return sum;
}

// The season's games per team; a program with no season record measures
// against a full 162-game season.
i32 SeasonGames() {
  const i32 g = Season_GetRecord() ? Season_GetGamesPerTeam() : 162;
  return g;
}

i32 ActualPerformance(const PlayerRecord* r) {
  HistoryLine h;
  if (!StatsDB_ReadHistoryLine(StatsDB_GetNewestHistoryIndex(r), &h)) return 0;
  const i32 G = SeasonGames();
  if (!PR_IsPitcher(r)) {
    // History rows are shared between hitters and pitchers, so the same members are read with
    // other meanings further down.
    const i32 ab = h.atBatsOrWins, hits = h.hits, hr = h.homeRunsOrCG, bb = h.walks, k = h.strikeouts,
              sb = h.stolenOrInnings;
    i32 s = 0;
    if (hits != 0 && ab > 0) s += AveragePoints(F(hits) / F(ab));
    // The ratio is truncated: 500 at-bats and 30 homers give 16, which is below 21 and earns 7.
    // Under 21 at-bats the ratio is not scored.
    if (ab >= 21 && hr > 0) s += Points(ab / hr, {7, 11, 16, 21, 31, 41, 51, 61, 76, 101}, 10, Below);
    if (ab >= 21 && bb >= 2) s += Points((ab + bb) / bb, {5, 8, 11, 13, 19}, 5, Below);
    if (ab >= 21 && k >= 2) s += Points(ab / k, {10, 7, 5}, 3, AtLeast);
    if (ab > 0 && sb >= 2) s += Points(ab / sb, {11, 13, 16, 21, 26}, 5, Below);
    f32 factor = 0.4f;
    // At-bat steps shrink with the season: at 81 games the 1.2 factor needs 600 x 81 / 162 = 300.
    if (ab >= 600 * G / 162) factor = 1.2f;
    else if (ab >= 500 * G / 162) factor = 1.1f;
    else if (ab >= 400 * G / 162) factor = 1.0f;
    else if (ab >= 300 * G / 162) factor = 0.85f;
    else if (ab >= 150 * G / 162) factor = 0.65f;
    return static_cast<i32>(F(s) * factor);
  }
  const i32 ip = h.stolenOrInnings, er = h.runsOrEarned, kp = h.strikeouts, w = h.atBatsOrWins,
            l = h.doublesOrLosses, sv = h.triplesOrSaves;
  i32 s = 0;
  if (ip >= 3) {
    // 60 earned runs in 200 innings make 2.7, first below 2.75, for 15 points.
    const f32 era = 9.0f * F(er) / F(ip);
    s += Points(era, {2.0f, 2.15f, 2.3f, 2.45f, 2.6f, 2.75f, 2.9f, 3.05f, 3.2f, 3.4f, 3.6f, 3.8f, 4.0f, 4.2f, 4.4f,
                      4.6f, 4.8f, 5.0f, 5.2f, 5.4f},
                20, Below);
    s += Points(F(kp) / F(ip), {1.44f, 1.22f, 1.0f, 0.88f, 0.77f, 0.66f, 0.61f, 0.55f, 0.5f, 0.44f}, 10, Above);
  }
  if (w > 0) {
    const i32 d = w + l;
    // A win is required, so d cannot be zero. In a 162-game season 15-10 is 25 decisions and
    // exactly .600, which is not above .6 and earns 5; with 5 to 16 decisions the shorter scale
    // tops out at 5.
    const f32 pct = F(w) / F(d);
    if (d > 16 * G / 162) s += Points(pct, {0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f, 0.5f, 0.4f, 0.3f, 0.2f}, 10, Above);
    else if (d > 4 * G / 162) s += Points(pct, {0.8f, 0.7f, 0.6f, 0.5f, 0.4f}, 5, Above);
  }
  // Saves are projected to 162 games: 20 saves at 81 games count as 40 and earn 8.
  if (sv > 0 && G > 0) s += Points(162 * sv / G, {50, 45, 40, 35, 30, 28, 26, 24, 22, 20}, 10, AtLeast);
  return s;
}

// These cases must match the ids that BuildTable gives to FIELD_ACC_SCORES; an id without a case
// reads 0.
i32 Scores(const PlayerRecord* r, StatField f) {
  switch (StatField_Id(f)) {
    case 248: return ExpectedPerformance(r);
    case 249: return ActualPerformance(r);
    case 250: return HitterScore(r, true);
    case 251: return HitterScore(r, false);
    case 252: return DefenceScore(r);
    case 253: return RookieScore(r);
    case 288: return PitcherScore(r);
    case 289: return ReliefScore(r);
    default: return 0;
  }
}

}  // namespace

// The slots are integer, float and text; the field getters turn an empty slot into 0, 0.0f or "".
const FieldAccessor FIELD_ACC_PARTNER_NAME = {nullptr, nullptr, PartnerName};
const FieldAccessor FIELD_ACC_CONDITION = {Condition, nullptr, nullptr};
const FieldAccessor FIELD_ACC_LINEUP_SHARE = {LineupShare, nullptr, nullptr};
const FieldAccessor FIELD_ACC_SCORES = {Scores, nullptr, nullptr};
