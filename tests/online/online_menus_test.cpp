// The online menus' handler: the dispatch with its chains of groups and the
// common end, the dispatcher's call in the online game mode, the notices
// and questions each menu's events open, the account form's checks, the
// rating-board notice, the card watch of the terms and the configuration
// menu's prompts, and the online options' first entry.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/mem.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell_chain.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/http/account.h"
#include "online/menus/online_menu_groups.h"
#include "online/menus/online_menu_state.h"
#include "online/menus/online_road_menus.h"
#include "online/netstart.h"
#include "online/online_dialogs.h"
#include "online/online_menus.h"
#include "online/online_waits.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "online/stats/statsclient.h"
#include "online_fixture.h"
#include "online_flow_fixture.h"
#include "platform/memcard.h"
#include "platform/netif.h"
#include "save/stickyram.h"
#include "save/memcard.h"
#include "skyfs_disc.h"

namespace {

// Thirty clubs of 25 players each on the major-league roster: every roster
// is legal, so the roster check fixes nothing.
void LoadLegalClubs() {
  // Starts with the zeroed header alone; the records are appended behind it and their number is
  // written in once the loops are done, 30 x 33 = 990.
  std::vector<u8> players(STATS_FILE_HEADER_SIZE, 0);
  u32 count = 0;
  for (i32 team = 0; team < 30; ++team)
    for (i32 k = 0; k < 33; ++k) {
      PlayerRecord r{};
      // Gives each club 16 pitchers, k 0 to 11 and 25 to 28. With the first 25 on the major
      // roster, that roster has 12 pitchers and 13 others.
      const bool pitcher = k < 12 || (k >= 25 && k < 29);
      // The ids leave room for 40 players a club, so 33 cannot collide: the first club has 1 to
      // 33, the second 41 to 73. The + 1 keeps id 0 unused.
      PR_SetI16(&r, PR_PLAYER_ID, team * 40 + k + 1);
      // Pitchers have position 1 and the others 2 to 9 in turn. The 13 on the major roster start
      // at k = 12 with position 6 and run past 9 to 2 and on, so all eight positions are filled.
      PR_SetI8(&r, PR_POSITION, pitcher ? 1 : 2 + k % 8);
      PR_SetI8(&r, PR_TEAM, team);
      PR_SetI8(&r, PR_STAFF_ROLE, k < 5 ? 'S' : 'R');
      PR_SetI8(&r, PR_OVERALL, 50 + k);
      PR_SetI8(&r, PR_MAJOR_ROSTER, k < 25 ? 1 : 0);
      players.insert(players.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
      ++count;
    }
  WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, count);
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* team = teams.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    team[TR_INDEX] = static_cast<u8>(i);
    std::snprintf(reinterpret_cast<char*>(team + TR_NAME), 16, "Club%u", i);
  }
  // The pool and its memory are static because the loaded clubs and players stay in use after this
  // function returns.
  static std::vector<u8> heap(4u << 20);
  static MemPool pool{};
  MemPool* saved = Mem_GetCurrentPool();
  Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  StatsDB_ForgetForTests();
  // The pool is set up a second time, after the database has forgotten its old contents, so the
  // loads below start from the full 4 MB however often a run calls this function.
  Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  StickyRam_Init();
  StatsDB_ResetState();
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
  // Gives the caller's pool back, so later allocations do not land in the clubs' pool.
  Mem_SetCurrentPool(saved);
}

// Runs the menus through OnlineMenuEvent, as the runtime does, over a mounted disc, a test network
// and a memory card kept in memory. SetUp builds these layers from the bottom up; TearDown closes
// what stands on them, the requests and the session, before the network and the disc go.
class OnlineMenus : public OnlineFlowTest {
 protected:
  void SetUp() override {
    OnlineFlowTest::SetUp();
    ASSERT_TRUE(TestDisc_Mount(OnlineTest_NetDiscFiles()));
    SkyFS_SetBootDir("cdrom0:\\");
    NetIf_TestReset();
    NetStartupLoadModules();
    McCard_UseMemory(true);
    // Each test starts without a card; those that need one write its configuration and put it in
    // themselves.
    McCard_SetPresent(false);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    Account_ResetForm();
  }
  void TearDown() override {
    if (Keyboard_GetState()->text) Keyboard_Finish();
    MemCard_ResetLayer();
    McCard_Reset();
    StatsServer_Reset();  // a sign-in's records request left open by the test
    Online_Teardown();
    NetIf_TestReset();
    TestDisc_Unmount();
    OnlineFlowTest::TearDown();
  }

