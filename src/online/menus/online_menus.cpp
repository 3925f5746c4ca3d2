// The online menus' handler: what every message goes through first (the
// opponent-dropped notice), the dispatch by menu to the menu's group of
// tests with the chains of groups some menus fall through, and the common
// end. The groups of the road from the terms to the online main menu live
// here: the online entry, the terms, the network configurations, the
// sign-in, the account creation, the online main menu, the online options
// and the page shown when the user has no league.
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "core/ps2main.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "league/teamdb.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/http/account.h"
#include "online/link.h"
#include "online/menus/online_menu_groups.h"
#include "online/menus/online_menu_state.h"
#include "online/menus/online_road_menus.h"
#include "online/netstart.h"
#include "online/online_dialogs.h"
#include "online/online_menus.h"
#include "online/online_waits.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "save/card.h"
#include "save/memcard.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "sound/music.h"

namespace {

// Packs a message's kind into the high 16 bits and its object into the low 16, so one switch can
// test both: kind 2 with object 5 gives 0x00020005. Being constexpr, it also serves as a case
// label, and the compiler rejects the same pair listed twice in one switch.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr i32 kCardPollFrames = 60;
constexpr int kSignInBytes = ONLINE_MENU_NAME_BYTES;
// Both minimums are inclusive: a text of exactly 4 characters passes, and so does a user whose
// 13th birthday is today.
constexpr i32 kNameMinimum = 4;
constexpr i32 kAgeMinimum = 13;
// The account form's keyboards: the e-mail title is the keyboard's "Email";
// the zip code's index names no title.
constexpr i32 kTitleFirstName = 1;
constexpr i32 kTitleLastName = 2;
constexpr i32 kTitleEmail = 8;
constexpr i32 kTitleZipCode = 9;
constexpr i32 kFilterSignInPassword = 6;

// The limits are written out in these texts, so a change of kNameMinimum or kAgeMinimum needs the
// matching messages changed by hand.
constexpr const char* kTextNameTooShort =
    "You must type a new user name of at least 4 characters in length (the last character can't be a space).";
constexpr const char* kTextPasswordTooShort = "You must type a new password of at least 4 characters in length";
constexpr const char* kTextPasswordsDiffer =
    "Your passwords do not match.  Please make sure when you reenter your password, it matches the original one.";
constexpr const char* kTextNoFirstName = "You must type your first name!";
constexpr const char* kTextNoLastName = "You must type your last name!";
constexpr const char* kTextBadEmail = "You must type a valid email address!";
constexpr const char* kTextBadZip = "You must type a valid 5 digit zip code!";
constexpr const char* kTextTooYoung = "You must be at least 13 years old to create an account.";
constexpr const char* kTextBroadbandOnly = "Pellovar supports only broadband connections in its Online mode.";

// A reference to the shared instance, not a copy: writes through it are seen by everyone who calls
// OnlineMenu_GetState. OnlineMenu_ResetState overwrites the object in place, so a reference taken
// earlier stays valid and then reads the power-on values.
OnlineMenuState& Menu() { return *OnlineMenu_GetState(); }
OnlineFlow& Flow() { return *Online_GetFlow(); }

void* Refused() { return Screen_ReplyInt(REPLY_REFUSED); }
// Question, Notice and Wait differ in the dialog's clip and event symbols. Each only opens the
// dialog; what follows is decided in the callback passed in, so a group returns its answer right
// after the call.
void Question(DialogAnswerFn fn) { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, fn); }
void Notice(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, fn); }
void Wait(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn); }

// The keyboards' completion: the sign-in lines are built again.
i32 RefreshLines(char* text, i32 firstCharacter) { return Online_RefreshSignInLines(text, firstCharacter); }

// Stores the reply and reports the match in one statement. A null reply is still a match: it ends
// the menu's chain, where returning false would hand the message on to the next group.
bool Matched(void** answer, void* reply) {
  *answer = reply;
  return true;
}

