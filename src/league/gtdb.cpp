// The game team database: working copies of a game's players, their origin
// words, the game view over them and in-game save chunk 3.
#include "league/gtdb.h"

#include <cstring>

#include "base/list.h"
#include "frontend/pregame.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "platform/sys.h"
#include "screens/situation.h"

static_assert(GTDB_SIZE == GTDB_BLOCK_SIZE);
static_assert(GTDB_ORIGINS_OFFSET == STATS_FILE_HEADER_SIZE + GTDB_MAX_COPIES * PLAYER_RECORD_SIZE);
static_assert(GTDB_ORIGINS_OFFSET + GTDB_MAX_COPIES * 4 == GTDB_SIZE);

namespace {

u8* Block() { return StatsDB_GetGTDBBlock(); }
u32 Count() { return StatsFile_GetCount(Block()); }
void SetCount(u32 n) { WriteLE32(Block() + STATS_FILE_COUNT_OFFSET, n); }
PlayerRecord* Copy(u32 i) {
  return reinterpret_cast<PlayerRecord*>(Block() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
}
u8* OriginWord(u32 i) { return Block() + GTDB_ORIGINS_OFFSET + i * 4; }

// An origin word is the league record's table index + 1; 0 is none. A word
// outside the league table (a damaged block) is none too.
PlayerRecord* LeagueRecordOfWord(u32 word) {
  const StatsView* league = StatsDB_GetLeagueView();
  if (word == 0 || !league->header || word > StatsDB_GetViewCount(league)) return nullptr;
  return StatsDB_ViewRecord(league, word - 1);
}

u32 WordOfLeagueRecord(const PlayerRecord* record) {
  const StatsView* league = StatsDB_GetLeagueView();
  if (!record || !league->header) return 0;
  const u8* base = league->header + STATS_FILE_HEADER_SIZE;
  const u32 count = StatsDB_GetViewCount(league);
  if (record->bytes < base || record->bytes >= base + count * PLAYER_RECORD_SIZE) return 0;
  const auto offset = static_cast<u32>(record->bytes - base);
  if (offset % PLAYER_RECORD_SIZE != 0) return 0;
  return offset / PLAYER_RECORD_SIZE + 1;
}

// Index of a copy in use, -1 for any other address.
i32 CopyIndex(const PlayerRecord* record) {
  const u8* base = Block() + STATS_FILE_HEADER_SIZE;
  if (!record || record->bytes < base || record->bytes >= base + Count() * PLAYER_RECORD_SIZE) return -1;
  const auto offset = static_cast<u32>(record->bytes - base);
  if (offset % PLAYER_RECORD_SIZE != 0) return -1;
  return static_cast<i32>(offset / PLAYER_RECORD_SIZE);
}

// The situation game keeps the copies it was started with while it is set
// up and its record is active.
bool SituationGameActive() {
  const u8* pregame = Pregame_GetSettings();
  if (!pregame || ReadLE32(pregame + PREGAME_OFFSET_SITUATION) == 0) return false;
  const u8* situation = Settings_GetSituation();
  return situation && ReadLE32(situation + SITUATION_WORD_JOIN * 4) != 0;
}

// The save chunk's conversions: a league record's word <-> its player id.
u32 OriginToId(u32 word) {
  const PlayerRecord* r = LeagueRecordOfWord(word);
  return r ? static_cast<u32>(PR_GetI16(r, PR_PLAYER_ID)) : GTDB_NO_ORIGIN_ID;
}

// Ids are looked up in the league table whatever view is current.
u32 IdToOrigin(u32 id) {
  return WordOfLeagueRecord(StatsDB_FindLeaguePlayerById(static_cast<i32>(id)));
}

const RelocDescriptor GTDB_RELOC[] = {
    {GTDB_SIZE, GTDB_ORIGINS_OFFSET, GTDB_MAX_COPIES * 4, nullptr, 0, OriginToId, IdToOrigin},
    {0, 0, 0, nullptr, 0, nullptr, nullptr},
};

// Points the game view at every copy, in copy order, and makes it current.
void ShowCopies() {
  StatsView* game = StatsDB_GetGameView();
  // A game view that has no slots yet (no table loaded) shows nothing.
  const u32 n = game->first ? Count() : 0;
  for (u32 i = 0; i < n; ++i) game->first[i] = i;
  game->last = game->first ? game->first + n - 1 : nullptr;
  StatsDB_SetCurrentView(game);
}

}  // namespace

u32 StatsDB_GetGTDBCount() { return Count(); }

void StatsDB_ClearGTDB() {
  if (SituationGameActive()) return;
  SetCount(0);
  StatsDB_NoteLeagueChanged();
  // No slot holds a copy: no origin of an earlier game stays behind (the
  // save chunk stores every slot's word).
  std::memset(OriginWord(0), 0, GTDB_MAX_COPIES * 4);
  // An empty slot list ends before its first slot; a game view that has no
  // slots yet (no table loaded) stays empty.
  StatsView* game = StatsDB_GetGameView();
  game->last = game->first ? game->first - 1 : nullptr;
}

PlayerRecord* StatsDB_AddToGTDB(i32 side, PlayerRecord* leagueRecord) {
  const u32 n = Count();
  if (n >= GTDB_MAX_COPIES) {
    Sys_Printf("StatsDB_AddToGTDB: the game team block is full (%d copies)\n", static_cast<int>(GTDB_MAX_COPIES));
    return nullptr;
  }
  SetCount(n + 1);
  PlayerRecord* copy = Copy(n);
  Roster_CopyPlayerRecord(copy, leagueRecord);
  WriteLE32(OriginWord(n), WordOfLeagueRecord(leagueRecord));
  PR_SetI8(copy, PR_GAME_SIDE, side);
  return copy;
}

void StatsDB_BuildGTDB(i32 teamA, i32 teamB) {
  if (StatsDB_GetCurrentView() == StatsDB_GetGameView()) return;
  StatsDB_NoteLeagueChanged();
  const i32 teams[2] = {teamA, teamB};
  for (i32 side = 0; side < 2; ++side) {
    if (teams[side] < 0) continue;
    const StatQuery query[] = {{StatField_Id(StatField::TEAM), teams[side]},
                               {StatField_Id(StatField::ROSTER_STATUS), 0},
                               {QUERY_END, 0}};
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
      if (!StatsDB_AddToGTDB(side, StatsDB_SlotRecord(s))) break;
  }
  ShowCopies();
}

int StatsDB_RestoreGTDB(const u8* chunk, u32 size) {
  if (!chunk || size != GTDB_SIZE || StatsFile_GetCount(chunk) > GTDB_MAX_COPIES) return 0;
  std::memcpy(Block(), chunk, GTDB_SIZE);
  StatsDB_NoteLeagueChanged();
  Reloc_IdsToPointers(GTDB_RELOC, Block(), 0);
  // Slots past the count hold no copy: their origins are none.
  for (u32 i = Count(); i < GTDB_MAX_COPIES; ++i) WriteLE32(OriginWord(i), 0);
  return 1;
}

void StatsDB_InitGTDB(i32 teamA, i32 teamB) {
  if (SituationGameActive()) return;
  if (SaveGame_ReadInGameChunk(GTDB_SAVE_CHUNK, nullptr)) {
    static u8 sChunk[GTDB_SIZE];  // the chunk as read, before conversion
    std::memset(sChunk, 0, sizeof sChunk);
    SaveGame_ReadInGameChunk(GTDB_SAVE_CHUNK, sChunk);
    if (StatsDB_RestoreGTDB(sChunk, GTDB_SIZE)) {
      StatsDB_BuildGTDB(-1, -1);
      return;
    }
    Sys_Print("StatsDB_InitGTDB: the saved game team block is damaged; building it again\n");
  }
  StatsDB_BuildGTDB(teamA, teamB);
}

u32 Stats_GTDB_Save(u8* buffer) {
  if (buffer) {
    std::memcpy(buffer, Block(), GTDB_SIZE);
    Reloc_PointersToIds(GTDB_RELOC, buffer, 0);
  }
  return GTDB_SIZE;
}

namespace {

// A copy that played for a team other than his own (a special team or an
// assembled All-Star side) goes back to his club when the game is written
// over the league: his team, his place on its roster and staff and his
// lineup places are the club's, not the game's. Only the game's figures,
// energy and condition are taken from the copy.
constexpr u16 kClubBytes[] = {PR_TEAM,         PR_MAJOR_ROSTER,  PR_ROTATION_SLOT, PR_STAFF_ROLE,
                              PR_ORDER_NODH_VS_R, PR_ORDER_DH_VS_L, PR_ORDER_NODH_VS_L, PR_ORDER_DH_VS_R,
                              PR_POS_NODH_VS_R, PR_POS_DH_VS_R,   PR_POS_NODH_VS_L, PR_POS_DH_VS_L};
struct KeepClub {
  u8 bytes[sizeof kClubBytes / sizeof kClubBytes[0]];
};
bool KeepOriginClub(const PlayerRecord* origin, const PlayerRecord* copy, KeepClub* keep) {
  if (PR_GetI8(origin, PR_TEAM) == PR_GetI8(copy, PR_TEAM)) return false;
  for (size_t k = 0; k < sizeof kClubBytes / sizeof kClubBytes[0]; ++k) keep->bytes[k] = origin->bytes[kClubBytes[k]];
  return true;
}
void RestoreOriginClub(PlayerRecord* origin, const KeepClub& keep) {
  for (size_t k = 0; k < sizeof kClubBytes / sizeof kClubBytes[0]; ++k) origin->bytes[kClubBytes[k]] = keep.bytes[k];
}

}  // namespace

void StatsDB_EndGTDB(int commit) {
  if (SituationGameActive()) return;
  if (StatsDB_GetCurrentView() != StatsDB_GetGameView()) return;
  StatsDB_NoteLeagueChanged();
  if (commit) {
    for (u32 i = 0; i < Count(); ++i) {
      PlayerRecord* origin = LeagueRecordOfWord(ReadLE32(OriginWord(i)));
      if (!origin) continue;  // unknown origin: nothing to write back to
      PR_SetI8(Copy(i), PR_GAME_SIDE, 0);
      KeepClub keep;
      const bool guest = KeepOriginClub(origin, Copy(i), &keep);
      Roster_CopyPlayerRecord(origin, Copy(i));
      if (guest) RestoreOriginClub(origin, keep);
    }
  }
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
}

PlayerRecord* StatsDB_GetGTDBOrigin(const PlayerRecord* copy) {
  const i32 i = CopyIndex(copy);
  return i < 0 ? nullptr : LeagueRecordOfWord(ReadLE32(OriginWord(static_cast<u32>(i))));
}

PlayerRecord* StatsDB_FindGTDBCopy(const PlayerRecord* leagueRecord) {
  const u32 word = WordOfLeagueRecord(leagueRecord);
  if (word == 0) return nullptr;
  for (u32 i = 0; i < Count(); ++i)
    if (ReadLE32(OriginWord(i)) == word) return Copy(i);
  return nullptr;
}

PlayerRecord* StatsDB_FindOriginById(const PlayerRecord* record) {
  if (!record) return nullptr;
  const i32 id = PR_GetI16(record, PR_PLAYER_ID);
  for (u32 i = 0; i < Count(); ++i) {
    PlayerRecord* origin = LeagueRecordOfWord(ReadLE32(OriginWord(i)));
    if (origin && PR_GetI16(origin, PR_PLAYER_ID) == id) return origin;
  }
  return nullptr;
}

PlayerRecord* StatsDB_GetNthGamePlayer(i32 side, i32 n) {
  if (n < 0) return nullptr;
  const StatQuery query[] = {{StatField_Id(StatField::GAME_SIDE), side},
                             {StatField_Id(StatField::ROSTER_STATUS), 0},
                             {QUERY_END, 0}};
  StatsSlot* s = StatsDB_NextMatch(nullptr, query, n);
  return s ? StatsDB_SlotRecord(s) : nullptr;
}
