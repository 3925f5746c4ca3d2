// The choice of the scenes between plays: after a play (the third out, an
// out, a runner safe), after a walk or hit batsman, after a home run, for
// an injury and for the substitutions; the inning scenes.
#include "camera/camera.h"
#include "camera/cutscene_player.h"
#include "core/appdir.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/play.h"
#include "play/roles.h"
#include "render/scene.h"
#include "render/stadium.h"

namespace {

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr u8 BATTER_REACTION_STATE = 10;
constexpr f32 NEAR_DUGOUT_FT = 50.0f;
constexpr f32 CALLED_STRIKE_TO_TRAXA = 0.5f;
constexpr f32 BATTER_GONE_PROGRESS = 0.5f;
// The batter hit by the pitch is helped up beside the plate, ft.
constexpr f32 PLATE_X = 0.625f;
constexpr f32 PLATE_Y = 0.625f;


// By the fielder's slot 0-8: the end-of-inning scene of scenes 9-17 and
// the pop-fly scene of scenes 36-44.
constexpr i32 kEndOfInningScene[9] = {13, 12, 9, 10, 11, 14, 15, 16, 17};
// Both tables follow slot order, not scene order: slot 0 gives scene 40 here and slot 2 gives 36.
// They have nine entries, so a slot must be checked against FIELDSLOT_RIGHT_FIELD before it is
// used as an index.
constexpr i32 kPopFlyScene[9] = {40, 39, 36, 37, 38, 41, 42, 43, 44};
// The injury motions of notice kinds 1-4, and those drawn for the others.
constexpr i32 INJURY_MOTION_KIND_1 = 381;
// The count of four is repeated in the modulo that Cutscene_ChooseInjuryScene draws with, so the
// two must change together.
constexpr i32 kOtherInjuryMotions[4] = {399, 400, 385, 386};

bool IsDuel() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }

// Nine innings stand in when no settings are loaded.
i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }

// The batting side leads by at least one in the bottom of the scheduled
// last inning or later: this play ends the game.
bool EndsTheGame() {
  // With nine innings scheduled, a 5-4 lead for the batting side in the bottom of the ninth gives
  // 1 and ends the game. A 4-4 tie gives 0, and the eighth inning fails at the first test.
  if (gGame.inning < ScheduledInnings() || gGame.half != 1 || !BattingTeam) return false;
  const i32 side = Team_GetSide(BattingTeam);
  return GStats_GetTeamRuns(side) - GStats_GetTeamRuns(1 - side) >= 1;
}

// Accepts null, so callers can pass a slot lookup straight in even when the slot is empty.
void Hide(Player* player) {
  if (player && player->character) Char_SetState(player->character, 0);
}

// The fielder within 50 ft of his own dugout steps.
bool NearHisDugout(const Player* fielder) {
  // A fielder without a character or a team has no distance to measure and counts as not near.
  if (!fielder || !fielder->character || !fielder->team) return false;
  const f32* steps = Stadium_GetMarkerPosition(fielder->team->side == 1 ? STADIUM_MARKER_DUGOUTSTEPS_HOME
                                                                        : STADIUM_MARKER_DUGOUTSTEPS_AWAY);
  const f32 dx = fielder->character->position[0] - steps[0];
  const f32 dy = fielder->character->position[1] - steps[1];
  // Squares are compared, so no root is needed, and height is ignored. Offsets of 30 and 40 ft
  // give 900 + 1600 = 2500, which still counts as near.
  return dx * dx + dy * dy <= NEAR_DUGOUT_FT * NEAR_DUGOUT_FT;
}

// The third out: the pitcher's scene after a strikeout or a notable half,
// else the fielder who walks off near his dugout.
i32 EndOfInningScene(bool struckOut) {
  const CutscenePlayRecord& play = Cutscene_GetPlayer()->play;
  if (struckOut) return SCENE_STRIKEOUT_END_OF_INNING;
  if (GStats_IsTenseScorelessHalfInning() || GStats_IsBadHalfInningForPitcher()) return SCENE_PITCHER_END_OF_INNING;
  // -1 means that no fielder has been found yet. The man who touched the ball first is preferred,
  // and the search below runs only if he is not near his dugout.
  i32 slot = -1;
  if (play.firstTouch && play.firstTouchSlot <= FIELDSLOT_RIGHT_FIELD &&
      NearHisDugout(FieldSlot_GetPlayer(static_cast<i32>(play.firstTouchSlot))))
    slot = static_cast<i32>(play.firstTouchSlot);
  // The slot test in the condition ends the loop at the first match, so the lowest slot from the
  // catcher up wins.
  for (i32 n = FIELDSLOT_CATCHER; slot < 0 && n <= FIELDSLOT_RIGHT_FIELD; ++n)
    if (NearHisDugout(FieldSlot_GetPlayer(n))) slot = n;
  // With nobody near the steps, the right fielder's scene is the fallback, so the third out always
  // gets a scene.
  return kEndOfInningScene[slot < 0 ? FIELDSLOT_RIGHT_FIELD : slot];
}

