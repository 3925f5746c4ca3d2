/*
 * Routes sound blocks to the one sink held in gOut and provides the ring that carries them to the
 * device callback. Each open call closes the previous sink first, so kind, file and counts start
 * afresh. AudioOut_Submit then either appends the block to the WAV file or passes it to the device
 * half, which pushes it into the ring for the callback to pull. The ring's two sides share only
 * atomic counters and the sample slots, so neither takes a lock.
 */
#include "platform/audioout.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/sys.h"

// The output chosen at start: opened by the program entry, closed after
// the main loop; never saved.
namespace {
struct Output {
  AudioOutKind kind = AUDIOOUT_NULL;
  std::FILE* wav = nullptr;
  u32 frames = 0;
  AudioOutCounts counts{};
} gOut;

constexpr u32 kBlockBytes = AUDIOOUT_BLOCK_FRAMES * 2 * 2;
}  // namespace

// The device half (audioout_device.cpp).
int AudioDevice_Open();
void AudioDevice_Close(AudioOutCounts* counts);
void AudioDevice_Submit(const i16* block, AudioOutCounts* counts);

void AudioOut_WavHeader(u8 out[AUDIOOUT_WAV_HEADER_BYTES], u32 frames, u32 rate, u16 channels) {
  // Two bytes per sample: one 800-frame stereo block gives 3200 data bytes and a RIFF size of
  // 3236, which leaves out the first 8 header bytes.
  const u32 data = frames * channels * 2u;
  std::memcpy(out, "RIFF", 4);
  WriteLE32(out + 4, 36 + data);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  WriteLE32(out + 16, 16);
  WriteLE16(out + 20, 1);  // PCM
  WriteLE16(out + 22, channels);
  WriteLE32(out + 24, rate);
  WriteLE32(out + 28, rate * channels * 2u);
  WriteLE16(out + 32, static_cast<u16>(channels * 2));
  WriteLE16(out + 34, 16);
  std::memcpy(out + 36, "data", 4);
  WriteLE32(out + 40, data);
}

void AudioOut_OpenNull() {
  AudioOut_Close();
  gOut.kind = AUDIOOUT_NULL;
}

int AudioOut_OpenWav(const char* path) {
  AudioOut_Close();
  std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
  u8 header[AUDIOOUT_WAV_HEADER_BYTES];
  // A header for zero frames goes out first, so the file is a valid empty WAV before any block;
  // the flush brings out a write error here.
  AudioOut_WavHeader(header, 0, 48000, 2);
  if (!f || std::fwrite(header, 1, sizeof(header), f) != sizeof(header) || std::fflush(f) != 0) {
    Sys_Warnf("vardle: cannot write the audio dump %s\n", path ? path : "(none)");
    if (f) std::fclose(f);
    return 0;
  }
  gOut.kind = AUDIOOUT_WAV;
  gOut.wav = f;
  gOut.frames = 0;
  return 1;
}

int AudioOut_OpenDevice() {
  AudioOut_Close();
  if (!AudioDevice_Open()) return 0;
  gOut.kind = AUDIOOUT_DEVICE;
  return 1;
}

void AudioOut_Close() {
  if (gOut.kind == AUDIOOUT_WAV && gOut.wav) std::fclose(gOut.wav);
  // Must precede the reset: the device half reads the drop count from these counts and stores its
  // totals there.
  if (gOut.kind == AUDIOOUT_DEVICE) AudioDevice_Close(&gOut.counts);
  gOut = Output{};
}

AudioOutKind AudioOut_GetKind() { return gOut.kind; }
bool AudioOut_WantsSamples() { return gOut.kind != AUDIOOUT_NULL; }
AudioOutCounts AudioOut_GetCounts() { return gOut.counts; }

