// Stand-in of the online user card until it exists: all zeros unless a
// test sets the figures.
#include "online/online_card_standin.h"

namespace {
constexpr i32 kRows = 5, kRates = 10;
// Static storage starts at zero, which is the card shown before a test sets one.
i32 sWins[kRows], sLosses[kRows], sQuits[kRows];
f32 sRates[kRates];
}  // namespace

// Returns the live array of five, so a later OnlineCard_StandInSet shows through a kept pointer.
const i32* OnlineCard_GetWins() { return sWins; }
const i32* OnlineCard_GetLosses() { return sLosses; }
const i32* OnlineCard_GetQuits() { return sQuits; }
// The index in each rate getter is the place in the array given to OnlineCard_StandInSet, so both
// must change together.
f32 OnlineCard_GetAvgGameLength() { return sRates[0]; }
f32 OnlineCard_GetRunsPer9() { return sRates[1]; }
f32 OnlineCard_GetBattingAverage() { return sRates[2]; }
f32 OnlineCard_GetSlugging() { return sRates[3]; }
f32 OnlineCard_GetOnBase() { return sRates[4]; }
f32 OnlineCard_GetStealsPer9() { return sRates[5]; }
f32 OnlineCard_GetHomeRunsPer9() { return sRates[6]; }
f32 OnlineCard_GetERA() { return sRates[7]; }
f32 OnlineCard_GetStrikeoutsPer9() { return sRates[8]; }
f32 OnlineCard_GetAvgTeamRating() { return sRates[9]; }

// Each argument is handled alone: a null one zeroes just its own figures.
void OnlineCard_StandInSet(const i32* wins, const i32* losses, const i32* quits, const f32* rates) {
  for (i32 i = 0; i < kRows; ++i) {
    sWins[i] = wins ? wins[i] : 0;
    sLosses[i] = losses ? losses[i] : 0;
    sQuits[i] = quits ? quits[i] : 0;
  }
  for (i32 i = 0; i < kRates; ++i) sRates[i] = rates ? rates[i] : 0.0f;
}
