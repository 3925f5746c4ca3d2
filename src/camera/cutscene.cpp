// The cut-scene player: the pending scene, its start, the per-update run of
// its actor script, the events it posts, the listener that notes the play
// and the substitutions, and the finish flow that decides what follows a
// scene. The choice of the scenes is in cutscene_choose.cpp, of their
// scripts in cutscene_script.cpp, their preparation in cutscene_prepare.cpp.
#include "base/event.h"
#include "camera/camera.h"
#include "camera/cutscene.h"
#include "camera/cutscene_player.h"
#include "core/appdir.h"
#include "core/gameinit.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "platform/sys.h"
#include "play/ai.h"
#include "play/fielder.h"
#include "play/play.h"
#include "roster/lineup.h"

namespace {

constexpr u32 GAME_MODE_ZIV_AZUZ = 3;
constexpr u32 CALL_IN_PLAY = 0;
constexpr u32 OUT_KIND_FORCED = 1;
constexpr u32 OUT_KIND_TAGGED = 2;
constexpr i32 FRAME_CUE = 10;
constexpr i32 FRAME_LATE_CUE = 300;
constexpr i32 ALIGNMENT_PLAY_OVER = 2;
// Codes of the pitcher's pick-off throw and of the batter's reaction.
constexpr u8 CODE_PICKOFF = 49;
constexpr u8 CODE_BATTER_REACTION = 120;
// Scripts of scenes 54-56 after which the batter is introduced at once.
constexpr i16 SCRIPT_SAFE_AT_FIRST_02 = 33;
constexpr i16 SCRIPT_SAFE_AT_FIRST_03 = 34;


const u8 kListenerCodes[] = {EVT_LINEUP_SET, EVT_BALL_CALL, EVT_BALL_CAUGHT, EVT_FLY_CAUGHT, EVT_BATTER_OFFERS,
                             EVT_STRIKE, EVT_OUT_AT_BASE, EVT_PLAYER_OUT, CODE_PICKOFF, CODE_BATTER_REACTION,
                             EVT_CUTSCENE_START, EVT_CUTSCENE_END, 0};

CutscenePlayer s;
EventListener sListener;

void Clear() {
  s = CutscenePlayer{};
  s.script = -1;
}

bool IsDuel() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }

bool IsComputer(const GameTeam* team) {
  const TeamControl* control = team ? Team_GetControl(team) : nullptr;
  return control && TeamControl_GetControl(control) != 0;
}

void Post(u8 code, i32 a, i32 b) { Event_Post(code, static_cast<u32>(a), static_cast<u32>(b)); }

// A lineup change: the kind of scene it is worth, from the substitution
// bits the game block keeps and where the new player stands.
void OnLineupSet(u32 side, u32 position) {
  if (position == s.substitution.position) return;
  GameTeam* team = side == 1 ? HomeTeam : VisitorTeam;
  const Player* player = team ? Team_GetPlayerAtPosition(team, static_cast<i32>(position)) : nullptr;
  const i32 slot = player ? player->fieldSlot : -1;
  const u32 bits = gGame.presentationRequests;
  u32 kind = 0;
  if ((bits & CUTSCENE_SUB_PITCHER) && slot == FIELDSLOT_PITCHER) {
    kind = CUTSCENE_SUB_PITCHER;
  } else if ((bits & CUTSCENE_SUB_BATTER) && slot == FIELDSLOT_BATTER) {
    kind = CUTSCENE_SUB_BATTER;
  } else if ((bits & CUTSCENE_SUB_RUNNER) && slot >= FIELDSLOT_RUNNER_FIRST && slot <= FIELDSLOT_RUNNER_THIRD) {
    kind = CUTSCENE_SUB_RUNNER;
  } else if (bits & CUTSCENE_SUB_FIELDER) {
    kind = CUTSCENE_SUB_FIELDER;
  }
  if (kind == 0) return;
  s.substitution.kind = kind;
  s.substitution.position = position;
  s.substitution.side = side;
  s.substitution.replaced = Lineup_GetLastReplacedPlayer();
}

