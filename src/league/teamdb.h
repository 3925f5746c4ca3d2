// The table of the league's 30 teams: the image of "TeamDB.stats" in the
// persistent image, 324-byte records from byte 12. Only what the player
// database needs of it is here: loading, access by index and the season
// reset.
#pragma once

#include "platform/types.h"

inline constexpr u32 TEAM_RECORD_SIZE = 324;

// Byte offsets of the team record used by the player database and the
// league builder.
enum TeamByte : u16 {
  TR_INDEX = 0,             // i8 team index 0-29
  TR_SHORT_TEXT = 1,        // text shown as field 13
  TR_LEAGUE = 6,            // char 'N' or 'A'
  TR_DIVISION = 7,          // char 'W', 'C' or 'E'
  TR_BALLPARK = 8,          // i8 home ballpark index
  TR_CASH = 44,             // f32
  TR_BUDGET = 50,           // i16 budget points
  TR_NAME = 108,            // text[18] team name
  TR_NEXT_ROTATION = 124,   // i8 rotation slot 1-5 of the next starter
  TR_ROTATION_SIZE = 125,   // i8 starters in the rotation
  TR_ABBREVIATION = 126,    // text[4]
  TR_TIME_ZONE = 206,       // char 'E', 'C', 'M' or 'P'
  TR_HITTING_RATING = 228,  // i8
  TR_PITCHING_RATING = 229, // i8
  TR_GAMES = 310,           // i16 games played this season
};

// Reads "TeamDB.stats" of the open archive (the first load carves the
// table from the persistent image). A missing entry or a table that is not
// exactly 30 teams halts through Err_Error.
void TeamDB_Load(int archive);
// The same from a buffer holding the entry.
void TeamDB_LoadFromMemory(const u8* data, u32 size);
// Team record i (0-29), null for any other index or before the first load.
u8* TeamDB_GetTeam(i32 index);
u32 TeamDB_GetCount();
u32 TeamDB_GetDataSize();  // count x 324
// Clears the season list of one team, then sets its next rotation slot to 1.
void TeamDB_ClearSeasonFields(u8* team);
void TeamDB_ResetSeasonStats();
// Forgets the loaded table (tests; the persistent image is cleared apart).
void TeamDB_Forget();
