// Two small clubs on the field for the teams' and players' tests: a game
// table of the test's own (12 records a side, player ids 100 + n), the
// lineups over it (positions 1-9 bat in that order, record 9 is the
// designated hitter, record 10 and 11 sit on the bench) and both sides'
// players made with Player_Init.
#pragma once

#include <vector>

#include <cstring>

#include "anim/bench.h"
#include "anim/character.h"
#include "game_fixture.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "roster/lineup.h"

class TeamTest : public GameTest {
 protected:
  static constexpr i32 SIDE_RECORDS = 12;

  void SetUp() override {
    GameTest::SetUp();
    table_.assign(STATS_FILE_HEADER_SIZE + 2 * SIDE_RECORDS * PLAYER_RECORD_SIZE, 0);
    WriteLE32(table_.data() + STATS_FILE_COUNT_OFFSET, 2 * SIDE_RECORDS);
    if (!viewSaved_) saved_ = *StatsDB_GetGameView();
    viewSaved_ = true;
    StatsDB_GetGameView()->header = table_.data();
    Lineup_Clear();
    for (i32 side = 0; side < 2; ++side) {
      for (i32 n = 0; n < SIDE_RECORDS; ++n) {
        PlayerRecord* r = Record(side, n);
        PR_SetI16(r, PR_PLAYER_ID, 100 + SIDE_RECORDS * side + n);
        PR_SetI8(r, PR_HEIGHT, 72);
      }
      for (i32 position = 1; position <= 10; ++position) {
        LineupSlot& slot = Lineup_GetState()->sides[side].slots[position];
        slot.player = Lineup_RefOf(Record(side, position - 1));
        slot.battingOrder = position <= 9 ? static_cast<u32>(position) : 0;
      }
    }
    for (i32 side = 0; side < 2; ++side) Build(Team_Get(side), side);
    // A new game: the first half-inning change makes it the top of the first.
    gGame.inning = 0;
    gGame.half = 1;
  }
  void TearDown() override {
    for (i32 side = 0; side < 2; ++side) Team_Get(side)->playerCount = 0;
    // The players' bodies die with the fixture: neither the character list
    // nor the bench slots (the on-deck batter) may keep them for the next
    // test.
    Char_ClearList();
    Char_InitBenches();
    Lineup_Clear();
    *StatsDB_GetGameView() = saved_;
    GameTest::TearDown();
  }

  PlayerRecord* Record(i32 side, i32 n) {
    return reinterpret_cast<PlayerRecord*>(table_.data() + STATS_FILE_HEADER_SIZE +
                                           static_cast<size_t>(SIDE_RECORDS * side + n) * PLAYER_RECORD_SIZE);
  }
  Player* PlayerOf(i32 side, i32 n) { return &players_[side][n]; }
  // The lineup now lists the record at that position.
  void ListAt(i32 side, i32 position, const PlayerRecord* record) {
    Lineup_GetState()->sides[side].slots[position].player = Lineup_RefOf(record);
  }

 private:
  void Build(GameTeam* team, i32 side) {
    team->side = side;
    team->playerCount = 0;
    for (i32 n = 0; n < SIDE_RECORDS; ++n) {
      Player_Init(&players_[side][n], PLAYER_KIND_PLAYER, team, n, Record(side, n), &bodies_[side][n]);
      team->players[n] = &players_[side][n];
      team->playerCount += 1;
    }
  }

  std::vector<u8> table_;
  StatsView saved_{};
  bool viewSaved_ = false;
  Player players_[2][SIDE_RECORDS]{};
  CharBody bodies_[2][SIDE_RECORDS]{};
};
