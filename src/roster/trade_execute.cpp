// Carrying out an agreed trade (the trade screen's or one between two
// computer clubs) and staging a computer club's offer for the user.
#include "franchise/career.h"
#include "franchise/season_books.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/rating_local.h"
#include "roster/roster_check.h"
#include "roster/roster_moves.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "roster/trade_local.h"
#include "screens/listview.h"
#include "season/season.h"
#include "sound/sound.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;

i32 TeamOf(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM); }
bool IsComputerRun(i32 club) { return Season_GetUserSlotOfTeam(club) < 0; }

// News 5 for every player of the list, naming the club he left.
void NewsOfList(i32 count, PlayerRecord* const* list, i32 left) {
  for (i32 i = 0; i < count; ++i) Franchise_AddNewsEntry(TRADE_NEWS_TRADED, Franchise_GetCurrentDate(), list[i], left);
}

// The change of club a's active major roster when `out` leaves it and `in`
// joins it: pitchers into p, position players into h.
void NetChange(i32 countOut, PlayerRecord* const* out, i32 countIn, PlayerRecord* const* in, i32* p, i32* h) {
  *p = *h = 0;
  auto count = [&](const PlayerRecord* r, i32 delta) {
    if (!Rating_IsActive(r)) return;
    (PR_IsPitcher(r) ? *p : *h) += delta;
  };
  for (i32 i = 0; i < countOut; ++i) count(out[i], -1);
  for (i32 i = 0; i < countIn; ++i) count(in[i], +1);
}

void CountCareer(i32 club, i32 away, i32 acquired) {
  u8* team = TeamDB_GetTeam(club);
  if (!team) return;
  GMCareer_AddPlayersTradedAway(team, away);
  GMCareer_AddPlayersAcquired(team, acquired);
}

// The hitting and pitching team ratings together, as the owner judges a
// trade.
i32 HitPitchRating(i32 club) {
  return Rating_GetTeamRating(RATING_TEAM_HITTING, club, 0) + Rating_GetTeamRating(RATING_TEAM_PITCHING, club, 0);
}

}  // namespace

i32 Trade_CopyRow(i32 club, PlayerRecord** out) {
  const i32 n = Trade_CountOffered(club);
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i) out[i] = i < n ? Trade_GetOfferedPlayer(club, i) : nullptr;
  return n;
}

void Trade_ExecuteCpuTrade(i32 countA, i32 countB, PlayerRecord* const* listA, PlayerRecord* const* listB) {
  if (countA <= 0 || countB <= 0 || !listA || !listB) return;
  const i32 a = TeamOf(listA[0]), b = TeamOf(listB[0]);
  Trade_MovePlayers(a, countA, listA, b, countB, listB, 1);
  NewsOfList(countA, listA, a);
  NewsOfList(countB, listB, b);
  i32 p = 0, h = 0;
  NetChange(countA, listA, countB, listB, &p, &h);
  if (IsComputerRun(b)) Roster_AutoAdjust(b, p, h);
  Audio_Update(STEP);
  if (IsComputerRun(a)) Roster_AutoAdjust(a, -p, -h);
  CountCareer(a, countA, countB);
  CountCareer(b, countB, countA);
}

void Trade_ExecuteScreenTrade(int refresh) {
  const i32 s0 = Season_GetSideTeam(0), s1 = Season_GetSideTeam(1);
  PlayerRecord* r0[TRADE_LIST_MAX];
  PlayerRecord* r1[TRADE_LIST_MAX];
  const i32 n0 = Trade_CopyRow(s0, r0), n1 = Trade_CopyRow(s1, r1);

  // The owner's view of the trade, when the user's club is on a side.
  const i32 user = Franchise_GetUserTeam();
  const i32 judged = GMCareer_IsActive() ? (s0 == user ? s0 : s1 == user ? s1 : -1) : -1;
  if (judged >= 0) {
    if (u8* team = TeamDB_GetTeam(judged)) {
      team[TR_HITTING_RATING] = static_cast<u8>(Rating_GetTeamRating(RATING_TEAM_HITTING, judged, 0));
      team[TR_PITCHING_RATING] = static_cast<u8>(Rating_GetTeamRating(RATING_TEAM_PITCHING, judged, 0));
    }
    const i32 u = Trade_GetBestOfferedOverall(judged);
    const i32 o = Trade_GetBestOfferedOverall(judged == s0 ? s1 : s0);
    if (u >= 90 && o < u - 7)
      GMCareer_OnOwnerEvent(TRADE_OWNER_GAVE_STAR, 0);
    else if (o >= 90 && u < o - 7)
      GMCareer_OnOwnerEvent(TRADE_OWNER_GOT_STAR, 0);
  }

  Trade_MovePlayers(s0, n0, r0, s1, n1, r1, 1);
  CountCareer(s0, n0, n1);
  CountCareer(s1, n1, n0);
  NewsOfList(n0, r0, s0);
  NewsOfList(n1, r1, s1);
  i32 p = 0, h = 0;
  NetChange(n0, r0, n1, r1, &p, &h);
  Roster_CheckAndFix(s0, 1);
  if (IsComputerRun(s1)) Roster_AutoAdjust(s1, p, h);
  if (IsComputerRun(s0)) Roster_AutoAdjust(s0, -p, -h);

  if (refresh) {
    ListView_RateTeamForTrade(0, s0);
    ListView_RateTeamForTrade(1, s1);
    ListView_ClearMarks(0);
    ListView_ClearMarks(1);
    ListView_ResortFocused();
    ListView_ResetFocus();
  }
  Trade_SetKeepOnce(0);
  Trade_ClearOffers();

  if (judged >= 0) {
    const u8* team = TeamDB_GetTeam(judged);
    const i32 before = team ? static_cast<i8>(team[TR_HITTING_RATING]) + static_cast<i8>(team[TR_PITCHING_RATING]) : 0;
    const i32 now = HitPitchRating(judged);
    if (now > before)
      GMCareer_OnOwnerEvent(TRADE_OWNER_IMPROVED, 0);
    else if (now < before)
      GMCareer_OnOwnerEvent(TRADE_OWNER_WEAKENED, 0);
  }
}

void Trade_StageOffer(i32 countA, i32 countB, PlayerRecord* const* listA, PlayerRecord* const* listB, int ask) {
  if (countA <= 0 || countB <= 0 || !listA || !listB) return;
  const i32 a = TeamOf(listA[0]), b = TeamOf(listB[0]);
  Season_SetSideTeam(1, a);
  Season_SetSideTeam(0, b);
  // A table kept for an earlier staging is emptied too, so no player of an
  // older offer rides along with this one.
  Trade_SetKeepOnce(0);
  Trade_ClearOffers();
  Trade_SetKeepOnce(1);
  for (i32 i = 0; i < countA && i < TRADE_LIST_MAX; ++i) Trade_AddOffered(a, listA[i]);
  for (i32 i = 0; i < countB && i < TRADE_LIST_MAX; ++i) Trade_AddOffered(b, listB[i]);
  if (ask) {
    DMV_ShowDialog(SYM_TradeOffered_Dialog, SYM_dialog_choice, TradeDialog_CpuOffer);
    return;
  }
  DMV_CloseDialog();
  Screen_GotoMenu(nullptr, Franchise_IsActive() ? SYM_Franchise_TradeInfo_Menu : SYM_Season_TradeInfo_Menu);
}
