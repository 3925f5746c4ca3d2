// The ballpark's sound as the sound system drives it: the crowd reaction
// and the organ and announcer player with its four voice levels.
#pragma once

#include "platform/types.h"

// The crowd reaction's start (its idle bed first), stop and update.
void Crowd_Start();
void Crowd_Stop();
void Crowd_Update(f32 dt);
// The organ and announcer: load at game start, shut-down, update, and the
// level of voice 1-4 (1 announcer, 2 crowd voice, 3 umpire, 4 second
// announcer voice).
void OrganPA_Load();
void OrganPA_Close();
void OrganPA_Update(f32 dt);
void OrganPA_SetLevel(i32 voice, f32 level);
f32 OrganPA_GetLevel(i32 voice);
// The batter's walk-up tune, asked for by the fielding player.
void OrganPA_PlayVisitorTune();
