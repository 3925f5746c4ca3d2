// Queued disc reads: two queues of 30 requests served one step per frame,
// and the disc-error stop.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "disc/skyfs_local.h"
#include "platform/cdvd.h"
#include "platform/sys.h"

namespace {

constexpr u32 S = SKYFS_SECTOR;

// The request queues and the service state: reset by SkyFS_Init; the
// disc-error stop, once set, lasts until then.
SkyFSRequest sQueues[2][SKYFS_QUEUE_SIZE];
alignas(64) u8 sBounce[SKYFS_SECTOR];
SkyFSBounce sHead;
SkyFSBounce sTail;
SkyFSFileSlot* sCurrentFile;
SkyFSRequest* sCurrentRequest;
// Bytes the current request's read brings: its chunk, less what lies past
// the file's end or could not be started.
i32 sCurrentBytes;
int sBusyCount;
int sDiscError;
// Opens the disc-error dialog; installed by the engine at start-up (the
// dialog belongs to the front end, above the disc). Kept across SkyFS_Init.
SkyFSErrorDialogFn sErrorDialog;

// The refusals a caller sees only as a result of 0: an entry missing from
// its archive and a full queue on the entry and archive paths. Each cause
// goes to the host's warnings once, the first time it happens after
// SkyFS_Init, so a loader that asks again every frame does not flood them.
enum QueueWarning { WARN_ENTRY_MISSING, WARN_ENTRY_QUEUE_FULL, WARN_DIR_QUEUE_FULL, WARN_COUNT };
bool sWarned[WARN_COUNT];

void WarnOnce(QueueWarning cause, const char* text) {
  if (sWarned[cause]) return;
  sWarned[cause] = true;
  Sys_Warnf("%s\n", text);
}

bool ValidQueue(int queue) { return queue == SKYFS_QUEUE_NORMAL || queue == SKYFS_QUEUE_PRIORITY; }

// Whether bytes [offset, offset + length) lie inside the slot's file. A
// piece that passes the end would be cut short by the file system while
// its caller counts on every byte, so such pieces are refused up front.
bool InsideFile(const SkyFSFileSlot* slot, i64 offset, i64 length) {
  return offset >= 0 && length >= 0 && offset + length <= CdFs_GetSize(slot->kitFile);
}

// A request with a bounce flag still queued or under way: the single
// bounce buffer is spoken for.
bool BounceInUse() {
  for (auto& q : sQueues)
    for (SkyFSRequest& r : q)
      if (r.file && (r.headBounce || r.headBounce2 || r.tailBounce)) return true;
  return false;
}

SkyFSRequest* Queue(SkyFSFileSlot* file, int queue, i32 offset, i32 total, u8* dst, void* userData,
                    SkyFSCallback callback) {
  SkyFSRequest* r = SkyFS_AllocRequest(queue);
  if (!r) return nullptr;
  *r = SkyFSRequest{};
  r->file = file;
  r->write = 0;
  r->queue = queue;
  r->offset = offset;
  r->total = total;
  r->chunk = SkyFS_ChunkSize(total);
  r->done = 0;
  r->dst = dst;
  r->userData = userData;
  r->callback = callback;
  file->state = SKYFS_FILE_QUEUED;
  ++file->outstanding;
  return r;
}

// Queues the next chunk of a piece whose request `done` has completed
// (still in its place). The new request takes the lowest free place of the
// same queue; when the queue is full the completed request's own place
// takes it, so a piece is never dropped half-read. The completed request's
// callback goes with the chunk. -> the place used.
SkyFSRequest* ContinueRequest(SkyFSRequest* done) {
  SkyFSRequest next = *done;
  next.offset = done->offset == -1 ? -1 : done->offset + static_cast<i32>(SKYFS_CHUNK_LIMIT);
  next.dst = done->dst + SKYFS_CHUNK_LIMIT;
  next.done = done->done + done->chunk;
  next.chunk = SkyFS_ChunkSize(done->total - next.done);
  SkyFSRequest* r = SkyFS_AllocRequest(done->queue);
  if (!r) r = done;
  *r = next;
  ++r->file->outstanding;
  r->file->state = SKYFS_FILE_QUEUED;
  return r;
}

void OpenDiscErrorDialog() {
  sDiscError = 1;
  Sys_Warnf("Disc read error: the disc cannot be read.\n");
  if (sErrorDialog) {
    sErrorDialog(SkyFS_DiscErrorAnswer);
  } else {
    // Nothing to show a dialog on: the box's one answer, at once.
    SkyFS_DiscErrorAnswer(2, 0, nullptr);
  }
}

}  // namespace

