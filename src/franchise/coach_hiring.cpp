// Coach hiring (coach_hiring.h): the rounds with their standing offers and
// the computer's bids, the user's offers, and the one-shot negotiation.
#include "franchise/coach_hiring.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/contract.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "season/season.h"

namespace {

// A record above a mark of its own: the mark is popped only while it is
// still the pool's last (leaving the game mode lets the whole heap go).
struct Marked {
  // Non-null while the mark is open; Close clears it, so a second Close does nothing.
  void* record = nullptr;
  // The mark's depth and bottom together identify it: the same depth with another bottom means a
  // later mark has taken its place.
  int depth = 0;
  std::uintptr_t bottom = 0;
};

// The mark is pushed before the record is allocated, so popping it releases the record as well.
// The cleared memory gives the counts, the round and the auto-run flag their starting value 0.
void* Open(Marked* m, const char* name, u32 size) {
  Mem_PushMark();
  m->depth = Mem_GetCurrentPool()->markDepth;
  m->bottom = Mem_GetCurrentPool()->marks[m->depth - 1].bottom;
  m->record = Mem_Alloc(name, size, 0);
  std::memset(m->record, 0, size);
  return m->record;
}
// Forgets the record first, then pops the mark if the current pool still ends with it. The depth
// is compared before marks is indexed, so the index is the pool's own last mark. If something else
// lies on top, the mark stays and just the pointer is dropped.
void Close(Marked* m) {
  if (!m->record) return;
  m->record = nullptr;
  const MemPool* pool = Mem_GetCurrentPool();
  if (pool && pool->markDepth == m->depth && pool->marks[m->depth - 1].bottom == m->bottom) Mem_PopMark(0);
}

// The hiring; the one-shot negotiations (the staff page's re-signing record
// and, above it, the free coaches page's hire record); the post filter (it
// outlives a hiring: the list pages read it).
Marked sHiring;
Marked sNegotiations[2];
// Number of open negotiations; the one in use is at this number minus one.
int sNegotiationDepth = 0;
char sFilter = 'F';
char sAnswer[256] = "";

CoachHiringRecord* Hiring() { return static_cast<CoachHiringRecord*>(sHiring.record); }
CoachNegotiationRecord* Negotiation() {
  return sNegotiationDepth > 0 ? static_cast<CoachNegotiationRecord*>(sNegotiations[sNegotiationDepth - 1].record)
                               : nullptr;
}

// Coach bytes such as team, salary and patience are signed: a team byte of 0xFF reads as -1, a
// free coach.
i32 I8(const u8* c, u32 at) { return static_cast<i8>(c[at]); }
void SetI8(u8* c, u32 at, i32 v) { c[at] = static_cast<u8>(static_cast<i8>(v)); }
char Letter(const u8* c) { return static_cast<char>(c[COACH_ROLE]); }
i32 Id(const u8* c) { return static_cast<i16>(ReadLE16(c + COACH_ID)); }
bool Free(const u8* c) { return I8(c, COACH_TEAM) == -1; }

// The order must match the post numbers, because CoachFA_CpuBidding indexes this string with a
// STAFF_ value and PostOf turns a letter back into one.
constexpr char kPosts[] = "HBPMS";
i32 PostOf(const u8* c) {
  const char* p = std::strchr(kPosts, Letter(c));
  // strchr also finds the closing zero, so a coach with role byte 0 would come out as post 5; the
  // test of *p makes that -1.
  return p && *p ? static_cast<i32>(p - kPosts) : -1;
}

// Turns a coach pointer into a table index, -1 for null or a pointer outside the table. The
// division rounds down, so the last line compares the pointer again and refuses one that points
// inside a record.
i32 IndexOf(const u8* coach) {
  const u8* first = Staff_GetCoach(0);
  if (!coach || !first) return -1;
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(coach), base = reinterpret_cast<std::uintptr_t>(first);
  if (at < base) return -1;
  const std::uintptr_t index = (at - base) / COACH_RECORD_SIZE;
  if (index >= static_cast<std::uintptr_t>(Staff_GetCoachCount())) return -1;
  return Staff_GetCoach(static_cast<i32>(index)) == coach ? static_cast<i32>(index) : -1;
}
u8* CoachAt(i32 index) { return Staff_GetCoach(index); }

void Record(i32* list, i32* count, i32 capacity, i32 coach) {
  // A full list stops growing; the hiring itself has happened.
  if (*count < capacity) list[(*count)++] = coach;
}

i32 Budget(i32 team) { return Payroll_GetBudgetBalance(TeamDB_GetTeam(team), 0); }

// Searches by coach id, not by table index, and returns the row itself so that the caller can
// change it in place.
CoachOffer* FindOffer(CoachOffer* list, i32 count, i32 coachId) {
  for (i32 i = 0; i < count; ++i)
    if (const u8* c = CoachAt(list[i].coach); c && Id(c) == coachId) return &list[i];
  return nullptr;
}

}  // namespace

