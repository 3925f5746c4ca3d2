// Fuzz target of the injury table's reader: the input is the image of
// "INJURIES.stats" (injuries_body.h says what is run over it). Seeds
// (fuzz/corpus/injuries): the sample table, a one-row table, and a header
// claiming 1,000 rows over two.
#include <cstdint>
#include <cstdlib>

#include "injuries_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  if (Injuries_FuzzOne(data, size) != 0) std::abort();
  return 0;
}
