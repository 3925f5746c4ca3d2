// Fuzz target of the track-set header checks: the input is an arbitrary
// ".MIH". An accepted header has 2-16 tracks, all their words present, a
// rate of 8,000-48,000 Hz and a block size that is a non-zero multiple of
// 2,048 whose stream buffer stays below the effects bank.
#include <cstdint>
#include <cstdlib>

#include "platform/sys.h"
#include "sound/music.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sys_SetTraceEnabled(false);
  u32 block = 0, rate = 0, tracks = 0;
  const u32 n = static_cast<u32>(size < 0x10000 ? size : 0x10000);
  if (Music_CheckHeader(size ? data : nullptr, n, &block, &rate, &tracks)) return 0;
  if (tracks < 2 || tracks > 16 || n < 4 * (MUSIC_HEADER_WORDS + tracks)) std::abort();
  if (rate < 8000 || rate > 48000) std::abort();
  if (block == 0 || block % 2048) std::abort();
  if (AUDIO_SOUND_MEMORY_START + u64{2} * tracks * block > AUDIO_SAMPLE_BASE) std::abort();
  return 0;
}
