// Stand-ins for what the on-deck batter asks of the batter until the
// batter's code exists: the batting side from the record's side byte (a
// switch hitter bats right) and his motion played at speed 1.0 with the bat
// given (both logged).
#include "anim/anim.h"
#include "anim/bench.h"
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/roles.h"

void Batter_UpdateBattingSide(Player* player) {
  StandIn_Log("Batter_UpdateBattingSide");
  if (player && player->batter) player->batter->batsLeftNow = player->batter->side == 1 ? 1u : 0u;
}

void Batter_PlayMotionWithBat(CharBody* character, i32 motionId, i32 mirrored, BatObject* bat) {
  StandIn_Log("Batter_PlayMotionWithBat", motionId, mirrored, bat ? bat->drawSkin : -1);
  if (character) Char_PlayMotion(character, motionId, mirrored, 1.0f);
}
