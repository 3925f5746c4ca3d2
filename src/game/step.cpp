// The simulation step: one fixed update step of the whole game, in a fixed
// order, and the slow-motion step around it.
#include "anim/anim.h"
#include "base/event.h"
#include "camera/camera.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "core/gameevent.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/game_local.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "online/online.h"
#include "play/play.h"
#include "render/render.h"
#include "save/savegame.h"
#include "sound/sound.h"

namespace {

constexpr u8 PREGAME_MODE_DEMONSTRATION = 9;
constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
// The shared world draw-skins whose animation state is reset every step.
constexpr i32 kSharedSkins[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 18, 19};
static_assert(sizeof(kSharedSkins) / sizeof(kSharedSkins[0]) == 14);
// Field slots of the batter and the left, centre and right fielders.
constexpr i32 SLOT_BATTER = 9;
constexpr i32 SLOT_LEFT_FIELD = 6;
constexpr i32 SLOT_RIGHT_FIELD = 8;
constexpr u8 ACTION_STATE_THROW = 5;
// Fielding control commands the reduced step acts on.
constexpr i32 COMMAND_THROW = 2;
constexpr i32 COMMAND_PITCH_METER = 6;
constexpr i32 TASK_CATCHING = 6;
// Controller slots the pause check looks at, and the special pair of
// controller indexes with which any controller acts for both sides.
constexpr int PAUSE_SLOTS = 5;
// With five slots the pause check scans 0 to 4, so a home index of 5 never equals a scanned slot;
// such a side is reached only through the pair test or the test for this value.
constexpr i32 ANY_HOME = 5;
constexpr i32 ANY_VISITOR = 4;

// Reads the byte afresh from the pregame record on each call, so it does not depend on
// gGame.settings having been filled in.
u8 PregameMode() { return Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE]; }

// Answers -1 for a missing team or control record. The pause check counts slots from 0, so -1
// matches no controller.
i32 ControllerOf(const GameTeam* team) {
  const TeamControl* control = team ? Team_GetControl(team) : nullptr;
  return control ? TeamControl_GetController(control) : -1;
}

// Both kinds of step pass through here. A slow-motion call begins as a reduced step, and if it
// then turns into a full one, RunStep calls this again and sets fullStep to 1.
void BeginStep(f32 dt, i32 full) {
  gGame.stepInProgress = 1;
  gGame.stepRandomPosition = Game_GetRandomPosition();
  gGame.fullStep = full;
  gGame.drawCount = 0;
  gGame.stepLength = dt;
}

// Bat 0 takes the look of the batter's figure and bat 1 that of background slot 0. Without a
// figure or model the look is not set in this step, but both bats are still advanced.
void UpdateBats(f32 dt) {
  Player* batter = FieldSlot_GetPlayer(SLOT_BATTER);
  if (batter) {
    if (CharBody* c = Player_GetCharacter(batter); c && c->model) Bat_SetHolderLook(&gGameBats[0], &c->model->look);
  }
  if (CharBody* onDeck = Char_GetBackgroundSlot(0); onDeck && onDeck->model)
    Bat_SetHolderLook(&gGameBats[1], &onDeck->model->look);
  Bat_Update(&gGameBats[0], dt);
  Bat_Update(&gGameBats[1], dt);
}

// The update-on-query switch is global, so it is forced on for the particles only and then put
// back to what the caller had, which need not be 0.
void UpdateParticles(f32 dt) {
  int saved = DrawSkin_GetUpdateOnQuery();
  DrawSkin_SetUpdateOnQuery(1);
  Particles_Update(dt);
  DrawSkin_SetUpdateOnQuery(saved);
}

// Stage 7: how long the play has been settled.
void UpdateSettleTimer(f32 dt) {
  // Time is added first and then thrown away if the play is not settled, so the timer holds the
  // length of the current unbroken settled stretch. An outfielder in frame 0 of a throw also
  // restarts it: after 30 settled steps of 1/60 s it stands at about 0.5, and such a throw puts it
  // back to 0.
  gGame.settleTimer += dt;
  if (!BaseRunner_IsPlaySettled()) gGame.settleTimer = 0.0f;
  for (i32 slot = SLOT_LEFT_FIELD; slot <= SLOT_RIGHT_FIELD; ++slot) {
    const CharBody* body = Player_GetCharacter(FieldSlot_GetPlayer(slot));
    if (body && body->actionState == ACTION_STATE_THROW && body->framesInState == 0) gGame.settleTimer = 0.0f;
  }
}

