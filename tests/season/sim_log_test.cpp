// The play-by-play log: entries, compaction, scorers and the three lines.
#include "sim_support.h"

#include "../screens/listview_fixture.h"

namespace {

// Four named players and a log freshly reset to the first inning. The tests add entries and then
// read the three-line text back through Recent.
class SimLog : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    for (i32 i = 0; i < 4; ++i) {
      PR_SetText(&players_[i], PR_NAME, 24, NAMES[i]);
    }
    // Set before the reset, because the header entry that SimLog_Reset adds takes the current
    // inning.
    data_.inning = 1;
    SimLog_Reset();
  }
  std::string Recent(i32 capacity = 2048) {
    // The filler makes a missing terminator visible, since the text is read back up to its first
    // zero byte.
    std::vector<char> out(static_cast<size_t>(capacity), 'x');
    SimLog_FormatRecent(out.data(), capacity);
    return out.data();
  }
  static constexpr const char* NAMES[4] = {"Abel Batter", "Bo Runner", "Cy Second", "Di Third"};
  PlayerRecord players_[4]{};
};

// The text has three lines however few entries there are; the missing ones come first, as empty
// lines.
TEST_F(SimLog, OneEntryShowsTwoEmptyLinesAndTheHeader) {
  EXPECT_EQ(SimLog_GetCount(), 1);
  EXPECT_EQ(Recent(), "\n\nTop of the 1st inning\n");
}

TEST_F(SimLog, ScrollingBackShowsOlderEntriesUntilANewOne) {
  for (i32 i = 0; i < 5; ++i) SimLog_Add(SIMLOG_WALK + (i % 2), &players_[i % 4], nullptr, 0);
  ASSERT_EQ(SimLog_GetCount(), 6);
  // The position is the end of the shown range and is not itself shown: 5 shows entries 2 to 4.
  // Entry 0 is the header, so entry 2 comes from i = 1, Bo Runner's home run.
  SimLog_SetDisplayPosition(5);
  // Entries 2, 3 and 4: players 1, 2, 3 (the kinds alternate from walks).
  EXPECT_EQ(Recent(), "Bo Runner hits a home run to left field.\nCy Second walks.\n"
                      "Di Third hits a home run to left field.\n");
  SimLog_Add(SIMLOG_WALK, &players_[0], nullptr, 0);
  // The new entry is the seventh, and adding it moves the position back to the end.
  EXPECT_EQ(SimLog_GetDisplayPosition(), 7);
}

TEST_F(SimLog, TheTwoHundredAndFirstEntryDropsTheTenOldest) {
  // With the header at index 0, entry i carries inning i, so an entry's inning tells its old index
  // after the move.
  for (i32 i = 1; i < 200; ++i) {
    data_.inning = i;
    SimLog_Add(i % 41, &players_[i % 4], nullptr, 0);
  }
  ASSERT_EQ(SimLog_GetCount(), 200);
  data_.inning = 999;
  SimLog_Add(SIMLOG_WALK, &players_[0], nullptr, 0);
  // Ten go and one comes: 200 - 10 + 1 = 191.
  EXPECT_EQ(SimLog_GetCount(), 191);
  for (i32 k = 0; k < 190; ++k) {
    const SimLogEntry* e = SimLog_GetEntry(k);
    const i32 was = k + 10;
    ASSERT_EQ(e->kind, was % 41) << k;
    EXPECT_EQ(e->player, &players_[was % 4]) << k;
    EXPECT_EQ(e->inning, was) << k;
  }
  EXPECT_EQ(SimLog_GetEntry(190)->inning, 999);
  // The slot behind the last entry must read as empty, not as a leftover of the move.
  EXPECT_EQ(SimLog_GetEntry(191)->kind, SIM_LOG_EMPTY);
}

