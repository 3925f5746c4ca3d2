// The franchise's, the draft's, the users' and the online pages over a
// season of the sample league (day_loop_support.h, club 0 the user's): the
// coach pages' vacant posts and candidates, the offer page's average, the
// owner goals, the one-record row writer (pinned as golden positioned text
// in tests/season/golden/franchise_pages.txt; VARDLE_UPDATE_GOLDEN=1
// rewrites it), the development card, the draft roster's counts, the pool
// lists, the user pages, Ziv Azuz's lists and the online adapters.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../screens/listview_fixture.h"
#include "../support/coach_table.h"
#include "../support/user_block.h"
#include "day_loop_support.h"
#include "franchise/career.h"
#include "franchise/coach_hiring.h"
#include "franchise/draft.h"
#include "franchise/franchise_lists.h"
#include "franchise/freeagent.h"
#include "franchise/franchise_records.h"
#include "franchise/owner_goals.h"
#include "save/stickyram.h"
#include "franchise/staff.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "hud/duel.h"
#include "hud/duel_screens.h"
#include "play/pitcher.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/specialteams.h"
#include "online/screens/online_screens.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/screen_handlers.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace info_franchise_pages_test {

// The path is joined from string literals at compile time, so the macro must expand to a literal.
// It points into the source tree, where the update run writes the new golden.
const std::string kGolden = VARDLE_SOURCE_DIR "/tests/season/golden/franchise_pages.txt";

// The lines of a positioned text with its codes dropped.
std::vector<std::string> Lines(const std::string& text) {
  // Starts with one empty line so that out.back() is valid from the first character on.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const u8 c = static_cast<u8>(text[i]);
    // Codes 1 and 3 carry one argument byte, which is skipped with them; an argument of 10 would
    // otherwise count as a line feed. A code byte at the very end has no argument and is kept as
    // text.
    if ((c == 1 || c == 3) && i + 1 < text.size()) {
      ++i;
    } else if (c == '\n') {
      out.emplace_back();
    } else {
      out.back() += static_cast<char>(c);
    }
  }
  // Drops one empty last line only: "a\n" gives one line, "" gives none, and "\n\n" still gives
  // two empty ones, which the vacant coach post relies on.
  if (out.back().empty()) out.pop_back();
  return out;
}

// The colour code before the first printable character.
i32 FirstColour(const std::string& text) {
  // Stays -1 when no colour comes before the text. If several colour codes come first, the last
  // one counts, since that is the one in force at the first printable character.
  i32 colour = -1;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == 3) colour = static_cast<u8>(text[++i]);
    else if (text[i] == 1) ++i;
    else if (static_cast<u8>(text[i]) >= 32) break;
  }
  return colour;
}

// Builds a coach record in the store and returns its bytes. Growing the store moves the inner
// vectors but not their heap data, so the pointers returned earlier stay valid while later coaches
// are added in the same list.
u8* Coach(std::vector<std::vector<u8>>& store, const char* name, char role, i32 team, i32 batting, i32 pitching) {
  store.emplace_back(COACH_RECORD_SIZE, 0);
  u8* c = store.back().data();
  std::memcpy(c + COACH_NAME, name, std::strlen(name));
  c[COACH_ROLE] = static_cast<u8>(role);
  // Team -1, a free coach, is stored as the byte 0xFF; a reader has to go through i8 to get -1
  // back.
  c[COACH_TEAM] = static_cast<u8>(static_cast<i8>(team));
  c[COACH_BATTING] = static_cast<u8>(batting);
  c[COACH_PITCHING] = static_cast<u8>(pitching);
  // Every test coach has salary 7 and two contract years, which appear as "72" in the candidates'
  // lines once the position codes are dropped.
  c[COACH_SALARY] = 7;
  c[COACH_CONTRACT_YEARS] = 2;
  // The size after the append serves as id, so ids start at 1 and stay unique within one test's
  // store.
  WriteLE16(c + COACH_ID, static_cast<u16>(store.size()));
  return c;
}

// Saves the application mode and the game mode, opens the pages as the front end does, and puts
// both back afterwards. The helpers render a field of a given slot either raw, where padding and
// colour codes matter, or as lines without codes.
class FranchisePagesTest : public DayLoopTest {
 protected:
  void SetUp() override {
    DayLoopTest::SetUp();
    savedMode_ = gAppDirector.current;
    // The settings may be absent, in which case 0 is kept and TearDown writes nothing back.
    savedGameMode_ = Pregame_GetSettings() ? Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] : 0;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;  // the front end's columns (the users')
    CoachFA_SetTypeFilter('F');
  }
  void TearDown() override {
    // Hiring and draft are ended here whether or not the test began them, so a test that stops at
    // a failed assert leaves neither open for the next one.
    CoachFA_End();
    Draft_Release();
    CoachDB_Clear();
    CoachFA_SetTypeFilter('F');
    gAppDirector.current = savedMode_;
    // The offer test attaches a career that is a local vector, already destroyed at this point, so
    // the pointer must go before the base class runs.
    GMCareer_Attach(nullptr);
    if (Pregame_GetSettings()) Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = savedGameMode_;
    DayLoopTest::TearDown();
  }
  static std::string Page(ListTextFn fn, i32 slot, u16 symbol) {
    char out[LIST_TEXT_BYTES] = {};
    fn(out, sizeof out, ListView_GetSlot(slot), symbol);
    return out;
  }
  static std::vector<std::string> PageLines(ListTextFn fn, i32 slot, u16 symbol) {
    return Lines(Page(fn, slot, symbol));
  }
  // Gives the first match in the league view's order, so two calls with the same arguments return
  // the same record; null when the club has no such player.
  static PlayerRecord* PlayerOf(i32 team, bool pitcher) {
    StatsView* view = StatsDB_GetLeagueView();
    for (StatsSlot* s = view->first; s <= view->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
      if (PR_GetI8(r, PR_TEAM) == team && PR_IsPitcher(r) == pitcher) return r;
    }
    return nullptr;
  }
  static std::string Name(const PlayerRecord* p) { return std::string(PR_GetText(p, PR_NAME)); }

  FixedFont font_;
  // Owns the bytes behind the pointers Coach() returns, so it has to last as long as the test uses
  // them.
  std::vector<std::vector<u8>> coaches_;
  u8 savedMode_ = 0, savedGameMode_ = 0;
};

