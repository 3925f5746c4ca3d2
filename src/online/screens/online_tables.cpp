// What the connection flow and the challenges use of the online tables.
#include "online/online_tables.h"

#include <cstdio>

#include "online/screens/online_screens.h"
#include "platform/testhooks.h"

// A test run's game log gets every chat line as the window takes it, so
// two programs' exchanges are checked by their texts.
void OnlineChatWindow_AddLine(const char* line) {
  if (Host_TestGameLogPath() && line) {
    char entry[ONLINE_CHAT_LINE + 8];
    std::snprintf(entry, sizeof entry, "chat \"%.*s\"", ONLINE_CHAT_LINE - 1, line);
    Host_TestGameLogLine(entry);
  }
  Online_GetChatWindow()->AddLine(line);
}

OnlineLeagueSettings OnlineLeaguePlayerList_GetSettings() {
  const LeagueGameSettings& s = Online_GetLeagueScreenPlayerList()->settings;
  return {s.team, s.difficulty, s.innings};
}
