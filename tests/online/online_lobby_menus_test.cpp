// The lobby, league, challenge, leader-board, news and download menus'
// groups, called with screen messages as the online handler passes them:
// choosing a user and the question that follows, the league lobby's
// challenge questions, the card button, the header fields, the chat line,
// the user search, the challenge screen's fields, the leader board's
// levels, pages and columns, the news (against our web server on
// loopback) and the download page, and the test run's game log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/pregame.h"
#include "online/challenge.h"
#include "online/http/download.h"
#include "online/menus/online_menu_groups.h"
#include "online/menus/online_menu_state.h"
#include "online/online_waits.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "platform/http.h"
#include "http_support.h"
#include "online_flow_fixture.h"
#include "platform/testhooks.h"
#include "screens/listview.h"
#include "test_font.h"

namespace lobby_menus_test {

// The boxes the menus open, beside the flow's.
const char* const kMenuBoxes = R"(
dialog Saving_Dialog dialog_vmu
  F
end
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog Network_YesOrNoDialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Network_PS2PlayerOptionsUnmute_Dialog dialog_choice
  F
  Z "Unmute"
  Z "Cancel"
end
dialog Network_PS2ChallengeOptionsMute_Dialog dialog_choice
  F
  Z "Challenge"
  Z "Mute"
  Z "Cancel"
end
dialog Network_PS2PlayerOptionsMute_Dialog dialog_choice
  F
  Z "Cancel"
end
dialog Online_AcceptDeclineChallenge_Dialog dialog_choice
  F
  Z "Accept"
  Z "Decline"
  Z "Decline all"
end
)";

// Tells three outcomes apart: the group did not take the message (matched false, answer null),
// took it without an integer or text answer (matched, answer null), or took it and answered
// (matched, answer set). A null answer alone therefore does not say which of the first two it was;
// the tests check matched as well.
struct GroupReply {
  bool matched = false;
  void* answer = nullptr;
};

// Calls one group directly, without the menu's chain, so a message that falls through comes back
// as matched false. With menu left at 0 the object doubles as the menu, which suits the buttons
// and screen events, whose object is the menu itself; the field requests use it too, as their
// tests do not depend on the menu.
GroupReply Send(OnlineMenuGroup group, u16 kind, u16 object, u16 menu = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu ? menu : object;
  GroupReply r;
  // The answer starts as the non-null value 1, so a null answer after a match means the group
  // wrote the null itself. Starting from null would hide a group that forgets to set its answer.
  r.answer = reinterpret_cast<void*>(1);
  r.matched = group(m, &r.answer);
  // Drops the starting value when the group did not match, so that Refused and FieldText cannot
  // follow it as a pointer.
  if (!r.matched) r.answer = nullptr;
  return r;
}
// The integer answer is reached in two steps: the answer addresses a pointer, and that pointer
// addresses the i32. Both a message not taken and a null answer count as not refused.
bool Refused(const GroupReply& r) {
  return r.matched && r.answer && **static_cast<i32**>(r.answer) == REPLY_REFUSED;
}
std::string FieldText(const GroupReply& r) {
  if (!r.matched || !r.answer) return "<none>";
  return Screen_ReadTextReply(r.answer, "<bad>");
}

// The lobby list reply as the session manager reads it: per lobby a
// 16-byte name, players, games, three words and the lobby's id.
void GiveLobbyNames(const std::vector<std::string>& names) {
  // The reply starts with 12 bytes, of which the count at offset 8 is filled in and the rest stay
  // zero. Three names give 12 + 3 x 36 = 120 bytes.
  std::vector<u8> bytes(12, 0);
  const u32 count = static_cast<u32>(names.size());
  std::memcpy(bytes.data() + 8, &count, 4);
  for (size_t i = 0; i < names.size(); ++i) {
    u8 entry[36] = {};
    // Copies 15 characters at most, so the last of the 16 name bytes stays zero and a longer name
    // is cut rather than left without an end.
    std::memcpy(entry, names[i].data(), names[i].size() < 15 ? names[i].size() : 15);
    // The ids run from 500 in the order of the names: the third name gets 502. The words between
    // the name and the id stay zero, so these lobbies report no players and no games.
    const u32 id = static_cast<u32>(500 + i);
    std::memcpy(entry + 32, &id, 4);
    bytes.insert(bytes.end(), entry, entry + sizeof entry);
  }
  LobbyEvent e{};
  e.length = static_cast<u16>(bytes.size());
  // The old lobbies go first, since the handler below stores the new ones; clearing after it would
  // leave the list empty.
  Online_TestClearLobbies();
  Online_TestHandler(1)(&e, bytes.data());
}

