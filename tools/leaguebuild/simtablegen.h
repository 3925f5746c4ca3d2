// The quick simulation's tables of "STATS\STATS.dir" (RATINGCHART2.stats,
// BattersHits.stats, DefensiveAdj.stats, FieldAcc.stats) from the short
// source data/league/simtables.txt: linear ramps over the ratings 0-100
// and seven hit-location profiles, mirrored for left-handed batters and
// averaged for switch hitters. docs/formats/simtables.md describes both.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr u32 SIMTABLEGEN_PROFILES = 21;

struct SimTableFile {
  const char* name;
  std::vector<u8> bytes;
};

// The four files in the loader's order; false with a message naming the
// source line on a fault.
bool SimTableGen_Build(const std::string& text, std::vector<SimTableFile>* out, std::string* error);

// A batter's hit-location profile (player byte 214) from his batting hand
// ('R', 'L', 'S' switch; anything else counts as right-handed) and his
// power (0-100): the hand picks the group of seven rows, the power the
// profile, from the opposite-field grounder hitter of the weakest to the
// pull fly-ball hitter of the strongest.
i32 SimTableGen_ProfileFor(char bats, i32 power);
