// The ballpark database and the markers.
#include <cmath>

#include "stadium_support.h"
#include "support/halt_catcher.h"
#include "support/marker_world.h"

namespace {

TEST_F(StadiumTest, RowsByIndexWithTheDefaultAndTheOutsideRule) {
  LoadDB({{"STADIUMDB.stats", StadiumFixture_Table()}});
  ASSERT_EQ(Stadium_GetCount(), 30);
  struct Case {
    i32 index;
    i32 row;
  };
  // Index -1 asks for the default, row 20. Anything else outside 0 to 29 falls back to row 0,
  // including 30, the first index past the end, and -2, which must not be taken for a second
  // default.
  const Case cases[] = {
      // index  row read
      {0, 0}, {1, 1}, {29, 29}, {-1, 20}, {40, 0}, {30, 0}, {-2, 0},
  };
  // Rows are compared by address, which relies on the records lying one after another in row
  // order; equal contents in two rows could not hide a wrong pick.
  const StadiumRecord* row0 = Stadium_GetRecord(0);
  for (const Case& c : cases)
    EXPECT_EQ(Stadium_GetRecord(c.index), row0 + c.row) << "index " << c.index;
  EXPECT_STREQ(Stadium_GetName(Stadium_GetRecord(-1)), "Riverside Park");
  EXPECT_STREQ(Stadium_GetPath(Stadium_GetRecord(-1)), "riverside");
  EXPECT_STREQ(Stadium_GetPath(Stadium_GetRecord(1)), "harbor");
}

TEST_F(StadiumTest, RowsCarryTheirParksNumbers) {
  LoadDB({{"STADIUMDB.stats", StadiumFixture_Table()}});
  // Every row: fences, walls, centre field and outfield rows from its park.
  for (i32 i = 0; i < Stadium_GetCount(); ++i) {
    const StadiumRecord* r = Stadium_GetRecord(i);
    // The expected numbers are read again from the park that the row's own path names, so a row
    // paired with another park's numbers fails here.
    const ParkSpec park = ParkFixture_ReadSpec(Stadium_GetPath(r));
    for (int k = 0; k < 8; ++k) {
      // The cast drops any fraction in the park's figure, because the getters are compared as
      // whole numbers.
      EXPECT_EQ(Stadium_GetFenceDistance(r, k), static_cast<i32>(park.fences[k])) << "row " << i << " fence " << k;
      EXPECT_EQ(Stadium_GetWallHeight(r, k), static_cast<i32>(park.walls[k])) << "row " << i << " wall " << k;
    }
    EXPECT_EQ(Stadium_GetCentreFieldDepth(r), park.centreFieldDepth) << "row " << i;
    EXPECT_TRUE(r->bytes[STADIUM_ROOF] == 'O' || r->bytes[STADIUM_ROOF] == 'D') << "row " << i;
    // Outfield rows: 0 normal, 1 in by 35 ft, 2 back by 20 ft, 3-8 as 0;
    // the centre fielder at 45 degrees in every row.
    const i32 shift[9] = {0, -35, 20, 0, 0, 0, 0, 0, 0};
    for (u32 row = 0; row < STADIUM_OUTFIELD_ROWS; ++row) {
      for (int f = 0; f < 3; ++f) {
        // Each fielder takes 4 bytes in a row: a little-endian 16-bit distance at 0 and a signed
        // angle byte at 2. With a park distance of 300, row 1 must hold 265 and row 2 must hold
        // 320.
        const u8* g = r->bytes + STADIUM_OUTFIELD + row * STADIUM_OUTFIELD_ROW_SIZE + 4 * f;
        EXPECT_EQ(static_cast<i16>(ReadLE16(g)), park.outfield[f].distance + shift[row]) << i << "/" << row;
        EXPECT_EQ(static_cast<i8>(g[2]), park.outfield[f].angle) << i << "/" << row;
      }
    }
  }
  const StadiumRecord* riverside = Stadium_GetRecord(-1);
  // Written out by hand, since the loop above would still pass if the table and the park shared
  // the same wrong figure.
  const i32 fences[8] = {330, 350, 378, 400, 400, 378, 350, 330};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Stadium_GetFenceDistance(riverside, k), fences[k]);
}

TEST_F(StadiumTest, TheCentreFielderIsShadedByTheBattersSide) {
  // A record filled by hand is enough here, as the spot is worked out from the record passed in;
  // no database is loaded.
  StadiumRecord r{};
  u8* g = r.bytes + STADIUM_OUTFIELD + 4;  // row 0, centre fielder
  WriteLE16(g, 400);
  g[2] = 45;
  struct Case {
    int left;
    f32 degrees;
  };
  // A stored 45 becomes 46 degrees with left 0 and 44 with left 1, at an unchanged distance of
  // 400. The factor below turns degrees into radians.
  for (const Case& c : {Case{0, 46.0f}, Case{1, 44.0f}}) {
    f32 spot[3];
    Stadium_GetOutfieldSpot(&r, 0, 1, c.left, spot);
    const f32 a = c.degrees * 0.017453292f;
    EXPECT_FLOAT_EQ(spot[0], 400.0f * std::cos(a)) << c.left;
    EXPECT_FLOAT_EQ(spot[1], 400.0f * std::sin(a)) << c.left;
    EXPECT_EQ(spot[2], 0.0f);
  }
  g[2] = 47;  // only exactly 45 is shaded
  f32 spot[3];
  Stadium_GetOutfieldSpot(&r, 0, 1, 1, spot);
  // Taking the angle back from the spot shows that 47 stays 47 even with left set, where shading
  // would have given 46.
  EXPECT_FLOAT_EQ(std::atan2(spot[1], spot[0]), 47.0f * 0.017453292f);
}

