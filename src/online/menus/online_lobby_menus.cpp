// The lobby, league and challenge menus: the lobby select by category, a
// lobby's player list and its chat part with the lobby keyboard over it,
// the user's leagues and a league's lobby, a user's card and the challenge
// screen. The requests behind them run in the progress boxes
// (online_waits.cpp); the questions and messages are online_messages.cpp's.
// Each group answers the messages of its menu and says whether one of its
// tests matched; button tests name their own menu, field and clip requests
// may come from a menu that falls through to the group.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/text.h"
#include "league/teamdb.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/menus/online_menu_groups.h"
#include "online/menus/online_menu_state.h"
#include "online/online_tables.h"
#include "online/online_waits.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "screens/listview.h"

namespace {

// Joins a message's kind and object into one number so that a single switch can test both: kind 2
// with object 5 gives 0x00020005. It must stay constexpr, because the case labels are built with
// it, and a pair listed twice in one switch fails to compile.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr i32 kKeyboardTitleSearchFor = 3;
// A chat line as wide as this or wider goes out as its prefix alone.
constexpr i32 kChatWidthLimit = 1000;
// The chat window's font: the line is measured in it.
constexpr u16 kChatFont = SYM_AGMdCn15;
// The league blocks: the name, the next opponent's name and the packed
// match settings.
constexpr int kLeagueNameBytes = 32;
// Offsets within a block count in bytes, which is why SelectedLeagueBlock hands the block out as
// bytes. The name fills 0-31, the next opponent 32-47, and the settings start at 60.
constexpr int kLeagueNextOffset = 32;
constexpr int kLeagueNextBytes = 16;
constexpr int kLeagueSettingsOffset = 60;
// The user's own figures: the rank (statistics word 26) and the total
// wins, losses and quits (results words 4, 9, 14).
constexpr int kRankWord = ONLINE_STATS_WORDS - 1;
constexpr int kTotalWinsWord = 4;
constexpr int kTotalLossesWord = 9;
constexpr int kTotalQuitsWord = 14;
// Posted lobby data: rank, wins, losses, quits, ..., ranking points.
constexpr int kPostedRank = 0;
constexpr int kPostedWins = 1;
constexpr int kPostedLosses = 2;
constexpr int kPostedQuits = 3;
// Each posted figure is a single byte, so an opponent's rank, wins or points read from it lie in
// 0-255, while the user's own figures come from full words.
constexpr int kPostedPoints = 5;

OnlineMenuState& Menu() { return *OnlineMenu_GetState(); }
// A name the session manager may not have (null) as a text.
const char* OrEmpty(const char* text) { return text ? text : ""; }
void* Refused() { return Screen_ReplyInt(REPLY_REFUSED); }
// Stores the reply and reports a match in one step, so a case can end with "return Answer(...)". A
// null reply still counts as matched; a group that returns false without calling this leaves the
// caller's answer untouched.
bool Answer(void** answer, void* value) {
  *answer = value;
  return true;
}
bool Ready() { return Online_GetState() == ONLINE_READY; }
void OpenWait(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn); }
void Ask(u16 dialog, DialogAnswerFn fn) { DMV_ShowDialog(dialog, SYM_dialog_choice, fn); }
i32 KeyboardDone(char* text, i32 first) { return Online_RefreshSignInLines(text, first); }
// A switch between the two halves of a lobby keeps the flow where it is.
void GoKeepingFlow(i32 menu) { Online_GotoMenu(menu, Online_GetFlow()->flow_state); }
// The pop comes first, so the half being left is replaced on the menu stack and switching back and
// forth does not make the stack deeper.
void SwitchHalf(i32 menu) {
  Screen_PopMenuStack(nullptr);
  GoKeepingFlow(menu);
}

// A text field's answer, formatted.
__attribute__((format(printf, 1, 2))) void* Text(const char* format, ...) {
  // A reply longer than 255 characters is cut. Names from the session belong in the arguments
  // behind a "%s", not in the format, so that a percent sign in a name is printed as it stands.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return Screen_ReplyText(text);
}

