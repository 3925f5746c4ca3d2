#include "core/skeleton.h"

#include <cstdio>

#include "base/mem.h"
#include "base/staticinit.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "online/online.h"
#include "online/online_start.h"
#include "platform/cdvd.h"
#include "platform/inputscript.h"
#include "platform/kit/kit.h"
#include "platform/netif.h"
#include "platform/sndlib.h"
#include "platform/testhooks.h"
#include "platform/sys.h"
#include "platform/sysheap.h"
#include "render/gamerender.h"
#include "render/render.h"
#include "render/scene.h"
#include "render/texture.h"
#include "resource/rendercam.h"
#include "resource/resource.h"
#include "save/memcard.h"

namespace {

// The online match link, which the controllers consult on every snapshot.
constexpr PadLink kMatchLink = {Link_IsActive, Link_Step, Link_GetRemoteSide};

// Symbol ids of the disc-error dialog and its style in the movie runtime's
// fixed symbol table.
constexpr int SYMBOL_CRITICAL_ERROR_DIALOG = 1681;  // CriticalError_Dialog
constexpr int SYMBOL_DIALOG_VMU = 1582;             // dialog_vmu

// The disc's error stop shows the front end's critical-error dialog over the
// current screen. Without a screen or without the dialog file there is no
// box to wait for: the answer comes at once.
void OpenDiscErrorDialog(int (*answer)(int event, int value, char* text)) {
  if (!Screen_GetCurrent() || !DMV_ShowDialog(SYMBOL_CRITICAL_ERROR_DIALOG, SYMBOL_DIALOG_VMU, answer))
    answer(2, 0, nullptr);
}

struct InputDevice {
  int type;  // 0 keyboard, 1 mouse, 2 pad
  int used;
  int (*handler)(int event, void* data);
};

// A text console of columns x lines over the kit's character set. Nothing
// in the game writes to it; only its creation and destruction matter.
struct RsConsole {
  int columns;
  int lines;
};

// Skeleton globals: cleared by RsSettingsReset (skeleton event 16).
struct RsGlobal {
  i32 windowWidth;
  i32 windowHeight;
  int quit;
  RsConsole* console;
  InputDevice devices[3];
};

RsGlobal sRs;
FrameTiming sTiming;
KitWorld* sWorld;
KitCamera* sMainCamera;
KitCamera* sSceneCamera;
int sInFrame;
int sRenderThisFrame = 1;
int sFramesDrawnLater = 1;
MemPool sGameHeap;

void Skeleton_StaticInit() {
  sTiming = FrameTiming{};
  sWorld = nullptr;
  sMainCamera = nullptr;
  sSceneCamera = nullptr;
  sInFrame = 0;
  sRenderThisFrame = 1;
  sFramesDrawnLater = 1;
}
StaticInitRegistrar sSkeletonInit(0, "skeleton", Skeleton_StaticInit);

void Report(const char* source, int line) { Main_HeapReport(source, line); }

}  // namespace

int RsDispatchAppEvent(int event, void* data) {
  int result = Main_AppEventHandler(event, data);
  if (event == RS_EVENT_QUIT) sRs.quit = 1;
  if (result != RS_EVENT_NOT_PROCESSED) return result;
  switch (event) {
    case RS_EVENT_INIT_3:
    case RS_EVENT_INIT_10:
      return RS_EVENT_DONE;
    case RS_EVENT_START:
      return RsRwInitialize(data);
    case RS_EVENT_GRAPHICS_SHUTDOWN:
      RsRwTerminate();
      return RS_EVENT_DONE;
    case RS_EVENT_SELECT_DEVICE:
      return Ps2Main_SelectDevice();
    case RS_EVENT_INITIALISE:
      return RsSettingsReset();
    case RS_EVENT_TERMINATE:
      Ps2Main_Terminate();
      return RS_EVENT_DONE;
    default:
      return RS_EVENT_NOT_PROCESSED;
  }
}

int Main_AppEventHandler(int event, void* data) {
  switch (event) {
    case RS_EVENT_ATTACH_INPUT_DEVICES:
      return Ps2Main_AttachInputDevices();
    case RS_EVENT_ATTACH_PLUGINS:
      return Main_AttachPlugins();
    case RS_EVENT_START:
      return Main_Start(data);
    case RS_EVENT_GRAPHICS_SHUTDOWN:
      Main_Shutdown();
      return RS_EVENT_DONE;
    case RS_EVENT_INITIALISE:
      return Main_Initialize();
    case RS_EVENT_IDLE:
      if (sInFrame) return RS_EVENT_DONE;
      sInFrame = 1;
      Main_Frame();
      sInFrame = 0;
      return RS_EVENT_DONE;
    case RS_EVENT_FIRST_MODE:
      AppDir_RequestMode(&gAppDirector, APPDIR_MODE_LOADINGMOVIE);
      return RS_EVENT_DONE;
    default:
      return RS_EVENT_NOT_PROCESSED;
  }
}

