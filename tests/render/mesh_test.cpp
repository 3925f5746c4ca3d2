// Models through the push buffer: the skin plugin's chunk forms and
// pipeline, the geometry-blob and material ID plugins, and mesh drawing
// (materials, spheres, looks, skinned transforms) down to the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "halt_catcher.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "pushbuf_support.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

namespace {

std::vector<u8> Compile(const std::string& source) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(KitBuild_MeshModel(source, &out, &error)) << error;
  return out;
}

std::vector<u8> Dff(const std::string& source) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(KitBuild_Model(source, &out, &error)) << error;
  return out;
}

std::vector<u8> Save(const KitClump* clump) {
  KitStream* s = Kit_StreamOpenMemoryWrite();
  EXPECT_TRUE(Kit_ClumpStreamWrite(clump, s));
  u32 size;
  const u8* p = Kit_StreamGetMemory(s, &size);
  std::vector<u8> out(p, p + size);
  Kit_StreamClose(s);
  return out;
}

// Offset of the body of the first plugin chunk of the id, or 0.
size_t FindPlugin(const std::vector<u8>& bytes, u32 id, u32* length) {
  for (size_t at = 0; at + 16 <= bytes.size(); ++at)
    if (ReadLE32(&bytes[at]) == id && ReadLE32(&bytes[at + 8]) == KIT_STREAM_VERSION) {
      *length = ReadLE32(&bytes[at + 4]);
      return at + 16;
    }
  return 0;
}

KitGeometry* GeometryOf(KitClump* c) { return Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, 0)); }

// A triangle of one material in front of the origin.
const char kTriangle[] =
    "material red 255 0 0 255 7\n"
    "vertex -1 -1 0 0 0\nvertex 1 -1 0 1 0\nvertex 0 1 0 0 1\n"
    "triangle 0 1 2 0\n";

class MeshTest : public PushBufTest {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    ASSERT_TRUE(Kit_EngineInit(0));
    ASSERT_EQ(Skin_RegisterPlugin(), 1);
    ASSERT_GE(RegisterMaterialIdPlugin(), 0);
    ASSERT_TRUE(Kit_EngineOpen(nullptr));
    ASSERT_TRUE(Kit_EngineStart());
    PushBufTest::SetUp();
    PushBuf_SetAccessoryPool(nullptr, 0, 0);
    PushBuf_SetLook(nullptr);
    PushBuf_SetMaterialFilter(nullptr, 0);
    RpSkinSetHierarchyMatrices(nullptr, nullptr);
  }
  void TearDown() override {
    PushBufTest::TearDown();
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    for (KitHierarchy* h : hierarchies_) Kit_HierarchyDestroy(h);
    Kit_EngineStop();
    Kit_EngineClose();
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
    Kit_EngineTerm();
  }
  KitClump* Keep(KitClump* c) {
    if (c) clumps_.push_back(c);
    return c;
  }
  // Draws one atomic through the push buffer into a cleared 640 x 448
  // frame at page 10 (no depth or alpha test), seen from a camera at the
  // origin looking along +z (window 1 x 1).
  void DrawOnFrame(KitAtomic* atomic) {
    b_->process = PushBuf_Process;
    Gs_Reset();
    Gs_WriteRegister(GS_FRAME_1, 10ull << 16);
    Gs_WriteRegister(GS_XYOFFSET_1, static_cast<u64>((2048 - 320) * 16) | static_cast<u64>((2048 - 224) * 16) << 32);
    Gs_WriteRegister(GS_SCISSOR_1, 639ull << 16 | 447ull << 48);
    PushBuf_SetVuZParams(0, 0);
    PushBuf_SetDeviceFeed(1);
    PushBuf_BeginBatch();
    // After the batch's own set-up.
    PushBuf_CmdGsRegister(b_, GS_TEST_1, 0);
    const f32 view[4][4] = {{-320, 0, 0, 0}, {0, -224, 0, 0}, {0, 0, 1000.0f / 999, -1000.0f / 999}, {0, 0, 1, 0}};
    u64 q[8];
    std::memcpy(q, view, 64);
    PushBuf_CmdVertexShaderConst(b_, 6, 4, q);
    PushBuf_DrawAtomic(atomic);
    PushBuf_EndBatch();
  }
  // The commands one atomic draw records (inside a batch of its own).
  std::vector<PbCommand> DrawOne(KitAtomic* atomic) {
    PushBuf_BeginBatch();
    PushBuf_DrawAtomic(atomic);
    PushBuf_EndBatch();
    return PbSplit(gPbStream);
  }
  static int CountOf(const std::vector<PbCommand>& cmds, u16 number) {
    int n = 0;
    for (const PbCommand& c : cmds) n += c.number == number;
    return n;
  }
  std::vector<KitClump*> clumps_;
  std::vector<KitHierarchy*> hierarchies_;
};

// ---------------------------------------------------------------------------
// Geometry blob and material IDs
// ---------------------------------------------------------------------------

TEST_F(MeshTest, CompiledModelIsKindTwoAndRoundTripsByteForByte) {
  std::vector<u8> bytes = Compile(kTriangle);
  KitClump* c = Keep(ReadClump(bytes));
  ASSERT_NE(c, nullptr);
  KitGeometry* g = GeometryOf(c);
  EXPECT_EQ(GeomBlob_GetKind(g), 2);
  u32 tableAddress = 0;
  const MeshTableHeader* t = GeomBlob_GetMeshTable(g, &tableAddress);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->meshCount, 1u);
  EXPECT_NE(DevMem_Translate(t->meshes, 56), nullptr) << "entries hold device addresses once loaded";
  EXPECT_EQ(Save(c), bytes) << "the writer writes offsets again";
  const MatPluginData* id = MatId_Get(Kit_GeometryGetMaterial(g, 0));
  ASSERT_NE(id, nullptr);
  EXPECT_STREQ(id->name, "red");
  EXPECT_EQ(id->id & 0xFF, 7u);
  // A rigid model is pre-instanced with a native skin record of no bones
  // and sits on the skin pipeline.
  EXPECT_TRUE(Kit_GeometryGetFlags(g) & KIT_GEOMETRY_PREINSTANCED);
  ASSERT_NE(Skin_GeometryGetSkin(g), nullptr);
  EXPECT_EQ(Skin_GeometryGetSkin(g)->boneCount, 0u);
  EXPECT_EQ(Skin_GetAtomicPipelineType(Kit_ClumpGetAtomic(c, 0)), 1u);
}

