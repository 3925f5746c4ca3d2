// The row counts of the online screens' lists, as the list views ask them.
#pragma once

#include "platform/types.h"

i32 Online_ConfigRowCount();     // the configurations (and the sign-in rows)
i32 Online_LobbyRowCount();      // the lobbies
i32 Online_LobbyUserRowCount();  // the users of the lobby
i32 Online_OneRow();             // a one-row list
