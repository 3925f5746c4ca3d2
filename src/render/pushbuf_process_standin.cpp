// Stand-in for the push-buffer interpreter and its view constants until
// they exist: the process operation plays nothing, the view changes
// nothing, and the vector units' data memories are plain host arrays the
// batch code can clear and read.
#include <cstring>

#include "render/pushbuf.h"

namespace {

// VU0 (256 qwords) and VU1 (1,024 qwords) data memory; for the run.
alignas(16) u8 sVu0[256 * 16];
alignas(16) u8 sVu1[1024 * 16];

}  // namespace

void PushBuf_Process(CPushBuffer*) {}

void PushBuf_SetView(KitCamera* camera) {
  if (camera) gPushBufGlobals.currentCamera = camera;
}

void PushBuf_CopyToVuMemory(const void* source, u32 vuQword, u32 count, int vu1) {
  u8* memory = vu1 ? sVu1 : sVu0;
  const u32 qwords = vu1 ? 1024 : 256;
  if (!source || vuQword >= qwords || count > qwords - vuQword) return;
  std::memcpy(memory + 16 * vuQword, source, 16ull * count);
}

u8* PushBuf_GetVuDataMemory(int vu1) { return vu1 ? sVu1 : sVu0; }
