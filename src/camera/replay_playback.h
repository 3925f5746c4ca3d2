// The replay modes: the instant replay (INSTANTREPLAY2, scrubbed by the
// player) and the action replay (ACTIONREPLAY, driven by a camera script).
// Both share the enter handler, which saves the live scene and puts the
// recorded people on the field, and the posing step, which places every
// recorded actor, the ball, the bats and the particle bursts at a
// fractional playback position between two recorded frames. The playback
// record is gReplayPlayback (camera/replay.h); what the game camera and the
// in-game picture read is in camera/replay_camera.h and camera/replay_view.h.
#pragma once

#include "base/math.h"
#include "camera/replay.h"
#include "platform/types.h"

struct CharBody;
struct ReplayScriptState;

// Action states of the replayed figures.
inline constexpr u8 REPLAY_STATE_INSTANT = 37;
inline constexpr u8 REPLAY_STATE_ACTION = 38;
// The frame of the batter's swing whose bat pose the contact fix aims at.
inline constexpr i32 REPLAY_CONTACT_KEY = 10;
// The previous-motion search visits at most one ring of frames.
inline constexpr i32 REPLAY_MOTION_SEARCH_LIMIT = REPLAY_RING_FRAMES;

// 1 in Ziv Azuz (only pitcher, catcher, batter, runners and the on-deck
// hitter are recorded and played).
bool Replay_IsZivAzuz();

// ---- The playback position ----
// position = p, held to [firstFrame, lastFrame].
void Replay_SetPlaybackPosition(f32 p);
// n = floor(position), t = position - n: A = frame n, B = frame n + 1 (frame
// n again when t is 0).
void Replay_GetFramePair(const ReplayFrame** a, const ReplayFrame** b, f32* t);
// The ring slot of a frame number (non-negative modulo, no clamping).
ReplayFrame* Replay_GetFrameByNumber(i32 frame);
// The instant replay's buttons on a pad (0-5): 9 toggles auto-play, 14
// plays, 12 rewinds, both together play slowly.
void Replay_ApplySpeedControls(i32 pad);
i32 Replay_GetSwingFrame();

// ---- Posing (one update step) ----
void Replay_PlayActors(const ReplayFrame& a, const ReplayFrame& b, f32 t);
void Replay_PlayActorSample(const ReplayActorSample& sA, const ReplayActorSample& sB, CharBody* body, i32 index,
                            f32 t);
// The newest frame at or below n (and not below firstFrame) whose motion
// for the actor differs from `current`, then walked on back to where that
// motion started: its frame, or -1 when there is none (the motion is then
// written to *motion).
i32 Replay_FindPreviousMotion(i32 index, i32 n, u16 current, u16* motion);
void Replay_PlayBall(const ReplayFrame& a, const ReplayFrame& b, f32 t);
void Replay_PlayBats(const ReplayFrame& a, const ReplayFrame& b, f32 t);
void Replay_PlayParticleBursts(f32 t);

// ---- The ball path fixes, run on entry ----
// The pitch re-timed to reach the bat at the swing frame, the batted ball
// blended back into its recorded flight by the end of the play.
void Replay_FixContactPath(i32 key);
// Each caught fly reaches the glove a frame early instead of jumping in.
void Replay_FixCatchPaths();
void Replay_BlendBallPathIntoCatch(i32 start, i32 caught);
// The recorded (unfixed) ball position at a fractional frame number.
Vec3 Replay_GetRecordedBallPosition(f32 frame);
// The playback ball position of a frame, decoded / encoded.
Vec3 Replay_GetBallPosition(i32 frame);
void Replay_SetBallPosition(i32 frame, const Vec3& position);

// ---- The action replay ----
// The mode's step: the swipe and sound, a pending replay's start, the end
// and pause requests, the demonstration's exit, the skip buttons, the
// scripted camera and the script. -> 1 while the key window runs on.
i32 ActionReplay_Step();
void ActionReplay_BeginPlayback();
void ActionReplay_Finish();
void ActionReplay_RequestEnd();
void ActionReplay_RequestPause();
void ActionReplay_EmptyHook();
// The playback position from the current key, then one posing step.
void ActionReplay_SetPlaybackFromKey(ReplayScriptState* state);
// Game-camera mode 28 set and updated, the playback posed: 1 while the
// current key window is still open.
i32 ActionReplay_UpdateCamera();
