// The situation game: the record Situation_Begin fills (the half moving on
// after three outs, the join), the finished-game test and its refusal
// prompt, and the set-up page (its starting values, the runners of Men On
// Base, values held to their options, Back).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../league/league_support.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "screens/situation.h"

namespace {

// Checks how a situation game is stored, judged finished and set up on its option page. The tests
// work on shared state, the pregame settings and the situation record, so both fixtures clear the
// record and the situation flag before and after each test. Some tests call Situation_Begin or
// write record words directly; others send messages such as firstOfScreen and advanceButton to
// Situation_PageHandler. A test that sets rows must send firstOfScreen first, because opening the
// page puts the starting values back.
ScreenMessage Message(u16 kind, u16 menu) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = menu;
  m.menu = menu;
  return m;
}

i32 PregameWord(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }
void SetPregameWord(u32 offset, i32 value) { WriteLE32(Pregame_GetSettings() + offset, static_cast<u32>(value)); }
i32 Word(u32 word) { return Situation_GetWord(word); }
// Writes past Situation_Begin, at 4 bytes a word, so a test can hold a state that Begin would
// change, such as three outs.
void SetWord(u32 word, i32 value) { WriteLE32(Settings_GetSituation() + 4 * word, static_cast<u32>(value)); }

class SituationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(Settings_GetSituation(), 0, SITUATION_RECORD_SIZE);
    SetPregameWord(PREGAME_OFFSET_SITUATION, 0);
    // The game-over test depends on the scheduled innings, so each test starts from nine and may
    // shorten them itself.
    SetPregameWord(PREGAME_OFFSET_INNINGS, 9);
  }
  // An opened page leaves the option list pointing at its rows, so the list is closed as well as
  // the flag and record being cleared.
  void TearDown() override {
    OptList_Close();
    SetPregameWord(PREGAME_OFFSET_SITUATION, 0);
    std::memset(Settings_GetSituation(), 0, SITUATION_RECORD_SIZE);
  }
  // A null return means the handler did not answer. After a non-null one the number is read from
  // Screen_GetIntReplyCell.
  static void* Send(u16 kind) { return Situation_PageHandler(Message(kind, SYM_Situation_Rules_Menu)); }
  static void SetRow(i32 row, i32 value) { Situation_GetPageRows()[row].definition->current = static_cast<i16>(value); }
};

// The page's advance checks the rosters before the team select: a league
// of 30 legal clubs (12 pitchers, 5 of them starters, and 13 position
// players each).
class SituationPageTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    PlayerTable t;
    // Ids start at team * 30 + 1, so team 1 holds 31 to 55 and no two clubs share one. From k = 12
    // the position is 2 + k % 8: 12 gives 6 and 16 gives 2, so the thirteen position players cover
    // 2 to 9.
    for (i32 team = 0; team < 30; ++team)
      for (i32 k = 0; k < 25; ++k)
        PR_SetI8(&t.Add(team * 30 + k + 1, k < 12 ? 1 : 2 + k % 8, team), PR_STAFF_ROLE, k < 5 ? 'S' : 'R');
    Load(t);
    std::memset(Settings_GetSituation(), 0, SITUATION_RECORD_SIZE);
    SetPregameWord(PREGAME_OFFSET_SITUATION, 0);
    SetPregameWord(PREGAME_OFFSET_INNINGS, 9);
  }
  void TearDown() override {
    OptList_Close();
    SetPregameWord(PREGAME_OFFSET_SITUATION, 0);
    std::memset(Settings_GetSituation(), 0, SITUATION_RECORD_SIZE);
    LeagueTest::TearDown();
  }
  static void* Send(u16 kind) { return Situation_PageHandler(Message(kind, SYM_Situation_Rules_Menu)); }
  // Sets the option's current value with no check against its range, which is how the out-of-range
  // test gets its values in. The value has to fit an i16.
  static void SetRow(i32 row, i32 value) { Situation_GetPageRows()[row].definition->current = static_cast<i16>(value); }
};

