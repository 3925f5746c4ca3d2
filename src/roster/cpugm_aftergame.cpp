// The computer general manager after every season game. A computer club
// now and then swaps a weak player for a clearly better free agent, makes
// its extension offers in a franchise's second half and, after clear losses
// while it is not winning, grows frustrated until one of the move table's
// moves fires. For a user's club it runs the call-ups of the automatic
// minors, the trading-block rumours and a player's trade demand.
#include <cstdio>

#include "base/rand.h"
#include "franchise/freeagent.h"
#include "franchise/payroll.h"
#include "franchise/prospects.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/cpugm.h"
#include "roster/cpugm_trade.h"
#include "roster/lineup_builder.h"
#include "roster/roster_check.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "roster/season_games_roster.h"
#include "roster/team_rating.h"
#include "roster/trade_local.h"
#include "season/contract.h"
#include "season/contract.h"
#include "season/season.h"
#include "season/season_record.h"

// CpuGM_AfterGame scans the rows from the top and takes the first whose threshold lies below the
// draw, so the thresholds must fall from row to row. A draw of 85 passes over 98 and stops at 78;
// a draw of 40 or less finds no row. CpuGM_MakeMove switches on the row number, so the order must
// match the CPUGM_MOVE_ values.
const CpuGMMoveRow CPUGM_MOVE_TABLE[CPUGM_MOVE_COUNT] = {
    // threshold  cost
    {98, 80},  // CPUGM_MOVE_MANAGER: a draw of 99
    {78, 75},  // CPUGM_MOVE_TRADE: 79-98
    {58, 35},  // CPUGM_MOVE_CALL_UP: 59-78
    {40, 55},  // CPUGM_MOVE_FREE_AGENT: 41-58
};
static_assert(sizeof(CPUGM_MOVE_TABLE) / sizeof(CPUGM_MOVE_TABLE[0]) == CPUGM_MOVE_COUNT);

namespace {

// The trade attempt the moves make (tests give their own).
CpuGM_AttemptFn sTryTrade = CpuGM_TryTrade;

constexpr i32 NEWS_CALLED_UP = 7, NEWS_SENT_DOWN = 8, NEWS_GM_MOVE = 11, NEWS_TRADING_BLOCK = 17;
constexpr i32 RUMOUR_GATHER = 10, DEMAND_GATHER = 5;

// The demand dialog's player (league record index, -1 none) and variant:
// set when the dialog opens, run-time only.
i32 sDemandIndex = -1;
i32 sDemandVariant = 0;

i32 Draw() { return Rand_Int(&gRandSecond); }

i32 TeamI16(const u8* team, u32 at) { return static_cast<i16>(ReadLE16(team + at)); }

i32 GamesDecided(const u8* team) { return TeamI16(team, TR_WINS) + TeamI16(team, TR_LOSSES); }

f32 Cash(const u8* team) { return ReadLEF32(team + TR_CASH); }

i32 Overall(const PlayerRecord* r) { return PR_GetU8(r, PR_OVERALL); }

bool IsUserClub(i32 club) { return Season_GetUserSlotOfTeam(club) >= 0; }

// The club's first player in the current order: the general manager's news
// names the club through him.
PlayerRecord* FirstOfClub(i32 club) {
  const StatQuery q[] = {{Q_TEAM, club}, {QUERY_END, 0}};
  return Roster_FirstMatch(q);
}

// The least valuable active major-leaguer, a pitcher when a draw is odd.
PlayerRecord* LeastValuable(i32 club) { return Roster_FindLeastValuable(club, 1, Draw() & 1, 1, 1); }

u8* Settings() {
  u8* record = Season_GetRecord();
  return record ? record + SEASON_SETTINGS : nullptr;
}

}  // namespace

i32 CpuGM_GetFrustration(i32 club) {
  const u8* team = club >= 0 && club < 30 ? TeamDB_GetTeam(club) : nullptr;
  return team ? static_cast<i8>(team[TR_FRUSTRATION]) : 0;
}