// ---- The rounds ----

void CoachFA_Begin() {
  // A hiring still open is released first; Open would otherwise overwrite the depth and bottom
  // needed to pop its mark.
  Close(&sHiring);
  CoachHiringRecord* h = static_cast<CoachHiringRecord*>(Open(&sHiring, "Free Agent CoachData", sizeof(CoachHiringRecord)));
  GMCareer_SetStaffAutoHire(0);
  h->round = 0;
  h->autoRun = 0;
  // The record starts zeroed and 0 is a valid coach index, so "no coach" has to be set explicitly.
  h->offerTemplate.coach = -1;
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    u8* c = Staff_GetCoach(i);
    if (!Free(c)) continue;
    // The remainder 0-3 plus 2 gives 2-5 years; a draw of 7 gives 7 % 4 + 2 = 5.
    const i32 years = Rand_Int(&gRandSecond) % 4 + 2;
    c[COACH_CONTRACT_YEARS] = static_cast<u8>(years);
    // The standing offer starts at the coach's own demand with no club behind it, so a bid has to
    // be worth more than that to replace it.
    SetI8(c, COACH_SALARY, Staff_GetSalaryDemand(c));
    SetI8(c, COACH_NEGOTIATING, -1);
    c[COACH_YEARS_ASKED] = static_cast<u8>(years);
  }
  // A working copy of the balances: bids and offers are charged here during a round, and
  // CoachFA_RunRound reads the balances anew at its end.
  for (i32 t = 0; t < 30; ++t) h->budget[t] = Budget(t);
  sFilter = 'F';
}

void CoachFA_CpuBid(i32 team, u8* coach) {
  CoachHiringRecord* h = Hiring();
  if (!h || !coach || team < 0 || team >= 30) return;
  (void)Rand_Int(&gRandSecond);  // drawn and not used
  const i32 desired = coach[COACH_YEARS_ASKED];
  const i32 years = desired;
  // Bids 0 to 2 BP over the demand: a demand of 10 becomes 10, 11 or 12.
  const i32 bp = Staff_GetSalaryDemand(coach) + Rand_Int(&gRandSecond) % 3;
  // Charged whether or not the bid wins; the fresh balances at the round's end drop the charge of
  // a losing bid.
  h->budget[team] -= bp;
  // Both offers are valued against the same desired years. The comparison is strict, so on a tie
  // the earlier bidder keeps the coach.
  if (Contract_ValueCoachOffer(years, bp, desired) >
      Contract_ValueCoachOffer(coach[COACH_CONTRACT_YEARS], I8(coach, COACH_SALARY), desired)) {
    coach[COACH_CONTRACT_YEARS] = static_cast<u8>(years);
    SetI8(coach, COACH_SALARY, bp);
    SetI8(coach, COACH_NEGOTIATING, team);
  }
}