  // One message of the menu as the runtime sends it.
  static void* Send(u16 menu, u16 kind, u16 object, i32 argument = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.object = object;
    m.menu = menu;
    m.argument = argument;
    return OnlineMenuEvent(m);
  }
  // The menu is passed as the object as well, as its buttons and screen events have it. Clip and
  // field requests need Send, with the object they ask for.
  static void* Event(u16 menu, u16 kind, i32 argument = 0) { return Send(menu, kind, menu, argument); }
  // The integer answer: through the reference the answer addresses.
  static bool Refused(void* answer) {
    if (!answer) return false;
    i32* ref;
    std::memcpy(&ref, answer, sizeof ref);
    return ref && *ref == REPLY_REFUSED;
  }
  // Overwrites the box with an empty one and does not call its callback, so closing it here never
  // counts as an answer.
  static void CloseBox() { *Dialog_GetBox() = DialogBox{}; }
  // The text of the custom-text box now open ("" when another box is).
  static std::string CustomText() {
    return OpenCallback() == DMV_CustomTextAnswer ? TextOf(DMV_CustomTextAnswer) : std::string();
  }
  static void WaitForScan() {
    // The scan runs beside the test, so it is polled every millisecond, up to 20,000 times. A scan
    // that never ends fails here, but the assertion leaves this helper alone: the calling test
    // goes on.
    for (int i = 0; i < 20000 && Online_IsConfigScanBusy(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Online_IsConfigScanBusy(), 0);
  }
  // Puts text into a field as a finished keyboard would. There is no length check, so the text has
  // to fit the field.
  static void Type(char* field, const char* text) { std::strcpy(field, text); }
  // A form every check accepts.
  static void FillForm() {
    Type(Account_GetUserName(), "Casey");
    Type(Account_GetPassword(), "secret1");
    Type(Account_GetPasswordAgain(), "secret1");
    Type(Account_GetFirstName(), "Casey");
    Type(Account_GetLastName(), "Stone");
    Type(Account_GetEmail(), "casey@example.org");
    Type(Account_GetZipCode(), "12345");
  }

  // Holds the path of the card's configuration file, which the scans read once the card is
  // present.
  OnlineCard card_;
};

// ---- The dispatch ----

const u16 kOnlineMenus[] = {
    SYM_Online_Menu,           SYM_Online_EULA_Menu,       SYM_Online_Config_Menu,
    SYM_Online_SignIn_Menu,    SYM_Online_Acc_Create,      SYM_PS2_Online_Menu,
    SYM_OnlineUserOptions_Menu, SYM_Leagues_BLank,         SYM_Online_LobbySel_Menu,
    SYM_Online_Lobby_Menu,     SYM_Online_LobbyBottom_Menu, SYM_Online_LobbyKeyboard_Menu,
    SYM_Online_LeagueList_Menu, SYM_Online_LeagueLobby_Menu, SYM_Online_LeagueLobbyBottom_Menu,
    SYM_Online_UserCard_Menu,  SYM_Online_Challenge_Menu,  SYM_OnlineLeaders_Menu,
    SYM_Online_News,           SYM_Download_Menu,
};

// A message that a group does not match goes on to the next one in the chain. Three chains are
// tails of one another: the league lobby's lower half runs through keyboard, challenge and
// leaders, the keyboard's starts one group later and the challenge screen's one later again.
TEST(OnlineMenuDispatch, EachMenuHasItsGroupAndTheFiveChainsFallThroughInOrder) {
  struct Case {
    u16 menu;
    std::vector<OnlineMenuGroup> chain;
  };
  const Case cases[] = {
      {SYM_Online_LobbyBottom_Menu, {OnlineGroup_LobbyBottom, OnlineGroup_LeagueLobby}},
      {SYM_Online_LeagueLobbyBottom_Menu,
       {OnlineGroup_LeagueLobbyBottom, OnlineGroup_LobbyKeyboard, OnlineGroup_Challenge, OnlineGroup_Leaders}},
      {SYM_Online_LobbyKeyboard_Menu, {OnlineGroup_LobbyKeyboard, OnlineGroup_Challenge, OnlineGroup_Leaders}},
      {SYM_Online_Challenge_Menu, {OnlineGroup_Challenge, OnlineGroup_Leaders}},
      {SYM_Download_Menu, {OnlineGroup_Download, OnlineGroup_LeaguesBlank}},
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
      {SYM_Online_LeagueList_Menu, {OnlineGroup_LeagueList}},
      {SYM_Online_LeagueLobby_Menu, {OnlineGroup_LeagueLobby}},
      {SYM_Online_UserCard_Menu, {OnlineGroup_UserCard}},
      {SYM_OnlineLeaders_Menu, {OnlineGroup_Leaders}},
      {SYM_Online_News, {OnlineGroup_News}},
  };
  for (const Case& c : cases) {
    const OnlineMenuGroup* chain = OnlineMenu_GetChain(c.menu);
    ASSERT_NE(chain, nullptr) << c.menu;
    size_t n = 0;
    while (n < 4 && chain[n]) ++n;
    // The count stops at the null that ends a chain, or at four, the longest chain here. The sizes
    // must agree before the loop below indexes the expected chain.
    ASSERT_EQ(n, c.chain.size()) << c.menu;
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(chain[i], c.chain[i]) << c.menu << " group " << i;
  }
  // The main selection menu is not an online menu, so it has no chain.
  EXPECT_EQ(OnlineMenu_GetChain(SYM_MainSel_Menu), nullptr);
}

// The invitation clip is handled after the groups, for each menu alike, so a group must let
// requests for it through. Both kinds of request are refused for the clip, while a request for
// another clip gets null and is left to the movie.
TEST_F(OnlineMenus, TheInvitationClipIsRefusedOnEveryOnlineMenuAndNothingElseByTheCommonEnd) {
  for (u16 menu : kOnlineMenus) {
    EXPECT_TRUE(Refused(Send(menu, SYM_filmLoopInfoRequest, SYM_Network_Invite_floop))) << menu;
    EXPECT_TRUE(Refused(Send(menu, SYM_stringDataRequest, SYM_Network_Invite_floop))) << menu;
    EXPECT_EQ(Send(menu, SYM_filmLoopInfoRequest, SYM_MainSel_Menu), nullptr) << menu;
  }
  // Any other menu goes straight to the common end too.
  EXPECT_TRUE(Refused(Send(SYM_MainSel_Menu, SYM_filmLoopInfoRequest, SYM_Network_Invite_floop)));
  EXPECT_EQ(Send(SYM_MainSel_Menu, SYM_advanceButton, SYM_MainSel_Menu), nullptr);
}

// The same message is sent twice and nothing but the game mode changes, so the refusal in the
// first call and the null in the second come from the mode alone.
TEST_F(OnlineMenus, TheDispatcherAsksTheOnlineHandlerOnlyInTheOnlineMode) {
  u8* settings = Pregame_GetSettings();
  const u8 saved = settings[PREGAME_OFFSET_GAME_MODE];
  ScreenMessage m{};
  m.kind = SYM_filmLoopInfoRequest;
  m.object = SYM_Network_Invite_floop;
  m.menu = SYM_PS2_Online_Menu;
  settings[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE;
  EXPECT_TRUE(Refused(Shell_MenuEventDispatcher(m)));
  settings[PREGAME_OFFSET_GAME_MODE] = 0;
  EXPECT_EQ(Shell_MenuEventDispatcher(m), nullptr);
  // The settings are shared, so the mode goes back to what it was before the test.
  settings[PREGAME_OFFSET_GAME_MODE] = saved;
}

// ---- The menus' events ----

TEST_F(OnlineMenus, EventsOpenTheirBoxesOrMenusAndAnswerAsTheMenuSays) {
  struct Case {
    const char* what;
    u16 menu, kind;
    i32 argument;
    bool refused;
    u16 dialog;               // 0: none opened
    DialogAnswerFn callback;  // of the box opened
    i32 menuAsked;            // 0: none
  };
  // On the online menu the chosen button comes in the argument, and both the action and the
  // advance button choose. Refused means that the code handles the event itself; not refused means
  // that the movie acts on it as well, even where a box opens, as in the configuration menu's
  // set-up question.
  const Case cases[] = {
      {"terms, first time", SYM_Online_EULA_Menu, SYM_advanceButton, 0, true, SYM_TradeVerify_Dialog,
       OnlineMsg_EsrbNotice, 0},
      {"configuration: the set-up question", SYM_Online_Config_Menu, SYM_advanceButton, 0, false,
       SYM_TradeVerify_Dialog, OnlineMsg_NetguiQuestion, 0},
      {"configuration: S", SYM_Online_Config_Menu, SYM_SButton, 0, false, SYM_TradeVerify_Dialog,
       OnlineMsg_NetguiQuestion, 0},
      {"configuration: back to the main menu", SYM_Online_Config_Menu, SYM_BackButton, 0, true, 0, nullptr,
       SYM_MainSel_Menu},
      {"configuration: no card, no choice", SYM_Online_Config_Menu, SYM_actionButton, 0, false, 0, nullptr, 0},
      {"sign-in: back", SYM_Online_SignIn_Menu, SYM_BackButton, 0, true, SYM_TradeVerify_Dialog,
       OnlineMsg_DisconnectQuestion, 0},
      {"account: back", SYM_Online_Acc_Create, SYM_BackButton, 0, true, SYM_TradeVerify_Dialog,
       OnlineMsg_LoseChangesQuestion, 0},
      {"online menu: back", SYM_PS2_Online_Menu, SYM_BackButton, 0, true, SYM_TradeVerify_Dialog,
       OnlineMsg_SignOutQuestion, 0},
      {"online menu: Sign Out", SYM_PS2_Online_Menu, SYM_actionButton, SYM_SignOut_Btn, true, SYM_TradeVerify_Dialog,
       OnlineMsg_SignOutQuestion, 0},
      {"online menu: Leagues", SYM_PS2_Online_Menu, SYM_advanceButton, SYM_Leagues_Btn, true, SYM_Saving_Dialog,
       OnlineWait_LeagueInfo, 0},
      {"online menu: User Options", SYM_PS2_Online_Menu, SYM_actionButton, SYM_UserOptions_Btn, true, 0, nullptr,
       SYM_OnlineUserOptions_Menu},
      {"online menu: Downloads", SYM_PS2_Online_Menu, SYM_actionButton, SYM_Downloads_Btn, true, 0, nullptr,
       SYM_Download_Menu},
      {"online menu: Leaderboard", SYM_PS2_Online_Menu, SYM_advanceButton, SYM_Leaderboard_Btn, true, 0, nullptr,
       SYM_OnlineLeaders_Menu},
      {"online menu: News", SYM_PS2_Online_Menu, SYM_actionButton, SYM_News_Btn, true, 0, nullptr, SYM_Online_News},
      {"online menu: Quick Match is the movie's", SYM_PS2_Online_Menu, SYM_actionButton, SYM_QuickMatch_Btn, false, 0,
       nullptr, 0},
      {"no league", SYM_Leagues_BLank, SYM_startOfScreen, 0, false, SYM_Network_OK, OnlineMsg_LeagueNotice, 0},
      {"no league: buttons are the movie's", SYM_Leagues_BLank, SYM_BackButton, 0, false, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    CloseBox();
    // Clears the last menu asked for, so a 0 after the event means that this case asked for none.
    Online_AskMenu(0);
    void* answer = Event(c.menu, c.kind, c.argument);
    EXPECT_EQ(Refused(answer), c.refused) << c.what;
    // Beyond not being refused, the answer must be null: some other integer would also pass the
    // check above.
    if (!c.refused) {
      EXPECT_EQ(answer, nullptr) << c.what;
    }
    EXPECT_EQ(OpenDialog(), c.dialog) << c.what;
    if (c.dialog) {
      EXPECT_EQ(OpenCallback(), c.callback) << c.what;
    }
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menuAsked) << c.what;
  }
}

// Entering the online part must leave nothing from the last match, or its dropped opponent and its
// result would be taken for the next one's.
TEST_F(OnlineMenus, TheOnlineEntryClearsTheDropAndTheMatchFlags) {
  Online_GetFlow()->opponent_dropped = 1;
  OnlineMenu_GetState()->drop_notice_shown = 1;
  OnlineDlgState* d = OnlineDlg_GetState();
  d->local_won = d->local_lost = d->quit_agreed = d->force_question_pending = d->quit_question_pending = 1;
  d->drop_pending = 1;  // not one of the five
  EXPECT_EQ(Event(SYM_Online_Menu, SYM_startOfScreen), nullptr);
  EXPECT_EQ(Online_GetFlow()->opponent_dropped, 0);
  EXPECT_EQ(OnlineMenu_GetState()->drop_notice_shown, 0);
  // The flags were set to 1 above, so the sum is 0 when all five have been cleared.
  EXPECT_EQ(d->local_won + d->local_lost + d->quit_agreed + d->force_question_pending + d->quit_question_pending, 0);
  EXPECT_EQ(d->drop_pending, 1);
  // The entry leaves this flag as it is, so the test clears what it set.
  d->drop_pending = 0;
}

// An open error notice puts the drop notice off without losing it: the first frame opens nothing,
// and the next one after the error is gone does. The frames come from two different menus, which
// share the notice and the mark that it was shown.
TEST_F(OnlineMenus, TheDroppedOpponentIsNoticedOnceAndNotOverAnErrorNotice) {
  OnlineFlow* flow = Online_GetFlow();
  flow->opponent_dropped = 1;
  flow->error_notice_open = 1;
  Event(SYM_PS2_Online_Menu, SYM_startOfFrame);
  EXPECT_EQ(OpenDialog(), 0);
  flow->error_notice_open = 0;
  Event(SYM_Online_LobbySel_Menu, SYM_startOfFrame);
  ASSERT_EQ(OpenDialog(), SYM_Network_OK);
  // The callback is kept before the box is emptied, since the end of the test calls it as the box
  // would.
  const DialogAnswerFn notice = OpenCallback();
  EXPECT_EQ(TextOf(notice), "Your opponent's connection has dropped.");
  CloseBox();
  // opponent_dropped is still set here; the mark that the notice was shown is what keeps it from
  // opening on each frame.
  Event(SYM_PS2_Online_Menu, SYM_startOfFrame);
  EXPECT_EQ(OpenDialog(), 0);
  // Its OK closes the session while the opponent is still gone.
  Online_TestSetState(ONLINE_READY);
  notice(3, 0, nullptr);
  EXPECT_NE(Online_GetState(), ONLINE_READY);
}

// After an account was created the first entry keeps the typed password, opens no wait and uses up
// the flag. The next first entry is an ordinary one: it empties the password, keeps the name and
// locates the servers.
TEST_F(OnlineMenus, TheSignInMenuLocatesTheServersUnlessAnAccountWasJustCreated) {
  OnlineMenuState* s = OnlineMenu_GetState();
  std::strcpy(s->signin_name, "Casey");
  std::strcpy(s->signin_password, "secret1");
  s->sign_in_choice_pending = 1;
  s->account_just_created = 1;
  Event(SYM_Online_SignIn_Menu, SYM_firstOfScreen);
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_STREQ(s->signin_password, "secret1");
  EXPECT_EQ(s->account_just_created, 0);
  // The first entry also drops a sign-in question still pending, so a start of the screen after it
  // will not ask.
  EXPECT_EQ(s->sign_in_choice_pending, 0);

  Event(SYM_Online_SignIn_Menu, SYM_firstOfScreen);
  EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog);
  EXPECT_EQ(OpenCallback(), OnlineWait_LocateServers);
  EXPECT_STREQ(s->signin_password, "");
  EXPECT_STREQ(s->signin_name, "Casey");
  CloseBox();

  // Back from an abandoned account form: the sign-in method again.
  s->sign_in_choice_pending = 1;
  Event(SYM_Online_SignIn_Menu, SYM_startOfScreen);
  EXPECT_EQ(OpenDialog(), SYM_Network_SignInMethod_Dialog);
  EXPECT_EQ(OpenCallback(), OnlineMsg_SignInMethod);
  EXPECT_EQ(s->sign_in_choice_pending, 0);
  CloseBox();
  // The flag was cleared when the question opened, so another start of the screen does not ask
  // again.
  Event(SYM_Online_SignIn_Menu, SYM_startOfScreen);
  EXPECT_EQ(OpenDialog(), 0);
}

TEST_F(OnlineMenus, TheSignInRowsOpenTheirKeyboards) {
  OnlineMenuState* s = OnlineMenu_GetState();
  std::strcpy(s->signin_password, "old");
  PS2OnlineSignInScreen* screen = Online_GetSignInScreen();
  Event(SYM_Online_SignIn_Menu, SYM_startOfScreen);
  EXPECT_TRUE(Refused(Event(SYM_Online_SignIn_Menu, SYM_actionButton)));
  // The keyboard has to edit the menu state's own field, as the sign-in later checks that field;
  // the addresses are compared for this reason.
  EXPECT_EQ(Keyboard_GetState()->text, s->signin_name);
  EXPECT_EQ(Keyboard_GetState()->filter, KEYBOARD_FILTER_LETTERS_DIGITS);
  EXPECT_EQ(Keyboard_GetState()->title, KEYBOARD_TITLE_USERNAME);
  Keyboard_Finish();
  EXPECT_TRUE(Refused(Event(SYM_Online_SignIn_Menu, SYM_downButton)));
  EXPECT_EQ(screen->selected_row, 1);
  EXPECT_TRUE(Refused(Event(SYM_Online_SignIn_Menu, SYM_actionButton)));
  EXPECT_EQ(Keyboard_GetState()->text, s->signin_password);
  EXPECT_EQ(Keyboard_GetState()->filter, 6);
  EXPECT_EQ(Keyboard_GetState()->title, KEYBOARD_TITLE_PASSWORD);
  // Opening the password's keyboard empties the old password, so it is typed again from the start
  // and not edited.
  EXPECT_STREQ(s->signin_password, "");
  Keyboard_Finish();
}

// Each failing case breaks one rule, so its message shows which check stopped it. A failure opens
// the message and answers null; a success is refused and opens the wait for the records.
TEST_F(OnlineMenus, TheSignInChecksTheNameAndPasswordAsTyped) {
  struct Case {
    const char* name;
    const char* password;
    const char* message;  // null: the records wait opens
  };
  // "abc " is four characters long with its blank and passes here, while the account form turns
  // the same name down. The two checks are separate, and a change to one must not be carried over
  // to the other.
  const Case cases[] = {
      {"abc", "secret1", "You must type a new user name of at least 4 characters in length (the last character "
                         "can't be a space)."},
      {"Casey", "abc", "You must type a new password of at least 4 characters in length"},
      // A blank at the end of the name counts here.
      {"abc ", "secret1", nullptr},
  };
  for (const Case& c : cases) {
    CloseBox();
    std::strcpy(OnlineMenu_GetState()->signin_name, c.name);
    std::strcpy(OnlineMenu_GetState()->signin_password, c.password);
    void* answer = Event(SYM_Online_SignIn_Menu, SYM_advanceButton);
    if (c.message) {
      EXPECT_EQ(answer, nullptr) << c.name;
      EXPECT_EQ(CustomText(), c.message) << c.name;
    } else {
      EXPECT_TRUE(Refused(answer)) << c.name;
      EXPECT_EQ(OpenCallback(), OnlineWait_SignInRecords) << c.name;
    }
  }
}

// ---- The account form ----

TEST(OnlineAccountAge, ThirteenOnTheBirthdayAndNotADayBefore) {
  struct Case {
    i32 birthYear, birthMonth, birthDay;
    bool old;
  };
  // Today: 2026-04-06.
  const Case cases[] = {
      {2013, 4, 7, false},  {2013, 4, 6, true},   {2013, 5, 1, false}, {2013, 3, 31, true},
      {2014, 1, 1, false},  {2012, 12, 31, true}, {2027, 1, 1, false},  // born after today's year
      {1975, 1, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OnlineAccount_IsOldEnough(2026, 4, 6, c.birthYear, c.birthMonth, c.birthDay), c.old)
        << c.birthYear << "-" << c.birthMonth << "-" << c.birthDay;
}

TEST_F(OnlineMenus, TheAccountChecksRunInOrderAndTheFirstFailureIsShown) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table may not capture anything; they reach
    // the form through its global getters.
    void (*change)();
    const char* message;  // null: accepted
  };
  const Case cases[] = {
      {"all good", [] {}, nullptr},
      {"name of four ending in a blank", [] { Type(Account_GetUserName(), "abc "); },
       "You must type a new user name of at least 4 characters in length (the last character can't be a space)."},
      {"no name", [] { Type(Account_GetUserName(), ""); },
       "You must type a new user name of at least 4 characters in length (the last character can't be a space)."},
      {"short password", [] { Type(Account_GetPassword(), "abc"); },
       "You must type a new password of at least 4 characters in length"},
      {"empty second password", [] { Type(Account_GetPasswordAgain(), ""); },
       "Your passwords do not match.  Please make sure when you reenter your password, it matches the original "
       "one."},
      {"second password differs in case", [] { Type(Account_GetPasswordAgain(), "Secret1"); },
       "Your passwords do not match.  Please make sure when you reenter your password, it matches the original "
       "one."},
      {"no first name", [] { Type(Account_GetFirstName(), ""); }, "You must type your first name!"},
      {"no last name", [] { Type(Account_GetLastName(), ""); }, "You must type your last name!"},
      {"no e-mail", [] { Type(Account_GetEmail(), ""); }, "You must type a valid email address!"},
      {"seven, @ at 1 and . at 3", [] { Type(Account_GetEmail(), "a@b.com"); }, nullptr},
      {"seven, @ only at 0", [] { Type(Account_GetEmail(), "@ab.com"); }, "You must type a valid email address!"},
      {"eight, first @ at 3", [] { Type(Account_GetEmail(), "abc@.com"); }, "You must type a valid email address!"},
      {"zip of four", [] { Type(Account_GetZipCode(), "1234"); }, "You must type a valid 5 digit zip code!"},
      {"zip of six", [] { Type(Account_GetZipCode(), "123456"); }, "You must type a valid 5 digit zip code!"},
      {"no zip", [] { Type(Account_GetZipCode(), ""); }, "You must type a valid 5 digit zip code!"},
  };
  for (const Case& c : cases) {
    CloseBox();
    // The form is reset and filled again for each case, so the one change made by the case is all
    // that separates it from an accepted form.
    Account_ResetForm();
    FillForm();
    c.change();
    void* answer = Event(SYM_Online_Acc_Create, SYM_SButton);
    if (c.message) {
      // A failed check answers null and opens its message, and the account is not requested. An
      // accepted form is refused to the movie, because the code itself opens the wait.
      EXPECT_EQ(answer, nullptr) << c.what;
      EXPECT_EQ(CustomText(), c.message) << c.what;
    } else {
      EXPECT_TRUE(Refused(answer)) << c.what;
      EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog) << c.what;
      EXPECT_EQ(OpenCallback(), OnlineWait_CreateAccount) << c.what;
    }
  }
  // Two failures: the earlier check's message.
  Account_ResetForm();
  FillForm();
  Type(Account_GetFirstName(), "");
  Type(Account_GetZipCode(), "1");
  // The first name is checked before the zip code, so its message hides the other one until it is
  // put right.
  EXPECT_STREQ(OnlineAccount_FirstFailure(), "You must type your first name!");
}

