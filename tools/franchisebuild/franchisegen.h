// The franchise's disc data from authored sources: the scouts' sentence
// tables of STATS\SCOUTING.dir from data/franchise/scouting (one source a
// table) and the owner's messages of STATS\gmmsg.dir from
// data/franchise/gmmsg.txt; the formats are docs/formats/franchisesrc.md.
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

// ---- The owner's messages ----
inline constexpr u32 GMMSGGEN_RECORD_SIZE = 188;
inline constexpr u32 GMMSGGEN_TEXT_SIZE = 183;  // terminator included
inline constexpr int GMMSGGEN_EVENTS = 33;
inline constexpr int GMMSGGEN_MAX_COVER = 10;
// "gmmsg.msg" (12-byte header, then 188-byte records) from its source;
// false with "file:line: what" for a line it cannot read, a text that does
// not fit with its terminator, or a conversion other than one %s and %%.
bool GMMsgGen_BuildFile(const std::string& text, const std::string& fileName, std::vector<u8>* out,
                        std::string* error);
// The coverage as the game takes the records: for every event 0-32, mood
// -100..100, personality and focus, between 1 and 10 records apply; false
// with "file: what" naming the first that does not.
bool GMMsgGen_CheckCoverage(const std::vector<u8>& file, const std::string& fileName, std::string* error);
// The archive "gmmsg.dir" holding "gmmsg.msg", from the source file.
bool GMMsgGen_BuildArchive(const std::string& sourcePath, std::vector<u8>* archive, std::string* error);
