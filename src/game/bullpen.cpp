// The bullpen's warm-up: the "BullpenWarmup" listener, the queries and
// commands of the HUD and the substitution screens, and save chunk 6.
#include "game/bullpen.h"

#include <cstdint>

#include "anim/motion.h"
#include "base/event.h"
#include "frontend/pregame.h"
#include "game/game_local.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "roster/lineup.h"

// Tracks how warm each side's relief pitchers are, from game set-up to save. Bullpen_Init fills
// gBullpen from the save chunk or from the lineup and registers OnEvent; pitches, half-innings and
// lineup changes then move the numbers, while the screens start, stop and query warm-ups through
// the public functions. A pitcher's level travels with his id between a warming slot, the recent
// list and the in-game entry, and whoever moves him frees the old place. Id 0 means an empty
// place, so the searches refuse it.
BullpenState gBullpen;

namespace {

constexpr i32 SAVE_CHUNK_BULLPEN = 6;
constexpr i32 PITCH_GAIN = 2;            // per pitch released
constexpr i32 HALF_INNING_GAIN = 15;     // per half-inning change
constexpr i32 VISIT_GAIN = 7;            // per mound visit
constexpr i32 RECENT_HALF_INNING_LOSS = 4;
constexpr i32 SIT_DOWN_ENERGY_COST = 10;  // energy byte points when a warmed pitcher sits down
constexpr i32 WARM_WAIT_ENERGY_COST = 3;  // per half-inning kept warm from the third on
constexpr i32 RANDOM_LINE_RECENT_COOL = 476;

// The listener's record and the module flag: set by a restore, so that
// the first half-inning change after it (the one that brings the restored
// game to its half) counts nothing.
EventListener sListener;
int sRestored = 0;

const u8 kListenerCodes[] = {EVT_PITCH_RELEASED, EVT_LINEUP_SET, EVT_HALF_INNING, 0};

bool ValidSide(i32 side) { return side >= 0 && side < BULLPEN_SIDES; }

// Bounds the top only, which is enough for gains: 15 plus a visit's 7 is 22 and becomes 20.
i32 CapLevel(i32 level) { return level > BULLPEN_LEVEL_WARM ? BULLPEN_LEVEL_WARM : level; }
// Bounds both ends, for levels read from a save, which may be negative.
i32 ClampLevel(i32 level) { return level < 0 ? 0 : CapLevel(level); }

bool ActiveBullpen() { return ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN) != 0; }

// "Pitcher Fatigue" of the current fielding side, for both sides' bullpens.
bool PitcherFatigue() {
  // Without a fielding team or its control record the option counts as off.
  const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  return control && ReadLE32(control->bytes + TEAMCONTROL_FATIGUE) != 0;
}

// Lowers the pitcher's energy byte in the game view, not below 0.
void TireBy(i32 pitcherId, i32 side, i32 points) {
  PlayerRecord* record = StatsDB_FindGamePlayerById(pitcherId, side);
  if (!record) return;
  // The sum is done in i32 and floored before it goes back into the signed byte: energy 6 less 10
  // is -4 and is stored as 0.
  const i32 energy = PR_GetI8(record, PR_ENERGY) - points;
  PR_SetI8(record, PR_ENERGY, energy < 0 ? 0 : energy);
}

i32 FindWarming(i32 side, i32 pitcherId) {
  // Id 0 would match the first empty slot and be reported as a warming pitcher.
  if (pitcherId == 0) return -1;
  for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k)
    if (gBullpen.warming[side][k] == pitcherId) return k;
  return -1;
}
i32 FindRecent(i32 side, i32 pitcherId) {
  if (pitcherId == 0) return -1;
  for (i32 k = 0; k < BULLPEN_RECENT_SLOTS; ++k)
    if (gBullpen.recent[side][k] == pitcherId) return k;
  return -1;
}
i32 FindFreeWarming(i32 side) {
  for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k)
    if (gBullpen.warming[side][k] == 0) return k;
  return -1;
}

void FreeWarming(i32 side, i32 k) {
  // Level and counter go with the id, so an empty slot holds zeros in all three words, just as
  // Bullpen_Restore leaves it.
  gBullpen.warming[side][k] = 0;
  gBullpen.warmingLevel[side][k] = 0;
  gBullpen.warmingCounter[side][k] = 0;
}
void FreeRecent(i32 side, i32 k) {
  gBullpen.recent[side][k] = 0;
  gBullpen.recentLevel[side][k] = 0;
}

