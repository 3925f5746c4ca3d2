// audiobuild: our ADPCM encoder.
//
//   audiobuild encode IN.wav OUT.adp [--rate HZ] [--loop FRAME] [--repeat] [--no-end]
//       Encodes the first channel of a 16-bit PCM WAV file, resampled to HZ
//       when given, into 16-byte frames: the end flag on the last frame
//       (unless --no-end), the repeat flag with it (--repeat) and the
//       loop-start flag on frame FRAME (--loop).
//   audiobuild decode IN.adp OUT.wav [--rate HZ]
//       Decodes frames (from a zero history, flags not followed) into a
//       mono WAV file of HZ (default 22050).
//   audiobuild bank EFFECTS.txt OUT.MSH OUT.MSB
//       The effects bank (docs/formats/sfxbank.md) from a list of one line
//       per effect id 0-58: "ID NAME RECIPE" (docs/formats/sfxrecipe.md),
//       synthesized at 22,050 Hz and encoded; the body must fit 1,400,000
//       bytes and, with the six voice buffers, sound memory.
//   audiobuild trackset OUT.MIH OUT.MIB RATE BLOCK "RECIPE"
//       A stereo track set (docs/formats/trackset.md) of RATE Hz in rows of
//       BLOCK bytes per track: the recipe rendered once per side (noise
//       seeded 1 left, 2 right), each track's last frame flagged end.
//   audiobuild score SCORE.txt OUT.MIH OUT.MIB       (audiobuild_score.cpp)
//   audiobuild wavstats IN.wav [OPTIONS]             (audiobuild_wavstats.cpp)
//   audiobuild gamecheck IN.wav AUDIO.LOG GAME.LOG   (audiobuild_gamecheck.cpp)
//   audiobuild speechcheck SPOKEN.wav MUTED.wav GAME.LOG TEXTS.txt
//                                                    (audiobuild_speechcheck.cpp)
//   audiobuild headerseeds fuzz/corpus               (audiobuild_headerseeds.cpp)
//   audiobuild speechfile LIST OUT.DIR OUT.BIN [--cache DIR]   (audiobuild_speechfile.cpp)
//   audiobuild organpa LIST SPOKEN.txt OUT.DIR OUT.BIN [--cache DIR] [--seeds DIR]
//                                                    (audiobuild_organpa.cpp)
//   audiobuild tone OUT.wav
//       The voice chat's test microphone: two seconds of a 440 Hz sine at
//       8,000 Hz, mono, half of full scale.
//   audiobuild seeds OUTDIR
//       The seed corpus of the fuzz target "adpcm" (see fuzz/adpcm_fuzz.cpp):
//       a looped tone, a one-shot chirp, a loop whose start lies after its
//       end, and frames with out-of-range shifts and filters.
//
// Outputs are written to a temporary name and renamed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/commands.h"
#include "audiobuild/resample.h"
#include "audiobuild/synth.h"
#include "audiobuild/wav.h"
#include "platform/sndlib.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: audiobuild encode IN.wav OUT.adp [--rate HZ] [--loop FRAME] [--repeat] [--no-end]\n"
               "       audiobuild decode IN.adp OUT.wav [--rate HZ]\n"
               "       audiobuild bank EFFECTS.txt OUT.MSH OUT.MSB\n"
               "       audiobuild trackset OUT.MIH OUT.MIB RATE BLOCK RECIPE\n"
               "       audiobuild score SCORE.txt OUT.MIH OUT.MIB\n"
               "       audiobuild wavstats IN.wav [--block FRAMES] [--from-block N] [--to-block N] [--min-rms DB]\n"
               "       audiobuild gamecheck IN.wav AUDIO.LOG GAME.LOG\n"
               "       audiobuild speechcheck SPOKEN.wav MUTED.wav GAME.LOG TEXTS.txt\n"
               "       audiobuild headerseeds CORPUS\n"
               "       audiobuild speechfile LIST OUT.DIR OUT.BIN [--cache DIR]\n"
               "       audiobuild organpa LIST SPOKEN.txt OUT.DIR OUT.BIN [--cache DIR] [--seeds DIR]\n"
               "       audiobuild seeds OUTDIR\n");
  return 2;
}

bool WriteFile(const fs::path& path, const std::vector<u8>& bytes) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

