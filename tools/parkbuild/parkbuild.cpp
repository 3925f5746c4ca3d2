// The ballpark builder: ".park" text -> collision geometry in feet, z up.
#include "parkbuild.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/kit/kit_stream.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;
constexpr f64 kRubberX = 42.78, kRubberY = 42.78;  // the pitcher's rubber
constexpr f64 kBase = 90.0;                        // feet between bases
constexpr f64 kHomeCircle = 13.0;
constexpr f64 kMoundRadius = 9.0;
constexpr f32 kHomeRunDepth = 300.0f;   // the home-run surface runs this far out from the fence top
constexpr f32 kMarkerHalf = 1.0f;       // marker polygons are 2 ft squares
constexpr f32 kMarkerDepth = -0.05f;    // sunk under the ground so ground probes find the ground
// Every wall has a footing from this deep (ft) below the ground to a little
// above it. The ground ends at the foot of the walls; a ball pressed slowly
// into a wall there came to pass between the two (its probe reaches a
// ball's radius below its centre, right at the seam) and fell out of the
// field, where nobody could play it. The footing is a quad of its own over
// the wall's foot, with no seam at the ground line; the wall itself (its
// rays 1 ft up, its texture) stays as it was, and the picture leaves the
// footing out.
constexpr f32 kWallFooting = 1.0f;
constexpr f32 kWallFootingTop = 0.5f;
constexpr f64 kMinArea = 1e-4;          // ground pieces smaller than this (square feet) are dropped

struct P2 {
  f64 x, y;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(P2 a, f64 s) { return {a.x * s, a.y * s}; }
f64 Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
f64 Length(P2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

f64 SegmentDistance(P2 p, P2 a, P2 b) {
  P2 ab = b - a;
  f64 t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y);
  t = std::clamp(t, 0.0, 1.0);
  return Length(p - (a + ab * t));
}

class Builder {
 public:
  explicit Builder(ParkMesh* mesh) : mesh_(mesh) {}

  u32 Vertex(f32 x, f32 y, f32 z) {
    auto key = std::make_tuple(x, y, z);
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    u32 i = static_cast<u32>(mesh_->vertices.size());
    mesh_->vertices.push_back({x, y, z});
    index_.emplace(key, i);
    return i;
  }
  void Triangle(KitV3 a, KitV3 b, KitV3 c, u32 surface) {
    // No triangle without an area (after rounding to the file's floats).
    const f32 ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const f32 nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (!(std::sqrt(nx * nx + ny * ny + nz * nz) > static_cast<f32>(kMinArea))) return;
    u32 ia = Vertex(a.x, a.y, a.z), ib = Vertex(b.x, b.y, b.z), ic = Vertex(c.x, c.y, c.z);
    // Indices past the format's range are caught by the caller's count check.
    mesh_->triangles.push_back({{static_cast<u16>(ia), static_cast<u16>(ib), static_cast<u16>(ic)}, 0});
    mesh_->surfaces.push_back(surface);
    if (ia > 0xFFFF || ib > 0xFFFF || ic > 0xFFFF) overflow_ = true;
  }
  // A quad a b c d (in order around it) whose normal is turned toward the
  // facing direction.
  void Quad(KitV3 a, KitV3 b, KitV3 c, KitV3 d, KitV3 facing, u32 surface) {
    KitV3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
    KitV3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    if (n.x * facing.x + n.y * facing.y + n.z * facing.z < 0) {
      std::swap(b, d);
    }
    Triangle(a, b, c, surface);
    Triangle(a, c, d, surface);
  }
  bool overflow() const { return overflow_; }

