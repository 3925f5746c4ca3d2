// The batter-on-base scene over the routing's small game with a tone-voiced
// disc: which lines each hit speaks, in order, with the box score, the
// field slots, the pitch and the ball's notes set directly and the
// commentary's draws set through its generator's state.
#include <cstring>
#include <vector>

#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/on_base_lines.h"
#include "commentary/selectors.h"
#include "selector_fixture.h"
#include "sound/audio_route.h"

namespace {

using Ids = std::vector<i32>;

// The numbers are a first id and a count, so 6450 with 220 reaches 6669. An id that a test expects
// has to lie in one of these ranges; a new expectation outside them needs a wider row.
constexpr const char* kOnBaseSceneTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 n\n"
    "lines 4 1 N\n"
    "lines 3235 31 p\n"
    "lines 5700 200 h\n"
    "lines 6130 20 s\n"
    "lines 6450 220 b\n"
    "lines 6912 13 x\n";

// Landing zones: 30 in none of the sets; 38 set A, 41 G, 45 C, 48 E, 51 H,
// 53 D, 54 B, 59 I, 61 D, 62 F, 63/64 J.
constexpr u32 kNoSet = 30;

// SetUp builds a plain hit in the top of the fifth, one out, scoreless, with the values that call
// up special lines set to quiet ones: a starting pitcher, a slow batter, a pitch kind and a
// landing zone without lines, and five team hits. Each test then changes what its own lines depend
// on, so a new special line may need another quiet value here.
class OnBaseScene : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kOnBaseSceneTexts);
    MountOwnDisc(disc);
    League({61, 62, 63, 64, 65});
    fielding_.side = 1;
    pitcher_ = Put(&fielding_, 1, FIELDSLOT_PITCHER);
    pitcher_->record = Record(61);
    PR_SetI8(pitcher_->record, PR_STAFF_ROLE, 'S');
    PR_SetI8(pitcher_->record, PR_THROWS, 'R');
    batter_ = Put(&batting_, 4, FIELDSLOT_BATTER);
    batter_->record = Record(62);
    PR_SetI8(batter_->record, PR_POSITION, 6);
    PR_SetI8(batter_->record, PR_BAT_RATING_2, 50);
    PR_SetI16(batter_->record, PR_STOLEN_BASES, 0);
    pitcherLine_ = AddLine(1, pitcher_->record);
    batterLine_ = AddLine(0, batter_->record);
    pitcherLine_->b[GPL_STARTED] = 1;
    gGameStats.fieldingBlock = GStats_BlockOffset(GStats_GetTeamBlock(1));
    gGameStats.runsOnPlay = 0;
    // The resets come before the notes set below, which they would otherwise wipe out.
    Comment_ResetPitchNotes();
    Comment_ResetBallInPlayNotes();
    gBallInPlayNotes.contactA = 3;  // a fly ball
    Audio_GetRoutingState()->contactB = kNoSet;
    Audio_GetRoutingState()->pitchA = 9;  // no pitch-kind line
    gLastCalledPitch = -1;
    batterLine_->b[GPL_HITS] = 1;
    // Inning has to run before Score and TeamHits, which use the half to pick the batting side and
    // the inning to pick the column they write.
    Inning(5, 0, 1);
    Score(0, 0);
    TeamHits(5);
    Quiet();
  }
  static void Inning(i32 inning, i32 half, i32 outs) {
    gGame.inning = inning;
    gGame.half = half;
    gGame.outs = outs;
    for (i32 side = 0; side < 2; ++side) GStats_GetTeamBlock(side)->inning = inning > 9 ? inning : 9;
  }
  // The game's runs and hits, all in an inning before the current one (the
  // second when the first is on), so this inning and the rule tables' runs
  // on this pitch show none.
  static i32 Earlier() { return gGame.inning == 1 ? 1 : 0; }
  // Picks its column through Earlier(): in the first inning the runs go to index 1, later to index
  // 0, so they add to the total but not to the current inning. It overwrites one column per side
  // and leaves the others, so a test that changes innings clears the old ones first.
  static void Score(u8 batting, u8 fielding) {
    const i32 side = gGame.half == 1 ? 1 : 0;
    GStats_GetTeamBlock(side)->innings[Earlier()].c[IL_RUNS] = batting;
    GStats_GetTeamBlock(1 - side)->innings[Earlier()].c[IL_RUNS] = fielding;
  }
  static void TeamHits(u8 n) { GStats_GetTeamBlock(gGame.half == 1 ? 1 : 0)->innings[Earlier()].c[IL_HITS] = n; }
  static InningLine& ThisInning() { return GStats_GetTeamBlock(gGame.half == 1 ? 1 : 0)->innings[gGame.inning - 1]; }
  static void Count(i32 balls, i32 strikes) {
    gGame.balls = balls;
    gGame.strikes = strikes;
  }
  static void Landed(u32 zone) { Audio_GetRoutingState()->contactB = zone; }
  static void Pitch(u32 kind) { Audio_GetRoutingState()->pitchA = kind; }
  void BatsLeft(bool left) { batter_->batter->batsLeftNow = left ? 1 : 0; }
  // Field slots of the runners after the play, bit n - 1 for base n.
  void OnField(u32 mask) {
    for (i32 base = 1; base <= 3; ++base)
      if (mask & (1u << (base - 1))) Runner(base);
  }
  // The commentary's generator set so its next draw is (not) below 2 of 4.
  static void NextDraw(bool low) {
    // Tries states from 1 upward until the first draw falls on the wanted side. Testing a state
    // uses up its draw, so the state is set again before returning. Call this right before
    // Scene(), as a draw in between would move the generator on.
    for (u64 state = 1;; ++state) {
      Lib_RandSetState(state);
      if ((Lib_Rand() % 4 < 2) == low) {
        Lib_RandSetState(state);
        return;
      }
    }
  }
  // Waiting for quiet on both sides keeps lines from an earlier scene out of this list and this
  // scene's lines out of the next. Each heard text is one letter followed by the line id, so the
  // first character is cut off before the number is read.
  Ids Scene() {
    Quiet();
    CommentSel_BatterOnBaseScene();
    Ids ids;
    for (const std::string& s : Lines()) ids.push_back(std::stoi(s.substr(1)));
    Quiet();
    return ids;
  }
  Player* pitcher_ = nullptr;
  Player* batter_ = nullptr;
  GamePlayerLine* pitcherLine_ = nullptr;
  GamePlayerLine* batterLine_ = nullptr;
};

