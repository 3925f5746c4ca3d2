// The quick simulation's records and fixed tables: the working record
// SimData with its batter slots and pitcher blocks, the play-by-play entry,
// the rows of the four simulation tables of "STATS\STATS.dir", and the
// constant tables of the odds and of the log's texts.
//
// SimData and the log live in memory only (never saved): they hold host
// references to player records and table rows.
#pragma once

#include <cstring>

#include "platform/types.h"

struct PlayerRecord;

// ---- The simulation tables (".stats" files: 12-byte header, f32 rows) ----
inline constexpr u32 SIM_TABLE_COUNT = 4;
inline constexpr u32 SIM_RATING_ROWS = 101;  // a rating 0-100
inline constexpr i32 SIM_CHART_BATTER_COLUMN = 2;
inline constexpr i32 SIM_CHART_PITCHER_COLUMN = 14;

struct RatingChartRow {  // "RATINGCHART2.stats"
  f32 column[19];
};
struct BattersHitsRow {  // "BattersHits.stats": share fielded by position p at p - 1
  f32 share[9];
};
struct DefensiveAdjRow {  // "DefensiveAdj.stats": hit-chance drop by position
  f32 drop[9];
};
struct FieldAccRow {  // "FieldAcc.stats": clean-handling chance by position
  f32 chance[9];
};
static_assert(sizeof(RatingChartRow) == 76);
static_assert(sizeof(BattersHitsRow) == 36);
static_assert(sizeof(DefensiveAdjRow) == 36);
static_assert(sizeof(FieldAccRow) == 36);

enum SimTableId : u32 {
  SIM_TABLE_RATING_CHART = 0,
  SIM_TABLE_BATTERS_HITS = 1,
  SIM_TABLE_DEFENSIVE_ADJ = 2,
  SIM_TABLE_FIELD_ACC = 3,
};

struct SimTableInfo {
  const char* name;  // entry of "STATS\STATS.dir"
  u32 rowSize;       // bytes
  u32 minRows;       // the rows an index can reach
};
// In the order the loader reads them.
inline constexpr SimTableInfo SIM_TABLES[] = {
    {"RATINGCHART2.stats", sizeof(RatingChartRow), SIM_RATING_ROWS},  // SIM_TABLE_RATING_CHART
    {"BattersHits.stats", sizeof(BattersHitsRow), 1},                 // SIM_TABLE_BATTERS_HITS
    {"DefensiveAdj.stats", sizeof(DefensiveAdjRow), SIM_RATING_ROWS}, // SIM_TABLE_DEFENSIVE_ADJ
    {"FieldAcc.stats", sizeof(FieldAccRow), SIM_RATING_ROWS},         // SIM_TABLE_FIELD_ACC
};
static_assert(sizeof(SIM_TABLES) / sizeof(SIM_TABLES[0]) == SIM_TABLE_COUNT);

// A column of a row of a loaded table (the rows are little-endian f32, read
// byte-wise so no alignment is assumed).
inline f32 SimRow_Get(const void* row, i32 column) {
  f32 v;
  std::memcpy(&v, static_cast<const u8*>(row) + 4 * column, 4);
  return v;
}

// ---- The working record ----
// One batter of a side at a batting index: his chances per plate
// appearance (0-1); the hit and strikeout chances are the latest plate
// appearance's (they depend on the pitcher and the fielder).
struct SimLineupSlot {
  PlayerRecord* player;
  f32 homeRun;
  f32 triple;
  f32 double_;
  f32 single;
  f32 walk;
  f32 strikeout;
  f32 hitByPitch;
  f32 unread[2];  // the coached attributes 1 and 2, read by nothing
};

// The current pitcher of a side; rows and entry energy fixed when he takes
// over.
struct SimPitcherBlock {
  PlayerRecord* pitcher;
  const RatingChartRow* rowRight;  // used when the batter bats right-handed
  const RatingChartRow* rowOther;  // every other batter
  f32 energy;                      // fraction 0-1, falls with every pitch
  f32 entryEnergy;                 // the factor of his simulation ratings
};

struct SimSide {
  i32 team;         // a row of the team table
  u8* teamRecord;   // that row
  SimLineupSlot slots[9];
  SimPitcherBlock pitcher;
  i32 unused[2];
};

