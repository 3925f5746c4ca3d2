#include "hud/hud_shell.h"

// Stand-in of the resumed-from-save word until the saved game's resume
// exists: a plain word (no saved game is ever restored yet, so only tests set them).
// Cleared at program start; never saved.
namespace {
int sResumedFromSave = 0;
}  // namespace

void HUD_SetResumedFromSave(int flag) { sResumedFromSave = flag; }
int HUD_IsResumedFromSave() { return sResumedFromSave; }
