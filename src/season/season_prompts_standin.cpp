// Stand-in until the day loop's prompts exist: the deadline notice writes
// its text and its answer does nothing.
#include <cstring>

#include "season/season_prompts.h"

int Season_DeadlineDayCallback(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, "Today is the trading deadline.  Better make your moves today!");
  return 0;
}
