// The game cast over the sample league: its steps (half changes, the
// coach's warning, the game's end and the final score), its buttons and
// dialogs, the view ring and what its menus show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tools/seasonsim/seasonsim.h"
#include "base/event.h"
#include "base/rand.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "moviebuild/moviebuild.h"
#include "render/stadium.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "screens/listview.h"
#include "screens/situation.h"
#include "season/gamecast.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// The visitors are side 0 and the home team side 1 wherever a call takes a side; these two numbers
// are the clubs that fill them.
constexpr i32 kAway = 3, kHome = 20;

// The answers count from 0, so in the second box "No" is 0 and "Yes" is 1. The tests pass these
// same numbers when they call the answer callbacks themselves.
constexpr const char* kBoxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
)";

// The tests drive the cast without a screen host: Start prepares a game, then messages go straight
// to the handler or steps are called directly. Team, game and dialog state is global, so TearDown
// has to undo what SetUp and Start install.
class GameCastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current memory pool is noted before the league is loaded and put back as the last act of
    // TearDown, so a change made in between does not reach the next test.
    saved_ = Mem_GetCurrentPool();
    std::string error;
    ASSERT_TRUE(SeasonSim_LoadSampleLeague(&error)) << error;
    ASSERT_TRUE(MovieBuild_Dialogs("cast.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    // -1 means that no person runs the side. The tests start with both sides like this and set
    // another pair where a person is needed.
    Controllers(-1, -1);
  }
  void TearDown() override {
    *Dialog_GetBox() = DialogBox{};
    // The dialog runtime was given a pointer to a member of this fixture, so it must let go of it
    // before the fixture is destroyed.
    Dialog_InstallFiles(nullptr, nullptr);
    // The cast stops first, while its data and tables and the team and statistics databases are
    // still there; these are dropped after it.
    Sim_StopPlayByPlay();
    Sim_SetData(nullptr);
    Sim_ForgetTables();
    Stadium_ForgetDB();
    TeamDB_Forget();
    std::memset(&gGameStats, 0, sizeof gGameStats);
    StatsDB_ForgetForTests();
    Event_Init();
    Mem_SetCurrentPool(saved_);
  }
  static void Controllers(i32 away, i32 home) {
    u8* pregame = Pregame_GetSettings();
    // The settings are little-endian 32-bit words, so -1 is stored as 0xFFFFFFFF and reads back as
    // -1 when taken as signed.
    WriteLE32(pregame + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(away));
    WriteLE32(pregame + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(home));
  }
  // The team select's commit, then the field view's first frame.
  static SimData* Start(u32 seed, i32 innings = 9) {
    u8* pregame = Pregame_GetSettings();
    pregame[PREGAME_OFFSET_GAME_MODE] = 7;
    WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, kAway);
    WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, kHome);
    WriteLE32(pregame + PREGAME_OFFSET_INNINGS, static_cast<u32>(innings));
    // Some tests start many games in a row, and the first-frame message keeps a cast that is
    // already running. Without this stop the second seed would go on with the first seed's game.
    Sim_StopPlayByPlay();
    StatsDB_ClearGTDB();
    // The game's player table is emptied and filled with the two clubs before the lineups are
    // prepared, as the lineups are made for these same clubs.
    StatsDB_BuildGTDB(kAway, kHome);
    Lineup_PrepareForGame(kAway, kHome, 1);
    // Seeded after the preparation and just before the cast starts, so a seed gives the same
    // sequence of draws from here on, whatever was drawn earlier.
    Rand_Seed(&gRandSecond, seed);
    Send(SYM_startOfScreen);
    Send(SYM_firstOfScreen);
    return Sim_GetData();
  }
  static void* Send(u16 kind, u16 menu = SYM_Franchise_SlowSim_Menu, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object;
    return Sim_GameCastHandler(m);
  }
  static std::string Text(u16 object) {
    // The handler's reply is an untyped pointer, which Screen_ReadTextReply turns into text;
    // "(none)" makes a field without an answer visible in a failed comparison.
    return Screen_ReadTextReply(Send(SYM_stringDataRequest, SYM_Franchise_SlowSim_Menu, object), "(none)");
  }
  static i32 Number(u16 object) {
    // The pointer only tells whether there was an answer; the number lies in a shared reply cell
    // and is read at once, before another request can replace it. -99 stands for no answer,
    // because -1 is a real value of several fields.
    void* answer = Send(SYM_intDataRequest, SYM_Franchise_SlowSim_Menu, object);
    return answer ? Screen_GetIntReplyCell()->value : -99;
  }
  // Steps until the game is over (a dialog answered as it opens).
  static void StepToTheEnd(SimData* d) {
    // The limit of 2000 steps turns a game that never ends into a failure instead of a hang.
    // Clearing the box after a step drops its question without calling the answer callback.
    for (i32 n = 0; n < 2000 && !Sim_GetGameCastState()->gameOver; ++n) {
      Sim_GameCastStep();
      *Dialog_GetBox() = DialogBox{};
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with its own checks.
    ASSERT_TRUE(Sim_GetGameCastState()->gameOver) << "inning " << d->inning;
  }
  static std::string TeamName(i32 team) {
    // The name fills up to 16 bytes and may have no terminator; the seventeenth byte stays zero
    // and ends the string.
    char name[17] = {};
    std::memcpy(name, TeamDB_GetTeam(team) + TR_NAME, 16);
    return name;
  }
  MemPool* saved_ = nullptr;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

TEST_F(GameCastTest, TheStartAndAFourthOutStillChangeTheHalf) {
  SimData* d = Start(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->inning, 1);
  EXPECT_EQ(d->half, 0);
  EXPECT_EQ(d->newBatter, 1);
  EXPECT_TRUE(Sim_IsPlayByPlayActive());
  EXPECT_EQ(SimLog_GetCount(), 1);
  // A second start while the cast runs (back from a substitution) keeps it.
  d->outs = 2;
  Send(SYM_firstOfScreen);
  EXPECT_EQ(d->outs, 2);
  // Two runners caught in one step: four outs, and the next step changes
  // the half all the same.
  d->outs = 4;
  // A step that finds three or more outs makes the change of half, so a test for exactly three
  // would miss this case. The outs return to 0 and the heading of the new half is the newest log
  // entry.
  Sim_GameCastStep();
  EXPECT_EQ(d->half, 1);
  EXPECT_EQ(d->outs, 0);
  EXPECT_EQ(SimLog_GetEntry(SimLog_GetCount() - 1)->kind, SIMLOG_BOTTOM_OF_INNING);
  d->outs = 3;
  Sim_GameCastStep();
  EXPECT_EQ(d->inning, 2);
  EXPECT_EQ(d->half, 0);
  EXPECT_EQ(SimLog_GetEntry(SimLog_GetCount() - 1)->kind, SIMLOG_TOP_OF_INNING);
}

TEST_F(GameCastTest, TheGameEndsByTheRulesAndTheFinalScoreComesAtTheNextStep) {
  bool walkOff = false;
  // The search ends at the first extra-inning walk-off, so it normally runs fewer than 60 games.
  // Each game tried on the way is checked against the same rules.
  for (u32 seed = 1; seed <= 60 && !walkOff; ++seed) {
    SimData* d = Start(seed);
    StepToTheEnd(d);
    const i32 away = GStats_GetTeamRuns(0), home = GStats_GetTeamRuns(1);
    EXPECT_GE(d->inning, 9) << seed;
    EXPECT_NE(away, home) << seed;
    // A game can end in the top half only when the home team already leads after the visitors'
    // third out. In the bottom half a home win may come with fewer than three outs, so only a
    // visitors' win is checked for them.
    if (d->half == 0) {
      EXPECT_TRUE(home > away && d->outs >= 3) << seed;
    } else if (away > home) {
      EXPECT_GE(d->outs, 3) << seed;
    }
    walkOff = d->half == 1 && home > away && d->inning >= 10;
    // Nothing more is played: the next step shows the score.
    const i32 count = SimLog_GetCount();
    // The step that finds the game over opens the score's dialog instead of playing, which is why
    // the log keeps its length.
    Sim_GameCastStep();
    EXPECT_EQ(DMV_GetDialogCallback(), &Sim_FinalScoreAnswer) << seed;
    EXPECT_EQ(SimLog_GetCount(), count) << seed;
    *Dialog_GetBox() = DialogBox{};
    // Advance after the end refuses the join.
    Send(SYM_advanceButton);
    EXPECT_EQ(DMV_GetDialogCallback(), &Sim_GameOverAnswer) << seed;
    *Dialog_GetBox() = DialogBox{};
    // Any answer to the score ends the cast: the box score closes.
    Sim_FinalScoreAnswer(3, 0, nullptr);
    EXPECT_TRUE(GStats_IsGameOver()) << seed;
    EXPECT_FALSE(Sim_IsPlayByPlayActive()) << seed;
  }
  EXPECT_TRUE(walkOff) << "no extra-inning walk-off in 60 games";
  char text[256];
  // With 4 as its first argument a callback writes its text into the buffer. With 3, as in the
  // score's answer above, it takes the second argument as the line chosen.
  Sim_GameOverAnswer(4, 0, text);
  EXPECT_STREQ(text, "You can not join a game that is over.");
}

TEST_F(GameCastTest, TheCoachWarnsOncePerUserSideFrom121PitchesWithoutAPlay) {
  i32 games = 0;
  for (u32 seed = 1; seed <= 20; ++seed) {
    Controllers(-1, 0);  // the home side is the person's
    SimData* d = Start(seed);
    i32 warnings = 0;
    for (i32 n = 0; n < 2000 && !Sim_GetGameCastState()->gameOver; ++n) {
      // These are read before the step because the step may change the half, and the pitch count
      // would then belong to another pitcher.
      const i32 count = SimLog_GetCount(), outs = d->outs, pitches = GStats_GetPitcherPitchCount();
      // The fielding side is the opposite of the half: in the top, half 0, side 1 fields, and in
      // the bottom side 0 does.
      const i32 fielding = d->half ^ 1;
      Sim_GameCastStep();
      if (DMV_GetDialogCallback() == &Sim_PitchingCoachAnswer) {
        ++warnings;
        EXPECT_EQ(fielding, 1) << seed;
        EXPECT_GE(pitches, 121) << seed;
        EXPECT_EQ(SimLog_GetCount(), count) << seed << ": no plate appearance";
        EXPECT_EQ(d->outs, outs) << seed;
        EXPECT_EQ(Sim_GetGameCastState()->autoPlay, 0) << seed;
      }
      *Dialog_GetBox() = DialogBox{};
    }
    EXPECT_LE(warnings, 1) << seed;
    // The flags are kept per side, and side 0 has no person here, so its flag must stay clear even
    // if its pitcher tires. They are read before the cast is ended.
    EXPECT_EQ(Sim_GetGameCastState()->coachWarned[0], 0) << seed;
    games += warnings;
    Sim_EndGameCast();
  }
  // With at most one warning a game the sum is the number of games with a warning. At zero, the
  // checks inside the loop would never have run.
  EXPECT_GT(games, 0) << "no home starter reached 121 pitches in 20 games";
  char text[256];
  Sim_PitchingCoachAnswer(4, 0, text);
  EXPECT_STREQ(text,
               "Your pitching coach suggests bringing in a new pitcher.  Your starting pitcher is getting exhausted.");
}

TEST_F(GameCastTest, ButtonsAutoPlayScrollAndTheJoinQuestion) {
  Start(4);
  EXPECT_NE(Send(SYM_XButton), nullptr);
  EXPECT_EQ(Sim_GetGameCastState()->autoPlay, 1);
  // Automatic play counts frames: 44 pass without a play, the 45th makes one and sets the counter
  // back to 0.
  for (i32 f = 0; f < 44; ++f) Send(SYM_startOfFrame);
  EXPECT_EQ(Sim_GetGameCastState()->newPlay, 0) << "no step before the 45th frame";
  Send(SYM_startOfFrame);
  EXPECT_EQ(Sim_GetGameCastState()->newPlay, 1) << "a step at the 45th";
  EXPECT_EQ(Sim_GetGameCastState()->autoCounter, 0);
  // A press plays a step by hand and ends the automatic play. Twelve of them also fill the log far
  // enough for the scrolling below, which needs at least five entries.
  for (i32 k = 0; k < 12; ++k) Send(SYM_actionButton);
  EXPECT_EQ(Sim_GetGameCastState()->autoPlay, 0);
  const i32 count = SimLog_GetCount();
  ASSERT_GE(count, 5);
  // Three presses more than there are entries would run past the top; the position stops at 3, so
  // the view stays filled with three entries.
  for (i32 k = 0; k < count + 3; ++k) Send(SYM_upButton);
  EXPECT_EQ(SimLog_GetDisplayPosition(), 3) << "the oldest three entries";
  Send(SYM_downButton);
  EXPECT_EQ(SimLog_GetDisplayPosition(), 4);
  while (SimLog_GetCount() == count) Send(SYM_actionButton, SYM_Franchise_Quorril1_Menu);
  // The loop above presses until the log grows, since a step can pass without an entry. The
  // position had been 4, so equality with the new count shows the jump.
  EXPECT_EQ(SimLog_GetDisplayPosition(), SimLog_GetCount()) << "a new play jumps back";
  Send(SYM_advanceButton);
  EXPECT_EQ(DMV_GetDialogCallback(), &Sim_JoinGameAnswer);
  // The join question is still open here; the back button puts its own question in its place.
  Send(SYM_BackButton);
  EXPECT_EQ(DMV_GetDialogCallback(), &Sim_SimToEndAnswer);
}

TEST_F(GameCastTest, TheViewRingSkipsTheSidesThatAreNotThePersons) {
  const struct {
    i32 away, home;
    // The starting view is left out and the last element is the field view again, so each row is
    // one full turn of the ring. Quorril2 appears when a person has the batting side, Quorril3
    // when a person has the fielding side.
    std::vector<u16> right;  // from the field, with the visitors at bat
  } rows[] = {
      {-1, -1, {SYM_Franchise_Quorril1_Menu, SYM_Franchise_SlowSim_Menu}},
      {0, -1, {SYM_Franchise_Quorril1_Menu, SYM_Franchise_Quorril2_Menu, SYM_Franchise_SlowSim_Menu}},
      {-1, 1, {SYM_Franchise_Quorril1_Menu, SYM_Franchise_Quorril3_Menu, SYM_Franchise_SlowSim_Menu}},
      {1, 0,
       {SYM_Franchise_Quorril1_Menu, SYM_Franchise_Quorril2_Menu, SYM_Franchise_Quorril3_Menu,
        SYM_Franchise_SlowSim_Menu}},
  };
  SimData* d = Start(5);
  for (const auto& r : rows) {
    Controllers(r.away, r.home);
    u16 at = SYM_Franchise_SlowSim_Menu;
    for (const u16 next : r.right) {
      // The view before the move is kept so that a step of -1 from the new one can be checked to
      // lead back to it.
      const u16 was = at;
      at = Sim_GameCastNextView(at, 1);
      EXPECT_EQ(at, next) << r.away << "/" << r.home;
      EXPECT_EQ(Sim_GameCastNextView(at, -1), was) << r.away << "/" << r.home;
    }
  }
  // In the bottom half the batting side is the home team's.
  Controllers(-1, 0);
  d->half = 1;
  // Side 1 now bats and is the person's, so the batting side's view follows, though the same
  // controllers would have given the fielding side's view in the top half.
  EXPECT_EQ(Sim_GameCastNextView(SYM_Franchise_Quorril1_Menu, 1), SYM_Franchise_Quorril2_Menu);
}

TEST_F(GameCastTest, TheTextsAndNumbersOfAFixedSituation) {
  SimData* d = Start(6);
  // The steps come first to give the players some statistics; the situation is then written over
  // by hand, and a later step would change it again.
  for (i32 k = 0; k < 40; ++k) Sim_GameCastStep();
  *Dialog_GetBox() = DialogBox{};
  d->inning = 3;
  d->half = 1;
  d->outs = 1;
  d->newBatter = 1;
  // The batting order counts from 0, so 4 is the fifth batter. The bases are indexed by their own
  // number: the fourth batter is on first, second is empty and the second batter is on third.
  d->nextBatter[1] = 4;
  d->bases[1] = Lineup_GetPlayerAtBattingOrder(1, 3);
  d->bases[2] = nullptr;
  d->bases[3] = Lineup_GetPlayerAtBattingOrder(1, 1);
  auto name = [](const PlayerRecord* p) {
    char n[25] = {};
    std::memcpy(n, PR_GetText(p, PR_NAME), 24);
    return std::string(n);
  };
  const PlayerRecord* batter = Lineup_GetPlayerAtBattingOrder(1, 4);
  // In the bottom half the visitors field, so the pitcher is the player at position 1 of side 0.
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(0, 1);
  const struct {
    u16 object;
    std::string text;
  } texts[] = {
      {SYM_AwayTeam_Field, TeamName(kAway)},
      {SYM_HomeTeam_Field, TeamName(kHome)},
      {SYM_BattingTeam_Field, TeamName(kHome) + " AT BAT"},
      {SYM_PitchingTeam_Field, TeamName(kAway) + " PITCHING"},
      {SYM_OffensiveTeam_Field, "  " + TeamName(kHome)},
      {SYM_DefensiveTeam_Field, "  " + TeamName(kAway)},
      {SYM_Inning_Field, "Bottom of the 3rd Inning, 1 out"},
      {SYM_AwayRuns_Field, std::to_string(GStats_GetTeamRuns(0))},
      {SYM_HomeRuns_Field, std::to_string(GStats_GetTeamRuns(1))},
      {SYM_AwayHits_Field, std::to_string(GStats_GetTeamHits(0))},
      {SYM_BatterName_Field, name(batter)},
      {SYM_PitcherName_Field, name(pitcher)},
      {SYM_Pitcher_Field, StatTable_ShortenFirstName(name(pitcher).c_str())},
  };
  for (const auto& t : texts) EXPECT_EQ(Text(t.object), t.text) << t.object;
  // What the pitcher has done after 40 steps depends on the seed, so the expected text is built
  // from his statistics line instead of being written out.
  const GamePlayerLine* line = GStats_FindPlayerLine(0, pitcher);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Text(SYM_PitcherStats_Field), std::to_string(line->b[GPL_INNINGS]) + " IP, " +
                                              std::to_string(line->b[GPL_EARNED_RUNS]) + " ER, " +
                                              std::to_string(GStats_GetLineI16(line, GPL_PITCHES)) + " pitches");
  // The batting order's names, nine lines.
  std::string names;
  for (i32 k = 0; k < 9; ++k) names += name(Lineup_GetPlayerAtBattingOrder(1, k)) + "\n";
  EXPECT_EQ(Text(SYM_LineUpName_Field), names);
  // A base answers its number when taken and -1 when empty. LineUp_n stands for place n - 1 of the
  // order: LineUp_5 is the batter and answers 0, LineUp_4 is on first and answers 1, LineUp_2 is
  // on third and answers 3, and those neither batting nor on base answer -1.
  const struct {
    u16 object;
    i32 value;
  } numbers[] = {
      {SYM_BaseRunner_Base1, 1}, {SYM_BaseRunner_Base2, -1}, {SYM_BaseRunner_Base3, 3},
      {SYM_LineUp_1, -1},        {SYM_LineUp_2, 3},          {SYM_LineUp_4, 1},
      {SYM_LineUp_5, 0},         {SYM_LineUp_9, -1},
  };
  for (const auto& n : numbers) EXPECT_EQ(Number(n.object), n.value) << n.object;
  // Inning texts: the suffixes and "out"/"outs".
  const struct {
    i32 inning, half, outs;
    const char* text;
  } innings[] = {
      {0, 0, 0, "Top of the 1st Inning, 0 outs"},   {1, 0, 1, "Top of the 1st Inning, 1 out"},
      {2, 1, 2, "Bottom of the 2nd Inning, 2 outs"}, {11, 0, 0, "Top of the 11th Inning, 0 outs"},
      {21, 1, 3, "Bottom of the 21th Inning, 3 outs"},
  };
  for (const auto& i : innings) {
    // The fields are written directly, so combinations no game would reach can be tried. Inning 0
    // is shown as the 1st, and only a single out takes "out" without the s.
    d->inning = i.inning;
    d->half = i.half;
    d->outs = i.outs;
    EXPECT_EQ(Text(SYM_Inning_Field), i.text);
  }
}