// Selection up or down on a menu's screen object.
bool Select(const ScreenMessage& m, u16 menu, NetworkScreen* screen, void** answer) {
  // The groups with a row list call this before their own switch. Up and down on the menu's screen
  // object are answered here; false for anything else leaves the message to the switch, with the
  // answer untouched.
  if (m.object != menu) return false;
  if (m.kind == SYM_upButton) screen->SelectUp(0);
  else if (m.kind == SYM_downButton) screen->SelectDown(0);
  else return false;
  return Matched(answer, Refused());
}

// Null counts as length 0, so the minimum tests below also catch a missing text. The capacity
// bounds the scan: a buffer without a terminator gives its full size instead of being read past
// its end.
i32 Length(const char* text, size_t capacity) { return text ? static_cast<i32>(strnlen(text, capacity)) : 0; }

// Decodes one packed decimal byte, a digit in each half: 0x25 gives 2 * 10 + 5 = 25. Bits above
// the low byte are masked away.
i32 FromBcd(u32 b) { return static_cast<i32>((b >> 4 & 15) * 10 + (b & 15)); }

// ---- The opponent-dropped notice of the front end ----

int DropNotice(int event, int, char* text) {
  // Event 4 asks for the text, which is copied into the dialog's buffer if one was given.
  if (event == 4 && text) std::strcpy(text, "Your opponent's connection has dropped.");
  // Event 3 does the closing work: voice chat ends in either case, but the online session is
  // closed only if the drop flag is still set at that moment, not merely because the notice had
  // been opened.
  if (event != 3) return 0;
  Online_EndVoiceChat();
  if (Flow().opponent_dropped) Online_Close();
  return 0;
}

// Runs ahead of the dispatch for every message, but acts on frame messages alone. It doesn't
// answer the message, so the menu's own group still gets the same frame.
void Preamble(const ScreenMessage& m) {
  // The dispatcher has set the flow's menu_entered flag and kept the last
  // message's menu before the front end's chain saw the message.
  if (m.kind != SYM_startOfFrame) return;
  OnlineMenuState& s = Menu();
  // While an error notice is open the drop notice is held back and drop_notice_shown stays 0, so a
  // later frame tries again. Once shown, the flag keeps the following frames from opening it anew.
  if (Flow().opponent_dropped && !s.drop_notice_shown && !Flow().error_notice_open) {
    Notice(DropNotice);
    s.drop_notice_shown = 1;
  }
}

}  // namespace

// ---- Online_Menu: the online entry ----

bool OnlineGroup_OnlineEntry(const ScreenMessage& m, void** answer) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, SYM_Online_Menu): {
      // The drop flag and its shown mark are cleared together. With the mark alone cleared, the
      // next frame's Preamble would announce the old drop again.
      Flow().opponent_dropped = 0;
      Menu().drop_notice_shown = 0;
      OnlineDlgState* d = OnlineDlg_GetState();
      // Results and pending questions left from an earlier game are wiped, so they can't carry
      // over into the new online visit.
      d->local_won = d->local_lost = d->quit_agreed = 0;
      d->force_question_pending = d->quit_question_pending = 0;
      return Matched(answer, nullptr);
    }
    // Nothing to do, but the match ends the message here with a null answer instead of passing it
    // to the common end.
    case Key(SYM_endOfScreen, SYM_Online_Menu): return Matched(answer, nullptr);
    default: return false;
  }
}

// ---- Online_EULA_Menu: the terms of use ----

