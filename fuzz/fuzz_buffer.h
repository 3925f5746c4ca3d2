// Buffers for one input's work, set aside once. A fresh heap block per
// input costs more than the parsers themselves once the blocks reach
// megabytes: under AddressSanitizer every block comes from new pages (freed
// ones wait in quarantine) and each page faults in. A FuzzBuffer is
// allocated before the first input; Take hands out n bytes of it, filled,
// with everything around them poisoned, so that AddressSanitizer still
// reports a read or write past either end as it would for a heap block of
// exactly n bytes. Without the sanitizer it is a plain buffer.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/types.h"

class FuzzBuffer {
 public:
  // capacity: the most one Take hands out. The block is left as the
  // allocator gives it: no page of it is touched before it is handed out.
  explicit FuzzBuffer(size_t capacity) : count_((capacity + 31) / 16 + 1), words_(new Word[count_]) {
    ASAN_POISON_MEMORY_REGION(words_.get(), count_ * 16);
  }
  ~FuzzBuffer() { ASAN_UNPOISON_MEMORY_REGION(words_.get(), count_ * 16); }
  FuzzBuffer(const FuzzBuffer&) = delete;
  FuzzBuffer& operator=(const FuzzBuffer&) = delete;

  // n bytes, 16-aligned, each set to `fill`; what Take handed out before is
  // poisoned again. nullptr when n is more than the capacity.
  u8* Take(size_t n, u8 fill = 0) {
    u8* base = reinterpret_cast<u8*>(words_.get());
    const size_t size = count_ * 16;
    if (n > size - 16) return nullptr;
    ASAN_POISON_MEMORY_REGION(taken_, takenSize_);
    // The block ends in the last 16 bytes: past its end is poisoned, as is
    // the granule before it.
    taken_ = base + size - 16 - (n + 15) / 16 * 16;
    takenSize_ = n;
    ASAN_UNPOISON_MEMORY_REGION(taken_, n);
    std::memset(taken_, fill, n);
    return taken_;
  }

 private:
  struct alignas(16) Word {
    u8 bytes[16];
  };
  size_t count_;
  std::unique_ptr<Word[]> words_;
  u8* taken_ = nullptr;
  size_t takenSize_ = 0;
};

// Fills v with [first, last) the same way whatever it held before: emptied
// first, its storage kept (reserve `room` bytes up front so that it never
// has to grow), so that no input's path through the copy depends on the
// input before it.
template <typename It>
void FuzzRefill(std::vector<u8>* v, It first, It last, size_t room) {
  v->clear();
  v->reserve(room);
  v->insert(v->end(), first, last);
}