void CoachFA_CpuBidding() {
  CoachHiringRecord* h = Hiring();
  if (!h) return;
  // Drawn once per call, so the bidding clubs share one salary limit of 1-9 BP for the round;
  // without payroll the limit is 999.
  const i32 cap = Payroll_IsActive() ? Rand_Int(&gRandSecond) % 9 + 1 : 999;
  i32 firstPost = STAFF_MANAGER, lastPost = STAFF_MINOR_MANAGER;
  // Scouting adds the scout to the posts; if coaching is off as well, the scout is the one post
  // left to fill.
  if (Scout_IsScoutingActive()) {
    lastPost = STAFF_SCOUT;
    if (!Staff_IsCoachingEnabled()) firstPost = STAFF_SCOUT;
  }
  for (i32 team = 0; team < 30; ++team) {
    // The user's clubs bid for themselves unless auto-run hands them to the computer.
    if (Season_GetUserSlotOfTeam(team) >= 0 && !h->autoRun) continue;
    for (i32 post = firstPost; post <= lastPost; ++post) {
      if (Staff_GetTeamCoach(team, post)) continue;
      u8* choice = nullptr;
      i32 best = 0;
      for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
        u8* c = Staff_GetCoach(i);
        // Coaches stay free while the bids are collected, so several clubs can bid for the same
        // one; CoachFA_CpuBid then keeps the most valuable offer.
        if (!Free(c) || Letter(c) != kPosts[post]) continue;
        // The fallback when nobody is within the limit: with a limit of 4 and two free coaches
        // demanding 6 and 8 in table order, the one demanding 6 still gets the bid.
        if (!choice) choice = c;  // the first free coach of the post
        const i32 sum = I8(c, COACH_PITCHING) + I8(c, COACH_BATTING);
        // The highest sum of pitching and batting wins; the strict comparison leaves a tie with
        // the coach found first.
        if (Staff_GetSalaryDemand(c) <= cap && sum > best) {
          choice = c;
          best = sum;
        }
      }
      if (choice) CoachFA_CpuBid(team, choice);
    }
  }
}

void CoachFA_RunRound() {
  // Each call runs one round; with auto-run the remaining rounds follow in
  // this loop (at most five in all).
  for (;;) {
    CoachHiringRecord* h = Hiring();
    if (!h || h->round >= COACH_HIRING_ROUNDS) return;
    // With auto-run the list is not emptied between rounds, so the hirings page shown at the end
    // holds the hirings of the rounds run together.
    if (!h->autoRun) h->roundHiredCount = 0;
    CoachFA_CpuBidding();
    i32 hired = 0;
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
      u8* c = Staff_GetCoach(i);
      // -1 means that no club stands behind the offer, so the coach stays free.
      const i32 team = I8(c, COACH_NEGOTIATING);
      if (!Free(c) || team < 0 || team >= 30) continue;
      const i32 y = Staff_GetYearsDemand(c);
      const i32 d = Staff_GetSalaryDemand(c);
      // The offer is measured against the coach's demand at his desired years; one of equal value
      // is enough to sign him.
      if (Contract_ValueCoachOffer(c[COACH_CONTRACT_YEARS], I8(c, COACH_SALARY), y) < Contract_ValueCoachOffer(y, d, y))
        continue;
      const i32 post = PostOf(c);
      // Coaches are settled in table order, so a club that bid for two of them may have filled the
      // post earlier in this same loop.
      if (post >= 0 && Staff_GetTeamCoach(team, post)) {
        // The bidder filled the post meanwhile: the standing offer goes.
        SetI8(c, COACH_SALARY, d);
        c[COACH_YEARS_ASKED] = static_cast<u8>(y);
        SetI8(c, COACH_NEGOTIATING, -1);
        continue;
      }
      Staff_AssignToTeam(c, team);
      c[COACH_SEASONS_FREE] = 0;
      Record(h->roundHired, &h->roundHiredCount, COACH_HIRING_ROUND_LIST, i);
      Record(h->allHired, &h->allHiredCount, COACH_HIRING_ALL_LIST, i);
      ++hired;
      Franchise_Log("franchise hire coach=%d team=%d role=%c years=%d bp=%d", Id(c), team, Letter(c),
                    c[COACH_CONTRACT_YEARS], I8(c, COACH_SALARY));
    }
    // Read again after the hirings, which replaces the charges made for bids during the round.
    for (i32 t = 0; t < 30; ++t) h->budget[t] = Budget(t);
    // This round's offers are forgotten, while allOffers keeps its rows for the offers page.
    h->roundOfferCount = 0;
    // Raised before the page opens: offers stamped with the old round then no longer count as
    // pending, and the hirings page can tell whether the hiring is over.
    ++h->round;
    Franchise_Log("franchise hire round=%d hired=%d", h->round, hired);
    if (!h->autoRun || h->round >= COACH_HIRING_ROUNDS) break;
  }
  Screen_GotoMenu(nullptr, SYM_Franchise_CoachSigningsLog_Menu);
}

