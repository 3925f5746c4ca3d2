// The game camera's broadcast behaviours: what the camera does in modes
// 1-15 while a pitch is thrown, hit and fielded, and how those modes hand
// over to each other. Each behaviour runs once per update step from
// GameCam_Update with gGameCam.timeInMode (0 at its first run) and writes
// the camera's eye, target and view angle, directly or through the orbit
// mechanics of gamecam.cpp. Where First Person Mode is on they hand over to
// the first-person views of gamecam_subject.cpp.
//
// Units: feet, seconds; the tables below give degrees (GAMECAM_DEG turns
// them into the radians the camera keeps).
#include <cmath>
#include <utility>

#include "anim/character.h"
#include "camera/camera.h"
#include "camera/gamecam_broadcast.h"
#include "camera/gamecam_local.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/baserunner.h"
#include "play/roles.h"
#include "render/render.h"
#include "render/stadium.h"

namespace {

// Hit kinds of the batted ball (mode 2).
enum : u8 {
  HIT_NONE = 0,        // foul, or not toward fair ground
  HIT_SHORT = 1,       // short or low
  HIT_LONG_FLY = 2,
  HIT_HOME_RUN = 3,
};

// Batting camera views (the batting side's TeamControl byte).
constexpr i32 VIEW_LOW_ZOOM = 0;
constexpr i32 VIEW_LOW_WIDE = 1;
constexpr i32 VIEW_MEDIUM = 2;
constexpr i32 VIEW_HIGH = 3;
constexpr i32 VIEW_OFFSET = 4;
constexpr i32 VIEW_OVERHEAD = 5;
constexpr i32 VIEW_PITCHER = 6;

// The orbit views of the standard batting view (views 0-3; 6 shares 0's
// when it is not the telephoto of mode 1).
struct OrbitView {
  Vec3 target;
  f32 pitch;     // degrees; positive puts the eye below the target
  f32 distance;  // ft
  f32 angle;     // degrees
};
constexpr OrbitView kOrbitViews[4] = {
    {{0.5f, 0.5f, 3.5f}, 2.0f, 26.0f, 23.0f},   // VIEW_LOW_ZOOM
    {{0.5f, 0.5f, 3.5f}, 2.0f, 17.0f, 35.0f},   // VIEW_LOW_WIDE
    {{0.0f, 0.0f, 3.5f}, -5.0f, 26.0f, 23.0f},  // VIEW_MEDIUM
    {{0.0f, 0.0f, 5.0f}, -10.0f, 35.0f, 23.0f}, // VIEW_HIGH
};
static_assert(sizeof kOrbitViews / sizeof kOrbitViews[0] == VIEW_HIGH + 1);
static_assert(VIEW_LOW_ZOOM == 0 && VIEW_LOW_WIDE == 1 && VIEW_MEDIUM == 2, "the rows are indexed by view");

// The ground-ball view's camera spot by the ball's heading, wrapped to
// [0, 360) degrees: the first row whose limit is not below it wins.
struct GroundBallRow {
  f32 headingUpTo;  // degrees
  i32 spot;
  f32 startAngle;   // degrees
  f32 change;       // degrees per update
};
constexpr GroundBallRow kGroundBallRows[] = {
    {45.0f, 6, 30.0f, -0.1f},     // CAM_RIGHTFOULLINE
    {95.0f, 5, 30.0f, -0.1f},     // CAM_LEFTFOULLINE
    {135.0f, 3, 30.0f, -0.1f},    // CAM_1B
    {225.0f, 8, 23.0f, -0.075f},  // CAM_RIGHTFOULPOLE
    {315.0f, 9, 23.0f, -0.075f},  // CAM_LEFTFOULPOLE
    {355.0f, 4, 30.0f, -0.1f},    // CAM_3B
    {361.0f, 6, 30.0f, -0.1f},    // CAM_RIGHTFOULLINE
};
constexpr i32 kGroundBallRowCount = static_cast<i32>(sizeof kGroundBallRows / sizeof kGroundBallRows[0]);
static_assert(kGroundBallRowCount == 7);

// The eight probes around a foul's low point (x 10 ft).
constexpr f32 kFoulProbes[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// A runner's speed to first (ft/s) in the close-play test.
constexpr f32 RUNNER_SPEED_TO_FIRST = 26.807999f;

// The behaviours' own memos. Cleared by GameCam_ResetBroadcast at every
// GameCam_Init; never saved.
struct BroadcastState {
  u8 hitKind;         // HIT_*, mode 2
  i32 groundBallRow;  // kGroundBallRows, mode 4
  u8 stealBase;       // mode 11
  u8 pickoffBase;     // mode 12
  Ball ghost;         // mode 3: keeps flying once the real ball has left the field
  int ghostLive;      // the ghost took the ball at the first update of play state 20
};
BroadcastState s;

Camera& Cam() { return gGameCam.camera; }
void SetAngleDegrees(f32 degrees) { Cam().viewAngle = degrees * GAMECAM_DEG; }

int FirstPersonMode() {
  return gGame.options && GameOptions_GetWord(gGame.options, GAMEOPTIONS_FIRST_PERSON) != 0;
}
// A side is user-controlled when its control byte is 0; a side without its
// options is played by the computer.
int IsUserControlled(const GameTeam* team) {
  const TeamControl* c = team ? Team_GetControl(team) : nullptr;
  return c && TeamControl_GetControl(c) == 0;
}
int BattingCameraView() {
  const TeamControl* c = BattingTeam ? Team_GetControl(BattingTeam) : nullptr;
  const i32 view = c ? c->bytes[TEAMCONTROL_BATTING_CAMERA] : VIEW_LOW_ZOOM;
  return view <= VIEW_PITCHER ? view : VIEW_LOW_ZOOM;
}

u8 PlayStateNow() { return gGame.playState; }
// The characters of field slots 10-12 are all off the field.
int NoRunners() {
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    if (Player_GetActionState(FieldSlot_GetPlayer(slot)) != 0) return 0;
  return 1;
}
int RunnerHeadingTo(i32 base) { return BaseRunner_FindRunnerHeadingTo(base) > 0; }
Player* BallFielder() { return gPlayState.ballFielder >= 0 ? FieldSlot_GetPlayer(gPlayState.ballFielder) : nullptr; }
i32 ThrowBase() { return gPlayState.throwTargetBase <= 4 ? gPlayState.throwTargetBase : 0; }
Vec3 BasePoint(i32 base) { return GameCam_BasePoint(base); }

Vec3 BodyPosition(const CharBody* body) { return Vec3{body->position[0], body->position[1], body->position[2]}; }
f32 FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The ball's flight heading (radians from the first-base line toward the
// third-base line). Limits given in degrees are turned into radians for the
// comparison (not the heading into degrees), so a heading of a whole number
// of degrees meets its limit exactly.
f32 Heading() { return gBall.launchHeading; }

// The mode switched from inside a behaviour, and the new mode's behaviour
// run at once with its set-up (time in mode 0).
template <class F>
void SwitchAndRun(i32 mode, F&& behaviour) {
  GameCam_SwitchMode(mode, 0);
  gGameCam.timeInMode = 0.0f;
  behaviour();
}

// First Person Mode over a ball in play: against a computer defence the
// camera follows the batter; a user's fielders are seen from their eyes.
void FirstPersonFollow() {
  if (!IsUserControlled(FieldingTeam)) {
    gGameCam.subject = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    SwitchAndRun(GAMECAM_SUBJECT_FOLLOW, GameCam_SubjectUpdate);
  } else {
    GameCam_FirstPersonFielding();
  }
}

// Modes 2 and 13: the target chases the ball on the ground, 400 ft out at
// most, and the orbit follows it from behind the plate.
void BattedBallFollow() {
  if (FirstPersonMode()) {
    FirstPersonFollow();
    return;
  }
  Vec3 goal{gBall.position.x, gBall.position.y, 0.0f};
  const f32 r = std::hypot(goal.x, goal.y);
  if (r > 400.0f) {
    goal.x *= 400.0f / r;
    goal.y *= 400.0f / r;
  }
  if (gGameCam.timeInMode != 0.0f)
    GameCam_ApproachPoint(&Cam().target, goal, &gGameCam.approachSpeed, 0.5f, 3.0f);
  GameCam_EaseOrbit(-15.0f * GAMECAM_DEG, GameCam_FollowDistance(), 1.0f, 1.0f, 1.0f);
  SetAngleDegrees(35.0f);
  GameCam_ShowCatcherAndUmpire(1);
}

// The ball fielder's character 8 ft or more (flat) from a base.
int BallFielderAwayFrom(i32 base) {
  const CharBody* body = Player_GetCharacter(BallFielder());
  return body && FlatDistance(BodyPosition(body), BasePoint(base)) >= 8.0f;
}

// The target follows the ball holder on the ground, slowing as it closes
// in (the step shrinks with the square of the last 7 ft).
void FollowHolder(f32 maxSpeedFar) {
  const Player* holder = gBall.holder;
  const CharBody* body = Player_GetCharacter(holder);
  if (!body) return;
  const Vec3 goal{body->position[0], body->position[1], 0.0f};
  const f32 d = Vec3_Distance(goal, Cam().target);
  const f32 maxSpeed = d < 7.0f ? maxSpeedFar * d * d / 49.0f : maxSpeedFar;
  GameCam_FollowPoint(goal, maxSpeed, 0.015f, 0.2f);
}

}  // namespace

// ---- Hit classification and the fly-ball tests (mode 2) ----
u8 GameCam_ClassifyHit() {
  const f32 heading = Heading();
  if (GameCam_IsFoulIntoStands() || heading < -45.0f * GAMECAM_DEG || heading > 135.0f * GAMECAM_DEG) return HIT_NONE;
  const Vec3& landing = gBallEvents[BALL_EVENT_LANDING].point;
  if (std::hypot(landing.x, landing.y) < 170.0f || gBall.launchElevation <= 0.19198622f) return HIT_SHORT;
  return HIT_LONG_FLY;
}

int GameCam_IsFielderLow() {
  if (FirstPersonMode()) return 0;
  if (PlayStateNow() != PLAYSTATE_BALL_IN_FLIGHT || gGame.timeInState < 1.5f) return 0;
  if (!NoRunners()) return 0;
  const Player* f = BallFielder();
  return f && f->fielder && f->fielder->catchKind == 2 && gBall.position.z >= 20.0f;
}

int GameCam_IsFielderHigh() {
  const Player* f = BallFielder();
  if (!f || !f->fielder) return 0;
  if (!NoRunners() && IsUserControlled(FieldingTeam)) return 0;
  if (f->fielder->catchKind != 4) return 0;
  const CharBody* body = Player_GetCharacter(f);
  return body && body->position[0] > -10.0f && body->position[1] > -10.0f && gBall.position.z >= 20.0f;
}

// ---- The steal and close-play tests ----
int GameCam_IsStealThrow() {
  const int first = BaseRunner_IsRunnerOnFirst();
  const int second = BaseRunner_IsRunnerOnSecond();
  const int third = BaseRunner_IsRunnerOnThird();
  const Player* onFirst = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST);
  const Player* onSecond = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND);
  const bool stealOfSecond = first && !second && !third && onFirst->runner && onFirst->runner->stealFlags[0] &&
                             BaseRunner_FindRunnerHeadingTo(2) == FIELDSLOT_RUNNER_FIRST && ThrowBase() == 2;
  const bool stealOfThird = second && !first && !third && onSecond->runner && onSecond->runner->stealFlags[0] &&
                            BaseRunner_FindRunnerHeadingTo(3) == FIELDSLOT_RUNNER_SECOND && ThrowBase() == 3;
  if (!stealOfSecond && !stealOfThird) return 0;
  const Player* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER);
  if (!catcher || gBall.holder != catcher || gGame.balls >= 4 || gGame.outs >= 3) return 0;
  // The value goes unused, but the draw is part of the game's sequence.
  (void)Game_RandomFloat("GameCam", 3104);
  return 1;
}