bool Number(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

std::vector<i16> Tone(f64 hz, u32 rate, size_t count, f64 amplitude, f64 sweepTo = 0.0) {
  std::vector<i16> s(count);
  f64 phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const f64 f = sweepTo > 0.0 ? hz + (sweepTo - hz) * static_cast<f64>(i) / static_cast<f64>(count) : hz;
    phase += 2.0 * 3.14159265358979323846 * f / rate;
    s[i] = static_cast<i16>(amplitude * Resample_Sin(phase));
  }
  return s;
}

// A fuzz input: pitch (LE16), the sample's offset (LE32), then the sound
// memory's first bytes.
std::vector<u8> Seed(u16 pitch, u32 offset, const std::vector<u8>& memory) {
  std::vector<u8> out(6 + memory.size());
  WriteLE16(out.data(), pitch);
  WriteLE32(out.data() + 2, offset);
  for (size_t i = 0; i < memory.size(); ++i) out[6 + i] = memory[i];
  return out;
}

int Seeds(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::vector<i16> tone = Tone(440.0, 22050, 28 * 40, 12000.0);
  AdpcmEncodeOptions looped;
  looped.repeat = true;
  looped.loopStartFrame = 10;
  const std::vector<u8> loop = Adpcm_Encode(tone.data(), tone.size(), looped);
  const std::vector<i16> chirp = Tone(200.0, 22050, 28 * 60, 20000.0, 6000.0);
  const std::vector<u8> once = Adpcm_Encode(chirp.data(), chirp.size());
  // A loop whose start flag comes after its repeat frame: the jump goes
  // back to the sample's first frame.
  std::vector<u8> late = loop;
  late[10 * 16 + 1] = 0;
  late.resize(late.size() + 32, 0);
  late[late.size() - 31] = ADPCM_FLAG_LOOP_START;
  // Shifts 13-15 and filters 5-15, full-scale nibbles, repeat on every frame.
  std::vector<u8> wild(16 * 16);
  for (int f = 0; f < 16; ++f) {
    wild[static_cast<size_t>(f) * 16] = static_cast<u8>((f << 4) | (15 - f));
    wild[static_cast<size_t>(f) * 16 + 1] = static_cast<u8>(f & 7);
    for (int b = 2; b < 16; ++b) wild[static_cast<size_t>(f) * 16 + static_cast<size_t>(b)] = static_cast<u8>(0x7F + f * b);
  }
  const struct {
    const char* name;
    std::vector<u8> bytes;
  } seeds[] = {
      {"looped_tone.bin", Seed(1881, 0, loop)},
      {"one_shot_chirp.bin", Seed(4096, 0, once)},
      {"fast_from_offset.bin", Seed(16383, 160, once)},
      {"late_loop_start.bin", Seed(2048, 0, late)},
      {"wild_frames.bin", Seed(7000, 48, wild)},
  };
  for (const auto& s : seeds) {
    if (!WriteFile(dir / s.name, s.bytes)) {
      std::fprintf(stderr, "audiobuild: cannot write %s\n", (dir / s.name).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

constexpr u32 kBankLimit = 1400000;
constexpr u32 kVoiceBuffers = 172032;  // the commentary's 49,152 and five of 24,576
constexpr u32 kSampleBase = 0x70810;

int Bank(const char* listPath, const fs::path& headerPath, const fs::path& bodyPath) {
  std::ifstream in(listPath);
  if (!in) {
    std::fprintf(stderr, "audiobuild: cannot read %s\n", listPath);
    return 1;
  }
  std::vector<BankEffect> effects;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    long id = -1;
    std::string name, rest;
    words >> id >> name;
    std::getline(words, rest);
    SynthRecipe recipe;
    std::string error;
    if (id != static_cast<long>(effects.size())) error = "ids must run 0, 1, 2 ... in order";
    else if (!Synth_ParseRecipe(rest, &recipe, &error)) error = "recipe: " + error;
    if (!error.empty()) {
      std::fprintf(stderr, "audiobuild: %s:%d: %s\n", listPath, lineNumber, error.c_str());
      return 1;
    }
    effects.push_back({Synth_Render(recipe, static_cast<u32>(id) + 1), recipe.loop});
  }
  if (effects.size() != 59) {
    std::fprintf(stderr, "audiobuild: %s: %zu effects, 59 wanted\n", listPath, effects.size());
    return 1;
  }
  std::vector<u8> header, body;
  Bank_Write(effects, &header, &body);
  if (body.size() > kBankLimit || kSampleBase + body.size() + 64 + kVoiceBuffers > SOUND_MEMORY_SIZE) {
    std::fprintf(stderr, "audiobuild: the bank's %zu bytes do not fit\n", body.size());
    return 1;
  }
  if (!WriteFile(headerPath, header) || !WriteFile(bodyPath, body)) {
    std::fprintf(stderr, "audiobuild: cannot write the bank\n");
    return 1;
  }
  return 0;
}

int TrackSet(const fs::path& headerPath, const fs::path& bodyPath, const char* rateText, const char* blockText,
             const char* recipeText) {
  long rate = 0, block = 0;
  SynthRecipe recipe;
  std::string error;
  if (!Number(rateText, 8000, 48000, &rate) || !Number(blockText, 2048, 0x20000, &block) || block % 2048 ||
      !Synth_ParseRecipe(recipeText, &recipe, &error)) {
    std::fprintf(stderr, "audiobuild: trackset: bad rate, block or recipe %s\n", error.c_str());
    return 1;
  }
  // The recipe is written for 22,050 Hz; other rates resample it.
  std::vector<std::vector<i16>> tracks;
  for (u32 seed : {1u, 2u}) {
    std::vector<i16> s = Synth_Render(recipe, seed);
    if (rate != SYNTH_RATE) s = Resample(s.data(), s.size(), SYNTH_RATE, static_cast<u32>(rate));
    tracks.push_back(std::move(s));
  }
  std::vector<u8> header, body;
  TrackSet_Write(tracks, static_cast<u32>(rate), static_cast<u32>(block), &header, &body);
  if (!WriteFile(headerPath, header) || !WriteFile(bodyPath, body)) {
    std::fprintf(stderr, "audiobuild: cannot write the track set\n");
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "seeds" && argc == 3) return Seeds(argv[2]);
  if (command == "bank" && argc == 5) return Bank(argv[2], argv[3], argv[4]);
  if (command == "trackset" && argc == 7) return TrackSet(argv[2], argv[3], argv[4], argv[5], argv[6]);
  if (command == "score") return Command_Score(argc, argv);
  if (command == "wavstats") return Command_WavStats(argc, argv);
  if (command == "gamecheck") return Command_GameCheck(argc, argv);
  if (command == "speechcheck") return Command_SpeechCheck(argc, argv);
  if (command == "headerseeds") return Command_HeaderSeeds(argc, argv);
  if (command == "speechfile") return Command_SpeechFile(argc, argv);
  if (command == "organpa") return Command_OrganPA(argc, argv);
  if (command == "tone" && argc == 3) {
    // The voice chat's test microphone: two seconds of 440 Hz at 8,000 Hz.
    if (!Wav_Write(argv[2], Wav_Tone(8000, 440.0, 2.0, 0.5))) {
      std::fprintf(stderr, "audiobuild: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if ((command != "encode" && command != "decode") || argc < 4) return Usage();
  long rate = 0, loop = -1;
  bool repeat = false, end = true;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rate" && i + 1 < argc && Number(argv[i + 1], 1, 384000, &rate)) {
      ++i;
    } else if (a == "--loop" && i + 1 < argc && Number(argv[i + 1], 0, 1L << 24, &loop)) {
      ++i;
    } else if (a == "--repeat") {
      repeat = true;
    } else if (a == "--no-end") {
      end = false;
    } else {
      return Usage();
    }
  }
  if (command == "encode") {
    WavData wav;
    std::string error;
    if (!Wav_Read(argv[2], &wav, &error)) {
      std::fprintf(stderr, "audiobuild: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    std::vector<i16> mono(wav.samples.size() / wav.channels);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = wav.samples[i * wav.channels];
    if (rate > 0) mono = Resample(mono.data(), mono.size(), wav.rate, static_cast<u32>(rate));
    AdpcmEncodeOptions options;
    options.end = end;
    options.repeat = repeat;
    options.loopStartFrame = static_cast<i32>(loop);
    if (!WriteFile(argv[3], Adpcm_Encode(mono.data(), mono.size(), options))) {
      std::fprintf(stderr, "audiobuild: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "audiobuild: cannot open %s\n", argv[2]);
    return 1;
  }
  const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavData wav;
  wav.rate = rate > 0 ? static_cast<u32>(rate) : 22050;
  wav.channels = 1;
  wav.samples = Adpcm_DecodeAll(bytes.data(), bytes.size());
  if (!WriteFile(argv[3], Wav_Build(wav))) {
    std::fprintf(stderr, "audiobuild: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
