// Runners, pitches and the events the simulation feeds the box score.
#include "sim_play_support.h"

#include "base/event.h"
#include "league/ratings.h"

namespace {

struct Sent {
  u8 code;
  u32 a, b;
  bool operator==(const Sent&) const = default;
};
// Shared by the sink and the bus listener, so the order of its entries is the order in which the
// events were sent. It outlives a test, hence the clearing in SetUp and before each case.
std::vector<Sent> sSent;

void Record(const EventMessage* m) { sSent.push_back({m->code, m->a, m->b}); }

// Records what the simulation reports by two routes, the direct event sink and a bus listener
// registered for pitch releases, so that a test can compare one list however an event travels.
class SimFeed : public SimPlayTest {
 protected:
  void SetUp() override {
    SimPlayTest::SetUp();
    sSent.clear();
    Sim_SetEventSink(Record);
    static const u8 codes[] = {EVT_PITCH_RELEASED, 0};
    Event_RegisterListener(&listener_, "Test", Record, codes);
  }
  void TearDown() override {
    Event_RegisterListener(&listener_, "Test", Record, nullptr);
    Sim_SetEventSink(nullptr);
    SimPlayTest::TearDown();
  }
  EventListener listener_{};
};

std::ostream& operator<<(std::ostream& o, const Sent& s) {
  return o << "{" << int(s.code) << " " << s.a << " " << s.b << "}";
}

// The runner furthest ahead moves first, so nobody is reported on a base before its holder has
// left it.
TEST_F(SimFeed, RunnersReportEveryBaseLeadRunnerFirst) {
  struct Case {
    const char* what;
    i32 r1, r2, r3;        // visitors' positions on the bases (0 empty)
    i32 advances;          // calls of Sim_AdvanceRunner (0, 0, forced)
    i32 forced;
    std::vector<Sent> events;
  };
  const Sent base = {EVT_RUNNER_BASE, 0, 0};
  auto e = [&](u32 who, u32 to) { return Sent{base.code, who, to}; };
  // The forced walk moves just the runners who are pushed: first goes to second, while third stays
  // because second was open. The grand slam takes four calls, and as one runner scores in each,
  // they send 4 + 3 + 2 + 1 = 10 events.
  const Case cases[] = {
      {"walk, runners on first and third", 2, 0, 3, 1, 1, {e(2, 2), e(9, 1)}},
      {"single, runner on third", 0, 0, 3, 1, 0, {e(3, 4), e(9, 1)}},
      {"grand slam", 2, 4, 3, 4, 0,
       {e(3, 4), e(4, 3), e(2, 2), e(9, 1), e(4, 4), e(2, 3), e(9, 2), e(2, 4), e(9, 3), e(9, 4)}},
  };
  for (const Case& c : cases) {
    sSent.clear();
    // Base 0 is the batter, here always lineup position 9.
    data_.bases[0] = Player(0, 9);
    data_.bases[1] = c.r1 ? Player(0, c.r1) : nullptr;
    data_.bases[2] = c.r2 ? Player(0, c.r2) : nullptr;
    data_.bases[3] = c.r3 ? Player(0, c.r3) : nullptr;
    for (i32 i = 0; i < c.advances; ++i) Sim_AdvanceRunner(0, 0, c.forced);
    EXPECT_EQ(sSent, c.events) << c.what;
  }
  EXPECT_EQ(data_.bases[0], nullptr);
  EXPECT_EQ(data_.bases[3], nullptr) << "the grand slam clears the bases";
  // A player outside the lineup is reported at position 0.
  sSent.clear();
  PlayerTable none;
  PlayerRecord stranger = none.Add(999, 5, 3);
  // The bases are empty after the grand slam, so this stranger is the one runner who can send an
  // event.
  data_.bases[0] = &stranger;
  Sim_AdvanceRunner(0, 0, 0);
  EXPECT_EQ(sSent, (std::vector<Sent>{e(0, 1)}));
}

TEST_F(SimFeed, PitchesReportTheirStrikesAndTireThePitcher) {
  struct Case {
    i32 pitches, walk, control;
    u32 strikes;
  };
  // On a walk four pitches are balls and the rest strikes, so 6 pitches give 2. Otherwise a
  // percentage of the pitches counts, cut to a whole number: 3 x 20 / 100 is 0.
  const Case cases[] = {
      // pitches walk  byte 220  strikes
      {4, 1, 10, 0},
      {6, 1, 10, 2},
      {3, 0, 70, 0},   // at most 80 off: 3 x 20 / 100
      {10, 0, 5, 8},   // 10 x (100 - 20) / 100
  };
  for (const Case& c : cases) {
    sSent.clear();
    PR_SetI8(Player(1, 1), PR_WALK_FACTOR, c.control);
    Sim_ThrowPitches(0, c.pitches, c.walk);
    EXPECT_EQ(sSent, (std::vector<Sent>{{EVT_PITCH_RELEASED, static_cast<u32>(c.pitches), c.strikes}}));
  }
  // The cases above have already tired him, so his energy is restored and the pitcher set up
  // again; the formula below counts from 1.0.
  StatsDB_RestoreFullEnergy(Player(1, 1));
  Sim_SetupPitcher(1);
  const i32 stamina = StatsDB_GetPitcherStamina(Player(1, 1));
  ASSERT_GT(stamina, 0);
  Sim_ThrowPitches(0, 30, 0);
  // With a stamina of 100, for example, 30 pitches would leave 1 - 0.6666 x 0.3 = 0.80, which the
  // player's record then shows as 80 percent.
  EXPECT_FLOAT_EQ(data_.side[1].pitcher.energy, 1.0f - 0.6666f * 30.0f / static_cast<f32>(stamina));
  EXPECT_EQ(StatsDB_GetEnergyPercent(Player(1, 1)), static_cast<i32>(100.0f * data_.side[1].pitcher.energy));
}

TEST_F(SimFeed, APositionPlayerOnTheMoundIsSpentAtHisFirstPitch) {
  // Lineup position 1 taken by the visitors' catcher-like record of the home
  // side: a position player has stamina 0.
  PlayerRecord* fielder = Player(1, 2);
  // The slot has to change before Sim_SetupPitcher, which takes the pitcher from the lineup.
  Lineup_GetState()->sides[1].slots[1].player = Lineup_RefOf(fielder);
  // Stamina 0 can't serve as the divisor used in the test above, so the expected energy is exactly
  // 0 after a single pitch.
  ASSERT_EQ(StatsDB_GetPitcherStamina(fielder), 0);
  Sim_SetupPitcher(1);
  Sim_ThrowPitches(0, 1, 0);
  EXPECT_EQ(data_.side[1].pitcher.energy, 0.0f);
  EXPECT_EQ(StatsDB_GetEnergyPercent(fielder), 0);
}

}  // namespace
