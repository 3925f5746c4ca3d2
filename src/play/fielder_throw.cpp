// Throws: motion choice, the throw to a base, the throwing state, the
// release with its range limit, the speed model and the receiver's glove
// point.
#include "play/fielder_throw.h"

#include <cmath>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "anim/animtables.h"
#include "base/event.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "anim/motion.h"
#include "play/ai.h"
#include "play/batter_neighbours.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play/fielder_neighbours.h"
#include "play/fielder_throw_neighbours.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/playbase_neighbours.h"
#include "play/roles.h"
#include "play/tuning.h"

// clang-format off
const u16 kThrowMotions[THROW_ROWS][8] = {
    {   0,    0,    0,    0,    0,    0,    0,    0},  // 0 none
    { 933,  942,  944,  941,  936,  935,  939,  937},  // 1 backhand catch, high
    { 959,  967,  968,  966,  961,  970,  964,  962},  // 2 backhand, middle
    { 946,  955,  957,  954,  949,  948,  952,  950},  // 3 backhand, low
    {1019, 1027, 1029, 1026, 1022, 1021, 1024, 1023},  // 4 straight on, high
    {1045, 1054, 1055, 1053, 1048, 1047, 1051, 1049},  // 5 straight on, middle
    {1032, 1041, 1044, 1040, 1035, 1034, 1039, 1036},  // 6 straight on, low
    { 972,  981,  983,  980,  975,  974,  978,  976},  // 7 forehand, high
    { 998, 1006, 1044, 1005, 1000,  999, 1004, 1001},  // 8 forehand, middle
    { 985,  994,  996,  993,  988,  987,  991,  989},  // 9 forehand, low
    { 934,  943,  945,    0,    0,    0,  940,  938},  // 10 second form of 1
    { 960,  971,  968,    0,    0,    0,  965,  963},  // 11 second form of 2
    { 947,  956,  958,    0,    0,    0,  953,  951},  // 12 second form of 3
    {1020, 1028, 1030,    0,    0,    0, 1025, 1023},  // 13 second form of 4
    {1046,    0, 1056,    0,    0,    0, 1052, 1050},  // 14 second form of 5
    {1033, 1042, 1044,    0,    0,    0, 1039, 1037},  // 15 second form of 6
    { 973,  982,  984,    0,    0,    0,  979,  977},  // 16 second form of 7
    {1010, 1007, 1009,    0,    0,    0, 1004, 1002},  // 17 second form of 8
    { 986,  995,  997,    0,    0,    0,  992,  990},  // 18 second form of 9
    { 786,  791,  792,    0,  790,  789,  788,  787},  // 19 outfield catch, high
    { 805,  810,  811,    0,  809,  808,  807,  806},  // 20 outfield catch, middle
    { 796,  801,  802,    0,  800,  799,  798,  797},  // 21 outfield catch, low
    { 925,  931,  932,  930,  927,  926,  929,  928},  // 22 THROW_ROW_STANDARD
    { 819,  825,  826,  824,  821,  820,  823,  822},  // 23 THROW_ROW_LONG
    { 851,  857,  858,  856,  853,  852,  855,  854},  // 24 THROW_ROW_RUNNING
    { 843,  849,  850,  848,  845,  844,  847,  846},  // 25 THROW_ROW_RUNNING_LONG
    { 598,  604,  605,  603,  600,  599,  602,  601},  // 26 THROW_ROW_EASY
    { 777,  783,  784,  782,  779,  778,  781,  780},  // 27 THROW_ROW_EASY_LONG
    { 859,  865,  866,  864,  861,  860,  863,  862},  // 28 THROW_ROW_UNDERHAND
    {1011, 1017, 1018, 1016, 1013, 1012, 1015, 1014},  // 29 THROW_ROW_KNEES
    { 661,  667,  668,  666,  663,  662,  665,  664},  // 30 THROW_ROW_GROUND
    { 887,  886,  888,  884,  883,  882,  885,  889},  // 31 THROW_ROW_DIVE_FORWARD
    { 873,  880,  879,  878,  877,  876,  875,  874},  // 32 THROW_ROW_DIVE_BACK
    { 769,  775,  776,  774,  771,  770,  773,  772},  // 33 over the shoulder (768)
    {   0,    0,    0,  830,  829,  828,    0,    0},  // 34 over the shoulder (827)
    { 578,  584,  585,  583,  580,  579,  582,  581},  // 35 cut-off catch (577)
    { 470,  479,  482,  476,  473,    0,    0,    0},  // 36 second-base pivot (455)
    { 471,  480,  483,  477,  474,    0,    0,    0},  // 37 pivot variant
    { 469,  478,  481,  475,  472,    0,    0,    0},  // 38 pivot variant
    { 906,  915,  918,  912,  909,    0,    0,    0},  // 39 pivot variant
    { 907,  916,  919,  913,  910,    0,    0,    0},  // 40 pivot variant
    { 905,  914,  917,  911,  908,    0,    0,    0},  // 41 pivot variant
    { 493,  497,  496,    0,    0,    0,  495,  494},  // 42 barehand (492)
};
// clang-format on
static_assert(sizeof(kThrowMotions) / sizeof(kThrowMotions[0]) == THROW_ROWS);

