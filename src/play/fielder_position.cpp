// Fielder positioning: default spots, hold spots, the per-step behaviour of
// the positioning modes of a fielder who is not playing the ball, cover
// spots and base-cover timing.
#include "play/fielder_position.h"

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/catch_choice.h"
#include "play/cover.h"
#include "play/fielder.h"
#include "play/fielder_neighbours.h"
#include "play/fielder_throw_neighbours.h"
#include "play/fielder_throw.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"
#include "render/stadium.h"

// clang-format off
const FielderSpot kFielderAlignments[FIELDER_ALIGNMENTS][4] = {
    // first base   second base   third base    shortstop
    {{110.0f, 11.0f}, {140.0f, 30.0f}, {108.0f, 82.0f}, {140.0f, 60.0f}},  // 0
    {{ 95.0f,  5.0f}, {105.0f, 30.0f}, { 95.0f, 85.0f}, {105.0f, 60.0f}},  // 1
    {{115.0f,  6.0f}, {150.0f, 30.0f}, {120.0f, 84.0f}, {150.0f, 60.0f}},  // 2
    {{110.0f, 15.0f}, {140.0f, 34.0f}, {108.0f, 86.0f}, {140.0f, 64.0f}},  // 3
    {{110.0f,  7.0f}, {140.0f, 26.0f}, {108.0f, 78.0f}, {140.0f, 56.0f}},  // 4
    {{110.0f, 11.0f}, {130.0f, 32.0f}, {108.0f, 80.0f}, {130.0f, 58.0f}},  // 5
    {{110.0f,  5.0f}, {140.0f, 28.0f}, {112.0f, 85.0f}, {135.0f, 62.0f}},  // 6
    {{ 90.0f,  5.0f}, {120.0f, 30.0f}, { 90.0f, 85.0f}, {120.0f, 60.0f}},  // 7
};
// clang-format on
static_assert(sizeof(kFielderAlignments) / sizeof(kFielderAlignments[0]) == FIELDER_ALIGNMENTS);

// Waits in units, stepped through by idleCycle. ModeNormal multiplies an entry by 10 frames before
// the ready step and by 7 before the idle of a delivery, so an entry of 8 means 80 or 56 frames.
// The uneven order keeps fielders with different indexes from moving together.
const i32 kFielderIdleSchedule[FIELDER_IDLE_ENTRIES] = {2, 1, 8, 4, 3, 7, 6, 3, 1, 4, 5, 2, 8, 5};

