// What the season's booking of a game and the end of its regular season
// ask of the franchise: the coaches' steps, the payroll's bookings, and the
// general manager's owner goals and owner events (the season-end steps are
// in franchise/assess.h).
#pragma once

#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "platform/types.h"

// Each coach of the user's team one rating step toward his targets.
void Staff_StepRatingsTowardTargets();
// The owner's reaction to an event (GMCareer_OnOwnerEvent) and the
// owner-goal steps after a game of the user's team are in
// franchise/owner_goals.h.
