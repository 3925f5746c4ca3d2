// The first-person and close-play views of the game camera: the pitcher's,
// the batter's and the fielder's eyes (or a view from behind them) when
// "First Person Mode" is on, and the subject modes 16-21, which ride with
// the batter-runner and the runners and cut to close plays at the bases in
// slow motion.
//
// Units: feet, radians (tables in degrees: GAMECAM_DEG), seconds; one
// update is one step of 1/60 s. The eye in a figure's head flags that
// figure (CharBody::firstPerson), so the body pass leaves it out for the
// step: the view never looks out through the inside of a head.
#include <cmath>
#include <cstdlib>

#include "anim/character.h"
#include "camera/gamecam_local.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/roles.h"

// Chooses the subject of modes 16-21 (and may change the mode); runs at
// the start of every update of those modes.
void GameCam_PickSubject();
// The behind-the-fielder view's sub-state (0-12) and its blend and
// slow-motion timers (s), as the last update left them.
void GameCam_GetFieldingView(u8* subState, f32* blendTimer, f32* slowTimer);

namespace {

// ---- The views' own state: cleared by GameCam_ResetSubject at every
// GameCam_Init; never saved. ----

// The first-person batting view's sideways look (radians), smoothed.
f32 sBattingLook = 0.0f;

// The behind-the-fielder view ("3rd Person Fielding").
struct FieldingView {
  Player* fielder;          // followed this update
  Player* previousFielder;  // followed the update before
  u8 subState;              // 0-12
  u8 previousSubState;
  f32 blendTimer;           // s left of the swing toward a new view
  f32 blendStart;           // s the swing lasts
  f32 slowTimer;            // s left of the slow motion it started
  Vec3 offset;              // the captured eye offset from the look point
  int offsetValid;
};
FieldingView sField{};

constexpr f32 kStep = 0.016667f;  // the views' timers run down by one step a update
constexpr f32 kEyeFloor = 7.0f;   // ft: the behind-the-fielder eye never goes lower
constexpr f32 kBehind = 25.0f;    // ft behind the head or the ball

// The pitcher's rubber.
constexpr Vec3 kRubber = {42.78f, 42.78f, 1.33f};

// Play states (by number, as the game block holds them).
constexpr u8 PS_PICKOFF = 12;
constexpr u8 PS_DELIVERY = 13;
constexpr u8 PS_RELEASED = 14;
constexpr u8 PS_IN_AIR = 17;
constexpr u8 PS_LANDED = 18;
constexpr u8 PS_FOUL = 19;
constexpr u8 PS_HELD = 22;
constexpr u8 PS_THROW = 23;
constexpr u8 PS_LOOSE = 24;

// Action states of a figure.
constexpr u8 ACTION_THROWING = 5;
constexpr u8 ACTION_BATTING = 7;
constexpr u8 ACTION_RUN_START = 11;
constexpr u8 ACTION_RUNNING = 19;

f32 Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// a / |a|; a zero vector stays zero.
Vec3 Unit(const Vec3& a) {
  const f32 l = Vec3_Length(a);
  return l > 0.0f ? Vec3_Scale(a, 1.0f / l) : Vec3{0.0f, 0.0f, 0.0f};
}
Vec3 UnitFlat(const Vec3& a) { return Unit(Vec3{a.x, a.y, 0.0f}); }
f32 FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vec3 At(const f32 p[3]) { return {p[0], p[1], p[2]}; }
Vec3 FacingVector(const CharBody* body) { return {std::cos(body->facing), std::sin(body->facing), 0.0f}; }

Camera& Cam() { return gGameCam.camera; }

i32 Option(u32 offset) { return gGame.options ? GameOptions_GetWord(gGame.options, offset) : 0; }

CharBody* Body(const Player* p) { return p ? p->character : nullptr; }
CharBody* SlotBody(i32 slot) { return Body(FieldSlot_GetPlayer(slot)); }

// Bone slot 5 of the figure, with update-on-query on so a figure whose
// matrices were not rebuilt this step still gives this step's head.
Vec3 Head(CharBody* body) {
  const int saved = DrawSkin_GetUpdateOnQuery();
  DrawSkin_SetUpdateOnQuery(1);
  f32 p[3];
  Char_GetBonePosition(body, CHAR_BONE_HEAD, p);
  DrawSkin_SetUpdateOnQuery(saved);
  return At(p);
}

// Every figure's first-person flag off: each update of the views starts
// so, and the view that puts the eye into a head flags that one again.
void ClearFirstPerson() {
  const i32 n = Char_GetCount();
  for (i32 i = 0; i < n; ++i)
    if (CharBody* b = Char_Get(i)) b->firstPerson = 0;
}
void FlagFirstPerson(CharBody* body) {
  if (body) body->firstPerson = 1;
}

// The catcher at full opacity, catcher and plate umpire shown.
void ShowCatcherFull() {
  if (CharBody* c = SlotBody(FIELDSLOT_CATCHER)) c->opacity = 255;
  GameCam_ShowCatcherAndUmpire(1);
}

bool RequestedOrIn(u8 state) { return gGame.playState == state || gGame.requestedPlayState == state; }

// The base the user has chosen for a pick-off: the fielding side's throw
// button held with L1 while the pitcher is set (its throw command of this
// step), 0 when none.
i32 ChosenPickoffBase() {
  const GameTeam* team = FieldingTeam;
  if (!team || gGame.playState != 11 || team->command != FLDCMD_THROW) return 0;
  const i32 base = team->commandArgument;
  return base >= 1 && base <= 3 ? base : 0;
}

Vec3 BasePoint(i32 base) { return GameCam_BasePoint(base); }

// ---- Runners ----

bool InRunnerSlot(const Player* p) {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    if (p && FieldSlot_GetPlayer(slot) == p) return true;
  return false;
}
bool IsBatterSlot(const Player* p) { return p && FieldSlot_GetPlayer(FIELDSLOT_BATTER) == p; }
// An active, not-out runner; the batter only while the batter-runner is live.
bool IsLive(Player* p) {
  if (!p || !p->runner || !p->character || !InRunnerSlot(p)) return false;
  if (!BaseRunner_IsActiveRunner(p)) return false;
  return !IsBatterSlot(p) || BaseRunner_IsBatterRunnerLive();
}
// The ball's estimated frames to base b (1-4) and the runner's own.
i32 BallFramesTo(i32 base) { return gAIState.ballAtBaseFrames[base - 1]; }
i32 RunnerFramesTo(const Player* p, i32 base) { return p->framesToBase[base - 1]; }

}  // namespace

