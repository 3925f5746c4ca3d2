// The shell's letting go of the career's screens: the open records of free
// agency and of a negotiation are forgotten (their heap goes with the mode).
#include "franchise/career_shell.h"

#include "franchise/contracts.h"
#include "franchise/freeagent.h"

void GMCareer_DetachScreens() {
  FreeAgent_ForgetPeriod();
  Contract_ForgetNegotiation();
}