namespace {

constexpr f32 kPi = 3.14159265358979f;
constexpr f32 kDeg = kPi / 180.0f;
constexpr f32 STEP = 1.0f / 60.0f;
// Animation event whose remaining time the code asks for. A negative answer is read as no release
// ahead in the current motion.
constexpr i32 EVENT_RELEASE = 33;

// Limits between the throw rows. A distance exactly on a limit takes the longer row: 15 ft is no
// longer underhand, and 175 ft is already a long standard throw.
constexpr f32 UNDERHAND_RANGE = 15.0f;   // ft
constexpr f32 LONG_THROW = 175.0f;       // ft
constexpr f32 RUNNING_LONG = 150.0f;     // ft
constexpr f32 KNEES_RANGE = 120.0f;      // ft
constexpr f32 EASY_LONG = 150.0f;        // ft

// Actions.
constexpr u16 ACTION_CROUCH_CATCH = 131;
constexpr u16 ACTION_LONG_DIVE = 141;
constexpr u16 ACTION_SHORT_DIVE_BACK = 209;
constexpr u16 ACTION_SHORT_DIVE_FORWARD = 211;
constexpr u16 ACTION_TOSS = 159;
constexpr u16 ACTION_PITCHER_DUCK = 249;
// Actions answered with the running throw rows, whatever catch row the fielder carries.
constexpr u16 kMovingActions[] = {240, 242, 246, 174, 200};
// Catches answered with the first form of their own throw row; the second forms are kept for
// actions 150-158.
constexpr u16 kOtherCatchActions[] = {118, 139, 195, 181, 188, 186, 184};
constexpr u16 kPivotActions[] = {205, 115};
constexpr u16 MOTION_CROUCH_TO_SECOND = 570;

constexpr u8 STATE_ACTIVE = 12;
constexpr u8 STATE_THROWING = 5;
constexpr u8 TASK_THROWING = 7;

template <size_t N>
bool OneOf(u16 value, const u16 (&list)[N]) {
  for (u16 v : list)
    if (v == value) return true;
  return false;
}

f32 Clamp(f32 x, f32 lo, f32 hi) { return x < lo ? lo : x > hi ? hi : x; }

// Distance over the ground: height is ignored, so a ball in the air and a fielder's feet measure
// alike.
f32 Ground(const f32 a[3], const Vec3& b) {
  const f32 dx = b.x - a[0], dy = b.y - a[1];
  return std::sqrt(dx * dx + dy * dy);
}

bool ThrowsLeft(const Player* p) { return p->fielder && p->fielder->throwsLeft; }

// A team that is null or has no control record counts as not computer-run, so its throws take the
// tuning values instead of the arm formula.
bool IsComputer(const GameTeam* team) {
  return team && team->control && team->control->bytes[TEAMCONTROL_CONTROL] == 1;
}

// Direction class of a point relative to the facing; left-handed throwers
// swap the sides.
i32 ThrowClass(const Player* player, const Vec3& point) {
  const CharBody* body = player->character;
  const f32 heading = std::atan2(point.y - body->position[1], point.x - body->position[0]);
  // Wrapping keeps the difference within half a turn, so facings on either side of the seam
  // compare correctly. The classes are 45-degree sectors centred on multiples of 45: a target 50
  // degrees round is class 1, one at -50 is class 7. Exactly 157.5 or -157.5 falls through to
  // class 4, behind.
  const f32 a = Angle_WrapPi(heading - body->facing) / kDeg;
  i32 c;
  if (a > -22.5f && a < 22.5f) c = 0;
  else if (a >= 22.5f && a < 67.5f) c = 1;
  else if (a >= 67.5f && a < 112.5f) c = 2;
  else if (a >= 112.5f && a < 157.5f) c = 3;
  else if (a <= -22.5f && a > -67.5f) c = 7;
  else if (a <= -67.5f && a > -112.5f) c = 6;
  else if (a <= -112.5f && a > -157.5f) c = 5;
  else c = 4;
  // Mirrors the side for a left-hander, so 50 degrees gives him class 7 instead of 1. Classes 0
  // and 4 are their own mirror images, and 8 - 0 would run past the eight columns.
  if (ThrowsLeft(player) && c != 0 && c != 4) c = 8 - c;
  return c;
}

u16 StandardThrow(f32 d, i32 c) {
  if (d >= LONG_THROW) return kThrowMotions[THROW_ROW_LONG][c];
  if (d < UNDERHAND_RANGE) return kThrowMotions[THROW_ROW_UNDERHAND][c];
  return kThrowMotions[THROW_ROW_STANDARD][c];
}

// Throw row named by the catch the fielder made, or 0 for none. A row outside the table also
// becomes 0, so callers may index with any nonzero result. It depends on catchEntry, which
// Fielder_ThrowToBase clears once the motion is chosen.
i32 CatchThrowRow(const Player* player) {
  const CatchMotionEntry* e = player->fielder ? player->fielder->catchEntry : nullptr;
  return e && e->throwRow > 0 && e->throwRow < THROW_ROWS ? e->throwRow : 0;
}

f32 SpeedOfMotion(i32 motion) {
  // The no-blend flag is stripped before indexing; an id outside the records falls back to record
  // 0.
  const i32 id = motion & ~static_cast<i32>(MOTION_NO_BLEND);
  return MOTION_RECORDS[id >= 0 && id < MOTION_COUNT ? id : 0].speed;
}

bool ReleaseAhead(const CharBody* body) { return Char_GetTimeToAnimEvent(body, EVENT_RELEASE, STEP) >= 0.0f; }

}  // namespace

