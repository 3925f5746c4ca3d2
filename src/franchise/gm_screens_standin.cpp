// Stand-in of the general manager's screens until they exist: not answered.
#include "franchise/gm_screens.h"

void* GMScreens_Handler(const ScreenMessage&) { return nullptr; }
