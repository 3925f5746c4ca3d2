/*
 * Turns line-based text sources into the binary streams of models, texture dictionaries, single
 * native textures, animations and worlds. A source is split into numbered word lists, the words
 * are checked and turned into Kit objects, and the objects are written to a memory stream whose
 * bytes become the result. A model is read one line at a time into a shared ModelBuild, so a line
 * may refer to frames, materials and vertices named above it but not below. Errors carry the
 * source line number, and each builder destroys the Kit objects it made whether or not it
 * succeeded.
 */
#include "kitbuild/kitbuild.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "discbuild/discbuild.h"
#include "platform/kit/kit_objects.h"

namespace {

// ---------------------------------------------------------------------------
// Source lines: words separated by blanks, '#' starts a comment.
// ---------------------------------------------------------------------------

struct Line {
  // Counted from 1 over all source lines, blank and comment lines included, so a message matches
  // what an editor shows.
  int number;
  std::vector<std::string> words;
};

// Lines left empty once the comment is cut are dropped, so callers can read words[0] without a
// check.
std::vector<Line> SplitLines(const std::string& source) {
  std::vector<Line> lines;
  std::istringstream in(source);
  std::string text;
  int n = 0;
  while (std::getline(in, text)) {
    ++n;
    size_t hash = text.find('#');
    if (hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    Line line{n, {}};
    std::string w;
    while (words >> w) line.words.push_back(w);
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// Unlike the line number, the error pointer is optional: with null the caller still gets false,
// just no text.
bool Fail(std::string* error, int line, const std::string& what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

// The whole word must be used up, and "nan" and "inf", which strtod accepts, are refused. The
// empty test is needed because strtod then stops at the terminator, which looks like a full match.
bool Number(const std::string& w, f32* out) {
  char* end = nullptr;
  f64 v = std::strtod(w.c_str(), &end);
  if (!end || *end || w.empty() || !std::isfinite(v)) return false;
  *out = static_cast<f32>(v);
  return true;
}

// Base 0 takes decimal, 0x hex and leading-0 octal, so "010" is 8. The range is left to the
// caller.
bool Integer(const std::string& w, i64* out) {
  char* end = nullptr;
  long long v = std::strtoll(w.c_str(), &end, 0);
  if (!end || *end || w.empty()) return false;
  *out = v;
  return true;
}

bool Byte(const std::string& w, u8* out) {
  i64 v;
  if (!Integer(w, &v) || v < 0 || v > 255) return false;
  *out = static_cast<u8>(v);
  return true;
}

// Reads words[first..first+count) as numbers.
bool Numbers(const Line& l, size_t first, size_t count, f32* out) {
  // The length test comes first so a short line fails instead of being read past its end. Word 0
  // is the keyword, so arguments start at first = 1.
  if (l.words.size() < first + count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!Number(l.words[first + i], &out[i])) return false;
  return true;
}

// Copies the bytes out, because Finish closes the stream right after this call.
std::vector<u8> Written(KitStream* s) {
  u32 size;
  const u8* data = Kit_StreamGetMemory(s, &size);
  return std::vector<u8>(data, data + size);
}

// An extension line: "extension PLUGIN HEX..." on the object last named.
bool Extension(const Line& l, KitClass cls, void* object, std::string* error) {
  i64 id;
  std::vector<u8> bytes;
  std::string hex;
  // The hex words are joined before parsing, so "ab cd" and "abcd" give the same two bytes; with
  // no hex words at all the body is empty.
  for (size_t i = 2; i < l.words.size(); ++i) hex += l.words[i];
  if (l.words.size() < 2 || !Integer(l.words[1], &id) || id < 0 || id > 0xFFFFFFFFll || !KitBuild_ParseHex(hex, &bytes))
    return Fail(error, l.number, "extension wants a plugin id and hex bytes");
  // The object is null when nothing was named yet, or when ModelLine finds that the class asked
  // for does not match the last object.
  if (!object) return Fail(error, l.number, "extension before any object it could belong to");
  Kit_SetRawExtension(cls, object, static_cast<u32>(id), bytes.data(), static_cast<u32>(bytes.size()));
  return true;
}

// KIT_CLASS_COUNT doubles as "not a class name"; ModelLine uses that to tell an extension line
// with a class word from one that starts with the plugin id.
KitClass ClassOf(const std::string& w) {
  if (w == "clump") return KIT_CLASS_CLUMP;
  if (w == "frame") return KIT_CLASS_FRAME;
  if (w == "atomic") return KIT_CLASS_ATOMIC;
  if (w == "geometry") return KIT_CLASS_GEOMETRY;
  if (w == "material") return KIT_CLASS_MATERIAL;
  if (w == "texture") return KIT_CLASS_TEXTURE;
  if (w == "world") return KIT_CLASS_WORLD;
  return KIT_CLASS_COUNT;
}

// ---------------------------------------------------------------------------
// Textures: "texture NAME solid W H R G B A" or
// "texture NAME checker W H CELL R G B A R G B A".
// ---------------------------------------------------------------------------

KitTexture* TextureFromLine(const Line& l, std::string* error) {
  // The size test leads the condition so that w[3] and w[4] exist when read. Sides run from 1 to
  // KIT_RASTER_MAX_SIDE, and the name must be shorter than KIT_TEXTURE_NAME_SIZE to leave room for
  // its terminator.
  const auto& w = l.words;
  i64 width, height;
  if (w.size() < 5 || !Integer(w[3], &width) || !Integer(w[4], &height) || width < 1 || height < 1 ||
      width > KIT_RASTER_MAX_SIDE || height > KIT_RASTER_MAX_SIDE || w[1].size() >= KIT_TEXTURE_NAME_SIZE) {
    Fail(error, l.number, "texture wants NAME KIND WIDTH HEIGHT ...");
    return nullptr;
  }
  u8 a[4], b[4];
  i64 cell = 1;
  bool checker = w[2] == "checker";
  if (w[2] == "solid") {
    if (w.size() != 9 || !Byte(w[5], &a[0]) || !Byte(w[6], &a[1]) || !Byte(w[7], &a[2]) || !Byte(w[8], &a[3])) {
      Fail(error, l.number, "solid texture wants R G B A");
      return nullptr;
    }
    // Both colours are made equal, so the fill loop below serves solid and checker alike.
    std::memcpy(b, a, 4);
  } else if (checker) {
    if (w.size() != 14 || !Integer(w[5], &cell) || cell < 1 || !Byte(w[6], &a[0]) || !Byte(w[7], &a[1]) ||
        !Byte(w[8], &a[2]) || !Byte(w[9], &a[3]) || !Byte(w[10], &b[0]) || !Byte(w[11], &b[1]) ||
        !Byte(w[12], &b[2]) || !Byte(w[13], &b[3])) {
      Fail(error, l.number, "checker texture wants CELL R G B A R G B A");
      return nullptr;
    }
  } else {
    Fail(error, l.number, "texture kind is solid or checker");
    return nullptr;
  }
  KitRaster* r = Kit_RasterCreate(static_cast<i32>(width), static_cast<i32>(height), 0,
                                  KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);
  u8* px = Kit_RasterLock(r, 0, KIT_LOCK_WRITE);
  for (i64 y = 0; y < height; ++y)
    for (i64 x = 0; x < width; ++x) {
      // Cell column plus cell row, odd takes the second colour. With CELL 2, pixel (2,0) gives 1 +
      // 0 = 1, the second colour; pixel (2,2) gives 1 + 1 = 2, the first.
      bool second = ((x / cell) + (y / cell)) % 2 == 1;
      // Four bytes a pixel in R G B A order, with rows taken as width * 4 bytes apart.
      std::memcpy(px + (y * width + x) * 4, second ? b : a, 4);
    }
  Kit_RasterUnlock(r);
  KitTexture* t = Kit_TextureCreate(r);
  Kit_TextureSetName(t, w[1].c_str());
  return t;
}

// The caller destroys the returned dictionary; on a bad line it is destroyed here and null comes
// back. A source without textures is not an error at this point and yields an empty dictionary.
KitTexDictionary* DictFromSource(const std::string& source, std::string* error) {
  KitTexDictionary* dict = Kit_TexDictCreate();
  // Target of the extension lines that follow a texture. It is null before the first one, which
  // makes Extension refuse the line.
  KitTexture* last = nullptr;
  for (const Line& l : SplitLines(source)) {
    bool ok = true;
    if (l.words[0] == "texture") {
      last = TextureFromLine(l, error);
      ok = last != nullptr;
      if (ok) Kit_TexDictAddTexture(dict, last);
    } else if (l.words[0] == "extension") {
      ok = Extension(l, KIT_CLASS_TEXTURE, last, error);
    } else {
      ok = Fail(error, l.number, "unknown word \"" + l.words[0] + "\"");
    }
    if (!ok) {
      Kit_TexDictDestroy(dict);
      return nullptr;
    }
  }
  return dict;
}

// ---------------------------------------------------------------------------
// Models
// ---------------------------------------------------------------------------

struct ModelBuild {
  KitClump* clump = nullptr;
  // In source order; the position is the number by which later lines name a frame, and entry 0 is
  // the root.
  std::vector<KitFrame*> frames;
  std::map<std::string, KitMaterial*> materials;  // owned here until used
  // Tested for null and nothing else: it holds a marker value, not a geometry.
  KitGeometry* mesh = nullptr;                    // an open "mesh" block
  // Positions, colours and normals hold one entry a vertex and meshUV two floats, all pushed by
  // the same "vertex" line; AddAtomic relies on their sizes agreeing.
  std::vector<KitV3> meshPositions;
  std::vector<f32> meshUV;
  std::vector<u8> meshColors;     // rgba per vertex
  std::vector<KitV3> meshNormals;  // per vertex; zero: computed
  bool meshPrelit = false;
  std::vector<KitTriangle> meshTriangles;
  // In order of first use by a triangle; the triangles store positions in this list.
  std::vector<KitMaterial*> meshMaterials;
  int meshFrame = -1;
  // Set together with lastClass, which says what the pointer really is; the casts in ModelLine
  // depend on the pair agreeing.
  void* lastObject = nullptr;
  KitClass lastClass = KIT_CLASS_COUNT;
};

// Compares pointers and appends on a miss. Triangles using materials A, B, A get indices 0, 1, 0,
// and the list ends as A, B.
int MaterialIndex(std::vector<KitMaterial*>* list, KitMaterial* m) {
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i] == m) return static_cast<int>(i);
  list->push_back(m);
  return static_cast<int>(list->size()) - 1;
}

// Common end of Box, Quad and mesh blocks: fills a new geometry, wraps it in an atomic and hangs
// that on the frame and the clump. Null means the geometry could not be created, and nothing was
// added then. The triangle indices must already be in range, as they index pos and the normals
// unchecked.
KitAtomic* AddAtomic(ModelBuild* b, int frame, const std::vector<KitV3>& pos, const std::vector<f32>& uv,
                     const std::vector<KitTriangle>& tris, const std::vector<KitMaterial*>& mats,
                     const std::vector<u8>* colors = nullptr, const std::vector<KitV3>* normals = nullptr) {
  // Normals are always stored; the prelit flag goes with the presence of colours, which are copied
  // only in that case.
  u32 flags = KIT_GEOMETRY_NORMALS | (colors ? KIT_GEOMETRY_PRELIT : 0);
  KitGeometry* g = Kit_GeometryCreate(static_cast<i32>(pos.size()), static_cast<i32>(tris.size()), 1, flags);
  if (!g) return nullptr;
  if (colors) std::memcpy(Kit_GeometryGetColors(g), colors->data(), pos.size() * 4);
  std::memcpy(Kit_GeometryGetPositions(g), pos.data(), pos.size() * sizeof(KitV3));
  std::memcpy(Kit_GeometryGetTexCoords(g, 0), uv.data(), uv.size() * sizeof(f32));
  std::memcpy(Kit_GeometryGetTriangles(g), tris.data(), tris.size() * sizeof(KitTriangle));
  // Flat normals per vertex from the triangles that use it.
  KitV3* n = Kit_GeometryGetNormals(g);
  for (const KitTriangle& t : tris) {
    KitV3 a = pos[t.v[0]], c = pos[t.v[1]], d = pos[t.v[2]];
    KitV3 e1 = {c.x - a.x, c.y - a.y, c.z - a.z}, e2 = {d.x - a.x, d.y - a.y, d.z - a.z};
    // Cross product of two edges, left unnormalised: its length is twice the triangle's area, so
    // larger triangles weigh more at a shared vertex. Corners (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1), so counter-clockwise order faces the viewer.
    KitV3 f = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    for (u16 v : t.v) n[v] = {n[v].x + f.x, n[v].y + f.y, n[v].z + f.z};
  }
  for (size_t i = 0; i < pos.size(); ++i) {
    // An authored normal replaces the sum, and all zeros means "compute it". It is scaled to unit
    // length too: 0 0 2 ends as 0 0 1.
    if (normals && ((*normals)[i].x != 0 || (*normals)[i].y != 0 || (*normals)[i].z != 0)) n[i] = (*normals)[i];
    f32 len = std::sqrt(n[i].x * n[i].x + n[i].y * n[i].y + n[i].z * n[i].z);
    // A vertex no triangle uses, or one with only zero-area triangles, has length 0 and is left
    // alone to avoid dividing by it.
    if (len > 0) n[i] = {n[i].x / len, n[i].y / len, n[i].z / len};
  }
  // The geometry gets a reference of its own, since the materials map keeps one until
  // KitBuild_Model releases it.
  for (KitMaterial* m : mats) Kit_GeometryAddMaterial(g, Kit_MaterialAddRef(m));
  // Has to follow the copy of the positions, which the bound is computed from.
  Kit_GeometryComputeBound(g);
  KitAtomic* a = Kit_AtomicCreate();
  Kit_AtomicSetGeometry(a, g);
  // Gives up this function's hold; the atomic has the geometry now, and later flags and extension
  // lines reach it through Kit_AtomicGetGeometry.
  Kit_GeometryDestroy(g);
  Kit_AtomicSetFrame(a, b->frames[static_cast<size_t>(frame)]);
  Kit_ClumpAddAtomic(b->clump, a);
  return a;
}

// "box FRAME MATERIAL SX SY SZ": a box centred on the frame, 24 vertices.
KitAtomic* Box(ModelBuild* b, int frame, KitMaterial* m, f32 sx, f32 sy, f32 sz, const u8* rgba) {
  // Corner signs of the faces in the order +x, -x, +y, -y, +z, -z, wound so that the cross product
  // in AddAtomic points outwards. Reordering the corners of a face would turn its normal inwards.
  static const int kFaces[6][4][3] = {
      {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}},
      {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
  };
  static const f32 kUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  std::vector<KitV3> pos;
  std::vector<f32> uv;
  std::vector<KitTriangle> tris;
  for (int f = 0; f < 6; ++f) {
    // Each face has four vertices of its own, so no normal is averaged across an edge and the
    // faces stay flat.
    u16 base = static_cast<u16>(pos.size());
    for (int v = 0; v < 4; ++v) {
      // Half the size on either side of the frame: SX 2 puts corners at x = -1 and x = 1.
      pos.push_back({kFaces[f][v][0] * sx * 0.5f, kFaces[f][v][1] * sy * 0.5f, kFaces[f][v][2] * sz * 0.5f});
      uv.push_back(kUV[v][0]);
      uv.push_back(kUV[v][1]);
    }
    // Two triangles fan out from the face's first corner: the second face has base 4 and gives 4 5
    // 6 and 4 6 7. Material index 0 is the single entry of the list passed below.
    tris.push_back({{base, static_cast<u16>(base + 1), static_cast<u16>(base + 2)}, 0});
    tris.push_back({{base, static_cast<u16>(base + 2), static_cast<u16>(base + 3)}, 0});
  }
  std::vector<u8> colors;
  if (rgba) {
    colors.resize(pos.size() * 4);
    // Repeats the one colour over all vertices, four bytes at a time.
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = rgba[i % 4];
  }
  return AddAtomic(b, frame, pos, uv, tris, {m}, rgba ? &colors : nullptr);
}

// "quad FRAME MATERIAL SX SY": a square in the frame's x-y plane facing +z.
KitAtomic* Quad(ModelBuild* b, int frame, KitMaterial* m, f32 sx, f32 sy, const u8* rgba) {
  std::vector<KitV3> pos = {{-sx / 2, -sy / 2, 0}, {sx / 2, -sy / 2, 0}, {sx / 2, sy / 2, 0}, {-sx / 2, sy / 2, 0}};
  // V runs downwards: the two lower corners get 1 and the two upper ones 0.
  std::vector<f32> uv = {0, 1, 1, 1, 1, 0, 0, 0};
  std::vector<KitTriangle> tris = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}};
  std::vector<u8> colors;
  if (rgba) {
    colors.resize(pos.size() * 4);
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = rgba[i % 4];
  }
  return AddAtomic(b, frame, pos, uv, tris, {m}, rgba ? &colors : nullptr);
}

// Applies one source line to the build. It returns false on the first problem, and KitBuild_Model
// stops there and frees what was built so far.
bool ModelLine(ModelBuild* b, const Line& l, std::string* error) {
  const auto& w = l.words;
  const std::string& op = w[0];
  auto frameArg = [&](const std::string& s, int* out) {
    i64 v;
    if (!Integer(s, &v) || v < 0 || v >= static_cast<i64>(b->frames.size())) return false;
    *out = static_cast<int>(v);
    return true;
  };
  auto materialArg = [&](const std::string& s) -> KitMaterial* {
    auto it = b->materials.find(s);
    return it == b->materials.end() ? nullptr : it->second;
  };
  // Inside a mesh block no other object can be started, so the collected vertices and the last
  // object cannot change under it. A forgotten "end" is reported at the next foreign line.
  if (b->mesh && op != "vertex" && op != "triangle" && op != "end")
    return Fail(error, l.number, "a mesh block ends with \"end\"");
  if (op == "frame") {
    // frame PARENT X Y Z [AXISX AXISY AXISZ DEGREES]
    i64 parent;
    f32 p[3], r[4];
    if ((w.size() != 5 && w.size() != 9) || !Integer(w[1], &parent) || !Numbers(l, 2, 3, p) ||
        (w.size() == 9 && !Numbers(l, 5, 4, r)))
      return Fail(error, l.number, "frame wants PARENT X Y Z [AXIS_X AXIS_Y AXIS_Z DEGREES]");
    // Parents must come earlier, which leaves a single root and rules out cycles: with two frames
    // read, the third may name 0 or 1.
    if (b->frames.empty() ? parent != -1 : (parent < 0 || parent >= static_cast<i64>(b->frames.size())))
      return Fail(error, l.number, "the first frame has parent -1, every other an earlier frame");
    KitFrame* f = Kit_FrameCreate();
    // The rotation is set first with KIT_COMBINE_REPLACE and the translation is then combined
    // after it, so the order of these two calls is part of the result.
    if (w.size() == 9) Kit_FrameRotate(f, KitV3{r[0], r[1], r[2]}, r[3], KIT_COMBINE_REPLACE);
    Kit_FrameTranslate(f, KitV3{p[0], p[1], p[2]}, KIT_COMBINE_AFTER);
    if (b->frames.empty()) Kit_ClumpSetFrame(b->clump, f);
    else Kit_FrameAddChild(b->frames[static_cast<size_t>(parent)], f);
    b->frames.push_back(f);
    b->lastObject = f;
    b->lastClass = KIT_CLASS_FRAME;
    return true;
  }
  if (op == "material") {
    // material NAME R G B A [TEXTURE [MASK]]
    u8 c[4];
    if (w.size() < 6 || w.size() > 8 || !Byte(w[2], &c[0]) || !Byte(w[3], &c[1]) || !Byte(w[4], &c[2]) ||
        !Byte(w[5], &c[3]))
      return Fail(error, l.number, "material wants NAME R G B A [TEXTURE [MASK]]");
    if (b->materials.count(w[1])) return Fail(error, l.number, "material \"" + w[1] + "\" named twice");
    if (w.size() >= 7 && (w[6].size() >= KIT_TEXTURE_NAME_SIZE || !Kit_TextureNameIsSafe(w[6].c_str())))
      return Fail(error, l.number, "texture name \"" + w[6] + "\" is too long or not inside the image path");
    KitMaterial* m = Kit_MaterialCreate();
    Kit_MaterialSetColor(m, c[0], c[1], c[2], c[3]);
    if (w.size() >= 7) Kit_MaterialSetTextureName(m, w[6].c_str(), w.size() == 8 ? w[7].c_str() : "");
    // The map keeps the creation reference under the source's name for the material; lines further
    // down look it up by that name.
    b->materials[w[1]] = m;
    b->lastObject = m;
    b->lastClass = KIT_CLASS_MATERIAL;
    return true;
  }
  if (op == "box" || op == "quad") {
    // Word count without a colour, keyword included: box has 6, quad 5. Thus n - 3 is the number
    // of sizes, and a colour, if given, starts at word n and makes the count n + 4.
    size_t n = op == "box" ? 6 : 5;
    int frame;
    f32 s[3];
    u8 rgba[4];
    bool coloured = w.size() == n + 4;
    // Looked up only when the word count fits, since w[2] may not exist on a shorter line.
    KitMaterial* m = (w.size() == n || coloured) ? materialArg(w[2]) : nullptr;
    if ((w.size() != n && !coloured) || !frameArg(w[1], &frame) || !m || !Numbers(l, 3, n - 3, s) ||
        (coloured && (!Byte(w[n], &rgba[0]) || !Byte(w[n + 1], &rgba[1]) || !Byte(w[n + 2], &rgba[2]) ||
                      !Byte(w[n + 3], &rgba[3]))))
      return Fail(error, l.number, op + " wants FRAME MATERIAL, its sizes and optionally R G B A");
    const u8* c = coloured ? rgba : nullptr;
    KitAtomic* a = op == "box" ? Box(b, frame, m, s[0], s[1], s[2], c) : Quad(b, frame, m, s[0], s[1], c);
    b->lastObject = a;
    b->lastClass = KIT_CLASS_ATOMIC;
    return true;
  }
  if (op == "mesh") {
    if (w.size() != 2 || !frameArg(w[1], &b->meshFrame)) return Fail(error, l.number, "mesh wants FRAME");
    // The value 1 just makes the pointer non-null and must not be dereferenced; "end" sets it back
    // to null.
    b->mesh = reinterpret_cast<KitGeometry*>(1);  // open block marker
    b->meshPositions.clear();
    b->meshUV.clear();
    b->meshColors.clear();
    b->meshNormals.clear();
    b->meshPrelit = false;
    b->meshTriangles.clear();
    b->meshMaterials.clear();
    return true;
  }
  if (op == "vertex") {
    // vertex X Y Z U V [R G B A] [NX NY NZ]
    f32 v[5], nrm[3] = {0, 0, 0};
    u8 rgba[4] = {255, 255, 255, 255};
    // Counts the words after X Y Z U V: 3 is a normal, 4 a colour, 7 both. Lines too short for the
    // five numbers get 99, which matches no accepted form and so fails below.
    size_t extra = w.size() >= 6 ? w.size() - 6 : 99;
    bool hasColor = extra == 4 || extra == 7, hasNormal = extra == 3 || extra == 7;
    if (!b->mesh || (extra != 0 && !hasColor && !hasNormal) || !Numbers(l, 1, 5, v) ||
        (hasColor && (!Byte(w[6], &rgba[0]) || !Byte(w[7], &rgba[1]) || !Byte(w[8], &rgba[2]) || !Byte(w[9], &rgba[3]))) ||
        (hasNormal && !Numbers(l, hasColor ? 10 : 6, 3, nrm)))
      return Fail(error, l.number, "vertex wants X Y Z U V [R G B A] [NX NY NZ] in a mesh");
    // One coloured vertex makes the whole mesh prelit. Vertices without a colour are stored as
    // opaque white, which keeps the colour array in step with the positions.
    if (hasColor) b->meshPrelit = true;
    b->meshColors.insert(b->meshColors.end(), rgba, rgba + 4);
    b->meshNormals.push_back({nrm[0], nrm[1], nrm[2]});
    if (b->meshPositions.size() >= KIT_GEOMETRY_MAX_VERTICES) return Fail(error, l.number, "too many vertices");
    b->meshPositions.push_back({v[0], v[1], v[2]});
    b->meshUV.push_back(v[3]);
    b->meshUV.push_back(v[4]);
    return true;
  }
  if (op == "triangle") {
    i64 idx[3];
    KitMaterial* m = w.size() == 5 ? materialArg(w[4]) : nullptr;
    if (!b->mesh || !m || !Integer(w[1], &idx[0]) || !Integer(w[2], &idx[1]) || !Integer(w[3], &idx[2]))
      return Fail(error, l.number, "triangle wants A B C MATERIAL in a mesh");
    // Indices count from 0 within this mesh and may name only vertices already read, so the test
    // also holds when AddAtomic uses them.
    for (i64 i : idx)
      if (i < 0 || i >= static_cast<i64>(b->meshPositions.size()))
        return Fail(error, l.number, "triangle names a vertex that is not there");
    u16 mi = static_cast<u16>(MaterialIndex(&b->meshMaterials, m));
    b->meshTriangles.push_back({{static_cast<u16>(idx[0]), static_cast<u16>(idx[1]), static_cast<u16>(idx[2])}, mi});
    return true;
  }
  if (op == "end") {
    if (!b->mesh) return Fail(error, l.number, "end without mesh");
    // The block is closed before the atomic is built; the collected arrays stay until the next
    // "mesh" clears them.
    b->mesh = nullptr;
    KitAtomic* a = AddAtomic(b, b->meshFrame, b->meshPositions, b->meshUV, b->meshTriangles, b->meshMaterials,
                             b->meshPrelit ? &b->meshColors : nullptr, &b->meshNormals);
    if (!a) return Fail(error, l.number, "mesh refused");
    b->lastObject = a;
    b->lastClass = KIT_CLASS_ATOMIC;
    return true;
  }
  if (op == "effect") {
    // effect envmap: the last material's material-effects type.
    if (w.size() != 2 || w[1] != "envmap" || b->lastClass != KIT_CLASS_MATERIAL)
      return Fail(error, l.number, "effect wants envmap after a material");
    // The cast is sound because lastClass was just checked. A box or frame between the material
    // and this line changes lastClass and makes the effect line fail.
    Kit_MaterialSetEffectType(static_cast<KitMaterial*>(b->lastObject), KIT_MATERIAL_EFFECT_ENVMAP);
    return true;
  }
  if (op == "flags") {
    // flags lit|modulate|prelit...: geometry flags of the last atomic.
    if (w.size() < 2 || b->lastClass != KIT_CLASS_ATOMIC) return Fail(error, l.number, "flags follow an atomic");
    KitGeometry* g = Kit_AtomicGetGeometry(static_cast<KitAtomic*>(b->lastObject));
    // Starts from the present flags and only adds to them, so the normals and prelit bits set by
    // AddAtomic survive.
    u32 f = Kit_GeometryGetFlags(g);
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i] == "lit") f |= KIT_GEOMETRY_LIT;
      else if (w[i] == "modulate") f |= KIT_GEOMETRY_MODULATE;
      else return Fail(error, l.number, "flags are lit and modulate");
    }
    Kit_GeometrySetFlags(g, f);
    return true;
  }
  if (op == "extension") {
    // extension [CLASS] PLUGIN HEX: on the last object, or the clump / the
    // last atomic's geometry when a class is named.
    if (w.size() >= 2 && ClassOf(w[1]) != KIT_CLASS_COUNT) {
      // The clump can be named at any time, the geometry just after an atomic, and other classes
      // when they match the last object. Otherwise obj is null and Extension reports it.
      KitClass cls = ClassOf(w[1]);
      void* obj = b->lastObject;
      if (cls == KIT_CLASS_CLUMP) obj = b->clump;
      else if (cls == KIT_CLASS_GEOMETRY)
        obj = b->lastClass == KIT_CLASS_ATOMIC ? Kit_AtomicGetGeometry(static_cast<KitAtomic*>(b->lastObject)) : nullptr;
      else if (cls != b->lastClass) obj = nullptr;
      // Extension expects the plugin id in word 1, so the class word is taken out: "extension
      // clump 5 ab" is passed on as "extension 5 ab".
      Line rest{l.number, {w[0]}};
      rest.words.insert(rest.words.end(), w.begin() + 2, w.end());
      return Extension(rest, cls, obj, error);
    }
    return Extension(l, b->lastClass, b->lastObject, error);
  }
  return Fail(error, l.number, "unknown word \"" + op + "\"");
}

