// Stand-ins until the bullpen screens and the pre-game lineup screen exist:
// neither answers a message.
#include "screens/subscreen.h"

void* SubScreen_BullpenHandler(const ScreenMessage&) { return nullptr; }
void* SubScreen_PregameHandler(const ScreenMessage&) { return nullptr; }
