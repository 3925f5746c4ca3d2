// Stand-ins until the career's screens and the draft exist: detaching is
// logged.
#include "base/standin_log.h"
#include "franchise/career_shell.h"
#include "franchise/contracts.h"
#include "franchise/freeagent.h"

// The open records of free agency and a negotiation are forgotten (their
// heap goes with the mode).
void GMCareer_DetachScreens() {
  FreeAgent_ForgetPeriod();
  Contract_ForgetNegotiation();
}
void Draft_Detach() { StandIn_Log("Draft_Detach"); }
