// Coach hiring in the off-season: up to five rounds in which every free
// coach holds a standing offer, the computer clubs bid for their vacant
// posts and the user bids from the coach list; at a round's end each coach
// whose standing offer is worth his demand joins that club, unless it has
// filled the post meanwhile. Outside the rounds the user hires a coach of a
// post, re-signs his own or fires one through a one-shot negotiation. The
// pages are coach_hiring_pages.cpp.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

inline constexpr i32 COACH_HIRING_ROUNDS = 5;
inline constexpr i32 COACH_HIRING_ROUND_LIST = 512;   // this round's hirings
inline constexpr i32 COACH_HIRING_ALL_LIST = 2048;    // all hirings
inline constexpr i32 COACH_HIRING_OFFER_LIST = 256;   // the user's offers, each list
inline constexpr i32 COACH_HIRING_ROUND_OFFERS = 10;  // the round list's limit on this round's offers

// A coach offer: BP, years, the round it was made in, the coach (an index
// of the coach table).
struct CoachOffer {
  i16 bp, years;
  i32 round;
  i32 coach;
};

// The hiring ("Free Agent CoachData"): in the game heap above a mark of its
// own, popped by CoachFA_End; never saved. Coaches are coach-table indexes.
struct CoachHiringRecord {
  i32 round;    // 0 at the start, 5 when hiring is over
  i32 autoRun;  // the remaining rounds run back to back, the user's club bidding as the computer
  i32 budget[30];
  CoachOffer offerTemplate;
  i32 roundHiredCount, allHiredCount;
  i32 roundHired[COACH_HIRING_ROUND_LIST];
  i32 allHired[COACH_HIRING_ALL_LIST];
  i32 roundOfferCount, allOfferCount;
  CoachOffer roundOffers[COACH_HIRING_OFFER_LIST];
  CoachOffer allOffers[COACH_HIRING_OFFER_LIST];
};

// The one-shot negotiation ("Resign Free Agent Coach Data" for a
// re-signing, "Sign Free Agent Data" for a hire), above a mark of its own.
struct CoachNegotiationRecord {
  i32 demand, desiredYears;
  i32 offerBP, offerYears;
  i32 resign;  // 1 the user's own coach, 0 a new one
  i32 coach;   // coach-table index, -1 none
};

// ---- The rounds ----
// A new hiring: the record under its mark, the staff auto-hire flag
// cleared, every free coach asking 2-5 years (drawn) at his demand with no
// standing offer, the clubs' budgets, the post filter 'F'.
void CoachFA_Begin();
// One round: the computer's bids, the hirings, the budgets again; with
// auto-run the rounds run to the fifth, else the hirings page opens.
void CoachFA_RunRound();
void CoachFA_CpuBidding();
void CoachFA_CpuBid(i32 team, u8* coach);
// The yes of "Offer %s %d Budget Points for %d Years?" on the offer page:
// the template becomes the user's offer (a DialogAnswerFn).
int CoachFA_OfferAnswer(int event, int value, char* text);
// The coach joins the club (at least 1 BP and 1 year).
void CoachFA_HireCoach(u8* coach, i32 team);
// Lets one of the user's coaches go (Staff_Release).
void CoachFA_FireCoach(u8* coach);
// Ends the hiring: the record's mark popped.
void CoachFA_End();
// The shell's forgetting of the hiring and negotiation records (the game
// heap goes with the game mode).
void CoachFA_Detach();

// ---- What the pages read ----
CoachHiringRecord* CoachFA_GetRecord();
CoachNegotiationRecord* CoachFA_GetNegotiation();
// The user's offers of the whole hiring (the offers table's rows).
i32 CoachFA_GetOfferCount();
const CoachOffer* CoachFA_GetOffer(i32 index);
// The BP of the user's offers made this round.
i32 CoachFA_GetPendingOfferTotal();
i32 CoachFA_GetRoundSigningCount();
u8* CoachFA_GetRoundSigning(i32 index);
// The post filter: 'F' the user's own staff, else a post letter.
char FreeAgent_GetHiringCoachType();
void CoachFA_SetTypeFilter(char letter);
// Right (+1) or left (-1) through F, H, B, P, M and S (S only while
// scouting is active).
void CoachFA_StepTypeFilter(i32 direction);
// The offer template of the offer page.
void CoachFA_SetOfferTemplate(u8* coach, i32 bp, i32 years);
// The user's budget during the rounds (0 without a hiring).
i32 CoachFA_GetUserBudget();

// ---- The one-shot negotiation ----
// Opens a negotiation record under its own mark (1 re-sign, 0 hire) above
// any open one (two deep: the staff page's and the free coaches page's);
// closing releases the last opened.
void CoachFA_OpenNegotiation(i32 resign);
void CoachFA_CloseNegotiation();
// Sets the coach and his demand and desired years; the offer starts there.
void CoachFA_SetNegotiationCoach(u8* coach);
// The yes of the one-shot offer: "%s rejects your offer!", "%s storms out
// of the negotiating room!" or "%s accepts your offer!" (a DialogAnswerFn;
// the text is kept for CoachFA_GetAnswerText).
int Contract_CoachOfferAnswer(int event, int value, char* text);
// The last answer's text (tests and the dialog).
const char* CoachFA_GetAnswerText();
// Re-signing the user's coach: null when allowed, else the refusal.
const char* CoachFA_CheckResign(const u8* coach);

// ---- Pages ----
// The seven pages' handler (the franchise menus hand their messages on);
// nothing is answered without a career record.
void* CoachFA_MenuHandler(const ScreenMessage& message);
// One row of the user's offers table: name, status (Pending, Accepted or
// Rejected), team, length and value, tab-separated.
void CoachFA_FormatOfferRow(char* out, i32 capacity, const CoachOffer& offer);
