/*
 * Runs a queue of disc reads, one at a time, and turns the bytes that arrive into clumps,
 * animations, textures and worlds. Loader_Reset opens the queue, Loader_AddItem fills it,
 * Loader_Pump is called until it returns 0, and Loader_Close gives the memory back. When a read
 * lands, Loader_ReadDone hands the buffer to the item's reader, which stores the result at the
 * item's destination. The pump's position is a single shared state, so only one manager's queue
 * can run at a time. The synchronous readers serve the item readers and can also be called
 * directly, while movies bypass the queue.
 */
#include "resource/loader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "resource/resource_local.h"

namespace {

// What a read's completion needs; one record, since one read is
// outstanding at a time.
struct LoaderCompletion {
  void* buffer;
  void* dest;
  i32 index;
  LoaderReader reader;
  // Set by Loader_ReadDone and polled by Loader_Pump.
  i32 done;
};

// The pump's place in the queue: kept between calls, reset when the queue
// is done, reset or closed.
struct LoaderPumpState {
  i32 index;
  i32 subStep;  // 0 find the archive, 1 start the read, 2 wait
  i32 dirHandle;
  i32 mark;     // the temporary buffer's mark, -1 when none
  LoaderCompletion completion;
};
LoaderPumpState sPump = {0, 0, 0, -1, {}};

// "Movie data " + path, per slot (the heap keeps the tag's address).
char sMovieTags[RESOURCE_MOVIE_SLOTS][160];

// Copies at most size - 1 characters and always ends the string, so "abcde" into 4 bytes gives
// "abc". A null source gives an empty string; size must be at least 1.
void CopyCut(char* dst, size_t size, const char* src) {
  size_t n = src ? std::strlen(src) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(dst, src, n);
  dst[n] = 0;
}

// Folds only the letters A to Z; other bytes must match exactly.
int NoCaseEqual(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (ca != cb) return 0;
    if (!ca) return 1;
  }
}

void Loader_ReadDone(void* userData, i32 bytes, i32 status) {
  auto* c = static_cast<LoaderCompletion*>(userData);
  // The reader runs inside the completion, and only for a read that succeeded. A negative byte
  // count reaches it as 0.
  if (status == 0 && c->reader) c->reader(c->buffer, bytes > 0 ? static_cast<u32>(bytes) : 0, c->dest, c->index);
  // Set last and for every status: the pump frees the temporary buffer once it sees this, so the
  // reader must be finished by then, and a failed read must not hold up the queue.
  c->done = 1;
}

// Leaves the index alone: FinishItem steps it on, while reset, close and the end of the queue set
// it to 0.
void ResetPump() {
  sPump.subStep = 0;
  sPump.dirHandle = 0;
  sPump.mark = -1;
  sPump.completion = LoaderCompletion{};
}

// Ends the present item: its temporary buffer goes, the pump moves on.
// Only the top goes back: what the item's reader took from the bottom of
// the heap stays, as it does when the queue is closed.
void FinishItem() {
  // No mark was pushed for an item that brought its own buffer, and popping here would then take
  // the queue's own mark.
  if (sPump.mark != -1) Mem_PopMarkTop();
  ResetPump();
  ++sPump.index;
}

// One bad item does not stop the queue. The item is no longer current afterwards, so the pump
// starts its loop again after each call.
void FailItem(ResourceManager* r, const LoaderItem* item, const char* why) {
  Sys_Warnf("Loader: \"%s\" of \"%s\" not loaded: %s\n", item->fileName, item->dirName, why);
  ++r->loaderErrors;
  FinishItem();
}

KitAtomic* RenderOnly(KitAtomic* atomic, void*) {
  Kit_AtomicSetFlags(atomic, KIT_ATOMIC_RENDER);
  return atomic;
}

// Each textured material overwrites the result, so the last one wins; a material without a texture
// leaves the earlier find in place.
KitMaterial* LastTexture(KitMaterial* material, void* data) {
  if (KitTexture* t = Kit_MaterialGetTexture(material)) *static_cast<KitTexture**>(data) = t;
  return material;
}
KitAtomic* LastTextureOfAtomic(KitAtomic* atomic, void* data) {
  if (KitGeometry* g = Kit_AtomicGetGeometry(atomic)) Kit_GeometryForAllMaterials(g, LastTexture, data);
  return atomic;
}

