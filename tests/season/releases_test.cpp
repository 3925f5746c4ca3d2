// Releases and their cost: the cost over the season, who may be sent down,
// the user's and the computer's releases, and the promotion screen's
// release prompt over two marked lists.
#include <cstring>
#include <string>
#include <vector>

#include "core/appdir.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "season/contract.h"
#include "season_support.h"

namespace {

// A season of 140 days after opening day (April 1 to August 19).
class ReleasesTest : public SeasonTest {
 protected:
  // The season record starts on opening day itself, so a test that never calls Today sees the full
  // 140 days ahead. Months count from 0: 3 is April and 7 is August.
  void SetUp() override {
    SeasonTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = 4;
    Pregame_SetRecord(pregame_.data());
    season_.Opening(3, 1).LastDay(7, 19).Today(3, 1);
  }
  // The career is detached first, while career_, whose bytes were attached, still exists. This
  // also runs for tests that never called Franchise.
  void TearDown() override {
    GMCareer_Detach();
    SeasonTest::TearDown();
  }
  // Adds a player to the table only. The league gets him when Start loads the table, so call this
  // before Start and look him up with ById afterwards. The position 2 + id % 8 stays within 2-9,
  // so nobody here is a pitcher.
  PlayerRecord& Player(i32 id, i32 team, i32 age, i32 salary, i32 years, bool major = true) {
    PlayerRecord& r = t_.Add(id, 2 + id % 8, team);
    PR_SetI8(&r, PR_AGE, age);
    PR_SetI16(&r, PR_SALARY, salary);
    PR_SetI8(&r, PR_CONTRACT_YEARS, years);
    PR_SetI8(&r, PR_MAJOR_ROSTER, major ? 1 : 0);
    return r;
  }
  void Start() {
    Load(t_);
    season_.Attach();
  }
  void Today(i32 month, i32 day) { SeasonFixture_Date(season_.Record() + SEASON_TODAY, month, day, 0); }
  // A franchise of the user's club 5 with the career on or off.
  void Franchise(bool career) {
    // The mode is changed in the buffer that SetUp already set as the pregame record; it is not
    // set a second time.
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    WriteLE32(career_.data() + GMC_USER_TEAM, 5);
    // Entry 2 of the history is the current one, which is why the tests read their counters at
    // GMC_HISTORY + 2 * HISTORY_ENTRY_SIZE.
    WriteLE32(career_.data() + GMC_HISTORY_INDEX, 2);
    // The option is stored inverted: 1 switches the career off.
    career_[GMC_OPTIONS + FOPT_CAREER_OFF] = career ? 0 : 1;
    GMCareer_Attach(career_.data());
  }
  i32 CareerWord(u32 at) const { return static_cast<i32>(ReadLE32(career_.data() + at)); }
  static i32 NewestNewsKind() {
    const u8* ring = Season_GetNewsBuffer();
    const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX);
    // The write index stands one past the newest item. Adding NEWS_SLOTS - 1 steps back by one
    // without taking the unsigned index below zero: a write index of 0 gives the last slot.
    return ReadLE16(News_GetSlot((write + NEWS_SLOTS - 1) % NEWS_SLOTS)->kind);
  }

  PlayerTable t_;
  SeasonFixture season_;
  std::vector<u8> pregame_, career_;
};

TEST_F(ReleasesTest, TheCostIsWhatIsLeftOfThisSeasonAndHalfOfEveryLaterYear) {
  Player(1, 5, 25, 100, 1);
  Player(2, 5, 25, 100, 3);
  Start();
  const struct {
    const char* what;
    i32 id, month, day;
    f32 cost;
  } cases[] = {
      {"one year, opening day", 1, 3, 1, 75.0f},
      {"one year, halfway", 1, 5, 10, 37.5f},
      {"one year, the last day", 1, 7, 19, 0.0f},
      {"one year, after the season", 1, 9, 1, 0.0f},
      {"three years, opening day", 2, 3, 1, 175.0f},
      {"three years, after the season", 2, 9, 1, 100.0f},
  };
  // This season costs three quarters of the salary, scaled by the days left. On June 10, 70 of the
  // 140 days are gone: 100 x 0.75 x 0.5 = 37.5. Each later year adds half the salary, so three
  // years cost 75 + 2 x 50 = 175 on opening day and 100 once the season is over.
  for (const auto& c : cases) {
    Today(c.month, c.day);
    EXPECT_FLOAT_EQ(Contract_ReleaseCost(ById(c.id)), c.cost) << c.what;
  }
  // A season of one day: nothing of this season's salary is left.
  SeasonFixture_Date(season_.Record() + SEASON_LAST_REGULAR_DAY, 3, 1, 2359);
  Today(3, 1);
  // Opening day and last day coincide, so the season is 0 days long and no share of it can be
  // worked out. The two later years still cost 50 each.
  EXPECT_FLOAT_EQ(Contract_ReleaseCost(ById(2)), 100.0f);
  Season_Detach();
  // Without a season even the later years cost nothing.
  EXPECT_FLOAT_EQ(Contract_ReleaseCost(ById(2)), 0.0f) << "no season";
}

