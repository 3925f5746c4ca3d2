// The fictional league's progress box driven through its dialog events,
// the generated players' ages, and the set-up menu's option rows.
#include <map>
#include <string>

#include "base/standin_log.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "league/names.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "save/stickyram.h"
#include "season/day_state.h"
#include "season_new_support.h"

namespace {

// Drives Season_GeneratePlayersTask by hand with the message numbers of a dialog box (0 opens, 2
// is a frame, 3 closes, 4 asks for the text) and compares the league's records before and after.
// The fixture mounts a disc with team, player, name and schedule tables for the task to work from.
// The task also looks at the global box's state and at whether its text was asked for, so the
// order of calls decides whether a frame does any work. The last two tests need no box: they check
// the age draw and the option rows.
class GeneratePlayersTest : public SeasonNewTest {
 protected:
  void SetUp() override {
    SeasonNewTest::SetUp();
    const SampleSeason& s = SeasonNew_Sample();
    // Drops whatever disc is mounted, so that the archives listed below are the ones the task
    // reads.
    TestDisc_Unmount();
    ASSERT_TRUE(TestDisc_Mount(
        {{"STATS\\STATS.DIR",
          DiscBuild_MakeDirArchive({{"TeamDB.stats", s.tables.teams}, {"FullLeagueStats.stats", s.tables.players}})},
         {"STATS\\NAMES.DIR",
          DiscBuild_MakeDirArchive({{"FIRSTNAMESDB.nam", s.tables.firstNames}, {"LASTNAMESDB.nam", s.tables.lastNames}})},
         {"STATS\\SCHEDULE.DIR", SeasonNew_ScheduleArchive()}}));
    *Dialog_GetBox() = DialogBox{};
    // The closing step takes the user's choices from the option rows, so they are filled here and
    // a choice made by another test cannot carry over.
    const SeasonSettings first = Settings();
    SeasonSettings_ToMenuOptions(&first);
  }
  // The box is global and would otherwise keep this test's callback, so it is emptied before the
  // base class tears down.
  void TearDown() override {
    *Dialog_GetBox() = DialogBox{};
    SeasonNewTest::TearDown();
  }
  // The box as the runtime shows it.
  static void ShowBox() {
    // Static because the box keeps the pointer after this function has returned.
    static const u8 kRecord[4] = {};
    DialogBox* box = Dialog_GetBox();
    box->record = kRecord;
    box->callback = Season_GeneratePlayersTask;
    box->state = DIALOG_SHOWN;
  }
  // Asking for the text is more than a read: it also allows the next frame to make a batch. The
  // zeroed buffer yields an empty string if nothing is written.
  static std::string Text() {
    char text[256] = {};
    Season_GeneratePlayersTask(4, 0, text);
    return text;
  }
  // Copies the names into strings, since the task rewrites the records in place. The view's index
  // order lets two snapshots be compared position by position.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (u32 i = 0; i < StatsDB_GetViewCount(StatsDB_GetLeagueView()); ++i)
      out.emplace_back(PR_GetText(StatsDB_GetRecordByIndex(static_cast<i32>(i)), PR_NAME));
    return out;
  }
  // Counts the positions whose name differs, each comparison adding 0 or 1. The earlier snapshot
  // must be at least as long as the present view, or the index runs past its end.
  static i32 Changed(const std::vector<std::string>& before) {
    const std::vector<std::string> now = Names();
    i32 n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != before[i];
    return n;
  }
};

