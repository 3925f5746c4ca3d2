// The in-game save chunks: a game in progress, kept in the persistent
// image's "Ingame Save Buffer" so that every save of the image carries it.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/event.h"
#include "frontend/pregame.h"
#include "frontend/shell_start.h"
#include "game/bullpen.h"
#include "game/onfield.h"
#include "hud/hud_shell.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "save/card.h"
#include "save/savegame.h"
#include "save/stickyram.h"
#include "screens/profile.h"

namespace {

using ChunkWriter = u32 (*)(u8* destination);

struct SaveChunkEntry {
  const char* name;
  ChunkWriter writer;
  u32 size;  // recorded at start-up
  u8* data;  // inside the buffer, set at start-up
};

// The table of chunks, in buffer order. Sizes and places are set by
// SaveGame_InitInGameBuffer; never saved (the buffer is).
SaveChunkEntry sChunks[SAVEGAME_CHUNK_COUNT] = {
    {"_SaveGameSave", SaveGame_SaveMark, 0, nullptr},        // SAVEGAME_CHUNK_MARK
    {"GStats_Save", GStats_Save, 0, nullptr},                // GSTATS_SAVE_CHUNK
    {"Lineup_Save", Lineup_Save, 0, nullptr},                // LINEUP_SAVE_CHUNK
    {"Stats_GTDB_Save", Stats_GTDB_Save, 0, nullptr},        // GTDB_SAVE_CHUNK
    {"Team_Save", Team_Save, 0, nullptr},                    // teams
    {"Game_Save", Game_Save, 0, nullptr},                    // game state
    {"Bullpen_Save", Bullpen_Save, 0, nullptr},              // bullpen
};
static_assert(sizeof sChunks / sizeof sChunks[0] == sizeof STICKYRAM_IN_GAME_CHUNK_SIZES / sizeof(u32));
static_assert(GSTATS_SAVE_CHUNK == 1 && LINEUP_SAVE_CHUNK == 2 && GTDB_SAVE_CHUNK == 3);

u32 sTotal = 0;
EventListener sListener;

u8* Buffer() { return StickyRam_GetInGameSaveBuffer(); }

void PutLE32(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}
u32 GetLE32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}

bool Valid() { return GetLE32(Buffer()) == SAVEGAME_INGAME_MARK; }

// The "Save Game" listener takes the half-inning event and does nothing.
void OnEvent(const EventMessage*) {}

}  // namespace

u32 SaveGame_SaveMark(u8* destination) {
  if (destination) PutLE32(destination, SAVEGAME_INGAME_MARK);
  return 4;
}

void SaveGame_InitInGameBuffer() {
  const u32 blockSize = StickyRam_GetBlockSize(StickyRamBlock::IN_GAME_SAVE);
  u32 at = 0;
  for (u32 i = 0; i < SAVEGAME_CHUNK_COUNT; ++i) {
    SaveChunkEntry& e = sChunks[i];
    e.size = e.writer(nullptr);
    // The buffer's place and every chunk's size are part of the image's
    // layout: a writer whose size changed would make the saves of other
    // builds unreadable, so the build is refused at once.
    if (e.size != STICKYRAM_IN_GAME_CHUNK_SIZES[i]) {
      char reason[96];
      std::snprintf(reason, sizeof reason, "in-game save chunk %s is %u bytes, the layout's %u", e.name,
                    static_cast<unsigned>(e.size), static_cast<unsigned>(STICKYRAM_IN_GAME_CHUNK_SIZES[i]));
      Sys_Halt(reason);
    }
    e.data = Buffer() + at;
    at += e.size;
  }
  sTotal = at;
  if (sTotal != blockSize) Sys_Halt("in-game save buffer does not match the layout");
  std::memset(Buffer(), 0, sTotal);
}

void SaveGame_WriteInGameChunks() {
  for (SaveChunkEntry& e : sChunks)
    if (e.data) e.writer(e.data);
}

int SaveGame_ReadInGameChunk(i32 chunk, u8* destination) {
  if (chunk < 0 || chunk >= static_cast<i32>(SAVEGAME_CHUNK_COUNT) || !Valid()) return 0;
  const SaveChunkEntry& e = sChunks[chunk];
  if (!e.data) return 0;
  if (destination) std::memcpy(destination, e.data, e.size);
  return 1;
}

u32 SaveGame_GetInGameChunkSize(i32 chunk) {
  if (chunk < 0 || chunk >= static_cast<i32>(SAVEGAME_CHUNK_COUNT) || !Valid()) return 0;
  return sChunks[chunk].size;
}

void SaveGame_ClearInGameBuffer() {
  std::memset(Buffer(), 0, StickyRam_GetBlockSize(StickyRamBlock::IN_GAME_SAVE));
}

u8* SaveGame_GetInGameBuffer(u32* size) {
  if (size) *size = StickyRam_GetBlockSize(StickyRamBlock::IN_GAME_SAVE);
  return Buffer();
}

i32 SaveGame_InGameInit(i32, GameSettings*) {
  static const u8 codes[] = {3, 0};
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "Save Game", OnEvent, codes);
  return 0;
}

int SaveGame_ResumeLoadedGame(int rosterSave) {
  if (rosterSave || !SaveGame_ReadInGameChunk(SAVEGAME_CHUNK_MARK, nullptr)) {
    PutLE32(Buffer(), 0);
    return 0;
  }
  u8* record = Pregame_GetSettings();
  for (u32 at : {PREGAME_OFFSET_AWAY_USER, PREGAME_OFFSET_HOME_USER}) {
    const i32 profile = static_cast<i32>(GetLE32(record + at));
    PutLE32(record + at, static_cast<u32>(Profile_ValidateIndex(profile)));
  }
  SaveGame_MarkDirty();
  HUD_SetResumedFromSave(1);
  Shell_CommitGameSetup(1);
  Shell_RequestGameStart(0);
  return 1;
}
