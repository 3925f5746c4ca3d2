// The recomposition of compressed textures in video memory: the programs
// of the decompression chains (texture.h), run on our device in place of
// the console's drawing passes. They read the rasters the upload placed
// (at the patched TEX0 values) and undo the byte arrangements those rasters
// carry for the console's memory layout, so the image they write is
// exactly the direct decode of the payload:
//  - index: byte (x, y) = block index << selector bits (the spread-index
//    raster, pairs of its bytes exchanged on odd block rows) with the
//    pixel's selector in the low bits (the selector raster's texels in the
//    selector order, widened by its palette: four selector bytes a texel);
//  - blend: pixel = E + ((F - E) x weight >> 7) per 8-bit channel (F, E:
//    the 1555 colours of codebooks 0 and 1 the palette raster holds,
//    widened by << 3; weight: the alpha byte of the selector's weight
//    palette, read from the palette raster as the console lays 32-bit
//    words out in a 16-bit texture: low half at column c, high half at c +
//    8); result alpha: 0x80 / the 1555 alpha bit where E's alpha bit is set
//    (chains B and C), or where the weight is 0x80, the selector 3 (chain
//    A). Then the half-size copy: every field of every 2 x 2 square
//    averaged, (sum + 2) >> 2.
// Every video-memory access wraps inside it; a program whose op, sizes or
// formats are not a chain's is refused with a message.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/pushbuf_interp_local.h"
#include "render/texture.h"

