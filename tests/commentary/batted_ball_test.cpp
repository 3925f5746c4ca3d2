// The ball in play: the batted-ball call at the predicted flight (foul,
// home-run, broken-bat and zone lines), the fair-ball, home-run and wall
// calls, and the catch, hit-by-pitch and brush-back lines, over the
// routing's small game with a tone-voiced disc.
#include <cmath>
#include <functional>

#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "play/ai.h"
#include "selector_fixture.h"
#include "sound/audio_route.h"
#include "sound/comment_listeners.h"

namespace {

using Ids = std::vector<i32>;

constexpr const char* kBattedBallTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 n\n"
    "lines 4 1 N\n"
    "lines 809 5 h\n"
    "lines 861 523 f\n"
    "lines 1481 3 r\n"
    "lines 1562 4 u\n"
    "lines 2247 33 k\n"
    "lines 2355 30 o\n"
    "lines 3270 155 z\n"
    "lines 6665 17 p\n"
    "lines 7088 1 q\n"
    "lines 7430 18 s\n"
    "lines 7456 1 c\n"
    "lines 7474 1 c\n"
    "lines 7932 18 w\n"
    "lines 8352 4 b\n"
    "lines 9245 33 y\n"
    "clip 1661 cf\n"
    "clips 12326 3 of\n"
    "clip 12337 if\n";

// Radians per degree, pi / 180. Test tables give landing headings in degrees, while some ball
// fields take radians.
constexpr f32 kDeg = 0.017453292f;

// A landing point at a heading (degrees from the first-base line) and a
// distance.
Vec3 Toward(f32 heading, f32 distance) {
  // Heading 0 runs along +x (the first-base line) and 90 along +y (the third-base line), so 45 is
  // dead centre. A negative y or a negative x is therefore foul ground: Toward(92, 330) has x of
  // about -11.5 ft, just outside the third-base line.
  return Vec3{distance * std::cos(heading * kDeg), distance * std::sin(heading * kDeg), 0.0f};
}

// Fixture for calls on a ball in play. A test calls Fresh, writes ball events and notes straight
// into the globals, fixes the generator's next draw where a draw matters, runs one selector and
// compares the ids from Said with the expected ones.
class BallInPlay : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // Static, so the disc is built from the text table once and the same object is mounted for
    // each test in the process.
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kBattedBallTexts);
    MountOwnDisc(disc);
    Fresh();
  }
  // A new play: notes, the call flag, the events and the ball cleared.
  void Fresh() {
    // Fresh itself leaves the score, the bases, the outs, the ballpark and the routing state
    // alone. A test that changes one of those sets it for each case or puts it back at the end, or
    // the value leaks into its next case.
    Comment_ResetPitchNotes();
    gBatterBattedFlag = 0;
    // state[1] becomes 1 once a call has been made, and a second prediction then stays silent.
    // Without this reset the second case of a loop would say nothing.
    PlayCmts_Instance()->state[0] = PlayCmts_Instance()->state[1] = 0;
    // Hit keeps a landing that is already recorded, so a landing left from the previous case would
    // silently replace the new one.
    std::memset(gBallEvents, 0, sizeof gBallEvents);
    gBall = Ball{};
    gGameBats[0].broken = 0;
    Quiet();
  }
  // The commentary generator's next draw made to pass a test.
  static void NextDraw(const std::function<bool(i32)>& wanted) {
    // Tries seeds from 0 upward until the first draw satisfies the test, then seeds again with the
    // same value, because the trial draw has already used that number up. A condition that no draw
    // can meet would loop forever.
    for (u64 s = 0;; ++s) {
      Lib_RandSetState(s);
      if (wanted(Lib_Rand())) {
        Lib_RandSetState(s);
        return;
      }
    }
  }
  // The line variant 0 or 1 (1 on draws ending in 8 or 9).
  static void NextVariant(i32 variant) {
    NextDraw([variant](i32 r) { return (r % 10 < 8 ? 0 : 1) == variant; });
  }
  // The sample is the event's time along the flight, and its order against other events matters: a
  // wall touch at 90 comes before a landing at 100 and so is on the fly.
  static void Event(i32 slot, const Vec3& point, i32 sample) {
    gBallEvents[slot] = BallEvent{BALL_EVENT_EXACT, sample, point};
  }
  // A flight out of the park over the fence at the landing's heading.
  static void OverTheFence(f32 heading) {
    // The crossing point is 380 ft out and 50 ft up at sample 150, ahead of the usual landing at
    // sample 200, so the ball leaves the park before it comes down.
    Vec3 p = Toward(heading, 380.0f);
    p.z = 50.0f;
    Event(BALL_EVENT_HOME_RUN, p, 150);
  }
  // Contact of a kind, then the predicted flight: first landing at the
  // point (sample 200), the zone and height mark handed over.
  static void Hit(u32 kind, i32 zone, const Vec3& landing, i32 height, i32 variant = 0) {
    // The contact has to be noted before the call, which copies its kind and zone into the
    // ball-in-play notes.
    Comment_NoteContact(kind, static_cast<u32>(zone));
    // A landing the test placed beforehand wins, and the landing argument is then ignored. That is
    // why several tests pass {} for it.
    if (gBallEvents[BALL_EVENT_LANDING].state == BALL_EVENT_EMPTY) Event(BALL_EVENT_LANDING, landing, 200);
    // Seeded as the last step before the selector, so that nothing else can use up the chosen
    // draw.
    NextVariant(variant);
    CommentSel_OnBattedBall(0, 0, zone, height);
  }
  // The contact's speed value and launch angle (degrees).
  static void Contact(f32 speedValue, f32 angle) {
    // The two numbers share the landingZone array: element 1 holds the speed value as it is,
    // element 0 the launch angle in radians. An angle of -21 degrees is stored as about -0.367.
    gBall.landingZone[1] = speedValue;
    gBall.landingZone[0] = angle * kDeg;
  }
  // The lead is seen from the batting side, which is side 1 when half is 1 and side 0 otherwise.
  // Nine innings of both sides are cleared and the whole margin goes into the first inning:
  // Score(1, 9, -1) gives side 0 one run in the first, so side 1 bats in the ninth one run behind.
  static void Score(i32 half, i32 inning, i32 lead) {
    gGame.half = half;
    gGame.inning = inning;
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 9);
    const i32 batting = half == 1 ? 1 : 0;
    if (lead > 0) Runs(batting, 1, static_cast<u8>(lead));
    if (lead < 0) Runs(1 - batting, 1, static_cast<u8>(-lead));
  }
  // Turns the fixture's strings into numbers, lines positive and raw clips negative: "L982"
  // becomes 982 and "C1661" becomes -1661. Reading also empties the queue, so a second Said
  // returns just what was spoken since the first.
  Ids Said() {
    Ids ids;
    for (const std::string& s : SelectorTest::Said()) ids.push_back(s[0] == 'L' ? std::stoi(s.substr(1)) : -std::stoi(s.substr(1)));
    Quiet();
    return ids;
  }
};