int RsKeyboardEventHandler(int event, void* data) {
  InputDevice& kb = sRs.devices[0];
  if (kb.used && kb.handler) return kb.handler(event, data);
  return RS_EVENT_NOT_PROCESSED;
}

void RsReportError(const char* text) {
  static int kNoKey[2] = {255, 255};
  RsKeyboardEventHandler(RS_EVENT_KEY_UP, kNoKey);
  Ps2Main_DebugPrint(text);
}

int RsSettingsReset() {
  sRs.windowWidth = 0;
  sRs.windowHeight = 0;
  sRs.quit = 0;
  sRs.console = nullptr;
  for (int i = 0; i < 3; ++i) sRs.devices[i] = InputDevice{i, 0, nullptr};
  return Ps2Main_Initialize();
}

int RsRwInitialize(void* data) {
  if (!Kit_EngineInit(64 * 1024)) return 0;
  Report("skeleton", 785);
  Ps2Main_InstallFileSystem();
  Report("skeleton", 790);
  RsDispatchAppEvent(RS_EVENT_INIT_3, nullptr);
  Report("skeleton", 800);
  if (RsDispatchAppEvent(RS_EVENT_ATTACH_PLUGINS, nullptr) == RS_EVENT_FAILED) return 0;
  Report("skeleton", 805);
  if (RsDispatchAppEvent(RS_EVENT_ATTACH_INPUT_DEVICES, nullptr) == RS_EVENT_FAILED) return 0;
  Report("skeleton", 821);
  if (!Kit_EngineOpen(data)) {
    Kit_EngineTerm();
    return 0;
  }
  Report("skeleton", 830);
  Report("skeleton", 849);
  if (RsDispatchAppEvent(RS_EVENT_SELECT_DEVICE, data) == RS_EVENT_FAILED) {
    Kit_EngineClose();
    Kit_EngineTerm();
    return 0;
  }
  Report("skeleton", 857);
  if (!Kit_EngineStart()) {
    Kit_EngineClose();
    Kit_EngineTerm();
    return 0;
  }
  Report("skeleton", 865);
  RsDispatchAppEvent(RS_EVENT_INIT_10, nullptr);
  Report("skeleton", 871);
  Ps2Main_InstallTextureReadHook();
  Report("skeleton", 874);
  Report("skeleton", 877);
  sRs.console = new RsConsole{80, 16};
  return 1;
}

void RsRwTerminate() {
  delete sRs.console;
  sRs.console = nullptr;
  Kit_EngineStop();
  Kit_EngineClose();
  Kit_EngineTerm();
}

u32 RsGetMilliseconds() { return Ps2Main_GetTimerMs(); }
u64 RsGetMicroseconds() { return Ps2Main_GetTimerUs(); }
int RsGetQuitFlag() { return sRs.quit; }
i32 RsGetWindowWidth() { return sRs.windowWidth; }
i32 RsGetWindowHeight() { return sRs.windowHeight; }
void RsSetWindowSize(i32 width, i32 height) {
  sRs.windowWidth = width;
  sRs.windowHeight = height;
}

int Main_Initialize() {
  if (!RsSettingsReset()) return 0;
  Report("main", 1367);
  void* block = SysHeap_Alloc(MEM_GAME_HEAP_SIZE);
  if (!block) {
    Sys_Print("Cannot allocate the game heap \"DRAM\" from the system heap.\n");
    Sys_Halt("game heap");
  }
  Mem_InitPool(&sGameHeap, "DRAM", block, MEM_GAME_HEAP_SIZE, MEM_GAME_HEAP_GRANULE, 0);
  Mem_SetCurrentPool(&sGameHeap);
  Report("main", 1387);
  MemCard_Init(1, 0);
  Pad_SetLink(&kMatchLink);
  Pad_Init();
  Movie_TimingSetup();
  // The franchise state needs no set-up here; it is built when a franchise
  // is attached.
  if (sRs.windowWidth == 0) sRs.windowWidth = 640;
  if (sRs.windowHeight == 0) sRs.windowHeight = 480;
  sWorld = nullptr;
  return 1;
}

