// The computer pitcher: the pitch profiles reader, pitch-out and
// intentional-walk percents, steals, looks and throw-overs, the zone choice
// against left-handed batters, which generator each draw uses, and the
// mound visit.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/rand.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsfile.h"
#include "play/ai.h"
#include "play/pitcher.h"
#include "play/pitcher_standin.h"
#include "play/pitching_ai.h"
#include "play/tuning.h"
#include "play_fixture.h"

namespace {

// A table image: the 12-byte header (record size, version, count) and the
// given records.
std::vector<u8> Image(u32 count, const std::vector<PitchProfile>& records) {
  std::vector<u8> out(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(out.data(), PITCHPROFILE_SIZE);
  WriteLE32(out.data() + 4, 1);
  // The count is written as given and not taken from the records, so a test can build a header
  // that claims more or fewer records than follow it.
  WriteLE32(out.data() + 8, count);
  for (const PitchProfile& p : records) out.insert(out.end(), p.bytes, p.bytes + PITCHPROFILE_SIZE);
  return out;
}

// All bytes of a record hold the same value, so reading any one field tells which record was
// returned.
PitchProfile Filled(u8 value) {
  PitchProfile p{};
  std::memset(p.bytes, value, sizeof p.bytes);
  return p;
}

// Fixture for the computer pitcher: a computer-run fielding side with three pitches, a starter on
// the rubber and a tied game in the first inning. Tests set the score, count and runners, then
// call one decision or PitchingAI_Update. They read the outcome from the command on FieldingTeam,
// from the PitchingAI state, and from the log of game draws, which shows what was left to chance
// and in which order.
class PitchingAITest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AttachSides();
    Team_Get(0)->side = 0;
    Team_Get(1)->side = 1;
    SetDifficulty(FieldingTeam, 4);
    SetDifficulty(BattingTeam, 4);
    SetComputer(FieldingTeam, true);
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    gGame.inning = 1;
    gGameStats = GameStats{};
    SetLead(0);
    // The two generators get different fixed seeds. Decisions draw on gRandGame and are logged,
    // while target points draw on gRandPlay and are not, so tests can tell the two apart.
    Rand_Seed(&gRandGame, 5);
    Rand_Seed(&gRandPlay, 6);
    AI_ClearState();
    // The profile table and the AI state are kept outside the fixture, so both are cleared here to
    // keep one test's settings out of the next.
    PitchingAI_ForgetProfiles();
    PitchingAI_ClearState();
    pitcherRecord_ = PlayerRecord{};
    pitcherRecord_.bytes[PR_THROWS] = 'R';
    pitcherRecord_.bytes[PR_STAFF_ROLE] = 'S';
    pitcher_ = Place(FIELDSLOT_PITCHER);
    pitcher_->team = FieldingTeam;
    pitcher_->record = &pitcherRecord_;
    pitcher_->character->actionState = PITCHER_STATE_ON_RUBBER;
    Place(FIELDSLOT_BATTER)->team = BattingTeam;
    st_ = &FieldingTeam->pitching;
    *st_ = PitchingState{};
    st_->selectedSlot = -1;
    // Type 0 is a fastball, so a zeroed slot would count as a pitch. -1 marks the empty ones, and
    // slots 3 and 4 stay that way.
    for (PitchSlot& s : st_->slots) s.type = -1;
    st_->slots[0] = PitchSlot{0, {}, 92.0f, 0.5f, 0.6f, 0.5f};
    st_->slots[1] = PitchSlot{2, {}, 78.0f, 0.7f, 0.5f, 0.3f};
    st_->slots[2] = PitchSlot{3, {}, 82.0f, 0.6f, 0.4f, 0.2f};
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    PitchingAI_ForgetProfiles();
    PlayTest::TearDown();
  }
  // The fielding (home) side's lead.
  void SetLead(i32 lead) {
    // The run counters are unsigned, so a deficit is stored as runs for the other side: a lead of
    // -5 gives block 0 five runs and block 1 none. Both blocks are set to inning 1 and only that
    // inning is written, so a new lead replaces the old one.
    GStats_GetTeamBlock(0)->inning = GStats_GetTeamBlock(1)->inning = 1;
    GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = static_cast<u8>(lead > 0 ? lead : 0);
    GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = static_cast<u8>(lead < 0 ? -lead : 0);
  }
  // A runner on base 1-3; fast ones carry the top speed rating, the others
  // no record (speed 0).
  Player* PutRunner(i32 base, bool fast = false) {
    Player* p = Place(FIELDSLOT_BATTER + base);
    p->character->active = 1;
    p->character->actionState = 2;
    runnerRecords_[base] = PlayerRecord{};
    runnerRecords_[base].bytes[PR_BAT_RATING_2] = 100;
    p->record = fast ? &runnerRecords_[base] : nullptr;
    return p;
  }
  void ClearRunners() {
    for (i32 base = 1; base <= 3; ++base) Place(FIELDSLOT_BATTER + base, false);
  }
  void SetRating(i32 offset, f32 value) {
    // offset is a byte offset into an array of 4-byte floats, so 8 means element 2. Both tables
    // are written so that the pitcher's throwing hand makes no difference.
    Batter()->ratingsVsRight[offset / 4] = Batter()->ratingsVsLeft[offset / 4] = value;
  }
  std::vector<i32> DrawLines() const {
    std::vector<i32> out;
    for (i32 i = 0; i < gGame.drawCount; ++i) out.push_back(gGame.drawLine[i]);
    return out;
  }
  // Takes the generator by value, so looking ahead does not use up a draw. skip passes over
  // earlier draws: Peek(g, 1) is the second one. The result is 0 to 99, and a chance of 45 %
  // succeeds when it is below 45.
  static i32 Peek(RandGen g, i32 skip) {
    for (i32 i = 0; i < skip; ++i) (void)Rand_Int(&g);
    return Rand_Int(&g) % 100;
  }

