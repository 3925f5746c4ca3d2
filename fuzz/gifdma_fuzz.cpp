// GIF packets and DMA chains played on the graphics device. The first byte
// picks the path: even plays the rest as GIF packets, odd copies the rest
// into the scratchpad and plays a DMA chain from its start. Neither may
// write outside the device's memory or fail to end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_buffer.h"
#include "platform/kit/gs.h"

namespace {

// The packets' quadwords: a heap block per input costs more than most
// packets. A longer input than this gets a heap block of its own.
FuzzBuffer gPackets(1u << 20);

}  // namespace

// The device and its address space are made on their first use: made here,
// before any input, so that no input's path depends on coming first.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Nothing draws or copies more than 64 pixels on a side, whatever
  // scissor an input sets, and a chain that loops back on itself ends after
  // 64 tags or 4,096 quadwords: one input costs milliseconds, not seconds.
  Gs_SetDrawLimit(64);
  Gs_SetChainLimit(64, 4096);
  Gs_Reset();
  DevMem_Scratchpad();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Gs_Reset();
  // Keep each input cheap: a small scissor unless the input sets another.
  Gs_WriteRegister(GS_SCISSOR_1, 63ull << 16 | 63ull << 48);
  Gs_WriteRegister(GS_SCISSOR_2, 63ull << 16 | 63ull << 48);
  const uint8_t* body = data + 1;
  size_t n = size - 1;
  if (data[0] % 2 == 0) {
    // The packets as whole quadwords, the last one zero-filled.
    const size_t quads = (n + 15) / 16;
    std::vector<u8> big;
    u8* q = gPackets.Take(quads * 16);
    if (!q) {
      big.assign(quads * 16, 0);
      q = big.data();
    }
    if (n) std::memcpy(q, body, n);
    Gs_PlayGif(reinterpret_cast<const u64*>(q), static_cast<u32>(quads));
  } else {
    u8* pad = DevMem_Scratchpad();
    std::memset(pad, 0, DEV_SCRATCHPAD_SIZE);
    std::memcpy(pad, body, n < DEV_SCRATCHPAD_SIZE ? n : DEV_SCRATCHPAD_SIZE);
    Dma_PlayGifChain(DEV_SCRATCHPAD);
  }
  return 0;
}
