// The computer batter: its profiles, the swing decision, the pitch memory
// and guess, the swing plan and its firing, bunts and mound charges, and
// the draws each makes.
#include "play/batting_ai.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>

#include "base/rand.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "league/playerrecord.h"
#include "league/gstats.h"
#include "league/statsfile.h"
#include "leaguegen.h"
#include "play/ai.h"
#include "play/pitching_ai.h"
#include "play/play.h"
#include "play/tuning.h"
#include "play_fixture.h"

namespace {

// A file that cannot be opened yields an empty string, not an error, so a wrong path only shows up
// in whatever the caller does with the text.
std::string ReadSource(const char* relative) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample disc's four profiles, through the league builder.
std::vector<u8> SampleProfiles() {
  std::vector<u8> table;
  std::string error;
  // The check is EXPECT because gtest's fatal ASSERT needs a function returning void. A failed
  // build therefore prints its message and still returns the table, so callers check the size
  // before reading it.
  EXPECT_TRUE(LeagueGen_BuildBattingProfiles(ReadSource("data/league/battingprofiles.txt"), &table, &error)) << error;
  return table;
}

// One tagged draw of the step's draw log.
struct Drawn {
  std::string file;
  i32 line;
  bool operator==(const Drawn& o) const { return file == o.file && line == o.line; }
};
// gtest finds this operator when a comparison fails and prints each draw as file:line instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Drawn& d) { return os << d.file << ":" << d.line; }

// Fixture that starts every test from the same state: a placed batter rated 0.5 throughout, the
// built-in profile, a 0-0 count, an empty draw log and fixed seeds. Tests change only what they
// are about and then compare results, draw tags and generator positions.
class BattingAI : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    // Difficulty 4 follows no level: every tuning row reads its middle
    // value and the guess is not blurred.
    SetDifficulty(FieldingTeam, 4);
    SetDifficulty(BattingTeam, 4);
    Place(FIELDSLOT_BATTER);
    Batter()->contactSize = 1.0f;
    // The offsets are in bytes, four to a rating. The tests below use 0 for contact, 4 for power,
    // 8 for the sacrifice bunt and 12 for the drag bunt.
    for (i32 offset = 0; offset <= 12; offset += 4) SetRating(offset, 0.5f);
    BattingAI_ForgetProfiles();
    BattingAI_Init();
    AI_ClearState();
    gGameStats = GameStats{};
    for (i32 side = 0; side < 2; ++side) {
      GameTeam* team = Team_Get(side);
      team->pitchOut = 0;
      team->command = team->commandArgument2 = 0;
    }
    gGame.balls = gGame.strikes = 0;
    // Some decisions draw only inside a step and use a fixed threshold outside one, so the tests
    // run as if a step were under way unless they clear this flag.
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    Rand_Seed(&gRandGame, 77);
    // The play generator gets a seed derived from the same 77 but mixed, so the two sequences
    // differ and a draw from the wrong generator can be noticed.
    Rand_Seed(&gRandPlay, 77 ^ GAME_PLAY_SEED_MIX);
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 0;
    // A loaded table is used in place and belongs to the test body, which has already ended here,
    // so the batter must drop its pointer to it.
    BattingAI_ForgetProfiles();
    PlayTest::TearDown();
  }
  PitchSlot* Slots() { return Team_GetPitchingState(FieldingTeam)->slots; }
  // Type -1 marks an empty slot. All slots are emptied first so that none survives from an earlier
  // call; the list may hold at most PITCHING_SLOTS entries.
  void SetSlots(std::initializer_list<PitchSlot> slots) {
    for (i32 s = 0; s < PITCHING_SLOTS; ++s) Slots()[s] = PitchSlot{-1, {}, 0.0f, 0.0f, 0.0f, 0.0f};
    i32 s = 0;
    for (const PitchSlot& slot : slots) Slots()[s++] = slot;
  }
  // Copies the log since drawCount was last zeroed. A test that makes several calls must zero the
  // count before each one it wants to look at alone.
  std::vector<Drawn> Draws() const {
    std::vector<Drawn> out;
    for (i32 i = 0; i < gGame.drawCount; ++i) out.push_back({gGame.drawFile[i], gGame.drawLine[i]});
    return out;
  }
  // Builds an expected log to compare with Draws(). Vectors compare element by element, so the
  // tags must be given in the order the draws are made.
  static std::vector<Drawn> Lines(std::initializer_list<i32> lines) {
    std::vector<Drawn> out;
    for (i32 line : lines) out.push_back({"BattingAI", line});
    return out;
  }
  // The batter's rating at an offset, against either hand.
  void SetRating(i32 offset, f32 value) {
    // The byte offset becomes an index, so offset 8 is entry 2. Both hands get the same value, so
    // the pitcher's throwing hand cannot change a result.
    Batter()->ratingsVsRight[offset / 4] = Batter()->ratingsVsLeft[offset / 4] = value;
  }
  void SetZivAzuz(bool on) { settings_.word[GAMESETTINGS_WORD_GAME_MODE] = on ? 3 : 0; }
  // A runner whose character is on the field, on base 1-3.
  void PutRunner(i32 base) { Place(FIELDSLOT_BATTER + base)->character->active = 1; }
};

// ---- Profiles ----

