// Stand-ins for the sound system's effects until it exists: the calls are
// logged; Sfx_Play answers voice 0.
#include "base/standin_log.h"
#include "sound/sfx.h"

i32 Sfx_Play(i32 effect, i32 a, i32, i32 c) {
  StandIn_Log("Sfx_Play", effect, a, c);
  return 0;
}
void Sfx_SetVolume(i32 voice, i32 mode, f32 volume) { StandIn_Log("Sfx_SetVolume", voice, mode, static_cast<i32>(volume * 100.0f)); }
void Audio_ResetEventClock() { StandIn_Log("Audio_ResetEventClock"); }
