// The sound system's start-up, its state through a game and the update
// that every mode and long loop runs.
#include "sound/sound.h"

#include "base/mem.h"
#include "commentary/commentary.h"
#include "frontend/pregame.h"
#include "hud/hud_draw.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/audio3d.h"
#include "sound/audio_route.h"
#include "sound/ballpark.h"
#include "sound/music.h"
#include "sound/organpa.h"
#include "sound/sfx.h"
#include "sound/sfx_local.h"
#include "sound/voice.h"

namespace {

// Holds the sound system's state and moves it between front end, loading and in game.
// Audio_Startup prepares the sound library and Audio_InitPlayers creates the players; after that,
// Audio_InitGameAudio, Audio_EnterGame and Audio_LeaveGame carry a game through. Audio_Update, run
// repeatedly, picks the work for the current state, then services streams and flushes the queued
// commands. The pause flags are shared by the state changes, the pause calls and the update.
struct AudioSystem {
  i32 state;
  i32 paused;
  i32 gameActive;
  i32 duck;
  i32 playersCreated;
  u32 nextAddress;
  u8* streamingBuffer;
};

AudioSystem sAudio = {AUDIO_STATE_FRONT_END, 0, 0, 0, 0, AUDIO_SOUND_MEMORY_START, nullptr};

}  // namespace

int Audio_Startup() {
  SOUND_Init();
  SOUND_Command(SOUND_CMD_RESET);
  SOUND_Command(SOUND_CMD_SETUP_42, {2});
  SOUND_Command(SOUND_CMD_SETUP_12, {1, 0, 0});
  SOUND_Command(SOUND_CMD_SETUP_35, {30});
  SOUND_Command(SOUND_CMD_SAMPLE_BASE, {static_cast<i32>(AUDIO_SAMPLE_BASE)});
  SOUND_SetMaxStreamLimit(AUDIO_STREAM_LIMIT);
  return SOUND_FlushCommands(0);
}

int Audio_InitPlayers() {
  // The players are created once; a repeat call only clears the voice stream flags and returns 0,
  // leaving state and volumes as they are.
  if (sAudio.playersCreated) {
    VoiceStream_ClearAllFlags();
    return 0;
  }
  // The play-buffer pool has no part in playback here; only the 3D audio's
  // listener is registered.
  Audio3d_Register();
  sAudio.streamingBuffer = static_cast<u8*>(Mem_Alloc("Audio.EE Streaming Buffer", AUDIO_STREAMING_BUFFER_SIZE, 0));
  Music_CreatePlayer();
  Voice_CreatePlayer();
  Sfx_CreatePlayer();
  Sfx_LoadBank(0);
  Sfx_SetMasterVolume(Audio_GetLevel(PREGAME_LEVEL_EFFECTS));
  Music_SetVolume(Audio_GetLevel(PREGAME_LEVEL_MUSIC));
  Comment_SetSpeechVolume(Audio_GetLevel(PREGAME_LEVEL_ANNOUNCER));
  sAudio.state = AUDIO_STATE_FRONT_END;
  sAudio.playersCreated = 1;
  return 1;
}

int Audio_InitGameAudio() {
  if (Audio_EnterLoading()) {
    InitCommentary();
    OrganPA_Load();
    OrganPA_SetLevel(1, Audio_GetLevel(PREGAME_LEVEL_PA));
    OrganPA_SetLevel(2, Audio_GetLevel(PREGAME_LEVEL_UMPIRE));
  }
  return 1;
}

int Audio_EnterLoading() {
  sAudio.state = AUDIO_STATE_LOADING;
  sAudio.paused = 0;
  return 1;
}

void Audio_EnterGame() {
  sAudio.state = AUDIO_STATE_IN_GAME;
  sAudio.paused = 0;
  // The pair leaves both duck and paused at zero, whatever an earlier pause had set.
  Audio_PauseAll();
  Audio_ResumeAll();
  // During a game the music player's volume is set from the crowd level; Audio_LeaveGame puts the
  // music level back.
  Music_SetVolume(Audio_GetLevel(PREGAME_LEVEL_CROWD));
  Crowd_Start();
  sAudio.gameActive = 1;
}

