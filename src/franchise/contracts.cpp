// Contracts, re-signing and releases (contracts.h).
#include "franchise/contracts.h"

#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/contract.h"
#include "franchise/franchise_log.h"
#include "franchise/freeagent.h"
#include "franchise/payroll.h"
#include "franchise/spending_limit.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/contract.h"

namespace {

// Text buffers passed in without a size are taken to hold this many bytes, so callers must supply
// at least that.
constexpr u32 TEXT_SIZE = DIALOG_CUSTOM_TEXT;
constexpr i32 FULL_ROSTER = 50;
constexpr i32 FULL_MINORS = 18;
// The test is strictly below: at -10 he still talks, at -11 he does not.
constexpr i32 WALKS_OUT = -10;  // patience below it: he will not talk again

// The negotiation record; the player is a player-table index.
struct NegotiationRecord {
  // The yearly BP he will settle for at his desired length. The screen shows the higher opening
  // price instead.
  i32 demand;
  i32 desiredYears;
  // Starts at the opening price and is then stepped by the user, as offerYears is from the desired
  // length.
  i32 offerBP;
  i32 offerYears;
  i32 resign;
  // -1 from opening the record until Contract_StartOffer picks a player.
  i32 player;
};

// Null while no negotiation is open, and the accessors then answer 0 or null. The memory belongs
// to the pool mark pushed with it.
NegotiationRecord* sDeal = nullptr;
// Depth and bottom together identify the mark pushed for the record, so that ReleaseRecord can
// tell whether it is still the top one.
int sMarkDepth = 0;
std::uintptr_t sMarkBottom = 0;
// Contract_WriteQuote works the opening price out from it again, so the quote stays the same while
// the user steps the offer.
f32 sAskingFactor = 1.0f;  // held while the offer screen is open
// Set by a successful Contract_CheckRelease and cleared when the user says yes.
PlayerRecord* sReleasing = nullptr;
i32 sReleaseCost = 0;

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }
i32 Draw() { return Rand_Int(&gRandSecond); }
i32 Id(const PlayerRecord* p) { return PR_GetI16(p, PR_PLAYER_ID); }
const char* Name(const PlayerRecord* p) { return PR_GetText(p, PR_NAME); }
// One field serves two purposes: during talks it is the player's patience, lowered by rejected
// offers, and after an extension it holds the salary agreed for later. Signing a free agent
// through an offer sets it back to 0.
i32 Patience(const PlayerRecord* p) { return PR_GetI32(p, PR_NEXT_SALARY); }
// On a re-signing, 1 and 2 select the first and second row of kQuotes and kRejections and raise
// the price he accepts; other values have no effect here.
i32 Stance(const PlayerRecord* p) { return B(p, PR_RESIGN_ATTITUDE); }

// The sum of the 24 signed name bytes, modulo 3: which of three wordings.
i32 NameHash(const PlayerRecord* p) {
  i32 sum = 0;
  for (u32 i = 0; i < 24; ++i) sum += B(p, PR_NAME + i);
  const i32 m = sum % 3;
  // The remainder of a negative sum is negative in C++: -1 % 3 is -1 and becomes 2 here, which
  // keeps the result a valid column of the text tables.
  return m < 0 ? m + 3 : m;
}

i32 UserPlayers() {
  const i32 user = Franchise_GetUserTeam();
  i32 n = 0;
  const StatsView* v = StatsDB_GetLeagueView();
  // The view's last slot is part of the range, hence <=, and slots without a record are skipped.
  for (const StatsSlot* s = v->first; s <= v->last; ++s)
    if (const PlayerRecord* p = StatsDB_GetSlotRecord(v, s); p && B(p, PR_TEAM) == user) ++n;
  return n;
}
i32 UserMinors() {
  const i32 user = Franchise_GetUserTeam();
  i32 n = 0;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s)
    if (const PlayerRecord* p = StatsDB_GetSlotRecord(v, s); p && B(p, PR_TEAM) == user && B(p, PR_MAJOR_ROSTER) <= 0)
      ++n;
  return n;
}

