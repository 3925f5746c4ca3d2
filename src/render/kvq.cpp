// The compressed texture decoder: a payload of codebooks and levels made
// into the small palettised rasters the renderer's decompression chain
// draws from. Every codebook and level access is bounded by the payload's
// length; a refusal destroys every raster made so far.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/texture.h"

namespace {

// The compressed-texture counter: one per run, wraps at 512.
u16 sCounter = 0;

constexpr int FMT_PAL8_32 = 0x2504;
constexpr int FMT_PAL8_16 = 0x2104;
// Or-ed into a pixel format when the small-level raster is to hold more than one level.
constexpr int FMT_MIP = 0x8000;
constexpr int FMT_PAL4_32 = 0x4504;
constexpr int FMT_TEX16 = 0x104;
constexpr int FMT_TEX32 = 0x504;

// Kvq_PackSelectors reads this as a source map: output selector i of a group comes from input
// selector kP0[i]. Each value from 0 to 63 occurs once, so a full group loses and repeats nothing.
constexpr u8 kP0[64] = {0,  36, 8,  44, 1,  37, 9,  45, 2,  38, 10, 46, 3,  39, 11, 47, 4,  32, 12, 40, 5,  33,
                        13, 41, 6,  34, 14, 42, 7,  35, 15, 43, 16, 52, 24, 60, 17, 53, 25, 61, 18, 54, 26, 62,
                        19, 55, 27, 63, 20, 48, 28, 56, 21, 49, 29, 57, 22, 50, 30, 58, 23, 51, 31, 59};

// Only prints, and accepts a null name. The caller still has to destroy what it made and return
// null.
void Refuse(const char* name, const char* why) { Sys_Printf("kvq: \"%s\" refused: %s\n", name ? name : "", why); }

// A codebook read from the payload: its entries zero-padded to 256.
struct Codebook {
  // May exceed 256 when the capacity allows it; the copy in entries then holds just the first 256.
  u32 used;
  // Kvq_Decode accepts 16 or 32 here and nothing else, so the converters need to tell only two
  // cases apart.
  u32 bits;
  // Kept so that codebooks 2 and 3 can be compared over their full used length in the payload, not
  // over the padded copies.
  u32 offset;        // of the entries in the payload
  u8 entries[1024];  // 256 entries of up to 4 bytes
};

// Rounds down: 256 gives 8, 1 gives 0, and 0 gives -1.
int Log2(u32 v) {
  int n = -1;
  while (v) {
    v >>= 1;
    ++n;
  }
  return n;
}

u16 Rgb565(const u8* e) { return ReadLE16(e); }

// 16-bit colour arithmetic on the 5-6-5 fields.
struct C565 {
  // Held as 32-bit values so the weighted sums below cannot overflow; r is the field in the lowest
  // bits.
  u32 r, g, b;
};
C565 Split(u16 v) { return {v & 0x1Fu, (v >> 5) & 0x3Fu, (v >> 11) & 0x1Fu}; }
u16 Join(C565 c) { return static_cast<u16>(c.r | (c.g << 5) | (c.b << 11)); }
// The colour a third of the way from a to b, rounded to nearest: 31 and 0 give (62 + 0 + 1) / 3 =
// 21. The result cannot outgrow its field, so Join needs no clamp. Swapping the arguments gives
// the other third.
C565 Third(C565 a, C565 b) { return {(2 * a.r + b.r + 1) / 3, (2 * a.g + b.g + 1) / 3, (2 * a.b + b.b + 1) / 3}; }
// Rounds halves up, so 0 and 1 give 1.
C565 Half(C565 a, C565 b) { return {(a.r + b.r + 1) >> 1, (a.g + b.g + 1) >> 1, (a.b + b.b + 1) >> 1}; }

struct C8888 {
  u32 c[4];
};
C8888 Split32(const u8* e) { return {{e[0], e[1], e[2], e[3]}}; }
// Truncates where the 16-bit version rounds: 1 and 0 give 0 here. Alpha is blended like the
// colours.
C8888 Third32(C8888 a, C8888 b) {
  C8888 o;
  for (int i = 0; i < 4; ++i) o.c[i] = (2 * a.c[i] + b.c[i]) / 3;
  return o;
}
C8888 Half32(C8888 a, C8888 b) {
  C8888 o;
  for (int i = 0; i < 4; ++i) o.c[i] = (a.c[i] + b.c[i]) / 2;
  return o;
}

// The index counts entries, not bytes, and the low byte goes first to match ReadLE16.
void Put16(u8* out, u32 i, C565 c) {
  u16 v = Join(c);
  out[2 * i] = static_cast<u8>(v);
  out[2 * i + 1] = static_cast<u8>(v >> 8);
}
void Put32(u8* out, u32 i, C8888 c) {
  for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<u8>(c.c[k]);
}

// The rasters of one decode; destroyed together on a refusal.
struct Made {
  std::vector<KitRaster*> rasters;
  // A failed creation is not recorded, so DestroyAll meets only real rasters; the caller has to
  // test the result for null.
  KitRaster* Create(i32 w, i32 h, int format) {
    KitRaster* r = Kit_RasterCreate(w, h, 0, format);
    if (r) rasters.push_back(r);
    return r;
  }
  // Clearing the list makes a second call harmless. There is no destructor doing this, so a
  // successful decode can drop the list while the texture keeps the rasters.
  void DestroyAll() {
    for (KitRaster* r : rasters) Kit_RasterDestroy(r);
    rasters.clear();
  }
};

void WritePalette32(KitRaster* r, const u32* entries, u32 count) {
  u8* p = Kit_RasterLockPalette(r, KIT_LOCK_WRITE);
  if (!p) return;
  // Palette size comes in bytes, so 1024 bytes make room for 256 entries. Entries beyond the room
  // are dropped.
  u32 room = Kit_RasterGetPaletteSize(r) / 4;
  for (u32 i = 0; i < count && i < room; ++i) WriteLE32(p + 4 * i, entries[i]);
  Kit_RasterUnlockPalette(r);
}

void WritePalette16(KitRaster* r, const u16* entries, u32 count) {
  u8* p = Kit_RasterLockPalette(r, KIT_LOCK_WRITE);
  if (!p) return;
  u32 room = Kit_RasterGetPaletteSize(r) / 2;
  for (u32 i = 0; i < count && i < room; ++i) WriteLE16(p + 2 * i, entries[i]);
  Kit_RasterUnlockPalette(r);
}

// Codebook palette onto an 8-bit raster: 32-bit in index composition,
// 16-bit (alpha bit inverted when asked) in blend composition.
void CodebookPalette(KitRaster* r, const Codebook& cb, int index, int invertAlpha) {
  if (index) {
    u32 pal[256];
    Tex_ConvertClut32(cb.bits, 256, cb.entries, pal);
    WritePalette32(r, pal, 256);
  } else {
    u16 pal[256];
    Tex_ConvertClut16(cb.bits, 256, cb.entries, pal);
    // Flips bit 15, the alpha bit, of the whole palette after conversion, padding entries
    // included.
    if (invertAlpha)
      for (u16& v : pal) v ^= 0x8000;
    WritePalette16(r, pal, 256);
  }
}

// 1555 of one colour for the palette raster's tiles.
u16 Tile1555(const Codebook& cb, u32 index, int invert) {
  // Keeps the top five bits of each colour byte and the top bit of alpha, so an alpha of 128 or
  // more sets bit 15.
  if (cb.bits == 32) {
    const u8* e = cb.entries + 4 * index;
    u16 v = static_cast<u16>(((e[3] >> 7) << 15) | ((e[2] >> 3) << 10) | ((e[1] >> 3) << 5) | (e[0] >> 3));
    return invert ? static_cast<u16>(v ^ 0x8000) : v;
  }
  // Green loses its lowest bit to fit five bits, and bit 15 is set: 0x07E0 becomes 0x83E0. The
  // invert argument has no effect on this path; Kvq_Decode sets it only for 32-bit entries.
  u16 v = Rgb565(cb.entries + 2 * index);
  return static_cast<u16>(((v & 0xF800) >> 1) | (v & 0x1F) | ((v & 0x7C0) >> 1) | 0x8000);
}

}  // namespace

