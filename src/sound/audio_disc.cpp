// Header files read whole through the disc layer.
#include "disc/skyfs.h"
#include "sound/sound_local.h"

// Reads a disc file from its start into the caller's buffer and closes it again; a 5000-byte file
// with capacity 2048 yields its first 2048 bytes, and each failure yields 0.
u32 Audio_ReadHeader(const char* name, u8* out, u32 capacity) {
  const char* path = SkyFS_MakeDiscPath(name);
  if (!path[0]) return 0;
  const i32 size = SkyFS_GetFileSize(path);
  if (size <= 0) return 0;
  const int file = SkyFS_OpenFile(path, 0, 0);
  if (!file) return 0;
  const u32 want = static_cast<u32>(size) < capacity ? static_cast<u32>(size) : capacity;
  const i32 got = SkyFS_Read(file, 0, static_cast<i32>(want), out);
  SkyFS_CloseFile(file);
  return got > 0 ? static_cast<u32>(got) : 0;
}