void Put(char* text, const char* message) {
  if (!text) return;
  std::strncpy(text, message, TEXT_SIZE - 1);
  // strncpy writes no terminator when the message fills the space, so the last byte is set by
  // hand.
  text[TEXT_SIZE - 1] = 0;
}

const char* const kQuotes[2][3] = {
    {"\"I want to test the free agent market.\"", "\"I'm not interested in an extension.\"",
     "\"I don't want to re-sign.\""},
    {"\"Don't bother.\"", "\"Go away.\"", "\"You're wasting your time.\""},
};

// Each entry is used as a format string with the player's name as its one argument, so it must
// contain exactly one %s.
const char* const kRejections[2][3] = {
    {"%s's agent tells you, \"My client wants to test the free agent market.  It's going to take a lot to "
     "convince him otherwise.\"",
     "%s appears determined to test the free agent market.  Maybe a lucrative contract offer would change his "
     "mind?",
     "%s tells you, \"Show me the budget points!  SHOW ME THE BUDGET POINTS!!!!\""},
    {"%s has given up on your team and refuses to re-sign.",
     "%s's agent tells you, \"My client wants regular playing time on a winning team with a good GM.  Therefore, "
     "he will not be playing for you next year.\"",
     "%s has had enough of your team.  You won't be able to re-sign him."},
};

void ReleaseRecord() {
  sDeal = nullptr;
  const MemPool* pool = Mem_GetCurrentPool();
  // The mark is popped just when it is still the top one of the current pool. If another pool is
  // current or more marks lie above, popping would free memory belonging to someone else, so then
  // the pointer alone is dropped.
  if (pool && pool->markDepth == sMarkDepth && pool->marks[sMarkDepth - 1].bottom == sMarkBottom) Mem_PopMark(0);
}

void LogDeal(const char* kind, const PlayerRecord* p, i32 team, i32 years, i32 bp) {
  Franchise_Log("franchise contract %s player=%d team=%d years=%d bp=%d", kind, Id(p), team, years, bp);
}

}  // namespace

// ---- The record ----

void Contract_OpenNegotiation(int resign) {
  // A record that is already open is kept, along with its resign flag, whatever flag is passed
  // now.
  if (sDeal) return;
  // The mark must come before the allocation, so that popping it gives the record's memory back.
  Mem_PushMark();
  sMarkDepth = Mem_GetCurrentPool()->markDepth;
  sMarkBottom = Mem_GetCurrentPool()->marks[sMarkDepth - 1].bottom;
  sDeal = static_cast<NegotiationRecord*>(
      Mem_Alloc(resign ? "Resign Free Agent Data" : "Sign Free Agent Data", sizeof(NegotiationRecord), 0));
  *sDeal = NegotiationRecord{0, 0, 0, 0, resign ? 1 : 0, -1};
}
void Contract_CloseNegotiation() {
  if (sDeal) ReleaseRecord();
}
// Drops the pointer without touching the pool mark, unlike Contract_CloseNegotiation.
void Contract_ForgetNegotiation() { sDeal = nullptr; }
int Contract_IsNegotiationOpen() { return sDeal != nullptr; }
int Negotiation_IsResigning() { return sDeal && sDeal->resign; }
i32 Contract_GetOfferBP() { return sDeal ? sDeal->offerBP : 0; }
i32 Contract_GetOfferYears() { return sDeal ? sDeal->offerYears : 0; }
i32 Contract_GetNegotiationDemand() { return sDeal ? sDeal->demand : 0; }
i32 Contract_GetNegotiationDesiredYears() { return sDeal ? sDeal->desiredYears : 0; }
PlayerRecord* Contract_GetNegotiatedPlayer() {
  if (!sDeal) return nullptr;
  const i32 i = sDeal->player;
  // The range check turns the starting index of -1, or one beyond the current view, into null
  // rather than a bad record.
  return i >= 0 && static_cast<u32>(i) < StatsDB_GetViewCount(StatsDB_GetLeagueView()) ? StatsDB_GetRecordByIndex(i)
                                                                                      : nullptr;
}