// ---- The league blocks ----
const u8* SelectedLeagueBlock() {
  // The block follows the row selected on the league select screen at the moment of the call. The
  // league lobby has no league index of its own, so its name, next opponent and settings all
  // depend on that selection staying put.
  return reinterpret_cast<const u8*>(OnlineStats_GetLeagueBlock(Online_GetLeagueSelectScreen()->selected_row));
}
// The stored name may fill all 32 bytes with no terminator, so the caller's buffer has one byte
// more and the end is written here. LeagueNextOpponent does the same with 16 bytes and a 17th.
void LeagueName(char out[kLeagueNameBytes + 1]) {
  std::memcpy(out, SelectedLeagueBlock(), kLeagueNameBytes);
  out[kLeagueNameBytes] = 0;
}
void LeagueNextOpponent(char out[kLeagueNextBytes + 1]) {
  std::memcpy(out, SelectedLeagueBlock() + kLeagueNextOffset, kLeagueNextBytes);
  out[kLeagueNextBytes] = 0;
}

// ---- User search ----
void* OpenSearch(u8* flag) {
  // Emptying the name before the keyboard opens keeps an older name from passing as a typed one.
  // The flag belongs to the menu that asked; when that menu starts again, SearchOnStart reads the
  // flag and the name together.
  Menu().searched_name[0] = 0;
  *flag = 1;
  Keyboard_Open(Menu().searched_name, ONLINE_MENU_NAME_BYTES, KEYBOARD_FILTER_LETTERS_DIGITS, KeyboardDone, 0,
                kKeyboardTitleSearchFor);
  return Refused();
}
// The start of a menu after the search keyboard: the search's box instead
// of the usual start -> true when it opened.
bool SearchOnStart(u8* flag, bool clearFlag) {
  // Both a set flag and a typed name are needed. When the keyboard was left with an empty name
  // this returns false and does not touch the flag, so the caller goes on with its usual start.
  if (!*flag || !Menu().searched_name[0]) return false;
  // The flag is cleared before the box opens, so the next start of the menu does not search again.
  // Callers that pass false keep the search asked for.
  if (clearFlag) *flag = 0;
  OpenWait(OnlineWait_SearchUser);
  return true;
}

// ---- Chat ----
void* OpenChat(bool fromLeague) {
  OnlineMenuState& m = Menu();
  // Remembered for OnlineGroup_LobbyKeyboard, which shows the league's name over the keyboard
  // instead of the lobby's when the line was begun in a league lobby.
  m.chat_from_league = fromLeague ? 1 : 0;
  m.chat_text[0] = 0;
  Keyboard_OpenLobby(m.chat_text, ONLINE_MENU_CHAT_BYTES, KEYBOARD_FILTER_LETTERS_DIGITS, KeyboardDone, 0, 0);
  // Nothing is sent from here. The flag makes ChatHalfStart pick the text up when the chat menu
  // starts again after the keyboard.
  m.chat_pending = 1;
  return Refused();
}
// The typed line to the chat window and the lobby: "[name] text", or the
// prefix alone when the line is too wide for the window.
void SendChatLine() {
  OnlineMenuState& m = Menu();
  m.chat_pending = 0;
  // Room for the brackets, the blank and the terminator: with names of up to N - 1 characters the
  // prefix needs N + 3 bytes, one fewer than it has. The line below adds the chat text's size to
  // that, so neither snprintf cuts anything.
  char prefix[ONLINE_MENU_NAME_BYTES + 4];
  std::snprintf(prefix, sizeof prefix, "[%.*s] ", ONLINE_MENU_NAME_BYTES - 1, m.signin_name);
  char line[sizeof prefix + ONLINE_MENU_CHAT_BYTES];
  std::snprintf(line, sizeof line, "%s%.*s", prefix, ONLINE_MENU_CHAT_BYTES - 1, m.chat_text);
  // The font has to be selected before the line is measured, or the width would be that of
  // whichever font was used last.
  Screen_SelectFont(kChatFont);
  const char* sent = Screen_MeasureText(line) < kChatWidthLimit ? line : prefix;
  // The window and the lobby get the same string, so a line cut down to its prefix is also seen
  // that way by its sender.
  OnlineChatWindow_AddLine(sent);
  Online_BroadcastText(sent);
}
// The chat half's start: a typed line, else a search, else the window.
void ChatHalfStart(u16 menu, bool clearSearch) {
  OnlineMenuState& m = Menu();
  // A chat line comes before a search: while one is pending, this start does not look at the
  // search flag at all.
  if (m.chat_pending) {
    if (!m.chat_text[0]) return;  // nothing typed: nothing at all
    SendChatLine();
    // The reset follows SendChatLine, so the window starts over with the new line already added.
    Online_GetChatWindow()->Reset(menu);
    return;
  }
  if (SearchOnStart(&m.search_pending_lobby, clearSearch)) return;
  Online_GetChatWindow()->Reset(menu);
}

