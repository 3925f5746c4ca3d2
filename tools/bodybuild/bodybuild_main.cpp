// bodybuild SKELETON.csv PARTS.csv LEVEL OUT.mesh.txt [HEAD]: writes the mesh
// source of a model on a skeleton (the player body, the umpire, the hands,
// a head, the bat) at a detail level (0, 5 or 7) for `kitbuild mesh`; HEAD
// picks a head's scales from the table.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bodybuild/bodybuild.h"

namespace {
bool ReadText(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: bodybuild SKELETON.csv PARTS.csv LEVEL OUT.mesh.txt [HEAD]\n");
    return 2;
  }
  std::string skeleton, parts, source, error;
  if (!ReadText(argv[1], &skeleton) || !ReadText(argv[2], &parts)) {
    std::fprintf(stderr, "bodybuild: cannot read the inputs\n");
    return 1;
  }
  if (!BodyBuild_MeshSource(skeleton, parts, std::atoi(argv[3]), &source, &error, argc == 6 ? argv[5] : "")) {
    std::fprintf(stderr, "bodybuild: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary);
  out << source;
  if (!out) {
    std::fprintf(stderr, "bodybuild: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
