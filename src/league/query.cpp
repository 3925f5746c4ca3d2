/*
 * Selects player records by a query, a list of code and value terms ended by QUERY_END that are
 * joined by "and". StatsDB_MatchQuery tests one record; searching and counting walk the slots of
 * the current view with it, so their results depend on which view is current. Lookup by player id
 * uses a direct index over the league table while the league view is current and a query search
 * otherwise. That index is shared state, filled by StatsDB_BuildIdIndex and rebuilt by a lookup
 * that meets a stale entry.
 */
#include <cstring>

#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"

namespace {

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }

bool OnMajors(const PlayerRecord* r) { return B(r, PR_MAJOR_ROSTER) > 0; }
bool OnDL(const PlayerRecord* r) { return B(r, PR_DL_DAYS) > 0; }

// Either sign is enough: a player without a lineup position still counts as used when that side
// has a statistics line for him.
bool UsedInGame(const PlayerRecord* r, i32 side) {
  return Lineup_GetPositionOfPlayer(side, r) != 0 || GStats_FindPlayerLine(side, r) != nullptr;
}

// The outcome of one term; `decides` is set by the terms that end the
// whole test with their own outcome.
bool TermHolds(const PlayerRecord* r, const StatQuery& t, bool* decides) {
  const i32 v = t.value;
  const bool pitcher = PR_IsPitcher(r);
  switch (t.code) {
    case 1: return PR_GetI16(r, PR_PLAYER_ID) == v;
    case 8: return B(r, PR_TEAM) == v;
    // Ignores the value. Teams -2 and -3 fail; -1 and the All-Star teams pass.
    case 9: return B(r, PR_TEAM) >= -1;
    case 10: return B(r, PR_GAME_SIDE) == v;
    case 16: return B(r, PR_CONTRACT_YEARS) <= v;
    case 33: return B(r, PR_OVERALL) >= v;
    // Strictly older than the value: with 25, age 26 passes and age 25 does not. Compared
    // unsigned, so a value of -1 matches no age.
    case 184: return static_cast<u32>(v) < static_cast<u32>(B(r, PR_AGE));
    case 187: return B(r, PR_POS_NODH_VS_R) == v;
    case 188: return B(r, PR_POS_NODH_VS_L) == v;
    case 189: return B(r, PR_POS_DH_VS_R) == v;
    case 190: return B(r, PR_POS_DH_VS_L) == v;
    case 191:
      return B(r, PR_ORDER_NODH_VS_L) || B(r, PR_ORDER_NODH_VS_R) || B(r, PR_ORDER_DH_VS_L) ||
             B(r, PR_ORDER_DH_VS_R);
    case 192: return B(r, PR_ROTATION_SLOT) == v;
    case 193: {
      if (!pitcher) return false;
      const char role = PR_GetChar(r, PR_STAFF_ROLE);
      switch (v) {
        case 0: return true;
        case 1: return role == 'S';
        case 2: return role != 'S' && role != 'C';
        case 3: return role == 'C';
        default: return false;
      }
    }
    case 194:
    case 195: {
      if (!pitcher) return false;
      const char type = PR_GetChar(r, PR_PITCHER_TYPE);
      switch (v) {
        case 0: return true;
        case 1: return type == 'S';
        // The one difference between the two codes: type 'C' passes 194 and fails 195.
        case 2: return t.code == 194 ? type != 'S' : (type != 'S' && type != 'C');
        case 3: return type == 'C';
        default: return true;
      }
    }
    case 196: return B(r, PR_POSITION) == v;
    case 198: {
      const i32 p = B(r, PR_POSITION);
      // The outfield positions stand for each other: a 7 matches a query for 9. Other positions
      // must be equal.
      const bool outfield = p >= 7 && p <= 9;
      return p == v || (outfield && v >= 7 && v <= 9);
    }
    case 199:
      switch (v) {
        case 0: return OnMajors(r) && B(r, PR_DL_DAYS) == 0;
        case 1: return !OnMajors(r) && B(r, PR_DL_DAYS) == 0;
        case 2: return OnDL(r);
        default: return true;
      }
    case 213:
      if (v == 0) return B(r, PR_INJURY_DAYS) <= 0;
      return B(r, PR_INJURY_DAYS) != 0 || B(r, PR_DL_DAYS) != 0;
    case QUERY_ANY: return true;
    case QUERY_LEAGUE: {
      const u8* team = TeamDB_GetTeam(B(r, PR_TEAM));
      const i32 team_index = B(r, PR_TEAM);
      if (team_index < 0 || team_index > 29 || !team) return false;
      // 2 accepts both leagues, 0 wants 'N', and other values want anything but 'N'.
      switch (v & 0xFF) {
        case 2: return true;
        case 0: return team[TR_LEAGUE] == 'N';
        default: return team[TR_LEAGUE] != 'N';
      }
    }
    case QUERY_NOT_YET_USED: return !UsedInGame(r, static_cast<i8>(v));
    case QUERY_USED: return UsedInGame(r, static_cast<i8>(v));
    case QUERY_POSITION_NOT: return B(r, PR_POSITION) != v;
    case QUERY_POSITION_MASK: {
      const i32 p = B(r, PR_POSITION);
      // Bit p stands for position p: mask 0x380 has bits 7, 8 and 9 and selects the outfield. The
      // range test comes first because a shift by a negative count or by 32 is undefined.
      return p >= 0 && p < 32 && ((static_cast<u32>(v) >> p) & 1u);
    }
    case QUERY_IN_LINEUP: return Lineup_GetPositionOfPlayer(static_cast<i8>(v), r) != 0;
    case QUERY_NOT_IN_LINEUP: return Lineup_GetPositionOfPlayer(static_cast<i8>(v), r) == 0;
    case QUERY_SALARY_AT_LEAST: return PR_GetI16(r, PR_SALARY) >= v;
    // Ends the whole test, so terms placed after it are never read. Put it last in a query.
    case QUERY_WARMING_UP:
    case QUERY_NOT_WARMING_UP: {
      *decides = true;
      const bool warming = Bullpen_IsWarmingUp(PR_GetI16(r, PR_PLAYER_ID), ListView_GetView(0)) != 0;
      return t.code == QUERY_WARMING_UP ? warming : !warming;
    }
    case QUERY_BATTING_LIST: return PR_GetI16(r, PR_AT_BATS) != 0 || (OnMajors(r) && !pitcher);
    case QUERY_PITCHING_LIST: return OnMajors(r) || PR_GetI16(r, PR_INNINGS) != 0;
    // An unknown code holds and so does not narrow the search.
    default: return true;
  }
}

}  // namespace

