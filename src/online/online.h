// The online match as the game sees it: the link (online/link.h) and the
// end of a match.
#pragma once

#include "online/link.h"
#include "online/onlinestats.h"
#include "platform/types.h"

// ---- The end of an online match ----
// The two end-of-match lobby requests (the session manager's, 1 sent);
// their replies have both arrived.
int Online_LeaveGame();
int Online_LeaveLobby();
int Online_HasLeaveReplies();
// The match's result accounted, then uploaded in two steps; the poll
// answers 1 when the running step is done. The reset closes the
// statistics-server client (online/onlinestats.h).
void StatsServer_Reset();
// The sides of the two consoles, the match's result words, its end mark
// and the connection-lost word.
i32 Online_GetLocalSide();
i32 Online_GetRemoteSide();
int Online_GetLocalWon();
int Online_GetLocalLost();
void Online_SetLocalWon(int flag);
void Online_SetLocalLost(int flag);
// The manager's lost connection, or the match's connection-lost byte; the
// pause page writes the byte (never the manager's own flag).
int Online_IsConnectionLost();
void Online_SetConnectionLost(int flag);