namespace {

constexpr f32 kDeg = 3.14159265358979f / 180.0f;
// The x and y put this about 60.5 ft from the origin along the 45 degree line, since 42.78 times
// the root of 2 is 60.5; z is its height.
constexpr Vec3 kRubber{42.78f, 42.78f, 1.33f};
constexpr Vec3 kHomePlate{0.625f, 0.625f, 0.0f};
constexpr Vec3 kFirstBaseHoldLook{43.0f, 43.0f, 3.5f};
constexpr f32 COVER_SPOT_DISTANCE = 20.0f;  // ft from the base
constexpr f32 NEAR_BASE = 10.0f;            // ft: cover nearest looks no farther
// A frame limit so large that a run to a resting or cover spot is under no time pressure.
constexpr i32 NO_HURRY = 999999;

// Without a ballpark database: 300 ft out at 20, 45 and 70 degrees.
constexpr f32 STANDARD_OUTFIELD_DEPTH = 300.0f;
constexpr i32 kStandardOutfieldAngles[3] = {20, 45, 70};

// The 31 fidget motions of an idle fielder.
constexpr u16 kFidgets[] = {699, 697, 700, 701, 702, 703, 704, 705, 706, 707, 708, 740, 741, 742, 743, 744,
                            745, 746, 747, 1215, 1193, 1194, 1195, 1196, 1197, 1198, 1212, 1213, 1214, 1216, 1217};
// PlayFidget takes its random number modulo a literal 31, so the table length and that literal
// have to change together.
static_assert(sizeof(kFidgets) / sizeof(kFidgets[0]) == 31);

// Modes.
constexpr u8 MODE_NORMAL = 1;
constexpr u8 MODE_COVER_NEAREST = 2;
constexpr u8 MODE_CHASE = 4;
// Cover modes 5 to 8, hold modes 9 to 11, cut-off modes 12 to 15 and rundown modes 16 to 19 are
// runs with one value per base, home being base 4. The base is recovered by subtraction, so the
// values within a run must stay consecutive.
constexpr u8 MODE_COVER_FIRST = 5;
constexpr u8 MODE_COVER_HOME = 8;
constexpr u8 MODE_HOLD_FIRST = 9;
constexpr u8 MODE_HOLD_THIRD = 11;
constexpr u8 MODE_CUTOFF_FIRST = 12;
constexpr u8 MODE_CUTOFF_HOME = 15;
constexpr u8 MODE_RUNDOWN_FIRST = 16;
constexpr u8 MODE_RUNDOWN_HOME = 19;
constexpr u8 MODE_COVER_NEAREST_ALT = 20;
constexpr u8 MODE_LEAVE = 24;
// Action states.
constexpr u8 STATE_THROWING = 5;
constexpr u8 STATE_LEAVING_BENCH = 14;
constexpr u8 STATE_REST_AFTER_PLAY = 25;
constexpr u8 STATE_AT_REST = 35;
// Tasks.
constexpr u8 TASK_NONE = 0;
// Tasks 1 to 3 are tested as one range in ModeCoverNearest, so they must stay next to each other.
constexpr u8 TASK_MOVING = 1;
constexpr u8 TASK_FIRST_STEP = 2;
constexpr u8 TASK_RECOVERING = 3;
constexpr u8 TASK_TURNING = 4;
constexpr u8 TASK_STANDING = 5;
constexpr u8 TASK_CATCHING = 6;
// Actions and motions.
constexpr u16 ACTION_PLATE_BLOCK = 128;
constexpr u16 ACTION_HOLD_SET = 129;
constexpr u16 ACTION_CUTOFF_CATCH = 139;
constexpr u16 ACTION_IDLE_INFIELD = 163;
constexpr u16 ACTION_TURN = 166;
constexpr u16 ACTION_IDLE_START = 167;
constexpr u16 ACTION_IDLE = 168;
constexpr u16 ACTION_READY_STEP = 170;
constexpr u16 ACTION_IDLE_OUTFIELD = 171;
constexpr u16 ACTION_JOG = 174;
constexpr u16 ACTION_IDLE_END = 193;
constexpr u16 ACTION_IDLE_BACK = 194;
constexpr u16 ACTION_POP_WAIT = 199;
constexpr u16 ACTION_SPRINT = 200;
constexpr u16 ACTION_STRETCH = 208;
constexpr u16 ACTION_STAND = 235;
constexpr u16 ACTION_STAND_IDLE = 239;
constexpr u16 ACTION_RELAY_READY = 241;
constexpr u16 ACTION_IDLE_WAIT = 253;
constexpr u16 MOTION_HOLD_FROM_IDLE_INFIELD = 871;
constexpr u16 MOTION_HOLD_FROM_IDLE = 712;
constexpr u16 MOTION_COVER_FROM_IDLE = 870;

// Distance over the ground; height is ignored, so a ball or base point with a z of its own can be
// compared directly with a fielder's feet.
f32 Ground(const f32 a[3], const Vec3& b) {
  const f32 dx = b.x - a[0], dy = b.y - a[1];
  return std::sqrt(dx * dx + dy * dy);
}
Vec3 At(const CharBody* body) { return Vec3{body->position[0], body->position[1], body->position[2]}; }

void Teleport(CharBody* body, const Vec3& p) {
  const f32 at[3] = {p.x, p.y, p.z};
  Char_Teleport(body, at);
}
void Face(CharBody* body, const Vec3& p) {
  Char_SetFacing(body, std::atan2(p.y - body->position[1], p.x - body->position[0]));
}
// These are the four motions ReadyMotion can return. While one plays, the callers leave the facing
// alone instead of turning the body to home plate.
bool InReadyMotion(const CharBody* body) { return body->motionId >= 677 && body->motionId <= 680; }
Player* BallFielder() { return gPlayState.ballFielder >= 0 ? FieldSlot_GetPlayer(gPlayState.ballFielder) : nullptr; }
bool InPlay() { return gGame.playState == PLAYSTATE_BALL_IN_FLIGHT || gGame.playState == PLAYSTATE_LANDED_FAIR; }
void AdvanceIdle(PlayerFielder* f) { f->idleCycle = (f->idleCycle + 1) % FIELDER_IDLE_ENTRIES; }
// An index outside the schedule reads entry 0, so a bad idleCycle gives a wait of 2 units instead
// of a read past the table.
i32 IdleEntry(const PlayerFielder* f) {
  const i32 i = f->idleCycle >= 0 && f->idleCycle < FIELDER_IDLE_ENTRIES ? f->idleCycle : 0;
  return kFielderIdleSchedule[i];
}
void PlayFidget(Player* player, i32 line) {
  Fielder_PlayMotion(player, kFidgets[Game_RandomInt("Fielder", line) % 31]);
}
// The base a hold mode stands for: 1, 2, 3.
void HoldSpot(const Player* player, i32 mode, Vec3* out) {
  // Mode 9 gives base 1, 10 gives 2 and 11 gives 3. Callers pass hold modes; another value would
  // index the wrong base point.
  const i32 base = mode - 8;
  *out = kAIBasePoints[base];
  if (base == 1) {
    out->x -= 1.75f;
    out->y += 1.75f;
  } else if (base == 2) {
    // The shortstop stands on the third base side of second, 8 less in x and 12 more in y. Another
    // fielder gets the mirrored offset toward first.
    const f32 sign = player->fieldSlot == FIELDSLOT_SHORTSTOP ? -1.0f : 1.0f;
    out->x += sign * 8.0f;
    out->y -= sign * 12.0f;
  } else {
    out->x += 10.0f;
    out->y -= 1.5f;
  }
}
bool IsHoldMode(u8 mode) { return mode >= MODE_HOLD_FIRST && mode <= MODE_HOLD_THIRD; }

// Declared ahead because ModeHold hands over to it before its definition.
void ModeNormal(Player* player);

// Sends the fielder toward his run-to point, halts him when the ball is already taken care of, and
// in the last 40 frames before the ball arrives tries a catch of his own as backup.
void ModeChase(Player* player) {
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  f->target[0] = player->runToPoint[0];
  f->target[1] = player->runToPoint[1];
  f->target[2] = player->runToPoint[2];
  f->moveFlag = 1;
  const Vec3& ip = gAIState.ballFielderInterceptPoint;
  const f32 d = Ground(body->position, ip);
  const bool stepping = f->task == TASK_MOVING || f->task == TASK_FIRST_STEP;
  // Two radii keep him from starting and stopping at the edge. At 27 ft from the ball fielder's
  // intercept point a moving fielder does not yet count as near, while one standing still does.
  const bool near = d < 25.0f || (d < 30.0f && !stepping);
  Player* bf = BallFielder();
  const PlayerFielder* bff = bf ? bf->fielder : nullptr;
  const u8 s = gGame.playState;
  bool stop = s == PLAYSTATE_BALL_HELD || s == PLAYSTATE_THROW;
  // The ball fielder is committed to a catch with a miss of at most 4 ft, no miss flag and no jump
  // pending, and the ball is moving outward on both axes. Then he is trusted to make the play,
  // provided the ball has not passed him.
  if (!stop && near && bff && bf->character && bff->committed && bff->catchMissDistance <= 4.0f &&
      !bff->missFlags[0] && !bff->missFlags[1] && !bff->missFlags[2] && !bff->jumpPending &&
      gBall.velocity.x > 0.05f && gBall.velocity.y > 0.05f) {
    const f32 ball[3] = {gBall.position.x, gBall.position.y, 0.0f};
    // True while the ball is closer to the origin than the ball fielder, so it has still to reach
    // him. Once it is beyond him this reason to stop falls away and the backup keeps running.
    stop = Ground(bf->character->position, Vec3{0.0f, 0.0f, 0.0f}) > Ground(ball, Vec3{0.0f, 0.0f, 0.0f});
  }
  if (!stop && bff && bff->catchKind == FIELDER_CATCH_POP_FLY && near) stop = true;
  const Vec3 catchPoint{player->catchPoint[0], player->catchPoint[1], player->catchPoint[2]};
  const f32 toCatch = Ground(body->position, catchPoint);
  // The ball fielder reaches the ball no later than it lands, so a backup close to his own catch
  // point gives way: within 10 ft when moving, 15 ft when not.
  if (!stop && s == PLAYSTATE_BALL_IN_FLIGHT && bf && bf->interceptOwnFrames <= Ball_GetFramesToEvent(BALL_EVENT_LANDING) &&
      (toCatch <= 10.0f || (toCatch <= 15.0f && !stepping)))
    stop = true;
  // Aiming at his own position leaves the run task nowhere to go. Being within 1 ft of the catch
  // point halts him too but does not set stop, so he may still try the catch below.
  if (stop || toCatch <= 1.0f) {
    f->moveFlag = 0;
    f->target[0] = body->position[0];
    f->target[1] = body->position[1];
    f->target[2] = body->position[2];
  }
  // With no ball fielder chosen and the ball loose, he runs at the same gait that the sprint of
  // cover situation 11 uses.
  if (!bf && s != PLAYSTATE_BALL_HELD && s != PLAYSTATE_THROW) f->gait = 4;
  if (body->actionId == ACTION_POP_WAIT) Fielder_TryPopFlyCatch(player);
  // He is asked to arrive 20 frames ahead of the ball: 90 ball frames give a limit of 70.
  f->frameLimit = player->interceptBallFrames - 20;
  Fielder_RunTask(player);
  // A backup who has stopped, is already committed or has 40 frames or more to wait makes no catch
  // attempt in this step.
  if (stop || f->committed || player->interceptBallFrames >= 40) return;
  PlayBase_ChooseBackupCatch(player);
  // The pending flags are read after the backup catch has been chosen, and a dive goes before a
  // jump if both are set.
  if (f->divePending) {
    Fielder_StartDive(player);
  } else if (f->jumpPending) {
    Fielder_StartJump(player);
  } else {
    Fielder_TryCatch(player, 0, 1);
  }
}

// Before the delivery he walks to his hold spot; from then on he is put there at once if he has
// not arrived, and the normal behaviour takes over around that spot.
void ModeHold(Player* player, u8 mode) {
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  Vec3 spot;
  HoldSpot(player, mode, &spot);
  const u8 s = gGame.playState;
  if (s == PLAYSTATE_PITCH_SETUP || s == PLAYSTATE_PITCHER_SET) {
    const f32 to[3] = {spot.x, spot.y, spot.z};
    // A true answer means he is still on his way, so the hold motion waits until he is within the
    // 0.75 tolerances.
    if (Fielder_MoveTo(player, to, 200, 0.75f, 0.75f)) return;
    if (body->actionId == ACTION_IDLE_INFIELD) Fielder_PlayMotion(player, MOTION_HOLD_FROM_IDLE_INFIELD);
    else if (body->actionId == ACTION_IDLE) Fielder_PlayMotion(player, MOTION_HOLD_FROM_IDLE);
    return;
  }
  // The placing step returns without setting placed. The next step measures the distance again,
  // goes on to the stance and sets the flag, after which he is not pulled back to the spot from
  // here.
  if (Ground(body->position, spot) > 0.5f && !f->placed) {
    Teleport(body, spot);
    if (player->fieldSlot == FIELDSLOT_FIRST_BASE) Fielder_PlayAction(player, ACTION_HOLD_SET);
    return;
  }
  // A first baseman in his hold stance looks toward the mound area rather than home, and starts
  // the normal behaviour, with its ready motion, once the delivery begins.
  if (player->fieldSlot == FIELDSLOT_FIRST_BASE && mode == MODE_HOLD_FIRST && body->actionId == ACTION_HOLD_SET) {
    Face(body, kFirstBaseHoldLook);
    if (s == PLAYSTATE_DELIVERY) ModeNormal(player);
  } else {
    if (!InReadyMotion(body)) Face(body, kHomePlate);
    ModeNormal(player);
  }
  f->placed = 1;
}

// The ready motion on the first frame of the delivery.
i32 ReadyMotion(const Player* player, u8 mode) {
  // Position is the field slot plus one, so the tests below read as 3 for first base, 4 for
  // second, 5 for third and 6 for shortstop.
  const i32 position = player->fieldSlot + 1;
  const bool left = player->fielder->throwsLeft != 0;
  if (position >= 3 && mode == MODE_HOLD_FIRST) return left ? 679 : 680;
  // The two middle infielders hold second from opposite sides, so their motions are swapped: a
  // right-handed thrower at position 4 gets 677, at position 6 he gets 678. An answer of 0 means
  // that no ready motion is played.
  if (position == 4 && mode == 10) return left ? 678 : 677;
  if (position == 6 && mode == 10) return left ? 677 : 678;
  if (position == 5 && mode == MODE_HOLD_THIRD) return left ? 680 : 679;
  return 0;
}

// Waiting behaviour between and during pitches. It keeps the fielder on his spot, steps him
// through idle motions at his own pace and readies him for the delivery. ModeHold calls it too,
// which is why the hold modes are told apart here.
void ModeNormal(Player* player) {
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  const u8 mode = f->mode;
  const bool hold = IsHoldMode(mode);
  Vec3 spot;
  if (hold) {
    HoldSpot(player, mode, &spot);
  } else {
    Fielder_GetDefaultPosition(player->fieldSlot, &spot);
  }
  const u16 action = body->actionId;
  // A fielder still sprinting or jogging, or marked for replacing, is put straight on his spot and
  // into his idle. The flag is cleared first so that this happens once per request.
  if (action == ACTION_SPRINT || action == ACTION_JOG || f->replace) {
    f->replace = 0;
    Teleport(body, spot);
    Fielder_PlayIdle(player);
  }
  const u8 s = gGame.playState;
  const bool done = Char_IsAnimDone(body) != 0;
  if (s != PLAYSTATE_BATTER_READY) {
    // Read again because the block above may have started another action; the copy taken before it
    // would be stale.
    const u16 a = body->actionId;
    if ((a == ACTION_IDLE_BACK || a == ACTION_STAND_IDLE) && done) {
      Fielder_PlayAction(player, ACTION_IDLE);
    } else if (a == ACTION_STRETCH && done) {
      Fielder_PlayAction(player, ACTION_STAND_IDLE);
    } else if (a == ACTION_IDLE_START || a == ACTION_IDLE || a == ACTION_IDLE_WAIT) {
      // An infielder holds still for 10 frames times his schedule entry, 20 frames for an entry of
      // 2, and then takes a ready step. Moving on in the schedule gives the next wait a different
      // length.
      if (body->framesInState >= 10 * IdleEntry(f) && player->fieldSlot >= FIELDSLOT_FIRST_BASE &&
          player->fieldSlot <= FIELDSLOT_SHORTSTOP) {
        Fielder_PlayAction(player, ACTION_READY_STEP);
        AdvanceIdle(f);
      }
    } else if (a == ACTION_READY_STEP && done) {
      Fielder_PlayAction(player, ACTION_STAND);
    }
    // Any drift, or a change of alignment, is corrected at once by placing him. Hold modes are
    // exempt because ModeHold accepts a tolerance around its spot and does its own placing.
    if (!hold && Ground(body->position, spot) > 0.0f) Teleport(body, spot);
    if (!InReadyMotion(body)) Face(body, kHomePlate);
  }
  if (s == PLAYSTATE_DELIVERY || s == PLAYSTATE_RELEASED) {
    const u16 a = body->actionId;
    // Once one of these idles plays he is ready for the ball, so the delivery steps below must not
    // restart it.
    if (a != ACTION_IDLE_INFIELD && a != ACTION_IDLE_OUTFIELD && a != ACTION_IDLE_END) {
      const i32 ready = ReadyMotion(player, mode);
      if (s == PLAYSTATE_DELIVERY && gGame.framesInState == 0) {
        if (ready) Fielder_PlayMotion(player, ready);
      } else if (gGame.framesInState >= 7 * IdleEntry(f)) {
        Fielder_PlayIdle(player);
      }
    }
  }
  if (body->actionId == ACTION_IDLE_OUTFIELD && Char_IsAnimDone(body)) Fielder_PlayAction(player, ACTION_IDLE_END);
  // The third frame count of the pitch result puts him at rest, and the wait for the batter puts
  // him in the after-play rest state.
  if (s == PLAYSTATE_PITCH_RESULT && gGame.framesInState >= 3) Char_SetState(body, STATE_AT_REST);
  else if (s == PLAYSTATE_BATTER_READY) Char_SetState(body, STATE_REST_AFTER_PLAY);
}

// Behaviour of a fielder with no base of his own: he backs up a covered base close by, or goes to
// his default position, and passes the time there with turns and fidgets.
void ModeCoverNearest(Player* player) {
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  // The infield idle is left through a motion of its own, so nothing else is done in this step.
  if (body->actionId == ACTION_IDLE_INFIELD) {
    Fielder_PlayMotion(player, MOTION_COVER_FROM_IDLE);
    Fielder_SetTask(player, TASK_STANDING);
    return;
  }
  if (f->throwReady && Char_IsAnimDone(body) && !player->ball) Fielder_PlayCatchRecovery(player);
  const bool settled = BaseRunner_IsPlaySettled() != 0;
  bool haveTarget = false;
  Vec3 target{};
  f32 stop = 2.0f;
  // With the play settled he walks home to his default position and may stop within 10 ft of it
  // instead of 2.
  if (settled) {
    Fielder_GetDefaultPosition(player->fieldSlot, &target);
    stop = 10.0f;
    haveTarget = true;
  } else {
    static constexpr i32 kOrder[4] = {1, 2, 3, 4};
    // The first base within 10 ft in this order wins, even if a later one is closer. Home is base
    // 4 here but entry 0 of baseDistance.
    for (i32 base : kOrder) {
      const f32 d = player->baseDistance[base == 4 ? 0 : base];
      if (!(d <= NEAR_BASE)) continue;
      const Player* holder = PlayBase_GetModeHolder(Fielder_GetCoverMode(base));
      // If someone else holds the cover mode for this base he takes the backup spot 20 ft from it;
      // otherwise he returns to his default position.
      if (holder && holder != player) {
        Fielder_GetCoverSpot(base, At(body), &target);
      } else {
        Fielder_GetDefaultPosition(player->fieldSlot, &target);
      }
      haveTarget = true;
      break;
    }
  }
  f->frameLimit = NO_HURRY;
  if (haveTarget) {
    f->target[0] = target.x;
    f->target[1] = target.y;
    f->target[2] = target.z;
    const f32 d = Ground(body->position, target);
    if (d <= stop) {
      const bool stepping = f->task >= TASK_MOVING && f->task <= TASK_RECOVERING;
      if (!(stepping && d > 1.0f)) f->moveFlag = 0;
    } else {
      f->moveFlag = 1;
    }
  }
  Fielder_RunTask(player);
  // The run task may have changed the motion, so action and end are read after it.
  const u16 a = body->actionId;
  const bool done = Char_IsAnimDone(body) != 0;
  if (a == ACTION_IDLE_START && player->fieldSlot < FIELDSLOT_LEFT_FIELD && !settled) {
    Fielder_PlayAction(player, ACTION_READY_STEP);
  } else if (a == ACTION_IDLE_END) {
    PlayFidget(player, 5991);
  } else if (a == ACTION_TURN || a == ACTION_STAND) {
    const f32 ball[3] = {gBall.position.x, gBall.position.y, gBall.position.z};
    Fielder_TurnInPlace(player, ball);
    if (done) {
      // An infielder in a live play returns to his plain stand, ready to move. Outfielders, and
      // everyone once the play is settled, go into the relaxed stand that leads to fidgets.
      const bool outfielder = player->fieldSlot >= FIELDSLOT_LEFT_FIELD && player->fieldSlot <= FIELDSLOT_RIGHT_FIELD;
      if (!outfielder && !settled) {
        Fielder_Stand(player);
      } else {
        Fielder_PlayAction(player, ACTION_STAND_IDLE);
        Fielder_SetTask(player, TASK_STANDING);
      }
    }
  } else if ((a == ACTION_IDLE_START || a == ACTION_STAND_IDLE) && done) {
    PlayFidget(player, 5996);
  } else if (done) {
    Fielder_Stand(player);
  }
}

// Takes the cut-off man to his spot, turns him to the throw and lets him catch it, then sends on a
// throw that was queued during the catch.
void ModeCutoff(Player* player, i32 base) {
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  const Vec3 target{player->cutoffSpot[0], player->cutoffSpot[1], player->cutoffSpot[2]};
  f->target[0] = target.x;
  f->target[1] = target.y;
  f->target[2] = target.z;
  // Half the throw's frames less 60: a throw of 180 frames leaves 30. For throws shorter than 120
  // frames the limit is negative.
  f->frameLimit = AI_GetThrowFrames(base) / 2 - 60;
  const u8 s = gGame.playState;
  // During a throw, a man already on its line stays there instead of walking on to the exact spot.
  // In the other cases he keeps moving until Fielder_MoveTo answers false.
  if (!(s == PLAYSTATE_THROW && PlayBase_IsOnThrowLine(player, base)) &&
      Fielder_MoveTo(player, player->cutoffSpot, f->frameLimit, 1.0f, 3.0f))
    return;
  if (f->task == TASK_MOVING || f->task == TASK_FIRST_STEP) {
    Fielder_PlayAction(player, ACTION_STAND);
    Fielder_SetTask(player, TASK_STANDING);
  }
  const u16 a = body->actionId;
  const bool done = Char_IsAnimDone(body) != 0;
  if (a == ACTION_CUTOFF_CATCH) {
    if (!done) return;
    // The catch motion has to finish before the relay throw starts. The queue flag is cleared
    // first so that the same throw is not started twice.
    if (f->throwQueued) {
      f->throwQueued = 0;
      Fielder_ThrowToBase(player, f->queuedBase, 0);
    } else {
      Fielder_Stand(player);
    }
  } else if (a == ACTION_TURN || a == ACTION_RELAY_READY || a == ACTION_STAND) {
    if (s == PLAYSTATE_THROW) {
      // A throw to his base makes him face it and raise to the relay stance once. On later steps
      // that stance leads to the catch attempt, which is made while the play logic has a cut-off
      // set.
      if (gPlayState.throwTargetBase == base && a != ACTION_RELAY_READY) {
        Face(body, Vec3{gPlayState.throwPoint[0], gPlayState.throwPoint[1], gPlayState.throwPoint[2]});
        Char_PlayAction(body, ACTION_RELAY_READY, static_cast<i32>(f->throwsLeft), f->speedFactor);
      } else if (a == ACTION_RELAY_READY) {
        if (gAIState.cutoff) {
          Fielder_TryCatchRelay(player);
          if (f->committed) Fielder_SetTask(player, TASK_CATCHING);
        }
      } else if (done) {
        Fielder_Stand(player);
      }
    } else if (f->task == TASK_TURNING) {
      Fielder_RunTask(player);
    } else {
      Fielder_TurnToFace(player);
    }
  } else if (done) {
    Fielder_PlayAction(player, ACTION_STAND);
    Fielder_SetTask(player, TASK_STANDING);
  }
}

// In a rundown he stands by near the base, and takes over its cover mode when nobody has it or
// when the man who has it is caught out of place.
void ModeRundownCover(Player* player, i32 base) {
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  const Vec3& b = kAIBasePoints[base];
  const f32 mine = Ground(body->position, b);
  Player* cover = Cover_FindCoverer(base);
  if (!cover) {
    const Player* bf = BallFielder();
    // With no coverer, the ball fielder is left to handle the base if he is at least as close to
    // it; otherwise this fielder takes the cover mode.
    if (!bf || !bf->character || Ground(bf->character->position, b) > mine) {
      Fielder_SetAlignment(player, Fielder_GetCoverMode(base));
      return;
    }
  } else if (cover != player && cover->character && cover->fielder && cover->character->actionState == STATE_THROWING &&
             Ground(cover->character->position, b) > 10.0f && mine <= 30.0f) {
    // The two men trade jobs: the coverer is throwing from more than 10 ft away while this one is
    // within 30 ft. His own mode is saved before the first change so that it can be handed over.
    // Both act on their new modes from a later update.
    const i32 myMode = f->mode;
    Fielder_SetAlignment(cover, myMode);
    Fielder_SetAlignment(player, Fielder_GetCoverMode(base));
    return;
  }
  const i32 throwFrames = AI_GetThrowFrames(base);
  // Zero throw frames or a settled play gives him nothing to back up, so he stands where he is.
  if (throwFrames != 0 && !BaseRunner_IsPlaySettled()) {
    Vec3 spot;
    Fielder_GetCoverSpot(base, At(body), &spot);
    f->target[0] = spot.x;
    f->target[1] = spot.y;
    f->target[2] = spot.z;
    // He should reach the backup spot 20 frames before the throw gets to the base.
    f->frameLimit = throwFrames - 20;
    f->moveFlag = Ground(body->position, spot) > 2.0f ? 1 : 0;
  } else {
    f->target[0] = body->position[0];
    f->target[1] = body->position[1];
    f->target[2] = body->position[2];
    f->frameLimit = 0;
    Fielder_Stand(player);
  }
  Fielder_RunTask(player);
}

}  // namespace

