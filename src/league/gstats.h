// The box score of the game under way (`GameStats`, 7324 bytes) and its
// queries. Side 0 is the visitor, side 1 the home team; team block A
// belongs to side 1, block B to side 0.
//
// References inside the record are 32-bit words, never host addresses:
// lines, team blocks and inning lines are byte offsets from the start of
// the record; a team is its index + 1; a player record is a GStatsPlayerRef.
// A word of 0 is "none" in every case. Resolve them with the GStats_Resolve*
// helpers.
#pragma once

#include <cstddef>

#include "league/playerrecord.h"

struct EventMessage;

inline constexpr u32 GSTATS_SIZE = 7324;
inline constexpr u32 GSTATS_TEAM_SIZE = 3272;
inline constexpr u32 GSTATS_LINE_SIZE = 100;
inline constexpr u32 GSTATS_INNING_LINE_SIZE = 15;
inline constexpr i32 GSTATS_MAX_LINES = 25;
inline constexpr i32 GSTATS_MAX_INNINGS = 25;
inline constexpr i32 GSTATS_PITCH_LOG_SIZE = 127;
inline constexpr i32 GSTATS_PITCH_TYPES = 17;
inline constexpr i32 GSTATS_SAVE_CHUNK = 1;  // in-game save chunk index
inline constexpr u8 GSTATS_BASE_EMPTY = 5;

// Counters of an InningLine.
enum InningCounter : u8 {
  IL_INNING = 0, IL_ERRORS = 1, IL_LEFT_ON_BASE = 2, IL_RUNS = 3, IL_PLATE_APPEARANCES = 4,
  IL_HIT_BY_PITCH = 5, IL_HBP_CONFIDENCE = 6, IL_STRIKEOUTS = 7, IL_WALKS = 8, IL_STOLEN_BASES = 9,
  IL_DOUBLES = 10, IL_TRIPLES = 11, IL_HOME_RUNS = 12, IL_HITS = 13, IL_RBI = 14,
};

// 15 u8 counters; sums are kept at 255 or less.
struct InningLine {
  u8 c[GSTATS_INNING_LINE_SIZE];
};
static_assert(sizeof(InningLine) == GSTATS_INNING_LINE_SIZE);

// Byte offsets of a GamePlayerLine (the record is bytes; bytes not named
// are 0). The player and the responsible pitcher are GStatsPlayerRefs.
enum GamePlayerByte : u8 {
  GPL_PLAYER = 0,          // u32 player ref
  GPL_POSITION = 4,        // 1 pitcher .. 9 right field, 10 designated hitter
  GPL_TURN_CONCLUDED = 5,
  GPL_REACHED_ON_ERROR = 6,
  GPL_BASE = 7,            // 0 at the plate, 1-3, 4 scored
  GPL_INNING_ENTERED = 12, // u16
  GPL_RESPONSIBLE = 16,    // u32 player ref of the pitcher responsible for him
  GPL_RESULT = 20,         // bits 0-4 result; byte 21 bits 0-3 status, 4-6 base
  GPL_CONCLUDED_RESULT = 23,
  GPL_CONFIDENCE = 26,     // i8 at the last snapshot
  GPL_BATTING_ORDER = 28,  // i8 0-8, -1 does not bat
  GPL_PLATE_APPEARANCES = 29,
  GPL_DOUBLES = 30, GPL_TRIPLES = 31, GPL_AT_BATS = 32, GPL_AB_VS_L = 33, GPL_AB_BASES_LOADED = 34,
  GPL_AB_RISP = 35, GPL_WALKS = 36, GPL_CAUGHT_STEALING = 37, GPL_HITS = 39, GPL_HIT_BY_PITCH = 40,
  GPL_HOME_RUNS = 41, GPL_HITS_BASES_LOADED = 42, GPL_HITS_RISP = 43, GPL_HITS_VS_L = 44, GPL_RUNS = 45,
  GPL_RBI = 46, GPL_SACRIFICES = 47, GPL_STOLEN_BASES = 48, GPL_STRIKEOUTS = 49,
  GPL_HALF_HOME_RUNS = 50, GPL_HALF_RBI = 51, GPL_HALF_RUNS = 52,
  GPL_GAME_STRIKEOUTS = 53,
  GPL_DOUBLES_ALLOWED = 54, GPL_TRIPLES_ALLOWED = 55, GPL_AB_AGAINST = 56, GPL_WALKS_ALLOWED = 58,
  GPL_COMPLETE_GAME = 59, GPL_EARNED_RUNS = 61, GPL_APPEARED = 62, GPL_STARTED = 63, GPL_HITS_ALLOWED = 64,
  GPL_BATTERS_HIT = 65, GPL_HOME_RUNS_ALLOWED = 66, GPL_INNINGS = 68, GPL_OUTS = 69, GPL_LOSS = 70,
  GPL_RUNS_ALLOWED = 71, GPL_SHUTOUT = 74, GPL_STRIKEOUTS_PITCHED = 75, GPL_SAVE = 76, GPL_BLOWN_SAVE = 77,
  GPL_NO_HITTER = 78, GPL_NO_HITTER_CLEAN = 79, GPL_WIN = 80,
  GPL_PITCHES = 82, GPL_STRIKES = 84, GPL_BALLS = 86,  // i16
  GPL_RETIRED_IN_ROW = 88, GPL_STRIKEOUTS_IN_ROW = 89, GPL_HITS_IN_ROW = 90, GPL_WALKS_IN_ROW = 91,
  GPL_PITCHER_STRIKEOUTS = 92, GPL_REACHED_IN_ROW = 93,
  GPL_ASSISTS = 94, GPL_ERRORS = 95, GPL_PUTOUTS = 97, GPL_BATTERS_FACED = 98,
  // 1 when he came in for a runner on base: the box score keeps calling a
  // pinch runner "PR" after he comes to bat. The record's last byte, which
  // nothing else uses; 0 on every other line.
  GPL_ENTERED_AS_RUNNER = 99,
};

