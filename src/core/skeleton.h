// The application skeleton between the program entry and the game: numbered
// skeleton events, the game's handler with the skeleton's defaults, the
// graphics kit's start and stop, the world and the two cameras, and the
// frame of fixed 1/60 s update steps.
#pragma once

#include "platform/types.h"

struct KitCamera;
struct KitWorld;

// The skeleton's own event numbers (apart from the game's EventCode).
enum SkeletonEvent : int {
  RS_EVENT_INIT_3 = 3,
  RS_EVENT_ATTACH_INPUT_DEVICES = 4,
  RS_EVENT_ATTACH_PLUGINS = 9,
  RS_EVENT_INIT_10 = 10,
  RS_EVENT_START = 13,
  RS_EVENT_GRAPHICS_SHUTDOWN = 14,
  RS_EVENT_SELECT_DEVICE = 15,
  RS_EVENT_INITIALISE = 16,
  RS_EVENT_TERMINATE = 17,
  RS_EVENT_IDLE = 18,
  RS_EVENT_KEY_DOWN = 19,
  RS_EVENT_KEY_UP = 20,
  RS_EVENT_QUIT = 21,
  RS_EVENT_FIRST_MODE = 30,
};

// Results of a dispatch.
inline constexpr int RS_EVENT_FAILED = 0;
inline constexpr int RS_EVENT_DONE = 1;
inline constexpr int RS_EVENT_NOT_PROCESSED = 2;

inline constexpr i32 STEP_MICROSECONDS = 16667;
inline constexpr i32 MAX_STEPS_PER_FRAME = 6;

// The main module's frame words: cleared at the program's start.
struct FrameTiming {
  u64 previousClock;
  i32 accumulator;   // microseconds, may be negative
  i32 stepsThisFrame;
  u32 stepCounter;   // update steps that really ran since the start
  u32 frameCounter;  // renders since the start
  i32 updateTime;
  i32 renderTime;
  f32 lastStepTime;  // seconds
};

int RsDispatchAppEvent(int event, void* data);
int Main_AppEventHandler(int event, void* data);
int RsRwInitialize(void* data);
void RsRwTerminate();
int RsSettingsReset();
void RsReportError(const char* text);
int RsKeyboardEventHandler(int event, void* data);
u32 RsGetMilliseconds();
u64 RsGetMicroseconds();
int RsGetQuitFlag();
i32 RsGetWindowWidth();
i32 RsGetWindowHeight();
void RsSetWindowSize(i32 width, i32 height);

int Main_Initialize();
int Main_Start(void* data);
void Main_Shutdown();
void Main_Frame();
// Whether the next frames run the mode's render slot (1 until told
// otherwise). A headless run draws only the frames it writes out: the
// steps, the clocks and the frame count go on either way.
void Main_SetRenderThisFrame(int on);
// Whether any later frame of the run may be drawn (1 until told otherwise).
// A frame that is not drawn still moves the renderer's own per-frame state
// on (the shadows), so a later picture is the one a run drawing every
// frame shows; a run that draws nothing more (headless, no pictures
// written) skips that work.
void Main_SetFramesDrawnLater(int on);
int Main_GetFramesDrawnLater();
int Main_AttachPlugins();
int Main_InitWorld();
int Main_CreateCameras();

u64 Main_GetMicroseconds();
KitWorld* Main_GetWorld();
KitCamera* Main_GetCamera();
KitCamera* Main_GetSceneCamera();
i32 Main_GetStepsThisFrame();
i32 Main_GetUpdateTime();
i32 Main_GetRenderTime();
u32 Main_GetFrameCount();
u32 Main_GetStepCount();
f32 Main_GetTimeSeconds();
// The frame words, for tests and the host's input recorder.
FrameTiming* Main_GetFrameTiming();