// ---------------------------------------------------------------------------
// Palettes
// ---------------------------------------------------------------------------

void Tex_ConvertClut32(u32 bits, u32 count, const u8* entries, u32* out) {
  // A 32-bit palette of 16 entries or fewer keeps its order; larger ones and 16-bit ones are
  // reordered through Tex_ClutSwizzle.
  const int swizzle = bits == 16 || count > 16;
  for (u32 i = 0; i < count; ++i) {
    u32 j = swizzle ? Tex_ClutSwizzle(i) : i;
    // With a short palette the reordered index can fall past the end; such an entry becomes zero
    // instead of reading beyond the source.
    if (j >= count) {
      out[i] = 0;
      continue;
    }
    if (bits == 16) {
      u16 v = ReadLE16(entries + 2 * j);
      // Each field is cut to five bits and moved to the top of its byte, and alpha is set to 0x80,
      // so 0xFFFF becomes 0x80F8F8F8.
      u32 r = (v & 0x1Fu) << 3, g = ((v >> 6) & 0x1Fu) << 3, b = ((v >> 11) & 0x1Fu) << 3;
      out[i] = r | (g << 8) | (b << 16) | (0x80u << 24);
    } else {
      const u8* e = entries + 4 * j;
      // Alpha is halved, rounding up, because the GS treats 0x80 as full: 255 becomes 128 and 1
      // stays 1.
      out[i] = e[0] | (static_cast<u32>(e[1]) << 8) | (static_cast<u32>(e[2]) << 16) |
               (static_cast<u32>((e[3] + 1u) >> 1) << 24);
    }
  }
}

// Unlike the 32-bit converter, this reorders at every count. Sources of either entry size end up
// as 1555 values.
void Tex_ConvertClut16(u32 bits, u32 count, const u8* entries, u16* out) {
  for (u32 i = 0; i < count; ++i) {
    u32 j = Tex_ClutSwizzle(i);
    if (j >= count) {
      out[i] = 0;
      continue;
    }
    if (bits == 32) {
      const u8* e = entries + 4 * j;
      out[i] = static_cast<u16>(((e[3] >> 7) << 15) | ((e[2] >> 3) << 10) | ((e[1] >> 3) << 5) | (e[0] >> 3));
    } else {
      u16 v = ReadLE16(entries + 2 * j);
      out[i] = static_cast<u16>(((v & 0xF800) >> 1) | (v & 0x1F) | ((v & 0x7C0) >> 1) | 0x8000);
    }
  }
}

