// The collision pass: players on the ground and off the walls, catches and
// pick-ups, caroms off fielders, the pitch hitting the batter, runners
// touching bases, stepping around each other, and throws that sail past
// their base. The pass keeps nothing between steps but the base a runner
// touched while heading back, until the runners' update decides on it.
#include "game/coll.h"

#include <cmath>

#include "anim/anim.h"
#include "anim/motion.h"
#include "base/event.h"
#include "core/appdir.h"
#include "core/gameevent.h"
#include "game/ball.h"
#include "game/body_hit.h"
#include "game/coll_neighbours.h"
#include "game/game_local.h"
#include "game/onfield.h"
#include "play/play.h"
#include "play/roles.h"
#include "render/stadium.h"

const f32 kCollBases[COLL_BASE_COUNT][3] = {
    {0.0f, 0.0f, 0.0f},         // home plate's back point
    {89.375f, 0.625f, 0.0f},    // first
    {90.0f, 90.0f, 0.0f},       // second
    {0.625f, 89.375f, 0.0f},    // third
    {0.625f, 0.625f, 0.0f},     // home plate
    {50.0f, -100.0f, 0.0f},     // a spot in foul ground
};

namespace {

constexpr f32 STEP = 1.0f / 60.0f;
// A base touched by a runner heading back to an earlier one, one entry per
// slot from the batter's to the runner on third's: posted only should the
// runners' update credit it to him while he stays on it (an order back is
// dropped once he is past it). Forgotten once he leaves it or another
// player has the slot.
struct HeldBase {
  const Player* player;
  i32 base;
};
HeldBase sHeldBase[FIELDSLOT_RUNNER_THIRD - FIELDSLOT_BATTER + 1] = {};
// A fly caught in this pass, which sent the runners back to their bases
// after the runners' update of this step had run. Set by the catch check,
// read and cleared by the base touches later in the same pass.
bool sFlyCaughtInPass = false;
// Players well inside the field need no wall push: both x and y above 3 ft
// and within 250 ft of home.
constexpr f32 WALL_FREE_MARGIN = 3.0f;
constexpr f32 WALL_FREE_RADIUS_SQ = 62500.0f;
// Catch radii, ft.
constexpr f32 RADIUS_CUTSCENE = 5.0f;
constexpr f32 RADIUS_DIVE = 8.0f;
constexpr f32 RADIUS_BUSY = 2.5f;
constexpr f32 RADIUS_PITCH = 10.0f;
constexpr f32 RADIUS_NORMAL = 4.0f;
constexpr f32 PITCHER_DUCK_SPEED = 80.0f;   // ft/s: a ball this fast gets past the pitcher
constexpr f32 INFIELD_THROW_ORIGIN = 150.0f;  // ft from home
constexpr f32 INFIELD_THROW_LAST = 10.0f;     // ft: the catchable end of an infield throw
constexpr f32 DEFLECT_COOLDOWN = 0.5f;        // s
constexpr f32 DEFLECT_RESTITUTION = 0.35f;
constexpr f32 HIT_BATTER_RESTITUTION = 0.2f;
constexpr f32 PICKUP_EVENT_WINDOW = 0.017f;   // s
constexpr f32 PICKUP_HAND_HEIGHT = 1.5f;      // ft above the feet
constexpr f32 PICKUP_REACH = 3.0f;            // ft from the hand
constexpr f32 PICKUP_SPEED = 10.0f;           // ft/s
constexpr f32 PASS_SPEED = 1.0f;              // ft/s
constexpr f32 THROW_OVERRUN = 10.0f;          // ft past the base
constexpr f32 PLAY_TIMEOUT = 8.0f;            // s
constexpr f32 AVOID_RANGE_SQ = 36.0f;         // 6 ft
constexpr i32 ANIM_EVENT_PICKUP = 26;

// Character action states.
constexpr u8 STATE_SWINGING = 7;
constexpr u8 STATE_BUNTING = 8;
constexpr u8 STATE_AFTER_PITCH = 10;
constexpr u8 STATE_TO_FIRST = 11;
constexpr u8 STATE_HAS_BALL = 24;
constexpr u8 STATE_LEAVING = 31;
// Character actions.
constexpr u16 ACTION_BARE_HAND_PICKUP = 118;
constexpr u16 kNoCatchActions[] = {266, 257, 248, 250, 204, 213};
// Diving and leaping, and the wall jump: the long reach.
constexpr u16 kLongReachActions[] = {234, 231, 121, 122, 115, 245};
constexpr u16 kRunningActions[] = {200, 174, 246};
// Positioning modes and tasks of the fielder part.
constexpr u8 MODE_NO_CATCH = 2;
constexpr u8 MODE_CUTOFF_FIRST = 12;
constexpr u8 MODE_CUTOFF_LAST = 15;
constexpr i32 TASK_RELAY_ONLY = 1;
constexpr i32 GAME_MODE_ZIV_AZUZ_SLOTS = 2;

template <size_t N>
bool OneOf(u16 value, const u16 (&list)[N]) {
  for (u16 v : list)
    if (v == value) return true;
  return false;
}

bool IsCutscene() {
  const u8 mode = AppDir_GetMode(&gAppDirector);
  return mode == APPDIR_MODE_CUTSCENE2 || mode == APPDIR_MODE_CUTSCENE_EDITOR;
}

bool InFairGround(const Vec3& p) { return p.x >= 0.0f && p.y >= 0.0f; }

f32 DistanceSq(const f32 a[3], const Vec3& b) {
  const f32 dx = b.x - a[0], dy = b.y - a[1], dz = b.z - a[2];
  return dx * dx + dy * dy + dz * dz;
}

CharBody* ActiveCharacter(const Player* player) {
  CharBody* body = player ? player->character : nullptr;
  return body && body->active ? body : nullptr;
}

// The horizontal distance between two points.
f32 Flat(f32 ax, f32 ay, f32 bx, f32 by) {
  const f32 dx = bx - ax, dy = by - ay;
  return std::sqrt(dx * dx + dy * dy);
}

// Radius rule 5: only the end of an infield throw and the second half of
// an outfield throw can be caught.
bool ThrowOutOfReach() {
  const f32* o = gPlayState.throwPoint;
  const f32* t = gPlayState.throwTarget;
  const f32 length = Flat(o[0], o[1], t[0], t[1]);
  const f32 travelled = Flat(o[0], o[1], gBall.position.x, gBall.position.y);
  if (Flat(0.0f, 0.0f, o[0], o[1]) <= INFIELD_THROW_ORIGIN) return length - travelled > INFIELD_THROW_LAST;
  return travelled < 0.5f * length;
}

bool ShouldCheckCatches() {
  const u8 s = gGame.playState;
  const bool live = s == PLAYSTATE_RELEASED || s == PLAYSTATE_BALL_IN_FLIGHT || s == PLAYSTATE_LANDED_FAIR ||
                    s == PLAYSTATE_THROW || s == PLAYSTATE_BALL_LOOSE;
  if (!live && !IsCutscene()) return false;
  // A pitch set to hit the batter is not caught on its way.
  return !(s == PLAYSTATE_RELEASED && FieldingTeam && FieldingTeam->pitching.beanBall);
}

// Catch test 4: the ball has passed the hand, or a slow ball is picked up
// as the pick-up animation reaches its event.
bool BallReachesHand(const CharBody* body, const f32 hand[3]) {
  const Vec3 d{gBall.position.x - hand[0], gBall.position.y - hand[1], gBall.position.z - hand[2]};
  const Vec3& dir = gBall.direction;
  if (gBall.speed >= PASS_SPEED && dir.x * d.x + dir.y * d.y + dir.z * d.z >= 0.0f) return true;
  if (gBall.speed > PICKUP_SPEED || IsCutscene()) return false;
  if (hand[2] - body->position[2] >= PICKUP_HAND_HEIGHT) return false;
  const f32 t = Char_GetTimeToAnimEvent(body, ANIM_EVENT_PICKUP, STEP);
  if (t < 0.0f || t > PICKUP_EVENT_WINDOW) return false;
  return DistanceSq(hand, gBall.position) < PICKUP_REACH * PICKUP_REACH;
}

}  // namespace