TEST_F(SituationTest, BeginStoresTheRecordInItsOrderAndSetsTheFlag) {
  Situation_Begin(11, 12, 13, 7, 1, 2, 4, 5, 0, 3, 2, 1, 0, 1);
  EXPECT_EQ(PregameWord(PREGAME_OFFSET_SITUATION), 1);
  // The join flag is the ninth argument but the last word, so the scores and runners passed after
  // it each move up one place: the 3 passed tenth is word 8.
  const i32 expected[SITUATION_WORD_COUNT] = {11, 12, 13, 7, 1, 2, 4, 5, 3, 2, 1, 0, 1, 0};
  for (u32 w = 0; w < SITUATION_WORD_COUNT; ++w) EXPECT_EQ(Word(w), expected[w]) << "word " << w;
}

TEST_F(SituationTest, ThreeOutsMoveTheGameOnToTheNextHalf) {
  struct Case {
    i32 inning, half, outs;
    i32 wantInning, wantHalf;
  } const cases[] = {
      {4, 0, 3, 4, 1},  // top: the bottom of the same inning
      {4, 1, 3, 5, 0},  // bottom: the top of the next
      {4, 1, 5, 5, 0},  // more than three alike
      {4, 0, 2, 4, 0},  // two outs stay
  };
  for (const Case& c : cases) {
    Situation_Begin(0, 0, 0, c.inning, c.half, c.outs, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Word(SITUATION_WORD_INNING), c.wantInning) << c.inning << "/" << c.half << "/" << c.outs;
    EXPECT_EQ(Word(SITUATION_WORD_HALF), c.wantHalf) << c.inning << "/" << c.half << "/" << c.outs;
    // The change of half uses up the outs, so five outs also leave 0 and not 2.
    EXPECT_EQ(Word(SITUATION_WORD_OUTS), c.outs >= 3 ? 0 : c.outs);
  }
}

TEST_F(SituationTest, AJoinMarksTheRecordAndRequestsTheGameInTheHomeBallpark) {
  // The two ballparks differ beforehand, so finding 6 in the home ballpark shows that the chosen
  // one was copied over the 2.
  SetPregameWord(PREGAME_OFFSET_BALLPARK, 6);
  SetPregameWord(PREGAME_OFFSET_HOME_BALLPARK, 2);
  Situation_Begin(0, 0, 0, 5, 1, 3, 2, 7, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(Word(SITUATION_WORD_JOIN), 1);
  // Three outs in the bottom of the 5th become the top of the 6th in a join as well.
  EXPECT_EQ(Word(SITUATION_WORD_INNING), 6);
  EXPECT_EQ(Word(SITUATION_WORD_HALF), 0);
  EXPECT_EQ(PregameWord(PREGAME_OFFSET_HOME_BALLPARK), 6);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_PRE_GAMEINIT);
  // A situation set on the page after it is no join.
  Situation_Begin(0, 0, 0, 5, 1, 0, 2, 7, 0, 0, 0, 0, 0, 0);
  // The record still held a 1 from the join above, so a 0 shows that the second call wrote the
  // word and did not leave it.
  EXPECT_EQ(Word(SITUATION_WORD_JOIN), 0);
}

TEST_F(SituationTest, GameOverFollowsItsFourRules) {
  struct Case {
    const char* what;
    i32 inning, half, outs, home, away;
    i32 over;
  } const cases[] = {
      {"bottom of the 9th, home ahead", 9, 1, 0, 3, 2, 1},
      {"top of the 9th, home ahead", 9, 0, 0, 3, 2, 0},
      {"bottom of the 8th, home ahead", 8, 1, 2, 5, 0, 0},
      {"bottom of the 9th, tied", 9, 1, 2, 2, 2, 0},
      {"top of the 9th over, home ahead", 9, 0, 3, 3, 2, 1},
      {"bottom of the 9th over, away ahead", 9, 1, 3, 1, 4, 1},
      {"bottom of the 9th, away ahead", 9, 1, 2, 1, 4, 0},
      {"bottom of the 11th, home ahead", 11, 1, 0, 6, 5, 1},
      {"bottom of the 9th over, tied", 9, 1, 3, 2, 2, 0},
  };
  // Taken together, the rows say that nothing ends before the scheduled inning. From then on a
  // home lead ends the game in the bottom half at any out or after a finished top, an away lead
  // ends it only after a finished bottom, and a tie goes on.
  for (const Case& c : cases) {
    SetWord(SITUATION_WORD_INNING, c.inning);
    SetWord(SITUATION_WORD_HALF, c.half);
    // The outs are written directly because Situation_Begin would turn three of them into the next
    // half with none out, and a finished half could not be tested.
    SetWord(SITUATION_WORD_OUTS, c.outs);
    SetWord(SITUATION_WORD_HOME_SCORE, c.home);
    SetWord(SITUATION_WORD_AWAY_SCORE, c.away);
    EXPECT_EQ(Situation_IsGameOver(), c.over) << c.what;
  }
  // The scheduled innings decide where the end is.
  SetPregameWord(PREGAME_OFFSET_INNINGS, 3);
  SetWord(SITUATION_WORD_INNING, 3);
  SetWord(SITUATION_WORD_HALF, 1);
  // The last row of the table left three outs here. With none out, only the home lead in the
  // bottom half can end the game.
  SetWord(SITUATION_WORD_OUTS, 0);
  SetWord(SITUATION_WORD_HOME_SCORE, 1);
  SetWord(SITUATION_WORD_AWAY_SCORE, 0);
  EXPECT_EQ(Situation_IsGameOver(), 1);
}

