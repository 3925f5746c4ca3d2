// The sound system's operations that other subsystems call.
#pragma once

// Starts the sound system at program start-up.
void Audio_Startup();
// Runs one update of the sound system (dt in seconds): streamed music and
// crowd keep playing while the caller does a long piece of work.
void Audio_Update(float dt);

// ---- The game's audio, as the in-game initialisation drives it ----
// 0 while the sound system is not ready; otherwise does the game audio's
// in-game set-up and answers 1.
int GameAudio_InGameReady();
// Resets the audio director's event timing and registers its "Audio"
// listener.
void AudioDirector_RegisterListener();
// Starts the game's audio when the loading screen is dismissed.
void GameAudio_Start();
// Stops and releases the game's audio (nothing when it is not running).
void GameAudio_Stop();
// Test control of the stand-in (removed with it): what
// GameAudio_InGameReady answers (1 at the start).
void GameAudio_StandInSetReady(int ready);

// ---- What the game in progress calls ----
// Preloads the game's sound effects; releases them; releases the sound
// system's in-game sets.
void Audio_PreloadGameEffects();
void Audio_ReleaseGameEffects();
void Audio_ReleaseInGameSets();
