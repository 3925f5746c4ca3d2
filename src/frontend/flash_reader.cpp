// The tag reader: little-endian values, bit fields, rectangles, matrices and
// colour transforms of the movies' tag streams. Every read is bounded: past
// the reader's end it gives 0 and the reader stays at the end.
#include <cstring>

#include "frontend/movie.h"

namespace {

constexpr f32 kFixed = 1.0f / 65536.0f;
constexpr f32 kTwips = 0.05f;
constexpr f32 kColor = 0.003921569f;  // 1/255

u32 Byte(FlashReader* r) {
  if (r->position >= r->end) {
    r->overrun = 1;
    return 0;
  }
  return *r->position++;
}

}  // namespace

void Flash_ReaderInit(FlashReader* r, const u8* position, const u8* end) {
  *r = FlashReader{};
  r->position = position;
  r->end = end;
  r->tagStart = position;
  r->tagEnd = end;
}

u32 Flash_ReadU8(FlashReader* r) {
  r->bitCount = 0;
  return Byte(r);
}

u32 Flash_ReadU16(FlashReader* r) {
  r->bitCount = 0;
  const u32 lo = Byte(r);
  return lo | Byte(r) << 8;
}

u32 Flash_ReadU32(FlashReader* r) {
  r->bitCount = 0;
  u32 v = 0;
  for (int i = 0; i < 4; ++i) v |= Byte(r) << (8 * i);
  return v;
}

f64 Flash_ReadDouble(FlashReader* r) {
  const u64 high = Flash_ReadU32(r);
  const u64 low = Flash_ReadU32(r);
  const u64 bits = high << 32 | low;
  f64 d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

const char* Flash_ReadString(FlashReader* r) {
  r->bitCount = 0;
  const u8* start = r->position;
  if (start >= r->end) {
    r->overrun = 1;
    return "";
  }
  const void* z = std::memchr(start, 0, static_cast<size_t>(r->end - start));
  if (!z) {
    r->overrun = 1;
    r->position = r->end;
    return "";
  }
  r->position = static_cast<const u8*>(z) + 1;
  return reinterpret_cast<const char*>(start);
}

u32 Flash_ReadColor(FlashReader* r, i32 withAlpha) {
  const u32 red = Flash_ReadU8(r), green = Flash_ReadU8(r), blue = Flash_ReadU8(r);
  const u32 alpha = withAlpha ? Flash_ReadU8(r) : 255u;
  return red | green << 8 | blue << 16 | alpha << 24;
}

u32 Flash_ReadBits(FlashReader* r, i32 n) {
  if (n > 32) n = 32;
  u32 v = 0;
  for (i32 i = 0; i < n; ++i) {
    if (r->bitCount == 0) {
      r->bits = Byte(r);
      r->bitCount = 8;
    }
    --r->bitCount;
    v = v << 1 | ((r->bits >> r->bitCount) & 1u);
  }
  return v;
}

i32 Flash_ReadSignedBits(FlashReader* r, i32 n) {
  if (n <= 0) return 0;
  if (n > 32) n = 32;
  const u32 v = Flash_ReadBits(r, n);
  if (n == 32) return static_cast<i32>(v);
  const u32 sign = 1u << (n - 1);
  return static_cast<i32>((v ^ sign) - sign);
}

i32 Flash_ReadBit(FlashReader* r) { return static_cast<i32>(Flash_ReadBits(r, 1)); }

void Flash_ReadRect(FlashReader* r, i32 out[4]) {
  r->bitCount = 0;
  const i32 n = static_cast<i32>(Flash_ReadBits(r, 5));
  for (int i = 0; i < 4; ++i) out[i] = Flash_ReadSignedBits(r, n);
}

void Flash_ReadMatrix(FlashReader* r, FlashMatrix* out) {
  r->bitCount = 0;
  f32 sx = 1.0f, sy = 1.0f, r0 = 0.0f, r1 = 0.0f;
  if (Flash_ReadBit(r)) {
    const i32 n = static_cast<i32>(Flash_ReadBits(r, 5));
    sx = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kFixed;
    sy = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kFixed;
  }
  if (Flash_ReadBit(r)) {
    const i32 n = static_cast<i32>(Flash_ReadBits(r, 5));
    r0 = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kFixed;
    r1 = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kFixed;
  }
  const i32 n = static_cast<i32>(Flash_ReadBits(r, 5));
  const f32 tx = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kTwips;
  const f32 ty = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kTwips;
  const f32 m[9] = {sx, r0, 0.0f, r1, sy, 0.0f, tx, ty, 1.0f};
  std::memcpy(out->m, m, sizeof m);
  r->bitCount = 0;
}

void Flash_ReadColorTransform(FlashReader* r, FlashColorTransform* out, i32 withAlpha) {
  r->bitCount = 0;
  const i32 hasAdd = Flash_ReadBit(r), hasMul = Flash_ReadBit(r);
  const i32 n = static_cast<i32>(Flash_ReadBits(r, 4));
  const int channels = withAlpha ? 4 : 3;
  for (int i = 0; i < 4; ++i) {
    out->mul[i] = 1.0f;
    out->add[i] = 0.0f;
  }
  if (hasMul)
    for (int i = 0; i < channels; ++i) out->mul[i] = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kColor;
  if (hasAdd)
    for (int i = 0; i < channels; ++i) out->add[i] = static_cast<f32>(Flash_ReadSignedBits(r, n)) * kColor;
  r->bitCount = 0;
}

u32 Flash_ReadTagHeader(FlashReader* r) {
  r->tagStart = r->position;
  const u32 code = Flash_ReadU8(r);
  r->tagLength = Flash_ReadU16(r);
  const size_t left = static_cast<size_t>(r->end - r->position);
  r->tagEnd = r->position + (r->tagLength < left ? r->tagLength : left);
  return code;
}
