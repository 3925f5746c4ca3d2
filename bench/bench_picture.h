// A test picture for the texture benches: red and green ramps across and
// down, blue in 16-pixel checks, opaque.
#pragma once

#include "texbuild/texbuild.h"

inline TexImage Bench_Picture(u32 side) {
  TexImage im;
  im.width = im.height = side;
  im.rgba.resize(static_cast<size_t>(side) * side * 4);
  for (u32 y = 0; y < side; ++y)
    for (u32 x = 0; x < side; ++x) {
      u8* p = &im.rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = static_cast<u8>(x * 255 / side);
      p[1] = static_cast<u8>(y * 255 / side);
      p[2] = static_cast<u8>(((x / 16 + y / 16) & 1) ? 200 : 40);
      p[3] = 255;
    }
  return im;
}