// Gives a slot's waiting spot in feet with home at the origin. Infield and outfield spots are
// stored as distance and angle: 140 ft at 30 degrees becomes x 121.2, y 70. Slots beyond the nine
// fielders get the origin.
void Fielder_GetDefaultPosition(i32 slot, Vec3* out) {
  *out = Vec3{0.0f, 0.0f, 0.0f};
  if (slot == FIELDSLOT_PITCHER) {
    *out = kRubber;
  } else if (slot == FIELDSLOT_CATCHER) {
    *out = Vec3{-0.5f, -0.5f, 0.0f};
  } else if (slot >= FIELDSLOT_FIRST_BASE && slot <= FIELDSLOT_SHORTSTOP) {
    // An alignment outside the table falls back to row 0.
    const u8 row = gPlayState.alignment < FIELDER_ALIGNMENTS ? gPlayState.alignment : 0;
    const FielderSpot& spot = kFielderAlignments[row][slot - FIELDSLOT_FIRST_BASE];
    *out = Vec3{spot.distance * std::cos(spot.degrees * kDeg), spot.distance * std::sin(spot.degrees * kDeg), 0.0f};
  } else if (slot >= FIELDSLOT_LEFT_FIELD && slot <= FIELDSLOT_RIGHT_FIELD) {
    const i32 fielder = slot - FIELDSLOT_LEFT_FIELD;
    const i32 ballpark = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_BALLPARK] : -1;
    const StadiumRecord* record = Stadium_GetRecord(ballpark);
    u32 row = gPlayState.secondAlignment;
    if (row >= STADIUM_OUTFIELD_ROWS) row = 0;
    f32 distance = STANDARD_OUTFIELD_DEPTH;
    i32 angle = kStandardOutfieldAngles[fielder];
    if (record) {
      // Four bytes per outfielder within a row: a signed 16-bit distance in little-endian order,
      // then a signed angle in degrees.
      const u8* g = record->bytes + STADIUM_OUTFIELD + row * STADIUM_OUTFIELD_ROW_SIZE + 4 * static_cast<u32>(fielder);
      distance = static_cast<f32>(static_cast<i16>(ReadLE16(g)));
      angle = static_cast<i8>(g[2]);
    }
    // Straight-away center shades toward the batter's pull side.
    if (fielder == 1 && angle == 45) {
      const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
      // One degree of shading: 44 for a left-handed batter, 46 for a right-handed one. An angle
      // other than 45 from the ballpark record is kept, as is 45 when no batter is present.
      if (batter && batter->batter) angle = batter->batter->batsLeftNow ? 44 : 46;
    }
    const f32 a = static_cast<f32>(angle) * kDeg;
    *out = Vec3{distance * std::cos(a), distance * std::sin(a), 0.0f};
  }
}

