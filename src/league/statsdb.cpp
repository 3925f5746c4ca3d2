/*
 * Keeps the player table in one persistent block, with the season history behind it, and reaches
 * its records through views. A view pairs a table header with a list of slots, and a slot is a
 * bare record index that means nothing without its view. A load checks the table, copies it over
 * the block and rebuilds what is derived from it; a roster restore also checks the records and
 * drops the history. The bulk edits walk the current view, so whichever view is set decides whose
 * records change. StatsDB_ResetState must run before the first load, because it allocates the slot
 * lists.
 */
#include <cstring>

#include "base/event.h"
#include "base/mem.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"

StatsDBState gStatsDB;

namespace {

// The record base (record 0 of the player table): cleared by StatsDB_Init,
// set by the first load and kept by later loads. The first-load flag is
// set at program start and cleared by the first load; only that load
// carves the block.
u8* sRecordBase = nullptr;
bool sFirstLoad = true;

// The game team block; the game view's table.
alignas(4) u8 sGTDB[GTDB_BLOCK_SIZE];

// The player image and its history area share the "StatsDB" block of the
// persistent image: the table at its start, the history behind the most
// players it can hold, so the area's place does not hang on the table.
static_assert(STICKYRAM_PLAYER_IMAGE_SIZE == STATS_FILE_HEADER_SIZE + STATS_MAX_PLAYERS * PLAYER_RECORD_SIZE);
static_assert(STICKYRAM_HISTORY_SIZE == STATS_HISTORY_AREA_SIZE);

// Halts with the loader's message when the player table cannot be taken.
void CheckPlayerTable(const u8* header, u32 size) {
  const char* why = StatsFile_Check(header, size, PLAYER_RECORD_SIZE, STATS_MAX_PLAYERS);
  if (!why && !sFirstLoad && size > gStatsDB.blockSize - STATS_HISTORY_AREA_SIZE)
    why = "FullLeagueStats.stats grew since the first load";
  if (why) Err_Error(why);
}

}  // namespace

// Entries of the season lists in the record's byte order.
const SeasonClearPair SEASON_BATTING_LIST[SEASON_BATTING_PAIRS + 1] = {
    {PR_GAMES, 2},          {PR_AT_BATS, 2},       {PR_RUNS, 2},          {PR_HITS, 2},
    {PR_HOME_RUNS, 2},      {PR_RBI, 2},           {PR_WALKS, 2},         {PR_STRIKEOUTS, 2},
    {PR_STOLEN_BASES, 2},   {PR_SACRIFICES, 1},    {PR_DOUBLES, 2},       {PR_TRIPLES, 1},
    {PR_CAUGHT_STEALING, 1},{PR_HIT_BY_PITCH, 1},  {PR_AB_RISP, 2},       {PR_AB_BASES_LOADED, 1},
    {PR_AB_VS_L, 2},        {PR_HITS_VS_L, 1},     {PR_ASSISTS, 2},       {PR_PUTOUTS, 2},
    {PR_HITS_RISP, 1},      {PR_HITS_BASES_LOADED, 1}, {PR_ERRORS, 1},    {PR_INJURY_DAYS, 1},
    {PR_INJURY_KIND, 1},    {PR_DL_DAYS, 1},       {0, 0},
};
// The walk in StatsDB_ClearSeasonFields stops at the first width of 0, so the {0, 0} row must stay
// last; a row of width 0 placed earlier would leave the fields after it uncleared.
const SeasonClearPair SEASON_PITCHING_LIST[SEASON_PITCHING_PAIRS + 1] = {
    {PR_DOUBLES_ALLOWED, 1}, {PR_TRIPLES_ALLOWED, 1}, {PR_WALKS, 2},        {PR_WINS, 1},
    {PR_LOSSES, 1},          {PR_COMPLETE_GAMES, 1},  {PR_SHUTOUTS, 1},     {PR_SAVES, 1},
    {PR_INNINGS, 2},         {PR_HITS_ALLOWED, 2},    {PR_EARNED_RUNS, 2},  {PR_HOME_RUNS_ALLOWED, 1},
    {PR_WALKS_ALLOWED, 2},   {PR_STRIKEOUTS_PITCHED, 2}, {PR_GAMES_PITCHED, 1}, {PR_EXTRA_OUTS, 1},
    {PR_RUNS_ALLOWED, 2},    {PR_GAMES_STARTED, 1},   {PR_PITCH_COUNTER_A, 1}, {PR_PITCH_COUNTER_B, 1},
    {PR_BATTERS_HIT, 1},     {PR_SAVE_OPPORTUNITIES, 1}, {PR_AB_AGAINST, 2}, {0, 0},
};

