// Stand-in for the hitting duel's current batter until the duel exists:
// none, so the duel's on-deck circle stays empty.
#include "anim/bench.h"

PlayerRecord* Duel_GetCurrentBatterRecord(i32* index, i32) {
  if (index) *index = -1;
  return nullptr;
}
