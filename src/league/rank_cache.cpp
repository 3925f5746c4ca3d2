// The league's best values of a few fields, kept while a game is on.
//
// A batter's plate asks for his rank in four fields, counted up to 6, at
// every introduction; a full scan of the league table for each costs more
// than a step can spare. While a game is on, the league table's records do
// not change: the game's players are copies in the game team block, and
// only the end of the game writes them back. So the five best values of a
// field in a league are taken once per game, and a rank up to 6 is read
// from them: the players better than a value are the first ones of the
// league sorted best first, so the count of the five best values that beat
// it is exactly min(players better, 5).
//
// Everything that replaces or writes league records while the game view
// is current (a load or restore, the game block built, restored or
// ended, a game line counted into a league record) calls
// StatsDB_NoteLeagueChanged; the key also holds the league table, the
// season and playoff records' presence and every team's games played, the
// other inputs of the qualified fields.
#include <cstring>

#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"

namespace {

constexpr i32 BEST_KEPT = 5;
constexpr i32 ENTRIES = 8;

struct BestValues {
  StatField field;
  i32 league;
  i32 count;  // values kept, at most BEST_KEPT
  i32 value[BEST_KEPT];
};

struct CacheKey {
  u32 serial;
  const u8* header;
  u32 records;
  u32 teamGames;  // a digest of every team's games played
  u8 season, playoffs;
  bool operator==(const CacheKey&) const = default;
};

u32 sSerial = 1;
CacheKey sKey{};
BestValues sEntries[ENTRIES];
i32 sUsed = 0;
i32 sNext = 0;  // the entry a new field replaces once all are used

bool InLeague(const PlayerRecord* r, int league) {
  const i32 team = PR_GetI8(r, PR_TEAM);
  return league ? (team >= 0 && team <= 15) : (team >= 16 && team <= 29);
}

bool Better(i32 candidate, i32 than, StatField f) {
  return f == StatField::QUALIFIED_ERA ? candidate < than : candidate > than;
}

CacheKey CurrentKey() {
  const StatsView* v = &gStatsDB.league;
  u32 digest = 2166136261u;
  for (u32 t = 0, n = TeamDB_GetCount(); t < n; ++t) {
    const u8* team = TeamDB_GetTeam(static_cast<i32>(t));
    digest = (digest ^ (team ? ReadLE16(team + TR_GAMES) : 0xFFFFu)) * 16777619u;
  }
  return {sSerial, v->header, StatsDB_GetViewCount(v), digest, static_cast<u8>(Season_GetRecord() != nullptr),
          static_cast<u8>(Playoffs_GetRecord() != nullptr)};
}

const BestValues& Build(BestValues& e, StatField id, int league) {
  e.field = id;
  e.league = league;
  e.count = 0;
  const StatsView* v = &gStatsDB.league;
  for (u32 i = 0, n = StatsDB_GetViewCount(v); i < n; ++i) {
    const PlayerRecord* r = StatsDB_ViewRecord(v, i);
    if (!InLeague(r, league)) continue;
    const i32 value = StatsDB_GetPlayerField(r, id);
    if (e.count == BEST_KEPT && !Better(value, e.value[BEST_KEPT - 1], id)) continue;
    i32 at = e.count < BEST_KEPT ? e.count++ : BEST_KEPT - 1;
    for (; at > 0 && Better(value, e.value[at - 1], id); --at) e.value[at] = e.value[at - 1];
    e.value[at] = value;
  }
  return e;
}

const BestValues& Find(StatField id, int league) {
  const CacheKey key = CurrentKey();
  if (!(key == sKey)) {
    sKey = key;
    sUsed = 0;
    sNext = 0;
  }
  for (i32 i = 0; i < sUsed; ++i)
    if (sEntries[i].field == id && sEntries[i].league == league) return sEntries[i];
  if (sUsed < ENTRIES) return Build(sEntries[sUsed++], id, league);
  BestValues& e = sEntries[sNext];
  sNext = (sNext + 1) % ENTRIES;
  return Build(e, id, league);
}

}  // namespace

void StatsDB_NoteLeagueChanged() { ++sSerial; }

bool StatsDB_CachedLeagueRankUpTo(const PlayerRecord* record, StatField id, int league, i32 cap, i32* rank) {
  if (cap > BEST_KEPT + 1 || StatsDB_GetCurrentView() != StatsDB_GetGameView() || !gStatsDB.league.header)
    return false;
  const BestValues& best = Find(id, league);
  const i32 mine = StatsDB_GetPlayerField(record, id);
  i32 r = 1;
  for (i32 i = 0; i < best.count && r < cap && Better(best.value[i], mine, id); ++i) ++r;
  *rank = r < cap ? r : cap;
  return true;
}
