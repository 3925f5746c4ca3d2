// The sample disc's sound (made by audiobuild from data/audio): every
// effect sounds and ends with event 71, the crowd beds loop, and every
// track set plays both sides, apart.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sound/music.h"
#include "sound/sfx.h"
#include "disc_fixture.h"
#include "sound_fixture.h"

namespace {

using soundtest::Heard;
using soundtest::SoundSystemTest;

std::vector<u8> Staged(const char* name) {
  std::ifstream in(std::string(VARDLE_BINARY_DIR) + "/disc/stage/AUDIO/" + name, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

class SampleBankTest : public SoundSystemTest {
 protected:
  void TearDown() override {
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }
};

TEST_F(SampleBankTest, EveryEffectSoundsAndEndsAndTheBedsLoop) {
  const std::vector<u8> header = Staged("ENTIRE.MSH"), body = Staged("ENTIRE.MSB");
  ASSERT_FALSE(header.empty());
  ASSERT_TRUE(TestDisc_Mount({{"AUDIO/ENTIRE.MSH", header}, {"AUDIO/ENTIRE.MSB", body}}));
  StartPlayers();
  ASSERT_EQ(Sfx_GetBankCount(), SFX_ID_COUNT);
  soundtest::HearSoundDone();
  std::vector<i16> out(2 * SOUND_STEP_FRAMES);
  for (i32 id = 0; id < SFX_ID_COUNT; ++id) {
    Heard().clear();
    const i32 voice = Sfx_Play(id, 0, nullptr, 2);
    ASSERT_GE(voice, 0);
    Sfx_SetVolume(voice, 1, 1.0f);
    const bool bed = id >= 39 && id <= 41;
    f64 sum = 0.0;
    u64 count = 0;
    int steps = 0;
    // Beds: 8 s, past their 6 s; the rest until they end (at most 8 s).
    for (; steps < 480 && Heard().empty(); ++steps) {
      SOUND_ServerAdvance(out.data());
      for (i16 s : out) sum += static_cast<f64>(s) * s;
      count += out.size();
      Audio_Update(AUDIO_STEP_SECONDS);
    }
    const f64 dbfs = 20.0 * std::log10(std::sqrt(sum / static_cast<f64>(count)) / 32768.0);
    EXPECT_GE(dbfs, -40.0) << "effect " << id;
    if (bed) {
      EXPECT_TRUE(Heard().empty()) << "bed " << id << " loops";
      // Released and flushed (as the end of a game does): the next update
      // finds the channel idle.
      Sfx_ReleaseVoice(voice);
      SOUND_FlushCommands(0);
      Audio_Update(AUDIO_STEP_SECONDS);
    }
    EXPECT_EQ(Heard(), (std::vector<std::string>{"71 " + std::to_string(voice)})) << "effect " << id;
  }
}

TEST_F(SampleBankTest, EveryTrackSetPlaysBothSidesApartAndTheCrowdsBedLoops) {
  std::vector<DiscFile> files;
  for (const char* name : {"CRWDIDLE", "18-TRACK", "24-TRACK", "31-TRACK", "35-TRACK", "38-TRACK", "51-TRACK"}) {
    for (const char* kind : {".MIH", ".MIB"}) {
      const std::string file = std::string(name) + kind;
      files.push_back(DiscFile{"AUDIO/" + file, Staged(file.c_str())});
      ASSERT_FALSE(files.back().data.empty()) << file;
    }
  }
  ASSERT_TRUE(TestDisc_Mount(files));
  StartPlayers();
  struct Case {
    i32 set;
    int seconds;  // the crowd's bed 40 s: past its 30 s, so the loop is heard
  };
  const Case cases[] = {{MUSIC_SET_CROWD, 40}, {0, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}};
  std::vector<i16> out(2 * SOUND_STEP_FRAMES);
  for (const Case& c : cases) {
    Music_StartTrackSet(c.set, 0);
    ASSERT_EQ(Music_IsPlaying(), 1) << "set " << c.set;
    const SoundCounters before = SOUND_GetCounters();
    // Per second, both sides at -30 dBFS or more, and not the same.
    int silentSeconds = 0, sameSeconds = 0;
    for (int second = 0; second < c.seconds; ++second) {
      f64 left = 0.0, right = 0.0, diff = 0.0;
      for (int step = 0; step < 60; ++step) {
        Audio_Update(AUDIO_STEP_SECONDS);
        SOUND_ServerAdvance(out.data());
        for (size_t i = 0; i < out.size(); i += 2) {
          left += static_cast<f64>(out[i]) * out[i];
          right += static_cast<f64>(out[i + 1]) * out[i + 1];
          diff += static_cast<f64>(out[i] - out[i + 1]) * (out[i] - out[i + 1]);
        }
      }
      const f64 n = 60.0 * SOUND_STEP_FRAMES;
      auto Db = [n](f64 sum) { return 20.0 * std::log10(std::sqrt(sum / n) / 32768.0 + 1e-12); };
      if (second == 0) continue;  // the first half arrives
      silentSeconds += Db(left) < -30.0 || Db(right) < -30.0;
      sameSeconds += Db(diff) < -40.0;
    }
    EXPECT_EQ(silentSeconds, 0) << "set " << c.set;
    EXPECT_EQ(sameSeconds, 0) << "set " << c.set;
    EXPECT_EQ(SOUND_GetCounters().starvedSteps, before.starvedSteps) << "set " << c.set;
  }
  Music_StopTrackSets();
}

}  // namespace