void Coll_Update() {
  const int saved = DrawSkin_GetUpdateOnQuery();
  DrawSkin_SetUpdateOnQuery(1);
  const f32 lastLaunch = gBall.launchTime;
  CollBat_Update();
  // A ball the bat launched in this pass has not flown yet: it sits at the
  // contact point with its launch velocity, and the ballpark check's
  // segment back to "where it was a step earlier" would reach under the
  // ground from a low contact and bounce a rising ball down into it. Its
  // first flight step (and the path predicted at the launch) starts with
  // the next step's ball update.
  const bool launched = gBall.launchTime != lastLaunch;
  Coll_UpdatePlayers();
  if (!launched) Stadium_UpdateBallCollision(&gBall);
  Coll_CheckThrowOverrun();
  DrawSkin_SetUpdateOnQuery(saved);
}

void Coll_UpdatePlayers() {
  Coll_UpdatePlayerGround();
  Coll_CheckCatches();
  Coll_CheckDeflections();
  Coll_CheckHitByPitch();
  Coll_UpdateRunnersOnBases();
  Coll_UpdateAvoidance();
  Coll_CheckTags();
  Coll_CheckForceOuts();
}

void Coll_UpdatePlayerGround() {
  const u8 s = gGame.playState;
  const bool pushWalls = !(s == PLAYSTATE_BATTER_READY || s == PLAYSTATE_PITCH_SETUP || s == PLAYSTATE_PITCHER_SET ||
                           s == PLAYSTATE_DELIVERY || s == PLAYSTATE_RELEASED || s == PLAYSTATE_PITCH_RESULT);
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    Player* player = FieldSlot_GetPlayer(slot);
    CharBody* body = ActiveCharacter(player);
    if (!body) continue;
    if (pushWalls) {
      if (player->fielder) player->fielder->wallContact = 0.0f;
      const f32 x = body->position[0], y = body->position[1];
      const bool wellInside = x > WALL_FREE_MARGIN && y > WALL_FREE_MARGIN && x * x + y * y < WALL_FREE_RADIUS_SQ;
      if (!wellInside) Stadium_PushPlayerOffWalls(player);
    }
    if (slot % 4 != gGame.stepCounter % 4) continue;
    u8 surface = 0;
    const f32 xy[2] = {body->position[0], body->position[1]};
    const f32 ground = Stadium_GetGroundHeight(xy, &surface);
    if (body->position[2] != ground) {
      const f32 at[3] = {body->position[0], body->position[1], ground};
      Char_SetPosition(body, at);
    }
    if (surface != 0) player->surface = surface;
  }
}