// Turns endpoint pairs e[i] and f[i] into runs of neighbouring palette entries: two per pair for
// 128 pairs, three for 85, four for 64. Palette a holds the endpoints with their in-between steps,
// and b holds colours lying closer to the middle. Both outputs need room for 256 entries of the
// given size.
void Kvq_ExpandEndpoints(u32 bits, u32 used, int mode, const u8* e, const u8* f, u8* a, u8* b) {
  const u32 esize = bits == 32 ? 4 : 2;
  std::memset(a, 0, 256 * esize);
  std::memset(b, 0, 256 * esize);
  // For any other count both palettes stay zero. The accepted counts fit 256 entries: 128 x 2 =
  // 256, 85 x 3 = 255 with the last entry left zero, and 64 x 4 = 256.
  if (used != 128 && used != 85 && used != 64) return;
  for (u32 i = 0; i < used; ++i) {
    if (bits == 32) {
      C8888 E = Split32(e + 4 * i), F = Split32(f + 4 * i);
      C8888 X = Third32(E, F), Y = Third32(F, E), M = Half32(E, F), Z{};
      if (used == 128) {
        Put32(a, 2 * i, E), Put32(a, 2 * i + 1, F);
        // The alpha of the f endpoint chooses for the pair: zero repeats the plain endpoints in b,
        // so nothing is blended between the two colours.
        int blend = f[4 * i + 3] != 0;
        Put32(b, 2 * i, blend ? X : E), Put32(b, 2 * i + 1, blend ? Y : F);
      } else if (used == 85) {
        Put32(a, 3 * i, E), Put32(a, 3 * i + 1, M), Put32(a, 3 * i + 2, F);
        // The outer entries are quarter points: endpoints 0 and 200 give 50, 100 and 150.
        Put32(b, 3 * i, Half32(E, M)), Put32(b, 3 * i + 1, M), Put32(b, 3 * i + 2, Half32(M, F));
      } else if (mode == 3) {
        // In mode 3 the fourth entry of each run is all zero, alpha included, in both palettes.
        Put32(a, 4 * i, E), Put32(a, 4 * i + 1, M), Put32(a, 4 * i + 2, F), Put32(a, 4 * i + 3, Z);
        Put32(b, 4 * i, X), Put32(b, 4 * i + 1, Half32(X, Y)), Put32(b, 4 * i + 2, Y), Put32(b, 4 * i + 3, Z);
      } else {
        // Endpoints 90 and 0 give 90, 60, 30, 0 in a, and 60, 50, 40, 30 in b.
        Put32(a, 4 * i, E), Put32(a, 4 * i + 1, X), Put32(a, 4 * i + 2, Y), Put32(a, 4 * i + 3, F);
        Put32(b, 4 * i, X), Put32(b, 4 * i + 1, Third32(X, Y)), Put32(b, 4 * i + 2, Third32(Y, X));
        Put32(b, 4 * i + 3, Y);
      }
    } else {
      C565 E = Split(Rgb565(e + 2 * i)), F = Split(Rgb565(f + 2 * i));
      C565 X = Third(E, F), Y = Third(F, E), M = Half(E, F);
      if (used == 128) {
        Put16(a, 2 * i, E), Put16(a, 2 * i + 1, F);
        // These entries carry no alpha to test, so b gets the thirds for every pair.
        Put16(b, 2 * i, X), Put16(b, 2 * i + 1, Y);
      } else if (used == 85) {
        Put16(a, 3 * i, E), Put16(a, 3 * i + 1, M), Put16(a, 3 * i + 2, F);
        Put16(b, 3 * i, Half(E, M)), Put16(b, 3 * i + 1, M), Put16(b, 3 * i + 2, Half(M, F));
      } else {
        Put16(a, 4 * i, E), Put16(a, 4 * i + 1, X), Put16(a, 4 * i + 2, Y), Put16(a, 4 * i + 3, F);
        Put16(b, 4 * i, X), Put16(b, 4 * i + 1, Third(X, Y)), Put16(b, 4 * i + 2, Third(Y, X));
        Put16(b, 4 * i + 3, Y);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

u32 Kvq_LevelFormat(u32 format, u32 k) {
  // Without the layout bit all levels share the texture's format, as level 0 does in any case.
  // With it, levels 1 and 2 lose bits 16 to 27, level 2 also loses bit 9, and levels from 3 on are
  // marked as indexed.
  if (!(format & KVQ_LEVEL_LAYOUT) || k == 0) return format;
  if (k == 1) return format & 0xF000FFFF;
  if (k == 2) return format & 0xF000FDFF;
  return (format & 0xF000FFFF) | KVQ_KIND_INDEXED;
}

// Bytes of index data in one level. An indexed level has one unit per pixel, other kinds one per 4
// x 4 block with at least one block each way. A 64 x 32 block level has 16 x 8 = 128 units, so 128
// bytes with 8-bit indices. A level of kind 0 has none.
u32 Kvq_LevelIndexSize(u32 format, u32 width, u32 height) {
  u32 kind = format & KVQ_KIND_MASK;
  if (kind == 0) return 0;
  u64 units = kind == KVQ_KIND_INDEXED ? u64{width} * height
                                       : u64{std::max(1u, width >> 2)} * std::max(1u, height >> 2);
  u64 each = (format & KVQ_INDICES) ? ((format & KVQ_INDICES8) ? 1 : 2) : ((format & KVQ_COLOR32) ? 8 : 4);
  // The product can pass 32 bits with 16-bit sides, so it is worked out in 64 bits and capped; a
  // capped size then fails the callers' bounds checks instead of wrapping to a small one.
  return static_cast<u32>(std::min<u64>(units * each, 0xFFFFFFFFu));
}

u32 Kvq_LevelSelectorSize(u32 format, u32 width, u32 height) {
  u32 kind = format & KVQ_KIND_MASK;
  if (kind == 0 || kind == KVQ_KIND_INDEXED) return 0;
  u64 b = (kind == 0x10000 || kind == 0x50000 || kind == 0x90000) ? 1 : 2;
  // A tiny level still takes a byte: 2 x 2 at one bit is 4 bits, which would divide down to zero.
  return static_cast<u32>(std::max<u64>(1, b * width * height / 8));
}

// Returns the offset of codebook k, or 0 when it is absent or does not fit.
u32 Kvq_GetCodebook(const u8* payload, u32 size, u32 k) {
  if (size < KVQ_HEADER_SIZE) return 0;
  u32 format = ReadLE32(payload + KVQ_OFF_FORMAT);
  if (!(format & (KVQ_INDICES | KVQ_INDICES8))) return KVQ_HEADER_SIZE;
  u32 count = ReadLE16(payload + KVQ_OFF_CODEBOOKS);
  if (k >= count) return 0;
  // Codebooks are spaced by capacity, not by their used count. A capacity of 128 with 32-bit
  // entries gives 128 x 4 + 4 = 516 bytes each, so codebook 2 starts 1032 bytes after the header.
  u64 each = u64{ReadLE16(payload + KVQ_OFF_CAPACITY)} * ((format & KVQ_COLOR32) ? 4 : 2) + 4;
  u64 at = KVQ_HEADER_SIZE + each * k;
  return at + each <= size ? static_cast<u32>(at) : 0;
}

// Levels have no offset table, so this walks over the earlier ones, adding up header, indices and
// selectors. The sizes come from the payload's header, so any change to the two size functions
// moves every later level.
u32 Kvq_GetLevel(const u8* payload, u32 size, u32 k) {
  if (size < KVQ_HEADER_SIZE) return 0;
  u32 format = ReadLE32(payload + KVQ_OFF_FORMAT);
  u32 width = ReadLE16(payload + KVQ_OFF_WIDTH), height = ReadLE16(payload + KVQ_OFF_HEIGHT);
  u32 levels = ReadLE16(payload + KVQ_OFF_LEVELS);
  if (k >= levels) return 0;
  u64 at = KVQ_HEADER_SIZE;
  if (format & (KVQ_INDICES | KVQ_INDICES8)) {
    u32 count = ReadLE16(payload + KVQ_OFF_CODEBOOKS);
    at += (u64{ReadLE16(payload + KVQ_OFF_CAPACITY)} * ((format & KVQ_COLOR32) ? 4 : 2) + 4) * count;
  }
  for (u32 i = 0; i < k; ++i) {
    u32 f = Kvq_LevelFormat(format, i);
    // Shifting a 32-bit value by 32 or more is undefined, so such levels count as having no sides.
    u32 w = i < 32 ? width >> i : 0, h = i < 32 ? height >> i : 0;
    at += KVQ_LEVEL_HEADER_SIZE + u64{Kvq_LevelIndexSize(f, w, h)} + Kvq_LevelSelectorSize(f, w, h);
    if (at >= size) return 0;
  }
  // Only the level's header is known to fit here; callers check the data behind it themselves.
  return at + KVQ_LEVEL_HEADER_SIZE <= size ? static_cast<u32>(at) : 0;
}

u32 Kvq_LevelIndexData(u32 level) { return level + KVQ_LEVEL_HEADER_SIZE; }

// Finds the selectors behind the indices, using the format and sides in the level's own header.
// The offset may equal the payload size, so the caller still has to check the selectors' length.
u32 Kvq_LevelSelectorData(const u8* payload, u32 size, u32 level) {
  if (u64{level} + KVQ_LEVEL_HEADER_SIZE > size) return 0;
  const u8* l = payload + level;
  u64 at = u64{level} + KVQ_LEVEL_HEADER_SIZE + Kvq_LevelIndexSize(ReadLE32(l), ReadLE16(l + 4), ReadLE16(l + 6));
  return at <= size ? static_cast<u32>(at) : 0;
}

// ---------------------------------------------------------------------------
// Raster fillers
// ---------------------------------------------------------------------------

const u8* Kvq_SelectorOrder() { return kP0; }

// Writes every index twice, in eight bytes per group of four, with the order swapped on odd rows.
// With a shift of 2, indices 1, 2, 3, 4 become 4, 8, 12, 16, 8, 4, 16, 12 on an even row. The
// shift leaves the low bits free for a selector; bits pushed past the byte are lost.
void Kvq_SpreadBlockIndices(u32 across, u32 down, const u8* indices, u8* out, u32 shift) {
  const u32 groups = across / 4;
  for (u32 y = 0; y < down; ++y) {
    const u8* s = indices + static_cast<size_t>(y) * across;
    u8* o = out + static_cast<size_t>(y) * groups * 8;
    for (u32 g = 0; g < groups; ++g, s += 4, o += 8) {
      u8 v[4];
      for (int i = 0; i < 4; ++i) v[i] = static_cast<u8>(s[i] << shift);
      if (y & 1) {
        const u8 w[8] = {v[1], v[0], v[3], v[2], v[0], v[1], v[2], v[3]};
        std::memcpy(o, w, 8);
      } else {
        const u8 w[8] = {v[0], v[1], v[2], v[3], v[1], v[0], v[3], v[2]};
        std::memcpy(o, w, 8);
      }
    }
  }
}

void Kvq_PackSelectors(u32 width, u32 height, const u8* selectors, u8* out, u32 bits) {
  // Groups of 16 x 4 selectors; a texture narrower than 16 has one
  // partial group per group row (its missing selectors read as 0 and its
  // output is cut to the row).
  const u32 perRow = std::max(1u, width / 16);
  const u32 groupRows = height / 4;
  const u32 inStride = width * bits / 8;
  // Output rows are twice as long and half as many as input rows, so the total stays the same: 64
  // selectors of 2 bits take 16 bytes in and 32 out.
  const u32 outStride = width * bits / 4;
  const u32 mask = (1u << bits) - 1;
  // The selectors are or-ed in below, so the buffer has to start at zero.
  std::memset(out, 0, static_cast<size_t>(outStride) * (height / 2));
  for (u32 g = 0; g < perRow * groupRows; ++g) {
    const u32 gy = g / perRow, gx = g % perRow;
    u8 in[64];
    for (u32 j = 0; j < 64; ++j) {
      u32 x = gx * 16 + j % 16, y = gy * 4 + j / 16;
      u32 v = 0;
      if (x < width) {
        u32 bit = x * bits;
        // Selectors are packed from the lowest bit of each byte upwards, on input and on output.
        v = (selectors[static_cast<size_t>(y) * inStride + bit / 8] >> (bit % 8)) & mask;
      }
      in[j] = static_cast<u8>(v);
    }
    const bool odd = gy & 1;
    for (u32 i = 0; i < 64; ++i) {
      // Each group fills two output rows of 32 selectors. Odd group rows swap the two halves of 16
      // in each row: there output 0 takes kP0[16] = 4 instead of kP0[0] = 0.
      u32 p = kP0[odd ? (i ^ 16) : i];
      u32 row = 2 * gy + i / 32;
      u32 bit = (gx * 32 + i % 32) * bits;
      if (bit / 8 >= outStride) continue;
      out[static_cast<size_t>(row) * outStride + bit / 8] |= static_cast<u8>(in[p] << (bit % 8));
    }
  }
}

void Kvq_InterleaveSelectors(u32 format, u32 width, u32 height, const u8* selectors, u8* out) {
  if ((format & KVQ_KIND_MASK) == KVQ_KIND_TWO) {
    // A row is cut into four quarters, and each output nibble gathers one bit from the same place
    // in each. For a width of 32, nibble 0 holds selectors 0, 8, 16 and 24 in bits 0 to 3.
    const u32 row = width / 8, quarter = width / 32;
    for (u32 y = 0; y < height; ++y) {
      const u8* s = selectors + static_cast<size_t>(y) * row;
      u8* o = out + static_cast<size_t>(y) * row;
      for (u32 j = 0; j < quarter; ++j) {
        const u8 q[4] = {s[j], s[quarter + j], s[2 * quarter + j], s[3 * quarter + j]};
        for (u32 t = 0; t < 8; ++t) {
          u32 nib = 0;
          for (u32 k = 0; k < 4; ++k) nib |= ((q[k] >> t) & 1u) << k;
          // The even step overwrites the whole byte and the odd step adds the high nibble, so t
          // has to run upwards; the buffer needs no clearing first.
          o[4 * j + t / 2] = static_cast<u8>((t & 1) ? (o[4 * j + t / 2] | (nib << 4)) : nib);
        }
      }
    }
  } else {
    // Two-bit selectors are paired from the two halves of the row: for a width of 8, nibble 0
    // holds selector 0 in its low two bits and selector 4 in its high two.
    const u32 row = width / 4, half = width / 8;
    for (u32 y = 0; y < height; ++y) {
      const u8* s = selectors + static_cast<size_t>(y) * row;
      u8* o = out + static_cast<size_t>(y) * row;
      for (u32 j = 0; j < half; ++j) {
        const u8 a = s[j], b = s[half + j];
        for (u32 t = 0; t < 4; ++t) {
          u32 nib = ((a >> (2 * t)) & 3u) | (((b >> (2 * t)) & 3u) << 2);
          u8& d = o[2 * j + t / 2];
          d = static_cast<u8>((t & 1) ? (d | (nib << 4)) : nib);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The decoder
// ---------------------------------------------------------------------------

u16 Kvq_PeekCounter() { return sCounter; }

// Checks the payload's header, codebooks and levels before making a raster, then fills the
// selector, block-colour, spread-index, palette and small-level rasters and hands them to a new
// texture. Returns null on a refusal; otherwise the caller gets the texture, which holds all the
// rasters.
KitTexture* Kvq_Decode(const char* name, const u8* payload, u32 size) {
  if (!payload || size < KVQ_HEADER_SIZE) {
    Refuse(name, "payload shorter than its header");
    return nullptr;
  }
  const u32 format = ReadLE32(payload + KVQ_OFF_FORMAT);
  const u32 w = ReadLE16(payload + KVQ_OFF_WIDTH), h = ReadLE16(payload + KVQ_OFF_HEIGHT);
  const u32 levels = ReadLE16(payload + KVQ_OFF_LEVELS);
  const u32 capacity = ReadLE16(payload + KVQ_OFF_CAPACITY);
  const u32 kind = format & KVQ_KIND_MASK;
  // Clearing the lowest set bit leaves zero only for a power of two: 96 & 95 is 64, so 96 is
  // refused.
  auto pow2 = [](u32 v) { return v >= 8 && v <= 1024 && (v & (v - 1)) == 0; };
  if (!pow2(w) || !pow2(h)) {
    Refuse(name, "sides must be powers of two from 8 to 1024");
    return nullptr;
  }
  // A 64 x 16 texture may have up to 5 levels. Stopping where the shorter side reaches 1 keeps
  // both sides of every stored level above zero.
  if (levels < 1 || levels > static_cast<u32>(Log2(std::min(w, h))) + 1) {
    Refuse(name, "level count out of range");
    return nullptr;
  }
  if (!(format & (KVQ_INDICES | KVQ_INDICES8)) || ReadLE16(payload + KVQ_OFF_CODEBOOKS) < 4) {
    Refuse(name, "the four codebooks are missing");
    return nullptr;
  }

  // Codebooks, zero-padded copies of their used entries.
  static thread_local Codebook cb[4];
  for (u32 k = 0; k < 4; ++k) {
    u32 at = Kvq_GetCodebook(payload, size, k);
    if (!at) {
      Refuse(name, "a codebook runs past the payload");
      return nullptr;
    }
    Codebook& c = cb[k];
    c.used = ReadLE16(payload + at);
    c.bits = ReadLE16(payload + at + 2);
    c.offset = at + 4;
    const u32 esize = c.bits / 8;
    // Used entries have to fit the space the capacity reserves: 128 entries of 4 bytes hold up to
    // 512 bytes, whichever entry size the codebook itself declares.
    if ((c.bits != 16 && c.bits != 32) || u64{c.used} * esize > u64{capacity} * ((format & KVQ_COLOR32) ? 4 : 2)) {
      Refuse(name, "a codebook's entry size or count does not fit it");
      return nullptr;
    }
    std::memset(c.entries, 0, sizeof c.entries);
    std::memcpy(c.entries, payload + c.offset, std::min<u32>(c.used, 256) * esize);
  }
  // When the two codebooks match, level 0's block indices can be drawn with codebook 3's palette,
  // so the separate block-colour raster is left out.
  const bool equal = cb[2].used == cb[3].used && cb[2].bits == cb[3].bits &&
                     std::memcmp(payload + cb[2].offset, payload + cb[3].offset, cb[2].used * (cb[2].bits / 8)) == 0;

  // Mode and composition.
  u32 selBits = 2;
  int mode = 3;
  // Index composition needs a block index and a selector to share one byte: 128 entries with a
  // 1-bit selector, or 64 with a 2-bit one, fill the 256 values exactly. Larger capacities use
  // blend composition.
  bool index;
  if (kind == KVQ_KIND_TWO) {
    selBits = 1;
    mode = 2;
    index = capacity <= 128;
  } else {
    if (kind == KVQ_KIND_FOUR && !(format & KVQ_PUNCH)) mode = 4;
    index = capacity <= 64;
  }
  const bool punch = (kind == KVQ_KIND_TWO || kind == KVQ_KIND_FOUR) && (format & KVQ_PUNCH);
  const bool invert = kind == KVQ_KIND_FOUR && (format & KVQ_PUNCH) && !index;

  // Level 0: block indices and selectors.
  const u32 level0 = Kvq_GetLevel(payload, size, 0);
  const u32 blocks = (w / 4) * (h / 4);
  const u32 selSize = selBits * w * h / 8;
  const u32 sel0 = level0 ? Kvq_LevelSelectorData(payload, size, level0) : 0;
  // The sums are made in 64 bits so they cannot wrap. One byte per block is required, since the
  // fillers read the indices as bytes.
  if (!level0 || u64{Kvq_LevelIndexData(level0)} + blocks > size || !sel0 || u64{sel0} + selSize > size) {
    Refuse(name, "level 0 runs past the payload");
    return nullptr;
  }
  const u8* indices = payload + Kvq_LevelIndexData(level0);
  const u8* selectors = payload + sel0;

  // With differing codebooks the small raster starts at stored level 3. With equal ones it starts
  // at a quarter of the size, its first level taken from the block indices and the next from
  // stored level 3. For 64 x 64 with 7 levels that is four levels from 8 x 8, or five from 16 x
  // 16.
  const u32 s = equal ? 2 : 3;
  const u32 sw = w >> s, sh = h >> s;
  u32 smallLevels = std::min<u32>(static_cast<u32>(Log2(std::max(sw, sh))) + 1, levels > s ? levels - s : 0);
  // Level 0's block indices are enough for one level, even when the payload stores nothing
  // smaller.
  if (equal) smallLevels = std::max(1u, smallLevels);
  if (smallLevels == 0) {
    Refuse(name, "no level for the small-level raster");
    return nullptr;
  }
  // Payload levels of the small-level raster and the tiles, checked before
  // anything is made.
  std::vector<u32> levelAt(levels, 0);
  for (u32 k = 0; k < levels; ++k) levelAt[k] = Kvq_GetLevel(payload, size, k);
  // With equal codebooks, level 0 of the small raster uses the block indices already checked
  // above, so the check starts at 1.
  for (u32 i = equal ? 1 : 0; i < smallLevels; ++i) {
    u32 at = levelAt[i + s];
    u64 need = u64{sw >> i} * (sh >> i);
    if (!at || Kvq_LevelIndexData(at) + need > size) {
      Refuse(name, "a small level runs past the payload");
      return nullptr;
    }
  }

  Made made;
  // Slot 1: selectors.
  KitRaster* selector;
  if (index) {
    // Each pixel carries four selectors, in 4 bits for one-bit selectors and 8 bits for two-bit
    // ones, so half the width and half the height are enough.
    selector = made.Create(static_cast<i32>(w / 2), static_cast<i32>(h / 2), kind == KVQ_KIND_TWO ? FMT_PAL4_32 : FMT_PAL8_32);
    if (selector) {
      u8* px = Kit_RasterLock(selector, 0, KIT_LOCK_WRITE);
      if (px) Kvq_PackSelectors(w, h, selectors, px, selBits);
      Kit_RasterUnlock(selector);
      if (kind == KVQ_KIND_TWO) {
        u32 pal[16];
        // Spreads the four selector bits over the four colour bytes: index 5 gives 0x00010001.
        for (u32 i = 0; i < 16; ++i) pal[i] = (i & 1) | ((i >> 1 & 1) << 8) | ((i >> 2 & 1) << 16) | ((i >> 3 & 1) << 24);
        WritePalette32(selector, pal, 16);
      } else {
        u32 pal[256];
        for (u32 i = 0; i < 256; ++i) {
          u32 j = Tex_ClutSwizzle(i);
          // Spreads four 2-bit selectors over the colour bytes, 0x1B giving 0x00010203. The
          // palette is stored in swizzled order, so the value is built from j and not from i.
          pal[i] = (j & 3) | (((j >> 2) & 3) << 8) | (((j >> 4) & 3) << 16) | (((j >> 6) & 3) << 24);
        }
        WritePalette32(selector, pal, 256);
      }
    }
  } else {
    // The blend layout keeps the full height; the width shrinks by the number of selectors
    // Kvq_InterleaveSelectors packs into a nibble, four or two.
    selector = made.Create(static_cast<i32>(kind == KVQ_KIND_TWO ? w / 4 : w / 2), static_cast<i32>(h), FMT_PAL4_32);
    if (selector) {
      u8* px = Kit_RasterLock(selector, 0, KIT_LOCK_WRITE);
      if (px) Kvq_InterleaveSelectors(format, w, h, selectors, px);
      Kit_RasterUnlock(selector);
      u32 pal[16];
      static constexpr u32 kGrey4[4] = {0x80000000u, 0x802A2A2Au, 0x80555555u, 0x80808080u};
      // Only the lowest selector in the nibble chooses the grey; the others are ignored by this
      // palette.
      for (u32 i = 0; i < 16; ++i)
        pal[i] = (format & 0x30000) == 0x10000 ? ((i & 1) ? 0x80808080u : 0x80000000u) : kGrey4[i & 3];
      WritePalette32(selector, pal, 16);
    }
  }
  if (!selector) {
    Refuse(name, "the selector raster could not be made");
    made.DestroyAll();
    return nullptr;
  }

  // Slot 2: block colours, when codebooks 2 and 3 differ.
  KitRaster* blockColour = nullptr;
  if (!equal) {
    blockColour = made.Create(static_cast<i32>(w / 4), static_cast<i32>(h / 4), index ? FMT_PAL8_32 : FMT_PAL8_16);
    if (!blockColour) {
      Refuse(name, "the block-colour raster could not be made");
      made.DestroyAll();
      return nullptr;
    }
    u8* px = Kit_RasterLock(blockColour, 0, KIT_LOCK_WRITE);
    if (px) std::memcpy(px, indices, blocks);
    Kit_RasterUnlock(blockColour);
    CodebookPalette(blockColour, cb[2], index, invert);
  }

  // Slot 4 (index composition) and slot 3.
  KitRaster* spread = nullptr;
  if (index) {
    spread = made.Create(static_cast<i32>(std::max(1u, w / 8)), static_cast<i32>(h / 4), FMT_TEX32);
    if (!spread) {
      Refuse(name, "the spread-index raster could not be made");
      made.DestroyAll();
      return nullptr;
    }
    u8* px = Kit_RasterLock(spread, 0, KIT_LOCK_WRITE);
    if (px) Kvq_SpreadBlockIndices(w / 4, h / 4, indices, px, selBits);
    Kit_RasterUnlock(spread);
  }
  const bool clut32 = index && cb[2].bits == 32;
  KitRaster* clut = made.Create(32, 32, clut32 ? FMT_TEX32 : FMT_TEX16);
  if (!clut) {
    Refuse(name, "the palette raster could not be made");
    made.DestroyAll();
    return nullptr;
  }
  {
    u8* px = Kit_RasterLock(clut, 0, KIT_LOCK_WRITE);
    if (px) {
      const u32 esize = cb[1].bits / 8;
      static thread_local u8 a[1024], b[1024];
      if (index) {
        // Codebook 1 gives the first endpoint of each pair and codebook 0 the second; swapping
        // them would reverse the colour runs.
        Kvq_ExpandEndpoints(cb[1].bits, cb[1].used, mode, cb[1].entries, cb[0].entries, a, b);
        if (clut32) {
          u32 ca[256], cbv[256];
          Tex_ConvertClut32(cb[1].bits, 256, a, ca);
          Tex_ConvertClut32(cb[1].bits, 256, b, cbv);
          for (u32 r = 0; r < 16; ++r)
            for (u32 c = 0; c < 16; ++c) {
              // Each 256-entry palette lies as a 16 x 16 square in the top half of the raster: a
              // at the left, b starting at column 16.
              WriteLE32(px + (r * 32 + c) * 4, ca[16 * r + c]);
              WriteLE32(px + (r * 32 + 16 + c) * 4, cbv[16 * r + c]);
            }
        } else {
          u16 ca[256], cbv[256];
          Tex_ConvertClut16(cb[1].bits, 256, a, ca);
          Tex_ConvertClut16(cb[1].bits, 256, b, cbv);
          for (u32 r = 0; r < 16; ++r)
            for (u32 c = 0; c < 16; ++c) {
              WriteLE16(px + (r * 32 + c) * 2, ca[16 * r + c]);
              WriteLE16(px + (r * 32 + 16 + c) * 2, cbv[16 * r + c]);
            }
        }
      } else {
        (void)esize;
        u16 c0[256], c1[256];
        Tex_ConvertClut16(cb[0].bits, 256, cb[0].entries, c0);
        Tex_ConvertClut16(cb[1].bits, 256, cb[1].entries, c1);
        for (u32 r = 0; r < 16; ++r)
          for (u32 c = 0; c < 16; ++c) {
            WriteLE16(px + (r * 32 + c) * 2, c0[16 * r + c]);
            WriteLE16(px + (r * 32 + 16 + c) * 2, c1[16 * r + c]);
          }
        // Weight palettes: 16 32-bit entries, each split into its low half at
        // column c and its high half at column c + 8; entries 0-7 in the
        // first row, 8-15 in the second.
        auto weights = [&](u32 row, auto entry) {
          for (u32 i = 0; i < 16; ++i) {
            u32 v = entry(i);
            // Entry 9 lands one row down, its halves at columns 1 and 9.
            u32 rr = row + i / 8, c = i % 8;
            WriteLE16(px + (rr * 32 + c) * 2, static_cast<u16>(v));
            WriteLE16(px + (rr * 32 + c + 8) * 2, static_cast<u16>(v >> 16));
          }
        };
        // Each palette looks at one bit of the nibble and so at one quarter of the row. For k = 1,
        // entry 2 is 0x8000FF00. The start rows are two apart, as every weight palette takes two
        // rows.
        static constexpr u32 kRows1[4] = {16, 24, 18, 26};
        static constexpr u32 kMasks[4] = {0xFF, 0xFF00, 0xFF0000, 0xFFFF};
        for (u32 k = 0; k < 4; ++k)
          weights(kRows1[k], [&](u32 i) { return (((i >> k) & 1) ? 0x80000000u : 0u) | kMasks[k]; });
        static constexpr u32 kThirds[4] = {0, 0x2A, 0x55, 0x80};
        static constexpr u32 kHalves[4] = {0, 0x40, 0x7F, 0x80};
        // Rows 20 and 22 weigh by the nibble's low selector, rows 28 and 30 by its high one,
        // matching the two halves joined by Kvq_InterleaveSelectors. The weight sits in alpha,
        // where 0x80 is full.
        weights(20, [&](u32 i) { return kThirds[i & 3] << 24; });
        weights(28, [&](u32 i) { return kThirds[(i >> 2) & 3] << 24; });
        weights(22, [&](u32 i) { return kHalves[i & 3] << 24; });
        weights(30, [&](u32 i) { return kHalves[(i >> 2) & 3] << 24; });
      }
      // Tiles are 1555 values, so they are written only when the palette raster is 16-bit.
      if (!clut32) {
        // The two smallest stored levels as 8 x 8 tiles.
        const int tileInvert = cb[3].bits == 32 && (format & 0x60001) == 0x60001;
        for (u32 t = 0; t < 2; ++t) {
          if (levels < 3 - t) continue;
          // Tile 0 takes stored level levels - 3 and tile 1 takes levels - 2. With 7 levels of a
          // 64 x 64 texture these are the 4 x 4 and 2 x 2 levels.
          u32 lv = levels - 3 + t;
          u32 n = w >> lv, nh = h >> lv;
          if (n < 2 || nh < 2) break;
          u32 at = levelAt[lv];
          if (n > 8 || !at || Kvq_LevelIndexData(at) + u64{n} * nh > size) continue;
          const u8* lp = payload + Kvq_LevelIndexData(at);
          // Texels are repeated to fill the tile: a 4-wide level has a step of 2, so each texel
          // covers 2 x 2.
          u32 step = 8 / n;
          for (u32 y = 0; y < 8; ++y)
            for (u32 x = 0; x < 8; ++x) {
              u32 pi = (y / step) * n + x / step;
              // A level wider than it is tall runs out of rows before the tile does; the remaining
              // pixels are zero.
              u16 v = pi < n * nh ? Tile1555(cb[3], lp[pi], tileInvert) : 0;
              WriteLE16(px + ((16 + 8 * t + y) * 32 + 16 + x) * 2, v);
            }
        }
      }
    }
    Kit_RasterUnlock(clut);
  }

  // The small-level raster: the texture's own.
  KitRaster* small = made.Create(static_cast<i32>(sw), static_cast<i32>(sh),
                                 (index ? FMT_PAL8_32 : FMT_PAL8_16) | (smallLevels > 1 ? FMT_MIP : 0));
  if (!small) {
    Refuse(name, "the small-level raster could not be made");
    made.DestroyAll();
    return nullptr;
  }
  // The raster may hold fewer levels than asked for, so the copy stops at the smaller count.
  const u32 rasterLevels = std::min<u32>(smallLevels, static_cast<u32>(Kit_RasterGetNumLevels(small)));
  for (u32 i = 0; i < rasterLevels; ++i) {
    u8* px = Kit_RasterLock(small, static_cast<int>(i), KIT_LOCK_WRITE);
    if (!px) continue;
    const u32 lw = std::max(1u, sw >> i), lh = std::max(1u, sh >> i);
    const u8* src = (i == 0 && equal) ? indices : payload + Kvq_LevelIndexData(levelAt[i + s]);
    std::memcpy(px, src, static_cast<size_t>(lw) * lh);
    Kit_RasterUnlock(small);
  }
  CodebookPalette(small, cb[3], index, invert);

  KitTexture* texture = Kit_TextureCreate(small);
  TexPluginData* d = TexPlugin_GetData(texture);
  // The texture already holds the small raster, which is also in the made list. Detaching it
  // before the texture is destroyed leaves DestroyAll to free each raster once.
  if (!d) {
    // Without the plugin nothing would own the slot rasters.
    Refuse(name, "the texture plugin is not attached");
    Kit_TextureSetRaster(texture, nullptr);
    Kit_TextureDestroy(texture);
    made.DestroyAll();
    return nullptr;
  }
  Kit_TextureSetName(texture, name);
  d->dataWord = format;
  d->width = static_cast<u16>(w);
  d->height = static_cast<u16>(h);
  d->log2Width = static_cast<u8>(Log2(w));
  d->log2Height = static_cast<u8>(Log2(h));
  // The number is taken before the counter moves on; after 511 it returns to 0.
  d->textureNumber = sCounter;
  sCounter = static_cast<u16>((sCounter + 1) % 512);
  d->chain = nullptr;
  // From here the slot rasters belong to the texture, so a later failure must not call DestroyAll
  // as well.
  d->slot[0] = selector;
  d->slot[1] = blockColour;
  d->slot[2] = clut;
  d->slot[3] = spread;
  d->flags = static_cast<u16>(TEXFLAG_SLOT1 | TEXFLAG_SLOT3 | TEXFLAG_DECODED | (spread ? TEXFLAG_SLOT4 : 0) |
                              (blockColour ? TEXFLAG_SLOT2 : 0) | (punch ? TEXFLAG_TRANSLUCENT : 0));
  // The counter has already advanced, so a refusal here still uses up a texture number.
  if (!Tex_BuildUploadTable(texture)) {
    Refuse(name, "its rasters need more transfers than the upload table holds");
    Kit_TextureDestroy(texture);  // with its slot rasters
    return nullptr;
  }
  return texture;
}
