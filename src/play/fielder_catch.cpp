// Catching: the catch-motion tables, the matcher that fits a motion's glove
// to the ball's predicted path, the fielder playing the ball, pop flies,
// walls, dives and jumps, tags, the catch motion's progress and what
// follows a catch or a bobble. The ball is never moved to the glove: the
// matched motion plays and the fielder slides by what is still missing.
#include <cmath>
#include <initializer_list>

#include "base/event.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "league/gstats.h"
#include "play/ai.h"
#include "play/fielder.h"
#include "play/fielder_local.h"
#include "play/fielder_neighbours.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "render/stadium.h"

using namespace fielder_detail;

namespace {

// ---- The tables (motion, side, throw row; the rest measured at set-up) ----
#define E(m, side, row) CatchMotionEntry{m, side, row, 0, 0, {0, 0, 0}, {0, 0, 0}}
// Each entry holds a motion number, a side and a throw row; the zeros are filled by measurement.
// An entry that stays at release frame 0 is below MIN_CATCH_FRAMES, so both matchers skip it and
// it can never be chosen by them.
CatchMotionEntry sOutfieldThrow[] = {E(785, 2, 19), E(804, 2, 20), E(794, 2, 21)};
CatchMotionEntry sGround[] = {E(832, 2, 0), E(485, 1, 0), E(490, 1, 0),  E(488, 1, 0),  E(491, 0, 0),
                              E(651, 0, 0), E(649, 0, 0), E(921, 2, 0),  E(924, 2, 0),  E(923, 2, 0),
                              E(1148, 2, 0), E(1150, 2, 0), E(1149, 2, 0)};
CatchMotionEntry sLowRun[] = {E(648, 0, 0), E(487, 1, 0)};
// The same motion may stand in several dive tables, such as 589 in all four. Each table has its
// own copy of the entry, so every copy needs its own measurement; measuring one does not fill the
// others.
CatchMotionEntry sDivesAll[] = {E(589, 0, 0), E(586, 1, 0), E(587, 0, 0), E(590, 1, 0),
                                E(588, 0, 0), E(872, 1, 0), E(881, 0, 0)};
CatchMotionEntry sDivesLong[] = {E(589, 0, 0), E(586, 1, 0), E(587, 0, 0), E(590, 1, 0), E(588, 0, 0)};
CatchMotionEntry sDivesMedium[] = {E(589, 0, 0), E(590, 1, 0), E(588, 0, 0), E(872, 1, 0), E(881, 0, 0)};
CatchMotionEntry sDivesShort[] = {E(589, 0, 0), E(872, 1, 0), E(881, 0, 0)};
CatchMotionEntry sJumps[] = {E(762, 2, 0), E(761, 2, 0)};
CatchMotionEntry sLunges[] = {E(623, 0, 0), E(624, 0, 0), E(625, 0, 0), E(626, 0, 0),
                              E(627, 1, 0), E(628, 0, 0), E(629, 1, 0)};
CatchMotionEntry sWallJumps[] = {E(1066, 3, 0), E(1067, 0, 0), E(1068, 1, 0), E(1069, 0, 0),
                                 E(1070, 0, 0), E(1071, 1, 0), E(1072, 1, 0)};
CatchMotionEntry sCatcherZones[] = {E(516, 0, 0), E(517, 0, 0), E(518, 0, 0), E(519, 0, 0), E(520, 0, 0), E(521, 0, 0),
                                    E(522, 0, 0), E(523, 0, 0), E(524, 0, 0), E(511, 0, 0), E(512, 0, 0), E(513, 0, 0),
                                    E(514, 0, 0), E(508, 0, 0), E(509, 0, 0), E(510, 0, 0)};
CatchMotionEntry sCatcherOffPlate[] = {E(1129, 0, 0), E(1133, 0, 0), E(1137, 0, 0), E(1103, 0, 0), E(1104, 0, 0),
                                       E(1105, 0, 0), E(1106, 0, 0), E(1101, 0, 0), E(1102, 0, 0), E(515, 0, 0)};
// The order matters: Fielder_TryPopFlyCatch picks the entry by waiting loop, so loops 836, 837 and
// 838 lead to indexes 0, 1 and 2, which are motions 833, 834 and 835. Reordering or inserting
// entries would join a loop to the wrong catch.
CatchMotionEntry sPopFlies[] = {E(833, 0, 0), E(834, 0, 0), E(835, 0, 0)};
CatchMotionEntry sOverShoulder[] = {E(768, 3, 33), E(827, 3, 34)};
CatchMotionEntry sCatcherPitches[] = {E(551, 0, 0), E(552, 0, 0), E(553, 0, 0), E(554, 0, 0), E(555, 0, 0), E(556, 0, 0),
                                      E(557, 0, 0), E(558, 0, 0), E(559, 0, 0), E(560, 0, 0), E(561, 0, 0), E(562, 0, 0),
                                      E(563, 0, 0), E(564, 0, 0), E(565, 0, 0), E(566, 0, 0), E(567, 0, 0)};
CatchMotionEntry sInfieldThrow[] = {E(652, 1, 1), E(653, 1, 3), E(654, 1, 2), E(655, 0, 7), E(656, 0, 9),
                                    E(657, 0, 8), E(658, 2, 4), E(659, 2, 6), E(660, 2, 5)};
CatchMotionEntry sCutoff[] = {E(577, 1, 35)};
CatchMotionEntry sPivot[] = {E(455, 0, 36)};
CatchMotionEntry sBarehand[] = {E(492, 2, 42)};
#undef E

// The array length is deduced from the argument, so adding an entry to a table corrects its count
// by itself. The group points at the table and does not copy it, so values measured later are seen
// through it.
template <size_t N>
constexpr MotionGroup Group(CatchMotionEntry (&t)[N]) {
  return MotionGroup{static_cast<i32>(N), t};
}
// Fielder_GetCatchTable indexes this array directly with a CATCH_TABLE_ value, so the groups must
// stand in the same order as those constants. A swapped pair would compile and silently hand out
// the wrong motions.
MotionGroup sGroups[CATCH_TABLE_COUNT] = {
    Group(sOutfieldThrow), Group(sGround),        Group(sLowRun),      Group(sDivesAll),        Group(sDivesLong),
    Group(sDivesMedium),   Group(sDivesShort),    Group(sJumps),       Group(sLunges),          Group(sWallJumps),
    Group(sCatcherZones),  Group(sCatcherOffPlate), Group(sPopFlies),  Group(sOverShoulder),    Group(sCatcherPitches),
    Group(sInfieldThrow),  Group(sCutoff),        Group(sPivot),       Group(sBarehand),
};

// An entry measured below this many frames to its catch is never matched.
constexpr i32 MIN_CATCH_FRAMES = 10;
// The starting "best" cost, above anything a normal search yields: with the 10 ft radius used for
// dives the cost is at most about 0.3 * 3.14 + 0.7 * 100, or 71.
constexpr f32 NO_COST = 99999.0f;
// ft: the ground-ball table's radius for a slow ball (below 15 ft/s), and
// the same for a fielder standing at a wall. The walls keep him 2.5 ft
// off (more where two rays push), and the table's farthest glove point
// lies 1.7 ft from his feet: a ball at rest against the wall was out of
// every pick-up's reach, and he stood within 5 ft of it for good.
constexpr f32 SLOW_GROUND_RADIUS = 1.0f;
constexpr f32 SLOW_GROUND_RADIUS_AT_WALL = 1.5f;
// ft from a base point: a fielder this near it holds the base (the cover
// spots lie 0.6-1.75 ft off the bag).
constexpr f32 TAG_AT_BAG = 4.0f;

// Actions and motions.
constexpr i32 ACTION_STAND_BALL = 227;
constexpr i32 ACTION_STAND = 235;
constexpr i32 ACTION_SHUFFLE = 236;
constexpr i32 ACTION_BAREHAND = 118;
constexpr i32 ACTION_WALL_CRASH = 204;
constexpr i32 ACTION_POP_WAIT_A = 198;
constexpr i32 ACTION_POP_WAIT_B = 199;
constexpr i32 ACTION_LONG_DIVE = 141;
constexpr i32 ACTION_GET_UP = 161;
constexpr i32 ACTION_JUMP_CATCH = 147;
constexpr i32 ACTION_WALL_CLIMB = 245;
constexpr i32 ACTION_TAG_NO_TURN = 164;
constexpr i32 MOTION_SPRINT = 839;
constexpr i32 MOTION_JUMP_DEFAULT = 762;
constexpr i32 MOTION_WALL_LEAP_DEFAULT = 1066;
constexpr i32 MOTION_DIVE_DEFAULT = 589;

constexpr i32 EVENT_CATCH = 26;

const f32 kHome[3] = {0.0f, 0.0f, 0.0f};

// An index outside 0 to 4 falls back to the point of base 1 and does not read past the array.
// Callers that care must check the range first, as the tag code does.
Vec3 BasePoint(i32 base) { return base >= 0 && base <= 4 ? kAIBasePoints[base] : kAIBasePoints[1]; }

// A ball with no horizontal velocity gives atan2(0, 0), which is 0, so its heading counts as
// straight along the x axis. Side prediction and match cost both rest on this value.
f32 BallHeading() { return std::atan2(gBall.velocity.y, gBall.velocity.x); }

bool IsOneOf(i32 v, std::initializer_list<i32> list) {
  for (i32 x : list)
    if (x == v) return true;
  return false;
}

// Plays the committed catch motion and records the commitment.
void CommitCatch(Player* player, const CatchMatch& m) {
  PlayerFielder* f = player->fielder;
  // A miss planned beforehand becomes a real one only here, at the moment the catch is committed.
  // Until then FIELDER_MISS_PLANNED alone is set, and the attempt is merely made without the glove
  // offset.
  if (player->fielder->missFlags[FIELDER_MISS_PLANNED]) f->missFlags[FIELDER_MISS_CATCH] = 1;
  f->committed = 1;
  f->catchMissDistance = m.missDistance;
  Fielder_SetTask(player, FIELDER_TASK_CATCHING);
  // A pending dive or jump must not outlive the commitment, or it would replace the catch motion
  // in a later step.
  f->divePending = 0;
  f->jumpPending = 0;
  // The pointer is kept beyond the life of the match. That works because the entries given to it
  // lie in the static tables above; an entry built on the stack would dangle.
  f->catchEntry = m.entry;
  Char_PlayMotion(player->character, m.motion, Mirror(player), m.speed);
}

void StandStill(Player* player) {
  PlayerFielder* f = player->fielder;
  Fielder_PlayAction(player, HoldsBall(player) ? ACTION_STAND_BALL : ACTION_STAND);
  Fielder_SetTask(player, FIELDER_TASK_STANDING);
  f->committed = 0;
}

bool BallHeldByAnyone() { return gBall.state == BALL_STATE_HELD; }

// The ball's point within 3 ft of base b on the ground (b = 0: anywhere).
bool NearBase(const CatchMatch& m, i32 base) {
  if (base == 0) return true;
  const Vec3 p = BasePoint(base);
  const f32 dx = m.ballPoint.x - p.x, dy = m.ballPoint.y - p.y;
  return dx * dx + dy * dy <= 9.0f;
}

// Another fielder of slots 0-8 catching in mode 4 (Part "somebody else's catch").
bool SomebodyElseCatches(const Player* player) {
  if (!(std::fabs(gBall.velocity.x) > 0.1f && std::fabs(gBall.velocity.y) > 0.1f)) return false;
  const f32 ballFromHome = std::sqrt(gBall.position.x * gBall.position.x + gBall.position.y * gBall.position.y);
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    const Player* o = FieldSlot_GetPlayer(slot);
    const PlayerFielder* of = Part(o);
    const CharBody* ob = Body(o);
    if (!of || !ob || o == player) continue;
    // A committed fielder whose motion misses the ball by more than 3 ft is not counted as
    // catching, so he does not keep the others from trying.
    if (of->mode != FIELDER_MODE_CHASE || !of->committed || of->catchMissDistance > 3.0f) continue;
    if (Fielder_IsDiving(o) || of->missFlags[0] || of->missFlags[1] || of->missFlags[2] || of->jumpPending) continue;
    const f32 fromHome = std::sqrt(ob->position[0] * ob->position[0] + ob->position[1] * ob->position[1]);
    // Distances from home tell who the ball has yet to reach. With the ball 100 ft out, a
    // committed fielder at 120 ft is still ahead of it and blocks others, while one at 80 ft has
    // been passed and does not.
    if (fromHome > ballFromHome) return true;
  }
  return false;
}

