// The league player database: the table of "FullLeagueStats.stats" in the
// persistent image with its season-history area, the league and game views
// with their sort lists, queries, sorting, ranks, leaders and
// qualification. Every index, query and sort works on the current view.
#pragma once

#include "league/playerrecord.h"
#include "league/statfield.h"

inline constexpr u32 STATS_HISTORY_AREA_SIZE = 120000;  // 6000 entries of 20 bytes
inline constexpr u32 STATS_HISTORY_ENTRIES = 6000;
inline constexpr u32 STATS_HISTORY_ENTRY_SIZE = 20;

// One slot of a sort list: the index of a record in its view's table. The
// record is found through the view the slot belongs to.
using StatsSlot = u32;

// A record set seen through a sort list. Empty when last is one slot
// before first.
struct StatsView {
  u8* header;        // the table's StatsFileHeader; records from byte 12
  StatsSlot* first;
  StatsSlot* last;
};

// Condition codes of query terms beyond the field ids.
enum QueryCode : u16 {
  QUERY_END = 0,
  QUERY_ANY = 381,
  QUERY_LEAGUE = 382,
  QUERY_NOT_YET_USED = 384,
  QUERY_USED = 385,
  QUERY_POSITION_NOT = 386,
  QUERY_POSITION_MASK = 387,
  QUERY_IN_LINEUP = 388,
  QUERY_NOT_IN_LINEUP = 389,
  QUERY_SALARY_AT_LEAST = 390,
  QUERY_WARMING_UP = 391,
  QUERY_NOT_WARMING_UP = 392,
  QUERY_BATTING_LIST = 393,
  QUERY_PITCHING_LIST = 394,
};

// A query term; a query is an array of them ended by code 0.
struct StatQuery {
  u16 code;
  i32 value;
};

// --- Loading (the StatsDB state is one global record, cleared by Init) ---
// Clears the state, allocates both sort lists, points the game view at the
// game team block, then loads the tables of "STATS\STATS.dir" in order.
void StatsDB_Init();
// Seeds the franchise random generator (the second generator) and, from
// the same seed, the generator of fresh seeds (Rand_FreshSeed); the title
// loading sequence calls it once.
void StatsDB_SeedFranchiseRandom(u32 seed);
// Opens "STATS\STATS.dir" for plain reads and keeps the handle; 0 when the
// archive cannot be opened.
int StatsDB_OpenArchive();
void StatsDB_CloseArchive();
// Reads "FullLeagueStats.stats" over the player image (the first load
// carves the block); rebuilds the sort list, rating ranges and game fields.
// A missing or ill-fitting entry halts through Err_Error.
void StatsDB_LoadLeague(int archive);
// The same from a buffer holding the entry (tests and fuzzing); the
// buffer's size stands for the entry's size.
void StatsDB_LoadLeagueFromMemory(const u8* data, u32 size);
// League sort list in table order; last = first + count - 1.
void StatsDB_BuildSortList();
// Game side and disabled-list days of every record of the current view -> 0.
void StatsDB_ResetGameFields();
u32 StatsDB_GetDataSize();   // block size + team count x 324
u32 StatsDB_GetImageSize();  // the player table alone
// Puts a downloaded roster image over the player table. Only an image of
// exactly the table's size whose header, teams, profiles and history heads
// are all in range is taken: then the history chains are reset, the
// roster-changed flag is set and 1 returned. Otherwise nothing changes: 0.
int StatsDB_RestoreImage(const u8* buffer, u32 size);
// The same checks alone (a loaded save's player table) -> 1 when taken.
int StatsDB_CheckImage(const u8* buffer, u32 size);
// Clears the season lists of every player of the current view, then the
// season fields of every team.
void StatsDB_ResetSeasonStats();
void StatsDB_ClearSeasonFields(PlayerRecord* record);
// Width 1 clears a byte, 2 a 16-bit word, 3 or more that many bytes; 0 or
// less nothing.
void StatsDB_ClearField(const SeasonClearPair* pair, u8* record);

// --- Views ---
StatsView* StatsDB_GetLeagueView();
StatsView* StatsDB_GetGameView();
StatsView* StatsDB_GetCurrentView();
void StatsDB_SetCurrentView(StatsView* view);
// Number of records in a view's table header.
u32 StatsDB_GetViewCount(const StatsView* view);
PlayerRecord* StatsDB_GetSlotRecord(const StatsView* view, const StatsSlot* slot);
// The record behind a slot of the current view.
PlayerRecord* StatsDB_SlotRecord(const StatsSlot* slot);
// Record of the current view's table by index; an index outside the
// table's count gives record 0.
PlayerRecord* StatsDB_GetRecordByIndex(i32 index);
i32 StatsDB_GetRecordIndex(const PlayerRecord* record);
// The persistent block (player image, then the history area) and its size.
u8* StatsDB_GetBlock();
u32 StatsDB_GetBlockSize();
u8* StatsDB_GetHistoryArea();

// --- Fields ---
i32 StatsDB_GetPlayerField(const PlayerRecord* record, StatField id);
f32 StatsDB_GetPlayerFieldFloat(const PlayerRecord* record, StatField id);
// The text of a text field (stored or computed); "" for other types.
const char* StatsDB_GetPlayerFieldText(const PlayerRecord* record, StatField id);
int StatsDB_IsFieldNotFloat(StatField id);
// The id the last accessor call was made for.
StatField StatsDB_GetAccessorField();
void StatsDB_SetPlayerTeam(PlayerRecord* record, i32 team, int notify);
void StatsDB_RemoveFromActiveRoster(PlayerRecord* record);
void StatsDB_AddToRosterByte263(i32 team, i32 delta);
void StatsDB_AddToRosterByte264(i32 team, i32 delta);
i32 StatsDB_ClampPlusMinus99(i32 value);