// Node frames and the hierarchy chunk: the frames come back below the root
// in order with their matrices, the root carries a hierarchy of the count
// given, and the model writes back as it was read; bad lines are refused.
TEST_F(MeshTest, NodeFramesAndHierarchyChunk) {
  const std::string source = std::string(kTriangle) +
                             "frame 0 1 0 0 0 1 0 0 0 1 0 0 2\n"
                             "frame 1 0 1 0 -1 0 0 0 0 1 3 0 0\n"
                             "frame 1 1 0 0 0 1 0 0 0 1 0 5 0\n"
                             "hierarchy 3\n";
  const std::vector<u8> bytes = Compile(source);
  KitClump* c = Keep(ReadClump(bytes));
  ASSERT_NE(c, nullptr);
  KitFrame* root = Kit_ClumpGetFrame(c);
  KitHierarchy* h = Kit_ClumpFindHierarchy(c);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Kit_FrameGetHierarchy(root), h);
  EXPECT_EQ(Kit_HierarchyGetNumNodes(h), 3);
  EXPECT_EQ(Kit_AtomicGetFrame(Kit_ClumpGetAtomic(c, 0)), root);
  // Frame 1 under the root; frames 2 and 3 under frame 1 (depth first).
  auto children = [](KitFrame* parent) {
    std::vector<KitFrame*> out;
    Kit_FrameForAllChildren(parent, [](KitFrame* f, void* d) {
      static_cast<std::vector<KitFrame*>*>(d)->push_back(f);
      return f;
    }, &out);
    return out;
  };
  const std::vector<KitFrame*> below = children(root);
  ASSERT_EQ(below.size(), 1u);
  EXPECT_FLOAT_EQ(Kit_FrameGetMatrix(below[0])->pos.z, 2.0f);
  const std::vector<KitFrame*> next = children(below[0]);
  ASSERT_EQ(next.size(), 2u);
  const KitMatrix* second = Kit_FrameGetLTM(next[0]);
  EXPECT_FLOAT_EQ(second->pos.x, 3.0f);
  EXPECT_FLOAT_EQ(second->pos.z, 2.0f);
  EXPECT_FLOAT_EQ(second->right.y, 1.0f);
  EXPECT_FLOAT_EQ(Kit_FrameGetLTM(next[1])->pos.y, 5.0f);
  EXPECT_EQ(Save(c), bytes);
  // Without the line there is no hierarchy.
  KitClump* plain = Keep(ReadClump(Compile(std::string(kTriangle) + "frame 0 1 0 0 0 1 0 0 0 1 0 0 0\n")));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Kit_ClumpFindHierarchy(plain), nullptr);
  const char* bad[] = {"frame 1 1 0 0 0 1 0 0 0 1 0 0 0\n", "frame 0 1 0 0\n", "frame -1 1 0 0 0 1 0 0 0 1 0 0 0\n",
                       "hierarchy 0\n", "hierarchy 257\n", "hierarchy\n"};
  for (const char* line : bad) {
    std::vector<u8> out;
    std::string error;
    EXPECT_FALSE(KitBuild_MeshModel(std::string(kTriangle) + line, &out, &error)) << line;
    EXPECT_NE(error.find("line 6"), std::string::npos) << error;
  }
}

TEST_F(MeshTest, ByteReversedKindWordIsKindTwo) {
  std::vector<u8> bytes = Compile(kTriangle);
  u32 length = 0;
  size_t blob = FindPlugin(bytes, GEOMBLOB_PLUGIN_ID, &length);
  ASSERT_NE(blob, 0u);
  WriteLE32(&bytes[blob + 4], 0x02000000);
  KitClump* c = Keep(ReadClump(bytes));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(GeomBlob_GetKind(GeometryOf(c)), 2);
}

TEST_F(MeshTest, RefusedBlobsDrawNothing) {
  const std::vector<u8> good = Compile(kTriangle);
  u32 length = 0;
  const size_t blob = FindPlugin(good, GEOMBLOB_PLUGIN_ID, &length);
  ASSERT_NE(blob, 0u);
  const u32 table = ReadLE32(&good[blob + 16]);
  const u32 entries = ReadLE32(&good[blob + table + 12]);
  const u32 packet = ReadLE32(&good[blob + entries + 48]);
  const u32 body = packet + 16;
  struct Case {
    const char* what;
    u32 at;
    u32 value;
    bool byte;
  };
  const Case cases[] = {
      {"mesh table past the end", 16, length, false},
      {"mesh table over the header", 16, 4, false},
      {"mesh count too large", table + 8, 1000, false},
      {"decode scale 0", table + 16, 0, false},
      {"material index past the list", entries, 1, false},
      {"packet outside", entries + 48, length + 16, false},
      {"packet not 16-aligned", entries + 48, packet + 4, false},
      {"vertices past the body", body + 4, 255, true},
      {"batch chain outside", body + 12, length, false},
      {"batch kind", body + 8, 0x3, true},
  };
  for (const Case& k : cases) {
    std::vector<u8> bytes = good;
    if (k.byte) bytes[blob + k.at] = static_cast<u8>(k.value);
    else WriteLE32(&bytes[blob + k.at], k.value);
    KitClump* c = Keep(ReadClump(bytes));
    ASSERT_NE(c, nullptr) << k.what;
    EXPECT_EQ(GeomBlob_GetKind(GeometryOf(c)), 0) << k.what;
    EXPECT_EQ(CountOf(DrawOne(Kit_ClumpGetAtomic(c, 0)), PS2CMD_DRAWMESH), 0) << k.what;
  }
}

