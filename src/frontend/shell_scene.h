// The front end's 3-D scenes behind its movie: the ballpark background the
// shell builds when it opens (drawn while its "on" flag is set) and the
// trophy-room flag (set by the trophy-room screen).
#pragma once

// Builds the background: destroys an existing one first; runs the in-game
// render loader to its end (the ballpark the resource manager holds: the
// front end's studio); the scene lights of the current GameSettings; a
// 45-degree view and the main camera's matrix stack; the main camera
// becomes the render camera. Exists and on := 1. The view's and the
// stack's blocks come from the current pool.
void Shell_CreateBackgroundScene();
// When it exists: the ballpark scene unloaded, the matrix stack and the
// lights destroyed. Exists and on := 0.
void Shell_DestroyBackgroundScene();
int Shell_IsBackgroundSceneCreated();
void Shell_SetBackgroundSceneOn(int on);
int Shell_IsBackgroundSceneOn();

void Shell_SetTrophyRoomOn(int on);
int Shell_IsTrophyRoomOn();
