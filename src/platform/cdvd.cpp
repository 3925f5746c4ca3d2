#include "platform/cdvd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/sys.h"

namespace {

// The open image and the one asynchronous read. Cleared by Cdvd_OpenImage
// and Cdvd_CloseImage; lives for the run.
struct CdvdDrive {
  int fd = -1;
  const u8* memory = nullptr;  // an image held in memory (fd stays -1)
  std::string path;
  u64 bytes = 0;
  u32 sectors = 0;
  // Asynchronous read.
  bool pending = false;  // started, not yet reported
  u32 lsn = 0, count = 0;
  u8* dst = nullptr;
  int lastError = CDVD_STATUS_IDLE;
  int injectedStatus = 0;
  int injectedCount = 0;
};
CdvdDrive sDrive;

// Worker thread state: the main thread hands a read over and polls `done`,
// or waits on `finished` until the worker has set it.
struct CdvdWorker {
  bool enabled = false;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  bool hasJob = false;
  bool quit = false;
  bool held = false;  // test hook: jobs wait until released
  std::atomic<bool> done{false};
  std::atomic<int> result{CDVD_STATUS_COMPLETE};
  std::atomic<int> waiters{0};
  ~CdvdWorker();
};
CdvdWorker sWorker;

// Reads sectors, zero-filling the part of a partial last sector beyond the
// file. Interrupted reads are retried a bounded number of times.
int ReadImage(u32 lsn, u32 count, u8* dst) {
  if (sDrive.fd < 0 && !sDrive.memory) return CDVD_STATUS_NO_DISC;
  if (count == 0) return CDVD_STATUS_COMPLETE;
  if (lsn >= sDrive.sectors || count > sDrive.sectors - lsn) return CDVD_STATUS_OUT_OF_RANGE;
  u64 off = u64{lsn} * CDVD_SECTOR_SIZE;
  u64 want = u64{count} * CDVD_SECTOR_SIZE;
  u64 got = 0;
  if (sDrive.memory) {
    got = off < sDrive.bytes ? std::min(want, sDrive.bytes - off) : 0;
    std::memcpy(dst, sDrive.memory + off, static_cast<size_t>(got));
  }
  int retries = 0;
  while (got < want && off + got < sDrive.bytes) {
    ssize_t n = pread(sDrive.fd, dst + got, static_cast<size_t>(want - got), static_cast<off_t>(off + got));
    if (n < 0 && (errno == EINTR || errno == EAGAIN) && ++retries < 100) continue;
    if (n <= 0) return CDVD_STATUS_READ_ERROR;
    got += static_cast<u64>(n);
  }
  if (got < want) std::memset(dst + got, 0, static_cast<size_t>(want - got));
  return CDVD_STATUS_COMPLETE;
}

void WorkerMain() {
  std::unique_lock<std::mutex> lock(sWorker.mutex);
  for (;;) {
    sWorker.wake.wait(lock, [] { return (sWorker.hasJob && !sWorker.held) || sWorker.quit; });
    if (sWorker.quit) return;
    sWorker.hasJob = false;
    // The read's fields stay put while it is pending; the lock is free
    // meanwhile so the main thread can start waiting.
    lock.unlock();
    int r = ReadImage(sDrive.lsn, sDrive.count, sDrive.dst);
    lock.lock();
    sWorker.result.store(r);
    sWorker.done.store(true);
    sWorker.finished.notify_all();
  }
}

// Blocks until the worker has finished the read handed to it.
void WaitForWorker() {
  std::unique_lock<std::mutex> lock(sWorker.mutex);
  ++sWorker.waiters;
  sWorker.finished.wait(lock, [] { return sWorker.done.load(); });
  --sWorker.waiters;
}

void StopWorker() {
  if (!sWorker.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(sWorker.mutex);
    sWorker.quit = true;
  }
  sWorker.wake.notify_all();
  sWorker.thread.join();
  sWorker.quit = false;
  sWorker.hasJob = false;
  sWorker.held = false;
}

CdvdWorker::~CdvdWorker() { StopWorker(); }

// Waits for a read the worker may still be doing (image close, mode change).
void FinishPending() {
  if (sDrive.pending && sWorker.thread.joinable()) WaitForWorker();
  sDrive.pending = false;
}

}  // namespace