void PopFlyScene() {
  const CutscenePlayRecord& play = Cutscene_GetPlayer()->play;
  // If no fielder in range touched the ball first, the pending scene is left alone, and the caller
  // may then go back to the game with nothing to show.
  if (play.firstTouch && play.firstTouchSlot <= FIELDSLOT_RIGHT_FIELD)
    Cutscene_SetPending(kPopFlyScene[play.firstTouchSlot]);
}

// An out made on the play (not the third). -> 0 when a called third strike
// swiped to the pitch's Traxa view, which leaves everything else as it is.
int OutScene(bool struckOut) {
  const CutscenePlayRecord& play = Cutscene_GetPlayer()->play;
  // The base and the fielder come from the out-at-base event. Cutscene_OnEvent stops updating them
  // once outRecorded is set, so they describe the first out of a double play.
  const u32 base = play.catchBase;
  const u32 fielder = play.catchSlot;
  // Either middle infielder may take the throw at second base.
  const bool secondBaseman = fielder == FIELDSLOT_SECOND_BASE || fielder == FIELDSLOT_SHORTSTOP;
  if (struckOut) {
    // Drawn before the swing is tested, so a swinging strikeout uses up a random number too.
    // Moving the draw into the condition would change the sequence of later draws.
    const f32 r = Game_RandomFloat("Cutscenes", 3018);
    if (!Batter_HasSwung() && r < CALLED_STRIKE_TO_TRAXA) {
      Swipe_Start(APPDIR_MODE_TRAXA, 0.0f);
      return 0;
    }
    Cutscene_SetPending(SCENE_STRIKEOUT);
  } else if (play.pickOff) {
    // A base and fielder pair that matches none of these lines sets no scene. Unlike the
    // recorded-out branch, this one does not fall back to the pop-fly scenes.
    if (base == 1 && fielder == FIELDSLOT_FIRST_BASE) Cutscene_SetPending(70);
    if (base == 2 && secondBaseman) Cutscene_SetPending(71);
    if (base == 3 && fielder == FIELDSLOT_THIRD_BASE) Cutscene_SetPending(72);
  } else if (BaseRunner_IsAnyRunnerStealing()) {
    if (base == 1 && fielder == FIELDSLOT_FIRST_BASE) Cutscene_SetPending(73);
    if (base == 2 && secondBaseman) Cutscene_SetPending(74);
    if (base == 3 && fielder == FIELDSLOT_THIRD_BASE) Cutscene_SetPending(75);
    if (base == 4 && fielder == FIELDSLOT_CATCHER) Cutscene_SetPending(76);
  } else if (play.outRecorded) {
    // A draw below 2 passes over the base scenes even where one would fit, which leaves the choice
    // to PopFlyScene.
    if (Cutscene_RandomIndex(1, 5) >= 2) {
      if (base == 1 && (fielder == FIELDSLOT_PITCHER || fielder == FIELDSLOT_FIRST_BASE)) Cutscene_SetPending(45);
      if (base == 2 && secondBaseman) Cutscene_SetPending(46);
      if (base == 3 && (fielder == FIELDSLOT_PITCHER || fielder == FIELDSLOT_THIRD_BASE)) Cutscene_SetPending(47);
    }
    // Also reached for an out at home, base 4, which has no scene of its own in this branch.
    if (Cutscene_GetPending() == 0) PopFlyScene();
  } else {
    PopFlyScene();
  }
  return 1;
}

