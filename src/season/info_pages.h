// The season's list pages as the list views call them: one text provider
// per page, (out, capacity, slot, edit-text symbol), writing nothing for the
// fields it does not serve (the lists' generic texts then apply).
#pragma once

#include "platform/types.h"

struct ListSlot;

// The league pages: team statistics, standings, leaders, the All-Star
// vote, the power ranking and the simulation page (info_league.cpp); the
// schedule, a day's games and a playoff series (info_schedule.cpp).
#define INFO_LEAGUE_PAGES(X)                                                                                      \
  X(Info_TeamStatsText) X(Info_LeagueLeadersText) X(Info_StandingsText) X(Info_SimulationDayText)               \
  X(Info_AllStarVoteText) X(Info_PowerRankingText) X(Info_ScheduleText) X(Info_DayGamesText)                    \
  X(Info_SeriesScheduleText)
// The roster, rotation, lineup and player card pages (info_rosters.cpp);
// the trade, scouting, staff advice and roster validity pages
// (info_trade.cpp); the budget and roster-move pages (info_budget.cpp).
#define INFO_ROSTER_PAGES(X)                                                                                      \
  X(Info_PlayerStatsText) X(Info_SeasonLinesText) X(Info_RostersText) X(Info_RotationText)                      \
  X(Info_DepthChartText) X(Info_SubstitutionText) X(Info_TradeText) X(Info_ScoutingText)                        \
  X(Info_StaffAdviceText) X(Info_TradeOptionsText) X(Info_RosterSummaryText) X(Info_RosterDetailsText)          \
  X(Info_RosterBudgetText) X(Info_TeamBudgetText) X(Info_BudgetItemsText) X(Info_BudgetSummaryText)             \
  X(Info_CustomBudgetsText) X(Info_CreatedPlayersText) X(Info_ReleaseTeamText) X(Info_EditRosterText)
#define INFO_OTHER_PAGES(X)                                                                                       \
  X(Info_TeamSelectText) X(Info_PitchTypeListText) X(Info_PlayerFinderText) X(Info_PregameLineupText)
// The franchise's coach, contract offer and owner pages (info_coaches.cpp);
// the young players' pages (info_development.cpp); the draft and free
// agency (info_draft.cpp); the user records (info_users.cpp); the online
// lists, the news and the user card (info_online.cpp).
#define INFO_FRANCHISE_PAGES(X)                                                                                   \
  X(Info_HireCoachesText) X(Info_CoachOfferText) X(Info_CoachSigningText) X(Info_CoachSigningsLogText)           \
  X(Info_CoachesScoutsText) X(Info_CoachReportText) X(Info_CoachCandidatesText) X(Info_OwnerGoalsText)           \
  X(Info_ContractOfferText) X(Info_MinorReportText) X(Info_PlayerProgressText) X(Info_TrainingResultsText)      \
  X(Info_PerformanceText) X(Info_DraftPoolText) X(Info_FreeAgentPoolText) X(Info_DraftResultsText)              \
  X(Info_DraftRosterText) X(Info_SigningsText) X(Info_SigningsSummaryText) X(Info_UserStatsText)                \
  X(Info_UserListText) X(Info_UserHighScoresText) X(Info_PitchFilterText) X(Info_BatTendenciesText)             \
  X(Info_BatTendenciesZoneText) X(Info_OnlineUserCardText) X(Info_OnlineNewsText) X(Info_OnlineEulaText)        \
  X(Info_OnlineConfigText) X(Info_OnlineSignInText) X(Info_OnlineAccountText) X(Info_OnlineLobbySelectText)     \
  X(Info_OnlineLeagueListText) X(Info_OnlineLeadersText) X(Info_OnlineDownloadText) X(Info_OnlineLobbyText)     \
  X(Info_OnlineLeagueLobbyText) X(Info_OnlineKeyboardText)
// The news, transactions and injured-reserve pages (info_news.cpp); the
// team pickers' panels, the profile, the Hall of Fame and the records book
// (info_history.cpp).
#define INFO_HISTORY_PAGES(X)                                                                                     \
  X(Info_TransactionsText) X(Info_NewsText) X(Info_InjuriesText) X(Info_TeamHistoryText) X(Info_TeamFieldsText) \
  X(Info_CareerProfileText) X(Info_HallOfFameText) X(Info_RecordsText)
// The award contenders, the season's winners and the team awards
// (info_awards.cpp).
#define INFO_AWARD_PAGES(X) X(Info_AwardContendersText) X(Info_AwardWinnersText) X(Info_TeamAwardsText)
#define INFO_PAGE_PROVIDERS(X)                                                                                   \
  INFO_LEAGUE_PAGES(X) INFO_HISTORY_PAGES(X) INFO_ROSTER_PAGES(X) INFO_OTHER_PAGES(X) INFO_FRANCHISE_PAGES(X) \
  INFO_AWARD_PAGES(X)

