// The ballpark's picture from the same description as its collision world:
// the visual models (day and night) and the shadow ground model, written
// as mesh sources for the model compiler (kitbuild mesh) so every mesh gets
// the push buffer's kind-2 blob.
//
// The visual model takes the collision mesh's ground, walls, fence, pads,
// foul poles, net and crowd slopes surface for surface (each triangle cut
// into smaller ones on its own plane, the ground in the collision world's
// own cells), leaves out the invisible home-run
// surface and the marker polygons, and adds what the ball cannot touch or
// only rolls over: mown stripes, chalk lines, the batter's boxes, home
// plate, the bases and the rubber (flush with the ground), the rims above
// the stands, the centre-field scoreboard beyond the home-run line and the
// sky's dome (the picture is cleared to black).
// Colours are prelit: a low sun by day, floodlights falling off from the
// infield at night.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "kitbuild/vec3d.h"
#include "parkbuild.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;
constexpr f64 kFeetToKit = 30.48;       // centimetres per foot
constexpr int kGroundSplits = 1;        // ground pieces: each collision triangle cut 4^n ways
constexpr f64 kStripe = 20.0;           // mown checks (ft)
constexpr f64 kChalk = 0.3;             // chalk line width (ft)
constexpr f64 kFlush = 0.04;            // chalk and plates sit this far above the ground (ft)
constexpr int kWallSplits = 2;          // walls and slopes: each triangle cut 4^n ways
constexpr f64 kSkyRadius = 1500.0;      // the sky's dome around the park (ft)

using srcgeo::V3;

// Materials of the picture, in the order the model lists them.
enum Mat : int {
  M_GRASS_LIGHT,
  M_GRASS_DARK,
  M_DIRT,
  M_BRICK,
  M_FENCE,
  M_PAD,
  M_CROWD_A,
  M_CROWD_B,
  M_RIM,
  M_NET,
  M_POLE,
  M_CHALK,
  M_BASE,
  M_BOARD,
  M_BOARD_FRAMES,
  M_BOARD_FLASH,
  M_POST,
  M_SKY,
  M_COUNT
};
struct MatDef {
  const char* name;
  u8 rgba[4];
  const char* texture;  // empty: untextured
};
constexpr MatDef kMats[M_COUNT] = {
    {"grass_light", {255, 255, 255, 255}, "grass"}, {"grass_dark", {255, 255, 255, 255}, "grass"},
    {"dirt", {255, 255, 255, 255}, "dirt"},         {"brick", {200, 90, 70, 255}, "wall"},
    {"fence", {255, 255, 255, 255}, "wall"},        {"pad", {120, 160, 200, 255}, "wall"},
    {"crowd_a", {255, 255, 255, 255}, "c001_anm"},  {"crowd_b", {255, 255, 255, 255}, "c002_anm"},
    {"rim", {255, 255, 255, 255}, "seats"},         {"net", {255, 255, 255, 255}, "net"},
    {"pole", {250, 220, 40, 255}, ""},              {"chalk", {245, 245, 240, 255}, ""},
    {"base", {250, 250, 250, 255}, ""},             {"board", {255, 255, 255, 255}, "board"},
    {"board_frames", {255, 255, 255, 255}, "f001_anm"}, {"board_flash", {255, 255, 255, 255}, "f002_anm"},
    {"post", {90, 95, 100, 255}, ""},              {"sky", {255, 255, 255, 255}, ""},
};