TEST_F(MeshTest, GeometryWithoutBlobAndMaterialDefaults) {
  KitClump* c = Keep(ReadClump(Dff("frame -1 0 0 0\nmaterial m 10 20 30 255\nbox 0 m 1 1 1\n")));
  ASSERT_NE(c, nullptr);
  KitGeometry* g = GeometryOf(c);
  EXPECT_EQ(GeomBlob_GetKind(g), 0);
  EXPECT_EQ(GeomBlob_GetMeshTable(g, nullptr), nullptr);
  EXPECT_EQ(Skin_GetAtomicPipelineType(Kit_ClumpGetAtomic(c, 0)), 0u) << "no skin: the kit's pipeline";
  gPbStream.clear();
  PushBuf_DrawAtomic(Kit_ClumpGetAtomic(c, 0));
  EXPECT_TRUE(gPbStream.empty()) << "nothing recorded";
  const MatPluginData* d = MatId_Get(Kit_GeometryGetMaterial(g, 0));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::string(d->name, 16), std::string("abcdefghijklmno\0", 16));
  EXPECT_EQ(d->id, 0u);
  EXPECT_EQ(d->value, 1.0f);
  // Writing always writes the 24 bytes.
  std::vector<u8> saved = Save(c);
  u32 length = 0;
  size_t at = FindPlugin(saved, MATID_PLUGIN_ID, &length);
  ASSERT_NE(at, 0u);
  EXPECT_EQ(length, 24u);
  EXPECT_EQ(std::memcmp(&saved[at], "abcdefghijklmno", 16), 0);
}

TEST_F(MeshTest, MaterialChunkLengths) {
  const std::string rec = "6E616D65000000000000000000000000" "2A000000" "0000803F";
  struct Case {
    const char* what;
    std::string hex;
    bool loads;
  };
  const Case cases[] = {{"24 bytes", rec, true}, {"longer: the rest skipped", rec + "DEADBEEF", true},
                        {"shorter: refused", rec.substr(0, 40), false}};
  for (const Case& k : cases) {
    KitClump* c = Keep(ReadClump(Dff("frame -1 0 0 0\nmaterial m 10 20 30 255\nextension material 0x027A3E00 " + k.hex +
                                "\nbox 0 m 1 1 1\n")));
    EXPECT_EQ(c != nullptr, k.loads) << k.what;
    if (!c) continue;
    const MatPluginData* d = MatId_Get(Kit_GeometryGetMaterial(GeometryOf(c), 0));
    EXPECT_STREQ(d->name, "name") << k.what;
    EXPECT_EQ(d->id, 42u) << k.what;
  }
}

// ---------------------------------------------------------------------------
// Skin chunks
// ---------------------------------------------------------------------------

std::string Hex(const std::vector<u8>& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (u8 x : b) {
    s += d[x >> 4];
    s += d[x & 15];
  }
  return s;
}

void PushF(std::vector<u8>* b, f32 f) {
  u8 x[4];
  WriteLEF32(x, f);
  b->insert(b->end(), x, x + 4);
}
void PushU(std::vector<u8>* b, u32 v) {
  u8 x[4];
  WriteLE32(x, v);
  b->insert(b->end(), x, x + 4);
}
void PushIdentity(std::vector<u8>* b) {
  for (int i = 0; i < 16; ++i) PushF(b, i % 5 == 0 ? 1.0f : 0.0f);
}

// A skin chunk of the three-vertex model: vertex i weighted to bones
// (0 and 1 at 0.5 each, 1, 2) with the header byte 2 given.
std::vector<u8> SkinChunk(u8 maxWeights, bool old, u32 splitMeshes = 0) {
  std::vector<u8> b = {3, static_cast<u8>(old ? 0 : 3), maxWeights, 0};
  if (!old) b.insert(b.end(), {0, 1, 2});
  const u32 idx[3] = {0x0100, 0x01, 0x02};
  const f32 w[3][4] = {{0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  for (u32 i : idx) PushU(&b, i);
  for (auto& v : w)
    for (f32 f : v) PushF(&b, f);
  for (int k = 0; k < 3; ++k) {
    if (old) PushU(&b, 0);
    PushIdentity(&b);
  }
  if (!old) {
    PushU(&b, 20);
    PushU(&b, splitMeshes);
    PushU(&b, splitMeshes ? 1 : 0);
    if (splitMeshes)
      for (u32 i = 0; i < 3 + 2 * splitMeshes + 2; ++i) b.push_back(static_cast<u8>(i));
  }
  return b;
}

std::string SkinnedDff(const std::string& cls, u32 plugin, const std::vector<u8>& chunk) {
  char id[16];
  std::snprintf(id, sizeof id, "0x%X", plugin);
  return "frame -1 0 0 0\nmaterial m 255 255 255 255\nmesh 0\nvertex 0 0 0 0 0\nvertex 1 0 0 0 0\n"
         "vertex 0 1 0 0 0\ntriangle 0 1 2 m\nend\nextension " +
         cls + " " + id + " " + (chunk.empty() ? "-" : Hex(chunk)) + "\n";
}

TEST_F(MeshTest, SkinChunkForms) {
  // Standard form, no split data: round trip with 12 bytes of counts.
  std::vector<u8> standard = SkinChunk(2, false);
  KitClump* c = Keep(ReadClump(Dff(SkinnedDff("geometry", SKIN_PLUGIN_ID, standard))));
  ASSERT_NE(c, nullptr);
  const SkinRecord* r = Skin_GeometryGetSkin(GeometryOf(c));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->boneCount, 3u);
  EXPECT_EQ(r->maxWeights, 2u);
  EXPECT_EQ(r->splitMeshCount, 0u);
  EXPECT_EQ(Skin_GetSplitBlock(r), nullptr);
  EXPECT_EQ(Skin_GetAtomicPipelineType(Kit_ClumpGetAtomic(c, 0)), 1u) << "skinned: the skin pipeline";
  std::vector<u8> saved = Save(c);
  u32 length = 0;
  size_t at = FindPlugin(saved, SKIN_PLUGIN_ID, &length);
  ASSERT_EQ(length, standard.size());
  EXPECT_EQ(std::vector<u8>(saved.begin() + static_cast<long>(at), saved.begin() + static_cast<long>(at + length)),
            standard);

  // Split data round-trips with its block.
  std::vector<u8> split = SkinChunk(2, false, 2);
  c = Keep(ReadClump(Dff(SkinnedDff("geometry", SKIN_PLUGIN_ID, split))));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Skin_GeometryGetSkin(GeometryOf(c))->splitMeshCount, 2u);
  saved = Save(c);
  at = FindPlugin(saved, SKIN_PLUGIN_ID, &length);
  EXPECT_EQ(std::vector<u8>(saved.begin() + static_cast<long>(at), saved.begin() + static_cast<long>(at + length)),
            split);

  // Old form: max weights and used bones worked out from the weights.
  c = Keep(ReadClump(Dff(SkinnedDff("geometry", SKIN_PLUGIN_ID, SkinChunk(0, true)))));
  ASSERT_NE(c, nullptr);
  r = Skin_GeometryGetSkin(GeometryOf(c));
  EXPECT_EQ(r->maxWeights, 2u);
  ASSERT_EQ(r->usedBoneCount, 3u);
  EXPECT_EQ(Skin_GetUsedBones(r)[0], 0);
  EXPECT_EQ(Skin_GetUsedBones(r)[1], 1);
  EXPECT_EQ(Skin_GetUsedBones(r)[2], 2);

  // Old atomic form: the geometry gets the skin; writing the atomic writes
  // no skin chunk (the geometry writes the standard form).
  std::vector<u8> atomicForm;
  PushU(&atomicForm, 3);
  PushU(&atomicForm, 0);
  std::vector<u8> body = SkinChunk(0, true);
  atomicForm.insert(atomicForm.end(), body.begin() + 4, body.begin() + 4 + 3 * 20);
  for (int k = 0; k < 3; ++k) {
    for (int z = 0; z < 12; ++z) atomicForm.push_back(0);
    PushIdentity(&atomicForm);
  }
  c = Keep(ReadClump(Dff(SkinnedDff("atomic", SKIN_PLUGIN_ID, atomicForm))));
  ASSERT_NE(c, nullptr);
  r = Skin_GeometryGetSkin(GeometryOf(c));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->boneCount, 3u);
  EXPECT_EQ(r->maxWeights, 2u);
  saved = Save(c);
  const size_t atomicAt = FindPlugin(saved, KIT_CHUNK_ATOMIC, &length);
  ASSERT_NE(atomicAt, 0u);
  u32 skinLength = 0;
  std::vector<u8> afterAtomic(saved.begin() + static_cast<long>(atomicAt), saved.end());
  EXPECT_EQ(FindPlugin(afterAtomic, SKIN_PLUGIN_ID, &skinLength), 0u) << "no skin chunk on the atomic";
}

