// Coach reports, advice and trade ideas: the user's staff answer questions
// on the coach reports screen with sentences drawn from fixed lists (seeded
// from the team's own data, so the same question gives the same answer
// until the data change), and the manager works out up to four trade
// ideas the user can open in the trade screen.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

struct ScreenMessage;

// One trade idea (48 bytes; "Trade Option Data" holds four, 192 bytes).
struct TradeOption {
  i32 trade[2];          // the trade finder's two identifying words
  i32 flags[2];          // first option only: ideas made, ideas complete
  u32 otherPlayers[4];   // the other team's players (Lineup_RefOf; 0 empty)
  u32 userPlayers[4];    // the user's players (Lineup_RefOf; 0 empty)
};
static_assert(sizeof(TradeOption) == 48);
inline constexpr i32 TRADE_OPTIONS = 4;
inline constexpr u32 TRADE_OPTION_DATA_SIZE = TRADE_OPTIONS * sizeof(TradeOption);
static_assert(TRADE_OPTION_DATA_SIZE == 192);

// The report text of the screen's current page and topic, terminated, at
// most capacity bytes.
void Staff_ReportText(char* out, i32 capacity);
// The manager's promotion and advice sentences for the user's team (the
// texts of the "Promotions" and "Advice" topics).
void Staff_PromotionsText(char* out, i32 capacity);
void Staff_AdviceText(char* out, i32 capacity);
// The screen's page (0 manager, 1 batting coach, 2 pitching coach, 3
// minors manager) and topic; tests and the whole program set them through
// the screen's presses.
i32 Staff_GetReportPage();
i32 Staff_GetReportTopic();
void Staff_SetReportTopic(i32 page, i32 topic);

// Franchise_CoachReports_Menu.
void* Staff_ReportsMenuHandler(const ScreenMessage& message);
// Franchise_TradeOptions_Menu.
void* Staff_TradeOptionsMenuHandler(const ScreenMessage& message);
// The player of side 0 (the other team) or 1 (the user's team), index 0-3,
// of the idea under the cursor; null when none.
PlayerRecord* Staff_GetTradeOptionPlayer(i32 side, i32 index);
// The ideas-complete flag (0 without ideas).
i32 Staff_TradeIdeasComplete();