void OnPlayerOut(u32 position, u32 kind) {
  if (kind != OUT_KIND_FORCED && kind != OUT_KIND_TAGGED) return;
  const Player* player = BattingTeam ? Team_GetPlayerAtPosition(BattingTeam, static_cast<i32>(position)) : nullptr;
  if (!player || player->fieldSlot < 0) return;
  s.play.outSlot = static_cast<u32>(player->fieldSlot);
  s.play.outRecorded = 1;
}

void ListenerCallback(const EventMessage* message) { Cutscene_OnEvent(message); }

// What follows the opening skipped and the inning scenes: the duel's
// pitcher; the first inning's defensive line-up; else mostly the batter,
// now and then the on-deck batter first.
void AfterInningScene() {
  if (IsDuel()) {
    Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
    Cutscene_SetPending(SCENE_PITCHER_INTRO);
    gGame.presentationRequests &= ~CUTSCENE_SUB_PITCHER;
  } else if (gGame.inning == 1) {
    Cutscene_SetPending(SCENE_DEFENSIVE_LINEUP);
    Game_RequestPlayState(PLAYSTATE_CATCHER_BALL);
  } else if (Game_RandomInt("Cutscenes", 1225) % 100 >= 20) {
    Cutscene_NextBatter();
  } else {
    Cutscene_SetPending(SCENE_ON_DECK);
  }
}

void FinishOpening() {
  Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
  if (Game_ShouldSkipPresentation()) {
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  } else if (s.skipped) {
    AfterInningScene();
  } else {
    Cutscene_StartInningScene();
  }
}

// The batter has been introduced: the substitutions still to show, the
// computer's mound visit, or the pitch.
void FinishBatterIntro() {
  const u32 bits = gGame.presentationRequests;
  if (!IsComputer(FieldingTeam)) {
    if (IsDuel() && bits != 0) Cutscene_QueueSubstitutionScenes();
    gGame.presentationRequests = 0;
    Cutscene_ToGame();
    return;
  }
  if (bits != 0) {
    Cutscene_QueueSubstitutionScenes();
    // A change the listener found no scene for leaves nothing to wait for.
    if (s.pending == 0) Cutscene_ToGame();
  } else if (FieldingTeam->moundVisit != 0) {
    GStats_SnapshotConfidence();
    Team_FlagVisitWarmBullpen(FieldingTeam);
    Cutscene_SetPending(SCENE_MOUND_VISIT);
  } else {
    gGame.presentationRequests = 0;
    Cutscene_ToGame();
  }
}

void FinishWalk() {
  // The charge of the mound leaves pending substitutions: the computer's
  // are made now, a person's screen takes over.
  if (AI_ApplyPendingSubstitutions() != 0) return;
  if (s.chargedMound) {
    s.chargedMound = 0;
    Cutscene_NextBatter();
    return;
  }
  Cutscene_AfterCloseUp();
}

}  // namespace

CutscenePlayer* Cutscene_GetPlayer() { return &s; }

void Cutscene_Init() {
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "Cutscene", ListenerCallback, kListenerCodes);
  Clear();
}

void Cutscene_OnEvent(const EventMessage* message) {
  const u32 a = message->a;
  const u32 b = message->b;
  CutscenePlayRecord& play = s.play;
  switch (message->code) {
    case EVT_LINEUP_SET:
      OnLineupSet(a, b);
      break;
    case EVT_PLAYER_OUT:
      OnPlayerOut(a, b);
      break;
    case EVT_OUT_AT_BASE:
      if (!play.outRecorded) {
        play.catchBase = a;
        play.catchSlot = b;
      }
      break;
    case CODE_BATTER_REACTION:
      play.batterReaction = 1;
      break;
    case CODE_PICKOFF:
      play.pickOff = 1;
      break;
    case EVT_BALL_CAUGHT:
      if (!play.firstTouch) {
        play.firstTouch = 1;
        play.firstTouchSlot = a;
      }
      break;
    case EVT_BALL_CALL:
      if (a == CALL_IN_PLAY) play.ballInPlay = 1;
      break;
    default:  // 22, 24, 65, 54, 53: nothing to note
      break;
  }
}

