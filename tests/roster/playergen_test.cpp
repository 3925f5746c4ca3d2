// The position-player and pitcher generators: the archetype thresholds of
// every position, seeded runs of thousands of players against their
// tables, the pitcher's pickers, styles, speeds, sort, sharpening and
// usage with chosen draws, and digests of seeded runs that pin the order
// of the draws.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/rand.h"
#include "play/pitcher.h"
#include "roster/playergen.h"
#include "roster/playergen_local.h"
#include "sha256.h"

namespace {

i32 B(const PlayerRecord& r, u32 at) { return PR_GetI8(&r, at); }
i32 SlotField(const PlayerRecord& r, i32 slot, i32 field) { return B(r, PLAYER_PITCH_SLOTS[slot][field]); }

// The chances of each position's archetypes in per cent, first archetype
// first (pitchers 28-30).
struct Shares {
  i32 position, first;
  std::vector<i32> percent;
};
const Shares kShares[] = {
    {1, 28, {25, 15, 60}},     {2, 0, {39, 10, 51}},      {3, 3, {24, 15, 61}},      {4, 6, {39, 5, 30, 26}},
    {5, 10, {24, 25, 51}},     {6, 13, {39, 25, 10, 26}}, {7, 17, {34, 15, 15, 36}}, {8, 21, {34, 20, 46}},
    {9, 24, {34, 30, 10, 26}},
};

using Generator = void (*)(PlayerRecord*);
Generator GeneratorOf(i32 position) {
  static const Generator kGenerators[10] = {
      nullptr,
      PlayerGen_GeneratePitcher,
      PlayerGen_GenerateCatcher,
      PlayerGen_GenerateFirstBaseman,
      PlayerGen_GenerateSecondBaseman,
      PlayerGen_GenerateThirdBaseman,
      PlayerGen_GenerateShortstop,
      PlayerGen_GenerateLeftFielder,
      PlayerGen_GenerateCenterFielder,
      PlayerGen_GenerateRightFielder,
  };
  return kGenerators[position];
}

PlayerRecord Fresh(i32 position) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, position);
  return r;
}

// Every p = 1..100: the archetype whose running share first reaches p.
TEST(PlayerGenTest, ArchetypeThresholdsOfEveryPosition) {
  for (const Shares& s : kShares) {
    i32 archetype = s.first, upTo = s.percent[0];
    for (i32 p = 1; p <= 100; ++p) {
      while (p > upTo) upTo += s.percent[static_cast<size_t>(++archetype - s.first)];
      EXPECT_EQ(PlayerGen_ArchetypeFor(s.position, p), archetype) << "position " << s.position << ", p " << p;
    }
  }
  EXPECT_EQ(PlayerGen_ArchetypeFor(2, 39), 0);
  EXPECT_EQ(PlayerGen_ArchetypeFor(2, 40), 1);
  EXPECT_EQ(PlayerGen_ArchetypeFor(2, 49), 1);
  EXPECT_EQ(PlayerGen_ArchetypeFor(2, 50), 2);
  EXPECT_EQ(PlayerGen_ArchetypeFor(10, 50), -1);
}

