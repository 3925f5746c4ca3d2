// Injuries: the table's reader and builder, the row chance, the simulated
// batter's roll, the settling after a season game, the daily countdown and
// the questions with their texts and answers.
#include <cstring>
#include <string>

#include "../../fuzz/injuries_body.h"
#include "../../tools/leaguebuild/injurygen.h"
#include "roster/injury.h"
#include "roster/injury_local.h"
#include "roster/roster_moves.h"
#include "roster/season_games_roster.h"
#include "roster_clubs.h"
#include "season/day_loop.h"
#include "season/day_state.h"
#include "season/sim.h"
#include "season_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace injury_test {

// One row of the source; the odds of situation `situation` are `odds`,
// the others 0.
std::string Row(const char* name, i32 minDays, i32 maxDays, const char* weights, i32 situation = 0, i32 odds = 0,
                int illness = 0, char part = 'A') {
  // The four weights come as one string with their bars inside, so Row("Sprain", 1, 5, "5|0|0|0")
  // gives "Sprain|1|5|5|0|0|0|0|" followed by the odds and "|A". The odds form one field parted by
  // spaces, with no space after the twelfth.
  std::string o;
  for (i32 s = 0; s < INJURY_SITUATIONS; ++s) o += std::to_string(s == situation ? odds : 0) + (s < 11 ? " " : "");
  return std::string(name) + "|" + std::to_string(minDays) + "|" + std::to_string(maxDays) + "|" + weights + "|" +
         std::to_string(illness) + "|" + o + "|" + part + "\n";
}

// An EXPECT is used because the function returns a value and an ASSERT can't stand in such a
// function. A refused text therefore fails the test but lets it run on with whatever is in the
// vector.
std::vector<u8> Build(const std::string& text) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(InjuryGen_Build(text, &out, &error)) << error;
  return out;
}

