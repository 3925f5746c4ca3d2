// Fuzz target of the play-base table reader: the input is the image of
// "PLAYBASE.stats". A table the check accepts is loaded and every
// situation's record is read in every score class.
#include <cstdint>
#include <cstdlib>

#include "play/playbase.h"
#include "play/playbase_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  PlayBase_ForgetTable();
  if (PlayBase_CheckTable(data, static_cast<u32>(size)) != nullptr) return 0;
  PlayBase_LoadFromMemory(data, static_cast<u32>(size));
  if (PlayBase_GetRecordCount() < PLAYBASE_RECORDS) std::abort();
  for (i32 bases = 0; bases < 8; ++bases)
    for (i32 outs = 0; outs <= 3; ++outs)
      for (i32 inning = 0; inning <= 12; ++inning)
        for (i32 lead = -6; lead <= 5; ++lead) {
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
  PlayBase_ForgetTable();
  return 0;
}
