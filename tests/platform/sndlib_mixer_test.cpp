// The mixer: exact samples at unity, pitch, volumes and saturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "sndlib_support.h"

namespace {

using sndtest::SoundTest;

constexpr u32 kAddress = 0x1000;

// Frequency from the rising zero crossings of a signal at 48 kHz, over
// [from, to).
f64 CrossingFrequency(const std::vector<i16>& s, size_t from, size_t to) {
  f64 first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const f64 t = static_cast<f64>(i - 1) + static_cast<f64>(-s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return (crossings - 1) * 48000.0 / (last - first);
}

TEST_F(SoundTest, UnityPitchAndVolumeGiveTheDecodedSamplesOnBothSides) {
  const std::vector<i16> chirp = sndtest::Tone(100.0, 48000, 28 * 100, 20000.0, 9000.0);
  const std::vector<u8> frames = Adpcm_Encode(chirp.data(), chirp.size());
  const std::vector<i16> decoded = Adpcm_DecodeAll(frames.data(), frames.size());
  PutSample(0, kAddress, frames);
  Play(0, 5, SOUND_VOLUME_UNITY, SOUND_VOLUME_UNITY, SOUND_PITCH_UNITY);
  const std::vector<i16> out = Run(4);
  for (size_t i = 0; i < decoded.size(); ++i) {
    ASSERT_EQ(out[2 * i], decoded[i]) << "left, sample " << i;
    ASSERT_EQ(out[2 * i + 1], decoded[i]) << "right, sample " << i;
  }
  EXPECT_EQ(out[2 * decoded.size()], 0);  // and then nothing
}

TEST_F(SoundTest, A1kHzToneAt22050PlayedAt1881ComesOutAt1kHz) {
  const std::vector<i16> tone = sndtest::Tone(1000.0, 22050, 22050, 16000.0);
  PutSample(0, kAddress, Adpcm_Encode(tone.data(), tone.size()));
  Play(0, 0, SOUND_VOLUME_UNITY, SOUND_VOLUME_UNITY, 1881);
  const std::vector<i16> left = Side(Run(60), 0);  // 48,000 outputs: the whole second
  EXPECT_NEAR(CrossingFrequency(left, 100, 45000), 1000.0, 5.0);
}

struct VolumeCase {
  i32 left, right;
  f64 ratio;  // RMS left / RMS right
};

TEST_F(SoundTest, SideVolumesScaleTheRms) {
  const std::vector<i16> tone = sndtest::Tone(440.0, 48000, 28 * 400, 12000.0);
  PutSample(0, kAddress, Adpcm_Encode(tone.data(), tone.size()));
  const VolumeCase cases[] = {
      // left  right  ratio
      {4096, 2048, 2.0},
      {5734, 4096, 1.4},
  };
  for (const VolumeCase& c : cases) {
    Play(0, 3, c.left, c.right, SOUND_PITCH_UNITY);
    const std::vector<i16> out = Run(10);
    const f64 ratio = sndtest::Rms(out, 0, 2) / sndtest::Rms(out, 1, 2);
    EXPECT_NEAR(ratio, c.ratio, c.ratio * 0.01) << c.left << " against " << c.right;
  }
}

TEST_F(SoundTest, EightFullScaleChannelsBendBelowFullScaleWithoutWrapping) {
  std::vector<i16> square(28 * 60);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? -32000 : 32000;
  const std::vector<u8> frames = Adpcm_Encode(square.data(), square.size());
  const std::vector<i16> decoded = Adpcm_DecodeAll(frames.data(), frames.size());
  PutSample(0, kAddress, frames);
  for (i32 ch = 0; ch < 8; ++ch)
    SOUND_Command(SOUND_CMD_PLAY, {0, ch, SOUND_VOLUME_UNITY, SOUND_VOLUME_UNITY, SOUND_PITCH_UNITY, 0, 0});
  SOUND_FlushCommands(0);
  const std::vector<i16> out = Run(3);
  // Quiet sums pass unchanged; loud ones keep their sign and order and stay
  // short of full scale, however far past it the sum goes; they rise with the
  // sum wherever a step of the square is larger than the bend can flatten.
  std::vector<std::pair<i32, i16>> loud;
  for (size_t i = 0; i < decoded.size(); ++i) {
    const i32 sum = 8 * decoded[i];
    if (std::abs(sum) <= 24576) {
      ASSERT_EQ(out[2 * i], sum) << "sample " << i;
    } else {
      ASSERT_GT(std::abs(out[2 * i]), 24576) << "sample " << i;
      ASSERT_LT(std::abs(out[2 * i]), 32767) << "sample " << i;
      ASSERT_EQ(out[2 * i] > 0, sum > 0) << "sample " << i;
      loud.emplace_back(sum, out[2 * i]);
    }
  }
  ASSERT_GT(loud.size(), 100u);
  std::sort(loud.begin(), loud.end());
  for (size_t k = 1; k < loud.size(); ++k) {
    ASSERT_LE(loud[k - 1].second, loud[k].second) << loud[k - 1].first << " against " << loud[k].first;
    if (loud[k - 1].first < loud[k].first && std::abs(loud[k].first) < 32000 && loud[k - 1].first > 0) {
      EXPECT_LT(loud[k - 1].second, loud[k].second) << "flat at " << loud[k].first;
    }
  }
}

}  // namespace
