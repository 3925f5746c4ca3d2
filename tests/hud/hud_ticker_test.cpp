// The score and news ticker: the checked read of its block, the made-up
// slate, the season's day, the score and extra lines, and the advance.
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "../../tools/discbuild/discbuild.h"

#include "base/rand.h"
#include "core/appdir.h"
#include "game/control.h"
#include "game/onfield.h"
#include "hud/hud_pause.h"
#include "input/pad.h"
#include "hud/ticker.h"
#include "hud_fixture.h"
#include "playoffs_fixture.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/neighbours.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/statsdb_local.h"
#include "save/stickyram.h"
#include "season/sim.h"
#include "season_fixture.h"

namespace {

// A hex escape takes in every hex digit that follows it, and the C of "Club" is one. A literal
// that puts a team name right after the switch must therefore be split in two, as in the FINAL row
// of the score line cases.
constexpr char C9[] = "\x03\x09";  // the highlight colour switch
constexpr char C1[] = "\x03\x01";  // back to plain

// Player ids of the fixture's league table; a ref is the index + 1.
enum : i32 { WINNER = 0, LOSER, SAVER, AWAY_STARTER, HOME_STARTER, STAR, PLAYER_COUNT };

// Gives the ticker a block, a team table and a player table in plain memory. A test writes entries
// and counts into block_, starts the ticker, and then plays the parts of the movie and the timer
// itself: Settle() moves the loops to their requests and Expire() ends the display, so that
// HUD_AdvanceTicker can take the next step. The results are read from gHud and the film loop
// requests.
class TickerTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    block_.assign(TICKER_BLOCK_SIZE, 0);
    // The ticker works directly in block_'s storage, which is why later writes to the vector reach
    // it. The vector must not be resized or reassigned while it is in use.
    Ticker_UseBlock(block_.data());
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    for (i32 t = 0; t < TICKER_TEAM_COUNT; ++t) {
      u8* team = teams_.data() + STATS_FILE_HEADER_SIZE + t * TEAM_RECORD_SIZE;
      char name[17];
      std::snprintf(name, sizeof name, "Club%02d", static_cast<int>(t));
      std::memcpy(team + TR_NAME, name, 16);
      // Teams 0 to 15 form one league and 16 to 29 the other. The slate's game counts and the
      // league art both depend on this uneven split of 16 and 14.
      team[TR_LEAGUE] = t < 16 ? 'N' : 'A';
      team[TR_TIME_ZONE] = 'E';
    }
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    const char* names[PLAYER_COUNT] = {"Wade Winner", "Lou Loser", "Sam Saver", "Al Away", "Hal Home", "Stu Star"};
    players_.assign(STATS_FILE_HEADER_SIZE + PLAYER_COUNT * PLAYER_RECORD_SIZE, 0);
    // The table's header holds the player count. With PLAYER_COUNT written here, references 1 to
    // PLAYER_COUNT resolve and the next one does not.
    WriteLE32(players_.data() + STATS_FILE_COUNT_OFFSET, PLAYER_COUNT);
    for (i32 i = 0; i < PLAYER_COUNT; ++i) {
      auto* r = reinterpret_cast<PlayerRecord*>(players_.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
      // The numbers are staggered by index so that a line shows whose record it was built from.
      // SAVER, index 2, has id 102, 12 wins, 7 losses and 22 saves.
      PR_SetI16(r, PR_PLAYER_ID, 100 + i);
      PR_SetI8(r, PR_POSITION, i == STAR ? 6 : 1);
      PR_SetText(r, PR_NAME, 24, names[i]);
      PR_SetI8(r, PR_WINS, 10 + i);
      PR_SetI8(r, PR_LOSSES, 5 + i);
      PR_SetI8(r, PR_SAVES, 20 + i);
    }
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
    SeasonFixture_Reset();
    Playoffs_Detach();
    SetOption(2);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_CONDITIONS, 1);  // a 7:05 p.m. home start
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_TEAM, 7);
    gAppDirector.current = APPDIR_MODE_GAME;
    gGame.inning = 1;
    // The ticker's loops are not reset with the HUD.
    FilmLoopState* loops = HUD_LoopTable();
    for (i32 loop = 19; loop <= 21; ++loop) loops[loop].state = loops[loop].request = 0;
  }
  void TearDown() override {
    // Unhooks the block while block_ still exists; the vector is freed after TearDown, and the
    // ticker would be left with a dangling pointer.
    Ticker_UseBlock(nullptr);
    // Some tests detach the season themselves, but a failed ASSERT leaves a test early, so it is
    // repeated here.
    Season_Detach();
    gAppDirector.current = APPDIR_MODE_NULL;
    StatsDB_ForgetForTests();
    HudTest::TearDown();
  }

  static void SetOption(i32 option) { WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_TICKER, option); }
  void SetCounts(i32 entries, i32 news) {
    // Writes the counts without any check, which lets the tests plant negative and oversized
    // values.
    WriteLE32(block_.data() + TICKER_ENTRY_COUNT, static_cast<u32>(entries));
    WriteLE32(block_.data() + TICKER_NEWS_COUNT, static_cast<u32>(news));
  }
  u8* Entry(i32 i) { return block_.data() + i * TICKER_ENTRY_SIZE; }
  // A game of `innings` innings, each side scoring its runs in the first
  // innings listed.
  u8* PutGame(i32 i, i32 home, i32 away, i32 innings, i32 start, std::vector<i32> homeRuns = {},
              std::vector<i32> awayRuns = {}) {
    u8* e = Entry(i);
    // Clearing the whole entry drops player references, save and star flags left by an earlier
    // game in the same slot. Innings without a listed run count stay at 0.
    std::memset(e, 0, TICKER_ENTRY_SIZE);
    WriteLE32(e + GSUMMARY_TEAM, static_cast<u32>(home));
    WriteLE32(e + GSUMMARY_OPPONENT, static_cast<u32>(away));
    WriteLE32(e + GSUMMARY_INNING, static_cast<u32>(innings));
    WriteLE16(e + GSUMMARY_START_TIME, static_cast<u16>(start));
    // The run lists are not checked against the room in a line score, which holds 25 innings, so a
    // caller must keep them within that.
    for (size_t k = 0; k < homeRuns.size(); ++k) e[GSUMMARY_HOME_LINE_SCORE + k] = static_cast<u8>(homeRuns[k]);
    for (size_t k = 0; k < awayRuns.size(); ++k) e[GSUMMARY_VISITOR_LINE_SCORE + k] = static_cast<u8>(awayRuns[k]);
    return e;
  }
  // Takes an index into the league table and stores it plus 1, because a reference of 0 means no
  // player.
  static void PutPlayer(u8* entry, u32 at, i32 player) { WriteLE32(entry + at, static_cast<u32>(player + 1)); }
  // The movie settles every ticker loop on its request.
  static void Settle() {
    FilmLoopState* loops = HUD_LoopTable();
    // No movie runs in these tests to carry a request over into a state, so this has to be done by
    // hand between a request and the next advance.
    for (i32 loop = 19; loop <= 21; ++loop) loops[loop].state = loops[loop].request;
  }
  // The score ticker's display runs out.
  static void Expire() { HUD_StopDisplay(0); }
  // Slots 0 and 1 hold the long away and home lines, 2 and 3 the short ones. Returning a
  // std::string makes the checks compare text, not pointers.
  static std::string Line(i32 i) { return gHud.tickerLines[i]; }

  std::vector<u8> block_;
  std::vector<u8> players_;
};