// The predicted ball moves under 1 ft/s at that sample (over the next
// quarter second: samples hold 1/64 ft): a catch by passing the glove
// needs at least that speed.
bool BallAtRestAt(i32 frames, const Vec3& ball) {
  Vec3 later;
  // Fifteen frames are a quarter of a second at 60 frames a second, hence the factor 4 below. A
  // path that shifts 0.2 ft in that time gives 0.8 ft/s and counts as rest; 0.3 ft gives 1.2 and
  // does not.
  Ball_GetPathPosition(&later, frames + 15);
  const f32 dx = later.x - ball.x, dy = later.y - ball.y, dz = later.z - ball.z;
  return 4.0f * std::sqrt(dx * dx + dy * dy + dz * dz) < 1.0f;
}

}  // namespace

// ---- Tables ----

CatchMotionEntry* Fielder_GetCatchTable(i32 table, i32* count) {
  // A table number out of range gives a null pointer and a count of 0. Fielder_ComputeIntercept
  // accepts the null table and reports no match, so its callers need no check of their own.
  if (table < 0 || table >= CATCH_TABLE_COUNT) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = sGroups[table].count;
  return sGroups[table].entries;
}

void Fielder_FillMotionGroups(MotionGroup* groups[GAME_MOTION_GROUPS]) {
  // The groups are handed out by address, not copied, so whatever is written through these
  // pointers changes the very entries the matcher reads.
  for (i32 i = 0; i < CATCH_TABLE_COUNT; ++i) groups[i] = &sGroups[i];
}

// ---- The matcher ----

i32 Fielder_PredictCatchSide(const Player* player) {
  const CharBody* b = Body(player);
  if (!b) return CATCH_SIDE_STRAIGHT;
  // The angle from the ball's heading to the facing, in degrees: 0 means he looks the way the ball
  // travels, 180 that he looks straight against it. Facing 90 with a ball heading 0 gives 90, a
  // backhand, or a forehand when he is mirrored. Exactly 45 falls through to SPECIAL, exactly 135
  // to STRAIGHT.
  const f32 a = Angle_WrapPi(b->facing - BallHeading()) / DEG;
  const bool left = Mirror(player) != 0;
  if (a > 45.0f && a < 135.0f) return left ? CATCH_SIDE_FOREHAND : CATCH_SIDE_BACKHAND;
  if (a < -45.0f && a > -135.0f) return left ? CATCH_SIDE_BACKHAND : CATCH_SIDE_FOREHAND;
  if (std::fabs(a) >= 135.0f) return CATCH_SIDE_STRAIGHT;
  return CATCH_SIDE_SPECIAL;
}

bool Fielder_AcceptCatchSide(const Player* player, const CatchMotionEntry* entry, int sideMode) {
  // A slow ball can be taken with any motion, whatever its side. Above this speed the entry must
  // have the predicted side; sideMode 1 also lets a straight motion stand in for a forehand or
  // backhand, but not for SPECIAL.
  if (BallHorizontalSpeed() <= 30.0f) return true;
  const i32 predicted = Fielder_PredictCatchSide(player);
  if (entry->side == predicted) return true;
  return sideMode == 1 && entry->side == CATCH_SIDE_STRAIGHT &&
         (predicted == CATCH_SIDE_FOREHAND || predicted == CATCH_SIDE_BACKHAND);
}

bool Fielder_IsCleanCatchMatch(const CatchMatch* m) {
  if (!m->found) return false;
  // The limits are separate, 2 ft along the ground and 2 ft in height. A match found with a 2 ft
  // radius and height counted already lies inside both; the height limit matters for matches
  // searched more widely or with height ignored.
  const f32 dx = m->ballPoint.x - m->glovePoint.x, dy = m->ballPoint.y - m->glovePoint.y;
  return dx * dx + dy * dy <= 4.0f && std::fabs(m->ballPoint.z - m->glovePoint.z) <= 2.0f;
}

