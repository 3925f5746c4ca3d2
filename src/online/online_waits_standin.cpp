// Stand-ins until the online progress boxes and messages exist: each logs
// its events; a wait does nothing else, so its box stays open until it is
// closed.
#include "base/standin_log.h"
#include "online/online_waits.h"

int OnlineWait_StartGame(int event, int value, char*) {
  StandIn_Log("OnlineWait_StartGame", event, value);
  return 0;
}
int OnlineWait_EnterOnlineMenu(int event, int value, char*) {
  StandIn_Log("OnlineWait_EnterOnlineMenu", event, value);
  return 0;
}
int OnlineWait_SignOff(int event, int value, char*) {
  StandIn_Log("OnlineWait_SignOff", event, value);
  return 0;
}
int OnlineWait_Loading(int event, int value, char*) {
  StandIn_Log("OnlineWait_Loading", event, value);
  return 0;
}
int OnlineMsg_LostConnection(int event, int value, char*) {
  StandIn_Log("OnlineMsg_LostConnection", event, value);
  return 0;
}
int OnlineMsg_InvalidUserName(int event, int value, char*) {
  StandIn_Log("OnlineMsg_InvalidUserName", event, value);
  return 0;
}
int OnlineMsg_LoginFailed(int event, int value, char*) {
  StandIn_Log("OnlineMsg_LoginFailed", event, value);
  return 0;
}
int OnlineMsg_SaveRosterFirst(int event, int value, char*) {
  StandIn_Log("OnlineMsg_SaveRosterFirst", event, value);
  return 0;
}
