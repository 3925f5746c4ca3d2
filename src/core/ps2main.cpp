#include "core/ps2main.h"

#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "base/staticinit.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "core/skeleton.h"
#include "core/testhooks.h"
#include "disc/skyfs.h"
#include "input/usbkb.h"
#include "online/netstart.h"
#include "online/online_start.h"
#include "online/session.h"
#include "platform/clock.h"
#include "platform/framedump.h"
#include "platform/iop.h"
#include "platform/kit/kit.h"
#include "platform/netif.h"
#include "platform/power.h"
#include "platform/sys.h"
#include "platform/sysheap.h"
#include "platform/window.h"
#include "render/gamerender.h"
#include "render/render.h"
#include "render/stadiumlights.h"
#include "render/texture.h"
#include "sound/sound.h"

namespace {

// The platform layer's module state: one instance, set up by the start-up
// and cleared by the static initialiser; never saved.
int sArgc;
char** sArgv;
u32 sProbedHeap;
char* sBootDir;
volatile u64 sTickBase;
int sTimerHandlerId = -1;
volatile u32 sVblankCount;
int sVblankInstalled;
int sVblankHandlerId = -1;
int sPipeFd = -1;
int sPipeIdle = 1;
u32 sPipeLastPoll;
int sPowerStarted;
volatile int sPowerRequested;
int sPowerHandled;

// The executable's fixed path on the disc.
constexpr const char* kExecutablePath = "cdrom0:\\vardle";
// The I/O processor's replacement image in the boot directory's IOP folder.
constexpr const char* kIopImage = "IOPRP.IMG";

void Ps2Main_StaticInit() {
  sProbedHeap = 0;
  sTickBase = 0;
  sTimerHandlerId = -1;
  sVblankCount = 0;
  sVblankInstalled = 0;
  sVblankHandlerId = -1;
  sPipeFd = -1;
  sPipeIdle = 1;
  sPipeLastPoll = 0;
  sPowerStarted = 0;
  sPowerRequested = 0;
  sPowerHandled = 0;
}
StaticInitRegistrar sPs2MainInit(0, "platform layer", Ps2Main_StaticInit);

void BringUpIop() {
  Sif_InitRpc(0);
  Sif_InitIopHeap();
  Cd_Init(CD_INIT_INIT);
  Cd_SetMediaMode(Cd_GetDiskType());
  char image[256];
  std::snprintf(image, sizeof(image), "%sIOP\\%s;1", sBootDir ? sBootDir : "", kIopImage);
  while (!Sif_RebootIop(image)) {
  }
  while (!Sif_SyncIop()) {
  }
  Sif_InitRpc(0);
  Sif_InitIopHeap();
  Sif_LoadFileReset();
  Cd_Init(CD_INIT_INIT);
  Cd_SetMediaMode(CD_MEDIA_DVD);
  FileIo_Reset();
  Cd_DiskReady(0);
  FileIo_Reset();
}

}  // namespace

