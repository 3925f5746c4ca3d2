// The table of teams: the image of "TeamDB.stats" in the persistent image,
// 324-byte records from byte 12 (the league's 30 clubs, then the All-Star
// sides, the legends and the special teams, up to team 42), with its team
// view over the 30 clubs (the "Team Sort List"), field ids, queries, sorts
// and ranks. A team record is
// handled as its byte array (u8*), read through the offsets below.
#pragma once

#include "platform/types.h"

struct PlayerRecord;
struct StatQuery;

inline constexpr u32 TEAM_RECORD_SIZE = 324;

// Byte offsets of the team record used by the player database and the
// league builder.
inline constexpr i32 TEAM_PREVIOUS_SEASON_SIZE = 28;  // bytes 16-43, ending before the cash
enum TeamByte : u16 {
  TR_INDEX = 0,             // i8 team index 0-42
  TR_SHORT_TEXT = 1,        // text shown as field 13
  TR_LEAGUE = 6,            // char 'N' or 'A'
  TR_DIVISION = 7,          // char 'W', 'C' or 'E'
  TR_BALLPARK = 8,          // i8 home ballpark index
  TR_ASSISTS = 10,          // i16 fielding counters: assists, errors, putouts
  TR_ERRORS = 12,
  TR_PUTOUTS = 14,
  TR_PREVIOUS_SEASON = 16,  // text[28] "W-L (League Division)" of the season before
  TR_CASH = 44,             // f32
  TR_CHAMPIONSHIPS = 48,    // i8 titles won
  TR_BUDGET = 50,           // i16 budget points
  TR_RECENT_RESULTS = 88,   // u32: one bit a game, newest in bit 0, 1 = win
  TR_CITY = 92,             // text[16] home city (16 characters leave no terminator)
  TR_NAME = 108,            // text[16] team name (16 characters leave no terminator)
  TR_NEXT_ROTATION = 124,   // i8 rotation slot 1-5 of the next starter
  TR_ROTATION_SIZE = 125,   // i8 starters in the rotation
  TR_ABBREVIATION = 126,    // text[4]
  TR_DOUBLES_ALLOWED = 130, // i16 season pitching counters ...
  TR_TRIPLES_ALLOWED = 132,
  TR_AB_AGAINST = 134,
  TR_WALKS_ALLOWED = 136,
  TR_COMPLETE_GAMES = 138,
  TR_EARNED_RUNS = 142,
  TR_GAMES_PITCHED = 144,
  TR_HITS_ALLOWED = 146,
  TR_HOME_RUNS_ALLOWED = 148,
  TR_INNINGS = 150,         // i16 whole innings
  TR_EXTRA_OUTS = 152,      // i8 outs beyond the whole innings, 0-2
  TR_RUNS_ALLOWED = 154,
  TR_SHUTOUTS = 158,
  TR_STRIKEOUTS_PITCHED = 160,
  TR_SAVES = 162,
  TR_SAVE_OPPORTUNITIES = 164,
  TR_DOUBLES = 166,         // i16 season batting counters ...
  TR_TRIPLES = 168,
  TR_AB_VS_L = 170,
  TR_AB_BASES_LOADED = 174,
  TR_AB_RISP = 176,
  TR_WALKS = 178,
  TR_CAUGHT_STEALING = 180,
  TR_HIT_BY_PITCH = 182,
  TR_HITS_BASES_LOADED = 184,
  TR_HITS_RISP = 186,
  TR_HITS_VS_L = 188,
  TR_LOSSES = 192,
  TR_RBI = 194,
  TR_SACRIFICES = 196,
  TR_STOLEN_BASES = 198,
  TR_STRIKEOUTS = 200,
  TR_WINS = 202,
  TR_TIME_ZONE = 206,       // char 'E', 'C', 'M' or 'P'
  TR_FRUSTRATION = 207,     // i8 the general manager's frustration, held at 127
  TR_HOME_WINS = 208,
  TR_HOME_LOSSES = 210,
  // f32 terms the quick simulation adds to the base hit chance: batting at
  // home, the visitors batting here, batting away, the home side batting
  // against this team as visitors.
  TR_SIM_HOME_BATTING = 212,
  TR_SIM_HOME_FIELDING = 216,
  TR_SIM_AWAY_BATTING = 220,
  TR_SIM_AWAY_FIELDING = 224,
  TR_HITTING_RATING = 228,  // i8
  TR_PITCHING_RATING = 229, // i8
  TR_STANDINGS_MARK = 230,  // char shown after the name, 0 none
  TR_STREAK = 294,          // i16 current streak
  TR_INCOME = 296,          // f32 income total
  TR_SPENDING = 300,        // f32 spending total
  TR_INJURIES = 304,        // i16 injuries this season
  TR_DISABLED = 306,        // i16 players put on the disabled list
  TR_TRADED_AWAY = 308,     // i8
  TR_TRADED_IN = 309,       // i8
  TR_GAMES = 310,           // i16 games played this season
  TR_RUNS = 312,            // i16 runs scored
  TR_AT_BATS = 314,
  TR_HITS = 316,
  TR_HOME_RUNS = 318,
  TR_CASH_2 = 320,          // f32 second cash value
};

