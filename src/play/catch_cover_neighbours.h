// What the catch choices and the base cover ask of the intercept
// evaluation, the live-play roles and the computer team beyond the
// fielder record (play/roles.h). Each is implemented by its owner; until
// an owner exists a stand-in answers (docs/stand-ins.md):
// playbase_roles_standin.cpp, ai_order_standin.cpp.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// ---- The intercept evaluation ----
// One intercept: the frames until both the ball and the fielder are there
// (play frames), the fielder's own frames (run frames), the point and the
// path sample it was taken at.
struct PlayBaseInterceptPoint {
  i32 playFrames;
  i32 runFrames;
  Vec3 point;
  i32 sample;
};
// A fielder's intercept record with the evaluation's flags about him:
// waiting for the ball (and where), playing the wall catch or the carom,
// standing at the carom target, a leap at the wall that found no catch.
struct PlayBaseIntercept {
  u32 secondUsable;
  PlayBaseInterceptPoint second;
  PlayBaseInterceptPoint first;
  u8 waiting;
  Vec3 waitPoint;
  u8 wallCatch;
  u8 carom;
  u8 atTarget;
  u8 leapNoCatch;
};
// The intercept record of field slot 0-8 (null outside).
PlayBaseIntercept* PlayBase_GetIntercept(i32 slot);
// The intercept evaluation's first choice (field slot, -1 none).
i32 PlayBase_GetPrimaryFielder();

// ---- The live-play roles ----
// Fewer than 2 outs, the runner on first and the batter-runner running,
// no bunt, the runner on first at most 2.0 bases along.
int PlayBase_IsDoublePlayOn();
// The cut-off man of a throw to base 1-4 (null none or past the ball).
Player* PlayBase_GetCutoffMan(i32 base);

// ---- The computer team ----
// Fielding command 1: move the ball fielder to the point with the gait (4
// run; 0 lets him choose).
void AI_OrderMoveTo(const Vec3& point, i32 gait);

// Test controls of the stand-ins (removed with them).
void PlayBaseRoles_StandInReset();
void PlayBaseRoles_StandInSetIntercept(i32 slot, const PlayBaseIntercept& record);
void PlayBaseRoles_StandInSetDoublePlay(int on);
void PlayBaseRoles_StandInSetCutoffMan(i32 base, Player* player);
