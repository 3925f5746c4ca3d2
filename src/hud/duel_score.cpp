// Ziv Azuz's scoring: the listener "Ziv Azuz" turns pitches and batted
// balls into points, counts the outs of each turn, moves to the next turn
// and ends the game; and the texts of the last results.
#include "base/event.h"
#include "base/math.h"
#include "base/str_format.h"
#include "camera/camera.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/duel.h"
#include "hud/duel_local.h"
#include "hud/hud.h"
#include "play/roles.h"

using namespace duel;

namespace {
// Turns game events into points, outs and turns. Duel_OnEvent hands pitches and batted balls to
// small handlers, which keep the streak counters, pay points through Award and report outs to
// Duel_CountOut. Award books to the turn that is current when it runs, and Duel_CountOut may move
// that turn on, so points have to be paid before the out is counted. Everything but the listener
// itself is kept in the saved duel state.
EventListener sListener;
// The list is passed without a length; the 0 ends it.
const u8 kDuelEvents[] = {EVT_PITCH_RELEASED, EVT_STRIKE, EVT_BALL, EVT_BAT_CONTACT, EVT_BALL_CALL, EVT_HIT_BY_PITCH,
                          EVT_BALL_FIELDED, 44, EVT_CUTSCENE_END, EVT_CUTSCENE_START, EVT_CUTSCENE_CUE,
                          EVT_CUTSCENE_LATE_CUE, 0};
constexpr i32 STRIKE_POINTS = 10;
constexpr i32 HIT_MIN_FEET = 100;
constexpr u32 CALL_FOUL = 1, CALL_HOME_RUN = 2;
constexpr u32 STRIKE_SWINGING = 1;

i32 Hitter() { return Duel_GetHittingPlayer(); }
i32 Pitcher() { return Duel_GetPitchingPlayer(); }
u32 PlayerAt(u32 base, i32 player) { return base + 4u * static_cast<u32>(player); }

void ResetStrikes() {
  SetF(DUEL_OFF_MULTIPLIER, 1.0f);
  Set(DUEL_OFF_STRIKE_RUN, 0);
}

// Each band includes its lower bound: 149 feet pays 10, 150 pays 15, and 400 or more pays 50.
i32 HitBase(i32 d) {
  if (d < 150) return 10;
  if (d < 200) return 15;
  if (d < 300) return 20;
  if (d < 350) return 25;
  if (d < 400) return 30;
  return 50;
}

void OnStrike(u32 kind) {
  const bool swinging = kind == STRIKE_SWINGING;
  // The first strike of a run leaves the multiplier at 1.0. Strikes swinging, swinging, looking
  // give 1.0, 2.0, 3.0 and so pay 20, 40 and 60 points.
  if (Get(DUEL_OFF_STRIKE_RUN) > 0) SetF(DUEL_OFF_MULTIPLIER, GetF(DUEL_OFF_MULTIPLIER) * (swinging ? 2.0f : 1.5f));
  Add(DUEL_OFF_STRIKE_RUN, 1);
  // Paid before Duel_CountOut, which may start the next turn and reset the multiplier.
  Duel_AwardPitcher(static_cast<i32>(static_cast<f32>(STRIKE_POINTS) * (2.0f * GetF(DUEL_OFF_MULTIPLIER))),
                    swinging ? DUEL_PITCH_SWINGING : DUEL_PITCH_LOOKING);
  Set(DUEL_OFF_HIT_RUN, 0);
  Duel_CountOut();
}

void OnBall(i32 perBall, u8 kind) {
  ResetStrikes();
  Add(DUEL_OFF_BALLS, 1);
  // The ball is already counted here, so the first ball of a turn costs 5 * 2 = 10 points and the
  // second 15; a hit batter as the first costs 20. With the penalty off, balls are counted but
  // neither points nor the last result change.
  if (Get(DUEL_OFF_BALL_PENALTY)) Duel_AwardPitcher(-perBall * (Get(DUEL_OFF_BALLS) + 1), kind);
}

void Longest(i32 h, i32 d) {
  if (d > Get(PlayerAt(DUEL_OFF_LONGEST_HIT, h))) Set(PlayerAt(DUEL_OFF_LONGEST_HIT, h), d);
}

void OnBallCall(u32 call) {
  const i32 h = Hitter();
  const i32 d = Duel_GetHitDistance();
  Set(DUEL_OFF_LAST_DISTANCE, d);
  // Every call first counts as a hit; the foul and short-ball branches below set the run back to
  // 0.
  Add(DUEL_OFF_HIT_RUN, 1);
  // A foul never sets a longest hit, however far it went.
  if (call != CALL_FOUL) Longest(h, d);
  const f32 factor = Duel_GetStreakFactor();
  if (call == CALL_FOUL) {
    Set(DUEL_OFF_HIT_RUN, 0);
    Duel_CountOut();
    // Comes after the out, which may have moved the turn on, but at 0 points it changes no score
    // and only records the result.
    Duel_AwardHitter(0, DUEL_HIT_FOUL);
  } else if (call == CALL_HOME_RUN) {
    Duel_AwardHitter(static_cast<i32>(100.0f * factor), DUEL_HIT_HOME_RUN);
    Add(PlayerAt(DUEL_OFF_HOME_RUNS, h), 1);
    if (d > Get(PlayerAt(DUEL_OFF_LONGEST_HR, h))) Set(PlayerAt(DUEL_OFF_LONGEST_HR, h), d);
  } else if (d < HIT_MIN_FEET) {
    // Anything short of 100 feet is an out without points, even if the batter would have been safe
    // in a normal game.
    Set(DUEL_OFF_HIT_RUN, 0);
    Duel_CountOut();
    Duel_AwardHitter(0, DUEL_HIT_INFIELD);
  } else {
    // The fraction is cut off: 320 feet with a factor of 1.5 pays 25 * 1.5 = 37 points.
    Duel_AwardHitter(static_cast<i32>(static_cast<f32>(HitBase(d)) * factor), DUEL_HIT_HIT);
  }
}

void OnFielded() {
  if (gGame.playState != PLAYSTATE_BALL_IN_FLIGHT) return;
  // A caught ball still counts for the longest hit. It is noted before the out, after which
  // another player may be hitting.
  Longest(Hitter(), Duel_GetHitDistance());
  Duel_CountOut();
  Duel_AwardHitter(0, DUEL_HIT_FLY_OUT);
}

void Award(u32 base, u32 turnField, u32 last, u32 kindAt, i32 player, i32 points, u8 kind) {
  Add(PlayerAt(base, player), points);
  const i32 t = CurrentTurn();
  // After the last turn the index equals the turn count and has no row, so only the player's total
  // and the last-result sum change.
  if (t < TurnCount()) Add(TurnAt(t, turnField), points);
  // Added up, not replaced, so the HUD shows the sum since the last result was cleared.
  Add(last, points);
  SetU8(kindAt, kind);
}
}  // namespace

