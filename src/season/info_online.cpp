// The online menus' lists: thin adapters that hand each request to the
// online screen object that owns the list, the downloaded news page and the
// online user card. The screens' texts (server answers, typed chat) are the
// screens' own to clean; the news is cleaned here.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "league/specialteams.h"
#include "online/http/download.h"
#include "online/screens/online_screens.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace {

constexpr u8 L = LIST_ALIGN_LEFT, C = LIST_ALIGN_CENTRE;
// The lobby's and the league lobby's player lists, and the chat window.
constexpr ListLayout kPlayerListLayout = {8, 3, -1, 10, 1, {0, 20, 150, 200, 260, 320, 380, 440}, {L, L, L, C, C, C, C, C}};
constexpr ListLayout kChatLayout = {1, -1, -1, 7, 1, {0}, {L}};
constexpr i32 kNewsBytes = 2048;

const ListLayout* LayoutOf(const ListSlot* slot) { return slot && slot->layout ? slot->layout : &gDefaultListLayout; }

void Ask(NetworkScreen* screen, char* out, i32 capacity, const ListLayout* layout, u16 symbol) {
  if (screen && out && capacity > 0) screen->BuildText(out, capacity, layout, symbol);
}

// A list and then the chat window under it (each screen writes at the end
// of the text).
void ListAndChat(NetworkScreen* list, char* out, i32 capacity, u16 symbol) {
  if (!out || capacity <= 0) return;
  Ask(list, out, capacity, &kPlayerListLayout, symbol);
  Ask(Online_GetChatWindow(), out, capacity, &kChatLayout, symbol);
}

}  // namespace

void Info_OnlineEulaText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetEulaScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineConfigText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetConfigScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineSignInText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetSignInScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineAccountText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetAccountCreationScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineLobbySelectText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetLobbySelectScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineLeagueListText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetLeagueSelectScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineLeadersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetLeaderBoardScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineDownloadText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  Ask(Online_GetDownloadedContentScreen(), out, capacity, LayoutOf(slot), symbol);
}
void Info_OnlineLobbyText(char* out, i32 capacity, ListSlot*, u16 symbol) {
  ListAndChat(Online_GetLobbyScreenPlayerList(), out, capacity, symbol);
}
void Info_OnlineLeagueLobbyText(char* out, i32 capacity, ListSlot*, u16 symbol) {
  ListAndChat(Online_GetLeagueScreenPlayerList(), out, capacity, symbol);
}
void Info_OnlineKeyboardText(char* out, i32 capacity, ListSlot*, u16 symbol) {
  Ask(Online_GetChatWindow(), out, capacity, &kChatLayout, symbol);
}

void Info_OnlineNewsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (symbol != SYM_StatsDisp_Field || !out || capacity <= 0) return;
  // The news came from a server: only its tabs and line feeds are kept of
  // its control bytes.
  char news[kNewsBytes];
  i32 n = 0;
  for (const char* p = Download_GetNewsText(); p && *p && n < kNewsBytes - 1; ++p)
    if (static_cast<u8>(*p) >= 32 || *p == '\t' || *p == '\n') news[n++] = *p;
  news[n] = 0;
  if (n) StatTable_LayoutTabbedText(out, capacity, news, LayoutOf(slot));
}

void Info_OnlineUserCardText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0) return;
  const ListLayout* layout = LayoutOf(slot);
  // The card's figures as its records and statistics were fetched.
  const OnlineLeagueStats& c = gOnlineLeagueStats;
  auto line = [&](const char* format, f32 value) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    StatTable_LayoutTabbedLine(out, capacity, text, layout);
    StatTable_AppendNewline(out, capacity);
  };
  if (symbol == SYM_StatBotmA_Field) {
    line("Avg. Game Length:\t%1.1f", c.avgGameLength);
    line("Runs/9 innings:\t%2.2f", c.runsPer9);
    line("Batting Avg.:\t%0.3f", c.battingAverage);
    line("Slugging Percentage:\t%1.3f", c.sluggingAverage);
    line("On Base Percentage:\t%1.3f", c.onBaseAverage);
  } else if (symbol == SYM_StatBotmB_Field) {
    line("Stolen Bases/9 innings:\t%1.2f", c.stolenBasesPer9);
    line("Home Runs/9 innings:\t%1.2f", c.homeRunsPer9);
    line("Earned Run Avg.:\t%2.2f", c.earnedRunAverage);
    line("Strikeouts/9 innings:\t%2.2f", c.strikeoutsPer9);
    line("Avg. Team Rating:\t%3.1f", c.avgTeamRating);
  } else if (symbol == SYM_StatsTopA_Field) {
    static constexpr const char* kRows[5] = {"Rookie", "Pro", "All Star", "Legend", "Total"};
    StatTable_LayoutTabbedLine(out, capacity, " \tW\tL\tQ\t ", layout);
    StatTable_AppendNewline(out, capacity);
    const i32 *wins = c.winsByLevel, *losses = c.lossesByLevel, *quits = c.quitsByLevel;
    for (i32 r = 0; r < 5; ++r) {
      char text[96];
      std::snprintf(text, sizeof text, "%s\t%d\t%d\t%d\t  ", kRows[r], wins ? wins[r] : 0, losses ? losses[r] : 0,
                    quits ? quits[r] : 0);
      StatTable_LayoutTabbedLine(out, capacity, text, layout);
      StatTable_AppendNewline(out, capacity);
    }
  }
}