TEST_F(MeshTest, NativeSkinChunkRoundTrips) {
  std::vector<u8> bytes = Compile(kTriangle);
  u32 length = 0;
  size_t at = FindPlugin(bytes, SKIN_PLUGIN_ID, &length);
  ASSERT_EQ(length, SKIN_NATIVE_CHUNK_SIZE);
  WriteLE32(&bytes[at + 20], 9);  // bone count
  KitClump* c = Keep(ReadClump(bytes));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Skin_GeometryGetSkin(GeometryOf(c))->boneCount, 9u);
  EXPECT_EQ(Save(c), bytes);
}

TEST_F(MeshTest, RefusedSkinChunks) {
  struct Case {
    const char* what;
    std::vector<u8> chunk;
  };
  std::vector<u8> badBone = SkinChunk(2, false);
  badBone[7 + 8] = 7;  // vertex 2's first bone: 7 of 3
  std::vector<u8> nanWeight = SkinChunk(2, false);
  WriteLE32(&nanWeight[7 + 12 + 16], 0x7FC00000);
  std::vector<u8> tooManyBones = SkinChunk(2, false);
  tooManyBones[0] = 200;
  std::vector<u8> splitPastEnd = SkinChunk(2, false);
  WriteLE32(&splitPastEnd[splitPastEnd.size() - 8], 500);
  std::vector<u8> usedBone = SkinChunk(2, false);
  usedBone[6] = 9;
  std::vector<u8> maxWeights = SkinChunk(5, false);
  const Case cases[] = {{"bone index past the bones", badBone}, {"weight not a number", nanWeight},
                        {"counts past the chunk", tooManyBones}, {"split block past the chunk", splitPastEnd},
                        {"used bone past the bones", usedBone}, {"max weights 5", maxWeights},
                        {"shorter than its header", {3, 3}}};
  for (const Case& k : cases) {
    KitClump* c = Keep(ReadClump(Dff(SkinnedDff("geometry", SKIN_PLUGIN_ID, k.chunk))));
    EXPECT_EQ(c, nullptr) << k.what;
  }

  // Native chunks: a version outside the window sets the kit's error.
  std::vector<u8> bytes = Compile(kTriangle);
  u32 length = 0;
  size_t at = FindPlugin(bytes, SKIN_PLUGIN_ID, &length);
  std::vector<u8> old = bytes;
  WriteLE32(&old[at + 8], 0x36004);
  Kit_ErrorSet(0, 0);
  EXPECT_EQ(Keep(ReadClump(old)), nullptr);
  u32 plugin = 0, code = 0;
  Kit_ErrorGet(&plugin, &code);
  EXPECT_EQ(plugin, SKIN_PLUGIN_ID);
  EXPECT_EQ(code, SKIN_ERROR_NATIVE_VERSION);
  std::vector<u8> platform = bytes;
  WriteLE32(&platform[at + 16], 7);
  EXPECT_EQ(Keep(ReadClump(platform)), nullptr);
  EXPECT_EQ(Kit_CountLiveObjects(), 0) << "nothing half-made is kept";
}

TEST_F(MeshTest, NodeDrawsKindTwoOrNoBlobInModeTwo) {
  KitClump* compiled = Keep(ReadClump(Compile(kTriangle)));
  KitClump* plain = Keep(ReadClump(Dff(SkinnedDff("geometry", SKIN_PLUGIN_ID, SkinChunk(2, false)))));
  ASSERT_NE(compiled, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Skin_GetPipelineMode(), 2);
  KitNodeParams params{Kit_ClumpGetAtomic(compiled, 0), nullptr};
  EXPECT_EQ(SkinNode_Body(nullptr, &params), 1);
  params.atomic = Kit_ClumpGetAtomic(plain, 0);
  EXPECT_EQ(SkinNode_Body(nullptr, &params), 1) << "no blob: the mode decides";
}

// ---------------------------------------------------------------------------
// Mesh drawing
// ---------------------------------------------------------------------------

