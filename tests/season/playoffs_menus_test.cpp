// The playoff menus over brackets of the sample league, through the real
// dialog runtime and a screen: bracket navigation and fields, the series
// line and pitcher lines, the series schedule's choice of box, the
// play-or-simulate answers and their loops, simulating the whole playoffs,
// the roster-fixing and nine-pitchers boxes, the rules and pick-team rows,
// the roster-team cursor and the trophy screens.
#include <cstring>
#include <string>
#include <vector>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell_chain.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "save/stickyram.h"
#include "screens/listview.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/info_local.h"
#include "season/playoffs_menus.h"
#include "day_loop_support.h"
#include "user_block.h"

namespace {

// Offers one message to the bracket menus' handler and, when that gives no reply, to the trophy
// screens' handler. A null result therefore means that neither of them replied. dt goes in as the
// message's frame time, one sixtieth of a second unless the caller gives another.
void* MenuSend(u16 kind, u16 menu, u16 object = 0, i32 argument = 0, f32 dt = 1.0f / 60.0f) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = menu;
  m.object = object;
  m.argument = argument;
  m.frameTime = dt;
  if (void* reply = Playoffs_MenuHandler(m)) return reply;
  return Playoffs_TrophyScreenHandler(m);
}
// A missing reply or a reply without text becomes "<null>", so a check for "" passes only when a
// handler really answered with an empty field.
std::string ReplyString(void* reply) {
  const char* text = reply ? Screen_ReadTextReply(reply, nullptr) : nullptr;
  return text ? std::string(text) : std::string("<null>");
}
// The number is read from the screen's integer reply cell, not through the pointer, so it has to
// be read before another message is sent. -999 marks a missing reply and keeps it apart from the
// -1 that the handlers give.
i32 ReplyNumber(void* reply) { return reply ? Screen_GetIntReplyCell()->value : -999; }

class PlayoffsMenusTest : public DayLoopTest {
 protected:
  // The season is detached after the base fixture is up, so a test starts as stand-alone playoffs
  // and one that needs a season makes it itself. The record starts zeroed and is attached to
  // nothing until Build.
  void SetUp() override {
    DayLoopTest::SetUp();
    Season_Detach();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_PLAYOFFS;
    Screen();
    record_.assign(PLAYOFFS_SIZE, 0);
  }
  // The playoffs let go of record_ while the vector still exists. The career is detached here too,
  // because some tests attach a vector local to their body. Both happen before the base fixture
  // goes down.
  void TearDown() override {
    Playoffs_Detach();
    GMCareer_Attach(nullptr);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    DayLoopTest::TearDown();
  }
  // A bracket of the stand-alone seeds: 2, 4 or 8 teams, the format row,
  // the users of the seeds (-1 the computer).
  void Build(i32 count, i32 row, std::vector<i32> users = {}) {
    // Builds over the same record_ at each call, so a test may call it again for a new bracket.
    // The team count picks the group of formats: 2 gives group 0, 4 gives group 1 and other counts
    // group 2; row then picks the series lengths inside that group.
    PlayoffTemplate t{};
    t.teamCount = count;
    t.reserved = 1;
    t.format = Playoffs_FormatReference(count == 2 ? 0 : count == 4 ? 1 : 2, row);
    // All the seed places are filled, even beyond the team count. A short users list leaves the
    // rest to the computer: {0} gives seed 0 to user 0 and -1 to the others.
    for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) {
      t.seeds[s] = Playoffs_GetStandAloneSeeds()[s];
      t.seeds[s].user = s < static_cast<i32>(users.size()) ? users[static_cast<size_t>(s)] : -1;
    }
    Playoffs_Build(record_.data(), t);
    Playoffs_SeedFirstRound();
    Playoffs_SetShownSeriesIndex(0);
  }
  // Reads from the record the playoffs module holds, which is record_ after Build but the
  // game-mode block in the rules test.
  PlayoffSeries* Series(i32 k) { return Playoffs_GetSeries(k); }
  // Enters results as if the games had been played: first is side 0's runs, second side 1's. Side
  // 1's runs lie PLAYOFF_SERIES_GAMES words after side 0's. The pitchers of record are not set, so
  // a test that needs them writes them afterwards.
  void Games(i32 k, std::vector<std::pair<i32, i32>> games) {
    PlayoffSeries* s = Series(k);
    i32 g = 0;
    for (const auto& r : games) {
      s->word[PLAYOFF_SERIES_WORD_RUNS + g] = r.first;
      s->word[PLAYOFF_SERIES_WORD_RUNS + PLAYOFF_SERIES_GAMES + g] = r.second;
      ++g;
    }
    // The played count is replaced, not added to, so a second call for the same series starts
    // again from game 1 and an empty list takes it back to no games.
    s->word[PLAYOFF_SERIES_WORD_PLAYED] = g;
    // Resolving turns the runs into a winner and passes that winner on to the next series. A whole
    // bracket is therefore entered from the highest series index down to 0.
    Playoffs_ResolveSeries(record_.data(), 0);
  }
  // The current series with its next game set up, and the row selected.
  void Current(i32 k, i32 row) {
    // The current series and the started word are written directly, which skips the start step
    // that the bracket's advance button runs.
    PlayoffsRec_SetI32(record_.data(), PLAYOFFS_CURRENT, k);
    PlayoffsRec_SetI32(record_.data(), PLAYOFFS_STARTED, 1);
    Playoffs_SetUpSeriesGame(Series(k));
    Playoffs_SetSelectedRow(row);
  }
  // The text the dialog callback gives for event 4.
  static std::string DialogText(DialogAnswerFn fn) {
    // The buffer is zeroed first, so a callback that writes nothing yields an empty string. The
    // dialog need not be on screen, as the callback is called directly.
    char text[256] = {};
    fn(4, 0, text);
    return text;
  }
  static std::string Name(i32 team) {
    char name[32];
    InfoText_TeamName(name, sizeof name, team);
    return name;
  }
  // The schedule's list opened on the shown series with the cursor on row r.
  static void ScheduleRow(i32 r) {
    // Opening the screen may leave the cursor on some row, so it is first moved up by 10, past the
    // top of a list this short, and then down by r. The assertion ends this helper but not the
    // calling test.
    MenuSend(SYM_startOfScreen, SYM_Trny_SeriesSchedule_Menu);
    ListView_MoveCursor(0, -10, 0);
    ListView_MoveCursor(0, r, 0);
    ASSERT_EQ(ListView_GetListRow(0, ListView_GetCursorRow(0)), r);
  }
  std::vector<u8> record_;
};