// 10,000 seeded players of each position against their tables.
TEST(PlayerGenTest, PositionPlayersKeepToTheirArchetypes) {
  Rand_Seed(&gRandSecond, 113);
  constexpr int kPlayers = 10000;
  for (const Shares& s : kShares) {
    if (s.position == 1) continue;
    SCOPED_TRACE(testing::Message() << "position " << s.position);
    std::map<i32, int> count;
    for (int i = 0; i < kPlayers; ++i) {
      PlayerRecord r = Fresh(s.position);
      GeneratorOf(s.position)(&r);
      const i32 a = B(r, PR_ARCHETYPE);
      ASSERT_GE(a, s.first);
      ASSERT_LT(a, s.first + static_cast<i32>(s.percent.size()));
      ++count[a];
      const BodyRow& row = PLAYERGEN_HITTER_BODIES[a];
      for (i32 k = 0; k < BODY_DRAW_COUNT; ++k) {
        const u16 at = PLAYERGEN_BODY_FIELDS[k].offset;
        const i32 v = k == BD_WEIGHT ? PR_GetI16(&r, at) : B(r, at);
        ASSERT_GE(v, row.draw[k].min) << "archetype " << a << ", byte " << at;
        ASSERT_LE(v, row.draw[k].max) << "archetype " << a << ", byte " << at;
      }
      // All catchers and infielders but first basemen throw right-handed.
      if (s.position != 3 && s.position <= 6) {
        ASSERT_EQ(PR_GetChar(&r, PR_THROWS), 'R');
      }
      ASSERT_EQ(B(r, PR_COACHED_ATTR_A) + B(r, PR_COACHED_ATTR_B) + B(r, PR_COACHED_ATTR_C), 100);
      ASSERT_GE(B(r, PR_INJURY_PRONE_0), 0);
      ASSERT_LE(B(r, PR_INJURY_PRONE_1), 25);
      const char mark = PR_GetChar(&r, PR_LOOK_SHIN_GUARD), bats = PR_GetChar(&r, PR_BATS);
      ASSERT_TRUE(mark == 'X' || mark == 'B');
      ASSERT_TRUE(bats == 'L' || bats == 'R' || bats == 'S');
    }
    for (size_t k = 0; k < s.percent.size(); ++k)
      EXPECT_NEAR(100.0 * count[s.first + static_cast<i32>(k)] / kPlayers, s.percent[k], 1.5) << "archetype " << k;
  }
}

// Held flags, the draw the picker is given, the pitch; the draws the public
// picker takes.
TEST(PlayerGenTest, GroupPickers) {
  struct Case {
    char group;  // 's' soft (r), 'h' hard (p), 'r' rare (p)
    int held[3];
    i32 draw;
    i32 kind;
    u32 draws;
  };
  const Case cases[] = {
      {'s', {0, 0, 0}, 0, PK_SLIDER, 1},      {'s', {0, 0, 0}, 4, PK_CURVEBALL, 1},
      {'s', {0, 0, 0}, 5, PK_CHANGEUP, 1},    {'s', {1, 0, 0}, 7, PK_CHANGEUP, 1},
      {'s', {1, 0, 0}, 8, PK_CURVEBALL, 1},   {'s', {0, 1, 0}, 1, PK_CHANGEUP, 1},
      {'s', {0, 1, 0}, 2, PK_SLIDER, 1},      {'s', {0, 0, 1}, 3, PK_CURVEBALL, 1},
      {'s', {0, 0, 1}, 6, PK_SLIDER, 1},      {'s', {1, 1, 0}, 0, PK_CHANGEUP, 0},
      {'s', {1, 0, 1}, 0, PK_CURVEBALL, 0},   {'s', {0, 1, 1}, 0, PK_SLIDER, 0},
      {'s', {1, 1, 1}, 0, PK_NONE, 0},        {'h', {0, 0, 0}, 50, PK_SINKER, 1},
      {'h', {0, 0, 0}, 51, PK_SPLITTER, 1},   {'h', {0, 0, 0}, 80, PK_SPLITTER, 1},
      {'h', {0, 0, 0}, 81, PK_CUT_FB, 1},     {'h', {1, 0, 0}, 60, PK_SPLITTER, 1},
      {'h', {1, 0, 0}, 61, PK_CUT_FB, 1},     {'h', {0, 1, 0}, 71, PK_SINKER, 1},
      {'h', {0, 1, 0}, 72, PK_CUT_FB, 1},     {'h', {0, 0, 1}, 62, PK_SINKER, 1},
      {'h', {0, 0, 1}, 63, PK_SPLITTER, 1},   {'h', {1, 1, 0}, 1, PK_CUT_FB, 1},
      {'h', {0, 1, 1}, 1, PK_SINKER, 1},      {'h', {1, 1, 1}, 1, PK_NONE, 1},
      {'r', {0, 0, 0}, 65, PK_SCREWBALL, 1},  {'r', {0, 0, 0}, 66, PK_KNUCKLE, 1},
      {'r', {1, 0, 0}, 1, PK_KNUCKLE, 1},     {'r', {0, 1, 0}, 100, PK_SCREWBALL, 1},
      {'r', {1, 1, 0}, 1, PK_NONE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << " " << c.held[0] << c.held[1] << c.held[2] << " draw " << c.draw);
    const i32 kind = c.group == 's'   ? PlayerGen_SoftPitchFor(c.held, c.draw)
                     : c.group == 'h' ? PlayerGen_HardPitchFor(c.held, c.draw)
                                      : PlayerGen_RarePitchFor(c.held, c.draw);
    EXPECT_EQ(kind, c.kind);
    // The public picker takes its draws from the franchise generator.
    Rand_Seed(&gRandSecond, 5);
    RandGen expected = gRandSecond;
    for (u32 i = 0; i < c.draws; ++i) Rand_Int(&expected);
    if (c.group == 's')
      PlayerGen_PickSoftPitch(c.held[0], c.held[1], c.held[2]);
    else if (c.group == 'h')
      PlayerGen_PickHardPitch(c.held[0], c.held[1], c.held[2]);
    else
      PlayerGen_PickRarePitch(c.held[0], c.held[1]);
    EXPECT_EQ(Rand_Int(&gRandSecond), Rand_Int(&expected));
  }
}

