// The in-game lineup block: chunk 2, the events of changes, the designated
// hitter, handedness, the substitution log and the delayed head unload.
#include <cstring>

#include "camera/replay.h"
#include "roster_support.h"
#include "screens/subscreen.h"

namespace {

// Checks the global lineup block by changing it through the Lineup functions and looking at the
// slots, saved bytes, posted events and character models that result. SetUp loads two clubs,
// starts a game and names the two teams; only then do the game copies exist that the slots refer
// to. Tests either write slots directly with Put, to set a scene, or call
// Lineup_SetPlayerAtPosition, whose side effects are the subject. Events reach gPosted only after
// a test calls Listen.
std::vector<EventMessage> gPosted;
// Stores a copy, so the checks do not depend on the message outliving the callback.
void Record(const EventMessage* m) { gPosted.push_back(*m); }

}  // namespace

// The visitors are club 3 with ids from 100, the home side is club 4 with ids from 200 and
// left-handed starters.
class LineupStateTest : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    PlayerTable t;
    visitor_ = AddClub(t, 3, 100);
    home_ = AddClub(t, 4, 200, 'L');
    LoadClubs(t);
    StartGame(3, 4);
    Lineup_SetTeams(3, 4);
    // The list is global and outlives the fixture, so events of an earlier test must be dropped
    // here.
    gPosted.clear();
  }
  void Listen() {
    // Both objects are static because the registration goes on after this function returns. The
    // code list ends with 0.
    static EventListener listener{};
    static const u8 codes[] = {EVT_LINEUP_SET, EVT_POSITION_SWAP_FROM, EVT_POSITION_SWAP_TO, 0};
    Event_RegisterListener(&listener, "Lineup test", Record, codes);
  }
  // Writes the slot directly, so it posts no event, records no replaced player and touches no
  // model. Order 0 means that the player does not bat.
  static void Put(i32 side, i32 position, i32 id, u32 order) {
    LineupSlot& s = Lineup_GetState()->sides[side].slots[position];
    s.player = Lineup_RefOf(GameCopy(id, side));
    s.battingOrder = order;
  }
  ClubIds visitor_{}, home_{};
};