// ---- Coaches, offers and the owner ----

TEST_F(FranchisePagesTest, TheCurrentCoachesEndWithTheVacantPosts) {
  const i32 user = Franchise_GetUserTeam();
  ASSERT_EQ(user, 0);
  // The user's club has only a manager and a scout. The batting coach belongs to club 4 and the
  // second manager is free, so three of the club's posts are vacant, and these must be the last
  // three lines.
  TestCoaches_Load({Coach(coaches_, "Al Boss", 'H', user, 55, 32), Coach(coaches_, "Sy Scout", 'S', user, 10, 100),
                    Coach(coaches_, "Ed Other", 'B', 4, 70, 20), Coach(coaches_, "Fe Free", 'H', -1, 30, 30)});
  ListView_Open(0, SYM_Franchise_OffSeasonHireCoaches_Menu, 0);
  const std::vector<std::string> lines = PageLines(Info_HireCoachesText, 0, SYM_StatsDisp_Field);
  ASSERT_GE(lines.size(), 5u);
  // The two grades come from batting 55 (C) and pitching 32 (D+).
  EXPECT_EQ(lines[0], "Al Boss (Manager)CD+");  // cells run together once the codes are dropped
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Hire a batting coach", "Hire a pitching coach", "Hire a minor league manager"}));
  EXPECT_EQ(Lines(Page(Info_HireCoachesText, 0, SYM_PositionName_Field)), std::vector<std::string>{"Current Coaches"});
  // Hiring for a post: no vacant lines, that post's heading.
  CoachFA_SetTypeFilter('P');
  // This loop also passes on an empty list; the heading checked after it shows that the page has
  // changed to the chosen post.
  for (const std::string& l : PageLines(Info_HireCoachesText, 0, SYM_StatsDisp_Field))
    EXPECT_EQ(l.find("Hire a"), std::string::npos) << l;
  EXPECT_EQ(Lines(Page(Info_HireCoachesText, 0, SYM_PositionName_Field)), std::vector<std::string>{"Pitching Coaches"});
  // The coach hiring's own figures: this round's offers and the user's
  // budget in the hiring record.
  CoachFA_Begin();
  // Written after CoachFA_Begin, so that this figure is the one the page reads. The offer of 11
  // made below then leaves 51 - 11 = 40.
  CoachFA_GetRecord()->budget[user] = 51;
  u8* freeCoach = nullptr;
  // The team byte is cast to i8 because a free coach's 0xFF would read as 255 without it. "Fe
  // Free" is the only coach loaded with -1.
  for (i32 i = 0; i < Staff_GetCoachCount() && !freeCoach; ++i)
    if (static_cast<i8>(Staff_GetCoach(i)[COACH_TEAM]) == -1) freeCoach = Staff_GetCoach(i);
  ASSERT_NE(freeCoach, nullptr);
  CoachFA_SetOfferTemplate(freeCoach, 11, 2);
  CoachFA_OfferAnswer(3, 1, nullptr);
  EXPECT_EQ(Page(Info_HireCoachesText, 0, SYM_statOfferedBU_field), " 11") << "the coach offers";
  EXPECT_EQ(Page(Info_HireCoachesText, 0, SYM_statRemainingBU_field), " 40") << "the hiring's budget less the offer";
  // The same offer as on the hiring page, padded one character wider here.
  EXPECT_EQ(Page(Info_CoachOfferText, 0, SYM_statOfferedBU_field), "  11");
  EXPECT_EQ(Page(Info_CoachSigningText, 0, SYM_statOfferedBU_field), " 0") << "no player offers without free agency";
}

TEST_F(FranchisePagesTest, TheCandidatesLeaveAVacantPostAsAnEmptyPairOfLines) {
  const i32 user = Franchise_GetUserTeam();
  // The only pitching coach loaded belongs to club 7, so that post of the user's club is vacant
  // and his name must not appear.
  TestCoaches_Load({Coach(coaches_, "Al Boss", 'H', user, 55, 32), Coach(coaches_, "Bo Bat", 'B', user, 80, 20),
                    Coach(coaches_, "Mo Minor", 'M', user, 40, 40), Coach(coaches_, "Sy Scout", 'S', user, 10, 100),
                    Coach(coaches_, "Pa Pitch", 'P', 7, 20, 90)});
  ListView_Open(0, SYM_Franchise_HireCoaches_Menu, 0);
  // The lines follow the posts' order, not the loading order: the scout comes last and the vacant
  // pitching post falls before the minor league manager. "Al Boss72CD+" is the name, salary 7, 2
  // years and grades C and D+. The first empty string comes from the line feed before the first
  // post.
  const std::vector<std::string> lines = PageLines(Info_CoachCandidatesText, 0, SYM_StatsDisp_Field);
  // Each post: a line feed and its line (name, salary, years, grades); the
  // pitching coach's vacant post is "\n\n", an empty pair of lines.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "Al Boss72CD+", "Bo Bat72B+D", "", "", "Mo Minor72C-C-",
                                             "Sy Scout72D-A+"}));
}

