// The sound output's device half: SDL2's audio device fed from the ring.
// Only AudioOut_OpenDevice (a run with a window) starts SDL's audio.
#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "platform/audioout.h"
#include "platform/clock.h"
#include "platform/sys.h"

namespace {
// The open device: set by AudioDevice_Open, cleared by AudioDevice_Close.
struct Device {
  SDL_AudioDeviceID id = 0;
  AudioRing* ring = nullptr;
  bool started = false;
  std::atomic<u32> underruns{0};
} gDevice;

void Callback(void*, Uint8* stream, int len) {
  const int dry = AudioRing_Pull(gDevice.ring, reinterpret_cast<i16*>(stream), len / 4);
  if (dry) gDevice.underruns.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

int AudioDevice_Open() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Sys_Trace("audio: no device (%s), running silent", SDL_GetError());
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  SDL_AudioSpec have{};
  gDevice.ring = AudioRing_Create();
  gDevice.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (gDevice.id == 0) {
    Sys_Trace("audio: no device (%s), running silent", SDL_GetError());
    AudioRing_Destroy(gDevice.ring);
    gDevice.ring = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  gDevice.started = false;
  gDevice.underruns.store(0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Sys_Trace("audio: open, 48000 Hz stereo (%s)", driver ? driver : "?");
  return 1;
}

void AudioDevice_Submit(const i16* block, AudioOutCounts* counts) {
  if (!gDevice.ring) return;
  if (!AudioRing_Push(gDevice.ring, block)) ++counts->dropped;
  // The device starts once a few blocks wait, so it does not run dry at
  // once; it is never stopped again (an empty ring plays silence).
  if (!gDevice.started && AudioRing_Queued(gDevice.ring) >= AUDIOOUT_START_BLOCKS) {
    gDevice.started = true;
    SDL_PauseAudioDevice(gDevice.id, 0);
  }
  // The device's clock paces the game: the game's clock is trimmed by the
  // ring's depth, 1 % a block off the target and at most 3 %, so a device
  // that plays a little fast or slow neither runs dry nor overflows. (SDL's
  // dummy driver sleeps whole milliseconds, 21 ms for 21.3 ms of sound.)
  if (gDevice.started) {
    const int off = AUDIOOUT_TARGET_BLOCKS - AudioRing_Queued(gDevice.ring);
    Clock_SetRateTrim(std::clamp(off, -3, 3) * 10000);
  }
}

void AudioDevice_Close(AudioOutCounts* counts) {
  if (!gDevice.id) return;
  SDL_CloseAudioDevice(gDevice.id);
  Clock_SetRateTrim(0);
  counts->played = AudioRing_BlocksPlayed(gDevice.ring);
  counts->underruns = gDevice.underruns.load();
  Sys_Trace("audio: closed, %u blocks played, %u underruns, %u dropped", static_cast<unsigned>(counts->played),
            static_cast<unsigned>(counts->underruns), static_cast<unsigned>(counts->dropped));
  AudioRing_Destroy(gDevice.ring);
  gDevice.ring = nullptr;
  gDevice.id = 0;
  gDevice.started = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
