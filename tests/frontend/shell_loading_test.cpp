// The loading screens' handler: the exit page's way back to the front end,
// the tip drawn from the franchise generator, the loading film loop's frame
// by game and the matchup flags the last initialisation step waits on.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/rand.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "base/mem.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "playoffs_fixture.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/playoff_games.h"
#include "season/series.h"

namespace {

// These tests drive Shell_MatchupScreenHandler with hand-built screen messages, with no movie
// running, and read the texts and numbers it answers with. A page is started with its
// startOfScreen message, then asked for its fields by data requests, and closed with endOfScreen
// where the showing flag is checked. What the pages show comes from state outside the fixture: the
// pregame settings, the loaded team table, the attached playoffs record and the gRandSecond
// generator. Each test sets up what its page needs before sending the start.
class ShellLoading : public testing::Test {
 protected:
  // The director, the game mode and the showing flag outlive a test, so they are set back here.
  // The exit page's test relies on this, since it first expects that no return to the front end
  // has been requested.
  void SetUp() override {
    AppDir_Construct(&gAppDirector, gAppModes);
    SetMode(PREGAME_GAME_MODE_NONE);
    Shell_SetMatchupShowing(0);
  }
  void TearDown() override { SetMode(PREGAME_GAME_MODE_NONE); }
  static void SetMode(u8 mode) { Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode; }
  // The arguments are in another order than the message's fields: menu comes before object here,
  // object before menu in ScreenMessage. Every message sent this way carries a sixtieth of a
  // second of frame time.
  static void* Send(u16 kind, u16 menu, u16 object = 0) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, 0, nullptr};
    return Shell_MatchupScreenHandler(m);
  }
  // A number's answer is a pointer to a pointer to the value, hence the two dereferences. No
  // answer becomes -99, which none of the tests expects, so a missing reply cannot pass for a 0.
  static i32 Reply(void* answer) { return answer ? **static_cast<i32**>(answer) : -99; }
};

TEST_F(ShellLoading, TheExitPagesFirstScreenLeavesTheGameForTheFrontEnd) {
  // The start alone is sent first to show that it requests nothing; the order matters because the
  // request would still stand after firstOfScreen.
  Send(SYM_startOfScreen, SYM_ExitLoading_Menu);
  EXPECT_NE(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL) << "only its first screen";
  Send(SYM_firstOfScreen, SYM_ExitLoading_Menu);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
}

TEST_F(ShellLoading, TheTipFollowsTheFranchiseGeneratorWithoutMovingIt) {
  std::set<i32> seen;
  // The seeds are fixed, so each run draws the same tips, and 200 of them are enough for all
  // eleven to come up.
  for (u32 seed = 1; seed <= 200; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    // Two copies are needed: peek is used up to predict the draw, while copy stays at the seeded
    // state, to be compared with the real generator after the page has started.
    RandGen copy = gRandSecond;
    RandGen peek = gRandSecond;
    // The fraction is cut off: a draw of 0.5 gives 5.5 and so tip 5, one of 0.95 gives 10.45 and
    // so tip 10. Should the product reach 11, the check below expects the last tip, 10.
    const i32 expected = static_cast<i32>(11 * Rand_Float(&peek));
    Send(SYM_startOfScreen, SYM_Loading_Menu);
    // This moves the real generator on by one, which does no harm because the next pass seeds it
    // again.
    ASSERT_EQ(Rand_Next(&gRandSecond), Rand_Next(&copy)) << "the generator is left as it was";
    const i32 tip = Shell_GetLoadingTipIndex();
    ASSERT_EQ(tip, expected < 11 ? expected : 10) << seed;
    ASSERT_GE(tip, 0);
    ASSERT_LE(tip, 10);
    EXPECT_EQ(Reply(Send(SYM_intDataRequest, SYM_Loading_Menu, SYM_Loading_Tips)), tip);
    seen.insert(tip);
  }
  EXPECT_EQ(seen.size(), 11u) << "every tip comes up";
}

