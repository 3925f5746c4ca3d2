// The ballpark's calls of the game ball: fair, foul, home run and
// ground-rule double, from the ball's first contact and its roll.
#include <cmath>

#include "anim/anim.h"
#include "base/event.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "render/render.h"
#include "render/stadium.h"

namespace {

constexpr u8 kCatchOverWall = 4;       // fielder part's catch kind
constexpr f32 kNearHomeRun = 20.0f;    // ft
constexpr u32 CALL_FAIR = 0, CALL_FOUL = 1, CALL_HOME_RUN = 2;

// The comparisons name two surfaces outright, while the object test below takes a whole inclusive
// run of surface numbers.
bool IsGround(u8 s) { return s == STADIUM_SURFACE_DIRT || s == STADIUM_SURFACE_GRASS; }
bool IsObject(u8 s) { return s >= STADIUM_SURFACE_AUDIO_FIRST && s <= STADIUM_SURFACE_AUDIO_LAST; }
f32 DistanceFromHome(const Ball* b) { return std::sqrt(b->position.x * b->position.x + b->position.y * b->position.y); }

// An outfielder within 20 ft of a ball that left the ballpark while he
// reached over the wall for it or stood at his catch point.
bool IsFielderNearHomeRun(i32 slot, const Ball* ball) {
  const Player* p = FieldSlot_GetPlayer(slot);
  if (!p || !p->character || !p->fielder) return false;
  const f32 dx = p->character->position[0] - ball->position.x;
  const f32 dy = p->character->position[1] - ball->position.y;
  const f32 dz = p->character->position[2] - ball->position.z;
  // Squared distances are compared, height included, so no root is needed; exactly 20 ft still
  // counts.
  if (dx * dx + dy * dy + dz * dz > kNearHomeRun * kNearHomeRun) return false;
  return p->fielder->catchKind == kCatchOverWall || p->fielder->settled != 0;
}

}  // namespace

// Posts no event itself: the collision step that calls it posts the home run call with the
// surface, unlike the ground-rule double below.
void Stadium_CallHomeRun() {
  BaseRunner_AwardHomeRun();
  Game_RequestPlayState(PLAYSTATE_HOME_RUN);
}

void Stadium_CallGroundRuleDouble() {
  BaseRunner_AwardTwoBases();
  Game_RequestPlayState(PLAYSTATE_GROUND_RULE_DOUBLE);
  Event_Post(EVT_GROUND_RULE_DOUBLE, 0, 0);
}

// Bounce, fall and roll tests can each reach this in the same step. The first check drops a
// repeated call once a foul is in force or requested, so one foul ball cannot add two strikes.
void Stadium_CallFoulBall(i32 postEvent, i32 landingSurface, i32 umpireCall) {
  if (gGame.playState == PLAYSTATE_FOUL || gGame.requestedPlayState == PLAYSTATE_FOUL) return;
  if (gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == 3) {
    // Ziv Azuz: a foul fly keeps the ball live.
    if (gGame.playState != PLAYSTATE_BALL_IN_FLIGHT) return;
    Game_RequestPlayState(PLAYSTATE_LANDED_FAIR);
    if (postEvent) Event_Post(EVT_BALL_CALL, CALL_FOUL, static_cast<u32>(landingSurface));
    return;
  }
  // A foul counts as a strike only up to two; at two strikes the count stays unless the ball was
  // bunted. A bunt that brings the count to three strikes the batter out.
  if (gGame.strikes < 2 || gBall.bunt) {
    Game_CallStrike(0);
    if (gGame.strikes >= 3) {
      Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
      if (batter) {
        if (batter->batter) batter->batter->struckOut = 1;
        Batter_StrikeOut(batter);
      }
    }
  }
  if (postEvent) Event_Post(EVT_BALL_CALL, CALL_FOUL, static_cast<u32>(landingSurface));
  if (umpireCall) Ump_PlayCallMotion();
  Game_RequestPlayState(PLAYSTATE_FOUL);
}