// Copies before closing, as the bytes belong to the stream. The stream is closed on failure as
// well, and *out is then left as it was.
bool Finish(KitStream* s, bool ok, std::vector<u8>* out) {
  if (ok) *out = Written(s);
  Kit_StreamClose(s);
  return ok;
}

}  // namespace

// Accepts an optional 0x prefix and either letter case; "-" and an empty text both mean no bytes.
// *out is cleared first, so after a failure it may hold the bytes read before the bad digit.
bool KitBuild_ParseHex(const std::string& text, std::vector<u8>* out) {
  out->clear();
  std::string t = text;
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = t.substr(2);
  if (t == "-") return true;  // an empty body
  if (t.size() % 2) return false;
  for (size_t i = 0; i < t.size(); i += 2) {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = nib(t[i]), lo = nib(t[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The first digit is the high half: "3f" gives 3 * 16 + 15 = 63.
    out->push_back(static_cast<u8>(hi * 16 + lo));
  }
  return true;
}

bool KitBuild_Model(const std::string& source, std::vector<u8>* out, std::string* error) {
  ModelBuild b;
  b.clump = Kit_ClumpCreate();
  bool ok = true;
  int lastLine = 0;
  for (const Line& l : SplitLines(source)) {
    lastLine = l.number;
    if (!(ok = ModelLine(&b, l, error))) break;
  }
  // An unclosed mesh can be seen only once the lines run out, so the message names the last line
  // that held words.
  if (ok && b.mesh) ok = Fail(error, lastLine, "mesh without end");
  if (ok && b.frames.empty()) ok = Fail(error, lastLine, "a model needs a frame");
  // Opened even after an error, because Finish closes it on both paths.
  KitStream* s = Kit_StreamOpenMemoryWrite();
  ok = ok && Kit_ClumpStreamWrite(b.clump, s);
  // Covers the case where the clump does not hold the root frame; the hierarchy is then destroyed
  // from frame 0.
  if (!b.frames.empty() && !Kit_ClumpGetFrame(b.clump)) Kit_FrameDestroyHierarchy(b.frames[0]);
  Kit_ClumpDestroy(b.clump);
  // Releases the map's own references. Materials that no shape used go away here too.
  for (auto& kv : b.materials) Kit_MaterialDestroy(kv.second);
  return Finish(s, ok, out);
}

bool KitBuild_TexDict(const std::string& source, std::vector<u8>* out, std::string* error) {
  KitTexDictionary* dict = DictFromSource(source, error);
  if (!dict) return false;
  KitStream* s = Kit_StreamOpenMemoryWrite();
  bool ok = Kit_TexDictStreamWrite(dict, s);
  // The dictionary can go before Finish, which needs nothing but the stream.
  Kit_TexDictDestroy(dict);
  return Finish(s, ok, out);
}

bool KitBuild_NativeTexture(const std::string& source, std::vector<u8>* out, std::string* error) {
  return KitBuild_NativeTextureNamed(source, "", out, error);
}

// Writes the first texture of the source; further ones are still parsed, so a bad line among them
// fails the build. An empty name keeps the one from the source.
bool KitBuild_NativeTextureNamed(const std::string& source, const std::string& name, std::vector<u8>* out,
                                 std::string* error) {
  KitTexDictionary* dict = DictFromSource(source, error);
  if (!dict) return false;
  // DictFromSource accepts a source without textures, so the count is checked before texture 0 is
  // fetched.
  bool ok = Kit_TexDictCount(dict) > 0;
  if (!ok && error) *error = "no texture in the source";
  if (ok && !name.empty()) Kit_TextureSetName(Kit_TexDictGetTexture(dict, 0), name.c_str());
  KitStream* s = Kit_StreamOpenMemoryWrite();
  ok = ok && Kit_TextureStreamWriteNative(Kit_TexDictGetTexture(dict, 0), s);
  Kit_TexDictDestroy(dict);
  return Finish(s, ok, out);
}

bool KitBuild_Animation(const std::string& source, std::vector<u8>* out, std::string* error) {
  // animation SCHEME DURATION [FLAGS]; key TIME QX QY QZ QW TX TY TZ PREVIOUS
  i64 scheme = 1, flags = 0;
  f32 duration = 0;
  bool header = false;
  // Keys gather here first, because Kit_AnimationCreate wants their number. No Kit object exists
  // while lines are read, so errors can return directly.
  std::vector<KitAnimKeyFrame> keys;
  for (const Line& l : SplitLines(source)) {
    const auto& w = l.words;
    if (w[0] == "animation") {
      if (header || w.size() < 3 || w.size() > 4 || !Integer(w[1], &scheme) || !Number(w[2], &duration) ||
          (w.size() == 4 && !Integer(w[3], &flags)))
        return Fail(error, l.number, "animation wants SCHEME DURATION [FLAGS], once");
      header = true;
    } else if (w[0] == "key") {
      f32 v[8];
      i64 prev;
      // PREVIOUS counts keys from 0 in source order: the first key can only take -1, the fourth -1
      // to 2.
      if (w.size() != 10 || !Numbers(l, 1, 8, v) || !Integer(w[9], &prev) || prev < -1 ||
          prev >= static_cast<i64>(keys.size()))
        return Fail(error, l.number, "key wants TIME QX QY QZ QW TX TY TZ PREVIOUS (an earlier key or -1)");
      keys.push_back({v[0], {v[1], v[2], v[3], v[4]}, {v[5], v[6], v[7]}, static_cast<i32>(prev)});
    } else {
      return Fail(error, l.number, "unknown word \"" + w[0] + "\"");
    }
  }
  // Checked after the loop, so the animation line may also come after the keys.
  if (!header) return Fail(error, 0, "no animation line");
  KitAnimation* a = Kit_AnimationCreate(static_cast<u32>(scheme), static_cast<i32>(keys.size()), static_cast<u32>(flags), duration);
  if (!keys.empty()) std::memcpy(Kit_AnimationGetFrames(a), keys.data(), keys.size() * sizeof(KitAnimKeyFrame));
  KitStream* s = Kit_StreamOpenMemoryWrite();
  bool ok = Kit_AnimationStreamWrite(a, s);
  Kit_AnimationDestroy(a);
  return Finish(s, ok, out);
}

// Collects everything in plain lists and creates the world at the end. Errors leave the loop with
// break instead of returning, because materials made so far must still be destroyed below.
bool KitBuild_World(const std::string& source, std::vector<u8>* out, std::string* error) {
  // world MINX MINY MINZ MAXX MAXY MAXZ; material NAME R G B A [TEXTURE];
  // vertex X Y Z; triangle A B C MATERIAL USER; extension PLUGIN HEX
  f32 box[6] = {0, 0, 0, 0, 0, 0};
  bool header = false;
  std::vector<KitV3> pos;
  std::vector<KitTriangle> tris;
  std::vector<u32> user;
  std::vector<KitMaterial*> mats;
  // Material name to position in mats, which is the number the triangles store.
  std::map<std::string, int> matIndex;
  // Held back until the world exists, so an extension line may stand anywhere in the source.
  std::vector<std::pair<u32, std::vector<u8>>> exts;
  bool ok = true;
  for (const Line& l : SplitLines(source)) {
    const auto& w = l.words;
    if (w[0] == "world") {
      if (header || !Numbers(l, 1, 6, box) || w.size() != 7) ok = Fail(error, l.number, "world wants the box, once");
      header = true;
    } else if (w[0] == "material") {
      u8 c[4];
      if (w.size() < 6 || w.size() > 7 || matIndex.count(w[1]) || !Byte(w[2], &c[0]) || !Byte(w[3], &c[1]) ||
          !Byte(w[4], &c[2]) || !Byte(w[5], &c[3]) ||
          (w.size() == 7 && (w[6].size() >= KIT_TEXTURE_NAME_SIZE || !Kit_TextureNameIsSafe(w[6].c_str())))) {
        ok = Fail(error, l.number, "material wants a new NAME R G B A [TEXTURE]");
      } else {
        KitMaterial* m = Kit_MaterialCreate();
        Kit_MaterialSetColor(m, c[0], c[1], c[2], c[3]);
        if (w.size() == 7) Kit_MaterialSetTextureName(m, w[6].c_str(), "");
        // The size is taken before the push, so it is the index the new material is about to get.
        matIndex[w[1]] = static_cast<int>(mats.size());
        mats.push_back(m);
      }
    } else if (w[0] == "vertex") {
      f32 v[3];
      if (w.size() != 4 || !Numbers(l, 1, 3, v) || pos.size() >= KIT_GEOMETRY_MAX_VERTICES)
        ok = Fail(error, l.number, "vertex wants X Y Z");
      else pos.push_back({v[0], v[1], v[2]});
    } else if (w[0] == "triangle") {
      i64 idx[3], u;
      if (w.size() != 6 || !Integer(w[1], &idx[0]) || !Integer(w[2], &idx[1]) || !Integer(w[3], &idx[2]) ||
          !matIndex.count(w[4]) || !Integer(w[5], &u) || u < 0 || u > 0xFFFFFFFFll) {
        ok = Fail(error, l.number, "triangle wants A B C MATERIAL USER");
      } else {
        for (i64 i : idx)
          if (i < 0 || i >= static_cast<i64>(pos.size())) ok = Fail(error, l.number, "triangle names a missing vertex");
        // Still runs after a bad index, but ok is false by then and the lists are not used to
        // build a world.
        tris.push_back({{static_cast<u16>(idx[0]), static_cast<u16>(idx[1]), static_cast<u16>(idx[2])},
                        static_cast<u16>(matIndex[w[4]])});
        user.push_back(static_cast<u32>(u));
      }
    } else if (w[0] == "extension") {
      i64 id;
      std::vector<u8> bytes;
      std::string hex;
      for (size_t i = 2; i < w.size(); ++i) hex += w[i];
      if (w.size() < 2 || !Integer(w[1], &id) || !KitBuild_ParseHex(hex, &bytes))
        ok = Fail(error, l.number, "extension wants PLUGIN HEX");
      else exts.push_back({static_cast<u32>(id), bytes});
    } else {
      ok = Fail(error, l.number, "unknown word \"" + w[0] + "\"");
    }
    if (!ok) break;
  }
  if (ok && !header) ok = Fail(error, 0, "no world line");
  KitWorld* world = nullptr;
  KitStream* s = Kit_StreamOpenMemoryWrite();
  if (ok) {
    // The box is two corners in a row: the minimum in the first three floats, the maximum from box
    // + 3.
    world = Kit_WorldCreate(box, box + 3);
    ok = Kit_WorldSetGeometry(world, pos.data(), static_cast<i32>(pos.size()), tris.data(), user.data(),
                              static_cast<i32>(tris.size()), mats.data(), static_cast<i32>(mats.size()));
    if (ok) mats.clear();  // the world holds them now
    for (auto& e : exts) Kit_SetRawExtension(KIT_CLASS_WORLD, world, e.first, e.second.data(), static_cast<u32>(e.second.size()));
    ok = ok && Kit_WorldStreamWrite(world, s);
  }
  // Holds materials only if the world did not take them over; after success the list is empty, so
  // none is released twice.
  for (KitMaterial* m : mats) Kit_MaterialDestroy(m);
  // The world is still null here when the source was refused, so Kit_WorldDestroy is called with
  // null on that path.
  Kit_WorldDestroy(world);
  return Finish(s, ok, out);
}