// ---- Entering ----

ContractEntry Contract_CheckEntry(PlayerRecord* player, char* text) {
  if (!player) return CONTRACT_ENTRY_NONE;
  // Team -1 marks a free agent. Roster limits are tested for free agents alone and before the
  // payroll test, so they hold with payroll off too.
  const bool freeAgent = B(player, PR_TEAM) == -1;
  const i32 user = Franchise_GetUserTeam();
  if (!freeAgent && PR_GetI16(player, PR_SALARY) == 0) {
    Put(text, "Players making 0 BP are automatically re-signed.");
    return CONTRACT_ENTRY_REFUSED;
  }
  if (freeAgent && UserPlayers() >= FULL_ROSTER) {
    Put(text, "With 50 players on your minor league and major league roster, you can not sign any free agents.");
    return CONTRACT_ENTRY_REFUSED;
  }
  if (freeAgent && UserMinors() >= FULL_MINORS) {
    Put(text, "Your minor league roster is too full to sign another free agent.");
    return CONTRACT_ENTRY_REFUSED;
  }
  // Without payroll there is nothing to negotiate: the player joins the team here, so this check
  // can itself change the roster.
  if (!Payroll_IsActive()) {
    FreeAgent_SignPlayer(player, user, 0);
    LogDeal("sign", player, user, B(player, PR_CONTRACT_YEARS), PR_GetI16(player, PR_SALARY));
    if (text) Str_Format(text, TEXT_SIZE, "You have signed %s", Name(player));
    return CONTRACT_ENTRY_SIGNED;
  }
  if (Patience(player) < WALKS_OUT) {
    if (text) Str_Format(text, TEXT_SIZE, "%s doesn't want to talk to you anymore!", Name(player));
    return CONTRACT_ENTRY_REFUSED;
  }
  const u8* team = TeamDB_GetTeam(user);
  const bool resign = Negotiation_IsResigning() != 0;
  // Re-signing looks at the cash in the bank, signing a free agent at the budget balance. A
  // balance of exactly zero passes both.
  if (resign && team && ReadLEF32(team + TR_CASH) < 0.0f) {
    Put(text, "You can not re-sign players when you have a negative balance in the bank.");
    return CONTRACT_ENTRY_REFUSED;
  }
  if (!resign && team && Payroll_GetBudgetBalance(team, 0) < 0) {
    Put(text,
        "You are over budget.  You must get your budget under control before trying to sign any more free agents or "
        "re-sign your own players.");
    return CONTRACT_ENTRY_REFUSED;
  }
  // This also stops a second extension: a player with one year left who re-signs for three has
  // four and is refused from then on.
  if (!freeAgent && B(player, PR_CONTRACT_YEARS) >= 2) {
    Put(text, "You cannot re-sign players with more than one year remaining on their contracts.");
    return CONTRACT_ENTRY_REFUSED;
  }
  return CONTRACT_ENTRY_OFFER;
}

// ---- The offer screen ----

void Contract_StartOffer(PlayerRecord* player) {
  if (!sDeal || !player) return;
  sDeal->player = StatsDB_GetRecordIndex(player);
  sDeal->desiredYears = Contract_GetDesiredYears(player);
  // The record must already be open with the right flag, because for a re-signing the demand
  // includes the player's mood.
  sDeal->demand = Contract_GetDemand(player);
  sAskingFactor = Contract_GetAskingFactor(player);
  // A demand of 100 with a factor of 1.125 opens at 112, the fraction being cut. The first offer
  // shown therefore matches his own asking price and desired length.
  sDeal->offerBP = static_cast<i32>(static_cast<f32>(sDeal->demand) * sAskingFactor);
  sDeal->offerYears = sDeal->desiredYears;
}