  PlayerRecord pitcherRecord_{};
  // Indexed by base, so entry 0 is unused. The records live in the fixture because the players
  // keep pointers to them.
  PlayerRecord runnerRecords_[4] = {};
  Player* pitcher_ = nullptr;
  PitchingState* st_ = nullptr;
};

// ---- Profiles ----

TEST_F(PitchingAITest, ProfileReaderChecksTheCountAgainstTheSize) {
  struct Case {
    const char* what;
    u32 count;
    u32 records;
    i32 extraBytes;
    bool accepted;
  };
  const Case kCases[] = {
      {"four records", 4, 4, 0, true},     {"count below the records", 2, 4, 0, true},
      {"count past the end", 5, 4, 0, false}, {"one byte short", 4, 4, -1, false},
      {"no record", 0, 0, 0, false},       {"trailing bytes", 1, 1, 100, true},
  };
  for (const Case& c : kCases) {
    std::vector<u8> image = Image(c.count, std::vector<PitchProfile>(c.records, Filled(7)));
    image.resize(static_cast<size_t>(static_cast<i32>(image.size()) + c.extraBytes), 0);
    // PitchingAI_CheckProfiles returns null for a usable image and non-null for a refused one,
    // hence the comparison with accepted.
    EXPECT_EQ(PitchingAI_CheckProfiles(image.data(), static_cast<u32>(image.size())) == nullptr, c.accepted) << c.what;
    PitchingAI_LoadProfilesFromMemory(image.data(), static_cast<u32>(image.size()));
    // The header's count decides, not the size: four records under a count of 2 load as two. A
    // refused image leaves 0 records, even straight after a row that loaded some, so the old table
    // does not stay in use.
    EXPECT_EQ(PitchingAI_GetProfileCount(), c.accepted ? c.count : 0u) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(PitchingAI_GetProfile(0), PitchingAI_GetBuiltInProfile()) << c.what;
    }
  }
  EXPECT_NE(PitchingAI_CheckProfiles(nullptr, 0), nullptr);
  // Image builds a full 12-byte header, but a size of 11 is passed, so the check must refuse
  // before it relies on the count.
  EXPECT_NE(PitchingAI_CheckProfiles(Image(1, {}).data(), 11), nullptr) << "shorter than the header";
}

TEST_F(PitchingAITest, AnIndexOutOfRangeReadsRecordZero) {
  const std::vector<u8> image = Image(3, {Filled(1), Filled(2), Filled(3)});
  PitchingAI_LoadProfilesFromMemory(image.data(), static_cast<u32>(image.size()));
  const struct {
    i32 index;
    // Index 3 is one past the last record, and it falls back to record 0 just as -1 and 255 do.
    // With no table loaded, the same fallback gives the built-in profile.
    i32 value;
  } kCases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {-1, 1}, {255, 1}};
  for (const auto& c : kCases)
    EXPECT_EQ(PitchProfile_Get(PitchingAI_GetProfile(c.index), 100), c.value) << "index " << c.index;
  PitchingAI_ForgetProfiles();
  EXPECT_EQ(PitchingAI_GetProfile(2), PitchingAI_GetBuiltInProfile());
  EXPECT_EQ(PitchProfile_Get(PitchingAI_GetBuiltInProfile(), PITCHPROFILE_EDGE_IN_ZONE), 40);
}

// ---- Pitch-outs ----

