// Cameras, replays and cut-scenes: the mode handlers the director calls.
#pragma once

#include "platform/types.h"

void Replay_EnterMode(u8 mode);
int ActionReplay_UpdateMode(u32 step, u8 mode, f32 dt);
int Replay_UpdateMode(u32 step, u8 mode, f32 dt);
void Replay_ExitMode(u8 mode);
void Traxa_EnterMode(u8 mode);
int Traxa_UpdateMode(u32 step, u8 mode, f32 dt);
void Traxa_ExitMode(u8 mode);
void Cutscene_ExitMode(u8 mode);

// Builds the game camera with its near and far clip distances (feet).
void GameCam_Init(f32 nearClip, f32 farClip);

// Bytes of the replay recorder's buffer, which the game set allocates.
u32 Replay_GetBufferSize();
