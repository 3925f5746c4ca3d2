// Test control of the play-base stand-ins: nothing is kept any more.
#include "base/standin_log.h"
#include "game/onfield.h"
#include "play/playbase_standin.h"
#include "play/roles.h"

void PlayBase_StandInReset() {}