// The line score's cells with the layout's move codes taken out.
std::vector<std::string> Cells(i32 side) {
  char text[512];
  Sim_FormatLineScore(text, sizeof text, side);
  std::vector<std::string> cells;
  std::string cell;
  for (const char* c = text; *c; ++c) {
    // A move code, 1 or 3, ends the cell collected so far and is followed by one byte that belongs
    // to it. Codes in a row add no empty cells.
    if (*c == 1 || *c == 3) {
      if (!cell.empty()) cells.push_back(cell);
      cell.clear();
      // The byte after the code is skipped only if it is not the terminator; otherwise the loop's
      // own increment would carry it past the end of the text.
      if (c[1]) ++c;
      continue;
    }
    if (*c != ' ') cell += *c;
  }
  // The last cell may have no move code after it, so it is added here.
  if (!cell.empty()) cells.push_back(cell);
  return cells;
}

TEST_F(GameCastTest, TheLineScoreShowsTheExtraCellOncePlayed) {
  SimData* d = Start(7);
  // No inning has been played at this point, so the number of cells follows from the inning and
  // half written here and not from runs scored.
  d->inning = 10;
  d->half = 0;
  EXPECT_EQ(Cells(0).size(), 10u) << "the visitors' extra cell in the top of the tenth";
  EXPECT_EQ(Cells(1).size(), 9u) << "none for the home team yet";
  d->half = 1;
  EXPECT_EQ(Cells(1).size(), 10u);
  d->inning = 3;
  d->half = 0;
  EXPECT_EQ(Cells(0).size(), 3u);
  EXPECT_EQ(Cells(1).size(), 2u) << "the current inning counts in the bottom half only";
}

