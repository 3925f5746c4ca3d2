// The league news log: a ring of 2048 20-byte entries in the season's
// "News Save Buffer" (40972 bytes, carved from the persistent image by the
// season code), read backwards from the newest entry by the news pages and
// the ticker. The ring holds at most 2047 entries.
#pragma once

#include "platform/types.h"

inline constexpr u32 NEWS_BUFFER_SIZE = 40972;
inline constexpr u32 NEWS_SLOTS = 2048;
inline constexpr u32 NEWS_HEADER_SIZE = 12;
inline constexpr u32 NEWS_WRITE_INDEX = 4;   // u32 in the header
inline constexpr u32 NEWS_OLDEST_INDEX = 8;  // u32 in the header

struct NewsEntry {
  u8 kind[2];  // u16
  u8 pad0[2];
  u8 value[4];  // i32: meaning by kind
  i8 month;     // 0-11
  i8 day;
  u8 pad1[2];
  u8 id[4];  // i32: player id, coach id for kinds 12-14, -1 none
  i8 team;
  u8 pad2[3];
};
static_assert(sizeof(NewsEntry) == 20);
static_assert(NEWS_HEADER_SIZE + NEWS_SLOTS * sizeof(NewsEntry) == NEWS_BUFFER_SIZE);

// Kinds whose record is a coach, and whose third argument is a team.
inline constexpr i32 NEWS_MANAGER_FIRED = 12, NEWS_MANAGER_HIRED = 13, NEWS_COACH_RETIRES = 14;
inline constexpr i32 NEWS_CONTRACT_EXTENSION = 15;
inline constexpr i32 NEWS_USER_TEAM = 104;
inline constexpr i32 NEWS_SWEEP_FIRST = 111, NEWS_SWEEP_LAST = 114;

// Appends an event (nothing without a season record). `record` is the
// player record, or for kinds 12-14 the coach record, or null; `date` a
// SeasonDate (null: month and day 0). A kind that takes its team from the
// record and gets none stores team -1.
void Franchise_AddNewsEntry(i32 kind, const u8* date, const void* record, i32 value);
// The sweep kinds 111-114 name a team instead of a record.
void Franchise_AddNewsEntry(i32 kind, const u8* date, i32 team, i32 value);
// The slot of a ring index (tests and the news pages).
const NewsEntry* News_GetSlot(u32 slot);