// The prelit colour of a point with its face normal (feet, z up).
struct Light {
  bool night;
  std::array<u8, 3> At(V3 p, V3 n, int material) const {
    if (material == M_SKY) {
      // Pale at the horizon, deeper overhead; a dark blue by night.
      const f64 h = std::sqrt(std::clamp(p.z / kSkyRadius, 0.0, 1.0));
      const f64 low[3] = {night ? 24.0 : 175.0, night ? 28.0 : 205.0, night ? 62.0 : 235.0};
      const f64 high[3] = {night ? 4.0 : 75.0, night ? 6.0 : 125.0, night ? 20.0 : 215.0};
      std::array<u8, 3> c{};
      for (int i = 0; i < 3; ++i) c[i] = static_cast<u8>(std::lround(low[i] + (high[i] - low[i]) * h));
      return c;
    }
    f64 shade;
    if (!night) {
      const V3 sun = Unit(V3{-0.35, -0.55, 0.76});
      shade = 0.62 + 0.38 * std::max(0.0, Dot(n, sun));
    } else {
      // Floodlights: bright over the diamond, falling off to the stands.
      const f64 dx = p.x - 120.0, dy = p.y - 120.0;
      const f64 d2 = dx * dx + dy * dy;
      shade = 0.5 + 0.5 * std::exp(-d2 / (2.0 * 260.0 * 260.0));
      shade *= 0.85 + 0.15 * std::max(0.0, n.z);
    }
    if (material == M_GRASS_DARK) shade *= 0.8;
    const f64 tint[3] = {night ? 0.86 : 1.0, night ? 0.9 : 1.0, night ? 1.0 : 0.96};
    std::array<u8, 3> c{};
    for (int i = 0; i < 3; ++i) c[i] = static_cast<u8>(std::clamp(std::lround(255.0 * shade * tint[i]), 0L, 255L));
    return c;
  }
};

// Vertices shared within a material when position, coordinates and colour agree.
class Source {
 public:
  explicit Source(bool night) : light_{night} {}