TEST(PlayerGenTest, StylesAndTheirExtraPitches) {
  struct Case {
    const char* what;
    i32 style;
    std::vector<i32> draws;
    std::vector<i32> kinds;
    u32 used;
  };
  const Case cases[] = {
      // Soft (p = 1), r even: the Slider beside the Changeup; soft again:
      // the Curveball without a draw; the third draw's soft group is held.
      {"style 1, three soft draws", 1, {0, 0, 0, 0}, {PK_FASTBALL, PK_CHANGEUP, PK_SLIDER, PK_CURVEBALL}, 4},
      // Second draw p = 96 adds nothing, third p = 10 is hard, p = 1 the
      // Splitter (the Sinker held); no first draw is made.
      {"style 7", 7, {95, 9, 0}, {PK_FASTBALL, PK_CURVEBALL, PK_SINKER, PK_SPLITTER}, 3},
      // Two first draws in the rare group (p = 99, 100), the second's
      // picker takes the other rare pitch; the second extra draw: nothing.
      {"style 0, both rare pitches", 0, {98, 0, 99, 0, 95}, {PK_FASTBALL, PK_SCREWBALL, PK_KNUCKLE}, 5},
      // Four presets and draws fill all five slots.
      {"style 9, five pitches", 9, {0, 4, 0}, {PK_FASTBALL, PK_SINKER, PK_SLIDER, PK_CURVEBALL, PK_CHANGEUP}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerGenDraws d{c.draws.data(), static_cast<u32>(c.draws.size())};
    i8 kinds[5];
    const i32 count = PlayerGen_BuildRepertoire(c.style, d, kinds);
    ASSERT_EQ(count, static_cast<i32>(c.kinds.size()));
    for (i32 k = 0; k < 5; ++k) EXPECT_EQ(kinds[k], k < count ? c.kinds[static_cast<size_t>(k)] : PK_NONE) << k;
    EXPECT_EQ(d.used, c.used);
  }
}

TEST(PlayerGenTest, UsageSortAndDerivedBytes) {
  PlayerRecord r = Fresh(1);
  const i32 types[5] = {PK_FASTBALL, PK_SLIDER, PK_CHANGEUP, PK_NONE, PK_NONE};
  for (i32 k = 0; k < 5; ++k) PR_SetI8(&r, PLAYER_PITCH_SLOTS[k][PSF_TYPE], types[k]);
  const i32 weights[5] = {100, 90, 60, 40, 20};
  PlayerGen_SetPitchUsage(&r, weights);
  const i32 usage[5] = {32, 29, 19, 12, 6};  // sum 98; the empty slots too
  for (i32 k = 0; k < 5; ++k) EXPECT_EQ(SlotField(r, k, PSF_USAGE), usage[k]) << k;

  // Sums 150, 200, 200: the two equal sums keep their order ahead of the
  // first; the usage bytes stay where they were.
  const i32 control[3] = {50, 70, 60}, movement[3] = {50, 50, 60}, speed[3] = {50, 80, 80};
  for (i32 k = 0; k < 3; ++k) {
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[k][PSF_CONTROL], control[k]);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[k][PSF_MOVEMENT], movement[k]);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[k][PSF_SPEED], speed[k]);
  }
  PlayerGen_SortPitchSlots(&r);
  const i32 sortedTypes[5] = {PK_SLIDER, PK_CHANGEUP, PK_FASTBALL, PK_NONE, PK_NONE};
  const i32 sortedControl[3] = {70, 60, 50};
  for (i32 k = 0; k < 5; ++k) {
    EXPECT_EQ(SlotField(r, k, PSF_TYPE), sortedTypes[k]) << k;
    EXPECT_EQ(SlotField(r, k, PSF_USAGE), usage[k]) << k;
  }
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(SlotField(r, k, PSF_CONTROL), sortedControl[k]) << k;

  struct Derived {
    i32 b328, b329, b220, b221;
  };
  for (const Derived& d : {Derived{100, 0, 0, 12}, Derived{0, 100, 18, 7}, Derived{45, 50, 10, 9}}) {
    PR_SetI8(&r, PR_PITCH_RATING_6, d.b328);
    PR_SetI8(&r, PR_PITCH_RATING_7, d.b329);
    PlayerGen_DerivePitcherFields(&r);
    EXPECT_EQ(B(r, PR_WALK_FACTOR), d.b220) << d.b328;
    EXPECT_EQ(B(r, PR_STRIKEOUT_FACTOR), d.b221) << d.b329;
  }
  PlayerRecord hitter = Fresh(4);
  PR_SetI8(&hitter, PR_WALK_FACTOR, 55);
  PlayerGen_DerivePitcherFields(&hitter);
  EXPECT_EQ(B(hitter, PR_WALK_FACTOR), 55);  // pitchers only
}