// Stage 27: a button or card activity ends a demonstration game.
void CheckDemonstrationExit() {
  // Returning after the first hit keeps the menu from being opened once per slot. The poll flag
  // and the card poll take no slot, so activity found there is normally credited to slot 0.
  if (ActionReplay_IsPlaying() || PregameMode() != PREGAME_MODE_DEMONSTRATION) return;
  for (int slot = 0; slot < 4; ++slot) {
    if (Pad_AnyButtonHeld(slot) || Pad_GetPollFlag() || MemCard_PollNone()) {
      HUD_OpenPauseMenu(slot, 0);
      return;
    }
  }
}

// A mode switch asked for earlier in this step that leaves the game's own
// step modes (the end-of-game scene going back to the front end) must not
// be replaced by the camera's request for slow motion, which comes later in
// the same step: the switch would be lost and the finished game would run
// on for ever with nothing left to end it.
bool LeavingTheGameSteps() {
  // A requested mode of 0 counts as no request pending.
  const u8 requested = AppDir_GetRequestedMode(&gAppDirector);
  return requested != 0 && requested != APPDIR_MODE_GAME && requested != APPDIR_MODE_SLOMO &&
         requested != APPDIR_MODE_CUTSCENE2;
}

// The order matters: control and AI run before the players, the players before the figures are
// stepped, and the figures before ball and collision, so each stage works on this step's results.
// Slow motion also calls this, with a dt other than 1/60.
void RunStep(u8 mode, f32 dt) {
  BeginStep(dt, 1);                                    // 1
  AnimTex_UpdateAll();                                 // 2
  Char_ClearBoneCaches();                              // 3
  Audio_Update(dt);                                    // 4
  Swipe_Update();
  Char_ResetAll();                                 // 5
  Game_ResetSharedSkins();
  Game_ApplyPlayState();                               // 6
  Cutscene_StartPending();
  UpdateSettleTimer(dt);                               // 7
  Char_SavePreviousPositions();                       // 8
  Team_UpdateControl();                                // 9
  if (Game_IsOnline()) Sportsmanship_Step(dt);         // 10
  AI_UpdatePlay();                                     // 11
  Player_UpdateBattingControl();                       // 12
  Player_UpdateFieldingControl();
  for (i32 slot = 0; slot < GAME_FIELD_SLOTS; ++slot)  // 13
    if (Player* player = FieldSlot_GetPlayer(slot)) Player_Update(player);
  Ump_UpdateAll();                                     // 14
  Cutscene_Update();                                   // 15
  Char_StepAll(dt);                                 // 16
  Ball_Update(&gBall, dt);                             // 17
  Char_UpdateVelocities();                          // 18
  Coll_Update();                                       // 19
  HUD_Update(mode, dt);                                // 20
  GameCam_Update();
  Char_UpdateAll();
  UpdateBats(dt);                                      // 21
  DynamicObj_UpdateAll(dt);                            // 22
  UpdateParticles(dt);
  Game_UpdatePlay(dt);                                 // 23
  // Tested after Game_UpdatePlay, so the cut-scene play record and the replay log are cleared
  // according to the state the play has at the end of the step.
  if (gGame.playState == PLAYSTATE_PITCH_SETUP) {      // 24
    Cutscene_ResetPlayRecord();
    ActionReplay_ResetLog();
  }
  GameEvent_ServiceDelayed();                          // 25
  Game_CheckPause();                                   // 26
  CheckDemonstrationExit();                            // 27
  if (Replay_IsRecording()) Replay_RecordFrame();      // 28
  if (Game_IsOnline()) Game_RecordStepHistory();      // 29
  gGame.stepInProgress = 0;                            // 30
  // With steps of 1/60 s, counter and clock advance together, one count per tick. Slow motion
  // breaks that pairing and has to restore it from the clock.
  gGame.stepCounter += 1;
  gGame.clock += dt;
}

