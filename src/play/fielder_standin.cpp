// Stand-ins for the fielders until they exist:
// the ball fielder goes into the play record as the real one does; the
// other calls are logged; a fielder's no-catch timer and deflection
// cool-down count down in his update; a fielder's mode is his part's; no fielder has a
// task or a catch.
#include "base/standin_log.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/play.h"
#include "play/roles.h"

void Fielder_Init(Player* player) {
  if (player && player->fielder) player->fielder->speedFactor = 1.0f;
}
void Fielder_Update(Player* player) {
  // The fielder's own timers run down as the real fielder's do.
  StandIn_Log("Fielder_Update");
  PlayerFielder* fielder = player ? player->fielder : nullptr;
  if (!fielder) return;
  const f32 dt = gGame.stepLength;
  fielder->noCatchTimer = fielder->noCatchTimer > dt ? fielder->noCatchTimer - dt : 0.0f;
  fielder->deflectCooldown = fielder->deflectCooldown > dt ? fielder->deflectCooldown - dt : 0.0f;
}
void Fielder_LoadRatings(Player*) { StandIn_Log("Fielder_LoadRatings"); }

void Fielder_SetBallFielder(i32 slot) {
  StandIn_Log("Fielder_SetBallFielder", slot);
  gPlayState.ballFielder = static_cast<i8>(slot);
  gPlayState.chaseCounter = 0;
}
void Fielder_ClearAllTasks() { StandIn_Log("Fielder_ClearAllTasks"); }
void Fielder_UpdateCatchMotion(Player*) { StandIn_Log("Fielder_UpdateCatchMotion"); }
i32 Fielder_GetPositioningMode(const Player* fielder) {
  return fielder && fielder->fielder ? fielder->fielder->mode : 0;
}
i32 Fielder_GetTask(const Player*) { return 0; }
int Fielder_IsCatchInProgress(const Player*) { return 0; }

