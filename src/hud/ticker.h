// The score and news ticker's block: the day's other games (up to 15
// entries, each a game summary) and the day's league news (up to 50 items)
// in the "ZORV Ticker Buffer" of the persistent image. The block is saved
// and loaded with the image, so everything in it is checked when read.
#pragma once

#include <cstddef>

#include "league/transfer.h"
#include "platform/types.h"
#include "save/stickyram.h"

struct NewsEntry;

// The block's layout, little-endian.
inline constexpr u32 TICKER_ENTRY_SIZE = 196;  // a game summary and 2 reserved bytes
inline constexpr i32 TICKER_MAX_ENTRIES = 15;
inline constexpr i32 TICKER_MAX_NEWS = 50;
inline constexpr u32 TICKER_ENTRY_COUNT = 2940;    // i32 entries in use (0-15)
inline constexpr u32 TICKER_NEWS_REFS = 2944;      // u32[50]: news-ring slot + 1, 0 none
inline constexpr u32 TICKER_NEWS_SUBJECTS = 3144;  // i32[50]: the item's player id, or coach id for kinds 12-14
inline constexpr u32 TICKER_NEWS_COUNT = 3344;     // i32 news items in use (0-50)
inline constexpr u32 TICKER_BLOCK_SIZE = 3348;
static_assert(TICKER_ENTRY_SIZE == GSUMMARY_SIZE + 2);
static_assert(TICKER_ENTRY_COUNT == TICKER_MAX_ENTRIES * TICKER_ENTRY_SIZE);
static_assert(TICKER_NEWS_SUBJECTS == TICKER_NEWS_REFS + TICKER_MAX_NEWS * 4);
static_assert(TICKER_NEWS_COUNT == TICKER_NEWS_SUBJECTS + TICKER_MAX_NEWS * 4);
static_assert(TICKER_BLOCK_SIZE == TICKER_NEWS_COUNT + 4 && TICKER_BLOCK_SIZE == STICKYRAM_TICKER_SIZE);

// The teams of the two leagues: 0-15 and 16-29.
inline constexpr i32 TICKER_TEAM_COUNT = 30;
inline constexpr i32 TICKER_FIRST_LEAGUE_SIZE = 16;
// The innings a summary's line score holds.
inline constexpr i32 TICKER_MAX_INNINGS = 25;

// The block the ticker reads and writes: the persistent image's, unless a
// caller (a test, the fuzzer) points it at a block of its own (null: back
// to the image's).
u8* Ticker_GetBlock();
void Ticker_UseBlock(u8* block);

// Counts as read: outside 0-15 and 0-50 they read as 0.
i32 Ticker_GetEntryCount();
i32 Ticker_GetNewsCount();
// The entry at an index; null past the count, or when the entry does not
// hold a game (a team outside 0-29, innings outside 0-25).
const u8* Ticker_GetEntry(i32 index);
// The index-th news item and its subject (a PlayerRecord, or the coach's
// record for kinds 12-14); null past the count or when the reference does
// not resolve.
const NewsEntry* Ticker_GetNews(i32 index);
const void* Ticker_GetNewsSubject(i32 index);
// 1 when a news kind is one the ticker shows.
int Ticker_IsNewsKindShown(i32 kind);

// A summary's fields as the ticker reads them.
i32 TickerEntry_HomeTeam(const u8* entry);
i32 TickerEntry_AwayTeam(const u8* entry);
i32 TickerEntry_Innings(const u8* entry);
i32 TickerEntry_StartTime(const u8* entry);  // hhmm, Eastern
// Runs of one side (1 home, 0 away) in innings 1..through.
i32 TickerEntry_Runs(const u8* entry, i32 home, i32 through);
// The player of a 16-byte reference at `at` (league table index + 1), null
// when it does not resolve.
const struct PlayerRecord* TickerEntry_Player(const u8* entry, u32 at);

// Rebuilds the entries for the coming game of team A and team B: in a
// season the day's games are kept and the day's news taken; in the
// playoffs nothing; else a made-up slate of the other teams.
void Ticker_BuildEntries(i32 teamA, i32 teamB);
// A game of the season played or simulated: its summary joins the day's.
void Ticker_AddPlayedGame();

// The overlay's test log: while the ticker is up, appends its loop state,
// its two long lines, its inning or time and its current line (colour
// switches left out) to the text.
void HUD_AppendTickerLog(char* text, std::size_t capacity);
