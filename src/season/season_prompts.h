// The season's prompts that the booking of games opens: the trading
// deadline's notice and the All-Star vote's progress box.
#pragma once

#include "platform/types.h"

// "Today is the trading deadline.  Better make your moves today!" (a dialog
// box callback).
int Season_DeadlineDayCallback(int event, int value, char* text);
// The All-Star vote count, one step a frame (a dialog box callback).
int Season_AllStarVoteProgress(int event, int value, char* text);
// Every player's All-Star vote score.
void AllStar_ScoreAllPlayers();
// The simulation start box's callback (Season_Schedule3_Menu): the day
// loop's progress while it runs.
int Season_SimProgressCallback(int event, int value, char* text);