// The quick simulation's working record: allocated from the game heap
// ("Simulation Data") by the loader, forgotten (not freed) when the heap
// region is given back; zeroed when a simulated game starts from scratch.
struct SimData {
  SimSide side[2];        // 0 visitors, 1 home
  i32 nextBatter[2];      // batting index 0-8 of each side's next batter
  PlayerRecord* bases[5]; // 0 batter, 1-3 runners, 4 only ever cleared
  u8 fielderPosition;     // 1-9, of the current batted ball
  PlayerRecord* fielder;
  f32 cleanChance;
  f32 airChance;
  i32 inning;             // the game cast's words: inning from 1,
  i32 half;               // half 0 top / 1 bottom,
  i32 outs;               // outs 0-3,
  i32 newBatter;          // 1 when the next call brings up a new batter
};

// ---- The odds' constants ----
// Weights of the fielding kinds 2, 0, 4, 5, 6, 1 (in that order) by position
// 1-9; each row sums to 1.
inline constexpr i32 SIM_DEFENSE_KINDS[6] = {2, 0, 4, 5, 6, 1};
inline constexpr f32 SIM_DEFENSE_WEIGHTS[9][6] = {
    {0.5f, 0.1f, 0.2f, 0.1f, 0.1f, 0.0f},      // 1 pitcher
    {0.3f, 0.1f, 0.1f, 0.1f, 0.0f, 0.4f},      // 2 catcher
    {0.4f, 0.2f, 0.2f, 0.1f, 0.1f, 0.0f},      // 3 first base
    {0.4f, 0.2f, 0.2f, 0.1f, 0.1f, 0.0f},      // 4 second base
    {0.3f, 0.15f, 0.2f, 0.25f, 0.1f, 0.0f},    // 5 third base
    {0.3f, 0.15f, 0.2f, 0.25f, 0.1f, 0.0f},    // 6 shortstop
    {0.55f, 0.35f, 0.0f, 0.0f, 0.1f, 0.0f},    // 7 left field
    {0.55f, 0.35f, 0.0f, 0.0f, 0.1f, 0.0f},    // 8 centre field
    {0.55f, 0.35f, 0.0f, 0.0f, 0.1f, 0.0f},    // 9 right field
};
static_assert(sizeof(SIM_DEFENSE_WEIGHTS) / sizeof(SIM_DEFENSE_WEIGHTS[0]) == 9);

// Chance by position 1-9 that a cleanly handled out is caught in the air.
inline constexpr f32 SIM_AIR_OUT_CHANCE[9] = {0.188f, 0.123f, 0.312f, 0.182f, 0.186f,
                                               0.183f, 0.997f, 0.997f, 0.992f};
static_assert(sizeof(SIM_AIR_OUT_CHANCE) / sizeof(SIM_AIR_OUT_CHANCE[0]) == 9);

inline constexpr f32 SIM_HIT_BY_PITCH_CHANCE = 0.01137f;
inline constexpr f32 SIM_STRIKEOUT_CAP = 0.42f;
// The pitcher's strikeout factor is byte 221 over the neutral pitcher's
// value 9, so that a neutral pitcher leaves the batter's own rate (over 28
// the league's pitchers struck out a third of what a real league's do).
inline constexpr f32 SIM_STRIKEOUT_SCALE = 1.0f / 9.0f;
inline constexpr f32 SIM_BASE_HIT_REDUCTION = 0.035f;

// ---- The play-by-play log ----
inline constexpr u32 SIM_LOG_CAPACITY = 200;
inline constexpr u32 SIM_LOG_COMPACT = 10;  // entries dropped when full
inline constexpr u8 SIM_LOG_EMPTY = 255;