// Entry streams: reads through the disc file system by entry name.
struct EntryFile {
  int dir;
  char name[SKYFS_DIR_NAME_SIZE + 1];
  u32 size;
  u32 position;
};
// All or nothing: it returns the full count or 0, and the position moves only when the read
// succeeded.
u32 EntryRead(void* file, void* dst, u32 bytes) {
  auto* e = static_cast<EntryFile*>(file);
  if (bytes == 0) return 0;
  if (!SkyFS_ReadEntryPart(e->dir, e->name, dst, static_cast<i32>(e->position), static_cast<i32>(bytes))) return 0;
  e->position += bytes;
  return bytes;
}
int EntrySeek(void* file, i32 offset, int whence) {
  auto* e = static_cast<EntryFile*>(file);
  i64 base = whence == 0 ? 0 : whence == 1 ? e->position : e->size;
  // Worked out in 64 bits so that a negative offset cannot wrap: size 100, from the end, offset
  // -10 gives 90. The end itself is a valid position; anything outside fails and leaves the
  // position as it was.
  i64 p = base + offset;
  if (p < 0 || p > e->size) return -1;
  e->position = static_cast<u32>(p);
  return 0;
}
i32 EntryTell(void* file) { return static_cast<i32>(static_cast<EntryFile*>(file)->position); }
i32 EntrySize(void* file) { return static_cast<i32>(static_cast<EntryFile*>(file)->size); }
int EntryClose(void* file) {
  delete static_cast<EntryFile*>(file);
  return 0;
}
// Entry streams start from a record that Resource_OpenEntryStream has already filled in, so
// opening by name is not supported.
void* EntryOpen(const char*, const char*) { return nullptr; }
const KitFileInterface kEntryFiles = {EntryOpen, EntryClose, EntryRead, EntrySeek, EntryTell, EntrySize};

}  // namespace

// ---------------------------------------------------------------------------
// Queue
// ---------------------------------------------------------------------------

void Loader_Reset(ResourceManager* r) {
  for (LoaderItem*& item : r->loaderItems) item = nullptr;
  // Pushed before any item is allocated, so that the last pop in Loader_Close releases them all.
  // Each reset therefore needs its close.
  r->loaderMark = Mem_PushMark();
  r->loaderCount = 0;
  r->loaderState = LOADER_STATE_OPEN;
  r->loaderErrors = 0;
  sPump.index = 0;
  ResetPump();
}

int Loader_AddItem(ResourceManager* r, const char* dirName, const char* fileName, void* buffer, u32 size, void* dest,
                   i32 index, LoaderReader reader) {
  // Items are taken only between reset and the first pump call.
  if (r->loaderCount >= LOADER_MAX_ITEMS || r->loaderState != LOADER_STATE_OPEN) return LOADER_REFUSED;
  auto* item = static_cast<LoaderItem*>(Mem_AllocTop("Loader Item", sizeof(LoaderItem), 0));
  // Both names are copied, so the caller's strings need not outlive the call. Names that are too
  // long are cut.
  CopyCut(item->dirName, sizeof item->dirName, dirName);
  CopyCut(item->fileName, sizeof item->fileName, fileName);
  // A null buffer asks the pump to find the size and allocate a temporary one; the size given here
  // then gets replaced.
  item->buffer = buffer;
  item->size = size;
  item->reserved = 0;
  item->dest = dest;
  item->index = index;
  item->reader = reader;
  r->loaderItems[r->loaderCount++] = item;
  return 0;
}