  // A triangle with texture coordinates from the projection of its plane.
  void Tri(V3 a, V3 b, V3 c, int material) {
    V3 n = Unit(Cross(b - a, c - a));
    auto uv = [&](V3 p) { return Uv(p, n, material); };
    Add(a, uv(a), n, material);
    Add(b, uv(b), n, material);
    Add(c, uv(c), n, material);
    tris_.push_back({last_[0], last_[1], last_[2], material});
  }
  // A triangle cut 4^levels ways (the same plane, smaller pieces).
  void Split(V3 a, V3 b, V3 c, int material, int levels) {
    if (levels <= 0) {
      Tri(a, b, c, material);
      return;
    }
    V3 ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
    Split(a, ab, ca, material, levels - 1);
    Split(ab, b, bc, material, levels - 1);
    Split(ca, bc, c, material, levels - 1);
    Split(ab, bc, ca, material, levels - 1);
  }
  // A quad a b c d in order around it, turned to face `facing`.
  void Quad(V3 a, V3 b, V3 c, V3 d, V3 facing, int material, int levels = 0) {
    if (Dot(Cross(b - a, c - a), facing) < 0) std::swap(b, d);
    Split(a, b, c, material, levels);
    Split(a, c, d, material, levels);
  }
  // A flat rectangle on the ground from its centre, half sizes along the
  // unit direction f and across it.
  void Plate(V3 centre, V3 f, f64 halfAlong, f64 halfAcross, int material) {
    V3 s{-f.y, f.x, 0};
    V3 a = centre + f * halfAlong + s * halfAcross, b = centre - f * halfAlong + s * halfAcross;
    V3 c = centre - f * halfAlong - s * halfAcross, d = centre + f * halfAlong - s * halfAcross;
    Quad(a, b, c, d, V3{0, 0, 1}, material);
  }
  // A closed box standing on the ground (five faces).
  void Box(V3 centre, f64 hx, f64 hy, f64 height, int material) {
    const V3 lo{centre.x - hx, centre.y - hy, centre.z}, hi{centre.x + hx, centre.y + hy, centre.z + height};
    Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1}, material);
    Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0}, material);
    Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0}, material);
    Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0}, material);
    Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0}, material);
  }

  size_t Triangles() const { return tris_.size(); }
  size_t Vertices() const { return verts_.size(); }

  // The mesh source: kit units (centimetres, y up) from feet with z up.
  std::string Text(bool colours) const {
    std::string out;
    out.reserve(verts_.size() * 64 + tris_.size() * 24 + 1024);
    char line[160];
    for (int m = 0; m < M_COUNT; ++m) {
      const MatDef& d = kMats[m];
      std::snprintf(line, sizeof line, "material %s %u %u %u %u %d %s\n", d.name, d.rgba[0], d.rgba[1], d.rgba[2],
                    d.rgba[3], m, d.texture);
      out += line;
    }
    for (const Vert& v : verts_) {
      const f64 kx = v.p.x * kFeetToKit, ky = v.p.z * kFeetToKit, kz = -v.p.y * kFeetToKit;
      if (colours)
        std::snprintf(line, sizeof line, "vertex %.2f %.2f %.2f %.4f %.4f c %u %u %u 255\n", kx, ky, kz, v.u, v.v,
                      v.rgb[0], v.rgb[1], v.rgb[2]);
      else
        std::snprintf(line, sizeof line, "vertex %.2f %.2f %.2f %.4f %.4f\n", kx, ky, kz, v.u, v.v);
      out += line;
    }
    for (const Tri3& t : tris_) {
      std::snprintf(line, sizeof line, "triangle %u %u %u %d\n", t.a, t.b, t.c, t.material);
      out += line;
    }
    return out;
  }

 private:
  struct Vert {
    V3 p;
    f64 u, v;
    std::array<u8, 3> rgb;
  };
  struct Tri3 {
    u32 a, b, c;
    int material;
  };

  // Planar texture coordinates: the ground in 16-ft tiles; walls along
  // their run and up; crowd slopes in rows of people.
  static std::array<f64, 2> Uv(V3 p, V3 n, int material) {
    if (std::fabs(n.z) > 0.95) {
      const f64 tile = material == M_CHALK || material == M_BASE ? 1.0 : 16.0;
      return {p.x / tile, p.y / tile};
    }
    const V3 along = Unit(V3{-n.y, n.x, 0});
    const f64 run = p.x * along.x + p.y * along.y;
    if (material == M_CROWD_A || material == M_CROWD_B) return {run / 6.0, p.z / 3.0};
    if (material == M_NET) return {run / 4.0, p.z / 4.0};
    return {run / 10.0, p.z / 10.0};
  }

  void Add(V3 p, std::array<f64, 2> uv, V3 n, int material) {
    const std::array<u8, 3> rgb = light_.At(p, n, material);
    auto q = [](f64 x, f64 k) { return static_cast<i64>(std::llround(x * k)); };
    const std::array<i64, 9> key = {material, q(p.x, 1000), q(p.y, 1000), q(p.z, 1000), q(uv[0], 10000),
                                    q(uv[1], 10000), rgb[0], rgb[1], rgb[2]};
    auto it = index_.find(key);
    u32 i;
    if (it != index_.end()) {
      i = it->second;
    } else {
      i = static_cast<u32>(verts_.size());
      verts_.push_back({p, uv[0], uv[1], rgb});
      index_.emplace(key, i);
    }
    last_[count_++ % 3] = i;
  }

  Light light_;
  std::vector<Vert> verts_;
  std::vector<Tri3> tris_;
  std::map<std::array<i64, 9>, u32> index_;
  u32 last_[3] = {0, 0, 0};
  u32 count_ = 0;
};

V3 P(const KitV3& v) { return {v.x, v.y, v.z}; }

int GroundMaterial(u32 surface, V3 centre) {
  if (surface == PARK_SURFACE_DIRT) return M_DIRT;
  const i64 cx = static_cast<i64>(std::floor(centre.x / kStripe)), cy = static_cast<i64>(std::floor(centre.y / kStripe));
  return ((cx + cy) & 1) ? M_GRASS_DARK : M_GRASS_LIGHT;
}

// Chalk: a thin strip from a to b on the ground.
void Chalk(Source& s, V3 a, V3 b) {
  V3 d = b - a;
  const f64 len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0) return;
  V3 f{d.x / len, d.y / len, 0};
  V3 mid = (a + b) * 0.5;
  mid.z = kFlush;
  s.Plate(mid, f, len * 0.5, kChalk * 0.5, M_CHALK);
}

