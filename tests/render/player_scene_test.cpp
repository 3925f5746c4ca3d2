// The golden player scene: the body model the disc build makes (bodybuild,
// then the model compiler), nine players of each club in set poses, each
// with his look (uniform set of his side, name letters and numbers, skin
// tone), drawn through the push buffer down to the pixels. The frame's
// 64-bit FNV-1a hash is the golden; the picture is written to the build
// folder for review. With textures disabled the same scene gives the
// figures' silhouettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anim/character.h"
#include "anim/look.h"
#include "bodybuild/bodybuild.h"
#include "kitbuild/kitbuild.h"
#include "league/playerrecord.h"
#include "platform/framedump.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "pushbuf_support.h"
#include "render/databody.h"
#include "render/lights.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"
#include "render/render.h"
#include "render/texture.h"
#include "resource/resource.h"
#include "texbuild/texbuild.h"

namespace {

constexpr i32 kW = 640, kH = 448;
constexpr int kBones = 61;  // the body skeleton

std::string ReadSource(const char* relative) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Row-form rigid transform: rows are the axes' images, then the place.
struct Rigid {
  f32 r[3][3];
  f32 p[3];
};
Rigid Compose(const Rigid& a, const Rigid& b) {  // a then b
  Rigid o{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) o.r[i][j] = a.r[i][0] * b.r[0][j] + a.r[i][1] * b.r[1][j] + a.r[i][2] * b.r[2][j];
  for (int j = 0; j < 3; ++j) o.p[j] = a.p[0] * b.r[0][j] + a.p[1] * b.r[1][j] + a.p[2] * b.r[2][j] + b.p[j];
  return o;
}
Rigid Turn(int axis, f32 degrees, const f32 about[3]) {  // about a point, in the body frame
  const f32 c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  Rigid t{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  t.r[u][u] = c;
  t.r[u][v] = s;
  t.r[v][u] = -s;
  t.r[v][v] = c;
  for (int j = 0; j < 3; ++j) t.p[j] = about[j] - (about[0] * t.r[0][j] + about[1] * t.r[1][j] + about[2] * t.r[2][j]);
  return t;
}

// The skeleton's bind poses (body frame), composed from the rest pose.
struct Skeleton {
  std::vector<int> parent;
  std::vector<Rigid> bind;
};
Skeleton ReadSkeleton(const std::string& csv) {
  Skeleton s;
  std::istringstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("body,", 0) != 0) continue;
    std::vector<f32> f;
    std::istringstream cells(line);
    std::string cell;
    std::vector<std::string> c;
    while (std::getline(cells, cell, ',')) c.push_back(cell);
    const int parent = std::stoi(c[3]);
    const f32 q[4] = {std::stof(c[8]), std::stof(c[9]), std::stof(c[10]), std::stof(c[11])};
    const f32 x = q[0], y = q[1], z = q[2], w = q[3];
    Rigid local{{{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                 {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                 {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}},
                {std::stof(c[5]), std::stof(c[6]), std::stof(c[7])}};
    s.parent.push_back(parent);
    s.bind.push_back(parent >= 0 ? Compose(local, s.bind[static_cast<size_t>(parent)]) : local);
  }
  return s;
}

Mat4 ToMat4(const Rigid& t) {
  Mat4 m;
  Mat4_Identity(&m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[4 * i + j] = t.r[i][j];
  for (int j = 0; j < 3; ++j) m.m[12 + j] = t.p[j];
  return m;
}

// The set poses: arm and leg turns of figure k (degrees), the rest bound.
void Pose(const Skeleton& s, int k, const Rigid& place, Mat4* out) {
  std::vector<Rigid> pose(s.bind.size());
  std::vector<Rigid> turn(s.bind.size(), Rigid{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}});
  auto at = [&](int b) { return s.bind[static_cast<size_t>(b)].p; };
  const f32 armL = -25.0f * static_cast<f32>(k % 4), armR = 20.0f * static_cast<f32>((k + 2) % 3);
  turn[16] = Turn(1, armL, at(16));          // left arm forward (about the body's y)
  turn[38] = Turn(0, -15.0f - armR, at(38));  // right arm out (about x)
  turn[2] = Turn(1, k % 2 ? 20.0f : -10.0f, at(2));
  turn[7] = Turn(1, k % 2 ? -15.0f : 10.0f, at(7));
  for (size_t b = 0; b < s.bind.size(); ++b) {
    Rigid t = turn[b];
    // A bone follows its ancestors' turns (each about its own joint).
    for (int a = s.parent[b]; a >= 0; a = s.parent[static_cast<size_t>(a)]) t = Compose(t, turn[static_cast<size_t>(a)]);
    pose[b] = Compose(Compose(s.bind[b], t), place);
    out[b] = ToMat4(pose[b]);
  }
}

PlayerRecord MakeRecord(int i) {
  static const char* const kNames[9] = {"Al Bo",     "Cy Quill",   "Ed Marchetti", "Jo Oxley", "Lu Vance",
                                        "Mo Pike",   "Ned Castor", "Roy Wellington", "Tim Eastwood"};
  PlayerRecord r{};
  std::strncpy(reinterpret_cast<char*>(r.bytes + PR_NAME), kNames[i % 9], 23);
  r.bytes[PR_UNIFORM] = static_cast<u8>('1' + (i * 7) % 9);
  r.bytes[PR_UNIFORM + 1] = static_cast<u8>(i % 3 ? '0' + (i * 3) % 10 : 0);
  const u32 bytes[] = {PR_LOOK_SKIN_TONE, PR_LOOK_GLOVE, PR_LOOK_SIZE, PR_LOOK_GLOVE_STYLE, PR_LOOK_UNDERSHIRT,
                       PR_LOOK_SOCKS};
  for (u32 at : bytes) r.bytes[at] = static_cast<u8>('A' + (i + at) % 4);
  r.bytes[PR_LOOK_SKIN_TONE] = static_cast<u8>('A' + (i * 3) % 10);
  r.bytes[PR_LOOK_WRISTBANDS] = "LRBXN"[i % 5];
  r.bytes[PR_THROWS] = i % 4 == 3 ? 'L' : 'R';
  return r;
}

// The disc's recipes: the shared textures of "system.txd" and the uniform
// dictionary of a team and variant ("{code}{letter}.txd"), drawn from the
// club colours.
std::string SharedRecipes() { return ReadSource("data/assets/textures/system.tex.txt"); }
std::string UniformRecipes(const std::string& file) {
  std::vector<UniformDictionary> sets;
  std::string error;
  EXPECT_TRUE(TexBuild_UniformRecipes(ReadSource("data/league/uniform_colours.txt"), ReadSource("data/look/uniforms.csv"),
                                      ReadSource("data/look/glyphs.csv"), &sets, &error))
      << error;
  for (const UniformDictionary& d : sets)
    if (d.file == file) return d.recipes;
  ADD_FAILURE() << "no uniform dictionary " << file;
  return {};
}

constexpr const char* kShared[LOOK_SHARED_TEXTURES] = {"skin",   "armgear", "catchergear", "hat",  "mitts", "firstmitts",
                                                     "helmet", "jersey",  "pants",       "namenum", "shoes", "hair"};
constexpr const char* kUniform[LOOK_UNIFORM_TEXTURES] = {"armgear", "catcher", "hat",     "mitts",   "firstmitts",
                                                        "helmet",  "jersey",  "pants", "namenum", "shoes"};

u64 FrameHash(std::vector<u8>* rgba) {
  u64 h = 0xCBF29CE484222325ull;
  rgba->assign(static_cast<size_t>(kW) * kH * 4, 0);
  for (i32 y = 0; y < kH; ++y)
    for (i32 x = 0; x < kW; ++x) {
      const u32 v = Gs_ReadPixel(0, 10, GS_PSMCT32, x, y);
      for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 255;
        h *= 0x100000001B3ull;
        (*rgba)[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4 + static_cast<size_t>(i)] =
            static_cast<u8>(v >> (8 * i));
      }
    }
  return h;
}

class PlayerSceneTest : public PushBufTest {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    ASSERT_TRUE(Kit_EngineInit(0));
    ASSERT_EQ(Skin_RegisterPlugin(), 1);
    ASSERT_GE(RegisterMaterialIdPlugin(), 0);
    ASSERT_EQ(TexPlugin_Attach(), 1);
    ASSERT_TRUE(Kit_EngineOpen(nullptr));
    ASSERT_TRUE(Kit_EngineStart());
    PushBufTest::SetUp();
    ASSERT_EQ(BuildTextureUploadChains(), 1);
    ASSERT_EQ(PushBuf_InitVramRegion(0xB000, Kit_TexCacheGetStart()), 1);
    skeletonCsv_ = ReadSource("data/anim/skeleton.csv");
    partsCsv_ = ReadSource("data/look/bodyparts.csv");
  }
  void TearDown() override {
    PushBufTest::TearDown();
    PushBuf_SetAccessoryPool(nullptr, 0, 0);
    PushBuf_SetLook(nullptr);
    PushBuf_SetMaterialFilter(nullptr, 0);
    RpSkinSetHierarchyMatrices(nullptr, nullptr);
    Look_RestoreTextures();
    for (int side = 0; side < 2; ++side)
      for (int i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i) Look_SetUniformTexture(side, i, nullptr);
    for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) Look_SetSharedTexture(i, nullptr);
    Kit_TexDictSetCurrent(nullptr);
    Tex_UnlockAllRasters();
    if (body_) Kit_ClumpDestroy(body_);
    if (hierarchy_) Kit_HierarchyDestroy(hierarchy_);
    for (KitTexDictionary* d : dicts_) Kit_TexDictDestroy(d);
    Kit_EngineStop();
    Kit_EngineClose();
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
    Kit_EngineTerm();
  }

  KitTexDictionary* Dictionary(const std::string& recipes) {
    std::vector<TexRecipe> list;
    std::string error;
    EXPECT_TRUE(TexBuild_ParseRecipes(recipes, ".", &list, &error)) << error;
    KitTexDictionary* d = Kit_TexDictCreate();
    for (const TexRecipe& r : list) {
      KitTexture* t = TexBuild_MakeTexture(r, &error);
      EXPECT_NE(t, nullptr) << error;
      if (!t) continue;
      Tex_BuildUploadTable(t);
      Kit_TexDictAddTexture(d, t);
    }
    dicts_.push_back(d);
    return d;
  }

  // The body at a level, loaded with its textures resolved in the shared
  // dictionary; the look's cell callback on it, bound to its own
  // hierarchy (the skeleton's 61 nodes) as the game binds it.
  KitAtomic* LoadBody(int level, size_t* triangles) {
    std::string source, error;
    EXPECT_TRUE(BodyBuild_MeshSource(skeletonCsv_, partsCsv_, level, &source, &error)) << error;
    *triangles = 0;
    for (size_t at = source.find("\ntriangle "); at != std::string::npos; at = source.find("\ntriangle ", at + 1))
      ++*triangles;
    std::vector<u8> bytes;
    EXPECT_TRUE(KitBuild_MeshModel(source, &bytes, &error)) << error;
    body_ = ReadClump(bytes);
    if (!body_) return nullptr;
    Look_HookSkinAtomics(body_);
    KitAtomic* a = Kit_ClumpGetAtomic(body_, 0);
    KitHierarchy* h = Model_FindHierarchy(body_);
    EXPECT_NE(h, nullptr);
    if (h) {
      EXPECT_EQ(Kit_HierarchyGetNumNodes(h), kBones);
    }
    DataBody_BindModelHierarchy(body_);
    EXPECT_EQ(Skin_AtomicGetHierarchy(a), h);
    return a;
  }

  // A frame of figures: the picture cleared, the screen's view, textures
  // on or off, an accessory pool for the figures.
  void BeginFrame(bool textures, std::vector<u8>* pool) {
    b_->process = PushBuf_Process;
    Gs_Reset();
    Gs_WriteRegister(GS_FRAME_1, 10ull << 16);
    Gs_WriteRegister(GS_XYOFFSET_1, static_cast<u64>((2048 - 320) * 16) | static_cast<u64>((2048 - 224) * 16) << 32);
    Gs_WriteRegister(GS_SCISSOR_1, 639ull << 16 | 447ull << 48);
    PushBuf_SetVuZParams(0, 0);
    PushBuf_SetDeviceFeed(1);
    PushBuf_SetOption(PUSHBUF_OPTION_TEXTURES_DISABLED, reinterpret_cast<void*>(static_cast<std::uintptr_t>(textures ? 0 : 1)));
    pool->assign(64 * 1024, 0);
    PushBuf_SetAccessoryPool(pool->data(), static_cast<u32>(pool->size()), 1);
  }
  void EndFrame() {
    PushBuf_SetOption(PUSHBUF_OPTION_TEXTURES_DISABLED, nullptr);
    PushBuf_SetAccessoryPool(nullptr, 0, 0);
  }

  // One figure in its own batch: the look's visible parts, posed by the
  // bone matrices.
  void DrawFigure(KitAtomic* atomic, PlayerLook* look, const Mat4* matrices) {
    PushBuf_ResetAccessoryPool();
    PushBuf_BeginBatch();
    PushBuf_CmdGsRegister(b_, GS_TEST_1, 0);
    const f32 view[4][4] = {{-320, 0, 0, 0}, {0, -224, 0, 0}, {0, 0, 1000.0f / 999, -1000.0f / 999}, {0, 0, 1, 0}};
    u64 q[8];
    std::memcpy(q, view, 64);
    PushBuf_CmdVertexShaderConst(b_, 6, 4, q);
    // The players' light set (the ini defaults): lit vertices take their
    // colours from it, so without one every textured figure is black.
    LightSet light;
    Light_InitLightSet(&light);
    Light_ApplyLightSet(&light);
    Look_ApplyTextures(look);
    RpSkinSetHierarchyMatrices(matrices, DataBody_GetMatrixIndexMap(0));
    PushBuf_DrawAtomic(atomic);
    PushBuf_EndBatch();
  }

  // Draws the scene: home club in the front row, away club behind, each
  // player in his own batch (his look's visible parts), alternately facing
  // the camera and turned away (names and back numbers).
  u64 DrawScene(KitAtomic* atomic, bool textures, std::vector<u8>* rgba) {
    const Skeleton s = ReadSkeleton(skeletonCsv_);
    EXPECT_EQ(s.bind.size(), static_cast<size_t>(kBones));
    std::vector<u8> pool;
    BeginFrame(textures, &pool);
    Look_SetTeamPair(0, 1, 0);
    Look_SetTeamPair(1, 10, 1);
    std::vector<Mat4> matrices(kBones);
    for (int f = 0; f < 18; ++f) {
      const int side = f / 9, i = f % 9;
      const PlayerRecord rec = MakeRecord(f);
      PlayerLook look;
      Look_Construct(&look);
      Look_Build(&look, nullptr, &rec, side && i == 0 ? LOOK_ROLE_BATTER : i, side ? 10 : 1, side,
                 rec.bytes[PR_THROWS] == 'L');
      // Body frame (x ahead, y left, z up, feet) to the camera's (x to the
      // picture's left, y up, z ahead): facing the camera or turned away.
      const bool away = i % 2 == 1;
      const f32 x = 2.6f * (4.0f - static_cast<f32>(i)), y = side ? 0.2f : -6.6f, z = side ? 17.0f : 14.0f;
      const Rigid place = away ? Rigid{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {x, y, z}}
                               : Rigid{{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {x, y, z}};
      Pose(s, f, place, matrices.data());
      DrawFigure(atomic, &look, matrices.data());
      Look_Destroy(&look, 0);
    }
    EndFrame();
    return FrameHash(rgba);
  }

  std::string skeletonCsv_, partsCsv_;
  KitClump* body_ = nullptr;
  KitHierarchy* hierarchy_ = nullptr;
  std::vector<KitTexDictionary*> dicts_;
};