TEST_F(OnBaseScene, AStatisticsLineIsAllThatIsSaid) {
  NotePlayOverKind(1);
  Inning(9, 0, 2);
  // One team hit in the ninth means that this single is the first. The bounce and the bunt contact
  // set below would each bring a line of their own, which shows that the statistics line ends the
  // scene.
  TeamHits(1);
  gBallInPlayNotes.bounceOutOfPark = 1;
  gBallInPlayNotes.contactA = 0;
  EXPECT_EQ(Scene(), (Ids{5798})) << "the no-hitter broken up, over the ground-rule double and the bunt";
  gGameBats[0].broken = 1;
  EXPECT_EQ(Scene(), (Ids{6924})) << "a broken bat comes before the rule tables";
}

TEST_F(OnBaseScene, AGroundRuleDoubleByTheRunnersOnTheField) {
  NotePlayOverKind(5);
  gBallInPlayNotes.bounceOutOfPark = 1;
  const struct {
    u32 runners;
    i32 id;
  } cases[] = {{0, 6624}, {1, 6625}, {2 | 4, 6627}, {1 | 4, 6626}, {2, 6626}};
  for (const auto& c : cases) {
    // OnField adds runners but takes none away, so the three slots are emptied first; this relies
    // on the slots for first, second and third being adjacent.
    std::memset(&gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST], 0, sizeof(Player*) * 3);
    OnField(c.runners);
    EXPECT_EQ(Scene(), (Ids{c.id})) << "runners " << c.runners;
  }
}