TEST_F(BattingAI, ProfileIndexesAndFallbacks) {
  const std::vector<u8> table = SampleProfiles();
  // This has to be an ASSERT: the lines below read four records through a raw pointer, which would
  // run past the end of a shorter table.
  ASSERT_EQ(table.size(), STATS_FILE_HEADER_SIZE + 4 * BATTINGPROFILE_SIZE);
  const u8* records = table.data() + STATS_FILE_HEADER_SIZE;
  // No table: the built-in copy of the first sample profile, for any index.
  EXPECT_EQ(BattingAI_GetProfileCount(), 0u);
  for (i32 index : {-1, 0, 3, 100}) EXPECT_EQ(BattingAI_GetProfile(index), BattingAI_GetBuiltInProfile()) << index;
  // Compares the contents byte by byte, since the built-in profile is a separate copy at its own
  // address.
  EXPECT_EQ(std::vector<u8>(records, records + BATTINGPROFILE_SIZE),
            std::vector<u8>(BattingAI_GetBuiltInProfile()->bytes, BattingAI_GetBuiltInProfile()->bytes + BATTINGPROFILE_SIZE));

  BattingAI_LoadProfilesFromMemory(table.data(), static_cast<u32>(table.size()));
  EXPECT_EQ(BattingAI_GetProfileCount(), 4u);
  // Here record is the one expected after the fallback: an index past the last record, such as 4
  // or 127, and a negative one both give record 0.
  const struct {
    i32 index;
    u32 record;
  } kCases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 0}, {127, 0}, {-1, 0}, {-128, 0}};
  // Both sides are pointers, so this compares addresses: the profile returned lies inside the
  // caller's table, which must stay alive as long as it is in use.
  for (const auto& c : kCases)
    EXPECT_EQ(BattingAI_GetProfile(c.index)->bytes, records + c.record * BATTINGPROFILE_SIZE) << c.index;
  // The fields of the second profile ("power"): count 3-2 is 115, class 4 is
  // 115, near 60, away 16.
  const BattingProfile* power = BattingAI_GetProfile(1);
  EXPECT_EQ(BattingProfile_GetCountFactor(power, 11), 115);
  EXPECT_EQ(BattingProfile_GetCountFactor(power, 0), 105);
  EXPECT_EQ(BattingProfile_GetLocationFactor(power, 4), 115);
  EXPECT_EQ(BattingProfile_GetBaseNear(power), 60);
  EXPECT_EQ(BattingProfile_GetBaseAway(power), 16);
}

TEST_F(BattingAI, TheHeaderCountMustFitTheEntry) {
  const std::vector<u8> table = SampleProfiles();
  // The count is what the header claims and size is what the loader is told it has. A table is
  // accepted when the count is at least one and that many whole records fit behind the header;
  // spare bytes do no harm.
  struct Case {
    const char* what;
    u32 count, size;
    bool accepted;
  };
  const u32 full = static_cast<u32>(table.size());
  const Case kCases[] = {
      {"exact", 4, full, true},
      {"fewer counted than held", 3, full, true},
      {"a partial record after the last", 4, full + 10, true},
      {"one more counted than held", 5, full, false},
      {"a record cut short", 4, full - 1, false},
      {"no record", 0, full, false},
      {"header only, counting one", 1, STATS_FILE_HEADER_SIZE, false},
      {"shorter than the header", 1, STATS_FILE_HEADER_SIZE - 1, false},
      {"a count past 2^32 / 44", 0x10000000u, full, false},
  };
  for (const Case& c : kCases) {
    std::vector<u8> image = table;
    // The image never shrinks below a full header, even for the case that passes one byte less, so
    // the count written next stays inside the buffer.
    image.resize(std::max<u32>(c.size, STATS_FILE_HEADER_SIZE));
    WriteLE32(image.data() + STATS_FILE_COUNT_OFFSET, c.count);
    // The check returns null for a table it accepts and a message for one it refuses.
    EXPECT_EQ(BattingAI_CheckProfiles(image.data(), c.size) == nullptr, c.accepted) << c.what;
    // Output is captured because loading reports a refusal on stdout and stays silent on success,
    // and both are checked.
    testing::internal::CaptureStdout();
    BattingAI_LoadProfilesFromMemory(image.data(), c.size);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The header's count decides, not the room: with 3 counted and 4 held, only 3 profiles exist.
    // A refused table leaves none, and index 1 then gives the built-in profile.
    EXPECT_EQ(BattingAI_GetProfileCount(), c.accepted ? c.count : 0u) << c.what;
    EXPECT_EQ(printed.empty(), c.accepted) << c.what << ": " << printed;
    if (!c.accepted) {
      EXPECT_EQ(BattingAI_GetProfile(1), BattingAI_GetBuiltInProfile()) << c.what;
    }
    // An accepted table still points into image, which is destroyed at the end of this pass, so it
    // is dropped first.
    BattingAI_ForgetProfiles();
  }
  EXPECT_NE(BattingAI_CheckProfiles(nullptr, 100), nullptr);
}

// ---- Zone helpers ----