// A pitcher who warmed and sat down keeps his level for a while.
void AddRecent(i32 side, i32 pitcherId, i32 level) {
  // The cost is charged before the duplicate test, so sitting down costs energy even when he is
  // already listed.
  if (PitcherFatigue()) TireBy(pitcherId, side, SIT_DOWN_ENERGY_COST);
  if (FindRecent(side, pitcherId) >= 0) return;
  i32 k = -1;
  // The k < 0 condition ends the search at the first free place.
  for (i32 i = 0; i < BULLPEN_RECENT_SLOTS && k < 0; ++i)
    if (gBullpen.recent[side][i] == 0) k = i;
  if (k < 0) {  // full: the lowest level goes (the first of equal ones)
    k = 0;
    // The strict comparison keeps the first of equal levels: with 7, 4, 4 the second entry is
    // replaced.
    for (i32 i = 1; i < BULLPEN_RECENT_SLOTS; ++i)
      if (gBullpen.recentLevel[side][i] < gBullpen.recentLevel[side][k]) k = i;
  }
  gBullpen.recent[side][k] = pitcherId;
  gBullpen.recentLevel[side][k] = level;
}

// Both sides' bullpens move on each pitch, whichever side is fielding; the in-game level rises for
// the fielding side alone.
void OnPitchReleased() {
  for (i32 side = 0; side < BULLPEN_SIDES; ++side) {
    // From 0 a pitcher needs ten pitches to be warm; an odd level such as 19 is capped at 20. The
    // counter is left to OnHalfInning.
    for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k)
      if (gBullpen.warming[side][k] != 0 && gBullpen.warmingLevel[side][k] < BULLPEN_LEVEL_WARM)
        gBullpen.warmingLevel[side][k] = CapLevel(gBullpen.warmingLevel[side][k] + PITCH_GAIN);
    for (i32 k = 0; k < BULLPEN_RECENT_SLOTS; ++k) {
      if (gBullpen.recent[side][k] == 0) continue;
      // One draw is made for each occupied place, and a draw divisible by four costs one point.
      if (Game_RandomInt("Bullpen", RANDOM_LINE_RECENT_COOL) % 4 == 0) gBullpen.recentLevel[side][k] -= 1;
      // Tested even when nothing was lost, because a restored entry may carry level 0.
      if (gBullpen.recentLevel[side][k] < 1) FreeRecent(side, k);
    }
  }
  if (FieldingTeam) {
    const i32 side = Team_GetSide(FieldingTeam);
    if (ValidSide(side)) gBullpen.pitcherInGameLevel[side] = CapLevel(gBullpen.pitcherInGameLevel[side] + PITCH_GAIN);
  }
}

void OnHalfInning() {
  if (sRestored) {
    sRestored = 0;
    return;
  }
  // Read once before the loop, since the fielding side's setting governs both bullpens.
  const bool fatigue = PitcherFatigue();
  for (i32 side = 0; side < BULLPEN_SIDES; ++side) {
    for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k) {
      const i32 id = gBullpen.warming[side][k];
      if (id == 0) continue;
      if (gBullpen.warmingLevel[side][k] < BULLPEN_LEVEL_WARM) {
        // The half-inning that brings him to 20 does not count as waiting. From 0 the level goes
        // 15, then 20, and the next three half-innings raise the counter to 1, 2 and 3.
        gBullpen.warmingLevel[side][k] = CapLevel(gBullpen.warmingLevel[side][k] + HALF_INNING_GAIN);
        continue;
      }
      i32& counter = gBullpen.warmingCounter[side][k];
      if (counter < INT32_MAX) counter += 1;  // a restored counter may be anything
      // The counter has already been raised, so the third warm half-inning is the first that costs
      // energy, and each later one costs again.
      if (counter >= BULLPEN_READY_COUNTER && fatigue) TireBy(id, side, WARM_WAIT_ENERGY_COST);
    }
    for (i32 k = 0; k < BULLPEN_RECENT_SLOTS; ++k) {
      if (gBullpen.recent[side][k] == 0) continue;
      // Level 9 lasts two changes, 5 and then 1; the third takes it to -3 and frees the place.
      gBullpen.recentLevel[side][k] -= RECENT_HALF_INNING_LOSS;
      if (gBullpen.recentLevel[side][k] < 1) FreeRecent(side, k);
    }
  }
}