// Saves a state, clears the block and restores it; the result must match byte for byte. This works
// because the references lead back to the same game view, which does not change in between.
TEST_F(LineupStateTest, ChunkTwoRoundTripsOverTheGameView) {
  struct Case {
    const char* what;
    std::vector<i32> visitorPositions;  // filled with the club's fielders (1: its first starter)
    bool replace;                       // a replacement leaves a last-replaced player
    u32 substitutions;                  // pairs logged on the home side
  };
  const Case cases[] = {
      {"empty lineups", {}, false, 0},
      {"some slots empty", {1, 2, 6, 9}, false, 0},
      {"a last-replaced player", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true, 0},
      {"a substitution log", {2, 7}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lineup_Clear();
    Lineup_SetTeams(3, 4);
    for (i32 p : c.visitorPositions) Put(0, p, p == 1 ? visitor_.Starter(1) : visitor_.Fielder(p), static_cast<u32>(p));
    if (c.replace) Lineup_SetPlayerAtPosition(0, 2, GameCopy(visitor_.Starter(2), 0));
    for (u32 k = 0; k < c.substitutions; ++k)
      Lineup_LogSubstitution(1, GameCopy(home_.Fielder(2 + static_cast<i32>(k)), 1), k == 1 ? nullptr : GameCopy(home_.Starter(1), 1));
    const LineupState before = *Lineup_GetState();
    // A null buffer only asks for the size.
    ASSERT_EQ(Lineup_Save(nullptr), LINEUP_STATE_SIZE);
    u8 chunk[LINEUP_STATE_SIZE];
    ASSERT_EQ(Lineup_Save(chunk), LINEUP_STATE_SIZE);
    // No address is stored: references are indexes in the game view, none
    // is 0x80000000.
    EXPECT_EQ(ReadLE32(chunk + 4), LINEUP_SAVED_NONE) << "slot 0";
    EXPECT_EQ(ReadLE32(chunk + LINEUP_SIDE_SIZE + 96 + 8 * 4), LINEUP_SAVED_NONE) << "the spare word";
    if (c.replace) {
      // The last-replaced word follows the two sides of 132 bytes each: 2 * 132 = 264. Here it
      // holds the game-view index of the catcher whom the second starter replaced.
      EXPECT_EQ(ReadLE32(chunk + 264), static_cast<u32>(StatsDB_GetRecordIndex(GameCopy(visitor_.Fielder(2), 0))));
    } else {
      EXPECT_EQ(ReadLE32(chunk + 264), LINEUP_SAVED_NONE);
    }
    Lineup_Clear();
    ASSERT_EQ(Lineup_Restore(chunk, sizeof chunk), 1);
    EXPECT_EQ(std::memcmp(Lineup_GetState(), &before, sizeof before), 0);
    EXPECT_EQ(Lineup_GetLastReplacedPlayer(), c.replace ? GameCopy(visitor_.Fielder(2), 0) : nullptr);
    EXPECT_EQ(Lineup_GetSubstitutionCount(1), c.substitutions);
  }
}

TEST_F(LineupStateTest, ChunkWithAnIndexBeyondTheViewIsRefused) {
  struct Case {
    const char* what;
    u32 offset;  // the word made bad
    u32 value;
    u32 size;
  };
  // Valid indexes run from 0 to the count minus one, so the count itself is the smallest bad
  // value.
  const u32 beyond = StatsDB_GetGTDBCount();
  // In a side, the team is at byte 0, and the slot of position p has its player at 4 + 8p and its
  // order at 8 + 8p. Eleven slots end at 92, where the substitution count stands, and the logged
  // pairs begin at 96. The order 0x80000000 would be negative as a signed number, so a signed
  // comparison with 9 would let it through. The short chunk rewrites team 3 with 3, leaving its
  // size as the only thing wrong.
  const Case cases[] = {
      {"a position slot", 4 + 3 * 8, beyond, LINEUP_STATE_SIZE},
      {"a home position slot", LINEUP_SIDE_SIZE + 4 + 10 * 8, beyond + 100, LINEUP_STATE_SIZE},
      {"the substitution area", 96 + 4, beyond, LINEUP_STATE_SIZE},
      {"the spare word", LINEUP_SIDE_SIZE + 96 + 32, beyond, LINEUP_STATE_SIZE},
      {"the last-replaced word", 264, 0x7FFFFFFF, LINEUP_STATE_SIZE},
      {"a substitution count above four", 92, 5, LINEUP_STATE_SIZE},
      {"a batting order above 9", 8 + 2 * 8, 0x80000000, LINEUP_STATE_SIZE},
      {"a short chunk", 0, 3, LINEUP_STATE_SIZE - 4},
  };
  Put(0, 1, visitor_.Starter(1), 9);
  Put(1, 6, home_.Fielder(6), 5);
  u8 good[LINEUP_STATE_SIZE];
  Lineup_Save(good);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u8 bad[LINEUP_STATE_SIZE];
    std::memcpy(bad, good, sizeof bad);
    WriteLE32(bad + c.offset, c.value);
    const LineupState before = *Lineup_GetState();
    // The whole chunk has to be checked before anything is written, or a bad word near the end
    // would leave the block half restored.
    EXPECT_EQ(Lineup_Restore(bad, c.size), 0);
    EXPECT_EQ(std::memcmp(Lineup_GetState(), &before, sizeof before), 0) << "nothing changed";
  }
  // The unmodified chunk is accepted, so each refusal above was due to the changed word or size.
  Lineup_Clear();
  EXPECT_EQ(Lineup_Restore(good, sizeof good), 1);
  EXPECT_EQ(IdAt(1, 6), home_.Fielder(6));
}

TEST_F(LineupStateTest, ChangesPostTheirEventsInOrderAndBattingOrderSwapsPostNone) {
  Put(0, 3, visitor_.Fielder(3), 2);
  Put(0, 7, visitor_.Fielder(7), 6);
  // Listening starts after the scene is set, and both flags are put in a known state so that the
  // calls below can be seen to change them or leave them.
  Listen();
  Replay_SetAvailable();
  SubScreen_ClearLineupChanged();
  Lineup_SetPlayerAtPosition(0, 4, GameCopy(visitor_.Fielder(4), 0));
  Lineup_SwapPositions(0, 3, 7);
  // The arguments are zero-based: 1 and 5 stand for orders 2 and 6. The position swap has just put
  // order 6 at first base and order 2 in left field, so this exchange gives each position its
  // first order back while the players stay swapped.
  Lineup_SwapBattingOrders(0, 1, 5);
  // Stops the test on a wrong count, because the loop below reads three entries.
  ASSERT_EQ(gPosted.size(), 3u);
  const u32 expected[3][3] = {{EVT_LINEUP_SET, 0, 4}, {EVT_POSITION_SWAP_FROM, 0, 3}, {EVT_POSITION_SWAP_TO, 0, 7}};
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_EQ(gPosted[i].code, expected[i][0]) << i;
    EXPECT_EQ(gPosted[i].a, expected[i][1]) << i;
    EXPECT_EQ(gPosted[i].b, expected[i][2]) << i;
  }
  // The swap moved whole slots; the batting-order swap exchanged the
  // orders of the positions batting second and sixth.
  EXPECT_EQ(IdAt(0, 3), visitor_.Fielder(7));
  EXPECT_EQ(OrderAt(0, 3), 2u);
  EXPECT_EQ(OrderAt(0, 7), 6u);
  EXPECT_EQ(Lineup_GetPositionAtBattingOrder(0, 1), 3);
  EXPECT_EQ(IdAt(0, 7), visitor_.Fielder(3));
  EXPECT_EQ(SubScreen_IsLineupChanged(), 1) << "the substitution screens' flag";
  EXPECT_EQ(Replay_IsAvailable(), 1) << "only the pitcher's slot clears replays";
  Lineup_SetPlayerAtPosition(0, 1, nullptr);
  EXPECT_EQ(Replay_IsAvailable(), 0) << "even without a model swap";
}

