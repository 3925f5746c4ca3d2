// The scouts' reports over the sentence tables franchisebuild makes from
// data/franchise/scouting: the branches, the cache, the fielding sentences,
// the pitch list and tables the chooser must not trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/scout.h"
#include "franchisegen.h"
#include "money_fixture.h"
#include "skyfs_disc.h"

namespace {

// Built on the first call and shared by the tests that follow. The static vectors are not changed
// afterwards, so pointers into them stay valid for the whole run.
const std::vector<std::vector<u8>>& Tables() {
  static const std::vector<std::vector<u8>> tables = [] {
    std::vector<std::vector<u8>> t;
    std::string error;
    EXPECT_TRUE(ScoutGen_BuildAll(VARDLE_SOURCE_DIR "/data/franchise/scouting", &t, &error)) << error;
    return t;
  }();
  return tables;
}

// Every sentence of a table as formatted for a name and a word.
std::set<std::string> Sentences(i32 table, const char* name, const char* word) {
  const ScoutTableInfo& info = Scout_GetTableInfo(table);
  const std::vector<u8>& bytes = Tables()[table];
  std::set<std::string> out;
  // The record count is the little-endian word at byte 8 and the records start at byte 12, each
  // recordSize long with its text at textOffset.
  for (u32 i = 0; i < ReadLE32(bytes.data() + 8); ++i) {
    const char* text = reinterpret_cast<const char*>(bytes.data() + 12 + i * info.recordSize + info.textOffset);
    char formatted[400];
    // Name and word are given to each text alike. The set drops duplicates, so count() of a report
    // is 0 or 1.
    Str_Format(formatted, sizeof formatted, text, name, word);
    out.insert(formatted);
  }
  return out;
}

class ScoutReport : public MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    for (i32 i = 0; i < SCOUT_TABLE_COUNT; ++i) {
      pointers_[i] = Tables()[i].data();
      sizes_[i] = static_cast<u32>(Tables()[i].size());
    }
    // From here the reports read these tables in memory. TearDown takes them out again, because
    // the setting is global and would outlast the fixture's arrays.
    Scout_SetMemoryTables(pointers_, sizes_);
  }
  void TearDown() override {
    Scout_SetMemoryTables(nullptr, nullptr);
    MoneyTest::TearDown();
  }
  // A shortstop: overall, potential, age, the three fielding ratings.
  PlayerRecord* Hitter(i32 overall, i32 potential, i32 age, i32 fielding = 60, i32 generated = 0) {
    PlayerTable t;
    PlayerRecord& r = t.Add(7, 6, 3);
    PR_SetText(&r, PR_NAME, 24, "Sam Shortstop");
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_POTENTIAL, potential);
    PR_SetI8(&r, PR_AGE, age);
    PR_SetI8(&r, PR_GENERATED, generated);
    PR_SetI8(&r, PR_FIELD_RATING_1, fielding);
    PR_SetI8(&r, PR_FIELD_RATING_2, fielding);
    PR_SetI8(&r, PR_FIELD_RATING_5, fielding);
    Load(t);
    // Each call loads a new player under the same id 7, so a report kept from the last one must go
    // before the new ratings can show.
    Scout_ForgetReport();
    return ById(7);
  }
  const u8* pointers_[SCOUT_TABLE_COUNT] = {};
  u32 sizes_[SCOUT_TABLE_COUNT] = {};
};

TEST_F(ScoutReport, TheBranches) {
  const auto one = [](i32 table) { return Sentences(table, "Sam Shortstop", "shortstops"); };
  // overall, potential, age, generated -> the one sentence's table (-1: a full report)
  const struct { i32 overall, potential, age, generated, table; } cases[] = {
      {45, 70, 22, 0, SCOUT_SCRUB},     {45, 70, 22, 1, SCOUT_POTENTIAL}, {60, 70, 27, 0, SCOUT_POTENTIAL},
      {60, 70, 28, 0, -1},              {70, 75, 24, 0, -1},
  };
  // Neighbouring cases differ in one field. 45/70 at 22 gives a SCRUB sentence, but a POTENTIAL
  // one if the player is generated; 60/70 gives a POTENTIAL sentence at 27 and a full report at
  // 28. 70/75 gets the full report even at 24.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.overall << "/" << c.potential << " age " << c.age << " gen " << c.generated);
    PlayerRecord* p = Hitter(c.overall, c.potential, c.age, 60, c.generated);
    const std::string report = Scout_BuildReport(p);
    if (c.table >= 0) {
      EXPECT_EQ(one(c.table).count(report), 1u) << report;
    } else {
      // The opening sentence may carry the singular or the plural word, so both sets are tried.
      // rfind(s, 0) can match at position 0 alone, which makes it a starts-with test.
      bool opens = false;
      for (const std::string& s : Sentences(SCOUT_OVERALL, "Sam Shortstop", "shortstop"))
        opens |= report.rfind(s, 0) == 0;
      for (const std::string& s : Sentences(SCOUT_OVERALL, "Sam Shortstop", "shortstops"))
        opens |= report.rfind(s, 0) == 0;
      EXPECT_TRUE(opens) << report;
      bool fielding = false;
      // The size check comes first: with a sentence longer than the report the unsigned
      // subtraction would wrap and compare() would throw.
      for (const std::string& s : Sentences(SCOUT_FIELDING, "Sam Shortstop", "shortstops"))
        fielding |= report.size() >= s.size() && report.compare(report.size() - s.size(), s.size(), s) == 0;
      EXPECT_TRUE(fielding) << "a FIELDING sentence ends it: " << report;
    }
  }
}

