// Stand-ins for the save operations that the team, game-team and history
// code calls, until their owner exists: no saved game in progress.
#include <cstring>

#include "league/neighbours.h"
#include "league/neighbours_standin.h"
#include "league/teamdb.h"

namespace {

// The stand-ins' state: set by tests only, never saved.
const u8* sChunk3 = nullptr;
u32 sChunk3Size = 0;
const u8* sChunk2 = nullptr;
u32 sChunk2Size = 0;
const u8* sChunk4 = nullptr;  // the teams' situation chunk
u32 sChunk4Size = 0;
const u8* sChunk5 = nullptr;  // the game chunk (inning state)
u32 sChunk5Size = 0;
const u8* sChunk6 = nullptr;  // the bullpen chunk
u32 sChunk6Size = 0;

}  // namespace

void SaveGame_StandinSetChunk3(const u8* chunk, u32 size) {
  sChunk3 = chunk;
  sChunk3Size = size;
}
void SaveGame_StandinSetChunk2(const u8* chunk, u32 size) {
  sChunk2 = chunk;
  sChunk2Size = size;
}
void SaveGame_StandinSetChunk4(const u8* chunk, u32 size) {
  sChunk4 = chunk;
  sChunk4Size = size;
}
void SaveGame_StandinSetChunk5(const u8* chunk, u32 size) {
  sChunk5 = chunk;
  sChunk5Size = size;
}
void SaveGame_StandinSetChunk6(const u8* chunk, u32 size) {
  sChunk6 = chunk;
  sChunk6Size = size;
}

// Only chunks 2 to 6 are known to the stand-in: any other chunk answers
// "no saved game in progress".
namespace {
const u8* ChunkData(i32 chunk, u32* size) {
  switch (chunk) {
    case 2: *size = sChunk2Size; return sChunk2;
    case 3: *size = sChunk3Size; return sChunk3;
    case 4: *size = sChunk4Size; return sChunk4;
    case 5: *size = sChunk5Size; return sChunk5;
    case 6: *size = sChunk6Size; return sChunk6;
    default: *size = 0; return nullptr;
  }
}
}  // namespace

int SaveGame_ReadInGameChunk(i32 chunk, u8* destination) {
  u32 size = 0;
  const u8* data = ChunkData(chunk, &size);
  if (!data) return 0;
  if (destination) std::memcpy(destination, data, size);
  return 1;
}

u32 SaveGame_GetInGameChunkSize(i32 chunk) {
  u32 size = 0;
  return ChunkData(chunk, &size) ? size : 0;
}

