// What the team ratings, the role strengths and the trade evaluation share:
// a club's players gathered once from the current record view, so that one
// rating walks the league once and the rest of its work runs over the
// club's own forty-odd records.
#pragma once

#include "league/playerrecord.h"
#include "league/statsdb.h"

// Enough for a club's majors, minors and disabled list; a club with more
// keeps the first ones in view order.
inline constexpr i32 RATING_CLUB_MAX = 128;

// A club's players in view order, with each one's place in the view's sort
// list (so that a club changed on trial can be put in view order again).
// Filled by RatingClub_Gather; lives on the caller's stack.
struct RatingClub {
  i32 team;
  i32 dh;  // 1 unless the club's league ('N') plays without a designated hitter
  i32 count;
  PlayerRecord* players[RATING_CLUB_MAX];
  u32 places[RATING_CLUB_MAX];
};

// The players whose team byte is `team`, walking the current view once.
void RatingClub_Gather(RatingClub* club, i32 team);
// Two clubs in one walk (b may equal a).
void RatingClub_GatherTwo(RatingClub* a, i32 teamA, RatingClub* b, i32 teamB);
// The club as it would be after a trade: `out` leaves, `in` joins (each
// found by its place in the current view), in view order.
void RatingClub_Exchange(RatingClub* result, const RatingClub* club, PlayerRecord* const* out, i32 outCount,
                         PlayerRecord* const* in, i32 inCount);

// The ratings of a gathered club (the public forms gather and call these).
i32 Rating_ClubTeamRating(const RatingClub* club, i32 fieldId, int useLineup);
i32 Rating_ClubHittingValue(const RatingClub* club, i32 kind, int useLineup, int bothKinds);
i32 Rating_ClubTopStarters(const RatingClub* club);
i32 Rating_ClubBullpen(const RatingClub* club);
i32 Rating_ClubCloser(const RatingClub* club);
i32 Rating_ClubDefenceValue(const RatingClub* club);
i32 Rating_ClubMinors(const RatingClub* club);
i32 Rating_ClubRoleStrength(const RatingClub* club, i32 role, i32 mode);

// Roster terms over one record.
inline bool Rating_OnMajors(const PlayerRecord* r) { return PR_GetI8(r, PR_MAJOR_ROSTER) > 0; }
inline bool Rating_OffDisabledList(const PlayerRecord* r) { return PR_GetI8(r, PR_DL_DAYS) == 0; }
inline bool Rating_IsActive(const PlayerRecord* r) { return Rating_OnMajors(r) && Rating_OffDisabledList(r); }
inline bool Rating_IsHealthy(const PlayerRecord* r) { return PR_GetI8(r, PR_INJURY_DAYS) <= 0; }
// The batters the ratings count: non-pitchers on the major roster, off the
// disabled list.
inline bool Rating_IsHitter(const PlayerRecord* r) { return !PR_IsPitcher(r) && Rating_IsActive(r); }