// ---------------------------------------------------------------------------
// The batted-ball call
// ---------------------------------------------------------------------------

// Lines by kind, zone and flight: the zone tables of flies and grounders,
// their near-line rows and the double-play lines.
TEST_F(BallInPlay, ZoneLinesByKindAndFlight) {
  struct Case {
    const char* what;
    u32 kind;
    i32 zone;
    f32 heading;  // of the landing
    i32 height;
    f32 speed, angle;  // the contact's speed value and launch angle
    bool runnerOnFirst;
    i32 outs;
    Ids said;
  };
  const Case cases[] = {
      {"high fly to short centre", 3, 41, 45, 80, 20, 30, false, 0, {982}},
      {"low fly to the same zone", 4, 41, 45, 60, 20, 30, false, 0, {879}},
      {"height 61 is a high fly", 3, 30, 88, 61, 20, 30, false, 0, {3285}},
      {"high fly near the line", 3, 45, 0.01f, 90, 20, 30, false, 0, {3288}},
      {"high fly off the line: no zone line, the kind line", 3, 45, 20, 90, 20, 30, false, 0, {2255}},
      {"hard liner, soft", 6, 22, 85, 20, 20, 10, false, 0, {7440}},
      {"hard liner, hard", 6, 22, 85, 20, 24, 10, false, 0, {1102}},
      {"hard liner to zone 14: no hard line, the kind line", 6, 14, 45, 20, 24, 10, false, 0, {2252}},
      {"low liner up the middle", 6, 16, 45, 10, 24, 10, false, 0, {3300}},
      {"liner, same either way", 6, 38, 85, 20, 10, 10, false, 0, {1073}},
      {"grounder, table A", 5, 11, 85, 5, 17, -21, false, 0, {1295}},
      {"grounder, 17 but not steep: table B", 5, 11, 85, 5, 17, -19, false, 0, {1235}},
      {"grounder, table E at 10", 5, 11, 85, 5, 10, 0, false, 0, {1208}},
      {"grounder, table E: zone 3 says nothing, the kind line", 5, 3, 45, 5, 10, 0, false, 0, {2247}},
      {"grounder, table C at 31.5", 5, 22, 85, 5, 31.5f, 0, false, 0, {1257}},
      {"grounder, table D", 5, 22, 85, 5, 31.6f, 0, false, 0, {1279}},
      {"grounder, double-play chance", 5, 19, 30, 5, 25, 0, true, 1, {3351}},
      {"grounder, two outs: no double play", 5, 19, 30, 5, 25, 0, true, 2, {1263}},
      {"grounder, no runner on first", 5, 19, 30, 5, 25, 0, false, 0, {1263}},
      {"grounder near the line, table D", 5, 4, 0.01f, 5, 40, 0, false, 0, {1289}},
      {"bunt", 0, 3, 45, 5, 5, 0, false, 0, {1319}},
  };
  // A blank player will do, since the case stores its address or null to say whether first base
  // was occupied at the start of the pitch.
  Player runner{};
  for (const Case& c : cases) {
    Fresh();
    gCommentPitchNotes.runnersAtStart[0] = c.runnerOnFirst ? &runner : nullptr;
    gGame.outs = c.outs;
    Contact(c.speed, c.angle);
    Hit(c.kind, c.zone, Toward(c.heading, 120), c.height);
    EXPECT_EQ(Said(), c.said) << c.what;
    // Hit seeds variant 0 here, so a variant of 1 shows that the zone tables had nothing and the
    // call moved on to the kind line. The three ids listed are the kind lines that appear in this
    // table.
    EXPECT_EQ(gBallInPlayNotes.lineVariant, c.said == Ids{2255} || c.said == Ids{2252} || c.said == Ids{2247} ? 1 : 0)
        << c.what;
  }
  gGame.outs = 0;
}

