// Play states: the request-and-apply mechanism, the entry work of each
// state, the per-step play logic and the end of a play.
#include "anim/anim.h"
#include "base/event.h"
#include "camera/camera.h"
#include "game/ball.h"
#include "game/ball_hold.h"
#include "game/game_local.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "play/play.h"
#include "season/sim.h"

namespace {

// Drives a play from state to state. A request sits in one field of gGame, where a later request
// replaces an earlier one, until Game_ApplyPlayState makes it current and runs that state's entry
// work once. Game_UpdatePlay then runs the state's step logic and advances its clock, and that
// logic either requests the next state or calls Game_EndPlay. Game_EndPlay chooses what follows
// from the outs, the batter and the mode, and picks a replay or a scene. The small set of flags in
// sFlags carries facts from one state to a later one.
constexpr i32 SLOT_PITCHER = 0;
constexpr i32 SLOT_CATCHER = 1;
constexpr i32 SLOT_BATTER = 9;
constexpr i32 SLOT_FIRST_RUNNER = 10;
constexpr i32 SLOT_SECOND_RUNNER = 11;
constexpr i32 SLOT_THIRD_RUNNER = 12;
constexpr i32 ACTION_SET = 168;          // stand set for the half-inning / on the mound
constexpr i32 ACTION_CELEBRATE = 173;    // slows the settle check
constexpr i32 ACTION_FOLLOW_THROUGH = 256;
constexpr u8 STATE_WALKING = 11;         // batter-runner on his way to first
constexpr u8 STATE_IDLE = 12;
constexpr u8 STATE_CATCHER_THROWBACK = 24;
constexpr u8 STATE_LEAVING = 31;
constexpr u8 STATE_ON_MOUND = 34;
// The pitcher's spot on the mound, ft, and his facing toward home, rad.
constexpr f32 MOUND_X = 42.78f;
constexpr f32 MOUND_Y = 42.78f;
constexpr f32 MOUND_FACING = 3.9269907f;
constexpr i32 SCENE_OPENING = 1;
constexpr i32 SCENE_HALF_INTRO = 3;
constexpr i32 SCENE_BETWEEN_PITCHES = 62;
constexpr i32 SCENE_DUEL_DECIDED = 68;
constexpr i32 SCENE_DUEL_SWAP = 69;
constexpr i32 TICKER_FRAME = 90;
// Foul balls landing more than this far behind a foul line wait longer, ft.
constexpr f32 FOUL_DEEP = -45.0f;

// The play states' module flags: reset by set-up step 0; never saved.
struct PlayStateFlags {
  i32 halfChangePending;  // set on the first step of state 2, consumed at the next pitch set-up
  f32 gameOverMark;       // s in state 11 when the game was found over; -1 unset
  i32 highlightRecorded;  // once per pitch
  i32 threeOutSteps;      // steps with three outs, for the settle check
};
// Game_ResetPlayStateFlags restores these same values, so the two have to be changed together.
PlayStateFlags sFlags = {0, -1.0f, 0, 0};

Player* Slot(i32 slot) { return FieldSlot_GetPlayer(slot); }
CharBody* SlotCharacter(i32 slot) { return Player_GetCharacter(Slot(slot)); }

void Loop8(i32 flag) { HUD_ShowLoop8(flag); }
void Loops7And18(i32 kind) { HUD_SetLoops7And18(kind); }
void Group10(i32 kind) { HUD_SetLoopGroup10(kind); }

// Control value 0 is the human one; a missing team or control counts as not human.
int HumanFielding() {
  const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  return control && TeamControl_GetControl(control) == 0;
}

// Does nothing when the slot is empty, and the ball then stays where it was.
void TakeBall(i32 slot) {
  if (Player* player = Slot(slot)) Player_TakeBall(player, Ball_GetGameBall());
}

// A scene that is queued but not yet started counts too, so a state that waits on this doesn't
// move on in the gap between the two.
int NoScene() { return !Cutscene_IsPlaying() && Cutscene_GetPending() == 0; }

// The exact comparison works because entering a state sets the time to 0 and Game_UpdatePlay adds
// dt only after the state's logic has run.
bool FirstStep() { return gGame.timeInState == 0.0f; }

// Runs once per state change, after gGame already shows the new state and the previous one. A
// request made in here is kept for the next apply.
void EntryWork(u8 state) {
  switch (state) {
    case PLAYSTATE_HALF_START:
      Game_ChangeHalfInning();
      for (i32 slot = 0; slot <= 7; ++slot)
        if (CharBody* body = SlotCharacter(slot)) Char_PlayAction(body, ACTION_SET, 0, 1.0f);
      Char_SetupFieldSlots(BattingTeam, FieldingTeam, 0);
      // Before the game's first step nobody is given the ball.
      if (Slot(SLOT_PITCHER) && gGame.stepCounter > 0) TakeBall(SLOT_PITCHER);
      break;
    case PLAYSTATE_HALF_CHANGE:
      Loop8(0);
      Replay_StopRecording();
      break;
    case PLAYSTATE_PITCHER_SCENE:
      Loop8(0);
      TakeBall(SLOT_PITCHER);
      break;
    case PLAYSTATE_CATCHER_BALL:
      Loop8(0);
      TakeBall(SLOT_CATCHER);
      break;
    case PLAYSTATE_RESET:
      Loop8(0);
      GameCam_SetMode(1);
      Loops7And18(0);
      // Only after a pitch that ended in the result state is the pitcher put straight back on his
      // spot; coming from other states he keeps his place.
      if (gGame.previousPlayState == PLAYSTATE_PITCH_RESULT) {
        if (CharBody* pitcher = SlotCharacter(SLOT_PITCHER))
          Char_SetStateAt(pitcher, STATE_ON_MOUND, ACTION_SET, MOUND_X, MOUND_Y, 0.0f, MOUND_FACING);
      }
      TakeBall(SLOT_PITCHER);
      Pitcher_ResetPitchRecord(&gGame.pitchRecord);
      Group10(1);
      Bat_Reset(&gGameBats[0]);
      Char_SetupFieldSlots(BattingTeam, FieldingTeam, 0);
      Replay_StopRecording();
      break;
    case PLAYSTATE_BATTER_READY:
      Group10(1);
      Loops7And18(0);
      Loop8(0);
      break;
    case PLAYSTATE_PITCH_SETUP:
      Loop8(1);
      if (Game_IsZivAzuz()) {
        Group10(1);
        if (Duel_HadPitchingResult()) Group10(6);
        if (Duel_HadHittingResult()) Group10(7);
      }
      Ball_ClearHitByPitch();
      // Counted up on each entry to the throw state, so it holds the throws made since this
      // set-up.
      gPlayState.throwsThisPitch = 0;
      // Set by the half-change state and cleared here, so the forced pitching change opens at the
      // first pitch set-up of the half and not at later ones.
      if (sFlags.halfChangePending) {
        HUD_OpenForcedPitchingChange();
        sFlags.halfChangePending = 0;
      }
      // A selected pitch below 0 means none is chosen yet, and only a human on the fielding side
      // is shown this prompt.
      if (Team_GetSelectedPitch(FieldingTeam) < 0 && HumanFielding()) Loops7And18(1);
      Fielder_ClearAllTasks();
      Fielder_RecoverAll();
      BaseRunner_ClearForces();
      TakeBall(SLOT_PITCHER);
      Event_Post(EVT_PITCH_START, 0, 0);
      gGame.collisionTimer = 0.0f;
      GameCam_SetMode(1);
      // The request Game_EndPlay makes from here survives, because the request field was cleared
      // before the entry work began.
      if (Game_IsGameOver()) Game_EndPlay();
      break;
    case PLAYSTATE_PITCHER_SET:
      // Forgets an earlier mark, so the wait for a finished game starts afresh on each entry.
      sFlags.gameOverMark = -1.0f;
      Group10(1);
      Loop8(1);
      if (HumanFielding()) Loops7And18(2);
      break;
    case PLAYSTATE_PICKOFF:
      Loops7And18(2);
      Loop8(1);
      break;
    case PLAYSTATE_DELIVERY:
      Loop8(0);
      if (Game_IsZivAzuz()) {
        // The last result is kept through the pitch set-up, which shows it, and dropped only when
        // the next delivery starts.
        Duel_ClearLastResult();
        Group10(3);
      } else {
        Group10(1);
      }
      if (HumanFielding()) Loops7And18(2);
      Replay_StartRecording();
      // The pitch result reads the swing flag to call a strike, so it has to be cleared before
      // this pitch can be swung at.
      Batter_ClearSwung();
      break;
    case PLAYSTATE_PITCH_RESULT: {
      Group10(1);
      Loop8(1);
      if (Game_IsZivAzuz()) Group10(8);
      if (HumanFielding()) Loops7And18(2);
      f32 u, v;
      Game_GetPitchZonePoint(&u, &v);
      gGame.locationCode = static_cast<u8>(Pitcher_GetLocationCell9(u, v, 1));
      gGame.zoneCode = static_cast<u8>(Pitcher_GetStrikeCell5(u, v));
      // The call's pitch-call code is the cell the pitch crossed, which
      // the calls then rewrite.
      gGame.pitchCallCode = gGame.zoneCode;
      // Either condition is enough: a swing at a pitch outside the zone is a strike, and so is a
      // pitch in the zone that was let go.
      if (Ball_TouchedStrikeZone() || Batter_HasSwung()) {
        Game_CallStrike(1);
      } else {
        Game_CallBall();
      }
      Batter_RecordPitch(0);
      BaseRunner_ClearForces();
      break;
    }
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_HOME_RUN:
    case PLAYSTATE_GAME_OVER:
      Loop8(0);
      Loops7And18(0);
      break;
    case PLAYSTATE_LANDED_FAIR:
      Loop8(0);
      Loops7And18(0);
      BaseRunner_ClearForces();
      break;
    case PLAYSTATE_FOUL:
      Loop8(0);
      Group10(1);
      Loops7And18(0);
      Batter_StepBackBattingOrder();
      break;
    case PLAYSTATE_BALL_HELD:
      Group10(3);
      Loop8(0);
      Loops7And18(0);
      BaseRunner_ClearForces();
      break;
    case PLAYSTATE_THROW:
      Loop8(0);
      Loops7And18(0);
      gPlayState.throwsThisPitch += 1;
      break;
    case PLAYSTATE_BALL_LOOSE:
      Group10(3);
      Loop8(0);
      Loops7And18(0);
      Ball_ClearHolder();
      break;
    default:  // 3, 4, 5, 14, 16, 21, 25: none
      break;
  }
}

// States 22 and 23: has the play settled long enough to end?
void SettleCheck() {
  // Counts only the steps on which this check runs, and falls back to 0 as soon as there are fewer
  // than three outs.
  sFlags.threeOutSteps = gGame.outs >= 3 ? sFlags.threeOutSteps + 1 : 0;
  bool celebrating = false;
  for (i32 slot = 0; slot <= 8; ++slot) {
    const CharBody* body = SlotCharacter(slot);
    if (body && body->actionId == ACTION_CELEBRATE) celebrating = true;
  }
  // With three outs the wait is 180 steps, or 300 while someone in slots 0 to 8 celebrates. With
  // fewer outs it is 2.5 s on the settle timer, or 5 s with a celebration.
  bool done = gGame.outs >= 3 ? sFlags.threeOutSteps >= (celebrating ? 300 : 180)
                              : gGame.settleTimer >= (celebrating ? 5.0f : 2.5f);
  // This can come before the play ends: 2.1 s in the state with the timer at 2.0 posts the event,
  // while ending still needs 2.5. It posts again on each step for which the condition holds.
  if ((gGame.timeInState >= 2.0f && gGame.settleTimer >= 2.0f) || gGame.settleTimer >= 2.5f)
    Event_Post(EVT_PLAY_SETTLED, 0, 0);
  if (done) Game_EndPlay();
}

// Decides what follows a pitch that was not hit. The cases are tried in order: a hit batter, then
// runners on the move, then the ordinary case, which is led by what the pitcher's body is doing.
void PitchResult() {
  Player* batter = Slot(SLOT_BATTER);
  CharBody* batterBody = Player_GetCharacter(batter);
  CharBody* pitcher = SlotCharacter(SLOT_PITCHER);
  if (Ball_IsHitByPitch()) {
    // The 0.9 s wait lets the hit be seen before the batter starts to walk.
    if (gGame.timeInState >= 0.9f) {
      if (batterBody) Char_SetState(batterBody, STATE_WALKING);
      if (Game_IsZivAzuz()) {
        Game_RequestPlayState(PLAYSTATE_PLAY_OVER);
        gGame.presentationRequests |= GAME_PRESENT_BATTER;
      } else {
        Game_EndPlay();
        Cutscene_ChooseAfterWalk();
        // With no scene pending to cover the walk, the runners are put on their bases here.
        if (Cutscene_GetPending() == 0) {
          BaseRunner_PlaceRunnersOnBases();
          BaseRunner_MoveRunnersToDestinations();
        }
      }
    }
  } else if ((batter && BaseRunner_GetDestinationBase(batter) != 0) || !BaseRunner_IsPlaySettled()) {
    // A walk or a steal in progress.
    for (i32 slot = SLOT_FIRST_RUNNER; slot <= SLOT_THIRD_RUNNER; ++slot) {
      Player* runner = Slot(slot);
      // Runners who already have an order keep it; the others are sent to the base they last held.
      if (runner && BaseRunner_IsActive(runner) && BaseRunner_GetOrderedBackBase(runner) == 0)
        BaseRunner_OrderBackToBase(runner, BaseRunner_GetLastBase(runner));
    }
    // The catcher is left out because his action depends on whether he holds the ball, which is
    // settled just below.
    for (i32 slot = 0; slot <= 8; ++slot) {
      if (slot == SLOT_CATCHER) continue;
      if (CharBody* body = SlotCharacter(slot)) Char_SetState(body, STATE_IDLE);
    }
    // Who holds the ball, not who was last sent after it: the catcher who
    // caught the pitch may no longer be the ball fielder.
    const Player* catcher = Slot(SLOT_CATCHER);
    if (catcher && gBall.state == BALL_STATE_HELD && Ball_GetHolder(&gBall) == catcher) {
      Game_RequestPlayState(PLAYSTATE_BALL_HELD);
    } else {
      Game_RequestPlayState(PLAYSTATE_BALL_LOOSE);
      // With the ball free, the old ball fielder is dropped and the ball's path is predicted
      // afresh from where it is now.
      Fielder_SetBallFielder(-1);
      Ball_PredictPath(&gBall, 0);
      if (CharBody* catcher = SlotCharacter(SLOT_CATCHER)) Char_SetState(catcher, STATE_CATCHER_THROWBACK);
    }
  } else if (pitcher) {
    if (pitcher->actionId == ACTION_FOLLOW_THROUGH) {
      if (!Batter_HasStruckOut()) {
        Replay_StopRecording();
        Player* second = Slot(SLOT_SECOND_RUNNER);
        // A runner on second makes the next set-up wait until the pitcher's animation is done,
        // unless presentation is being skipped. With second base empty it is requested at once.
        if (!(second && BaseRunner_IsActive(second)) || Char_IsAnimDone(pitcher) || Game_ShouldSkipPresentation())
          Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
      } else if (gGame.timeInState >= 2.0f) {
        // A strikeout is held on view for 2 s before the play ends.
        Game_EndPlay();
      }
    } else if (pitcher->actionState == STATE_LEAVING) {
      if (gGame.timeInState >= 2.0f) Game_EndPlay();
    } else if (pitcher->actionState == STATE_IDLE && gGame.settleTimer >= 2.5f) {
      // Once things have settled, a batter in state 0 ends the play, while one in state 2, 8 or 10
      // gets another pitch. In other states nothing is requested and the check runs again next
      // step.
      u8 batterState = batterBody ? batterBody->actionState : 0;
      if (batterState == 0) {
        Game_EndPlay();
      } else if (batterState == 2 || batterState == 8 || batterState == 10) {
        Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
      }
    }
  }
  // framesInState is still 0 on the first step, so without a strikeout the history appears from a
  // later step on.
  if (Batter_HasStruckOut() || (gGame.framesInState > 0 && pitcher && pitcher->actionId == ACTION_FOLLOW_THROUGH))
    Batter_ShowPitchHistory();
}

void FoulBall() {
  Player* batter = Slot(SLOT_BATTER);
  u8 next = PLAYSTATE_RESET;
  if (batter && BaseRunner_IsOut(batter)) {
    // A third out ends the play at once, without the wait for the landing below.
    if (gGame.outs >= 3) {
      if (!Game_IsGameOver()) Game_OnThirdOut();
      Game_EndPlay();
      return;
    }
    next = PLAYSTATE_AFTER_PLAY_SCENE;
    // Left for the reset state, which queues the substitution scenes when it finds a request and
    // then clears it.
    gGame.presentationRequests |= GAME_PRESENT_BATTER;
  }
  f32 x, y;
  Ball_GetFirstLanding(&x, &y);
  // Either coordinate is enough. A ball landing at (-50, 120) is deep and waits 1.0 s, while one
  // at (-20, 120) waits 0.75 s.
  bool deep = x < FOUL_DEEP || y < FOUL_DEEP;
  if (gGame.timeInState < (deep ? 1.0f : 0.75f)) return;
  if (next == PLAYSTATE_AFTER_PLAY_SCENE) {
    Replay_StopRecording();
    Cutscene_ChooseAfterPlay();
    if (deep || !Game_ShouldSkipPresentation()) Game_RequestPlayState(PLAYSTATE_AFTER_PLAY_SCENE);
  } else {
    Game_RequestPlayState(PLAYSTATE_RESET);
  }
}

bool Active(i32 slot) {
  Player* runner = Slot(slot);
  return runner && BaseRunner_IsActive(runner);
}

// While the ball is held, a batter walking to first ends the play at once unless another runner is
// still in play; otherwise the normal settle check decides.
void BallHeld() {
  Player* batter = Slot(SLOT_BATTER);
  const CharBody* batterBody = Player_GetCharacter(batter);
  // All three must hold: no base reached yet, first base as the destination, and the walking
  // action.
  bool walking = batter && BaseRunner_GetLastBase(batter) == 0 && BaseRunner_GetDestinationBase(batter) == 1 &&
                 batterBody && batterBody->actionState == STATE_WALKING;
  if (!walking) {
    SettleCheck();
    return;
  }
  // After a hit batter the runners are not waited for, so their own movement is ignored.
  if (!Ball_IsHitByPitch()) {
    Player* third = Slot(SLOT_THIRD_RUNNER);
    Player* second = Slot(SLOT_SECOND_RUNNER);
    // A runner going home is waited for only if first or second is empty. With all bases full the
    // walk itself forces him in, so he is simply moved along with the others.
    bool thirdWaits = Active(SLOT_THIRD_RUNNER) &&
                      (BaseRunner_GetProgress(third) > 3.3f || BaseRunner_GetOrderedBackBase(third) >= 4) &&
                      (!Active(SLOT_SECOND_RUNNER) || !Active(SLOT_FIRST_RUNNER));
    // The same rule one base back: past 2.3, or ordered to third or beyond, he is waited for only
    // while first is empty, since a runner there would force him.
    bool secondWaits = Active(SLOT_SECOND_RUNNER) &&
                       (BaseRunner_GetProgress(second) > 2.3f || BaseRunner_GetOrderedBackBase(second) >= 3) &&
                       !Active(SLOT_FIRST_RUNNER);
    if (thirdWaits || secondWaits) {
      SettleCheck();
      return;
    }
  }
  BaseRunner_MoveRunnersToDestinations();
  Game_EndPlay();
  // Called after Game_EndPlay, which may already have chosen a scene for an ordinary play.
  Cutscene_ChooseAfterWalk();
}

// One step of the current state. The state doesn't change during this call, because the cases only
// make requests.
void UpdateState(f32 dt) {
  bool first = FirstStep();
  switch (gGame.playState) {
    case PLAYSTATE_HALF_START:
      Replay_ClearAvailable();
      GStats_SnapshotConfidence();
      if (first) {
        // Simulated play-by-play drops the pending scene and goes straight on; otherwise the
        // opening scene is queued and no state is requested here.
        if (Sim_IsPlayByPlayActive()) {
          Cutscene_ClearPending();
          Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
        } else {
          if (!Cutscene_IsPlaying()) Cutscene_SetPending(SCENE_OPENING);
          Event_Post(EVT_HALF_INNING_INTRO, 0, 0);
        }
      }
      break;
    case PLAYSTATE_HALF_CHANGE:
      if (Game_IsGameOver()) {
        Game_EndPlay();
        break;
      }
      if (first) {
        sFlags.halfChangePending = 1;
        // The half-start state already changed the half-inning in its entry work, so doing it
        // again after that state would change it twice.
        if (gGame.previousPlayState != PLAYSTATE_HALF_START) Game_ChangeHalfInning();
        gGame.presentationRequests |= GAME_PRESENT_BATTER;
      }
      if (NoScene() && Cutscene_GetLastEnded() != SCENE_BETWEEN_PITCHES) {
        // When presentation is skipped, the pitcher's scene and the half intro are both left out.
        if (Game_ShouldSkipPresentation()) {
          Game_RequestPlayState(PLAYSTATE_RESET);
        } else {
          Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
          Cutscene_SetPending(SCENE_HALF_INTRO);
        }
      }
      break;
    case PLAYSTATE_SCENE_ENDED:
      if (NoScene()) Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
      break;
    case PLAYSTATE_PLAY_OVER:
      if (NoScene()) {
        if (!Game_IsZivAzuz()) {
          Game_RequestPlayState(PLAYSTATE_RESET);
        } else if (Duel_LastTurnWasLopsided() && Duel_IsNewTurn()) {
          Cutscene_SetPending(SCENE_DUEL_DECIDED);
        } else if (Duel_IsSideSwapPending()) {
          Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
          Cutscene_SetPending(SCENE_DUEL_SWAP);
        } else if (Duel_IsNewTurn()) {
          Game_RequestPlayState(PLAYSTATE_PITCHER_SCENE);
          Cutscene_SetPending(SCENE_HALF_INTRO);
        } else {
          Game_RequestPlayState(PLAYSTATE_RESET);
        }
      }
      Replay_StopRecording();
      break;
    case PLAYSTATE_RESET:
      Bat_Reset(&gGameBats[0]);
      if (Char_GetBackgroundSlot(0)) Bat_Reset(&gGameBats[1]);
      Bat_ClearInHand(&gGameBats[1]);
      if (Game_IsGameOver()) {
        Cutscene_ClearPresentationMode();
        Game_EndPlay();
        break;
      }
      if (first) {
        // Requests are used up on the first step even when a running scene keeps them from being
        // queued.
        if (gGame.presentationRequests != 0 && !Cutscene_IsPlaying()) Cutscene_QueueSubstitutionScenes();
        gGame.presentationRequests = 0;
      }
      // Tested after the queueing above, so a scene queued on this step holds back the pitch
      // set-up.
      if (NoScene()) {
        Cutscene_ClearPresentationMode();
        Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
      }
      break;
    case PLAYSTATE_BATTER_READY:
      Batter_ShowPitchHistory();
      Wind_Update(dt);
      // Frame 90 is 1.5 s into the state; testing for one frame keeps the ticker from being
      // started again on later ones.
      if (gGame.options && GameOptions_GetWord(gGame.options, GAMEOPTIONS_TICKER) != 0 &&
          gGame.framesInState == TICKER_FRAME)
        HUD_StartTicker();
      break;
    case PLAYSTATE_PITCH_SETUP:
      sFlags.highlightRecorded = 0;
      if (Game_IsGameOver()) Game_EndPlay();
      // An injury takes precedence over substitutions, and the requests are cleared below in
      // either case.
      if (HUD_IsInjuryNoticePending()) {
        Cutscene_ChooseInjuryScene();
      } else if (gGame.presentationRequests != 0) {
        Cutscene_QueueSubstitutionScenes();
      }
      gGame.presentationRequests = 0;
      Fielder_SetBallFielder(-1);
      Batter_ShowPitchHistory();
      Wind_Update(dt);
      if (gGame.timeInState >= 0.5f) Batter_ClearContactFlags();
      break;
    case PLAYSTATE_PITCHER_SET:
      gGame.pitchSpeed = 0.0f;
      Batter_ShowPitchHistory();
      Wind_Update(dt);
      HUD_FadeBanner();
      Batter_ClearContactFlags();
      if (Game_IsGameOver()) {
        // Remembers when the end of the game was first noticed; -1 can't be a real time. Noticed
        // at 4.0 s, the play ends once the state's time passes 6.5 s.
        if (sFlags.gameOverMark == -1.0f) sFlags.gameOverMark = gGame.timeInState;
        if (gGame.timeInState > sFlags.gameOverMark + 2.5f) Game_EndPlay();
      }
      break;
    case PLAYSTATE_PICKOFF:
      Batter_ShowPitchHistory();
      break;
    case PLAYSTATE_DELIVERY:
      // Held at 0 during the whole delivery, so the settle waits can't include time from before
      // the pitch.
      gGame.settleTimer = 0.0f;
      GStats_SnapshotConfidence();
      break;
    case PLAYSTATE_RELEASED:
      if (first && !Game_IsZivAzuz()) Group10(1);
      // Frame 6 is 0.1 s after the release. The speed goes through a signed integer and loses its
      // fraction, so 94.7 is posted as 94.
      if (gGame.framesInState == 6 && gGame.fullStep)
        Event_Post(EVT_PITCH_RELEASED, static_cast<u32>(Team_GetSelectedPitchKind(FieldingTeam)),
                   static_cast<u32>(static_cast<i32>(gGame.pitchSpeed)));
      break;
    case PLAYSTATE_PITCH_RESULT:
      PitchResult();
      break;
    case PLAYSTATE_LANDED_FAIR:
      // Only the duel ends a fair ball by time alone; in a normal game this case makes no request.
      if (Game_IsZivAzuz() && gGame.timeInState >= 2.0f) Game_EndPlay();
      break;
    case PLAYSTATE_FOUL:
      FoulBall();
      break;
    case PLAYSTATE_HOME_RUN:
      if (gGame.timeInState >= 1.0f) {
        // Runners are moved to their destinations before Game_EndPlay looks at the batter to
        // choose the next state.
        BaseRunner_MoveRunnersToDestinations();
        Replay_StopRecording();
        // Cleared at the next pitch set-up, so one home run can't choose its replay twice.
        if (!sFlags.highlightRecorded) {
          ActionReplay_ChooseHomeRunReplay();
          sFlags.highlightRecorded = 1;
        }
        if (!ActionReplay_PlayPending()) ActionReplay_SuppressNext();
        Game_EndPlay();
      }
      break;
    case PLAYSTATE_GROUND_RULE_DOUBLE:
      if (Game_IsZivAzuz()) {
        // The duel waits longer and moves no runners.
        if (gGame.timeInState >= 2.0f) Game_EndPlay();
      } else if (gGame.timeInState >= 1.0f) {
        BaseRunner_MoveRunnersToDestinations();
        Game_EndPlay();
      }
      break;
    case PLAYSTATE_BALL_HELD:
      BallHeld();
      break;
    case PLAYSTATE_THROW:
      SettleCheck();
      break;
    default:  // 5, 6, 7, 16, 17, 24, 25, 26: nothing
      break;
  }
}

}  // namespace

