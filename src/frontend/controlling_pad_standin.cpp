// Stand-ins until the front end's dialogs and pad ownership exist: no
// dialog box is ever open and pad 0 steers the screen.
#include "frontend/frontend.h"
#include "frontend/screen_pads.h"

int DMV_IsNoDialogOpen() { return 1; }
i32 Screen_GetControllingPad() { return 1; }
