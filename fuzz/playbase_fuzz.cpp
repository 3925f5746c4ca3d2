// Fuzz target of the play-base table reader: the input is the image of
// "PLAYBASE.stats". A table the check accepts is loaded and every
// situation's record is read in every score class.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "play/playbase.h"
#include "play/playbase_local.h"

namespace {

void Decide(i32 bases, i32 outs, i32 inning, i32 lead) {
  PlayBaseSituation s{};
  for (i32 b = 0; b < 3; ++b) s.onBase[b] = (bases >> b) & 1;
  s.outs = outs;
  s.inning = inning;
  s.half = 1;
  s.scheduledInnings = 9;
  s.lead = lead;
  s.computerFielding = true;
  const PlayBaseChoice c = PlayBase_Decide(s);
  if (c.playPriority < 1 || c.playPriority > 5 || c.alignment < 0 || c.alignment > 6) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  PlayBase_ForgetTable();
  if (PlayBase_CheckTable(data, static_cast<u32>(size)) != nullptr) return 0;
  PlayBase_LoadFromMemory(data, static_cast<u32>(size));
  if (PlayBase_GetRecordCount() < PLAYBASE_RECORDS) std::abort();
  // Every record (innings 1-10, outs 0-2, the eight base states) in each
  // of the eight score classes, then the situations read through the
  // clamps (inning 0 and past 10, a fourth out) and the leads past the
  // classes' ends.
  for (i32 bases = 0; bases < 8; ++bases) {
    for (i32 outs = 0; outs <= 2; ++outs)
      for (i32 inning = 1; inning <= 10; ++inning)
        for (i32 lead : {-5, -3, -1, 0, 1, 2, 3, 4}) Decide(bases, outs, inning, lead);
    for (i32 inning : {0, 11, 12}) Decide(bases, 3, inning, 0);
  }
  for (i32 lead : {-6, -4, -2, 5}) Decide(7, 1, 9, lead);
  PlayBase_ForgetTable();
  return 0;
}
