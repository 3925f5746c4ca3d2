// Queued disc reads: how reads are cut, the order they are served in, and
// the disc-error stop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "skyfs_disc.h"
#include "support/halt_catcher.h"

namespace {

constexpr size_t FILE_SIZE = 300 * 1024;

struct CallbackLog {
  int calls = 0;
  i32 bytes = 0;
  std::vector<int> order;
  int tag = 0;
};

void Record(void* user, i32 bytes, i32) {
  auto* log = static_cast<CallbackLog*>(user);
  ++log->calls;
  log->bytes = bytes;
}

class SkyFSQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = TestDisc_Pattern(FILE_SIZE, 11);
    std::vector<u8> archive = DiscBuild_MakeDirArchive({{"e5000.bin", TestDisc_Pattern(5000, 5)},
                                                         {"e100.bin", TestDisc_Pattern(100, 1)}});
    ASSERT_TRUE(TestDisc_Mount({{"BIG.BIN", data_}, {"Q.DIR", archive}}));
    file_ = SkyFS_OpenFile("BIG.BIN", 0, 1);
    ASSERT_EQ(file_, 3);
  }
  void TearDown() override { TestDisc_Unmount(); }

  std::vector<const SkyFSRequest*> Requests(int queue) {
    std::vector<const SkyFSRequest*> out;
    for (int i = 0; i < SKYFS_QUEUE_SIZE; ++i)
      if (SkyFS_GetRequest(queue, i)->file) out.push_back(SkyFS_GetRequest(queue, i));
    return out;
  }

  std::vector<u8> data_;
  int file_ = 0;
};

// Each case: the read, then the pieces queued in place order.
struct Piece {
  i32 offset;
  i32 total;
  i64 dstOffset;  // from the caller's destination; -1: the bounce buffer
  bool callback;
  char bounce;    // 'h' head, 't' tail, 0 none
};
struct SplitCase {
  i32 offset;
  i32 length;
  std::vector<Piece> pieces;
  SkyFSBounce head;  // offsetInSector, length, dst offset (when a head piece)
  SkyFSBounce tail;
};