int GameCam_IsSlowMotionPitchKind(i32 kind) {
  switch (kind) {
    case 0:   // "Fastball"
    case 1:   // "Slider"
    case 4:   // "Screwball"
    case 6:   // "Sinker"
    case 7:   // "Splitter"
    case 8:   // "Cut FB"
    case 9:   // "2-Seam FB"
    case 16:  // "Slurve"
      return 1;
    default:
      return 0;
  }
}

void GameCam_GetFieldingView(u8* subState, f32* blendTimer, f32* slowTimer) {
  *subState = sField.subState;
  *blendTimer = sField.blendTimer;
  *slowTimer = sField.slowTimer;
}

void GameCam_ResetSubject() {
  sBattingLook = 0.0f;
  sField = FieldingView{};
  gGameCam.subject = nullptr;
  ClearFirstPerson();
}

// ---- The first-person pitching view ----

void GameCam_FirstPersonPitching() {
  ClearFirstPerson();
  Camera& cam = Cam();
  cam.viewAngle = 30.0f * GAMECAM_DEG;
  Vec3 look{0.0f, 0.0f, 3.0f};
  if (gGameCam.mode == GAMECAM_GROUND_BALL) {
    look = gBall.position;
  } else if (const i32 pick = ChosenPickoffBase(); pick != 0) {
    look = BasePoint(pick);
    look.z = 3.0f;
  } else if (RequestedOrIn(PS_PICKOFF)) {
    look = BasePoint(gPlayState.throwTargetBase);
    look.z = 3.0f;
  }
  const Vec3 eye0 = cam.eye;
  GameCam_SwingTo(&cam.eye, &cam.target, eye0, look, 0.2f);
  CharBody* pitcher = SlotBody(FIELDSLOT_PITCHER);
  FlagFirstPerson(pitcher);

  const Vec3 head = pitcher ? Head(pitcher) : cam.eye;
  const u8 ps = gGame.playState;
  const i32 frames = gGame.framesInState;
  const bool twoStrikes = gGame.strikes >= 2;
  const bool slowKind = FieldingTeam && GameCam_IsSlowMotionPitchKind(Team_GetSelectedPitchKind(FieldingTeam));
  switch (ps) {
    case 2:
    case 3:
    case 6:
    case PS_PICKOFF:
      break;  // the eye stays
    case 4:
    case 10:
    case 11:
      // Back to the head slowly after a pitch or a play, quickly otherwise.
      if (gGame.previousPlayState == 15 || gGame.previousPlayState == PS_HELD)
        GameCam_MoveToward(&cam.eye, head, 0.1f, 0.5f);
      else
        GameCam_MoveToward(&cam.eye, head, 0.25f, 5.0f);
      break;
    case 7:
    case 8:
    case 9:
    case 16:
      GameCam_MoveToward(&cam.eye, head, 0.25f, 5.0f);
      break;
    case PS_DELIVERY:
      GameCam_MoveToward(&cam.eye, head, 0.25f, 5.0f);
      if (frames >= 21 && (slowKind || twoStrikes)) Game_EnterSlowMotion(0.33f, 0.18f);
      break;
    case PS_RELEASED:
      if (twoStrikes) {
        if (frames < 10)
          Game_EnterSlowMotion(0.2f, 0.25f);
        else
          Game_LeaveSlowMotion(0.1f);
      } else if (slowKind) {
        Game_LeaveSlowMotion(0.15f);
      } else if (frames >= 11) {
        Game_EnterSlowMotion(0.75f, 0.95f);
      }
      if (gBall.position.x > 15.0f) GameCam_MoveToward(&cam.eye, Vec3_Add(gBall.position, Vec3{4.0f, 4.0f, 0.0f}), 0.25f, 0.5f);
      break;
    case 15:
    case PS_IN_AIR:
    case PS_HELD:
      Game_LeaveSlowMotion(0.3f);
      break;
    case PS_FOUL: {
      const Vec3 ball = gBall.position;
      GameCam_SwingTo(&cam.eye, &cam.target, head, ball, 0.1f);
      break;
    }
    case PS_LOOSE:
      GameCam_UpdatePlayOver();
      break;
    default:
      return;
  }
  GameCam_SyncOrbit();
  ShowCatcherFull();
}

