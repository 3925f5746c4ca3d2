// The tag reader: little-endian values, bit fields, rectangles, matrices and
// colour transforms of the movies' tag streams. Every read is bounded: past
// the reader's end it gives 0 and the reader stays at the end.
#include <bit>
#include <cstring>

#include "frontend/movie.h"

namespace {

constexpr f32 kFixed = 1.0f / 65536.0f;
constexpr f32 kTwips = 0.05f;
constexpr f32 kColor = 0.003921569f;  // 1/255

u32 Byte(FlashReader* r) { return Flash_ReadByte(r); }

// A bit-field record that starts on a byte boundary (a rectangle, a matrix,
// a colour transform): the bytes it can reach are copied once, zeros past
// the reader's end (what reading there gives), and its fields are taken
// from that copy; Finish leaves the reader as reading the same fields bit
// by bit does (the bytes taken, the overrun, the pending bits).
class BitRecord {
 public:
  explicit BitRecord(const FlashReader* r) : start_(r->position) {
    available_ = r->end > r->position ? static_cast<size_t>(r->end - r->position) : 0;
    if (available_ >= sizeof bytes_) {
      std::memcpy(bytes_, start_, sizeof bytes_);
    } else {
      // An empty reader may have no bytes at all (a null position).
      if (available_ > 0) std::memcpy(bytes_, start_, available_);
      std::memset(bytes_ + available_, 0, sizeof bytes_ - available_);
    }
  }
  // The next n bits (0 to 32), most significant first.
  u32 Take(i32 n) {
    if (n <= 0) return 0;
    u64 window;
    std::memcpy(&window, bytes_ + (at_ >> 3), sizeof window);
    // The stream's first byte is the most significant.
    if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
    const u64 v = (window << (at_ & 7u)) >> (64 - n);
    at_ += static_cast<u32>(n);
    return static_cast<u32>(v);
  }
  i32 TakeSigned(i32 n) {
    if (n <= 0) return 0;
    const u32 v = Take(n);
    if (n == 32) return static_cast<i32>(v);
    const u32 sign = 1u << (n - 1);
    return static_cast<i32>((v ^ sign) - sign);
  }
  void Finish(FlashReader* r) const {
    const size_t taken = (at_ + 7u) / 8u;
    if (taken == 0) return;
    if (taken > available_) {
      r->overrun = 1;
      r->position = start_ + available_;
      r->bits = 0;
    } else {
      r->position = start_ + taken;
      r->bits = bytes_[taken - 1];
    }
    r->bitCount = static_cast<i32>(taken * 8u - at_);
  }

 private:
  // The longest record: a matrix of 5-bit counts and 31-bit fields.
  static constexpr size_t kReach = (3 * 6 + 6 * 31 + 7) / 8;
  const u8* start_;
  size_t available_;
  u32 at_ = 0;
  u8 bytes_[kReach + 8];
};

}  // namespace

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
  if (n <= 0) return 0;
  // The pending bits first, then whole bytes, then the head of one more
  // byte, whose tail stays pending: what reading bit by bit gives.
  u64 v = 0;
  i32 left = n;
  if (r->bitCount > 0) {
    const i32 take = left < r->bitCount ? left : r->bitCount;
    r->bitCount -= take;
    v = (r->bits >> r->bitCount) & ((1u << take) - 1u);
    left -= take;
  }
  for (; left >= 8; left -= 8) {
    r->bits = Byte(r);
    v = v << 8 | r->bits;
  }
  if (left > 0) {
    r->bits = Byte(r);
    r->bitCount = 8 - left;
    v = v << left | (r->bits >> r->bitCount);
  }
  return static_cast<u32>(v);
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
  BitRecord b(r);
  const i32 n = static_cast<i32>(b.Take(5));
  for (int i = 0; i < 4; ++i) out[i] = b.TakeSigned(n);
  b.Finish(r);
}

void Flash_ReadMatrix(FlashReader* r, FlashMatrix* out) {
  r->bitCount = 0;
  BitRecord b(r);
  f32 sx = 1.0f, sy = 1.0f, r0 = 0.0f, r1 = 0.0f;
  if (b.Take(1)) {
    const i32 n = static_cast<i32>(b.Take(5));
    sx = static_cast<f32>(b.TakeSigned(n)) * kFixed;
    sy = static_cast<f32>(b.TakeSigned(n)) * kFixed;
  }
  if (b.Take(1)) {
    const i32 n = static_cast<i32>(b.Take(5));
    r0 = static_cast<f32>(b.TakeSigned(n)) * kFixed;
    r1 = static_cast<f32>(b.TakeSigned(n)) * kFixed;
  }
  const i32 n = static_cast<i32>(b.Take(5));
  const f32 tx = static_cast<f32>(b.TakeSigned(n)) * kTwips;
  const f32 ty = static_cast<f32>(b.TakeSigned(n)) * kTwips;
  b.Finish(r);
  const f32 m[9] = {sx, r0, 0.0f, r1, sy, 0.0f, tx, ty, 1.0f};
  std::memcpy(out->m, m, sizeof m);
  r->bitCount = 0;
}

void Flash_ReadColorTransform(FlashReader* r, FlashColorTransform* out, i32 withAlpha) {
  r->bitCount = 0;
  BitRecord b(r);
  const i32 hasAdd = static_cast<i32>(b.Take(1)), hasMul = static_cast<i32>(b.Take(1));
  const i32 n = static_cast<i32>(b.Take(4));
  const int channels = withAlpha ? 4 : 3;
  for (int i = 0; i < 4; ++i) {
    out->mul[i] = 1.0f;
    out->add[i] = 0.0f;
  }
  if (hasMul)
    for (int i = 0; i < channels; ++i) out->mul[i] = static_cast<f32>(b.TakeSigned(n)) * kColor;
  if (hasAdd)
    for (int i = 0; i < channels; ++i) out->add[i] = static_cast<f32>(b.TakeSigned(n)) * kColor;
  b.Finish(r);
  r->bitCount = 0;
}