// Only a change at lineup position 1 (the pitcher) concerns the bullpen.
void OnLineupSet(i32 side, i32 position) {
  if (position != 1 || !ValidSide(side)) return;
  const PlayerRecord* record = Lineup_GetPlayerFromPosition(side, 1);
  const i32 id = record ? PR_GetI16(record, PR_PLAYER_ID) : 0;
  // A pitcher found in neither list comes in cold, at 0.
  i32 level = 0;
  if (const i32 k = FindWarming(side, id); k >= 0) {
    level = gBullpen.warmingLevel[side][k];
    // The level is copied out first because freeing the slot zeroes it. Freeing keeps his id from
    // standing in two places and opens the slot for the next pitcher.
    FreeWarming(side, k);
  } else if (const i32 r = FindRecent(side, id); r >= 0) {
    level = gBullpen.recentLevel[side][r];
    FreeRecent(side, r);
  }
  // The pitcher he replaces is overwritten here and is not put on the recent list.
  gBullpen.pitcherInGame[side] = id;
  gBullpen.pitcherInGameLevel[side] = level;
}

void OnEvent(const EventMessage* message) {
  switch (message->code) {
    case EVT_PITCH_RELEASED: OnPitchReleased(); break;
    case EVT_HALF_INNING: OnHalfInning(); break;
    case EVT_LINEUP_SET: OnLineupSet(static_cast<i32>(message->a), static_cast<i32>(message->b)); break;
    default: break;
  }
}

// An id from a save that the game view does not hold is dropped.
i32 KeepId(i32 id, i32 side) { return id != 0 && StatsDB_FindGamePlayerById(id, side) ? id : 0; }

// The cast gives back the sign, so a stored negative level reaches ClampLevel as negative and is
// lifted to 0.
i32 WordAt(const u8* chunk, u32 offset) { return static_cast<i32>(ReadLE32(chunk + offset)); }

}  // namespace

void Bullpen_Init() {
  gBullpen = BullpenState{};
  sRestored = 0;
  const u32 size = SaveGame_GetInGameChunkSize(SAVE_CHUNK_BULLPEN);
  u8 chunk[BULLPEN_SAVE_SIZE];
  // The size is tested before the read because the buffer holds exactly BULLPEN_SAVE_SIZE bytes.
  if (size == BULLPEN_SAVE_SIZE && SaveGame_ReadInGameChunk(SAVE_CHUNK_BULLPEN, chunk) &&
      Bullpen_Restore(chunk, size)) {
    sRestored = 1;
  } else {
    gBullpen = BullpenState{};
    // A new game starts both lineup pitchers at 20 with empty lists; a side without a pitcher at
    // position 1 gets id 0.
    for (i32 side = 0; side < BULLPEN_SIDES; ++side) {
      const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, 1);
      gBullpen.pitcherInGame[side] = pitcher ? PR_GetI16(pitcher, PR_PLAYER_ID) : 0;
      gBullpen.pitcherInGameLevel[side] = BULLPEN_LEVEL_WARM;
    }
  }
  // The record is static because the event system is given its address and this function runs
  // again at each game set-up.
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "BullpenWarmup", OnEvent, kListenerCodes);
}

u32 Bullpen_Save(u8* buffer) {
  if (!buffer) return BULLPEN_SAVE_SIZE;
  for (i32 side = 0; side < BULLPEN_SIDES; ++side) {
    for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k) {
      // Byte offset within a two-wide array: side 1, slot 1 gives 4 * (1 * 2 + 1) = 12, so that
      // slot's level lies at 16 + 12 = 28.
      const u32 at = 4u * static_cast<u32>(side * BULLPEN_WARMING_SLOTS + k);
      WriteLE32(buffer + BULLPEN_SAVE_WARMING + at, static_cast<u32>(gBullpen.warming[side][k]));
      WriteLE32(buffer + BULLPEN_SAVE_WARMING_LEVEL + at, static_cast<u32>(gBullpen.warmingLevel[side][k]));
      WriteLE32(buffer + BULLPEN_SAVE_WARMING_COUNTER + at, static_cast<u32>(gBullpen.warmingCounter[side][k]));
    }
    WriteLE32(buffer + BULLPEN_SAVE_IN_GAME + 4u * static_cast<u32>(side), static_cast<u32>(gBullpen.pitcherInGame[side]));
    WriteLE32(buffer + BULLPEN_SAVE_IN_GAME_LEVEL + 4u * static_cast<u32>(side),
              static_cast<u32>(gBullpen.pitcherInGameLevel[side]));
    for (i32 k = 0; k < BULLPEN_RECENT_SLOTS; ++k) {
      // These arrays are three wide: side 1, place 2 gives 20, so its level starts at 88 + 20 =
      // 108, the last word of the 112 bytes.
      const u32 at = 4u * static_cast<u32>(side * BULLPEN_RECENT_SLOTS + k);
      WriteLE32(buffer + BULLPEN_SAVE_RECENT + at, static_cast<u32>(gBullpen.recent[side][k]));
      WriteLE32(buffer + BULLPEN_SAVE_RECENT_LEVEL + at, static_cast<u32>(gBullpen.recentLevel[side][k]));
    }
  }
  return BULLPEN_SAVE_SIZE;
}