TEST_F(OnlineMenus, TheAccountRowsOpenTheirKeyboardsAndStepTheDate) {
  struct Case {
    // Rows 0 to 4, 8 and 9 open keyboards. Rows 5, 6 and 7 are the month, the day and the year,
    // which the action button steps forward and Help steps back.
    i32 row;
    char* text;  // null: a date row
    i32 size, filter, title;
  };
  const Case keyboards[] = {
      {0, Account_GetUserName(), 16, 3, KEYBOARD_TITLE_USERNAME},
      {1, Account_GetPassword(), 16, 3, KEYBOARD_TITLE_PASSWORD},
      {2, Account_GetPasswordAgain(), 16, 3, KEYBOARD_TITLE_PASSWORD},
      {3, Account_GetFirstName(), 26, 3, 1},
      {4, Account_GetLastName(), 26, 3, 2},
      {8, Account_GetEmail(), 80, 0, 8},
      {9, Account_GetZipCode(), 21, 1, 0},  // index 9 names no title
  };
  Event(SYM_Online_Acc_Create, SYM_firstOfScreen);
  Event(SYM_Online_Acc_Create, SYM_startOfScreen);
  PS2OnlineAccountCreationScreen* screen = Online_GetAccountCreationScreen();
  for (const Case& c : keyboards) {
    screen->selected_row = c.row;
    EXPECT_TRUE(Refused(Event(SYM_Online_Acc_Create, SYM_actionButton))) << c.row;
    const KeyboardState* k = Keyboard_GetState();
    // Compared by address: each row must edit its own field. Rows 1 and 2 have the same size,
    // filter and title, so the address is all that tells the two passwords apart.
    EXPECT_EQ(k->text, c.text) << c.row;
    EXPECT_EQ(k->maxSize, c.size) << c.row;
    EXPECT_EQ(k->filter, c.filter) << c.row;
    EXPECT_EQ(k->title, c.title) << c.row;
    Keyboard_Finish();
  }
  // January 1975: the month up to February, the day up past its length,
  // then the year to 1976, a leap year.
  screen->selected_row = 6;
  // Forty presses are more than January has days. The day stops at 31 and does not go round to 1.
  for (int i = 0; i < 40; ++i) Event(SYM_Online_Acc_Create, SYM_actionButton);
  EXPECT_EQ(Account_GetDay(), 31);
  screen->selected_row = 5;
  EXPECT_TRUE(Refused(Event(SYM_Online_Acc_Create, SYM_actionButton)));
  EXPECT_EQ(Account_GetMonthNumber(), 2);
  // February 1975 has 28 days, so changing the month brings the day down from 31 with it. Without
  // this the form would hold a date that does not exist.
  EXPECT_EQ(Account_GetDay(), 28);
  screen->selected_row = 7;
  Event(SYM_Online_Acc_Create, SYM_actionButton);
  screen->selected_row = 6;
  Event(SYM_Online_Acc_Create, SYM_actionButton);
  EXPECT_EQ(Account_GetYear(), 1976);
  // The step from 28 to 29 works because the year is now 1976; in 1975 the day would have been
  // held at 28.
  EXPECT_EQ(Account_GetDay(), 29);
  // Help steps back.
  EXPECT_TRUE(Refused(Event(SYM_Online_Acc_Create, SYM_HelpButton)));
  // The day goes back to 28 before the year does, so the return to 1975 below has no day to
  // correct.
  EXPECT_EQ(Account_GetDay(), 28);
  screen->selected_row = 7;
  Event(SYM_Online_Acc_Create, SYM_HelpButton);
  EXPECT_EQ(Account_GetYear(), 1975);
  screen->selected_row = 5;
  Event(SYM_Online_Acc_Create, SYM_HelpButton);
  Event(SYM_Online_Acc_Create, SYM_HelpButton);
  // Two steps back from February reach January and stay there: the month does not go round to
  // December.
  EXPECT_EQ(Account_GetMonthNumber(), 1);
  // The form starts again on the menu's first entry.
  Type(Account_GetUserName(), "Casey");
  Event(SYM_Online_Acc_Create, SYM_firstOfScreen);
  EXPECT_STREQ(Account_GetUserName(), "");
  EXPECT_EQ(Account_GetYear(), 1975);
}

