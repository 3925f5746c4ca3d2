// Stand-ins until the injury questions exist: the prompt player is kept, and
// the self-managed question names him and changes nothing whatever the
// answer.
#include <cstdio>

#include "base/standin_log.h"
#include "roster/injury_prompt_standin.h"

namespace {
PlayerRecord* sPromptPlayer = nullptr;  // the open question's player; never saved
}

void Injury_SetPromptPlayer(PlayerRecord* player) { sPromptPlayer = player; }
PlayerRecord* Injury_GetPromptPlayer() { return sPromptPlayer; }

int Injury_SelfManageCallback(int event, int value, char* text) {
  if (event == 4 && text) {
    char name[25] = "";
    if (sPromptPlayer) std::snprintf(name, sizeof name, "%.24s", PR_GetText(sPromptPlayer, PR_NAME));
    std::snprintf(text, 256, "%s", name);
  }
  if (event == 3) StandIn_Log("Injury_SelfManageCallback", value);
  return 0;
}
