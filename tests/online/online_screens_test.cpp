// The online tables: each screen's text against its line formats on small
// fixtures, the room of the output, selection, paging and categories, the
// lag meters, the chat store, the league settings, and the account form's
// checked getters.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "online/http/account.h"
#include "online/http/download.h"
#include "online/menus/online_menu_state.h"
#include "online/netstart.h"
#include "online/onlinestats.h"
#include "online/online_tables.h"
#include "online/screens/online_screens.h"
#include "online/session.h"
#include "online_fixture.h"
#include "online_flow_fixture.h"
#include "stats_support.h"
#include "screens/listview.h"
#include "screens/listview_local.h"
#include "disc/skyfs.h"

namespace {

constexpr u16 ROWS = ONLINE_FIELD_ROWS, HEADER = ONLINE_FIELD_HEADER, CHAT = ONLINE_FIELD_CHAT;
constexpr i32 kRoom = 2032;  // the list view's reply buffer from byte 16

// The positioned text the list view's layout makes of plain lines.
std::string Laid(const std::vector<std::string>& lines, const ListLayout* layout) {
  // The expected text goes through the layout function row by row, so a case compares content and
  // order of the lines without spelling out positions. An empty list gives an empty string, which
  // is how a case says that a screen must write nothing.
  std::string all;
  for (const std::string& line : lines) {
    // The row starts as an empty string, so a layout call that writes nothing adds nothing to the
    // result.
    char row[1024] = "";
    StatTable_LayoutTabbedText(row, sizeof row, line.c_str(), layout);
    all += row;
  }
  return all;
}

// Has a screen write one field into a zeroed buffer of exactly `room` bytes and returns the text
// up to the first zero. A screen that writes nothing therefore reads as "". The room must be at
// least 1, since the return reads the first byte.
std::string Built(NetworkScreen* screen, const ListLayout* layout, u16 field, i32 room = kRoom) {
  std::vector<char> out(static_cast<size_t>(room), 0);
  screen->BuildText(out.data(), room, layout, field);
  return out.data();
}

// The lobby list reply as the session manager reads it: per lobby a
// 16-byte name, players, games, three words and the lobby's id.
void GiveLobbies(const std::vector<std::string>& names) {
  std::vector<u8> bytes(12, 0);
  // The head is 12 bytes with the count in its last word, and each lobby adds 36 bytes. Nine
  // lobbies make 12 + 9 * 36 = 336 bytes.
  const u32 count = static_cast<u32>(names.size());
  std::memcpy(bytes.data() + 8, &count, 4);
  for (size_t i = 0; i < names.size(); ++i) {
    u8 entry[36] = {};
    // At most 15 letters are copied, so byte 15 stays zero and the name is terminated however long
    // it was.
    std::memcpy(entry, names[i].data(), names[i].size() < 15 ? names[i].size() : 15);
    // The numbers come from the lobby's place in the list, so a row in a result can be traced to
    // its lobby: the third name (i = 2) has 12 players, 2 games and id 502.
    const u32 players = static_cast<u32>(10 + i), games = static_cast<u32>(i), id = static_cast<u32>(500 + i);
    std::memcpy(entry + 16, &players, 4);
    std::memcpy(entry + 20, &games, 4);
    std::memcpy(entry + 32, &id, 4);
    bytes.insert(bytes.end(), entry, entry + sizeof entry);
  }
  LobbyEvent e{};
  // The event carries the length in 16 bits, so the whole reply must stay below 65536 bytes.
  e.length = static_cast<u16>(bytes.size());
  // Lobbies from an earlier call are dropped first, so after the handler has run the session holds
  // just the names given here.
  Online_TestClearLobbies();
  Online_TestHandler(1)(&e, bytes.data());
}

// Fills n users and writes the four bytes that the lobby player table prints as rank, wins, losses
// and quits. 200 and 255 are above 127 on purpose of the check: read as signed bytes they would
// print as negative numbers. The rank is the index plus one, so a row also shows which user it
// came from.
void SetUsers(int n) {
  Online_TestFillUsers(n);
  for (int i = 0; i < n; ++i) {
    u8* d = Online_GetUserByIndex(i)->user_data;
    d[0] = static_cast<u8>(i + 1), d[1] = 200, d[2] = 3, d[3] = 255;
  }
}

// League block `index`'s name (its bytes 0-31), as the league records bring
// it.
void SetLeagueName(int index, const char* name) {
  u8* block = reinterpret_cast<u8*>(OnlineStats_GetLeagueBlock(index));
  // The 32 bytes are cleared first because the copy below leaves out the terminating zero. The
  // name must have at most 31 letters: that keeps a zero behind it and the copy inside the field.
  std::memset(block, 0, 32);
  std::memcpy(block, name, std::strlen(name));
}

// The listing is lines ended by CR LF, in pairs of a title and a file name; the table shows the
// file name. An empty text takes the place of any earlier listing, which SetUp uses to get back to
// "no content".
void GiveListing(const std::string& text) {
  Download_ParseListing(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()));
}

// The screens, the session, the forms and the stores are single objects shared by the whole test
// program, so what one test leaves behind is there for the next. SetUp puts them back to a ready
// session with no users, lobbies, listing, chat or statistics. Tests that run many cases also call
// it by hand between them.
class OnlineScreens : public testing::Test {
 protected:
  void SetUp() override {
    *Dialog_GetBox() = DialogBox{};
    Online_Reset();
    Online_TestFillUsers(0);
    Online_TestClearLobbies();
    Online_TestSetState(ONLINE_READY);
    OnlineMenu_ResetState();
    Account_ResetForm();
    GiveListing("");
    StatsServer_Reset();
    OnlineStats_Clear();
    Online_GetChatWindow()->Clear();
    Online_GetLobbySelectScreen()->category = 0;
    // The category lists hold indices into the session's lobbies, so they are rebuilt once those
    // have been cleared; otherwise they would still point at lobbies of an earlier test.
    Online_GetLobbySelectScreen()->RebuildLobbyLists();
    // Only the window's start and the selection are set here. A case that depends on the page, the
    // column or the league count sets it itself.
    for (NetworkScreen* s : All()) s->first_row = s->selected_row = 0;
  }
  // Closes the box and clears the statistics again, so that a test using another fixture doesn't
  // start with an open dialog or an old board.
  void TearDown() override {
    *Dialog_GetBox() = DialogBox{};
    StatsServer_Reset();
    OnlineStats_Clear();
  }
  // Setting the box's record is enough for the screens to treat a dialog as open. The record is
  // static because the box keeps the pointer after this function has returned.
  static void OpenDialog() {
    static const u8 record[4] = {1, 0, 0, 0};
    Dialog_GetBox()->record = record;
  }
  // The order matters to the accessor test, which matches this list with its list of types by
  // position.
  static std::vector<NetworkScreen*> All() {
    return {Online_GetEulaScreen(),           Online_GetConfigScreen(),          Online_GetSignInScreen(),
            Online_GetLobbySelectScreen(),    Online_GetLeagueSelectScreen(),    Online_GetLobbyScreenPlayerList(),
            Online_GetLeagueScreenPlayerList(), Online_GetChatWindow(),          Online_GetAccountCreationScreen(),
            Online_GetLeaderBoardScreen(),    Online_GetDownloadedContentScreen()};
  }
};

