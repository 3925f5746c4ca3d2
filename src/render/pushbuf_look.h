// What the player appearance hands the push buffer's mesh drawing: the
// enabled-material list and the current look's cell table.
#pragma once

#include "platform/types.h"

// The material IDs the next meshes are filtered by (count bytes; 0, 0: none).
void PushBuf_SetMaterialFilter(const u8* list, i32 count);
// The current look: {u, v} byte pairs indexed by material ID, or null.
void PushBuf_SetLook(const u8* table);

// Test controls of the stand-in (removed with it): the last values set.
struct PushBufLookState {
  const u8* filter;
  i32 filterCount;
  const u8* look;
  i32 calls;
};
const PushBufLookState* PushBuf_StandInGetLookState();
