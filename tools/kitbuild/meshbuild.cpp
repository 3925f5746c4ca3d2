// The model compiler: a readable mesh source (docs/formats/meshsrc.md)
// becomes a model file whose one geometry carries the skin chunk, the
// kind-2 geometry blob (docs/formats/meshblob.md) and a material ID chunk
// per material, so the push buffer draws it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_objects.h"

namespace {

// The skin and blob chunks hang on the geometry, the material ID chunk on each material. A reader
// finds each chunk by its number.
constexpr u32 kSkinPlugin = 0x116;
constexpr u32 kBlobPlugin = 0x027A3EAD;
constexpr u32 kMatIdPlugin = 0x027A3E00;

// Only the first weightCount entries of bones and weights are given. n holds nothing until
// hasNormal is set, so it must not be read before that check.
struct SrcVertex {
  f32 p[3];
  f32 uv[2];
  f32 n[3];
  bool hasNormal = false;
  u8 rgba[4] = {255, 255, 255, 255};
  u8 bones[4] = {0, 0, 0, 0};
  f32 weights[4] = {0, 0, 0, 0};
  u32 weightCount = 0;
};
struct SrcMaterial {
  std::string name;
  u8 rgba[4];
  u32 id;
  std::string texture;
};
struct SrcTriangle {
  u32 v[3];
  u32 material;
};
// A frame below the model's root frame (frame 0): its parent (an earlier
// frame) and its matrix relative to the parent.
struct SrcFrame {
  // 0 is the root, which is not in Source::frames, so parent k means frames[k - 1] there.
  u32 parent;
  KitMatrix m;
};
struct Source {
  std::vector<SrcFrame> frames;
  u32 hierarchyNodes = 0;  // 0: no hierarchy chunk on the root frame
  std::vector<SrcVertex> vertices;
  std::vector<SrcMaterial> materials;
  std::vector<SrcTriangle> triangles;
  std::vector<std::array<f32, 16>> bones;
  bool colours = false;
  bool cull = true;
  // 0 means no "scale" line was read, and KitBuild_MeshModel then works the scale out from the
  // positions.
  f32 scale = 0;
};

bool Fail(std::string* error, int line, const std::string& what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// The whole word must be a number: "1.5x" fails because end stops at the x. strtod also reads
// "inf" and "nan", which the finite test turns away.
bool Num(const std::string& w, f32* out) {
  char* end = nullptr;
  f64 v = std::strtod(w.c_str(), &end);
  if (w.empty() || !end || *end || !std::isfinite(v)) return false;
  *out = static_cast<f32>(v);
  return true;
}

// Base 0 lets the source write hexadecimal and octal: "0x10" is 16 and "010" is 8. strtoll clamps
// a number too large for it, so the range checks of the callers still refuse it.
bool Int(const std::string& w, i64* out) {
  char* end = nullptr;
  long long v = std::strtoll(w.c_str(), &end, 0);
  if (w.empty() || !end || *end) return false;
  *out = v;
  return true;
}

// Reads one statement per line, chosen by its first word. Vertices, materials, bones and frames
// are numbered by their order in the source, so moving a line renumbers what follows it. Triangles
// and frames may name only what came earlier, while a vertex may name a bone given later.
bool Parse(const std::string& text, Source* s, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (size_t h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream ws(line);
    std::vector<std::string> w;
    for (std::string t; ws >> t;) w.push_back(t);
    if (w.empty()) continue;
    const std::string& k = w[0];
    if (k == "scale") {
      if (w.size() != 2 || !Num(w[1], &s->scale) || !(s->scale > 0)) return Fail(error, n, "scale wants a positive number");
    } else if (k == "nocull") {
      s->cull = false;
    } else if (k == "frame") {
      i64 parent;
      f32 m[12];
      if (w.size() != 14 || !Int(w[1], &parent)) return Fail(error, n, "frame PARENT and 12 numbers");
      // The new frame will be number size + 1, so size itself is a legal parent. With two frames
      // read, 0, 1 and 2 are accepted.
      if (parent < 0 || parent > static_cast<i64>(s->frames.size()))
        return Fail(error, n, "a frame's parent is the root (0) or an earlier frame");
      // With the root frame this makes 256 frames in all.
      if (s->frames.size() >= 255) return Fail(error, n, "at most 255 frames");
      for (int i = 0; i < 12; ++i)
        if (!Num(w[2 + i], &m[i])) return Fail(error, n, "frame matrix");
      s->frames.push_back({static_cast<u32>(parent),
                           {{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}, {m[9], m[10], m[11]}}});
    } else if (k == "hierarchy") {
      i64 nodes;
      if (w.size() != 2 || !Int(w[1], &nodes) || nodes < 1 || nodes > KIT_HIERARCHY_MAX_NODES)
        return Fail(error, n, "hierarchy wants a node count of 1-256");
      s->hierarchyNodes = static_cast<u32>(nodes);
    } else if (k == "material") {
      SrcMaterial m;
      i64 c[5];
      // The name goes into a 16-byte field of the material ID record, so 15 characters leave room
      // for the closing zero.
      if (w.size() < 7 || w.size() > 8 || w[1].size() > 15) return Fail(error, n, "material NAME R G B A PART [TEXTURE]");
      for (int i = 0; i < 5; ++i)
        if (!Int(w[2 + i], &c[i]) || c[i] < 0 || c[i] > 255) return Fail(error, n, "material colour or part");
      m.name = w[1];
      for (int i = 0; i < 4; ++i) m.rgba[i] = static_cast<u8>(c[i]);
      m.id = static_cast<u32>(c[4]);
      if (w.size() == 8) m.texture = w[7];
      s->materials.push_back(m);
    } else if (k == "bone") {
      std::array<f32, 16> m{};
      if (w.size() != 17) return Fail(error, n, "bone wants 16 numbers");
      for (int i = 0; i < 16; ++i)
        if (!Num(w[1 + i], &m[i])) return Fail(error, n, "bone matrix");
      if (s->bones.size() >= 128) return Fail(error, n, "at most 128 bones");
      s->bones.push_back(m);
    } else if (k == "vertex") {
      SrcVertex v;
      if (w.size() < 6) return Fail(error, n, "vertex X Y Z U V ...");
      for (int i = 0; i < 3; ++i)
        if (!Num(w[1 + i], &v.p[i])) return Fail(error, n, "vertex position");
      for (int i = 0; i < 2; ++i)
        if (!Num(w[4 + i], &v.uv[i])) return Fail(error, n, "vertex coordinates");
      size_t at = 6;
      // The tagged parts may come in any order. A part cut short, such as "n 0 1" at the end of
      // the line, fails its length test and ends in the "unknown part" error.
      while (at < w.size()) {
        if (w[at] == "n" && at + 3 < w.size()) {
          for (int i = 0; i < 3; ++i)
            if (!Num(w[at + 1 + i], &v.n[i])) return Fail(error, n, "vertex normal");
          v.hasNormal = true;
          at += 4;
        } else if (w[at] == "c" && at + 4 < w.size()) {
          for (int i = 0; i < 4; ++i) {
            i64 c;
            if (!Int(w[at + 1 + i], &c) || c < 0 || c > 255) return Fail(error, n, "vertex colour");
            v.rgba[i] = static_cast<u8>(c);
          }
          // One coloured vertex makes the whole model coloured. Vertices without a "c" part then
          // keep the opaque white default.
          s->colours = true;
          at += 5;
        } else if (w[at] == "w" && at + 2 < w.size()) {
          i64 b;
          f32 wt;
          // The 255 limit only makes the number fit its byte. Whether the bone exists is checked
          // after the last line, because bones may follow the vertices.
          if (!Int(w[at + 1], &b) || b < 0 || b > 255 || !Num(w[at + 2], &wt) || v.weightCount >= 4)
            return Fail(error, n, "vertex weight: w BONE WEIGHT, at most four");
          v.bones[v.weightCount] = static_cast<u8>(b);
          v.weights[v.weightCount++] = wt;
          at += 3;
        } else {
          return Fail(error, n, "vertex: unknown part " + w[at]);
        }
      }
      // Vertex numbers are stored in 16 bits in the geometry's triangles, so 65535 is the highest
      // usable one.
      if (s->vertices.size() >= 65536) return Fail(error, n, "too many vertices");
      s->vertices.push_back(v);
    } else if (k == "triangle") {
      i64 a[4];
      if (w.size() != 5) return Fail(error, n, "triangle A B C MATERIAL");
      for (int i = 0; i < 4; ++i)
        if (!Int(w[1 + i], &a[i]) || a[i] < 0) return Fail(error, n, "triangle index");
      if (a[0] >= static_cast<i64>(s->vertices.size()) || a[1] >= static_cast<i64>(s->vertices.size()) ||
          a[2] >= static_cast<i64>(s->vertices.size()) || a[3] >= static_cast<i64>(s->materials.size()))
        return Fail(error, n, "triangle names a vertex or material not given yet");
      s->triangles.push_back({{static_cast<u32>(a[0]), static_cast<u32>(a[1]), static_cast<u32>(a[2])}, static_cast<u32>(a[3])});
    } else {
      return Fail(error, n, "unknown line " + k);
    }
  }
  if (s->triangles.empty()) return Fail(error, n, "a model needs triangles");
  // This has to wait until every bone line is read. The error carries the number of the last line,
  // not that of the vertex.
  for (const SrcVertex& v : s->vertices)
    for (u32 i = 0; i < v.weightCount; ++i)
      if (v.bones[i] >= s->bones.size()) return Fail(error, n, "a vertex names a bone not given");
  return true;
}

// Writes the low byte first whatever the host's byte order. The vector must already reach at + 4,
// as nothing here grows it.
void Put32(std::vector<u8>* b, u32 at, u32 v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<u8>(v >> (8 * i));
}
void PutF(std::vector<u8>* b, u32 at, f32 f) {
  u32 v;
  std::memcpy(&v, &f, 4);
  Put32(b, at, v);
}
void Put16(std::vector<u8>* b, u32 at, u16 v) {
  (*b)[at] = static_cast<u8>(v);
  (*b)[at + 1] = static_cast<u8>(v >> 8);
}

// One packet: up to 255 vertices and 85 triangles per batch, 3 batches.
struct Packet {
  // The position in this list is the vertex's packet-local number, and local is the reverse
  // lookup. Both must grow together.
  std::vector<u32> vertices;              // source vertex numbers
  std::vector<std::array<u32, 3>> tris;   // packet-local
  // Kept while packets are filled so that the size of the bone-index list is known before a
  // triangle is added.
  std::vector<u32> slots;                 // composition entries (skinned)
  std::map<u32, u32> local;
};

// A draw command is fetched whole into a 2,240-byte command slot: its
// 16-byte header, the packet's 16-byte tag and the body. Like any command
// it must stay below the slot's size, so a body holds at most 2,192 bytes
// (240 vertices with normals, 216 with colours).
constexpr u32 kMaxPacketBody = 2240 - 16 - 16 - 16;

// Bytes of a packet body (16-aligned): the fixed part, the positions, the
// colours or normals and, skinned, the bone-index list.
u32 BodyBytes(u32 v, bool colours, bool skinned, u32 listSize) {
  // The offsets used when the body is written must agree with this sum. Normals reserve room for a
  // vertex count rounded up to 16: 3 rigid vertices without colours take 32 + 18 + 48 = 98,
  // rounded to 112 bytes. With colours it is 32 + 18 + 12 = 62, rounded to 64.
  u32 bytes = 32 + 6 * v + (colours ? 4 * v : 3 * ((v + 15) & ~15u));
  // One byte for the list's length, then one byte per slot.
  if (skinned) bytes += 1 + listSize;
  return (bytes + 15) & ~15u;
}
struct Mesh {
  u32 material;
  std::vector<Packet> packets;
};

// One batch entry: a packet-local vertex and whether it closes (draws) the
// triangle of the last three entries.
struct StripEntry {
  u32 vertex;
  bool kick;
};

// Where a vertex stands in a triangle, -1 when not in it.
int IndexIn(const std::array<u32, 3>& t, u32 v) {
  // Gives the first match, so the answer is only unambiguous for a triangle with three different
  // corners. Step checks that before it asks.
  for (int i = 0; i < 3; ++i)
    if (t[i] == v) return i;
  return -1;
}

bool Distinct(const std::array<u32, 3>& t) { return t[0] != t[1] && t[1] != t[2] && t[0] != t[2]; }

// Entries the next triangle takes after a strip that ends on (p, q), and
// the strip's new end: 1 when it holds p and q (its third corner closes
// it), 2 when it holds q (one corner more that does not draw, then the
// third), else 3 (a new strip; its first two do not draw). rotate picks
// which of the two free corners comes first.
u32 Step(const std::array<u32, 3>& t, u32* p, u32* q, bool have, bool rotate, u32 out[3]) {
  // When 3 is returned, out, p and q are left untouched, and the caller must choose the corner
  // order and the new end itself. A triangle with a repeated corner takes that way too, since the
  // index arithmetic below needs three different corners.
  if (have && Distinct(t)) {
    const int ip = IndexIn(t, *p), iq = IndexIn(t, *q);
    // p and q can be equal after a triangle with a repeated corner. Both would then give the same
    // index, and 3 - ip - iq would name a wrong corner or run outside the triangle.
    if (ip >= 0 && iq >= 0 && *p != *q) {
      // The corner indices 0, 1 and 2 add up to 3, so this is the one left over. For {4, 5, 6}
      // after a strip ending on (5, 6) it is 3 - 1 - 2 = 0, corner 4, and the new end is (6, 4).
      out[0] = t[3 - ip - iq];
      *p = *q;
      *q = out[0];
      return 1;
    }
    if (iq >= 0) {
      // For {6, 7, 8} after a strip ending on 6, the plain order adds 7, 8 and the rotated one 8,
      // 7. Both draw the same three corners but leave a different end for the next triangle.
      out[0] = t[(iq + (rotate ? 2 : 1)) % 3];
      out[1] = t[(iq + (rotate ? 1 : 2)) % 3];
      *p = out[0];
      *q = out[1];
      return 2;
    }
  }
  return 3;
}

// Entries the plain steps spend on up to four triangles after a strip
// that ends on (p, q).
u32 CostAhead(const std::array<u32, 3>* tris, u32 count, u32 p, u32 q) {
  // An estimate for comparing ends, not the final count: it never rotates, and a new strip is
  // taken in source order. p and q are copies, so the caller's strip is not moved. With no
  // triangles left it is 0 for every end, and the caller's first choice stands.
  u32 cost = 0, out[3];
  for (u32 i = 0; i < count && i < 4; ++i) {
    const u32 n = Step(tris[i], &p, &q, true, false, out);
    if (n == 3) {
      p = tris[i][1];
      q = tris[i][2];
    }
    cost += n;
  }
  return cost;
}

// The batch's triangles as strip entries, in their order (Step). The
// device draws each kicked entry with the two before it and puts the
// corners in its own order, so a triangle's corners may come in any order;
// draws are Gouraud, no corner's colour stands for the triangle's. Where a
// triangle may choose how its entries end, it takes the end that costs the
// next triangles fewest entries.
std::vector<StripEntry> StripEntries(const std::array<u32, 3>* tris, u32 count) {
  // For {0, 1, 2} and {1, 2, 3} the first triangle starts a strip in its own order, because the
  // end (1, 2) lets the second cost one entry. The result is 0, 1, 2, 3 with draws at 2 and 3:
  // four entries instead of six.
  std::vector<StripEntry> out;
  u32 p = 0, q = 0;
  for (u32 i = 0; i < count; ++i) {
    const std::array<u32, 3>& t = tris[i];
    // The starting p and q of 0 are no real end, and without this test vertex 0 would be taken for
    // a shared corner.
    const bool have = out.size() >= 2;
    u32 e[3], bp = p, bq = q;
    u32 n = Step(t, &bp, &bq, have, false, e);
    if (n == 2) {
      // The rotated try starts from the same old end as the plain one, hence the separate copies.
      // A tie keeps the plain order.
      u32 e2[3], rp = p, rq = q;
      Step(t, &rp, &rq, have, true, e2);
      if (CostAhead(tris + i + 1, count - i - 1, rp, rq) < CostAhead(tris + i + 1, count - i - 1, bp, bq)) {
        std::copy(e2, e2 + 2, e);
        bp = rp;
        bq = rq;
      }
    } else if (n == 3) {
      // A new strip: the corner order whose end costs the next fewest.
      static constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
      int best = 0;
      u32 bestCost = ~0u;
      // A triangle with a repeated corner keeps its source order. For others the first of equally
      // cheap orders wins, so the same source gives the same strips.
      for (int o = 0; o < (Distinct(t) ? 6 : 1); ++o) {
        const u32 cost = CostAhead(tris + i + 1, count - i - 1, t[kOrders[o][1]], t[kOrders[o][2]]);
        if (cost < bestCost) {
          best = o;
          bestCost = cost;
        }
      }
      for (int k = 0; k < 3; ++k) e[k] = t[kOrders[best][k]];
      bp = e[1];
      bq = e[2];
    }
    // Only the last entry added for a triangle draws. The ones before it just move the window of
    // three along.
    for (u32 k = 0; k < n; ++k) out.push_back({e[k], k + 1 == n});
    p = bp;
    q = bq;
  }
  return out;
}

// Composition entry of a vertex: its bones and weights.
using Combo = std::array<u32, 8>;
// Used as a map key, so unused words must stay zero and weights are kept as bit patterns. Two
// vertices share an entry only when their bones and weights match exactly and in the same order.
Combo ComboOf(const SrcVertex& v) {
  Combo c{};
  // In a skinned model a vertex without weights is treated as following bone 0 with weight 1, so
  // each entry has at least one bone.
  u32 n = std::max<u32>(v.weightCount, 1);
  c[0] = n;
  for (u32 i = 0; i < n; ++i) {
    c[1 + i] = v.bones[i];
    f32 w = v.weightCount ? v.weights[i] : 1.0f;
    std::memcpy(&c[4 + i], &w, 4);
  }
  return c;
}

}  // namespace

// Works in stages: parse, normals, scale, composition entries, packets, blob, then the kit's
// objects and the stream. *out is written only at the very end, so a failure leaves it as it was.
bool KitBuild_MeshModel(const std::string& text, std::vector<u8>* out, std::string* error) {
  Source s;
  if (!Parse(text, &s, error)) return false;
  // The bone lines alone decide this. A model with bones is skinned even if no vertex has a
  // weight.
  const bool skinned = !s.bones.empty();
  const u32 nv = static_cast<u32>(s.vertices.size());

  // Normals: given, else the average of the faces that use the vertex.
  std::vector<std::array<f32, 3>> normals(nv, {0, 0, 0});
  // The cross product is added without normalising it, so its length, twice the face's area, acts
  // as a weight: a right triangle with legs of 2 counts four times as much as one with legs of 1.
  // Corner order sets the direction, and a face without area adds nothing.
  for (const SrcTriangle& t : s.triangles) {
    const f32* a = s.vertices[t.v[0]].p;
    const f32* b = s.vertices[t.v[1]].p;
    const f32* c = s.vertices[t.v[2]].p;
    f32 e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    f32 f[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    for (u32 v : t.v)
      for (int i = 0; i < 3; ++i) normals[v][i] += f[i];
  }
  for (u32 i = 0; i < nv; ++i) {
    if (s.vertices[i].hasNormal) std::memcpy(normals[i].data(), s.vertices[i].n, 12);
    f32 len = std::sqrt(normals[i][0] * normals[i][0] + normals[i][1] * normals[i][1] + normals[i][2] * normals[i][2]);
    // Given normals are brought to unit length as well, which keeps the later product with 127
    // inside a signed byte. A zero sum stays zero instead of dividing by zero.
    if (len > 0)
      for (f32& x : normals[i]) x /= len;
  }

  // Decode scale: a power of two that keeps every position in 16 bits.
  f32 maxAbs = 1e-6f;
  // The small starting value keeps the division below defined when every position is at the
  // origin.
  for (const SrcVertex& v : s.vertices)
    for (f32 x : v.p) maxAbs = std::max(maxAbs, std::fabs(x));
  f32 scale = s.scale;
  // For a largest coordinate of 10 this is 32767 / 160 = 204.8, whose logarithm of 7.68 is cut to
  // 7, giving a scale of 128. The largest stored value is then 10 * 16 * 128 = 20480.
  if (scale <= 0) scale = std::ldexp(1.0f, static_cast<int>(std::floor(std::log2(32767.0f / (16.0f * maxAbs)))));
  // Matters for a scale named in the source: 256 with a coordinate of 10 gives 40960, which the
  // 16-bit cast further down could not hold.
  if (maxAbs * 16.0f * scale > 32767.0f) return Fail(error, 0, "positions do not fit the decode scale");

  // Composition entries (skinned): one per distinct bones-and-weights set.
  std::map<Combo, u32> comboIndex;
  // Entries are numbered by first use, and comboIndex finds the number again. This list keeps that
  // order for writing them to the blob.
  std::vector<Combo> combos;
  std::vector<u32> vertexCombo(nv, 0);
  if (skinned)
    for (u32 i = 0; i < nv; ++i) {
      Combo c = ComboOf(s.vertices[i]);
      auto it = comboIndex.find(c);
      if (it == comboIndex.end()) {
        // Entry numbers are later written as signed bytes, so 127 is the highest that stays
        // positive.
        if (combos.size() >= 128) return Fail(error, 0, "more than 128 bone combinations");
        it = comboIndex.emplace(c, static_cast<u32>(combos.size())).first;
        combos.push_back(c);
      }
      vertexCombo[i] = it->second;
    }

  // Meshes by material, split into packets.
  std::vector<Mesh> meshes;
  // Goes through the materials in order, and the triangles of each keep their source order. A
  // material without triangles gets no mesh, but its number is not reused.
  for (u32 m = 0; m < s.materials.size(); ++m) {
    Mesh mesh{m, {}};
    for (const SrcTriangle& t : s.triangles) {
      if (t.material != m) continue;
      if (mesh.packets.empty()) mesh.packets.emplace_back();
      // Taken afresh for each triangle, because adding a packet can move the vector's contents.
      Packet* p = &mesh.packets.back();
      u32 fresh = 0;
      std::vector<u32> freshSlots;
      for (u32 v : t.v) {
        if (p->local.count(v)) continue;
        // A new vertex named twice by one triangle is counted twice. The estimate can then be too
        // high but never too low, so at worst a packet closes early.
        ++fresh;
        const u32 c = vertexCombo[v];
        if (skinned && std::find(p->slots.begin(), p->slots.end(), c) == p->slots.end() &&
            std::find(freshSlots.begin(), freshSlots.end(), c) == freshSlots.end())
          freshSlots.push_back(c);
      }
      const u32 grown = static_cast<u32>(p->vertices.size()) + fresh;
      const u32 listSize = static_cast<u32>(p->slots.size() + freshSlots.size());
      // The test comes before anything is added, so a triangle is never split between packets. 255
      // vertices fit the body's count byte, and 255 triangles are three batches of 85.
      if (grown > 255 || p->tris.size() >= 255 || BodyBytes(grown, s.colours, skinned, listSize) > kMaxPacketBody) {
        mesh.packets.emplace_back();
        p = &mesh.packets.back();
      }
      std::array<u32, 3> local{};
      for (int k = 0; k < 3; ++k) {
        auto it = p->local.find(t.v[k]);
        // After a split the new packet knows no vertices, so corners shared with the previous
        // packet are stored again in this one.
        if (it == p->local.end()) {
          it = p->local.emplace(t.v[k], static_cast<u32>(p->vertices.size())).first;
          p->vertices.push_back(t.v[k]);
          const u32 c = vertexCombo[t.v[k]];
          if (skinned && std::find(p->slots.begin(), p->slots.end(), c) == p->slots.end()) p->slots.push_back(c);
        }
        local[k] = it->second;
      }
      p->tris.push_back(local);
    }
    if (!mesh.packets.empty()) meshes.push_back(std::move(mesh));
  }
  u32 meshCount = 0;
  // Counts packets, not materials, since each packet gets its own entry and sphere in the blob.
  for (const Mesh& m : meshes) meshCount += static_cast<u32>(m.packets.size());

  // The blob: header, table, composition, entries, spheres, packets.
  std::vector<u8> blob(32 + 32, 0);
  Put32(&blob, 4, 0x02);  // kind 2
  // Where the table starts. This and the other offsets in the blob count from the blob's first
  // byte.
  Put32(&blob, 16, 32);
  const u32 table = 32;
  const u32 comp = static_cast<u32>(blob.size());
  blob.resize(comp + 48 * combos.size(), 0);
  for (size_t c = 0; c < combos.size(); ++c) {
    const Combo& k = combos[c];
    u32 at = comp + 48 * static_cast<u32>(c);
    // Stored as the count less one: one bone gives 0, two give 1. ComboOf never returns a count of
    // 0, so this cannot wrap.
    Put32(&blob, at, k[0] - 1);
    for (u32 i = 0; i < k[0]; ++i) {
      Put16(&blob, at + 4 + 2 * i, static_cast<u16>(k[1 + i]));
      Put32(&blob, at + 16 + 4 * i, k[4 + i]);
    }
  }
  const u32 entries = static_cast<u32>(blob.size());
  blob.resize(entries + 56 * meshCount, 0);
  const u32 spheres = static_cast<u32>(blob.size());
  // Rounded up so the packets start on a multiple of 16. A rigid model with one packet has entries
  // at 64, the sphere at 120 and its end at 136, rounded to 144. The packets' parts are all
  // multiples of 16 and keep it so.
  blob.resize((spheres + 16 * meshCount + 15) & ~15u, 0);
  Put32(&blob, table, static_cast<u32>(combos.size()));
  Put32(&blob, table + 4, comp);
  Put32(&blob, table + 8, meshCount);
  Put32(&blob, table + 12, entries);
  PutF(&blob, table + 16, scale);
  Put32(&blob, table + 28, spheres);
  // Runs on across all the meshes and picks both the entry and the sphere, so it must step once
  // per packet.
  u32 mi = 0;
  for (const Mesh& mesh : meshes)
    for (const Packet& p : mesh.packets) {
      const u32 v = static_cast<u32>(p.vertices.size());
      // The packet's slots: its vertices' composition entries.
      std::vector<u32> list;
      std::vector<u32> vslot(v, 0);
      // Walks the vertices in the order they were added, which gives the same list as the packet's
      // slots and so the size that was checked when the packet was filled. vslot is each vertex's
      // place in this short list, not its composition entry number.
      if (skinned)
        for (u32 i = 0; i < v; ++i) {
          u32 c = vertexCombo[p.vertices[i]];
          auto it = std::find(list.begin(), list.end(), c);
          if (it == list.end()) {
            list.push_back(c);
            it = list.end() - 1;
          }
          vslot[i] = static_cast<u32>(it - list.begin());
        }
      const u32 bodyBytes = BodyBytes(v, s.colours, skinned, static_cast<u32>(list.size()));
      const u32 packet = static_cast<u32>(blob.size());
      const u32 body = packet + 16;
      // Rounds up: 85 triangles make one batch and 86 make two. The packet split keeps this at
      // three or fewer.
      const u32 batches = static_cast<u32>((p.tris.size() + 84) / 85);
      // Growing the blob can move it, so everything from here on is addressed by offset and not by
      // pointer. The new bytes are zero, which also fills the padding.
      blob.resize(body + bodyBytes, 0);
      // The low bits count the body in units of 16 bytes, so a 112-byte body gives 7.
      Put32(&blob, packet, 0x70000000u | bodyBytes / 16);
      u8 flags = 0;
      // A skinned model never gets this bit, whether or not the source says "nocull".
      if (!skinned && s.cull) flags |= 0x01;
      if (s.colours) flags |= 0x04;
      if (skinned) flags |= 0x08;
      f32 lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
      for (u32 i = 0; i < v; ++i) {
        const SrcVertex& sv = s.vertices[p.vertices[i]];
        // Decided per packet: one vertex with alpha below 255 marks its own packet only.
        if (sv.rgba[3] != 255 && s.colours) flags |= 0x02;
        for (int k = 0; k < 3; ++k) {
          // Fixed point: with a scale of 128, a coordinate of 1.5 becomes 1.5 * 16 * 128 = 3072.
          // The earlier scale check is what makes the narrowing to 16 bits lossless.
          Put16(&blob, body + 32 + 6 * i + 2 * k, static_cast<u16>(static_cast<i16>(std::lround(sv.p[k] * 16.0f * scale))));
          lo[k] = std::min(lo[k], sv.p[k]);
          hi[k] = std::max(hi[k], sv.p[k]);
        }
        u32 after = body + 32 + 6 * v;
        // The body holds either colours or normals. In a coloured model the normals go only into
        // the kit's geometry.
        if (s.colours) {
          for (int k = 0; k < 4; ++k) blob[after + 4 * i + k] = sv.rgba[k];
        } else {
          // A component of 1 becomes 127 and -1 becomes -127. The triples are packed without gaps,
          // and the room left by the rounded count stays zero.
          for (int k = 0; k < 3; ++k)
            blob[after + 3 * i + k] = static_cast<u8>(static_cast<i8>(std::lround(normals[p.vertices[i]][k] * 127.0f)));
        }
      }
      blob[body + 4] = static_cast<u8>(v);
      blob[body + 5] = static_cast<u8>(batches);
      blob[body + 6] = flags;
      if (skinned) {
        // Must skip the whole rounded normals area, as BodyBytes counts it, and not just the bytes
        // written.
        u32 at = body + 32 + 6 * v + (s.colours ? 4 * v : 3 * ((v + 15) & ~15u));
        blob[at] = static_cast<u8>(list.size());
        for (size_t k = 0; k < list.size(); ++k) blob[at + 1 + k] = static_cast<u8>(static_cast<i8>(list[k]));
      }
      for (u32 b = 0; b < batches; ++b) {
        u32 first = b * 85, count = std::min<u32>(85, static_cast<u32>(p.tris.size()) - first);
        u32 chain = static_cast<u32>(blob.size());
        // Each batch starts its strips anew, so none runs across a batch border. 100 triangles are
        // stripped as 85 and then 15.
        const std::vector<StripEntry> strip = StripEntries(&p.tris[first], count);
        u32 e = static_cast<u32>(strip.size());  // at most 3 x 85
        blob.resize(chain + 16 + 16 * e, 0);
        Put32(&blob, chain, 0x70000000u | e);
        for (u32 k = 0; k < e; ++k) {
          u32 at = chain + 16 + 16 * k;
          u32 lv = strip[k].vertex;
          const SrcVertex& sv = s.vertices[p.vertices[lv]];
          PutF(&blob, at, sv.uv[0]);
          PutF(&blob, at + 4, sv.uv[1]);
          Put16(&blob, at + 8, static_cast<u16>(lv));
          // The sense is reversed here: 0 draws and 1 holds the draw back.
          Put16(&blob, at + 10, strip[k].kick ? 0 : 1);
          // The place in the packet's own slot list. It stays 0 for a rigid model.
          Put32(&blob, at + 12, vslot[lv]);
        }
        // Both counts are at most 255 and fill one byte each: 4 vertices and 5 entries give
        // 0x05040000. Three batches use the bytes up to body + 32, where the positions begin, so a
        // fourth would overwrite them.
        Put32(&blob, body + 8 + 8 * b, v << 16 | e << 24);  // kind 0: decoded vertices
        Put32(&blob, body + 12 + 8 * b, chain);
      }
      const u32 entry = entries + 56 * mi;
      Put32(&blob, entry, mesh.material);
      Put32(&blob, entry + 4, v);
      Put32(&blob, entry + 44, spheres + 16 * mi);
      Put32(&blob, entry + 48, packet);
      Put32(&blob, entry + 52, body);
      f32 centre[3], r = 0;
      // The middle of the packet's box. The radius is then measured to the farthest vertex rather
      // than to the box's corner, which gives a tighter sphere.
      for (int k = 0; k < 3; ++k) centre[k] = 0.5f * (lo[k] + hi[k]);
      for (u32 i = 0; i < v; ++i) {
        const f32* q = s.vertices[p.vertices[i]].p;
        r = std::max(r, std::sqrt((q[0] - centre[0]) * (q[0] - centre[0]) + (q[1] - centre[1]) * (q[1] - centre[1]) +
                                  (q[2] - centre[2]) * (q[2] - centre[2])));
      }
      for (int k = 0; k < 3; ++k) PutF(&blob, spheres + 16 * mi + 4 * k, centre[k]);
      // The small margin covers rounding and keeps a radius above zero: 10 becomes 10.0011.
      PutF(&blob, spheres + 16 * mi + 12, r * 1.0001f + 1e-4f);
      ++mi;
    }

  // The kit's geometry.
  u32 gflags = KIT_GEOMETRY_NORMALS | KIT_GEOMETRY_LIT | (s.colours ? KIT_GEOMETRY_PRELIT : 0) |
               (skinned ? 0 : KIT_GEOMETRY_PREINSTANCED);
  KitGeometry* g = Kit_GeometryCreate(static_cast<i32>(nv), static_cast<i32>(s.triangles.size()), 1, gflags);
  // The last early return. No kit object exists before this point, so none of the returns above
  // has anything to release.
  if (!g) return Fail(error, 0, "the geometry cannot be made");
  KitV3* pos = Kit_GeometryGetPositions(g);
  KitV3* nrm = Kit_GeometryGetNormals(g);
  f32* uv = Kit_GeometryGetTexCoords(g, 0);
  u8* col = Kit_GeometryGetColors(g);
  for (u32 i = 0; i < nv; ++i) {
    pos[i] = {s.vertices[i].p[0], s.vertices[i].p[1], s.vertices[i].p[2]};
    nrm[i] = {normals[i][0], normals[i][1], normals[i][2]};
    uv[2 * i] = s.vertices[i].uv[0];
    uv[2 * i + 1] = s.vertices[i].uv[1];
    // The colour array is asked for only with the prelit flag, so col is tested before it is
    // written.
    if (col) std::memcpy(col + 4 * i, s.vertices[i].rgba, 4);
  }
  KitTriangle* tris = Kit_GeometryGetTriangles(g);
  for (size_t t = 0; t < s.triangles.size(); ++t)
    tris[t] = {{static_cast<u16>(s.triangles[t].v[0]), static_cast<u16>(s.triangles[t].v[1]),
                static_cast<u16>(s.triangles[t].v[2])},
               static_cast<u16>(s.triangles[t].material)};
  Kit_GeometryComputeBound(g);
  // Materials without triangles are added too, so the material numbers in the triangles and in the
  // blob's entries still match this order.
  for (const SrcMaterial& m : s.materials) {
    KitMaterial* mat = Kit_MaterialCreate();
    Kit_MaterialSetColor(mat, m.rgba[0], m.rgba[1], m.rgba[2], m.rgba[3]);
    if (!m.texture.empty()) Kit_MaterialSetTextureName(mat, m.texture.c_str(), "");
    // A 16-byte name padded with zeros, the part number at 16 and the value 1.0 at 20.
    std::vector<u8> id(24, 0);
    std::memcpy(id.data(), m.name.c_str(), m.name.size());
    Put32(&id, 16, m.id);
    PutF(&id, 20, 1.0f);
    // Where the material ID plugin is registered (a test's process) its
    // extension takes the record; elsewhere the chunk is kept raw.
    const i32 offset = Kit_GetExtensionOffset(KIT_CLASS_MATERIAL, kMatIdPlugin);
    if (u8* ext = offset >= 0 ? Kit_GetExtension(KIT_CLASS_MATERIAL, mat, offset) : nullptr)
      std::memcpy(ext, id.data(), 24);
    else
      Kit_SetRawExtension(KIT_CLASS_MATERIAL, mat, kMatIdPlugin, id.data(), 24);
    Kit_GeometryAddMaterial(g, mat);
  }
  // The skin chunk: native (bone count 0) for a rigid model, else standard.
  std::vector<u8> skin;
  if (!skinned) {
    skin.assign(24, 0);
    Put32(&skin, 0, KIT_CHUNK_STRUCT);
    // Counts only the two words behind the four header words: 24 - 16 = 8.
    Put32(&skin, 4, 8);
    Put32(&skin, 8, KIT_STREAM_VERSION);
    Put32(&skin, 12, KIT_STREAM_BUILD);
    Put32(&skin, 16, 8);  // platform word; bone count 0 behind it
  } else {
    const u32 bones = static_cast<u32>(s.bones.size());
    u32 maxWeights = 1;
    std::vector<u8> used;
    for (const SrcVertex& v : s.vertices) {
      maxWeights = std::max(maxWeights, v.weightCount);
      // Lists each bone once, in order of first use, and leaves out bones that are named only with
      // a weight of 0.
      for (u32 i = 0; i < v.weightCount; ++i)
        if (v.weights[i] != 0 && std::find(used.begin(), used.end(), v.bones[i]) == used.end()) used.push_back(v.bones[i]);
    }
    skin.assign(4, 0);
    skin[0] = static_cast<u8>(bones);
    skin[1] = static_cast<u8>(used.size());
    skin[2] = static_cast<u8>(maxWeights);
    skin.insert(skin.end(), used.begin(), used.end());
    u32 at = static_cast<u32>(skin.size());
    // Per vertex 4 index bytes and 16 weight bytes, per bone 64 matrix bytes, then 12 bytes left
    // at zero. 100 vertices and 2 bones take 2000 + 128 + 12 bytes here.
    skin.resize(at + 20 * nv + 64 * bones + 12, 0);
    for (u32 i = 0; i < nv; ++i) {
      const SrcVertex& v = s.vertices[i];
      for (u32 k = 0; k < 4; ++k) skin[at + 4 * i + k] = v.bones[k];
      // The indices of all vertices come first and the weights of all follow, so the weights start
      // at 4 * nv.
      for (u32 k = 0; k < 4; ++k) PutF(&skin, at + 4 * nv + 16 * i + 4 * k, v.weights[k]);
    }
    at += 20 * nv;
    for (u32 b = 0; b < bones; ++b)
      for (u32 k = 0; k < 16; ++k) PutF(&skin, at + 64 * b + 4 * k, s.bones[b][k]);
  }
  Kit_SetRawExtension(KIT_CLASS_GEOMETRY, g, kSkinPlugin, skin.data(), static_cast<u32>(skin.size()));
  Kit_SetRawExtension(KIT_CLASS_GEOMETRY, g, kBlobPlugin, blob.data(), static_cast<u32>(blob.size()));

  KitClump* clump = Kit_ClumpCreate();
  KitFrame* frame = Kit_FrameCreate();
  Kit_ClumpSetFrame(clump, frame);
  // The root sits at 0, so a parent number from the source indexes this list directly. Parse let
  // through only earlier frames, so the parent is already in it.
  std::vector<KitFrame*> frames{frame};
  for (const SrcFrame& f : s.frames) {
    KitFrame* child = Kit_FrameCreate();
    *Kit_FrameGetMatrix(child) = f.m;
    Kit_FrameUpdateObjects(child);
    Kit_FrameAddChild(frames[f.parent], child);
    frames.push_back(child);
  }
  if (s.hierarchyNodes) {
    u8 nodes[4];
    for (int i = 0; i < 4; ++i) nodes[i] = static_cast<u8>(s.hierarchyNodes >> (8 * i));
    Kit_SetRawExtension(KIT_CLASS_FRAME, frame, KIT_PLUGIN_ID_HIERARCHY, nodes, 4);
  }
  KitAtomic* a = Kit_AtomicCreate();
  Kit_AtomicSetGeometry(a, g);
  // Must follow Kit_AtomicSetGeometry: the atomic keeps the geometry from there on, and the clump
  // still has to write it. g is not used after this.
  Kit_GeometryDestroy(g);
  Kit_AtomicSetFrame(a, frame);
  Kit_ClumpAddAtomic(clump, a);
  KitStream* st = Kit_StreamOpenMemoryWrite();
  bool ok = Kit_ClumpStreamWrite(clump, st);
  if (ok) {
    u32 size;
    const u8* data = Kit_StreamGetMemory(st, &size);
    // The bytes are copied out while the stream is still open, since data points into the stream's
    // memory.
    out->assign(data, data + size);
  }
  Kit_StreamClose(st);
  Kit_ClumpDestroy(clump);
  // The stream and the clump are released on both outcomes before this. Fail runs only when ok is
  // false, so a success leaves *error alone.
  return ok || Fail(error, 0, "the model cannot be written");
}
