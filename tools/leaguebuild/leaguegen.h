// The league builder: turns the authored sources of data/league (name
// lists, the club list and the generation parameters) into the ".stats"
// tables of the statistics archive. Deterministic: the same sources give
// the same bytes on every machine.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct LeagueSources {
  std::string firstNames;  // one name a line, '#' comments
  std::string lastNames;
  std::string clubs;       // index|league|division|name|abbr|short|zone|park
  std::string params;      // key=value lines
};

struct LeagueTables {
  std::vector<u8> players;  // "FullLeagueStats.stats"
  std::vector<u8> teams;    // "TeamDB.stats"
};

// Reads the four source files of a data/league folder.
bool LeagueGen_ReadSources(const std::string& dir, LeagueSources* out, std::string* error);
// Builds both tables; false with a message when a source is malformed.
bool LeagueGen_Build(const LeagueSources& sources, LeagueTables* out, std::string* error);