struct GamePlayerLine {
  u8 b[GSTATS_LINE_SIZE];
};
static_assert(sizeof(GamePlayerLine) == GSTATS_LINE_SIZE);

// One runner (or the batter) on a base; slots stand in ascending order of
// base, empty ones ({5, 3, none}) last.
struct GStatsBaseSlot {
  u8 base;     // 0 the batter at the plate, 1-3, 5 empty
  u8 pad[3];
  i32 outs;    // outs of the half-inning when he reached that base
  u32 line;    // line offset
};
static_assert(sizeof(GStatsBaseSlot) == 12);

// A records-book mark: the holder (player ref, none until someone passes
// it) and the value.
struct RecordWatch {
  u32 holder;
  i32 value;
};
static_assert(sizeof(RecordWatch) == 8);

struct GameStatsTeam {
  u8 side;
  u8 pad0[3];
  u32 team;               // team index + 1
  i32 leadSign;           // pitchers of record: 1 ahead, -1 behind, 0 tied
  u32 starter;            // line offsets
  u32 currentPitcher;
  u32 pitcherOfRecord;
  u32 saveCandidate;
  i32 inning;
  i32 lastInningAtBat;
  i32 nextBatter;         // batting-order index 0-8
  GamePlayerLine lines[GSTATS_MAX_LINES];
  i32 lineCount;
  u8 pad1[4];
  InningLine innings[GSTATS_MAX_INNINGS];  // inning 1 first
  u8 pad2[15];
  u16 pitchLog[GSTATS_PITCH_LOG_SIZE];
  u8 pad3[4];
  i32 pitchLogCount;
  i16 outsidePitches[GSTATS_PITCH_TYPES];
  i16 chasedPitches[GSTATS_PITCH_TYPES];
  i32 hitsInRow;
};
static_assert(sizeof(GameStatsTeam) == GSTATS_TEAM_SIZE);
static_assert(offsetof(GameStatsTeam, lines) == 40);
static_assert(offsetof(GameStatsTeam, lineCount) == 2540);
static_assert(offsetof(GameStatsTeam, innings) == 2548);
static_assert(offsetof(GameStatsTeam, pitchLog) == 2938);
static_assert(offsetof(GameStatsTeam, pitchLogCount) == 3196);
static_assert(offsetof(GameStatsTeam, outsidePitches) == 3200);
static_assert(offsetof(GameStatsTeam, chasedPitches) == 3234);
static_assert(offsetof(GameStatsTeam, hitsInRow) == 3268);

