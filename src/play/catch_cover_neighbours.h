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
// A fielder's intercept record and the intercept evaluation's flags about
// him. Frames count update steps from the current path sample.
struct FielderIntercept {
  u32 secondUsable;     // the second intercept is the one to play
  i32 secondPlayFrames; // both ball and fielder there
  i32 secondRunFrames;  // the fielder there
  Vec3 secondPoint;
  i32 firstPlayFrames;
  i32 firstRunFrames;
  Vec3 firstPoint;
  u8 playsCarom;        // an outfielder playing the ball off the wall
  u8 playsWallCatch;    // an outfielder catching at the wall
  u8 atWallTarget;      // within 2 ft of his wall-ball target
  u8 waiting;           // an outfielder waiting for the ball to come to him
};
// The fielder's record (zeros for no player).
void PlayBase_GetIntercept(const Player* player, FielderIntercept* out);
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
void PlayBaseRoles_StandInSetIntercept(i32 slot, const FielderIntercept& record);
void PlayBaseRoles_StandInSetDoublePlay(int on);
void PlayBaseRoles_StandInSetCutoffMan(i32 base, Player* player);
