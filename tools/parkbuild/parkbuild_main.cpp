// parkbuild: writes a ballpark's collision world, visual models and shadow
// ground model from its description.
//
//   parkbuild IN.park OUT.bsp [--cell FEET]
//        the ".bsp" of the ballpark (docs/formats/park.md); --cell replaces
//        the park's ground cell size (smaller cells, more triangles)
//   parkbuild model IN.park OUT.dff day|night
//        the ballpark's visual model for the time of day
//   parkbuild shadow IN.park OUT.dff
//        the shadow ground model (the ground's triangles)
//   parkbuild scenery IN.park DIR day|night
//        the scenery of the time of day into DIR: {day|night}01.dff/.anm
//        (the scene object), flag.dff/.anm, homerun.dff/.anm, board.dff
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "discbuild/discbuild.h"
#include "parkbuild.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: parkbuild IN.park OUT.bsp [--cell FEET]\n"
               "       parkbuild model IN.park OUT.dff day|night\n"
               "       parkbuild shadow IN.park OUT.dff\n"
               "       parkbuild scenery IN.park DIR day|night\n");
  return 2;
}

int WriteModel(int argc, char** argv) {
  const bool model = std::strcmp(argv[1], "model") == 0;
  if (argc != (model ? 5 : 4)) return Usage();
  int night = 0;
  if (model) {
    if (std::strcmp(argv[4], "night") == 0) night = 1;
    else if (std::strcmp(argv[4], "day") != 0) return Usage();
  }
  ParkSpec spec;
  std::string error;
  std::vector<u8> bytes;
  const bool ok = ParkBuild_ReadFile(argv[2], &spec, &error) &&
                  (model ? ParkBuild_WriteVisual(spec, night, &bytes, &error)
                         : ParkBuild_WriteShadowGround(spec, &bytes, &error));
  if (!ok) {
    std::fprintf(stderr, "parkbuild: %s\n", error.c_str());
    return 1;
  }
  if (!DiscBuild_WriteHostFile(argv[3], bytes)) {
    std::fprintf(stderr, "parkbuild: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

int WriteScenery(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[4], "day") != 0 && std::strcmp(argv[4], "night") != 0)) return Usage();
  const int night = std::strcmp(argv[4], "night") == 0;
  ParkSpec spec;
  std::string error;
  if (!ParkBuild_ReadFile(argv[2], &spec, &error)) {
    std::fprintf(stderr, "parkbuild: %s\n", error.c_str());
    return 1;
  }
  for (int item = 0; item < PARK_SCENERY_ITEMS; ++item) {
    std::vector<u8> model, animation;
    if (!ParkBuild_WriteScenery(spec, night, item, &model, &animation, &error)) {
      std::fprintf(stderr, "parkbuild: %s: %s\n", kParkSceneryItems[item].name, error.c_str());
      return 1;
    }
    const std::string stem = std::string(argv[3]) + "/" +
                             (item == PARK_SCENERY_SCENE ? std::string(night ? "night01" : "day01")
                                                         : std::string(kParkSceneryItems[item].name));
    if (!DiscBuild_WriteHostFile((stem + ".dff").c_str(), model) ||
        (!animation.empty() && !DiscBuild_WriteHostFile((stem + ".anm").c_str(), animation))) {
      std::fprintf(stderr, "parkbuild: cannot write %s\n", stem.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "scenery") == 0) return WriteScenery(argc, argv);
  if (argc >= 2 && (std::strcmp(argv[1], "model") == 0 || std::strcmp(argv[1], "shadow") == 0))
    return WriteModel(argc, argv);
  f32 cell = 0;
  if (argc == 5 && std::strcmp(argv[3], "--cell") == 0) cell = static_cast<f32>(std::atof(argv[4]));
  if ((argc != 3 && argc != 5) || (argc == 5 && !(cell >= 0.5f && cell <= 100.0f))) return Usage();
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