void CpuGM_SetFrustration(i32 club, i32 value) {
  u8* team = club >= 0 && club < 30 ? TeamDB_GetTeam(club) : nullptr;
  if (!team) return;
  // Held within the signed byte: a byte that wrapped past 127 would turn
  // negative and stop a losing club's moves for weeks.
  team[TR_FRUSTRATION] = static_cast<u8>(static_cast<i8>(value > 127 ? 127 : value < -128 ? -128 : value));
}

// A loss comes in as a negative margin. The steps are a chain of early returns, so their order
// matters: a user's club leaves before any computer move, and a win or a loss by one leaves before
// the frustration is touched.
void CpuGM_AfterGame(i32 club, i32 margin) {
  const u8* settings = Settings();
  const i32 season = Season_GetGamesPerTeam();
  u8* team = club >= 0 && club < 30 ? TeamDB_GetTeam(club) : nullptr;
  if (!settings || season <= 0 || !team) return;
  const i32 played = GamesDecided(team);
  const bool franchise = Franchise_IsActive() != 0;
  // The list is built when the decided games equal half the season, 81 of 162, and for a user's
  // club too because this stands above the user branch. Offers wait until the count is past half,
  // so the list comes first.
  if (franchise && played == season / 2) CpuGM_BuildExtensionList(club);

  if (IsUserClub(club)) {
    if (settings[offsetof(SeasonSettings, autoMinors)] && Draw() % 8 == 0) CpuGM_CallUpSwap(club);
    Scout_CheckForProspect();
    CpuGM_TradingBlockNews(club);
    CpuGM_TradeDemand(club);
    return;
  }

  if (Cash(team) > 0.0f && Draw() % 100 < 5) {
    const PlayerRecord* w = LeastValuable(club);
    const PlayerRecord* f = w ? FreeAgent_ChooseForTeam(Roster_GetPlayerRole(w), club) : nullptr;
    // Both tests must hold: a weak player of 55 needs a free agent of 70, one of 64 needs 74.
    if (f && Overall(f) >= Overall(w) + 10 && Overall(f) >= 70) CpuGM_SwapWithFreeAgent(club);
  }
  if (franchise && played > season / 2) CpuGM_OfferExtensions(club);
  if (margin > -2) return;

  i32 userInvolved = 0;
  // A club above .550 gains no frustration. It tries kind 0 on 3 draws in 100 and, only when that
  // draw misses, kind 3 on 2 in 100.
  if (TeamDB_GetWinPct(team) > 0.55f) {
    if (Draw() % 100 < 3) sTryTrade(club, 0, &userInvolved, 0);
    else if (Draw() % 100 < 2) sTryTrade(club, 3, &userInvolved, 0);
    return;
  }
  // The cast keeps this from being a whole-number division, which would give 0 until the last
  // game. In a 162-game season the next test lets 17 to 145 decided games through: 16 gives 0.099
  // and 146 gives 0.901.
  const f64 fraction = static_cast<f64>(played) / season;
  if (fraction < 0.1 || fraction > 0.9) return;
  // The margin is -2 or lower here, so subtracting it adds: a loss by 5 lifts a frustration of 20
  // to 25.
  CpuGM_SetFrustration(club, CpuGM_GetFrustration(club) - margin);
  if (CpuGM_GetFrustration(club) < CPUGM_FRUSTRATION_MOVES) return;
  const i32 draw = Draw() % 100;
  for (i32 row = 0; row < CPUGM_MOVE_COUNT; ++row) {
    if (CPUGM_MOVE_TABLE[row].threshold >= draw) continue;
    // The cost is taken off only when the move reports success. After a failed one the frustration
    // stays, so a later clear loss can draw again; the break allows one row per game either way.
    if (CpuGM_MakeMove(row, club)) CpuGM_SetFrustration(club, CpuGM_GetFrustration(club) - CPUGM_MOVE_TABLE[row].cost);
    break;
  }
}

