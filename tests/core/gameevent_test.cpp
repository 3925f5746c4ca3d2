#include "core/gameevent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/standin_log.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "roster/lineup.h"

namespace {

// Test codes that no module listens to.
constexpr u8 CODE_A = 100;
constexpr u8 CODE_B = 101;
constexpr u8 CODE_C = 102;

struct Seen {
  u8 code;
  u32 a;
  u32 b;
  int service;  // the service during which it arrived (0: outside one)
};
std::vector<Seen> gSeen;
int gService = 0;
// When set, the recorder posts this delayed event on receiving CODE_A.
bool gRepostOnA = false;

void Record(const EventMessage* m) {
  gSeen.push_back({m->code, m->a, m->b, gService});
  if (gRepostOnA && m->code == CODE_A) GameEvent_PostDelayed(1, CODE_B, 7, 0);
}

class GameEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Event_Init();
    GameEvent_Init();
    static const u8 codes[] = {CODE_A, CODE_B, CODE_C, EVT_RUNNER_BASE, EVT_RUNNER_BASE_DELAYED, 0};
    Event_RegisterListener(&recorder_, "Recorder", Record, codes);
    gSeen.clear();
    gService = 0;
    gRepostOnA = false;
    Game_SetKeepCount(0);
    SetBatting(0, 0);
    Lineup_Clear();
    StandIn_ClearLog();
  }
  // The recorder dies with the fixture: leave no listener behind.
  void TearDown() override { Event_Init(); }
  // Which side bats (1 home, 0 visitors) and its batting-order index.
  static void SetBatting(i32 homeBats, i32 battingOrderIndex) {
    BattingTeam = homeBats ? HomeTeam : VisitorTeam;
    FieldingTeam = homeBats ? VisitorTeam : HomeTeam;
    BattingTeam->battingOrderIndex = battingOrderIndex;
  }
  static Player* PlayerAt(i32 lineupPosition) {
    static Player player;
    player = Player{};
    player.lineupPosition = lineupPosition;
    return &player;
  }
  void Service(int times = 1) {
    for (int i = 0; i < times; ++i) {
      ++gService;
      GameEvent_ServiceDelayed();
    }
  }
  EventListener recorder_{};
};

TEST_F(GameEventTest, DelayedEventFiresAfterItsStepsAndOnlyOnce) {
  struct Case {
    i32 steps;
    int firesInService;
  };
  // An event posted with n is posted in the n-th service (0 and 1: the next).
  const Case cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 7}};
  for (const Case& c : cases) {
    SetUp();
    GameEvent_PostDelayed(c.steps, CODE_A, 11, 22);
    Service(10);
    ASSERT_EQ(gSeen.size(), 1u) << "steps " << c.steps;
    EXPECT_EQ(gSeen[0].service, c.firesInService) << "steps " << c.steps;
    EXPECT_EQ(gSeen[0].a, 11u);
    EXPECT_EQ(gSeen[0].b, 22u);
    EXPECT_EQ(GameEvent_GetDelayedCount(), 0);
  }
}

TEST_F(GameEventTest, EntriesDueTogetherFireInTableOrderAndLaterOnesStillCountDown) {
  GameEvent_PostDelayed(1, CODE_A, 1, 0);
  GameEvent_PostDelayed(2, CODE_B, 2, 0);  // behind one that fires in service 1
  GameEvent_PostDelayed(1, CODE_C, 3, 0);
  Service(2);
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0].code, CODE_A);
  EXPECT_EQ(gSeen[0].service, 1);
  EXPECT_EQ(gSeen[1].code, CODE_C);
  EXPECT_EQ(gSeen[1].service, 1);
  EXPECT_EQ(gSeen[2].code, CODE_B);
  EXPECT_EQ(gSeen[2].service, 2);
}

TEST_F(GameEventTest, EntryPostedByAListenerDuringAServiceWaitsForTheNextOne) {
  gRepostOnA = true;
  GameEvent_PostDelayed(0, CODE_A, 0, 0);
  Service(1);
  ASSERT_EQ(gSeen.size(), 1u);
  Service(1);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[1].code, CODE_B);
  EXPECT_EQ(gSeen[1].service, 2);
}

TEST_F(GameEventTest, OnlyTheLowByteOfTheCodeIsPosted) {
  GameEvent_PostDelayed(1, 0x300u | CODE_A, 5, 6);
  Service(1);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].code, CODE_A);
}

TEST_F(GameEventTest, EleventhPendingEventIsRefusedWithAMessage) {
  for (u32 i = 0; i < GAMEEVENT_MAX_DELAYED; ++i) GameEvent_PostDelayed(1, CODE_A, i, 0);
  testing::internal::CaptureStdout();
  GameEvent_PostDelayed(1, CODE_B, 99, 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("delayed event table full"), std::string::npos) << out;
  EXPECT_EQ(GameEvent_GetDelayedCount(), GAMEEVENT_MAX_DELAYED);
  Service(1);
  ASSERT_EQ(gSeen.size(), static_cast<size_t>(GAMEEVENT_MAX_DELAYED));
  for (u32 i = 0; i < GAMEEVENT_MAX_DELAYED; ++i) {
    EXPECT_EQ(gSeen[i].code, CODE_A);
    EXPECT_EQ(gSeen[i].a, i);
  }
}

