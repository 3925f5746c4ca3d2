// The ballpark's sound as the sound system drives it: the crowd reaction
// and the organ and announcer player with its four voice levels.
#pragma once

#include "platform/types.h"

// The crowd reaction's start (its idle bed first), stop and update.
void Crowd_Start();
void Crowd_Stop();
void Crowd_Update(f32 dt);
// The organ and announcer: load at game start, shut-down, update, and the
// level of voice 1-5 (1 announcer, 2 organ songs and tunes, 3 umpire, 4
// organ jingles, 5 crowd chants; voice 5's is kept while it fades).
void OrganPA_Load();
void OrganPA_Close();
void OrganPA_Update(f32 dt);
void OrganPA_SetLevel(i32 voice, f32 level);
f32 OrganPA_GetLevel(i32 voice);
// The batter's tune (his name's use 8), asked for by the fielding player:
// it stops the organ's song and empties the announcer's queue.
void OrganPA_PlayVisitorTune();
