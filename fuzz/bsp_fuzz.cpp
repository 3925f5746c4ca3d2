// Collision worlds (".bsp") on arbitrary bytes: whatever the reader accepts
// gets its grid built, becomes the ballpark's collision sector (markers
// placed) and answers a few of every kind of query.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "platform/kit/kit_collision.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "render/stadium.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KitStream s;
  u32 length;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  if (!Kit_StreamFindChunk(&s, KIT_CHUNK_WORLD, &length, nullptr)) return 0;
  KitWorld* w = Kit_WorldStreamRead(&s, length);
  if (!w) return 0;
  Stadium_InitWorldFrom(w);
  const f32 points[][3] = {{0, 0, 0}, {100, 100, 5}, {-60, 300, 30}, {420, -10, 2}, {1e6f, -1e6f, 0}};
  for (const auto& p : points) {
    u8 surface = 0;
    const f32 h = Stadium_GetGroundHeight(p, &surface);
    if (!(h >= -20.0f && h <= 20.0f)) std::abort();
    f32 n[3];
    Stadium_GetGroundNormal(p, n, nullptr);
    for (f32 heading : {0.0f, 0.785398f, 2.5f, -1.2f}) {
      StadiumWallHit hit{};
      Stadium_CastWallRay(p, &hit, heading);
      if (!(hit.distance >= 0.0f && hit.distance <= 600.0f)) std::abort();
    }
    StadiumQuery q;
    Stadium_InitCollisionQuery(&q, 1, 1, 0, 1);
    Stadium_QuerySphere(p, &q, 2.51f);
    const f32 to[3] = {p[0] + 30.0f, p[1] - 20.0f, p[2] - 10.0f};
    (void)Stadium_IsPathBlocked(p, to);
  }
  for (i32 m = 0; m < STADIUM_MARKER_COUNT; ++m) (void)Stadium_GetMarkerPosition(m)[2];
  Stadium_InitWorldFrom(nullptr);
  Kit_WorldDestroy(w);
  return 0;
}
