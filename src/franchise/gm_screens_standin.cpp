// Stand-in of the general manager's screens until they exist: only the
// minor-league report's messages are answered, by the report's own handler
// (the screens forward them); everything else is not answered.
#include "franchise/gm_screens.h"
#include "roster/cpugm.h"

void* GMScreens_Handler(const ScreenMessage& message) { return CpuGM_MinorReportHandler(message); }
