// Stand-ins until the persistent image is checked and carried: the
// start-up check and the poll find nothing to say.
#include "base/standin_log.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "save/card.h"

void Card_StartupCheck() { StandIn_Log("Card_StartupCheck"); }
void Card_Poll() {}

// No autosave is made until the save screens exist; the offer is logged.
namespace {
int sUnsaved = 0;
}  // namespace
int SaveGame_OfferAutosave() {
  StandIn_Log("SaveGame_OfferAutosave");
  return 0;
}
int SaveGame_IsAutosaveOn() { return 0; }
int SaveGame_AutosaveOffered() { return 0; }
void SaveGame_SetAutosaveOn(int) {}
void SaveGame_SetUnsavedChanges(int flag) { sUnsaved = flag; }
int SaveGame_HasUnsavedChanges() { return sUnsaved; }
// Nothing can be saved yet: the question is logged and the screen goes on.
void SaveGame_ConfirmBackOut(i32 menu) {
  StandIn_Log("SaveGame_ConfirmBackOut", menu);
  Screen_GotoMenu(nullptr, menu);
}
