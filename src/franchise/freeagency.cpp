// Free agency (freeagent.h).
#include <cstring>
#include <vector>

#include "base/mem.h"
#include "base/rand.h"
#include "base/list.h"
#include "franchise/career.h"
#include "franchise/contract.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/freeagent.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/rating.h"
#include "roster/roster_moves.h"
#include "roster/team_rating.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/team_assessment.h"

namespace {

constexpr i32 NEWS_FREE_AGENT_SIGNED = 4;
constexpr i32 NEWS_FRANCHISE_SIGNING = 16;
constexpr i32 MIN_BUDGET_TO_BID = 25;
constexpr i32 MAX_PLAYERS_TO_BID = 36;
constexpr i32 FULL_MINORS = 19;
constexpr i32 KIND_STARTER = 1;
constexpr i32 CATEGORIES = 4;

// The bid history: a node the first day a player ends with a standing
// offer he does not take; its first-offer fields never change.
struct BidHistoryNode {
  // The tree is ordered by id. days starts at 1 with the first refusal and goes up before a later
  // day's decision; bp and years keep the offer he first refused.
  i32 id, days, bp, years;
  BidHistoryNode* lower;
  BidHistoryNode* higher;
};

// The period's record ("Free Agent Data"), under the period's memory mark;
// never saved. Player references are player-table indexes.
struct FreeAgencyRecord {
  i32 day;
  i32 autoRun;
  // What a club can still bid. CpuBid takes its bids off during the day; RunDay then rebuilds the
  // value from the payroll balance less the offers still standing.
  i32 budget[FA_TEAMS];
  FreeAgentOffer offerTemplate;
  i32 todayCount, periodCount;
  i32 today[FA_TODAY_CAPACITY];
  i32 period[FA_PERIOD_CAPACITY];
  // An offer can be on both lists at once, through separate links, so emptying today's list leaves
  // the period's list whole.
  FreeAgentOffer* todayOffers;   // today's list (nextOfToday)
  FreeAgentOffer* periodOffers;  // the period's list (nextOfPeriod)
  BidHistoryNode* root;
  i32 userStanding;
};

FreeAgencyRecord* sPeriod = nullptr;
i32 sSignedToday = 0;  // the day's signings, for its log line
// The depth and bottom of the mark pushed by FreeAgent_BeginPeriod. ReleasePeriod compares both
// before it pops, so that it cannot pop a mark that someone else pushed later.
int sMarkDepth = 0;
std::uintptr_t sMarkBottom = 0;

// The free agents' query of a kind, patched per call.
StatQuery sQuery[3] = {};

i32 sBids = 0;  // the day's computer bids, for its log line

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }
i32 Draw() { return Rand_Int(&gRandSecond); }
i32 Worth(const PlayerRecord* p) { return PR_GetI16(p, PR_WORTH); }
i32 Id(const PlayerRecord* p) { return PR_GetI16(p, PR_PLAYER_ID); }
i32 UserTeam() { return Franchise_GetUserTeam(); }
bool UserControlled(i32 team) { return Season_GetUserSlotOfTeam(team) >= 0; }
i32 Balance(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  return t ? Payroll_GetBudgetBalance(t, 0) : 0;
}

i32 PlayerCount() { return static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetLeagueView())); }
PlayerRecord* PlayerAt(i32 index) {
  return index >= 0 && index < PlayerCount() ? StatsDB_GetRecordByIndex(index) : nullptr;
}

// The standing offer's value to the player, against the years he wants.
i32 StandingValue(const PlayerRecord* p) {
  // The contract fields do double duty during the period: they hold the standing offer, or the
  // player's own demand over his desired years while FA_STANDING_TEAM is -1.
  return Contract_ValueOffer(B(p, PR_CONTRACT_YEARS), PR_GetI16(p, PR_SALARY), B(p, FA_DESIRED_YEARS), p);
}

// Every free agent of the current view, in its list order.
template <typename Fn>
void ForEachFreeAgent(Fn fn) {
  const StatsView* v = StatsDB_GetCurrentView();
  // The end is inclusive: v->last is itself a slot to visit. The team is tested just before the
  // call, so fn may sign the player it is given.
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* p = StatsDB_GetSlotRecord(v, s);
    if (p && B(p, PR_TEAM) == -1) fn(p);
  }
}