bool OnlineGroup_Terms(const ScreenMessage& m, void** answer) {
  OnlineMenuState& s = Menu();
  if (Select(m, SYM_Online_EULA_Menu, Online_GetEulaScreen(), answer)) return true;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, SYM_Online_EULA_Menu):
      Music_StopTrackSets();
      // The link's callbacks are set on entering the terms, before the player can agree to go
      // online from this menu.
      Link_SetMismatchCallback(OnlineDlg_OnMismatch);
      Link_SetDownCallback(OnlineDlg_OnLinkDown);
      Flow().error_notice_open = 0;
      // A scan already under way is left to finish; a second one isn't started on top of it.
      if (!Online_IsConfigScanBusy()) Online_StartConfigScan();
      return Matched(answer, nullptr);
    case Key(SYM_startOfScreen, SYM_Online_EULA_Menu):
      Online_GetEulaScreen()->Reset(SYM_Online_EULA_Menu);
      MemCard_Poll(1);
      // Records the card's state as the starting point for the frame test below. Without it, a
      // card that was already in could look newly inserted and start another scan.
      s.card_present = MemCard_IsCardPresent(0) ? 1 : 0;
      if (!NetIsAdapterPresent()) Notice(OnlineMsg_NoAdapter);
      return Matched(answer, nullptr);
    case Key(SYM_advanceButton, SYM_Online_EULA_Menu):
    case Key(SYM_actionButton, SYM_Online_EULA_Menu):
      // As long as the notice is pending, the button leads to it instead of the going-online
      // question. The flag is only read here, so clearing it is left to others.
      if (s.esrb_notice_pending) {
        Question(OnlineMsg_EsrbNotice);
      } else {
        if (!Online_IsConfigScanBusy()) Online_StartConfigScan();
        Question(OnlineMsg_GoingOnline);
      }
      return Matched(answer, Refused());
    case Key(SYM_startOfFrame, SYM_Online_EULA_Menu):
      // A card put in while the terms are read is scanned for its
      // configurations.
      if (Online_IsConfigScanBusy()) return Matched(answer, nullptr);
      // From 60, the first 59 idle frames count down to 1 and return here; the 60th reaches 0,
      // reloads the counter and polls the card.
      if (--s.card_poll_countdown > 0) return Matched(answer, nullptr);
      s.card_poll_countdown = kCardPollFrames;
      MemCard_Poll(1);
      {
        const u8 present = MemCard_IsCardPresent(0) ? 1 : 0;
        // Only the change from absent to present starts a scan; a card that simply stays in
        // doesn't. The comparison has to come before the new state is stored, or no change would
        // ever be seen.
        if (present && !s.card_present) Online_StartConfigScan();
        s.card_present = present;
      }
      return Matched(answer, nullptr);
    default: return false;
  }
}

// ---- Online_Config_Menu: the choice of network configuration ----

bool OnlineGroup_Config(const ScreenMessage& m, void** answer) {
  OnlineMenuState& s = Menu();
  if (Select(m, SYM_Online_Config_Menu, Online_GetConfigScreen(), answer)) return true;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, SYM_Online_Config_Menu):
      Online_GetConfigScreen()->Reset(SYM_Online_Config_Menu);
      // Clearing these three flags arms the frame test below again, so each new start of the
      // screen can bring up its prompt once more.
      s.config_prompt_shown = 0;
      Flow().netgui_question_pending = 0;
      Flow().connect_error_shown = 0;
      MemCard_Poll(1);
      s.card_present = MemCard_IsCardPresent(0) ? 1 : 0;
      return Matched(answer, nullptr);
    case Key(SYM_startOfFrame, SYM_Online_Config_Menu): {
      // Each of these holds the automatic prompt back: the configuration count isn't judged during
      // a scan, and a prompt, question or connection error already raised isn't followed by
      // another one every frame.
      if (Online_IsConfigScanBusy() || s.config_prompt_shown || Flow().netgui_question_pending ||
          Flow().connect_error_shown)
        return Matched(answer, nullptr);
      MemCard_Poll(0);
      if (!MemCard_IsCardPresent(0)) {
        s.card_present = 0;
        DMV_ShowDialog(SYM_Network_NoMemCardOrFirstLogOn_Dialog, SYM_dialog_choice, OnlineMsg_NoConfigPrompt);
        s.config_prompt_shown = 1;
        return Matched(answer, nullptr);
      }
      // The count has three cases: above 0 there are configurations to choose from and no prompt
      // is needed, 0 brings the no-configuration prompt, and below 0 brings the
      // foreign-configuration prompt.
      const i32 count = Online_GetConfigCount();
      if (count > 0) return Matched(answer, nullptr);
      s.card_present = 1;
      // If another dialog is open, config_prompt_shown stays 0 and the prompt is tried again on
      // the next frame.
      if (DMV_IsNoDialogOpen()) {
        if (count < 0)
          DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, OnlineMsg_ForeignConfigPrompt);
        else
          DMV_ShowDialog(SYM_Network_NoMemCardOrFirstLogOn_Dialog, SYM_dialog_choice, OnlineMsg_NoConfigPrompt);
        s.config_prompt_shown = 1;
      }
      return Matched(answer, nullptr);
    }
    case Key(SYM_advanceButton, SYM_Online_Config_Menu):
    case Key(SYM_SButton, SYM_Online_Config_Menu):
      Question(OnlineMsg_NetguiQuestion);
      return Matched(answer, nullptr);
    case Key(SYM_actionButton, SYM_Online_Config_Menu):
      MemCard_Poll(1);
      // The card is polled again on the press, since it may have been pulled since the last
      // frame's look. Without a card or a configuration there is no row to connect with, and
      // nothing is started.
      if (!MemCard_IsCardPresent(0) || Online_GetConfigCount() <= 0) return Matched(answer, nullptr);
      // The selected row is the configuration the connection applies.
      if (NetIsConfigEthernet(Online_GetConfigScreen()->selected_row)) Online_StartConnect();
      else DMV_ShowCustomTextDialog(kTextBroadbandOnly);
      return Matched(answer, Refused());
    case Key(SYM_BackButton, SYM_Online_Config_Menu):
      Screen_PopMenuStack(nullptr);
      // The move to the main selection menu is asked for here, so the Back press itself is refused
      // and the movie doesn't also act on it.
      Online_AskMenu(SYM_MainSel_Menu);
      return Matched(answer, Refused());
    default: return false;
  }
}

