// Stand-ins until the online match dialogs exist: the link and the
// pause-clock hold are test controls (all 0 at program start); the
// dialogs' actions and answers are logged. Never saved.
#include "base/standin_log.h"
#include "online/online_pause.h"

namespace {
// Nothing here advances sTick: it stands still until Online_StandInSetLink gives it a new value.
int sLinkLost = 0;
u32 sTick = 0;
int sGone = 0;
int sClockHeld = 0;
// Static storage starts zeroed, so the buffer reads as an empty string until something is written
// to it.
char sMessage[ONLINE_MESSAGE_BYTES];
}  // namespace

void OnlineDlg_CheckControllerRemoved() { StandIn_Log("OnlineDlg_CheckControllerRemoved"); }
int OnlineDlg_IsRanked() { return 0; }
int OnlineDlg_IsDropPending() { return 0; }
// The text parameter is left unnamed and untouched, so a caller's buffer keeps whatever it held,
// and the answer is 0 for each event. The other answer functions below do likewise.
int OnlineDlg_DropAnswer(int event, int value, char*) {
  StandIn_Log("OnlineDlg_DropAnswer", event, value);
  return 0;
}
void OnlineDlg_ConnectionDropped() { StandIn_Log("OnlineDlg_ConnectionDropped"); }
int OnlineDlg_WarningAnswer(int event, int value, char*) {
  StandIn_Log("OnlineDlg_WarningAnswer", event, value);
  return 0;
}
int OnlineDlg_PenaltyAnswer(int event, int value, char*) {
  StandIn_Log("OnlineDlg_PenaltyAnswer", event, value);
  return 0;
}
int OnlineDlg_DisconnectWarningAnswer(int event, int value, char*) {
  StandIn_Log("OnlineDlg_DisconnectWarningAnswer", event, value);
  return 0;
}
int OnlineDlg_ForfeitAnswer(int event, int value, char*) {
  StandIn_Log("OnlineDlg_ForfeitAnswer", event, value);
  return 0;
}
int OnlineDlg_PauseTimeAnswer(int event, int value, char*) {
  StandIn_Log("OnlineDlg_PauseTimeAnswer", event, value);
  return 0;
}
void OnlineDlg_SendQuit() { StandIn_Log("OnlineDlg_SendQuit"); }
void OnlineDlg_LocalPauseTimeOut() { StandIn_Log("OnlineDlg_LocalPauseTimeOut"); }
int Online_IsLinkLost() { return sLinkLost; }
u32 Online_GetTick() { return sTick; }
void Online_StartWait() { StandIn_Log("Online_StartWait"); }
int Online_IsConnectionGone() { return sGone; }
int Online_IsPauseClockHeld() { return sClockHeld; }
// Hands out the array itself, not a copy: later readers see what is written through the pointer,
// and a text must fit ONLINE_MESSAGE_BYTES with its terminator.
char* Online_GetMessageBuffer() { return sMessage; }

// Replaces the three link words together, so a test that changes one must pass the other two
// again.
void Online_StandInSetLink(int lost, u32 tick, int gone) {
  sLinkLost = lost;
  sTick = tick;
  sGone = gone;
}
void Online_StandInSetPauseClockHeld(int held) { sClockHeld = held; }
