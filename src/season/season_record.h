// The season record: one fixed-size record (43,884 bytes) that holds a
// season's schedule and results, its calendar, its user teams and options,
// the postseason record, the computer managers' working values, the awards
// and the records book. It lives in the persistent image's game-mode block
// and is saved and loaded with the image byte for byte, so its layout below
// is a storage format: little-endian, read and written field by field, no
// host pointer in any field (references are byte offsets inside the record).
//
// The offsets the league's franchise-state accessors read (today, the last
// regular-season day, the selected game, the entry size) are defined with
// those accessors in league/franchise_state.h and used here under the same
// names.
#pragma once

#include <cstddef>

#include "league/franchise_state.h"
#include "platform/types.h"

// ---- SeasonDate (6 bytes): i8 weekday 0-6 (0 Sunday), i8 month 0-11, i8
// day 1-31, u8 year within its century, i16 time of day hhmm (2400 units a
// day; 2359 ends a day). ----
inline constexpr u32 DATE_WEEKDAY = 0;
inline constexpr u32 DATE_MONTH = 1;
inline constexpr u32 DATE_DAY = 2;
inline constexpr u32 DATE_YEAR = 3;
inline constexpr u32 DATE_TIME = 4;
static_assert(SEASON_DATE_SIZE == 6);

// ---- ScheduleEntry (10 bytes): the game's SeasonDate (first pitch in
// Eastern time), i8 visiting runs, i8 home runs (both 0: not played), u8
// visiting team, u8 home team. Teams 30 and 31 are the two leagues' All-Star
// sides; runs are stored capped at 127. ----
inline constexpr u32 SCHEDULE_VISITOR_RUNS = 6;
inline constexpr u32 SCHEDULE_HOME_RUNS = 7;
inline constexpr u32 SCHEDULE_VISITOR_TEAM = 8;
static_assert(SCHEDULE_HOME_TEAM == 9 && SCHEDULE_ENTRY_SIZE == 10);
inline constexpr i32 SCHEDULE_CAPACITY = 2431;
inline constexpr u8 ALLSTAR_TEAM_NL = 30, ALLSTAR_TEAM_AL = 31;

// ---- The record's fields (byte offsets) ----
inline constexpr u32 SEASON_MENU_TO_RESUME = 0;      // u16 menu symbol id attaching switches to (0 none)
inline constexpr u32 SEASON_ENTRY_COUNT = 4;         // u32 schedule entries in use, at most 2431
inline constexpr u32 SEASON_GAMES_PER_TEAM = 8;      // i32 10, 20, 40, 80, 120 or 162
inline constexpr u32 SEASON_OPENING_DAY = 12;        // SeasonDate, time 0
// SEASON_LAST_REGULAR_DAY = 18: SeasonDate of the last scheduled game, time 2359
// SEASON_THIRD_DATE = 24: the last regular-season day again, time 0
inline constexpr u32 SEASON_ASSESSMENT_DATE = 30;    // SeasonDate two days after the last day
// SEASON_TODAY = 36: SeasonDate
inline constexpr u32 SEASON_HOME_FIELD_MARK = 42;    // u8 2 + the home-field league flag; 0 not recorded
// SEASON_SELECTED_GAME = 44: u32 offset of the selected ScheduleEntry, 0 none
inline constexpr u32 SEASON_SIMULATED_GAME = 48;     // u32 offset of the entry being simulated, 0 none
inline constexpr u32 SEASON_USER_SLOTS = 52;         // 30 UserTeamSlot; the first N in use
inline constexpr u32 SEASON_RESERVED_WORDS = 412;    // 30 x i32, 0 since creation
inline constexpr u32 SEASON_SCHEDULE = 532;          // 2431 ScheduleEntry in date order
inline constexpr u32 SEASON_PLAYOFFS = 24844;        // PlayoffsRecord of the postseason
inline constexpr u32 SEASON_START_RATINGS = 36956;   // 120 reserved; the career keeps team ratings here
inline constexpr u32 SEASON_WEAKNESS = 37076;        // 30 x i32 weakness category, -1 none
inline constexpr u32 SEASON_LAST_ASSESSMENT = 37316; // first 4 bytes of a SeasonDate
inline constexpr u32 SEASON_SETTINGS = 37322;        // SeasonSettings, 15 bytes
// Contract-extension lists: per club 10 entries of {u32 player reference
// (his record index in the league table, 0x80000000 none), u32 done, u32
// offers made}.
inline constexpr u32 SEASON_EXTENSIONS = 37340;
inline constexpr u32 SEASON_EXTENSION_COUNTS = 40940; // 30 x u32
inline constexpr u32 SEASON_TRADING_BLOCK_NEWS = 41060;  // i32
inline constexpr u32 SEASON_BUDGET_NEWS = 41064;         // i32
inline constexpr u32 SEASON_LAST_GAME_DAY = 41068;       // 30 x i32 day number of each team's last game
inline constexpr u32 SEASON_GOLD_GLOVE = 41188;          // 2 leagues x 10 x u16
inline constexpr u32 SEASON_BEST_HITTER_NL = 41228;      // 11 x u16
inline constexpr u32 SEASON_BEST_HITTER_AL = 41250;      // 10 x u16
inline constexpr u32 SEASON_RELIEVER = 41272;            // 2 x u16 each: NL, AL
inline constexpr u32 SEASON_MVP = 41276;
inline constexpr u32 SEASON_ROOKIE = 41280;
inline constexpr u32 SEASON_PITCHER = 41284;
inline constexpr u32 SEASON_RECORDS_BOOK = 41288;        // 2596 bytes, kept across seasons
inline constexpr u32 SEASON_RECORDS_BOOK_SIZE = 2596;
inline constexpr u32 SEASON_CLEARED_EACH_YEAR = SEASON_RECORDS_BOOK;  // bytes a later year clears

