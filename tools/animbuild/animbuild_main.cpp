// animbuild: writes compressed motions and their bank tables.
//
//   animbuild bank SOURCE.txt OUTDIR
//       Encodes the motions of the source (format in animbuild.h) as one
//       bank: OUTDIR/NAME.canim per motion, OUTDIR/bone_id_NN.gc for every
//       bone with a global codebook, OUTDIR/animcompress.th.
//   animbuild seeds TARGET OUTDIR
//       The seed corpus of the fuzz target TARGET ("canim", "animhist" or
//       "animsrc").
//   animbuild content DATADIR DISCDIR
//       The disc's animation archives from the sources in DATADIR
//       (data/anim): DISCDIR/ANIMDATA/ANIMDATA.DIR, ANIMLOAD.DIR and
//       CADATA.DIR (docs/formats/animbank.md).
//   animbuild tables DATADIR OUT.cpp
//       The compiled tables of src/anim (animtables_data.cpp).
//
// Outputs are written to a temporary name and renamed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animbuild/animbuild.h"
#include "animbuild/animcontent.h"
#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

namespace {


int Usage() {
  std::fprintf(stderr,
               "usage: animbuild bank SOURCE.txt OUTDIR\n"
               "       animbuild seeds canim|animhist|animsrc OUTDIR\n"
               "       animbuild content DATADIR DISCDIR\n"
               "       animbuild tables DATADIR OUT.cpp\n");
  return 2;
}

int WriteBank(const std::string& source, const fs::path& dir) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "animbuild: cannot read %s\n", source.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<AnimBuildMotion> motions;
  std::vector<std::string> names;
  std::string error;
  AnimBuildBank bank;
  if (!AnimBuild_ParseSource(text, &motions, &names, &error) ||
      !AnimBuild_EncodeBank(motions, AnimBuildOptions{}, &bank, &error)) {
    std::fprintf(stderr, "animbuild: %s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  fs::create_directories(dir);
  bool ok = true;
  for (size_t i = 0; i < motions.size(); ++i)
    ok &= DiscBuild_WriteHostFile((dir / (names[i] + ".canim")).string(), bank.motions[i]);
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    if (bank.codebooks[bone].empty()) continue;
    char name[32];
    std::snprintf(name, sizeof(name), "bone_id_%02d.gc", bone);
    ok &= DiscBuild_WriteHostFile((dir / name).string(), AnimBuild_WordFile(bank.codebooks[bone]));
  }
  ok &= DiscBuild_WriteHostFile((dir / "animcompress.th").string(), AnimBuild_WordFile(bank.histogram));
  if (!ok) {
    std::fprintf(stderr, "animbuild: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}

int WriteContent(const std::string& data, const fs::path& disc) {
  AnimContent content;
  AnimBuildBank bank;
  AnimContentFiles files;
  std::string error;
  if (!AnimContent_Build(data, &content, &bank, &files, &error)) {
    std::fprintf(stderr, "animbuild: %s\n", error.c_str());
    return 1;
  }
  fs::create_directories(disc / "ANIMDATA");
  if (!DiscBuild_WriteHostFile((disc / "ANIMDATA" / "ANIMDATA.DIR").string(), files.animdataDir) ||
      !DiscBuild_WriteHostFile((disc / "ANIMDATA" / "ANIMLOAD.DIR").string(), files.animloadDir) ||
      !DiscBuild_WriteHostFile((disc / "ANIMDATA" / "CADATA.DIR").string(), files.cadataDir)) {
    std::fprintf(stderr, "animbuild: cannot write into %s\n", disc.c_str());
    return 1;
  }
  return 0;
}

int WriteTables(const std::string& data, const std::string& out) {
  AnimContent content;
  std::string error;
  if (!AnimContent_Load(data, &content, &error)) {
    std::fprintf(stderr, "animbuild: %s\n", error.c_str());
    return 1;
  }
  std::string text = AnimContent_TablesSource(content);
  if (!DiscBuild_WriteHostFile(out, std::vector<u8>(text.begin(), text.end()))) {
    std::fprintf(stderr, "animbuild: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  std::string command = argv[1];
  if (command == "bank") return WriteBank(argv[2], argv[3]);
  if (command == "content") return WriteContent(argv[2], argv[3]);
  if (command == "tables") return WriteTables(argv[2], argv[3]);
  if (command == "seeds") {
    auto seeds = std::string(argv[2]) == "animsrc" ? AnimContent_FuzzSeeds() : AnimBuild_FuzzSeeds(argv[2]);
    if (seeds.empty()) return Usage();
    fs::create_directories(argv[3]);
    for (const auto& [name, bytes] : seeds)
      if (!DiscBuild_WriteHostFile((fs::path(argv[3]) / name).string(), bytes)) {
        std::fprintf(stderr, "animbuild: cannot write %s\n", name.c_str());
        return 1;
      }
    return 0;
  }
  return Usage();
}
