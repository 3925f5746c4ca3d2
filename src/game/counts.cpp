// Counts, outs, innings and the end of the game: the score situation kept
// in the game block. Runs are the box score's.
#include "base/event.h"
#include "camera/camera.h"
#include "game/game_local.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "play/play.h"
#include "play/roles.h"

namespace {

// Keeps the count, the outs and the half-inning in gGame and announces changes through Event_Post.
// A called pitch first has its code rewritten, so the event carries the final code. A third strike
// only marks the batter, while a fourth ball or a hit batter awards bases and clears the count.
// Reaching three outs changes nothing by itself: Game_ChangeHalfInning has to be called to swap
// the sides. In the Ziv Azuz mode calls are announced but not counted, and Duel_IsGameOver decides
// the end.
constexpr i32 GAME_MODE_NO_OUTS = 2;
constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 POSITION_PITCHER = 1;

// Without settings the mode reads as 0, which matches neither special mode, so the ordinary rules
// apply.
i32 GameMode() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] : 0; }

// A called (looking) strike rewrites the pitch-call code to its "called"
// form and pins the location and zone codes to that form's cell.
struct LookingRemap {
  u8 before;
  u8 after;
  u8 location;
  u8 zone;
};
// Several codes can share one called form: 15, 20 and 21 all become 16 at location 48, zone 20. No
// called form is itself listed as a code to match, so a code already rewritten stays as it is.
constexpr LookingRemap kLookingRemaps[] = {
    {10, 11, 39, 10},  //
    {15, 16, 48, 20},  {20, 16, 48, 20}, {21, 16, 48, 20},  //
    {22, 17, 49, 22},  //
    {19, 18, 50, 24},  {23, 18, 50, 24}, {24, 18, 50, 24},  //
    {14, 13, 41, 14},  //
    {3, 8, 32, 4},     {4, 8, 32, 4},    {9, 8, 32, 4},  //
    {2, 7, 30, 2},     //
    {0, 6, 20, 0},     {1, 6, 20, 0},    {5, 6, 20, 0},  //
};
static_assert(sizeof(kLookingRemaps) / sizeof(kLookingRemaps[0]) == 16);

// A ball maps a called form back to the plain pitch-call code.
constexpr u8 kBallRemaps[][2] = {{11, 10}, {16, 20}, {17, 22}, {18, 24}, {13, 14}, {8, 4}, {7, 2}, {6, 0}};

PlayerBatter* CurrentBatterPart() {
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  return batter ? batter->batter : nullptr;
}

}  // namespace

void Game_ChangeHalfInning() {
  gGame.half += 1;
  // From half 0 to 1 the inning stays; from 1 back to 0 it goes up by one. In Ziv Azuz the second
  // branch is always taken, so the visitors keep batting and every change adds an inning.
  if (gGame.half < 2 && GameMode() != GAME_MODE_ZIV_AZUZ) {
    gGame.homeBatting = 1;
    BattingTeam = HomeTeam;
    FieldingTeam = VisitorTeam;
  } else {
    gGame.half = 0;
    gGame.homeBatting = 0;
    BattingTeam = VisitorTeam;
    FieldingTeam = HomeTeam;
    gGame.inning += 1;
  }
  gGame.outs = gGame.balls = gGame.strikes = 0;
  FieldSlot_ClearAll();
  if (BattingTeam) Team_BeginBatting(BattingTeam);
  if (FieldingTeam) Team_BeginFielding(FieldingTeam);
  Event_Post(EVT_HALF_INNING, static_cast<u32>(gGame.half), static_cast<u32>(gGame.inning));
}

void Game_AddOut() {
  const i32 mode = GameMode();
  if (mode != GAME_MODE_NO_OUTS && mode != GAME_MODE_ZIV_AZUZ) gGame.outs += 1;
  if (mode != GAME_MODE_ZIV_AZUZ) gGame.settleTimer = 0.0f;
}