inline constexpr u32 PLAYOFFS_RECORD_SIZE = 12112;
inline constexpr u32 NEWS_RING_SIZE = 40972;

// ---- UserTeamSlot (12 bytes): u32 team 0-29, u32 user profile index (0
// none), u32 reserved. ----
inline constexpr u32 USER_SLOT_SIZE = 12;
inline constexpr u32 USER_SLOT_TEAM = 0;
inline constexpr u32 USER_SLOT_PROFILE = 4;
inline constexpr i32 USER_SLOT_COUNT = 30;

// ---- SeasonSettings (15 bytes at SEASON_SETTINGS): each byte the index of
// the option's choice on the set-up menu. ----
struct SeasonSettings {
  u8 numberOfPlayers;     // 0 "Number Of Players": 1-30 user teams
  u8 seasonLength;        // 1 "Season Length": 0-5 (10 ... 162 games)
  u8 fantasyDraft;        // 2 "Fantasy Draft": 0-3
  u8 playoffFormat;       // 3 "Playoff Format": 0-10
  u8 injuries;            // 4 "Injuries"
  u8 cpuTrading;          // 5 "CPU Trading"
  u8 hitterFatigue;       // 6 "Hitter Fatigue"
  u8 depthChartSubs;      // 7 "Depth Chart Subs"
  u8 injuryManagement;    // 8 "Injury Management": 0-2
  u8 cpuTradeProposals;   // 9 "CPU Trade Proposals"
  u8 lineupManagement;    // 10 "Lineup Management"
  u8 rotationManagement;  // 11 "Pitching Rotation Mgmt"
  u8 autoMinors;          // 12 "Auto Minors Mgmt"
  u8 allFictional;        // 13 "All Fictional Players"
  u8 tradeDeadline;       // 14 "Trade Deadline"
};
static_assert(sizeof(SeasonSettings) == 15 && alignof(SeasonSettings) == 1);
static_assert(offsetof(SeasonSettings, numberOfPlayers) == 0 && offsetof(SeasonSettings, seasonLength) == 1 &&
              offsetof(SeasonSettings, fantasyDraft) == 2 && offsetof(SeasonSettings, playoffFormat) == 3 &&
              offsetof(SeasonSettings, injuries) == 4 && offsetof(SeasonSettings, cpuTrading) == 5 &&
              offsetof(SeasonSettings, hitterFatigue) == 6 && offsetof(SeasonSettings, depthChartSubs) == 7 &&
              offsetof(SeasonSettings, injuryManagement) == 8 && offsetof(SeasonSettings, cpuTradeProposals) == 9 &&
              offsetof(SeasonSettings, lineupManagement) == 10 && offsetof(SeasonSettings, rotationManagement) == 11 &&
              offsetof(SeasonSettings, autoMinors) == 12 && offsetof(SeasonSettings, allFictional) == 13 &&
              offsetof(SeasonSettings, tradeDeadline) == 14);