// ---- The first-person batting view ----

namespace {

// Stick axis 0 of the batting side's controller; a computer side has none.
f32 BattingStickX() {
  const GameTeam* team = BattingTeam;
  if (!team || Team_IsComputer(team)) return 0.0f;
  const PadInput* pad = Team_GetPad(team);
  return pad ? pad->analog[PAD_ANALOG_LX] : 0.0f;
}

void SetCatcherOpacity(u8 opacity) {
  CharBody* c = SlotBody(FIELDSLOT_CATCHER);
  if (!c) return;
  c->opacity = opacity;
  c->cameraHidden = opacity >= 5 ? 0 : 1;
}

void HidePlateUmpire() {
  if (CharBody* u = Ump_GetCharacter(0)) u->cameraHidden = 1;
}

}  // namespace

void GameCam_FirstPersonBatting() {
  ClearFirstPerson();
  Camera& cam = Cam();
  CharBody* batter = SlotBody(FIELDSLOT_BATTER);
  const u8 ps = gGame.playState;
  if (Option(GAMEOPTIONS_THIRD_BATTING) == 0) {
    cam.viewAngle = 35.0f * GAMECAM_DEG;
    sBattingLook = (2.0f * sBattingLook - BattingStickX() / 1.5f) / 3.0f;
    // 0.785, not quite pi/4: the look sits a hair toward first base.
    const f32 r = 0.5f * (10.0f + 0.5f * (gBall.position.x + gBall.position.y));
    cam.target = Vec3{r * std::cos(0.785f + sBattingLook), r * std::sin(0.785f + sBattingLook), 2.5f};
    if (batter) {
      cam.eye = Head(batter);
      FlagFirstPerson(batter);
    }
    GameCam_SyncOrbit();
    GameCam_ShowCatcherAndUmpire(0);
    return;
  }
  // "3rd Person Batting": from behind the catcher, into the batter's head
  // while he swings.
  if (batter && batter->actionState == ACTION_BATTING) {
    FlagFirstPerson(batter);
    if (ps == PS_RELEASED)
      Game_EnterSlowMotion(0.1f, 0.67f);
    else
      Game_LeaveSlowMotion(0.15f);
    cam.viewAngle = 35.0f * GAMECAM_DEG;
    if (gBall.position.x + gBall.position.y > 0.0f) cam.target = gBall.position;
    GameCam_MoveToward(&cam.eye, Head(batter), 0.05f, 1.0f);
  } else if (ps != 8) {
    cam.viewAngle = 35.0f * GAMECAM_DEG;
    const Vec3 eyeGoal{-10.0f, -10.0f, 2.5f};
    Vec3 targetGoal = gBall.position;
    bool farLook = ps == PS_RELEASED;
    if (ps == PS_DELIVERY) {
      if (CharBody* pitcher = SlotBody(FIELDSLOT_PITCHER)) {
        const f32 t = Char_GetTimeToAnimEvent(pitcher, 33, 1.0f / 60.0f);
        farLook = t >= 0.0f && t < 0.7f;  // the release is near
      }
    }
    if (farLook) targetGoal = Vec3{90.0f, 90.0f, 6.0f};
    GameCam_SwingTo(&cam.eye, &cam.target, eyeGoal, targetGoal, 0.05f);
    Game_LeaveSlowMotion(0.15f);
    // The catcher fades in as the eye comes back behind him.
    const f32 opacity = std::fmin(255.0f, 255.0f * Vec3_Distance(cam.eye, eyeGoal) / 58.0f);
    SetCatcherOpacity(static_cast<u8>(opacity));
  } else {
    cam.eye = Vec3{-50.0f, -50.0f, 7.0f};
    cam.target = gBall.position;
    cam.viewAngle = 35.0f * GAMECAM_DEG;
    ShowCatcherFull();
    GameCam_SyncOrbit();
    return;
  }
  HidePlateUmpire();
  GameCam_SyncOrbit();
}