// Adds the menus' boxes to the flow fixture and resets the screens' shared objects. The lobby
// select, the chat window, the league list and the statistics are reached through global getters,
// so whatever a test leaves in them would be seen by the next one; TearDown puts back those the
// base fixture is not asked to.
class OnlineLobbyMenus : public OnlineFlowTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the lines below install their boxes and values over what
    // it prepares.
    OnlineFlowTest::SetUp();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("menus.dlg.txt", kMenuBoxes, &boxBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&boxes_, boxBytes_.data(), static_cast<u32>(boxBytes_.size()), 509), nullptr);
    // The dialog code is handed the address of boxes_, which was bound to the bytes in boxBytes_.
    // Both are members so that they last until the test is over.
    Dialog_InstallFiles(&boxes_, nullptr);
    OnlineStats_Clear();
    // A ranked level, because the card button behaves differently in an exhibition lobby; tests
    // that want another category set it themselves.
    Online_GetLobbySelectScreen()->category = LOBBY_CATEGORY_ROOKIE;
    Online_GetChatWindow()->Clear();
    // This name comes back in the expected texts: the chat lines begin with "[Casey] " and the
    // challenge screen shows "Casey" for this console's side.
    std::strcpy(OnlineMenu_GetState()->signin_name, "Casey");
  }
  void TearDown() override {
    // A failed assertion can end a test between opening and finishing a keyboard. The non-null
    // text pointer marks one still open, and it is closed here so that the next test starts
    // without it.
    if (Keyboard_GetState()->text) Keyboard_Finish();
    Online_GetLobbySelectScreen()->category = 0;
    PS2OnlineLeagueSelectScreen* leagues = Online_GetLeagueSelectScreen();
    leagues->row_count = leagues->last_row = leagues->selected_row = 0;
    Online_GetChatWindow()->Clear();
    OnlineStats_Clear();
    OnlineFlowTest::TearDown();
  }
  // n users in the lobby (ids 1000 + i, names "user<i>"); this console is
  // the user `own` (-1: none of them), the list's cursor on `row`.
  static void Users(int n, int own, int row, PS2OnlineLobbyScreenPlayerList* list, u16 menu) {
    Online_TestFillUsers(n);
    // Overwrites the id of the row with this console's own, which makes that row "oneself". That
    // user no longer has the id 1000 + own, so a test must not address him by it.
    if (own >= 0) Online_GetUserByIndex(own)->user_id = Online_GetOwnUserId();
    Online_TestSetState(ONLINE_READY);
    // The list is reset after the users and the ready state are in place, and the cursor is set
    // after the reset, so that the reset cannot undo the row chosen here.
    list->Reset(menu);
    ListView_SetScrollRow(0, 0);
    // The chosen row is held twice, by list view 0 and by the list's selected_row. Both get the
    // same value, with the scroll at 0, so the code under test finds one row whichever it reads.
    ListView_SetCursorRow(0, row);
    list->selected_row = row;
  }
  static void SetNextLeagueOpponent(const char* name) {
    // Writes the league block by its offsets: the league's name at 0 and the next opponent's in
    // the 16 bytes at 32. The field is zeroed first, so a name needs at most 15 characters to keep
    // its end, and an empty name means that there is no next opponent.
    u8* block = reinterpret_cast<u8*>(OnlineStats_GetLeagueBlock(0));
    std::memset(block + 32, 0, 16);
    std::memcpy(block + 32, name, std::strlen(name));
    std::memcpy(block, "Sunday League", 13);
  }

  std::vector<u8> boxBytes_;
  DialogFile boxes_{};
};

