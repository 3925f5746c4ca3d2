// Fixed-width integer names used across the game, and the little-endian
// helpers every stored or sent record is read and written with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;
using f32 = float;
using f64 = double;

// Works byte by byte, so p needs no alignment and the host's own byte order does not matter.
inline u16 ReadLE16(const void* p) {
  const u8* b = static_cast<const u8*>(p);
  return static_cast<u16>(b[0] | (b[1] << 8));
}
inline u32 ReadLE32(const void* p) {
  const u8* b = static_cast<const u8*>(p);
  // Each byte is widened to u32 before its shift; as a plain int, a top byte of 0x80 or more would
  // reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
  return static_cast<u32>(b[0]) | (static_cast<u32>(b[1]) << 8) | (static_cast<u32>(b[2]) << 16) |
         (static_cast<u32>(b[3]) << 24);
}
inline f32 ReadLEF32(const void* p) {
  u32 v = ReadLE32(p);
  f32 f;
  // Copies the bit pattern without a conversion or an aliasing cast: 0x3F800000 becomes 1.0f.
  std::memcpy(&f, &v, 4);
  return f;
}
inline void WriteLE16(void* p, u16 v) {
  u8* b = static_cast<u8*>(p);
  b[0] = static_cast<u8>(v);
  b[1] = static_cast<u8>(v >> 8);
}
inline void WriteLE32(void* p, u32 v) {
  u8* b = static_cast<u8*>(p);
  b[0] = static_cast<u8>(v);
  b[1] = static_cast<u8>(v >> 8);
  b[2] = static_cast<u8>(v >> 16);
  b[3] = static_cast<u8>(v >> 24);
}
inline void WriteLEF32(void* p, f32 f) {
  u32 v;
  std::memcpy(&v, &f, 4);
  WriteLE32(p, v);
}