TEST_F(BattingAI, LocationClassDistanceAndBonus) {
  // The class numbers a three by three grid row by row from high v, with u choosing the column:
  // (-0.5, 0) is 3 and (0, 0.75) is 1. A coordinate counts as middle up to 0.45 and no longer at
  // 0.46. The distance is the larger of |u| and |v|.
  struct Case {
    f32 u, v;
    i32 cls;
    f32 distance;
    i32 bonusNear, bonusAway;
  };
  // Bonuses by hand: corners 15 (1 - t), edges 10 (1 - t), middle 5 (1 - t);
  // t runs from the inner to the outer bound of the band (0.45-1.0 near the
  // zone, 1.0-1.6 away), the middle's over sqrt(0.405).
  const Case kCases[] = {
      {0.0f, 0.0f, 4, 0.0f, 5, 5},
      {0.45f, 0.0f, 4, 0.45f, 1, 1},       // t = 0.45 / 0.6364 = 0.707
      {-0.45f, 0.45f, 4, 0.45f, 0, 0},     // t = 1
      {-0.5f, 0.0f, 3, 0.5f, 9, 18},       // near: t = 0.091; away: t = -0.833
      {0.0f, 0.75f, 1, 0.75f, 4, 14},      // near t = 0.545; away t = -0.417
      {0.0f, -1.0f, 7, 1.0f, 0, 10},
      {1.25f, 0.0f, 5, 1.25f, -4, 5},      // near t = 1.455; away t = 0.417
      {-2.3f, 0.0f, 3, 2.3f, -23, -11},    // beyond the outer bound: negative
      {1.0f, 1.0f, 2, 1.0f, 0, 15},        // near t = 1; away t = 0
      {-1.3f, -1.3f, 6, 1.3f, -8, 7},      // near t = 1.545; away t = 0.5
      {0.46f, -0.46f, 8, 0.46f, 14, 1},    // away t = 0.9
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(BattingAI_GetLocationClass(c.u, c.v), c.cls) << c.u << "," << c.v;
    EXPECT_FLOAT_EQ(BattingAI_GetZoneDistance(c.u, c.v), c.distance) << c.u << "," << c.v;
    // The last two arguments choose the band, 1 and 0 for near, 0 and 3 for away. Bonuses are cut
    // toward zero: at u = -2.3 near, t is 1.85 / 0.55 = 3.36 and 10 (1 - 3.36) = -23.6 gives -23.
    EXPECT_EQ(BattingAI_GetLocationBonus(c.u, c.v, c.cls, 1, 0), c.bonusNear) << c.u << "," << c.v;
    EXPECT_EQ(BattingAI_GetLocationBonus(c.u, c.v, c.cls, 0, 3), c.bonusAway) << c.u << "," << c.v;
  }
}

// ---- The swing decision ----

TEST_F(BattingAI, SwingPercentByCountLocationAndMode) {
  // The built-in profile: near 62, away 20; class 4 factor 110, class 0 80;
  // count factors 0-0 100, 0-2 130, 3-0 30, 3-2 115. Tuning at its middle:
  // every swing factor 1.0.
  const BattingProfile* p = BattingAI_GetBuiltInProfile();
  // Each product is cut to a whole number before the next: 62 x 110 / 100 = 68.2 gives 68, then 68
  // x 115 / 100 = 78.2 gives 78, and the bonus of 5 makes 83. Away from the zone the class factor
  // is left out, and the sum is not clamped: 20 - 23 = -3.
  struct Case {
    const char* what;
    bool ziv;
    f32 u, v;
    i32 balls, strikes, percent;
  };
  const Case kCases[] = {
      {"middle, 0-0", false, 0.0f, 0.0f, 0, 0, 68 + 5},                          // 62 x 110 / 100 = 68
      {"middle, 3-2: factor 11 of the count", false, 0.0f, 0.0f, 3, 2, 78 + 5},  // 68 x 115 / 100
      {"middle, 3-0", false, 0.0f, 0.0f, 3, 0, 20 + 5},
      {"middle, 0-2", false, 0.0f, 0.0f, 0, 2, 88 + 5},
      {"high inside corner, 0-0", false, -0.8f, 0.8f, 0, 0, 49 + 5},  // 62 x 80 / 100; bonus 15 (1 - 0.636)
      {"far away, 0-0", false, 3.0f, 0.0f, 0, 0, 20 + -23},           // away: 20 x 100 / 100; t = 3.33
      {"four balls", false, 0.0f, 0.0f, 4, 0, 0},
      {"three strikes", false, 0.0f, 0.0f, 0, 3, 0},
      {"Ziv Azuz near, 0-0", true, 0.0f, 0.0f, 0, 0, 80},       // 11 + 5 -> 80
      {"Ziv Azuz near, 0-2", true, 0.0f, 0.0f, 0, 2, 80},       // 14 + 5 -> 80
      {"Ziv Azuz away, 0-0", true, 1.6f, 0.0f, 0, 0, 11 + 0},   // 11, bonus 0
  };
  for (const Case& c : kCases) {
    SetZivAzuz(c.ziv);
    // The percent takes the distance as an argument and does not work it out, so callers must pass
    // the one that belongs to u and v.
    const f32 d = BattingAI_GetZoneDistance(c.u, c.v);
    EXPECT_EQ(BattingAI_GetSwingPercent(p, c.u, c.v, d, c.balls, c.strikes), c.percent) << c.what;
  }
}

TEST_F(BattingAI, SwingFactorsOfTheSlidersFollowTheCount) {
  // Sliders on: row 16 at 20 (near factor 1.6), 17 at 70 (0.6, more balls),
  // 18 at 40 (1.2, more strikes); rows 19-21 at 50 (1.0).
  SetCustomSliders(true);
  // All rows go to neutral first, so only the three set below can move the result.
  for (i32 row = 0; row < TUNING_ROWS; ++row) SetSlider(row, 50);
  // In the values used here a slider s gives the factor 2 - s / 50: 20 gives 1.6, 70 gives 0.6 and
  // 40 gives 1.2. A higher slider means fewer swings.
  SetSlider(16, 20);
  SetSlider(17, 70);
  SetSlider(18, 40);
  const BattingProfile* p = BattingAI_GetBuiltInProfile();
  // An even count uses row 16 alone; otherwise it is averaged with the row for whoever is ahead.
  // At 2-1 the factor is (1.6 + 0.6) / 2 = 1.1, and 73 x 1.1 = 80.3 gives 80.
  struct Case {
    f32 u;
    i32 balls, strikes, percent;
  } const kCases[] = {
      {0.0f, 1, 1, 121},  // (71 + 5) x 1.6
      {0.0f, 2, 1, 80},   // (68 + 5) x (1.6 + 0.6) / 2
      {0.0f, 0, 1, 110},  // (74 + 5) x (1.6 + 1.2) / 2
      {3.0f, 0, 0, -3},   // away: rows 19-21
  };
  // With v at 0 and u not negative, u is its own zone distance, so it is passed for both.
  for (const Case& c : kCases)
    EXPECT_EQ(BattingAI_GetSwingPercent(p, c.u, 0.0f, c.u, c.balls, c.strikes), c.percent) << c.balls << "-" << c.strikes;
  SetCustomSliders(false);
}

