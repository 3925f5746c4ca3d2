// The ballpark's visual models and shadow ground model: what the model
// compiler is given (kit units, the crowd and scoreboard slots, prelit
// colours, a realistic size), and that picture and collision agree on
// where the dirt and the grass are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdio>
#include <set>
#include <sstream>

#include "kitbuild/kitbuild.h"
#include "park_fixture.h"
#include "parkbuild.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"

namespace {

// A mesh source read back: positions in feet with z up (from kit units),
// colours, triangles with their material, the materials' names and textures.
struct Parsed {
  std::vector<KitV3> p;
  std::vector<std::array<int, 3>> colour;
  std::vector<std::array<u32, 4>> tris;  // a, b, c, material
  std::vector<std::string> names, textures;
};

Parsed Parse(const std::string& text, bool kitUnits) {
  Parsed out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string k;
    w >> k;
    if (k == "material") {
      std::string name, tex;
      int c;
      w >> name >> c >> c >> c >> c >> c;
      w >> tex;
      out.names.push_back(name);
      out.textures.push_back(tex);
    } else if (k == "vertex") {
      f32 x, y, z, u, v;
      w >> x >> y >> z >> u >> v;
      std::string tag;
      std::array<int, 3> c = {-1, -1, -1};
      if (w >> tag && tag == "c") w >> c[0] >> c[1] >> c[2];
      out.colour.push_back(c);
      out.p.push_back(kitUnits ? KitV3{x / 30.48f, -z / 30.48f, y / 30.48f} : KitV3{x, y, z});
    } else if (k == "triangle") {
      std::array<u32, 4> t;
      w >> t[0] >> t[1] >> t[2] >> t[3];
      out.tris.push_back(t);
    }
  }
  return out;
}

// Triangles bucketed by the 10-ft squares their ground boxes touch.
struct Buckets {
  std::map<std::pair<int, int>, std::vector<size_t>> cells;
  static std::pair<int, int> Cell(f32 x, f32 y) {
    return {static_cast<int>(std::floor(x / 10)), static_cast<int>(std::floor(y / 10))};
  }
  void Add(size_t i, const KitV3& a, const KitV3& b, const KitV3& c) {
    const auto lo = Cell(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}));
    const auto hi = Cell(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
    for (int y = lo.second; y <= hi.second; ++y)
      for (int x = lo.first; x <= hi.first; ++x) cells[{x, y}].push_back(i);
  }
  const std::vector<size_t>& At(f32 x, f32 y) const {
    static const std::vector<size_t> none;
    auto it = cells.find(Cell(x, y));
    return it == cells.end() ? none : it->second;
  }
};

