// The play-base table ("PLAYBASE.stats") and the defensive alignment: how
// the defence plays each batter (infield alignment, play priority, outfield
// depth) and which infielders hold runners before the pitch.
#pragma once

#include "platform/types.h"

inline constexpr char PLAYBASE_ENTRY[] = "PLAYBASE.stats";
inline constexpr u32 PLAYBASE_RECORD_SIZE = 40;
inline constexpr u32 PLAYBASE_RECORDS = 240;  // innings 1-10 x outs 0-2 x the eight base states
inline constexpr u32 PLAYBASE_PLAY_CODES = 5;      // eight 2-character codes, one per score class
inline constexpr u32 PLAYBASE_INFIELD_CODES = 21;  // the same for the infield alignment
inline constexpr i32 PLAYBASE_SCORE_CLASSES = 8;

// The loader's check of a table image (header + records): null when it may
// be used, else the message it is refused with. Refused: an image shorter
// than its header, a header count whose records the image does not hold,
// and fewer than 240 records.
const char* PlayBase_CheckTable(const u8* data, u32 size);
// Reads "PLAYBASE.stats" whole from the open archive into the game heap
// ("FielderPlayBaseDB") and keeps its records and count; a missing entry or
// a refused table is a fatal data error (Err_Error with its message).
void PlayBase_LoadTable(int archive);
// The same over an image already in memory (kept, not copied).
void PlayBase_LoadFromMemory(const u8* data, u32 size);
// Forgets the table (tests; the program keeps it to the end).
void PlayBase_ForgetTable();
u32 PlayBase_GetRecordCount();

// The 40-byte record of a situation: min(inning - 1, 9) (the inning held
// to 1-10) + min(outs, 2) x 10 + first x 30 + second x 60 + third x 120,
// runner terms 0 or 1. Null while no table is loaded.
const u8* PlayBase_GetRecord(i32 onFirst, i32 onSecond, i32 onThird, i32 outs, i32 inning);
// Score class 0-7 of the fielding team's lead: below -4: 0, -4..-2: 1,
// -1: 2, 0: 3, 1: 4, 2: 5, 3: 6, 4 or more: 7.
i32 PlayBase_GetScoreClass(i32 lead);
// Play priority of a 2-character code: "CR" 3, 'C' otherwise 5, 'D' 4,
// 'L' 2, anything else 1.
i32 PlayBase_ParsePlayCode(const char* code);
// Infield alignment of a code (first character): 'I' 1, 'D' 5, 'G' 6,
// anything else 0.
i32 PlayBase_ParseInfieldCode(const char* code);

// At every new batter and lineup change: the play priority, the play
// record's defensive alignment and outfield depth, then the fielders but
// pitcher and catcher to their default spots.
void PlayBase_ChooseAlignment();
// The play priority the last choice made (1-5), for the fielding AI.
i32 PlayBase_GetPlayPriority();
// At the pitch set-up and set: which infielders hold the runners; every
// fielder's positioning mode (9-11 holding, else 1).
void PlayBase_SetInfieldAlignment();

// Holds: bit 1 first, 2 second, 4 third.
inline constexpr u32 PLAYBASE_HOLD_FIRST = 1;
inline constexpr u32 PLAYBASE_HOLD_SECOND = 2;
inline constexpr u32 PLAYBASE_HOLD_THIRD = 4;
