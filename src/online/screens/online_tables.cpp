// What the connection flow and the challenges use of the online tables.
#include "online/online_tables.h"

#include "online/screens/online_screens.h"

void OnlineChatWindow_AddLine(const char* line) { Online_GetChatWindow()->AddLine(line); }

OnlineLeagueSettings OnlineLeaguePlayerList_GetSettings() {
  const LeagueGameSettings& s = Online_GetLeagueScreenPlayerList()->settings;
  return {s.team, s.difficulty, s.innings};
}