// Contact kind 0: at most one line about the runners at the pitch start,
// and nothing after it, not even a long at-bat's line.
TEST_F(OnBaseScene, ABuntSpeaksOfTheRunnersAtThePitchStart) {
  NotePlayOverKind(1);
  // Nine pitches are enough for the long at-bat line, so the rows that expect nothing also show
  // that a bunt stops the scene before that step.
  batter_->batter->pitches.count = 9;
  gBallInPlayNotes.contactA = 0;
  Player* runner = Put(&batting_, 7);
  const struct {
    u32 atStart;  // bit n - 1: a runner on base n at the pitch start
    i32 outs, runs;
    Ids said;
  } cases[] = {
      {0, 1, 0, {6455}},    {4, 1, 0, {6457}},    {4, 1, 1, {}},  {1, 0, 0, {6456}},
      {1 | 4, 2, 0, {6461}}, {2, 2, 0, {6460}},   {2, 2, 1, {}},  {4, 2, 0, {6461}},
  };
  for (const auto& c : cases) {
    // One player stands in for the runner on any base, since these cases turn on which entries are
    // filled. With a runner on third and one out the line is 6457, but a run noted on the play
    // silences it.
    for (i32 b = 0; b < 3; ++b) gCommentPitchNotes.runnersAtStart[b] = (c.atStart >> b) & 1 ? runner : nullptr;
    gGame.outs = c.outs;
    gCommentPitchNotes.runScoredNote = c.runs;
    EXPECT_EQ(Scene(), c.said) << "runners " << c.atStart << ", " << c.outs << " out(s), runs " << c.runs;
  }
}

TEST_F(OnBaseScene, ALongAtBatOnAnEvenDraw) {
  NotePlayOverKind(1);
  batter_->batter->pitches.count = 7;
  NextDraw(true);
  EXPECT_EQ(Scene(), (Ids{6600}));
  NextDraw(false);
  EXPECT_NE(Scene(), (Ids{6600}));
  // Seven pitches is the threshold: at six, even the favorable draw does not bring the line.
  batter_->batter->pitches.count = 6;
  NextDraw(true);
  EXPECT_NE(Scene(), (Ids{6600}));
}

TEST_F(OnBaseScene, TheFirstHitLateGoesForExtraBases) {
  NotePlayOverKind(7);
  const struct {
    i32 inning, outs, id;
  } cases[] = {{4, 0, 6601}, {5, 2, 6601}, {6, 1, 6602}, {7, 0, 6603}, {8, 1, 6604},
               {9, 0, 6605}, {9, 1, 6606}, {9, 2, 6607}, {11, 0, 6608}};
  for (const auto& c : cases) {
    Inning(c.inning, 1, c.outs);
    // The cases all lie past the first inning, so Score writes index 0; clearing both columns also
    // removes anything left in index 1.
    std::memset(GStats_GetTeamBlock(0)->innings, 0, sizeof(InningLine) * 2);
    std::memset(GStats_GetTeamBlock(1)->innings, 0, sizeof(InningLine) * 2);
    Score(4, 5);
    TeamHits(0);  // the box score has not counted it yet: no first-hit rule speaks
    NextDraw(true);
    EXPECT_EQ(Scene(), (Ids{c.id})) << "inning " << c.inning;
  }
}

// Late hits off a pitcher who did not start, by the lead after the hit and
// the runs it scored; a run in the 8th leaving his side five behind is 6587.
TEST_F(OnBaseScene, LateHitsOffARelieverByTheLeadAndTheRuns) {
  pitcherLine_->b[GPL_STARTED] = 0;
  pitcherLine_->b[GPL_BATTERS_FACED] = 1;
  const struct {
    // The kinds in these rows go in fours by the type of hit, with zero to three runs inside each
    // four: 1 to 4 are singles, 5 to 8 doubles and 9 to 12 triples. Kind 7 is thus a two-run
    // double, and the runs column has to agree with it. The lead is the batting side's, counted
    // after those runs.
    i32 inning, kind, lead, runs, id;
  } cases[] = {
      {8, 2, -5, 1, 6587},  {7, 1, -1, 0, 6583},  {7, 5, 2, 0, 6643},  {7, 2, 3, 1, 6588},   {7, 6, 5, 1, 6648},
      {7, 3, 2, 2, 6584},   {7, 7, 0, 2, 6645},   {7, 4, -1, 3, 6586}, {7, 3, -2, 2, 6586},  {7, 2, -2, 1, 6587},
      {7, 12, -3, 3, 6646}, {7, 10, -3, 1, 6647}, {7, 8, -4, 3, 6647}, {10, 11, -1, 2, 6646},
  };
  for (const auto& c : cases) {
    Inning(c.inning, 0, 1);
    std::memset(GStats_GetTeamBlock(0)->innings, 0, sizeof(InningLine) * 2);
    std::memset(GStats_GetTeamBlock(1)->innings, 0, sizeof(InningLine) * 2);
    // The box score holds unsigned counts, so a deficit is built from a base of ten: a lead of -5
    // becomes 5 runs against 10.
    Score(static_cast<u8>(10 + c.lead), 10);
    TeamHits(5);
    NotePlayOverKind(c.kind);
    gGameStats.runsOnPlay = static_cast<i8>(c.runs);
    EXPECT_EQ(Scene(), (Ids{c.id})) << "kind " << c.kind << ", lead " << c.lead << ", runs " << c.runs;
  }
  pitcherLine_->b[GPL_BATTERS_FACED] = 2;
  Inning(8, 0, 1);
  NotePlayOverKind(2);
  EXPECT_NE(Scene(), (Ids{6587})) << "his second time through the order";
}

