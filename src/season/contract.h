// Releases and their cost: what a club pays to let a player under contract
// go, whether a veteran may still be sent down instead, and the prompts of
// the promotion screen.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// What is left of this season's salary (0.75 of it on opening day, none
// after the last regular-season day) and half of every later contract
// year, in budget points; 0 without a season.
f32 Contract_ReleaseCost(const PlayerRecord* player);
// 1 when a season is loaded and the player is a major-leaguer of 30 or more
// whose release costs at least one budget point: he cannot be sent down.
i32 Contract_IsCostlyRelease(const PlayerRecord* player);
// The user's release: the club pays the cost when finances apply, news 6,
// free agency; the user's franchise club counts the release in the career.
void Roster_ReleasePlayer(PlayerRecord* player, f32 cost);
// The computer general manager's release: in franchise mode the club pays
// the cost, news 6, free agency, and the four backup ids -1 and share
// marks 0. Nothing is counted in the career.
void Contract_ReleaseAndClearLineupMarks(PlayerRecord* player);

// ---- Dialog callbacks of the promotion screen (event 4 writes the text
// when a buffer is given; event 3 carries the answer, 1 yes) ----
// The marked players of list slots 0 and 1 who cannot be sent down, their
// names and summed cost; yes releases them and moves the other marked
// players, rebuilds the club's lineups and rotation by the season options
// and clears the marks; no changes nothing.
int Roster_DemotionReleaseCallback(int event, int value, char* text);
int Roster_DemotionBudgetCallback(int event, int value, char* text);
// Yes checks and fixes the side-0 team's roster (no questions).
int Season_RebalanceRosterCallback(int event, int value, char* text);
int Season_NoRoomToSignCallback(int event, int value, char* text);
int Season_FortyManLimitCallback(int event, int value, char* text);
int Season_TooManySelectedCallback(int event, int value, char* text);
