// The graphics device: registers, GIF path, image transfers, the
// rasteriser and the pixel stage. docs/device.md describes the model.
#include "platform/kit/gs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sys.h"

namespace {

struct Vtx {
  i32 x, y;  // 12.4 window coordinates less the drawing offset
  u32 z;
  u32 rgba;
  f32 s, t, q;
  i32 u, v;  // 10.4 texels
  u32 f;
};

struct Transfer {
  int active;
  u32 bp, bw, psm;
  i32 x0, y0, w, h;
  u64 index;  // pixels written
  u8 pending[8];
  u32 pendingBytes;
};

struct GifPath {
  u32 remaining;  // PACKED qwords, REGLIST words or IMAGE qwords still due
  u32 mode;
  u32 nreg;
  u64 regs;
  u32 regIndex;
};

// The one device; power-on state by Gs_Reset. Lives for the run.
struct Device {
  std::vector<u32> vram;
  u64 reg[GS_REG_COUNT];
  u32 clut[512];
  u32 cbp[2];
  Vtx queue[3];
  u8 order[3];  // the queue's slots oldest first: strips and fans turn it, not the vertices
  int queued;
  Vtx cur;  // attributes the next vertex takes
  Transfer xfer;
  GifPath gif;
  GsStats stats;
};

void ResetDevice(Device& d);

Device& Dev() {
  static Device* d = [] {
    Device* p = new Device{};
    p->vram.assign(GS_VRAM_WORDS, 0);
    ResetDevice(*p);
    return p;
  }();
  return *d;
}

// Set by every register write that can change how primitives draw; the
// decoded drawing state is rebuilt on the next primitive.
bool gStateDirty = true;
// Gs_SetDrawLimit's size (pixels on a side; 0: none). Never saved.
i32 gDrawLimit = 0;

inline u32 Bits(u64 v, int lo, int n) { return static_cast<u32>((v >> lo) & ((1ull << n) - 1)); }

// ---------------------------------------------------------------------------
// Memory access in the linear layout: element (x, y) of a buffer at block
// base bp with a pitch of `pitch` elements. Every index wraps inside video
// memory.
// ---------------------------------------------------------------------------

inline u32 ReadElem(const u32* vram, u32 bp, u32 pitch, u32 psm, u32 x, u32 y) {
  u64 i = static_cast<u64>(y) * pitch + x;
  u64 base = static_cast<u64>(bp) * GS_BLOCK_WORDS;
  switch (psm) {
    case GS_PSMCT32:
    case GS_PSMZ32: return vram[(base + i) & (GS_VRAM_WORDS - 1)];
    case GS_PSMCT24:
    case GS_PSMZ24: return vram[(base + i) & (GS_VRAM_WORDS - 1)] & 0xFFFFFF;
    case GS_PSMT8H: return vram[(base + i) & (GS_VRAM_WORDS - 1)] >> 24;
    case GS_PSMT4HL: return (vram[(base + i) & (GS_VRAM_WORDS - 1)] >> 24) & 15;
    case GS_PSMT4HH: return vram[(base + i) & (GS_VRAM_WORDS - 1)] >> 28;
    case GS_PSMCT16:
    case GS_PSMCT16S:
    case GS_PSMZ16:
    case GS_PSMZ16S: {
      u64 h = (base * 2 + i) & (GS_VRAM_WORDS * 2 - 1);
      return (vram[h >> 1] >> ((h & 1) * 16)) & 0xFFFF;
    }
    case GS_PSMT8: {
      u64 b = (base * 4 + i) & (GS_VRAM_WORDS * 4 - 1);
      return (vram[b >> 2] >> ((b & 3) * 8)) & 0xFF;
    }
    case GS_PSMT4: {
      u64 n = (base * 8 + i) & (GS_VRAM_WORDS * 8 - 1);
      return (vram[n >> 3] >> ((n & 7) * 4)) & 0xF;
    }
    default: return 0;
  }
}

inline void WriteElem(u32* vram, u32 bp, u32 pitch, u32 psm, u32 x, u32 y, u32 value) {
  u64 i = static_cast<u64>(y) * pitch + x;
  u64 base = static_cast<u64>(bp) * GS_BLOCK_WORDS;
  auto put = [&](u64 word, u32 mask, int shift) {
    u32& w = vram[word & (GS_VRAM_WORDS - 1)];
    w = (w & ~(mask << shift)) | ((value & mask) << shift);
  };
  switch (psm) {
    case GS_PSMCT32:
    case GS_PSMZ32: vram[(base + i) & (GS_VRAM_WORDS - 1)] = value; break;
    case GS_PSMCT24:
    case GS_PSMZ24: put(base + i, 0xFFFFFF, 0); break;
    case GS_PSMT8H: put(base + i, 0xFF, 24); break;
    case GS_PSMT4HL: put(base + i, 0xF, 24); break;
    case GS_PSMT4HH: put(base + i, 0xF, 28); break;
    case GS_PSMCT16:
    case GS_PSMCT16S:
    case GS_PSMZ16:
    case GS_PSMZ16S: {
      u64 h = (base * 2 + i) & (GS_VRAM_WORDS * 2 - 1);
      put(h >> 1, 0xFFFF, static_cast<int>(h & 1) * 16);
      break;
    }
    case GS_PSMT8: {
      u64 b = (base * 4 + i) & (GS_VRAM_WORDS * 4 - 1);
      put(b >> 2, 0xFF, static_cast<int>(b & 3) * 8);
      break;
    }
    case GS_PSMT4: {
      u64 n = (base * 8 + i) & (GS_VRAM_WORDS * 8 - 1);
      put(n >> 3, 0xF, static_cast<int>(n & 7) * 4);
      break;
    }
    default: break;
  }
}

inline u32 Expand16(u32 v, u64 texa) {
  u32 r = (v & 31) << 3, g = ((v >> 5) & 31) << 3, b = ((v >> 10) & 31) << 3;
  u32 a;
  if (v & 0x8000) a = Bits(texa, 32, 8);
  else a = (Bits(texa, 15, 1) && (v & 0x7FFF) == 0) ? 0 : Bits(texa, 0, 8);
  return r | g << 8 | b << 16 | a << 24;
}

inline u32 Pack16(u32 rgba) {
  return ((rgba >> 3) & 0x1F) | ((rgba >> 11) & 0x1F) << 5 | ((rgba >> 19) & 0x1F) << 10 | ((rgba >> 31) & 1) << 15;
}

// ---------------------------------------------------------------------------
// Palettes: CSM1. A palette is a 16 x 16 (256 entries) or 8 x 2 (16
// entries) square of texels placed by its block number the way the console
// orders blocks in a 64-texel-wide page; 256-entry palettes swap bits 3
// and 4 of the entry number.
// ---------------------------------------------------------------------------

void PaletteBlockOrigin(u32 block, u32 cpsm, u32* ox, u32* oy) {
  u32 b = block & 31;
  if (cpsm == GS_PSMCT32) {
    static const u8 kX[32] = {0, 8, 0, 8, 16, 24, 16, 24, 0, 8, 0, 8, 16, 24, 16, 24,
                              32, 40, 32, 40, 48, 56, 48, 56, 32, 40, 32, 40, 48, 56, 48, 56};
    static const u8 kY[32] = {0, 0, 8, 8, 0, 0, 8, 8, 16, 16, 24, 24, 16, 16, 24, 24,
                              0, 0, 8, 8, 0, 0, 8, 8, 16, 16, 24, 24, 16, 16, 24, 24};
    *ox = kX[b];
    *oy = kY[b];
  } else {
    static const u8 kX[32] = {0, 0, 16, 16, 0, 0, 16, 16, 0, 0, 16, 16, 0, 0, 16, 16,
                              32, 32, 48, 48, 32, 32, 48, 48, 32, 32, 48, 48, 32, 32, 48, 48};
    static const u8 kY[32] = {0, 8, 0, 8, 16, 24, 16, 24, 32, 40, 32, 40, 48, 56, 48, 56,
                              0, 8, 0, 8, 16, 24, 16, 24, 32, 40, 32, 40, 48, 56, 48, 56};
    *ox = kX[b];
    *oy = kY[b];
  }
}

void LoadClut(Device& d, u64 tex0) {
  u32 psm = Bits(tex0, 20, 6), cbp = Bits(tex0, 37, 14), cpsm = Bits(tex0, 51, 4), csa = Bits(tex0, 56, 5);
  u32 cld = Bits(tex0, 61, 3);
  bool load = false;
  switch (cld) {
    case 1: load = true; break;
    case 2: load = true; d.cbp[0] = cbp; break;
    case 3: load = true; d.cbp[1] = cbp; break;
    case 4: load = d.cbp[0] != cbp; d.cbp[0] = cbp; break;
    case 5: load = d.cbp[1] != cbp; d.cbp[1] = cbp; break;
    default: break;
  }
  if (!load) return;
  gStateDirty = true;
  bool eight = psm == GS_PSMT8 || psm == GS_PSMT8H;
  bool four = psm == GS_PSMT4 || psm == GS_PSMT4HL || psm == GS_PSMT4HH;
  if (!eight && !four) return;
  u32 ppsm = cpsm == GS_PSMCT32 ? GS_PSMCT32 : GS_PSMCT16;
  u32 page = (cbp / 32) * 32, ox, oy;
  PaletteBlockOrigin(cbp, ppsm, &ox, &oy);
  // Runs of eight entries lie side by side in a row of the square.
  const u32* vram = d.vram.data();
  const u64 base = static_cast<u64>(page) * GS_BLOCK_WORDS;
  const u32 n = eight ? 256 : 16;
  for (u32 i0 = 0; i0 < n; i0 += 8) {
    u32 j = eight ? ((i0 & 0xE7) | ((i0 & 0x08) << 1) | ((i0 & 0x10) >> 1)) : i0;
    u32 x = eight ? (j & 15) : (j & 7), y = eight ? (j >> 4) : (j >> 3);
    const u64 at = base + static_cast<u64>(oy + y) * 64 + ox + x;
    u32* out = &d.clut[(eight ? i0 : csa * 16 + i0) & 511];
    if (ppsm == GS_PSMCT32) {
      for (u32 k = 0; k < 8; ++k) out[k] = vram[(at + k) & (GS_VRAM_WORDS - 1)];
    } else {
      const u64 h0 = (base * 2 + static_cast<u64>(oy + y) * 64 + ox + x) & (GS_VRAM_WORDS * 2 - 1);
      if ((h0 & 1) == 0 && h0 + 8 <= GS_VRAM_WORDS * 2) {
        // The run's halves, low first, four words in a row.
        const u32* w = vram + (h0 >> 1);
#if defined(__SSE2__)
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w)), zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(words, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(words, zero));
#else
        for (u32 k = 0; k < 4; ++k) {
          out[2 * k] = w[k] & 0xFFFF;
          out[2 * k + 1] = w[k] >> 16;
        }
#endif
      } else {
        for (u32 k = 0; k < 8; ++k) {
          const u64 h = (h0 + k) & (GS_VRAM_WORDS * 2 - 1);
          out[k] = (vram[h >> 1] >> ((h & 1) * 16)) & 0xFFFF;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Drawing state decoded once per primitive.
// ---------------------------------------------------------------------------

struct TexLevel {
  u32 bp, pitch;
  i32 w, h;  // 2^TW, 2^TH of the level
};

struct Draw {
  u32* vram;
  // frame
  u32 fbp, fpitch, fpsm, fbmsk;
  // depth
  u32 zbp, zpsm, zmsk, zmax;
  int zte, ztst;
  // tests
  int ate, atst, afail, date, datm;
  u32 aref;
  // blend
  int abe, pabe, ba, bb, bc, bd;
  u32 fix;
  int colclamp, dthe, fba;
  i32 dimx[4][4];
  i32 sx0, sx1, sy0, sy1;
  // texture
  int tme, fst, tcc, tfx, psm, wms, wmt;
  u32 minu, maxu, minv, maxv;
  u64 texa;
  int nlevels, level0, mipBlend, linear;
  i32 mipFrac;  // 0-16 weight of level0 + 1
  TexLevel lv[7];
  const u32* pal;
  // fog
  int fge;
  u32 fogcol;
  int iip;
};

inline i32 Wrap(i32 c, int mode, i32 size, u32 mn, u32 mx) {
  switch (mode) {
    case 0: return c & (size - 1);
    case 1: return c < 0 ? 0 : (c >= size ? size - 1 : c);
    case 2: return c < static_cast<i32>(mn) ? static_cast<i32>(mn) : (c > static_cast<i32>(mx) ? static_cast<i32>(mx) : c);
    default: return static_cast<i32>((static_cast<u32>(c) & mn) | mx) & 1023;
  }
}

inline u32 Texel(const Draw& d, const TexLevel& l, int level, i32 x, i32 y) {
  u32 mnu = d.minu >> level, mxu = d.maxu >> level, mnv = d.minv >> level, mxv = d.maxv >> level;
  x = Wrap(x, d.wms, l.w, mnu, mxu);
  y = Wrap(y, d.wmt, l.h, mnv, mxv);
  u32 raw = ReadElem(d.vram, l.bp, l.pitch, static_cast<u32>(d.psm), static_cast<u32>(x), static_cast<u32>(y));
  switch (d.psm) {
    case GS_PSMCT32:
    case GS_PSMZ32: return raw;
    case GS_PSMCT24:
    case GS_PSMZ24: {
      u32 a = (Bits(d.texa, 15, 1) && raw == 0) ? 0 : Bits(d.texa, 0, 8);
      return raw | a << 24;
    }
    case GS_PSMCT16:
    case GS_PSMCT16S:
    case GS_PSMZ16:
    case GS_PSMZ16S: return Expand16(raw, d.texa);
    default: return d.pal[raw & 255];
  }
}

// The same for the common formats with wrap or clamp, without the general
// format switch.
template <u32 kPsm>
[[gnu::always_inline]] inline u32 TexelFast(const Draw& d, const TexLevel& l, i32 x, i32 y) {
  x = d.wms == 0 ? (x & (l.w - 1)) : (x < 0 ? 0 : (x >= l.w ? l.w - 1 : x));
  y = d.wmt == 0 ? (y & (l.h - 1)) : (y < 0 ? 0 : (y >= l.h ? l.h - 1 : y));
  u64 i = static_cast<u64>(y) * l.pitch + static_cast<u64>(x);
  if (kPsm == GS_PSMT8) {
    u64 b = (static_cast<u64>(l.bp) * 256 + i) & (GS_VRAM_WORDS * 4 - 1);
    return d.pal[reinterpret_cast<const u8*>(d.vram)[b]];
  }
  return d.vram[(static_cast<u64>(l.bp) * 64 + i) & (GS_VRAM_WORDS - 1)];
}

// Weights in 256ths; two channels at a time in 16-bit lanes.
[[gnu::always_inline]] inline u32 Lerp4(u32 c00, u32 c10, u32 c01, u32 c11, u32 fu, u32 fv) {
  u32 w00 = (16 - fu) * (16 - fv), w10 = fu * (16 - fv), w01 = (16 - fu) * fv, w11 = fu * fv;
  u32 rb = ((c00 & 0xFF00FF) * w00 + (c10 & 0xFF00FF) * w10 + (c01 & 0xFF00FF) * w01 + (c11 & 0xFF00FF) * w11) >> 8;
  u32 ga = (((c00 >> 8) & 0xFF00FF) * w00 + ((c10 >> 8) & 0xFF00FF) * w10 + ((c01 >> 8) & 0xFF00FF) * w01 +
            ((c11 >> 8) & 0xFF00FF) * w11) >> 8;
  return (rb & 0xFF00FF) | (ga & 0xFF00FF) << 8;
}

// u, v in 1/16 texels of level 0.
[[gnu::always_inline]] inline u32 SampleLevel(const Draw& d, int level, i32 u, i32 v, int linear) {
  const TexLevel& l = d.lv[level];
  u >>= level;
  v >>= level;
  bool fast = d.wms < 2 && d.wmt < 2 && (d.psm == GS_PSMT8 || d.psm == GS_PSMCT32);
  if (!linear) {
    if (fast) return d.psm == GS_PSMT8 ? TexelFast<GS_PSMT8>(d, l, u >> 4, v >> 4) : TexelFast<GS_PSMCT32>(d, l, u >> 4, v >> 4);
    return Texel(d, l, level, u >> 4, v >> 4);
  }
  i32 uu = u - 8, vv = v - 8;
  i32 x = uu >> 4, y = vv >> 4;
  u32 fu = static_cast<u32>(uu & 15), fv = static_cast<u32>(vv & 15);
  if (fast && d.psm == GS_PSMT8)
    return Lerp4(TexelFast<GS_PSMT8>(d, l, x, y), TexelFast<GS_PSMT8>(d, l, x + 1, y), TexelFast<GS_PSMT8>(d, l, x, y + 1),
                 TexelFast<GS_PSMT8>(d, l, x + 1, y + 1), fu, fv);
  if (fast)
    return Lerp4(TexelFast<GS_PSMCT32>(d, l, x, y), TexelFast<GS_PSMCT32>(d, l, x + 1, y),
                 TexelFast<GS_PSMCT32>(d, l, x, y + 1), TexelFast<GS_PSMCT32>(d, l, x + 1, y + 1), fu, fv);
  return Lerp4(Texel(d, l, level, x, y), Texel(d, l, level, x + 1, y), Texel(d, l, level, x, y + 1),
               Texel(d, l, level, x + 1, y + 1), fu, fv);
}

[[gnu::always_inline]] inline u32 Sample(const Draw& d, i32 u, i32 v) {
  u32 c = SampleLevel(d, d.level0, u, v, d.linear);
  if (d.mipBlend && d.mipFrac) {
    u32 c2 = SampleLevel(d, d.level0 + 1, u, v, d.linear);
    u32 out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      u32 a = (c >> sh) & 255, b = (c2 >> sh) & 255;
      out |= ((a * static_cast<u32>(16 - d.mipFrac) + b * static_cast<u32>(d.mipFrac)) >> 4) << sh;
    }
    c = out;
  }
  return c;
}

inline u32 Clamp255(i32 v) { return v < 0 ? 0u : (v > 255 ? 255u : static_cast<u32>(v)); }

// A Gouraud colour from its 16.16 channels: each integer part (its low 32
// bits) clamped to 0-255.
[[gnu::always_inline]] inline u32 Gouraud(i64 r, i64 g, i64 b, i64 a) {
#if defined(__SSE2__)
  // The saturating packs clamp exactly so: through -32768..32767, then 0..255.
  const __m128i v = _mm_set_epi32(static_cast<i32>(a >> 16), static_cast<i32>(b >> 16), static_cast<i32>(g >> 16),
                                  static_cast<i32>(r >> 16));
  const __m128i h = _mm_packs_epi32(v, v);
  return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
#else
  return Clamp255(static_cast<i32>(r >> 16)) | Clamp255(static_cast<i32>(g >> 16)) << 8 |
         Clamp255(static_cast<i32>(b >> 16)) << 16 | Clamp255(static_cast<i32>(a >> 16)) << 24;
#endif
}

// A Gouraud colour stepped along a row: the 16.16 channels from (r, g, b,
// a) by (dr, dg, db, da) a pixel, Colour() as Gouraud's of the sums.
struct GouraudStep {
#if defined(__SSE2__)
  // Each channel as its integer part (the low 32 bits, all Gouraud reads)
  // and its 16-bit fraction: a step adds both and carries the fraction's
  // overflow, the same integers as the 64-bit sums.
  __m128i h, l, dh, dl;
  static __m128i Hi(i64 r, i64 g, i64 b, i64 a) {
    return _mm_set_epi32(static_cast<i32>(a >> 16), static_cast<i32>(b >> 16), static_cast<i32>(g >> 16),
                         static_cast<i32>(r >> 16));
  }
  static __m128i Lo(i64 r, i64 g, i64 b, i64 a) {
    return _mm_set_epi32(static_cast<i32>(a & 0xFFFF), static_cast<i32>(b & 0xFFFF), static_cast<i32>(g & 0xFFFF),
                         static_cast<i32>(r & 0xFFFF));
  }
  GouraudStep(i64 r, i64 g, i64 b, i64 a, i64 dr, i64 dg, i64 db, i64 da)
      : h(Hi(r, g, b, a)), l(Lo(r, g, b, a)), dh(Hi(dr, dg, db, da)), dl(Lo(dr, dg, db, da)) {}
  [[gnu::always_inline]] void Step() {
    l = _mm_add_epi32(l, dl);
    h = _mm_add_epi32(h, _mm_add_epi32(dh, _mm_srli_epi32(l, 16)));
    l = _mm_and_si128(l, _mm_set1_epi32(0xFFFF));
  }
  [[gnu::always_inline]] u32 Colour() const {
    const __m128i p = _mm_packs_epi32(h, h);
    return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
  }
#else
  i64 r, g, b, a, dr, dg, db, da;
  GouraudStep(i64 r0, i64 g0, i64 b0, i64 a0, i64 dr0, i64 dg0, i64 db0, i64 da0)
      : r(r0), g(g0), b(b0), a(a0), dr(dr0), dg(dg0), db(db0), da(da0) {}
  void Step() {
    r += dr;
    g += dg;
    b += db;
    a += da;
  }
  u32 Colour() const { return Gouraud(r, g, b, a); }
#endif
};

[[gnu::always_inline]] inline u32 TexFunc(int tfx, int tcc, u32 t, u32 cv) {
#if defined(__SSE2__)
  if (tfx == 0) {
    // MODULATE, the four channels at once: products below 65,536 in 16-bit
    // lanes, and the saturating pack is the min with 255.
    const __m128i zero = _mm_setzero_si128();
    const __m128i t16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t)), zero);
    const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(cv)), zero);
    const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(t16, c16), 7);
    const u32 out = static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
    return tcc ? out : (out & 0xFFFFFF) | (cv & 0xFF000000u);
  }
