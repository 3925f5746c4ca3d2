// Stand-in of the online session's set-up reads until the online screens
// exist: the match word is clear.
#include "online/online_setup.h"

int Online_IsMatchWordClear() { return 1; }