// ---- The first-person fielding view ----

namespace {

// The fielder covering base 1-4 (positioning modes 5-8), null when none.
Player* CoveringFielder(i32 base) {
  if (base < 1 || base > 4) return nullptr;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (p && p->fielder && p->fielder->mode == 4 + base) return p;
  }
  return nullptr;
}

Player* BallFielder() {
  const i32 slot = gPlayState.ballFielder;
  return slot >= 0 && slot < FIELDSLOT_COUNT ? FieldSlot_GetPlayer(slot) : nullptr;
}

// The fielder the first-person views follow; with holderWhenNone, play
// state 22 without a ball fielder follows the ball holder.
Player* FollowedFielder(bool holderWhenNone) {
  const u8 ps = gGame.playState;
  if (ps == PS_IN_AIR || ps == PS_LANDED || ps == PS_HELD || ps == PS_LOOSE) {
    Player* p = BallFielder();
    if (!p && holderWhenNone && ps == PS_HELD && gBall.state == BALL_STATE_HELD) p = gBall.holder;
    return p;
  }
  if (ps == PS_THROW) return CoveringFielder(gPlayState.throwTargetBase);
  return nullptr;
}

bool HoldsBall(const Player* p) { return p && gBall.state == BALL_STATE_HELD && gBall.holder == p; }

// The highest of field slots 12 down to 9 whose runner is active and not
// out, null when none.
Player* RunnerStillGoing() {
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (p && p->runner && BaseRunner_IsActiveRunner(p)) return p;
  }
  return nullptr;
}

// Sub-states whose eye goal is the captured offset.
bool UsesCapturedOffset(u8 s) { return s == 3 || s == 6 || s == 10 || s == 11 || s == 12; }

// The sub-state of the behind-the-fielder view for the followed fielder.
u8 PickSubState(const Player* fielder) {
  const u8 ps = gGame.playState;
  const Vec3 at = At(fielder->character->position);
  if (ps == PS_IN_AIR) {
    if (gGame.timeInState < 1.0f) return 1;
    if (fielder->fielder && fielder->fielder->catchKind == 2) return 4;
    return FlatDistance(at, gBallEvents[BALL_EVENT_LANDING].point) >= 10.0f ? 5 : 6;
  }
  if (ps == PS_THROW) {
    const Vec3 start = At(gPlayState.throwPoint);
    return FlatDistance(start, BasePoint(gPlayState.throwTargetBase)) <= 100.0f ? 7 : 8;
  }
  if (ps == PS_HELD) {
    if (fielder->character->actionState == ACTION_THROWING) return 7;
    if (const Player* runner = RunnerStillGoing())
      return FlatDistance(at, At(runner->character->position)) >= 10.0f ? 9 : 10;
    return FlatDistance(at, BasePoint(4)) >= 10.0f ? 11 : 12;
  }
  return FlatDistance(at, gBall.position) >= 10.0f ? 2 : 3;
}