TEST_F(OnlineScreens, TheElevenAccessorsAnswerTheElevenObjects) {
  const std::vector<NetworkScreen*> all = All();
  const std::vector<const std::type_info*> types = {
      &typeid(PS2EulaScreen),           &typeid(PS2OnlineConfigScreen),           &typeid(PS2OnlineSignInScreen),
      &typeid(PS2OnlineLobbySelectScreen), &typeid(PS2OnlineLeagueSelectScreen),
      &typeid(PS2OnlineLobbyScreenPlayerList), &typeid(PS2OnlineLeagueScreenPlayerList),
      &typeid(PS2OnlineLobbyScreenChatWindow), &typeid(PS2OnlineAccountCreationScreen), &typeid(LeaderBoardScreen),
      &typeid(DownloadedContentScreen)};
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_NE(all[i], nullptr) << i;
    // `typeid` on a reference to a polymorphic object gives its real class. The list holds base
    // pointers, so this is what shows an accessor that answers with the wrong screen.
    const NetworkScreen& object = *all[i];
    EXPECT_EQ(typeid(object), *types[i]) << i;
    // Compares with each earlier entry, so two accessors that answer the same object are found.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
  }
  EXPECT_EQ(All(), all);  // the same objects every time
}

// Every class's rows and header on small fixtures, against its line formats.
TEST_F(OnlineScreens, EachTableWritesItsLinesAndHeader) {
  // One table check: `setup` prepares the state, `screen` fetches the object and `field` picks
  // rows, header or chat. `lines` holds the plain tabbed lines before layout, and an empty list
  // means that nothing may be written.
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<NetworkScreen*()> screen;
    const ListLayout* layout;
    u16 field;
    std::vector<std::string> lines;
  };
  auto lobbySel = [] { return Online_GetLobbySelectScreen(); };
  // The first letters are E, r, P and E, so the exhibition list gets lobbies 0 and 3 and the
  // Rookie list lobby 1. With the numbers GiveLobbies hands out, the exhibition rows show 10
  // players and 0 games, then 13 players and 3 games.
  auto lobbies = [] {
    GiveLobbies({"Exhibit A", "rookie row", "Pro Park", "Elm"});
    Online_GetLobbySelectScreen()->RebuildLobbyLists();
  };
  auto signIn = [](const char* name, const char* password) {
    std::snprintf(OnlineMenu_GetState()->signin_name, 16, "%s", name);
    std::snprintf(OnlineMenu_GetState()->signin_password, 16, "%s", password);
  };
  // Fills the form by stepping its date as the buttons would. It counts on a form that has just
  // been reset: one month step from January gives February. `day` must be one the form can reach,
  // or the loop doesn't end.
  auto form = [](int day) {
    std::snprintf(Account_GetUserName(), 16, "pat");
    std::snprintf(Account_GetPassword(), 16, "pw");
    std::snprintf(Account_GetPasswordAgain(), 16, "pw");
    std::snprintf(Account_GetFirstName(), 26, "Pat");
    std::snprintf(Account_GetLastName(), 26, "Lee");
    std::snprintf(Account_GetEmail(), 80, "pat@example.com");
    std::snprintf(Account_GetZipCode(), 21, "12345");
    while (Account_GetDay() != day) Account_NextDay();
    while (Account_GetYear() != 1990) Account_NextYear();
    Account_NextMonth();
  };
  auto accountRows = [](const std::vector<std::string>& rows) { return rows; };
  // Points to keep in the expected lines: names are padded with blanks to their full width, so
  // "pat" gets 12 blanks for 15 and "Pat" gets 22 for 25, while the e-mail and the zip code aren't
  // padded. A password shows as seven stars whatever its length ("pw" and "secret" look alike),
  // and an empty one shows none. A league or lobby name has a blank before its tab.
  const std::vector<Case> cases = {
      {"terms: the first page", [] {}, [] { return Online_GetEulaScreen(); }, &gOnlineEulaLayout, ROWS,
       std::vector<std::string>(gOnlineTerms, gOnlineTerms + 10)},
      {"terms: no header", [] {}, [] { return Online_GetEulaScreen(); }, &gOnlineEulaLayout, HEADER, {}},
      {"no Rookie lobbies: the row field", [] { Online_GetLobbySelectScreen()->category = 1; }, lobbySel,
       &gOnlineLobbiesLayout, ROWS, {"There are no Rookie lobbies at this time."}},
      {"no Rookie lobbies: the plain header", [] { Online_GetLobbySelectScreen()->category = 1; }, lobbySel,
       &gOnlineLobbiesLayout, HEADER, {"Name\tPlayers\tGames"}},
      {"exhibition lobbies by first letter, either case", lobbies, lobbySel, &gOnlineLobbiesLayout, ROWS,
       {"Exhibit A \t10\t0", "Elm \t13\t3"}},
      {"rookie lobbies", [&] { lobbies(); Online_GetLobbySelectScreen()->category = 1; }, lobbySel,
       &gOnlineLobbiesLayout, ROWS, {"rookie row \t11\t1"}},
      {"lobbies without a ready session: no rows", [&] { lobbies(); Online_TestSetState(ONLINE_LIST_WAIT); }, lobbySel,
       &gOnlineLobbiesLayout, ROWS, {}},
      {"sign-in with name and password", [&] { signIn("pat", "secret"); },
       [] { return Online_GetSignInScreen(); }, &gOnlineSignInLayout, ROWS,
       {"User Name:\tpat" + std::string(12, ' '), "Password:\t*******"}},
      {"sign-in without them", [] {}, [] { return Online_GetSignInScreen(); }, &gOnlineSignInLayout, ROWS,
       {"User Name:\t", "Password:\t"}},
      {"account rows set", [&] { form(22); }, [] { return Online_GetAccountCreationScreen(); }, &gOnlineFormLayout,
       ROWS,
       accountRows({"User Name:\tpat" + std::string(12, ' '), "Password:\t*******", "Reenter PW:\t*******",
                    "First Name:\tPat" + std::string(22, ' '), "Last Name:\tLee" + std::string(22, ' '),
                    "Birth Month:\tFebruary", "Birth Day:\t22nd", "Birth Year:\t1990", "Email:\tpat@example.com",
                    "Zip Code:\t12345"})},
      {"account rows not set", [] {}, [] { return Online_GetAccountCreationScreen(); }, &gOnlineFormLayout, ROWS,
       {"User Name:\t", "Password:\t", "Reenter PW:\t", "First Name:\t", "Last Name:\t", "Birth Month:\tJanuary",
        "Birth Day:\t1st", "Birth Year:\t1975", "Email:\t", "Zip Code:\t"}},
      {"downloads without a listing: rows", [] {}, [] { return Online_GetDownloadedContentScreen(); },
       &gOnlineDownloadLayout, ROWS, {"No content available for download at this time."}},
      {"downloads without a listing: header", [] {}, [] { return Online_GetDownloadedContentScreen(); },
       &gOnlineDownloadLayout, HEADER, {"No content available for download at this time."}},
      {"downloads without a listing: any field", [] {}, [] { return Online_GetDownloadedContentScreen(); },
       &gOnlineDownloadLayout, CHAT, {"No content available for download at this time."}},
      {"downloads with sizes",
       [] {
         GiveListing("Opening\r\nopen.ros\r\nTraded\r\ntraded.ros\r\n");
         // Sizes are given in bytes and shown in whole KB, rounded down: 2047 shows as 1 and 3 *
         // 1024 as 3.
         Online_GetDownloadedContentScreen()->SetEntrySize(0, 2047);
         Online_GetDownloadedContentScreen()->SetEntrySize(1, 3 * 1024);
       },
       [] { return Online_GetDownloadedContentScreen(); }, &gOnlineDownloadLayout, ROWS,
       {"open.ros\t1", "traded.ros\t3"}},
      {"downloads header", [] { GiveListing("Opening\r\nopen.ros\r\n"); },
       [] { return Online_GetDownloadedContentScreen(); }, &gOnlineDownloadLayout, HEADER, {"NAME\tSIZE"}},
      {"lobby players", [] { SetUsers(2); }, [] { return Online_GetLobbyScreenPlayerList(); }, &gOnlinePlayersLayout,
       ROWS, {" \tuser0\t \t1\t200\t3\t255\t  ", " \tuser1\t \t2\t200\t3\t255\t  "}},
      {"lobby players header", [] { SetUsers(2); }, [] { return Online_GetLobbyScreenPlayerList(); },
       &gOnlinePlayersLayout, HEADER, {" \tName\t \tRank\tWins\tLosses\tQuits\t  "}},
      {"lobby players without a ready session", [] { SetUsers(2); Online_TestSetState(ONLINE_USERS_WAIT); },
       [] { return Online_GetLobbyScreenPlayerList(); }, &gOnlinePlayersLayout, ROWS, {}},
      {"league players: names only", [] { SetUsers(2); }, [] { return Online_GetLeagueScreenPlayerList(); },
       &gOnlinePlayersLayout, ROWS, {" \tuser0", " \tuser1"}},
      {"league players header", [] { SetUsers(1); }, [] { return Online_GetLeagueScreenPlayerList(); },
       &gOnlinePlayersLayout, HEADER, {" \tName"}},
      {"chat lines on the chat field only",
       [] {
         Online_GetChatWindow()->AddLine("[ann] hi");
         // The tab and the control character are expected to vanish from the line. A tab left in
         // would be taken as a column break by the layout.
         Online_GetChatWindow()->AddLine("[bob] \tho\x01");
       },
       [] { return Online_GetChatWindow(); }, &gOnlineChatLayout, CHAT, {"[ann] hi", "[bob] ho"}},
      {"chat: not on the rows field", [] { Online_GetChatWindow()->AddLine("[ann] hi"); },
       [] { return Online_GetChatWindow(); }, &gOnlineChatLayout, ROWS, {}},
      {"leader board page 2",
       [] {
         // A 16-letter name arrives without its zero.
         StatsTest_GiveBoard({{"ace", 9, 1, 0}, {"deuce", 7, 3, 2}, {"sixteen_letters!", 1, 2, 3}}, 40);
         // A page has 25 ranks, so page 2 starts at (2 - 1) * 25 + 1 = 26, and the three rows of
         // the reply become ranks 26 to 28.
         Online_GetLeaderBoardScreen()->page = 2;
       },
       [] { return Online_GetLeaderBoardScreen(); }, &gOnlineLeadersLayout, ROWS,
       {"26\tace\t9\t1\t0\t ", "27\tdeuce\t7\t3\t2\t ", "28\tsixteen_letters\t1\t2\t3\t "}},
      {"leader board header", [] {}, [] { return Online_GetLeaderBoardScreen(); }, &gOnlineLeadersLayout, HEADER,
       {"RANK\tUSERNAME\tWINS\tLOSSES\tQUITS\t "}},
      {"leagues",
       [] {
         PS2OnlineLeagueSelectScreen* s = Online_GetLeagueSelectScreen();
         // AddLeague appends behind the rows already there, and SetUp doesn't empty this table, so
         // the count is set to zero first. The names come from the league blocks, matched to the
         // rows by index: block 0 belongs to the league added first.
         s->row_count = 0;
         s->AddLeague(77, 5, 12);
         s->AddLeague(78, 2, 0);
         SetLeagueName(0, "Sunday League");
         SetLeagueName(1, "Nights");
       },
       [] { return Online_GetLeagueSelectScreen(); }, &gOnlineLobbiesLayout, ROWS,
       {"Sunday League \t5\t12", "Nights \t2\t0"}},
      {"no leagues: nothing", [] { Online_GetLeagueSelectScreen()->row_count = 0; },
       [] { return Online_GetLeagueSelectScreen(); }, &gOnlineLobbiesLayout, HEADER, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from the reset state, because the one before it may have left another
    // category, a listing or a session that isn't ready.
    SetUp();
    c.setup();
    EXPECT_EQ(Built(c.screen(), c.layout, c.field), Laid(c.lines, c.layout)) << c.what;
  }
  // Without output or layout nothing is written.
  char out[8] = "x";
  // Each call lacks one of the two pointers. The first must leave the "x" in place, and the second
  // must return without touching its null buffer.
  Online_GetEulaScreen()->BuildText(out, sizeof out, nullptr, ROWS);
  Online_GetEulaScreen()->BuildText(nullptr, 64, &gOnlineEulaLayout, ROWS);
  EXPECT_STREQ(out, "x");
}

