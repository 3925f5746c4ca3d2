// The pitching rotation and the bullpen roles, rebuilt from stamina and
// overall ratings; the turn of the rotation is kept where it can be.
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/roster_local.h"

namespace {

constexpr i32 ROOM = 25;            // starter and reliever candidates kept
constexpr i32 ROTATION_SLOTS = 5;
constexpr i32 STARTER_STAMINA = 75;
constexpr i32 RESTED_ENERGY = 80;

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }

// Highest key first; an exchange only when the next key is strictly higher.
template <class Key>
void SortDescending(PlayerRecord** list, i32 n, Key key) {
  for (i32 pass = 0; pass < n; ++pass)
    for (i32 i = 0; i + 1 < n - pass; ++i)
      if (key(list[i + 1]) > key(list[i])) {
        PlayerRecord* keep = list[i];
        list[i] = list[i + 1];
        list[i + 1] = keep;
      }
}

// The next slot when the due starter is not in the new rotation: the old
// slot while its starter is rested, else the next rested one, else the most
// rested one (the old slot unless another has strictly more energy).
i32 ChooseNextSlot(PlayerRecord* const* rotation, i32 size, i32 old) {
  if (old < 1 || old > ROTATION_SLOTS) old = 1;
  auto energy = [&](i32 slot) { return slot <= size ? B(rotation[slot - 1], PR_ENERGY) : -1; };
  for (i32 step = 0; step < ROTATION_SLOTS; ++step) {
    const i32 slot = (old - 1 + step) % ROTATION_SLOTS + 1;
    if (energy(slot) >= RESTED_ENERGY) return slot;
  }
  i32 best = old;
  for (i32 step = 1; step < ROTATION_SLOTS; ++step) {
    const i32 slot = (old - 1 + step) % ROTATION_SLOTS + 1;
    if (energy(slot) > energy(best)) best = slot;
  }
  return best;
}

void BuildTeamRotation(i32 side, i32 team, u8* t) {
  const i32 old = static_cast<i8>(t[TR_NEXT_ROTATION]);
  t[TR_NEXT_ROTATION] = 1;
  t[TR_ROTATION_SIZE] = 0;
  PlayerRecord* starters[ROOM + ROOM];
  PlayerRecord* relievers[ROOM + ROOM];
  i32 ns = 0, nr = 0;
  PlayerRecord* due = nullptr;
  const StatQuery q[] = {{Q_TEAM, team}, {Q_SIDE, side}, {Q_ACTIVE, 0}, {QUERY_END, 0}};
  Roster_ForEachMatch(q, [&](PlayerRecord* r) {
    if (!PR_IsPitcher(r)) return;
    if (B(r, PR_INJURY_DAYS) == 0 && B(r, PR_DL_DAYS) == 0) {
      if (B(r, PR_STAMINA) >= STARTER_STAMINA) {
        if (ns < ROOM) starters[ns++] = r;
      } else if (nr < ROOM) {
        relievers[nr++] = r;
      }
      if (B(r, PR_ROTATION_SLOT) == old) due = r;
    }
    PR_SetI8(r, PR_ROTATION_SLOT, 0);
  });
  // Too few strong arms: the relievers with the most stamina join, while
  // there are relievers left.
  while (ns < ROTATION_SLOTS && nr > 0) {
    i32 best = 0;
    for (i32 i = 1; i < nr; ++i)
      if (B(relievers[i], PR_STAMINA) > B(relievers[best], PR_STAMINA)) best = i;
    starters[ns++] = relievers[best];
    relievers[best] = relievers[--nr];
  }
  t[TR_ROTATION_SIZE] = ROTATION_SLOTS;
  SortDescending(starters, ns, [](const PlayerRecord* r) { return B(r, PR_OVERALL) + B(r, PR_STAMINA) / 3; });
  const i32 size = ns < ROTATION_SLOTS ? ns : ROTATION_SLOTS;
  bool dueInRotation = false;
  for (i32 i = 0; i < size; ++i) {
    PR_SetI8(starters[i], PR_ROTATION_SLOT, i + 1);
    PR_SetI8(starters[i], PR_STAFF_ROLE, 'S');
    if (starters[i] == due) {
      t[TR_NEXT_ROTATION] = static_cast<u8>(i + 1);
      dueInRotation = true;
    }
  }
  if (!dueInRotation) t[TR_NEXT_ROTATION] = static_cast<u8>(ChooseNextSlot(starters, size, old));
  for (i32 i = ROTATION_SLOTS; i < ns && nr < ROOM; ++i) relievers[nr++] = starters[i];
  SortDescending(relievers, nr, [](const PlayerRecord* r) { return B(r, PR_OVERALL); });
  for (i32 i = 0; i < nr; ++i) {
    const char role = i == 0 ? 'C' : i == 1 ? 'U' : i <= 3 ? 'M' : 'L';
    PR_SetI8(relievers[i], PR_STAFF_ROLE, role);
    PR_SetI8(relievers[i], PR_ROTATION_SLOT, 0);
  }
}

}  // namespace

void RosterAI_BuildRotation(i32 side, i32 firstTeam, i32 lastTeam) {
  for (i32 team = firstTeam; team <= lastTeam; ++team)
    if (u8* t = TeamDB_GetTeam(team)) BuildTeamRotation(side, team, t);
}

i32 Roster_FindFreeRotationSlot(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  const i32 size = t ? static_cast<i8>(t[TR_ROTATION_SIZE]) : 0;
  for (i32 slot = 1; slot <= size; ++slot) {
    const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_POSITION, 1}, {Q_ROTATION, slot}, {QUERY_END, 0}};
    if (!Roster_FirstMatch(q)) return slot;
  }
  return 0;
}

void Roster_FillRotationSlots(i32 team) {
  const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_ROLE, 1}, {Q_ROTATION, 0}, {QUERY_END, 0}};
  Roster_ForEachMatch(q, [&](PlayerRecord* r) { PR_SetI8(r, PR_ROTATION_SLOT, Roster_FindFreeRotationSlot(team)); });
}
