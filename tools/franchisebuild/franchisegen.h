// The franchise's disc data from authored sources: the scouts' sentence
// tables of STATS\SCOUTING.dir from data/franchise/scouting (one source a
// table; the format is docs/formats/franchisesrc.md).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr int SCOUTGEN_TABLES = 8;

struct ScoutGenTable {
  const char* source;  // "pitching.txt" ...
  const char* entry;   // "SCOUTINGPITCHING.sct" ...
  u32 recordSize;
  u32 textOffset;
  u32 textSize;        // terminator included
  int conversions;     // %s the table formats with
  int ranges;          // 0 none (SCRUB), 1 a flag (POTENTIAL), 2 one range, 4 two ranges (SLUGGING)
};
const ScoutGenTable& ScoutGen_GetTable(int table);

// One table's file (12-byte header, then the records) from its source
// text; false with "file:line: what" when a text does not fit its record
// with its terminator, holds a conversion the table does not take, or a
// value 0-100 (a pair for SLUGGING, each flag for POTENTIAL) is covered by
// no record or by more than 30.
bool ScoutGen_BuildTable(int table, const std::string& text, const std::string& fileName, std::vector<u8>* out,
                         std::string* error);
// The eight tables from a source folder, and the archive holding them.
bool ScoutGen_BuildAll(const std::string& sourceDir, std::vector<std::vector<u8>>* tables, std::string* error);
bool ScoutGen_BuildArchive(const std::string& sourceDir, std::vector<u8>* archive, std::string* error);