int GameCam_IsClosePlayAtFirst() {
  if (ThrowBase() != 1) return 0;
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const CharBody* body = Player_GetCharacter(batter);
  if (!body || !batter->runner || batter->runner->runTarget != 1) return 0;
  if (!NoRunners()) return 0;
  const f32 speed = gBall.horizontalSpeed;
  if (speed <= 0.0f) return 0;  // a ball at rest never arrives
  const f32 runner = (FlatDistance(BasePoint(1), BodyPosition(body)) - 2.0f) / RUNNER_SPEED_TO_FIRST;
  const f32 ball = (FlatDistance(gBall.position, BasePoint(1)) - 4.0f) / speed;
  return std::fabs(runner - ball) <= 0.3f;
}

u8 GameCam_GetHitKind() { return s.hitKind; }
i32 GameCam_GetGroundBallRow() { return s.groundBallRow; }
u8 GameCam_GetStealBase() { return s.stealBase; }
u8 GameCam_GetPickoffBase() { return s.pickoffBase; }

// ---- The standard batting view ----
void GameCam_BattingView() {
  if (FirstPersonMode() && IsUserControlled(BattingTeam)) {
    GameCam_FirstPersonBatting();
    return;
  }
  const i32 view = BattingCameraView();
  if (view == VIEW_OFFSET) {
    Vec3 eye{-16.0f, -19.0f, 3.0f};
    const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    if (batter && batter->batter && batter->batter->batsLeftNow) std::swap(eye.x, eye.y);
    Camera_Set(&Cam(), eye, Vec3{0.0f, 0.0f, 3.5f}, 0.0f, 23.0f * GAMECAM_DEG);
    GameCam_ShowCatcherAndUmpire(0);
    GameCam_SyncOrbit();
    return;
  }
  if (view == VIEW_OVERHEAD) {
    Camera_Set(&Cam(), Vec3{19.0f, 19.0f, 90.0f}, Vec3{20.0f, 20.0f, 0.0f}, 0.0f, 60.0f * GAMECAM_DEG);
    GameCam_ShowCatcherAndUmpire(1);
    GameCam_SyncOrbit();
    return;
  }
  const OrbitView& v = kOrbitViews[view == VIEW_PITCHER ? VIEW_LOW_ZOOM : view];
  Camera_Set(&Cam(), Cam().eye, v.target, 0.0f, v.angle * GAMECAM_DEG);
  GameCam_EaseOrbit(v.pitch * GAMECAM_DEG, v.distance, 1.0f, 1.0f, 1.0f);
  GameCam_ShowCatcherAndUmpire(0);
}

