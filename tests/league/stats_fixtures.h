// Shared helpers of the ratings, derived, career and box-score tests: a
// season record to attach, history entries and the neighbour stand-ins at
// rest.
#pragma once

#include <vector>

#include "franchise/franchise.h"
#include "franchise/franchise_standin.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/neighbours_stats_standin.h"
#include "league/ratings.h"
#include "league_support.h"

class StatsTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    Stats_StandinResetNeighbours();
    Staff_StandinSetCoachingEnabled(0);
    StatsDB_ClearUserCoaches();
    Info_SetHistoryEntryIndex(-1);
    season_.assign(SEASON_RECORD_SIZE, 0);
  }
  void TearDown() override {
    Season_StandinSet(nullptr, 0, 1);
    LeagueTest::TearDown();
  }
  // A season of `games` per team; today before (true) or on the regular
  // season's last day.
  void AttachSeason(i32 games, bool beforeLastDay) {
    WriteLE32(season_.data() + 8, static_cast<u32>(games));
    season_[SEASON_LAST_REGULAR_DAY + 1] = 8;  // September 30
    season_[SEASON_LAST_REGULAR_DAY + 2] = 30;
    season_[SEASON_TODAY + 1] = 8;
    season_[SEASON_TODAY + 2] = static_cast<u8>(beforeLastDay ? 29 : 30);
    Season_StandinSet(season_.data(), 0, 1);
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
  std::vector<u8> season_;
};
