// A small in-game set-up for the HUD's tests: a bus, a team table with
// abbreviations, the two lineups' teams and a cleared game block.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "frontend/filmloop.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "roster/lineup.h"

// Builds the state the HUD needs from nothing for each test: a private memory pool, an event bus,
// a generated team table, lineups for teams 3 and 7, and a game at the start of a count. TearDown
// undoes the global parts, because the pool's memory belongs to the fixture object and ends with
// it.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_.resize(1u << 20);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Event_Init();
    StandIn_ClearLog();
    teams_.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
    WriteLE32(teams_.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
    // Team 3 becomes "T03" followed by 'X' in place of the terminator, so code that reads past the
    // third letter shows up in the text.
    for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
      u8* t = teams_.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
      t[TR_INDEX] = static_cast<u8>(i);
      char abbrev[5];
      std::snprintf(abbrev, sizeof abbrev, "T%02u", i);
      std::memcpy(t + TR_ABBREVIATION, abbrev, 4);  // four letters: only three are shown
      t[TR_ABBREVIATION + 3] = 'X';
    }
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    Lineup_Clear();
    Lineup_SetTeams(3, 7);
    SetKind(0);
    SetMode(2);
    gGame.playState = PLAYSTATE_NONE;
    gGame.framesInState = 0;
    gGame.balls = gGame.strikes = gGame.outs = 0;
    gGame.homeBatting = 0;
    gGame.paused = 0;
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    // A fixed seed keeps runs repeatable.
    Game_SeedRandom(1234);
    HUD_SetOnlinePhase(0);
    // Comes last so that it starts from the kind and mode set above. A test whose change must be
    // seen at the start has to call Hud_Init again.
    ASSERT_EQ(Hud_Init(0, nullptr), 1);
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    TeamDB_Forget();
    Lineup_Clear();
    Event_Init();
    // The old pool returns only after the other calls, so they still run with the test's pool as
    // the current one.
    Mem_SetCurrentPool(saved_);
  }
  static void SetKind(i32 kind) { Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = kind; }
  static void SetMode(u8 mode) { Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode; }
  // The draw log of the step so far, as source lines.
  static std::vector<i32> Draws() {
    return std::vector<i32>(gGame.drawLine, gGame.drawLine + gGame.drawCount);
  }

  std::vector<u8> teams_;
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};
