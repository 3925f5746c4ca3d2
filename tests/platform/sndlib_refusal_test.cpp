// Refusals leave everything as it was; the null step advances exactly as
// the mixing step does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sndlib_support.h"

namespace {

using sndtest::SoundTest;
using sndtest::TestLoader;

// The call is held as a function so that the loop can run it between two snapshots. The message
// needs only to occur somewhere in what is printed.
struct RefusalCase {
  const char* what;
  std::function<void()> send;
  const char* message;
};

TEST_F(SoundTest, RefusedArgumentsPrintTheirMessageAndChangeNothing) {
  // Something playing and a stream set up, to be left alone.
  const std::vector<i16> tone = sndtest::Tone(300.0, 48000, 28 * 40, 9000.0);
  PutSample(0, 0x4000, Adpcm_Encode(tone.data(), tone.size()));
  Play(0, 7, 4096, 4096, 4096);
  // Gives stream 3 a buffer so that the unknown-mode case gets as far as the mode check. Stream 4
  // is left without one, for the case that expects "has no buffer".
  SOUND_Command(SOUND_CMD_STREAM_BUFFER, {3, 0x8000, 4096});
  SOUND_FlushCommands(0);
  Run(1);
  // One byte over the 63 that a slot name may have. One of the lambdas captures it by reference,
  // so it must outlive the loop over the cases.
  const std::string longName(64, 'A');
  const RefusalCase cases[] = {
      {"sample on channel 48", [] { SOUND_Command(SOUND_CMD_PLAY, {0, 48, 1, 1, 4096, 0, 0}); },
       "SPUChan (48) out of range (0-47)"},
      {"sample index past the table", [] { SOUND_Command(SOUND_CMD_PLAY_EXTRA, {16, 3, 1, 1, 4096, 0, 0, 0}); },
       "Sample (16) out of range (0-15)"},
      {"volume of channel -1", [] { SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {-1, 0, 0}); },
       "SPUChan (-1) out of range (0-47)"},
      {"stop of channel 99", [] { SOUND_Command(SOUND_CMD_STOP_CHANNEL, {99}); }, "SPUChan (99) out of range (0-47)"},
      {"stream 10", [] { SOUND_PlayStream(0, 10, 0, 1, 1, 4096, 1, 0, 0); }, "Stream (10) out of range"},
      {"stream channel 48", [] { SOUND_PlayStream(0, 3, 48, 1, 1, 4096, 1, 0, 0); },
       "StrmChan (48) out of range (0-47)"},
      {"stream without a buffer", [] { SOUND_PlayStream(0, 4, 0, 1, 1, 4096, 1, 0, 0); }, "Stream (4) has no buffer"},
      {"unknown stream mode", [] { SOUND_PlayStream(0, 3, 0, 1, 1, 4096, 2, 0, 0); }, "Stream (3) mode (2) unknown"},
      {"child of parent 12", [] { SOUND_SetStreamChild_Int(1, 12, 1, 1, 0, 1, 0x8800); },
       "Parent (12) out of range (0-47)"},
      {"child on channel 50", [] { SOUND_SetStreamChild_Int(1, 3, 50, 1, 0, 1, 0x8800); },
       "SPUChan (50) out of range (0-47)"},
      {"stop of stream -1", [] { SOUND_Command(SOUND_CMD_STOP_STREAM, {-1}); }, "Stream (-1) out of range"},
      {"slot 72", [] { SOUND_CommandName(SOUND_CMD_NAME_SLOT, 72, "A", 0); }, "Slot (72) out of range (0-71)"},
      {"a name of 64 bytes", [&] { SOUND_CommandName(SOUND_CMD_NAME_SLOT, 1, longName.c_str(), 0); },
       "Slot (1) name longer than 63 bytes"},
      {"position of slot 80", [] { SOUND_Command(SOUND_CMD_POSITION_SLOT, {80, 0, 16}); }, "Slot (80) out of range (0-71)"},
      {"buffer past sound memory", [] { SOUND_Command(SOUND_CMD_STREAM_BUFFER, {3, 0x1FFFF0, 64}); },
       "Stream (3) buffer (0x1ffff0, 64) outside sound memory"},
      {"patch past sound memory", [] { SOUND_PatchMSH(2, 0x200000); }, "Address (0x200000) outside sound memory"},
      {"sample count 257", [] { SOUND_Command(SOUND_CMD_SAMPLE_COUNT, {257}); }, "Sample count (257) out of range"},
      {"stream limit 11", [] { SOUND_SetMaxStreamLimit(11); }, "Stream limit (11) out of range (0-10)"},
      {"a transfer outside the staging area",
       [] {
         static const u8 data[64] = {};
         // Starts 32 bytes before the end of the staging area and runs for 64, so the start is
         // inside and the last 32 bytes are not.
         SOUND_TransferDataToIOP(data, SOUND_IOP_STAGING_ADDRESS + SOUND_IOP_STAGING_SIZE - 32, 64, 1);
       },
       "Transfer (0x13ffe0, 64) outside the IOP area"},
      {"unknown command", [] { SOUND_Command(99, {1}); }, "Command (99) unknown"},
  };
  for (const RefusalCase& c : cases) {
    SoundSnapshot before, after;
    // No step is run between the two snapshots, so a difference can come only from the refused
    // call.
    SOUND_GetSnapshot(&before);
    ::testing::internal::CaptureStdout();
    c.send();
    // Flushed inside the capture, so a message is caught whether it is printed on sending or on
    // flushing.
    SOUND_FlushCommands(0);
    const std::string said = ::testing::internal::GetCapturedStdout();
    SOUND_GetSnapshot(&after);
    EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": said '" << said << "'";
    EXPECT_EQ(after, before) << c.what;
  }
  // Counts over the whole test: a refused setup command, or a case counted twice, would break the
  // equality as well.
  EXPECT_EQ(SOUND_GetCounters().refusals, std::size(cases));
}