TEST_F(FranchisePagesTest, TheOfferPageShowsLastSeasonsAverageOutsideTheFirstYear) {
  std::vector<u8> career(GMCAREER_RECORD_SIZE, 0);
  u8* pregame = Pregame_GetSettings();
  ASSERT_NE(pregame, nullptr);
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  GMCareer_Attach(career.data());
  WriteLE16(career.data() + GMC_YEAR, 2005);  // last season read from the history
  // A hitter with a season of 10 hits in 40 at-bats archived, then none
  // this season.
  PlayerRecord* hitter = PlayerOf(3, false);
  ASSERT_NE(hitter, nullptr);
  // 10 hits in 40 at-bats is .250, held as the whole number 250.
  PR_SetI16(hitter, PR_AT_BATS, 40);
  PR_SetI16(hitter, PR_HITS, 10);
  PR_SetI16(hitter, PR_GAMES, 12);
  // Archiving has to come before the clearing: the history keeps the 250 while this season's
  // fields drop to zero. In the other order the archived season would be empty too.
  ASSERT_EQ(StatsDB_ArchiveSeason(), 1);
  StatsDB_ClearSeasonFields(hitter);
  ASSERT_EQ(StatsDB_GetPlayerField(hitter, static_cast<StatField>(200)), 0);
  ASSERT_EQ(StatsDB_GetCareerField(hitter, 122), 250);
  const std::string last = StatTable_FormatAverage(hitter, 250).text;
  const std::string zero = StatTable_FormatAverage(hitter, 0).text;
  // If both averages printed alike, the two years below could not be told apart.
  ASSERT_NE(last, zero);
  ListView_Open(0, SYM_Franchise_Offer_Setup, 0);
  // The offer page shows the slot's context record, so this chooses the player.
  ListView_SetContextRecord(0, hitter);
  // year -> the average shown
  const struct {
    i32 year;
    std::string average;
  } cases[] = {{2005, last}, {2004, zero}};
  // Only the career's year changes between the cases: 2005 shows the archived average, 2004 this
  // season's zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    WriteLE16(career.data() + GMC_YEAR, static_cast<u16>(c.year));
    const std::vector<std::string> title = PageLines(Info_ContractOfferText, 0, SYM_StatsTitle_Field);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0], StatTable_GetPositionAbbrev(StatsDB_GetPlayerField(hitter, static_cast<StatField>(196))) + c.average);
  }
  EXPECT_EQ(Page(Info_ContractOfferText, 0, SYM_PlayerName_Field), Name(hitter));
  // The columns row: every cell in colour 8.
  const std::string row = Page(Info_ContractOfferText, 0, SYM_StatsTopA_Field);
  EXPECT_FALSE(row.empty());
  for (size_t i = 0; i + 1 < row.size(); ++i) {
    // A position code is skipped together with its argument, so an argument byte of 3 is not taken
    // for a colour code. Colour 4 is let through as well; any other colour must be 8.
    if (row[i] == 1) ++i;
    else if (row[i] == 3 && static_cast<u8>(row[i + 1]) != 4) EXPECT_EQ(static_cast<u8>(row[++i]), 8);
    else if (row[i] == 3) ++i;
  }
}

TEST_F(FranchisePagesTest, TheOwnerGoalsStopAtTheFirstMissingGoalAndAtFive) {
  ListView_Open(0, SYM_Franchise_Owner_Menu, 0);
  // A career in the persistent image (where the goals' owner references
  // point), in place of the season's bytes for the length of the test.
  u8* career = StickyRam_GetGameModeRam();
  // The bytes are saved before the memset because the season's own data lies in this memory; they
  // are copied back at the end.
  const std::vector<u8> kept(career, career + GMCAREER_RECORD_SIZE);
  std::memset(career, 0, GMCAREER_RECORD_SIZE);
  GMCareer_Attach(career);
  // A goal names its owner by a 32-bit offset from the start of the persistent image, not by a
  // pointer. That is why the career has to lie inside the image and can't be a local vector here.
  const u32 owner = static_cast<u32>(career + GMC_OWNERS - StickyRam_GetImage());
  // The goal slots hold these kinds in order; 255 an empty slot.
  auto setGoals = [&](const std::vector<u8>& kinds) {
    // All five slots are zeroed in each case, so a goal of an earlier case can't remain. A slot
    // marked 255 or past the end of the list stays zero and therefore inactive.
    for (i32 slot = 0; slot < 5; ++slot) {
      u8* g = OwnerGoal_GetSlot(slot);
      std::memset(g, 0, OWNER_GOAL_SIZE);
      if (slot >= static_cast<i32>(kinds.size()) || kinds[slot] == 255) continue;
      g[OG_KIND] = kinds[slot];
      WriteLE32(g + OG_OWNER, owner);
      WriteLE32(g + OG_ACTIVE, 1);
      WriteLE32(g + OG_LEVEL, 1);
    }
  };
  // Kinds to titles: 0 profit, 1 spending limit, 2 acquire a player, 3 team rating. The third case
  // has empty slots between its goals and must give the same two lines as the second: the list
  // closes the gaps.
  const struct {
    std::vector<u8> kinds;
    std::vector<std::string> titles;
  } cases[] = {
      {{}, {}},
      {{0, 2}, {"Make a Profit", "Acquire a Player"}},
      {{255, 0, 255, 2}, {"Make a Profit", "Acquire a Player"}},
      {{3, 1, 0, 2, 3}, {"Improve Team Rating", "Spending Limit", "Make a Profit", "Acquire a Player", "Improve Team Rating"}},
  };
  for (const auto& c : cases) {
    setGoals(c.kinds);
    EXPECT_EQ(PageLines(Info_OwnerGoalsText, 0, SYM_StatDisp_Field), c.titles);
  }
  // The five goals of the last case are still set. From row 3 only rows 3 and 4 are left, the
  // goals of kinds 2 and 3, so two lines come out.
  ListView_GetSlot(0)->firstRow = 3;
  EXPECT_EQ(PageLines(Info_OwnerGoalsText, 0, SYM_StatDisp_Field),
            (std::vector<std::string>{"Acquire a Player", "Improve Team Rating"}))
      << "rows past the fifth goal are never asked for";
  // Detached before the old bytes return, so that the season's data is never read as a career.
  GMCareer_Detach();
  std::memcpy(career, kept.data(), kept.size());
}