TEST_F(OnBaseScene, ASingleThatBreaksAScorelessTie) {
  NotePlayOverKind(2);
  gGameStats.runsOnPlay = 1;
  const struct {
    i32 inning, half, id;
  } cases[] = {{1, 0, 6575}, {2, 1, 6576}, {6, 0, 6577}, {8, 1, 6578}, {12, 0, 6579}, {12, 1, 6580}, {9, 0, 6579}};
  for (const auto& c : cases) {
    Inning(c.inning, c.half, 1);
    // The first case, in inning 1, puts its run at index 1 for side 0. Left there, it would make
    // the second case, in the bottom of inning 2, a 1-1 game instead of a lead of 1-0, and the
    // tie-breaking line would not fit.
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 2);
    Score(1, 0);
    TeamHits(5);
    EXPECT_EQ(Scene(), (Ids{c.id})) << "inning " << c.inning << " half " << c.half;
  }
}

TEST_F(OnBaseScene, RunsOnTheFirstRunnerAndTheFirstRunsOfTheGame) {
  Player* runner = Put(&batting_, 7);
  const struct {
    const char* what;
    i32 kind, inning, half;
    u8 batting, fielding;
    i32 playRuns;
    u8 firstRunnerOn;  // the base the runner from first stands on now, 0 none
    Ids said;
  } cases[] = {
      {"two-run single, the game's first runs", 3, 4, 0, 2, 0, 2, 0, {6581}},
      {"two-run single in a top half", 3, 8, 0, 5, 1, 2, 0, {6582}},
      {"one-run single, the runner from first scored", 2, 5, 0, 3, 1, 1, 4, {6143}},
      {"RBI double in the first", 6, 1, 0, 1, 0, 1, 0, {6635}},
      {"RBI double in the fourth", 6, 4, 1, 1, 0, 1, 0, {6636}},
      {"RBI double in the eighth", 6, 8, 0, 1, 0, 1, 0, {6637}},
      {"RBI double in the tenth, top", 6, 10, 0, 1, 0, 1, 0, {6638}},
      {"RBI double in the ninth, bottom", 6, 9, 1, 1, 0, 1, 0, {6639}},
      {"RBI double, the runner from first scored", 6, 5, 0, 4, 2, 1, 4, {6144}},
      {"two-run double, first runs, third inning", 7, 3, 0, 2, 0, 2, 0, {6640}},
      {"two-run double, first runs, seventh", 7, 7, 0, 2, 0, 2, 0, {6641}},
      {"three-run double, first runs", 8, 6, 1, 3, 0, 3, 0, {6642}},
      {"single, the runner from first to third, late and tied", 1, 7, 0, 2, 2, 0, 3, {6141}},
      {"single, the runner from first to third, late and one behind", 1, 8, 1, 2, 3, 0, 3, {6142}},
      {"single, the runner from first to third", 1, 3, 0, 2, 3, 0, 3, {6139}},
  };
  for (const auto& c : cases) {
    Inning(c.inning, c.half, 1);
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 2);
    Score(c.batting, c.fielding);
    TeamHits(5);
    NotePlayOverKind(c.kind);
    gGameStats.runsOnPlay = static_cast<i8>(c.playRuns);
    // Base 4 means that the runner from first has scored and 3 that he stopped at third. For 0 the
    // pitch-start entry is emptied as well, so the scene finds no runner from first to talk about.
    runner->runner->baseOn = c.firstRunnerOn;
    gCommentPitchNotes.runnersAtStart[0] = c.firstRunnerOn ? runner : nullptr;
    EXPECT_EQ(Scene(), c.said) << c.what;
  }
}

