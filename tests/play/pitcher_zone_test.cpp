#include <cmath>
#include <cstring>

#include "play/pitcher.h"
#include "play_fixture.h"

namespace {

class PitcherZone : public PlayTest {};

TEST_F(PitcherZone, ZoneCellBandEdgesFallInward) {
  struct Case {
    f32 u, v;
    i32 cell;
  };
  const Case kCases[] = {
      {0.0f, 1.0f, 7},       // v = 1 is row 1, not row 0
      {0.0f, 1.0001f, 2},
      {-1.0f, 0.0f, 11},     // u = -1 is column 1, not column 0
      {-1.0001f, 0.0f, 10},
      {0.0f, 0.0f, 12},
      {0.333f, 0.333f, 13},  // rows cut with >, columns with <: row 2, column 3
      {1.0f, -1.0f, 24},     // on the positive u and negative v edges: the outer cells
      {-2.0f, -2.0f, 20},
  };
  for (const Case& c : kCases) EXPECT_EQ(Pitcher_GetZoneCell(c.u, c.v), c.cell) << c.u << ", " << c.v;
}

TEST_F(PitcherZone, StrikeCellInsideTheZoneOnly) {
  struct Case {
    f32 u, v;
    i32 cell;
  };
  const Case kCases[] = {
      {1.0f, 1.0f, 4},  {1.01f, 0.0f, -1}, {0.0f, -1.01f, -1}, {-1.0f, -1.0f, 20},
      {0.0f, 0.0f, 12}, {0.2f, 0.2f, 13},  {-0.6f, 0.6f, 6},   {0.0f, 1.0001f, -1},
  };
  for (const Case& c : kCases) EXPECT_EQ(Pitcher_GetStrikeCell5(c.u, c.v), c.cell) << c.u << ", " << c.v;
}

TEST_F(PitcherZone, LocationCellRowsAndMirror) {
  struct Case {
    f32 u, v;
    int mirror, left;
    i32 cell;
  };
  const Case kCases[] = {
      {0.0f, -1.5f, 0, 0, 58},   // row 6
      {0.0f, -1.2f, 0, 0, 58},   // row 6 as well: no cut at -1.4
      {0.0f, 1.5f, 0, 0, 13},    // row 1: above the zone the 1.4 cut is kept
      {0.0f, 1.2f, 0, 0, 22},    // row 2
      {-1.5f, 0.0f, 0, 0, 37},   // column 1
      {-1.5f, 0.0f, 1, 0, 37},   // mirror flag, right-handed batter: kept
      {-1.5f, 0.0f, 1, 1, 43},   // left-handed batter: column 8 - 1
      {-1.5f, 0.0f, 0, 1, 37},   // no mirror flag: kept
      {1.2f, 0.0f, 0, 0, 42},    // column 6 (no cut at 1.4)
      {1.5f, 0.0f, 0, 0, 42},
      {2.5f, -2.5f, 0, 0, 80},
  };
  Place(FIELDSLOT_BATTER);
  for (const Case& c : kCases) {
    Batter()->batsLeftNow = static_cast<u32>(c.left);
    EXPECT_EQ(Pitcher_GetLocationCell9(c.u, c.v, c.mirror), c.cell) << c.u << ", " << c.v << " mirror " << c.mirror;
  }
}

TEST_F(PitcherZone, WorldAndZoneInvertEachOtherAtTheDepth) {
  Place(FIELDSLOT_BATTER);
  Batter()->zoneTop = 4.0f;  // middle 2.9, half height 1.1
  Batter()->zoneBottom = 1.8f;
  Vec3 p;
  Pitcher_ZoneToWorld(&p, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(p.x, 1.0f + 0.7071f * 0.7083333f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f - 0.7071f * 0.7083333f, 1e-6f);
  EXPECT_NEAR(p.z, 4.0f, 1e-6f);
  const f32 kCases[][3] = {{0, 0, 1}, {1, 1, 1}, {-0.7f, 0.4f, 1.5f}, {2.5f, -1.8f, 0.25f}, {-1, -1, 3}};
  for (const auto& c : kCases) {
    Pitcher_ZoneToWorld(&p, c[0], c[1], c[2]);
    EXPECT_NEAR(p.x + p.y, 2.0f * c[2], 1e-5f);
    f32 u = 9, v = 9;
    Pitcher_WorldToZone(p, &u, &v);
    // Back through the rounded 0.7071 twice: 0.7071^2 x 2 = 0.99998.
    EXPECT_NEAR(u, c[0] * 2.0f * 0.7071f * 0.7071f, 1e-5f) << c[0];
    EXPECT_NEAR(v, c[1], 1e-5f) << c[1];
    EXPECT_EQ(Pitcher_GetWorldZoneCell(p), Pitcher_GetZoneCell(u, v));
  }
  f32 u, v;
  Pitcher_ScaleZoneByMargin(1.0f, -1.0f, &u, &v, 0.7083333f, 0.55f);
  EXPECT_NEAR(u, 2.0f, 1e-6f);
  EXPECT_NEAR(v, -1.5f, 1e-6f);
}

TEST_F(PitcherZone, NoBatterUpGivesTheZoneMiddle) {
  f32 u = 9, v = 9;
  Pitcher_WorldToZone(Vec3{3.0f, 1.0f, 5.0f}, &u, &v);
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(Pitcher_GetWorldZoneCell(Vec3{3.0f, 1.0f, 5.0f}), 12);
}

TEST_F(PitcherZone, PitchSlotQueries) {
  // Without a fielding team.
  EXPECT_EQ(Pitcher_CountPitchSlots(), 0);
  EXPECT_EQ(Pitcher_GetPitchSlotType(0), -1);
  EXPECT_EQ(Pitcher_FindPitchSlot(0), 0);
  AttachSides();
  PitchingState* state = Team_GetPitchingState(FieldingTeam);
  const i8 kTypes[5] = {0, 2, -1, 7, 2};
  for (int s = 0; s < 5; ++s) state->slots[s].type = kTypes[s];
  // The batting side's record is not the one read.
  Team_GetPitchingState(BattingTeam)->slots[2].type = 5;
  EXPECT_EQ(Pitcher_CountPitchSlots(), 4);
  const struct {
    i32 slot, type;
  } kSlots[] = {{0, 0}, {1, 2}, {2, -1}, {3, 7}, {4, 2}, {5, -1}, {-1, -1}};
  for (const auto& c : kSlots) EXPECT_EQ(Pitcher_GetPitchSlotType(c.slot), c.type) << c.slot;
  const struct {
    i32 type, slot;
  } kFind[] = {{0, 0}, {2, 1}, {7, 3}, {5, 0}, {16, 0}};
  for (const auto& c : kFind) EXPECT_EQ(Pitcher_FindPitchSlot(c.type), c.slot) << c.type;
}

TEST_F(PitcherZone, PitchTypes) {
  for (i32 type : {-1, 17, 300}) EXPECT_STREQ(Pitcher_GetPitchType(type)->name, "Fastball") << type;
  EXPECT_STREQ(Pitcher_GetPitchType(12)->name, "12-6 Crv");
  EXPECT_EQ(Pitcher_GetPitchType(15)->wobble, 0.5f);
  EXPECT_EQ(Pitcher_GetPitchType(6)->spinAccel, -4000.0f);
  f32 lo, hi;
  Pitcher_GetPitchSpeedRange(0, &lo, &hi);
  EXPECT_EQ(lo, 70.0f);
  EXPECT_EQ(hi, 102.0f);
  Pitcher_GetPitchSpeedRange(5, &lo, &hi);
  EXPECT_EQ(lo, 55.0f);
  EXPECT_EQ(hi, 80.0f);
  // Every type: a NUL-terminated name, a speed range, and a left-handed axis
  // that is the right-handed one mirrored through the ground plane (the
  // knuckleball, which does not spin, keeps its axis up for both).
  for (i32 type = 0; type < PITCH_TYPE_COUNT; ++type) {
    const PitchType* t = Pitcher_GetPitchType(type);
    EXPECT_NE(std::memchr(t->name, 0, sizeof t->name), nullptr) << type;
    EXPECT_LT(t->minSpeed, t->maxSpeed) << type;
    EXPECT_EQ(t->axisLeft.x, t->axisRight.x) << type;
    EXPECT_EQ(t->axisLeft.y, t->axisRight.y) << type;
    EXPECT_EQ(t->axisLeft.z, type == 5 ? t->axisRight.z : -t->axisRight.z) << type;
  }
}

}  // namespace
