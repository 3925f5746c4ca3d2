// The season's summary and award screens: the team summary (the team's
// ranks and leaders, or the manager's ratings and career), the individual
// and team awards, the award contenders and the player performance page.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;

// Screen handlers of the eleven menus -> null when not handled.
void* Info_TeamSummaryPageHandler(const ScreenMessage& message);
void* Info_IndividualAwardsPageHandler(const ScreenMessage& message);
void* Info_TeamAwardsPageHandler(const ScreenMessage& message);
void* Info_AwardContendersPageHandler(const ScreenMessage& message);
void* Info_PlayerPerformancePageHandler(const ScreenMessage& message);
// All five in turn.
void* Info_SummaryScreensHandler(const ScreenMessage& message);

// The contenders page's award index (0-21) and league (0 National, 1
// American); the individual awards page's position offset (plus 9 on the
// best-hitter row).
i32 Info_GetAwardCursor();
i32 Info_GetAwardsLeague();
i32 Info_GetAwardIndex();
// The contenders page's state as its buttons leave it (tests and the
// season's pages hook).
void Info_SetAwardCursor(i32 award, i32 league);
// The picture type of an award index: 0 MVP, 1 pitcher, 5 rookie, 4
// reliever, 2 Gold Glove, 3 best hitter, -1 otherwise.
i32 Info_GetAwardPictureType(i32 award);
// The team award title of a category 0-17 ("" outside).
const char* Info_GetTeamAchievementTitle(i32 category);
// The team summary page's mode (0 team statistics, 1 manager career).
i32 Info_GetTeamSummaryMode();

// The summary text into buffer (capacity bytes) -> buffer.
inline constexpr i32 TEAM_SUMMARY_TEXT_BYTES = 2048;
char* Info_BuildTeamSummaryText(char* buffer, i32 capacity);
// The user's team's first qualifying player in the league list sorted by
// the field; *rank his place among the qualifying. Null (rank 0) when none.
PlayerRecord* Info_FindTeamLeader(i32 field, i32* rank);
// 1 when the player falls short of the field's qualifying line (fields 200
// and 272 only; none while the user's team has played no game).
int Info_IsBelowQualifying(const PlayerRecord* player, i32 field);
// The lines of the StatsTopA field (the heading and the laid-out lines).
void Info_FormatSummaryTop(char* out, i32 capacity, u16 menu);
