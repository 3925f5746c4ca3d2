// Stand-in of the coaching staff's advice until it exists: no advice or
// outlook text, no shown name and no trade idea.
#include "franchise/staff_advice.h"

void Staff_WriteAdviceText(char* out, i32 capacity) {
  if (out && capacity > 0) out[0] = 0;
}
void Staff_WriteOutlookText(char* out, i32 capacity) {
  if (out && capacity > 0) out[0] = 0;
}
const char* GMCareer_GetShownName() { return ""; }
i32 Staff_GetTradeOptionState() { return 0; }
PlayerRecord* Staff_GetTradeOptionPlayer(i32, i32) { return nullptr; }