// For each entry and each small time shift, this turns the body so that the glove points at the
// predicted ball, measures the remaining gap and keeps the cheapest fit. The result is cleared
// first, so found is 0 on every failure. Besides the result it writes gloveOffset, catchFacing and
// startFacing on the fielder, which Fielder_UpdateCatchMotion uses later.
void Fielder_ComputeIntercept(Player* player, const CatchMotionEntry* table, CatchMatch* result, i32 count,
                              int exactTiming, int sideCheck, int airOnly, int sideMode, f32 radius, int storeOffset,
                              int ignoreHeight) {
  *result = CatchMatch{};
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f || !table) return;
  // Clearing first means a failed search leaves no old offset to slide by. When several tables are
  // tried in a row, each search wipes the offset of the one before, so only the last one's counts.
  for (f32& g : f->gloveOffset) g = 0.0f;
  f32 best = NO_COST;
  i32 maxFrames = 0;
  // The longest release in the table caps the shifted times below. In a table with a single entry
  // a catch can therefore be hurried but not delayed, since any positive shift exceeds the cap.
  for (i32 i = 0; i < count; ++i)
    if (table[i].releaseFrame > maxFrames) maxFrames = table[i].releaseFrame;
  const f32 h = BallHeading();
  const i32 landing = airOnly ? Ball_GetFramesToEvent(BALL_EVENT_LANDING) : 0;
  const f32 facing = b->facing;
  const bool left = Mirror(player) != 0;
  const i32 predicted = Fielder_PredictCatchSide(player);
  const f32 r2 = radius * radius;
  for (i32 i = 0; i < count; ++i) {
    const CatchMotionEntry& e = table[i];
    if (e.releaseFrame < MIN_CATCH_FRAMES) continue;
    const f32 gx = e.bonePoint[0];
    // The points are measured for an unmirrored figure, so a mirrored fielder has the glove at the
    // opposite sideways offset.
    const f32 gy = left ? -e.bonePoint[1] : e.bonePoint[1];
    const f32 gz = e.bonePoint[2];
    const f32 g = std::atan2(gy, gx);
    // The motion may be stretched or squeezed by up to 12 percent, rounded down. A release at
    // frame 30 allows shifts of -3 to 3: at -3 the ball is sampled at frame 27 and the motion
    // plays at speed 1.1, at 3 it is frame 33 and speed 0.9.
    const i32 w = static_cast<i32>(0.12f * static_cast<f32>(e.releaseFrame));
    for (i32 s = -w; s <= w; ++s) {
      const i32 frames = e.releaseFrame + s;
      if (frames < MIN_CATCH_FRAMES || frames > maxFrames) continue;
      if (exactTiming && s != 0) continue;
      // An air catch must come no later than the landing. This applies only while a landing lies
      // ahead; a value of 0 or less leaves the time unlimited here.
      if (airOnly && landing > 0 && frames > landing) continue;
      Vec3 ball;
      Ball_GetPathPosition(&ball, frames);
      // With no landing ahead the ball is already on the ground. While it
      // rolls an air catch still takes it as it passes the glove, but a
      // ball at rest never passes the glove: only a pick-up motion takes it
      // (the collision pass), so an air catch would be played, missed and
      // tried again for good.
      if (airOnly && landing <= 0 && BallAtRestAt(frames, ball)) continue;
      // The bearing to the ball less the glove's own bearing from the body gives the facing that
      // puts the glove on the ball's line. With the ball at 90 degrees and the glove 30 degrees to
      // the left, he must face 60.
      const f32 phi0 = std::atan2(ball.y - b->position[1], ball.x - b->position[0]) - g;
      f32 phi = Angle_WrapPi(phi0);
      // He does not turn more than 90 degrees for a catch and is tested at his present facing
      // instead. The exception is a turn that leaves him within 60 degrees of the ball's own
      // heading, which is allowed unless the entry is a SPECIAL one.
      if (std::fabs(Angle_WrapPi(phi - facing)) > 90.0f * DEG) {
        phi = facing;
        if (std::fabs(Angle_WrapPi(Angle_WrapPi(phi0) - h)) <= 60.0f * DEG && e.side != CATCH_SIDE_SPECIAL)
          phi = Angle_WrapPi(phi0);
      }
      // With exact timing neither time nor facing is adjusted: the motion must fit as he stands.
      if (exactTiming) phi = facing;
      const f32 c = std::cos(phi), sn = std::sin(phi);
      const Vec3 glove{b->position[0] + gx * c - gy * sn, b->position[1] + gx * sn + gy * c, b->position[2] + gz};
      Vec3 d{ball.x - glove.x, ball.y - glove.y, ignoreHeight ? 0.0f : ball.z - glove.z};
      const f32 d2 = d.x * d.x + d.y * d.y + d.z * d.z;
      if (d2 > r2) continue;
      // Closeness weighs by the square of the gap, facing by radians from the ball's heading.
      // Facing the ball, a predicted-side motion missing by 1 ft costs (0.94 + 0.7) / 2 = 0.82 and
      // so beats a perfect fit from another side at 0.94.
      f32 cost = 0.3f * std::fabs(Angle_WrapPi(phi - h)) + 0.7f * d2;
      if (predicted == e.side) cost *= 0.5f;
      if (cost > best) continue;
      // The side does not depend on the time shift, so a refused entry is dropped with all its
      // remaining shifts. The test comes after the cost test and before anything is stored, so a
      // refused entry leaves the best match untouched.
      if (sideCheck && !Fielder_AcceptCatchSide(player, &e, sideMode)) break;
      best = cost;
      result->motion = e.motion;
      result->frames = frames;
      result->facing = phi;
      result->speed = 1.0f - static_cast<f32>(s) / static_cast<f32>(e.releaseFrame);
      result->ballPoint = ball;
      result->glovePoint = glove;
      result->entry = &e;
      // The offset is ball minus glove, the way the fielder has yet to slide. With storeOffset 0
      // it stays zero and the motion plays where he is, keeping its miss; planned misses rely on
      // this.
      if (storeOffset) {
        f->gloveOffset[0] = d.x;
        f->gloveOffset[1] = d.y;
        f->gloveOffset[2] = d.z;
      } else {
        for (f32& v : f->gloveOffset) v = 0.0f;
      }
      // For a SPECIAL entry he is to keep his present facing during the motion, although the
      // result still reports the facing the fit was computed with.
      f->catchFacing = e.side == CATCH_SIDE_SPECIAL ? facing : phi;
      f->startFacing = facing;
      result->found = 1;
      result->foundAgain = 1;
    }
  }
  if (result->found) {
    const Vec3 d{result->glovePoint.x - result->ballPoint.x, result->glovePoint.y - result->ballPoint.y,
                 result->glovePoint.z - result->ballPoint.z};
    // The miss is measured in full, height included, even when the search ignored height. It can
    // then be larger than the radius that was searched.
    result->missDistance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    result->heightMiss = std::fabs(result->ballPoint.z - result->glovePoint.z);
  }
}

// Unlike Fielder_ComputeIntercept this neither turns the body nor shifts the time: each entry is
// judged at its own release frame and at speed 1. It also writes nothing on the fielder, so no
// slide or turn follows from it.
void Fielder_MatchCatchMotionFixedFacing(Player* player, const CatchMotionEntry* table, CatchMatch* result, i32 count,
                                         f32 radius) {
  *result = CatchMatch{};
  const CharBody* b = Body(player);
  if (!b || !table) return;
  const bool left = Mirror(player) != 0;
  const f32 c = std::cos(b->facing), sn = std::sin(b->facing);
  // Motions in these ranges are matched more loosely: height error counts half and the radius
  // grows by 3 ft. With a radius of 2, a ball 4 ft too high but otherwise in line gives 0.5 * 16 =
  // 8, within 5 * 5 = 25, and is accepted.
  auto isCatcherMotion = [](i32 m) {
    return (m >= 508 && m <= 509) || (m >= 511 && m <= 514) || (m >= 1101 && m <= 1106);
  };
  f32 bestD2 = 0.0f;
  i32 bestIndex = -1;
  auto consider = [&](i32 i) {
    const CatchMotionEntry& e = table[i];
    if (e.releaseFrame < MIN_CATCH_FRAMES) return;
    const f32 gx = e.bonePoint[0], gy = left ? -e.bonePoint[1] : e.bonePoint[1];
    const Vec3 glove{b->position[0] + gx * c - gy * sn, b->position[1] + gx * sn + gy * c, b->position[2] + e.bonePoint[2]};
    Vec3 ball;
    Ball_GetPathPosition(&ball, e.releaseFrame);
    const bool catcher = isCatcherMotion(e.motion);
    const f32 dz = ball.z - glove.z;
    const f32 d2 = (ball.x - glove.x) * (ball.x - glove.x) + (ball.y - glove.y) * (ball.y - glove.y) +
                   (catcher ? 0.5f : 1.0f) * dz * dz;
    const f32 r = catcher ? radius + 3.0f : radius;
    if (d2 > r * r) return;
    if (bestIndex >= 0 && d2 >= bestD2) return;
    bestD2 = d2;
    bestIndex = i;
    result->motion = e.motion;
    result->found = 1;
    result->foundAgain = 1;
    result->frames = e.releaseFrame;
    result->facing = b->facing;
    result->speed = 1.0f;
    result->ballPoint = ball;
    result->glovePoint = glove;
    result->entry = &e;
    result->missDistance = std::sqrt((ball.x - glove.x) * (ball.x - glove.x) + (ball.y - glove.y) * (ball.y - glove.y) +
                                     dz * dz);
    result->heightMiss = std::fabs(dz);
  };
  for (i32 i = 0; i < count; ++i) consider(i);
  // A second pass over the other entries with at least as many frames to
  // the catch keeps a better one.
  if (bestIndex >= 0) {
    const i32 first = bestIndex;
    for (i32 i = 0; i < count; ++i)
      if (i != first && table[i].releaseFrame >= table[first].releaseFrame) consider(i);
  }
}

// ---- Trying to catch ----

