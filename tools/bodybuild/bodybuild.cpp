#include "bodybuild/bodybuild.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Unit(V3 a) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0 / l) : V3{0, 0, 1};
}

// Row form: rows are the bone's axes in the body frame, then its place.
struct Pose {
  V3 row[3];
  V3 pos;
};

struct Bone {
  int parent;
  bool reduced;
  Pose world;
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(cell);
  return out;
}

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    rows.push_back(Split(line));
  }
  return rows;
}

double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

V3 Rotate(const double q[4], V3 v) {
  const V3 u{q[0], q[1], q[2]};
  const double w = q[3];
  return u * (2.0 * Dot(u, v)) + v * (w * w - Dot(u, u)) + Cross(u, v) * (2.0 * w);
}

// The body bones with their bind poses (the rest pose composed down the tree).
bool ReadSkeleton(const std::string& csv, std::vector<Bone>* bones, std::string* error) {
  for (const auto& r : Rows(csv)) {
    if (r.size() < 13 || r[0] != "body") continue;
    const int id = std::atoi(r[1].c_str()), parent = std::atoi(r[3].c_str());
    if (id != static_cast<int>(bones->size()) || parent >= id) {
      *error = "skeleton: bones out of order at " + r[1];
      return false;
    }
    const double q[4] = {Num(r[8]), Num(r[9]), Num(r[10]), Num(r[11])};
    const V3 t{Num(r[5]), Num(r[6]), Num(r[7])};
    Pose local{{Rotate(q, {1, 0, 0}), Rotate(q, {0, 1, 0}), Rotate(q, {0, 0, 1})}, t};
    Pose world = local;
    if (parent >= 0) {
      const Pose& p = (*bones)[static_cast<size_t>(parent)].world;
      auto toWorld = [&p](V3 v) { return p.row[0] * v.x + p.row[1] * v.y + p.row[2] * v.z; };
      for (V3& row : world.row) row = toWorld(row);
      world.pos = toWorld(t) + p.pos;
    }
    bones->push_back(Bone{parent, r[12] == "1", world});
  }
  if (bones->empty()) *error = "skeleton: no body bones";
  return !bones->empty();
}

std::string F(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5g", std::fabs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

struct Builder {
  std::string vertices, triangles;
  int count = 0, triangleCount = 0;

  int Vertex(V3 p, double u, double v, V3 n, int bone) {
    vertices += "vertex " + F(p.x) + " " + F(p.y) + " " + F(p.z) + " " + F(u) + " " + F(v) + " n " + F(n.x) + " " +
                F(n.y) + " " + F(n.z) + " w " + std::to_string(bone) + " 1\n";
    return count++;
  }
  void Triangle(int a, int b, int c, int material) {
    triangles += "triangle " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                 std::to_string(material) + "\n";
    ++triangleCount;
  }

  // A closed tube from p to q, CCW seen from outside.
  void Tube(V3 p, V3 q, double r0, double r1, int sides, int rings, const double uv[4], int bone, int material) {
    const V3 d = Unit(q - p);
    V3 e1 = Unit(Cross(std::fabs(d.z) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0}, d));
    V3 e2 = Cross(d, e1);
    const int first = count;
    for (int r = 0; r < rings; ++r) {
      const double t = static_cast<double>(r) / (rings - 1);
      const V3 c = p + (q - p) * t;
      const double radius = r0 + (r1 - r0) * t;
      for (int k = 0; k <= sides; ++k) {
        const double a = 6.283185307179586 * k / sides;
        const V3 n = e1 * std::cos(a) + e2 * std::sin(a);
        Vertex(c + n * radius, uv[0] + (uv[2] - uv[0]) * k / sides, uv[1] + (uv[3] - uv[1]) * t, n, bone);
      }
    }
    for (int r = 0; r + 1 < rings; ++r)
      for (int k = 0; k < sides; ++k) {
        const int a = first + r * (sides + 1) + k, b = a + 1, c = a + sides + 1, e = c + 1;
        Triangle(a, b, e, material);
        Triangle(a, e, c, material);
      }
    const double um = 0.5 * (uv[0] + uv[2]);
    const int bottom = Vertex(p, um, uv[1], d * -1.0, bone), top = Vertex(q, um, uv[3], d, bone);
    const int last = first + (rings - 1) * (sides + 1);
    for (int k = 0; k < sides; ++k) {
      Triangle(bottom, first + k + 1, first + k, material);
      Triangle(top, last + k, last + k + 1, material);
    }
  }

  // A card facing +x (front) or -x (back); u runs to the viewer's right.
  void Card(V3 c, double w, double h, bool front, const double uv[4], int bone, int material) {
    const V3 right = front ? V3{0, 1, 0} : V3{0, -1, 0}, up{0, 0, 1}, n{front ? 1.0 : -1.0, 0, 0};
    const int tl = Vertex(c - right * (w / 2) + up * (h / 2), uv[0], uv[1], n, bone);
    const int tr = Vertex(c + right * (w / 2) + up * (h / 2), uv[2], uv[1], n, bone);
    const int bl = Vertex(c - right * (w / 2) - up * (h / 2), uv[0], uv[3], n, bone);
    const int br = Vertex(c + right * (w / 2) - up * (h / 2), uv[2], uv[3], n, bone);
    Triangle(tl, bl, br, material);
    Triangle(tl, br, tr, material);
  }
};

