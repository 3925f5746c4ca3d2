// The effects bank: its header checked and patched into the library's
// sample table, its body streamed into sound memory at the sample base.
#include <cstring>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/sfx_local.h"
#include "sound/sound.h"
#include "sound/sound_local.h"
#include "sound/voice.h"

namespace {

// Turns the bank's header into a plan, then carries the plan out. Sfx_PlanBank only reads memory
// and fills the plan, so it can run without the library or the disc. Sfx_LoadBank registers the
// accepted samples first, then streams the body and itself drives the request, transfer and flush
// steps until the stream ends. The address where the load ended then becomes the start of the
// voice-stream buffers, so this must run before those buffers are placed.
constexpr const char* kHeaderFile = "AUDIO\\ENTIRE.MSH";
constexpr const char* kBodyFile = "AUDIO\\ENTIRE.MSB";

}  // namespace

int Sfx_PlanBank(const u8* header, u32 size, u32 bodySize, u32 base, u32 memoryEnd, SfxBankPlan* plan, int report) {
  *plan = SfxBankPlan{};
  // This also protects the subtraction below, which would wrap for a size under 12.
  if (!header || size < SFXBANK_HEADER_BYTES) return 0;
  const u32 given = ReadLE32(header + 8);
  u32 count = given;
  if (count > static_cast<u32>(SFX_BANK_MAX)) {
    if (report) Sys_Trace("audio: effects bank count %u cut to %d", static_cast<unsigned>(count), SFX_BANK_MAX);
    count = SFX_BANK_MAX;
  }
  // Whole records only: a 50-byte header leaves 38 bytes after the first 12, which is 2 records.
  const u32 fit = (size - SFXBANK_HEADER_BYTES) / SFXBANK_RECORD_BYTES;
  if (count > fit) {
    if (report)
      Sys_Trace("audio: effects bank records %u-%u pass the header's end", static_cast<unsigned>(fit),
                static_cast<unsigned>(count - 1));
    count = fit;
  }
  // A damaged count can be any word: the dropped records saturate.
  const u32 dropped = given - count;
  plan->dropped = dropped > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<i32>(dropped);
  plan->count = static_cast<i32>(count);
  for (u32 i = 0; i < count; ++i) {
    const u8* r = header + SFXBANK_HEADER_BYTES + SFXBANK_RECORD_BYTES * i;
    SfxBankEntry& e = plan->entries[i];
    e.size = ReadLE32(r);
    e.rate = ReadLE32(r + 4);
    e.offset = ReadLE32(r + 8);
    e.flags = ReadLE32(r + 12);
    // Summed in 64 bits, since a damaged offset and size could wrap in 32 and pass the range
    // checks.
    const u64 end = u64{e.offset} + e.size;
    const bool ok = e.size % ADPCM_FRAME_BYTES == 0 && e.offset % ADPCM_FRAME_BYTES == 0 && end <= bodySize &&
                    u64{base} + end <= memoryEnd;
    e.patched = ok ? 1 : 0;
    if (!ok) {
      ++plan->refused;
      if (report)
        Sys_Trace("audio: effects bank sample %u not patched (size %u, offset %u)", static_cast<unsigned>(i),
                  static_cast<unsigned>(e.size), static_cast<unsigned>(e.offset));
    } else if (end > plan->bodyEnd) {
      // The cast loses nothing, because an accepted end is at most the 32-bit bodySize.
      plan->bodyEnd = static_cast<u32>(end);
    }
  }
  return 1;
}

