// Cameras, replays and cut-scenes: the mode handlers the director calls.
#pragma once

#include "base/math.h"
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
// The game camera: per-step update; its mode (GAMECAM_*), which starts
// with its clock at 0 at the next update.
void GameCam_Update();
void GameCam_SetMode(i32 mode);
// Rebuilds the game camera's view and places the render camera on it (a
// view coming back from another camera).
void GameCam_ApplyToRender();
// The last pitch's trail (camera/replay_view.h): a new pitch with the
// batter's strike-zone top and bottom (ft); one segment a ball step while
// the pitch flies (the ball's position and display angles; at most 100,
// the fielding side's aim point copied every time); the resampling a view
// of the pitch runs when it opens.
void Traxa_ResetTrail(f32 zoneTop, f32 zoneBottom);
void Traxa_AddTrailSegment(const f32 a[3], const f32 b[3]);
void Traxa_BuildTrail();

// The replay recorder (camera/replay.h has the rest). Starting while
// recording does nothing; stopping marks a replay available when a frame
// was recorded and answers the buffer, null when it was not recording.
// Replay_Clear zeroes the buffer at the game's set-up.
struct ReplayBuffer;
void Replay_StartRecording();
ReplayBuffer* Replay_StopRecording();
void Replay_RecordFrame();  // one frame a game step while recording
int Replay_IsRecording();
void Replay_ClearAvailable();
void Replay_Clear();
// The kind of this play's bat break (2 or 3), kept for the replay.
void Replay_SetBatBreakKind(i32 kind);

// The action replay (camera/highlight.h has the rest): the listener and
// its replay camera made at set-up; the highlight log emptied at each new
// pitch; the replay chosen after a play and after a home run; the next
// start or play request dropped.
void ActionReplay_Init();
void ActionReplay_ResetLog();
void ActionReplay_ChooseReplayAfterPlay();
void ActionReplay_ChooseHomeRunReplay();
void ActionReplay_SuppressNext();
// -> 1 when the pending action replay starts (0: none, or dropped).
int ActionReplay_PlayPending();
// 1 while an action replay is pending.
int ActionReplay_IsPending();

// ---- The cut-scene player (its state and script choice: cutscene_player.h) ----
// Scene ids 0-76 (0 none): 1 the opening, 3 the batter's introduction, 4
// the end of the game, 9-17 a fielder jogging off after the third out, 48-51
// and 65 the substitutions, 52 an injury, 57 a home run, 58 a walk or hit
// batsman, 62 the on-deck batter between pitches.
// Registers the listener "Cutscene"; clears the player and the
// substitution record.
void Cutscene_Init();
void Cutscene_SetPending(i32 scene);
void Cutscene_ClearPending();
// When a scene is pending: switches to CUTSCENE2 and asks the next update
// to start it.
void Cutscene_StartPending();
// Makes scene 4 pending and switches to CUTSCENE2 at once.
void Cutscene_StartScene4();
// Per step; acts only in CUTSCENE2: starts a requested scene, runs its
// script one update and, when it has ended, decides what follows.
void Cutscene_Update();
// The third out has been made (play-state logic).
void Cutscene_SetInningOver();
// The play record back to a new pitch's (every step of play state 10).
void Cutscene_ResetPlayRecord();
// What follows a play, a walk or hit batsman, a home run (from the end of
// its action replay) and an injury; the substitution scenes.
void Cutscene_ChooseAfterPlay();
void Cutscene_ChooseAfterWalk();
void Cutscene_ChooseAfterHomeRun();
void Cutscene_ChooseInjuryScene();
void Cutscene_QueueSubstitutionScenes();
// Scene 67 after the top of the seventh, else 6; scene 66.
void Cutscene_StartInningScene();
void Cutscene_StartPitcherCloseUp();
// The action replay of the play has ended (read by the after-play choice).
void Cutscene_SetReplayFinished();
// The player's state: a scene playing, the pending scene (0 none), the
// last scene whose end was handled, the skip flag (a button, or the
// commentary's last clip of a finished game), the presentation mode.
int Cutscene_IsPlaying();
i32 Cutscene_GetPending();
i32 Cutscene_GetLastEnded();
void Cutscene_SetSkipFlag();
int Cutscene_GetSkipFlag();
// Play state 8: the pause menu's close goes back to GAME again.
void Cutscene_ClearPresentationMode();
// The number of the cut-scene playing (0 when none).
i32 Cutscene_GetCurrentNumber();

// ---- News line formats ----
// The format text of a news entry's type ("Silly News!" for a type
// without one).
const char* Cutscene_GetNewsFormat(u8 type);