#endif
  u32 out = 0;
  u32 av = cv >> 24, at = t >> 24;
  for (int sh = 0; sh < 24; sh += 8) {
    u32 ct = (t >> sh) & 255, c = (cv >> sh) & 255, r;
    switch (tfx) {
      case 0: r = std::min(255u, (ct * c) >> 7); break;
      case 1: r = ct; break;
      default: r = std::min(255u, ((ct * c) >> 7) + av); break;
    }
    out |= r << sh;
  }
  u32 a;
  if (!tcc) a = av;
  else if (tfx == 0) a = std::min(255u, (at * av) >> 7);
  else if (tfx == 2) a = std::min(255u, at + av);
  else a = at;
  return out | a << 24;
}
[[gnu::always_inline]] inline u32 TexFunc(const Draw& d, u32 t, u32 cv) { return TexFunc(d.tfx, d.tcc, t, cv); }

inline bool AlphaPass(int atst, u32 a, u32 ref) {
  switch (atst) {
    case 0: return false;
    case 1: return true;
    case 2: return a < ref;
    case 3: return a <= ref;
    case 4: return a == ref;
    case 5: return a >= ref;
    case 6: return a > ref;
    default: return a != ref;
  }
}

[[gnu::always_inline]] inline u32 FrameRead(const Draw& d, u32 x, u32 y) {
  if (d.fpsm == GS_PSMCT32)
    return d.vram[(static_cast<u64>(d.fbp) * 64 + static_cast<u64>(y) * d.fpitch + x) & (GS_VRAM_WORDS - 1)];
  return ReadElem(d.vram, d.fbp, d.fpitch, d.fpsm, x, y);
}
[[gnu::always_inline]] inline void FrameWrite(const Draw& d, u32 x, u32 y, u32 v) {
  if (d.fpsm == GS_PSMCT32)
    d.vram[(static_cast<u64>(d.fbp) * 64 + static_cast<u64>(y) * d.fpitch + x) & (GS_VRAM_WORDS - 1)] = v;
  else
    WriteElem(d.vram, d.fbp, d.fpitch, d.fpsm, x, y, v);
}
[[gnu::always_inline]] inline u32 DepthRead(const Draw& d, u32 x, u32 y) {
  if (d.zpsm == GS_PSMZ32)
    return d.vram[(static_cast<u64>(d.zbp) * 64 + static_cast<u64>(y) * d.fpitch + x) & (GS_VRAM_WORDS - 1)];
  return ReadElem(d.vram, d.zbp, d.fpitch, d.zpsm, x, y);
}
[[gnu::always_inline]] inline void DepthWrite(const Draw& d, u32 x, u32 y, u32 v) {
  if (d.zpsm == GS_PSMZ32)
    d.vram[(static_cast<u64>(d.zbp) * 64 + static_cast<u64>(y) * d.fpitch + x) & (GS_VRAM_WORDS - 1)] = v;
  else
    WriteElem(d.vram, d.zbp, d.fpitch, d.zpsm, x, y, v);
}

// The pixel stage for one pixel that passed the scissor.
[[gnu::always_inline]] inline void Pixel(const Draw& d, i32 x, i32 y, u32 z, u32 src) {
  u32 as = src >> 24;
  bool writeFrame = true, writeZ = !d.zmsk;
  u32 extraMask = 0;
  if (d.ate && !AlphaPass(d.atst, as, d.aref)) {
    switch (d.afail) {
      case 0: return;
      case 1: writeZ = false; break;
      case 2: writeFrame = false; break;
      default: writeZ = false; extraMask = 0xFF000000; break;
    }
  }
  u32 fx = static_cast<u32>(x), fy = static_cast<u32>(y);
  u32 dst = 0;
  bool needDst = d.date || d.abe || d.fbmsk || extraMask || d.fpsm == GS_PSMCT24;
  if (needDst) dst = FrameRead(d, fx, fy);
  if (d.date) {
    u32 bit = d.fpsm == GS_PSMCT32 ? dst >> 31 : ((d.fpsm == GS_PSMCT24) ? d.datm : (dst >> 15) & 1);
    if (bit != static_cast<u32>(d.datm)) return;
  }
  if (d.zte) {
    if (d.ztst == 0) return;
    if (d.ztst >= 2) {
      u32 zd = DepthRead(d, fx, fy);
      if (d.ztst == 2 ? z < zd : z <= zd) return;
    }
  }
  if (writeZ) DepthWrite(d, fx, fy, z);
  if (!writeFrame) return;
  u32 cd = dst, ad;
  if (d.fpsm == GS_PSMCT32) ad = dst >> 24;
  else if (d.fpsm == GS_PSMCT24) ad = 0x80;
  else {
    cd = Expand16(dst, 0);
    ad = (dst & 0x8000) ? 0x80 : 0;
  }
  i32 c[3];
  bool blend = d.abe && (!d.pabe || (as & 0x80));
  for (int i = 0; i < 3; ++i) {
    i32 cs = static_cast<i32>((src >> (8 * i)) & 255), cdv = static_cast<i32>((cd >> (8 * i)) & 255);
    if (blend) {
      i32 a = d.ba == 0 ? cs : (d.ba == 1 ? cdv : 0);
      i32 b = d.bb == 0 ? cs : (d.bb == 1 ? cdv : 0);
      i32 cc = d.bc == 0 ? static_cast<i32>(as) : (d.bc == 1 ? static_cast<i32>(ad) : static_cast<i32>(d.fix));
      i32 e = d.bd == 0 ? cs : (d.bd == 1 ? cdv : 0);
      c[i] = (((a - b) * cc) >> 7) + e;
    } else {
      c[i] = cs;
    }
  }
  bool is16 = d.fpsm == GS_PSMCT16 || d.fpsm == GS_PSMCT16S;
  if (is16 && d.dthe)
    for (i32& v : c) v += d.dimx[y & 3][x & 3];
  u32 out = 0;
  for (int i = 0; i < 3; ++i) out |= (d.colclamp ? Clamp255(c[i]) : static_cast<u32>(c[i]) & 255) << (8 * i);
  u32 ao = as | (d.fba ? 0x80u : 0u);
  out |= (ao & 255) << 24;
  u32 mask = d.fbmsk | extraMask;
  if (is16) {
    u32 m16 = Pack16(mask);
    u32 v = Pack16(out);
    WriteElem(d.vram, d.fbp, d.fpitch, d.fpsm, fx, fy, (v & ~m16) | (dst & m16));
  } else {
    FrameWrite(d, fx, fy, (out & ~mask) | (dst & mask));
  }
}

u32 gPalette[256];

bool SetupDrawUncached(Device& dev, Draw& d, u64 prim) {
  int ctx = Bits(prim, 9, 1);
  const u64* r = dev.reg;
  u64 frame = r[GS_FRAME_1 + ctx], zbuf = r[GS_ZBUF_1 + ctx], test = r[GS_TEST_1 + ctx];
  u64 alpha = r[GS_ALPHA_1 + ctx], sc = r[GS_SCISSOR_1 + ctx];
  d.vram = dev.vram.data();
  d.fbp = Bits(frame, 0, 9) * 32;
  d.fpitch = std::max(1u, Bits(frame, 16, 6)) * 64;
  d.fpsm = Bits(frame, 24, 6);
  d.fbmsk = Bits(frame, 32, 32);
  if (d.fpsm != GS_PSMCT32 && d.fpsm != GS_PSMCT24 && d.fpsm != GS_PSMCT16 && d.fpsm != GS_PSMCT16S) return false;
  if (d.fpsm == GS_PSMCT24) d.fbmsk |= 0xFF000000;
  d.zbp = Bits(zbuf, 0, 9) * 32;
  d.zpsm = Bits(zbuf, 24, 4) | 0x30;
  d.zmsk = Bits(zbuf, 32, 1);
  if (d.zpsm != GS_PSMZ32 && d.zpsm != GS_PSMZ24 && d.zpsm != GS_PSMZ16 && d.zpsm != GS_PSMZ16S) d.zpsm = GS_PSMZ32;
  d.zmax = d.zpsm == GS_PSMZ32 ? 0xFFFFFFFFu : (d.zpsm == GS_PSMZ24 ? 0xFFFFFFu : 0xFFFFu);
  d.ate = Bits(test, 0, 1);
  d.atst = Bits(test, 1, 3);
  d.aref = Bits(test, 4, 8);
  d.afail = Bits(test, 12, 2);
  d.date = Bits(test, 14, 1);
  d.datm = Bits(test, 15, 1);
  d.zte = Bits(test, 16, 1);
  d.ztst = Bits(test, 17, 2);
  if (!d.zte) {
    d.zte = 1;
    d.ztst = 1;
  }
  if (d.ztst < 2 && d.zmsk) d.zte = d.ztst == 0;  // no depth access at all
  d.abe = Bits(prim, 6, 1);
  d.ba = Bits(alpha, 0, 2);
  d.bb = Bits(alpha, 2, 2);
  d.bc = Bits(alpha, 4, 2);
  d.bd = Bits(alpha, 6, 2);
  d.fix = Bits(alpha, 32, 8);
  d.pabe = Bits(r[GS_PABE], 0, 1);
  d.colclamp = Bits(r[GS_COLCLAMP], 0, 1);
  d.dthe = Bits(r[GS_DTHE], 0, 1);
  d.fba = Bits(r[GS_FBA_1 + ctx], 0, 1);
  for (int i = 0; i < 16; ++i) {
    i32 v = static_cast<i32>(Bits(r[GS_DIMX], i * 4, 3));
    d.dimx[i / 4][i % 4] = v >= 4 ? v - 8 : v;
  }
  d.sx0 = static_cast<i32>(Bits(sc, 0, 11));
  d.sx1 = static_cast<i32>(Bits(sc, 16, 11));
  d.sy0 = static_cast<i32>(Bits(sc, 32, 11));
  d.sy1 = static_cast<i32>(Bits(sc, 48, 11));
  if (gDrawLimit) {
    d.sx1 = std::min(d.sx1, d.sx0 + gDrawLimit - 1);
    d.sy1 = std::min(d.sy1, d.sy0 + gDrawLimit - 1);
  }
  d.iip = Bits(prim, 3, 1);
  d.fge = Bits(prim, 5, 1);
  d.fogcol = Bits(r[GS_FOGCOL], 0, 24);
  d.tme = Bits(prim, 4, 1);
  d.fst = Bits(prim, 8, 1);
  if (d.tme) {
    u64 tex0 = r[GS_TEX0_1 + ctx], tex1 = r[GS_TEX1_1 + ctx], clamp = r[GS_CLAMP_1 + ctx];
    u64 m1 = r[GS_MIPTBP1_1 + ctx], m2 = r[GS_MIPTBP2_1 + ctx];
    d.psm = static_cast<int>(Bits(tex0, 20, 6));
    if (!Gs_PsmBits(static_cast<u32>(d.psm))) return false;
    d.tcc = Bits(tex0, 34, 1);
    d.tfx = Bits(tex0, 35, 2);
    if (d.tfx == 3) d.tfx = 3;
    u32 tw = std::min(10u, Bits(tex0, 26, 4)), th = std::min(10u, Bits(tex0, 30, 4));
    d.lv[0] = TexLevel{Bits(tex0, 0, 14), std::max(1u, Bits(tex0, 14, 6)) * 64, 1 << tw, 1 << th};
    for (int n = 1; n < 7; ++n) {
      u64 m = n <= 3 ? m1 : m2;
      int k = (n - 1) % 3;
      u32 bp = Bits(m, k * 20, 14), bw = Bits(m, k * 20 + 14, 6);
      d.lv[n] = TexLevel{bp, std::max(1u, bw) * 64, std::max(1, (1 << tw) >> n), std::max(1, (1 << th) >> n)};
    }
    d.nlevels = static_cast<int>(Bits(tex1, 2, 3)) + 1;
    d.wms = Bits(clamp, 0, 2);
    d.wmt = Bits(clamp, 2, 2);
    d.minu = Bits(clamp, 4, 10);
    d.maxu = Bits(clamp, 14, 10);
    d.minv = Bits(clamp, 24, 10);
    d.maxv = Bits(clamp, 34, 10);
    d.texa = r[GS_TEXA];
    u32 cpsm = Bits(tex0, 51, 4), csa = Bits(tex0, 56, 5);
    bool eight = d.psm == GS_PSMT8 || d.psm == GS_PSMT8H;
    bool four = d.psm == GS_PSMT4 || d.psm == GS_PSMT4HL || d.psm == GS_PSMT4HH;
    if (eight || four) {
      u32 n = eight ? 256 : 16;
      for (u32 i = 0; i < n; ++i) {
        u32 raw = dev.clut[(eight ? i : csa * 16 + i) & 511];
        gPalette[i] = cpsm == GS_PSMCT32 ? raw : Expand16(raw & 0xFFFF, d.texa);
      }
    }
    d.level0 = 0;
    d.mipBlend = 0;
    d.mipFrac = 0;
    d.linear = Bits(tex1, 5, 1);
  }
  d.pal = gPalette;
  return true;
}

// The decoded state of the last primitive's registers.
struct DrawCache {
  Draw d;
  u64 prim;
  bool ok;
};
DrawCache gCache;

// -> the decoded state, null when the primitive cannot draw. Valid until
// the next register write.
const Draw* SetupDraw(Device& dev, u64 prim) {
  if (gStateDirty || gCache.prim != prim) {
    gCache.ok = SetupDrawUncached(dev, gCache.d, prim);
    gCache.prim = prim;
    gStateDirty = false;
  }
  return gCache.ok ? &gCache.d : nullptr;
}

// The state of a textured primitive, whose level of detail is its own.
Draw gTexDraw;

// Register data can hold any float: NaN reads as 0 and the rest saturates,
// well inside the integer range of what is computed from it.
inline f64 Tame(f64 v, f64 limit) { return std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit); }

// A texel coordinate from a float (no texture comes near 2^20 texels across).
inline i32 Texel(f64 v) { return static_cast<i32>(std::floor(Tame(v, 1.0e6))); }

// Level of detail for the primitive from its texel-to-pixel ratio (or the
// fixed K), then the filter that applies.
void ChooseLod(Draw& d, u64 tex1, f64 texelArea, f64 pixelArea) {
  if (!d.tme) return;
  int lcm = Bits(tex1, 0, 1);
  i32 k = static_cast<i32>(Bits(tex1, 32, 12));
  if (k & 0x800) k -= 0x1000;
  f64 lod = k / 16.0;
  if (!lcm) {
    f64 ratio = pixelArea > 0 && texelArea > 0 ? texelArea / pixelArea : 1.0;
    lod += 0.5 * std::log2(ratio);
  }
  lod = Tame(lod, 64.0);
  int mmag = Bits(tex1, 5, 1), mmin = Bits(tex1, 6, 3);
  if (lod <= 0) {
    d.linear = mmag;
    return;
  }
  switch (mmin) {
    case 0: d.linear = 0; return;
    case 1: d.linear = 1; return;
    default: break;
  }
  d.linear = mmin >= 4;
  int maxLevel = std::min(d.nlevels - 1, 6);
  bool blend = mmin == 3 || mmin == 5;
  if (blend) {
    int l = static_cast<int>(std::floor(lod));
    i32 frac = static_cast<i32>(std::floor((lod - l) * 16.0));
    if (l >= maxLevel) {
      d.level0 = maxLevel;
    } else {
      d.level0 = l;
      d.mipBlend = 1;
      d.mipFrac = frac;
    }
  } else {
    d.level0 = std::min(maxLevel, static_cast<int>(std::floor(lod + 0.5)));
  }
}