void Fielder_PlaceAtDefaultPositions() {
  // Starts at first base, so the pitcher and catcher are not placed here.
  for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->character) continue;
    Vec3 at;
    Fielder_GetDefaultPosition(slot, &at);
    Teleport(p->character, at);
  }
}

// The per-step entry: first the events that override a fielder's mode, then the handler for the
// mode he ends up with.
void Fielder_UpdateByMode(Player* player) {
  if (!player || !player->character || !player->fielder) return;
  CharBody* body = player->character;
  PlayerFielder* f = player->fielder;
  // Movement has to be asked for again in each update; a handler that sets no target leaves him
  // without a move request.
  f->moveFlag = 0;
  if (gGame.outs >= 3 && body->actionId != ACTION_PLATE_BLOCK && body->actionState != STATE_LEAVING_BENCH &&
      f->mode != MODE_LEAVE)
    Fielder_SetAlignment(player, MODE_LEAVE);
  // After a hit batter there is no play at a base, so fielders sent to cover one are released to
  // the general behaviour.
  if (gBall.hitByPitch && f->mode >= MODE_COVER_FIRST && f->mode <= MODE_COVER_HOME)
    Fielder_SetAlignment(player, MODE_COVER_NEAREST);
  if (InPlay()) {
    // A fielder who can reach the ball in under 20 frames goes after it whatever his mode, unless
    // it is a bunt or his third miss flag is set. Clearing the cover situation makes later
    // covering start afresh.
    if (player->interceptOwnFrames < 20 && !f->missFlags[2] && !gBall.bunt) {
      ModeChase(player);
      f->coverSituation = 0;
      return;
    }
    if (f->committed && f->mode != MODE_CHASE) {
      Fielder_RunTask(player);
      f->coverSituation = 0;
      return;
    }
    // Until his reaction delay has passed, a fielder with no task does nothing, so the defence
    // does not start on the very first step.
    if (gAIState.playStepCount < f->reactionDelay && f->task == TASK_NONE) return;
  }
  // Read after the overrides above, which may have changed the mode.
  const u8 mode = f->mode;
  if (mode == MODE_NORMAL) {
    ModeNormal(player);
  } else if (mode == MODE_COVER_NEAREST || mode == MODE_COVER_NEAREST_ALT) {
    ModeCoverNearest(player);
  } else if (mode == MODE_CHASE) {
    ModeChase(player);
  } else if (mode >= MODE_COVER_FIRST && mode <= MODE_COVER_HOME) {
    Fielder_RunCoverSituation(player);
  } else if (IsHoldMode(mode)) {
    ModeHold(player, mode);
  } else if (mode >= MODE_CUTOFF_FIRST && mode <= MODE_CUTOFF_HOME) {
    ModeCutoff(player, mode - MODE_CUTOFF_FIRST + 1);
  } else if (mode >= MODE_RUNDOWN_FIRST && mode <= MODE_RUNDOWN_HOME) {
    ModeRundownCover(player, mode - MODE_RUNDOWN_FIRST + 1);
  } else if (mode == MODE_LEAVE) {
    Player_LeaveField(player);
  } else if (Char_IsAnimDone(body)) {
    Fielder_Stand(player);
  }
}