 private:
  ParkMesh* mesh_;
  std::map<std::tuple<f32, f32, f32>, u32> index_;
  bool overflow_ = false;
};

// A vertical wall from p0 to p1 between two heights, facing the origin side.
void Wall(Builder& b, P2 p0, P2 p1, f32 z0, f32 z1, u32 surface) {
  P2 mid = (p0 + p1) * 0.5;
  KitV3 facing{static_cast<f32>(-mid.x), static_cast<f32>(-mid.y), 0.0f};
  auto v = [](P2 p, f32 z) { return KitV3{static_cast<f32>(p.x), static_cast<f32>(p.y), z}; };
  b.Quad(v(p0, z0), v(p1, z0), v(p1, z1), v(p0, z1), facing, surface);
}

// A wall standing on the ground, with its footing over its foot.
void GroundWall(Builder& b, P2 p0, P2 p1, f32 height, u32 surface) {
  Wall(b, p0, p1, -kWallFooting, kWallFootingTop, surface);
  Wall(b, p0, p1, 0.0f, height, surface);
}

// Fair-ground fence distance along the direction theta (0..pi/2): where the
// ray from home meets the fence polyline.
f64 FenceDistance(const std::vector<P2>& fence, f64 theta) {
  P2 d{std::cos(theta), std::sin(theta)};
  for (size_t k = 0; k + 1 < fence.size(); ++k) {
    P2 a = fence[k], e = fence[k + 1] - fence[k];
    f64 den = Cross(d, e);
    if (den == 0.0) continue;
    f64 s = Cross(d, a) / -den;  // a + s e on the ray
    f64 r = Cross(a, e) / den;
    if (s >= -1e-9 && s <= 1.0 + 1e-9 && r > 0) return r;
  }
  return 1e9;
}

struct GroundRules {
  const ParkSpec* spec;
  std::vector<P2> fence;  // F0 .. F7
};

u32 GroundSurface(const GroundRules& g, P2 p) {
  const ParkSpec& s = *g.spec;
  const P2 rubber{kRubberX, kRubberY};
  const f64 pw = s.pathWidth;
  if (Length(p) < kHomeCircle || Length(p - rubber) < kMoundRadius) return PARK_SURFACE_DIRT;
  const P2 bases[4] = {{0, 0}, {kBase, 0}, {kBase, kBase}, {0, kBase}};
  for (int i = 0; i < 4; ++i)
    if (SegmentDistance(p, bases[i], bases[(i + 1) % 4]) < pw) return PARK_SURFACE_DIRT;
  const bool fair = p.x >= 0 && p.y >= 0;
  const bool innerGrass = p.x > pw && p.y > pw && p.x < kBase - pw && p.y < kBase - pw;
  if (p.x > -pw && p.y > -pw && Length(p - rubber) <= s.infieldRadius && !innerGrass) return PARK_SURFACE_DIRT;
  if (fair && Length(p) >= FenceDistance(g.fence, std::atan2(p.y, p.x)) - s.trackWidth) return PARK_SURFACE_DIRT;
  return PARK_SURFACE_GRASS;
}

// Clips a convex polygon by the half-plane left of a -> b.
std::vector<P2> ClipLeft(const std::vector<P2>& poly, P2 a, P2 b) {
  std::vector<P2> out;
  const P2 e = b - a;
  for (size_t i = 0; i < poly.size(); ++i) {
    P2 p = poly[i], q = poly[(i + 1) % poly.size()];
    f64 sp = Cross(e, p - a), sq = Cross(e, q - a);
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
  }
  return out;
}

f64 Area(const std::vector<P2>& poly) {
  f64 a = 0;
  for (size_t i = 0; i < poly.size(); ++i) a += Cross(poly[i], poly[(i + 1) % poly.size()]);
  return a * 0.5;
}

// Flat ground over the star-shaped region around home plate whose boundary
// is the closed polyline `outline` (counter-clockwise): each wedge (home,
// edge) is cut by the square cells, and every piece is one surface.
void Ground(Builder& b, const std::vector<P2>& outline, f64 cell, const GroundRules* rules) {
  const P2 o{0, 0};
  for (size_t i = 0; i < outline.size(); ++i) {
    P2 a = outline[i], c = outline[(i + 1) % outline.size()];
    f64 lx = std::min({0.0, a.x, c.x}), hx = std::max({0.0, a.x, c.x});
    f64 ly = std::min({0.0, a.y, c.y}), hy = std::max({0.0, a.y, c.y});
    for (f64 cy = std::floor(ly / cell); cy * cell < hy; cy += 1) {
      for (f64 cx = std::floor(lx / cell); cx * cell < hx; cx += 1) {
        std::vector<P2> sq = {{cx * cell, cy * cell}, {(cx + 1) * cell, cy * cell},
                              {(cx + 1) * cell, (cy + 1) * cell}, {cx * cell, (cy + 1) * cell}};
        sq = ClipLeft(sq, o, a);
        if (sq.size() >= 3) sq = ClipLeft(sq, a, c);
        if (sq.size() >= 3) sq = ClipLeft(sq, c, o);
        // Drop corners that (nearly) lie on the line of their neighbours:
        // the fan below would make slivers of them.
        for (size_t k = 0; sq.size() >= 3 && k < sq.size();) {
          const P2 &p0 = sq[(k + sq.size() - 1) % sq.size()], &p1 = sq[k], &p2 = sq[(k + 1) % sq.size()];
          if (std::fabs(Cross(p1 - p0, p2 - p0)) < kMinArea) sq.erase(sq.begin() + static_cast<long>(k));
          else ++k;
        }
        if (sq.size() < 3 || Area(sq) < kMinArea) continue;
        P2 centre{0, 0};
        for (P2 p : sq) centre = centre + p;
        centre = centre * (1.0 / sq.size());
        u32 surface = rules ? GroundSurface(*rules, centre) : PARK_SURFACE_GRASS;
        auto v = [](P2 p) { return KitV3{static_cast<f32>(p.x), static_cast<f32>(p.y), 0.0f}; };
        for (size_t k = 1; k + 1 < sq.size(); ++k) b.Triangle(v(sq[0]), v(sq[k]), v(sq[k + 1]), surface);
      }
    }
  }
}

bool Fail(std::string* error, int line, const std::string& what) {
  *error = line ? "line " + std::to_string(line) + ": " + what : what;
  return false;
}

}  // namespace