void Cutscene_SetPending(i32 scene) { s.pending = static_cast<i8>(scene); }
void Cutscene_ClearPending() { s.pending = 0; }

void Cutscene_StartPending() {
  if (s.pending == 0) return;
  if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2) AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
  s.startRequest = 1;
}

void Cutscene_StartScene4() {
  s.pending = SCENE_GAME_OVER;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_CUTSCENE2);
  s.gameOver = 1;
}

int Cutscene_Play() {
  s.startRequest = 0;
  if (s.pending == 0) {
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
    return 0;
  }
  const i32 scene = Cutscene_PrepareScene(s.pending);
  const i32 script = Cutscene_ChooseScript(scene);
  s.pending = 0;
  s.scene = static_cast<u8>(scene);
  if (script < 0) {
    // Nothing to show: what follows the scene follows at once, and the
    // player is idle again (it does not wait for a script's end).
    s.playing = 0;
    Cutscene_OnFinished();
    return 0;
  }
  CutScript_Start(static_cast<i16>(script));  // also cuts the cut-scene camera to the script's first view
  s.script = static_cast<i16>(script);
  s.playing = 1;
  s.skipped = 0;
  s.frame = 0;
  s.replayFinished = 0;
  if (gPlayState.ballFielder >= 0) {
    if (Player* fielder = FieldSlot_GetPlayer(gPlayState.ballFielder)) Fielder_SetAlignment(fielder, ALIGNMENT_PLAY_OVER);
    Fielder_SetBallFielder(-1);
  }
  s.substitution.replaced = nullptr;
  Post(EVT_CUTSCENE_START, script, scene);
  return 1;
}

void Cutscene_Update() {
  if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_CUTSCENE2) return;
  s.presentationMode = APPDIR_MODE_CUTSCENE2;
  HUD_SetSavedMode(APPDIR_MODE_CUTSCENE2);
  if (s.startRequest && !Cutscene_Play()) {
    // Nothing was pending, or the scene had no script and has been
    // finished already.
    s.frame += 1;
    return;
  }
  Cutscene_RunScene(s.playing ? CutScript_Run() : CUTSCRIPT_NONE);
}

void Cutscene_RunScene(i32 scriptResult) {
  if (s.playing) {
    if (scriptResult == CUTSCRIPT_END || scriptResult == CUTSCRIPT_BAD || s.skipped) {
      // A script stopped on a bad byte would never end without a button.
      if (scriptResult == CUTSCRIPT_BAD && !s.skipped)
        Sys_Trace("cut-scene %d: script %d stopped on a bad byte; the scene ends", static_cast<int>(s.scene),
                  static_cast<int>(s.script));
      if (s.skipped) Post(EVT_CUTSCENE_SKIPPED, s.scene, 0);
      Post(EVT_CUTSCENE_END, s.script, s.scene);
      s.playing = 0;
    } else if (s.frame == FRAME_CUE) {
      Post(EVT_CUTSCENE_CUE, s.script, s.scene);
    } else if (s.frame == FRAME_LATE_CUE) {
      Post(EVT_CUTSCENE_LATE_CUE, s.script, s.scene);
    }
  }
  if (!s.playing) Cutscene_OnFinished();
  s.frame += 1;
}

void Cutscene_ToGame() {
  Game_RequestPlayState(PLAYSTATE_RESET);
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
}

void Cutscene_NextBatter() {
  Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
  Cutscene_SetPending(SCENE_BATTER_INTRO);
}

void Cutscene_AfterCloseUp() {
  if (HUD_PitcherConfidenceShift() && !HUD_GetStatPanelShown() && !(FieldingTeam && FieldingTeam->moundVisit != 0)) {
    Cutscene_SetPending(SCENE_PITCHER_CLOSE_UP);
  } else {
    Cutscene_NextBatter();
  }
}

