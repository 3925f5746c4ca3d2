// The computer's substitutions: reliever classes and role orders, the two
// pitching-change rolls, the pinch-hit and pinch-run decisions, the pending
// changes, unfit players and defensive replacements, with the draws
// injected.
#include "subs_fixture.h"

namespace {

// The side numbers shared by the fixture's helpers: Club(0) is the visitors' club and 1 the home
// club, and the same number indexes the lineup sides and selects the box-score block.
constexpr i32 HOME = 1;
constexpr i32 VISITORS = 0;

TEST(SubsRules, SituationClassesAndRoleOrders) {
  struct Case {
    i32 lead, inning, cls;
  };
  // From the ninth on the sign of the lead decides: a tie or a lead of 5 gives class 4, one run
  // behind gives class 1. In the eighth a deficit counts like a lead, since 1 and -5 both give
  // class 3. A lead of 6 stays class 1 even in the ninth.
  const Case classes[] = {
      {6, 9, 1}, {-6, 7, 1}, {0, 5, 1}, {2, 6, 2}, {-2, 7, 2}, {1, 8, 3},
      {-5, 8, 3}, {0, 9, 4}, {5, 10, 4}, {-1, 9, 1}, {-1, 12, 1},
  };
  for (const Case& c : classes)
    EXPECT_EQ(SubScreen_AiSituationClass(c.lead, c.inning), c.cls) << c.lead << " " << c.inning;

  struct Order {
    i32 cls, team;
    std::vector<i32> roles;
  };
  // Role 0 is a starter, and 1 to 4 are the long man, middle man, set-up man and closer. Teams 30
  // and 31 get the short order of starters, then closer, in classes 1 and 3 but the ordinary order
  // in class 4; team 32 is treated like a club.
  const Order orders[] = {
      {1, 4, {1, 2, 3, 4}}, {2, 4, {2, 1, 3, 4}}, {3, 4, {3, 4, 2, 1}}, {4, 4, {4, 3, 2, 1}},
      {1, 30, {0, 4}},      {3, 31, {0, 4}},      {4, 30, {4, 3, 2, 1}}, {2, 32, {2, 1, 3, 4}},
  };
  for (const Order& o : orders) {
    // The order can hold up to four roles, and the return value says how many were written. Only
    // that many are compared, so a wrong count fails the test just as a wrong role does.
    i32 roles[4] = {-1, -1, -1, -1};
    const i32 n = SubScreen_AiRoleOrder(o.cls, o.team, roles);
    EXPECT_EQ(std::vector<i32>(roles, roles + n), o.roles) << "class " << o.cls << " team " << o.team;
  }
}

TEST(SubsRules, TroubleScoresAndChances) {
  struct Case {
    SubScreenPitcherLine line;  // er, h, hr, ip, bb
    i32 inning;
    int starter;
    f32 energy;
    i32 score;
  };
  // The expected scores are left as sums to keep the terms apart. Rows that differ in one input
  // isolate its effect: the starter with seven innings scores 13 in the 7th and 17 in the 8th,
  // because only the first term grows, from 3 to 7.
  const Case cases[] = {
      {{1, 3, 1, 2, 1}, 2, 0, 0.8f, 2 + 3 + 1 + 1},
      {{1, 3, 1, 2, 1}, 5, 0, 0.8f, 3 + 3 + 1 + 1},
      {{1, 3, 1, 8, 0}, 6, 1, 0.8f, 2 + 3 + 6 + 1},
      {{1, 3, 1, 3, 0}, 6, 0, 0.8f, 6 + 3 + 6 + 1},
      {{1, 2, 1, 7, 0}, 7, 1, 0.8f, 3 + 4 + 4 + 2},
      {{1, 2, 1, 7, 0}, 8, 1, 0.8f, 7 + 4 + 4 + 2},
      {{0, 1, 0, 1, 0}, 9, 0, 0.8f, 3 + 2},
      {{0, 1, 0, 1, 0}, 10, 0, 0.8f, 2 + 2},
      {{0, 1, 0, 1, 0}, 9, 1, 0.8f, 0},             // a starter without earned runs: -4, held at 0
      {{0, 1, 0, 0, 0}, 2, 0, 0.25f, 1 + 2},        // tired: + trunc(10 x 0.25)
      {{0, 1, 0, 0, 0}, 10, 0, 0.25f, 2},           // not from the 10th on
      {{9, 9, 4, 9, 9}, 9, 1, 0.8f, 25},            // held at 25
  };
  for (const Case& c : cases)
    EXPECT_EQ(SubScreen_AiTroubleScore(c.line, c.inning, c.starter, c.energy), c.score) << c.inning;

  // Ten is the last score without any chance; 11 already gives 10 percent. The second argument
  // selects the starter's scale, which is far milder: the top score of 25 gives 100 for a reliever
  // but only 15 for a starter.
  for (i32 t = 0; t <= 10; ++t) EXPECT_EQ(SubScreen_AiTroubleChance(t, 0), 0) << t;
  EXPECT_EQ(SubScreen_AiTroubleChance(11, 0), 10);
  EXPECT_EQ(SubScreen_AiTroubleChance(18, 0), 50);
  EXPECT_EQ(SubScreen_AiTroubleChance(25, 0), 100);
  EXPECT_EQ(SubScreen_AiTroubleChance(25, 1), 15);
  EXPECT_EQ(SubScreen_AiTroubleChance(22, 1), 13);
}

TEST(SubsRules, PinchRunChance) {
  // Tie or deficit in the 8th, one out, runner 0.5, bench 0.75: (70 + 25) / 2.
  EXPECT_EQ(SubScreen_AiPinchRunChance(0.5f, 0.75f, 1, 8), 47);
  // In the ninth the sum is not halved: 70 + 25 = 95, where 25 is the speed gap in hundredths. The
  // same gap leaves a base of 60 with nobody out and 40 with two out.
  EXPECT_EQ(SubScreen_AiPinchRunChance(0.5f, 0.75f, 1, 9), 95);
  EXPECT_EQ(SubScreen_AiPinchRunChance(0.5f, 0.75f, 0, 9), 85);
  EXPECT_EQ(SubScreen_AiPinchRunChance(0.5f, 0.75f, 2, 9), 65);
  // Ten percent above 0.5 is 0.55, so 0.54 falls short and the chance drops to 0 instead of
  // shrinking with the gap.
  EXPECT_EQ(SubScreen_AiPinchRunChance(0.5f, 0.54f, 1, 9), 0) << "not 10 % faster";
}

// ---- Relievers ----
TEST_F(SubsTest, RelieverByClassEnergySortAndFloor) {
  const i32 v = home_.first;
  // SetUp gives the ids first + 5 to first + 8 the staff roles L, M, U and C, so each expected id
  // below stands for one role.
  const i32 longMan = v + 5, middle = v + 6, setup = v + 7, closer = v + 8;
  struct Case {
    const char* what;
    i32 lead, inning;
    i32 tiredId;  // energy 20 (below the floor); -1 none
    i32 expect;
  };
  const Case cases[] = {
      {"class 1: long first", 0, 3, -1, longMan},
      {"class 2: middle first", 1, 6, -1, middle},
      {"class 3: set-up first", 1, 8, -1, setup},
      {"class 4: closer first", 2, 9, -1, closer},
      {"tired closer skipped", 2, 9, closer, setup},
      {"trailing in the 9th: class 1", -1, 9, -1, longMan},
  };
  for (const Case& c : cases) {
    // Restores all four relievers before each row, so that a man tired by one row does not stay
    // below the floor in the next.
    for (i32 id = v + 5; id <= v + 8; ++id) SetEnergy(HOME, id, 80);
    if (c.tiredId >= 0) SetEnergy(HOME, c.tiredId, 20);
    EXPECT_EQ(Id(SubScreen_AiChooseReliever(Rec(HOME, v), HOME, c.inning, c.lead)), c.expect) << c.what;
  }
  // Of two of the role, the one with more energy; a used pitcher (a box
  // score line) never returns.
  PR_SetI8(Rec(HOME, v + 2), PR_STAFF_ROLE, 'L');
  // His 90 beats the 80 the long man still has from the last row, so the role alone does not
  // settle the choice.
  SetEnergy(HOME, v + 2, 90);
  EXPECT_EQ(Id(SubScreen_AiChooseReliever(Rec(HOME, v), HOME, 3, 0)), v + 2);
  // The box-score line is what marks him as used; his role and his energy of 90 stay as they were.
  Line(HOME, v + 2);
  EXPECT_EQ(Id(SubScreen_AiChooseReliever(Rec(HOME, v), HOME, 3, 0)), longMan);
  // Nobody at or above the floor: none.
  for (i32 id = v + 5; id <= v + 8; ++id) SetEnergy(HOME, id, 24);
  // The relievers stand one point below the floor of 25, and v + 2 is already used. The remaining
  // starters still have the 80 from SetUp, so a null result also shows that an ordinary club does
  // not fall back on them.
  EXPECT_EQ(SubScreen_AiChooseReliever(Rec(HOME, v), HOME, 3, 0), nullptr);
}

TEST_F(SubsTest, AllStarTeamsBringStartersBeforeClosers) {
  const i32 v = home_.first;
  for (i32 team : {30, 31, 32}) {
    // Only the current pitcher's record gets the new team number, and that alone switches the role
    // order; the side and the lineup stay those of the home club.
    PR_SetI8(Rec(HOME, v), PR_TEAM, team);
    SetEnergy(HOME, v + 3, 95);  // the freshest starter not in the game
    const PlayerRecord* early = SubScreen_AiChooseReliever(Rec(HOME, v), HOME, 3, 0);
    const PlayerRecord* late = SubScreen_AiChooseReliever(Rec(HOME, v), HOME, 9, 1);
    // Team 32 uses the ordinary class 1 order and brings the long man. Teams 30 and 31 look for
    // starters first, and among those v + 3 wins with 95 against 80.
    EXPECT_EQ(Id(early), team == 32 ? v + 5 : v + 3) << team;
    EXPECT_EQ(Id(late), v + 8) << team << ": class 4 keeps the closer first";
  }
}

// ---- The pitching change ----
class PitchingChange : public SubsTest {
 protected:
  // The home side fields; the visitors have batted `innings` halves.
  void Situation(std::initializer_list<i32> visitorRuns, std::initializer_list<i32> homeRuns) {
    // SetInnings writes only the innings listed and sets their number, so ClearBoxScore has to run
    // first or runs of an earlier, longer case would remain in the totals.
    SetInnings(VISITORS, visitorRuns);
    SetInnings(HOME, homeRuns);
  }
  i32 Pitcher() const { return IdAtPosition(HOME, 1); }
};

TEST_F(PitchingChange, NoPitchOrNoHitNeverAndDrawsNothing) {
  const i32 starter = home_.Starter(1);
  struct Case {
    const char* what;
    i32 pitches, hits;
  };
  const Case cases[] = {{"no pitch yet", 0, 5}, {"a starter without a hit allowed", 30, 0}};
  for (const Case& c : cases) {
    // PitcherLine appends a new line each time, so without clearing, the second case would still
    // carry the first one's line for the same pitcher.
    ClearBoxScore();
    // The home side trails 0-9 and its pitcher has walked nine, so the situation itself gives
    // every reason for a change and only the missing pitch or hit holds it back.
    Situation({0, 0, 0, 0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0, 0, 0});
    PitcherLine(HOME, starter, c.pitches, 0, c.hits, 0, 8, 9);
    // A failed roll also returns 0, so the return value cannot show that no roll was made; the
    // generator's position can.
    const i32 before = Rand_GetIndex(&gRandPlay);
    EXPECT_EQ(SubScreen_AiConsiderPitchingChange(HOME), 0) << c.what;
    EXPECT_EQ(Rand_GetIndex(&gRandPlay), before) << c.what << ": no roll";
    EXPECT_EQ(Pitcher(), starter);
  }
}

TEST_F(PitchingChange, StarterInTheLastInningWithASmallLead) {
  // Counted inning 9, lead 1-3, a hit allowed: 95 when the opponent has
  // scored, else 50; a failed first roll still leaves the trouble roll
  // (trouble 25 for a starter: 15).
  const i32 starter = home_.Starter(1);
  struct Case {
    const char* what;
    i32 visitorRunsInFirst;
    i32 first, second;  // injected percent draws
    int changed;
  };
  // A roll succeeds when the draw is below the chance: 94 passes against 95 and 95 fails. Where
  // the first draw fails, 99 makes the trouble roll fail too, while 14 and 15 lie on either side
  // of its limit of 15.
  const Case cases[] = {
      {"opponent scored, 94", 1, 94, 99, 1},
      {"opponent scored, 95", 1, 95, 99, 0},
      {"no runs, 49", 0, 49, 99, 1},
      {"no runs, 50", 0, 50, 99, 0},
      {"no runs, 50, trouble roll 14", 0, 50, 14, 1},
      {"no runs, 50, trouble roll 15", 0, 50, 15, 0},
  };
  for (const Case& c : cases) {
    ClearBoxScore();
    // A row that made the change left the closer at position 1, so the starter is put back before
    // the next row.
    Put(HOME, 1, starter, 9);
    gGame.presentationRequests = 0;
    // The home side's fifth inning is one run more than the visitors' first, which keeps the lead
    // at 1 whether or not the visitors have scored.
    Situation({c.visitorRunsInFirst, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1 + c.visitorRunsInFirst, 0, 0, 0});
    // 8 + 4 x 6 + 2 x 9: trouble held at 25.
    PitcherLine(HOME, starter, 100, 6, 9, 0, 8, 0);
    NextPlayPercents({c.first, c.second});
    EXPECT_EQ(SubScreen_AiConsiderPitchingChange(HOME), c.changed) << c.what;
    EXPECT_EQ(Pitcher() != starter, c.changed != 0) << c.what;
    EXPECT_EQ((gGame.presentationRequests & GAME_PRESENT_PITCHING_CHANGE) != 0, c.changed != 0) << c.what;
    if (c.changed) {
      EXPECT_EQ(Pitcher(), home_.first + 8) << c.what << ": class 4, the closer";
    }
  }
}

TEST_F(PitchingChange, CloserOnlyByTrouble) {
  const i32 closer = home_.first + 8;
  struct Case {
    i32 er, hits, second;
    int changed;
  };
  // Counted inning 9, a tie: the first chance is 0 whatever the roll.
  // Trouble at counted inning 9: 3 IP + 4 ER + 2 H + HR + BB.
  const Case cases[] = {{0, 1, 0, 0}, {3, 5, 89, 1}, {3, 5, 90, 0}};
  // With three earned runs and five hits the trouble is 4 x 3 + 2 x 5 = 22, and the draws 89 and
  // 90 place the reliever's chance at 90. One hit alone scores 2, which gives chance 0, so even a
  // draw of 0 fails.
  for (const Case& c : cases) {
    ClearBoxScore();
    Put(HOME, 1, closer, 9);
    Situation({0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0});
    PitcherLine(HOME, closer, 20, c.er, c.hits, 0, 0, 0);
    // A first draw of 0 would pass any chance above 0, so the rows that keep the closer prove that
    // the first chance really is 0.
    NextPlayPercents({0, c.second});
    EXPECT_EQ(SubScreen_AiConsiderPitchingChange(HOME), c.changed) << c.er << " " << c.second;
    EXPECT_EQ(Pitcher() != closer, c.changed != 0);
  }
}

TEST_F(PitchingChange, PositionPlayerAtPitcherIsReplaced) {
  // A pinch hitter batted for the pitcher: a fielder now stands at 1.
  const i32 bench = home_.Bench(1);
  for (i32 floorEnergy : {25, 24}) {
    ClearBoxScore();
    Put(HOME, 1, bench, 9);
    Line(HOME, bench);
    Situation({0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    // Every other pitcher is far below the floor, leaving first + 6 as the only possible reliever.
    // At 25 he just qualifies, at 24 he does not.
    for (i32 id = home_.first + 1; id <= home_.first + 8; ++id) SetEnergy(HOME, id, 10);
    SetEnergy(HOME, home_.first + 6, floorEnergy);
    // Draws of 99 fail against any chance below 100, so the change comes from a non-pitcher
    // standing at position 1 and not from a lucky roll.
    NextPlayPercents({99, 99});
    EXPECT_EQ(SubScreen_AiConsiderPitchingChange(HOME), 1) << floorEnergy;
    // A return of 1 therefore does not prove that the lineup changed: with no reliever at the
    // floor, the same man still stands at position 1.
    EXPECT_EQ(Pitcher(), floorEnergy >= 25 ? home_.first + 6 : bench) << "no reliever: the change is still decided";
  }
}

TEST_F(PitchingChange, CountedInningInNineAndSevenInningGames) {
  // A middle reliever with a 1-3 run lead in counted inning 9 and a whole
  // inning pitched is taken out at once; in counted inning 8 only by
  // trouble (none here).
  const i32 middle = home_.first + 6;
  struct Case {
    i32 scheduled, visitorHalves;
    int changed;
  };
  // The counted inning is the real one plus nine minus the scheduled length: in a seven-inning
  // game the 7th counts as 9 and the 6th as 8. A scheduled length of 0 shifts nothing, so the 9th
  // stays the 9th.
  const Case cases[] = {{9, 9, 1}, {9, 8, 0}, {7, 7, 1}, {7, 6, 0}, {0, 9, 1}};
  for (const Case& c : cases) {
    ClearBoxScore();
    Put(HOME, 1, middle, 9);
    WriteLE32(pregame_ + PREGAME_OFFSET_INNINGS, static_cast<u32>(c.scheduled));
    GameStatsTeam* b = GStats_GetTeamBlock(VISITORS);
    // Only the number of halves is set; the runs stay 0 from ClearBoxScore, so the home side's 2
    // is the whole lead. The home block says one inning, which shows that the inning comes from
    // the batting side's block.
    b->inning = c.visitorHalves;
    SetInnings(HOME, {2});
    PitcherLine(HOME, middle, 15, 0, 0, 0, 1, 0);
    // The second draw of 0 would pass any trouble chance above 0. One inning without hits or runs
    // scores 3 in counted inning 9, which gives chance 0, so the changes expected here cannot come
    // from the trouble roll.
    NextPlayPercents({99, 0});
    EXPECT_EQ(SubScreen_AiConsiderPitchingChange(HOME), c.changed) << c.scheduled << " " << c.visitorHalves;
  }
}

// ---- Batting ----
TEST_F(SubsTest, PowerOrContactPinchHitter) {
  // Bench 1 hits for power, bench 2 for average; the rest rate 0 (never
  // taken); the catcher on the bench (bench 0) is never a pinch hitter.
  const ClubIds& c = visitor_;
  for (i32 k = 0; k < 6; ++k) {
    PlayerRecord* r = Rec(VISITORS, c.Bench(k));
    for (u32 at : {PR_CONTACT_VS_L, PR_CONTACT_VS_R, PR_BAT_10_VS_L, PR_BAT_10_VS_R}) PR_SetI8(r, at, 0);
  }
  PlayerRecord* power = Rec(VISITORS, c.Bench(1));
  PR_SetI8(power, PR_BAT_10_VS_L, 90);
  PR_SetI8(power, PR_BAT_10_VS_R, 90);
  PR_SetI8(power, PR_CONTACT_VS_L, 10);
  PR_SetI8(power, PR_CONTACT_VS_R, 10);
  PlayerRecord* contact = Rec(VISITORS, c.Bench(2));
  PR_SetI8(contact, PR_CONTACT_VS_L, 90);
  PR_SetI8(contact, PR_CONTACT_VS_R, 90);
  PR_SetI8(contact, PR_BAT_10_VS_L, 10);
  PR_SetI8(contact, PR_BAT_10_VS_R, 10);
  // His 100 against right-handers is better than either candidate's rating, so he would be chosen
  // in every row if catchers were considered.
  PR_SetI8(Rec(VISITORS, c.Bench(0)), PR_BAT_10_VS_R, 100);
  PR_SetI8(Rec(VISITORS, c.Bench(0)), PR_CONTACT_VS_R, 100);
  PR_SetI8(Rec(VISITORS, c.Hitter()), PR_POSITION, 1);  // the spare hitter out of the way
  struct Case {
    const char* what;
    i32 lead, outs;
    bool runnerOnFirst, runnerOnSecond;
    bool power;
  };
  // When behind, power is wanted if one home run ties the game: down 2 with one man on, it brings
  // in exactly two. Down 3 with the bases empty it does not, so the contact hitter is sent.
  const Case cases[] = {
      {"down 1, nobody on", -1, 0, false, false, true},
      {"down 3, nobody on", -3, 0, false, false, false},
      {"down 2, one on", -2, 0, false, true, true},
      {"tied, runner on first", 0, 0, true, false, true},
      {"ahead, runner on second", 2, 1, false, true, false},
      {"tied, empty, two outs", 0, 2, false, false, true},
      {"tied, empty, one out", 0, 1, false, false, false},
  };
  for (const Case& k : cases) {
    ClearBoxScore();
    // The previous row's pinch hitter took over position 7, so the original batter has to be put
    // back first.
    Put(VISITORS, 7, c.Fielder(7), 6);
    if (k.runnerOnFirst) Runners(VISITORS, {{1, c.Fielder(2)}});
    if (k.runnerOnSecond) Runners(VISITORS, {{2, c.Fielder(2)}});
    const PlayerRecord* chosen = SubScreen_AiPinchHit(VISITORS, Rec(VISITORS, c.Fielder(7)), k.lead, k.outs, 1);
    EXPECT_EQ(Id(chosen), k.power ? c.Bench(1) : c.Bench(2)) << k.what;
    EXPECT_EQ(IdAtPosition(VISITORS, 7), Id(chosen)) << k.what << ": he takes the batter's position";
  }
}

TEST_F(SubsTest, PitcherAtBatIsHitForOnlyWithAReliever) {
  const ClubIds& c = visitor_;
  PR_SetI8(Rec(VISITORS, c.Bench(3)), PR_CONTACT_VS_R, 70);
  struct Case {
    const char* what;
    i32 stamina, energy, earned;
    i32 inning, lead;
    bool relieverRested;
    bool hitFor;
  };
  // The first and last rows differ only in the relievers' energy, which shows that even a pitcher
  // due to be hit for stays in when nobody can follow him. For the pressure row, a tie in the 8th
  // gives 8 - 0 = 8, against 3 for a tie in the 3rd.
  const Case cases[] = {
      {"stamina 0 (no division)", 0, 100, 0, 3, 0, true, true},
      {"stamina 20, energy below 1", 20, 99, 0, 3, 0, true, true},
      {"stamina 20, full energy", 20, 100, 0, 3, 0, true, false},
      {"stamina 80, fresh, early", 80, 80, 0, 3, 0, true, false},
      {"six earned runs", 80, 80, 6, 3, 0, true, true},
      {"starter under pressure (Q 8)", 80, 80, 0, 8, 0, true, true},
      {"no reliever above the floor", 0, 100, 0, 3, 0, false, false},
  };
  for (const Case& k : cases) {
    ClearBoxScore();
    Put(VISITORS, 1, c.Starter(1), 9);
    PlayerRecord* p = Rec(VISITORS, c.Starter(1));
    PR_SetI8(p, PR_STAMINA, k.stamina);
    PR_SetI8(p, PR_ENERGY, k.energy);
    PitcherLine(VISITORS, c.Starter(1), 50, k.earned, 3, 0, 3, 0);
    for (i32 id = c.first + 1; id <= c.first + 8; ++id) SetEnergy(VISITORS, id, k.relieverRested ? 80 : 10);
    // The batting place is counted from 0, so 8 finds the pitcher whom Put gave order 9.
    SubScreen_AiConsiderPinchHitter(VISITORS, 8, k.lead, k.inning, 0);
    EXPECT_EQ(IdAtPosition(VISITORS, 1) != c.Starter(1), k.hitFor) << k.what;
  }
}

TEST_F(SubsTest, WeakHitterLateIsHitFor) {
  const ClubIds& c = visitor_;
  PR_SetI8(Rec(VISITORS, c.Bench(3)), PR_CONTACT_VS_R, 70);
  PR_SetI8(Rec(VISITORS, c.Bench(3)), PR_BAT_10_VS_R, 70);
  struct Case {
    i32 contact, inning, lead;
    bool hitFor;
  };
  // Q = I - D + N / 2 must reach 11 and the contact rating fall below 35.
  const Case cases[] = {{20, 9, -2, true}, {20, 9, -1, false}, {50, 9, -3, false}, {34, 10, -1, true}};
  // With nobody on base Q is just the inning minus the lead: 9 + 2 = 11 reaches the limit and 9 +
  // 1 = 10 does not. The third row has Q 12 but a contact rating of 50, and the last passes both
  // tests with 11 and 34.
  for (const Case& k : cases) {
    ClearBoxScore();
    Put(VISITORS, 4, c.Fielder(4), 3);
    PlayerRecord* b = Rec(VISITORS, c.Fielder(4));
    PR_SetI8(b, PR_CONTACT_VS_R, k.contact);  // energy 80: the condition factor is 1
    // Confirms that the adjusted rating equals the raw one. Otherwise the row with 34 would not
    // sit just below the limit of 35.
    ASSERT_EQ(StatsDB_GetAdjustedRating(b, 0, 1, 1, 1), k.contact);
    SubScreen_AiConsiderPinchHitter(VISITORS, 2, k.lead, k.inning, 0);
    EXPECT_EQ(IdAtPosition(VISITORS, 4) != c.Fielder(4), k.hitFor) << k.contact << " " << k.inning << " " << k.lead;
  }
}

TEST_F(SubsTest, PinchRunnerRollAndRunnerChoice) {
  const ClubIds& c = visitor_;
  // The fastest available man: bench 4; bench 5 faster but already used.
  for (i32 k = 0; k < 6; ++k) PR_SetI8(Rec(VISITORS, c.Bench(k)), PR_BAT_RATING_2, 30);
  PR_SetI8(Rec(VISITORS, c.Bench(4)), PR_BAT_RATING_2, 50);
  PR_SetI8(Rec(VISITORS, c.Bench(5)), PR_BAT_RATING_2, 99);
  PR_SetI8(Rec(VISITORS, c.Hitter()), PR_BAT_RATING_2, 30);
  for (i32 p = 2; p <= 9; ++p) PR_SetI8(Rec(VISITORS, c.Fielder(p)), PR_BAT_RATING_2, 40);
  // The ranges are computed again once the last speed is written, before the normalized ratings
  // are read below.
  StatsDB_ComputeRatingRanges();
  const i32 slow = c.Fielder(3), other = c.Fielder(5);
  struct Case {
    const char* what;
    i32 inning, lead, outs;
    std::vector<std::pair<i32, i32>> runners;
    i32 replaced;  // id expected out; -1 none considered
  };
  // Two runs down with one man on, his run would still leave the side one short, so nobody is sent
  // in. With second and third occupied neither man is replaced, although the row is otherwise like
  // the one with first and second.
  const Case cases[] = {
      {"8th, tied, runner on first", 8, 0, 1, {{1, slow}}, slow},
      {"9th, down 1, runner on second", 9, -1, 0, {{2, slow}}, slow},
      {"first and second: the runner on second", 9, -1, 2, {{1, other}, {2, slow}}, slow},
      {"second and third: nobody", 9, -1, 2, {{2, other}, {3, slow}}, -1},
      {"7th: too early", 7, 0, 1, {{1, slow}}, -1},
      {"ahead: no", 9, 1, 1, {{1, slow}}, -1},
      {"down 2 with one on: not the tying run", 9, -2, 1, {{1, slow}}, -1},
  };
  for (const Case& k : cases) {
    for (bool succeed : {true, false}) {
      ClearBoxScore();
      Put(VISITORS, 3, slow, 2);
      Put(VISITORS, 5, other, 4);
      // Without this line bench 5, with a speed of 99, would be picked ahead of bench 4.
      Line(VISITORS, c.Bench(5));
      Runners(VISITORS, k.runners);
      StandIn_ClearLog();
      ClearHudPair();
      gGame.drawCount = 0;
      i32 chance = 0;
      if (k.replaced >= 0) {
        // The chance is worked out from the same normalized speeds the decision uses, so the
        // injected draw can sit exactly on its edge whatever the ratings come to.
        chance = SubScreen_AiPinchRunChance(StatsDB_GetNormalizedRating(Rec(VISITORS, k.replaced), 2, 1, 1, 1),
                                            StatsDB_GetNormalizedRating(Rec(VISITORS, c.Bench(4)), 2, 1, 1, 1),
                                            k.outs, k.inning);
        ASSERT_GT(chance, 0) << k.what;
        // With a chance of 47, a draw of 46 succeeds, while 147 becomes 47 after the modulo and
        // fails. The added 100 also shows that the modulo is applied.
        NextGameDraw(succeed ? chance - 1 : chance + 100);  // the roll is taken modulo 100
        // A chance of 100 or more cannot fail, so there is no failing case to test.
        if (!succeed && chance >= 100) continue;
      }
      SubScreen_AiConsiderPinchRunner(VISITORS, k.lead, k.inning, k.outs);
      // Counting the logged draws tells a roll that failed from one never made; the lineup looks
      // the same in both cases.
      EXPECT_EQ(PinchRunDraws(), k.replaced >= 0 ? 1 : 0) << k.what;
      const bool made = k.replaced >= 0 && succeed;
      if (k.replaced >= 0) {
        const i32 position = k.replaced == slow ? 3 : 5;
        EXPECT_EQ(IdAtPosition(VISITORS, position), made ? c.Bench(4) : k.replaced) << k.what << " " << succeed;
      }
      EXPECT_EQ(HudIn() >= 0 ? 1 : 0, made ? 1 : 0) << k.what;
      if (made) {
        EXPECT_EQ(HudOut(), k.replaced) << k.what;
        EXPECT_EQ(HudIn(), c.Bench(4)) << k.what;
      }
    }
  }
}

TEST_F(SubsTest, CheckSubstitutionsCountsTheInningFromTheScheduledLength) {
  // In a seven-inning game the 6th is counted as the 8th: the pinch-run
  // roll is taken; in a nine-inning game it is not.
  const ClubIds& c = visitor_;
  for (i32 p = 2; p <= 9; ++p) PR_SetI8(Rec(VISITORS, c.Fielder(p)), PR_BAT_RATING_2, 10);
  PR_SetI8(Rec(VISITORS, c.Bench(4)), PR_BAT_RATING_2, 95);
  StatsDB_ComputeRatingRanges();
  struct Case {
    i32 scheduled, inning, draws;
  };
  // The seven-inning game adds two: its 6th counts as the 8th and rolls, its 5th counts as the 7th
  // and is too early.
  const Case cases[] = {{9, 6, 0}, {7, 6, 1}, {9, 8, 1}, {7, 5, 0}};
  for (const Case& k : cases) {
    ClearBoxScore();
    WriteLE32(pregame_ + PREGAME_OFFSET_INNINGS, static_cast<u32>(k.scheduled));
    gGameStats.inning = k.inning;
    gGameStats.outs = 1;
    Runners(VISITORS, {{1, c.Fielder(3)}});
    gGame.drawCount = 0;
    // Only whether the roll is made matters here, so the draw is just a fixed value and its
    // outcome is not checked.
    NextGameDraw(99);
    SubScreen_AiCheckSubstitutions(VISITORS, 0, 1);
    EXPECT_EQ(PinchRunDraws(), k.draws) << k.scheduled << " " << k.inning;
    gGame.drawCount = 0;
    SubScreen_AiCheckSubstitutions(VISITORS, 0, 0);
    EXPECT_EQ(PinchRunDraws(), 0) << "the quick simulation's flag 0: no pinch runner";
  }
}

// ---- Breaks in play, unfit players, defence ----
TEST_F(SubsTest, UnfitPlayerReplacedBySlot) {
  // The visitors bat; the home side fields.
  const ClubIds& h = home_;
  const ClubIds& v = visitor_;
  // Home bench: bench 2 rates best at second base (field 152), bench 5 best
  // at first (151).
  for (i32 k = 0; k < 6; ++k) {
    PlayerRecord* r = Rec(HOME, h.Bench(k));
    PR_SetI8(r, PR_FIELD_RATING_1, 40);
    PR_SetI8(r, PR_FIELD_RATING_2, 40);
    PR_SetI8(r, PR_FIELD_RATING_5, 40);
  }
  PR_SetI8(Rec(HOME, h.Hitter()), PR_POSITION, 1);  // out of the way
  PR_SetI8(Rec(HOME, h.Bench(2)), PR_FIELD_RATING_1, 90);
  PR_SetI8(Rec(HOME, h.Bench(2)), PR_PROFICIENCY + 1, 100);
  // The proficiency entries start with the catcher, so the index is the position minus two: second
  // base, 4, is entry 2. His rating of 95 beats bench 2's 90, but the 10 here keeps him from being
  // chosen there.
  PR_SetI8(Rec(HOME, h.Bench(5)), PR_PROFICIENCY + 2, 10);  // poor at second
  PR_SetI8(Rec(HOME, h.Bench(5)), PR_FIELD_RATING_1, 95);
  // Visitors' bench: bench 4 fastest; bench 1 the best hitter.
  for (i32 k = 0; k < 6; ++k) PR_SetI8(Rec(VISITORS, v.Bench(k)), PR_BAT_RATING_2, 20);
  PR_SetI8(Rec(VISITORS, v.Bench(4)), PR_BAT_RATING_2, 95);
  PR_SetI8(Rec(VISITORS, v.Bench(1)), PR_CONTACT_VS_R, 99);
  PR_SetI8(Rec(VISITORS, v.Bench(1)), PR_BAT_10_VS_R, 99);
  struct Case {
    const char* what;
    i32 slot, side, id, position;
    i32 expect;  // -1 none
  };
  // The pitcher's row expects the long man because SetUp leaves a tie in the 1st, which is class
  // 1. His energy of 5 would rule him out in SubScreen_AiChooseReliever, but an unfit pitcher has
  // to be replaced by someone.
  const Case cases[] = {
      {"pitcher: by class and energy, no floor", FIELDSLOT_PITCHER, HOME, h.Starter(1), 1, h.first + 5},
      {"second baseman: best rated at second", FIELDSLOT_SECOND_BASE, HOME, h.Fielder(4), 4, h.Bench(2)},
      {"batter: a pinch hitter", FIELDSLOT_BATTER, VISITORS, v.Fielder(6), 6, v.Bench(1)},
      {"runner on second: the fastest", FIELDSLOT_RUNNER_SECOND, VISITORS, v.Fielder(8), 8, v.Bench(4)},
      {"slot 13: nothing", 13, VISITORS, v.Fielder(9), 9, -1},
  };
  for (const Case& c : cases) {
    for (i32 id = h.first + 1; id <= h.first + 8; ++id) SetEnergy(HOME, id, 5);  // all below the floor
    Player p{};
    p.record = Rec(c.side, c.id);
    p.fieldSlot = static_cast<i8>(c.slot);
    // The batting side is passed in every row, even for the home fielders; the field slot tells
    // which side has to make the change.
    const PlayerRecord* in = SubScreen_AiReplaceUnfitPlayer(VISITORS, &p);
    EXPECT_EQ(Id(in), c.expect) << c.what;
    EXPECT_EQ(IdAtPosition(c.side, c.position), c.expect >= 0 ? c.expect : c.id) << c.what;
  }
}

TEST_F(SubsTest, PendingChangesAtABreak) {
  const ClubIds& v = visitor_;
  const ClubIds& h = home_;
  for (i32 k = 0; k < 6; ++k) PR_SetI8(Rec(VISITORS, v.Bench(k)), PR_BAT_RATING_2, 20);
  PR_SetI8(Rec(VISITORS, v.Bench(3)), PR_BAT_RATING_2, 90);
  gGame.inning = 9;  // normalized 9 with a tie: class 4, the closer
  // One call changes both sides: the runner's replacement comes from the batting side's bench, the
  // new pitcher from the other side's staff.
  SubScreen_AiApplyPendingChanges(VISITORS, Rec(VISITORS, v.Fielder(2)), Rec(HOME, h.Starter(1)));
  EXPECT_EQ(IdAtPosition(VISITORS, 2), v.Bench(3));
  EXPECT_EQ(IdAtPosition(HOME, 1), h.first + 8);
  EXPECT_EQ(HudIn(), v.Bench(3)) << "the runner is announced, the pitcher not";
  // Unlike SubScreen_AiConsiderPitchingChange, this path replaces the pitcher without asking for
  // the pitching-change presentation.
  EXPECT_EQ(gGame.presentationRequests & GAME_PRESENT_PITCHING_CHANGE, 0u);
}

TEST_F(SubsTest, DefensiveReplacementNeedsTenPercentBetter) {
  const ClubIds& h = home_;
  PlayerRecord* fielder = Rec(HOME, h.Fielder(6));
  PR_SetI8(fielder, PR_FIELD_RATING_3, 50);
  PR_SetI8(fielder, PR_ENERGY, 100);
  struct Case {
    i32 best;  // the bench's best throwing rating (shortstop proficiency 100, energy 100)
    int made;
  };
  // The fielder's 50 plus ten percent is 55, and the bench player must be above that: 55 is not
  // enough, 56 is. Full energy on both sides keeps condition out of the comparison.
  const Case cases[] = {{55, 0}, {56, 1}, {40, 0}};
  for (const Case& c : cases) {
    // Undoes the replacement of the row with 56; otherwise bench 3 would still be at shortstop
    // when the last row runs.
    Put(HOME, 6, h.Fielder(6), 5);
    StandIn_ClearLog();
    ClearHudPair();
    for (i32 k = 0; k < 6; ++k) {
      PlayerRecord* r = Rec(HOME, h.Bench(k));
      PR_SetI8(r, PR_ENERGY, 100);
      PR_SetI8(r, PR_FIELD_RATING_3, k == 3 ? c.best : 10);
    }
    PR_SetI8(Rec(HOME, h.Hitter()), PR_FIELD_RATING_3, 10);
    EXPECT_EQ(SubScreen_AiDefensiveReplacement(HOME, fielder), c.made) << c.best;
    EXPECT_EQ(IdAtPosition(HOME, 6), c.made ? h.Bench(3) : h.Fielder(6)) << c.best;
    EXPECT_EQ(HudIn() >= 0 ? 1 : 0, c.made) << c.best;
  }
}

TEST_F(SubsTest, BenchHittersAndZivAzuz) {
  EXPECT_EQ(SubScreen_HasBenchHitter(VISITORS), 1);
  // Everyone not a pitcher used (a line each): none left.
  Line(VISITORS, visitor_.Hitter());
  // With the spare hitter already used, these lines take the last six non-pitchers out. The home
  // side has no lines and keeps its hitters, so the count is made for each side separately.
  for (i32 k = 0; k < 6; ++k) Line(VISITORS, visitor_.Bench(k));
  EXPECT_EQ(SubScreen_HasBenchHitter(VISITORS), 0);
  EXPECT_EQ(SubScreen_HasBenchHitter(HOME), 1);

  // Nothing acts in Ziv Azuz.
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  Put(HOME, 1, home_.first + 8, 9);
  // Nine earned runs and nine hits against a reliever make a strong case for a change, so the 0
  // below comes from the game mode and not from a quiet situation.
  PitcherLine(HOME, home_.first + 8, 40, 9, 9, 3, 1, 5);
  const i32 before = Rand_GetIndex(&gRandPlay);
  EXPECT_EQ(SubScreen_AiConsiderPitchingChange(HOME), 0);
  // The unchanged position shows that the mode is checked before any roll, so the play generator's
  // sequence is not disturbed.
  EXPECT_EQ(Rand_GetIndex(&gRandPlay), before);
  EXPECT_EQ(SubScreen_AiDefensiveReplacement(HOME, Rec(HOME, home_.Fielder(6))), 0);
  EXPECT_EQ(IdAtPosition(HOME, 1), home_.first + 8);
}

}  // namespace
