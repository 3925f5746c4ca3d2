// The scouts' reports on a player, as the player card shows them: two to
// four sentences chosen from the eight sentence tables of
// "STATS\SCOUTING.dir" by the player's scouted ratings, drawn on the
// franchise generator seeded from the player himself (the same report each
// time), and for pitchers a list of his best pitches.
#pragma once

#include "franchise/scout_estimate.h"
#include "league/playerrecord.h"

inline constexpr i32 SCOUT_REPORT_BYTES = 1024;

// The sentence tables, in the archive's order.
enum ScoutTable : i32 {
  SCOUT_PITCHING = 0,
  SCOUT_SCRUB,
  SCOUT_POTENTIAL,
  SCOUT_OVERALL,
  SCOUT_SLUGGING,
  SCOUT_HITTING,
  SCOUT_POWER,
  SCOUT_FIELDING,
};
inline constexpr i32 SCOUT_TABLE_COUNT = 8;
inline constexpr i32 SCOUT_CANDIDATES = 30;       // matching records taken at most
inline constexpr i32 SCOUT_CANDIDATE_BYTES = 192;
inline constexpr i32 SCOUT_CHUNK_RECORDS = 20;    // records read at a time

struct ScoutTableInfo {
  const char* entry;  // "SCOUTINGPITCHING.sct" ...
  i32 recordSize;
  i32 textOffset;
  i32 textSize;       // bytes of the record the text may fill, terminator included
  i32 conversions;    // the %s the table's sentences are formatted with
};
const ScoutTableInfo& Scout_GetTableInfo(i32 table);

// The report's text, in a buffer the next call overwrites; a repeated call
// for the same player (id, true overall, first three name bytes) returns it
// unchanged.
const char* Scout_BuildReport(const PlayerRecord* player);
// Appends the pitcher's best pitches (at most five) to out, which holds
// SCOUT_REPORT_BYTES.
void Scout_BuildPitchList(const PlayerRecord* player, char* out);

// One table each: the chosen sentence into out (capacity bytes); the empty
// text when no record matches.
void Scout_PickPitchingSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickScrubSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickPotentialSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickOverallSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickSluggingSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickHittingSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickPowerSentence(const PlayerRecord* player, char* out, i32 capacity);
void Scout_PickFieldingSentence(const PlayerRecord* player, char* out, i32 capacity);
// The plural position word for choices 0-2, the singular for 3.
const char* Scout_GetPositionWord(const PlayerRecord* player, i32 choice);

// The chooser of one table over its bytes: the records matching a and b
// (the overall, flag, contact, power or glove; b the power of SLUGGING)
// that are fit to format, one drawn on the franchise generator and
// formatted with the name and the word. Tests and the fuzz target.
void Scout_ChooseFromBytes(i32 table, const u8* bytes, u32 size, i32 a, i32 b, const char* name, const char* word,
                           char* out, i32 capacity);
// Tables in memory instead of the disc archive (tests): eight entries,
// null for an absent one; null `tables` goes back to the disc.
void Scout_SetMemoryTables(const u8* const* tables, const u32* sizes);
// Forgets the cached report (tests).
void Scout_ForgetReport();
