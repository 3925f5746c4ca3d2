// Fixtures of the roster tests: the league tests' heap and image, small
// clubs built here with their stored variants and rotation, and the
// neighbours' stand-ins at rest.
#pragma once

#include <vector>

#include "../league/league_support.h"
#include "base/event.h"
#include "base/standin_log.h"
#include "platform/sys.h"
#include "game/game.h"
#include "anim/anim.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "support/ingame_chunks.h"
#include "resource/resource.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_game.h"
#include "roster/lineup_variant.h"
#include "franchise/franchise_lists.h"
#include "franchise/freeagent.h"
#include "season/contract.h"
#include "season/season_lineup.h"
#include "sound/audio_listener.h"

// Offers an event to the director's listener list, as the director does.
inline void DeliverAudioEvent(u8 code) {
  const EventMessage message = {code, 0, 0};
  Audio_DispatchToListeners(Audio_GetListenerList(), &message, AudioEventResult{});
}

// A veteran whose release on opening day costs `cost` budget points (a
// salary of cost / 0.75 and one contract year left): with a season loaded
// he cannot be sent down.
inline void MakeCostlyVeteran(PlayerRecord* r, i32 cost) {
  PR_SetI8(r, PR_AGE, 30);
  PR_SetI16(r, PR_SALARY, cost * 4 / 3);
  PR_SetI8(r, PR_CONTRACT_YEARS, 1);
}

// Sets a player's fields in one variant.
inline void SetVariant(PlayerRecord& r, int dh, int right, i32 position, i32 order, i32 share = 100, i32 backup = -1) {
  const LineupVariantFields& f = LineupVariant_Fields(dh, right);
  PR_SetI8(&r, f.position, position);
  PR_SetI8(&r, f.battingOrder, order);
  PR_SetI8(&r, f.startShare, share);
  PR_SetI16(&r, f.backup, backup);
}

// Player ids of a club built by AddClub: pitchers first + 0..8 (starters
// 0-4 in rotation slots 1-5), fielders first + 10 + position (2-9), the
// designated hitter first + 20, bench players first + 21...
struct ClubIds {
  i32 first;
  i32 Starter(i32 slot) const { return first + slot - 1; }
  i32 Fielder(i32 position) const { return first + 10 + position; }
  i32 Hitter() const { return first + 20; }
  i32 Bench(i32 k) const { return first + 21 + k; }
};

// A club: five starters (stamina 80, slots 1-5), four relievers, eight
// fielders at their primary positions batting 1-8 and a designated hitter
// batting 9 in the DH variants; `bench` extra healthy non-pitchers.
inline ClubIds AddClub(PlayerTable& t, i32 team, i32 first, char throws = 'R', i32 bench = 0) {
  for (i32 i = 0; i < 9; ++i) {
    PlayerRecord& r = t.Add(first + i, 1, team);
    PR_SetI8(&r, PR_THROWS, throws);
    PR_SetI8(&r, PR_BATS, 'R');
    PR_SetI8(&r, PR_STAFF_ROLE, i < 5 ? 'S' : 'M');
    PR_SetI8(&r, PR_ROTATION_SLOT, i < 5 ? i + 1 : 0);
    PR_SetI8(&r, PR_STAMINA, i < 5 ? 80 : 50);
    PR_SetI8(&r, PR_OVERALL, 60);
    PR_SetI8(&r, PR_ENERGY, 100);
    for (i32 m = 0; m < 4; ++m) SetVariant(r, m & 1, m >> 1, 0, 0, 0, -1);
  }
  for (i32 p = 2; p <= 10; ++p) {
    PlayerRecord& r = t.Add(first + (p == 10 ? 20 : 10 + p), p == 10 ? 3 : p, team);
    PR_SetI8(&r, PR_BATS, 'R');
    PR_SetI8(&r, PR_THROWS, 'R');
    PR_SetI8(&r, PR_OVERALL, 60);
    for (i32 m = 0; m < 4; ++m) {
      const int dh = m & 1, right = m >> 1;
      if (p == 10)
        SetVariant(r, dh, right, dh ? 10 : 0, dh ? 9 : 0, dh ? 100 : 0);
      else
        SetVariant(r, dh, right, p, p - 1);
    }
  }
  for (i32 k = 0; k < bench; ++k) {
    PlayerRecord& r = t.Add(first + 21 + k, 2 + k % 8, team);
    PR_SetI8(&r, PR_OVERALL, 50);
    for (i32 m = 0; m < 4; ++m) SetVariant(r, m & 1, m >> 1, 0, 0, 0, -1);
  }
  return ClubIds{first};
}

class RosterTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    Sys_SetTraceEnabled(false);
    Event_Init();
    Lineup_Clear();
    DelayUnloadHead_Reset();
    StandIn_ClearLog();
    Audio_ResetListenerCount(Audio_GetListenerList());
    Team_Get(0)->playerCount = Team_Get(1)->playerCount = 0;
    TestChunks_Put(2, nullptr, 0);
    Main_GetResources()->headsLoaded = 0;
    gGameStats.active = 0;
  }
  void TearDown() override {
    DelayUnloadHead_Reset();
    Audio_ResetListenerCount(Audio_GetListenerList());
    Team_Get(0)->playerCount = Team_Get(1)->playerCount = 0;
    Main_GetResources()->headsLoaded = 0;
    TestChunks_Put(2, nullptr, 0);
    Event_Init();
    Sys_SetTraceEnabled(true);
    LeagueTest::TearDown();
  }
  // Loads the table and sets every club's rotation to next slot 1, size 5.
  void LoadClubs(const PlayerTable& t) {
    Load(t);
    for (i32 team = 0; team < 30; ++team) {
      TeamDB_GetTeam(team)[TR_NEXT_ROTATION] = 1;
      TeamDB_GetTeam(team)[TR_ROTATION_SIZE] = 5;
    }
  }
  // The game team block of two clubs, the game view current.
  static void StartGame(i32 visitor, i32 home) {
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    StatsDB_ClearGTDB();
    StatsDB_BuildGTDB(visitor, home);
  }
  static PlayerRecord* GameCopy(i32 id, i32 side) { return StatsDB_FindGamePlayerById(id, side); }
  static i32 IdAt(i32 side, i32 position) {
    const PlayerRecord* r = Lineup_GetPlayerFromPosition(side, position);
    return r ? PR_GetI16(r, PR_PLAYER_ID) : -1;
  }
  static u32 OrderAt(i32 side, i32 position) { return Lineup_GetState()->sides[side].slots[position].battingOrder; }
};
