// The save system's core: the checksum of the persistent image and of the
// settings file, the downloaded roster, and the in-game save chunks that
// carry a game in progress inside the image.
#pragma once

#include "platform/types.h"

struct GameSettings;

// --- Checksum ----------------------------------------------------------------
// CRC-32 over the reflected polynomial 0xEDB88320, byte by byte from the
// lowest address; no final inversion. Callers start with SAVEGAME_CRC_START.
// A length of 0 or less returns the running value.
u32 SaveGame_Crc32(u32 value, const void* data, i32 length);
inline constexpr u32 SAVEGAME_CRC_START = 0xFFFFFFFFu;
// The check word at byte 0 of the image and of the settings file is the CRC
// of bytes 4 to the end plus this addend (docs/formats/savecard.md).
inline constexpr u32 SAVEGAME_CHECK_ADDEND = 0x5A3C9E17u;
inline constexpr u32 SAVEGAME_CHECK_FROM = 4;
// The checksum runs this many bytes a frame so the progress box keeps
// moving; the last step takes the rest.
inline constexpr u32 SAVEGAME_CHECK_STEP = 8192;

struct SaveChecksum {
  u32 position;  // next byte to take (starts at 4)
  u32 value;     // running CRC
};
void SaveGame_ChecksumStart(SaveChecksum* sum);
// One frame's step over data[position .. size) -> 1 when the end is reached.
int SaveGame_ChecksumStep(SaveChecksum* sum, const u8* data, u32 size);
// The whole check word of data (size bytes, the word itself not counted).
u32 SaveGame_CheckWord(const u8* data, u32 size);
u32 SaveGame_ReadCheckWord(const u8* data);
void SaveGame_WriteCheckWord(u8* data, u32 word);
// The persistent image's check word: stamped before a write, checked after
// a read.
void SaveGame_StampImage();
int SaveGame_IsImageIntact();

// Puts a downloaded league roster over the player table: only an image of
// exactly the player table's size that passes the table's checks; then the
// roster-edited flag is set -> 1. Anything else changes nothing -> 0.
int SaveGame_ApplyDownloadedRoster(const u8* data, u32 size);

// --- In-game save chunks ------------------------------------------------------
// Chunk 0 is the validity mark; 1 the box score, 2 the lineups, 3 the game
// team table, 4 the teams, 5 the game state, 6 the bullpen.
inline constexpr u32 SAVEGAME_CHUNK_COUNT = 7;
inline constexpr i32 SAVEGAME_CHUNK_MARK = 0;
inline constexpr u32 SAVEGAME_INGAME_MARK = 0xDEAFBEEFu;

// Start-up, after every other block of the image: records each writer's
// size (halting when one differs from the image's layout), places the
// chunks back to back and clears the buffer (no game to resume).
void SaveGame_InitInGameBuffer();
// A save from the pause: every writer fills its chunk, the mark included.
void SaveGame_WriteInGameChunks();
// 1 when the buffer holds a saved game; then, given a destination, copies
// the chunk's recorded size of bytes (declared for the readers in
// league/neighbours.h). The size is 0 while no game is saved.
int SaveGame_ReadInGameChunk(i32 chunk, u8* destination);
u32 SaveGame_GetInGameChunkSize(i32 chunk);
// Clears the whole buffer, the mark included (a game left for the shell).
void SaveGame_ClearInGameBuffer();
u8* SaveGame_GetInGameBuffer(u32* size);
// The mark's writer ("_SaveGameSave") -> 4.
u32 SaveGame_SaveMark(u8* destination);
// Step of the in-game initialisation table: registers the "Save Game"
// listener -> 0 (done).
i32 SaveGame_InGameInit(i32 state, GameSettings* settings);
// After a load: a loaded game (valid buffer, not a roster save) is resumed:
// the two user words checked, the unsaved-changes flag set, the HUD told,
// the set-up committed keeping the teams and the game start requested -> 1.
// Otherwise the mark is cleared -> 0. The loader has run every chunk's
// restore check on the loaded image before calling.
int SaveGame_ResumeLoadedGame(int rosterSave);
// Marks the game's save data changed (the pause's close).
void SaveGame_MarkDirty();

// One of the user-activity tests of a demonstration game: always 0 (the
// card layer's, save/memcard.cpp).
int MemCard_PollNone();
