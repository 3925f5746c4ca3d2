// The commentary's data: the packed clip table, the name records of the
// players of both sides, and the checks that refuse a damaged disc.
#include <gtest/gtest.h>

#include <cstring>

#include "../league/league_support.h"
#include "commentary/comment_files.h"
#include "commentary/commentary.h"
#include "commentary/speech.h"
#include "comment_fixture.h"
#include "disc/skyfs.h"
#include "league/gtdb.h"
#include "platform/sys.h"

namespace {

using commenttest::CommentDisc;
using commenttest::MountCommentDisc;
using commenttest::SmallDisc;

// Records for `lengths` laid gapless from sector 0.
std::vector<u8> Records(const std::vector<u32>& lengths, std::vector<u32>* startsOut = nullptr) {
  // A clip starts on the first whole sector after the one before it: 4096 bytes move the next
  // start on by 2 sectors, 4097 by 3. An empty clip takes no sector, so it shares its start with
  // the next clip.
  std::vector<u32> starts;
  u32 at = 0;
  for (u32 l : lengths) {
    starts.push_back(at);
    at += (l + 2047) / 2048;
  }
  if (startsOut) *startsOut = starts;
  const std::vector<u8> block = CommentBuild_MacroBlock(starts, lengths);
  // The block's first 8 bytes are left off because Comment_PackMacro is given the bare records.
  return std::vector<u8>(block.begin() + 8, block.end());
}

// Runs the records through the packer the loader's table format depends on, so the tests below can
// read both the decoded places and the raw table bytes.
std::vector<u8> Pack(const std::vector<u8>& records) {
  std::vector<u8> table(COMMENT_MACRO_TABLE_BYTES, 0);
  Comment_PackMacro(records.data(), table.data());
  return table;
}

// The packed table stores no lengths. A group holds 257 u16 start offsets from its byte 4, one for
// each of 256 clips and one for the end, then the unused bytes of each clip's last sector. A
// length is the sector gap to the next offset times 2048, less that fill.
TEST(CommentMacro, LengthsComeBackFromTheNextClipsStartAndTheFill) {
  std::vector<u32> lengths(COMMENT_CLIPS, 0);
  lengths[1] = 4096;
  lengths[2] = 4097;
  lengths[255] = 100;    // group 0's last clip: its end entry
  lengths[17348] = 5000; // the last clip: group 67's end entry (index 197)
  std::vector<u32> starts;
  const std::vector<u8> table = Pack(Records(lengths, &starts));
  struct Case {
    i32 clip;
    u32 length;
  };
  // The written clips sit beside empty ones on purpose: clips 3, 256 and 17347 must give length 0
  // and still report the sector they share with the next clip.
  for (const Case& c : {Case{1, 4096}, {2, 4097}, {3, 0}, {255, 100}, {256, 0}, {17348, 5000}, {17347, 0}}) {
    const CommentClipPlace p = Comment_ClipPlace(table.data(), c.clip);
    EXPECT_EQ(p.length, c.length) << "clip " << c.clip;
    EXPECT_EQ(p.sector, starts[static_cast<size_t>(c.clip)]) << "clip " << c.clip;
  }
  // Clip 17348 is entry 196 of group 67, as 67 x 256 = 17152, so its end is entry 197.
  const u8* group67 = table.data() + 67 * COMMENT_GROUP_BYTES;
  EXPECT_EQ(ReadLE16(group67 + 4 + 2 * 197) - ReadLE16(group67 + 4 + 2 * 196), 3) << "5000 bytes take three sectors";
  EXPECT_EQ(ReadLE16(table.data() + 4 + 2 * 257 + 2 * 1), 0) << "4096 bytes fill their last sector";
  // 4097 bytes take three sectors, 6144 bytes, which leaves 2047 unused.
  EXPECT_EQ(ReadLE16(table.data() + 4 + 2 * 257 + 2 * 2), 2047);
  // Outside the table: nothing, before any division.
  for (i32 clip : {-1, -256, COMMENT_CLIPS, 70000}) EXPECT_EQ(Comment_ClipPlace(table.data(), clip).length, 0u) << clip;
}

// Offsets are u16 sector counts, so a start too far from the group's base is held at 65535. Clip 1
// starts at exactly 65535 and clip 2 at 65536, so both offsets read 65535 and clip 1 has no
// sectors left between them. Clip 0 still fits whole.
TEST(CommentMacro, OffsetsPastTheU16RangeAndDecreasingOffsetsDecodeEmpty) {
  std::vector<u32> lengths(COMMENT_CLIPS, 0);
  lengths[0] = 65535u * 2048u;  // clip 1 starts 65535 sectors past its group's base
  lengths[1] = 2048;
  lengths[2] = 2048;
  const std::vector<u8> table = Pack(Records(lengths));
  EXPECT_EQ(ReadLE16(table.data() + 4 + 2 * 1), 65535);
  EXPECT_EQ(ReadLE16(table.data() + 4 + 2 * 2), 65535);
  EXPECT_EQ(Comment_ClipPlace(table.data(), 0).length, 65535u * 2048u);
  EXPECT_EQ(Comment_ClipPlace(table.data(), 1).length, 0u);
  EXPECT_EQ(Comment_ClipPlace(table.data(), 2).length, 0u);
  // Clip 5 starting before clip 4: both come out empty, never wrapped.
  std::vector<u32> starts(COMMENT_CLIPS, 10), few(COMMENT_CLIPS, 0);
  // Every other start is 10, so the offsets rise from clip 3 to clip 4 and fall again at clip 5. A
  // plain subtraction for clip 4 would be 10 - 20 and wrap to a huge length.
  starts[4] = 20;
  few[4] = 2048;
  const std::vector<u8> block = CommentBuild_MacroBlock(starts, few);
  const std::vector<u8> bad = Pack(std::vector<u8>(block.begin() + 8, block.end()));
  EXPECT_EQ(Comment_ClipPlace(bad.data(), 4).length, 0u);
  // Clip 3 runs from sector 10 to clip 4's 20, so at most ten sectors may come out; only that
  // bound is held.
  EXPECT_LE(Comment_ClipPlace(bad.data(), 3).length, 10u * 2048u);
}

// Ids up to 2213 are their own record, and 4000 to 4027 follow on as 2214 + (id - 4000). The gap
// between the ranges, ids past the end and negative ids all fall back to record 0.
TEST(CommentNames, PlayerIdsMapToTheirRecords) {
  struct Case {
    i32 id, record;
  };
  for (const Case& c : {Case{0, 0}, {2213, 2213}, {2214, 0}, {3999, 0}, {4000, 2214}, {4027, 2241}, {4028, 0}, {-5, 0}})
    EXPECT_EQ(Comment_NameRecordIndex(c.id), c.record) << c.id;
}

// Loads the commentary data from a mounted test disc with a small league behind it. A test mounts
// its disc first, then calls Teams, then LoadCommentaryData, since the name slots are filled from
// the players of both sides.
class CommentLoad : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    Sys_SetTraceEnabled(false);
    SkyFS_SetBootDir("cdrom0:\\");
    // The pregame record is a member because Pregame_SetRecord is handed its address, which has to
    // stay good for the length of the test.
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    // Starts from no loaded data, so a test sees only what its own disc gave.
    Comment_ForgetData();
  }
  void TearDown() override {
    Comment_ForgetData();
    TestDisc_Unmount();
    Sys_SetTraceEnabled(true);
    LeagueTest::TearDown();
  }
  // Home (team 8): ids `home`; visitors (team 3): `visitors`.
  void Teams(const std::vector<i32>& home, const std::vector<i32>& visitors) {
    PlayerTable t;
    for (i32 id : home) t.Add(id, 1, 8);
    for (i32 id : visitors) t.Add(id, 1, 3);
    Load(t);
    StatsDB_ClearGTDB();
    // The visitors' team goes first and the home team second. Players take name slots in the order
    // they were added, which the slot checks below rely on.
    StatsDB_BuildGTDB(3, 8);
  }
  std::vector<u8> pregame_;
};

