// Team weaknesses and the manager rating.
#include "season/team_assessment.h"

#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "season/calendar.h"
#include "season/season.h"
#include "season/season_record.h"

// Compares the 30 clubs in two ways. For weaknesses, a due assessment values every club in four
// categories, ranks them and stores one category per club in the season record, where later calls
// read it. For the manager rating, the shared team table is sorted anew for each listed field and
// the club's places are summed and graded.
const i32 kManagerRatingFields[MANAGER_RATING_FIELD_COUNT] = {200, 230, 220, 233, 232, 234, 236, 272, 290, 267, 262};

namespace {

constexpr i32 kClubs = 30;
constexpr i32 kCategories = 4;
constexpr i32 kWeakRank = 11;
constexpr i32 kDaysBetween = 30;
constexpr i32 kHittingContact = 0, kHittingPower = 1, kHittingSpeed = 2;

bool AssessmentDue(const u8* record) {
  const i32 today = Calendar_DayNumber(record + SEASON_TODAY);
  // On this day and on the assessment date every call assesses again, even if one was already made
  // that day.
  if (today == Calendar_DayNumber(record + SEASON_OPENING_DAY)) return true;
  if (today == Calendar_DayNumber(record + SEASON_ASSESSMENT_DATE)) return true;
  // Strictly more than the gap: after an assessment on day 100, day 130 is not due and day 131 is.
  return today > Calendar_DayNumber(record + SEASON_LAST_ASSESSMENT) + kDaysBetween;
}

}  // namespace

void Season_RankWeaknesses(const i32 (*values)[4], i32* categories, i32 (*ranks)[4]) {
  for (i32 t = 0; t < kClubs; ++t) {
    i32 rank[kCategories];
    for (i32 c = 0; c < kCategories; ++c) {
      // The club's own value passes the test below too, so a sole leader ranks 2 and a sole last
      // club 31.
      rank[c] = 1;
      for (i32 o = 0; o < kClubs; ++o)
        if (values[o][c] >= values[t][c]) ++rank[c];
      if (ranks) ranks[t][c] = rank[c];
    }
    i32 worst = 0;
    for (i32 c = 1; c < kCategories; ++c)
      if (rank[c] > rank[worst]) worst = c;
    // A rank below 11 means at most eight other clubs equal or beat this one.
    categories[t] = rank[worst] < kWeakRank ? WEAKNESS_NONE : worst;
  }
}

i32 Season_AssessTeamWeaknesses(i32 team) {
  u8* record = Season_GetRecord();
  if (!record) return WEAKNESS_NONE;
  if (AssessmentDue(record)) {
    for (u32 b = 0; b < 4; ++b) record[SEASON_LAST_ASSESSMENT + b] = record[SEASON_TODAY + b];
    i32 values[kClubs][kCategories];
    for (i32 t = 0; t < kClubs; ++t) {
      // Hitting kinds and weakness categories are numbered differently: power is kind 1 but
      // category 0.
      values[t][WEAKNESS_POWER] = Rating_GetTeamHittingValue(t, kHittingPower, 0, 0);
      values[t][WEAKNESS_CONTACT] = Rating_GetTeamHittingValue(t, kHittingContact, 0, 0);
      values[t][WEAKNESS_SPEED] = Rating_GetTeamHittingValue(t, kHittingSpeed, 0, 0);
      values[t][WEAKNESS_DEFENCE] = Rating_GetTeamDefenceValue(t);
    }
    i32 categories[kClubs];
    Season_RankWeaknesses(values, categories, nullptr);
    for (i32 t = 0; t < kClubs; ++t)
      WriteLE32(record + SEASON_WEAKNESS + 4 * t, static_cast<u32>(categories[t]));
  }
  // Checked after the assessment, so an out-of-range team still refreshes the stored categories
  // when one is due.
  if (team < 0 || team >= kClubs) return WEAKNESS_NONE;
  return static_cast<i32>(ReadLE32(record + SEASON_WEAKNESS + 4 * team));
}

i32 Team_GetStatRankOf(i32 field, const u8* team) {
  if (!team) return kClubs;
  if (field == TF_ERA) TeamDB_SortByFieldReverse(field);
  else TeamDB_SortByField(field);
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  i32 place = 1;
  for (u32* s = TeamDB_NextMatch(nullptr, kAll, 0); s; s = TeamDB_NextMatch(s, kAll, 0), ++place)
    if (TeamDB_SlotTeam(s)[TR_INDEX] == team[TR_INDEX]) return place;
  return kClubs;
}

i32 Team_GetStatRank(i32 field) { return Team_GetStatRankOf(field, TeamDB_GetTeam(Franchise_GetUserTeam())); }

// Both divisions truncate: a sum of 60 gives 5, then 2, so the rating is 29.
i32 Team_ManagerRatingFromRankSum(i32 sum) { return 31 - (sum / MANAGER_RATING_FIELD_COUNT) / 2; }

// A null team ranks 30 in each field, which sums to 330 and gives 16.
i32 Team_GetManagerRatingOf(const u8* team) {
  i32 sum = 0;
  for (i32 field : kManagerRatingFields) sum += Team_GetStatRankOf(field, team);
  return Team_ManagerRatingFromRankSum(sum);
}

i32 Team_GetManagerRating() { return Team_GetManagerRatingOf(TeamDB_GetTeam(Franchise_GetUserTeam())); }