int Ps2Main_Main(int argc, char** argv) {
  sArgc = argc;
  sArgv = argv;
  StaticInit_RunAll();

  Ps2Main_ProbeSystemHeap();
  Main_HeapReport("ps2Main", 1655);

  Thread_ChangePriority(Thread_GetId(), 124);
  Kit_SetDriverBufferParams(65536, 128, 0);

  char line[512];
  std::snprintf(line, sizeof(line), "argv[0]=%s\n", argc > 0 && argv[0] ? argv[0] : "");
  Sys_Print(line);

  sBootDir = Ps2Main_GetBootDir(kExecutablePath);
  sTimerHandlerId = -1;
  sPipeFd = -1;

  BringUpIop();

  const char* boot = sBootDir ? sBootDir : "";
  IsoCache_Build(boot);
  SkyFS_SetBootDir(boot);
  Ps2Main_LoadIopModules();

  UsbKb_Init(UsbKb_GetKeyboard());
  HeadsetInit();
  Online_Startup();
  Http_Init();
  Audio_Startup();

  Ps2Main_StartTimer();
  Ps2Main_InstallVblankHandler();

  Sys_Trace("skeleton event %d (initialise)", RS_EVENT_INITIALISE);
  if (RsDispatchAppEvent(RS_EVENT_INITIALISE, nullptr) == RS_EVENT_FAILED) return -1;
  Sys_Trace("skeleton event %d (start)", RS_EVENT_START);
  if (RsDispatchAppEvent(RS_EVENT_START, nullptr) == RS_EVENT_FAILED) {
    RsDispatchAppEvent(RS_EVENT_TERMINATE, nullptr);
    return -1;
  }
  Sys_Trace("skeleton event %d (first mode)", RS_EVENT_FIRST_MODE);
  RsDispatchAppEvent(RS_EVENT_FIRST_MODE, nullptr);
  Ps2Main_OpenHostPipe();

  const HostOptions& host = Host_GetOptions();
  i32 framesRun = 0;
  while (!RsGetQuitFlag()) {
    u32 ms = Ps2Main_GetTimerMs();
    if (ms - sPipeLastPoll >= 16) {
      Ps2Main_PollHostPipe();
      sPipeLastPoll = ms;
    }
    Power_Poll();
    // The host's frame limit: the run leaves through the quit mode.
    if (host.frames >= 0 && framesRun == host.frames) {
      Sys_Trace("%d frames run, quitting", framesRun);
      AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
    }
    if (Clock_IsVirtual()) Clock_AdvanceVirtual(STEP_MICROSECONDS);
    // Headless, only the pictures written out are drawn, so a headless
    // game runs at the speed of its simulation; drawing changes nothing
    // of the game.
    Main_SetRenderThisFrame(!host.headless || FrameDump_WillWrite(static_cast<u32>(framesRun) + 1));
    Main_SetFramesDrawnLater(!host.headless || FrameDump_IsOn());
    RsDispatchAppEvent(RS_EVENT_IDLE, nullptr);
    // The frame's picture goes to the PNG files and the window; the
    // window's close reaches Power_Poll at the top of the next frame.
    const u32 written = FrameDump_WrittenCount();
    FrameDump_AfterFrame(static_cast<u32>(framesRun) + 1);
    const i32 charactersDrawn = GameRender_TakeCharactersDrawn();
    const i32 flareSprites = StadiumLights_TakeFlareSprites();
    if (FrameDump_WrittenCount() != written) {
      f32 eye[3];
      GameCam_GetEye(eye);
      Sys_Trace("frame %d written: %d characters drawn, %d flare sprites, app mode %d, camera mode %d eye %.2f %.2f %.2f, "
                "cut-scene %d",
                framesRun + 1, static_cast<int>(charactersDrawn), static_cast<int>(flareSprites),
                static_cast<int>(AppDir_GetMode(&gAppDirector)), static_cast<int>(GameCam_GetMode()),
                static_cast<double>(eye[0]), static_cast<double>(eye[1]), static_cast<double>(eye[2]),
                static_cast<int>(Cutscene_GetCurrentNumber()));
    }
    Window_Refresh(static_cast<u32>(framesRun) + 1);
    TestHooks_AfterFrame();
    ++framesRun;
  }

  Main_SetRenderThisFrame(1);
  Main_SetFramesDrawnLater(1);
  NetDown();
  RsDispatchAppEvent(RS_EVENT_GRAPHICS_SHUTDOWN, nullptr);
  RsDispatchAppEvent(RS_EVENT_TERMINATE, nullptr);
  Ps2Main_StopTimer();
  Ps2Main_RemoveVblankHandler();
  Ps2Main_FreeBootDir(sBootDir);
  sBootDir = nullptr;
  StaticInit_DestroyAll();
  Sys_Trace("shut down in order");
  // A test game that stalled or failed its checks fails the run.
  return TestHooks_GetExitStatus();
}

void Ps2Main_StartTimer() {
  sTimerHandlerId = Intc_AddHandler(INTC_TIMER0, Ps2Main_Timer0Handler);
  sTickBase = 0;
  Timer0_WriteCount(0);
  Timer0_WriteCompare(0);
  Timer0_WriteHold(0);
  // Bus clock / 16 (9.216 MHz), counting on, overflow interrupt on.
  Timer0_WriteMode(0x281);
  Intc_Enable(INTC_TIMER0);
}

