// cutscript: the cut-scene script compiler.
//
//   cutscript build SOURCEDIR MOTIONS.csv OUT.cpp
//       Compiles the 317 scripts of SOURCEDIR (data/cutscenes) against the
//       motions of MOTIONS.csv (data/anim/motions.csv) into the program's
//       script table (src/camera/cutscripts_data.cpp).
//   cutscript list SOURCEDIR MOTIONS.csv [NUMBER]
//       Prints the listing of one script, or of all of them.
//   cutscript seeds SOURCEDIR MOTIONS.csv OUTDIR
//       The seed corpus of the fuzz target "cutscript": the byte code of
//       the first script of every template.
//   cutscript replaycam build SOURCEDIR OUT.cpp
//       Assembles the 45 replay camera scripts of SOURCEDIR
//       (data/replaycams) into the program's table
//       (src/camera/replaycams_data.cpp).
//   cutscript replaycam list SOURCEDIR [ID]
//       Prints the listing of one replay camera script, or of all of them.
//   cutscript replaycam disasm FILE
//       Prints the listing of a file of little-endian words.
//   cutscript replaycam seeds SOURCEDIR OUTDIR
//       The seed corpus of the fuzz target "replaycam": every script's
//       words, NN.bin.
//
// Refusals name their file and line. Outputs are written to a temporary
// name and renamed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cutscript/cutsource.h"
#include "cutscript/replaycam_source.h"
#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: cutscript build SOURCEDIR MOTIONS.csv OUT.cpp\n"
               "       cutscript list SOURCEDIR MOTIONS.csv [NUMBER]\n"
               "       cutscript seeds SOURCEDIR MOTIONS.csv OUTDIR\n"
               "       cutscript replaycam build SOURCEDIR OUT.cpp\n"
               "       cutscript replaycam list SOURCEDIR [ID]\n"
               "       cutscript replaycam disasm FILE\n"
               "       cutscript replaycam seeds SOURCEDIR OUTDIR\n");
  return 2;
}

bool Compile(const std::string& dir, const std::string& motionsFile, CutSources* sources,
             std::vector<std::vector<u8>>* scripts) {
  std::ifstream in(motionsFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cutscript: cannot read %s\n", motionsFile.c_str());
    return false;
  }
  const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CutMotionTable motions;
  std::string error;
  if (!CutSource_ReadMotions(csv, &motions, &error) || !CutSource_Load(dir, sources, &error) ||
      !CutSource_CompileAll(*sources, motions, scripts, &error)) {
    std::fprintf(stderr, "cutscript: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool Write(const std::string& path, const std::vector<u8>& bytes) {
  if (DiscBuild_WriteHostFile(path, bytes)) return true;
  std::fprintf(stderr, "cutscript: cannot write %s\n", path.c_str());
  return false;
}

std::vector<u8> Bytes(const std::vector<u32>& words) {
  std::vector<u8> bytes;
  for (u32 w : words)
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<u8>(w >> (8 * k)));
  return bytes;
}

int ReplayCamMain(int argc, char** argv) {
  const std::string command = argv[2];
  std::vector<std::vector<u32>> scripts;
  std::string error;
  if (command == "disasm" && argc == 4) {
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cutscript: cannot read %s\n", argv[3]);
      return 1;
    }
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<u32> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
      for (int k = 0; k < 4; ++k) words[i] |= static_cast<u32>(bytes[4 * i + static_cast<size_t>(k)]) << (8 * k);
    std::fputs(ReplayCam_List(words.data(), words.size()).c_str(), stdout);
    return 0;
  }
  if (!ReplayCam_AssembleAll(argv[3], &scripts, &error)) {
    std::fprintf(stderr, "cutscript: %s\n", error.c_str());
    return 1;
  }
  if (command == "build" && argc == 5) {
    const std::string text = ReplayCam_DataSource(scripts);
    return Write(argv[4], std::vector<u8>(text.begin(), text.end())) ? 0 : 1;
  }
  if (command == "list" && (argc == 4 || argc == 5)) {
    const int only = argc == 5 ? std::atoi(argv[4]) : -1;
    for (size_t i = 0; i < scripts.size(); ++i) {
      if (only >= 0 && static_cast<size_t>(only) != i) continue;
      std::printf("# %02zu (%zu words)\n%s\n", i, scripts[i].size(),
                  ReplayCam_List(scripts[i].data(), scripts[i].size()).c_str());
    }
    return 0;
  }
  if (command == "seeds" && argc == 5) {
    fs::create_directories(argv[4]);
    for (size_t i = 0; i < scripts.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%02zu.bin", i);
      if (!Write((fs::path(argv[4]) / name).string(), Bytes(scripts[i]))) return 1;
    }
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  if (std::string(argv[1]) == "replaycam") return ReplayCamMain(argc, argv);
  const std::string command = argv[1];
  CutSources sources;
  std::vector<std::vector<u8>> scripts;
  if (command == "build" && argc == 5) {
    if (!Compile(argv[2], argv[3], &sources, &scripts)) return 1;
    const std::string text = CutSource_DataSource(sources, scripts);
    return Write(argv[4], std::vector<u8>(text.begin(), text.end())) ? 0 : 1;
  }
  if (command == "list" && (argc == 4 || argc == 5)) {
    if (!Compile(argv[2], argv[3], &sources, &scripts)) return 1;
    const int only = argc == 5 ? std::atoi(argv[4]) : -1;
    for (size_t i = 0; i < scripts.size(); ++i) {
      if (only >= 0 && static_cast<size_t>(only) != i) continue;
      std::printf("# %zu %s (%s, %zu bytes)\n%s\n", i, sources.rows[i].name.c_str(), sources.rows[i].tpl.c_str(),
                  scripts[i].size(), CutSource_List(scripts[i]).c_str());
    }
    return 0;
  }
  if (command == "seeds" && argc == 5) {
    if (!Compile(argv[2], argv[3], &sources, &scripts)) return 1;
    fs::create_directories(argv[4]);
    std::set<std::string> seen;
    for (size_t i = 0; i < scripts.size(); ++i)
      if (seen.insert(sources.rows[i].tpl).second &&
          !Write((fs::path(argv[4]) / (sources.rows[i].tpl + ".bin")).string(), scripts[i]))
        return 1;
    return 0;
  }
  return Usage();
}