// A velocity of 100 makes a 101-mph fastball: the sharpening clamps it to
// 100 when it is the best pitch and leaves it otherwise (unless last).
TEST(PlayerGenTest, AFastballOf101MphAndTheSharpening) {
  Rand_Seed(&gRandSecond, 17);
  PlayerRecord best = Fresh(1);
  const i32 types[5] = {PK_FASTBALL, PK_CURVEBALL, PK_NONE, PK_NONE, PK_NONE};
  for (i32 k = 0; k < 5; ++k) PR_SetI8(&best, PLAYER_PITCH_SLOTS[k][PSF_TYPE], types[k]);
  PlayerGen_SetSpeedsFromVelocity(&best, 100);
  EXPECT_EQ(SlotField(best, 0, PSF_SPEED), 101);
  EXPECT_EQ(SlotField(best, 1, PSF_SPEED), 88);  // 69 + 19
  EXPECT_EQ(SlotField(best, 2, PSF_SPEED), 0);
  PlayerGen_SortPitchSlots(&best);
  ASSERT_EQ(SlotField(best, 0, PSF_TYPE), PK_FASTBALL);
  PlayerGen_SharpenRepertoire(&best, 0.15f);
  EXPECT_EQ(SlotField(best, 0, PSF_SPEED), 100);

  PlayerRecord middle = Fresh(1);
  const i32 middleTypes[5] = {PK_CURVEBALL, PK_FASTBALL, PK_CHANGEUP, PK_NONE, PK_NONE};
  for (i32 k = 0; k < 5; ++k) PR_SetI8(&middle, PLAYER_PITCH_SLOTS[k][PSF_TYPE], middleTypes[k]);
  PlayerGen_SetSpeedsFromVelocity(&middle, 100);
  PR_SetI8(&middle, PLAYER_PITCH_SLOTS[0][PSF_CONTROL], 100);
  PR_SetI8(&middle, PLAYER_PITCH_SLOTS[0][PSF_MOVEMENT], 100);
  PlayerGen_SortPitchSlots(&middle);
  ASSERT_EQ(SlotField(middle, 1, PSF_TYPE), PK_FASTBALL);
  PlayerGen_SharpenRepertoire(&middle, 0.15f);
  EXPECT_EQ(SlotField(middle, 1, PSF_SPEED), 101);
  f32 lo = 0, hi = 0;
  Pitcher_GetPitchSpeedRange(PK_FASTBALL, &lo, &hi);
  EXPECT_GE(hi, 101.0f);  // so the generator's last clamp keeps it
  // A knuckleball thrown slower than its type allows.
  PR_SetI8(&middle, PLAYER_PITCH_SLOTS[2][PSF_TYPE], PK_KNUCKLE);
  PlayerGen_SetSpeedsFromVelocity(&middle, 0);
  EXPECT_EQ(SlotField(middle, 2, PSF_SPEED), 54);
}