TEST_F(PitchingAITest, PitchoutPercentByScoreCountAndRunners) {
  const f32 t = Tuning_GetValue(36);
  // Scales and then cuts towards zero, in that order, so that the expected whole percents follow
  // the tuning value and need no change when it is retuned.
  auto scaled = [t](i32 v) { return static_cast<i32>(static_cast<f32>(v) * t); };
  struct Case {
    const char* what;
    i32 lead, balls, strikes, outs;
    bool first, firstFast, third;
    f32 squeezeRating;
    i32 zivAzuz;
    i32 expected;
  };
  // The score limit lies between four and five runs: four behind still gives 10, five either way
  // gives 0. The squeeze needs first base empty, because the row with a slow runner there gives 0
  // although the man on third and the 0.9 rating match the squeeze row.
  const Case kCases[] = {
      {"tied, 0-0, fast runner on first", 0, 0, 0, 0, true, true, false, 0.0f, 0, scaled(15)},
      {"tied, 1-2", 0, 1, 2, 0, true, true, false, 0.0f, 0, scaled(20)},
      {"three balls", 0, 3, 0, 0, true, true, false, 0.0f, 0, 0},
      {"behind by five", -5, 0, 0, 0, true, true, false, 0.0f, 0, 0},
      {"ahead by five", 5, 0, 0, 0, true, true, false, 0.0f, 0, 0},
      {"behind by four", -4, 0, 0, 0, true, true, false, 0.0f, 0, scaled(10)},
      {"ahead by one, 1-2", 1, 1, 2, 0, true, true, false, 0.0f, 0, scaled(15)},
      {"slow runner on first, third occupied", 0, 0, 0, 0, true, false, true, 0.9f, 0, 0},
      {"squeeze, tied 0-0", 0, 0, 0, 0, false, false, true, 0.9f, 0, scaled(20)},
      {"squeeze, weak bunter", 0, 0, 0, 0, false, false, true, 0.75f, 0, 0},
      {"squeeze, two outs", 0, 0, 0, 2, false, false, true, 0.9f, 0, 0},
      {"bases empty", 0, 0, 0, 0, false, false, false, 0.9f, 0, 0},
      {"Ziv Azuz", 0, 0, 0, 0, true, true, false, 0.0f, 3, 0},
  };
  for (const Case& c : kCases) {
    ClearRunners();
    if (c.first) PutRunner(1, c.firstFast);
    if (c.third) PutRunner(3);
    SetLead(c.lead);
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    gGame.outs = c.outs;
    SetRating(8, c.squeezeRating);
    settings_.word[GAMESETTINGS_WORD_GAME_MODE] = c.zivAzuz;
    EXPECT_EQ(PitchingAI_GetPitchoutPercent(), c.expected) << c.what;
  }
}

TEST_F(PitchingAITest, PitchoutPercentIsHighestWhenTied) {
  // Summed over the counts, a tied score gives the most pitch-outs.
  ClearRunners();
  PutRunner(1, true);
  auto total = [this](i32 lead) {
    SetLead(lead);
    i32 sum = 0;
    // Three balls are left out, because that count gives no pitch-out at any score and would add
    // nothing to the sum of the nine others.
    for (i32 balls = 0; balls <= 2; ++balls)
      for (i32 strikes = 0; strikes <= 2; ++strikes) {
        gGame.balls = balls;
        gGame.strikes = strikes;
        sum += PitchingAI_GetPitchoutPercent();
      }
    return sum;
  };
  const i32 tied = total(0);
  EXPECT_GT(tied, 0);
  for (i32 lead = -6; lead <= 6; ++lead)
    if (lead != 0) {
      EXPECT_LT(total(lead), tied) << "lead " << lead;
    }
}

// ---- The set: steals, looks and throw-overs ----

TEST_F(PitchingAITest, ARunnerBreakingForHomeGetsAPitchout) {
  gGame.playState = PLAYSTATE_PITCHER_SET;
  struct Case {
    i32 base;
    u8 runningTo;
    u8 command;
    u8 argument;
  };
  // The argument is the base the runner is heading for, not the one he left: a steal from first
  // throws to 2. A runner going home has no such base to throw to, so the answer is a pitch-out
  // with argument 0.
  const Case kCases[] = {{3, 4, PITCHCMD_PITCH_OUT, 0}, {1, 2, PITCHCMD_THROW_OVER, 2}, {2, 3, PITCHCMD_THROW_OVER, 3}};
  for (const Case& c : kCases) {
    ClearRunners();
    Player* runner = PutRunner(c.base);
    runner->runner->runningTo = c.runningTo;
    runner->runner->stealFlags[0] = 1;  // he steals
    FieldingTeam->command = 0;
    FieldingTeam->commandArgument = 0;
    // The timer starts at a value that can be recognised, so the checks can tell a command that
    // resets it from one that leaves it running.
    FieldingTeam->commandHoldTime = 3.0f;
    gGame.drawCount = 0;
    PitchingAI_Update();
    EXPECT_EQ(FieldingTeam->command, c.command) << "running to " << static_cast<int>(c.runningTo);
    EXPECT_EQ(FieldingTeam->commandArgument, c.argument);
    EXPECT_EQ(gGame.drawCount, 0) << "nothing else this step";
    if (c.command == PITCHCMD_THROW_OVER) {
      EXPECT_EQ(PitchingAI_GetState()->setDelay, 100);
      EXPECT_FLOAT_EQ(FieldingTeam->commandHoldTime, 3.0f) << "a throw-over leaves the timer";
    } else {
      EXPECT_FLOAT_EQ(FieldingTeam->commandHoldTime, 0.0f);
    }
  }
}