// Two meshes of one material (a soup of 100 separate triangles makes two
// packets) and one mesh of another.
std::string TwoMaterials(bool cull) {
  std::string s = cull ? "" : "nocull\n";
  s += "material a 255 0 0 255 1\nmaterial b 0 0 255 255 2\n";
  for (int t = 0; t < 100; ++t)
    for (int k = 0; k < 3; ++k)
      s += "vertex " + std::to_string(t + (k == 1)) + " " + std::to_string(k == 2) + " 0 0 0\n";
  s += "vertex 0 0 1 0 0\nvertex 1 0 1 0 0\nvertex 0 1 1 0 0\n";
  for (int t = 0; t < 100; ++t)
    s += "triangle " + std::to_string(3 * t) + " " + std::to_string(3 * t + 1) + " " + std::to_string(3 * t + 2) + " 0\n";
  s += "triangle 300 301 302 1\n";
  return s;
}

TEST_F(MeshTest, OneMaterialChangeForTwoMeshesAndNoCullDrawsAllUnclipped) {
  KitClump* c = Keep(ReadClump(Compile(TwoMaterials(false))));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(GeomBlob_GetMeshTable(GeometryOf(c), nullptr)->meshCount, 3u);
  // The frame far behind any view: without the sphere flag nothing is culled.
  Kit_FrameTranslate(Kit_AtomicGetFrame(Kit_ClumpGetAtomic(c, 0)), KitV3{0, 0, -1e5f}, KIT_COMBINE_REPLACE);
  std::vector<PbCommand> cmds = DrawOne(Kit_ClumpGetAtomic(c, 0));
  EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESH), 3);
  EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESHCLIP), 0);
  EXPECT_EQ(CountOf(cmds, PS2CMD_SETMATERIAL), 1 + 2) << "the batch's own, then one per material";
  EXPECT_EQ(CountOf(cmds, PS2CMD_SETRIGIDTRANSFORM), 1);
}

TEST_F(MeshTest, SphereResultsPickDrawClipOrSkip) {
  // The planes of a camera at the origin looking along the kit's z (the
  // planes in game feet, as the sphere test reads them); the model's frame
  // moves its one sphere (radius about 1.1 kit units) in the kit's space,
  // so a model ahead of the camera is drawn whatever the units.
  KitCamera* camera = Kit_CameraCreate();
  KitFrame* frame = Kit_FrameCreate();
  Kit_CameraSetFrame(camera, frame);
  Kit_CameraSetViewWindow(camera, 1, 1);
  Kit_CameraSetNearClip(camera, 1);
  Kit_CameraSetFarClip(camera, 10000);
  f32 planes[12][4];
  ASSERT_EQ(PushBuf_ComputeFrustumPlanes(camera, planes), 1);
  Kit_CameraSetFrame(camera, nullptr);
  Kit_CameraDestroy(camera);
  Kit_FrameDestroy(frame);
  KitClump* c = Keep(ReadClump(Compile(kTriangle)));
  ASSERT_NE(c, nullptr);
  struct Case {
    const char* what;
    f32 x, y, z;
    int draws, clipped;
  };
  const Case cases[] = {{"inside (0)", 0, 0, 100, 1, 0},
                        {"far ahead, inside (0)", 0, 0, 9000, 1, 0},
                        {"behind (4)", 0, 0, -100, 0, 0},
                        {"above, beside the view (4)", 0, 100, 0, 0, 0},
                        {"across a side (1)", 100, 0, 100, 0, 1},
                        {"across near (2)", 0, 0, 0.5f, 0, 1}};
  for (const Case& k : cases) {
    Kit_FrameTranslate(Kit_AtomicGetFrame(Kit_ClumpGetAtomic(c, 0)), KitV3{k.x, k.y, k.z}, KIT_COMBINE_REPLACE);
    PushBuf_BeginBatch();
    PushBuf_CopyToVuMemory(planes, PUSHBUF_VU0_PLANES, 12, 0);
    PushBuf_DrawAtomic(Kit_ClumpGetAtomic(c, 0));
    PushBuf_EndBatch();
    std::vector<PbCommand> cmds = PbSplit(gPbStream);
    EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESH), k.draws) << k.what;
    EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESHCLIP), k.clipped) << k.what;
  }
}

TEST_F(MeshTest, AccessoryFilterAndLook) {
  KitClump* c = Keep(ReadClump(Compile(TwoMaterials(false))));
  ASSERT_NE(c, nullptr);
  KitAtomic* a = Kit_ClumpGetAtomic(c, 0);
  KitHierarchy* h = Kit_HierarchyCreate(1);
  hierarchies_.push_back(h);
  Skin_AtomicSetHierarchy(a, h);
  std::vector<u8> pool(4096, 0);
  PushBuf_SetAccessoryPool(pool.data(), static_cast<u32>(pool.size()), 1);

  // No enabled IDs: an entry with nothing visible, nothing drawn.
  PushBuf_SetMaterialFilter(nullptr, 0);
  std::vector<PbCommand> cmds = DrawOne(a);
  EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESH), 0);
  EXPECT_EQ(CountOf(cmds, PS2CMD_SETRIGIDTRANSFORM), 0);

  // Part 2 enabled, its look pair {255, 0}; part 1's {0, 0} gives nothing.
  PushBuf_ResetAccessoryPool();
  u8 look[512] = {};
  look[2 * 2] = 255;
  const u8 parts[2] = {1, 2};
  PushBuf_SetLook(look);
  PushBuf_SetMaterialFilter(parts, 2);
  cmds = DrawOne(a);
  EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESH), 3);
  ASSERT_EQ(CountOf(cmds, PS2CMD_SETUVOFFSET), 1);
  for (const PbCommand& k : cmds)
    if (k.number == PS2CMD_SETUVOFFSET) {
      f32 u, v;
      std::memcpy(&u, &k.payload[0], 4);
      std::memcpy(&v, &k.payload[1], 4);
      EXPECT_NEAR(u, 1.0f, 1e-6f);
      EXPECT_EQ(v, 0.0f);
    }
  // Only part 2: the one blue mesh.
  PushBuf_ResetAccessoryPool();
  PushBuf_SetMaterialFilter(parts + 1, 1);
  cmds = DrawOne(a);
  EXPECT_EQ(CountOf(cmds, PS2CMD_DRAWMESH), 1);
}

