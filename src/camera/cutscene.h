// The cut-scene actor scripts and their camera: the interpreter the
// cut-scene player runs once per update, the 22 actors a script moves, the
// motion lists and the camera that game-camera mode 25 reads.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct CharBody;

inline constexpr i32 CUTSCRIPT_COUNT = 317;  // scripts 0-316
inline constexpr i32 CUTSCRIPT_ACTORS = 22;

// CutScript_Run's answers.
inline constexpr i32 CUTSCRIPT_NONE = 0;      // no script
inline constexpr i32 CUTSCRIPT_CONTINUE = 1;  // call again next update
inline constexpr i32 CUTSCRIPT_END = 2;       // the end opcode was reached
inline constexpr i32 CUTSCRIPT_BAD = 3;       // a byte of 128 or more was reached

// Starts script 0-316: counter and wait 0, the actors captured, the camera
// set to spot 0 looking at (0, 0, 4) with 25 degrees.
void CutScript_Start(i16 script);
// One update of the running script (CUTSCRIPT_*).
i32 CutScript_Run();
// The actor's character (null when absent or out of range).
CharBody* CutScript_GetActor(i32 index);
// A motion id drawn from motion list 0-27.
i32 Cutscene_PickMotion(i32 list);

// ---- The cut-scene camera (game-camera mode 25 reads it) ----
// From spot 0-9 at the actor (-1 none) raised by point.z, or at the fixed
// point; view angle in radians. Cuts at the next update.
void Cutscene_CameraSet(i32 spot, i32 actor, const Vec3& point, f32 viewAngle);
// The target moves to the actor (raised by point.z) or the point over the
// frames.
void Cutscene_CameraMoveTarget(i32 actor, const Vec3& point, i32 frames);
// The view angle (radians) changes to the angle over the frames.
void Cutscene_CameraZoom(i32 frames, f32 viewAngle);
// Once per update of game-camera mode 25: the camera spot, the target (ft)
// and the view angle (radians).
void Cutscene_GetCamera(i32* spot, Vec3* target, f32* viewAngle);