TEST_F(SkyFSQueueTest, ReadsAreCutIntoSectorAlignedPieces) {
  const SplitCase cases[] = {
      // 4000 at 100: head (sector 0), tail (sector 4096), body 2048..4095.
      {100, 4000, {{0, 2048, -1, false, 'h'}, {4096, 2048, -1, false, 't'}, {2048, 2048, 1948, true, 0}},
       {1948, 100, nullptr}, {4, 0, reinterpret_cast<u8*>(3996)}},
      // 32 at 2040: head (8 bytes of sector 0) and tail (24 bytes of sector 2048).
      {2040, 32, {{0, 2048, -1, false, 'h'}, {2048, 2048, -1, true, 't'}},
       {8, 2040, nullptr}, {24, 0, reinterpret_cast<u8*>(8)}},
      // 10000 at 0: tail (sector 8192, 1808 bytes to +8192), body 0..8191.
      {0, 10000, {{8192, 2048, -1, false, 't'}, {0, 8192, 0, true, 0}},
       {}, {1808, 0, reinterpret_cast<u8*>(8192)}},
      // 32 at 32: one head piece with the callback.
      {32, 32, {{0, 2048, -1, true, 'h'}}, {32, 32, nullptr}, {}},
      // Whole sectors: one body piece.
      {4096, 6144, {{4096, 6144, 0, true, 0}}, {}, {}},
  };
  for (const SplitCase& c : cases) {
    SkyFS_Init();
    ASSERT_EQ(SkyFS_OpenFile("BIG.BIN", 0, 1), file_);
    std::vector<u8> dst(c.length + 16, 0xEE);
    CallbackLog log;
    ASSERT_EQ(SkyFS_Read(file_, c.offset, c.length, dst.data(), &log, Record), c.length);
    auto reqs = Requests(SKYFS_QUEUE_NORMAL);
    ASSERT_EQ(reqs.size(), c.pieces.size()) << "read at " << c.offset;
    for (size_t i = 0; i < reqs.size(); ++i) {
      const Piece& p = c.pieces[i];
      const SkyFSRequest* r = reqs[i];
      SCOPED_TRACE(testing::Message() << "read at " << c.offset << ", piece " << i);
      EXPECT_EQ(r->offset, p.offset);
      EXPECT_EQ(r->total, p.total);
      EXPECT_EQ(r->chunk, p.total);
      EXPECT_EQ(r->done, 0);
      if (p.dstOffset < 0)
        EXPECT_EQ(r->dst, SkyFS_GetBounceBuffer());
      else
        EXPECT_EQ(r->dst, dst.data() + p.dstOffset);
      EXPECT_EQ(r->callback != nullptr, p.callback);
      EXPECT_EQ(r->headBounce != 0, p.bounce == 'h');
      EXPECT_EQ(r->tailBounce != 0, p.bounce == 't');
      if (p.bounce == 'h') {
        EXPECT_EQ(SkyFS_GetHeadBounce()->length, c.head.length);
        EXPECT_EQ(SkyFS_GetHeadBounce()->offsetInSector, c.head.offsetInSector);
        EXPECT_EQ(SkyFS_GetHeadBounce()->dst, dst.data());
      }
      if (p.bounce == 't') {
        EXPECT_EQ(SkyFS_GetTailBounce()->length, c.tail.length);
        EXPECT_EQ(SkyFS_GetTailBounce()->dst, dst.data() + reinterpret_cast<intptr_t>(c.tail.dst));
      }
    }
    EXPECT_EQ(SkyFS_GetFileSlot(file_)->state, SKYFS_FILE_QUEUED);
    EXPECT_EQ(SkyFS_GetFileSlot(file_)->outstanding, static_cast<i32>(c.pieces.size()));
    ASSERT_EQ(SkyFS_Drain(), 1);
    EXPECT_EQ(log.calls, 1);
    EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + c.length, data_.begin() + c.offset)) << c.offset;
    EXPECT_EQ(dst[c.length], 0xEE);
    EXPECT_EQ(SkyFS_GetFileSlot(file_)->state, SKYFS_FILE_OPEN);
    EXPECT_EQ(SkyFS_GetFileSlot(file_)->outstanding, 0);
  }
}

TEST_F(SkyFSQueueTest, LongReadsRunInChunksWithOneCallback) {
  std::vector<u8> dst(200704);
  CallbackLog log;
  ASSERT_EQ(SkyFS_Read(file_, 0, 200704, dst.data(), &log, Record), 200704);
  auto reqs = Requests(SKYFS_QUEUE_NORMAL);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]->chunk, 196608);
  EXPECT_EQ(reqs[0]->total, 200704);
  // Start, see it complete, finish it (which queues the second chunk).
  int services = 0;
  while (SkyFS_CountRequests() == 1 && Requests(SKYFS_QUEUE_NORMAL)[0]->done == 0 && services < 10) {
    ASSERT_EQ(SkyFS_ServiceQueue(), 1);
    ++services;
  }
  reqs = Requests(SKYFS_QUEUE_NORMAL);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]->chunk, 4096);
  EXPECT_EQ(reqs[0]->done, 196608);
  EXPECT_EQ(reqs[0]->offset, 196608);
  EXPECT_EQ(reqs[0]->dst, dst.data() + 196608);
  EXPECT_EQ(log.calls, 0);
  ASSERT_EQ(SkyFS_Drain(), 1);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.bytes, 200704);
  EXPECT_TRUE(std::equal(dst.begin(), dst.end(), data_.begin()));
}