TEST_F(CommentLoad, TheSmallDiscLoadsWithEveryChoiceUnsetAndBothSidesNamed) {
  const CommentDisc d = SmallDisc();
  ASSERT_TRUE(MountCommentDisc(d));
  Teams({1}, {4001});
  SpokenNameRecord marker;
  // The home side has one player, so slot 1 has nobody to name. The pattern put there before the
  // load shows whether the loader writes to it.
  std::memset(&marker, 0x5A, sizeof marker);
  Comment_GetHomeNameClips()[1] = marker;
  LoadCommentaryData();
  ASSERT_TRUE(Comment_IsDataLoaded()) << Comment_GetLoadError();
  for (i32 n = 0; n < COMMENT_LINES; ++n) ASSERT_EQ(Comment_GetBank()[n].choice, -1) << n;
  EXPECT_EQ(Comment_GetBank()[6].count, 3);
  EXPECT_EQ(Comment_GetBank()[6].first, d.plan.lines[6].first);
  EXPECT_EQ(Comment_GetBank()[7].count, 0) << "an unwritten line is silent";
  for (i32 c = 0; c < COMMENT_CLIPS; ++c) {
    const CommentClipPlace p = Comment_ClipPlace(Comment_GetMacroTable(), c);
    ASSERT_EQ(p.length, d.lengths[static_cast<size_t>(c)]) << c;
    // The sector of an empty clip is not compared, as nothing is read from it.
    if (p.length) {
      ASSERT_EQ(p.sector, d.starts[static_cast<size_t>(c)]) << c;
    }
  }
  EXPECT_EQ(Comment_GetHomeNameClips()[0].fixed[1], d.plan.names[1].fixed[1]);
  // Player 4001 uses record 2214 + 1 = 2215.
  EXPECT_EQ(Comment_GetVisitorNameClips()[0].fixed[0], d.plan.names[2215].fixed[0]);
  EXPECT_EQ(std::memcmp(&Comment_GetHomeNameClips()[1], &marker, sizeof marker), 0) << "an empty slot keeps what it held";
}

