// Season history: the 6000 20-byte entries behind the player table, one
// chain per player from his record's first index, the oldest season first.
//
// An entry (bits from the least significant; "kept" bits are preserved and
// never set here):
//   0-1  u16 bits 0-12 next index          2-3 u16 bits 0-11 year
//   4-5  bits 0-9  at-bats / wins          6-7 bits 0-8 hits / hits allowed
//   8-9  bits 0-8  strikeouts              10-11 bits 0-8 stolen bases / innings
//   12   games / games pitched             13 walks / walks allowed
//   14   home runs / complete games        15 runs batted in / shutouts
//   16   runs / earned runs                17 bits 0-6 doubles / losses
//   18   bits 0-6 triples / saves          19 bits 0-4 team index
// A chain walk never takes more steps than the area has entries, so a
// damaged chain cannot loop.
#include <cstring>

#include "league/franchise_state.h"
#include "league/statsdb_local.h"
#include "platform/sys.h"

namespace {

constexpr i32 ENTRIES = static_cast<i32>(STATS_HISTORY_ENTRIES);
constexpr u16 NEXT_BITS = 0x1FFF;
constexpr u16 YEAR_BITS = 0x0FFF;

// Where a season value goes: byte offset and the number of low bits kept.
struct Slot {
  u8 at;
  u8 bits;  // 8 or 16 with no kept bits
  bool word;
};
constexpr Slot S_W4{4, 10, true}, S_W6{6, 9, true}, S_W8{8, 9, true}, S_W10{10, 9, true};
constexpr Slot S_B12{12, 8, false}, S_B13{13, 8, false}, S_B14{14, 8, false}, S_B15{15, 8, false},
    S_B16{16, 8, false}, S_B17{17, 7, false}, S_B18{18, 7, false};

u8* Entry(i32 index) { return gStatsDB.history + index * STATS_HISTORY_ENTRY_SIZE; }
bool ValidIndex(i32 index) { return index > 0 && index < ENTRIES; }
i32 NextOf(i32 index) { return ReadLE16(Entry(index)) & NEXT_BITS; }
i32 YearOf(i32 index) { return ReadLE16(Entry(index) + 2) & YEAR_BITS; }
bool IsFree(i32 index) { return YearOf(index) == 0; }

void SetNext(i32 index, i32 next) {
  u8* e = Entry(index);
  WriteLE16(e, static_cast<u16>((ReadLE16(e) & ~NEXT_BITS) | (static_cast<u16>(next) & NEXT_BITS)));
}

void Put(u8* e, Slot s, i32 value) {
  const u32 mask = (1u << s.bits) - 1u;
  if (s.word) {
    WriteLE16(e + s.at, static_cast<u16>((ReadLE16(e + s.at) & ~mask) | (static_cast<u32>(value) & mask)));
  } else {
    e[s.at] = static_cast<u8>((e[s.at] & ~mask) | (static_cast<u32>(value) & mask));
  }
}

i32 Get(const u8* e, Slot s) {
  const u32 mask = (1u << s.bits) - 1u;
  return static_cast<i32>((s.word ? ReadLE16(e + s.at) : e[s.at]) & mask);
}

// The chain's n-th entry (0 the first), 0 when the chain is shorter.
i32 NthEntry(const PlayerRecord* r, i32 n) {
  if (!gStatsDB.history || n < 0) return 0;
  i32 index = PR_GetI16(r, PR_HISTORY_HEAD);
  for (i32 steps = 0; ValidIndex(index) && steps < ENTRIES; ++steps) {
    if (steps == n) return index;
    index = NextOf(index);
  }
  return 0;
}

// The archived sums of the record, by the season value they add up.
void AddSum(PlayerRecord* r, u32 at, i32 value) { PR_SetI16(r, at, PR_GetI16(r, at) + value); }

// Writes one season into a free entry and adds it to the sums.
void WriteSeason(PlayerRecord* r, i32 index) {
  u8* e = Entry(index);
  SetNext(index, 0);
  WriteLE16(e + 2, static_cast<u16>((ReadLE16(e + 2) & ~YEAR_BITS) | (Franchise_GetYear() & YEAR_BITS)));
  e[19] = static_cast<u8>((e[19] & ~0x1Fu) | (PR_GetU8(r, PR_TEAM) & 0x1Fu));
  struct Line {
    Slot slot;
    i32 value;
    u32 sum;
  };
  if (PR_IsPitcher(r)) {
    const Line lines[] = {
        {S_B12, PR_GetU8(r, PR_GAMES_PITCHED), PR_ARCH_GAMES},
        {S_W4, PR_GetU8(r, PR_WINS), PR_ARCH_AB_OR_WINS},
        {S_B17, PR_GetU8(r, PR_LOSSES), PR_ARCH_2B_OR_LOSSES},
        {S_B18, PR_GetU8(r, PR_SAVES), PR_ARCH_3B_OR_SAVES},
        {S_B14, PR_GetU8(r, PR_COMPLETE_GAMES), PR_ARCH_HR_OR_CG},
        {S_B15, PR_GetU8(r, PR_SHUTOUTS), PR_ARCH_RBI_OR_SHO},
        {S_W10, PR_GetI16(r, PR_INNINGS), PR_ARCH_SB_OR_INNINGS},
        {S_W6, PR_GetI16(r, PR_HITS_ALLOWED), PR_ARCH_HITS},
        {S_W8, PR_GetI16(r, PR_STRIKEOUTS_PITCHED), PR_ARCH_STRIKEOUTS},
        {S_B16, PR_GetI16(r, PR_EARNED_RUNS), PR_ARCH_RUNS_OR_ER},
        {S_B13, PR_GetI16(r, PR_WALKS_ALLOWED), PR_ARCH_WALKS},
    };
    for (const Line& l : lines) {
      Put(e, l.slot, l.value);
      AddSum(r, l.sum, l.value);
    }
  } else {
    const Line lines[] = {
        {S_B12, PR_GetI16(r, PR_GAMES), PR_ARCH_GAMES},
        {S_W4, PR_GetI16(r, PR_AT_BATS), PR_ARCH_AB_OR_WINS},
        {S_W6, PR_GetI16(r, PR_HITS), PR_ARCH_HITS},
        {S_B17, PR_GetI16(r, PR_DOUBLES), PR_ARCH_2B_OR_LOSSES},
        {S_B18, PR_GetU8(r, PR_TRIPLES), PR_ARCH_3B_OR_SAVES},
        {S_B14, PR_GetI16(r, PR_HOME_RUNS), PR_ARCH_HR_OR_CG},
        {S_B15, PR_GetI16(r, PR_RBI), PR_ARCH_RBI_OR_SHO},
        {S_B16, PR_GetI16(r, PR_RUNS), PR_ARCH_RUNS_OR_ER},
        {S_W8, PR_GetI16(r, PR_STRIKEOUTS), PR_ARCH_STRIKEOUTS},
        {S_B13, PR_GetI16(r, PR_WALKS), PR_ARCH_WALKS},
        {S_W10, PR_GetI16(r, PR_STOLEN_BASES), PR_ARCH_SB_OR_INNINGS},
    };
    for (const Line& l : lines) {
      Put(e, l.slot, l.value);
      AddSum(r, l.sum, l.value);
    }
  }
  PR_SetI8(r, PR_ARCHIVED_SEASONS, PR_GetU8(r, PR_ARCHIVED_SEASONS) + 1);
}

i32 FindFree() {
  for (i32 i = 1; i < ENTRIES; ++i)
    if (IsFree(i)) return i;
  return 0;
}

// One purge: the first entry of every chain of year y or older goes.
// -> the number of chains that lost their first entry.
i32 Purge() {
  const i32 y = gStatsDB.oldestHistoryYear;
  gStatsDB.oldestHistoryYear = y + 1;
  static const StatQuery all[] = {{QUERY_END, 0}};
  i32 changed = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, all, 0); s; s = StatsDB_NextMatch(s, all, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 first = PR_GetI16(r, PR_HISTORY_HEAD);
    if (!ValidIndex(first) || YearOf(first) > y) continue;
    const i32 next = NextOf(first);
    PR_SetI16(r, PR_HISTORY_HEAD, ValidIndex(next) ? next : 0);
    std::memset(Entry(first), 0, STATS_HISTORY_ENTRY_SIZE);
    ++changed;
  }
  return changed;
}

