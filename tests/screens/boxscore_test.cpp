// The box score's pages, the line score, the save lists and the rules text.
// Fixture games are played through the "Game Stats" listener by event
// scripts; each game's five pages are pinned as golden positioned text in
// tests/screens/golden/boxscore_NAME.txt (VARDLE_UPDATE_GOLDEN=1 rewrites
// them).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../league/event_script.h"
#include "frontend/optlist.h"
#include "listview_fixture.h"
#include "roster/lineup.h"
#include "screens/boxscore.h"
#include "platform/memcard.h"
#include "save/memcard.h"
#include "save/saveflow.h"
#include "season/list_sources.h"
#include "cardbuild.h"

namespace {

const std::string kGoldenDir = VARDLE_SOURCE_DIR "/tests/screens/golden/";

std::string S(i32 v) { return std::to_string(v); }
std::string Batter(i32 side, i32 position) { return "batter " + S(side) + " " + S(position) + "\n"; }
std::string Half(i32 side, i32 inning) { return "half " + S(side) + " " + S(inning) + "\n"; }
std::string StrikeOut(i32 side, i32 position) {
  return Batter(side, position) + "pitch\noffer 1\nstrike 1\npitch\nstrike 2\npitch\noffer 1\nstrike 1\nout " +
         S(position) + " 3\nplayover\n";
}
std::string Single(i32 side, i32 position) {
  return Batter(side, position) + "pitch\noffer 1\ncontact 1 40\nrunner " + S(position) + " 1\ncall 0\nfielded 8\nplayover\n";
}
// A home run; `onFirst` is the position of a runner on first who scores
// ahead of him (0 none).
std::string HomeRun(i32 side, i32 position, i32 onFirst = 0) {
  std::string s = Batter(side, position) + "pitch\noffer 1\ncontact 1 95\ncall 2\n";
  for (i32 b = 1; b <= 4; ++b) s += "runner " + S(position) + " " + S(b) + "\n";
  if (onFirst)
    for (i32 b = 2; b <= 4; ++b) s += "runner " + S(onFirst) + " " + S(b) + "\n";
  return s + "playover\n";
}
// The runner at `runner` steals `base` on a ball; the batter then strikes out.
std::string StealThenStrikeOut(i32 side, i32 batter, i32 runner, i32 base) {
  return Batter(side, batter) + "pitch\nrunner " + S(runner) + " " + S(base) +
         "\nball\npitch\noffer 1\nstrike 1\nout " + S(batter) + " 3\nplayover\n";
}
// The runner at `runner` is thrown out stealing second on a ball.
std::string CaughtStealing(i32 side, i32 batter, i32 runner) {
  return Batter(side, batter) + "pitch\nball\nthrow 2\nout " + S(runner) + " 1\n";
}
std::string HitByPitch(i32 side, i32 position) {
  return Batter(side, position) + "pitch\nhbp\nrunner " + S(position) + " 1\nplayover\n";
}
// The batter reaches first on the third baseman's fumble.
std::string ReachesOnError(i32 side, i32 position) {
  return Batter(side, position) + "pitch\ncontact 5 30\ncall 0\nerror 5 2\nsure 0\nfielded 5\nrunner " +
         S(position) + " 1\nplayover\n";
}
std::string ThreeDown(i32 side, i32 inning, i32 first) {
  std::string s = Half(side, inning);
  for (i32 k = 0; k < 3; ++k) s += StrikeOut(side, 1 + (first - 1 + k) % 9);
  return s + "halfover\n";
}

class BoxScoreTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ListView_ResetStateStack();
  }
  void TearDown() override {
    SaveGame_ResetFlowState();
    MemCard_ResetLayer();
    McCard_Reset();
    OptList_Close();
    GameFixture::TearDown();
  }
  // The fixture game with batting orders: position n bats n-th (the
  // pitcher ninth), and the teams named.
  void Start() {
    StartGame();
    for (i32 side = 0; side < 2; ++side)
      for (i32 position = 1; position <= 9; ++position) {
        Lineup_GetState()->sides[side].slots[position].battingOrder = static_cast<u32>(position == 1 ? 9 : position - 1);
        Line(side, position)->b[GPL_BATTING_ORDER] = static_cast<u8>(position == 1 ? 8 : position - 2);
      }
    Name(3, "Harbor Cats", "HBC");
    Name(4, "Mill Town", "MIL");
  }
  static void Name(i32 index, const char* name, const char* abbreviation) {
    u8* team = TeamDB_GetTeam(index);
    std::memset(team + TR_NAME, 0, 16);
    std::memcpy(team + TR_NAME, name, std::strlen(name));
    std::memset(team + TR_ABBREVIATION, 0, 4);
    std::memcpy(team + TR_ABBREVIATION, abbreviation, std::strlen(abbreviation));
  }
  // The box score list in slot 0 on a page, tall enough to show a whole page.
  ListSlot* OpenPage(i32 page, i32 rows = 80) {
    ListView_Open(0, SYM_BoxScore2_Menu, 0);
    ListSlot* slot = ListView_GetSlot(0);
    slot->page = page;
    slot->firstRow = 0;
    tall_ = gDefaultListLayout;
    tall_.visibleRows = static_cast<i16>(rows);
    slot->layout = &tall_;
    return slot;
  }
  std::string Field(ListSlot* slot, u16 symbol) {
    std::vector<char> out(LIST_TEXT_BYTES);
    StatTable_BoxScoreText(out.data(), LIST_TEXT_BYTES, slot, symbol);
    return Readable(out.data());
  }
  // Every field of the five pages.
  std::string Pages() {
    std::ostringstream s;
    for (i32 page = 0; page <= 4; ++page) {
      ListSlot* slot = OpenPage(page);
      s << "== page " << page << "\n";
      for (u16 symbol : {SYM_StatName_Field, SYM_TeamName_Field, SYM_StatsTitle_Field, SYM_LineScore_Field,
                         SYM_StatsDisp_Field}) {
        std::string text = Field(slot, symbol);
        s << "  " << text << "\n";
      }
      s << "  rows " << slot->rowCount << "\n";
    }
    return s.str();
  }
  void ExpectGolden(const std::string& name, const std::string& got) {
    const std::string path = kGoldenDir + "boxscore_" + name + ".txt";
    if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
      std::ofstream(path) << got;
    std::ifstream in(path);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str()) << "the pages differ from " << path << " (VARDLE_UPDATE_GOLDEN=1 rewrites it)";
  }

  FixedFont font_;
  ListLayout tall_{};
};

