// The front end's trophy room: the room, the earned trophies on their
// shelves, the selected trophy on its way to the viewing point and the
// cursor, drawn inside the trophy-room frame's push-buffer batch.
//
// Units: the room model is in room coordinates (feet, z up), the game's
// own, so the showcase camera's eye and points are the room's; trophy and
// cursor models are in centimetres, scaled by 1 / 30.48 onto their places.
// Every frame then goes to the kit's centimetres with y up.
#pragma once

#include "platform/types.h"

struct KitClump;

// Resource model slots of the room and the cursor (trophies: 32-65).
inline constexpr i32 TROPHYROOM_MODEL_ROOM = 30;
inline constexpr i32 TROPHYROOM_MODEL_CURSOR = 31;

void TrophyRoom_Draw();
// The clump's frame: rotated about x, z and y by the row's angles, scaled
// to feet and moved to the row's shelf place.
void TrophyRoom_PlaceTrophy(KitClump* clump, i32 trophy);
// As above with the screen's spin added to the z angle, at the point the
// selection animation has reached between its two ends.
void TrophyRoom_PlaceSelectedTrophy(KitClump* clump, i32 trophy);
