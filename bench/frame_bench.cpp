// The in-game picture on one core: GameRender_Frame at 640 x 448 from a
// broadcast view (behind the pitcher, looking in at home plate) over each
// sample ballpark's visual model (day and night: the night one with its
// stadium lights, smears and flares), with 18 players at their game spots,
// every player drawn with a 1,536-triangle test body (a model-compiler
// grid) at detail level 0. The passes built beside the frame (ball,
// markers, shadows, particles, HUD) draw what they draw today. Reports the
// ballpark's triangles and the batch's command bytes against the
// 0x50000-byte command memory. Target: <= 8 ms a frame (median).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "base/mem.h"
#include "core/skeleton.h"
#include "disc/skyfs.h"
#include "game/gameblock.h"
#include "platform/cdvd.h"
#include "core/appdir.h"
#include "kitbuild/kitbuild.h"
#include "platform/clock.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/databody.h"
#include "render/gamerender.h"
#include "render/pushbuf.h"
#include "render/render.h"
#include "render/scene.h"
#include "resource/rendercam.h"
#include "resource/resource.h"

namespace {

constexpr int kPlayers = 18;
constexpr int kGrid = 32;  // 32 x 24 quads: 1,536 triangles

// A body-sized grid (2 x 6 ft, facing the camera) in the model compiler's
// source form.
std::string BodySource() {
  std::string s = "material body 200 180 160 255 0\n";
  char line[128];
  const int rows = 24;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= kGrid; ++x) {
      std::snprintf(line, sizeof line, "vertex %.4f %.4f 0 %.4f %.4f c 200 180 160 255\n", -1.0 + 2.0 * x / kGrid,
                    6.0 * y / rows, static_cast<double>(x) / kGrid, static_cast<double>(y) / rows);
      s += line;
    }
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const int a = y * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
      std::snprintf(line, sizeof line, "triangle %d %d %d 0\ntriangle %d %d %d 0\n", a, c, b, b, c, d);
      s += line;
    }
  return s;
}

KitClump* LoadModel(const std::vector<u8>& bytes) {
  KitStream s;
  Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length = 0;
  if (!Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr)) return nullptr;
  return Kit_ClumpStreamRead(&s, length);
}

PushBufProcessFn sPlay = nullptr;
u32 sBatchBytes = 0;  // the largest batch played since the last reset
void MeasureThenPlay(CPushBuffer* b) {
  sBatchBytes = std::max<u32>(sBatchBytes, static_cast<u32>(b->fill - b->base));
  sPlay(b);
}

// The fielders' spots, the batter, two runners, the umpire and the coaches
// (ft, home plate at the origin, first base along +x).
constexpr f32 kSpots[kPlayers][2] = {
    {42.4f, 42.4f},   {-2.0f, -3.0f},  {80.0f, 20.0f},   {95.0f, 70.0f},  {65.0f, 110.0f},  {20.0f, 95.0f},
    {90.0f, 250.0f}, {220.0f, 220.0f}, {250.0f, 90.0f},  {0.0f, 2.5f},    {90.0f, 5.0f},    {5.0f, 90.0f},
    {-3.0f, -6.0f},  {100.0f, -10.0f}, {-10.0f, 100.0f}, {60.0f, 60.0f},  {127.0f, 127.0f}, {30.0f, 10.0f}};

// The ballparks of the sample disc, by argument.
constexpr const char* kParks[2] = {"harbor", "riverside"};

i32 ClumpTriangles(KitClump* clump) {
  i32 n = 0;
  for (int i = 0; clump && i < Kit_ClumpCountAtomics(clump); ++i)
    n += Kit_GeometryGetNumTriangles(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(clump, i)));
  return n;
}

// The ballpark set and the frame's scene (its main object, dynamic
// objects, lights) as the game set and the renderer's load build them.
bool LoadPark(const char* park, int night) {
  ResourceManager* r = Main_GetResources();
  int calls = 0;
  while (Resource_LoadBallpark(r, park, night) && ++calls < 2000) {
  }
  if (calls >= 2000 || !r->models[BALLPARK_MODEL]) return false;
  AnimTex_Init();
  calls = 0;
  while (Ren_Load(1, nullptr) && ++calls < 20) {
  }
  StadiumLights_Init();
  return Ren_GetBallparkClump() != nullptr;
}

void ReleasePark() {
  StadiumLights_Release();
  Ren_Unload();
  Resource_ReleaseBallpark(Main_GetResources());
  std::memset(static_cast<void*>(DynamicObj_GetMain()), 0, sizeof(DynamicObj));
  DynamicObj_ClearList();
}

