// Streams fed through data requests, answered by a loader from memory.
#include <gtest/gtest.h>

#include "platform/cdvd.h"
#include "sndlib_support.h"

namespace {

using sndtest::SoundTest;
using sndtest::TestLoader;

constexpr u32 kBuffer = 0x5010;

// Tests give the loader a file for the slot they play, send commands, and let Update alternate
// answers and steps. GoogleTest builds a new fixture for each test, so the loader starts with no
// files and no taken requests.
class StreamTest : public SoundTest {
 protected:
  TestLoader loader;

  // One update: the loader answers what is asked, then the server steps.
  std::vector<i16> Update(int steps = 1, bool answer = true) {
    std::vector<i16> out;
    for (int i = 0; i < steps; ++i) {
      // Answering first makes the data available to the step that follows. Each round answers at
      // most one request; with answer false, requests stay open and the buffer runs dry.
      if (answer) loader.Answer();
      const std::vector<i16> step = Run(1);
      out.insert(out.end(), step.begin(), step.end());
    }
    return out;
  }
  static SoundStreamStatus Status(i32 stream) {
    SoundStreamStatus s{-1, -1};
    EXPECT_EQ(SOUND_GetStreamStatus(stream, &s), 1);
    return s;
  }
  // A one-shot clip of `bytes` of the file in slot 3 on stream 2, channel 2.
  void PlayClip(u32 bytes, u32 bufferSize = 4096) {
    SOUND_CommandName(SOUND_CMD_NAME_SLOT, 3, "AUDIO\\COMMENT.BIN;1", 48);
    SOUND_Command(SOUND_CMD_STREAM_BUFFER, {2, static_cast<i32>(kBuffer), static_cast<i32>(bufferSize)});
    // The range starts at offset 0 of the file and its length bounds the clip, so requests stop
    // there even when the file is longer.
    SOUND_Command(SOUND_CMD_POSITION_SLOT, {3, 0, static_cast<i32>(bytes)});
    SOUND_PlayStream(3, 2, 2, 4096, 4096, 4096, SOUND_STREAM_ONCE, 0, 0);
    SOUND_FlushCommands(0);
  }
};

std::vector<u8> Chirp(size_t samples, const AdpcmEncodeOptions& options = {}) {
  const std::vector<i16> s = sndtest::Tone(200.0, 48000, samples, 15000.0, 5000.0);
  return Adpcm_Encode(s.data(), s.size(), options);
}

TEST_F(StreamTest, AOneShotPlaysItsLengthExactlyThenSetsItsEndFlag) {
  const std::vector<u8> file = Chirp(28 * 400);  // 6400 bytes
  loader.files[3] = file;
  const u32 length = 300 * 16;                  // 8400 input samples: 10.5 steps
  PlayClip(length);
  EXPECT_EQ(SOUND_GetChannelStatus(2), 1);
  EXPECT_EQ(Status(2).active, 1);
  // Ten steps take 8000 of the 8400 samples, so the end flag must still be clear; the eleventh
  // step plays the last 400 and sets it.
  std::vector<i16> out = Update(10);
  EXPECT_EQ(Status(2).endFlag, 0);
  EXPECT_EQ(SOUND_GetChannelStatus(2), 2);
  const std::vector<i16> last = Update(1);
  out.insert(out.end(), last.begin(), last.end());
  EXPECT_EQ(Status(2).endFlag, 1);
  EXPECT_EQ(Status(2).active, 0);
  EXPECT_EQ(SOUND_GetChannelStatus(2), 0);
  // Every sample of the clip in order across the halves, nothing after.
  const std::vector<i16> decoded = Adpcm_DecodeAll(file.data(), length);
  const std::vector<i16> left = Side(out, 0);
  // It starts at the step after its first half arrived: the first one.
  for (size_t i = 0; i < decoded.size(); ++i) ASSERT_EQ(left[i], decoded[i]) << "sample " << i;
  EXPECT_EQ(left[decoded.size()], 0);
  // Chunks of a half (2048 bytes) from the clip's start; the last one is
  // the remainder, never past the length.
  std::vector<std::pair<u32, u32>> asked;
  // The entries form a ring and last is included: the walk wraps from the top index to 0 and tests
  // for the end after taking an entry, so first == last yields one.
  for (const SoundRequest& r : loader.taken)
    for (i32 k = r.first;; k = (k + 1) % SOUND_REQUEST_ENTRIES) {
      asked.emplace_back(r.entries[k].offset, r.entries[k].chunk);
      if (k == r.last) break;
    }
  const std::vector<std::pair<u32, u32>> want = {{0, 2048}, {2048, 2048}, {4096, 704}};
  EXPECT_EQ(asked, want);
}

TEST_F(StreamTest, AClipOfLengthZeroSetsItsEndFlagAtTheNextStep) {
  PlayClip(0);
  Update(1);
  EXPECT_EQ(Status(2).endFlag, 1);
  EXPECT_EQ(Status(2).active, 0);
}

TEST_F(StreamTest, AnUnansweredRequestGivesCountedSilenceAndNeverBlocks) {
  loader.files[3] = Chirp(28 * 2000);
  PlayClip(28000);
  Update(1);      // the first half arrives and starts playing
  Update(2);      // the second half arrives
  // The two halves hold 256 frames, 7168 samples or about 9 steps, and 3 are already played. About
  // 6 of these 30 steps still have data, which leaves some 24 starved, above the 20 checked below.
  const std::vector<i16> starved = Update(30, false);  // nothing answered
  SoundSnapshot s;
  SOUND_GetSnapshot(&s);
  EXPECT_EQ(s.streams[2].starving, 1);
  EXPECT_GT(SOUND_GetCounters().starvedSteps, 20u);
  const std::vector<i16> tail(starved.end() - 1600, starved.end());
  for (i16 v : tail) ASSERT_EQ(v, 0);
  Update(3);  // answered again: it plays on
  SOUND_GetSnapshot(&s);
  EXPECT_EQ(s.streams[2].starving, 0);
  EXPECT_EQ(Status(2).active, 1);
}

TEST_F(StreamTest, AFailedEntryEndsItsStream) {
  loader.files[3] = Chirp(28 * 400);
  // The file itself is long enough, so the failure comes only from the loader's mask of failed
  // entries, not from a short read.
  loader.unreadable.insert(3);
  PlayClip(4800);
  Update(1);
  EXPECT_EQ(Status(2).endFlag, 1);
  EXPECT_EQ(Status(2).active, 0);
  EXPECT_EQ(SOUND_GetCounters().failedEntries, 1u);
}

TEST_F(StreamTest, StaleAcknowledgementsAreIgnored) {
  loader.files[3] = Chirp(28 * 400);
  PlayClip(4800);
  SoundRequest r{};
  // Polled by hand because loader.Answer would acknowledge the request at once.
  ASSERT_EQ(SOUND_PollRequest(&r), 1);
  EXPECT_EQ(SOUND_PollRequest(&r), 0) << "taken once";
  SoundSnapshot before, after;
  SOUND_GetSnapshot(&before);
  // An acknowledgement counts only if id and sequence both match; each of these two is wrong in
  // one of them. The snapshots must be equal while the counter goes to 2.
  SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id + 1, r.sequence});
  SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence - 1});
  SOUND_FlushCommands(0);
  SOUND_GetSnapshot(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(SOUND_GetCounters().staleAcks, 2u);
  EXPECT_EQ(SOUND_IsRequestValid(r.id, r.sequence), 1);
  SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence});
  SOUND_FlushCommands(0);
  EXPECT_EQ(SOUND_IsRequestValid(r.id, r.sequence), 0);
  SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence});  // once more: stale
  SOUND_FlushCommands(0);
  EXPECT_EQ(SOUND_GetCounters().staleAcks, 3u);
}

