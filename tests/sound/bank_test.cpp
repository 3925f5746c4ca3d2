// The effects bank: the header's checks and its load into sound memory
// over a test disc.
#include <cstring>

#include "sound/sfx.h"
#include "sound/voice.h"
#include "disc_fixture.h"
#include "sound_fixture.h"

namespace {

using soundtest::BankHeader;
using soundtest::BankSample;
using soundtest::SoundSystemTest;

TEST_F(SoundSystemTest, TheBankHeaderChecksCutDropAndRefuse) {
  struct Case {
    std::vector<u8> header;
    u32 bodySize;
    int ok;
    i32 count, refused, dropped;
  };
  std::vector<u8> cutShort = BankHeader({{16, 0}, {16, 16}, {16, 32}}, 3);
  cutShort.resize(12 + 16 * 2 + 8);  // the third record passes the end
  std::vector<BankSample> many(62, BankSample{16, 0});
  const Case cases[] = {
      {{}, 0, 0, 0, 0, 0},
      {std::vector<u8>(11, 0), 0, 0, 0, 0, 0},
      {BankHeader({}, 0), 0, 1, 0, 0, 0},
      {BankHeader({{32, 0}, {48, 32}}, 2), 80, 1, 2, 0, 0},
      {BankHeader(many, 70), 16, 1, 62, 0, 8},               // count cut to 62
      {cutShort, 48, 1, 2, 0, 1},                             // past the header's end
      {BankHeader({{20, 0}, {16, 8}, {16, 64}}, 3), 64, 1, 3, 3, 0},  // size, offset, past the body
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SfxBankPlan plan;
    EXPECT_EQ(Sfx_PlanBank(c.header.data(), static_cast<u32>(c.header.size()), c.bodySize, AUDIO_SAMPLE_BASE,
                           SOUND_MEMORY_SIZE, &plan, 0),
              c.ok)
        << i;
    EXPECT_EQ(plan.count, c.count) << i;
    EXPECT_EQ(plan.refused, c.refused) << i;
    EXPECT_EQ(plan.dropped, c.dropped) << i;
  }
  // A sample that would pass sound memory is not patched.
  SfxBankPlan plan;
  const std::vector<u8> h = BankHeader({{4096, 0}}, 1);
  Sfx_PlanBank(h.data(), static_cast<u32>(h.size()), 8192, SOUND_MEMORY_SIZE - 2048, SOUND_MEMORY_SIZE, &plan, 0);
  EXPECT_EQ(plan.entries[0].patched, 0);
}

class BankLoadTest : public SoundSystemTest {
 protected:
  void TearDown() override {
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }
};

TEST_F(BankLoadTest, TheSamplesSitAtTheBasePlusTheirOffsets) {
  const std::vector<BankSample> samples = {{4096, 0}, {8192, 4096}, {160, 12288}, {20, 12448}};
  const std::vector<u8> body = soundtest::Pattern(12448);
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/ENTIRE.MSH", BankHeader(samples, 4)}, {"AUDIO/ENTIRE.MSB", body}}));
  StartPlayers();
  EXPECT_EQ(Sfx_GetBankCount(), 4);
  EXPECT_FLOAT_EQ(Sfx_GetSampleLength(1), 28.0f * 8192 / 16 / 22050);
  SoundSnapshot snap;
  SOUND_GetSnapshot(&snap);
  EXPECT_EQ(snap.sampleCount, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(snap.samples[i], AUDIO_SAMPLE_BASE + samples[i].offset) << i;
  EXPECT_EQ(snap.samples[3], 0xFFFFFFFFu) << "a size of 20 is not patched";
  EXPECT_EQ(std::memcmp(SOUND_GetSoundMemory() + AUDIO_SAMPLE_BASE, body.data(), body.size()), 0);
  // The body file fills whole sectors; the load ends there.
  EXPECT_EQ(SOUND_GetLoadEndAddress(), (AUDIO_SAMPLE_BASE + 14336 + 63) & ~63u);
  EXPECT_EQ(Audio_GetNextSoundAddress(), SOUND_GetLoadEndAddress());
  // Stream 8 is released, its slot closed; 62 slots stay reserved.
  EXPECT_EQ(snap.streams[SFX_STREAM].state, 0);
  for (int i = 0; i < 62; ++i) EXPECT_STREQ(StreamSlot_GetName(i), "NULL") << i;
  EXPECT_EQ(StreamSlot_InUse(62), 0);
}

TEST_F(BankLoadTest, WithoutAHeaderNothingLoads) {
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/ENTIRE.MSB", soundtest::Pattern(2048)}}));
  StartPlayers();
  EXPECT_EQ(Sfx_GetBankCount(), 0);
  EXPECT_TRUE(Matching("PlayStream").empty());
  EXPECT_EQ(Audio_GetNextSoundAddress(), AUDIO_SAMPLE_BASE);
}

TEST_F(BankLoadTest, AnUnreadableBodyEndsTheLoadWithWhatArrived) {
  // The header names a body the disc does not hold.
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/ENTIRE.MSH", BankHeader({{4096, 0}}, 1)}}));
  StartPlayers();
  EXPECT_EQ(Sfx_GetBankCount(), 1);
  SoundSnapshot snap;
  SOUND_GetSnapshot(&snap);
  EXPECT_EQ(snap.samples[0], 0xFFFFFFFFu) << "it would pass the (empty) body";
  EXPECT_EQ(snap.streams[SFX_STREAM].state, 0);
  // The effect still plays (silence) and ends with event 71.
  soundtest::HearSoundDone();
  const i32 voice = Sfx_Play(0, 0, nullptr, 2);
  for (int i = 0; i < 3; ++i) {
    SOUND_ServerAdvance(nullptr);
    Audio_Update(AUDIO_STEP_SECONDS);
  }
  EXPECT_EQ(soundtest::Heard(), (std::vector<std::string>{"71 " + std::to_string(voice)}));
}

}  // namespace
