#include "frontend/shell.h"

#include "render/render.h"

// Stand-ins until the movie runtime and the shell exist: the loading movie
// shows nothing and never ends; renders only pace the frame.
int Screen_Update(f32) { return 1; }
void Shell_Render(u32, u32, u8, f32) { Render_FlipOnVBlank(Render_GetCameraHolder(0)); }
void LoadingMovie_EnterMode(u8) {}
void Title_EnterMode(u8) {}
int Title_UpdateMode(f32) { return 1; }
void Title_ExitMode(u8) {}
void Shell_EnterAttractMode(u8) {}
int Shell_UpdateMode(f32) { return 1; }
void Shell_ExitMode(u8) {}
void Movie_TimingSetup() {}