// The question depends on two things about the chosen user. Being muted decides first and opens
// the unmute box whatever his pong flag says; for the others the pong flag decides whether the box
// offers a challenge. Oneself, a lone row and a row past the end open nothing.
TEST_F(OnlineLobbyMenus, ChoosingAUserOnALobbyAsksTheQuestionThatFitsHim) {
  struct Case {
    const char* what;
    int users, own, row;
    bool muted, pong;
    u16 dialog;  // 0: nothing opens
    DialogAnswerFn fn;
  };
  // With three users the rows are 0 to 2, so row 3 lies just past the last one. The muted cases
  // use row 1 and the unmuted ones row 2: nothing in the loop lifts a mute, so a later unmuted
  // case on row 1 could meet user 1001 still muted.
  const Case cases[] = {
      {"oneself", 3, 0, 0, false, true, 0, nullptr},
      {"a list of one row", 1, -1, 0, false, true, 0, nullptr},
      {"below the last user", 3, 0, 3, false, true, 0, nullptr},
      {"muted, no pong", 3, 0, 1, true, false, SYM_Network_PS2PlayerOptionsUnmute_Dialog, OnlineMsg_PlayerOptions},
      {"muted, pong", 3, 0, 1, true, true, SYM_Network_PS2PlayerOptionsUnmute_Dialog, OnlineMsg_PlayerOptions},
      {"pong", 3, 0, 2, false, true, SYM_Network_PS2ChallengeOptionsMute_Dialog, OnlineMsg_ChallengeOptions},
      {"no pong", 3, 0, 2, false, false, SYM_Network_PS2PlayerOptionsMute_Dialog, OnlineMsg_PlayerOptions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online_ResetChallenge();
    // No user here has the id -7, so finding it afterwards shows that a press which opens nothing
    // also leaves the selection alone.
    OnlineMenu_GetState()->selected_user_id = -7;
    *Dialog_GetBox() = DialogBox{};
    Users(c.users, c.own, c.row, Online_GetLobbyScreenPlayerList(), SYM_Online_Lobby_Menu);
    // Row 3 of three has no user behind it, so there is nobody to mute or to give a pong flag.
    if (c.row < c.users) {
      if (c.muted) Online_Mute(1000 + c.row);
      Online_GetUserByIndex(c.row)->pong_flag = c.pong ? 1 : 0;
    }
    const GroupReply r = Send(OnlineGroup_Lobby, SYM_actionButton, SYM_Online_Lobby_Menu);
    // The press is refused in each case, also when no box opens, so the refusal says nothing about
    // the question; the dialog and the selected user do.
    EXPECT_TRUE(Refused(r));
    EXPECT_EQ(OpenDialog(), c.dialog);
    if (!c.dialog) {
      EXPECT_EQ(OnlineMenu_GetState()->selected_user_id, -7);
      continue;
    }
    EXPECT_EQ(OpenCallback(), c.fn);
    EXPECT_EQ(OnlineMenu_GetState()->selected_user_id, 1000 + c.row);
    EXPECT_STREQ(OnlineMenu_GetState()->selected_user_name, ("user" + std::to_string(c.row)).c_str());
  }
}

// The chosen user's name is compared with the league's next opponent: "user1" on row 1 gets the
// league question, "user2" on row 2 the friendly one. With no next opponent recorded, user2 gets
// the league question too, and oneself gets none.
TEST_F(OnlineLobbyMenus, ALeagueMemberGetsTheLeagueOrTheFriendlyQuestion) {
  struct Case {
    const char* what;
    const char* next;
    int row;
    DialogAnswerFn fn;
  };
  const Case cases[] = {
      {"the next opponent", "user1", 1, OnlineMsg_ChallengeLeague},
      {"somebody else", "user1", 2, OnlineMsg_ChallengeFriendly},
      {"no next opponent", "", 2, OnlineMsg_ChallengeLeague},
      {"oneself", "user1", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *Dialog_GetBox() = DialogBox{};
    SetNextLeagueOpponent(c.next);
    Users(3, 0, c.row, Online_GetLeagueScreenPlayerList(), SYM_Online_LeagueLobby_Menu);
    const GroupReply r = Send(OnlineGroup_LeagueLobby, SYM_actionButton, SYM_Online_LeagueLobby_Menu);
    EXPECT_TRUE(Refused(r));
    // For oneself the expected callback is null, which matches the emptied box: nothing was opened
    // over it.
    EXPECT_EQ(OpenCallback(), c.fn);
    if (c.fn) {
      EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
    }
  }
  // The text is fetched after the loop and depends on what the cases left behind. user2 is the
  // last user chosen, as choosing oneself picks nobody, and the final case has set the next
  // opponent back to user1. Reordering the cases can change this sentence.
  EXPECT_EQ(OnlineFlowTest::TextOf(OnlineMsg_ChallengeFriendly),
            "Would you like to challenge user2?  This will not count as a league game.  Your next league opponent is "
            "user1.");
}

// The press is refused in both halves, so the refusal cannot tell them apart. What differs is the
// effect: in the exhibition lobby no menu is asked for and the searched name stays empty; in the
// other the card menu is asked for and the name of row 2 is copied for it.
TEST_F(OnlineLobbyMenus, TheCardButtonIsRefusedInExhibitionLobbiesAndOpensTheCardElsewhere) {
  Users(3, 0, 2, Online_GetLobbyScreenPlayerList(), SYM_Online_Lobby_Menu);
  Online_GetLobbySelectScreen()->category = LOBBY_CATEGORY_EXHIBITION;
  GroupReply r = Send(OnlineGroup_Lobby, SYM_blackButton, SYM_Online_Lobby_Menu);
  EXPECT_TRUE(Refused(r));
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(Online_GetLastMenuAsked(), 0);
  EXPECT_STREQ(OnlineMenu_GetState()->searched_name, "");

  Online_GetLobbySelectScreen()->category = LOBBY_CATEGORY_PRO;
  r = Send(OnlineGroup_Lobby, SYM_blackButton, SYM_Online_Lobby_Menu);
  EXPECT_TRUE(Refused(r));
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_Online_UserCard_Menu);
  EXPECT_STREQ(OnlineMenu_GetState()->searched_name, "user2");
  // The card's menu is asked for and the wait for its records opens in the same press.
  EXPECT_EQ(OpenCallback(), OnlineWait_CardRecords);
}

// Each group is asked for its header texts first in the ready state and then with a users request
// out. In the second state the lobby groups must not match at all, as a matched answer with an
// empty text would wipe what the movie shows.
TEST_F(OnlineLobbyMenus, HeaderFieldsAnswerOnlyWhileNoRequestIsOut) {
  GiveLobbyNames({"Exhibit A", "Rookie Row", "Rookie Two"});
  // The lists are rebuilt from the lobbies just delivered, so this has to follow GiveLobbyNames
  // and come before a lobby is selected by its index.
  Online_GetLobbySelectScreen()->RebuildLobbyLists();
  Online_TestFillUsers(4);
  Online_TestSetState(ONLINE_READY);
  // Index 2 is the third name given, "Rookie Two". The index counts the exhibition lobby as well;
  // among the two rookie lobbies alone there would be no index 2.
  Online_GetLobbySelectScreen()->SelectLobbyByIndex(2);
  struct Case {
    OnlineMenuGroup group;
    u16 field;
    const char* text;
  };
  // The leading blank is part of the answer and depends on the group: the lobby's two halves put
  // one before the lobby's name, the keyboard does not, though its games count has one. " 4"
  // counts the users filled in above, and the lobby select answers with the category, not a lobby.
  const Case cases[] = {
      {OnlineGroup_Lobby, SYM_Lobby_Field, " Rookie Two"},
      {OnlineGroup_LobbyBottom, SYM_Lobby_Field, " Rookie Two"},
      {OnlineGroup_LobbyKeyboard, SYM_Lobby_Field, "Rookie Two"},
      {OnlineGroup_Lobby, SYM_Players_Field, " 4"},
      {OnlineGroup_LobbyKeyboard, SYM_Games_Field, " 0"},
      {OnlineGroup_LobbySel, SYM_Lobby_Field, "Rookie"},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldText(Send(c.group, SYM_stringDataRequest, c.field)), c.text) << c.text;

  // A request out: the movie keeps its last text (the lobby select names
  // its category whatever the session does).
  Online_TestSetState(ONLINE_USERS_WAIT);
  EXPECT_FALSE(Send(OnlineGroup_Lobby, SYM_stringDataRequest, SYM_Lobby_Field).matched);
  EXPECT_FALSE(Send(OnlineGroup_LobbyKeyboard, SYM_stringDataRequest, SYM_Players_Field).matched);
  EXPECT_EQ(FieldText(Send(OnlineGroup_LobbySel, SYM_stringDataRequest, SYM_Lobby_Field)), "Rookie");
  // The keyboard over a league lobby names the league in any state.
  SetNextLeagueOpponent("user1");
  // With this flag set the keyboard's lobby field reads the league block instead of the lobby. The
  // state is still the users wait from above, in which the same group left its field unmatched a
  // moment ago.
  OnlineMenu_GetState()->chat_from_league = 1;
  EXPECT_EQ(FieldText(Send(OnlineGroup_LobbyKeyboard, SYM_stringDataRequest, SYM_Lobby_Field)), "Sunday League");
}

// The info field and the lobby field follow different rules. The info text is answered even while
// a request is out, since it is built from the stored settings and the league block; the league's
// name waits for the ready state.
TEST_F(OnlineLobbyMenus, TheLeagueLobbyTellsItsNextOpponentAndSettings) {
  SetNextLeagueOpponent("Robin");
  PS2OnlineLeagueScreenPlayerList* list = Online_GetLeagueScreenPlayerList();
  // The settings belong to a list shared by the tests, so they are kept here and put back at the
  // end.
  const LeagueGameSettings saved = list->settings;
  list->settings.team = -1;  // no club record: no name
  list->settings.difficulty = 2;
  list->settings.innings = 7;
  Online_TestSetState(ONLINE_USERS_WAIT);
  EXPECT_EQ(FieldText(Send(OnlineGroup_LeagueLobby, SYM_stringDataRequest, SYM_Info_Field)),
            "Next Opp: Robin\nMode: Normal\nAll Star\n7 innings\n");
  // Difficulty 9 has no name. Its line stays in the text as an empty one, so "7 innings" is still
  // on the fourth line.
  list->settings.difficulty = 9;
  EXPECT_EQ(FieldText(Send(OnlineGroup_LeagueLobbyBottom, SYM_stringDataRequest, SYM_Info_Field)),
            "Next Opp: Robin\nMode: Normal\n\n7 innings\n");
  EXPECT_FALSE(Send(OnlineGroup_LeagueLobby, SYM_stringDataRequest, SYM_Lobby_Field).matched);
  Online_TestSetState(ONLINE_READY);
  EXPECT_EQ(FieldText(Send(OnlineGroup_LeagueLobby, SYM_stringDataRequest, SYM_Lobby_Field)), " Sunday League");
  list->settings = saved;
}

// A font of 40-pixel characters under the chat window's font.
u8 WideAdvance(i32) { return 40; }

// Each case goes through the whole path: the button opens the keyboard on chat_text, the text is
// put there, and the menu's next start moves it to the chat window behind the name. The empty text
// adds no line.
TEST_F(OnlineLobbyMenus, ATypedChatLineGoesToTheWindowOrOnlyItsPrefixWhenTooWide) {
  TestFontDesc desc;
  // The font covers the characters up to 'z' and gives them and the blank 40 pixels each, so a
  // line's width is its length times 40. The prefix "[Casey] " has 8 characters and takes 320 of
  // them.
  desc.highest = 'z';
  desc.lineHeight = 10;
  desc.spaceAdvance = 40;
  desc.advance = WideAdvance;
  desc.width = 40;
  desc.height = 8;
  TestFontScreen font(TestFont_Record(desc), {SYM_AGMdCn15});
  Screen_SetCurrent(font.screen.get());
  struct Case {
    const char* typed;
    const char* line;  // null: nothing added and the flag stays
  };
  // A line that measures exactly 1,000 pixels is already too wide, so 24 characters with the
  // prefix, or 16 typed ones, are the most this font lets through. A line that is too wide is not
  // shortened: the typed part goes and the prefix remains.
  const Case cases[] = {
      {"hello", "[Casey] hello"},                // 13 x 40 = 520 pixels
      {"abcdefghijklmnopqrst", "[Casey] "},      // 28 x 40 = 1,120 pixels
      {"abcdefghijklmnopq", "[Casey] "},         // 25 x 40 = exactly 1,000
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const GroupReply open = Send(OnlineGroup_LobbyBottom, SYM_actionButton, SYM_Online_LobbyBottom_Menu);
    EXPECT_TRUE(Refused(open));
    // Compares addresses, not texts: the keyboard must write straight into chat_text, as the start
    // of the screen reads that field and nothing copies a result back.
    ASSERT_EQ(Keyboard_GetState()->text, OnlineMenu_GetState()->chat_text);
    EXPECT_EQ(Keyboard_GetState()->lobby, 1);
    Keyboard_Finish();
    // The text is written after the keyboard is finished, so that neither opening nor closing it
    // can clear what the case typed.
    std::strcpy(OnlineMenu_GetState()->chat_text, c.typed);
    const i32 before = Online_GetChatWindow()->GetLineCount();
    Send(OnlineGroup_LobbyBottom, SYM_startOfScreen, SYM_Online_LobbyBottom_Menu);
    if (!c.line) {
      EXPECT_EQ(OnlineMenu_GetState()->chat_pending, 1);
      EXPECT_EQ(Online_GetChatWindow()->GetLineCount(), before);
      // The flag survives an empty text, so it is cleared by hand; left set, it would make a later
      // start of the screen look for a line again.
      OnlineMenu_GetState()->chat_pending = 0;
      continue;
    }
    EXPECT_EQ(OnlineMenu_GetState()->chat_pending, 0);
    // The line is read at index `before` below, so the count has to have grown first; the
    // assertion ends the test before a missing line is read.
    ASSERT_EQ(Online_GetChatWindow()->GetLineCount(), before + 1);
    EXPECT_STREQ(Online_GetChatWindow()->GetLine(before), c.line);
  }
  // The font's screen belongs to a local object, so it is taken out of use before the test ends
  // and the object goes.
  Screen_SetCurrent(nullptr);
  // The league lobby's chat marks its keyboard as the league's.
  Send(OnlineGroup_LeagueLobbyBottom, SYM_actionButton, SYM_Online_LeagueLobbyBottom_Menu);
  EXPECT_EQ(OnlineMenu_GetState()->chat_from_league, 1);
}

// A search takes two events: the button clears the name, sets the menu's flag and opens the
// keyboard, and the next start of the screen sees the flag and opens the search wait. The league
// menus leave the flag set after that, the others clear it.
TEST_F(OnlineLobbyMenus, ASearchIsTypedThenRunByTheNextStartOnceOrUntilAJoin) {
  struct Case {
    OnlineMenuGroup group;
    u16 menu;
    // A pointer to the member lets one loop check both flags: the lobby select has its own, and
    // the lobby and league menus share search_pending_lobby.
    u8 OnlineMenuState::*flag;
    bool kept;  // the flag stays set after the search started
  };
  const Case cases[] = {
      {OnlineGroup_LobbySel, SYM_Online_LobbySel_Menu, &OnlineMenuState::search_pending_select, false},
      {OnlineGroup_Lobby, SYM_Online_Lobby_Menu, &OnlineMenuState::search_pending_lobby, false},
      {OnlineGroup_LobbyBottom, SYM_Online_LobbyBottom_Menu, &OnlineMenuState::search_pending_lobby, false},
      {OnlineGroup_LeagueLobby, SYM_Online_LeagueLobby_Menu, &OnlineMenuState::search_pending_lobby, true},
      {OnlineGroup_LeagueLobbyBottom, SYM_Online_LeagueLobbyBottom_Menu, &OnlineMenuState::search_pending_lobby,
       true},
  };
  OnlineMenuState& m = *OnlineMenu_GetState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    *Dialog_GetBox() = DialogBox{};
    // An old name is put in first so that the press can be seen to clear it.
    std::strcpy(m.searched_name, "old");
    EXPECT_TRUE(Refused(Send(c.group, SYM_advanceButton, c.menu)));
    EXPECT_EQ(m.*c.flag, 1);
    EXPECT_STREQ(m.searched_name, "");
    ASSERT_EQ(Keyboard_GetState()->text, m.searched_name);
    EXPECT_STREQ(Keyboard_GetTitle(Keyboard_GetState()->title), "Search For");
    Keyboard_Finish();
    std::strcpy(m.searched_name, "Robin");
    Send(c.group, SYM_startOfScreen, c.menu);
    EXPECT_EQ(OpenCallback(), OnlineWait_SearchUser);
    EXPECT_EQ(m.*c.flag, c.kept ? 1 : 0);
    // The league cases end with the flag still set. Clearing it here lets the next case show that
    // its own press sets it.
    m.*c.flag = 0;
  }
  // The lobby select's square button is not a search.
  EXPECT_FALSE(Send(OnlineGroup_LobbySel, SYM_SButton, SYM_Online_LobbySel_Menu).matched);
}