struct GameStats {
  i32 inning;
  i32 outs;
  i32 finished;
  i32 scheduledInnings;
  i32 middleInning;          // (scheduled + 1) / 2
  i32 turnWithoutHit;
  i32 baseAwarded;
  u8 hitBases;               // 1 single .. 4 home run, 0 none
  u8 pad0[3];
  i32 playersOnBase;         // the batter included
  i32 errorsOnPlay;
  i32 twoOutError;
  u32 errorFielder;          // line offset
  i32 errorBaseMask;
  u32 substituted;           // line offset
  i32 runnerAdvanced;         // the pitch's play for the sacrifice rule (listener flags)
  i32 fieldedByOutfielder;
  i32 active;
  i32 countToSeason;
  u8 pitchType;
  u8 swingKind;
  u8 contactKind;
  u8 contactQuality;
  i32 swingCounted;
  i32 outsOnPlay;
  u8 phase;
  u8 pad1[3];
  i32 basesAtStepIn;
  u32 battingBlock;          // block offsets
  u32 fieldingBlock;
  u32 batter;                // line offsets
  u32 fielder;
  u32 thrower;
  u32 battingInning;         // inning line offsets
  u32 fieldingInning;
  GStatsBaseSlot bases[5];
  GStatsBaseSlot savedBases[5];
  u32 ringLast;              // index of the last ring place written
  GameStatsTeam teamA;       // side 1
  GameStatsTeam teamB;       // side 0
  i32 noBaserunner;
  i8 runsOnPlay;
  i8 rbiOnPlay;
  u8 pad2[2];
  RecordWatch watchA[15];    // season batting
  RecordWatch watchC[14];    // career batting
  RecordWatch watchB[10];    // season pitching
  RecordWatch watchD[9];     // career pitching
  RecordWatch watchE[18];    // single game
};
static_assert(sizeof(GameStats) == GSTATS_SIZE);
static_assert(offsetof(GameStats, hitBases) == 28);
static_assert(offsetof(GameStats, errorFielder) == 44);
static_assert(offsetof(GameStats, pitchType) == 72);
static_assert(offsetof(GameStats, phase) == 84);
static_assert(offsetof(GameStats, battingBlock) == 92);
static_assert(offsetof(GameStats, bases) == 120);
static_assert(offsetof(GameStats, savedBases) == 180);
static_assert(offsetof(GameStats, ringLast) == 240);
static_assert(offsetof(GameStats, teamA) == 244);
static_assert(offsetof(GameStats, teamB) == 3516);
static_assert(offsetof(GameStats, noBaserunner) == 6788);
static_assert(offsetof(GameStats, runsOnPlay) == 6792);
static_assert(offsetof(GameStats, watchA) == 6796);
static_assert(offsetof(GameStats, watchC) == 6916);
static_assert(offsetof(GameStats, watchB) == 7028);
static_assert(offsetof(GameStats, watchD) == 7108);
static_assert(offsetof(GameStats, watchE) == 7180);

// The box score: cleared by GStats_Init at the start of each game (or
// restored there from in-game save chunk 1); keeps the last game's values
// between games.
extern GameStats gGameStats;

// --- References ---
// A player ref names a record of the league table (index + 1) or of the
// game team block (GSTATS_REF_GAME + index + 1); 0 none.
inline constexpr u32 GSTATS_REF_GAME = 0x10000;
u32 GStats_PlayerRef(const PlayerRecord* record);  // 0 for null or a record of neither table
PlayerRecord* GStats_ResolvePlayer(u32 ref);        // null for none or an index past its table
GamePlayerLine* GStats_ResolveLine(u32 offset);     // null unless a line's exact offset
GameStatsTeam* GStats_ResolveBlock(u32 offset);     // null unless block A's or B's offset
InningLine* GStats_ResolveInningLine(u32 offset);   // null unless an inning line's exact offset
u32 GStats_LineOffset(const GamePlayerLine* line);  // 0 for null
u32 GStats_BlockOffset(const GameStatsTeam* block);
u32 GStats_InningLineOffset(const InningLine* line);
PlayerRecord* GStats_GetLinePlayer(const GamePlayerLine* line);
u8* GStats_GetBlockTeam(const GameStatsTeam* block);  // TeamRecord, null when none
i32 GStats_GetLineI16(const GamePlayerLine* line, u32 at);

// --- Set-up and save ---
// Starts the box score of a game (restoring a saved one when the game being
// resumed has chunk 1) and registers the "Game Stats" listener.
void GStats_Init(i32 countToSeason, i32 active, i32 innings);
// Chunk writer: null buffer -> 7324 only; with a buffer also writes the
// record with its references in saved form (see gstats.cpp).
u32 GStats_Save(u8* buffer);
// Puts a saved chunk back; every reference read back is range-checked (a
// bad one becomes none). Needs the game team block restored first. A chunk
// of the wrong size is refused: 0, nothing changed; else 1.
int GStats_RestoreChunk(const u8* chunk, u32 size);
int GStats_IsRestoredFromSave();
// Whether the finished game's results went into the season books already
// (set by the shell's finish, cleared by every game's set-up): a finished
// game is booked once, however often the front end comes back to it.
int GStats_AreResultsCommitted();
void GStats_MarkResultsCommitted();
// Gives each side without lines the lines of lineup positions 1-10; in a
// situation game that does not continue, sets both pitchers' lines up as if
// the innings before the situation had been played.
void GStats_EnsurePlayerLines();
void GStats_Shutdown();
// The "Game Stats" listener's handler: -> 1 for code 65, else 0.
int GStats_OnGameEvent(const EventMessage* message);
// Registers the "Game Stats" listener (again: never twice in the list).
void GStats_RegisterListener();
// Forgets that the record came from a save (the first half-inning after).
void GStats_ClearRestoredFlag();
// The quick simulation: registers the listener again, clears the active
// flag and settles the fielding side's pitcher when it has none.
void GStats_StartSimulation();
// The quick simulation marks bunts and kinds of strikeout (1 swing, 2
// check or take, 3 bunt).
void GStats_SetSwingKind(i32 kind);
// A runner put on a base at a game's start; the fielding side's current
// pitcher (or the opponent's position 1) is responsible for him.
void GStats_PlaceRunner(GamePlayerLine* line, i32 base);
// Confidence (PlayerRecord byte 331) + delta, kept to -100..100; nothing
// with the "Confidence" option off, outside a played game, in Ziv Azuz, or
// for a batting-side change to a pitcher by primary position.
void GStats_AdjustConfidence(PlayerRecord* record, i32 delta, i32 battingSide);
// The mound visit: +10 to the fielding side's current pitcher.
void GStats_RaisePitcherConfidence();