void Sfx_LoadBank(i32 mode) {
  if (mode != 0) return;
  static u8 header[AUDIO_HEADER_CAPACITY];
  const u32 size = Audio_ReadHeader(kHeaderFile, header, sizeof(header));
  const i32 bodySize = SkyFS_GetFileSize(SkyFS_MakeDiscPath(kBodyFile));
  SfxBankPlan plan;
  // A missing body counts as 0 bytes, so any sample with a size is refused while the header still
  // yields a plan.
  if (!Sfx_PlanBank(header, size, bodySize > 0 ? static_cast<u32>(bodySize) : 0, AUDIO_SAMPLE_BASE,
                    SOUND_MEMORY_SIZE, &plan, 1)) {
    Sys_Trace("audio: no effects bank (AUDIO\\ENTIRE.MSH)");
    gSfxBank.count = 0;
    // Voice buffers still start where the bank would have ended, clear of
    // the music's buffer.
    Audio_SetNextSoundAddress(AUDIO_SAMPLE_BASE);
  } else {
    gSfxBank.count = plan.count;
    // Each 16-byte ADPCM frame holds 28 samples, played at 22050 Hz: 16000 bytes are 28000
    // samples, about 1.27 seconds. Refused samples get a length too.
    for (i32 i = 0; i < plan.count; ++i)
      gSfxBank.length[i] = 28.0f * static_cast<f32>(plan.entries[i].size) / 16.0f / 22050.0f;
    SOUND_Command(SOUND_CMD_SAMPLE_COUNT, {plan.count});
    for (i32 i = 0; i < plan.count; ++i) {
      // A refused sample keeps its index, so the effect ids after it do not shift.
      if (plan.entries[i].patched) SOUND_PatchMSH(i, AUDIO_SAMPLE_BASE + plan.entries[i].offset);
      SOUND_FlushCommands(0);
    }
    const i32 slot = StreamSlot_Open(SkyFS_MakeDiscPath(kBodyFile), 0);
    if (slot >= 0) StreamSlot_OpenFile(slot);
    SOUND_Command(SOUND_CMD_STREAM_BUFFER, {SFX_STREAM, static_cast<i32>(AUDIO_SAMPLE_BASE), static_cast<i32>(SFX_LOAD_BUFFER)});
    SOUND_PlayStream(slot, SFX_STREAM, 0, 0, 0, 0, SOUND_STREAM_LOAD, 0, 0);
    SOUND_FlushCommands(0);
    AudioStream_SetBlockingOpen(1);
    const int mark = Mem_PushMark();
    // The library takes each piece when the flush applies its
    // acknowledgement, so the loop needs no frame to pass; it ends when
    // the library ends the stream (the body loaded, or unreadable).
    SoundStreamStatus status{};
    int passes = 0;
    while (SOUND_GetStreamStatus(SFX_STREAM, &status) && status.active) {
      // Allows 600 full passes and stops at the start of the next, so a stream that never ends
      // cannot hang the start-up.
      if (passes++ == SFX_LOAD_PASSES) {
        Sys_Trace("audio: effects bank load stopped after %d passes", SFX_LOAD_PASSES);
        break;
      }
      // The order matters: a request is taken and read from disc, then its data is transferred and
      // the acknowledgement queued, then the flush delivers it. Flushing earlier would hold each
      // acknowledgement back a pass.
      AudioStream_ServiceRequests();
      AudioStream_FinishTransfer();
      SOUND_FlushCommands(1);
      SkyFS_ServiceQueue();
    }
    Mem_PopMark(mark);
    AudioStream_SetBlockingOpen(0);
    const u32 end = SOUND_GetLoadEndAddress();
    Audio_SetNextSoundAddress(end);
    StreamSlot_Close(slot);
    SOUND_Command(SOUND_CMD_RELEASE_STREAM, {SFX_STREAM});
    SOUND_FlushCommands(0);
    Sys_Trace("audio: effects bank, %d samples, %u bytes", static_cast<int>(plan.count),
              static_cast<unsigned>(end > AUDIO_SAMPLE_BASE ? end - AUDIO_SAMPLE_BASE : 0));
  }
  // Runs with or without a bank, and after the body's slot is closed, so that slot is free to be
  // reserved too. An entry is -1 once no slot is left.
  for (i32 i = 0; i < SFX_BANK_MAX; ++i) gSfxBank.reservedSlot[i] = StreamSlot_Reserve();
}