i32 Contract_StepOffer(i32 row, i32 delta) {
  if (!sDeal) return 0;
  i32* value = row == 0 ? &sDeal->offerBP : &sDeal->offerYears;
  const i32 top = row == 0 ? CONTRACT_OFFER_MAX_BP : CONTRACT_OFFER_MAX_YEARS;
  const i32 next = *value + delta;
  // A step that would leave 1 to top is refused whole and the value stays as it was; the 0 tells
  // the screen to play no sound.
  if (next < 1 || next > top) return 0;
  *value = next;
  return 1;
}

void Contract_WriteQuote(char* out, i32 capacity) {
  const PlayerRecord* p = Contract_GetNegotiatedPlayer();
  if (!out || capacity <= 0 || !p) return;
  const i32 stance = Stance(p);
  // A player reluctant to re-sign gives one of his set remarks instead of naming his years and
  // price.
  if (sDeal->resign && (stance == 1 || stance == 2)) {
    Str_Format(out, static_cast<size_t>(capacity), "%s", kQuotes[stance - 1][NameHash(p)]);
    return;
  }
  Str_Format(out, static_cast<size_t>(capacity), "\"I want a %d year contract at %d BP\"", sDeal->desiredYears,
             static_cast<i32>(static_cast<f32>(sDeal->demand) * sAskingFactor));
}

void Contract_WriteOfferQuestion(char* out, i32 capacity) {
  const PlayerRecord* p = Contract_GetNegotiatedPlayer();
  if (!out || capacity <= 0 || !p) return;
  const size_t cap = static_cast<size_t>(capacity);
  if (GMCareer_IsActive()) {
    // The payroll is shown as it would be with the offer added. Passing the owner's limit changes
    // just the question; the user can still make the offer.
    const i32 payroll = Payroll_GetTeamPayroll(Franchise_GetUserTeam(), 0) + sDeal->offerBP;
    const i32 limit = GMCareer_GetSpendingLimit();
    if (payroll > limit) {
      Str_Format(out, cap,
                 "Offer %s %d Budget Points for %d Years?  This transaction will increase your payroll to %d "
                 "exceeding the owner's spending limit of %d Budget Points.",
                 Name(p), sDeal->offerBP, sDeal->offerYears, payroll, limit);
      return;
    }
  }
  Str_Format(out, cap, "Offer %s %d Budget Points for %d Years?", Name(p), sDeal->offerBP, sDeal->offerYears);
}

// The offer is first converted to its worth at the desired length and then compared with the
// demand. With a demand of 40, a re-signing player of stance 1 needs a value of 80 and one of
// stance 2 needs 20000.
i32 Contract_IsOfferAccepted() {
  const PlayerRecord* p = Contract_GetNegotiatedPlayer();
  if (!p) return 0;
  i64 d = sDeal->demand;
  if (sDeal->resign && Stance(p) == 1) d *= 2;
  if (sDeal->resign && Stance(p) == 2) d *= 500;
  return Contract_ValueOffer(sDeal->offerYears, sDeal->offerBP, sDeal->desiredYears, p) >= d;
}

int Contract_ResignOfferAnswer(int event, int value, char* text) {
  if (event == 4) Contract_WriteOfferQuestion(text, TEXT_SIZE);
  // Event 3 with value 1 is the user's yes; other events and answers change nothing.
  if (event != 3 || value != 1) return 0;
  PlayerRecord* p = Contract_GetNegotiatedPlayer();
  if (!p) return 0;
  const i32 user = Franchise_GetUserTeam();
  bool accepted = Contract_IsOfferAccepted() != 0;
  // Below -49 this mood overrides the price: he will not re-sign however good the offer is.
  if (accepted && sDeal->resign && B(p, PR_TEAM_MOOD_B) < -49) accepted = false;
  if (accepted && sDeal->resign) {
    // An extension adds to the years he still has. His current salary stays, and the new price
    // waits in PR_NEXT_SALARY.
    PR_SetI8(p, PR_CONTRACT_YEARS, B(p, PR_CONTRACT_YEARS) + sDeal->offerYears);
    PR_SetI32(p, PR_NEXT_SALARY, sDeal->offerBP);
    Franchise_AddNewsEntry(NEWS_CONTRACT_EXTENSION, Franchise_GetCurrentDate(), p, user);
    LogDeal("resign", p, user, B(p, PR_CONTRACT_YEARS), sDeal->offerBP);
  } else if (accepted) {
    // A free agent has no contract to extend, so years and salary are replaced, and the patience
    // kept in PR_NEXT_SALARY is cleared. This is done before FreeAgent_SignPlayer puts him on the
    // team.
    PR_SetI8(p, PR_CONTRACT_YEARS, sDeal->offerYears);
    PR_SetI16(p, PR_SALARY, sDeal->offerBP);
    PR_SetI32(p, PR_NEXT_SALARY, 0);
    FreeAgent_SignPlayer(p, user, 0);
    LogDeal("sign", p, user, sDeal->offerYears, sDeal->offerBP);
  }
  // The result texts read the player and the offer from the record, so it has to stay open after
  // the answer.
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, accepted ? Contract_AcceptedText : Contract_RejectionText);
  return 0;
}