TEST_F(SituationTest, TheRefusalPromptSaysTheGameIsOver) {
  Situation_Begin(0, 0, 0, 9, 1, 0, 0, 0, 0, 4, 1, 0, 0, 0);
  ASSERT_EQ(Situation_IsGameOver(), 1);
  char text[256];
  // The buffer is filled without a terminator, so the comparison below holds only if the call
  // writes both the sentence and its end.
  std::memset(text, 'x', sizeof text);
  Situation_GameOverAnswer(4, 0, text);
  EXPECT_STREQ(text, "You have chosen to play a situation game that is already over.");
  // Other events leave the text alone.
  std::strcpy(text, "kept");
  // Event 4 wrote the sentence above; event 3 must not touch the buffer.
  Situation_GameOverAnswer(3, 1, text);
  EXPECT_STREQ(text, "kept");
}

TEST_F(SituationTest, MenOnBasePutsTheRunnersOnTheirBases) {
  const char* const names[] = {"Bases empty", "1st base", "2nd base", "3rd base",
                               "1st and 2nd base", "1st and 3rd base", "2nd and 3rd base", "Bases loaded"};
  // The options are not a bit mask of the bases: 3 is third base alone, where a mask would give
  // first and second, which is option 4 here.
  const i32 runners[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  const OptionValueTable* values = Situation_GetPageRows()[7].definition->values;
  EXPECT_STREQ(values->title, "Men On Base");
  for (i32 v = 0; v < 8; ++v) {
    EXPECT_STREQ(values->names[v], names[v]);
    // Starting from -1 exposes a runner the call fails to write, since an empty base has to come
    // back as 0.
    i32 first = -1, second = -1, third = -1;
    Situation_RunnersOf(v, &first, &second, &third);
    EXPECT_EQ(first, runners[v][0]) << names[v];
    EXPECT_EQ(second, runners[v][1]) << names[v];
    EXPECT_EQ(third, runners[v][2]) << names[v];
  }
  // The list of names ends with a null entry straight after the eight options.
  EXPECT_EQ(values->names[8], nullptr);
}

TEST_F(SituationPageTest, ThePageStartsFromItsValuesAndItsAdvanceSetsTheSituation) {
  // The game mode is a single byte, unlike the settings reached through PregameWord. It is set
  // first so that the exhibition mode found below comes from opening the page.
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 7;
  Send(SYM_firstOfScreen);
  Send(SYM_startOfScreen);
  EXPECT_EQ(Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE], PREGAME_GAME_MODE_EXHIBITION);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 2u);
  EXPECT_EQ(OptList_GetRowTable(), Situation_GetPageRows());
  // Titles, starting values and help texts of the eight rows.
  struct Row {
    const char* title;
    i32 value;
    const char* help;
  } const rows[SITUATION_PAGE_ROWS] = {
      {"Starting Inning", 1, "For situation mode, this will be the starting inning."},
      {"Half Inning", 0, "For situation mode, this will be the half inning."},
      {"Number of outs", 0, "For situation mode, this is the number of outs."},
      {"Home score", 0, "For situation mode, this is the home team's score."},
      {"Away score", 0, "For situation mode, this is the away team's score."},
      {"Home batting order", 1, "For the home team, this is the current spot in the batting order."},
      {"Away batting order", 1, "For the away team, this is the current spot in the batting order."},
      {"Men On Base", 0, "For situation mode, the number of men currently on base."},
  };
  for (i32 r = 0; r < SITUATION_PAGE_ROWS; ++r) {
    EXPECT_STREQ(Situation_GetPageRows()[r].definition->values->title, rows[r].title);
    EXPECT_EQ(Situation_GetPageRows()[r].definition->current, rows[r].value) << rows[r].title;
    EXPECT_STREQ(Situation_RowHelp(r), rows[r].help);
  }

  // Bottom of the 7th, 2 outs, 1st and 3rd, 3-2, the home team's fifth and
  // the away team's second batter due.
  const i32 values[SITUATION_PAGE_ROWS] = {7, 1, 2, 3, 2, 5, 2, 5};
  for (i32 r = 0; r < SITUATION_PAGE_ROWS; ++r) SetRow(r, values[r]);
  const void* reply = Send(SYM_advanceButton);
  ASSERT_NE(reply, nullptr);
  // The 0 here is the answer of a page that lets the advance through.
  EXPECT_EQ(Screen_GetIntReplyCell()->value, 0);
  EXPECT_EQ(PregameWord(PREGAME_OFFSET_SITUATION), 1);
  // The page counts batters from 1 and the record from 0, so 5 and 2 are stored as 4 and 1. Men On
  // Base 5 becomes the runners 1, 0, 1. The record also puts the batting spots before the scores,
  // the reverse of the page.
  const i32 expected[SITUATION_WORD_COUNT] = {0, 0, 0, 7, 1, 2, 4, 1, 3, 2, 1, 0, 1, 0};
  for (u32 w = 0; w < SITUATION_WORD_COUNT; ++w) EXPECT_EQ(Word(w), expected[w]) << "word " << w;
  // The home team leads 3-2 in the bottom half, but the 7th is short of the nine scheduled
  // innings.
  EXPECT_EQ(Situation_IsGameOver(), 0);

  // The page opens on its own values again.
  Send(SYM_firstOfScreen);
  // The inning was 7 when the page was left, so 1 shows that opening resets the rows.
  EXPECT_EQ(Situation_GetPageRows()[0].definition->current, 1);
}