TEST(PlayerGenTest, PitchersKeepToTheirArchetypesAndPitchRanges) {
  Rand_Seed(&gRandSecond, 1122);
  constexpr int kPitchers = 10000;
  std::map<i32, int> count;
  std::map<i32, int> pitches;
  for (int i = 0; i < kPitchers; ++i) {
    PlayerRecord r = Fresh(1);
    PlayerGen_GeneratePitcher(&r);
    const i32 a = B(r, PR_ARCHETYPE);
    ASSERT_GE(a, 28);
    ASSERT_LE(a, 30);
    ++count[a];
    int held = 0;
    bool seenEmpty = false;
    bool kinds[PK_GENERATED_KINDS] = {};
    for (i32 k = 0; k < 5; ++k) {
      const i32 type = SlotField(r, k, PSF_TYPE);
      if (type == PK_NONE) {
        seenEmpty = true;
        ASSERT_EQ(SlotField(r, k, PSF_SPEED), 0);
        continue;
      }
      ASSERT_FALSE(seenEmpty) << "a pitch after an empty slot";
      ASSERT_LT(type, PK_GENERATED_KINDS);
      ASSERT_FALSE(kinds[type]) << "pitch " << type << " twice";
      kinds[type] = true;
      ++held;
      f32 lo = 0, hi = 0;
      Pitcher_GetPitchSpeedRange(type, &lo, &hi);
      ASSERT_GE(SlotField(r, k, PSF_SPEED), static_cast<i32>(lo)) << "type " << type;
      ASSERT_LE(SlotField(r, k, PSF_SPEED), static_cast<i32>(hi)) << "type " << type;
      for (i32 field : {PSF_CONTROL, PSF_MOVEMENT}) {
        ASSERT_GE(SlotField(r, k, field), 0);
        ASSERT_LE(SlotField(r, k, field), 100);
      }
    }
    ASSERT_TRUE(kinds[PK_FASTBALL]);
    ASSERT_GE(held, 2);
    ASSERT_LE(held, 5);
    ++pitches[held];
    for (u16 at : {PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4,
                   PR_PITCH_RATING_5}) {
      ASSERT_GE(B(r, at), 0);
      ASSERT_LE(B(r, at), 100);
    }
    PlayerRecord derived = r;
    PlayerGen_DerivePitcherFields(&derived);
    ASSERT_EQ(B(derived, PR_WALK_FACTOR), B(r, PR_WALK_FACTOR));
    ASSERT_EQ(B(derived, PR_STRIKEOUT_FACTOR), B(r, PR_STRIKEOUT_FACTOR));
    ASSERT_EQ(B(r, PR_COACHED_ATTR_A) + B(r, PR_COACHED_ATTR_B) + B(r, PR_COACHED_ATTR_C), 100);
  }
  EXPECT_NEAR(100.0 * count[28] / kPitchers, 25.0, 1.5);
  EXPECT_NEAR(100.0 * count[29] / kPitchers, 15.0, 1.5);
  EXPECT_NEAR(100.0 * count[30] / kPitchers, 60.0, 1.5);
  // Every style adds at least two pitches to the fastball.
  EXPECT_EQ(pitches[2], 0);
  for (int n = 3; n <= 5; ++n) EXPECT_GT(pitches[n], 0) << n << " pitches";
}

// The digests of 1,000 seeded players per position pin every draw's order
// and arithmetic; both compilers and every run must agree.
// VARDLE_UPDATE_GOLDEN=1 rewrites the file after a deliberate change.
TEST(PlayerGenTest, SeededRunsGiveTheGoldenRecords) {
  ASSERT_EQ(Sha256Hex({'a', 'b', 'c'}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::ostringstream got;
  for (i32 position = 1; position <= 9; ++position) {
    Rand_Seed(&gRandSecond, static_cast<u32>(1000 + position));
    std::vector<u8> bytes;
    for (int i = 0; i < 1000; ++i) {
      PlayerRecord r = Fresh(position);
      GeneratorOf(position)(&r);
      bytes.insert(bytes.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
    }
    got << "position " << position << " " << Sha256Hex(bytes) << "\n";
  }
  const std::string path = VARDLE_SOURCE_DIR "/tests/roster/golden/playergen_digests.txt";
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(path) << got.str();
  std::ifstream in(path);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got.str(), want.str()) << "the generated records differ from " << path
                                   << " (VARDLE_UPDATE_GOLDEN=1 rewrites it)";
}

}  // namespace