TEST_F(BallInPlay, TheCallFillsTheNotes) {
  // This value and the two below it are deliberately stale, so that the zeros expected further
  // down prove the call clears them and does not merely leave them untouched.
  gCommentPitchNotes.playNote = 3;
  gCommentPitchNotes.stealCallState = 2;
  gDeepFly.said = 1;
  Contact(20, 30);
  // The landing is 3 ft from the third-base line and 200 ft up it: the distance is sqrt(9 + 40000)
  // = 200.0225 and the heading atan(200 / 3) = 89.14 degrees.
  Hit(4, 41, Vec3{3.0f, 200.0f, 0.0f}, 70);
  const BallInPlayNotes& n = gBallInPlayNotes;
  EXPECT_EQ(n.contactA, 4u);
  EXPECT_EQ(n.contactB, 41u);
  EXPECT_EQ(n.kind, 4u);
  EXPECT_EQ(n.landingZone, 41);
  EXPECT_EQ(n.heightMark, 70);
  EXPECT_NEAR(n.landingDistance, 200.0225f, 1e-3f);
  EXPECT_NEAR(n.landingHeading, 89.14f, 1e-2f);
  EXPECT_EQ(n.nearLine, 1u) << "3 ft inside the third-base line";
  EXPECT_EQ(gCommentPitchNotes.playNote, 0);
  EXPECT_EQ(gCommentPitchNotes.stealCallState, 0);
  EXPECT_EQ(gCommentPitchNotes.ballInPlayNote, 1);
  EXPECT_EQ(gDeepFly.said, 0);
  EXPECT_EQ(gDeepFly.contactKind, 4);
  EXPECT_EQ(Comment_GetContactKind(), 4);
  Comment_ResetPitchNotes();
  EXPECT_EQ(Comment_GetContactKind(), 0) << "a new pitch forgets the contact";
}

// A second prediction in the play finds the call flag and says nothing;
// the variant drawn as 1 takes the kind line, which zones 68 and 70 skip.
TEST_F(BallInPlay, OneCallPerPlayAndTheGenericLine) {
  Contact(20, 30);
  Hit(3, 41, Toward(45, 200), 80);
  EXPECT_EQ(Said(), (Ids{982}));
  EXPECT_EQ(PlayCmts_Instance()->state[1], 1u);
  // There is no Fresh in between, so the call flag set by the first prediction is still 1 and the
  // same ball stays silent.
  Hit(3, 41, Toward(45, 200), 80);
  EXPECT_TRUE(Said().empty()) << "the second event 28";

  const struct {
    u32 kind;
    i32 zone;
    Ids said;
  } cases[] = {{5, 11, {2247}}, {6, 22, {2252}}, {4, 41, {2268}}, {3, 41, {2255}}, {0, 3, {1319}}};
  for (const auto& c : cases) {
    Fresh();
    Contact(20, 30);
    // Variant 1 passes over the zone tables, so zone 22 gives 2252 here where variant 0 gives a
    // hard-liner line. The bunt keeps 1319 under either variant.
    Hit(c.kind, c.zone, Toward(45, 200), 80, 1);
    EXPECT_EQ(Said(), c.said) << "kind " << c.kind << " zone " << c.zone;
    EXPECT_EQ(gBallInPlayNotes.lineVariant, 1);
    EXPECT_EQ(PlayCmts_Instance()->state[1], 1u);
  }
  // Zones 68 and 70 lie in foul ground, so the kind line leaves them alone;
  // a high fly's zone 70 has a clip of its own.
  Fresh();
  // Calls the helper directly to read its answer: 0 means it queued nothing, 1 that it spoke.
  EXPECT_EQ(Comment_BattedBallKindLine(5, 68), 0);
  EXPECT_EQ(Comment_BattedBallKindLine(3, 70), 0);
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(Comment_HighFlyLine(70), 1);
  EXPECT_EQ(Said(), (Ids{-1661}));
}

TEST_F(BallInPlay, ABrokenBatSpeaksByKindButABuntGoesOn) {
  const struct {
    u32 kind;
    i32 zone;
    Ids said;
  } cases[] = {{6, 22, {8355}}, {3, 41, {8354}}, {4, 41, {8353}}, {5, 11, {8352}}, {0, 3, {1319}}};
  for (const auto& c : cases) {
    Fresh();
    // Set after Fresh, which mends the bat. With the bat broken, kinds 3 to 6 get one line each
    // whatever the zone would offer, while kind 0 carries on to its usual 1319.
    gGameBats[0].broken = 1;
    Contact(20, -25);
    Hit(c.kind, c.zone, Toward(45, 100), 40);
    EXPECT_EQ(Said(), c.said) << "kind " << c.kind;
  }
}