TEST_F(ShellLoading, TheLoadingLoopShowsTheDemoTheMatchupOrTheWordAlone) {
  // Frames are counted from 1 here. The demo gets frame 3 with or without the flag, an exhibition
  // needs the flag for frame 2, and an online game stays on frame 1 even with it.
  const struct {
    u8 mode;
    int setShow;  // a game has finished initialising
    i32 frame;
  } cases[] = {
      {PREGAME_GAME_MODE_ATTRACT, 1, 3}, {PREGAME_GAME_MODE_ATTRACT, 0, 3}, {PREGAME_GAME_MODE_EXHIBITION, 1, 2},
      {PREGAME_GAME_MODE_EXHIBITION, 0, 1}, {GAME_MODE_ONLINE, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.setShow);
    SetMode(c.mode);
    Send(SYM_startOfScreen, SYM_Loading_Exhibition_Menu);  // clears the show flag
    // The flag has to be set after the page's start, which would clear it again.
    if (c.setShow) Shell_SetShowMatchup();
    EXPECT_EQ(Shell_LoadingFloopFrame(), c.frame);
    // Only data requests are sent to the four pages, no further start, so the flag holds for all
    // of them. The answer counts frames from 0, hence one less than the table's frame.
    for (u16 menu : {SYM_Loading_Exhibition_Menu, SYM_Loading_Season_Menu, SYM_Loading_Playoffs_Menu,
                     SYM_Loading_Duel_Menu})
      EXPECT_EQ(Reply(Send(SYM_intDataRequest, menu, SYM_Loading_Floop)), c.frame - 1) << menu;
  }
  EXPECT_EQ(Send(SYM_intDataRequest, SYM_Loading_Menu, SYM_Loading_Floop), nullptr) << "not on the tips page";
}

TEST_F(ShellLoading, TheMatchupPageShowsUntilItsEndAndTheGameWaitsMeanwhile) {
  SetMode(PREGAME_GAME_MODE_EXHIBITION);
  // The start of the page uses up this request and raises the showing flag in its place; the end
  // of the page lowers that one.
  Shell_SetShowMatchup();
  ASSERT_EQ(Shell_GetShowMatchup(), 1);
  Send(SYM_startOfScreen, SYM_Loading_Exhibition_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 1);
  EXPECT_EQ(Shell_GetShowMatchup(), 0);
  // Only the presence of a title is checked, not its wording.
  void* title = Send(SYM_stringDataRequest, SYM_Loading_Exhibition_Menu, SYM_Matchup_Field);
  ASSERT_NE(title, nullptr);
  Send(SYM_endOfScreen, SYM_Loading_Exhibition_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 0);
}

TEST_F(ShellLoading, TheTrophyRoomsLoadingBoxSaysLoading) {
  // The buffer starts with other text, so an answer that wrote nothing would fail the comparison.
  char text[DIALOG_CUSTOM_TEXT] = "x";
  Shell_LoadingDialogAnswer(4, 0, text);
  EXPECT_STREQ(text, "Loading...");
  Shell_LoadingDialogAnswer(4, 0, nullptr);  // no text wanted
}