f32 ParkBuild_FenceAngle(int k) { return static_cast<f32>((90.0 - k * 90.0 / 7.0) * kPi / 180.0); }

bool ParkBuild_Parse(const std::string& text, ParkSpec* out, std::string* error) {
  ParkSpec s;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  bool haveFences = false, haveWalls = false;
  while (std::getline(in, raw)) {
    ++number;
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::string key;
    if (!(words >> key)) continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    auto nums = [&](size_t n, f64* v) {
      if (rest.size() != n) return false;
      for (size_t i = 0; i < n; ++i) {
        char* end = nullptr;
        v[i] = std::strtod(rest[i].c_str(), &end);
        if (end == rest[i].c_str() || *end || !std::isfinite(v[i]) || std::fabs(v[i]) > 10000) return false;
      }
      return true;
    };
    f64 v[8];
    auto positive = [&](size_t n) {
      if (!nums(n, v)) return false;
      for (size_t i = 0; i < n; ++i)
        if (!(v[i] > 0)) return false;
      return true;
    };
    if (key == "park") {
      if (rest.size() != 1 || rest[0].size() > 60) return Fail(error, number, "park wants a name");
      s.name = rest[0];
    } else if (key == "floor") {
      if (!positive(1)) return Fail(error, number, "floor wants a size");
      s.floorOnly = 1;
      s.floorSize = static_cast<f32>(v[0]);
    } else if (key == "fences" || key == "walls") {
      if (!positive(8)) return Fail(error, number, key + " wants eight positive numbers");
      for (int k = 0; k < 8; ++k) (key == "fences" ? s.fences : s.walls)[k] = static_cast<f32>(v[k]);
      (key == "fences" ? haveFences : haveWalls) = true;
    } else if (key == "foulwall") {
      if (!positive(2)) return Fail(error, number, "foulwall wants OFFSET HEIGHT");
      s.foulWallOffset = static_cast<f32>(v[0]);
      s.foulWallHeight = static_cast<f32>(v[1]);
    } else if (key == "backstop") {
      if (!positive(2)) return Fail(error, number, "backstop wants DISTANCE HEIGHT");
      s.backstopDistance = static_cast<f32>(v[0]);
      s.backstopHeight = static_cast<f32>(v[1]);
    } else if (key == "stands") {
      if (!positive(2)) return Fail(error, number, "stands wants HEIGHT DEPTH");
      s.standsHeight = static_cast<f32>(v[0]);
      s.standsDepth = static_cast<f32>(v[1]);
    } else if (key == "net") {
      if (!positive(1)) return Fail(error, number, "net wants a height");
      s.netHeight = static_cast<f32>(v[0]);
    } else if (key == "poles") {
      if (!positive(2)) return Fail(error, number, "poles wants HEIGHT WIDTH");
      s.poleHeight = static_cast<f32>(v[0]);
      s.poleWidth = static_cast<f32>(v[1]);
    } else if (key == "infield") {
      if (!positive(2)) return Fail(error, number, "infield wants RADIUS PATHWIDTH");
      s.infieldRadius = static_cast<f32>(v[0]);
      s.pathWidth = static_cast<f32>(v[1]);
    } else if (key == "track") {
      if (!positive(1)) return Fail(error, number, "track wants a width");
      s.trackWidth = static_cast<f32>(v[0]);
    } else if (key == "centerfield") {
      if (!positive(1)) return Fail(error, number, "centerfield wants a depth");
      s.centreFieldDepth = static_cast<f32>(v[0]);
    } else if (key == "outfield") {
      if (!positive(6)) return Fail(error, number, "outfield wants LD LA CD CA RD RA");
      for (int i = 0; i < 3; ++i) {
        if (v[2 * i] > 600 || v[2 * i + 1] > 90) return Fail(error, number, "outfield spot out of range");
        s.outfield[i] = {static_cast<i16>(std::lround(v[2 * i])), static_cast<i8>(std::lround(v[2 * i + 1]))};
      }
      if (s.outfield[1].angle != 45) return Fail(error, number, "the centre fielder stands at 45 degrees");
    } else if (key == "cell") {
      if (!positive(1) || v[0] < 0.5 || v[0] > 100) return Fail(error, number, "cell wants a size of 0.5-100 ft");
      s.cellSize = static_cast<f32>(v[0]);
    } else if (key == "marker") {
      if (!nums(3, v) || !(v[0] >= 11 && v[0] <= 21) || v[0] != std::floor(v[0]))
        return Fail(error, number, "marker wants ID X Y with ID 11-21");
      s.markers.push_back({static_cast<u32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2])});
    } else {
      return Fail(error, number, "unknown word \"" + key + "\"");
    }
  }
  if (s.name.empty()) return Fail(error, 0, "no park line");
  if (!s.floorOnly) {
    if (!haveFences || !haveWalls) return Fail(error, 0, "a ballpark needs fences and walls");
    for (int k = 0; k < 8; ++k)
      if (s.fences[k] < 150 || s.fences[k] > 600) return Fail(error, 0, "fence distances lie within 150-600 ft");
    if (!(s.foulWallOffset > 0) || !(s.foulWallHeight > 0) || !(s.backstopHeight > 0) || !(s.infieldRadius > 0) ||
        !(s.trackWidth > 0) || !(s.poleHeight > 0) || !(s.centreFieldDepth > 0) || s.outfield[1].distance == 0)
      return Fail(error, 0, "a ballpark needs foulwall, backstop, infield, track, poles, centerfield and outfield");
    // The backstop joins the two foul walls across the corner they would
    // meet in; one at or beyond that corner folds the outline over itself
    // (its wall and crowd slope then face the field).
    if (!(s.backstopDistance < s.foulWallOffset * std::sqrt(2.0)))
      return Fail(error, 0, "the backstop lies at or beyond the corner of the foul walls (distance < foulwall offset x 1.414)");
  }
  *out = s;
  return true;
}