int Bullpen_Restore(const u8* chunk, u32 size) {
  if (!chunk || size != BULLPEN_SAVE_SIZE) return 0;
  // Built aside from zeros and assigned whole at the end, so skipped slots come out empty and
  // nothing of the old state remains.
  BullpenState s{};
  for (i32 side = 0; side < BULLPEN_SIDES; ++side) {
    for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k) {
      const u32 at = 4u * static_cast<u32>(side * BULLPEN_WARMING_SLOTS + k);
      // KeepId searches the game view, so the players have to be loaded there before a restore, or
      // their ids are dropped.
      s.warming[side][k] = KeepId(WordAt(chunk, BULLPEN_SAVE_WARMING + at), side);
      if (s.warming[side][k] == 0) continue;  // a freed slot keeps no level
      s.warmingLevel[side][k] = ClampLevel(WordAt(chunk, BULLPEN_SAVE_WARMING_LEVEL + at));
      // The counter is taken as stored, without bounds; OnHalfInning guards its increment against
      // overflow for this reason.
      s.warmingCounter[side][k] = WordAt(chunk, BULLPEN_SAVE_WARMING_COUNTER + at);
    }
    s.pitcherInGame[side] = KeepId(WordAt(chunk, BULLPEN_SAVE_IN_GAME + 4u * static_cast<u32>(side)), side);
    if (s.pitcherInGame[side] != 0)
      s.pitcherInGameLevel[side] = ClampLevel(WordAt(chunk, BULLPEN_SAVE_IN_GAME_LEVEL + 4u * static_cast<u32>(side)));
    for (i32 k = 0; k < BULLPEN_RECENT_SLOTS; ++k) {
      const u32 at = 4u * static_cast<u32>(side * BULLPEN_RECENT_SLOTS + k);
      s.recent[side][k] = KeepId(WordAt(chunk, BULLPEN_SAVE_RECENT + at), side);
      if (s.recent[side][k] != 0) s.recentLevel[side][k] = ClampLevel(WordAt(chunk, BULLPEN_SAVE_RECENT_LEVEL + at));
    }
  }
  gBullpen = s;
  return 1;
}

i32 Bullpen_GetWarmupLevel(i32 pitcherId, i32 side) {
  // An empty in-game entry holds 0, so without this test id 0 could match it and return a level.
  if (!ValidSide(side) || pitcherId == 0) return -1;
  if (const i32 k = FindWarming(side, pitcherId); k >= 0) return gBullpen.warmingLevel[side][k];
  if (const i32 k = FindRecent(side, pitcherId); k >= 0) return gBullpen.recentLevel[side][k];
  if (gBullpen.pitcherInGame[side] == pitcherId) return gBullpen.pitcherInGameLevel[side];
  return -1;
}

i32 Bullpen_GetWarmupPercent(i32 pitcherId, i32 side) {
  // Decided before the lookup, so even a pitcher in none of the lists reads as 100 here.
  if (!ActiveBullpen() || Game_IsZivAzuz()) return 100;
  const i32 level = Bullpen_GetWarmupLevel(pitcherId, side);
  // Also turns the -1 of an unlisted pitcher into 0.
  if (level < 1) return 0;
  if (level >= BULLPEN_LEVEL_WARM) return 100;
  // Multiplying first keeps the integer division useful: 7 * 100 / 20 is 35, while 7 / 20 would be
  // 0.
  return level * 100 / BULLPEN_LEVEL_WARM;
}

f32 Bullpen_GetWarmupFraction(i32 pitcherId, i32 side) {
  return 0.01f * static_cast<f32>(Bullpen_GetWarmupPercent(pitcherId, side));
}