// ---- The camera record ----
// The small look-at camera every 3D view keeps: eye and target in feet
// (field axes, z up), view angle and roll in radians, clip planes in feet
// and a view matrix rebuilt lazily from them. The matrix is a 64-byte
// block of the memory pool that was current at Camera_Init (tag "Camera");
// it goes with that pool's mark and is never stored anywhere.
struct Camera {
  f32* matrix;  // 4x4, row by row; a point (row vector, w 1) maps as p x M
  Vec3 eye;
  Vec3 target;
  f32 viewAngle;
  f32 roll;
  u32 dirty;    // eye, target, angle or roll set since the matrix was built
  f32 nearClip;
  f32 farClip;
};

// Takes the matrix block, stores the view as Camera_Set does, builds the
// matrix at once and stores the clip planes.
void Camera_Init(Camera* camera, const Vec3& eye, const Vec3& target, f32 roll, f32 viewAngle, f32 nearClip,
                 f32 farClip);
// Stores eye, target, roll and angle and marks the matrix stale. Direct
// stores into the record do not mark it.
void Camera_Set(Camera* camera, const Vec3& eye, const Vec3& target, f32 roll, f32 viewAngle);
void Camera_SetViewAngle(Camera* camera, f32 viewAngle);
// Rebuilds the matrix when it is stale: columns right, up and line of
// sight, last row the eye's offsets; rolled about the line of sight. An eye
// on its target or a vertical line of sight keeps the last matrix.
void Camera_UpdateView(Camera* camera);

// ---- The game camera ----
// Modes (GameCam_SetMode): which behaviour drives the camera.
inline constexpr i32 GAMECAM_NONE = 0;
inline constexpr i32 GAMECAM_PITCH = 1;
inline constexpr i32 GAMECAM_BATTED_BALL = 2;
inline constexpr i32 GAMECAM_HOME_RUN = 3;
inline constexpr i32 GAMECAM_GROUND_BALL = 4;
inline constexpr i32 GAMECAM_FIELDING = 5;
inline constexpr i32 GAMECAM_THROW = 6;
inline constexpr i32 GAMECAM_BALL_ARRIVAL = 7;
inline constexpr i32 GAMECAM_PLAY_AT_FIRST = 9;
inline constexpr i32 GAMECAM_CATCHER_PLAY = 10;
inline constexpr i32 GAMECAM_STEAL = 11;
inline constexpr i32 GAMECAM_PICKOFF = 12;
inline constexpr i32 GAMECAM_PLAY_OVER = 13;
inline constexpr i32 GAMECAM_FIELDER_LOW = 14;
inline constexpr i32 GAMECAM_FIELDER_HIGH = 15;
inline constexpr i32 GAMECAM_SUBJECT_FOLLOW = 16;
inline constexpr i32 GAMECAM_SUBJECT_RUN_A = 17;
inline constexpr i32 GAMECAM_SUBJECT_RUN_B = 18;
inline constexpr i32 GAMECAM_SUBJECT_LOOK = 19;
inline constexpr i32 GAMECAM_SUBJECT_PULLBACK = 20;
inline constexpr i32 GAMECAM_SUBJECT_ZOOM = 21;
inline constexpr i32 GAMECAM_LAST_PITCH = 22;
inline constexpr i32 GAMECAM_TRAXA = 23;
inline constexpr i32 GAMECAM_REPLAY_FREE = 24;
inline constexpr i32 GAMECAM_CUTSCENE = 25;
inline constexpr i32 GAMECAM_STUDIO_TOUR = 26;
inline constexpr i32 GAMECAM_SHOWCASE = 27;
inline constexpr i32 GAMECAM_REPLAY_SCRIPT = 28;

// The game camera's record (the active camera during play).
Camera* GameCam_GetCamera();
// The game camera's eye and target (ft) and its view angle (radians).
void GameCam_GetEye(f32 out[3]);
void GameCam_GetTarget(f32 out[3]);
f32 GameCam_GetViewAngle();
// The orbit about the target: yaw and pitch (radians), distance (ft).
f32 GameCam_GetYaw();
f32 GameCam_GetPitch();
f32 GameCam_GetDistance();
// The mode (0 before any) and the seconds since it was entered (-1 right
// after GameCam_SetMode, until the next update).
i32 GameCam_GetMode();
f32 GameCam_GetTimeInMode();
// 1 when the predicted low point of a foul lies in the stands.
int GameCam_IsFoulIntoStands();
// The showcase of the achievement screens (mode 27): its eye (0, 0, 5.5)
// and its six points 0-5 around it at eye height (ft; null outside 0-5);
// 1 while the turn toward a newly selected point is still blending.
const Vec3* GameCam_GetPresetBase();
const Vec3* GameCam_GetPresetPoint(i32 index);
int GameCam_IsPresetMoving();
