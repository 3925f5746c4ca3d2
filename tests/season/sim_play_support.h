// Two lineups of league players for the odds and the feed: the visitors'
// positions 1-9 are players 101-109, the home side's 201-209, each batting
// in the order of his position.
#pragma once

#include "roster/lineup.h"
#include "sim_support.h"

class SimPlayTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    PlayerTable players;
    for (i32 side = 0; side < 2; ++side)
      for (i32 p = 1; p <= 9; ++p) {
        PlayerRecord& r = players.Add(Id(side, p), p, side);
        r.bytes[PR_BATS] = 'R';
        r.bytes[PR_THROWS] = 'R';
        PR_SetI8(&r, PR_ENERGY, 100);
        PR_SetI8(&r, PR_STAMINA, 60);
      }
    Load(players);
    Lineup_Clear();
    Lineup_SetTeams(0, 1);
    for (i32 side = 0; side < 2; ++side)
      for (i32 p = 1; p <= 9; ++p) {
        LineupSlot& slot = Lineup_GetState()->sides[side].slots[p];
        slot.player = Lineup_RefOf(Player(side, p));
        slot.battingOrder = static_cast<u32>(p);
      }
    for (i32 side = 0; side < 2; ++side) {
      data_.side[side].team = side;
      data_.side[side].teamRecord = TeamDB_GetTeam(side);
    }
  }
  void TearDown() override {
    Lineup_Clear();
    SimTest::TearDown();
  }
  static i32 Id(i32 side, i32 position) { return (side + 1) * 100 + position; }
  static PlayerRecord* Player(i32 side, i32 position) { return StatsDB_FindPlayerById(Id(side, position)); }
};
