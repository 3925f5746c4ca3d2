/*
 * Reads, builds, measures and generates 16-bit PCM sound held in WavData. Wav_Read loads a whole
 * file and hands the bytes to Wav_Parse, which walks the chunks until it meets the samples;
 * Wav_Write saves the image that Wav_Build lays out as a header followed by interleaved samples.
 * Wav_Levels and Wav_Tone work in memory alone, one to measure windows of sound and the other to
 * make a test signal.
 */
#include "audiobuild/wav.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audioout.h"

bool Wav_Parse(const u8* bytes, size_t size, WavData* out, std::string* error) {
  // The reason is optional: a caller may pass a null error.
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  WavData w;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= size) {
    const u32 length = ReadLE32(bytes + at + 4);
    const u8* body = bytes + at + 8;
    const size_t room = size - (at + 8);
    // Tested before the body is read, so the chunk branches may use length freely. The loop
    // condition keeps room from going below zero.
    if (length > room) return fail("a chunk runs past the end of the file");
    if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
      if (length < 16) return fail("a short format chunk");
      if (ReadLE16(body) != 1) return fail("not PCM");
      w.channels = ReadLE16(body + 2);
      w.rate = ReadLE32(body + 4);
      if (ReadLE16(body + 14) != 16) return fail("not 16-bit");
      if (w.channels != 1 && w.channels != 2) return fail("not mono or stereo");
      if (w.rate == 0) return fail("a rate of 0");
      haveFormat = true;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      // The channel count and rate come from the format chunk, so samples met before it could not
      // be described.
      if (!haveFormat) return fail("data before the format");
      // Counts samples over both channels; an odd last byte is dropped.
      const size_t n = length / 2;
      w.samples.resize(n);
      for (size_t i = 0; i < n; ++i) w.samples[i] = static_cast<i16>(ReadLE16(body + 2 * i));
      *out = std::move(w);
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return fail("no data chunk");
}

bool Wav_Read(const std::string& path, WavData* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Wav_Parse(bytes.data(), bytes.size(), out, error);
}

std::vector<u8> Wav_Build(const WavData& wav) {
  // An incomplete last frame is left out, and 0 channels give a header without samples instead of
  // a division by zero.
  const u32 frames = wav.channels ? static_cast<u32>(wav.samples.size() / wav.channels) : 0;
  std::vector<u8> bytes(AUDIOOUT_WAV_HEADER_BYTES + static_cast<size_t>(frames) * wav.channels * 2);
  AudioOut_WavHeader(bytes.data(), frames, wav.rate, wav.channels);
  for (size_t i = 0; i < static_cast<size_t>(frames) * wav.channels; ++i)
    WriteLE16(bytes.data() + AUDIOOUT_WAV_HEADER_BYTES + 2 * i, static_cast<u16>(wav.samples[i]));
  return bytes;
}

bool Wav_Write(const std::string& path, const WavData& wav) {
  const std::vector<u8> bytes = Wav_Build(wav);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

namespace {

// 32768 is 0 dBFS and 16384 about -6. Zero has no logarithm, hence the fixed floor.
f64 Dbfs(f64 value) { return value > 0.0 ? 20.0 * std::log10(value / 32768.0) : -120.0; }

}  // namespace

std::vector<WavLevel> Wav_Levels(const WavData& wav, size_t skip, size_t window) {
  std::vector<WavLevel> out;
  const size_t channels = wav.channels == 2 ? 2 : 1;
  const size_t frames = wav.channels ? wav.samples.size() / channels : 0;
  if (window == 0) return out;
  // A last window that would run past the end is left out: 1000 frames with skip 100 and window
  // 400 give windows at 100 and 500.
  for (size_t first = skip; first + window <= frames; first += window) {
    f64 sum[2] = {0.0, 0.0}, peak[2] = {0.0, 0.0};
    for (size_t f = first; f < first + window; ++f) {
      for (size_t c = 0; c < 2; ++c) {
        const f64 v = wav.samples[f * channels + (c < channels ? c : 0)];
        sum[c] += v * v;
        peak[c] = std::fabs(v) > peak[c] ? std::fabs(v) : peak[c];
      }
    }
    const f64 n = static_cast<f64>(window);
    // The last value averages the squares of both sides over 2n, which differs from averaging the
    // two dB figures.
    out.push_back(WavLevel{first, Dbfs(std::sqrt(sum[0] / n)), Dbfs(std::sqrt(sum[1] / n)), Dbfs(peak[0]),
                           Dbfs(peak[1]), Dbfs(std::sqrt((sum[0] + sum[1]) / (2.0 * n)))});
  }
  return out;
}

WavData Wav_Tone(u32 rate, f64 hz, f64 seconds, f64 amplitude) {
  WavData wav;
  wav.rate = rate;
  wav.channels = 1;
  const size_t n = static_cast<size_t>(seconds * rate);
  wav.samples.resize(n);
  for (size_t i = 0; i < n; ++i)
    wav.samples[i] = static_cast<i16>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
  return wav;
}