// ---- Online_SignIn_Menu: the user name and password ----

bool OnlineGroup_SignIn(const ScreenMessage& m, void** answer) {
  OnlineMenuState& s = Menu();
  if (Select(m, SYM_Online_SignIn_Menu, Online_GetSignInScreen(), answer)) return true;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, SYM_Online_SignIn_Menu):
      // A normal arrival locates the servers and wipes the password, while the user name is kept.
      // Arriving from a finished account creation skips both, and the flag is used up so that the
      // next arrival is a normal one.
      if (!s.account_just_created) {
        Wait(OnlineWait_LocateServers);
        std::memset(s.signin_password, 0, sizeof s.signin_password);
      } else {
        // The new account's name and password stay for its sign-in.
        s.account_just_created = 0;
      }
      s.sign_in_choice_pending = 0;
      return Matched(answer, nullptr);
    case Key(SYM_startOfScreen, SYM_Online_SignIn_Menu):
      // Opens only for a choice that became pending after firstOfScreen, which clears the flag. It
      // is cleared again before the dialog opens, so one abandoned account creation asks once.
      if (s.sign_in_choice_pending && !s.account_just_created) {
        s.sign_in_choice_pending = 0;
        s.account_just_created = 0;
        DMV_ShowDialog(SYM_Network_SignInMethod_Dialog, SYM_dialog_choice, OnlineMsg_SignInMethod);
      }
      Online_GetSignInScreen()->Reset(SYM_Online_SignIn_Menu);
      return Matched(answer, nullptr);
    case Key(SYM_actionButton, SYM_Online_SignIn_Menu): {
      const i32 row = Online_GetSignInScreen()->selected_row;
      // The name is edited in place and keeps its old text. The password is wiped first, so it is
      // typed anew from empty. Other rows open no keyboard, yet the press is still refused.
      if (row == 0) {
        Keyboard_Open(s.signin_name, kSignInBytes, KEYBOARD_FILTER_LETTERS_DIGITS, RefreshLines, 0,
                      KEYBOARD_TITLE_USERNAME);
      } else if (row == 1) {
        std::memset(s.signin_password, 0, sizeof s.signin_password);
        Keyboard_Open(s.signin_password, kSignInBytes, kFilterSignInPassword, RefreshLines, 0,
                      KEYBOARD_TITLE_PASSWORD);
      }
      return Matched(answer, Refused());
    }
    case Key(SYM_BackButton, SYM_Online_SignIn_Menu):
      Question(OnlineMsg_DisconnectQuestion);
      return Matched(answer, Refused());
    case Key(SYM_advanceButton, SYM_Online_SignIn_Menu):
    case Key(SYM_SButton, SYM_Online_SignIn_Menu):
      // The name is taken as typed: a blank at its end counts.
      if (Length(s.signin_name, sizeof s.signin_name) < kNameMinimum) {
        DMV_ShowCustomTextDialog(kTextNameTooShort);
        return Matched(answer, nullptr);
      }
      if (Length(s.signin_password, sizeof s.signin_password) < kNameMinimum) {
        DMV_ShowCustomTextDialog(kTextPasswordTooShort);
        return Matched(answer, nullptr);
      }
      // Reached only when both lengths have passed; the sign-in goes on from this wait dialog's
      // callback.
      Wait(OnlineWait_SignInRecords);
      return Matched(answer, Refused());
    default: return false;
  }
}