// Visitors 1-0 on a home run in the first, the home side ties it in the
// ninth, the visitors win it with a two-run home run in the twelfth; a
// visiting reliever closes the twelfth.
std::string TwelveInnings() {
  std::string s = Half(0, 1) + StrikeOut(0, 2) + StrikeOut(0, 3) + HomeRun(0, 4) + StrikeOut(0, 5) + "halfover\n";
  s += ThreeDown(1, 1, 1);
  for (i32 inning = 2; inning <= 11; ++inning) {
    s += ThreeDown(0, inning, 6);
    if (inning == 9)
      s += Half(1, 9) + StrikeOut(1, 3) + HomeRun(1, 4) + StrikeOut(1, 5) + StrikeOut(1, 6) + "halfover\n";
    else
      s += ThreeDown(1, inning, 7);
  }
  s += Half(0, 12) + Single(0, 2) + HomeRun(0, 3, 2) + StrikeOut(0, 4) + StrikeOut(0, 5) + StrikeOut(0, 6) +
       "halfover\n";
  return s;
}

TEST_F(BoxScoreTest, ATwelveInningGameWithAndWithoutASeason) {
  Start();
  Run(TwelveInnings());
  SetLineup(0, 1, 111);
  Run("sub 0 1\n" + ThreeDown(1, 12, 1) + "gameover\n");
  ASSERT_TRUE(GStats_IsGameOver());
  // The reliever who closed the twelfth is given the save.
  GStats_FindPlayerLine(0, Copy(111))->b[GPL_SAVE] = 1;
  ASSERT_EQ(GStats_GetTeamRuns(0), 3);
  ASSERT_EQ(GStats_GetTeamRuns(1), 1);
  std::string got = Pages();
  // With a season record the pitchers of record and the home-run hitters
  // show their season figures.
  AttachSeason(162, true);
  for (i32 id : {101, 111, 201}) {
    PR_SetI8(Copy(id), PR_WINS, 12);
    PR_SetI8(Copy(id), PR_LOSSES, 5);
    PR_SetI8(Copy(id), PR_SAVES, 7);
  }
  PR_SetI16(Copy(104), PR_HOME_RUNS, 31);
  got += "== with a season\n  " + Field(OpenPage(0), SYM_StatsDisp_Field) + "\n";
  ExpectGolden("twelve_innings", got);

  const std::string line = Field(OpenPage(0), SYM_LineScore_Field);
  EXPECT_EQ(line.substr(0, line.find('|')), "Harbor Cats 3, Mill Town 1 (12)");
}