void AudioOut_Submit(const i16* block) {
  if (gOut.kind == AUDIOOUT_DEVICE) {
    ++gOut.counts.submitted;
    AudioDevice_Submit(block, &gOut.counts);
    return;
  }
  if (gOut.kind != AUDIOOUT_WAV || !gOut.wav) return;
  ++gOut.counts.submitted;
  u8 bytes[kBlockBytes];
  // Writing each sample low byte first keeps the file little-endian on any host; -2 becomes FE FF.
  for (int i = 0; i < AUDIOOUT_BLOCK_FRAMES * 2; ++i) WriteLE16(bytes + 2 * i, static_cast<u16>(block[i]));
  std::FILE* f = gOut.wav;
  gOut.frames += AUDIOOUT_BLOCK_FRAMES;
  // The sizes follow every block, so the file is whole whenever the run
  // stops, a halt included.
  u8 header[AUDIOOUT_WAV_HEADER_BYTES];
  AudioOut_WavHeader(header, gOut.frames, 48000, 2);
  bool ok = std::fwrite(bytes, 1, sizeof(bytes), f) == sizeof(bytes);
  // Only the size fields at offsets 4 and 40 are rewritten; the seek back to the end lets the next
  // block append.
  ok = ok && std::fseek(f, 4, SEEK_SET) == 0 && std::fwrite(header + 4, 1, 4, f) == 4;
  ok = ok && std::fseek(f, 40, SEEK_SET) == 0 && std::fwrite(header + 40, 1, 4, f) == 4;
  ok = ok && std::fseek(f, 0, SEEK_END) == 0 && std::fflush(f) == 0;
  if (!ok) {
    Sys_Warnf("vardle: the audio dump could not be written; it stops here\n");
    std::fclose(f);
    gOut.wav = nullptr;
    // With the null kind set, later submits return early and AudioOut_WantsSamples turns false.
    gOut.kind = AUDIOOUT_NULL;
  }
}

// ---- The ring -----------------------------------------------------------------

struct AudioRing {
  i16 blocks[AUDIOOUT_RING_BLOCKS][AUDIOOUT_BLOCK_FRAMES * 2];
  // Both counters only ever count up, and the slot is the counter modulo 16. Unsigned subtraction
  // keeps the depth right across wraparound: head 2 and tail 4294967294 give 4.
  std::atomic<u32> head{0};  // blocks pushed (the producer's)
  std::atomic<u32> tail{0};  // blocks pulled whole (the consumer's)
  int offset = 0;            // frames of the tail block already pulled (the consumer's)
  std::atomic<u32> played{0};
};

AudioRing* AudioRing_Create() { return new AudioRing(); }
void AudioRing_Destroy(AudioRing* ring) { delete ring; }

int AudioRing_Push(AudioRing* ring, const i16* block) {
  const u32 head = ring->head.load(std::memory_order_relaxed);
  // The acquire pairs with the consumer's release of tail, so a slot is overwritten only after its
  // samples were copied out.
  const u32 tail = ring->tail.load(std::memory_order_acquire);
  if (head - tail >= AUDIOOUT_RING_BLOCKS) return 0;
  std::memcpy(ring->blocks[head % AUDIOOUT_RING_BLOCKS], block, sizeof(ring->blocks[0]));
  // Published after the copy, so a consumer that sees the new head also sees the whole block.
  ring->head.store(head + 1, std::memory_order_release);
  return 1;
}

int AudioRing_Pull(AudioRing* ring, i16* out, int frames) {
  int dry = 0;
  while (frames > 0) {
    const u32 tail = ring->tail.load(std::memory_order_relaxed);
    const u32 head = ring->head.load(std::memory_order_acquire);
    if (head == tail) {
      // Only the unfilled rest is silenced: a pull of 1024 frames with one fresh block queued
      // gives 800 frames of sound and 224 of silence.
      std::memset(out, 0, static_cast<size_t>(frames) * 4);
      return 1;
    }
    const int left = AUDIOOUT_BLOCK_FRAMES - ring->offset;
    const int take = frames < left ? frames : left;
    std::memcpy(out, ring->blocks[tail % AUDIOOUT_RING_BLOCKS] + 2 * ring->offset, static_cast<size_t>(take) * 4);
    out += 2 * take;
    frames -= take;
    ring->offset += take;
    // The slot is released only once fully read. Pulling 1024 frames from two fresh blocks frees
    // the first and leaves offset at 224 in the second, which still counts as queued.
    if (ring->offset == AUDIOOUT_BLOCK_FRAMES) {
      ring->offset = 0;
      ring->played.fetch_add(1, std::memory_order_relaxed);
      ring->tail.store(tail + 1, std::memory_order_release);
    }
  }
  return dry;
}

int AudioRing_Queued(const AudioRing* ring) {
  return static_cast<int>(ring->head.load(std::memory_order_acquire) - ring->tail.load(std::memory_order_acquire));
}
u32 AudioRing_BlocksPlayed(const AudioRing* ring) { return ring->played.load(std::memory_order_relaxed); }
