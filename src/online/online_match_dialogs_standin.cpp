// Stand-in until online matches exist: no in-match dialog is ever due
// (game mode 6 cannot be reached yet).
#include "online/online_match_dialogs.h"

void OnlineMatchDialogs() {}
