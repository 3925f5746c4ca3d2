// What the in-game pause asks of the shell: the instant replay from the
// pause and the way back, the controller picture's fade, and whether the
// front-end settings screens are up.
#pragma once

void Shell_StartInstantReplay();
void Shell_ResumePauseWithCamera();
void Shell_ResetControllerFade();
int Shell_IsSettingsMode();