TEST_F(OnlineScreens, BirthDaySuffixes) {
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3; 21, 22, 23 and 31 go by their last
  // digit again.
  const std::vector<std::pair<int, const char*>> cases = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                                           {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"},
                                                           {22, "nd"}, {23, "rd"}, {31, "st"}};
  for (const auto& [day, suffix] : cases) {
    // Puts the form back to the 1st, so each search for the day starts from the same place.
    SetUp();
    while (Account_GetDay() != day) Account_NextDay();
    const std::string text = Built(Online_GetAccountCreationScreen(), &gOnlineFormLayout, ROWS);
    // The day is one of ten rows, so its laid-out row is searched for in the whole text. The label
    // in front keeps "1st" from matching inside "21st".
    const std::string row = Laid({std::string("Birth Day:\t") + std::to_string(day) + suffix}, &gOnlineFormLayout);
    EXPECT_NE(text.find(row), std::string::npos) << day;
  }
}

TEST_F(OnlineScreens, ConfigurationNamesOfTwelveOrMoreAreCut) {
  ASSERT_TRUE(TestDisc_Mount(OnlineTest_NetDiscFiles()));
  SkyFS_SetBootDir("cdrom0:\\");
  NetIf_TestReset();
  NetStartupLoadModules();
  OnlineCard card;
  // The two names lie on either side of the limit. "Twelve chars" has 12 characters and is cut to
  // its first 9 plus "...", which is 12 again; "Eleven char" has 11 and stays whole.
  card.WriteConfig(OnlineTest_ConfigText({{"Twelve chars", "Ethernet", 0, "auto"},
                                          {"Eleven char", "PPPoE over Ethernet", 0, "auto"}}));
  ASSERT_EQ(Online_StartConfigScan(), 1);
  // The scan goes on after the start call returns, so it is polled. The loop is bounded: a scan
  // that hangs fails at the count below and doesn't stall the run.
  for (int i = 0; i < 1000000 && Online_IsConfigScanBusy(); ++i) std::this_thread::yield();
  ASSERT_EQ(Online_GetConfigCount(), 2);
  PS2OnlineConfigScreen* s = Online_GetConfigScreen();
  // Reset takes its row count from the configurations found, so it has to come after the scan has
  // ended.
  s->Reset(SYM_Online_Config_Menu);
  EXPECT_EQ(s->row_count, 2);
  EXPECT_EQ(s->last_row, 1);
  EXPECT_EQ(Built(s, &gOnlineConfigLayout, ROWS),
            Laid({"1\tTwelve ch...\tEthernet", "2\tEleven char\tPPPoE over Ethernet"}, &gOnlineConfigLayout));
  EXPECT_EQ(Built(s, &gOnlineConfigLayout, HEADER), Laid({"#\tName\tHardware"}, &gOnlineConfigLayout));
  // The rows above were built from the same state, so the empty text can only come from the open
  // dialog.
  OpenDialog();
  EXPECT_EQ(Built(s, &gOnlineConfigLayout, ROWS), "");
  Online_Teardown();
  TestDisc_Unmount();
}