// ---- The terms ----

TEST_F(OnlineMenus, TheRatingBoardNoticeIsAskedUntilAcceptedOnce) {
  OnlineMenuState* s = OnlineMenu_GetState();
  ASSERT_EQ(s->esrb_notice_pending, 1);
  Event(SYM_Online_EULA_Menu, SYM_actionButton);
  ASSERT_EQ(OpenCallback(), OnlineMsg_EsrbNotice);
  // The box is emptied before its callback is called by hand, so that a box found open afterwards
  // is one the callback opened.
  CloseBox();
  OnlineMsg_EsrbNotice(3, 0, nullptr);  // no: back one page
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
  EXPECT_EQ(s->esrb_notice_pending, 1);
  Event(SYM_Online_EULA_Menu, SYM_advanceButton);
  ASSERT_EQ(OpenCallback(), OnlineMsg_EsrbNotice);
  CloseBox();
  OnlineMsg_EsrbNotice(3, 1, nullptr);  // yes: the going-online question
  EXPECT_EQ(OpenCallback(), OnlineMsg_GoingOnline);
  EXPECT_EQ(s->esrb_notice_pending, 0);
  CloseBox();
  // Lets a scan that is still running finish, so that the last press is not affected by it.
  WaitForScan();
  EXPECT_TRUE(Refused(Event(SYM_Online_EULA_Menu, SYM_advanceButton)));
  EXPECT_EQ(OpenCallback(), OnlineMsg_GoingOnline);
}