void Ps2Main_StopTimer() {
  Intc_Disable(INTC_TIMER0);
  Intc_RemoveHandler(INTC_TIMER0, sTimerHandlerId);
  sTimerHandlerId = -1;
}

int Ps2Main_Timer0Handler(int cause) {
  if (cause == INTC_TIMER0 && (Timer0_ReadMode() & TIMER_MODE_OVERFLOW_FLAG)) {
    Timer0_WriteMode(Timer0_ReadMode() | TIMER_MODE_OVERFLOW_FLAG);
    sTickBase = sTickBase + 0x10000;
  }
  return 0;
}

u64 Ps2Main_ReadTicks() {
  // An overflow between the reads makes the two tick-base reads differ; the
  // second pair is then the consistent one.
  u64 base1 = sTickBase;
  u16 count1 = Timer0_ReadCount();
  u64 base2 = sTickBase;
  u16 count2 = Timer0_ReadCount();
  if (base1 != base2) return base2 | count2;
  return base1 | count1;
}

u32 Ps2Main_GetTimerMs() { return static_cast<u32>(Ps2Main_ReadTicks() / 9216); }
u64 Ps2Main_GetTimerUs() { return Ps2Main_ReadTicks() * 1000 / 9216; }
i32 Ps2Main_GetMilliseconds() { return static_cast<i32>(Ps2Main_GetTimerMs()); }

int Main_GetClock(u32 out[7]) {
  u8 raw[6];
  int result = Cd_ReadClock(raw);
  for (int i = 0; i < 6; ++i) out[i] = raw[i];
  // Computed on the raw BCD bytes, as the console does.
  out[6] = (out[3] * 3600 + out[4] * 60 + out[5]) * 1000;
  return result;
}

u32 Ps2Main_ProbeSystemHeap() {
  void* block = SysHeap_Alloc(SYSHEAP_BUDGET);
  if (block) SysHeap_Free(block);
  sProbedHeap = SYSHEAP_BUDGET;
  return sProbedHeap;
}

i32 Ps2Main_GetSystemHeapFree() {
  return static_cast<i32>(sProbedHeap - SysHeap_ArenaSize() + SysHeap_ArenaFree());
}

void Main_HeapReport(const char* source, int line) {
  i32 free = Ps2Main_GetSystemHeapFree();
  if (free > 0) {
    void* block = SysHeap_Alloc(static_cast<u32>(free));
    if (block) SysHeap_Free(block);
  }
  char text[160];
  std::snprintf(text, sizeof(text), "%s(%d): System heap free %dKB,game heap free %dKB\n", source, line, free / 1024,
                static_cast<int>(Mem_GetFreeSize() >> 10));
  Sys_Print(text);
}

