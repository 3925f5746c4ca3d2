// The loader: a queue of files to read asynchronously from the disc's
// archives, each turned into a scene-layer object by its reader; the
// synchronous stream readers the head loads share; and the movie files.
//
// Calling order of a load step: Loader_Reset, Loader_AddItem..., then
// Loader_Pump once per update step until it returns 0, then Loader_Close.
#pragma once

#include "resource/resource.h"

struct KitStream;

// (buffer, bytes read, dest, index): turns the read bytes into an object.
using LoaderReader = void (*)(void* buffer, u32 bytes, void* dest, i32 index);

// One queued file, allocated from the top of the game heap ("Loader Item").
struct LoaderItem {
  char dirName[128];  // the archive's path; empty when none was given
  char fileName[64];  // the entry in the archive
  void* buffer;       // destination of the raw read; null: the pump provides one
  u32 size;           // bytes to read
  u32 reserved;       // always 0
  void* dest;         // where the reader stores its result
  i32 index;          // index into dest for array readers
  LoaderReader reader;  // null: a raw read only
};

inline constexpr int LOADER_STATE_OPEN = 0;
inline constexpr int LOADER_STATE_PUMPING = 1;
inline constexpr int LOADER_STATE_DONE = 2;
inline constexpr int LOADER_STATE_CLOSED = -1;
inline constexpr int LOADER_REFUSED = -3;

// Empties the queue, pushes a game-heap mark, state open, no errors.
void Loader_Reset(ResourceManager* resources);
// -> 0, or -3 (nothing queued) when 80 items are queued or the state is not
// open. The names are cut to their fields.
int Loader_AddItem(ResourceManager* resources, const char* dirName, const char* fileName, void* buffer, u32 size,
                   void* dest, i32 index, LoaderReader reader);
// One step: -> 1 while items remain, 0 when every item has been worked
// (state done). An item whose archive cannot be opened, whose entry is
// absent or whose read the disc refuses ends at once with a message and
// counts as an error (Loader_GetErrorCount); it never waits for ever.
int Loader_Pump(ResourceManager* resources, int unused);
// State closed; the top of the game heap goes back to the queue's mark
// (items and temporary buffers go; what readers allocated below stays). -> 0.
int Loader_Close(ResourceManager* resources);
// 1 when an item of the queue has the file name (case-insensitive).
int Loader_IsQueued(ResourceManager* resources, const char* fileName);
// Items of the present queue that ended without their data.
int Loader_GetErrorCount(const ResourceManager* resources);

// Item readers.
void Loader_ReadModelItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadBallparkModelItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadClumpItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadAnimationItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadAnimationToItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadTexDictItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadWorldItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadNativeTextureItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadNativeTextureIntoDictItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadNamedModelItem(void* buffer, u32 bytes, void* dest, i32 index);
void Loader_ReadPinnedNamedModelItem(void* buffer, u32 bytes, void* dest, i32 index);

// Synchronous readers; null when the chunk is missing or refused.
// Clump (chunk 0x10); its atomics are flagged for rendering only (4).
KitClump* Resource_ReadClump(KitStream* stream);
KitClump* Resource_ReadClumpFromMemory(const void* data, u32 size);
KitAnimation* Resource_ReadAnimation(KitStream* stream);  // chunk 0x1B
// Dictionary (chunk 0x16); the stream is closed.
KitTexDictionary* Resource_ReadTexDictionary(KitStream* stream);
// One native texture with its extension chunks.
KitTexture* Resource_ReadNativeTexture(KitStream* stream);
KitTexture* Resource_ReadNativeTextureFromMemory(const void* data, u32 size);
// The texture of the clump's last material (walking every atomic's
// geometry's materials), null when none.
KitTexture* Resource_FindClumpTexture(KitClump* clump);

// A stream over entry `index` of an archive opened for direct reads.
// -> the entry's size, 0 when absent (the stream is then not set up).
u32 Resource_OpenEntryStream(int index, int dirHandle, KitStream* stream);

// Loads a movie file into a movie slot: its "mvdata.bin" into the game
// heap ("Movie data " + path), with its size, and, when entry 1 holds a dictionary, the
// dictionary. A file that cannot be opened leaves the slot empty, with a
// message.
void Resource_LoadMovie(ResourceManager* resources, const char* path, i32 slot);