TEST_F(PlayerSceneTest, BodyLevelsPartsAndSkinBones) {
  size_t triangles[3] = {};
  int k = 0;
  for (int level : {0, 5, 7}) {
    std::string source, error;
    ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, partsCsv_, level, &source, &error)) << error;
    for (size_t at = source.find("\ntriangle "); at != std::string::npos; at = source.find("\ntriangle ", at + 1))
      ++triangles[k];
    // Every part number 0-204 is a material whose ID is the part.
    for (int part = 0; part < BODYBUILD_PARTS; ++part)
      EXPECT_NE(source.find("\nmaterial p" + std::to_string(part) + " 255 255 255 255 " + std::to_string(part) + " "),
                std::string::npos)
          << part;
    ++k;
  }
  EXPECT_GE(triangles[0], 1500u);
  EXPECT_LT(triangles[1], triangles[0]);
  EXPECT_LT(triangles[2], triangles[1]);
  // The skin's bones are the body map's: the character's matrices reach
  // every bound bone.
  const std::vector<int> bones = BodyBuild_SkinBones(skeletonCsv_);
  ASSERT_EQ(static_cast<i32>(bones.size()), DataBody_GetMatrixIndexMapSize(0));
  for (size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(bones[i], DataBody_GetMatrixIndexMap(0)[i]) << i;
}

