// Fixture of the playoff play tests: two small clubs (team 3 of the
// National League, team 20 of the American) with a few pitchers and
// hitters each, a hand-made box score over their league records, and a
// playoff record built by the playoffs' own builder.
#pragma once

#include <cstring>

#include "league/gstats.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "playoffs_fixture.h"
#include "roster/lineup.h"
#include "season/playoffs.h"
#include "season_support.h"

class PlayoffsPlayTest : public SeasonTest {
 protected:
  static constexpr i32 kNational = 3, kAmerican = 20;
  void SetUp() override {
    SeasonTest::SetUp();
    PlayerTable t;
    // Pitchers ids 10x / 20x, rotation slots 1-3; hitters 11x / 21x.
    for (const i32 team : {kNational, kAmerican}) {
      const i32 base = team == kNational ? 100 : 200;
      for (i32 k = 1; k <= 3; ++k) {
        PlayerRecord& p = t.Add(base + k, 1, team);
        PR_SetI8(&p, PR_ROTATION_SLOT, k);
        PR_SetI8(&p, PR_STAMINA, 102);
        PR_SetI8(&p, PR_ENERGY, 50);
      }
      for (i32 k = 1; k <= 9; ++k) t.Add(base + 10 + k, k == 1 ? 2 : k, team);
    }
    Load(t);
    for (const i32 team : {kNational, kAmerican}) {
      TeamDB_GetTeam(team)[TR_NEXT_ROTATION] = 2;
      TeamDB_GetTeam(team)[TR_ROTATION_SIZE] = 3;
      TeamDB_GetTeam(team)[TR_BALLPARK] = static_cast<u8>(team == kNational ? 6 : 11);
    }
    ClearBox();
    Lineup_Clear();
  }
  void TearDown() override {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    Lineup_Clear();
    SeasonTest::TearDown();
  }
  static PlayerRecord* Rec(i32 id) { return StatsDB_FindLeaguePlayerById(id); }
  static void ClearBox() {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    for (GStatsBaseSlot& s : gGameStats.bases) s = {GSTATS_BASE_EMPTY, {}, 3, 0};
    gGameStats.teamA.side = 1;
    gGameStats.teamB.side = 0;
  }
  // A game's box score: the visitors (side 0) and the home team with their
  // runs, one inning.
  static void Box(i32 away, i32 awayRuns, i32 home, i32 homeRuns) {
    ClearBox();
    const i32 teams[2] = {away, home}, runs[2] = {awayRuns, homeRuns};
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* b = GStats_GetTeamBlock(side);
      b->team = static_cast<u32>(teams[side] + 1);
      b->inning = 1;
      b->innings[0].c[IL_RUNS] = static_cast<u8>(runs[side]);
    }
  }
  static GamePlayerLine* Line(i32 side, i32 id) {
    GameStatsTeam* b = GStats_GetTeamBlock(side);
    GamePlayerLine* l = &b->lines[b->lineCount++];
    WriteLE32(l->b + GPL_PLAYER, GStats_PlayerRef(Rec(id)));
    return l;
  }
  // The side's current pitcher, with or without the win.
  static GamePlayerLine* Pitcher(i32 side, i32 id, bool win, i32 pitches = 0) {
    GamePlayerLine* l = Line(side, id);
    l->b[GPL_WIN] = win ? 1 : 0;
    WriteLE16(l->b + GPL_PITCHES, static_cast<u16>(pitches));
    GStats_GetTeamBlock(side)->currentPitcher = GStats_LineOffset(l);
    return l;
  }
};