// ---- Online_Acc_Create: the account form ----

bool OnlineAccount_IsOldEnough(i32 year, i32 month, i32 day, i32 birthYear, i32 birthMonth, i32 birthDay) {
  const i32 age = year - birthYear;  // negative for a birth year still to come
  // Only a difference of exactly 13 years needs the month and day. On 10 March 2005, a birth year
  // of 1991 gives 14 and passes at once; 10 March 1992 gives 13 and passes because the day is
  // reached; 11 March 1992 fails. A future birth year gives a negative age and fails.
  if (age != kAgeMinimum) return age > kAgeMinimum;
  return month > birthMonth || (month == birthMonth && day >= birthDay);
}

// Tests the fields one by one and returns the text of the first that fails, or null when the whole
// form is good, so the player sees one complaint at a time. The texts are constants: the caller
// can show them directly and has nothing to free.
const char* OnlineAccount_FirstFailure() {
  const char* name = AccountForm_GetUserNameTrimmed();
  if (Length(name, sizeof(AccountForm::user_name)) < kNameMinimum) return kTextNameTooShort;
  const char* password = AccountForm_GetPassword();
  if (Length(password, sizeof(AccountForm::password)) < kNameMinimum) return kTextPasswordTooShort;
  const char* again = AccountForm_GetPasswordAgain();
  // password can't be null here, because a null one has length 0 and was turned away above. The
  // repeated one still needs its own test. The comparison is bounded by the field's size.
  if (!again || std::strncmp(again, password, sizeof(AccountForm::password)) != 0) return kTextPasswordsDiffer;
  if (!AccountForm_GetFirstName()) return kTextNoFirstName;
  if (!AccountForm_GetLastName()) return kTextNoLastName;
  const char* email = AccountForm_GetEmail();
  // The null test comes first, so the validity check gets a real text.
  if (!email || !AccountForm_IsValidEmail(email)) return kTextBadEmail;
  const char* zip = AccountForm_GetZipCode();
  // Exactly 5 characters are required, though the keyboard's buffer for this field is larger. Only
  // the length is tested here; the digits come from the filter the form's keyboard is opened with.
  if (Length(zip, sizeof(AccountForm::zip_code)) != 5) return kTextBadZip;
  // Today from the console clock: its two-digit year in the 2000s.
  u32 clock[7];
  // The first three words are used as year, month and day, each in packed decimal: a year word of
  // 0x05 becomes 5 and then 2005. They must be decoded before being compared with the form's plain
  // numbers.
  Main_GetClock(clock);
  if (!OnlineAccount_IsOldEnough(FromBcd(clock[0]) + 2000, FromBcd(clock[1]), FromBcd(clock[2]), Account_GetYear(),
                                 Account_GetMonthNumber(), Account_GetDay()))
    return kTextTooYoung;
  return nullptr;
}

