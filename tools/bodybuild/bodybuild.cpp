/*
 * Turns two CSV tables, a skeleton and a list of body parts, into the text source of a skinned
 * model at a chosen detail level. BodyBuild_MeshSource walks the part rows once for settings,
 * loads the skeleton, then walks them again to collect shapes, parts, letters and digits. Only
 * after that does it claim a material for each part and let a Builder write the geometry. Vertices
 * refer to bones by their place in the skin bone list, so that list must keep its order until the
 * bone matrices are written at the end.
 */
#include "bodybuild/bodybuild.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "kitbuild/vec3d.h"

namespace {

using srcgeo::V3;

// Row form: rows are the bone's axes in the body frame, then its place.
struct Pose {
  V3 row[3];
  V3 pos;
};

// The parent is the index of an earlier bone, negative for a root. The world pose places geometry
// and gives the bind inverses; the local one is written out as a frame.
struct Bone {
  int parent;
  bool reduced;
  Pose world;
  Pose local;  // relative to the parent (the model's node frames)
};

// There is no quoting, and an empty cell after a final comma is dropped: "a,b," gives two cells.
// This matters because rows are told apart by their number of fields.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(cell);
  return out;
}

// Blank lines are skipped, so a returned row has at least one cell and callers may read r[0]
// without a check.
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

// Text that is not a number reads as 0 without an error.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The quaternion is x, y, z, w and must have unit length, or the result is scaled too. {0, 0,
// 0.7071, 0.7071} turns the x axis into the y axis.
V3 Rotate(const double q[4], V3 v) {
  const V3 u{q[0], q[1], q[2]};
  const double w = q[3];
  return u * (2.0 * Dot(u, v)) + v * (w * w - Dot(u, u)) + Cross(u, v) * (2.0 * w);
}

// The body bones with their bind poses (the rest pose composed down the tree).
bool ReadSkeleton(const std::string& csv, std::vector<Bone>* bones, std::string* error,
                  const std::string& bank = "body") {
  for (const auto& r : Rows(csv)) {
    // Rows of another bank and rows that are too short are passed over, not refused.
    if (r.size() < 13 || r[0] != bank) continue;
    const int id = std::atoi(r[1].c_str()), parent = std::atoi(r[3].c_str());
    // Ids must count up from 0, since a bone's id is its index, and a parent must come before its
    // child, whose world pose is built from the parent's finished one.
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
      // Takes a vector given in the parent's axes into the body frame; a place needs the parent's
      // position added as well, a direction does not.
      auto toWorld = [&p](V3 v) { return p.row[0] * v.x + p.row[1] * v.y + p.row[2] * v.z; };
      for (V3& row : world.row) row = toWorld(row);
      world.pos = toWorld(t) + p.pos;
    }
    bones->push_back(Bone{parent, r[12] == "1", world, local});
  }
  if (bones->empty()) *error = "skeleton: no " + bank + " bones";
  return !bones->empty();
}

