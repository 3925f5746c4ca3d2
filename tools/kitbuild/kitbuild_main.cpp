// kitbuild: writes the scene layer's files from readable sources.
//
//   kitbuild dff|txd|nat|anm|bsp|animtex|mesh IN.txt OUT
//       A model, texture dictionary, single native texture (the first of a
//       dictionary source), animation, world (docs/formats/) or a model
//       compiled for the push buffer (docs/formats/meshsrc.md).
//   kitbuild nat IN.txt OUT NAME
//       The native texture renamed NAME.
//   kitbuild dir OUT.dir FILE...
//       A ".dir" archive of the files, entry names being the file names.
//
// Outputs are written to a temporary name and renamed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "discbuild/discbuild.h"
#include "kitbuild/kitbuild.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}


int Usage() {
  std::fprintf(stderr,
               "usage: kitbuild dff|txd|nat|anm|bsp|animtex|mesh IN.txt OUT\n"
               "       kitbuild nat IN.txt OUT NAME\n"
               "       kitbuild dir OUT.dir FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string op = argv[1];
  std::vector<u8> out;
  std::string error;
  std::string outPath;
  bool ok = false;
  if (op == "dir") {
    std::vector<DirArchiveEntry> entries;
    for (int i = 3; i < argc; ++i) {
      std::string data;
      if (!ReadText(argv[i], &data)) {
        std::fprintf(stderr, "kitbuild: cannot read %s\n", argv[i]);
        return 1;
      }
      entries.push_back({fs::path(argv[i]).filename().string(), std::vector<u8>(data.begin(), data.end())});
    }
    ok = DiscBuild_WriteDirArchive(entries, DirArchiveOptions{}, &out, &error);
    outPath = argv[2];
  } else {
    if (argc != 4 && !(op == "nat" && argc == 5)) return Usage();
    std::string source;
    if (!ReadText(argv[2], &source)) {
      std::fprintf(stderr, "kitbuild: cannot read %s\n", argv[2]);
      return 1;
    }
    if (op == "dff") ok = KitBuild_Model(source, &out, &error);
    else if (op == "txd") ok = KitBuild_TexDict(source, &out, &error);
    else if (op == "nat") ok = KitBuild_NativeTextureNamed(source, argc == 5 ? argv[4] : "", &out, &error);
    else if (op == "anm") ok = KitBuild_Animation(source, &out, &error);
    else if (op == "bsp") ok = KitBuild_World(source, &out, &error);
    else if (op == "animtex") ok = KitBuild_AnimTex(source, &out, &error);
    else if (op == "mesh") ok = KitBuild_MeshModel(source, &out, &error);
    else return Usage();
    outPath = argv[3];
  }
  if (!ok) {
    std::fprintf(stderr, "kitbuild %s: %s\n", op.c_str(), error.c_str());
    return 1;
  }
  if (!DiscBuild_WriteHostFile(outPath, out)) {
    std::fprintf(stderr, "kitbuild: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}
