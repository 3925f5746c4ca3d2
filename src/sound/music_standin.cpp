#include "base/standin_log.h"
#include "sound/music.h"

// Stand-in until the sound system streams music: logged, nothing plays.
void Music_StartTrackSet(i32 set, i32 player) { StandIn_Log("Music_StartTrackSet", set, player); }
