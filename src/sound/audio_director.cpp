// The audio director: the event-bus listener "Audio" that hands each of
// its events first to the listener list and then, unless a listener
// claimed it, to the in-game routing (Ziv Azuz has its own routing and no
// list).
#include "core/appdir.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud_draw.h"
#include "sound/audio3d.h"
#include "sound/audio_listener.h"
#include "sound/audio_route.h"
#include "sound/sound.h"

namespace {

inline constexpr i32 GAME_MODE_ZIV_AZUZ = 3;

// The director's codes, in the order it registers them (zero-terminated).
constexpr u8 kDirectorCodes[] = {4,  26, 24, 29, 10, 27, 28, 21, 39, 23, 37, 22, 3,  34, 35, 38, 33, 40, 41,
                                 42, 15, 44, 9,  61, 19, 12, 13, 48, 5,  18, 17, 20, 11, 46, 47, 54, 53, 59,
                                 55, 57, 58, 63, 36, 1,  71, 81, 82, 83, 84, 85, 32, 65, 87, 88, 0};
static_assert(sizeof(kDirectorCodes) == 54 + 1);

// The director: its bus record and the unpaused step count (kept as the
// game keeps it, though no decision reads it). Registered at every game
// start; never saved.
struct Director {
  EventListener listener;
  i32 unpausedSteps;
  i32 reference;
};
Director sDirector = {};

// Cleared the first time it is asked for.
AudioListenerList sList;
bool sListReady = false;

void CountSteps() {
  if (HUD_IsGamePaused()) {
    sDirector.unpausedSteps = 0;
  } else {
    sDirector.unpausedSteps += gGame.stepCounter - sDirector.reference;
  }
  sDirector.reference = gGame.stepCounter;
}

void OnEvent(const EventMessage* message) {
  if (!gGame.settings) return;
  if (gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ) {
    Audio_RouteDuelEvent(message);
    return;
  }
  CountSteps();
  AudioListenerList* list = Audio_GetListenerList();
  const AudioEventResult result = Audio_DispatchToListeners(list, message, AudioEventResult{});
  if (message->code == EVT_PLAY_OVER || (message->code == EVT_APPMODE_CHANGED && message->b == APPDIR_MODE_GAMETOSHELL))
    Audio_ClearListeners(list);
  if (result.claim != 0) return;
  Audio_RouteEvent(message);
}

}  // namespace

AudioListenerList* Audio_GetListenerList() {
  if (!sListReady) {
    sListReady = true;
    sList.count = 0;
  }
  return &sList;
}

void Audio_RegisterDirector() {
  sDirector.unpausedSteps = 0;
  // The game's initialisation has emptied the bus since the players were
  // made, so the positioned sounds' listener is listed again first.
  Audio3d_Register();
  Event_RegisterListener(&sDirector.listener, "Audio", OnEvent, kDirectorCodes);
}

void Audio_ResetEventClock() {
  sDirector.unpausedSteps = 0;
  sDirector.reference = gGame.stepCounter;
}

i32 Audio_GetUnpausedSteps() { return sDirector.unpausedSteps; }
void Audio_SetUnpausedSteps(i32 steps) { sDirector.unpausedSteps = steps; }
