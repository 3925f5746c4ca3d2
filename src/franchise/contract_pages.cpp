// The contract pages: the user's players in their last year (re-signing),
// the free agents in season (signing) and the one-offer screen both open.
#include <cstdio>

#include "franchise/contracts.h"
#include "franchise/freeagent.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "league/playerrecord.h"
#include "screens/screen_handlers.h"
#include "screens/listview.h"

namespace {

constexpr i32 LAST_FILTER_PAGE = 12;  // the position-filter pages 0-12

// The text of the last message box, kept for its callback.
char sMessage[DIALOG_CUSTOM_TEXT] = {};
// The offer screen's panel: 0 ratings, 1 statistics.
i32 sPanel = 0;

// The reply to button presses dealt with here, even when the press changed nothing, such as an
// offer step beyond its limit.
void* Consume() { return Screen_ReplyInt(-1); }

// Event 4 is the dialog asking for its text, so sMessage has to be filled before DMV_ShowDialog is
// called; Contract_CheckEntry and Contract_CheckRelease do that.
int MessageText(int event, int, char* text) {
  if (event == 4 && text) std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", sMessage);
  return 0;
}

bool IsListMenu(u16 menu) {
  return menu == SYM_Franchise_Contracts_Menu || menu == SYM_Franchise_MidSeasonFA_Menu ||
         menu == SYM_Season_FreeAgent_Menu;
}

// Null when there is no item under the cursor, which callers have to allow for. The const is cast
// away because signing and releasing write to the record.
PlayerRecord* CursorPlayer() {
  const u8* item = ListView_GetItem(0, ListView_GetCursorRow(0));
  return item ? reinterpret_cast<PlayerRecord*>(const_cast<u8*>(item)) : nullptr;
}

void StepFilterPage(i32 delta) {
  const i32 page = ListView_GetPage(0) + delta;
  // Any step below 0 lands on the last page and any step above it on 0; the overshoot is not
  // carried over.
  ListView_SetPage(0, page < 0 ? LAST_FILTER_PAGE : page > LAST_FILTER_PAGE ? 0 : page);
}

void* ListMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The flag decides what Negotiation_IsResigning answers, and with it the entry checks, the
      // demand and how an accepted offer is stored.
      Contract_OpenNegotiation(m.menu == SYM_Franchise_Contracts_Menu);
      ListView_Open(0, m.menu, 0);
      ListView_InitScrollBars(0);
      if (m.menu != SYM_Franchise_Contracts_Menu) {
        ListView_SetPage(0, 0);
        // From page 0 a step of -2 wraps to page 12, so the free agent lists open on the last
        // filter page.
        StepFilterPage(-2);
      }
      return nullptr;
    case SYM_startOfScreen:
      // The scouting card and the offer screen are entered with the list state pushed; this takes
      // it back on return.
      if (ListView_GetStateDepth() > 0) ListView_PopState();
      ListView_SetCursorRow(0, 0);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(0, m.kind == SYM_leftButton ? -1 : 1, 1); return Consume();
    case SYM_leftTrigger:
    case SYM_rightTrigger: StepFilterPage(m.kind == SYM_leftTrigger ? -1 : 1); return Consume();
    case SYM_whiteButton:
      ListView_NextColumnSet(0, 0);
      Shell_PlayMenuEffect(5);
      return Consume();
    case SYM_blackButton:
      if (const PlayerRecord* p = CursorPlayer()) {
        ListView_PushState();
        CareerCard_SetPlayer(p);
        Screen_GotoMenu(nullptr, SYM_Player_Card_Scouting_Menu);
      }
      return Consume();
    case SYM_advanceButton: {
      PlayerRecord* p = CursorPlayer();
      // With payroll off this call signs the player at once. A signing and a refusal both leave
      // their text in sMessage and share the dialog below; without a player nothing is shown.
      const ContractEntry entry = Contract_CheckEntry(p, sMessage);
      if (entry == CONTRACT_ENTRY_OFFER) {
        Shell_PlayMenuEffect(1);
        ListView_PushState();
        // The offer has to be set up before the menu changes, because the offer screen reads the
        // negotiated player and the offer from the record.
        Contract_StartOffer(p);
        Screen_GotoMenu(nullptr, SYM_Franchise_Resign_Offer);
      } else if (entry != CONTRACT_ENTRY_NONE) {
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, MessageText);
      }
      return Consume();
    }
    case SYM_XButton: {
      if (m.menu != SYM_Franchise_Contracts_Menu) return nullptr;
      i32 cost = 0;
      // On success the player is remembered for Contract_ReleaseAnswer, which is not handed one by
      // the dialog.
      if (Contract_CheckRelease(CursorPlayer(), sMessage, &cost))
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Contract_ReleaseAnswer);
      else if (CursorPlayer())
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, MessageText);
      return Consume();
    }
    // Leaving the list ends the negotiation. Back on the offer screen keeps the record, so another
    // player can be chosen from the same list.
    case SYM_BackButton: Contract_CloseNegotiation(); return nullptr;
    default: return nullptr;
  }
}