// ---- Mode 1: the pitch ----
void GameCam_UpdatePitch() {
  // A close play's slow motion that no first-person view brought back to
  // speed (neither side's view is a first-person one) ends with the next
  // pitch's view; a game out of slow motion hears nothing of it.
  if (gGameCam.timeInMode == 0.0f && gGame.targetTimeScale < 1.0f &&
      !(FirstPersonMode() && (IsUserControlled(FieldingTeam) || IsUserControlled(BattingTeam))))
    Game_LeaveSlowMotion(0.2f);
  if (FirstPersonMode() && IsUserControlled(FieldingTeam)) {
    GameCam_FirstPersonPitching();
  } else if (BattingCameraView() == VIEW_PITCHER) {
    // A telephoto from deep centre field.
    Cam().target = Vec3{1.5f, -1.5f, 2.5f};
    SetAngleDegrees(3.0f);
    gGameCam.yaw = -130.0f * GAMECAM_DEG;
    gGameCam.pitch = -2.5f * GAMECAM_DEG;
    gGameCam.distance = 300.0f;
    GameCam_PlaceEyeFromOrbit();
    GameCam_ShowCatcherAndUmpire(1);
  } else {
    GameCam_BattingView();
  }
  gGameCam.approachSpeed = 0.0f;
  switch (PlayStateNow()) {
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_LANDED_FAIR:
      GameCam_SwitchMode(GAMECAM_BATTED_BALL, 0);
      break;
    case PLAYSTATE_PICKOFF:
      if (RunnerHeadingTo(2) || RunnerHeadingTo(3) || RunnerHeadingTo(4))
        GameCam_SwitchMode(GAMECAM_FIELDING, 1);
      else if (gGame.timeInState >= 0.5f)
        GameCam_SwitchMode(GAMECAM_PICKOFF, 0);
      break;
    case PLAYSTATE_BALL_HELD:
      GameCam_BattingView();
      if (gBall.hitByPitch) break;
      if (gGame.previousPlayState == PLAYSTATE_PITCH_RESULT && gGame.outs < 3)
        SwitchAndRun(GAMECAM_CATCHER_PLAY, GameCam_UpdateCatcherPlay);
      else
        GameCam_SwitchMode(GAMECAM_FIELDING, 1);
      break;
    case PLAYSTATE_BALL_LOOSE:
      GameCam_BattingView();
      GameCam_SwitchMode(GAMECAM_PLAY_OVER, 0);
      break;
    default:
      break;
  }
}