void Game_ResetPlayStateFlags() { sFlags = PlayStateFlags{0, -1.0f, 0, 0}; }

// Gives 0 for states 1 to 4 and 6 to 8, and 1 for any other, including 0 and 5.
int Game_TestPlayStateMask(u8 state) {
  return (state >= 1 && state <= 4) || (state >= 6 && state <= 8) ? 0 : 1;
}

// The request is stored whatever the result says, and replaces one still waiting. The return value
// only reports the mask test.
int Game_RequestPlayState(u8 state) {
  gGame.requestedPlayState = state;
  return Game_TestPlayStateMask(state);
}

u8 Game_GetPlayState() { return gGame.playState; }

void Game_ApplyPlayState() {
  u8 requested = gGame.requestedPlayState;
  // Asking for the state already running has no effect: its clock keeps going and its entry work
  // is not repeated.
  if (requested == gGame.playState) {
    gGame.requestedPlayState = 0;  // dropped: no event, no entry work
    return;
  }
  if (requested == 0) return;
  // The old time, frames and state are saved before they are overwritten, as the entry work and
  // the step logic read previousPlayState.
  gGame.previousTimeInState = gGame.timeInState;
  gGame.previousFramesInState = gGame.framesInState;
  gGame.previousPlayState = gGame.playState;
  gGame.playState = requested;
  gGame.timeInState = 0.0f;
  gGame.framesInState = 0;
  // Cleared before the entry work, because that work may itself request a state, as the pitch
  // set-up does when the game is over.
  gGame.requestedPlayState = 0;
  EntryWork(requested);
  // Posted after the entry work, so the set-up for the new state is already done when the event
  // goes out.
  Event_Post(EVT_PLAY_STATE, requested, 0);
}

