// What the projected shadows ask of their neighbours: the character pass's
// draw of one figure and the batter's bat draw with its restore after the
// batch (declared here until their own headers carry them).
#pragma once

#include "platform/types.h"

struct CharBody;
struct BatObject;

// Draws one figure through the character pass; the shadow flag asks for the
// lowest-detail model without textures.
void CharPass_DrawChar(CharBody* character, i32 shadowFlag);
// The bat's draw and the restore of its bone positions once the batch that
// drew it has been played.
void Bat_DrawSwingTrail(BatObject* bat);
void Bat_SetBonePositions(BatObject* bat);