TEST_F(TickerTest, ALoadedBlockIsReadChecked) {
  struct Case {
    const char* what;
    i32 entries, news;
    i32 readEntries, readNews;
  };
  // A count out of range reads as 0 and is not cut to the maximum: 16 entries read as none, not as
  // 15.
  const Case cases[] = {
      {"in range", 15, 50, 15, 50},      {"none", 0, 0, 0, 0},
      {"negative", -1, -7, 0, 0},        {"one past", 16, 51, 0, 0},
      {"huge", 0x7fffffff, 1 << 30, 0, 0},
  };
  for (const Case& c : cases) {
    SetCounts(c.entries, c.news);
    EXPECT_EQ(Ticker_GetEntryCount(), c.readEntries) << c.what;
    EXPECT_EQ(Ticker_GetNewsCount(), c.readNews) << c.what;
  }

  // Entries: a team outside 0-29 or more innings than a line holds is skipped.
  struct EntryCase {
    const char* what;
    i32 home, away, innings;
    bool read;
  };
  const EntryCase entries[] = {
      {"a game", 3, 20, 9, true},           {"not started", 3, 20, 0, true},
      {"25 innings", 3, 20, 25, true},      {"26 innings", 3, 20, 26, false},
      {"negative innings", 3, 20, -1, false}, {"home team 30", 30, 20, 9, false},
      {"away team -1", 3, -1, 9, false},    {"away team 29", 0, 29, 9, true},
  };
  // One slot is enough, since each row rewrites entry 0. The count of 1 is also what makes index 1
  // fall past the end below.
  SetCounts(1, 0);
  for (const EntryCase& c : entries) {
    PutGame(0, c.home, c.away, c.innings, 1905);
    EXPECT_EQ(Ticker_GetEntry(0) != nullptr, c.read) << c.what;
  }
  EXPECT_EQ(Ticker_GetEntry(1), nullptr) << "past the count";
  EXPECT_EQ(Ticker_GetEntry(-1), nullptr);

  // Player references: the league table only, and only within it.
  u8* e = PutGame(0, 3, 20, 9, 1905);
  struct RefCase {
    u32 ref;
    bool resolves;
  };
  // With six players, references 1 to 6 resolve. 0 means none, 7 is one past the table, and a
  // reference of the other kind, built on GSTATS_REF_GAME, is refused even though it isn't zero.
  const RefCase refs[] = {{0, false}, {1, true}, {PLAYER_COUNT, true}, {PLAYER_COUNT + 1, false},
                          {GSTATS_REF_GAME + 1, false}, {0xffffffffu, false}};
  for (const RefCase& c : refs) {
    WriteLE32(e + GSUMMARY_WINNER, c.ref);
    EXPECT_EQ(TickerEntry_Player(e, GSUMMARY_WINNER) != nullptr, c.resolves) << "ref " << c.ref;
  }

  // News references hold a ring slot + 1; the subject is looked up by id.
  std::memset(Season_GetNewsBuffer(), 0, NEWS_BUFFER_SIZE);
  auto* ring = reinterpret_cast<NewsEntry*>(Season_GetNewsBuffer() + NEWS_HEADER_SIZE);
  // Slot 5 is the one that reference 6 names in the rows below.
  WriteLE16(ring[5].kind, 3);
  const struct {
    u32 ref;
    i32 subject;
    bool item, hasSubject;
  } news[] = {{0, 100, false, false},     {6, 100, true, true},    {6, 99, true, false},
              {6, -1, true, false},       {NEWS_SLOTS, 101, true, true}, {NEWS_SLOTS + 1, 101, false, false},
              {0x80000000u, 101, false, false}};
  SetCounts(0, 1);
  for (const auto& c : news) {
    // The subject depends on the item: with reference 0 or one past the ring, no subject is
    // returned even though the player id exists. The other way round, an unknown id such as 99
    // loses only the subject and the item is still read.
    WriteLE32(block_.data() + TICKER_NEWS_REFS, c.ref);
    WriteLE32(block_.data() + TICKER_NEWS_SUBJECTS, static_cast<u32>(c.subject));
    EXPECT_EQ(Ticker_GetNews(0) != nullptr, c.item) << "ref " << c.ref;
    EXPECT_EQ(Ticker_GetNewsSubject(0) != nullptr, c.hasSubject) << "ref " << c.ref << " id " << c.subject;
  }
  EXPECT_EQ(Ticker_GetNews(1), nullptr) << "past the count";
}

