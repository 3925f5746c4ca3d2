// The season's awards for both leagues, the season's rate records checked
// against the records book, and the book emptied for a new career.
#include <cstring>
#include <utility>

#include "league/franchise_state.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/records.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "screens/trophy.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_record.h"

namespace {

// The slots' own "none": a league without a player the query takes.
constexpr u16 kNoWinner = 0xFFFF;

// Achievement kinds of the user records.
enum : i32 {
  // These numbers go unchanged to UserRec_RecordSeasonAward, so renumbering one changes what that
  // call receives. The -1 stops in Achievement and is not passed on.
  kBattingTitle = 0, kEraTitle = 1, kHomeRunTitle = 2, kStolenBaseTitle = 3, kStrikeoutTitle = 4,
  kGoldGlove = 5, kMostValuable = 6, kPitcherOfYear = 7, kRookieOfYear = 8, kNoAchievement = -1,
};

// Chooses which filters Winner adds to the league filter: Position and Pitcher add two, League
// adds none.
enum class Shape { Position, League, Pitcher };

// The first player of the sorted view the query of that shape takes.
PlayerRecord* Winner(Shape shape, i32 league, i32 position) {
  // The unused entries are preset to QUERY_END. The longest shapes fill entries 1 and 2, so entry
  // 3 still ends the list.
  StatQuery query[4] = {{QUERY_LEAGUE, league}, {QUERY_END, 0}, {QUERY_END, 0}, {QUERY_END, 0}};
  if (shape == Shape::Position) {
    query[1] = {196, position};
    query[2] = {199, 0};
  } else if (shape == Shape::Pitcher) {
    query[1] = {199, 0};
    query[2] = {193, 0};
  }
  // Starting from null gives the first match in the view's present order, so the right Sort must
  // have run before this call.
  StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0);
  return s ? StatsDB_SlotRecord(s) : nullptr;
}

// Does nothing unless the winner plays for a team that has a user slot. The award slot written by
// Award does not depend on that.
void Achievement(i32 kind, const PlayerRecord* winner) {
  if (kind == kNoAchievement || !winner) return;
  if (Season_GetUserSlotOfTeam(PR_GetI8(winner, PR_TEAM)) >= 0) UserRec_RecordSeasonAward(kind, 3, winner);
}

// Stores the winner's id in the slot (none: 0xFFFF) and gives the user his
// achievement.
void Award(u8* record, u32 slot, Shape shape, i32 league, i32 position, i32 kind) {
  const PlayerRecord* winner = Winner(shape, league, position);
  WriteLE16(record + slot, winner ? static_cast<u16>(PR_GetI16(winner, PR_PLAYER_ID)) : kNoWinner);
  Achievement(kind, winner);
}

// Reorders the one shared stats view. The order holds until the next Sort, so the Award and Winner
// calls that rely on a field must stay directly behind its Sort.
void Sort(i32 field) { StatsDB_SortByField(static_cast<StatField>(field)); }

struct Best {
  i32 value;
  const PlayerRecord* holder;
};

// The book entry changes only on a strictly higher value. With 350 in the book, a new 350 keeps
// the old holder, while 351 replaces him and adds a news entry.
void SetSeasonRecord(u32 index, const Best& best, i32 newsKind) {
  const RecordBookSeasonEntry* entry = Records_GetCategoryAEntry(index);
  if (!best.holder || !entry || best.value <= static_cast<i32>(ReadLE32(entry->value))) return;
  const u8* record = Season_GetRecord();
  Records_SetCategoryAEntry(index, PR_GetText(best.holder, PR_NAME), Franchise_GetYear(), best.value);
  Franchise_AddNewsEntry(newsKind, record + SEASON_TODAY, best.holder, best.value);
}

}  // namespace

void Season_AwardSeasonHonours() {
  u8* record = Season_GetRecord();
  if (!record) return;
  Sort(252);
  for (i32 p = 1; p <= 9; ++p) {
    // Slots are two bytes wide and indexed by position from 1, so the two bytes at offset 0 are
    // left alone. The second league starts 20 bytes on: position 9 lands at +18 and +38.
    Award(record, SEASON_GOLD_GLOVE + 2 * p, Shape::Position, 0, p, kGoldGlove);
    Award(record, SEASON_GOLD_GLOVE + 20 + 2 * p, Shape::Position, 1, p, kGoldGlove);
  }
  Sort(251);
  for (i32 p = 1; p <= 9; ++p) Award(record, SEASON_BEST_HITTER_NL + 2 * p, Shape::Position, 0, p, kNoAchievement);
  for (i32 p = 2; p <= 9; ++p) Award(record, SEASON_BEST_HITTER_AL + 2 * p, Shape::Position, 1, p, kNoAchievement);
  // The second league's loop starts at position 2, so its position 1 slot is set to "none" here
  // and cannot keep an older id.
  WriteLE16(record + SEASON_BEST_HITTER_AL + 2, kNoWinner);
  Sort(250);
  Award(record, SEASON_MVP, Shape::League, 0, 0, kMostValuable);
  Award(record, SEASON_MVP + 2, Shape::League, 1, 0, kMostValuable);
  Sort(289);
  Award(record, SEASON_RELIEVER, Shape::Pitcher, 0, 0, kNoAchievement);
  Sort(289);
  Award(record, SEASON_RELIEVER + 2, Shape::Pitcher, 1, 0, kNoAchievement);
  Sort(288);
  Award(record, SEASON_PITCHER, Shape::Pitcher, 0, 0, kPitcherOfYear);
  Award(record, SEASON_PITCHER + 2, Shape::Pitcher, 1, 0, kPitcherOfYear);
  Sort(253);
  Award(record, SEASON_ROOKIE, Shape::League, 0, 0, kRookieOfYear);
  Award(record, SEASON_ROOKIE + 2, Shape::League, 1, 0, kRookieOfYear);
  struct Title {
    i32 field;
    Shape shape;
    i32 kind;
  };
  // These titles have no slot in the season record; they lead only to achievements, which is why
  // the loop calls Winner and Achievement rather than Award.
  static constexpr Title kTitles[] = {
      {203, Shape::League, kBattingTitle},  {273, Shape::Pitcher, kEraTitle},      {236, Shape::League, kStolenBaseTitle},
      {230, Shape::League, kHomeRunTitle},  {262, Shape::Pitcher, kStrikeoutTitle},
  };
  for (const Title& t : kTitles) {
    Sort(t.field);
    for (i32 league = 0; league < 2; ++league) Achievement(t.kind, Winner(t.shape, league, 0));
  }
}