// ---- The bracket ----

TEST_F(PlayoffsMenusTest, BracketNavigationOverTwoFourAndEightTeams) {
  // count, start series, the moves (2 right, -2 left, 1 up, -1 down), the series after each.
  struct Case {
    i32 count, start;
    std::vector<i32> moves, after;
  };
  // The series form a tree in which k's parent is (k - 1) / 2: 1 and 2 feed 0, 3 and 4 feed 1, 5
  // and 6 feed 2. In the first 8-team case, down goes 1 to 2, right to 0, left back to 2 because
  // the last vertical move was down, and left again to 6. Three ups then walk the first round 5,
  // 4, 3, and two rights climb through 1 to 0.
  const Case cases[] = {
      {2, 0, {-2, 2, 1, -1}, {0, 0, 0, 0}},                       // only series 0
      {4, 0, {-2, -2, -1, 1, 2, 2}, {2, 2, 2, 1, 0, 0}},         // left takes the lower child after no up move
      {4, 0, {1, -2, -1, 1}, {0, 1, 2, 1}},                       // up from the final stays; left to the upper child
      {8, 1, {-1, 2, -2, -2, 1, 1, 1, 2, 2}, {2, 0, 2, 6, 5, 4, 3, 1, 0}},  // the last vertical move picks the child
      {8, 2, {1, -2, -1, -1, -1, -1, 2}, {1, 3, 4, 5, 6, 6, 2}},
  };
  for (const Case& c : cases) {
    Build(c.count, 0);
    Playoffs_SetShownSeriesIndex(c.start);
    MenuSend(SYM_firstOfScreen, Playoffs_GetLadderMenu());
    // Set a second time so that the moves begin at the case's start, whatever opening the screen
    // did to the shown series.
    Playoffs_SetShownSeriesIndex(c.start);
    for (size_t k = 0; k < c.moves.size(); ++k) {
      const i32 mv = c.moves[k];
      const u16 kind = mv == 2 ? SYM_rightButton : mv == -2 ? SYM_leftButton : mv == 1 ? SYM_upButton : SYM_downButton;
      MenuSend(kind, Playoffs_GetLadderMenu());
      EXPECT_EQ(Playoffs_GetShownSeriesIndex(), c.after[k]) << c.count << " teams, move " << k;
    }
  }
  // With 2 teams series 0's tier box is lit and no other.
  Build(2, 0);
  EXPECT_EQ(ReplyNumber(MenuSend(SYM_intDataRequest, SYM_Trny_Ladder1_Menu, SYM_Tier1_Selected)), 1);
  EXPECT_EQ(ReplyNumber(MenuSend(SYM_intDataRequest, SYM_Trny_Ladder1_Menu, SYM_Tier2A_Selected)), 0);
}

TEST_F(PlayoffsMenusTest, BracketFieldsStayEmptyUntilKnownAndPlayed) {
  Build(4, 0);  // 1-1: series 1 and 2 first, the final 0
  const u16 menu = SYM_Trny_Ladder2_Menu;
  // The digits in the field names are not series indexes: in this menu 10 and 11 are the two sides
  // of series 1, while 20 is side 0 of the final, which is series 0.
  const i32 s1Team0 = Playoffs_GetSeriesTeam(Series(1), 0);
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_Team10_field)), Name(s1Team0));
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_BracketScore10_Field)), "") << "no game played";
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_Team20_field)), "") << "the final's sides are unknown";
  // Series 1 is a single game, so 5-2 both gives side 0 its one win and decides the series, which
  // fills the final's first side.
  Games(1, {{5, 2}});
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_BracketScore10_Field)), "1");
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_BracketScore11_Field)), "0");
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_Team20_field)), Name(s1Team0)) << "the winner moves on";
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_BracketScore20_Field)), "");
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_National_Field)), "") << "no season";
  EXPECT_EQ(ReplyNumber(MenuSend(SYM_intDataRequest, menu, SYM_BG_Logo)), 34);
}