TEST_F(TickerTest, AMadeUpSlateNeverRepeatsATeamOrUsesTheLiveGames) {
  struct Case {
    const char* what;
    i32 teamA, teamB;
    i32 games;
    i32 firstLeagueGames;  // games inside 0-15; -1: across the leagues
  };
  // The counts follow from the teams left over. With one live team from each league, 15 and 13
  // remain, so 13 games cross the leagues and two teams sit out. With both from 0-15, 14 and 14
  // remain and give 7 + 7 games. With both from 16-29, 16 and 12 remain and give 8 + 6.
  const Case cases[] = {
      {"across the leagues", 3, 20, 13, -1},
      {"across, the other way", 29, 0, 13, -1},
      {"both in 0-15", 3, 7, 14, 7},
      {"both in 16-29", 18, 25, 14, 8},
  };
  for (u32 seed = 1; seed <= 20; ++seed) {
    for (const Case& c : cases) {
      // Seeded anew for each case, so a failure can be repeated from the seed in its message
      // without running the cases before it.
      Rand_Seed(&gRandSecond, seed);
      u8* pregame = Pregame_GetSettings();
      // The mode 4 and the users 11 and 12 are markers: building the slate must leave these
      // settings as it found them, which is checked at the end of the loop.
      pregame[PREGAME_OFFSET_GAME_MODE] = 4;
      WriteLE32(pregame + PREGAME_OFFSET_AWAY_USER, 11);
      WriteLE32(pregame + PREGAME_OFFSET_HOME_USER, 12);
      StandIn_ClearLog();
      Ticker_BuildEntries(c.teamA, c.teamB);
      ASSERT_EQ(Ticker_GetEntryCount(), c.games) << c.what << ", seed " << seed;
      EXPECT_EQ(Ticker_GetNewsCount(), 0);
      // Starting the set with the two live teams lets one check cover both rules: insert fails for
      // a repeated team and for a team that is already playing.
      std::set<i32> seen = {c.teamA, c.teamB};
      i32 inFirst = 0;
      for (i32 i = 0; i < c.games; ++i) {
        const u8* e = Ticker_GetEntry(i);
        ASSERT_NE(e, nullptr);
        const i32 home = TickerEntry_HomeTeam(e), away = TickerEntry_AwayTeam(e);
        EXPECT_TRUE(seen.insert(home).second) << c.what << ": team " << home << " twice";
        EXPECT_TRUE(seen.insert(away).second) << c.what << ": team " << away << " twice";
        const bool homeFirst = home < 16, awayFirst = away < 16;
        if (c.firstLeagueGames < 0) {
          EXPECT_NE(homeFirst, awayFirst) << c.what << ": game " << i << " stays in one league";
        } else {
          EXPECT_EQ(homeFirst, awayFirst) << c.what << ": game " << i << " crosses the leagues";
          // The first league's games come first.
          EXPECT_EQ(homeFirst, i < c.firstLeagueGames) << c.what << ": game " << i;
          inFirst += homeFirst ? 1 : 0;
        }
        const i32 start = TickerEntry_StartTime(e);
        // A made-up game starts either at 7:05 p.m. or at 1:05 p.m.
        EXPECT_TRUE(start == 1905 || start == 1305) << start;
        EXPECT_EQ(TickerEntry_Innings(e), 0) << "nothing is played yet";
      }
      if (c.firstLeagueGames >= 0) {
        EXPECT_EQ(inFirst, c.firstLeagueGames) << c.what;
      }
      // The set-up is as it was.
      EXPECT_EQ(pregame[PREGAME_OFFSET_GAME_MODE], 4);
      EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_AWAY_USER), 11u);
      EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_HOME_USER), 12u);
    }
  }
}

