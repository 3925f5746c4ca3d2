// The front end's 3-D scenes behind its movie: the trophy-room flag (set by
// the trophy-room screen) and the background-scene flag.
#pragma once

void Shell_SetTrophyRoomOn(int on);
int Shell_IsTrophyRoomOn();
void Shell_SetBackgroundSceneOn(int on);
int Shell_IsBackgroundSceneOn();
