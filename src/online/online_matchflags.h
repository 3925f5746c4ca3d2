// What the result accounting asks of the in-match dialogs, the lobby select
// screen and the wait screens: the match flags it reads, the match's level
// and the league-result upload wait.
#pragma once

// The match link lost the opponent (cleared once the match is accounted);
// the opponent forfeited.
int OnlineDlg_IsOpponentLinkLost();
void OnlineDlg_ClearOpponentLinkLost();
int OnlineDlg_IsOpponentForfeited();
// The lobby select screen's category: 0 exhibition, 1-4 the ranked levels.
int OnlineLobbySelect_GetCategory();
// The league-result upload's wait (a dialog answer function).
int OnlineWait_UploadLeagueResult(int event, int value, char* text);

// Test controls of the stand-ins above (removed with them).
void OnlineDlg_StandInSetMatchFlags(int linkLost, int forfeited);
// -1: the category by the joined lobby's name (the default).
void OnlineLobbySelect_StandInSetCategory(int category);
