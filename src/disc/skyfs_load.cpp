// Loading a whole archive entry into game memory. Kept apart from the rest
// of the disc file system so that code which never loads into the game
// heap does not pull the heap in.
#include "base/mem.h"
#include "disc/skyfs_local.h"

void* SkyFS_LoadEntry(int dirHandle, const char* name, const char* memTag) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  const SkyFSDirEntry* e = SkyFS_LookupEntry(d, name);
  if (!e) return nullptr;
  u32 size = ReadLE32(&e->size);
  u64 offset = u64{d->base} + u64{ReadLE32(&e->startSector)} * SKYFS_SECTOR;
  void* buffer = Mem_Alloc(memTag, size, 0);
  if (offset > 0x7FFFFFFF || size > 0x7FFFFFFF) return nullptr;
  i32 got = SkyFS_Read(d->fileHandle, static_cast<i32>(offset), static_cast<i32>(size), buffer);
  SkyFS_Drain();
  return got ? buffer : nullptr;
}
