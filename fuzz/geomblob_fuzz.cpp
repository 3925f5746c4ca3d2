// Geometry blobs: models read with the game's plugins (blob checked,
// placed in the device space and relocated), written back, and every mesh
// drawn through the push buffer into a small target, rigid and skinned.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_clump.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

namespace {

// The push buffer as opened, before any input: every input starts from it.
CPushBuffer gOpened;
PushBufGlobals gOpenedGlobals;

bool Registered() {
  Sys_SetTraceEnabled(false);
  Gs_SetDrawLimit(64);  // the target is 64 pixels wide
  Kit_EngineInit(0);
  if (Skin_RegisterPlugin() != 1 || RegisterMaterialIdPlugin() < 0) return false;
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  gOpened = *PushBuf_Get();
  gOpenedGlobals = gPushBufGlobals;
  // An empty batch does what the first batch does once (the microcode, the
  // staging ring and the end tag mapped), so that no input's path depends
  // on coming first.
  PushBuf_BeginBatch();
  PushBuf_EndBatch();
  return true;
}

void DrawAll(KitClump* c) {
  // What the draws of one input change: the device, the buffer's record,
  // the renderer's globals, the interpreter and its skin cache.
  *PushBuf_Get() = gOpened;
  gPushBufGlobals = gOpenedGlobals;
  PushBuf_ResetInterpreter();
  PushBuf_ClearSkinCache();
  Gs_Reset();
  Gs_WriteRegister(GS_FRAME_1, 1ull << 16);  // 64 pixels wide
  Gs_WriteRegister(GS_XYOFFSET_1, static_cast<u64>((2048 - 32) * 16) | static_cast<u64>((2048 - 32) * 16) << 32);
  Gs_WriteRegister(GS_SCISSOR_1, 63ull << 16 | 63ull << 48);
  static Mat4 bones[256];
  static i32 map[256];
  for (int i = 0; i < 256; ++i) {
    Mat4_Identity(&bones[i]);
    bones[i].m[14] = 10;
    map[i] = i % 3 == 2 ? -1 : i;
  }
  KitHierarchy* h = Kit_HierarchyCreate(4);
  for (int pass = 0; pass < 2; ++pass) {
    PushBuf_BeginBatch();
    const f32 view[4][4] = {{-32, 0, 0, 0}, {0, -32, 0, 0}, {0, 0, 1, -1}, {0, 0, 1, 0}};
    u64 q[8];
    std::memcpy(q, view, 64);
    PushBuf_CmdVertexShaderConst(PushBuf_Get(), 6, 4, q);
    RpSkinSetHierarchyMatrices(bones, map);
    for (int i = 0; i < Kit_ClumpCountAtomics(c); ++i) {
      KitAtomic* a = Kit_ClumpGetAtomic(c, i);
      // Command memory holds some thousands of meshes a batch; more halts
      // the renderer by design.
      const MeshTableHeader* t = GeomBlob_GetMeshTable(Kit_AtomicGetGeometry(a), nullptr);
      if (t && t->meshCount > 2000) continue;
      Skin_AtomicSetHierarchy(a, pass ? h : nullptr);
      PushBuf_DrawAtomic(a);
    }
    PushBuf_EndBatch();
  }
  Kit_HierarchyDestroy(h);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = Registered();
  if (!registered) return 0;
  Fuzz_ReadClump(data, size, DrawAll);
  return 0;
}