TEST_F(TickerTest, ThePlayoffsAndASeasonAtItsMarkKeepNothing) {
  // Plants counts that are in range, so the zeros read below have to come from the build and not
  // from an empty block.
  SetCounts(4, 9);
  for (i32 i = 0; i < 4; ++i) PutGame(i, 1, 2, 9, 1905);
  {
    // The inner scope ends the playoffs before the season half of the test, which would otherwise
    // not be testing the season rule.
    PlayoffsFixture playoffs;
    Ticker_BuildEntries(3, 20);
    EXPECT_EQ(Ticker_GetEntryCount(), 0);
    EXPECT_EQ(Ticker_GetNewsCount(), 0);
  }

  SetCounts(4, 9);
  SeasonFixture season;
  season.Today(9, 3, 2359);  // today at the end of the last regular day
  season.Attach();
  Ticker_BuildEntries(3, 20);
  EXPECT_EQ(Ticker_GetEntryCount(), 0);
  EXPECT_EQ(Ticker_GetNewsCount(), 0);
}

TEST_F(TickerTest, InASeasonAnEarlierDaysEntriesDropWhenALaterGameIsAdded) {
  SeasonFixture season;  // the regular season runs to October
  u8* game = season.Game(4, 3, 1310, 9, 21);
  season.Select(game);
  season.Attach();
  u8* pregame = Pregame_GetSettings();
  // A played game counts only if its teams match the set-up, so 9 and 21 here have to agree with
  // bytes 8 and 9 of the schedule record.
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, 9);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, 21);
  // Rewrites the one selected record in place, so that each call poses as the next game played.
  // Months count from 0: 4 is May and 5 is June.
  auto schedule = [&](i32 month, i32 day, i32 time) {
    game[1] = static_cast<u8>(month);
    game[2] = static_cast<u8>(day);
    WriteLE16(game + 4, static_cast<u16>(time));
    game[8] = 9;
    game[9] = 21;
  };
  struct Step {
    i32 month, day;
    i32 entriesAfter;
  };
  // Two games on May 3, a third on May 3, then May 4 starts a new day; a
  // game on May 2 (an earlier day) only joins.
  const Step steps[] = {{4, 3, 1}, {4, 3, 2}, {4, 3, 3}, {4, 4, 1}, {4, 4, 2}, {4, 2, 3}, {5, 1, 1}};
  // Only a later day clears the list. May 4 drops the three games of May 3 and leaves 1 entry, the
  // game of May 2 joins as the third, and June 1 starts again at 1.
  for (const Step& s : steps) {
    schedule(s.month, s.day, 1310);
    Ticker_AddPlayedGame();
    EXPECT_EQ(Ticker_GetEntryCount(), s.entriesAfter) << "month " << s.month << " day " << s.day;
    const u8* last = Ticker_GetEntry(Ticker_GetEntryCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(TickerEntry_StartTime(last), 1310) << "the schedule's start time";
    EXPECT_EQ(last[GSUMMARY_SCHEDULE + 2], s.day);
  }
  // At most 15 entries: further games of the day are not added.
  for (i32 i = 0; i < 20; ++i) Ticker_AddPlayedGame();
  EXPECT_EQ(Ticker_GetEntryCount(), TICKER_MAX_ENTRIES);
  // A game of other teams than the set-up's is not one of the season's two.
  schedule(6, 1, 1310);
  // The date is a later day, which would cut the list to 1 if the game were accepted. The count
  // staying at 15 therefore shows that it was turned away for its teams, not for lack of room.
  game[8] = 10;
  Ticker_AddPlayedGame();
  EXPECT_EQ(Ticker_GetEntryCount(), TICKER_MAX_ENTRIES);
}