// Copies at most size - 1 characters and fills the rest with zeros, so the field is always
// terminated and no tail of a longer old text remains. With size 4, "ABCDE" is stored as A, B, C,
// 0; size 0 writes nothing.
void PR_SetText(PlayerRecord* r, u32 at, u32 size, const char* text) {
  u32 n = 0;
  for (; n + 1 < size && text[n]; ++n) r->bytes[at + n] = static_cast<u8>(text[n]);
  for (; n < size; ++n) r->bytes[at + n] = 0;
}

u8* StatsDB_GetGTDBBlock() { return sGTDB; }

// Clears the state and prepares both views; the loading itself is done by
// the archive path (StatsDB_Init) or, in tests, from memory.
void StatsDB_ResetState() {
  std::memset(&gStatsDB, 0, sizeof gStatsDB);
  sRecordBase = nullptr;
  gStatsDB.current = &gStatsDB.league;
  gStatsDB.league.first = static_cast<StatsSlot*>(Mem_Alloc("Stats Sort List", STATS_LEAGUE_SORT_LIST_SIZE, 0));
  // One slot before first marks the list as empty until StatsDB_BuildSortList sets the real end.
  gStatsDB.league.last = gStatsDB.league.first - 1;
  gStatsDB.game.first = static_cast<StatsSlot*>(Mem_Alloc("Game Stats Sort List", STATS_GAME_SORT_LIST_SIZE, 0));
  gStatsDB.game.header = sGTDB;
  // The game view's count is read from this block, so zeroing the word makes the view empty
  // whatever the block held before.
  WriteLE32(sGTDB + STATS_FILE_COUNT_OFFSET, 0);
  gStatsDB.game.last = gStatsDB.game.first - 1;
}

void StatsDB_ForgetForTests() {
  sFirstLoad = true;
  sRecordBase = nullptr;
  std::memset(&gStatsDB, 0, sizeof gStatsDB);
  TeamDB_Forget();
}

// Carves the block on the first load, copies the table image in (the
// reader fills `size` bytes at the destination) and rebuilds the derived
// state. The header has been checked already.
template <typename Reader>
static void LoadLeagueImage(u32 size, Reader read) {
  if (sFirstLoad) {
    // Follows the size of the loaded table, not the room reserved for it. The history still starts
    // at STICKYRAM_PLAYER_IMAGE_SIZE, so with fewer than 1575 players block + blockSize lies short
    // of the history's end.
    gStatsDB.blockSize = size + STATS_HISTORY_AREA_SIZE;
    gStatsDB.block = StickyRam_GetStatsDB();
    gStatsDB.league.header = gStatsDB.block;
    gStatsDB.history = gStatsDB.block + STICKYRAM_PLAYER_IMAGE_SIZE;
    std::memset(gStatsDB.history, 0, STATS_HISTORY_AREA_SIZE);
  }
  read(gStatsDB.block);
  if (!sRecordBase) sRecordBase = gStatsDB.block + STATS_FILE_HEADER_SIZE;
  // Must follow the read, which brings in the record count, and come before
  // StatsDB_ResetGameFields, which walks the slots.
  StatsDB_BuildSortList();
  StatsDB_RecomputeOldestHistoryYear();
  StatsDB_ComputeRatingRanges();
  StatsDB_ResetGameFields();
  sFirstLoad = false;
}

void StatsDB_LoadLeagueFromMemory(const u8* data, u32 size) {
  CheckPlayerTable(data, size);
  // The check has shown that size is the header plus count records, with count at most 1575, so
  // the copy ends before the history area.
  LoadLeagueImage(size, [&](u8* dst) { std::memcpy(dst, data, size); });
}

void StatsDB_LoadLeagueChecked(u32 size, const u8* header, bool (*read)(u8* dst, void* user), void* user) {
  CheckPlayerTable(header, size);
  LoadLeagueImage(size, [&](u8* dst) {
    if (!read(dst, user)) Err_Error("FullLeagueStats.stats could not be read");
  });
}