// ---- The one-record row writer ----

i32 TestInt(const void*, i32 field) { return field == 33 ? 75 : field == 184 ? 31 : 0; }
// Used for field 83 alone, the one TestIsInteger reports as real.
f32 TestFloat(const void*, i32) { return 1.5f; }
int TestIsInteger(i32 field) { return field != 83; }
// The result depends on both column and value, so a wrong argument from the row writer changes the
// golden: column 0 with value 75 gives 20 + 0 + 5 = 25.
i32 LabelRule(const void*, i32, i32 value, const ListSlot*, i32, i32 column) { return 20 + column + value % 10; }
// Splits the two test values: 75 gives 8 and 31 gives 6.
i32 ValueRule(const void*, i32, i32 value, const ListSlot*, i32, i32) { return value > 50 ? 8 : 6; }

TEST_F(FranchisePagesTest, TheRowWriterAsItsGolden) {
  // Everything not set here is zero or null; the row writer gets its values through the three
  // callbacks and its positions from the layout.
  ListSlot slot{};
  slot.isInteger = TestIsInteger;
  slot.getInt = TestInt;
  slot.getFloat = TestFloat;
  // Centred, right- and left-aligned columns, then a wrap after three.
  const ListLayout layout = TestLayout({100, 200, 220}, {LIST_ALIGN_CENTRE, LIST_ALIGN_RIGHT, LIST_ALIGN_LEFT});
  slot.layout = &layout;
  // 33 Rtg, 83 ERA (real), an id without a definition, 184 Age.
  static constexpr u16 kColumns[] = {33, 83, 9999, 184, 0};
  std::string actual;
  char out[512];
  // The buffer is emptied before each call, so each golden line holds one row: first without
  // rules, then with both.
  out[0] = 0;
  Info_LayoutFieldColumns(out, sizeof out, kColumns, &slot, nullptr, nullptr, nullptr);
  actual += Readable(out) + "\n";
  out[0] = 0;
  Info_LayoutFieldColumns(out, sizeof out, kColumns, &slot, nullptr, LabelRule, ValueRule);
  actual += Readable(out) + "\n";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read back below. An update run therefore compares the text with itself and passes.
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(kGolden) << actual;
  // A missing golden leaves the stream empty and the comparison fails, with the message naming the
  // variable that writes the file.
  std::ifstream in(kGolden);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "VARDLE_UPDATE_GOLDEN=1 rewrites " << kGolden;
}

// ---- The young players' pages ----

TEST_F(FranchisePagesTest, TheTrainingCardOfTheCursorPlayer) {
  ListView_Open(0, SYM_Franchise_Player_Progress_Menu, 0);
  ListView_SetTeam(0, 0);
  // The rows are counted for the chosen club before the cursor is set and the item under it
  // fetched.
  ListView_CountRows(0);
  ListView_SetCursorRow(0, 0);
  const PlayerRecord* p = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, 0));
  ASSERT_NE(p, nullptr);
  // Field 185 is the height in inches alone; the split turns 74, for example, into 6 feet 2
  // inches.
  i32 feet = 0, inches = StatsDB_GetPlayerField(p, static_cast<StatField>(185));
  StatTable_SplitFeetInches(&feet, &inches);
  char expected[96];
  // The card's cells follow each other without spaces because Lines drops the position codes.
  // Fields 6 and 5 hold characters, hence %c.
  std::snprintf(expected, sizeof expected, "%s%c%c%d%d'%d\"%d", StatTable_GetPositionOrRoleAbbrev(p),
                StatsDB_GetPlayerField(p, static_cast<StatField>(6)), StatsDB_GetPlayerField(p, static_cast<StatField>(5)),
                StatsDB_GetPlayerField(p, static_cast<StatField>(184)), feet, inches,
                StatsDB_GetPlayerField(p, static_cast<StatField>(186)));
  EXPECT_EQ(PageLines(Info_TrainingResultsText, 0, SYM_StatsTopA_Field), std::vector<std::string>{expected});
  EXPECT_EQ(Page(Info_PerformanceText, 0, SYM_PlayerName_Field), Name(p));
  EXPECT_EQ(PageLines(Info_PerformanceText, 0, SYM_StatsTitle_Field), std::vector<std::string>{"NAMEPOSEXPECTEDACTUAL"});
  EXPECT_EQ(Page(Info_TrainingResultsText, 0, SYM_StatsTitle_Field), "") << "only the performance page has a title";
  // The list body without a colour rule: no colour codes.
  const std::string body = Page(Info_TrainingResultsText, 0, SYM_StatsDisp_Field);
  EXPECT_FALSE(body.empty());
  // 3 is the byte that starts a colour code, so its absence shows that the body was written
  // without colours.
  EXPECT_EQ(body.find('\x03'), std::string::npos);
}

