// WAV files for the tools and tests: 16-bit PCM, mono or stereo, any rate.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct WavData {
  u32 rate = 0;
  u16 channels = 0;
  std::vector<i16> samples;  // interleaved
};

// Parses a RIFF/WAVE image: PCM, 16 bits, 1 or 2 channels; other chunks are
// skipped. -> true, or false with the reason in *error.
bool Wav_Parse(const u8* bytes, size_t size, WavData* out, std::string* error);
bool Wav_Read(const std::string& path, WavData* out, std::string* error);
std::vector<u8> Wav_Build(const WavData& wav);
bool Wav_Write(const std::string& path, const WavData& wav);

// The levels of one window of frames, in dBFS (-120 for silence): RMS
// and peak per side (a mono file's right is its left) and the RMS of both
// sides together.
struct WavLevel {
  size_t firstFrame;
  f64 rmsLeft, rmsRight, peakLeft, peakRight, rms;
};
// Whole windows of `window` frames from frame `skip` on.
std::vector<WavLevel> Wav_Levels(const WavData& wav, size_t skip, size_t window);

// A sine tone: `seconds` of `hz` at `rate`, mono, peak `amplitude` of full
// scale (the voice chat's test microphone: 440 Hz at 8,000 Hz).
WavData Wav_Tone(u32 rate, f64 hz, f64 seconds, f64 amplitude);