// The classes marked for dialogs build nothing while a box is open; the
// others still build.
TEST_F(OnlineScreens, DialogMarkedTablesBuildNothingUnderADialog) {
  // The tables get data before the dialog opens, so an empty text can't be blamed on missing rows.
  // The download screen needs none: without a listing it would still write its "No content" line.
  GiveLobbies({"Exhibit A"});
  Online_GetLobbySelectScreen()->RebuildLobbyLists();
  SetUsers(3);
  StatsTest_GiveBoard({{"ace", 1, 0, 0}}, 1);
  OpenDialog();
  struct Case {
    NetworkScreen* screen;
    const ListLayout* layout;
    bool builds;
  };
  const Case cases[] = {{Online_GetLobbySelectScreen(), &gOnlineLobbiesLayout, false},
                        {Online_GetLobbyScreenPlayerList(), &gOnlinePlayersLayout, false},
                        {Online_GetLeaderBoardScreen(), &gOnlineLeadersLayout, false},
                        {Online_GetDownloadedContentScreen(), &gOnlineDownloadLayout, false},
                        {Online_GetLeagueScreenPlayerList(), &gOnlinePlayersLayout, true},
                        {Online_GetEulaScreen(), &gOnlineEulaLayout, true},
                        {Online_GetSignInScreen(), &gOnlineSignInLayout, true}};
  for (const Case& c : cases)
    EXPECT_EQ(!Built(c.screen, c.layout, ROWS).empty(), c.builds) << typeid(*c.screen).name();
}

// A small room is never overrun: the text ends at the last whole row.
TEST_F(OnlineScreens, TheRoomIsNeverOverrunAndRowsStayWhole) {
  SetUsers(64);
  for (int i = 0; i < 64; ++i) {
    // Names of 63 letters fill the 64-byte field together with the zero, which the copy of 64
    // bytes brings along. The letter follows the index and repeats after 26 users.
    std::string name(63, static_cast<char>('a' + i % 26));
    std::memcpy(Online_GetUserByIndex(i)->name, name.c_str(), 64);
  }
  // These lines are longer than the store keeps: 80 letters go in, and the check at the end finds
  // 63.
  for (int i = 0; i < 64; ++i) Online_GetChatWindow()->AddLine(std::string(80, 'c').c_str());
  Online_GetChatWindow()->Reset(SYM_Online_LobbyKeyboard_Menu);
  struct Case {
    NetworkScreen* screen;
    const ListLayout* layout;
    u16 field;
  };
  const Case cases[] = {{Online_GetLobbyScreenPlayerList(), &gOnlinePlayersLayout, ROWS},
                        {Online_GetLeagueScreenPlayerList(), &gOnlinePlayersLayout, ROWS},
                        {Online_GetChatWindow(), &gOnlineChatLayout, CHAT},
                        {Online_GetEulaScreen(), &gOnlineEulaLayout, ROWS}};
  for (const Case& c : cases) {
    // Built with ample room, this is the reference that each shorter result must be a beginning
    // of.
    const std::string whole = Built(c.screen, c.layout, c.field, 8192);
    ASSERT_FALSE(whole.empty());
    // The sizes go from nearly the full reply buffer down to 1, where only the terminating zero
    // fits and the text has to be empty.
    for (i32 room : {2000, 700, 301, 40, 1}) {
      // The 64 bytes behind the room are a guard filled with '#'; a write past the end changes one
      // of them. The first byte is set to zero so that a screen which writes nothing reads as an
      // empty text and not as the filling.
      std::vector<char> out(static_cast<size_t>(room) + 64, '#');
      out[0] = 0;
      c.screen->BuildText(out.data(), room, c.layout, c.field);
      for (size_t k = static_cast<size_t>(room); k < out.size(); ++k) ASSERT_EQ(out[k], '#') << room;
      const std::string text = out.data();
      ASSERT_LT(text.size(), static_cast<size_t>(room));
      EXPECT_EQ(whole.compare(0, text.size(), text), 0) << room;  // a beginning of the whole text ...
      if (!text.empty()) {
        EXPECT_EQ(text.back(), '\n') << room;  // ... that ends with a whole row
      }
    }
  }
  // 63-character names and 63-character chat lines come through whole.
  const std::string rows = Built(Online_GetLeagueScreenPlayerList(), &gOnlinePlayersLayout, ROWS);
  EXPECT_NE(rows.find(std::string(63, 'a')), std::string::npos);
  EXPECT_EQ(std::strlen(Online_GetChatWindow()->GetLine(0)), 63u);
}

