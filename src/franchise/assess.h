// The season's verdict: the manager rating and the team awards, the club's
// history line, and the players' attitudes (loyalty, byte 264,
// and contentment, byte 263, each -99..99) moved by how their club and they
// themselves did in the regular season and in the playoffs.
#pragma once

#include "platform/types.h"

// The end of the regular season: the career's wins and losses, this year's
// manager rating, and the team awards of rows 0-14 (rows 15-17 emptied for
// the playoffs), each award of the user's club counted and marked.
void Assess_RegularSeasonEnd();

// The regular season's attitude changes (at the end of the regular season).
void Assess_UpdateAttitudes();
// The playoff awards: the title winner (row 17), the league champions
// (rows 15 and 16 by league letter), and for the user's club its counters,
// marks and the general manager's appearances, titles and score.
void Assess_PlayoffAwards();
// The user's club's line of the season history; with `final` (after the
// playoffs) also the players lost, the playoff result with the owner's
// event, the playoff review, and the move to the next line.
void Assess_WriteHistory(int final);
// The playoffs' attitude changes (when the season's awards first show).
void Assess_PlayoffAttitudes();
