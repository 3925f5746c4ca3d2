// The ballpark's scenery: the models that move while a game is played,
// written as model and animation sources for the kit's compiler (kitbuild
// dff / anm, docs/formats/dff.md and anm.md) from the same description as
// the ballpark's picture and collision world, so they stand where the
// ballpark has room for them:
//
// - the scene object ({day|night}01): pennants on the rims of the stands
//   and along the top of the scoreboard swaying in the wind, and an
//   airship circling beyond the outfield; one loop of 48 s;
// - "flag": a flag on a pole beside the scoreboard, waving in four hinged
//   strips; a loop of 2.4 s;
// - "homerun": a banner hidden behind the scoreboard that rises, opens its
//   two halves ("HOME" "RUN"), holds, closes and sinks again; 4 s, played
//   once per home run;
// - "board": a small board on the right-centre fence showing the
//   scoreboard sequence's texture (no hierarchy: drawn where it stands).
//
// Every moving part is a frame below the root whose frame carries the
// hierarchy chunk (0x11E), depth first, so the key-frame player moves the
// rigid meshes on them. The root stays at the origin (the scene object's
// is set to identity when it is loaded): node translations are in the
// ballpark's kit units (centimetres, y up; game feet x, y, z up become
// 30.48 x (x, z, -y)). Colours are prelit like the ballpark's picture:
// a low sun by day, a darker blue tint at night, with the airship's sign
// and the banner's letters lit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "kitbuild/vec3d.h"
#include "parkbuild.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;
constexpr f64 kFt = 30.48;  // centimetres per foot

using srcgeo::V3;
// Game feet (z up) to kit units (centimetres, y up).
V3 Kit(V3 g) { return {g.x * kFt, g.z * kFt, -g.y * kFt}; }

using Rgb = std::array<int, 3>;

// Prelit shading of a face with kit normal n (kit units, y up), the night
// tint unless the material glows.
struct Shade {
  bool night;
  Rgb At(Rgb base, V3 n, bool glow) const {
    f64 s;
    if (glow) {
      s = 1.0;
    } else if (!night) {
      const V3 sun = Unit(V3{-0.35, 0.76, 0.55});  // the picture's low sun, in kit axes
      s = 0.62 + 0.38 * std::fabs(Dot(Unit(n, {0, 1, 0}), sun));
    } else {
      s = 0.55 + 0.2 * std::fabs(Unit(n, {0, 1, 0}).y);
    }
    const f64 tint[3] = {night && !glow ? 0.86 : 1.0, night && !glow ? 0.9 : 1.0, night || glow ? 1.0 : 0.96};
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(std::clamp(std::lround(base[i] * s * tint[i]), 0L, 255L));
    return out;
  }
};

// One mesh block of the model source (kit units in its frame's space):
// coloured quads and triangles, each drawn from both sides.
class Mesh {
 public:
  Mesh(const Shade& shade, int node) : shade_(shade), node_(node) {}
  int node() const { return node_; }
  void Tri(V3 a, V3 b, V3 c, Rgb colour, bool glow = false) {
    const Rgb lit = shade_.At(colour, Cross(b - a, c - a), glow);
    const u32 i = static_cast<u32>(verts_.size());
    for (V3 p : {a, b, c}) verts_.push_back({p, lit});
    tris_.push_back({i, i + 1, i + 2});
    tris_.push_back({i, i + 2, i + 1});
  }
  void Quad(V3 a, V3 b, V3 c, V3 d, Rgb colour, bool glow = false) {
    Tri(a, b, c, colour, glow);
    Tri(a, c, d, colour, glow);
  }
  // A box from lo to hi (kit units), five or six faces.
  void Box(V3 lo, V3 hi, Rgb colour, bool bottom = false) {
    const V3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(p[0], p[1], p[2], p[3], colour);
    Quad(p[4], p[5], p[6], p[7], colour);
    Quad(p[0], p[3], p[7], p[4], colour);
    Quad(p[1], p[2], p[6], p[5], colour);
    Quad(p[3], p[2], p[6], p[7], colour);
    if (bottom) Quad(p[0], p[1], p[5], p[4], colour);
  }
  bool Empty() const { return tris_.empty(); }
  // The mesh block on the given frame of the model.
  void Write(int frame, std::string* out) const {
    char line[160];
    std::snprintf(line, sizeof line, "mesh %d\n", frame);
    *out += line;
    for (const Vert& v : verts_) {
      std::snprintf(line, sizeof line, "vertex %.2f %.2f %.2f 0 0 %d %d %d 255\n", v.p.x, v.p.y, v.p.z, v.c[0], v.c[1],
                    v.c[2]);
      *out += line;
    }
    for (const auto& t : tris_) {
      std::snprintf(line, sizeof line, "triangle %u %u %u paint\n", t[0], t[1], t[2]);
      *out += line;
    }
    *out += "end\n";
  }