f32 Coll_GetCatchRadius(Player* player) {
  const CharBody* body = player ? player->character : nullptr;
  if (!body || !player->fielder) return 0.0f;
  PlayerFielder* fielder = player->fielder;
  if (IsCutscene()) return gBall.holder == player ? 0.0f : RADIUS_CUTSCENE;
  const u8 s = gGame.playState;
  const u8 requested = gGame.requestedPlayState;
  if (body->actionState == STATE_LEAVING || s == PLAYSTATE_HOME_RUN || s == PLAYSTATE_GROUND_RULE_DOUBLE ||
      requested == PLAYSTATE_HOME_RUN || requested == PLAYSTATE_GROUND_RULE_DOUBLE ||
      requested == PLAYSTATE_BALL_HELD || gBall.state != BALL_STATE_IN_FLIGHT ||
      (s == PLAYSTATE_BALL_IN_FLIGHT && gGame.timeInState <= 0.25f) ||
      (s == PLAYSTATE_RELEASED && gBall.position.x + gBall.position.y > -2.5f) ||
      body->actionState == STATE_HAS_BALL)
    return 0.0f;
  if (player->fieldSlot == FIELDSLOT_PITCHER && (s == PLAYSTATE_BALL_IN_FLIGHT || s == PLAYSTATE_LANDED_FAIR) &&
      gBall.horizontalSpeed >= PITCHER_DUCK_SPEED) {
    fielder->catchRadius = 0.0f;
    return 0.0f;
  }
  if (OneOf(body->actionId, kNoCatchActions)) return 0.0f;
  if (gBall.holder == player && (s == PLAYSTATE_THROW || requested == PLAYSTATE_THROW)) return 0.0f;
  if (fielder->mode == MODE_NO_CATCH) return 0.0f;
  if (fielder->mode >= MODE_CUTOFF_FIRST && fielder->mode <= MODE_CUTOFF_LAST &&
      (!AI_IsCutoffAllowed() || Fielder_GetTask(player) == TASK_RELAY_ONLY))
    return 0.0f;
  if ((s == PLAYSTATE_BALL_HELD || s == PLAYSTATE_THROW) && ThrowOutOfReach()) return 0.0f;
  if (fielder->deflectCooldown > 0.0f) return 0.0f;
  if (OneOf(body->actionId, kLongReachActions)) return RADIUS_DIVE;
  if (body->actionState >= 21 && body->actionState <= 23) return RADIUS_BUSY;
  if (!fielder->readyToCatch) return 0.0f;
  if (s == PLAYSTATE_RELEASED) return RADIUS_PITCH;
  return RADIUS_NORMAL;
}

