// The scene layer's collision queries: the grid calls back exactly what a
// pass over every triangle calls back; line and sphere distances; sectors
// and their user data; the world reader refuses corners that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "park_fixture.h"
#include "platform/kit/kit_collision.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"

namespace {

// Runs line and sphere queries against triangle worlds and checks what reaches the callback. Calls
// performs one query with the grid on or off, Record appends an index and a distance for each
// triangle reported, and the resulting lists are compared in order, the distances bit for bit in
// effect rather than within a tolerance. Hand-made worlds come from SmallWorld, large ones from
// the park fixture. The remaining tests look at the single sector of a world and at reading a
// patched world stream.
struct Call {
  i32 index;
  f32 distance;
  bool operator==(const Call& o) const { return index == o.index && distance == o.distance; }
};

// Returns the triangle it was given because a null return ends the pass, and Calls needs the full
// list.
KitCollTriangle* Record(KitIntersection*, KitWorldSector*, KitCollTriangle* t, f32 distance, void* data) {
  static_cast<std::vector<Call>*>(data)->push_back({t->index, distance});
  return t;
}

// Takes the query by value, as the pass wants a pointer that is not const. The grid is switched
// back on before returning, so code that queries the world directly afterwards, such as the stop
// test, runs with the grid.
std::vector<Call> Calls(KitWorld* w, KitIntersection is, int grid) {
  std::vector<Call> calls;
  Kit_WorldUseCollisionGrid(w, grid);
  Kit_WorldForAllIntersections(w, &is, Record, &calls);
  Kit_WorldUseCollisionGrid(w, 1);
  return calls;
}

KitIntersection Line(KitV3 a, KitV3 b) {
  KitIntersection is{};
  is.type = KIT_INTERSECT_LINE;
  is.line = {a, b};
  return is;
}
KitIntersection Sphere(KitV3 c, f32 r) {
  KitIntersection is{};
  is.type = KIT_INTERSECT_SPHERE;
  is.sphere = {c, r};
  return is;
}

// A world of the given corners and triangles (user word i + 1 each).
KitWorld* SmallWorld(const std::vector<KitV3>& v, const std::vector<KitTriangle>& t) {
  const f32 lo[3] = {-100, -100, -100}, hi[3] = {100, 100, 100};
  KitWorld* w = Kit_WorldCreate(lo, hi);
  std::vector<u32> user;
  for (size_t i = 0; i < t.size(); ++i) user.push_back(static_cast<u32>(i + 1));
  KitMaterial* m = Kit_MaterialCreate();
  EXPECT_EQ(Kit_WorldSetGeometry(w, v.data(), static_cast<i32>(v.size()), t.data(), user.data(),
                                 static_cast<i32>(t.size()), &m, 1), 1);
  return w;
}

class KitCollisionParks : public ::testing::TestWithParam<const char*> {};

// Equal vectors mean the same triangles, in the same order, with the same distances. The fixed
// seed gives the same queries on each run with a given standard library, so a failing query number
// can be repeated.
TEST_P(KitCollisionParks, GridCallsEqualAPassOverEveryTriangle) {
  std::string error;
  KitWorld* w = ParkFixture_MakeWorld(GetParam(), 0.0f, &error);
  ASSERT_NE(w, nullptr) << error;
  i32 cx, cy;
  f32 size;
  Kit_WorldGetCollisionGrid(w, &cx, &cy, &size);
  EXPECT_GT(cx * cy, 100) << "a real grid";
  std::mt19937 rng(26);
  std::uniform_real_distribution<f32> xy(-120.0f, 520.0f), z(-5.0f, 70.0f), r(0.1f, 12.0f);
  std::uniform_real_distribution<f32> heading(0.0f, 6.2831853f);
  int touched = 0;
  for (int i = 0; i < 300; ++i) {
    // Free lines, vertical ground probes, horizontal wall rays and spheres.
    const KitV3 a{xy(rng), xy(rng), z(rng)};
    // The angle covers a full turn, so the ray built from it ends 600 units away in plan, in
    // whatever direction was drawn.
    const f32 h = heading(rng);
    const KitIntersection cases[] = {
        Line(a, KitV3{xy(rng), xy(rng), z(rng)}),
        Line(KitV3{a.x, a.y, 20.0f}, KitV3{a.x, a.y, -20.0f}),
        Line(KitV3{a.x, a.y, 1.0f}, KitV3{a.x + 600.0f * std::cos(h), a.y + 600.0f * std::sin(h), a.z}),
        Sphere(a, r(rng)),
        Sphere(KitV3{a.x, a.y, 0.5f}, 2.51f),
    };
    for (const KitIntersection& is : cases) {
      const std::vector<Call> grid = Calls(w, is, 1), all = Calls(w, is, 0);
      ASSERT_EQ(grid, all) << GetParam() << " query " << i << " type " << is.type;
      touched += !all.empty();
    }
  }
  // 300 rounds of five queries make 1,500 comparisons. Without this floor the test could pass on
  // empty lists alone.
  EXPECT_GT(touched, 500) << "many queries touch something";
  Kit_WorldDestroy(w);
}

INSTANTIATE_TEST_SUITE_P(SampleBallparks, KitCollisionParks, ::testing::Values("riverside", "harbor"));

TEST(KitCollision, DegenerateTrianglesNeverTouch) {
  // 0: a real triangle in z = 0; 1: three corners on a line; 2: a repeated
  // corner; 3: a point.
  KitWorld* w = SmallWorld({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 0, 0}, {2, 2, 0}},
                           {{{0, 1, 2}, 0}, {{0, 3, 1}, 0}, {{0, 0, 2}, 0}, {{4, 4, 4}, 0}});
  for (int grid : {1, 0}) {
    // The line goes through (2, 2, 0), inside triangle 0 and exactly on the point triangle 3, so a
    // point that counted as a hit would make two calls.
    const std::vector<Call> down = Calls(w, Line({2, 2, 5}, {2, 2, -5}), grid);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].index, 0);
    // Runs along the edge y = 0, in the plane of triangle 0 and on top of triangle 1. The number
    // of calls is left open; only their index is fixed.
    const std::vector<Call> along = Calls(w, Line({-1, 0, 0}, {11, 0, 0}), grid);
    for (const Call& c : along) EXPECT_EQ(c.index, 0) << "only the real triangle";
    // The ball reaches all four: its centre is 1 from the line of triangle 1, 2 from the edge x =
    // 0 of triangle 2 and 1 from the point (2, 2). One call therefore shows the other three were
    // rejected for their shape, not their distance.
    const std::vector<Call> ball = Calls(w, Sphere({2, 1, 0}, 5.0f), grid);
    ASSERT_EQ(ball.size(), 1u);
    EXPECT_EQ(ball[0].index, 0);
  }
  Kit_WorldDestroy(w);
}