TEST_F(FranchisePagesTest, AMinorReportEntrysRoleAndTime) {
  PlayerRecord* hitter = PlayerOf(2, false);
  PlayerRecord* reliever = PlayerOf(2, true);
  ASSERT_TRUE(hitter && reliever);
  // The role is set by hand so that the pitcher counts as a reliever: grade 2 then reads "Setup",
  // where the hitter's reads "Starter".
  PR_SetI8(reliever, PR_STAFF_ROLE, 'R');
  // player, grade, years -> role label and time
  const struct {
    const PlayerRecord* player;
    i32 grade, years;
    const char* role;
    const char* time;
  } cases[] = {{hitter, 2, 3, "Starter", "3"}, {reliever, 2, 3, "Setup", "3"}, {hitter, 0, 0, "Scrub", "Never"},
               {hitter, 3, 0, "Star", "Now"},      {hitter, 0, 2, "Scrub", "2"}};
  // The time is the number of years unless that is 0. Then the grade decides: "Never" for grade 0,
  // "Now" for grade 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grade << " " << c.years);
    char line[160];
    InfoText_MinorReportLine(line, sizeof line, c.player, c.grade, c.years);
    // The line is tab-separated: name, position or role, grade label, time.
    EXPECT_EQ(std::string(line), Name(c.player) + "\t" + StatTable_GetPositionOrRoleAbbrev(c.player) + "\t" + c.role +
                                     "\t" + c.time);
  }
}

TEST_F(FranchisePagesTest, APitchersPerformanceGradesUseThePitcherScale) {
  const PlayerRecord* hitter = PlayerOf(1, false);
  const PlayerRecord* pitcher = PlayerOf(1, true);
  ASSERT_TRUE(hitter && pitcher);
  // value -> the hitter's and the pitcher's grade, expected and actual alike
  const struct {
    i32 value;
    const char* hitterGrade;
    const char* pitcherGrade;
  } cases[] = {{30, "A", "A"}, {19, "A", "C+"}, {12, "C+", "C-"}, {3, "F", "D-"}, {1, "F", "F"}};
  // Both columns, expected and actual, must grade alike, so each value is tried on both.
  for (const u16 field : {u16{248}, u16{249}}) {
    const ColumnDef* def = ListView_FindColumnDef(field);
    // A column definition may have no text function, so it is checked before the calls below.
    ASSERT_TRUE(def && def->text);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << field << " " << c.value);
      char buffer[32];
      // The value is the same in both calls; the record passed selects the scale. 19 is an A for
      // the hitter but only a C+ for the pitcher, while 3 is an F for the hitter and a D- for the
      // pitcher.
      EXPECT_STREQ(def->text(hitter, c.value, buffer, sizeof buffer), c.hitterGrade);
      EXPECT_STREQ(def->text(pitcher, c.value, buffer, sizeof buffer), c.pitcherGrade);
    }
  }
}

// ---- The draft and free agency ----

TEST_F(FranchisePagesTest, TheDraftRostersCountsAndTheirColours) {
  ListView_Open(0, SYM_Season_Draft_Roster_Menu, 0);
  ListView_GetSlot(0)->team = 0;
  std::vector<PlayerRecord*> team;
  StatsView* view = StatsDB_GetLeagueView();
  for (StatsSlot* s = view->first; s <= view->last; ++s) {
    PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
    if (PR_GetI8(r, PR_TEAM) == 0) team.push_back(r);
  }
  // The largest count below is 5, so with six players at least one is always left outside the
  // counted group.
  ASSERT_GE(team.size(), 6u);
  // The first `count` players of club 0 are catchers (or relievers), the
  // others first basemen.
  // field, relievers?, count -> colour
  const struct {
    u16 field;
    bool relievers;
    i32 count, colour;
  } cases[] = {{SYM_statC_field, false, 0, 5}, {SYM_statC_field, false, 1, 8}, {SYM_statC_field, false, 2, 6},
               {SYM_statRP_field, true, 3, 5}, {SYM_statRP_field, true, 4, 8}, {SYM_statRP_field, true, 5, 6}};
  // The colour tells how the count stands against a needed number, 1 catcher or 4 relievers: 5
  // below it, 8 exactly at it, 6 above it.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.count);
    for (size_t i = 0; i < team.size(); ++i) {
      const bool in = static_cast<i32>(i) < c.count;
      // Every player is rewritten in each case, so nothing carries over from the one before. All
      // get the role 'R', but only those at position 1 count as relievers; the rest become first
      // basemen.
      PR_SetI8(team[i], PR_POSITION, in ? (c.relievers ? 1 : 2) : 3);
      PR_SetI8(team[i], PR_STAFF_ROLE, 'R');
    }
    const std::string text = Page(Info_DraftRosterText, 0, c.field);
    EXPECT_EQ(FirstColour(text), c.colour);
    EXPECT_EQ(Lines(text), std::vector<std::string>{" " + std::to_string(c.count)});
  }
  const std::vector<std::string> top = PageLines(Info_DraftRosterText, 0, SYM_StatsTopB_Field);
  ASSERT_EQ(top.size(), 2u);
  // The total counts the whole club whatever the positions, so the changes made by the loop don't
  // affect it.
  EXPECT_EQ(top[0], "Total Players: " + std::to_string(team.size()));
  EXPECT_EQ(top[1], "Budget Remaining: n/a") << "outside a franchise";
  EXPECT_EQ(Page(Info_DraftRosterText, 0, SYM_PlayerName_Field), "Fielders");
}