void SkyFS_SetErrorDialog(SkyFSErrorDialogFn open) { sErrorDialog = open; }

const SkyFSRequest* SkyFS_GetRequest(int queue, int index) {
  if (!ValidQueue(queue) || index < 0 || index >= SKYFS_QUEUE_SIZE) return nullptr;
  return &sQueues[queue][index];
}
const SkyFSBounce* SkyFS_GetHeadBounce() { return &sHead; }
const SkyFSBounce* SkyFS_GetTailBounce() { return &sTail; }
const u8* SkyFS_GetBounceBuffer() { return sBounce; }

SkyFSRequest* SkyFS_AllocRequest(int queue) {
  if (!ValidQueue(queue)) return nullptr;
  for (SkyFSRequest& r : sQueues[queue])
    if (!r.file) return &r;
  return nullptr;
}

SkyFSRequest* SkyFS_NextRequest() {
  for (int q : {SKYFS_QUEUE_PRIORITY, SKYFS_QUEUE_NORMAL})
    for (SkyFSRequest& r : sQueues[q])
      if (r.file) return &r;
  return nullptr;
}

int SkyFS_CountRequests() {
  int n = 0;
  for (auto& q : sQueues)
    for (SkyFSRequest& r : q)
      if (r.file) ++n;
  return n;
}

int SkyFS_FreeRequestCount(int queue) {
  if (!ValidQueue(queue)) return 0;
  int n = 0;
  for (SkyFSRequest& r : sQueues[queue])
    if (!r.file) ++n;
  return n;
}

void SkyFS_ClearRequest(SkyFSRequest* request) {
  if (request) *request = SkyFSRequest{};
}

i32 SkyFS_ChunkSize(i32 bytes) { return std::min<i32>(bytes, static_cast<i32>(SKYFS_CHUNK_LIMIT)); }

void SkyFS_CancelFileRequests(SkyFSFileSlot* slot) {
  for (auto& q : sQueues)
    for (SkyFSRequest& r : q)
      if (r.file == slot) {
        if (&r == sCurrentRequest) {
          sCurrentRequest = nullptr;
          sCurrentBytes = 0;
        }
        SkyFS_ClearRequest(&r);
      }
  if (sCurrentFile == slot) sCurrentFile = nullptr;
}

void SkyFS_ResetQueues() {
  for (auto& q : sQueues)
    for (SkyFSRequest& r : q) SkyFS_ClearRequest(&r);
}

void SkyFS_ResetService() {
  sHead = SkyFSBounce{};
  sTail = SkyFSBounce{};
  sCurrentFile = nullptr;
  sCurrentRequest = nullptr;
  sCurrentBytes = 0;
  sBusyCount = 0;
  sDiscError = 0;
  for (bool& w : sWarned) w = false;
}

int SkyFS_HasDiscError() { return sDiscError; }