// Returns 1 while a read is under way and 0 when the queue is done. The sub-step is kept between
// calls, so the next call takes up the same item where this one left it; one call can finish
// several items.
int Loader_Pump(ResourceManager* r, int) {
  r->loaderState = LOADER_STATE_PUMPING;
  while (sPump.index < r->loaderCount) {
    LoaderItem* item = r->loaderItems[sPump.index];
    if (sPump.subStep == 0) {
      // An archive that is already open is used again. The pump does not close the ones it opens,
      // so later items of the same archive find them here.
      int h = SkyFS_FindOpenDir(item->dirName);
      if (h <= 0) h = item->dirName[0] ? SkyFS_OpenDir(item->dirName, 1) : 0;
      sPump.dirHandle = h > 0 ? h : 0;
      // An archive that cannot be opened would leave the read unqueued and
      // the set waiting for ever.
      if (item->dirName[0] && !sPump.dirHandle) {
        FailItem(r, item, "the archive cannot be opened");
        continue;
      }
      sPump.subStep = 1;
    }
    if (sPump.subStep == 1) {
      if (!item->buffer) {
        u32 size = sPump.dirHandle ? SkyFS_GetEntrySize(sPump.dirHandle, item->fileName)
                                   : static_cast<u32>(SkyFS_GetFileSize(item->fileName));
        if (size == 0) {
          FailItem(r, item, "no such entry");
          continue;
        }
        // Rounded up to whole sectors, so the buffer is at least as large as the entry.
        size = (size + SKYFS_SECTOR - 1) / SKYFS_SECTOR * SKYFS_SECTOR;
        // Must come before the allocation, so that popping the mark in FinishItem frees the
        // buffer.
        sPump.mark = Mem_PushMark();
        auto block = reinterpret_cast<std::uintptr_t>(Mem_AllocTop("Temp Buffer for Loading", size + 64, 0));
        // Aligned up to 64 bytes: a block at 0x1010 gives a buffer at 0x1040. The step is at most
        // 63 bytes, which the extra 64 cover. The block's own address is not needed again, since
        // the mark frees it.
        item->buffer = reinterpret_cast<void*>((block + 63) & ~static_cast<std::uintptr_t>(63));
        item->size = size;
      }
      // Filled in before the read is queued, because the completion works from it. It is part of
      // the static state and so outlives this call.
      sPump.completion = LoaderCompletion{item->buffer, item->dest, item->index, item->reader, 0};
      int queued = sPump.dirHandle ? SkyFS_ReadEntry(sPump.dirHandle, item->fileName, item->buffer, item->size,
                                                     &sPump.completion, Loader_ReadDone, SKYFS_QUEUE_NORMAL)
                                   : 0;
      if (!queued) {
        FailItem(r, item, "the disc refused the read");
        continue;
      }
      sPump.subStep = 2;
    }
    // Sub-step 2: wait for the completion.
    if (!SkyFS_ServiceQueue() && !sPump.completion.done) {
      // Reached only when the read has not completed; one that finished before the disc stopped
      // still counts.
      FailItem(r, item, "the disc stopped");
      continue;
    }
    if (!sPump.completion.done) return 1;
    FinishItem();
  }
  sPump.index = 0;
  ResetPump();
  r->loaderState = LOADER_STATE_DONE;
  return 0;
}

// Can end the queue at any point. Waiting for a read also runs its reader, so a destination may
// still be filled in during this call.
int Loader_Close(ResourceManager* r) {
  // A read still under way writes into a buffer that is about to go: let
  // it land first.
  if (sPump.subStep == 2 && !sPump.completion.done) SkyFS_Drain();
  // The present item's mark lies inside the queue's, so it has to go first; the pop further down
  // then releases the items.
  if (sPump.mark != -1) Mem_PopMarkTop();
  sPump.index = 0;
  ResetPump();
  r->loaderState = LOADER_STATE_CLOSED;
  Mem_PopMarkTop();
  return 0;
}

// Compares file names without regard to case or archive, so equal names in two archives match.
// Items that have already been read still count.
int Loader_IsQueued(ResourceManager* r, const char* fileName) {
  if (!fileName) return 0;
  for (i32 i = 0; i < r->loaderCount; ++i)
    if (r->loaderItems[i] && NoCaseEqual(r->loaderItems[i]->fileName, fileName)) return 1;
  return 0;
}

int Loader_GetErrorCount(const ResourceManager* r) { return r->loaderErrors; }

// ---------------------------------------------------------------------------
// Synchronous readers
// ---------------------------------------------------------------------------

KitClump* Resource_ReadClump(KitStream* stream) {
  u32 length;
  if (!Kit_StreamFindChunk(stream, KIT_CHUNK_CLUMP, &length, nullptr)) return nullptr;
  KitClump* clump = Kit_ClumpStreamRead(stream, length);
  // Replaces whatever flags the atomics had with the render flag alone.
  if (clump) Kit_ClumpForAllAtomics(clump, RenderOnly, nullptr);
  return clump;
}