TEST_F(PitchingAITest, SecondLooksUseTheLowerChances) {
  // A starter (role class 3) and a fast runner on first: first looks 65 %,
  // second looks 45 %.
  ClearRunners();
  PutRunner(1, true);
  i32 seen[2] = {0, 0};
  for (u32 seed = 1; seed <= 120; ++seed) {
    for (int first = 0; first <= 1; ++first) {
      // Seeding again before each kind of look gives both the same draw, so only the percentage
      // differs. A draw of 50 starts a first look (50 < 65) but not a second one (50 >= 45).
      Rand_Seed(&gRandGame, seed);
      PitchingAI_ClearState();
      const i32 r = Peek(gRandGame, 0);
      const int started = PitchingAI_LookChance(first);
      EXPECT_EQ(started != 0, r < (first ? 65 : 45))
          << "seed " << seed << (first ? " first" : " second") << " r " << r << " speed "
          << StatsDB_GetNormalizedRating(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST)->record, 2, 1, 1, 1);
      seen[first] += started;
      if (started) {
        EXPECT_EQ(FieldingTeam->command, PITCHCMD_LOOK);
        EXPECT_EQ(PitchingAI_GetState()->watchedRunner, 1);
        EXPECT_EQ(PitchingAI_GetState()->lookPending, 1);
        EXPECT_GE(PitchingAI_GetState()->setDelay, 30);
        EXPECT_LT(PitchingAI_GetState()->setDelay, 90);
      }
    }
  }
  EXPECT_GT(seen[1], seen[0]) << "first looks come more often";
  // Runners on second and third: nobody is watched.
  PutRunner(2);
  // The runner on first is still in place, so the bases are now loaded. PitchingAI_LookChance must
  // give up before it draws, which the draw count of 0 shows.
  PutRunner(3);
  gGame.drawCount = 0;
  EXPECT_EQ(PitchingAI_LookChance(1), 0);
  EXPECT_EQ(gGame.drawCount, 0);
}

TEST_F(PitchingAITest, ThrowOversFallTenPointsPerEarlierOne) {
  const f32 t = Tuning_GetValue(35);
  struct Case {
    const char* what;
    i32 base, lead, earlier;
    char role;
    i32 chance;  // before the tuning factor
  };
  const Case kCases[] = {
      {"starter, first, lead 2", 1, 2, 0, 'S', 50},  {"starter, first, lead 2, two before", 1, 2, 2, 'S', 50},
      {"closer, first, lead 1", 1, 1, 0, 'C', 50},   {"other, first, lead 1, one before", 1, 1, 1, 'L', 60},
      {"first, lead 0", 1, 0, 0, 'S', 0},            {"first, lead 3 reads the last column", 1, 3, 0, 'R', 60},
      {"second, lead 2", 2, 2, 0, 'S', 0},           {"second, lead 3", 2, 3, 0, 'S', 30},
      {"second, lead 5 reads the last column", 2, 5, 0, 'S', 50},
  };
  for (const Case& c : kCases) {
    // Ten points come off for each earlier throw before the tuning factor is applied. The starter
    // with a runner leading by 2 has 50, and after two throws 50 - 20 = 30, which is then scaled
    // and cut to a whole percent.
    const i32 chance = static_cast<i32>(static_cast<f32>(c.chance - 10 * c.earlier) * t);
    i32 threw = 0;
    for (u32 seed = 1; seed <= 60; ++seed) {
      ClearRunners();
      Player* runner = PutRunner(c.base);
      runner->runner->leadLevel = static_cast<decltype(runner->runner->leadLevel)>(c.lead);
      pitcherRecord_.bytes[PR_STAFF_ROLE] = static_cast<u8>(c.role);
      PitchingAI_ClearState();
      PitchingAI_EditState()->watchedRunner = c.base;
      PitchingAI_EditState()->pickoffThrows = c.earlier;
      PitchingAI_EditState()->lookPending = 1;
      Rand_Seed(&gRandGame, seed);
      // One draw is skipped because the throw-over is settled by the second draw of
      // PitchingAI_DecideThrowOver, not the first.
      const i32 r = Peek(gRandGame, 1);
      PitchingAI_DecideThrowOver();
      const bool over = FieldingTeam->command == PITCHCMD_THROW_OVER;
      EXPECT_EQ(over, r < chance) << c.what << ", seed " << seed;
      EXPECT_EQ(PitchingAI_GetState()->lookPending, 0);
      if (over) {
        EXPECT_EQ(FieldingTeam->commandArgument, c.base);
        EXPECT_EQ(PitchingAI_GetState()->pickoffThrows, c.earlier + 1);
        EXPECT_EQ(PitchingAI_GetState()->setDelay, 100);
      } else {
        // A look ends in one of two commands, the throw or the end of the look, so no outcome
        // leaves the command of an earlier seed standing.
        EXPECT_EQ(FieldingTeam->command, PITCHCMD_STOP_LOOK);
      }
      threw += over;
    }
    if (chance <= 0) {
      EXPECT_EQ(threw, 0) << c.what;
    }
  }
}