TEST_F(BoxScoreTest, ATieWhileTheGameGoesOnAndAnEqualFinalScore) {
  Start();
  Run(Half(0, 1) + HomeRun(0, 4) + StrikeOut(0, 5) + StrikeOut(0, 6) + StrikeOut(0, 7) + "halfover\n" + Half(1, 1) +
      HomeRun(1, 4) + StrikeOut(1, 5));
  std::string got = "== live\n  " + Field(OpenPage(1), SYM_LineScore_Field) + "\n";
  char inGame[LIST_TEXT_BYTES] = "";
  StatTable_FormatLineScore(inGame, sizeof inGame, LINESCORE_IN_GAME);
  got += "== in game\n  " + Readable(inGame) + "\n";
  EXPECT_NE(inGame[std::strlen(inGame) - 1], '\n') << "the in-game line score drops its last line feed";
  // A final score cannot be equal; were it, the home side would come first.
  gGameStats.finished = 1;
  got += "== final\n  " + Field(OpenPage(0), SYM_LineScore_Field) + "\n";
  ExpectGolden("tie", got);
  EXPECT_EQ(got.substr(got.find("== live\n  ") + 10, 28), "Harbor Cats 1, Mill Town 1 B");
  EXPECT_NE(got.find("== final\n  Mill Town 1, Harbor Cats 1|"), std::string::npos);
}