i32 CpuGM_MakeMove(i32 row, i32 club) {
  // The cases call this after their own early refusals and before the move, so a barred move
  // leaves no entry and the club's first player is looked up before the roster changes.
  auto news = [&] { Franchise_AddNewsEntry(NEWS_GM_MOVE, Franchise_GetCurrentDate(), FirstOfClub(club), row); };
  switch (row) {
    case CPUGM_MOVE_MANAGER:
      if (!Staff_IsCoachingEnabled()) return 0;
      news();
      return CpuGM_ChangeManager(club);
    case CPUGM_MOVE_TRADE: {
      if (Season_IsPastTradeDeadline()) return 0;
      news();
      i32 userInvolved = 0;
      // The low two bits of the draw pick kind 0 to 3 evenly. An offer staged for a user returns
      // 0, so it costs the club no frustration.
      return sTryTrade(club, Draw() & 3, &userInvolved, 0);
    }
    case CPUGM_MOVE_CALL_UP: news(); return CpuGM_CallUpSwap(club);
    case CPUGM_MOVE_FREE_AGENT: news(); return CpuGM_SwapWithFreeAgent(club);
    default: return 0;
  }
}

i32 CpuGM_ChangeManager(i32 club) {
  u8* manager = Staff_GetTeamCoach(club, 0);
  // The successor is sought before anyone is dismissed, so when none is found the club keeps the
  // manager it has.
  u8* candidate = Staff_FindManagerCandidate(manager);
  if (!candidate) return 0;
  if (manager) Staff_DismissCoach(manager);
  Staff_AssignCoachToTeam(candidate, club);
  Franchise_AddNewsEntry(NEWS_MANAGER_HIRED, Franchise_GetCurrentDate(), candidate, club);
  return 1;
}

i32 CpuGM_CallUpSwap(i32 club) {
  const u8* team = club >= 0 && club < 30 ? TeamDB_GetTeam(club) : nullptr;
  if (!team) return 0;
  PlayerRecord* w = LeastValuable(club);
  PlayerRecord* r = w ? Roster_FindBestForPosition(club, PR_GetI8(w, PR_POSITION), 0) : nullptr;
  if (!w || !r) return 0;
  // A starter goes down only for a starter.
  if (Roster_IsStarter(w) && !Roster_IsStarter(r)) return 0;
  const bool costly = Contract_IsCostlyRelease(w) != 0;
  if (costly && Cash(team) < 0.0f && Payroll_IsActive()) return 0;
  if (Scout_GetOverall(club, r) <= Scout_GetOverall(club, w)) return 0;
  const bool pitcher = PR_IsPitcher(w);
  Roster_SwapPlaces(w, r, 0);
  // The swap comes first, so r already has his place when w is let go. A costly w is released
  // rather than sent down and gets no sent-down entry.
  if (costly) Roster_ReleasePlayer(w, Contract_ReleaseCost(w));
  Franchise_AddNewsEntry(NEWS_CALLED_UP, Franchise_GetCurrentDate(), r, 0);
  if (!costly) Franchise_AddNewsEntry(NEWS_SENT_DOWN, Franchise_GetCurrentDate(), w, 0);
  // A computer club has lineups and rotation rebuilt together; for a user's club only the side the
  // swap touched is rebuilt, the rotation for a pitcher, the lineups otherwise.
  if (!IsUserClub(club)) RosterAI_AutoLineupsAndRotation(club);
  else if (pitcher) RosterAI_AutoRotation(club);
  else RosterAI_AutoLineups(club, 0);
  return 1;
}

i32 CpuGM_SwapWithFreeAgent(i32 club) {
  const u8* team = club >= 0 && club < 30 ? TeamDB_GetTeam(club) : nullptr;
  if (!team) return 0;
  PlayerRecord* w = LeastValuable(club);
  if (!w) return 0;
  const bool costly = Contract_IsCostlyRelease(w) != 0;
  if (costly && Cash(team) < 0.0f) return 0;
  PlayerRecord* f = FreeAgent_ChooseForTeam(Roster_GetPlayerRole(w), club);
  if (!f || Scout_GetOverall(club, f) <= Scout_GetOverall(club, w)) return 0;
  if (Payroll_IsActive()) {
    // The signing can fail here, so it comes before the release: a refusal returns with w still on
    // the club.
    if (!FreeAgent_CpuSignInSeason(f, club)) return 0;
  } else {
    FreeAgent_SignPlayer(f, club, 1);
  }
  if (costly) Roster_ReleasePlayer(w, Contract_ReleaseCost(w));
  Roster_CheckAndFix(club, 0);
  return 1;
}

