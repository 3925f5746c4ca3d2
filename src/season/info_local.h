// Within the season's list pages: the texts and small writers the league
// and schedule pages share.
#pragma once

#include "platform/types.h"
#include "screens/listview.h"

// A team's name and abbreviation as plain texts in the caller's buffer
// ("FRE" for an index outside the team table) -> buffer.
const char* InfoText_TeamName(char* buffer, i32 capacity, i32 team);
const char* InfoText_TeamAbbrev(char* buffer, i32 capacity, i32 team);
// A month's abbreviation ("Jan." ... "Dec.") and a month's or a weekday's
// name; "?" outside their ranges.
const char* InfoText_MonthAbbrev(i32 month);
const char* InfoText_MonthName(i32 month);
const char* InfoText_WeekdayName(i32 weekday);
// A printf-formatted text appended through the positioned-text writer
// (outside bytes below 32 kept: callers format their own codes apart).
void InfoText_Append(char* out, i32 capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The slot's place among the eight slots (-1 for another record).
i32 InfoText_SlotNumber(const ListSlot* slot);
// Every visible row of the slot that has an item, the current row number
// set to its list row, laid out with the columns (the slot's own when null)
// and the colour rule (none: no colour codes).
void InfoText_LayoutRows(char* out, i32 capacity, ListSlot* slot, const u16* columns, ListColourFn colour);
// A minor-league report entry's tab-separated line: name, position or
// role, the grade's role label and the time ("Never" for grade and years 0,
// the years, or "Now" when only the years are 0).
void InfoText_MinorReportLine(char* out, i32 capacity, const PlayerRecord* player, i32 grade, i32 years);