void Season_RecordSeasonRateRecords() {
  const u8* record = Season_GetRecord();
  if (!record) return;
  // Starting at -1 lets even a value of 0 take the lead, and the null holder tells SetSeasonRecord
  // that nobody qualified.
  Best average{-1, nullptr}, slugging{-1, nullptr}, onBase{-1, nullptr}, sum{-1, nullptr};
  f32 bestEra = 10000.0f;
  const PlayerRecord* eraHolder = nullptr;
  static const StatQuery kActive[] = {{199, 0}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kActive, 0); s; s = StatsDB_NextMatch(s, kActive, 0)) {
    const PlayerRecord* p = StatsDB_SlotRecord(s);
    if (PR_IsPitcher(p)) {
      const f32 era = StatsDB_GetPlayerFieldFloat(p, StatField::ERA);
      // Lower is better here. The comparison is strict, so of two equal values the player met
      // first in the view keeps the lead.
      if (era < bestEra && StatsDB_IsPitchingQualified(p, StatField::QUALIFIED_ERA)) {
        bestEra = era;
        eraHolder = p;
      }
      // Pitchers stop here and do not compete for the four batting records.
      continue;
    }
    if (!StatsDB_IsBattingQualified(p, StatField::BATTING_AVERAGE)) continue;
    const i32 avg = StatsDB_GetPlayerField(p, StatField::BATTING_AVERAGE);
    const i32 slg = StatsDB_GetPlayerField(p, StatField::SLUGGING);
    const i32 obp = StatsDB_GetPlayerField(p, StatField::ON_BASE);
    // Four races are run in one pass. The last uses the sum of two fields: 500 and 380 compete as
    // 880, so its holder may lead neither field alone.
    for (auto [best, value] : {std::pair{&average, avg}, std::pair{&slugging, slg}, std::pair{&onBase, obp},
                               std::pair{&sum, slg + obp}}) {
      if (value > best->value) *best = Best{value, p};
    }
  }
  SetSeasonRecord(5, average, 37);
  SetSeasonRecord(7, slugging, 39);
  SetSeasonRecord(6, onBase, 38);
  SetSeasonRecord(8, sum, 40);
  const RecordBookSeasonEntry* era = Records_GetCategoryBEntry(3);
  // The book keeps this value as whole hundredths, cut off rather than rounded: 2.459 becomes 245.
  // Without a holder the start value gives 1000000, which the eraHolder test keeps out.
  const i32 hundredths = static_cast<i32>(100.0f * bestEra);
  if (eraHolder && era && hundredths < static_cast<i32>(ReadLE32(era->value))) {
    Records_SetCategoryBEntry(3, PR_GetText(eraHolder, PR_NAME), Franchise_GetYear(), hundredths);
    Franchise_AddNewsEntry(50, record + SEASON_TODAY, eraHolder, hundredths);
  }
}

void Records_ResetSeasonBook() {
  for (u32 k = 0; k < RECORDS_A_COUNT; ++k) Records_SetCategoryAEntry(k, "-", 0, 0);
  // Entry 3 is the one beaten by a lower value, so it is emptied to 9999. A 0 there could not be
  // undercut, and no new record would be accepted.
  for (u32 k = 0; k < RECORDS_B_COUNT; ++k) Records_SetCategoryBEntry(k, "-", 0, k == 3 ? 9999 : 0);
  for (u32 k = 0; k < RECORDS_C_COUNT; ++k) Records_SetCategoryCEntry(k, "-", 0);
  for (u32 k = 0; k < RECORDS_D_COUNT; ++k) Records_SetCategoryDEntry(k, "-", k == 3 ? 9999 : 0);
  // The entries below are written straight into the season record, so this part needs one. Without
  // it the function ends with the first four categories already emptied.
  u8* record = Season_GetRecord();
  if (!record) return;
  // Category E holds no holder name: its values alone are emptied.
  for (u32 k = 0; k < RECORDS_E_COUNT; ++k) {
    auto* e = reinterpret_cast<RecordBookGameEntry*>(record + RECORDS_E_OFFSET + k * sizeof(RecordBookGameEntry));
    WriteLE16(e->value, 0);
  }
}
