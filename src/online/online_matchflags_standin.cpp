// Stand-ins until the in-match dialogs keep the match's flags: the
// opponent's lost link and forfeit are plain words (0 at program start),
// set by tests. Never saved.
#include "online/online_matchflags.h"

namespace {
int sLinkLost = 0;
int sForfeited = 0;
}  // namespace

int OnlineDlg_IsOpponentLinkLost() { return sLinkLost; }
void OnlineDlg_ClearOpponentLinkLost() { sLinkLost = 0; }
int OnlineDlg_IsOpponentForfeited() { return sForfeited; }
void OnlineDlg_StandInSetMatchFlags(int linkLost, int forfeited) {
  sLinkLost = linkLost;
  sForfeited = forfeited;
}
