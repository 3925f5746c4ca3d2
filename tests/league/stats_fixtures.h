// Shared helpers of the ratings, derived, career and box-score tests: a
// season record to attach, history entries and the neighbour stand-ins at
// rest.
#pragma once

#include <vector>

#include "franchise/franchise.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/ratings.h"
#include "league_support.h"

class StatsTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    CoachDB_Clear();
    StatsDB_ClearUserCoaches();
    Info_SetHistoryEntryIndex(-1);
  }
  void TearDown() override {
    Season_Detach();
    LeagueTest::TearDown();
  }
  // A season of `games` per team ending on September 30; today the day
  // before (true) or the end of the regular season's last day.
  void AttachSeason(i32 games, bool beforeLastDay) {
    season_ = SeasonFixture();
    season_.GamesPerTeam(games).LastDay(8, 30).Today(8, beforeLastDay ? 29 : 30, beforeLastDay ? 0 : 2359);
    season_.Attach();
  }
  // Writes a one-entry history chain for the record: {at-bats or wins,
  // hits, strikeouts, stolen bases or innings, games, walks, home runs or
  // complete games, rbi or shutouts, runs or earned runs, doubles or losses,
  // triples or saves}.
  static void SetHistory(PlayerRecord* r, i32 index, i32 year, std::vector<i32> v) {
    v.resize(11, 0);
    u8* e = StatsDB_GetHistoryArea() + index * STATS_HISTORY_ENTRY_SIZE;
    WriteLE16(e, 0);
    WriteLE16(e + 2, static_cast<u16>(year));
    WriteLE16(e + 4, static_cast<u16>(v[0]));
    WriteLE16(e + 6, static_cast<u16>(v[1]));
    WriteLE16(e + 8, static_cast<u16>(v[2]));
    WriteLE16(e + 10, static_cast<u16>(v[3]));
    for (u32 i = 0; i < 7; ++i) e[12 + i] = static_cast<u8>(v[4 + i]);
    PR_SetI16(r, PR_HISTORY_HEAD, index);
  }
  SeasonFixture season_;
};
