// A finished game handed to the league: each side's team totals and result,
// the players' counters the live transfer does not carry, streaks and the
// records book; the users' running totals; and the game summary for the
// sports ticker.
#pragma once

#include "platform/types.h"

// The game summary (GStats_BuildGameSummary), little-endian.
inline constexpr u32 GSUMMARY_SIZE = 194;
inline constexpr u32 GSUMMARY_TEAM = 0;            // i32
inline constexpr u32 GSUMMARY_OPPONENT = 4;        // i32
inline constexpr u32 GSUMMARY_INNING = 8;          // i32 current inning
inline constexpr u32 GSUMMARY_HAS_SAVE = 12;       // i32 1 when a pitcher has a save
inline constexpr u32 GSUMMARY_HOME_STARTER = 16;   // player entries of 16 bytes
inline constexpr u32 GSUMMARY_VISITOR_STARTER = 32;
inline constexpr u32 GSUMMARY_WINNER = 48;
inline constexpr u32 GSUMMARY_LOSER = 64;
inline constexpr u32 GSUMMARY_SAVER = 80;
inline constexpr u32 GSUMMARY_HOME_BATTER = 96;
inline constexpr u32 GSUMMARY_VISITOR_BATTER = 112;
inline constexpr u32 GSUMMARY_HOME_BATTER_SET = 128;     // i32
inline constexpr u32 GSUMMARY_VISITOR_BATTER_SET = 132;  // i32
inline constexpr u32 GSUMMARY_HOME_LINE_SCORE = 136;     // u8[26]: innings 1-25, then 0
inline constexpr u32 GSUMMARY_VISITOR_LINE_SCORE = 162;
inline constexpr u32 GSUMMARY_SCHEDULE = 188;            // 4 bytes of the schedule entry
inline constexpr u32 GSUMMARY_START_TIME = 192;          // i16 hhmm, Eastern
// A player entry: u32 the league record (index in the league table + 1,
// 0 none), then u8 at-bats, hits, home runs, runs, runs batted in, stolen
// bases, triples, doubles, walks, strikeouts, two zero bytes.
inline constexpr u32 GSUMMARY_ENTRY_SIZE = 16;

// After a game that is over, for each side: team result and totals, the
// players' pitching bytes, confidence and streaks; -> the side's run
// difference.
i32 GStats_CommitTeamSeason(i32 side);
// Adds the finished game to the two users' records (side 0, side 1), then
// hands both pitch logs to their profiles.
void GStats_CommitUserTotals(i32 user0, i32 user1);
// One side's game into a user's record; nothing unless the game finished.
void GStats_AddUserTotals(i32 side, i32 user);
// Fills a GSUMMARY_SIZE-byte summary of the box score. `schedule` is a
// 10-byte schedule entry, or null: then the start time is drawn from the
// second generator and turned from the team's local time into Eastern.
void GStats_BuildGameSummary(u8* summary, i32 team, i32 opponent, const u8* schedule);
// One player entry from a line (left as it was when no league record is
// found for the line's player).
struct GamePlayerLine;
void GStats_FillPitcherSummary(u8* entry, const GamePlayerLine* line);