// ---- The memory ----

TEST_F(BattingAI, RecordedPitchesCountByCountAndOrder) {
  BattingAI_OnNewBatter(1, 0);  // the home side bats: its memory
  // The first three pitches are valid. The last three each have a type or class out of range and
  // come at 0-0, so a partly recorded one would also show in the first-pitch counts.
  const struct {
    i32 balls, strikes, type, cls;
  } kPitches[] = {{0, 0, 2, 4}, {1, 2, 5, 0}, {2, 1, 2, 8}, {0, 0, -1, 4}, {0, 0, 17, 4}, {0, 0, 2, 9}};
  // The count must be set before recording, because RecordPitch takes it from gGame to decide
  // whether the pitch also enters the first-pitch or two-strike tables.
  for (const auto& p : kPitches) {
    gGame.balls = p.balls;
    gGame.strikes = p.strikes;
    BattingAI_RecordPitch(p.type, p.cls);
  }
  const PitchMemory& m = BattingAI_GetState()->memory[1];
  EXPECT_EQ(BattingAI_GetState()->memory[0].total, 0);
  EXPECT_EQ(m.total, 3) << "types outside 0-16 and classes outside 0-8 are not entered";
  EXPECT_EQ(m.byType[2], 2);
  EXPECT_EQ(m.byType[5], 1);
  EXPECT_EQ(m.byClass[8], 1);
  EXPECT_EQ(m.typeByClass[5][0], 1);
  EXPECT_EQ(m.firstPitchTotal, 1);
  EXPECT_EQ(m.firstPitchByType[2], 1);
  EXPECT_EQ(m.firstPitchByClass[4], 1);
  EXPECT_EQ(m.twoStrikeTotal, 1);
  EXPECT_EQ(m.twoStrikeByType[5], 1);
  EXPECT_EQ(m.twoStrikeByClass[0], 1);
  EXPECT_EQ(m.typeAfterType[0][2], 1) << "the first pitch follows type 0";
  // The first index is the previous pitch and the second the one that followed, so types 2, 5, 2
  // leave one entry at [2][5] and one at [5][2].
  EXPECT_EQ(m.typeAfterType[2][5], 1);
  EXPECT_EQ(m.typeAfterType[5][2], 1);
  EXPECT_EQ(m.classAfterClass[4][4], 1) << "the first pitch follows class 4";
  EXPECT_EQ(m.classAfterClass[4][0], 1);
  EXPECT_EQ(m.classAfterClass[0][8], 1);
  EXPECT_EQ(m.lastType, 2u);
  // Still 8 after the rejected pitch of class 9: a refused pitch does not become the one the next
  // is said to follow.
  EXPECT_EQ(m.lastClass, 8);
}

