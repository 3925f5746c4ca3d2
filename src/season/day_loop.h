// The season's day loop: the state machine that plays the season's games
// one a frame up to a target date or a selected game, stopping for the
// user (a game of a user team, an injury, the end of a stretch or of the
// regular season). Its state lives in the day state (season/day_state.h):
// loopState, simContinue, stopReason, targetDate and the season record's
// selected and last simulated games.
#pragma once

#include "platform/types.h"

// Day-loop states (loopState).
enum : u8 {
  DAYLOOP_IDLE = 0,
  DAYLOOP_SIM_TO_DATE = 1,         // every due game up to targetDate, then 6
  DAYLOOP_SIM_TO_GAME_PLAY = 2,    // the games before the selected game, then 3
  DAYLOOP_SIM_SELECTED = 3,        // the computer plays the selected game, then 8
  DAYLOOP_SIM_TO_GAME_BOX = 4,     // the games before the selected game, then 10
  DAYLOOP_SIM_TO_GAME_USER = 5,    // the games before the selected game, then 11
  DAYLOOP_ASK_AFTER_STRETCH = 6,   // "Season_DoneSim_Play_Menu"
  DAYLOOP_PLAY_DAY = 7,            // the day's other computer games, the user plays
  DAYLOOP_ASK_AFTER_SELECTED = 8,  // "Season_DoneSim_Menu", or 9 at once
  DAYLOOP_SEASON_END = 9,          // "Season_PrePost_Menu" when the season is over
  DAYLOOP_SIM_SELECTED_BOX = 10,   // the selected game simulated, its box score
  DAYLOOP_PLAY_DAY_SCHEDULED = 11, // as 7, a scheduled start, no roster check
};

// Stop reasons (stopReason).
enum : u8 {
  DAYLOOP_STOP_NONE = 0,
  DAYLOOP_STOP_USER_GAME = 1,
  DAYLOOP_STOP_INJURY = 2,
};

// One frame of states 1-5: plays at most one game or moves the state on.
void DayLoop_Tick();
// The actions of states 6-11 (scheduleRefresh is set and scheduledGameStart
// cleared first).
void DayLoop_Step();
// The rest of the regular season simulated when no user team has a game
// left in it and the All-Star game is played: state 2 up to the last
// regular-season day and the simulation start box.
void DayLoop_AutoSimRest();

// The loop state kept and state 9 stepped (which shows a pending
// season-over box, then idles).
void Season_PauseDayLoop();
// stopReason 0 and simContinue := value.
void Season_SetSimContinue(i32 value);