TEST_F(GeneratePlayersTest, OneHundredPlayersAFrameTheTextAndTheWorkTakingTurns) {
  const std::vector<std::string> before = Names();
  std::vector<i32> ages;
  i32 spares = 0;
  for (u32 i = 0; i < before.size(); ++i) {
    const PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(i));
    ages.push_back(PR_GetI8(p, PR_AGE));
    // Team -2 marks a spare record, which the task must skip.
    spares += PR_GetI8(p, PR_TEAM) == -2;
  }
  // Without a spare in the sample league the later check that spares stay untouched would pass
  // without testing anything.
  ASSERT_GT(spares, 0);
  const i32 players = static_cast<i32>(before.size()) - spares;
  ShowBox();
  Season_GeneratePlayersTask(0, 0, nullptr);
  EXPECT_EQ(gSeasonDay.fictionalLeagueFlag, 1u);
  EXPECT_GT(NameDB_GetCount(0), 0u) << "the names are loaded";
  Season_GeneratePlayersTask(2, 0, nullptr);
  EXPECT_EQ(Changed(before), 0) << "no text shown yet: no work";
  EXPECT_EQ(Text(), "Generating players 1 to 100!");
  Season_GeneratePlayersTask(2, 0, nullptr);
  EXPECT_EQ(Changed(before), 100);
  Season_GeneratePlayersTask(2, 0, nullptr);
  EXPECT_EQ(Changed(before), 100) << "the text comes between two batches";
  // The text for 101 to 200 is asked for while the box is closing, so the box's state is the one
  // thing that holds the next batch back.
  Dialog_GetBox()->state = DIALOG_CLOSE_REQUESTED;
  EXPECT_EQ(Text(), "Generating players 101 to 200!");
  Season_GeneratePlayersTask(2, 0, nullptr);
  EXPECT_EQ(Changed(before), 100) << "only while the box is shown";
  Dialog_GetBox()->state = DIALOG_SHOWN;
  // Starts at 1 for the batch already made above. The limit of 100 ends the loop if the box never
  // asks to close.
  i32 frames = 1;
  while (Dialog_GetBox()->state == DIALOG_SHOWN && frames < 100) {
    Text();
    Season_GeneratePlayersTask(2, 0, nullptr);
    ++frames;
  }
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED) << "the box closes after the last player";
  // With 750 players this is 8 frames, the last making 50. With exactly 800 it is 9, one more than
  // the full batches.
  EXPECT_EQ(frames, players / 100 + 1);
  // Every player of the league was made (a drawn name may come out the
  // same now and then); the spare records were left alone.
  EXPECT_GT(Changed(before), players - 10);
  for (u32 i = 0; i < before.size(); ++i) {
    const PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(i));
    if (PR_GetI8(p, PR_TEAM) == -2) {
      EXPECT_EQ(PR_GetText(p, PR_NAME), before[i]) << i;
      EXPECT_EQ(PR_GetI8(p, PR_AGE), ages[i]) << i;
      continue;
    }
    // Made at 18-23 and aged to a drawn age of 20-44, or kept when older.
    EXPECT_EQ(PR_GetI8(p, PR_GENERATED), 1) << i;
    EXPECT_GE(PR_GetI8(p, PR_AGE), 20) << i;
    EXPECT_LE(PR_GetI8(p, PR_AGE), 44) << i;
  }
}

// Closing: the 30 clubs' rosters fixed in order, the pitchers in their
// natural roles when a fantasy draft follows, the statistics reset, then the
// season (or the franchise) created and the names freed.
TEST_F(GeneratePlayersTest, ClosingFixesTheRostersAndCreatesTheSeasonOrTheFranchise) {
  // Year 2004 without a fantasy draft leads to the franchise, year 0 with draft mode 3 to the
  // season.
  for (const bool franchise : {false, true}) {
    SCOPED_TRACE(franchise);
    Year(franchise ? 2004 : 0);
    SeasonSettings options = Settings();
    options.fantasyDraft = franchise ? 0 : 3;
    SeasonSettings_ToMenuOptions(&options);
    PlayerRecord* pitcher = nullptr;
    // Takes the first pitcher in the view. The loop has no upper bound, so the sample league must
    // contain one.
    for (u32 i = 0; !pitcher; ++i)
      if (PR_IsPitcher(StatsDB_GetRecordByIndex(static_cast<i32>(i)))) pitcher = StatsDB_GetRecordByIndex(static_cast<i32>(i));
    // The role 'Z' and the 12 hits are markers: a role that later equals the pitcher's type, or a
    // hit count of 0, must have been written by the closing step.
    PR_SetI8(pitcher, PR_STAFF_ROLE, 'Z');
    PR_SetI16(pitcher, PR_HITS, 12);
    ShowBox();
    Season_GeneratePlayersTask(0, 0, nullptr);
    // Cleared after the opening message, so that the searches below find only calls made while
    // closing.
    StandIn_ClearLog();
    Season_GeneratePlayersTask(3, 1, nullptr);
    for (i32 t = 0; t < 30; ++t) {
      EXPECT_EQ(Roster_IsMajorRosterValid(t), 1) << "club " << t;
      EXPECT_EQ(Lineup_IsValid(t), 1) << "club " << t;
    }
    // Compares two truths: the role must match the type in the draft pass and must differ in the
    // franchise pass.
    EXPECT_EQ(PR_GetChar(pitcher, PR_STAFF_ROLE) == PR_GetChar(pitcher, PR_PITCHER_TYPE), !franchise);
    EXPECT_EQ(PR_GetI16(pitcher, PR_HITS), 0) << "the season statistics are reset";
    if (franchise) {
      EXPECT_GE(StandIn_FindCall("Franchise_CreateFromMenu"), 0);
      EXPECT_EQ(Season_GetRecord(), nullptr);
    } else {
      EXPECT_EQ(StandIn_FindCall("Franchise_CreateFromMenu"), -1);
      EXPECT_EQ(Season_GetRecord(), StickyRam_GetGameModeRam()) << "the season is created";
      EXPECT_EQ(Season_GetFantasyDraftMode(), 3);
    }
    EXPECT_EQ(NameDB_GetCount(0), 0u) << "the names are freed";
    // The franchise pass expects no season record, so the one created in the first pass has to be
    // let go here.
    Season_Detach();
  }
}