void Fielder_RunCoverSituation(Player* player) {
  if (!player || !player->fielder) return;
  // Situation 11 is a sprint to the spot.
  if (player->fielder->coverSituation == 11) player->fielder->gait = 4;
  // The timer is brought up to date first so that Cover_Update works with this step's runner.
  Cover_UpdateRunnerTimer(player);
  Cover_Update(player);
}

void Fielder_PlayIdle(Player* player) {
  if (!player || !player->character || !player->fielder) return;
  const i32 slot = player->fieldSlot;
  if (slot >= FIELDSLOT_FIRST_BASE && slot <= FIELDSLOT_SHORTSTOP) {
    // An infielder's idle is not restarted if it is already playing; an outfielder's is restarted
    // on each call. The schedule moves on in both cases, and also for the pitcher and catcher, who
    // get no motion here.
    if (player->character->actionId != ACTION_IDLE_INFIELD) {
      Fielder_PlayAction(player, ACTION_IDLE_INFIELD);
      Fielder_SetTask(player, TASK_NONE);
    }
  } else if (slot >= FIELDSLOT_LEFT_FIELD && slot <= FIELDSLOT_RIGHT_FIELD) {
    Fielder_PlayAction(player, ACTION_IDLE_OUTFIELD);
  }
  AdvanceIdle(player->fielder);
}