TEST_F(FranchisePagesTest, ChoosingThePoolListsTwiceLeavesNo196) {
  // The second round chooses again over what the first one left, where a 196 put back or missed
  // would show.
  for (i32 round = 0; round < 2; ++round) {
    Info_SelectPoolColumnLists(SYM_Franchise_Contracts_Menu);
    Info_SelectPoolColumnLists(SYM_Season_FreeAgent_Menu);
    const PoolColumnLists* lists = Info_GetPoolColumnLists();
    for (const u16* list : {lists->hitters[0], lists->hitters[1], lists->pitchers[0], lists->pitchers[1],
                            lists->rosterHitters, lists->rosterPitchers}) {
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list[0], 197);
      // The lists end with a 0, which is why the loops need no length.
      for (const u16* c = list; *c; ++c) EXPECT_NE(*c, 196);
    }
  }
}

TEST_F(FranchisePagesTest, TheFreeAgentDraftSwitchesListsWithThePagesFilter) {
  // Catchers (196 = 2) on page 0, closers (194 = 3) on page 9.

  ListView_Open(0, SYM_Franchise_Free_Agent_Draft_Menu, 0);
  ListSlot* slot = ListView_GetSlot(0);
  // page, view -> the list shown (its fourth column tells them apart)
  const struct {
    i32 page, view;
    u16 fourth;
  } cases[] = {{0, 0, 39}, {9, 0, 183}, {0, 1, 122}, {9, 1, 137}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " " << c.view);
    slot->page = c.page;
    slot->view = static_cast<i8>(c.view);
    // Deliberately far to the right: after the switch the scroll must be pulled back so that the
    // visible columns still fit in the new list.
    slot->columnScroll = 30;
    Info_ApplyPositionFilterColumns(slot);
    ASSERT_NE(slot->columns, nullptr);
    EXPECT_EQ(slot->columns[0], 197);
    // Index 4 is the fourth column after the leading 197. It differs in all four cases, so it
    // shows which list was chosen: 39 and 183 in view 0, 122 and 137 in view 1.
    EXPECT_EQ(slot->columns[4], c.fourth);
    EXPECT_LE(slot->columnScroll + slot->layout->visibleColumns, slot->columnCount);
  }
  // Relies on the last case having left the slot on page 9.
  EXPECT_EQ(Page(Info_FreeAgentPoolText, 0, SYM_PositionName_Field), "Closers");
}

TEST_F(FranchisePagesTest, TheContractListsNeedFinancesAndADraftOrTheContractsMenu) {
  // Fetched once and read again after each selection: the lists behind this pointer change, not
  // the pointer.
  const PoolColumnLists* lists = Info_GetPoolColumnLists();
  auto has = [](const u16* list, u16 id) {
    for (const u16* c = list; *c; ++c)
      if (*c == id) return true;
    return false;
  };
  u8* pregame = Pregame_GetSettings();
  ASSERT_NE(pregame, nullptr);
  // The mode saved in SetUp serves as the one without finances.
  const u8 mode = savedGameMode_;
  // finances, draft kind, list kind -> budget columns (14), potential (34)
  const struct {
    bool finances;
    i32 draft;
    u16 kind;
    bool budget, potential;
  } cases[] = {
      {true, 0, SYM_Franchise_Contracts_Menu, true, true},  {true, 2, SYM_Season_FreeAgent_Menu, true, true},
      {true, 0, SYM_Season_FreeAgent_Menu, false, false},   {false, 1, SYM_Franchise_Contracts_Menu, false, false},
      {true, 0, SYM_Franchise_RookieDraft_Menu, false, true},
  };
  // The budget columns need finances together with either a draft of kind 2 or the contracts menu.
  // The free agent menu with finances but no draft gets neither group, and the rookie draft shows
  // potential without budget.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finances << " " << c.draft << " " << c.kind);
    pregame[PREGAME_OFFSET_GAME_MODE] = c.finances ? GAME_MODE_FRANCHISE : mode;
    // Releases the draft of the case before, so a case with draft 0 really runs without one.
    Draft_Release();
    if (c.draft) {
      Draft_Begin(0);
      // The kind is written after Draft_Begin, so it is the value in force when the lists are
      // chosen.
      Draft_GetData()->kind = c.draft;
    }
    Info_SelectPoolColumnLists(c.kind);
    for (const u16* list : {lists->hitters[0], lists->hitters[1], lists->pitchers[0], lists->pitchers[1]}) {
      EXPECT_EQ(has(list, 14), c.budget);
      EXPECT_EQ(has(list, 34), c.potential);
    }
  }
}

// ---- User records ----

