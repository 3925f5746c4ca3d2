// The pause menu's list pages (line-ups, pitcher status, quick keys,
// bullpen, substitutions, double switch), the player card's texts, the
// due-up panels and the in-game setters of a list slot.
#pragma once

#include "screens/listview.h"

// --- Text callbacks of the in-game kinds (out, capacity, slot, symbol);
// each writes nothing for a symbol it does not know ---
void StatTable_QuickKeyText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_PitcherStatusText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_DoubleSwitchText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_BullpenText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_LineupText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_SubstitutionText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_PlayerCardText(char* out, i32 capacity, ListSlot* slot, u16 symbol);
void StatTable_CareerGraphText(char* out, i32 capacity, ListSlot* slot, u16 symbol);

// --- Colour callbacks ---
// 8 on the cursor row or under the column cursor, else 4.
i32 StatTable_StatColour(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
// The pinch-hitting page: 2 for every row but the current batter's, whose
// row is 8 under the cursor and 4 otherwise.
i32 StatTable_BatterColour(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
// The pinch-running page: always 4.
i32 StatTable_RunnerColour(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);

// The two colour prefixes the substitution and due-up texts put before
// lines they build themselves: code 3 with colour 8 (highlighted) or 4.
const char* StatTable_ColourPrefix(int highlighted);

// The panels' texts (inning, due-up) are in screens/stattable.h.

// --- In-game setters of a slot ---
// Stores the view (a side) and writes it into the slot's side and lineup
// terms -> the visible row count.
i32 ListView_SetViewInGame(i32 slot, i32 view);
// Stores the page (the box scores start again at the top), then scrolls
// by 0 with sound.
void ListView_SetPageInGame(i32 slot, i32 page);
// The player cards first take the player's familiarity list and order
// their first column list by his values; then the record is stored.
void ListView_SetContextRecordInGame(i32 slot, const void* record);
void ListView_SetContextRecordPlain(i32 slot, const void* record);

// --- Small state words ---
i32 StatTable_GetValueWord();
void StatTable_SetValueWord(i32 value);
// The history index the year formatters read.
i32 StatTable_GetHistoryIndex();