inline i64 FloorDiv(i64 a, i64 b) {  // b > 0
  i64 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
inline i64 CeilDiv(i64 a, i64 b) { return -FloorDiv(-a, b); }

// 16.16 fixed point, rounded half away from zero. The limit keeps a plane's
// value plus a screen's width of steps inside 64 bits.
inline i64 Fix(f64 v) {
  f64 x = Tame(v, 1.0e10) * 65536.0;
  return static_cast<i64>(x >= 0 ? x + 0.5 : x - 0.5);
}

u32 FogMix(const Draw& d, u32 c, u32 f) {
  u32 out = c & 0xFF000000;
  for (int sh = 0; sh < 24; sh += 8) {
    u32 a = (c >> sh) & 255, b = (d.fogcol >> sh) & 255;
    out |= ((a * f + b * (255 - f)) >> 8) << sh;
  }
  return out;
}

// The plane of one attribute over the triangle, per pixel.
struct Plane {
  f64 a0, dx, dy;
};

// ---------------------------------------------------------------------------
// Specialised loops for the common states, chosen once per primitive: a
// 32-bit frame without write masks or FBA, 32-bit depth (or none), no fog,
// no destination-alpha test, an alpha test that keeps failing pixels out
// (or none), an 8-bit palettised or 32-bit texture with repeat or clamp on
// one level (4-bit palettised too). They give exactly what the general pixel stage gives, pixel
// for pixel; anything else takes the general stage.
// ---------------------------------------------------------------------------

bool gSpecialised = true;
// Off: primitives are set up and counted, no pixel is filled (benches
// measure what feeds the device). Set by Gs_SetPixelStage; never saved.
bool gPixelStage = true;

// The running recording (Gs_RecordBegin .. Gs_RecordEnd), and whether one
// is being played (Gs_RecordPlay); neither is saved.
GsRecording* gRecording = nullptr;
bool gPlaying = false;

// A row of pixels for a specialised loop: first pixel, count, frame and
// depth rows (indexed by x), and each attribute's value at the first pixel
// and step per pixel (16.16; S, T, Q in doubles).
struct SpanRow {
  i32 x0, n;
  u32* frow;
  u32* zrow;
  i64 z, dz;
  i64 cr, cg, cb, ca, dr, dg, db, da;
  i64 u, du, v, dv;
  f64 s0, t0, q0;
};

// What the loops need of the primitive, decoded once.
struct TexLoop {
  const Draw* d;
  const u8* bytes;  // video memory as bytes (8- and 4-bit texels)
  const u32* words;
  const u32* pal;
  u32 base, pitch;  // the level: first element, elements per row (nibbles for 4-bit)
  i32 w, h;
  int wms, wmt, level;
  i32 maskX, maskY;  // w - 1, h - 1 for repeat, all bits for clamp: wrap as (x & mask) clamped to 0 .. w - 1
  int ztst;  // 1 always, 2 greater or equal, 3 greater
  bool zw, ate, colclamp, pabe, iip;
  int atst;
  u32 alo, aspan;  // the alpha test as a range: passes when (As - alo) <= aspan
  bool ainv;       //   (unsigned), the other way round when ainv
  u32 aref;
  u32 flat;            // colour when not Gouraud
  bool identity;       // the texture function keeps the texel's colour:
  u32 keep, add;       //   source = (texel & keep) | add
  f64 sdx, tdx, qdx, W, H;  // S, T, Q steps and the level-0 size in 1/16 texels
  int tfx, tcc, ba, bb, bc, bd;
  u32 fix;
#if defined(__SSE2__)
  // Made once for the vector paths: the level as a shift count, the wrap
  // masks, the largest column and row (16-bit lanes), the pitch (16-bit),
  // the level's first element; the texture function's keep and add, the
  // flat colour (and its bytes widened), the alpha range (the span with its
  // sign flipped for signed compares) and the test's sense (all ones when
  // passing means inside the range).
  __m128i vShift, vMaskX, vMaskY, vMaxX, vMaxY, vPitch, vBase;
  __m128i vKeep, vAdd, vFlat, vFlat16, vAlo, vAspan, vInside;
  bool modulate;  // MODULATE, not the texel's own colour
  u32 keepMod;    //   its result's bits kept, the colour's for the rest
#endif
};

// Texel formats of the loops.
enum LoopFmt { kFmt32, kFmt8, kFmt4 };

template <int kFmt>
[[gnu::always_inline]] inline u32 LoopTexel(const TexLoop& t, u32 row, i32 x) {
  u32 i = row + static_cast<u32>(x);
  if constexpr (kFmt == kFmt8) {
    return t.pal[t.bytes[i & (GS_VRAM_WORDS * 4 - 1)]];
  } else if constexpr (kFmt == kFmt4) {
    i &= GS_VRAM_WORDS * 8 - 1;
    return t.pal[(t.bytes[i >> 1] >> ((i & 1) * 4)) & 15];
  } else {
    return t.words[i & (GS_VRAM_WORDS - 1)];
  }
}
[[gnu::always_inline]] inline i32 LoopWrapX(const TexLoop& t, i32 x) {
  return t.wms == 0 ? (x & (t.w - 1)) : (x < 0 ? 0 : (x >= t.w ? t.w - 1 : x));
}
[[gnu::always_inline]] inline u32 LoopRow(const TexLoop& t, i32 y) {
  y = t.wmt == 0 ? (y & (t.h - 1)) : (y < 0 ? 0 : (y >= t.h ? t.h - 1 : y));
  return t.base + static_cast<u32>(y) * t.pitch;
}

// A column of the bilinear footprint blended vertically: red and blue, green
// and alpha in 16-bit lanes, weights in sixteenths. Blending the columns
// across afterwards gives the same sums as weighting the four texels.
template <int kFmt>
[[gnu::always_inline]] inline void LoopColumn(const TexLoop& t, u32 r0, u32 r1, u32 fv, i32 x, u32* rb, u32* ga) {
  i32 xw = LoopWrapX(t, x);
  u32 c0 = LoopTexel<kFmt>(t, r0, xw), c1 = LoopTexel<kFmt>(t, r1, xw);
  *rb = (c0 & 0xFF00FF) * (16 - fv) + (c1 & 0xFF00FF) * fv;
  *ga = ((c0 >> 8) & 0xFF00FF) * (16 - fv) + ((c1 >> 8) & 0xFF00FF) * fv;
}

// Perspective texel coordinates of a run of pixels k0 .. k0 + m - 1 of a
// row, in 1/16 texels of level 0: the same operations in the same order as
// one pixel at a time (U = floor(S / Q x W), NaN 0, saturated), two pixels
// to a vector op; out has room for m rounded up to even.
constexpr i32 kStqRun = 32;  // a multiple of four
[[gnu::always_inline]] inline void StqRun(const TexLoop& t, const SpanRow& s, i32 k0, i32 m, i32* outU, i32* outV) {
#if defined(__SSE2__)
  const __m128d q0 = _mm_set1_pd(s.q0), s0 = _mm_set1_pd(s.s0), t0 = _mm_set1_pd(s.t0);
  const __m128d qdx = _mm_set1_pd(t.qdx), sdx = _mm_set1_pd(t.sdx), tdx = _mm_set1_pd(t.tdx);
  const __m128d W = _mm_set1_pd(t.W), H = _mm_set1_pd(t.H), zero = _mm_setzero_pd();
  const __m128d lo = _mm_set1_pd(-1.0e6), hi = _mm_set1_pd(1.0e6);
  // Tame and floor: NaN 0, clamped, then the truncation less one where it
  // came out above the value (exact inside the clamp).
  auto texel = [&](__m128d v) {
    v = _mm_andnot_pd(_mm_cmpunord_pd(v, v), v);
    v = _mm_min_pd(_mm_max_pd(v, lo), hi);
    const __m128i i = _mm_cvttpd_epi32(v);
    const __m128d back = _mm_cvtepi32_pd(i);
    const __m128i above = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(back, v)), _MM_SHUFFLE(2, 2, 2, 0));
    return _mm_add_epi32(i, above);
  };
  // The pixel numbers as doubles, stepped exactly.
  __m128d k = _mm_cvtepi32_pd(_mm_set_epi32(0, 0, k0 + 1, k0));
  const __m128d two = _mm_set1_pd(2.0);
  if (t.qdx == 0.0 && s.q0 == 1.0) {
    // Q is 1 all along the row (flat drawing): dividing by it changes
    // nothing.
    for (i32 j = 0; j < m; j += 2, k = _mm_add_pd(k, two)) {
      const __m128d ss = _mm_add_pd(s0, _mm_mul_pd(sdx, k)), tt = _mm_add_pd(t0, _mm_mul_pd(tdx, k));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(outU + j), texel(_mm_mul_pd(ss, W)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(outV + j), texel(_mm_mul_pd(tt, H)));
    }
    return;
  }
  for (i32 j = 0; j < m; j += 2, k = _mm_add_pd(k, two)) {
    const __m128d q = _mm_add_pd(q0, _mm_mul_pd(qdx, k));
    const __m128d ss = _mm_add_pd(s0, _mm_mul_pd(sdx, k)), tt = _mm_add_pd(t0, _mm_mul_pd(tdx, k));
    const __m128d live = _mm_cmpneq_pd(q, zero);
    const __m128d uf = _mm_and_pd(live, _mm_mul_pd(_mm_div_pd(ss, q), W));
    const __m128d vf = _mm_and_pd(live, _mm_mul_pd(_mm_div_pd(tt, q), H));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(outU + j), texel(uf));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(outV + j), texel(vf));
  }
#else
  for (i32 j = 0; j < m; ++j) {
    const i32 k = k0 + j;
    f64 q = s.q0 + t.qdx * k;
    f64 ss = s.s0 + t.sdx * k, tt = s.t0 + t.tdx * k;
    f64 uf = q != 0 ? ss / q * t.W : 0, vf = q != 0 ? tt / q * t.H : 0;
    outU[j] = Texel(uf);
    outV[j] = Texel(vf);
  }
#endif
}

// The texels of a run of perspective pixels from their coordinates (in
// 1/16 texels of level 0): the footprint of each blended as the span loops
// blend it, or the nearest texel. A loop of its own: no pixel waits on
// another's loads.
template <int kFmt, bool kLinear>
[[gnu::always_inline]] inline void TexelRun(const TexLoop& t, const i32* runU, const i32* runV, i32 m, u32* out) {
#if defined(__SSE2__)
  if constexpr (kLinear) {
    // Four pixels at a time: their footprints' element indexes from vector
    // ops (each coordinate wrapped as (c & mask) clamped to 0 .. size - 1,
    // the clamp in saturated 16-bit lanes, rows times the pitch as 16 x 16
    // bits), then each pixel's four texels weighted in pairs by pmaddwd:
    // ((c00 (16 - fu) + c01 fu) (16 - fv) + (c10 (16 - fu) + c11 fu) fv) >> 8
    // a channel, the same integers as the columns blended across. runU, runV
    // and out have room for m rounded up to four.
    const __m128i level = t.vShift, zero = _mm_setzero_si128();
    const __m128i eight = _mm_set1_epi32(8), fifteen = _mm_set1_epi32(15), one = _mm_set1_epi32(1);
    const __m128i mx = t.vMaskX, my = t.vMaskY, wmax = t.vMaxX, hmax = t.vMaxY, pitch = t.vPitch, base = t.vBase;
    constexpr u32 kMask = kFmt == kFmt8 ? GS_VRAM_WORDS * 4 - 1 : (kFmt == kFmt4 ? GS_VRAM_WORDS * 8 - 1 : GS_VRAM_WORDS - 1);
    const __m128i vmask = _mm_set1_epi32(static_cast<int>(kMask)), sixteens = _mm_set1_epi32(0x100010);
    const u8* bytes = t.bytes;
    const u32* words = t.words;
    const u32* pal = t.pal;
    auto fetch = [&](u32 i) -> int {
      if constexpr (kFmt == kFmt8) {
        return static_cast<int>(pal[bytes[i]]);
      } else if constexpr (kFmt == kFmt4) {
        return static_cast<int>(pal[(bytes[i >> 1] >> ((i & 1) * 4)) & 15]);
      } else {
        return static_cast<int>(words[i]);
      }
    };
    alignas(16) u32 at[4][4];  // element indexes: top left, top right, bottom left, bottom right
    for (i32 j = 0; j < m; j += 4) {
      const __m128i uu = _mm_sub_epi32(_mm_sra_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(runU + j)), level), eight);
      const __m128i vv = _mm_sub_epi32(_mm_sra_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(runV + j)), level), eight);
      const __m128i xi = _mm_srai_epi32(uu, 4), yi = _mm_srai_epi32(vv, 4);
      // Columns a and b, rows 0 and 1 of the four pixels, 16-bit lanes.
      const __m128i xs = _mm_min_epi16(
          _mm_max_epi16(_mm_packs_epi32(_mm_and_si128(xi, mx), _mm_and_si128(_mm_add_epi32(xi, one), mx)), zero), wmax);
      const __m128i ys = _mm_min_epi16(
          _mm_max_epi16(_mm_packs_epi32(_mm_and_si128(yi, my), _mm_and_si128(_mm_add_epi32(yi, one), my)), zero), hmax);
      const __m128i lo = _mm_mullo_epi16(ys, pitch), hi = _mm_mulhi_epu16(ys, pitch);
      const __m128i row0 = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), base);
      const __m128i row1 = _mm_add_epi32(_mm_unpackhi_epi16(lo, hi), base);
      const __m128i xa = _mm_unpacklo_epi16(xs, zero), xb = _mm_unpackhi_epi16(xs, zero);
      _mm_store_si128(reinterpret_cast<__m128i*>(at[0]), _mm_and_si128(_mm_add_epi32(row0, xa), vmask));
      _mm_store_si128(reinterpret_cast<__m128i*>(at[1]), _mm_and_si128(_mm_add_epi32(row0, xb), vmask));
      _mm_store_si128(reinterpret_cast<__m128i*>(at[2]), _mm_and_si128(_mm_add_epi32(row1, xa), vmask));
      _mm_store_si128(reinterpret_cast<__m128i*>(at[3]), _mm_and_si128(_mm_add_epi32(row1, xb), vmask));
      // Weight pairs (16 - fu, fu) times 16 - fv for the top row, fv for
      // the bottom one.
      const __m128i fu = _mm_and_si128(uu, fifteen), fv = _mm_and_si128(vv, fifteen);
      const __m128i across = _mm_sub_epi32(_mm_add_epi32(_mm_slli_epi32(fu, 16), _mm_set1_epi32(16)), fu);
      const __m128i down = _mm_or_si128(_mm_slli_epi32(fv, 16), fv);
      const __m128i wTop = _mm_mullo_epi16(across, _mm_sub_epi16(sixteens, down));
      const __m128i wBottom = _mm_mullo_epi16(across, down);
      auto pixel = [&](auto lane) {
        constexpr int k = decltype(lane)::value;
        const __m128i top = _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(fetch(at[0][k])), _mm_cvtsi32_si128(fetch(at[1][k]))), zero);
        const __m128i bottom = _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(fetch(at[2][k])), _mm_cvtsi32_si128(fetch(at[3][k]))), zero);
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(top, _mm_shuffle_epi32(wTop, k * 0x55)),
                                          _mm_madd_epi16(bottom, _mm_shuffle_epi32(wBottom, k * 0x55)));
        return _mm_srli_epi32(sum, 8);
      };
      // The four colours' channels packed together.
      const __m128i p01 = _mm_packs_epi32(pixel(std::integral_constant<int, 0>{}), pixel(std::integral_constant<int, 1>{}));
      const __m128i p23 = _mm_packs_epi32(pixel(std::integral_constant<int, 2>{}), pixel(std::integral_constant<int, 3>{}));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(p01, p23));
    }
    return;
  }
#endif
  for (i32 j = 0; j < m; ++j) {
    const i32 U = runU[j] >> t.level, V = runV[j] >> t.level;
    if constexpr (kLinear) {
      const i32 uu = U - 8, vv = V - 8;
      const i32 xi = uu >> 4, yi = vv >> 4;
      const u32 fu = static_cast<u32>(uu & 15), fv = static_cast<u32>(vv & 15);
      const u32 r0 = LoopRow(t, yi), r1 = LoopRow(t, yi + 1);
      u32 aRB, aGA, bRB, bGA;
      LoopColumn<kFmt>(t, r0, r1, fv, xi, &aRB, &aGA);
      LoopColumn<kFmt>(t, r0, r1, fv, xi + 1, &bRB, &bGA);
      const u32 rb = ((aRB * (16 - fu) + bRB * fu) >> 8) & 0xFF00FF;
      const u32 ga = ((aGA * (16 - fu) + bGA * fu) >> 8) & 0xFF00FF;
      out[j] = rb | ga << 8;
    } else {
      out[j] = LoopTexel<kFmt>(t, LoopRow(t, V >> 4), LoopWrapX(t, U >> 4));
    }
  }
}

// kBlend: 0 off, 1 (Cs - Cd) x As + Cd, 2 any other. kMode: 0 a sprite's
// row (only U steps; depth, V and colour stay), 1 U and V, 2 S, T and Q.
template <int kFmt, bool kLinear, int kBlend, int kMode>
void TexSpan(const TexLoop& loop, const SpanRow& row) {
  // Copies: the frame and depth stores below could otherwise alias them.
  // The row's fields one by one: they were just written so, and a wider
  // read would wait for those writes.
  // Perspective rows read the primitive's state where it is: their pixels
  // mostly take the vector paths, whose constants it holds.
  constexpr bool kStq = kMode == 2, kSteps = kMode != 0;
  std::conditional_t<kStq, const TexLoop&, const TexLoop> t = loop;
  const i32 sX0 = row.x0, sN = row.n;
  const i64 sDz = row.dz, sDv = row.dv, sDr = row.dr, sDg = row.dg, sDb = row.db, sDa = row.da, sDu = row.du;
  u32* fr = row.frow;
  u32* zr = row.zrow;
  i64 z = row.z, u = row.u, v = row.v;
  const bool stepColour = t.iip && !t.identity;  // the colour is read
  GouraudStep col = stepColour ? GouraudStep(row.cr, row.cg, row.cb, row.ca, sDr, sDg, sDb, sDa)
                               : GouraudStep(0, 0, 0, 0, 0, 0, 0, 0);
  // The depth test fails when depth + zg <= the stored depth (64 bits):
  // before the texel without an alpha test (a hidden pixel needs none),
  // after the alpha test with one.
  const bool zEarly = !t.ate && t.ztst >= 2, zLate = t.ate && t.ztst >= 2;
  const u64 zg = t.ztst == 2 ? 1 : 0;
  auto depth = [](i64 zv) -> u32 {
    const i64 zc = zv >> 16;
    return zc < 0 ? 0u : (zc > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<u32>(zc));
  };
#if defined(__SSE2__)
  // MODULATE as TexFunc's.
  const bool modulate = t.modulate;
  const u32 keepMod = t.keepMod;
#endif
  // The pixel at x, depth zz, from its texel on: texture function, alpha
  // and late depth tests, depth write, blend, frame write.
  auto shade = [&](i32 x, u32 zz, u32 tex) __attribute__((always_inline)) {
    u32 src;
    if (t.identity) {
      src = (tex & t.keep) | t.add;
    } else {
#if defined(__SSE2__)
      if (modulate) {
        const __m128i zero = _mm_setzero_si128();
        const u32 c = t.iip ? col.Colour() : t.flat;
        const __m128i c16 = t.iip ? _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero) : t.vFlat16;
        const __m128i t16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(tex)), zero);
        const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(t16, c16), 7);
        const u32 out = static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
        src = (out & keepMod) | (c & ~keepMod);
      } else