BidHistoryNode* FindNode(i32 id) {
  BidHistoryNode* n = sPeriod->root;
  while (n && n->id != id) n = n->id > id ? n->lower : n->higher;
  return n;
}

void InsertNode(i32 id, i32 bp, i32 years) {
  // The node comes from the pool under the period's mark and is never freed by itself. An equal id
  // would go to the higher side; RunDay avoids duplicates by inserting only after FindNode found
  // nothing.
  auto* node = static_cast<BidHistoryNode*>(Mem_Alloc("Free agent binary tree", sizeof(BidHistoryNode), 0));
  *node = BidHistoryNode{id, 1, bp, years, nullptr, nullptr};
  BidHistoryNode** at = &sPeriod->root;
  while (*at) at = (*at)->id > id ? &(*at)->lower : &(*at)->higher;
  *at = node;
}

// A signing joins both lists while they have room; one beyond a full list
// still happens (and is logged), the list just stops growing.
void RecordSigning(PlayerRecord* p) {
  const i32 index = StatsDB_GetRecordIndex(p);
  if (sPeriod->todayCount < FA_TODAY_CAPACITY) sPeriod->today[sPeriod->todayCount++] = index;
  if (sPeriod->periodCount < FA_PERIOD_CAPACITY) sPeriod->period[sPeriod->periodCount++] = index;
  Franchise_Log("franchise fa sign player=%d team=%d years=%d bp=%d", Id(p), B(p, PR_TEAM), B(p, PR_CONTRACT_YEARS),
                PR_GetI16(p, PR_SALARY));
}

// Contentment for a long or rich contract.
void ContractContentment(PlayerRecord* p) {
  // Adds to the mood already stored, so the newcomer's mood must be set first. A five-year
  // contract at 55 gives 3 * 2 = 6 and then 5 more, 11 in all, with a clamp after each step.
  i32 c = B(p, PR_TEAM_MOOD_A);
  const i32 years = B(p, PR_CONTRACT_YEARS);
  if (years >= 4) c = StatsDB_ClampPlusMinus99(c + 3 * (years - 3));
  if (PR_GetI16(p, PR_SALARY) >= 50) c = StatsDB_ClampPlusMinus99(c + 5);
  PR_SetI8(p, PR_TEAM_MOOD_A, c);
}

// A free-agency signing's newcomer marks.
void NewcomerMarks(PlayerRecord* p) {
  // With non-negative draws, opening day gives mood B 11 to 20 and mood A 0 to 10; at other times
  // they are 1 to 10 and 0 to 5. Both branches draw twice, B before A, so the random sequence
  // advances equally.
  if (Season_IsOpeningDay()) {
    PR_SetI8(p, PR_YEARS_WITH_CLUB, 0);
    PR_SetI8(p, PR_TEAM_MOOD_B, Draw() % 10 + 11);
    PR_SetI8(p, PR_TEAM_MOOD_A, Draw() % 11);
  } else {
    PR_SetI8(p, PR_YEARS_WITH_CLUB, -1);
    PR_SetI8(p, PR_TEAM_MOOD_B, Draw() % 10 + 1);
    PR_SetI8(p, PR_TEAM_MOOD_A, Draw() % 6);
  }
  ContractContentment(p);
}

// A standing offer signed at a day's end (or the period's): with
// `markOffers` the user's offers on him are marked accepted.
void SignStanding(PlayerRecord* p, bool markOffers) {
  // The caller must have checked that the standing team is a valid club. The salary and years are
  // already in the contract fields, so signing only has to move the player and set his marks.
  const i32 team = B(p, FA_STANDING_TEAM);
  StatsDB_SetPlayerTeam(p, team, 1);
  if (markOffers && team == UserTeam()) {
    const i32 id = Id(p);
    // Matching is by player id over the whole period's list, so the user's earlier offers to the
    // same player are marked as well as the latest one.
    for (FreeAgentOffer* o = sPeriod->periodOffers; o; o = o->nextOfPeriod) {
      const PlayerRecord* q = PlayerAt(o->player);
      if (q && Id(q) == id) o->accepted = 1;
    }
  }
  NewcomerMarks(p);
  PR_SetI8(p, PR_MAJOR_ROSTER, 1);
  RecordSigning(p);
  ++sSignedToday;
}

