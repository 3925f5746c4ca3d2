#include <cstring>
#include <utility>

#include "league/franchise_state.h"
#include "league/heapsort.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "sound/sound.h"

u32 gStatsSortSteps[2] = {0, 0};

const i32 STATS_PITCHING_QUALIFICATION[10] = {0, 33, 67, 100, 133, 167, 200, 233, 267, 300};

namespace {

// A sort lets the sound system run one 1/60 s update after this many
// passes, so streamed sound keeps playing through a long sort.
constexpr u32 SORT_STEPS_PER_AUDIO_UPDATE = 1001;

i32 Sign(i64 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
i32 Id(const PlayerRecord* r) { return PR_GetI16(r, PR_PLAYER_ID); }

// The last-name order compares the shortened name (at most 31
// characters) from the character after its first blank.
constexpr u32 NAME_KEY_SIZE = 40;

// The part of the player's text for field f after its first blank ("" when
// it has none), copied into key.
void LastNameKey(char* key, const PlayerRecord* r, StatField f) {
  char name[NAME_KEY_SIZE];
  std::strncpy(name, StatsDB_GetPlayerFieldText(r, f), sizeof name - 1);
  name[sizeof name - 1] = 0;
  const char* blank = std::strchr(name, ' ');
  std::strcpy(key, blank ? blank + 1 : "");
}

// A last-name sort works each record's key out once, by table index: the
// name (and for 246 the partner's lookup) would otherwise be taken twice
// per comparison.
char sNameKeys[STATS_MAX_PLAYERS][NAME_KEY_SIZE];

// Byte-by-byte compare of two texts of at most `max` bytes.
i32 CompareText(const char* a, const char* b, u32 max) {
  for (u32 i = 0; i < max; ++i) {
    const u8 x = static_cast<u8>(a[i]), y = static_cast<u8>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

i32 PositionKey(const PlayerRecord* r) {
  if (!PR_IsPitcher(r)) return PR_GetI8(r, PR_POSITION);
  switch (PR_GetChar(r, PR_STAFF_ROLE)) {
    case 'S': return 1 + 12;
    case 'L': return 1 + 13;
    case 'M': return 1 + 14;
    case 'U': return 1 + 15;
    case 'C': return 1 + 16;
    default: return 1 + 17;
  }
}

// The value a history order reads: the field of the player's newest
// history entry, pointing the history view at it first.
i32 HistoryValue(const PlayerRecord* r, StatField f, bool thisSeasonOnly) {
  const i32 entry = StatsDB_GetNewestHistoryIndex(r);
  if (entry <= 0) return 0;
  if (thisSeasonOnly && StatsDB_GetHistoryYear(entry) != (Franchise_GetYear() & 0xFFF)) return 0;
  Info_SetHistoryEntryIndex(entry);
  return StatsDB_GetPlayerField(r, f);
}
f32 HistoryValueFloat(const PlayerRecord* r, StatField f, bool thisSeasonOnly) {
  const i32 entry = StatsDB_GetNewestHistoryIndex(r);
  if (entry <= 0) return 0.0f;
  if (thisSeasonOnly && StatsDB_GetHistoryYear(entry) != (Franchise_GetYear() & 0xFFF)) return 0.0f;
  Info_SetHistoryEntryIndex(entry);
  return StatsDB_GetPlayerFieldFloat(r, f);
}

i32 CompareInts(i32 vx, i32 vy, const PlayerRecord* x, const PlayerRecord* y) {
  if (vx != vy) return vx < vy ? 1 : -1;
  return Sign(static_cast<i64>(Id(y)) - Id(x));
}

i32 CompareFloatsHighFirst(f32 fx, f32 fy) { return fx < fy ? 1 : fx > fy ? -1 : 0; }

// c(x, y) > 0 when x belongs after y in SortByField's order.
i32 Compare(const PlayerRecord* x, const PlayerRecord* y) {
  const StatField f = gStatsDB.sortField;
  const FieldDescriptor* d = gStatsDB.sortDescriptor;
  switch (d->order) {
    case ORDER_INT_HIGH:
      return CompareInts(StatsDB_GetPlayerField(x, f), StatsDB_GetPlayerField(y, f), x, y);
    case ORDER_INT_LOW: {
      const i32 vx = StatsDB_GetPlayerField(x, f), vy = StatsDB_GetPlayerField(y, f);
      if (vx != vy) return vx > vy ? 1 : -1;
      return Sign(static_cast<i64>(Id(x)) - Id(y));
    }
    case ORDER_BYTE:
      // Computed ids with this order have no byte: their value stands in.
      if (d->accessor) return CompareInts(StatsDB_GetPlayerField(x, f), StatsDB_GetPlayerField(y, f), x, y);
      return CompareInts(PR_GetI8(x, static_cast<u32>(d->offset)), PR_GetI8(y, static_cast<u32>(d->offset)), x, y);
    case ORDER_TEXT: {
      const u32 max = d->accessor ? 0xFFFFu : PLAYER_RECORD_SIZE - static_cast<u32>(d->offset);
      return -CompareText(StatsDB_GetPlayerFieldText(x, f), StatsDB_GetPlayerFieldText(y, f), max);
    }
    case ORDER_LAST_NAME: {
      char kx[NAME_KEY_SIZE], ky[NAME_KEY_SIZE];
      LastNameKey(kx, x, f);
      LastNameKey(ky, y, f);
      const i32 c = CompareText(kx, ky, NAME_KEY_SIZE);
      if (c != 0) return -c;
      return Sign(static_cast<i64>(Id(y)) - Id(x));
    }
    case ORDER_FLOAT_HIGH:
      return CompareFloatsHighFirst(StatsDB_GetPlayerFieldFloat(x, f), StatsDB_GetPlayerFieldFloat(y, f));
    case ORDER_FLOAT_LOW:
      return -CompareFloatsHighFirst(StatsDB_GetPlayerFieldFloat(x, f), StatsDB_GetPlayerFieldFloat(y, f));
    case ORDER_POSITION: {
      const i32 kx = PositionKey(x), ky = PositionKey(y);
      if (kx != ky) return kx > ky ? 1 : -1;
      const i32 ox = Rating_GetOverall(x), oy = Rating_GetOverall(y);
      if (ox != oy) return ox < oy ? 1 : -1;
      return CompareText(PR_GetText(x, PR_NAME), PR_GetText(y, PR_NAME), 24);
    }
    case ORDER_SEASON_HISTORY:
    case ORDER_NEWEST_HISTORY: {
      const bool thisSeason = d->order == ORDER_SEASON_HISTORY;
      if (d->type == FIELD_F32)
        return CompareFloatsHighFirst(HistoryValueFloat(x, f, thisSeason), HistoryValueFloat(y, f, thisSeason));
      return CompareInts(HistoryValue(x, f, thisSeason), HistoryValue(y, f, thisSeason), x, y);
    }
    case ORDER_UNDER_29: {
      const i32 vx = PR_GetI8(x, PR_AGE) < 29 ? StatsDB_GetPlayerField(x, f) : 0;
      const i32 vy = PR_GetI8(y, PR_AGE) < 29 ? StatsDB_GetPlayerField(y, f) : 0;
      return CompareInts(vx, vy, x, y);
    }
    default: return 0;
  }
}

// Heap sort of the current view's slots 1..n; `dir` 1 sorts with the
// comparator, -1 with every comparison reversed.
void HeapSort(StatField f, i32 dir) {
  gStatsDB.sortField = f;
  gStatsDB.sortDescriptor = StatsDB_GetFieldDescriptor(f);
  const StatsView* v = gStatsDB.current;
  // The view's own slots: its table may hold records the view does not
  // show yet (a copy added to the game table before the view is rebuilt).
  if (!v->first || !v->last) return;
  const i32 n = static_cast<i32>(v->last - v->first + 1);
  if (n < 2) return;
  // Slots are numbered 1..n as in the algorithm.
  auto slot = [&](i32 k) -> StatsSlot& { return v->first[k - 1]; };
  u32& steps = gStatsSortSteps[dir > 0 ? 0 : 1];
  auto step = [&] {
    if (++steps >= SORT_STEPS_PER_AUDIO_UPDATE) {
      Audio_Update(1.0f / 60.0f);
      steps = 0;
    }
  };
  const FieldDescriptor* d = gStatsDB.sortDescriptor;
  bool keyed = d->order == ORDER_LAST_NAME;
  for (i32 k = 1; keyed && k <= n; ++k) keyed = slot(k) < STATS_MAX_PLAYERS;
  if (keyed) {
    for (i32 k = 1; k <= n; ++k) LastNameKey(sNameKeys[slot(k)], StatsDB_GetSlotRecord(v, &slot(k)), f);
    // The comparator's order: greatest first, then the higher player id.
    auto c = [&](i32 a, i32 b) {
      const i32 t = CompareText(sNameKeys[slot(a)], sNameKeys[slot(b)], NAME_KEY_SIZE);
      if (t != 0) return -dir * t;
      return dir * Sign(static_cast<i64>(Id(StatsDB_GetSlotRecord(v, &slot(b)))) - Id(StatsDB_GetSlotRecord(v, &slot(a))));
    };
    StatsDB_HeapSortSlots(n, slot, c, step);
    return;
  }
  auto c = [&](i32 a, i32 b) {
    return dir * Compare(StatsDB_GetSlotRecord(v, &slot(a)), StatsDB_GetSlotRecord(v, &slot(b)));
  };
  StatsDB_HeapSortSlots(n, slot, c, step);
}

bool InLeague(const PlayerRecord* r, int league) {
  const i32 team = PR_GetI8(r, PR_TEAM);
  return league ? (team >= 0 && team <= 15) : (team >= 16 && team <= 29);
}

bool Better(i32 candidate, i32 than, StatField f) {
  return f == StatField::QUALIFIED_ERA ? candidate < than : candidate > than;
}

i32 InningsSetting() {
  const u8* pregame = Pregame_GetSettings();
  i32 innings = pregame ? static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_INNINGS)) : 9;
  // The table has rows 0-9 only.
  return innings < 0 ? 0 : innings > 9 ? 9 : innings;
}

i32 TeamGames(const PlayerRecord* r) {
  const u8* team = TeamDB_GetTeam(PR_GetI8(r, PR_TEAM));
  return team ? static_cast<i16>(ReadLE16(team + TR_GAMES)) : 0;
}

bool IsStored(StatField f) { return StatsDB_GetFieldDescriptor(f)->accessor == nullptr; }

}  // namespace

void StatsDB_SortByField(StatField id) { HeapSort(id, 1); }
void StatsDB_SortByFieldReverse(StatField id) { HeapSort(id, -1); }

i32 StatsDB_GetLeagueRank(const PlayerRecord* record, StatField id, int league) {
  const StatsView* v = &gStatsDB.league;
  const i32 mine = StatsDB_GetPlayerField(record, id);
  i32 rank = 1;
  for (u32 i = 0, n = StatsDB_GetViewCount(v); i < n; ++i) {
    const PlayerRecord* r = StatsDB_ViewRecord(v, i);
    if (InLeague(r, league) && Better(StatsDB_GetPlayerField(r, id), mine, id)) ++rank;
  }
  return rank;
}

i32 StatsDB_GetLeagueRankUpTo(const PlayerRecord* record, StatField id, int league, i32 cap) {
  i32 cached = 0;
  if (StatsDB_CachedLeagueRankUpTo(record, id, league, cap, &cached)) return cached;
  const StatsView* v = &gStatsDB.league;
  const i32 mine = StatsDB_GetPlayerField(record, id);
  i32 rank = 1;
  for (u32 i = 0, n = StatsDB_GetViewCount(v); i < n && rank < cap; ++i) {
    const PlayerRecord* r = StatsDB_ViewRecord(v, i);
    if (InLeague(r, league) && Better(StatsDB_GetPlayerField(r, id), mine, id)) ++rank;
  }
  return rank < cap ? rank : cap;
}

i32 StatsDB_GetTeamRank(const PlayerRecord* record, StatField id) {
  const StatsView* v = &gStatsDB.league;
  const i32 mine = StatsDB_GetPlayerField(record, id);
  const i32 team = PR_GetI8(record, PR_TEAM);
  i32 rank = 1;
  for (u32 i = 0, n = StatsDB_GetViewCount(v); i < n; ++i) {
    const PlayerRecord* r = StatsDB_ViewRecord(v, i);
    if (PR_GetI8(r, PR_TEAM) == team && Better(StatsDB_GetPlayerField(r, id), mine, id)) ++rank;
  }
  return rank;
}

PlayerRecord* StatsDB_FindLeagueLeader(StatField id, i32 position, int league, const PlayerRecord* excluded1,
                                       const PlayerRecord* excluded2) {
  const StatsView* v = &gStatsDB.league;
  i32 best = id == StatField::QUALIFIED_ERA ? 9999 : -9999;
  PlayerRecord* leader = nullptr;
  for (u32 i = 0, n = StatsDB_GetViewCount(v); i < n; ++i) {
    PlayerRecord* r = StatsDB_ViewRecord(v, i);
    if (r == excluded1 || r == excluded2 || !InLeague(r, league)) continue;
    if (position != 0 && PR_GetU8(r, PR_POSITION) != static_cast<i32>(position & 0xFF)) continue;
    const i32 value = StatsDB_GetPlayerField(r, id);
    if (Better(value, best, id)) {
      best = value;
      leader = r;
    }
  }
  return leader;
}

int StatsDB_IsBattingQualified(const PlayerRecord* record, StatField id) {
  const i32 team = PR_GetI8(record, PR_TEAM);
  if (team < 0 || team > 29) return 0;
  const u16 f = StatField_Id(id);
  const bool pitcher = PR_IsPitcher(record);
  if (f == 93 || (f >= 95 && f <= 104)) return pitcher ? 0 : 1;
  if (f == 94 || (f >= 105 && f <= 107)) {
    const i32 pa = PR_GetI16(record, PR_ARCH_AB_OR_WINS) + PR_GetI16(record, PR_AT_BATS) +
                   PR_GetI16(record, PR_ARCH_WALKS) + PR_GetI16(record, PR_WALKS);
    return (!pitcher && pa >= 3000) ? 1 : 0;
  }
  if (IsStored(id)) return 1;
  const i32 pa = PR_GetI16(record, PR_AT_BATS) + PR_GetI16(record, PR_WALKS) + PR_GetI8(record, PR_HIT_BY_PITCH);
  const f32 needed = 3.098f * static_cast<f32>(TeamGames(record)) * static_cast<f32>(InningsSetting()) / 9.0f;
  return static_cast<f32>(pa) >= needed ? 1 : 0;
}

int StatsDB_IsPitchingQualified(const PlayerRecord* record, StatField id) {
  const i32 team = PR_GetI8(record, PR_TEAM);
  if (team < 0 || team > 29) return 0;
  const u16 f = StatField_Id(id);
  const bool pitcher = PR_IsPitcher(record);
  if (f == 112) {
    const i32 innings = PR_GetI16(record, PR_ARCH_SB_OR_INNINGS) + PR_GetI16(record, PR_INNINGS);
    return (pitcher && innings >= 1000) ? 1 : 0;
  }
  if ((f >= 108 && f <= 111) || (f >= 113 && f <= 120)) return pitcher ? 1 : 0;
  if (f == 269 || f == 271 || IsStored(id)) return 1;
  i32 games = TeamGames(record);
  if (Playoffs_IsPlayoffMode()) {
    if (Playoffs_GetCurrentSeriesIndex() >= 0) {
      if (!Playoffs_IsTeamInPlayoffs(team)) return 0;
    } else {
      games = 162;
    }
  }
  const i32 outs = PR_GetI16(record, PR_INNINGS) * 3 + PR_GetI8(record, PR_EXTRA_OUTS);
  return static_cast<i64>(outs) * 100 >= static_cast<i64>(STATS_PITCHING_QUALIFICATION[InningsSetting()]) * games
             ? 1
             : 0;
}

// The history chain: entries of 20 bytes, bits 0-12 of the first word the
// next index, bits 0-11 of the second the year. A walk stops at the area's
// size so a damaged chain cannot loop.
i32 StatsDB_GetNewestHistoryIndex(const PlayerRecord* record) {
  const u8* area = gStatsDB.history;
  i32 index = PR_GetI16(record, PR_HISTORY_HEAD);
  if (!area || index <= 0 || index >= static_cast<i32>(STATS_HISTORY_ENTRIES)) return 0;
  for (u32 steps = 0; steps < STATS_HISTORY_ENTRIES; ++steps) {
    const i32 next = ReadLE16(area + index * STATS_HISTORY_ENTRY_SIZE) & 0x1FFF;
    if (next <= 0 || next >= static_cast<i32>(STATS_HISTORY_ENTRIES)) return index;
    index = next;
  }
  return index;
}

i32 StatsDB_GetHistoryYear(i32 index) {
  if (!gStatsDB.history || index <= 0 || index >= static_cast<i32>(STATS_HISTORY_ENTRIES)) return 0;
  return ReadLE16(gStatsDB.history + index * STATS_HISTORY_ENTRY_SIZE + 2) & 0xFFF;
}