TEST_F(BoxScoreTest, SubstitutesStealsErrorsAndHitBatsmen) {
  Start();
  std::string s = Half(0, 1) + Single(0, 2) + StealThenStrikeOut(0, 3, 2, 2) + HitByPitch(0, 4) + StrikeOut(0, 5) +
                  StrikeOut(0, 6) + "halfover\n";
  s += Half(1, 1) + ReachesOnError(1, 2) + CaughtStealing(1, 3, 2) + StrikeOut(1, 3) + StrikeOut(1, 4) + "halfover\n";
  Run(s);
  SetLineup(0, 7, 113);  // a pinch hitter
  s = "sub 0 7\n" + Half(0, 2) + StrikeOut(0, 7) + Single(0, 8) + StealThenStrikeOut(0, 9, 8, 2) +
      StealThenStrikeOut(0, 2, 8, 3) + "halfover\n";
  Run(s);
  SetLineup(0, 7, 114);  // who stays in the field
  Run("sub 0 7\n" + Half(1, 2) + Single(1, 5));
  SetLineup(1, 5, 215);  // a pinch runner
  Run("sub 1 5\n" + StealThenStrikeOut(1, 6, 5, 2) + StrikeOut(1, 7) + StrikeOut(1, 8) + "halfover\n");
  SetLineup(1, 5, 214);  // who takes third base
  s = "sub 1 5\n" + Half(0, 3) + Single(0, 3) + StealThenStrikeOut(0, 4, 3, 2) + Single(0, 5) +
      StealThenStrikeOut(0, 6, 5, 2) + Single(0, 7) + StealThenStrikeOut(0, 9, 7, 2) + "halfover\n";
  s += ThreeDown(1, 3, 9) + Half(0, 4) + Single(0, 6) + StealThenStrikeOut(0, 7, 6, 2) + Single(0, 9) +
       StealThenStrikeOut(0, 2, 9, 2) + StrikeOut(0, 3) + "halfover\n";
  Run(s);
  EXPECT_EQ(Line(0, 4)->b[GPL_HIT_BY_PITCH], 1);
  EXPECT_EQ(GStats_FindLineByPosition(1, 6) ? 0 : 1, 0);
  ExpectGolden("substitutes_and_lists", Pages());
  // The steals' list runs past 500 pixels and is wrapped there.
  char body[LIST_TEXT_BYTES];
  StatTable_BoxScoreText(body, sizeof body, OpenPage(1), SYM_StatsDisp_Field);
  const char* sb = std::strstr(body, "SB:");
  ASSERT_NE(sb, nullptr);
  i32 listLines = 0;
  for (const char* line = sb; *line && std::strncmp(line, "E:", 2) != 0; line = std::strchr(line, '\n') + 1, ++listLines)
    EXPECT_LE(PosText_Measure(line), 500);
  EXPECT_EQ(listLines, 2);

  // A pitch count whose strikes pass the pitches shows the pitches twice.
  GamePlayerLine* starter = Line(1, 1);
  WriteLE16(starter->b + GPL_PITCHES, 40);
  WriteLE16(starter->b + GPL_STRIKES, 55);
  const std::string pitching = Field(OpenPage(4), SYM_StatsDisp_Field);
  EXPECT_NE(pitching.find("Pitches-Strikes: F. Last201 40-40"), std::string::npos) << pitching;
}

