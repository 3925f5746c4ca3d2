// The front end's 500-byte game set-up record (`PregameSettings`), from
// which a game's settings are built. Little-endian fields at these byte
// offsets.
#pragma once

#include "platform/types.h"

// The record carved from the persistent image by the title's loading, or
// until then a default record (a nine-inning exhibition).
u8* Pregame_GetSettings();

inline constexpr u32 PREGAME_SIZE = 500;
inline constexpr u32 PREGAME_OFFSET_GAME_MODE = 1;      // u8: 3-5 count toward the season, 5 franchise, 6 online, 8 Ziv Azuz, 9 demonstration
inline constexpr u32 PREGAME_OFFSET_AWAY_TEAM = 4;      // i32
inline constexpr u32 PREGAME_OFFSET_HOME_TEAM = 8;      // i32
inline constexpr u32 PREGAME_OFFSET_INNINGS = 48;       // i32 innings per game, 0-9
inline constexpr u32 PREGAME_OFFSET_SIDE_PAD = 76;      // i32 per side: side 0 at 76, side 1 at 80
inline constexpr u32 PREGAME_OFFSET_WIND = 40;          // i32 "Wind" option, 0 off
inline constexpr u32 PREGAME_OFFSET_ACTIVE_BULLPEN = 60;// i32 "Active Bullpen" option, 0 off
inline constexpr u32 PREGAME_OFFSET_EJECTIONS = 64;     // i32 "In-game Ejections", 0 off
inline constexpr u32 PREGAME_OFFSET_SITUATION = 124;    // i32 situation-game flag
inline constexpr u32 PREGAME_OFFSET_CONFIDENCE = 136;   // i32 "Confidence" option, 0 off
inline constexpr u32 PREGAME_OFFSET_REPORT_RESULT = 144;// i32: non-zero reports an online result
inline constexpr u32 PREGAME_OFFSET_OPTIONS = 148;      // GameOptions: TeamControl 0, then 1
inline constexpr u32 PREGAME_TEAMCONTROL_SIZE = 84;     // u8 control at 0, i32 controller index at 4

inline constexpr u8 GAME_MODE_PLAYOFFS = 3;
inline constexpr u8 GAME_MODE_FRANCHISE = 5;
inline constexpr u8 GAME_MODE_ONLINE = 6;

// Points the record at caller-owned memory (null: the default record
// again). Used by the title's loading once it has carved the record, and by
// tests.
void Pregame_SetRecord(u8* record);
