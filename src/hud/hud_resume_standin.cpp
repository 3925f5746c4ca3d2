#include "base/standin_log.h"
#include "hud/hud_shell.h"

// Stand-ins of the overlay's resume words until the in-game HUD exists:
// plain words (no saved game is ever restored yet, so only tests set them).
// Cleared at program start; never saved.
namespace {
int sResumedFromSave = 0;
int sPageResumePending = 0;
}  // namespace

void HUD_SetResumedFromSave(int flag) { sResumedFromSave = flag; }
int HUD_IsResumedFromSave() { return sResumedFromSave; }
void HUD_SetPageResumePending(int flag) {
  StandIn_Log("HUD_SetPageResumePending", flag);
  sPageResumePending = flag;
}
int HUD_IsPageResumePending() { return sPageResumePending; }
