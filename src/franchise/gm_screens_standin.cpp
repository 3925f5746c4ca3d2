// Stand-in of the general manager's screens until they exist: only the
// minor-league report's, the coach draft's and coach hiring's messages are
// answered, by their pages' own handlers (the screens forward them);
// everything else is not answered.
#include "franchise/coach_draft.h"
#include "franchise/coach_hiring.h"
#include "franchise/gm_screens.h"
#include "roster/cpugm.h"

void* GMScreens_Handler(const ScreenMessage& message) {
  if (void* reply = Staff_CoachDraftMenuHandler(message)) return reply;
  if (void* reply = CoachFA_MenuHandler(message)) return reply;
  return CpuGM_MinorReportHandler(message);
}