TEST_F(OnlineScreens, SelectionStopsAtBothEndsAndTheWindowFollows) {
  SetUsers(12);
  PS2OnlineLobbyScreenPlayerList* s = Online_GetLobbyScreenPlayerList();
  s->Reset(SYM_Online_Lobby_Menu);
  // The build brings the screen's row range in line with the users. The window shows ten rows, so
  // with 12 users it covers rows 0 to 9.
  Built(s, &gOnlinePlayersLayout, ROWS);
  EXPECT_EQ(s->last_row, 9);
  s->SelectUp(0);
  EXPECT_EQ(s->selected_row, 0);
  EXPECT_EQ(s->first_row, 0);
  // Fifteen steps are more than the 12 rows allow. The selection stops at row 11 and pulls the
  // ten-row window along to rows 2 to 11; the list view's slot must report the same first row.
  for (int i = 0; i < 15; ++i) s->SelectDown(0);
  EXPECT_EQ(s->selected_row, 11);
  EXPECT_EQ(s->first_row, 2);
  EXPECT_EQ(s->last_row, 11);
  EXPECT_EQ(ListView_GetSlot(0)->firstRow, 2);
  for (int i = 0; i < 11; ++i) s->SelectUp(0);
  EXPECT_EQ(s->selected_row, 0);
  EXPECT_EQ(s->first_row, 0);
  // A user leaving moves the selection up one row at the next build.
  s->selected_row = 5;
  Built(s, &gOnlinePlayersLayout, ROWS);
  EXPECT_EQ(s->selected_row, 5);
  // The step up depends on the count falling from 12 to 11 between two builds. The second build
  // finds the count unchanged and must leave the selection at 4.
  SetUsers(11);
  Built(s, &gOnlinePlayersLayout, ROWS);
  EXPECT_EQ(s->selected_row, 4);
  Built(s, &gOnlinePlayersLayout, ROWS);
  EXPECT_EQ(s->selected_row, 4);
}

TEST_F(OnlineScreens, LeaderBoardPagesAndColumns) {
  // The page requests go to a loopback port that takes connections and
  // never answers; each page's reply is handed to the client here.
  const int quiet = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  // The port stays zero, so the system picks a free one at the bind; getsockname then reads back
  // which one it was.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(quiet, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(quiet, 64), 0);
  socklen_t length = sizeof a;
  ::getsockname(quiet, reinterpret_cast<sockaddr*>(&a), &length);
  // The host options are shared by the program, so they are kept here and put back at the end of
  // the test.
  const HostOptions saved = Host_GetOptions();
  StatsTest_PointAt(ntohs(a.sin_port));
  TcpPool_Init();
  LeaderBoardScreen* s = Online_GetLeaderBoardScreen();
  struct Case {
    u32 total;
    int lastPage;
  };
  // The last page is the total divided by 25, rounded up, and at least 1: 50 entries give 2 pages,
  // 51 give 3, and both 0 and 25 give 1.
  for (const Case& c : {Case{50, 2}, Case{51, 3}, Case{0, 1}, Case{25, 1}}) {
    // The board is handed in before Reset, because Reset takes the total from the client.
    StatsTest_GiveBoard({}, c.total);
    s->Reset(SYM_OnlineLeaders_Menu);
    ASSERT_EQ(s->total_entries, static_cast<i32>(c.total));
    // Five steps are more than the largest case needs, so the later ones also check that the page
    // stops at the end. A step that doesn't move the page has no query to look at and is skipped.
    for (int i = 0; i < 5; ++i) {
      const i32 before = s->page;
      s->NextPage(3);
      if (s->page == before) continue;
      // The page's query: board 3 from the page's first rank, 25 rows, no
      // name.
      const StatsClient* client = StatsServer_GetClient();
      ASSERT_NE(client->request, nullptr) << c.total;
      u32 word[8];
      std::memcpy(word, client->request, sizeof word);
      EXPECT_EQ(word[1], 3u);
      EXPECT_EQ(word[2] | word[3] | word[4] | word[5], 0u);
      // Page 3, for example, must ask from rank (3 - 1) * 25 + 1 = 51.
      EXPECT_EQ(word[6], static_cast<u32>((s->page - 1) * 25 + 1));
      EXPECT_EQ(word[7], 25u);
      EXPECT_EQ(StatsTest_AnswerBoard({}, c.total), 0);
      // Takes over the total from the reply just handed in, which limits the next step.
      s->RefreshTotal();
    }
    EXPECT_EQ(s->page, c.lastPage) << c.total;
    for (int i = 0; i < 5; ++i) s->PrevPage(3);
    EXPECT_EQ(s->page, 1) << c.total;
  }
  // A row and a column away from their start values, so that the page change can be seen to reset
  // them. 30 entries give two pages, so the step from page 1 to 2 is a real one. The window is
  // twelve rows, 0 to 11, although page 2 has only five entries.
  s->selected_row = 4;
  s->column = 4;
  StatsTest_GiveBoard({}, 30);
  s->RefreshTotal();
  s->NextPage(2);
  EXPECT_EQ(s->selected_row, 0);
  EXPECT_EQ(s->last_row, 11);
  EXPECT_EQ(s->column, 2);
  // The column runs from 2 to 5 and wraps both ways: from 2 forward it ends at 2 again, and the
  // first step back goes to 5. The player list below does the same from 3 to 7.
  const int next[] = {3, 4, 5, 2}, prev[] = {5, 4, 3, 2};
  for (int want : next) {
    s->NextColumn();
    EXPECT_EQ(s->column, want);
  }
  for (int want : prev) {
    s->PrevColumn();
    EXPECT_EQ(s->column, want);
  }
  PS2OnlineLobbyScreenPlayerList* players = Online_GetLobbyScreenPlayerList();
  players->Reset(SYM_Online_Lobby_Menu);
  EXPECT_EQ(players->column, 3);
  for (int want : {4, 5, 6, 7, 3}) {
    players->NextColumn();
    EXPECT_EQ(players->column, want);
  }
  for (int want : {7, 6}) {
    players->PrevColumn();
    EXPECT_EQ(players->column, want);
  }
  // The client is reset and the pool serviced while the port is still listening; the options and
  // the socket go only after that.
  StatsServer_Reset();
  for (int i = 0; i < 200; ++i) TcpPool_Service();
  Host_SetOptions(saved);
  ::close(quiet);
}

