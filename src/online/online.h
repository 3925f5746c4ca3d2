// The online match link as the controllers see it.
#pragma once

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