bool OnlineGroup_AccountCreation(const ScreenMessage& m, void** answer) {
  if (Select(m, SYM_Online_Acc_Create, Online_GetAccountCreationScreen(), answer)) return true;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, SYM_Online_Acc_Create):
      // The form is emptied on firstOfScreen only. startOfScreen resets just the screen object, so
      // the typed fields aren't cleared by it.
      Account_ResetForm();
      return Matched(answer, nullptr);
    case Key(SYM_startOfScreen, SYM_Online_Acc_Create):
      Online_GetAccountCreationScreen()->Reset(SYM_Online_Acc_Create);
      return Matched(answer, nullptr);
    case Key(SYM_BackButton, SYM_Online_Acc_Create):
      Question(OnlineMsg_LoseChangesQuestion);
      return Matched(answer, Refused());
    case Key(SYM_actionButton, SYM_Online_Acc_Create): {
      constexpr i32 kLetters = KEYBOARD_FILTER_LETTERS_DIGITS;
      // Rows 0 to 4, 8 and 9 open a keyboard straight on the form's own buffer; the number after
      // the buffer is its size in bytes and must not exceed the field. Rows 5 to 7 step the birth
      // date forward, and these row numbers must match the screen's order.
      switch (Online_GetAccountCreationScreen()->selected_row) {
        case 0: Keyboard_Open(Account_GetUserName(), 16, kLetters, RefreshLines, 0, KEYBOARD_TITLE_USERNAME); break;
        case 1: Keyboard_Open(Account_GetPassword(), 16, kLetters, RefreshLines, 0, KEYBOARD_TITLE_PASSWORD); break;
        case 2:
          Keyboard_Open(Account_GetPasswordAgain(), 16, kLetters, RefreshLines, 0, KEYBOARD_TITLE_PASSWORD);
          break;
        case 3: Keyboard_Open(Account_GetFirstName(), 26, kLetters, RefreshLines, 0, kTitleFirstName); break;
        case 4: Keyboard_Open(Account_GetLastName(), 26, kLetters, RefreshLines, 0, kTitleLastName); break;
        case 5: Account_NextMonth(); break;
        case 6: Account_NextDay(); break;
        case 7: Account_NextYear(); break;
        case 8: Keyboard_Open(Account_GetEmail(), 80, KEYBOARD_FILTER_ANY, RefreshLines, 0, kTitleEmail); break;
        case 9: Keyboard_Open(Account_GetZipCode(), 21, KEYBOARD_FILTER_DIGITS, RefreshLines, 0, kTitleZipCode); break;
        default: break;
      }
      return Matched(answer, Refused());
    }
    case Key(SYM_HelpButton, SYM_Online_Acc_Create):
      // The counterpart of the action button for the date rows: it steps month, day or year back.
      // The text rows have nothing to step, but the press is refused there too.
      switch (Online_GetAccountCreationScreen()->selected_row) {
        case 5: Account_PrevMonth(); break;
        case 6: Account_PrevDay(); break;
        case 7: Account_PrevYear(); break;
        default: break;
      }
      return Matched(answer, Refused());
    case Key(SYM_advanceButton, SYM_Online_Acc_Create):
    case Key(SYM_SButton, SYM_Online_Acc_Create):
      // A failure shows its text and leaves the form as it is. The creation is started only when
      // no test fails.
      if (const char* failure = OnlineAccount_FirstFailure()) {
        DMV_ShowCustomTextDialog(failure);
        return Matched(answer, nullptr);
      }
      Wait(OnlineWait_CreateAccount);
      return Matched(answer, Refused());
    default: return false;
  }
}

// ---- PS2_Online_Menu: the online main menu ----

bool OnlineGroup_OnlineMain(const ScreenMessage& m, void** answer) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, SYM_PS2_Online_Menu): {
      OnlineChallenge* c = Online_GetChallenge();
      // Back on the main menu no challenge is in progress, so the challenger and the pending mark
      // are dropped here.
      c->challenger = 0;
      c->challenge_pending = 0;
      Flow().error_notice_open = 0;
      Shell_RefreshLeagueData();
      // Both marks are cleared after the league data is refreshed and before the rosters are
      // checked, so a mark set earlier, or by the refresh itself, is gone when the check runs.
      // Keep this order.
      SaveGame_ClearDirty();
      RosterEdit_ClearChanged();
      // Its closing switch to this menu changes nothing: the screen is
      // already here.
      Shell_CheckRostersThenGoto(1, SYM_PS2_Online_Menu);
      Shell_ResetKeepAudio();
      Music_StopTrackSets();
      return Matched(answer, nullptr);
    }
    case Key(SYM_BackButton, SYM_PS2_Online_Menu):
      Question(OnlineMsg_SignOutQuestion);
      return Matched(answer, Refused());
    case Key(SYM_advanceButton, SYM_PS2_Online_Menu):
    case Key(SYM_actionButton, SYM_PS2_Online_Menu):
      // The argument tells which button was pressed. Sign-out asks the same question as Back, and
      // leagues go through a wait dialog first; the others ask for their menu directly. All these
      // are refused so that the movie doesn't act as well.
      switch (m.argument) {
        case SYM_SignOut_Btn: Question(OnlineMsg_SignOutQuestion); break;
        case SYM_Leagues_Btn: Wait(OnlineWait_LeagueInfo); break;
        case SYM_UserOptions_Btn: Online_AskMenu(SYM_OnlineUserOptions_Menu); break;
        case SYM_Downloads_Btn: Online_AskMenu(SYM_Download_Menu); break;
        case SYM_Leaderboard_Btn: Online_AskMenu(SYM_OnlineLeaders_Menu); break;
        case SYM_News_Btn: Online_AskMenu(SYM_Online_News); break;
        default: return Matched(answer, nullptr);  // the movie's own action (Quick Match)
      }
      return Matched(answer, Refused());
    default: return false;
  }
}