TEST_F(PlayoffsMenusTest, TheSeriesLineDecidedLeadingTiedAndWithoutWins) {
  Build(2, 3);  // best of 7
  const std::string a = Name(Playoffs_GetSeriesTeam(Series(0), 0)), b = Name(Playoffs_GetSeriesTeam(Series(0), 1));
  struct Case {
    std::vector<std::pair<i32, i32>> games;
    std::string line;
  };
  // In the fourth case side 1 wins 3-1 and 2-0 and side 0 wins 5-4, so b leads 2-1 with game 4
  // next. In the last case the fourth win decides the best of 7, and the line drops the game
  // number.
  const Case cases[] = {
      {{}, "Game 1 of 7"},
      {{{3, 1}, {0, 2}}, "Game 3 of 7 - Tied 1-1"},
      {{{3, 1}, {0, 2}, {4, 4}}, "Game 4 of 7 - Tied 1-1"},  // equal runs count for neither
      {{{1, 3}, {0, 2}, {5, 4}}, "Game 4 of 7 - " + b + " lead series 2-1"},
      {{{3, 1}, {3, 2}, {5, 4}, {1, 0}}, a + " win series 4-0"},
  };
  for (const Case& c : cases) {
    // The cases share one record, each rewriting the runs from game 1; only the last one decides
    // the series.
    Games(0, c.games);
    char line[96];
    Playoffs_SeriesLine(Series(0), line, sizeof line);
    EXPECT_EQ(std::string(line), c.line);
  }
}