TEST_F(PitchingAITest, TheThirdLookDecidesTheThrowOverInTheSameStep) {
  // One look made: the look chance fails, the further second-look chance
  // starts a look, and the throw-over decision follows at once.
  ClearRunners();
  PutRunner(1, true);
  gGame.playState = PLAYSTATE_PITCHER_SET;
  u32 seed = 1;
  for (; seed < 2000; ++seed) {
    RandGen g;
    Rand_Seed(&g, seed);
    // Finds a seed whose first draw fails the 45 % look chance and whose second passes it. About
    // one seed in four does, so the limit of 2000 only guards against a changed generator.
    if (Peek(g, 0) >= 45 && Peek(g, 1) < 45) break;
  }
  ASSERT_LT(seed, 2000u);
  Rand_Seed(&gRandGame, seed);
  PitchingAI_ClearState();
  PitchingAIState* s = PitchingAI_EditState();
  // One look already made selects the lower second-look chance. The set delay of 1 runs out in
  // this step, while the long delivery delay keeps the pitch from competing with the look.
  s->looksMade = 1;
  s->setDelay = 1;
  s->deliveryDelay = 50;
  gGame.drawCount = 0;
  PitchingAI_Update();
  EXPECT_EQ(PitchingAI_GetState()->looksMade, 2);
  EXPECT_EQ(PitchingAI_GetState()->lookPending, 0) << "decided in the same step";
  const std::vector<i32> lines = DrawLines();
  ASSERT_GE(lines.size(), 5u);
  // Two 520 entries are the failed and the passed look chance, 525 belongs to the look that then
  // starts, and 540 and 553 come from the throw-over decision. Both halves appear in one log, so
  // both ran in a single update.
  EXPECT_EQ(std::vector<i32>(lines.begin(), lines.begin() + 5), (std::vector<i32>{520, 520, 525, 540, 553}));
  EXPECT_EQ(PitchingAI_GetState()->setDelay == 100, FieldingTeam->command == PITCHCMD_THROW_OVER);
}

TEST_F(PitchingAITest, PitchSetupChoosesOnceAndSignalsAfterThePitchDelay) {
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  FieldingTeam->command = 0;
  PitchingAI_Update();
  const i32 slot = st_->selectedSlot;
  ASSERT_GE(slot, 0);
  EXPECT_GE(st_->slots[slot].type, 0) << "a slot that holds a pitch";
  EXPECT_EQ(FieldingTeam->commandTarget, slot);
  const PitchingAIState* s = PitchingAI_GetState();
  EXPECT_GE(s->pitchDelay, 9);
  EXPECT_LE(s->pitchDelay, 58);
  EXPECT_GE(s->setDelay, 20);
  EXPECT_LE(s->setDelay, 69);
  EXPECT_GE(s->deliveryDelay, 5);
  EXPECT_LE(s->deliveryDelay, 24);
  i32 steps = 1;
  const i32 delay = s->pitchDelay;
  // The command must stay 0 while the delay runs. The bound of 100 is above the longest case, 58 +
  // 1 steps, and only stops the loop if the command never comes.
  while (FieldingTeam->command != PITCHCMD_PITCH_CHOSEN && steps < 100) {
    EXPECT_EQ(FieldingTeam->command, 0);
    PitchingAI_Update();
    ++steps;
  }
  // The first update chooses the pitch and sets the delay, and the delay is then counted down by
  // later ones. A delay of 9 gives the command on step 10.
  EXPECT_EQ(steps, delay + 1) << "command 4 once the pitch delay has run out";
  EXPECT_EQ(st_->selectedSlot, slot) << "chosen once";
  EXPECT_FLOAT_EQ(FieldingTeam->commandHoldTime, 0.0f);
}

