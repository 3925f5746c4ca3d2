// The user's contract dealings outside the free-agency bidding: re-signing
// his own players in their last year, signing a free agent in season, the
// one-offer negotiation with the player's patience and loyalty, releases,
// and the computer general manager's extension offers.
//
// A negotiation record exists while a contracts or mid-season free-agent
// menu is open ("Resign Free Agent Data" re-signing, "Sign Free Agent
// Data" signing), under a memory mark of its own; never saved.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The re-signing stance (byte 330): 0 willing, 1 wants to test the market,
// 2 will not re-sign.
inline constexpr i32 CONTRACT_OFFER_MAX_BP = 200;
inline constexpr i32 CONTRACT_OFFER_MAX_YEARS = 7;

// ---- The negotiation record ----
// Opens the record for a menu (1 re-signing, 0 signing); an open one is
// kept as it is.
void Contract_OpenNegotiation(int resign);
// The back button: the record goes with its memory mark.
void Contract_CloseNegotiation();
// The shell leaving franchise mode: the reference is dropped (the heap goes
// with the mode).
void Contract_ForgetNegotiation();
int Contract_IsNegotiationOpen();
i32 Contract_GetOfferBP();
i32 Contract_GetOfferYears();
i32 Contract_GetNegotiationDemand();
i32 Contract_GetNegotiationDesiredYears();
PlayerRecord* Contract_GetNegotiatedPlayer();

// ---- Entering a negotiation ----
enum ContractEntry : i32 {
  CONTRACT_ENTRY_NONE = 0,     // no player: nothing happens
  CONTRACT_ENTRY_REFUSED = 1,  // a message in the text
  CONTRACT_ENTRY_SIGNED = 2,   // no finances: signed at once, the text says so
  CONTRACT_ENTRY_OFFER = 3,    // the offer screen opens on him
};
// The advance button on a player of the menu: the checks in order; the
// text (256 bytes) gets the message of a refusal or a signing.
ContractEntry Contract_CheckEntry(PlayerRecord* player, char* text);

// ---- The offer screen ----
// On start: the player's demand and wanted years into the record; the
// opening BP is the demand x his asking factor.
void Contract_StartOffer(PlayerRecord* player);
// Left or right on the offer's row (0 BP, other rows years): 1 when the
// offer changed (BP 1-200, years 1-7).
i32 Contract_StepOffer(i32 row, i32 delta);
// The player's quote, in quotation marks.
void Contract_WriteQuote(char* out, i32 capacity);
// The confirmation's question (the longer one past the owner's spending
// limit).
void Contract_WriteOfferQuestion(char* out, i32 capacity);
// The answer of the confirmation: yes judges the offer and shows the
// acceptance or the rejection.
int Contract_ResignOfferAnswer(int event, int value, char* text);
// 1 when the offer on the record would be accepted (before loyalty).
i32 Contract_IsOfferAccepted();
// The dialog after a rejection: patience and loyalty fall when it opens.
int Contract_RejectionText(int event, int value, char* text);
// The dialog after an acceptance.
int Contract_AcceptedText(int event, int value, char* text);

// ---- Releases ----
// The X button on one of the user's players: 1 when the release question
// may be asked (its text in `text`), else 0 with the refusal's text. The
// cost is what the release would cost (0 without finances).
i32 Contract_CheckRelease(PlayerRecord* player, char* text, i32* cost);
// The release question's answer: yes releases the player checked last.
int Contract_ReleaseAnswer(int event, int value, char* text);

// ---- The computer's extensions ----
// A computer club's offer to extend the player's contract: accepted, his
// years grow (news 15); refused, his loyalty drops.
void Contract_CpuExtend(i32 team, PlayerRecord* player);

// ---- The pages ----
struct ScreenMessage;
// The handler of the contracts menu (re-signing), the mid-season
// free-agent menus (signing) and the offer screen: the reply, null when
// not answered.
void* Contract_PagesHandler(const ScreenMessage& message);
