// The trade offer table and the move of two player lists between clubs.
#include "base/rand.h"
#include "league/statsdb.h"
#include "roster/lineup.h"
#include "roster/lineup_variant.h"
#include "roster/rating.h"
#include "roster/trade.h"
#include "screens/listview.h"
#include "season/schedule.h"
#include "season/season.h"

namespace {

// The trade being shown or built, one row per club, and the keep-once
// flag: cleared by Trade_ClearOffers, never saved.
TradeOfferTable sOffers;
u32 sKeepOnce = 0;

// An index outside the table gives null, and the callers below test for it, so a bad club number
// makes them do nothing or return an empty result.
u32* Row(i32 club) { return club >= 0 && club < TRADE_CLUBS ? sOffers.rows[club] : nullptr; }

constexpr u16 ATTACHMENT = PR_TEAM_MOOD_A;  // how much his club holds on to him
constexpr u16 ATTITUDE = PR_TEAM_MOOD_B;

// Keeps a mood within -99 to 99, well inside the signed byte it is stored in.
i32 Clamp99(i32 v) { return v < -99 ? -99 : v > 99 ? 99 : v; }

// A real move's fresh start with the new club.
void Arrive(PlayerRecord* r, bool openingDay) {
  PR_SetI8(r, ATTITUDE, Rand_Int(&gRandSecond) % 21);
  // A third of his overall plus a small random part: an overall of 90 gives 30 before the random
  // part.
  PR_SetI8(r, ATTACHMENT, Rating_GetOverall(r) / 3 + Rand_Int(&gRandSecond) % 11);
  PR_SetI8(r, PR_YEARS_WITH_CLUB, openingDay ? 0 : -1);
  for (const LineupVariantFields& v : LINEUP_VARIANTS) {
    PR_SetI8(r, v.position, 0);
    PR_SetI8(r, v.battingOrder, 0);
    PR_SetI8(r, v.startShare, 0);
    // A backup is emptied with -1, while the other lineup fields are emptied with 0.
    PR_SetI16(r, v.backup, -1);
  }
}

}  // namespace

void Trade_ClearOffers() {
  // The flag is spent by the call it protects: this call keeps the table and lowers the flag, and
  // the next one clears the table.
  if (sKeepOnce) {
    sKeepOnce = 0;
    return;
  }
  sOffers = TradeOfferTable{};
}

void Trade_SetKeepOnce(int keep) { sKeepOnce = keep ? 1u : 0u; }
int Trade_IsKeepOnce() { return sKeepOnce ? 1 : 0; }

void Trade_AddOffered(i32 club, const PlayerRecord* player) {
  u32* row = Row(club);
  const u32 ref = Lineup_RefOf(player);
  if (!row || !ref) return;
  // Takes the first free slot. A full row stays as it is with no report to the caller, and a
  // player already listed takes a second slot.
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i)
    if (row[i] == 0) {
      row[i] = ref;
      return;
    }
}

void Trade_RemoveOffered(i32 club, const PlayerRecord* player) {
  u32* row = Row(club);
  const u32 ref = Lineup_RefOf(player);
  if (!row || !ref) return;
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i) {
    if (row[i] != ref) continue;
    // Closes the gap so that used slots stay together at the front, which Trade_CountOffered
    // relies on: removing B from A, B, C, 0 leaves A, C, 0, 0.
    for (i32 j = i; j + 1 < TRADE_LIST_MAX; ++j) row[j] = row[j + 1];
    row[TRADE_LIST_MAX - 1] = 0;
    return;
  }
}

PlayerRecord* Trade_GetOfferedPlayer(i32 club, i32 slot) {
  const u32* row = Row(club);
  return row && slot >= 0 && slot < TRADE_LIST_MAX ? Lineup_ResolveRef(row[slot]) : nullptr;
}

i32 Trade_CountOffered(i32 club) {
  const u32* row = Row(club);
  i32 n = 0;
  while (row && n < TRADE_LIST_MAX && row[n]) ++n;
  return n;
}

i32 Trade_GetBestOfferedOverall(i32 club) {
  // An empty row, or one whose references do not resolve, answers -1.
  i32 best = -1;
  for (i32 i = 0; i < Trade_CountOffered(club); ++i)
    if (const PlayerRecord* r = Trade_GetOfferedPlayer(club, i)) {
      const i32 overall = Rating_GetOverall(r);
      if (overall > best) best = overall;
    }
  return best;
}

void Trade_LowerOfferedAttitude(i32 club) {
  // Each call costs 3 points down to the floor: 10 becomes 7, while -98 would be -101 and is held
  // at -99.
  for (i32 i = 0; i < Trade_CountOffered(club); ++i)
    if (PlayerRecord* r = Trade_GetOfferedPlayer(club, i)) PR_SetI8(r, ATTITUDE, Clamp99(PR_GetI8(r, ATTITUDE) - 3));
}

void Trade_RefreshScreen(int resort) {
  for (i32 side = 0; side < 2; ++side) ListView_RateTeamForTrade(side, Season_GetSideTeam(side));
  // The next Trade_ClearOffers therefore really empties the table.
  sKeepOnce = 0;
  if (resort) ListView_ResortFocused();
}

void Trade_MovePlayers(i32 a, i32 countA, PlayerRecord* const* listA, i32 b, i32 countB, PlayerRecord* const* listB,
                       int real) {
  // Both lists change club in either mode. Trade_EvaluateOffer relies on this for its trial,
  // calling once to swap and once more with the lists exchanged to swap back.
  for (i32 i = 0; i < countA; ++i) StatsDB_SetPlayerTeam(listA[i], b, real);
  for (i32 i = 0; i < countB; ++i) StatsDB_SetPlayerTeam(listB[i], a, real);
  // A trial ends here, because moods, years and lineup slots overwritten by Arrive could not be
  // restored by a second call.
  if (!real) return;
  const bool openingDay = Season_IsOpeningDay() != 0;
  for (i32 i = 0; i < countA; ++i) Arrive(listA[i], openingDay);
  for (i32 i = 0; i < countB; ++i) Arrive(listB[i], openingDay);
}