void ReleasePeriod() {
  // The period counts as closed from here on, even when the mark is not on top of the current pool
  // and is therefore left in place.
  sPeriod = nullptr;
  const MemPool* pool = Mem_GetCurrentPool();
  if (pool && pool->markDepth == sMarkDepth && pool->marks[sMarkDepth - 1].bottom == sMarkBottom) Mem_PopMark(0);
}

// Majors and minors of every club in one walk.
void CountRosters(i32* majors, i32* all) {
  for (i32 t = 0; t < FA_TEAMS; ++t) majors[t] = all[t] = 0;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* p = StatsDB_GetSlotRecord(v, s);
    // Empty slots and free agents both give -1 and are skipped with other teams out of range. A
    // club's minors are its total less its majors.
    const i32 t = p ? B(p, PR_TEAM) : -1;
    if (t < 0 || t >= FA_TEAMS) continue;
    ++all[t];
    if (B(p, PR_MAJOR_ROSTER) > 0) ++majors[t];
  }
}

i32 CountMajors(i32 team) {
  // This walks the whole league for one club's number. A loop over clubs should call CountRosters
  // once, as FreeAgent_CpuBidding does.
  i32 majors[FA_TEAMS], all[FA_TEAMS];
  CountRosters(majors, all);
  return team >= 0 && team < FA_TEAMS ? majors[team] : 0;
}

i32 CountMinors(i32 team) {
  i32 majors[FA_TEAMS], all[FA_TEAMS];
  CountRosters(majors, all);
  return team >= 0 && team < FA_TEAMS ? all[team] - majors[team] : 0;
}

i32 CategoryRating(i32 team, i32 category) {
  // The category numbers must agree with the switches in FreeAgent_ChooseForTeam and
  // FreeAgent_CpuPickTarget: 0 power, 1 contact, 2 the second batting rating, 3 fielding. The
  // argument passed for 0 and 1 is not the category number.
  switch (category) {
    case 0: return Rating_TeamBattingAverage(team, 1);
    case 1: return Rating_TeamBattingAverage(team, 0);
    case 2: return Rating_TeamBattingAverage(team, 2);
    case 3: return Rating_TeamFieldingAverage(team);
    default: return 0;
  }
}


}  // namespace

// ---- The period ----

void FreeAgent_BeginPeriod() {
  // The mark must be pushed before the record is allocated, so that popping it frees the record
  // and the history nodes together.
  Mem_PushMark();
  sMarkDepth = Mem_GetCurrentPool()->markDepth;
  sMarkBottom = Mem_GetCurrentPool()->marks[sMarkDepth - 1].bottom;
  sPeriod = static_cast<FreeAgencyRecord*>(Mem_Alloc("Free Agent Data", sizeof(FreeAgencyRecord), 0));
  std::memset(sPeriod, 0, sizeof(FreeAgencyRecord));
  StatsDB_SortByField(StatField::WORTH);
  i32 count = 0;
  ForEachFreeAgent([&](PlayerRecord* p) {
    // Seeds the contract fields with the player's own terms and no standing club. Later bids are
    // measured against these values, so this must be done before the first day runs.
    const i32 years = Contract_GetDesiredYears(p);
    PR_SetI8(p, FA_DESIRED_YEARS, years);
    PR_SetI8(p, PR_CONTRACT_YEARS, years);
    PR_SetI16(p, PR_SALARY, Contract_GetDemand(p));
    PR_SetI8(p, FA_STANDING_TEAM, -1);
    ++count;
  });
  for (i32 t = 0; t < FA_TEAMS; ++t) sPeriod->budget[t] = Balance(t);
  Franchise_Log("franchise fa begin free-agents=%d", count);
}

