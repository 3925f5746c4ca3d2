// The season's list pages as the list views call them: one text provider
// per page, (out, capacity, slot, edit-text symbol), writing nothing for the
// fields it does not serve (the lists' generic texts then apply).
#pragma once

#include "platform/types.h"

struct ListSlot;

#define INFO_PAGE_PROVIDERS(X)                                                                                   \
  X(Info_TeamSelectText) X(Info_PlayerStatsText) X(Info_TeamStatsText) X(Info_LeagueLeadersText)                \
  X(Info_StandingsText) X(Info_SimulationDayText) X(Info_AllStarVoteText) X(Info_PowerRankingText)              \
  X(Info_ScheduleText) X(Info_DayGamesText) X(Info_SeriesScheduleText) X(Info_TeamAwardsText)                   \
  X(Info_AwardWinnersText) X(Info_AwardContendersText) X(Info_SubstitutionText) X(Info_DepthChartText)          \
  X(Info_RotationText) X(Info_RostersText) X(Info_EditRosterText) X(Info_ReleaseTeamText)                       \
  X(Info_CreatedPlayersText) X(Info_PitchTypeListText) X(Info_PlayerFinderText) X(Info_TradeText)               \
  X(Info_ScoutingText) X(Info_StaffAdviceText) X(Info_TradeOptionsText) X(Info_RosterSummaryText)               \
  X(Info_RosterDetailsText) X(Info_RosterBudgetText) X(Info_TeamBudgetText) X(Info_BudgetItemsText)             \
  X(Info_BudgetSummaryText) X(Info_CustomBudgetsText) X(Info_HireCoachesText) X(Info_CoachOfferText)            \
  X(Info_CoachSigningText) X(Info_CoachSigningsLogText) X(Info_CoachesScoutsText) X(Info_CoachReportText)       \
  X(Info_CoachCandidatesText) X(Info_OwnerGoalsText) X(Info_MinorReportText) X(Info_PlayerProgressText)         \
  X(Info_TransactionsText) X(Info_NewsText) X(Info_InjuriesText) X(Info_HallOfFameText) X(Info_RecordsText)     \
  X(Info_CareerProfileText) X(Info_DraftPoolText) X(Info_FreeAgentPoolText) X(Info_DraftResultsText)            \
  X(Info_DraftRosterText) X(Info_SigningsText) X(Info_SigningsSummaryText) X(Info_UserStatsText)                \
  X(Info_UserListText) X(Info_UserHighScoresText) X(Info_PitchFilterText) X(Info_BatTendenciesText)             \
  X(Info_BatTendenciesZoneText) X(Info_OnlineUserCardText) X(Info_OnlineScreenText)     \
  X(Info_SeasonLinesText) X(Info_PregameLineupText) X(Info_TeamHistoryText) X(Info_TeamFieldsText)          \
  X(Info_ContractOfferText) X(Info_TrainingResultsText) X(Info_PerformanceText)

#define INFO_PAGE_DECLARE(name) void name(char* out, i32 capacity, ListSlot* slot, u16 symbol);
INFO_PAGE_PROVIDERS(INFO_PAGE_DECLARE)
#undef INFO_PAGE_DECLARE
// Ziv Azuz's choosing lists (slots 0-3, one per player): each player's list
// in his column's body field, "No Players" when no one qualifies.
void Info_DuelPlayersText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
// The rotation's colour rule: the next starter's role in colour 7.
i32 Info_ColourRotation(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
// The pages whose lists show only the generic texts.
void Info_NoText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