// ---- The player lists ----
void InstallInboundHooks() {
  // Both lobby player lists install all three callbacks when first shown. The chat halves set only
  // the lobby message callback again and rely on the other two being in place from the list they
  // were reached from.
  Online_SetMatchDataCallback(Online_OnMatchMessage);
  Online_SetTextCallback(Online_OnChallengeText);
  Online_SetLobbyMessageCallback(Online_OnChatText);
}

// The chosen list row, or -1 when choosing is refused there: oneself, a
// list of fewer than two rows, or a row past the users.
i32 ChosenRow(i32 rows) {
  // The cursor counts rows on screen, so it is first turned into a row of the whole list; with a
  // scrolled list the two differ. The negative test must stay ahead of the user lookup, which
  // takes the row as its index.
  const i32 row = ListView_GetListRow(0, ListView_GetCursorRow(0));
  if (row < 0 || Online_GetLobbyUserId(row) == Online_GetOwnUserId()) return -1;
  // The row is held against the session's own user count as well as the list's, since it is used
  // to look up session users next.
  if (rows < 2 || row >= Online_GetUserCount()) return -1;
  return row;
}
void TakeUser(i32 row) {
  OnlineMenuState& m = Menu();
  // The id and the name are copied rather than the row, so they still mean the same user if the
  // rows shift while the question is open.
  m.selected_user_id = Online_GetLobbyUserId(row);
  std::snprintf(m.selected_user_name, sizeof m.selected_user_name, "%s", OrEmpty(Online_GetLobbyUserName(row)));
}

// actionButton on a lobby: the question fits the user (muted, answered
// this game's ping, or neither).
void* ChooseLobbyUser() {
  PS2OnlineLobbyScreenPlayerList* list = Online_GetLobbyScreenPlayerList();
  // The count is brought up to date before ChosenRow judges it, so a list that has shrunk to one
  // row refuses the choice.
  list->RefreshCount();
  const i32 row = ChosenRow(list->row_count);
  if (row < 0) return Refused();
  TakeUser(row);
  const i32 id = Menu().selected_user_id;
  // Muting is tested first, so a muted user brings up the unmute question even if he also answered
  // the ping. The user was taken above because the test needs his id.
  if (!Online_IsNotMuted(id))
    Ask(SYM_Network_PS2PlayerOptionsUnmute_Dialog, OnlineMsg_PlayerOptions);
  else if (Online_GetUserPongFlag(row))
    Ask(SYM_Network_PS2ChallengeOptionsMute_Dialog, OnlineMsg_ChallengeOptions);
  else
    Ask(SYM_Network_PS2PlayerOptionsMute_Dialog, OnlineMsg_PlayerOptions);
  return Refused();
}

// actionButton on a league lobby: the league question for the next league
// opponent (or with none), the friendly one naming him for anybody else.
void* ChooseLeagueMember() {
  PS2OnlineLeagueScreenPlayerList* list = Online_GetLeagueScreenPlayerList();
  list->RefreshCount();
  const i32 row = ChosenRow(list->GetRowCount());
  if (row < 0) return Refused();
  TakeUser(row);
  char next[kLeagueNextBytes + 1];
  LeagueNextOpponent(next);
  // The match is exact, including case. With "abc" as next opponent, choosing "xyz" gives the
  // friendly question and choosing "abc" the league one; with an empty next opponent every choice
  // gives the league question.
  const bool other = next[0] && std::strcmp(next, Menu().selected_user_name) != 0;
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, other ? OnlineMsg_ChallengeFriendly : OnlineMsg_ChallengeLeague);
  return Refused();
}

// blackButton: the selected user's card.
void* ShowCard(const NetworkScreen* list) {
  // The name goes into the same field as a typed search, because the card's title line prints it
  // from there. The row used is the list's selected_row, not the cursor row that ChosenRow works
  // from.
  std::snprintf(Menu().searched_name, sizeof Menu().searched_name, "%s", OrEmpty(Online_GetLobbyUserName(list->selected_row)));
  Online_AskMenu(SYM_Online_UserCard_Menu);
  OpenWait(OnlineWait_CardRecords);
  return Refused();
}