// ---- Mode 2: the batted ball just after contact ----
void GameCam_UpdateBattedBall() {
  if (gGameCam.timeInMode == 0.0f) {
    s.hitKind = GameCam_ClassifyHit();
    SetAngleDegrees(23.0f);
    if (BattingCameraView() == VIEW_PITCHER && s.hitKind != HIT_NONE) GameCam_BattingView();
  }
  if (s.hitKind == HIT_LONG_FLY && Coll_IsFlyBallOutOfPark(40.0f)) s.hitKind = HIT_HOME_RUN;
  if (GameCam_IsFielderLow()) {
    SwitchAndRun(GAMECAM_FIELDER_LOW, GameCam_UpdateFielderView);
  } else if (GameCam_IsFielderHigh()) {
    SwitchAndRun(GAMECAM_FIELDER_HIGH, GameCam_UpdateFielderView);
  } else if (s.hitKind == HIT_NONE) {
    GameCam_SwitchMode(GAMECAM_GROUND_BALL, 0);
  } else if (s.hitKind == HIT_HOME_RUN) {
    SwitchAndRun(GAMECAM_HOME_RUN, GameCam_UpdateHomeRun);
  } else {
    BattedBallFollow();
  }
  if (gBall.state == BALL_STATE_HELD) GameCam_SwitchMode(GAMECAM_FIELDING, 0);
}