TEST_F(PlayoffsMenusTest, PitcherLinesForPlayedAndUnplayedGames) {
  Build(2, 3);
  PlayoffSeries* s = Series(0);
  const i32 team0 = Playoffs_GetSeriesTeam(s, 0), team1 = Playoffs_GetSeriesTeam(s, 1);
  // Rotation slot 0 is the expected starter because the series has no games yet and game 1 is the
  // one asked about.
  PlayerRecord* starter0 = TeamDB_GetRotationStarter(team0, 0);
  PlayerRecord* starter1 = TeamDB_GetRotationStarter(team1, 0);
  ASSERT_NE(starter0, nullptr);
  ASSERT_NE(starter1, nullptr);
  char team[48], name[48], stats[64];
  Playoffs_PitcherLines(s, 0, 0, team, name, stats, sizeof stats);
  EXPECT_EQ(std::string(name), PR_GetText(starter0, PR_NAME)) << "an unplayed game shows the next starter";
  EXPECT_EQ(std::string(stats).find("Win"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
  // the rest of the line free.
  EXPECT_EQ(std::string(team).rfind(Name(team0) + " (", 0), 0u) << team;
  // Game 1 played: side 0 lost; the loser of record is side 0's starter.
  Games(0, {{1, 3}});
  // The pitcher words hold player ids, one word a game. Game 1 has index 0, so the base word is
  // its own word.
  s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER] = PR_GetI16(starter0, PR_PLAYER_ID);
  s->word[PLAYOFF_SERIES_WORD_WIN_PITCHER] = PR_GetI16(starter1, PR_PLAYER_ID);
  Playoffs_PitcherLines(s, 0, 0, team, name, stats, sizeof stats);
  EXPECT_EQ(std::string(stats).rfind("Loss (", 0), 0u) << stats;
  Playoffs_PitcherLines(s, 1, 0, team, name, stats, sizeof stats);
  EXPECT_EQ(std::string(stats).rfind("Win (", 0), 0u) << stats;
  EXPECT_EQ(std::string(name), PR_GetText(starter1, PR_NAME));
  // No losing pitcher: nothing.
  s->word[PLAYOFF_SERIES_WORD_LOSS_PITCHER] = 0;
  // Side 1 is asked about although its winning pitcher is still recorded: a missing loser empties
  // the lines of both sides.
  Playoffs_PitcherLines(s, 1, 0, team, name, stats, sizeof stats);
  EXPECT_EQ(std::string(team) + name + stats, "");
}

// ---- The series schedule's boxes ----

TEST_F(PlayoffsMenusTest, TheScheduleChoosesItsBoxByTheSelectedRow) {
  Build(4, 6, {0});  // 7-7; seed 0 a user's
  const u16 menu = SYM_Trny_SeriesSchedule_Menu;
  // The final's opponent is not known yet.
  Playoffs_SetShownSeriesIndex(0);
  ScheduleRow(0);
  MenuSend(SYM_advanceButton, menu);
  EXPECT_EQ(DMV_GetDialogCallback(), &Playoffs_GamePlayedAnswer);
  DMV_AbortDialog();
  // Series 1 at 0-0 in a best-of-7: two rows ahead offers the choice; game 5 only if necessary.
  const i32 s = Playoffs_GetSeriesUser(Series(1), 0) >= 0 || Playoffs_GetSeriesUser(Series(1), 1) >= 0 ? 1 : 2;
  Playoffs_SetShownSeriesIndex(s);
  // Rows count from 0, so row 2 is game 3. A best of 7 needs four wins and so at least four games,
  // which makes game 3 certain, while row 4, game 5, depends on the results.
  ScheduleRow(2);
  MenuSend(SYM_advanceButton, menu);
  EXPECT_EQ(DMV_GetDialogCallback(), &Playoffs_PlayOrSimAnswer);
  // Advancing on the schedule also makes the shown series the current one, which the answers then
  // work on.
  EXPECT_EQ(Playoffs_GetCurrentSeriesIndex(), s);
  DMV_AbortDialog();
  ScheduleRow(4);
  MenuSend(SYM_advanceButton, menu);
  EXPECT_EQ(DMV_GetDialogCallback(), &Playoffs_IfNecessaryAnswer);
  EXPECT_EQ(DialogText(&Playoffs_IfNecessaryAnswer), "This game will only be played if necessary.");
  DMV_AbortDialog();
  // The other series has no user: the computer's box.
  Playoffs_SetShownSeriesIndex(3 - s);
  ScheduleRow(0);
  MenuSend(SYM_advanceButton, menu);
  EXPECT_EQ(DMV_GetDialogCallback(), &Playoffs_PreSimSeriesAnswer);
  DMV_AbortDialog();
  EXPECT_EQ(DialogText(&Playoffs_GamePlayedAnswer), "You have chosen a game that has already been played.");
}

TEST_F(PlayoffsMenusTest, TheStartOfThePlayoffsProperRunsOnce) {
  Build(4, 0, {0});
  // -1 means that no series has been chosen yet; the advance below both starts the playoffs and
  // makes the shown series current.
  EXPECT_EQ(Playoffs_GetCurrentSeriesIndex(), -1);
  Playoffs_SetShownSeriesIndex(1);
  MenuSend(SYM_advanceButton, SYM_Trny_Ladder2_Menu);
  EXPECT_EQ(PlayoffsRec_I32(record_.data(), PLAYOFFS_STARTED), 1);
  EXPECT_EQ(Playoffs_GetCurrentSeriesIndex(), 1);
  EXPECT_EQ(MenuAsked(), SYM_Trny_SeriesSchedule_Menu);
  // A second opening leaves the season statistics of a player alone.
  PlayerRecord* p = TeamDB_GetRotationStarter(Playoffs_GetSeriesTeam(Series(1), 0), 0);
  // The value is planted after the first opening, so a start step that ran again and cleared the
  // statistics would be caught below.
  PR_SetI8(p, PR_WINS, 3);
  MenuSend(SYM_advanceButton, SYM_Trny_Ladder2_Menu);
  EXPECT_EQ(PR_GetI8(p, PR_WINS), 3);
}

TEST_F(PlayoffsMenusTest, PlayOrSimAnswers) {
  Build(2, 3, {0});  // best of 7, seed 0 a user's
  // Answer 2 with the cursor on a game already played: nothing simulated, the last game's result.
  Games(0, {{2, 5}});
  Current(0, 0);
  // The callback is called as the dialog would call it: event 3 carries an answer, here 2, and no
  // text buffer is needed.
  Playoffs_PlayOrSimAnswer(3, 2, nullptr);
  EXPECT_EQ(Series(0)->word[PLAYOFF_SERIES_WORD_PLAYED], 1);
  EXPECT_EQ(Playoffs_GetResultMode(), 1);
  EXPECT_EQ(DMV_GetDialogCallback(), &Playoffs_SimResultAnswer);
  const std::string a = Name(Playoffs_GetSeriesTeam(Series(0), 0)), b = Name(Playoffs_GetSeriesTeam(Series(0), 1));
  EXPECT_EQ(DialogText(&Playoffs_SimResultAnswer), b + " - 5, " + a + " - 2") << "the winner first";
  DMV_AbortDialog();
  // Answer 1 with the cursor on the next game: nothing simulated, the team selection for a scheduled game.
  Current(0, 1);
  Playoffs_PlayOrSimAnswer(3, 1, nullptr);
  EXPECT_EQ(Series(0)->word[PLAYOFF_SERIES_WORD_PLAYED], 1);
  EXPECT_EQ(Season_IsScheduledGameStart(), 1);
  EXPECT_EQ(MenuAsked(), SYM_TeamSelect1_Menu);
  // Answer 0 clears it.
  Playoffs_PlayOrSimAnswer(3, 0, nullptr);
  EXPECT_EQ(Season_IsScheduledGameStart(), 0);
  // Answer 4: the series to its winner, "... win series! W games to L".
  Current(0, 1);
  // Side 1 already has the 5-2 win from above, so the simulation goes on from one game played and
  // does not start the series afresh.
  Playoffs_PlayOrSimAnswer(3, 4, nullptr);
  const PlayoffSeries* s = Series(0);
  const i32 w = s->word[PLAYOFF_SERIES_WORD_WINNER];
  // Has to hold before the lines below, which use w and 1 - w as sides; an undecided series would
  // hold -1 here.
  ASSERT_TRUE(w == 0 || w == 1);
  EXPECT_LE(s->word[PLAYOFF_SERIES_WORD_PLAYED], 7);
  EXPECT_EQ(Playoffs_CountSeriesWins(s, w), 4);
  EXPECT_EQ(Playoffs_GetResultMode(), 3);
  EXPECT_EQ(DialogText(&Playoffs_SimResultAnswer),
            Name(Playoffs_GetSeriesTeam(s, w)) + " win series! 4 games to " +
                std::to_string(Playoffs_CountSeriesWins(s, 1 - w)));
}

TEST_F(PlayoffsMenusTest, AnswerThreeRecordsItsGameOnceThroughTheBoxScore) {
  Build(2, 3, {0});
  Current(0, 0);
  Playoffs_PlayOrSimAnswer(3, 3, nullptr);
  EXPECT_EQ(MenuAsked(), SYM_BoxScore2_Menu);
  EXPECT_EQ(Series(0)->word[PLAYOFF_SERIES_WORD_PLAYED], 0) << "the box score's exit records it";
  // Called directly in place of leaving the box score. The count must go from 0 to exactly 1,
  // which shows that the simulation itself had not recorded the game already.
  Playoffs_RecordGame(1);
  EXPECT_EQ(Series(0)->word[PLAYOFF_SERIES_WORD_PLAYED], 1);
}

TEST_F(PlayoffsMenusTest, SimulatingAllFromAFinishedBracketSimulatesNothingAndOffersTheTrophy) {
  Build(4, 0, {0});  // 1-1; seed 0 a user's
  Playoffs_SimulateAll();
  const i32 champion = Playoffs_GetChampionSide();
  ASSERT_GE(champion, 0);
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(Series(k)->word[PLAYOFF_SERIES_WORD_PLAYED], 1) << k;
  // Give the final's winner the user and run it again: nothing more is played.
  const i32 seed = PlayoffsSeries_Seed(Series(0), champion);
  PlayoffsRec_SetI32(record_.data(), PlayoffsRec_SeedAt(seed, PLAYOFF_SEED_USER), 0);
  Screen();
  Playoffs_SimulateAll();
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(Series(k)->word[PLAYOFF_SERIES_WORD_PLAYED], 1) << k;
  EXPECT_EQ(MenuAsked(), SYM_Trophy_ScreenWS_Menu);
  EXPECT_EQ(DialogText(&Playoffs_SimAllAnswer), "Would you like to simulate the entire playoffs?");
}

TEST_F(PlayoffsMenusTest, TheRosterFixingBoxNamesEachTeamBeforeFixingItAndClosesAfterTheThirtieth) {
  // Event 0 sets the box up at team 0. In the loop, asking for the text names the team about to be
  // fixed and event 2 then fixes it and steps on. If the second event 2 also stepped on, the next
  // name would be one team too far.
  Playoffs_FixRostersAnswer(0, 0, nullptr);
  for (i32 team = 0; team < 30; ++team) {
    EXPECT_EQ(DialogText(&Playoffs_FixRostersAnswer), "Fixing the " + Name(team) + "'s roster");
    Playoffs_FixRostersAnswer(2, 0, nullptr);
    Playoffs_FixRostersAnswer(2, 0, nullptr);  // no second fix before the next redraw
  }
  EXPECT_EQ(DialogText(&Playoffs_FixRostersAnswer), " ");
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Playoffs_FixRostersAnswer);
  // Both waits have a frame limit, so a box that fails to open or close fails the test instead of
  // hanging it.
  for (int i = 0; i < 30 && !DMV_IsDialogShown(); ++i) Frame();
  Playoffs_FixRostersAnswer(2, 0, nullptr);
  for (int i = 0; i < 60 && DMV_IsDialogShown(); ++i) Frame();
  EXPECT_FALSE(DMV_IsDialogShown());
}