// An interleaved body of two tracks in 1024-byte blocks, three rows, each
// track's last frame flagged as the end.
struct Body {
  std::vector<u8> file;
  // Decoded from the encoded frames rather than kept from the tone: the coding is lossy, and the
  // playback test compares the first pass sample by sample.
  std::vector<i16> track[2];
};
Body TwoTrackBody() {
  constexpr size_t kSamples = 3 * 64 * 28;  // three blocks of 64 frames
  Body b;
  const std::vector<i16> t0 = sndtest::Tone(500.0, 48000, kSamples, 12000.0);
  const std::vector<i16> t1 = sndtest::Tone(1300.0, 48000, kSamples, 9000.0, 2000.0);
  const std::vector<u8> e0 = Adpcm_Encode(t0.data(), t0.size()), e1 = Adpcm_Encode(t1.data(), t1.size());
  b.track[0] = Adpcm_DecodeAll(e0.data(), e0.size());
  b.track[1] = Adpcm_DecodeAll(e1.data(), e1.size());
  for (size_t row = 0; row < 3; ++row) {
    // Row by row, 1024 bytes of track 0 and then 1024 of track 1. Each track has 192 frames, 3072
    // bytes, which the three rows use up exactly.
    b.file.insert(b.file.end(), e0.begin() + static_cast<long>(row * 1024), e0.begin() + static_cast<long>(row * 1024 + 1024));
    b.file.insert(b.file.end(), e1.begin() + static_cast<long>(row * 1024), e1.begin() + static_cast<long>(row * 1024 + 1024));
  }
  return b;
}