// Returns 0 without a player or body. Otherwise the catcher's crouch comes first, then the dives,
// then the row for the current action, and last the easy throw that replaces the result when no
// runner is live. The early returns skip that last step, so dives and crouch throws stay as chosen
// even with the bases empty.
u16 Fielder_ChooseThrowMotion(Player* player, const Vec3& target) {
  if (!player || !player->character) return 0;
  const CharBody* body = player->character;
  const bool left = ThrowsLeft(player);
  // The catcher throws from the crouch straight to a base.
  if (player->fieldSlot == FIELDSLOT_CATCHER && body->actionId == ACTION_CROUCH_CATCH) {
    // Reads the target base from the play record, not from the point passed in, so the record must
    // be set before the call. First and third swap motions with the throwing hand: 569 is a
    // right-hander's throw to first and a left-hander's to third. A throw home, or no base, goes
    // on to the general choice.
    switch (gPlayState.throwTargetBase) {
      case 3: return left ? 569 : 571;
      case 2: return MOTION_CROUCH_TO_SECOND;
      case 1: return left ? 571 : 569;
      default: break;
    }
  }
  const f32 d = Ground(body->position, target);
  const i32 c = ThrowClass(player, target);
  const u16 action = body->actionId;
  // After dives the answer is final.
  if (action == ACTION_SHORT_DIVE_BACK) return kThrowMotions[THROW_ROW_DIVE_BACK][c];
  if (action == ACTION_SHORT_DIVE_FORWARD) return kThrowMotions[THROW_ROW_DIVE_FORWARD][c];
  // From the ground after a long dive the thrower gets the knees row under 120 ft and the other
  // row from there on.
  if (action == ACTION_LONG_DIVE) return kThrowMotions[d < KNEES_RANGE ? THROW_ROW_KNEES : THROW_ROW_GROUND][c];

  // Zero means nothing chosen yet. Several table cells are zero because the row has no motion for
  // that direction, so the branches that read catch rows test for it and fall back to a standard
  // throw.
  u16 motion = 0;
  const i32 k = CatchThrowRow(player);
  if (OneOf(action, kMovingActions)) {
    motion = kThrowMotions[d < UNDERHAND_RANGE ? THROW_ROW_UNDERHAND
                           : d < RUNNING_LONG  ? THROW_ROW_RUNNING
                                               : THROW_ROW_RUNNING_LONG][c];
  } else if (action >= 150 && action <= 158) {
    // Under 15 ft the catch row is passed over and the underhand throw is used.
    if (d >= UNDERHAND_RANGE && k != 0) {
      const u8 chosen = gAIState.chosenBase;
      const u8 targetBase = gPlayState.throwTargetBase;
      // Rows 1-9 have their second form nine rows further on, and rows above that have none. It is
      // used when the urgency is not 4 and the team is computer-run, no target base is set, or the
      // target is the base the AI chose.
      const bool secondForm = k <= THROW_ROW_SECOND_FORM && gAIState.throwUrgency != 4 &&
                              (IsComputer(FieldingTeam) || targetBase == 0 || targetBase == chosen);
      if (secondForm) motion = kThrowMotions[k + THROW_ROW_SECOND_FORM][c];
      // Fills holes in the second form from the first. Row 5 in class 1 looks in row 14, finds 0
      // and takes 1054 from row 5. If this cell is empty too, as class 3 is in row 19, the
      // standard throw below fills in.
      if (motion == 0) motion = kThrowMotions[k][c];
    }
    if (motion == 0) motion = StandardThrow(d, c);
  } else if (OneOf(action, kOtherCatchActions)) {
    if (d >= UNDERHAND_RANGE && k != 0) motion = kThrowMotions[k][c];
    if (motion == 0) motion = StandardThrow(d, c);
  } else if (OneOf(action, kPivotActions)) {
    // The pivot supplies its own follow-up motion; zero from it means a standard throw.
    motion = Cover_GetPivotFollowUp(player, target);
    if (motion == 0) motion = StandardThrow(d, c);
  } else {
    motion = StandardThrow(d, c);
  }
  // Nobody to throw out: an easy throw whatever the catch was.
  if (BaseRunner_CountLiveRunners() == 0) motion = kThrowMotions[d < EASY_LONG ? THROW_ROW_EASY : THROW_ROW_EASY_LONG][c];
  return motion;
}

