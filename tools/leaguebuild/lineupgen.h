// The sample league's stored lineups and rotations: a last pass over the
// built tables that gives every club four valid stored lineup variants, a
// valid five-man rotation with bullpen roles, and the healthy players both
// and the roster rules need (12 healthy position players); pitchers outside
// the major rosters keep a starter's or closer's natural role. Deterministic.
#pragma once

#include <vector>

#include "platform/types.h"

// players: "FullLeagueStats.stats" (header, then player records); teams:
// "TeamDB.stats". Clubs whose variants or rotation already pass keep them;
// every club's batting orders and bullpen roles follow the overalls.
void LineupGen_AssignLineups(std::vector<u8>* players, std::vector<u8>* teams);
