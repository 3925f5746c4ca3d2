// What every play call shares: the two rings of played ids, and the
// number helpers.
#include "commentary/speech.h"

namespace {

// Keeps the ids of recently played clips in two rings of ten that Comment_RememberPlayed fills
// together. The history ring is read from oldest to newest, the rotating ring by raw slot. Small
// number helpers share the file.
constexpr i32 kRing = 10;

struct PlayedRings {
  i32 history[kRing];
  i32 start, count;  // the last 10 ids, the oldest at start
  i32 rotating[kRing];
  i32 index;         // where the next id goes
};
PlayedRings sRings = {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0};

}  // namespace

void Comment_RememberPlayed(i32 clip) {
  // While the ring fills, this is the next free slot; once full, it is the oldest one, and start
  // moves on. After ids 0 to 11, start is 2 and slots 0 and 1 hold 10 and 11.
  sRings.history[(sRings.start + sRings.count) % kRing] = clip;
  if (sRings.count < kRing) ++sRings.count;
  else sRings.start = (sRings.start + 1) % kRing;
  sRings.rotating[sRings.index] = clip;
  sRings.index = sRings.index + 1 >= kRing ? 0 : sRings.index + 1;
}

i32 Comment_GetPlayedHistory(i32 i) {
  return i >= 0 && i < sRings.count ? sRings.history[(sRings.start + i) % kRing] : -1;
}
i32 Comment_GetPlayedHistoryCount() { return sRings.count; }
// With nothing played the index is -1, which the range check turns into -1.
i32 Comment_GetNewestPlayedClip() { return Comment_GetPlayedHistory(sRings.count - 1); }
// Only the write position goes back; the old ids stay readable until overwritten.
void Comment_ResetPlayedRing() { sRings.index = 0; }
i32 Comment_GetPlayedRingIndex() { return sRings.index; }
i32 Comment_GetPlayedRing(i32 i) { return i >= 0 && i < kRing ? sRings.rotating[i] : -1; }

void Comment_ForgetPlayedRings() {
  for (i32 i = 0; i < kRing; ++i) sRings.history[i] = sRings.rotating[i] = -1;
  sRings.start = sRings.count = sRings.index = 0;
}

i32 Comment_ToInt(i32 value) { return value; }

// Stops at the first character that is not a digit, so "12a" gives 12 and a sign, empty or null
// text gives 0. Up to nine digits are sure to fit.
i32 Comment_ParseDecimal(const char* text, i32 length) {
  i32 value = 0;
  for (i32 i = 0; text && i < length && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}