// Field ids of the team table (0-321) named by the code that uses them.
inline constexpr i32 TEAM_FIELD_COUNT = 322;
inline constexpr i32 TF_NAME = 11;
inline constexpr i32 TF_NAME_WITH_MARK = 12;
inline constexpr i32 TF_ROTATION = 30;
inline constexpr i32 TF_BATTING_AVERAGE = 200;
inline constexpr i32 TF_ERRORS = 241;
inline constexpr i32 TF_ERA = 272;
inline constexpr i32 TF_OUTS_PITCHED = 274;
inline constexpr i32 TF_HOME_RUNS_ALLOWED = 284;
inline constexpr i32 TF_WINS = 290;
inline constexpr i32 TF_WIN_PCT = 292;
inline constexpr i32 TF_STANDINGS_KEY = 293;

// Team query codes beyond the field ids: 8 (team index equals) and
// 382 (league) are shared with the player queries.
inline constexpr u16 TEAM_QUERY_DIVISION = 383;

// The team view: the table's header and the used slots of the sort list
// (team indexes); the last slot is always the 30th.
struct TeamView {
  u8* header;
  u32* first;
  u32* last;
};

// Reads "TeamDB.stats" of the open archive (the first load carves the
// table from the persistent image and allocates the team sort list from the
// game heap). A missing entry or a table without the 30 clubs or with more
// than 43 rows halts through Err_Error.
void TeamDB_Load(int archive);
// The same from a buffer holding the entry.
void TeamDB_LoadFromMemory(const u8* data, u32 size);
TeamView* TeamDB_GetView();
// Carves the team sort list (in identity order) unless it exists; a load
// does it first, so a read under a mark never frees the list.
void TeamDB_ReserveSortList();
// The team record behind a slot of the team view.
u8* TeamDB_SlotTeam(const u32* slot);
// Team record i (0-42 as far as the table holds), null for any other index
// or before the first load.
u8* TeamDB_GetTeam(i32 index);
u32 TeamDB_GetCount();
u32 TeamDB_GetDataSize();  // count x 324
// Clears the season list of one team, then sets its next rotation slot to 1.
void TeamDB_ClearSeasonFields(u8* team);
void TeamDB_ResetSeasonStats();
// Forgets the loaded table (tests; the persistent image is cleared apart).
void TeamDB_Forget();

// --- Fields (ids 0-321; an id past the table reads as id 0) ---
// The field's type (FieldType of statfield.h).
u8 TeamDB_GetFieldType(i32 id);
// 1 for the integer, text and character types (0, 1, 2, 3, 5, 6).
int TeamDB_IsFieldNotFloat(i32 id);
// Accessor value, else the stored signed byte, 16- or 32-bit word; text
// fields and any other type give 0 (read texts with TeamDB_GetFieldText).
i32 TeamDB_GetField(const u8* team, i32 id);
// Accessor value, else the stored float of a float field; 0 otherwise.
f32 TeamDB_GetFieldFloat(const u8* team, i32 id);
// Text of a text field (id 12 is built in one static buffer); "" otherwise.
const char* TeamDB_GetFieldText(const u8* team, i32 id);
// 0 'W', 1 'C', 2 'E' in either league; 0 for any other letter.
i32 TeamDB_GetDivisionIndex(const u8* team);
// wins / (wins + losses) + (wins - losses) / 100000, clamped to 0..1.
f32 TeamDB_GetWinPct(const u8* team);
i32 TeamDB_GetStreak(const u8* team);
// Wins among the newest n results (n at most 32).
i32 TeamDB_CountRecentWins(const u8* team, i32 n);

// --- Queries, sorts and ranks over the team view ---
// The slot after `slot` (or the first) whose team is the skip-th match.
u32* TeamDB_NextMatch(u32* slot, const StatQuery* query, i32 skip);
// Integer fields: higher first, ties by name; floats higher first, ties by
// name; texts ascending. Character fields must not be sorted by.
void TeamDB_SortByField(i32 id);
void TeamDB_SortByFieldReverse(i32 id);
// 1 + the teams of the same league with a strictly better value (lower is
// better for errors, earned run average and home runs allowed).
i32 TeamDB_GetLeagueRank(const u8* team, i32 id);

// --- Rosters ---
// Recomputes the derived fields of every team (the playoffs' teams have
// been picked).
void TeamDB_RefreshAllTeams();
void TeamDB_RefreshValidRosterMask();
u32 TeamDB_GetValidRosterMask();
// The team's active starter holding the rotation slot `offset` steps from
// its next one (wrapping over 5 slots); null when nobody holds it. Works on
// the current view.
PlayerRecord* TeamDB_GetRotationStarter(i32 team, i32 offset);
