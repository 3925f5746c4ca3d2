// The simulated league measured: a league loaded over a heap of its own
// with the quick simulation's tables, games between its clubs played by
// the simulation and tallied from their box scores, and the real league's
// figures with their bands (real_league.txt) to hold them against. Used by
// the host tool `seasonsim`, by the tests and by the benches.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// A league's tallies over some games (per team and game unless a rate).
struct SeasonSimTally {
  i64 games = 0;
  i64 runs = 0, hits = 0, doubles = 0, triples = 0, homeRuns = 0, strikeouts = 0, walks = 0, hitBatsmen = 0;
  i64 stolenBases = 0, caughtStealing = 0, errors = 0, atBats = 0, sacrifices = 0, pitches = 0, plateAppearances = 0;
  i64 homeWins = 0, extraInnings = 0;
  i32 longestGame = 0;  // innings
  void Add(const SeasonSimTally& o);
};

// One side's batting in the current box score (its fielders' errors and
// its pitchers' pitches included); games 0.
SeasonSimTally SeasonSim_TallySide(i32 side);

// A figure of the table: its name, what the real league shows and its band.
struct SeasonSimFigure {
  std::string name;
  double real = 0, low = 0, high = 0;
  bool reported = false;  // shown, not held to a band
};

// The figures of a tally, by the names of real_league.txt: runs, hits,
// doubles, triples, home runs, strikeouts, walks, hit batsmen, stolen
// bases, errors, avg, obp, slg, home wins, extra innings, pitches per pa.
double SeasonSim_Figure(const SeasonSimTally& t, const std::string& name);

// Reads real_league.txt ("name|real|low|high" lines, '#' comments; a band
// "reported" shows the figure only). False with the reason.
bool SeasonSim_ReadRealLeague(const std::string& path, std::vector<SeasonSimFigure>* out, std::string* error);

// A table of the tally's figures beside the real league's, one line each
// (the heading names `what`); *outside counts the figures outside their
// band.
std::string SeasonSim_Report(const SeasonSimTally& t, const std::vector<SeasonSimFigure>& real, const char* what,
                             i32* outside);

// Loads the sample league (data/league through the league builder) with
// its ballparks and the simulation's tables into the game's databases,
// over a heap of its own. False with the reason.
bool SeasonSim_LoadSampleLeague(std::string* error);

// The 2,430 pairings (visitor, home) of the 162-game schedule the builder
// makes from data/league.
bool SeasonSim_SchedulePairings(std::vector<std::pair<i32, i32>>* out, std::string* error);

// Plays one game between two clubs as the season does (the game team
// database, the simulation, the box score committed), then rests both
// clubs and steps each rotation one slot; adds the box score to *tally.
void SeasonSim_PlayGame(i32 visitor, i32 home, SeasonSimTally* tally);

// Games `count` of the pairings in order (wrapping), the franchise
// generator seeded with `seed` first; a tally for each block of `block`
// games (the last may be short).
std::vector<SeasonSimTally> SeasonSim_PlayGames(const std::vector<std::pair<i32, i32>>& pairings, i64 count, u32 seed,
                                                i64 block);