void Fielder_TryCatch(Player* player, i32 base, int storeOffset) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // With a dive or jump waiting to start, or the ball already in someone's hand, no catch may be
  // committed. This is also what keeps later steps from trying again after a successful catch.
  if (f->divePending || f->jumpPending || BallHeldByAnyone()) return;
  const i32 slot = player->fieldSlot;
  const bool outfielder = slot >= FIELDSLOT_LEFT_FIELD && slot <= FIELDSLOT_RIGHT_FIELD;
  const bool infielder = slot >= FIELDSLOT_PITCHER && slot <= FIELDSLOT_SHORTSTOP;
  const i32 landing = Ball_GetFramesToEvent(BALL_EVENT_LANDING);
  const f32 h = BallHeading();
  CatchMatch m;
  i32 count = 0;
  const CatchMotionEntry* t = nullptr;
  bool success = false;
  bool throwReady = false;
  // 1. Over the shoulder, running away from home.
  const f32 awayFromHome = std::fabs(Angle_WrapPi(b->facing - Heading(b->position, kHome)));
  // The angle is 0 when he looks at home and 180 with his back to it, so this asks that he face
  // within 45 degrees of straight away from home while the ball is still to land.
  if (awayFromHome > 135.0f * DEG && landing > 0) {
    t = Fielder_GetCatchTable(CATCH_TABLE_OVER_SHOULDER, &count);
    Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 1, 0, 2.0f, storeOffset, 0);
    if (Fielder_IsCleanCatchMatch(&m)) {
      // Here he is turned at once to the matched facing. The other tables leave the turn to
      // Fielder_UpdateCatchMotion, which spreads it over the time to the catch.
      Char_SetFacing(b, m.facing);
      success = NearBase(m, base);
    }
    throwReady = success;
  }
  // 2. Outfielders: catch and throw.
  if (!success && outfielder) {
    t = Fielder_GetCatchTable(CATCH_TABLE_OUTFIELD_THROW, &count);
    Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 1, 0, 2.0f, storeOffset, 0);
    success = throwReady = Fielder_IsCleanCatchMatch(&m) && NearBase(m, base);
  }
  // 3. Infielders: the barehand pick-up of a slow ball along his line.
  if (!success && infielder && gBall.speedMph <= 35.0f && gBall.position.z <= 2.0f) {
    // Near 0 the ball rolls the way he looks, near 180 it comes straight at him. Between 40 and
    // 140 degrees it crosses his line and the barehand table is not tried.
    const f32 off = std::fabs(Angle_WrapPi(h - b->facing));
    if (off <= 40.0f * DEG || off >= 140.0f * DEG) {
      t = Fielder_GetCatchTable(CATCH_TABLE_BAREHAND, &count);
      // The offset is kept here whatever storeOffset says. Fielder_UpdateCatchMotion lets the
      // barehand action slide at any speed, while other actions need more than 2 ft/s.
      Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 0, 1, 2.0f, 1, 0);
      success = throwReady = Fielder_IsCleanCatchMatch(&m) && NearBase(m, base);
    }
  }
  // 4. Infielders: catch and throw.
  if (!success && infielder) {
    t = Fielder_GetCatchTable(CATCH_TABLE_INFIELD_THROW, &count);
    Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 1, 0, 2.0f, storeOffset, 0);
    success = throwReady = Fielder_IsCleanCatchMatch(&m) && NearBase(m, base);
  }
  // 5. Outfielders with nothing to play: low, on the run.
  if (!success && outfielder && BaseRunner_CountRunners() == 0 && !AI_HasPlayOnRunner() && gAIState.cutoffBase == 0 &&
      gBall.speed >= 10.0f && landing >= 0 && landing <= 10 &&
      std::fabs(Angle_WrapPi(Heading(b->position, kHome) - b->facing)) <= 30.0f * DEG) {
    t = Fielder_GetCatchTable(CATCH_TABLE_LOW_RUN, &count);
    Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 1, 0, 2.0f, storeOffset, 0);
    // The 2 ft search radius alone would accept a glove well above or below the ball, so the
    // height is held to half a foot as well.
    success = m.found && m.heightMiss < 0.5f;
    throwReady = false;
  }
  // 6. The ground-ball table.
  if (!success) {
    t = Fielder_GetCatchTable(CATCH_TABLE_GROUND, &count);
    if (gBall.speed < 15.0f) {
      const f32 radius = b->actionState == FIELDER_STATE_AT_WALL ? SLOW_GROUND_RADIUS_AT_WALL : SLOW_GROUND_RADIUS;
      Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 0, 1, radius, storeOffset, 0);
      success = m.found && m.heightMiss <= 3.0f;
    } else {
      Fielder_ComputeIntercept(player, t, &m, count, 0, 1, 0, 1, 4.0f, storeOffset, 0);
      success = m.found && m.heightMiss <= 4.0f;
    }
    // A ground-ball motion does not run on into a throw. With throwReady off,
    // Fielder_UpdateCatchMotion ends it by standing still, not with a recovery motion.
    throwReady = false;
  }
  if (!success) return;
  // The flag is written only when a catch is committed; an attempt that fails leaves it and the
  // rest of the fielder's catch state alone, apart from the offsets and facings the matcher wrote.
  f->throwReady = throwReady ? 1 : 0;
  CommitCatch(player, m);
}

// ---- The fielder playing the ball ----

void Fielder_UpdateBallFielder(Player* player) {
  // The order of the checks below is a priority: special catch kinds first, then a running catch,
  // a new attempt, a queued throw, a pending dive or jump, and movement last. A stage that takes
  // charge returns, so the later ones do not replace its motion in the same step.
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (gGame.outs >= 3) {
    Fielder_SetBallFielder(-1);
    return;
  }
  if (HoldsBall(player) && (b->actionId == ACTION_STAND_BALL || f->task == FIELDER_TASK_MOVING)) b->hand = 1;
  if (f->committed) f->divePending = 0;
  if (HoldsBall(player)) f->divePending = f->jumpPending = 0;
  if (f->catchKind == FIELDER_CATCH_WALL) {
    Fielder_LeapAtWall(player);
    return;
  }
  // This call may set the pop-fly kind, which is tested right after it, so he starts to camp in
  // the same step. The tag check below works with its own test in the same way.
  Fielder_CheckCampUnderFly(player);
  if (f->catchKind == FIELDER_CATCH_POP_FLY) {
    Fielder_PlayPopFly(player);
    return;
  }
  Fielder_TryTagRunner(player);
  if (f->catchKind == FIELDER_CATCH_TAG) {
    Fielder_UpdateTag(player);
    return;
  }
  if (PlayStateIs(PLAYSTATE_BALL_HELD) && FirstFrameOfPlayState() && HoldsBall(player))
    f->catchKind = FIELDER_CATCH_HELD;
  // Fielder_FinishCatch may clear committed, which is why the flag is tested again after it. Once
  // released, he goes on to the throw and move stages in this same step.
  if (f->catchKind == FIELDER_CATCH_HELD || f->committed) Fielder_FinishCatch(player);
  if (f->committed) {
    Fielder_RunTask(player);
    return;
  }
  // 5, 6: the catch attempt.
  const bool computer = IsComputer(player);
  const bool other = SomebodyElseCatches(player);
  // A computer fielder who is to miss tries without the offset, so the glove is not brought to the
  // ball. He does not try at all while another fielder has the catch. A human player's fielder
  // gets the offset in every case.
  if (computer && f->missFlags[FIELDER_MISS_PLANNED] && !other) {
    Fielder_TryCatch(player, 0, 0);
  } else if (computer && gAIState.ballFielderInterceptFrames < 11 && gBall.horizontalSpeedMph > 40.0f &&
             !PlayStateIs(PLAYSTATE_BALL_HELD) && !PlayStateIs(PLAYSTATE_THROW) && !other) {
    Fielder_TryCatch(player, 0, 0);
    // This is set whether or not the attempt above committed: a ball faster than 40 mph that
    // leaves him fewer than 11 frames counts as missed.
    f->missFlags[FIELDER_MISS_CATCH] = 1;
  } else if (computer && other) {
    // no attempt
  } else {
    Fielder_TryCatch(player, 0, 1);
  }
  if (f->committed) return;
  // 7. The wall crash.
  if (b->actionId == ACTION_WALL_CRASH) {
    gGame.settleTimer = 0.0f;
    if (AnimEnded(b)) Fielder_Stand(player);
  }
  // 8. A queued throw.
  if (f->throwQueued) {
    const bool waitRecovery = f->task == FIELDER_TASK_RECOVERING && computer && !AnimEnded(b);
    if (!waitRecovery) {
      // With live runners he throws at once; otherwise he lets the present motion end first,
      // unless it loops and would never end. Both outcomes return, so while a throw is waiting he
      // does not start to move.
      if (BaseRunner_CountLiveRunners() > 0 || AnimEnded(b) || Fielder_MotionLoops(b)) {
        Fielder_ThrowToBase(player, f->queuedBase, 1);
        f->throwQueued = 0;
        f->throwReady = 0;
        return;
      }
      return;
    }
  }
  // 9. A pending dive or jump.
  if (f->divePending) {
    Fielder_StartDive(player);
    return;
  }
  if (f->jumpPending) {
    Fielder_StartJump(player);
    return;
  }
  // 10. The move command.
  if (FieldingCommand() == FIELDER_COMMAND_MOVE) {
    const f32 d = Distance2D(b->position, f->target);
    // Arrival takes 1 ft, but once he stands or turns he stays put up to 2 ft. At 1.5 ft a running
    // fielder keeps going and a standing one does not start again, so a target that shifts a
    // little does not make him stutter.
    const bool there = d <= 1.0f || (d <= 2.0f && (f->task == FIELDER_TASK_TURNING || f->task == FIELDER_TASK_STANDING));
    if (!there) {
      f->moveFlag = 1;
      if (f->task == FIELDER_TASK_RECOVERING || f->task == FIELDER_TASK_TURNING || f->task == FIELDER_TASK_STANDING) {
        Fielder_StartMove(player);
      } else if (f->task == FIELDER_TASK_MOVING) {
        if (b->actionId == 145) {
          static constexpr i32 kDriftByClass[8] = {607, 614, 613, 612, 611, 610, 609, 608};
          // The array is indexed without a check, so the direction class must be 0 to 7.
          Fielder_SwitchRunMotion(player, kDriftByClass[Fielder_GetDirectionClass(player, f->target)]);
        } else if ((!computer && f->assistTimer <= 0.0f) || Fielder_ShouldChangeGait(player, f->gait)) {
          Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
        }
        // The shuffle keeps its facing; the other moving actions turn him toward the target.
        if (b->actionId != ACTION_SHUFFLE) Player_TurnToward(player, f->target, PI);
      }
      Fielder_RunTask(player);
      return;
    }
    // 11. There: in play states 17 and 18 he keeps an eye on the ball.
    if ((PlayStateIs(PLAYSTATE_BALL_IN_FLIGHT) || PlayStateIs(PLAYSTATE_LANDED_FAIR)) &&
        f->task == FIELDER_TASK_STANDING && f->coverAssignments[3] == 0 && !f->committed && Speed2D(b) < 0.05f) {
      const f32 ball[3] = {gBall.position.x, gBall.position.y, gBall.position.z};
      Player_TurnToward(player, ball, 5.0f * DEG);
    }
  } else {
    f->moveFlag = 0;
  }
  // 12.
  if (f->task == FIELDER_TASK_RECOVERING) {
    Fielder_RunTask(player);
    return;
  }
  if (!Fielder_TurnToFace(player)) Fielder_Stand(player);
  Fielder_RunTask(player);
}

