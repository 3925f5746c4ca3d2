// Stand-ins for the batter until it exists: its pitch history and batting
// order calls are logged; it has not swung or struck out unless a test
// says so (his side and zone: batter_zone_standin.cpp).
#include "base/standin_log.h"
#include "play/play.h"

namespace {
// Set by tests and by Batter_ClearSwung; never saved.
int sSwung = 0;
int sStruckOut = 0;
}  // namespace

void Batter_RecordPitch(i32 hit) { StandIn_Log("Batter_RecordPitch", hit); }
void Batter_StepBackBattingOrder() { StandIn_Log("Batter_StepBackBattingOrder"); }
void Batter_ShowPitchHistory() { StandIn_Log("Batter_ShowPitchHistory"); }
void Batter_ClearContactFlags() { StandIn_Log("Batter_ClearContactFlags"); }
int Batter_HasSwung() { return sSwung; }
void Batter_ClearSwung() {
  StandIn_Log("Batter_ClearSwung");
  sSwung = 0;
}
int Batter_HasStruckOut() { return sStruckOut; }

void Batter_StandInSet(int swung, int struckOut) {
  sSwung = swung;
  sStruckOut = struckOut;
}
