// The All-Star teams: each side's 25 picked from its league by the votes
// and copied into the game team database with lineups and a rotation; the
// ballot box that shows the count; the All-Star game's ballpark.
#include <cstdio>
#include <cstring>

#include "base/rand.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "roster/lineup_builder.h"
#include "screens/listview.h"
#include "season/allstar.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season/season_select.h"

namespace {

constexpr u16 Q_POSITION = StatField_Id(StatField::POSITION);
constexpr u16 Q_ACTIVE = StatField_Id(StatField::ROSTER_STATUS);  // value 0: majors, off the DL
constexpr u16 Q_HEALTHY = StatField_Id(StatField::INJURY_DAYS);   // value 0: no injury days

constexpr u32 VOTE_BOX_DELAY = 90;  // frames before the first counting step

// The roster's shape: one player at each infield position and catcher,
// then these counts, in this order.
constexpr i32 OUTFIELDERS = 3, STARTERS = 2, OTHER_PITCHERS = 2, MORE_PITCHERS = 5, MORE_HITTERS = 8;
static_assert(5 + OUTFIELDERS + STARTERS + OTHER_PITCHERS + MORE_PITCHERS + MORE_HITTERS == ALLSTAR_TEAM_SIZE);

// The first-year and second-year All-Star ballparks.
constexpr i32 FIRST_YEAR_BALLPARK = 7, SECOND_YEAR_BALLPARK = 22;

struct Picker {
  PlayerRecord* list[ALLSTAR_TEAM_SIZE];
  i32 count;
  i32 league;

  // Walks the league's healthy active candidates matching the term from
  // the top of the view; adds the first `wanted` the test takes.
  template <class T>
  void Take(u16 code, i32 value, i32 wanted, T test) {
    const StatQuery q[] = {{QUERY_LEAGUE, league}, {code, value}, {Q_ACTIVE, 0}, {Q_HEALTHY, 0}, {QUERY_END, 0}};
    i32 added = 0;
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s && added < wanted && count < ALLSTAR_TEAM_SIZE;
         s = StatsDB_NextMatch(s, q, 0)) {
      PlayerRecord* r = StatsDB_SlotRecord(s);
      if (!test(r)) continue;
      list[count++] = r;
      ++added;
    }
  }
};

bool IsStarter(const PlayerRecord* r) { return PR_GetChar(r, PR_STAFF_ROLE) == 'S'; }

}  // namespace

i32 AllStar_IsInList(PlayerRecord* const* list, i32 count, const PlayerRecord* player) {
  for (i32 k = 0; k < count; ++k)
    if (list[k] == player) return 1;
  return 0;
}

void AllStar_BuildTeam(i32 side, i32 code) {
  if (Season_GetRecord()) AllStar_ScoreAllPlayers();
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  StatsDB_SortByField(ALLSTAR_VOTE_FIELD);
  Picker p{};
  p.league = code == ALLSTAR_TEAM_NL ? 0 : 1;
  const auto any = [](const PlayerRecord*) { return true; };
  for (i32 position = 2; position <= 6; ++position) p.Take(Q_POSITION, position, 1, any);
  p.Take(QUERY_POSITION_NOT, 1, OUTFIELDERS, [](const PlayerRecord* r) {
    const i32 position = PR_GetI8(r, PR_POSITION);
    return position >= 7 && position <= 9;
  });
  p.Take(Q_POSITION, 1, STARTERS, IsStarter);
  p.Take(Q_POSITION, 1, OTHER_PITCHERS, [](const PlayerRecord* r) { return !IsStarter(r); });
  p.Take(Q_POSITION, 1, MORE_PITCHERS, [&](const PlayerRecord* r) { return !AllStar_IsInList(p.list, p.count, r); });
  p.Take(QUERY_POSITION_NOT, 1, MORE_HITTERS,
         [&](const PlayerRecord* r) { return !AllStar_IsInList(p.list, p.count, r) && !PR_IsPitcher(r); });
  // The game log (tests): the side's players by id, and how many of them
  // come from the side's own league.
  char line[400];
  i32 at = std::snprintf(line, sizeof line, "allstar side=%d team=%d", static_cast<int>(side), static_cast<int>(code));
  i32 own = 0;
  for (i32 k = 0; k < p.count; ++k) {
    const i32 team = PR_GetI8(p.list[k], PR_TEAM);
    if (team >= 0 && (team < 16 ? 0 : 1) == p.league) ++own;
  }
  at += std::snprintf(line + at, sizeof line - at, " players=%d own-league=%d ids", static_cast<int>(p.count),
                      static_cast<int>(own));
  for (i32 k = 0; k < p.count && at < static_cast<i32>(sizeof line) - 8; ++k)
    at += std::snprintf(line + at, sizeof line - at, " %d", static_cast<int>(PR_GetI16(p.list[k], PR_PLAYER_ID)));
  Host_TestGameLogLine(line);
  for (i32 k = 0; k < p.count; ++k)
    if (PlayerRecord* copy = StatsDB_AddToGTDB(side, p.list[k])) StatsDB_SetPlayerTeam(copy, code, 1);
  StatsDB_BuildGTDB(-1, -1);
  RosterAI_BuildLineupsForTeams(side, code, code, 0);
  RosterAI_BuildRotation(side, code, code);
  StatsDB_EndGTDB(0);
}

i32 Season_PickAllStarBallpark(i32 nationalHosts) {
  const i32 year = Franchise_GetYear();
  if (year == FRANCHISE_FIRST_YEAR) return FIRST_YEAR_BALLPARK;
  if (year == FRANCHISE_FIRST_YEAR + 1) return SECOND_YEAR_BALLPARK;
  if (nationalHosts) return Rand_Int(&gRandSecond) % 16;
  return Rand_Int(&gRandSecond) % 14 + 16;
}

int Season_AllStarVoteProgress(int event, int, char* text) {
  switch (event) {
    case 0: gSeasonDay.voteStep = 0; break;
    case 1:
      gSeasonDay.voteStep = 1;
      gSeasonDay.voteDelay = VOTE_BOX_DELAY;
      break;
    case 4: {
      if (!text) break;
      const u8* record = Season_GetRecord();
      const bool past = record && Season_GetAllStarDayNumber() < Calendar_DayNumber(record + SEASON_TODAY);
      std::strcpy(text, past ? "Computing All-Star vote totals!" : "Collecting votes for this year's All-Star team!");
      break;
    }
    case 2:
      if (gSeasonDay.voteDelay > 0) {
        --gSeasonDay.voteDelay;
        break;
      }
      if (!AllStar_CountVotesStep()) break;
      {
        gSeasonDay.voteStep = 0;
        const u8* team = TeamDB_GetTeam(Season_GetSideTeam(0));
        gSeasonDay.allStarLeague = team && team[TR_LEAGUE] != 'N' ? 1 : 0;
        ListView_SetLeagueFilter(0, static_cast<i32>(gSeasonDay.allStarLeague));
        DMV_CloseDialog();
      }
      break;
    default: break;
  }
  return 0;
}