#endif
      {
        const u32 c = t.iip ? col.Colour() : t.flat;
        src = TexFunc(t.tfx, t.tcc, tex, c);
      }
    }
    const u32 as = src >> 24;
    if (t.ate) {
      if ((as - t.alo <= t.aspan) == t.ainv) return;
      if (zLate && zz + zg <= zr[x]) return;
    }
    if (t.zw) zr[x] = zz;
#if defined(__SSE2__)
    if (kBlend == 1 && (!t.pabe || (as & 0x80))) {
      // (Cs - Cd) x As >> 7 + Cd in 32-bit lanes (the 16-bit products
      // summed with zero), then clamped by the saturating packs or wrapped.
      const __m128i zero = _mm_setzero_si128();
      const __m128i s16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src)), zero);
      const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(fr[x])), zero);
      const __m128i diff = _mm_unpacklo_epi16(_mm_sub_epi16(s16, d16), zero);
      const __m128i prod = _mm_madd_epi16(diff, _mm_set1_epi32(static_cast<int>(as)));
      __m128i c = _mm_add_epi32(_mm_srai_epi32(prod, 7), _mm_unpacklo_epi16(d16, zero));
      if (!t.colclamp) c = _mm_and_si128(c, _mm_set1_epi32(255));
      c = _mm_packs_epi32(c, c);
      const u32 out = static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
      fr[x] = (out & 0xFFFFFF) | as << 24;
      return;
    }
#endif
    if (kBlend != 0 && (!t.pabe || (as & 0x80))) {
      const u32 dst = fr[x];
      u32 out = as << 24;
      for (int i = 0; i < 3; ++i) {
        i32 cs = static_cast<i32>((src >> (8 * i)) & 255), cdv = static_cast<i32>((dst >> (8 * i)) & 255);
        i32 c;
        if constexpr (kBlend == 1) {
          c = (((cs - cdv) * static_cast<i32>(as)) >> 7) + cdv;
        } else {
          i32 a = t.ba == 0 ? cs : (t.ba == 1 ? cdv : 0);
          i32 b = t.bb == 0 ? cs : (t.bb == 1 ? cdv : 0);
          i32 cc = t.bc == 0 ? static_cast<i32>(as) : (t.bc == 1 ? static_cast<i32>(dst >> 24) : static_cast<i32>(t.fix));
          i32 e = t.bd == 0 ? cs : (t.bd == 1 ? cdv : 0);
          c = (((a - b) * cc) >> 7) + e;
        }
        out |= (t.colclamp ? Clamp255(c) : static_cast<u32>(c) & 255) << (8 * i);
      }
      fr[x] = out;
    } else {
      fr[x] = src;
    }
  };
  if constexpr (kStq) {
#if defined(__SSE2__)
    // Four pixels at a time when the row's depths need no clamp, the
    // texture function is the texel's own or MODULATE and the blend is off
    // or (Cs - Cd) x As + Cd: each test a lane mask, the frame and depth
    // words chosen by them (the depth row written before the frame row is
    // read, as one pixel at a time does).
    const i64 zFirst = z >> 16, zLast = (z + static_cast<i64>(sN - 1) * sDz) >> 16;
    const bool quad = kBlend != 2 && (t.identity || modulate) && zFirst >= 0 && zFirst <= 0xFFFFFFFFll &&
                      zLast >= 0 && zLast <= 0xFFFFFFFFll;
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    // A row's last pixels too, as four with the lanes past its end masked
    // off (their words written back as read), when its frame and depth
    // rows leave room for four more words in video memory.
    const size_t end = static_cast<size_t>(sX0 + sN + 3), room = GS_VRAM_WORDS - std::min<size_t>(end, GS_VRAM_WORDS);
    const bool roomy = end <= GS_VRAM_WORDS && static_cast<size_t>(fr - t.words) <= room &&
                       (!zr || static_cast<size_t>(zr - t.words) <= room);
    // The four depths as GouraudStep keeps channels: integer parts (low 32
    // bits) and 16-bit fractions, stepped by four pixels with the carry.
    const i64 dz4 = 4 * sDz;
    const __m128i dzh = _mm_set1_epi32(static_cast<i32>(dz4 >> 16)), dzl = _mm_set1_epi32(static_cast<i32>(dz4 & 0xFFFF));
    auto shade4 = [&](i32 x, const u32* texp, __m128i live, __m128i zz) __attribute__((always_inline)) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i tex = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texp));
      __m128i src;
      if (t.identity) {
        src = _mm_or_si128(_mm_and_si128(tex, t.vKeep), t.vAdd);
      } else {
        __m128i cv = t.vFlat;
        if (t.iip) {
          const u32 c0 = col.Colour();
          col.Step();
          const u32 c1 = col.Colour();
          col.Step();
          const u32 c2 = col.Colour();
          col.Step();
          const u32 c3 = col.Colour();
          col.Step();
          cv = _mm_set_epi32(static_cast<int>(c3), static_cast<int>(c2), static_cast<int>(c1), static_cast<int>(c0));
        }
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(tex, zero), _mm_unpacklo_epi8(cv, zero)), 7);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(tex, zero), _mm_unpackhi_epi8(cv, zero)), 7);
        const __m128i out = _mm_packus_epi16(lo, hi);
        src = _mm_or_si128(_mm_and_si128(out, t.vKeep), _mm_andnot_si128(t.vKeep, cv));
      }
      const __m128i as = _mm_srli_epi32(src, 24);
      __m128i pass = live;
      if (t.ate) {
        const __m128i outside = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(as, t.vAlo), sign), t.vAspan);
        pass = _mm_and_si128(_mm_xor_si128(outside, t.vInside), pass);
      }
      if (t.ztst >= 2) {
        const __m128i zs = _mm_xor_si128(zz, sign);
        const __m128i zd = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zr + x)), sign);
        pass = t.ztst == 2 ? _mm_andnot_si128(_mm_cmpgt_epi32(zd, zs), pass)
                           : _mm_and_si128(_mm_cmpgt_epi32(zs, zd), pass);
      }
      if (t.zw) {
        __m128i* zp = reinterpret_cast<__m128i*>(zr + x);
        _mm_storeu_si128(zp, _mm_or_si128(_mm_and_si128(pass, zz), _mm_andnot_si128(pass, _mm_loadu_si128(zp))));
      }
      __m128i* fp = reinterpret_cast<__m128i*>(fr + x);
      const __m128i dst = _mm_loadu_si128(fp);
      __m128i res = src;
      if constexpr (kBlend == 1) {
        // (Cs - Cd) x As >> 7 + Cd: 32-bit products from the 16-bit halves.
        const __m128i as2 = _mm_or_si128(as, _mm_slli_epi32(as, 16));
        auto blend2 = [&](__m128i s16, __m128i d16, __m128i a16) {
          const __m128i diff = _mm_sub_epi16(s16, d16);
          const __m128i pl = _mm_mullo_epi16(diff, a16), ph = _mm_mulhi_epi16(diff, a16);
          __m128i c0 = _mm_add_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(pl, ph), 7), _mm_unpacklo_epi16(d16, zero));
          __m128i c1 = _mm_add_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(pl, ph), 7), _mm_unpackhi_epi16(d16, zero));
          if (!t.colclamp) {
            c0 = _mm_and_si128(c0, _mm_set1_epi32(255));
            c1 = _mm_and_si128(c1, _mm_set1_epi32(255));
          }
          return _mm_packs_epi32(c0, c1);
        };
        const __m128i b0 = blend2(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(as2, as2));
        const __m128i b1 = blend2(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(as2, as2));
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i blended = _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(b0, b1)), _mm_slli_epi32(as, 24));
        if (t.pabe) {
          const __m128i on = _mm_cmpgt_epi32(as, _mm_set1_epi32(127));
          res = _mm_or_si128(_mm_and_si128(on, blended), _mm_andnot_si128(on, src));
        } else {
          res = blended;
        }
      }
      _mm_storeu_si128(fp, _mm_or_si128(_mm_and_si128(pass, res), _mm_andnot_si128(pass, dst)));
    };
#endif
    // Perspective coordinates and texels come a run at a time; depth and
    // colour step after each pixel.
    i32 runU[kStqRun], runV[kStqRun];
    u32 runTex[kStqRun];
    for (i32 k0 = 0; k0 < sN; k0 += kStqRun) {
      const i32 m = std::min(kStqRun, sN - k0);
      StqRun(t, row, k0, (m + 3) & ~3, runU, runV);
      TexelRun<kFmt, kLinear>(t, runU, runV, m, runTex);
      i32 j = 0;
#if defined(__SSE2__)
      if (quad) {
        const i64 z1 = z + sDz, z2 = z1 + sDz, z3 = z2 + sDz;
        __m128i zh = _mm_set_epi32(static_cast<i32>(z3 >> 16), static_cast<i32>(z2 >> 16), static_cast<i32>(z1 >> 16),
                                   static_cast<i32>(z >> 16));
        __m128i zl = _mm_set_epi32(static_cast<i32>(z3 & 0xFFFF), static_cast<i32>(z2 & 0xFFFF),
                                   static_cast<i32>(z1 & 0xFFFF), static_cast<i32>(z & 0xFFFF));
        for (; j + 4 <= m; j += 4, z += dz4) {
          shade4(sX0 + k0 + j, runTex + j, _mm_set1_epi32(-1), zh);
          zl = _mm_add_epi32(zl, dzl);
          zh = _mm_add_epi32(zh, _mm_add_epi32(dzh, _mm_srli_epi32(zl, 16)));
          zl = _mm_and_si128(zl, _mm_set1_epi32(0xFFFF));
        }
        if (j < m && roomy) {
          shade4(sX0 + k0 + j, runTex + j, _mm_cmpgt_epi32(_mm_set1_epi32(m - j), _mm_set_epi32(3, 2, 1, 0)), zh);
          z += (m - j) * sDz;
          j = m;
        }
      }
#endif
      for (; j < m; ++j, z += sDz) {
        const i32 x = sX0 + k0 + j;
        const u32 zz = depth(z);
        if (!(zEarly && zz + zg <= zr[x])) shade(x, zz, runTex[j]);
        if (stepColour) col.Step();
      }
    }
    return;
  }
  // The bilinear footprint of the last pixel: its texel column and row and
  // the two blended columns.
  bool have = false;
  i32 cx = 0, cy = 0;
  u32 cfv = 0, r0 = 0, r1 = 0, aRB = 0, aGA = 0, bRB = 0, bGA = 0;
  for (i32 k = 0; k < sN; ++k, u += sDu) {
    if (kSteps && k) {
      z += sDz;
      v += sDv;
      if (stepColour) col.Step();
    }
    const i32 x = sX0 + k;
    const u32 zz = depth(z);
    if (zEarly && zz + zg <= zr[x]) continue;
    u32 tex;
    if constexpr (kLinear) {
      const i32 U = static_cast<i32>(u >> 16) >> t.level, V = static_cast<i32>(v >> 16) >> t.level;
      i32 uu = U - 8, vv = V - 8;
      i32 xi = uu >> 4, yi = vv >> 4;
      u32 fu = static_cast<u32>(uu & 15), fv = static_cast<u32>(vv & 15);
      if (!have || yi != cy || fv != cfv) {
        r0 = LoopRow(t, yi);
        r1 = LoopRow(t, yi + 1);
        LoopColumn<kFmt>(t, r0, r1, fv, xi, &aRB, &aGA);
        LoopColumn<kFmt>(t, r0, r1, fv, xi + 1, &bRB, &bGA);
        have = true;
        cx = xi;
        cy = yi;
        cfv = fv;
      } else if (xi != cx) {
        if (xi == cx + 1) {
          aRB = bRB;
          aGA = bGA;
        } else {
          LoopColumn<kFmt>(t, r0, r1, fv, xi, &aRB, &aGA);
        }
        LoopColumn<kFmt>(t, r0, r1, fv, xi + 1, &bRB, &bGA);
        cx = xi;
      }
      u32 rb = ((aRB * (16 - fu) + bRB * fu) >> 8) & 0xFF00FF;
      u32 ga = ((aGA * (16 - fu) + bGA * fu) >> 8) & 0xFF00FF;
      tex = rb | ga << 8;
    } else {
      const i32 U = static_cast<i32>(u >> 16) >> t.level, V = static_cast<i32>(v >> 16) >> t.level;
      tex = LoopTexel<kFmt>(t, LoopRow(t, V >> 4), LoopWrapX(t, U >> 4));
    }
    shade(x, zz, tex);
  }
}

using SpanFn = void (*)(const TexLoop&, const SpanRow&);

template <int kMode>
SpanFn PickSpan(int fmt, bool linear, int blend) {
  static const SpanFn kFns[3][2][3] = {
      {{TexSpan<kFmt32, false, 0, kMode>, TexSpan<kFmt32, false, 1, kMode>, TexSpan<kFmt32, false, 2, kMode>},
       {TexSpan<kFmt32, true, 0, kMode>, TexSpan<kFmt32, true, 1, kMode>, TexSpan<kFmt32, true, 2, kMode>}},
      {{TexSpan<kFmt8, false, 0, kMode>, TexSpan<kFmt8, false, 1, kMode>, TexSpan<kFmt8, false, 2, kMode>},
       {TexSpan<kFmt8, true, 0, kMode>, TexSpan<kFmt8, true, 1, kMode>, TexSpan<kFmt8, true, 2, kMode>}},
      {{TexSpan<kFmt4, false, 0, kMode>, TexSpan<kFmt4, false, 1, kMode>, TexSpan<kFmt4, false, 2, kMode>},
       {TexSpan<kFmt4, true, 0, kMode>, TexSpan<kFmt4, true, 1, kMode>, TexSpan<kFmt4, true, 2, kMode>}}};
  return kFns[fmt][linear][blend];
}

// The pixel stage parts the specialised loops take: -> false when the
// general stage is needed.
bool FastPixelState(const Draw& d) {
  if (!gSpecialised) return false;
  if (d.fpsm != GS_PSMCT32 || d.fbmsk || d.fba || d.date || d.fge) return false;
  if (d.ate && d.atst != 1 && (d.atst == 0 || d.afail != 0)) return false;
  if (d.zte && (d.ztst == 0 || d.zpsm != GS_PSMZ32)) return false;
  return true;
}

// The alpha test as a range of passing alphas: As passes when
// (As - lo) <= span (unsigned), the other way round when inv. LESS, LEQUAL,
// EQUAL, GEQUAL, GREATER, NOTEQUAL (an empty range starts past 255).
void AlphaRange(const Draw& d, u32* lo, u32* span, bool* inv) {
  const u32 ref = d.aref;
  u32 l = 0, h = 255;
  switch (d.atst) {
    case 2: l = ref == 0 ? 256 : 0; h = ref == 0 ? 256 : ref - 1; break;
    case 3: h = ref; break;
    case 4:
    case 7: l = h = ref; break;
    case 5: l = ref; break;
    case 6: l = ref + 1; h = ref == 255 ? 256 : 255; break;
    default: break;
  }
  *lo = l;
  *span = h - l;
  *inv = d.atst == 7;
}

// Chooses the loop for a textured primitive after its level of detail.
// flat is the colour when iip is false; mode as TexSpan's. -> null for the
// general stage.
SpanFn ChooseTexLoop(const Draw& d, bool iip, u32 flat, int mode, TexLoop* t) {
  if (!d.tme || !FastPixelState(d)) return nullptr;
  if (d.psm != GS_PSMT8 && d.psm != GS_PSMT4 && d.psm != GS_PSMCT32) return nullptr;
  if (d.wms >= 2 || d.wmt >= 2 || (d.mipBlend && d.mipFrac)) return nullptr;
  const TexLevel& l = d.lv[d.level0];
  t->d = &d;
  t->bytes = reinterpret_cast<const u8*>(d.vram);
  t->words = d.vram;
  t->pal = d.pal;
  const int fmt = d.psm == GS_PSMT8 ? kFmt8 : (d.psm == GS_PSMT4 ? kFmt4 : kFmt32);
  t->base = l.bp * (fmt == kFmt8 ? 256 : (fmt == kFmt4 ? 512 : 64));
  t->pitch = l.pitch;
  t->w = l.w;
  t->h = l.h;
  t->wms = d.wms;
  t->wmt = d.wmt;
  t->maskX = d.wms == 0 ? l.w - 1 : -1;
  t->maskY = d.wmt == 0 ? l.h - 1 : -1;
  t->level = d.level0;
  t->ztst = d.zte ? d.ztst : 1;
  t->zw = d.zte && !d.zmsk;
  t->ate = d.ate && d.atst != 1;
  t->atst = d.atst;
  AlphaRange(d, &t->alo, &t->aspan, &t->ainv);
  t->aref = d.aref;
  t->colclamp = d.colclamp;
  t->pabe = d.pabe;
  t->iip = iip;
  t->flat = flat;
  // Decal, and modulate by a flat 0x80 grey (alpha too when the texture
  // gives it), keep the texel; alpha comes from the vertex without TCC.
  bool grey = !iip && (flat & 0xFFFFFF) == 0x808080;
  t->identity = (d.tfx == 1 && (d.tcc || !iip)) || (d.tfx == 0 && grey && (!d.tcc || (flat >> 24) == 0x80));
  t->keep = d.tcc ? 0xFFFFFFFFu : 0x00FFFFFFu;
  t->add = d.tcc ? 0u : (flat & 0xFF000000u);
  t->W = d.lv[0].w * 16.0;
  t->H = d.lv[0].h * 16.0;
  t->tfx = d.tfx;
  t->tcc = d.tcc;
  t->ba = d.ba;
  t->bb = d.bb;
  t->bc = d.bc;
  t->bd = d.bd;
  t->fix = d.fix;
#if defined(__SSE2__)
  t->vShift = _mm_cvtsi32_si128(t->level);
  t->vMaskX = _mm_set1_epi32(t->maskX);
  t->vMaskY = _mm_set1_epi32(t->maskY);
  t->vMaxX = _mm_set1_epi16(static_cast<short>(t->w - 1));
  t->vMaxY = _mm_set1_epi16(static_cast<short>(t->h - 1));
  t->vPitch = _mm_set1_epi16(static_cast<short>(t->pitch));
  t->vBase = _mm_set1_epi32(static_cast<int>(t->base));
  t->modulate = !t->identity && t->tfx == 0;
  t->keepMod = t->tcc ? 0xFFFFFFFFu : 0x00FFFFFFu;
  t->vKeep = _mm_set1_epi32(static_cast<int>(t->identity ? t->keep : t->keepMod));
  t->vAdd = _mm_set1_epi32(static_cast<int>(t->add));
  t->vFlat = _mm_set1_epi32(static_cast<int>(flat));
  t->vFlat16 = _mm_unpacklo_epi8(t->vFlat, _mm_setzero_si128());
  t->vAlo = _mm_set1_epi32(static_cast<int>(t->alo));
  t->vAspan = _mm_set1_epi32(static_cast<int>(t->aspan ^ 0x80000000u));
  t->vInside = _mm_set1_epi32(t->ainv ? 0 : -1);
#endif
  int blend = !d.abe ? 0 : (d.ba == 0 && d.bb == 1 && d.bc == 0 && d.bd == 1 ? 1 : 2);
  return mode == 0 ? PickSpan<0>(fmt, d.linear, blend)
                   : (mode == 1 ? PickSpan<1>(fmt, d.linear, blend) : PickSpan<2>(fmt, d.linear, blend));
}