// The screen puts the challenger on the left as player 1, whichever side this console is on. Both
// directions are run, with the ranks and results taken from this console's statistics for "Casey"
// and from the bytes each user posted for the other side.
TEST_F(OnlineLobbyMenus, TheChallengeScreenShowsBothSidesAndWhoIsWaited) {
  Online_TestFillUsers(3);
  Online_TestSetState(ONLINE_READY);
  // The first four bytes are what the screen shows for user2: rank 3, then W 10, L 4 and Q 1. The
  // numbers differ from one another so that a swapped byte shows up in the texts below.
  const u8 posted[6] = {3, 10, 4, 1, 0, 55};
  std::memcpy(Online_GetUserByIndex(2)->user_data, posted, sizeof posted);
  // This console's own numbers come from two other places: the last word of the statistics is its
  // rank, 7, and the results at 4, 9 and 14 are its W 12, L 5 and Q 2.
  OnlineStats_GetStats()[ONLINE_STATS_WORDS - 1] = 7;
  OnlineStats_GetResults()[4] = 12;
  OnlineStats_GetResults()[9] = 5;
  OnlineStats_GetResults()[14] = 2;
  OnlineChallenge* c = Online_GetChallenge();
  auto field = [](u16 f) { return FieldText(Send(OnlineGroup_Challenge, SYM_stringDataRequest, f)); };

  // This console challenged user2: it is player 1 and waits for him.
  c->challenger = 1;
  c->challenged_id = 1002;
  Send(OnlineGroup_Challenge, SYM_startOfScreen, SYM_Online_Challenge_Menu);
  // The start of the screen looks up the id 1002 and stores the name. Here, where this console is
  // the challenger, the field holds the name of the user it challenged.
  EXPECT_STREQ(OnlineMenu_GetState()->challenger_name, "user2");
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(field(SYM_Player1Disp_Field), "Casey");
  EXPECT_EQ(field(SYM_Player2Disp_Field), "user2");
  EXPECT_EQ(field(SYM_PlayerRank1Disp_Field), "Rank: 7");
  EXPECT_EQ(field(SYM_PlayerRank2Disp_Field), "Rank: 3");
  EXPECT_EQ(field(SYM_Player1Stats_Field), "W: 12\nL: 5\nQ: 2");
  EXPECT_EQ(field(SYM_Player2Stats_Field), "W: 10\nL: 4\nQ: 1");
  EXPECT_EQ(field(SYM_StatusDisp_Field), "Waiting for response from user2.");

  // Challenged by user1, who posted nothing: this console is player 2 and
  // the answer question is up.
  Online_ResetChallenge();
  c->challenge_pending = 1;
  c->challenger_id = 1001;
  u8* settings = Pregame_GetSettings();
  const i32 league = 1;
  // A non-zero value here turns the received challenge into a league one, which picks the league's
  // question. The settings are shared, so the value is set just for this call and zeroed again
  // before anything is checked.
  std::memcpy(settings + PREGAME_OFFSET_REPORT_RESULT, &league, sizeof league);
  Send(OnlineGroup_Challenge, SYM_startOfScreen, SYM_Online_Challenge_Menu);
  std::memset(settings + PREGAME_OFFSET_REPORT_RESULT, 0, sizeof league);
  EXPECT_EQ(OpenDialog(), SYM_Online_AcceptDeclineChallenge_Dialog);
  EXPECT_EQ(OpenCallback(), OnlineMsg_LeagueChallengeReceived);
  // Marks the question as on the screen, the state in which Back must be left to the box.
  Dialog_GetBox()->state = DIALOG_SHOWN;
  EXPECT_EQ(field(SYM_Player1Disp_Field), "user1");
  EXPECT_EQ(field(SYM_Player2Disp_Field), "Casey");
  // A user who posted nothing has zero bytes, which are shown as rank 0 and three zeros, not as
  // empty fields.
  EXPECT_EQ(field(SYM_PlayerRank1Disp_Field), "Rank: 0");
  EXPECT_EQ(field(SYM_Player1Stats_Field), "W: 0\nL: 0\nQ: 0");
  EXPECT_EQ(field(SYM_StatusDisp_Field), " ");
  EXPECT_FALSE(Send(OnlineGroup_Challenge, SYM_BackButton, SYM_Online_Challenge_Menu).matched);
}

