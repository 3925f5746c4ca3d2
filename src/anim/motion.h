// Motions and actions: the two play operations through which every
// character motion starts, the look-ups on the built-in motion and action
// tables (animtables.h), and the set-up of the current pitcher's pitching
// record. Motion ids index the body bank; bit MOTION_NO_BLEND (0x1000) on a
// motion or action id starts it without blending.
#pragma once

#include "platform/types.h"

struct CharBody;
struct CharModel;
struct GameTeam;
struct Player;
struct PitchingState;
struct PlayerRecord;

// Controller play flags handed to the model (see the animation controller).
inline constexpr u32 MOTION_FLAG_BLEND = 0x100;          // the outgoing motion keeps moving while blending
inline constexpr u32 MOTION_FLAG_MIRRORED = 0x100000;    // play the mirrored header
inline constexpr u32 MOTION_FLAG_HEADER = 0x80000000u;   // alone: the header's own flags

// Plays the model's motion (the character body's model part): the motion id,
// controller flags, cross-fade time (s) and play rate.
void CharModel_PlayMotion(CharModel* model, i32 motionId, u32 flags, f32 blendSeconds, f32 speed);

// Chooses a motion of the action (stretch and wind-up deliveries from the
// fielding side's pitching record, action 70 in turn, actions 16, 125, 253
// and 265 by a logged game draw, others their first motion) and plays it
// on the model -> the motion id.
i32 Motion_PlayAction(i32 actionId, CharModel* model, i32 mirrored, f32 speed);
// Plays the motion at the caller's speed -> the motion's action group.
i32 Motion_PlayMotion(i32 motionId, CharModel* model, i32 mirrored, f32 speed);
// A motion of the action's range, first to last inclusive (one logged game
// draw; a one-motion range answers its motion after the draw).
i32 Motion_PickRandomMotion(i32 actionId);
// The first motion of the action's range.
i32 Motion_GetFirstMotionOfAction(i32 actionId);

// Columns of the motion table (the no-blend bit is ignored; an id outside
// the table reads row 0, the bind pose).
i32 Motion_GetActionGroup(i32 motionId);
f32 Motion_GetBlendTime(i32 motionId);
i32 Motion_GetBatMotion(i32 motionId);
const char* Motion_GetName(i32 motionId);  // "" outside the table

// Pitcher style tables and the batting stance table. Indices are taken as
// unsigned bytes; a style index outside its table gives motion 0; a stance
// above 127 reads row 0.
i32 Motion_GetWindupStyleMotion(i32 style);     // wind-up delivery (action 266)
i32 Motion_GetStretchStyleMotion(i32 style);    // come-set (action 263)
i32 Motion_GetStretchStyleMotion2(i32 style);   // stretch delivery (action 257)
i32 Motion_GetPitcherStyleMotion(i32 index);    // wind-up style, or arm-slot style + 60
i32 Motion_GetStanceMotion(i32 stance);
i32 Motion_GetStanceKind(i32 stance);

// Clears and fills the side's pitching record for the pitcher at its
// lineup position 1: repertoire, delivery motions, energy; no pitch
// selected. Makes his motions resident.
void Motion_SetupPitcher(GameTeam* team);
// The 17 per-type entries, the five slots (a repeated type kept only in
// its first slot; a fastball added when none is thrown) and the control.
void Motion_SetupPitchRepertoire(PitchingState* state, const PlayerRecord* record);
// The pitch type of the selected slot; -1 when no slot is selected.
i32 Motion_GetSelectedPitchKind(const PitchingState* state);
// 0.6 while the pitcher (field slot 0) plays motion 1180, else 0.7.
f32 Motion_GetPitcherMotionScale();
// The pitcher ducks a ball hit back at him (horizontal speed 85 ft/s or
// more): high 1178, middle 1180, low 1179, by the ball's height class.
void Motion_PlayComebackerAvoid(Player* player);

// Neighbours the motion module calls: the pitcher's resident motions and
// the bullpen's warm-up of a pitcher (0-1; 1 when the option is off).
void Pitcher_PreloadMotions(GameTeam* team);
f32 Bullpen_GetWarmupFraction(i32 pitcherId, i32 side);
// The ball's height class relative to the character during play state 17
// (0 none, 3 high, 4 middle, others low); 0 outside it.
i32 Ball_GetHeightClass(const CharBody* character, i32 flag);