TEST_F(SituationPageTest, ValuesOutsideTheirOptionsAreHeldToThem) {
  Send(SYM_firstOfScreen);
  const i32 values[SITUATION_PAGE_ROWS] = {12, 4, 7, 25, -3, 0, 10, 9};
  for (i32 r = 0; r < SITUATION_PAGE_ROWS; ++r) SetRow(r, values[r]);
  Send(SYM_advanceButton);
  // Each value goes to the nearest end of its options: inning 12 to 9, half 4 to 1, outs 7 to 2,
  // scores 25 and -3 to 19 and 0. Batting spots 0 and 10 become 1 and 9, stored as 0 and 8, and
  // Men On Base 9 becomes 7, bases loaded.
  const i32 expected[SITUATION_WORD_COUNT] = {0, 0, 0, 9, 1, 2, 0, 8, 19, 0, 1, 1, 1, 0};
  for (u32 w = 0; w < SITUATION_WORD_COUNT; ++w) EXPECT_EQ(Word(w), expected[w]) << "word " << w;
}

TEST_F(SituationTest, BackClearsTheSituationAndOtherMenusAreNotAnswered) {
  Situation_Begin(0, 0, 0, 7, 1, 2, 4, 1, 0, 3, 2, 1, 0, 1);
  const void* reply = Send(SYM_BackButton);
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(Screen_GetIntReplyCell()->value, 0);
  EXPECT_EQ(PregameWord(PREGAME_OFFSET_SITUATION), 0);
  // Back has just cleared the flag, so it is set again to show that messages for other menus leave
  // it alone.
  SetPregameWord(PREGAME_OFFSET_SITUATION, 1);
  EXPECT_EQ(Situation_PageHandler(Message(SYM_BackButton, SYM_TeamSelect1_Menu)), nullptr);
  EXPECT_EQ(Situation_PageHandler(Message(SYM_advanceButton, SYM_Exhibition_Rules_Menu)), nullptr);
  EXPECT_EQ(PregameWord(PREGAME_OFFSET_SITUATION), 1);
}

}  // namespace
