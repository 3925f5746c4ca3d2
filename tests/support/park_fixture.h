// Ballpark collision worlds for tests, built by the ballpark builder from
// the sample disc's descriptions in data/ballpark.
#pragma once

#include <string>

#include "platform/kit/kit.h"
#include "parkbuild.h"

// The world of data/ballpark/<stem>.park (cellSize > 0 replaces the park's
// ground cell size); null with a message on failure. The caller destroys it.
inline KitWorld* ParkFixture_MakeWorld(const char* stem, f32 cellSize = 0.0f, std::string* error = nullptr) {
  ParkSpec spec;
  ParkMesh mesh;
  std::string e;
  const std::string path = std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/" + stem + ".park";
  KitWorld* world = nullptr;
  if (ParkBuild_ReadFile(path, &spec, &e) && ParkBuild_Generate(spec, cellSize, &mesh, &e))
    world = ParkBuild_MakeWorld(mesh);
  if (error) *error = e;
  return world;
}

inline ParkSpec ParkFixture_ReadSpec(const char* stem) {
  ParkSpec spec;
  std::string e;
  ParkBuild_ReadFile(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/" + stem + ".park", &spec, &e);
  return spec;
}
