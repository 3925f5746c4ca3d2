// The headless season: a season of the sample league (162 games unless
// asked otherwise) made with Season_New and played to its end by the day
// loop, every game the computer's, as a test harness for the season's booking and standings.
// The driver owns its heap, the league, a disc holding the schedules and
// the quick simulation's tables; a run changes the process's game state.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct SeasonDriverClub {
  i32 team;
  char name[17];
  char league, division;
  i32 wins, losses, runsScored, runsAllowed;
  u8 mark;  // clinch mark at the season's end
};

// Counting figures of a season, summed over the clubs' season lines and
// the schedule's results.
struct SeasonDriverTotals {
  i64 teamGames, plateAppearances, atBats, runs, hits, doubles, triples, homeRuns, strikeouts, walks,
      hitByPitch, stolenBases, errors, sacrifices;
  i64 games, homeWins, extraInningGames;
};

// The regulars' rest days measured, by player id: the club games he was
// fit and on the club's major-league roster before (available), the ones
// of those he played in, and the sum of his marks (start shares) in the
// lineups those games called for.
struct SeasonStartShares {
  std::vector<i32> available, played, marks;
};

struct SeasonDriverResult {
  // Null when the regular season was played to its end, else what stopped
  // it.
  const char* failure = nullptr;
  // 1 when the run stopped because a game was left unfinished by the quick
  // simulation (none exists yet).
  int simulationMissing = 0;
  i32 entries = 0;           // schedule entries
  i32 played = 0;            // entries played at the end
  i32 seasonEnds = 0;        // times the regular season was ended
  u8 today[6] = {};
  u8 lastGameDate[6] = {};
  SeasonDriverClub clubs[30] = {};
  SeasonDriverTotals totals{};
  u8 seeds[96] = {};         // the eight seed entries handed to the postseason
  std::vector<u16> awards;   // the award slots, in the record's order
  std::string digest;        // SHA-256 of the season record, the tables and the news ring
  SeasonStartShares starts;
  double seconds = 0.0;      // the games alone, on the host clock
  double newSeasonSeconds = 0.0;
};

// Makes the world once (league, schedules, tables); later calls reuse it.
void SeasonDriver_Init();
// Program start and a new season with the franchise generator seeded by
// `seed`, as the season main menu's first visit leaves it -> the season
// record (the driver's own). The length is the "Season Length" choice 0-5
// (10 ... 162 games a club).
u8* SeasonDriver_NewSeason(u32 seed, i32 seasonLength = 5);
// One season with the franchise generator seeded by `seed`, played to the
// end of its regular season by the day loop, one game a frame through the
// simulation screen's frame step.
SeasonDriverResult SeasonDriver_RunSeason(u32 seed, i32 seasonLength = 5);
// The per-club standings and the figures of a season (or of pooled
// totals) as text.
std::string SeasonDriver_FormatStandings(const SeasonDriverResult& result);
// The figures of the quick simulation's table for the totals, beside the
// real league's and its band; sets *inside to whether all lie in their
// bands (reported figures excepted).
std::string SeasonDriver_FormatFigures(const SeasonDriverTotals& totals, bool* inside);
// The regulars' rest days as the season just run left them: every hitter
// whose mean mark (start share of the lineup each game called for) over
// the games he was available for (fit, on his club's major-league roster)
// is 50-98, the games he played of those beside his mark, and how many lie
// within 10 points of it; injuries and trades do not count as rest. Reads
// the driver's league after SeasonDriver_RunSeason and before the next
// season.
std::string SeasonDriver_FormatStartShares(const SeasonDriverResult& result, i32* regulars = nullptr,
                                           i32* within = nullptr);
// The spread (standard deviation) of the clubs' winning percentages.
double SeasonDriver_WinPctSpread(const SeasonDriverResult& result);