// While a box is shown Back is left unmatched and nothing is sent. Once it is gone the same press
// withdraws: the letter H goes to the challenged user, the challenge is cleared and the previous
// page is asked for.
TEST_F(OnlineLobbyMenus, TheChallengerWithdrawsWithBackOnlyWhileNoBoxIsShown) {
  OnlineChallenge* c = Online_GetChallenge();
  c->challenger = 1;
  c->challenged_id = 1002;
  DMV_ShowCustomTextDialog("busy");
  Dialog_GetBox()->state = DIALOG_SHOWN;
  EXPECT_FALSE(Send(OnlineGroup_Challenge, SYM_BackButton, SYM_Online_Challenge_Menu).matched);
  EXPECT_EQ(OnlineFlowTest::SentAll(sent), "");
  *Dialog_GetBox() = DialogBox{};
  EXPECT_TRUE(Refused(Send(OnlineGroup_Challenge, SYM_BackButton, SYM_Online_Challenge_Menu)));
  EXPECT_EQ(OnlineFlowTest::SentAll(sent), "H>1002");
  EXPECT_EQ(c->challenger, 0);
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
}

TEST_F(OnlineLobbyMenus, ButtonTestsNameTheirOwnMenu) {
  // A button of the lobby's chat half falls through to the league lobby's
  // group, which does not take it.
  const u16 buttons[] = {SYM_actionButton, SYM_blackButton, SYM_whiteButton, SYM_BackButton, SYM_startOfScreen};
  // Groups compare the message's menu as well as the button. The chains pass a message on to
  // groups written for other menus, so a group that looked at the button alone would answer for a
  // menu that is not its own.
  for (u16 b : buttons) {
    EXPECT_FALSE(Send(OnlineGroup_LeagueLobby, b, SYM_Online_LobbyBottom_Menu).matched) << b;
    EXPECT_FALSE(Send(OnlineGroup_Leaders, b, SYM_Online_Challenge_Menu).matched) << b;
  }
}

