// Stand-in for the game ball as the players and teams use it, until the
// ball exists: one ball record with a position, a holder and the
// fielder-touched flag; giving it to a player puts it at his glove hand.
// Calls that change the ball are logged.
#include <cstring>

#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/ball_hold.h"
#include "game/onfield.h"

// The stand-in's own ball record.
struct Ball {
  f32 position[3];
  Player* holder;
  int cameOffFielder;
};

namespace {
// The stand-in's game ball and zone heights: set by calls and tests; never
// saved.
Ball sBall;
f32 sZone[2] = {3.9f, 1.75f};
}  // namespace

Ball* Ball_GetGameBall() { return &sBall; }
void Ball_GetPosition(const Ball* ball, f32 out[3]) { std::memcpy(out, ball->position, sizeof ball->position); }
int Ball_CameOffFielder(const Ball* ball) { return ball->cameOffFielder; }
void Ball_GiveToPlayer(Ball* ball, Player* player) {
  StandIn_Log("Ball_GiveToPlayer", player ? player->fieldSlot : -1);
  ball->holder = player;
  if (player && player->character) {
    const i32 bone = player->character->actionId == 118 ? CHAR_BONE_BARE_HAND : CHAR_BONE_GLOVE_HAND;
    Char_GetBonePosition(player->character, bone, ball->position);
  }
}
Player* Ball_GetHolder(const Ball* ball) { return ball->holder; }
void Ball_SetHolder(Ball* ball, Player* player) { ball->holder = player; }
void Ball_SetStrikeZoneHeights(f32 top, f32 bottom) {
  StandIn_Log("Ball_SetStrikeZoneHeights");
  sZone[0] = top;
  sZone[1] = bottom;
}

void Ball_StandInSetPosition(f32 x, f32 y, f32 z, int cameOffFielder) {
  sBall.position[0] = x;
  sBall.position[1] = y;
  sBall.position[2] = z;
  sBall.cameOffFielder = cameOffFielder;
}
void Ball_StandInGetZoneHeights(f32* top, f32* bottom) {
  *top = sZone[0];
  *bottom = sZone[1];
}
void Ball_StandInReset() {
  sBall = Ball{};
  sZone[0] = 3.9f;
  sZone[1] = 1.75f;
}