// Three conditions must hold together: an age of at least 30, a place on the major league roster
// and a cost of at least 1.0. The 0.9 comes from 2 x 0.75 x 0.6, the 1.0 from half the salary for
// the one later year.
TEST_F(ReleasesTest, AVeteranWhoseReleaseCostsABudgetPointMustBeReleased) {
  // Salary 2 with one year on May 27 (0.4 of the season): 0.9; with two
  // years after the season: 1.0.
  const struct {
    const char* what;
    i32 age, years;
    bool major;
    i32 month, day;
    i32 costly;
  } cases[] = {
      {"30 years old at 0.9", 30, 1, true, 4, 27, 0},
      {"30 years old at 1.0", 30, 2, true, 9, 1, 1},
      {"29 years old at 1.0", 29, 2, true, 9, 1, 0},
      {"29 years old at 1.5", 29, 2, true, 3, 1, 0},
      {"a minor leaguer at 1.0", 33, 2, false, 9, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case adds player 1 again, so the table starts empty; the detach at the end of the loop
    // lets Start attach the season anew.
    t_ = PlayerTable{};
    Player(1, 5, c.age, 2, c.years, c.major);
    Start();
    Today(c.month, c.day);
    EXPECT_EQ(Contract_IsCostlyRelease(ById(1)), c.costly);
    Season_Detach();
    EXPECT_EQ(Contract_IsCostlyRelease(ById(1)), 0) << "no season";
  }
}

TEST_F(ReleasesTest, TheUsersReleasePaysReportsAndCountsTheComputersClearsTheLineupMarks) {
  Player(1, 5, 31, 100, 2);
  Player(2, 5, 31, 100, 2);
  Player(3, 7, 31, 100, 2);
  Start();
  // Emptied after Start, so that the newest item read below can only come from the release.
  News_ResetRing();
  Franchise(true);
  const f32 cash = ReadLEF32(TeamDB_GetTeam(5) + TR_SPENDING);
  // The caller decides the price. Contract_ReleaseCost would give 75 + 50 = 125 for this player
  // today, but the club is charged the 40 passed in.
  Roster_ReleasePlayer(ById(1), 40.0f);
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), -1);
  EXPECT_EQ(NewestNewsKind(), 6);
  EXPECT_FLOAT_EQ(ReadLEF32(TeamDB_GetTeam(5) + TR_SPENDING) - cash, 40.0f) << "the club paid";
  EXPECT_EQ(CareerWord(GMC_HISTORY + 2 * HISTORY_ENTRY_SIZE + HIST_RELEASED), 1);
  EXPECT_EQ(CareerWord(GMC_RELEASED), 1);
  Roster_ReleasePlayer(ById(3), 10.0f);
  EXPECT_EQ(CareerWord(GMC_RELEASED), 1) << "another club's release is not the user's";
  // The computer's release: the backups and marks go, nothing is counted.
  PlayerRecord* r = ById(2);
  for (u32 v = 0; v < 4; ++v) {
    // One backup and one share per lineup variant: the backup id takes two bytes, hence the step
    // of 2 * v, and the share one.
    PR_SetI16(r, PR_PARTNER + 2 * v, 3);
    PR_SetI8(r, PR_PARTNER_SHARE + v, 80);
  }
  Contract_ReleaseAndClearLineupMarks(r);
  EXPECT_EQ(PR_GetI8(r, PR_TEAM), -1);
  for (u32 v = 0; v < 4; ++v) {
    EXPECT_EQ(PR_GetI16(r, PR_PARTNER + 2 * v), -1);
    EXPECT_EQ(PR_GetI8(r, PR_PARTNER_SHARE + v), 0);
  }
  // Player 2 belongs to the user's club and the career is on, yet both counters stay at 1: the
  // counting depends on which release function is called, not on the club.
  EXPECT_EQ(CareerWord(GMC_RELEASED), 1);
  EXPECT_EQ(CareerWord(GMC_HISTORY + 2 * HISTORY_ENTRY_SIZE + HIST_RELEASED), 1);
}

TEST_F(ReleasesTest, TheFixedPromptsWriteTheirTextsOnlyWhenAsked) {
  const struct {
    DialogAnswerFn fn;
    const char* text;
  } cases[] = {
      {Roster_DemotionBudgetCallback,
       "One or more of the players you chose must be released rather than demoted because of their veteran status "
       "and you don't have enough reserve budget points."},
      {Season_NoRoomToSignCallback,
       "With 50 players on your minor league and major league roster, you can not sign any free agents."},
      {Season_FortyManLimitCallback,
       "With more than 40 players on your major league roster, you can not promote any more minor leaguers."},
      {Season_TooManySelectedCallback, " Too many players selected."},
  };
  for (const auto& c : cases) {
    char text[256] = "untouched";
    // Message 4 asks for the text; any other, such as 2 here, must leave the buffer alone. A null
    // buffer with message 4 must be tolerated too.
    c.fn(2, 0, text);
    EXPECT_STREQ(text, "untouched");
    c.fn(4, 0, text);
    EXPECT_STREQ(text, c.text);
    c.fn(4, 0, nullptr);
  }
}