i32 SkyFS_QueueFileRead(int fileHandle, i32 offset, i32 length, void* dst, void* userData,
                        SkyFSCallback callback, int queue) {
  SkyFSFileSlot* slot = SkyFS_GetFileSlot(fileHandle);
  if (!slot || !slot->kitFile || !dst || !ValidQueue(queue) || length <= 0) return 0;
  u8* out = static_cast<u8*>(dst);
  if (offset == -1) {
    // At the current position: where that is in the sector is not known
    // here, so the read is one piece the file system places itself.
    if (SkyFS_FreeRequestCount(queue) < 1) return 0;
    Queue(slot, queue, -1, length, out, userData, callback);
    return length;
  }
  if (offset < 0 || !InsideFile(slot, offset, length)) return 0;
  const i64 off = offset;
  const i64 end = off + length;
  const i64 a = off & ~i64{S - 1};
  const i64 L = end & ~i64{S - 1};
  const i64 b = (off + S - 1) & ~i64{S - 1};
  const bool head = off != a;
  const bool tail = (end % S) != 0 && L >= b;
  const i64 bodyEnd = (end % S) == 0 ? end : L;
  const bool body = bodyEnd > b;
  if (end > 0x7FFFFFFF) return 0;
  // Every piece must find its place before any is queued.
  int pieces = int{head} + int{tail} + int{body};
  if (SkyFS_FreeRequestCount(queue) < pieces) return 0;
  if ((head || tail) && BounceInUse()) return 0;

  // The caller's callback travels with the piece queued last.
  SkyFSCallback cbHead = (!tail && !body) ? callback : nullptr;
  SkyFSCallback cbTail = !body ? callback : nullptr;
  if (head) {
    sHead.offsetInSector = static_cast<i32>(off - a);
    sHead.length = static_cast<i32>(std::min<i64>(S - (off - a), length));
    sHead.dst = out;
    SkyFSRequest* r = Queue(slot, queue, static_cast<i32>(a), S, sBounce, cbHead ? userData : nullptr, cbHead);
    r->headBounce = 1;
  }
  if (tail) {
    sTail.length = static_cast<i32>(end - L);
    sTail.offsetInSector = 0;
    sTail.dst = out + (L - off);
    SkyFSRequest* r = Queue(slot, queue, static_cast<i32>(L), S, sBounce, cbTail ? userData : nullptr, cbTail);
    r->tailBounce = 1;
  }
  if (body) Queue(slot, queue, static_cast<i32>(b), static_cast<i32>(bodyEnd - b), out + (b - off), userData, callback);
  return length;
}

int SkyFS_QueueEntryRead(int dirHandle, const char* name, void* dst, u32 size, void* userData,
                         SkyFSCallback callback, int queue) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  if (!d || !d->fileHandle || !dst) return 0;
  char text[320];
  const SkyFSDirEntry* e = SkyFS_LookupEntry(d, name);
  if (!e) {
    std::snprintf(text, sizeof(text), "[%s] is not found in dir[%s]!!!", name ? name : "", d->path);
    WarnOnce(WARN_ENTRY_MISSING, text);
    return 0;
  }
  u64 whole = (u64{ReadLE32(&e->size)} + S - 1) / S * S;
  if (size == 0) size = static_cast<u32>(std::min<u64>(whole, 0xFFFFFFFFu));
  if (size < whole) return 0;
  u64 offset = u64{d->base} + u64{ReadLE32(&e->startSector)} * S;
  if (offset + whole > 0x7FFFFFFF) return 0;
  SkyFSFileSlot* slot = SkyFS_GetFileSlot(d->fileHandle);
  // An entry whose sectors pass the end of the archive's file (a damaged
  // table) is refused, as the table itself is when it would.
  if (slot && slot->kitFile && !InsideFile(slot, static_cast<i64>(offset), static_cast<i64>(whole))) return 0;
  if (!slot || SkyFS_FreeRequestCount(queue) < 1) {
    std::snprintf(text, sizeof(text), "async queue overflow!!! Current queue size i %d", SKYFS_QUEUE_SIZE);
    WarnOnce(WARN_ENTRY_QUEUE_FULL, text);
    return 0;
  }
  if (whole == 0) return 0;
  Queue(slot, queue, static_cast<i32>(offset), static_cast<i32>(whole), static_cast<u8*>(dst), userData, callback);
  return 1;
}

int SkyFS_QueueDirRead(int dirHandle, i32 fileOffset, i32 length, void* dst, void* userData,
                       SkyFSCallback callback, int queue) {
  SkyFSDir* d = SkyFS_GetDir(dirHandle);
  if (!d || !d->fileHandle || !dst || length <= 0 || fileOffset < -1) return 0;
  SkyFSFileSlot* slot = SkyFS_GetFileSlot(d->fileHandle);
  if (slot && slot->kitFile && fileOffset != -1 && !InsideFile(slot, fileOffset, length)) return 0;
  if (!slot || SkyFS_FreeRequestCount(queue) < 1) {
    char text[80];
    std::snprintf(text, sizeof(text), "aysnc queue overflow!!! Current queue size i %d", SKYFS_QUEUE_SIZE);
    WarnOnce(WARN_DIR_QUEUE_FULL, text);
    return 0;
  }
  Queue(slot, queue, fileOffset, length, static_cast<u8*>(dst), userData, callback);
  return 1;
}

