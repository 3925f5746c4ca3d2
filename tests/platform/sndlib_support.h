// Fixtures of the streaming-sound library's tests: a clean library with
// the trace off, samples put into sound memory, tones made and measured,
// and a loader that answers data requests from files held in memory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/resample.h"
#include "platform/sndlib.h"
#include "platform/sys.h"

namespace sndtest {

inline constexpr f64 kPi = 3.14159265358979323846;

// A tone of `hz` sampled at `rate` (a chirp up to sweepTo when given).
inline std::vector<i16> Tone(f64 hz, u32 rate, size_t count, f64 amplitude, f64 sweepTo = 0.0) {
  std::vector<i16> s(count);
  f64 phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const f64 f = sweepTo > 0.0 ? hz + (sweepTo - hz) * static_cast<f64>(i) / static_cast<f64>(count) : hz;
    phase += 2.0 * kPi * f / rate;
    s[i] = static_cast<i16>(std::lround(amplitude * Resample_Sin(phase)));
  }
  return s;
}

// Signal-to-noise ratio of b against a over [from, count), in dB.
inline f64 Snr(const std::vector<i16>& a, const std::vector<i16>& b, size_t count, size_t from = 0) {
  f64 signal = 0.0, noise = 0.0;
  for (size_t i = from; i < count; ++i) {
    signal += static_cast<f64>(a[i]) * a[i];
    const f64 d = static_cast<f64>(a[i]) - b[i];
    noise += d * d;
  }
  return 10.0 * std::log10(signal / (noise > 0.0 ? noise : 1e-9));
}

inline f64 Rms(const std::vector<i16>& s, size_t from, size_t step) {
  f64 sum = 0.0;
  size_t n = 0;
  for (size_t i = from; i < s.size(); i += step, ++n) sum += static_cast<f64>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<f64>(n ? n : 1));
}

// A clean library with a sample table of 16 and the trace off.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    SOUND_Init();
    SOUND_Command(SOUND_CMD_SAMPLE_COUNT, {16});
    SOUND_FlushCommands(0);
  }
  void TearDown() override { Sys_SetTraceEnabled(true); }

  // Puts encoded frames at address and patches them as sample `index`.
  void PutSample(i32 index, u32 address, const std::vector<u8>& frames) {
    ASSERT_EQ(SOUND_WriteSoundMemory(address, frames.data(), static_cast<u32>(frames.size())), 1);
    SOUND_PatchMSH(index, address);
    SOUND_FlushCommands(0);
  }
  void Play(i32 sample, i32 channel, i32 left, i32 right, i32 pitch) {
    SOUND_Command(SOUND_CMD_PLAY_EXTRA, {sample, channel, left, right, pitch, 0, 0, 0});
    SOUND_FlushCommands(0);
  }
  // Runs steps, returning the interleaved output.
  static std::vector<i16> Run(int steps) {
    std::vector<i16> out(static_cast<size_t>(steps) * 2 * SOUND_STEP_FRAMES);
    for (int i = 0; i < steps; ++i) SOUND_ServerAdvance(out.data() + static_cast<size_t>(i) * 2 * SOUND_STEP_FRAMES);
    return out;
  }
  static std::vector<i16> Side(const std::vector<i16>& stereo, int side) {
    std::vector<i16> s(stereo.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = stereo[2 * i + static_cast<size_t>(side)];
    return s;
  }
};

// Answers data requests from files held in memory, as the game's loader
// does from the disc: reads each entry's chunk at its offset (short at the
// file's end), moves the whole request to the staging area and
// acknowledges it, naming unreadable entries and short ones.
class TestLoader {
 public:
  std::map<i32, std::vector<u8>> files;  // by slot
  std::set<i32> unreadable;              // slots whose reads fail
  std::vector<SoundRequest> taken;       // every request answered

  // -> true when a request was answered.
  bool Answer() {
    SoundRequest r{};
    if (!SOUND_PollRequest(&r)) return false;
    taken.push_back(r);
    std::vector<u8> buffer(r.size, 0);
    const i32 count = (r.last - r.first + SOUND_REQUEST_ENTRIES) % SOUND_REQUEST_ENTRIES + 1;
    u32 at = 0, failed = 0;
    std::vector<i32> shortPairs;
    for (i32 k = 0; k < count; ++k) {
      const i32 ri = (r.first + k) % SOUND_REQUEST_ENTRIES;
      const SoundRequestEntry& e = r.entries[ri];
      const std::vector<u8>& file = files[e.slot];
      if (unreadable.count(e.slot)) {
        failed |= 1u << ri;
      } else {
        const u32 have = e.offset < file.size() ? static_cast<u32>(file.size()) - e.offset : 0;
        const u32 n = have < e.chunk ? have : e.chunk;
        if (n) std::memcpy(buffer.data() + at, file.data() + e.offset, n);
        if (n < e.chunk) {
          shortPairs.push_back(ri);
          shortPairs.push_back(static_cast<i32>(n));
        }
      }
      at += (e.chunk + 2047u) & ~2047u;
    }
    SOUND_TransferDataToIOP(buffer.data(), r.iopAddress, r.size, 1);
    std::vector<i32> args = {r.id, r.sequence, static_cast<i32>(failed)};
    for (size_t i = 0; i < shortPairs.size() && i < 6; ++i) args.push_back(shortPairs[i]);
    Ack(args);
    SOUND_FlushCommands(1);
    return true;
  }

  static void Ack(const std::vector<i32>& a) {
    switch (a.size()) {
      case 3: SOUND_Command(SOUND_CMD_ACK_REQUEST, {a[0], a[1], a[2]}); break;
      case 5: SOUND_Command(SOUND_CMD_ACK_REQUEST, {a[0], a[1], a[2], a[3], a[4]}); break;
      case 7: SOUND_Command(SOUND_CMD_ACK_REQUEST, {a[0], a[1], a[2], a[3], a[4], a[5], a[6]}); break;
      default: SOUND_Command(SOUND_CMD_ACK_REQUEST, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]}); break;
    }
  }
};

}  // namespace sndtest