// ---- OnlineUserOptions_Menu: the online options ----

namespace {

// "My Team" and the 30 clubs' nicknames, read from the team table when the
// page opens.
constexpr i32 kClubs = 30;
constexpr size_t kNicknameBytes = 17;
// These have static storage because the pointer table below, and through it the option, refer to
// them after FillClubNames has returned.
char sNicknames[kClubs][kNicknameBytes];
// Two entries more than the clubs: "My Team" in front and the closing null, 32 in all.
const char* sClubNames[kClubs + 2];
OptionValueTable sClubValues = {"Note goes here...", 0, sClubNames};
OptionDef sClubOption = {&sClubValues, 0, 0, 0, -1, -1, -1, 0, nullptr, 0};
// OptList_Open is given no row count, so the second row, with no option, marks the end.
OptionRow sOptionRows[2] = {{&sClubOption, 0, 0, 0, {}}, {nullptr, 0, 0, 0, {}}};

// Value 0 is "My Team", and club t is value t + 1: club 0 stands at 1 and club 29 at 30, with the
// null at 31. Code that turns a chosen value back into a club has to subtract 1.
void FillClubNames() {
  sClubNames[0] = "My Team";
  for (i32 t = 0; t < kClubs; ++t) {
    const u8* record = TeamDB_GetTeam(t);
    // Clearing all 17 bytes and copying at most 16 keeps the last one zero, so a nickname that
    // fills its field is still terminated. A club without a record gets an empty text but keeps
    // its place, so the numbering of later clubs doesn't shift.
    std::memset(sNicknames[t], 0, kNicknameBytes);
    if (record) std::memcpy(sNicknames[t], record + TR_NAME, kNicknameBytes - 1);
    sClubNames[t + 1] = sNicknames[t];
  }
  sClubNames[kClubs + 1] = nullptr;
}

void OpenOptions(bool applyStored) {
  // The names are filled before the rows are opened, because the option's value table points at
  // them.
  FillClubNames();
  OptList_Open(sOptionRows, OptList_DefaultLayout());
  if (applyStored) OptList_ApplyRowValues(sOptionRows);
  ListView_Open(0, SYM_RULES_SCREEN, 0);
}

}  // namespace

// Hands out the live rows, not a copy, so a caller sees the values the page is working with.
OptionRow* OnlineOptions_GetRows() { return sOptionRows; }

bool OnlineGroup_UserOptions(const ScreenMessage& m, void** answer) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, SYM_OnlineUserOptions_Menu):
      // The stored values are applied on the first visit after power-on only. OpenOptions(false)
      // on startOfScreen opens the page again without applying them. OnlineMenu_ResetState sets
      // the flag back to 1.
      if (Menu().user_options_first) {
        OpenOptions(true);
        Menu().user_options_first = 0;
      }
      return Matched(answer, nullptr);
    case Key(SYM_startOfScreen, SYM_OnlineUserOptions_Menu):
      OpenOptions(false);
      return Matched(answer, nullptr);
    default: return false;
  }
}

// ---- Leagues_BLank: the user has no league ----

