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

// The roster terms of the rules: a player belongs to a club by his team
// byte; byte 190 of 1 or more is the major roster; disabled-list days
// (byte 213) take him off the active roster; injury days (byte 196) make
// him hurt, on any roster.
inline bool Roster_IsMajor(const PlayerRecord* r) { return PR_GetI8(r, PR_MAJOR_ROSTER) >= 1; }
inline bool Roster_IsOnDL(const PlayerRecord* r) { return PR_GetI8(r, PR_DL_DAYS) > 0; }
inline bool Roster_IsActiveMajor(const PlayerRecord* r) { return Roster_IsMajor(r) && !Roster_IsOnDL(r); }
inline bool Roster_IsActiveMinor(const PlayerRecord* r) { return !Roster_IsMajor(r) && !Roster_IsOnDL(r); }
inline bool Roster_IsHurt(const PlayerRecord* r) { return PR_GetI8(r, PR_INJURY_DAYS) > 0; }
inline bool Roster_IsStarter(const PlayerRecord* r) { return PR_IsPitcher(r) && PR_GetChar(r, PR_STAFF_ROLE) == 'S'; }
inline bool Roster_IsCloser(const PlayerRecord* r) { return PR_IsPitcher(r) && PR_GetChar(r, PR_STAFF_ROLE) == 'C'; }

// Calls f(record) for every player of the club (team -1: the free agents)
// in the current view's order.
template <class F>
void Roster_ForEachOfClub(i32 club, F f) {
  const StatQuery q[] = {{Q_TEAM, club}, {QUERY_END, 0}};
  Roster_ForEachMatch(q, f);
}

// Players of the club for whom the test holds.
template <class P>
i32 Roster_CountOfClub(i32 club, P test) {
  i32 n = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (test(r)) ++n;
  });
  return n;
}

// A search over the club: the record with the greatest key (strictly, the
// first of equals); keys of players the filter refuses are not looked at.
template <class P, class K>
PlayerRecord* Roster_BestOfClub(i32 club, P filter, K key) {
  PlayerRecord* best = nullptr;
  i32 bestKey = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!filter(r)) return;
    const i32 k = key(r);
    if (!best || k > bestKey) best = r, bestKey = k;
  });
  return best;
}

// Whether a player fits a position code of the searches.
inline bool Roster_FitsCode(const PlayerRecord* r, i32 code) {
  const i32 position = PR_GetI8(r, PR_POSITION);
  switch (code) {
    case -1: return Roster_IsCloser(r);
    case 0: return PR_IsPitcher(r) && !Roster_IsStarter(r) && !Roster_IsCloser(r);
    case 1: return Roster_IsStarter(r);
    default: return position == code;
  }
}

// The per-club mark set while that club's automatic fix runs: a check and
// fix of the club asked for meanwhile (the hurt-hitter search asks for one)
// returns at once, so the chain through it ends.
bool Roster_IsFixRunning(i32 club);
// Notes a player the running fix moved; the fix's line in the test game log
// names them.
void Roster_NoteMove(const PlayerRecord* player);
// 1 when the player holds a position in that lineup variant.
bool Roster_IsPositionHeld(const PlayerRecord* r, int dh, int rightHanded);