TEST_F(FranchisePagesTest, ThePitchFilterFromRowTenStopsBeforeEighteen) {
  ListView_Open(0, SYM_UR_PitchTendencies1_Menu, 0);
  ListSlot* slot = ListView_GetSlot(0);
  slot->firstRow = 10;
  const std::vector<std::string> lines = PageLines(Info_PitchFilterText, 0, SYM_PitchTypes_Field);
  ASSERT_EQ(lines.size(), 8u) << "types 9-16";
  // Row 0 is "ALL", so row r shows type r - 1: row 10 starts at type 9, and eight lines end at
  // type 16 in row 17.
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(lines[static_cast<size_t>(k)], std::string(Pitcher_GetPitchType(9 + k)->name));
  slot->firstRow = 0;
  EXPECT_EQ(PageLines(Info_PitchFilterText, 0, SYM_PitchTypes_Field)[0], "ALL");
}

TEST_F(FranchisePagesTest, TheUserStatisticsRowAfterTheProfilesCreatesANewUser) {
  UserBlockFixture_Load();
  UserBlockFixture_Create("Annie");
  UserBlockFixture_Create("Bert");
  ListView_Open(0, SYM_UR_Stats_Menu, 0);
  const i32 rows = ListView_CountRows(0);
  const i32 users = Profile_CountUsers();
  ASSERT_EQ(users, 2);
  const std::vector<std::string> lines = PageLines(Info_UserStatsText, 0, SYM_StatsDisp_Field);
  // The page shows at most 12 rows; a shorter list gives one line for each row.
  ASSERT_EQ(static_cast<i32>(lines.size()), rows < 13 ? rows : 12);
  for (i32 r = 0; r < static_cast<i32>(lines.size()); ++r) {
    SCOPED_TRACE(r);
    // The profiles fill rows 0 and 1, so row 2, equal to the number of users, is the one that
    // creates a user. Any other row must have an item whose name opens its line.
    if (r == users) {
      EXPECT_EQ(lines[static_cast<size_t>(r)], "[create new user]");
    } else {
      const u8* item = ListView_GetItem(0, r);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(lines[static_cast<size_t>(r)].find(UserRec_GetName(item)), 0u)
          << Readable(Page(Info_UserStatsText, 0, SYM_StatsDisp_Field).c_str());
    }
  }
}

TEST_F(FranchisePagesTest, TheHighScoresShowTheCategoryInTheirThirdColumn) {
  UserBlockFixture_Load();
  UserBlockFixture_Create("Annie");
  ListView_Open(0, SYM_UR_Highscores_Menu, 0);
  // page -> title and the field of the third column
  const struct {
    i32 page;
    const char* title;
    u16 field;
  } cases[] = {{0, "Most Wins", 323}, {2, "Best Winning Percentage", 325}, {5, "Home Run Leaders", 326}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The page selects the category, which changes both the title and the field in the third
    // column.
    ListView_SetPage(0, c.page);
    EXPECT_EQ(Page(Info_UserHighScoresText, 0, SYM_StatName_Field), c.title);
    const std::vector<std::string> lines = PageLines(Info_UserHighScoresText, 0, SYM_StatsDisp_Field);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(ListView_GetSlot(0)->columns[2], c.field);
    // The rank and the name run together once the codes are dropped; Annie is the only user, so
    // she is first in each category.
    EXPECT_EQ(lines[0].find("1Annie"), 0u) << Readable(Page(Info_UserHighScoresText, 0, SYM_StatsDisp_Field).c_str());
  }
}

TEST_F(FranchisePagesTest, ADuelPlayersListByPickMode) {
  // The duel's state lives in this local block. Duel_Init(nullptr) at the end lets go of it before
  // the vector is destroyed.
  std::vector<u8> block(DUEL_STATE_SIZE, 0);
  Duel_Init(block.data());
  for (i32 p = 0; p < 4; ++p) ListView_Open(p, SYM_Duel_PlayerSel_Menu, 0);
  PlayerRecord* batter = PlayerOf(0, false);
  PlayerRecord* pitcher = PlayerOf(0, true);
  ASSERT_TRUE(batter && pitcher);
  Duel_SetHitter(0, batter);
  Duel_SetPitcher(0, pitcher);
  // mode -> the list field's first line (none: empty)
  block[DUEL_OFF_PICK_MODE] = DUEL_PICK_FOCUS;
  EXPECT_EQ(Page(Info_DuelPlayersText, 0, SYM_StatsDisp1_Field), "") << "not choosing: nothing";
  // While not choosing, the name fields show the hitter and pitcher set for the player above.
  EXPECT_EQ(Page(Info_DuelPlayersText, 0, SYM_PlayerName1A_Field), Name(batter));
  EXPECT_EQ(Page(Info_DuelPlayersText, 0, SYM_PlayerName1B_Field), Name(pitcher));
  EXPECT_EQ(Page(Info_DuelPlayersText, 0, SYM_PlayerStats1A_Field).find("AVG: "), 0u);
  EXPECT_EQ(Page(Info_DuelPlayersText, 0, SYM_PlayerStats1B_Field).find("ERA: "), 0u);
  // The field belongs to player 0, so the same symbol asked for through slot 1 stays empty.
  EXPECT_EQ(Page(Info_DuelPlayersText, 1, SYM_PlayerName1A_Field), "") << "another player's field";
  block[DUEL_OFF_PICK_MODE] = DUEL_PICK_HITTER;
  const std::vector<std::string> lines = PageLines(Info_DuelPlayersText, 0, SYM_StatsDisp1_Field);
  ASSERT_FALSE(lines.empty());
  // While choosing a hitter, the name field follows the list's cursor instead of the hitter set
  // before, so the cursor is put on a known row first.
  ListView_SetCursorRow(0, 0);
  const PlayerRecord* first = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(PR_IsPitcher(first));
  EXPECT_EQ(Page(Info_DuelPlayersText, 0, SYM_PlayerName1A_Field), Name(first)) << "the cursor's player";
  // A team with nobody: "No Players".
  WriteLE32(block.data() + DUEL_OFF_TEAM_FILTER, 35u);
  // No player has the team number 35, so the list is empty and one message line takes its place.
  EXPECT_EQ(PageLines(Info_DuelPlayersText, 0, SYM_StatsDisp1_Field), std::vector<std::string>{"No Players"});
  Duel_Init(nullptr);
}

