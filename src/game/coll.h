// The collision pass: once a step, after the ball's own update, every
// contact between the ball, the bat, the players and the ballpark is
// settled here (bat-ball contact, players on the ground and off the walls,
// catches and pick-ups, caroms off fielders, the pitch hitting the batter,
// runners touching bases, players stepping around each other, tags and
// force outs, the ball against the ballpark, throws that sail past their
// base). It keeps no state between steps: the timers it reads live in the
// fielder parts and the play record.
//
// Units: feet, seconds and radians; home plate at the origin, +x along the
// first-base line, +y along the third-base line, z up.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;
struct CharBody;

// ---- Bases ----
// 0 home plate's back point, 1 first, 2 second, 3 third, 4 home plate, 5 a
// spot in foul ground.
inline constexpr i32 COLL_BASE_COUNT = 6;
extern const f32 kCollBases[COLL_BASE_COUNT][3];

// ---- The pass ----
// Bat contact, the players, the ballpark's collision of the game ball and
// the throw-overrun rule, with bone queries bringing draw-skins up to date.
void Coll_Update();
// Ground, catches, deflections, hit by pitch, base touches, stepping
// around, tags and force outs, in that order.
void Coll_UpdatePlayers();
void Coll_UpdatePlayerGround();
void Coll_CheckCatches();
void Coll_CheckDeflections();
void Coll_CheckHitByPitch();
void Coll_UpdateRunnersOnBases();
void Coll_UpdateAvoidance();
void Coll_CheckThrowOverrun();

// The radius (ft) within which the player can catch the ball now; 0 when
// he cannot.
f32 Coll_GetCatchRadius(Player* player);
// Reflects the game ball off a body at the contact point: a quarter of its
// velocity, the normal part reflected with restitution e; the point raised
// to at least a ball's radius above the ground becomes its position.
void Coll_BounceBall(const Vec3& point, const Vec3& normal, f32 restitution);
// 1 when one of the character's feet or hands (bone slots 2, 3, 0, 1), or
// unless feetOnly its own position with bodyTolerance, is on the base.
int Coll_IsTouchingBase(Player* player, i32 base, int feetOnly, f32 tolerance, f32 bodyTolerance);
// |dx|, |dy| <= 0.625 + tolerance and |dz| <= 0.25 (home) or 0.4 (others).
int Coll_IsPointOnBase(const f32 point[3], i32 base, f32 tolerance);
// Steers a running character around another one within 6 ft in front of
// him; nothing when they stand on the same spot.
void Coll_AvoidCharacter(CharBody* mover, const CharBody* other);

// ---- Tags, force outs and fielding errors (the fielding rules) ----
void Coll_CheckTags();
void Coll_CheckForceOuts();
// Tags and force outs act only in play state 22 while the ball's holder
// has the ball. A force: every runner forced to the base is out when the
// holder touches it (only his bones count while both feet are 0.5 ft up).
void Coll_CheckForceAtBase(Player* holder, i32 base);
// A runner touching first, second or third, the base he runs to, while a
// fielder holds the ball on it in live play runs into the tag: unless the
// base forces him (then the force decides), he is out there, and 1 is
// returned before the base is credited to him; else 0.
int Coll_TagAtBase(Player* runner, i32 base);
// Before a catch: may set the fielder's no-catch timer (an error). Nothing
// at error level 0 (the fielding side's TeamControl byte 32) or during a
// cut-scene; else by play state: 17, 18 a batted ball, 23 a throw, 14 a
// passed ball.
void Coll_CheckFieldingError(Player* fielder);
// The checks themselves: each draws from the game generator ("Coll").
void Coll_CheckBattedBallError(Player* fielder);
void Coll_CheckThrowError(Player* fielder);
void Coll_CheckPassedBall(Player* catcher);

// ---- Bat-ball contact ----
// The bat frame of a ball point B against the bat point P, d = B - P:
// (0.7071 (dx - dy), 0.7071 (dx + dy), dz): across the plate, along the
// pitch line toward the mound, up.
inline constexpr f32 COLLBAT_PLANE = 0.2372653f;  // ft: a ball's radius plus a bat's
inline constexpr f32 COLLBAT_EARLY = 2.094395f;   // 120 degrees
inline constexpr f32 COLLBAT_LATE = -0.5235988f;  // -30 degrees
inline constexpr i32 COLLBAT_FRAMES = 16;
inline constexpr i32 COLLBAT_LAUNCH_ROWS = 21;
inline constexpr i32 COLLBAT_SWEEP_HALVINGS = 6;

// The swing-timing table's bat angle (radians) for a batting level 0-3
// (others read level 1) and swing kind; the frame is clamped to 0..15.
f32 CollBat_GetTableAngle(i32 level, i32 swingKind, i32 frame);
// The batting level: the batting side's difficulty when a person bats, 1
// for the computer.
i32 CollBat_GetBattingLevel();

// In play state 14: a swing or bunt of the batter tested against the ball.
void CollBat_Update();
// The crossing of the bat's plane during this step; resolves it when the
// swing is neither early nor late.
void CollBat_TestContact(f32 power);
// A miss or a hit from the crossing (heading: the bat angle at it).
void CollBat_ResolveContact(const Vec3& ballPoint, const Vec3& rel, f32 power, f32 batAngle);
// The batter's bat point and the table angle of a swing frame.
void CollBat_GetBatPoint(i32 frame, Vec3* point, f32* angle);
void CollBat_ToBatFrame(const Vec3& batPoint, const Vec3& ballPoint, Vec3* rel);
// Six halvings between the previous (ball, angle) and the current one
// toward the bat plane; -> the current end: ball point, rel, angle.
void CollBat_SweepContact(const Vec3& batPoint, const Vec3& ball0, f32 angle0, const Vec3& ball1, f32 angle1,
                          Vec3* ballOut, Vec3* relOut, f32* angleOut);
// Elevation (radians) and launch quality for the vertical offset z'.
void CollBat_LookupLaunch(f32* elevation, f32* quality, f32 z);
// offsets: (x', z') in contact-size units.
f32 CollBat_ExitSpeed(const Player* batter, const f32 offsets[2], f32 power, f32 heading, f32 u, f32 quality);
f32 CollBat_AimFactor(f32 u, f32 heading);
// A logged draw on every swing contact; a break slows the ball down.
void CollBat_ApplyBrokenBat(f32* speed, f32 x);
void CollBat_MakeLaunchVectors(f32 heading, f32 elevation, f32 speed, Vec3* direction, Vec3* axis, f32* spin);
// offsets: (x', z') in contact-size units.
void CollBat_RecordMiss(const f32 offsets[2]);