TEST_F(StadiumTest, AMissingOrShortTableIsRefused) {
  std::vector<u8> table = StadiumFixture_Table();
  std::vector<u8> big = table;
  // The row count is the little-endian word at byte 8 of the table.
  WriteLE32(big.data() + 8, 31);  // one row more than the entry holds
  std::vector<u8> few = table;
  // Twenty rows end at index 19, so row 20, which index -1 needs, would be absent.
  WriteLE32(few.data() + 8, 20);  // no default row
  // Six bytes stop short of the row count at byte 8, so the count itself cannot be read.
  std::vector<u8> cut(table.begin(), table.begin() + 6);
  const std::vector<std::vector<DirArchiveEntry>> discs = {
      {{"TeamDB.stats", table}},
      {{"STADIUMDB.stats", big}},
      {{"STADIUMDB.stats", few}},
      {{"STADIUMDB.stats", cut}},
  };
  for (size_t i = 0; i < discs.size(); ++i) {
    EXPECT_HALT(LoadDB(discs[i])) << "disc " << i;
    // After a refusal even the default lookup must give null, not a row from a partly accepted
    // table.
    EXPECT_EQ(Stadium_GetRecord(-1), nullptr) << "disc " << i;
    // Unmounting inside the loop keeps one case's files from being found by the next.
    TestDisc_Unmount();
  }
}

TEST_F(StadiumTest, MarkersTakeTheLaterCentroidOrKeepTheirDefaults) {
  // A marker sits at the mean of its triangle's corners. The second bench triangle gives
  // (9+12+9)/3 = 10 for x and y with z 3, while the first would have given (1, 1, 0), so the
  // result shows which one was kept.
  UseWorld(MarkerWorld({
      {11, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}},       // bench home left, first
      {2, {{0, 0, 0}, {30, 0, 0}, {0, 30, 0}}},      // grass: no marker
      {11, {{9, 9, 3}, {12, 9, 3}, {9, 12, 3}}},     // bench home left again: this one wins
      {21, {{-30, 60, 0}, {-33, 60, 0}, {-30, 63, 0}}},  // dugout steps: placed though it never collides
  }));
  struct Case {
    i32 marker;
    u32 found;
    f32 x, y, z;
  };
  const Case cases[] = {
      // marker                               found  position
      {STADIUM_MARKER_BENCH_HOMELEFT, 1, 10.0f, 10.0f, 3.0f},
      {STADIUM_MARKER_DUGOUTSTEPS_AWAY, 1, -31.0f, 61.0f, 0.0f},
      {STADIUM_MARKER_BENCH_HOMERIGHT, 0, 30.0f, -50.0f, 0.0f},
      {STADIUM_MARKER_CAM_CENTERFIELD, 0, 262.5f, 290.0f, 32.5f},
  };
  for (const Case& c : cases) {
    const StadiumMarker* m = Stadium_GetMarker(c.marker);
    EXPECT_EQ(m->found, c.found) << m->name;
    const f32* p = Stadium_GetMarkerPosition(c.marker);
    EXPECT_NEAR(p[0], c.x, 1e-4f) << m->name;
    EXPECT_NEAR(p[1], c.y, 1e-4f) << m->name;
    EXPECT_NEAR(p[2], c.z, 1e-4f) << m->name;
  }
  // Only the argument's low byte counts.
  EXPECT_EQ(Stadium_GetMarkerPosition(0x100 + STADIUM_MARKER_BENCH_HOMELEFT),
            Stadium_GetMarkerPosition(STADIUM_MARKER_BENCH_HOMELEFT));
  // A set-up without a world puts every marker back to its default.
  Stadium_InitWorldFrom(nullptr);
  EXPECT_EQ(Stadium_GetMarker(STADIUM_MARKER_BENCH_HOMELEFT)->found, 0u);
  // The x of 80 is the default; a stale position from the world above would still read 10.
  EXPECT_EQ(Stadium_GetMarkerPosition(STADIUM_MARKER_BENCH_HOMELEFT)[0], 80.0f);
}

TEST_F(StadiumTest, RiversideCarriesEveryAuthoredMarker) {
  UseWorld(ParkFixture_MakeWorld("riverside"));
  const ParkSpec spec = ParkFixture_ReadSpec("riverside");
  for (const ParkMarker& pm : spec.markers) {
    bool seen = false;
    for (i32 i = 0; i < STADIUM_MARKER_COUNT; ++i) {
      const StadiumMarker* m = Stadium_GetMarker(i);
      // Markers are matched by id, not by their place in the list, and the scan runs on after a
      // match so that every entry with that id is checked.
      if (m->id != pm.id) continue;
      seen = true;
      EXPECT_EQ(m->found, 1u) << m->name;
      EXPECT_NEAR(m->pos[0], pm.x, 1.0f) << m->name;  // the centroid of a triangle of the 2-ft square
      EXPECT_NEAR(m->pos[1], pm.y, 1.0f) << m->name;
    }
    // Without this, an authored id that matches no entry would skip all the checks above and pass
    // unnoticed.
    EXPECT_TRUE(seen) << pm.id;
  }
  // Entries from 8 up have no triangle in this park, so they must stay unfound and keep their
  // defaults.
  for (i32 i = 8; i < STADIUM_MARKER_COUNT; ++i) EXPECT_EQ(Stadium_GetMarker(i)->found, 0u) << "camera spots";
}

}  // namespace