TEST_F(PlayoffsMenusTest, TheNinePitchersQuestion) {
  Build(4, 0, {0});
  // The refusal is tried first, while no menu has been asked for yet; the other answer asks for
  // one.
  Playoffs_NinePitchersAnswer(3, 0, nullptr);
  EXPECT_EQ(MenuAsked(), 0) << "no: the box closes";
  Playoffs_NinePitchersAnswer(3, 1, nullptr);
  EXPECT_EQ(MenuAsked(), SYM_Trny_PitcherRotation_Menu);
  EXPECT_NE(DialogText(&Playoffs_NinePitchersAnswer).find("at least 9 pitchers"), std::string::npos);
}

// ---- Rules, pick-team rows and the cursor ----

TEST_F(PlayoffsMenusTest, TheRulesRowsAndTheBuiltRecord) {
  // choice, format rows offered
  const i32 rows[3] = {4, 7, 11};
  for (i32 choice = 0; choice < 3; ++choice) {
    OptionRow* r = Playoffs_SelectRulesOptions(choice);
    ASSERT_NE(r[0].definition, nullptr);
    EXPECT_EQ(r[0].definition->current, choice);
    // The names end with a null pointer, so the count is the number of formats offered for this
    // bracket size.
    i32 n = 0;
    while (r[1].definition->values->names[n]) ++n;
    EXPECT_EQ(n, rows[choice]);
    // The list is two rows, teams and format, closed by a row without a definition.
    EXPECT_EQ(r[2].definition, nullptr);
  }
  EXPECT_EQ(Playoffs_SelectRulesOptions(7), Playoffs_SelectRulesOptions(2)) << "others: the 8-team rows";
  // Four teams, format 1-1: advance builds into the game-mode block.
  ASSERT_NE(StickyRam_GetGameModeRam(), nullptr);
  // Cleared so that the check after the advance proves that the button itself sets the playoffs
  // mode.
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
  OptionRow* r = Playoffs_SelectRulesOptions(1);
  r[1].definition->current = 0;
  MenuSend(SYM_advanceButton, SYM_Trny_SetRules_Menu);
  EXPECT_EQ(Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE], GAME_MODE_PLAYOFFS);
  ASSERT_EQ(Playoffs_GetRecord(), StickyRam_GetGameModeRam());
  EXPECT_EQ(Playoffs_GetTeamCount(), 4);
  EXPECT_EQ(Series(1)->word[PLAYOFF_SERIES_WORD_LENGTH], 1);
  EXPECT_EQ(Series(0)->word[PLAYOFF_SERIES_WORD_LENGTH], 1);
  // The eight seeds are filled even though this bracket has four teams.
  for (i32 s = 0; s < 8; ++s) EXPECT_EQ(Playoffs_SeedTeam(s), Playoffs_GetStandAloneSeeds()[s].team) << s;
  EXPECT_EQ(Playoffs_SeedUser(0), 0);
}

