// The kinds that open by slot or read coaches and users, the coach and user
// sorts, the trade ratings, marked items, award contenders and the online
// lists' row counts.
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "franchise/coach_hiring.h"
#include "franchise/draft.h"
#include "franchise/franchise_lists.h"
#include "frontend/flash_symbol_ids.h"
#include "roster/trade.h"
#include "screens/listview_local.h"
#include "screens/profile.h"
#include "user_block.h"
#include "season/info_pages.h"
#include "season/list_sources.h"
#include "season/season_summary_screens.h"
#include "coach_table.h"

namespace {

class ListKindsTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    ListView_ResetStateStack();
    StandIn_ClearLog();
    CoachFA_SetTypeFilter('F');
    Draft_Release();
    // The user records file as the sample disc holds it: every profile free.
    UserBlockFixture_Load();
    PlayerTable t;
    for (i32 i = 0; i < 12; ++i) t.Add(100 + i, 1 + i % 9, i < 8 ? 0 : 16);  // teams 0 and 16
    Load(t);
  }
  void TearDown() override {
    Draft_Release();
    gAppDirector.current = savedMode_;
    Pregame_SetRecord(nullptr);
    Info_SetAwardCursor(0, 0);
    Trade_ClearOffers();
    LeagueTest::TearDown();
  }
  u8 savedMode_ = 0;
};

// Opens slot 0 first (which clears the others), then the slot asked for.
const ListSlot* OpenAt(u16 kind, i32 slot) {
  ListView_Open(0, kind, 1);
  if (slot != 0) ListView_Open(slot, kind, 1);
  return ListView_GetSlot(slot);
}


}  // namespace