// The other models of the tables in data/look: each compiles, carries the
// skeleton's hierarchy, skins with the bones of its matrix-index map, and
// has exactly the parts its draw can show.
TEST_F(PlayerSceneTest, UmpireHandsHeadsAndBatTables) {
  std::vector<int> leftHand, rightHand;
  for (int p = 68; p <= 89; ++p) leftHand.push_back(p);
  for (int p = 100; p <= 122; ++p) rightHand.push_back(p);
  const struct {
    const char* table;
    int level;
    const char* head;
    int nodes;
    i32 map;  // model id whose matrix-index map is the skin's bones
    std::vector<int> parts;
  } cases[] = {
      {"umpire", 0, "", kBones, 8, {0, 1, 7, 8}},
      {"lefthand", 7, "", kBones, 7, leftHand},
      {"righthand", 7, "", kBones, 6, rightHand},
      {"heads", 5, "", kBones, 3, {0}},
      {"heads", 0, "Head_Alder", kBones, 0, {0}},
      {"bat", 0, "", 5, 9, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.head);
    std::string source, error;
    ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, ReadSource((std::string("data/look/") + c.table + ".csv").c_str()),
                                     c.level, &source, &error, c.head))
        << error;
    std::vector<u8> bytes;
    ASSERT_TRUE(KitBuild_MeshModel(source, &bytes, &error)) << error;
    KitClump* clump = ReadClump(bytes);
    ASSERT_NE(clump, nullptr);
    KitHierarchy* h = Model_FindHierarchy(clump);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Kit_HierarchyGetNumNodes(h), c.nodes);
    KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(clump, 0));
    const SkinRecord* skin = Skin_GeometryGetSkin(g);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(static_cast<i32>(skin->boneCount), DataBody_GetMatrixIndexMapSize(c.map));
    // The parts: material IDs, each part of the list present, no other.
    std::vector<int> seen;
    for (int m = 0; m < Kit_GeometryGetNumMaterials(g); ++m) {
      const MatPluginData* id = MatId_Get(Kit_GeometryGetMaterial(g, m));
      ASSERT_NE(id, nullptr);
      const int part = static_cast<int>(id->id & 0xFF);
      if (std::find(seen.begin(), seen.end(), part) == seen.end()) seen.push_back(part);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, c.parts);
    Kit_ClumpDestroy(clump);
  }
  // Named heads differ from one another and from the plain head.
  std::string plain, alder, birch, error;
  const std::string heads = ReadSource("data/look/heads.csv");
  ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, heads, 0, &plain, &error)) << error;
  ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, heads, 0, &alder, &error, "Head_Alder")) << error;
  ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, heads, 0, &birch, &error, "Head_Birch")) << error;
  EXPECT_NE(alder, plain);
  EXPECT_NE(alder, birch);
  // A table that names a skin bone the skeleton has not is refused.
  EXPECT_FALSE(BodyBuild_MeshSource(skeletonCsv_, "complete,0\nskin,-1,99\n", 0, &plain, &error));
  EXPECT_FALSE(BodyBuild_MeshSource(skeletonCsv_, "complete,0\n", 0, &plain, &error)) << "no parts";
}

