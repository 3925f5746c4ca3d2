// What the list pages read of the online screens until they exist: the
// screen objects whose first virtual operation writes one field's text, the
// online user card's figures and the downloaded news text.
#pragma once

#include "platform/types.h"

struct ListLayout;

// The base of the online screen objects: Text writes the text of one of the
// screen's fields into out (terminated, at most capacity bytes) laid out
// with the given layout.
class NetworkScreen {
 public:
  virtual void Text(char* out, i32 capacity, const ListLayout* layout, u16 field) = 0;

 protected:
  ~NetworkScreen() = default;
};

NetworkScreen* Online_GetEulaScreen();
NetworkScreen* Online_GetConfigScreen();
NetworkScreen* Online_GetSignInScreen();
NetworkScreen* Online_GetLobbySelectScreen();
NetworkScreen* Online_GetLeagueSelectScreen();
NetworkScreen* Online_GetLobbyPlayerList();
NetworkScreen* Online_GetLeagueScreenPlayerList();
NetworkScreen* Online_GetChatWindow();
NetworkScreen* Online_GetAccountCreationScreen();
NetworkScreen* Online_GetLeaderBoardScreen();
NetworkScreen* Online_GetDownloadedContentScreen();

// The online user card being shown: wins, losses and quits of the four
// levels and their total (five each), and its rates.
const i32* OnlineCard_GetWins();
const i32* OnlineCard_GetLosses();
const i32* OnlineCard_GetQuits();
f32 OnlineCard_GetAvgGameLength();
f32 OnlineCard_GetRunsPer9();
f32 OnlineCard_GetBattingAverage();
f32 OnlineCard_GetSlugging();
f32 OnlineCard_GetOnBase();
f32 OnlineCard_GetStealsPer9();
f32 OnlineCard_GetHomeRunsPer9();
f32 OnlineCard_GetERA();
f32 OnlineCard_GetStrikeoutsPer9();
f32 OnlineCard_GetAvgTeamRating();
// The downloaded online news (terminated; empty before a download).
const char* OnlineNews_GetText();

// Test controls of the stand-ins (removed with them): the last request each
// screen object received, the text it then writes, the card's figures (ten
// rates in the order above) and the news.
struct OnlineScreenStandInCall {
  const ListLayout* layout;
  u16 field;
  i32 calls;
};
OnlineScreenStandInCall Online_StandInLastCall(const NetworkScreen* screen);
void Online_StandInSetScreenText(NetworkScreen* screen, const char* text);
void Online_StandInResetScreens();
void OnlineCard_StandInSet(const i32* wins, const i32* losses, const i32* quits, const f32* rates);
void OnlineNews_StandInSetText(const char* text);