 private:
  struct Vert {
    V3 p;
    Rgb c;
  };
  Shade shade_;
  int node_;
  std::vector<Vert> verts_;
  std::vector<std::array<u32, 3>> tris_;
};

// A node's key frame: rotation about the kit's vertical (y) axis, or about
// another axis, and a translation in its parent's space.
struct Pose {
  f64 q[4];
  V3 t;
};
Pose Turn(V3 axis, f64 degrees, V3 t) {
  const V3 a = Unit(axis, {0, 1, 0});
  const f64 h = degrees * kPi / 360.0;
  return {{a.x * std::sin(h), a.y * std::sin(h), a.z * std::sin(h), std::cos(h)}, t};
}
Pose Yaw(f64 degrees, V3 t) { return Turn({0, 1, 0}, degrees, t); }

// A model with a key-frame hierarchy on its root: frames (parent, kit
// units), meshes on them, and each node's key frames.
class Rig {
 public:
  explicit Rig(bool night) : shade_{night} {}
  // A node frame; parent -1 hangs it on the root. -> its node number.
  int Node(int parent) {
    parents_.push_back(parent);
    keys_.emplace_back();
    return static_cast<int>(parents_.size()) - 1;
  }
  Mesh& On(int node) {
    meshes_.emplace_back(shade_, node);
    return meshes_.back();
  }
  void Key(int node, f64 time, const Pose& p) { keys_[static_cast<size_t>(node)].push_back({time, p}); }
  const Shade& shade() const { return shade_; }

  // The model source: the root, the node frames depth first (a node's
  // children follow it before its next sibling), the meshes.
  bool Model(std::string* out, std::string* error) const {
    std::vector<int> order;
    if (!Order(&order, error)) return false;
    std::vector<int> frameOf(parents_.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) frameOf[static_cast<size_t>(order[i])] = static_cast<int>(i) + 1;
    char line[160];
    *out = "frame -1 0 0 0\n";
    std::snprintf(line, sizeof line, "extension 0x11E %02X%02X0000\n", static_cast<unsigned>(order.size() & 255),
                  static_cast<unsigned>(order.size() >> 8));
    *out += line;
    // Each node's frame holds its pose at time 0, so a model that is
    // bound but never played (a banner waiting for its home run) stands
    // as its animation starts.
    for (int n : order) {
      const int parent = parents_[static_cast<size_t>(n)];
      const auto& keys = keys_[static_cast<size_t>(n)];
      if (keys.empty()) {
        *error = "every node needs a key frame at time 0";
        return false;
      }
      const Pose& p = keys.front().pose;
      const int parentFrame = parent < 0 ? 0 : frameOf[static_cast<size_t>(parent)];
      const f64 w = std::clamp(p.q[3], -1.0, 1.0), half = std::acos(w), sh = std::sin(half);
      if (sh > 1e-9) {
        std::snprintf(line, sizeof line, "frame %d %.2f %.2f %.2f %.6f %.6f %.6f %.6f\n", parentFrame, p.t.x, p.t.y,
                      p.t.z, p.q[0] / sh, p.q[1] / sh, p.q[2] / sh, 2.0 * half * 180.0 / kPi);
      } else {
        std::snprintf(line, sizeof line, "frame %d %.2f %.2f %.2f\n", parentFrame, p.t.x, p.t.y, p.t.z);
      }
      *out += line;
    }
    *out += "material paint 255 255 255 255\n";
    for (const Mesh& m : meshes_)
      if (!m.Empty()) m.Write(frameOf[static_cast<size_t>(m.node())], out);
    return true;
  }

