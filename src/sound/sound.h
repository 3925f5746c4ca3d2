// The top of the sound system: the library's start-up, the three players
// (music and crowd sets, speech voices, effects) made at the title, the
// sound state (front end, loading, in game), the six sound levels applied
// to the players, and the one per-update Audio_Update that keeps streamed
// sound playing.
#pragma once

#include "platform/types.h"

// AudioState.
inline constexpr i32 AUDIO_STATE_FRONT_END = 0;
inline constexpr i32 AUDIO_STATE_IN_GAME = 1;
inline constexpr i32 AUDIO_STATE_LOADING = 2;

// Sound memory: voice-stream buffers from the first address up, the
// effects bank's samples from the sample base.
inline constexpr u32 AUDIO_SOUND_MEMORY_START = 0x5010;
inline constexpr u32 AUDIO_SAMPLE_BASE = 0x70810;
inline constexpr i32 AUDIO_STREAM_LIMIT = 10;
// The streaming buffer every disc read for a stream passes through.
inline constexpr u32 AUDIO_STREAMING_BUFFER_SIZE = 0x40000;
inline constexpr f32 AUDIO_STEP_SECONDS = 1.0f / 60.0f;

// Starts the library; called once by the start-up. -> the flush's answer.
int Audio_Startup();
// Creates the players, loads the effects bank and applies the levels. -> 1
// the first time; later calls only clear the voice streams' playing and
// chain flags and answer 0.
int Audio_InitPlayers();
// The in-game set-up (the first in-game initialisation step). -> 1.
int Audio_InitGameAudio();
// Loading state, unpaused. -> 1.
int Audio_EnterLoading();
// In-game state, when the loading screen is dismissed.
void Audio_EnterGame();
// Back to the front end when a game is left; nothing without a game.
void Audio_LeaveGame();
// One update of the sound system (dt in seconds); never waits.
void Audio_Update(float dt);
// Pause and resume every sound of the library. -> 0.
int Audio_PauseAll();
int Audio_ResumeAll();
// Whether the disc queue's wait should run Audio_Update: never.
int Audio_IsUpdateWanted();

i32 Audio_GetState();
int Audio_IsPaused();
int Audio_IsGameAudioActive();
int Audio_PlayersCreated();
// The next free sound-memory address for voice-stream buffers.
u32 Audio_GetNextSoundAddress();
void Audio_SetNextSoundAddress(u32 address);
// The 256 KB streaming buffer (null before the players exist).
u8* Audio_GetStreamingBuffer();
// The level at `index` (PREGAME_LEVEL_*) of the pregame record, 0..1.
f32 Audio_GetLevel(u32 index);

// Level application per state.
void Audio_UpdateFrontEndLevels();
void Audio_UpdateLoadingLevels();
void Audio_UpdateGameLevels();

// ---- The audio director, as the in-game initialisation and the modes use it ----
// Resets the director's event timing and registers its "Audio" listener.
void Audio_RegisterDirector();
// Restarts the director's event timing for the frame.
void Audio_ResetEventClock();

// ---- What the game set-up calls ----
// The effects bank stays resident from the title, so there is nothing to
// preload or release per game; Audio_LeaveGame releases the in-game sets.
void Audio_PreloadGameEffects();
void Audio_ReleaseGameEffects();
void Audio_ReleaseInGameSets();

// Test hooks (not features): forget every player and state so a test
// starts as a fresh run would (the library itself is reset by SOUND_Init);
// the count of clips dropped from full voice queues.
void Audio_TestReset();
