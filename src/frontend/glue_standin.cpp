// Stand-in of the glue actions until the menus on movies exist: no id has
// an action, so a call of a glue function acts as a call of a defined
// script function (its result is the call-result value).
#include "frontend/movie.h"

i32 Flash_RunGlueAction(FlashPlayer*, u16, FlashSprite*, FlashVarTable*) { return 0; }