TEST_F(StreamTest, AParentAndChildPlayTheirTracksLeftAndRightAndLoopWithoutAGap) {
  const Body body = TwoTrackBody();
  loader.files[6] = body.file;
  constexpr i32 B = 1024;
  SOUND_CommandName(SOUND_CMD_NAME_SLOT, 6, "AUDIO\\CRWDIDLE.MIB;1", 0);
  // Four blocks of B: two halves for each of two tracks. The parent's pair starts at kBuffer, the
  // child's 2 * B after it.
  SOUND_Command(SOUND_CMD_STREAM_BUFFER, {0, static_cast<i32>(kBuffer), 2 * 2 * B});
  SOUND_PlayStream(6, 0, 0, 4096, 0, 4096, SOUND_STREAM_LOOP, 0, 0);
  SOUND_SetStreamParent_Int(0, 0, B);
  SOUND_SetStreamChild_Int(1, 0, 1, 1, 0, 4096, kBuffer + 2 * B);
  SOUND_FlushCommands(0);
  const std::vector<i16> out = Update(20);  // 16,000 samples: three loops of 5,376
  const std::vector<i16> left = Side(out, 0), right = Side(out, 1);
  const size_t n = body.track[0].size();
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(left[i], body.track[0][i]) << "left, sample " << i;
    ASSERT_EQ(right[i], body.track[1][i]) << "right, sample " << i;
  }
  // The loop: the first frames again right after the last (past the first
  // frame, where the decoder's carried history still sounds).
  const std::vector<i16> again0(left.begin() + static_cast<long>(n), left.begin() + static_cast<long>(2 * n));
  const std::vector<i16> again1(right.begin() + static_cast<long>(n), right.begin() + static_cast<long>(2 * n));
  // Above 30 dB the error carries less than a thousandth of the signal's energy. An exact match is
  // not asked, as the history carried over the loop differs from that of the first pass.
  EXPECT_GT(sndtest::Snr(body.track[0], again0, n, 28), 30.0);
  EXPECT_GT(sndtest::Snr(body.track[1], again1, n, 28), 30.0);
  EXPECT_EQ(SOUND_GetCounters().starvedSteps, 0u);
  // The requests: rows of the body in order, then from its start again.
  std::vector<u32> offsets;
  for (const SoundRequest& r : loader.taken) {
    // One entry fetches a whole row for both tracks; the child makes no request of its own.
    ASSERT_EQ(r.first, r.last);
    EXPECT_EQ(r.entries[r.first].slot, 6);
    EXPECT_EQ(r.entries[r.first].chunk, 2u * B);
    offsets.push_back(r.entries[r.first].offset);
  }
  ASSERT_GE(offsets.size(), 6u);
  const std::vector<u32> want = {0, 2048, 4096, 0, 2048, 4096};
  EXPECT_EQ(std::vector<u32>(offsets.begin(), offsets.begin() + 6), want);
}