// The season page: the away club's division race for a second, then the
// home club's; each six lines at most, in the order of the standings.
TEST_F(ShellLoading, TheSeasonPageShowsTheAwayRaceThenTheHomeRace) {
  // The team table stays loaded after the test: it lives as long.
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  const auto club = [&](i32 t, const char* name, char league, char division, i16 wins, i16 losses) {
    u8* r = teams.data() + STATS_FILE_HEADER_SIZE + static_cast<size_t>(t) * TEAM_RECORD_SIZE;
    // Every club is written as "Other" first and some again under their own name, without a
    // terminator. Without clearing the field, "Home" over "Other" would read "Homer".
    std::memset(r + TR_NAME, 0, 16);
    std::memcpy(r + TR_NAME, name, std::strlen(name));
    r[TR_LEAGUE] = static_cast<u8>(league);
    r[TR_DIVISION] = static_cast<u8>(division);
    WriteLE16(r + TR_WINS, static_cast<u16>(wins));
    WriteLE16(r + TR_LOSSES, static_cast<u16>(losses));
  };
  // The filler clubs go in the American League's West, which is neither of the two races shown, so
  // they cannot turn up in the lists.
  for (i32 t = 0; t < 30; ++t) club(t, "Other", 'A', 'W', 0, 0);
  // Seven clubs in the National League's East (the sample league has five).
  club(3, "Third", 'N', 'E', 47, 42);
  // Leader and Level have the same record, and the list is expected to keep them in table order, 5
  // before 8.
  club(5, "Leader", 'N', 'E', 50, 40);
  club(8, "Level", 'N', 'E', 50, 40);
  club(9, "Fourth", 'N', 'E', 46, 44);
  club(11, "Fifth", 'N', 'E', 40, 50);
  club(14, "Sixth", 'N', 'E', 30, 60);
  // The seventh club of the race is there to be left out, as the page lists six.
  club(17, "Seventh", 'N', 'E', 20, 70);
  club(20, "Home", 'A', 'C', 12, 10);
  // The table's first load keeps a sort list for the rest of the run.
  static std::vector<u8> heap(4096);
  static MemPool pool{};
  // The pool is set up only while it has no name. Doing it again would hand out the memory of the
  // sort list that is still in use.
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(saved);
  u8* pregame = Pregame_GetSettings();
  // Club 9 is Fourth, so the away race is the National League's East; club 20 is alone in the
  // American League's Central.
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, 9);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, 20);
  SetMode(4);
  Send(SYM_startOfScreen, SYM_Loading_Season_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 1);
  // The time step is zero unless given, so reading a text does not move the page on by itself.
  // "(none)" tells a missing answer from an empty text.
  const auto text = [](u16 field, f32 dt = 0.0f) {
    ScreenMessage m{SYM_stringDataRequest, field, SYM_Loading_Season_Menu, 0, dt, 0, nullptr};
    void* answer = Shell_MatchupScreenHandler(m);
    return std::string(answer ? *static_cast<const char**>(answer) : "(none)");
  };
  EXPECT_EQ(text(SYM_Division_Field, 0.5f), "NL East Race");
  EXPECT_EQ(text(SYM_TeamName_Field), "Leader\nLevel\nThird\nFourth\nFifth\nSixth");
  EXPECT_EQ(text(SYM_WL_Field), "50 - 40\n50 - 40\n47 - 42\n46 - 44\n40 - 50\n30 - 60");
  // Games behind are half the sum of the wins and losses apart. Third at 47 - 42 is 3 wins and 2
  // losses behind 50 - 40, so 2.5; a club level with the leader gets a dash.
  EXPECT_EQ(text(SYM_GamesBack_Field), "-\n-\n2.5\n4\n10\n20");
  EXPECT_EQ(Reply(Send(SYM_intDataRequest, SYM_Loading_Season_Menu, SYM_LeagueLogos_Floop)), 0) << "frame 1, NL";
  EXPECT_EQ(text(SYM_Division_Field, 0.5f), "AL Central Race") << "a second on, the home club's race";
  EXPECT_EQ(text(SYM_TeamName_Field), "Home");
  EXPECT_EQ(text(SYM_GamesBack_Field), "-");
  EXPECT_EQ(Reply(Send(SYM_intDataRequest, SYM_Loading_Season_Menu, SYM_LeagueLogos_Floop)), 1) << "frame 2, AL";
  Send(SYM_endOfScreen, SYM_Loading_Season_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 0);
}