// A pitcher with order 0 does not bat, which reads as -1; order 9 reads as index 8. The designated
// hitter counts as used when the visitors' pitcher has no order, even if the home pitcher bats
// ninth.
TEST_F(LineupStateTest, DesignatedHitterCases) {
  struct Case {
    u32 visitorPitcherOrder, homePitcherOrder;
    i32 visitorOrderOfPitcher, homeOrderOfPitcher;
    int dhUsed;
  };
  const Case cases[] = {
      {0, 0, -1, -1, 1},
      {9, 0, 8, -1, 0},  // only the visitors are asked
      {0, 9, -1, 8, 1},
  };
  for (const Case& c : cases) {
    Put(0, 1, visitor_.Starter(1), c.visitorPitcherOrder);
    Put(1, 1, home_.Starter(1), c.homePitcherOrder);
    EXPECT_EQ(Lineup_GetBattingOrderOfPosition(0, 1), c.visitorOrderOfPitcher);
    EXPECT_EQ(Lineup_GetBattingOrderOfPosition(1, 1), c.homeOrderOfPitcher);
    EXPECT_EQ(Lineup_IsDesignatedHitterUsed(), c.dhUsed);
  }
  EXPECT_EQ(Lineup_GetPositionAtBattingOrder(0, 4), 0) << "nobody bats fifth";
  EXPECT_EQ(Lineup_GetPlayerFromPosition(0, 11), nullptr);
  EXPECT_EQ(Lineup_GetPlayerFromPosition(0, -1), nullptr);
  EXPECT_STREQ(Lineup_GetPositionName(10), "Designated Hitter");
  EXPECT_STREQ(Lineup_GetPositionName(11), "");
  EXPECT_EQ(Lineup_GetSideOfTeam(4), 1);
  EXPECT_EQ(Lineup_GetSideOfTeam(5), -1);
}

// As a batter, a switch hitter counts as left-handed against a right-hander and as right-handed
// against a left-hander; the others follow their batting hand. As a thrower only the throwing hand
// is looked at, as 'R' with 'L' in the eighth case shows.
TEST_F(LineupStateTest, LeftHandedForBattersAgainstBothHandsAndAsThrower) {
  struct Case {
    char bats, throws;
    char opposingPitcherThrows;
    int asBatter;
    int left;
  };
  const Case cases[] = {
      {'L', 'R', 'R', 1, 1}, {'L', 'R', 'L', 1, 1}, {'R', 'L', 'R', 1, 0}, {'R', 'L', 'L', 1, 0},
      {'S', 'R', 'R', 1, 1}, {'S', 'R', 'L', 1, 0}, {'R', 'R', 'L', 0, 0}, {'R', 'L', 'R', 0, 1},
      {'S', 'S', 'R', 0, 1},
  };
  PlayerRecord* batter = GameCopy(visitor_.Fielder(5), 0);
  PlayerRecord* pitcher = GameCopy(home_.Starter(1), 1);
  // The opposing pitcher is found through position 1 of the other side, so he must stand there
  // before the switch hitter cases mean anything.
  Put(1, 1, home_.Starter(1), 0);
  for (const Case& c : cases) {
    PR_SetI8(batter, PR_BATS, c.bats);
    PR_SetI8(batter, PR_THROWS, c.throws);
    PR_SetI8(pitcher, PR_THROWS, c.opposingPitcherThrows);
    EXPECT_EQ(Lineup_IsLeftHanded(0, c.asBatter, batter), c.left)
        << c.bats << c.throws << " against " << c.opposingPitcherThrows << " as batter " << c.asBatter;
  }
}