// A file that can't be opened yields an empty string here without an error of its own; the failure
// then shows where the text is built or its rows are counted.
std::string SourceText() {
  std::ifstream in(VARDLE_SOURCE_DIR "/data/league/injuries.txt", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixture for tests that need a loaded injury table and the boxes of the injury questions. The
// images are members, so their bytes live as long as the test body. Most tests start by making
// clubs and loading them, then write injuries straight into the records.
class InjuryTest : public RosterClubTest {
 protected:
  void SetUp() override {
    RosterClubTest::SetUp();
    // The injury questions' boxes and the simulation start box.
    std::string source;
    // The boxes share one minimal body because the tests look at which box was asked and call its
    // answer function directly, without choosing on a screen.
    for (const char* d : {"Franchise_ManageInjury_Dialog", "Franchise_SelfManageInjury_Dialog", "InjuryRecovery_Dialog",
                          "PitcherInjuryRecovery_Dialog", "Season_Custom_Dialog", "Season_Schedule3_Menu"})
      source += std::string("dialog ") + d + " dialog_choice\n  F\n  Z \"No\"\n  Z \"Yes\"\nend\n";
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("injury.dlg.txt", source, &injuryDialogs_, &error)) << error;
    // Binding returns null on success and otherwise a reason, so the test stops here before a box
    // file that didn't bind can be installed.
    ASSERT_EQ(DialogFile_Bind(&injuryFile_, injuryDialogs_.data(), static_cast<u32>(injuryDialogs_.size()), 509), nullptr);
    Dialog_InstallFiles(&injuryFile_, nullptr);
    pregame_[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
    // Injuries are on by default; the test of the roll's gates writes this setting again for each
    // of its cases.
    WriteLE32(pregame_.data() + PREGAME_OFFSET_INJURIES, 1);
    // The real source is built and installed for every test. Tests that need known weights or days
    // install a small table of their own over it.
    table_ = Build(SourceText());
    Injury_InstallTable(table_.data(), table_.size());
    StandIn_ClearLog();
  }
  void TearDown() override {
    // The table is forgotten while table_ still exists, before the fixture and its bytes are
    // destroyed.
    Injury_ForgetTable();
    RosterClubTest::TearDown();
  }
  // The callback tells whether a question is open, so a dialog number without one counts as
  // nothing asked.
  static u16 Asked() { return Dialog_GetBox()->callback ? Dialog_GetBox()->dialog : 0; }
  static DialogAnswerFn AskedFn() { return Dialog_GetBox()->callback; }
  // Message 4 makes an answer function write its question into the buffer, while message 3, used
  // further down, gives it an answer. The zeroed buffer means a function that writes nothing
  // yields an empty string.
  static std::string Text(DialogAnswerFn fn) {
    char text[256] = {};
    fn(4, 0, text);
    return text;
  }
  static i32 Days(i32 id) { return PR_GetI8(ById(id), PR_INJURY_DAYS); }
  static i32 DlDays(i32 id) { return PR_GetI8(ById(id), PR_DL_DAYS); }
  // Writes the injury without a roll, a list placement or a question, so each test decides what
  // happens next. The kind is a row number of the installed table.
  static void Hurt(i32 id, i32 days, i32 kind = 1) {
    PR_SetI8(ById(id), PR_INJURY_DAYS, days);
    PR_SetI8(ById(id), PR_INJURY_KIND, kind);
  }
  // A season with team 0 run by the user and Injury Management `management`.
  void Season(SeasonFixture& s, i32 management, std::initializer_list<i32> users = {0}) {
    // Attach comes last, after the settings. A test that needs more of them, such as 10 and 11,
    // sets them on the fixture before calling this, and each caller detaches the season when its
    // case ends.
    s.Users(users).Setting(8, static_cast<u8>(management)).Setting(4, 1);
    s.Attach();
  }
  std::vector<u8> table_;
  std::vector<u8> injuryDialogs_;
  DialogFile injuryFile_{};
};

// ---- The table ----

TEST_F(InjuryTest, TheSampleTableLoadsWithItsRowsAndWeightTotals) {
  const InjuryTable& t = Injury_GetTable();
  // The image is a header followed by records of one fixed size, so the count must agree with what
  // the file's length leaves room for.
  ASSERT_EQ(t.count, static_cast<i32>((table_.size() - STATS_FILE_HEADER_SIZE) / INJURY_RECORD_SIZE));
  EXPECT_GE(t.count, 30);
  i32 sums[4] = {};
  for (i32 i = 0; i < t.count; ++i) {
    const u8* row = Injury_GetRow(i);
    sums[0] += static_cast<i8>(row[31]);
    sums[1] += static_cast<i8>(row[32]);
    // The pitcher bytes lie the other way round from the hitter bytes: byte 34 is the first roll's
    // weight and byte 33 the second's, while hitters have 31 and 32 in order.
    sums[2] += static_cast<i8>(row[34]);
    sums[3] += static_cast<i8>(row[33]);
    // The maximum is a 16-bit value and the minimum a signed byte, so a maximum such as 150 fits
    // but must be read with both its bytes.
    const i32 maxDays = static_cast<i16>(ReadLE16(row + 28));
    EXPECT_GE(maxDays, static_cast<i8>(row[30])) << i;
    EXPECT_NE(std::strchr("AHFLX", row[84]), nullptr) << i;
  }
  EXPECT_EQ(t.totalHitter1, sums[0]);
  EXPECT_EQ(t.totalHitter2, sums[1]);
  EXPECT_EQ(t.totalPitcher1, sums[2]);
  EXPECT_EQ(t.totalPitcher2, sums[3]);
  // A single total of 0 makes the product 0. Each roll needs a total above 0, since a roll over no
  // weight injures nobody.
  EXPECT_GT(t.totalHitter1 * t.totalPitcher1 * t.totalHitter2 * t.totalPitcher2, 0);
  bool capped = false;
  for (i32 i = 1; i <= 20; ++i) EXPECT_EQ(Injury_GetRow(i)[35], 0) << "row " << i << " is an ordinary kind";
  for (i32 i = 0; i < t.count; ++i) capped |= static_cast<i16>(ReadLE16(Injury_GetRow(i) + 28)) > 100;
  EXPECT_TRUE(capped) << "a row above 100 days shows the cap";
}

TEST_F(InjuryTest, AMalformedTableIsRefusedAndNothingIsRolled) {
  // The broken images are copies of one valid image with a single thing changed, so a refusal can
  // be put down to that change.
  std::vector<u8> oneRow = Build(Row("Sprain", 1, 5, "5|0|0|0"));
  std::vector<u8> oversized = oneRow;
  // Only one record follows the header, so trusting this count would read far past the end of the
  // image.
  WriteLE32(oversized.data() + STATS_FILE_COUNT_OFFSET, 1000);
  std::vector<u8> empty = oneRow;
  WriteLE32(empty.data() + STATS_FILE_COUNT_OFFSET, 0);
  const std::vector<u8> shortFile(oneRow.begin(), oneRow.begin() + 8);
  struct Case {
    const char* what;
    const std::vector<u8>* image;
    bool refused;
  };
  // The valid image goes first. The refused ones after it thereby also show that a failed install
  // leaves no rows of the earlier table: the count goes from 1 to 0.
  const Case cases[] = {{"one row", &oneRow, false},
                        {"a count of 1,000 over one row", &oversized, true},
                        {"no row", &empty, true},
                        {"shorter than its header", &shortFile, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Injury_InstallTable(c.image->data(), c.image->size());
    EXPECT_EQ(Injury_GetTableCount(), c.refused ? 0 : 1);
    EXPECT_EQ(Injury_CheckTable(c.image->data(), c.image->size()) != nullptr, c.refused);
    // A zeroed record has injury kind 0, which names the first row, so the lookup finds a row
    // exactly when a table is loaded.
    PlayerRecord r{};
    EXPECT_EQ(Injury_GetRecordOfPlayer(&r) != nullptr, !c.refused);
  }
}

TEST_F(InjuryTest, BuilderRefusesAMalformedLineNamingIt) {
  const char* bad[] = {"Sprain|5|20|8|0|0|0|0|0 0 0 0 0 0 0 0 0 0 0|A\n",        // eleven odds
                       "Sprain|20|5|8|0|0|0|0|0 0 0 0 0 0 0 0 0 0 0 0|A\n",      // maximum below the minimum
                       "A name much longer than twenty-seven|5|20|8|0|0|0|0|0 0 0 0 0 0 0 0 0 0 0 0|A\n",
                       "Sprain|5|20|8|0|0|0|2|0 0 0 0 0 0 0 0 0 0 0 0|A\n"};  // illness 2
  for (const char* line : bad) {
    std::vector<u8> out;
    std::string error;
    // The comment line in front makes the bad line the second, which shows that the reported
    // number counts comment lines too.
    EXPECT_FALSE(InjuryGen_Build(std::string("# comment\n") + line, &out, &error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST_F(InjuryTest, ByteOutsideTheTableNamesNoInjuryAndTheDataClearForgetsTheTable) {
  PlayerRecord r{};
  // These are the values at the edges: one below the first row, the first one past the last row,
  // and the largest a signed byte can hold.
  for (const i32 kind : {-1, Injury_GetTableCount(), 127}) {
    PR_SetI8(&r, PR_INJURY_KIND, kind);
    EXPECT_EQ(Injury_GetRecordOfPlayer(&r), nullptr) << kind;
  }
  PR_SetI8(&r, PR_INJURY_KIND, 3);
  // Kind 3 is a valid row, so the null results above come from the range check. The same record
  // finds nothing once the data is cleared.
  EXPECT_EQ(Injury_GetRecordOfPlayer(&r), Injury_GetRow(3));
  Sim_ClearDataPointer();
  EXPECT_EQ(Injury_GetRecordOfPlayer(&r), nullptr);
  EXPECT_EQ(Injury_GetTableCount(), 0);
}

// ---- The row chance and the days ----

TEST_F(InjuryTest, RowChanceReadsItsSituationsColumnAndScalesByAttributeAndEnergy) {
  // The first situation is the place in the source row that gets the odds, the rolled one is what
  // the chance is asked for. Odds of 10 count as 0.1. Each attribute is scaled in two straight
  // pieces that meet at 1.0: byte 97 at 10 gives 0.1 + 0.9 x 10 / 20 = 0.55, and at 60 it gives 1
  // + 9 x 40 / 80 = 5.5.
  struct Case {
    const char* what;
    const char* weights;  // a second-roll weight switches to byte 97
    i32 situation, odds, rolledSituation;
    i32 byte96, byte97, energy;
    f32 expected;
  };
  // Byte 96 at 15 gives 1.0, byte 97 at 20 gives 1.0; energy 100 gives 0.75.
  const Case cases[] = {
      {"odds 0 never injure", "5|0|0|0", 4, 0, 4, 100, 100, 0, 0.0f},
      {"situation 2 reads column 3", "5|0|0|0", 2, 10, 2, 15, 0, 100, 0.075f},
      {"situation 3 reads column 2", "5|0|0|0", 3, 10, 3, 15, 0, 100, 0.075f},
      {"situation 10 from 11's place", "5|0|0|0", 10, 10, 10, 15, 0, 100, 0.075f},
      {"another situation: nothing", "5|0|0|0", 10, 10, 11, 15, 0, 100, 0.0f},
      {"byte 96, low: 0.1 + 0.9 x 5 / 15", "5|0|0|0", 0, 10, 0, 5, 99, 100, 0.1f * 0.4f * 0.75f},
      {"byte 96, high: 1 + 9 x 35 / 85", "5|0|0|0", 0, 10, 0, 50, 0, 100, 0.1f * (1.0f + 9.0f * 35.0f / 85.0f) * 0.75f},
      {"second-roll row: byte 97", "0|3|0|0", 0, 10, 0, 99, 10, 100, 0.1f * 0.55f * 0.75f},
      {"pitcher second-roll row: byte 97", "0|0|0|2", 0, 10, 0, 99, 60, 100, 0.1f * 5.5f * 0.75f},
      {"exhausted: twice the base", "5|0|0|0", 0, 10, 0, 15, 0, 0, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<u8> t = Build(Row("Kind", 1, 5, c.weights, c.situation, c.odds));
    PlayerRecord r{};
    PR_SetI8(&r, PR_INJURY_PRONE_0, c.byte96);
    PR_SetI8(&r, PR_INJURY_PRONE_1, c.byte97);
    PR_SetI8(&r, PR_ENERGY, c.energy);
    // The row is passed straight from the image, just behind its header, so nothing has to be
    // installed for the chance to be computed.
    EXPECT_NEAR(Injury_RowChance(&r, t.data() + STATS_FILE_HEADER_SIZE, c.rolledSituation), c.expected, 1e-6f);
  }
}

TEST_F(InjuryTest, DaysRunFromTheMinimumToAtMostOneHundred) {
  // The maximum of 150 is cut to 100 before the draw is applied: a draw of 0.5 gives 20 + 0.5 x 80
  // = 60, where the uncut range would give 85.
  std::vector<u8> t = Build(Row("Long", 20, 150, "5|0|0|0") + Row("Short", 1, 1, "5|0|0|0"));
  const u8* longRow = t.data() + STATS_FILE_HEADER_SIZE;
  u8* shortRow = t.data() + STATS_FILE_HEADER_SIZE + INJURY_RECORD_SIZE;
  shortRow[INJURY_OFFSET_MIN_DAYS] = 0;  // a row from outside: no days at all
  WriteLE16(shortRow + INJURY_OFFSET_MAX_DAYS, 0);
  EXPECT_EQ(Injury_DaysFromDraw(longRow, 0.0f), 20);
  EXPECT_EQ(Injury_DaysFromDraw(longRow, 0.5f), 60);
  EXPECT_EQ(Injury_DaysFromDraw(longRow, 1.0f), 100);
  EXPECT_EQ(Injury_DaysFromDraw(longRow + INJURY_RECORD_SIZE, 0.0f), 1) << "at least one day";
}

// ---- The simulated batter's roll ----

TEST_F(InjuryTest, SimulatedRollWalksItsWeightsBehindItsGates) {
  // Row 1 alone has a first-roll hitter weight; byte 96 of 100 over a
  // divisor of 0.01 passes the first roll every time.
  struct Case {
    const char* what;
    const char* hitterWeights;
    f32 divisor;
    i32 hurtOthers;  // teammates already hurt
    i32 listed;      // teammates on the disabled list, not hurt
    i32 hurtElsewhere;  // players of another club hurt
    i32 substitutions;
    int injuriesOn;
    bool hurt;
  };
  // Each case changes what the first one sets up. Hurt and listed teammates are added together, so
  // two and one stop the roll just as three hurt do, while three hurt players of club 6 don't
  // count towards club 5.
  const Case cases[] = {
      {"rolled", "4|0|0|0", 0.01f, 0, 0, 0, 0, 1, true},
      {"a weight total of 0", "0|0|0|0", 0.01f, 0, 0, 0, 0, 1, false},
      {"divisor 0", "4|0|0|0", 0.0f, 0, 0, 0, 0, 1, false},
      {"three hurt", "4|0|0|0", 0.01f, 3, 0, 0, 0, 1, false},
      {"two hurt and one on the list", "4|0|0|0", 0.01f, 2, 1, 0, 0, 1, false},
      {"two hurt still rolls", "4|0|0|0", 0.01f, 2, 0, 0, 0, 1, true},
      {"three hurt of another club", "4|0|0|0", 0.01f, 2, 0, 3, 0, 1, true},
      {"three substitutions made", "4|0|0|0", 0.01f, 0, 0, 0, 3, 1, false},
      {"injuries off", "4|0|0|0", 0.01f, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The players are made anew for each case, since injuries and list days written in the case
    // before would otherwise count at the gates.
    t_ = PlayerTable{};
    // Ids 1 to 12 are pitchers and 13 to 26 position players. The hurt start at 13, the listed at
    // 16 and the substituted at 20, so none of them is the batter, 25.
    Club(5, 12, 5, 14);
    Club(6, 2, 1, 2, 40);
    LoadTable();
    // The neighbours have no weight and run 2 to 4 days against 5 to 9, so picking a wrong row
    // would show in both the kind and the days.
    const std::vector<u8> t = Build(Row("None", 2, 4, "0|0|0|0") + Row("Picked", 5, 9, c.hitterWeights) +
                                    Row("Other", 2, 4, "0|0|0|0"));
    Injury_InstallTable(t.data(), t.size());
    WriteLE32(pregame_.data() + PREGAME_OFFSET_INJURIES, static_cast<u32>(c.injuriesOn));
    // Clearing drops the substitutions logged in the case before, which would otherwise close the
    // gate at three.
    Lineup_Clear();
    Lineup_SetTeams(5, 6);
    for (i32 k = 0; k < c.substitutions; ++k) Lineup_LogSubstitution(0, ById(20 + k), ById(22 + k));
    for (i32 k = 0; k < c.hurtOthers; ++k) Hurt(13 + k, 5);
    for (i32 k = 0; k < c.listed; ++k) PR_SetI8(ById(16 + k), PR_DL_DAYS, 15);
    for (i32 k = 0; k < c.hurtElsewhere; ++k) Hurt(40 + k, 5);
    PlayerRecord* batter = ById(25);
    PR_SetI8(batter, PR_INJURY_PRONE_0, 100);
    // A fixed seed makes the draws the same on every run.
    Rand_Seed(&gRandSecond, 11);
    Injury_SimRoll(batter, 0, c.divisor);
    EXPECT_EQ(Days(25) > 0, c.hurt);
    if (c.hurt) {
      EXPECT_EQ(PR_GetI8(batter, PR_INJURY_KIND), 1);
      EXPECT_GE(Days(25), 5);
      EXPECT_LE(Days(25), 9);
    }
  }
}

TEST_F(InjuryTest, SimulatedInjuryNeedsTenHealthyPositionPlayersOrThreeRelieversOnHisSide) {
  struct Case {
    const char* what;
    i32 hitters, relievers;
    i32 rolled;  // id rolled: a hitter or a reliever
    bool hurt;
  };
  // The player about to be hurt counts among the healthy: with ten position players the injury is
  // applied, with nine it isn't, and for relievers the border lies between three and two.
  const Case cases[] = {
      {"ten position players", 10, 4, 0, true},
      {"nine position players", 9, 4, 0, false},
      {"three relievers", 10, 3, 8, true},
      {"two relievers", 10, 2, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    // The first five pitchers are starters and relievers follow from id 6, so 8 is the last of
    // three relievers and 7 the last of two. Position players come next, and a rolled id of 0
    // stands for the first of them.
    Club(5, 5 + c.relievers, 5, c.hitters);
    LoadTable();
    const i32 id = c.rolled ? c.rolled : 5 + c.relievers + 1;
    const std::vector<u8> t = Build(Row("Picked", 5, 9, "4|0|4|0"));
    Injury_InstallTable(t.data(), t.size());
    Lineup_Clear();
    Lineup_SetTeams(5, 6);
    // The injury is applied directly, past the roll and its chance, so the counts on his side
    // decide whether he is hurt.
    Injury_ApplySim(ById(id), 0, 0);
    EXPECT_EQ(Days(id) > 0, c.hurt);
  }
}

// ---- After a season game ----

TEST_F(InjuryTest, AfterAGameAHurtPlayerIsSettledOrAskedAbout) {
  struct Case {
    const char* what;
    i32 team;  // 0 the user's, 5 a computer's
    i32 management;
    i32 days;
    i32 dl;        // disabled-list days after
    bool asked;
  };
  // Management 0 asks even about 3 days, 1 asks about 20 but handles 10 itself, and 2 handles 40.
  // While a question is open the player isn't on a list yet, so the asked cases expect 0 list
  // days.
  const Case cases[] = {
      {"computer, 12 days: the 15-day list", 5, 0, 12, 15, false},
      {"computer, 9 days: the bench", 5, 0, 9, 0, false},
      {"computer, 45 days: the 60-day list", 5, 0, 45, 60, false},
      {"user, management 1, 20 days: asked", 0, 1, 20, 0, true},
      {"user, management 1, 10 days: handled", 0, 1, 10, 15, false},
      {"user, management 0, 3 days: asked", 0, 0, 3, 0, true},
      {"user, management 2, 40 days: handled", 0, 2, 40, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    // The club under test takes the ids from 1, which puts player 20 on it whichever team it is;
    // its opponent starts at 200.
    Club(c.team, 12, 5, 14, 1);
    Club(c.team == 0 ? 5 : 0, 12, 5, 14, 200);
    LoadTable();
    SeasonFixture season;
    Season(season, c.management);
    // A stop reason left by the case before would pass for a question asked in this one.
    gSeasonDay = SeasonDayState{};
    Lineup_Clear();
    Lineup_SetTeams(c.team, 0 == c.team ? 5 : 0);
    Hurt(20, c.days);
    Lineup_LogSubstitution(0, ById(20), ById(26));
    Injury_AfterGameSide(0, TeamDB_GetTeam(c.team), season.Record() + SEASON_TODAY, 1);
    EXPECT_EQ(DlDays(20), c.dl);
    // A question needs both marks, the prompt player and stop reason 2. If either is missing, the
    // case counts as not asked.
    EXPECT_EQ(Injury_GetPromptPlayer() == ById(20) && gSeasonDay.stopReason == 2, c.asked);
    if (c.asked) {
      // The last argument of the call above reaches the prompt, where it later keeps an answer
      // from resuming the simulation.
      EXPECT_EQ(Injury_GetPromptFromPlayedGame(), 1);
    }
    // The season is detached while its fixture still exists, because the fixture is destroyed at
    // the end of each pass.
    Season_Detach();
  }
}

// ---- The daily countdown ----

TEST_F(InjuryTest, EveryFourthDayLowersTheAttitudeTheLastDayIncluded) {
  Club(5, 12, 5, 14);
  LoadTable();
  Hurt(20, 8);
  // One point above the floor: the first lowering, with 4 days left, reaches -99, and the second,
  // with 0 left, can't go below it.
  PR_SetI8(ById(20), PR_TEAM_MOOD_A, -98);
  const i32 expected[8] = {-98, -98, -98, -99, -99, -99, -99, -99};  // days 7 .. 0; clamped at -99
  for (i32 day = 0; day < 8; ++day) {
    Injury_DailyTick();
    EXPECT_EQ(PR_GetI8(ById(20), PR_TEAM_MOOD_A), expected[day]) << "day " << day;
  }
  EXPECT_EQ(Days(20), 0);
  // The floor hid the last day's lowering above, so a player far from it is counted down from 4:
  // days 3, 2 and 1 change nothing and day 0 takes 5 to 4.
  Hurt(21, 4);
  PR_SetI8(ById(21), PR_TEAM_MOOD_A, 5);
  for (i32 day = 0; day < 4; ++day) Injury_DailyTick();
  EXPECT_EQ(PR_GetI8(ById(21), PR_TEAM_MOOD_A), 4) << "day 0 counts";
}

TEST_F(InjuryTest, TheEndOfAListStayAsksOnceOrPlacesAgain) {
  struct Case {
    const char* what;
    i32 team, management, injuryDays;
    u16 dialog;
    DialogAnswerFn fn;
    i32 dlAfter;
  };
  // The tick also takes a day off the injury, so 1 day heals together with the list, 13 becomes 12
  // and leads to the 15-day list, and 40 becomes 39 and leads to the 60-day list.
  const Case cases[] = {
      {"healed with the list: the off-list question", 0, 0, 1, SYM_InjuryRecovery_Dialog, Injury_OffDlHitterCallback, 0},
      {"still hurt: the still-hurt question", 0, 0, 6, SYM_Franchise_ManageInjury_Dialog, Injury_StillHurtCallback, 0},
      {"computer, still hurt 13 days: placed again", 5, 0, 13, 0, nullptr, 15},
      {"user, management 1: handled, placed again", 0, 1, 40, 0, nullptr, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(c.team, 12, 5, 14, 1);
    LoadTable();
    SeasonFixture season;
    Season(season, c.management);
    *Dialog_GetBox() = DialogBox{};
    Hurt(20, c.injuryDays);
    Roster_PlaceOnDisabledList(ById(20), 15, season.Record() + SEASON_TODAY);
    // The regular placement is made first and its days are then cut to 1, so that a single tick
    // ends the stay.
    PR_SetI8(ById(20), PR_DL_DAYS, 1);
    Injury_DailyTick();
    EXPECT_EQ(Asked(), c.dialog);
    EXPECT_EQ(AskedFn(), c.fn);
    EXPECT_EQ(DlDays(20), c.dlAfter);
    Season_Detach();
  }
}

TEST_F(InjuryTest, AHealedUserPlayerIsAskedUnlessHisManagementIsOn) {
  struct Case {
    const char* what;
    i32 id;  // 1 a pitcher, 20 a position player
    u8 lineupManagement, rotationManagement;
    DialogAnswerFn fn;
  };
  // Each player answers to one of the two settings. The cases that ask have the other one on,
  // which shows that it doesn't silence the question.
  const Case cases[] = {
      {"position player", 20, 0, 1, Injury_HealedHitterCallback},
      {"position player, lineup management on", 20, 1, 0, nullptr},
      {"pitcher", 1, 1, 0, Injury_HealedPitcherCallback},
      {"pitcher, rotation management on", 1, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(0, 12, 5, 14, 1);
    LoadTable();
    SeasonFixture season;
    // Settings 10 and 11 must be in place before Season attaches the record.
    season.Setting(10, c.lineupManagement).Setting(11, c.rotationManagement);
    Season(season, 0);
    *Dialog_GetBox() = DialogBox{};
    // One day left and no list stay, so the tick heals him and the plain healed question is due,
    // not the off-list one.
    Hurt(c.id, 1);
    Injury_DailyTick();
    EXPECT_EQ(AskedFn(), c.fn);
    Season_Detach();
  }
}

// ---- The questions ----

TEST_F(InjuryTest, QuestionTextsInTheirOneDayAndManyDayForms) {
  Club(0, 12, 5, 14, 1);
  LoadTable();
  // Twelve letters and four zeros fill all 16 bytes, so nothing of the earlier name is left
  // behind.
  std::memcpy(TeamDB_GetTeam(0) + TR_NAME, "Harbor Hawks\0\0\0\0", 16);
  std::memcpy(ById(20)->bytes + PR_NAME, "Sam Vale\0", 9);
  char injury[INJURY_NAME_BYTES + 1];
  // The name is taken from the loaded table, so the expected texts still hold if the source words
  // row 2 differently.
  Injury_GetRowName(Injury_GetRow(2), injury);
  const std::string kind = injury;
  struct Case {
    DialogAnswerFn fn;
    i32 days;
    std::string text;
  };
  // Zero days read as "1 day", as one day does. The pitcher's question is put for a position
  // player here, since its text takes just the names.
  const Case cases[] = {
      {Injury_ManageCallback, 20,
       "INJURY!\nHarbor Hawks - Sam Vale\n" + kind + " - 20 days\nNote: Holes in the lineup have been filled.\n  "},
      {Injury_ManageCallback, 1,
       "INJURY!\nHarbor Hawks - Sam Vale\n" + kind + " - 1 day\nNote: Holes in the lineup have been filled.\n  "},
      {Injury_ManageCallback, 0,
       "INJURY!\nHarbor Hawks - Sam Vale\n" + kind + " - 1 day\nNote: Holes in the lineup have been filled.\n  "},
      {Injury_StillHurtCallback, 6,
       "Harbor Hawks: Sam Vale is still hurt for 6 more days. Do you want to place him back on the DL?"},
      {Injury_StillHurtCallback, 1,
       "Harbor Hawks: Sam Vale is still hurt for 1 more day. Do you want to place him back on the DL?"},
      {Injury_SelfManageCallback, 9, "Sam Vale is out for 9 more days with " + kind + ". What do you want to do with him?"},
      {Injury_SelfManageCallback, 1, "Sam Vale is out for 1 more day with " + kind + ". What do you want to do with him?"},
      {Injury_OffDlHitterCallback, 0,
       "Harbor Hawks: Sam Vale has come off the DL and he is no longer hurt!  Do you want to make roster changes?"},
      {Injury_HealedPitcherCallback, 0,
       "Harbor Hawks: Sam Vale has fully recovered from his injury!  He is placed on the bench.  Would you like to "
       "make any changes?"},
      {Injury_NotUsableTextCallback, 3, "Sam Vale is injured and may not be put in the game."},
  };
  for (const Case& c : cases) {
    Hurt(20, c.days, 2);
    // The answer functions get no player as an argument; they find him through the prompt, which
    // must be set before the text is asked for.
    Injury_SetPromptPlayer(ById(20));
    EXPECT_EQ(Text(c.fn), c.text);
  }
}

TEST_F(InjuryTest, EveryAnswerOfTheInjuryQuestion) {
  struct Case {
    const char* what;
    DialogAnswerFn fn;
    i32 answer, days;
    int fromPlayedGame;
    i32 dl;
    u8 management;  // Injury Management after
    bool paused, resumed;
  };
  // The same number means different things by question: 2 is the 15-day list in the first two, but
  // the 60-day list in the self-managed one, where 1 is the 15-day list. Leaving it to the AI also
  // turns Injury Management to 2, so later injuries are handled without asking.
  const Case cases[] = {
      {"AI decides, 51 days: 60", Injury_ManageCallback, 4, 51, 0, 60, 2, false, true},
      {"AI decides, 11 days: 15", Injury_ManageCallback, 4, 11, 0, 15, 2, false, true},
      {"AI decides, 10 days: none", Injury_ManageCallback, 4, 10, 0, 0, 2, false, true},
      {"60 days", Injury_ManageCallback, 3, 5, 0, 60, 0, false, true},
      {"15 days", Injury_ManageCallback, 2, 5, 0, 15, 0, false, true},
      {"injured reserve", Injury_ManageCallback, 1, 5, 0, 0, 0, true, true},
      {"nothing, from a played game: no resume", Injury_ManageCallback, 0, 5, 1, 0, 0, false, false},
      {"still hurt, 15 days", Injury_StillHurtCallback, 2, 5, 0, 15, 0, false, true},
      {"still hurt, reserve: no pause", Injury_StillHurtCallback, 1, 5, 0, 0, 0, false, true},
      {"self-managed 1: 15 days", Injury_SelfManageCallback, 1, 5, 0, 15, 0, false, false},
      {"self-managed 2: 60 days", Injury_SelfManageCallback, 2, 5, 0, 60, 0, false, false},
      {"self-managed 0: nothing", Injury_SelfManageCallback, 0, 5, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(0, 12, 5, 14, 1);
    LoadTable();
    SeasonFixture season;
    Season(season, 0);
    Hurt(20, c.days);
    Injury_SetPrompt(ById(20), c.fromPlayedGame);
    // Starting from 0 means a 1 afterwards can come from the answer alone.
    gSeasonDay.simContinue = 0;
    gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
    // The kept state starts out different from the loop state, so a pause shows as the running
    // state being copied into it.
    gSeasonKeptState = DAYLOOP_IDLE;
    c.fn(3, c.answer, nullptr);
    EXPECT_EQ(DlDays(20), c.dl);
    EXPECT_EQ(Season_Settings(season.Record())->injuryManagement, c.management);
    EXPECT_EQ(gSeasonKeptState == DAYLOOP_SIM_TO_DATE, c.paused) << "the day loop paused where it was";
    EXPECT_EQ(gSeasonDay.simContinue == 1, c.resumed);
    Season_Detach();
  }
}

TEST_F(InjuryTest, HealedAnswersRebuildOrHandOverToTheComputer) {
  struct Case {
    i32 answer;
    bool rebuilt, managementOn, paused;
  };
  // Answer 3 rebuilds the lineup and turns its management on, 2 rebuilds it once, 1 pauses the day
  // loop and 0 leaves everything as it is.
  const Case cases[] = {{3, true, true, false}, {2, true, false, false}, {1, false, false, true}, {0, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    t_ = PlayerTable{};
    Club(0, 12, 5, 14, 1);
    LoadTable();
    // The lineup is made invalid first, so a valid one afterwards proves that the answer rebuilt
    // it.
    BreakLineup(0);
    SeasonFixture season;
    Season(season, 0);
    Injury_SetPrompt(ById(20), 0);
    gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
    gSeasonKeptState = DAYLOOP_IDLE;
    Injury_HealedHitterCallback(3, c.answer, nullptr);
    EXPECT_EQ(Lineup_IsValid(0) == 1, c.rebuilt);
    EXPECT_EQ(Season_Settings(season.Record())->lineupManagement == 1, c.managementOn);
    EXPECT_EQ(gSeasonKeptState == DAYLOOP_SIM_TO_DATE, c.paused) << "the day loop paused where it was";
    Season_Detach();
  }
}

TEST_F(InjuryTest, AHurtPlayerIsNotUsable) {
  Club(0, 12, 5, 14, 1);
  LoadTable();
  Hurt(20, 3);
  // The healthy player is checked first, while no box is open; the check of the hurt one opens a
  // box and would spoil the test for none. A result of 1 means he may not be used.
  EXPECT_EQ(Injury_CheckPlayerUsable(ById(21)), 0);
  EXPECT_EQ(AskedFn(), nullptr);
  EXPECT_EQ(Injury_CheckPlayerUsable(ById(20)), 1);
  EXPECT_EQ(Asked(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(AskedFn(), Injury_NotUsableTextCallback);
  EXPECT_EQ(Injury_GetPromptPlayer(), ById(20));
}

// ---- The fuzz target's corpus ----

TEST(InjuryCorpus, EveryImageStaysInsideItsTable) {
  const std::filesystem::path dir = VARDLE_SOURCE_DIR "/fuzz/corpus/injuries";
  i32 files = 0;
  // A missing folder makes the iterator throw, which fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Injuries_FuzzOne(bytes.data(), bytes.size()), 0) << entry.path().filename();
    ++files;
  }
  // Without a least number of files, an empty folder would let the loop pass having checked
  // nothing.
  EXPECT_GE(files, 3);
}

}  // namespace injury_test
