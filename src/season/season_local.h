// What only the season folder (and its tests) uses.
#pragma once

#include "platform/types.h"

// The series walk over the first `slots` slots of the record's table (the
// schedule's own question walks the entries in use).
i32 Schedule_GetSeriesInfoUpTo(const u8* record, i32 slots, i32 visitor, i32 home, const u8* date, i32* gameNumber);
// Makes a season record the current one (a new season; null: none).
void Season_SetCurrentRecord(u8* record);
// Makes a playoff record the current one (null: none).
void Playoffs_SetCurrentRecord(u8* record);
// The record's options checked against their choices: null, or the reason
// naming the byte.
const char* SeasonSettings_Check(const u8* settings);
// The record's schedule entries 0..count-1 checked (dates, times, teams and
// date order): null, or the reason naming the entry and field.
const char* Schedule_CheckEntries(const u8* entries, i32 count);
// The current season record's calendar from its schedule: the opening day
// and today (the first unplayed game of the season window, time 0), the
// last regular-season day (at 2359 and at 0) and the assessment date 4800
// units after it, held at October 31.
void Season_DeriveCalendar(u8* record);
// A SeasonDate checked (month, day of its month, time hhmm within a day):
// null, or what is wrong.
const char* Calendar_CheckDate(const u8* date);
