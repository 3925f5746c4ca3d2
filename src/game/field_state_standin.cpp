// Stand-ins for what the box score reads of the game ball, until the ball
// exists: a settable answer each; by default a pitch in the middle of the
// zone that did not hit the batter, and the ball at home plate.
#include "game/game.h"

namespace {

// Set by tests only; never saved.
struct BallReads {
  f32 u, v;
  int hitByPitch;
  f32 ballX, ballY;
};
BallReads sReads;

}  // namespace

void Game_GetPitchZonePoint(f32* u, f32* v) {
  *u = sReads.u;
  *v = sReads.v;
}
int Ball_IsHitByPitch() { return sReads.hitByPitch; }
void Ball_ClearHitByPitch() { sReads.hitByPitch = 0; }
void Ball_GetGroundPosition(f32* x, f32* y) {
  *x = sReads.ballX;
  *y = sReads.ballY;
}

void Ball_StandInSetPitchPoint(f32 u, f32 v, int hitByPitch) {
  sReads.u = u;
  sReads.v = v;
  sReads.hitByPitch = hitByPitch;
}
void Ball_StandInSetGroundPosition(f32 x, f32 y) {
  sReads.ballX = x;
  sReads.ballY = y;
}
void Ball_StandInResetReads() { sReads = BallReads{}; }
