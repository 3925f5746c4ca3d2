// The CD file system: disc files opened by path through the path cache,
// read at once or started and polled while the game runs. It stands where
// the graphics kit's CD file system stands on the console: every
// SkyFS_OpenFile goes through it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "disc/skyfs_local.h"
#include "platform/cdvd.h"

struct CdFsFile {
  bool inUse;
  int mode;        // CDFS_MODE_* as opened
  const IsoPathEntry* entry;
  i64 position;
  i64 size;        // sector count x 2048
  // The asynchronous read under way, if any. A read that does not start
  // and end on sector boundaries goes through `bounce` and is copied out
  // when it completes.
  bool reading;
  int status;
  u8* dst;
  u32 length;
  u32 skip;        // bytes of the first bounced sector before the data
  std::vector<u8> bounce;
};

namespace {

// The open files: cleared by CdFs_CloseAll (SkyFS_Init).
CdFsFile sFiles[CDFS_MAX_OPEN];

u64 FirstByte(const CdFsFile* f) { return f->entry->firstSector * SKYFS_SECTOR; }

// Reads now, from the byte `position` of a file whose data starts at
// `firstByte` and is `size` bytes long (cut at its end). -> bytes read.
i32 ReadAt(u64 firstByte, i64 size, i64 position, void* dst, u32 length) {
  if (!dst || position < 0 || position >= size) return 0;
  i64 n = std::min<i64>(length, size - position);
  u64 start = firstByte + static_cast<u64>(position);
  u64 end = start + static_cast<u64>(n);
  u8* out = static_cast<u8*>(dst);
  u8 sector[SKYFS_SECTOR];
  u64 at = start;
  while (at < end) {
    u64 lsn = at / SKYFS_SECTOR;
    u32 in = static_cast<u32>(at % SKYFS_SECTOR);
    if (in == 0 && end - at >= SKYFS_SECTOR) {
      // Whole sectors straight into the destination.
      u64 whole = (end - at) / SKYFS_SECTOR;
      if (lsn > 0xFFFFFFFFull || whole > 0xFFFFFFFFull ||
          !Cdvd_ReadSectors(static_cast<u32>(lsn), static_cast<u32>(whole), out + (at - start)))
        break;
      at += whole * SKYFS_SECTOR;
      continue;
    }
    if (lsn > 0xFFFFFFFFull || !Cdvd_ReadSectors(static_cast<u32>(lsn), 1, sector)) break;
    u64 take = std::min<u64>(SKYFS_SECTOR - in, end - at);
    std::memcpy(out + (at - start), sector + in, static_cast<size_t>(take));
    at += take;
  }
  return static_cast<i32>(at - start);
}

}  // namespace

bool CdFs_NormalisePath(const char* path, char* out, size_t outSize) {
  if (!path || outSize < 3) return false;
  const char* colon = std::strchr(path, ':');
  if (colon) {
    path = colon + 1;
    if (*path == '\\' || *path == '/') ++path;
  }
  while (*path == '\\' || *path == '/') ++path;
  size_t n = 0;
  for (; *path; ++path) {
    if (n + 1 >= outSize) return false;
    out[n++] = *path == '/' ? '\\' : *path;
  }
  out[n] = '\0';
  if (!std::strstr(out, ";1")) {
    if (n + 3 > outSize) return false;
    std::memcpy(out + n, ";1", 3);
  }
  return true;
}

CdFsFile* CdFs_Open(const char* path, int mode) {
  if (!(mode & CDFS_MODE_READ) || (mode & CDFS_MODE_WRITE)) return nullptr;  // the disc is read-only
  char name[SKYFS_PATH_SIZE + 4];
  if (!CdFs_NormalisePath(path, name, sizeof(name))) return nullptr;
  const IsoPathEntry* entry = IsoCache_Find(name);
  if (!entry) return nullptr;
  for (CdFsFile& f : sFiles) {
    if (f.inUse) continue;
    f.inUse = true;
    f.mode = mode;
    f.entry = entry;
    f.position = 0;
    f.size = i64{entry->sectorCount} * SKYFS_SECTOR;
    f.reading = false;
    f.status = CDVD_STATUS_COMPLETE;
    return &f;
  }
  return nullptr;
}