TEST_F(OnlineLobbyMenus, TheUserCardNamesItsUserWithHisRank) {
  std::strcpy(OnlineMenu_GetState()->searched_name, "Robin");
  OnlineMenu_GetState()->card_rank = 12;
  EXPECT_EQ(FieldText(Send(OnlineGroup_UserCard, SYM_stringDataRequest, SYM_PlayerName_Field)), "#12. Robin");
  EXPECT_TRUE(Refused(Send(OnlineGroup_UserCard, SYM_BackButton, SYM_Online_UserCard_Menu)));
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
}

// ---- The leader board ----

TEST_F(OnlineLobbyMenus, TheLeaderBoardStartsOnARankedLevelAndSkipsExhibitionWhenStepping) {
  PS2OnlineLobbySelectScreen* levels = Online_GetLobbySelectScreen();
  // Exhibition is not a ranked level, so the board may not start on it; entering the menu has to
  // move the shared category to Rookie before the board is asked for.
  levels->category = LOBBY_CATEGORY_EXHIBITION;
  Send(OnlineGroup_Leaders, SYM_startOfScreen, SYM_OnlineLeaders_Menu);
  EXPECT_EQ(levels->category, LOBBY_CATEGORY_ROOKIE);
  EXPECT_EQ(OpenCallback(), OnlineWait_LeaderBoard);
  EXPECT_EQ(FieldText(Send(OnlineGroup_Leaders, SYM_stringDataRequest, SYM_Difficulty_Field)), "Rookie");
  EXPECT_EQ(FieldText(Send(OnlineGroup_Leaders, SYM_stringDataRequest, SYM_InView_Field)), "");

  struct Case {
    i32 from;
    u16 trigger;
    i32 to;
  };
  // The levels form a ring of four, Rookie, Pro, All Star and Legend. Left from Rookie goes round
  // to Legend and right from Legend to Rookie, passing over Exhibition both times.
  const Case cases[] = {{LOBBY_CATEGORY_ROOKIE, SYM_leftTrigger, LOBBY_CATEGORY_LEGEND},
                        {LOBBY_CATEGORY_LEGEND, SYM_rightTrigger, LOBBY_CATEGORY_ROOKIE},
                        {LOBBY_CATEGORY_PRO, SYM_leftTrigger, LOBBY_CATEGORY_ROOKIE},
                        {LOBBY_CATEGORY_ALL_STAR, SYM_rightTrigger, LOBBY_CATEGORY_LEGEND}};
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    levels->category = c.from;
    EXPECT_TRUE(Refused(Send(OnlineGroup_Leaders, c.trigger, SYM_OnlineLeaders_Menu)));
    EXPECT_EQ(levels->category, c.to) << c.from;
    EXPECT_EQ(OpenCallback(), OnlineWait_LeaderBoard);
  }
}

