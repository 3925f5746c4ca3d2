// Stand-ins until the online tables exist: a chat line is logged (its
// length); the league player list has decoded no settings (team 0, level
// 0, 9 innings).
#include <cstring>

#include "base/standin_log.h"
#include "online/online_tables.h"

void OnlineChatWindow_AddLine(const char* line) {
  StandIn_Log("OnlineChatWindow_AddLine", static_cast<i32>(std::strlen(line)));
}
OnlineLeagueSettings OnlineLeaguePlayerList_GetSettings() { return {0, 0, 9}; }
