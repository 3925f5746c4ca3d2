// What only the disc file system's own files (and its tests) use: the CD
// file system over the path cache, the slot and queue records.
#pragma once

#include <cstddef>

#include "disc/skyfs.h"

// ---------------------------------------------------------------------------
// CD file system: disc files by path through the path cache. Files are seen
// padded to whole sectors. At most 4 open at once.
// ---------------------------------------------------------------------------

inline constexpr int CDFS_MAX_OPEN = 4;
inline constexpr int CDFS_MODE_READ = 1;
inline constexpr int CDFS_MODE_WRITE = 2;
inline constexpr int CDFS_MODE_ASYNC = 16;

// Normalises a path as the disc file system writes them: the device part
// up to ':' and one separator after it dropped, '/' made '\', leading '\'
// dropped, ";1" appended when absent. false when it does not fit.
bool CdFs_NormalisePath(const char* path, char* out, size_t outSize);
CdFsFile* CdFs_Open(const char* path, int mode);
// Waits for a read of the file still under way, then closes it.
void CdFs_Close(CdFsFile* file);
// Reads now at the current position (cut at the file's end). -> bytes.
i32 CdFs_Read(CdFsFile* file, void* dst, u32 length);
// -> new position, -1 (position unchanged) for a bad whence or a position
// outside 0..size.
i64 CdFs_Seek(CdFsFile* file, i64 offset, int whence);
i64 CdFs_GetSize(const CdFsFile* file);
int CdFs_IsAsync(const CdFsFile* file);  // opened with CDFS_MODE_ASYNC
// Starts reading at the current position; the position moves on at once.
// A read that runs off the file's end is cut there. -> the bytes the read
// brings (0 at or past the end), -1 when it was not started.
i64 CdFs_StartRead(CdFsFile* file, void* dst, u32 length);
// Polls the file's read without waiting: CDVD_STATUS_COMPLETE when done
// (and when none is under way), CDVD_STATUS_READING, or an error status.
int CdFs_PollFile(CdFsFile* file);
// Blocks until the file's read under way (if any) has finished, so the
// next poll completes it; returns at once when none is under way.
void CdFs_WaitFile(CdFsFile* file);
// The file system's status word (the drive's).
int CdFs_GetStatus();
void CdFs_CloseAll();

// ---------------------------------------------------------------------------
// Archive slots
// ---------------------------------------------------------------------------

inline constexpr int SKYFS_DIR_CAPACITY_0 = 4118;
inline constexpr int SKYFS_DIR_CAPACITY_1 = 1016;
inline constexpr int SKYFS_DIR_CAPACITY_2 = 200;
inline constexpr int SKYFS_DIR_ENTRY_AREA = 5334;
static_assert(SKYFS_DIR_CAPACITY_0 + SKYFS_DIR_CAPACITY_1 + SKYFS_DIR_CAPACITY_2 == SKYFS_DIR_ENTRY_AREA);
inline constexpr int SKYFS_PATH_SIZE = 256;

struct SkyFSDir {
  u32 magic;
  u32 headerWord1;
  u32 headerWord2;
  u32 entryCount;
  u8 headerBytes[16];
  int parent;         // parent slot for a sub-directory, -1 for a top-level archive
  u32 base;           // byte offset of the archive in its file
  int subDirCount;
  int fileHandle;     // 0: slot free
  int queued;
  int capacity;
  SkyFSDirEntry* entries;
  char path[SKYFS_PATH_SIZE];
};

SkyFSDir* SkyFS_GetDir(int dirHandle);  // null for a handle outside 1..3
int SkyFS_OpenDirAt(const char* path, int fileHandle, u32 base, int parentSlot, int queued);
const SkyFSDirEntry* SkyFS_LookupEntry(const SkyFSDir* dir, const char* name);
// Resets the file and directory slots (part of SkyFS_Init).
void SkyFS_ResetSlots();

// ---------------------------------------------------------------------------
// Request queues
// ---------------------------------------------------------------------------

struct SkyFSRequest {
  SkyFSFileSlot* file;  // null: request free
  u8 write;
  i32 queue;
  i32 offset;           // -1: the current position
  i32 chunk;
  i32 total;
  i32 done;
  u8* dst;
  SkyFSCallback callback;
  void* userData;
  u8 headBounce;
  u8 headBounce2;
  u8 tailBounce;
};

struct SkyFSBounce {
  i32 length;
  i32 offsetInSector;  // head only
  u8* dst;
};

const SkyFSRequest* SkyFS_GetRequest(int queue, int index);
const SkyFSBounce* SkyFS_GetHeadBounce();
const SkyFSBounce* SkyFS_GetTailBounce();
const u8* SkyFS_GetBounceBuffer();
SkyFSRequest* SkyFS_AllocRequest(int queue);
SkyFSRequest* SkyFS_NextRequest();
void SkyFS_ClearRequest(SkyFSRequest* request);
i32 SkyFS_ChunkSize(i32 bytes);
void SkyFS_CancelFileRequests(SkyFSFileSlot* slot);
int SkyFS_FreeRequestCount(int queue);
// Resets the service state, bounce descriptors and the disc-error stop.
void SkyFS_ResetService();
int SkyFS_FileSlotIndex(const SkyFSFileSlot* slot);

// ---------------------------------------------------------------------------
// Kit file interface
// ---------------------------------------------------------------------------

inline constexpr u32 SKYFS_KIT_BUFFER_SIZE = 10240;  // five sectors

// One open file of the kit interface. The buffer starts 64 bytes into the
// record so the disc can write it directly.
struct alignas(64) SkyFSKitFile {
  const IsoPathEntry* entry;
  i32 position;
  i32 size;        // sector count x 2048: files are seen padded to whole sectors
  alignas(64) u8 buffer[SKYFS_KIT_BUFFER_SIZE];
  u32 bufferPos;   // next byte of the buffer; SKYFS_KIT_BUFFER_SIZE: empty
};
static_assert(offsetof(SkyFSKitFile, buffer) == 64);
static_assert(sizeof(SkyFSKitFile) == 10368);

// Forgets the installed interface and its records (tests).
void SkyFS_KitFileReset();