TEST_F(PitchingAITest, TheDeliveryCommandCarriesTheEffortUntilTheDelivery) {
  gGame.playState = PLAYSTATE_PITCHER_SET;
  PitchingAI_ClearState();
  PitchingAI_EditState()->deliveryDelay = 2;
  FieldingTeam->commandHoldTime = 1.0f;
  PitchingAI_Update();  // bases empty: no look; the delivery delay is still running
  EXPECT_EQ(FieldingTeam->command, PITCHCMD_DELIVER);
  EXPECT_FLOAT_EQ(FieldingTeam->commandHoldTime, 0.0f);
  EXPECT_GE(st_->effort, 0.0f);
  EXPECT_LE(st_->effort, 1.0f);
  PitchingAI_Update();
  EXPECT_EQ(FieldingTeam->command, PITCHCMD_DELIVER) << "written again while the pitcher is not delivering";
  pitcher_->character->actionState = PITCHER_STATE_DELIVERING;
  // The command is cleared by hand, so that a 0 after the update shows it was not written again.
  // Until he delivers, each update would have put the delivery command back.
  FieldingTeam->command = 0;
  PitchingAI_Update();
  EXPECT_EQ(FieldingTeam->command, 0) << "held once he delivers";
  // An intentional walk is delivered as a pitch-out and marks the pitch.
  pitcher_->character->actionState = PITCHER_STATE_SET;
  gAIState.pitchAround = true;
  PitchingAI_EditState()->deliveryDelay = 5;
  PitchingAI_Update();
  EXPECT_EQ(FieldingTeam->command, PITCHCMD_PITCH_OUT);
  EXPECT_EQ(st_->pitchOut, 1u);
}

// ---- The pitch ----

TEST_F(PitchingAITest, ZoneWeightsAreMirroredForALeftHandedBatter) {
  PitchProfile p{};
  // The weights are stored by zone and then by pitch slot, five slots to a zone, so zone 3 for
  // slot 0 is at offset 15.
  p.bytes[PITCHPROFILE_ZONE_WEIGHTS + 0 * 5] = 100;  // zone 0, slot 0
  p.bytes[PITCHPROFILE_ZONE_WEIGHTS + 3 * 5] = 40;   // zone 3
  const std::vector<u8> image = Image(1, {p});
  PitchingAI_LoadProfilesFromMemory(image.data(), static_cast<u32>(image.size()));
  // Situation class 2: zones 0-2 gain 5, 6-8 lose 5. Right-handed weights
  // 105 5 5 / 40 0 0 / 0 0 0; left-handed 5 5 105 / 0 0 40 / 0 0 0.
  i32 counts[2][9] = {};
  // The weights add up to 155, so a zone of weight 5 comes up in about 3 % of the draws, or six
  // times in 200. Far fewer seeds could miss zones 1 and 2 and fail the test by chance.
  for (u32 seed = 1; seed <= 200; ++seed) {
    for (int left = 0; left <= 1; ++left) {
      Batter()->batsLeftNow = static_cast<u32>(left);
      PitchingAI_EditState()->slotIndex = 0;
      PitchingAI_EditState()->situationClass = 2;
      // The history is emptied before each choice so that the new zone always lands in entry 0,
      // where it is checked below.
      gAIState.pitchHistoryCount = 0;
      Rand_Seed(&gRandGame, seed);
      const i32 zone = PitchingAI_ChooseZone(PitchingAI_GetProfile(0));
      ASSERT_GE(zone, 0);
      ASSERT_LT(zone, 9);
      counts[left][zone] += 1;
      EXPECT_EQ(gAIState.pitchZones[0], zone) << "the zone goes into the pitch history";
    }
  }
  for (i32 z = 0; z < 9; ++z) {
    // Mirrors the column and keeps the row: zone 0 becomes 2, zone 3 becomes 5, and zone 4 stays
    // 4.
    const i32 mirrored = z / 3 * 3 + (2 - z % 3);
    const bool possibleRight = z == 0 || z == 1 || z == 2 || z == 3;
    EXPECT_EQ(counts[0][z] > 0, possibleRight) << "right-handed, zone " << z;
    EXPECT_EQ(counts[1][mirrored] > 0, possibleRight) << "left-handed, zone " << mirrored;
  }
  EXPECT_GT(counts[0][0], counts[0][3]);
  EXPECT_GT(counts[1][2], counts[1][5]);
}