// Starts the throw: it records the target, picks and plays a motion, then puts the fielder in the
// throwing state. The ball leaves later, when Fielder_UpdateThrowing meets the release event.
// Bases outside 1-4 are ignored before anything is changed.
void Fielder_ThrowToBase(Player* player, i32 base, i32 relayAim) {
  if (!player || !player->character || !player->fielder || base < 1 || base > 4) return;
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  // Set before the motion is chosen, because Fielder_ChooseThrowMotion reads the base from here.
  gPlayState.throwTargetBase = static_cast<u8>(base);
  gPlayState.relayAim = relayAim ? 1 : 0;
  const Vec3& point = kAIBasePoints[base];
  // A motion that already holds its release keeps playing.
  u16 motion = body->motionId;
  // With a release still to come, the motion, its turn values and its frame count are left alone;
  // the new base still takes effect, since the release reads it from the play record.
  if (!ReleaseAhead(body)) {
    motion = Fielder_ChooseThrowMotion(player, point);
    if (motion == 0) return;
    // On the catcher's throw to second against a stealer, the pitcher plays his duck action as the
    // throw starts.
    if (player->fieldSlot == FIELDSLOT_CATCHER && base == 2 && BaseRunner_FindStealer()) {
      if (Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER); pitcher && pitcher->character) {
        Char_PlayAction(pitcher->character, ACTION_PITCHER_DUCK, 0, 1.0f);
        Char_SetState(pitcher->character, STATE_ACTIVE);
      }
    }
    // Cleared after the choice, which needs it to find the catch's throw row. Clearing it earlier
    // would lose the throw that follows from the catch.
    f->catchEntry = nullptr;
    const i32 c = ThrowClass(player, point);
    // Angle the chosen class stands for: class 6 is 270 degrees, wrapped to -90. A left-hander's
    // class was mirrored, so the sign is turned back: a target at 50 degrees gives him class 7,
    // which is -45, and negated 45.
    f32 offset = Angle_WrapPi(static_cast<f32>(c) * 45.0f * kDeg);
    if (f->throwsLeft) offset = -offset;
    // Kept for the throwing update: facing at the start, heading to the base, and the part of the
    // turn covered by the motion's class. What is left over is at most about half a sector, 22.5
    // degrees.
    f->throwTurn[0] = body->facing;
    f->throwTurn[1] = std::atan2(point.y - body->position[1], point.x - body->position[0]);
    f->throwTurn[2] = offset;
    // Marks the count as not yet taken; the first throwing update fills it from the animation.
    f->framesToRelease = -1;
    // Playback rate of the motion, not the speed of the ball, which Fielder_GetThrowSpeed works
    // out at the release.
    const f32 speed = motion == MOTION_CROUCH_TO_SECOND                ? 1.33f
                      : Motion_GetActionGroup(motion) == ACTION_TOSS ? 1.3f
                                                                       : 1.0f;
    Char_PlayMotion(body, motion, static_cast<i32>(f->throwsLeft), speed);
  }
  Char_SetState(body, STATE_THROWING);
  Fielder_SetTask(player, TASK_THROWING);
  Event_Post(EVT_THROW_TO_BASE, static_cast<u32>(base), motion);
  // The thrower is done with the ball as a fielder, so the play record no longer names a ball
  // fielder.
  Fielder_SetBallFielder(-1);
}

