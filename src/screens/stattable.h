// The text formatters of the statistics tables that the in-game overlay
// uses: each returns its text in a static buffer the next call overwrites.
#pragma once

#include "platform/types.h"

// The text cut to fit a width in pixels.
const char* StatTable_FitText(const char* text, i32 pixels);
// The text with line feeds so no line passes a width in pixels.
const char* StatTable_WrapText(const char* text, i32 pixels);
// The inning as an ordinal ("1st", "2nd", "3rd", "4th" .. "11th" ..).
const char* StatTable_FormatInning(i32 inning);
// Opens the statistics list of a page in a list slot.
void ListView_OpenStatList(i32 slot, u16 menu, i32 flag);