TEST_F(BallInPlay, HomeRunFlightsByDistanceHeadingAndSituation) {
  struct Case {
    const char* what;
    i32 half, inning, lead, runners;  // runners on base, from first
    f32 heading, distance;
    Ids said;
  };
  // The walk-off lines need the bottom of the ninth, a drive long enough (449 ft fails, 451 ft
  // passes) and a side not yet ahead that the homer puts in front. The batter counts as a run: one
  // down with a runner on first scores two and wins, two down with the same runner only ties and
  // falls back to 1166.
  const Case cases[] = {
      {"440 ft to dead centre in the seventh", 0, 7, 0, 0, 45, 440, {1166}},
      {"the same drive wins a tie game in the bottom of the ninth, 451 ft", 1, 9, 0, 0, 45, 451, {2273}},
      {"449 ft is not enough for the walk-off line", 1, 9, 0, 0, 45, 449, {1166}},
      {"one down: a solo drive only ties", 1, 9, -1, 0, 45, 460, {1166}},
      {"one down with a runner on wins it", 1, 9, -1, 1 << 0, 45, 460, {2273}},
      {"two down with one on only ties", 1, 9, -2, 1 << 0, 45, 460, {1166}},
      {"ahead already", 1, 9, 1, 0, 45, 460, {1166}},
      {"the top of the ninth", 0, 9, 0, 0, 45, 460, {1166}},
      {"walk-off down the left-field line", 1, 9, 0, 0, 81, 460, {2270}},
      {"walk-off down the right-field line", 1, 9, 0, 0, 8, 460, {2279}},
      {"deep down the left-field line", 0, 3, 0, 0, 86, 431, {1161}},
      {"deep down the right-field line", 0, 3, 0, 0, 3, 431, {3385}},
      {"short to left", 0, 3, 0, 0, 70, 400, {1178}},
      {"short to right centre", 0, 3, 0, 0, 30, 400, {1186}},
  };
  for (const Case& c : cases) {
    Fresh();
    Score(c.half, c.inning, c.lead);
    Bases(static_cast<u32>(c.runners));
    Event(BALL_EVENT_LANDING, Toward(c.heading, c.distance), 200);
    OverTheFence(c.heading);
    Hit(3, 120, Toward(c.heading, c.distance), 120);
    EXPECT_EQ(Said(), c.said) << c.what;
    // The flag records that the flight was already called as a home run. CommentSel_HomeRunCall
    // stays silent when it finds it set.
    EXPECT_EQ(gBatterBattedFlag, 1) << c.what;
  }
  Bases(0);
}

// A landing behind a foul line is called as a foul, even when the flight
// also leaves the park; a foul-zone landing over the fence in fair ground
// is a home run.
TEST_F(BallInPlay, AFoulLandingGoesOnlyThroughTheFoulPath) {
  // y is -0.05 ft at x = 290, a heading of about -0.01 degrees, so the ball is foul by a hair
  // although the fence crossing below is at a fair 10 degrees.
  Event(BALL_EVENT_LANDING, Vec3{290.0f, -0.05f, 0.0f}, 200);
  OverTheFence(10);
  // The landing event alone is not enough: the answer stays 0 until the batted-ball call has
  // handed over a zone.
  EXPECT_EQ(Comment_IsFoulLanding(), 0) << "no zone yet";
  Hit(6, 53, {}, 30);
  EXPECT_EQ(Said(), (Ids{2375})) << "a liner 200-300 ft, heading below 0";
  EXPECT_EQ(gBallInPlayNotes.foulCallNote, 2);
  EXPECT_EQ(gBatterBattedFlag, 0);

  Fresh();
  // This landing is also outside the line, by about 11.5 ft, but it comes with zone 89 and a fence
  // crossing at 80 degrees, and is called as a home run.
  Event(BALL_EVENT_LANDING, Toward(92, 330), 200);
  OverTheFence(80);
  Hit(3, 89, {}, 90);
  EXPECT_EQ(Said(), (Ids{1177})) << "zone 89 over the fence in fair ground";
}

