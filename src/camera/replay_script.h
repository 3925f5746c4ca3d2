// The action replay's script state and camera: the interpreter of the
// replay camera scripts (its words, their opcodes and the state they drive)
// and the playback flags of the action replay mode. One record, cleared by
// ActionReplay_Init; the replay choice fills its marks, anchors and the
// followed character.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct CharBody;

inline constexpr int REPLAY_MARKS = 18;
inline constexpr int REPLAY_ANCHORS = 16;

// Memory only (host pointers): never saved.
struct ReplayScriptState {
  // The script and the next word to read; scriptEnd is one past its last
  // word (reaching it ends the script as REPLAYCAM_END would).
  const u32* scriptStart;
  const u32* scriptEnd;
  const u32* ip;
  // Playback flags of the action replay mode.
  i32 playing;
  i32 endRequested;
  i32 pauseRequested;
  i32 homeRunReplay;
  // The camera: anchor offset, the current move's from and to values.
  f32 anchorOffset[3];
  f32 targetFrom[3];
  f32 eyeFrom[3];  // a point, or (azimuth, elevation, distance)
  i32 eyeFromAbsolute;
  f32 viewFrom;
  f32 targetTo[3];
  f32 eyeTo[3];
  i32 eyeToAbsolute;
  f32 viewTo;
  i32 elapsed;
  i32 duration;
  i32 remaining;
  i32 markTimed;
  f32 goal;
  // The key window in action-replay steps and recorder frames.
  i32 keyStartFrame;
  i32 keyEndFrame;
  i32 currentFrame;
  f32 keySpeed;
  f32 keyStartPos;
  f32 keyEndPos;
  i32 cameraMode;  // 0 plain, 1 target on the ball, 2 follow the character
  f32 ballFrom[3];
  f32 ballTo[3];
  // Filled by the replay choice.
  i32 marks[REPLAY_MARKS];
  f32 anchors[REPLAY_ANCHORS][3];
  CharBody* followed;
};

ReplayScriptState* ActionReplay_GetScriptState();

// ---- The replay camera scripts ----
inline constexpr int REPLAYCAM_SCRIPT_COUNT = 45;
// The compiled camera script of replay id 0-44 and its length in words
// (null and 0 for any other id).
const u32* ReplayCam_GetScript(i32 id, i32* wordCount);
// Runs the script from ip up to and including its next key: 1 while the
// script goes on, 0 at its end.
i32 ActionReplay_RunCameraScript(ReplayScriptState* state);
// The same on the one state record.
i32 ActionReplay_RunScript();
// Anchors: 0-3 the bases and home plate, 4-15 the state's (zero when never
// filled); any other index gives zero.
void ActionReplay_GetCapturedPosition(Vec3* out, i8 index);