enum SimLogKind : u8 {
  SIMLOG_STEAL_SECOND = 0,
  SIMLOG_STEAL_THIRD = 1,
  SIMLOG_STEAL_HOME = 2,
  SIMLOG_CAUGHT_SECOND = 3,
  SIMLOG_CAUGHT_THIRD = 4,
  SIMLOG_CAUGHT_HOME = 5,
  SIMLOG_HIT_BY_PITCH = 6,
  SIMLOG_WALK = 7,
  SIMLOG_HOME_RUN_LEFT = 8,
  SIMLOG_GRAND_SLAM_LEFT = 11,
  SIMLOG_TRIPLE_LEFT = 14,
  SIMLOG_DOUBLE_LEFT = 17,
  SIMLOG_SINGLE_LEFT = 20,
  SIMLOG_STRIKEOUT_SWINGING = 23,
  SIMLOG_STRIKEOUT_CHECK = 24,
  SIMLOG_STRIKEOUT_LOOKING = 25,
  SIMLOG_ERROR = 26,
  SIMLOG_LINE_OUT = 27,
  SIMLOG_FLY_OUT = 28,
  SIMLOG_POP_FLY = 29,
  SIMLOG_SACRIFICE_FLY = 30,
  SIMLOG_GROUND_OUT = 31,
  SIMLOG_FIELDERS_CHOICE = 32,
  SIMLOG_DOUBLE_PLAY = 33,
  SIMLOG_RELIEVER = 34,
  SIMLOG_TOP_OF_INNING = 35,
  SIMLOG_BOTTOM_OF_INNING = 36,
  SIMLOG_PINCH_HITTER = 37,
  SIMLOG_PINCH_RUNNER = 38,
  SIMLOG_DEFENSIVE_SUB = 39,
  SIMLOG_INJURY = 40,
  SIMLOG_KIND_COUNT = 41,
};

struct SimLogEntry {
  u8 kind;                    // a SimLogKind, SIM_LOG_EMPTY for none
  PlayerRecord* player;       // none for the inning headers
  PlayerRecord* fielder;      // none when the kind has no fielder
  u8 fielderPosition;         // 1-9
  PlayerRecord* scorers[3];   // runners who scored on the play, in order
  i32 inning;                 // the game cast's inning when added
};

// The texts of the kinds; %s: the player's full name, then for kinds with a
// fielder his position abbreviation and full name; the inning headers take
// %d and the ordinal suffix.
inline constexpr const char* SIM_LOG_TEXTS[SIMLOG_KIND_COUNT] = {
    "%s steals second base",                                 // 0
    "%s steals third base",                                  // 1
    "%s steals home",                                        // 2
    "%s caught stealing at second base",                     // 3
    "%s caught stealing at third base",                      // 4
    "%s caught stealing at home",                            // 5
    "%s hit by pitch",                                       // 6
    "%s walks",                                              // 7
    "%s hits a home run to left field",                      // 8
    "%s hits a home run to center field",                    // 9
    "%s hits a home run to right field",                     // 10
    "%s hits a grand slam to left field",                    // 11
    "%s hits a grand slam to center field",                  // 12
    "%s hits a grand slam to right field",                   // 13
    "%s triples to left",                                    // 14
    "%s triples to center",                                  // 15
    "%s triples to right",                                   // 16
    "%s doubles to left",                                    // 17
    "%s doubles to center",                                  // 18
    "%s doubles to right",                                   // 19
    "%s singles to left",                                    // 20
    "%s singles to center",                                  // 21
    "%s singles to right",                                   // 22
    "%s strikes out swinging",                               // 23
    "%s strikes out on a check swing",                       // 24
    "%s strikes out looking",                                // 25
    "%s reaches base on an error by %s (%s)",                // 26
    "%s lines out to %s (%s)",                               // 27
    "%s flies out to %s (%s)",                               // 28
    "%s hits a pop fly to %s (%s)",                          // 29
    "%s hits a sacrifice fly to %s (%s)",                    // 30
    "%s grounds out to %s (%s)",                             // 31
    "%s safe at first on a fielder's choice",                // 32
    "%s grounds into a double play started by %s (%s) ",     // 33
    "%s comes in from the bullpen",                          // 34
    "Top of the %d%s inning",                                // 35
    "Bottom of the %d%s inning",                             // 36
    "%s enters the game as a pinch hitter",                  // 37
    "%s enters the game to pinch run",                       // 38
    "%s enters the game as a defensive sub",                 // 39
    "%s leaves the game with an injury",                     // 40
};
static_assert(sizeof(SIM_LOG_TEXTS) / sizeof(SIM_LOG_TEXTS[0]) == SIMLOG_KIND_COUNT);