// A substitute's tag on his side's batting page: "PH" or "PR" while he has
// taken no field position, his position once he has (a finished turn at
// bat in the field, or standing at his position on the side in the field).
// The tag is the role he came in for: a pinch runner who bats later stays
// "PR".
TEST_F(BoxScoreTest, PinchHittersAndRunnersUntilTheyTakeTheField) {
  // The visitors' first half down to the sub.
  const std::string twoDown = Half(0, 1) + StrikeOut(0, 2) + StrikeOut(0, 3);
  const std::string forPitcher = Half(0, 1) + StrikeOut(0, 8) + StrikeOut(0, 9) + "sub 0 1\n" + StrikeOut(0, 1) +
                                 "halfover\n";
  struct Case {
    const char* what;
    std::vector<std::pair<i32, i32>> before;  // (position, id) put in before `play`
    std::string play;
    std::vector<std::pair<i32, i32>> after;  // put in after `play`, before `rest`
    std::string rest;
    i32 id;
    const char* want;
  } cases[] = {
      {"a pinch hitter in the last half, the game over before he fields", {{4, 113}},
       twoDown + "sub 0 4\n" + StrikeOut(0, 4) + "halfover\n", {}, "gameover\n", 113, "PH"},
      {"the same pinch hitter once a turn at bat ended with him at second", {{4, 113}},
       twoDown + "sub 0 4\n" + StrikeOut(0, 4) + "halfover\n", {}, Half(1, 1) + StrikeOut(1, 2), 113, "2B"},
      {"a pinch hitter still at the plate", {{4, 113}}, twoDown + "sub 0 4\n" + Batter(0, 4) + "pitch\nball\n", {},
       "", 113, "PH"},
      {"a pinch runner on first, the game over", {}, twoDown + Single(0, 4), {{4, 113}},
       "sub 0 4\n" + StrikeOut(0, 5) + "halfover\ngameover\n", 113, "PR"},
      {"a pinch runner who scores and bats again in the half, the game over", {}, twoDown + Single(0, 4),
       {{4, 113}}, "sub 0 4\n" + HomeRun(0, 5, 4) + StrikeOut(0, 4) + "halfover\ngameover\n", 113, "PR"},
      {"a pinch runner at the plate again", {}, twoDown + Single(0, 4), {{4, 113}},
       "sub 0 4\n" + HomeRun(0, 5, 4) + Batter(0, 4) + "pitch\nball\n", 113, "PR"},
      {"a defensive substitute before his first batter is done", {},
       ThreeDown(0, 1, 2) + Half(1, 1) + Batter(1, 2) + "pitch\nball\n", {{7, 114}}, "sub 0 7\n", 114, "LF"},
      {"a pinch hitter for the pitcher, a reliever in after him", {{1, 113}}, forPitcher, {{1, 111}},
       "sub 0 1\n" + Half(1, 1) + StrikeOut(1, 2), 113, "PH"},
      {"that reliever", {{1, 113}}, forPitcher, {{1, 111}}, "sub 0 1\n" + Half(1, 1) + StrikeOut(1, 2), 111, "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    for (const auto& [position, id] : c.before) SetLineup(0, position, id);
    Run(c.play);
    for (const auto& [position, id] : c.after) SetLineup(0, position, id);
    Run(c.rest);
    const std::string page = Field(OpenPage(1), SYM_StatsDisp_Field);
    const std::string name = "F. Last" + S(c.id) + " (";
    const size_t at = page.find(name);
    ASSERT_NE(at, std::string::npos) << page;
    const size_t from = at + name.size();
    EXPECT_EQ(page.substr(from, page.find(')', from) - from), c.want) << page;
  }
}

TEST_F(BoxScoreTest, APageIsCutToTheVisibleRowsAndCountsItsLines) {
  Start();
  Run(ThreeDown(0, 1, 1) + ThreeDown(1, 1, 1));
  const std::string whole = Field(OpenPage(1), SYM_StatsDisp_Field);
  const i32 lines = ListView_GetSlot(0)->rowCount;
  EXPECT_EQ(lines, 11);  // nine batters, a blank line and the totals
  ListSlot* slot = OpenPage(1, 3);
  slot->firstRow = 2;
  const std::string cut = Field(slot, SYM_StatsDisp_Field);
  std::vector<std::string> rows;
  for (size_t at = 0, next; (next = whole.find('|', at)) != std::string::npos; at = next + 1)
    rows.push_back(whole.substr(at, next - at + 1));
  EXPECT_EQ(cut, rows[2] + rows[3] + rows[4]);
  EXPECT_EQ(slot->rowCount, 11);
  EXPECT_EQ(slot->firstRow, 2) << "scrolled by 0, within the lines";
}

TEST(BoxScoreLines, InningsTexts) {
  FixedFont font;
  struct Case {
    i32 innings, outs;
    const char* want;
  } cases[] = {{7, 0, "7"}, {6, 2, "6 2/3"}, {0, 2, "2/3"}, {0, 0, "0"}};
  for (const Case& c : cases) {
    GamePlayerLine line{};
    line.b[GPL_INNINGS] = static_cast<u8>(c.innings);
    line.b[GPL_OUTS] = static_cast<u8>(c.outs);
    char out[256] = "";
    StatTable_FormatPitchingLine(out, sizeof out, "A", &line);
    const std::string text = Readable(out);
    // The innings are the second cell, after the pen's moves.
    size_t start = 1;
    while (text.compare(start, 2, "[>") == 0) start = text.find(']', start) + 1;
    EXPECT_EQ(text.substr(start, text.find('[', start) - start), c.want) << text;
  }
}

TEST_F(BoxScoreTest, SaveListsAndTheirFreePlace) {
  // A card of `count` season saves SSAVE00 up, listed as the season's save
  // menu lists them.
  auto rows = [&](u16 kind, i32 count, i32 first) {
    CardBuildSpec spec;
    for (i32 i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "SSAVE%02d", static_cast<int>(i));
      spec.saves.push_back(CardBuildSave{name, 1024u * static_cast<u32>(40 + i), true, {}});
    }
    McCard_Reset();
    EXPECT_EQ(CardBuild_Write(spec, nullptr), 1);
    MemCard_ResetLayer();
    EXPECT_EQ(MemCard_Init(1, 0), 1);
    MemCard_Poll(1);
    SaveGame_ResetFlowState();
    SaveGame_RebuildSaveList(kind == SYM_Season_Save_Menu ? SAVEKIND_SEASON : kind == SYM_Load_Menu ? SAVEKIND_LOAD
                                                                                                     : SAVEKIND_ROSTER_LOAD);
    EXPECT_EQ(SaveGame_GetListCount(), count);
    ListView_Open(0, kind, 0);
    ListSlot* slot = ListView_GetSlot(0);
    slot->firstRow = static_cast<i16>(first);
    char out[LIST_TEXT_BYTES] = "";
    StatTable_SaveListText(out, sizeof out, slot, SYM_StatsDisp_Field);
    return Readable(out);
  };
  const std::string three = rows(SYM_Season_Save_Menu, 3, 0);
  EXPECT_EQ(three.substr(0, 7), "SSAVE00");
  // The name, the data file's date, the KB and the kind's name.
  EXPECT_NE(three.find("Season"), std::string::npos) << three;
  EXPECT_NE(three.find("|Empty|"), std::string::npos) << three;
  EXPECT_EQ(rows(SYM_Load_Menu, 3, 0).find("Empty"), std::string::npos);
  EXPECT_EQ(rows(SYM_Rosters_Load_Menu, 0, 0), "");
  const std::string full = rows(SYM_Season_Save_Menu, 25, 16);
  EXPECT_EQ(full.find("Empty"), std::string::npos) << "25 saves leave no free place";
  EXPECT_EQ(full.substr(0, 7), "SSAVE16");
  EXPECT_NE(full.find("SSAVE24"), std::string::npos);
  EXPECT_NE(rows(SYM_Season_Save_Menu, 24, 16).find("|Empty|"), std::string::npos) << "the 25th place is free";

  ListView_Open(0, SYM_Season_Save_Menu, 0);
  char header[256] = "";
  StatTable_SaveListText(header, sizeof header, ListView_GetSlot(0), SYM_StatsTitle_Field);
  // Four cells in three columns: the fourth goes on at the last two
  // columns' distance.
  EXPECT_EQ(Readable(header), "SAVE[>127][>99]DATE[>127][>33]KB[>127][>45]TYPE");
}

}  // namespace