int Cdvd_OpenImage(const char* path) {
  Cdvd_CloseImage();
  if (!path || !*path) {
    Sys_Warnf("vardle: no disc image given\n");
    return 0;
  }
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Sys_Warnf("vardle: cannot open the disc image %s: %s\n", path, std::strerror(errno));
    return 0;
  }
  struct stat st {};
  const bool statted = fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    const char* why = !statted               ? std::strerror(errno)
                      : S_ISDIR(st.st_mode)  ? "a directory"
                      : !S_ISREG(st.st_mode) ? "not a regular file"
                                             : "an empty file";
    Sys_Warnf("vardle: %s is not a disc image: %s\n", path, why);
    close(fd);
    return 0;
  }
  u64 bytes = static_cast<u64>(st.st_size);
  u64 sectors = (bytes + CDVD_SECTOR_SIZE - 1) / CDVD_SECTOR_SIZE;
  sDrive.fd = fd;
  sDrive.path = path;
  sDrive.bytes = bytes;
  sDrive.sectors = sectors > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(sectors);
  return 1;
}

int Cdvd_OpenMemoryImage(const void* image, u64 bytes) {
  Cdvd_CloseImage();
  if (!image || bytes == 0) return 0;
  const u64 sectors = (bytes + CDVD_SECTOR_SIZE - 1) / CDVD_SECTOR_SIZE;
  sDrive.memory = static_cast<const u8*>(image);
  sDrive.bytes = bytes;
  sDrive.sectors = sectors > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(sectors);
  return 1;
}

int Cdvd_OpenDefaultImage() {
  const char* path = Host_GetOptions().discPath;
  return Cdvd_OpenImage(path ? path : Host_DefaultDiscPath());
}

void Cdvd_CloseImage() {
  FinishPending();
  if (sDrive.fd >= 0) close(sDrive.fd);
  sDrive = CdvdDrive{};
}

int Cdvd_IsOpen() { return sDrive.fd >= 0 || sDrive.memory; }
const char* Cdvd_GetImagePath() { return sDrive.path.c_str(); }

int Cdvd_HasIsoVolume() {
  // Sector 16 holds the primary volume descriptor: type 1, "CD001".
  u8 sector[CDVD_SECTOR_SIZE];
  if (ReadImage(16, 1, sector) != CDVD_STATUS_COMPLETE) return 0;
  return sector[0] == 1 && std::memcmp(sector + 1, "CD001", 5) == 0;
}
u32 Cdvd_GetSectorCount() { return sDrive.sectors; }

int Cdvd_ReadSectors(u32 lsn, u32 count, void* dst) {
  if (!dst) return 0;
  return ReadImage(lsn, count, static_cast<u8*>(dst)) == CDVD_STATUS_COMPLETE;
}

int Cdvd_StartRead(u32 lsn, u32 count, void* dst) {
  if (sDrive.pending || !dst) return 0;
  sDrive.pending = true;
  sDrive.lsn = lsn;
  sDrive.count = count;
  sDrive.dst = static_cast<u8*>(dst);
  sDrive.lastError = CDVD_STATUS_IDLE;
  if (sWorker.enabled) {
    if (!sWorker.thread.joinable()) sWorker.thread = std::thread(WorkerMain);
    sWorker.done.store(false);
    {
      std::lock_guard<std::mutex> lock(sWorker.mutex);
      sWorker.hasJob = true;
    }
    sWorker.wake.notify_one();
  }
  return 1;
}

int Cdvd_PollRead() {
  if (!sDrive.pending) return CDVD_STATUS_IDLE;
  int r;
  if (sWorker.thread.joinable() && sWorker.enabled) {
    // The worker has had the time since the read was started; should it
    // still be busy (a starved machine), the poll waits for it, so the data
    // arrives at the same poll as without the worker and a window's game
    // stays the headless game.
    if (!sWorker.done.load()) WaitForWorker();
    r = sWorker.result.load();
  } else {
    r = ReadImage(sDrive.lsn, sDrive.count, sDrive.dst);
  }
  sDrive.pending = false;
  if (r != CDVD_STATUS_COMPLETE) sDrive.lastError = r;
  return r;
}

int Cdvd_GetStatus() {
  if (sDrive.injectedCount > 0) {
    --sDrive.injectedCount;
    return sDrive.injectedStatus;
  }
  if (sDrive.lastError != CDVD_STATUS_IDLE) return sDrive.lastError;
  return sDrive.pending ? CDVD_STATUS_READING : CDVD_STATUS_IDLE;
}

void Cdvd_WaitRead() {
  if (sDrive.pending && sWorker.enabled && sWorker.thread.joinable()) WaitForWorker();
}

void Cdvd_HoldWorker(int on) {
  {
    std::lock_guard<std::mutex> lock(sWorker.mutex);
    sWorker.held = on != 0;
  }
  sWorker.wake.notify_all();
}

int Cdvd_GetWaiters() { return sWorker.waiters.load(); }

void Cdvd_SetWorkerMode(int on) {
  FinishPending();
  if (!on) StopWorker();
  sWorker.enabled = on != 0;
}

void Cdvd_InjectStatus(int status, int count) {
  sDrive.injectedStatus = status;
  sDrive.injectedCount = count > 0 ? count : 0;
}
