// Spoken names: which clip a record gives for each use, the name of a
// player on the field (full, then family, else his uniform number), and
// the situation questions the line selectors share.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "commentary/names.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/onfield.h"
#include "league/playerrecord.h"
#include "season_fixture.h"

namespace {

// A record with its variants right behind it, as a side's pool holds them.
struct RecordWithPool {
  // The record has to stay the first member: its variant offset counts from the record itself,
  // while Record() measures the pool from the start of this struct.
  SpokenNameRecord record;
  i16 pool[14];
};

// Bit 15 of the mask stands for use 0, bit 14 for use 1 and so on down, and the variants follow in
// the order of the set bits: 0xA000 sets bits 15 and 13, so {70, 72} gives 70 to use 0 and 72 to
// use 2. Pass at least five fixed clips and at most fourteen variants, as neither size is checked
// here.
RecordWithPool Record(u16 mask, std::vector<i16> variants, std::vector<i16> fixed = {500, 501, 502, 503, 504}) {
  RecordWithPool r{};
  for (int i = 0; i < 5; ++i) r.record.fixed[i] = fixed[static_cast<size_t>(i)];
  r.record.mask = mask;
  for (size_t i = 0; i < variants.size(); ++i) r.pool[i] = variants[i];
  // An offset, unlike a pointer, stays right when the struct is returned by value and copied into
  // the case table; zero marks a record with no variants.
  r.record.variants = variants.empty() ? 0 : static_cast<u32>(offsetof(RecordWithPool, pool));
  return r;
}

TEST(NameClips, EachUseFindsItsClipOrNone) {
  struct Case {
    const char* what;
    RecordWithPool r;
    i32 use;
    i16 clip;
  };
  const Case cases[] = {
      {"uses 0 and 2: use 2 is the second variant", Record(0xA000, {70, 72}), 2, 72},
      {"uses 0 and 2: use 0 the first", Record(0xA000, {70, 72}), 0, 70},
      {"uses 0 and 2: none for use 1", Record(0xA000, {70, 72}), 1, -1},
      {"use 5 never speaks", Record(0x0400, {75}), 5, -1},
      {"use 8 only from its list", Record(0x0080, {5201}), 8, 5201},
      {"use 8 not in its list", Record(0x0080, {5200}), 8, -1},
      {"a used-up variant", Record(0x2000, {-1}), 2, -1},
      {"no variant pointer", Record(0xA000, {}), 0, -1},
      {"use 13 is fixed field 0", Record(0x0004, {99}), 13, 500},
      {"use 14", Record(0, {}), 14, 501},
      {"use 16 with 1645", Record(0, {}, {1, 2, 3, 1645, 5}), 16, -1},
      {"use 17 with 1644", Record(0, {}, {1, 2, 3, 4, 1644}), 17, -1},
      {"use 17", Record(0, {}, {1, 2, 3, 4, 900}), 17, 900},
      {"use 18 is none", Record(0, {}), 18, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Comment_GetNameClip(&c.r.record, c.use), c.clip) << c.what;
  // A writable record of its own, since clearing a variant changes what later lookups find.
  // Clearing returns 0 for a use that has a variant and -1 for use 1, whose mask bit is not set.
  RecordWithPool r = Record(0xA000, {70, 72});
  EXPECT_EQ(Comment_ClearNameVariant(&r.record, 2), 0);
  EXPECT_EQ(Comment_GetNameClip(&r.record, 2), -1) << "said once";
  EXPECT_EQ(Comment_ClearNameVariant(&r.record, 1), -1);
}

class PlayerNames : public ::testing::Test {
 protected:
  void SetUp() override {
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    saved_ = HomeTeam;
    HomeTeam = &home_;
    SeasonFixture_Reset();
    fictional_.Setting(13, 1);  // "All Fictional Players" on
    Comment_ForgetLastNamed();
    // All-ones bytes read as -1 in each 16-bit clip, which means no clip. The loop then sets mask
    // and variants back to zero, or the records would claim a variant for every use.
    std::memset(Comment_GetHomeNameClips(), 0xFF, sizeof(SpokenNameRecord) * COMMENT_SIDE_SLOTS);
    for (i32 n = 0; n < COMMENT_SIDE_SLOTS; ++n) {
      Comment_GetHomeNameClips()[n].mask = 0;
      Comment_GetHomeNameClips()[n].variants = 0;
    }
  }
  void TearDown() override {
    HomeTeam = saved_;
    Season_Detach();
    // The pregame bytes belong to this fixture, so the global pointer to them is dropped before
    // the vector is destroyed.
    Pregame_SetRecord(nullptr);
  }
  // The uniform must supply two characters, copied without a terminator. A player whose index lies
  // past the side's slots gets no clips, so his family and full arguments are ignored.
  Player* Make(i32 index, const char* uniform, i16 family, i16 full) {
    players_.push_back(std::make_unique<Player>());
    records_.push_back(std::make_unique<PlayerRecord>());
    Player* p = players_.back().get();
    p->team = &home_;
    p->index = index;
    p->record = records_.back().get();
    std::memcpy(p->record->bytes + PR_UNIFORM, uniform, 2);
    if (index < COMMENT_SIDE_SLOTS) {
      Comment_GetHomeNameClips()[index].fixed[0] = family;
      Comment_GetHomeNameClips()[index].fixed[1] = full;
    }
    return p;
  }
  GameTeam home_{};
  GameTeam* saved_ = nullptr;
  SeasonFixture fictional_;
  std::vector<u8> pregame_;
  std::vector<std::unique_ptr<Player>> players_;
  std::vector<std::unique_ptr<PlayerRecord>> records_;
};

TEST_F(PlayerNames, FullNameFirstThenFamilyNameElseTheUniformNumber) {
  Player* a = Make(0, "12", 300, 301);
  Player* b = Make(1, "07", -1, -1);
  Player* c = Make(2, "5 ", -1, -1);
  Player* far = Make(30, "21", -1, -1);
  EXPECT_EQ(Comment_GetPlayerNameClip(a, 0), 301);
  EXPECT_EQ(Comment_GetPlayerNameClip(a, 0), 300) << "named twice in a row: the family name";
  EXPECT_EQ(Comment_GetPlayerNameClip(a, 2), 301) << "kind 2 always the full name";
  EXPECT_EQ(Comment_GetPlayerNameClip(a, 4), 300) << "kind 4 always the family name";
  // A number clip is 7799 plus the uniform: "07" gives 7806 and "5 " gives 7804, so neither a
  // leading zero nor a trailing blank changes the number.
  EXPECT_EQ(Comment_GetPlayerNameClip(b, 0), 7806);
  EXPECT_EQ(Comment_GetPlayerNameClip(c, 0), 7804);
  EXPECT_EQ(Comment_GetPlayerNameClip(far, 0), 7820) << "no slot 30: his number";
  EXPECT_EQ(Comment_GetLastNamedPlayer(), far);
}

TEST_F(PlayerNames, GenericPlayersAreCalledByTheirNumbers) {
  Player* p = Make(0, "33", 300, 301);
  struct Case {
    const char* what;
    u32 at;
    u8 value;
    i32 season;
  };
  for (const Case& c : {Case{"selectable head 'Y'", PR_SELECTABLE_HEAD, 'Y', 0}, {"generated", PR_GENERATED, 1, 0},
                        {"season setting", PR_GENERATED, 0, 1}}) {
    // Wiping the record leaves one reason at a time for the generic name.
    std::memset(p->record->bytes, 0, PLAYER_RECORD_SIZE);
    std::memcpy(p->record->bytes + PR_UNIFORM, "33", 2);
    p->record->bytes[c.at] = c.value;
    if (c.season)
      fictional_.Attach();
    else
      Season_Detach();
    EXPECT_TRUE(Comment_UseGenericName(p)) << c.what;
    // He has name clips 300 and 301, yet even kind 2 falls back to 7799 + 33 = 7832.
    EXPECT_EQ(Comment_GetPlayerNameClip(p, 2), 7832) << c.what;
  }
  Season_Detach();
  std::memset(p->record->bytes, 0, PLAYER_RECORD_SIZE);
  p->record->bytes[PR_SELECTABLE_HEAD] = 'y';
  EXPECT_FALSE(Comment_UseGenericName(p)) << "only an upper-case 'Y'";
  EXPECT_FALSE(Comment_UseGenericName(nullptr));
  EXPECT_FALSE(Comment_IsNamelessPlayerId(12));
}

TEST_F(PlayerNames, TheOccasionCountsOnlyInSeasonAndPlayoffGames) {
  struct Case {
    u8 mode;
    i32 occasion;
    u32 mask;
  };
  // In modes 3, 4 and 5 occasion n becomes bit n, up to 16, while 17 and -1 give an empty mask.
  // Mode 2 disregards occasion 3 and gives 1, the bit of occasion 0.
  for (const Case& c : {Case{4, 17, 0}, {4, 0, 1}, {3, 16, 1u << 16}, {5, 3, 8}, {2, 3, 1}, {4, -1, 0}}) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    Comment_SetGameOccasion(c.occasion);
    EXPECT_EQ(Comment_GetOccasionMask(), c.mask) << int(c.mode) << " " << c.occasion;
  }
  Comment_SetGameOccasion(0);
}

TEST(CommentArithmetic, ClampAndRangesOverlap) {
  EXPECT_EQ(Comment_Clamp(5, 10, 1), 10) << "low is tested first";
  EXPECT_EQ(Comment_Clamp(-200, -128, 127), -128);
  EXPECT_EQ(Comment_Clamp(3, 0, 9), 3);
  struct Case {
    i32 l1, h1, l2, h2;
    bool overlap;
  };
  // Both ends belong to a range, so 0-9 and 9-20 overlap at 9, while 0-2 and 3-9 do not.
  for (const Case& c : {Case{5, 5, 0, 9, true}, {5, 5, 6, 9, false}, {0, 9, 9, 20, true}, {3, 4, 0, 9, true},
                        {0, 2, 3, 9, false}})
    EXPECT_EQ(Comment_RangesOverlap(c.l1, c.h1, c.l2, c.h2), c.overlap) << c.l1 << " " << c.h1 << " " << c.l2 << " " << c.h2;
}

}  // namespace