// Five significant digits. Values below 1e-9 in size print as 0, which keeps rounding residue such
// as 6.1e-17 and negative zeros out of the text.
std::string F(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5g", std::fabs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

// Collects vertices and triangles as separate texts, because the output has all vertices ahead of
// the triangles that index them. Vertex returns the index to use in Triangle.
struct Builder {
  std::string vertices, triangles;
  int count = 0, triangleCount = 0;

  // The bone is an index into the skin bone list, not a skeleton id, and takes the vertex's whole
  // weight of 1.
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
    // The ends must lie apart, or the axis has no direction.
    const V3 d = Unit(q - p);
    // Any helper vector not parallel to the axis will do; a nearly vertical tube switches from z
    // to x, as its cross product with z would be close to zero.
    V3 e1 = Unit(Cross(std::fabs(d.z) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0}, d));
    V3 e2 = Cross(d, e1);
    const int first = count;
    for (int r = 0; r < rings; ++r) {
      // At least two rings are needed, or this divides by zero.
      const double t = static_cast<double>(r) / (rings - 1);
      const V3 c = p + (q - p) * t;
      const double radius = r0 + (r1 - r0) * t;
      // One vertex more than there are sides: the last repeats the first one's place but has the
      // other end of u, so the texture closes without running backwards over the seam.
      for (int k = 0; k <= sides; ++k) {
        const double a = 6.283185307179586 * k / sides;
        const V3 n = e1 * std::cos(a) + e2 * std::sin(a);
        Vertex(c + n * radius, uv[0] + (uv[2] - uv[0]) * k / sides, uv[1] + (uv[3] - uv[1]) * t, n, bone);
      }
    }
    for (int r = 0; r + 1 < rings; ++r)
      for (int k = 0; k < sides; ++k) {
        // The corners of one wall quad. With 6 sides a ring has 7 vertices, so the first quad is a
        // = 0, b = 1, c = 7, e = 8.
        const int a = first + r * (sides + 1) + k, b = a + 1, c = a + sides + 1, e = c + 1;
        Triangle(a, b, e, material);
        Triangle(a, e, c, material);
      }
    const double um = 0.5 * (uv[0] + uv[2]);
    // The caps get their own centre vertices with normals along the axis but reuse the rims of the
    // wall.
    const int bottom = Vertex(p, um, uv[1], d * -1.0, bone), top = Vertex(q, um, uv[3], d, bone);
    const int last = first + (rings - 1) * (sides + 1);
    for (int k = 0; k < sides; ++k) {
      // The bottom fan runs the opposite way to the top one, so that both face outwards.
      Triangle(bottom, first + k + 1, first + k, material);
      Triangle(top, last + k, last + k + 1, material);
    }
  }

  // An ellipsoid about c with radii r along the body's axes; u runs round
  // from the back (-x) through the right side, so the front (+x) is the
  // middle of the region and a face reads the right way; v runs down.
  void Ball(V3 c, V3 r, int sides, int rings, const double uv[4], int bone, int material) {
    const int first = count;
    for (int i = 0; i <= rings; ++i) {
      // The rings go from the top pole (z = 1) to the bottom one (z = -1).
      const double t = 3.141592653589793 * i / rings, z = std::cos(t), ring = std::sin(t);
      for (int k = 0; k <= sides; ++k) {
        const double a = 3.141592653589793 + 6.283185307179586 * k / sides;
        const V3 n{ring * std::cos(a), ring * std::sin(a), z};
        const V3 p = c + V3{n.x * r.x, n.y * r.y, n.z * r.z};
        // The normal of an ellipsoid is the sphere's direction divided by the radii, then made
        // unit length, so no radius may be 0.
        Vertex(p, uv[0] + (uv[2] - uv[0]) * k / sides, uv[1] + (uv[3] - uv[1]) * i / rings,
               Unit(V3{n.x / r.x, n.y / r.y, n.z / r.z}), bone);
      }
    }
    for (int i = 0; i < rings; ++i)
      for (int k = 0; k < sides; ++k) {
        const int a = first + i * (sides + 1) + k, b = a + 1, c2 = a + sides + 1, e = c2 + 1;
        // At a pole the whole ring is one point, so one triangle of each quad there would have no
        // area and is left out. A ball of 16 sides and 8 rings has 224 triangles, not 256.
        if (i > 0) Triangle(a, e, b, material);
        if (i + 1 < rings) Triangle(a, c2, e, material);
      }
  }

  // A card facing +x (front) or -x (back); u runs to the viewer's right.
  void Card(V3 c, double w, double h, bool front, const double uv[4], int bone, int material) {
    const V3 right = front ? V3{0, 1, 0} : V3{0, -1, 0}, up{0, 0, 1}, n{front ? 1.0 : -1.0, 0, 0};
    const int tl = Vertex(c - right * (w / 2) + up * (h / 2), uv[0], uv[1], n, bone);
    const int tr = Vertex(c + right * (w / 2) + up * (h / 2), uv[2], uv[1], n, bone);
    const int bl = Vertex(c - right * (w / 2) - up * (h / 2), uv[0], uv[3], n, bone);
    const int br = Vertex(c + right * (w / 2) - up * (h / 2), uv[2], uv[3], n, bone);
    // Both triangles run counter-clockwise as seen from the side the card faces.
    Triangle(tl, bl, br, material);
    Triangle(tl, br, tr, material);
  }
};

