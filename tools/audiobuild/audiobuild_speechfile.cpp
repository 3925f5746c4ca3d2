// audiobuild speechfile LIST OUT.DIR OUT.BIN [--cache DIR]
//     A speech file and its clip table (docs/formats/speechfile.md) from a
//     speech list: the clips in id order, each from a whole sector, the
//     table the only entry of the archive OUT.DIR. Voiced lines are
//     cached under DIR (default: "voicecache" beside OUT.BIN).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audiobuild/commands.h"
#include "audiobuild/speak.h"
#include "audiobuild/speechfile.h"
#include "discbuild/discbuild.h"

namespace fs = std::filesystem;

int SpeechFile_Write(const SpeechList& list, const std::string& baseDir, const std::string& cacheDir,
                     const std::string& dirPath, const std::string& binPath) {
  SpeakContext speak;
  speak.cacheDir = cacheDir;
  std::vector<std::vector<i16>> clips;
  std::vector<u8> archive, speech;
  std::string error;
  if (!SpeechFile_Render(list, baseDir, &speak, &clips, &error) ||
      !SpeechFile_Build(clips, list.entry, &archive, &speech, &error)) {
    std::fprintf(stderr, "audiobuild: %s\n", error.c_str());
    return 1;
  }
  if (!DiscBuild_WriteHostFile(binPath, speech) || !DiscBuild_WriteHostFile(dirPath, archive)) {
    std::fprintf(stderr, "audiobuild: cannot write %s\n", binPath.c_str());
    return 1;
  }
  std::printf("audiobuild: %zu clips, %zu bytes; %d voiced, %d from the cache\n", clips.size(), speech.size(),
              speak.voiced, speak.cached);
  return 0;
}

int Command_SpeechFile(int argc, char** argv) {
  if (argc != 5 && !(argc == 7 && std::string(argv[5]) == "--cache")) {
    std::fprintf(stderr, "usage: audiobuild speechfile LIST OUT.DIR OUT.BIN [--cache DIR]\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "audiobuild: cannot read %s\n", argv[2]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SpeechList list;
  std::string error;
  if (!SpeechFile_ParseList(text, &list, &error)) {
    std::fprintf(stderr, "audiobuild: %s:%s\n", argv[2], error.c_str());
    return 1;
  }
  const std::string cache = argc == 7 ? argv[6] : (fs::path(argv[4]).parent_path() / "voicecache").string();
  return SpeechFile_Write(list, fs::path(argv[2]).parent_path().string(), cache, argv[3], argv[4]);
}
