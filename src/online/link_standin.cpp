#include "online/online.h"

// Stand-in until the online match link exists: inactive unless a test says
// otherwise; an exchange leaves the controller slot records as they are.
namespace {
int sActive = 0;
int sInputReady = 1;
int sRemoteSide = 1;
}  // namespace

int Link_IsActive() { return sActive; }
int Link_GetRemoteSide() { return sRemoteSide; }
int Link_ExchangeInput() { return sInputReady; }

void Link_StandInSet(int active, int inputReady, int remoteSide) {
  sActive = active;
  sInputReady = inputReady;
  sRemoteSide = remoteSide;
}
