// Stand-ins of the online screen objects, the online user card and the
// downloaded news until the online screens exist: each screen object keeps
// the last request it received and writes the text a test gave it (none
// otherwise); the card is all zeros and the news empty unless a test sets
// them.
#include <cstdio>
#include <cstring>

#include "online/online_screens_standin.h"

namespace {

// The base's destructor is protected and not virtual, so a screen cannot be deleted through a
// NetworkScreen pointer; these objects live in a static array instead.
class StandInScreen final : public NetworkScreen {
 public:
  void Text(char* out, i32 capacity, const ListLayout* layout, u16 field) override {
    // The request is recorded before the buffer is checked, so a call with a null out still
    // counts. The old count is read before last is overwritten.
    last = {layout, field, last.calls + 1};
    if (out && capacity > 0) std::snprintf(out, static_cast<size_t>(capacity), "%s", text);
  }
  OnlineScreenStandInCall last{};
  char text[256] = "";
};

// Must stay above the highest index the getters below use, which is 10.
constexpr i32 kScreens = 11;
StandInScreen sScreens[kScreens];

constexpr i32 kRows = 5, kRates = 10;
i32 sWins[kRows], sLosses[kRows], sQuits[kRows];
f32 sRates[kRates];
char sNews[2048] = "";

}  // namespace

// Each getter is tied to its own fixed slot, so two screens do not share a recorded request or a
// text.
NetworkScreen* Online_GetEulaScreen() { return &sScreens[0]; }
NetworkScreen* Online_GetConfigScreen() { return &sScreens[1]; }
NetworkScreen* Online_GetSignInScreen() { return &sScreens[2]; }
NetworkScreen* Online_GetLobbySelectScreen() { return &sScreens[3]; }
NetworkScreen* Online_GetLeagueSelectScreen() { return &sScreens[4]; }
NetworkScreen* Online_GetLobbyPlayerList() { return &sScreens[5]; }
NetworkScreen* Online_GetLeagueScreenPlayerList() { return &sScreens[6]; }
NetworkScreen* Online_GetChatWindow() { return &sScreens[7]; }
NetworkScreen* Online_GetAccountCreationScreen() { return &sScreens[8]; }
NetworkScreen* Online_GetLeaderBoardScreen() { return &sScreens[9]; }
NetworkScreen* Online_GetDownloadedContentScreen() { return &sScreens[10]; }

const i32* OnlineCard_GetWins() { return sWins; }
const i32* OnlineCard_GetLosses() { return sLosses; }
const i32* OnlineCard_GetQuits() { return sQuits; }
f32 OnlineCard_GetAvgGameLength() { return sRates[0]; }
f32 OnlineCard_GetRunsPer9() { return sRates[1]; }
f32 OnlineCard_GetBattingAverage() { return sRates[2]; }
f32 OnlineCard_GetSlugging() { return sRates[3]; }
f32 OnlineCard_GetOnBase() { return sRates[4]; }
f32 OnlineCard_GetStealsPer9() { return sRates[5]; }
f32 OnlineCard_GetHomeRunsPer9() { return sRates[6]; }
f32 OnlineCard_GetERA() { return sRates[7]; }
f32 OnlineCard_GetStrikeoutsPer9() { return sRates[8]; }
f32 OnlineCard_GetAvgTeamRating() { return sRates[9]; }
const char* OnlineNews_GetText() { return sNews; }

// Finds the screen by address, as the caller holds a base pointer. One that is not in the array,
// null included, gives a zeroed record with 0 calls.
OnlineScreenStandInCall Online_StandInLastCall(const NetworkScreen* screen) {
  for (const StandInScreen& s : sScreens)
    if (&s == screen) return s.last;
  return {};
}
// A pointer outside the array changes nothing. A null text clears the screen's text, and a longer
// one is cut to 255 characters.
void Online_StandInSetScreenText(NetworkScreen* screen, const char* text) {
  for (StandInScreen& s : sScreens)
    if (&s == screen) std::snprintf(s.text, sizeof s.text, "%s", text ? text : "");
}
// The card's figures and the news are left alone; their own setters clear them when given null.
void Online_StandInResetScreens() {
  for (StandInScreen& s : sScreens) {
    s.last = {};
    s.text[0] = 0;
  }
}
// The values are copied. A null array zeroes its figures; otherwise wins, losses and quits must
// hold five entries each and rates ten.
void OnlineCard_StandInSet(const i32* wins, const i32* losses, const i32* quits, const f32* rates) {
  for (i32 i = 0; i < kRows; ++i) {
    sWins[i] = wins ? wins[i] : 0;
    sLosses[i] = losses ? losses[i] : 0;
    sQuits[i] = quits ? quits[i] : 0;
  }
  for (i32 i = 0; i < kRates; ++i) sRates[i] = rates ? rates[i] : 0.0f;
}
void OnlineNews_StandInSetText(const char* text) { std::snprintf(sNews, sizeof sNews, "%s", text ? text : ""); }
