// Collision worlds of ballpark marker polygons only, for the tests that
// read markers.
#pragma once

#include <utility>
#include <vector>

#include "platform/kit/kit_objects.h"

// A world of one triangle per polygon (its first three corners), each
// triangle's user word the polygon's marker id.
inline KitWorld* MarkerWorld(const std::vector<std::pair<u32, std::vector<KitV3>>>& polygons) {
  std::vector<KitV3> corners;
  std::vector<KitTriangle> triangles;
  std::vector<u32> words;
  for (const auto& [id, p] : polygons) {
    const u16 base = static_cast<u16>(corners.size());
    corners.insert(corners.end(), p.begin(), p.end());
    triangles.push_back({{base, static_cast<u16>(base + 1), static_cast<u16>(base + 2)}, 0});
    words.push_back(id);
  }
  const f32 lo[3] = {-500, -500, -50}, hi[3] = {500, 500, 50};
  KitWorld* w = Kit_WorldCreate(lo, hi);
  KitMaterial* m = Kit_MaterialCreate();
  Kit_WorldSetGeometry(w, corners.data(), static_cast<i32>(corners.size()), triangles.data(), words.data(),
                       static_cast<i32>(triangles.size()), &m, 1);
  return w;
}