void FreeAgent_RunDay() {
  if (!sPeriod) return;
  sPeriod->userStanding = 0;
  i32 committed[FA_TEAMS] = {};
  // In an automatic run today's list is not emptied between days, so it gathers the signings of
  // the whole run until it is full.
  if (!sPeriod->autoRun) sPeriod->todayCount = 0;
  sSignedToday = 0;
  // The computer bids before any player decides, so a bid made today can be accepted today.
  const i32 bids = FreeAgent_CpuBidding();
  const i32 user = UserTeam();
  i32 pending = 0;
  ForEachFreeAgent([&](PlayerRecord* p) {
    const i32 team = B(p, FA_STANDING_TEAM);
    if (team < 0 || team >= FA_TEAMS) return;
    bool signs = true;
    // On days 0 to 5 the player may wait; from day 6 on any valid standing offer is signed without
    // asking him.
    if (sPeriod->day < 6) {
      if (BidHistoryNode* node = FindNode(Id(p))) {
        // Counts today before asking. A player who first refused on day 0 has a node with 1 day,
        // so on day 1 he decides with 2.
        ++node->days;
        signs = FreeAgent_DecideToSign(p, node->days, node->bp, node->years) != 0;
      } else {
        // Without a node there is no earlier offer to compare with, so zeros are passed. Only a
        // refusal creates the node, with today's terms as the first offer.
        signs = FreeAgent_DecideToSign(p, 1, 0, 0) != 0;
        if (!signs) InsertNode(Id(p), PR_GetI16(p, PR_SALARY), B(p, PR_CONTRACT_YEARS));
      }
      if (!signs) {
        committed[team] += PR_GetI16(p, PR_SALARY);
        if (team == user) ++sPeriod->userStanding;
        ++pending;
      }
    }
    if (signs) SignStanding(p, true);
  });
  // Computed after the signings, and replaces whatever the day's bids took off. With a balance of
  // 60 and pending offers of 12 and 8, the club starts the next day with 40.
  for (i32 t = 0; t < FA_TEAMS; ++t) sPeriod->budget[t] = Balance(t) - committed[t];
  for (FreeAgentOffer* o = sPeriod->todayOffers; o;) {
    // The next link must be read before it is cleared. The offers themselves stay on the period's
    // list.
    FreeAgentOffer* next = o->nextOfToday;
    o->nextOfToday = nullptr;
    o = next;
  }
  sPeriod->todayOffers = nullptr;
  ++sPeriod->day;
  if (sPeriod->day == FA_PERIOD_DAYS) FreeAgent_SignRemainingBids();
  Franchise_Log("franchise fa day=%d bids=%d signings=%d pending=%d", sPeriod->day, bids, sSignedToday, pending);
}

int FreeAgent_IsPeriodOpen() { return sPeriod != nullptr; }
int FreeAgent_IsPeriodOver() { return sPeriod && sPeriod->day >= FA_PERIOD_DAYS; }
i32 FreeAgent_GetDay() { return sPeriod ? sPeriod->day : 0; }
void FreeAgent_EndPeriod() {
  if (sPeriod) ReleasePeriod();
}
// Unlike FreeAgent_EndPeriod, this only drops the pointer and leaves the memory mark alone.
void FreeAgent_ForgetPeriod() { sPeriod = nullptr; }
void FreeAgent_SetAutoRun(int on) {
  if (sPeriod) sPeriod->autoRun = on ? 1 : 0;
}
int FreeAgent_GetAutoRun() { return sPeriod ? sPeriod->autoRun : 0; }
i32 FreeAgent_GetTeamBudget(i32 team) {
  return sPeriod && team >= 0 && team < FA_TEAMS ? sPeriod->budget[team] : 0;
}
void FreeAgent_SetTeamBudget(i32 team, i32 bp) {
  if (sPeriod && team >= 0 && team < FA_TEAMS) sPeriod->budget[team] = bp;
}

// ---- The user's offers ----

i32 FreeAgent_GetPendingOfferCount() {
  i32 n = 0;
  for (const FreeAgentOffer* o = sPeriod ? sPeriod->todayOffers : nullptr; o; o = o->nextOfToday) ++n;
  return n;
}
i32 FreeAgent_GetOfferCount() {
  i32 n = 0;
  for (const FreeAgentOffer* o = sPeriod ? sPeriod->periodOffers : nullptr; o; o = o->nextOfPeriod) ++n;
  return n;
}
i32 FreeAgent_GetPendingOfferTotal() {
  i32 total = 0;
  for (const FreeAgentOffer* o = sPeriod ? sPeriod->todayOffers : nullptr; o; o = o->nextOfToday) total += o->bp;
  return total;
}
FreeAgentOffer* FreeAgent_GetOffer(i32 index) {
  FreeAgentOffer* o = sPeriod ? sPeriod->periodOffers : nullptr;
  for (i32 i = 0; o && i < index; ++i) o = o->nextOfPeriod;
  // A negative index takes no step in the loop, so it must be turned into null here; an index past
  // the end has already run to null.
  return index >= 0 ? o : nullptr;
}
FreeAgentOffer* FreeAgent_GetOfferTemplate() { return sPeriod ? &sPeriod->offerTemplate : nullptr; }
i32 FreeAgent_GetUserStandingCount() { return sPeriod ? sPeriod->userStanding : 0; }

