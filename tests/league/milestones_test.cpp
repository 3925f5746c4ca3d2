// Milestones, records-book watches and the pitchers' decisions at the end
// of a game.
#include <algorithm>

#include "base/standin_log.h"
#include "event_script.h"
#include "league/milestones.h"
#include "league/records.h"

namespace {

class MilestonesTest : public GameFixture {
 protected:
  // Batter at position P of a side singles / homers (bases empty) / strikes out.
  static std::string Single(i32 side, i32 p) {
    const std::string s = std::to_string(side) + " ", q = std::to_string(p);
    return "batter " + s + q + "\npitch\ncontact 1 40\nrunner " + q + " 1\ncall 0\nfielded 8\nplayover\n";
  }
  static std::string HomeRun(i32 side, i32 p) {
    const std::string s = std::to_string(side) + " ", q = std::to_string(p);
    return "batter " + s + q + "\npitch\ncontact 1 95\ncall 2\nrunner " + q + " 1\nrunner " + q + " 2\nrunner " + q +
           " 3\nrunner " + q + " 4\nplayover\n";
  }
  static std::string StrikeOut(i32 side, i32 p) {
    const std::string s = std::to_string(side) + " ", q = std::to_string(p);
    return "batter " + s + q + "\npitch\noffer 1\nstrike 1\nout " + q + " 3\nplayover\n";
  }
  // Three strikeouts from a side's order, which wraps 2..9, 1.
  static std::string Side3K(i32 side, i32* next) {
    std::string s;
    for (i32 i = 0; i < 3; ++i) {
      s += StrikeOut(side, *next);
      *next = *next == 9 ? 1 : *next == 1 ? 2 : *next + 1;
    }
    return s;
  }
  static std::string Half(i32 side, i32 inning, const std::string& plays) {
    return "half " + std::to_string(side) + " " + std::to_string(inning) + "\n" + plays + "halfover\n";
  }
};

// A single that brings the batter's career hits to a multiple of 1000 from
// 2000 on is a milestone, and then no season or career record is looked at.
TEST_F(MilestonesTest, CareerHitsMilestoneReplacesTheRecordChecks) {
  // archived hits, season hits before -> milestone posts, hit record posts
  const struct { i32 archived, season, milestones, records; } cases[] = {
      {2900, 99, 1, 0},  // 3000
      {2400, 99, 0, 1},  // 2500: no milestone, the season record is checked
  };
  for (const auto& c : cases) {
    AttachSeason(162, true);
    std::memset(Season_GetNewsBuffer(), 0, NEWS_BUFFER_SIZE);
    StandIn_ClearLog();
    StartGame();
    PR_SetI16(Copy(108), PR_ARCH_HITS, c.archived);
    PR_SetI16(Copy(108), PR_HITS, c.season);
    Run("half 0 1\n" + Single(0, 8));
    const i32 total = c.archived + c.season + 1;
    EXPECT_EQ(CountLoggedWith("HUD_PostCareerMilestone", 108, 0, total), c.milestones) << total;
    EXPECT_EQ(CountLoggedWith("HUD_PostBattingRecord", 108, 4), c.records) << total;
    const bool news = !News().empty() && News().back() == std::make_pair(21, total);
    EXPECT_EQ(news, c.milestones == 1) << total;
  }
}

TEST_F(MilestonesTest, ASeasonRecordIsAnnouncedOnceAndKeepsRising) {
  AttachSeason(162, true);
  StartGame();
  PR_SetI16(Copy(104), PR_HOME_RUNS, 60);
  gGameStats.watchA[3].value = 60;  // the season home-run record
  Run("half 0 1\n" + HomeRun(0, 4) + StrikeOut(0, 5) + StrikeOut(0, 6) + StrikeOut(0, 7) + "halfover\n" +
      "half 1 1\n" + StrikeOut(1, 2) + StrikeOut(1, 3) + StrikeOut(1, 4) + "halfover\n" + "half 0 2\n" +
      HomeRun(0, 8) + HomeRun(0, 4));
  EXPECT_EQ(CountLoggedWith("HUD_PostBattingRecord", 104, 3), 1);
  EXPECT_EQ(gGameStats.watchA[3].value, 62);
  EXPECT_EQ(gGameStats.watchA[3].holder, GStats_PlayerRef(Copy(104)));
  // Into the records book at the season transfer, with its news.
  GStats_CommitRecordWatches();
  const RecordBookSeasonEntry* e = Records_GetCategoryAEntry(3);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->holder, "First Last104");
  EXPECT_EQ(static_cast<i32>(ReadLE32(e->value)), 62);
  const auto news = News();
  EXPECT_NE(std::find(news.begin(), news.end(), std::make_pair(static_cast<i32>(Records_GetRecordNumberA(3)), 62)),
            news.end());
}

