// Player appearance: building and applying the looks of the 18 players of
// both clubs, as a frame's player draws do (the texture swap, the material
// filter and the current look). One core. Target: at most 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "anim/look.h"
#include "league/playerrecord.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"

namespace {

PlayerRecord MakeRecord(int i) {
  PlayerRecord r{};
  const char* names[3] = {"Ann Quill", "Bo Ox", "Cy Marchetti"};
  std::strncpy(reinterpret_cast<char*>(r.bytes + PR_NAME), names[i % 3], 23);
  r.bytes[PR_UNIFORM] = static_cast<u8>('1' + i % 9);
  r.bytes[PR_UNIFORM + 1] = static_cast<u8>(i % 2 ? '0' + i % 10 : 0);
  const u32 bytes[] = {PR_LOOK_SKIN_TONE, PR_LOOK_GLOVE, PR_LOOK_SIZE, PR_LOOK_GLOVE_STYLE, PR_LOOK_UNDERSHIRT,
                       PR_LOOK_SOCKS};
  for (u32 at : bytes) r.bytes[at] = static_cast<u8>('A' + (i + at) % 4);
  r.bytes[PR_LOOK_WRISTBANDS] = "LRBXN"[i % 5];
  r.bytes[PR_THROWS] = i % 4 == 0 ? 'L' : 'R';
  return r;
}

// Small stand-in rasters for every shared and uniform texture the looks
// pick from; the caller destroys them.
std::vector<KitTexture*> InstallLookTextures() {
  std::vector<KitTexture*> textures;
  for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) {
    textures.push_back(Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_NORMAL)));
    Look_SetSharedTexture(i, textures.back());
  }
  for (int side = 0; side < 2; ++side)
    for (int i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i) {
      textures.push_back(Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_NORMAL)));
      Look_SetUniformTexture(side, i, textures.back());
    }
  return textures;
}

void BM_BuildAndApplyEighteenLooks(benchmark::State& state) {
  const std::vector<KitTexture*> textures = InstallLookTextures();
  Look_SetTeamPair(0, 3, 0);
  Look_SetTeamPair(1, 7, 1);
  std::vector<PlayerRecord> records;
  for (int i = 0; i < 18; ++i) records.push_back(MakeRecord(i));
  std::vector<PlayerLook> looks(18);
  for (auto _ : state) {
    for (int i = 0; i < 18; ++i) {
      const int side = i / 9;
      Look_Build(&looks[i], nullptr, &records[i], i % 9 == 0 ? 9 : i % 9, side ? 7 : 3, side, records[i].bytes[PR_THROWS] == 'L');
      Look_ApplyTextures(&looks[i]);
    }
    benchmark::DoNotOptimize(looks.data());
  }
  Look_RestoreTextures();
  for (int side = 0; side < 2; ++side)
    for (int i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i) Look_SetUniformTexture(side, i, nullptr);
  for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) Look_SetSharedTexture(i, nullptr);
  for (KitTexture* t : textures) Kit_TextureDestroy(t);
}
BENCHMARK(BM_BuildAndApplyEighteenLooks)->Unit(benchmark::kMicrosecond);

}  // namespace

// ===========================================================================
// Applying the 18 looks and recording their figures' draws (no pixels): a
// skinned body (the disc's near body: 205 part materials on the body
// map's bones of the 61-bone skeleton, bound to its own hierarchy), the
// look's cell callback on it, one batch with each figure's look applied,
// an emptied accessory pool (as a figure's draw hands it over), its bone
// matrices handed over and its atomic drawn through the accessory path;
// the stream is finished and not played. One core. Target: at most 0.5 ms.
// ===========================================================================

#include <fstream>
#include <iterator>
#include <string>

#include "anim/anim.h"
#include "bodybuild/bodybuild.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_draw.h"
#include "platform/sys.h"
#include "render/meshblob.h"
#include "render/databody.h"
#include "render/pushbuf.h"
#include "render/render.h"