// After the play's action replay.
void AfterReplay() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  // Used up here, so that the next call of Cutscene_ChooseAfterPlay chooses from the play again.
  s.replayFinished = 0;
  const GamePlayerLine* line = GStats_FindBiggestConfidenceChange();
  const PlayerRecord* player = line ? GStats_GetLinePlayer(line) : nullptr;
  // Cutscene_ChooseAfterPlay returns right after this function and never gets to its own clearing
  // of the flag.
  s.play.pickOff = 0;
  if (gGame.outs >= 3) {
    Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
    Cutscene_StartInningScene();
    return;
  }
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!BaseRunner_IsAnyRunnerStealing()) {
    const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
    if (s.play.batterReaction) {
      if (batter && batter->character) Char_SetState(batter->character, BATTER_REACTION_STATE);
      s.play.batterReaction = 0;
    } else if (!HUD_GetStatPanelShown() && player && pitcher && player == pitcher->record) {
      Cutscene_StartPitcherCloseUp();
    } else {
      Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
      Cutscene_SetPending(SCENE_BATTER_INTRO);
      return;
    }
  }
  // A batter who is out or more than halfway along is done, so the next one is introduced. At
  // exactly 0.5 or less he is still at bat, and the game resumes with the pitch.
  if (BaseRunner_IsOut(batter) || BaseRunner_GetProgress(batter) > BATTER_GONE_PROGRESS) {
    Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
    Cutscene_SetPending(SCENE_BATTER_INTRO);
  } else {
    Game_RequestPlayState(PLAYSTATE_RESET);
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  }
}

void ClearSubstitutions() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  s.substitution = CutsceneSubstitution{};
  gGame.presentationRequests = 0;
  s.injuredPlayer = nullptr;
  // Only a queued scene needs this state. With none pending, FinishBatterIntro sends the
  // computer's side back to the game itself.
  if (s.pending != 0) Game_RequestPlayState(PLAYSTATE_CATCHER_BALL);
}

}  // namespace

// Runs in two passes around the action replay. Without a finished replay it fills in the play
// record and picks a scene from it; once replayFinished is set, AfterReplay decides what follows
// instead.
void Cutscene_ChooseAfterPlay() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  CutscenePlayRecord& play = s.play;
  const bool struckOut = gGame.strikes >= 3;
  if (Game_ShouldSkipPresentation()) {
    Game_RequestPlayState(gGame.outs >= 3 ? PLAYSTATE_HALF_CHANGE : PLAYSTATE_RESET);
    return;
  }
  if (s.replayFinished) {
    AfterReplay();
    return;
  }
  // Compares with the outs stored by Cutscene_ResetPlayRecord: 1 at setup and 2 now means an out
  // was made.
  play.outMade = play.outsAtSetup < static_cast<u32>(gGame.outs) ? 1 : 0;
  play.scorerSlot = 0;
  // The first slot whose last base is 4, home, is kept and ends the loop; 0 means nobody scored.
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_SECOND && play.scorerSlot == 0; ++slot)
    if (BaseRunner_GetLastBase(FieldSlot_GetPlayer(slot)) == 4) play.scorerSlot = static_cast<u32>(slot);
  play.runnersOn = 0;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    if (FieldSlot_GetPlayer(slot)) play.runnersOn = 1;
  // Tested before outMade because a third out raises the out count too and would otherwise get an
  // ordinary out scene.
  if (play.inningOver) {
    Cutscene_SetPending(EndOfInningScene(struckOut));
    Game_RequestPlayState(PLAYSTATE_SCENE_ENDED);
  } else if (play.outMade) {
    if (!OutScene(struckOut)) return;
  } else if (play.ballInPlay) {
    const i32 base = BaseRunner_GetLastBase(FieldSlot_GetPlayer(FIELDSLOT_BATTER));
    // First, second and third base give scenes 54, 55 and 56. A batter who reached home or no base
    // gets none.
    if (base >= 1 && base <= 3) Cutscene_SetPending(53 + base);
  }
  if (Cutscene_GetPending() == 0) {
    Game_RequestPlayState(PLAYSTATE_RESET);
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  }
  play.pickOff = 0;
  play.batterReaction = 0;
}

void Cutscene_ChooseAfterWalk() {
  // An injury comes before the skip test, so its scene is chosen even when presentation is being
  // skipped.
  if (HUD_IsInjuryNoticePending()) {
    Cutscene_ChooseInjuryScene();
    return;
  }
  if (Game_ShouldSkipPresentation() || EndsTheGame()) return;
  Cutscene_SetPending(SCENE_WALK);
  Game_RequestPlayState(PLAYSTATE_AFTER_PLAY_SCENE);
  Cutscene_HideRunnerForcedHome();
}