TEST_F(SkyFSQueueTest, ARequestTakesAtLeastTwoServices) {
  std::vector<u8> dst(2048);
  CallbackLog log;
  SkyFS_Read(file_, 0, 2048, dst.data(), &log, Record);
  EXPECT_EQ(SkyFS_ServiceQueue(), 1);  // started
  EXPECT_EQ(SkyFS_IsIdle(), 0);
  EXPECT_EQ(SkyFS_ServiceQueue(), 1);  // the file reports complete
  EXPECT_EQ(log.calls, 0);
  EXPECT_EQ(SkyFS_ServiceQueue(), 1);  // finished: callback
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(SkyFS_IsIdle(), 1);
}

TEST_F(SkyFSQueueTest, QueuedEntryReadsWholeSectors) {
  int dir = SkyFS_OpenDir("Q.DIR", 1);
  ASSERT_NE(dir, 0);
  std::vector<u8> dst(8192, 0xEE);
  EXPECT_EQ(SkyFS_ReadEntry(dir, "e5000.bin", dst.data(), 5000), 0);  // below 6144
  EXPECT_EQ(SkyFS_ReadEntry(dir, "missing", dst.data(), 0), 0);
  EXPECT_EQ(SkyFS_CountRequests(), 0);
  CallbackLog log;
  EXPECT_EQ(SkyFS_ReadEntry(dir, "E5000.BIN", dst.data(), 0, &log, Record, SKYFS_QUEUE_PRIORITY), 1);
  ASSERT_EQ(Requests(SKYFS_QUEUE_PRIORITY).size(), 1u);
  EXPECT_EQ(Requests(SKYFS_QUEUE_PRIORITY)[0]->total, 6144);
  ASSERT_EQ(SkyFS_Drain(), 1);
  EXPECT_EQ(log.bytes, 6144);
  std::vector<u8> want = TestDisc_Pattern(5000, 5);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), dst.begin()));
  EXPECT_EQ(dst[5000], 0);     // the sector's padding came too
  EXPECT_EQ(dst[6144], 0xEE);  // and nothing after it

  // A part read of a queued archive goes through the queue as well.
  std::vector<u8> part(64, 0xEE);
  EXPECT_EQ(SkyFS_ReadEntryPart(dir, "e100.bin", part.data(), 40, 60), 1);
  EXPECT_EQ(SkyFS_CountRequests(), 1);
  ASSERT_EQ(SkyFS_Drain(), 1);
  EXPECT_EQ(part[0], TestDisc_Pattern(100, 1)[40]);
  EXPECT_EQ(part[60], 0xEE);
}

TEST_F(SkyFSQueueTest, ThePriorityQueueIsServedFirst) {
  std::vector<int> order;
  struct Tag {
    std::vector<int>* order;
    int id;
  };
  auto cb = [](void* user, i32, i32) {
    auto* t = static_cast<Tag*>(user);
    t->order->push_back(t->id);
  };
  std::vector<u8> a(2048), b(2048), c(2048);
  Tag ta{&order, 1}, tb{&order, 2}, tc{&order, 3};
  SkyFS_QueueFileRead(file_, 0, 2048, a.data(), &ta, cb, SKYFS_QUEUE_NORMAL);
  SkyFS_QueueFileRead(file_, 2048, 2048, b.data(), &tb, cb, SKYFS_QUEUE_NORMAL);
  SkyFS_QueueFileRead(file_, 4096, 2048, c.data(), &tc, cb, SKYFS_QUEUE_PRIORITY);
  ASSERT_EQ(SkyFS_Drain(), 1);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(c[0], data_[4096]);
}

