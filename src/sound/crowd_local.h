// What the crowd's files share among themselves.
#pragma once

#include "sound/crowd.h"

CrowdState& Crowd_State();
// The situation terms: 1 while the home team bats, 1 in Ziv Azuz, the
// runners term R (0.01 first + 0.02 second + 0.03 third), the run
// difference home - visitors, 1 from the scheduled last inning on.
bool Crowd_Bottom();
bool Crowd_Duel();
f32 Crowd_RunnersTerm();
i32 Crowd_RunDifference();
bool Crowd_Late();
// Arms the extender of the home-run call (ended by event 58) on the main
// cheer.
void Crowd_ArmHomeRunExtender();