int Contract_AcceptedText(int event, int, char* text) {
  const PlayerRecord* p = Contract_GetNegotiatedPlayer();
  if (event == 4 && text && p)
    Str_Format(text, TEXT_SIZE, Franchise_IsActive() ? "%s accepts your offer!" : "You have signed %s", Name(p));
  return 0;
}

int Contract_RejectionText(int event, int, char* text) {
  PlayerRecord* p = Contract_GetNegotiatedPlayer();
  if (!p) return 0;
  // The penalty is taken on event 0, apart from the text on event 4, so asking for the text does
  // not charge him again.
  if (event == 0) {
    const i32 value = Contract_ValueOffer(sDeal->offerYears, sDeal->offerBP, sDeal->desiredYears, p);
    // Patience falls by the shortfall plus 0 to 2. With a demand of 100, an offer valued at 95 and
    // a draw of 2 it drops by 7: from 0 to -7, and a second such offer takes it to -14 and ends
    // the talks.
    const i32 patience = Patience(p) - ((sDeal->demand - value) + Draw() % 3);
    PR_SetI32(p, PR_NEXT_SALARY, patience);
    if (sDeal->resign) {
      // Walking out costs ten more points of mood than a plain rejection: where the draw leaves 4,
      // the change is -16 instead of -6.
      const i32 change = patience < WALKS_OUT ? Draw() % 10 - 20 : Draw() % 10 - 10;
      PR_SetI8(p, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(B(p, PR_TEAM_MOOD_B) + change));
    }
    Franchise_Log("franchise contract reject player=%d patience=%d", Id(p), patience);
  }
  if (event != 4 || !text) return 0;
  const i32 stance = Stance(p);
  // Tested first, so a walkout hides the stance texts. It sees the patience already lowered on
  // event 0.
  if (Patience(p) < WALKS_OUT)
    Str_Format(text, TEXT_SIZE, "%s storms out of the negotiating room!", Name(p));
  else if (sDeal->resign && (stance == 1 || stance == 2))
    Str_Format(text, TEXT_SIZE, kRejections[stance - 1][NameHash(p)], Name(p));
  else
    Str_Format(text, TEXT_SIZE, "%s rejects your offer!", Name(p));
  return 0;
}

// ---- Releases ----

i32 Contract_CheckRelease(PlayerRecord* player, char* text, i32* cost) {
  if (cost) *cost = 0;
  if (!player) return 0;
  if (Screen_GetMenuStackEntry(-4) == SYM_Franchise_PostSeasonGM_Menu) {
    Put(text, "You can not make roster changes in the postseason.");
    return 0;
  }
  i32 c = 0;
  if (Payroll_IsActive()) {
    c = static_cast<i32>(Contract_ReleaseCost(player));
    const u8* team = TeamDB_GetTeam(B(player, PR_TEAM));
    // Being over budget blocks a release just when it costs at least 1 BP; a free one still goes
    // through.
    if (team && Payroll_GetBudgetBalance(team, 0) < 0 && c >= 1) {
      Put(text, "You do not have enough budget points to release this player.");
      return 0;
    }
    if (text)
      Str_Format(text, TEXT_SIZE, "You are about to release %s to free agency!  Let him go at a cost of %d BP's?",
                 Name(player), c);
  } else if (text) {
    Str_Format(text, TEXT_SIZE, "You are about to release %s to free agency!  Let him go?", Name(player));
  }
  if (cost) *cost = c;
  // Player and cost are stored once every refusal has been passed. The release later charges this
  // cost, the one the user was shown.
  sReleasing = player;
  sReleaseCost = c;
  return 1;
}