TEST_F(SkyFSQueueTest, AReadThatDoesNotFitTheQueueIsRefused) {
  std::vector<u8> dst(2048 * 40);
  for (int i = 0; i < SKYFS_QUEUE_SIZE - 2; ++i)
    ASSERT_EQ(SkyFS_QueueFileRead(file_, i * 2048, 2048, dst.data() + i * 2048, nullptr, nullptr, 0), 2048);
  // Head, tail and body need three places; two are left.
  EXPECT_EQ(SkyFS_QueueFileRead(file_, 100, 4000, dst.data(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(SkyFS_CountRequests(), SKYFS_QUEUE_SIZE - 2);
  // The priority queue has its own thirty.
  EXPECT_EQ(SkyFS_QueueFileRead(file_, 0, 2048, dst.data(), nullptr, nullptr, SKYFS_QUEUE_PRIORITY), 2048);
  EXPECT_EQ(SkyFS_QueueFileRead(file_, 0, 4096, dst.data(), nullptr, nullptr, 0), 4096);
  EXPECT_EQ(SkyFS_QueueFileRead(file_, 0, 4096, dst.data(), nullptr, nullptr, 0), 4096);
  EXPECT_EQ(SkyFS_QueueFileRead(file_, 0, 4096, dst.data(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(SkyFS_Drain(), 1);
}

// The refusals a caller sees only as a 0 result (an entry missing from its
// archive, a full queue on the entry and on the archive path) go to the
// host's warnings: each cause once, however often it recurs, and once more
// after the next start-up.
TEST_F(SkyFSQueueTest, RefusalsWithoutACauseInTheResultAreWarnedOncePerCause) {
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  std::vector<u8> dst(2048 * 40);
  int dir = SkyFS_OpenDir("Q.DIR", 1);
  ASSERT_NE(dir, 0);
  struct Case {
    const char* name;
    bool fillQueue;
    int (*refuse)(int dir, u8* dst);
    const char* warning;
  };
  const Case cases[] = {
      {"missing entry", false,
       [](int d, u8* out) { return SkyFS_QueueEntryRead(d, "missing.bin", out, 0, nullptr, nullptr, 0); },
       "[missing.bin] is not found in dir["},
      {"entry read, queue full", true,
       [](int d, u8* out) { return SkyFS_QueueEntryRead(d, "e100.bin", out, 0, nullptr, nullptr, 0); },
       "async queue overflow!!! Current queue size i 30\n"},
      {"archive read, queue full", true,
       [](int d, u8* out) { return SkyFS_QueueDirRead(d, 0, 2048, out, nullptr, nullptr, 0); },
       "aysnc queue overflow!!! Current queue size i 30\n"},
  };
  for (const Case& k : cases) {
    if (k.fillQueue) {
      for (int i = SkyFS_CountRequests(); i < SKYFS_QUEUE_SIZE; ++i) {
        ASSERT_EQ(SkyFS_QueueFileRead(file_, 0, 2048, dst.data(), nullptr, nullptr, 0), 2048) << k.name;
      }
    }
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(k.refuse(dir, dst.data()), 0) << k.name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, k.warning), 1) << k.name << ": " << err;
  }
  ASSERT_EQ(SkyFS_Drain(), 1);
  SkyFS_Init();
  dir = SkyFS_OpenDir("Q.DIR", 1);
  ASSERT_NE(dir, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cases[0].refuse(dir, dst.data()), 0);
  EXPECT_EQ(count(testing::internal::GetCapturedStderr(), cases[0].warning), 1);
}

TEST_F(SkyFSQueueTest, ClosingAFileWaitsForItsReads) {
  std::vector<u8> dst(4000);
  SkyFS_Read(file_, 100, 4000, dst.data());
  SkyFS_CloseFile(file_);
  EXPECT_EQ(SkyFS_CountRequests(), 0);
  EXPECT_TRUE(std::equal(dst.begin(), dst.end(), data_.begin() + 100));
}

// Statuses the drive reports on consecutive services.
TEST_F(SkyFSQueueTest, RetryStatesStopOnlyAfterThirtyInARow) {
  for (int status : {CDVD_STATUS_RETRYING, CDVD_STATUS_SEEK_RETRY}) {
    SkyFS_Init();
    Cdvd_InjectStatus(status, SKYFS_BUSY_LIMIT - 1);
    for (int i = 0; i < SKYFS_BUSY_LIMIT - 1; ++i) ASSERT_EQ(SkyFS_ServiceQueue(), 1) << i;
    Cdvd_InjectStatus(CDVD_STATUS_COMPLETE, 1);
    EXPECT_EQ(SkyFS_ServiceQueue(), 1);  // the run is broken
    Cdvd_InjectStatus(status, SKYFS_BUSY_LIMIT);
    for (int i = 0; i < SKYFS_BUSY_LIMIT - 1; ++i) ASSERT_EQ(SkyFS_ServiceQueue(), 1) << i;
    EXPECT_HALT(SkyFS_ServiceQueue());
    EXPECT_EQ(SkyFS_HasDiscError(), 1);
  }
}

TEST_F(SkyFSQueueTest, ErrorStatesStopAtOnceAndForGood) {
  for (int status : {CDVD_STATUS_READ_ERROR, CDVD_STATUS_OUT_OF_RANGE, CDVD_STATUS_NO_DISC}) {
    SkyFS_Init();
    Cdvd_InjectStatus(status, 1);
    EXPECT_HALT(SkyFS_ServiceQueue()) << status;
    std::vector<u8> dst(2048);
    SkyFS_Read(file_, 0, 2048, dst.data());
    EXPECT_EQ(SkyFS_ServiceQueue(), 0);
    EXPECT_EQ(SkyFS_Drain(), 0);
  }
}

TEST_F(SkyFSQueueTest, AnInFlightReadIsNeverABusyState) {
  // Many reads in flight: thousands of services, no stop.
  std::vector<u8> dst(FILE_SIZE);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(SkyFS_Read(file_, 0, FILE_SIZE, dst.data()), static_cast<i32>(FILE_SIZE));
    ASSERT_EQ(SkyFS_Drain(), 1);
  }
  EXPECT_TRUE(std::equal(dst.begin(), dst.end(), data_.begin()));
}

TEST_F(SkyFSQueueTest, TheWorkerThreadDeliversTheSameBytes) {
  Cdvd_SetWorkerMode(1);
  std::vector<u8> dst(FILE_SIZE - 300);
  CallbackLog log;
  ASSERT_EQ(SkyFS_Read(file_, 150, static_cast<i32>(dst.size()), dst.data(), &log, Record), static_cast<i32>(dst.size()));
  ASSERT_EQ(SkyFS_Drain(), 1);
  Cdvd_SetWorkerMode(0);
  EXPECT_EQ(log.calls, 1);
  EXPECT_TRUE(std::equal(dst.begin(), dst.end(), data_.begin() + 150));
}

// Reads whose bytes pass the end of their file: the file system would cut
// them short, so they are refused before anything is queued.
TEST_F(SkyFSQueueTest, PiecesPastTheFileEndAreRefused) {
  const i32 size = static_cast<i32>(FILE_SIZE);
  struct Case {
    i32 offset;
    i32 length;
    i32 result;  // 0: refused
  };
  const Case cases[] = {
      // offset       length  result
      {size - 4096,   4096,   4096},  // ends exactly at the end
      {size - 100,    100,    100},   // a head piece up to the end
      {size - 4096,   4097,   0},     // one byte past
      {size - 100,    4000,   0},     // a tail sector past the end
      {size,          1,      0},     // starts at the end
      {size + 8192,   2048,   0},     // starts past the end
  };
  std::vector<u8> dst(8192);
  for (const Case& c : cases) {
    SkyFS_Init();
    ASSERT_EQ(SkyFS_OpenFile("BIG.BIN", 0, 1), file_);
    CallbackLog log;
    EXPECT_EQ(SkyFS_QueueFileRead(file_, c.offset, c.length, dst.data(), &log, Record, 0), c.result) << c.offset;
    if (c.result == 0) {
      EXPECT_EQ(SkyFS_CountRequests(), 0) << c.offset;
      EXPECT_EQ(SkyFS_GetFileSlot(file_)->outstanding, 0) << c.offset;
    }
    ASSERT_EQ(SkyFS_Drain(), 1);
    EXPECT_EQ(log.calls, c.result ? 1 : 0) << c.offset;
  }

  // The archive's own reads: a piece of its file past the end is refused too.
  SkyFS_Init();
  int dir = SkyFS_OpenDir("Q.DIR", 1);
  ASSERT_NE(dir, 0);
  // Q.DIR is five sectors: its header and table, e5000.bin's three, e100.bin's one.
  EXPECT_EQ(SkyFS_QueueDirRead(dir, 2048 * 4, 2048, dst.data(), nullptr, nullptr, 0), 1);
  EXPECT_EQ(SkyFS_QueueDirRead(dir, 2048 * 4, 2049, dst.data(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(SkyFS_QueueDirRead(dir, 2048 * 5, 2048, dst.data(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(SkyFS_CountRequests(), 1);
  ASSERT_EQ(SkyFS_Drain(), 1);
}

// A read at the current position cannot be checked when it is queued: when
// it runs off the file the callback learns the bytes that did come.
TEST_F(SkyFSQueueTest, AReadCutAtTheFileEndReportsTheBytesThatCame) {
  SkyFS_Seek(file_, static_cast<i32>(FILE_SIZE) - 1000, 0);
  std::vector<u8> dst(4096, 0xEE);
  CallbackLog log;
  ASSERT_EQ(SkyFS_QueueFileRead(file_, -1, 4096, dst.data(), &log, Record, 0), 4096);
  ASSERT_EQ(SkyFS_Drain(), 1);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.bytes, 1000);
  EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + 1000, data_.end() - 1000));
  EXPECT_EQ(dst[1000], 0xEE);
}

// An archive whose table points one entry past the end of the file and
// one half off it (its last 4 KB past the end): neither is queued, and an
// entry inside the file still reads.
TEST(SkyFSQueueArchiveTest, EntriesPastTheArchiveEndAreRefused) {
  std::vector<u8> archive = DiscBuild_MakeDirArchive({{"good.bin", TestDisc_Pattern(3000, 3)},
                                                     {"past.bin", TestDisc_Pattern(8192, 4)},
                                                     {"half.bin", TestDisc_Pattern(8192, 5)}});
  const u32 sectors = static_cast<u32>(archive.size() / SKYFS_SECTOR);
  TestDisc_SetEntrySector(&archive, 1, sectors + 3);
  TestDisc_SetEntrySector(&archive, 2, sectors - 2);
  // A file after the archive, so a read that ran on would find other bytes.
  ASSERT_TRUE(TestDisc_Mount({{"BAD.DIR", archive}, {"NEXT.BIN", TestDisc_Pattern(16384, 9)}}));
  for (int queued : {1, 0}) {
    SkyFS_Init();
    int dir = SkyFS_OpenDir("BAD.DIR", queued);
    ASSERT_NE(dir, 0);
    std::vector<u8> dst(8192, 0xEE);
    CallbackLog log;
    if (queued) {
      EXPECT_EQ(SkyFS_ReadEntry(dir, "past.bin", dst.data(), 0, &log, Record), 0);
      EXPECT_EQ(SkyFS_ReadEntry(dir, "half.bin", dst.data(), 0, &log, Record), 0);
      EXPECT_EQ(SkyFS_CountRequests(), 0);
      EXPECT_EQ(SkyFS_ReadEntry(dir, "good.bin", dst.data(), 0, &log, Record), 1);
      ASSERT_EQ(SkyFS_Drain(), 1);
      EXPECT_EQ(log.calls, 1);
      EXPECT_EQ(log.bytes, 4096);
    } else {
      // Read at once, the whole entry must come for the read to count.
      EXPECT_EQ(SkyFS_ReadEntryPart(dir, "half.bin", dst.data(), 0, 8192), 0);
      EXPECT_EQ(SkyFS_ReadEntryPart(dir, "past.bin", dst.data(), 0, 8192), 0);
      EXPECT_EQ(SkyFS_ReadEntry(dir, "good.bin", dst.data(), 0), 1);
    }
    std::vector<u8> want = TestDisc_Pattern(3000, 3);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), dst.begin())) << queued;
    SkyFS_CloseDir(dir);
  }
  TestDisc_Unmount();
}

// With the worker thread reading, waiting for the queue, for a file's read
// or polling a read sleeps on the worker's completion: no caller finds the
// read still under way, so a read's data comes at the same service with the
// worker as without it. The worker is held until the waiter is seen.
TEST_F(SkyFSQueueTest, DrainCloseAndPollWaitForTheWorker) {
  Cdvd_SetWorkerMode(1);
  auto waitThenRelease = [] {
    while (Cdvd_GetWaiters() == 0) std::this_thread::yield();
    Cdvd_HoldWorker(0);
  };

  // The queue: a chunked read, so the drain waits more than once.
  std::vector<u8> dst(FILE_SIZE);
  ASSERT_EQ(SkyFS_Read(file_, 0, static_cast<i32>(FILE_SIZE), dst.data()), static_cast<i32>(FILE_SIZE));
  Cdvd_HoldWorker(1);
  int drained = -1;
  std::thread drain([&] { drained = SkyFS_Drain(); });
  waitThenRelease();
  drain.join();
  EXPECT_EQ(drained, 1);
  EXPECT_TRUE(std::equal(dst.begin(), dst.end(), data_.begin()));

  // A file closed while its read is under way.
  CdFsFile* f = CdFs_Open("BIG.BIN", CDFS_MODE_READ | CDFS_MODE_ASYNC);
  ASSERT_NE(f, nullptr);
  std::vector<u8> part(4096, 0xEE);
  Cdvd_HoldWorker(1);
  ASSERT_EQ(CdFs_StartRead(f, part.data(), 4096), 4096);
  std::thread close([&] { CdFs_Close(f); });
  waitThenRelease();
  close.join();
  EXPECT_TRUE(std::equal(part.begin(), part.end(), data_.begin()));

  // The first poll after a start reports the read done, never under way.
  f = CdFs_Open("BIG.BIN", CDFS_MODE_READ | CDFS_MODE_ASYNC);
  ASSERT_NE(f, nullptr);
  std::fill(part.begin(), part.end(), u8{0xEE});
  Cdvd_HoldWorker(1);
  ASSERT_EQ(CdFs_StartRead(f, part.data(), 4096), 4096);
  int polled = -1;
  std::thread poll([&] { polled = CdFs_PollFile(f); });
  waitThenRelease();
  poll.join();
  EXPECT_EQ(polled, CDVD_STATUS_COMPLETE);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), data_.begin()));
  CdFs_Close(f);
  Cdvd_SetWorkerMode(0);
}

TEST(SkyFSDiscErrorTest, AReadPastTheEndOfTheImageOpensTheDialog) {
  // The image is cut short after its directories: the file's sectors are
  // missing, as on a damaged disc.
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso({{"GONE.BIN", TestDisc_Pattern(8192)}}, "T", &image, &error));
  image.resize(image.size() - 8192);
  ASSERT_TRUE(TestDisc_MountImage(image));
  int file = SkyFS_OpenFile("GONE.BIN", 0, 1);
  ASSERT_NE(file, 0);
  std::vector<u8> dst(8192);
  SkyFS_Read(file, 0, 8192, dst.data());
  EXPECT_HALT(SkyFS_Drain());
  EXPECT_EQ(SkyFS_HasDiscError(), 1);
  EXPECT_EQ(SkyFS_Drain(), 0);
  TestDisc_Unmount();
}

}  // namespace