  // The animation source: every node's first key frame in node order
  // (depth first, as the player maps them), then each chain on in time.
  bool Animation(f64 duration, std::string* out, std::string* error) const {
    std::vector<int> order;
    if (!Order(&order, error)) return false;
    char line[192];
    std::snprintf(line, sizeof line, "animation 1 %.4f\n", duration);
    *out = line;
    std::vector<int> last(parents_.size(), -1);
    int index = 0;
    auto emit = [&](int node, const KeyAt& k) {
      std::snprintf(line, sizeof line, "key %.4f %.6f %.6f %.6f %.6f %.2f %.2f %.2f %d\n", k.time, k.pose.q[0],
                    k.pose.q[1], k.pose.q[2], k.pose.q[3], k.pose.t.x, k.pose.t.y, k.pose.t.z,
                    last[static_cast<size_t>(node)]);
      *out += line;
      last[static_cast<size_t>(node)] = index++;
    };
    for (int n : order) {
      const auto& keys = keys_[static_cast<size_t>(n)];
      if (keys.empty() || keys.front().time != 0.0) {
        *error = "every node needs a key frame at time 0";
        return false;
      }
      emit(n, keys.front());
    }
    for (int n : order) {
      const auto& keys = keys_[static_cast<size_t>(n)];
      for (size_t k = 1; k < keys.size(); ++k) {
        if (!(keys[k].time > keys[k - 1].time) || keys[k].time > duration + 1e-9) {
          *error = "a node's key frames must rise in time within the animation";
          return false;
        }
        emit(n, keys[k]);
      }
    }
    return true;
  }

 private:
  struct KeyAt {
    f64 time;
    Pose pose;
  };
  bool Order(std::vector<int>* order, std::string* error) const {
    if (parents_.empty() || parents_.size() > 255) {
      *error = "a scenery model has 1-255 moving parts";
      return false;
    }
    for (size_t i = 0; i < parents_.size(); ++i)
      if (parents_[i] >= static_cast<int>(i)) {
        *error = "a node's parent is an earlier node";
        return false;
      }
    // Depth first from the root's children.
    std::vector<int> stack;
    for (int i = static_cast<int>(parents_.size()) - 1; i >= 0; --i)
      if (parents_[static_cast<size_t>(i)] < 0) stack.push_back(i);
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      order->push_back(n);
      for (int i = static_cast<int>(parents_.size()) - 1; i > n; --i)
        if (parents_[static_cast<size_t>(i)] == n) stack.push_back(i);
    }
    return true;
  }

  Shade shade_;
  std::vector<int> parents_;
  std::vector<std::vector<KeyAt>> keys_;
  std::deque<Mesh> meshes_;  // references handed out stay valid
};

}  // namespace