// Rows of the frame and depth buffers for a specialised loop, or false when
// a row would wrap around the end of video memory (the general stage wraps).
inline bool LoopRows(Device& dev, const Draw& d, i32 py, i32 x0, i32 n, bool depth, u32** frow, u32** zrow) {
  u64 f = static_cast<u64>(d.fbp) * 64 + static_cast<u64>(py) * d.fpitch;
  u64 z = static_cast<u64>(d.zbp) * 64 + static_cast<u64>(py) * d.fpitch;
  if (f + static_cast<u64>(x0 + n) > GS_VRAM_WORDS) return false;
  if (depth && z + static_cast<u64>(x0 + n) > GS_VRAM_WORDS) return false;
  *frow = d.vram + f;
  *zrow = depth ? d.vram + z : nullptr;
  ++dev.stats.specialisedRows;
  return true;
}

// What an untextured row's loop keeps for the whole primitive.
struct FillState {
  u32 flat;        // colour when not Gouraud
  bool zw;         // depth written
  u32 alo, aspan;  // the alpha test as AlphaRange's
  bool ainv;
  bool pabe;       // blend only sources whose alpha has bit 7
  bool colclamp;   // blended colours clamped, else wrapped
};

// The pixel stage's blend (Cs - Cd) x As / 128 + Cd of a 32-bit frame: the
// source's alpha kept.
[[gnu::always_inline]] inline u32 BlendOver(u32 src, u32 dst, bool colclamp) {
  const i32 as = static_cast<i32>(src >> 24);
  u32 out = src & 0xFF000000u;
  for (int sh = 0; sh < 24; sh += 8) {
    const i32 cs = static_cast<i32>((src >> sh) & 255), cd = static_cast<i32>((dst >> sh) & 255);
    const i32 v = (((cs - cd) * as) >> 7) + cd;
    out |= (colclamp ? Clamp255(v) : static_cast<u32>(v) & 255) << sh;
  }
  return out;
}

#if defined(__SSE2__)
// The untextured fill four pixels at a time while the row's depths need no
// clamp: the depths of the four as GouraudStep's integer parts and
// fractions, the tests as lane masks, the frame and depth words chosen by
// them. The colour is stepped from c0 by dc (kIip, 16.16 red, green, blue,
// alpha) or flat; kBlend blends as BlendOver, the products (Cs - Cd) x As
// put together from their 16-bit halves (the result fits 16 bits). ->
// pixels done (a multiple of four).
template <bool kIip, int kZtst, bool kAte, bool kBlend>
i32 FillRun4(const FillState& f, u32* fr, u32* zr, i32 n, i64 z, i64 dz, const i64 c0[4], const i64 dc[4]) {
  const i64 z1 = z + dz, z2 = z1 + dz, z3 = z2 + dz, dz4 = dz * 4;
  __m128i zh = _mm_set_epi32(static_cast<i32>(z3 >> 16), static_cast<i32>(z2 >> 16), static_cast<i32>(z1 >> 16),
                             static_cast<i32>(z >> 16));
  __m128i zl = _mm_set_epi32(static_cast<i32>(z3 & 0xFFFF), static_cast<i32>(z2 & 0xFFFF),
                             static_cast<i32>(z1 & 0xFFFF), static_cast<i32>(z & 0xFFFF));
  const __m128i dzh = _mm_set1_epi32(static_cast<i32>(dz4 >> 16)), dzl = _mm_set1_epi32(static_cast<i32>(dz4 & 0xFFFF));
  const __m128i low16 = _mm_set1_epi32(0xFFFF), sign = _mm_set1_epi32(static_cast<i32>(0x80000000u));
  const __m128i alo = _mm_set1_epi32(static_cast<i32>(f.alo));
  const __m128i aspan = _mm_set1_epi32(static_cast<i32>(f.aspan ^ 0x80000000u));
  const __m128i keepIn = f.ainv ? _mm_setzero_si128() : _mm_set1_epi32(-1);
  const __m128i flat = _mm_set1_epi32(static_cast<i32>(f.flat));
  const __m128i zero = _mm_setzero_si128(), wrap = _mm_set1_epi16(f.colclamp ? -1 : 255);
  const __m128i alphaLane = _mm_set1_epi32(static_cast<i32>(0xFF000000u));
  const bool zw = f.zw, pabe = f.pabe;
  // The colours of the four pixels, each stepped four pixels at a time
  // (independent sums). The row's colours are 16.16 values that fit 32
  // bits (the caller checks its ends), so the sums are the 64-bit ones.
  __m128i col[4] = {}, dcol4 = _mm_setzero_si128();
  if (kIip) {
    for (int j = 0; j < 4; ++j)
      col[j] = _mm_set_epi32(static_cast<i32>(c0[3] + j * dc[3]), static_cast<i32>(c0[2] + j * dc[2]),
                             static_cast<i32>(c0[1] + j * dc[1]), static_cast<i32>(c0[0] + j * dc[0]));
    dcol4 = _mm_set_epi32(static_cast<i32>(4 * dc[3]), static_cast<i32>(4 * dc[2]), static_cast<i32>(4 * dc[1]),
                          static_cast<i32>(4 * dc[0]));
  }
  i32 k = 0;
  for (; k + 4 <= n; k += 4) {
    if (k && dz) {
      zl = _mm_add_epi32(zl, dzl);
      zh = _mm_add_epi32(zh, _mm_add_epi32(dzh, _mm_srli_epi32(zl, 16)));
      zl = _mm_and_si128(zl, low16);
    }
    __m128i c = flat;
    if (kIip) {
      if (k)
        for (__m128i& v : col) v = _mm_add_epi32(v, dcol4);
      // Gouraud's packs of the integer parts, four pixels in one go.
      c = _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(col[0], 16), _mm_srai_epi32(col[1], 16)),
                           _mm_packs_epi32(_mm_srai_epi32(col[2], 16), _mm_srai_epi32(col[3], 16)));
    }
    __m128i pass = _mm_set1_epi32(-1);
    if (kAte) {
      // (As - alo) > aspan unsigned is outside the range.
      const __m128i a = _mm_sub_epi32(_mm_srli_epi32(c, 24), alo);
      pass = _mm_xor_si128(_mm_cmpgt_epi32(_mm_xor_si128(a, sign), aspan), keepIn);
    }
    __m128i* zp = reinterpret_cast<__m128i*>(zr + k);
    __m128i* fp = reinterpret_cast<__m128i*>(fr + k);
    const __m128i fd = _mm_loadu_si128(fp);
    const __m128i zd = _mm_loadu_si128(zp);
    const __m128i zs = _mm_xor_si128(zh, sign), zds = _mm_xor_si128(zd, sign);
    if (kZtst == 2) pass = _mm_andnot_si128(_mm_cmpgt_epi32(zds, zs), pass);
    if (kZtst == 3) pass = _mm_and_si128(_mm_cmpgt_epi32(zs, zds), pass);
    if (zw) _mm_storeu_si128(zp, _mm_or_si128(_mm_and_si128(pass, zh), _mm_andnot_si128(pass, zd)));
    if (kBlend) {
      __m128i out[2];
      for (int half = 0; half < 2; ++half) {
        const __m128i cs = half ? _mm_unpackhi_epi8(c, zero) : _mm_unpacklo_epi8(c, zero);
        const __m128i cd = half ? _mm_unpackhi_epi8(fd, zero) : _mm_unpacklo_epi8(fd, zero);
        // Each pixel's alpha in its four lanes.
        const __m128i as = _mm_shufflehi_epi16(_mm_shufflelo_epi16(cs, 0xFF), 0xFF);
        const __m128i diff = _mm_sub_epi16(cs, cd);
        const __m128i lo = _mm_mullo_epi16(diff, as), hi = _mm_mulhi_epi16(diff, as);
        const __m128i shifted = _mm_or_si128(_mm_srli_epi16(lo, 7), _mm_slli_epi16(hi, 9));
        out[half] = _mm_and_si128(_mm_add_epi16(shifted, cd), wrap);
      }
      __m128i blended = _mm_packus_epi16(out[0], out[1]);
      blended = _mm_or_si128(_mm_andnot_si128(alphaLane, blended), _mm_and_si128(alphaLane, c));
      // With PABE only sources whose alpha has bit 7 blend.
      const __m128i blendIt = pabe ? _mm_srai_epi32(c, 31) : _mm_set1_epi32(-1);
      c = _mm_or_si128(_mm_and_si128(blendIt, blended), _mm_andnot_si128(blendIt, c));
    }
    _mm_storeu_si128(fp, _mm_or_si128(_mm_and_si128(pass, c), _mm_andnot_si128(pass, fd)));
  }
  return k;
}
#endif

// The untextured loop: colour flat or stepped, depth test kZtst (1 always,
// 2 greater or equal, 3 greater) on 32-bit depth, failing alphas kept out
// when kAte, no masks; kBlend blends source alpha over the frame
// (BlendOver), else the colour is written as it is.
template <bool kIip, int kZtst, bool kAte, bool kBlend>
void FillSpan(const FillState& f, u32* fr, u32* zr, i32 x0, i32 n, i64 z, i64 dz, i64 cr, i64 cg, i64 cb, i64 ca,
              i64 dr, i64 dg, i64 db, i64 da) {
  GouraudStep col(cr, cg, cb, ca, dr, dg, db, da);
  i32 k = 0;
#if defined(__SSE2__)
  // Long Gouraud rows (the sky) and blended rows (the movies' panels) four
  // pixels at a time when no depth on the row needs clamping (depth is linear: its ends bound it) and the frame
  // and depth rows do not overlap.
  if ((kIip || kBlend) && n >= 8) {
    const i64 zEnd = z + static_cast<i64>(n - 1) * dz;
    bool fits = std::min(z, zEnd) >= 0 && (std::max(z, zEnd) >> 16) <= 0xFFFFFFFFll;
    const i64 c0[4] = {cr, cg, cb, ca}, dc[4] = {dr, dg, db, da};
    for (int i = 0; kIip && i < 4; ++i) {
      const i64 end = c0[i] + static_cast<i64>(n - 1) * dc[i];
      fits = fits && std::min(c0[i], end) >= -(i64{1} << 31) && std::max(c0[i], end) < (i64{1} << 31);
    }
    const bool apart = fr + x0 + n <= zr + x0 || zr + x0 + n <= fr + x0;
    if (fits && apart) {
      k = FillRun4<kIip, kZtst, kAte, kBlend>(f, fr + x0, zr + x0, n, z, dz, c0, dc);
      z += static_cast<i64>(k) * dz;
      if (kIip && k) col = GouraudStep(cr + k * dr, cg + k * dg, cb + k * db, ca + k * da, dr, dg, db, da);
    }
  }
#endif
  for (; k < n; ++k, z += dz) {
    const i32 x = x0 + k;
    const u32 c = kIip ? col.Colour() : f.flat;
    if (kIip) col.Step();
    if (kAte && ((c >> 24) - f.alo <= f.aspan) == f.ainv) continue;
    i64 zc = z >> 16;
    u32 zz = zc < 0 ? 0u : (zc > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<u32>(zc));
    // The frame word is read before the depth word is written (the rows
    // may be the same words).
    const u32 dst = kBlend ? fr[x] : 0;
    if (kZtst == 2 && zz < zr[x]) continue;
    if (kZtst == 3 && zz <= zr[x]) continue;
    if (f.zw) zr[x] = zz;
    fr[x] = kBlend && (!f.pabe || (c & 0x80000000u)) ? BlendOver(c, dst, f.colclamp) : c;
  }
}

using FillFn = void (*)(const FillState&, u32*, u32*, i32, i32, i64, i64, i64, i64, i64, i64, i64, i64, i64, i64);
// The loops by alpha test, Gouraud and depth test, blended or not.
template <bool kBlend>
constexpr FillFn kFills[2][2][3] = {
    {{FillSpan<false, 1, false, kBlend>, FillSpan<false, 2, false, kBlend>, FillSpan<false, 3, false, kBlend>},
     {FillSpan<true, 1, false, kBlend>, FillSpan<true, 2, false, kBlend>, FillSpan<true, 3, false, kBlend>}},
    {{FillSpan<false, 1, true, kBlend>, FillSpan<false, 2, true, kBlend>, FillSpan<false, 3, true, kBlend>},
     {FillSpan<true, 1, true, kBlend>, FillSpan<true, 2, true, kBlend>, FillSpan<true, 3, true, kBlend>}}};