void Coll_CheckCatches() {
  sFlyCaughtInPass = false;
  if (!ShouldCheckCatches()) return;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* player = FieldSlot_GetPlayer(slot);
    CharBody* body = ActiveCharacter(player);
    if (!body || !player->fielder) continue;
    const f32 r = Coll_GetCatchRadius(player);
    player->fielder->catchRadius = r;
    if (r == 0.0f) continue;
    if (DistanceSq(body->position, gBall.position) > 3.0f * r * r) continue;
    f32 hand[3];
    Char_GetBonePosition(body, body->actionId == ACTION_BARE_HAND_PICKUP ? CHAR_BONE_BARE_HAND : CHAR_BONE_GLOVE_HAND,
                         hand);
    if (DistanceSq(hand, gBall.position) > r * r) continue;
    if (!BallReachesHand(body, hand)) continue;
    if (InFairGround(gBall.position)) gBall.fielderTouched = 1;
    if (player->fielder->noCatchTimer == 0.0f) {
      Coll_CheckFieldingError(player);
      if (player->fielder->noCatchTimer == 0.0f) {
        Player_TakeCatch(player, &gBall);
        sFlyCaughtInPass = player->catchKind == CATCH_IN_AIR;
      }
    }
    return;
  }
}

void Coll_CheckDeflections() {
  const u8 s = gGame.playState;
  if (!(s == PLAYSTATE_BALL_IN_FLIGHT && gGame.timeInState > 0.1f) && s != PLAYSTATE_LANDED_FAIR) return;
  if (gBall.state == BALL_STATE_HELD) return;
  const i32 last = Game_IsZivAzuz() ? GAME_MODE_ZIV_AZUZ_SLOTS - 1 : FIELDSLOT_RIGHT_FIELD;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= last; ++slot) {
    Player* player = FieldSlot_GetPlayer(slot);
    CharBody* body = ActiveCharacter(player);
    if (!body || !player->fielder) continue;
    PlayerFielder* fielder = player->fielder;
    if (fielder->deflectCooldown > 0.0f) continue;
    if (fielder->catchRadius != 0.0f) {
      f32 hand[3];
      Char_GetBonePosition(body, CHAR_BONE_GLOVE_HAND, hand);
      const f32 reach = fielder->catchRadius + 0.01f;
      if (DistanceSq(hand, gBall.position) <= reach * reach) continue;
    }
    Vec3 point, normal;
    if (!Body_SweepBall(&gBall, body, &point, &normal)) continue;
    Ball_ResetFlight(&gBall, 1);
    Coll_BounceBall(point, normal, DEFLECT_RESTITUTION);
    Fielder_SetBallFielder(-1);
    Ball_PredictPath(&gBall, 1);
    if (InFairGround(gBall.position)) gBall.fielderTouched = 1;
    fielder->deflectCooldown = DEFLECT_COOLDOWN;
    Event_Post(EVT_BALL_DEFLECTED, static_cast<u32>(slot), 0);
  }
}