namespace {

TEST(RulesText, TheRuleUnderTheCursorBrokenAt490Pixels) {
  FixedFont font;
  static const char* const kNames[] = {"On", "Off", nullptr};
  static const OptionValueTable kValues = {
      "A runner who leaves his base before the pitch reaches the plate may be thrown out by the catcher at any time",
      0, kNames};
  static OptionDef definition = {&kValues, 0, 0, 0, -1, -1, 0, 0, nullptr, 0};
  static OptionRow rows[] = {{&definition, 0, 0, 0, {}}, {nullptr, 0, 0, 0, {}}};
  OptList_Open(rows, nullptr);
  char out[LIST_TEXT_BYTES] = "";
  StatTable_RulesText(out, sizeof out, nullptr, SYM_StatsTopA_Field);
  std::vector<std::string> lines;
  for (const char* line = out; *line; line = std::strchr(line, '\n') + 1) {
    ASSERT_NE(std::strchr(line, '\n'), nullptr) << "every line ends with a line feed";
    EXPECT_LE(PosText_Measure(line), 490);
    lines.emplace_back(line, std::strchr(line, '\n'));
  }
  ASSERT_EQ(lines.size(), 2u) << Readable(out);
  EXPECT_EQ(lines[0], "A runner who leaves his base before the pitch reaches the plate may be thrown out");
  EXPECT_EQ(lines[1], "by the catcher at any time");
  // Any other field of the rules screen is empty.
  StatTable_RulesText(out, sizeof out, nullptr, SYM_StatsDisp_Field);
  EXPECT_STREQ(out, "");
  OptList_Close();
}

}  // namespace
