// The ISO 9660 path cache: every file below the boot directory, read once
// from the disc's directory records at start-up.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/list.h"
#include "disc/skyfs.h"
#include "platform/cdvd.h"
#include "platform/sys.h"

namespace {

constexpr u32 PVD_SECTOR = 16;
constexpr u32 PVD_ROOT_RECORD = 156;
// A directory record: length, extended attribute length, extent (both
// endian) at 2, data length at 10, flags at 25, name length at 32, name at 33.
constexpr u32 REC_EXTENT = 2;
constexpr u32 REC_LENGTH = 10;
constexpr u32 REC_FLAGS = 25;
constexpr u32 REC_NAME_LENGTH = 32;
constexpr u32 REC_NAME = 33;
constexpr u8 REC_FLAG_DIRECTORY = 0x02;
// Bounds that keep a damaged disc from recursing deeply or re-reading a
// folder that is reachable twice (or from itself).
constexpr int MAX_DEPTH = 64;
constexpr u32 MAX_DIR_SECTORS = 512;  // 1 MB of records in one folder

// The path cache: built once by IsoCache_Build, kept for the whole run.
struct IsoCache {
  char rootPrefix[256];
  size_t rootLength;
  char pool[ISOCACHE_POOL_SIZE];
  u32 poolUsed;
  IsoPathEntry entries[ISOCACHE_MAX_ENTRIES];
  int count;
  bool fullReported;
  std::vector<u32> scanned;  // folder extents already read
};
IsoCache sCache;

void AddFile(const char* relDir, const u8* name, u32 nameLength, u32 extent, u32 dataLength) {
  size_t dirLen = std::strlen(relDir);
  size_t len = dirLen + nameLength;
  if (sCache.count >= ISOCACHE_MAX_ENTRIES || sCache.poolUsed + len + 1 >= ISOCACHE_POOL_SIZE + 1) {
    if (!sCache.fullReported)
      Sys_Warnf("Path cache full: files from %s%.*s on are not entered.\n", relDir,
                 static_cast<int>(nameLength), reinterpret_cast<const char*>(name));
    sCache.fullReported = true;
    return;
  }
  char* path = sCache.pool + sCache.poolUsed;
  std::memcpy(path, relDir, dirLen);
  std::memcpy(path + dirLen, name, nameLength);
  path[len] = '\0';
  sCache.poolUsed += static_cast<u32>(len + 1);
  Sys_Printf("%s\n", path);
  IsoPathEntry& e = sCache.entries[sCache.count++];
  e.path = path;
  e.firstSector = extent;
  e.sectorCount = static_cast<u32>((u64{dataLength} + SKYFS_SECTOR - 1) / SKYFS_SECTOR);
  e.lastSector = e.firstSector + e.sectorCount - 1;
  e.zero = 0;
}

void ScanDir(u32 extent, u32 size, const std::string& path, int depth) {
  if (depth > MAX_DEPTH) return;
  for (u32 done : sCache.scanned)
    if (done == extent) return;
  sCache.scanned.push_back(extent);

  bool entered = Str_CompareNoCaseN(path.c_str(), sCache.rootPrefix, static_cast<int>(sCache.rootLength)) == 0 &&
                 path.size() >= sCache.rootLength;
  const char* rel = entered ? path.c_str() + sCache.rootLength : "";

  u32 sectors = static_cast<u32>((u64{size} + SKYFS_SECTOR - 1) / SKYFS_SECTOR);
  if (sectors == 0 || sectors > MAX_DIR_SECTORS) return;
  std::vector<u8> buf(static_cast<size_t>(sectors) * SKYFS_SECTOR);
  if (!Cdvd_ReadSectors(extent, sectors, buf.data())) return;

  u32 pos = 0;
  int seen = 0;
  while (pos < size) {
    u32 inSector = pos % SKYFS_SECTOR;
    u32 len = buf[pos];
    // A zero length ends this sector's records; so does a record that would
    // run past the sector or is too short for its own name.
    if (len == 0 || inSector + len > SKYFS_SECTOR || len < REC_NAME + 1 ||
        REC_NAME + buf[pos + REC_NAME_LENGTH] > len) {
      pos = (pos / SKYFS_SECTOR + 1) * SKYFS_SECTOR;
      continue;
    }
    const u8* rec = buf.data() + pos;
    pos += len;
    if (seen++ < 2) continue;  // the folder itself and its parent
    u32 recExtent = ReadLE32(rec + REC_EXTENT);
    u32 recLength = ReadLE32(rec + REC_LENGTH);
    u32 nameLength = rec[REC_NAME_LENGTH];
    const u8* name = rec + REC_NAME;
    if (rec[REC_FLAGS] & REC_FLAG_DIRECTORY) {
      std::string sub = path;
      sub.append(reinterpret_cast<const char*>(name), nameLength);
      sub += '\\';
      ScanDir(recExtent, recLength, sub, depth + 1);
    } else if (entered) {
      AddFile(rel, name, nameLength, recExtent, recLength);
    }
  }
}

}  // namespace

int IsoCache_Build(const char* rootPrefix) {
  if (!rootPrefix) rootPrefix = "";
  size_t n = std::strlen(rootPrefix);
  if (n >= sizeof(sCache.rootPrefix)) n = sizeof(sCache.rootPrefix) - 1;
  std::memcpy(sCache.rootPrefix, rootPrefix, n);
  sCache.rootPrefix[n] = '\0';
  sCache.rootLength = n;
  sCache.poolUsed = 0;
  sCache.count = 0;
  sCache.fullReported = false;
  sCache.scanned.clear();

  if (!Cdvd_IsOpen() && !Cdvd_OpenDefaultImage()) return 0;
  u8 pvd[SKYFS_SECTOR];
  if (!Cdvd_ReadSectors(PVD_SECTOR, 1, pvd)) {
    Sys_Warnf("Disc: the volume descriptor cannot be read.\n");
    return 0;
  }
  if (pvd[0] != 1 || std::memcmp(pvd + 1, "CD001", 5) != 0) {
    Sys_Warnf("Disc: sector 16 holds no ISO 9660 volume descriptor.\n");
    return 0;
  }
  const u8* root = pvd + PVD_ROOT_RECORD;
  ScanDir(ReadLE32(root + REC_EXTENT), ReadLE32(root + REC_LENGTH), "cdrom0:\\", 0);
  sCache.scanned.clear();
  sCache.scanned.shrink_to_fit();
  return sCache.count;
}

void IsoCache_Clear() {
  sCache.rootPrefix[0] = '\0';
  sCache.rootLength = 0;
  sCache.poolUsed = 0;
  sCache.count = 0;
  sCache.fullReported = false;
  sCache.scanned.clear();
}

const IsoPathEntry* IsoCache_Find(const char* path) {
  if (!path) return nullptr;
  for (int i = 0; i < sCache.count; ++i)
    if (Str_CompareNoCase(sCache.entries[i].path, path) == 0) return &sCache.entries[i];
  return nullptr;
}

int IsoCache_GetCount() { return sCache.count; }

const IsoPathEntry* IsoCache_GetEntry(int index) {
  if (index < 0 || index >= sCache.count) return nullptr;
  return &sCache.entries[index];
}
