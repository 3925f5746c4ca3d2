#include "frontend/shell.h"

// Stand-in until the front-end dispatcher exists: the menu-sound mask is
// only kept.
namespace {
u32 sMenuSoundMask = 0;
}  // namespace

void Shell_SetMenuSoundMask(u32 mask) { sMenuSoundMask = mask; }
u32 Shell_GetMenuSoundMask() { return sMenuSoundMask; }
