// The schedule's questions: the season record's ScheduleEntry table
// (season/season_record.h) in date order, walked linearly from its first
// entry to the last entry in use. Asked only while a season is loaded
// (without one every search finds nothing). Entries are the record's own
// 10-byte entries (u8 pointers into the record).
#pragma once

#include "platform/types.h"

// 1 when today's day number is the opening day's.
int Season_IsOpeningDay();
// 1 when the month, day and year bytes are equal.
int Schedule_IsSameDate(const u8* a, const u8* b);
// The first entry after `after` (or from the first) whose key lies in the
// window from..to (to included when `inclusive`); with `unplayedOnly` the
// window starts at the start of from's day and played entries are passed
// over. Null when none.
u8* Schedule_FindGameInWindow(const u8* from, const u8* to, const u8* after, int inclusive, int unplayedOnly);
// The same without moving the window's start to the start of its day.
u8* Schedule_FindGameInWindowExact(const u8* from, const u8* to, const u8* after, int inclusive, int unplayedOnly);
// The next entry after `after` on the date (time 0: the whole day, else that
// time only) in which the team (-1 any) plays; the All-Star game matches
// every team.
u8* Schedule_FindNextGameOnDate(const u8* date, const u8* after, i32 team);
// The length of the series holding the game of visitor v at home h on the
// date (0 when there is no such game); writes the game's number within it.
i32 Schedule_GetSeriesInfo(i32 visitor, i32 home, const u8* date, i32* gameNumber);
// The last entry of the series that starts at the entry.
u8* Schedule_FindSeriesEnd(u8* entry);
// For a played entry -1 minus the side's team's later played games (-1 its
// latest game); for an unplayed one (or null) its earlier unplayed games (0
// its next game).
i32 Schedule_GetRelativeGameIndex(const u8* entry, int homeSide);
// The team's first game from the first unplayed game of the season window
// on; null when none.
u8* Schedule_FindFirstGameOfTeam(i32 team);
// Swaps the visiting and home teams of every unplayed game of the season
// window.
void Schedule_SwapHomeAndAway();
// 1 when the two teams form one of the fixed rival pairs, in either order.
int Season_IsRivalPair(i32 teamA, i32 teamB);
// The two teams' latest played meeting dated before the date's day, either
// team at home; null when they have not met.
const u8* Schedule_FindPreviousMeeting(i32 teamA, i32 teamB, const u8* date);
