// FUZZ_UNTRACED marks a harness's own checks (the oracle that walks a
// result to abort on an inconsistent one) as outside the fuzzer's coverage
// instrumentation: a loop over thousands of table entries otherwise costs a
// traced comparison per step, more than the code under test, and adds no
// edge worth keeping. AddressSanitizer still checks every access. Only the
// harness's own code carries it, never the code under test.
#pragma once

#if defined(__clang__)
#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage"), noinline))
#else
#define FUZZ_UNTRACED __attribute__((noinline))
#endif
