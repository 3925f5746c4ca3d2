// The player preview's frame on one core: the update (the figure's motion
// step and look), the framing (a glide toward the head) and the figure
// drawn into its 192 x 336 window of the 640 x 448 picture through the
// push buffer, with a 1,536-triangle test body (a model-compiler grid) as
// the near body model. Target: <= 4 ms a frame (median).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "disc/skyfs.h"
#include "platform/cdvd.h"
#include "core/skeleton.h"
#include "frontend/optlist.h"
#include "kitbuild/kitbuild.h"
#include "league/playerrecord.h"
#include "platform/clock.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/databody.h"
#include "render/gamerender.h"
#include "render/pushbuf.h"
#include "render/render.h"
#include "resource/rendercam.h"
#include "resource/resource.h"
#include "screens/editpreview.h"

namespace {

constexpr int kGrid = 32;  // 32 x 24 quads: 1,536 triangles

std::string BodySource() {
  std::string s = "material body 200 180 160 255 0\n";
  char line[128];
  const int rows = 24;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= kGrid; ++x) {
      // Across the figure's left-right axis, so it faces the preview's eye.
      // Without animation data the figure has no bone matrices and the
      // grid is drawn in its own centimetres: 2 x 6 ft.
      std::snprintf(line, sizeof line, "vertex 0 %.4f %.4f %.4f %.4f c 200 180 160 255\n", 30.48 * 6.0 * y / rows,
                    30.48 * (-1.0 + 2.0 * x / kGrid), static_cast<double>(x) / kGrid, static_cast<double>(y) / rows);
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

// The engine, the program's world and cameras, once for the run.
void SetUpEngine() {
  static bool done = false;
  if (done) return;
  done = true;
  Clock_SetVirtual(true);
  Sys_SetTraceEnabled(false);
  static std::vector<u8> heap(32u << 20);
  static MemPool pool{};
  Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  Kit_EngineInit(64 * 1024);
  Main_AttachPlugins();
  Kit_EngineOpen(nullptr);
  Kit_EngineStart();
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  RsSetWindowSize(640, 448);
  Main_InitWorld();
  Main_CreateCameras();
  Render_UseMainCamera();
}

// The sample disc's resident set and motion banks, as the title loads
// them. -> an error text, or none.
const char* LoadSampleDisc() {
  const std::string disc = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
  if (!Cdvd_OpenImage(disc.c_str())) return "no sample disc (build the sample_disc target)";
  IsoCache_Build("cdrom0:\\");
  SkyFS_InstallFileInterface("");
  SkyFS_Init();
  ResourceManager* r = Main_GetResources();
  int calls = 0;
  while (!Resource_LoadInGameSet(r) && ++calls < 100000) SkyFS_ServiceQueue();
  Anim_InitPermanent();
  Resource_SetCurrentTexDict(r, RESOURCE_TXD_SYSTEM);
  i32 step = 0;
  calls = 0;
  do {
    step = Anim_LoadDataStep(step);
    SkyFS_ServiceQueue();
  } while (step != 0 && ++calls < 100000);
  DataBody_LoadBodyAnimation();
  DataBody_LoadBatAnimation();
  return Anim_IsSetUp() ? nullptr : "the motion banks did not load";
}

// The grid as the near body model (after the preview's start, which fills
// the model entries from the resource slots).
const char* UseTestBody() {
  std::vector<u8> bytes;
  static std::string buildError;
  if (!KitBuild_MeshModel(BodySource(), &bytes, &buildError)) return buildError.c_str();
  KitClump* body = LoadModel(bytes);
  DataBodyModel* entry = DataBody_GetModelEntry(CHARPASS_MODEL_NEAR);
  if (!body || !entry) return "no test body";
  static const i32 kMap[64] = {};  // every vertex on the figure's root
  entry->clump = body;
  entry->matrixIndexMap = kMap;
  return nullptr;
}

void BM_PreviewFrame(benchmark::State& state) {
  const bool testBody = state.range(0) != 0;
  SetUpEngine();
  // The disc's figure first: the grid replaces its body model afterwards.
  static const char* discError = LoadSampleDisc();
  if (!testBody && discError) {
    state.SkipWithError(discError);
    return;
  }
  static PlayerRecord record{};
  record.bytes[PR_POSITION] = 6;
  record.bytes[PR_THROWS] = 'R';
  record.bytes[PR_BATS] = 'S';
  record.bytes[PR_SELECTABLE_HEAD] = 'Y';  // no head load from the disc in the loop
  EditPlayer_PreviewInit();
  EditPlayer_SetPreviewPlayer(&record);
  EditPlayer_StartPreview(0);
  if (testBody)
    if (const char* error = UseTestBody()) {
      state.SkipWithError(error);
      return;
    }
  // The appearance page's cursor on "Head": the camera glides all along.
  static OptionValueTable values{"Row", 3, nullptr};
  static OptionDef def{&values, 0, 0, 0, -1, -1, 0, 0, nullptr, 0};
  static OptionRow rows[3] = {{&def, 0, 0, 0, {}}, {&def, 0, 0, 0, {}}, {}};
  OptList_Open(rows, nullptr);
  OptList_MoveCursor(1);
  KitCamera* camera = Main_GetCamera();
  const GsStats before = *Gs_GetStats();
  u32 frames = 0;
  for (auto _ : state) {
    gAppDirector.updating = 1;  // the figure's animation runs in the update slot
    EditPlayer_UpdatePreview();
    EditPlayer_FramePreview();
    gAppDirector.updating = 0;
    Kit_CameraBeginUpdate(camera);
    EditPlayer_DrawPreviewWindow(400, 56, PREVIEW_WINDOW_WIDTH, PREVIEW_WINDOW_HEIGHT);
    Kit_CameraEndUpdate(camera);
    ++frames;
  }
  const GsStats* after = Gs_GetStats();
  state.counters["pixels"] = static_cast<double>(after->pixelsTested - before.pixelsTested) / (frames ? frames : 1);
  state.counters["prims"] = static_cast<double>(after->primitives - before.primitives) / (frames ? frames : 1);
  state.counters["motion"] = EditPlayer_GetPreviewStatus()->motion;
  OptList_Close();
  EditPlayer_StopPreview(0);
}
BENCHMARK(BM_PreviewFrame)->ArgName("figure")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