// The dialog calls with event 4 to have its question written and with event 3 for the answer,
// where value 1 is yes. The offer comes from the template that the offer page edits.
int CoachFA_OfferAnswer(int event, int value, char* text) {
  CoachHiringRecord* h = Hiring();
  if (!h) return 0;
  const CoachOffer offer = h->offerTemplate;
  u8* coach = CoachAt(offer.coach);
  if (event == 4 && text && coach) {
    char name[COACH_NAME_SIZE + 1] = {};
    std::memcpy(name, coach, COACH_NAME_SIZE);
    Str_Format(text, 256, "Offer %s %d Budget Points for %d Years?", name, offer.bp, offer.years);
    return 0;
  }
  if (event != 3 || value != 1 || !coach) return 0;
  const i32 user = Franchise_GetUserTeam();
  const i32 id = Id(coach);
  CoachOffer made = offer;
  // The round is stamped at the moment of the yes; the offers page compares it with the current
  // round to show "Pending".
  made.round = h->round;
  CoachOffer* inAll = FindOffer(h->allOffers, h->allOfferCount, id);
  CoachOffer* inRound = FindOffer(h->roundOffers, h->roundOfferCount, id);
  const bool newThisRound = inRound == nullptr;
  // A coach who already has a row gets the new terms written into it, so he does not appear twice
  // in the offers table.
  if (inAll) {
    inAll->bp = made.bp;
    inAll->years = made.years;
    inAll->round = h->round;
    if (Free(coach)) {
      coach[COACH_CONTRACT_YEARS] = static_cast<u8>(made.years);
      SetI8(coach, COACH_SALARY, made.bp);
      SetI8(coach, COACH_NEGOTIATING, user);
    }
  }
  if (inRound) {
    inRound->bp = made.bp;
    inRound->years = made.years;
    if (Free(coach)) {
      coach[COACH_CONTRACT_YEARS] = static_cast<u8>(made.years);
      SetI8(coach, COACH_SALARY, made.bp);
    }
  }
  // A full list drops the row, but the budget and the standing offer below are still handled.
  if (!inAll && h->allOfferCount < COACH_HIRING_OFFER_LIST) h->allOffers[h->allOfferCount++] = made;
  if (!inRound && h->roundOfferCount < COACH_HIRING_OFFER_LIST) h->roundOffers[h->roundOfferCount++] = made;
  if (newThisRound) {
    if (user >= 0 && user < 30) h->budget[user] -= made.bp;
    const i32 desired = coach[COACH_YEARS_ASKED];
    // Like a computer bid, a new offer must be worth strictly more than the standing one to take
    // its place.
    if (Contract_ValueCoachOffer(made.years, made.bp, desired) >
        Contract_ValueCoachOffer(coach[COACH_CONTRACT_YEARS], I8(coach, COACH_SALARY), desired)) {
      coach[COACH_CONTRACT_YEARS] = static_cast<u8>(made.years);
      SetI8(coach, COACH_SALARY, made.bp);
      SetI8(coach, COACH_NEGOTIATING, user);
    }
  }
  Screen_GotoMenu(nullptr, SYM_Franchise_CoachOffersMade);
  return 0;
}

// Works on whatever terms the coach record holds; callers with negotiated terms write salary and
// years before calling. The lower limits catch a coach hired without terms.
void CoachFA_HireCoach(u8* coach, i32 team) {
  if (!coach) return;
  Staff_AssignToTeam(coach, team);
  coach[COACH_SEASONS_FREE] = 0;
  if (I8(coach, COACH_SALARY) < 1) SetI8(coach, COACH_SALARY, 1);
  if (I8(coach, COACH_CONTRACT_YEARS) < 1) coach[COACH_CONTRACT_YEARS] = 1;
  Franchise_Log("franchise hire coach=%d team=%d role=%c years=%d bp=%d", Id(coach), team, Letter(coach),
                coach[COACH_CONTRACT_YEARS], I8(coach, COACH_SALARY));
}

void CoachFA_FireCoach(u8* coach) {
  if (!coach) return;
  Franchise_Log("franchise fire coach=%d", Id(coach));
  Staff_Release(coach);
}