TEST_F(TickerTest, ScoreLinesFollowTheLiveGamesClock) {
  // The live game starts at 7:05 p.m. (a night game at an Eastern park).
  struct Case {
    const char* what;
    i32 liveInning, start, innings;
    const char* time;
    const char* away;  // long away line
    const char* home;
    const char* awayShort;
  };
  // Runs: away 1 in each of innings 1-9, home 2 in each.
  const Case cases[] = {
      {"same start, top of the live inning", 3, 1905, 9, "Top 3rd", "Club20  3", "Club03  4", "T20  3"},
      {"20 units ahead is one inning", 3, 1885, 9, "Top 4th", "Club20  4", "Club03  6", "T20  4"},
      {"11 past shows the bottom half", 3, 1894, 9, "Bottom 3rd", "Club20  3", "Club03  6", "T20  3"},
      {"10 past is still the top", 3, 1895, 9, "Top 3rd", "Club20  3", "Club03  4", "T20  3"},
      {"first inning", 1, 1905, 9, "Top 1st", "Club20  1", "Club03  0", "T20  1"},
      {"second inning", 2, 1905, 9, "Top 2nd", "Club20  2", "Club03  2", "T20  2"},
      {"a later game shows its start", 1, 1935, 9, "7:35 p.m.", "Club20", "Club03", "T20"},
      {"an afternoon start", 1, 2105, 9, "9:05 p.m.", "Club20", "Club03", "T20"},
      {"past its innings: final", 9, 1305, 9, "FINAL", "Club20  9", "\x03\x09" "Club03  18\x03\x01", "T20  9"},
  };
  SetCounts(1, 0);
  for (const Case& c : cases) {
    // The game's inning is the live inning plus one for each 20 that it started earlier, with
    // start times taken as plain numbers. For start 1885 and live inning 3 that is 1905 - 1885 =
    // 20, the top of the 4th: away has batted four times for 4 runs, home three times for 6. For
    // 1894 the rest of 11 shows the bottom of the 3rd, where home's third inning counts too,
    // giving 6 instead of 4.
    PutGame(0, 3, 20, c.innings, c.start, std::vector<i32>(9, 2), std::vector<i32>(9, 1));
    gGame.inning = c.liveInning;
    SetOption(1);
    HUD_StopTicker();
    // With no movie to settle the loop, its state is cleared by hand so that each row starts from
    // a ticker that is down.
    HUD_LoopTable()[19].state = 0;
    HUD_StartTicker();
    EXPECT_STREQ(gHud.tickerTime, c.time) << c.what;
    EXPECT_EQ(Line(0), c.away) << c.what;
    EXPECT_EQ(Line(2), c.awayShort) << c.what;
    EXPECT_EQ(Line(1), c.home) << c.what;
  }
}

TEST_F(TickerTest, StartTextsAndTheWinnersColours) {
  // The start time as a clock: morning, noon hour and afternoon.
  SeasonFixture season;
  season.Select(season.Game(3, 5, 905, 20, 3));  // the live game began at 9:05 a.m.
  season.Attach();
  struct TimeCase {
    i32 start;
    const char* text;
  };
  // The live game began at 905, before all of these, so none of them has started in its first
  // inning and the clock text is shown instead of an inning. Noon stays 12 and turns to p.m.
  const TimeCase times[] = {{1905, "7:05 p.m."}, {1305, "1:05 p.m."}, {1105, "11:05 a.m."},
                            {1200, "12:00 p.m."}, {1009, "10:09 a.m."}};
  SetCounts(1, 0);
  gGame.inning = 1;
  for (const TimeCase& c : times) {
    PutGame(0, 3, 20, 9, c.start);
    HUD_StopTicker();
    HUD_LoopTable()[19].state = 0;
    HUD_StartTicker();
    EXPECT_STREQ(gHud.tickerTime, c.text) << c.start;
    // An inning of 0 goes with a game that has not begun.
    EXPECT_EQ(gHud.tickerInning, 0);
  }
  // Without the season the live start is 1905 again. A game from 1305 is then 600 ahead, far past
  // its nine innings, which makes the rows below finals.
  Season_Detach();

  // Final games: the winner's lines in colour 9; a tie goes to the home side.
  struct FinalCase {
    const char* what;
    i32 home, away;
    i32 winner;
  };
  // The winner is 1 for the home side and 0 for the away side. At 4-4 it is 1, so a tie colours
  // the home lines.
  const FinalCase finals[] = {{"home wins", 5, 2, 1}, {"away wins", 2, 5, 0}, {"tied", 4, 4, 1}};
  gGame.inning = 9;
  for (const FinalCase& c : finals) {
    PutGame(0, 3, 20, 9, 1305, {c.home}, {c.away});
    HUD_StopTicker();
    HUD_LoopTable()[19].state = 0;
    HUD_StartTicker();
    EXPECT_STREQ(gHud.tickerTime, "FINAL") << c.what;
    EXPECT_EQ(gHud.tickerWinner, c.winner) << c.what;
    const std::string home = "Club03  " + std::to_string(c.home), away = "Club20  " + std::to_string(c.away);
    // The colour switch wraps the whole line, name and score, and only on the winner's side; the
    // other line stays plain.
    EXPECT_EQ(Line(1), c.winner == 1 ? C9 + home + C1 : home) << c.what;
    EXPECT_EQ(Line(0), c.winner == 0 ? C9 + away + C1 : away) << c.what;
    const std::string shortHome = "T03  " + std::to_string(c.home);
    EXPECT_EQ(Line(3), c.winner == 1 ? C9 + shortHome + C1 : shortHome) << c.what;
  }
}