// ---- Mode 3: a home-run ball ----
void GameCam_UpdateHomeRun() {
  Game_LeaveSlowMotion(0.1f);
  const Ball* watched = &gBall;
  if (gGameCam.timeInMode == 0.0f) s.ghostLive = 0;  // a ghost of an earlier home run
  if (PlayStateNow() == PLAYSTATE_HOME_RUN) {
    if (!s.ghostLive) {
      s.ghost = gBall;
      s.ghostLive = 1;
    } else if (s.ghost.position.z > 0.0f) {
      Ball_Integrate(&s.ghost, 0, 1, 0, 1.0f / 60.0f);
      const Vec3 v = s.ghost.velocity;
      Ball_SetVelocity(&s.ghost, Vec3{v.x * 0.975f, v.y * 0.975f, v.z * 0.975f}, 0);
    }
    watched = &s.ghost;
  } else {
    s.ghostLive = 0;
  }
  const Vec3 eye = Heading() > 45.0f * GAMECAM_DEG ? Vec3{-100.0f, 50.0f, 50.0f} : Vec3{50.0f, -100.0f, 50.0f};
  const Vec3& b = watched->position;
  Cam().eye = eye;
  Cam().target = Vec3{0.85f * b.x, 0.85f * b.y, 0.75f * b.z};
  GameCam_SyncOrbit();
  f32 t = (Vec3_Distance(eye, b) - 200.0f) / 350.0f;
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  SetAngleDegrees(25.0f - 17.5f * GameCam_EaseInOut(t));
  GameCam_ShowCatcherAndUmpire(1);
}