void ThirdPersonFielding() {
  Camera& cam = Cam();
  Player* fielder = gGame.playState == 4 ? nullptr : FollowedFielder(true);
  if (!fielder || !fielder->character) {
    sField.subState = sField.previousSubState = 0;
    sField.fielder = sField.previousFielder = nullptr;
    return;
  }
  cam.viewAngle = 45.0f * GAMECAM_DEG;
  const Vec3 oldEye = cam.eye;
  const Vec3 oldTarget = cam.target;
  const Vec3 head = Head(fielder->character);
  const u8 sub = PickSubState(fielder);
  sField.fielder = fielder;
  sField.subState = sub;
  if (sub != sField.previousSubState) sField.offsetValid = 0;  // kept only within one sub-state

  // The look point (before the blend ends, for the sub-states that turn to
  // the head afterwards) and the eye goal.
  const bool blending = sField.blendTimer > 0.0f;
  Vec3 look = head;
  Vec3 eyeGoal = oldEye;
  auto behindHead = [&](const Vec3& toward) {
    Vec3 g = Vec3_Sub(head, Vec3_Scale(Unit(Vec3_Sub(toward, head)), kBehind));
    g.z = std::fmax(g.z, kEyeFloor);
    return g;
  };
  switch (sub) {
    case 1:
    case 2:
      look = gBall.position;
      eyeGoal = behindHead(look);
      break;
    case 4: {
      const Vec3 home = BasePoint(4);
      eyeGoal = behindHead(home);
      look = blending ? home : head;
      break;
    }
    case 5:
      look = gBallEvents[BALL_EVENT_LANDING].point;
      eyeGoal = behindHead(look);
      break;
    case 7:
    case 8: {
      look = gPlayState.throwTargetBase >= 1 && gPlayState.throwTargetBase <= 4 ? BasePoint(gPlayState.throwTargetBase)
                                                                                 : oldTarget;
      if (sub == 7) {
        eyeGoal = behindHead(look);
      } else {
        const Vec3 ball = gBall.position;
        eyeGoal = Vec3_Sub(ball, Vec3_Scale(Unit(Vec3_Sub(look, ball)), kBehind));
        eyeGoal.z = std::fmax(eyeGoal.z, kEyeFloor);
      }
      break;
    }
    case 9: {
      const Vec3 runner = At(RunnerStillGoing()->character->position);
      eyeGoal = behindHead(runner);
      look = blending ? runner : head;
      break;
    }
    default:  // 3, 6, 10, 11, 12: the head from the captured offset
      look = head;
      break;
  }
  if (UsesCapturedOffset(sub)) {
    if (!sField.offsetValid) {
      // 25 ft out along the present line of sight, flat, the height kept.
      const Vec3 d = UnitFlat(Vec3_Sub(oldEye, look));
      sField.offset = Vec3{d.x * kBehind, d.y * kBehind, oldEye.z - look.z};
      sField.offsetValid = 1;
    }
    eyeGoal = Vec3_Add(look, sField.offset);
    eyeGoal.z = std::fmax(eyeGoal.z, kEyeFloor);
  }

  // A new sub-state or a new fielder: swing over 2 s (a cut from nothing),
  // and slow the game when the view turns round or jumps.
  const bool newFielder = fielder != sField.previousFielder;
  if (sub != sField.previousSubState || newFielder) {
    sField.blendStart = 2.0f;
    sField.blendTimer = sField.previousSubState == 0 ? 0.0f : 2.0f;
    const f32 turn = Dot(Unit(Vec3_Sub(look, eyeGoal)), Unit(Vec3_Sub(oldTarget, oldEye)));
    if (sField.previousSubState == 1) {
      if (turn < 0.2f) {
        sField.slowTimer = 1.0f;
        Game_EnterSlowMotion(0.1f, 0.5f);
      }
    } else if (newFielder) {
      sField.slowTimer = 1.0f;
      if (turn < -0.2f || Vec3_Distance(eyeGoal, oldEye) > 20.0f) Game_EnterSlowMotion(0.1f, 0.5f);
    }
  }
  if (sField.blendTimer > 0.0f) {
    const f32 u = 1.0f - sField.blendTimer / sField.blendStart;
    GameCam_SwingTo(&cam.eye, &cam.target, eyeGoal, look, u * u);
  } else {
    cam.target = look;
    GameCam_MoveToward(&cam.eye, eyeGoal, 0.1f, 99999.0f);
  }
  cam.eye.z = std::fmax(cam.eye.z, kEyeFloor);
  if (sField.slowTimer <= 0.0f) Game_LeaveSlowMotion(0.08f);
  GameCam_SyncOrbit();
  sField.blendTimer -= kStep;
  sField.slowTimer -= kStep;
  sField.previousSubState = sub;
  sField.previousFielder = fielder;
}

}  // namespace

