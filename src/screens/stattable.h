// The statistics tables' texts the in-game overlay uses, beside the list
// views' own formatters.
#pragma once

#include "platform/types.h"
#include "screens/listview.h"

// "%d%s" of the current inning with its ordinal suffix ("1st", "2nd",
// "3rd", "4th" .. "11th" .. "21st").
void StatTable_FormatInning(char* out, i32 capacity);
// The same of a given inning (the half-inning event carries its own).
void StatTable_FormatInningNumber(char* out, i32 capacity, i32 inning);
// The pause page's due-up text: a header and the three batters of the
// side from a batting-order spot (0-8) on, wrapping after the ninth.
void StatTable_DueUpText(char* out, i32 capacity, i32 spot, i32 side);
// The same three batters as the line score panel's list rows.
void StatTable_DueUpRows(char* out, i32 capacity, i32 spot, i32 side);
