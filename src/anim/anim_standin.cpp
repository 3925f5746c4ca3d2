#include "anim/anim.h"

// Stand-in until the animation system exists: only the switch itself.
static int sUpdateOnQuery = 0;
void DrawSkin_SetUpdateOnQuery(int flag) { sUpdateOnQuery = flag; }
int DrawSkin_GetUpdateOnQuery() { return sUpdateOnQuery; }

// Stand-in until player appearance exists: no look callbacks.
void Look_HookSkinAtomics(KitClump*) {}
