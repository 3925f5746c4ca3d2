// Stand-ins until the in-match dialogs keep the match's result: the won and
// lost words are plain words, set by the HUD's result and by tests with the
// control below. Cleared at program start; never saved.
#include "online/online.h"

namespace {
int sLocalWon = 0;
int sLocalLost = 0;
}  // namespace

int Online_GetLocalWon() { return sLocalWon; }
int Online_GetLocalLost() { return sLocalLost; }
void Online_SetLocalWon(int flag) { sLocalWon = flag; }
void Online_SetLocalLost(int flag) { sLocalLost = flag; }

void Online_StandInSetResult(int localWon, int localLost) {
  sLocalWon = localWon;
  sLocalLost = localLost;
}