// ---- Online ----

TEST_F(FranchisePagesTest, EachOnlineAdapterWritesWhatItsScreenWrites) {
  // Only the layout is set: the adapters are expected to pass it on to the screen object, and
  // direct() is given the same one.
  ListSlot slot{};
  const ListLayout own = TestLayout({5, 50}, {});
  slot.layout = &own;
  // The chat window is shared by all the screens, so it is emptied before the test's own lines go
  // in and again at the end.
  Online_GetChatWindow()->Clear();
  Online_GetChatWindow()->AddLine("Pat: good game");
  Online_GetChatWindow()->AddLine("Lee: thanks");
  // What the screen object itself writes with a layout for a field.
  auto direct = [](NetworkScreen* screen, const ListLayout* layout, u16 field) {
    char out[LIST_TEXT_BYTES] = {};
    screen->BuildText(out, sizeof out, layout, field);
    return std::string(out);
  };
  auto adapter = [&](ListTextFn fn, u16 field) {
    char out[LIST_TEXT_BYTES] = {};
    fn(out, sizeof out, &slot, field);
    return std::string(out);
  };
  // adapter -> its screen object, with the slot's layout
  const struct {
    ListTextFn fn;
    NetworkScreen* screen;
  } cases[] = {
      {Info_OnlineEulaText, Online_GetEulaScreen()},
      {Info_OnlineConfigText, Online_GetConfigScreen()},
      {Info_OnlineSignInText, Online_GetSignInScreen()},
      {Info_OnlineAccountText, Online_GetAccountCreationScreen()},
      {Info_OnlineLobbySelectText, Online_GetLobbySelectScreen()},
      {Info_OnlineLeagueListText, Online_GetLeagueSelectScreen()},
      {Info_OnlineLeadersText, Online_GetLeaderBoardScreen()},
      {Info_OnlineDownloadText, Online_GetDownloadedContentScreen()},
  };
  // Each adapter must give the same text as its screen for both fields. Two empty texts would also
  // be equal, so the terms' first line is looked for separately afterwards.
  for (const auto& c : cases)
    for (const u16 field : {SYM_StatsDisp_Field, SYM_StatsTitle_Field})
      EXPECT_EQ(adapter(c.fn, field), direct(c.screen, &own, field)) << field;
  EXPECT_NE(adapter(Info_OnlineEulaText, SYM_StatsDisp_Field).find(gOnlineTerms[0]), std::string::npos)
      << "the terms' first line";
  // The chat window under the lobby lists and on the keyboard page.
  const std::string chat = adapter(Info_OnlineKeyboardText, SYM_StatsTopA_Field);
  EXPECT_NE(chat.find("Pat: good game"), std::string::npos);
  EXPECT_NE(chat.find("Lee: thanks"), std::string::npos);
  EXPECT_EQ(adapter(Info_OnlineLobbyText, SYM_StatsTopA_Field), adapter(Info_OnlineKeyboardText, SYM_StatsTopA_Field))
      << "an empty lobby list, then the chat";
  EXPECT_EQ(adapter(Info_OnlineLeagueLobbyText, SYM_StatsTopA_Field),
            adapter(Info_OnlineKeyboardText, SYM_StatsTopA_Field));
  Online_GetChatWindow()->Clear();
}

TEST_F(FranchisePagesTest, AnOnlineCardWithoutGamesShowsZeros) {
  // Resets every counter to zero. The averages then have no games, innings or at-bats to divide by
  // and must still print as zeros.
  gOnlineLeagueStats = OnlineLeagueStats{};
  ListSlot slot{};
  const ListLayout layout = TestLayout({0, 100, 150, 200, 250}, {});
  slot.layout = &layout;
  char out[LIST_TEXT_BYTES] = {};
  Info_OnlineUserCardText(out, sizeof out, &slot, SYM_StatsTopA_Field);
  // The first line holds the column heads W, L and Q; the "000" after each level is one zero under
  // each of them.
  EXPECT_EQ(Lines(out), (std::vector<std::string>{" WLQ ", "Rookie000  ", "Pro000  ", "All Star000  ", "Legend000  ",
                                                  "Total000  "}));
  // Emptied between the fields so that the text of the one before can't be read as part of the
  // next.
  out[0] = 0;
  Info_OnlineUserCardText(out, sizeof out, &slot, SYM_StatBotmA_Field);
  EXPECT_EQ(Lines(out), (std::vector<std::string>{"Avg. Game Length:0.0", "Runs/9 innings:0.00", "Batting Avg.:0.000",
                                                  "Slugging Percentage:0.000", "On Base Percentage:0.000"}));
  out[0] = 0;
  Info_OnlineUserCardText(out, sizeof out, &slot, SYM_StatBotmB_Field);
  // Only the last line of this field is compared; the lines above it are left open.
  EXPECT_EQ(Lines(out).back(), "Avg. Team Rating:0.0");
}

}  // namespace info_franchise_pages_test