// The slow-motion step between ticks: everything visual with the scaled
// step, no game logic.
void RunReducedStep(u8 mode, f32 scaled) {
  // Only the clock moves here. stepCounter stays behind on purpose: the difference between the two
  // tells Game_StepSlowMotion when the next full step is due.
  gGame.clock += scaled;
  Audio_Update(scaled);
  Char_ResetAll();
  Game_ResetSharedSkins();
  Game_ApplyPlayState();
  Team_UpdateControl();
  i32 command = Team_GetControlCommand(FieldingTeam);
  if (command == COMMAND_PITCH_METER) {
    Player_UpdatePitchMeter();
  } else if (command == COMMAND_THROW) {
    // ballFielder is -1 when nobody has the ball, hence the null test on the holder and the sign
    // test below. Positioning modes 5 to 8 run the cover situation; otherwise the throw is
    // continued.
    Player* holder = FieldSlot_GetPlayer(gPlayState.ballFielder);
    i32 positioning = holder ? Fielder_GetPositioningMode(holder) : 0;
    if (holder && positioning >= 5 && positioning <= 8) {
      Fielder_RunCoverSituation(holder);
    } else if (gPlayState.ballFielder >= 0) {
      Player_ContinueThrow();
    }
  }
  // Player_Update is not run in a reduced step, so catches under way are moved on here; otherwise
  // they would stand still until the next full step.
  for (i32 slot = 0; slot < GAME_FIELD_SLOTS; ++slot) {
    Player* player = FieldSlot_GetPlayer(slot);
    if (player && (Fielder_IsCatchInProgress(player) || Fielder_GetTask(player) == TASK_CATCHING))
      Fielder_UpdateCatchMotion(player);
  }
  Char_AdvanceAll(scaled);
  Ball_Update(&gBall, scaled);
  UpdateBats(scaled);
  // Unlike in the full step, collision runs here with update-on-query switched on, and the
  // previous setting is restored afterwards.
  int saved = DrawSkin_GetUpdateOnQuery();
  DrawSkin_SetUpdateOnQuery(1);
  Coll_Update();
  DrawSkin_SetUpdateOnQuery(saved);
  HUD_Update(mode, scaled);
  GameCam_Update();
  Char_UpdateAll();
  Game_UpdatePlay(scaled);
  DynamicObj_UpdateAll(scaled);
  UpdateParticles(scaled);
  gGame.stepInProgress = 0;
}

}  // namespace

int Game_IsOnline() { return PregameMode() == GAME_MODE_ONLINE; }
int Game_IsDemonstration() { return PregameMode() == PREGAME_MODE_DEMONSTRATION; }
// Answers 0 while no settings are attached, so it can be asked before set-up step 0. It reads the
// game settings, not the pregame byte used by the two tests above.
int Game_IsZivAzuz() {
  return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ;
}

// Modes other than these two leave lastModeWord as it was.
int Game_Step(u32, u8 mode, f32 dt) {
  // A cut-scene's steps mark its path; a plain game step is back in the game.
  if (mode == APPDIR_MODE_CUTSCENE2)
    gGame.lastModeWord = APPDIR_MODE_CUTSCENE2;
  else if (mode == APPDIR_MODE_GAME)
    gGame.lastModeWord = 0;
  RunStep(mode, dt);
  return 1;
}

void Game_SetTeamInputHold(i32 flag) { gGame.teamInputHold = flag; }
i32 Game_GetTeamInputHold() { return gGame.teamInputHold; }
i32 Game_GetLastModeWord() { return gGame.lastModeWord; }
void Game_SetLastModeWord(i32 mode) { gGame.lastModeWord = mode; }

// This call's step uses the scale from before the ramp. Slowing from 1.0 to a target of 0.25 with
// factor 0.5 gives steps of dt, 0.5 dt, then 0.25 dt. Passing the old stepLength to BeginStep
// keeps it unchanged until the new one is stored below.
int Game_StepSlowMotion(u32, u8 mode, f32 dt) {
  BeginStep(gGame.stepLength, 0);
  f32 scaled = dt * gGame.timeScale;
  if (gGame.targetTimeScale > gGame.timeScale) {
    gGame.timeScale *= gGame.rampFactor;
  } else if (gGame.targetTimeScale < gGame.timeScale) {
    gGame.timeScale *= gGame.rampFactor;
    if (gGame.timeScale < gGame.targetTimeScale) gGame.timeScale = gGame.targetTimeScale;
  }
  // Reaching full speed ends slow motion. With the counter at 100 and the clock at 100.4/60, the
  // closing step lasts 1.6/60 s and leaves the clock at 102/60.
  if (gGame.timeScale >= 1.0f) {
    gGame.timeScale = 1.0f;
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
    // One normal step that brings the clock back onto the tick grid.
    RunStep(mode, static_cast<f32>(gGame.stepCounter + 2) / 60.0f - gGame.clock);
    return 1;
  }
  gGame.stepLength = scaled;
  // The clock is compared as it stood before this call. At scale 0.25, with counter 100 and clock
  // readings of 100.1, 100.35, 100.6 and 100.85 ticks, four reduced steps run; at 101.1 the tick
  // is 101 and a full step follows.
  i32 tick = static_cast<i32>(60.0f * gGame.clock);
  if (tick != gGame.stepCounter) {
    RunStep(mode, scaled);
    // RunStep has already added one; storing the tick ties the counter to the clock whatever its
    // value was before.
    gGame.stepCounter = tick;
  } else {
    RunReducedStep(mode, scaled);
  }
  return 1;
}

