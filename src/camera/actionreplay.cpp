// The action replay mode (ACTIONREPLAY): the pending replay started through
// a swipe, its playback begun on the first step, each step driven by the
// replay camera script (which sets the playback position and the camera),
// the players' skip, and the finish that puts the scene back and hands over
// to the cut-scenes. Action-replay steps are game steps: the draw log is
// reset, the step marked, and the step counter and clock advance.
#include <initializer_list>

#include "base/event.h"
#include "camera/camera.h"
#include "camera/highlight.h"
#include "camera/replay_playback.h"
#include "camera/replay_script.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "render/render.h"
#include "render/scene.h"
#include "save/savegame.h"
#include "sound/sfx.h"
#include "sound/sound.h"

namespace {

constexpr u8 kPregameModeDemonstration = 9;
constexpr int kDemoPads = 4;
constexpr int kSkipPads = 5;
// With the home side on controller 5 and the visitors on 4, any controller
// acts for both.
constexpr i32 kAnyHome = 5;
constexpr i32 kAnyVisitor = 4;
constexpr f32 kStepSeconds = 1.0f / 60.0f;

// One shared record holds the script position, the current key and the end and pause requests, so
// a request made in one step is seen by the next.
ReplayScriptState& State() { return *ActionReplay_GetScriptState(); }

// Gives -1 for a null team or a team without a control record; PadOf turns that into null and
// Pressed into false, so callers need no check of their own.
i32 ControllerOf(const GameTeam* team) {
  const TeamControl* control = team ? Team_GetControl(team) : nullptr;
  return control ? TeamControl_GetController(control) : -1;
}

const PadInput* PadOf(i32 slot) {
  const PadSlot* pad = slot >= 0 && slot < PAD_SLOT_COUNT ? Pad_GetSlot(slot) : nullptr;
  return pad ? &pad->latched : nullptr;
}

bool Pressed(i32 slot, int button) {
  const PadInput* in = PadOf(slot);
  return in && in->pressed[button];
}

// Step 4: in the attract demonstration any activity ends the demo.
bool DemonstrationLeft() {
  if (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] != kPregameModeDemonstration) return false;
  for (int pad = 0; pad < kDemoPads; ++pad) {
    // Only the first test depends on pad; when one of the other two is true, the pause menu opens
    // for pad 0 at the latest.
    if (Pad_AnyButtonHeld(pad) || Pad_GetPollFlag() || MemCard_PollNone()) {
      HUD_OpenPauseMenu(pad, 0);
      ActionReplay_RequestPause();
      return true;
    }
  }
  return false;
}

// Step 5: button 0 or 9 on a team's controller skips the replay.
bool Skipped() {
  const i32 home = ControllerOf(HomeTeam);
  const i32 visitor = ControllerOf(VisitorTeam);
  // Controller 5 lies outside the loop's slots 0 to 4 and can never equal slot, so the pair 5 and
  // 4 is tested apart and accepts a press from any of the five.
  const bool anyPair = home == kAnyHome && visitor == kAnyVisitor;
  for (i32 slot = 0; slot < kSkipPads; ++slot) {
    if (!Pressed(slot, PAD_BUTTON_START) && !Pressed(slot, PAD_BUTTON_CROSS)) continue;
    if (slot == home || slot == visitor || anyPair) return true;
  }
  return false;
}

bool TeamSkip() {
  for (const GameTeam* team : {BattingTeam, FieldingTeam}) {
    const i32 controller = ControllerOf(team);
    if (controller != -1 && Pressed(controller, PAD_BUTTON_CROSS)) return true;
  }
  return false;
}

}  // namespace

int ActionReplay_IsPlaying() { return State().playing; }

void ActionReplay_EmptyHook() {}

int ActionReplay_PlayPending() {
  ReplayScriptState& s = State();
  // Requests left from an earlier replay are cleared first; otherwise the first step of the new
  // one would finish it at once.
  s.endRequested = 0;
  s.pauseRequested = 0;
  ActionReplay_EmptyHook();
  if (ActionReplay_IsNextSuppressed() || Game_ShouldSkipPresentation() == 1) {
    ActionReplay_DropPending();
    return 0;
  }
  if (!ActionReplay_GetPending()) return 0;
  // The replay stays pending through the swipe; the first ActionReplay_Step begins its playback
  // and clears it.
  Swipe_Start(APPDIR_MODE_ACTIONREPLAY, 0.0f);
  return 1;
}

// Must run before the pending replay is cleared, since its id selects the script and its kind goes
// out with the start event. Without a pending replay the script pointers are null and the kind is
// 0.
void ActionReplay_BeginPlayback() {
  ReplayScriptState& s = State();
  const PendingReplay* pending = ActionReplay_GetPending();
  Sfx_BlockMenuSounds();
  HUD_ShowActionReplay();
  s.playing = 1;
  s.remaining = s.duration = s.currentFrame = s.elapsed = 0;
  s.keySpeed = 1.0f;
  s.keyStartPos = s.keyEndPos = s.goal = 0.0f;
  s.cameraMode = 0;
  i32 words = 0;
  const u32* script = pending ? ReplayCam_GetScript(pending->replayId, &words) : nullptr;
  s.scriptStart = s.ip = script;
  // One past the last word: a script of 12 words ends at script + 12.
  s.scriptEnd = script ? script + words : nullptr;
  // The script runs once here because ActionReplay_UpdateCamera reads the key fields later in the
  // same step.
  ActionReplay_RunScript();
  Event_Post(EVT_REPLAY_START, pending ? pending->kind : 0, 0);
}