// Raises his level wherever he is found and adds him nowhere. The warming counter is untouched, so
// this alone does not make him ready to enter.
void Bullpen_SetWarmedUp(i32 pitcherId, i32 side) {
  if (!ValidSide(side) || pitcherId == 0) return;
  if (const i32 k = FindWarming(side, pitcherId); k >= 0) gBullpen.warmingLevel[side][k] = BULLPEN_LEVEL_WARM;
  if (const i32 k = FindRecent(side, pitcherId); k >= 0) gBullpen.recentLevel[side][k] = BULLPEN_LEVEL_WARM;
  if (gBullpen.pitcherInGame[side] == pitcherId) gBullpen.pitcherInGameLevel[side] = BULLPEN_LEVEL_WARM;
}

int Bullpen_IsWarmingUp(i32 pitcherId, i32 side) {
  return ActiveBullpen() && ValidSide(side) && FindWarming(side, pitcherId) >= 0 ? 1 : 0;
}

int Bullpen_IsReadyToEnter(i32 pitcherId, i32 side) {
  if (!PitcherFatigue() || !ValidSide(side)) return 0;
  const i32 k = FindWarming(side, pitcherId);
  return k >= 0 && gBullpen.warmingCounter[side][k] >= BULLPEN_READY_COUNTER ? 1 : 0;
}

i32 Bullpen_GetWarmingPitcher(i32 side, i32 slot) {
  if (!ValidSide(side) || slot < 0 || slot >= BULLPEN_WARMING_SLOTS) return 0;
  return gBullpen.warming[side][slot];
}

// A pitcher in the recent list takes his level along; without a free
// warming slot the call is refused before he leaves the list, so a refusal
// loses nobody's level.
int Bullpen_StartWarmup(i32 side, i32 pitcherId) {
  if (!ValidSide(side) || pitcherId == 0) return 0;
  // A repeated request succeeds and leaves his level and counter as they are.
  if (FindWarming(side, pitcherId) >= 0) return 1;
  const i32 slot = FindFreeWarming(side);
  if (slot < 0) return 0;
  i32 level = 0;
  if (const i32 r = FindRecent(side, pitcherId); r >= 0) {
    level = gBullpen.recentLevel[side][r];
    FreeRecent(side, r);
  }
  gBullpen.warming[side][slot] = pitcherId;
  gBullpen.warmingLevel[side][slot] = level;
  // Waiting time starts over, even for a pitcher who comes back from the recent list still at 20.
  gBullpen.warmingCounter[side][slot] = 0;
  return 1;
}

int Bullpen_StopWarmup(i32 pitcherId, i32 side) {
  if (!ValidSide(side)) return 0;
  const i32 k = FindWarming(side, pitcherId);
  if (k < 0) return 0;
  HUD_ForgetBullpenPlayer(pitcherId);
  // Read before FreeWarming, which zeroes it.
  const i32 level = gBullpen.warmingLevel[side][k];
  FreeWarming(side, k);
  // A pitcher still at 0 has nothing to keep: he takes no recent place and pays no sit-down
  // energy.
  if (level >= 1) AddRecent(side, pitcherId, level);
  return 1;
}

int Bullpen_HasFreeWarmingSlot(i32 side) { return ValidSide(side) && FindFreeWarming(side) >= 0 ? 1 : 0; }

int Bullpen_HasWarmingPitcher(i32 side) {
  if (!ValidSide(side)) return 0;
  for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k)
    if (gBullpen.warming[side][k] != 0) return 1;
  return 0;
}

int Bullpen_GetReadyPitchers(i32 side, PlayerRecord* out[BULLPEN_WARMING_SLOTS]) {
  if (!ValidSide(side) || !out) return 0;
  int changed = 0;
  for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k) {
    // A skipped slot leaves out[k] as the caller had it, so the array has to be initialised before
    // the first call.
    if (gBullpen.warming[side][k] == 0 || gBullpen.warmingLevel[side][k] < BULLPEN_LEVEL_WARM) continue;
    PlayerRecord* record = StatsDB_FindGamePlayerById(gBullpen.warming[side][k], side);
    // The caller's array serves as the memory of the last answer: calling again with the same
    // array and unchanged pitchers returns 0.
    if (out[k] != record) {
      out[k] = record;
      changed = 1;
    }
  }
  return changed;
}

void Bullpen_AddVisitWarmup(i32 side) {
  if (!ValidSide(side)) return;
  // Raises the level only; the counter of warm half-innings does not move.
  for (i32 k = 0; k < BULLPEN_WARMING_SLOTS; ++k)
    if (gBullpen.warming[side][k] != 0) gBullpen.warmingLevel[side][k] = CapLevel(gBullpen.warmingLevel[side][k] + VISIT_GAIN);
}
