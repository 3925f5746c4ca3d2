// Packet builders shared by the device tests.
#pragma once

#include <vector>

#include "platform/kit/gs.h"

struct GsPacket {
  std::vector<u64> q;  // quadwords as low, high pairs

  // One A+D tag for the writes that follow (call Close to fix the count).
  size_t tagAt = 0;
  u32 count = 0;
  void Open() {
    tagAt = q.size();
    q.push_back(0);
    q.push_back(GIF_AD);
    count = 0;
  }
  void Ad(u32 reg, u64 value) {
    q.push_back(value);
    q.push_back(reg);
    ++count;
  }
  void Close() { q[tagAt] = GifTag(count, 1, 0, 0, GIF_PACKED, 1); }
  u32 Qwc() const { return static_cast<u32>(q.size() / 2); }
  void Play() { Gs_PlayGif(q.data(), Qwc()); }
};

inline u64 Xyz(i32 x16, i32 y16, u32 z) {
  return static_cast<u64>(static_cast<u32>(x16) & 0xFFFF) | static_cast<u64>(static_cast<u32>(y16) & 0xFFFF) << 16 |
         static_cast<u64>(z) << 32;
}
inline u64 Rgba(u32 r, u32 g, u32 b, u32 a) {
  return r | g << 8 | b << 16 | static_cast<u64>(a) << 24 | 0x3F800000ull << 32;
}
inline u64 Uv(u32 u16, u32 v16) { return (u16 & 0x3FFF) | static_cast<u64>(v16 & 0x3FFF) << 16; }

// A 64 x 64 CT32 frame at page 0, a Z32 depth buffer at page 10, no
// offset, scissor over the frame, depth test always.
inline void GsTestSetup(u32 framePsm = GS_PSMCT32, u32 zpsm = GS_PSMZ32) {
  Gs_Reset();
  GsPacket p;
  p.Open();
  p.Ad(GS_FRAME_1, 0 | 1ull << 16 | static_cast<u64>(framePsm) << 24);
  p.Ad(GS_ZBUF_1, 10 | static_cast<u64>(zpsm & 0xF) << 24);
  p.Ad(GS_XYOFFSET_1, 0);
  p.Ad(GS_SCISSOR_1, 63ull << 16 | 63ull << 48);
  p.Ad(GS_TEST_1, 0x30000);  // depth on, always
  p.Close();
  p.Play();
}

inline u32 FramePixel(i32 x, i32 y, u32 psm = GS_PSMCT32) { return Gs_ReadPixel(0, 1, psm, x, y); }
inline u32 DepthPixel(i32 x, i32 y, u32 psm = GS_PSMZ32) { return Gs_ReadPixel(10 * 32, 1, psm, x, y); }

// Uploads an image with an IMAGE packet (BITBLTBUF, TRXPOS, TRXREG, TRXDIR).
inline void GsUpload(u32 bp, u32 bw, u32 psm, i32 w, i32 h, const void* data, u32 bytes) {
  GsPacket p;
  p.Open();
  p.Ad(GS_BITBLTBUF, static_cast<u64>(bp) << 32 | static_cast<u64>(bw) << 48 | static_cast<u64>(psm) << 56);
  p.Ad(GS_TRXPOS, 0);
  p.Ad(GS_TRXREG, static_cast<u64>(w) | static_cast<u64>(h) << 32);
  p.Ad(GS_TRXDIR, 0);
  p.Close();
  u32 qwc = (bytes + 15) / 16;
  p.q.push_back(GifTag(qwc, 1, 0, 0, GIF_IMAGE, 0));
  p.q.push_back(0);
  size_t at = p.q.size();
  p.q.resize(at + qwc * 2, 0);
  std::memcpy(p.q.data() + at, data, bytes);
  p.Play();
}
