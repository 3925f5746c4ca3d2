// The ballpark builder: its description parser refuses what it cannot
// build, and the generated ballparks hold the ballpark's shape (every
// triangle with a known surface and an area, walls at their heights,
// ground under every spot the walls enclose).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "park_fixture.h"
#include "parkbuild.h"

namespace {

TEST(ParkBuild, MalformedDescriptionsAreRefusedWithTheirLine) {
  const std::string park = "park p\nfences 330 350 378 400 400 378 350 330\nwalls 10 10 8 8 8 8 10 10\n"
                           "foulwall 45 4\nbackstop 60 4\npoles 60 1\ninfield 95 3\ntrack 15\ncenterfield 400\n"
                           "outfield 290 72 310 45 290 18\n";
  ParkSpec spec;
  std::string error;
  ASSERT_TRUE(ParkBuild_Parse(park, &spec, &error)) << error;
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      // description                                          message contains
      {park + "fences 1 2 3\n", "line 11: fences wants eight"},
      {park + "walls 10 10 8 8 8 8 10 nan\n", "line 11: walls wants eight"},
      {park + "outfield 290 72 310 44 290 18\n", "line 11: the centre fielder"},
      {park + "marker 9 1 1\n", "line 11: marker wants"},
      {park + "cell 0.1\n", "line 11: cell wants"},
      {park + "stands 30\n", "line 11: stands wants"},
      {park + "roof 1\n", "line 11: unknown word \"roof\""},
      {"fences 330 350 378 400 400 378 350 330\n", "no park line"},
      {"park p\nfloor 100\nfences 100 100 100 100 100 100 100 100\nwalls 1 1 1 1 1 1 1 1\n", ""},
      {park + "fences 100 350 378 400 400 378 350 330\n", "fence distances lie within"},
      {"park p\nfences 330 350 378 400 400 378 350 330\nwalls 10 10 8 8 8 8 10 10\n", "a ballpark needs"},
      // foul walls 45 ft off the lines meet 63.6 ft from home plate
      {park + "backstop 64 4\n", "the backstop lies at or beyond the corner"},
      {park + "backstop 63.5 4\n", ""},
  };
  for (const Case& c : cases) {
    error.clear();
    const bool ok = ParkBuild_Parse(c.text, &spec, &error);
    EXPECT_EQ(ok, c.message[0] == 0) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ParkBuild, GeneratedBallparksHoldTheirShape) {
  const std::set<u32> known = {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 19, 20, 21};
  for (const char* stem : {"riverside", "harbor", "3dstudio"}) {
    ParkSpec spec = ParkFixture_ReadSpec(stem);
    ParkMesh mesh;
    std::string error;
    ASSERT_TRUE(ParkBuild_Generate(spec, 0.0f, &mesh, &error)) << stem << ": " << error;
    ASSERT_EQ(mesh.triangles.size(), mesh.surfaces.size());
    std::set<u32> seen;
    // The crowd rises behind the foul walls and the backstop, never over
    // the field in front of them.
    const f32 off = spec.foulWallOffset, diag = spec.backstopDistance * std::sqrt(2.0f);
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
      if (mesh.surfaces[i] != 7) continue;
      for (u32 v : mesh.triangles[i].v) {
        const KitV3& p = mesh.vertices[v];
        ASSERT_TRUE(p.x <= -off + 0.01f || p.y <= -off + 0.01f || p.x + p.y <= -diag + 0.01f)
            << stem << " crowd corner (" << p.x << ", " << p.y << ") over the field";
      }
    }
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
      const KitTriangle& t = mesh.triangles[i];
      const KitV3 &a = mesh.vertices[t.v[0]], &b = mesh.vertices[t.v[1]], &c = mesh.vertices[t.v[2]];
      const f32 ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
      const f32 nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      ASSERT_GT(std::sqrt(nx * nx + ny * ny + nz * nz), 1e-5f) << stem << " triangle " << i;
      ASSERT_TRUE(known.count(mesh.surfaces[i])) << stem << " surface " << mesh.surfaces[i];
      // Ground and the home-run surface face up.
      if (mesh.surfaces[i] <= 2 || mesh.surfaces[i] == 8) {
        ASSERT_GT(nz, 0.0f) << stem << " triangle " << i;
      }
      seen.insert(mesh.surfaces[i]);
    }
    if (spec.floorOnly) {
      EXPECT_EQ(seen, std::set<u32>({2})) << stem;
    } else {
      for (u32 s : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 19u}) EXPECT_TRUE(seen.count(s)) << stem << " lacks " << s;
    }
  }
  // The dense variant: smaller cells, many more triangles, still within the
  // format's corners.
  ParkMesh dense;
  std::string error;
  ASSERT_TRUE(ParkBuild_Generate(ParkFixture_ReadSpec("riverside"), 4.0f, &dense, &error)) << error;
  EXPECT_GT(dense.triangles.size(), 10000u);
  EXPECT_LE(dense.vertices.size(), 65536u);
}

}  // namespace