// ---- Pop flies ----

void Fielder_CheckCampUnderFly(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f || HoldsBall(player) || f->committed || b->actionId == ACTION_SHUFFLE) return;
  const i32 below4 = Ball_GetFramesToEvent(BALL_EVENT_BELOW_4FT);
  // A negative count means that no such event lies ahead.
  if (below4 < 0) return;
  const i32 wall = Ball_GetFramesToEvent(BALL_EVENT_WALL);
  const i32 homeRun = Ball_GetFramesToEvent(BALL_EVENT_HOME_RUN);
  // A ball that meets the wall or leaves as a home run before it drops to 4 ft cannot be waited
  // for on the spot. With the wall at frame 80 and the 4 ft mark at 95 he does not camp.
  if ((wall >= 0 && below4 > wall) || (homeRun >= 0 && below4 > homeRun)) return;
  const TeamControl* c = player->team ? Team_GetControl(player->team) : nullptr;
  const bool lock = c && ReadLE32(c->bytes + TEAMCONTROL_POP_FLY_LOCK) != 0;
  if (!IsComputer(player) && !lock) return;
  if (!PlayStateIs(PLAYSTATE_BALL_IN_FLIGHT)) return;
  const Vec3& p = gBallEvents[BALL_EVENT_BELOW_4FT].point;
  const f32 at[3] = {p.x, p.y, p.z};
  // He must already be within 7 ft of the spot with the ball still 20 ft up, which leaves time to
  // settle. Launch classes 3 and 4 are the ones Fielder_SetLaunchClass gives from 17.5 degrees
  // upward.
  if (Distance2D(b->position, at) <= 7.0f && gBall.position.z >= 20.0f &&
      (gPlayState.launchClass == 3 || gPlayState.launchClass == 4))
    f->catchKind = FIELDER_CATCH_POP_FLY;
}

void Fielder_PlayPopFly(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (!PlayStateIs(PLAYSTATE_BALL_IN_FLIGHT)) {
    // Once the ball is no longer in flight the camp ends by handing over to another kind: none if
    // he has it, the normal catch logic if he does not.
    f->catchKind = HoldsBall(player) ? FIELDER_CATCH_NONE : FIELDER_CATCH_NORMAL;
    return;
  }
  const Vec3& e = gBallEvents[BALL_EVENT_BELOW_6FT].point;
  const f32 point[3] = {e.x, e.y, e.z};
  // He aims to be there 20 frames before the ball falls to 6 ft: with 90 frames left he has 70 to
  // move in.
  const i32 n = Ball_GetFramesToEvent(BALL_EVENT_BELOW_6FT) - 20;
  if (Distance2D(b->position, point) > 1.0f && AI_PickGait(player, e, n) == 0) {
    f->catchKind = FIELDER_CATCH_NORMAL;
    return;
  }
  f->frameLimit = n;
  if (Fielder_MoveTo(player, point, n, 0.5f, 1.0f)) return;
  if (b->actionId == ACTION_POP_WAIT_A || b->actionId == ACTION_POP_WAIT_B) {
    Player_TurnToward(player, kHome, PI);
    Fielder_TryPopFlyCatch(player);
    return;
  }
  // Inside the 130 ft square in front of home, or with another fielder within 35 ft, he counts as
  // crowded and gets loop 836 or 837; otherwise 838. The choice also fixes the catch motion, as
  // Fielder_TryPopFlyCatch reads it back from the loop.
  bool crowded = b->position[0] > 0.0f && b->position[0] < 130.0f && b->position[1] > 0.0f && b->position[1] < 130.0f;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD && !crowded; ++slot) {
    const Player* o = FieldSlot_GetPlayer(slot);
    const CharBody* ob = Body(o);
    if (ob && o != player && Distance2D(ob->position, b->position) <= 35.0f) crowded = true;
  }
  Fielder_PlayMotion(player, crowded ? 836 + Draw(3176) % 2 : 838);
  Fielder_SetTask(player, FIELDER_TASK_STANDING);
  Player_TurnToward(player, kHome, PI);
  Fielder_TryPopFlyCatch(player);
}

void Fielder_TryPopFlyCatch(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (b->actionId == ACTION_POP_WAIT_A) return;
  i32 count = 0;
  CatchMotionEntry* t = Fielder_GetCatchTable(CATCH_TABLE_POP_FLIES, &count);
  CatchMatch m;
  if (b->actionId == ACTION_POP_WAIT_B) {
    const i32 loop = b->motionId;
    if (loop < 836 || loop > 838) return;
    const CatchMotionEntry& e = t[loop - 836];
    // The catch starts when the time left has shrunk to the motion's own release time. With a
    // release at frame 25 he keeps waiting at 26 frames and commits at 25, so the glove closes as
    // the ball comes to 6 ft.
    if (e.releaseFrame < MIN_CATCH_FRAMES || e.releaseFrame < Ball_GetFramesToEvent(BALL_EVENT_BELOW_6FT)) return;
    m = CatchMatch{};
    m.motion = e.motion;
    m.found = 1;
    m.speed = 1.0f;
    m.entry = &e;
  } else {
    // Exact timing holds him to his facing and to the unshifted release. He stands still here, so
    // what remains of up to 4 ft goes into the stored offset.
    Fielder_ComputeIntercept(player, t, &m, count, 1, 0, 0, 0, 4.0f, 1, 0);
    if (!m.found) return;
  }
  m.speed = 1.0f;
  CommitCatch(player, m);
}

// ---- The catch motion ----

void Fielder_UpdateCatchMotion(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // After a pop-fly catch for the third out the catch motion gives way to a reaction. Pressure 1
  // to 3 at the end of the game gives motions 724 to 726; otherwise only the left and right
  // fielders may react to a nearby wall.
  if (gGame.outs >= 3 && f->catchKind == FIELDER_CATCH_POP_FLY && HoldsBall(player)) {
    i32 motion = 0;
    if (Game_IsGameOver()) {
      const i32 pressure = FieldingTeam ? GStats_GetGamePressure(Team_GetSide(FieldingTeam)) : 0;
      if (pressure >= 1 && pressure <= 3) motion = 723 + pressure;
    } else if (player->fieldSlot == FIELDSLOT_LEFT_FIELD || player->fieldSlot == FIELDSLOT_RIGHT_FIELD) {
      motion = Fielder_GetWallReactMotion(player);
    }
    // The comparison keeps the reaction from being started anew in each step.
    if (motion != 0 && b->motionId != motion) Fielder_PlayMotion(player, motion);
    return;
  }
  if (AnimEnded(b)) {
    // With no runner on and the play settled, the recovery plays even if a throw is queued.
    // Otherwise a queued throw goes first, then a move command, and only then recovery or
    // standing.
    if (f->throwReady && BaseRunner_AreBasesEmpty() && BaseRunner_IsPlaySettled()) {
      Fielder_PlayCatchRecovery(player);
      f->committed = 0;
      f->throwReady = 0;
      return;
    }
    if (f->throwQueued) {
      Fielder_ThrowToBase(player, f->queuedBase, 1);
      f->throwQueued = 0;
    } else if (FieldingCommand() == FIELDER_COMMAND_MOVE) {
      f->moveFlag = 1;
      Fielder_StartMove(player);
    } else if (!f->throwReady) {
      StandStill(player);
    } else {
      Fielder_PlayCatchRecovery(player);
    }
    f->committed = 0;
    f->throwReady = 0;
    return;
  }
  if (HoldsBall(player)) return;
  // The query may be the step's first look at the figure: it advances the
  // animation by the step, so the move below does not hold its time still.
  const f32 dt = gGame.stepLength > 0.0f ? gGame.stepLength : STEP;
  const f32 t = Char_GetTimeToAnimEvent(b, EVENT_CATCH, dt);
  // Once the catch moment has passed, or if the motion has none ahead, there is nothing left to
  // slide toward; this also guards the division below.
  if (!(t > 0.0f)) return;
  const f32 speed = Speed2D(b);
  if (!(speed > 2.0f || b->actionId == ACTION_BAREHAND)) return;
  // Taking dt / t of what is left spreads the offset evenly. With 0.6 ft left and 6 steps to go he
  // moves 1/6, or 0.1 ft; the next step takes 1/5 of 0.5, again 0.1.
  f32 share = dt / t;
  if (share > 1.0f) share = 1.0f;
  f32 mx = f->gloveOffset[0] * share, my = f->gloveOffset[1] * share;
  // His running speed and the slide together are held to 30 ft/s. At 24 ft/s a step of 1/60 s
  // leaves 0.1 ft of room; at 30 or more he neither slides nor turns.
  const f32 room = (30.0f - speed) * dt;
  if (room <= 0.0f) return;
  const f32 len = std::sqrt(mx * mx + my * my);
  if (len > room) {
    mx *= room / len;
    my *= room / len;
    // The share shrinks with the slide, so the turn below is cut by the same proportion.
    share = share * room / len;
  }
  // Only the ground part of the offset is slid. The height part stays in gloveOffset[2] and his
  // feet keep their height.
  const f32 at[3] = {b->position[0] + mx, b->position[1] + my, b->position[2]};
  Char_SetPosition(b, at);
  f->gloveOffset[0] -= mx;
  f->gloveOffset[1] -= my;
  if (f->jumpPending && !(IsComputer(player) && b->actionId == ACTION_JUMP_CATCH)) return;
  // The turn still to make, by the same share as the offset: he faces the
  // catch facing at the catch. (The whole turn from the start facing taken
  // by each step's share adds up to several times the turn, as the share
  // grows toward 1: he spun past the ball, and a ball at rest behind him
  // was never picked up.)
  const f32 turn = Angle_WrapPi(f->catchFacing - b->facing) * share;
  Char_SetFacing(b, Angle_WrapPi(b->facing + turn));
}