void Duel_RegisterListener() {
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "Ziv Azuz", Duel_OnEvent, kDuelEvents);
}

void Duel_OnEvent(const EventMessage* m) {
  if (!Duel_GetState()) return;
  switch (m->code) {
    case EVT_PITCH_RELEASED:
      Set(DUEL_OFF_PITCH_TYPE, static_cast<i32>(m->a));
      Set(DUEL_OFF_PITCH_SPEED, static_cast<i32>(m->b));
      break;
    case EVT_STRIKE: OnStrike(m->b); break;
    case EVT_BALL: OnBall(5, DUEL_PITCH_BALL); break;
    case EVT_HIT_BY_PITCH: OnBall(10, DUEL_PITCH_HIT_BATTER); break;
    case EVT_BAT_CONTACT:
      HUD_SetLoopGroup10(3);
      ResetStrikes();
      // Any contact ends the run of strikes, even when the ball is then called foul.
      break;
    case EVT_BALL_FIELDED: OnFielded(); break;
    case EVT_BALL_CALL: OnBallCall(m->a); break;
    case EVT_CUTSCENE_END:
    case EVT_CUTSCENE_START:
    case EVT_CUTSCENE_CUE:
    case EVT_CUTSCENE_LATE_CUE: Duel_OnCutsceneEvent(m->code, m->b); break;
    default: break;
  }
}

void Duel_AwardHitter(i32 points, u8 kind) {
  Award(DUEL_OFF_SCORE, TURN_HITTER_POINTS, DUEL_OFF_LAST_HITTER_POINTS, DUEL_OFF_LAST_HIT_RESULT, Hitter(), points,
        kind);
}
void Duel_AwardPitcher(i32 points, u8 kind) {
  Award(DUEL_OFF_SCORE, TURN_PITCHER_POINTS, DUEL_OFF_LAST_PITCHER_POINTS, DUEL_OFF_LAST_PITCH_RESULT, Pitcher(),
        points, kind);
}

void Duel_CountOut() {
  Add(DUEL_OFF_OUTS, 1);
  if (Get(DUEL_OFF_OUTS) < Get(DUEL_OFF_OUTS_PER_BAT)) return;
  // Read before the turn moves on, to tell below whether the mound changes hands.
  const i32 previousPitcher = Pitcher();
  Set(DUEL_OFF_OUTS, 0);
  Set(DUEL_OFF_CURRENT_TURN, CurrentTurn() + 1);
  Set(DUEL_OFF_HIT_RUN, 0);
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  // Runs for whichever out ended the turn, fouls and fly outs included.
  Batter_StrikeOut(batter);
  if (batter && batter->batter) batter->batter->struckOut = 1;
  // The order wraps at the player count, not at nine: with three players, index 2 goes back to 0.
  if (BattingTeam && Count() > 0) BattingTeam->battingOrderIndex = (BattingTeam->battingOrderIndex + 1) % Count();
  if (CurrentTurn() < TurnCount()) {
    Set(DUEL_OFF_NEW_TURN, 1);
    // The teams are set up again only for a new pitcher; otherwise the same fielding side stays
    // on.
    if (Pitcher() != previousPitcher) {
      SetUpTurn(0);
      Set(DUEL_OFF_PITCHER_CHANGE, 1);
    }
    if (Duel_IsRoundStart()) Set(DUEL_OFF_NEW_ROUND, 1);
    if (gGame.playState == PLAYSTATE_PITCH_RESULT) Game_RequestPlayState(4);
    Duel_AssignTurnControllers();
    Duel_ResetTurnCounters();
  } else {
    // The flag is set in any play state, while the closing scene starts here only from a pitch
    // result.
    Set(DUEL_OFF_GAME_OVER, 1);
    if (gGame.playState == PLAYSTATE_PITCH_RESULT) {
      Cutscene_StartScene4();
      Game_RequestPlayState(PLAYSTATE_GAME_OVER);
    }
  }
}