TEST_F(LineupStateTest, AFifthLoggedPairIsDroppedAndTheSpareWordNeverWritten) {
  // Pair k links fielder 2 + k with starter 1 + k. Four pairs fill words 0 to 7; a fifth would
  // begin in the spare word 8 and run on into the home side's team, which is why both are checked.
  for (i32 k = 0; k < 5; ++k) Lineup_LogSubstitution(0, GameCopy(visitor_.Fielder(2 + k), 0), GameCopy(visitor_.Starter(1 + k), 0));
  EXPECT_EQ(Lineup_GetSubstitutionCount(0), 4u);
  EXPECT_EQ(Lineup_GetState()->sides[0].substitutions[8], 0u);
  EXPECT_EQ(Lineup_GetState()->sides[1].team, 4) << "the home side is untouched";
  // Pairs read back as the league records the copies came from.
  EXPECT_EQ(Lineup_GetSubstitutionPair(0, 3, 0), StatsDB_GetGTDBOrigin(GameCopy(visitor_.Fielder(5), 0)));
  EXPECT_EQ(Lineup_GetSubstitutionPair(0, 3, 1), StatsDB_GetGTDBOrigin(GameCopy(visitor_.Starter(4), 0)));
  EXPECT_EQ(PR_GetI16(Lineup_GetSubstitutionPair(0, 3, 1), PR_PLAYER_ID), visitor_.Starter(4));
  EXPECT_NE(Lineup_GetSubstitutionPair(0, 3, 1), GameCopy(visitor_.Starter(4), 0));
  EXPECT_EQ(Lineup_GetSubstitutionPair(0, 4, 0), nullptr);
}

// Player b replaces a, then c replaces b. Only one replaced player is held at a time: a is held
// first, the second change releases him and holds b, and event 88 releases b.
TEST_F(LineupStateTest, ASecondReplacementBeforeEvent88ReleasesTheFirstHeldPlayer) {
  Main_GetResources()->headsLoaded = 1;
  gGameStats.active = 1;
  // Static storage, because the global visitors' team keeps pointers to these players after the
  // test returns.
  static Player players[3];
  static CharBody bodies[3];
  PlayerRecord* a = GameCopy(visitor_.Fielder(8), 0);
  PlayerRecord* b = GameCopy(visitor_.Hitter(), 0);
  PlayerRecord* c = GameCopy(visitor_.Starter(5), 0);
  ASSERT_TRUE(a && b && c);
  PlayerRecord* records[3] = {a, b, c};
  // The visitors' on-field players with their bodies (each with a model).
  for (u32 i = 0; i < 3; ++i) {
    players[i] = Player{};
    players[i].team = VisitorTeam;
    players[i].record = records[i];
    players[i].character = &bodies[i];
    Char_Create(&bodies[i], PLAYER_KIND_PLAYER, &players[i], records[i], 1.0f);
    VisitorTeam->players[i] = &players[i];
  }
  VisitorTeam->playerCount = 3;
  // A release rebinds the held player's model to his record: the models
  // are unbound here so that the bind shows.
  auto unbind = [&] {
    // Without this reset a binding left from an earlier step would be counted as a new one.
    for (CharBody& body : bodies) body.model->rosterEntry = nullptr;
  };
  auto boundTo = [&](const PlayerRecord* record) {
    int n = 0;
    for (CharBody& body : bodies) n += body.model->rosterEntry == record;
    return n;
  };
  Put(0, 8, visitor_.Fielder(8), 7);
  unbind();
  Lineup_SetPlayerAtPosition(0, 8, b);
  EXPECT_EQ(DelayUnloadHead_IsHolding(), 1);
  // The substitute's model is bound to his own record (his head with it).
  EXPECT_EQ(boundTo(b), 1);
  EXPECT_EQ(boundTo(a), 0);
  unbind();
  StandIn_ClearLog();
  // Set again so that the clearing can be seen. A change at this position does not clear replays
  // by itself, so it has to come from the models changing.
  Replay_SetAvailable();
  Lineup_SetPlayerAtPosition(0, 8, c);
  // The first held player (a) is released before b is held.
  ASSERT_EQ(Replay_IsAvailable(), 0) << "the recorded looks are stale";
  EXPECT_EQ(boundTo(a), 1);
  EXPECT_EQ(boundTo(b), 0);
  unbind();
  StandIn_ClearLog();
  DeliverAudioEvent(87);
  EXPECT_EQ(DelayUnloadHead_IsHolding(), 1) << "only event 88 releases";
  DeliverAudioEvent(88);
  EXPECT_EQ(DelayUnloadHead_IsHolding(), 0);
  // Releasing b binds a model to his record again; a was released earlier and is not bound a
  // second time.
  EXPECT_EQ(boundTo(b), 1);
  EXPECT_EQ(boundTo(a), 0);
  StandIn_ClearLog();
  DeliverAudioEvent(88);
  EXPECT_EQ(StandIn_GetCallCount(), 0) << "the listener left the list";
  // The release ends the hold but does not forget who was replaced last.
  EXPECT_EQ(Lineup_GetLastReplacedPlayer(), b);
}