void StatsDB_BuildSortList() {
  StatsView& v = gStatsDB.league;
  u32 count = StatsDB_GetViewCount(&v);
  // Slot i names record i again, which undoes any earlier sort. The 6300-byte list has room for
  // exactly the 1575 players the table check allows.
  for (u32 i = 0; i < count; ++i) v.first[i] = i;
  v.last = v.first + count - 1;
  StatsDB_BuildIdIndex();
  StatsDB_NoteLeagueChanged();
}

void StatsDB_ResetGameFields() {
  static const StatQuery all[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, all, 0); s; s = StatsDB_NextMatch(s, all, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    PR_SetI8(r, PR_GAME_SIDE, 0);
    PR_SetI8(r, PR_DL_DAYS, 0);
  }
}

u32 StatsDB_GetDataSize() { return gStatsDB.blockSize + TeamDB_GetCount() * TEAM_RECORD_SIZE; }
u32 StatsDB_GetImageSize() {
  // Before the first load blockSize is 0, and the unsigned subtraction would wrap to a huge size.
  return gStatsDB.blockSize ? gStatsDB.blockSize - STATS_HISTORY_AREA_SIZE : 0;
}

// Only reads the buffer, so a refused image leaves the league as it was. The size must equal that
// of the loaded table, which also fixes the number of players.
int StatsDB_CheckImage(const u8* buffer, u32 size) {
  if (!gStatsDB.block || !buffer || size != StatsDB_GetImageSize()) return 0;
  if (StatsFile_Check(buffer, size, PLAYER_RECORD_SIZE, STATS_MAX_PLAYERS)) return 0;
  const u32 count = StatsFile_GetCount(buffer);
  const u32 battingProfiles = BattingAI_GetProfileCount();
  const u32 pitchingProfiles = PitchingAI_GetProfileCount();
  for (u32 i = 0; i < count; ++i) {
    const PlayerRecord* r =
        reinterpret_cast<const PlayerRecord*>(buffer + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    const i32 team = PR_GetI8(r, PR_TEAM);
    const i32 head = PR_GetI16(r, PR_HISTORY_HEAD);
    if (team < -3 || team > 31) return 0;
    if (head < 0 || head >= static_cast<i32>(STATS_HISTORY_ENTRIES)) return 0;
    // A profile count of 0 switches this test off; without that, every index would be >= 0 and
    // every image refused. With 10 profiles, indices 0 to 9 pass.
    if (battingProfiles && static_cast<u32>(PR_GetU8(r, PR_BATTING_PROFILE)) >= battingProfiles) return 0;
    if (pitchingProfiles && static_cast<u32>(PR_GetU8(r, PR_PITCHING_PROFILE)) >= pitchingProfiles) return 0;
  }
  return 1;
}

int StatsDB_RestoreImage(const u8* buffer, u32 size) {
  if (!StatsDB_CheckImage(buffer, size)) return 0;
  const u32 count = StatsFile_GetCount(buffer);
  std::memcpy(gStatsDB.block, buffer, size);
  // The area held the seasons of the players just replaced: none of its
  // chains belongs to a restored player.
  std::memset(gStatsDB.history, 0, STATS_HISTORY_AREA_SIZE);
  // Goes through the league view, whatever view is current, because the image replaced the league
  // table. A head kept from the image would point at an entry that has just been zeroed.
  for (u32 i = 0; i < count; ++i) PR_SetI16(StatsDB_ViewRecord(&gStatsDB.league, i), PR_HISTORY_HEAD, 0);
  // The count is unchanged, but the records behind the indices are not, so the id index and the
  // slot order have to be taken again.
  StatsDB_BuildSortList();
  RosterEdit_SetChanged();
  return 1;
}

void StatsDB_ClearField(const SeasonClearPair* pair, u8* record) {
  if (pair->width <= 0) return;
  std::memset(record + pair->offset, 0, static_cast<u32>(pair->width));
}

void StatsDB_ClearSeasonFields(PlayerRecord* record) {
  // Both lists are applied whether or not the player pitches. PR_WALKS stands in both, and
  // clearing it twice does no harm.
  for (const SeasonClearPair* p = SEASON_BATTING_LIST; p->width > 0; ++p) StatsDB_ClearField(p, record->bytes);
  for (const SeasonClearPair* p = SEASON_PITCHING_LIST; p->width > 0; ++p) StatsDB_ClearField(p, record->bytes);
}

void StatsDB_ResetSeasonStats() {
  static const StatQuery all[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, all, 0); s; s = StatsDB_NextMatch(s, all, 0))
    StatsDB_ClearSeasonFields(StatsDB_SlotRecord(s));
  TeamDB_ResetSeasonStats();
}

