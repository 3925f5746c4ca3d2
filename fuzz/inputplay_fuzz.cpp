// Input playback after parsing: the input is an input file; once started,
// its steps are played through the choke points (Input_ReadPort,
// Input_ReadKeyboard) from step 0 over every event's step and the one
// after. A port read at a step on or after one of its events must give the
// last such event's state; keyboard reads stay inside their limits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_disc.h"
#include "platform/inputscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  InputScript script;
  Input_ParseScript(text, size, &script);
  FuzzQuiet quiet;
  if (!Input_StartScript(text, size, nullptr)) {
    if (!script.refused) std::abort();
    return 0;
  }
  // The steps played: the first few, then each event's step and the next.
  std::vector<u32> steps;
  for (u32 s = 0; s < 8; ++s) steps.push_back(s);
  for (size_t i = 0; i < script.events.size() && i < 256; ++i) {
    steps.push_back(script.events[i].frame);
    if (script.events[i].frame != UINT32_MAX) steps.push_back(script.events[i].frame + 1);
  }
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  for (u32 step : steps) {
    Input_BeginStep(step);
    for (int port = -1; port <= INPUT_PORT_COUNT; ++port) {
      InputPortState state{};
      Input_ReadPort(port, step, &state);
      if (port < 0 || port >= INPUT_PORT_COUNT) continue;
      const InputEvent* last = nullptr;
      for (const InputEvent& e : script.events) {
        if (e.frame > step) break;
        if (e.type == INPUT_EVENT_PAD && e.port == port) last = &e;
      }
      if (last && !Input_SamePortState(last->pad, state)) std::abort();
    }
    InputKeyboardRead keys{};
    Input_ReadKeyboard(step, &keys);
    if (keys.keyCount > INPUT_MAX_KEYS || keys.keyboards > INPUT_MAX_KEYBOARDS) std::abort();
  }
  Input_Stop();
  return 0;
}
