// What the connection flow and the challenges use of the online tables: the
// lobby chat window's lines and the league player list's decoded match
// settings.
#pragma once

#include "platform/types.h"

// Adds a line to the lobby chat window.
void OnlineChatWindow_AddLine(const char* line);
// The selected league's match settings as the league player list decoded
// them: the league's team, its level and innings.
struct OnlineLeagueSettings {
  i32 team;
  i32 difficulty;
  i32 innings;
};
OnlineLeagueSettings OnlineLeaguePlayerList_GetSettings();