// The terms' frames look for a card, and the one that finds a new card starts a scan. The test
// puts the card in between two frames and counts how many it takes.
TEST_F(OnlineMenus, ACardPutInWhileTheTermsAreShownIsScannedWithinSixtyFrames) {
  Event(SYM_Online_EULA_Menu, SYM_firstOfScreen);
  Event(SYM_Online_EULA_Menu, SYM_startOfScreen);
  WaitForScan();
  ASSERT_EQ(Online_GetConfigCount(), 0);
  CloseBox();
  // The card's configuration appears with the card.
  card_.WriteConfig(OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}));
  McCard_SetPresent(true);
  int frames = 0;
  // Ends when a scan is seen running or when its result is already there, since a short scan can
  // start and finish between two looks. If neither happens in 60 frames the count below stays 0
  // and the test fails.
  while (frames < 60 && !Online_IsConfigScanBusy() && Online_GetConfigCount() == 0) {
    Event(SYM_Online_EULA_Menu, SYM_startOfFrame);
    ++frames;
  }
  EXPECT_LE(frames, 60);
  WaitForScan();
  EXPECT_EQ(Online_GetConfigCount(), 1);
  // A card that stays is not scanned again.
  card_.WriteConfig(OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}, {"Work", "Ethernet", 0, "auto"}}));
  // A second configuration is written while the card stays in. 130 frames cover more than two
  // spans of sixty, and the count must still be 1, the result of the first scan.
  for (int i = 0; i < 130; ++i) Event(SYM_Online_EULA_Menu, SYM_startOfFrame);
  WaitForScan();
  EXPECT_EQ(Online_GetConfigCount(), 1);
}

