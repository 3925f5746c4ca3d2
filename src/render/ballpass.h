// The ball, its shadow and the on-field markers of the in-game picture:
// drawn inside the frame's push-buffer batch through the world draw skins of
// the shared list (render/databody.h).
//
// Units: feet, z up, home plate at the origin; angles of the draw skins in
// radians; view angles in radians.
#pragma once

#include "base/math.h"
#include "camera/replay_view.h"
#include "hud/hud_draw.h"
#include "platform/types.h"

struct Ball;
struct KitClump;

// Slots of the shared draw-skin list these passes draw.
inline constexpr i32 DRAWSKIN_SLOT_BATTING_CIRCLE = 0;
inline constexpr i32 DRAWSKIN_SLOT_ZONE_BOTTOM = 3;
inline constexpr i32 DRAWSKIN_SLOT_PITCH_CURSOR = 4;
inline constexpr i32 DRAWSKIN_SLOT_STRIKE_ZONE = 5;
inline constexpr i32 DRAWSKIN_SLOT_BALL_ZONE = 7;
inline constexpr i32 DRAWSKIN_SLOT_FIELDER_CIRCLE = 8;
inline constexpr i32 DRAWSKIN_SLOT_CATCH_CIRCLE = 9;
inline constexpr i32 DRAWSKIN_SLOT_BALL_SHADOW = 18;

// The ball's draw: the pitch trail in the Traxa views, nothing in pass 1,
// else the ball (enlarged with distance) when it is in view and not in the
// hand of a figure that is not shown.
void BallPass_Draw(Ball* ball, i32 pass);
// 1 near the camera, up to 3 far away (a held ball half as much), scaled
// by the view angle over 25 degrees; 1 under a view angle of 5 degrees or
// while an action replay plays.
f32 BallPass_GetScale(const Ball* ball);
// The ball's blob shadow on the ground under the position, turned toward
// the view; drawn copies times (darker) at the scale.
void BallShadow_Draw(const Vec3& position, i32 copies, f32 scale);
// The Traxa and last-pitch views' trail of the pitch, zones and shadows.
void PitchTrail_Draw(i32 pass);
// After the second ball pass: ball shadow, batting circle, strike-zone
// bottom, pitch cursor, fielder circle.
void FieldMarkers_Draw();
void BattingCircle_Draw(const Vec3& position, f32 scale);
void StrikeZoneMarker_Draw();
// The landing-spot circle of a ball in the air and its wall marker.
void CatchMarker_Draw();
// INSTANTREPLAY2 and CUTSCENE_EDITOR: the look-at cursor and the ball shadow.
void ReplayMarkers_Draw();

// Every atomic of the clump drawn untextured and unlit, its vertex colours
// times the material colour; every material's colour set.
void Clump_MakeFlatColoured(KitClump* clump);
void Clump_SetMaterialColour(KitClump* clump, const u8 rgba[4]);

// The state kept between pictures (never reset between games): the field
// slot of the fielder last seen playing the ball (-1 none yet), the fielder
// circle's spin angle (radians) and the landing target of the last drawn
// catch marker.
i32 FieldMarkers_GetRememberedFielder();
f32 FieldMarkers_GetSpinAngle();
Vec3 CatchMarker_GetTarget();
// Test control: the state as at program start.
void FieldMarkers_ResetState();