namespace {

// Where things stand, from the description (game feet, z up).
struct Site {
  V3 dir;          // from home plate toward centre field
  V3 across;       // to the viewer's right, looking out from home plate
  f64 boardDepth;  // the scoreboard's distance
  f64 boardHalf, boardTop;
};
Site SiteOf(const ParkSpec& spec) {
  Site s{};
  s.dir = Unit(V3{1, 1, 0});
  s.across = V3{s.dir.y, -s.dir.x, 0};
  // As the ballpark's picture places its scoreboard.
  s.boardDepth = std::max(spec.fences[3], spec.fences[4]) + 70.0;
  s.boardHalf = 40.0;
  s.boardTop = 62.0;
  return s;
}

// The heading (degrees, from the first-base line toward the third-base
// line) of a game direction, as a turn about the kit's vertical axis that
// takes the node's x axis there.
f64 Heading(V3 d) { return std::atan2(d.y, d.x) * 180.0 / kPi; }

// A pennant on a pole: the pole from the node up, a triangular pennant at
// its top along the node's x axis.
void Pennant(Mesh& m, f64 poleFt, f64 lengthFt, f64 heightFt, Rgb colour) {
  const f64 w = 0.25 * kFt, top = poleFt * kFt;
  m.Box({-w, 0, -w}, {w, top + 0.5 * kFt, w}, {200, 200, 205});
  m.Tri({0, top, 0}, {0, top - heightFt * kFt, 0}, {lengthFt * kFt, top - 0.5 * heightFt * kFt, 0}, colour);
}

// The pennant sway: a turn about the pole of +-amplitude around the
// heading, period dividing the loop.
void Sway(Rig& rig, int node, V3 at, f64 heading, f64 amplitude, f64 period, f64 phase, f64 duration) {
  const int steps = static_cast<int>(std::lround(duration / period)) * 6;
  for (int i = 0; i <= steps; ++i) {
    const f64 t = duration * i / steps;
    rig.Key(node, t, Yaw(heading + amplitude * std::sin(2 * kPi * t / period + phase), at));
  }
}

constexpr Rgb kPennantColours[] = {{210, 40, 40}, {30, 60, 150}, {250, 200, 40}, {235, 235, 245}};
constexpr f64 kWindHeading = 150.0;  // pennants and the flag stream toward left field

void SceneObject(const ParkSpec& spec, const ParkMesh& mesh, bool night, Rig& rig, f64 duration) {
  const Site site = SiteOf(spec);
  // Pennants on the rims of the stands (8 ft above the crowd slopes' top
  // edges), at least 50 ft apart.
  std::vector<V3> spots;
  for (size_t i = 0; i < mesh.triangles.size(); ++i) {
    if (mesh.surfaces[i] != PARK_SURFACE_CROWD) continue;
    const KitTriangle& t = mesh.triangles[i];
    const V3 p[3] = {{mesh.vertices[t.v[0]].x, mesh.vertices[t.v[0]].y, mesh.vertices[t.v[0]].z},
                     {mesh.vertices[t.v[1]].x, mesh.vertices[t.v[1]].y, mesh.vertices[t.v[1]].z},
                     {mesh.vertices[t.v[2]].x, mesh.vertices[t.v[2]].y, mesh.vertices[t.v[2]].z}};
    const f64 top = std::max({p[0].z, p[1].z, p[2].z});
    for (int k = 0; k < 3; ++k) {
      const V3 a = p[k], b = p[(k + 1) % 3];
      if (a.z != top || b.z != top) continue;
      for (V3 at : {a, b}) {
        at.z += 8.0;
        bool near = false;
        for (const V3& s : spots) near = near || Dot(s - at, s - at) < 50.0 * 50.0;
        if (!near && spots.size() < 16) spots.push_back(at);
      }
    }
  }
  // And along the top of the scoreboard.
  const V3 foot = site.dir * site.boardDepth;
  for (int k = -2; k <= 2; ++k) spots.push_back(foot + site.across * (k * 15.0) + V3{0, 0, site.boardTop});
  int n = 0;
  for (const V3& at : spots) {
    const int node = rig.Node(-1);
    Pennant(rig.On(node), 12.0, 6.0, 3.0, kPennantColours[n % 4]);
    Sway(rig, node, Kit(at), kWindHeading, 18.0, duration / 20.0, 0.7 * n, duration);
    ++n;
  }
  // The airship: an orbit node turning once a loop around a point beyond
  // centre field, the ship on it, nose along the orbit, bobbing.
  const V3 centre = site.dir * (site.boardDepth - 40.0) + V3{0, 0, 190.0};
  const int orbit = rig.Node(-1);
  for (int i = 0; i <= 8; ++i) rig.Key(orbit, duration * i / 8, Yaw(45.0 * i, Kit(centre)));
  const int ship = rig.Node(orbit);
  const f64 radius = 330.0;
  for (int i = 0; i <= 8; ++i) {
    const f64 t = duration * i / 8;
    const f64 bob = 6.0 * std::sin(2 * kPi * i / 4);
    rig.Key(ship, t, Turn({1, 0, 0}, 3.0 * std::cos(2 * kPi * i / 4), V3{radius * kFt, bob * kFt, 0}));
  }
  // Its hull along the node's z axis (the orbit's tangent): an ellipsoid
  // of 120 x 30 ft, a band of lit sign panels along each side, the
  // gondola below, four fins at the tail.
  Mesh& m = rig.On(ship);
  const int rings = 12, around = 12;
  const f64 half = 60.0 * kFt, r = 15.0 * kFt;
  const Rgb hull = night ? Rgb{150, 150, 160} : Rgb{205, 205, 212};
  const Rgb sign = night ? Rgb{255, 235, 120} : Rgb{30, 60, 150};
  auto point = [&](int i, int j) {
    const f64 a = kPi * i / rings, b = 2 * kPi * j / around;
    return V3{r * std::sin(a) * std::cos(b), r * std::sin(a) * std::sin(b), -half * std::cos(a)};
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < around; ++j) {
      const bool band = i >= 4 && i < 8 && (j == 0 || j == 5 || j == 6 || j == 11);
      const Rgb c = band ? sign : hull;
      const V3 a = point(i, j), b = point(i + 1, j), cc = point(i + 1, j + 1), d = point(i, j + 1);
      if (i == 0) m.Tri(a, b, cc, c, band && night);
      else if (i == rings - 1) m.Tri(a, b, d, c, band && night);
      else m.Quad(a, b, cc, d, c, band && night);
    }
  m.Box({-3.0 * kFt, -r - 5.0 * kFt, -8.0 * kFt}, {3.0 * kFt, -r + 1.0 * kFt, 10.0 * kFt}, {90, 95, 100}, true);
  const Rgb fin = night ? Rgb{120, 30, 30} : Rgb{190, 40, 40};
  for (int k = 0; k < 4; ++k) {
    const f64 b = kPi / 2 * k + kPi / 4;
    const V3 out{std::cos(b), std::sin(b), 0};
    const V3 root0 = out * (6.0 * kFt) + V3{0, 0, -half + 4.0 * kFt};
    const V3 root1 = out * (11.0 * kFt) + V3{0, 0, -half + 22.0 * kFt};
    m.Quad(root0, root1, out * (24.0 * kFt) + V3{0, 0, -half + 12.0 * kFt}, out * (22.0 * kFt) + V3{0, 0, -half + 2.0 * kFt},
           fin);
  }
}

// The flag beside the scoreboard: a pole (its node turning slowly with the
// wind) and four strips, each hinged on the one before, waving.
void Flag(const ParkSpec& spec, Rig& rig, f64 duration) {
  const Site site = SiteOf(spec);
  const V3 foot = site.dir * site.boardDepth + site.across * -(site.boardHalf + 12.0);
  const f64 poleFt = 80.0, stripFt = 3.0, heightFt = 8.0;
  const int pole = rig.Node(-1);
  Mesh& pm = rig.On(pole);
  pm.Box({-0.4 * kFt, 0, -0.4 * kFt}, {0.4 * kFt, poleFt * kFt, 0.4 * kFt}, {210, 210, 215});
  pm.Box({-0.8 * kFt, poleFt * kFt, -0.8 * kFt}, {0.8 * kFt, (poleFt + 1.2) * kFt, 0.8 * kFt}, {240, 200, 60});
  int parent = pole;
  for (int s = 0; s < 4; ++s) {
    const int strip = rig.Node(parent);
    Mesh& m = rig.On(strip);
    // Stripes: five rows, red and white; a blue canton on the first two
    // strips' top two rows.
    for (int row = 0; row < 5; ++row) {
      Rgb c = (row & 1) ? Rgb{240, 240, 245} : Rgb{200, 30, 40};
      if (s < 2 && row < 2) c = {30, 50, 130};
      const f64 y0 = -heightFt * kFt * row / 5, y1 = -heightFt * kFt * (row + 1) / 5;
      m.Quad({0, y0, 0}, {stripFt * kFt, y0, 0}, {stripFt * kFt, y1, 0}, {0, y1, 0}, c);
    }
    parent = strip;
  }
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    const f64 t = duration * i / steps, w = 2 * kPi * i / steps;
    rig.Key(pole, t, Yaw(kWindHeading + 6.0 * std::sin(w), Kit(foot)));
    for (int s = 0; s < 4; ++s) {
      const V3 hinge = s == 0 ? V3{0.6 * kFt, poleFt * kFt - 0.2 * kFt, 0} : V3{stripFt * kFt, 0, 0};
      rig.Key(pole + 1 + s, t, Yaw(14.0 * std::sin(w - 1.1 * (s + 1)), hinge));
    }
  }
}

