// Pictures of the front-end tests: a 640 x 448 camera on the software
// device, the current screen drawn into it as the shell draws it, and a
// picture's 64-bit FNV-1a hash over red, green and blue (optionally written
// as NAME.png in the build's test folder, for review).
#pragma once

#include <string>
#include <vector>

#include "frontend/movie.h"
#include "kit_states.h"
#include "platform/framedump.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"

inline u64 MovieTest_PictureHash(KitRaster* raster, i32 w, i32 h, const std::string& name = {}) {
  const u32 base = static_cast<u32>(Kit_RasterGetVramAddress(raster) / 64);
  std::vector<u8> rgba(static_cast<size_t>(w) * h * 4);
  u64 hash = 0xCBF29CE484222325ull;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      const u32 v = Gs_ReadPixel(base, static_cast<u32>(w / 64), GS_PSMCT32, x, y);
      u8* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<u8>(v >> (8 * i));
        hash ^= out[i];
        hash *= 0x100000001B3ull;
      }
      out[3] = 255;
    }
  if (!name.empty()) {
    const std::string path = std::string(VARDLE_BINARY_DIR) + "/tests/" + name + ".png";
    FrameDump_WritePng(path.c_str(), rgba.data(), w, h);
  }
  return hash;
}

// The camera, made on a reset device; the render states it changes are put
// back when it goes.
class MovieTestCamera {
 public:
  static constexpr i32 kW = 640, kH = 448;
  MovieTestCamera() {
    Gs_Reset();
    Kit_RenderStateSetFn(nullptr);
    raster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_CAMERA);
    zraster_ = Kit_RasterCreate(kW, kH, 0, KIT_RASTER_ZBUFFER);
    camera_ = Kit_CameraCreate();
    frame_ = Kit_FrameCreate();
    Kit_CameraSetFrame(camera_, frame_);
    Kit_CameraSetRaster(camera_, raster_);
    Kit_CameraSetZRaster(camera_, zraster_);
  }
  ~MovieTestCamera() {
    Kit_CameraDestroy(camera_);
    Kit_FrameDestroy(frame_);
    Kit_RasterDestroy(zraster_);
    Kit_RasterDestroy(raster_);
  }
  MovieTestCamera(const MovieTestCamera&) = delete;
  MovieTestCamera& operator=(const MovieTestCamera&) = delete;

  // Clears to black and draws the current screen. -> false when the camera
  // cannot be drawn.
  bool Draw() {
    const u8 black[4] = {0, 0, 0, 0};
    if (Kit_CameraBeginUpdate(camera_) != 1) return false;
    Kit_CameraClear(camera_, black, 3);
    Screen_Render(0);
    Kit_CameraEndUpdate(camera_);
    return true;
  }
  u64 Hash(const std::string& name = {}) { return MovieTest_PictureHash(raster_, kW, kH, name); }

 private:
  KitStatesKept states_;
  KitRaster* raster_ = nullptr;
  KitRaster* zraster_ = nullptr;
  KitCamera* camera_ = nullptr;
  KitFrame* frame_ = nullptr;
};