TEST_F(GameEventTest, RemoveMovesTheLaterEntriesDown) {
  GameEvent_PostDelayed(1, CODE_A, 0, 0);
  GameEvent_PostDelayed(1, CODE_B, 0, 0);
  GameEvent_PostDelayed(1, CODE_C, 0, 0);
  GameEvent_RemoveDelayed(1);
  GameEvent_RemoveDelayed(5);  // out of range: nothing
  EXPECT_EQ(GameEvent_GetDelayedCount(), 2);
  Service(1);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].code, CODE_A);
  EXPECT_EQ(gSeen[1].code, CODE_C);
}

TEST_F(GameEventTest, InitDropsPendingEntriesAndRegistersDynamicObjectsFirst) {
  GameEvent_PostDelayed(2, CODE_A, 0, 0);
  Event_Init();
  StandIn_ClearLog();
  GameEvent_Init();
  EXPECT_EQ(GameEvent_GetDelayedCount(), 0);
  EXPECT_EQ(Event_GetListenerCount(), 2);  // "DynamicObjects", then "Game Event"
}

TEST_F(GameEventTest, BaseReachedPostsNowAndThreeStepsLater) {
  GameEvent_PostBaseReached(PlayerAt(4), 2);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].code, EVT_RUNNER_BASE);
  EXPECT_EQ(gSeen[0].a, 4u);
  EXPECT_EQ(gSeen[0].b, 2u);
  EXPECT_EQ(gSeen[0].service, 0);
  Service(3);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[1].code, EVT_RUNNER_BASE_DELAYED);
  EXPECT_EQ(gSeen[1].a, 4u);
  EXPECT_EQ(gSeen[1].b, 2u);
  EXPECT_EQ(gSeen[1].service, 3);
}

TEST_F(GameEventTest, BaseFivePostsAndQueuesNothing) {
  GameEvent_PostBaseReached(PlayerAt(4), 5);
  Service(5);
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(GameEvent_GetDelayedCount(), 0);
}

TEST_F(GameEventTest, PlayCodes) {
  // The box score's listener counts these codes as plays, and no other.
  const std::set<u32> kPlayCodes = {6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
  for (u32 code = 0; code < 256; ++code)
    EXPECT_EQ(GameEvent_IsPlayCode(code), kPlayCodes.count(code) ? 1 : 0) << "code " << code;
}

TEST_F(GameEventTest, LineupChangeSubstitutesAndKeepsTheCountOnlyForTheBatterAtThePlate) {
  struct Case {
    i32 homeBats, battingIndex;  // the side at bat and its batting-order index
    u32 side, position;          // the lineup change (event 5)
    i32 orderOfPosition;         // the lineup's batting order of that position
    i32 keepCount;
  };
  const Case cases[] = {
    {1, 3, 1, 5, 3, 1},    // the home batter at the plate is replaced
    {0, 0, 0, 10, 0, 1},   // the visitors' designated hitter leads off
    {1, 3, 1, 5, 4, 0},    // another batter of the batting side
    {1, 3, 0, 5, 3, 0},    // the fielding side's player in the same order slot
    {0, 8, 0, 1, -1, 0},   // a position that does not bat
  };
  for (const Case& c : cases) {
    SetUp();
    SetBatting(c.homeBats, c.battingIndex);
    Lineup_GetState()->sides[c.side].slots[c.position].battingOrder = static_cast<u32>(c.orderOfPosition + 1);
    Event_Post(EVT_LINEUP_SET, c.side, c.position);
    EXPECT_EQ(Game_GetKeepCount(), c.keepCount) << "side " << c.side << " position " << c.position;
  }
}

TEST_F(GameEventTest, PositionSwapHalvesReachTheSidesTeam) {
  // Two players of the home side, before the first pitch: they exchange
  // their positions.
  Player players[2] = {};
  players[0].lineupPosition = 3;
  players[1].lineupPosition = 6;
  players[0].team = players[1].team = HomeTeam;
  HomeTeam->players[0] = &players[0];
  HomeTeam->players[1] = &players[1];
  HomeTeam->playerCount = 2;
  gGame.inning = 0;
  Event_Post(EVT_POSITION_SWAP_FROM, 1, 3);
  EXPECT_EQ(players[0].lineupPosition, 3) << "the first half only remembers";
  Event_Post(EVT_POSITION_SWAP_TO, 1, 6);
  Event_Post(EVT_PLAY_STATE, 4, 0);  // taken, nothing to do
  EXPECT_EQ(players[0].lineupPosition, 6);
  EXPECT_EQ(players[1].lineupPosition, 3);
  EXPECT_EQ(Game_GetKeepCount(), 0);
  HomeTeam->playerCount = 0;
}

}  // namespace