void Fielder_PlayCatchRecovery(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // A move order skips the recovery and he sets off at once, unless he is leaving the field.
  if (FieldingCommand() == FIELDER_COMMAND_MOVE && b->actionState != FIELDER_STATE_LEAVING) {
    f->moveFlag = 1;
    Fielder_StartMove(player);
    return;
  }
  i32 motion = 0;
  // The finished catch action selects the motion that follows on from it; some actions share one.
  // An action not listed here has no recovery, and he simply stands.
  switch (b->actionId) {
    case 195: motion = 831; break;
    case 188: case 158: motion = 507; break;
    case 186: case 157: motion = 506; break;
    case 181: case 184: case 156: motion = 505; break;
    case 155: motion = 504; break;
    case 154: case 118: motion = 503; break;
    case 153: motion = 502; break;
    case 152: motion = 501; break;
    case 151: motion = 500; break;
    case 150: motion = 499; break;
    default: break;
  }
  if (motion != 0) {
    Fielder_PlayMotion(player, motion);
    Fielder_SetTask(player, FIELDER_TASK_RECOVERING);
    return;
  }
  StandStill(player);
}

void Fielder_FinishCatch(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (PlayStateIs(PLAYSTATE_BALL_HELD) && gGame.timeInState < 0.2f &&
      (b->actionId == 122 || b->motionId == 647 || b->motionId == 486))
    return;
  const f32 done = AnimFraction(b);
  if (f->committed) {
    // These motions are not cut short before 65 percent, and the next group not before 85, even if
    // a throw or a move is waiting. The early return comes before anything is cleared, so the
    // commitment holds until then.
    if (IsOneOf(b->motionId, {648, 487, 922}) && done < 0.65f) return;
    if ((b->motionId == 831 || b->actionState == FIELDER_STATE_LEAVING) && done < 0.85f) return;
  }
  // This releases him to throw: Fielder_UpdateBallFielder sees committed cleared and reaches its
  // queued-throw stage in the same step. A catch made with throwReady is not broken off here.
  if (f->throwQueued && !f->throwReady) {
    f->catchKind = FIELDER_CATCH_NONE;
    f->committed = 0;
  }
  // From 40 percent on, a move order may break off the catch. A human player's fielder turns and
  // goes straight into the run cycle, a computer one begins with a first-step motion.
  if (FieldingCommand() == FIELDER_COMMAND_MOVE && !f->throwReady && done >= 0.4f) {
    f->catchKind = FIELDER_CATCH_NONE;
    f->committed = 0;
    f->throwReady = 0;
    f->moveFlag = 1;
    if (!IsComputer(player)) {
      Player_TurnToward(player, f->target, PI);
      Fielder_SwitchRunMotion(player, Fielder_GetRunCycle(f->gait));
      Fielder_SetTask(player, FIELDER_TASK_MOVING);
    } else {
      Fielder_PlayFirstStepMotion(player, Fielder_GetDirectionClass(player, f->target));
      Fielder_SetTask(player, FIELDER_TASK_FIRST_STEP);
    }
    return;
  }
  if (AnimEnded(b)) f->catchKind = FIELDER_CATCH_NONE;
}

void Fielder_UpdateAfterCatch(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  const i32 a = b->actionId;
  // The function runs in two phases told apart by the action. The first call finds some other
  // action and starts a bobble at the bottom; later calls find one of these and wait for him to
  // recover.
  if (IsOneOf(a, {213, 190, 162, ACTION_LONG_DIVE, ACTION_WALL_CRASH, ACTION_GET_UP})) {
    if (a == ACTION_LONG_DIVE && AnimEnded(b)) {
      Fielder_PlayAction(player, ACTION_GET_UP);
      Fielder_SetTask(player, FIELDER_TASK_STANDING);
      return;
    }
    const bool getUpPlaying = a == ACTION_GET_UP && !AnimEnded(b);
    // He is held until both the timer has run out and any get-up motion has ended. The timer
    // counts down by one step and stops at 0.
    if (f->noCatchTimer > 0.0f || getUpPlaying) {
      f->noCatchTimer = f->noCatchTimer > STEP ? f->noCatchTimer - STEP : 0.0f;
      return;
    }
    Fielder_PlayAction(player, ACTION_STAND);
    Fielder_SetTask(player, FIELDER_TASK_STANDING);
    f->divePending = f->jumpPending = 0;
    f->committed = 0;
    f->throwReady = 0;
    // A fumble took his readiness to catch (the collision pass's catch
    // radius stays 0 without it); he has it back once he has recovered,
    // or the ball he fumbled could never be picked up by him again.
    f->readyToCatch = 1;
    Char_SetState(b, FIELDER_STATE_ACTIVE);
    return;
  }
  // The bobble depends on how he stood: 213 from a pop-fly wait, 162 for a ball below 3 ft, 190
  // for a higher one. All three are in the list above, so the next call goes on to the recovery
  // phase.
  if (a == ACTION_POP_WAIT_A || a == ACTION_POP_WAIT_B) {
    Fielder_PlayAction(player, 213);
  } else {
    Fielder_PlayAction(player, gBall.position.z < 3.0f ? 162 : 190);
  }
  Fielder_SetTask(player, FIELDER_TASK_STANDING);
  f->committed = 0;
  f->throwReady = 0;
  gPlayState.fielderByHand = 0;
  f->noCatchTimer = f->noCatchTimer > STEP ? f->noCatchTimer - STEP : 0.0f;
}

// ---- Walls ----

bool Fielder_CheckWall(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return false;
  if (f->wallContact > 0.0f && !f->committed) {
    // A contact of 0.94 or less only resets the sprint time and lets him run on along the wall.
    // Above that he is stopped.
    if (f->wallContact <= 0.94f) {
      f->sprintTime = 0.0f;
      return false;
    }
    // The crash takes more than 2 seconds of sprinting as well as a fly ball leaving the park. The
    // sprint time is reset only after this test has read it.
    if (f->sprintTime > 2.0f && Coll_IsFlyBallOutOfPark(40.0f)) {
      Fielder_PlayAction(player, ACTION_WALL_CRASH);
    } else if (f->catchKind != FIELDER_CATCH_WALL) {
      Fielder_PlayAction(player, HoldsBall(player) ? ACTION_STAND_BALL : ACTION_STAND);
    }
    Char_SetState(b, FIELDER_STATE_AT_WALL);
    Fielder_SetTask(player, FIELDER_TASK_STANDING);
    f->sprintTime = 0.0f;
    return true;
  }
  // Without contact in this step, he still counts as being at the wall as long as he stands there
  // in one of the two standing actions.
  return b->actionState == FIELDER_STATE_AT_WALL && (b->actionId == ACTION_STAND || b->actionId == ACTION_STAND_BALL);
}

void Fielder_UpdateAtWall(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (gGame.outs >= 3) {
    Fielder_SetBallFielder(-1);
    Char_SetState(b, FIELDER_STATE_LEAVING);
    return;
  }
  if (b->actionId == ACTION_WALL_CRASH) {
    if (AnimEnded(b)) Fielder_Stand(player);
    return;
  }
  if (f->catchKind == FIELDER_CATCH_WALL) {
    Fielder_LeapAtWall(player);
    return;
  }
  if (f->committed) {
    Fielder_UpdateCatchMotion(player);
    return;
  }
  // A human player's fielder gets the offset; a computer one with a planned miss does not, as in
  // Fielder_UpdateBallFielder.
  Fielder_TryCatch(player, 0, IsComputer(player) && f->missFlags[FIELDER_MISS_PLANNED] ? 0 : 1);
  if (f->throwQueued) {
    Char_SetState(b, FIELDER_STATE_ACTIVE);
    return;
  }
  if (!f->committed && f->jumpPending) {
    const u16 jump = f->pendingMotion;
    const i32 motion = jump == 0 ? MOTION_JUMP_DEFAULT : jump;
    Fielder_PlayMotion(player, motion);
    // The default jump and motions 761 and 762 are turned toward home. Another chosen jump keeps
    // the facing he has.
    if (jump == 0 || jump == 761 || jump == 762) Player_TurnToward(player, kHome, PI);
    f->pendingMotion = 0;
    f->jumpPending = 0;
    Char_SetState(b, FIELDER_STATE_JUMP);
    Fielder_SetTask(player, FIELDER_TASK_JUMPING);
    Event_Post(EVT_FIELDER_JUMP, static_cast<u32>(player->fieldSlot), 0);
    return;
  }
  if (f->committed) return;
  if (Fielder_CheckWall(player)) {
    const f32* target = f->mode == FIELDER_MODE_CHASE ? player->runToPoint : f->target;
    Player_TurnToward(player, target, PI);
    const f32 d = Distance2D(b->position, target);
    const f32 h = Heading(b->position, target);
    // The dot product of the wall's normal and his direction of travel: -1 is straight into the
    // wall, 0 along it. With a unit normal, -0.94 is about 20 degrees off straight in, so a target
    // behind the wall keeps him standing while one along it releases him.
    const f32 into = f->wallNormal[0] * std::cos(h) + f->wallNormal[1] * std::sin(h);
    if ((IsComputer(player) && d <= 5.0f) || into <= -0.94f) return;
  }
  Char_SetState(b, FIELDER_STATE_ACTIVE);
}

