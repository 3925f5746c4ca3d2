// The file interface handed to the graphics kit: files of the path cache
// read through a five-sector buffer with direct sector reads.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "disc/skyfs_local.h"
#include "platform/cdvd.h"
#include "platform/kit/kit_stream.h"
#include "platform/sys.h"

namespace {

constexpr u32 S = SKYFS_SECTOR;
constexpr int RECORDS_PER_BLOCK = 5;

// The interface's state: the root recorded at install, the free list of
// file records (grown in blocks of five, never shrunk) and the open count.
// Lives for the run; SkyFS_KitFileReset clears it for tests.
struct KitFileState {
  bool installed = false;
  char root[256] = {};
  std::vector<std::unique_ptr<SkyFSKitFile[]>> blocks;
  std::vector<SkyFSKitFile*> freeList;
  int openCount = 0;
};
KitFileState sKit;

[[noreturn]] void AssertFailed(const char* expression) {
  Sys_Warnf("Assertion failed: %s, file skyfs\n", expression);
  Sys_Halt("assertion failed in skyfs");
}

SkyFSKitFile* TakeRecord() {
  if (sKit.freeList.empty()) {
    sKit.blocks.push_back(std::make_unique<SkyFSKitFile[]>(RECORDS_PER_BLOCK));
    for (int i = RECORDS_PER_BLOCK - 1; i >= 0; --i) sKit.freeList.push_back(&sKit.blocks.back()[i]);
  }
  SkyFSKitFile* f = sKit.freeList.back();
  sKit.freeList.pop_back();
  return f;
}

// Reads sectors of the file from `sector` (relative to its first) into dst.
// Sectors past the end of the disc image read as zeros; a read the drive
// refuses from its first sector fails.
bool ReadFileSectors(const SkyFSKitFile* f, u64 sector, u32 count, u8* dst) {
  u64 lsn = f->entry->firstSector + sector;
  u64 onDisc = Cdvd_GetSectorCount();
  if (lsn >= onDisc) return false;
  u32 n = static_cast<u32>(std::min<u64>(count, onDisc - lsn));
  if (!Cdvd_ReadSectors(static_cast<u32>(lsn), n, dst)) return false;
  if (n < count) std::memset(dst + static_cast<size_t>(n) * S, 0, static_cast<size_t>(count - n) * S);
  return true;
}

int KitExists(const char* name);
SkyFSKitFile* KitOpen(const char* name, const char* mode);
int KitClose(SkyFSKitFile* file);
size_t KitRead(void* buffer, size_t size, size_t count, SkyFSKitFile* file);
size_t KitWrite(const void*, size_t, size_t, SkyFSKitFile*) { return 0; }
char* KitReadLine(char* buffer, int maximum, SkyFSKitFile* file);
int KitWriteLine(const char*, SkyFSKitFile*) { return -1; }
int KitEndOfFile(SkyFSKitFile* file);
int KitSeek(SkyFSKitFile* file, i32 offset, int whence);
int KitFlush(SkyFSKitFile*) { return 0; }
i32 KitTell(SkyFSKitFile* file);

const SkyFSKitFileFunctions kKitFunctions = {KitExists, KitOpen,  KitClose,     KitRead, KitWrite, KitReadLine,
                                             KitWriteLine, KitEndOfFile, KitSeek, KitFlush, KitTell};

int KitExists(const char* name) {
  SkyFSKitFile* f = KitOpen(name, "r");
  if (!f) return 0;
  KitClose(f);
  return 1;
}

SkyFSKitFile* KitOpen(const char* name, const char* /*mode*/) {
  if (!name) AssertFailed("name");
  const char* colon = std::strchr(name, ':');
  if (colon) name = colon[1] ? colon + 2 : colon + 1;  // the ':' and the separator after it
  char path[SKYFS_PATH_SIZE + 4];
  size_t n = std::strlen(name);
  if (n + 3 > sizeof(path)) return nullptr;
  std::memcpy(path, name, n + 1);
  if (!std::strstr(path, ";1")) std::memcpy(path + n, ";1", 3);
  // The path cache separates with backslashes; a name converted for the
  // file system (slashes, as the texture reader hands them) names the same
  // file.
  for (char* c = path; *c; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    if (*c == '/') *c = '\\';
  }
  SkyFSKitFile* f = TakeRecord();
  const IsoPathEntry* e = IsoCache_Find(path);
  if (!e) {
    sKit.freeList.push_back(f);
    return nullptr;
  }
  f->entry = e;
  f->position = 0;
  u64 size = u64{e->sectorCount} * S;
  f->size = size > 0x7FFFFFFF ? 0x7FFFF800 : static_cast<i32>(size);
  f->bufferPos = SKYFS_KIT_BUFFER_SIZE;
  ++sKit.openCount;
  return f;
}

int KitClose(SkyFSKitFile* file) {
  if (!file) AssertFailed("fptr");
  if (sKit.openCount <= 0) return -1;
  --sKit.openCount;
  file->entry = nullptr;
  file->position = 0;
  file->size = 0;
  file->bufferPos = SKYFS_KIT_BUFFER_SIZE;
  sKit.freeList.push_back(file);
  return 0;
}

size_t KitRead(void* buffer, size_t size, size_t count, SkyFSKitFile* file) {
  if (!file) AssertFailed("fptr");
  if (!buffer) AssertFailed("buffer");
  if (size == 0 || file->position >= file->size || file->position < 0) return 0;
  u64 want = static_cast<u64>(size) * count;
  if (count != 0 && want / count != size) want = ~u64{0};
  u32 n = static_cast<u32>(std::min<u64>(want, static_cast<u64>(file->size - file->position)));
  u8* out = static_cast<u8*>(buffer);
  u32 k = 0;
  u32 pos = static_cast<u32>(file->position);

  if (file->bufferPos >= SKYFS_KIT_BUFFER_SIZE && pos % S != 0) {
    if (!ReadFileSectors(file, pos / S, SKYFS_KIT_BUFFER_SIZE / S, file->buffer)) return 0;
    file->bufferPos = pos % S;
  }
  if (file->bufferPos < SKYFS_KIT_BUFFER_SIZE && n > 0) {
    k = std::min(SKYFS_KIT_BUFFER_SIZE - file->bufferPos, n);
    std::memcpy(out, file->buffer + file->bufferPos, k);
    file->bufferPos += k;
    out += k;
    pos += k;
    file->position = static_cast<i32>(pos);
  }
  u32 r = n - k;
  if (r >= SKYFS_KIT_BUFFER_SIZE) {
    u32 whole = r / S;
    if (!ReadFileSectors(file, pos / S, whole, out)) return k / size;
    u32 rest = r % S;
    if (rest > 0) {
      if (!ReadFileSectors(file, pos / S + whole, SKYFS_KIT_BUFFER_SIZE / S, file->buffer)) {
        file->position = static_cast<i32>(pos + whole * S);
        return (k + whole * S) / size;
      }
      std::memcpy(out + whole * S, file->buffer, rest);
      file->bufferPos = SKYFS_KIT_BUFFER_SIZE;
    }
  } else if (r > 0) {
    if (!ReadFileSectors(file, pos / S, SKYFS_KIT_BUFFER_SIZE / S, file->buffer)) return k / size;
    std::memcpy(out, file->buffer, r);
    file->bufferPos = r;
  }
  file->position = static_cast<i32>(pos + r);
  return (k + r) / size;
}

char* KitReadLine(char* buffer, int maximum, SkyFSKitFile* file) {
  if (!file) AssertFailed("fptr");
  if (!buffer) AssertFailed("buffer");
  if (maximum < 2) return nullptr;
  size_t got = KitRead(buffer, 1, static_cast<size_t>(maximum - 1), file);
  if (got == 0) return nullptr;
  size_t removed = 0;
  for (size_t i = 0; i < got; ++i) {
    if (buffer[i] == '\r' && i + 1 < got && buffer[i + 1] == '\n') {
      std::memmove(buffer + i, buffer + i + 1, got - i - 1);
      --got;
      ++removed;
    }
    if (buffer[i] == '\n') {
      buffer[i + 1] = '\0';
      // Back to just after this line feed in the file.
      i64 back = static_cast<i64>(i + 1 + removed) - static_cast<i64>(got + removed);
      KitSeek(file, static_cast<i32>(back), 1);
      return buffer;
    }
  }
  buffer[got] = '\0';
  return buffer;
}

int KitEndOfFile(SkyFSKitFile* file) {
  if (!file) AssertFailed("fptr");
  return file->position >= file->size ? 1 : 0;
}

int KitSeek(SkyFSKitFile* file, i32 offset, int whence) {
  if (!file) AssertFailed("fptr");
  i64 base;
  switch (whence) {
    case 0: base = 0; break;
    case 1: base = file->position; break;
    case 2: base = file->size; break;
    default: return -1;
  }
  i64 pos = base + offset;
  // Negative positions are refused too: a read there would address sectors
  // before the file.
  if (pos < 0 || pos > 0x7FFFFFFF) return -1;
  if (whence == 1 && file->bufferPos < SKYFS_KIT_BUFFER_SIZE) {
    i64 windowStart = i64{file->position} - file->bufferPos;
    if (pos >= windowStart && pos < windowStart + SKYFS_KIT_BUFFER_SIZE) {
      file->bufferPos = static_cast<u32>(pos - windowStart);
    } else {
      file->bufferPos = SKYFS_KIT_BUFFER_SIZE;
    }
  } else {
    file->bufferPos = SKYFS_KIT_BUFFER_SIZE;
  }
  file->position = static_cast<i32>(pos);
  return 0;
}

i32 KitTell(SkyFSKitFile* file) {
  if (!file) AssertFailed("fptr");
  return file->position;
}

// The same functions in the form the kit's file streams call (the kit's
// texture reads by path).
void* StreamOpen(const char* path, const char* mode) { return KitOpen(path, mode); }
int StreamClose(void* file) { return KitClose(static_cast<SkyFSKitFile*>(file)); }
u32 StreamRead(void* file, void* dst, u32 bytes) {
  return static_cast<u32>(KitRead(dst, 1, bytes, static_cast<SkyFSKitFile*>(file)));
}
int StreamSeek(void* file, i32 offset, int whence) { return KitSeek(static_cast<SkyFSKitFile*>(file), offset, whence); }
i32 StreamTell(void* file) { return KitTell(static_cast<SkyFSKitFile*>(file)); }
i32 StreamSize(void* file) { return static_cast<SkyFSKitFile*>(file)->size; }

const KitFileInterface kKitStreamFiles = {StreamOpen, StreamClose, StreamRead, StreamSeek, StreamTell, StreamSize};

}  // namespace

int SkyFS_InstallFileInterface(const char* rootPath) {
  const char* root = rootPath ? rootPath : "";
  size_t n = std::min(std::strlen(root), sizeof(sKit.root) - 1);
  std::memcpy(sKit.root, root, n);
  sKit.root[n] = '\0';
  // The kit's own hook-up (plugin registration, saving the functions it
  // had) belongs to the scene layer; here the interface becomes current.
  sKit.installed = true;
  Kit_FileSetInterface(&kKitStreamFiles);
  return 1;
}

const SkyFSKitFileFunctions* SkyFS_GetKitFileFunctions() { return sKit.installed ? &kKitFunctions : nullptr; }
const char* SkyFS_GetFileInterfaceRoot() { return sKit.root; }

void SkyFS_KitFileReset() {
  if (Kit_FileGetInterface() == &kKitStreamFiles) Kit_FileSetInterface(nullptr);
  sKit.freeList.clear();
  sKit.blocks.clear();
  sKit.openCount = 0;
  sKit.installed = false;
  sKit.root[0] = '\0';
}
