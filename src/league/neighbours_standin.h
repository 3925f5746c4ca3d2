// Test controls of the stand-ins of neighbours.h (removed with them).
#pragma once

#include "platform/types.h"

// Saved game in progress: chunk 3 (the game team block) to hand out, null
// for none.
void SaveGame_StandinSetChunk3(const u8* chunk, u32 size);
// Chunk 2 (the lineups, 268 bytes) likewise.
void SaveGame_StandinSetChunk2(const u8* chunk, u32 size);
// The teams' chunk 4 (situation, 32 bytes) and the game chunk 5 (inning
// state, 12 bytes) to hand out, null for none.
void SaveGame_StandinSetChunk4(const u8* chunk, u32 size);
void SaveGame_StandinSetChunk5(const u8* chunk, u32 size);
// The bullpen chunk 6 likewise (any size: the reader checks it).
void SaveGame_StandinSetChunk6(const u8* chunk, u32 size);