TEST_F(BattingAI, APitchOutIsNotSwungAtNorRemembered) {
  SetSlots({{0, {}, 90.0f, 0.0f, 0.0f, 1.0f}});
  FieldingTeam->pitchOut = 1;
  // The arguments are the pitcher's slot, a pointer these tests leave null, the pitch's u and v in
  // the zone, and the steps it takes to arrive.
  BattingAI_OnPitch(0, nullptr, 0.0f, 0.0f, 40);
  EXPECT_EQ(BattingAI_GetState()->swing, 0);
  EXPECT_EQ(BattingAI_GetState()->phase, 0);
  EXPECT_EQ(BattingAI_GetState()->memory[0].total, 0);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(BattingAI, FourBallsOrThreeStrikesNeverSwingAndDrawNothing) {
  const struct {
    i32 balls, strikes, swings;
  } kCases[] = {{4, 0, 0}, {0, 3, 0}, {4, 2, 0}};
  // The log is cleared for each count, so an empty one shows that the decision returned before
  // reaching its draw and left the generator where it was.
  for (const auto& c : kCases) {
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    gGame.drawCount = 0;
    EXPECT_EQ(BattingAI_DecideSwing(0.0f, 0.0f, 0.0f), c.swings) << c.balls << "-" << c.strikes;
    EXPECT_TRUE(Draws().empty()) << c.balls << "-" << c.strikes;
  }
  // A count in play draws once: at 3-2 the middle is swung at with 166
  // percent (rows 16 and 17 at 0: factor 2 on 78 + 5), every draw.
  SetCustomSliders(true);
  for (i32 row = 0; row < TUNING_ROWS; ++row) SetSlider(row, 50);
  SetSlider(16, 0);
  SetSlider(17, 0);
  gGame.balls = 3;
  gGame.strikes = 2;
  gGame.drawCount = 0;
  EXPECT_EQ(BattingAI_DecideSwing(0.0f, 0.0f, 0.0f), 1);
  // The draw is made even though 166 percent cannot fail against 0 to 99, so a certain swing uses
  // up as much of the generator as a doubtful one.
  EXPECT_EQ(Draws(), Lines({613}));
  SetCustomSliders(false);
}

// ---- The pitch guess ----

TEST_F(BattingAI, GuessWithoutSlotsOrWeights) {
  struct Case {
    const char* what;
    std::vector<PitchSlot> slots;
    i32 answer;
    std::vector<Drawn> draws;
  };
  const Case kCases[] = {
      {"no slot", {}, 0, Lines({891, 892})},
      {"zero usage: the slot of type 0", {{3, {}, 85.0f, 0, 0, 0.0f}, {0, {}, 92.0f, 0, 0, 0.0f}}, 1, Lines({906, 907})},
      {"zero usage, no type 0: slot 0", {{3, {}, 85.0f, 0, 0, 0.0f}, {6, {}, 92.0f, 0, 0, 0.0f}}, 0, Lines({906, 907})},
      {"usage shares before five pitches", {{4, {}, 85.0f, 0, 0, 0.0f}, {0, {}, 92.0f, 0, 0, 1.0f}}, 1,
       Lines({911, 979, 980})},
  };
  for (const Case& c : kCases) {
    for (i32 s = 0; s < PITCHING_SLOTS; ++s) Slots()[s] = PitchSlot{-1, {}, 0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t s = 0; s < c.slots.size(); ++s) Slots()[s] = c.slots[s];
    gGame.drawCount = 0;
    // Both start outside the zone's -1 to 1, so the range check below fails unless the guess
    // writes both, even when there is no slot to choose.
    f32 u = 9.0f, v = 9.0f;
    EXPECT_EQ(BattingAI_GuessPitch(&u, &v), c.answer) << c.what;
    // The tags tell the paths apart: without weights no slot is drawn and only the two location
    // draws remain, while usable weights add the slot draw 911 in front.
    EXPECT_EQ(Draws(), c.draws) << c.what;
    EXPECT_TRUE(u >= -1.0f && u <= 1.0f && v >= -1.0f && v <= 1.0f) << c.what;
  }
}

TEST_F(BattingAI, GuessFromMemoryWithNoFirstPitchesSeen) {
  // Six pitches at 1-1 (none at 0-0, as after pitch-outs), types 0, 1, ...
  gGame.balls = gGame.strikes = 1;
  // Alternating types end on type 1, so the guess asks what followed type 1: type 0 twice and type
  // 1 not at all. Six pitches are enough for the memory to replace the usage shares.
  for (i32 i = 0; i < 6; ++i) BattingAI_RecordPitch(i % 2, 4);
  // Back to 0-0, where the first-pitch table is consulted although its total is 0. That ratio must
  // count as 0 and not divide by zero.
  gGame.balls = gGame.strikes = 0;
  SetSlots({{0, {}, 90.0f, 0, 0, 0.5f}, {1, {}, 80.0f, 0, 0, 0.5f}});
  // Type 0: 0.25 x 3/6 + 0.75 x [1][0] 2/3 = 0.625, the first-pitch ratio
  // counts 0: 0.3125 -> 31. Type 1: 0.25 x 3/6 + 0.75 x 0/3 -> 6.
  RandGen peek = gRandGame;
  // Drawn from a copy, so gRandGame itself does not move. The modulus is the sum of the weights,
  // 31 + 6 = 37: draws 0 to 30 pick slot 0 and 31 to 36 pick slot 1.
  const i32 r = Rand_Int(&peek) % 37;
  const RandGen second = gRandSecond;
  const i32 playBefore = Rand_GetIndex(&gRandPlay);
  f32 u = 0.0f, v = 0.0f;
  EXPECT_EQ(BattingAI_GuessPitch(&u, &v), r < 31 ? 0 : 1);
  // Tag 962 in place of 979 and 980 shows that the location came from the remembered classes and
  // not from the plain draw.
  EXPECT_EQ(Draws(), Lines({911, 962}));
  // All pitches were in the middle: the location is drawn there, from the
  // play generator.
  EXPECT_EQ(BattingAI_GetLocationClass(u, v), 4);
  EXPECT_NE(Rand_GetIndex(&gRandPlay), playBefore);
  EXPECT_EQ(Rand_GetIndex(&gRandSecond), Rand_GetIndex(&second));
}

// ---- One pitch, end to end ----

TEST_F(BattingAI, OneScriptedPitchMakesTheStatedDrawsInOrder) {
  // Power 0.5 with no strike: a power swing without the two-strike draws.
  SetRating(4, 0.5f);
  SetSlots({{0, {}, 90.0f, 0, 0, 0.7f}, {1, {}, 80.0f, 0, 0, 0.3f}});
  // In order: 613 decides on the swing, 911 picks the guessed slot and 979 and 980 its location;
  // the remaining five belong to planning the swing.
  const std::vector<Drawn> kSwing = Lines({613, 911, 979, 980, 642, 691, 788, 789, 792});
  enum Kind { SWING, TAKE, FAKE };
  for (Kind kind : {SWING, TAKE, FAKE}) {
    // A seed whose first draws make this kind (the middle of the zone at
    // 0-0 is swung at with 90 percent).
    u32 seed = 1;
    // Tries seeds on a local generator until its first two numbers make the wanted kind. OnPitch
    // meets the same numbers once gRandGame gets that seed, so the search must follow the order of
    // its draws.
    for (;; ++seed) {
      RandGen g;
      Rand_Seed(&g, seed);
      const i32 first = Rand_Int(&g) % 100, second = Rand_Int(&g) % 100;
      if ((kind == SWING && first <= 90) || (kind == TAKE && first > 90 && second >= 7) ||
          (kind == FAKE && first > 90 && second < 7))
        break;
    }
    // Clears the memory and the check-swing flag left by the previous kind, so each kind again
    // expects exactly one remembered pitch.
    BattingAI_Init();
    AI_ClearState();
    Rand_Seed(&gRandGame, seed);
    gGame.drawCount = 0;
    const RandGen second = gRandSecond;
    const i32 playBefore = Rand_GetIndex(&gRandPlay);
    BattingAI_OnPitch(1, nullptr, 0.0f, 0.0f, 40);
    std::vector<Drawn> expected = kind == SWING ? kSwing : Lines({613, 350});
    // A fake first fails the swing draw and passes the fake draw, then is planned like a real
    // swing, so the swing's list follows without its leading 613.
    if (kind == FAKE) expected.insert(expected.end(), kSwing.begin() + 1, kSwing.end());
    EXPECT_EQ(Draws(), expected) << kind;
    const BattingAIState* st = BattingAI_GetState();
    EXPECT_EQ(st->swing, kind == TAKE ? 0 : 1) << kind;
    EXPECT_EQ(st->phase, 1) << kind;
    // A taken pitch is remembered just as one swung at is.
    EXPECT_EQ(st->memory[0].total, 1) << kind;
    EXPECT_EQ(st->memory[0].byType[1], 1) << "the slot's type is remembered";
    EXPECT_EQ(gAIState.checkSwing, kind == FAKE) << kind;
    // The speed and aim draws come from the play generator, never the
    // second one.
    EXPECT_EQ(Rand_GetIndex(&gRandPlay) != playBefore, kind != TAKE) << kind;
    EXPECT_EQ(Rand_GetIndex(&gRandSecond), Rand_GetIndex(&second)) << kind;
    if (kind == FAKE) {
      // A fake is aimed at exactly 0, 0, where this pitch goes, while a real swing is only held to
      // within 1.5 of it.
      EXPECT_EQ(st->aimU, 0.0f);
      EXPECT_EQ(st->aimV, 0.0f);
    }
    if (kind != TAKE) {
      EXPECT_TRUE(BattingTeam->commandArgument2 == 2 || BattingTeam->commandArgument2 == 3) << kind;
      EXPECT_LE(std::hypot(st->aimU, st->aimV), 1.5f + 1e-5f) << "a hitter's guess stays near the pitch";
    }
  }
}

TEST_F(BattingAI, CountdownScalesByTheSpeedsWhenNoSkillIsLeft) {
  // Contact 0: 3 skill points, -7..7 by the draw, -10 for a wrong guess:
  // none left for corrections; difficulty 4 blurs nothing. The guess is
  // always slot 0 (all the usage), the pitch comes from slot 1.
  SetRating(0, 0.0f);
  struct Case {
    const char* what;
    f32 guessedSpeed, pitchSpeed;
    bool guessAtOrBelowZero;
  };
  // A flight of 40 steps has a plain countdown of 29, which is scaled by actual over guessed
  // speed. The second case needs a guess at or below zero, where that ratio would mean nothing and
  // 29 is kept.
  const Case kCases[] = {
      {"a slower pitch than guessed", 90.0f, 70.0f, false},
      {"a guessed speed of 0 or less keeps the countdown", 0.0f, 10.0f, true},
  };
  for (const Case& c : kCases) {
    SetSlots({{0, {}, c.guessedSpeed, 0, 0, 1.0f}, {1, {}, c.pitchSpeed, 0, 0, 0.0f}});
    // A play-generator seed whose second draw puts the guess where the case
    // wants it.
    u32 seed = 1;
    f32 r1 = 0.0f, r2 = 0.0f;
    // In the first case the guess is at least 83, so the first seed already fits. In the second,
    // r2 must be at most 7 / 9.5, about 0.737.
    for (;; ++seed) {
      RandGen g;
      Rand_Seed(&g, seed);
      r1 = Rand_Float(&g);
      r2 = Rand_Float(&g);
      if ((c.guessedSpeed - 7.0f + 9.5f * r2 <= 0.0f) == c.guessAtOrBelowZero) break;
    }
    Rand_Seed(&gRandPlay, seed);
    BattingAI_PlanSwing(0.0f, 0.0f, 40, 1);
    // With r1 and r2 both 0.5 in the first case, a is 68.5 and e is 87.75, and 29 x 68.5 / 87.75 =
    // 22.6 gives 22: a pitch slower than guessed is swung at too early.
    const f32 a = c.pitchSpeed - 4.0f + 5.0f * r1;
    f32 e = c.guessedSpeed - 7.0f + 9.5f * r2;
    // The guess is held between 30 below and 20 above the actual speed, which bounds how far off
    // the timing can be.
    e = std::min(std::max(e, a - 30.0f), a + 20.0f);
    const i32 expected = c.guessAtOrBelowZero ? 29 : static_cast<i32>(29.0f * a / e);
    EXPECT_EQ(BattingAI_GetState()->countdown, expected) << c.what;
  }
}

TEST_F(BattingAI, ThePlannedSwingFiresWhenItsCountdownRunsOut) {
  SetSlots({{0, {}, 90.0f, 0, 0, 1.0f}});
  SetRating(12, 0.0f);  // no bunt for a hit
  for (bool fake : {false, true}) {
    u32 seed = 1;
    for (;; ++seed) {
      RandGen g;
      Rand_Seed(&g, seed);
      const i32 first = Rand_Int(&g) % 100, second = Rand_Int(&g) % 100;
      if (fake ? first > 90 && second < 7 : first <= 90) break;
    }
    BattingAI_Init();
    AI_ClearState();
    Rand_Seed(&gRandGame, seed);
    BattingAI_OnPitch(0, nullptr, 0.3f, -0.2f, 45);
    const i32 countdown = BattingAI_GetState()->countdown;
    // The loop below must leave at least one update before the firing one, or the check that
    // nothing has happened yet would prove nothing.
    ASSERT_GT(countdown, 1);
    // The aim is saved now, before the updates, because the fired swing must use the point planned
    // at the pitch.
    const f32 aimU = BattingAI_GetState()->aimU, aimV = BattingAI_GetState()->aimV;
    BattingTeam->command = 0;
    // A value other than 0, so that the reset made by the firing step can be seen.
    BattingTeam->commandHoldTime = 0.5f;
    // Runs countdown - 1 updates, which must give no command; the next one must give command 18.
    for (i32 i = 1; i < countdown; ++i) BattingAI_Update();
    EXPECT_EQ(BattingTeam->command, 0) << fake;
    BattingAI_Update();
    EXPECT_EQ(BattingTeam->command, 18) << fake;
    EXPECT_EQ(BattingTeam->commandHoldTime, 0.0f);
    EXPECT_EQ(BattingAI_GetState()->phase, 2);
    Vec3 expected{};
    Pitcher_ZoneToWorld(&expected, aimU, aimV, 1.0f);
    EXPECT_EQ(Batter()->aimPoint[0], expected.x);
    EXPECT_EQ(Batter()->aimPoint[1], expected.y);
    EXPECT_EQ(Batter()->aimPoint[2], expected.z);
    // A fake lets go three steps later.
    BattingTeam->command = 0;
    // Two updates without a command and then a third: only a fake follows with command 19, while a
    // real swing gives nothing more.
    BattingAI_Update();
    BattingAI_Update();
    EXPECT_EQ(BattingTeam->command, 0);
    BattingAI_Update();
    EXPECT_EQ(BattingTeam->command, fake ? 19 : 0) << fake;
  }
}

// ---- The sacrifice bunt ----

TEST_F(BattingAI, SacrificeBuntChanceTable) {
  // The strikes choose the column of T: tied at f = 0.8, 90, 80 and 20 become 72, 64 and 16. Leads
  // from -3 to 2 allow a bunt, and -4 or 3 give 0. In f, 0.2 is the contact rating and 9 / 9 the
  // inning over nine, so the chance grows late in the game.
  struct Case {
    const char* what;
    std::vector<i32> bases;
    i32 outs, balls, strikes, lead;
    f32 contact, power, sacrifice;
    i32 inning;
    bool ziv, pitcher;
    i32 chance;
  };
  // f = (1 - 0.2) x 9 / 9 = 0.8 (x tuning 1.0); T: class 2 (tied) 90 80 20,
  // classes 1 and 3 80 70 10.
  const Case kCases[] = {
      {"first, tied, 0-0", {1}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 72},
      {"first, tied, 0-1", {1}, 0, 0, 1, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 64},
      {"first, tied, 3-2", {1}, 0, 3, 2, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 16},
      {"down two", {1}, 0, 0, 0, -2, 0.2f, 0.3f, 0.5f, 9, false, false, 64},
      {"down three", {1}, 0, 0, 1, -3, 0.2f, 0.3f, 0.5f, 9, false, false, 56},
      {"down four", {1}, 0, 0, 0, -4, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"down one", {1}, 0, 0, 2, -1, 0.2f, 0.3f, 0.5f, 9, false, false, 8},
      {"up two", {1}, 0, 0, 0, 2, 0.2f, 0.3f, 0.5f, 9, false, false, 64},
      {"up three", {1}, 0, 0, 0, 3, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"second, no out", {2}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 72},
      {"second, one out", {2}, 1, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"first, one out", {1}, 1, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 72},
      {"first and third", {1, 3}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 72},
      {"second and third", {2, 3}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"third alone", {3}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"nobody on", {}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"two outs", {1}, 2, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"four balls", {1}, 0, 4, 0, 0, 0.2f, 0.3f, 0.5f, 9, false, false, 0},
      {"Ziv Azuz", {1}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 9, true, false, 0},
      {"power above 0.6", {1}, 0, 0, 0, 0, 0.2f, 0.61f, 0.5f, 9, false, false, 0},
      {"contact above 0.7", {1}, 0, 0, 0, 0, 0.71f, 0.3f, 0.5f, 9, false, false, 0},
      {"bunting below 0.3", {1}, 0, 0, 0, 0, 0.2f, 0.3f, 0.29f, 9, false, false, 0},
      {"the fifth inning", {1}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 5, false, false, 40},  // 0.8 x 5/9 x 90
      {"a pitcher: f = 1", {1}, 0, 0, 0, 0, 0.2f, 0.3f, 0.5f, 5, false, true, 90},
  };
  // Declared outside the loop because the batter's slot keeps its address while the chance is
  // worked out.
  PlayerRecord record{};
  for (const Case& c : kCases) {
    // Every base is emptied before the case's runners go on, or those of the previous case would
    // still count.
    for (i32 base = 1; base <= 3; ++base) Place(FIELDSLOT_BATTER + base, false);
    for (i32 base : c.bases) PutRunner(base);
    gGame.outs = c.outs;
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    gGame.inning = c.inning;
    GStats_GetTeamBlock(0)->inning = GStats_GetTeamBlock(1)->inning = 1;
    // The whole lead goes into the first inning. Runs are unsigned bytes, so a lead of -2 is
    // entered as 2 runs for the other side.
    GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = static_cast<u8>(c.lead > 0 ? c.lead : 0);
    GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = static_cast<u8>(c.lead < 0 ? -c.lead : 0);
    SetRating(0, c.contact);
    SetRating(4, c.power);
    SetRating(8, c.sacrifice);
    SetZivAzuz(c.ziv);
    record.bytes[PR_POSITION] = c.pitcher ? 1 : 5;
    players_[FIELDSLOT_BATTER].record = &record;
    EXPECT_EQ(BattingAI_GetSacrificeBuntChance(), c.chance) << c.what;
  }
  // The log has not been cleared since SetUp, so this covers every case: the function only works
  // out a chance and leaves the draw to its caller.
  EXPECT_TRUE(Draws().empty());
}

// ---- Bunts for a hit, charges, the new batter ----

TEST_F(BattingAI, BuntForAHit) {
  struct Case {
    const char* what;
    i32 outs, strikes, runners;
    bool check, ziv;
    f32 drag;
    bool draws;
  };
  const Case kCases[] = {
      {"open: q / 7", 0, 0, 0, false, false, 1.0f, true},
      {"one runner: q / 9", 1, 1, 1, false, false, 0.6f, true},
      {"drag below 0.3", 0, 0, 0, false, false, 0.29f, false},
      {"two outs", 2, 0, 0, false, false, 1.0f, false},
      {"two strikes", 0, 2, 0, false, false, 1.0f, false},
      {"bases loaded", 0, 0, 3, false, false, 1.0f, false},
      {"checking the swing", 0, 0, 0, true, false, 1.0f, false},
      {"Ziv Azuz", 0, 0, 0, false, true, 1.0f, false},
  };
  for (const Case& c : kCases) {
    gGame.outs = c.outs;
    gGame.strikes = c.strikes;
    gGameStats.playersOnBase = c.runners + 1;  // the batter at home is counted too
    gAIState.checkSwing = c.check;
    SetZivAzuz(c.ziv);
    SetRating(12, c.drag);
    gGame.drawCount = 0;
    RandGen peek = gRandGame;
    const i32 q = static_cast<i32>(100.0f * c.drag);
    // With nobody on and a drag rating of 1.0 the limit is 100 / 7 = 14, so draws 0 to 13 bunt;
    // with one runner at 0.6 it is 60 / 9 = 6. When a condition rules the bunt out, no number is
    // taken.
    const i32 expected = c.draws && Rand_Int(&peek) % 100 < q / (2 * c.runners + 7) ? 1 : 0;
    EXPECT_EQ(BattingAI_ShouldBuntForHit(), expected) << c.what;
    EXPECT_EQ(Draws(), c.draws ? Lines({1188}) : Lines({})) << c.what;
  }
}

TEST_F(BattingAI, ChargingTheMoundGrowsWithTheHitBatsmen) {
  // Ejections off: nothing counted, nothing drawn.
  EXPECT_EQ(BattingAI_ShouldChargeMound(), 0);
  EXPECT_EQ(BattingAI_GetState()->hitBatsmen, 0);
  EXPECT_TRUE(Draws().empty());
  WriteLE32(pregame_ + PREGAME_OFFSET_EJECTIONS, 1);
  i32 charges = 0;
  for (i32 n = 0; n < 8; ++n) {
    RandGen peek = gRandGame;
    // Here n is the number of batsmen hit before this one. The chance runs 0, 20, 40, 60 and then
    // stays at 75. At n = 0 it cannot succeed, yet the draw is still made.
    const i32 chance = std::min(20 * n, 75);
    const i32 expected = chance > Rand_Int(&peek) % 100 ? 1 : 0;
    gGame.drawCount = 0;
    EXPECT_EQ(BattingAI_ShouldChargeMound(), expected) << n;
    EXPECT_EQ(Draws(), Lines({529})) << n;
    charges += expected;
  }
  // Each call with ejections on counts one hit batsman, whether or not he charges.
  EXPECT_EQ(BattingAI_GetState()->hitBatsmen, 8);
  EXPECT_EQ(BattingAI_GetState()->charges, charges);
}

TEST_F(BattingAI, PitchAroundAtANewBatter) {
  // With a runner on second and first base open from the fifth inning on,
  // the pitching side's percent is 300 x (power - the next batter's) / 3;
  // nobody bats next here, so it is 100 x power.
  struct Case {
    const char* what;
    bool inStep;
    i32 inning;
    // The value 0.51171875 is 131 / 256, which a float holds exactly, so 100 times it is 51.17 and
    // cuts to 51 with no rounding doubt at the threshold.
    f32 power;
    i32 percent;
  };
  const Case kCases[] = {
      {"outside a step, 51", false, 5, 0.51171875f, 51}, {"outside a step, 50", false, 5, 0.5f, 50},
      {"outside a step, early", false, 4, 0.75f, 0},     {"in a step, 50", true, 5, 0.5f, 50},
      {"in a step, early", true, 1, 0.75f, 0},           {"in a step, 75", true, 6, 0.75f, 75},
  };
  PutRunner(2);
  for (const Case& c : kCases) {
    gGame.stepInProgress = c.inStep ? 1 : 0;
    gGame.drawCount = 0;
    gGame.inning = c.inning;
    // Both counters start above zero so that the clearing done for a new batter can be seen,
    // whichever way the decision goes.
    gAIState.pitchHistoryCount = 5;
    gAIState.wastePitchCount = 2;
    SetRating(4, c.power);
    // Confirms the percent first, so a later failure points at the decision and not at the setup.
    ASSERT_EQ(PitchingAI_GetIntentionalWalkPercent(), c.percent) << c.what;
    RandGen peek = gRandGame;
    // Inside a step the percent is compared with one draw, so 50 can go either way. Outside a step
    // nothing is drawn and the answer is fixed: 51 pitches around and 50 does not.
    const bool expected = c.inStep ? c.percent > Rand_Int(&peek) % 100 : c.percent >= 51;
    BattingAI_OnNewBatter(0, 3);
    EXPECT_EQ(gAIState.pitchAround, expected) << c.what;
    EXPECT_EQ(Draws(), c.inStep ? Lines({309}) : Lines({})) << c.what;
    EXPECT_EQ(gAIState.pitchHistoryCount, 0) << c.what;
    EXPECT_EQ(gAIState.wastePitchCount, 0) << c.what;
  }
}

}  // namespace
