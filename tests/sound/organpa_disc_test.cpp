// The sample disc's organ and announcer (made by audiobuild from
// data/audio/organpa.txt and the league's players): every cue the organ,
// announcer and umpire can choose has a clip of at most 8 s, and every
// player of the sample league has his name spoken.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sound/organpa.h"

namespace {

// A file that can't be opened gives an empty vector, which the size checks in SetUp turn into a
// failure.
std::vector<u8> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

// Fixture that unpacks the clip table from the staged disc in the build directory, so the disc
// must have been built before these tests run.
class SampleOrganTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string stage = std::string(VARDLE_BINARY_DIR) + "/disc/stage/AUDIO/";
    const std::vector<u8> archive = Read(stage + "ORGANPA.DIR");
    speechBytes_ = Read(stage + "ORGANPA.BIN").size();
    // 64 bytes cover the directory entry read next, whose sector and size words are at 32 and 36.
    ASSERT_GE(archive.size(), 64u);
    ASSERT_GT(speechBytes_, 0u);
    // The archive's first entry: the clip table block.
    const u32 at = ReadLE32(archive.data() + 32) * 2048, size = ReadLE32(archive.data() + 36);
    ASSERT_LE(at + static_cast<u64>(size), archive.size());
    // The block's word at 4 is where the list after the cue records begins. The records fill the
    // bytes from 8 up to it, so that span must be a whole number of records.
    const u32 listAt = ReadLE32(archive.data() + at + 4);
    ASSERT_EQ((listAt - 8) % ORGANPA_RECORD_BYTES, 0u);
    table_.resize(ORGANPA_TABLE_BYTES);
    EXPECT_EQ(OrganPA_PackCues(archive.data() + at + 8, (listAt - 8) / ORGANPA_RECORD_BYTES, speechBytes_,
                               table_.data()),
              0);
  }
  // -> the clip's seconds (16-byte frames of 28 samples at 24,000 Hz).
  f64 Seconds(i32 cue) const {
    OrganPACue where{};
    EXPECT_EQ(OrganPA_GetCue(table_.data(), cue, &where), 1);
    return static_cast<f64>(where.length) / 16.0 * 28.0 / 24000.0;
  }
  std::vector<u8> table_;
  u64 speechBytes_ = 0;
};

TEST_F(SampleOrganTest, EveryCueTheOrganCanChooseHasAClipOfAtMostEightSeconds) {
  // A set, so a cue found in two lists counts once and the total checked below comes out short.
  std::set<i32> cues;
  auto range = [&](i32 first, i32 count) {
    for (i32 c = first; c < first + count; ++c) cues.insert(c);
  };
  range(ORGANPA_LEADOFF_TOP, 42);
  range(ORGANPA_NEXT_BATTER_FIRST, 3);
  range(ORGANPA_ANNOUNCER_LINE_FIRST, ORGANPA_ANNOUNCER_LINES);
  range(ORGANPA_NIGHT_GREETING_FIRST, ORGANPA_NIGHT_GREETINGS);
  range(ORGANPA_OUT_FIRST, ORGANPA_OUTS);
  range(ORGANPA_SAFE_FIRST, ORGANPA_SAFES);
  range(ORGANPA_FOUL_FIRST, ORGANPA_FOULS);
  range(ORGANPA_AMBIENT_FIRST, ORGANPA_AMBIENT_COUNT);
  range(ORGANPA_NUMBER_FIRST, 100);
  cues.insert(ORGANPA_SCENE_CHANT);
  cues.insert(kOrganPADayGreetings, kOrganPADayGreetings + ORGANPA_DAY_GREETINGS);
  cues.insert(kOrganPAInningChants, kOrganPAInningChants + ORGANPA_INNING_CHANTS);
  cues.insert(kOrganPAHomeChants, kOrganPAHomeChants + ORGANPA_HOME_CHANTS);
  cues.insert(kOrganPAJingles, kOrganPAJingles + ORGANPA_JINGLES);
  // The two-dimensional call tables are walked as flat arrays, 6 strike cues and 9 ball cues, from
  // the address of their first element.
  cues.insert(&kOrganPAStrikeCalls[0][0], &kOrganPAStrikeCalls[0][0] + 6);
  cues.insert(&kOrganPABallCalls[0][0], &kOrganPABallCalls[0][0] + 9);
  // A negative entry stands for no song and is left out.
  for (const auto& row : kOrganPABallparkSongs)
    for (i16 song : row)
      if (song >= 0) cues.insert(song);
  // The table of time ranges ends at a start hour of -1, and each range before it brings three
  // cues.
  for (const OrganPATimeRange* r = kOrganPATimeRanges; r->startHour != -1; ++r) cues.insert(r->cues, r->cues + 3);
  // The terms follow the order of the inserts above and come to 348. A changed list size or a cue
  // shared between lists breaks the equality.
  EXPECT_EQ(cues.size(), 42u + 3 + 11 + 8 + 10 + 9 + 8 + 49 + 100 + 1 + 6 + 32 + 8 + 19 + 6 + 9 + 18 + 9);
  for (i32 cue : cues) {
    const f64 s = Seconds(cue);
    EXPECT_GT(s, 0.0) << "cue " << cue << " is empty";
    EXPECT_LE(s, 8.0) << "cue " << cue;
  }
}

TEST_F(SampleOrganTest, EveryPlayerOfTheSampleLeagueHasHisNameSpoken) {
  std::ifstream in(std::string(VARDLE_BINARY_DIR) + "/disc/spoken_names.txt");
  ASSERT_TRUE(in) << "the league builder's list of players";
  std::string line;
  i32 players = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    i32 id = -1;
    words >> id;
    // Ids 0 to 2213 are their own record number, and 4000 to 4027 follow on as 2214 to 2241. Id
    // 4000 thus gives record 2214 and name cue 1646 + 2214 = 3860. An id outside both ranges fails
    // the test.
    const i32 record = id >= 0 && id <= 2213 ? id : (id >= 4000 && id <= 4027 ? id - 1786 : -1);
    ASSERT_GE(record, 0) << line;
    const f64 s = Seconds(1646 + record);
    EXPECT_GT(s, 0.0) << line;
    EXPECT_LE(s, 8.0) << line;
    // The binary search relies on the list of nameless ids being in ascending order.
    EXPECT_FALSE(std::binary_search(kOrganPANamelessIds.begin(), kOrganPANamelessIds.end(), static_cast<i16>(id)))
        << line << ": a player on the list of the nameless";
    ++players;
  }
  // Without a lower bound an empty or cut-off list would pass, since the loop would have little or
  // nothing to check.
  EXPECT_GT(players, 500);
}

}  // namespace