int Main_AttachPlugins() {
  if (!Kit_AttachPlugin(KIT_PLUGIN_PIPELINE_DELIVERY, 7)) return 0;
  if (!Render_RegisterPipelineDescriptions()) return 0;
  if (!Kit_AttachPlugin(KIT_PLUGIN_FILE_SYSTEM, 0)) return 0;
  if (!Kit_AttachPlugin(KIT_PLUGIN_WORLD, 0)) {
    RsReportError("World plugin attach failed.");
    return 0;
  }
  if (!Kit_AttachPlugin(KIT_PLUGIN_HIERARCHICAL_ANIM, 0)) return 0;
  PushBuf_SetStartupSizes(0x50000, 0x2C000, 0xE4000, 0x20000);
  if (!Skin_RegisterPlugin()) return 0;
  if (!Kit_AttachPlugin(KIT_PLUGIN_COLLISION, 0)) return 0;
  if (!Kit_AttachPlugin(KIT_PLUGIN_USER_DATA, 0)) return 0;
  if (!Kit_AttachPlugin(KIT_PLUGIN_MATERIAL_EFFECTS, 0)) return 0;
  if (RegisterMaterialIdPlugin() < 0) return 0;
  if (!Kit_AttachPlugin(KIT_PLUGIN_PARTICLE_TANK, 0)) return 0;
  if (TexPlugin_Attach() <= 0) return 0;
  return 1;
}

int Main_Start(void* data) {
  Report("main", 1421);
  if (!RsRwInitialize(data)) {
    RsReportError("RsRwInitialize failed.");
    return 0;
  }
  Report("main", 1436);
  SkyFS_SetErrorDialog(OpenDiscErrorDialog);
  SkyFS_Init();
  if (!Resource_Init(Main_GetResources())) {
    RsReportError("sResources initialize failed.");
    return 0;
  }
  Kit_ResourceArenaFlush();
  Report("main", 1443);
  sMainCamera = nullptr;
  if (Main_InitWorld()) Main_CreateCameras();
  return 1;
}

int Main_InitWorld() {
  // The world's box reaches 17500 cm (about 574 ft) from the origin each way.
  const f32 lo[3] = {-17500.0f, -17500.0f, -17500.0f};
  const f32 hi[3] = {17500.0f, 17500.0f, 17500.0f};
  sWorld = Kit_WorldCreate(lo, hi);
  if (!sWorld) {
    RsReportError("Cannot create world.");
    return 0;
  }
  return 1;
}

int Main_CreateCameras() {
  sMainCamera = RenderCamera_Create(sRs.windowWidth, sRs.windowHeight, 1, KIT_RASTER_CAMERA);
  if (!sMainCamera) return 0;
  Kit_CameraSetViewWindow(sMainCamera, 1.0f, static_cast<f32>(sRs.windowHeight) / static_cast<f32>(sRs.windowWidth));
  Kit_CameraSetNearClip(sMainCamera, 0.05f);
  Kit_CameraSetFarClip(sMainCamera, 100.0f);
  Render_SetCameraHolder(0, sMainCamera);
  if (!sSceneCamera) {
    // The scene camera draws into a 192 x 336 window of the main picture at
    // (400, 65) and shares its depth buffer; the game camera takes it over.
    KitCamera* scene = Kit_CameraCreate();
    if (scene) {
      Kit_CameraSetRaster(scene, Kit_RasterCreateSub(Kit_CameraGetRaster(sMainCamera), 400, 65, 192, 336));
      Kit_CameraSetZRaster(scene, Kit_CameraGetZRaster(sMainCamera));
      Kit_CameraSetNearClip(scene, 15.0f);
      Kit_CameraSetFarClip(scene, 1500.0f);
      sSceneCamera = scene;
      Kit_WorldAddCamera(sWorld, scene);
      Render_SetCameraHolder(1, scene);
    }
  }
  HUD_SetCamera(sMainCamera);
  return 1;
}

void Main_Shutdown() {
  Game_Release();
  RenderCamera_Destroy(sMainCamera);
  sMainCamera = nullptr;
  if (sSceneCamera) {
    // The scene camera shares the main camera's depth raster, already gone.
    Kit_CameraSetZRaster(sSceneCamera, nullptr);
    RenderCamera_DestroyInWorld(&sSceneCamera, sWorld);
  }
  Kit_WorldDestroy(sWorld);
  sWorld = nullptr;
  Resource_UnloadInGameSet(Main_GetResources());
  RsRwTerminate();
}

