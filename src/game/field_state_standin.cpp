// Stand-ins for what the box score reads of the game in progress, until
// the game state exists: a settable answer each; by default no outs, a
// pitch in the middle of the zone, a batter set up and the fielders in
// their slots by position. The ball's reads are the game ball's own.
#include "game/ball.h"
#include "game/game.h"

namespace {

// Set by tests only; never saved.
struct BoxScoreReads {
  i32 outs;
  i32 zoneCode;
  int hitBatterPitch;
  int batterSet;
  i32 slotPosition[13];
  i32 slotPreviousState[13];
};
BoxScoreReads sReads;

void Reset() {
  sReads = {};
  sReads.zoneCode = 12;
  sReads.batterSet = 1;
  for (i32 s = 0; s < 13; ++s) {
    sReads.slotPosition[s] = s < 9 ? s + 1 : 0;
    sReads.slotPreviousState[s] = s < 9 ? 0 : -1;
  }
}

struct ResetAtStart {
  ResetAtStart() { Reset(); }
} sResetAtStart;

}  // namespace

i32 Game_GetOuts() { return sReads.outs; }
i32 Game_GetPitchZoneCode() { return sReads.zoneCode; }
int Team_IsHitBatterPitch(const GameTeam*) { return sReads.hitBatterPitch; }
int Team_HasBatterSet(const GameTeam*) { return sReads.batterSet; }
i32 FieldSlot_GetLineupPosition(i32 slot) { return slot >= 0 && slot < 13 ? sReads.slotPosition[slot] : 0; }
i32 FieldSlot_GetPreviousActionState(i32 slot) {
  return slot >= 0 && slot < 13 && sReads.slotPosition[slot] != 0 ? sReads.slotPreviousState[slot] : -1;
}

void Game_StandInSetOuts(i32 outs) { sReads.outs = outs; }
void Game_StandInSetPitch(i32 zoneCode, f32 u, f32 v, int hitByPitch, int hitBatterPitch) {
  sReads.zoneCode = zoneCode;
  sReads.hitBatterPitch = hitBatterPitch;
  gBall.zoneU = u;
  gBall.zoneV = v;
  gBall.hitByPitch = static_cast<u32>(hitByPitch);
}
void Team_StandInSetBatterSet(int set) { sReads.batterSet = set; }
void FieldSlot_StandInSet(i32 slot, i32 lineupPosition, i32 previousActionState) {
  if (slot < 0 || slot >= 13) return;
  sReads.slotPosition[slot] = lineupPosition;
  sReads.slotPreviousState[slot] = previousActionState;
}
void Game_StandInResetBoxScoreReads() { Reset(); }