// ---- The configuration menu ----

TEST_F(OnlineMenus, TheConfigurationMenuPromptsForNoCardNoConfigurationAndAForeignOne) {
  struct Case {
    const char* what;
    bool card;
    std::string config;  // "" none
    u16 dialog;
    DialogAnswerFn prompt;
  };
  const Case cases[] = {
      {"no card", false, "", SYM_Network_NoMemCardOrFirstLogOn_Dialog, OnlineMsg_NoConfigPrompt},
      {"count 0", true, "", SYM_Network_NoMemCardOrFirstLogOn_Dialog, OnlineMsg_NoConfigPrompt},
      {"count below 0", true, "damaged", SYM_Network_YesOrNoDialog, OnlineMsg_ForeignConfigPrompt},
      {"a configuration", true, OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}), 0, nullptr},
  };
  for (const Case& c : cases) {
    CloseBox();
    // Removes the file the case before left on the card, as the cases without a configuration
    // would otherwise find it.
    std::remove(card_.ConfigPath().c_str());
    if (!c.config.empty()) card_.WriteConfig(c.config);
    McCard_SetPresent(c.card);
    Online_StartConfigScan();
    Event(SYM_Online_Config_Menu, SYM_startOfScreen);
    Event(SYM_Online_Config_Menu, SYM_startOfFrame);  // the scan may still run
    WaitForScan();
    // This frame comes after the scan has ended, so the count is final and the prompt has to be
    // open by now, whether the frame before met a running scan or not.
    Event(SYM_Online_Config_Menu, SYM_startOfFrame);
    EXPECT_EQ(OpenDialog(), c.dialog) << c.what << " count " << Online_GetConfigCount();
    if (c.dialog) {
      EXPECT_EQ(OpenCallback(), c.prompt) << c.what;
    }
    // The last case expects 0 after three that set the flag, so a new visit has to clear it.
    EXPECT_EQ(OnlineMenu_GetState()->config_prompt_shown, c.dialog ? 1 : 0) << c.what;
    // Asked once a visit.
    CloseBox();
    Event(SYM_Online_Config_Menu, SYM_startOfFrame);
    EXPECT_EQ(OpenDialog(), 0) << c.what;
  }
}