// 3 x 5 letters, rows from the top, bit 2 the left column.
int Glyph(char c, int row) {
  static const char* kLetters = "HOMERUN";
  static const int kRows[7][5] = {{5, 5, 7, 5, 5}, {7, 5, 5, 5, 7}, {5, 7, 7, 5, 5}, {7, 4, 6, 4, 7},
                                  {6, 5, 6, 5, 5}, {5, 5, 5, 5, 7}, {6, 5, 5, 5, 5}};
  for (int i = 0; i < 7; ++i)
    if (kLetters[i] == c) return kRows[i][row];
  return 0;
}

// The home-run banner: a mast rising from behind the scoreboard with two
// halves hinged on it, folded back while it rises, opened to read
// "HOME" "RUN", folded and lowered again.
void Banner(const ParkSpec& spec, bool night, Rig& rig, f64 duration) {
  const Site site = SiteOf(spec);
  const V3 foot = site.dir * (site.boardDepth + 4.0);
  const f64 cell = 1.6 * kFt;
  const int cols = 17, rows = 9;
  const int mast = rig.Node(-1);
  Mesh& mm = rig.On(mast);
  mm.Box({-0.6 * kFt, -30.0 * kFt, -0.6 * kFt}, {0.6 * kFt, rows * cell + 1.0 * kFt, 0.6 * kFt}, {120, 125, 130});
  const char* words[2] = {"HOME", "RUN"};
  int halves[2];
  for (int h = 0; h < 2; ++h) {
    halves[h] = rig.Node(mast);
    Mesh& m = rig.On(halves[h]);
    const std::string word = words[h];
    const int width = static_cast<int>(word.size()) * 4 - 1;
    const int first = (cols - width) / 2;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        bool letter = false;
        const int lr = row - 2, lc = col - first;
        if (lr >= 0 && lr < 5 && lc >= 0 && lc < width && lc % 4 != 3)
          letter = (Glyph(word[static_cast<size_t>(lc / 4)], lr) >> (2 - lc % 4)) & 1;
        const bool border = row == 0 || row == rows - 1 || col == (h == 0 ? 0 : cols - 1);
        const Rgb c = letter ? Rgb{250, 250, 255} : border ? Rgb{200, 30, 40} : Rgb{250, 200, 40};
        // The left half runs from the hinge to the viewer's left (-x).
        const f64 x0 = h == 0 ? -(cols - col) * cell : col * cell, x1 = x0 + cell;
        const f64 y0 = (rows - row) * cell, y1 = y0 - cell;
        m.Quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, c, letter && night);
      }
  }
  // The mast's node faces home: its x axis to the viewer's right, its z
  // axis toward home plate; folded halves point away (-z).
  const f64 face = Heading(site.across);
  const V3 low = Kit(foot + V3{0, 0, site.boardTop - rows * 1.6 - 4.0});
  const V3 high = Kit(foot + V3{0, 0, site.boardTop + 6.0});
  struct Step {
    f64 at;  // fraction of the animation
    bool up;
    f64 open;  // 0 folded, 1 open
  };
  const Step steps[] = {{0.0, false, 0.0},  {0.2, true, 0.0},  {0.35, true, 1.0}, {0.5, true, 0.93},
                        {0.6, true, 1.0},   {0.75, true, 1.0}, {0.85, true, 0.0}, {1.0, false, 0.0}};
  for (const Step& s : steps) {
    const f64 t = duration * s.at;
    rig.Key(mast, t, Yaw(face, s.up ? high : low));
    rig.Key(halves[0], t, Yaw(-90.0 * (1.0 - s.open), {0, 0, 0}));
    rig.Key(halves[1], t, Yaw(90.0 * (1.0 - s.open), {0, 0, 0}));
  }
}