// The engine, the sample disc, the program's world and cameras and the
// players, once for every benchmark of the run (the kit is not taken down
// between them). -> an error text, or none.
const char* SetUpOnce() {
  static bool done = false;
  static const char* error = nullptr;
  if (done) return error;
  done = true;
  Clock_SetVirtual(true);
  Sys_SetTraceEnabled(false);
  static std::vector<u8> heap(24u << 20);
  static MemPool pool{};
  Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  Kit_EngineInit(64 * 1024);
  Main_AttachPlugins();
  Kit_EngineOpen(nullptr);
  Kit_EngineStart();
  const std::string disc = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
  if (!Cdvd_OpenImage(disc.c_str())) return error = "no sample disc (build the sample_disc target)";
  IsoCache_Build("cdrom0:\\");
  SkyFS_InstallFileInterface("");
  SkyFS_Init();
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  CPushBuffer* buffer = PushBuf_Get();
  sPlay = buffer->process;
  buffer->process = MeasureThenPlay;

  // The program's world and cameras, the picture 640 x 448.
  RsSetWindowSize(640, 448);
  Main_InitWorld();
  Main_CreateCameras();
  KitCamera* camera = Main_GetCamera();
  Render_UseMainCamera();
  RenderCameraView view{};
  const f32 eye[3] = {130.0f, 130.0f, 30.0f}, target[3] = {0.0f, 0.0f, 4.0f};
  for (int i = 0; i < 3; ++i) {
    view.eye[i] = eye[i];
    view.target[i] = target[i];
  }
  view.fov = 0.35f;
  view.nearClip = 1.0f;
  view.farClip = 3000.0f;
  Resource_ApplyCameraView(camera, &view);

  std::vector<u8> bytes;
  static std::string buildError;
  if (!KitBuild_MeshModel(BodySource(), &bytes, &buildError)) return error = buildError.c_str();
  KitClump* body = LoadModel(bytes);
  DataBodyModel* entry = DataBody_GetModelEntry(CHARPASS_MODEL_NEAR);
  if (!body || !entry) return error = "no test body";
  static const i32 kMap[64] = {};  // every vertex on the figure's root
  entry->clump = body;
  entry->matrixIndexMap = kMap;

  static CharBody players[kPlayers];
  Char_ClearList();
  for (int i = 0; i < kPlayers; ++i) {
    CharBody* c = &players[i];
    Char_Create(c, i == 12 ? 3 : 1, nullptr, nullptr, 1.0f);
    Char_SetState(c, 1);
    c->position[0] = kSpots[i][0];
    c->position[1] = kSpots[i][1];
    c->model->detailLevel = CHAR_LEVEL_NEAR;
    c->model->kindCopy = 1;  // every figure with the test body
    c->opacity = 255;
    c->drawThisFrame = 1;
  }
  gAppDirector.current = APPDIR_MODE_GAME;
  gAppDirector.previous = APPDIR_MODE_CUTSCENE2;
  return nullptr;
}

void BM_GameRenderFrame(benchmark::State& state) {
  const char* park = kParks[state.range(0)];
  const int night = static_cast<int>(state.range(1));
  if (const char* error = SetUpOnce()) {
    state.SkipWithError(error);
    return;
  }
  // Day or night as the game settings say (the flare pass reads them).
  static GameSettings settings{};
  settings.word[GAMESETTINGS_WORD_CONDITIONS] = night;
  GameSettings* savedSettings = gGame.settings;
  gGame.settings = &settings;
  if (!LoadPark(park, night)) {
    state.SkipWithError("the ballpark did not load");
    return;
  }
  const i32 parkTriangles = ClumpTriangles(Ren_GetBallparkClump());

  u32 frame = 0;
  sBatchBytes = 0;
  const GsStats before = *Gs_GetStats();
  for (auto _ : state) {
    GameRender_Frame(frame, frame, APPDIR_STEP_SECONDS);
    ++frame;
  }
  const GsStats* after = Gs_GetStats();
  state.counters["prims"] = static_cast<double>(after->primitives - before.primitives) / (frame ? frame : 1);
  state.counters["pixels"] = static_cast<double>(after->pixelsTested - before.pixelsTested) / (frame ? frame : 1);
  state.counters["park_triangles"] = parkTriangles;
  state.counters["batch_bytes"] = sBatchBytes;
  state.counters["of_command_memory"] = static_cast<double>(sBatchBytes) / PUSHBUF_COMMAND_MEMORY;
  state.counters["characters"] = GameRender_TakeCharactersDrawn() / static_cast<double>(frame ? frame : 1);

  ReleasePark();
  gGame.settings = savedSettings;
}
BENCHMARK(BM_GameRenderFrame)
    ->ArgNames({"park", "night"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
