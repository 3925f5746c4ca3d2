// What only src/camera, its tests and its fuzz target use of the cut-scene
// actor scripts.
#pragma once

#include "platform/types.h"

// Starts a byte string as the running script, as CutScript_Start does with
// a script of the table (the actors captured, the camera set); the bytes
// must stay where they are while it runs. Reading past the last byte ends
// the script as a bad byte does.
void CutScript_StartCode(const u8* code, u32 size);
// The byte offset the running script reads next.
u32 CutScript_GetCounter();
// A script's byte code in the table (null and 0 outside 0-316).
const u8* CutScript_GetCode(i32 script, u32* size);