// Without a season the single-game marks are the built-in book's, so an
// ordinary at-bat breaks nothing.
TEST_F(MilestonesTest, WithoutASeasonTheSingleGameMarksComeFromTheBuiltInBook) {
  Season_Detach();
  StartGame();
  for (u32 i = 0; i < RECORDS_E_COUNT; ++i) {
    EXPECT_EQ(GStats_GetRecordBaselineE(static_cast<i32>(i)), static_cast<i16>(ReadLE16(RECORDS_DEFAULT_E[i].value)))
        << i;
    EXPECT_EQ(gGameStats.watchE[i].holder, 0u) << i;
  }
  Run("half 0 1\n" + Single(0, 2) + HomeRun(0, 3) + StrikeOut(0, 4));
  EXPECT_EQ(CountLogged("HUD_PostSingleGameRecord"), 0);
  EXPECT_EQ(CountLogged("HUD_PostSingleGameRecordTie"), 0);
}

// Home runs of the half-inning (built-in mark 2) by the visitors' batters
// at positions 2 and 3, the order batting around three times without an
// out: 102 homers at turns 1, 10 and 19, 103 at turns 2, 11 and 20.
std::string ThreeTimesAround() {
  std::string plays = "half 0 1\n";
  i32 p = 2;
  for (i32 turn = 1; turn <= 20; ++turn) {
    const std::string q = std::to_string(p);
    plays += "batter 0 " + q + "\npitch\ncontact 1 95\ncall 2\nrunner " + q + " 1\nrunner " + q + " 2\nrunner " +
             q + " 3\nrunner " + q + " 4\nplayover\n";
    p = p == 9 ? 1 : p + 1;
  }
  return plays;
}

TEST_F(MilestonesTest, SingleGameTiesAreAnnouncedEvenInAQuickSimulation) {
  Season_Detach();
  StartGame(1, 0);  // the quick simulation: the box score is not active
  Run(ThreeTimesAround());
  EXPECT_EQ(CountLoggedWith("HUD_PostSingleGameRecordTie", 102, 8, 2), 1);
  // A new record (3) is kept but not announced; 103 then ties it.
  EXPECT_EQ(gGameStats.watchE[8].value, 3);
  EXPECT_EQ(gGameStats.watchE[8].holder, GStats_PlayerRef(Copy(102)));
  EXPECT_EQ(CountLogged("HUD_PostSingleGameRecord"), 0);
  EXPECT_EQ(CountLoggedWith("HUD_PostSingleGameRecordTie", 103, 8, 3), 1);
}

TEST_F(MilestonesTest, ASecondPlayerEqualingTheNewRecordTies) {
  Season_Detach();
  StartGame();
  Run(ThreeTimesAround());
  EXPECT_EQ(CountLoggedWith("HUD_PostSingleGameRecordTie", 102, 8, 2), 1);
  EXPECT_EQ(CountLoggedWith("HUD_PostSingleGameRecordTie", 103, 8, 2), 1);
  EXPECT_EQ(CountLoggedWith("HUD_PostSingleGameRecord", 102, 8, 3), 1);
  EXPECT_EQ(CountLoggedWith("HUD_PostSingleGameRecordTie", 103, 8, 3), 1);
  EXPECT_EQ(CountLogged("HUD_PostSingleGameRecord"), 1);
  EXPECT_EQ(gGameStats.watchE[8].holder, GStats_PlayerRef(Copy(102)));
}