#define INFO_PAGE_DECLARE(name) void name(char* out, i32 capacity, ListSlot* slot, u16 symbol);
INFO_PAGE_PROVIDERS(INFO_PAGE_DECLARE)
#undef INFO_PAGE_DECLARE
// Ziv Azuz's player choice (slots 0-3, one per player): the list of the
// side being chosen in the player's body field ("No Players" when no one
// qualifies, nothing in another mode), the names and statistics of the
// player's batter and pitcher.
void Info_DuelPlayersText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
// An award's title by index 0-21 ("Most Valuable Player" ... "Best Hitter
// Award - RF"; "Most Valuable Player" below 0, "" from 22).
const char* Info_GetAwardName(i32 award);
// ---- The list pages' frame (info_lists.cpp) ----
struct ScreenMessage;
struct PlayerRecord;
// The front-end chain's list entry: the list sub-chain (the scroll bars'
// thumbs, the column bar, the cursor, the scroll arrows, the sort on the
// right thumb); with no answer, a startOfScreen restores the list states
// when a restore is pending. -> the first answer, null none.
void* Info_ListHostHandler(const ScreenMessage& message);
// The right thumb on a sortable menu: the list under it sorted by the
// column under the column cursor, sound 5 -> the consumed reply; else null.
void* Info_SortOnRightThumb(const ScreenMessage& message);
// A sprite request inside a slot's vertical or horizontal scroll-bar
// widget -> the first such slot (null none) and its bar's symbol (0 none).
ListSlot* Info_FindScrollBarSlot(const ScreenMessage& message);
u16 Info_GetVerticalScrollBar(const ScreenMessage& message);
u16 Info_GetHorizontalScrollBar(const ScreenMessage& message);

// Row colour rules: (record, field, value, slot, visible row, visible
// column) -> the colour number of the cell.
#define INFO_COLOUR_RULE(name) i32 name(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
INFO_COLOUR_RULE(Info_ColourCursor)          // 8 cursor row or column, else 4
INFO_COLOUR_RULE(Info_ColourCursorRow)       // 8 cursor row, else 4
INFO_COLOUR_RULE(Info_ColourCursorRowOfSlot) // 8 on the cursor row of the slot the record's slot number names
INFO_COLOUR_RULE(Info_ColourRoster)          // 5 hurt; 8/10 cursor, 4/3 others (major leaguer / not)
INFO_COLOUR_RULE(Info_ColourLineup)          // 5 hurt, 8 cursor row, else 4
INFO_COLOUR_RULE(Info_ColourPregame)         // 5 hurt, 12 tired, 8 cursor, else 4
INFO_COLOUR_RULE(Info_ColourRotation)        // 7 the next starter's role, 8 cursor row, else 4
INFO_COLOUR_RULE(Info_ColourMinorLeague)     // 8 cursor row, 3 off the major roster, else 4
INFO_COLOUR_RULE(Info_ColourUserTeamPlayer)  // 8 a user team's player, else 4
INFO_COLOUR_RULE(Info_ColourUserGame)        // 8 a user team's game (a schedule entry), else 4
INFO_COLOUR_RULE(Info_ColourOnDisabledList)  // 8 on the disabled list, else 4
INFO_COLOUR_RULE(Info_ColourOne)             // always 1
INFO_COLOUR_RULE(Info_ColourEight)           // always 8
#undef INFO_COLOUR_RULE

// The player's index among the matches of the focused slot's query in the
// current order; -1 when he does not match.
i32 Info_FindRowOfPlayer(const PlayerRecord* player);
// A team's or coach's field formatted by its column (formatter and
// format), appended to out.
void Info_AppendTeamFieldText(char* out, i32 capacity, const u8* team, i32 field);
void Info_AppendCoachFieldText(char* out, i32 capacity, const u8* coach, i32 field);

// ---- Clock times (info_schedule.cpp) ----
// hhmm on a 12-hour clock ("%d:%02d"); "?" outside 0-2359 -> out.
char* Info_FormatClockTime(char* out, i32 capacity, i32 time);
// The Eastern hhmm shifted to the home team's park ('P' -300, 'M' -200,
// 'C' -100, below 0 wrapped by 2400), then as above -> out.
char* Info_FormatLocalTime(char* out, i32 capacity, i32 time, i32 homeTeam);
// The pages whose lists show only the generic texts (info_lists.cpp).
void Info_NoText(char* out, i32 capacity, ListSlot* slot, u16 symbol);

// ---- The franchise's, the draft's and the users' pages ----
// One record's fields side by side in the slot's layout, one cell per id
// (an id without a column definition leaves its column empty), each cell
// "label: " in the label rule's colour when the column has a short label,
// then the value in the value rule's colour (4 without a rule; the rules
// see the value of the call's last integer cell, 0 before the first); a
// line feed after every visible-columns cells.
using InfoColourRule = i32 (*)(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
void Info_LayoutFieldColumns(char* out, i32 capacity, const u16* columns, const ListSlot* slot, const void* record,
                             InfoColourRule label, InfoColourRule value);
// The coach list headings by type letter ('F' "Current Coaches", 'H'
// "Managers", ... any other "Scouts") and the single role texts ('H'
// "Manager", ... 'S' and others "Scout").
const char* Info_CoachListHeading(char letter);
const char* Info_CoachRoleText(char letter);
// The pool lists of the draft and free-agency pages: hitters and pitchers
// for view 0 (ratings) and view 1 (statistics), and the draft roster's pair.
struct PoolColumnLists {
  u16* hitters[2];
  u16* pitchers[2];
  u16* rosterHitters;
  u16* rosterPitchers;
};
// Chooses the current lists for a list kind: with contract columns when
// team finances apply and a draft runs (or on the contracts menu), the
// rookie-draft lists on the rookie draft with finances, the plain ones
// otherwise; every chosen list's 196 becomes 197.
void Info_SelectPoolColumnLists(u16 kind);
const PoolColumnLists* Info_GetPoolColumnLists();
// Every 196 of a 0-ended column list becomes 197, in place.
void Info_UseNaturalRoleColumn(u16* columns);
// A pool list after a page or view change: its lists chosen, the pitcher or
// hitter list of its view by the page's position filter (last season's
// lines for the free-agent draft's statistics), columns recounted, the
// column scroll kept inside the list, the cursor refreshed.
void Info_ApplyPositionFilterColumns(ListSlot* slot);