TEST_F(PlayerSceneTest, BrokenLayoutsAreRefused) {
  const struct {
    const char* what;
    std::string parts;
  } cases[] = {
      {"a part without a piece", partsCsv_.substr(0, partsCsv_.find("part,0,0,"))},
      {"a part given twice", partsCsv_ + "part,42,42,skin,skin,0,0,1,1,1\n"},
      {"a bone outside the body map", partsCsv_ + "seg,extra,21,21,22,0.1,0.1,0,0\n"},
      {"an unknown line", partsCsv_ + "blob,1,2\n"},
      {"a tube's v share backwards", partsCsv_ + "seg,extra,1,1,12,0.1,0.1,0,0,0.5,0.25\n"},
      {"a tube's v share past its region", partsCsv_ + "seg,extra,1,1,12,0.1,0.1,0,0,0.5,1.5\n"},
  };
  for (const auto& c : cases) {
    std::string source, error;
    EXPECT_FALSE(BodyBuild_MeshSource(skeletonCsv_, c.parts, 0, &source, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// A tube given a share of its part's texture region runs along that share
// only (the trouser legs take the plain upper half of the pants region);
// a tube without one spans the whole region.
TEST_F(PlayerSceneTest, ATubeRunsAlongItsShareOfTheRegion) {
  const struct {
    const char* seg;
    double v0, v1;  // the v the tube's vertices span
  } cases[] = {
      {"seg,s,1,1,12,0.1,0.1,0,0", 0.2, 0.6},
      {"seg,s,1,1,12,0.1,0.1,0,0,0,0.5", 0.2, 0.4},
      {"seg,s,1,1,12,0.1,0.1,0,0,0.25,1", 0.3, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seg);
    std::string source, error;
    ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, std::string("complete,0\n") + c.seg + "\npart,0,0,s,pants,0,0.2,1,0.6,1\n",
                                     0, &source, &error))
        << error;
    double lo = 1, hi = 0;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("vertex ", 0) != 0) continue;
      std::istringstream cells(line.substr(7));
      double x = 0, y = 0, z = 0, u = 0, v = 0;
      cells >> x >> y >> z >> u >> v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_NEAR(lo, c.v0, 1e-4);
    EXPECT_NEAR(hi, c.v1, 1e-4);
  }
}

TEST_F(PlayerSceneTest, GoldenEighteenPlayers) {
  // Shared textures in the current dictionary (the model's materials find
  // them by name), the two uniform sets swapped in per look.
  KitTexDictionary* shared = Dictionary(SharedRecipes());
  Kit_TexDictSetCurrent(shared);
  for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) {
    KitTexture* t = Kit_TexDictFindTexture(shared, kShared[i]);
    ASSERT_NE(t, nullptr) << kShared[i];
    Look_SetSharedTexture(i, t);
  }
  // Home: team 1 in its home set; away: team 10 in its away set.
  const char* const kSets[2] = {"gfph", "spha"};
  for (int side = 0; side < 2; ++side) {
    KitTexDictionary* d = Dictionary(UniformRecipes(std::string(kSets[side]) + ".txd"));
    for (int i = 0; i < LOOK_UNIFORM_TEXTURES; ++i) {
      const std::string name = std::string(kUniform[i]) + "_" + kSets[side];
      KitTexture* t = Kit_TexDictFindTexture(d, name.c_str());
      ASSERT_NE(t, nullptr) << name;
      Look_SetUniformTexture(side, i + 1, t);
    }
  }
  size_t triangles = 0;
  KitAtomic* atomic = LoadBody(0, &triangles);
  ASSERT_NE(atomic, nullptr);
  EXPECT_GE(triangles, 1500u);

  // Both pictures are stable from run to run and golden: the uniforms,
  // names, numbers and skin tones, and the figures' silhouettes.
  struct Run {
    const char* file;
    bool textures;
  };
  const Run runs[] = {{"player_scene.png", true}, {"player_scene_silhouettes.png", false}};
  std::vector<u64> hashes;
  for (const Run& r : runs) {
    std::vector<u8> rgba;
    const u64 h = DrawScene(atomic, r.textures, &rgba);
    EXPECT_EQ(DrawScene(atomic, r.textures, &rgba), h) << "the same scene twice";
    const std::string path = std::string(VARDLE_BINARY_DIR) + "/" + r.file;
    EXPECT_EQ(FrameDump_WritePng(path.c_str(), rgba.data(), kW, kH), 1);
    hashes.push_back(h);
  }
  EXPECT_EQ(hashes[0], 0x4b499ea7b78a95f4ull) << "textured: 0x" << std::hex << hashes[0];
  EXPECT_EQ(hashes[1], 0x4d0130c5b8d74271ull) << "silhouettes: 0x" << std::hex << hashes[1];
  EXPECT_NE(hashes[0], hashes[1]);
}

