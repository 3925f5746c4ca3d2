// The online result accounting: outcomes, ranking points, the accumulated
// figures, and its requests against our statistics server.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/mem.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "platform/types.h"
#include "stats_support.h"

namespace {

// The statistics words are u32 storage, and the ratio fields hold the bit pattern of an f32 in
// them. Copying the four bytes reads that pattern back, where a cast would convert the integer's
// value instead.
f32 Real(u32 bits) {
  f32 v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// A game of nine scheduled innings: the local controller 0 plays the away
// side (team 3, ratings -3 and -4), the remote controller 1 the home side.
class OnlineStatsTest : public ::testing::Test {
 protected:
  // Tests also call this themselves to start again from a blank match, so everything but the
  // memory pool is rebuilt on each pass.
  void SetUp() override {
    // saved_ doubles as the mark that the pool is set up. A second pass without this check would
    // initialise the pool again under its users and record the test's own pool as the one to
    // restore.
    if (!saved_) {
      heap_.resize(1u << 20);
      saved_ = Mem_GetCurrentPool();
      Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
      Mem_SetCurrentPool(&pool_);
    }
    TcpPool_Init();
    StatsServer_Reset();
    // The team file is built in memory: a header, then fixed-size records, all zero, so every team
    // but number 3 has ratings of 0.
    teams_.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
    WriteLE32(teams_.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
    u8* team3 = teams_.data() + STATS_FILE_HEADER_SIZE + 3 * TEAM_RECORD_SIZE;
    // The two ratings differ so that a test can tell which byte was read; the accumulated figures
    // expect the -3.
    team3[228] = static_cast<u8>(-3);
    team3[229] = static_cast<u8>(-4);
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    GameSettings* s = Shell_GetGameSettings();
    std::memset(s, 0, sizeof *s);
    // The scheduled length, not the inning reached. It is what the innings figure adds up, and the
    // ranking points are scaled by the reached inning over it.
    s->word[GAMESETTINGS_WORD_INNINGS] = 9;
    s->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;
    s->word[GAMESETTINGS_WORD_TEAM0_PAD] = 0;
    s->word[GAMESETTINGS_WORD_TEAM1_PAD] = 1;
    reinterpret_cast<u8*>(s->word)[GAMESETTINGS_OFFSET_TEAM0] = 3;
    reinterpret_cast<u8*>(s->word)[GAMESETTINGS_OFFSET_TEAM1] = 7;
    Online_ResetFlow();
    OnlineMenu_ResetState();
    std::strcpy(OnlineMenu_GetState()->signin_name, "Casey");
    // PlayTo writes only some of the fields, so figures of an earlier case would remain without
    // this.
    std::memset(&gGameStats, 0, sizeof gGameStats);
    // Accounting adds to the running totals. Without the clear, the second case of a loop would
    // find two games where it expects one.
    OnlineStats_Clear();
    Online_GetLobbySelectScreen()->category = 2;  // a Pro lobby's match
    OnlineDlg_ClearMatchFlags();
  }
  void TearDown() override {
    StatsServer_Reset();
    Online_GetLobbySelectScreen()->category = 0;
    OnlineDlg_ClearMatchFlags();
    TeamDB_Forget();
    // The connections are serviced while the test's pool is still current; the old pool comes back
    // only afterwards, before heap_ goes with the fixture.
    for (int i = 0; i < 200; ++i) TcpPool_Service();
    Mem_SetCurrentPool(saved_);
  }
  // The away side's figures of a game reaching `inning`.
  static void PlayTo(i32 inning) {
    // Only the inning numbers depend on the argument. The batting figures always go into the first
    // inning's line, so the totals are the same for any length of game.
    gGameStats.inning = inning;
    GameStatsTeam* away = GStats_GetTeamBlock(0);
    away->inning = inning;
    InningLine& l = away->innings[0];
    // At-bats come to 10 - 1 - 2 = 7, the plate appearances less the hit batter and the walks.
    l.c[IL_RUNS] = 4, l.c[IL_PLATE_APPEARANCES] = 10, l.c[IL_HIT_BY_PITCH] = 1, l.c[IL_WALKS] = 2;
    // Three hits with one double and one home run leave one single, so total bases are 1 + 2 + 4 =
    // 7.
    l.c[IL_STRIKEOUTS] = 3, l.c[IL_STOLEN_BASES] = 1, l.c[IL_DOUBLES] = 1, l.c[IL_HOME_RUNS] = 1, l.c[IL_HITS] = 3;
    GameStatsTeam* home = GStats_GetTeamBlock(1);
    home->lineCount = 2;
    // The two lines' bytes add up to the 9 expected in OSTAT_OPP_PITCHING.
    home->lines[0].b[45] = 5;
    home->lines[1].b[45] = 4;
  }
  std::vector<u8> teams_;
  // Backing memory of pool_, which must outlive every allocation made from it.
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};

TEST_F(OnlineStatsTest, OutcomesInOrder) {
  struct Case {
    const char* what;
    int won, lost, ended, linkLost, quitAgreed;
    i32 inning;
    u32 wins, losses, forfeits;  // at level 2, and in the statistics words 10-12
    bool points;
  };
  // Five and six innings bracket the point from which a win counts, whether played out or given by
  // a lost link. A loss counts as early as the third. Losing without the match having ended makes
  // it a forfeit, and an agreed quit cancels the win even in the seventh.
  const Case cases[] = {
      {"a win before the sixth", 1, 0, 1, 0, 0, 5, 0, 0, 0, false},
      {"a win after the sixth", 1, 0, 1, 0, 0, 6, 1, 0, 0, true},
      {"ended by consent", 1, 0, 1, 1, 1, 7, 0, 0, 0, false},
      {"a normal loss", 0, 1, 1, 0, 0, 3, 0, 1, 0, true},
      {"a forfeit", 0, 1, 0, 0, 0, 9, 0, 0, 1, true},
      {"the link lost before the sixth", 0, 0, 0, 1, 0, 5, 0, 0, 0, false},
      {"the link lost after the sixth", 0, 0, 0, 1, 0, 6, 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    // Each case needs empty totals and cleared flags, since the fixture's own pass covers only the
    // first.
    SetUp();
    PlayTo(c.inning);
    // The in-match dialogs' words (the opponent's forfeit sets the won word).
    OnlineDlgState* dlg = OnlineDlg_GetState();
    dlg->local_won = static_cast<u8>(c.won), dlg->local_lost = static_cast<u8>(c.lost);
    dlg->opponent_link_lost = static_cast<u8>(c.linkLost), dlg->quit_agreed = static_cast<u8>(c.quitAgreed);
    Online_SetMatchEnded(c.ended);
    OnlineStats_AccountMatch();
    const u32* r = OnlineStats_GetResults();
    const u32* s = OnlineStats_GetStats();
    // The outcomes lie five words apart in the results: wins are checked at 1 and 4, losses at 6
    // and 9, forfeits at 11 and 14.
    EXPECT_EQ(r[1], c.wins) << c.what;
    EXPECT_EQ(r[4], c.wins) << c.what;
    EXPECT_EQ(r[6], c.losses) << c.what;
    EXPECT_EQ(r[9], c.losses) << c.what;
    EXPECT_EQ(r[11], c.forfeits) << c.what;
    EXPECT_EQ(r[14], c.forfeits) << c.what;
    EXPECT_EQ(s[OSTAT_WINS], c.wins) << c.what;
    EXPECT_EQ(s[OSTAT_LOSSES], c.losses) << c.what;
    EXPECT_EQ(s[OSTAT_FORFEITS], c.forfeits) << c.what;
    EXPECT_EQ(s[OSTAT_RANKING_POINTS] != 0, c.points) << c.what;
    // A match with no counted outcome, such as one ended by consent, still adds to the games
    // played.
    EXPECT_EQ(s[OSTAT_GAMES], 1u) << c.what << ": the game counts";
    // Accounting uses up the match flags, so they cannot leak into the next match.
    EXPECT_EQ(Online_GetMatchEnded(), 0) << c.what;
    EXPECT_EQ(OnlineDlg_IsOpponentLinkLost(), 0) << c.what;
  }
}

TEST_F(OnlineStatsTest, AccumulatedFiguresAndRatios) {
  PlayTo(6);
  Online_SetLocalWon(1);
  OnlineStats_AccountMatch();
  // The pointer is read again after the second SetUp below, so the test relies on the statistics
  // staying at one address.
  const u32* s = OnlineStats_GetStats();
  struct Int {
    int word;
    i32 value;
  };
  // Innings are 9 although play reached only the sixth. The 133 points equal 200 x 6/9 cut to a
  // whole number, just as the ranking test's 22 equals 200 x 1/9.
  const Int ints[] = {{OSTAT_GAMES, 1},      {OSTAT_INNINGS, 9},   {OSTAT_RUNS, 4},         {OSTAT_HITS, 3},
                      {OSTAT_AT_BATS, 7},    {OSTAT_TOTAL_BASES, 7}, {OSTAT_HIT_BY_PITCH, 1}, {OSTAT_WALKS, 2},
                      {OSTAT_OPP_PITCHING, 9}, {OSTAT_LINE_BYTE7, 3}, {OSTAT_RATING_SUM, -3},
                      {OSTAT_RANKING_POINTS, 133}};
  // The words are unsigned, and the cast brings the rating sum back to -3.
  for (const Int& i : ints) EXPECT_EQ(static_cast<i32>(s[i.word]), i.value) << "word " << i.word;
  struct Float {
    int word;
    f32 value;
  };
  // Slugging is 7 bases over 7 at-bats. On-base is (3 hits + 2 walks + 1 hit batter) / 10 = 0.6,
  // which makes the sum 1.6.
  const Float reals[] = {{OSTAT_INNINGS_PER_GAME, 9.0f}, {OSTAT_RUNS_PER_NINE, 4.0f}, {OSTAT_AVERAGE, 3.0f / 7.0f},
                         {OSTAT_SLUGGING, 1.0f},         {OSTAT_SLUGGING_ON_BASE, 1.6f}, {OSTAT_LINE_BYTE9, 1.0f},
                         {OSTAT_HOME_RUNS, 1.0f},        {OSTAT_PITCHING_PER_NINE, 9.0f},
                         {OSTAT_LINE_BYTE7_PER_NINE, 3.0f}, {OSTAT_TEAM_RATING, -3.0f}};
  for (const Float& f : reals) EXPECT_FLOAT_EQ(Real(s[f.word]), f.value) << "word " << f.word;
  // Divisors of 0: the whole values.
  SetUp();
  // Plate appearances stay 0 as well, so both the per-nine and the per-at-bat divisors are 0.
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_INNINGS] = 0;
  gGameStats.inning = 1;
  GStats_GetTeamBlock(0)->inning = 1;
  GStats_GetTeamBlock(0)->innings[0].c[IL_HITS] = 2;
  GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = 3;
  OnlineStats_AccountMatch();
  EXPECT_FLOAT_EQ(Real(s[OSTAT_AVERAGE]), 2.0f) << "no at-bats: the hit count";
  EXPECT_FLOAT_EQ(Real(s[OSTAT_RUNS_PER_NINE]), 27.0f) << "no innings: 9 x the runs";
  EXPECT_FLOAT_EQ(Real(s[OSTAT_SLUGGING_ON_BASE]), 2.0f + 2.0f) << "slugging and on-base, each the whole value";
}

TEST_F(OnlineStatsTest, RankingPoints) {
  struct Case {
    int won;
    u32 own, opp;
    i32 inning;
    u32 gain;
  };
  // won, own points, the opponent's, innings reached of 9 -> points gained
  const Case cases[] = {
      {1, 2699, 0, 9, 12},   {1, 2700, 0, 9, 0},   {1, 2701, 0, 9, 0},      // over a weaker opponent
      {1, 0, 2699, 9, 349},  {1, 0, 2700, 9, 350}, {1, 0, 2701, 9, 349},    // over a stronger one
      {0, 2694, 0, 9, 6},    {0, 2695, 0, 9, 6},   {0, 2696, 0, 9, 6},      // a loss, d 2,699-2,701 after the 5
      {0, 0, 2704, 9, 10},   {0, 0, 2705, 9, 5},   {0, 0, 2706, 9, 5},      // a loss to a stronger one
      {1, 0, 0, 1, 22},      {0, 0, 0, 1, 7},                               // f of 1/9
      {1, 0x8000000Au, 10, 9, 0}, {1, 10, 0x8000000Au, 9, 349},             // compared unsigned
  };
  for (const Case& c : cases) {
    OnlineStats_Clear();
    gGameStats.inning = c.inning;
    // Set after the clear, which would wipe it. Calling the rank update directly leaves out the
    // outcome rules, so only the points formula is tested.
    OnlineStats_GetStats()[OSTAT_RANKING_POINTS] = c.own;
    OnlineStats_SetOpponentPoints(static_cast<i32>(c.opp));
    OnlineStats_UpdateRank(c.won);
    // The gain is an unsigned difference, so it holds for totals above 0x7FFFFFFF too. Read as
    // signed, 0x8000000A would be negative and turn the stronger side into the weaker.
    EXPECT_EQ(OnlineStats_GetStats()[OSTAT_RANKING_POINTS] - c.own, c.gain)
        << (c.won ? "win" : "loss") << " own " << c.own << " opp " << c.opp << " inning " << c.inning;
  }
}

TEST_F(OnlineStatsTest, ALevelZeroMatchChangesNothing) {
  // The same nine-inning win would count at level 2; the category alone makes the difference.
  Online_GetLobbySelectScreen()->category = 0;
  PlayTo(9);
  Online_SetLocalWon(1);
  OnlineStats_AccountMatch();
  const std::vector<u32> zeros(ONLINE_STATS_WORDS, 0);
  EXPECT_EQ(std::vector<u32>(OnlineStats_GetStats(), OnlineStats_GetStats() + ONLINE_STATS_WORDS), zeros);
  EXPECT_EQ(OnlineStats_GetResults()[4], 0u);
  EXPECT_EQ(OnlineStats_IsUnranked(), 1);
  // With nothing to send, the uploads and the poll still answer 1, so a caller waiting on them
  // goes on as after a finished upload.
  EXPECT_EQ(OnlineStats_UploadResults(), 1);
  EXPECT_EQ(OnlineStats_UploadStats(), 1);
  EXPECT_EQ(OnlineStats_PollUpload(), 1);
  EXPECT_EQ(StatsServer_GetClient()->state, STATS_IDLE) << "nothing was sent";
}

TEST_F(OnlineStatsTest, RequestsAgainstOurServer) {
  StatsServerData seed;
  for (const char* name : {"Abner", "Casey", "Flynn"}) {
    // Each value carries its owner and its index: Flynn's word 10 is 70 x 100 + 10 = 7010. A
    // mixed-up row or column therefore shows.
    for (int i = 0; i < 25; ++i) seed[name][1][static_cast<u32>(i)] = {1, static_cast<u32>(name[0] * 100 + i)};
    // The two topmost keys come back as words 25 and 26 of a row, after the 25 ordinary ones.
    seed[name][1][0xFFFFFFFEu] = {1, static_cast<u32>(name[0])};
    seed[name][1][0xFFFFFFFFu] = {1, 77};
  }
  // Declared before the server, so the folder is removed only after the server has stopped.
  HttpDataDir seedDir;
  ASSERT_TRUE(StatsServer_WriteDataFile(seedDir.Folder() + "/seed.dat", seed));
  StatsServerConfig config;
  config.seed_file = seedDir.Folder() + "/seed.dat";
  StatsServerRun server(config, {"Casey"});
  // The leader board: names and their 27 values, the highest points first.
  ASSERT_EQ(OnlineStats_RequestLeaderboard(1, nullptr, 1), 1);
  // A request only starts the exchange; it has to be driven to its end before the read call has a
  // reply to work on.
  ASSERT_EQ(StatsTest_Drive(), 0);
  ASSERT_EQ(OnlineStats_ReadLeaderboard(), 3);
  EXPECT_STREQ(OnlineStats_GetLeaderRow(0)->name, "Flynn");
  EXPECT_STREQ(OnlineStats_GetLeaderRow(2)->name, "Abner");
  // Wins are word 10 and forfeits word 12 of a row, the same places as in the player's own
  // statistics.
  EXPECT_EQ(OnlineStats_GetLeaderWins(0), static_cast<u32>('F' * 100 + 10));
  EXPECT_EQ(OnlineStats_GetLeaderForfeits(1), static_cast<u32>('C' * 100 + 12));
  EXPECT_EQ(OnlineStats_GetLeaderRow(1)->words[25], static_cast<u32>('C'));
  EXPECT_EQ(OnlineStats_GetLeaderRow(1)->words[26], 77u);
  // The league records: the current block's text byte 32 and word 14 are
  // cleared before the store.
  for (int b = 0; b < ONLINE_LEAGUE_BLOCKS; ++b)
    for (int w = 0; w < ONLINE_LEAGUE_WORDS; ++w) OnlineStats_GetLeagueBlock(b)[w] = static_cast<u32>(0x100 * b + w + 1);
  // Selects the one block that the post changes; the others must come back untouched.
  OnlineStats_SetCurrentLeague(2);
  ASSERT_EQ(OnlineStats_PostLeagueRecords("Casey"), 1);
  ASSERT_EQ(StatsTest_Drive(), 0);
  // Drops the client's state from the post, so the records read next come from a fresh exchange.
  StatsServer_Reset();
  ASSERT_EQ(OnlineStats_RequestLeagueRecords("Casey"), 1);
  ASSERT_EQ(StatsTest_Drive(), 0);
  u32 league[ONLINE_LEAGUE_BLOCKS * ONLINE_LEAGUE_WORDS];
  OnlineStats_ReadLeagueRecords(league);
  for (int b = 0; b < ONLINE_LEAGUE_BLOCKS; ++b) {
    for (int w = 0; w < ONLINE_LEAGUE_WORDS; ++w) {
      // No word is 0 to begin with, so a cleared one stands out.
      u32 expected = static_cast<u32>(0x100 * b + w + 1);
      if (b == 2 && w == 14) expected = 0;
      // Text byte 32 is the lowest byte of word 8, as 32 / 4 = 8 on a little-endian machine: 0x209
      // becomes 0x200.
      if (b == 2 && w == 8) expected &= 0xFFFFFF00u;
      EXPECT_EQ(league[b * ONLINE_LEAGUE_WORDS + w], expected) << "block " << b << " word " << w;
    }
  }
  // The user's statistics of level 1 back as fetched.
  ASSERT_EQ(OnlineStats_RequestStats("Casey", 1), 1);
  ASSERT_EQ(StatsTest_Drive(), 0);
  u32 stats[ONLINE_STATS_WORDS];
  OnlineStats_ReadStats(stats);
  // Casey's word 3 is 67 x 100 + 3 = 6703, which shows that neither another name's nor another
  // index's value was taken.
  EXPECT_EQ(stats[3], static_cast<u32>('C' * 100 + 3));
  EXPECT_EQ(stats[25], static_cast<u32>('C'));
  EXPECT_EQ(stats[26], 77u);
}

}  // namespace
