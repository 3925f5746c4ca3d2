// The online progress boxes and messages the connection flow opens (dialog
// answer functions; events as frontend/frontend.h gives them).
#pragma once

int OnlineWait_StartGame(int event, int value, char* text);
int OnlineWait_EnterOnlineMenu(int event, int value, char* text);
int OnlineWait_SignOff(int event, int value, char* text);
int OnlineWait_Loading(int event, int value, char* text);
int OnlineMsg_LostConnection(int event, int value, char* text);
int OnlineMsg_InvalidUserName(int event, int value, char* text);
int OnlineMsg_LoginFailed(int event, int value, char* text);
int OnlineMsg_SaveRosterFirst(int event, int value, char* text);
