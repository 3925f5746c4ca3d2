// audiobuild headerseeds CORPUS
//     The seed corpora of the fuzz targets "sfxbank" (CORPUS/sfxbank: the
//     body's size, LE32, then a bank header) and "trackset" (CORPUS/
//     trackset: a track-set header), written from banks and track sets this
//     tool makes, each kept as written or with one field changed past a
//     check (see fuzz/sfxbank_fuzz.cpp and fuzz/trackset_fuzz.cpp).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "audiobuild/commands.h"
#include "audiobuild/synth.h"

namespace fs = std::filesystem;

namespace {

void SetWord(std::vector<u8>* bytes, size_t word, u32 value) {
  for (int i = 0; i < 4; ++i) (*bytes)[4 * word + static_cast<size_t>(i)] = static_cast<u8>(value >> (8 * i));
}

bool Write(const fs::path& path, const std::vector<u8>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<i16> Render(const char* recipe, u32 seed) {
  SynthRecipe r;
  std::string error;
  Synth_ParseRecipe(recipe, &r, &error);
  return Synth_Render(r, seed);
}

// A bank seed: the body's size, then the header.
std::vector<u8> BankSeed(u32 bodySize, const std::vector<u8>& header) {
  std::vector<u8> out(4 + header.size());
  SetWord(&out, 0, bodySize);
  for (size_t i = 0; i < header.size(); ++i) out[4 + i] = header[i];
  return out;
}

}  // namespace

int Command_HeaderSeeds(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: audiobuild headerseeds CORPUS\n");
    return 2;
  }
  const fs::path corpus = argv[2];
  std::error_code ec;
  fs::create_directories(corpus / "sfxbank", ec);
  fs::create_directories(corpus / "trackset", ec);
  std::vector<std::pair<fs::path, std::vector<u8>>> seeds;

  // Banks: three effects as written (a click, a knock, a looped murmur),
  // and that bank with a record misaligned, a body cut short, a count
  // above its records, a header cut inside its words; 70 ticks (a count
  // above 62).
  std::vector<BankEffect> three = {{Render("tone f=880 to=1320 ms=60 amp=0.45", 1), false},
                                   {Render("body f=420 ms=80 amp=0.8 cut=3000", 2), false},
                                   {Render("bed ms=200 amp=0.3 cut=1100 loop", 3), true}};
  std::vector<u8> header, body;
  Bank_Write(three, &header, &body);
  const u32 size = static_cast<u32>(body.size());
  seeds.push_back({"sfxbank/three_effects.bin", BankSeed(size, header)});
  std::vector<u8> changed = header;
  SetWord(&changed, 3 + 4 * 1 + 2, 8 + 16);  // the second record's offset off 16
  seeds.push_back({"sfxbank/misaligned_offset.bin", BankSeed(size, changed)});
  seeds.push_back({"sfxbank/body_cut_short.bin", BankSeed(size - 32, header)});
  changed = header;
  SetWord(&changed, 2, 9);
  seeds.push_back({"sfxbank/count_past_records.bin", BankSeed(size, changed)});
  seeds.push_back({"sfxbank/header_cut.bin", BankSeed(size, std::vector<u8>(header.begin(), header.begin() + 10))});
  std::vector<BankEffect> ticks(70, BankEffect{Render("tick f=1500 ms=40 amp=0.4", 4), false});
  Bank_Write(ticks, &header, &body);
  seeds.push_back({"sfxbank/seventy_ticks.bin", BankSeed(static_cast<u32>(body.size()), header)});

  // Track sets: a crowd bed (22,050 Hz) and music (32,000 Hz) as written,
  // then one past each check: 17 tracks, a rate of 7,999, a block not a
  // multiple of 2,048, a buffer past the bank, a header without its last
  // track's word.
  const std::vector<std::vector<i16>> crowd = {Render("bed ms=500 amp=0.3 cut=1100 loop", 1),
                                               Render("bed ms=500 amp=0.3 cut=1100 loop", 2)};
  TrackSet_Write(crowd, 22050, 8192, &header, &body);
  seeds.push_back({"trackset/crowd_bed.bin", header});
  const std::vector<std::vector<i16>> music = {Render("tone f=440 ms=500 amp=0.5", 1),
                                               Render("tone f=660 ms=500 amp=0.5", 2)};
  TrackSet_Write(music, 32000, 8192, &header, &body);
  seeds.push_back({"trackset/music.bin", header});
  changed = header;
  SetWord(&changed, 2, 17);
  changed.resize(4 * (6 + 17), 0);
  seeds.push_back({"trackset/seventeen_tracks.bin", changed});
  changed = header;
  SetWord(&changed, 3, 7999);
  seeds.push_back({"trackset/rate_too_low.bin", changed});
  changed = header;
  SetWord(&changed, 4, 3000);
  seeds.push_back({"trackset/block_not_whole_sectors.bin", changed});
  changed = header;
  SetWord(&changed, 4, 0x1C000);  // 2 x 2 x 114,688 passes 440,320
  seeds.push_back({"trackset/buffer_past_the_bank.bin", changed});
  seeds.push_back({"trackset/track_word_missing.bin", std::vector<u8>(header.begin(), header.end() - 4)});

  for (const auto& [name, bytes] : seeds) {
    if (!Write(corpus / name, bytes)) {
      std::fprintf(stderr, "audiobuild: cannot write %s\n", (corpus / name).c_str());
      return 1;
    }
  }
  return 0;
}