void Game_UpdatePlay(f32 dt) {
  UpdateState(dt);
  gGame.timeInState += dt;
  // Worked out from the time rather than counted, so 1.5 s is frame 90 whatever the step length. A
  // frame number can repeat or be passed over when dt is not a sixtieth of a second.
  gGame.framesInState = static_cast<i32>(60.0f * gGame.timeInState);
}

// Closes a play and requests what comes next. A finished game is handled first, then a third out,
// then the question whether this batter's turn is over. Replays and scenes are chosen last, and
// only for the paths that don't return early.
void Game_EndPlay() {
  Replay_StopRecording();
  Event_Post(EVT_PLAY_OVER, 0, 0);
  gGame.keepCount = 0;
  // Tested before the outs, so a game that ends on a third out goes to the game-over state and
  // skips the third-out handling.
  if (Game_IsGameOver()) {
    Ball_SetState(&gBall, BALL_STATE_DEAD);
    if (!ActionReplay_IsPending()) Cutscene_StartScene4();
    ActionReplay_SuppressNext();
    Game_RequestPlayState(PLAYSTATE_GAME_OVER);
    Event_Post(EVT_GAME_OVER, 0, 0);
    return;
  }
  if (gGame.outs >= 3) {
    Game_OnThirdOut();
  } else {
    Player* batter = FieldSlot_GetPlayer(SLOT_BATTER);
    // The batter's turn goes on if he is missing, or if he is not out, has no base to run to and
    // has gone no further than 0.2 of the way.
    bool stayed = !batter || (BaseRunner_GetProgress(batter) <= 0.2f && !BaseRunner_IsOut(batter) &&
                              BaseRunner_GetDestinationBase(batter) == 0);
    // The duel returns here, before the replay and scene choices; its play-over state picks its
    // own scenes.
    if (Game_IsZivAzuz()) {
      Game_RequestPlayState(PLAYSTATE_PLAY_OVER);
      return;
    }
    if (stayed || BaseRunner_IsAnyRunnerStealing()) {
      Game_RequestPlayState(Game_ShouldSkipPresentation() ? PLAYSTATE_RESET : PLAYSTATE_NEXT_BATTER);
    } else {
      Game_RequestPlayState(PLAYSTATE_PLAY_OVER);
    }
  }
  ActionReplay_ChooseReplayAfterPlay();
  int injury = HUD_IsInjuryNoticePending();
  // An injury holds back the replay, so that its own scene can be chosen below.
  if (injury) ActionReplay_SuppressNext();
  // When a replay starts, no scene is chosen here.
  if (!ActionReplay_PlayPending()) {
    if (injury) {
      Cutscene_ChooseInjuryScene();
    } else {
      Cutscene_ChooseAfterPlay();
    }
  }
}

void Game_RequestReadyForPitch() {
  auto blocks = [](u8 s) {
    return s == PLAYSTATE_RESET || s == PLAYSTATE_HALF_START || s == PLAYSTATE_HALF_CHANGE || s == PLAYSTATE_GAME_OVER;
  };
  // Both fields are tested, so a half change or game over that is requested but not yet applied is
  // not replaced by a reset.
  if (blocks(gGame.playState) || blocks(gGame.requestedPlayState)) return;
  Game_RequestPlayState(PLAYSTATE_RESET);
}

// True only with quick play on and first person off; without options nothing is skipped.
int Game_ShouldSkipPresentation() {
  const GameOptions* options = gGame.options;
  return options && GameOptions_GetWord(options, GAMEOPTIONS_QUICK_PLAY) != 0 &&
         GameOptions_GetWord(options, GAMEOPTIONS_FIRST_PERSON) == 0;
}