// The diamond's markings, plates and bases (flush with the ground).
void Diamond(Source& s, const ParkSpec& spec) {
  // Foul lines from home to the poles, cut every 30 ft.
  for (int axis = 0; axis < 2; ++axis) {
    const f64 end = axis == 0 ? spec.fences[7] : spec.fences[0];
    for (f64 t = 0; t < end; t += 30.0) {
      const f64 t1 = std::min(end, t + 30.0);
      if (axis == 0) Chalk(s, {t, 0, 0}, {t1, 0, 0});
      else Chalk(s, {0, t, 0}, {0, t1, 0});
    }
  }
  // Batter's boxes (4 x 6 ft) either side of the plate, along the line to
  // the mound (f) and across it (c).
  const V3 f = Unit(V3{1, 1, 0}), c = Unit(V3{1, -1, 0});
  for (int side : {-1, 1}) {
    const V3 centre = c * (side * 3.2);
    const V3 corners[4] = {centre + f * 3.0 + c * 2.0, centre - f * 3.0 + c * 2.0, centre - f * 3.0 - c * 2.0,
                           centre + f * 3.0 - c * 2.0};
    for (int i = 0; i < 4; ++i) Chalk(s, corners[i], corners[(i + 1) % 4]);
  }
  // The catcher's box behind the plate.
  Chalk(s, c * 1.2 - f * 3.0, c * 1.2 - f * 8.0);
  Chalk(s, c * -1.2 - f * 3.0, c * -1.2 - f * 8.0);
  // Home plate: a pentagon pointing at the catcher.
  const V3 up{0, 0, kFlush};
  const V3 plate[5] = {up + f * 0.7 + c * 0.71, up + c * 0.71, up - f * 0.7, up - c * 0.71, up + f * 0.7 - c * 0.71};
  for (int i = 1; i + 1 < 5; ++i) {
    V3 a = plate[0], b = plate[i], d = plate[i + 1];
    if (Cross(b - a, d - a).z < 0) std::swap(b, d);
    s.Tri(a, b, d, M_BASE);
  }
  // The rubber and the three bags.
  s.Plate({42.78, 42.78, kFlush}, c, 1.0, 0.25, M_BASE);
  s.Box({88.5, 1.5, 0}, 0.625, 0.625, 0.3, M_BASE);
  s.Box({90, 90, 0}, 0.625, 0.625, 0.3, M_BASE);
  s.Box({1.5, 88.5, 0}, 0.625, 0.625, 0.3, M_BASE);
  // On-deck circles.
  for (V3 at : {V3{40, -35, kFlush}, V3{-35, 40, kFlush}}) {
    const int n = 16;
    for (int i = 0; i < n; ++i) {
      const f64 a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
      s.Tri(at, at + V3{2.5 * std::cos(a0), 2.5 * std::sin(a0), 0}, at + V3{2.5 * std::cos(a1), 2.5 * std::sin(a1), 0},
            M_DIRT);
    }
  }
}