// The voice and lag clips of the visible rows -> matched.
bool RowClip(const ScreenMessage& message, NetworkScreen* list, void** answer) {
  if (message.kind != SYM_filmLoopInfoRequest) return false;
  u16 base = 0;
  // The range tests need the ten voice ids, and likewise the ten lag ids, to be consecutive. The
  // base passed on is the id of the first row, so SYM_Voice3_Floop lies 2 above its base and
  // SYM_Voice1_Floop 0.
  if (message.object >= SYM_Voice1_Floop && message.object <= SYM_Voice10_Floop) base = SYM_Voice1_Floop;
  else if (message.object >= SYM_Lag1_Meter && message.object <= SYM_Lag10_Meter) base = SYM_Lag1_Meter;
  else return false;
  void* clip = list->GetRowObjectFrame(&message, base);
  // With no clip for the row the message counts as unmatched, so the group returns false rather
  // than answering with null.
  if (!clip) return false;
  return Answer(answer, clip);
}

// The lobby header: its name, users and games; only while no request is
// out, so the movie keeps its last text meanwhile.
bool LobbyHeader(const ScreenMessage& message, void** answer, bool leadingBlank) {
  // While a request is out the message is left unmatched instead of being answered with an empty
  // text, which would blank the field.
  if (message.kind != SYM_stringDataRequest || !Ready()) return false;
  switch (message.object) {
    case SYM_Lobby_Field: {
      char name[ONLINE_LOBBY_ENTRY_NAME];
      // A missing name becomes an empty text, and a longer one is cut to ONLINE_LOBBY_ENTRY_NAME -
      // 1 characters.
      std::snprintf(name, sizeof name, "%s", OrEmpty(Online_GetLobbySelectScreen()->GetSelectedLobbyName()));
      return Answer(answer, leadingBlank ? Text(" %s", name) : Text("%s", name));
    }
    case SYM_Players_Field: return Answer(answer, Text(" %d", Online_GetUserCount()));
    case SYM_Games_Field: return Answer(answer, Text(" %d", Online_GetGameCount()));
    default: return false;
  }
}

// The league lobby's name (" %s", while no request is out) and its
// information (any time).
bool LeagueHeader(const ScreenMessage& message, void** answer) {
  if (message.kind != SYM_stringDataRequest) return false;
  if (message.object == SYM_Lobby_Field) {
    if (!Ready()) return false;
    char name[kLeagueNameBytes + 1];
    LeagueName(name);
    return Answer(answer, Text(" %s", name));
  }
  if (message.object != SYM_Info_Field) return false;
  static constexpr const char* kLevels[4] = {"Rookie", "Pro", "All Star", "Legend"};
  // These settings are the ones OnlineGroup_LeagueLobby unpacked from the selected block at its
  // start, so this field has nothing current to show before that has run.
  const LeagueGameSettings& s = Online_GetLeagueScreenPlayerList()->settings;
  char next[kLeagueNextBytes + 1];
  LeagueNextOpponent(next);
  // A difficulty outside 0-3 shows as an empty line instead of reading past the table.
  const char* level = s.difficulty >= 0 && s.difficulty < 4 ? kLevels[s.difficulty] : "";
  // The name field runs from TR_NAME up to TR_NEXT_ROTATION. The buffer is one byte longer and
  // zeroed, so a name that fills the field still ends, and with no such team the last line is
  // empty.
  char club[TR_NEXT_ROTATION - TR_NAME + 1] = {};
  if (const u8* team = TeamDB_GetTeam(s.team)) std::memcpy(club, team + TR_NAME, TR_NEXT_ROTATION - TR_NAME);
  return Answer(answer, Text("Next Opp: %s\nMode: %s\n%s\n%d innings\n%s", next, "Normal", level, s.innings, club));
}

// ---- The challenge screen ----
i32 OtherSideId() {
  const OnlineChallenge* c = Online_GetChallenge();
  return c->challenger ? c->challenged_id : c->challenger_id;
}
// Holds for players 1 and 2 only. On the challenger's console player 1 gives true == true, so that
// side is his own; on the challenged user's console player 2 gives false == false, so the second
// side is.
bool OwnSideIs(int player) { return (player == 1) == (Online_GetChallenge()->challenger != 0); }
// The match settings' online flag: set for a league challenge.
bool LeagueChallenge() {
  i32 flag = 0;
  // The flag is copied out of a byte block, since reading an i32 through a cast pointer would need
  // the offset to be aligned.
  std::memcpy(&flag, Pregame_GetSettings() + PREGAME_OFFSET_REPORT_RESULT, sizeof flag);
  return flag != 0;
}
// True only on the challenger's console with no dialog up. It decides both the status line and
// whether the back button withdraws, so the two stay in step; on the challenged user's console it
// is false throughout.
bool WaitingForAnswer() { return Online_GetChallenge()->challenger && !DMV_IsDialogShown(); }