TEST_F(PlayoffsMenusTest, FreeTeamsWrapAndSkipTakenOnes) {
  u8 seeds[PLAYOFFS_SEEDS_SIZE] = {};
  const i32 teams[4] = {0, 29, 1, 5};
  // Only the team, the first word of a seed, is written; the search needs nothing else from the
  // list.
  for (i32 s = 0; s < 4; ++s) WriteLE32(seeds + s * PLAYOFFS_SEED_SIZE, static_cast<u32>(teams[s]));
  // team, delta, count, answer
  const i32 cases[][4] = {{0, 1, 4, 2}, {0, -1, 4, 28}, {29, 1, 4, 2}, {4, 1, 4, 6}, {6, -1, 4, 4}, {0, 1, 2, 1}};
  // The columns are not in the call's order: the count goes before the step. From 0 a step down
  // wraps to 29, which is taken, and ends at 28; from 29 a step up passes 0 and 1 and ends at 2.
  // With a count of 2 the list is just 0 and 29, so team 1 is free.
  for (const auto& c : cases) EXPECT_EQ(Playoffs_NextFreeTeam(c[0], seeds, c[2], c[1]), c[3]) << c[0] << " " << c[1];
  EXPECT_EQ(Playoffs_IsTeamInList(5, seeds, 4), 1);
  // Team 5 stands in the fourth place, so a count of 3 does not reach it.
  EXPECT_EQ(Playoffs_IsTeamInList(5, seeds, 3), 0);
}

TEST_F(PlayoffsMenusTest, ASeedsTeamChangesWithTheTriggersOnlyBeforeTheFirstSeries) {
  Build(4, 0, {0});
  MenuSend(SYM_startOfScreen, SYM_Trny_PickTeam_Menu);
  const OptionRow* rows = OptList_GetState()->rows;
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(std::string(rows[0].definition->values->title), Name(12));
  EXPECT_EQ(rows[4].definition, nullptr) << "one row a seed";
  MenuSend(SYM_rightTrigger, SYM_Trny_PickTeam_Menu);
  EXPECT_EQ(Playoffs_SeedTeam(0), 13);
  EXPECT_EQ(std::string(rows[0].definition->values->title), Name(13));
  // From 13 the first step down gives 12, which is free again since seed 0 left it; the second
  // passes over 11 to 10.
  MenuSend(SYM_leftTrigger, SYM_Trny_PickTeam_Menu);
  MenuSend(SYM_leftTrigger, SYM_Trny_PickTeam_Menu);
  EXPECT_EQ(Playoffs_SeedTeam(0), 10) << "11 is seed 3's";
  EXPECT_EQ(ReplyNumber(MenuSend(SYM_intDataRequest, SYM_Trny_PickTeam_Menu, SYM_BG_Logo)), 10);
  PlayoffsRec_SetI32(record_.data(), PLAYOFFS_STARTED, 1);
  // Static because the observer lambda captures nothing and can reach only a variable of static
  // lifetime. It is zeroed separately because a static keeps its value when the test is repeated
  // in one process.
  static i32 sounds = 0;
  sounds = 0;
  Shell_SetMenuEffectObserver([](i32 id) { sounds += id == 0 ? 1 : 0; });
  MenuSend(SYM_rightTrigger, SYM_Trny_PickTeam_Menu);
  Shell_SetMenuEffectObserver(nullptr);
  EXPECT_EQ(Playoffs_SeedTeam(0), 10) << "started: no change";
  EXPECT_EQ(sounds, 1) << "the sound plays either way";
  EXPECT_EQ(ReplyNumber(MenuSend(SYM_endOfScreen, SYM_Trny_PickTeam_Menu)), 10);
}