TEST_F(ScoutReport, TheSameReportTwiceIsNotRebuilt) {
  PlayerRecord* p = Hitter(70, 72, 29);
  // A copy of the text, so the comparison below does not set a returned buffer against itself.
  const std::string first = Scout_BuildReport(p);
  // A copy of the generator's state after the first build. Comparing it byte by byte with
  // gRandSecond shows whether a later call has touched the generator, which the text alone cannot
  // tell.
  const RandGen after = gRandSecond;
  const char* again = Scout_BuildReport(p);
  EXPECT_EQ(first, again);
  EXPECT_EQ(std::memcmp(&after, &gRandSecond, sizeof after), 0) << "the second call draws nothing";
  Scout_ForgetReport();
  // The text must match while the generator ends in another state, which proves that the report
  // was built again and not read from the cache.
  EXPECT_EQ(first, Scout_BuildReport(p)) << "rebuilt, it reads the same";
  EXPECT_NE(std::memcmp(&after, &gRandSecond, sizeof after), 0) << "and reseeds freshly";
}

TEST_F(ScoutReport, TheBestFieldersGetAFixedSentence) {
  const char* fixed[4] = {
      "Great fielding, a rocket arm, and superb range make him one of the best fielders in baseball.",
      "He's got everything you'd look for in a fielder -- a solid glove, excellent range, and a strong, accurate arm.",
      ("Sam Shortstop makes spectacular plays look routine; his quickness, soft hands, and strong arm are an asset "
       "to any team."),
      "When it comes to defense, Sam Shortstop might be the best overall shortstop in the game today."};
  // Any of the four sentences will do, as the test does not pin which one is picked. The length
  // check keeps the unsigned subtraction from wrapping.
  const auto endsWithFixed = [&](const std::string& r) {
    for (const char* f : fixed)
      if (r.size() >= std::strlen(f) && r.compare(r.size() - std::strlen(f), std::strlen(f), f) == 0) return true;
    return false;
  };
  EXPECT_TRUE(endsWithFixed(Scout_BuildReport(Hitter(70, 70, 30, 81))));
  PlayerRecord* p = Hitter(70, 70, 30, 81);
  // All three ratings were 81; lowering just this one to 80 is enough to lose the fixed sentence,
  // so for this rating the limit lies between 80 and 81.
  PR_SetI8(p, PR_FIELD_RATING_1, 80);
  Scout_ForgetReport();
  EXPECT_FALSE(endsWithFixed(Scout_BuildReport(p))) << "glove 80: a FIELDING sentence";
}

TEST_F(ScoutReport, APitchListOfThree) {
  PlayerTable t;
  PlayerRecord& r = t.Add(9, 1, 3);
  // Column 0 of a slot holds the pitch and column 2 its rating. A pitch of -1 leaves the slot
  // empty, so three of the five slots count. The ratings 80, 60 and 40 fall with the slots, so the
  // order checked below is the same by slot or by rating.
  for (i32 s = 0; s < 5; ++s) PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][0], s < 3 ? s : -1);
  PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][2], 80);
  PR_SetI8(&r, PLAYER_PITCH_SLOTS[1][2], 60);
  PR_SetI8(&r, PLAYER_PITCH_SLOTS[2][2], 40);
  Load(t);
  char out[SCOUT_REPORT_BYTES] = "Report.";
  Scout_BuildPitchList(ById(9), out);
  const std::string list = out;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 3) << list;
  EXPECT_LT(list.find("Fastball"), list.find("Slider"));
  EXPECT_LT(list.find("Slider"), list.find("Curveball"));
  // The buffer is filled up to its last byte, which holds the terminator. The list is appended to
  // the text already there, so there is no room left and the length must stay as it was.
  std::memset(out, 'x', sizeof out - 1);
  out[sizeof out - 1] = 0;
  Scout_BuildPitchList(ById(9), out);
  EXPECT_EQ(std::strlen(out), sizeof out - 1) << "a full buffer takes nothing more";
}