inline constexpr u32 SEASON_SETTINGS_COUNT = 15;
// The number of choices of each settings byte (byte 0 counts 1-30, the
// others from 0).
inline constexpr u8 SEASON_SETTING_CHOICES[SEASON_SETTINGS_COUNT] = {30, 6, 4, 11, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2};
// Games per team by "Season Length"; the menu's "82 Games" plays 80.
inline constexpr i32 SEASON_GAMES_BY_LENGTH[6] = {10, 20, 40, 80, 120, 162};

// ---- The layout as a table: one row per field, each row's place asserted
// below, so a round trip can name the field and offset that differ. ----
struct SeasonRecordField {
  const char* name;
  u32 offset;
  u32 count;    // elements
  u8 size;      // bytes per element: 1, 2 or 4 (words little-endian)
  bool isSigned;
};
inline constexpr SeasonRecordField SEASON_RECORD_LAYOUT[] = {
    {"menu to resume",           SEASON_MENU_TO_RESUME,     1,    2, false},
    {"reserved 2",               2,                         2,    1, false},
    {"entry count",              SEASON_ENTRY_COUNT,        1,    4, false},
    {"games per team",           SEASON_GAMES_PER_TEAM,     1,    4, true},
    {"opening day",              SEASON_OPENING_DAY,        6,    1, false},
    {"last regular-season day",  SEASON_LAST_REGULAR_DAY,   6,    1, false},
    {"last day at 0",            SEASON_THIRD_DATE,         6,    1, false},
    {"assessment date",          SEASON_ASSESSMENT_DATE,    6,    1, false},
    {"today",                    SEASON_TODAY,              6,    1, false},
    {"home-field mark",          SEASON_HOME_FIELD_MARK,    1,    1, false},
    {"reserved 43",              43,                        1,    1, false},
    {"selected entry",           SEASON_SELECTED_GAME,      1,    4, false},
    {"simulated entry",          SEASON_SIMULATED_GAME,     1,    4, false},
    {"user slots",               SEASON_USER_SLOTS,         90,   4, false},
    {"reserved words",           SEASON_RESERVED_WORDS,     30,   4, true},
    {"schedule",                 SEASON_SCHEDULE,           24310, 1, false},
    {"reserved 24842",           24842,                     2,    1, false},
    {"playoff record",           SEASON_PLAYOFFS,           PLAYOFFS_RECORD_SIZE, 1, false},
    {"start ratings",            SEASON_START_RATINGS,      120,  1, false},
    {"weakness",                 SEASON_WEAKNESS,           30,   4, true},
    {"reserved 37196",           37196,                     120,  1, false},
    {"last assessment",          SEASON_LAST_ASSESSMENT,    4,    1, false},
    {"reserved 37320",           37320,                     2,    1, false},
    {"settings",                 SEASON_SETTINGS,           15,   1, false},
    {"reserved 37337",           37337,                     3,    1, false},
    {"extension lists",          SEASON_EXTENSIONS,         900,  4, false},
    {"extension counts",         SEASON_EXTENSION_COUNTS,   30,   4, false},
    {"trading-block news",       SEASON_TRADING_BLOCK_NEWS, 1,    4, true},
    {"budget news",              SEASON_BUDGET_NEWS,        1,    4, true},
    {"last game day",            SEASON_LAST_GAME_DAY,      30,   4, true},
    {"gold gloves",              SEASON_GOLD_GLOVE,         20,   2, false},
    {"best hitters NL",          SEASON_BEST_HITTER_NL,     11,   2, false},
    {"best hitters AL",          SEASON_BEST_HITTER_AL,     10,   2, false},
    {"reserved 41270",           41270,                     2,    1, false},
    {"reliever of the year",     SEASON_RELIEVER,           2,    2, false},
    {"most valuable player",     SEASON_MVP,                2,    2, false},
    {"rookie of the year",       SEASON_ROOKIE,             2,    2, false},
    {"pitcher of the year",      SEASON_PITCHER,            2,    2, false},
    {"records book",             SEASON_RECORDS_BOOK,       SEASON_RECORDS_BOOK_SIZE, 1, false},
};
inline constexpr u32 SEASON_RECORD_LAYOUT_ROWS = sizeof(SEASON_RECORD_LAYOUT) / sizeof(SEASON_RECORD_LAYOUT[0]);