// The scoreboard beyond centre field, facing home.
void Scoreboard(Source& s, const ParkSpec& spec) {
  const f64 depth = std::max(spec.fences[3], spec.fences[4]) + 70.0;
  const V3 dir = Unit(V3{1, 1, 0}), across{-dir.y, dir.x, 0};
  const V3 foot = dir * depth;
  const f64 half = 40.0, bottom = 30.0, top = 62.0;
  // Posts.
  for (int side : {-1, 1}) {
    const V3 at = foot + across * (side * (half - 6.0));
    s.Box(at, 1.5, 1.5, bottom, M_POST);
  }
  const V3 face = dir * -1.0;
  auto q = [&](f64 a0, f64 a1, f64 z0, f64 z1, f64 out, int m, int levels) {
    const V3 base = foot - dir * out;
    s.Quad(base + across * a0 + V3{0, 0, z0}, base + across * a1 + V3{0, 0, z0}, base + across * a1 + V3{0, 0, z1},
           base + across * a0 + V3{0, 0, z1}, face, m, levels);
  };
  q(-half, half, bottom, top, 0.0, M_BOARD, 1);                  // the board
  q(-half + 3, -2, bottom + 4, top - 12, 0.2, M_BOARD_FRAMES, 1);  // the sweeping panel
  q(2, half - 3, bottom + 4, top - 12, 0.2, M_BOARD_FLASH, 1);     // the flashing panel
  // Its back, so it reads from the stands too: a little behind the face,
  // so the two never fight over the same depth.
  const V3 back = foot + dir * 0.5;
  s.Quad(back + across * -half + V3{0, 0, bottom}, back + across * half + V3{0, 0, bottom},
         back + across * half + V3{0, 0, top}, back + across * -half + V3{0, 0, top}, dir, M_POST);
}

// The sky: a dome around the park, seen from inside, its lowest ring below
// the ground so no gap shows under the horizon behind the stands.
void Sky(Source& s) {
  const V3 centre{100, 100, 0};
  const int segments = 24;
  const f64 rings[] = {-10.0, 6.0, 18.0, 33.0, 52.0};  // elevations (degrees)
  const int n = static_cast<int>(sizeof rings / sizeof rings[0]);
  auto at = [&](f64 elevation, int k) {
    const f64 e = elevation * kPi / 180.0, a = 2.0 * kPi * k / segments;
    return centre + V3{kSkyRadius * std::cos(e) * std::cos(a), kSkyRadius * std::cos(e) * std::sin(a),
                       kSkyRadius * std::sin(e)};
  };
  const V3 top = centre + V3{0, 0, kSkyRadius};
  for (int k = 0; k < segments; ++k) {
    for (int r = 0; r + 1 < n; ++r) {
      const V3 a = at(rings[r], k), b = at(rings[r], k + 1), c = at(rings[r + 1], k + 1), d = at(rings[r + 1], k);
      s.Quad(a, b, c, d, centre - (a + c) * 0.5, M_SKY);
    }
    V3 a = at(rings[n - 1], k), b = at(rings[n - 1], k + 1);
    if (Dot(Cross(b - a, top - a), centre - a) < 0) std::swap(a, b);
    s.Tri(a, b, top, M_SKY);
  }
}

}  // namespace

