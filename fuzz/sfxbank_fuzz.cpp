// Fuzz target of the effects bank's header checks: the input is the body's
// size (LE32) and then an arbitrary header. The plan never keeps more than
// 62 samples, and every sample it patches is 16-byte aligned and lies
// inside the body and sound memory.
#include <cstdint>
#include <cstdlib>

#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/sfx.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  Sys_SetTraceEnabled(false);
  const u32 bodySize = ReadLE32(data);
  SfxBankPlan plan;
  const int ok = Sfx_PlanBank(data + 4, static_cast<u32>(size - 4), bodySize, AUDIO_SAMPLE_BASE, SOUND_MEMORY_SIZE,
                              &plan, 1);
  if (!ok && (size - 4 >= SFXBANK_HEADER_BYTES || plan.count != 0)) std::abort();
  if (plan.count < 0 || plan.count > SFX_BANK_MAX) std::abort();
  for (i32 i = 0; i < plan.count; ++i) {
    const SfxBankEntry& e = plan.entries[i];
    if (!e.patched) continue;
    if (e.size % 16 || e.offset % 16) std::abort();
    if (u64{e.offset} + e.size > bodySize) std::abort();
    if (u64{AUDIO_SAMPLE_BASE} + e.offset + e.size > SOUND_MEMORY_SIZE) std::abort();
  }
  return 0;
}
