// Fuzz target of a player record from outside (the league file, a memory
// card's save, a downloaded roster) through a player's development: the
// yearly development, both agings, the projection, the potential, the
// overall, the scouted category and a regeneration. Nothing may read past
// a table, and every rating the steps write stays within its clamp.
// Seeds (fuzz/corpus/playerdev): a sample pitcher, a sample catcher and
// 332 bytes of 0xFF.
#include <cstdint>
#include <cstdlib>

#include "playerdev_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PlayerDev_FuzzOne(data, size) != 0) std::abort();
  return 0;
}