void Coll_BounceBall(const Vec3& point, const Vec3& normal, f32 restitution) {
  Vec3 v{0.25f * gBall.velocity.x, 0.25f * gBall.velocity.y, 0.25f * gBall.velocity.z};
  const f32 k = (1.0f + restitution) * (v.x * normal.x + v.y * normal.y + v.z * normal.z);
  v.x -= k * normal.x;
  v.y -= k * normal.y;
  v.z -= k * normal.z;
  Ball_SetVelocity(&gBall, v, 0);
  Vec3 at = point;
  const f32 xy[2] = {at.x, at.y};
  const f32 floor = Stadium_GetGroundHeight(xy, nullptr) + BALL_RADIUS;
  if (at.z < floor) at.z = floor;
  Ball_SetPosition(&gBall, at);
}

void Coll_CheckHitByPitch() {
  if (gGame.playState != PLAYSTATE_RELEASED || !FieldingTeam || !FieldingTeam->pitching.beanBall) return;
  CharBody* body = ActiveCharacter(FieldSlot_GetPlayer(FIELDSLOT_BATTER));
  Vec3 point{}, normal{};
  const int contact = body ? Body_SweepBall(&gBall, body, &point, &normal) : 0;
  // Without a touch the pitch counts as reaching him 2 ft past the plate.
  const bool reached = contact || 0.7071f * (gBall.position.x + gBall.position.y) < -2.0f;
  if (!reached) return;
  const u8 state = body ? body->actionState : 0;
  if (state != STATE_SWINGING && state != STATE_BUNTING && state != STATE_AFTER_PITCH) {
    Ball_ResetFlight(&gBall, 1);
    gBall.hitByPitch = 1;
    if (contact)
      Coll_BounceBall(point, normal, HIT_BATTER_RESTITUTION);
    Event_Post(EVT_PITCH_HIT_BATTER, static_cast<u32>(BattingTeam ? BattingTeam->battingOrderIndex : 0), 0);
  }
  Game_RequestPlayState(PLAYSTATE_PITCH_RESULT);
}

namespace {

// A ball hit out of the park: every runner and the batter score on it.
bool BallOutOfPark() {
  return gGame.playState == PLAYSTATE_HOME_RUN || gGame.requestedPlayState == PLAYSTATE_HOME_RUN;
}

void ReachBase(Player* player, i32 base) {
  GameEvent_PostBaseReached(player, base);
  Ump_SignalAtBase(base);
  BaseCoach_SignalHold(base);
  // The winning run ends the game at once, but not a walk-off home run's
  // first runner home: the home-run state moves the others home after him
  // and ends the play (and the game) with every run in.
  if (Game_IsGameOver() && !BallOutOfPark()) Game_EndPlay();
}

// The base a runner is ordered back to, 0 for none: the one of his last
// update, or one given since (the runners sent back by a catch made in
// this pass). An order to run on comes first, as in the runners' update.
i32 BaseHeadedBackTo(const PlayerBaserunner* runner, i32 base) {
  if (runner->targetBase != 0 && runner->targetBase < base) return runner->targetBase;
  const i32 order = runner->destinationBase != 0 ? runner->destinationBase : runner->runTarget;
  return order != 0 && order < base ? order : 0;
}

}  // namespace