TEST_F(GameCastTest, TheFinalScoreSaysDefeatOrDefeats) {
  SimData* d = Start(8);
  StepToTheEnd(d);
  const bool homeWon = GStats_GetTeamRuns(1) > GStats_GetTeamRuns(0);
  // The winner is a side number, so the loser is the same number with its lowest bit flipped: 1 ^
  // 1 is 0 and 0 ^ 1 is 1.
  const i32 winner = homeWon ? 1 : 0;
  const std::string w = TeamName(homeWon ? kHome : kAway), l = TeamName(homeWon ? kAway : kHome);
  const i32 wr = GStats_GetTeamRuns(winner), lr = GStats_GetTeamRuns(winner ^ 1);
  char text[256];
  Sim_FinalScoreAnswer(4, 0, text);
  EXPECT_EQ(std::string(text), "In " + std::to_string(d->inning) + " innings, the " + w + " defeat the " + l + ", " +
                                   std::to_string(wr) + " to " + std::to_string(lr));
  // Only the winner's team record is exchanged, for one beyond the 30 clubs. The score and inning
  // stay the same, so the different verb comes from this record alone.
  d->side[winner].teamRecord = TeamDB_GetTeam(33);
  Sim_FinalScoreAnswer(4, 0, text);
  EXPECT_NE(std::string(text).find(" defeats the "), std::string::npos) << text;
}

