// The trophy room's table and the state of its screen that the room's
// renderer reads: one row per achievement kind (43), the earned flags of a
// user profile and the selected trophy with its animation.
#pragma once

#include "platform/types.h"

inline constexpr i32 TROPHY_COUNT = 43;
inline constexpr i32 TROPHY_NONE = 43;

// One row: the profile byte that is non-zero when the trophy is earned (the
// low byte of its level), the resource model slot (32-65), the shelf place
// (ft, room coordinates, z up) and the rotation (degrees about x, y, z).
struct TrophyRow {
  i16 earnedOffset;
  i8 modelId;
  f32 shelf[3];
  f32 rotation[3];
};
extern const TrophyRow TrophyTable[TROPHY_COUNT];

// The profile byte at the row's earned-flag offset (0 for a null profile
// or a trophy outside the table).
int TrophyRoom_IsEarned(const u8* profile, i32 trophy);
// The trophy under the cursor, TROPHY_NONE on the overview.
i32 TrophyRoom_GetSelected();
// 1 when the trophy is the selected one and its selection animation runs.
int TrophyRoom_IsAnimating(i32 trophy);
// The turning trophy's spin (degrees) and the animation's progress (0..1).
f32 TrophyRoom_GetSpin();
f32 TrophyRoom_GetFraction();
// The animation's ends: the shelf place and the viewing point, swapped by
// the animation's direction.
void TrophyRoom_GetFromPoint(i32 trophy, f32 out[3]);
void TrophyRoom_GetToPoint(i32 trophy, f32 out[3]);

// Test controls of the stand-ins above (removed with them): the selection
// and the animation (toward the viewing point when toView is set).
void TrophyRoom_StandInSetSelection(i32 trophy, int animating, f32 spin, f32 fraction);
void TrophyRoom_StandInSetMove(const f32 viewPoint[3], int toView);

// The achievement screen's selected shelf point, 0-5 (the showcase camera
// turns to it).
i32 TrophyRoom_GetShelf();
// Test control of its stand-in (removed with it): the selected shelf point.
void TrophyRoom_StandInSetShelf(i32 shelf);
