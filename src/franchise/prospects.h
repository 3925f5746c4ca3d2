// Scouted prospects: during a franchise season the user's scout may find a
// young foreign player, built on the record of an existing free agent (the
// database keeps its size), and offer him; signed, he joins a minor-league
// roster, the user's about half of the time.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The 34 places a prospect comes from.
inline constexpr i32 PROSPECT_LOCATIONS = 34;

// After a game of the user's club: with scouting active and a scout, the
// chance that he finds a hitter, else a pitcher.
void Scout_CheckForProspect();
// Builds a prospect (a hitter with the flag) on the last fitting free agent
// among the first n of the list and, when the user's scout sees a potential
// of 71 or more in him, opens the offer; otherwise tries again, five
// attempts (0-4) at most.
void Scout_FindProspect(i32 hitter, i32 attempt);
// The offer's and the result's dialog answers.
int Scout_ProspectDialog(int event, int value, char* text);
int Scout_ProspectResultDialog(int event, int value, char* text);

// The prospect on offer (the work record) and the free agent he replaces;
// null when no offer is open.
const PlayerRecord* Scout_GetProspect();
PlayerRecord* Scout_GetProspectTarget();
const char* Scout_GetProspectLocation(i32 index);