void CdFs_Close(CdFsFile* file) {
  if (!file) return;
  // A read still under way finishes into the file's own buffer or its
  // destination before the record is reused.
  if (file->reading) {
    CdFs_WaitFile(file);
    CdFs_PollFile(file);
  }
  file->inUse = false;
  file->entry = nullptr;
  file->reading = false;
  file->bounce.clear();
  file->bounce.shrink_to_fit();
}

void CdFs_CloseAll() {
  for (CdFsFile& f : sFiles)
    if (f.inUse) CdFs_Close(&f);
}

i64 CdFs_GetSize(const CdFsFile* file) { return file ? file->size : 0; }
int CdFs_IsAsync(const CdFsFile* file) { return file && (file->mode & CDFS_MODE_ASYNC) ? 1 : 0; }

i32 CdFs_Read(CdFsFile* file, void* dst, u32 length) {
  if (!file || !dst || file->position >= file->size) return 0;
  const i32 got = ReadAt(FirstByte(file), file->size, file->position, dst, length);
  file->position += got;
  return got;
}

i64 CdFs_Seek(CdFsFile* file, i64 offset, int whence) {
  if (!file) return -1;
  i64 base;
  switch (whence) {
    case 0: base = 0; break;
    case 1: base = file->position; break;
    case 2: base = file->size; break;
    default: return -1;
  }
  i64 pos = base + offset;
  if (pos < 0 || pos > file->size) return -1;
  file->position = pos;
  return pos;
}

i64 CdFs_StartRead(CdFsFile* file, void* dst, u32 length) {
  if (!file || !dst || file->reading) return -1;
  i64 n = file->position >= file->size ? 0 : std::min<i64>(length, file->size - file->position);
  u64 start = FirstByte(file) + static_cast<u64>(file->position);
  u64 firstLsn = start / SKYFS_SECTOR;
  u64 end = start + static_cast<u64>(n);
  u64 sectors = (end + SKYFS_SECTOR - 1) / SKYFS_SECTOR - firstLsn;
  file->dst = static_cast<u8*>(dst);
  file->length = static_cast<u32>(n);
  file->skip = static_cast<u32>(start % SKYFS_SECTOR);
  file->position += n;
  file->reading = true;
  file->status = CDVD_STATUS_READING;
  if (n == 0) {
    file->reading = false;
    file->status = CDVD_STATUS_COMPLETE;
    return 0;
  }
  void* target = dst;
  if (file->skip != 0 || n % SKYFS_SECTOR != 0) {
    file->bounce.resize(static_cast<size_t>(sectors) * SKYFS_SECTOR);
    target = file->bounce.data();
  } else {
    file->bounce.clear();
  }
  if (firstLsn > 0xFFFFFFFFull || !Cdvd_StartRead(static_cast<u32>(firstLsn), static_cast<u32>(sectors), target)) {
    file->reading = false;
    file->position -= n;
    file->status = CDVD_STATUS_COMPLETE;
    return -1;
  }
  return n;
}

int CdFs_PollFile(CdFsFile* file) {
  if (!file) return CDVD_STATUS_COMPLETE;
  if (!file->reading) return file->status;
  int r = Cdvd_PollRead();
  if (r == CDVD_STATUS_READING) return r;
  file->reading = false;
  if (r == CDVD_STATUS_COMPLETE || r == CDVD_STATUS_IDLE) {
    if (!file->bounce.empty()) std::memcpy(file->dst, file->bounce.data() + file->skip, file->length);
    file->status = CDVD_STATUS_COMPLETE;
  } else {
    file->status = r;
  }
  return file->status;
}

void CdFs_WaitFile(CdFsFile* file) {
  if (file && file->reading) Cdvd_WaitRead();
}

int CdFs_GetStatus() { return Cdvd_GetStatus(); }

int SkyFS_FindFileExtent(const char* path, SkyFSExtent* out) {
  char name[SKYFS_PATH_SIZE + 4];
  if (!out || !CdFs_NormalisePath(path, name, sizeof(name))) return 0;
  const IsoPathEntry* entry = IsoCache_Find(name);
  if (!entry) return 0;
  out->firstSector = entry->firstSector;
  out->size = i64{entry->sectorCount} * SKYFS_SECTOR;
  return 1;
}

i32 SkyFS_ReadExtent(const SkyFSExtent& file, i64 offset, i32 length, void* dst) {
  if (length <= 0) return 0;
  return ReadAt(file.firstSector * SKYFS_SECTOR, file.size, offset, dst, static_cast<u32>(length));
}