TEST_F(BallInPlay, FoulFlightsBySwingZoneHeightAndReach) {
  struct Case {
    const char* what;
    u32 kind;
    i32 zone;
    f32 heading, distance;
    i32 height;
    i32 landingSample;
    bool swingStyle0;  // the batter offered with swing style 0
    f32 ballHeading;   // radians
    Ids said;
  };
  // The first rows step across limits one at a time: height 59 against 60, and landing sample 59
  // against 200, where the early landing sends the call to the swing table. Reach and side matter
  // too: at zone 54 a high fly 250 ft out speaks at heading 90.5 (2355) but not at -0.5, where 320
  // ft does (2364).
  const Case cases[] = {
      {"foul fly, height 60, heading 100, zone 74", 3, 74, 100, 120, 60, 200, false, 0, {938}},
      {"the same, height 59: the low list", 3, 74, 100, 120, 59, 200, false, 0, {938}},
      {"height 60 in zone 70: the high list", 3, 70, -20, 120, 60, 200, false, 0, {1044}},
      {"low list, zone 98", 4, 98, -100, 320, 30, 200, false, 0, {959}},
      {"foul grounder to the first-base side", 5, 70, -5, 60, 3, 200, false, 0.5f, {1562}},
      {"foul grounder to the third-base side", 5, 68, 95, 60, 3, 200, false, 1.6f, {1565}},
      {"landing early: the swing table, no match", 3, 74, 100, 120, 60, 59, false, 0, {2384}},
      {"landing early, swing style 0, ball to the right side", 3, 74, 100, 120, 60, 59, true, 0.2f, {3373}},
      {"landing early, swing style 0, ball to the left side", 3, 74, 100, 120, 60, 59, true, 1.2f, {3376}},
      {"behind the plate, low: the zone line behind", 4, 66, 170, 80, 40, 200, false, 0, {1071}},
      {"behind the plate, high, the high list", 4, 91, 170, 80, 80, 200, false, 0, {1054}},
      {"behind the plate, high, a zone with nothing of its own", 4, 97, 170, 80, 80, 200, false, 0, {1052}},
      {"high foul fly to the side, 250 ft left: nothing", 3, 97, -30, 250, 80, 200, false, 0, {}},
      {"high list by zone", 3, 84, 100, 310, 80, 200, false, 0, {1038}},
      {"a foul liner, right, short", 6, 68, 95, 150, 10, 200, false, 0, {2367}},
      {"a foul liner behind", 6, 66, 170, 100, 10, 200, false, 0, {2383}},
      {"a foul liner beyond 300 ft to the right", 6, 54, 90.5f, 360, 10, 200, false, 0, {2378}},
      {"a low foul pop in play, fair zone: nothing", 3, 54, -0.5f, 100, 30, 200, false, 0, {}},
      {"a high foul fly in play, 250 ft right", 3, 54, 90.5f, 250, 80, 200, false, 0, {2355}},
      {"a high foul fly in play, 250 ft left: none", 3, 54, -0.5f, 250, 80, 200, false, 0, {}},
      {"a high foul fly in play, 320 ft left", 3, 54, -0.5f, 320, 80, 200, false, 0, {2364}},
      {"a foul grounder always takes the grounder line", 5, 54, -0.5f, 360, 3, 200, false, 0, {1562}},
  };
  Player* batter = Put(&batting_, 4, FIELDSLOT_BATTER);
  for (const Case& c : cases) {
    Fresh();
    // With no swing offered the swing table finds no match and the early landing gives 2384. With
    // one offered, the ball's heading picks the line: 0.2 radians (about 11 degrees) gives 3373
    // and 1.2 (about 69 degrees) gives 3376.
    batter->batter->offered = c.swingStyle0 ? 1 : 0;
    batter->batter->swingKind = 0;
    gBall.launchHeading = c.ballHeading;
    // Placed here and not left to Hit, which would put the landing at sample 200 and lose the
    // early cases.
    Event(BALL_EVENT_LANDING, Toward(c.heading, c.distance), c.landingSample);
    Hit(c.kind, c.zone, {}, c.height);
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(gBallInPlayNotes.foulCallNote, c.said.empty() ? 0 : 2) << c.what;
  }
  // Into the stands (the ball comes below 4 ft over no field surface): the
  // swing table decides; the reach lines have their own into-the-stands ids.
  Fresh();
  batter->batter->offered = 0;
  // The point is 30 ft outside the third-base line, and sample 190 comes before the landing at
  // 200. The same ball without this event is the table's first row, which gives 938 in place of
  // 2384.
  Event(BALL_EVENT_BELOW_4FT, Vec3{-30.0f, 100.0f, 3.0f}, 190);
  Event(BALL_EVENT_LANDING, Toward(100, 120), 200);
  Hit(3, 74, {}, 60);
  EXPECT_EQ(Said(), (Ids{2384}));
  EXPECT_EQ(Comment_FoulPopIntoStandsLine(), 1);
  EXPECT_EQ(Comment_FoulFlyLine(), 1);
  EXPECT_EQ(Comment_FoulLinerLine(), 1);
  EXPECT_EQ(Said(), (Ids{947, 1054, 1138}));
}

// ---------------------------------------------------------------------------
// The fair-ball, home-run and wall calls
// ---------------------------------------------------------------------------

class FairBall : public BallInPlay {
 protected:
  void SetUp() override {
    BallInPlay::SetUp();
    batter_ = Put(&batting_, 4, FIELDSLOT_BATTER);
    // Past the 130 ft below which the fair-ball call says nothing. Fresh replaces the whole ball,
    // so a test that calls it again has to set this distance again before expecting a line.
    gBall.distanceFromHome = 200.0f;
  }
  // The frames the batter needs for one base.
  i32 OneBase() {
    // Runs from a point just short of first base to second, so the estimate follows this batter's
    // own speed and the times in Worth stay consistent with the code under test.
    return AI_EstimateFramesToReach(batter_, AI_MOVE_RUN, Vec3{89.375f, 0.625f, 0.0f}, Vec3{90.0f, 90.0f, 0.0f}, 0, 0,
                                    1.0f, 0.0f, 0.0f);
  }
  // The batter out of the box (first base in 100 frames) and the ball that
  // beats him to every base but those of a hit worth `bases` (0-4).
  void Worth(i32 bases) {
    // The batter reaches the bases at 100, 100 + d, 100 + 2d and 100 + 3d frames. The ball is put
    // exactly on the margin at the base the hit is worth and one frame under it elsewhere. For a
    // double that is 99, 80 + d, 94 + 2d and 94 + 3d: the ball beats him to first as well, yet the
    // call answers a double, so the furthest base he makes decides. With 0 he makes none.
    const i32 d = OneBase();
    batter_->runner->progress = 0.5f;
    batter_->framesToBase[0] = 100;
    const i32 t[4] = {100, 100 + d, 100 + 2 * d, 100 + 3 * d};
    const i32 slack[4] = {0, 20, 5, 5};
    for (i32 b = 0; b < 4; ++b)
      gAIState.ballAtBaseFrames[b] = t[b] - slack[b] - (b < bases && (b == bases - 1) ? 0 : 1);
  }
  void CallFair(i32 bases, u32 contactZone) {
    Worth(bases);
    // These tests skip the batted-ball call, so the contact zone is handed over through the
    // routing state.
    Audio_GetRoutingState()->contactB = contactZone;
    CommentSel_FairBallCall();
  }
  Player* batter_ = nullptr;
};

