// The streaming loader's answer to requests the library would not raise
// itself: entries that wrap round the request's file ring, and requests it
// must refuse. The test puts the request in the library's own record, as
// the I/O processor would, and reads what reached the staging area and
// the acknowledgement.
#include <cstring>
#include <string>
#include <vector>

#include "platform/sndlib_local.h"
#include "sound/voice.h"
#include "disc_fixture.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundSystemTest;

constexpr u32 kMarker = 0xA5;

class LoaderTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    StartPlayers();
    a_ = Bytes(4 * 2048, 1);
    b_ = Bytes(2 * 2048, 2);
    c_ = Bytes(3 * 2048, 3);
    ASSERT_TRUE(TestDisc_Mount({{"AUDIO/A.BIN", a_}, {"AUDIO/B.BIN", b_}, {"AUDIO/C.BIN", c_}}));
    slotA_ = Open("AUDIO\\A.BIN;1");
    slotB_ = Open("AUDIO\\B.BIN;1");
    slotC_ = Open("AUDIO\\C.BIN;1");
    slotGone_ = Open("AUDIO\\GONE.BIN;1");
    // The staging area holds a marker, so a refused request's missing
    // transfer shows.
    const std::vector<u8> marker(SOUND_IOP_STAGING_SIZE, kMarker);
    SOUND_TransferDataToIOP(marker.data(), SOUND_IOP_STAGING_ADDRESS, SOUND_IOP_STAGING_SIZE, 1);
  }
  void TearDown() override {
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }

  // A file whose byte i is (i * 5 + seed) & 0xFF, i / 256 mixed in.
  static std::vector<u8> Bytes(u32 size, u32 seed) {
    std::vector<u8> b(size);
    for (u32 i = 0; i < size; ++i) b[i] = static_cast<u8>(i * 5 + seed + (i >> 8));
    return b;
  }
  static i32 Open(const char* name) { return StreamSlot_Open(SkyFS_MakeDiscPath(name), 0); }

  // Raises `r` as the library's outstanding request; its entries feed no
  // stream, so the acknowledgement only ends it.
  static void Raise(SoundRequest r) {
    sndlib::Library& L = sndlib::Lib();
    r.id = 900;
    r.sequence = 40;
    L.request = r;
    for (sndlib::PendingEntry& p : L.pending) p = sndlib::PendingEntry{0, L.streams[0].generation + 1, 0};
    L.outstanding = true;
    L.taken = false;
  }
  static const u8* Staging() { return sndlib::Staging(); }

  std::vector<u8> a_, b_, c_;
  i32 slotA_ = -1, slotB_ = -1, slotC_ = -1, slotGone_ = -1;
};

TEST_F(LoaderTest, StreamSlotsHoldNoneOfTheDiscsFileSlotsBetweenReads) {
  // More streamed files than the disc file system has file slots, all
  // opened and read: the game can still open a file of its own.
  i32 slots[SKYFS_FILE_SLOTS + 1];
  for (i32& slot : slots) {
    slot = Open("AUDIO\\A.BIN;1");
    ASSERT_EQ(StreamSlot_OpenFile(slot), 1);
  }
  SoundRequest r{};
  r.iopAddress = SOUND_IOP_STAGING_ADDRESS;
  r.kind = SOUND_REQUEST_KIND_BUFFER;
  r.first = 0;
  r.last = SKYFS_FILE_SLOTS;
  for (i32 k = 0; k <= SKYFS_FILE_SLOTS; ++k) r.entries[k] = SoundRequestEntry{slots[k], 0, 2048};
  r.size = 2048u * (SKYFS_FILE_SLOTS + 1);
  Raise(r);
  Audio_Update(AUDIO_STEP_SECONDS);
  for (i32 k = 0; k <= SKYFS_FILE_SLOTS; ++k)
    EXPECT_EQ(std::memcmp(Staging() + 2048 * k, a_.data(), 2048), 0) << "entry " << k;
  const int file = SkyFS_OpenFile(SkyFS_MakeDiscPath("AUDIO\\B.BIN;1"), 0, 0);
  EXPECT_NE(file, 0);
  if (file) SkyFS_CloseFile(file);
  for (i32 slot : slots) StreamSlot_Close(slot);
}

TEST_F(LoaderTest, AnOpenSlotKeepsItsFileWhileTheGameHoldsEveryFileSlot) {
  // Slot B opened once; then the game takes all four file slots and the
  // slot's reads still come from its own open file, each at its offset.
  ASSERT_EQ(StreamSlot_OpenFile(slotB_), 1);
  int held[SKYFS_FILE_SLOTS];
  for (int& h : held) {
    h = SkyFS_OpenFile(SkyFS_MakeDiscPath("AUDIO\\C.BIN;1"), 0, 0);
    ASSERT_NE(h, 0);
  }
  ASSERT_EQ(SkyFS_AllFileSlotsBusy(), 1);
  SoundRequest r{};
  r.iopAddress = SOUND_IOP_STAGING_ADDRESS;
  r.kind = SOUND_REQUEST_KIND_BUFFER;
  r.first = 0;
  r.last = 1;
  r.entries[0] = SoundRequestEntry{slotB_, 2048, 2048};
  r.entries[1] = SoundRequestEntry{slotB_, 0, 2048};
  r.size = 2 * 2048;
  Raise(r);
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(std::memcmp(Staging(), b_.data() + 2048, 2048), 0);
  EXPECT_EQ(std::memcmp(Staging() + 2048, b_.data(), 2048), 0);
  EXPECT_EQ(StreamSlot_GetState(slotB_), 1) << "open, no read in flight";
  for (int h : held) SkyFS_CloseFile(h);
}