// Runs while the fielder is in the throwing state. It either releases the ball or turns him toward
// the base, and returns him to the active state when the motion ends.
void Fielder_UpdateThrowing(Player* player) {
  if (!player || !player->character || !player->fielder) return;
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  const f32 t = Char_GetTimeToAnimEvent(body, EVENT_RELEASE, STEP);
  // The release falls in the step whose length covers the remaining time. Holding the ball is
  // required as well, and since Fielder_ReleaseThrow takes it from him, a second update near the
  // event cannot throw again.
  if (t >= 0.0f && t <= STEP && player->ball) {
    const f32 boost = FieldingTeam ? FieldingTeam->speedBoost : 0.0f;
    // Each point of team boost adds 5 percent: a boost of 2 scales the throw by 1.1. The speed
    // must be taken before the release, because the steal adjustment applies only while the
    // catcher has the ball.
    const f32 speed = Fielder_GetThrowSpeed(player, gPlayState.throwTargetBase, 0, boost > 0.0f ? 1.0f + 0.05f * boost : 1.0f);
    // Set to 1 for the launch; Fielder_ReleaseThrow puts it back to 0 at its end.
    body->hand = 1;
    Fielder_ReleaseThrow(player, PLAYSTATE_THROW, speed);
    gAIState.cutoffBase = 0;
    gAIState.cutoff = false;
  } else if (gGame.playState != PLAYSTATE_PICKOFF) {
    // Taken once per throw: half a second to the release gives 30 frames. A negative time leaves
    // the count negative, so he does not turn and the count is tried again on the next update.
    if (f->framesToRelease < 0) f->framesToRelease = static_cast<i32>(60.0f * t);
    if (f->framesToRelease > 0) {
      // The part of the turn the motion does not cover, shared over the counted frames. With the
      // base 50 degrees round and a class offset of 45, 5 degrees remain; over 10 frames that is
      // half a degree per update. The start facing is used, not the current one, so the share
      // stays constant.
      const f32 turn = Angle_WrapPi(f->throwTurn[1] - (f->throwTurn[0] + f->throwTurn[2]));
      Char_SetFacing(body, Angle_WrapPi(body->facing + turn / static_cast<f32>(f->framesToRelease)));
    }
  }
  if (Char_IsAnimDone(body)) Char_SetState(body, STATE_ACTIVE);
}