// Every row starts where the one before ends, and the last ends the record.
constexpr bool SeasonRecord_LayoutIsWhole() {
  u32 at = 0;
  for (const SeasonRecordField& f : SEASON_RECORD_LAYOUT) {
    if (f.offset != at) return false;
    at += f.count * f.size;
  }
  return at == SEASON_RECORD_SIZE;
}
static_assert(SEASON_RECORD_SIZE == 43884);
static_assert(SeasonRecord_LayoutIsWhole(), "the rows cover the record back to back");
static_assert(SEASON_SCHEDULE + SCHEDULE_CAPACITY * SCHEDULE_ENTRY_SIZE == 24842);
static_assert(SEASON_USER_SLOTS + USER_SLOT_COUNT * USER_SLOT_SIZE == SEASON_RESERVED_WORDS);
static_assert(SEASON_PLAYOFFS + PLAYOFFS_RECORD_SIZE == SEASON_START_RATINGS);
static_assert(SEASON_SETTINGS + SEASON_SETTINGS_COUNT == 37337);
static_assert(SEASON_EXTENSIONS + 30 * 120 == SEASON_EXTENSION_COUNTS);
static_assert(SEASON_RECORDS_BOOK + SEASON_RECORDS_BOOK_SIZE == SEASON_RECORD_SIZE);
static_assert(SEASON_SELECTED_GAME == 44 && SEASON_TODAY == 36 && SEASON_LAST_REGULAR_DAY == 18 &&
              SEASON_THIRD_DATE == 24);

// A field element (a row's element i) read and written as its stored word.
i64 SeasonRecord_ReadField(const u8* record, const SeasonRecordField& field, u32 index);
void SeasonRecord_WriteField(u8* record, const SeasonRecordField& field, u32 index, i64 value);

// ---- References to schedule entries ----
// The entry a stored reference names (a word at +44 or +48: the entry's
// byte offset 532 + 10 k), null for 0 and for any value that is not an
// entry in use.
u8* Season_GetReferencedEntry(u8* record, u32 reference);
const u8* Season_GetReferencedEntry(const u8* record, u32 reference);
// The reference of an entry of the record (0 for none).
u32 Season_ReferenceOfEntry(const u8* record, const u8* entry);
// Entry k of the record's schedule (k from 0; no range check).
inline u8* Season_ScheduleEntry(u8* record, i32 k) { return record + SEASON_SCHEDULE + k * SCHEDULE_ENTRY_SIZE; }
inline const u8* Season_ScheduleEntry(const u8* record, i32 k) {
  return record + SEASON_SCHEDULE + k * SCHEDULE_ENTRY_SIZE;
}
// The record's entry count, held to the table's capacity.
i32 Season_EntryCount(const u8* record);
inline bool ScheduleEntry_IsPlayed(const u8* entry) {
  return entry[SCHEDULE_VISITOR_RUNS] != 0 || entry[SCHEDULE_HOME_RUNS] != 0;
}
inline const SeasonSettings* Season_Settings(const u8* record) {
  return reinterpret_cast<const SeasonSettings*>(record + SEASON_SETTINGS);
}