void Stadium_UpdateBallCollision(Ball* ball) {
  if (ball->state == BALL_STATE_DEAD || ball->state == BALL_STATE_HELD) return;
  // The state is copied once, so all the branches below judge the step by the state it began in,
  // even after one of them requests another.
  const u8 S = gGame.playState;
  const i32 batted = S >= PLAYSTATE_BALL_IN_FLIGHT && S <= PLAYSTATE_GROUND_RULE_DOUBLE;
  u8 surface = 0;
  // Surfaces the ball flies through also return 1, with its velocity unchanged; that is how the
  // home run surface gets here.
  if (Stadium_BounceBall(ball, &surface, batted)) {
    Ball_ResetFlight(ball, 1);
    if (S == PLAYSTATE_BALL_IN_FLIGHT) {
      bool foul = false;
      if (ball->fielderTouched) {
        // A foul line is an axis with 0.1 ft of slack: x = -0.05 is fair, x = -0.2 is foul. A
        // fielder's touch settles it as fair before the position is looked at.
        ball->landedFair = 1;
      } else if (ball->position.x < -0.1f || ball->position.y < -0.1f) {
        ball->landedFair = 0;
        foul = true;
      } else {
        ball->landedFair = 1;
      }
      // Tested before the foul branch, so a ball meeting the pole is a home run even with its
      // centre slightly across the line.
      if (surface == STADIUM_SURFACE_HOME_RUN || surface == STADIUM_SURFACE_FOUL_POLE) {
        Stadium_CallHomeRun();
        Event_Post(EVT_BALL_CALL, CALL_HOME_RUN, surface);
        // The pole stops the flight, so the distance is taken now; a ball through the home run
        // surface gets its distance below, when it drops under field level.
        if (surface == STADIUM_SURFACE_FOUL_POLE) ball->homeRunDistance = DistanceFromHome(ball);
        for (i32 slot = 6; slot <= 8; ++slot) {
          if (IsFielderNearHomeRun(slot, ball)) Event_Post(EVT_HOME_RUN_NEAR_FIELDER, static_cast<u32>(slot), 0);
        }
      } else if (foul) {
        Stadium_CallFoulBall(1, surface, 1);
      } else {
        Game_RequestPlayState(PLAYSTATE_LANDED_FAIR);
        BaseRunner_MarkForcedRunners();
        Event_Post(EVT_BALL_CALL, CALL_FAIR, surface);
        Event_Post(EVT_BALL_ON_GROUND, surface, 0);
      }
      // Zero means not yet set, so only the first contact is recorded.
      if (gGame.firstTouchDistance == 0.0f) gGame.firstTouchDistance = DistanceFromHome(ball);
    } else if (S == PLAYSTATE_LANDED_FAIR &&
               (surface == STADIUM_SURFACE_HOME_RUN || surface == STADIUM_SURFACE_FOUL_POLE)) {
      // The ball had already landed fair, so leaving the park now is worth two bases.
      Stadium_CallGroundRuleDouble();
    }
    if (IsGround(surface)) Event_Post(EVT_BALL_ON_GROUND, surface, 0);
    if (IsObject(surface)) Event_Post(EVT_BALL_HIT_OBJECT, surface, 0);
  }
  const Vec3 p = ball->position;
  // More than 1 ft under the field, the ball has dropped out of the park without a call from a
  // surface.
  if (p.z < -1.0f) {
    if (S == PLAYSTATE_LANDED_FAIR && ball->landedFair) Stadium_CallGroundRuleDouble();
    else if (S == PLAYSTATE_BALL_IN_FLIGHT || S == PLAYSTATE_LANDED_FAIR) Stadium_CallFoulBall(1, STADIUM_SURFACE_CROWD, 0);
  }
  if (p.z < 0.0f && S == PLAYSTATE_HOME_RUN && ball->homeRunDistance == 0.0f) ball->homeRunDistance = DistanceFromHome(ball);
  if (p.z < -1.0f) {
    // Each step spent down there keeps 80% of the speed: 50 ft/s becomes 40, then 32.
    Vec3 v = ball->velocity;
    Ball_SetVelocity(ball, Vec3{v.x * 0.8f, v.y * 0.8f, v.z * 0.8f}, 0);
  }
  if (S == PLAYSTATE_LANDED_FAIR && !ball->fielderTouched) {
    // The negative factor steps back along the velocity: at 120 ft/s and time scale 1, q lies 2 ft
    // behind p.
    const f32 k = -ball->timeScale / 60.0f;
    const f32 qx = p.x + ball->velocity.x * k, qy = p.y + ball->velocity.y * k;
    const f32 d = DistanceFromHome(ball);
    bool foul = false;
    // Short of 90 ft a rolling ball is foul once 3 ft over the line, or just over it when almost
    // stopped, since it could still roll back. Beyond that only the step that crosses the base's
    // distance decides: qx = 89 and p.x = 91 with p.y = -1 is foul, but crossing the line later is
    // not.
    if (d < 90.0f && (p.x < -3.0f || p.y < -3.0f || ((p.x < -0.1f || p.y < -0.1f) && ball->horizontalSpeed < 1.0f)))
      foul = true;
    if (p.x >= 90.0f && qx < 90.0f && p.y < -0.1f) foul = true;  // past first base in foul ground
    if (p.y >= 90.0f && qy < 90.0f && p.x < -0.1f) foul = true;  // past third base
    if (foul) Stadium_CallFoulBall(1, STADIUM_SURFACE_GRASS, 1);
  }
}
