// The in-game picture on one core: GameRender_Frame at 640 x 448 from a
// broadcast view (behind the pitcher, looking in at home plate) with 18
// players at their game spots, every player drawn with a 1,536-triangle
// test body (a model-compiler grid) at detail level 0. The passes built
// beside the frame (ballpark, ball, markers, shadows, flares, HUD) draw
// what they draw today. Reports the batch's command bytes against the
// 0x50000-byte command memory. Target: <= 8 ms a frame (median).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "core/appdir.h"
#include "kitbuild/kitbuild.h"
#include "platform/clock.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/databody.h"
#include "render/gamerender.h"
#include "render/pushbuf.h"
#include "render/render.h"
#include "resource/rendercam.h"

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
u32 sBatchBytes = 0;
void MeasureThenPlay(CPushBuffer* b) {
  sBatchBytes = b->fill - b->base;
  sPlay(b);
}

// The fielders' spots, the batter, two runners, the umpire and the coaches
// (ft, home plate at the origin, first base along +x).
constexpr f32 kSpots[kPlayers][2] = {
    {42.4f, 42.4f},   {-2.0f, -3.0f},  {80.0f, 20.0f},   {95.0f, 70.0f},  {65.0f, 110.0f},  {20.0f, 95.0f},
    {90.0f, 250.0f}, {220.0f, 220.0f}, {250.0f, 90.0f},  {0.0f, 2.5f},    {90.0f, 5.0f},    {5.0f, 90.0f},
    {-3.0f, -6.0f},  {100.0f, -10.0f}, {-10.0f, 100.0f}, {60.0f, 60.0f},  {127.0f, 127.0f}, {30.0f, 10.0f}};

void BM_GameRenderFrame(benchmark::State& state) {
  Clock_SetVirtual(true);
  Sys_SetTraceEnabled(false);
  Kit_EngineInit(0);
  Skin_RegisterPlugin();
  RegisterMaterialIdPlugin();
  Kit_EngineOpen(nullptr);
  Kit_EngineStart();
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  CPushBuffer* buffer = PushBuf_Get();
  sPlay = buffer->process;
  buffer->process = MeasureThenPlay;

  KitCamera* camera = RenderCamera_Create(640, 448, 1, KIT_RASTER_CAMERA);
  Render_SetCameraHolder(0, camera);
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
  std::string error;
  if (!KitBuild_MeshModel(BodySource(), &bytes, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  KitClump* body = LoadModel(bytes);
  DataBodyModel* entry = DataBody_GetModelEntry(CHARPASS_MODEL_NEAR);
  if (!body || !entry) {
    state.SkipWithError("no test body");
    return;
  }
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

  u32 frame = 0;
  for (auto _ : state) {
    GameRender_Frame(frame, frame, APPDIR_STEP_SECONDS);
    ++frame;
  }
  state.counters["batch_bytes"] = sBatchBytes;
  state.counters["of_command_memory"] = static_cast<double>(sBatchBytes) / PUSHBUF_COMMAND_MEMORY;
  state.counters["characters"] = GameRender_TakeCharactersDrawn() / static_cast<double>(frame ? frame : 1);

  Char_ClearList();
  entry->clump = nullptr;
  entry->matrixIndexMap = nullptr;
  Kit_ClumpDestroy(body);
  Render_SetCameraHolder(0, nullptr);
  RenderCamera_Destroy(camera);
  buffer->process = sPlay;
  Kit_EngineStop();
  Kit_EngineClose();
  Kit_EngineTerm();
}
BENCHMARK(BM_GameRenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
