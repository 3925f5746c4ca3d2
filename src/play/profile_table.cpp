/*
 * Loads a table of fixed-size records and hands out pointers into its image. A load first empties
 * the table, checks the header against the entry's size, then reads the whole entry and checks it
 * again. Any refusal prints a message and leaves the table empty, so lookups return null.
 */
#include "play/profile_table.h"

#include <cstdio>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/statsfile.h"
#include "platform/sys.h"

const char* ProfileTable_Check(ProfileTable* t, const u8* data, u32 size) {
  const char* why = nullptr;
  if (!data || size < STATS_FILE_HEADER_SIZE) {
    why = "is shorter than its header";
  } else {
    // Dividing the space left avoids overflow in count times recordSize, which must not be 0. With
    // 100-byte records and size 250, 238 / 100 gives 2, so a count of 3 is refused.
    const u32 count = StatsFile_GetCount(data);
    if (count == 0)
      why = "holds no profile";
    else if (count > (size - STATS_FILE_HEADER_SIZE) / t->recordSize)
      why = ": its header counts more profiles than it holds";
  }
  if (!why) return nullptr;
  std::snprintf(t->refusal, sizeof t->refusal, "%s%s%s", t->entry, why[0] == ':' ? "" : " ", why);
  return t->refusal;
}

void ProfileTable_LoadFromMemory(ProfileTable* t, const u8* data, u32 size) {
  ProfileTable_Forget(t);
  if (const char* refused = ProfileTable_Check(t, data, size)) {
    Sys_Printf("%s: %s\n", refused, t->builtInNote);
    return;
  }
  // Points into data without copying, so data must outlive the table's use.
  t->records = data + STATS_FILE_HEADER_SIZE;
  t->count = StatsFile_GetCount(data);
}

void ProfileTable_Load(ProfileTable* t, int archive) {
  ProfileTable_Forget(t);
  const u32 size = SkyFS_GetEntrySize(archive, t->entry);
  if (size == 0) {
    Sys_Printf("%s is missing: %s\n", t->entry, t->builtInNote);
    return;
  }
  u8 header[STATS_FILE_HEADER_SIZE] = {};
  // A shorter entry skips this read; the check below refuses it by size.
  if (size >= STATS_FILE_HEADER_SIZE && !SkyFS_ReadEntryPart(archive, t->entry, header, 0, STATS_FILE_HEADER_SIZE)) {
    Sys_Printf("%s could not be read: %s\n", t->entry, t->builtInNote);
    return;
  }
  if (const char* refused = ProfileTable_Check(t, header, size)) {
    Sys_Printf("%s: %s\n", refused, t->builtInNote);
    return;
  }
  u8* image = static_cast<u8*>(Mem_Alloc(t->heapTag, size, 0));
  if (!SkyFS_ReadEntry(archive, t->entry, image, 0)) {
    Sys_Printf("%s could not be read: %s\n", t->entry, t->builtInNote);
    return;
  }
  ProfileTable_LoadFromMemory(t, image, size);
}

void ProfileTable_Forget(ProfileTable* t) {
  t->records = nullptr;
  t->count = 0;
}

const u8* ProfileTable_Record(const ProfileTable* t, i32 index) {
  if (!t->records) return nullptr;
  // Record 0 exists here because a kept table has count >= 1.
  const u32 record = index >= 0 && static_cast<u32>(index) < t->count ? static_cast<u32>(index) : 0;
  return t->records + record * t->recordSize;
}