TEST_F(FairBall, TheHitsWorthAndItsLine) {
  struct Case {
    const char* what;
    i32 bases;
    u32 zone;
    f32 heading;  // of the landing
    u32 fieldRunners, boxRunners;  // bit n - 1: base n
    Ids said;
  };
  // Runners are given twice, as a mask for the field slots and a mask for the box score, with bit
  // 0 for first: 6 means second and third. The two are set apart from each other on purpose, which
  // shows a line being chosen from either source.
  const Case cases[] = {
      {"a single", 1, 40, 45, 0, 0, {3397}},
      {"not even a single", 0, 40, 45, 0, 0, {}},
      {"a double into the gap with the bases full", 2, 56, 60, 7, 0, {3415}},
      {"a double into the gap, second and third", 2, 56, 60, 6, 0, {3418}},
      {"a double into the gap, bases empty", 2, 56, 60, 0, 0, {3403}},
      {"a double down the line", 2, 30, 88, 0, 0, {3400}},
      {"a double to deep left", 2, 55, 75, 0, 0, {3406}},
      {"a double to short left centre", 2, 40, 60, 0, 0, {3409}},
      {"a double elsewhere down the line, third", 2, 22, 88, 4, 0, {1357}},
      {"a double elsewhere, second and third in the box score", 2, 28, 20, 0, 6, {1374}},
      {"a triple", 3, 40, 45, 7, 7, {3424}},
      {"all the way home: the runner lines", 4, 40, 45, 0, 2, {1380}},
      {"all the way home down the line", 4, 61, 3, 2, 0, {1360}},
      {"all the way home to zone set K", 4, 48, 60, 0, 4, {1367}},
  };
  Player* runners[3] = {Runner(1), Runner(2), Runner(3)};
  for (const Case& c : cases) {
    Fresh();
    // Fresh does not touch the field slots, so all three are rewritten for each case, with null
    // for an empty base.
    for (i32 b = 1; b <= 3; ++b)
      gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST + b - 1] = c.fieldRunners & (1u << (b - 1)) ? runners[b - 1] : nullptr;
    Bases(c.boxRunners);
    gBall.distanceFromHome = 200.0f;
    gBallInPlayNotes.landingHeading = c.heading;
    CallFair(c.bases, c.zone);
    // Indexed by the hit's worth: nothing is 0, a single 1, a double 5, a triple 9 and all the way
    // home 13. The note is filled in even when no line follows.
    const i32 note[5] = {0, 1, 5, 9, 13};
    EXPECT_EQ(gCommentPitchNotes.predictedHitNote, note[c.bases]) << c.what;
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(gCommentPitchNotes.ballCallNote, c.said.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(PlayCmts_Instance()->state[1], c.said.empty() ? 0u : 1u) << c.what;
  }
  Bases(0);
}

TEST_F(FairBall, NoLineForABallOverTheFenceOrStillShort) {
  Event(BALL_EVENT_LANDING, Toward(45, 300), 100);
  // Sample 150 is later than the landing at 100, so the ball lands in the park first and then
  // leaves it.
  Event(BALL_EVENT_HOME_RUN, Toward(45, 380), 150);
  CallFair(3, 40);
  EXPECT_TRUE(Said().empty()) << "it bounces out of the park";
  EXPECT_EQ(gCommentPitchNotes.predictedHitNote, 9) << "the estimate is kept";
  Fresh();
  gBall.distanceFromHome = 129.9f;
  CallFair(3, 40);
  EXPECT_TRUE(Said().empty()) << "under 130 ft";
  gBall.distanceFromHome = 130.0f;
  // No Fresh is needed before this one: the silent call at 129.9 ft left the call flag at 0, so
  // the 130 ft limit is the one thing that changed.
  CallFair(3, 40);
  EXPECT_EQ(Said(), (Ids{3424}));
}

TEST_F(FairBall, TheHomeRunCallWhenTheFlightSaidNothing) {
  const struct {
    u32 zone;
    i32 flightSpoke;
    Ids said;
  } cases[] = {{106, 0, {1481}}, {115, 0, {1481}}, {125, 0, {1481}}, {107, 0, {1483}}, {106, 1, {}}};
  for (const auto& c : cases) {
    Fresh();
    gBatterBattedFlag = c.flightSpoke;
    Audio_GetRoutingState()->contactB = c.zone;
    CommentSel_HomeRunCall();
    EXPECT_EQ(Said(), c.said) << "zone " << c.zone;
  }
  // A home run whose flight spoke gets no second line; the next batter's
  // does.
  Fresh();
  Event(BALL_EVENT_LANDING, Toward(45, 440), 200);
  OverTheFence(45);
  Audio_GetRoutingState()->contactB = 120;
  Hit(3, 120, {}, 120);
  // Said is read after this event, so the single id 1166 covers both the flight and the home-run
  // call and proves the latter added nothing.
  Route(29, 2, 1);
  EXPECT_EQ(Said(), (Ids{1166}));
  Route(4);
  Route(29, 2, 1);
  EXPECT_EQ(Said(), (Ids{1483}));
}