// The small board on the right-centre fence: one textured panel facing
// home with the scoreboard sequence's first frame ("score0"), on two
// posts; no hierarchy.
std::string BoardSource(const ParkSpec& spec, bool night) {
  const int k = 5;
  const f64 a = ParkBuild_FenceAngle(k);
  const V3 out{std::cos(a), std::sin(a), 0};
  const V3 side{out.y, -out.x, 0};
  const V3 foot = out * (spec.fences[k] + 3.0);
  const f64 bottom = spec.walls[k] + 2.0, top = bottom + 10.0, half = 8.0;
  const Shade shade{night};
  const Rgb face = shade.At({255, 255, 255}, {0, 0, 1}, night);
  std::string text = "frame -1 0 0 0\nmaterial panel 255 255 255 255 score0\nmaterial post 255 255 255 255\n";
  char line[160];
  auto vertex = [&](V3 g, f64 u, f64 v, Rgb c) {
    const V3 p = Kit(g);
    std::snprintf(line, sizeof line, "vertex %.2f %.2f %.2f %.3f %.3f %d %d %d 255\n", p.x, p.y, p.z, u, v, c[0], c[1],
                  c[2]);
    text += line;
  };
  text += "mesh 0\n";
  vertex(foot + side * -half + V3{0, 0, top}, 0, 0, face);
  vertex(foot + side * half + V3{0, 0, top}, 1, 0, face);
  vertex(foot + side * half + V3{0, 0, bottom}, 1, 1, face);
  vertex(foot + side * -half + V3{0, 0, bottom}, 0, 1, face);
  text += "triangle 0 1 2 panel\ntriangle 0 2 3 panel\ntriangle 0 2 1 panel\ntriangle 0 3 2 panel\nend\n";
  const Rgb grey = shade.At({90, 95, 100}, {0, 0, 1}, false);
  for (int s : {-1, 1}) {
    text += "mesh 0\n";
    const V3 base = foot + side * (s * (half - 1.0));
    for (int i = 0; i < 4; ++i) {
      const V3 g = base + side * ((i == 1 || i == 2) ? 0.4 : -0.4) + V3{0, 0, i < 2 ? 0.0 : bottom};
      vertex(g, 0, 0, grey);
    }
    text += "triangle 0 1 2 post\ntriangle 0 2 3 post\ntriangle 0 2 1 post\ntriangle 0 3 2 post\nend\n";
  }
  return text;
}

}  // namespace

