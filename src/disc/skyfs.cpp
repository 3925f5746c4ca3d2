// The disc file system's start-up, open-file slots and ".dir" archives.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/list.h"
#include "disc/skyfs_local.h"
#include "platform/iop.h"
#include "platform/sys.h"

namespace {

// Attempts at loading an I/O-processor module before the start-up gives
// up. On the console a failed load is retried for ever (a slow drive
// eventually answers); a module missing from a disc image never appears,
// so the host stops with a message instead of hanging.
constexpr int IOP_LOAD_ATTEMPTS = 10;

// The boot directory: set once by the start-up, kept for the run.
const char* sBootDir = "";

// The four open-file slots and three archive slots: reset by SkyFS_Init.
SkyFSFileSlot sFileSlots[SKYFS_FILE_SLOTS];
SkyFSDir sDirs[SKYFS_DIR_SLOTS];
// One static area carved into the three slots' entry arrays, in slot order.
SkyFSDirEntry sDirEntryArea[SKYFS_DIR_ENTRY_AREA];
constexpr int kDirCapacity[SKYFS_DIR_SLOTS] = {SKYFS_DIR_CAPACITY_0, SKYFS_DIR_CAPACITY_1,
                                               SKYFS_DIR_CAPACITY_2};

// Entry names: at most 24 characters, bit 5 of every byte cleared (so case
// does not matter); the compare ends at the first difference, at a byte
// that is 0 once cleared (NUL or blank) or after 24 characters.
bool EntryNameEqual(const char* want, const char* stored) {
  for (u32 i = 0; i < SKYFS_DIR_NAME_SIZE; ++i) {
    u8 a = static_cast<u8>(want[i]) & 0xDF;
    u8 b = static_cast<u8>(stored[i]) & 0xDF;
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void SkyFS_SetBootDir(const char* text) { sBootDir = text ? text : ""; }
const char* SkyFS_GetBootDir() { return sBootDir; }

int SkyFS_LoadIopModule(const char* name, int argLength, const char* args, int noRetry) {
  char path[256];
  int prefix = std::snprintf(path, sizeof(path), "%sIOP\\", sBootDir);
  std::snprintf(path + std::min<int>(prefix, sizeof(path) - 1), sizeof(path) - std::min<int>(prefix, sizeof(path) - 1),
                "%s", name ? name : "");
  for (char* c = path + std::min<int>(prefix, sizeof(path) - 1); *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  for (int attempt = 1;; ++attempt) {
    // The module must be on the disc; the host records the load and runs
    // nothing.
    char discName[SKYFS_PATH_SIZE + 4];
    int id = -1;
    if (CdFs_NormalisePath(path, discName, sizeof(discName)) && IsoCache_Find(discName))
      id = Iop_LoadModule(path, argLength, args);
    if (id >= 0) return id;
    Sys_Printf("Can't load module %s\n", name ? name : "");
    if (noRetry) return id;
    if (attempt >= IOP_LOAD_ATTEMPTS) {
      Sys_Warnf("The module %s is not on the disc (%s); the program stops.\n", name ? name : "", path);
      Sys_Halt("I/O-processor module missing from the disc");
    }
  }
}

const char* SkyFS_MakeDiscPath(const char* name) {
  static char sPath[256];
  if (!name) name = "";
  size_t bootLen = std::strlen(sBootDir);
  size_t nameLen = std::strlen(name);
  if (bootLen + nameLen + 1 > sizeof(sPath)) {
    sPath[0] = '\0';
    return sPath;
  }
  std::memcpy(sPath, sBootDir, bootLen);
  for (size_t i = 0; i <= nameLen; ++i) {
    char c = name[i];
    sPath[bootLen + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return sPath;
}

void SkyFS_ResetSlots() {
  CdFs_CloseAll();
  for (SkyFSFileSlot& s : sFileSlots) s = SkyFSFileSlot{nullptr, SKYFS_FILE_CLOSED, 0};
  int next = 0;
  for (int i = 0; i < SKYFS_DIR_SLOTS; ++i) {
    SkyFSDir& d = sDirs[i];
    d = SkyFSDir{};
    d.parent = -1;
    d.capacity = kDirCapacity[i];
    d.entries = sDirEntryArea + next;
    next += kDirCapacity[i];
  }
}

int SkyFS_Init() {
  SkyFS_ResetSlots();
  SkyFS_ResetQueues();
  SkyFS_ResetService();
  // The CD file system needs no registration on the host: it is the only
  // file system and is always the default one.
  return 1;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Handles outside 3..6 name no slot: callers pass valid handles, and an
// invalid one is refused rather than indexing past the table.
SkyFSFileSlot* SkyFS_GetFileSlot(int fileHandle) {
  if (fileHandle < 3 || fileHandle >= 3 + SKYFS_FILE_SLOTS) return nullptr;
  return &sFileSlots[fileHandle - 3];
}

int SkyFS_FileSlotIndex(const SkyFSFileSlot* slot) {
  for (int i = 0; i < SKYFS_FILE_SLOTS; ++i)
    if (&sFileSlots[i] == slot) return i;
  return -1;
}

int SkyFS_OpenFile(const char* path, int mode, int queued) {
  int index = -1;
  for (int i = 0; i < SKYFS_FILE_SLOTS; ++i)
    if (!sFileSlots[i].kitFile) {
      index = i;
      break;
    }
  if (index < 0) return 0;
  int kitMode = mode == 0 ? CDFS_MODE_READ : mode == 1 ? CDFS_MODE_WRITE : CDFS_MODE_READ | CDFS_MODE_WRITE;
  if (queued) kitMode |= CDFS_MODE_ASYNC;
  CdFsFile* f = CdFs_Open(path, kitMode);
  SkyFSFileSlot& s = sFileSlots[index];
  if (!f) {
    s.state = SKYFS_FILE_CLOSED;
    return 0;
  }
  s.kitFile = f;
  s.state = SKYFS_FILE_OPEN;
  s.outstanding = 0;
  return index + 3;
}

void SkyFS_CloseFile(int fileHandle) {
  SkyFSFileSlot* s = SkyFS_GetFileSlot(fileHandle);
  if (!s) return;
  SkyFS_Drain();
  CdFs_Close(s->kitFile);
  s->kitFile = nullptr;
  s->state = SKYFS_FILE_CLOSED;
  if (s->outstanding) {
    SkyFS_CancelFileRequests(s);
    s->outstanding = 0;
  }
}

void SkyFS_Seek(int fileHandle, i32 offset, int whence) {
  SkyFSFileSlot* s = SkyFS_GetFileSlot(fileHandle);
  if (s && s->kitFile) CdFs_Seek(s->kitFile, offset, whence);
}

i32 SkyFS_Read(int fileHandle, i32 offset, i32 length, void* dst, void* userData, SkyFSCallback callback,
               int queue) {
  SkyFSFileSlot* s = SkyFS_GetFileSlot(fileHandle);
  if (!s || !s->kitFile) return 0;
  if (CdFs_IsAsync(s->kitFile))
    return SkyFS_QueueFileRead(fileHandle, offset, length, dst, userData, callback, queue);
  if (offset != -1 && CdFs_Seek(s->kitFile, offset, 0) < 0) return 0;
  i32 got = length > 0 ? CdFs_Read(s->kitFile, dst, static_cast<u32>(length)) : 0;
  if (callback) callback(userData, got, 0);
  return got;
}

i32 SkyFS_GetFileSize(const char* path) {
  CdFsFile* f = CdFs_Open(path, CDFS_MODE_READ);
  if (!f) return 0;
  i64 size = CdFs_GetSize(f);
  CdFs_Close(f);
  return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<i32>(size);
}

int SkyFS_AllFileSlotsBusy() {
  for (const SkyFSFileSlot& s : sFileSlots)
    if (!s.kitFile) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Archives
// ---------------------------------------------------------------------------

SkyFSDir* SkyFS_GetDir(int dirHandle) {
  if (dirHandle < 1 || dirHandle > SKYFS_DIR_SLOTS) return nullptr;
  return &sDirs[dirHandle - 1];
}

static i64 FileSizeOf(int fileHandle) {
  SkyFSFileSlot* s = SkyFS_GetFileSlot(fileHandle);
  return s && s->kitFile ? CdFs_GetSize(s->kitFile) : 0;
}

int SkyFS_OpenDirAt(const char* path, int fileHandle, u32 base, int parentSlot, int queued) {
  auto fail = [&](SkyFSDir* d) {
    if (d) d->fileHandle = 0;
    if (parentSlot < 0) SkyFS_CloseFile(fileHandle);
    return 0;
  };
  u8 header[SKYFS_DIR_HEADER_SIZE];
  i32 got = SkyFS_Read(fileHandle, static_cast<i32>(base), SKYFS_DIR_HEADER_SIZE, header);
  if (got == 0) return fail(nullptr);
  if (queued && !SkyFS_Drain()) return fail(nullptr);
  if (got < static_cast<i32>(SKYFS_DIR_HEADER_SIZE)) return fail(nullptr);
  u32 count = ReadLE32(header + 12);

  SkyFSDir* d = nullptr;
  for (SkyFSDir& slot : sDirs)
    if (slot.fileHandle == 0 && static_cast<u32>(slot.capacity) >= count && (!d || slot.capacity < d->capacity))
      d = &slot;
  if (!d) return fail(nullptr);

  d->fileHandle = fileHandle;
  d->base = base;
  d->parent = parentSlot;
  d->subDirCount = 0;
  d->magic = ReadLE32(header);
  d->headerWord1 = ReadLE32(header + 4);
  d->headerWord2 = ReadLE32(header + 8);
  d->entryCount = count;
  std::memcpy(d->headerBytes, header + 16, sizeof(d->headerBytes));
  if (std::memcmp(header, "DIRF", 4) != 0) return fail(d);

  // The table must lie inside the file (a damaged count would read past it).
  u64 tableBytes = u64{count} * sizeof(SkyFSDirEntry);
  if (u64{base} + SKYFS_DIR_HEADER_SIZE + tableBytes > static_cast<u64>(FileSizeOf(fileHandle))) return fail(d);
  got = SkyFS_Read(fileHandle, static_cast<i32>(base + SKYFS_DIR_HEADER_SIZE), static_cast<i32>(tableBytes),
                   d->entries);
  if (queued && !SkyFS_Drain()) return fail(d);
  if (got == 0) return fail(d);

  std::snprintf(d->path, sizeof(d->path), "%s", path ? path : "");
  d->queued = queued;
  return static_cast<int>(d - sDirs) + 1;
}

int SkyFS_OpenDir(const char* path, int queued) {
  int fh = SkyFS_OpenFile(path, 0, queued);
  if (!fh) return 0;
  return SkyFS_OpenDirAt(path, fh, 0, -1, queued);
}

int SkyFS_OpenSubDir(const char* name, int parentHandle, int queued) {
  SkyFSDir* parent = SkyFS_GetDir(parentHandle);
  if (!parent || !parent->fileHandle) return 0;
  const SkyFSDirEntry* e = SkyFS_LookupEntry(parent, name);
  if (!e) return 0;
  // The nested archive must lie inside its parent's file, and its offset
  // must stay a 32-bit file offset.
  u64 base = u64{parent->base} + u64{ReadLE32(&e->startSector)} * SKYFS_SECTOR;
  if (base > 0x7FFFFFFF || base + ReadLE32(&e->size) > static_cast<u64>(FileSizeOf(parent->fileHandle)))
    return 0;
  int h = SkyFS_OpenDirAt(name, parent->fileHandle, static_cast<u32>(base), parentHandle - 1, queued);
  if (h) ++parent->subDirCount;
  return h;
}

void SkyFS_CloseDir(int dirHandle) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  if (!d || !d->fileHandle) return;
  if (d->parent >= 0) {
    --sDirs[d->parent].subDirCount;
  } else {
    SkyFS_CloseFile(d->fileHandle);
  }
  d->fileHandle = 0;
}

int SkyFS_FindOpenDir(const char* path) {
  if (!path) return -1;
  for (int i = 0; i < SKYFS_DIR_SLOTS; ++i)
    if (sDirs[i].fileHandle && std::strcmp(sDirs[i].path, path) == 0) return i + 1;
  return -1;
}

const char* SkyFS_GetDirPath(int dirHandle) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  return d ? d->path : "";
}

const SkyFSDirEntry* SkyFS_LookupEntry(const SkyFSDir* dir, const char* name) {
  if (!dir || !name) return nullptr;
  // Pad the wanted name so the compare may look at 24 bytes of it.
  char want[SKYFS_DIR_NAME_SIZE] = {};
  std::memcpy(want, name, std::min(std::strlen(name), sizeof(want)));
  for (u32 i = 0; i < dir->entryCount; ++i)
    if (EntryNameEqual(want, dir->entries[i].name)) return &dir->entries[i];
  return nullptr;
}

u32 SkyFS_GetEntrySize(int dirHandle, const char* name) {
  const SkyFSDirEntry* e = SkyFS_LookupEntry(SkyFS_GetDir(dirHandle), name);
  return e ? ReadLE32(&e->size) : 0;
}

int SkyFS_GetEntryCount(int dirHandle) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  return d && d->fileHandle ? static_cast<int>(d->entryCount) : 0;
}

int SkyFS_GetEntryByIndex(int dirHandle, int index, char* outName, u32* outSize) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  if (!d || index < 0 || static_cast<u32>(index) >= d->entryCount) return 0;
  const SkyFSDirEntry& e = d->entries[index];
  if (outName) {
    std::memcpy(outName, e.name, SKYFS_DIR_NAME_SIZE);
    outName[SKYFS_DIR_NAME_SIZE] = '\0';
  }
  if (outSize) *outSize = ReadLE32(&e.size);
  return 1;
}

int SkyFS_FindEntry(int dirHandle, const char* name, SkyFSDirEntry* out) {
  const SkyFSDirEntry* e = SkyFS_LookupEntry(SkyFS_GetDir(dirHandle), name);
  if (!e) return 0;
  if (out) *out = *e;
  return 1;
}

int SkyFS_ReadEntry(int dirHandle, const char* name, void* dst, u32 size, void* userData, SkyFSCallback callback,
                    int queue) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  if (!d || !d->fileHandle) return 0;
  if (d->queued) return SkyFS_QueueEntryRead(dirHandle, name, dst, size, userData, callback, queue);
  const SkyFSDirEntry* e = SkyFS_LookupEntry(d, name);
  if (!e) return 0;
  u32 entrySize = ReadLE32(&e->size);
  if (size == 0) size = entrySize;
  if (size < entrySize) return 0;
  u64 offset = u64{d->base} + u64{ReadLE32(&e->startSector)} * SKYFS_SECTOR;
  if (offset > 0x7FFFFFFF || entrySize > 0x7FFFFFFF) return 0;
  return SkyFS_Read(d->fileHandle, static_cast<i32>(offset), static_cast<i32>(entrySize), dst) > 0;
}

int SkyFS_ReadEntryPart(int dirHandle, const char* name, void* dst, i32 offset, i32 length) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  if (!d || !d->fileHandle || offset < 0) return 0;
  const SkyFSDirEntry* e = SkyFS_LookupEntry(d, name);
  if (!e) return 0;
  i64 cut = std::min<i64>(length, i64{ReadLE32(&e->size)} - offset);
  if (cut <= 0) return 0;
  u64 at = u64{d->base} + u64{ReadLE32(&e->startSector)} * SKYFS_SECTOR + static_cast<u64>(offset);
  if (at > 0x7FFFFFFF) return 0;
  return SkyFS_Read(d->fileHandle, static_cast<i32>(at), static_cast<i32>(cut), dst) == length;
}