TEST_F(PlayoffsMenusTest, TheUserStepSkipsProfilesOtherSeedsHold) {
  UserBlockFixture_Load();
  // Three profiles are needed so that there is one beyond profile 2 to skip to. Profile numbers
  // start at 1, so ANN, made first, is 1.
  for (const char* name : {"ANN", "BOB", "CID"}) ASSERT_NE(UserBlockFixture_Create(name), nullptr);
  Build(4, 0, {0, 2, -1, -1});  // seed 1 holds profile 2
  MenuSend(SYM_startOfScreen, SYM_Trny_PickTeam_Menu);
  const OptionRow* rows = OptList_GetState()->rows;
  ASSERT_NE(rows, nullptr);
  // Seed 0 (the cursor row), black: 0 -> 1; black: 2 is seed 1's -> 3; white: back to 1.
  const i32 expected[][2] = {{SYM_blackButton, 1}, {SYM_blackButton, 3}, {SYM_whiteButton, 1}};
  for (const auto& e : expected) {
    // The reply is checked along with the step: -1 says the button was used up here, while an
    // unanswered message would read -999.
    EXPECT_EQ(ReplyNumber(MenuSend(static_cast<u16>(e[0]), SYM_Trny_PickTeam_Menu)), -1) << "consumed";
    EXPECT_EQ(Playoffs_SeedUser(0), e[1]);
  }
  EXPECT_EQ(std::string(rows[0].definition->values->names[0]), "ANN") << "the row shows the user's name";
  MenuSend(SYM_endOfScreen, SYM_Trny_PickTeam_Menu);
}

TEST_F(PlayoffsMenusTest, TheRosterTeamCursorRestsOnUserSeeds) {
  // Users sit at seeds 1 and 4. From seed 0 the first step finds 1, the second passes 2 and 3 to
  // 4, and the third passes 5, 6, 7 and 0 back to 1.
  Build(8, 0, {-1, 0, -1, -1, 2, -1, -1, -1});
  EXPECT_EQ(Playoffs_StepRosterTeam(1), 1);
  EXPECT_EQ(Playoffs_GetCursorSeed(), 1);
  // The step also makes the seed's team the team of side 0.
  EXPECT_EQ(Season_GetSideTeam(0), Playoffs_SeedTeam(1));
  EXPECT_EQ(Playoffs_StepRosterTeam(1), 1);
  EXPECT_EQ(Playoffs_GetCursorSeed(), 4);
  EXPECT_EQ(Playoffs_StepRosterTeam(1), 1);
  EXPECT_EQ(Playoffs_GetCursorSeed(), 1) << "wraps";
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, SYM_Trny_Play_Menu, SYM_TeamName_Field)), Name(Playoffs_SeedTeam(1)));
  Build(4, 0, {});
  EXPECT_EQ(Playoffs_StepRosterTeam(-1), 0) << "no user seed: the cursor stays";
  EXPECT_EQ(Playoffs_GetCursorSeed(), 0);
}

// ---- Trophy screens ----

TEST_F(PlayoffsMenusTest, TrophyPagesCycleAndTheSpeedSteps) {
  Build(2, 0, {0});
  Games(0, {{4, 1}});
  PlayoffsRec_SetI32(record_.data(), PLAYOFFS_CURRENT, 0);
  const u16 menu = SYM_Trophy_ScreenWS_Menu;
  MenuSend(SYM_firstOfScreen, menu);
  // Opening on the last page makes the first page change land on page 0.
  EXPECT_EQ(Playoffs_GetTrophyPage(), 3);
  EXPECT_EQ(TextBox_GetSpeed(), 30.0f) << "the first frame's right-trigger step from 20";
  std::vector<i32> pages;
  // Half-second frames move the text quickly, and the frame limit ends the loop if the pages stop
  // changing. The page is compared after the text request, so a change made by either message is
  // seen.
  for (int i = 0; i < 4000 && pages.size() < 5; ++i) {
    const i32 before = Playoffs_GetTrophyPage();
    MenuSend(SYM_startOfFrame, menu, 0, 0, 0.5f);
    const std::string shown = ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_StatsDisp_Field));
    if (Playoffs_GetTrophyPage() == before) continue;
    pages.push_back(Playoffs_GetTrophyPage());
    if (pages.size() == 1) {
      EXPECT_NE(shown.find("SERIES MVP"), std::string::npos) << "the first page shown";
    }
  }
  EXPECT_EQ(pages, (std::vector<i32>{0, 1, 2, 3, 0}));
  // At the 10 a press seen on opening, twelve presses take 30 to 150 and fifteen bring it back to
  // 0. Twenty each way therefore also press against both limits.
  for (int i = 0; i < 20; ++i) MenuSend(SYM_rightTrigger, menu);
  EXPECT_EQ(TextBox_GetSpeed(), 150.0f);
  for (int i = 0; i < 20; ++i) MenuSend(SYM_leftTrigger, menu);
  EXPECT_EQ(TextBox_GetSpeed(), 0.0f);
  EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, menu, SYM_TeamName_Field)), Name(Playoffs_GetSeriesTeam(Series(0), 0)));
}