namespace {

constexpr u64 kVramBytes = u64{GS_VRAM_WORDS} * 4;
constexpr u64 kByteMask = kVramBytes - 1;

struct Image {
  u64 tex0;
  u32 tbp, pitch, psm, cbp;  // pitch in elements (TBW x 64, TBW 0 counts as 1)
};

Image Decode(u64 tex0) {
  Image im;
  im.tex0 = tex0;
  im.tbp = static_cast<u32>(tex0 & 0x3FFF);
  im.pitch = std::max<u32>(1, static_cast<u32>((tex0 >> 14) & 0x3F)) * 64;
  im.psm = static_cast<u32>((tex0 >> 20) & 0x3F);
  im.cbp = static_cast<u32>((tex0 >> 37) & 0x3FFF);
  return im;
}

u8* Bytes() { return reinterpret_cast<u8*>(Gs_Vram()); }

// Element access in the linear layout (little-endian words).
inline u32 Read8(const Image& im, u32 x, u32 y) {
  return Bytes()[(u64{im.tbp} * 256 + u64{y} * im.pitch + x) & kByteMask];
}
inline u32 Read4(const Image& im, u32 x, u32 y) {
  const u64 nib = (u64{im.tbp} * 512 + u64{y} * im.pitch + x) & (kVramBytes * 2 - 1);
  return (Bytes()[nib >> 1] >> ((nib & 1) * 4)) & 15;
}
inline u32 Read16(u32 tbp, u32 pitch, u32 x, u32 y) {
  const u64 h = (u64{tbp} * 128 + u64{y} * pitch + x) & (kVramBytes / 2 - 1);
  return ReadLE16(Bytes() + 2 * h);
}

// A row of n elements of `size` bytes at (0, y) of im, written from src.
void WriteRow(const Image& im, u32 y, const u8* src, u32 n, u32 size) {
  const u64 scale = 256 / size;  // elements a 64-word block holds
  const u64 first = (u64{im.tbp} * scale + u64{y} * im.pitch) * size;
  const u64 bytes = u64{n} * size;
  const u64 at = first & kByteMask;
  if (at + bytes <= kVramBytes) {
    std::memcpy(Bytes() + at, src, bytes);
  } else {
    for (u64 i = 0; i < bytes; ++i) Bytes()[(at + i) & kByteMask] = src[i];
  }
}

bool Pow2(u32 v) { return v >= 64 && v <= 512 && (v & (v - 1)) == 0; }

int Refuse(const char* why) {
  Sys_Printf("texture: recomposition refused: %s\n", why);
  return 0;
}

// Selector order inverse: pixel j (row-major in a 16 x 4 group) of the
// selector at position i (0-63) of a group's two packed rows.
struct Order {
  u8 pixel[2][64];  // [odd group row][i]
  Order() {
    const u8* p0 = Kvq_SelectorOrder();
    for (u32 i = 0; i < 64; ++i) {
      pixel[0][i] = p0[i];
      pixel[1][i] = p0[i ^ 16];
    }
  }
};

int RecomposeIndex(u32 w, u32 h, u32 bits, const Image& dst, const Image& spread, const Image& sel) {
  if (dst.psm != GS_PSMT8 || spread.psm != GS_PSMCT32 || sel.psm != (bits == 1 ? GS_PSMT4 : GS_PSMT8))
    return Refuse("index formats");
  static const Order kOrder;
  u32 pal[256];
  Gs_ReadPalette(sel.tex0, pal);
  const u32 low = bits == 1 ? 1 : 3;
  const u32 lanes = low * 0x01010101u;
  const u32 entries = bits == 1 ? 16 : 256;
  for (u32 i = 0; i < entries; ++i) pal[i] &= lanes;
  const u8 high = static_cast<u8>(~low);
  static thread_local std::vector<u8> rows;
  rows.resize(u64{w} * 4);
  const u8* vram = Bytes();
  for (u32 gy = 0; gy < h / 4; ++gy) {
    const u8(&order)[64] = kOrder.pixel[gy & 1];
    const u64 spreadRow = u64{spread.tbp} * 256 + u64{gy} * spread.pitch * 4;
    for (u32 gx = 0; gx < w / 16; ++gx) {
      u8 v[4];
      for (u32 q = 0; q < 4; ++q)
        v[q] = static_cast<u8>(vram[(spreadRow + gx * 8 + ((gy & 1) ? q ^ 1 : q)) & kByteMask] & high);
      u8 px[64];
      for (u32 r = 0; r < 2; ++r) {
        const u32 row = 2 * gy + r;
        for (u32 k = 0; k < 8; ++k) {
          const u32 t = bits == 1 ? Read4(sel, gx * 8 + k, row) : Read8(sel, gx * 8 + k, row);
          const u32 e = pal[t];
          const u8* o = order + r * 32 + k * 4;
          for (u32 c = 0; c < 4; ++c) {
            const u32 j = o[c];
            px[j] = static_cast<u8>(v[(j & 15) >> 2] | ((e >> (8 * c)) & 0xFF));
          }
        }
      }
      for (u32 yy = 0; yy < 4; ++yy) std::memcpy(&rows[u64{yy} * w + gx * 16], px + 16 * yy, 16);
    }
    for (u32 yy = 0; yy < 4; ++yy) WriteRow(dst, gy * 4 + yy, &rows[u64{yy} * w], w, 1);
  }
  return 1;
}

// Rows of the weight palettes in the palette raster, by segment.
constexpr u32 kWeightRows[8] = {16, 24, 18, 26, 20, 28, 22, 30};

int RecomposeBlend(u32 op, u32 w, u32 h, const Image& dst, const Image& work, const Image& sel, const Image& imgF,
                   const Image& imgE) {
  const u32 psm = op == KVQ_OP_BLEND_B ? GS_PSMCT32 : GS_PSMCT16S;
  const u32 cpsmF = static_cast<u32>((imgF.tex0 >> 51) & 0xF), cpsmE = static_cast<u32>((imgE.tex0 >> 51) & 0xF);
  if (dst.psm != psm || work.psm != psm || sel.psm != GS_PSMT4 || imgF.psm != GS_PSMT8 || imgE.psm != GS_PSMT8 ||
      cpsmF == GS_PSMCT32 || cpsmE == GS_PSMCT32)
    return Refuse("blend formats");
  // Colours: F and E of every block index, widened; E's alpha bit.
  u32 rawF[256], rawE[256];
  Gs_ReadPalette(imgF.tex0, rawF);
  Gs_ReadPalette(imgE.tex0, rawE);
  struct Pair {
    i32 e[3], d[3];  // E and F - E per channel
    u32 eAlpha;
  };
  Pair pairs[256];
  for (u32 i = 0; i < 256; ++i) {
    for (u32 c = 0; c < 3; ++c) {
      const i32 f = static_cast<i32>((rawF[i] >> (5 * c)) & 31) << 3;
      const i32 e = static_cast<i32>((rawE[i] >> (5 * c)) & 31) << 3;
      pairs[i].e[c] = e;
      pairs[i].d[c] = f - e;
    }
    pairs[i].eAlpha = (rawE[i] >> 15) & 1;
  }
  // Weights: the palette raster is the F image's palette (a 32 x 32 16-bit
  // texture, rows of 64 texels).
  const u32 parts = op == KVQ_OP_BLEND_C ? 4 : 2;
  const u32 firstSegment = op == KVQ_OP_BLEND_C ? 0 : op == KVQ_OP_BLEND_B ? 4 : 6;
  u32 weight[4][16];
  for (u32 p = 0; p < parts; ++p) {
    const u32 row = kWeightRows[firstSegment + p];
    for (u32 i = 0; i < 16; ++i) weight[p][i] = Read16(imgF.cbp, 64, i % 8 + 8, row + i / 8) >> 8;
  }
  const u32 partWidth = w / parts;
  // Per part the distinct weights and each selector texel's place among
  // them: a block's colours are made once per distinct weight.
  u32 distinct[4][16], place[4][16], count[4];
  for (u32 p = 0; p < parts; ++p) {
    count[p] = 0;
    for (u32 i = 0; i < 16; ++i) {
      u32 k = 0;
      while (k < count[p] && distinct[p][k] != weight[p][i]) ++k;
      if (k == count[p]) distinct[p][count[p]++] = weight[p][i];
      place[p][i] = k;
    }
  }
  static thread_local std::vector<u32> full;
  full.resize(u64{w} * h);
  for (u32 by = 0; by < h / 4; ++by) {
    for (u32 bx = 0; bx < w / 4; ++bx) {
      const Pair& pr = pairs[Read8(imgF, bx, by)];
      const u32 x0 = bx * 4, part = x0 / partWidth, sx = x0 - part * partWidth;
      u32 colour[16];
      for (u32 k = 0; k < count[part]; ++k) {
        const i32 wt = static_cast<i32>(distinct[part][k]);
        u32 ch[3];
        for (u32 c = 0; c < 3; ++c) ch[c] = static_cast<u32>(std::clamp(pr.e[c] + ((pr.d[c] * wt) >> 7), 0, 255));
        if (op == KVQ_OP_BLEND_B) {
          colour[k] = ch[0] | ch[1] << 8 | ch[2] << 16 | (pr.eAlpha ? 0x80000000u : 0u);
        } else {
          const u32 a = op == KVQ_OP_BLEND_A ? (static_cast<u32>(wt) >> 7) & 1 : pr.eAlpha;
          colour[k] = (ch[0] >> 3) | (ch[1] >> 3) << 5 | (ch[2] >> 3) << 10 | a << 15;
        }
      }
      for (u32 yy = 0; yy < 4; ++yy) {
        const u32 y = by * 4 + yy;
        u32* out = &full[u64{y} * w + x0];
        for (u32 xx = 0; xx < 4; ++xx) out[xx] = colour[place[part][Read4(sel, sx + xx, y)]];
      }
    }
  }
  // Write the image and its half-size copy.
  static thread_local std::vector<u8> row;
  const u32 size = op == KVQ_OP_BLEND_B ? 4 : 2;
  row.resize(u64{w} * 4);
  for (u32 y = 0; y < h; ++y) {
    const u32* in = &full[u64{y} * w];
    if (size == 4) {
      std::memcpy(row.data(), in, u64{w} * 4);
    } else {
      for (u32 x = 0; x < w; ++x) WriteLE16(&row[2 * x], static_cast<u16>(in[x]));
    }
    WriteRow(dst, y, row.data(), w, size);
  }
  // Fields summed in 16-bit lanes: (sum + 2) >> 2 each.
  auto lanes16 = [](u32 v) {
    return u64{v & 31} | u64{(v >> 5) & 31} << 16 | u64{(v >> 10) & 31} << 32 | u64{(v >> 15) & 1} << 48;
  };
  for (u32 y = 0; y < h / 2; ++y) {
    const u32* a = &full[u64{2 * y} * w];
    const u32* b = a + w;
    for (u32 x = 0; x < w / 2; ++x) {
      const u32 p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x], p3 = b[2 * x + 1];
      if (size == 4) {
        constexpr u32 m = 0x00FF00FF;
        const u32 lo = (p0 & m) + (p1 & m) + (p2 & m) + (p3 & m) + 0x00020002;
        const u32 hi = ((p0 >> 8) & m) + ((p1 >> 8) & m) + ((p2 >> 8) & m) + ((p3 >> 8) & m) + 0x00020002;
        const u32 v = ((lo >> 2) & m) | ((hi >> 2) & m) << 8;
        std::memcpy(&row[4 * x], &v, 4);
      } else {
        const u64 s = (lanes16(p0) + lanes16(p1) + lanes16(p2) + lanes16(p3) + 0x0002000200020002ull) >> 2;
        const u32 v = static_cast<u32>((s & 31) | ((s >> 16) & 31) << 5 | ((s >> 32) & 31) << 10 | ((s >> 48) & 1) << 15);
        WriteLE16(&row[2 * x], static_cast<u16>(v));
      }
    }
    WriteRow(work, y, row.data(), w / 2, size);
  }
  return 1;
}

}  // namespace

int Kvq_Recompose(const u64* program, u32 qwords) {
  if (!program || qwords < 4) return Refuse("program too short");
  const u64 head = program[0];
  const u32 op = static_cast<u32>(head & 0xFF), bits = static_cast<u32>((head >> 8) & 0xFF);
  const u32 w = static_cast<u32>((head >> 16) & 0xFFFF), h = static_cast<u32>((head >> 32) & 0xFFFF);
  if (!Pow2(w) || h != w) return Refuse("size");
  if (op == KVQ_OP_INDEX) {
    if (bits != 1 && bits != 2) return Refuse("selector bits");
    return RecomposeIndex(w, h, bits, Decode(program[1]), Decode(program[4]), Decode(program[6]));
  }
  if (op < KVQ_OP_BLEND_A || op > KVQ_OP_BLEND_C) return Refuse("op");
  if (qwords < 5) return Refuse("program too short");
  return RecomposeBlend(op, w, h, Decode(program[1]), Decode(program[2]), Decode(program[4]), Decode(program[6]),
                        Decode(program[8]));
}

// The push-buffer interpreter's handler of a patched chain.
void PushBuf_PlayGsChain(const u64* chain, u32 qwords) { Kvq_Recompose(chain, qwords); }