void Cutscene_OnFinished() {
  const i32 scene = s.scene;
  s.finishedScene = s.scene;
  switch (scene) {
    case SCENE_OPENING:
      FinishOpening();
      break;
    case SCENE_PITCHER_INTRO:
    case SCENE_BATTER_CURTAIN_CALL:
    case SCENE_PITCHER_CLOSE_UP:
      Cutscene_NextBatter();
      break;
    case SCENE_BATTER_INTRO:
      FinishBatterIntro();
      break;
    case SCENE_GAME_OVER:
      s.gameOver = 0;
      GameInit_RequestGameToShell();
      break;
    case SCENE_START_OF_INNING:
    case SCENE_SEVENTH_INNING_STRETCH:
      AfterInningScene();
      break;
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 61:
      Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
      Cutscene_StartInningScene();
      break;
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
    case 60:
      Cutscene_AfterCloseUp();
      break;
    case 48: case 49: case 50: case 51:
      Cutscene_ToGame();
      s.substitution.position = 0;
      break;
    case 52:
      Cutscene_FinishInjury();
      break;
    case SCENE_DEFENSIVE_LINEUP:
      Cutscene_SetPending(SCENE_PITCHER_INTRO);
      break;
    case 54: case 55: case 56:
      if (s.script == SCRIPT_SAFE_AT_FIRST_02 || s.script == SCRIPT_SAFE_AT_FIRST_03) {
        Cutscene_NextBatter();
      } else {
        Cutscene_AfterCloseUp();
      }
      break;
    case 57:
      if (GStats_IsNotableAtBat()) {
        Cutscene_SetPending(SCENE_BATTER_CURTAIN_CALL);
      } else {
        Cutscene_AfterCloseUp();
      }
      break;
    case 58:
      FinishWalk();
      break;
    case SCENE_ON_DECK:
      if (gGame.playState == PLAYSTATE_HALF_CHANGE) Batter_AdvanceBattingOrder();
      Cutscene_ToGame();
      break;
    case 65:
      Cutscene_SetPending(SCENE_PITCHER_SUBSTITUTION);
      break;
    case 68:
      // The batter of the duel's outro is its own: the landed teams keep no
      // spare player to swap back.
      if (Duel_IsSideSwapPending()) {
        Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
        Cutscene_SetPending(SCENE_DUEL_PITCHER_SWITCH);
      } else {
        Cutscene_NextBatter();
      }
      break;
    case SCENE_DUEL_PITCHER_SWITCH:
      if (Duel_LastTurnPitcherWon()) {
        Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
        Cutscene_SetPending(SCENE_START_OF_INNING);
      } else {
        Cutscene_NextBatter();
      }
      break;
    default:  // 0, 5, 7, 8, 18-35, 59, 63, 70-76 and any id from 77 on
      Cutscene_ToGame();
      break;
  }
  if (!s.playing) {
    s.scene = 0;
    s.script = -1;
    s.skipped = 0;
  }
}

void Cutscene_SetInningOver() { s.play.inningOver = 1; }

void Cutscene_ResetPlayRecord() {
  s.play = CutscenePlayRecord{};
  s.play.outsAtSetup = static_cast<u32>(gGame.outs);
}

void Cutscene_SetReplayFinished() { s.replayFinished = 1; }
int Cutscene_IsPlaying() { return s.playing ? 1 : 0; }
i32 Cutscene_GetPending() { return s.pending; }
i32 Cutscene_GetLastEnded() { return s.finishedScene; }
void Cutscene_SetSkipFlag() { s.skipped = 1; }
int Cutscene_GetSkipFlag() { return s.skipped ? 1 : 0; }

void Cutscene_ClearPresentationMode() {
  s.presentationMode = APPDIR_MODE_GAME;
  HUD_SetSavedMode(APPDIR_MODE_GAME);
}

i32 Cutscene_GetCurrentNumber() { return s.scene; }

void Cutscene_ExitMode(u8) {}