void Coll_UpdateRunnersOnBases() {
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_CUTSCENE2) return;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    HeldBase& held = sHeldBase[slot - FIELDSLOT_BATTER];
    Player* player = FieldSlot_GetPlayer(slot);
    CharBody* body = ActiveCharacter(player);
    if (held.player != player) held = {};
    if (!body || !player->runner || body->actionState == STATE_TO_FIRST) continue;
    PlayerBaserunner* runner = player->runner;
    const u8 old = runner->baseOn;
    runner->baseOn = 0;
    for (i32 base = 1; base <= 4; ++base) {
      // The batter-runner leaving the box passes the plate: he is not
      // arriving there.
      if (base == 4 && slot == FIELDSLOT_BATTER && runner->lastBase == 0) continue;
      if (!Coll_IsTouchingBase(player, base, 0, 0.5f, 1.0f)) continue;
      runner->baseOn = static_cast<u8>(base);
      break;
    }
    const i32 base = runner->baseOn;
    if (held.base != 0) {
      // Still on the base he touched heading back: reached once the
      // runners' update has credited it to him, unless a fly caught in
      // this pass has sent him back behind it (the update that credited
      // it ran before the catch and takes it back next step); he keeps
      // waiting then.
      const bool stays = base == held.base && old == base && !runner->out && gGame.outs < 3;
      const bool sentBackByCatch = sFlyCaughtInPass && BaseHeadedBackTo(runner, base) != 0;
      const bool reached = stays && runner->lastBase == base && !sentBackByCatch;
      if (reached) ReachBase(player, base);
      if (!stays || reached || runner->lastBase > base) held = {};
      if (stays) continue;
    }
    if (base == 0 || old != 0) continue;
    // Sent back off a base another runner holds, he reaches the base
    // behind it anew: the base he gave up is no longer his.
    const bool gaveUp = runner->gaveUpBase != 0 && base + 1 == runner->gaveUpBase;
    runner->gaveUpBase = 0;
    if (runner->out || gGame.outs >= 3) continue;
    // Back on the base he last reached (after a lead, a dive back, or being
    // placed there again for the next pitch): nothing new is reached.
    if (base == runner->lastBase && !gaveUp) continue;
    // Nor, yet, a base past the one he is heading back to (sent back to tag
    // up after a catch, he touches it running on): the runners' update
    // decides whether the order holds.
    if (BaseHeadedBackTo(runner, base) != 0) {
      held = {player, base};
      continue;
    }
    // A fielder holding the ball on the base tags him as he comes in.
    if (Coll_TagAtBase(player, base)) continue;
    ReachBase(player, base);
  }
  sFlyCaughtInPass = false;
}

int Coll_IsPointOnBase(const f32 point[3], i32 base, f32 tolerance) {
  if (base < 0 || base >= COLL_BASE_COUNT) return 0;
  const f32* b = kCollBases[base];
  const f32 half = 0.625f + tolerance;
  const f32 height = base == 4 ? 0.25f : 0.4f;
  return std::fabs(point[0] - b[0]) <= half && std::fabs(point[1] - b[1]) <= half &&
                 std::fabs(point[2] - b[2]) <= height
             ? 1
             : 0;
}

int Coll_IsTouchingBase(Player* player, i32 base, int feetOnly, f32 tolerance, f32 bodyTolerance) {
  CharBody* body = player ? player->character : nullptr;
  if (!body) return 0;
  static constexpr i32 kBones[] = {CHAR_BONE_LEFT_FOOT, CHAR_BONE_RIGHT_FOOT, CHAR_BONE_GLOVE_HAND,
                                   CHAR_BONE_BARE_HAND};
  for (i32 bone : kBones) {
    f32 at[3];
    Char_GetBonePosition(body, bone, at);
    if (Coll_IsPointOnBase(at, base, tolerance)) return 1;
  }
  return !feetOnly && Coll_IsPointOnBase(body->position, base, bodyTolerance) ? 1 : 0;
}