void Fielder_LimitThrowRange(const Player* player, Vec3* aim) {
  // Reach runs from 170 ft with an arm of 0 to 200 ft with an arm of 1; a missing fielder counts
  // as arm 0.
  const f32 arm = player && player->fielder ? player->fielder->arm : 0.0f;
  const f32 range = 170.0f + 30.0f * arm;
  const f32 dx = aim->x - gBall.position.x, dy = aim->y - gBall.position.y;
  const f32 d = std::sqrt(dx * dx + dy * dy);
  if (d <= range) return;
  // A throw beyond reach comes down at 70 percent of the distance or at the range, whichever is
  // shorter. With an arm of 0.5 the range is 185 ft: an aim 200 ft off is pulled in to 140, one
  // 300 ft off to 185. The direction and the aim's height stay as they were.
  const f32 kept = std::fmin(0.7f * d, range);
  aim->x = gBall.position.x + dx * kept / d;
  aim->y = gBall.position.y + dy * kept / d;
}

// Sends the ball off: plan the aim, swap in the cut-off man if there is a relay, limit the range,
// launch, then update the records. The target base must already be in the play record. Apart from
// the launch, the state passed in is what tells callers' kinds of throw apart.
void Fielder_ReleaseThrow(Player* player, u8 state, f32 speed) {
  if (!player) return;
  const i32 base = gPlayState.throwTargetBase;
  Vec3 aim{};
  i32 wild = 0;
  Cover_PlanReceive(base, &aim, &wild);
  // The thrower is never his own cut-off man: a relay taken by him would
  // aim the throw at his own feet.
  const Player* cutoff = gPlayState.relayAim ? PlayBase_GetCutoffMan(base) : nullptr;
  if (cutoff && cutoff != player) {
    PlayBase_AimAtCutoff(player, &aim);
  } else {
    // Without a usable cut-off man the throw goes to the base, and the relay flag is dropped so
    // the play record agrees with it.
    gPlayState.relayAim = 0;
  }
  // Limited after the relay swap, so the range applies to the final aim, and before the aim is
  // stored, so the record and the launch get the same point.
  Fielder_LimitThrowRange(player, &aim);
  gPlayState.throwTarget[0] = aim.x;
  gPlayState.throwTarget[1] = aim.y;
  gPlayState.throwTarget[2] = aim.z;
  Ball_ThrowTo(&gBall, player, aim, speed);
  const bool cutscene = AppDir_GetMode(&gAppDirector) == APPDIR_MODE_CUTSCENE2;
  const bool over = gGame.playState == PLAYSTATE_PLAY_OVER || gGame.requestedPlayState == PLAYSTATE_PLAY_OVER;
  // The ball is thrown in either case, but a cutscene or a finished or finishing play keeps its
  // state instead of being put back into a throw.
  if (!cutscene && !over) Game_RequestPlayState(state);
  if (const CharBody* body = player->character) {
    gPlayState.throwPoint[0] = body->position[0];
    gPlayState.throwPoint[1] = body->position[1];
    gPlayState.throwPoint[2] = body->position[2];
  }
  // Giving up the ball comes after the launch and is what keeps Fielder_UpdateThrowing from
  // releasing twice.
  player->ball = nullptr;
  if (player->character) player->character->hand = 0;
}

