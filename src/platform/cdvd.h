// The disc drive: 2048-byte sectors of an ISO 9660 image file in place of
// the console's DVD drive. Reads are synchronous (wait for the data) or
// asynchronous (started, then polled). An asynchronous read completes at
// the first poll after it was started, so runs and tests repeat exactly;
// with the worker switched on a thread reads while the game goes on and the
// poll reports the read busy until the thread has finished.
#pragma once

#include "platform/types.h"

inline constexpr u32 CDVD_SECTOR_SIZE = 2048;

// The drive's status word, as the disc file system's service reads it.
// Values 3, 5 and 7 are errors that stop the game at once; 4 and 6 are
// retry states that stop it only when they last 30 services in a row. A
// read simply in flight is CDVD_STATUS_READING, never a retry state.
enum CdvdStatus : int {
  CDVD_STATUS_IDLE = 0,
  CDVD_STATUS_READING = 1,
  CDVD_STATUS_COMPLETE = 2,
  CDVD_STATUS_READ_ERROR = 3,    // the image file could not be read
  CDVD_STATUS_RETRYING = 4,      // an interrupted read is tried again
  CDVD_STATUS_OUT_OF_RANGE = 5,  // a sector beyond the end of the image
  CDVD_STATUS_SEEK_RETRY = 6,    // reserved retry state (the host never enters it)
  CDVD_STATUS_NO_DISC = 7,       // no image is open
};

// Opens an image file (closing any open one). 1 when it opened; 0 with a
// message on stderr when it cannot be opened, is not a regular file or is
// empty.
int Cdvd_OpenImage(const char* path);
// Opens an image held in memory (closing any open one): reads copy from it
// as they would read the file, with no system call. The caller keeps the
// bytes alive and unchanged until the image is closed. 1 when opened; 0,
// silently, for no bytes. Its path is empty.
int Cdvd_OpenMemoryImage(const void* image, u64 bytes);
// Opens Host_GetOptions().discPath, or the sample disc when none was given.
int Cdvd_OpenDefaultImage();
void Cdvd_CloseImage();
int Cdvd_IsOpen();
const char* Cdvd_GetImagePath();  // the open image's path, empty when none
// 1 when the open image holds an ISO 9660 primary volume descriptor at
// sector 16 (the drive recognises the disc), else 0.
int Cdvd_HasIsoVolume();
// Sectors in the image (a partial last sector counts, read zero-filled).
u32 Cdvd_GetSectorCount();

// Reads count sectors from lsn into dst and waits. 1 when every sector came;
// 0 when refused (no image, a sector outside the image, count 0 with a
// null dst) or the file failed. Never changes the status word.
int Cdvd_ReadSectors(u32 lsn, u32 count, void* dst);

// Starts reading count sectors from lsn into dst. 1 when accepted; 0 when
// another asynchronous read is under way (nothing is started).
int Cdvd_StartRead(u32 lsn, u32 count, void* dst);
// Finishes the asynchronous read: CDVD_STATUS_COMPLETE once its data is in
// place, an error status when it failed, CDVD_STATUS_IDLE when none was
// started. The first poll after a start always reports the read (in worker
// mode it waits for the worker if need be), so data arrives at the same
// poll whether or not a worker reads. A completed or failed read is
// reported once; the next poll answers idle.
int Cdvd_PollRead();
// The status word: the injected one (below) while injections remain, else
// the error of the last failed asynchronous read (kept until the next read
// is started), else reading or idle.
int Cdvd_GetStatus();

// Worker mode: asynchronous reads run on a thread. Off by default; the
// program switches it on for windowed runs.
void Cdvd_SetWorkerMode(int on);
// Blocks until the asynchronous read under way has finished on the worker
// thread, so the next poll reports it; returns at once when none is under
// way or without the worker (the next poll completes the read itself).
// Waiting callers sleep on the worker's completion instead of polling.
void Cdvd_WaitRead();

// Fault injection for tests and for trying the error paths by hand: the
// next `count` status reads answer `status`.
void Cdvd_InjectStatus(int status, int count);
// Test hooks for the worker: while held, a read handed to the worker waits
// before it starts; callers blocked waiting for it (Cdvd_WaitRead or a
// poll) are counted.
void Cdvd_HoldWorker(int on);
int Cdvd_GetWaiters();
