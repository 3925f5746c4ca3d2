#include "platform/kit/kit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/kit/kit_local.h"
#include "platform/sys.h"
#include "platform/window.h"

// The engine's lifecycle state and the attached plugins: cleared by
// Kit_EngineTerm; live for the run.
namespace {
int sEngineState = 0;  // 0 none, 1 initialised, 2 opened, 3 started
u32 sArenaSize = 0;
u32 sArenaFlushes = 0;
int sVideoMode = 0;
u8 sAttached[KIT_PLUGIN_COUNT];
}  // namespace

// Engine extension blocks (kit_ext.cpp).
void KitExt_EngineStart();
void KitExt_EngineStop();
void KitExt_Forget();
// Texture look-up state (kit_texture.cpp).
void KitTexture_Forget();

int Kit_EngineInit(u32 resourceArenaSize) {
  if (sEngineState != 0) return 0;
  sArenaSize = resourceArenaSize;
  for (u8& a : sAttached) a = 0;
  sEngineState = 1;
  return 1;
}
int Kit_EngineOpen(void*) {
  if (sEngineState != 1) return 0;
  sEngineState = 2;
  // The window, when the run asked for one (a screen that cannot show one
  // leaves the run without).
  Window_Open();
  return 1;
}
int Kit_EngineStart() {
  if (sEngineState != 2) return 0;
  KitExt_EngineStart();
  sEngineState = 3;
  return 1;
}
int Kit_EngineStop() {
  if (sEngineState != 3) return 0;
  KitExt_EngineStop();
  sEngineState = 2;
  return 1;
}
int Kit_EngineClose() {
  if (sEngineState != 2) return 0;
  Window_Close();
  sEngineState = 1;
  return 1;
}
int Kit_EngineTerm() {
  if (sEngineState != 1) return 0;
  KitExt_Forget();
  KitTexture_Forget();
  sEngineState = 0;
  return 1;
}
int Kit_EngineGetState() { return sEngineState; }
void Kit_ResourceArenaFlush() { ++sArenaFlushes; }
u32 Kit_ResourceArenaGetFlushCount() { return sArenaFlushes; }

namespace {
u32 sErrorPlugin = 0, sErrorCode = 0;  // the last plugin error; never saved
}  // namespace
void Kit_ErrorSet(u32 pluginId, u32 code) {
  sErrorPlugin = pluginId;
  sErrorCode = code;
}
void Kit_ErrorGet(u32* pluginId, u32* code) {
  if (pluginId) *pluginId = sErrorPlugin;
  if (code) *code = sErrorCode;
}

void* Kit_MemAlloc(u32 size) { return std::malloc(size ? size : 1); }
void Kit_MemFree(void* block) { std::free(block); }

namespace {
// Both mode numbers describe the host's one picture; 60 is the one the
// program's start-up selects.
bool KnownVideoMode(int mode) { return mode == 0 || mode == KIT_VIDEO_MODE_PROGRAM; }
}  // namespace

int Kit_VideoModeSet(int mode) {
  if (!KnownVideoMode(mode)) return 0;
  sVideoMode = mode;
  return 1;
}
int Kit_VideoModeGet() { return sVideoMode; }
int Kit_VideoModeGetInfo(int mode, KitVideoMode* out) {
  if (!KnownVideoMode(mode) || !out) return 0;
  *out = KitVideoMode{640, 448, 0};
  return 1;
}

int Kit_AttachPlugin(KitPluginId plugin, u32) {
  if (plugin < 0 || plugin >= KIT_PLUGIN_COUNT) return 0;
  sAttached[plugin] = 1;
  return 1;
}
int Kit_IsPluginAttached(KitPluginId plugin) {
  return plugin >= 0 && plugin < KIT_PLUGIN_COUNT ? sAttached[plugin] : 0;
}

void Kit_Complain(const char* fmt, ...) {
  char text[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  Sys_Warnf("kit: %s\n", text);
}
