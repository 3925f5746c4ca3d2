// Start-up of the push buffer: its sizes, the GS texture region with its
// two halves, the texture subsystem's lock budget, the command memory, and
// the microcode upload at every batch begin.
#include <cstring>

#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "render/pushbuf.h"

PushBufVramRegion gPushBufVramRegion;

namespace {

// Start-up sizes in bytes: command memory, GS texture region, lock budget,
// largest lockable raster. Defaults until the start-up sets them; no
// budget by default. For the run.
u32 sSizes[4] = {0x48000, 0x2C000, 0, 0x2000};

// Uploads of the push buffer's microcode since start (the marker test
// decides; counted for tests and diagnostics).
u32 sMicrocodeUploads = 0;

}  // namespace

void PushBuf_SetStartupSizes(u32 commandMemory, u32 gsRegion, u32 lockBudget, u32 largestLockable) {
  sSizes[0] = commandMemory;
  sSizes[1] = gsRegion;
  sSizes[2] = lockBudget;
  sSizes[3] = largestLockable;
}

void PushBuf_GetStartupSizes(u32 out[4]) { std::memcpy(out, sSizes, sizeof sSizes); }

int PushBuf_InitVramRegion(u32 sizeWords, u32 base) {
  if (base == 0) {
    // Taken out of the kit's texture cache: the cache starts above it.
    base = Kit_TexCacheGetStart();
    Kit_TexCacheMoveStart(base + ((sizeWords + 2047u) & ~2047u));
  }
  PushBuf_DestroyVramRegion(&gPushBufVramRegion, 0);
  auto* slots = static_cast<PushBufVramSlot*>(Kit_MemAlloc(sizeof(PushBufVramSlot) * PUSHBUF_VRAM_SLOTS));
  if (!slots) return 0;
  const u32 half = sizeWords / 2;
  for (u32 i = 0; i < PUSHBUF_VRAM_SLOTS; ++i) {
    slots[i] = PushBufVramSlot{};
    slots[i].gsBase = base + i * half;
    slots[i].size = half;
  }
  gPushBufVramRegion.slots = slots;
  gPushBufVramRegion.slotCount = PUSHBUF_VRAM_SLOTS;
  gPushBufVramRegion.currentHalf = 0;
  return 1;
}

// The region record is a static one here, so the delete flag has nothing
// further to free.
void PushBuf_DestroyVramRegion(PushBufVramRegion* region, int) {
  if (!region) return;
  Kit_MemFree(region->slots);
  region->slots = nullptr;
  region->slotCount = 0;
}

int PushBuf_Start() {
  BuildTextureUploadChains();
  PushBuf_InitVramRegion(sSizes[1] / 4, Kit_TexCacheGetStart());
  Tex_SetLockBudget(sSizes[2], sSizes[3]);
  return PushBuf_Open(sSizes[0]);
}

void PushBuf_UploadMicrocode() {
  // The kit's pipelines load their own code into the same memories; ours
  // goes back only when someone else's is there. The upload itself is the
  // device's business: our vertex programs run on the host.
  if (Kit_GetVu1CodeMarker() == PUSHBUF_MICROCODE_ID) return;
  ++sMicrocodeUploads;
  Kit_SetVu1CodeMarker(PUSHBUF_MICROCODE_ID);
}

u32 PushBuf_GetMicrocodeUploadCount() { return sMicrocodeUploads; }
