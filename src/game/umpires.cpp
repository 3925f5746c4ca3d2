// Umpires and base coaches: figures on the field with no part in the play's
// outcome. They turn to follow the action, signal calls and runner
// decisions, and step out of the way of a batted ball. The four umpires are
// their own records (no Player); each side's two coaches are Players of
// kind 2 without a league record. All their characters come from the game
// heap once per game and go with its in-game mark.
#include <cmath>
#include <initializer_list>

#include "anim/anim.h"
#include "anim/look.h"
#include "base/mem.h"
#include "commentary/commentary.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/roles.h"

// Moves the umpires and base coaches through small state machines once per update, with the
// current state kept in each body's actionState and most changes driven by gGame.playState and by
// whether the running animation has ended. gUmpires holds the umpires and is filled by Ump_Create,
// while the coaches hang off their GameTeam after BaseCoach_Create; both need creating before
// placing or updating has any effect. Signal functions called from outside start a motion and
// usually switch to the signal state, and the update functions later return the figure to
// following play. A ball coming at a watching figure takes priority over its other behaviour.
UmpireBlock gUmpires;

namespace {

// Combined by OR with the action number when figures are put on their spots, never for actions
// started during play.
constexpr i32 kNoBlend = 0x1000;
constexpr i32 kGameModeZivAzuz = 3;
// Ump_Create derives the umpires' body scale from this height.
constexpr i32 kCoachHeight = 70;  // in

// Action states of the umpires and coaches.
constexpr u8 kStateOff = 0;
// For a coach this is the state in which he follows play; for an umpire it lasts only until his
// next update, which moves him on to kStateBetween.
constexpr u8 kStateReady = 2;
constexpr u8 kStateStepAside = 26;
constexpr u8 kStateWatching = 27;
constexpr u8 kStateSignal = 28;
constexpr u8 kStateBetween = 35;

// The same point as kBases[4]; the plate umpire turns toward it.
constexpr f32 kHomePoint[3] = {0.625f, 0.625f, 0.0f};
// Must agree with the first entry of kUmpSpots, or the plate umpire would jump when StandAtPlate
// puts him back.
constexpr f32 kPlateSpot[3] = {-6.0f, -6.0f, 0.0f};
// Bases 1-4 as the umpires and coaches see them (4: the home plate point).
constexpr f32 kBases[5][3] = {
    {0.0f, 0.0f, 0.0f}, {89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {0.625f, 0.625f, 0.0f}};
struct UmpSpot {
  f32 x, y, facing;
};
// Indexed by umpire number, 0 being the plate umpire. Facings are radians counted from the +x
// axis: 0.785 (45 degrees) looks from behind the plate into the field, 3.14 looks along -x.
constexpr UmpSpot kUmpSpots[UMP_COUNT] = {
    {-6.0f, -6.0f, 0.7853982f}, {127.5f, -4.0f, 3.1415927f}, {120.0f, 105.0f, 3.9269907f}, {-4.0f, 127.5f, -1.5707964f}};

bool InStates(u8 state, std::initializer_list<u8> states) {
  for (u8 s : states)
    if (state == s) return true;
  return false;
}
// Without settings the answer is false, so the figures behave as in an ordinary game.
bool ZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }
bool FirstFrame() { return gGame.framesInState == 0; }
bool Ended(const CharBody* b) { return Char_IsAnimDone(b) != 0; }
// A looping animation may never report its end, so callers test this beside Ended to decide
// whether a coach is free to signal.
bool Loops(const CharBody* b) {
  const AnimSeq* seq = b->modelData.drawSkin.sequencer;
  return seq && seq->current && (seq->current->playFlags & ANIM_PLAY_LOOP) != 0;
}

// Brings an angle into -pi to pi so that turns take the short way round. From facing 3.0 to a
// wanted -3.0 the raw difference is -6.0, which becomes about 0.28.
f32 WrapPi(f32 a) {
  while (a > MATH_PI) a -= MATH_TWO_PI;
  while (a < -MATH_PI) a += MATH_TWO_PI;
  return a;
}

// Turns the body toward a point by at most maxStep radians per call. The difference is already
// within pi either way, so passing MATH_PI faces the point at once, while 0.03 gives a gradual
// turn over many frames.
void TurnBody(CharBody* body, const f32 point[3], f32 maxStep) {
  const f32 want = std::atan2(point[1] - body->position[1], point[0] - body->position[0]);
  f32 delta = WrapPi(want - body->facing);
  if (delta > maxStep) delta = maxStep;
  if (delta < -maxStep) delta = -maxStep;
  Char_SetFacing(body, WrapPi(body->facing + delta));
}

void BallPoint(f32 out[3]) {
  out[0] = gBall.position.x;
  out[1] = gBall.position.y;
  out[2] = gBall.position.z;
}

f32 Flat(const f32 a[3], const f32 b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Gives null for a number out of range and for any number while count is 0, as it is before
// Ump_Create or after its allocation failed.
Umpire* Ump(i32 number) {
  return number >= 0 && number < gUmpires.count && number < UMP_COUNT && gUmpires.umpires[number].character
             ? &gUmpires.umpires[number]
             : nullptr;
}

// Resets the position only; the facing is kept, so callers that need him to look at the plate turn
// him afterwards.
void StandAtPlate(CharBody* b) {
  Char_PlaceAt(b, kPlateSpot[0], kPlateSpot[1], kPlateSpot[2], b->facing);
}

// The state change matters as much as the motion: it keeps the watching code from starting
// something else until the update sees the motion end.
void Signal(CharBody* b, i32 motion) {
  Char_PlayMotion(b, motion, 0, 1.0f);
  Char_SetState(b, kStateSignal);
}

// ---- The plate umpire ----

void PlateWatching(CharBody* b) {
  const u8 ps = gGame.playState;
  // Leaving the watching state here means PlateBetween takes over from the next update.
  if (ps == PLAYSTATE_BATTER_READY) {
    Char_PlayAction(b, 278, 0, 1.0f);
    Char_SetState(b, kStateBetween);
  } else if (ps == PLAYSTATE_PITCH_SETUP || ps == PLAYSTATE_DELIVERY || ps == PLAYSTATE_RELEASED) {
    TurnBody(b, kHomePoint, MATH_PI);
  } else if (ps == PLAYSTATE_PITCHER_SET) {
    // Action 280 is started by PlateBetween. Once it ends, 277 follows, and the pitch result
    // branch depends on 277 being the current action.
    if (b->actionId == 280) {
      TurnBody(b, kHomePoint, MATH_PI);
      if (Ended(b)) Char_PlayAction(b, 277, 0, 1.0f);
    }
  } else if (ps == PLAYSTATE_PITCH_RESULT) {
    // The call is made only out of action 277. The switch to kStateBetween below then keeps it
    // from being repeated on later frames of the same play state.
    if (b->actionId != 277) return;
    const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    const PlayerBatter* pb = batter ? batter->batter : nullptr;
    // 1593 is the default, a strikeout overrides it, and 1592 needs both a pitch that missed the
    // strike zone and a batter who did not offer. A pitch outside the zone that was offered at
    // therefore still gets 1593.
    i32 motion = 1593;
    if (pb && pb->struckOut) {
      motion = 1599;
    } else if (!Ball_TouchedStrikeZone() && !(pb && pb->offered)) {
      motion = 1592;
    }
    Char_PlayMotion(b, motion, 0, 1.0f);
    Char_SetState(b, kStateBetween);
  } else if (InStates(ps, {17, 18, 22, 23})) {
    f32 ball[3];
    BallPoint(ball);
    const f32 origin[3] = {0.0f, 0.0f, 0.0f};
    // Beyond 200 units from the origin, measured flat without height, he follows the ball; nearer
    // than that he keeps turning toward the plate. The signal for a runner on 4 is given only in
    // the far case.
    if (Flat(ball, origin) > 200.0f) {
      TurnBody(b, ball, 0.03f);
      if (BaseRunner_IsRunnerStandingOn(4)) Signal(b, 1611);
    } else {
      TurnBody(b, kHomePoint, 0.03f);
    }
  }
}

void PlateBetween(CharBody* b) {
  const u8 ps = gGame.playState;
  if (ps == PLAYSTATE_PITCHER_SCENE || ps == PLAYSTATE_RESET) {
    // When the previous play state was the pitcher scene, only the first frame of the new state
    // may restart the idle action.
    if (gGame.previousPlayState == PLAYSTATE_PITCHER_SCENE && !FirstFrame()) return;
    if (b->actionId != 282) {
      StandAtPlate(b);
      Char_PlayAction(b, 282, 0, 1.0f);
    }
    return;
  }
  // Action 276 is left to finish before he is put back at the plate. Any other action lets him be
  // pinned there on each update, and the pitcher-set state sends him to watching with action 280
  // as the lead-in.
  if (b->actionId != 276) {
    if (ps == PLAYSTATE_PITCHER_SET) {
      Char_SetState(b, kStateWatching);
      if (b->actionId != 280) Char_PlayAction(b, 280, 0, 1.0f);
    }
    StandAtPlate(b);
    TurnBody(b, kHomePoint, MATH_PI);
  } else if (Ended(b)) {
    StandAtPlate(b);
    Char_PlayAction(b, 282, 0, 1.0f);
  }
}

// ---- A base umpire ----

void BaseWatching(CharBody* b) {
  const u8 ps = gGame.playState;
  if (ps == PLAYSTATE_BATTER_READY) {
    // Motion 699 is what BaseBetween later looks for during the reset state.
    if (FirstFrame()) Char_PlayMotion(b, 699, 0, 1.0f);
    Char_SetState(b, kStateBetween);
  } else if (ps == PLAYSTATE_PITCH_SETUP) {
    // Action 279 runs out before 275 replaces it, so the change never cuts the first one short.
    if (b->actionId == 279 && Ended(b)) Char_PlayAction(b, 275, 0, 1.0f);
  } else if (InStates(ps, {17, 18, 22, 23})) {
    f32 ball[3];
    BallPoint(ball);
    TurnBody(b, ball, 0.03f);
  }
}

void BaseBetween(CharBody* b) {
  const u8 ps = gGame.playState;
  // Pitch setup holds him as he is, and reset only lets motion 699 finish into action 282. Any
  // other play state brings him back to watching with action 279.
  if (ps == PLAYSTATE_PITCH_SETUP) return;
  if (ps == PLAYSTATE_RESET) {
    if (b->motionId == 699 && Ended(b)) Char_PlayAction(b, 282, 0, 1.0f);
    return;
  }
  if (b->actionId != 279) Char_PlayAction(b, 279, 0, 1.0f);
  Char_SetState(b, kStateWatching);
}

void UpdateUmpire(Umpire* u) {
  CharBody* b = u->character;
  // In this game mode the umpires are switched off and nothing further runs for them; the
  // kStateOff case below brings them back if the mode no longer applies.
  if (ZivAzuz()) {
    if (b->actionState != kStateOff) Char_SetState(b, kStateOff);
    return;
  }
  const bool plate = u->number == 0;
  const u8 ps = gGame.playState;
  switch (b->actionState) {
    case kStateSignal:
      // Outside these play states a finished signal does not end the signal state; it then lasts
      // until something else sets the state, such as Ump_Place at the next scene or reset.
      if (InStates(ps, {17, 18, 22, 23}) && Ended(b)) {
        Char_PlayAction(b, 279, 0, 1.0f);
        Char_SetState(b, kStateWatching);
      }
      break;
    case kStateStepAside:
      if (Ended(b)) {
        Char_PlayAction(b, plate ? 277 : 275, 0, 1.0f);
        Char_SetState(b, kStateWatching);
      }
      break;
    case kStateWatching: {
      // Checked before the plate and base behaviour, so stepping aside wins over turning or
      // calling. The result also picks the motion: 2 gives 1058, other nonzero values give 1059.
      const i32 coming = Ball_CheckComingAt(b, 0);
      if (coming != 0) {
        Char_PlayMotion(b, coming == 2 ? 1058 : 1059, 0, 1.0f);
        Char_SetState(b, kStateStepAside);
      } else if (plate && ps == PLAYSTATE_BALL_LOOSE && gGame.previousPlayState == PLAYSTATE_RELEASED &&
                 b->previousActionState != kStateStepAside) {
        // The heading is in degrees, from -180 to 180. A ball moving by (-1, -0.5) heads about
        // -153 and gives 1058; one moving by (-0.5, -1) heads about -117 and gives 1059. The
        // previousActionState test above stops him from stepping aside again straight after doing
        // so.
        const f32 heading = std::atan2(gBall.velocity.y, gBall.velocity.x) * 57.29578f;
        Char_PlayMotion(b, heading < -135.0f ? 1058 : 1059, 0, 1.0f);
        Char_SetState(b, kStateStepAside);
      } else if (plate) {
        PlateWatching(b);
      } else {
        BaseWatching(b);
      }
      break;
    }
    case kStateBetween:
      if (plate) {
        PlateBetween(b);
      } else {
        BaseBetween(b);
      }
      break;
    case kStateReady:
      Char_SetState(b, kStateBetween);
      break;
    case kStateOff:
      Char_PlayAction(b, 168, 0, 1.0f);
      Char_SetState(b, kStateBetween);
      break;
    default:
      break;
  }
  // The plate umpire stays out of the pitching view.
  if (plate && b->actionState != kStateOff)
    b->active = InStates(ps, {1, 2, 8, 9, 10, 11, 13, 14, 15}) ? 0 : 1;
}

// ---- Base coaches ----

Player* Coach(i32 box) {
  // Only the side at bat has coaches who signal. Box 1 maps to coaches[0] and box 3 to coaches[1];
  // any other box, or a coach without a character, gives null.
  GameTeam* team = BattingTeam;
  if (!team) return nullptr;
  Player* c = box == 1 ? team->coaches[0] : box == 3 ? team->coaches[1] : nullptr;
  return c && c->character ? c : nullptr;
}

// The signals from box 1 for slide, stop and hold, and the umpire's signal at base 1, are
// suppressed while this holds.
bool BatterInAction21() {
  const CharBody* b = Player_GetCharacter(FieldSlot_GetPlayer(FIELDSLOT_BATTER));
  return b && b->actionId == 21;
}

bool SignalState() { return InStates(gGame.playState, {17, 18, 22, 23}); }

f32 RunnerDistanceTo(const Player* runner, i32 base) { return Flat(runner->character->position, kBases[base]); }

// The runner tests of the coaches (coach 0 the first-base coach).
bool WaveOnTest(const Player* coach, Player* runner) {
  // The base behind the runner sets the distance band, and the base after it is the one he must be
  // able to make. For the other coach, progress 1.7 gives target 3, measured from base 2, with
  // base 1 last touched: 27 units from base 2 passes the 15 to 40 band, 50 does not.
  const PlayerBaserunner* r = runner ? runner->runner : nullptr;
  if (!r || !runner->character) return false;
  const f32 p = r->progress;
  const bool first = coach->index == 0;
  if (first ? p > 1.0f : p < 1.0f) return false;
  const f32 lo = first ? 30.0f : 15.0f, hi = first ? 60.0f : 40.0f;
  i32 target = 4, from = 3, last = 2;
  if (p <= 1.0f) {
    target = 2, from = 1, last = 0;
  } else if (p <= 2.0f) {
    target = 3, from = 2, last = 1;
  }
  const f32 d = RunnerDistanceTo(runner, from);
  return d >= lo && d <= hi && coach->character->actionId != 4 && r->lastBase == last && !r->out &&
         BaseRunnerAI_CanMakeBase(runner, target);
}

bool SlideTest(const Player* coach, Player* runner) {
  // Looks at base 2 up to progress 2.0 and at base 3 beyond it. The runner must have last touched
  // the base before, be 15 to 45 units away, and face a likely play. Action 3 is the one
  // BaseCoach_SignalSlide starts, so a slide signal in progress is not restarted.
  const PlayerBaserunner* r = runner ? runner->runner : nullptr;
  if (!r || !runner->character || r->progress < 1.0f) return false;
  const bool near = r->progress <= 2.0f;
  const i32 base = near ? 2 : 3;
  const f32 d = RunnerDistanceTo(runner, base);
  return r->lastBase == (near ? 1 : 2) && d >= 15.0f && d <= 45.0f && !r->out && coach->character->actionId != 3 &&
         BaseRunnerAI_IsPlayLikelyAtBase(runner, base);
}

bool StopTest(const Player* coach, Player* runner) {
  const PlayerBaserunner* r = runner ? runner->runner : nullptr;
  if (!r || !runner->character || r->progress < 1.0f) return false;
  const bool near = r->progress <= 2.0f;
  const i32 base = near ? 2 : 3;
  if (RunnerDistanceTo(runner, base) > 65.0f || r->out || r->lastBase != (near ? 1 : 2)) return false;
  // The array starts at base 1, hence the minus one. The ball must arrive more than 30 frames
  // after the runner: with the ball at 100 frames, a runner needing 60 passes (70 > 60) and one
  // needing 70 does not.
  const i32 ball = gAIState.ballAtBaseFrames[base - 1];
  if (!(ball - 30 > BaseRunnerAI_GetFramesToBase(runner, base))) return false;
  // Stopping is called only if the base after this one is out of reach.
  return coach->character->actionId != 2 && !BaseRunnerAI_CanMakeBase(runner, base + 1);
}

void ThirdBaseCalls(Player* coach, Player* lead, bool stop) {
  // At most one call is made per update, in the order wave on, slide, stop. The stop argument lets
  // a caller leave the last one out.
  if (WaveOnTest(coach, lead)) {
    BaseCoach_SignalWaveOn(3);
  } else if (SlideTest(coach, lead)) {
    BaseCoach_SignalSlide(3);
  } else if (stop && StopTest(coach, lead)) {
    BaseCoach_SignalStop(3);
  }
}

void TrackCoach(Player* coach) {
  const u8 ps = gGame.playState;
  // In these play states the coach just turns back toward the origin, at most 0.06 radians per
  // update.
  if (InStates(ps, {8, 9, 10, 11, 13, 14, 15})) {
    const f32 home[3] = {0.0f, 0.0f, 0.0f};
    TurnBody(coach->character, home, 0.06f);
    return;
  }
  if (!InStates(ps, {17, 18, 19, 21, 22, 23})) return;
  // The first-base coach follows the batter and can only wave him on from here; the other coach
  // follows the lead runner and may give any of the three calls. Each turns after calling, so the
  // turn happens even without a signal.
  if (coach->index == 0) {
    Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    if (!batter || !batter->runner || batter->runner->out || !batter->character) return;
    if (WaveOnTest(coach, batter)) BaseCoach_SignalWaveOn(1);
    TurnBody(coach->character, batter->character->position, 0.06f);
  } else {
    Player* lead = BaseRunner_FindLeadRunnerBefore(1);
    if (!lead || !lead->character) return;
    ThirdBaseCalls(coach, lead, true);
    TurnBody(coach->character, lead->character->position, 0.06f);
  }
}

void UpdateCoach(Player* coach) {
  CharBody* b = coach->character;
  const u8 ps = gGame.playState;
  switch (b->actionState) {
    case kStateSignal:
      if (Ended(b)) {
        Char_PlayAction(b, 168, 0, 1.0f);
        Char_SetState(b, kStateReady);
      } else if (b->actionId == 2 && coach->index == 1 && InStates(ps, {17, 18, 19, 21, 22, 23})) {
        Player* lead = BaseRunner_FindLeadRunnerBefore(1);
        if (lead && lead->runner && !lead->runner->out && lead->character) {
          ThirdBaseCalls(coach, lead, false);
          TurnBody(b, lead->character->position, 0.06f);
        }
      }
      break;
    case kStateStepAside:
      if (Ended(b)) {
        Char_PlayAction(b, 168, 0, 1.0f);
        Char_SetState(b, kStateReady);
      }
      break;
    case kStateReady: {
      // As with the umpires, an approaching ball comes before following the runners; here 3
      // selects 534 and other nonzero values 533.
      const i32 coming = Ball_CheckComingAt(b, 1);
      if (coming != 0) {
        Char_PlayMotion(b, coming == 3 ? 534 : 533, 0, 1.0f);
        Char_SetState(b, kStateStepAside);
      } else {
        TrackCoach(coach);
      }
      break;
    }
    // A coach in kStateOff stays untouched until BaseCoach_Place makes him ready.
    default:
      break;
  }
}

}  // namespace

// Clears the block before allocating, so a failed allocation leaves count at 0 and the other
// umpire functions find nobody. The four bodies share one allocation, and each is
// value-initialised before use because the umpire record points straight into it.
void Ump_Create() {
  gUmpires = UmpireBlock{};
  auto* bodies = static_cast<CharBody*>(Mem_Alloc("ump characters", UMP_COUNT * sizeof(CharBody), 0));
  if (!bodies) return;
  gUmpires.count = UMP_COUNT;
  for (i32 n = 0; n < UMP_COUNT; ++n) {
    bodies[n] = CharBody{};
    Umpire& u = gUmpires.umpires[n];
    u.number = static_cast<u8>(n);
    u.character = &bodies[n];
    Char_Create(u.character, PLAYER_KIND_UMPIRE, &u, nullptr, Player_GetBodyScale(kCoachHeight));
    // Dressed by the record's first byte, his number: the plate umpire (0)
    // takes part 8, the base umpires part 7; part 1 for all.
    Look_BuildUmpire(&u.character->model->look, u.number);
    Char_SetState(u.character, kStateBetween);
  }
}

// Sets the ready state and the starting action before the position. Ump_UpdateAll runs the state
// machine right after placing, so ready turns into kStateBetween within the same call.
void Ump_Place() {
  for (i32 n = 0; n < gUmpires.count && n < UMP_COUNT; ++n) {
    CharBody* b = gUmpires.umpires[n].character;
    if (!b) continue;
    Char_SetState(b, kStateReady);
    Char_PlayAction(b, 282 | kNoBlend, 0, 1.0f);
    const UmpSpot& s = kUmpSpots[gUmpires.umpires[n].number];
    Char_PlaceAt(b, s.x, s.y, 0.0f, s.facing);
  }
}

void Ump_UpdateAll() {
  const u8 ps = gGame.playState;
  // Placing happens only on the first frame of the state; repeating it would restart the action
  // and undo any movement each frame.
  if ((ps == PLAYSTATE_PITCHER_SCENE || ps == PLAYSTATE_RESET) && FirstFrame()) Ump_Place();
  for (i32 n = 0; n < gUmpires.count && n < UMP_COUNT; ++n)
    if (gUmpires.umpires[n].character) UpdateUmpire(&gUmpires.umpires[n]);
}

void Ump_SignalOut(Player* runner, i32 kind) {
  if (!runner || !runner->character) return;
  const f32* at = runner->character->position;
  i32 base = Comment_NearestBase(Vec3{at[0], at[1], at[2]}, nullptr);
  // Anything but bases 1 to 3 falls to the plate umpire, number 0, who faces kHomePoint instead of
  // a base.
  if (base < 1 || base > 3) base = 0;
  Umpire* u = Ump(base);
  if (!u) return;
  CharBody* b = u->character;
  const f32* point = base == 0 ? kHomePoint : kBases[base];
  TurnBody(b, point, MATH_PI);
  Signal(b, kind == 1 ? 1609 : 1610);
}

void Ump_SignalAtBase(i32 base) {
  // Base 0 and base 4 both go to the plate umpire but differ: 0 signals regardless of the ball,
  // while 4, like bases 1 to 3, needs the ball within 40 units of the base. He is turned to the
  // plate only for 0.
  if (!InStates(gGame.playState, {18, 22, 23}) || base < 0 || base > 4) return;
  if (base == 0) {
    if (Umpire* u = Ump(0)) {
      TurnBody(u->character, kHomePoint, MATH_PI);
      Signal(u->character, 1612);
    }
    return;
  }
  f32 ball[3];
  BallPoint(ball);
  if (Flat(ball, kBases[base]) > 40.0f) return;
  if (base == 1 && BatterInAction21()) return;
  Umpire* u = Ump(base == 4 ? 0 : base);
  if (!u) return;
  if (base != 4) TurnBody(u->character, kBases[base], MATH_PI);
  Signal(u->character, 1612);
}

// Plays the motion without touching the state, unlike Signal, so the state machine carries on and
// may replace the motion at its next step. Ump_PlayCallMotion works the same way.
void Ump_SignalWalk() {
  if (Umpire* u = Ump(0)) Char_PlayMotion(u->character, 1596, 0, 1.0f);
}

void Ump_PlayCallMotion() {
  if (Umpire* u = Ump(0)) Char_PlayMotion(u->character, 1595, 0, 1.0f);
}

// Forces the step aside without a ball check; the state change lets UpdateUmpire return him to
// watching when the motion ends.
void Ump_StepAside() {
  if (Umpire* u = Ump(0)) {
    Char_PlayMotion(u->character, 1058, 0, 1.0f);
    Char_SetState(u->character, kStateStepAside);
  }
}

void Ump_TurnToward(Umpire* umpire, const f32 point[3], f32 maxStep) {
  if (umpire && umpire->character) TurnBody(umpire->character, point, maxStep);
}

// Returns -1 for null or for a character that is no umpire's, since 0 is a valid number.
i32 Ump_GetNumber(const CharBody* character) {
  for (i32 n = 0; n < gUmpires.count && n < UMP_COUNT; ++n)
    if (character && gUmpires.umpires[n].character == character) return gUmpires.umpires[n].number;
  return -1;
}

CharBody* Ump_GetCharacter(i32 number) {
  const Umpire* u = Ump(number);
  return u ? u->character : nullptr;
}

void BaseCoach_Create(GameTeam* team) {
  if (!team) return;
  auto* bodies = static_cast<CharBody*>(Mem_Alloc("team basecoach characters", TEAM_COACHES * sizeof(CharBody), 0));
  auto* players = static_cast<Player*>(Mem_Alloc("team basecoaches", TEAM_COACHES * sizeof(Player), 0));
  // The team is changed only when both allocations succeeded; otherwise its coach pointers keep
  // their former values.
  if (!bodies || !players) return;
  for (i32 n = 0; n < TEAM_COACHES; ++n) {
    bodies[n] = CharBody{};
    Player_Init(&players[n], PLAYER_KIND_COACH, team, n, nullptr, &bodies[n]);
    team->coaches[n] = &players[n];
  }
}

void BaseCoach_Place(GameTeam* batting, GameTeam* fielding) {
  // Each entry is x, y and facing in radians, in the order of team->coaches: 2.356 is 135 degrees
  // and -0.785 is -45, so both look in toward the diamond.
  static constexpr f32 kSpots[TEAM_COACHES][3] = {{75.0f, -20.0f, 2.3561945f}, {-18.0f, 75.0f, -0.7853982f}};
  if (batting)
    for (i32 n = 0; n < TEAM_COACHES; ++n) {
      CharBody* b = Player_GetCharacter(batting->coaches[n]);
      if (!b) continue;
      Char_SetState(b, kStateReady);
      Char_PlayAction(b, 168 | kNoBlend, 0, 1.0f);
      Char_PlaceAt(b, kSpots[n][0], kSpots[n][1], 0.0f, kSpots[n][2]);
    }
  if (fielding)
    for (Player* c : fielding->coaches)
      if (CharBody* b = Player_GetCharacter(c)) Char_SetState(b, kStateOff);
}

void BaseCoach_Update(GameTeam* team) {
  if (!team) return;
  // The team passed in is placed as the batting side and its opponent's coaches are switched off,
  // so this expects the side at bat.
  if (gGame.playState == PLAYSTATE_RESET && FirstFrame()) BaseCoach_Place(team, team == BattingTeam ? FieldingTeam : BattingTeam);
  const bool duel = ZivAzuz();
  for (Player* coach : team->coaches) {
    if (!coach || !coach->character) continue;
    UpdateCoach(coach);
    // Runs after UpdateCoach on every update, so that whatever the state machine did, the coach
    // ends up inactive and 100 units below the field in this mode.
    if (duel) {
      CharBody* b = coach->character;
      b->active = 0;
      Char_PlaceAt(b, b->position[0], b->position[1], -100.0f, b->facing);
    }
  }
}

void BaseCoach_SignalWaveOn(i32 box) {
  Player* c = SignalState() ? Coach(box) : nullptr;
  if (!c) return;
  CharBody* b = c->character;
  // Waving on may cut short action 1 or 2 as well as a finished or looping animation; stop and
  // hold wait for the latter two.
  if (Ended(b) || Loops(b) || b->actionId == 1 || b->actionId == 2) Signal(b, 278);
}

void BaseCoach_SignalSlide(i32 box) {
  Player* c = SignalState() ? Coach(box) : nullptr;
  if (!c || (box == 1 && BatterInAction21())) return;
  // Has no test for a free coach, so a slide signal interrupts whatever he is doing. It sets the
  // signal state itself because it plays an action, where Signal plays a motion.
  Char_PlayAction(c->character, 3, 0, 1.0f);
  Char_SetState(c->character, kStateSignal);
}

void BaseCoach_SignalStop(i32 box) {
  Player* c = SignalState() ? Coach(box) : nullptr;
  if (!c || (box == 1 && BatterInAction21())) return;
  if (Ended(c->character) || Loops(c->character)) Signal(c->character, 276);
}

void BaseCoach_SignalHold(i32 box) {
  Player* c = SignalState() ? Coach(box) : nullptr;
  // From box 3 there is no hold signal while a runner is already standing on base 3.
  if (!c || (box == 3 && BaseRunner_IsRunnerStandingOn(3)) || (box == 1 && BatterInAction21())) return;
  if (Ended(c->character) || Loops(c->character)) Signal(c->character, 275);
}

// Codes pass through unchanged.
i32 BaseCoach_ConvertCode(i32 code) { return code; }
