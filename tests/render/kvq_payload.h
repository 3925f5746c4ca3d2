// Compressed payloads written here byte by byte (the bit-18 layout, four
// codebooks of 8-bit indices) with deterministic pseudo-random block
// indices, selectors and colours, and the direct decode of each: the
// block's colours by the palettes A and B and the weights of the format,
// in the console forms the device keeps.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "platform/types.h"

namespace kvq_payload {

// Holds an encoded texture together with the plain values it was built from, so a test can feed
// bytes to a decoder and compare with colours computed here. Make fills both from one random
// stream, and the pixel methods read only the plain copies, never bytes. IndexColour models lookup
// through a palette; BlendPixel models mixing codebook 1 towards codebook 0 by a weight.
struct Payload {
  u32 format = 0, w = 0, h = 0, bits = 0, capacity = 0;
  bool color32 = false, index = false;
  int mode = 0;
  std::vector<u8> bytes;
  std::vector<u8> indices;  // one per 4 x 4 block
  std::vector<u8> sel;      // one per pixel
  std::array<std::vector<u32>, 4> cb;
  std::array<u32, 4> used{};

  u32 Block(u32 x, u32 y) const { return indices[(y / 4) * (w / 4) + x / 4]; }
  u32 Sel(u32 x, u32 y) const { return sel[y * w + x]; }

  // Meaningful only when index is set: 128 entries with one selector bit, or 64 with two, just
  // fill a byte. Block index 5 with selector 3 and two bits gives 23.
  u32 IndexByte(u32 x, u32 y) const { return ((Block(x, y) << bits) & 0xFF) | Sel(x, y); }

  // 16-bit colours: 5-6-5 fields; 32-bit: four bytes.
  static u32 F16(u32 v, u32 f) { return f == 1 ? (v >> 5) & 63 : (v >> (f == 0 ? 0 : 11)) & 31; }
  static u32 Make16(u32 r, u32 g, u32 b) { return r | g << 5 | b << 11; }
  // Two parts a to one part b. The added 1 rounds to nearest: 31 and 0 give 21, swapped they give
  // 10.
  static u32 Third16(u32 a, u32 b) {
    return Make16((2 * F16(a, 0) + F16(b, 0) + 1) / 3, (2 * F16(a, 1) + F16(b, 1) + 1) / 3,
                  (2 * F16(a, 2) + F16(b, 2) + 1) / 3);
  }
  static u32 Half16(u32 a, u32 b) {
    return Make16((F16(a, 0) + F16(b, 0) + 1) >> 1, (F16(a, 1) + F16(b, 1) + 1) >> 1, (F16(a, 2) + F16(b, 2) + 1) >> 1);
  }
  // Unlike Third16 this truncates: bytes 255 and 0 give 170, swapped 85.
  static u32 Third32(u32 a, u32 b) {
    u32 o = 0;
    for (u32 k = 0; k < 4; ++k) o |= ((2 * ((a >> (8 * k)) & 255) + ((b >> (8 * k)) & 255)) / 3) << (8 * k);
    return o;
  }
  static u32 Half32(u32 a, u32 b) {
    u32 o = 0;
    for (u32 k = 0; k < 4; ++k) o |= ((((a >> (8 * k)) & 255) + ((b >> (8 * k)) & 255)) / 2) << (8 * k);
    return o;
  }
  // The console forms of a codebook colour.
  u32 Console(u32 v) const {
    // Alpha is halved rounding up, so 255 becomes 0x80 and 0 stays 0.
    if (color32) return (v & 0xFFFFFF) | ((((v >> 24) + 1) >> 1) << 24);
    // Green loses its lowest bit and the alpha bit is forced on: 0x07E0 becomes 0x83E0.
    return ((v & 0xF800) >> 1) | (v & 0x1F) | ((v & 0x7C0) >> 1) | 0x8000;
  }
  u32 To1555(u32 v) const {
    if (color32)
      return ((v >> 31) << 15) | (((v >> 16) & 255) >> 3) << 10 | (((v >> 8) & 255) >> 3) << 5 | ((v & 255) >> 3);
    return ((v & 0xF800) >> 1) | (v & 0x1F) | ((v & 0x7C0) >> 1) | 0x8000;
  }