// ---- Mode 4: a ball in play from a camera spot ----
void GameCam_UpdateGroundBall() {
  if (FirstPersonMode()) {
    if (!IsUserControlled(FieldingTeam)) {
      gGameCam.subject = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
      SwitchAndRun(GAMECAM_SUBJECT_FOLLOW, GameCam_SubjectUpdate);
    } else {
      GameCam_FirstPersonPitching();
    }
    return;
  }
  if (gGameCam.timeInMode == 0.0f) {
    f32 heading = std::fmod(Heading(), MATH_TWO_PI);
    if (heading < 0.0f) heading += MATH_TWO_PI;
    i32 row = kGroundBallRowCount - 1;
    for (i32 i = 0; i < kGroundBallRowCount; ++i) {
      if (kGroundBallRows[i].headingUpTo * GAMECAM_DEG >= heading) {
        row = i;
        break;
      }
    }
    s.groundBallRow = row;
    GameCam_EyeFromCameraSpot(kGroundBallRows[row].spot, &Cam().eye);
    SetAngleDegrees(kGroundBallRows[row].startAngle);
  } else {
    const GroundBallRow& r = kGroundBallRows[s.groundBallRow];
    const f32 floor = 0.5f * r.startAngle * GAMECAM_DEG;
    const f32 angle = Cam().viewAngle + r.change * GAMECAM_DEG;
    Cam().viewAngle = angle < floor ? floor : angle;
  }
  const Vec3& b = gBall.position;
  Cam().target = Vec3{0.8f * b.x, 0.8f * b.y, 0.8f * b.z};
  GameCam_SyncOrbit();
  GameCam_ShowCatcherAndUmpire(1);
  // A foul whose low point lies in the stands is called at once rather
  // than when the ball comes down among the seats.
  const BallEvent& low = gBallEvents[BALL_EVENT_BELOW_4FT];
  if (PlayStateNow() == PLAYSTATE_BALL_IN_FLIGHT && gGameCam.timeInMode > 2.0f && low.state != BALL_EVENT_EMPTY &&
      (low.point.x < -20.0f || low.point.y < -20.0f) && GameCam_IsFoulIntoStands() &&
      !(b.x > 0.0f && b.y > 0.0f && b.z > 1.0f))
    Stadium_CallFoulBall(1, 0, 0);
}

int GameCam_IsFoulIntoStands() {
  const BallEvent& low = gBallEvents[BALL_EVENT_BELOW_4FT];
  if (low.state == BALL_EVENT_EMPTY) return 0;
  if (!(low.point.x < -20.0f || low.point.y < -20.0f)) return 0;
  for (const auto& probe : kFoulProbes) {
    const f32 at[2] = {low.point.x + 10.0f * probe[0], low.point.y + 10.0f * probe[1]};
    u8 surface = STADIUM_SURFACE_NULL;
    Stadium_GetGroundHeight(at, &surface);
    if (surface == STADIUM_SURFACE_DIRT || surface == STADIUM_SURFACE_GRASS) return 0;
  }
  return 1;
}

// ---- Mode 5: the ball holder ----
void GameCam_UpdateFielding() {
  GameCam_ShowCatcherAndUmpire(1);
  if (PlayStateNow() == PLAYSTATE_BALL_LOOSE || gGame.requestedPlayState == PLAYSTATE_BALL_LOOSE) {
    GameCam_SwitchMode(GAMECAM_PLAY_OVER, 0);
    return;
  }
  if (FirstPersonMode()) {
    FirstPersonFollow();
    return;
  }
  if (gGameCam.timeInMode == 0.0f) SetAngleDegrees(35.0f);
  FollowHolder(0.6f);
  // The throw's release: its animation event 33 is less than 0.075 s away.
  const CharBody* body = Player_GetCharacter(gBall.holder);
  if (body && body->actionState == 5) {
    const f32 t = Char_GetTimeToAnimEvent(body, 33, 1.0f / 60.0f);
    if (t >= 0.0f && t <= 0.075f) GameCam_SwitchMode(GameCam_IsStealThrow() ? GAMECAM_STEAL : GAMECAM_THROW, 0);
  }
}

// ---- Mode 6: a throw on its way ----
void GameCam_UpdateThrow() {
  GameCam_FollowPoint(BasePoint(ThrowBase()), 1.0f, 0.25f, 0.5f);
  if (PlayStateNow() == PLAYSTATE_THROW) GameCam_SwitchMode(GAMECAM_BALL_ARRIVAL, 0);
}