TEST_F(FairBall, WallRules) {
  struct Case {
    const char* what;
    i32 ballpark;
    f32 heading;  // radians: the wall sector
    bool landing;
    i32 wallSample;  // before the landing (at 100): on the fly
    u32 mark;
    Vec3 ball;
    Ids said;
  };
  const Vec3 fair{200.0f, 200.0f, 5.0f};
  const Case cases[] = {
      {"off the wall on the fly in ballpark 5", 5, 0.8f, true, 90, 0, fair, {7942}},
      {"ballpark 4's feature down the right-field line", 4, 0.2f, true, 90, 0, fair, {7941}},
      {"ballpark 4 away from its feature, the left-field corner", 4, 1.5f, true, 90, 0, fair, {7933}},
      {"ballpark 26's feature in the left-field corner", 26, 1.5f, true, 90, 0, fair, {7945}},
      {"ballpark 26's feature outside that corner: the sector line", 26, 1.2f, true, 90, 0, fair, {7934}},
      {"off the wall in centre", 1, 0.8f, true, 90, 0, fair, {7935}},
      {"off the wall in right centre", 1, 0.5f, true, 90, 0, fair, {7936}},
      {"off the wall in the right-field corner", 1, 0.2f, true, 90, 0, fair, {7937}},
      {"a wall touch without a first landing", 5, 0.8f, false, 90, 0, fair, {}},
      {"after a foul call", 5, 0.8f, true, 90, 7, fair, {}},
      {"the ball in foul ground", 5, 0.8f, true, 90, 0, Vec3{-1.0f, 200.0f, 5.0f}, {}},
  };
  for (const Case& c : cases) {
    Fresh();
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = c.ballpark;
    gBall.launchHeading = c.heading;
    gBall.position = c.ball;
    if (c.landing) Event(BALL_EVENT_LANDING, Toward(45, 300), 100);
    Event(BALL_EVENT_WALL, Toward(45, 320), c.wallSample);
    Audio_GetRoutingState()->ballCallMark = c.mark;
    CommentSel_WallBallLine();
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(PlayCmts_Instance()->state[1], c.said.empty() ? 0u : 1u) << c.what;
  }
  // Only into an empty queue.
  Fresh();
  gBall.position = fair;
  Event(BALL_EVENT_LANDING, Toward(45, 300), 100);
  Event(BALL_EVENT_WALL, Toward(45, 320), 90);
  // The call flag is still 0 here, so the waiting entry is what silences the wall line. A count of
  // 1 means that entry alone is queued.
  Comment_QueueSingle(4, 0, 10, 1.0f);
  CommentSel_WallBallLine();
  EXPECT_EQ(Comment_GetQueueCount(), 1);
  // Fresh resets neither this mark nor the ballpark, and a mark left at 7 would silence later wall
  // calls.
  Audio_GetRoutingState()->ballCallMark = 0;
  settings_.word[GAMESETTINGS_WORD_BALLPARK] = 0;
}

// ---------------------------------------------------------------------------
// Catches, hit batsmen and brush-backs
// ---------------------------------------------------------------------------

TEST_F(BallInPlay, CatchesByKindAndFielder) {
  struct Case {
    const char* what;
    i32 slot;
    u32 kind;
    u32 runners;
    Ids said;
    i32 catchNote, catcherNote, playNote;
  };
  const Case cases[] = {
      {"the centre fielder", FIELDSLOT_CENTER_FIELD, 1, 0, {-12327}, 1, 0, 0},
      {"the left fielder", FIELDSLOT_LEFT_FIELD, 1, 0, {-12326}, 1, 0, 0},
      {"the right fielder", FIELDSLOT_RIGHT_FIELD, 1, 0, {-12328}, 1, 0, 0},
      {"the first baseman", FIELDSLOT_FIRST_BASE, 1, 0, {-12337}, 3, 0, 0},
      {"kind 2", FIELDSLOT_SHORTSTOP, 2, 0, {7456}, 3, 0, 0},
      {"the catcher's kind 3", FIELDSLOT_CATCHER, 3, 0, {7474}, 0, 1, 0},
      {"kind 6, bases empty", FIELDSLOT_CENTER_FIELD, 6, 0, {9245}, 0, 0, 5},
      {"kind 6, first", FIELDSLOT_CENTER_FIELD, 6, 1, {9246}, 0, 0, 5},
      {"kind 6, second", FIELDSLOT_CENTER_FIELD, 6, 2, {9246}, 0, 0, 5},
      {"kind 6, first and second", FIELDSLOT_CENTER_FIELD, 6, 3, {9247}, 0, 0, 5},
      {"kind 6, third", FIELDSLOT_CENTER_FIELD, 6, 4, {9248}, 0, 0, 5},
      {"kind 6, loaded", FIELDSLOT_CENTER_FIELD, 6, 7, {9248}, 0, 0, 5},
      {"kind 4", FIELDSLOT_CENTER_FIELD, 4, 0, {}, 0, 0, 0},
  };
  Player* fielders[9] = {};
  for (const Case& c : cases) {
    Fresh();
    Bases(c.runners);
    // A reference into the array, so a fielder is put on the field once per slot and reused by the
    // later cases for that slot. His slot is emptied after each case and must be filled again
    // before the call.
    Player*& fielder = fielders[c.slot];
    if (!fielder) fielder = Put(&fielding_, c.slot + 1, c.slot);
    gFieldSlots.slot[c.slot] = fielder;
    CommentSel_Catch(fielder, c.kind);
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(gCommentPitchNotes.catchingPlayer, fielder) << c.what;
    EXPECT_EQ(gCommentPitchNotes.secondCatchNote, c.catchNote) << c.what;
    EXPECT_EQ(gCommentPitchNotes.catcherCatchNote, c.catcherNote) << c.what;
    EXPECT_EQ(gCommentPitchNotes.playNote, c.playNote) << c.what;
    gFieldSlots.slot[c.slot] = nullptr;
  }
  Bases(0);
  Fresh();
  // A null fielder is accepted and gets the same clip as the first baseman.
  CommentSel_Catch(nullptr, 1);
  EXPECT_EQ(Said(), (Ids{-12337})) << "no fielder";
}

