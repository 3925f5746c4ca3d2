// The current playoff series and the schedule's series, as the commentary's
// openings ask about them: which series is on, how far it is, who has won
// and what meeting of a regular-season series today's game is.
#pragma once

#include "platform/types.h"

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
// The number of games in the series of team a against team b around the
// date (a season date), 0 when they meet in none; writes the game's number
// within the series.
i32 Schedule_GetSeriesInfo(i32 teamA, i32 teamB, const u8* date, i32* gameNumber);
// The two teams' latest meeting before the date (a season date), either
// team at home: its 10-byte schedule entry, null when they have not met
// this season. Asked only while a season is loaded.
const u8* Schedule_FindPreviousMeeting(i32 teamA, i32 teamB, const u8* date);

// Test controls of the stand-ins above (removed with them): the current
// series (null: none) with its kind; a side's team, wins and trailing
// streak; the schedule's series length and game number; the entry of the
// two teams' previous meeting (null: none); all back to none.
void Playoffs_StandInSetSeries(PlayoffSeries* series, i32 kind);
void Playoffs_StandInSetSide(i32 side, i32 team, i32 wins, i32 streak);
void Schedule_StandInSetSeriesInfo(i32 games, i32 gameNumber);
void Schedule_StandInSetPreviousMeeting(const u8* entry);
void Playoffs_StandInClear();