// Is (x, y) inside the triangle's projection on the ground (edges excluded)?
bool Inside(const KitV3& a, const KitV3& b, const KitV3& c, f32 x, f32 y) {
  auto side = [&](const KitV3& p, const KitV3& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  const f32 s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  return (s0 > 1e-3f && s1 > 1e-3f && s2 > 1e-3f) || (s0 < -1e-3f && s1 < -1e-3f && s2 < -1e-3f);
}

std::string Visual(const char* stem, int night) {
  std::string source, error;
  EXPECT_TRUE(ParkBuild_VisualSource(ParkFixture_ReadSpec(stem), night, &source, &error)) << stem << ": " << error;
  return source;
}

TEST(ParkVisual, ModelsCarryTheSlotsTheAnimatedTexturesDriveAndARealisticSize) {
  for (const char* stem : {"riverside", "harbor"}) {
    const Parsed day = Parse(Visual(stem, 0), true);
    const Parsed night = Parse(Visual(stem, 1), true);
    EXPECT_GE(day.tris.size(), 15000u) << stem;
    std::printf("%s: %zu triangles, %zu vertices\n", stem, day.tris.size(), day.p.size());
    EXPECT_LE(day.p.size(), 65536u) << stem;
    const std::set<std::string> textures(day.textures.begin(), day.textures.end());
    for (const char* t : {"c001_anm", "c002_anm", "f001_anm", "f002_anm", "grass", "dirt", "wall", "net", "seats", "board"})
      EXPECT_TRUE(textures.count(t)) << stem << " lacks " << t;
    // Every material is used, and every vertex is prelit.
    std::set<u32> used;
    for (const auto& t : day.tris) used.insert(t[3]);
    EXPECT_EQ(used.size(), day.names.size()) << stem;
    for (const auto& c : day.colour) ASSERT_GE(c[0], 0) << stem;
    // Day and night: the same shapes, other colours (darker far out at night).
    ASSERT_EQ(night.tris.size(), day.tris.size()) << stem;
    f32 far = 0;
    int farDay = 0, farNight = 0;
    for (size_t i = 0; i < day.p.size(); ++i) {
      const f32 d = std::hypot(day.p[i].x, day.p[i].y);
      if (d > far) far = d;
    }
    for (size_t i = 0; i < day.p.size(); ++i)
      if (std::hypot(day.p[i].x, day.p[i].y) > far - 40) farDay += day.colour[i][0];
    for (size_t i = 0; i < night.p.size(); ++i)
      if (std::hypot(night.p[i].x, night.p[i].y) > far - 40) farNight += night.colour[i][0];
    EXPECT_LT(farNight, farDay) << stem;
  }
  // The front end's floor: grass only.
  const Parsed floor = Parse(Visual("3dstudio", 0), true);
  for (const auto& t : floor.tris) EXPECT_EQ(floor.textures[t[3]], "grass");
}

// The picture is cleared to black: the sky is the model's own dome, all
// round the park from below the ground to overhead, pale blue by day and
// dark by night. The scoreboard's back stands behind its face: sharing its
// plane, the two fought over the depth (the face lost once the dome made
// the positions' scale coarser).
TEST(ParkVisual, TheSkyDomeClosesThePictureAndTheScoreboardFaceHasNoRivalInItsPlane) {
  for (const char* stem : {"riverside", "harbor"}) {
    const Parsed day = Parse(Visual(stem, 0), true);
    const Parsed night = Parse(Visual(stem, 1), true);
    const auto sky = std::find(day.names.begin(), day.names.end(), "sky") - day.names.begin();
    ASSERT_LT(sky, static_cast<long>(day.names.size())) << stem;
    f32 low = 0, high = 0;
    std::set<int> sectors;
    for (const auto& t : day.tris) {
      if (t[3] != static_cast<u32>(sky)) continue;
      for (int k = 0; k < 3; ++k) {
        const KitV3& v = day.p[t[k]];
        low = std::min(low, v.z);
        high = std::max(high, v.z);
        sectors.insert(static_cast<int>(std::floor((std::atan2(v.y, v.x) + 3.14159265f) / (3.14159265f / 6))));
        const auto& d = day.colour[t[k]];
        const auto& n = night.colour[t[k]];
        EXPECT_GT(d[2], d[0]) << stem << ": blue by day";
        EXPECT_LT(n[0] + n[1] + n[2], (d[0] + d[1] + d[2]) / 3) << stem << ": dark by night";
      }
    }
    EXPECT_LT(low, -100.0f) << stem << ": below the horizon";
    EXPECT_GT(high, 1400.0f) << stem << ": overhead";
    EXPECT_GE(sectors.size(), 12u) << stem << ": all round home plate";
    // The scoreboard: its face's distance out along the line to second base,
    // and the back's vertical faces above the posts.
    const auto material = [&](const char* name) {
      return static_cast<u32>(std::find(day.names.begin(), day.names.end(), name) - day.names.begin());
    };
    const f32 k = 1.0f / std::sqrt(2.0f);
    f32 face = -1;
    for (const auto& t : day.tris)
      if (t[3] == material("board")) face = std::max(face, (day.p[t[0]].x + day.p[t[0]].y) * k);
    ASSERT_GT(face, 0) << stem;
    int backs = 0;
    for (const auto& t : day.tris) {
      if (t[3] != material("post")) continue;
      const KitV3 &a = day.p[t[0]], &b = day.p[t[1]], &c = day.p[t[2]];
      if (std::min({a.z, b.z, c.z}) < 29.9f) continue;  // the posts
      const f32 nz = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(nz) > 1e-2f) continue;  // horizontal: a post's top
      ++backs;
      for (const KitV3* v : {&a, &b, &c}) EXPECT_GT((v->x + v->y) * k, face + 0.25f) << stem << ": behind the face";
    }
    EXPECT_GT(backs, 0) << stem;
  }
}