TEST_F(PitchingAITest, TargetDrawsStayOutOfTheGameDrawLog) {
  struct Case {
    const char* what;
    i32 pitchOutChance, beanBallChance;
    bool walk;
    std::vector<i32> firstLines;
    u32 playDraws;  // play-generator draws
  };
  // The choices are tried in turn, and each one taken ends the search. An intentional walk draws
  // for neither chance, a pitch-out stops after 414, and a bean ball also draws 445. Only a pitch
  // from the profile goes on to the zone draw 212 and to the play generator.
  const std::vector<Case> kCases = {
      {"intentional walk", 0, 0, true, {}, 0},
      {"pitch-out", 100, 0, false, {414}, 0},
      {"bean ball", 0, 100, false, {414, 445}, 0},
      {"from the profile", 0, 0, false, {414, 445, 212}, 2},
  };
  for (const Case& c : kCases) {
    gAIState = AIState{};
    gAIState.pitchOutChance = c.pitchOutChance;
    gAIState.retaliationChance = c.beanBallChance;
    gAIState.pitchAround = c.walk;
    st_->beanBall = 0;
    gGame.drawCount = 0;
    const RandGen before = gRandPlay;
    const i32 gameBefore = Rand_GetIndex(&gRandGame);
    const i32 slot = PitchingAI_ChoosePitch();
    EXPECT_GE(slot, 0) << c.what;
    EXPECT_LE(slot, 4) << c.what;
    const std::vector<i32> lines = DrawLines();
    ASSERT_GE(lines.size(), c.firstLines.size()) << c.what;
    // Only the opening draws are compared, because further draws may follow them in the log.
    EXPECT_EQ(std::vector<i32>(lines.begin(), lines.begin() + static_cast<long>(c.firstLines.size())), c.firstLines)
        << c.what;
    for (i32 i = 0; i < gGame.drawCount; ++i) EXPECT_STREQ(gGame.drawFile[i], "PitchingAI") << c.what;
    EXPECT_EQ(Rand_GetIndex(&gRandGame) - gameBefore, gGame.drawCount) << c.what << ": every game draw is logged";
    RandGen replay = before;
    u32 played = 0;
    // Counts the play draws by advancing a copy taken before the call until it reaches the real
    // generator's index. The limit of 8 ends the loop if the two never meet.
    while (played < 8 && Rand_GetIndex(&replay) != Rand_GetIndex(&gRandPlay)) {
      (void)Rand_Float(&replay);
      ++played;
    }
    if (c.playDraws == 0) {
      EXPECT_EQ(played, 0u) << c.what;
    } else {
      EXPECT_GE(played, c.playDraws) << c.what << ": the target point draws on the play generator";
    }
    if (c.beanBallChance) {
      EXPECT_EQ(st_->beanBall, 1u) << c.what;
    }
    if (c.pitchOutChance) {
      EXPECT_TRUE(gAIState.pitchOutChosen) << c.what;
    }
    if (c.pitchOutChance) {
      EXPECT_EQ(gAIState.pitchOutCount, 1) << c.what;
    }
  }
}

TEST_F(PitchingAITest, RandomPointsLieInTheirZoneBands) {
  for (i32 zone = 0; zone < 9; ++zone) {
    f32 lowest = 0.0f;
    for (i32 i = 0; i < 200; ++i) {
      f32 u = 9.0f, v = 9.0f;
      gGame.drawCount = 0;
      PitchingAI_RandomPointInZone(zone, &u, &v);
      EXPECT_EQ(gGame.drawCount, 0);
      // Zones run row by row from the top left: zone 7 is row 2, column 1. Row 0 has positive v
      // and column 0 negative u, and the middle bands reach 0.45 either way.
      const i32 column = zone % 3, row = zone / 3;
      if (column == 1) {
        EXPECT_LE(std::fabs(u), 0.45f) << zone;
      } else {
        EXPECT_GE(std::fabs(u), 0.45f) << zone;
        EXPECT_LE(std::fabs(u), 1.6f) << zone;
        EXPECT_EQ(u < 0.0f, column == 0) << zone;
      }
      if (row == 1) {
        EXPECT_LE(std::fabs(v), 0.45f) << zone;
      } else {
        EXPECT_GE(std::fabs(v), 0.45f) << zone;
        EXPECT_LE(std::fabs(v), zone == 7 ? 2.0f : 1.6f) << zone;
        EXPECT_EQ(v > 0.0f, row == 0) << zone;
      }
      lowest = std::fmin(lowest, v);
    }
    // The bounds above would also pass if zone 7 stopped at 1.6 like the others. The lowest of its
    // 200 points must go below that, which shows that the longer range down to 2.0 is used.
    if (zone == 7) {
      EXPECT_LT(lowest, -1.6f) << "the bottom middle reaches lower";
    }
  }
}

// ---- New-batter decisions ----