void Audio_LeaveGame() {
  // gameActive is set at the end of Audio_EnterGame, so without a started game, or on a second
  // call, nothing is torn down.
  if (!sAudio.gameActive) return;
  sAudio.state = AUDIO_STATE_FRONT_END;
  // This leaves paused at 1 until Audio_EnterLoading, Audio_EnterGame or Audio_ResumeAll clears
  // it; Audio_Update reads it only in the in-game state.
  Audio_PauseAll();
  Music_StopTrackSets();
  Music_SetVolume(Audio_GetLevel(PREGAME_LEVEL_MUSIC));
  Crowd_Stop();
  for (i32 i = 0; i < SFX_VOICES; ++i) Sfx_ReleaseVoice(i);
  Comment_CloseSpeech();
  OrganPA_Close();
  const u32 dropped = Voice_GetDroppedCount();
  if (dropped) Sys_Trace("audio: %u queued clips dropped in the game", static_cast<unsigned>(dropped));
  Voice_CloseAll();
  sAudio.gameActive = 0;
  SOUND_FlushCommands(0);
}

int Audio_PauseAll() {
  sAudio.duck = 0;
  sAudio.paused = 1;
  // Flushed first, so commands queued earlier go out ahead of the pause and not in one batch with
  // it.
  SOUND_FlushCommands(0);
  SOUND_Command(SOUND_CMD_PAUSE);
  SOUND_FlushCommands(0);
  return 0;
}

int Audio_ResumeAll() {
  sAudio.paused = 0;
  SOUND_FlushCommands(0);
  SOUND_Command(SOUND_CMD_RESUME);
  SOUND_FlushCommands(0);
  return 0;
}

void Audio_Update(float dt) {
  Sfx_ServiceVoices();
  VoiceStream_UpdateAll();
  switch (sAudio.state) {
    case AUDIO_STATE_IN_GAME: {
      Audio_UpdateGameLevels();
      Crowd_Update(dt);
      OrganPA_Update(dt);
      UpdateCommentary();
      const int gamePaused = HUD_IsGamePaused();
      // duck remembers that the game's pause has been handled, so pause and resume are each sent
      // once per change and not on every update.
      if (gamePaused && !sAudio.duck) {
        Audio_PauseAll();
        // Must follow Audio_PauseAll, which clears duck; set before it, the mark would be lost,
        // the pause would repeat each update and the resume branch would not run.
        sAudio.duck = 1;
      } else if (!gamePaused && sAudio.duck) {
        Audio_ResumeAll();
        sAudio.duck = 0;
      }
      break;
    }
    case AUDIO_STATE_LOADING:
      UpdateCommentary();
      Audio_UpdateLoadingLevels();
      break;
    default:
      Audio_UpdateFrontEndLevels();
      break;
  }
  // Tested after the switch, so a pause begun in this same update already holds the voice queues
  // back.
  if (sAudio.state == AUDIO_STATE_IN_GAME && !sAudio.paused) Voice_ServiceQueues();
  AudioStream_ServiceRequests();
  AudioStream_FinishTransfer();
  // The host's flush applies the batch at once: nothing to wait for.
  SOUND_FlushCommands(1);
  Audio3d_Update();
}

int Audio_IsUpdateWanted() { return 0; }

i32 Audio_GetState() { return sAudio.state; }
int Audio_IsPaused() { return sAudio.paused; }
int Audio_IsGameAudioActive() { return sAudio.gameActive; }
int Audio_PlayersCreated() { return sAudio.playersCreated; }
u32 Audio_GetNextSoundAddress() { return sAudio.nextAddress; }
void Audio_SetNextSoundAddress(u32 address) { sAudio.nextAddress = address; }
u8* Audio_GetStreamingBuffer() { return sAudio.streamingBuffer; }

// The bank is resident for the whole run and the in-game sets are released
// by Audio_LeaveGame, so the game set-up's own calls have nothing to do.
void Audio_PreloadGameEffects() {}
void Audio_ReleaseGameEffects() {}
void Audio_ReleaseInGameSets() {}

void Audio_TestReset() {
  // With playersCreated back at 0, the next Audio_InitPlayers allocates a streaming buffer and
  // creates the players again.
  sAudio = AudioSystem{AUDIO_STATE_FRONT_END, 0, 0, 0, 0, AUDIO_SOUND_MEMORY_START, nullptr};
  Sfx_ForgetPlayer();
  Music_ForgetPlayer();
  Voice_ForgetPlayer();
  StreamSlot_ForgetAll();
  Audio_ResetRouting();
  Audio3d_TestReset();
  OrganPA_TestReset();
}