bool ParkBuild_VisualSource(const ParkSpec& spec, int night, std::string* out, std::string* error) {
  ParkMesh mesh;
  // The collision world's own cells, so the picture's dirt and grass are
  // where the ball bounces on them.
  if (!ParkBuild_Generate(spec, 0, &mesh, error)) return false;
  Source s(night != 0);
  for (size_t i = 0; i < mesh.triangles.size(); ++i) {
    const KitTriangle& t = mesh.triangles[i];
    const V3 a = P(mesh.vertices[t.v[0]]), b = P(mesh.vertices[t.v[1]]),
             c = P(mesh.vertices[t.v[2]]);
    const V3 centre = (a + b + c) * (1.0 / 3.0);
    const u32 surface = mesh.surfaces[i];
    // The walls' footings (the only walls reaching under the ground) are
    // for the ball alone: the wall above them is drawn whole.
    if (surface != PARK_SURFACE_DIRT && surface != PARK_SURFACE_GRASS && std::min({a.z, b.z, c.z}) < 0.0) continue;
    switch (surface) {
      case PARK_SURFACE_DIRT:
      case PARK_SURFACE_GRASS:
        s.Split(a, b, c, GroundMaterial(surface, centre), kGroundSplits);
        break;
      case PARK_SURFACE_BRICK: s.Split(a, b, c, M_BRICK, kWallSplits); break;
      case PARK_SURFACE_FENCE: s.Split(a, b, c, M_FENCE, kWallSplits); break;
      case PARK_SURFACE_PAD: s.Split(a, b, c, M_PAD, kWallSplits); break;
      case PARK_SURFACE_THROW_THROUGH: s.Split(a, b, c, M_NET, 1); break;
      case PARK_SURFACE_FOUL_POLE: s.Tri(a, b, c, M_POLE); break;
      case PARK_SURFACE_CROWD: {
        // Sections of the crowd alternate between the two animated slots.
        const i64 section = static_cast<i64>(std::floor((centre.x - centre.y) / 60.0));
        s.Split(a, b, c, (section & 1) ? M_CROWD_B : M_CROWD_A, kWallSplits + 1);
        break;
      }
      default: break;  // the home-run surface and the markers are not seen
    }
  }
  if (!spec.floorOnly) {
    Diamond(s, spec);
    Scoreboard(s, spec);
    Sky(s);
    // A rim along the top of every crowd slope (the stands' back wall): the
    // crowd slopes' upper edges are the triangles' highest corners.
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
      if (mesh.surfaces[i] != PARK_SURFACE_CROWD) continue;
      const KitTriangle& t = mesh.triangles[i];
      V3 p[3] = {P(mesh.vertices[t.v[0]]), P(mesh.vertices[t.v[1]]), P(mesh.vertices[t.v[2]])};
      const f64 top = std::max({p[0].z, p[1].z, p[2].z});
      for (int k = 0; k < 3; ++k) {
        const V3 a = p[k], b = p[(k + 1) % 3];
        if (a.z != top || b.z != top) continue;
        const V3 facing{-(a.x + b.x) * 0.5, -(a.y + b.y) * 0.5, 0};
        s.Quad(a, b, b + V3{0, 0, 8}, a + V3{0, 0, 8}, facing, M_RIM, 1);
      }
    }
  }
  if (s.Vertices() > 65536) {
    *error = "the visual model has more than 65,536 vertices";
    return false;
  }
  *out = s.Text(true);
  return true;
}

bool ParkBuild_WriteVisual(const ParkSpec& spec, int night, std::vector<u8>* out, std::string* error) {
  std::string source;
  return ParkBuild_VisualSource(spec, night, &source, error) && KitBuild_MeshModel(source, out, error);
}

bool ParkBuild_ShadowGroundSource(const ParkSpec& spec, std::string* out, std::string* error) {
  ParkMesh mesh;
  if (!ParkBuild_Generate(spec, 0, &mesh, error)) return false;
  // Feet with z up (the shadow world turns and scales it): one material,
  // the ground's triangles as the collision world has them.
  std::string text = "material ground 255 255 255 255 0\n";
  std::vector<i64> remap(mesh.vertices.size(), -1);
  std::string tris;
  u32 next = 0;
  char line[128];
  for (size_t i = 0; i < mesh.triangles.size(); ++i) {
    if (mesh.surfaces[i] != PARK_SURFACE_DIRT && mesh.surfaces[i] != PARK_SURFACE_GRASS) continue;
    u32 v[3];
    for (int k = 0; k < 3; ++k) {
      const u16 src = mesh.triangles[i].v[k];
      if (remap[src] < 0) {
        remap[src] = next++;
        const KitV3& p = mesh.vertices[src];
        std::snprintf(line, sizeof line, "vertex %.4f %.4f %.4f 0 0 n 0 0 1\n", p.x, p.y, p.z);
        text += line;
      }
      v[k] = static_cast<u32>(remap[src]);
    }
    std::snprintf(line, sizeof line, "triangle %u %u %u 0\n", v[0], v[1], v[2]);
    tris += line;
  }
  if (tris.empty()) {
    *error = "the ballpark has no ground";
    return false;
  }
  *out = text + tris;
  return true;
}

bool ParkBuild_WriteShadowGround(const ParkSpec& spec, std::vector<u8>* out, std::string* error) {
  std::string source;
  return ParkBuild_ShadowGroundSource(spec, &source, error) && KitBuild_MeshModel(source, out, error);
}