void ChallengeStart() {
  OnlineMenuState& m = Menu();
  const OnlineChallenge* c = Online_GetChallenge();
  if (!c->challenger) {
    // The name is stored before the question is opened, so it is ready for whatever the question
    // and the fields behind it print.
    std::snprintf(m.challenger_name, sizeof m.challenger_name, "%s", OrEmpty(Online_FindUser(c->challenger_id)));
    const bool league = LeagueChallenge();
    Ask(SYM_Online_AcceptDeclineChallenge_Dialog,
        league ? OnlineMsg_LeagueChallengeReceived : OnlineMsg_ChallengeReceived);
  } else {
    // Despite its name, the field holds the other side's name on either console: here it is the
    // challenged user's, which PlayerName and the status line then print.
    std::snprintf(m.challenger_name, sizeof m.challenger_name, "%s", OrEmpty(Online_FindUser(c->challenged_id)));
  }
  // With no posted data for the other user, the opponent's points are not set here.
  if (const u8* data = Online_GetUserData(OtherSideId())) OnlineStats_SetOpponentPoints(data[kPostedPoints]);
  for (i32 slot = 0; slot < 3; ++slot) ListView_Open(slot, SYM_Online_Challenge_Menu, 0);
}

void* PlayerName(int player) {
  return Text("%s", OwnSideIs(player) ? OrEmpty(Online_GetSignInName()) : Menu().challenger_name);
}
void* PlayerRank(int player) {
  // The own rank comes from this user's statistics words, the other side's from his posted lobby
  // data; each console therefore fills the two sides from different sources. A user without posted
  // data shows rank 0.
  if (OwnSideIs(player)) return Text("Rank: %d", static_cast<i32>(OnlineStats_GetStats()[kRankWord]));
  const u8* data = Online_GetUserData(OtherSideId());
  return Text("Rank: %d", data ? data[kPostedRank] : 0);
}
void* PlayerFigures(int player) {
  if (OwnSideIs(player)) {
    const u32* r = OnlineStats_GetResults();
    return Text("W: %d\nL: %d\nQ: %d", static_cast<i32>(r[kTotalWinsWord]), static_cast<i32>(r[kTotalLossesWord]),
                static_cast<i32>(r[kTotalQuitsWord]));
  }
  const u8* data = Online_GetUserData(OtherSideId());
  // Missing data reads as a record of zeros, so the field still gets an answer.
  if (!data) return Text("W: 0\nL: 0\nQ: 0");
  return Text("W: %d\nL: %d\nQ: %d", data[kPostedWins], data[kPostedLosses], data[kPostedQuits]);
}

}  // namespace

// ---- Online_LobbySel_Menu ----
bool OnlineGroup_LobbySel(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_LobbySel_Menu;
  PS2OnlineLobbySelectScreen* screen = Online_GetLobbySelectScreen();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, kMenu):
      // This start also comes when the search keyboard closes. A typed name then opens the search
      // box and the lobby lists are not fetched, so one progress box is opened and not two.
      if (!SearchOnStart(&Menu().search_pending_select, true)) {
        OpenWait(OnlineWait_LobbyLists);
        screen->Reset(kMenu);
      }
      return Answer(answer, nullptr);
    case Key(SYM_upButton, kMenu):
      screen->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      screen->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_leftTrigger, kMenu):
      screen->PrevCategory();
      return Answer(answer, Refused());
    case Key(SYM_rightTrigger, kMenu):
      screen->NextCategory();
      return Answer(answer, Refused());
    case Key(SYM_actionButton, kMenu):
      screen->RefreshCount();
      // An empty category has nothing to join, so the button then does nothing.
      if (screen->row_count > 0) {
        // The session's lobby index is kept, not the list row, and it is stored before the join
        // starts. OnlineGroup_Lobby later selects the joined lobby by it, and the category lookup
        // depends on it too.
        Menu().selected_lobby_index = screen->GetSelectedLobby();
        OpenWait(OnlineWait_JoinLobby);
      }
      return Answer(answer, Refused());
    case Key(SYM_XButton, kMenu):
      screen->Reset(kMenu);
      OpenWait(OnlineWait_LobbyLists);
      return Answer(answer, Refused());
    case Key(SYM_BackButton, kMenu):
      // The target menu is named before the box opens, and the button itself is refused, so the
      // change of menu is left to the box.
      Online_AskMenu(SYM_PreviousPage);
      OpenWait(OnlineWait_Loading);
      return Answer(answer, Refused());
    case Key(SYM_advanceButton, kMenu): return Answer(answer, OpenSearch(&Menu().search_pending_select));
    case Key(SYM_stringDataRequest, SYM_Lobby_Field): return Answer(answer, Text("%s", screen->GetCategoryName()));
    default: return false;
  }
}

