// Stand-in until the season's simulation screen exists: its frame step
// alone, without the screen's standings lists.
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "roster/injury.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/season_prompts.h"
#include "season/simulation_screen_standin.h"

// Runs the day loop a tick per frame until it has a stop reason or reaches
// DAYLOOP_ASK_AFTER_STRETCH, then answers that once with a dialog or a single DayLoop_Step.
void Season_SimulationFrameStep() {
  if (!gSeasonDay.simContinue || !DMV_IsNoDialogOpen()) return;
  if (gSeasonDay.stopReason == DAYLOOP_STOP_NONE && gSeasonDay.loopState < DAYLOOP_ASK_AFTER_STRETCH) {
    DayLoop_Tick();
    return;
  }
  // Cleared before the switch, so a value that DayLoop_Step or a dialog sets afterwards is not
  // overwritten here.
  gSeasonDay.simContinue = 0;
  switch (gSeasonDay.stopReason) {
    case DAYLOOP_STOP_INJURY:
      DMV_ShowDialog(SYM_Franchise_ManageInjury_Dialog, SYM_dialog_choice, Injury_ManageCallback);
      break;
    case DAYLOOP_STOP_USER_GAME:
      DMV_ShowDialog(SYM_Franchise_SimulateUserGame_Dialog, SYM_dialog_choice, Season_SimulateUserGameCallback);
      break;
    case DAYLOOP_STOP_NONE: DayLoop_Step(); break;
    default: break;
  }
}