// Builds the speed from distance, then multiplies in the motion, the urgency and the team's arm or
// tuning, and finally lets a steal attempt override it. It reads the motion now playing, so the
// answer fits a throw only while its motion runs.
f32 Fielder_GetThrowSpeed(Player* player, i32 base, i32 noStealAdjustment, f32 scale) {
  if (!player || !player->character) return 0.0f;
  const CharBody* body = player->character;
  // An unknown base is measured as first base.
  const i32 b = base >= 0 && base <= 4 ? base : 1;
  const f32 d = Ground(body->position, kAIBasePoints[b]);
  // Rises from 0 at 60 ft to 1 at 225 ft. A throw of 142.5 ft gives 0.5, which makes the plain
  // speed below 105.
  const f32 t = Clamp((d - 60.0f) / 165.0f, 0.0f, 1.0f);
  f32 v;
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  // A pitcher's throw is softened to 85 when fewer than two runners are live and the batter, not
  // out, has progress between 0 and 1.
  const bool toss = player->fieldSlot == FIELDSLOT_PITCHER && BaseRunner_CountLiveRunners() < 2 && batter &&
                    batter->runner && !batter->runner->out && batter->runner->progress >= 0.0f &&
                    batter->runner->progress <= 1.0f;
  if (d < UNDERHAND_RANGE) {
    v = 75.0f;
  } else if (toss) {
    v = 85.0f;
  } else {
    v = 95.0f + 20.0f * t;
  }
  v *= SpeedOfMotion(body->motionId);
  const u8 urgency = gAIState.throwUrgency;
  if (urgency == 3) v *= 0.9f;
  else if (urgency == 1 || urgency == 2) v *= 0.8f;
  if (IsComputer(FieldingTeam)) {
    v *= 0.85f + 0.15f * (player->fielder ? player->fielder->arm : 0.0f);
  } else {
    // Tuning rows for teams not run by the computer: 3 catcher, 5 outfielders, 4 the rest.
    const i32 row = player->fieldSlot == FIELDSLOT_CATCHER       ? 3
                    : player->fieldSlot >= FIELDSLOT_LEFT_FIELD ? 5
                                                                 : 4;
    v *= Tuning_GetValue(row);
  }
  // Applies when the stealer is the runner from first going for second or the runner from second
  // going for third. A nonzero noStealAdjustment gives the plain speed and avoids the random draw
  // behind the adjusted one.
  if (player->fieldSlot == FIELDSLOT_CATCHER && player->ball && !noStealAdjustment) {
    const Player* stealer = BaseRunner_FindStealer();
    if (stealer && ((b == 2 && stealer == FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST)) ||
                    (b == 3 && stealer == FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND))))
      v = Fielder_GetStealThrowSpeed(b, v);
  }
  // The scale comes after the steal limits, so a team boost can carry the throw past them.
  return v * scale;
}

// Decides the steal first and then fits the throw to it. The outcome is drawn anew on each call,
// so two calls for one throw may disagree. Bases other than 2 and 3, or a missing runner, return
// the speed unchanged.
f32 Fielder_GetStealThrowSpeed(i32 base, f32 speed) {
  Player* runner = FieldSlot_GetPlayer(base == 2 ? FIELDSLOT_RUNNER_FIRST : FIELDSLOT_RUNNER_SECOND);
  if ((base != 2 && base != 3) || !runner || !runner->character) return speed;
  const bool safe = Fielder_DrawStealSuccess(runner);
  const CharBody* body = runner->character;
  const Vec3& point = kAIBasePoints[base];
  const f32 vx = body->velocity[0], vy = body->velocity[1];
  // Runner's time to the base, with his speed taken as at least 20 so that a standing or slow
  // runner does not give an endless or huge time.
  f32 t = Ground(body->position, point) / std::fmax(std::sqrt(vx * vx + vy * vy), 20.0f);
  if (safe) t += 0.2f;
  const f32 divisor = t - 0.3f + (safe ? 0.25f : -0.25f);
  // The wanted speed clamped to 0.75-1.33 times the plain one. The catcher
  // throws from the plate, far more than 4 ft from the base, so the
  // quotient has the divisor's sign: a runner all but there (a divisor at
  // or below zero) wants the slowest throw, which the result below turns
  // into 0.75 v when he is safe and v when he is out. A zero divisor is
  // taken as such, not divided by.
  f32 want = 0.75f * speed;
  if (divisor > 0.0f) {
    const f32 ball[3] = {gBall.position.x, gBall.position.y, gBall.position.z};
    // Speed that brings the ball within 4 ft of the base in the time allowed, plus 6 percent. A
    // runner 30 ft out at 25 ft/s needs 1.2 s, which leaves 1.35 s if safe and 0.65 s if out. For
    // a ball 127 ft away and a plain speed of 100, the safe throw wants about 97; the out throw
    // wants about 201 and is held to 133.
    want = Clamp((Ground(ball, point) - 4.0f) / divisor * 1.06f, 0.75f * speed, 1.33f * speed);
  }
  // A safe runner can only slow the throw and an out runner can only speed it up, against the
  // plain speed.
  return safe ? std::fmin(speed, want) : std::fmax(speed, want);
}