// The promotion screen's two lists of club 0: three veterans and a young
// major leaguer, and two minor leaguers.
class DemotionPromptTest : public ReleasesTest {
 protected:
  void SetUp() override {
    ReleasesTest::SetUp();
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    ListView_ResetStateStack();
    // Players 1 and 2 are over 30 and cost far more than 1.0, so they cannot be demoted. Player 3
    // costs the same 22.5 but is 25, so he can.
    Player(1, 0, 31, 30, 1).bytes[PR_NAME] = 'A';  // 22.5 each on opening day
    Player(2, 0, 32, 30, 1).bytes[PR_NAME] = 'B';
    Player(3, 0, 25, 30, 1);
    Player(4, 0, 25, 5, 1, false);
    Player(5, 0, 26, 5, 1, false);
    Start();
    for (const i32 slot : {0, 1}) ListView_Open(slot, SYM_Season_Minor_Roster, 0);
    // Both slots get a private copy of the layout, so the raised mark limit, enough for the four
    // players marked below, does not touch the original. The rows are counted again under the new
    // layout.
    layout_ = *ListView_GetSlot(0)->layout;
    layout_.markLimit = 4;
    for (const i32 slot : {0, 1}) {
      ListView_GetSlot(slot)->layout = &layout_;
      ListView_CountRows(slot);
    }
  }
  void TearDown() override {
    gAppDirector.current = savedMode_;
    ReleasesTest::TearDown();
  }
  // Marks every row of the slot whose player the test takes; -> their ids.
  template <class T>
  static std::vector<i32> Mark(i32 slot, T take) {
    std::vector<i32> ids;
    ListView_CountRows(slot);
    for (i32 row = 0; row < ListView_GetVisibleRows(slot); ++row) {
      const auto* r = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(slot, row));
      if (!r || !take(r)) continue;
      // The toggle works on the cursor's row, so the cursor moves first. Marking the same row
      // twice would unmark it.
      ListView_SetCursorRow(slot, row);
      ListView_ToggleMark(slot);
      ids.push_back(PR_GetI16(r, PR_PLAYER_ID));
    }
    return ids;
  }
  static i32 Marks() { return ListView_GetMarks(0, nullptr) + ListView_GetMarks(1, nullptr); }
  ListLayout layout_{};
  u8 savedMode_ = 0;
};

TEST_F(DemotionPromptTest, YesReleasesTheVeteransAndMovesTheOthersNoChangesNothing) {
  std::vector<i32> marked;
  for (const i32 slot : {0, 1})
    for (const i32 id : Mark(slot, [](const PlayerRecord* r) { return PR_GetI16(r, PR_PLAYER_ID) != 5; })) marked.push_back(id);
  ASSERT_EQ(marked.size(), 4u) << "players 1-4 marked";
  char text[256] = {};
  // Message 4 only writes the prompt; message 3 delivers the answer, 0 for no and 1 for yes.
  Roster_DemotionReleaseCallback(4, 0, text);
  const std::string shown = text;
  // 45 is 2 x 22.5 for players 1 and 2; player 3 is marked as well but goes down without a charge.
  EXPECT_EQ(shown.find("To proceed, you must release the following players who are not eligible for demotion at a cost of 45 BP's: "), 0u) << shown;
  EXPECT_NE(shown.find(", "), std::string::npos) << shown;
  // The ending is 11 characters long, counting the two spaces after the full stop.
  EXPECT_EQ(shown.substr(shown.size() - 11), ".  Proceed?");
  Roster_DemotionReleaseCallback(3, 0, nullptr);
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), 0) << "no: nothing changes";
  // A no also keeps the marks, so the same selection can still be confirmed by the yes that
  // follows.
  EXPECT_EQ(Marks(), 4);
  Roster_DemotionReleaseCallback(3, 1, nullptr);
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), -1);
  EXPECT_EQ(PR_GetI8(ById(2), PR_TEAM), -1);
  EXPECT_EQ(PR_GetI8(ById(3), PR_TEAM), 0);
  EXPECT_EQ(PR_GetI8(ById(3), PR_MAJOR_ROSTER), 0) << "the young major leaguer went down";
  // A mark moves a player to the other roster, so the direction depends on where he stands: 3 goes
  // down and 4 comes up in the same answer.
  EXPECT_EQ(PR_GetI8(ById(4), PR_MAJOR_ROSTER), 1) << "the minor leaguer came up";
  EXPECT_EQ(PR_GetI8(ById(5), PR_MAJOR_ROSTER), 0) << "unmarked";
  EXPECT_EQ(Marks(), 0);
}

}  // namespace