KitClump* Resource_ReadClumpFromMemory(const void* data, u32 size) {
  KitStream s;
  Kit_StreamInitMemory(&s, data, size);
  return Resource_ReadClump(&s);
}

KitAnimation* Resource_ReadAnimation(KitStream* stream) {
  u32 length;
  if (!Kit_StreamFindChunk(stream, KIT_CHUNK_ANIMATION, &length, nullptr)) return nullptr;
  return Kit_AnimationStreamRead(stream, length);
}

KitTexDictionary* Resource_ReadTexDictionary(KitStream* stream) {
  u32 length;
  KitTexDictionary* dict = nullptr;
  if (Kit_StreamFindChunk(stream, KIT_CHUNK_TEXDICT, &length, nullptr)) dict = Kit_TexDictStreamRead(stream, length);
  // Closed here on success and failure alike, so callers must not close it again. The clump,
  // animation and native texture readers leave the stream open.
  Kit_StreamClose(stream);
  return dict;
}

KitTexture* Resource_ReadNativeTexture(KitStream* stream) {
  u32 length;
  if (!Kit_StreamFindChunk(stream, KIT_CHUNK_NATIVE_TEXTURE, &length, nullptr)) return nullptr;
  return Kit_TextureStreamReadNative(stream, length);
}

KitTexture* Resource_ReadNativeTextureFromMemory(const void* data, u32 size) {
  KitStream s;
  Kit_StreamInitMemory(&s, data, size);
  return Resource_ReadNativeTexture(&s);
}

KitTexture* Resource_FindClumpTexture(KitClump* clump) {
  KitTexture* t = nullptr;
  if (clump) Kit_ClumpForAllAtomics(clump, LastTextureOfAtomic, &t);
  return t;
}

// Returns the entry's size, or 0 for a bad index or an empty entry, in which case the stream is
// not set up. After success the caller has to close the stream.
u32 Resource_OpenEntryStream(int index, int dirHandle, KitStream* stream) {
  if (index < 0 || index >= SkyFS_GetEntryCount(dirHandle)) return 0;
  // On the heap because the stream goes on using it after this function returns; EntryClose
  // deletes it.
  auto* e = new EntryFile{dirHandle, {}, 0, 0};
  if (!SkyFS_GetEntryByIndex(dirHandle, index, e->name, &e->size) || e->size == 0) {
    delete e;
    return 0;
  }
  Kit_StreamInitFile(stream, &kEntryFiles, e, 0, e->size, 1);
  return e->size;
}

// ---------------------------------------------------------------------------
// Item readers
// ---------------------------------------------------------------------------

void Loader_ReadModelItem(void* buffer, u32 bytes, void* dest, i32 index) {
  KitClump* clump = Resource_ReadClumpFromMemory(buffer, bytes);
  // Stored even when the clump could not be read, so a bad file leaves null in the slot and not an
  // older pointer.
  static_cast<KitClump**>(dest)[index] = clump;
  Resource_HookModelSkin(clump, index);
}

void Loader_ReadBallparkModelItem(void* buffer, u32 bytes, void* dest, i32 index) {
  // A memory stream always opens, so this reads like any model.
  Loader_ReadModelItem(buffer, bytes, dest, index);
}

void Loader_ReadClumpItem(void* buffer, u32 bytes, void* dest, i32) {
  KitStream s;
  Kit_StreamInitMemory(&s, buffer, bytes);
  u32 length;
  KitClump* clump = nullptr;
  // Reads the chunk directly and not through Resource_ReadClump, so the atomics keep the flags
  // they were read with.
  if (Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr)) clump = Kit_ClumpStreamRead(&s, length);
  *static_cast<KitClump**>(dest) = clump;
}

void Loader_ReadAnimationItem(void* buffer, u32 bytes, void* dest, i32 index) {
  KitStream s;
  Kit_StreamInitMemory(&s, buffer, bytes);
  static_cast<KitAnimation**>(dest)[index] = Resource_ReadAnimation(&s);
}

void Loader_ReadAnimationToItem(void* buffer, u32 bytes, void* dest, i32) {
  KitStream s;
  Kit_StreamInitMemory(&s, buffer, bytes);
  *static_cast<KitAnimation**>(dest) = Resource_ReadAnimation(&s);
}