TEST_F(MilestonesTest, ANoHitShutoutCompleteGameWin) {
  StartGame();
  std::string game;
  i32 visitors = 2, home = 2;
  for (i32 inning = 1; inning <= 9; ++inning) {
    game += Half(0, inning, Side3K(0, &visitors));
    if (inning == 1) {
      game += Half(1, 1, HomeRun(1, 2) + [&] {
                home = 3;
                return Side3K(1, &home);
              }());
    } else if (inning < 9) {
      game += Half(1, inning, Side3K(1, &home));
    }
  }
  Run(game + "gameover\n");
  const GamePlayerLine* starter = Line(1, 1);
  // counter -> value for the home starter
  const struct { u32 at; i32 value; } cases[] = {
      {GPL_WIN, 1}, {GPL_LOSS, 0}, {GPL_SAVE, 0}, {GPL_COMPLETE_GAME, 1}, {GPL_SHUTOUT, 1},
      {GPL_NO_HITTER, 1}, {GPL_NO_HITTER_CLEAN, 1}, {GPL_INNINGS, 9}, {GPL_STARTED, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(starter->b[c.at], c.value) << "byte " << c.at;
  EXPECT_EQ(Line(0, 1)->b[GPL_LOSS], 1);
  EXPECT_EQ(Line(0, 1)->b[GPL_COMPLETE_GAME], 0);
  EXPECT_EQ(gGameStats.teamA.pitcherOfRecord, GStats_LineOffset(starter));
  EXPECT_TRUE(GStats_IsGameOver());
}

TEST_F(MilestonesTest, AReliefPitcherWhoBlowsTheLeadAndRegainsItWins) {
  StartGame(1, 1, false, 3);
  i32 visitors = 2, home = 3;
  std::string game = Half(0, 1, Side3K(0, &visitors)) + Half(1, 1, HomeRun(1, 2) + Side3K(1, &home)) +
                     Half(0, 2, Side3K(0, &visitors)) + Half(1, 2, Side3K(1, &home));
  Run(game);
  SetLineup(1, 1, 211);
  // The reliever enters in the last inning with a one-run lead, gives up a
  // home run, and his side wins it in the bottom half.
  Run("half 0 3\nsub 1 1\n" + HomeRun(0, visitors) + StrikeOut(0, 6) + StrikeOut(0, 7) + StrikeOut(0, 8) +
      "halfover\nhalf 1 3\n" + HomeRun(1, home) + "gameover\n");
  const GamePlayerLine* reliever = GStats_FindPlayerLine(1, Copy(211));
  ASSERT_NE(reliever, nullptr);
  EXPECT_EQ(reliever->b[GPL_WIN], 1);
  EXPECT_EQ(reliever->b[GPL_SAVE], 0);
  EXPECT_EQ(reliever->b[GPL_BLOWN_SAVE], 1);
  EXPECT_EQ(Line(1, 1), reliever);
  EXPECT_EQ(GStats_FindPlayerLine(1, Copy(201))->b[GPL_WIN], 0);
  EXPECT_EQ(Line(0, 1)->b[GPL_LOSS], 1);
}

TEST_F(MilestonesTest, AGameEndedEarlyStaysUnfinished) {
  StartGame();
  i32 visitors = 2;
  Run(Half(0, 1, Side3K(0, &visitors)) + "gameover\n");
  EXPECT_FALSE(GStats_IsGameOver());
  // Not finished: later events still count.
  Run("half 1 1\n");
  EXPECT_EQ(GStats_GetInning(), 1);
  EXPECT_TRUE(GStats_IsHomeBatting());
}

TEST_F(MilestonesTest, WatchesReportANewHolderOnce) {
  StartGame();
  const PlayerRecord* a = Copy(102);
  const PlayerRecord* b = Copy(103);
  // watch, holder, value -> changed
  EXPECT_EQ(GStats_SetWatchE(3, a, 4), 1);
  EXPECT_EQ(GStats_SetWatchE(3, a, 5), 0);
  EXPECT_EQ(GStats_SetWatchE(3, b, 5), 1);
  EXPECT_EQ(gGameStats.watchE[3].value, 5);
  EXPECT_EQ(GStats_SetWatchB(10, a, 1), 0);  // past the ten watches of B
  EXPECT_EQ(GStats_SetWatchD(8, a, 1), 1);
}

}  // namespace
