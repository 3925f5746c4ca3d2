// The current playoff series, as the commentary's openings ask about it:
// which series is on, how far it is and who has won.
#pragma once

#include "platform/types.h"
#include "season/schedule.h"

// A best-of-N playoff series (144 bytes, i32 words). The openings read the
// length (word 33, N) and the games played so far (word 34).
struct PlayoffSeries {
  i32 word[36];
};
static_assert(sizeof(PlayoffSeries) == 144);
inline constexpr int PLAYOFF_SERIES_WORD_LENGTH = 33;
inline constexpr int PLAYOFF_SERIES_WORD_PLAYED = 34;

// The series being played, null when there is none.
PlayoffSeries* Playoffs_GetCurrentSeries();
// 0 without a current series; 7 for the final; 4, 5, 6 for the round
// before it (both teams of league 'N', both 'A', mixed); 1, 2, 3 in the
// same way for earlier rounds.
i32 Playoffs_GetSeriesKind();
// Games won so far in the series by side 0 or 1.
i32 Playoffs_CountSeriesWins(const PlayoffSeries* series, i32 side);
// The team number of side 0 or 1 of the series.
i32 Playoffs_GetSeriesTeam(const PlayoffSeries* series, i32 side);
// Counting back from the last game played, the games in which the side
// scored at least as many runs as the other; -1 without a series.
i32 Playoffs_GetTrailingWinStreak(const PlayoffSeries* series, i32 side);
// The schedule's series and the two teams' previous meeting:
// Schedule_GetSeriesInfo and Schedule_FindPreviousMeeting (season/schedule.h).

// Test controls of the stand-ins above (removed with them): the current
// series (null: none) with its kind; a side's team, wins and trailing
// streak; all back to none.
void Playoffs_StandInSetSeries(PlayoffSeries* series, i32 kind);
void Playoffs_StandInSetSide(i32 side, i32 team, i32 wins, i32 streak);
void Playoffs_StandInClear();
