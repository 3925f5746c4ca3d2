// Fuzz target of the ADPCM sample walk and the frame decoder: the input is
// a pitch (LE16), a start offset (LE32) and then sound memory's first
// bytes. The bytes are decoded frame by frame, then played as a sample
// from the offset (rounded down to a frame) with whatever flags they hold
// for 60 s of server steps (or until the channel falls idle), once mixing
// and once with the null step. Every step ends, nothing reads past sound
// memory, and both walks leave the channel in the same state at every step
// and fall idle at the same step.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/sndlib.h"
#include "platform/sys.h"

namespace {

constexpr int kSteps = 3600;  // 60 s

// -> the steps walked.
int Walk(const uint8_t* data, size_t size, bool produce, SoundChannelState* states) {
  SOUND_Init();
  const u16 pitch = static_cast<u16>(data[0] | (data[1] << 8));
  const u32 offset = static_cast<u32>(data[2]) | (static_cast<u32>(data[3]) << 8) |
                     (static_cast<u32>(data[4]) << 16) | (static_cast<u32>(data[5]) << 24);
  const u8* memory = data + 6;
  const u32 bytes = static_cast<u32>(size - 6 < SOUND_MEMORY_SIZE ? size - 6 : SOUND_MEMORY_SIZE);
  if (bytes) SOUND_WriteSoundMemory(0, memory, bytes);
  SOUND_Command(SOUND_CMD_SAMPLE_COUNT, {1});
  SOUND_PatchMSH(0, bytes ? (offset % bytes) & ~15u : 0);
  SOUND_Command(SOUND_CMD_PLAY, {0, 0, 4096, 4096, static_cast<i32>(pitch & 0x3FFF), 0, 0});
  SOUND_FlushCommands(0);
  static i16 out[2 * SOUND_STEP_FRAMES];
  for (int step = 0; step < kSteps; ++step) {
    SOUND_ServerAdvance(produce ? out : nullptr);
    SoundSnapshot s;
    SOUND_GetSnapshot(&s);
    if (s.channels[0].frame > SOUND_MEMORY_SIZE - ADPCM_FRAME_BYTES) std::abort();
    states[step] = s.channels[0];
    if (s.channels[0].status == 0) return step + 1;  // idle: nothing moves any more
  }
  return kSteps;
}

SoundChannelState gMixed[kSteps], gNull[kSteps];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  Sys_SetTraceEnabled(false);
  // The frame decoder over every whole frame, history carried.
  i32 history[2] = {0, 0};
  i16 samples[ADPCM_FRAME_SAMPLES];
  for (size_t at = 6; at + ADPCM_FRAME_BYTES <= size; at += ADPCM_FRAME_BYTES) Adpcm_DecodeFrame(data + at, history, samples);
  const int mixed = Walk(data, size, true, gMixed);
  const int null = Walk(data, size, false, gNull);
  if (mixed != null) std::abort();
  for (int step = 0; step < mixed; ++step)
    if (!(gMixed[step] == gNull[step])) std::abort();
  return 0;
}