void* OfferScreen(const ScreenMessage& m) {
  // Looked up again for each message; it is null until Contract_StartOffer has chosen a player.
  PlayerRecord* p = Contract_GetNegotiatedPlayer();
  switch (m.kind) {
    case SYM_startOfScreen:
      sPanel = 0;
      ListView_Open(0, SYM_Franchise_Resign_Offer, 0);
      ListView_Open(1, SYM_Franchise_Resign_Offer, 0);
      ListView_SetContextRecord(0, p);
      ListView_SetContextRecord(1, p);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton:
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      const i32 delta = m.kind == SYM_leftButton || m.kind == SYM_leftTrigger ? -1 : 1;
      // The cursor row of list 1 picks the value to step: row 0 the budget points, any other row
      // the years. The sound is played just when the value changed.
      if (Contract_StepOffer(ListView_GetCursorRow(1), delta)) Shell_PlayMenuEffect(0);
      return Consume();
    }
    case SYM_whiteButton:
      // The panel flips together with the column set of list 0, and the label text below is chosen
      // from it.
      sPanel ^= 1;
      ListView_NextColumnSet(0, 0);
      return Consume();
    case SYM_advanceButton:
      // Nothing is decided here: the callback writes the question, judges the offer on a yes and
      // opens the result dialog.
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Contract_ResignOfferAnswer);
      return Consume();
    case SYM_BackButton: Screen_GotoMenu(nullptr, SYM_PreviousPage); return Consume();
    case SYM_spriteInfoRequest:
      if (m.object == SYM_PlayerPicture1_Rect && p)
        Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), p);
      return nullptr;
    case SYM_stringDataRequest: {
      char text[DIALOG_CUSTOM_TEXT] = {};
      if (m.object == SYM_StatsBotmA_Field) {
        Contract_WriteQuote(text, sizeof text);
      } else if (m.object == SYM_StatsBotmB_Field) {
        // Budget points come first and years second, the same order as the rows Contract_StepOffer
        // uses.
        std::snprintf(text, sizeof text, "%d\n%d", Contract_GetOfferBP(), Contract_GetOfferYears());
      } else if (m.object == SYM_StatsLabel_Field) {
        std::snprintf(text, sizeof text, "%s", sPanel ? "Player Statistics" : "Player Ratings");
      } else {
        return nullptr;
      }
      return Screen_ReplyText(text);
    }
    default: return nullptr;
  }
}

}  // namespace

void* Contract_PagesHandler(const ScreenMessage& message) {
  if (IsListMenu(message.menu)) return ListMenu(message);
  if (message.menu == SYM_Franchise_Resign_Offer) return OfferScreen(message);
  return nullptr;
}