namespace {

constexpr int kBodyBones = 61;

std::string ReadSource(const char* relative) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The disc's near body (bodybuild from the skeleton and the part layout).
bool BodySource(std::string* source, std::string* error) {
  return BodyBuild_MeshSource(ReadSource("data/anim/skeleton.csv"), ReadSource("data/look/bodyparts.csv"), 0, source,
                              error);
}

void NoPlay(CPushBuffer*) {}

void BM_ApplyAndRecordEighteenFigures(benchmark::State& state) {
  Sys_SetTraceEnabled(false);
  Kit_EngineInit(0);
  Skin_RegisterPlugin();
  RegisterMaterialIdPlugin();
  Kit_EngineOpen(nullptr);
  Kit_EngineStart();
  std::vector<u8> bytes;
  std::string error;
  std::string source;
  if (!BodySource(&source, &error) || !KitBuild_MeshModel(source, &bytes, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  KitStream st;
  Kit_StreamInitMemory(&st, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length = 0;
  KitClump* body = Kit_StreamFindChunk(&st, KIT_CHUNK_CLUMP, &length, nullptr) ? Kit_ClumpStreamRead(&st, length) : nullptr;
  if (!body) {
    state.SkipWithError("body model");
    return;
  }
  DataBody_BindModelHierarchy(body);
  Look_HookSkinAtomics(body);
  const std::vector<KitTexture*> textures = InstallLookTextures();
  KitAtomic* atomic = Kit_ClumpGetAtomic(body, 0);
  std::vector<PlayerRecord> records;
  for (int i = 0; i < 18; ++i) records.push_back(MakeRecord(i));
  std::vector<PlayerLook> looks(18);
  for (int i = 0; i < 18; ++i) {
    const int side = i / 9;
    Look_SetTeamPair(side, side ? 7 : 3, side);
    Look_Build(&looks[i], nullptr, &records[i], i % 9 == 0 ? 9 : i % 9, side ? 7 : 3, side,
               records[i].bytes[PR_THROWS] == 'L');
  }
  std::vector<Mat4> matrices(18 * kBodyBones);
  for (int f = 0; f < 18; ++f)
    for (int b = 0; b < kBodyBones; ++b) {
      Mat4_Identity(&matrices[f * kBodyBones + b]);
      matrices[f * kBodyBones + b].m[12] = static_cast<f32>(10 * f);
    }
  const i32* map = DataBody_GetMatrixIndexMap(0);
  std::vector<u8> pool(256 * 1024, 0);
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  CPushBuffer* b = PushBuf_Get();
  b->process = NoPlay;
  const u64 meshes0 = PushBuf_GetMeshDrawStats()->meshes;
  for (auto _ : state) {
    PushBuf_BeginBatch();
    for (int f = 0; f < 18; ++f) {
      PushBuf_SetAccessoryPool(pool.data(), static_cast<u32>(pool.size()), 1);
      Look_ApplyTextures(&looks[f]);
      RpSkinSetHierarchyMatrices(&matrices[f * kBodyBones], map);
      PushBuf_DrawAtomic(atomic);
    }
    PushBuf_EndBatch();
  }
  // Meshes drawn per frame of 18 figures (the parts their looks show).
  state.counters["meshes"] = static_cast<double>(PushBuf_GetMeshDrawStats()->meshes - meshes0) /
                             static_cast<double>(state.iterations());
  PushBuf_SetAccessoryPool(nullptr, 0, 0);
  PushBuf_SetLook(nullptr);
  PushBuf_SetMaterialFilter(nullptr, 0);
  // Let go of the matrices but keep a map: a map of 0 is reported as a
  // failed hand-over ("RpSkinSetHierarchyMatrices failed").
  RpSkinSetHierarchyMatrices(nullptr, map);
  Look_RestoreTextures();
  for (int side = 0; side < 2; ++side)
    for (int i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i) Look_SetUniformTexture(side, i, nullptr);
  for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) Look_SetSharedTexture(i, nullptr);
  for (KitTexture* t : textures) Kit_TextureDestroy(t);
  Kit_ClumpDestroy(body);
  Kit_EngineStop();
  Kit_EngineClose();
  Kit_EngineTerm();
}
BENCHMARK(BM_ApplyAndRecordEighteenFigures)->Unit(benchmark::kMicrosecond);

}  // namespace