TEST(ScoutChooser, RecordsItMustNotFormat) {
  // One PITCHING record covering 0-100 with the text given.
  const auto table = [](const char* text, i32 textBytes) {
    // A 12-byte header and one record of 132 bytes: the low and high bound in a byte each, then
    // 130 bytes of text. The low bound stays 0 from the fill.
    std::vector<u8> t(12 + 132, 0);
    WriteLE32(t.data() + 8, 1);
    t[12 + 1] = 100;
    std::memcpy(t.data() + 12 + 2, text, static_cast<size_t>(textBytes));
    return t;
  };
  // 130 characters take up the whole text field, so no zero byte ends the text inside its record.
  std::string unterminated(130, 'a');
  // text -> formatted
  const struct { std::string text; i32 bytes; const char* out; } cases[] = {
      {"%s throws hard. ", 17, "Pat throws hard. "},
      {"100%% effort from %s", 21, "100% effort from Pat"},
      {unterminated, 130, ""},
      {"%n", 3, ""},
      {"%s %s %s", 9, ""},
      {"%d", 3, ""},
  };
  for (const auto& c : cases) {
    const std::vector<u8> t = table(c.text.c_str(), c.bytes);
    // The old content shows that a refused record empties the output and does not merely leave it
    // alone. Accepted texts hold up to two %s, for the name and the word, and %%; a third %s, %d
    // or %n is refused.
    char out[256] = "stale";
    Scout_ChooseFromBytes(SCOUT_PITCHING, t.data(), static_cast<u32>(t.size()), 50, 0, "Pat", "pitchers", out,
                          sizeof out);
    EXPECT_STREQ(out, c.out) << c.text.substr(0, 20);
  }
  std::vector<u8> t = table("%s", 3);
  char out[64] = "stale";
  // One record needs 12 + 132 = 144 bytes and the size given is 143, so the count of 1 must be
  // refused although the record's text is sound.
  Scout_ChooseFromBytes(SCOUT_PITCHING, t.data(), static_cast<u32>(t.size()) - 1, 50, 0, "Pat", "", out, sizeof out);
  EXPECT_STREQ(out, "") << "a count that does not fit the entry";
  Scout_ChooseFromBytes(SCOUT_PITCHING, nullptr, 0, 50, 0, "Pat", "", out, sizeof out);
  EXPECT_STREQ(out, "") << "an absent table";
}

TEST_F(ScoutReport, TheDiscArchive) {
  std::vector<u8> archive;
  std::string error;
  ASSERT_TRUE(ScoutGen_BuildArchive(VARDLE_SOURCE_DIR "/data/franchise/scouting", &archive, &error)) << error;
  ASSERT_TRUE(TestDisc_Mount({{"STATS/SCOUTING.DIR", archive}}));
  // SetUp installed the memory tables; they have to go, or the report would be built without
  // reading the mounted archive.
  Scout_SetMemoryTables(nullptr, nullptr);
  const std::string fromDisc = Scout_BuildReport(Hitter(45, 70, 22));
  EXPECT_EQ(Sentences(SCOUT_SCRUB, "Sam Shortstop", "").count(fromDisc), 1u) << fromDisc;
  TestDisc_Unmount();
  // Without this the report kept from the disc could be returned and hide that the archive is
  // gone.
  Scout_ForgetReport();
  EXPECT_STREQ(Scout_BuildReport(ById(7)), "") << "no archive: empty sentences";
}

TEST(ScoutGen, TheBuilderRefusesNamingFileAndLine) {
  // table, source -> the error's start
  const struct { i32 table; const char* text; const char* error; } cases[] = {
      {0, "0-100: %s has a %d arm\n", "x.txt:1: a conversion"},
      {5, "0-100: " "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",
       "x.txt:1: the text needs"},
      {0, "# c\n0-50: a\n", "x.txt: no record covers 51"},
      {4, "0-100 0-99: a\n", "x.txt: no record covers (0, 100)"},
      {2, "0: %s\n", "x.txt: no record covers 1"},
      {7, "0-100: %s %s %s\n", "x.txt:1: more than 2"},
  };
  // Faults in one record name its line, while gaps in the coverage name just the file and the
  // first value left out: 0-50 leaves 51, a lone 0 leaves 1, and with two ranges 0-100 and 0-99
  // the first gap is the pair (0, 100).
  for (const auto& c : cases) {
    std::vector<u8> out;
    std::string error;
    EXPECT_FALSE(ScoutGen_BuildTable(c.table, c.text, "x.txt", &out, &error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  std::string many;
  // 31 records, one over the limit of 30 for this table.
  for (i32 i = 0; i < 31; ++i) many += "*: text\n";
  std::vector<u8> out;
  std::string error;
  EXPECT_FALSE(ScoutGen_BuildTable(1, many, "x.txt", &out, &error));
  EXPECT_NE(error.find("more than 30"), std::string::npos) << error;
  // The builder and the reader each keep their own description of the layout. If they drifted
  // apart, the reader would look for records and texts at the wrong offsets.
  for (i32 i = 0; i < SCOUT_TABLE_COUNT; ++i) {
    EXPECT_EQ(ScoutGen_GetTable(i).recordSize, static_cast<u32>(Scout_GetTableInfo(i).recordSize));
    EXPECT_EQ(ScoutGen_GetTable(i).textOffset, static_cast<u32>(Scout_GetTableInfo(i).textOffset));
    EXPECT_STREQ(ScoutGen_GetTable(i).entry, Scout_GetTableInfo(i).entry);
  }
}

}  // namespace