void CoachFA_End() { Close(&sHiring); }

// Drops the pointers without popping marks. Later closes find no record and leave the heap's marks
// alone.
void CoachFA_Detach() {
  sHiring.record = nullptr;
  for (Marked& m : sNegotiations) m.record = nullptr;
  sNegotiationDepth = 0;
}

// ---- What the pages read ----

CoachHiringRecord* CoachFA_GetRecord() { return Hiring(); }
CoachNegotiationRecord* CoachFA_GetNegotiation() { return Negotiation(); }

i32 CoachFA_GetOfferCount() { return Hiring() ? Hiring()->allOfferCount : 0; }
const CoachOffer* CoachFA_GetOffer(i32 index) {
  const CoachHiringRecord* h = Hiring();
  // Points into the hiring record, so it must not be kept once the hiring ends.
  return h && index >= 0 && index < h->allOfferCount ? &h->allOffers[index] : nullptr;
}
i32 CoachFA_GetPendingOfferTotal() {
  const CoachHiringRecord* h = Hiring();
  if (!h) return 0;
  i32 total = 0;
  // Counts this round's list, which CoachFA_RunRound empties, so the total is 0 at the start of a
  // round.
  for (i32 i = 0; i < h->roundOfferCount; ++i) total += h->roundOffers[i].bp;
  return total;
}
i32 CoachFA_GetRoundSigningCount() { return Hiring() ? Hiring()->roundHiredCount : 0; }
u8* CoachFA_GetRoundSigning(i32 index) {
  const CoachHiringRecord* h = Hiring();
  return h && index >= 0 && index < h->roundHiredCount ? CoachAt(h->roundHired[index]) : nullptr;
}

char FreeAgent_GetHiringCoachType() { return sFilter; }
void CoachFA_SetTypeFilter(char letter) { sFilter = letter; }

void CoachFA_StepTypeFilter(i32 direction) {
  const char* cycle = Scout_IsScoutingActive() ? "FHBPMS" : "FHBPM";
  const i32 n = static_cast<i32>(std::strlen(cycle));
  const char* at = std::strchr(cycle, sFilter);
  // A letter missing from the cycle counts as position 0: 'S' after scouting was switched off
  // steps right to 'H'.
  i32 i = at && *at ? static_cast<i32>(at - cycle) : 0;
  // Adding n before the second remainder keeps the index from going negative: left from 'F' with
  // six letters gives (-1 + 6) % 6 = 5, the 'S'.
  i = ((i + (direction < 0 ? -1 : 1)) % n + n) % n;
  sFilter = cycle[i];
}

void CoachFA_SetOfferTemplate(u8* coach, i32 bp, i32 years) {
  CoachHiringRecord* h = Hiring();
  if (!h) return;
  // A null coach becomes index -1, which is how the round list clears the template.
  h->offerTemplate.coach = IndexOf(coach);
  h->offerTemplate.bp = static_cast<i16>(bp);
  h->offerTemplate.years = static_cast<i16>(years);
  h->offerTemplate.round = h->round;
}

i32 CoachFA_GetUserBudget() {
  const CoachHiringRecord* h = Hiring();
  const i32 user = Franchise_GetUserTeam();
  return h && user >= 0 && user < 30 ? h->budget[user] : 0;
}

// ---- The one-shot negotiation ----

void CoachFA_OpenNegotiation(i32 resign) {
  // With both places taken, the upper record is released to make room; the staff page's record
  // below it stays.
  if (sNegotiationDepth == 2) CoachFA_CloseNegotiation();
  Marked* m = &sNegotiations[sNegotiationDepth++];
  CoachNegotiationRecord* n = static_cast<CoachNegotiationRecord*>(
      Open(m, resign ? "Resign Free Agent Coach Data" : "Sign Free Agent Data", sizeof(CoachNegotiationRecord)));
  n->resign = resign ? 1 : 0;
  n->coach = -1;
}

void CoachFA_CloseNegotiation() {
  if (sNegotiationDepth == 0) return;
  // Closed in reverse order of opening, because Close pops a mark just when it is the last one.
  Close(&sNegotiations[--sNegotiationDepth]);
}