// Pages stop at their ends and columns go round. A page holds 25 entries, so 30 entries make two
// pages and 50 make two as well, not three.
TEST_F(OnlineLobbyMenus, TheLeaderBoardPagesAndColumnsStopOrWrapAtTheirEnds) {
  LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  Send(OnlineGroup_Leaders, SYM_startOfScreen, SYM_OnlineLeaders_Menu);
  struct Case {
    i32 total, page;
    u16 button;
    i32 after;
  };
  const Case cases[] = {
      {30, 1, SYM_whiteButton, 1},  // the first page: nothing new
      {30, 2, SYM_blackButton, 2},  // the last page (25 + 5)
      {30, 1, SYM_blackButton, 2},
      {50, 2, SYM_blackButton, 2},  // 50 entries: two full pages
      {30, 2, SYM_whiteButton, 1},
  };
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    // The total and the page are set directly, so the cases need no reply from a server and do not
    // depend on the page the case before ended on.
    board->total_entries = c.total;
    board->page = c.page;
    const GroupReply r = Send(OnlineGroup_Leaders, c.button, SYM_OnlineLeaders_Menu);
    EXPECT_TRUE(r.matched);
    // Matched with a null answer: the group acts on the button but the movie keeps it too. The
    // starting value in Send makes this a real check, since an answer left unset would not be
    // null.
    EXPECT_EQ(r.answer, nullptr) << "the paging buttons are not refused";
    EXPECT_EQ(board->page, c.after) << c.total << " " << c.page;
    EXPECT_EQ(OpenCallback(), OnlineWait_LeaderBoard) << "the wait shows either way";
  }
  // The columns run from 2 to 5: right from 5 goes to 2, and left from 2 goes back to 5.
  board->column = 5;
  EXPECT_TRUE(Refused(Send(OnlineGroup_Leaders, SYM_rightButton, SYM_OnlineLeaders_Menu)));
  EXPECT_EQ(board->column, 2);
  EXPECT_TRUE(Refused(Send(OnlineGroup_Leaders, SYM_leftButton, SYM_OnlineLeaders_Menu)));
  EXPECT_EQ(board->column, 5);
  // No rows: the right thumb opens no card.
  EXPECT_TRUE(Refused(Send(OnlineGroup_Leaders, SYM_rightThumb, SYM_OnlineLeaders_Menu)));
  EXPECT_NE(Online_GetLastMenuAsked(), SYM_Online_UserCard_Menu);
}

