// Sample discs for the sound system's tests: an effects bank and track
// sets made here, mounted as the drive's disc.
#pragma once

#include <string>
#include <vector>

#include "discbuild/discbuild.h"
#include "skyfs_disc.h"

namespace soundtest {

inline void PutWord(std::vector<u8>& bytes, u32 value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(value >> (8 * i)));
}

struct BankSample {
  u32 size, offset;
};
// A bank header: magic, version, count, then (size, rate, offset, flags).
inline std::vector<u8> BankHeader(const std::vector<BankSample>& samples, u32 count) {
  std::vector<u8> h;
  PutWord(h, 0x4B4E4253);
  PutWord(h, 1);
  PutWord(h, count);
  for (const BankSample& s : samples) {
    PutWord(h, s.size);
    PutWord(h, 22050);
    PutWord(h, s.offset);
    PutWord(h, 0);
  }
  return h;
}

// A body of `size` bytes whose byte i is (i * 7 + 3) & 0xFF.
inline std::vector<u8> Pattern(u32 size) {
  std::vector<u8> b(size);
  for (u32 i = 0; i < size; ++i) b[i] = static_cast<u8>(i * 7 + 3);
  return b;
}

// A track-set header: words 0-5 and one word per track.
inline std::vector<u8> TrackHeader(u32 tracks, u32 rate, u32 block, u32 rows) {
  std::vector<u8> h;
  PutWord(h, 0x54455354);
  PutWord(h, 1);
  PutWord(h, tracks);
  PutWord(h, rate);
  PutWord(h, block);
  PutWord(h, rows);
  for (u32 t = 0; t < tracks; ++t) PutWord(h, rows * block);
  return h;
}

}  // namespace soundtest
