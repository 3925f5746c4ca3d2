#include "disc/ini_load.h"

#include <algorithm>
#include <cstring>

#include "base/mem.h"
#include "disc/skyfs.h"

IniFile* Ini_Load(const char* name, int dirHandle) {
  if (!name) return nullptr;
  IniFile* ini = static_cast<IniFile*>(Mem_Alloc("IniFile", sizeof(IniFile), 0));
  std::memset(ini, 0, sizeof(IniFile));
  size_t n = std::min(std::strlen(name), sizeof(ini->name) - 1);
  std::memcpy(ini->name, name, n);
  ini->name[n] = '\0';
  u32 size = SkyFS_GetEntrySize(dirHandle, name);
  if (size == 0 || size > 0x7FFFF800) return nullptr;
  // Whole sectors: a queued read brings the entry's last sector complete.
  u32 rounded = (size + SKYFS_SECTOR - 1) / SKYFS_SECTOR * SKYFS_SECTOR;
  char* text = static_cast<char*>(Mem_Alloc("IniFile", rounded, 0));
  int ok = SkyFS_ReadEntry(dirHandle, name, text, rounded, nullptr, nullptr, SKYFS_QUEUE_PRIORITY);
  // A text that did not arrive is not parsed: its bytes are whatever the
  // heap held.
  if (!ok || !SkyFS_Drain()) return nullptr;
  ini->textLength = static_cast<i32>(size);
  ini->text = text;
  Ini_Parse(ini, text, static_cast<i32>(size));
  return ini;
}
