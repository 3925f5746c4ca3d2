// Fuzz target of the bullpen's restore path: in-game save chunk 6 read back
// from arbitrary bytes over a small league's game view, through the game
// set-up and directly, then pitches, half-innings and a change at the mound
// played over the result, every query asked, and the state saved and
// restored again. The first byte sets the options (bit 0 "Active Bullpen",
// bit 1 "Pitcher Fatigue") and the events (bits 2-7); the rest, repeated to
// 112 bytes, is the chunk; a rest of any other size must be refused as it
// is.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_league.h"
#include "base/event.h"
#include "frontend/pregame.h"
#include "game/bullpen.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gtdb.h"
#include "save/savegame.h"
#include "save/stickyram.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "save/stickyram.h"

namespace {

// The bullpen's chunk put into the in-game save buffer as a pause save
// leaves it (cut or padded to the layout's size); null empties the buffer.
void PutBullpenChunk(const u8* data, u32 size) {
  static bool ready = false;
  if (!ready) {
    SaveGame_InitInGameBuffer();
    ready = true;
  }
  if (!data) {
    SaveGame_ClearInGameBuffer();
    return;
  }
  u8* at = StickyRam_GetInGameSaveBuffer();
  for (int i = 0; i < 6; ++i) at += STICKYRAM_IN_GAME_CHUNK_SIZES[i];
  std::memset(at, 0, BULLPEN_SAVE_SIZE);
  std::memcpy(at, data, size < BULLPEN_SAVE_SIZE ? size : BULLPEN_SAVE_SIZE);
  SaveGame_SaveMark(StickyRam_GetInGameSaveBuffer());
}

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
u8 gPregame[PREGAME_SIZE];
TeamControl gControl;
constexpr i32 PLAYERS = 24;  // ids 1-12 on side 0, 13-24 on side 1

void LoadLeague() {
  std::vector<u8> table = FuzzLeague_Begin(&gPool, gHeap, static_cast<u32>(PLAYERS));
  for (i32 i = 0; i < PLAYERS; ++i) {
    PlayerRecord* r = FuzzLeague_Player(table, static_cast<u32>(i));
    PR_SetI16(r, PR_PLAYER_ID, i + 1);
    PR_SetI8(r, PR_POSITION, i % 12 == 0 ? 1 : 2 + i % 8);
    PR_SetI8(r, PR_TEAM, i < 12 ? 3 : 4);
    PR_SetI8(r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(r, PR_ENERGY, 100);
  }
  FuzzLeague_Load(table);
  StatsDB_ClearGTDB();
  StatsDB_BuildGTDB(3, 4);  // the game view is current
}

bool InGameView(i32 id, i32 side) { return StatsDB_FindGamePlayerById(id, side) != nullptr; }

// Levels 0-20 and every id of the game view: what a restore promises and
// the events keep.
void CheckState() {
  const BullpenState& s = gBullpen;
  for (i32 side = 0; side < BULLPEN_SIDES; ++side) {
    for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k) {
      if (s.warmingLevel[side][k] < 0 || s.warmingLevel[side][k] > BULLPEN_LEVEL_WARM) __builtin_trap();
      if (s.warming[side][k] != 0 && !InGameView(s.warming[side][k], side)) __builtin_trap();
    }
    for (i32 k = 0; k < BULLPEN_RECENT_SLOTS; ++k) {
      if (s.recentLevel[side][k] < 0 || s.recentLevel[side][k] > BULLPEN_LEVEL_WARM) __builtin_trap();
      if (s.recent[side][k] != 0 && !InGameView(s.recent[side][k], side)) __builtin_trap();
    }
    if (s.pitcherInGameLevel[side] < 0 || s.pitcherInGameLevel[side] > BULLPEN_LEVEL_WARM) __builtin_trap();
  }
}

void Exercise() {
  for (i32 side = -1; side <= 2; ++side) {
    (void)Bullpen_HasFreeWarmingSlot(side);
    (void)Bullpen_HasWarmingPitcher(side);
    for (i32 slot = -1; slot <= 2; ++slot) (void)Bullpen_GetWarmingPitcher(side, slot);
    PlayerRecord* ready[2] = {nullptr, nullptr};
    (void)Bullpen_GetReadyPitchers(side, ready);
    for (i32 id = 0; id <= PLAYERS + 1; ++id) {
      const i32 percent = Bullpen_GetWarmupPercent(id, side);
      if (percent < 0 || percent > 100) __builtin_trap();
      (void)Bullpen_GetWarmupLevel(id, side);
      (void)Bullpen_IsWarmingUp(id, side);
      (void)Bullpen_IsReadyToEnter(id, side);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  static bool quiet = (Sys_SetTraceEnabled(false), true);
  (void)quiet;
  LoadLeague();
  Lineup_Clear();
  Event_Init();
  std::memset(gPregame, 0, sizeof gPregame);
  WriteLE32(gPregame + PREGAME_OFFSET_ACTIVE_BULLPEN, data[0] & 1u);
  Pregame_SetRecord(gPregame);
  std::memset(&gControl, 0, sizeof gControl);
  WriteLE32(gControl.bytes + TEAMCONTROL_FATIGUE, (data[0] >> 1) & 1u);
  GameTeam* fielding = Team_Get(1);
  fielding->side = 1;
  fielding->control = &gControl;
  FieldingTeam = fielding;
  Game_SeedRandom(static_cast<i32>(size));
  gGame.stepInProgress = 1;

  const u8* rest = data + 1;
  const u32 restSize = static_cast<u32>(size - 1);
  std::vector<u8> chunk(BULLPEN_SAVE_SIZE, 0);
  for (u32 i = 0; restSize > 0 && i < BULLPEN_SAVE_SIZE; ++i) chunk[i] = rest[i % restSize];

  // A chunk of the wrong size: refused, the state untouched; with no saved
  // game the set-up starts fresh.
  if (restSize != BULLPEN_SAVE_SIZE) {
    gBullpen = BullpenState{};
    gBullpen.warmingLevel[0][0] = 7;
    const BullpenState before = gBullpen;
    if (Bullpen_Restore(rest, restSize)) __builtin_trap();
    if (std::memcmp(&before, &gBullpen, sizeof before) != 0) __builtin_trap();
    PutBullpenChunk(nullptr, 0);
    Bullpen_Init();
    if (gBullpen.pitcherInGameLevel[0] != BULLPEN_LEVEL_WARM) __builtin_trap();
  }
  // The whole-size chunk through the set-up.
  PutBullpenChunk(chunk.data(), BULLPEN_SAVE_SIZE);
  Bullpen_Init();
  PutBullpenChunk(nullptr, 0);
  CheckState();
  Exercise();

  // The restored state saves to the same record.
  const BullpenState restored = gBullpen;
  std::vector<u8> again(BULLPEN_SAVE_SIZE);
  if (Bullpen_Save(again.data()) != BULLPEN_SAVE_SIZE) __builtin_trap();
  gBullpen = BullpenState{};
  if (!Bullpen_Restore(again.data(), BULLPEN_SAVE_SIZE)) __builtin_trap();
  if (std::memcmp(&restored, &gBullpen, sizeof restored) != 0) __builtin_trap();

  // A few events and commands by the first byte's high bits.
  const u32 events = data[0] >> 2;
  for (u32 i = 0; i < events % 8; ++i) Event_Post(EVT_PITCH_RELEASED, 90, 0);
  for (u32 i = 0; i < (events >> 3) % 8; ++i) Event_Post(EVT_HALF_INNING, 0, 0);
  (void)Bullpen_StartWarmup(1, 13 + static_cast<i32>(events % 12));
  (void)Bullpen_StopWarmup(static_cast<i32>(ReadLE32(chunk.data())), 0);
  Bullpen_AddVisitWarmup(static_cast<i32>(events & 1));
  Event_Post(EVT_LINEUP_SET, events & 1, 1);
  CheckState();
  Exercise();

  gGame.stepInProgress = 0;
  FieldingTeam = nullptr;
  fielding->control = nullptr;
  Pregame_SetRecord(nullptr);
  Event_Init();
  return 0;
}
