// The column formatters the two column tables name (within the list views).
#pragma once

#include "screens/listview.h"

#define COLUMN_TEXT_FORMATTER(name) const char* name(const void* record, i32 value, char* buffer, i32 capacity)
#define COLUMN_NUMBER_FORMATTER(name) i32 name(const void* record, i32 value)

// Both tables.
COLUMN_TEXT_FORMATTER(ColumnFmt_Average);        // [A]
COLUMN_TEXT_FORMATTER(ColumnFmt_Name110);        // [N]
COLUMN_TEXT_FORMATTER(ColumnFmt_PositionOrRole); // [P]
COLUMN_TEXT_FORMATTER(ColumnFmt_RoleWord);       // [R]
COLUMN_TEXT_FORMATTER(ColumnFmt_FieldingPct);    // [FP]
COLUMN_NUMBER_FORMATTER(StatTable_FormatRowNumber);     // [#]
COLUMN_TEXT_FORMATTER(StatTable_FormatBattingOrder);    // [O]
COLUMN_TEXT_FORMATTER(ColumnFmt_LineupPosition); // [LP]
COLUMN_TEXT_FORMATTER(ColumnFmt_VariantPosition); // [LV]
COLUMN_TEXT_FORMATTER(ColumnFmt_Base);           // [BS]
COLUMN_TEXT_FORMATTER(ColumnFmt_StaminaWord);    // [ST]
COLUMN_TEXT_FORMATTER(ColumnFmt_InningsFromOuts);  // [IF]
COLUMN_TEXT_FORMATTER(ColumnFmt_InningsWhole);     // [IO]
COLUMN_TEXT_FORMATTER(ColumnFmt_Era);              // [E]
COLUMN_TEXT_FORMATTER(ColumnFmt_Potential13);      // [G13]
COLUMN_TEXT_FORMATTER(ColumnFmt_YearBatting);      // [YB]
COLUMN_TEXT_FORMATTER(ColumnFmt_YearPitching);     // [YP]
COLUMN_TEXT_FORMATTER(ColumnFmt_GamesBackOfSlot0); // [GB0]
// The front end's (under the season pages' names).
COLUMN_TEXT_FORMATTER(Info_FormatShortName);       // [N200]
COLUMN_TEXT_FORMATTER(Info_FormatUserName);        // [U115]
COLUMN_TEXT_FORMATTER(Info_FormatBatsThrows);      // [BT]
COLUMN_TEXT_FORMATTER(Info_FormatPositionOrNaturalRole);  // [PS]
COLUMN_TEXT_FORMATTER(Info_FormatPositionGroup);   // [PG]
COLUMN_TEXT_FORMATTER(Info_FormatTeamAbbrev);      // [TA]
COLUMN_TEXT_FORMATTER(Info_FormatTeamRating);      // [TR]
COLUMN_TEXT_FORMATTER(Info_FormatSalary);          // [BP]
COLUMN_TEXT_FORMATTER(Info_FormatPackedRecord);    // [WL]
COLUMN_TEXT_FORMATTER(Info_FormatLastTen);         // [L10]
COLUMN_TEXT_FORMATTER(Info_FormatUserLastTen);     // [UL10]
COLUMN_TEXT_FORMATTER(Info_FormatStreak);          // [SK]
COLUMN_TEXT_FORMATTER(Info_FormatUserStreak);      // [USK]
COLUMN_TEXT_FORMATTER(Info_FormatGamesBack);       // [GBD]
COLUMN_TEXT_FORMATTER(Info_FormatStaminaGlyph);    // [SG]
COLUMN_TEXT_FORMATTER(Info_FormatCoachGrade);      // [G11]
COLUMN_TEXT_FORMATTER(Info_FormatPerformanceGrade);  // [PW]
COLUMN_TEXT_FORMATTER(Info_FormatDash);            // [D]
COLUMN_TEXT_FORMATTER(Info_FormatRowText);         // [SV]
COLUMN_NUMBER_FORMATTER(Info_FormatRowNumber);     // [SZ]

// Games back from d = (reference wins - losses) - (team wins - losses).
const char* ColumnFmt_GamesBackText(i32 d, char* buffer, i32 capacity);
// The team slot 0 shows (games back are counted against it).
const u8* ListView_Slot0Team();
