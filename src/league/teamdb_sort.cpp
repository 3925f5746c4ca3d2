// Queries, sorts and ranks over the team view, the rotation's next
// starter, and the ordering of a player's field ids by value.
#include <utility>

#include "league/heapsort.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"

namespace {

// The field the last team sort was made by: the TeamDB state, kept until
// the next sort.
i32 sSortField = 0;

// Division codes of query code 383, by value 0-8: league letter x 256 +
// division letter; 8 is a code no team has.
constexpr u16 DIVISION_CODES[9] = {
    'N' * 256 + 'W', 'N' * 256 + 'C', 'N' * 256 + 'E', 'N' * 256 + 'Z',
    'A' * 256 + 'W', 'A' * 256 + 'C', 'A' * 256 + 'E', 'A' * 256 + 'Z', 0xFFFF,
};

// Longest team query the walker copies; longer queries are cut here (the
// player queries have no longer form).
constexpr u32 TEAM_QUERY_TERMS = 16;

bool TermHolds(const u8* team, const StatQuery& t) {
  switch (t.code) {
    case 8: return static_cast<i8>(team[TR_INDEX]) == t.value;
    case QUERY_LEAGUE:
      switch (t.value) {
        case 2: return true;
        case 0: return team[TR_LEAGUE] == 'N';
        default: return team[TR_LEAGUE] != 'N';
      }
    case TEAM_QUERY_DIVISION: return team[TR_LEAGUE] * 256 + team[TR_DIVISION] == t.value;
    default: return true;
  }
}

bool Matches(const u8* team, const StatQuery* query) {
  for (const StatQuery* t = query; t->code != QUERY_END; ++t)
    if (!TermHolds(team, *t)) return false;
  return true;
}

i32 CompareNames(const u8* x, const u8* y) {
  for (u32 i = TR_NAME; i < TR_NEXT_ROTATION; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    if (x[i] == 0) return 0;
  }
  return 0;
}

// c(x, y) > 0 when x belongs after y in TeamDB_SortByField's order.
i32 Compare(const u8* x, const u8* y) {
  const i32 id = sSortField;
  switch (TeamDB_GetFieldType(id)) {
    case FIELD_F32: {
      const f32 fx = TeamDB_GetFieldFloat(x, id), fy = TeamDB_GetFieldFloat(y, id);
      if (fx != fy) return fx < fy ? 1 : -1;
      return CompareNames(x, y);
    }
    case FIELD_TEXT: {
      const char* tx = TeamDB_GetFieldText(x, id);
      const char* ty = TeamDB_GetFieldText(y, id);
      for (;; ++tx, ++ty) {
        if (*tx != *ty) return static_cast<u8>(*tx) < static_cast<u8>(*ty) ? -1 : 1;
        if (*tx == 0) return 0;
      }
    }
    default: {
      const i32 vx = TeamDB_GetField(x, id), vy = TeamDB_GetField(y, id);
      if (vx != vy) return vx < vy ? 1 : -1;
      return CompareNames(x, y);
    }
  }
}

// The heap sort of the player views, over the 30 team slots, without the
// sound updates; `dir` -1 reverses every comparison.
void HeapSort(i32 id, i32 dir) {
  sSortField = id;
  if (TeamDB_GetFieldType(id) == FIELD_CHAR) return;  // no comparator for characters
  TeamView* v = TeamDB_GetView();
  if (!v->first) return;
  const i32 n = static_cast<i32>(v->last - v->first) + 1;
  if (n < 2) return;
  auto slot = [&](i32 k) -> u32& { return v->first[k - 1]; };
  auto c = [&](i32 a, i32 b) { return dir * Compare(TeamDB_SlotTeam(&slot(a)), TeamDB_SlotTeam(&slot(b))); };
  StatsDB_HeapSortSlots(n, slot, c, [] {});
}

f32 ValueAsFloat(const u8* team, i32 id) {
  return TeamDB_IsFieldNotFloat(id) ? static_cast<f32>(TeamDB_GetField(team, id)) : TeamDB_GetFieldFloat(team, id);
}

}  // namespace

u32* TeamDB_NextMatch(u32* slot, const StatQuery* query, i32 skip) {
  TeamView* v = TeamDB_GetView();
  if (!v->first) return nullptr;
  StatQuery terms[TEAM_QUERY_TERMS + 1];
  u32 n = 0;
  for (; n < TEAM_QUERY_TERMS && query[n].code != QUERY_END; ++n) {
    terms[n] = query[n];
    if (terms[n].code == TEAM_QUERY_DIVISION && terms[n].value >= 0 && terms[n].value < 9)
      terms[n].value = DIVISION_CODES[terms[n].value];
  }
  terms[n] = {QUERY_END, 0};
  for (u32* s = slot ? slot + 1 : v->first; s <= v->last; ++s) {
    if (Matches(TeamDB_SlotTeam(s), terms)) {
      if (skip == 0) return s;
      --skip;
    }
  }
  return nullptr;
}

void TeamDB_SortByField(i32 id) { HeapSort(id, 1); }
void TeamDB_SortByFieldReverse(i32 id) { HeapSort(id, -1); }

i32 TeamDB_GetLeagueRank(const u8* team, i32 id) {
  const bool lowerIsBetter = id == TF_ERRORS || id == TF_ERA || id == TF_HOME_RUNS_ALLOWED;
  const f32 mine = ValueAsFloat(team, id);
  i32 rank = 1;
  // The clubs of the team view: the rows after them belong to no league race.
  const TeamView* view = TeamDB_GetView();
  if (!view->first) return rank;
  for (const u32* slot = view->first; slot <= view->last; ++slot) {
    const u8* other = TeamDB_SlotTeam(slot);
    if (other[TR_LEAGUE] != team[TR_LEAGUE]) continue;
    const f32 v = ValueAsFloat(other, id);
    if (lowerIsBetter ? v < mine : v > mine) ++rank;
  }
  return rank;
}

PlayerRecord* TeamDB_GetRotationStarter(i32 team, i32 offset) {
  const u8* t = TeamDB_GetTeam(team);
  if (!t) return nullptr;
  const i32 slot = (((static_cast<i8>(t[TR_NEXT_ROTATION]) - 1 + offset) % 5) + 5) % 5 + 1;
  const StatQuery query[] = {{StatField_Id(StatField::TEAM), team},
                             {StatField_Id(StatField::GAME_SIDE), 0},
                             {StatField_Id(StatField::ROSTER_STATUS), 0},
                             {StatField_Id(StatField::ROTATION_SLOT), slot},
                             {QUERY_END, 0}};
  StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0);
  return s ? StatsDB_SlotRecord(s) : nullptr;
}

int StatsDB_SortFieldIdsByValue(const PlayerRecord* record, i32* ids) {
  if (!ids || ids[0] == 0) return 1;
  i32 n = 0;
  while (ids[n] != 0) ++n;
  for (i32 pass = 0; pass < n - 1; ++pass)
    for (i32 i = 0; i + 1 < n - pass; ++i)
      if (StatsDB_GetPlayerField(record, static_cast<StatField>(ids[i])) <
          StatsDB_GetPlayerField(record, static_cast<StatField>(ids[i + 1])))
        std::swap(ids[i], ids[i + 1]);
  return 0;
}