bool AnyChainInView() {
  static const StatQuery all[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, all, 0); s; s = StatsDB_NextMatch(s, all, 0))
    if (ValidIndex(PR_GetI16(StatsDB_SlotRecord(s), PR_HISTORY_HEAD))) return true;
  return false;
}

// Last resort when purging can free nothing: entries that no chain of the
// league table reaches are freed. -> the number freed.
i32 ReclaimUnreferenced() {
  static bool sReached[STATS_HISTORY_ENTRIES];
  std::memset(sReached, 0, sizeof sReached);
  const StatsView* league = StatsDB_GetLeagueView();
  const u32 count = StatsDB_GetViewCount(league);
  for (u32 p = 0; p < count; ++p) {
    i32 index = PR_GetI16(StatsDB_ViewRecord(league, p), PR_HISTORY_HEAD);
    for (i32 steps = 0; ValidIndex(index) && !sReached[index] && steps < ENTRIES; ++steps) {
      sReached[index] = true;
      index = NextOf(index);
    }
  }
  i32 freed = 0;
  for (i32 i = 1; i < ENTRIES; ++i) {
    if (!sReached[i] && !IsFree(i)) {
      std::memset(Entry(i), 0, STATS_HISTORY_ENTRY_SIZE);
      ++freed;
    }
  }
  return freed;
}

}  // namespace

