// Stand-ins of the settings screens and the situation game as the team
// select asks them, until those screens exist: the edit side is logged,
// the saved sliders are copied into the live record (logged), and no
// situation game is over unless a test says so.
#include <cstdio>
#include <cstring>

#include "base/standin_log.h"
#include "frontend/dialog.h"
#include "frontend/pregame.h"
#include "screens/teamselect.h"

namespace {
int sSituationOver = 0;  // set by tests; never saved
constexpr int kDialogEventText = 4;
}  // namespace

void Options_SetEditSide(i32 side) { StandIn_Log("Options_SetEditSide", side); }

void Options_RestoreSavedSliders() {
  StandIn_Log("Options_RestoreSavedSliders");
  const u8* backup = Shell_GetBackupSettings();
  u8* live = Pregame_GetSettings();
  if (backup && live) std::memcpy(live + PREGAME_OFFSET_SLIDERS, backup + PREGAME_OFFSET_SLIDERS, PREGAME_SLIDER_BLOCK_SIZE);
}

int Situation_IsGameOver() { return sSituationOver; }

int Situation_GameOverAnswer(int event, int, char* text) {
  if (event == kDialogEventText && text)
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "You have chosen to play a situation game that is already over.");
  return 0;
}

void Situation_StandInSetGameOver(int over) { sSituationOver = over; }