TEST_F(TickerTest, ExtraLinesNameThePitchersAndTheStars) {
  gGame.inning = 9;
  SetCounts(2, 0);
  // A final with a save and a star on each side; then a game in progress.
  u8* final = PutGame(0, 3, 20, 9, 1305, {3}, {1});
  PutPlayer(final, GSUMMARY_WINNER, WINNER);
  PutPlayer(final, GSUMMARY_LOSER, LOSER);
  PutPlayer(final, GSUMMARY_SAVER, SAVER);
  WriteLE32(final + GSUMMARY_HAS_SAVE, 1);
  // The same player stands on both sides. The two lines can still be told apart, because they are
  // headed by the team and not by the player's name.
  for (const u32 side : {GSUMMARY_VISITOR_BATTER, GSUMMARY_HOME_BATTER}) PutPlayer(final, side, STAR);
  // The star needs its flag as well as its reference; both are set here for each side.
  WriteLE32(final + GSUMMARY_VISITOR_BATTER_SET, 1);
  WriteLE32(final + GSUMMARY_HOME_BATTER_SET, 1);
  // Away star 2-4 with a home run and 3 RBI; home star 0-3, 2 walks.
  const u8 awayLine[10] = {4, 2, 1, 1, 3, 0, 0, 0, 0, 0};
  const u8 homeLine[10] = {3, 0, 0, 0, 0, 0, 0, 0, 2, 1};
  // The batting line starts 4 bytes into the batter's field, after the 32-bit player reference. In
  // the text a count of one is shown as the bare word, HR or K, while larger ones carry the
  // number, as in 3 RBI and 2 BB.
  std::memcpy(final + GSUMMARY_VISITOR_BATTER + 4, awayLine, 10);
  std::memcpy(final + GSUMMARY_HOME_BATTER + 4, homeLine, 10);
  // Started together with the live game, so in live inning 4 it is still going. Its extra lines
  // then name the two starters and not the winner and loser that are also stored.
  u8* going = PutGame(1, 8, 24, 9, 1905);
  PutPlayer(going, GSUMMARY_VISITOR_STARTER, AWAY_STARTER);
  PutPlayer(going, GSUMMARY_HOME_STARTER, HOME_STARTER);
  PutPlayer(going, GSUMMARY_WINNER, HOME_STARTER);
  PutPlayer(going, GSUMMARY_LOSER, AWAY_STARTER);

  auto extras = [&]() {
    std::vector<std::string> lines;
    for (i32 i = 0; i < gHud.tickerExtraLines; ++i) lines.push_back(gHud.tickerExtra[i]);
    return lines;
  };
  HUD_StartTicker();
  Settle();
  Expire();
  // The start puts up the scores of entry 0. One advance after the display has run out brings its
  // extra lines, and all five are built at once.
  HUD_AdvanceTicker();  // scores -> extra lines
  EXPECT_EQ(extras(), (std::vector<std::string>{"W - W. Winner (10 - 5)", "L - L. Loser (11 - 6)",
                                                "S - S. Saver (22)",
                                                std::string(C9) + "T20 " + C1 + " 2-4, HR, 3 RBI",
                                                std::string(C9) + "T03 " + C1 + " 0-3, 2 BB, K"}));
  // The game in progress, outside a season: the records as they stand.
  gGame.inning = 4;
  for (i32 i = 0; i < 6; ++i) {  // four more lines, the next entry's scores, its extra lines
    Settle();
    Expire();
    HUD_AdvanceTicker();
  }
  // tickerEntry is already one past the entry on show: it reads 2 while the extra lines of entry 1
  // are up.
  EXPECT_EQ(gHud.tickerEntry, 2);
  EXPECT_EQ(extras(), (std::vector<std::string>{std::string(C9) + "T24" + C1 + " A. Away (13 - 8)",
                                                std::string(C9) + "T08" + C1 + " H. Home (14 - 9)"}));
  // In a season the decision of this game is already in the records.
  SeasonFixture season;
  // With a season attached, the game's result is taken back out of the records, so that a game in
  // progress doesn't give away its ending. The stored winner, H. Home, goes from 14 - 9 to 13 - 9,
  // and the loser, A. Away, from 13 - 8 to 13 - 7.
  season.Attach();
  // Winds the ticker back to the moment entry 1's scores are up, loop 19 at 36 and loop 20 at 37,
  // so that one advance builds its extra lines again.
  gHud.tickerEntry = 1;
  HUD_LoopTable()[19].state = 36;
  HUD_LoopTable()[20].state = 37;
  Expire();
  HUD_AdvanceTicker();
  EXPECT_EQ(extras(), (std::vector<std::string>{std::string(C9) + "T24" + C1 + " A. Away (13 - 7)",
                                                std::string(C9) + "T08" + C1 + " H. Home (13 - 9)"}));
  Season_Detach();
}

