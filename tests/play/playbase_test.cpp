/*
 * Checks the play-base table from built rules through to fielder behaviour. Rule text is built
 * into a table and loaded, and a game situation then selects a record whose codes become a play
 * priority and an infield alignment; outfield depth is worked out beside them. Base holds are
 * decided separately from runners, outs and alignment, then turned into a mode for each fielder.
 * The pure functions are tested with case tables first, and later tests drive the same logic
 * through the shared game and play state. The last test covers images that the loader must refuse.
 */
#include "play/playbase.h"

#include <string>
#include <vector>

#include "league/gstats.h"
#include "league/statsfile.h"
#include "leaguegen.h"
#include "play/playbase_local.h"
#include "play_fixture.h"

namespace {

// A table from play-base rules, through the league builder.
std::vector<u8> BuildTable(const std::string& rules) {
  // A failed build is reported with the builder's error text but does not stop the test, because
  // the fatal assertions cannot be used in a function that returns a value.
  std::vector<u8> table;
  std::string error;
  EXPECT_TRUE(LeagueGen_BuildPlayBase(rules, &table, &error)) << error;
  return table;
}

// In each rule the first code gives the play priority and the second the infield alignment: "D D"
// reads as 4 and 5, "CR I" as 3 and 1, and the default "NN NN" as 1 and 0. Where both rules match,
// the later one decides, so their order matters to the expected values below.
const char kSampleRules[] =
    "default NN NN\n"
    "rule first outs<2 -> D D\n"
    "rule third outs<2 inning>=7 lead=-1..1 -> CR I\n";

// Keeps the table bytes in a member because the loaded table is used in place: records come back
// as pointers into this buffer. Don't resize or reassign it while it is loaded. TearDown forgets
// the table before the vector is destroyed.
class PlayBase : public PlayTest {
 protected:
  void TearDown() override {
    PlayBase_ForgetTable();
    PlayTest::TearDown();
  }
  std::vector<u8> table_;
};

TEST_F(PlayBase, RecordIndexOfTheSituation) {
  table_ = BuildTable("default NN NN\n");
  PlayBase_LoadFromMemory(table_.data(), static_cast<u32>(table_.size()));
  const u8* first = table_.data() + STATS_FILE_HEADER_SIZE;
  struct Case {
    i32 onFirst, onSecond, onThird, outs, inning;
    u32 index;
  };
  // The indices fit a mixed-radix layout: the inning adds 0 to 9, each out 10, a runner on second
  // 60, and runners on first and third 150 together. So first and third, one out, third inning is
  // 150 + 10 + 2 = 162, and the largest index is 239.
  const Case kCases[] = {
      {0, 0, 0, 0, 1, 0},    {0, 0, 0, 0, 10, 9},    {0, 0, 0, 0, 12, 9},  // past the tenth: the tenth
      {0, 0, 0, 0, 0, 0},                                                  // before the first half-inning
      {1, 1, 1, 2, 10, 239}, {1, 1, 1, 2, 9, 238},  {1, 0, 1, 1, 3, 162},
      {0, 1, 0, 3, 1, 80},                                                 // a third out reads two outs
  };
  for (const Case& c : kCases) {
    const u8* record = PlayBase_GetRecord(c.onFirst, c.onSecond, c.onThird, c.outs, c.inning);
    // Comparing addresses rather than contents also proves that the record lies inside the
    // caller's buffer, just past the header.
    EXPECT_EQ(record, first + c.index * PLAYBASE_RECORD_SIZE) << "index " << c.index;
    // The builder writes the index as text into bytes 0-4.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 5), std::to_string(100000 + c.index).substr(1));
  }
}

// Leads of -5 and below share class 0 and leads of 4 and above share class 7. Between them -4 and
// -2 fall in class 1, while -1 to 3 get a class each.
TEST_F(PlayBase, ScoreClassOfTheLead) {
  const struct {
    i32 lead, cls;
  } kCases[] = {{-20, 0}, {-5, 0}, {-4, 1}, {-2, 1}, {-1, 2}, {0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {9, 7}};
  for (const auto& c : kCases) EXPECT_EQ(PlayBase_GetScoreClass(c.lead), c.cls) << c.lead;
}

// The same code text goes through both parsers. The second letter matters for C, where "CR" gives
// play 3 but "C " and "CX" give 5. Lower-case letters are not recognised and fall back to play 1,
// infield 0.
TEST_F(PlayBase, CodeValues) {
  const struct {
    const char* code;
    i32 play, infield;
  } kCases[] = {
      {"CR", 3, 0}, {"C ", 5, 0}, {"CX", 5, 0}, {"D ", 4, 5}, {"L ", 2, 0}, {"I ", 1, 1},
      {"G ", 1, 6}, {"NN", 1, 0}, {"cr", 1, 0}, {"d ", 1, 0}, {"i ", 1, 0}, {"g ", 1, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PlayBase_ParsePlayCode(c.code), c.play) << c.code;
    EXPECT_EQ(PlayBase_ParseInfieldCode(c.code), c.infield) << c.code;
  }
}

TEST_F(PlayBase, ChoiceOfTheRecordAndTheOutfieldDepth) {
  table_ = BuildTable(kSampleRules);
  PlayBase_LoadFromMemory(table_.data(), static_cast<u32>(table_.size()));
  struct Case {
    const char* what;
    PlayBaseSituation s;  // on first/second/third, outs, inning, half, scheduled, lead, computer, rating
    PlayBaseChoice expect;
  };
  // Depth 1 needs a computer side, a tied game, the bottom of the last scheduled inning or later,
  // a runner on third and fewer than two outs. It comes before the strong-hitter depth 2, as the
  // extra-innings case with rating 0.9 shows. The rating must exceed 0.8, so exactly 0.8 stays at
  // 0.
  const Case kCases[] = {
      {"empty bases", {{false, false, false}, 0, 3, 0, 9, 0, false, 0.0f}, {1, 0, 0}},
      {"first, one out: play for two", {{true, false, false}, 1, 3, 0, 9, 2, false, 0.0f}, {4, 5, 0}},
      {"first, two outs", {{true, false, false}, 2, 3, 0, 9, 0, false, 0.0f}, {1, 0, 0}},
      {"third late, down one", {{false, false, true}, 0, 7, 0, 9, -1, false, 0.0f}, {3, 1, 0}},
      {"third late, up two", {{false, false, true}, 0, 7, 0, 9, 2, false, 0.0f}, {1, 0, 0}},
      {"third in the sixth", {{false, false, true}, 0, 6, 0, 9, 0, false, 0.0f}, {1, 0, 0}},
      {"first and third late, tied: home wins", {{true, false, true}, 1, 8, 0, 9, 0, false, 0.0f}, {3, 1, 0}},
      {"first and third late, up three", {{true, false, true}, 1, 8, 0, 9, 3, false, 0.0f}, {4, 5, 0}},
      // The outfield of a computer side.
      {"computer, tied, bottom of the last, third, one out",
       {{false, false, true}, 1, 9, 1, 9, 0, true, 0.0f}, {3, 1, 1}},
      {"the same in extra innings", {{false, false, true}, 0, 11, 1, 9, 0, true, 0.9f}, {3, 1, 1}},
      {"the same with two outs", {{false, false, true}, 2, 9, 1, 9, 0, true, 0.0f}, {1, 0, 0}},
      {"two outs and a strong hitter", {{false, false, true}, 2, 9, 1, 9, 0, true, 0.81f}, {1, 0, 2}},
      {"top of the ninth", {{false, false, true}, 1, 9, 0, 9, 0, true, 0.5f}, {3, 1, 0}},
      {"a person's side keeps normal depth", {{false, false, true}, 1, 9, 1, 9, 0, false, 0.9f}, {3, 1, 0}},
      {"rating 0.8 is not strong", {{false, false, false}, 0, 2, 0, 9, 0, true, 0.8f}, {1, 0, 0}},
      {"seven-inning game", {{false, false, true}, 0, 7, 1, 7, 0, true, 0.0f}, {3, 1, 1}},
  };
  for (const Case& c : kCases) {
    const PlayBaseChoice got = PlayBase_Decide(c.s);
    EXPECT_EQ(got.playPriority, c.expect.playPriority) << c.what;
    EXPECT_EQ(got.alignment, c.expect.alignment) << c.what;
    EXPECT_EQ(got.outfieldDepth, c.expect.outfieldDepth) << c.what;
  }
}

// The cases sit on both sides of each threshold. A lone runner on first is held from speed 36 or
// lead-off 1, and one on second from speed 51 or lead-off 3. With first and second occupied only
// second is judged. A runner on third is held with fewer than two outs, but with two outs and
// nobody else on he needs a lead-off.
TEST_F(PlayBase, HoldsOfEveryBaseState) {
  struct Case {
    const char* what;
    // Each runner is given as on base, speed and lead-off level.
    PlayBaseRunner first, second, third;
    i32 outs, alignment;
    u32 holds;
  };
  constexpr PlayBaseRunner kNone{false, 0, 0};
  const Case kCases[] = {
      {"first, speed 35", {true, 35, 0}, kNone, kNone, 0, 0, 0},
      {"first, speed 36", {true, 36, 0}, kNone, kNone, 0, 0, PLAYBASE_HOLD_FIRST},
      {"first, lead-off 1", {true, 10, 1}, kNone, kNone, 0, 0, PLAYBASE_HOLD_FIRST},
      {"second, speed 50", kNone, {true, 50, 2}, kNone, 0, 0, 0},
      {"second, speed 51", kNone, {true, 51, 2}, kNone, 0, 0, PLAYBASE_HOLD_SECOND},
      {"second, lead-off 3", kNone, {true, 10, 3}, kNone, 0, 0, PLAYBASE_HOLD_SECOND},
      {"third, no out", kNone, kNone, {true, 0, 0}, 0, 0, PLAYBASE_HOLD_THIRD},
      {"third, two outs", kNone, kNone, {true, 99, 0}, 2, 0, 0},
      {"third, two outs, lead-off 1", kNone, kNone, {true, 0, 1}, 2, 0, PLAYBASE_HOLD_THIRD},
      {"first and second: only second", {true, 99, 2}, {true, 50, 3}, kNone, 0, 0, PLAYBASE_HOLD_SECOND},
      {"first and second, slow and close", {true, 99, 2}, {true, 50, 2}, kNone, 0, 0, 0},
      {"first and third, two outs", {true, 36, 0}, kNone, {true, 0, 0}, 2, 0, PLAYBASE_HOLD_FIRST},
      {"first and third, one out", {true, 35, 0}, kNone, {true, 0, 0}, 1, 0, PLAYBASE_HOLD_THIRD},
      {"second and third: lead-off 3 is not enough", kNone, {true, 50, 3}, {true, 0, 0}, 2, 0, 0},
      {"second and third: speed 51", kNone, {true, 51, 2}, {true, 0, 0}, 2, 0, PLAYBASE_HOLD_SECOND},
      {"second and third, no out", kNone, {true, 50, 4}, {true, 0, 0}, 0, 0, PLAYBASE_HOLD_THIRD},
      {"bases loaded: third only", {true, 99, 2}, {true, 99, 4}, {true, 0, 0}, 1, 0, PLAYBASE_HOLD_THIRD},
      {"bases loaded, two outs", {true, 99, 2}, {true, 99, 4}, {true, 0, 0}, 2, 0, 0},
      {"alignment 1 holds nobody", {true, 99, 2}, kNone, {true, 0, 1}, 0, 1, 0},
      {"alignment 7 holds nobody", {true, 99, 2}, kNone, kNone, 0, 7, 0},
      {"alignment 5 holds", {true, 99, 2}, kNone, kNone, 0, 5, PLAYBASE_HOLD_FIRST},
  };
  for (const Case& c : kCases) {
    const PlayBaseRunner runners[3] = {c.first, c.second, c.third};
    // The whole mask is compared, so holding an extra base fails just as missing one does.
    EXPECT_EQ(PlayBase_DecideHolds(runners, c.outs, c.alignment), c.holds) << c.what;
  }
}

TEST_F(PlayBase, FielderModesOfTheHolds) {
  const u32 kAll = PLAYBASE_HOLD_FIRST | PLAYBASE_HOLD_SECOND | PLAYBASE_HOLD_THIRD;
  struct Case {
    u32 holds;
    i32 batterLeft;
    i32 modes[9];  // slots 0-8: pitcher, catcher, 1B, 2B, 3B, SS, LF, CF, RF
  };
  // Mode 1 is the ordinary one; 9, 10 and 11 go to the fielders holding first, second and third.
  // The batter's side only moves mode 10 between slots 3 and 5.
  const Case kCases[] = {
      {0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {kAll, 0, {1, 1, 9, 10, 11, 1, 1, 1, 1}},   // right-handed hitter: the second baseman holds
      {kAll, 1, {1, 1, 9, 1, 11, 10, 1, 1, 1}},   // left-handed hitter: the shortstop
      {PLAYBASE_HOLD_SECOND, -1, {1, 1, 1, 10, 1, 1, 1, 1, 1}},  // no batter up: the second baseman
  };
  for (const Case& c : kCases)
    for (i32 slot = 0; slot < 9; ++slot)
      EXPECT_EQ(PlayBase_FielderMode(slot, c.holds, c.batterLeft), c.modes[slot]) << "slot " << slot;
}

TEST_F(PlayBase, SetInfieldAlignmentSetsEveryFielder) {
  std::vector<Player*> fielders;
  for (i32 slot = 0; slot < 9; ++slot) fielders.push_back(Place(slot));
  Player* runner = Place(10);
  Place(FIELDSLOT_BATTER);
  Batter()->batsLeftNow = 1;
  // Slots 10, 11 and 12 hold the runners on first, second and third.
  runner->runner->leadLevel = 1;  // a step off first: held
  gGame.outs = 2;
  PlayBase_SetInfieldAlignment();
  for (i32 slot = 0; slot < 9; ++slot)
    EXPECT_EQ(fielders[static_cast<size_t>(slot)]->fielder->mode, slot == 2 ? 9 : 1) << slot;
  // A runner on second close to the bag with a left-handed hitter: nobody.
  Place(10, false);
  Player* second = Place(11);
  second->runner->leadLevel = 2;
  PlayBase_SetInfieldAlignment();
  // Slot 2 still had mode 9 from the first call, so this also checks that each call resets
  // fielders who no longer hold a base.
  for (i32 slot = 0; slot < 9; ++slot)
    EXPECT_EQ(fielders[static_cast<size_t>(slot)]->fielder->mode, 1) << slot;
  // One more step crosses the lead-off threshold of 3, and the left-handed batter sends the hold
  // to the shortstop.
  second->runner->leadLevel = 3;
  PlayBase_SetInfieldAlignment();
  EXPECT_EQ(fielders[5]->fielder->mode, 10);  // the shortstop
  EXPECT_EQ(fielders[3]->fielder->mode, 1);
}

TEST_F(PlayBase, ChooseAlignmentWritesThePlayRecord) {
  table_ = BuildTable(kSampleRules);
  PlayBase_LoadFromMemory(table_.data(), static_cast<u32>(table_.size()));
  AttachSides();
  // Bottom of the ninth, tied (no runs in the box score), one out, a runner
  // on third; the visitors field.
  gGame.homeBatting = 1;
  // The sides are swapped to agree with homeBatting. This comes before SetComputer, which must act
  // on the team now in the field.
  std::swap(BattingTeam, FieldingTeam);
  SetComputer(FieldingTeam, true);
  gGame.inning = 9;
  gGame.half = 1;
  gGame.outs = 1;
  Place(12);
  Player* first = Place(FIELDSLOT_FIRST_BASE);
  // A stale value that no expected depth uses, so the check for 1 below passes only if the call
  // writes the field.
  gPlayState.secondAlignment = 7;
  PlayBase_ChooseAlignment();
  EXPECT_EQ(PlayBase_GetPlayPriority(), 3);
  EXPECT_EQ(gPlayState.alignment, 1);
  EXPECT_EQ(gPlayState.secondAlignment, 1);
  // The fielders go to the new alignment's spots: 95 ft at 5 degrees.
  EXPECT_NEAR(first->character->position[0], 94.64f, 0.01f);
  // 95 × cos 5° is 94.64 and 95 × sin 5° is 8.28, the two coordinates expected here.
  EXPECT_NEAR(first->character->position[1], 8.28f, 0.01f);
  // A person's side: normal depth; a strong hitter does not matter to it.
  SetComputer(FieldingTeam, false);
  // Static, so that the player put in the batter slot outlives this test body even if the slot is
  // not cleared.
  static PlayerBatter strong{};
  static Player hitter{};
  // Both tables get the same rating, so the pitcher's throwing hand cannot change the outcome.
  strong.ratingsVsRight[1] = strong.ratingsVsLeft[1] = 0.95f;
  hitter.batter = &strong;
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, &hitter);
  PlayBase_ChooseAlignment();
  EXPECT_EQ(gPlayState.secondAlignment, 0);
  // The computer's side with two outs plays the strong hitter deep.
  SetComputer(FieldingTeam, true);
  // Two outs fail the "outs<2" condition of both rules, so the alignment drops to the default 0,
  // and 0.95 is above the 0.8 limit for depth 2.
  gGame.outs = 2;
  PlayBase_ChooseAlignment();
  EXPECT_EQ(gPlayState.secondAlignment, 2);
  EXPECT_EQ(gPlayState.alignment, 0);
  // Takes the static hitter out of the shared slot so that later tests do not find him there.
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, nullptr);
}

// ---- The loader ----

TEST_F(PlayBase, TablesThatCannotServeEverySituationAreRefused) {
  const std::vector<u8> good = BuildTable("default NN NN\n");
  struct Case {
    const char* what;
    u32 count;    // the header's count
    u32 records;  // records the image holds
    const char* message;
  };
  // 240 records are a minimum, not an exact size. The header's count must also fit the bytes
  // present; the huge count checks that multiplying it by the record size cannot wrap round to
  // something that seems to fit.
  const Case kCases[] = {
      {"240 records", 240, 240, nullptr},
      {"extra records", 250, 250, nullptr},
      {"239 records", 239, 239, "PLAYBASE.stats holds fewer than the 240 records of the situations"},
      {"header overstates", 240, 239, "PLAYBASE.stats: its header counts more records than it holds"},
      {"huge count", 0xFFFFFFFFu, 240, "PLAYBASE.stats: its header counts more records than it holds"},
  };
  for (const Case& c : kCases) {
    std::vector<u8> image(good.begin(), good.begin() + STATS_FILE_HEADER_SIZE);
    WriteLE32(image.data() + STATS_FILE_COUNT_OFFSET, c.count);
    // Only the header comes from the good table. The records are filler, so acceptance here rests
    // on the count and the size, not on record contents.
    image.resize(STATS_FILE_HEADER_SIZE + c.records * PLAYBASE_RECORD_SIZE, 'N');
    const u32 size = static_cast<u32>(image.size());
    const char* got = PlayBase_CheckTable(image.data(), size);
    // A null result means the table is accepted; such images are checked but not loaded.
    if (!c.message) {
      EXPECT_EQ(got, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(got, nullptr) << c.what;
    EXPECT_STREQ(got, c.message) << c.what;
    testing::internal::CaptureStdout();
    EXPECT_HALT(PlayBase_LoadFromMemory(image.data(), size)) << c.what;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(std::string("********Err_Error:") + c.message), std::string::npos) << printed;
    // A refused load must leave no table behind, not even a partial one.
    EXPECT_EQ(PlayBase_GetRecordCount(), 0u) << c.what;
  }
  // A truncated image and a missing one must also give a message, though which message is left
  // open.
  EXPECT_NE(PlayBase_CheckTable(good.data(), 11), nullptr);
  EXPECT_NE(PlayBase_CheckTable(nullptr, 0), nullptr);
}

}  // namespace