TEST_F(OnlineMenus, OnlyAnEthernetConfigurationConnects) {
  // The modem entry comes first, so the menu starts on the one it has to turn down, and one step
  // down reaches the Ethernet entry.
  card_.WriteConfig(OnlineTest_ConfigText({{"Dial-up", "Modem (USB)", 0, "auto"}, {"Home", "Ethernet", 0, "auto"}}));
  McCard_SetPresent(true);
  Online_StartConfigScan();
  WaitForScan();
  ASSERT_EQ(Online_GetConfigCount(), 2);
  Event(SYM_Online_Config_Menu, SYM_startOfScreen);
  ASSERT_EQ(NetIsConfigEthernet(0), 0);
  EXPECT_TRUE(Refused(Event(SYM_Online_Config_Menu, SYM_actionButton)));
  EXPECT_EQ(CustomText(), "Pellovar supports only broadband connections in its Online mode.");
  // The refused choice opens its message without starting anything: the flow is still idle, and so
  // the second choice starts from the same state.
  EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_IDLE);
  CloseBox();
  EXPECT_TRUE(Refused(Event(SYM_Online_Config_Menu, SYM_downButton)));
  EXPECT_TRUE(Refused(Event(SYM_Online_Config_Menu, SYM_actionButton)));
  EXPECT_NE(Online_GetFlow()->flow_state, FLOW_IDLE);  // the connection began
}