// The fastball lines end the scene, even when the ball landed in no class;
// other pitches go on to the single's tail.
TEST_F(OnBaseScene, SinglesByThePitchAndWhereTheBallLanded) {
  NotePlayOverKind(1);
  // One plate appearance makes the batter the leadoff man, so 6563 at the end of a list shows that
  // the scene reached the tail. Its absence in the fastball rows shows that they stopped earlier.
  ThisInning().c[IL_PLATE_APPEARANCES] = 1;  // the tail would say 6563 (tied)
  const struct {
    const char* what;
    u32 pitch;
    i32 balls, strikes;
    // The rows with kNoSet + 8 use zone 38, which is in set A; kNoSet alone is the zone without a
    // class.
    u32 zone;
    bool left;
    char throws;
    // A cell of the pitch grid, or -1 for no call. Cell 6 is in column 1, inside to a
    // right-hander; cell 8 is in column 3, which mirrored for a left-hander is also column 1, so
    // both rows speak of an inside call.
    i32 lastCalled;
    Ids said;
  } cases[] = {
      {"fastball 1-1, no class", 0, 1, 1, kNoSet, false, 'R', 12, {}},
      {"fastball 0-0, left side", 0, 0, 0, 38, false, 'R', -1, {6497}},
      {"fastball 0-0, center", 0, 0, 0, 41, true, 'R', -1, {6498}},
      {"fastball 0-0, right side", 0, 0, 0, 45, false, 'R', -1, {6499}},
      {"fastball 2-0, left side", 0, 2, 0, 62, false, 'R', -1, {6500}},
      {"fastball 1-1, pulled by a right-hander, the last call inside", 0, 1, 1, 38, false, 'R', 6, {6523}},
      {"fastball 1-1, a left-hander the other way, the last call inside", 0, 1, 1, 38, true, 'R', 8, {6519}},
      {"fastball 2-1, a right-hander the other way, the last call away", 0, 2, 1, 59, false, 'R', 13, {6533}},
      {"fastball 1-1 to center, no call", 0, 1, 1, 63, false, 'R', -1, {6538}},
      {"3-1 count", 0, 3, 1, 38, false, 'R', -1, {6507}},
      {"0-2 count", 2, 0, 2, 38, false, 'R', -1, {6508}},
      {"slider, same side", 1, 1, 1, kNoSet + 8, false, 'R', -1, {6517, 6563}},
      {"slider, other side", 1, 1, 1, kNoSet + 8, true, 'R', -1, {6518, 6563}},
      {"knuckleball, two left-handers", 5, 1, 1, kNoSet + 8, true, 'L', -1, {6509, 6563}},
      {"cut fastball", 8, 1, 1, kNoSet + 8, true, 'R', -1, {6514, 6563}},
      {"curveball 0-0, right side", 2, 0, 0, 53, false, 'R', -1, {6505, 6563}},
      {"curveball 0-0, no class", 2, 0, 0, kNoSet, false, 'R', -1, {6563}},
      {"curveball 1-2, a left-hander pulls it, the last call over the middle", 2, 1, 2, 51, true, 'R', 7, {6548, 6563}},
      {"an infield single goes to the tail", 0, 1, 1, 12, false, 'R', -1, {6563}},
  };
  for (const auto& c : cases) {
    Pitch(c.pitch);
    Count(c.balls, c.strikes);
    Landed(c.zone);
    BatsLeft(c.left);
    PR_SetI8(pitcher_->record, PR_THROWS, c.throws);
    gLastCalledPitch = c.lastCalled;
    EXPECT_EQ(Scene(), c.said) << c.what;
  }
}