// A triangle past the early outs: v0, v1, v2 counter-clockwise (area > 0
// twice theirs in 1/256 pixels), a pixel centre possibly inside [px0, px1] x
// [py0, py1]; lastRgba the colour of a flat one.
[[gnu::noinline]] void RasterTriangle(Device& dev, const Draw* dc, u64 prim, const Vtx& v0, const Vtx& v1,
                                      const Vtx& v2, i64 area, u32 lastRgba, i32 px0, i32 px1, i32 py0, i32 py1) {
  const Vtx* v[3] = {&v0, &v1, &v2};
  // Edge i runs from v[i] to v[(i + 1) % 3].
  i64 ea[3], eb[3], ec[3];  // E(px, py) = ea * px + eb * py + ec, pixel units on the left
  i64 bias[3];
  for (int i = 0; i < 3; ++i) {
    const Vtx& a = *v[i];
    const Vtx& b = *v[(i + 1) % 3];
    i64 dx = b.x - a.x, dy = b.y - a.y;
    // E = dx * (py*16 - ay) - dy * (px*16 - ax)
    ea[i] = -dy * 16;
    eb[i] = dx * 16;
    ec[i] = -dx * a.y + dy * a.x;
    bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    bias[i] = topLeft ? 0 : 1;
  }
  if (dc->tme) {
    gTexDraw = *dc;
    dc = &gTexDraw;
  }
  const Draw& d = *dc;
  // Small triangles spend most of their time waiting for the frame and
  // depth rows: ask for them while the planes are set up.
  if (gSpecialised && py1 - py0 < 16) {
    for (i32 py = py0; py <= py1; ++py) {
      u64 row = static_cast<u64>(py) * d.fpitch + static_cast<u64>(px0);
      __builtin_prefetch(d.vram + ((static_cast<u64>(d.fbp) * 64 + row) & (GS_VRAM_WORDS - 1)), 1);
      if (d.zte) __builtin_prefetch(d.vram + ((static_cast<u64>(d.zbp) * 64 + row) & (GS_VRAM_WORDS - 1)), 1);
    }
  }
  // Three equal colours make a flat triangle: the colour planes would be
  // level at exactly that colour.
  const bool iip = d.iip && !(v0.rgba == v1.rgba && v0.rgba == v2.rgba);

  f64 fx0 = v0.x / 16.0, fy0 = v0.y / 16.0;
  f64 e1x = (v1.x - v0.x) / 16.0, e1y = (v1.y - v0.y) / 16.0, e2x = (v2.x - v0.x) / 16.0, e2y = (v2.y - v0.y) / 16.0;
  f64 inv = 1.0 / (e1x * e2y - e2x * e1y);
  auto plane = [&](f64 a0, f64 a1, f64 a2) {
    Plane p;
    p.a0 = a0;
    p.dx = ((a1 - a0) * e2y - (a2 - a0) * e1y) * inv;
    p.dy = ((a2 - a0) * e1x - (a1 - a0) * e2x) * inv;
    return p;
  };
  auto at = [&](const Plane& p, f64 x, f64 y) { return p.a0 + p.dx * (x - fx0) + p.dy * (y - fy0); };
  auto ch = [](const Vtx& t, int sh) { return static_cast<f64>((t.rgba >> sh) & 255); };
  Plane pc[4] = {};
  if (iip)
    for (int i = 0; i < 4; ++i) pc[i] = plane(ch(v0, 8 * i), ch(v1, 8 * i), ch(v2, 8 * i));
  Plane pz = plane(v0.z, v1.z, v2.z);
  Plane pf = d.fge ? plane(v0.f, v1.f, v2.f) : Plane{};
  Plane pu{}, pv{}, ps{}, pt{}, pq{};
  if (d.tme) {
    f64 texArea;
    f64 pixArea = static_cast<f64>(area) / 512.0;
    if (d.fst) {
      pu = plane(v0.u, v1.u, v2.u);
      pv = plane(v0.v, v1.v, v2.v);
      texArea = std::fabs(static_cast<f64>(v1.u - v0.u) * (v2.v - v0.v) - static_cast<f64>(v2.u - v0.u) * (v1.v - v0.v)) /
                512.0;
    } else {
      ps = plane(v0.s, v1.s, v2.s);
      pt = plane(v0.t, v1.t, v2.t);
      pq = plane(v0.q, v1.q, v2.q);
      f64 W = d.lv[0].w * 16.0, H = d.lv[0].h * 16.0;
      auto uu = [&](const Vtx& t) { return t.q != 0 ? t.s / t.q * W : 0.0; };
      auto vv = [&](const Vtx& t) { return t.q != 0 ? t.t / t.q * H : 0.0; };
      texArea = std::fabs((uu(v1) - uu(v0)) * (vv(v2) - vv(v0)) - (uu(v2) - uu(v0)) * (vv(v1) - vv(v0))) / 512.0;
    }
    ChooseLod(gTexDraw, dev.reg[GS_TEX1_1 + Bits(prim, 9, 1)], texArea, pixArea);
  }
  u32 flat = lastRgba;
  TexLoop tl;
  const SpanFn texFn = d.tme ? ChooseTexLoop(d, iip, flat, d.fst ? 1 : 2, &tl) : nullptr;
  tl.sdx = ps.dx;
  tl.tdx = pt.dx;
  tl.qdx = pq.dx;
  // An alpha test that keeps failing pixels out entirely (the sky's
  // Gouraud alpha tested greater than 0) stays in the loop.
  const bool ate = d.ate && d.atst != 1;
  // Blending: the usual source alpha over the frame.
  const bool blendOver = d.abe && d.ba == 0 && d.bb == 1 && d.bc == 0 && d.bd == 1;
  bool fast = gSpecialised && !d.tme && !d.fge && (!ate || (d.atst != 0 && d.afail == 0)) && !d.date &&
              (!d.abe || blendOver) && !d.fbmsk && !d.fba && d.fpsm == GS_PSMCT32 && (d.zpsm == GS_PSMZ32) &&
              (!d.zte || d.ztst >= 1);
  // Attribute planes in 16.16 fixed point from the first pixel.
  struct FixPlane {
    i64 base, dx, dy;
    i64 At(i32 x, i32 y, i32 x0, i32 y0) const { return base + dx * (x - x0) + dy * (y - y0); }
  };
  auto fixp = [&](const Plane& p) { return FixPlane{Fix(at(p, px0, py0)), Fix(p.dx), Fix(p.dy)}; };
  const FixPlane fz = fixp(pz);
  FixPlane fr{}, fg{}, fb{}, fa{}, ff{};
  if (iip) {
    fr = fixp(pc[0]);
    fg = fixp(pc[1]);
    fb = fixp(pc[2]);
    fa = fixp(pc[3]);
  }
  if (d.fge) ff = fixp(pf);
  FixPlane fu{}, fv{};
  if (d.tme && d.fst) {
    fu = fixp(pu);
    fv = fixp(pv);
  }
  FillFn fill = nullptr;
  FillState fs{flat, !d.zmsk, 0, 0, false, d.pabe != 0, d.colclamp != 0};
  if (fast) {
    // Source alpha 0x80 everywhere (three vertex alphas of 0x80, or a flat
    // one) blends to the source itself: (Cs - Cd) x 128 / 128 + Cd.
    const bool opaque =
        iip ? ((v0.rgba & v1.rgba & v2.rgba) >> 24 == 0x80 && ((v0.rgba | v1.rgba | v2.rgba) >> 24) == 0x80)
            : flat >> 24 == 0x80;
    const int ztst = (d.zte ? d.ztst : 1) - 1;
    fill = blendOver && !opaque ? kFills<true>[ate][iip][ztst] : kFills<false>[ate][iip][ztst];
    if (ate) AlphaRange(d, &fs.alo, &fs.aspan, &fs.ainv);
  }
  const bool scan = px1 - px0 <= 24;
  // The edge functions at the first pixel of the row.
  i64 erow[3];
  for (int i = 0; i < 3; ++i) erow[i] = ea[i] * px0 + eb[i] * py0 + ec[i] - bias[i];
  // Wide triangles: where each edge crosses the row, floor(c / |ea|) for
  // the edge's c = eb * py + ec - bias, stepped a row at a time as a
  // quotient and remainder (the same integers as dividing every row).
  i64 xq[3] = {}, xr[3] = {}, xdq[3] = {}, xdr[3] = {}, xb[3] = {};
  if (!scan)
    for (int i = 0; i < 3; ++i) {
      if (ea[i] == 0) continue;
      const i64 b = ea[i] < 0 ? -ea[i] : ea[i], c = eb[i] * py0 + ec[i] - bias[i];
      xb[i] = b;
      xq[i] = FloorDiv(c, b);
      xr[i] = c - xq[i] * b;
      xdq[i] = FloorDiv(eb[i], b);
      xdr[i] = eb[i] - xdq[i] * b;
    }
  for (i32 py = py0; py <= py1; ++py) {
    i64 lo = px0, hi = px1;
    if (py > py0) {
      for (int i = 0; i < 3; ++i) erow[i] += eb[i];
      if (!scan)
        for (int i = 0; i < 3; ++i) {
          // (An edge along the row steps by 0 over 0.)
          xq[i] += xdq[i];
          xr[i] += xdr[i];
          if (ea[i] != 0 && xr[i] >= xb[i]) {
            xr[i] -= xb[i];
            ++xq[i];
          }
        }
    }
    if (scan) {
      // Narrow triangles: test the row's pixels, cheaper than dividing. The
      // row's pixels inside all three edges (none negative) are its first
      // run of them.
      i64 e0 = erow[0], e1 = erow[1], e2 = erow[2];
      const i64 a0 = ea[0], a1 = ea[1], a2 = ea[2];
      i32 x = px0;
      for (; x <= px1 && (e0 | e1 | e2) < 0; ++x) e0 += a0, e1 += a1, e2 += a2;
      lo = x;
      for (; x <= px1 && (e0 | e1 | e2) >= 0; ++x) e0 += a0, e1 += a1, e2 += a2;
      hi = x - 1;
    } else {
      for (int i = 0; i < 3; ++i) {
        // need ea * px + c >= 0: px >= ceil(-c / ea) = -floor(c / ea) when
        // ea > 0, px <= floor(c / -ea) when ea < 0.
        if (ea[i] > 0) lo = std::max(lo, -xq[i]);
        else if (ea[i] < 0) hi = std::min(hi, xq[i]);
        else if (erow[i] < 0) hi = lo - 1;
      }
    }
    if (lo > hi) continue;
    i32 x0 = static_cast<i32>(lo), n = static_cast<i32>(hi - lo + 1);
    f64 fx = x0, fy = py;
    i64 z = fz.At(x0, py, px0, py0), dz = fz.dx;
    i64 cr = 0, cg = 0, cb = 0, ca = 0, dr = 0, dg = 0, db = 0, da = 0;
    if (iip) {
      cr = fr.At(x0, py, px0, py0);
      cg = fg.At(x0, py, px0, py0);
      cb = fb.At(x0, py, px0, py0);
      ca = fa.At(x0, py, px0, py0);
      dr = fr.dx;
      dg = fg.dx;
      db = fb.dx;
      da = fa.dx;
    }
    dev.stats.pixelsTested += static_cast<u64>(n);
    if (fill) {
      u32* frow;
      u32* zrow;
      if (LoopRows(dev, d, py, x0, n, true, &frow, &zrow)) {
        fill(fs, frow, zrow, x0, n, z, dz, cr, cg, cb, ca, dr, dg, db, da);
        continue;
      }
    }
    i64 fog = d.fge ? ff.At(x0, py, px0, py0) : 0, dfog = ff.dx;
    i64 tu = 0, tv = 0, du = 0, dv = 0;
    f64 s0 = 0, t0 = 0, q0 = 0;
    if (d.tme && d.fst) {
      tu = fu.At(x0, py, px0, py0);
      tv = fv.At(x0, py, px0, py0);
      du = fu.dx;
      dv = fv.dx;
    } else if (d.tme) {
      s0 = at(ps, fx, fy);
      t0 = at(pt, fx, fy);
      q0 = at(pq, fx, fy);
    }
    if (texFn) {
      SpanRow row;
      if (LoopRows(dev, d, py, x0, n, d.zte, &row.frow, &row.zrow)) {
        row.x0 = x0;
        row.n = n;
        row.z = z;
        row.dz = dz;
        row.cr = cr;
        row.cg = cg;
        row.cb = cb;
        row.ca = ca;
        row.dr = dr;
        row.dg = dg;
        row.db = db;
        row.da = da;
        row.u = tu;
        row.du = du;
        row.v = tv;
        row.dv = dv;
        row.s0 = s0;
        row.t0 = t0;
        row.q0 = q0;
        texFn(tl, row);
        continue;
      }
    }
    f64 W = d.lv[0].w * 16.0, H = d.lv[0].h * 16.0;
    for (i32 k = 0; k < n; ++k) {
      i32 x = x0 + k;
      i64 zc = z >> 16;
      u32 zz = zc < 0 ? 0u : (zc > static_cast<i64>(d.zmax) ? d.zmax : static_cast<u32>(zc));
      u32 c = iip ? Gouraud(cr, cg, cb, ca)
                    : flat;
      if (d.tme) {
        i32 u, vv;
        if (d.fst) {
          u = static_cast<i32>(tu >> 16);
          vv = static_cast<i32>(tv >> 16);
        } else {
          f64 q = q0 + pq.dx * k;
          f64 s = s0 + ps.dx * k, t = t0 + pt.dx * k;
          f64 uf = q != 0 ? s / q * W : 0, vf = q != 0 ? t / q * H : 0;
          u = Texel(uf);
          vv = Texel(vf);
        }
        c = TexFunc(d, Sample(d, u, vv), c);
      }
      if (d.fge) c = FogMix(d, c, Clamp255(static_cast<i32>(fog >> 16)));
      Pixel(d, x, py, zz, c);
      z += dz;
      cr += dr;
      cg += dg;
      cb += db;
      ca += da;
      tu += du;
      tv += dv;
      fog += dfog;
    }
  }
}

// While a recording runs, a primitive that would draw only notes whether
// it reads memory besides its frame; its pixels come when it is played.
inline bool Recorded(const Draw& d) {
  if (!gRecording) return false;
  if (d.tme || d.zte) gRecording->readsMemory = 1;
  return true;
}

[[gnu::always_inline]] inline void DrawTriangle(Device& dev, u64 prim, const Vtx& a0, const Vtx& a1, const Vtx& a2) {
  i64 area = static_cast<i64>(a1.x - a0.x) * (a2.y - a0.y) - static_cast<i64>(a2.x - a0.x) * (a1.y - a0.y);
  if (area == 0) return;
  const Draw* dc = SetupDraw(dev, prim);
  if (!dc) return;
  ++dev.stats.primitives;
  if (!gPixelStage || Recorded(*dc)) return;
  // Most triangles of distant models hold no pixel centre: out before any
  // set-up. The pixels whose centres the bounds hold (12.4 to pixels,
  // rounded up and down).
  const i32 minx = std::min({a0.x, a1.x, a2.x}), maxx = std::max({a0.x, a1.x, a2.x});
  const i32 miny = std::min({a0.y, a1.y, a2.y}), maxy = std::max({a0.y, a1.y, a2.y});
  const i32 px0 = std::max(dc->sx0, (minx + 15) >> 4), px1 = std::min(dc->sx1, maxx >> 4);
  const i32 py0 = std::max(dc->sy0, (miny + 15) >> 4), py1 = std::min(dc->sy1, maxy >> 4);
  if (px0 > px1 || py0 > py1) return;
  if (area < 0) RasterTriangle(dev, dc, prim, a0, a2, a1, -area, a2.rgba, px0, px1, py0, py1);
  else RasterTriangle(dev, dc, prim, a0, a1, a2, area, a2.rgba, px0, px1, py0, py1);
}

void DrawSprite(Device& dev, u64 prim, const Vtx& a, const Vtx& b) {
  const Draw* dc = SetupDraw(dev, prim);
  if (!dc) return;
  if (dc->tme) {
    gTexDraw = *dc;
    dc = &gTexDraw;
  }
  const Draw& d = *dc;
  i32 xa = a.x, xb = b.x, ya = a.y, yb = b.y;
  if (xa == xb || ya == yb) return;
  ++dev.stats.primitives;
  if (!gPixelStage || Recorded(d)) return;
  i32 lx = std::min(xa, xb), rx = std::max(xa, xb), ty = std::min(ya, yb), by = std::max(ya, yb);
  i32 px0 = std::max(d.sx0, static_cast<i32>(CeilDiv(lx, 16)));
  i32 px1 = std::min(d.sx1, static_cast<i32>(CeilDiv(rx, 16)) - 1);
  i32 py0 = std::max(d.sy0, static_cast<i32>(CeilDiv(ty, 16)));
  i32 py1 = std::min(d.sy1, static_cast<i32>(CeilDiv(by, 16)) - 1);
  if (px0 > px1 || py0 > py1) return;
  // Texture coordinates run from a's corner to b's.
  f64 ua, ub, va, vb;
  if (d.fst) {
    ua = a.u;
    ub = b.u;
    va = a.v;
    vb = b.v;
  } else {
    f64 W = d.lv[0].w * 16.0, H = d.lv[0].h * 16.0;
    ua = a.q != 0 ? a.s / a.q * W : 0;
    ub = b.q != 0 ? b.s / b.q * W : 0;
    va = a.q != 0 ? a.t / a.q * H : 0;
    vb = b.q != 0 ? b.t / b.q * H : 0;
  }
  f64 dudx = (ub - ua) * 16.0 / (xb - xa), dvdy = (vb - va) * 16.0 / (yb - ya);
  if (d.tme) {
    f64 tex = std::fabs((ub - ua) * (vb - va)) / 256.0, pix = std::fabs(static_cast<f64>(xb - xa) * (yb - ya)) / 256.0;
    ChooseLod(gTexDraw, dev.reg[GS_TEX1_1 + Bits(prim, 9, 1)], tex, pix);
  }
  u32 z = b.z > d.zmax ? d.zmax : b.z;
  u32 c = b.rgba;
  if (d.fge) c = FogMix(d, c, b.f & 255);
  TexLoop tl;
  const SpanFn texFn = d.tme ? ChooseTexLoop(d, false, c, 0, &tl) : nullptr;
  for (i32 py = py0; py <= py1; ++py) {
    i32 vv = Texel(va + dvdy * (py - ya / 16.0));
    i64 u = Fix(ua + dudx * (px0 - xa / 16.0)), du = Fix(dudx);
    dev.stats.pixelsTested += static_cast<u64>(px1 - px0 + 1);
    SpanRow row{};
    if (texFn && LoopRows(dev, d, py, px0, px1 - px0 + 1, d.zte, &row.frow, &row.zrow)) {
      row.x0 = px0;
      row.n = px1 - px0 + 1;
      row.z = static_cast<i64>(z) * 65536;
      row.u = u;
      row.du = du;
      row.v = static_cast<i64>(vv) * 65536;
      texFn(tl, row);
      continue;
    }
    for (i32 px = px0; px <= px1; ++px) {
      u32 col = c;
      if (d.tme) col = TexFunc(d, Sample(d, static_cast<i32>(u >> 16), vv), c);
      Pixel(d, px, py, z, col);
      u += du;
    }
  }
}

void DrawPoint(Device& dev, u64 prim, const Vtx& a) {
  const Draw* dc = SetupDraw(dev, prim);
  if (!dc) return;
  const Draw& d = *dc;
  i32 px = static_cast<i32>(FloorDiv(a.x + 8, 16)), py = static_cast<i32>(FloorDiv(a.y + 8, 16));
  if (px < d.sx0 || px > d.sx1 || py < d.sy0 || py > d.sy1) return;
  ++dev.stats.primitives;
  if (!gPixelStage || Recorded(d)) return;
  u32 c = a.rgba;
  if (d.tme) c = TexFunc(d, Sample(d, d.fst ? a.u : Texel(a.q != 0 ? a.s / a.q * d.lv[0].w * 16 : 0),
                                   d.fst ? a.v : Texel(a.q != 0 ? a.t / a.q * d.lv[0].h * 16 : 0)),
                         c);
  Pixel(d, px, py, a.z > d.zmax ? d.zmax : a.z, c);
}

void DrawLine(Device& dev, u64 prim, const Vtx& a, const Vtx& b) {
  // Lines step along their longer axis one pixel at a time, end excluded.
  i32 dx = b.x - a.x, dy = b.y - a.y;
  i32 steps = static_cast<i32>(std::max(std::abs(dx), std::abs(dy)) / 16);
  if (steps <= 0) return;
  for (i32 i = 0; i < steps; ++i) {
    Vtx p = a;
    p.x = a.x + static_cast<i32>(static_cast<i64>(dx) * i / steps);
    p.y = a.y + static_cast<i32>(static_cast<i64>(dy) * i / steps);
    p.z = static_cast<u32>(a.z + static_cast<i64>(static_cast<i64>(b.z) - a.z) * i / steps);
    if (Bits(prim, 3, 1)) {
      u32 c = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        i32 ca = static_cast<i32>((a.rgba >> sh) & 255), cb = static_cast<i32>((b.rgba >> sh) & 255);
        c |= static_cast<u32>(ca + (cb - ca) * i / steps) << sh;
      }
      p.rgba = c;
    } else {
      p.rgba = b.rgba;
    }
    p.u = a.u + (b.u - a.u) * i / steps;
    p.v = a.v + (b.v - a.v) * i / steps;
    DrawPoint(dev, prim, p);
  }
}

u64 DrawingPrim(const Device& d) {
  return Bits(d.reg[GS_PRMODECONT], 0, 1) ? d.reg[GS_PRIM] : ((d.reg[GS_PRMODE] & ~7ull) | (d.reg[GS_PRIM] & 7));
}