// Finds the backup spot 20 ft from a base on the line from the mound through it. A fielder coming
// from inside the diamond gets the near side, others the far side, so he need not cross the base.
void Fielder_GetCoverSpot(i32 base, const Vec3& from, Vec3* out) {
  const i32 b = base >= 1 && base <= 4 ? base : 1;
  const Vec3& p = kAIBasePoints[b];
  f32 ux = p.x - FIELDER_MOUND_X, uy = p.y - FIELDER_MOUND_Y;
  const f32 n = std::sqrt(ux * ux + uy * uy);
  // Now a unit vector pointing from the mound to the base; a negative factor below therefore lands
  // on the mound side.
  ux /= n;
  uy /= n;
  bool infieldSide;
  switch (b) {
    case 1: infieldSide = from.x < 89.375f && from.y > 0.625f; break;
    case 2: infieldSide = from.x < 90.0f && from.y < 90.0f; break;
    case 3: infieldSide = from.x > 0.625f && from.y < 89.375f; break;
    default: infieldSide = from.x > 0.625f && from.y > 0.625f; break;
  }
  const f32 k = infieldSide ? -COVER_SPOT_DISTANCE : COVER_SPOT_DISTANCE;
  *out = Vec3{p.x + k * ux, p.y + k * uy, p.z};
}

