// What the player appearance hands the push buffer's mesh drawing: the
// enabled-material list and the current look's cell table
// (render/meshdraw.cpp).
#pragma once

#include "platform/types.h"

// The material IDs the next meshes are filtered by (count bytes, copied,
// at most 256; null or 0: no filter).
void PushBuf_SetMaterialFilter(const u8* list, u32 count);
// The current look: {u, v} byte pairs indexed by material ID, or null
// (kept by address).
void PushBuf_SetLook(const u8* table);
// The filter and look as last set.
const u8* PushBuf_GetMaterialFilter(u32* count);
const u8* PushBuf_GetLook();
