// Stand-ins for the batter until it exists: its set-up (the player takes
// field slot 9), update, strike-out,
// ratings, pitch history and batting order calls are logged; the swung and
// struck-out flags are those of the batter part of the player in field
// slot 9, and so is the side he bats from now.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/play.h"
#include "play/roles.h"

namespace {
PlayerBatter* CurrentBatter() {
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  return batter ? batter->batter : nullptr;
}
}  // namespace

void Batter_Init(Player* player) {
  // The zone follows the body: a taller batter has a higher zone.
  if (!player->batter) return;
  const f32 scale = player->character ? player->character->scale : 1.0f;
  player->batter->zoneTop = BATTER_ZONE_TOP * scale;
  player->batter->zoneBottom = BATTER_ZONE_BOTTOM * scale;
}
void Batter_Update(Player*) { StandIn_Log("Batter_Update"); }
void Batter_Setup(Player* player) {
  // The least of a set-up: the player steps into the batter's slot.
  StandIn_Log("Batter_Setup", player ? player->lineupPosition : -1);
  if (player) FieldSlot_SetPlayer(FIELDSLOT_BATTER, player);
}
void Batter_StrikeOut(Player*) { StandIn_Log("Batter_StrikeOut"); }
void Batter_LoadRatings(Player*) { StandIn_Log("Batter_LoadRatings"); }
void Batter_RecordPitch(i32 hit) { StandIn_Log("Batter_RecordPitch", hit); }
void Batter_StepBackBattingOrder() { StandIn_Log("Batter_StepBackBattingOrder"); }
void Batter_ShowPitchHistory() { StandIn_Log("Batter_ShowPitchHistory"); }
void Batter_ClearContactFlags() { StandIn_Log("Batter_ClearContactFlags"); }
int Batter_HasSwung() {
  const PlayerBatter* batter = CurrentBatter();
  return batter && batter->offered ? 1 : 0;
}
void Batter_ClearSwung() {
  StandIn_Log("Batter_ClearSwung");
  if (PlayerBatter* batter = CurrentBatter()) batter->offered = 0;
}
int Batter_HasStruckOut() {
  const PlayerBatter* batter = CurrentBatter();
  return batter && batter->struckOut ? 1 : 0;
}
int Batter_IsLeftHanded() {
  const PlayerBatter* batter = CurrentBatter();
  return batter && batter->batsLeftNow ? 1 : 0;
}