struct Piece {
  bool card;
  int bone, from, to;
  double a[6];  // tube: r0, r1, ext0, ext1; card: x, y, z, w, h, facing (1 front)
};

}  // namespace

std::vector<int> BodyBuild_SkinBones(const std::string& skeletonCsv) {
  std::vector<Bone> bones;
  std::string error;
  std::vector<int> map{-1, -2};
  if (!ReadSkeleton(skeletonCsv, &bones, &error)) return map;
  for (size_t b = 1; b < bones.size(); ++b)
    if (bones[b].reduced) map.push_back(static_cast<int>(b));
  return map;
}

bool BodyBuild_MeshSource(const std::string& skeletonCsv, const std::string& partsCsv, int level, std::string* out,
                          std::string* error) {
  std::vector<Bone> bones;
  if (!ReadSkeleton(skeletonCsv, &bones, error)) return false;
  const std::vector<int> skinBones = BodyBuild_SkinBones(skeletonCsv);
  std::map<int, int> skinOf;
  for (size_t i = 2; i < skinBones.size(); ++i) skinOf[skinBones[i]] = static_cast<int>(i);
  const int sides = level == 0 ? 8 : level <= 5 ? 6 : 4, rings = level == 0 ? 3 : 2;

  auto boneOk = [&](int b) { return b >= 0 && b < static_cast<int>(bones.size()) && skinOf.count(b); };
  std::map<std::string, std::vector<Piece>> shapes;
  std::vector<std::string> material(BODYBUILD_PARTS);
  Builder g;
  auto fail = [error](const std::string& what) {
    *error = "body parts: " + what;
    return false;
  };
  struct Glyphs {
    int bone;
    bool front;
    double x, y, z, w, h, step;
    int slots[3];
  };
  std::vector<Glyphs> digits;
  std::vector<std::vector<std::string>> letters;
  std::vector<std::vector<std::string>> parts;
  for (const auto& r : Rows(partsCsv)) {
    if (r[0] == "seg" && r.size() == 9) {
      Piece p{false, std::atoi(r[2].c_str()), std::atoi(r[3].c_str()), std::atoi(r[4].c_str()),
              {Num(r[5]), Num(r[6]), Num(r[7]), Num(r[8]), 0, 0}};
      if (!boneOk(p.bone) || p.from < 0 || p.to < 0 || p.from >= static_cast<int>(bones.size()) ||
          p.to >= static_cast<int>(bones.size()))
        return fail("a piece of " + r[1] + " names a bone the body has not");
      shapes[r[1]].push_back(p);
    } else if (r[0] == "quad" && r.size() == 9) {
      Piece p{true, std::atoi(r[2].c_str()), 0, 0,
              {Num(r[3]), Num(r[4]), Num(r[5]), Num(r[6]), Num(r[7]), r[8] == "front" ? 1.0 : 0.0}};
      if (!boneOk(p.bone)) return fail("card " + r[1] + " names a bone the body has not");
      shapes[r[1]].push_back(p);
    } else if (r[0] == "letters" && r.size() == 9) {
      letters.push_back(r);
    } else if (r[0] == "digits" && r.size() == 12) {
      digits.push_back(Glyphs{std::atoi(r[1].c_str()), r[2] == "front", Num(r[3]), Num(r[4]), Num(r[5]), Num(r[6]),
                              Num(r[7]), Num(r[8]), {std::atoi(r[9].c_str()), std::atoi(r[10].c_str()), std::atoi(r[11].c_str())}});
      if (!boneOk(digits.back().bone)) return fail("digits name a bone the body has not");
    } else if (r[0] == "part" && r.size() == 10) {
      parts.push_back(r);
    } else {
      return fail("a line of kind '" + r[0] + "' with " + std::to_string(r.size()) + " fields");
    }
  }
  auto claim = [&](int part, const std::string& texture) {
    if (part < 0 || part >= BODYBUILD_PARTS || !material[static_cast<size_t>(part)].empty()) return false;
    material[static_cast<size_t>(part)] = texture;
    return true;
  };
  const double cell[4] = {0, 0, 0.125, 0.125};
  for (const auto& r : parts) {
    const int first = std::atoi(r[1].c_str()), last = std::atoi(r[2].c_str());
    const auto shape = shapes.find(r[3]);
    if (shape == shapes.end()) return fail("no shape " + r[3]);
    const double uv[4] = {Num(r[5]), Num(r[6]), Num(r[7]), Num(r[8])};
    const double inflate = Num(r[9]);
    for (int part = first; part <= last; ++part) {
      if (!claim(part, r[4])) return fail("part " + std::to_string(part) + " given twice or out of range");
      for (const Piece& p : shape->second) {
        const int bone = skinOf[p.bone];
        if (p.card) {
          g.Card({p.a[0], p.a[1], p.a[2]}, p.a[3], p.a[4], p.a[5] != 0, uv, bone, part);
          continue;
        }
        V3 a = bones[static_cast<size_t>(p.from)].world.pos, b = bones[static_cast<size_t>(p.to)].world.pos;
        if (p.from == p.to) {  // a crown on the bone: upwards, twice its radius
          a = a + V3{0, 0, p.a[0]};
          b = a + V3{0, 0, 0.9 * p.a[0]};
        }
        const V3 d = b - a;
        g.Tube(a - d * p.a[2], b + d * p.a[3], p.a[0] * inflate, p.a[1] * inflate, sides, rings, uv, bone, part);
      }
    }
  }
  for (const auto& r : letters) {
    const int bone = std::atoi(r[1].c_str());
    if (!boneOk(bone)) return fail("letters name a bone the body has not");
    const double x = Num(r[2]), z = Num(r[3]), step = Num(r[4]), w = Num(r[5]), h = Num(r[6]);
    for (int odd = 1; odd >= 0; --odd) {
      const int n = odd ? 13 : 14, first = std::atoi((odd ? r[7] : r[8]).c_str());
      for (int i = 0; i < n; ++i) {
        if (!claim(first + i, "namenum")) return fail("letter slot " + std::to_string(first + i) + " given twice");
        g.Card({x, ((n - 1) / 2.0 - i) * step, z}, w, h, false, cell, skinOf[bone], first + i);
      }
    }
  }
  for (const Glyphs& d : digits) {
    const double right = d.front ? 1.0 : -1.0;  // the viewer's right along y
    const double ys[3] = {d.y + right * d.step / 2, d.y, d.y - right * d.step / 2};
    for (int k = 0; k < 3; ++k) {
      if (!claim(d.slots[k], "namenum")) return fail("digit slot " + std::to_string(d.slots[k]) + " given twice");
      g.Card({d.x, ys[k], d.z}, d.w, d.h, d.front, cell, skinOf[d.bone], d.slots[k]);
    }
  }
  for (int part = 0; part < BODYBUILD_PARTS; ++part)
    if (material[static_cast<size_t>(part)].empty()) return fail("part " + std::to_string(part) + " has no piece");

  std::string s = "# The player body at detail level " + std::to_string(level) + ", written by bodybuild.\n";
  for (int part = 0; part < BODYBUILD_PARTS; ++part)
    s += "material p" + std::to_string(part) + " 255 255 255 255 " + std::to_string(part) + " " +
         material[static_cast<size_t>(part)] + "\n";
  for (int b : skinBones) {
    // The inverse of the bone's bind pose (identity for the unbound entries).
    Pose inv{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};
    if (b >= 0) {
      const Pose& w = bones[static_cast<size_t>(b)].world;
      for (int i = 0; i < 3; ++i) inv.row[i] = {w.row[0].x * (i == 0) + w.row[0].y * (i == 1) + w.row[0].z * (i == 2),
                                                w.row[1].x * (i == 0) + w.row[1].y * (i == 1) + w.row[1].z * (i == 2),
                                                w.row[2].x * (i == 0) + w.row[2].y * (i == 1) + w.row[2].z * (i == 2)};
      inv.pos = (inv.row[0] * w.pos.x + inv.row[1] * w.pos.y + inv.row[2] * w.pos.z) * -1.0;
    }
    s += "bone";
    for (const V3& row : inv.row) s += " " + F(row.x) + " " + F(row.y) + " " + F(row.z) + " 0";
    s += " " + F(inv.pos.x) + " " + F(inv.pos.y) + " " + F(inv.pos.z) + " 1\n";
  }
  *out = s + g.vertices + g.triangles;
  return true;
}