StatsView* StatsDB_GetLeagueView() { return &gStatsDB.league; }
StatsView* StatsDB_GetGameView() { return &gStatsDB.game; }
StatsView* StatsDB_GetCurrentView() { return gStatsDB.current; }
// The previous view is not kept, so a caller that switches for a while has to fetch it first and
// put it back.
void StatsDB_SetCurrentView(StatsView* view) { gStatsDB.current = view; }

u32 StatsDB_GetViewCount(const StatsView* view) {
  return view && view->header ? StatsFile_GetCount(view->header) : 0;
}

// Does no range check: the index must be below the view's count. Index 2 lies at byte 12 + 2 x
// PLAYER_RECORD_SIZE of the table.
PlayerRecord* StatsDB_ViewRecord(const StatsView* view, u32 index) {
  return reinterpret_cast<PlayerRecord*>(view->header + STATS_FILE_HEADER_SIZE + index * PLAYER_RECORD_SIZE);
}

PlayerRecord* StatsDB_GetSlotRecord(const StatsView* view, const StatsSlot* slot) {
  return StatsDB_ViewRecord(view, *slot);
}

PlayerRecord* StatsDB_SlotRecord(const StatsSlot* slot) { return StatsDB_GetSlotRecord(gStatsDB.current, slot); }

PlayerRecord* StatsDB_GetRecordByIndex(i32 index) {
  const StatsView* v = gStatsDB.current;
  // An empty table also ends up at index 0, so the result never signals a miss; callers that need
  // to know must test the index themselves.
  if (index < 0 || static_cast<u32>(index) >= StatsDB_GetViewCount(v)) index = 0;
  return StatsDB_ViewRecord(v, static_cast<u32>(index));
}

// The reverse of StatsDB_ViewRecord for the current view. A record from another view's table gives
// a meaningless number, since the distance is measured from the current table.
i32 StatsDB_GetRecordIndex(const PlayerRecord* record) {
  const u8* base = gStatsDB.current->header + STATS_FILE_HEADER_SIZE;
  return static_cast<i32>((record->bytes - base) / static_cast<i32>(PLAYER_RECORD_SIZE));
}

u8* StatsDB_GetBlock() { return gStatsDB.block; }
u32 StatsDB_GetBlockSize() { return gStatsDB.blockSize; }
u8* StatsDB_GetHistoryArea() { return gStatsDB.history; }

void StatsDB_SetPlayerTeam(PlayerRecord* record, i32 team, int notify) {
  PR_SetI8(record, PR_TEAM, team);
  // The team is stored first, so the owner goal is handed a record that already carries the new
  // club.
  if (notify && team == Franchise_GetUserTeam() && GMCareer_GetRecord() && GMCareer_IsActive())
    OwnerGoal_NoteAcquiredPlayer(record);
}

void StatsDB_RemoveFromActiveRoster(PlayerRecord* record) {
  PR_SetI8(record, PR_MAJOR_ROSTER, 0);
  char role = PR_GetChar(record, PR_STAFF_ROLE);
  // Only a pitcher whose role is U, L or M falls back to R; his other roles, and the role byte of
  // everyone else, stay as they are.
  if (PR_IsPitcher(record) && (role == 'U' || role == 'L' || role == 'M')) PR_SetI8(record, PR_STAFF_ROLE, 'R');
}

i32 StatsDB_ClampPlusMinus99(i32 value) { return value < -99 ? -99 : value > 99 ? 99 : value; }

static void AddToRosterByte(i32 team, i32 delta, u32 offset) {
  StatQuery query[] = {{StatField_Id(StatField::TEAM), team}, {StatField_Id(StatField::ROSTER_STATUS), 0}, {0, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    // The sum is held to -99..99 before it goes into the signed byte: 95 + 40 is 135, which would
    // be stored as -121, but becomes 99. What is cut off is lost, so a later -40 gives 59, not 95.
    PR_SetI8(r, offset, StatsDB_ClampPlusMinus99(PR_GetI8(r, offset) + delta));
  }
}

void StatsDB_AddToRosterByte263(i32 team, i32 delta) { AddToRosterByte(team, delta, PR_TEAM_MOOD_A); }
void StatsDB_AddToRosterByte264(i32 team, i32 delta) { AddToRosterByte(team, delta, PR_TEAM_MOOD_B); }
