// Stand-ins until the day loop's prompts and the All-Star vote exist: the
// deadline notice writes its text and its answer does nothing; the vote box
// closes as soon as it opens; scoring the votes does nothing.
#include <cstring>

#include "base/standin_log.h"
#include "frontend/frontend.h"
#include "season/season_prompts.h"

int Season_DeadlineDayCallback(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, "Today is the trading deadline.  Better make your moves today!");
  return 0;
}

int Season_AllStarVoteProgress(int event, int, char*) {
  if (event == 0) {
    StandIn_Log("Season_AllStarVoteProgress");
    DMV_AbortDialog();
  }
  return 0;
}

void AllStar_ScoreAllPlayers() { StandIn_Log("AllStar_ScoreAllPlayers"); }