// --- Queries (current view) ---
int StatsDB_MatchQuery(const PlayerRecord* record, const StatQuery* query);
// The slot after `slot` (or the first) whose record is the skip-th match.
StatsSlot* StatsDB_NextMatch(StatsSlot* slot, const StatQuery* query, i32 skip);
i32 StatsDB_CountMatches(StatsSlot* slot, const StatQuery* query, i32 skip);
// The first record of the current view with that id, or none.
PlayerRecord* StatsDB_FindPlayerById(i32 id);
PlayerRecord* StatsDB_GetPlayerById(i32 id);
// The league table's record with that id, or none, whatever view is
// current; through the id index.
PlayerRecord* StatsDB_FindLeaguePlayerById(i32 id);
// Takes the id index again from the league table (StatsDB_BuildSortList
// does, so every load and restore does).
void StatsDB_BuildIdIndex();
PlayerRecord* StatsDB_FindGamePlayerById(i32 id, i32 side);
void StatsDB_CopyQuery(StatQuery* destination, const StatQuery* source);
StatQuery* StatsDB_FindQueryTerm(StatQuery* query, u16 code);
void StatsDB_SetQueryValue(StatQuery* query, u16 code, i32 value);

// --- Sorting, ranks, leaders, qualification ---
void StatsDB_SortByField(StatField id);
void StatsDB_SortByFieldReverse(StatField id);
i32 StatsDB_GetLeagueRank(const PlayerRecord* record, StatField id, int league);
// The same rank, but counting stops at cap: min(rank, cap).
i32 StatsDB_GetLeagueRankUpTo(const PlayerRecord* record, StatField id, int league, i32 cap);
i32 StatsDB_GetTeamRank(const PlayerRecord* record, StatField id);
PlayerRecord* StatsDB_FindLeagueLeader(StatField id, i32 position, int league, const PlayerRecord* excluded1,
                                       const PlayerRecord* excluded2);
int StatsDB_IsBattingQualified(const PlayerRecord* record, StatField id);
int StatsDB_IsPitchingQualified(const PlayerRecord* record, StatField id);
// Outs x 100 a pitcher needs per team game, by innings setting 0-9.
extern const i32 STATS_PITCHING_QUALIFICATION[10];

// --- Season history (the 6000-entry area behind the player table) ---
// One archived season line; index 0 means none, an entry is free while its
// 12 year bits are 0.
struct HistoryEntry {
  u8 bytes[STATS_HISTORY_ENTRY_SIZE];
};
static_assert(sizeof(HistoryEntry) == STATS_HISTORY_ENTRY_SIZE);
// Zeroes the area; the oldest kept year becomes the current year.
void StatsDB_ClearHistory();
// Appends a line for every player of the current view of a team 0-30 who
// played this season, and adds the season to his archived sums. When no
// entry can be found even after purging and reclaiming, reports it and
// stops (the players not reached get no line). -> 1 done, 0 stopped.
int StatsDB_ArchiveSeason();
// A free entry, purging the oldest seasons (then reclaiming entries no
// player's chain reaches) when the area is full; 0 when none can be freed.
i32 StatsDB_AllocHistoryEntry();
// Forgets the oldest kept season: the first entry of every chain of that
// year or older goes.
void StatsDB_PurgeOldestSeason();
// The entry's address; null outside 1-5999.
HistoryEntry* StatsDB_GetHistoryEntry(i32 index);
void StatsDB_RemovePlayerHistory(PlayerRecord* record);
// Zeroes every entry of the player's chain (following the next index only
// inside the area, never an entry twice) and sets the chain head to 0.
void StatsDB_ClearPlayerHistory(PlayerRecord* record);
i32 StatsDB_CountHistoryEntries(const PlayerRecord* record);
i32 StatsDB_GetLastHistoryIndex(const PlayerRecord* record);
// The entry index of the n-th (0 the oldest) entry of his chain, 0 none.
i32 StatsDB_GetNthHistoryIndex(const PlayerRecord* record, i32 n);
// Item of the n-th (0 the oldest) entry of the chain; 0 for a shorter chain
// or an item with no value.
i32 StatsDB_GetHistoryBattingItem(const PlayerRecord* record, i32 item, i32 n);
i32 StatsDB_GetHistoryPitchingItem(const PlayerRecord* record, i32 item, i32 n);
i32 StatsDB_GetOldestHistoryYear();
// The oldest kept year is not part of the saved image: every league load
// takes it again from the area, as the oldest first entry of the league
// table's chains (the current year when no chain has one).
void StatsDB_RecomputeOldestHistoryYear();

// --- Field ids ordered by a player's values ---
// Bubble-sorts a 0-ended list of field ids so the player's values descend;
// 1 when the list is empty, else 0.
int StatsDB_SortFieldIdsByValue(const PlayerRecord* record, i32* ids);

// --- Hot zones ---
// The batter's class 0-4 (cold .. hot) in zone 0-8 of the strike zone (three
// rows from the top, inside column first). Flag 0: 2 (neutral) everywhere.
// Flag 1: the batting profile's location factor for the zone plus half his
// contact rating against the fielding side's pitcher's hand above 50, banded
// below 85, 95, 105, 115. A null batter or a zone outside 0-8 gives 2.
i32 StatsDB_GetHotZoneClass(i32 battingSide, const PlayerRecord* batter, i32 zone, i32 flag);
// The batter's heat in inner zone 0-8 of the strike zone, from his signed
// zone rating there held to -2..2: -1.0, -0.5, 0.0, 0.5 or 1.0. 0 for a
// null batter or a zone outside 0-8.
f32 StatsDB_GetBatterZoneHeat(i32 battingSide, const PlayerRecord* batter, i32 zone);