bool ParkBuild_ReadFile(const std::string& path, ParkSpec* out, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Fail(error, 0, "cannot read " + path);
  std::stringstream text;
  text << f.rdbuf();
  if (!ParkBuild_Parse(text.str(), out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool ParkBuild_Generate(const ParkSpec& s, f32 cellSize, ParkMesh* out, std::string* error) {
  *out = ParkMesh{};
  Builder b(out);
  const f64 cell = cellSize > 0 ? cellSize : s.cellSize;
  if (s.floorOnly) {
    const f64 h = s.floorSize * 0.5;
    Ground(b, {{h, -h}, {h, h}, {-h, h}, {-h, -h}}, cell, nullptr);
  } else {
    GroundRules rules{&s, {}};
    for (int k = 0; k < 8; ++k) {
      f64 a = ParkBuild_FenceAngle(k);
      rules.fence.push_back({s.fences[k] * std::cos(a), s.fences[k] * std::sin(a)});
    }
    // Snap the two line points onto their foul lines exactly.
    rules.fence[0].x = 0;
    rules.fence[7].y = 0;
    const std::vector<P2>& F = rules.fence;
    const f64 off = s.foulWallOffset, diag = s.backstopDistance * std::sqrt(2.0);
    const P2 c3{-off, F[0].y}, b3{-off, -diag + off}, b1{-diag + off, -off}, c1{F[7].x, -off};
    // The outline counter-clockwise: the fence from the first-base line to
    // the third-base line (each span split at its middle: each fence point
    // owns the half spans beside it), the returns and the foul walls.
    std::vector<P2> outline;
    std::vector<int> owner;  // per outline edge: the fence point whose wall it is, -1 for others
    for (int k = 7; k >= 0; --k) {
      outline.push_back(F[k]);
      owner.push_back(k);
      if (k > 0) {
        outline.push_back((F[k] + F[k - 1]) * 0.5);
        owner.push_back(k - 1);
      }
    }
    for (P2 p : {c3, b3, b1, c1}) {
      outline.push_back(p);
      owner.push_back(-1);
    }
    Ground(b, outline, cell, &rules);
    const f32 hr = kHomeRunDepth;
    for (size_t i = 0; i < outline.size(); ++i) {
      P2 p = outline[i], q = outline[(i + 1) % outline.size()];
      if (i < 14) {
        // Fence spans: the owner's height; pads in centre field (points 3
        // and 4); the home-run surface from the top outward.
        const int k = owner[i];
        const f32 h = s.walls[k];
        GroundWall(b, p, q, h, (k == 3 || k == 4) ? PARK_SURFACE_PAD : PARK_SURFACE_FENCE);
        P2 pp = p * (1.0 + hr / Length(p)), qq = q * (1.0 + hr / Length(q));
        auto v = [h](P2 x) { return KitV3{static_cast<f32>(x.x), static_cast<f32>(x.y), h}; };
        b.Quad(v(p), v(q), v(qq), v(pp), KitV3{0, 0, 1}, PARK_SURFACE_HOME_RUN);
      } else if (i == 14 || i == outline.size() - 1) {
        // Fence returns from the line points to the foul walls.
        GroundWall(b, p, q, i == 14 ? s.walls[0] : s.walls[7], PARK_SURFACE_FENCE);
      } else {
        // Foul walls and the backstop, stands above them, the net above the backstop.
        const bool backstop = i == 16;  // b3 -> b1
        const f32 h = backstop ? s.backstopHeight : s.foulWallHeight;
        GroundWall(b, p, q, h, PARK_SURFACE_BRICK);
        if (backstop && s.netHeight > h) Wall(b, p, q, h, s.netHeight, PARK_SURFACE_THROW_THROUGH);
        if (s.standsDepth > 0) {
          P2 e = q - p;
          P2 outward = P2{e.y, -e.x} * (1.0 / Length(e));  // right of a counter-clockwise outline
          P2 pp = p + outward * s.standsDepth, qq = q + outward * s.standsDepth;
          const f32 top = h + s.standsHeight;
          auto v = [](P2 x, f32 z) { return KitV3{static_cast<f32>(x.x), static_cast<f32>(x.y), z}; };
          b.Quad(v(p, h), v(q, h), v(qq, top), v(pp, top), KitV3{0, 0, 1}, PARK_SURFACE_CROWD);
        }
      }
    }
    // Foul poles: a square column on each line point from the fence top up.
    const f64 w = s.poleWidth * 0.5;
    for (int k : {0, 7}) {
      const P2 c = F[k];
      const P2 corners[4] = {{c.x - w, c.y - w}, {c.x + w, c.y - w}, {c.x + w, c.y + w}, {c.x - w, c.y + w}};
      for (int i = 0; i < 4; ++i) {
        P2 p = corners[i], q = corners[(i + 1) % 4], mid = (p + q) * 0.5;
        auto v = [](P2 x, f32 z) { return KitV3{static_cast<f32>(x.x), static_cast<f32>(x.y), z}; };
        KitV3 facing{static_cast<f32>(mid.x - c.x), static_cast<f32>(mid.y - c.y), 0.0f};
        b.Quad(v(p, s.walls[k]), v(q, s.walls[k]), v(q, s.poleHeight), v(p, s.poleHeight), facing,
               PARK_SURFACE_FOUL_POLE);
      }
    }
  }
  for (const ParkMarker& m : s.markers) {
    const f32 x = m.x, y = m.y, h = kMarkerHalf;
    b.Quad({x - h, y - h, kMarkerDepth}, {x + h, y - h, kMarkerDepth}, {x + h, y + h, kMarkerDepth},
           {x - h, y + h, kMarkerDepth}, KitV3{0, 0, 1}, m.id);
  }
  if (b.overflow()) return Fail(error, 0, "the world has more than 65,536 corners: use a larger cell size");
  return true;
}

KitWorld* ParkBuild_MakeWorld(const ParkMesh& mesh) {
  f32 lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const f32 p[3] = {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = i ? std::min(lo[a], p[a]) : p[a];
      hi[a] = i ? std::max(hi[a], p[a]) : p[a];
    }
  }
  KitWorld* w = Kit_WorldCreate(lo, hi);
  KitMaterial* m = Kit_MaterialCreate();
  if (!Kit_WorldSetGeometry(w, mesh.vertices.data(), static_cast<i32>(mesh.vertices.size()), mesh.triangles.data(),
                            mesh.surfaces.data(), static_cast<i32>(mesh.triangles.size()), &m, 1)) {
    Kit_MaterialDestroy(m);
    Kit_WorldDestroy(w);
    return nullptr;
  }
  return w;
}

bool ParkBuild_WriteBsp(const ParkMesh& mesh, std::vector<u8>* out) {
  KitWorld* w = ParkBuild_MakeWorld(mesh);
  if (!w) return false;
  KitStream* s = Kit_StreamOpenMemoryWrite();
  const bool ok = Kit_WorldStreamWrite(w, s);
  u32 size = 0;
  const u8* data = Kit_StreamGetMemory(s, &size);
  if (ok) out->assign(data, data + size);
  Kit_StreamClose(s);
  Kit_WorldDestroy(w);
  return ok;
}
