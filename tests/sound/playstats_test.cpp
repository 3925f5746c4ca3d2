// Play statistics for the commentary: the fly-catch fielder, the throw
// records read from either end, and a new play on every addition.
#include "route_fixture.h"
#include "sound/playstats.h"

namespace {

using soundtest::RouteTest;

// Hear sends an event straight to the listener list, past the routing, so the tests see what the
// statistics record by themselves.
class PlayStatsTest : public RouteTest {
 protected:
  void SetUp() override {
    // The base set-up empties the listener list, so stats_ can only be added after it.
    RouteTest::SetUp();
    stats_ = PlayStats_Instance();
    list_ = Audio_GetListenerList();
    ASSERT_EQ(Audio_AddListener(list_, stats_), 1);
  }
  void Hear(u8 code, u32 a, u32 b) {
    const EventMessage m = {code, a, b};
    Audio_DispatchToListeners(list_, &m, AudioEventResult{});
  }
  PlayStats* stats_ = nullptr;
  AudioListenerList* list_ = nullptr;
};

TEST_F(PlayStatsTest, ASecondFlyCatchKeepsTheFirstFielder) {
  Player* first = Put(&fielding_, 8, 7);
  Player* second = Put(&fielding_, 9, 8);
  gBall.holder = first;
  Hear(EVT_PLAY_STATE, 22, 0);
  gBall.holder = second;
  Hear(EVT_PLAY_STATE, 22, 0);
  EXPECT_EQ(Comment_GetFlyCatchFielder(stats_), first);
  // Another play state neither clears nor replaces the noted fielder.
  Hear(EVT_PLAY_STATE, 17, 0);
  EXPECT_EQ(Comment_GetFlyCatchFielder(stats_), first);
}

TEST_F(PlayStatsTest, ThrowRecordsReadFromEitherEndAndZerosOutsideThem) {
  // Junk in every field, so the zeros checked next must have been written by the call.
  PlayStats::ThrowInfo t = {reinterpret_cast<Player*>(1), 7, 7};
  Comment_GetThrowRecord(&t, stats_, -1);
  EXPECT_EQ(t.thrower, nullptr);
  EXPECT_EQ(t.action, 0);
  EXPECT_EQ(t.base, 0);
  EXPECT_EQ(Comment_ThrowRecordHasBase(&t), 0);
  Player* thrower = Put(&fielding_, 6, 5);
  thrower->character->actionId = 123;
  gBall.holder = thrower;
  Hear(EVT_THROW_TO_BASE, 2, 0);
  Hear(EVT_THROW_TO_BASE, 4, 0);
  gBall.holder = nullptr;
  Hear(EVT_THROW_TO_BASE, 3, 0);  // no holder: a record of zeros
  struct Case {
    i32 index;
    Player* thrower;
    i16 action;
    u8 base;
  };
  // Three records are held, the last all zeros. A negative index counts from the end: -1 is record
  // 2, -2 is 3 - 2 = record 1 and -3 is record 0, while -4 and 3 fall outside.
  const Case cases[] = {{0, thrower, 123, 2}, {1, thrower, 123, 4}, {-1, nullptr, 0, 0}, {-2, thrower, 123, 4},
                        {-3, thrower, 123, 2}, {-4, nullptr, 0, 0}, {3, nullptr, 0, 0}};
  // t keeps the previous case's values, so an index outside the records must overwrite them with
  // zeros.
  for (const Case& c : cases) {
    Comment_GetThrowRecord(&t, stats_, c.index);
    EXPECT_EQ(t.thrower, c.thrower) << c.index;
    EXPECT_EQ(t.action, c.action) << c.index;
    EXPECT_EQ(t.base, c.base) << c.index;
  }
}

TEST_F(PlayStatsTest, AddingTheListenerAgainStartsANewPlay) {
  Put(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  gBall.holder = Put(&fielding_, 4, 3);
  Hear(EVT_PLAY_STATE, 22, 0);
  Hear(EVT_PLAYER_OUT, 7, 2);
  Hear(EVT_THROW_TO_BASE, 2, 0);
  Hear(EVT_BAT_CONTACT, 5, 3);
  ASSERT_EQ(stats_->outs.records.size(), 1u);
  EXPECT_EQ(stats_->outs.records[0].player->lineupPosition, 7);
  EXPECT_EQ(stats_->outs.records[0].base, 2);
  EXPECT_EQ(stats_->hits.records[0].kind, 5);
  EXPECT_EQ(stats_->hits.records[0].zone, 3);
  Audio_ClearListeners(list_);  // the play ends: the records stay readable
  EXPECT_EQ(stats_->throws.records.size(), 1u);
  // The second round adds a listener that is already in the list: that too starts a new play, and
  // the count stays 1. The contact heard at the end of the first round gives the second something
  // to empty.
  for (int i = 0; i < 2; ++i) {
    Audio_AddListener(list_, stats_);  // events 10 and 11 of the next play
    EXPECT_TRUE(stats_->outs.records.empty());
    EXPECT_TRUE(stats_->throws.records.empty());
    EXPECT_TRUE(stats_->hits.records.empty());
    EXPECT_EQ(Comment_GetFlyCatchFielder(stats_), nullptr);
    Hear(EVT_BAT_CONTACT, 1, 1);
  }
  EXPECT_EQ(list_->count, 1u);
  EXPECT_EQ(stats_->priority(), 4);
}

}  // namespace
