// The steps of the "Game Stats" listener that the league database's own
// files share: the runners on base, the pending credits of a play, the
// counters of the lines, the pitchers of record and the end of a turn at
// bat. Every operation works on gGameStats.
#pragma once

#include "league/gstats.h"

// The pending-credit ring: credits of the current play that a later part
// of it may still take back. Beside the record, never saved; 32 entries of
// {line offset, counter offset} (256 bytes). The most one play can leave
// pending is 29: four players scoring (run, run batted in, run allowed,
// earned run each: 16), six stolen bases (runners on first, second and
// third all coming home during the pitch), a putout and an assist for each
// of three outs (6) and one error (a second one replaces the first).
inline constexpr i32 GSTATS_CREDIT_RING_SIZE = 32;
// "Any line" and "any offset" for GStats_DropCredits.
inline constexpr u32 GSTATS_ANY = 0xFFFFFFFFu;

// Result codes of line byte 20 (codes below 14 also set status 1).
enum GStatsResult : u8 {
  GSR_STRIKEOUT_SWINGING = 1, GSR_STRIKEOUT_LOOKING = 2, GSR_STRIKEOUT_BUNT = 3, GSR_OUT_ON_BASES = 4,
  GSR_OUT = 5, GSR_OUT_CONTACT_6 = 6, GSR_OUT_INFIELD_4 = 7, GSR_OUT_HARD_4 = 9, GSR_OUT_ON_PLAY = 10,
  GSR_DOUBLE_PLAY = 11, GSR_SACRIFICE = 13, GSR_SACRIFICE_BUNT = 14, GSR_WALK = 15, GSR_HIT_BY_PITCH = 16,
  GSR_REACHED_ON_ERROR = 17, GSR_SINGLE = 18, GSR_DOUBLE = 19, GSR_TRIPLE = 20, GSR_HOME_RUN = 21,
};
// Status of line byte 21 (bits 0-3).
enum GStatsStatus : u8 {
  GSS_RESULT = 1, GSS_CAUGHT_STEALING = 2, GSS_OUT_ON_BASES_2 = 3, GSS_OUT_AS_BATTER = 4, GSS_OUT_ON_BASES = 5,
  GSS_SCORED = 7,
};
// Play phases (record byte 84).
enum GStatsPhase : u8 {
  GSP_PLAY_OVER = 1, GSP_BETWEEN_PITCHES = 2, GSP_PITCH = 3, GSP_BALL_HIT = 4, GSP_RESULT = 5, GSP_FOUL = 6,
};

// --- The box score's parts, resolved ---
GameStatsTeam* GStats_BattingBlock();
GameStatsTeam* GStats_FieldingBlock();
GamePlayerLine* GStats_Batter();
GamePlayerLine* GStats_CurrentPitcher();  // the fielding block's
InningLine* GStats_BattingInning();
InningLine* GStats_FieldingInning();
i32 GStats_SideOfBlock(const GameStatsTeam* block);
// The side whose block holds the line; -1 for none.
i32 GStats_SideOfLine(const GamePlayerLine* line);
// u8 counter + amount kept at 255 (a line or inning-line counter).
void GStats_Bump(u8* counter, i32 amount);
void GStats_SetResult(GamePlayerLine* line, u8 code);
void GStats_SetStatus(GamePlayerLine* line, u8 status);

// --- Steps of the listener ---
void GStats_ClearCredits();  // empties the ring (GStats_Init)
// Adds a pending credit of one to the line's counter at `offset`. A full
// ring drops it, and says so on the console.
void GStats_AddCredit(const GamePlayerLine* line, u32 offset);
// Removes the matching entries (GSTATS_ANY for all lines or offsets) and
// returns how many went; the next search starts at the ring's start.
i32 GStats_DropCredits(u32 lineOffset, u32 offset);
// Books the pending runs and runs allowed.
void GStats_CommitRuns();
// Makes the play's credits final.
void GStats_CommitCredits();
// Adds to a line's counter by the season transfer map, and to the player's
// season field while the game counts (byte fields stop at 127).
void GStats_AddToLine(GamePlayerLine* line, u32 lineOffset, i32 amount);
// Moves the line to a base (below 0 or 4: off the bases); -> the old base,
// 4 when he was not on base.
i32 GStats_SetRunnerBase(GamePlayerLine* line, i32 base);
i32 GStats_CountForcedRunners();
int GStats_IsRunnerForced(const GamePlayerLine* line);
void GStats_SaveBases();
void GStats_RestoreBases();
void GStats_ClearErrorState();
void GStats_ClearHalfInningCounts();
void GStats_UpdatePitchersOfRecord(GamePlayerLine* line, i32 side);
void GStats_UpdateSaveCandidate(GamePlayerLine* line, i32 side);
void GStats_AddLineForPosition(i32 side, i32 position);
void GStats_EndPlateAppearance();
void GStats_MarkTurnConcluded();
void GStats_CreditAtBat();
void GStats_EndHalfInning();

// The season transfer map: line counter -> PlayerRecord season field.
struct GStatsTransferRow {
  i16 recordOffset, recordWidth, lineOffset, lineWidth;
};
inline constexpr i32 GSTATS_TRANSFER_ROWS = 35;
extern const GStatsTransferRow GSTATS_TRANSFER_MAP[GSTATS_TRANSFER_ROWS + 1];