TEST_F(ListKindsTest, KindsOpenTheirOwnGeometryBySlot) {
  // -1: not checked.
  struct Case {
    u16 kind;
    i32 slot, columns, rows, marks, noCursor, argument, rowHighlight, slotNumber;
  } cases[] = {
      {SYM_Online_UserCard_Menu, 0, 5, -1, -1, -1, -1, -1, 0},
      {SYM_Online_UserCard_Menu, 2, 2, -1, -1, -1, -1, -1, 2},
      {SYM_Online_Challenge_Menu, 1, 2, -1, -1, 1, -1, -1, 1},
      {SYM_Online_Lobby_Menu, 0, 8, 10, -1, 0, -1, -1, 0},
      {SYM_Franchise_TeamBudget_Menu, 0, 1, 9, -1, -1, -1, -1, 0},
      {SYM_Franchise_TeamBudget_Menu, 3, 1, 6, -1, -1, -1, -1, 3},
      {SYM_Season_IndividualAwards_Menu, 0, 1, 6, -1, -1, 1, -1, 0},
      {SYM_Season_IndividualAwards_Menu, 1, 1, 4, -1, -1, 0, -1, 1},
      {SYM_Franchise_TeamAwards_Menu, 0, 1, 7, -1, -1, 1, -1, 0},
      {SYM_Season_Sub4_Menu, 0, 4, 9, -1, -1, -1, -1, 0},
      {SYM_Season_Sub4_Menu, 1, 2, 9, -1, -1, -1, -1, 1},
      {SYM_Season_Sub4_Menu, 5, 3, 3, -1, -1, -1, -1, 5},
      {SYM_PreGameSub_Menu, 1, 4, 10, 2, 1, -1, -1, 1},
      {SYM_PreGameSub2_Menu, 2, 3, 2, 0, 1, -1, -1, 2},
      {SYM_Franchise_Offer_Setup, 0, 3, 7, -1, -1, -1, 0, 0},
      {SYM_Franchise_Resign_Offer, 1, 1, 2, -1, -1, -1, -1, 1},
      {SYM_Franchise_Draft_Menu, 1, -1, -1, -1, 1, -1, -1, 0},
      {SYM_Franchise_Draft_Menu, 2, -1, -1, -1, 1, -1, -1, 0},
      {SYM_Franchise_TrainingResults_Menu, 1, 6, 1, -1, -1, 0, -1, 1},
      {SYM_Player_Card_PitchRatings_Menu, 0, 7, 1, -1, -1, 0, -1, 0},
      {SYM_Player_Card_Defense_Menu, 0, 5, 1, -1, -1, 0, 0, 0},
      {SYM_Player_Card_BatStats_Menu, 0, 9, 8, -1, -1, 1, -1, 0},
      {SYM_Player_Card_Scouting_Menu, 1, 1, 3, -1, -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const ListSlot* s = OpenAt(c.kind, c.slot);
    const std::string at = std::to_string(c.kind) + " slot " + std::to_string(c.slot);
    ASSERT_NE(s->layout, nullptr) << at;
    auto check = [&](i32 want, i32 got, const char* what) {
      if (want >= 0) {
        EXPECT_EQ(got, want) << at << " " << what;
      }
    };
    check(c.columns, s->layout->visibleColumns, "columns");
    check(c.rows, s->layout->visibleRows, "rows");
    check(c.marks, s->layout->markLimit, "marks");
    check(c.noCursor, s->noCursor, "no cursor");
    check(c.argument, s->argument, "argument");
    check(c.rowHighlight, s->rowHighlight, "row highlight");
    EXPECT_EQ(s->slotNumber, c.slotNumber) << at;
    EXPECT_EQ(s->kind, c.kind) << at;
  }
  // The user's card: the ranks row right-aligned first, the side tables all right.
  EXPECT_EQ(OpenAt(SYM_Online_UserCard_Menu, 0)->layout->align[0], LIST_ALIGN_RIGHT);
  EXPECT_EQ(OpenAt(SYM_Online_UserCard_Menu, 1)->layout->align[1], LIST_ALIGN_RIGHT);
  // The draft's side lists keep their sides; the player card's tables their columns.
  EXPECT_EQ(OpenAt(SYM_Franchise_Draft_Menu, 2)->sideWord, 1);
  EXPECT_EQ(OpenAt(SYM_Player_Card_BatStats_Menu, 0)->columns[0], 61);
  EXPECT_EQ(OpenAt(SYM_Player_Card_PitchRatings_Menu, 2)->columns[0], 167);
}

TEST_F(ListKindsTest, QueriesCyclesAndAccessorsFollowTheKind) {
  // The draft pool: undrafted players without a draft, the pool with one.
  EXPECT_EQ(ListView_FindTerm(const_cast<ListSlot*>(OpenAt(SYM_Franchise_Draft_Menu, 0)), 8)->value, -3);
  EXPECT_EQ(ListView_GetPage(0), 1);
  Draft_Begin(0);
  Draft_GetData()->kind = 1;
  EXPECT_EQ(ListView_FindTerm(const_cast<ListSlot*>(OpenAt(SYM_Season_UserDraft_Menu, 0)), 8)->value, -1);
  // Roster editing lists the pitchers first, in three column sets.
  const ListSlot* edit = OpenAt(SYM_Rosters_EditRoster_Menu, 1);
  EXPECT_EQ(edit->query[1].code, static_cast<u16>(StatField::POSITION));
  EXPECT_EQ(edit->query[1].value, 1);
  EXPECT_EQ(edit->cycle->count, 3);
  // The trade lists: a cycle record per side, budget columns with finances.
  const ListSlot* trade0 = OpenAt(SYM_Season_TradeRoster_Menu, 0);
  const ListSlot* trade1 = ListView_GetSlot(1);
  ListView_Open(1, SYM_Season_TradeRoster_Menu, 0);
  EXPECT_NE(trade0->cycle, trade1->cycle);
  ListView_NextColumnSet(1, 0);
  EXPECT_EQ(ListView_GetColumnSetIndex(0), 0);
  EXPECT_EQ(ListView_GetColumnSetIndex(1), 1);
  EXPECT_EQ(trade0->columns[2], 184);
  std::vector<u8> pregame(PREGAME_SIZE, 0);  // finances apply in franchise mode
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  Pregame_SetRecord(pregame.data());
  EXPECT_EQ(OpenAt(SYM_Franchise_TradeRoster_Menu, 0)->columns[2], 34);
  // The rotation colours its rows; the coach and user lists read their records.
  EXPECT_EQ(OpenAt(SYM_Season_PitcherRotation_Menu, 0)->colour, &Info_ColourRotation);
  const ListSlot* coaches = OpenAt(SYM_Franchise_CoachSigning_Menu, 0);
  EXPECT_EQ(coaches->source, LIST_COACHES);
  EXPECT_EQ(ListView_FindTerm(const_cast<ListSlot*>(coaches), 373)->value, 'F');
  EXPECT_EQ(OpenAt(SYM_Change_User_Menu, 0)->source, LIST_USERS);
  // Records other than players never take the injury colour (a player field).
  for (u16 kind : {SYM_Season_TeamStats_Menu, SYM_Franchise_Coaches_Scouts_Menu, SYM_UR_Stats_Menu})
    EXPECT_EQ(OpenAt(kind, 0)->colour, &ListView_PlainColour) << kind;
  // A contract offer shows the pitcher columns for a pitcher.
  OpenAt(SYM_Franchise_Offer_Setup, 0);
  const u8 pitcher[4] = {1, 0, 0, 0}, hitter[4] = {5, 0, 0, 0};
  ListView_SetContextRecord(0, pitcher);
  EXPECT_EQ(ListView_GetSlot(0)->columns[2], 183);
  ListView_SetContextRecord(0, hitter);
  EXPECT_EQ(ListView_GetSlot(0)->columns[2], 39);
}

TEST_F(ListKindsTest, CoachListsSortWithTheStaffSorts) {
  // Three coaches of batting 10, 30, 20: the column's first sort puts the
  // largest first, the second the smallest.
  u8 a[COACH_RECORD_SIZE] = {}, b[COACH_RECORD_SIZE] = {}, c[COACH_RECORD_SIZE] = {};
  a[COACH_BATTING] = 10;
  b[COACH_BATTING] = 30;
  c[COACH_BATTING] = 20;
  TestCoaches_Load({a, b, c});
  ListView_Open(0, SYM_Franchise_Coaches_Scouts_Menu, 0);
  static const u16 columns[] = {372, 375, 0};
  ListView_GetSlot(0)->columns = columns;
  auto order = [] {
    std::vector<i32> v;
    for (i32 s = 0; s < Staff_GetCoachCount(); ++s) v.push_back(Staff_GetSortedCoach(s)[COACH_BATTING]);
    return v;
  };
  ListView_SortByColumn(0, 1);
  EXPECT_EQ(order(), (std::vector<i32>{30, 20, 10}));
  ListView_SortByColumn(0, 1);
  EXPECT_EQ(order(), (std::vector<i32>{10, 20, 30}));
  EXPECT_EQ(Staff_GetLastSortField(), 375);
  CoachDB_Clear();
}

TEST_F(ListKindsTest, RowsOfUsersCoachesAndOnlineLists) {
  struct Case {
    u16 kind;
    char hiring;
    i32 rows;
  } cases[] = {
      {SYM_Change_User_Menu, 'F', 1},   // no users: the new-user row
      {SYM_UR_Stats_Menu, 'F', 1},
      {SYM_UR_Highscores_Menu, 'F', USER_MAX_RECORDS},  // every record of the file
      {SYM_Franchise_OffSeasonHireCoaches_Menu, 'F', 5},  // the user's five posts
      {SYM_Franchise_OffSeasonHireCoaches_Menu, 'B', 0},
      {SYM_Franchise_Coaches_Scouts_Menu, 'F', 0},
      {SYM_Quenbry_Menu, 'F', 1},
      {SYM_Online_Config_Menu, 'F', 0},
      {SYM_Online_LeagueLobby_Menu, 'F', 0},
  };
  for (const Case& c : cases) {
    CoachFA_SetTypeFilter(c.hiring);
    ListView_Open(0, c.kind, 0);
    ListView_CountRows(0);
    EXPECT_EQ(ListView_GetRowCount(0), c.rows) << c.kind << c.hiring;
  }
  // The new-user row holds the built-in record.
  ListView_Open(0, SYM_Change_User_Menu, 0);
  ListView_CountRows(0);
  EXPECT_EQ(ListView_GetItem(0, 0), Profile_GetUser(0));
  EXPECT_EQ(ListView_GetItem(0, 1), nullptr);
}

TEST_F(ListKindsTest, TradeRatingsMarkedItemsAndAwardContenders) {
  // Team 0: a starter of 70 (player 100) and one player of 40 at each of
  // positions 2-8; nobody in right field, no reliever, no closer.
  PlayerRecord* starter = StatsDB_FindLeaguePlayerById(100);
  PR_SetI8(starter, PR_STAFF_ROLE, 'S');
  PR_SetI8(starter, PR_OVERALL, 70);
  for (i32 id = 101; id <= 107; ++id) PR_SetI8(StatsDB_FindLeaguePlayerById(id), PR_OVERALL, 40);
  // Positions 2-8 (0.95 x 40 = 38) and 9 (0), then 5 x starters (70), 3 x
  // the bullpen (the baseline 50), the closer (0).
  EXPECT_EQ(ListView_RateTeamForTrade(-1, 0), 7 * 38 + 5 * 70 + 3 * 50);
  EXPECT_EQ(ListView_RateTeamForTrade(1, 0), 0);
  EXPECT_EQ(ListView_GetTradeRating(1, 0), 38);
  EXPECT_EQ(ListView_GetTradeRating(1, 7), 0);
  EXPECT_EQ(ListView_GetTradeRating(1, 8), 70);
  EXPECT_EQ(ListView_GetTradeRating(1, 9), 50);
  EXPECT_EQ(ListView_GetTradeRating(1, 10), 0);
  EXPECT_EQ(ListView_GetTradeRating(0, 0), 0);
  EXPECT_EQ(ListView_GetTradeRating(2, 0), 0);
  // The marked items of a trade list are the offered players.
  ListView_ResetFocus();
  ListView_Open(0, SYM_Season_TradeRoster_Menu, 1);
  for (i32 row : {3, 1}) {
    ListView_SetCursorRow(0, row);
    ListView_ToggleTradeMark(0);
  }
  const u8* items[LIST_MARKS] = {};
  ASSERT_EQ(ListView_GetMarkedItems(0, items), 2);
  EXPECT_EQ(items[0], Trade_GetOfferedPlayer(0, 0)->bytes);
  EXPECT_EQ(items[1], Trade_GetOfferedPlayer(0, 1)->bytes);
  // Contenders: category 5 is the catchers (position 2) of both leagues.
  Info_SetAwardCursor(5, 2);
  const auto* first = reinterpret_cast<const PlayerRecord*>(ListView_GetAwardContender(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PR_GetI8(first, PR_POSITION), 2);
  const u8* second = ListView_GetAwardContender(1);
  EXPECT_NE(second, first->bytes);
  EXPECT_EQ(ListView_GetAwardContender(7), second);  // fewer match: the last
  Info_SetAwardCursor(4, 2);                       // position 1, the pitchers
  EXPECT_EQ(PR_GetI8(reinterpret_cast<const PlayerRecord*>(ListView_GetAwardContender(0)), PR_POSITION), 1);
}

// Loads a user block, so it stays the last test of the file: the tests
// above see no users.
TEST_F(ListKindsTest, UserListsSortByTheColumnAndTheHighScorePage) {
  // The users sort by the column's field, largest first, then smallest.
  UserBlockFixture_Load();
  const i16 wins[3] = {4, 9, 1}, homeRuns[3] = {2, 0, 7};
  for (i32 i = 0; i < 3; ++i) {
    u8* r = UserBlockFixture_Create("U");
    WriteLE16(r + USER_WINS, static_cast<u16>(wins[i]));
    WriteLE16(r + USER_HOME_RUNS, static_cast<u16>(homeRuns[i]));
  }
  const StatQuery used[] = {{322, 2}, {QUERY_END, 0}};
  auto firstUser = [&used] { return static_cast<i32>(ReadLE16(UserRec_NextMatch(nullptr, used, 0) + USER_ID)); };
  ListView_Open(0, SYM_UR_Stats_Menu, 0);
  static const u16 userColumns[] = {321, 323, 0};
  ListView_GetSlot(0)->columns = userColumns;
  ListView_SortByColumn(0, 1);
  EXPECT_EQ(firstUser(), 2);
  ListView_SortByColumn(0, 1);
  EXPECT_EQ(firstUser(), 3);
  // The high scores sort the users by the page's category as the page steps.
  ListView_Open(0, SYM_UR_Highscores_Menu, 0);
  ListView_StepPageInRange(0, -1, 6);  // wraps to the last page: home runs
  EXPECT_EQ(firstUser(), 3);
}