void Loader_ReadTexDictItem(void* buffer, u32 bytes, void* dest, i32 index) {
  KitStream s;
  Kit_StreamInitMemory(&s, buffer, bytes);
  static_cast<KitTexDictionary**>(dest)[index] = Resource_ReadTexDictionary(&s);
}

void Loader_ReadWorldItem(void* buffer, u32 bytes, void* dest, i32) {
  KitStream s;
  Kit_StreamInitMemory(&s, buffer, bytes);
  u32 length;
  KitWorld* world = nullptr;
  if (Kit_StreamFindChunk(&s, KIT_CHUNK_WORLD, &length, nullptr)) world = Kit_WorldStreamRead(&s, length);
  *static_cast<KitWorld**>(dest) = world;
}

void Loader_ReadNativeTextureItem(void* buffer, u32 bytes, void* dest, i32 index) {
  KitTexture* t = Resource_ReadNativeTextureFromMemory(buffer, bytes);
  // A failed read keeps the texture that was in the slot, unlike the model, animation and
  // dictionary readers, which store null.
  if (t) static_cast<KitTexture**>(dest)[index] = t;
}

void Loader_ReadNativeTextureIntoDictItem(void* buffer, u32 bytes, void* dest, i32 index) {
  KitTexture* t = Resource_ReadNativeTextureFromMemory(buffer, bytes);
  if (!t) return;
  // Looked up when the read completes and not when it is queued, so the dictionary may come from
  // an earlier item of the same queue.
  KitTexDictionary* dict = static_cast<KitTexDictionary**>(dest)[index];
  // With no dictionary to take it the texture would be lost.
  if (dict) Kit_TexDictAddTexture(dict, t);
  else Kit_TextureDestroy(t);
}

void Loader_ReadNamedModelItem(void* buffer, u32 bytes, void* dest, i32) {
  auto* entry = static_cast<NamedModelEntry*>(dest);
  KitClump* clump = Resource_ReadClumpFromMemory(buffer, bytes);
  // A failed read leaves the entry's clump and texture as they were.
  if (!clump) return;
  Look_HookSkinAtomics(clump);
  entry->clump = clump;
  entry->texture = Resource_FindClumpTexture(clump);
}

void Loader_ReadPinnedNamedModelItem(void* buffer, u32 bytes, void* dest, i32 index) {
  Loader_ReadNamedModelItem(buffer, bytes, dest, index);
  // Set whether or not a model was read.
  static_cast<NamedModelEntry*>(dest)->useCount = 1;
}

// ---------------------------------------------------------------------------
// Movies
// ---------------------------------------------------------------------------

void Resource_LoadMovie(ResourceManager* r, const char* path, i32 slot) {
  ResourceMovieSlot* m = Resource_GetMovieSlot(r, slot);
  if (!m) return;
  // Opened before the slot's earlier content is touched, so a missing file leaves that content in
  // place.
  int h = SkyFS_OpenDir(path, 0);
  if (!h) {
    Sys_Warnf("Resource: the movie file %s cannot be opened\n", path);
    return;
  }
  // A dictionary of an earlier load of the slot would otherwise be lost.
  if (m->texDict && !Resource_ReleaseMovie(r, slot)) {
    // The earlier movie could not be released and keeps the slot; only the archive just opened is
    // given up.
    SkyFS_CloseDir(h);
    return;
  }
  std::snprintf(sMovieTags[slot], sizeof sMovieTags[slot], "Movie data %s", path);
  m->data = SkyFS_LoadEntry(h, "mvdata.bin", sMovieTags[slot]);
  m->size = m->data ? SkyFS_GetEntrySize(h, "mvdata.bin") : 0;
  if (!m->data) Sys_Warnf("Resource: the movie file %s has no \"mvdata.bin\"\n", path);
  m->texDict = nullptr;
  KitStream s;
  // The texture dictionary is the archive's entry with index 1. Without it texDict stays null, and
  // the movie data already loaded is kept.
  if (Resource_OpenEntryStream(1, h, &s)) {
    u32 length;
    if (Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr)) m->texDict = Kit_TexDictStreamRead(&s, length);
    // Comes before the archive is closed, because the stream reads through its handle.
    Kit_StreamClose(&s);
  }
  SkyFS_CloseDir(h);
}
