// The season's prompts that the booking of games opens: the trading
// deadline's notice and the All-Star vote's progress box.
#pragma once

#include "platform/types.h"

// "Today is the trading deadline.  Better make your moves today!" (a dialog
// box callback); any answer starts the computer's deadline deals while "CPU
// Trading" is on and a club is left to the computer.
int Season_DeadlineDayCallback(int event, int value, char* text);
// The All-Star vote count, one step a frame (a dialog box callback).
int Season_AllStarVoteProgress(int event, int value, char* text);
// Every player's All-Star vote score.
void AllStar_ScoreAllPlayers();

// The day loop's boxes, the season screens' notices and questions and the
// progress tasks: answer callbacks of dialog boxes (event 4 writes the
// text into a 256-byte buffer where the box shows the callback's text;
// event 3 carries the answer).
// ---- The simulation start box and the choices of the schedule and day
// screens ----
// "Season_Schedule3_Menu": dismissed as it opens, after the user teams'
// rosters are fixed and the simulation screen is entered.
int Season_SimProgressCallback(int event, int value, char* text);
int Season_SimChoiceCallback(int event, int value, char* text);         // Season_Schedule2a_Menu
int Season_SimRangeCallbackA(int event, int value, char* text);         // Season_Schedule2b_Menu
int Season_SimRangeCallbackB(int event, int value, char* text);         // Season_Schedule2c_Menu
int Season_DayChoiceCallbackA(int event, int value, char* text);        // Season_Day2a_Menu
int Season_DayChoiceCallbackB(int event, int value, char* text);        // Season_Day2b_Menu
int Season_SimPauseCallback(int event, int value, char* text);          // Simulation_Pause_Menu
int Season_DoneSimCallback(int event, int value, char* text);           // Season_DoneSim_Menu
int Season_DoneSimPlayCallback(int event, int value, char* text);       // Season_DoneSim_Play_Menu
int Season_SimulateUserGameCallback(int event, int value, char* text);  // Franchise_SimulateUserGame_Dialog

// ---- Notices and questions (the trading deadline's notice above) ----
int Season_PastDeadlineCallback(int event, int value, char* text);
int Season_StopForDeadlineCallback(int event, int value, char* text);
int Season_NotEnoughBattersCallback(int event, int value, char* text);
int Season_TooManyHittersCallback(int event, int value, char* text);
int Season_NinePitchersRotationCallback(int event, int value, char* text);
int Season_BadRotationCallback(int event, int value, char* text);
int Season_NotEnoughPitchersCallback(int event, int value, char* text);
int Season_RebuildRotationCallback(int event, int value, char* text);
int Season_AutogenerateLineupCallback(int event, int value, char* text);
int Season_AutoLineupsCallback(int event, int value, char* text);
int Season_PostseasonStatsCallback(int event, int value, char* text);
int Season_RestartSimCallback(int event, int value, char* text);

// ---- Progress tasks (boxes "Generic_VMU", style "dialog_vmu") ----
// Every computer club's roster fixed, one a frame, its name shown between.
int Season_FixCpuRostersTask(int event, int value, char* text);
// The computer clubs' deadline deals, one club drawn every 15th frame,
// until the user is asked whether to stop for deals of his own.
int Season_DeadlineDealsTask(int event, int value, char* text);
