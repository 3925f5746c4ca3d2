// Puts a saved game's chunk into the in-game save buffer of the persistent
// image, as a save from the pause leaves it; null empties the buffer (no
// saved game). A chunk of another size than the layout's is cut or padded
// with zeros.
#pragma once

#include <cstring>

#include "save/savegame.h"
#include "save/stickyram.h"

inline void TestChunks_Put(i32 chunk, const u8* data, u32 size) {
  static bool ready = false;
  if (!ready) {
    SaveGame_InitInGameBuffer();
    ready = true;
  }
  if (!data) {
    SaveGame_ClearInGameBuffer();
    return;
  }
  u8* at = StickyRam_GetInGameSaveBuffer();
  for (i32 i = 0; i < chunk; ++i) at += STICKYRAM_IN_GAME_CHUNK_SIZES[i];
  const u32 room = STICKYRAM_IN_GAME_CHUNK_SIZES[chunk];
  std::memset(at, 0, room);
  std::memcpy(at, data, size < room ? size : room);
  SaveGame_SaveMark(StickyRam_GetInGameSaveBuffer());
}
