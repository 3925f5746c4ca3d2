#include "audiobuild/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audioout.h"

bool Wav_Parse(const u8* bytes, size_t size, WavData* out, std::string* error) {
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
      if (!haveFormat) return fail("data before the format");
      const size_t n = length / 2;
      w.samples.resize(n);
      for (size_t i = 0; i < n; ++i) w.samples[i] = static_cast<i16>(ReadLE16(body + 2 * i));
      *out = std::move(w);
      return true;
    }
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