// ---- Online_Lobby_Menu ----
bool OnlineGroup_Lobby(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_Lobby_Menu;
  PS2OnlineLobbyScreenPlayerList* list = Online_GetLobbyScreenPlayerList();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, kMenu):
      InstallInboundHooks();
      return Answer(answer, nullptr);
    case Key(SYM_startOfScreen, kMenu):
      if (!SearchOnStart(&Menu().search_pending_lobby, true)) {
        list->Reset(kMenu);
        // Points the select screen at the joined lobby, because LobbyHeader takes the lobby's name
        // from that screen's selection.
        Online_GetLobbySelectScreen()->SelectLobbyByIndex(Menu().selected_lobby_index);
        // SearchOnStart leaves the flag set when the keyboard was closed with no name; clearing it
        // here ends that search.
        Menu().search_pending_lobby = 0;
      }
      return Answer(answer, nullptr);
    case Key(SYM_startOfFrame, kMenu):
      ListView_MoveCursor(0, 0, 1);
      return Answer(answer, nullptr);
    case Key(SYM_upButton, kMenu):
      list->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      list->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_actionButton, kMenu): return Answer(answer, ChooseLobbyUser());
    case Key(SYM_blackButton, kMenu):
      // No cards in the exhibition lobbies.
      if (OnlineLobbySelect_GetCategory() == LOBBY_CATEGORY_EXHIBITION) return Answer(answer, Refused());
      return Answer(answer, ShowCard(list));
    case Key(SYM_whiteButton, kMenu):
      SwitchHalf(SYM_Online_LobbyBottom_Menu);
      return Answer(answer, nullptr);
    case Key(SYM_BackButton, kMenu):
      // The button is refused and only the question opened, so leaving the lobby rests on the
      // answer given to OnlineMsg_LeaveLobby.
      Ask(SYM_Network_YesOrNoDialog, OnlineMsg_LeaveLobby);
      return Answer(answer, Refused());
    case Key(SYM_advanceButton, kMenu):
    case Key(SYM_SButton, kMenu): return Answer(answer, OpenSearch(&Menu().search_pending_lobby));
    default: return LobbyHeader(m, answer, true) || RowClip(m, list, answer);
  }
}

// ---- Online_LobbyBottom_Menu ----
bool OnlineGroup_LobbyBottom(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_LobbyBottom_Menu;
  PS2OnlineLobbyScreenChatWindow* chat = Online_GetChatWindow();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, kMenu):
      Online_SetLobbyMessageCallback(Online_OnChatText);
      return Answer(answer, nullptr);
    case Key(SYM_startOfScreen, kMenu):
      ChatHalfStart(kMenu, true);
      return Answer(answer, nullptr);
    case Key(SYM_upButton, kMenu):
      chat->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      chat->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_whiteButton, kMenu):
      SwitchHalf(SYM_Online_Lobby_Menu);
      return Answer(answer, nullptr);
    case Key(SYM_actionButton, kMenu): return Answer(answer, OpenChat(false));
    case Key(SYM_advanceButton, kMenu):
    case Key(SYM_SButton, kMenu): return Answer(answer, OpenSearch(&Menu().search_pending_lobby));
    case Key(SYM_BackButton, kMenu):
      Ask(SYM_Network_YesOrNoDialog, OnlineMsg_LeaveLobby);
      return Answer(answer, Refused());
    // The voice and lag clips still come from the player list, although the buttons of this menu
    // drive the chat window.
    default: return LobbyHeader(m, answer, true) || RowClip(m, Online_GetLobbyScreenPlayerList(), answer);
  }
}