TEST_F(OnlineScreens, LagMetersFollowThePing) {
  SetUsers(4);
  PS2OnlineLobbyScreenPlayerList* s = Online_GetLobbyScreenPlayerList();
  const struct {
    i32 ping;
    i32 frame;
  } pings[] = {{-1, 6}, {99, 6}, {100, 5}, {199, 5}, {499, 2}, {500, 1}};
  // The pairs sit at the borders of the steps and fit 6 - ping / 100 in whole numbers: 99 gives 6,
  // 100 and 199 give 5, 499 gives 2 and 500 gives 1. The -1 also divides to 0 and shows 6.
  for (const auto& p : pings) {
    // User 1 is used because row 0 has no meter.
    LobbyUserRecord* u = Online_GetUserByIndex(1);
    u->ping_ms = p.ping;
    u->ping_outstanding = 0;
    u->pong_flag = 1;
    EXPECT_EQ(s->GetRowFrame(SYM_Lag1_Meter, 1), p.frame) << p.ping;
  }
  // No meter for row 0, a user without the pong flag, a voice icon, or
  // while a dialog is open.
  Online_GetUserByIndex(0)->pong_flag = 1;
  // User 0 has the pong flag set, so the 0 is due to the row itself and not to a missing flag.
  EXPECT_EQ(s->GetRowFrame(SYM_Lag1_Meter, 0), 0);
  EXPECT_EQ(s->GetRowFrame(SYM_Lag1_Meter, 2), 0);
  EXPECT_EQ(s->GetRowFrame(SYM_Voice1_Floop, 1), 0);
  OpenDialog();
  EXPECT_EQ(s->GetRowFrame(SYM_Lag1_Meter, 1), 0);
  *Dialog_GetBox() = DialogBox{};

  // The movie's request: the reply is the clip object when a frame is set.
  FlashObjectRef clip{};
  ScreenMessage m{};
  m.kind = SYM_filmLoopInfoRequest;
  m.reply = &clip;
  // With the window at the top, the object's offset from the base symbol is also its row.
  s->first_row = 0;
  struct Ask {
    u16 object;
    u16 base;
    bool clip;
  };
  // Only the first request names a row that has a meter: offset 1 is user 1, whose pong flag is
  // set. There are four users, so offset 4 is the first one past the end.
  const Ask asks[] = {{static_cast<u16>(SYM_Lag1_Meter + 1), SYM_Lag1_Meter, true},
                      {SYM_Lag1_Meter, SYM_Lag1_Meter, false},                            // row 0
                      {static_cast<u16>(SYM_Lag1_Meter - 1), SYM_Lag1_Meter, false},      // a negative offset
                      {static_cast<u16>(SYM_Lag1_Meter + 4), SYM_Lag1_Meter, false},      // past the count
                      {static_cast<u16>(SYM_Voice1_Floop + 1), SYM_Voice1_Floop, false}};  // voice icons
  for (const Ask& a : asks) {
    m.object = a.object;
    EXPECT_EQ(s->GetRowObjectFrame(&m, a.base), a.clip ? &clip : nullptr) << a.object;
  }
  // Goes back to the object that was answered above, so each null below comes from the one thing
  // changed: no message, no reply object, or an open dialog.
  m.object = SYM_Lag1_Meter + 1;
  EXPECT_EQ(s->GetRowObjectFrame(nullptr, SYM_Lag1_Meter), nullptr);
  m.reply = nullptr;
  EXPECT_EQ(s->GetRowObjectFrame(&m, SYM_Lag1_Meter), nullptr);
  m.reply = &clip;
  OpenDialog();
  EXPECT_EQ(s->GetRowObjectFrame(&m, SYM_Lag1_Meter), nullptr);
}

TEST_F(OnlineScreens, LobbyCategories) {
  GiveLobbies({"Exhibit A", "rookie one", "Pro", "all stars", "Legends", "Rookie two", "Zed", "lazy", "9ball"});
  PS2OnlineLobbySelectScreen* s = Online_GetLobbySelectScreen();
  s->RebuildLobbyLists();
  // One list per category, holding lobby indices in the order they arrived. The first letter
  // decides, in either case: "rookie one" and "Rookie two" are 1 and 5, "Legends" and "lazy" are 4
  // and 7. "Zed" (6) and "9ball" (8) match no category and appear in no list.
  const std::vector<std::vector<i32>> want = {{0}, {1, 5}, {2}, {3}, {4, 7}};
  for (i32 c = 0; c < LOBBY_CATEGORIES; ++c) {
    ASSERT_EQ(s->GetListSize(c), static_cast<i32>(want[c].size())) << c;
    for (size_t k = 0; k < want[c].size(); ++k) EXPECT_EQ(s->GetListLobby(c, static_cast<i32>(k)), want[c][k]);
  }
  // Lobby 5 is the second entry of the Rookie list, so the call has to switch the category to 1
  // and the selection to row 1.
  EXPECT_STREQ(s->SelectLobbyByIndex(5), "Rookie two");
  EXPECT_EQ(s->category, 1);
  EXPECT_EQ(s->selected_row, 1);
  EXPECT_EQ(s->GetSelectedLobby(), 5);
  EXPECT_STREQ(s->GetSelectedLobbyName(), "Rookie two");
  EXPECT_STREQ(s->GetCategoryName(), "Rookie");
  s->SelectLobbyByIndex(6);  // an unknown letter keeps the category
  EXPECT_EQ(s->category, 1);
  EXPECT_EQ(s->selected_row, 0);
  const char* names[] = {"Pro", "All-Star", "Legend", "Exhibition", "Rookie"};
  for (const char* name : names) {
    // The row is moved off 0 each time, so that the reset on a category change can be seen.
    // Starting from Rookie, five steps pass through all the categories and come back to it.
    s->selected_row = 1;
    s->NextCategory();
    EXPECT_STREQ(s->GetCategoryName(), name);
    EXPECT_EQ(s->selected_row, 0);
  }
  s->category = 0;
  s->PrevCategory();
  EXPECT_EQ(s->category, 4);
  s->PrevCategory();
  EXPECT_EQ(s->category, 3);

  // A row that does not exist: 0, and for the two top categories the
  // message and the page before.
  for (i32 c = 0; c < LOBBY_CATEGORIES; ++c) {
    *Dialog_GetBox() = DialogBox{};
    s->category = c;
    // The longest list here has two entries, so row 5 is missing in each category.
    s->selected_row = 5;
    EXPECT_EQ(s->GetSelectedLobby(), 0) << c;
  }
  s->category = 1;
  s->selected_row = 0;
  // While the session waits for its list, the refresh must report 0. After the new reply it
  // reports 1, and the lists are replaced, not added to: the exhibition lobby is gone.
  Online_TestSetState(ONLINE_LIST_WAIT);
  EXPECT_EQ(s->RefreshLobbies(), 0);
  Online_TestSetState(ONLINE_READY);
  GiveLobbies({"Rookie three"});
  EXPECT_EQ(s->RefreshLobbies(), 1);
  EXPECT_EQ(s->GetListSize(1), 1);
  EXPECT_EQ(s->GetListSize(0), 0);
}