// ---- News and downloads ----

TEST_F(OnlineLobbyMenus, TheNewsStartsEmptyAndTheDownloadPageAsksForACardWhenFilesAreListed) {
  // Text from an earlier visit is put in, because entering the menu must empty it before the new
  // download arrives.
  std::strcpy(OnlineMenu_GetState()->news_text, "old news");
  Send(OnlineGroup_News, SYM_startOfScreen, SYM_Online_News);
  EXPECT_STREQ(OnlineMenu_GetState()->news_text, "");
  EXPECT_EQ(OpenCallback(), OnlineWait_News);
  const GroupReply back = Send(OnlineGroup_News, SYM_BackButton, SYM_Online_News);
  EXPECT_TRUE(back.matched);
  EXPECT_EQ(back.answer, nullptr);

  *Dialog_GetBox() = DialogBox{};
  const std::string listing = "Opening Day\r\nopen.ros\r\n";
  // One file takes two lines of the listing, its title and its file name, so these two lines count
  // as 1. The assertion matters, as the action button asks for a card when there is a listed file.
  ASSERT_EQ(Download_ParseListing(reinterpret_cast<const u8*>(listing.data()), static_cast<u32>(listing.size())), 1);
  EXPECT_TRUE(Refused(Send(OnlineGroup_Download, SYM_actionButton, SYM_Download_Menu)));
  EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(OpenCallback(), OnlineMsg_CardForDownload);
  // Parsing nothing empties the listing again, which is shared, so no later test finds a file in
  // it.
  Download_ParseListing(nullptr, 0);
  EXPECT_TRUE(Send(OnlineGroup_Download, SYM_endOfScreen, SYM_Download_Menu).matched);
}

TEST_F(OnlineLobbyMenus, TheNewsBackButtonEndsTheNewsDownload) {
  HttpDataDir data;
  // The file is written before the server starts. The folder object is declared first and so is
  // destroyed last, after the server that reads from it.
  data.Write("news.txt", "Opening day is near.");
  WebServerConfig config;
  config.data_dir = data.Folder();
  HttpServerRun server(config);
  Send(OnlineGroup_News, SYM_startOfScreen, SYM_Online_News);
  ASSERT_EQ(OpenCallback(), OnlineWait_News);
  // The download runs beside the test, so its arrival is polled for. The assertion stops the test
  // here if the text never comes.
  ASSERT_TRUE(HttpTest_WaitFor([] { return Download_GetNewsLength() > 0; }));
  EXPECT_STREQ(Download_GetNewsText(), "Opening day is near.");
  EXPECT_GE(Http_TestClientCount(), 1) << "the news client stays until the reset";
  Send(OnlineGroup_News, SYM_BackButton, SYM_Online_News);
  // The length is 0 as soon as the button's call returns, while the client may take a little
  // longer to go, which is why the next check waits for it.
  EXPECT_EQ(Download_GetNewsLength(), 0u);
  EXPECT_TRUE(HttpTest_WaitFor([] { return Http_TestClientCount() == 0; }));
}

// ---- The test run's game log ----

TEST_F(OnlineLobbyMenus, ATestRunLogsTheChatLinesAndTheChallengeLetters) {
  const std::string path = testing::TempDir() + "online_lobby_menus_log.txt";
  // The variable names the log file, so it is set before the first line is logged and removed once
  // the log is closed, to keep later tests from logging.
  setenv("VARDLE_TEST_GAME_LOG", path.c_str(), 1);
  Online_TestFillUsers(3);
  Online_TestSetState(ONLINE_READY);
  std::strcpy(OnlineMenu_GetState()->chat_text, "hello");
  OnlineMenu_GetState()->chat_pending = 1;
  Send(OnlineGroup_LobbyBottom, SYM_startOfScreen, SYM_Online_LobbyBottom_Menu);
  Online_ChallengeFriendly(1002);
  // The challenge sent above would still be standing when user 1001's arrives. Resetting it makes
  // the incoming D a fresh one.
  Online_ResetChallenge();
  Online_SetTextCallback(Online_OnChallengeText);
  // Two lines follow from this letter, the received D and the G sent back to 1001. In the log a 0
  // stands for this console on either side.
  Deliver(1001, "D");
  Deliver(1001, "O");  // an in-match letter: not a challenge's
  // Closed before reading, so that the lines still buffered are in the file.
  Host_TestGameLogClose();
  unsetenv("VARDLE_TEST_GAME_LOG");
  std::string log;
  // If the file cannot be opened the log stays empty, and the comparison below fails instead of
  // the test crashing.
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) log.append(buf, n);
    std::fclose(f);
  }
  std::remove(path.c_str());
  // Outside a lobby the received challenge is answered busy.
  EXPECT_EQ(log,
            "chat \"[Casey] hello\"\nchallenge D from=0 to=1002\nchallenge D from=1001 to=0\n"
            "challenge G from=0 to=1001\n");
}

}  // namespace lobby_menus_test