// ---- Online_LobbyKeyboard_Menu: the header stays filled while a chat line
// is typed ----
bool OnlineGroup_LobbyKeyboard(const ScreenMessage& m, void** answer) {
  // The league's name is answered without the Ready test that LobbyHeader makes, so it also shows
  // while a request is out. The players and games fields go to LobbyHeader in either case.
  if (m.kind == SYM_stringDataRequest && m.object == SYM_Lobby_Field && Menu().chat_from_league) {
    char name[kLeagueNameBytes + 1];
    LeagueName(name);
    return Answer(answer, Text("%s", name));
  }
  return LobbyHeader(m, answer, false);
}

// ---- Online_LeagueList_Menu ----
bool OnlineGroup_LeagueList(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_LeagueList_Menu;
  PS2OnlineLeagueSelectScreen* screen = Online_GetLeagueSelectScreen();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, kMenu):
      if (OnlineStats_GetLeagueBlock(0)[12] == 0) Online_AskMenu(SYM_Leagues_BLank);
      return Answer(answer, nullptr);
    case Key(SYM_startOfScreen, kMenu):
      OpenWait(OnlineWait_LeagueList);
      screen->Reset(kMenu);
      return Answer(answer, nullptr);
    case Key(SYM_upButton, kMenu):
      screen->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      screen->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_actionButton, kMenu):
      screen->RefreshCount();
      // No league index is stored for the join: the selected row on this screen is itself the
      // record, and SelectedLeagueBlock reads it again in the league lobby.
      if (screen->row_count > 0) OpenWait(OnlineWait_JoinLeagueLobby);
      return Answer(answer, Refused());
    case Key(SYM_XButton, kMenu):
      screen->Reset(kMenu);
      OpenWait(OnlineWait_LobbyLists);
      return Answer(answer, Refused());
    case Key(SYM_HelpButton, kMenu):
      Online_AskMenu(SYM_OnlineUserOptions_Menu);
      return Answer(answer, Refused());
    case Key(SYM_BackButton, kMenu):
      Online_AskMenu(SYM_PreviousPage);
      OpenWait(OnlineWait_Loading);
      return Answer(answer, Refused());
    // There is no user search in this menu. The button is matched and refused here so that it does
    // not come back as an unmatched message.
    case Key(SYM_advanceButton, kMenu): return Answer(answer, Refused());
    default: return false;
  }
}

// ---- Online_LeagueLobby_Menu ----
bool OnlineGroup_LeagueLobby(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_LeagueLobby_Menu;
  PS2OnlineLeagueScreenPlayerList* list = Online_GetLeagueScreenPlayerList();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, kMenu):
      InstallInboundHooks();
      return Answer(answer, nullptr);
    case Key(SYM_startOfScreen, kMenu):
      // The search stays asked for: it is repeated until a join clears it.
      if (!SearchOnStart(&Menu().search_pending_lobby, false)) {
        list->Reset(kMenu);
        Online_GetLobbySelectScreen()->SelectLobbyByIndex(Online_GetLeagueSelectScreen()->GetSelectedLeague());
        // Unpacks the settings from byte 60 of the selected league's block into the list, where
        // LeagueHeader reads them for the information field.
        list->SetGameSettings(SelectedLeagueBlock() + kLeagueSettingsOffset);
        Menu().search_pending_lobby = 0;
      }
      return Answer(answer, nullptr);
    case Key(SYM_startOfFrame, kMenu):
      ListView_MoveCursor(0, 0, 1);
      return Answer(answer, nullptr);
    case Key(SYM_upButton, kMenu):
      list->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      list->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_actionButton, kMenu): return Answer(answer, ChooseLeagueMember());
    case Key(SYM_blackButton, kMenu): return Answer(answer, ShowCard(list));
    case Key(SYM_XButton, kMenu):
      // Unlike SwitchHalf this does not pop the menu stack first, so the lobby stays beneath the
      // options menu.
      GoKeepingFlow(SYM_OnlineUserOptions_Menu);
      return Answer(answer, nullptr);
    case Key(SYM_whiteButton, kMenu):
      SwitchHalf(SYM_Online_LeagueLobbyBottom_Menu);
      return Answer(answer, nullptr);
    case Key(SYM_BackButton, kMenu):
      Ask(SYM_Network_YesOrNoDialog, OnlineMsg_LeaveLobby);
      return Answer(answer, Refused());
    case Key(SYM_advanceButton, kMenu):
    case Key(SYM_SButton, kMenu): return Answer(answer, OpenSearch(&Menu().search_pending_lobby));
    default:
      // LeagueHeader knows only the lobby and information fields, so the player count is sent to
      // LobbyHeader. The lobby field must not go that way, or it would show the lobby's name
      // instead of the league's.
      if (m.kind == SYM_stringDataRequest && m.object == SYM_Players_Field) return LobbyHeader(m, answer, true);
      return LeagueHeader(m, answer) || RowClip(m, list, answer);
  }
}