TEST_F(TickerTest, TheAdvanceRunsScoresExtrasThenNewsAndStops) {
  SetCounts(2, 0);
  gGame.inning = 9;
  u8* a = PutGame(0, 3, 20, 9, 1305, {1}, {0});
  PutPlayer(a, GSUMMARY_WINNER, WINNER);
  PutPlayer(a, GSUMMARY_LOSER, LOSER);
  PutGame(1, 17, 6, 9, 1305, {0}, {2});  // no decisions: no extra lines
  // Three news items of a shown kind.
  std::memset(Season_GetNewsBuffer(), 0, NEWS_BUFFER_SIZE);
  auto* ring = reinterpret_cast<NewsEntry*>(Season_GetNewsBuffer() + NEWS_HEADER_SIZE);
  for (u32 i = 0; i < 3; ++i) {
    WriteLE16(ring[i].kind, 1);
    // References count from 1, so i + 1 names ring slot i. The three items share player 100 as
    // their subject.
    WriteLE32(block_.data() + TICKER_NEWS_REFS + i * 4, i + 1);
    WriteLE32(block_.data() + TICKER_NEWS_SUBJECTS + i * 4, 100);
  }
  WriteLE32(block_.data() + TICKER_NEWS_COUNT, 3);

  struct Seen {
    i32 info, league, entry;
  };
  std::vector<Seen> seen;
  SetOption(1);
  HUD_StartTicker();
  EXPECT_EQ(FilmLoop_GetRequest(19), 36);
  EXPECT_EQ(FilmLoop_GetRequest(21), 41) << "the first home team plays in the National League";
  // The limit of 12 ends the loop even if the ticker never stops; a full run takes 8 steps.
  for (i32 i = 0; i < 12 && FilmLoop_GetRequest(19) == 36; ++i) {
    Settle();
    // Read after Settle() and before the advance, so each record describes what is on show at that
    // step and not what has just been requested.
    seen.push_back({FilmLoop_GetState(20), FilmLoop_GetState(21), gHud.tickerEntry});
    HUD_AdvanceTicker();
    EXPECT_TRUE(HUD_IsDisplayVisible(0) || FilmLoop_GetRequest(19) == 0) << "still shown at step " << i;
    // Shown for a while: nothing moves until the display runs out.
    const i32 before = FilmLoop_GetRequest(20);
    // The second call comes while the new display is still running and must change nothing, which
    // shows that the time and not the number of calls moves the ticker.
    HUD_AdvanceTicker();
    EXPECT_EQ(FilmLoop_GetRequest(20), before);
    // Leaves before Expire(), because the rest started by the stop has to be still running for the
    // check after the loop.
    if (FilmLoop_GetRequest(19) != 36) break;
    Expire();
  }
  // 37 -> 38 (two lines) -> 37 (the next entry, AL) -> 38 (none) -> 39 (three news) -> stop.
  const std::vector<i32> infos = {37, 38, 38, 37, 38, 39, 39, 39};
  ASSERT_EQ(seen.size(), infos.size());
  for (size_t i = 0; i < infos.size(); ++i) EXPECT_EQ(seen[i].info, infos[i]) << "step " << i;
  // Step 3 is the first one on entry 1 and step 5 the first one on the news.
  EXPECT_EQ(seen[3].league, 40) << "team 17 plays in the American League";
  EXPECT_EQ(seen[5].league, 0) << "the league art goes with the news";
  EXPECT_EQ(FilmLoop_GetRequest(19), 0);
  EXPECT_EQ(FilmLoop_GetRequest(20), 0);
  EXPECT_TRUE(HUD_IsDisplayVisible(0)) << "a rest before the next run";

  // Option 1: stopped, it stays down; option 2 starts it again.
  Settle();
  Expire();
  // The rest is over here, so it is option 1 alone that keeps the ticker down. The same call under
  // option 2 starts it again from the scores.
  HUD_AdvanceTicker();
  EXPECT_EQ(FilmLoop_GetRequest(19), 0);
  SetOption(2);
  HUD_AdvanceTicker();
  EXPECT_EQ(FilmLoop_GetRequest(19), 36);
  EXPECT_EQ(FilmLoop_GetRequest(20), 37);
}

TEST_F(TickerTest, TheTickerStartsOnlyWhereItMay) {
  SetCounts(1, 0);
  PutGame(0, 3, 20, 9, 1905);
  struct Case {
    const char* what;
    i32 option;
    u8 mode;
    u8 appMode;
    int playoffs;  // game mode 3: the playoffs are on
    i32 entries, news;
    bool starts;
  };
  const Case cases[] = {
      {"an exhibition", 1, 2, APPDIR_MODE_GAME, 0, 1, 0, true},
      {"option off", 0, 2, APPDIR_MODE_GAME, 0, 1, 0, false},
      {"online", 2, 6, APPDIR_MODE_GAME, 0, 1, 0, false},
      {"Ziv Azuz", 2, 8, APPDIR_MODE_GAME, 0, 1, 0, false},
      {"in the playoffs", 2, 3, APPDIR_MODE_GAME, 1, 1, 0, false},
      {"paused", 2, 2, APPDIR_MODE_PAUSE, 0, 1, 0, false},
      {"nothing to show", 2, 2, APPDIR_MODE_GAME, 0, 0, 0, false},
      {"news alone", 2, 2, APPDIR_MODE_GAME, 0, 0, 1, true},
  };
  // The start goes by the counts. In the news row the reference behind the count of 1 is still 0
  // and names no item, yet the ticker starts.
  for (const Case& c : cases) {
    HUD_StopTicker();
    HUD_LoopTable()[19].state = 0;
    SetOption(c.option);
    SetMode(c.mode);
    gAppDirector.current = c.appMode;
    SetCounts(c.entries, c.news);
    HUD_StartTicker();
    EXPECT_EQ(FilmLoop_GetRequest(19) == 36, c.starts) << c.what;
  }
}