// ---- The signing lists ----

i32 FreeAgent_GetTodaySigningCount() { return sPeriod ? sPeriod->todayCount : 0; }
PlayerRecord* FreeAgent_GetTodaySigning(i32 index) {
  return sPeriod && index >= 0 && index < sPeriod->todayCount ? PlayerAt(sPeriod->today[index]) : nullptr;
}
i32 FreeAgent_GetPeriodSigningCount() { return sPeriod ? sPeriod->periodCount : 0; }
PlayerRecord* FreeAgent_GetPeriodSigning(i32 index) {
  return sPeriod && index >= 0 && index < sPeriod->periodCount ? PlayerAt(sPeriod->period[index]) : nullptr;
}

i32 FreeAgent_GetUserSpendable(const PlayerRecord* player) {
  const i32 user = UserTeam();
  if (!sPeriod) return Balance(user);
  i32 spendable = FreeAgent_GetTeamBudget(user);
  // RunDay took the user's standing offer off the budget, so it is added back when he bids again
  // on the same player. With 40 left and 12 standing, he can offer 52.
  if (player && B(player, PR_TEAM) == -1 && B(player, FA_STANDING_TEAM) == user)
    spendable += PR_GetI16(player, PR_SALARY);
  return spendable;
}

// ---- Signings ----

void FreeAgent_SignPlayer(PlayerRecord* player, i32 team, i32 major) {
  if (!player) return;
  if (Franchise_GetSeasonRecord()) {
    // Must be tested before the player is moved. A player who stays with his club keeps his years
    // and moods and gets only the contract's contentment.
    if (team != B(player, PR_TEAM)) {
      if (Season_IsOpeningDay()) {
        PR_SetI8(player, PR_YEARS_WITH_CLUB, 0);
        PR_SetI8(player, PR_TEAM_MOOD_B, Draw() % 5 + 10);
        PR_SetI8(player, PR_TEAM_MOOD_A, Draw() % 11);
      } else {
        PR_SetI8(player, PR_YEARS_WITH_CLUB, -1);
        PR_SetI8(player, PR_TEAM_MOOD_B, Draw() % 10 + 1);
        PR_SetI8(player, PR_TEAM_MOOD_A, Draw() % 6);
      }
    }
    ContractContentment(player);
  }
  StatsDB_SetPlayerTeam(player, team, 1);
  if (major) {
    PR_SetI8(player, PR_MAJOR_ROSTER, 1);
  } else {
    PR_SetI8(player, PR_MAJOR_ROSTER, 0);
    // The player has already joined and been marked as a minor leaguer, so the count of 19
    // includes him.
    if (CountMinors(team) >= FULL_MINORS) Roster_BalanceMinors(team);
  }
  // A contract is at least 1 budget point and 1 year. These floors come after the contentment,
  // which reads the values as they were passed in.
  if (PR_GetI16(player, PR_SALARY) < 1) PR_SetI16(player, PR_SALARY, 1);
  if (B(player, PR_CONTRACT_YEARS) < 1) PR_SetI8(player, PR_CONTRACT_YEARS, 1);
  // Clears the four partner entries: the ids are two bytes apart, the shares one.
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(player, PR_PARTNER + 2 * v, -1);
    PR_SetI8(player, PR_PARTNER_SHARE + v, 0);
  }
  const i32 user = UserTeam();
  if (team == user) {
    if (u8* career = Franchise_GetCareerRecord()) {
      // The index is read unsigned, so a stored -1 becomes a huge number and fails the capacity
      // test like one that is too large.
      const u32 line = ReadLE32(career + GMC_HISTORY_INDEX);
      if (line < GMCAREER_HISTORY_CAPACITY) {
        u8* at = career + GMC_HISTORY + HISTORY_ENTRY_SIZE * line + HIST_FREE_AGENTS;
        WriteLE32(at, ReadLE32(at) + 1u);
      }
      if (GMCareer_IsActive()) WriteLE32(career + GMC_FREE_AGENTS_SIGNED, ReadLE32(career + GMC_FREE_AGENTS_SIGNED) + 1u);
    }
  }
  if (Payroll_IsActive())
    Franchise_AddNewsEntry(NEWS_FRANCHISE_SIGNING, Franchise_GetCurrentDate(), player, user);
  else
    Franchise_AddNewsEntry(NEWS_FREE_AGENT_SIGNED, Franchise_GetCurrentDate(), player, -1);
}