bool OnlineGroup_LeaguesBlank(const ScreenMessage& m, void** answer) {
  // This group also closes the download menu's chain. It tests the message's object, not its menu,
  // so there it matches only a message whose object is the blank league page.
  if (Key(m.kind, m.object) != Key(SYM_startOfScreen, SYM_Leagues_BLank)) return false;
  Notice(OnlineMsg_LeagueNotice);
  return Matched(answer, nullptr);
}

// ---- The dispatch ----

namespace {

// The longest chain, that of the league lobby's bottom menu, fills all four slots and so has no
// closing null. Loops over a chain must therefore stop at this length as well. A longer chain
// needs a larger value here.
constexpr int kChainLength = 4;
struct MenuGroups {
  u16 menu;
  OnlineMenuGroup groups[kChainLength];  // tried in order; null ends the chain
};

// One row for each menu. Slots left out are null, and the order inside a row matters because the
// first group that matches answers. A new menu needs a row here, or its messages get nothing but
// the common end.
const MenuGroups kDispatch[] = {
    {SYM_Online_Menu, {OnlineGroup_OnlineEntry}},
    {SYM_Online_EULA_Menu, {OnlineGroup_Terms}},
    {SYM_Online_Config_Menu, {OnlineGroup_Config}},
    {SYM_Online_SignIn_Menu, {OnlineGroup_SignIn}},
    {SYM_Online_Acc_Create, {OnlineGroup_AccountCreation}},
    {SYM_PS2_Online_Menu, {OnlineGroup_OnlineMain}},
    {SYM_OnlineUserOptions_Menu, {OnlineGroup_UserOptions}},
    {SYM_Leagues_BLank, {OnlineGroup_LeaguesBlank}},
    {SYM_Online_LobbySel_Menu, {OnlineGroup_LobbySel}},
    {SYM_Online_Lobby_Menu, {OnlineGroup_Lobby}},
    {SYM_Online_LobbyBottom_Menu, {OnlineGroup_LobbyBottom, OnlineGroup_LeagueLobby}},
    {SYM_Online_LobbyKeyboard_Menu, {OnlineGroup_LobbyKeyboard, OnlineGroup_Challenge, OnlineGroup_Leaders}},
    {SYM_Online_LeagueList_Menu, {OnlineGroup_LeagueList}},
    {SYM_Online_LeagueLobby_Menu, {OnlineGroup_LeagueLobby}},
    {SYM_Online_LeagueLobbyBottom_Menu,
     {OnlineGroup_LeagueLobbyBottom, OnlineGroup_LobbyKeyboard, OnlineGroup_Challenge, OnlineGroup_Leaders}},
    {SYM_Online_UserCard_Menu, {OnlineGroup_UserCard}},
    {SYM_Online_Challenge_Menu, {OnlineGroup_Challenge, OnlineGroup_Leaders}},
    {SYM_OnlineLeaders_Menu, {OnlineGroup_Leaders}},
    {SYM_Online_News, {OnlineGroup_News}},
    {SYM_Download_Menu, {OnlineGroup_Download, OnlineGroup_LeaguesBlank}},
};

}  // namespace

// Returns the row's own array, or null for a menu that isn't listed. The array may be full without
// a null, so the caller has to bound its walk by kChainLength.
const OnlineMenuGroup* OnlineMenu_GetChain(u16 menu) {
  for (const MenuGroups& e : kDispatch)
    if (e.menu == menu) return e.groups;
  return nullptr;
}

// Each message passes the drop notice first, then its menu's groups in order, then the common end.
// A menu without a chain goes straight from the first to the last.
void* OnlineMenuEvent(const ScreenMessage& m) {
  Preamble(m);
  if (const OnlineMenuGroup* chain = OnlineMenu_GetChain(m.menu)) {
    for (int i = 0; i < kChainLength && chain[i]; ++i) {
      // The answer starts as null for each group and is returned only on a match. A matched null
      // is returned too, so neither the later groups nor the common end see that message.
      void* answer = nullptr;
      if (chain[i](m, &answer)) return answer;
    }
  }
  // The common end: the invitation clip is never shown on an online menu.
  if (m.object == SYM_Network_Invite_floop) return Refused();
  return nullptr;
}