TEST_F(LoaderTest, EntriesWrappingTheRingAreReadOnceInRingOrder) {
  SoundRequest r{};
  r.iopAddress = SOUND_IOP_STAGING_ADDRESS;
  r.kind = SOUND_REQUEST_KIND_BUFFER;
  r.first = 14;
  r.last = 1;
  r.entries[14] = SoundRequestEntry{slotA_, 2048, 2048};
  r.entries[15] = SoundRequestEntry{slotB_, 0, 0};        // empty: skipped
  r.entries[0] = SoundRequestEntry{slotGone_, 0, 2048};   // no file: unreadable
  r.entries[1] = SoundRequestEntry{slotC_, 4096, 3000};   // meets the file's end
  r.entries[2] = SoundRequestEntry{slotB_, 0, 2048};      // past the last: not read
  r.size = 2048 + 2048 + 4096;
  Raise(r);
  const int from = LogCount();
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(AudioStream_GetPhase(), 0);
  EXPECT_EQ(Matching("9 ", from), (std::vector<std::string>{"9 900 40 1 1 2048"}));
  EXPECT_EQ(SOUND_IsRequestValid(900, 40), 0);
  EXPECT_EQ(std::memcmp(Staging(), a_.data() + 2048, 2048), 0);
  const std::vector<u8> zeros(2048, 0);
  EXPECT_EQ(std::memcmp(Staging() + 2048, zeros.data(), 2048), 0) << "the unreadable entry's room";
  EXPECT_EQ(std::memcmp(Staging() + 4096, c_.data() + 4096, 2048), 0);
  EXPECT_EQ(std::memcmp(Staging() + 6144, zeros.data(), 2048), 0) << "past the file's end";
  EXPECT_EQ(Staging()[8192], kMarker) << "nothing past the request's size";
  EXPECT_EQ(StreamSlot_GetState(slotA_), 1);
  EXPECT_EQ(StreamSlot_GetState(slotC_), 1);
  EXPECT_EQ(StreamSlot_GetState(slotB_), 0) << "the empty entry and the one past the ring's end open nothing";
}

TEST_F(LoaderTest, AFullRingIsVisitedOnceAndEnds) {
  // first = last + 1: all sixteen entries, each a sector of A in turn.
  SoundRequest r{};
  r.iopAddress = SOUND_IOP_STAGING_ADDRESS;
  r.kind = SOUND_REQUEST_KIND_BUFFER;
  r.first = 5;
  r.last = 4;
  for (int k = 0; k < SOUND_REQUEST_ENTRIES; ++k) {
    const int ring = (5 + k) % SOUND_REQUEST_ENTRIES;
    r.entries[ring] = SoundRequestEntry{slotA_, static_cast<u32>(k % 4) * 2048, 2048};
  }
  r.size = SOUND_REQUEST_ENTRIES * 2048;
  Raise(r);
  const int from = LogCount();
  Audio_Update(AUDIO_STEP_SECONDS);
  EXPECT_EQ(Matching("9 ", from), (std::vector<std::string>{"9 900 40 0"}));
  for (int k = 0; k < SOUND_REQUEST_ENTRIES; ++k)
    EXPECT_EQ(std::memcmp(Staging() + k * 2048, a_.data() + (k % 4) * 2048, 2048), 0) << k;
  EXPECT_EQ(Staging()[SOUND_REQUEST_ENTRIES * 2048], kMarker);
}

TEST_F(LoaderTest, RequestsOfAnotherKindOrLargerThanTheBufferAreRefused) {
  struct Case {
    const char* name;
    i32 kind;
    u32 size;
  };
  const Case cases[] = {
      {"a kind that names its own address", 7, 2048},
      {"more than the streaming buffer", SOUND_REQUEST_KIND_BUFFER, AUDIO_STREAMING_BUFFER_SIZE + 1},
  };
  for (const Case& c : cases) {
    SoundRequest r{};
    r.iopAddress = SOUND_IOP_STAGING_ADDRESS;
    r.kind = c.kind;
    r.size = c.size;
    r.first = 15;
    r.last = 0;
    r.entries[15] = SoundRequestEntry{slotA_, 0, 2048};
    r.entries[0] = SoundRequestEntry{slotB_, 0, 2048};
    Raise(r);
    const int from = LogCount();
    Audio_Update(AUDIO_STEP_SECONDS);
    // Both entries named unreadable (ring indexes 15 and 0); nothing moved.
    EXPECT_EQ(Matching("9 ", from), (std::vector<std::string>{"9 900 40 32769"})) << c.name;
    EXPECT_EQ(Staging()[0], kMarker) << c.name;
    EXPECT_EQ(StreamSlot_GetState(slotA_), 0) << c.name << ": no file opened";
    EXPECT_EQ(AudioStream_GetPhase(), 0) << c.name;
  }
}

}  // namespace