// The accessory pool keeps entries for 12 mesh tables; a 13th starts the
// pool again (told once) and every table's entry is built anew from the
// appearance in force then, not the one it was first built with.
TEST_F(MeshTest, ThirteenthMeshTableStartsThePoolAgainAndEntriesAreRebuilt) {
  std::vector<KitAtomic*> atomics;
  const std::vector<u8> bytes = Compile(TwoMaterials(false));
  for (int i = 0; i < 13; ++i) {
    KitClump* c = Keep(ReadClump(bytes));
    ASSERT_NE(c, nullptr);
    KitAtomic* a = Kit_ClumpGetAtomic(c, 0);
    KitHierarchy* h = Kit_HierarchyCreate(1);
    hierarchies_.push_back(h);
    Skin_AtomicSetHierarchy(a, h);
    atomics.push_back(a);
  }
  std::vector<u8> pool(1u << 16, 0);
  PushBuf_SetAccessoryPool(pool.data(), static_cast<u32>(pool.size()), 1);
  auto entries = [] { return ReadLE32(Accessory_PoolBytes(8)); };
  auto used = [] { return ReadLE32(Accessory_PoolBytes(0)); };
  auto meshes = [&](int i) { return CountOf(DrawOne(atomics[static_cast<size_t>(i)]), PS2CMD_DRAWMESH); };
  const u8 both[2] = {1, 2};
  PushBuf_SetMaterialFilter(both, 2);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(meshes(i), 3) << i;
  EXPECT_EQ(entries(), 12u);
  const u32 full = used();
  EXPECT_EQ(meshes(0), 3);
  EXPECT_EQ(entries(), 12u) << "a table seen before keeps its entry";

  // Only part 2 from now on: the kept entries still show both parts.
  PushBuf_SetMaterialFilter(both + 1, 1);
  EXPECT_EQ(meshes(5), 3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(meshes(12), 1) << "the 13th table drawn with the filter in force";
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("more than 12 mesh tables"), std::string::npos) << out;
  EXPECT_EQ(entries(), 1u);
  EXPECT_LT(used(), full / 6) << "the pool's room is given back";
  EXPECT_EQ(meshes(5), 1) << "rebuilt from the filter in force";
  EXPECT_EQ(entries(), 2u);

  // Filling it again starts it again, without a second message.
  for (int i = 0; i < 11; ++i) meshes(i);
  EXPECT_EQ(entries(), 12u);
  testing::internal::CaptureStdout();
  EXPECT_EQ(meshes(11), 1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("more than 12 mesh tables"), std::string::npos) << "told once";
  EXPECT_EQ(entries(), 1u);
  PushBuf_SetMaterialFilter(nullptr, 0);
  PushBuf_SetAccessoryPool(nullptr, 0, 0);
}

TEST_F(MeshTest, ExhaustedPoolHalts) {
  KitClump* c = Keep(ReadClump(Compile(TwoMaterials(false))));
  ASSERT_NE(c, nullptr);
  KitAtomic* a = Kit_ClumpGetAtomic(c, 0);
  KitHierarchy* h = Kit_HierarchyCreate(1);
  hierarchies_.push_back(h);
  Skin_AtomicSetHierarchy(a, h);
  std::vector<u8> pool(ACCESSORY_POOL_HEADER + 30, 0);
  PushBuf_SetAccessoryPool(pool.data(), static_cast<u32>(pool.size()), 1);
  const u8 parts[2] = {1, 2};
  PushBuf_SetMaterialFilter(parts, 2);
  EXPECT_HALT(PushBuf_DrawAtomic(a));
  PushBuf_SetAccessoryPool(nullptr, 0, 0);
}

// A two-bone arm along x: bone 0 from the origin, bone 1 from x = 2; the
// tip square near x = 4 (red) follows bone 1 alone.
const char kArm[] =
    "material skin 255 255 255 255 1\n"
    "bone 1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1\n"
    "bone 1 0 0 0  0 1 0 0  0 0 1 0  -2 0 0 1\n"
    "vertex 0 -0.1 0 0 0 c 0 255 0 255 w 0 1\n"
    "vertex 0 0.1 0 0 0 c 0 255 0 255 w 0 1\n"
    "vertex 2 -0.1 0 0 0 c 0 255 0 255 w 0 0.5 w 1 0.5\n"
    "vertex 2 0.1 0 0 0 c 0 255 0 255 w 0 0.5 w 1 0.5\n"
    "vertex 3.8 -0.1 0 0 0 c 255 0 0 255 w 1 1\n"
    "vertex 3.8 0.1 0 0 0 c 255 0 0 255 w 1 1\n"
    "vertex 4 -0.1 0 0 0 c 255 0 0 255 w 1 1\n"
    "vertex 4 0.1 0 0 0 c 255 0 0 255 w 1 1\n"
    "triangle 0 2 1 0\ntriangle 1 2 3 0\n"
    "triangle 4 6 5 0\ntriangle 5 6 7 0\n";

TEST_F(MeshTest, SkinnedArmTipLandsOnItsPixels) {
  KitClump* c = Keep(ReadClump(Compile(kArm)));
  ASSERT_NE(c, nullptr);
  KitAtomic* a = Kit_ClumpGetAtomic(c, 0);
  ASSERT_NE(Skin_GeometryGetSkin(GeometryOf(c)), nullptr);
  KitHierarchy* h = Kit_HierarchyCreate(2);
  hierarchies_.push_back(h);
  Skin_AtomicSetHierarchy(a, h);
  // Bone 0 ten units ahead; bone 1 turned 90 degrees about z at the joint:
  // the tip square (3.8..4, -0.1..0.1) lands on x 1.9..2.1, y 1.8..2.
  Mat4 m[2];
  Mat4_Identity(&m[0]);
  Mat4_Identity(&m[1]);
  m[0].m[14] = 10;
  m[1].m[0] = 0;
  m[1].m[1] = 1;
  m[1].m[4] = -1;
  m[1].m[5] = 0;
  m[1].m[12] = 2;
  m[1].m[14] = 10;
  const i32 map[2] = {0, 1};
  RpSkinSetHierarchyMatrices(m, map);

  DrawOnFrame(a);
  // Pixel x = 320 - 320 X / Z, y = 224 - 224 Y / Z; pixel n is in when n
  // lies in the range (left and top edges count): x 252.8..259.2 gives
  // 253-259, y 179.2..183.68 gives 180-183. Unposed, the tip would lie
  // at x 188.8..195.2.
  i32 x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  for (i32 y = 0; y < 448; ++y)
    for (i32 x = 0; x < 640; ++x) {
      u32 col = Gs_ReadPixel(0, 10, GS_PSMCT32, x, y);
      if ((col & 0xFF) < 0x80 || (col & 0xFF00)) continue;  // red only
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x + 1);
      y1 = std::max(y1, y + 1);
    }
  EXPECT_EQ(x0, 253);
  EXPECT_EQ(x1, 260);
  EXPECT_EQ(y0, 180);
  EXPECT_EQ(y1, 184);
}