// 100,000 draws give every age 20-44 its share of a real league's
// players within 0.4 points, and no other age.
TEST_F(GeneratePlayersTest, TheDrawnAgesFollowARealLeague) {
  // Entry i is the number of players aged 20 + i, and the entries add up to 1551. Age 26 has 148,
  // so its share is 148 * 100 / 1551, about 9.54 percent.
  static constexpr i32 kCounts[25] = {1, 9, 25, 86, 108, 108, 148, 126, 135, 120, 113, 98, 99,
                                      73, 85, 57, 45, 43, 29, 20, 8, 6, 3, 4, 2};
  std::map<i32, i32> drawn;
  // A fixed seed repeats the same draws on each run, so the tolerance cannot fail by chance.
  Rand_Seed(&gRandSecond, 99);
  for (i32 n = 0; n < 100000; ++n) ++drawn[Season_DrawGeneratedAge(Rand_Range(&gRandSecond, 0, 10000))];
  EXPECT_GE(drawn.begin()->first, 20);
  EXPECT_LE(drawn.rbegin()->first, 44);
  // Dividing by 1000 turns a count out of 100,000 into percent: 9,540 draws become 9.54.
  for (i32 age = 20; age <= 44; ++age)
    EXPECT_NEAR(drawn[age] / 1000.0, kCounts[age - 20] * 100.0 / 1551.0, 0.4) << age;
  // Both ends of the draw's range are valid input and must land on the youngest and the oldest
  // age.
  EXPECT_EQ(Season_DrawGeneratedAge(0), 20);
  EXPECT_EQ(Season_DrawGeneratedAge(10000), 44);
}

TEST_F(GeneratePlayersTest, TheSetUpMenusOptionRows) {
  // byte -> label, choices, first value
  const struct {
    // The rows stand in the byte order of SeasonSettings, which lets one index serve the table,
    // the settings and this list.
    const char* label;
    std::vector<std::string> choices;  // empty: 1-30
    i32 first;
  } rows[] = {
      {"Number Of Players", {}, 1},
      {"Season Length", {"10 Games", "20 Games", "40 Games", "82 Games", "120 Games", "162 Games"}, 5},
      {"Fantasy Draft", {"Off", "Random Order", "Fixed Order", "Serpentine"}, 0},
      {"Playoff Format", {"1-1-1", "1-1-3", "1-3-5", "3-3-3", "3-3-5", "3-5-5", "3-5-7", "5-5-5", "5-5-7", "5-7-7", "7-7-7"}, 6},
      {"Injuries", {"Off", "On"}, 1},
      {"CPU Trading", {"Off", "On"}, 1},
      {"Hitter Fatigue", {"Off", "On"}, 1},
      {"Depth Chart Subs", {"Off", "On"}, 1},
      {"Injury Management", {"Always off", "Minor injuries only", "Always on"}, 1},
      {"CPU Trade Proposals", {"Off", "On"}, 1},
      {"Lineup Management", {"Off", "On"}, 0},
      {"Pitching Rotation Mgmt", {"Off", "On"}, 0},
      {"Auto Minors Mgmt", {"Off", "On"}, 0},
      {"All Fictional Players", {"Off", "On"}, 0},
      {"Trade Deadline", {"Off", "On"}, 1},
  };
  const OptionRow* table = SeasonSettings_GetOptionRows();
  for (u32 b = 0; b < 15; ++b) {
    const OptionDef* d = table[b].definition;
    ASSERT_NE(d, nullptr) << b;
    EXPECT_STREQ(d->values->title, rows[b].label);
    if (rows[b].choices.empty()) {
      EXPECT_EQ(d->values->rangeCount, 30);
      EXPECT_EQ(d->first, 1);
    } else {
      std::vector<std::string> names;
      // The list of names ends with a null pointer, not with a count.
      for (const char* const* n = d->values->names; *n; ++n) names.emplace_back(*n);
      EXPECT_EQ(names, rows[b].choices) << rows[b].label;
    }
  }
  EXPECT_EQ(table[15].definition, nullptr);
  // The rows' values to the bytes and back; the rules page takes 162 games.
  const SeasonSettings first = Settings();
  SeasonSettings_ToMenuOptions(&first);
  SeasonSettings out{};
  SeasonSettings_FromMenuOptions(&out);
  for (u32 b = 0; b < 15; ++b) EXPECT_EQ(reinterpret_cast<const u8*>(&out)[b], rows[b].first) << b;
  // Each value differs from its row's first value, so a byte that is not carried over still shows
  // the old setting and fails the comparison.
  const SeasonSettings chosen{7, 2, 3, 10, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1, 0};
  SeasonSettings_ToMenuOptions(&chosen);
  SeasonSettings_FromMenuOptions(&out);
  EXPECT_EQ(std::memcmp(&out, &chosen, 15), 0);
  // With this menu current the length reads back as 5, although the row still holds 2; the 7
  // players still come from their row. The screen is a local, so the current pointer is cleared
  // again before it goes out of scope.
  FlashScreen rules{};
  rules.currentMenu = SYM_GMCareer_Rules_Menu;
  Screen_SetCurrent(&rules);
  SeasonSettings_FromMenuOptions(&out);
  Screen_SetCurrent(nullptr);
  EXPECT_EQ(out.seasonLength, 5);
  EXPECT_EQ(out.numberOfPlayers, 7);
}

}  // namespace