// A lobby row of the two top categories that does not exist tells the user
// so; the other categories answer 0 quietly.
TEST_F(OnlineFlowTest, AMissingTopLobbyOpensTheMessage) {
  Online_TestClearLobbies();
  PS2OnlineLobbySelectScreen* s = Online_GetLobbySelectScreen();
  s->RebuildLobbyLists();
  for (i32 c = 0; c < LOBBY_CATEGORIES; ++c) {
    *Dialog_GetBox() = DialogBox{};
    s->category = c;
    s->selected_row = 0;
    EXPECT_EQ(s->GetSelectedLobby(), 0) << c;
    const bool top = c == LOBBY_CATEGORY_ALL_STAR || c == LOBBY_CATEGORY_LEGEND;
    // This OpenDialog belongs to the flow fixture and reports which dialog is open, or 0 for none.
    // It isn't the helper of the same name above, which opens one.
    ASSERT_EQ(OpenDialog(), top ? SYM_Season_Custom_Dialog : 0) << c;
    if (top) {
      EXPECT_EQ(TextOf(OpenCallback()), "There are no lobbies at this time.");
    }
  }
}

TEST_F(OnlineScreens, ResetSetsTheStartValues) {
  // Nine lines are more than the chat window's seven rows, so Reset has to put the window at the
  // end: rows 2 to 8, with the last line selected.
  for (int i = 0; i < 9; ++i) Online_GetChatWindow()->AddLine(("line " + std::to_string(i)).c_str());
  // Three rows and a total of 77 are given, yet the leader board is expected to start with a row
  // count of 0. Only `total_entries` takes the 77.
  StatsTest_GiveBoard({{"ace", 3, 0, 0}, {"deuce", 2, 1, 0}, {"trey", 1, 2, 0}}, 77);
  struct Case {
    NetworkScreen* screen;
    u16 kind;
    i32 first, last, selected, count, limit;
  };
  const Case cases[] = {
      {Online_GetEulaScreen(), SYM_Online_EULA_Menu, 0, 9, 0, 110, 110},
      {Online_GetSignInScreen(), SYM_Online_SignIn_Menu, 0, 1, 0, 2, 2},
      {Online_GetAccountCreationScreen(), SYM_Online_Acc_Create, 0, 9, 0, 10, 10},
      {Online_GetLobbySelectScreen(), SYM_Online_LobbySel_Menu, 0, 0, 0, 0, 128},
      {Online_GetLeagueSelectScreen(), SYM_Online_LeagueList_Menu, 0, 0, 0, 0, 4},
      {Online_GetLobbyScreenPlayerList(), SYM_Online_Lobby_Menu, 0, 0, 0, 0, 100},
      {Online_GetLeagueScreenPlayerList(), SYM_Online_LeagueLobby_Menu, 0, 0, 0, 0, 100},
      {Online_GetChatWindow(), SYM_Online_LobbyKeyboard_Menu, 2, 8, 8, 9, 3000},
      {Online_GetLeaderBoardScreen(), SYM_OnlineLeaders_Menu, 0, 11, 0, 0, 25},
      {Online_GetDownloadedContentScreen(), SYM_Download_Menu, 0, 11, 0, 0, 100},
  };
  for (const Case& c : cases) {
    // None of these values is an expected one, so a field that Reset fails to write shows up in
    // the checks.
    c.screen->first_row = 3, c.screen->last_row = 40, c.screen->selected_row = 5, c.screen->row_count = 50;
    c.screen->Reset(c.kind);
    const char* what = typeid(*c.screen).name();
    EXPECT_EQ(c.screen->first_row, c.first) << what;
    EXPECT_EQ(c.screen->last_row, c.last) << what;
    EXPECT_EQ(c.screen->selected_row, c.selected) << what;
    EXPECT_EQ(c.screen->row_count, c.count) << what;
    EXPECT_EQ(c.screen->row_limit, c.limit) << what;
    EXPECT_EQ(ListView_GetKind(0), c.kind) << what;
  }
  EXPECT_EQ(Online_GetLeaderBoardScreen()->total_entries, 77);
  EXPECT_EQ(Online_GetLeagueSelectScreen()->leagues_ready, 1);
  // The configuration screen counts unless a scan runs.
  PS2OnlineConfigScreen* config = Online_GetConfigScreen();
  config->row_count = 5;
  config->Reset(SYM_Online_Config_Menu);
  EXPECT_EQ(config->row_count, Online_GetConfigCount());
  EXPECT_EQ(config->last_row, 0);
}

TEST_F(OnlineScreens, TheChatStoreDropsItsOldestLine) {
  PS2OnlineLobbyScreenChatWindow* chat = Online_GetChatWindow();
  chat->AddLine(nullptr);
  chat->AddLine("");
  EXPECT_EQ(chat->GetLineCount(), 0);
  for (int i = 0; i < ONLINE_CHAT_LINES; ++i) chat->AddLine(std::to_string(i).c_str());
  EXPECT_EQ(chat->GetLineCount(), 3000);
  EXPECT_STREQ(chat->GetLine(0), "0");
  // The free function must reach the same store as the method. Its line pushes out "0", and from
  // then on line i holds the number i + 1.
  OnlineChatWindow_AddLine("3000");
  EXPECT_EQ(chat->GetLineCount(), 3000);
  EXPECT_STREQ(chat->GetLine(0), "1");
  EXPECT_STREQ(chat->GetLine(2999), "3000");
  chat->Reset(SYM_Online_LobbyKeyboard_Menu);
  // Seven rows are shown, so the window starts at 3000 - 7 = 2993, and that line reads "2994".
  EXPECT_EQ(chat->first_row, 2993);
  EXPECT_EQ(Built(chat, &gOnlineChatLayout, CHAT),
            Laid({"2994", "2995", "2996", "2997", "2998", "2999", "3000"}, &gOnlineChatLayout));
}

