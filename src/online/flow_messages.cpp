// The connection flow's message boxes: their texts and what their answers
// do, and the card watch of the two network-configuration prompts.
#include <cstddef>
#include <cstdio>

#include "core/ps2main.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "online/http/account.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/online_waits.h"
#include "online/session.h"
#include "save/memcard.h"
#include "sound/music.h"

namespace {

// Events passed to the callbacks below; value is read only with kAnswered, where it is the number
// of the chosen answer.
enum : int { kOpened = 0, kAnswered = 3, kFillText = 4, kEachFrame = 6 };
constexpr int kCardPollFrames = 60;
constexpr size_t kTextBytes = 256;  // the text buffer of event 4
constexpr int kCardSlot = 0;  // MEMORY CARD slot 1

// Leagues are run by whoever runs the servers; the notice names no address.
constexpr const char* kLeagueNotice =
    "Leagues are set up by whoever runs your online servers. Ask them for the latest information on online "
    "leagues.";

// Cuts the text to 255 characters plus the terminator. Going through "%s" keeps percent signs in a
// challenge notice from being read as formats.
void FillText(char* out, const char* text) {
  if (out) std::snprintf(out, kTextBytes, "%s", text);
}

void OpenSignOff() { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_SignOff); }

// Sets the same menu wait as Online_GotoMenu, but asks for the menu whatever the application mode
// is.
void WaitForMenu(u16 menu, i32 returnState) {
  OnlineFlow* f = Online_GetFlow();
  f->flow_return_state = returnState;
  f->flow_state = FLOW_MENU_WAIT;
  f->menu_entered = 0;
  Online_AskMenu(menu);
}

// The two configuration prompts share their behaviour, each with its own
// card watch.
int ConfigPrompt(int which, int event, int value) {
  OnlineFlow* f = Online_GetFlow();
  // which doubles as the index, so it must be one of the two FLOW_PROMPT values.
  OnlineCardWatch& w = f->watch[which];
  switch (event) {
    case kOpened:
      MemCard_Poll(1);
      w.configs_found = 0;
      // A card already inserted when the prompt opens counts as seen, so only one put in
      // afterwards starts a scan.
      w.card_seen = MemCard_IsCardPresent(kCardSlot) ? 1 : 0;
      w.rescan_needed = 1;
      return 0;
    case kEachFrame: {
      // The old value is tested, so from 60 the next 61 frames (60 down to 0) return and the 62nd,
      // finding -1, polls the card.
      const i32 before = w.countdown;
      w.countdown -= 1;
      if (before >= 0) return 0;
      w.countdown = kCardPollFrames;
      MemCard_Poll(1);
      const u8 present = MemCard_IsCardPresent(kCardSlot) ? 1 : 0;
      // True only for a card that was absent before. card_seen stays 0 while the scan runs, so
      // later polls come back here to look for its end.
      if (present && !w.card_seen) {
        if (w.rescan_needed) Online_StartConfigScan();
        if (Online_IsConfigScanBusy()) {
          // Keeps the next poll from starting a second scan over the running one, and returns
          // before the count is read, since the scan worker may still be writing it.
          w.rescan_needed = 0;
          return 0;
        }
        if (Online_GetConfigCount() >= 1) {
          w.card_seen = 1;
          // Marks the prompt as settled by the card, so an answer of 0 no longer sends the user
          // back a page.
          w.configs_found = 1;
          // Closed without an answer: the prompt's answers are the user's.
          OnlineMenu_GetState()->config_prompt_shown = 0;
          DMV_AbortDialog();
          Online_AskMenu(SYM_Online_Config_Menu);
          return 0;
        }
        // The scan found nothing. card_seen becomes 1 below, so the next scan waits until a poll
        // has found the card gone and a later one finds it back.
        w.rescan_needed = 1;
      }
      w.card_seen = present;
      return 0;
    }
    case kAnswered:
      OnlineMenu_GetState()->config_prompt_shown = 0;
      // Answer 1 leads to the question about the utility; answer 0 goes back a page, unless a
      // configuration has turned up meanwhile.
      if (value == 1) {
        if (which == FLOW_PROMPT_NO_CONFIG) f->netgui_question_pending = 1;
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, OnlineMsg_NetguiQuestion);
      } else if (value == 0 && !w.configs_found) {
        Online_AskMenu(SYM_PreviousPage);
        if (which == FLOW_PROMPT_NO_CONFIG) f->connect_error_shown = 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

int OnlineMsg_ConnectionError(int event, int value, char*) {
  // Returning to FLOW_CLOSED makes Online_FlowStep hold at the main menu until no dialog is open
  // and error_notice_open is cleared.
  if (event == kAnswered && value == 0) Online_GotoMenu(SYM_MainSel_Menu, FLOW_CLOSED);
  return 0;
}

int OnlineMsg_ConnectionLostBack(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "Connection was lost.");
  if (event == kAnswered && value == 0) Online_GotoMenu(SYM_PreviousPage, FLOW_AFTER_LOST);
  return 0;
}

int OnlineMsg_ChallengeNotice(int event, int, char* text) {
  if (event == kFillText) FillText(text, Online_GetChallenge()->challenge_notice_text);
  if (event == kAnswered) {
    Online_GetChallenge()->challenger = 0;
    // The current state is read as an argument before Online_GotoMenu replaces it with
    // FLOW_MENU_WAIT, so the flow resumes where the notice interrupted it.
    Online_GotoMenu(SYM_PreviousPage, Online_GetFlow()->flow_state);
  }
  return 0;
}

int OnlineMsg_SignInMethod(int event, int value, char*) {
  // FLOW_SIGN_IN has no step work, so the flow rests while the user chooses.
  if (event == kOpened) Online_GetFlow()->flow_state = FLOW_SIGN_IN;
  if (event != kAnswered) return 0;
  if (value == 2)
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, OnlineMsg_DisconnectConfirm);
  else if (value == 1)
    WaitForMenu(SYM_Online_Acc_Create, FLOW_SIGN_IN);
  else if (value == 0)
    WaitForMenu(SYM_Online_SignIn_Menu, FLOW_SIGN_IN);
  return 0;
}