void Fielder_LeapAtWall(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  // The ray starts 3 ft above his feet and runs along his facing. A wall less than 9 ft ahead
  // makes him leap; with none so near he sprints on and keeps the wall kind, so the test repeats
  // in the next step.
  const f32 from[3] = {b->position[0], b->position[1], b->position[2] + 3.0f};
  StadiumWallHit hit{};
  Stadium_CastWallRay(from, &hit, b->facing);
  if (hit.distance > 0.0f && hit.distance < 9.0f) {
    // A leap whose chosen jump (if any) misses the ball by more than 5 ft:
    // the intercepts count his second intercept as usable while it lasts.
    if (PlayBaseIntercept* r = PlayBase_GetIntercept(player->fieldSlot))
      r->leapNoCatch = f->pendingMotion == 0 || f->catchMissDistance > 5.0f ? 1 : 0;
    // The miss distance is zeroed only after leapNoCatch has been worked out from its old value;
    // the other way round, a chosen leap would never count as out of reach.
    f->committed = 1;
    f->catchMissDistance = 0.0f;
    const i32 motion = f->pendingMotion != 0 ? f->pendingMotion : MOTION_WALL_LEAP_DEFAULT;
    Char_PlayMotion(b, motion, Mirror(player), f->speedFactor);
    Char_SetState(b, FIELDER_STATE_WALL_CLIMB);
    // Leaving the wall kind is what stops the next step from starting the leap again.
    f->catchKind = FIELDER_CATCH_NORMAL;
    f->pendingMotion = 0;
    Event_Post(EVT_FIELDER_WALL_LEAP, static_cast<u32>(player->fieldSlot), 0);
    return;
  }
  Fielder_SwitchRunMotion(player, MOTION_SPRINT);
  Fielder_SetTask(player, FIELDER_TASK_MOVING);
}

void Fielder_UpdateWallClimb(Player* player) {
  CharBody* b = Body(player);
  if (!b || !Part(player)) return;
  if (b->actionId == ACTION_WALL_CLIMB && AnimEnded(b)) {
    Fielder_Land(player);
    player->fielder->catchKind = FIELDER_CATCH_NONE;
  }
}

i32 Fielder_GetWallReactMotion(Player* player) {
  const CharBody* b = Body(player);
  if (!b) return 0;
  StadiumWallHit left{}, right{};
  // The rays run along the y axis in both directions from where he stands, not relative to his
  // facing. The nearer hit wins, and a distance of 0 means no wall was hit.
  Stadium_CastWallRay(b->position, &left, 90.0f * DEG);
  Stadium_CastWallRay(b->position, &right, 270.0f * DEG);
  const bool l = left.distance > 0.0f, r = right.distance > 0.0f;
  if (!l && !r) return 0;
  const bool useLeft = l && (!r || left.distance <= right.distance);
  const StadiumWallHit& hit = useLeft ? left : right;
  // Only a wall closer than 50 ft with its top below 15 ft gives a reaction; otherwise 0 tells the
  // caller to play nothing.
  if (hit.distance >= 50.0f || hit.top >= 15.0f) return 0;
  const bool lefty = Mirror(player) != 0;
  // The two motions trade places for a mirrored fielder, because mirroring turns the side he
  // reacts to.
  if (useLeft) return lefty ? 814 : 815;
  return lefty ? 815 : 814;
}

// ---- Dives and jumps ----

void Fielder_StartDive(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  const u16 given = f->pendingMotion;
  if (given != 0) {
    Char_PlayMotion(b, given, Mirror(player), 1.0f);
    // Of the dives, only 872 and 881 are committed as catch motions, here and in the branch below.
    // The others leave committed alone.
    if (given == 872 || given == 881) f->committed = 1;
  } else {
    i32 count = 0;
    const CatchMotionEntry* t = Fielder_GetCatchTable(CATCH_TABLE_DIVES_ALL, &count);
    CatchMatch m;
    // The search is wide at 10 ft so that some fitting dive is found for most balls, with no side
    // check and no offset kept. A fit missing by more than 5 ft is still played but marked as a
    // miss.
    Fielder_ComputeIntercept(player, t, &m, count, 0, 0, 0, 0, 10.0f, 0, 0);
    if (!m.found || m.missDistance > 5.0f) f->missFlags[FIELDER_MISS_DIVE] = 1;
    const i32 motion = m.found ? m.motion : MOTION_DIVE_DEFAULT;
    Char_PlayMotion(b, motion, Mirror(player), 1.0f);
    if (m.found && (motion == 872 || motion == 881)) {
      f->committed = 1;
      f->catchMissDistance = m.missDistance;
      f->catchEntry = m.entry;
    }
  }
  // Both are cleared on either path; left set, the dive would start over in the next step.
  f->pendingMotion = 0;
  f->divePending = 0;
  Char_SetState(b, FIELDER_STATE_DIVE);
  Fielder_SetTask(player, FIELDER_TASK_DIVING);
  Event_Post(EVT_FIELDER_DIVE, static_cast<u32>(player->fieldSlot), 0);
}

void Fielder_StartJump(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  const u16 jump = f->pendingMotion;
  Char_PlayMotion(b, jump == 0 ? MOTION_JUMP_DEFAULT : jump, Mirror(player), 1.0f);
  if (jump == 0 || jump == 761 || jump == 762) Player_TurnToward(player, kHome, PI);
  f->pendingMotion = 0;
  f->jumpPending = 0;
  Char_SetState(b, FIELDER_STATE_JUMP);
  Fielder_SetTask(player, FIELDER_TASK_JUMPING);
  Event_Post(EVT_FIELDER_JUMP, static_cast<u32>(player->fieldSlot), 0);
}

void Fielder_UpdateDive(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  const i32 a = b->actionId;
  // The end is read once, before new motions are started below, so the branches all judge the dive
  // that was playing on entry.
  const bool ended = AnimEnded(b);
  if (a == ACTION_LONG_DIVE && ended) {
    if (HoldsBall(player)) {
      if (f->throwQueued && !BaseRunner_IsPlaySettled()) {
        Fielder_ThrowToBase(player, f->queuedBase, 0);
        f->throwQueued = 0;
      } else if (BaseRunner_CountLiveRunners() > 0) {
        Fielder_PlayAction(player, 160);
      } else {
        Fielder_PlayMotion(player, 727 + Draw(4275) % 3);
      }
    } else {
      Fielder_PlayAction(player, ACTION_GET_UP);
    }
  } else if ((a == 209 || a == 211) && ended) {
    if (HoldsBall(player)) {
      if (f->throwQueued && !BaseRunner_IsPlaySettled()) {
        Fielder_ThrowToBase(player, f->queuedBase, 0);
        f->throwQueued = 0;
      } else {
        Fielder_PlayMotion(player, a == 209 ? 671 : 670);
      }
    } else {
      Fielder_PlayMotion(player, a == 209 ? 674 : 673);
    }
  } else if ((b->motionId == 670 || b->motionId == 671) && AnimFraction(b) > 0.5f && f->throwQueued &&
             BaseRunner_CountLiveRunners() > 0) {
    Fielder_ThrowToBase(player, f->queuedBase, 0);
    f->throwQueued = 0;
  }
  f->divePending = 0;
  f->jumpPending = 0;
  // The end is asked for again here because a follow-up motion may have been started above; the
  // state is given back only if the motion now playing has ended.
  if (b->actionState == FIELDER_STATE_DIVE && AnimEnded(b)) Char_SetState(b, FIELDER_STATE_ACTIVE);
}

void Fielder_UpdateJump(Player* player) {
  CharBody* b = Body(player);
  if (!b || !Part(player)) return;
  // During a landing he is brought down first and the catch motion updated after; in the air it is
  // the other way round. Both paths update the catch motion, so the slide toward the ball goes on
  // during a jump.
  const bool landing = b->actionId == 177 || b->motionId == 510 || b->motionId == 515;
  if (!landing) {
    Fielder_UpdateCatchMotion(player);
    if (b->actionState == FIELDER_STATE_JUMP && AnimEnded(b)) Char_SetState(b, FIELDER_STATE_ACTIVE);
    return;
  }
  if (AnimEnded(b)) Fielder_Land(player);
  Fielder_UpdateCatchMotion(player);
}