TEST_F(OnBaseScene, TheSinglesTail) {
  NotePlayOverKind(1);
  // Kind 9 has no pitch line, so what is heard comes from the tail alone.
  Pitch(9);
  const struct {
    const char* what;
    i32 inning, half, outs;
    u8 plateAppearances, batting, fielding;
    u32 onField;
    i32 playRuns;
    Ids said;
  } cases[] = {
      {"first batter of the game", 1, 0, 0, 1, 0, 0, 0, 0, {6559}},
      {"leading off the fifth, three behind", 5, 0, 1, 1, 0, 3, 0, 0, {6561}},
      {"leading off the sixth, two ahead", 6, 1, 0, 1, 2, 0, 0, 0, {6564}},
      {"leading off the fourth, four ahead: nothing fits", 4, 0, 0, 1, 4, 0, 0, 0, {}},
      {"leading off the eighth, one behind", 8, 1, 0, 1, 2, 3, 0, 0, {6569}},
      {"two outs in the eighth, tied", 8, 0, 2, 3, 1, 1, 0, 0, {6572}},
      {"one out in the third", 3, 0, 1, 2, 0, 0, 0, 0, {6594}},
      {"runners on, nobody out, scoreless", 3, 0, 0, 2, 0, 0, 1, 0, {6596}},
      {"runners on, nobody out, the single's run the only one", 3, 1, 0, 2, 1, 0, 1, 1, {6597}},
      {"runners on, nobody out, two runs the only ones", 3, 1, 0, 2, 2, 0, 2, 2, {6598}},
  };
  for (const auto& c : cases) {
    std::memset(&gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST], 0, sizeof(Player*) * 3);
    Inning(c.inning, c.half, c.outs);
    // Nine innings are cleared here, not two, because the plate appearances go into the current
    // inning, as late as the eighth, and would otherwise stay in the box score. The clearing has
    // to come before Score, TeamHits and the plate appearances.
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 9);
    Score(c.batting, c.fielding);
    TeamHits(5);
    ThisInning().c[IL_PLATE_APPEARANCES] = c.plateAppearances;
    OnField(c.onField);
    gGameStats.runsOnPlay = static_cast<i8>(c.playRuns);
    EXPECT_EQ(Scene(), c.said) << c.what;
  }
  // The batter himself: a runner, then a pitcher.
  Inning(3, 0, 0);
  for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 9);
  Score(0, 0);
  TeamHits(5);
  ThisInning().c[IL_PLATE_APPEARANCES] = 2;
  // Both limits have to be met: a rating of 81 with 15 steals brings the line, and the same rating
  // with 14 does not.
  PR_SetI8(batter_->record, PR_BAT_RATING_2, 81);
  PR_SetI16(batter_->record, PR_STOLEN_BASES, 15);
  EXPECT_EQ(Scene(), (Ids{6566})) << "a fast man who steals";
  PR_SetI16(batter_->record, PR_STOLEN_BASES, 14);
  PR_SetI8(batter_->record, PR_POSITION, 1);
  EXPECT_EQ(Scene(), (Ids{6593})) << "the pitcher";
  PR_SetI8(batter_->record, PR_POSITION, 6);
  // With the steals one short and the position no longer pitcher, neither line about the batter
  // fits and the scene stays silent.
  EXPECT_EQ(Scene(), (Ids{}));
}

TEST_F(OnBaseScene, DoublesByTheInningAndWhereTheBallLanded) {
  NotePlayOverKind(5);
  OnField(1);  // a runner on third from first: the bases are not empty
  const struct {
    u32 zone;
    bool left;
    // The side he bats from picks between two lines for one zone: 38 gives 6610 for a left-hander
    // and 6609 for a right-hander. 6623 is the fallback, for kNoSet and also for zone 41.
    i32 id;
  } cases[] = {{38, true, 6610}, {38, false, 6609}, {54, false, 6611}, {48, true, 6614}, {56, false, 6613},
               {64, false, 6615}, {58, true, 6616}, {51, true, 6618}, {59, false, 6617}, {61, false, 6619},
               {53, true, 6620}, {45, true, 6622}, {45, false, 6621}, {kNoSet, false, 6623}, {41, true, 6623}};
  for (const auto& c : cases) {
    Landed(c.zone);
    BatsLeft(c.left);
    NextDraw(false);
    EXPECT_EQ(Scene(), (Ids{c.id})) << "zone " << c.zone;
  }
  // The bases empty and no run yet in the inning: by the outs.
  std::memset(&gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST], 0, sizeof(Player*) * 3);
  // The zone is still 41 from the last case, which gave 6623 with a runner on; with the bases
  // empty the outs decide instead, from 6649 for none to 6651 for two.
  for (i32 outs = 0; outs < 3; ++outs) {
    gGame.outs = outs;
    EXPECT_EQ(Scene(), (Ids{6649 + outs}));
  }
  OnField(1);
  // Inning does not rewrite the box score, so the five hits from SetUp, stored at index 0, now
  // count as hits of the current inning. The runner set just above keeps the bases-empty lines
  // away.
  Inning(1, 0, 1);
  pitcherLine_->b[GPL_BATTERS_FACED] = 1;
  EXPECT_EQ(Scene(), (Ids{6628})) << "the first inning, first time through";
}