enum PieceKind { kTube, kCard, kBall };
// The bone is a skeleton id that carries the piece, while from and to only give its place. A card
// uses neither: its x, y, z are in the body frame.
struct Piece {
  PieceKind kind;
  int bone, from, to;
  double a[6];  // tube: r0, r1, ext0, ext1, v0, v1 (its share of the part's region
                // along it); card: x, y, z, w, h, facing (1 front); ball: dx, dy,
                // dz (from bone FROM), rx, ry, rz
};

}  // namespace

// The list opens with two unbound entries, so the first reduced bone has index 2. Bone 0 is not
// looked at, and a skeleton that cannot be read gives those two entries alone.
std::vector<int> BodyBuild_SkinBones(const std::string& skeletonCsv) {
  std::vector<Bone> bones;
  std::string error;
  std::vector<int> map{-1, -2};
  if (!ReadSkeleton(skeletonCsv, &bones, &error)) return map;
  for (size_t b = 1; b < bones.size(); ++b)
    if (bones[b].reduced) map.push_back(static_cast<int>(b));
  return map;
}

// On failure *out is left untouched. A level of 0 is the finest, and headName picks which "head"
// rows scale the shapes.
bool BodyBuild_MeshSource(const std::string& skeletonCsv, const std::string& partsCsv, int level, std::string* out,
                          std::string* error, const std::string& headName) {
  auto fail = [error](const std::string& what) {
    *error = "body parts: " + what;
    return false;
  };
  // The table's settings first: the skeleton bank, the skin's bones, and
  // whether every part number must have a piece (the player body).
  std::string bank = "body";
  std::vector<int> skinBones;
  bool complete = true;
  const auto rows = Rows(partsCsv);
  // A pass of its own, so the settings count wherever they stand in the table; a later row
  // replaces an earlier one.
  for (const auto& r : rows) {
    if (r[0] == "skeleton" && r.size() == 2) {
      bank = r[1];
    } else if (r[0] == "complete" && r.size() == 2) {
      complete = r[1] != "0";
    } else if (r[0] == "skin" && r.size() >= 2) {
      skinBones.clear();
      for (size_t i = 1; i < r.size(); ++i) skinBones.push_back(std::atoi(r[i].c_str()));
    }
  }
  std::vector<Bone> bones;
  if (!ReadSkeleton(skeletonCsv, &bones, error, bank)) return false;
  if (skinBones.empty()) skinBones = bank == "body" ? BodyBuild_SkinBones(skeletonCsv) : std::vector<int>{-1, -2};
  if (skinBones.size() > 128) return fail("more than 128 skin bones");
  // From skeleton id to index in the skin list: {-1, -2, 5, 9} maps 5 to 2 and 9 to 3. A bone
  // listed twice keeps its first index, and negative entries are not mapped.
  std::map<int, int> skinOf;
  for (size_t i = 0; i < skinBones.size(); ++i) {
    if (skinBones[i] >= static_cast<int>(bones.size())) return fail("a skin bone the skeleton has not");
    if (skinBones[i] >= 0 && !skinOf.count(skinBones[i])) skinOf[skinBones[i]] = static_cast<int>(i);
  }
  const int sides = level == 0 ? 8 : level <= 5 ? 6 : 4, rings = level == 0 ? 3 : 2;

  // A carrying bone must be in the skin list too, which lets the later skinOf lookups find an
  // entry and not insert a 0.
  auto boneOk = [&](int b) { return b >= 0 && b < static_cast<int>(bones.size()) && skinOf.count(b); };
  auto placeOk = [&](int b) { return b >= 0 && b < static_cast<int>(bones.size()); };
  std::map<std::string, std::vector<Piece>> shapes;
  std::map<std::string, V3> headScale;  // this head's scales of its shapes
  // Materials: the body's are its part numbers (material i is part i); a
  // table that is not complete lists a material per (part, texture) met.
  std::vector<std::string> material(BODYBUILD_PARTS);
  std::vector<std::pair<int, std::string>> materials;
  Builder g;
  // One number's cards: slots[0] sits half a step to the viewer's right, slots[1] in the middle
  // and slots[2] half a step to the left.
  struct Glyphs {
    int bone;
    bool front;
    double x, y, z, w, h, step;
    int slots[3];
  };
  std::vector<Glyphs> digits;
  std::vector<std::vector<std::string>> letters;
  std::vector<std::vector<std::string>> parts;
  for (const auto& r : rows) {
    if (r[0] == "seg" && (r.size() == 9 || r.size() == 11)) {
      // The two v fields may be missing; the tube then takes the part's whole region, 0 to 1.
      Piece p{kTube, std::atoi(r[2].c_str()), std::atoi(r[3].c_str()), std::atoi(r[4].c_str()),
              {Num(r[5]), Num(r[6]), Num(r[7]), Num(r[8]), r.size() == 11 ? Num(r[9]) : 0.0,
               r.size() == 11 ? Num(r[10]) : 1.0}};
      // Written as a negated test so that a value that is not a number is refused too.
      if (!(p.a[4] >= 0 && p.a[4] < p.a[5] && p.a[5] <= 1)) return fail("a piece of " + r[1] + " with a bad v share");
      if (!boneOk(p.bone) || !placeOk(p.from) || !placeOk(p.to))
        return fail("a piece of " + r[1] + " names a bone the body has not");
      shapes[r[1]].push_back(p);
    } else if (r[0] == "ball" && r.size() == 10) {
      Piece p{kBall, std::atoi(r[2].c_str()), std::atoi(r[3].c_str()), 0,
              {Num(r[4]), Num(r[5]), Num(r[6]), Num(r[7]), Num(r[8]), Num(r[9])}};
      if (!boneOk(p.bone) || !placeOk(p.from)) return fail("a ball of " + r[1] + " names a bone the body has not");
      if (!(p.a[3] > 0 && p.a[4] > 0 && p.a[5] > 0)) return fail("a ball of " + r[1] + " without size");
      shapes[r[1]].push_back(p);
    } else if (r[0] == "quad" && r.size() == 9) {
      Piece p{kCard, std::atoi(r[2].c_str()), 0, 0,
              {Num(r[3]), Num(r[4]), Num(r[5]), Num(r[6]), Num(r[7]), r[8] == "front" ? 1.0 : 0.0}};
      if (!boneOk(p.bone)) return fail("card " + r[1] + " names a bone the body has not");
      shapes[r[1]].push_back(p);
    } else if (r[0] == "head" && r.size() == 6) {
      // Rows for other heads are passed over, so a name that matches none leaves the shapes at
      // their own size.
      if (r[1] == headName) headScale[r[2]] = V3{Num(r[3]), Num(r[4]), Num(r[5])};
    } else if (r[0] == "letters" && r.size() == 9) {
      letters.push_back(r);
    } else if (r[0] == "digits" && r.size() == 12) {
      digits.push_back(Glyphs{std::atoi(r[1].c_str()), r[2] == "front", Num(r[3]), Num(r[4]), Num(r[5]), Num(r[6]),
                              Num(r[7]), Num(r[8]), {std::atoi(r[9].c_str()), std::atoi(r[10].c_str()), std::atoi(r[11].c_str())}});
      if (!boneOk(digits.back().bone)) return fail("digits name a bone the body has not");
    } else if (r[0] == "part" && r.size() == 10) {
      parts.push_back(r);
    } else if ((r[0] == "skeleton" || r[0] == "complete") && r.size() == 2) {
    } else if (r[0] == "skin" && r.size() >= 2) {
    } else {
      // The setting rows, read in the first pass, are accepted above without action. Anything
      // else, a wrong number of fields included, stops the build so that a typing error does not
      // silently lose a piece.
      return fail("a line of kind '" + r[0] + "' with " + std::to_string(r.size()) + " fields");
    }
  }
  // The material of a part in a texture (-1: the part is taken).
  auto claim = [&](int part, const std::string& texture) {
    if (part < 0 || part >= BODYBUILD_PARTS) return -1;
    // An empty texture name marks a part as still free, so a second claim on it fails.
    if (complete) {
      if (!material[static_cast<size_t>(part)].empty()) return -1;
      material[static_cast<size_t>(part)] = texture;
      return part;
    }
    // Here a part may come in several textures, and a repeated pair shares its material: claims of
    // (5, a), (5, b), (5, a) return 0, 1, 0.
    material[static_cast<size_t>(part)] = texture;
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i].first == part && materials[i].second == texture) return static_cast<int>(i);
    materials.emplace_back(part, texture);
    return static_cast<int>(materials.size()) - 1;
  };
  const double cell[4] = {0, 0, 0.125, 0.125};
  // Done once all rows are read, so a part may stand above its shape in the table.
  for (const auto& r : parts) {
    const int first = std::atoi(r[1].c_str()), last = std::atoi(r[2].c_str());
    const auto shape = shapes.find(r[3]);
    if (shape == shapes.end()) return fail("no shape " + r[3]);
    const double uv[4] = {Num(r[5]), Num(r[6]), Num(r[7]), Num(r[8])};
    const double inflate = Num(r[9]);
    const auto scaled = headScale.find(r[3]);
    const V3 scale = scaled == headScale.end() ? V3{1, 1, 1} : scaled->second;
    // A row can cover a range of part numbers; each gets its own copy of the geometry under its
    // own material.
    for (int part = first; part <= last; ++part) {
      const int m = claim(part, r[4]);
      if (m < 0) return fail("part " + std::to_string(part) + " given twice or out of range");
      for (const Piece& p : shape->second) {
        const int bone = skinOf[p.bone];
        if (p.kind == kCard) {
          // Neither the inflation nor the head's scale applies to cards.
          g.Card({p.a[0], p.a[1], p.a[2]}, p.a[3], p.a[4], p.a[5] != 0, uv, bone, m);
          continue;
        }
        if (p.kind == kBall) {
          const V3 at = bones[static_cast<size_t>(p.from)].world.pos;
          // The offset follows the head's scale but not the inflation, so inflating a ball
          // thickens it in place. A radius of 0.1 with scale 1.2 and inflation 1.05 becomes 0.126.
          const V3 c = at + V3{p.a[0] * scale.x, p.a[1] * scale.y, p.a[2] * scale.z};
          g.Ball(c, V3{p.a[3] * scale.x * inflate, p.a[4] * scale.y * inflate, p.a[5] * scale.z * inflate}, 2 * sides,
                 sides, uv, bone, m);
          continue;
        }
        V3 a = bones[static_cast<size_t>(p.from)].world.pos, b = bones[static_cast<size_t>(p.to)].world.pos;
        if (p.from == p.to) {  // a crown on the bone: upwards, twice its radius
          // The second end is measured from the raised first one, so the order matters: a radius
          // of 0.1 spans 0.1 to 0.19 above the bone.
          a = a + V3{0, 0, p.a[0]};
          b = a + V3{0, 0, 0.9 * p.a[0]};
        }
        // The extensions are shares of this length: 0.1 on a bone 0.4 long starts the tube 0.04
        // earlier.
        const V3 d = b - a;
        // Lets several tubes split one part's region: v from 0.5 to 1.0 with a share of 0.2 to 0.6
        // becomes 0.6 to 0.8.
        const double share[4] = {uv[0], uv[1] + (uv[3] - uv[1]) * p.a[4], uv[2], uv[1] + (uv[3] - uv[1]) * p.a[5]};
        g.Tube(a - d * p.a[2], b + d * p.a[3], p.a[0] * inflate * scale.x, p.a[1] * inflate * scale.x, sides, rings,
               share, bone, m);
      }
    }
  }
  for (const auto& r : letters) {
    const int bone = std::atoi(r[1].c_str());
    if (!boneOk(bone)) return fail("letters name a bone the body has not");
    const double x = Num(r[2]), z = Num(r[3]), step = Num(r[4]), w = Num(r[5]), h = Num(r[6]);
    // Two rows of slots centred on the same line, one of 13 cards and one of 14, so that odd and
    // even counts of letters can both be centred.
    for (int odd = 1; odd >= 0; --odd) {
      const int n = odd ? 13 : 14, first = std::atoi((odd ? r[7] : r[8]).c_str());
      for (int i = 0; i < n; ++i) {
        const int m = claim(first + i, "namenum");
        if (m < 0) return fail("letter slot " + std::to_string(first + i) + " given twice");
        // Of 13 cards the first is at 6 steps, the seventh at 0 and the last at -6; of 14 they run
        // from 6.5 to -6.5. The cards face back, so +y is the viewer's left and the slots read in
        // order.
        g.Card({x, ((n - 1) / 2.0 - i) * step, z}, w, h, false, cell, skinOf[bone], m);
      }
    }
  }
  for (const Glyphs& d : digits) {
    const double right = d.front ? 1.0 : -1.0;  // the viewer's right along y
    const double ys[3] = {d.y + right * d.step / 2, d.y, d.y - right * d.step / 2};
    for (int k = 0; k < 3; ++k) {
      const int m = claim(d.slots[k], "namenum");
      if (m < 0) return fail("digit slot " + std::to_string(d.slots[k]) + " given twice");
      g.Card({d.x, ys[k], d.z}, d.w, d.h, d.front, cell, skinOf[d.bone], m);
    }
  }
  if (complete) {
    // A gap would leave a material without a texture, and here material numbers have to equal part
    // numbers.
    for (int part = 0; part < BODYBUILD_PARTS; ++part)
      if (material[static_cast<size_t>(part)].empty()) return fail("part " + std::to_string(part) + " has no piece");
  } else if (materials.empty()) {
    return fail("no parts");
  }

  std::string s = "# The " + (complete ? std::string("player body") : bank + " model") + " at detail level " +
                  std::to_string(level) + ", written by bodybuild.\n";
  if (complete) {
    for (int part = 0; part < BODYBUILD_PARTS; ++part)
      s += "material p" + std::to_string(part) + " 255 255 255 255 " + std::to_string(part) + " " +
           material[static_cast<size_t>(part)] + "\n";
  } else {
    // Written in the order claim handed out the indices, which the triangles already hold.
    for (size_t i = 0; i < materials.size(); ++i)
      s += "material m" + std::to_string(i) + "p" + std::to_string(materials[i].first) + " 255 255 255 255 " +
           std::to_string(materials[i].first) + " " + materials[i].second + "\n";
  }
  // The skeleton as node frames below the root, each relative to its
  // parent, and the key-frame hierarchy of that many nodes on the root: the
  // game binds it to the skinned atomic and draws it posed.
  for (const Bone& b : bones) {
    const Pose& l = b.local;
    // Number 0 is the root, so bone i is frame i + 1 and a parent of -1 becomes 0.
    s += "frame " + std::to_string(b.parent + 1);
    for (const V3& row : l.row) s += " " + F(row.x) + " " + F(row.y) + " " + F(row.z);
    s += " " + F(l.pos.x) + " " + F(l.pos.y) + " " + F(l.pos.z) + "\n";
  }
  s += "hierarchy " + std::to_string(bones.size()) + "\n";
  // Follows the order of the skin list, because the vertices hold indices into it.
  for (int b : skinBones) {
    // The inverse of the bone's bind pose (identity for the unbound entries).
    Pose inv{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};
    if (b >= 0) {
      const Pose& w = bones[static_cast<size_t>(b)].world;
      // The axes are at right angles and of unit length, so the inverse rotation is the transpose:
      // row i gathers component i of the three world axes.
      for (int i = 0; i < 3; ++i) inv.row[i] = {w.row[0].x * (i == 0) + w.row[0].y * (i == 1) + w.row[0].z * (i == 2),
                                                w.row[1].x * (i == 0) + w.row[1].y * (i == 1) + w.row[1].z * (i == 2),
                                                w.row[2].x * (i == 0) + w.row[2].y * (i == 1) + w.row[2].z * (i == 2)};
      // Chosen so that the bone's own place maps to the origin: an unturned bone at (0, 0, 1) gets
      // (0, 0, -1).
      inv.pos = (inv.row[0] * w.pos.x + inv.row[1] * w.pos.y + inv.row[2] * w.pos.z) * -1.0;
    }
    s += "bone";
    for (const V3& row : inv.row) s += " " + F(row.x) + " " + F(row.y) + " " + F(row.z) + " 0";
    s += " " + F(inv.pos.x) + " " + F(inv.pos.y) + " " + F(inv.pos.z) + " 1\n";
  }
  *out = s + g.vertices + g.triangles;
  return true;
}