TEST_F(GameCastTest, SimToTheEndFinishesTheGameAndAJoinFillsTheSituation) {
  SimData* d = Start(9);
  for (i32 k = 0; k < 30; ++k) Sim_GameCastStep();
  *Dialog_GetBox() = DialogBox{};
  // The join: the record and game mode 2.
  const i32 inning = d->inning, half = d->half, outs = d->outs < 3 ? d->outs : 0;
  // Noted before the join for the comparison below: a runner on first must appear as 1 in the
  // first carried word, while the separate word for first base stays 0.
  const bool first = d->bases[1] != nullptr;
  Sim_JoinGameAnswer(3, 1, nullptr);
  EXPECT_EQ(Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE], 2);
  EXPECT_EQ(Situation_GetWord(SITUATION_WORD_JOIN), 1);
  EXPECT_EQ(Situation_GetWord(SITUATION_WORD_CARRIED0), first ? 1 : 0);
  // With three outs or more the change of half is still due, so the inning, half and outs seen
  // here need not be those of the joined game; they are compared only when no change is waiting.
  if (d->outs < 3) {
    EXPECT_EQ(Situation_GetWord(SITUATION_WORD_INNING), inning);
    EXPECT_EQ(Situation_GetWord(SITUATION_WORD_HALF), half);
    EXPECT_EQ(Situation_GetWord(SITUATION_WORD_OUTS), outs);
  }
  EXPECT_EQ(Situation_GetWord(SITUATION_WORD_HOME_ORDER), d->nextBatter[1]);
  EXPECT_EQ(Situation_GetWord(SITUATION_WORD_AWAY_ORDER), d->nextBatter[0]);
  EXPECT_EQ(Situation_GetWord(SITUATION_WORD_RUNNER_FIRST), 0);
  // The join left its mark in the pregame settings, which are global and which TearDown does not
  // reset, so the situation word is cleared by hand before the test goes on.
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 0);
  // "No" leaves the game as it is; "yes" simulates the rest of it.
  Sim_SimToEndAnswer(3, 0, nullptr);
  EXPECT_FALSE(GStats_IsGameOver());
  Sim_SimToEndAnswer(3, 1, nullptr);
  EXPECT_TRUE(GStats_IsGameOver());
  EXPECT_FALSE(Sim_IsPlayByPlayActive());
  EXPECT_NE(GStats_GetTeamRuns(0), GStats_GetTeamRuns(1));
}

}  // namespace