// A player seen up close wears his trousers: one figure at a time, facing
// the camera 8 ft away (as a low game camera sees the batter), silhouette
// only, in the body models of the near, middle and far levels. Down the
// middle of each leg, from the hip joint to the ankle, every sample point
// is drawn: seat, trouser legs, socks, with no gap where the field would
// show through. Every composer of a player, in every uniform style, for
// either hand.
TEST_F(PlayerSceneTest, FiguresUpCloseWearTheirTrousers) {
  const Skeleton s = ReadSkeleton(skeletonCsv_);
  ASSERT_EQ(s.bind.size(), static_cast<size_t>(kBones));
  const struct {
    const char* what;
    i32 role, team, variant, lefty;
  } cases[] = {
      {"batter", LOOK_ROLE_BATTER, 1, 0, 0},
      {"left-handed batter", LOOK_ROLE_BATTER, 1, 0, 1},
      {"pitcher", 0, 1, 0, 0},
      {"left-handed second baseman", 3, 1, 0, 1},
      {"first baseman", 2, 1, 0, 0},
      {"runner", 10, 1, 0, 0},
      {"catcher", 1, 1, 0, 0},
      {"catcher without his mask", LOOK_ROLE_CATCHER_NO_MASK, 1, 0, 0},
      {"left-handed catcher, style 2", 1, 1, 3, 1},
      {"coach (default look)", -1, 1, 0, 0},
      {"batter, style 1", LOOK_ROLE_BATTER, 0, 1, 0},
      {"fielder, style 1", 3, 0, 1, 0},
      {"left-handed runner, style 2", 10, 1, 3, 1},
      {"fielder, style 2", 6, 1, 3, 0},
  };
  // Facing the camera: body x (ahead) toward it, body y (left) to the
  // picture's right, the feet 3.5 ft below the eye.
  const Rigid place{{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {0, -3.5f, 8}};
  std::vector<Mat4> matrices(kBones);
  for (size_t b = 0; b < s.bind.size(); ++b) matrices[b] = ToMat4(Compose(s.bind[b], place));
  // The picture's pixel of a body point (the view of DrawFigure).
  auto pixel = [&](const f32 p[3], i32* x, i32* y) {
    f32 c[3];
    for (int j = 0; j < 3; ++j) c[j] = p[0] * place.r[0][j] + p[1] * place.r[1][j] + p[2] * place.r[2][j] + place.p[j];
    *x = static_cast<i32>(std::lround(320 - 320 * c[0] / c[2]));
    *y = static_cast<i32>(std::lround(224 - 224 * c[1] / c[2]));
  };
  for (int level : {0, 5, 7}) {
    size_t triangles = 0;
    KitAtomic* atomic = LoadBody(level, &triangles);
    ASSERT_NE(atomic, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(level));
      Look_SetTeamPair(0, c.team, c.variant);
      const PlayerRecord rec = MakeRecord(0);
      PlayerLook look;
      Look_Construct(&look);
      Look_Build(&look, nullptr, c.role < 0 ? nullptr : &rec, c.role, c.team, c.variant, c.lefty);
      ASSERT_EQ(look.side, 0);
      std::vector<u8> pool, rgba;
      BeginFrame(false, &pool);
      DrawFigure(atomic, &look, matrices.data());
      EndFrame();
      FrameHash(&rgba);
      Look_Destroy(&look, 0);
      // Hip, knee and ankle of the left leg (2, 3, 4) and the right (7, 8, 9).
      for (const int hip : {2, 7}) {
        std::string gaps;
        for (int k = 0; k < 24; ++k) {
          const f32 t = 2.0f * static_cast<f32>(k) / 24;  // 0-1 the thigh, 1-2 the shin
          const f32* a = s.bind[static_cast<size_t>(hip + (t < 1 ? 0 : 1))].p;
          const f32* b = s.bind[static_cast<size_t>(hip + (t < 1 ? 1 : 2))].p;
          const f32 f = t < 1 ? t : t - 1;
          const f32 p[3] = {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
          i32 x = 0, y = 0;
          pixel(p, &x, &y);
          ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << x << " " << y;
          const u8* rgb = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
          char height[16];
          std::snprintf(height, sizeof height, " %.2f", static_cast<double>(p[2]));
          if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) gaps += height;
        }
        EXPECT_EQ(gaps, "") << (hip == 2 ? "left" : "right") << " leg not drawn at heights (ft)";
      }
    }
    Kit_ClumpDestroy(body_);
    body_ = nullptr;
  }
}