i32 Duel_GetHitDistance() {
  // An event has happened once it is set and its sample is not ahead.
  const auto happened = [](i32 slot) {
    const i32 ahead = Ball_GetFramesToEvent(slot);
    return gBallEvents[slot].state != BALL_EVENT_EMPTY && ahead <= 0;
  };
  i32 obstacle = 0;
  // The home-run point counts only if the ball gets there before it lands, or has no landing at
  // all.
  if (happened(BALL_EVENT_HOME_RUN) &&
      (gBallEvents[BALL_EVENT_LANDING].state == BALL_EVENT_EMPTY ||
       gBallEvents[BALL_EVENT_HOME_RUN].sample < gBallEvents[BALL_EVENT_LANDING].sample)) {
    const Vec3& at = gBallEvents[BALL_EVENT_HOME_RUN].point;
    // Height is added to the ground distance: a ball 380 feet out and 30 feet up counts as 410.
    obstacle = static_cast<i32>(Vec2_Length(at)) + static_cast<i32>(at.z);
  }
  // Until the ball lands this follows its present position, so the result changes during the
  // flight.
  const Vec3& at = happened(BALL_EVENT_LANDING) ? gBallEvents[BALL_EVENT_LANDING].point : gBall.position;
  const i32 landing = static_cast<i32>(Vec2_Length(at));
  return obstacle > landing ? obstacle : landing;
}

void DuelScoreText(char* out, u32 size) {
  const i32 outs = Get(DUEL_OFF_OUTS), points = Get(DUEL_OFF_LAST_HITTER_POINTS);
  const i32 d = Get(DUEL_OFF_LAST_DISTANCE), run = Get(DUEL_OFF_HIT_RUN);
  const char* word = outs == 1 ? "out" : "outs";
  switch (GetU8(DUEL_OFF_LAST_HIT_RESULT)) {
    case DUEL_HIT_FOUL: Str_Format(out, size, "Foul Ball\n%d %s", outs, word); break;
    case DUEL_HIT_INFIELD: Str_Format(out, size, "Infield hit\n%d %s", outs, word); break;
    case DUEL_HIT_FLY_OUT: Str_Format(out, size, "Fly Out\n%d %s", outs, word); break;
    case DUEL_HIT_HIT:
      // The line about straight hits appears from the second hit in a row.
      if (run >= 2) Str_Format(out, size, "%d ft hit\n%d straight hits\n%d points", d, run, points);
      else Str_Format(out, size, "%d ft hit\n%d points", d, points);
      break;
    case DUEL_HIT_HOME_RUN:
      if (run >= 2) Str_Format(out, size, "%d ft HR\n%d straight hits\n%d points", d, run, points);
      else Str_Format(out, size, "%d ft HR\n%d points", d, points);
      break;
    default: Str_Format(out, size, " "); break;
  }
}

void Duel_PitchResultText(char* out, u32 size) {
  // The points are the sum kept by Award: strikes worth 20 and 40 read as 60 when nothing was
  // cleared between them.
  const i32 points = Get(DUEL_OFF_LAST_PITCHER_POINTS), run = Get(DUEL_OFF_STRIKE_RUN), balls = Get(DUEL_OFF_BALLS);
  switch (GetU8(DUEL_OFF_LAST_PITCH_RESULT)) {
    case DUEL_PITCH_SWINGING:
      if (run >= 2) Str_Format(out, size, "Strike Swinging\n%d straight strikes\n%d points", run, points);
      else Str_Format(out, size, "Strike Swinging\n%d points", points);
      break;
    case DUEL_PITCH_LOOKING:
      if (run >= 2) Str_Format(out, size, "Strike Looking\n%d straight strikes\n%d points", run, points);
      else Str_Format(out, size, "Strike Looking\n%d points", points);
      break;
    case DUEL_PITCH_BALL:
      if (balls >= 2) Str_Format(out, size, "%d balls this round\n%d points", balls, points);
      else Str_Format(out, size, "Ball thrown\n%d points", points);
      break;
    case DUEL_PITCH_HIT_BATTER: Str_Format(out, size, "Batter hit by pitch\n%d points", points); break;
    default: Str_Format(out, size, " "); break;
  }
}
