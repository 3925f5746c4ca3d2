#include "sound/sound.h"

// Stand-ins until the sound system exists: silence.
void Audio_Startup() {}
void Audio_Update(float) {}