// ---- Mode 7: the ball just ahead of its flight ----
void GameCam_UpdateBallArrival() {
  if (FirstPersonMode()) {
    FirstPersonFollow();
    return;
  }
  const f32 speed = gBall.horizontalSpeed;
  const Vec3 lead{gBall.position.x + 0.5f * gBall.velocity.x, gBall.position.y + 0.5f * gBall.velocity.y, 0.0f};
  Vec3 dir{Cam().target.x - lead.x, Cam().target.y - lead.y, 0.0f};
  const f32 len = std::hypot(dir.x, dir.y);
  dir = len > 0.0f ? Vec3{dir.x / len, dir.y / len, 0.0f} : Vec3{0.0f, 0.0f, 0.0f};
  const Vec3 goal{lead.x + dir.x * 0.5f * speed, lead.y + dir.y * 0.5f * speed, 0.0f};
  GameCam_FollowPoint(goal, 1.2f * speed / 60.0f, 0.25f, 1.0f);
  if (gGameCam.timeInMode == 0.0f && GameCam_IsClosePlayAtFirst()) GameCam_SwitchMode(GAMECAM_PLAY_AT_FIRST, 0);
  if (PlayStateNow() == PLAYSTATE_BALL_HELD) GameCam_SwitchMode(GAMECAM_FIELDING, 0);
  else if (PlayStateNow() == PLAYSTATE_BALL_LOOSE) GameCam_SwitchMode(GAMECAM_PLAY_OVER, 0);
  if (!(PlayStateNow() == PLAYSTATE_THROW && !BallFielder())) gGameCam.approachSpeed = 0.0f;
}

// ---- Mode 9: a close play at first ----
void GameCam_UpdatePlayAtFirst() {
  if (gGameCam.timeInMode == 0.0f) {
    Cam().target = Vec3{85.0f, 0.62f, 4.5f};
    GameCam_EyeFromCameraSpot(3, &Cam().eye);
    GameCam_SyncOrbit();
    GameCam_SetZoomAt100(12.0f, gGameCam.distance);
  }
  if (gGameCam.timeInMode > 1.5f || PlayStateNow() == PLAYSTATE_BALL_LOOSE) GameCam_SwitchMode(GAMECAM_FIELDING, 1);
}

// ---- Mode 10: the infield from high up after a caught pitch ----
void GameCam_UpdateCatcherPlay() {
  if (FirstPersonMode()) {
    GameCam_SubjectUpdate();
    return;
  }
  GameCam_ShowCatcherAndUmpire(1);
  if (ThrowBase() == 0) {
    if (gGameCam.timeInMode == 0.0f) SetAngleDegrees(40.0f);
    Cam().target = Vec3{32.0f, 32.0f, 0.0f};
    gGameCam.yaw = 45.0f * GAMECAM_DEG;
    gGameCam.pitch = -37.0f * GAMECAM_DEG;
    gGameCam.distance = 175.0f;
    GameCam_PlaceEyeFromOrbit();
    const CharBody* catcher = Player_GetCharacter(FieldSlot_GetPlayer(FIELDSLOT_CATCHER));
    if (catcher && std::hypot(catcher->position[0], catcher->position[1]) < 8.0f) return;
  }
  GameCam_SwitchMode(GAMECAM_FIELDING, 1);
}

// ---- Mode 11: a throw on a steal ----
void GameCam_UpdateSteal() {
  if (gGameCam.timeInMode == 0.0f) {
    const i32 r = Game_RandomInt("GameCam", 877) % 2;
    const i32 base = ThrowBase();
    s.stealBase = 0;
    if (base == 2) {
      Cam().target = Vec3{90.0f, 87.0f, 1.5f};
      GameCam_EyeFromCameraSpot(0, &Cam().eye);
      SetAngleDegrees(5.0f);
      s.stealBase = 2;
    } else if (base == 3) {
      s.stealBase = 3;
      if (r == 1) {
        Cam().target = Vec3{1.5f, 88.9f, 3.0f};
        GameCam_EyeFromCameraSpot(2, &Cam().eye);
        SetAngleDegrees(15.0f);
      } else {
        Cam().target = Vec3{1.5f, 88.9f, 3.5f};
        GameCam_EyeFromCameraSpot(5, &Cam().eye);
        SetAngleDegrees(6.0f);
      }
    }
    GameCam_SyncOrbit();
  }
  if (PlayStateNow() == PLAYSTATE_BALL_LOOSE) {
    GameCam_SwitchMode(GAMECAM_FIELDING, 1);
  } else if (PlayStateNow() == PLAYSTATE_BALL_HELD && gGameCam.timeInMode > 0.5f) {
    if (ThrowBase() != 0)
      GameCam_SwitchMode(GAMECAM_BALL_ARRIVAL, 1);
    else if (gGameCam.timeInMode > 1.5f &&
             ((s.stealBase == 2 && RunnerHeadingTo(3)) || (s.stealBase == 3 && RunnerHeadingTo(4))))
      GameCam_SwitchMode(GAMECAM_FIELDING, 1);
    else if (BallFielderAwayFrom(s.stealBase))
      GameCam_SwitchMode(GAMECAM_FIELDING, 1);
  }
}