// A scripted 20 s: samples started, stopped and looped at several pitches,
// a clip and a looped two-track body fed by a loader that sometimes keeps
// them waiting, a pause and a resume.
struct StepRecord {
  SoundSnapshot snapshot;
  SoundCounters counters;
  int statuses[SOUND_CHANNELS];
};

// Runs the same script with or without an output buffer and returns one record per step. The hash
// is continued from the caller's value, so the caller must seed it. It is meaningful only when
// produce is true, because otherwise the buffer keeps its initial zeros.
std::vector<StepRecord> ScriptedRun(bool produce, std::vector<SoundRequest>* requests, u64* hash = nullptr) {
  Sys_SetTraceEnabled(false);
  SOUND_Init();
  TestLoader loader;
  std::vector<u8> body;
  const std::vector<i16> tone = sndtest::Tone(500.0, 48000, 28 * 64 * 4, 12000.0);
  const std::vector<u8> enc = Adpcm_Encode(tone.data(), tone.size());
  // Each 1024-byte row goes in twice, once per track, so both tracks carry the same sound: 4 rows
  // x 2 tracks = 8192 bytes.
  for (size_t row = 0; row < 4; ++row)
    for (int t = 0; t < 2; ++t)
      body.insert(body.end(), enc.begin() + static_cast<long>(row * 1024), enc.begin() + static_cast<long>(row * 1024 + 1024));
  // These keys are the first arguments of the SOUND_PlayStream calls below: 6 is the looped body,
  // 3 the clip.
  loader.files[6] = body;
  loader.files[3] = enc;
  AdpcmEncodeOptions looped;
  looped.repeat = true;
  looped.loopStartFrame = 3;
  const std::vector<u8> loop = Adpcm_Encode(tone.data(), 28 * 20, looped);
  const std::vector<u8> once = Adpcm_Encode(tone.data(), 28 * 90);
  SOUND_Command(SOUND_CMD_SAMPLE_COUNT, {4});
  SOUND_WriteSoundMemory(0x20000, loop.data(), static_cast<u32>(loop.size()));
  SOUND_WriteSoundMemory(0x30000, once.data(), static_cast<u32>(once.size()));
  SOUND_PatchMSH(0, 0x20000);
  SOUND_PatchMSH(1, 0x30000);
  SOUND_FlushCommands(0);
  std::vector<StepRecord> records;
  std::vector<i16> out(2 * SOUND_STEP_FRAMES);
  // At 60 steps a second, 1200 steps are the 20 s.
  for (int step = 0; step < 1200; ++step) {
    // Multiples of 37 alternate between even and odd, so the looped and the one-shot sample take
    // turns. Channels stay within 10-23, clear of the streams on 0-2. The remainder is taken
    // before 1000 is added: step 37 plays sample 1 on channel 19 at pitch 1000 + 481 = 1481.
    if (step % 37 == 0) SOUND_Command(SOUND_CMD_PLAY, {step % 2, 10 + step % 14, 4096, 2000, 1000 + step * 13 % 12000, 0, 0});
    // Since 91 % 14 is 7, the stops alternate between channels 15 and 22. The early ones come
    // before anything was played there; step 278 is the first to hit a started channel, the looped
    // sample begun on 22 at step 222.
    if (step % 91 == 5) SOUND_Command(SOUND_CMD_STOP_CHANNEL, {10 + step % 14});
    if (step == 20) {
      // The buffer has to be set before the play, which is refused without one. The child's
      // address is the middle of the 4096 bytes, leaving 2048 for each track.
      SOUND_Command(SOUND_CMD_STREAM_BUFFER, {0, 0x5010, 4096});
      SOUND_PlayStream(6, 0, 0, 4096, 0, 3000, SOUND_STREAM_LOOP, 0, 0);
      SOUND_SetStreamParent_Int(0, 0, 1024);
      SOUND_SetStreamChild_Int(1, 0, 1, 1, 0, 4096, 0x5010 + 2048);
    }
    if (step % 150 == 40) {
      SOUND_Command(SOUND_CMD_STREAM_BUFFER, {2, 0x8000, 2048});
      // The remainder is taken first, so the value is a multiple of 16 from 0 to 96: step 40 gives
      // 5 * 16 = 80.
      SOUND_Command(SOUND_CMD_POSITION_SLOT, {3, step % 7 * 16, 5000});
      SOUND_PlayStream(3, 2, 2, 4096, 4096, 2048 + step, SOUND_STREAM_ONCE, 0, 0);
    }
    // The script goes on during the pause: samples are sent at steps 629 and 666, a clip at 640
    // and a stop at 642.
    if (step == 600) SOUND_Command(SOUND_CMD_PAUSE);
    if (step == 700) SOUND_Command(SOUND_CMD_RESUME);
    SOUND_FlushCommands(0);
    // The loader is slow now and then.
    if ((step / 50) % 4 != 3) loader.Answer();
    SOUND_ServerAdvance(produce ? out.data() : nullptr);
    if (hash) {
      // FNV-1a over the samples' bytes, little-endian.
      for (i16 v : out) {
        // Shifting the unsigned value takes the low byte first on any host: -2 is 0xFFFE and goes
        // in as FE, then FF.
        for (int b = 0; b < 2; ++b) {
          *hash ^= static_cast<u8>(static_cast<u16>(v) >> (8 * b));
          *hash *= 0x100000001B3ull;
        }
      }
    }
    StepRecord r{};
    SOUND_GetSnapshot(&r.snapshot);
    r.counters = SOUND_GetCounters();
    for (int c = 0; c < SOUND_CHANNELS; ++c) r.statuses[c] = SOUND_GetChannelStatus(c);
    records.push_back(r);
  }
  Sys_SetTraceEnabled(true);
  *requests = loader.taken;
  return records;
}

