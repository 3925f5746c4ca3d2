// The news log: the ring, the id and team of each kind of entry.
#include "franchise/franchise.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/news.h"
#include "league_support.h"

namespace {

class News : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    date_[1] = 4;  // May 9
    date_[2] = 9;
    PlayerTable t;
    t.Add(77, 8, 6);
    Load(t);
  }
  void TearDown() override {
    Season_Detach();
    GMCareer_Detach();
    LeagueTest::TearDown();
  }
  static u32 Header(u32 at) { return ReadLE32(Season_GetNewsBuffer() + at); }
  static const NewsEntry* Newest() { return News_GetSlot((Header(NEWS_WRITE_INDEX) + NEWS_SLOTS - 1) % NEWS_SLOTS); }
  SeasonFixture season_;
  u8 date_[6] = {};
};

TEST_F(News, NothingIsWrittenWithoutASeason) {
  Franchise_AddNewsEntry(1, date_, ById(77), 15);
  EXPECT_EQ(Header(NEWS_WRITE_INDEX), 0u);
  EXPECT_EQ(Header(NEWS_OLDEST_INDEX), 0u);
  EXPECT_EQ(ReadLE16(News_GetSlot(0)->kind), 0);
}

TEST_F(News, TheRingKeepsTheNewest2047) {
  season_.Attach();
  for (i32 i = 0; i < 2047; ++i) Franchise_AddNewsEntry(6, date_, ById(77), i);
  EXPECT_EQ(Header(NEWS_WRITE_INDEX), 2047u);
  EXPECT_EQ(Header(NEWS_OLDEST_INDEX), 0u);
  Franchise_AddNewsEntry(6, date_, ById(77), 2047);
  EXPECT_EQ(Header(NEWS_WRITE_INDEX), 0u);
  EXPECT_EQ(Header(NEWS_OLDEST_INDEX), 1u);
  Franchise_AddNewsEntry(6, date_, ById(77), 2048);
  EXPECT_EQ(Header(NEWS_WRITE_INDEX), 1u);
  EXPECT_EQ(Header(NEWS_OLDEST_INDEX), 2u);
  // Oldest live entry is value 2, newest 2048 in slot 0.
  EXPECT_EQ(static_cast<i32>(ReadLE32(News_GetSlot(2)->value)), 2);
  EXPECT_EQ(static_cast<i32>(ReadLE32(News_GetSlot(0)->value)), 2048);
  // Damaged indexes are taken within the ring.
  WriteLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX, 5000);
  Franchise_AddNewsEntry(6, date_, ById(77), 1);
  EXPECT_LT(Header(NEWS_WRITE_INDEX), NEWS_SLOTS);
}

TEST_F(News, IdAndTeamByKind) {
  season_.Attach();
  Season_SetSideTeam(0, 9);
  u8 coach[64] = {};
  coach[18] = 21;
  WriteLE16(coach + 24, 345);
  struct Case {
    i32 kind;
    const void* record;
    i32 value;
    i32 id, team;
  };
  const Case cases[] = {
      {1, ById(77), 15, 77, 6},     // a player's team from his record
      {6, nullptr, 0, -1, -1},      // a player kind without a player
      {11, ById(77), 0, -1, 6},     // no id for kind 11
      {12, coach, 0, 345, 21},      // the coach's id and team
      {14, nullptr, 0, -1, -1},
      {98, ById(77), 0x1104, 77, 4},  // the value's low byte
      {117, nullptr, 27, -1, 27},
      {104, ById(77), 0, 77, 9},    // the user's team
  };
  for (const Case& c : cases) {
    Franchise_AddNewsEntry(c.kind, date_, c.record, c.value);
    const NewsEntry* e = Newest();
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(ReadLE16(e->kind), c.kind);
    EXPECT_EQ(static_cast<i32>(ReadLE32(e->value)), c.value);
    EXPECT_EQ(static_cast<i32>(ReadLE32(e->id)), c.id);
    EXPECT_EQ(e->team, c.team);
    EXPECT_EQ(e->month, 4);
    EXPECT_EQ(e->day, 9);
  }
  Franchise_AddNewsEntry(111, date_, 7, 3);
  EXPECT_EQ(static_cast<i32>(ReadLE32(Newest()->id)), -1);
  EXPECT_EQ(Newest()->team, 7);
}

TEST_F(News, ExtensionsOfTheUsersPlayersAreCounted) {
  // The current history line's counter, at a middle line and at the last
  // one (a career's twentieth season).
  for (const u32 line : {2u, 19u}) {
    std::vector<u8> pregame(PREGAME_SIZE, 0), career(52116, 0);
    pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame.data());
    WriteLE32(career.data() + GMC_USER_TEAM, 6);
    WriteLE16(career.data() + GMC_YEAR, 2005);
    WriteLE32(career.data() + GMC_HISTORY_INDEX, line);
    GMCareer_Attach(career.data());
    season_.Attach();
    PR_SetI8(ById(77), PR_TEAM, 6);
    Franchise_AddNewsEntry(15, date_, ById(77), 3);
    EXPECT_EQ(ReadLE32(career.data() + 50504 + 84 * line), 1u) << line;
    EXPECT_EQ(ReadLE32(career.data() + 49248), 1u) << line;
    PR_SetI8(ById(77), PR_TEAM, 2);  // no longer the user's
    Franchise_AddNewsEntry(15, date_, ById(77), 3);
    EXPECT_EQ(ReadLE32(career.data() + 50504 + 84 * line), 1u) << line;
    GMCareer_Detach();
    Pregame_SetRecord(nullptr);
  }
}

}  // namespace
