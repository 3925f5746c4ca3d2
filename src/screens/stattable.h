// The statistics tables' texts the in-game overlay uses, beside the list
// views' own formatters.
#pragma once

#include "platform/types.h"
#include "screens/listview.h"

// The inning as an ordinal ("1st", "2nd", "3rd", "4th" .. "11th" ..), in a
// static buffer the next call overwrites.
const char* StatTable_FormatInning(i32 inning);
// The three batters due up from a batting-order spot of the side, as the
// line score's list rows.
void StatTable_DueUpRows(char* out, i32 capacity, i32 spot, i32 side);
