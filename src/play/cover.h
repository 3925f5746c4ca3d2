// Base cover: a fielder whose positioning mode is 5-8 (cover first,
// second, third, home) approaches the bag on the side away from the play,
// sets up facing the ball, receives the throw with a catch motion chosen
// for where it arrives, then stretches, tags or pivots for a double play
// and hands control back. Also the game's questions about covers: who
// covers a base, how soon he is ready, where a throw to him arrives and
// whether it is off target, whether a runner is coming, whether the
// catcher is set to tag at home.
//
// Units: feet on the field (home plate at the origin, z up), seconds,
// radians; facings as octants 0-7 of 45 degrees.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// Cover states of the fielder record (coverSituation).
enum : u8 {
  COVER_START = 0,
  COVER_APPROACH = 1,
  COVER_TURNING = 2,
  COVER_SIDE_STEP = 3,
  COVER_TURN_IN_PLACE = 4,
  COVER_READY = 5,
  COVER_RECEIVING = 6,
  COVER_AFTER_CATCH = 7,
  COVER_STRETCHING = 8,
  COVER_RECOVERY = 9,
  COVER_TAGGING = 10,
  COVER_PIVOT_APPROACH = 11,
  COVER_AT_PIVOT = 12,
  COVER_PIVOTING = 13,
  COVER_WAIT_MOTION = 14,
  COVER_STATES = 15,
};

// One approach to a bag: the offset of the cover spot from the base point
// (unit steps), the set-up facing and its octant.
struct CoverApproach {
  f32 dx, dy, dz;
  f32 facing;  // rad
  u8 octant;
};
// The per-base table: four approaches.
struct CoverTable {
  u8 base;
  CoverApproach approach[4];
};
extern const CoverTable kCoverTables[4];
// The cover points of bases 1-4 (home for covers at (0.625, 0.625)).
extern const Vec3 kCoverBasePoints[5];

// ---- The per-step behaviour (the fielder logic's cover modes) ----
void Cover_UpdateRunnerTimer(Player* player);
void Cover_Update(Player* player);
// Ends the cover: state 0, task 5, he becomes the play's ball fielder.
void Cover_End(Player* player);

// ---- Questions ----
// The fielder of slots 0-8 in the cover mode of base 1-4, null none.
Player* Cover_FindCoverer(i32 base);
// Seconds until the coverer can take a throw at the base, -1 when nobody
// covers it (or he is in the caught state 24).
f32 Cover_GetReadyTime(i32 base);
// For a throw to base: the point the throw arrives at, whether it is off
// target (also the play record's flag), and the catch variant 0-15 of the
// coverer. Game draws "Cover".
i32 Cover_PlanReceive(i32 base, Vec3* point, i32* offTarget);
// The chance (0..1) that a throw from the ball's place to the base goes
// off target: none under 100 ft or with the coverer more than 10 ft from
// the bag; more for long throws and poor arms, by the error setting.
f32 Cover_GetOffTargetChance(i32 base);
int Cover_IsRunnerHeading(i32 base);
int Cover_IsRunnerComing(i32 base);
// 0-2: the side of the bag the coverer approaches from (0 none).
i32 Cover_GetApproachSide(i32 base, int flag);
int Cover_IsCatcherSetToTag();
// The end of the catcher's sweep tag at home (motion 204).
void Cover_AfterHomeTag(Player* player);
// The throw out of a double-play pivot (pivot + 15) when the throw goes
// within 20 ft of first base; 0 otherwise.
i32 Cover_GetPivotFollowUp(Player* player, const Vec3& throwPoint);

// ---- Geometry ----
void Cover_GetSpot(const Player* player, Vec3* out);
void Cover_SnapToSpot(Player* player, int exact);
i32 Cover_ChooseApproach(const Player* player, f32 hysteresis);
i32 Cover_ChooseFacing(const Player* player, f32 hysteresis);
i32 Cover_AngleToOctant(f32 angle);
void Cover_GetWatchPoint(Vec3* out, i32 base);
const CoverTable* Cover_GetTable(const Player* player);
void Cover_TurnToFacing(Player* player, f32 maxAngle);
void Cover_GetPivotSpot(const Player* player, Vec3* out);
void Cover_SetPivotRunSpeed(Player* player, int continuing, f32 distance);
void Cover_TurnForPivot(Player* player, const Vec3& spot);
int Cover_IsPivotOff();
int Cover_IsThrowArriving(const Player* player);

// ---- Motion choices (exposed for their tables) ----
// Turn in place by an angle (rad, + to the left) for a right-hander.
i32 Cover_GetTurnMotion(f32 angle);
// Side step by the direction (rad relative to the facing).
i32 Cover_GetSideStepMotion(f32 angle);
// The stretch by approach, facing delta and returning-runner flag, 0 none;
// a left-hander gets the mirror motion.
i32 Cover_GetStretchMotion(i32 approach, i32 delta, int returning, int leftHanded);
// The tag motion by the facing octant (2, 1, anything else as 0).
i32 Cover_GetTagMotion(i32 facing, int leftHanded);
// The pivot by the ball's direction octant, the fielder (3 second baseman,
// 5 shortstop), his hand and whether the runner from first is close.
i32 Cover_GetPivotMotion(i32 slot, i32 octant, int leftHanded, int runnerClose);