void Main_Frame() {
  FrameTiming& t = sTiming;
  u64 now = Ps2Main_GetTimerUs();
  // In 64 bits: a stall of 2^31 µs (36 minutes) or more would overflow a
  // 32-bit sum. Every frame leaves the accumulator within a few steps of 0,
  // so it is stored back in its 32-bit word.
  i64 delta = static_cast<i64>(now - t.previousClock);
  t.previousClock = now;
  i64 accumulator = i64{t.accumulator} + delta;

  i64 wanted;
  if (accumulator > 0) {
    wanted = (accumulator + (STEP_MICROSECONDS - 1)) / STEP_MICROSECONDS;
  } else {
    if (accumulator < -STEP_MICROSECONDS) accumulator = 0;
    wanted = 0;
  }
  if (wanted > MAX_STEPS_PER_FRAME) {
    // Drop the excess: the game slows down rather than catching up.
    wanted = MAX_STEPS_PER_FRAME;
    accumulator = 0;
  }
  t.accumulator = static_cast<i32>(accumulator);
  i32 steps = static_cast<i32>(wanted);
  if (steps == 0) steps = 1;
  t.stepsThisFrame = steps;

  u64 updateStart = Ps2Main_GetTimerUs();
  static const int discErrorStep = Host_TestDiscErrorStep();
  static const int netDownStep = Host_TestNetDownAt();
  for (i32 i = 0; i < steps; ++i) {
    // A test's disc fails from its step on.
    if (discErrorStep > 0 && t.stepCounter + 1 == static_cast<u32>(discErrorStep))
      Cdvd_InjectStatus(CDVD_STATUS_READ_ERROR, 1 << 30);
    // A test's network is lost from its step on.
    if (netDownStep > 0 && t.stepCounter + 1 == static_cast<u32>(netDownStep)) NetIf_InjectDown();
    // Everything the host's input backends deliver is tied to this step.
    Input_BeginStep(t.stepCounter);
    AppDir_Input(&gAppDirector, t.stepCounter);
    Online_StepHook();
    if (Pad_Snapshot()) {
      AppDir_SwitchPending(&gAppDirector);
      t.lastStepTime = static_cast<f32>(static_cast<f64>(Ps2Main_GetTimerUs()) * 1e-6);
      AppDir_Update(&gAppDirector, t.stepCounter);
      // The sound library's server plays the step's 1/60 s.
      SOUND_ServerStep();
      ++t.stepCounter;
    }
    t.accumulator -= STEP_MICROSECONDS;
    // The disc is serviced once a step: after each step but the frame's
    // last here, after the last one below, past the render. A frame of
    // several steps (a window catching up) then reads at the same steps as
    // the headless run's one-step frames.
    if (i + 1 < steps) SkyFS_ServiceQueue();
  }
  t.updateTime = static_cast<i32>(Ps2Main_GetTimerUs() - updateStart);

  u64 renderStart = Ps2Main_GetTimerUs();
  // The swipe between two scenes is drawn over the picture its previous
  // frame left: while it shows, a run that draws only some frames draws
  // every one, so its pictures are those of a run that draws them all.
  if (sRenderThisFrame || (sFramesDrawnLater && Transition_IsVisible()))
    AppDir_Render(&gAppDirector, t.stepCounter, t.frameCounter);
  else if (sFramesDrawnLater)
    GameRender_FrameNotDrawn(t.frameCounter);
  ++t.frameCounter;
  t.renderTime = static_cast<i32>(Ps2Main_GetTimerUs() - renderStart);

  SkyFS_ServiceQueue();
}

void Main_SetRenderThisFrame(int on) { sRenderThisFrame = on ? 1 : 0; }
void Main_SetFramesDrawnLater(int on) { sFramesDrawnLater = on ? 1 : 0; }
int Main_GetFramesDrawnLater() { return sFramesDrawnLater; }

u64 Main_GetMicroseconds() { return Ps2Main_GetTimerUs(); }
KitWorld* Main_GetWorld() { return sWorld; }
KitCamera* Main_GetCamera() { return sMainCamera; }
KitCamera* Main_GetSceneCamera() { return sSceneCamera; }
i32 Main_GetStepsThisFrame() { return sTiming.stepsThisFrame; }
i32 Main_GetUpdateTime() { return sTiming.updateTime; }
i32 Main_GetRenderTime() { return sTiming.renderTime; }
u32 Main_GetFrameCount() { return sTiming.frameCounter; }
u32 Main_GetStepCount() { return sTiming.stepCounter; }
f32 Main_GetTimeSeconds() { return sTiming.lastStepTime; }
FrameTiming* Main_GetFrameTiming() { return &sTiming; }