// ---- The online main menu and its options ----

TEST_F(OnlineMenus, TheOnlineMenuStartClearsTheChallengeAndResetsTheSetUpKeepingTheAudio) {
  LoadLegalClubs();
  u8* settings = Pregame_GetSettings();
  const u8 mode = settings[PREGAME_OFFSET_GAME_MODE];
  settings[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE;
  const u8 audio = settings[320], setUp = settings[100];
  // Both bytes are moved off their present values, so that a kept byte and a reset one can be told
  // apart. The cast wraps 255 to 0, which still differs.
  settings[320] = static_cast<u8>(audio + 1);
  settings[100] = static_cast<u8>(setUp + 1);
  Online_GetChallenge()->challenger = 1;
  Online_GetChallenge()->challenge_pending = 1;
  Online_GetFlow()->error_notice_open = 1;
  EXPECT_EQ(Event(SYM_PS2_Online_Menu, SYM_startOfScreen), nullptr);
  EXPECT_EQ(Online_GetChallenge()->challenger, 0);
  EXPECT_EQ(Online_GetChallenge()->challenge_pending, 0);
  EXPECT_EQ(Online_GetFlow()->error_notice_open, 0);
  EXPECT_EQ(settings[320], static_cast<u8>(audio + 1));
  // Byte 100 belongs to the part that is reset and must equal the default settings again, while
  // byte 320 above keeps its changed value.
  EXPECT_EQ(settings[100], Shell_GetDefaultSettings()[100]);
  EXPECT_EQ(settings[PREGAME_OFFSET_GAME_MODE], GAME_MODE_ONLINE);
  settings[320] = audio;
  settings[PREGAME_OFFSET_GAME_MODE] = mode;
}

TEST_F(OnlineMenus, TheOptionsPageAppliesTheStoredValueOnlyOnItsFirstEntry) {
  LoadLegalClubs();
  OptionRow* rows = OnlineOptions_GetRows();
  ASSERT_NE(rows[0].definition, nullptr);
  // A row without a definition ends the table, so the page has a single option.
  EXPECT_EQ(rows[1].definition, nullptr);
  EXPECT_STREQ(rows[0].definition->values->title, "Note goes here...");
  Event(SYM_OnlineUserOptions_Menu, SYM_startOfScreen);
  EXPECT_STREQ(rows[0].definition->values->names[0], "My Team");
  // "My Team" takes the first place and moves the clubs up by one, so the last of the thirty,
  // Club29, is at index 30 and the null that ends the list at 31. The names are filled in at the
  // start of the screen, from the clubs loaded above.
  EXPECT_STREQ(rows[0].definition->values->names[30], "Club29");
  EXPECT_EQ(rows[0].definition->values->names[31], nullptr);
  rows[0].definition->current = 5;  // a choice left from before
  Event(SYM_OnlineUserOptions_Menu, SYM_firstOfScreen);
  EXPECT_EQ(rows[0].definition->current, 0);  // the stored value
  // The flag is used up by this entry, which is why the later one leaves the player's choice
  // alone.
  EXPECT_EQ(OnlineMenu_GetState()->user_options_first, 0);
  // The option list now works on the page's own rows, so changes made there reach this table
  // directly.
  EXPECT_EQ(OptList_GetRowTable(), rows);
  rows[0].definition->current = 7;  // chosen on the page
  Event(SYM_OnlineUserOptions_Menu, SYM_startOfScreen);
  // The menu is entered again with the flag already used. Applying the stored value once more
  // would put the choice back from 7 to 0.
  Event(SYM_OnlineUserOptions_Menu, SYM_firstOfScreen);
  EXPECT_EQ(rows[0].definition->current, 7);
  // The option list holds the page's rows until it is closed, and it is shared with other tests.
  OptList_Close();
}

}  // namespace
