// The season's day state: the block of words the day loop, the season
// menus and the lineup screens share while a season runs.
#pragma once

#include "platform/types.h"

struct AllStarVoteGroup;

// The season day state: zero at program start; rebuilt when a season is
// attached or created (its calendar date, flags and side-0 team); never
// saved.
struct SeasonDayState {
  u32 scheduleShown;          // a day's game list was opened from the calendar
  u32 newSeasonFlag;          // 1 after a season was created, 0 after one was attached
  u32 scheduleRefresh;        // the schedule screen's next frame rests the season
  u32 seasonOverPending;      // the season-over flag: the regular season has ended
  i32 sideTeam[2];            // the season menus' sides; side 0 the user team shown (-1 none)
  u32 allStarLeague;          // 0 National, 1 American; 255 before the vote count's first
  u32 menuWordC;              // role cursor of the rotation screens
  u32 lineupVariantSelector;  // DH x 2 + (1 facing a right-hander); the deadline task's team
  u32 menuWordD;              // the injured-reserve screens' player
  u8 loopState;               // day-loop state 0-11
  u32 simContinue;            // the simulation screen may run the loop
  u8 voteStep;                // step of the All-Star vote count
  const AllStarVoteGroup* voteGroup;
  u32 voteDelay;              // frames before the vote count starts
  u32 menuWordE;              // option rows of the team pick screens
  u8 calendarDate[6];         // the schedule screens' calendar date
  u8 chosenDay[6];            // the day shown by the day list
  u8 targetDate[6];           // the loop plays games up to this date
  u32 dayListCursor;
  u32 stopAtUserGames;        // a due game of another user team stops the loop
  u8 stopReason;              // 0 none, 1 a user team's game, 2 an injury
  i32 stopTeam;
  u32 seasonWordA;            // the "Season Length" choice of the season's creation
  u32 fantasyDraftChoice;     // the "Fantasy Draft" choice of the season's creation
  u32 fictionalLeagueFlag;    // a generated league is loaded
  u32 menuWordF, menuWordG;   // meter values of the team pick screens
  u32 scheduledGameStart;     // the next team selection starts a scheduled game
  u8* newsRing;               // the news ring: the persistent image's "News Save Buffer"
};
extern SeasonDayState gSeasonDay;
// The loop state kept while the day loop is paused, so that a restart can
// take it up again.
extern u8 gSeasonKeptState;

// The day state's scheduledGameStart: 1 when the next team selection
// starts a scheduled game of the season (the day loop sets it for a game
// the user plays on its own schedule; the playoffs set and clear it too).
// The team select and the pre-game lineup screen read it.
int Season_IsScheduledGameStart();
void Season_SetScheduledGameStart(int value);

// The lineup variant the lineup screens show: the selector / 2 (designated
// hitter) and its bit 0 (facing a right-handed pitcher).
i32 Season_GetLineupVariantDH();
i32 Season_GetLineupVariantRHP();
