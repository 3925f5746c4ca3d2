// The player preview: a 3-D figure of the player being edited beside the
// editor's pages, dressed as the working copy says, going through a cycle
// of motions or standing in the batting stance, windup or stretch the
// current row asks for, framed by a camera that glides to the body part
// the row concerns, and drawn into the page's DrawPlayer_Sprite window.
//
// Units: feet in the figure's frame (z up); the model's turn in degrees.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;

inline constexpr i32 PREVIEW_CYCLE_MOTIONS = 10;
inline constexpr i32 PREVIEW_LOOPS_BEFORE_NEXT = 11;  // a looping motion moves on after this many loops
inline constexpr i32 PREVIEW_FRAMING_ROWS = 13;       // appearance rows with a framing record
inline constexpr f32 PREVIEW_GLIDE_DIVISOR = 32.0f;   // a camera coordinate closes 1/32 of its gap a frame...
inline constexpr f32 PREVIEW_GLIDE_MAX_STEP = 0.05f;  // ...by no more than this (ft)
inline constexpr i32 PREVIEW_LOADING_FRAMES = 40;     // the loading dialog's counter on opening
// The window the preview draws into (the movie's DrawPlayer_Sprite).
inline constexpr i32 PREVIEW_WINDOW_WIDTH = 192;
inline constexpr i32 PREVIEW_WINDOW_HEIGHT = 336;

// Pose flags.
enum PreviewPose : i32 {
  PREVIEW_POSE_BATTING = 0,
  PREVIEW_POSE_WINDUP = 1,
  PREVIEW_POSE_STRETCH = 2,
  PREVIEW_POSES = 3,
};

// Framing record poses: 1-3 set a pose, -1 back to the cycle, 0 unchanged.
inline constexpr i8 PREVIEW_FRAME_CYCLE = -1;
inline constexpr i8 PREVIEW_FRAME_KEEP = 0;
inline constexpr i8 PREVIEW_FRAME_BATTING = 1;
inline constexpr i8 PREVIEW_FRAME_WINDUP = 2;
inline constexpr i8 PREVIEW_FRAME_STRETCH = 3;

// Focus bones of the body's skeleton.
inline constexpr u8 PREVIEW_FOCUS_BODY = 12;
inline constexpr u8 PREVIEW_FOCUS_HEAD = 13;
inline constexpr u8 PREVIEW_FOCUS_ELBOW = 18;
inline constexpr u8 PREVIEW_FOCUS_HAND = 20;
inline constexpr u8 PREVIEW_FOCUS_FOOT = 3;

struct PreviewFraming {
  i8 pose;   // PREVIEW_FRAME_*
  u8 focus;  // PREVIEW_FOCUS_*
};
// Framing sets: 0 pitchers, 1 catchers, 2 every other position.
inline constexpr i32 PREVIEW_SET_PITCHERS = 0;
inline constexpr i32 PREVIEW_SET_CATCHERS = 1;
inline constexpr i32 PREVIEW_SET_OTHERS = 2;
extern const PreviewFraming gPreviewFraming[3][PREVIEW_FRAMING_ROWS];
extern const i32 gPreviewCycle[PREVIEW_CYCLE_MOTIONS];

// The preview's camera (feet): eye, target and up.
struct PreviewCamera {
  f32 eye[3];
  f32 target[3];
  f32 up[3];
};

// What the tests and the bench read of the preview.
struct PreviewStatus {
  i32 started;
  i32 motion;       // the motion playing, -1 none
  i32 mirrored;     // played mirrored (left-handed)
  i32 cyclePosition;
  i32 loops;        // loops of the motion playing
  u8 pose[PREVIEW_POSES];
  PreviewCamera camera;
  i32 loadingCounter;
  i32 heapMark;     // -1 while stopped
};
const PreviewStatus* EditPlayer_GetPreviewStatus();

// The record the preview shows, read every frame; null (the start) shows
// the editor's working copy.
void EditPlayer_SetPreviewPlayer(const PlayerRecord* record);

// Creates and destroys the preview's lights and the records its figure
// reuses; the front-end shell's start and end.
void EditPlayer_PreviewInit();
void EditPlayer_PreviewShutdown();
// Starts the preview of the editor's working copy (nothing when started):
// loads the player's models unless the flag is 0 and the source record has
// a selectable head, takes a heap mark, sets up the camera, figure and look
// and plays the first motion.
void EditPlayer_StartPreview(i32 reload);
// Stops it (nothing when stopped): the figure goes, the heap mark is
// popped, camera and lights are cleared; with the flag the head-model
// table is released too.
void EditPlayer_StopPreview(i32 release);
// Once per startOfFrame of an editor page, in this order.
void EditPlayer_UpdatePreview();
void EditPlayer_FramePreview();
// spriteInfoRequest for DrawPlayer_Sprite: the figure is drawn into the
// object's window where the walk stands.
void EditPlayer_DrawPreview(FlashRtcObject* object);
// Draws the figure into a window of the current camera's raster (pixels
// from its top left), with the preview's camera and lights; the render
// states are put back afterwards. What the window insert plays.
void EditPlayer_DrawPreviewWindow(i32 x, i32 y, i32 width, i32 height);
// The "Loading..." dialog (Saving_Dialog, style dialog_vmu) while the
// editor's models load; the preview starts when it closes.
int EditPlayer_LoadingDialog(int event, int value, char* text);

// The rules the update and the framing follow, for the tests.
// The row's framing record (a first baseman's row 4 reads row 3); null
// outside 0..PREVIEW_FRAMING_ROWS - 1.
const PreviewFraming* EditPlayer_GetPreviewFraming(i32 position, i32 row);
// One camera coordinate's step toward its wanted value.
f32 EditPlayer_GlideStep(f32 current, f32 wanted);
// The loading dialog's text for a counter value.
void EditPlayer_FormatLoadingText(i32 counter, char* out, u32 capacity);
// Whether the preview picks its next motion: the motion ended, a looping
// motion has looped PREVIEW_LOOPS_BEFORE_NEXT times, the poses changed or
// the batting hand changed since it started.
int EditPlayer_PreviewWantsNextMotion(int ended, i32 loops, int posesChanged, int handChanged);
// Played mirrored: by the batting hand while the stance plays, else by the
// throwing hand ('R' and 'S' are right-handed).
int EditPlayer_PreviewMirrored(const PlayerRecord* record, int stance);