void AddVertex(Device& d, u64 xyz, bool fog, bool kick) {
  u64 prim = DrawingPrim(d);
  u32 type = Bits(prim, 0, 3);
  Vtx* q = d.queue;
  u8* o = d.order;
  // Built in its queue place (a point in a local).
  Vtx point;
  Vtx& v = type == 0 || type > 6 ? point : q[o[d.queued]];
  // Field by field: the attributes were just written one by one, and a
  // wider read of them would wait for those writes to reach the cache.
  const Vtx& c = d.cur;
  v.rgba = c.rgba;
  v.s = c.s;
  v.t = c.t;
  v.q = c.q;
  v.u = c.u;
  v.v = c.v;
  v.f = c.f;
  const int ctx = Bits(prim, 9, 1);
  u64 off = d.reg[GS_XYOFFSET_1 + ctx];
  v.x = static_cast<i32>(Bits(xyz, 0, 16)) - static_cast<i32>(Bits(off, 0, 16));
  v.y = static_cast<i32>(Bits(xyz, 16, 16)) - static_cast<i32>(Bits(off, 32, 16));
  if (fog) {
    v.z = Bits(xyz, 32, 24);
    v.f = Bits(xyz, 56, 8);
  } else {
    v.z = Bits(xyz, 32, 32);
  }
  switch (type) {
    case 0:
      if (kick) DrawPoint(d, prim, v);
      break;
    case 1:
      ++d.queued;
      if (d.queued == 2) {
        if (kick) DrawLine(d, prim, q[o[0]], q[o[1]]);
        d.queued = 0;
      }
      break;
    case 2:
      ++d.queued;
      if (d.queued == 2) {
        if (kick) DrawLine(d, prim, q[o[0]], q[o[1]]);
        std::swap(o[0], o[1]);
        d.queued = 1;
      }
      break;
    case 3:
      ++d.queued;
      if (d.queued == 3) {
        if (kick) DrawTriangle(d, prim, q[o[0]], q[o[1]], q[o[2]]);
        d.queued = 0;
      }
      break;
    case 4:
      ++d.queued;
      if (d.queued == 3) {
        if (kick) DrawTriangle(d, prim, q[o[0]], q[o[1]], q[o[2]]);
        const u8 oldest = o[0];
        o[0] = o[1];
        o[1] = o[2];
        o[2] = oldest;
        d.queued = 2;
      }
      break;
    case 5:
      ++d.queued;
      if (d.queued == 3) {
        if (kick) DrawTriangle(d, prim, q[o[0]], q[o[1]], q[o[2]]);
        std::swap(o[1], o[2]);
        d.queued = 2;
      }
      break;
    case 6:
      ++d.queued;
      if (d.queued == 2) {
        if (kick) DrawSprite(d, prim, q[o[0]], q[o[1]]);
        d.queued = 0;
      }
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Image transfers
// ---------------------------------------------------------------------------

void TransferPixel(Device& dev, u32 value) {
  Transfer& t = dev.xfer;
  u64 total = static_cast<u64>(t.w) * static_cast<u64>(t.h);
  if (t.index >= total) return;
  u32 x = static_cast<u32>(t.x0) + static_cast<u32>(t.index % static_cast<u64>(t.w));
  u32 y = static_cast<u32>(t.y0) + static_cast<u32>(t.index / static_cast<u64>(t.w));
  // A played recording's transfers were done when it was recorded.
  if (!gPlaying) WriteElem(dev.vram.data(), t.bp, t.bw, t.psm, x & 2047, y & 2047, value);
  ++t.index;
}

void TransferData(Device& dev, u64 data) {
  Transfer& t = dev.xfer;
  if (!t.active) return;
  u32 bits = Gs_PsmBits(t.psm);
  for (int i = 0; i < 8; ++i) {
    u8 b = static_cast<u8>(data >> (8 * i));
    if (bits == 4) {
      TransferPixel(dev, b & 15u);
      TransferPixel(dev, b >> 4u);
      continue;
    }
    t.pending[t.pendingBytes++] = b;
    if (t.pendingBytes * 8 == bits) {
      u32 v = 0;
      for (u32 k = 0; k < t.pendingBytes; ++k) v |= static_cast<u32>(t.pending[k]) << (8 * k);
      t.pendingBytes = 0;
      TransferPixel(dev, v);
    }
  }
  if (t.index >= static_cast<u64>(t.w) * static_cast<u64>(t.h)) t.active = 0;
}

void StartTransfer(Device& dev, u32 dir) {
  u64 bb = dev.reg[GS_BITBLTBUF], pos = dev.reg[GS_TRXPOS], reg = dev.reg[GS_TRXREG];
  i32 w = static_cast<i32>(Bits(reg, 0, 12)), h = static_cast<i32>(Bits(reg, 32, 12));
  dev.xfer.active = 0;
  if (dir == 0) {
    u32 psm = Bits(bb, 56, 6);
    if (!Gs_PsmBits(psm) || w == 0 || h == 0) {
      ++dev.stats.refused;
      return;
    }
    dev.xfer = Transfer{1, Bits(bb, 32, 14), std::max(1u, Bits(bb, 48, 6)) * 64, psm,
                        static_cast<i32>(Bits(pos, 32, 11)), static_cast<i32>(Bits(pos, 48, 11)), w, h, 0, {}, 0};
  } else if (dir == 2) {
    u32 spsm = Bits(bb, 24, 6), dpsm = Bits(bb, 56, 6);
    if (!Gs_PsmBits(spsm) || !Gs_PsmBits(dpsm)) {
      ++dev.stats.refused;
      return;
    }
    u32 sbp = Bits(bb, 0, 14), sbw = std::max(1u, Bits(bb, 16, 6)) * 64;
    u32 dbp = Bits(bb, 32, 14), dbw = std::max(1u, Bits(bb, 48, 6)) * 64;
    u32 sx = Bits(pos, 0, 11), sy = Bits(pos, 16, 11), dx = Bits(pos, 32, 11), dy = Bits(pos, 48, 11);
    if (gPlaying) return;
    if (gDrawLimit) {
      w = std::min(w, gDrawLimit);
      h = std::min(h, gDrawLimit);
    }
    std::vector<u32> tmp(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x)
        tmp[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            ReadElem(dev.vram.data(), sbp, sbw, spsm, (sx + static_cast<u32>(x)) & 2047, (sy + static_cast<u32>(y)) & 2047);
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x)
        WriteElem(dev.vram.data(), dbp, dbw, dpsm, (dx + static_cast<u32>(x)) & 2047, (dy + static_cast<u32>(y)) & 2047,
                  tmp[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
  }
}

// ---------------------------------------------------------------------------
// GIF path
// ---------------------------------------------------------------------------

void Refuse(Device& d, const char* what) {
  ++d.stats.refused;
  Sys_Warnf("gs: %s refused\n", what);
}

// One register write (Gs_WriteRegister on the device).
void WriteReg(Device& d, u32 address, u64 value) {
  if (address >= GS_REG_COUNT) return;
  // Everything but the vertex registers (PRIM is part of the cache's key).
  if (address >= GS_TEX0_1 && address != GS_FOG && address != GS_XYZF3 && address != GS_XYZ3 && address != GS_HWREG)
    gStateDirty = true;
  switch (address) {
    case GS_PRIM:
      d.reg[GS_PRIM] = value & 0x7FF;
      d.queued = 0;
      return;
    case GS_RGBAQ: {
      d.cur.rgba = static_cast<u32>(value);
      u32 q = static_cast<u32>(value >> 32);
      std::memcpy(&d.cur.q, &q, 4);
      break;
    }
    case GS_ST: {
      u32 s = static_cast<u32>(value), t = static_cast<u32>(value >> 32);
      std::memcpy(&d.cur.s, &s, 4);
      std::memcpy(&d.cur.t, &t, 4);
      break;
    }
    case GS_UV:
      d.cur.u = static_cast<i32>(Bits(value, 0, 14));
      d.cur.v = static_cast<i32>(Bits(value, 16, 14));
      break;
    case GS_FOG: d.cur.f = Bits(value, 56, 8); break;
    case GS_XYZF2: AddVertex(d, value, true, true); break;
    case GS_XYZ2: AddVertex(d, value, false, true); break;
    case GS_XYZF3: AddVertex(d, value, true, false); break;
    case GS_XYZ3: AddVertex(d, value, false, false); break;
    case GS_TEX0_1:
    case GS_TEX0_2: LoadClut(d, value); break;
    case GS_TEX2_1:
    case GS_TEX2_2: {
      // TEX2 changes only the palette fields of TEX0.
      u64 mask = (0xFFFFFFFFull << 32) | (0x3Full << 20);
      u32 t0 = address == GS_TEX2_1 ? GS_TEX0_1 : GS_TEX0_2;
      d.reg[t0] = (d.reg[t0] & ~mask) | (value & mask);
      LoadClut(d, d.reg[t0]);
      break;
    }
    case GS_TEXFLUSH: ++d.stats.texFlushes; break;
    case GS_TRXDIR: d.reg[address] = value; StartTransfer(d, Bits(value, 0, 2)); return;
    case GS_HWREG: TransferData(d, value); break;
    default: break;
  }
  d.reg[address] = value;
}

// One PACKED quadword for register descriptor r.
void PackedWrite(Device& d, u32 r, u64 lo, u64 hi) {
  switch (r) {
    case 0x0: WriteReg(d, GS_PRIM, lo & 0x7FF); break;
    case 0x1: {
      u32 rgba = Bits(lo, 0, 8) | Bits(lo, 32, 8) << 8 | Bits(hi, 0, 8) << 16 | Bits(hi, 32, 8) << 24;
      d.cur.rgba = rgba;
      u64 q;
      std::memcpy(&q, &d.cur.q, 4);
      d.reg[GS_RGBAQ] = rgba | (q & 0xFFFFFFFF) << 32;
      break;
    }
    case 0x2: {
      u32 s = static_cast<u32>(lo), t = static_cast<u32>(lo >> 32), q = static_cast<u32>(hi);
      std::memcpy(&d.cur.s, &s, 4);
      std::memcpy(&d.cur.t, &t, 4);
      std::memcpy(&d.cur.q, &q, 4);
      d.reg[GS_ST] = lo;
      break;
    }
    case 0x3: WriteReg(d, GS_UV, Bits(lo, 0, 14) | static_cast<u64>(Bits(lo, 32, 14)) << 16); break;
    case 0x4: {
      u64 v = Bits(lo, 0, 16) | static_cast<u64>(Bits(lo, 32, 16)) << 16 | static_cast<u64>(Bits(hi, 4, 24)) << 32 |
              static_cast<u64>(Bits(hi, 36, 8)) << 56;
      // As WriteReg takes a vertex register.
      const bool noKick = Bits(hi, 47, 1);
      AddVertex(d, v, true, !noKick);
      d.reg[noKick ? GS_XYZF3 : GS_XYZF2] = v;
      break;
    }
    case 0x5: {
      u64 v = Bits(lo, 0, 16) | static_cast<u64>(Bits(lo, 32, 16)) << 16 | static_cast<u64>(static_cast<u32>(hi)) << 32;
      const bool noKick = Bits(hi, 47, 1);
      AddVertex(d, v, false, !noKick);
      d.reg[noKick ? GS_XYZ3 : GS_XYZ2] = v;
      break;
    }
    case 0xA: WriteReg(d, GS_FOG, static_cast<u64>(Bits(hi, 36, 8)) << 56); break;
    case 0xE: WriteReg(d, Bits(hi, 0, 8), lo); break;
    case 0xF: break;
    default: WriteReg(d, r, lo); break;  // TEX0_1 .. XYZ3 by descriptor number
  }
}

void ReglistWrite(Device& d, u32 r, u64 value) {
  if (r == 0xE || r == 0xF) return;
  WriteReg(d, r, value);
}

// Recording entries: a tag in the top two bits of a header word.
constexpr u64 RECORD_GIF = 1ull << 62;       // low bits: quadwords, which follow (two words each)
constexpr u64 RECORD_REGISTER = 2ull << 62;  // low bits: the address; the value follows
constexpr u64 RECORD_RESET = 3ull << 62;     // the path dropped its packet
constexpr u64 RECORD_KIND = 3ull << 62;

// Appends a word to the running recording (little-endian).
void RecordWord(u64 w) {
  u8 b[8];
  std::memcpy(b, &w, 8);
  gRecording->stream.insert(gRecording->stream.end(), b, b + 8);
}

// Drops a packet in progress (the next quadword is a tag).
void ResetPath(Device& d) {
  if (gRecording) RecordWord(RECORD_RESET);
  d.gif = GifPath{};
}

// Feeds one quadword to the path.
void GifFeed(Device& d, u64 lo, u64 hi) {
  GifPath& g = d.gif;
  if (g.remaining == 0) {
    u32 nloop = Bits(lo, 0, 15), pre = Bits(lo, 46, 1), prim = Bits(lo, 47, 11), flg = Bits(lo, 58, 2);
    u32 nreg = Bits(lo, 60, 4);
    if (nreg == 0) nreg = 16;
    g.mode = flg == 3 ? GIF_IMAGE : flg;
    g.nreg = nreg;
    g.regs = hi;
    g.regIndex = 0;
    d.cur.q = 1.0f;
    if (pre && g.mode == GIF_PACKED) WriteReg(d, GS_PRIM, prim);
    g.remaining = g.mode == GIF_IMAGE ? nloop : nloop * nreg;
    return;
  }
  switch (g.mode) {
    case GIF_PACKED:
      PackedWrite(d, Bits(g.regs, static_cast<int>(g.regIndex) * 4, 4), lo, hi);
      if (++g.regIndex == g.nreg) g.regIndex = 0;
      --g.remaining;
      break;
    case GIF_REGLIST:
      ReglistWrite(d, Bits(g.regs, static_cast<int>(g.regIndex) * 4, 4), lo);
      g.regIndex = (g.regIndex + 1) % g.nreg;
      if (--g.remaining == 0) break;  // the high half pads
      ReglistWrite(d, Bits(g.regs, static_cast<int>(g.regIndex) * 4, 4), hi);
      g.regIndex = (g.regIndex + 1) % g.nreg;
      --g.remaining;
      break;
    default:
      TransferData(d, lo);
      TransferData(d, hi);
      --g.remaining;
      break;
  }
}

// A triangle strip's whole PACKED loops of (ST,) RGBAQ and XYZ2 from p, as
// PackedWrite takes them one by one: nothing in them changes the primitive,
// its context or the drawing offset, so those are read once, each vertex is
// built straight in its queue place, and the registers the loops write are
// left as their last quadwords set them.
template <bool kSt>
void StripLoops(Device& d, const u8* p, u32 loops) {
  if (loops == 0) return;
  constexpr u32 kStride = kSt ? 48 : 32, kRgba = kSt ? 16 : 0, kXyz = kRgba + 16;
  const u64 prim = DrawingPrim(d);
  const u64 off = d.reg[GS_XYOFFSET_1 + Bits(prim, 9, 1)];
  const i32 ox = static_cast<i32>(Bits(off, 0, 16)), oy = static_cast<i32>(Bits(off, 32, 16));
  Vtx* const q = d.queue;
  Vtx* s0 = q + d.order[0];
  Vtx* s1 = q + d.order[1];
  Vtx* s2 = q + d.order[2];
  int queued = d.queued;
  const Vtx c = d.cur;
  // The colour of the four 32-bit words' low bytes.
  auto colour = [](const u8* at) {
#if defined(__SSE2__)
    const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi32(0xFF));
    const __m128i w16 = _mm_packs_epi32(b, b);
    return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(w16, w16)));
#else
    u64 lo, hi;
    std::memcpy(&lo, at, 8);
    std::memcpy(&hi, at + 8, 8);
    return Bits(lo, 0, 8) | Bits(lo, 32, 8) << 8 | Bits(hi, 0, 8) << 16 | Bits(hi, 32, 8) << 24;
#endif
  };
  // Loop l as vertex v. -> whether it kicks.
  auto take = [&](u32 l, Vtx& v) {
    const u8* at = p + static_cast<size_t>(l) * kStride;
    u64 lo, hi;
    std::memcpy(&lo, at + kXyz, 8);
    std::memcpy(&hi, at + kXyz + 8, 8);
    v.x = static_cast<i32>(Bits(lo, 0, 16)) - ox;
    v.y = static_cast<i32>(Bits(lo, 32, 16)) - oy;
    v.z = static_cast<u32>(hi);
    v.rgba = colour(at + kRgba);
    if (kSt) {
      std::memcpy(&v.s, at, 4);
      std::memcpy(&v.t, at + 4, 4);
      std::memcpy(&v.q, at + 8, 4);
    } else {
      v.s = c.s;
      v.t = c.t;
      v.q = c.q;
    }
    v.u = c.u;
    v.v = c.v;
    v.f = c.f;
    return !Bits(hi, 47, 1);
  };
  u32 l = 0;
  for (; l < loops && queued < 2; ++l) take(l, queued++ ? *s1 : *s0);
  for (; l < loops; ++l) {
    if (take(l, *s2)) DrawTriangle(d, prim, *s0, *s1, *s2);
    Vtx* const oldest = s0;
    s0 = s1;
    s1 = s2;
    s2 = oldest;
  }
  d.queued = queued;
  d.order[0] = static_cast<u8>(s0 - q);
  d.order[1] = static_cast<u8>(s1 - q);
  d.order[2] = static_cast<u8>(s2 - q);
  // The registers as the last loops left them.
  const u8* last = p + static_cast<size_t>(loops - 1) * kStride;
  if (kSt) {
    u64 st;
    std::memcpy(&st, last, 8);
    d.reg[GS_ST] = st;
    std::memcpy(&d.cur.s, last, 4);
    std::memcpy(&d.cur.t, last + 4, 4);
    std::memcpy(&d.cur.q, last + 8, 4);
  }
  d.cur.rgba = colour(last + kRgba);
  u64 qbits = 0;
  std::memcpy(&qbits, &d.cur.q, 4);
  d.reg[GS_RGBAQ] = d.cur.rgba | qbits << 32;
  bool seen[2] = {};
  for (u32 k = loops; k-- > 0 && !(seen[0] && seen[1]);) {
    const u8* at = p + static_cast<size_t>(k) * kStride + kXyz;
    u64 lo, hi;
    std::memcpy(&lo, at, 8);
    std::memcpy(&hi, at + 8, 8);
    const bool noKick = Bits(hi, 47, 1);
    if (seen[noKick]) continue;
    seen[noKick] = true;
    d.reg[noKick ? GS_XYZ3 : GS_XYZ2] =
        Bits(lo, 0, 16) | static_cast<u64>(Bits(lo, 32, 16)) << 16 | static_cast<u64>(static_cast<u32>(hi)) << 32;
  }
}

// Feeds qwc quadwords from p (16 bytes each, little-endian halves): as
// GifFeed one at a time, a PACKED loop's registers in one go (no register
// write touches the path).
void GifFeedRun(Device& d, const u8* p, u32 qwc) {
  if (gRecording && qwc) {
    RecordWord(RECORD_GIF | qwc);
    gRecording->stream.insert(gRecording->stream.end(), p, p + 16 * static_cast<size_t>(qwc));
  }
  u32 i = 0;
  while (i < qwc) {
    GifPath& g = d.gif;
    if (g.remaining != 0 && g.mode == GIF_PACKED) {
      const u32 n = std::min(g.remaining, qwc - i);
      const u32 nreg = g.nreg;
      const u64 regs = g.regs;
      u32 index = g.regIndex;
      u32 k = 0;
      // The mesh strips' loops whole, their registers known: textured ST,
      // RGBAQ, XYZ2.
      const bool strip = Bits(DrawingPrim(d), 0, 3) == 4;
      if (strip && nreg == 3 && (regs & 0xFFF) == 0x512 && index == 0) {
        const u32 loops = n / 3;
        StripLoops<true>(d, p + 16 * static_cast<size_t>(i), loops);
        k = 3 * loops;
        i += k;
      } else if (strip && nreg == 2 && (regs & 0xFF) == 0x51 && index == 0) {
        const u32 loops = n / 2;
        StripLoops<false>(d, p + 16 * static_cast<size_t>(i), loops);
        k = 2 * loops;
        i += k;
      } else if (nreg == 3 && (regs & 0xFFF) == 0x512 && index == 0) {
        for (; k + 3 <= n; k += 3, i += 3) {
          const u8* at = p + 16 * static_cast<size_t>(i);
          u64 w[6];
          std::memcpy(w, at, 48);
          PackedWrite(d, 0x2, w[0], w[1]);
          PackedWrite(d, 0x1, w[2], w[3]);
          PackedWrite(d, 0x5, w[4], w[5]);
        }
      } else if (nreg == 2 && (regs & 0xFF) == 0x51 && index == 0) {  // untextured: RGBAQ, XYZ2
        for (; k + 2 <= n; k += 2, i += 2) {
          const u8* at = p + 16 * static_cast<size_t>(i);
          u64 w[4];
          std::memcpy(w, at, 32);
          PackedWrite(d, 0x1, w[0], w[1]);
          PackedWrite(d, 0x5, w[2], w[3]);
        }
      }
      for (; k < n; ++k, ++i) {
        u64 lo, hi;
        std::memcpy(&lo, p + 16 * static_cast<size_t>(i), 8);
        std::memcpy(&hi, p + 16 * static_cast<size_t>(i) + 8, 8);
        PackedWrite(d, Bits(regs, static_cast<int>(index) * 4, 4), lo, hi);
        if (++index == nreg) index = 0;
      }
      g.regIndex = index;
      g.remaining -= n;
      continue;
    }
    u64 lo, hi;
    std::memcpy(&lo, p + 16 * static_cast<size_t>(i), 8);
    std::memcpy(&hi, p + 16 * static_cast<size_t>(i) + 8, 8);
    GifFeed(d, lo, hi);
    ++i;
  }
}

}  // namespace

