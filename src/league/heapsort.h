// The heap sort the league's views share: slots 1..n, `slot(k)` the k-th
// entry, `compare(a, b)` < 0 when slot a sorts before slot b, `tick()` run
// once per pass (the player sorts give the sound system its updates there).
#pragma once

#include <utility>

#include "platform/types.h"

template <class Slot, class Compare, class Tick>
void StatsDB_HeapSortSlots(i32 n, Slot slot, Compare compare, Tick tick) {
  if (n < 2) return;
  i32 l = n / 2 + 1, r = n;
  for (;;) {
    tick();
    if (l > 1) {
      --l;
    } else {
      std::swap(slot(1), slot(r));
      if (--r == 1) return;
    }
    i32 j = l;
    while (2 * j <= r) {
      i32 k = 2 * j;
      if (k < r && compare(k, k + 1) < 0) ++k;
      if (compare(j, k) >= 0) break;
      std::swap(slot(j), slot(k));
      j = k;
    }
  }
}