TEST_F(PitchingAITest, IntentionalWalkPercent) {
  struct Case {
    const char* what;
    i32 inning, lead, outs;
    bool first, second, third;
    bool homeBats;
    f32 contact, power;
    i32 zivAzuz;
    i32 expected;
  };
  // The lead is that of the fielding side. The result is not capped at 100: the last row gives
  // 262, which any draw from 0 to 99 falls below. Its contact rating of 0.875 is exact in binary,
  // so rounding cannot shift the whole number.
  const Case kCases[] = {
      {"fourth inning", 4, 0, 0, false, true, false, false, 0.9f, 0.5f, 0, 0},
      {"Ziv Azuz", 7, 0, 0, false, true, false, false, 0.9f, 0.5f, 3, 0},
      {"ninth, home bats, runner on second", 9, 0, 1, false, true, false, true, 0.9f, 0.5f, 0, 100},
      {"ninth, home bats, weak hitter", 9, 0, 1, false, true, false, true, 0.7f, 0.5f, 0, 75},
      {"first base occupied", 6, 0, 0, true, true, false, false, 0.9f, 0.5f, 0, 0},
      {"bases empty", 6, 0, 0, false, false, false, false, 0.9f, 0.5f, 0, 0},
      {"ahead by four", 6, 4, 0, false, true, false, false, 0.9f, 0.5f, 0, 0},
      {"runner on third, one out", 6, 0, 1, false, false, true, false, 0.9f, 0.5f, 0, 75},
      {"ahead by one, one runner, no outs", 6, 1, 0, false, true, false, false, 0.9f, 0.5f, 0, 0},
      {"ahead by one, two outs, contact", 6, 1, 2, false, true, false, false, 0.875f, 0.5f, 0, 262},
  };
  for (const Case& c : kCases) {
    ClearRunners();
    if (c.first) PutRunner(1);
    if (c.second) PutRunner(2);
    if (c.third) PutRunner(3);
    gGame.inning = c.inning;
    gGame.outs = c.outs;
    // SetLead takes the home side as the fielding one, so it cannot serve here. With the sides
    // swapped, the visitors' runs in block 0 are the fielding side's.
    if (c.homeBats) {
      BattingTeam = HomeTeam;
      FieldingTeam = VisitorTeam;
      // The visitors field: their lead is the negative of the home side's.
      GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = static_cast<u8>(c.lead > 0 ? c.lead : 0);
      GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = static_cast<u8>(c.lead < 0 ? -c.lead : 0);
    } else {
      // Puts the home side back in the field, since an earlier row may have swapped the two.
      AttachSides();
      SetLead(c.lead);
    }
    SetRating(0, c.contact);
    SetRating(4, c.power);
    settings_.word[GAMESETTINGS_WORD_GAME_MODE] = c.zivAzuz;
    EXPECT_EQ(PitchingAI_GetIntentionalWalkPercent(), c.expected) << c.what;
  }
}

TEST_F(PitchingAITest, MoundVisitNeedsAnUnvisitedSideAPitcherAndItsLine) {
  FieldingTeam->visitFlag = 1;
  // Each call below removes one obstacle and meets the next, and the count is not reset in
  // between. The final check of 0 therefore covers all the refusals: none of them used up a draw.
  gGame.drawCount = 0;
  EXPECT_EQ(PitchingAI_DecideMoundVisit(), 0) << "visited this half-inning";
  FieldingTeam->visitFlag = 0;
  Place(FIELDSLOT_PITCHER, false);
  EXPECT_EQ(PitchingAI_DecideMoundVisit(), 0) << "no pitcher";
  pitcher_ = Place(FIELDSLOT_PITCHER);
  // The record is given again so that the last refusal is due to the absent game line and not to a
  // pitcher without a record.
  pitcher_->record = &pitcherRecord_;
  SetLead(6);
  EXPECT_EQ(PitchingAI_DecideMoundVisit(), 0) << "six runs apart";
  SetLead(0);
  EXPECT_EQ(PitchingAI_DecideMoundVisit(), 0) << "a pitcher without a game line";
  EXPECT_EQ(gGame.drawCount, 0);
}

TEST_F(PitchingAITest, LookAndPickoffResets) {
  PitchingAIState* s = PitchingAI_EditState();
  s->watchedRunner = 2;
  s->lookPending = 1;
  s->pickoffThrows = 2;
  gAIState.pitchOutCount = 3;
  PitchingAI_ResetLook();
  EXPECT_EQ(s->watchedRunner, 0);
  EXPECT_EQ(s->lookPending, 0);
  // Dropping the look must keep the number of throws, because each one lowers the next throw-over
  // chance by ten points. Only PitchingAI_ResetPickoffs clears it, together with the count of
  // pitch-outs.
  EXPECT_EQ(s->pickoffThrows, 2);
  PitchingAI_ResetPickoffs();
  EXPECT_EQ(s->pickoffThrows, 0);
  EXPECT_EQ(gAIState.pitchOutCount, 0);
  const struct {
    char role;
    i32 cls;
  } kRoles[] = {{'C', 1}, {'R', 2}, {'S', 3}, {'L', 0}, {'M', 0}, {0, 0}};
  // Letters other than C, R and S, and a zero byte, fall into class 0. The second check goes
  // through the record of the pitcher on the mound and must give the same class.
  for (const auto& r : kRoles) {
    EXPECT_EQ(PitchingAI_GetRoleClass(r.role), r.cls) << r.role;
    // The base runners read the class of the pitcher on the mound.
    pitcherRecord_.bytes[PR_STAFF_ROLE] = static_cast<u8>(r.role);
    EXPECT_EQ(PitchingAI_GetPitcherRoleClass(), r.cls) << r.role;
  }
}

}  // namespace