char* Ps2Main_GetBootDir(const char* executablePath) {
  size_t len = std::strlen(executablePath);
  char* copy = static_cast<char*>(SysHeap_Alloc(static_cast<u32>(len + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, executablePath, len + 1);
  char* last = nullptr;
  for (char* c = copy; *c; ++c) {
    if (*c == '/') *c = '\\';
    if (*c == '\\') last = c;
  }
  if (!last) {
    SysHeap_Free(copy);
    return nullptr;
  }
  last[1] = '\0';
  return copy;
}

void Ps2Main_FreeBootDir(char* dir) { SysHeap_Free(dir); }
const char* Ps2Main_BootDir() { return sBootDir ? sBootDir : ""; }

void Ps2Main_LoadIopModules() {
  static const char* const kModules[] = {"libsd.irx", "stream.irx", "roverore.irx", "sio2man.irx", "padman.irx",
                                         "mcman.irx", "mcserv.irx", "usbd.irx",     "usbkb.irx",   "lgaud.irx"};
  NetStartupLoadModules();
  for (const char* name : kModules) SkyFS_LoadIopModule(name, 0, nullptr, 0);
}

void Ps2Main_LaunchNetworkSetup() {
  char path[256];
  std::snprintf(path, sizeof(path), "%sNETGUI\\NETGUI.ELF", SkyFS_GetBootDir());
  Cd_Init(CD_INIT_EXIT);
  Sif_ExitCmd();
  Kernel_LoadExec(path, sArgc, sArgv);
  // Still here: the host cannot start the console's program. The host's
  // own set-up runs in its place (a default configuration on the card when
  // it has none) and the caller goes on.
  NetIf_RunHostSetup();
}

int Ps2Main_VblankHandler(int) {
  sVblankCount = sVblankCount + 1;
  return 0;
}

int Ps2Main_InstallVblankHandler() {
  int id = Intc_AddHandler(INTC_VBLANK_START, Ps2Main_VblankHandler);
  if (id < 0) return 0;
  sVblankHandlerId = id;
  sVblankInstalled = 1;
  sVblankCount = 1;
  Intc_Enable(INTC_VBLANK_START);
  return 1;
}

int Ps2Main_RemoveVblankHandler() {
  if (!sVblankInstalled) return 0;
  Intc_Disable(INTC_VBLANK_START);
  Intc_RemoveHandler(INTC_VBLANK_START, sVblankHandlerId);
  sVblankHandlerId = -1;
  sVblankInstalled = 0;
  return 1;
}

u32 Ps2Main_GetVblankCount() { return sVblankCount; }

u32 Ps2Main_WaitVblankChange(u32 lastSeen) {
  // Without an installed handler the counter never moves; do not wait then.
  while (sVblankInstalled && sVblankCount == lastSeen) Vblank_WaitNext();
  return sVblankCount;
}

int Ps2Main_OpenHostPipe() {
  // The host has no debug pipe: the descriptor stays closed and every poll
  // does nothing, as on a retail console.
  sPipeFd = -1;
  return 0;
}

void Ps2Main_PollHostPipe() {
  if (sPipeFd < 0) return;
  sPipeIdle = 1;
}

void Ps2Main_DebugPrint(const char* text) {
  Sys_Print(text);
  Sys_Print("\n");
}

char* Ps2Main_PathnameCreate(const char* path) {
  if (!path) return nullptr;
  size_t len = std::strlen(path);
  char* copy = static_cast<char*>(SysHeap_Alloc(static_cast<u32>(len + 1)));
  if (!copy) return nullptr;
  for (size_t i = 0; i <= len; ++i) copy[i] = (path[i] == '\\' || path[i] == ':') ? '/' : path[i];
  return copy;
}

void Ps2Main_PathnameDestroy(char* path) { SysHeap_Free(path); }

int Ps2Main_SelectDevice() {
  Kit_VideoModeSet(KIT_VIDEO_MODE_PROGRAM);
  KitVideoMode mode{};
  // A mode the kit cannot describe keeps the initialise handler's size: a
  // 0 x 0 window would leave the program without a main camera (every
  // picture black).
  if (Kit_VideoModeGetInfo(KIT_VIDEO_MODE_PROGRAM, &mode) && !(mode.flags & 0x100))
    RsSetWindowSize(mode.width, mode.height);
  return 1;
}

int Ps2Main_InstallFileSystem() { return SkyFS_InstallFileInterface(""); }

namespace {
KitTextureReadFn sSavedTextureRead = nullptr;

KitTexture* Ps2Main_TextureReadHook(const char* name, const char* maskName) {
  if (KitTexture* t = TextureReadByName(name, maskName)) return t;
  return sSavedTextureRead ? sSavedTextureRead(name, maskName) : nullptr;
}
}  // namespace

int Ps2Main_InstallTextureReadHook() {
  sSavedTextureRead = Kit_TextureGetReadCallback();
  Kit_TextureSetReadCallback(Ps2Main_TextureReadHook);
  return 1;
}

int Ps2Main_Initialize() { return 1; }
void Ps2Main_Terminate() {}
int Ps2Main_AttachInputDevices() { return 1; }

void Power_Start() {
  if (sPowerStarted) return;
  sPowerStarted = 1;
  sPowerRequested = 0;
  PowerOff_SetCallback(Power_OnPowerOff);
}

void Power_OnPowerOff() { sPowerRequested = 1; }

void Power_Poll() {
  PowerOff_Dispatch();
  if (!sPowerRequested || sPowerHandled) return;
  // In place of the console's power-off thread: bring the network down,
  // then leave through the quit mode so everything shuts down in order.
  sPowerHandled = 1;
  Sys_Trace("power-off requested");
  NetDown();
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
}

int Power_IsRequested() { return sPowerRequested; }