  // Palette A or B colour of the pixel (its block's colours, by selector).
  u32 IndexColour(u32 x, u32 y, bool paletteB) const {
    const u32 i = Block(x, y), s = Sel(x, y);
    const u32 e = cb[1][i], f = cb[0][i];
    u32 c[4] = {0, 0, 0, 0};
    if (used[1] == 128) {
      if (!paletteB) {
        c[0] = e, c[1] = f;
      } else if (color32) {
        // A zero top byte in f turns blending off, so palette B then repeats palette A.
        const bool blend = (f >> 24) != 0;
        c[0] = blend ? Third32(e, f) : e;
        c[1] = blend ? Third32(f, e) : f;
      } else {
        c[0] = Third16(e, f), c[1] = Third16(f, e);
      }
    } else if (color32) {
      const u32 X = Third32(e, f), Y = Third32(f, e), M = Half32(e, f);
      // Selector 3 is all zero here, alpha included, in both palettes. The 16-bit branch below
      // ignores mode and keeps four steps.
      if (mode == 3) {
        if (!paletteB) c[0] = e, c[1] = M, c[2] = f, c[3] = 0;
        else c[0] = X, c[1] = Half32(X, Y), c[2] = Y, c[3] = 0;
      } else {
        // B repeats the thirds between A's inner colours: bytes 255 and 0 give 170, 141, 113, 85.
        if (!paletteB) c[0] = e, c[1] = X, c[2] = Y, c[3] = f;
        else c[0] = X, c[1] = Third32(X, Y), c[2] = Third32(Y, X), c[3] = Y;
      }
    } else {
      const u32 X = Third16(e, f), Y = Third16(f, e);
      if (!paletteB) c[0] = e, c[1] = X, c[2] = Y, c[3] = f;
      else c[0] = X, c[1] = Third16(X, Y), c[2] = Third16(Y, X), c[3] = Y;
    }
    return Console(c[s]);
  }

