// Positional sound: sounds that come from a place on the field play as
// sources whose volume falls with their distance from a listener at the
// game camera; a second bus listener "Audio" starts them from game events
// through four listener objects of its own, and a short queue delays field
// sounds by game time.
#pragma once

#include "base/math.h"
#include "platform/types.h"

inline constexpr i32 AUDIO3D_SOURCES = 24;
inline constexpr i32 AUDIO3D_QUEUE = 10;

class Ps2AudioEnv;

// One positioned sound: the effect voice it plays on (-1 none), how many
// holders it has, where it is and how its volume falls off.
class Ps2AudioSrc {
 public:
  void SetVelocity(const Vec3& v) { velocity = v; }
  // Stores the place; a playing source takes the volume for it at once.
  void SetPosition(const Vec3& p);
  void SetMinDistance(f32 d) { minDistance = d; }
  void SetMaxDistance(f32 d) { maxDistance = d; }
  // Plays effect `sound` mod 256 on the group (0 B, 1 A). -> 1 with a voice.
  int Play(i32 sound, i32 group);
  void SetVolume(f32 v);
  void SetPitch(f32 f);
  // The distance gain for the voice; a gain the voice already has (at the
  // same effects master) is not sent again.
  void ApplyGain(f32 gain);

  i32 voice = -1;
  i32 useCount = 0;
  Ps2AudioEnv* env = nullptr;
  Vec3 velocity = {};
  Vec3 position = {};
  f32 minDistance = 1.0f;
  f32 maxDistance = 10.0f;
  f32 appliedGain = -1.0f;    // the last volume sent for the voice, -1 none
  f32 appliedMaster = -1.0f;  // the effects master it was sent under
};

// The one hearer: it sits at the game camera's eye looking at its target.
struct Ps2AudioListener {
  Vec3 velocity = {};
  f32 speed = 0.0f;
  Vec3 position = {};
  Vec3 forward = {0.0f, 1.0f, 0.0f};
  Vec3 up = {0.0f, 0.0f, 1.0f};
};

// The environment: the listener and 24 source records, handed out in turn
// and then reused once their sound has ended and they were released. Made
// on first use; lives for the program.
class Ps2AudioEnv {
 public:
  Ps2AudioListener* GetListener() { return &listener; }
  f32 GetMaxPitchFactor() const { return 100.0f; }
  // Moves the listener to the camera and sets every playing source's volume.
  void Update();
  // -> a reset record, null when all 24 are busy.
  Ps2AudioSrc* CreateSource();
  // -> 1, 0 for a source that is not one of the records.
  int ReleaseSource(Ps2AudioSrc* source);
  void SetPitchScale(f32 scale) { pitchScale = scale; }
  // -> 1 when a source was free.
  int PlayAt(i32 sound, const Vec3& position, const Vec3& velocity);

  f32 pitchScale = 2.0f;
  Ps2AudioListener listener;
  Ps2AudioSrc sources[AUDIO3D_SOURCES];
  i32 handedOut = 0;  // records handed out so far, 0-24
};

Ps2AudioEnv* Audio3d_GetEnv();
// The gain of a source at `p`: 1.0 within its min distance, halving every
// min distance beyond it, down to the value at its max distance.
f32 Audio3d_Attenuation(const Ps2AudioSrc* source, const Vec3& p);

// Registers the bus listener (unregistering it first, so a second call
// never lists it twice). Called when the players are made and again at
// every game start, whose initialisation has emptied the bus.
void Audio3d_Register();
// Per Audio_Update, last: the delayed sounds that fell due, then the
// environment's update.
void Audio3d_Update();
// Plays the effect `delay` seconds of game time from now (group B, no
// volume call); with ten waiting the oldest is dropped first.
void Audio3d_QueueSound(i32 id, f32 delay);
// Entries dropped from a full queue.
i32 Audio3d_GetDroppedCount();
// Test hook (not a feature): a fresh environment, queue and listeners.
void Audio3d_TestReset();
