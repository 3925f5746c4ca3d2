// parkbuild: writes a ballpark's collision world from its description.
//
//   parkbuild IN.park OUT.bsp [--cell FEET]
//        the ".bsp" of the ballpark (docs/formats/park.md); --cell replaces
//        the park's ground cell size (smaller cells, more triangles)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "discbuild/discbuild.h"
#include "parkbuild.h"

int main(int argc, char** argv) {
  f32 cell = 0;
  if (argc == 5 && std::strcmp(argv[3], "--cell") == 0) cell = static_cast<f32>(std::atof(argv[4]));
  if ((argc != 3 && argc != 5) || (argc == 5 && !(cell >= 0.5f && cell <= 100.0f))) {
    std::fprintf(stderr, "usage: parkbuild IN.park OUT.bsp [--cell FEET]\n");
    return 2;
  }
  ParkSpec spec;
  ParkMesh mesh;
  std::string error;
  std::vector<u8> bytes;
  if (!ParkBuild_ReadFile(argv[1], &spec, &error) || !ParkBuild_Generate(spec, cell, &mesh, &error)) {
    std::fprintf(stderr, "parkbuild: %s\n", error.c_str());
    return 1;
  }
  if (!ParkBuild_WriteBsp(mesh, &bytes) || !DiscBuild_WriteHostFile(argv[2], bytes)) {
    std::fprintf(stderr, "parkbuild: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
