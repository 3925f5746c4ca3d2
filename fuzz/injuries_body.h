// One "INJURIES.stats" image from outside, shared by the fuzz target
// injuries and the roster test that replays its corpus: the image is
// installed, every byte-206 value looked up, every row's played-game
// chance taken in every situation and its days drawn at both ends, and a
// small league's batters rolled as simulated batters. Returns 0 when every
// lookup stays inside the table and every day count within 1..100, else a
// positive code naming the first fault.
#pragma once

#include <cstddef>
#include <vector>

#include "../fuzz/fuzz_league.h"
#include "base/rand.h"
#include "frontend/pregame.h"
#include "league/playerrecord.h"
#include "roster/injury.h"

inline int Injuries_FuzzOne(const u8* data, size_t size) {
  static std::vector<u8> heap(1u << 20);
  static MemPool pool;
  std::vector<u8> table = FuzzLeague_Begin(&pool, heap, 24);
  for (u32 i = 0; i < 24; ++i) {
    PlayerRecord* r = FuzzLeague_Player(table, i);
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i + 1));
    PR_SetI8(r, PR_TEAM, 0);
    PR_SetI8(r, PR_POSITION, i < 8 ? 1 : 2 + static_cast<i32>(i % 8));
    PR_SetI8(r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(r, PR_STAFF_ROLE, 'R');
    PR_SetI8(r, PR_INJURY_PRONE_0, 100);
    PR_SetI8(r, PR_INJURY_PRONE_1, 100);
    PR_SetI8(r, PR_ENERGY, static_cast<i32>(i * 5));
  }
  FuzzLeague_Load(table);

  const std::vector<u8> image(data, data + size);
  Injury_InstallTable(image.data(), image.size());
  const InjuryTable& t = Injury_GetTable();
  if (t.rows && (t.rows < image.data() ||
                 t.rows + static_cast<size_t>(t.count) * INJURY_RECORD_SIZE > image.data() + image.size()))
    return 1;
  PlayerRecord probe{};
  for (i32 kind = -128; kind < 128; ++kind) {
    PR_SetI8(&probe, PR_INJURY_KIND, kind);
    const u8* row = Injury_GetRecordOfPlayer(&probe);
    if (row && (kind < 0 || kind >= t.count || row != Injury_GetRow(kind))) return 2;
    char name[INJURY_NAME_BYTES + 1];
    Injury_GetRowName(row, name);
    if (name[INJURY_NAME_BYTES] != 0) return 3;
  }
  for (i32 i = 0; i < t.count; ++i) {
    const u8* row = Injury_GetRow(i);
    for (const f32 u : {0.0f, 0.5f, 1.0f}) {
      const i32 days = Injury_DaysFromDraw(row, u);
      if (days < 1 || days > INJURY_MAX_DAYS_USED) return 4;
    }
    for (i32 s = 0; s < INJURY_SITUATIONS; ++s)
      if (Injury_RowChance(FuzzLeague_Player(table, 0), row, s) < 0.0f) return 5;
  }
  // An exhibition with injuries on: the simulated roll's option.
  static std::vector<u8> pregame(PREGAME_SIZE, 0);
  pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  WriteLE32(pregame.data() + PREGAME_OFFSET_INJURIES, 1);
  Pregame_SetRecord(pregame.data());
  Rand_Seed(&gRandSecond, 7);
  for (i32 round = 0; round < 8; ++round) {
    for (u32 i = 0; i < 24; ++i) {
      PlayerRecord* r = StatsDB_FindPlayerById(static_cast<i32>(i + 1));
      if (!r) return 6;
      Injury_SimRoll(r, 0, 0.01f);
      const i32 days = PR_GetI8(r, PR_INJURY_DAYS);
      if (days != 0 && (days < 1 || days > INJURY_MAX_DAYS_USED)) return 7;
      if (days != 0 && !Injury_GetRecordOfPlayer(r)) return 8;
      PR_SetI8(r, PR_INJURY_DAYS, 0);  // healed for the next round
    }
  }
  Injury_ForgetTable();
  Pregame_SetRecord(nullptr);
  return 0;
}