// Only raises the flag and starts the swipe; the next ActionReplay_Step does the teardown through
// ActionReplay_Finish.
void ActionReplay_RequestEnd() {
  State().endRequested = 1;
  Swipe_Start(APPDIR_MODE_ACTIONREPLAY, 0.0f);
}

void ActionReplay_RequestPause() { State().pauseRequested = 1; }

void ActionReplay_Finish() {
  ReplayScriptState& s = State();
  Replay_ExitMode(APPDIR_MODE_ACTIONREPLAY);
  HUD_ReturnToHudMenu();
  s.playing = 0;
  ActionReplay_ClearPending();
  Cutscene_SetReplayFinished();
  ActionReplay_EmptyHook();
  if (!Replay_IsZivAzuz()) {
    const bool injury = HUD_IsInjuryNoticePending() != 0;
    if (!s.homeRunReplay) {
      if (injury) {
        Cutscene_ChooseInjuryScene();
      } else {
        Cutscene_ChooseAfterPlay();
      }
    } else if (gGame.playState == PLAYSTATE_GAME_OVER || gGame.requestedPlayState == PLAYSTATE_GAME_OVER) {
      // A finished game takes precedence over the half and over an injury notice, and a home run
      // with half at 1 also goes before the injury.
      Cutscene_StartScene4();
    } else if (gGame.half == 1) {
      Cutscene_ChooseAfterHomeRun();
    } else if (injury) {
      Cutscene_ChooseInjuryScene();
    } else {
      Cutscene_ChooseAfterPlay();
    }
    s.homeRunReplay = 0;
  } else {
    gGame.presentationRequests = 0;  // the substitution bits
    Game_RequestPlayState(PLAYSTATE_RESET);
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  }
  // The menu sounds come back however the replay ends.
  Sfx_UnblockMenuSounds();
}

// Interpolates linearly between the key's two positions. With frames 10 to 20 and positions 1.0 to
// 3.0, frame 15 gives 1.0 + 5/10 * 2.0 = 2.0; from frame 20 on the end position holds.
void ActionReplay_SetPlaybackFromKey(ReplayScriptState* state) {
  const i32 start = state->keyStartFrame, end = state->keyEndFrame, now = state->currentFrame;
  const f32 p0 = state->keyStartPos, p1 = state->keyEndPos;
  f32 p = p1;
  // A key without length uses its start position, which also avoids dividing by zero below.
  if (end == start) {
    p = p0;
  } else if (now < end) {
    p = p0 + static_cast<f32>(now - start) / static_cast<f32>(end - start) * (p1 - p0);
    // A frame before the key's start extrapolates backwards and could give a negative position.
    if (p < 0.0f) p = 0.0f;
  }
  Replay_SetPlaybackPosition(p);
  Replay_UpdateMode(0, 0, 0.0f);
}

i32 ActionReplay_UpdateCamera() {
  if (GameCam_GetMode() != GAMECAM_REPLAY_SCRIPT) GameCam_SetMode(GAMECAM_REPLAY_SCRIPT);
  GameCam_Update();
  ReplayScriptState* s = &State();
  ActionReplay_SetPlaybackFromKey(s);
  // Answers 1 while the key has frames left. A key from 10 to 20 gives 1 up to frame 19; at 20 the
  // end position is set and 0 lets the caller run the script on.
  return s->keyEndFrame != s->keyStartFrame && s->currentFrame < s->keyEndFrame ? 1 : 0;
}

i32 ActionReplay_Step() {
  ReplayScriptState& s = State();
  // The swipe and the sound are updated ahead of every early return, so they also advance on steps
  // that finish or skip the replay.
  Swipe_Update();
  Audio_Update(kStepSeconds);
  if (ActionReplay_GetPending()) {
    ActionReplay_BeginPlayback();
    ActionReplay_ClearPending();
  }
  if (s.endRequested) {
    ActionReplay_Finish();
    s.endRequested = 0;
    return 0;
  }
  if (s.pauseRequested) {
    ActionReplay_Finish();
    s.pauseRequested = 0;
    return 0;
  }
  if (DemonstrationLeft()) return 0;
  if (Skipped()) {
    Event_Post(EVT_REPLAY_END, 0, 0);
    ActionReplay_RequestEnd();
    return 0;
  }
  const bool teamSkip = TeamSkip();
  // The script runs only when the current key is used up. A team skip read above still lets this
  // step's camera and textures update before the end is requested.
  i32 running = ActionReplay_UpdateCamera();
  if (!running) running = ActionReplay_RunScript();
  if (!running || teamSkip) ActionReplay_RequestEnd();
  AnimTex_UpdateAll();
  return running;
}

int ActionReplay_UpdateMode(u32, u8, f32 dt) {
  gGame.stepInProgress = 1;
  gGame.stepRandomPosition = Game_GetRandomPosition();
  HUD_SetSavedMode(APPDIR_MODE_ACTIONREPLAY);
  gGame.drawCount = 0;
  // The replay's own frame counts move only on a running step, while the game's step counter and
  // clock below advance on every call.
  if (ActionReplay_Step() == 1) {
    ReplayScriptState& s = State();
    s.currentFrame += 1;
    s.elapsed += 1;
    s.remaining -= 1;
  }
  // Comes after the step so that a scene left pending by ActionReplay_Finish starts in this same
  // update.
  Cutscene_StartPending();
  gGame.stepInProgress = 0;
  gGame.stepCounter += 1;
  gGame.clock += dt;
  return 1;
}