// Answer 0 reopens the sign-in method box, whose answer 2 leads here again, so the two boxes can
// alternate until another choice is made.
int OnlineMsg_DisconnectConfirm(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "Disconnect from network.  Are you sure?");
  if (event != kAnswered) return 0;
  if (value == 1)
    OpenSignOff();
  else if (value == 0)
    DMV_ShowDialog(SYM_Network_SignInMethod_Dialog, SYM_dialog_choice, OnlineMsg_SignInMethod);
  return 0;
}

int OnlineMsg_DisconnectQuestion(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "Do you wish to disconnect from the network at this time?");
  if (event == kAnswered && value == 1) OpenSignOff();
  return 0;
}

int OnlineMsg_SignOutQuestion(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "Do you wish to sign out and disconnect from the network?");
  if (event == kAnswered && value == 1) {
    Music_StartTrackSet(0, 0);
    OpenSignOff();
  }
  return 0;
}

int OnlineMsg_LoseChangesQuestion(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "Do you wish to lose your changes and exit this menu?");
  if (event == kAnswered && value == 1) {
    // Wipes every field, passwords included, and puts the birth date back to 1 January 1975 before
    // the page is left.
    Account_ResetForm();
    Online_AskMenu(SYM_PreviousPage);
    OnlineMenu_GetState()->sign_in_choice_pending = 1;
  }
  return 0;
}

int OnlineMsg_NetguiQuestion(int event, int value, char* text) {
  if (event == kFillText)
    FillText(text,
             "Launching the Network Configuration Utility will result in the loss of unsaved data.  Do you wish "
             "to continue?");
  if (event != kAnswered) return 0;
  OnlineFlow* f = Online_GetFlow();
  if (value == 1) {
    // On the console the program is replaced; the host's own set-up writes
    // the default configuration and returns, and the configurations are
    // read again.
    Ps2Main_LaunchNetworkSetup();
    f->netgui_question_pending = 0;
    Online_StartConfigScan();
    Online_AskMenu(SYM_Online_Config_Menu);
  } else if (value == 0) {
    // Declining returns to the no-configuration prompt if there is still nothing to choose from,
    // whichever prompt raised the question; otherwise the configuration menu opens.
    if (Online_GetConfigCount() < 1)
      DMV_ShowDialog(SYM_Network_NoMemCardOrFirstLogOn_Dialog, SYM_dialog_choice, OnlineMsg_NoConfigPrompt);
    else
      Online_AskMenu(SYM_Online_Config_Menu);
    f->netgui_question_pending = 0;
  }
  return 0;
}

int OnlineMsg_NoConfigPrompt(int event, int value, char*) {
  return ConfigPrompt(FLOW_PROMPT_NO_CONFIG, event, value);
}

// Supplies its own text first; ConfigPrompt ignores the fill event, so every event can be passed
// on to the shared behaviour.
int OnlineMsg_ForeignConfigPrompt(int event, int value, char* text) {
  if (event == kFillText)
    FillText(text,
             "Your network configuration was created on another PlayStation>2 and cannot be used.\nDo you want "
             "to launch Network Configuration Utility?");
  return ConfigPrompt(FLOW_PROMPT_FOREIGN_CONFIG, event, value);
}

int OnlineMsg_DownloadDone(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "Download successful.");
  if (event == kAnswered && value == 0)
    DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, OnlineMsg_SaveRosterFirst);
  return 0;
}

int OnlineMsg_NoAdapter(int event, int value, char* text) {
  if (event == kFillText) FillText(text, "No network adapter (Ethernet) (for PlayStation (R) 2) could be found.");
  if (event == kAnswered && value == 0) Online_AskMenu(SYM_PreviousPage);
  return 0;
}

int OnlineMsg_LeagueNotice(int event, int value, char* text) {
  if (event == kFillText && text) std::snprintf(text, kTextBytes, "%s", kLeagueNotice);
  if (event == kAnswered && value == 0) {
    // The page is switched before the loading box is opened, so the box is requested after the
    // move back.
    Online_AskMenu(SYM_PreviousPage);
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_Loading);
  }
  return 0;
}