// ---- Online_LeagueLobbyBottom_Menu ----
bool OnlineGroup_LeagueLobbyBottom(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_LeagueLobbyBottom_Menu;
  PS2OnlineLobbyScreenChatWindow* chat = Online_GetChatWindow();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, kMenu):
      Online_SetLobbyMessageCallback(Online_OnChatText);
      return Answer(answer, nullptr);
    case Key(SYM_startOfScreen, kMenu):
      // False keeps a search asked for across starts, as in the player list half of the league
      // lobby; the ordinary lobby's chat half passes true.
      ChatHalfStart(kMenu, false);
      return Answer(answer, nullptr);
    case Key(SYM_upButton, kMenu):
      chat->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      chat->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_whiteButton, kMenu):
      SwitchHalf(SYM_Online_LeagueLobby_Menu);
      return Answer(answer, nullptr);
    case Key(SYM_XButton, kMenu):
      GoKeepingFlow(SYM_OnlineUserOptions_Menu);
      return Answer(answer, nullptr);
    case Key(SYM_actionButton, kMenu): return Answer(answer, OpenChat(true));
    case Key(SYM_advanceButton, kMenu):
    case Key(SYM_SButton, kMenu): return Answer(answer, OpenSearch(&Menu().search_pending_lobby));
    case Key(SYM_BackButton, kMenu):
      Ask(SYM_Network_YesOrNoDialog, OnlineMsg_LeaveLobby);
      return Answer(answer, Refused());
    default:
      if (m.kind == SYM_stringDataRequest && (m.object == SYM_Players_Field || m.object == SYM_Games_Field))
        return LobbyHeader(m, answer, true);
      return LeagueHeader(m, answer) || RowClip(m, Online_GetLeagueScreenPlayerList(), answer);
  }
}

// ---- Online_UserCard_Menu ----
bool OnlineGroup_UserCard(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_UserCard_Menu;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, kMenu):
      for (i32 slot = 0; slot < 3; ++slot) ListView_Open(slot, kMenu, 0);
      return Answer(answer, nullptr);
    case Key(SYM_stringDataRequest, SYM_PlayerName_Field):
      // The name printed is whatever searched_name holds, so the menu that opens the card must
      // fill it first, as ShowCard does.
      return Answer(answer, Text("#%d. %s", Menu().card_rank, Menu().searched_name));
    case Key(SYM_BackButton, kMenu):
      Online_AskMenu(SYM_PreviousPage);
      return Answer(answer, Refused());
    default: return false;
  }
}

// ---- Online_Challenge_Menu: player 1 is the challenger, player 2 the
// challenged user ----
bool OnlineGroup_Challenge(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_Challenge_Menu;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, kMenu):
      ChallengeStart();
      return Answer(answer, nullptr);
    case Key(SYM_stringDataRequest, SYM_Player1Disp_Field): return Answer(answer, PlayerName(1));
    case Key(SYM_stringDataRequest, SYM_Player2Disp_Field): return Answer(answer, PlayerName(2));
    case Key(SYM_stringDataRequest, SYM_PlayerRank1Disp_Field): return Answer(answer, PlayerRank(1));
    case Key(SYM_stringDataRequest, SYM_PlayerRank2Disp_Field): return Answer(answer, PlayerRank(2));
    case Key(SYM_stringDataRequest, SYM_Player1Stats_Field): return Answer(answer, PlayerFigures(1));
    case Key(SYM_stringDataRequest, SYM_Player2Stats_Field): return Answer(answer, PlayerFigures(2));
    case Key(SYM_stringDataRequest, SYM_StatusDisp_Field):
      if (WaitingForAnswer()) return Answer(answer, Text("Waiting for response from %s.", Menu().challenger_name));
      // A blank is answered rather than nothing, so the waiting text does not stay on screen once
      // a dialog is up.
      return Answer(answer, Text(" "));
    case Key(SYM_BackButton, kMenu):
      // When there is no challenge of one's own to withdraw, the button is reported as unmatched
      // and this group neither answers nor refuses it.
      if (!WaitingForAnswer()) return false;
      Online_WithdrawChallenge();
      return Answer(answer, Refused());
    default: return false;
  }
}
