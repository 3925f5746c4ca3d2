// What the league builder's source files share: its generator and the
// season simulation that fills the season counters of the sample league.
#pragma once

#include <string>
#include <vector>

#include "league/playerrecord.h"
#include "platform/types.h"

// splitmix64: the builder's own generator (host tool, not game randomness).
// Every draw goes through it in a fixed order, so the same seed gives the
// same league on every machine.
struct Gen {
  u64 s;
  u64 Next() {
    u64 z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  i32 Range(i32 lo, i32 hi) { return lo + static_cast<i32>(Next() % static_cast<u64>(hi - lo + 1)); }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  bool Chance(double p) { return Unit() < p; }
};

// A position player's contact and power against his overall base: the
// game reads each rating against the league's lowest and highest (the
// pitchers' hitting sets the lowest, the best slugger the highest), so the
// regulars' mean and spread set how often the computer takes a power
// swing (above 0.35 of that range with no strike, above 0.7 with one),
// how hard the ball leaves the bat and how often the bat meets it. With the
// outfield's ratings and spots below they give whole games about a real
// league's hits, home runs and walks (tools/season_stats.py); contact sits
// high (strikeouts about 7.5 a team and game for a real 8.3), as the
// game's runners bring fewer of their hits home than a real league's. A
// pitcher's hitting is not shifted.
inline constexpr i32 CONTACT_BELOW_BASE = 1, CONTACT_SPREAD = 25;
inline constexpr i32 POWER_BELOW_BASE = 8, POWER_SPREAD = 30;

// A position player's running speed (rating kind 2) against his overall
// base. The game reads it against the league's lowest and highest, the
// pitchers' slow feet the lowest: a runner's pace grows by up to 15 % of
// that range and his extra-base choices follow his place in it. Above
// the base, so regulars run faster than the pitchers who bat.
inline constexpr i32 SPEED_ABOVE_BASE = 20, SPEED_SPREAD = 10;

// An outfielder's range and arm (fielding kinds 1 and 2) against his
// overall base. Range sets how fast he runs to a ball (0.85-1.05 of his
// motion's pace) and how long he waits before his first step; the arm
// sets the speed of his throws in. An outfielder who runs straight to his
// intercept catches nearly every ball he can reach in time, and the
// game's runners start slowly: at the base ratings games gave about 7.9
// hits and 0.9 doubles a team, and a runner on second scored on a single
// about one time in eight. Lower ratings let more balls fall in and let
// runners take more extra bases on the throws.
inline constexpr i32 OUTFIELD_RANGE_BELOW_BASE = 30;
inline constexpr i32 OUTFIELD_ARM_BELOW_BASE = 40;

// One club as the season simulation sees it: indexes into the player list.
struct SimClub {
  i32 index;                  // team index 0-29
  std::vector<size_t> staff;  // the major-league pitchers; staff role at byte 193, rotation slot at 191
  std::vector<size_t> lineup; // the nine starters in batting order, the ninth the designated hitter
  std::vector<size_t> bench;  // the other position players of the major roster
};

// Plays `games` games for every club (each club the same number, home and
// away as even as the count allows, every game's score drawn plate
// appearance by plate appearance from the ratings of the men involved) and
// writes the season: every player's batting, pitching and fielding
// counters, and every team's totals (the sums of its players' counters),
// wins, losses, home record, recent results, streak and next rotation
// slot. `teams` points at team record 0 of the table. False with a message
// when a counter would not fit its field.
bool LeagueSim_PlaySeason(Gen& g, i32 games, const std::vector<SimClub>& clubs, std::vector<PlayerRecord>& players,
                          u8* teams, std::string* error);