TEST_F(OnBaseScene, TriplesByTheBallparkAndWhereTheBallLanded) {
  NotePlayOverKind(9);
  // A line about the batter-runner was spoken on the play, so the play-kind
  // line (one draw in four) stays out of the way of the landing's lines.
  gCommentPitchNotes.batterRunnerLineFlag = 1;
  const struct {
    i32 ballpark;
    u32 zone;
    bool left;
    i32 id;
  } cases[] = {{8, kNoSet, false, 5714}, {4, 59, true, 5716},  {12, 56, false, 5715}, {26, 65, false, 5712},
               {4, 38, true, 6655},      {0, 38, false, 6660}, {0, 63, false, 6661},  {0, 64, true, 6657},
               {0, 53, true, 6658},      {0, 45, false, 6663}, {0, kNoSet, true, 6659}};
  for (const auto& c : cases) {
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = c.ballpark;
    Landed(c.zone);
    BatsLeft(c.left);
    EXPECT_EQ(Scene(), (Ids{c.id})) << "ballpark " << c.ballpark << " zone " << c.zone;
  }
  settings_.word[GAMESETTINGS_WORD_BALLPARK] = 0;
  NotePlayOverKind(12);
  gGameStats.runsOnPlay = 3;
  for (i32 outs = 0; outs < 3; ++outs) {
    gGame.outs = outs;
    EXPECT_EQ(Scene(), (Ids{6652 + outs}));
  }
  // The outs are still two from the loop, where this triple gave 6654; the runner and the filled
  // bases now turn it into 6664.
  OnField(1);
  Bases(1 | 2 | 4);
  EXPECT_EQ(Scene(), (Ids{6664}));
}

TEST_F(OnBaseScene, NoHitNoLinesBeyondTheFirstSteps) {
  // Nine pitches and a low draw gave a single its long at-bat line, so silence here shows that
  // kinds 0, 13 and 16 end the scene before that step.
  batter_->batter->pitches.count = 9;
  for (i32 kind : {0, 13, 16}) {
    NotePlayOverKind(kind);
    NextDraw(true);
    EXPECT_EQ(Scene(), (Ids{})) << "kind " << kind;
  }
  NotePlayOverKind(0);
  // The ground-rule double is tested ahead of the hit kind, so it speaks even for kind 0; with no
  // runners on the field the line is 6624.
  gBallInPlayNotes.bounceOutOfPark = 1;
  EXPECT_EQ(Scene(), (Ids{6624}));
}

TEST_F(OnBaseScene, TheTwoOutSceneFlagPutsItsLineFirst) {
  NotePlayOverKind(2);
  Score(2, 1);
  ThisInning().c[IL_PLATE_APPEARANCES] = 1;
  // The flag adds a line without replacing the rest: 6134 comes first, then 6564, the leadoff line
  // for a side that is ahead. It is a global, so it is put back to 0 before the second scene.
  gTwoOutSceneFlag = 1;
  EXPECT_EQ(Scene(), (Ids{6134, 6564}));
  gTwoOutSceneFlag = 0;
  EXPECT_EQ(Scene(), (Ids{6564}));
}

TEST_F(OnBaseScene, TheLastCalledPitchsColumn) {
  const struct {
    i32 cell;
    u32 mirror;
    i32 column;
  } cases[] = {{0, 0, 0}, {6, 0, 1}, {6, 1, 3}, {24, 0, 4}, {24, 1, 0}, {-1, 0, -1}, {25, 1, -1}};
  // The grid has five cells to a row, so the column is the remainder by five, and mirroring takes
  // it from 4: cell 6 is in column 1, or 3 when mirrored, and cell 24 in column 4, or 0. Cells -1
  // and 25 lie outside 0 to 24 and give -1.
  for (const auto& c : cases) {
    gLastCalledPitch = c.cell;
    EXPECT_EQ(Comment_LastPitchColumn(c.mirror), c.column) << c.cell;
  }
}

}  // namespace