// Figures drawn one after another in one batch each show their own parts:
// the push buffer keeps one accessory per mesh table while its pool lives,
// so every figure's draw starts from an emptied pool of its own, and the
// pool is taken away after the figure (other models are drawn whole).
TEST_F(PlayerSceneTest, EachFigureShowsItsOwnParts) {
  size_t triangles = 0;
  KitAtomic* atomic = LoadBody(0, &triangles);
  ASSERT_NE(atomic, nullptr);
  ResourceManager* r = Main_GetResources();
  KitClump* saved = r->models[0];
  r->models[0] = body_;
  DataBody_InitModelEntry(DataBody_GetModelEntry(0), 0);
  // Kind 3 (no head, no hands); no sequencer: the body's own hierarchy.
  auto figure = [](std::initializer_list<int> parts) {
    auto m = std::make_unique<CharModel>();
    Look_Construct(&m->look);
    for (int p : parts) Look_EnablePart(&m->look, p);
    Look_RefreshPartList(&m->look);
    m->kindCopy = 3;
    m->highDetail = 1;
    return m;
  };
  const auto few = figure({1, 7}), many = figure({1, 7, 8, 42, 68, 100, 14, 24, 139, 162, 163});
  auto meshes = [](const std::vector<CharModel*>& figures) {
    const u64 before = PushBuf_GetMeshDrawStats()->meshes;
    PushBuf_BeginBatch();
    for (CharModel* m : figures) CharModel_Draw(m, 0, 0);
    PushBuf_EndBatch();
    return PushBuf_GetMeshDrawStats()->meshes - before;
  };
  const u64 a = meshes({few.get()}), b = meshes({many.get()});
  // The body is bound to its own hierarchy, so it is drawn skinned (posed
  // by the matrices it is given), never with the rigid transform.
  int skinned = 0, rigid = 0;
  for (const PbCommand& c : PbSplit(gPbStream)) {
    skinned += c.number == PS2CMD_SETSKINTRANSFORM;
    rigid += c.number == PS2CMD_SETRIGIDTRANSFORM;
  }
  EXPECT_EQ(skinned, 1);
  EXPECT_EQ(rigid, 0);
  EXPECT_GT(a, 0u);
  EXPECT_GT(b, a);
  EXPECT_EQ(meshes({few.get(), many.get()}), a + b);
  EXPECT_EQ(meshes({many.get(), few.get(), many.get()}), 2 * b + a);
  // Outside a figure's draw the body is drawn whole (no accessory).
  const u64 before = PushBuf_GetMeshDrawStats()->meshes;
  PushBuf_DrawAtomic(atomic);
  EXPECT_GT(PushBuf_GetMeshDrawStats()->meshes - before, b);
  Look_Destroy(&few->look, 0);
  Look_Destroy(&many->look, 0);
  DataBody_ClearModelEntry(DataBody_GetModelEntry(0));
  r->models[0] = saved;
}