void CpuGM_TradingBlockNews(i32 club) {
  u8* record = Season_GetRecord();
  const u8* settings = Settings();
  if (!record || !settings[offsetof(SeasonSettings, cpuTradeProposals)] || !settings[offsetof(SeasonSettings, cpuTrading)])
    return;
  if (Draw() % 100 < 97 || Season_IsPastTradeDeadline()) return;
  // A count outside 0-5 (a damaged record) writes no more rumours.
  const i32 rumours = static_cast<i32>(ReadLE32(record + SEASON_TRADING_BLOCK_NEWS));
  if (rumours < 0 || rumours >= CPUGM_RUMOURS_PER_SEASON) return;
  PlayerRecord* gathered[RUMOUR_GATHER];
  i32 n = 0;
  const StatQuery active[] = {{Q_ACTIVE, 0}, {QUERY_END, 0}};
  Roster_ForEachMatch(active, [&](PlayerRecord* r) {
    const i32 t = PR_GetI8(r, PR_TEAM);
    // Only the first ten matches of the walk are kept. A team number outside 0 to 29 is no league
    // club, and the user's own players are left out.
    if (n >= RUMOUR_GATHER || !Roster_IsActiveMajor(r) || t < 0 || t >= 30 || t == club) return;
    if (PR_GetI8(r, PR_TEAM_MOOD_A) < -29 && Overall(r) >= 70) gathered[n++] = r;
  });
  // With fewer than three candidates there is no rumour, and since the count is raised only below,
  // none of the season's allowance is used up.
  if (n < 3) return;
  WriteLE32(record + SEASON_TRADING_BLOCK_NEWS, static_cast<u32>(rumours + 1));
  Franchise_AddNewsEntry(NEWS_TRADING_BLOCK, Franchise_GetCurrentDate(), gathered[Draw() % n], 0);
}

void CpuGM_TradeDemand(i32 club) {
  const u8* team = club >= 0 && club < 30 ? TeamDB_GetTeam(club) : nullptr;
  if (!team || TeamDB_GetWinPct(team) > 0.45f || TeamI16(team, TR_GAMES) < 10 || Season_IsPastTradeDeadline()) return;
  if (Draw() % 100 < 97) return;
  PlayerRecord* gathered[DEMAND_GATHER];
  i32 n = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (n < DEMAND_GATHER && Roster_IsActiveMajor(r) && Player_GetEffectiveAttitude(r) < -40) gathered[n++] = r;
  });
  if (n == 0) return;
  // The index must be stored before the dialog opens, because CpuGM_TradeDemandText finds the
  // player through it.
  sDemandIndex = StatsDB_GetRecordIndex(gathered[Draw() % n]);
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, CpuGM_TradeDemandText);
}

const PlayerRecord* CpuGM_GetDemandingPlayer() {
  if (sDemandIndex < 0 || static_cast<u32>(sDemandIndex) >= StatsDB_GetViewCount(StatsDB_GetCurrentView())) return nullptr;
  return StatsDB_GetRecordByIndex(sDemandIndex);
}

int CpuGM_TradeDemandText(int event, int, char* text) {
  static const char* const kVariants[] = {
      "%.24s is fed up with your organization.  He demands that you trade him.",
      "%.24s wants you to trade him: \"I've been wasting my time with this organization.  It's time for me to move on.\"",
      "%.24s wants you to trade him: \"I'm tired of this team's lack of success.  Send me somewhere else.\"",
  };
  // Event 0 draws the variant and event 4 writes the text, so the choice is held between calls and
  // repeated text requests give the same sentence. The 3 must equal the number of strings above,
  // and each string must take exactly one name.
  if (event == 0) sDemandVariant = Draw() % 3;
  if (event == 4 && text) {
    const PlayerRecord* p = CpuGM_GetDemandingPlayer();
    // The dialog's text buffer holds 256 bytes.
    std::snprintf(text, 256, kVariants[sDemandVariant], p ? PR_GetText(p, PR_NAME) : "");
  }
  return 0;
}

void CpuGM_SetTradeAttempt(CpuGM_AttemptFn attempt) { sTryTrade = attempt ? attempt : CpuGM_TryTrade; }
