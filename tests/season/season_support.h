// Fixture of the season tests: the league tests' program start (a game
// heap, an empty image, the season's slots sized), a table of 30 clubs and
// a clean stand-in log.
#pragma once

#include "../league/league_support.h"
#include "base/standin_log.h"
#include "season/season.h"
#include "season_fixture.h"

class SeasonTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    const std::vector<u8> teams = MakeTeamTable(0);
    TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
    StandIn_ClearLog();
  }
  void TearDown() override {
    Season_Detach();
    Playoffs_Detach();
    Pregame_SetRecord(nullptr);
    LeagueTest::TearDown();
  }
};