int SkyFS_ServiceQueue() {
  if (sDiscError) return 0;
  int status = CdFs_GetStatus();
  if (status == CDVD_STATUS_READ_ERROR || status == CDVD_STATUS_OUT_OF_RANGE || status == CDVD_STATUS_NO_DISC) {
    OpenDiscErrorDialog();
    return 0;
  }
  if (status == CDVD_STATUS_RETRYING || status == CDVD_STATUS_SEEK_RETRY) {
    if (++sBusyCount >= SKYFS_BUSY_LIMIT) {
      OpenDiscErrorDialog();
      return 0;
    }
  } else {
    sBusyCount = 0;
  }

  if (sCurrentFile) {
    if (CdFs_PollFile(sCurrentFile->kitFile) == CDVD_STATUS_COMPLETE) {
      if (sCurrentFile->outstanding > 0 && --sCurrentFile->outstanding == 0) sCurrentFile->state = SKYFS_FILE_OPEN;
      sCurrentFile = nullptr;
    }
    return 1;
  }

  if (sCurrentRequest) {
    SkyFSRequest* r = sCurrentRequest;
    sCurrentRequest = nullptr;
    // A read cut short (past the file's end, or not started) brought less
    // than its chunk: the bounce sector holds nothing of it, and the piece
    // ends here with the bytes that did come.
    const bool whole = sCurrentBytes == r->chunk;
    if (whole && (r->headBounce || r->headBounce2) && sHead.dst)
      std::memcpy(sHead.dst, sBounce + sHead.offsetInSector, static_cast<size_t>(sHead.length));
    if (whole && r->tailBounce && sTail.dst) std::memcpy(sTail.dst, sBounce, static_cast<size_t>(sTail.length));
    SkyFSCallback cb = r->callback;
    void* user = r->userData;
    i32 done = r->done + sCurrentBytes;
    sCurrentBytes = 0;
    if (whole && done < r->total) {
      // The continuation carries the callback; it runs after the last chunk.
      if (ContinueRequest(r) != r) SkyFS_ClearRequest(r);
      cb = nullptr;
    } else {
      SkyFS_ClearRequest(r);
    }
    if (cb) cb(user, done, 0);
  }

  SkyFSRequest* next = SkyFS_NextRequest();
  if (!next) return 1;
  sCurrentRequest = next;
  sCurrentFile = next->file;
  CdFsFile* f = next->file->kitFile;
  // A request whose place in the file cannot be reached (beyond its end)
  // reads nothing and completes with 0 bytes.
  sCurrentBytes = 0;
  bool placed = next->offset == -1 || CdFs_Seek(f, next->offset, 0) >= 0;
  if (placed && !next->write) {
    i64 started = CdFs_StartRead(f, next->dst, static_cast<u32>(next->chunk));
    sCurrentBytes = started > 0 ? static_cast<i32>(started) : 0;
  }
  return 1;
}

int SkyFS_Drain() {
  while (!SkyFS_IsIdle()) {
    // A read on the drive's worker thread is waited for, not polled.
    if (sCurrentFile && !sDiscError) CdFs_WaitFile(sCurrentFile->kitFile);
    if (!SkyFS_ServiceQueue()) return 0;
  }
  return sDiscError ? 0 : 1;
}

int SkyFS_IsIdle() { return !sCurrentFile && !sCurrentRequest && SkyFS_CountRequests() == 0; }

int SkyFS_DiscErrorAnswer(int event, int, char*) {
  if (event != 2) return 0;
  // The dialog stays on the screen and the program goes no further.
  Sys_Warnf("The disc could not be read. Please restart the game.\n");
  Sys_Halt("disc read error");
}