TEST(SoundNullStep, AScriptedRunGivesTheSameStateAtEveryStepWithAndWithoutSamples) {
  std::vector<SoundRequest> mixedRequests, silentRequests;
  u64 hash = 0xCBF29CE484222325ull;
  const std::vector<StepRecord> mixed = ScriptedRun(true, &mixedRequests, &hash);
  // No hash here, since this run writes no samples.
  const std::vector<StepRecord> silent = ScriptedRun(false, &silentRequests);
  ASSERT_EQ(mixed.size(), silent.size());
  ASSERT_EQ(mixedRequests.size(), silentRequests.size());
  for (size_t i = 0; i < mixedRequests.size(); ++i)
    ASSERT_EQ(std::memcmp(&mixedRequests[i], &silentRequests[i], sizeof(SoundRequest)), 0) << "request " << i;
  // Comparing step by step names the first step where the runs part, which a check of the end
  // state alone would not.
  for (size_t i = 0; i < mixed.size(); ++i) {
    ASSERT_EQ(mixed[i].snapshot, silent[i].snapshot) << "step " << i;
    ASSERT_EQ(mixed[i].counters, silent[i].counters) << "step " << i;
    ASSERT_EQ(std::memcmp(mixed[i].statuses, silent[i].statuses, sizeof(mixed[i].statuses)), 0) << "step " << i;
  }
  // The script did reach what it is about.
  const StepRecord& last = mixed.back();
  // Two runs in which nothing happened would also be equal, so these checks keep the comparison
  // from passing emptily. The loader goes unanswered for the last 50 of every 200 steps, such as
  // 150 to 199, which is where streams can starve.
  EXPECT_GT(last.counters.starvedSteps, 0u);
  EXPECT_GT(last.counters.requests, 50u);
  EXPECT_EQ(last.snapshot.streams[0].state, 2);
  // Integer mixing: the same bytes from every compiler and optimisation
  // (this value is pinned by the GCC Release and clang Debug builds alike).
  EXPECT_EQ(hash, 0xD3BB40A6213A5209ull) << std::hex << hash;
}

}  // namespace
