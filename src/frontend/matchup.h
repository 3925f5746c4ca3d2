// The texts of the loading screens' matchup pages: pitchers' lines,
// division races and the playoff series' status.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Games behind the division leader: "-" level with him, "%d" whole games,
// "%d.5" half games.
void Matchup_FormatGamesBehind(char* out, size_t capacity, i32 leaderWins, i32 leaderLosses, i32 wins, i32 losses);
// A pitcher's innings: "%d.%d" (whole innings and outs), "%d" without outs.
void Matchup_FormatInnings(char* out, size_t capacity, i32 innings, i32 outs);

// A division race's page: one line per club of the division, in the
// order of the standings (the leader first), six lines at most, each
// column's lines joined by line feeds.
inline constexpr i32 MATCHUP_DIVISION_LINES = 6;
struct MatchupStanding {
  const char* name;
  i32 wins, losses;
};
struct MatchupDivisionColumns {
  char names[MATCHUP_DIVISION_LINES * 17 + 1];
  char records[MATCHUP_DIVISION_LINES * 24 + 1];  // "%d - %d"
  char behind[MATCHUP_DIVISION_LINES * 12 + 1];   // games behind the leader
};
void Matchup_BuildDivisionColumns(MatchupDivisionColumns* out, const MatchupStanding* standings, i32 count);
// The race's title: "AL East Race" ... "NL West Race" by the league letter
// ('N' the National League, any other the American) and the division
// letter ('E', 'C', any other West).
void Matchup_FormatRaceTitle(char* out, size_t capacity, char league, char division);

// A playoff series as its status line sees it: the two teams' names and
// the games each has won of the games played.
struct MatchupSeries {
  i32 length;  // games at most (odd)
  const char* nameA;
  const char* nameB;
  i32 winsA, winsB;
};
// "Game %d of %d", "... - Tied %d-%d", "... - %s lead series %d-%d",
// "... - %s win series %d-%d", or "%s win series %d-%d" once every game
// is played.
void Matchup_FormatSeriesStatus(char* out, size_t capacity, const MatchupSeries& series);

// One game of the shown series: the home ballpark's team, and the runs of
// the two teams (a played game only).
struct MatchupGame {
  const char* home;
  bool played;
  const char* winner;
  i32 winnerRuns;
  const char* loser;
  i32 loserRuns;
};
// The series' game list, one line per game up to its length: played games
// with their score, the rest "Game %d @ %s", or "... : If necessary" where
// the series may end before them. Once the series is decided it stops at
// the first game not played.
void Matchup_FormatGameList(char* out, size_t capacity, const MatchupSeries& series, const MatchupGame* games);

// The playoffs page: the round's title ("World Series  ", "LCS  ",
// "Division Series  " by the playoffs record's current series index), the
// current series' status and its game list, the two sides' teams found
// through the record's seed entries and the wins counted from the games
// played. Without a playoffs record every text is empty; without a current
// series (or one whose length, games or seeds are out of range) only the
// title is set.
inline constexpr i32 MATCHUP_SERIES_GAMES = 7;
struct MatchupPlayoffPage {
  char title[24];
  char status[64];
  char games[MATCHUP_SERIES_GAMES * 64 + 1];
};
void Matchup_BuildPlayoffPage(MatchupPlayoffPage* out);