TEST_F(OnlineScreens, LeagueGameSettingsAreClamped) {
  struct Case {
    u8 b0, b1, b2;
    LeagueGameSettings want;
  };
  // The first byte is the team, and 31 or a negative value becomes 0. The second byte's low half
  // is the option; its high half, taken as signed, is the difficulty, and a value outside 0 to 4
  // becomes 1: 0x50 gives 5 and so 1. The third byte's low half is the innings, where 0 means 9,
  // and its bits 7, 6, 5 and 4 are the flags in column order. 0xB7 is 1011 0111: innings 7, home
  // 0, the other three 1.
  const Case cases[] = {
      // team option difficulty innings flag7 home flag5 flag4
      {0, 0x50, 0x40, {0, 0, 1, 9, 0, 1, 0, 0}},
      {30, 0x4F, 0xB7, {30, 15, 4, 7, 1, 0, 1, 1}},
      {31, 0x00, 0x0F, {0, 0, 0, 15, 0, 0, 0, 0}},
      {0xFF, 0xF3, 0x01, {0, 3, 1, 1, 0, 0, 0, 0}},  // b0 -1, b1 >> 4 -1
      {12, 0x2A, 0xF0, {12, 10, 2, 9, 1, 1, 1, 1}},
  };
  PS2OnlineLeagueScreenPlayerList* s = Online_GetLeagueScreenPlayerList();
  for (const Case& c : cases) {
    const u8 bytes[3] = {c.b0, c.b1, c.b2};
    s->SetGameSettings(bytes);
    EXPECT_EQ(std::memcmp(&s->settings, &c.want, sizeof c.want), 0) << int(c.b0) << " " << int(c.b1);
  }
  // A null pointer must leave the settings as they were, so the last case's values (team 12,
  // difficulty 2, innings 9) are still there, and the free getter must report the same.
  s->SetGameSettings(nullptr);
  EXPECT_EQ(s->settings.team, 12);
  const OnlineLeagueSettings flow = OnlineLeaguePlayerList_GetSettings();
  EXPECT_EQ(flow.team, 12);
  EXPECT_EQ(flow.difficulty, 2);
  EXPECT_EQ(flow.innings, 9);
}

TEST_F(OnlineScreens, LeaguesAndTheirSelection) {
  PS2OnlineLeagueSelectScreen* s = Online_GetLeagueSelectScreen();
  s->Reset(SYM_Online_LeagueList_Menu);
  EXPECT_EQ(s->GetSelectedLeague(), 0);
  s->AddLeague(11, 1, 1);
  s->AddLeague(12, 1, 1);
  EXPECT_EQ(s->last_row, 1);
  s->SelectDown(0);
  EXPECT_EQ(s->GetSelectedLeague(), 12);
  // Four more leagues would make six. The first two of them, 20 and 21, fill the table, and 22 and
  // 23 are ignored, so the last slot holds 21.
  for (int i = 0; i < 4; ++i) s->AddLeague(20 + i, 0, 0);
  EXPECT_EQ(s->row_count, 4);  // the table holds four
  EXPECT_EQ(s->league_ids[3], 21);
  // Row 4 is the first one past the four leagues, and the answer must be 0 and not whatever lies
  // behind the table.
  s->selected_row = 4;
  EXPECT_EQ(s->GetSelectedLeague(), 0);
  // File sizes in KB, truncated; entries outside the table are ignored.
  DownloadedContentScreen* d = Online_GetDownloadedContentScreen();
  // 1023 bytes round down to 0 KB and 5000 to 4. Index 255 is the last entry; 256 and -1 lie just
  // outside on either side.
  d->SetEntrySize(255, 1023);
  d->SetEntrySize(254, 5000);
  d->SetEntrySize(256, 4096);
  d->SetEntrySize(-1, 4096);
  EXPECT_EQ(d->sizes_kb[255], 0);
  EXPECT_EQ(d->sizes_kb[254], 4);
}

TEST_F(OnlineScreens, SignInAndFormGetters) {
  // An empty field is reported as null by the plain getters, so a caller can tell "not filled in"
  // without looking at the text. The trimmed user name below is the exception and gives the field
  // itself.
  EXPECT_EQ(Online_GetSignInName(), nullptr);
  EXPECT_EQ(Online_GetSignInPassword(), nullptr);
  std::snprintf(OnlineMenu_GetState()->signin_name, 16, "pat");
  std::snprintf(OnlineMenu_GetState()->signin_password, 16, "pw");
  EXPECT_STREQ(Online_GetSignInName(), "pat");
  EXPECT_STREQ(Online_GetSignInPassword(), "pw");

  EXPECT_EQ(AccountForm_GetUserName(), nullptr);
  EXPECT_EQ(AccountForm_GetEmail(), nullptr);
  ASSERT_NE(AccountForm_GetUserNameTrimmed(), nullptr);  // the empty field, not null
  EXPECT_STREQ(AccountForm_GetUserNameTrimmed(), "");
  std::snprintf(Account_GetUserName(), 16, "abcd   ");
  // The trimming is done in the form's own buffer: after this call the field has lost its trailing
  // blanks too, as the next check shows.
  EXPECT_STREQ(AccountForm_GetUserNameTrimmed(), "abcd");
  EXPECT_STREQ(Account_GetUserName(), "abcd");
  EXPECT_STREQ(AccountForm_GetBirthMonthName(), "January");
  EXPECT_EQ(AccountForm_GetBirthDay(), 1);
  EXPECT_EQ(AccountForm_GetBirthYear(), 1975);

  const std::vector<std::pair<const char*, bool>> emails = {
      {"a@b.com", true},   {"ab@.com", false},   {"@bc.com", false}, {"a@b.co", false},
      {"a@bc.comx", false}, {"pat@example.org", true}, {nullptr, false}, {"abc.com", false}};
  for (const auto& [text, valid] : emails) EXPECT_EQ(AccountForm_IsValidEmail(text), valid) << (text ? text : "null");
}

TEST(OnlineTerms, TheTableFitsItsScreen) {
  int empty = 0;
  for (int i = 0; i < ONLINE_TERMS_LINES; ++i) {
    ASSERT_NE(gOnlineTerms[i], nullptr) << i;
    const size_t n = std::strlen(gOnlineTerms[i]);
    EXPECT_LE(n, static_cast<size_t>(ONLINE_TERMS_WIDTH)) << i;
    // Only printable ASCII, 32 to 126, is allowed, so a tab or a line break inside a line fails
    // here.
    for (size_t k = 0; k < n; ++k) EXPECT_TRUE(gOnlineTerms[i][k] >= 32 && gOnlineTerms[i][k] < 127) << i;
    // Empty lines are allowed as spacing and are counted, so one lost or added in the table
    // changes the total checked below.
    empty += n == 0;
  }
  EXPECT_EQ(empty, 21);
}

}  // namespace
