// The disc file system: the ISO 9660 path cache, the CD file system that
// opens disc files through it, the open-file and ".dir" archive slots, the
// queued (frame-by-frame) reads with their disc-error stop, and the file
// interface handed to the graphics kit.
#pragma once

#include "platform/types.h"

inline constexpr u32 SKYFS_SECTOR = 2048;
inline constexpr u32 SKYFS_CHUNK_LIMIT = 196608;  // 0x30000: one request's most bytes
inline constexpr int SKYFS_FILE_SLOTS = 4;
inline constexpr int SKYFS_DIR_SLOTS = 3;
inline constexpr int SKYFS_QUEUE_SIZE = 30;
inline constexpr int SKYFS_QUEUE_NORMAL = 0;
inline constexpr int SKYFS_QUEUE_PRIORITY = 1;  // audio streams and ini files
inline constexpr int SKYFS_BUSY_LIMIT = 30;     // services in a row in a retry state
inline constexpr int ISOCACHE_MAX_ENTRIES = 128;
inline constexpr u32 ISOCACHE_POOL_SIZE = 16384;

// File slot states.
inline constexpr i32 SKYFS_FILE_OPEN = 0;
inline constexpr i32 SKYFS_FILE_CLOSED = 1;
inline constexpr i32 SKYFS_FILE_QUEUED = 2;

struct CdFsFile;

// ---------------------------------------------------------------------------
// Path cache
// ---------------------------------------------------------------------------

// One file of the disc below the boot directory: its path as the disc spells
// it, relative to the boot directory, with ";1" ("IOP\LIBSD.IRX;1").
struct IsoPathEntry {
  const char* path;   // into the path pool
  u64 firstSector;
  u64 lastSector;     // first + count - 1
  u32 sectorCount;    // data length in whole sectors
  u32 zero;
};
static_assert(sizeof(IsoPathEntry) == 32);

// Reads the disc's directory tree once (opening the disc image first when
// none is open) and enters every file below rootPrefix. A disc that cannot
// be read leaves the cache empty. -> entries made.
int IsoCache_Build(const char* rootPrefix);
// Forgets every entry (the disc was taken out): look-ups find nothing until
// the next build.
void IsoCache_Clear();
// Whole-path case-insensitive look-up, first match in disc order; null when
// absent or the cache is empty.
const IsoPathEntry* IsoCache_Find(const char* path);
int IsoCache_GetCount();
const IsoPathEntry* IsoCache_GetEntry(int index);  // null outside 0..count-1

// ---------------------------------------------------------------------------
// Start-up and paths
// ---------------------------------------------------------------------------

// Records the boot directory ("cdrom0:\"); the pointer is kept.
void SkyFS_SetBootDir(const char* text);
const char* SkyFS_GetBootDir();
// Loads "<boot dir>IOP\<NAME>" as an I/O-processor module: the module file
// must be on the disc; the load is recorded, nothing runs. A failed load
// prints "Can't load module %s\n"; with noRetry set the negative result is
// returned, else the load is retried a bounded number of times and the
// program halts when it never succeeds. -> module id (< 0 failed).
int SkyFS_LoadIopModule(const char* name, int argLength, const char* args, int noRetry);
// Boot directory + name upper-cased, in a static 256-byte buffer that the
// next call overwrites; the empty text when it would need 256 bytes or more.
const char* SkyFS_MakeDiscPath(const char* name);
// Records the kit file interface's root (empty when null) and makes the
// interface below the current one. -> 1.
int SkyFS_InstallFileInterface(const char* rootPath);
// Frees every file and directory slot, empties both queues, clears the
// bounce descriptors, the service state and the disc-error stop, and
// registers the CD file system. -> 1.
int SkyFS_Init();

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Callback of a read: (user data, bytes done, 0). A queued piece reports
// the bytes that really came: fewer than asked when its read was cut at the
// file's end (only a read at the current position can be).
using SkyFSCallback = void (*)(void* userData, i32 bytes, i32 zero);

struct SkyFSFileSlot {
  CdFsFile* kitFile;  // null: slot free
  i32 state;          // SKYFS_FILE_*
  i32 outstanding;    // queued requests naming this slot
};

// mode 0 read, 1 write, 2 both (the disc accepts reading only). -> file
// handle 3..6, 0 when no slot is free or the file cannot be opened.
int SkyFS_OpenFile(const char* path, int mode, int queued);
// Waits for the queues, closes the file and cancels its requests.
void SkyFS_CloseFile(int fileHandle);
// whence 0 start, 1 current, 2 end.
void SkyFS_Seek(int fileHandle, i32 offset, int whence);
// Reads length bytes at offset (-1: the current position). A file opened
// for queued reads queues the read and returns length at once; otherwise
// the read is done now, the callback (if any) runs with (user, bytes, 0)
// and the bytes read are returned.
i32 SkyFS_Read(int fileHandle, i32 offset, i32 length, void* dst, void* userData = nullptr,
               SkyFSCallback callback = nullptr, int queue = SKYFS_QUEUE_NORMAL);
// Size of a disc file in bytes (whole sectors), 0 when it cannot be opened.
i32 SkyFS_GetFileSize(const char* path);
// A disc file held by its extent rather than by one of the file slots (the
// sound library's streams, which the console reads on the sound processor's
// side): its first sector and its size (whole sectors, as the file slots
// see it). -> 0 when the path cache does not hold it.
struct SkyFSExtent {
  u64 firstSector;
  i64 size;
};
int SkyFS_FindFileExtent(const char* path, SkyFSExtent* out);
// Reads now from the byte `offset` (cut at the file's end). -> bytes read,
// 0 at or past the end.
i32 SkyFS_ReadExtent(const SkyFSExtent& file, i64 offset, i32 length, void* dst);
int SkyFS_AllFileSlotsBusy();
SkyFSFileSlot* SkyFS_GetFileSlot(int fileHandle);

