// Stand-in for the dialog boxes until the movie runtime exists: there is
// nothing to show a box on, so the box's callback sees it open and shown,
// the message goes to the console and the program stops where the box
// would have stayed on the screen.
#include <cstdio>

#include "frontend/frontend.h"
#include "platform/sys.h"

int DMV_ShowDialog(int dialogId, int styleId, DialogAnswerFn fn) {
  Sys_Printf("[dialog %d, style %d] The game cannot go on from this message box.\n", dialogId, styleId);
  if (fn) {
    fn(0, -1, nullptr);
    fn(1, 0, nullptr);
    fn(2, 0, nullptr);
  }
  Sys_Halt("dialog box shown without a dialog runtime");
}
