// The five static skeletons' records from the generated skeleton tables
// (anim/animtables.h): bone flags, rest pose and the node-to-bone map of
// each hierarchy (ANIM_HIER_*); the second body skeleton repeats the body's
// and the one-bone hierarchy is a lone transforming root. The rest
// rotations and translations are replaced at set-up by the first keys of
// each bank's motion 0.
#pragma once

#include "anim/animdata.h"

// Fills count bone records and count map entries of the hierarchy.
void AnimSkeleton_GetRecords(i32 which, AnimBone* bones, u8* nodeToBone, i32 count);
