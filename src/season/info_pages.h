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
  X(Info_TeamSelectText) X(Info_TeamAwardsText)                                                                  \
  X(Info_AwardWinnersText) X(Info_AwardContendersText)                                                           \
  X(Info_PitchTypeListText) X(Info_PlayerFinderText)                                                            \
  X(Info_HireCoachesText) X(Info_CoachOfferText)                                                                 \
  X(Info_CoachSigningText) X(Info_CoachSigningsLogText) X(Info_CoachesScoutsText) X(Info_CoachReportText)       \
  X(Info_CoachCandidatesText) X(Info_OwnerGoalsText) X(Info_MinorReportText) X(Info_PlayerProgressText)         \
  X(Info_DraftPoolText) X(Info_FreeAgentPoolText) X(Info_DraftResultsText)            \
  X(Info_DraftRosterText) X(Info_SigningsText) X(Info_SigningsSummaryText) X(Info_UserStatsText)                \
  X(Info_UserListText) X(Info_UserHighScoresText) X(Info_PitchFilterText) X(Info_BatTendenciesText)             \
  X(Info_BatTendenciesZoneText) X(Info_OnlineUserCardText) X(Info_OnlineScreenText)                             \
  X(Info_PregameLineupText) X(Info_ContractOfferText) X(Info_TrainingResultsText) X(Info_PerformanceText)
// The news, transactions and injured-reserve pages (info_news.cpp); the
// team pickers' panels, the profile, the Hall of Fame and the records book
// (info_history.cpp).
#define INFO_HISTORY_PAGES(X)                                                                                     \
  X(Info_TransactionsText) X(Info_NewsText) X(Info_InjuriesText) X(Info_TeamHistoryText) X(Info_TeamFieldsText) \
  X(Info_CareerProfileText) X(Info_HallOfFameText) X(Info_RecordsText)
#define INFO_PAGE_PROVIDERS(X) INFO_LEAGUE_PAGES(X) INFO_HISTORY_PAGES(X) INFO_ROSTER_PAGES(X) INFO_OTHER_PAGES(X)

#define INFO_PAGE_DECLARE(name) void name(char* out, i32 capacity, ListSlot* slot, u16 symbol);
INFO_PAGE_PROVIDERS(INFO_PAGE_DECLARE)
#undef INFO_PAGE_DECLARE
// Ziv Azuz's choosing lists (slots 0-3, one per player): each player's list
// in his column's body field, "No Players" when no one qualifies.
void Info_DuelPlayersText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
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
// The pages whose lists show only the generic texts.
void Info_NoText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