TEST_F(StreamTest, A300KBFileLoadsIn128KBChunksInsideOneLoopAndReportsItsEnd) {
  std::vector<u8> file(300 * 1024);
  u32 x = 12345;
  // Pseudo-random bytes from a fixed seed, so that a chunk stored at the wrong place shows in the
  // memcmp.
  for (u8& b : file) b = static_cast<u8>((x = x * 1103515245u + 12345u) >> 24);
  loader.files[0] = file;
  constexpr u32 kBase = 0x70810;
  SOUND_CommandName(SOUND_CMD_NAME_SLOT, 0, "audio\\entire.msb", 0);
  SOUND_Command(SOUND_CMD_STREAM_BUFFER, {8, static_cast<i32>(kBase), 0x20000});
  SOUND_PlayStream(0, 8, 0, 0, 0, 0, SOUND_STREAM_LOAD, 0, 0);
  SOUND_FlushCommands(0);
  int passes = 0;
  // Each Answer flushes its acknowledgement, and that alone brings the next request. The file
  // takes 128 + 128 + 44 KB, three passes; the limit of 10 ends the loop if the stream stays
  // active.
  while (Status(8).active && passes < 10) {
    loader.Answer();
    ++passes;
  }
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(Status(8).endFlag, 1);
  EXPECT_EQ(SOUND_GetCounters().steps, 0u) << "no server step needed";
  // The last request also asks for the full chunk: no length was given, so the end shows only in
  // the loader's report that 45,056 bytes came.
  for (const SoundRequest& r : loader.taken) EXPECT_EQ(r.entries[r.first].chunk, 0x20000u);
  // Rounded up to a multiple of 64: 0x70810 + 0x4B000 = 0xBB810 becomes 0xBB840.
  EXPECT_EQ(SOUND_GetLoadEndAddress(), (kBase + 300 * 1024 + 63) & ~63u);
  EXPECT_EQ(std::memcmp(SOUND_GetSoundMemory() + kBase, file.data(), file.size()), 0);
  EXPECT_EQ(SOUND_GetChannelStatus(0), 0) << "a load takes no channel";
}

TEST_F(StreamTest, PauseFreezesAPlayingStreamWhileOneStartedAfterwardsPlays) {
  loader.files[3] = Chirp(28 * 2000);
  PlayClip(28000);
  Update(2);
  SOUND_Command(SOUND_CMD_PAUSE);
  SOUND_FlushCommands(0);
  SoundSnapshot before, during;
  SOUND_GetSnapshot(&before);
  // A second clip of the same file on stream 4, channel 4, left only.
  SOUND_Command(SOUND_CMD_STREAM_BUFFER, {4, 0x9000, 4096});
  // Its buffer at 0x9000 is clear of stream 2's, which ends at 0x6010. With right volume 0, sound
  // on the right could come only from the frozen clip.
  SOUND_PlayStream(3, 4, 4, 4096, 0, 4096, SOUND_STREAM_ONCE, 0, 0);
  SOUND_FlushCommands(0);
  const std::vector<i16> out = Update(4);
  SOUND_GetSnapshot(&during);
  EXPECT_EQ(during.streams[2].frame, before.streams[2].frame);
  EXPECT_EQ(during.streams[2].index, before.streams[2].index);
  EXPECT_EQ(during.streams[4].state, 2) << "the stream started after the pause plays";
  for (i16 v : Side(out, 1)) ASSERT_EQ(v, 0) << "the frozen clip is not heard";
  SOUND_Command(SOUND_CMD_RESUME);
  SOUND_FlushCommands(0);
  Update(1);
  SOUND_GetSnapshot(&during);
  EXPECT_NE(during.streams[2].index, before.streams[2].index);
}

TEST_F(StreamTest, ADriveErrorPausesTheStreamsOnceUntilTheDriveReadsAgain) {
  loader.files[3] = Chirp(28 * 2000);
  PlayClip(28000);
  Update(2);
  Cdvd_InjectStatus(CDVD_STATUS_READ_ERROR, 2);
  ::testing::internal::CaptureStdout();
  // The first check prints and pauses, the second sees the same error and stays quiet, and the
  // third, after the snapshots, finds it gone and resumes.
  SOUND_CheckCDError();
  SOUND_CheckCDError();
  SoundSnapshot before, after;
  SOUND_GetSnapshot(&before);
  Update(3, false);
  SOUND_GetSnapshot(&after);
  SOUND_CheckCDError();
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(said,
            "\nMultiStream CD Error detected. All audio streams are now paused\n"
            "MultiStream CD Error cleared. Audio streams resumed\n");
  EXPECT_EQ(after.streams[2].frame, before.streams[2].frame);
  EXPECT_EQ(after.streams[2].index, before.streams[2].index);
  Update(1);
  SOUND_GetSnapshot(&after);
  EXPECT_NE(after.streams[2].index, before.streams[2].index);
}

}  // namespace