// The playoffs page: the round by the record's current series, the two
// clubs with their records, and the series' status and games, its sides
// found through the record's seeds.
TEST_F(ShellLoading, ThePlayoffsPageShowsTheRoundTheClubsAndTheSeries) {
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  const auto club = [&](i32 t, const char* name, i16 wins, i16 losses) {
    u8* r = teams.data() + STATS_FILE_HEADER_SIZE + static_cast<size_t>(t) * TEAM_RECORD_SIZE;
    // The name field needs no clearing here: the whole table was just zeroed and each club is
    // written once.
    std::memcpy(r + TR_NAME, name, std::strlen(name));
    WriteLE16(r + TR_WINS, static_cast<u16>(wins));
    WriteLE16(r + TR_LOSSES, static_cast<u16>(losses));
  };
  club(4, "Reds", 98, 64);
  club(11, "Blues", 91, 71);
  static std::vector<u8> heap(4096);
  static MemPool pool{};
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(saved);
  u8* pregame = Pregame_GetSettings();
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, 11);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, 4);
  SetMode(3);

  // Seeds 2 (the Blues) and 5 (the Reds, the better place) in a best of
  // seven.
  PlayoffsFixture playoffs({20, 21, 11, 22, 23, 4, 24, 25});
  // The fixture's list is indexed by seed from 0, so seed 2 is club 11 and seed 5 is club 4.
  playoffs.Place(5, 1);
  PlayoffSeries series{};
  series.word[0] = -1;
  series.word[1] = 5;  // side 0: the Reds
  series.word[2] = 2;  // side 1: the Blues
  series.word[PLAYOFF_SERIES_WORD_LENGTH] = 7;
  // Puts the games into the series from the first slot on, the Reds' runs from word 5 and the
  // Blues' from word 12. That leaves seven slots a side; an eighth game would run into the other
  // side's runs. A first game of 5-3 sets word 5 to 5 and word 12 to 3.
  const auto play = [&](std::initializer_list<std::pair<i32, i32>> games) {
    series.word[PLAYOFF_SERIES_WORD_PLAYED] = 0;
    for (auto [reds, blues] : games) {
      series.word[5 + series.word[PLAYOFF_SERIES_WORD_PLAYED]] = reds;
      series.word[12 + series.word[PLAYOFF_SERIES_WORD_PLAYED]] = blues;
      ++series.word[PLAYOFF_SERIES_WORD_PLAYED];
    }
  };
  // 2-3-2: the Reds (no league letter: home field in a final without a
  // season) at home in games 1, 2, 6 and 7.
  const auto text = [](u16 field) {
    ScreenMessage m{SYM_stringDataRequest, field, SYM_Loading_Playoffs_Menu, 0, 0.0f, 0, nullptr};
    void* answer = Shell_MatchupScreenHandler(m);
    return std::string(answer ? *static_cast<const char**>(answer) : "(none)");
  };

  // A game is marked "If necessary" when the series could end before it. At 1-1 the quickest
  // winner still needs three of the four wins, so games 3 to 5 are certain and 6 and 7 are marked;
  // at 2-1 two more are needed, so games 4 and 5 are certain.
  const struct {
    i32 round;
    std::initializer_list<std::pair<i32, i32>> games;
    const char* title;
    const char* status;
    const char* list;
  } cases[] = {
      {0, {}, "World Series  ", "Game 1 of 7",
       "Game 1 @ Reds\nGame 2 @ Reds\nGame 3 @ Blues\nGame 4 @ Blues\nGame 5 @ Blues: If necessary\n"
       "Game 6 @ Reds: If necessary\nGame 7 @ Reds: If necessary\n"},
      {1, {{5, 3}, {1, 2}}, "LCS  ", "Game 3 of 7 - Tied 1-1",
       "Game 1 @ Reds: Reds 5, Blues 3\nGame 2 @ Reds: Blues 2, Reds 1\nGame 3 @ Blues\nGame 4 @ Blues\n"
       "Game 5 @ Blues\nGame 6 @ Reds: If necessary\nGame 7 @ Reds: If necessary\n"},
      {2, {{5, 3}, {4, 2}, {0, 6}}, "LCS  ", "Game 4 of 7 - Reds lead series 2-1",
       "Game 1 @ Reds: Reds 5, Blues 3\nGame 2 @ Reds: Reds 4, Blues 2\nGame 3 @ Blues: Blues 6, Reds 0\n"
       "Game 4 @ Blues\nGame 5 @ Blues\nGame 6 @ Reds: If necessary\nGame 7 @ Reds: If necessary\n"},
      // Decided in five: the list stops at the first game not played.
      {5, {{5, 3}, {4, 2}, {0, 6}, {3, 1}, {2, 1}}, "Division Series  ", "Game 6 of 7 - Reds win series 4-1",
       "Game 1 @ Reds: Reds 5, Blues 3\nGame 2 @ Reds: Reds 4, Blues 2\nGame 3 @ Blues: Blues 6, Reds 0\n"
       "Game 4 @ Blues: Reds 3, Blues 1\nGame 5 @ Blues: Reds 2, Blues 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    play(c.games);
    // The changed series has to be installed before the page starts, as the page takes its round
    // and games from the record.
    playoffs.Install(c.round, series);
    Send(SYM_startOfScreen, SYM_Loading_Playoffs_Menu);
    EXPECT_EQ(Shell_IsMatchupShowing(), 1);
    EXPECT_EQ(text(SYM_Playoff_Title_Field), c.title);
    EXPECT_EQ(text(SYM_AwayTeamName_Field), "Blues (91 - 71)");
    EXPECT_EQ(text(SYM_HomeTeamName_Field), "Reds (98 - 64)");
    EXPECT_EQ(text(SYM_SeriesName_Field), c.status);
    EXPECT_EQ(text(SYM_LoadingPlayoffDisp_Field), c.list);
    EXPECT_EQ(text(SYM_AwayPlayerStats_Field), "") << "no starting pitchers: no pitcher lines";
    // Ending the page in each pass lowers the flag, so the check after the next start cannot pass
    // on the page before.
    Send(SYM_endOfScreen, SYM_Loading_Playoffs_Menu);
    EXPECT_EQ(Shell_IsMatchupShowing(), 0);
  }

  // A series that does not fit its record lists nothing; without a
  // playoffs record there is no title either.
  series.word[PLAYOFF_SERIES_WORD_LENGTH] = 9;
  // The title depends on the round alone, so it stays while the status and the list go empty.
  playoffs.Install(5, series);
  Send(SYM_startOfScreen, SYM_Loading_Playoffs_Menu);
  EXPECT_EQ(text(SYM_Playoff_Title_Field), "Division Series  ");
  EXPECT_EQ(text(SYM_SeriesName_Field), "");
  EXPECT_EQ(text(SYM_LoadingPlayoffDisp_Field), "");
  // The length is put right again, so that the seed is the only thing wrong in this step. The
  // record has eight seeds, 0 to 7, which makes 8 the first that does not exist.
  series.word[PLAYOFF_SERIES_WORD_LENGTH] = 7;
  series.word[2] = 8;  // no such seed
  playoffs.Install(5, series);
  Send(SYM_startOfScreen, SYM_Loading_Playoffs_Menu);
  EXPECT_EQ(text(SYM_SeriesName_Field), "");
  Playoffs_Detach();
  Send(SYM_startOfScreen, SYM_Loading_Playoffs_Menu);
  EXPECT_EQ(text(SYM_Playoff_Title_Field), "");
  // The clubs' names and records come from the pregame settings and the team table, so they are
  // there without a playoffs record.
  EXPECT_EQ(text(SYM_AwayTeamName_Field), "Blues (91 - 71)");

  Send(SYM_endOfScreen, SYM_Loading_Playoffs_Menu);
}

}  // namespace