class HitBatsmen : public BallInPlay {
 protected:
  void SetUp() override {
    BallInPlay::SetUp();
    League({61});
    // The pitcher's line is added to side 1, so the fielding side has to be 1 for the selector to
    // find his count of hit batters.
    fielding_.side = 1;
    pitcher_ = Put(&fielding_, 1, FIELDSLOT_PITCHER);
    pitcher_->record = Record(61);
    line_ = AddLine(1, pitcher_->record);
  }
  // The count before the present pitch: 3 here makes the batter his fourth.
  void HitBefore(i32 n) { line_->b[GPL_BATTERS_HIT] = static_cast<u8>(n); }
  Player* pitcher_ = nullptr;
  GamePlayerLine* line_ = nullptr;
};

TEST_F(HitBatsmen, TwoLinesOnOneDraw) {
  struct Case {
    const char* what;
    i32 hitBefore;
    bool firstBatter;
    u32 bases;
    i32 half, inning, lead;
    bool even, lowHundred;  // the draw
    u32 pitchKind;
    i32 cell;
    Ids said;
  };
  // The first id follows the count and the draw, the second the situation. Loaded bases outrank
  // the count: with three hit before, a tied bottom of the eighth gives 6680, not the 6674 of his
  // fourth. With nothing special going on, the cell picks the line: 3 gives 6670, 14 gives 6671
  // and 15 gives 6672.
  const Case cases[] = {
      {"the game's first batter, even draw", 0, true, 0, 0, 1, 0, true, true, 0, 12, {809, 6678}},
      {"the game's first batter, odd draw", 0, true, 0, 0, 1, 0, false, true, 0, 12, {813, 6678}},
      {"two on", 1, false, 3, 0, 4, 0, true, true, 0, 12, {811, 6679}},
      {"loaded, tied, bottom of the ninth", 0, false, 7, 1, 9, 0, true, true, 0, 12, {7088, 6681}},
      {"loaded, tied, bottom of the eighth", 3, false, 7, 1, 8, 0, true, true, 0, 12, {812, 6680}},
      {"his second today", 2, false, 0, 0, 4, 0, true, true, 0, 12, {811, 6673}},
      {"his fourth", 3, false, 1, 0, 4, 0, true, true, 0, 12, {812, 6674}},
      {"his sixth", 5, false, 0, 0, 4, 0, true, true, 0, 12, {812, 6675}},
      {"up high", 0, false, 0, 0, 4, 0, true, true, 0, 3, {809, 6670}},
      {"in the middle", 0, false, 0, 0, 4, 0, true, true, 0, 14, {809, 6671}},
      {"down low", 0, false, 0, 0, 4, 0, true, true, 0, 15, {809, 6672}},
      {"by the pitch: a knuckleball", 0, false, 0, 0, 4, 0, true, false, 5, 15, {809, 6669}},
      {"by the pitch: a changeup", 0, false, 0, 0, 4, 0, true, false, 13, 15, {809, 6667}},
      {"by the pitch: no line past kind 16", 0, false, 0, 0, 4, 0, true, false, 17, 15, {809}},
  };
  for (const Case& c : cases) {
    Fresh();
    HitBefore(c.hitBefore);
    Bases(c.bases);
    Score(c.half, c.inning, c.lead);
    // Zero plate appearances make him the game's first batter; 4 is simply a count that rules this
    // out.
    PlateAppearances(0, 1, c.firstBatter ? 0 : 4);
    Audio_GetRoutingState()->pitchA = c.pitchKind;
    gLastCalledPitch = c.cell;
    // One number decides both lines, so both conditions must hold for the same draw. Its parity
    // picks between 809 and 813, and its last two digits choose the situation line below 50 or the
    // pitch line from 50 up: 12 is even and low, 62 even and high.
    NextDraw([&c](i32 r) { return (r % 2 == 0) == c.even && (r % 100 < 50) == c.lowHundred; });
    CommentSel_PitchHitBatter();
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(gCommentPitchNotes.hitByPitchNote, 1) << c.what;
  }
  Bases(0);
  gLastCalledPitch = 0;
}

TEST_F(BallInPlay, BrushBacksByPitchAndHeight) {
  struct Case {
    u32 kind;
    i32 cell;
    u8 stealCall;
    Ids said;
  };
  // Kind 6 appears with two cells to show that the location changes the line, 9265 for cell 22 and
  // 9263 for cell 2. Kinds 16 and 17 have none, and the last row repeats the first with a steal
  // call state of 2, which silences it.
  const Case cases[] = {
      {6, 22, 0, {9265}}, {6, 2, 0, {9263}},  {0, 0, 0, {9249}},  {9, 12, 0, {9250}},  {15, 24, 0, {9254}},
      {8, 4, 0, {9258}},  {10, 1, 0, {9275}}, {14, 7, 0, {9276}}, {16, 20, 0, {}},     {17, 1, 0, {}},
      {6, 22, 2, {}},
  };
  for (const Case& c : cases) {
    Fresh();
    gCommentPitchNotes.stealCallState = c.stealCall;
    Audio_GetRoutingState()->pitchA = c.kind;
    gLastCalledPitch = c.cell;
    CommentSel_BrushBack();
    EXPECT_EQ(Said(), c.said) << "kind " << c.kind << " cell " << c.cell;
  }
  gLastCalledPitch = 0;
}

}  // namespace
