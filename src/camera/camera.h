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

// ---- What the game in progress calls ----
// The game camera: per-step update; its mode (1-28) with its clock.
void GameCam_Update();
void GameCam_SetMode(i32 mode);
// The pitch trace of the Traxa view, with the strike zone's top and
// bottom (ft).
void Traxa_BeginPitch(f32 zoneTop, f32 zoneBottom);
// Appends the pitched ball's position (ft) and display angles to the
// Traxa trace (at most 100 points).
void Traxa_AddPitchPoint(const f32 position[3], const f32 angles[3]);
// Test controls of its stand-in (removed with it): points added since the
// last reset.
i32 Traxa_StandInGetPitchPoints();
void Traxa_StandInResetPitchPoints();

// The replay recorder.
void Replay_StartRecording();
void Replay_StopRecording();  // also marks a replay available
void Replay_RecordFrame();
int Replay_IsRecording();
void Replay_ClearAvailable();
void Replay_ClearBuffer();

// The action replay.
void ActionReplay_Init();
void ActionReplay_ResetCandidates();
void ActionReplay_RecordHighlight();
void ActionReplay_PickHighlight();
void ActionReplay_SuppressNext();
// -> 1 when a pending action replay starts (0: none, or dropped).
int ActionReplay_StartPending();
// 1 while an action replay is pending; 1 while one plays back.
int ActionReplay_IsPending();
int ActionReplay_IsPlayingBack();

// The cut-scene player. Scene ids: 1 the opening, 3 the half-inning
// introduction, 4 the end of the game, 62 the batter between pitches.
void Cutscene_Init();
void Cutscene_SetPending(i32 scene);
void Cutscene_ClearPending();
// Switches to CUTSCENE2 when a scene is pending.
void Cutscene_StartPending();
// Makes scene 4 pending and switches to CUTSCENE2 at once.
void Cutscene_StartScene4();
// Per-frame control; acts only in CUTSCENE2.
void Cutscene_Update();
void Cutscene_SetHalfOver();
void Cutscene_ResetPitchRecord();
void Cutscene_ChooseIntroduction();
void Cutscene_ChooseInjury();
void Cutscene_ChooseEndOfPlay();
void Cutscene_ChooseBetweenPlays();
// The player's state: a scene playing, the pending scene (0 none), the
// last scene that ended, the skip flag, the presentation-mode byte.
int Cutscene_IsPlaying();
i32 Cutscene_GetPending();
i32 Cutscene_GetLastEnded();
void Cutscene_SetSkipFlag();
int Cutscene_GetSkipFlag();
void Cutscene_ClearPresentationMode();
// The number of the cut-scene playing (0 when none).
i32 Cutscene_GetCurrentNumber();

// Test controls of the stand-ins above (removed with them).
void Cutscene_StandInReset();
void Cutscene_StandInSetPlaying(int playing);
void ActionReplay_StandInSet(int pending, int playingBack, int starts);

// The game camera's eye and target (ft) and its view angle (radians).
void GameCam_GetEye(f32 out[3]);
void GameCam_GetTarget(f32 out[3]);
f32 GameCam_GetViewAngle();
// Test controls of their stand-in (removed with it): the eye and the view
// angle answered (an overhead view of the whole field until set), and the
// stand-in's placing of the render camera on that view, which its camera
// update does every step.
void GameCam_StandInSetEye(f32 x, f32 y, f32 z);
void GameCam_StandInSetViewAngle(f32 radians);
void GameCam_StandInReset();
void GameCam_StandInPlaceRenderCamera();
// The game camera's mode (1-28, 0 before any) and its clock (s).
i32 GameCam_GetMode();
f32 GameCam_GetModeTime();
// Test control of their stand-in (removed with it).
void GameCam_StandInSetMode(i32 mode, f32 time);