// A soup of 100 separate triangles (300 vertices), one material, on a 10 x
// 10 grid 10 units ahead of a camera at the origin; with colours the
// vertices carry them instead of normals.
std::string Soup(bool colours) {
  std::string s = "nocull\nmaterial a 255 0 0 255 1\n";
  for (int t = 0; t < 100; ++t) {
    const f32 x = -4.0f + 0.8f * static_cast<f32>(t % 10), y = -3.0f + 0.6f * static_cast<f32>(t / 10);
    const f32 corner[3][2] = {{x, y}, {x + 0.7f, y}, {x, y + 0.5f}};
    for (const auto& c : corner)
      s += "vertex " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " 10 0 0" +
           (colours ? " c 255 0 0 255\n" : "\n");
  }
  for (int t = 0; t < 100; ++t)
    s += "triangle " + std::to_string(3 * t) + " " + std::to_string(3 * t + 2) + " " + std::to_string(3 * t + 1) + " 0\n";
  return s;
}

// A draw command lands in a command slot whole: its header, the packet's
// tag and the packet body. Packets of many vertices must still fit, so a
// large mesh draws through the interpreter to its last triangle.
TEST_F(MeshTest, PacketsOfManyVerticesFitACommandSlotAndDrawWhole) {
  for (const bool colours : {false, true}) {
    SCOPED_TRACE(colours ? "colours" : "normals");
    KitClump* c = Keep(ReadClump(Compile(Soup(colours))));
    ASSERT_NE(c, nullptr);
    const MeshTableHeader* table = GeomBlob_GetMeshTable(GeometryOf(c), nullptr);
    ASSERT_NE(table, nullptr);
    u32 vertices = 0;
    for (u32 m = 0; m < table->meshCount; ++m) {
      const u8* entry = PushBuf_HostAddress(table->meshes + 56 * m, 56);
      ASSERT_NE(entry, nullptr);
      const u8* packet = PushBuf_HostAddress(ReadLE32(entry + 48), 16);
      ASSERT_NE(packet, nullptr);
      EXPECT_LT(16 + 16 + (ReadLE32(packet) & 0xFFFF) * 16u, PUSHBUF_COMMAND_SLOT) << "mesh " << m;
      vertices += ReadLE32(entry + 4);
    }
    EXPECT_EQ(vertices, 300u);

    const PushBufInterpStats before = *PushBuf_GetInterpStats();
    DrawOnFrame(Kit_ClumpGetAtomic(c, 0));
    const PushBufInterpStats* after = PushBuf_GetInterpStats();
    EXPECT_EQ(after->stopped, before.stopped);
    EXPECT_EQ(after->vertices - before.vertices, 300u);
    EXPECT_EQ(after->triangles - before.triangles, 100u);
    if (!colours) continue;  // unlit normals draw black
    // Every triangle of the grid has pixels: its cell's point (x + 0.2,
    // y + 0.15) lies inside it.
    int drawn = 0;
    for (int t = 0; t < 100; ++t) {
      const f32 x = -4.0f + 0.8f * static_cast<f32>(t % 10) + 0.2f, y = -3.0f + 0.6f * static_cast<f32>(t / 10) + 0.15f;
      const i32 px = static_cast<i32>(320.0f - 32.0f * x), py = static_cast<i32>(224.0f - 22.4f * y);
      drawn += (Gs_ReadPixel(0, 10, GS_PSMCT32, px, py) & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(drawn, 100);
  }
}


// ---------------------------------------------------------------------------
// Strips
// ---------------------------------------------------------------------------

// A model whose vertex n has the coordinates (n, 0), so a batch entry names
// its source vertex by its s: a 12 x 5 grid of quads (rows of triangles
// sharing edges), a fan of six around one corner (each sharing only the
// last corner with the one before), lone triangles, a repeated triangle, a
// degenerate one, and triangles of a second material between them. With
// split, every triangle has corners of its own (nothing to share) at the
// same places.
struct StripModel {
  std::string source;
  std::vector<std::vector<std::array<u32, 3>>> byMaterial{2};  // source vertex numbers
};
StripModel StripSource(bool split) {
  std::vector<std::array<f32, 3>> corners;
  std::vector<std::array<u32, 4>> tris;  // corners, material
  const int cols = 12, rows = 5;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= cols; ++x) corners.push_back({-6.0f + x, -3.0f + y, 10});
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const u32 a = static_cast<u32>(y * (cols + 1) + x), b = a + 1, c = a + cols + 1, d = c + 1;
      tris.push_back({a, c, b, 0});
      tris.push_back({b, c, d, 0});
      if (x == 5) tris.push_back({a, d, b, 1});  // the other material in between
    }
  const u32 hub = static_cast<u32>(corners.size());
  corners.push_back({0, 4, 9});
  for (int k = 0; k <= 6; ++k)
    corners.push_back({2.0f * std::cos(0.5f * static_cast<f32>(k)), 4 + 2.0f * std::sin(0.5f * static_cast<f32>(k)), 9});
  for (u32 k = 0; k < 6; ++k) tris.push_back({hub + 1 + k, hub, hub + 2 + k, 0});
  const u32 lone = static_cast<u32>(corners.size());
  for (int k = 0; k < 9; ++k) corners.push_back({-5.0f + 0.5f * static_cast<f32>(k), -4.0f + 0.3f * static_cast<f32>(k % 2), 9});
  tris.push_back({lone, lone + 1, lone + 2, 0});
  tris.push_back({lone, lone + 1, lone + 2, 0});  // again
  tris.push_back({lone + 3, lone + 3, lone + 4, 0});  // degenerate
  tris.push_back({lone + 3, lone + 4, lone + 5, 0});
  tris.push_back({lone + 6, lone + 7, lone + 8, 1});
  tris.push_back({lone + 5, lone + 4, lone + 6, 0});
  // Enough grid rows to fill two packets: the grid again further back.
  const size_t once = tris.size();
  for (size_t t = 0; t < once; ++t)
    if (tris[t][0] < hub) tris.push_back({tris[t][0], tris[t][2], tris[t][1], tris[t][3]});

  StripModel m;
  m.source = "nocull\nmaterial a 255 0 0 255 1\nmaterial b 0 0 255 255 2\n";
  char line[160];
  u32 next = 0;
  std::string verts, lines;
  auto add = [&](const std::array<f32, 3>& p) {
    std::snprintf(line, sizeof line, "vertex %.3f %.3f %.3f %u 0 c 255 0 0 255\n", p[0], p[1], p[2], next);
    verts += line;
    return next++;
  };
  if (!split)
    for (const auto& p : corners) add(p);
  for (const auto& t : tris) {
    std::array<u32, 3> v = {t[0], t[1], t[2]};
    if (split)
      for (u32& x : v) x = add(corners[x]);
    std::snprintf(line, sizeof line, "triangle %u %u %u %u\n", v[0], v[1], v[2], t[3]);
    lines += line;
    m.byMaterial[t[3]].push_back(v);
  }
  m.source += verts + lines;
  return m;
}

