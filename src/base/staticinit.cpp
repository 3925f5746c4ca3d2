/*
 * Collects initialisers in a registry while static objects are constructed, then runs them by
 * order number and remembers that order for the destructors. StaticInit_RunAll must therefore
 * follow all registration and precede StaticInit_DestroyAll. The Lfsr functions are separate: they
 * step a shift register through the choices 1..n.
 */
#include "base/staticinit.h"

#include <cstdlib>

namespace {

struct Entry {
  int order;
  const char* module;
  StaticInitFn init;
  StaticInitFn destroy;
};

constexpr int kMaxEntries = 64;

// Filled by registrars during C++ static construction; function-local so it
// exists before the first registrar runs, whatever the file order.
struct Registry {
  Entry entries[kMaxEntries];
  int count = 0;
  int ran[kMaxEntries];
  int ranCount = 0;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

StaticInitRegistrar::StaticInitRegistrar(int order, const char* module, StaticInitFn init, StaticInitFn destroy) {
  Registry& r = GetRegistry();
  if (r.count >= kMaxEntries) std::abort();  // a build-time mistake, not a run-time state
  r.entries[r.count++] = Entry{order, module, init, destroy};
}

void StaticInit_RunAll() {
  Registry& r = GetRegistry();
  r.ranCount = 0;
  bool done[kMaxEntries] = {};
  for (int n = 0; n < r.count; ++n) {
    int best = -1;
    for (int i = 0; i < r.count; ++i) {
      if (done[i]) continue;
      // The strict comparison keeps ties in registration order: orders 18, 9, 9 run as entries 1,
      // 2, 0.
      if (best < 0 || r.entries[i].order < r.entries[best].order) best = i;
    }
    done[best] = true;
    if (r.entries[best].init) r.entries[best].init();
    r.ran[r.ranCount++] = best;
  }
}

void StaticInit_DestroyAll() {
  Registry& r = GetRegistry();
  for (int n = r.ranCount - 1; n >= 0; --n) {
    const Entry& e = r.entries[r.ran[n]];
    if (e.destroy) e.destroy();
  }
  // Makes a second call do nothing until the initialisers run again.
  r.ranCount = 0;
}

int StaticInit_GetRunOrder(int* out, int max) {
  Registry& r = GetRegistry();
  int n = 0;
  for (; n < r.ranCount && n < max; ++n) out[n] = r.entries[r.ran[n]].order;
  return n;
}

u32 Lfsr_TapMask(i32 n) {
  // Maximal-length Galois taps for 2..12 bits, indexed by the bit length.
  static const u32 kTaps[13] = {0, 0, 0x3, 0x6, 0xC, 0x14, 0x30, 0x60, 0xB8, 0x110, 0x240, 0x500, 0xCA0};
  if (n < 2 || n >= 4096) return 0;
  int bits = 0;
  while ((n >> bits) != 0) ++bits;
  return kTaps[bits];
}

void Lfsr_Construct(LfsrSequence* seq, i32 n) {
  seq->count = n;
  seq->tapMask = Lfsr_TapMask(n);
  i32 start = n > 0 ? std::rand() % n : 0;
  // Zero would shift to zero for ever, so it is never a start.
  if (start == 0) start = 1;
  seq->start = start;
  seq->current = start;
}

// For n = 5 the mask is 0x6, and from 1 the steps give 3, 5, 4, 2 and 1 again; 6 and 7 come up on
// the way and are skipped.
i32 Lfsr_Next(LfsrSequence* seq) {
  if (seq->tapMask == 0) return seq->current;
  u32 v = static_cast<u32>(seq->current);
  do {
    v = (v & 1) ? (v >> 1) ^ seq->tapMask : (v >> 1);
  } while (v > static_cast<u32>(seq->count));
  seq->current = static_cast<i32>(v);
  if (seq->current == seq->start) {
    i32 start = std::rand() % seq->count;
    if (start == 0) start = 1;
    // Only the marker moves; current stays, so the cycle goes on undisturbed.
    seq->start = start;
  }
  return seq->current;
}