TEST_F(TickerTest, AButtonStopsItOnlyBelowOption2AndThePauseStopsIt) {
  SetCounts(1, 0);
  PutGame(0, 3, 20, 9, 1905);
  TeamControl battingControl{}, fieldingControl{};
  GameTeam batting{}, fielding{};
  // Controller 0 bats and controller 1 fields, which leaves slot 2 as a pad that belongs to
  // neither side.
  WriteLE32(battingControl.bytes + TEAMCONTROL_CONTROLLER, 0);
  WriteLE32(fieldingControl.bytes + TEAMCONTROL_CONTROLLER, 1);
  batting.control = &battingControl;
  fielding.control = &fieldingControl;
  // The two globals are pointed at objects on this test's stack, so they must be restored before
  // it returns.
  GameTeam* savedBatting = BattingTeam;
  GameTeam* savedFielding = FieldingTeam;
  BattingTeam = &batting;
  FieldingTeam = &fielding;
  struct Case {
    const char* what;
    i32 option;
    i32 slot;  // -1: nothing pressed
    bool stops;
  };
  const Case cases[] = {
      {"option 1, the batting side's button", 1, 0, true},
      {"option 1, the fielding side's button", 1, 1, true},
      {"option 1, another controller", 1, 2, false},
      {"option 1, nothing pressed", 1, -1, false},
      {"option 2 keeps it up", 2, 0, false},
  };
  for (const Case& c : cases) {
    // A latched press would carry over into the next row and stop a ticker that should stay up.
    for (i32 slot = 0; slot < 3; ++slot) Pad_GetSlot(slot)->latched = PadInput{};
    HUD_StopTicker();
    HUD_LoopTable()[19].state = 0;
    SetOption(c.option);
    HUD_StartTicker();
    Settle();
    // The stop is only worth checking on a ticker that is really up, so the row gives up here if
    // the start failed.
    ASSERT_EQ(FilmLoop_GetState(19), 36) << c.what;
    if (c.slot >= 0) Pad_GetSlot(c.slot)->latched.pressed[PAD_BUTTON_CROSS] = 1;
    // The frame logic is what reads the pads, so the press takes effect in this call.
    HUD_RunFrameLogic(ScreenMessage{});
    EXPECT_EQ(FilmLoop_GetRequest(19) == 0, c.stops) << c.what;
  }
  for (i32 slot = 0; slot < 3; ++slot) Pad_GetSlot(slot)->latched = PadInput{};
  // The pause opening stops it whatever the option.
  HUD_StopTicker();
  HUD_LoopTable()[19].state = 0;
  // The option is still 2 from the last row, the one where a button has no effect, so the stop
  // that follows can only come from the pause.
  HUD_StartTicker();
  Settle();
  HUD_EnterPauseFrame(0);
  EXPECT_EQ(FilmLoop_GetRequest(19), 0);
  EXPECT_EQ(FilmLoop_GetRequest(20), 0);
  BattingTeam = savedBatting;
  FieldingTeam = savedFielding;
  gGame.paused = 0;
}

// The committed seeds of the fuzz target "ticker_block" are blocks the
// ticker's own builders write (VARDLE_WRITE_SEEDS=1 rewrites them).
TEST_F(TickerTest, CommittedFuzzSeedsAreTheTickersOwnBlocks) {
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  // Copies the whole block as it stands, so later builds in the same storage don't change the
  // seeds already kept.
  const auto keep = [&](const char* name) { seeds.emplace_back(name, block_); };
  // The slate is drawn from gRandSecond, so the fixed seeds 7 and 11 are what make the blocks
  // repeatable. Changing either means rewriting the stored files.
  Rand_Seed(&gRandSecond, 7);
  Ticker_BuildEntries(3, 20);
  keep("slate_across_leagues");
  Rand_Seed(&gRandSecond, 11);
  Ticker_BuildEntries(18, 25);
  keep("slate_in_one_league");
  // A season's day: two games on May 3, then one on May 4.
  SeasonFixture season;
  u8* game = season.Game(4, 3, 1910, 9, 21);
  season.Select(game);
  season.Attach();
  game[0] = game[3] = 0;  // the committed block's weekday and year bytes
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM, 9);
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_TEAM, 21);
  game[8] = 9;
  game[9] = 21;
  // The third game falls on a later day and drops the first two, so the kept block has a count of
  // 1.
  for (const i32 day : {3, 3, 4}) {
    game[1] = 4;
    game[2] = static_cast<u8>(day);
    WriteLE16(game + 4, 1910);
    Ticker_AddPlayedGame();
  }
  Season_Detach();
  keep("season_day");

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/ticker_block/";
  // It is enough that the variable exists: an empty value or a 0 also rewrites the files.
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    ASSERT_EQ(bytes.size(), TICKER_BLOCK_SIZE);
    // After a rewrite the test still reads the file back and compares it, so a bad write does not
    // pass unnoticed.
    if (write) {
      ASSERT_TRUE(DiscBuild_WriteHostFile(dir + name, bytes));
    }
    std::FILE* f = std::fopen((dir + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    // The extra byte exposes a stored file that is too long. The vector is then cut to the number
    // of bytes read, so a longer or shorter file fails the comparison by its size.
    std::vector<u8> stored(bytes.size() + 1);
    stored.resize(std::fread(stored.data(), 1, stored.size(), f));
    std::fclose(f);
    EXPECT_EQ(stored, bytes) << name;
  }
}

}  // namespace
