// A best-of-N playoff series and the questions the rest of the game asks
// about the one being played: which series is on, how far it is, who has
// won and how the sides are doing.
#pragma once

#include "platform/types.h"
#include "season/schedule.h"

// A best-of-N series (144 bytes, 36 little-endian i32 words), one of the
// seven of the playoff record in heap order: series k is fed by series
// 2k+1 (side 0) and 2k+2 (side 1). It is read in place inside the record,
// so the words are the stored words (the host is little-endian).
struct PlayoffSeries {
  i32 word[36];
};
static_assert(sizeof(PlayoffSeries) == 144);
// Word indexes (byte offset / 4).
inline constexpr int PLAYOFF_SERIES_WORD_WINNER = 0;       // winner side: -1 open, 0 or 1
inline constexpr int PLAYOFF_SERIES_WORD_SEED = 1;         // seed index of side 0, of side 1 at 2; -1 unknown
inline constexpr int PLAYOFF_SERIES_WORD_FEEDER = 3;       // feeder of side 0, of side 1 at 4; -1 first round
inline constexpr int PLAYOFF_SERIES_WORD_RUNS = 5;         // 7 x runs of side 0, then 7 of side 1 at 12
inline constexpr int PLAYOFF_SERIES_WORD_WIN_PITCHER = 19; // 7 x winning pitcher (player id, 0 none)
inline constexpr int PLAYOFF_SERIES_WORD_LOSS_PITCHER = 26;// 7 x losing pitcher
inline constexpr int PLAYOFF_SERIES_WORD_LENGTH = 33;      // best of N: 1, 3, 5 or 7
inline constexpr int PLAYOFF_SERIES_WORD_PLAYED = 34;      // games played, the index of the next game
inline constexpr int PLAYOFF_SERIES_WORD_DEPTH = 35;       // 0 the final, 1 league championship, 2 division
inline constexpr int PLAYOFF_SERIES_GAMES = 7;
static_assert(PLAYOFF_SERIES_WORD_RUNS + 2 * PLAYOFF_SERIES_GAMES == PLAYOFF_SERIES_WORD_WIN_PITCHER);
static_assert(PLAYOFF_SERIES_WORD_DEPTH * 4 == 140);

// The series of the current index, null without a record or before the
// first series is picked.
PlayoffSeries* Playoffs_GetCurrentSeries();
// 0 without a current series; 7 for the final; 4, 5, 6 for the league
// championship round (both teams of league 'N', both 'A', mixed); 1, 2, 3
// in the same way for the division round.
i32 Playoffs_GetSeriesKind();
// Games won so far by side 0 or 1 (equal runs count for side 1).
i32 Playoffs_CountSeriesWins(const PlayoffSeries* series, i32 side);
// The team index of side 0 or 1's seed; -1 while the side is unknown.
i32 Playoffs_GetSeriesTeam(const PlayoffSeries* series, i32 side);
// The user-profile index of side 0 or 1's seed; -1 computer or unknown.
i32 Playoffs_GetSeriesUser(const PlayoffSeries* series, i32 side);
// Counting back from the last game played, the games in which the side
// did not score fewer runs than the other; -1 without a series.
i32 Playoffs_GetSeriesStreak(const PlayoffSeries* series, i32 side);
// The schedule's series and the two teams' previous meeting:
// Schedule_GetSeriesInfo and Schedule_FindPreviousMeeting (season/schedule.h).