void GameCam_FirstPersonFielding() {
  ClearFirstPerson();
  if (Option(GAMEOPTIONS_THIRD_FIELDING) != 0) {
    ThirdPersonFielding();
    return;
  }
  Player* fielder = FollowedFielder(false);
  if (!fielder || !fielder->character) return;
  CharBody* body = fielder->character;
  Camera& cam = Cam();
  cam.viewAngle = 45.0f * GAMECAM_DEG;
  if (HoldsBall(fielder)) {
    const Vec3 ahead = Vec3_Add(At(body->position), Vec3_Scale(FacingVector(body), 50.0f));
    cam.target = Vec3{ahead.x, ahead.y, 5.0f};
  } else {
    cam.target = gBall.position;
  }
  cam.eye = Head(body);
  FlagFirstPerson(body);
  if (sField.slowTimer <= 0.0f) Game_LeaveSlowMotion(0.08f);
  GameCam_SyncOrbit();
}

// ---- The subject modes 16-21 ----

void GameCam_PickSubject() {
  const u8 ps = gGame.playState;
  Player* lastLive = nullptr;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = FieldSlot_GetPlayer(slot);
    if (!IsLive(p)) continue;
    lastLive = p;
    const i32 b = p->runner->orderedBase;
    if (b < 1 || b > 4) continue;
    const i32 own = RunnerFramesTo(p, b);
    // A close play: he is nearly there and the ball arrives within 45
    // frames of him (and, while the ball is live in the field, it goes
    // there).
    if (own >= 50 || std::abs(own - BallFramesTo(b)) >= 45) continue;
    if ((ps == PS_IN_AIR || ps == PS_LANDED || ps == PS_HELD) && gAIState.chosenBase != b) continue;
    const i32 mode = b == p->runner->baseAhead ? GAMECAM_SUBJECT_RUN_A : GAMECAM_SUBJECT_RUN_B;
    if (gGameCam.mode != mode) GameCam_SwitchMode(mode, 0);
    if (gGameCam.subject != p && ps != PS_FOUL) {
      Game_EnterSlowMotion(0.15f, 0.4f);
      gGameCam.subject = p;
    }
    return;
  }
  if (!IsLive(gGameCam.subject) && lastLive && gGame.outs < 3 && ps != PS_FOUL) {
    const CharBody* body = lastLive->character;
    const bool batterNotOff = IsBatterSlot(lastLive) && body->actionState != ACTION_RUN_START &&
                              body->actionState != ACTION_RUNNING && lastLive->runner->lastBase == 0;
    if (!batterNotOff) {
      gGameCam.subject = lastLive;
      Game_EnterSlowMotion(0.15f, 0.4f);
      GameCam_SwitchMode(GAMECAM_SUBJECT_PULLBACK, 0);
      gGameCam.timeInMode = 0.5f;  // the pull-back happens at once
    }
    return;
  }
  if (ps == PS_PICKOFF && lastLive) {
    gGameCam.subject = lastLive;
    const PlayerBaserunner* r = lastLive->runner;
    const Vec3 at = At(lastLive->character->position);
    const Vec3 base = BasePoint(r->orderedBase ? r->orderedBase : r->baseOn);
    Vec3 eye = Vec3_Add(at, Vec3_Scale(Vec3_Sub(at, base), 0.3f));
    eye.z = 7.0f;
    Cam().eye = eye;
    Game_EnterSlowMotion(0.15f, 0.6f);
  }
}