// The umpire model drawn as a figure with the look the umpire set-up
// builds: part 0 (shoes, trousers, skin) always, the jacket and collar of
// part 1 for every umpire, the plate umpire's mask and protector (part 8,
// the look of number 0) or the base umpires' cap (part 7).
TEST_F(PlayerSceneTest, TheUmpiresLookShowsHisJacketAndHisOwnGear) {
  std::string source, error;
  ASSERT_TRUE(BodyBuild_MeshSource(skeletonCsv_, ReadSource("data/look/umpire.csv"), 0, &source, &error)) << error;
  std::vector<u8> bytes;
  ASSERT_TRUE(KitBuild_MeshModel(source, &bytes, &error)) << error;
  body_ = ReadClump(bytes);
  ASSERT_NE(body_, nullptr);
  Look_HookSkinAtomics(body_);
  KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(body_, 0));
  u32 tableAddress = 0;
  const MeshTableHeader* table = GeomBlob_GetMeshTable(g, &tableAddress);
  ASSERT_NE(table, nullptr);
  const auto* meshes = static_cast<const MeshEntry*>(DevMem_Translate(table->meshes, 56 * table->meshCount));
  ASSERT_NE(meshes, nullptr);
  ResourceManager* r = Main_GetResources();
  KitClump* saved = r->models[8];
  r->models[8] = body_;
  DataBody_InitModelEntry(DataBody_GetModelEntry(8), 8);
  for (const i32 number : {0, 2}) {
    SCOPED_TRACE(number);
    auto m = std::make_unique<CharModel>();
    Look_Construct(&m->look);
    Look_BuildUmpire(&m->look, number);
    m->kindCopy = 3;
    m->highDetail = 1;
    gPbStream.clear();
    PushBuf_BeginBatch();
    CharModel_Draw(m.get(), 8, 0);
    PushBuf_EndBatch();
    // The parts and textures of the meshes drawn.
    std::vector<int> parts;
    std::vector<std::string> textures;
    for (const PbCommand& c : PbSplit(gPbStream)) {
      if (c.number != PS2CMD_DRAWMESH && c.number != PS2CMD_DRAWMESHCLIP) continue;
      const u32 packet = static_cast<u32>(c.tag >> 32);
      for (u32 k = 0; k < table->meshCount; ++k) {
        if (meshes[k].packet != packet) continue;
        const KitMaterial* material = Kit_GeometryGetMaterial(g, static_cast<int>(meshes[k].materialIndex));
        const int part = static_cast<int>(MatId_Get(material)->id & 0xFF);
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
        textures.push_back(std::to_string(part) + " " + Kit_MaterialGetTextureName(material));
      }
    }
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<int>{0, 1, number == 0 ? 8 : 7}));
    auto drawn = [&](const std::string& what) { return std::count(textures.begin(), textures.end(), what) > 0; };
    EXPECT_TRUE(drawn("1 catchergear")) << "the jacket";
    EXPECT_TRUE(drawn("0 pants") && drawn("0 shoes") && drawn("0 skin"));
    EXPECT_EQ(drawn("8 catchergear"), number == 0) << "mask and protector";
    EXPECT_EQ(drawn("7 hat"), number != 0) << "cap";
    Look_Destroy(&m->look, 0);
  }
  DataBody_ClearModelEntry(DataBody_GetModelEntry(8));
  r->models[8] = saved;
}

}  // namespace