// A line reports how far along it the hit lies: from z 4 to z -4 the plane is 4 / 8 = 0.5. A
// sphere reports distance over radius: 2 above the face with radius 4 is 2 / 4 = 0.5, and 3 from
// the corner at the origin is 0.75.
TEST(KitCollision, DistancesAreLineFractionsAndSphereDistancesOverTheRadius) {
  KitWorld* w = SmallWorld({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{{0, 1, 2}, 0}});
  struct Case {
    KitIntersection is;
    int hits;
    f32 distance;
  };
  const Case cases[] = {
      // query                                   hits  distance
      {Line({1, 1, 4}, {1, 1, -4}), 1, 0.5f},
      {Line({1, 1, -4}, {1, 1, 4}), 1, 0.5f},  // both sides
      {Line({1, 1, 8}, {1, 1, 0}), 1, 1.0f},   // ends on it
      {Line({1, 1, 8}, {1, 1, 1}), 0, 0.0f},   // stops short
      {Line({9, 9, 1}, {9, 9, -1}), 0, 0.0f},  // beside it
      {Line({1, 1, 0}, {1, 1, 0}), 0, 0.0f},   // no length
      {Sphere({1, 1, 2}, 4.0f), 1, 0.5f},
      {Sphere({1, 1, 4}, 4.0f), 1, 1.0f},      // a touch
      {Sphere({1, 1, 4.5f}, 4.0f), 0, 0.0f},
      {Sphere({-3, 0, 0}, 4.0f), 1, 0.75f},    // nearest a corner
      {Sphere({1, 1, 0}, 0.0f), 0, 0.0f},      // no radius
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const std::vector<Call> calls = Calls(w, cases[i].is, 1);
    ASSERT_EQ(static_cast<int>(calls.size()), cases[i].hits) << "case " << i;
    // Rows without hits have no first call to read; their distance column is only filler.
    if (cases[i].hits) {
      EXPECT_FLOAT_EQ(calls[0].distance, cases[i].distance) << "case " << i;
    }
  }
  Kit_WorldDestroy(w);
}

// Counts its calls and stops the pass at once, so the count shows how many calls were made after
// the null return.
KitCollTriangle* StopAtFirst(KitIntersection*, KitWorldSector*, KitCollTriangle*, f32, void* data) {
  ++*static_cast<int*>(data);
  return nullptr;
}