// The query must not be null. One with only QUERY_END matches every record.
int StatsDB_MatchQuery(const PlayerRecord* record, const StatQuery* query) {
  for (const StatQuery* t = query; t->code != QUERY_END; ++t) {
    bool decides = false;
    const bool holds = TermHolds(record, *t, &decides);
    if (decides || !holds) return holds ? 1 : 0;
  }
  return 1;
}

// A null slot starts at the view's first; otherwise the search starts after the given slot, so
// passing the last result continues it. `skip` is the number of matches to pass over.
StatsSlot* StatsDB_NextMatch(StatsSlot* slot, const StatQuery* query, i32 skip) {
  const StatsView* v = gStatsDB.current;
  if (!v || !v->first) return nullptr;
  for (StatsSlot* s = slot ? slot + 1 : v->first; s <= v->last; ++s) {
    if (StatsDB_MatchQuery(StatsDB_GetSlotRecord(v, s), query)) {
      if (skip == 0) return s;
      --skip;
    }
  }
  return nullptr;
}

i32 StatsDB_CountMatches(StatsSlot* slot, const StatQuery* query, i32 skip) {
  i32 n = 0;
  // Only the first call skips: 10 matches with skip 3 count 7.
  for (StatsSlot* s = StatsDB_NextMatch(slot, query, skip); s; s = StatsDB_NextMatch(s, query, 0)) ++n;
  return n;
}