const StatQuery* FreeAgent_GetCandidateQuery(i32 kind) {
  if (kind < -1 || kind > 9) return nullptr;
  const StatQuery* role = Roster_GetRoleQuery(-1, kind);
  if (!role) return nullptr;
  // The result is one shared buffer that the next call overwrites, so a caller must finish its
  // walk before asking for another kind.
  for (u32 i = 0; i < 3; ++i) sQuery[i] = role[i];
  return sQuery;
}

PlayerRecord* FreeAgent_ChooseForTeam(i32 kind, i32 team) {
  i32 category = -1;
  if (Franchise_GetSeasonRecord() && CountMajors(team) >= 15) category = Season_AssessTeamWeaknesses(team);
  // Half the balance is the limit for an affordable player. Without team finances the limit is
  // 499.
  const i32 half = Payroll_IsActive() ? Balance(team) / 2 : 999 / 2;
  const bool user = UserControlled(team);
  const StatQuery* query = FreeAgent_GetCandidateQuery(kind);
  if (!query) return nullptr;
  PlayerRecord* best = nullptr;
  i32 bestKey = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0)) {
    PlayerRecord* p = StatsDB_SlotRecord(s);
    const f32 o = static_cast<f32>(Scout_GetOverall(team, p));
    f32 score;
    switch (category) {
      // Right-handed and left-handed ratings weigh 0.7 and 0.3. Power of 80 and 60 gives 74; with
      // an overall of 70 the score is 29.6 + 42 = 71.6, cut to 71.
      case 0: score = 0.4f * (0.7f * B(p, PR_POWER_VS_R) + 0.3f * B(p, PR_POWER_VS_L)) + 0.6f * o; break;
      case 1: score = 0.4f * (0.7f * B(p, PR_CONTACT_VS_R) + 0.3f * B(p, PR_CONTACT_VS_L)) + 0.6f * o; break;
      case 2: score = 0.7f * o + 0.3f * static_cast<f32>(B(p, PR_BAT_RATING_2)); break;
      case 3: score = 0.7f * o + 0.3f * static_cast<f32>(Rating_PlayerFielding(p)); break;
      default: score = o; break;
    }
    const i32 s32 = static_cast<i32>(score);
    const i32 worth = Worth(p);
    i32 key;
    // For a computer club the 100 lifts affordable players above the others. With a score of 80, a
    // worth within the limit gives 180, while a worth of 60 beyond it gives 160 / 60 = 2. User
    // clubs get the ratio for any positive worth.
    if (worth <= half && !user)
      key = s32 + 100;
    else if (worth > 0)
      key = 2 * s32 / worth;
    else
      key = s32;
    // Only a strictly higher key replaces the best, so the first player found wins a tie.
    if (!best || key > bestKey) {
      best = p;
      bestKey = key;
    }
  }
  return best;
}

i32 FreeAgent_CpuSignInSeason(PlayerRecord* player, i32 team) {
  if (!player) return 0;
  const i32 desired = Contract_GetDesiredYears(player);
  const i32 demand = Contract_GetDemand(player);
  const f32 f = Rand_Float(&gRandSecond);
  const i32 years = Draw() % 3 + 1;
  // A random value of 0.5 gives a factor of 1.1, so a worth of 25 becomes 27 after the cut.
  const i32 bp = static_cast<i32>((0.85f + 0.5f * f) * static_cast<f32>(Worth(player)));
  if (Balance(team) < bp || Contract_ValueOffer(years, bp, desired, player) < demand) return 0;
  // Written only once the club can pay and the offer meets the demand, and before the signing,
  // which reads both fields for contentment. A refusal leaves the player unchanged.
  PR_SetI8(player, PR_CONTRACT_YEARS, years);
  PR_SetI16(player, PR_SALARY, bp);
  FreeAgent_SignPlayer(player, team, 1);
  return 1;
}

