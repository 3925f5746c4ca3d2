// The music player over a test disc: the commands of a start, the stop
// before the next start, the volume and the header checks.
#include "sound/music.h"
#include "sound/voice.h"
#include "disc_fixture.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundSystemTest;
using soundtest::TrackHeader;

// Fixture whose disc gives the track sets under test their headers and bodies. A body holds tracks
// x blocks x block size bytes, here zeros, because the tests compare the library's command log and
// not sound. The last header has a single track and no body beside it, so starting its set must
// end at the header check.
class MusicTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    ASSERT_TRUE(TestDisc_Mount({
        {"AUDIO/18-TRACK.MIH", TrackHeader(2, 32000, 8192, 4)},
        {"AUDIO/18-TRACK.MIB", std::vector<u8>(2 * 4 * 8192, 0)},
        {"AUDIO/CRWDIDLE.MIH", TrackHeader(2, 22050, 4096, 4)},
        {"AUDIO/CRWDIDLE.MIB", std::vector<u8>(2 * 4 * 4096, 0)},
        {"AUDIO/24-TRACK.MIH", TrackHeader(1, 32000, 8192, 4)},
    }));
    StartPlayers();
  }
  void TearDown() override {
    TestDisc_Unmount();
    SoundSystemTest::TearDown();
  }
};

// The whole log is compared, so an extra, missing or reordered command fails. Volumes and pitch
// are scaled to 4096 and cut down: 1.12 x 4096 = 4587.52 gives 4587, and 32,000 / 48,000 x 4096 =
// 2730.67 gives 2730. The parent takes only the left volume and the child only the right.
TEST_F(MusicTest, AStartSendsTheParentAndChildWithTheirArguments) {
  const int before = LogCount();
  Music_StartTrackSet(0, 0);
  ASSERT_EQ(Music_IsPlaying(), 1);
  // 0.8 x 1.4 = 1.12 -> 4587; 32,000 Hz -> pitch 2730; 2 x T x B bytes at
  // 0x5010, the child's half at 0x5010 + 2 x B. The 62 reserved slots come
  // first, so the body takes slot 62.
  EXPECT_EQ(Log(before), (std::vector<std::string>{
                             "13 0 20496 32768",
                             "31 62 \"cdrom0:\\AUDIO\\18-TRACK.MIB;1\" 0",
                             "PlayStream 62 0 0 4587 0 2730 0 0 0",
                             "StreamParent 0 0 8192",
                             "StreamChild 1 0 1 1 0 4587 36880",
                             "2 0 4587 0",
                             "2 1 0 4587",
                         }));
  EXPECT_EQ(Music_GetCurrentSet(0), 0);
}

TEST_F(MusicTest, StartingStopsWhatPlaysAndTheSilentSetStartsNothing) {
  Music_StartTrackSet(1, 0);
  // The body must really be open here, or the stop and close expected below would prove nothing.
  ASSERT_EQ(StreamSlot_GetState(62), 1);
  int before = LogCount();
  Music_StartTrackSet(2, 1);
  EXPECT_EQ(Music_IsPlaying(), 0);
  // The stream is stopped before its file slot is closed, and the silent set adds no command of
  // its own.
  EXPECT_EQ(Log(before), (std::vector<std::string>{"15 0", "32 62"}));
  EXPECT_EQ(StreamSlot_InUse(62), 0);
  EXPECT_EQ(Music_GetCurrentSet(0), -1);
  // Set 4 after set 0: the same files closed and opened again.
  Music_StartTrackSet(0, 0);
  // Counted again so that the commands of set 0's start stay out of the comparison.
  before = LogCount();
  Music_StartTrackSet(4, 0);
  const std::vector<std::string> log = Log(before);
  // Guards the indexing below: two stop commands, then the buffer command, then the open at index
  // 3.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "15 0");
  EXPECT_EQ(log[1], "32 62");
  EXPECT_EQ(log[3], "31 62 \"cdrom0:\\AUDIO\\18-TRACK.MIB;1\" 0");
  EXPECT_EQ(Music_GetCurrentSet(0), 4);
}

// The level is held between 0.01 and 1 before the factor: 1.5 is stored as 1.4 and 0 as 0.014. No
// set has been started here, yet both volume commands still go out.
TEST_F(MusicTest, TheVolumeIsClampedAndStoredTimesOnePointFour) {
  struct Case {
    f32 level, stored;
    const char* left;
    const char* right;
  };
  const Case cases[] = {{1.5f, 1.4f, "2 0 5734 0", "2 1 0 5734"},
                        {0.0f, 0.014f, "2 0 57 0", "2 1 0 57"},
                        {0.5f, 0.7f, "2 0 2867 0", "2 1 0 2867"}};
  for (const Case& c : cases) {
    const int before = LogCount();
    Music_SetVolume(c.level);
    EXPECT_FLOAT_EQ(Music_GetVolume(), c.stored);
    EXPECT_EQ(Log(before), (std::vector<std::string>{c.left, c.right})) << c.level;
  }
}

TEST_F(MusicTest, AHeaderOutsideTheRulesIsRefusedAndNothingStarts) {
  u32 b = 0, r = 0, t = 0;
  struct Case {
    std::vector<u8> header;
    const char* reason;
  };
  // 32 bytes get past the "no header" check but are too few for four tracks, which gives the
  // separate reason.
  std::vector<u8> shortTracks = TrackHeader(4, 32000, 8192, 1);
  shortTracks.resize(4 * 8);
  std::vector<u8> fiveWords = TrackHeader(2, 32000, 8192, 1);
  fiveWords.resize(20);
  // The buffer takes 2 x tracks x block size bytes: 2 x 2 x 110,592 = 442,368 is refused, while
  // 434,176 fits. The 17-track case uses a small block so that its track count is the rule it
  // breaks.
  const Case cases[] = {
      {{}, "no header"},
      {fiveWords, "no header"},
      {TrackHeader(1, 32000, 8192, 1), "track count"},
      {TrackHeader(17, 32000, 2048, 1), "track count"},
      {shortTracks, "short header"},
      {TrackHeader(2, 7999, 8192, 1), "sample rate"},
      {TrackHeader(2, 48001, 8192, 1), "sample rate"},
      {TrackHeader(2, 32000, 0, 1), "block size"},
      {TrackHeader(2, 32000, 3000, 1), "block size"},
      {TrackHeader(16, 32000, 16384, 1), "buffer size"},
      {TrackHeader(2, 48000, 108544, 1), nullptr},  // 434,176 bytes fit
      {TrackHeader(2, 48000, 110592, 1), "buffer size"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const char* reason = Music_CheckHeader(c.header.data(), static_cast<u32>(c.header.size()), &b, &r, &t);
    if (c.reason)
      EXPECT_STREQ(reason, c.reason) << "case " << i;
    else
      EXPECT_EQ(reason, nullptr) << "case " << i;
  }
  // On the disc: set 3's header has one track; nothing starts, no slot.
  const int before = LogCount();
  Music_StartTrackSet(3, 0);
  EXPECT_EQ(Music_IsPlaying(), 0);
  // An empty log shows that the header is checked before any buffer, file or stream command is
  // sent.
  EXPECT_TRUE(Log(before).empty());
  EXPECT_EQ(StreamSlot_InUse(62), 0);
  // Set 5 has no files at all.
  Music_StartTrackSet(5, 0);
  EXPECT_EQ(Music_IsPlaying(), 0);
}

}  // namespace