void CoachFA_SetNegotiationCoach(u8* coach) {
  CoachNegotiationRecord* n = Negotiation();
  if (!n || !coach) return;
  n->coach = IndexOf(coach);
  n->demand = Staff_GetSalaryDemand(coach);
  // The offer starts equal to the demand, and calling this again resets whatever the user had
  // changed.
  n->desiredYears = Staff_GetYearsDemand(coach);
  n->offerBP = n->demand;
  n->offerYears = n->desiredYears;
}

const char* CoachFA_CheckResign(const u8* coach) {
  if (!coach) return nullptr;
  // Static because the pointer is returned; the next refusal overwrites it.
  static char text[256];
  char name[COACH_NAME_SIZE + 1] = {};
  std::memcpy(name, coach, COACH_NAME_SIZE);
  // Until a re-signing stores a salary there, this byte holds the coach's patience, which rejected
  // offers lower. At -10 he still talks, at -11 he refuses.
  if (Payroll_IsActive() && I8(coach, COACH_NEXT_SALARY) < -10) {
    Str_Format(text, sizeof text, "%s doesn't want to talk to you anymore!", name);
    return text;
  }
  if (coach[COACH_CONTRACT_YEARS] >= 2)
    return "You cannot re-sign coaches with more than one year remaining on their contracts.";
  return nullptr;
}

const char* CoachFA_GetAnswerText() { return sAnswer; }

int Contract_CoachOfferAnswer(int event, int value, char* text) {
  CoachNegotiationRecord* n = Negotiation();
  u8* coach = n ? CoachAt(n->coach) : nullptr;
  if (!coach) return 0;
  char name[COACH_NAME_SIZE + 1] = {};
  std::memcpy(name, coach, COACH_NAME_SIZE);
  if (event == 4 && text) {
    Str_Format(text, 256, "Offer %s %d Budget Points for %d Years?", name, n->offerBP, n->offerYears);
    return 0;
  }
  if (event != 3 || value != 1) return 0;
  const i32 value2 = Contract_ValueCoachOffer(n->offerYears, n->offerBP, n->desiredYears);
  // An offer falls short when its value is below the demanded BP. The shortfall plus 0-2 comes off
  // his patience: demand 10, value 7 and a draw of 2 take 5, so patience goes 0, -5, -10 with
  // plain rejections and a third such offer makes him storm out.
  if (value2 < n->demand) {
    const i32 patience = I8(coach, COACH_NEXT_SALARY) - ((n->demand - value2) + Rand_Int(&gRandSecond) % 3);
    // Held at -128, the lowest a signed byte can store; -130 would otherwise wrap to 126 and turn
    // into great patience.
    SetI8(coach, COACH_NEXT_SALARY, patience < -128 ? -128 : patience);
    Str_Format(sAnswer, sizeof sAnswer, patience < -10 ? "%s storms out of the negotiating room!" : "%s rejects your offer!",
               name);
    DMV_ShowCustomTextDialog(sAnswer);
    return 0;
  }
  const bool resign = n->resign != 0;
  if (resign) {
    // The new years are added to those left: 1 remaining and 3 offered make 4. The new salary goes
    // into the next-salary byte, and the current one stays as it is.
    coach[COACH_CONTRACT_YEARS] = static_cast<u8>(coach[COACH_CONTRACT_YEARS] + n->offerYears);
    SetI8(coach, COACH_NEXT_SALARY, n->offerBP);
  } else {
    coach[COACH_CONTRACT_YEARS] = static_cast<u8>(n->offerYears);
    SetI8(coach, COACH_SALARY, n->offerBP);
    // Clears the patience used up in the talks, so it is not taken for a next salary.
    SetI8(coach, COACH_NEXT_SALARY, 0);
    CoachFA_HireCoach(coach, Franchise_GetUserTeam());
  }
  Str_Format(sAnswer, sizeof sAnswer, "%s accepts your offer!", name);
  DMV_ShowCustomTextDialog(sAnswer);
  if (resign) {
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  } else {
    // A hire closes its own record, leaving the staff page's below in use again, and goes back
    // past the list of free coaches. A re-signing leaves the record open, since it belongs to the
    // staff page it returns to.
    CoachFA_CloseNegotiation();
    Screen_GotoMenu(nullptr, SYM_TwoPagesBack);
  }
  return 0;
}
