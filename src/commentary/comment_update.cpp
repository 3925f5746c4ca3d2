// The commentary's per-update work: the silence clock, the speech queue,
// the runner and deep-fly watches, and the lineup change spoken once the
// game runs again.
#include "base/event.h"
#include "commentary/comment_state.h"
#include "commentary/commentary.h"
#include "commentary/game_over.h"
#include "commentary/lineup_lines.h"
#include "commentary/masks.h"
#include "commentary/openings.h"
#include "commentary/speech.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud_draw.h"
#include "play/roles.h"
#include "sound/audio_route.h"
#include "sound/sound.h"
#include "sound/voice.h"

namespace {

// Drives the commentary once per update, doing nothing while there is no speech voice.
// UpdateCommentary first advances the silence clock, which the last-clip check then reads, and
// runs the speech queue and the introduction gate. In game mode, except in Ziv Azuz, it also
// watches the runners and the deep fly; marks in the shared state keep those watches from
// repeating themselves.
constexpr i32 kGameModeZivAzuz = 3;
constexpr CommentCategory kCategoryDeepFly = 21;
// The batted ball's kinds in the air (the contact event's hit types; 5 and 6
// are grounders and liners).
constexpr i32 kContactDeepFly = HIT_TYPE_FLY_DEEP, kContactFly = HIT_TYPE_FLY_SHALLOW;

bool IsZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }

bool WatchesRunners(u8 state) {
  return state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR || state == PLAYSTATE_BALL_HELD ||
         state == PLAYSTATE_THROW || state == PLAYSTATE_BALL_LOOSE;
}

}  // namespace

f32 Comment_GetSilenceClock() { return gSilenceClock; }

i32 Comment_LandingZoneBelow30() { return Audio_GetRoutingState()->contactB < 30 ? 1 : 0; }

// Only the fraction of progress counts: a runner heading for second is reported from 0.5 of the
// way, for third from 0.33, for home from 0.25. The slot's mark then holds that target, so later
// updates post nothing until the target changes or the mark is cleared.
void Comment_CheckRunnerAdvance(Player* player, i32 slot) {
  if (!player || !player->runner || slot < 0 || slot > 3) return;
  const PlayerBaserunner* r = player->runner;
  const i32 target = r->runningTo, last = r->lastBase;
  const f32 f = r->progress - static_cast<f32>(static_cast<i32>(r->progress));
  if (r->out || last >= target || gRunnerMarks[slot] == target) return;
  if ((target == 2 && f >= 0.5f) || (target == 3 && f >= 0.33f) || (target == 4 && f >= 0.25f)) {
    Event_Post(EVT_STEAL_START, static_cast<u32>(player->lineupPosition), static_cast<u32>(target));
    gRunnerMarks[slot] = static_cast<u8>(target);
  }
}

void Comment_CheckDeepFlyLine() {
  const f32 d = gBall.distanceFromHome;
  if (!(d > 160.0f) || gDeepFly.said || (gDeepFly.contactKind != kContactFly && gDeepFly.contactKind != kContactDeepFly) ||
      !Comment_LandingZoneBelow30())
    return;
  const i32 zone = Coll_ClassifyFieldZone(gBall.position);
  i32 line = -1;
  if (d > 170.0f) {
    if (zone >= 30 && zone <= 32) line = 3388;
    if (zone >= 33 && zone <= 34) line = 3391;
    if (zone >= 35 && zone <= 37) line = 3394;
  } else {
    if (zone == 30) line = 3388;
    if (zone == 37) line = 3394;
  }
  if (line < 0) return;
  PlayComment(line, kCategoryDeepFly);
  gDeepFly.flag = 1;
  gDeepFly.said = 1;
}

// Clears slot 0 alone, so the marks of the runners on base still hold back repeated events.
void Comment_ResetBatterRunMark() { gRunnerMarks[0] = 0; }

void UpdateCommentary() {
  Voice* voice = Comment_GetSpeechVoice();
  if (!voice) return;
  // Counts calls, not real time: 90 silent updates make 1.5 seconds, which holds only at 60
  // updates a second.
  gSilenceClock = Voice_IsPlaying(voice) ? 0.0f : gSilenceClock + 1.0f / 60.0f;
  Comment_UpdateQueue();
  Comment_CheckLastClipOfGame(gSilenceClock);
  Comment_CheckIntroductionGate();
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_GAME && !IsZivAzuz()) {
    if (WatchesRunners(gGame.playState)) {
      if (Comment_RunnerOnFirst()) Comment_CheckRunnerAdvance(gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST], 1);
      if (Comment_RunnerOnSecond()) Comment_CheckRunnerAdvance(gFieldSlots.slot[FIELDSLOT_RUNNER_SECOND], 2);
      if (Comment_RunnerOnThird()) Comment_CheckRunnerAdvance(gFieldSlots.slot[FIELDSLOT_RUNNER_THIRD], 3);
      if (gFieldSlots.slot[FIELDSLOT_BATTER]) Comment_CheckRunnerAdvance(gFieldSlots.slot[FIELDSLOT_BATTER], 0);
    }
    Comment_CheckDeepFlyLine();
  }
  // A request made during a pause stays pending until the first update after it. This check lies
  // outside the game-mode test, so it runs in Ziv Azuz too.
  if (!HUD_IsGamePaused() && gLineupChangeRequest.pending) {
    Comment_SayLineupChange();
    Audio_ResumeAll();
  }
}