namespace {

// The nearest base to the subject (1-3; home too once he has reached
// third) and its flat distance.
i32 NearestBase(const Player* s, f32* distance) {
  const Vec3 at = At(s->character->position);
  const i32 last = s->runner && s->runner->lastBase == 3 ? 4 : 3;
  i32 best = 1;
  f32 bestD = FlatDistance(at, BasePoint(1));
  for (i32 b = 2; b <= last; ++b) {
    const f32 d = FlatDistance(at, BasePoint(b));
    if (d < bestD) {
      best = b;
      bestD = d;
    }
  }
  *distance = bestD;
  return best;
}

// Modes 17-19 go back to following him once the close play is over.
bool CloseLookEnds(const Player* s, i32 nearest) {
  const i32 b = s->runner ? s->runner->orderedBase : 0;
  return (b != 0 && b != nearest && gGameCam.timeInMode > 2.5f) || RequestedOrIn(PS_LOOSE);
}

void SubjectFollow(Player* s, const Vec3& head, i32 nearest, f32 nearestDistance) {
  Camera& cam = Cam();
  CharBody* body = s->character;
  const PlayerBaserunner* r = s->runner;
  const u8 ps = gGame.playState;
  Game_LeaveSlowMotion(0.2f);
  Vec3 look = gBall.position;
  bool limitBallHeight = true;
  bool slowEyeHeight = false;
  const bool stillRunning = body->actionState != ACTION_BATTING && body->actionState != ACTION_RUN_START &&
                            body->actionId != 30 && body->actionId != 31 && body->actionId != 63 &&
                            ps != PS_FOUL && !RequestedOrIn(PS_LOOSE);
  if (r && r->out && (gGame.framesInState >= 66 || ps != PS_HELD)) {
    // His run is over: look where he faces, the eye settling slowly.
    look = Vec3_Add(head, Vec3_Scale(FacingVector(body), 10.0f));
    look.z = 6.0f;
    limitBallHeight = false;
    slowEyeHeight = true;
  } else if (stillRunning && r) {
    const f32 ballFromHome = std::hypot(gBall.position.x, gBall.position.y);
    if (nearestDistance < 35.0f && nearest == r->baseAhead && nearest != 4 && ballFromHome > 120.0f) {
      limitBallHeight = false;  // rounding a base with the ball deep: watch it
    } else if (r->baseOn == 0 && r->runningTo >= 1 && r->runningTo <= 4) {
      if (r->runningState == 4 || body->actionId == 10) {
        GameCam_SwitchMode(GAMECAM_SUBJECT_LOOK, 0);
      } else {
        look = BasePoint(r->runningTo);
        look.z = head.z;
        limitBallHeight = false;
      }
    }
  }
  if (limitBallHeight) {
    // Keep a high ball in the picture: at most h tan(angle) / 3.5 up.
    const f32 h = FlatDistance(head, look);
    if (h > 25.0f) look.z = std::fmin(look.z, h * std::tan(cam.viewAngle) / 3.5f);
  }
  const Vec3 eye0 = cam.eye;
  GameCam_SwingTo(&cam.eye, &cam.target, eye0, look, 0.1f);
  const f32 z0 = cam.eye.z;
  GameCam_MoveToward(&cam.eye, head, 1.0f, 1.0f);
  if (slowEyeHeight) cam.eye.z = z0 + 0.1f * (head.z - z0);
  if (body->actionState == ACTION_RUNNING && Vec3_Distance(cam.eye, head) <= 1.0f) FlagFirstPerson(body);
  Char_AdjustOpacity(body, -5);
}

void SubjectRun(Player* s, const Vec3& head, i32 nearest, bool inFront) {
  Camera& cam = Cam();
  CharBody* body = s->character;
  if (CloseLookEnds(s, nearest)) {
    GameCam_SwitchMode(GAMECAM_SUBJECT_FOLLOW, 0);
    Game_LeaveSlowMotion(0.2f);
    return;
  }
  const i32 k = s->runner && s->runner->orderedBase ? s->runner->orderedBase : nearest;
  const Vec3 base = BasePoint(k);
  // 25 ft off the base on the line to the rubber: in front (17) or behind
  // (18), 10 ft up.
  const Vec3 d = Vec3_Scale(Unit(Vec3_Sub(kRubber, base)), 25.0f);
  Vec3 eyeGoal = inFront ? Vec3_Add(base, d) : Vec3_Sub(base, d);
  eyeGoal.z += 10.0f;
  Vec3 targetGoal = base;
  if (RunnerFramesTo(s, k) >= 50 && body->actionId != 24 && body->actionId != 21)
    targetGoal = Vec3_Add(head, FacingVector(body));
  const bool slow = gGame.targetTimeScale != 1.0f;
  if (slow && Vec3_Distance(cam.eye, eyeGoal) <= 10.0f) Game_LeaveSlowMotion(0.2f);
  GameCam_SwingTo(&cam.eye, &cam.target, eyeGoal, targetGoal, slow ? 0.02f : 0.1f);
}

void SubjectLook(Player* s, const Vec3& head, i32 nearest) {
  Camera& cam = Cam();
  if (CloseLookEnds(s, nearest)) {
    GameCam_SwitchMode(GAMECAM_SUBJECT_FOLLOW, 0);
    return;
  }
  const Vec3 ball = gBall.position;
  Vec3 eyeGoal = Vec3_Sub(head, Vec3_Scale(UnitFlat(Vec3_Sub(ball, head)), 20.0f));
  eyeGoal.z = 8.0f;
  GameCam_MoveToward(&cam.eye, eyeGoal, 0.09f, 1.0f);
  const Vec3 eye1 = cam.eye;
  GameCam_SwingTo(&cam.eye, &cam.target, eye1, ball, 0.1f);
}

}  // namespace