// Only a stronger slowdown than the current scale is accepted; anything else returns without an
// event. The scale itself does not jump: Game_StepSlowMotion multiplies it by the factor on each
// call, so a rate of 0.1 takes off a tenth each time.
void Game_EnterSlowMotion(f32 scale, f32 rate) {
  if (!(gGame.timeScale > scale)) return;
  if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_SLOMO && !LeavingTheGameSteps()) {
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_SLOMO);
    // Aligns the counter with the clock on entry, so that the tick comparison starts from
    // equality. It is skipped when slow motion is already running.
    gGame.stepCounter = static_cast<i32>(60.0f * gGame.clock);
  }
  gGame.targetTimeScale = scale;
  gGame.rampFactor = 1.0f - rate;
  Event_Post(EVT_SLOMO_START, 0, 0);
}

// Only sets the ramp; the return to the game mode is requested by Game_StepSlowMotion once the
// scale reaches 1. The rate must be above 0, or the scale would never rise.
void Game_LeaveSlowMotion(f32 rate) {
  gGame.targetTimeScale = 1.0f;
  gGame.rampFactor = 1.0f + rate;
  Event_Post(EVT_SLOMO_END, 0, 0);
}

void Game_ResetSharedSkins() {
  for (i32 skin : kSharedSkins) DrawSkin_ResetAnimation(DataBody_GetDrawSkin(skin));
}

void Game_CheckPause() {
  i32 home = ControllerOf(HomeTeam);
  i32 visitor = ControllerOf(VisitorTeam);
  bool anyPair = home == ANY_HOME && visitor == ANY_VISITOR;
  bool demonstration = Game_IsDemonstration();
  // In the game mode Start opens the menu; in other modes, slow motion included, the buttons can
  // only set the cut-scene skip flag.
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_GAME) {
    if (Game_IsOnline()) {
      // Online, the menu can be opened only in these four play states; in the others the press is
      // ignored.
      u8 state = gGame.playState;
      if (state != PLAYSTATE_BATTER_READY && state != PLAYSTATE_PITCH_SETUP && state != PLAYSTATE_PITCHER_SET &&
          state != PLAYSTATE_PITCH_RESULT)
        return;
    }
    for (int slot = 0; slot < PAUSE_SLOTS; ++slot) {
      if (!Pad_GetSlot(slot)->latched.pressed[PAD_BUTTON_START]) continue;
      // A controller that belongs to a side opens the menu with 0. Another one gets in with 1, and
      // only if one side holds its special index.
      if (slot == home || slot == visitor || anyPair) {
        HUD_OpenPauseMenu(slot, 0);
      } else if (home == ANY_HOME || visitor == ANY_VISITOR) {
        HUD_OpenPauseMenu(slot, 1);
      }
      if (!demonstration) Event_Post(EVT_PAUSE_OPENED, 0, 0);
    }
    return;
  }
  if (demonstration) return;
  if (Game_IsOnline()) {
    i32 phase = HUD_GetOnlinePhase();
    if (phase == 1 || phase == 2) return;
  }
  // Here Cross works as well as Start, but only from a controller in charge of a side, or from any
  // scanned slot with the special pair.
  for (int slot = 0; slot < PAUSE_SLOTS; ++slot) {
    const PadInput& input = Pad_GetSlot(slot)->latched;
    if (!input.pressed[PAD_BUTTON_START] && !input.pressed[PAD_BUTTON_CROSS]) continue;
    if (slot == home || slot == visitor || anyPair) Cutscene_SetSkipFlag();
  }
}
