// Stand-in for the look's cell callback on skinned atomics until the skin
// plugin exists: no callbacks are installed (Look_GetPartCell does the
// callback's work).
#include "anim/anim.h"

void Look_HookSkinAtomics(KitClump*) {}