i32 StatsDB_GetOldestHistoryYear() { return gStatsDB.oldestHistoryYear; }

void StatsDB_RecomputeOldestHistoryYear() {
  if (!gStatsDB.history) return;
  // The year a purge must take first: the oldest first entry among the
  // league table's chains (a purge reaches no other entry).
  const StatsView* league = StatsDB_GetLeagueView();
  const u32 count = StatsDB_GetViewCount(league);
  i32 oldest = 0;
  for (u32 p = 0; p < count; ++p) {
    const i32 first = PR_GetI16(StatsDB_ViewRecord(league, p), PR_HISTORY_HEAD);
    if (!ValidIndex(first) || IsFree(first)) continue;
    if (oldest == 0 || YearOf(first) < oldest) oldest = YearOf(first);
  }
  gStatsDB.oldestHistoryYear = oldest ? oldest : Franchise_GetYear();
}

void StatsDB_ClearHistory() {
  if (gStatsDB.history) std::memset(gStatsDB.history, 0, STATS_HISTORY_AREA_SIZE);
  gStatsDB.oldestHistoryYear = Franchise_GetYear();
}

i32 StatsDB_AllocHistoryEntry() {
  if (!gStatsDB.history) return 0;
  // Each purge moves the oldest kept year on by one. A purge that frees
  // nothing while chains remain is a gap year: their first entries are
  // younger and a later year reaches them (years have 12 bits). With no
  // chain left, purging can free nothing more.
  for (;;) {
    if (const i32 i = FindFree()) return i;
    if (Purge() == 0 && (!AnyChainInView() || gStatsDB.oldestHistoryYear > YEAR_BITS)) break;
  }
  if (ReclaimUnreferenced() > 0) return FindFree();
  return 0;
}

void StatsDB_PurgeOldestSeason() {
  if (gStatsDB.history) Purge();
}

int StatsDB_ArchiveSeason() {
  if (!gStatsDB.history) return 0;
  static const StatQuery all[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, all, 0); s; s = StatsDB_NextMatch(s, all, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 team = PR_GetI8(r, PR_TEAM);
    if (team < 0 || team > 30) continue;
    if (PR_GetI16(r, PR_GAMES) == 0 && PR_GetU8(r, PR_GAMES_PITCHED) == 0) continue;
    const i32 index = StatsDB_AllocHistoryEntry();
    if (index == 0) {
      Sys_Printf("StatsDB_ArchiveSeason: the history area is full; season %d not archived for player %d on\n",
                 static_cast<int>(Franchise_GetYear()), static_cast<int>(PR_GetI16(r, PR_PLAYER_ID)));
      return 0;
    }
    const i32 last = StatsDB_GetLastHistoryIndex(r);
    if (last == 0)
      PR_SetI16(r, PR_HISTORY_HEAD, index);
    else
      SetNext(last, index);
    WriteSeason(r, index);
  }
  return 1;
}

