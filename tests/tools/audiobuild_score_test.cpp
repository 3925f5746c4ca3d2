// Text scores and our instruments: what the parser refuses, a loop's
// length, its seamless wrap, two voices panned apart, and the levels
// wavstats reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audiobuild/score.h"
#include "audiobuild/synth.h"
#include "audiobuild/wav.h"

namespace {

// Two bars of four beats at two beats a second: 8 beats, or 4 s. The keys phrase fills 4 beats and
// is played twice, and the bass rests for 7 beats and sounds in the last one, so both voices end
// exactly on the last bar line.
const char* kScore =
    "rate 32000\n"
    "tempo 120   # two beats a second\n"
    "meter 4\n"
    "bars 2\n"
    "voice keys organ pan=-1 amp=0.5\n"
    "voice low bass pan=1 amp=0.5\n"
    "keys*2: C4+E4+G4/2 F#4/2\n"
    "low: r/7 C2/1\n";

TEST(Score, ParsesVoicesNotesAndRepeats) {
  Score s;
  std::string error;
  ASSERT_TRUE(Score_Parse(kScore, &s, &error)) << error;
  ASSERT_EQ(s.voices.size(), 2u);
  // The chord is one note with several pitches, so the phrase holds two notes and its repeat makes
  // four, at beats 0, 2, 4 and 6.
  EXPECT_EQ(s.voices[0].notes.size(), 4u);
  EXPECT_DOUBLE_EQ(s.voices[0].notes[3].beat, 6.0);
  EXPECT_NEAR(s.voices[0].notes[1].pitches[0], 369.994, 0.01) << "F#4";
  ASSERT_EQ(s.voices[1].notes.size(), 1u) << "rests are not notes";
  EXPECT_DOUBLE_EQ(s.voices[1].notes[0].beat, 7.0);
  // 4 s are 128,000 samples, or 4,571.4 ADPCM frames. The length is cut down to 4,571 whole
  // frames: 4,571 * 28 = 127,988.
  EXPECT_EQ(Score_Length(s), 127988u) << "4 s at 32,000 Hz, in whole frames of 28";
}

// Each text has one fault, and the whole message is compared, so the wording and the line number
// are part of what is checked. Faults of the score as a whole, such as a missing voice or too long
// a loop, carry no line number.
TEST(Score, RefusesWhatItCannotPlay) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"bars 1\nvoice a kazoo\n", "line 2: expected: voice NAME INSTRUMENT [pan=P] [amp=A]"},
      {"bars 1\nvoice a organ\na: H4/1\n", "line 3: bad pitch 'H4'"},
      {"bars 1\nvoice a drums\na: x/1\n", "line 3: unknown drum 'x'"},
      {"bars 1\nvoice a organ\na: C4/5\n", "line 3: voice 'a' runs past the last bar"},
      {"bars 1\nvoice a organ\nb: C4/1\n", "line 3: no voice 'b'"},
      {"voice a organ\na: C4/1\n", "line 2: notes before 'bars'"},
      {"bars 1\nvoice a organ\na: C4\n", "line 3: expected PITCH/BEATS: 'C4'"},
      {"bars 1\n", "a score needs 'bars' and a voice"},
      {"tempo 20\nbars 100\nvoice a organ\n", "the loop passes 120 s"},
  };
  for (const auto& c : cases) {
    Score s;
    std::string error;
    EXPECT_FALSE(Score_Parse(c.text, &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Score, RendersTheSameLoopApartOnEachSideWithTailsWrapped) {
  Score s;
  std::string error;
  ASSERT_TRUE(Score_Parse(kScore, &s, &error)) << error;
  std::vector<i16> left, right, left2, right2;
  Score_Render(s, &left, &right);
  Score_Render(s, &left2, &right2);
  // Rendering has to be repeatable: the same score gives the same samples on both sides.
  EXPECT_EQ(left, left2);
  EXPECT_EQ(right, right2);
  ASSERT_EQ(left.size(), Score_Length(s));
  // A bass alone in the last beat rings past the loop's end: its tail is
  // heard at the start.
  Score last;
  // The rest keeps the first three beats free of notes, so whatever sounds in the first 300
  // samples can only be the bass ringing on past the end. It is panned hard right, so the tail is
  // looked for in the second buffer.
  ASSERT_TRUE(Score_Parse("bars 1\nvoice low bass pan=1\nlow: r/3 C2/1\n", &last, &error)) << error;
  std::vector<i16> quiet, tail;
  Score_Render(last, &quiet, &tail);
  f64 early = 0.0;
  for (size_t i = 0; i < 300; ++i) early += std::fabs(static_cast<f64>(tail[i]));
  EXPECT_GT(early / 300.0, 50.0);
  // The organ is hard left: the left side is the louder by far.
  WavData wav{32000, 2, {}};
  // Stereo samples are interleaved, the left one first in each frame.
  for (size_t i = 0; i < left.size(); ++i) {
    wav.samples.push_back(left[i]);
    wav.samples.push_back(right[i]);
  }
  // Windows of one second: 127,988 frames hold three whole ones, and the unfinished fourth is not
  // reported.
  const std::vector<WavLevel> levels = Wav_Levels(wav, 0, 32000);
  ASSERT_EQ(levels.size(), 3u);  // 3.9996 s
  // The first second has only organ notes in it, as the bass enters at beat 7, or 3.5 s. A lead of
  // 6 dB means at least twice the RMS amplitude.
  EXPECT_GT(levels[0].rmsLeft, levels[0].rmsRight + 6.0);
  EXPECT_NEAR(std::fmax(levels[0].peakLeft, levels[0].peakRight), 20.0 * std::log10(0.8 * 32767.0 / 32768.0), 0.01)
      << "the loop peaks at 80 % of full scale";
}

TEST(WavStats, LevelsOfWholeWindowsFromASkip) {
  // A square of +-16384 on the left (-6.0 dBFS RMS and peak), silence on
  // the right; 2,500 frames in windows of 1,000 from frame 400.
  WavData wav{8000, 2, {}};
  for (int i = 0; i < 2500; ++i) {
    wav.samples.push_back(i % 2 ? 16384 : -16384);
    wav.samples.push_back(0);
  }
  const std::vector<WavLevel> levels = Wav_Levels(wav, 400, 1000);
  // Skipping 400 of 2,500 frames leaves 2,100: windows start at frames 400 and 1400, and the last
  // 100 frames are dropped. A window's first frame is counted from the start of the file, not from
  // the skip.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].firstFrame, 1400u);
  EXPECT_NEAR(levels[0].rmsLeft, -6.02, 0.01);
  EXPECT_NEAR(levels[0].peakLeft, -6.02, 0.01);
  // Digital silence has no finite level in dB, so it is reported as exactly -120.
  EXPECT_EQ(levels[0].rmsRight, -120.0);
  // Half of all samples are silent, which halves the mean square: -6.02 - 3.01 = -9.03 dB.
  EXPECT_NEAR(levels[0].rms, -9.03, 0.01) << "both sides together";
  // From frame 2000 only 500 frames are left, less than one window, so there are no levels at all.
  EXPECT_TRUE(Wav_Levels(wav, 2000, 1000).empty());
}

TEST(Synth, TheCrowdBedsClapsAndCallsDifferBySideAndRaiseItsPeaks) {
  SynthRecipe plain, busy;
  std::string error;
  ASSERT_TRUE(Synth_ParseRecipe("bed ms=10000 amp=0.45 attack=0 cut=1100 loop", &plain, &error));
  ASSERT_TRUE(Synth_ParseRecipe("bed ms=10000 amp=0.45 attack=0 cut=1100 claps=4 calls=4 loop", &busy, &error));
  // The murmur and the busy left side share every setting but the claps and calls, and the same
  // second argument, so they can be compared sample by sample.
  const std::vector<i16> murmur = Synth_Render(plain, 1), left = Synth_Render(busy, 1), right = Synth_Render(busy, 2);
  EXPECT_NE(left, right);
  int louder = 0;
  for (size_t i = 0; i < left.size(); ++i) louder += std::abs(left[i] - murmur[i]) > 2000;
  EXPECT_GT(louder, 500) << "claps and calls stand out of the murmur";
  EXPECT_FALSE(Synth_ParseRecipe("bed ms=1000 claps=65", &busy, &error));
}

}  // namespace