  // The full-colour pixel of blend composition in the chain's format.
  u32 BlendPixel(u32 x, u32 y, u32 op) const {
    static constexpr u32 kThirds[4] = {0, 0x2A, 0x55, 0x80};
    static constexpr u32 kHalves[4] = {0, 0x40, 0x7F, 0x80};
    const u32 i = Block(x, y), s = Sel(x, y);
    const u32 f = To1555(cb[0][i]), e = To1555(cb[1][i]);
    // 0x80 is full weight, matching the shift by 7 below. Op 4 treats any nonzero selector as
    // full.
    const i32 wt = static_cast<i32>(op == 4 ? (s ? 0x80 : 0) : op == 3 ? kThirds[s] : kHalves[s]);
    u32 ch[3];
    for (u32 k = 0; k < 3; ++k) {
      const i32 ec = static_cast<i32>((e >> (5 * k)) & 31) << 3, fc = static_cast<i32>((f >> (5 * k)) & 31) << 3;
      // The arithmetic must stay signed because fc may be below ec. From 0 to 248 at weight 0x2A
      // gives 81.
      ch[k] = static_cast<u32>(ec + (((fc - ec) * wt) >> 7));
    }
    if (op == 3) return ch[0] | ch[1] << 8 | ch[2] << 16 | ((e >> 15) ? 0x80000000u : 0u);
    // Op 2 takes alpha from the selector alone; otherwise it is codebook 1's.
    const u32 a = op == 2 ? (s == 3 ? 1u : 0u) : e >> 15;
    return (ch[0] >> 3) | (ch[1] >> 3) << 5 | (ch[2] >> 3) << 10 | a << 15;
  }
};

// Every field of the 2 x 2 square at p (row stride n), rounded.
inline u32 Average(const u32* p, u32 n, bool is32) {
  const u32 q[4] = {p[0], p[1], p[n], p[n + 1]};
  u32 v = 0;
  for (u32 f = 0; f < 4; ++f) {
    const u32 at = is32 ? 8 * f : (f < 3 ? 5 * f : 15), mask = is32 ? 255 : (f < 3 ? 31 : 1);
    // Starting at 2 rounds the quarter to nearest; a lone alpha bit is therefore set when at least
    // two of the four are.
    u32 s = 2;
    for (u32 k = 0; k < 4; ++k) s += (q[k] >> at) & mask;
    v |= (s >> 2) << at;
  }
  return v;
}

inline void Put16(std::vector<u8>* b, u32 v) {
  b->push_back(static_cast<u8>(v));
  b->push_back(static_cast<u8>(v >> 8));
}
inline void Put32(std::vector<u8>* b, u32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// kind may carry the punch-through bit; height 0 = square.
inline Payload Make(u32 kind, bool punch, bool color32, u32 capacity, bool same, u32 side, u32 seed, u32 height = 0) {
  Payload p;
  // Zero would repeat forever in this generator; the added constant keeps seed 0 away from it.
  u32 state = seed * 2654435761u + 12345;
  auto next = [&]() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  p.format = kind | (punch ? 1u : 0u) | (color32 ? 0x40u : 0u) | 0x100 | 0x200 | 0x40000;
  p.w = side;
  p.h = height ? height : side;
  p.capacity = capacity;
  p.color32 = color32;
  const u32 k = p.format & 0x0FFF0000;
  p.bits = k == 0x50000 ? 1 : 2;
  p.index = k == 0x50000 ? capacity <= 128 : capacity <= 64;
  p.mode = k == 0x50000 ? 2 : (k == 0x60000 && !(p.format & 1)) ? 4 : 3;
  // Index composition always fills 128 or 64 entries, so capacity must be exactly that. Otherwise
  // the cap of 256 keeps indices within a byte.
  const u32 colours = p.index ? (p.bits == 1 ? 128 : 64) : std::min(capacity, 256u);
  u32 levels = 1;
  while ((std::min(p.w, p.h) >> levels) > 0) ++levels;
  auto& b = p.bytes;
  b.assign(28, 0);
  b[8] = static_cast<u8>(p.format), b[9] = static_cast<u8>(p.format >> 8), b[10] = static_cast<u8>(p.format >> 16);
  b[12] = static_cast<u8>(p.w), b[13] = static_cast<u8>(p.w >> 8);
  b[14] = static_cast<u8>(p.h), b[15] = static_cast<u8>(p.h >> 8);
  b[16] = static_cast<u8>(levels);
  b[18] = static_cast<u8>(capacity), b[19] = static_cast<u8>(capacity >> 8);
  b[20] = 4;
  for (u32 c = 0; c < 4; ++c) {
    p.used[c] = colours;
    p.cb[c].assign(capacity, 0);
    for (u32 i = 0; i < colours; ++i) p.cb[c][i] = color32 ? next() : next() & 0xFFFF;
    // Codebook 3 is drawn before being overwritten, so same does not shift the random values that
    // follow.
    if (c == 3 && same) p.cb[3] = p.cb[2];
    Put16(&b, colours);
    Put16(&b, color32 ? 32 : 16);
    // Unused entries are written as zeros too, because a reader steps over codebooks by capacity.
    for (u32 i = 0; i < capacity; ++i) {
      if (color32) Put32(&b, p.cb[c][i]);
      else Put16(&b, p.cb[c][i]);
    }
  }
  auto header = [&](u32 format, u32 w, u32 h) {
    Put32(&b, format);
    Put16(&b, w);
    Put16(&b, h);
    Put32(&b, 0);
  };
  header(p.format, p.w, p.h);
  p.indices.resize((p.w / 4) * (p.h / 4));
  for (u8& v : p.indices) v = static_cast<u8>(next() % colours);
  b.insert(b.end(), p.indices.begin(), p.indices.end());
  p.sel.resize(p.w * p.h);
  std::vector<u8> packed(std::max(1u, p.bits * p.w * p.h / 8), 0);
  for (u32 i = 0; i < p.w * p.h; ++i) {
    p.sel[i] = static_cast<u8>(next() & ((1u << p.bits) - 1));
    // The first pixel takes the lowest bits: at two bits, pixel 5 lands in byte 1, shifted by 2.
    packed[i * p.bits / 8] |= static_cast<u8>(p.sel[i] << (i * p.bits % 8));
  }
  b.insert(b.end(), packed.begin(), packed.end());
  // Levels 1 and 2 are bare headers without data. They are written whatever the level count, so
  // the shorter side must be at least 4.
  header(p.format & 0xF000FFFF, p.w >> 1, p.h >> 1);
  header(p.format & 0xF000FDFF, p.w >> 2, p.h >> 2);
  // From level 3 on there is one codebook index per texel: a 16 x 16 texture adds 4 bytes, then 1.
  for (u32 l = 3; l < levels; ++l) {
    header((p.format & 0xF000FFFF) | 0x800000, p.w >> l, p.h >> l);
    for (u32 i = 0; i < (p.w >> l) * (p.h >> l); ++i) b.push_back(static_cast<u8>(next() % colours));
  }
  return p;
}

}  // namespace kvq_payload