TEST_F(SimLog, AGrandSlamNamesItsThreeRunnersInScoringOrder) {
  SimLog_Add(SIMLOG_GRAND_SLAM_LEFT + 1, &players_[0], nullptr, 0);
  // Runners attach to the newest entry. The batter is added too, but the text names just the three
  // ahead of him.
  for (i32 i : {3, 2, 1, 0}) SimLog_AddRunner(&players_[i]);  // the batter scores last
  EXPECT_EQ(Recent(), "\nTop of the 1st inning\n"
                      "Abel Batter hits a grand slam to center field.  D. Third, C. Second, and B. Runner score.\n");
}

TEST_F(SimLog, FieldersAndTwoLineEntriesKeepTheNewestThreeLines) {
  // Six pixels a character: 500 pixels hold 83.
  FixedFont font;
  // The name has 24 characters and its field 24 bytes with the terminator, so the last letter is
  // lost and the text below expects Montgomeryshir.
  PR_SetText(&players_[0], PR_NAME, 24, "Abelardo Montgomeryshire");
  PR_SetText(&players_[1], PR_NAME, 24, "Bartholomew Fitzgeraldson");
  SimLog_Add(SIMLOG_DOUBLE_PLAY, &players_[0], &players_[1], 6);
  SimLog_AddRunner(&players_[2]);
  SimLog_AddRunner(&players_[3]);
  SimLog_Add(SIMLOG_WALK, &players_[3], nullptr, 0);
  // (Names are read within their 24 bytes.)
  const std::string text = Recent();
  // The double play wraps to two lines; with the header and the walk that
  // is four, and the header's goes.
  EXPECT_EQ(text.find("Top of"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
  // 16 is the length of the searched line, so the walk must be the very end of the text.
  EXPECT_EQ(text.rfind("Di Third walks.\n"), text.size() - 16) << text;
  EXPECT_NE(text.find("Abelardo Montgomeryshir grounds into a double play started by SS"), std::string::npos) << text;
  EXPECT_NE(text.find("C. Second and D. Third score."), std::string::npos) << text;
}

TEST_F(SimLog, InningHeadersTakeTheirSuffixes) {
  struct Case {
    i32 inning, kind;
    const char* text;
  };
  // The expected texts fix the suffix rule as it stands: 3 takes rd, but 11, 21 and 22 all take
  // th.
  const Case cases[] = {
      {3, SIMLOG_TOP_OF_INNING, "Top of the 3rd inning\n"},
      {11, SIMLOG_BOTTOM_OF_INNING, "Bottom of the 11th inning\n"},
      {21, SIMLOG_TOP_OF_INNING, "Top of the 21th inning\n"},
      {22, SIMLOG_BOTTOM_OF_INNING, "Bottom of the 22th inning\n"},
  };
  for (const Case& c : cases) {
    data_.inning = c.inning;
    SimLog_Add(c.kind, nullptr, nullptr, 0);
    const std::string text = Recent();
    // The cases share one log, so earlier headers are still in the text and just its end is
    // compared.
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.text)), c.text) << c.inning;
  }
}

TEST_F(SimLog, ASmallBufferHoldsACutTerminatedText) {
  for (i32 i = 0; i < 3; ++i) SimLog_Add(SIMLOG_DOUBLE_PLAY, &players_[i], &players_[3], 4);
  const std::string full = Recent();
  // Makes sure that the 64-byte buffer really has to cut something.
  ASSERT_GT(full.size(), 64u);
  const std::string cut = Recent(64);
  // A capacity of 64 leaves 63 characters and the terminator.
  EXPECT_EQ(cut, full.substr(0, 63));
}

TEST_F(SimLog, AnOutWhoseFielderStoodEmptyNamesNobody) {
  // Position 4 still gives 2B when there is no player; the name between the parentheses is left
  // empty.
  SimLog_Add(SIMLOG_GROUND_OUT, &players_[0], nullptr, 4);
  const std::string text = Recent();
  EXPECT_EQ(text.substr(text.find("Abel")), "Abel Batter grounds out to 2B ().\n");
}

}  // namespace