const ParkSceneryItem kParkSceneryItems[PARK_SCENERY_ITEMS] = {
    {"scene", 48.0f}, {"flag", 2.4f}, {"homerun", 4.0f}, {"board", 0.0f}};

bool ParkBuild_ScenerySource(const ParkSpec& spec, int night, int item, std::string* model, std::string* animation,
                             std::string* error) {
  if (spec.floorOnly) {
    *error = "a floor has no scenery";
    return false;
  }
  if (item < 0 || item >= PARK_SCENERY_ITEMS) {
    *error = "no such scenery item";
    return false;
  }
  model->clear();
  animation->clear();
  if (item == PARK_SCENERY_BOARD) {
    *model = BoardSource(spec, night != 0);
    return true;
  }
  const f64 duration = kParkSceneryItems[item].duration;
  Rig rig(night != 0);
  if (item == PARK_SCENERY_SCENE) {
    ParkMesh mesh;
    if (!ParkBuild_Generate(spec, 0, &mesh, error)) return false;
    SceneObject(spec, mesh, night != 0, rig, duration);
  } else if (item == PARK_SCENERY_FLAG) {
    Flag(spec, rig, duration);
  } else {
    Banner(spec, night != 0, rig, duration);
  }
  return rig.Model(model, error) && rig.Animation(duration, animation, error);
}

bool ParkBuild_WriteScenery(const ParkSpec& spec, int night, int item, std::vector<u8>* model,
                            std::vector<u8>* animation, std::string* error) {
  std::string m, a;
  if (!ParkBuild_ScenerySource(spec, night, item, &m, &a, error)) return false;
  if (!KitBuild_Model(m, model, error)) return false;
  animation->clear();
  return a.empty() || KitBuild_Animation(a, animation, error);
}