// The last event argument is 1 for a swing and 2 for a strike looking. With postEvent 0 the strike
// still counts and the code is still rewritten.
void Game_CallStrike(i32 postEvent) {
  const int swung = Batter_HasSwung();
  if (GameMode() == GAME_MODE_ZIV_AZUZ) {
    if (postEvent) Event_Post(EVT_STRIKE, gGame.pitchCallCode, swung ? 1 : 2);
    return;
  }
  gGame.strikes += 1;
  if (swung) {
    if (postEvent) Event_Post(EVT_STRIKE, gGame.pitchCallCode, 1);
  } else {
    for (const LookingRemap& r : kLookingRemaps) {
      if (r.before != gGame.pitchCallCode) continue;
      gGame.pitchCallCode = r.after;
      gGame.locationCode = r.location;
      gGame.zoneCode = r.zone;
      break;
    }
    if (postEvent) Event_Post(EVT_STRIKE, gGame.pitchCallCode, 2);
  }
  if (gGame.strikes >= 3)
    if (PlayerBatter* batter = CurrentBatterPart()) batter->struckOut = 1;
}

void Game_CallBall() {
  gGame.balls += 1;
  for (const auto& r : kBallRemaps) {
    if (r[0] != gGame.pitchCallCode) continue;
    gGame.pitchCallCode = r[1];
    break;
  }
  const int hitByPitch = Ball_IsHitByPitch();
  if (GameMode() == GAME_MODE_ZIV_AZUZ) {
    // Takes back the increment made at the top, so the balls stay unchanged in this mode.
    gGame.balls -= 1;
    if (hitByPitch) {
      Event_Post(EVT_HIT_BY_PITCH, 0, 0);
    } else {
      Event_Post(EVT_BALL, gGame.pitchCallCode, 0);
    }
    return;
  }
  Event_Post(EVT_BALL, gGame.pitchCallCode, 0);
  if (gGame.balls < 4 && !hitByPitch) return;
  // A fourth ball that also hits the batter is scored as a hit by pitch, not as a walk.
  if (hitByPitch) {
    BaseRunner_AwardBases(EVT_HIT_BY_PITCH);
    if (BattingTeam) {
      BattingTeam->hitBatsmen += 1;
      const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
      if (batter && batter->lineupPosition == POSITION_PITCHER) BattingTeam->pitcherHit = 1;
    }
  } else {
    BaseRunner_AwardBases(EVT_WALK);
  }
  gGame.balls = gGame.strikes = 0;
}

int Game_IsGameOver() {
  if (GameMode() == GAME_MODE_ZIV_AZUZ) return Duel_IsGameOver();
  const i32 innings = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
  if (gGame.inning < innings) return 0;
  const i32 d = GStats_GetTeamRuns(0) - GStats_GetTeamRuns(1);
  // With d negative team 1 leads. In the last inning at 3 to 4, d is -1: the game ends on the
  // third out of half 0, or at once in half 1. A lead for team 0 needs the third out of half 1,
  // and a tie plays on.
  if (d < 0 && gGame.half == 0 && gGame.outs >= 3) return 1;
  if (d < 0 && gGame.half == 1) return 1;
  if (d != 0 && gGame.half == 1 && gGame.outs >= 3) return 1;
  return 0;
}

void Game_OnThirdOut() {
  Cutscene_SetInningOver();
  Event_Post(EVT_HALF_INNING_OVER, 0, 0);
}

u32 Game_Save(u8* buffer) {
  // A null buffer only asks for the size.
  if (!buffer) return GAME_SAVE_SIZE;
  WriteLE32(buffer + GAME_SAVE_INNING, static_cast<u32>(gGame.inning));
  WriteLE32(buffer + GAME_SAVE_HALF, static_cast<u32>(gGame.half));
  WriteLE32(buffer + GAME_SAVE_HOME_BATTING, static_cast<u8>(gGame.homeBatting));
  return GAME_SAVE_SIZE;
}

i32 Game_GetOuts() { return gGame.outs; }
i32 Game_GetPitchZoneCode() { return gGame.zoneCode == 0xFF ? -1 : gGame.zoneCode; }
