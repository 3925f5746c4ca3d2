// Stand-ins until the All-Star vote exists: the vote box closes as soon as
// it opens; scoring the votes does nothing.
#include "base/standin_log.h"
#include "frontend/frontend.h"
#include "season/season_prompts.h"

int Season_AllStarVoteProgress(int event, int, char*) {
  if (event == 0) {
    StandIn_Log("Season_AllStarVoteProgress");
    DMV_AbortDialog();
  }
  return 0;
}

void AllStar_ScoreAllPlayers() { StandIn_Log("AllStar_ScoreAllPlayers"); }
