// Ziv Azuz's tests: a small league (hitters and pitchers of known ratings,
// the fixed catcher), a state block set up from the rules, and helpers that
// post the game's events to the mode's listener.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../league/league_support.h"
#include "base/event.h"
#include "base/rand.h"
#include "base/standin_log.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/duel.h"
#include "league/gtdb.h"
#include "roster/lineup.h"

inline constexpr i32 DUEL_TEST_CATCHER_ID = 1838;

class DuelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_.resize(1u << 21);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Event_Init();
    StandIn_ClearLog();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    Lineup_Clear();
    Pregame_SetRecord(nullptr);
    *Shell_GetGameSettings() = GameSettings{};
    gGame.playState = PLAYSTATE_NONE;
    ClearBall();
    Rand_Seed(&gRandSecond, 7);
    Duel_SetRules(DuelRules{});
  }
  void TearDown() override {
    Duel_Init(nullptr);
    Lineup_Clear();
    Event_Init();
    Mem_SetCurrentPool(saved_);
  }

  // Hitters 100.. and pitchers 200.. with the given overall ratings, on
  // teams 0, 1, 2, ...; the fixed catcher when asked.
  void LoadLeague(const std::vector<i32>& hitterRatings, const std::vector<i32>& pitcherRatings, bool catcher = true) {
    PlayerTable t;
    for (std::size_t i = 0; i < hitterRatings.size(); ++i)
      PR_SetI8(&t.Add(100 + static_cast<i32>(i), 2 + static_cast<i32>(i % 8), static_cast<i32>(i % 30)), PR_OVERALL,
               hitterRatings[i]);
    for (std::size_t i = 0; i < pitcherRatings.size(); ++i)
      PR_SetI8(&t.Add(200 + static_cast<i32>(i), 1, static_cast<i32>(i % 30)), PR_OVERALL, pitcherRatings[i]);
    if (catcher) PR_SetI8(&t.Add(DUEL_TEST_CATCHER_ID, 2, 5), PR_OVERALL, 60);
    teams_ = MakeTeamTable(150);
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    players_ = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
  }
  // Twelve hitters rated 40-95 and twelve pitchers rated 40-95.
  void LoadDefaultLeague() {
    std::vector<i32> ratings;
    for (i32 r = 40; r <= 95; r += 5) ratings.push_back(r);
    LoadLeague(ratings, ratings);
  }

  void Init(i32 players, i32 rounds = 1, i32 outs = 5, i32 penalty = 1) {
    DuelRules rules;
    rules.players = players - 2;
    rules.rounds = rounds;
    rules.outs = outs;
    rules.ballPenalty = penalty;
    Duel_SetRules(rules);
    Duel_Init(block_.bytes);
  }
  // The table of turns alone (as the game start builds it).
  void InitTurns(i32 players, i32 rounds = 1, i32 outs = 5, i32 penalty = 1) {
    Init(players, rounds, outs, penalty);
    Duel_BuildTeams();
  }

  static void ClearBall() {
    std::memset(gBallEvents, 0, sizeof gBallEvents);
    gBall = Ball{};
  }
  // The ball at rest this far from home plate (no flight events).
  static void BallAt(i32 feet) {
    ClearBall();
    gBall.position = Vec3{static_cast<f32>(feet) + 0.5f, 0.0f, 0.0f};
  }
  static void Post(u8 code, u32 a = 0, u32 b = 0) {
    const EventMessage m{code, a, b};
    Duel_OnEvent(&m);
  }

  i32 U32(u32 at) const { return static_cast<i32>(ReadLE32(block_.bytes + at)); }
  void SetU32(u32 at, i32 v) { WriteLE32(block_.bytes + at, static_cast<u32>(v)); }
  static i32 IdOf(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : -1; }

  DuelState block_{};
  std::vector<u8> teams_;
  std::vector<u8> players_;
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};
