// The season transfer of a finished game, user totals and the game summary.
#include <algorithm>

#include "base/rand.h"
#include "base/standin_log.h"
#include "event_script.h"
#include "frontend/shell_menus.h"
#include "league/gtdb.h"
#include "league/records.h"
#include "league/teamdb.h"
#include "league/transfer.h"
#include "screens/profile.h"
#include "user_block.h"

namespace {

// Plays games by hand and checks what gets booked from them. A test starts a game, fills counters
// in the player lines and game stats, marks the game finished with Finish, then commits a side or
// builds the summary. Side 1 is the home side, with team 4 and players from 201; side 0 is the
// visitors, with players from 101. Results are read back from team records, player copies, news,
// the record book and user blocks. These carry over between commits, so a test seeds a field first
// or compares it with a value taken before.
class TransferTest : public GameFixture {
 protected:
  // A finished game with the runs of each side in inning 1.
  void Finish(i32 visitorRuns, i32 homeRuns) {
    for (GameStatsTeam* t : {&gGameStats.teamA, &gGameStats.teamB}) t->inning = 9;
    // teamB holds the visitors and teamA the home side. Just the runs of inning 1 are written, one
    // byte per side, so player lines and other innings stay as the test left them and the same
    // game can be committed again.
    gGameStats.teamB.innings[0].c[IL_RUNS] = static_cast<u8>(visitorRuns);
    gGameStats.teamA.innings[0].c[IL_RUNS] = static_cast<u8>(homeRuns);
    gGameStats.inning = 9;
    gGameStats.finished = 1;
  }
  static u8* Team(i32 index) { return TeamDB_GetTeam(index); }
  // The cast to i16 keeps the sign: a losing streak of -2 is stored as 0xFFFE and would otherwise
  // read as 65534.
  static i32 Team16(i32 index, u32 at) { return static_cast<i16>(ReadLE16(Team(index) + at)); }
};

// The newest result enters the history at bit 0, so 0b111 becomes 0b1110 after a loss and 1
// becomes 0b11 after a win. A result that continues the streak moves it one further from zero, 4
// to 5; one that breaks it restarts at 1 or -1.
TEST_F(TransferTest, ResultsAndStreaks) {
  StartGame();
  // streak before, recent results before, visitor runs, home runs -> side 1's streak, results
  const struct { i32 streak; u32 results; i32 visitor, home, after; u32 resultsAfter; } cases[] = {
      {3, 0b111, 5, 2, -1, 0b1110},  // a loss after three wins
      {-2, 0, 1, 4, 1, 1},
      {4, 1, 2, 3, 5, 0b11},
      {-1, 0, 3, 3, -2, 0},          // a tie counts as a loss
  };
  for (const auto& c : cases) {
    WriteLE16(Team(4) + TR_STREAK, static_cast<u16>(c.streak));
    WriteLE32(Team(4) + TR_RECENT_RESULTS, c.results);
    // The win, loss and game counters are not reset between rows, so each row is judged by how far
    // they move.
    const i32 wins = Team16(4, TR_WINS), losses = Team16(4, TR_LOSSES), games = Team16(4, TR_GAMES);
    const i32 homeWins = Team16(4, TR_HOME_WINS), homeLosses = Team16(4, TR_HOME_LOSSES);
    Finish(c.visitor, c.home);
    // The commit returns the run margin as the committed side sees it: 2 - 5 = -3 in the first
    // row, and 0 for the tie.
    EXPECT_EQ(GStats_CommitTeamSeason(1), c.home - c.visitor);
    EXPECT_EQ(Team16(4, TR_STREAK), c.after) << c.streak;
    EXPECT_EQ(ReadLE32(Team(4) + TR_RECENT_RESULTS), c.resultsAfter) << c.streak;
    const bool won = c.home > c.visitor;
    EXPECT_EQ(Team16(4, TR_WINS), wins + (won ? 1 : 0));
    EXPECT_EQ(Team16(4, TR_LOSSES), losses + (won ? 0 : 1));
    EXPECT_EQ(Team16(4, TR_HOME_WINS), homeWins + (won ? 1 : 0));
    EXPECT_EQ(Team16(4, TR_HOME_LOSSES), homeLosses + (won ? 0 : 1));
    EXPECT_EQ(Team16(4, TR_GAMES), games + 1);
  }
}

// The shell books a finished game once: asked again for the same game (a
// movie that starts over asks for its start menu again) it books nothing;
// the next game is booked.
TEST_F(TransferTest, TheShellBooksAFinishedGameOnce) {
  for (int game = 0; game < 2; ++game) {
    // A new game has to be started before the shell will book again; without this the second pass
    // would add nothing.
    StartGame();
    const i32 wins = Team16(4, TR_WINS), losses = Team16(4, TR_LOSSES), games = Team16(4, TR_GAMES);
    Finish(1, 3);
    Shell_FinishGameResults();
    Shell_FinishGameResults();
    EXPECT_EQ(Team16(4, TR_WINS), wins + 1) << game;
    EXPECT_EQ(Team16(4, TR_LOSSES), losses) << game;
    EXPECT_EQ(Team16(4, TR_GAMES), games + 1) << game;
  }
}

TEST_F(TransferTest, ConfidenceHalvesTowardZeroAndCountersMoveOn) {
  StartGame();
  // confidence before -> after
  const struct { i32 before, after; } cases[] = {{-1, 0}, {1, 0}, {7, 3}, {-7, -3}, {100, 50}, {-100, -50}};
  // Halving must drop the fraction toward zero: -7 gives -3, where an arithmetic shift would give
  // -4, and -1 would stay at -1 forever.
  for (const auto& c : cases) {
    SetConfidence(203, c.before);
    Finish(0, 1);
    GStats_CommitTeamSeason(1);
    EXPECT_EQ(Confidence(203), c.after) << c.before;
  }
  // Team batting and pitching totals, and the player's pitching bytes.
  GamePlayerLine* batter = Line(1, 3);
  GamePlayerLine* pitcher = Line(1, 1);
  batter->b[GPL_DOUBLES] = 2;
  batter->b[GPL_RBI] = 3;
  pitcher->b[GPL_WIN] = 1;
  pitcher->b[GPL_COMPLETE_GAME] = 1;
  pitcher->b[GPL_SAVE] = 0;
  pitcher->b[GPL_BLOWN_SAVE] = 1;
  pitcher->b[GPL_STRIKEOUTS_PITCHED] = 9;
  // These baselines are taken after the six commits of the loop above, so the differences below
  // belong to one game alone.
  const i32 doubles = Team16(4, TR_DOUBLES), rbi = Team16(4, TR_RBI), strikeouts = Team16(4, TR_STRIKEOUTS_PITCHED);
  const i32 games = PR_GetI16(Copy(203), PR_GAMES);
  Finish(0, 1);
  GStats_CommitTeamSeason(1);
  EXPECT_EQ(Team16(4, TR_DOUBLES), doubles + 2);
  EXPECT_EQ(Team16(4, TR_RBI), rbi + 3);
  EXPECT_EQ(Team16(4, TR_STRIKEOUTS_PITCHED), strikeouts + 9);
  EXPECT_EQ(PR_GetI16(Copy(203), PR_GAMES), games + 1);
  // An absolute value works here because the earlier commits ran with no win on the pitcher's
  // line.
  EXPECT_EQ(PR_GetI8(Copy(201), PR_WINS), 1);
  EXPECT_EQ(PR_GetI8(Copy(201), PR_COMPLETE_GAMES), 1);
  // With no save on the line, this opportunity comes from the blown save: 0 + 1.
  EXPECT_EQ(PR_GetI8(Copy(201), PR_SAVE_OPPORTUNITIES), 1);
}

TEST_F(TransferTest, HittingStreakNewsAt15AndFrom20) {
  AttachSeason(162, true);
  StartGame();
  // Starting at 13 makes the first game's hit give 14, one short of the first announced length.
  PR_SetI8(Copy(202), PR_STREAK, 13);
  GamePlayerLine* l = Line(1, 2);
  l->b[GPL_AT_BATS] = 4;
  l->b[GPL_HITS] = 1;
  // game with a hit -> streak, news of kind 18 written
  std::vector<std::pair<i32, bool>> seen;
  for (i32 game = 0; game < 9; ++game) {
    // News piles up over the games, so only entries past this index count as written by the
    // current commit.
    const size_t before = News().size();
    Finish(0, 1);
    GStats_CommitTeamSeason(1);
    const auto news = News();
    bool streakNews = false;
    // Kind 18 alone is not enough: the entry must also carry the streak's new length.
    for (size_t i = before; i < news.size(); ++i) streakNews |= news[i].first == 18 && news[i].second == PR_GetI8(Copy(202), PR_STREAK);
    seen.emplace_back(PR_GetI8(Copy(202), PR_STREAK), streakNews);
  }
  // Length 15 is announced once, 16 to 19 are silent, and from 20 on each further game is news.
  const std::vector<std::pair<i32, bool>> want = {{14, false}, {15, true},  {16, false}, {17, false}, {18, false},
                                                  {19, false}, {20, true},  {21, true},  {22, true}};
  EXPECT_EQ(seen, want);
  // The streak passed the watch: held without an announcement.
  EXPECT_EQ(gGameStats.watchA[14].value, 22);
  EXPECT_EQ(CountLogged("HUD_PostBattingRecord"), 0);
  // At-bats without a hit end it.
  l->b[GPL_HITS] = 0;
  Finish(0, 1);
  GStats_CommitTeamSeason(1);
  EXPECT_EQ(PR_GetI8(Copy(202), PR_STREAK), 0);
}

// The shell transfers side 0 and then side 1: the home side's hitting and
// winning streaks that pass the book's marks still reach the book, once.
TEST_F(TransferTest, TheHomeSidesStreakRecordsReachTheBook) {
  AttachSeason(162, true);
  Records_ResetToDefaults();
  StartGame();
  // The marks are read from the running game's watches, so the test follows whatever the default
  // book holds. They must stay small enough that mark + 1 still fits the signed byte of PR_STREAK.
  const i32 hitting = gGameStats.watchA[14].value, winning = gGameStats.watchB[9].value;
  ASSERT_GT(hitting, 0);
  ASSERT_GT(winning, 0);
  // The streak starts level with the mark, so one more game with a hit passes it by exactly one.
  PR_SetI8(Copy(202), PR_STREAK, static_cast<i8>(hitting));
  Line(1, 2)->b[GPL_AT_BATS] = 4;
  Line(1, 2)->b[GPL_HITS] = 1;
  // A pitcher's winning streak lives in the same PR_STREAK field that holds a batter's hitting
  // streak; here the win on the line extends it.
  PR_SetI8(Copy(201), PR_STREAK, static_cast<i8>(winning));
  Line(1, 1)->b[GPL_WIN] = 1;
  Finish(0, 1);
  const size_t before = News().size();
  // The order matters: the visitors' commit runs first and must not use up or close the records
  // the home side has yet to reach.
  GStats_CommitTeamSeason(0);
  GStats_CommitTeamSeason(1);
  const RecordBookSeasonEntry* a = Records_GetCategoryAEntry(14);
  const RecordBookSeasonEntry* b = Records_GetCategoryBEntry(9);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(a->holder, "First Last202");
  EXPECT_EQ(static_cast<i32>(ReadLE32(a->value)), hitting + 1);
  EXPECT_STREQ(b->holder, "First Last201");
  EXPECT_EQ(static_cast<i32>(ReadLE32(b->value)), winning + 1);
  const auto news = News();
  const std::vector<std::pair<i32, i32>> added(news.begin() + static_cast<std::ptrdiff_t>(before), news.end());
  auto count = [&](i32 kind, i32 value) { return std::count(added.begin(), added.end(), std::make_pair(kind, value)); };
  // Exactly one entry is wanted, since two commits run over the same game and a repeat from either
  // would give 2.
  EXPECT_EQ(count(Records_GetRecordNumberA(14), hitting + 1), 1);
  EXPECT_EQ(count(Records_GetRecordNumberB(9), winning + 1), 1);
}

TEST_F(TransferTest, OutsCarryOverBetweenGames) {
  StartGame();
  u8* team = Team(4);
  team[TR_EXTRA_OUTS] = 0;
  WriteLE16(team + TR_INNINGS, 100);
  // The starter's outs are cleared so that the reliever's are the only ones added to the team.
  Line(1, 1)->b[GPL_OUTS] = 0;
  // A reliever's two outs in each of two games.
  SetLineup(1, 1, 211);
  Run("sub 1 1");
  // The line is fetched after the substitution, when the slot belongs to player 211 and no longer
  // to the starter.
  GamePlayerLine* reliever = Line(1, 1);
  for (i32 game = 0; game < 2; ++game) {
    reliever->b[GPL_OUTS] = 2;
    Finish(0, 1);
    GStats_CommitTeamSeason(1);
  }
  // Two games of 2 outs make 4, which is one full inning and 1 out left over. Dividing each game
  // by three on its own would lose all four.
  EXPECT_EQ(team[TR_EXTRA_OUTS], 1);
  EXPECT_EQ(Team16(4, TR_INNINGS), 101);
}

TEST_F(TransferTest, StartTimes) {
  StartGame();
  std::vector<u8> summary(GSUMMARY_SIZE, 0);
  StatsDB_SeedFranchiseRandom(20040401);  // the second generator
  // time zone -> the two possible times
  const struct { char zone; i32 evening, afternoon; } cases[] = {
      {'P', 2205, 1605}, {'M', 2105, 1505}, {'C', 2005, 1405}, {'E', 1905, 1305}};
  for (const auto& c : cases) {
    Team(4)[TR_TIME_ZONE] = static_cast<u8>(c.zone);
    bool both[2] = {false, false};
    for (i32 i = 0; i < 40; ++i) {
      // Drawing from a copy predicts the builder's choice without moving the real generator. It
      // holds only while the start time is the builder's first draw from gRandSecond; an earlier
      // draw there would break the match.
      RandGen copy = gRandSecond;
      const bool evening = Rand_Int(&copy) % 100 < 75;
      GStats_BuildGameSummary(summary.data(), 4, 3, nullptr);
      EXPECT_EQ(static_cast<i16>(ReadLE16(summary.data() + GSUMMARY_START_TIME)), evening ? c.evening : c.afternoon);
      both[evening ? 1 : 0] = true;
    }
    // Guards against a run in which a single time came up, which would leave the other branch
    // untested.
    EXPECT_TRUE(both[0] && both[1]) << c.zone;
  }
  // A schedule entry gives its own time and its first four bytes.
  const u8 entry[10] = {3, 6, 14, 2, 0x3A, 0x07, 4, 2, 3, 4};  // 1850
  GStats_BuildGameSummary(summary.data(), 4, 3, entry);
  EXPECT_EQ(ReadLE16(summary.data() + GSUMMARY_START_TIME), 1850);
  EXPECT_EQ(std::vector<u8>(summary.begin() + GSUMMARY_SCHEDULE, summary.begin() + GSUMMARY_SCHEDULE + 4),
            std::vector<u8>(entry, entry + 4));
  EXPECT_EQ(ReadLE32(summary.data() + GSUMMARY_TEAM), 4u);
  EXPECT_EQ(ReadLE32(summary.data() + GSUMMARY_OPPONENT), 3u);
}

TEST_F(TransferTest, SummaryEntriesAndLineScore) {
  StartGame();
  Run("half 0 1\nhalf 1 1\n");  // both starters set
  gGameStats.teamA.starter = GStats_LineOffset(Line(1, 1));
  gGameStats.teamB.starter = GStats_LineOffset(Line(0, 1));
  Line(1, 1)->b[GPL_WIN] = 1;
  Line(0, 1)->b[GPL_LOSS] = 1;
  gGameStats.teamA.innings[0].c[IL_RUNS] = 2;
  gGameStats.teamB.innings[24].c[IL_RUNS] = 7;
  // Every home batter scores 0; the visitors' 105 leads.
  Line(0, 5)->b[GPL_HITS] = 2;
  Line(0, 5)->b[GPL_AT_BATS] = 4;
  Line(0, 5)->b[GPL_HOME_RUNS] = 1;
  Line(0, 5)->b[GPL_RBI] = 2;
  // The 0xEE fill tells bytes the builder wrote from bytes it skipped; a zero fill would hide the
  // difference.
  std::vector<u8> s(GSUMMARY_SIZE, 0xEE);
  GStats_BuildGameSummary(s.data(), 4, 3, nullptr);
  auto player = [&](u32 at) { return ReadLE32(s.data() + at); };
  // The summary refers to the player's origin record, not to the copy the game plays with, so the
  // copy is mapped back first.
  EXPECT_EQ(player(GSUMMARY_HOME_STARTER), GStats_PlayerRef(StatsDB_FindOriginById(Copy(201))));
  EXPECT_EQ(player(GSUMMARY_VISITOR_STARTER), GStats_PlayerRef(StatsDB_FindOriginById(Copy(101))));
  EXPECT_EQ(player(GSUMMARY_WINNER), player(GSUMMARY_HOME_STARTER));
  EXPECT_EQ(player(GSUMMARY_LOSER), player(GSUMMARY_VISITOR_STARTER));
  EXPECT_NE(player(GSUMMARY_HOME_STARTER), 0u);
  EXPECT_EQ(ReadLE32(s.data() + GSUMMARY_HAS_SAVE), 0u);
  EXPECT_EQ(s[GSUMMARY_SAVER], 0xEE);  // no entry: left as it was
  // When scores tie, the earliest batter is kept, and the pitcher in slot 1 is passed over.
  EXPECT_EQ(player(GSUMMARY_HOME_BATTER), GStats_PlayerRef(StatsDB_FindOriginById(Copy(202))));  // first non-pitcher
  EXPECT_EQ(player(GSUMMARY_VISITOR_BATTER), GStats_PlayerRef(StatsDB_FindOriginById(Copy(105))));
  EXPECT_EQ(ReadLE32(s.data() + GSUMMARY_HOME_BATTER_SET), 1u);
  // at-bats, hits, home runs, runs, runs batted in
  EXPECT_EQ(s[GSUMMARY_VISITOR_BATTER + 4], 4);
  EXPECT_EQ(s[GSUMMARY_VISITOR_BATTER + 5], 2);
  EXPECT_EQ(s[GSUMMARY_VISITOR_BATTER + 6], 1);
  EXPECT_EQ(s[GSUMMARY_VISITOR_BATTER + 8], 2);
  EXPECT_EQ(s[GSUMMARY_HOME_LINE_SCORE], 2);
  EXPECT_EQ(s[GSUMMARY_VISITOR_LINE_SCORE + 24], 7);
  // The buffer held 0xEE, so a zero here shows the builder writes this byte too.
  EXPECT_EQ(s[GSUMMARY_VISITOR_LINE_SCORE + 25], 0);
}

TEST_F(TransferTest, UserTotals) {
  StartGame();
  Line(1, 4)->b[GPL_RUNS] = 2;
  Line(1, 4)->b[GPL_HITS] = 3;
  Line(1, 4)->b[GPL_AT_BATS] = 4;
  Line(1, 4)->b[GPL_HOME_RUNS] = 1;
  Line(1, 5)->b[GPL_AT_BATS] = 3;
  u8* visitor = UserBlockFixture_Create("AWAY");
  u8* home = UserBlockFixture_Create("HOME");
  // User numbers follow the order of creation from 1, so the visitor is 1 and the home user 2, as
  // passed to the commits below.
  ASSERT_EQ(home, Profile_GetUser(2));
  WriteLE32(home + USER_RECENT_RESULTS, 0b10);
  Finish(1, 2);
  gGameStats.finished = 0;  // not finished: nothing
  GStats_CommitUserTotals(1, 2);
  EXPECT_EQ(ReadLE16(home + USER_WINS), 0);
  gGameStats.finished = 1;
  GStats_CommitUserTotals(1, 2);
  // field -> home user, visiting user
  const struct { u32 at; i32 home, visitor; } cases[] = {
      {USER_WINS, 1, 0}, {USER_LOSSES, 0, 1}, {USER_RUNS, 2, 0}, {USER_HITS, 3, 0}, {USER_AT_BATS, 7, 0},
      {USER_HOME_RUNS, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<i16>(ReadLE16(home + c.at)), c.home) << c.at;
    EXPECT_EQ(static_cast<i16>(ReadLE16(visitor + c.at)), c.visitor) << c.at;
  }
  // The win is shifted in at the low end: 0b10 becomes 0b101.
  EXPECT_EQ(ReadLE32(home + USER_RECENT_RESULTS), 0b101u);
  EXPECT_EQ(ReadLE32(visitor + USER_RECENT_RESULTS), 0u);
  // Each commit files the game's logs under home 2 and visitor 1.
  const u8* index = UserRec_GetSaveBlock(nullptr) + UserBlock_IndexOffset(USER_MAX_RECORDS) - USER_FILE_HEADER_SIZE;
  // Two entries exist because the commit of the unfinished game filed its logs as well, although
  // it added no totals.
  for (u32 game = 0; game < 2; ++game) {
    const u8* e = index + PITCH_LOG_INDEX_ENTRY_SIZE * game;
    EXPECT_EQ(ReadLE16(e + PLI_HOME_USER), 2);
    EXPECT_EQ(ReadLE16(e + PLI_VISITOR_USER), 1);
    EXPECT_EQ(ReadLE32(e + PLI_SEQUENCE), game + 1);
  }
  EXPECT_EQ(ReadLE32(index + 2 * PITCH_LOG_INDEX_ENTRY_SIZE + PLI_FIRST), 0u);
}

}  // namespace
