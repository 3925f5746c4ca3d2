// Stand-ins of the online lists' row counts until the online screens
// exist: no configurations, lobbies or users; the one-row list has its row.
#include "online/online_lists.h"

i32 Online_ConfigRowCount() { return 0; }
i32 Online_LobbyRowCount() { return 0; }
i32 Online_LobbyUserRowCount() { return 0; }
i32 Online_OneRow() { return 1; }