// A side's variants share one pool. 21 players with 14 each use 294 places, and the 22nd would
// need 308, so from slot 21 on a player loses the whole set: mask 0 and no variant pointer, never
// a part of it.
TEST_F(CommentLoad, VariantsBeyondASidesPoolAreCutPlayerByPlayer) {
  CommentDisc d = SmallDisc();
  std::vector<i32> home;
  for (i32 id = 100; id < 125; ++id) {
    home.push_back(id);
    d.plan.names[static_cast<size_t>(id)].mask = 0xFFFC;  // 14 variants each
    // Each variant holds its player's id, so slot 20 reading 120 proves it points at its own
    // stretch of the pool.
    d.plan.names[static_cast<size_t>(id)].variants.assign(14, static_cast<i16>(id));
  }
  ASSERT_TRUE(MountCommentDisc(d.macro, d.bank, CommentBuild_NamesBlock(d.plan.names), d.speech));
  Teams(home, {});
  LoadCommentaryData();
  ASSERT_TRUE(Comment_IsDataLoaded());
  const SpokenNameRecord* slots = Comment_GetHomeNameClips();
  EXPECT_EQ(slots[20].mask, 0xFFFC) << "21 x 14 = 294 fit";
  EXPECT_EQ(Comment_SlotVariants(&slots[20])[13], 120);
  EXPECT_EQ(slots[21].mask, 0);
  EXPECT_EQ(Comment_SlotVariants(&slots[21]), nullptr);
  EXPECT_EQ(slots[24].mask, 0);
}

// Each case damages one thing and leaves the rest whole, so the reason found can only come from
// that damage.
TEST_F(CommentLoad, ADamagedDiscIsRefusedWithItsReasonAndStaysSilent) {
  const CommentDisc d = SmallDisc();
  std::vector<u8> shortNames = d.names;
  // Keeps 100 name records. The word at byte 4 and the four bytes appended after the cut are
  // rebuilt to match the new size; otherwise the block would be refused for its relocation before
  // the list's length was looked at.
  shortNames.resize(8 + 4 + 100 * 16);
  WriteLE32(shortNames.data() + 4, static_cast<u32>(shortNames.size()) - 4);
  shortNames.resize(shortNames.size() + 4);
  WriteLE16(shortNames.data() + shortNames.size() - 4, 12);  // the record pointer
  WriteLE16(shortNames.data() + shortNames.size() - 2, 0x8000);
  std::vector<u8> badSteps = d.bank;
  // Points the relocation steps past the end of the block.
  WriteLE32(badSteps.data() + 4, static_cast<u32>(badSteps.size()) + 64);
  std::vector<u8> outside = d.bank;
  WriteLE32(outside.data() + 8 + 8 + 8 * 6 + 4, 0x7FFFFFF0);  // line 6's list
  const std::vector<u8> noClips = CommentBuild_MacroBlock({}, {});
  struct Case {
    const char* what;
    std::vector<u8> macro, bank, names;
    bool archive;
    const char* reason;
  };
  const Case cases[] = {
      {"no archive", d.macro, d.bank, d.names, false, "missing"},
      {"no bank", d.macro, {}, d.names, true, "CommentBank.xml.bin: missing"},
      {"short name list", d.macro, d.bank, shortNames, true, "short name list"},
      {"bad relocation", d.macro, badSteps, d.names, true, "bad relocation"},
      {"pointer outside", d.macro, outside, d.names, true, "list pointer outside"},
      {"no clip records", noClips, d.bank, d.names, true, "not 17349 clip records"},
  };
  for (const Case& c : cases) {
    // Forgets the previous case's outcome, so the reason read below belongs to this disc.
    Comment_ForgetData();
    ASSERT_TRUE(MountCommentDisc(c.macro, c.bank, c.names, d.speech, c.archive)) << c.what;
    LoadCommentaryData();
    EXPECT_FALSE(Comment_IsDataLoaded()) << c.what;
    EXPECT_NE(std::string(Comment_GetLoadError()).find(c.reason), std::string::npos)
        << c.what << ": " << Comment_GetLoadError();
    // Holds even where the macro block itself was good: one bad block leaves nothing loaded.
    EXPECT_EQ(Comment_GetMacroTable(), nullptr);
    EXPECT_EQ(PlayComment(6, 1, 0.0f), -1) << c.what << ": nothing is spoken";
    TestDisc_Unmount();
  }
}

}  // namespace
