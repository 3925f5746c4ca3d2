// audiobuild wavstats IN.wav [--block FRAMES] [--from-block N] [--to-block N] [--min-rms DB]
//     The RMS and peak of each window of a 16-bit WAV (one second by
//     default, or FRAMES frames), per side, in dBFS, one line each:
//     "INDEX FIRST_FRAME RMS_LEFT RMS_RIGHT PEAK_LEFT PEAK_RIGHT", then the
//     quietest window and the median window RMS (both sides together). --from-block skips the first N blocks of 800
//     frames (the library's server steps, as the audio log counts them);
//     --to-block ends the file at block N.
//     With --min-rms, exits 1 when a whole window's RMS (both sides
//     together) lies below DB.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audiobuild/commands.h"
#include "audiobuild/wav.h"
#include "platform/sndlib.h"

int Command_WavStats(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: audiobuild wavstats IN.wav [--block FRAMES] [--from-block N] [--to-block N] [--min-rms DB]\n");
    return 2;
  }
  long block = 0, fromBlock = 0, toBlock = -1;
  bool checked = false;
  f64 minRms = 0.0;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    char* end = nullptr;
    if (a == "--block") block = std::strtol(argv[i + 1], &end, 10);
    else if (a == "--from-block") fromBlock = std::strtol(argv[i + 1], &end, 10);
    else if (a == "--to-block") toBlock = std::strtol(argv[i + 1], &end, 10);
    else if (a == "--min-rms") minRms = std::strtod(argv[i + 1], &end), checked = true;
    if (!end || *end != '\0' || block < 0 || fromBlock < 0 || (a == "--to-block" && toBlock < 0)) {
      std::fprintf(stderr, "audiobuild: wavstats: bad option %s %s\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  if ((argc - 3) % 2 != 0) {
    std::fprintf(stderr, "audiobuild: wavstats: an option without its value\n");
    return 2;
  }
  WavData wav;
  std::string error;
  if (!Wav_Read(argv[2], &wav, &error)) {
    std::fprintf(stderr, "audiobuild: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  const size_t channels = wav.channels == 2 ? 2 : 1;
  const size_t toFrame = static_cast<size_t>(toBlock) * SOUND_STEP_FRAMES;
  if (toBlock >= 0 && toFrame * channels < wav.samples.size()) wav.samples.resize(toFrame * channels);
  const size_t window = block > 0 ? static_cast<size_t>(block) : wav.rate;
  const size_t skip = static_cast<size_t>(fromBlock) * SOUND_STEP_FRAMES;
  const std::vector<WavLevel> levels = Wav_Levels(wav, skip, window);
  size_t quietest = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const WavLevel& l = levels[i];
    std::printf("%zu %zu %.1f %.1f %.1f %.1f\n", i, l.firstFrame, l.rmsLeft, l.rmsRight, l.peakLeft, l.peakRight);
    if (l.rms < levels[quietest].rms) quietest = i;
  }
  if (levels.empty()) {
    std::printf("no whole window\n");
    return checked ? 1 : 0;
  }
  std::vector<f64> sorted;
  for (const WavLevel& l : levels) sorted.push_back(l.rms);
  std::sort(sorted.begin(), sorted.end());
  std::printf("windows %zu, quietest %zu at %.1f dBFS, median %.1f dBFS\n", levels.size(), quietest,
              levels[quietest].rms, sorted[sorted.size() / 2]);
  return checked && levels[quietest].rms < minRms ? 1 : 0;
}