// ---- Mode 12: a pick-off throw ----
void GameCam_UpdatePickoff() {
  if (gGameCam.timeInMode == 0.0f) {
    s.pickoffBase = static_cast<u8>(ThrowBase());
    if (s.pickoffBase == 1) {
      Cam().target = Vec3{85.0f, 5.0f, 3.0f};
      GameCam_EyeFromCameraSpot(4, &Cam().eye);
      SetAngleDegrees(15.0f);
    } else if (s.pickoffBase == 2) {
      Cam().target = Vec3{82.5f, 94.1f, 6.32f};
      GameCam_EyeFromCameraSpot(7, &Cam().eye);
      SetAngleDegrees(4.73f);
    } else if (s.pickoffBase == 3) {
      Cam().target = Vec3{5.0f, 85.0f, 3.0f};
      GameCam_EyeFromCameraSpot(3, &Cam().eye);
      SetAngleDegrees(15.0f);
    }
    GameCam_SyncOrbit();
  }
  if ((s.pickoffBase == 1 || s.pickoffBase == 3) && Cam().viewAngle > 5.0f * GAMECAM_DEG) Cam().viewAngle *= 0.98f;
  GameCam_ShowCatcherAndUmpire(1);
  if (PlayStateNow() == PLAYSTATE_BALL_LOOSE) {
    GameCam_SwitchMode(GAMECAM_FIELDING, 1);
  } else if (PlayStateNow() == PLAYSTATE_BALL_HELD) {
    if (ThrowBase() != 0)
      GameCam_SwitchMode(GAMECAM_BALL_ARRIVAL, 1);
    else if (gGameCam.timeInMode > 1.5f && (RunnerHeadingTo(2) || RunnerHeadingTo(3) || RunnerHeadingTo(4)))
      GameCam_SwitchMode(GAMECAM_FIELDING, 1);
    else if (BallFielderAwayFrom(s.pickoffBase))
      GameCam_SwitchMode(GAMECAM_FIELDING, 1);
  }
}

// ---- Mode 13: the ball when the play is dead ----
void GameCam_UpdatePlayOver() {
  BattedBallFollow();
  if (gGameCam.mode != GAMECAM_PLAY_OVER) return;  // First Person Mode handed over
  if (PlayStateNow() == PLAYSTATE_BALL_HELD) GameCam_SwitchMode(GAMECAM_FIELDING, 0);
  GameCam_ShowCatcherAndUmpire(1);
}

// ---- Modes 14 and 15: the fielder under a fly ----
void GameCam_UpdateFielderView() {
  const bool low = gGameCam.mode == GAMECAM_FIELDER_LOW;
  const f32 height = low ? 4.0f : 7.5f;
  const f32 zoom = low ? 9.0f : 12.0f;
  const Player* subject = BallFielder();
  if (!subject) subject = gBall.holder;
  if (const CharBody* body = Player_GetCharacter(subject)) {
    Cam().target = Vec3{body->position[0], body->position[1], body->position[2] + height};
    GameCam_EyeFromCameraSpot(0, &Cam().eye);
    GameCam_SetZoomAt100(zoom, Vec3_Distance(Cam().eye, Cam().target));
    GameCam_SyncOrbit();
  }
  const u8 state = PlayStateNow();
  const bool live = state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_HOME_RUN || state == PLAYSTATE_BALL_HELD ||
                    state == PLAYSTATE_THROW;
  if (!live || Cutscene_GetPending() != 0) GameCam_SwitchMode(GAMECAM_PLAY_OVER, 0);
}

void GameCam_ResetBroadcast() { s = BroadcastState{}; }