i32 FreeAgent_DecideToSign(const PlayerRecord* player, i32 days, i32 firstBP, i32 firstYears) {
  const i32 desired = Contract_GetDesiredYears(player);
  const i32 demand = Contract_GetDemand(player);
  const i32 years = B(player, PR_CONTRACT_YEARS), bp = PR_GetI16(player, PR_SALARY);
  const i32 vs = Contract_ValueOffer(years, bp, desired, player);
  const i32 vf = Contract_ValueOffer(firstYears, firstBP, desired, player);
  const i32 overall = Rating_GetOverall(player);
  // Drawn even when a later rule decides alone, so one decision always uses one draw. The first
  // rule gives a 10 in 100 chance if the offer is no worse than the first.
  const i32 r = Draw() % 100;
  if (r >= 90 && vs >= vf) return 1;
  if ((overall < 70 || days >= 5) && vs >= vf) return 1;
  // An offer that has not moved since the first one is accepted from the third day.
  if (days >= 3 && bp == firstBP && years == firstYears) return 1;
  // Both tests must hold: with a demand of 20, the offer must be valued at 28 or more and pay at
  // least 30.
  if (static_cast<f64>(vs) >= 1.4 * static_cast<f64>(demand) && bp >= demand + 10) return 1;
  // Better players hold out longer for an improved offer: below 80 until day 2, below 85 until day
  // 3, below 90 until day 4. From day 5 the earlier rule takes any offer no worse than the first.
  if (days >= 2 && vs > vf && overall < 80) return 1;
  if (days >= 3 && vs > vf && overall < 85) return 1;
  if (days >= 4 && vs > vf && overall < 90) return 1;
  return 0;
}

// ---- The computer's bids ----

i32 FreeAgent_CpuBidding() {
  if (!sPeriod) return 0;
  sBids = 0;
  // The value is thrown away, but the draw advances gRandSecond; removing it would change the
  // results that follow.
  Draw();
  i32 rating[FA_TEAMS][CATEGORIES];
  for (i32 t = 0; t < FA_TEAMS; ++t)
    for (i32 c = 0; c < CATEGORIES; ++c) rating[t][c] = CategoryRating(t, c);
  i32 majors[FA_TEAMS], all[FA_TEAMS];
  CountRosters(majors, all);
  Mem_PushMark();
  for (i32 team = 0; team < FA_TEAMS; ++team) {
    if (UserControlled(team) && !sPeriod->autoRun) continue;
    // The roster count was taken before the bidding and standing bids do not raise it; the budget
    // does fall with each bid.
    if (sPeriod->budget[team] < MIN_BUDGET_TO_BID || all[team] >= MAX_PLAYERS_TO_BID) continue;
    SortHeap* heap = SortHeap_Create(11);
    Rating_QueueRoleNeeds(team, heap, 1);
    i32 weakness = -1;
    if (majors[team] >= 12) {
      i32 above[CATEGORIES] = {};
      for (i32 c = 0; c < CATEGORIES; ++c)
        for (i32 o = 0; o < FA_TEAMS; ++o)
          if (rating[o][c] > rating[team][c]) ++above[c];
      // A club with fewer than ten better clubs in all four categories has no weakness. With 12,
      // 3, 12 and 5 clubs above it, category 0 is chosen, since a tie keeps the lower number.
      bool topTen = true;
      for (i32 c = 0; c < CATEGORIES; ++c) topTen = topTen && above[c] < 10;
      if (!topTen) {
        weakness = 0;
        for (i32 c = 1; c < CATEGORIES; ++c)
          if (above[c] > above[weakness]) weakness = c;
      }
    }
    while (SortHeapNode* node = SortHeap_PopMax(heap)) {
      const i32 kind = static_cast<i32>(node->b);
      // The needs come out highest first, so the most urgent role bids while the budget is
      // fullest. About half the time the weakness is ignored and any candidate of the role will
      // do.
      FreeAgent_CpuPickTarget(team, kind, Draw() % 2 ? -1 : weakness);
    }
  }
  Mem_PopMark(0);
  return sBids;
}