// Every mesh's batches decoded: the triangles the entries draw (their
// corners' source vertices, sorted), mesh by mesh in the table's order, and
// the entries written.
struct Decoded {
  std::vector<std::vector<std::array<u32, 3>>> byMaterial{2};
  u32 entries = 0;
};
Decoded DecodeStrips(KitGeometry* g) {
  Decoded out;
  const MeshTableHeader* table = GeomBlob_GetMeshTable(g, nullptr);
  EXPECT_NE(table, nullptr);
  if (!table) return out;
  for (u32 m = 0; m < table->meshCount; ++m) {
    SCOPED_TRACE("mesh " + std::to_string(m));
    const u8* entry = PushBuf_HostAddress(table->meshes + 56 * m, 56);
    const u8* body = PushBuf_HostAddress(ReadLE32(entry + 52), PUSHBUF_MESH_POSITIONS);
    const u32 material = ReadLE32(entry);
    const u32 batches = body[PUSHBUF_MESH_BATCH_COUNT];
    EXPECT_LE(batches, PUSHBUF_MESH_MAX_BATCHES);
    for (u32 b = 0; b < batches; ++b) {
      const u32 lo = ReadLE32(body + PUSHBUF_MESH_DESCRIPTORS + 8 * b);
      const u32 chain = ReadLE32(body + PUSHBUF_MESH_DESCRIPTORS + 8 * b + 4);
      const u32 e = ReadLE32(PushBuf_HostAddress(chain, 16)) & 0xFFFF;
      EXPECT_EQ(e, lo >> 24) << "the descriptor's entry count";
      EXPECT_GE(e, 3u);
      const u8* p = PushBuf_HostAddress(chain + 16, 16 * e);
      u32 drawn = 0;
      for (u32 k = 0; k < e; ++k) {
        PushBufBatchEntry x;
        std::memcpy(&x, p + 16 * k, 16);
        EXPECT_LT(x.vertex, body[PUSHBUF_MESH_VERTEX_COUNT]);
        if (k < 2) {
          EXPECT_TRUE(x.flags & PUSHBUF_ENTRY_NO_KICK) << "a batch begins a strip";
        }
        if (x.flags & PUSHBUF_ENTRY_NO_KICK) continue;
        PushBufBatchEntry c[2];
        std::memcpy(c, p + 16 * (k - 2), 32);
        std::array<u32, 3> t = {static_cast<u32>(c[0].s), static_cast<u32>(c[1].s), static_cast<u32>(x.s)};
        std::sort(t.begin(), t.end());
        out.byMaterial[material].push_back(t);
        ++drawn;
      }
      EXPECT_LE(drawn, 85u) << "85 triangles a batch";
      out.entries += e;
    }
  }
  return out;
}

// The model compiler joins each triangle onto the strip before it where
// they share corners, and the batches draw the source's triangles, each
// material's in their order.
TEST_F(MeshTest, StripsDrawTheSourceTrianglesInTheirOrder) {
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split ? "nothing shared" : "shared corners");
    const StripModel model = StripSource(split);
    KitClump* c = Keep(ReadClump(Compile(model.source)));
    ASSERT_NE(c, nullptr);
    const Decoded d = DecodeStrips(GeometryOf(c));
    size_t triangles = 0;
    for (u32 m = 0; m < 2; ++m) {
      std::vector<std::array<u32, 3>> want = model.byMaterial[m];
      for (auto& t : want) std::sort(t.begin(), t.end());
      EXPECT_EQ(d.byMaterial[m], want) << "material " << m;
      triangles += want.size();
    }
    ASSERT_GT(triangles, 255u) << "more than one packet";
    if (split) {
      EXPECT_EQ(d.entries, 3 * triangles);
    } else {
      EXPECT_LT(d.entries, 1.3 * static_cast<f64>(triangles)) << d.entries << " entries";
    }
  }
}

// The strips cover the pixels the same triangles cover one by one.
TEST_F(MeshTest, StripsDrawThePixelsOfSeparateTriangles) {
  std::vector<u32> frames[2];
  for (const bool split : {false, true}) {
    KitClump* c = Keep(ReadClump(Compile(StripSource(split).source)));
    ASSERT_NE(c, nullptr);
    DrawOnFrame(Kit_ClumpGetAtomic(c, 0));
    for (i32 y = 0; y < 448; ++y)
      for (i32 x = 0; x < 640; ++x) frames[split].push_back(Gs_ReadPixel(0, 10, GS_PSMCT32, x, y));
  }
  const size_t lit = static_cast<size_t>(std::count_if(frames[0].begin(), frames[0].end(), [](u32 p) { return p & 0xFFFFFF; }));
  EXPECT_GT(lit, 20000u);
  EXPECT_TRUE(frames[0] == frames[1]);
}
}  // namespace