u32 Gs_PsmBits(u32 psm) {
  switch (psm) {
    case GS_PSMCT32:
    case GS_PSMZ32:
    case GS_PSMT8H:
    case GS_PSMT4HL:
    case GS_PSMT4HH: return 32;
    case GS_PSMCT24:
    case GS_PSMZ24: return 24;
    case GS_PSMCT16:
    case GS_PSMCT16S:
    case GS_PSMZ16:
    case GS_PSMZ16S: return 16;
    case GS_PSMT8: return 8;
    case GS_PSMT4: return 4;
    default: return 0;
  }
}

namespace {
void ResetDevice(Device& d) {
  std::memset(d.vram.data(), 0, d.vram.size() * sizeof(u32));
  std::memset(d.reg, 0, sizeof d.reg);
  std::memset(d.clut, 0, sizeof d.clut);
  d.cbp[0] = d.cbp[1] = 0;
  d.queued = 0;
  for (u8 i = 0; i < 3; ++i) d.order[i] = i;
  d.cur = Vtx{};
  d.cur.q = 1.0f;
  d.xfer = Transfer{};
  d.gif = GifPath{};
  d.stats = GsStats{};
  d.reg[GS_PRMODECONT] = 1;
  d.reg[GS_COLCLAMP] = 1;
  d.reg[GS_SCISSOR_1] = d.reg[GS_SCISSOR_2] = 2047ull << 16 | 2047ull << 48;
  d.reg[GS_TEXA] = 0x80ull << 32 | 0x80;  // TA0 = TA1 = 0x80
  d.reg[GS_DIMX] = 0x6071243571603524ull;
}
}  // namespace

void Gs_Reset() {
  ResetDevice(Dev());
  gStateDirty = true;
}

u32* Gs_Vram() { return Dev().vram.data(); }

void Gs_SetSpecialisedLoops(int on) { gSpecialised = on != 0; }
void Gs_SetPixelStage(int on) { gPixelStage = on != 0; }
void Gs_SetDrawLimit(u32 side) {
  gDrawLimit = static_cast<i32>(std::min(side, 2048u));
  gStateDirty = true;
}

void Gs_WriteRegister(u32 address, u64 value) {
  if (gRecording) {
    RecordWord(RECORD_REGISTER | address);
    RecordWord(value);
  }
  WriteReg(Dev(), address, value);
}

u64 Gs_ReadRegister(u32 address) { return address < GS_REG_COUNT ? Dev().reg[address] : 0; }

u32 Gs_PlayGif(const u64* qwords, u32 qwc) {
  Device& d = Dev();
  ResetPath(d);
  GifFeedRun(d, reinterpret_cast<const u8*>(qwords), qwc);
  if (d.gif.remaining) {
    Refuse(d, "GIF packet whose tag runs past its end");
    ResetPath(d);
  }
  return qwc;
}

void Gs_ResetGifPath() { ResetPath(Dev()); }

u32 Gs_ReadImage(u32 bp, u32 bw, u32 psm, i32 x, i32 y, i32 w, i32 h, void* out, u32 outSize) {
  u32 bits = Gs_PsmBits(psm);
  if (!bits || w <= 0 || h <= 0) return 0;
  u64 need = (static_cast<u64>(w) * static_cast<u64>(h) * bits + 7) / 8;
  if (need > outSize) return 0;
  u8* o = static_cast<u8*>(out);
  std::memset(o, 0, static_cast<size_t>(need));
  u64 idx = 0;
  u32 pitch = std::max(1u, bw) * 64;
  for (i32 yy = 0; yy < h; ++yy)
    for (i32 xx = 0; xx < w; ++xx, ++idx) {
      u32 v = ReadElem(Gs_Vram(), bp, pitch, psm, static_cast<u32>(x + xx) & 2047, static_cast<u32>(y + yy) & 2047);
      if (bits == 4) o[idx / 2] |= static_cast<u8>(v << ((idx & 1) * 4));
      else
        for (u32 k = 0; k < bits / 8; ++k) o[idx * (bits / 8) + k] = static_cast<u8>(v >> (8 * k));
    }
  return static_cast<u32>(need);
}

void Gs_WriteImage(u32 bp, u32 bw, u32 psm, i32 x, i32 y, i32 w, i32 h, const void* data) {
  u32 bits = Gs_PsmBits(psm);
  if (!bits || w <= 0 || h <= 0) return;
  const u8* p = static_cast<const u8*>(data);
  u64 idx = 0;
  u32 pitch = std::max(1u, bw) * 64;
  for (i32 yy = 0; yy < h; ++yy)
    for (i32 xx = 0; xx < w; ++xx, ++idx) {
      u32 v = 0;
      if (bits == 4) v = (p[idx / 2] >> ((idx & 1) * 4)) & 15;
      else
        for (u32 k = 0; k < bits / 8; ++k) v |= static_cast<u32>(p[idx * (bits / 8) + k]) << (8 * k);
      WriteElem(Gs_Vram(), bp, pitch, psm, static_cast<u32>(x + xx) & 2047, static_cast<u32>(y + yy) & 2047, v);
    }
}

u32 Gs_ReadPixel(u32 bp, u32 bw, u32 psm, i32 x, i32 y) {
  return ReadElem(Gs_Vram(), bp, std::max(1u, bw) * 64, psm, static_cast<u32>(x) & 2047, static_cast<u32>(y) & 2047);
}

void Gs_ReadRow(u32 bp, u32 bw, u32 psm, i32 x, i32 y, i32 n, u32* out) {
  const u32* vram = Gs_Vram();
  const u32 pitch = std::max(1u, bw) * 64, row = static_cast<u32>(y) & 2047;
  // 32-bit rows that neither wrap at 2048 nor leave video memory are a copy.
  const u64 first = static_cast<u64>(bp) * GS_BLOCK_WORDS + static_cast<u64>(row) * pitch + static_cast<u32>(x);
  if (psm == GS_PSMCT32 && n > 0 && x >= 0 && x + n <= 2048 && first + static_cast<u64>(n) <= GS_VRAM_WORDS) {
    std::memcpy(out, vram + first, static_cast<size_t>(n) * 4);
    return;
  }
  for (i32 i = 0; i < n; ++i) out[i] = ReadElem(vram, bp, pitch, psm, static_cast<u32>(x + i) & 2047, row);
}

void Gs_ReadPalette(u64 tex0, u32* out) {
  const u32 psm = Bits(tex0, 20, 6), cbp = Bits(tex0, 37, 14), cpsm = Bits(tex0, 51, 4);
  const bool eight = psm == GS_PSMT8 || psm == GS_PSMT8H;
  const u32 ppsm = cpsm == GS_PSMCT32 ? GS_PSMCT32 : GS_PSMCT16;
  u32 page = (cbp / 32) * 32, ox, oy;
  PaletteBlockOrigin(cbp, ppsm, &ox, &oy);
  const u32 n = eight ? 256 : 16;
  for (u32 i = 0; i < n; ++i) {
    u32 j = eight ? ((i & 0xE7) | ((i & 0x08) << 1) | ((i & 0x10) >> 1)) : i;
    u32 x = eight ? (j & 15) : (j & 7), y = eight ? (j >> 4) : (j >> 3);
    out[i] = ReadElem(Gs_Vram(), page, 64, ppsm, ox + x, oy + y);
  }
}

const GsStats* Gs_GetStats() { return &Dev().stats; }

// ---------------------------------------------------------------------------
// Device address space and the GIF DMA channel
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Recordings
// ---------------------------------------------------------------------------

namespace {

// What a recording starts from and a play puts back: everything of the
// device but its memory and counters.
struct DrawingState {
  u64 reg[GS_REG_COUNT];
  u32 clut[512];
  u32 cbp[2];
  Vtx queue[3];
  u8 order[3];
  int queued;
  Vtx cur;
  Transfer xfer;
  GifPath gif;
};
static_assert(std::is_trivially_copyable_v<DrawingState>);

void TakeState(const Device& d, DrawingState* s) {
  std::memcpy(s->reg, d.reg, sizeof s->reg);
  std::memcpy(s->clut, d.clut, sizeof s->clut);
  std::memcpy(s->cbp, d.cbp, sizeof s->cbp);
  std::memcpy(s->queue, d.queue, sizeof s->queue);
  std::memcpy(s->order, d.order, sizeof s->order);
  s->queued = d.queued;
  s->cur = d.cur;
  s->xfer = d.xfer;
  s->gif = d.gif;
}

void PutState(Device& d, const DrawingState& s) {
  std::memcpy(d.reg, s.reg, sizeof d.reg);
  std::memcpy(d.clut, s.clut, sizeof d.clut);
  std::memcpy(d.cbp, s.cbp, sizeof d.cbp);
  std::memcpy(d.queue, s.queue, sizeof d.queue);
  std::memcpy(d.order, s.order, sizeof d.order);
  d.queued = s.queued;
  d.cur = s.cur;
  d.xfer = s.xfer;
  d.gif = s.gif;
  gStateDirty = true;
}

}  // namespace

int Gs_RecordBegin(GsRecording* rec) {
  rec->stream.clear();
  rec->readsMemory = 0;
  if (gRecording || gPlaying) {
    rec->start.clear();
    return 0;
  }
  DrawingState state;
  TakeState(Dev(), &state);
  rec->start.resize(sizeof state);
  std::memcpy(rec->start.data(), &state, sizeof state);
  gRecording = rec;
  return 1;
}

void Gs_RecordEnd() { gRecording = nullptr; }

int Gs_RecordReadsMemory(const GsRecording* rec) { return rec->readsMemory; }

void Gs_RecordPlay(const GsRecording* rec) {
  if (gRecording || gPlaying || rec->start.size() != sizeof(DrawingState)) return;
  Device& d = Dev();
  DrawingState live, start;
  TakeState(d, &live);
  std::memcpy(&start, rec->start.data(), sizeof start);
  PutState(d, start);
  gPlaying = true;
  const std::vector<u8>& r = rec->stream;
  size_t i = 0;
  // The next word, 0 (no entry) past the end.
  auto word = [&] {
    u64 w = 0;
    if (r.size() - i >= 8) std::memcpy(&w, &r[i], 8);
    i = std::min(i + 8, r.size());
    return w;
  };
  while (i < r.size()) {
    const u64 head = word();
    switch (head & RECORD_KIND) {
      case RECORD_GIF: {
        const size_t bytes = 16 * static_cast<size_t>(head & 0xFFFFFFFFu);
        if (r.size() - i < bytes) {
          i = r.size();
          break;
        }
        GifFeedRun(d, &r[i], static_cast<u32>(head & 0xFFFFFFFFu));
        i += bytes;
        break;
      }
      case RECORD_REGISTER: {
        const u32 address = static_cast<u32>(head & 0xFFFFFFFFu);
        WriteReg(d, address, word());
        break;
      }
      case RECORD_RESET: d.gif = GifPath{}; break;
      default: i = r.size(); break;
    }
  }
  gPlaying = false;
  PutState(d, live);
}

namespace {

struct DevBlock {
  u32 address;
  u32 size;
  u8* host;
};

// Mapped blocks by address and the next free address; live for the run.
struct DevSpace {
  std::vector<DevBlock> blocks;
  u32 next = 0x00100000;
  u8 scratch[DEV_SCRATCHPAD_SIZE];
};

DevSpace& Space() {
  static DevSpace* s = new DevSpace{};
  return *s;
}

constexpr u32 kMaxTags = 1u << 16;
constexpr u64 kMaxQwords = 1u << 22;
// Gs_SetChainLimit's bounds (0: the ones above). Never saved.
u32 gChainTags = 0;
u64 gChainQwords = 0;

}  // namespace

u32 DevMem_Map(void* host, u32 size) {
  DevSpace& s = Space();
  if (!host || !size) return 0;
  u32 rounded = (size + 15u) & ~15u;
  if (rounded < size || s.next + static_cast<u64>(rounded) + 16 > 0x20000000ull) {
    // Reuse from the start once the top is reached: find a gap.
    u32 at = 0x00100000;
    for (const DevBlock& b : s.blocks) {
      if (static_cast<u64>(at) + rounded <= b.address) break;
      at = (b.address + b.size + 31u) & ~15u;
    }
    if (static_cast<u64>(at) + rounded + 16 > 0x20000000ull) return 0;
    s.next = at;
  }
  u32 address = s.next;
  s.next += rounded + 16;  // a gap keeps neighbouring blocks apart
  DevBlock b{address, size, static_cast<u8*>(host)};
  auto it = std::lower_bound(s.blocks.begin(), s.blocks.end(), address,
                             [](const DevBlock& x, u32 a) { return x.address < a; });
  s.blocks.insert(it, b);
  return address;
}

void DevMem_Unmap(u32 address) {
  DevSpace& s = Space();
  for (auto it = s.blocks.begin(); it != s.blocks.end(); ++it)
    if (it->address == address) {
      s.blocks.erase(it);
      return;
    }
}

void* DevMem_Translate(u32 address, u32 size) {
  DevSpace& s = Space();
  u32 top = address >> 28;
  if (top == 2 || top == 3) address &= 0x0FFFFFFF;
  if (address >= DEV_SCRATCHPAD && address < DEV_SCRATCHPAD + DEV_SCRATCHPAD_SIZE) {
    if (static_cast<u64>(address - DEV_SCRATCHPAD) + size > DEV_SCRATCHPAD_SIZE) return nullptr;
    return s.scratch + (address - DEV_SCRATCHPAD);
  }
  auto it = std::upper_bound(s.blocks.begin(), s.blocks.end(), address,
                             [](u32 a, const DevBlock& x) { return a < x.address; });
  if (it == s.blocks.begin()) return nullptr;
  --it;
  if (static_cast<u64>(address) + size > static_cast<u64>(it->address) + it->size) return nullptr;
  return it->host + (address - it->address);
}

u8* DevMem_Scratchpad() { return Space().scratch; }

namespace {

int FeedBlock(Device& d, u32 address, u32 qwc, u64* budget) {
  if (!qwc) return 1;
  if (static_cast<u64>(qwc) > *budget) return 0;
  *budget -= qwc;
  const u8* p = static_cast<const u8*>(DevMem_Translate(address & ~15u, qwc * 16u));
  if (!p) return 0;
  GifFeedRun(d, p, qwc);
  return 1;
}

}  // namespace

void Gs_SetChainLimit(u32 tags, u32 qwords) {
  gChainTags = std::min(tags, kMaxTags);
  gChainQwords = std::min<u64>(qwords, kMaxQwords);
}

int Dma_PlayGifChain(u32 tagAddress) {
  Device& d = Dev();
  ResetPath(d);
  u64 budget = gChainQwords ? gChainQwords : kMaxQwords;
  const u32 maxTags = gChainTags ? gChainTags : kMaxTags;
  u32 tadr = tagAddress;
  u32 stack[2];
  int sp = 0;
  int ok = 0;
  for (u32 n = 0; n < maxTags; ++n) {
    const u8* t = static_cast<const u8*>(DevMem_Translate(tadr & ~15u, 16));
    if (!t) break;
    u64 tag;
    std::memcpy(&tag, t, 8);
    u32 qwc = Bits(tag, 0, 16), id = Bits(tag, 28, 3);
    u32 addr = Bits(tag, 32, 31);
    if (Bits(tag, 63, 1)) addr = DEV_SCRATCHPAD + (addr & (DEV_SCRATCHPAD_SIZE - 1));
    u32 after = tadr + 16;
    bool end = false, fail = false;
    switch (id) {
      case 0:  // refe
        fail = !FeedBlock(d, addr, qwc, &budget);
        end = true;
        break;
      case 1:  // cnt: data follows the tag
        fail = !FeedBlock(d, after, qwc, &budget);
        tadr = after + qwc * 16;
        break;
      case 2:  // next
        fail = !FeedBlock(d, after, qwc, &budget);
        tadr = addr;
        break;
      case 3:  // ref
      case 4:  // refs
        fail = !FeedBlock(d, addr, qwc, &budget);
        tadr = after;
        break;
      case 5:  // call
        fail = !FeedBlock(d, after, qwc, &budget) || sp == 2;
        if (!fail) stack[sp++] = after + qwc * 16;
        tadr = addr;
        break;
      case 6:  // ret
        fail = !FeedBlock(d, after, qwc, &budget);
        if (sp == 0) end = true;
        else tadr = stack[--sp];
        break;
      default:  // end
        fail = !FeedBlock(d, after, qwc, &budget);
        end = true;
        break;
    }
    if (fail) break;
    if (end) {
      ok = 1;
      break;
    }
  }
  if (!ok) Refuse(d, "DMA chain (address outside the device space or too long)");
  if (d.gif.remaining) {
    if (ok) Refuse(d, "GIF packet whose tag runs past its chain");
    ResetPath(d);
    ok = 0;
  }
  return ok;
}

int Dma_PlayGifNormal(u32 address, u32 qwc) {
  Device& d = Dev();
  ResetPath(d);
  u64 budget = gChainQwords ? gChainQwords : kMaxQwords;
  int ok = FeedBlock(d, address, qwc, &budget);
  if (!ok) Refuse(d, "DMA block outside the device space");
  if (d.gif.remaining) {
    if (ok) Refuse(d, "GIF packet whose tag runs past its block");
    ResetPath(d);
    ok = 0;
  }
  return ok;
}
