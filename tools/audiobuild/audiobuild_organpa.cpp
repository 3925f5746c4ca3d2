// audiobuild organpa LIST SPOKEN.txt OUT.DIR OUT.BIN [--cache DIR] [--seeds DIR]
//     The ballpark's speech file "AUDIO\ORGANPA.BIN" and its archive
//     "AUDIO\ORGANPA.DIR" (docs/formats/speechfile.md): the speech list
//     LIST (data/audio/organpa.txt) and, from the league builder's list of
//     "ID NAME" lines, the announcer speaking each player's name as cue
//     1646 + r, r the player's name record (ids 0-2213: the id; ids
//     4000-4027: the id - 1786). With --seeds, also the seed corpus of the
//     fuzz target "organpa" (the speech file's size as a u64, then the
//     clip table block): the sample disc's table, the same table against
//     a speech file cut short, a gapless run, faulty offsets, no records.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "audiobuild/commands.h"
#include "audiobuild/speak.h"
#include "audiobuild/speechfile.h"
#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

namespace {

constexpr i32 kNameCueBase = 1646;

bool ReadAll(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Adds a name line per player. -> false with a message.
bool AddNames(const std::string& spoken, SpeechList* list, std::string* error) {
  std::vector<bool> taken(static_cast<size_t>(list->clips), false);
  for (const SpeechSource& s : list->sources) taken[static_cast<size_t>(s.id)] = true;
  std::istringstream in(spoken);
  std::string line;
  i32 number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    long id = -1;
    std::string name;
    words >> id;
    std::getline(words, name);
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? "" : name.substr(first);
    const long record = id >= 0 && id <= 2213 ? id : id >= 4000 && id <= 4027 ? id - 1786 : -1;
    if (record < 0 || name.empty()) {
      *error = "spoken names line " + std::to_string(number) + ": no name record for \"" + line + "\"";
      return false;
    }
    const i32 cue = kNameCueBase + static_cast<i32>(record);
    if (taken[static_cast<size_t>(cue)]) {
      *error = "spoken names line " + std::to_string(number) + ": cue " + std::to_string(cue) + " already used";
      return false;
    }
    taken[static_cast<size_t>(cue)] = true;
    list->sources.push_back({cue, "announcer", name, 0});
  }
  return true;
}

std::vector<u8> Seed(u64 fileBytes, const std::vector<u8>& block) {
  std::vector<u8> out(8 + block.size());
  WriteLE32(out.data(), static_cast<u32>(fileBytes));
  WriteLE32(out.data() + 4, static_cast<u32>(fileBytes >> 32));
  for (size_t i = 0; i < block.size(); ++i) out[8 + i] = block[i];
  return out;
}

bool WriteSeeds(const fs::path& dir, const fs::path& dirPath, u64 speechBytes) {
  std::ifstream in(dirPath, std::ios::binary);
  const std::vector<u8> archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (archive.size() < 64) return false;
  const u32 at = ReadLE32(archive.data() + 32) * 2048, size = ReadLE32(archive.data() + 36);
  if (at + static_cast<u64>(size) > archive.size()) return false;
  const std::vector<u8> table(archive.begin() + at, archive.begin() + at + size);
  // Small tables: 300 clips of 1,000 bytes gapless (so group 1 is reached);
  // the same with offsets that go down and a clip passing the file.
  std::vector<u32> starts, lengths;
  for (u32 c = 0; c < 300; ++c) {
    starts.push_back(c);
    lengths.push_back(1000);
  }
  const std::vector<u8> gapless = SpeechFile_ClipTable(starts, lengths);
  starts[5] = 2;
  starts[100] = 70000;
  lengths[200] = 9000;
  const std::vector<u8> faulty = SpeechFile_ClipTable(starts, lengths);
  const struct {
    const char* name;
    std::vector<u8> bytes;
  } seeds[] = {
      {"sample_disc", Seed(speechBytes, table)},
      {"short_file", Seed(speechBytes / 2, table)},
      {"gapless", Seed(300 * 2048, gapless)},
      {"faulty", Seed(300 * 2048, faulty)},
      {"empty", Seed(0, SpeechFile_ClipTable({}, {}))},
  };
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const auto& s : seeds)
    if (!DiscBuild_WriteHostFile((dir / s.name).string(), s.bytes)) return false;
  return true;
}

}  // namespace

int Command_OrganPA(int argc, char** argv) {
  std::string cache, seeds;
  bool ok = argc >= 6;
  for (int i = 6; ok && i < argc; i += 2) {
    const std::string a = argv[i];
    if (i + 1 >= argc) ok = false;
    else if (a == "--cache") cache = argv[i + 1];
    else if (a == "--seeds") seeds = argv[i + 1];
    else ok = false;
  }
  if (!ok) {
    std::fprintf(stderr, "usage: audiobuild organpa LIST SPOKEN.txt OUT.DIR OUT.BIN [--cache DIR] [--seeds DIR]\n");
    return 2;
  }
  std::string text, spoken, error;
  if (!ReadAll(argv[2], &text) || !ReadAll(argv[3], &spoken)) {
    std::fprintf(stderr, "audiobuild: cannot read %s or %s\n", argv[2], argv[3]);
    return 1;
  }
  SpeechList list;
  if (!SpeechFile_ParseList(text, &list, &error)) {
    std::fprintf(stderr, "audiobuild: %s:%s\n", argv[2], error.c_str());
    return 1;
  }
  if (!AddNames(spoken, &list, &error)) {
    std::fprintf(stderr, "audiobuild: %s\n", error.c_str());
    return 1;
  }
  if (cache.empty()) cache = (fs::path(argv[5]).parent_path() / "voicecache").string();
  const int rc = SpeechFile_Write(list, fs::path(argv[2]).parent_path().string(), cache, argv[4], argv[5]);
  if (rc != 0 || seeds.empty()) return rc;
  std::error_code ec;
  const u64 bytes = fs::file_size(argv[5], ec);
  if (ec || !WriteSeeds(seeds, argv[4], bytes)) {
    std::fprintf(stderr, "audiobuild: cannot write the seeds in %s\n", seeds.c_str());
    return 1;
  }
  return 0;
}
