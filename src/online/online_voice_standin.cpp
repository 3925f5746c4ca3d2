// Stand-ins until the headset and the in-match dialogs exist: no device
// opens, nothing is read or stored; the pump does nothing; an in-match
// letter and the clearing of the match flags are logged; no quit is agreed.
#include "base/standin_log.h"
#include "online/online_dialogs.h"
#include "online/voice.h"

int Voice_Start() {
  StandIn_Log("Voice_Start");
  return 0;
}
void Voice_Stop() { StandIn_Log("Voice_Stop"); }
int Voice_IsOpen() { return 0; }
void Voice_SetEnabled(int) {}
void Voice_SetVolume(f32) {}
int Voice_ReadEncoded(u8*, int) { return 0; }
int Voice_Receive(const u8*, int length) {
  StandIn_Log("Voice_Receive", length);
  return 0;
}
void Online_VoiceStep() {}

void OnlineDlg_OnMatchText(char letter) { StandIn_Log("OnlineDlg_OnMatchText", letter); }
void OnlineDlg_ClearMatchFlags() { StandIn_Log("OnlineDlg_ClearMatchFlags"); }
int OnlineDlg_IsQuitAgreed() { return 0; }