// --- Team totals ---
GameStatsTeam* GStats_GetTeamBlock(i32 side);  // A for side 1, B otherwise
// inning > 0: that inning's line (26 or more reads 25); 0: innings 1 to the
// block's current inning (at most 25) summed, each counter capped at 255,
// byte 0 the number of innings summed.
void GStats_SumInningLines(InningLine* out, const GameStatsTeam* block, i32 inning);
InningLine* GStats_GetInningLine(GameStatsTeam* block, i32 inning);
i32 GStats_GetTeamRuns(i32 side);
i32 GStats_GetTeamHits(i32 side);
i32 GStats_GetTeamAtBats(i32 side);  // plate appearances - hit by pitch - walks
i32 GStats_GetTeamHomeRuns(i32 side);
i32 GStats_GetTeamWalks(i32 side);
i32 GStats_GetTeamHitByPitch(i32 side);
i32 GStats_GetTeamStolenBases(i32 side);
i32 GStats_GetTeamStrikeouts(i32 side);
i32 GStats_GetTeamTotalBases(i32 side);
i32 GStats_GetTeamRbi(i32 side);
i32 GStats_GetTeamEarnedRuns(i32 side);
i32 GStats_GetRunDifference(i32 side);  // the side's lead

// --- Other queries ---
i32 GStats_GetHalfInningHits();
int GStats_IsGameOver();
int GStats_IsActive();
i32 GStats_GetInning();
void GStats_GetInningAndOuts(i32* inning, i32* outs);
int GStats_IsHomeBatting();
i32 GStats_GetOutsOnPlay();
i32 GStats_GetHitBases();
i32 GStats_GetRunsOnPlay();
i32 GStats_GetRbiOnPlay();
GamePlayerLine* GStats_FindPlayerLine(i32 side, const PlayerRecord* record);
GamePlayerLine* GStats_FindLineByPosition(i32 side, i32 position);
GamePlayerLine* GStats_GetRunnerOnBase(i32 base);
i32 GStats_GetBasesMask();         // bit n: base n (0-3) occupied
i32 GStats_CountRunnersOnBase();   // not counting the batter
i32 GStats_GetPitcherPitchCount(); // the fielding team's starter's
int GStats_IsStarterPitching();
int GStats_IsSaveSituation();
i32 GStats_GetRecordBaselineA(i32 index);
i32 GStats_GetRecordBaselineB(i32 index);
i32 GStats_GetRecordBaselineC(i32 index);
i32 GStats_GetRecordBaselineD(i32 index);
i32 GStats_GetRecordBaselineE(i32 index);
// Copies each player's confidence into his line's snapshot, both sides.
void GStats_SnapshotConfidence();
int GStats_IsConfidenceChangeNotable(const PlayerRecord* record, i32 kind, i32 flag);
GamePlayerLine* GStats_FindBiggestConfidenceChange();
i32 GStats_GetPitchingFeat(i32 side);
int GStats_IsTenseScorelessHalfInning();
int GStats_IsBadHalfInningForPitcher();
// For the cut-scene choice: 1 when the home batter at the plate is at a
// notable turn (a career or record mark, a big game, a late turn that
// matters); 0 while the visitors bat.
int GStats_IsNotableAtBat();
// 1 when the home starter, still in with 7 or more innings, is dominating
// and his side is not behind; 0 while the visitors field.
int GStats_IsStarterDominating();
// The pressure on a side's fielders, 0-3: late and close, rivals, and the
// state of a playoff series.
i32 GStats_GetGamePressure(i32 side);