void GameCam_SubjectUpdate() {
  ClearFirstPerson();  // the subject is drawn unless the eye is in his head
  Camera& cam = Cam();
  cam.viewAngle = 35.0f * GAMECAM_DEG;
  GameCam_PickSubject();
  Player* s = gGameCam.subject;
  if (!s || !s->character) return;
  CharBody* body = s->character;
  const i32 mode = gGameCam.mode;
  const Vec3 head = Head(body);
  f32 nearestDistance = 0.0f;
  const i32 nearest = NearestBase(s, &nearestDistance);
  switch (mode) {
    case GAMECAM_SUBJECT_FOLLOW:
      SubjectFollow(s, head, nearest, nearestDistance);
      break;
    case GAMECAM_SUBJECT_RUN_A:
    case GAMECAM_SUBJECT_RUN_B:
      SubjectRun(s, head, nearest, mode == GAMECAM_SUBJECT_RUN_A);
      break;
    case GAMECAM_SUBJECT_LOOK:
      SubjectLook(s, head, nearest);
      break;
    case GAMECAM_SUBJECT_PULLBACK:
      if (gGameCam.timeInMode > 0.1f) {
        GameCam_SwitchMode(GAMECAM_SUBJECT_ZOOM, 0);
        // 25 ft behind him, 6.25 ft up.
        cam.eye = Vec3_Sub(At(body->position), Vec3_Scale(Vec3{std::cos(body->facing), std::sin(body->facing), -0.25f}, 25.0f));
      }
      break;
    case GAMECAM_SUBJECT_ZOOM: {
      // He fades as the eye closes in: opaque from 25 ft, gone into his
      // head at 3 ft.
      const f32 d = Vec3_Distance(cam.eye, head);
      body->opacity = static_cast<u8>(std::fmin(255.0f, 255.0f * d / 25.0f));
      if (d <= 3.0f) {
        GameCam_SwitchMode(GAMECAM_SUBJECT_FOLLOW, 0);
        Game_LeaveSlowMotion(0.4f);
      } else {
        GameCam_MoveToward(&cam.eye, head, 0.06f, 0.5f);
        cam.target = head;
      }
      break;
    }
    default:
      break;
  }
  GameCam_SyncOrbit();
  if (mode != GAMECAM_SUBJECT_FOLLOW && mode != GAMECAM_SUBJECT_ZOOM) Char_AdjustOpacity(body, 5);
  ShowCatcherFull();
}
