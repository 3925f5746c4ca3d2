#include "base/standin_log.h"
#include "sound/sound.h"

// Stand-ins until the game audio exists: ready at once, silent.
static int sReady = 1;

int GameAudio_InGameReady() {
  StandIn_Log("GameAudio_InGameReady", sReady);
  return sReady;
}
void AudioDirector_RegisterListener() { StandIn_Log("AudioDirector_RegisterListener"); }
void GameAudio_Start() { StandIn_Log("GameAudio_Start"); }
void GameAudio_Stop() { StandIn_Log("GameAudio_Stop"); }
void GameAudio_StandInSetReady(int ready) { sReady = ready; }
