// What only the roster's own files share: query terms and walks over the
// current record view.
#pragma once

#include "league/statsdb.h"

inline constexpr u16 Q_TEAM = StatField_Id(StatField::TEAM);
inline constexpr u16 Q_SIDE = StatField_Id(StatField::GAME_SIDE);
inline constexpr u16 Q_ACTIVE = StatField_Id(StatField::ROSTER_STATUS);  // value 0: majors, off the DL
inline constexpr u16 Q_HEALTHY = StatField_Id(StatField::INJURY_DAYS);   // value 0: no injury days
inline constexpr u16 Q_POSITION = StatField_Id(StatField::POSITION);
inline constexpr u16 Q_ROLE = StatField_Id(StatField::STAFF_ROLE_ORDER);
inline constexpr u16 Q_ROTATION = StatField_Id(StatField::ROTATION_SLOT);

// Calls f(record) for every record of the current view the query matches,
// in view order.
template <class F>
void Roster_ForEachMatch(const StatQuery* query, F f) {
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    f(StatsDB_SlotRecord(s));
}

inline PlayerRecord* Roster_FirstMatch(const StatQuery* query) {
  StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0);
  return s ? StatsDB_SlotRecord(s) : nullptr;
}

inline i32 Roster_Id(const PlayerRecord* r) { return PR_GetI16(r, PR_PLAYER_ID); }
