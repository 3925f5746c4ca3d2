// Throws: the throw motion for a target, the throw to a base with its
// throwing action state and release, the throw speed model with the
// catcher's throw on a steal, and the glove point at which a throw to a
// covering fielder is aimed.
//
// Units: feet, seconds and radians; frames are steps of 1/60 s.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// The throw-motion table: 43 rows of eight motions by direction class 0-7
// (0 = none for that direction). Row 0 is empty; a catch's throw row
// indexes it.
inline constexpr i32 THROW_ROWS = 43;
inline constexpr i32 THROW_ROW_SECOND_FORM = 9;  // rows 10-18 are rows 1-9's second forms
enum : i32 {
  THROW_ROW_STANDARD = 22,     // standing, 15-175 ft
  THROW_ROW_LONG = 23,         // standing, 175 ft and more
  THROW_ROW_RUNNING = 24,      // on the run, 15-150 ft
  THROW_ROW_RUNNING_LONG = 25, // on the run, 150 ft and more
  THROW_ROW_EASY = 26,         // nobody on base, under 150 ft
  THROW_ROW_EASY_LONG = 27,    // nobody on base, 150 ft and more
  THROW_ROW_UNDERHAND = 28,    // under 15 ft
  THROW_ROW_KNEES = 29,        // after a long dive, under 120 ft
  THROW_ROW_GROUND = 30,       // after a long dive, 120 ft and more
  THROW_ROW_DIVE_FORWARD = 31, // after dive action 211
  THROW_ROW_DIVE_BACK = 32,    // after dive action 209
};
extern const u16 kThrowMotions[THROW_ROWS][8];

// The throw motion toward the point; 0 when none fits.
u16 Fielder_ChooseThrowMotion(Player* player, const Vec3& target);
// Starts a throw to base 1-4 (relay aim 1 only for the queued throw that
// follows a catch). Posts EVT_THROW_TO_BASE (base, motion); a throw that
// continues a motion already holding its release posts that motion.
void Fielder_ThrowToBase(Player* player, i32 base, i32 relayAim);
// Action state 5: turns the body to the base and releases at event 33.
void Fielder_UpdateThrowing(Player* player);
// Lets the ball go toward the play record's target base and requests the
// play state (not in a cut-scene, nor when state 4 is current or asked).
void Fielder_ReleaseThrow(Player* player, u8 state, f32 speed);
// An aim farther than 170 + 30 x arm ft from the ball (on the ground) is
// pulled toward it to 0.7 of its distance, never beyond that range.
void Fielder_LimitThrowRange(const Player* player, Vec3* aim);
// ft/s toward base 1-4.
f32 Fielder_GetThrowSpeed(Player* player, i32 base, i32 noStealAdjustment, f32 scale);
// The catcher's throw on a steal to base 2 or 3: never faster than v when
// the runner is to be safe, never slower when he is to be out.
f32 Fielder_GetStealThrowSpeed(i32 base, f32 speed);
// One game draw ("Fielder" 4076).
bool Fielder_DrawStealSuccess(Player* runner);
// Where a throw to the covering receiver is aimed: his receiving spot plus
// the glove offset of an entry of the catcher's pitch-zone table (kind 1)
// or off-the-plate table (kind 0), turned toward the ball. An entry
// outside the table gives the target base's point 3 ft up.
void Fielder_GetReceiverGlovePoint(Player* receiver, i32 kind, i32 entry, Vec3* out);
// A motion's length in frames from the body bank's header; 0 when the
// motion is not resident.
i32 Fielder_GetMotionFrames(i32 motion);