// Multiplies separate factors into a chance and draws against it. For rating 0.5, lead 1, jump
// 0.25, pitch speed 85 and catcher's arm 0.5, the chance is 0.45 * 1.3 = 0.585, the other factors
// being 1; a pitch-out cuts it to 0.234.
bool Fielder_DrawStealSuccess(Player* runner) {
  const PlayerBaserunner* r = runner ? runner->runner : nullptr;
  f32 p = 0.2f + 0.5f * (r ? r->speedRating : 0.0f);
  i32 lead = BaseRunner_GetLeadLevel(runner, 0);
  // A runner on second has two levels taken off his lead before it counts; each level is worth
  // 0.2.
  if (runner && runner == FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND)) lead -= 2;
  p *= 0.8f + 0.2f * static_cast<f32>(lead);
  const f32 jump = (r ? r->stealClock : 0.0f) - (FieldingTeam ? FieldingTeam->deliveryTime : 0.0f);
  // A jump up to 0.25 gives the full 1.3, which falls to 0.7 at 0.5 and stays there; from 1.0 on
  // the chance is zero.
  p *= jump < 1.0f ? 0.7f + 0.6f * Clamp(1.0f - 4.0f * (jump - 0.25f), 0.0f, 1.0f) : 0.0f;
  p *= 1.2f - 0.4f * Clamp((gGame.pitchSpeed - 75.0f) / 20.0f, 0.0f, 1.0f);
  if (FieldingTeam && FieldingTeam->pitchOut) p *= 0.4f;
  const Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
  p *= 1.4f - 0.8f * (catcher && catcher->fielder ? catcher->fielder->arm : 0.0f);
  if (BattingTeam && !IsComputer(BattingTeam)) p *= Tuning_GetValue(2);
  return Game_RandomFloat("Fielder", 4076) < p;
}

void Fielder_GetReceiverGlovePoint(Player* receiver, i32 kind, i32 entry, Vec3* out) {
  i32 count = 0;
  const CatchMotionEntry* table =
      Fielder_GetCatchTable(kind == 1 ? CATCH_TABLE_CATCHER_ZONES : CATCH_TABLE_CATCHER_OFF_PLATE, &count);
  // Without a usable catch entry or receiver the point is 3 ft above the target base, or above
  // home when no valid base is set.
  if (!table || entry < 0 || entry >= count || !receiver) {
    const i32 base = gPlayState.throwTargetBase >= 1 && gPlayState.throwTargetBase <= 4 ? gPlayState.throwTargetBase : 4;
    *out = Vec3{kAIBasePoints[base].x, kAIBasePoints[base].y, 3.0f};
    return;
  }
  Vec3 at{};
  Cover_GetSpot(receiver, &at);
  // The receiver is taken to stand on his cover spot facing the ball, and the entry's glove offset
  // is turned by that heading. With the ball at 90 degrees, an offset of (2, 1, 4) lands at (-1,
  // 2, 4) from the spot.
  const f32 h = std::atan2(gBall.position.y - at.y, gBall.position.x - at.x);
  const f32* g = table[entry].bonePoint;
  // The offset's sideways part is mirrored for a receiver who throws left.
  const f32 gy = receiver->fielder && receiver->fielder->throwsLeft ? -g[1] : g[1];
  const f32 c = std::cos(h), s = std::sin(h);
  *out = Vec3{at.x + g[0] * c - gy * s, at.y + g[0] * s + gy * c, at.z + g[2]};
}

// Length of a motion in 1/60 s frames with the fraction dropped: 1.25 s gives 75. A motion without
// a header counts as 0 frames.
i32 Fielder_GetMotionFrames(i32 motion) {
  const AnimHeader* header = Anim_GetHeader(Anim_GetBodyBank(), motion, 0);
  return header ? static_cast<i32>(60.0f * header->duration) : 0;
}