TEST(ParkVisual, PictureAndCollisionAgreeOnDirtAndGrass) {
  for (const char* stem : {"riverside", "harbor"}) {
    const ParkSpec spec = ParkFixture_ReadSpec(stem);
    ParkMesh mesh;
    std::string error;
    ASSERT_TRUE(ParkBuild_Generate(spec, 0, &mesh, &error)) << error;
    const Parsed pic = Parse(Visual(stem, 0), true);
    // Ground-level triangles of the picture (the chalk and plates lie above).
    Buckets ground, world;
    for (size_t i = 0; i < pic.tris.size(); ++i) {
      const auto& t = pic.tris[i];
      if (std::fabs(pic.p[t[0]].z) < 1e-3f && std::fabs(pic.p[t[1]].z) < 1e-3f && std::fabs(pic.p[t[2]].z) < 1e-3f)
        ground.Add(i, pic.p[t[0]], pic.p[t[1]], pic.p[t[2]]);
    }
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
      const KitTriangle& t = mesh.triangles[i];
      if (mesh.surfaces[i] <= 2) world.Add(i, mesh.vertices[t.v[0]], mesh.vertices[t.v[1]], mesh.vertices[t.v[2]]);
    }
    int checked = 0;
    for (f32 y = -60.3f; y < 420; y += 6.7f)
      for (f32 x = -60.3f; x < 420; x += 6.7f) {
        u32 surface = 0;
        for (size_t i : world.At(x, y)) {
          const KitTriangle& t = mesh.triangles[i];
          if (surface) break;
          if (Inside(mesh.vertices[t.v[0]], mesh.vertices[t.v[1]], mesh.vertices[t.v[2]], x, y)) surface = mesh.surfaces[i];
        }
        if (!surface) continue;  // outside the park or on an edge
        std::string seen;
        for (size_t i : ground.At(x, y)) {
          const auto& t = pic.tris[i];
          if (Inside(pic.p[t[0]], pic.p[t[1]], pic.p[t[2]], x, y)) {
            seen = pic.textures[t[3]];
            break;
          }
        }
        if (seen.empty()) continue;  // on an edge of the picture's pieces
        ASSERT_EQ(seen, surface == PARK_SURFACE_DIRT ? "dirt" : "grass") << stem << " at " << x << ", " << y;
        ++checked;
      }
    EXPECT_GT(checked, 2000) << stem;
  }
}

TEST(ParkVisual, ShadowGroundIsTheCollisionGroundAndCompiles) {
  const ParkSpec spec = ParkFixture_ReadSpec("riverside");
  std::string source, error;
  ASSERT_TRUE(ParkBuild_ShadowGroundSource(spec, &source, &error)) << error;
  const Parsed g = Parse(source, false);
  ParkMesh mesh;
  ASSERT_TRUE(ParkBuild_Generate(spec, 0, &mesh, &error));
  auto area = [](const KitV3& a, const KitV3& b, const KitV3& c) {
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  };
  f64 want = 0, got = 0;
  for (size_t i = 0; i < mesh.triangles.size(); ++i)
    if (mesh.surfaces[i] <= 2)
      want += area(mesh.vertices[mesh.triangles[i].v[0]], mesh.vertices[mesh.triangles[i].v[1]],
                   mesh.vertices[mesh.triangles[i].v[2]]);
  for (const auto& t : g.tris) {
    for (int k = 0; k < 3; ++k) ASSERT_EQ(g.p[t[k]].z, 0.0f);
    const f64 a = area(g.p[t[0]], g.p[t[1]], g.p[t[2]]);
    ASSERT_GT(a, 0.0) << "faces up";
    got += a;
  }
  EXPECT_NEAR(got, want, want * 1e-6);
  EXPECT_GT(got, 100000.0) << "square feet of ground";
  // The compiled model: one atomic whose geometry has every ground triangle.
  ASSERT_TRUE(Kit_EngineInit(0));
  std::vector<u8> bytes;
  ASSERT_TRUE(ParkBuild_WriteShadowGround(spec, &bytes, &error)) << error;
  KitStream s;
  Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length;
  ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr));
  KitClump* c = Kit_ClumpStreamRead(&s, length);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(Kit_ClumpCountAtomics(c), 1);
  EXPECT_EQ(Kit_GeometryGetNumTriangles(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, 0))),
            static_cast<i32>(g.tris.size()));
  Kit_ClumpDestroy(c);
  Kit_EngineTerm();
}

}  // namespace