int Contract_ReleaseAnswer(int event, int value, char* text) {
  if (event == 4 && text && sReleasing) {
    i32 cost = 0;
    // The check is run again to write the question into the dialog's own buffer, which also
    // refreshes the stored cost.
    Contract_CheckRelease(sReleasing, text, &cost);
  }
  if (event != 3 || value != 1 || !sReleasing) return 0;
  PlayerRecord* p = sReleasing;
  // Cleared before the release, so a repeated yes finds no player and does nothing.
  sReleasing = nullptr;
  // Logged before the release, while the record still shows the team and contract he is leaving.
  LogDeal("release", p, B(p, PR_TEAM), B(p, PR_CONTRACT_YEARS), PR_GetI16(p, PR_SALARY));
  Roster_ReleasePlayer(p, static_cast<f32>(sReleaseCost));
  return 0;
}

// ---- The computer's extensions ----

void Contract_CpuExtend(i32 team, PlayerRecord* player) {
  if (!player) return;
  const i32 desired = Contract_GetDesiredYears(player);
  const i32 demand = Contract_GetDemand(player);
  // The two calls above leave the generator freshly seeded, so the club's offer varies between
  // calls while the player's wishes stay the same.
  const f32 f = Rand_Float(&gRandSecond);
  i32 years = Draw() % 3 + 1;
  // The offer is 0.85 to 1.35 times his worth: worth 100 with a draw of 0.5 gives 110.
  i32 bp = static_cast<i32>((0.85f + 0.5f * f) * static_cast<f32>(PR_GetI16(player, PR_WORTH)));
  const i32 c = B(player, PR_TEAM_MOOD_A);
  // A mood of +80 raises the offer by a tenth, while -80 cuts it by a fifth.
  bp = static_cast<i32>(static_cast<f32>(bp) * (c >= 0 ? 1.0f + static_cast<f32>(c) / 800.0f
                                                          : 1.0f + static_cast<f32>(c) / 400.0f));
  const i32 l = B(player, PR_TEAM_MOOD_B);
  // Mood shifts the drawn 1 to 3 years: one less below -25, one more from 31 and two more from 61,
  // so at most 5. From -25 to 30 the draw stands.
  if (l < -25)
    years -= 1;
  else if (l >= 61)
    years += 2;
  else if (l >= 31)
    years += 1;
  if (years < 1) years = 1;
  // If next year's room is too small the club makes no offer, and the player's mood is left alone.
  if (Payroll_GetNextYearRoom(team) < bp) return;
  // The offer is judged against his demand as the user's is, but his stance is not looked at here.
  // A refusal lowers his mood.
  if (Contract_ValueOffer(years, bp, desired, player) < demand || l < -49) {
    PR_SetI8(player, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(l + Draw() % 10 - 10));
    return;
  }
  // The extra year is the one he is still playing, so the count is set outright instead of being
  // added to. The new salary waits in PR_NEXT_SALARY.
  PR_SetI8(player, PR_CONTRACT_YEARS, years + 1);
  PR_SetI32(player, PR_NEXT_SALARY, bp);
  // The gain grows with the length of the deal: three years and a draw that leaves 4 add 3 x 5 =
  // 15 points, held within plus or minus 99.
  PR_SetI8(player, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(l + years * (Draw() % 10 + 1)));
  Franchise_AddNewsEntry(NEWS_CONTRACT_EXTENSION, Franchise_GetCurrentDate(), player, team);
  LogDeal("extend", player, team, years + 1, bp);
}