void Coll_AvoidCharacter(CharBody* mover, const CharBody* other) {
  if (!mover || !other || !mover->active || !other->active) return;
  const f32 dx = other->position[0] - mover->position[0];
  const f32 dy = other->position[1] - mover->position[1];
  const f32 d2 = dx * dx + dy * dy;
  // Two characters on the same spot have no direction between them.
  if (!(d2 < AVOID_RANGE_SQ) || d2 == 0.0f) return;
  const f32 d = std::sqrt(d2);
  const f32 c = std::cos(mover->facing), s = std::sin(mover->facing);
  const f32 f = (c * dx + s * dy) / d;
  if (f <= 0.0f) return;
  f32 k = 1.0f - (d - 3.0f) / 3.0f;
  k = k < 0.25f ? 0.25f : k > 1.0f ? 1.0f : k;
  const f32 step = gGame.stepLength * 0.5f * k * f;
  const f32 vx = mover->velocity[0], vy = mover->velocity[1];
  const bool onRight = c * dy - s * dx < 0.0f;
  f32 at[3] = {mover->position[0], mover->position[1], mover->position[2]};
  if (onRight) {
    at[0] += step * -vy;
    at[1] += step * vx;
  } else {
    at[0] += step * vy;
    at[1] += step * -vx;
  }
  at[0] -= step * vx;
  at[1] -= step * vy;
  Char_Teleport(mover, at);
}

void Coll_UpdateAvoidance() {
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    CharBody* mover = ActiveCharacter(FieldSlot_GetPlayer(slot));
    if (!mover || !OneOf(mover->actionId, kRunningActions)) continue;
    const bool playsBall = gPlayState.ballFielder == slot;
    for (i32 o = 0; o < FIELDSLOT_COUNT; ++o) {
      if (o == slot) continue;
      const CharBody* other = ActiveCharacter(FieldSlot_GetPlayer(o));
      if (!other) continue;
      if (playsBall && o <= FIELDSLOT_RIGHT_FIELD && OneOf(other->actionId, kRunningActions)) continue;
      Coll_AvoidCharacter(mover, other);
    }
    if (BattingTeam)
      for (const Player* coach : BattingTeam->coaches)
        if (const CharBody* other = ActiveCharacter(coach)) Coll_AvoidCharacter(mover, other);
    for (i32 number = 0; number < 4; ++number)
      if (const CharBody* umpire = Ump_GetCharacter(number)) Coll_AvoidCharacter(mover, umpire);
  }
}

void Coll_CheckThrowOverrun() {
  const u8 s = gGame.playState;
  if ((s == PLAYSTATE_THROW || s == PLAYSTATE_RELEASED) && gGame.timeInState > PLAY_TIMEOUT) Game_EndPlay();
  if (s != PLAYSTATE_THROW || gGame.requestedPlayState != 0) return;
  const i32 base = gPlayState.throwTargetBase;
  if (base < 1 || base > 4) return;
  // A ball without horizontal travel has no "past": wait.
  const f32 hx = gBall.direction.x, hy = gBall.direction.y;
  const f32 h = std::sqrt(hx * hx + hy * hy);
  if (h == 0.0f) return;
  const f32 along = ((kCollBases[base][0] - gBall.position.x) * hx + (kCollBases[base][1] - gBall.position.y) * hy) / h;
  if (along >= -THROW_OVERRUN) return;
  Game_RequestPlayState(PLAYSTATE_BALL_LOOSE);
  Fielder_SetBallFielder(-1);
  Ball_PredictPath(&gBall, 0);
  gPlayState.throwTargetBase = 0;
}

// The ball's height against a figure while a batted ball is in the air:
// above the reach of his raised glove none (0), above the shoulders high
// (3), above the waist middle (4), below it low (1). A figure of body
// scale 1 stands 77 inches tall.
i32 Ball_GetHeightClass(const CharBody* character, i32) {
  if (!character || gGame.playState != PLAYSTATE_BALL_IN_FLIGHT) return 0;
  const f32 scale = character->scale > 0.0f ? character->scale : 1.0f;
  const f32 stature = 77.0f / 12.0f * scale;
  const f32 height = gBall.position.z - character->position[2];
  if (height > stature + 1.5f) return 0;
  if (height >= 0.82f * stature) return 3;
  if (height >= 0.55f * stature) return 4;
  return 1;
}