TEST_F(PlayoffsMenusTest, ChampionTextsByGameModeAndDepth) {
  Build(8, 0, {0, 0, 0, 0, 0, 0, 0, 0});
  // series, game mode, text
  struct Case {
    i32 series;
    u8 mode;
    const char* text;
  };
  std::vector<u8> career(GMCAREER_RECORD_SIZE, 0);
  WriteLE16(career.data() + GMC_YEAR, 2006);
  GMCareer_Attach(career.data());
  // Side 0 wins throughout, entered from the first round to the final, so that each series has its
  // teams before it is played.
  for (i32 k = 6; k >= 0; --k) Games(k, {{3, 1}});
  const char league = Playoffs_TeamLeague(Playoffs_GetSeriesTeam(Series(1), 0));
  // The league is read from the team that reached series 1, so the test does not depend on how the
  // seeds are laid out. The string must outlive the cases, which keep a pointer into it.
  const std::string lcs = std::string("2006 ") + (league == 'N' ? "NL" : "AL") + "\nChampions";
  const Case cases[] = {
      {3, GAME_MODE_PLAYOFFS, "Division Series Champions"}, {1, GAME_MODE_PLAYOFFS, "League Champions"},
      {0, GAME_MODE_PLAYOFFS, "World Series Champions"},    {3, 5, "2006 Division Series\nChampions"},
      {1, 5, lcs.c_str()},                                   {0, 5, "2006 World Series\nChampions"},
  };
  // The current series gives the depth: 3 is a first-round series, 1 a second-round one and 0 the
  // final. The mode decides whether the career's year stands in front.
  for (const Case& c : cases) {
    PlayoffsRec_SetI32(record_.data(), PLAYOFFS_CURRENT, c.series);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    EXPECT_EQ(ReplyString(MenuSend(SYM_stringDataRequest, SYM_Trophy_ScreenWS_Menu, SYM_Champion_Field)), c.text)
        << c.series << " " << int(c.mode);
  }
}

TEST_F(PlayoffsMenusTest, AFranchiseUsersWinnerEarnsItsCredits) {
  Build(8, 0, {0, 0, 0, 0, 0, 0, 0, 0});
  for (i32 k = 6; k >= 0; --k) Games(k, {{3, 1}});
  std::vector<u8> career(GMCAREER_RECORD_SIZE, 0);
  career[GMC_RATING_THIS_YEAR] = 20;
  career[GMC_CHAMPIONSHIPS] = 1;
  GMCareer_Attach(career.data());
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  // series, the user's team is the winner, rating after, championships after
  struct Case {
    i32 series;
    bool user;
    i32 rating, titles;
  };
  // The career is kept from case to case, so the values add up: 20 gains 5 for series 3, 5 for
  // series 1 and 15 for the final, which makes 45. Only the final adds a championship, and a
  // winner that is not the user's team adds nothing.
  const Case cases[] = {{3, true, 25, 1}, {1, true, 30, 1}, {0, true, 45, 2}, {0, false, 45, 2}};
  for (const Case& c : cases) {
    PlayoffsRec_SetI32(record_.data(), PLAYOFFS_CURRENT, c.series);
    const i32 winner = Playoffs_GetSeriesTeam(Series(c.series), 0);
    // For the losing case the next team number is used, wrapping from 29 to 0, so it can't be the
    // winner.
    WriteLE32(career.data() + GMC_USER_TEAM, static_cast<u32>(c.user ? winner : (winner + 1) % 30));
    // The same trophy menu is opened in each case; the credit follows the current series, not the
    // menu.
    MenuSend(SYM_firstOfScreen, SYM_Trophy_ScreenDivision_Menu);
    EXPECT_EQ(static_cast<i8>(career[GMC_RATING_THIS_YEAR]), c.rating) << c.series;
    EXPECT_EQ(career[GMC_CHAMPIONSHIPS], c.titles) << c.series;
  }
}

TEST_F(PlayoffsMenusTest, TheBracketsBackIsRefusedOnceASeasonsChampionIsKnown) {
  Build(2, 0, {0});
  EXPECT_EQ(MenuSend(SYM_BackButton, SYM_Trny_Ladder1_Menu), nullptr) << "stand-alone: passes";
  NewSeason(0);
  // Built again after the season exists, and then decided by one game, so that both conditions for
  // the refusal hold: a season and a known champion.
  Build(2, 0, {0});
  Games(0, {{3, 1}});
  EXPECT_EQ(ReplyNumber(MenuSend(SYM_BackButton, SYM_Trny_Ladder1_Menu)), -1);
}

}  // namespace