// ---------------------------------------------------------------------------
// ".dir" archives
// ---------------------------------------------------------------------------

inline constexpr u32 SKYFS_DIR_NAME_SIZE = 24;
inline constexpr u32 SKYFS_DIR_HEADER_SIZE = 32;

// One entry of an archive's table, as stored (32 bytes, little-endian).
struct SkyFSDirEntry {
  u32 startSector;  // from the archive's own start
  u32 size;         // bytes
  char name[SKYFS_DIR_NAME_SIZE];  // NUL-padded; no NUL when 24 long
};
static_assert(sizeof(SkyFSDirEntry) == 32);

// -> directory handle 1..3, 0 on any failure.
int SkyFS_OpenDir(const char* path, int queued);
// Opens the archive held by entry `name` of an open archive. -> handle or 0.
int SkyFS_OpenSubDir(const char* name, int parentHandle, int queued);
void SkyFS_CloseDir(int dirHandle);
// The open archive opened under exactly this path (case matters), or -1.
int SkyFS_FindOpenDir(const char* path);
const char* SkyFS_GetDirPath(int dirHandle);

// Entry size in bytes, 0 when absent.
u32 SkyFS_GetEntrySize(int dirHandle, const char* name);
// -> 1; index must be below the entry count. outName gets up to 24
// characters and a NUL (25 bytes).
int SkyFS_GetEntryByIndex(int dirHandle, int index, char* outName, u32* outSize);
int SkyFS_GetEntryCount(int dirHandle);
int SkyFS_FindEntry(int dirHandle, const char* name, SkyFSDirEntry* out);
// size 0: the entry's size; a size below the entry's reads nothing (0).
// Queued archives queue the whole-sector entry instead.
int SkyFS_ReadEntry(int dirHandle, const char* name, void* dst, u32 size, void* userData = nullptr,
                    SkyFSCallback callback = nullptr, int queue = SKYFS_QUEUE_NORMAL);
// Reads length bytes from offset in the entry (cut at its end). -> 1 when
// every requested byte came.
int SkyFS_ReadEntryPart(int dirHandle, const char* name, void* dst, i32 offset, i32 length);
// Allocates the entry (Mem_Alloc with the tag), reads it and waits. -> the
// buffer, 0 when absent or nothing was read.
void* SkyFS_LoadEntry(int dirHandle, const char* name, const char* memTag);

// ---------------------------------------------------------------------------
// Queued reads
// ---------------------------------------------------------------------------

// Queues a read's pieces; returns length, or 0 with nothing queued when the
// queue has no room for every piece or the read at a given offset passes
// the end of the file (the file system would cut it short).
i32 SkyFS_QueueFileRead(int fileHandle, i32 offset, i32 length, void* dst, void* userData,
                        SkyFSCallback callback, int queue);
// -> 1 when queued; 0 also when the entry's sectors pass the end of the
// archive's file (a damaged table).
int SkyFS_QueueEntryRead(int dirHandle, const char* name, void* dst, u32 size, void* userData,
                         SkyFSCallback callback, int queue);
// -> 1 when queued; 0 also when a read at a given offset passes the end of
// the archive's file.
int SkyFS_QueueDirRead(int dirHandle, i32 fileOffset, i32 length, void* dst, void* userData,
                       SkyFSCallback callback, int queue);
// One step of the queues. -> 1, or 0 once a disc error has stopped them.
int SkyFS_ServiceQueue();
// Services until both queues are empty and no read is under way, sleeping
// on the drive's completion while a read runs on its worker thread. -> 1,
// or 0 when a service returned 0.
int SkyFS_Drain();
int SkyFS_IsIdle();
int SkyFS_CountRequests();
void SkyFS_ResetQueues();
// The answer callback of the disc-error dialog: 0 for every event but 2,
// on which the program stops.
int SkyFS_DiscErrorAnswer(int event, int value, char* text);
// Opens the disc-error dialog with the given answer callback. The disc
// cannot show a dialog itself: the engine installs one at start-up; without
// one a disc error stops the program at once, as the dialog's answer would.
using SkyFSErrorDialogFn = void (*)(int (*answer)(int event, int value, char* text));
void SkyFS_SetErrorDialog(SkyFSErrorDialogFn open);
int SkyFS_HasDiscError();

// ---------------------------------------------------------------------------
// Kit file interface
// ---------------------------------------------------------------------------

struct SkyFSKitFile;

// The graphics kit's 11 file functions, in the kit's table order.
struct SkyFSKitFileFunctions {
  int (*exists)(const char* name);
  SkyFSKitFile* (*open)(const char* name, const char* mode);
  int (*close)(SkyFSKitFile* file);
  size_t (*read)(void* buffer, size_t size, size_t count, SkyFSKitFile* file);
  size_t (*write)(const void* buffer, size_t size, size_t count, SkyFSKitFile* file);
  char* (*readLine)(char* buffer, int maximum, SkyFSKitFile* file);
  int (*writeLine)(const char* buffer, SkyFSKitFile* file);
  int (*endOfFile)(SkyFSKitFile* file);
  int (*seek)(SkyFSKitFile* file, i32 offset, int whence);
  int (*flush)(SkyFSKitFile* file);
  i32 (*tell)(SkyFSKitFile* file);
};

// The functions in force (null before SkyFS_InstallFileInterface) and the
// recorded root.
const SkyFSKitFileFunctions* SkyFS_GetKitFileFunctions();
const char* SkyFS_GetFileInterfaceRoot();