i32 Fielder_GetBaseCoverFrames(i32 base) {
  const u8 cover = Fielder_GetCoverMode(base);
  // This also keeps a base outside 1 to 4 from reaching framesToBase[base - 1] below.
  if (cover == 0) return 0;
  i32 best = 0;
  bool found = false;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    // An active fielder already assigned to the base settles the answer: his ready time in seconds
    // becomes frames, 1.5 s giving 90.
    if (p && p->character && p->character->actionState != 0 && p->fielder && p->fielder->mode == cover)
      return static_cast<i32>(60.0f * Cover_GetReadyTime(base));
  }
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    if (!p || !p->character || p->character->actionState == 0) continue;
    const i32 frames = p->framesToBase[base - 1];
    // With nobody assigned, the shortest run of any active fielder counts. The found flag lets the
    // first one set the value, and with no active fielder the answer is 0.
    if (!found || frames < best) {
      best = frames;
      found = true;
    }
  }
  return best;
}

bool Fielder_IsBaseCovered(i32 base) {
  if (base < 1 || base > 4) return false;
  const i32 t = static_cast<i32>(60.0f * Cover_GetReadyTime(base));
  // A negative ready time counts as not covered.
  if (t < 0) return false;
  const u8 s = gGame.playState;
  if (s == PLAYSTATE_PITCHER_SET || s == PLAYSTATE_PICKOFF) return t < 100;
  // The coverer must be ready at least 6 frames before the throw arrives: ready at 50 for a throw
  // of 56 passes, for a throw of 55 it does not. Before the pitch and on pickoffs a flat limit of
  // 100 frames applies instead.
  return t - AI_GetThrowFrames(base) < -5;
}

u8 Fielder_GetBasePathZone(const Vec3& p) {
  // The four lanes, about 20 ft wide, overlap at the bases, and the first match wins. A point at
  // home (0, 0) is in zone 1 rather than 4, and one at (85, 95) near second is in 2 rather than 3.
  // Points on an edge are outside.
  if (p.y > -10.0f && p.y < 10.0f && p.x > -10.0f && p.x < 99.375f) return 1;
  if (p.x > 79.375f && p.x < 99.375f && p.y > -10.0f && p.y < 100.0f) return 2;
  if (p.y > 80.0f && p.y < 100.0f && p.x > -10.0f && p.x < 100.0f) return 3;
  if (p.x > -10.0f && p.x < 10.0f && p.y > -10.0f && p.y < 99.375f) return 4;
  return 0;
}

// Bases 1 to 4 map to modes 5 to 8; 0 says there is no such base, and Fielder_GetBaseCoverFrames
// relies on that answer.
u8 Fielder_GetCoverMode(i32 base) { return base >= 1 && base <= 4 ? static_cast<u8>(4 + base) : 0; }
