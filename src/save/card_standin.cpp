// Stand-ins until the save and load flows exist: the unsaved-changes flag
// is a plain word, and backing out of a screen of changes asks nothing.
#include "base/standin_log.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "save/card.h"

namespace {
int sUnsaved = 0;
}  // namespace
void SaveGame_SetUnsavedChanges(int flag) { sUnsaved = flag; }
int SaveGame_HasUnsavedChanges() { return sUnsaved; }
// Nothing can be saved yet: the question is logged and the screen goes on.
void SaveGame_ConfirmBackOut(i32 menu) {
  StandIn_Log("SaveGame_ConfirmBackOut", menu);
  Screen_GotoMenu(nullptr, menu);
}
