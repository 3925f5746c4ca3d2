// Positional sound: its event listener and its per-update step.
#pragma once

void Audio3d_Register();
void Audio3d_Update();
