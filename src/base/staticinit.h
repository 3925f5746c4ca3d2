// The modules' static initialisers, run in a fixed order before the
// program's start-up does anything else, and their destructors, run in
// reverse order after an orderly shut-down.
//
// C++ gives no order between files, so each module registers its
// initialiser under its order number with a StaticInitRegistrar at file
// scope; the registrar only records the entry. StaticInit_RunAll runs the
// recorded initialisers by order number (ties: registration order), and
// StaticInit_DestroyAll calls the destructors that were registered, last
// first. Modules not linked into a program register nothing.
#pragma once

#include "platform/types.h"

using StaticInitFn = void (*)();

struct StaticInitRegistrar {
  StaticInitRegistrar(int order, const char* module, StaticInitFn init, StaticInitFn destroy = nullptr);
};

// Runs every registered initialiser once, in order. A second call runs them
// again (tests use this to start from the static defaults).
void StaticInit_RunAll();
// Calls the destructors of the initialisers that ran, in reverse order.
void StaticInit_DestroyAll();
// The order numbers of the initialisers that ran, in the order they ran.
int StaticInit_GetRunOrder(int* out, int max);

// A selector that cycles through n choices (1..n) in a fixed pseudo-random
// order without repeats, stepped as a Galois shift register.
struct LfsrSequence {
  i32 count;
  i32 start;
  i32 current;
  u32 tapMask;
};
static_assert(sizeof(LfsrSequence) == 16);

// Sets count, the tap mask by the bit length of n and a start drawn from
// the C library's rand() (0 is replaced by 1).
void Lfsr_Construct(LfsrSequence* seq, i32 n);
// The maximal-length tap mask for n choices, 0 below 2 or from 4096 on.
u32 Lfsr_TapMask(i32 n);
// Steps to the next choice in 1..n; values above n are skipped. When the
// sequence comes back to its start a new start is drawn.
i32 Lfsr_Next(LfsrSequence* seq);