TEST(KitCollision, CallbacksComeInAscendingIndexAndANullReturnStops) {
  // Three stacked triangles, listed top first.
  KitWorld* w = SmallWorld({{0, 0, 3}, {10, 0, 3}, {0, 10, 3}, {0, 0, 2}, {10, 0, 2}, {0, 10, 2}, {0, 0, 1},
                            {10, 0, 1}, {0, 10, 1}},
                           {{{6, 7, 8}, 0}, {{0, 1, 2}, 0}, {{3, 4, 5}, 0}});
  // The corners are listed top first, but triangle 0 uses corners 6 to 8 at z 1. By index the
  // distances are 3 / 4, 1 / 4 and 2 / 4, so an order by distance would fail here.
  const std::vector<Call> calls = Calls(w, Line({1, 1, 4}, {1, 1, 0}), 1);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].index, 0);
  EXPECT_EQ(calls[1].index, 1);
  EXPECT_EQ(calls[2].index, 2);
  EXPECT_FLOAT_EQ(calls[0].distance, 0.75f);
  int n = 0;
  KitIntersection is = Line({1, 1, 4}, {1, 1, 0});
  Kit_WorldForAllIntersections(w, &is, StopAtFirst, &n);
  EXPECT_EQ(n, 1);
  Kit_WorldDestroy(w);
}

// Returns the sector so that the pass goes on; a second sector would then show in the size of the
// list.
KitWorldSector* CountSector(KitWorldSector* s, void* data) {
  static_cast<std::vector<KitWorldSector*>*>(data)->push_back(s);
  return s;
}

// The expected values follow from the input: polygon 1 is {1, 3, 2}, so its middle corner is 3,
// corner 3 has x 10, and its user word is index 1 plus 1.
TEST(KitCollision, OneSectorCarriesThePolygonsAndTheirUserWords) {
  KitWorld* w = SmallWorld({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {{{0, 1, 2}, 0}, {{1, 3, 2}, 0}});
  std::vector<KitWorldSector*> sectors;
  Kit_WorldForAllSectors(w, CountSector, &sectors);
  ASSERT_EQ(sectors.size(), 1u);
  KitWorldSector* s = sectors[0];
  EXPECT_EQ(Kit_SectorGetWorld(s), w);
  EXPECT_EQ(Kit_SectorGetNumPolygons(s), 2);
  EXPECT_EQ(Kit_SectorGetNumVertices(s), 4);
  EXPECT_EQ(Kit_SectorGetPolygons(s)[1].v[1], 3);
  EXPECT_EQ(Kit_SectorGetVertices(s)[3].x, 10.0f);
  EXPECT_EQ(Kit_SectorGetNumUserDataArrays(s), 1);
  EXPECT_STREQ(Kit_SectorGetUserDataArrayName(s, 0), "Collision.CollisionPoly");
  EXPECT_EQ(Kit_SectorGetUserDataArray(s, 0)[1], 2u);
  EXPECT_EQ(Kit_SectorGetUserDataArray(s, 1), nullptr);
  const f32 lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
  KitWorld* empty = Kit_WorldCreate(lo, hi);
  sectors.clear();
  Kit_WorldForAllSectors(empty, CountSector, &sectors);
  EXPECT_TRUE(sectors.empty()) << "no geometry, no sector";
  Kit_WorldDestroy(empty);
  Kit_WorldDestroy(w);
}

TEST(KitCollision, TheReaderRefusesCornersThatAreNotFinite) {
  KitWorld* w = SmallWorld({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{{0, 1, 2}, 0}});
  KitStream* out = Kit_StreamOpenMemoryWrite();
  ASSERT_EQ(Kit_WorldStreamWrite(w, out), 1);
  u32 size = 0;
  const u8* data = Kit_StreamGetMemory(out, &size);
  // Copied because the bytes belong to the stream, which is closed on the next line.
  const std::vector<u8> good(data, data + size);
  Kit_StreamClose(out);
  Kit_WorldDestroy(w);
  // WORLD header 16, STRUCT header 16, box 24, counts 8: the first corner's x.
  const size_t corner = 16 + 16 + 24 + 8;
  // The finite 1.0 is the control: the same patch in the same place must still read, so a refusal
  // is due to the value and not to the patching.
  for (f32 bad : {NAN, INFINITY, -INFINITY, 1.0f}) {
    std::vector<u8> bytes = good;
    WriteLEF32(bytes.data() + corner + 4, bad);
    KitStream* in = Kit_StreamOpenMemory(bytes.data(), static_cast<u32>(bytes.size()));
    u32 length = 0;
    ASSERT_EQ(Kit_StreamFindChunk(in, KIT_CHUNK_WORLD, &length, nullptr), 1);
    KitWorld* read = Kit_WorldStreamRead(in, length);
    EXPECT_EQ(read != nullptr, std::isfinite(bad)) << bad;
    Kit_WorldDestroy(read);
    Kit_StreamClose(in);
  }
}

}  // namespace
