#include "frontend/settings_options.h"

// Stand-in of the settings screens' option definitions until the option
// screens exist: only the current values, all unset (-1) at program start;
// no definitions.
namespace {
i16 sValues[SETOPT_COUNT];
bool sReady = false;

void EnsureReady() {
  if (sReady) return;
  for (i16& v : sValues) v = -1;
  sReady = true;
}
}  // namespace

i16 Options_GetValue(i32 option) {
  EnsureReady();
  return option >= 0 && option < SETOPT_COUNT ? sValues[option] : static_cast<i16>(-1);
}

void Options_SetValue(i32 option, i16 value) {
  EnsureReady();
  if (option >= 0 && option < SETOPT_COUNT) sValues[option] = value;
}

OptionDef* Options_GetDefinition(i32) { return nullptr; }