i32 FreeAgent_CpuPickTarget(i32 team, i32 kind, i32 category) {
  if (!sPeriod) return 0;
  const f64 bar = category >= 0 ? static_cast<f64>(CategoryRating(team, category)) : 0.0;
  const StatQuery* query = FreeAgent_GetCandidateQuery(kind);
  if (!query) return 0;
  PlayerRecord* passed = nullptr;
  PlayerRecord* chosen = nullptr;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s && !chosen; s = StatsDB_NextMatch(s, query, 0)) {
    PlayerRecord* p = StatsDB_SlotRecord(s);
    if (kind != KIND_STARTER) {
      bool below = false;
      switch (category) {
        // A candidate may fall up to 5 points short of the club's average. Against a bar of 70,
        // power of 72 and 50 gives 65.4 + 5 and passes; 70 and 50 gives 64 + 5 and fails. Starters
        // skip this test.
        case 0: below = 0.7 * B(p, PR_POWER_VS_R) + 0.3 * B(p, PR_POWER_VS_L) + 5 < bar; break;
        case 1: below = 0.7 * B(p, PR_CONTACT_VS_R) + 0.3 * B(p, PR_CONTACT_VS_L) + 5 < bar; break;
        case 2: below = B(p, PR_BAT_RATING_2) + 5 < bar; break;
        case 3: below = Rating_PlayerFielding(p) + 5 < bar; break;
        default: break;
      }
      if (below) continue;
    }
    // Uses the budget as lowered by the club's earlier bids today, and asks for 25 beyond the
    // player's worth: a worth of 30 needs 55.
    if (sPeriod->budget[team] < Worth(p) + MIN_BUDGET_TO_BID) continue;
    passed = p;
    if (Draw() % 100 < 51) chosen = p;
  }
  // Nobody won the draw: the last candidate that passed the tests (never
  // one that failed them, which would take the club past its budget).
  if (!chosen) chosen = passed;
  if (!chosen) return 0;
  FreeAgent_CpuBid(team, chosen);
  return 1;
}

void FreeAgent_CpuBid(i32 team, PlayerRecord* player) {
  if (!sPeriod || !player || team < 0 || team >= FA_TEAMS) return;
  f32 m;
  do {
    // A factor outside 0.85 to 1.35 is drawn again, not clamped, so bids do not pile up at the
    // limits. A draw of 2 gives 1.16, and a worth of 30 becomes a bid of 34.
    m = 1.0f + 0.08f * FreeAgent_DrawNormal();
  } while (m < 0.85f || m > 1.35f);
  const i32 years = Draw() % 3 + 1;
  const i32 bp = static_cast<i32>(static_cast<f32>(Worth(player)) * m);
  // The bid is charged and counted even if the offer then fails to stand; RunDay rebuilds the
  // budget at the day's end.
  sPeriod->budget[team] -= bp;
  ++sBids;
  FreeAgent_TryStandingOffer(player, team, years, bp);
}

i32 FreeAgent_TryStandingOffer(PlayerRecord* player, i32 team, i32 years, i32 bp) {
  const i32 desired = B(player, FA_DESIRED_YEARS);
  const i32 value = Contract_ValueOffer(years, bp, desired, player);
  // A tie keeps the standing club. The first bid has an easier test: if the player's own demand is
  // valued at 41, a bid valued at 21 stands, as 41 / 2 is cut to 20.
  bool stands = value > StandingValue(player);
  if (!stands && B(player, FA_STANDING_TEAM) == -1)
    stands = value > Contract_ValueOffer(desired, Contract_GetDemand(player), desired, player) / 2;
  if (!stands) return 0;
  PR_SetI8(player, PR_CONTRACT_YEARS, years);
  PR_SetI16(player, PR_SALARY, bp);
  PR_SetI8(player, FA_STANDING_TEAM, team);
  return 1;
}

void FreeAgent_SignRemainingBids() {
  if (!sPeriod) return;
  // Without recursion: the list order can make the tree as deep as the
  // number of free agents.
  std::vector<BidHistoryNode*> stack;
  if (sPeriod->root) stack.push_back(sPeriod->root);
  while (!stack.empty()) {
    BidHistoryNode* n = stack.back();
    stack.pop_back();
    if (PlayerRecord* p = StatsDB_FindPlayerById(n->id)) {
      const i32 team = B(p, FA_STANDING_TEAM);
      // Nodes stay in the tree after their players sign, so the player must still be a free agent
      // here. The user's offers are not marked accepted on this path.
      if (B(p, PR_TEAM) == -1 && team >= 0 && team < FA_TEAMS) SignStanding(p, false);
    }
    // Pushed first so that the lower side is popped first; players are signed in the order node,
    // lower, higher.
    if (n->higher) stack.push_back(n->higher);
    if (n->lower) stack.push_back(n->lower);
  }
}