void Cutscene_HideRunnerForcedHome() {
  Player* third = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD);
  // Both bases must be home: a runner still on his way from third has lastBase 3 and stays
  // visible.
  if (third && third->runner && third->runner->destinationBase == 4 && third->runner->lastBase == 4) Hide(third);
}

void Cutscene_ChooseAfterHomeRun() {
  if (EndsTheGame()) {
    Cutscene_ChooseAfterPlay();
  } else {
    // Keeps a replay flag left set from sending the next Cutscene_ChooseAfterPlay into
    // AfterReplay.
    Cutscene_GetPlayer()->replayFinished = 0;
    Cutscene_SetPending(SCENE_HOME_RUN);
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  }
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) Hide(FieldSlot_GetPlayer(slot));
}

void Cutscene_ChooseInjuryScene() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  Player* injured = HUD_GetInjuryNoticePlayer();
  if (!injured) return;
  const i32 kind = HUD_GetInjuryNoticeClass();
  // Kinds 1-4 map in order to motions 381-384, so kind 3 gives 383. Any other kind draws one of
  // the four in the table.
  const i32 motion = kind >= 1 && kind <= 4 ? INJURY_MOTION_KIND_1 + kind - 1
                                             : kOtherInjuryMotions[Game_RandomInt("Cutscenes", 3418) % 4];
  s.injuredPlayer = injured;
  s.injuryMotion = static_cast<u16>(motion);
  s.injuryScene = 1;
  if (Ball_IsHitByPitch() && injured->fieldSlot == FIELDSLOT_BATTER && injured->character) {
    const bool left = injured->batter && injured->batter->batsLeftNow;
    // A left-handed batter is placed at (2.625, -3.375) and a right-handed one at (-4.375, 0.625).
    const f32 at[3] = {PLATE_X + (left ? 2.0f : -5.0f), PLATE_Y + (left ? -4.0f : 0.0f), 0.0f};
    Char_Teleport(injured->character, at);
  }
  Cutscene_SetPending(SCENE_INJURY);
  Game_RequestPlayState(PLAYSTATE_NEXT_BATTER);
}

void Cutscene_QueueSubstitutionScenes() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  // A duel reads the raw request bits; other games use the one kind that OnLineupSet settled on.
  const u32 bits = IsDuel() ? gGame.presentationRequests : s.substitution.kind;
  const Player* injured = s.injuredPlayer;
  if (bits & CUTSCENE_SUB_RUNNER) {
    if (injured && injured->fieldSlot < 0) {
      // The injured runner is off the field already: on with the batter.
      Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
      Cutscene_SetPending(SCENE_BATTER_INTRO);
      return;
    }
    Cutscene_SetPending(SCENE_PINCH_RUNNER);
  }
  // Only one scene can be pending, so each later test overrides the earlier ones. If the runner
  // and batter bits are both set, the pinch hitter's scene is the one shown.
  if (bits & CUTSCENE_SUB_FIELDER) Cutscene_SetPending(SCENE_DEFENSIVE_SUBSTITUTION);
  if (bits & CUTSCENE_SUB_PITCHER) {
    const bool injuredPitcher = injured && injured->record && PR_IsPitcher(injured->record);
    // A dominating starter gets a curtain call in place of the plain substitution scene, unless
    // the injured player is a pitcher.
    if (GStats_IsStarterDominating() && !injuredPitcher) {
      Cutscene_SetPending(SCENE_PITCHER_CURTAIN_CALL);
      if (bits & CUTSCENE_SUB_BATTER) Cutscene_SetPending(SCENE_PINCH_HITTER);
      ClearSubstitutions();
      return;
    }
    Cutscene_SetPending(SCENE_PITCHER_SUBSTITUTION);
  }
  if (bits & CUTSCENE_SUB_BATTER) Cutscene_SetPending(SCENE_PINCH_HITTER);
  ClearSubstitutions();
}

void Cutscene_StartInningScene() {
  // Only the top of the seventh, half 0, gets the stretch; the bottom of that inning opens like
  // the others.
  Cutscene_SetPending(gGame.inning == 7 && gGame.half == 0 ? SCENE_SEVENTH_INNING_STRETCH : SCENE_START_OF_INNING);
}

void Cutscene_StartPitcherCloseUp() { Cutscene_SetPending(SCENE_PITCHER_CLOSE_UP); }