void Fielder_Land(Player* player) {
  CharBody* b = Body(player);
  if (!b || !Part(player)) return;
  if (FieldingCommand() != FIELDER_COMMAND_MOVE) {
    Fielder_PlayMotion(player, HoldsBall(player) ? 766 : 767);
    Fielder_SetTask(player, FIELDER_TASK_STANDING);
  } else {
    Fielder_PlayMotion(player, 765);
    Fielder_SetTask(player, FIELDER_TASK_MOVING);
  }
  // He is put in the jump state even when he comes down from a wall climb, so that
  // Fielder_UpdateJump can return him to the active state when the motion ends.
  Char_SetState(b, FIELDER_STATE_JUMP);
}

// ---- Tags ----

void Fielder_TryTagRunner(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f || !HoldsBall(player)) return;
  if (!(f->catchKind <= FIELDER_CATCH_NORMAL || f->catchKind >= 6)) return;
  auto liveRunner = [](const Player* r) {
    const CharBody* rb = Body(r);
    return r && rb && r->runner && BaseRunner_IsActive(r) && !BaseRunner_IsOut(r) &&
           rb->actionState != FIELDER_STATE_LEAVING;
  };
  // A runner coming to the base this fielder holds the ball on, who is not
  // forced there, is his to tag as he comes in: standing on the bag the
  // fielder puts no one out, and left alone the runner is safe.
  auto comingToHisBag = [b](const Player* r) {
    const i32 to = r->runner->runningTo;
    // A base outside 1 to 4 means he is running nowhere that can be defended. When sentToBase
    // equals the base he runs to, the runner is not taken as one to tag there.
    if (to < 1 || to > 4 || r->runner->sentToBase == to) return false;
    const Vec3 p = BasePoint(to);
    const f32 at[3] = {p.x, p.y, p.z};
    return Distance2D(b->position, at) <= TAG_AT_BAG;
  };
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* r = FieldSlot_GetPlayer(slot);
    if (!liveRunner(r) || comingToHisBag(r)) continue;
    const i32 sent = r->runner->runningTo;
    if (sent >= 1 && sent <= 4) {
      const Vec3 p = BasePoint(sent);
      const f32 at[3] = {p.x, p.y, p.z};
      // One live runner bound for a base within 15 ft stops the whole tag attempt, whoever is
      // nearest, so the fielder stays to hold that base. Runners he must tag at his own bag were
      // skipped above.
      if (Distance2D(b->position, at) <= 15.0f) return;
    }
  }
  Player* nearest = nullptr;
  f32 nearestD = 0.0f;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    Player* r = FieldSlot_GetPlayer(slot);
    if (!liveRunner(r)) continue;
    // A batter who has not yet left home is no target.
    if (slot == FIELDSLOT_BATTER && BaseRunner_GetLastBase(r) == 0 && BaseRunner_GetProgress(r) <= 0.0f) continue;
    if (r->runner->baseOn != 0 || (r->runner->orderedBase != 0 && !comingToHisBag(r))) continue;
    const CharBody* rb = r->character;
    // A runner more than 135 degrees off his facing is behind him and is passed over, even if he
    // is the nearest.
    if (std::fabs(Angle_WrapPi(Heading(b->position, rb->position) - b->facing)) > 135.0f * DEG) continue;
    const f32 d = Distance2D(b->position, rb->position);
    if (!nearest || d < nearestD) {
      nearest = r;
      nearestD = d;
    }
  }
  if (!nearest || nearestD > 30.0f) return;
  const CharBody* rb = nearest->character;
  bool nearAnyBase = false;
  for (i32 base = 1; base <= 4; ++base) {
    const Vec3 p = BasePoint(base);
    const f32 at[3] = {p.x, p.y, p.z};
    nearAnyBase = nearAnyBase || Distance2D(b->position, at) <= 10.0f;
  }
  const u8 running = nearest->runner->runningState;
  // The low tag is for runners in running states 2 to 5 and for any tag within 10 ft of a base.
  const bool low = (running >= 2 && running <= 5) || nearAnyBase;
  i32 motion;
  if (b->motionId == 839) {
    motion = low ? 841 : 840;
  } else if (f->task == FIELDER_TASK_MOVING) {
    motion = (b->motionId == 749) ? (low ? 606 : 758) : (low ? 760 : 759);
  } else {
    motion = low ? 841 : 840;
  }
  // Both are projected 0.35 s ahead at their present velocity, so the motion starts before they
  // meet. A runner 14 ft away coming at 24 ft/s covers 8.4 ft, leaving 5.6: within the 6.5 ft
  // reach of a low tag against him, but not within 3.
  const f32 fa[2] = {b->position[0] + 0.35f * b->velocity[0], b->position[1] + 0.35f * b->velocity[1]};
  const f32 ra[2] = {rb->position[0] + 0.35f * rb->velocity[0], rb->position[1] + 0.35f * rb->velocity[1]};
  const f32 dx = fa[0] - ra[0], dy = fa[1] - ra[1];
  const bool against = rb->velocity[0] * std::cos(b->facing) + rb->velocity[1] * std::sin(b->facing) < 0.0f;
  const f32 reach = low && against ? 6.5f : 3.0f;
  if (dx * dx + dy * dy > reach * reach) return;
  Fielder_PlayMotion(player, motion);
  f->catchKind = FIELDER_CATCH_TAG;
  f->taggedRunner = nearest;
  b->hand = 1;
}

void Fielder_UpdateTag(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  Player* r = f->taggedRunner;
  CharBody* rb = Body(r);
  // He follows the runner only while the tag can still count: not out, not on a base and short of
  // home. The motion plays to its end either way.
  if (r && rb && r->runner && !BaseRunner_IsOut(r) && r->runner->baseOn == 0 && BaseRunner_GetProgress(r) < 4.0f) {
    f32 best[3] = {rb->position[0], rb->position[1], rb->position[2]};
    f32 bestD = -1.0f;
    // Turning toward the nearest bone, measured on the ground, aims the tag at an outstretched
    // hand or foot and not at the middle of the body.
    for (i32 slot = CHAR_BONE_GLOVE_HAND; slot <= CHAR_BONE_RIGHT_FOOT; ++slot) {
      f32 p[3];
      Char_GetBonePosition(rb, slot, p);
      const f32 d = Distance2D(b->position, p);
      if (bestD < 0.0f || d < bestD) {
        bestD = d;
        for (int i = 0; i < 3; ++i) best[i] = p[i];
      }
    }
    Player_TurnToward(player, best, b->actionId == ACTION_TAG_NO_TURN ? PI : 10.0f * DEG);
  }
  if (!AnimEnded(b)) return;
  f->catchKind = FIELDER_CATCH_NONE;
  f->taggedRunner = nullptr;
  const i32 was = b->motionId;
  // Each tag returns to a run motion matching the one Fielder_TryTagRunner chose it for: 840 and
  // 841 to 839, 606 and 758 to 749, and the remaining 759 and 760 to 748.
  Fielder_PlayMotion(player, was == 840 || was == 841 ? 839 : was == 606 || was == 758 ? 749 : 748);
}

// ---- Relay catches and queries ----

void Fielder_TryCatchRelay(Player* player) {
  CharBody* b = Body(player);
  PlayerFielder* f = Part(player);
  if (!b || !f) return;
  if (b->actionId != 238 && b->actionId != 241) return;
  if (f->committed) {
    // The commitment is dropped when the motion ends, and a new attempt waits for the next step.
    if (AnimEnded(b)) f->committed = 0;
    return;
  }
  i32 count = 0;
  const CatchMotionEntry* t = Fielder_GetCatchTable(CATCH_TABLE_CUTOFF, &count);
  CatchMatch m;
  // The search accepts a gap of up to 4 ft but keeps no offset, so he is not slid toward the ball.
  // A relay catch is always marked ready to throw.
  Fielder_ComputeIntercept(player, t, &m, count, 0, 0, 0, 0, 4.0f, 0, 0);
  if (!m.found) return;
  f->throwReady = 1;
  CommitCatch(player, m);
}

bool Fielder_IsBusy(const Player* player) {
  const CharBody* b = Body(player);
  const PlayerFielder* f = Part(player);
  if (!b || !f) return false;
  // The range test relies on the jump, dive and wall-climb states lying between these two
  // constants. A ball held by anyone makes every fielder busy, not just the holder.
  return (b->actionState >= FIELDER_STATE_JUMP && b->actionState <= FIELDER_STATE_WALL_CLIMB) || f->committed ||
         BallHeldByAnyone() || f->catchKind == FIELDER_CATCH_POP_FLY;
}

bool Fielder_IsDiving(const Player* player) {
  const CharBody* b = Body(player);
  // The list takes in the jump catch, 147, along with the dives, so SomebodyElseCatches also
  // passes over a fielder in that action.
  return b && IsOneOf(b->actionId, {141, 209, 211, 203, 177, 147});
}

int Fielder_IsCatchInProgress(const Player* player) {
  const PlayerFielder* f = Part(player);
  return f && f->committed ? 1 : 0;
}

void Fielder_SetLaunchClass(f32 elevation) {
  // The elevation is in radians, and the limits are 0, 17.5 and 40 degrees. A ball launched at 30
  // degrees, or 0.52, is class 3; a value exactly on a limit belongs to the higher class.
  if (elevation < 0.0f) {
    gPlayState.launchClass = 1;
  } else if (elevation < 0.30543262f) {
    gPlayState.launchClass = 2;
  } else if (elevation < 0.6981317f) {
    gPlayState.launchClass = 3;
  } else {
    gPlayState.launchClass = 4;
  }
}
