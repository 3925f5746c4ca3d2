// The online match link as the controllers see it.
#pragma once

#include "platform/types.h"

// 1 while the online match link runs.
int Link_IsActive();
// The remote player's side: 1 when the local index is 0, else 0.
int Link_GetRemoteSide();
// 1 when this step's input of both consoles is exchanged (the six controller
// slot records are then filled); 0 when the exchanged input is not ready.
int Link_ExchangeInput();

// Until the match link exists the link is never active. Tests of the
// controller snapshot set what the link answers: active flag, whether the
// exchanged input is ready, and the remote side.
void Link_StandInSet(int active, int inputReady, int remoteSide);

// Online games: packs, exchanges and compares the per-step game state with
// the remote console.
void Online_ExchangeStep();

// ---- The end of an online match ----
// The two end-of-match lobby requests (the session manager's, 1 sent);
// their replies have both arrived.
int Online_LeaveGame();
int Online_LeaveLobby();
int Online_HasLeaveReplies();
// The match's result accounted, then uploaded in two steps; the poll
// answers 1 when the running step is done. The reset closes the
// statistics-server client.
void OnlineStats_AccountMatch();
void OnlineStats_UploadResults();
void OnlineStats_UploadStats();
int OnlineStats_PollUpload();
void StatsServer_Reset();
// The sides of the two consoles, the match's result words, its end mark
// and the connection-lost word.
i32 Online_GetLocalSide();
i32 Online_GetRemoteSide();
int Online_GetLocalWon();
int Online_GetLocalLost();
void Online_SetLocalWon(int flag);
void Online_SetLocalLost(int flag);
void Online_SetMatchEnded(int flag);
int Online_GetMatchEnded();
// The manager's lost connection, or the match's connection-lost byte; the
// pause page writes the byte (never the manager's own flag).
int Online_IsConnectionLost();
void Online_SetConnectionLost(int flag);
// Test controls of the stand-ins above (removed with them).
void Online_StandInSetEnd(int uploadDone);
void Online_StandInSetResult(int localWon, int localLost);