namespace {

// Player id (i16) -> 1 + the league table index of the first record with
// that id, 0 for none: 128 KB, rebuilt whenever the table's records are
// replaced (every load and restore, through StatsDB_BuildSortList).
u16 sIdIndex[0x10000];

// Maps negative ids to the upper half of the index: -1 takes entry 65535.
u32 IdSlot(i32 id) { return static_cast<u16>(static_cast<i16>(id)); }

}  // namespace

void StatsDB_BuildIdIndex() {
  std::memset(sIdIndex, 0, sizeof sIdIndex);
  const StatsView* league = StatsDB_GetLeagueView();
  const u32 count = StatsDB_GetViewCount(league);
  // Walks downwards so that the lowest index is written last and stays.
  for (u32 i = count; i-- > 0;)  // the first of equal ids wins
    sIdIndex[IdSlot(PR_GetI16(StatsDB_ViewRecord(league, i), PR_PLAYER_ID))] = static_cast<u16>(i + 1);
}

PlayerRecord* StatsDB_FindLeaguePlayerById(i32 id) {
  // Without this, 65537 would wrap onto the entry of id 1.
  if (id < -32768 || id > 32767) return nullptr;
  const StatsView* league = StatsDB_GetLeagueView();
  // The second round follows a rebuild. An entry of 0 answers at once, without one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const u32 at = sIdIndex[IdSlot(id)];
    if (at == 0) return nullptr;
    if (at <= StatsDB_GetViewCount(league)) {
      PlayerRecord* r = StatsDB_ViewRecord(league, at - 1);
      if (PR_GetI16(r, PR_PLAYER_ID) == id) return r;
    }
    // A record's id changed under the index: take it again.
    StatsDB_BuildIdIndex();
  }
  return nullptr;
}

PlayerRecord* StatsDB_FindPlayerById(i32 id) {
  // The league view always holds the whole table (sorting only reorders
  // it): the index answers. The game view holds 50 copies at most.
  if (StatsDB_GetCurrentView() == StatsDB_GetLeagueView()) return StatsDB_FindLeaguePlayerById(id);
  const StatQuery q[] = {{StatField_Id(StatField::PLAYER_ID), id}, {QUERY_END, 0}};
  StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0);
  return s ? StatsDB_SlotRecord(s) : nullptr;
}

PlayerRecord* StatsDB_GetPlayerById(i32 id) { return StatsDB_FindPlayerById(id); }

// Searches the current view, whichever it is; the id index is not used.
PlayerRecord* StatsDB_FindGamePlayerById(i32 id, i32 side) {
  const StatQuery q[] = {{StatField_Id(StatField::PLAYER_ID), id}, {StatField_Id(StatField::GAME_SIDE), side}, {QUERY_END, 0}};
  StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0);
  return s ? StatsDB_SlotRecord(s) : nullptr;
}

// The end term is copied too, so the destination needs room for it.
void StatsDB_CopyQuery(StatQuery* destination, const StatQuery* source) {
  do {
    *destination++ = *source;
  } while ((source++)->code != QUERY_END);
}

// Returns the first such term, inside the caller's query. QUERY_END itself cannot be found.
StatQuery* StatsDB_FindQueryTerm(StatQuery* query, u16 code) {
  if (!query) return nullptr;
  for (StatQuery* t = query; t->code != QUERY_END; ++t)
    if (t->code == code) return t;
  return nullptr;
}

// Does nothing when the term is absent; it is not added.
void StatsDB_SetQueryValue(StatQuery* query, u16 code, i32 value) {
  if (StatQuery* t = StatsDB_FindQueryTerm(query, code)) t->value = value;
}