HistoryEntry* StatsDB_GetHistoryEntry(i32 index) {
  if (!gStatsDB.history || !ValidIndex(index)) return nullptr;
  return reinterpret_cast<HistoryEntry*>(Entry(index));
}

void StatsDB_RemovePlayerHistory(PlayerRecord* record) {
  if (gStatsDB.history) {
    i32 index = PR_GetI16(record, PR_HISTORY_HEAD);
    for (i32 steps = 0; ValidIndex(index) && steps < ENTRIES; ++steps) {
      const i32 next = NextOf(index);
      std::memset(Entry(index), 0, STATS_HISTORY_ENTRY_SIZE);
      index = next;
    }
  }
  PR_SetI16(record, PR_HISTORY_HEAD, 0);
}

void StatsDB_ClearPlayerHistory(PlayerRecord* record) {
  if (gStatsDB.history) {
    // A chain from a save may be damaged: only indexes inside the area are
    // followed, and an index already cleared ends the walk.
    static bool sCleared[STATS_HISTORY_ENTRIES];
    std::memset(sCleared, 0, sizeof sCleared);
    i32 index = PR_GetI16(record, PR_HISTORY_HEAD);
    while (ValidIndex(index) && !sCleared[index]) {
      const i32 next = NextOf(index);
      std::memset(Entry(index), 0, STATS_HISTORY_ENTRY_SIZE);
      sCleared[index] = true;
      index = next;
    }
  }
  PR_SetI16(record, PR_HISTORY_HEAD, 0);
}

i32 StatsDB_CountHistoryEntries(const PlayerRecord* record) {
  if (!gStatsDB.history) return 0;
  i32 n = 0;
  for (i32 index = PR_GetI16(record, PR_HISTORY_HEAD); ValidIndex(index) && n < ENTRIES; index = NextOf(index)) ++n;
  return n;
}

i32 StatsDB_GetLastHistoryIndex(const PlayerRecord* record) { return StatsDB_GetNewestHistoryIndex(record); }
i32 StatsDB_GetNthHistoryIndex(const PlayerRecord* record, i32 n) { return record ? NthEntry(record, n) : 0; }

i32 StatsDB_GetHistoryBattingItem(const PlayerRecord* record, i32 item, i32 n) {
  const i32 index = NthEntry(record, n);
  if (index == 0) return 0;
  const u8* e = Entry(index);
  switch (item) {
    case 0: return Get(e, S_B12);
    case 2: return Get(e, S_W4);
    case 3: return Get(e, S_W6);
    case 4: return Get(e, S_B17);
    case 5: return Get(e, S_B18);
    case 6: return Get(e, S_B14);
    case 7: return Get(e, S_B15);
    case 8: return Get(e, S_B16);
    case 9: return Get(e, S_B13);
    case 10: return Get(e, S_W8);
    case 11: return Get(e, S_W10);
    case 16: return YearOf(index);
    default: return 0;
  }
}

i32 StatsDB_GetHistoryPitchingItem(const PlayerRecord* record, i32 item, i32 n) {
  const i32 index = NthEntry(record, n);
  if (index == 0) return 0;
  const u8* e = Entry(index);
  switch (item) {
    case 0: return Get(e, S_B12);
    case 1: return Get(e, S_W4);
    case 2: return Get(e, S_B17);
    case 4: return Get(e, S_B18);
    case 6: return Get(e, S_W10);
    case 7: return Get(e, S_W6);
    case 8: return Get(e, S_B16);
    case 9: return Get(e, S_W8);
    case 10: return Get(e, S_B13);
    case 11: return Get(e, S_B14);
    case 12: return Get(e, S_B15);
    case 13: return YearOf(index);
    default: return 0;
  }
}
