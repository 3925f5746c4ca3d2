// Steals, pick-offs, throws and tags, runners safe and out at the bases,
// the double-play calls and the runs that score, over the routing's small
// game with a tone-voiced disc: which line each situation speaks, and the
// notes (throw record, recorded plays, call states) the lines leave.
#include <functional>

#include "commentary/ball_in_play.h"
#include "commentary/base_lines.h"
#include "commentary/selectors.h"
#include "game/ball.h"
#include "play/roles.h"
#include "selector_fixture.h"
#include "sound/audio_route.h"
#include "sound/organpa_local.h"
#include "sound/voice.h"

namespace {

constexpr const char* kBaseLinesTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 number {n}\n"
    "clips 5587 28 clip {n}\n"
    "lines 1510 252 l{n+1510}\n"
    "lines 2438 393 l{n+2438}\n"
    "lines 3019 215 l{n+3019}\n"
    "lines 3486 16 l{n+3486}\n"
    "lines 6164 26 l{n+6164}\n"
    "lines 7069 2 l{n+7069}\n"
    "lines 7459 9 l{n+7459}\n"
    "lines 8250 6 l{n+8250}\n"
    "line 8412 l8412\n";

// The base points: first, second, third, home (ft).
constexpr Vec3 kBase[5] = {{}, {89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}, {}};

// Fixture for the tests here. It puts nine fielders and a batter into the global game state, and
// the helpers then move the ball, the holder and the score before a selector is called. The
// selectors read globals, so a test that runs several situations has to restore whatever the pitch
// reset does not cover.
class BaseLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // Being a function-local static, the disc is built once for the whole test run, while mounting
    // it is repeated for each test.
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kBaseLinesTexts);
    MountOwnDisc(disc);
    Comment_ResetPitchNotes();
    for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
      // The lineup position is the slot plus one, which gives the usual scoring numbers: the throw
      // record test expects 6 for the shortstop and 3 for the first baseman.
      fielders_[slot] = Make(&fielding_, slot + 1, slot);
    }
    // The batter is on his way: the play is not settled.
    batter_ = Make(&batting_, 3, FIELDSLOT_BATTER);
    batter_->character->actionState = 11;
    gGame.playState = 18;
    gGame.inning = 4;
    gGame.outs = 0;
    gGame.stepCounter = 1000;
    // The ball starts far from all the bases, so a test that depends on closeness has to place it
    // with BallFrom or by hand.
    gBall.position = Vec3{300.0f, 300.0f, 0.0f};
    gBall.distanceFromHome = 400.0f;
    Quiet();
  }
  // The lines and clips said since the last look, the queue emptied.
  std::vector<std::string> Heard() {
    // The lines are copied out before Quiet empties the queue. Looking therefore uses them up, and
    // each expectation sees just what was said since the look before.
    std::vector<std::string> out = Said();
    Quiet();
    return out;
  }
  // A player of a side at a lineup position on a field slot (-1 none),
  // with a body, a base-running and a fielding part of his own.
  Player* Make(GameTeam* team, i32 position, i32 slot = -1) {
    // The pool is never handed back during a test. Past its end the expectation fails, and the
    // modulo keeps the write inside the arrays, at the price of overwriting a player made earlier.
    const size_t n = made_++;
    EXPECT_LT(n, kMade);
    Player& p = made_players_[n % kMade];
    p = Player{};
    made_bodies_[n % kMade] = CharBody{};
    made_bodies_[n % kMade].actionState = 1;
    made_runners_[n % kMade] = PlayerBaserunner{};
    made_fielders_[n % kMade] = PlayerFielder{};
    p.team = team;
    p.character = &made_bodies_[n % kMade];
    p.runner = &made_runners_[n % kMade];
    p.fielder = &made_fielders_[n % kMade];
    p.index = -1;  // no spoken name of his own: his uniform number
    p.lineupPosition = position;
    p.fieldSlot = static_cast<i8>(slot);
    // The global table gets a pointer into this fixture's arrays, which live no longer than the
    // test. A second player made for the same slot takes over the table entry, while the first
    // stays valid in the pool.
    if (slot >= 0) gFieldSlots.slot[slot] = &p;
    return &p;
  }
  // A throw by the player in a field slot.
  void Throw(i32 base, i32 slot, u32 word = 0) {
    // The selector takes the thrower from the ball's holder, so the holder must be set first. He
    // is still the holder afterwards; a test that needs the ball at its target moves it there
    // itself.
    gBall.holder = fielders_[slot];
    CommentSel_ThrowToBase(static_cast<u32>(base), word);
  }
  // The ball this far from a base (ft), on the line to the outfield.
  static void BallFrom(i32 base, f32 feet) {
    if (base == 4) {
      // 0.7071 is half the square root of two, so equal x and y parts give the wanted distance: 30
      // ft puts the ball at about (21.2, 21.2). Home also has a distance field of its own, which
      // has to agree with the position.
      gBall.position = Vec3{feet * 0.7071f, feet * 0.7071f, 0.0f};
      gBall.distanceFromHome = feet;
    } else {
      gBall.position = Vec3{kBase[base].x, kBase[base].y + feet, 0.0f};
    }
  }
  // The ball held by the fielder of a slot standing this far from a base.
  void HeldAt(i32 slot, i32 base, f32 feet) {
    // Only the holder's body is moved, not gBall.position. The tag call finds its base from where
    // the holder stands: 20 ft from second puts him at (90, 70), with second still the nearest
    // base.
    gBall.holder = fielders_[slot];
    const Vec3 at = base == 4 ? Vec3{-feet, 0.0f, 0.0f} : Vec3{kBase[base].x, kBase[base].y - feet, 0.0f};
    CharBody* body = fielders_[slot]->character;
    body->position[0] = at.x;
    body->position[1] = at.y;
    body->position[2] = at.z;
  }
  // Makes the speech voice busy with a line of its own.
  static void Busy() { PlayComment(3486, 4); }
  static CommentPitchNotes& Notes() { return gCommentPitchNotes; }
  // The batting side's lead in the top of the inning.
  static void Score(i32 lead) {
    gGame.half = 0;
    // Clearing comes first because a lead of 0 writes no runs at all, and the lead of the case
    // before would otherwise stand. A lead of -1 gives side 1 one run, and side 0, which bats in
    // the top half, none.
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 2);
    if (lead > 0) Runs(0, 1, static_cast<u8>(lead));
    if (lead < 0) Runs(1, 1, static_cast<u8>(-lead));
  }
  // SetUp takes ten of these, nine fielders and the batter, which leaves 38 for the test. The
  // longest table makes 20 more, one per case.
  static constexpr size_t kMade = 48;
  Player made_players_[kMade] = {};
  CharBody made_bodies_[kMade] = {};
  PlayerBaserunner made_runners_[kMade] = {};
  PlayerFielder made_fielders_[kMade] = {};
  size_t made_ = 0;
  // Indexed by field slot, from the pitcher to the right fielder.
  Player* fielders_[9] = {};
  Player* batter_ = nullptr;
};

using Strings = std::vector<std::string>;

// ---- Steals and pick-offs ----

TEST_F(BaseLines, AStealStartIsCalledForTheBaseTheRunnerReallyTakes) {
  struct Case {
    const char* what;
    i32 slot;       // the runner's field slot
    u32 bases;      // box-score occupation, bit n - 1 base n
    u32 base;       // the event's base
    i32 outs, balls, strikes;
    Strings heard;
    i32 callState, target;
  };
  // The called base comes from the runner's slot and the occupied bases, not from the event. In
  // the second row bases 3 means first and second are taken, so the runner from first gives a call
  // for third (L1511, target 3) although the event says 4. A silent start leaves both notes at 0.
  const Case cases[] = {
      {"from first, off for home: a steal of second", FIELDSLOT_RUNNER_FIRST, 1, 4, 0, 1, 1, {"L1510"}, 2, 2},
      {"and with a runner on second: of third", FIELDSLOT_RUNNER_FIRST, 3, 4, 0, 1, 1, {"L1511"}, 2, 3},
      {"from second with third taken: of home", FIELDSLOT_RUNNER_SECOND, 6, 4, 1, 0, 0, {"L1513"}, 2, 4},
      {"from third", FIELDSLOT_RUNNER_THIRD, 4, 4, 1, 0, 0, {"L1513"}, 2, 4},
      {"two outs and a full count: the runner goes anyway", FIELDSLOT_RUNNER_FIRST, 1, 2, 2, 3, 2, {}, 0, 0},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    // Make fills just the slot of this case, so runners left by the case before have to be taken
    // out of the table.
    gFieldSlots.slot[FIELDSLOT_RUNNER_FIRST] = gFieldSlots.slot[FIELDSLOT_RUNNER_SECOND] =
        gFieldSlots.slot[FIELDSLOT_RUNNER_THIRD] = nullptr;
    Player* runner = Make(&batting_, 7, c.slot);
    Bases(c.bases);
    gGame.outs = c.outs;
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    CommentSel_StealStart(runner, c.base);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Notes().stealCallState, c.callState) << c.what;
    EXPECT_EQ(Notes().stealTargetBase, c.target) << c.what;
  }
}

TEST_F(BaseLines, ASecondStealStartOrPickoffThrowKeepsTheFirstCall) {
  Player* runner = Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  Bases(1);
  CommentSel_StealStart(runner, 2);
  EXPECT_EQ(Heard(), Strings{"L1510"});
  Bases(2);
  // A call already stands, so this start is silent and the target stays 2, even though the bases
  // have changed in between.
  CommentSel_StealStart(runner, 3);
  EXPECT_EQ(Heard(), Strings{});
  EXPECT_EQ(Notes().stealTargetBase, 2);

  // Pick-off throws by the pitcher while he is set.
  Comment_ResetPitchNotes();
  Bases(1);
  // In this play state a throw to first by the pitcher opens a pick-off call, call state 1, where
  // a steal start gives 2. SetUp's state 18 is that of a ball in play.
  gGame.playState = 11;
  Throw(1, FIELDSLOT_PITCHER);
  EXPECT_EQ(Heard(), Strings{"L2812"});
  EXPECT_EQ(Notes().stealCallState, 1);
  EXPECT_EQ(Audio_GetRoutingState()->pendingThrowBase, 1);
  Throw(1, FIELDSLOT_PITCHER);
  EXPECT_EQ(Heard(), Strings{}) << "the second throw over says nothing";
  // Silence does not keep a throw out of the record: both are counted.
  EXPECT_EQ(Notes().throws.count, 2);
}

TEST_F(BaseLines, AStolenBaseIsCalledByTheThrowAndTheGame) {
  struct Case {
    const char* what;
    i32 base, throwTo, thrower;  // thrower -1: no throw
    f32 ballFeet;
    i32 inning, outs, lead, runners, stealLevel, pitcherSet;
    Strings heard;
  };
  // Most rows expect two lines, first how the base was taken, then a remark on the throw or the
  // situation. Take second base in the ninth, one run down with two outs: the ball 10 ft away
  // gives L3228, and the score and outs then pick L6188. With the ball 60 ft away the pair is
  // L3222 and L6170 instead. Without a throw there is one line and no remark.
  const Case cases[] = {
      {"no throw", 2, 0, -1, 10, 4, 0, 0, 1, 0, 0, {"C5614"}},
      {"home, no throw, the pitcher was set", 4, 0, -1, 10, 4, 0, 0, 1, 0, 1, {"L3233"}},
      {"the catcher threw elsewhere", 2, 1, FIELDSLOT_CATCHER, 10, 4, 0, 0, 1, 0, 0, {"C5614", "L6173"}},
      {"the pitcher threw elsewhere", 3, 2, FIELDSLOT_PITCHER, 10, 4, 0, 0, 1, 0, 0, {"C5614", "L6172"}},
      {"the throw nowhere near second", 2, 2, FIELDSLOT_CATCHER, 60, 4, 0, 0, 1, 0, 0, {"L3222", "L6170"}},
      {"nowhere near third", 3, 3, FIELDSLOT_CATCHER, 60, 4, 0, 0, 1, 0, 0, {"L3222", "L6171"}},
      {"home on a throw", 4, 4, FIELDSLOT_PITCHER, 10, 4, 0, 0, 1, 0, 0, {"L3233", "L6175"}},
      {"third, late and tied", 3, 3, FIELDSLOT_CATCHER, 10, 8, 0, 0, 1, 0, 0, {"L3231", "L6189"}},
      {"third, two outs, one runner", 3, 3, FIELDSLOT_CATCHER, 10, 4, 2, 1, 1, 0, 0, {"L3231", "L6177"}},
      {"third, a runner who steals, stealing now", 3, 3, FIELDSLOT_CATCHER, 10, 4, 0, 1, 1, 4, 0, {"L3231", "L6168"}},
      {"second, late, tied, one out", 2, 2, FIELDSLOT_CATCHER, 10, 7, 1, 0, 1, 0, 0, {"L3228", "L6185"}},
      {"second, late, tied, two outs", 2, 2, FIELDSLOT_CATCHER, 10, 7, 2, 0, 1, 0, 0, {"L3228", "L6186"}},
      {"second, late, one down", 2, 2, FIELDSLOT_CATCHER, 10, 9, 0, -1, 1, 0, 0, {"L3228", "L6187"}},
      {"second, late, one down, two outs", 2, 2, FIELDSLOT_CATCHER, 10, 9, 2, -1, 1, 0, 0, {"L3228", "L6188"}},
      {"second, two outs, one runner", 2, 2, FIELDSLOT_CATCHER, 10, 4, 2, 2, 1, 0, 0, {"L3228", "L6176"}},
      {"second, his raw steal level", 2, 2, FIELDSLOT_CATCHER, 10, 4, 0, 2, 1, 3, 0, {"L3228", "L6166"}},
      {"second, a low one", 2, 2, FIELDSLOT_CATCHER, 10, 4, 0, 2, 1, 1, 0, {"L3228", "L6165"}},
      {"second, none", 2, 2, FIELDSLOT_CATCHER, 10, 4, 0, 2, 2, 0, 0, {"L3228", "L6164"}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    Player* runner = Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
    runner->runner->stealLevel = static_cast<u8>(c.stealLevel);
    runner->runner->stealFlags[0] = 1;
    // Bases takes a bit mask: 1 is a runner on first alone, 5 is first and third. The remarks for
    // "one runner" depend on this.
    Bases(c.runners == 1 ? 1 : 5);
    gGame.inning = c.inning;
    gGame.outs = c.outs;
    Score(c.lead);
    // The call is written straight into the notes rather than made through CommentSel_StealStart,
    // so each row can choose the called base freely and no start line gets in the way.
    Notes().stealCallState = 2;
    Notes().stealTargetBase = c.base;
    Notes().pitcherSetNote = c.pitcherSet;
    if (c.thrower >= 0) {
      gBall.holder = fielders_[c.thrower];
      Notes().ballCallNote = 1;  // the throw itself says nothing
      CommentSel_ThrowToBase(static_cast<u32>(c.throwTo), 0);
      Notes().ballCallNote = 0;
    }
    BallFrom(c.base, c.ballFeet);
    Quiet();
    CommentSel_OnEvent36(c.base, runner);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    // The event speaks but does not close the call, unlike a tag, which moves state 2 on to 5.
    EXPECT_EQ(Notes().stealCallState, 2) << c.what;
  }
  // Another base than the call's, or no steal called: nothing.
  Notes().stealTargetBase = 3;
  CommentSel_OnEvent36(2, batter_);
  Notes().stealCallState = 0;
  CommentSel_OnEvent36(3, batter_);
  EXPECT_EQ(Heard(), Strings{});
}

// ---- Throws ----

TEST_F(BaseLines, ThrowLinesAlternateAndOnlyTheFirstInfieldThrowsSpeak) {
  // The alternation is a global that outlives the pitch reset, so it needs a known start. From 0
  // the first throw says L1675 and flips it to 1; the silent second throw leaves it alone; the
  // next play then says L1684 and flips it back to 0.
  gCommentThrowAlternation = 0;
  Throw(2, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(Heard(), Strings{"L1675"});
  EXPECT_EQ(Notes().playNote, 3);
  Throw(1, FIELDSLOT_SECOND_BASE);
  EXPECT_EQ(Heard(), Strings{}) << "a throw line was taken in this play";

  Comment_ResetPitchNotes();
  Throw(3, FIELDSLOT_CATCHER);
  EXPECT_EQ(Heard(), Strings{"L1684"}) << "the next play's line alternates";

  // A busy speaker: no line, the alternation flips, the record closes.
  Comment_ResetPitchNotes();
  Busy();
  Throw(4, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(Heard(), Strings{"L3486"});
  EXPECT_EQ(gCommentThrowAlternation, 1);
  EXPECT_EQ(Notes().throws.open, 0);
  // The busy throw said nothing, so it did not use up the play's one throw line. This second throw
  // still speaks, from the alternation that was flipped to 1.
  Throw(4, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(Heard(), Strings{"L1684"});

  // Outfielders never get a throw line; nor does a third or later throw.
  Comment_ResetPitchNotes();
  Throw(2, FIELDSLOT_CENTER_FIELD);
  EXPECT_EQ(Notes().throws.fromOutfield, 1);
  Throw(2, FIELDSLOT_LEFT_FIELD);
  Throw(2, FIELDSLOT_RIGHT_FIELD);
  // An infielder's throw would normally speak, but this is the fourth of the play. It also shows
  // that fromOutfield is rewritten by each throw and does not stay set once an outfielder has
  // thrown.
  Throw(2, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(Heard(), Strings{});
  EXPECT_EQ(Notes().throws.fromOutfield, 0) << "the last throw came from the infield";
  EXPECT_EQ(Notes().throws.count, 4);

  // Nothing with three outs, with the play settled or after a fair-ball line.
  Comment_ResetPitchNotes();
  gGame.outs = 3;
  Throw(2, FIELDSLOT_SHORTSTOP);
  // With three outs the throw is not even recorded, which is stricter than staying silent.
  EXPECT_EQ(Notes().throws.count, 0);
  gGame.outs = 1;
  Notes().ballCallNote = 1;
  Throw(2, FIELDSLOT_SHORTSTOP);
  Notes().ballCallNote = 0;
  gGame.playState = 22;
  // It takes both values to settle the play: state 22 and a batter no longer in the action state
  // 11 that SetUp gave him.
  batter_->character->actionState = 0;
  Throw(2, FIELDSLOT_SHORTSTOP);
  EXPECT_EQ(Heard(), Strings{});
}

TEST_F(BaseLines, TheThrowRecordKeepsTwentyThrows) {
  Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST)->runner->runningTo = 2;
  // Even turns are the shortstop to second, odd ones the first baseman to first, and the word
  // carries the turn number. Entry 19 is thus the first baseman with word 119. The 21st throw,
  // turn 20, is the shortstop's: it finds the list full but still updates the last thrower and
  // last base.
  for (i32 i = 0; i < 21; ++i) Throw(i % 2 ? 1 : 2, i % 2 ? FIELDSLOT_FIRST_BASE : FIELDSLOT_SHORTSTOP, 100 + i);
  const CommentThrowRecord& t = Notes().throws;
  EXPECT_EQ(t.count, 20) << "the 21st throw is not recorded";
  EXPECT_EQ(t.throwerPositions[0], 6);
  EXPECT_EQ(t.throwerPositions[19], 3);
  EXPECT_EQ(t.words[19], 119u);
  EXPECT_EQ(t.firstThrower, fielders_[FIELDSLOT_SHORTSTOP]);
  EXPECT_EQ(t.lastThrower, fielders_[FIELDSLOT_SHORTSTOP]) << "the 21st throw is still the last";
  EXPECT_EQ(t.lastBase, 2u);
  EXPECT_EQ(t.lastStep, 1000);
  EXPECT_EQ(Comment_HasThrowsThisPlay(), 1);

  // A throw without a holder: position 0, no thrower.
  Comment_ResetPitchNotes();
  gBall.holder = nullptr;
  CommentSel_ThrowToBase(2, 7);
  EXPECT_EQ(Notes().throws.count, 1);
  EXPECT_EQ(Notes().throws.throwerPositions[0], 0);
  EXPECT_EQ(Notes().throws.firstThrower, nullptr);
}

// ---- Tags ----

TEST_F(BaseLines, ATagIsCalledByTheBaseAndTheCallBeforeIt) {
  struct Case {
    const char* what;
    i32 holderSlot, base;
    f32 feet;
    i32 stealCall, outs;
    bool catcherThrewOnce;
    Strings heard;
    i32 callAfter;
  };
  // The holder's distance is judged first. At 3 ft the base has its own line; at 20 ft the general
  // L1761 is used, though the nearest base is still recorded. An open steal call (2) changes the
  // wording and becomes 5, even at first, where the plain tag line is kept. A pick-off call (1)
  // stays 1. The outs already include this tag, so 3 means it ended the side.
  const Case cases[] = {
      {"at first", FIELDSLOT_FIRST_BASE, 1, 3, 0, 1, false, {"L1749"}, 0},
      {"at the plate", FIELDSLOT_CATCHER, 4, 3, 0, 1, false, {"L1758"}, 0},
      {"20 ft from the nearest base", FIELDSLOT_SHORTSTOP, 2, 20, 0, 1, false, {"L1761"}, 0},
      {"20 ft off, after a steal call", FIELDSLOT_SHORTSTOP, 2, 20, 2, 1, false, {"C5587"}, 5},
      {"20 ft off, after a pick-off call", FIELDSLOT_SHORTSTOP, 2, 20, 1, 1, false, {"L2819"}, 1},
      {"caught stealing second", FIELDSLOT_SHORTSTOP, 2, 3, 2, 1, false, {"L3213"}, 5},
      {"caught stealing third, catcher to third", FIELDSLOT_THIRD_BASE, 3, 3, 2, 1, true, {"C5597"}, 5},
      {"caught stealing third otherwise", FIELDSLOT_SHORTSTOP, 3, 3, 2, 1, true, {"C5598"}, 5},
      {"caught stealing home", FIELDSLOT_CATCHER, 4, 3, 2, 2, false, {"C5603"}, 5},
      {"caught stealing home for the third out", FIELDSLOT_CATCHER, 4, 3, 2, 3, false, {"C5602"}, 5},
      {"caught stealing first: the plain tag", FIELDSLOT_FIRST_BASE, 1, 3, 2, 1, false, {"L1749"}, 5},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    gGame.outs = c.outs;
    Notes().stealCallState = static_cast<u8>(c.stealCall);
    if (c.catcherThrewOnce) {
      // The catcher's throw has to be in the record for the C5597 row, but its own line would mix
      // with the tag's. The note silences it and is cleared again before the tag.
      Notes().ballCallNote = 1;
      Throw(3, FIELDSLOT_CATCHER);
      Notes().ballCallNote = 0;
    }
    // This has to follow the throw, since both set the ball's holder and the tag must find the
    // fielder who made it.
    HeldAt(c.holderSlot, c.base, c.feet);
    Player* out = Make(&batting_, 7);
    CommentSel_TagOut(out);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Notes().stealCallState, c.callAfter) << c.what;
    ASSERT_EQ(Notes().recordedPlays.count, 1) << c.what;
    const RecordedPlay& play = Notes().recordedPlays.entries[0];
    // Kind 2 is a tag; the force-out test expects kind 1.
    EXPECT_EQ(play.kind, 2u) << c.what;
    EXPECT_EQ(play.base, static_cast<u32>(c.base)) << c.what;
    EXPECT_EQ(play.player, out) << c.what;
  }
  // Without a holder: the plain line, no base.
  Comment_ResetPitchNotes();
  gBall.holder = nullptr;
  CommentSel_TagOut(batter_);
  EXPECT_EQ(Heard(), Strings{"L1761"});
  EXPECT_EQ(Notes().recordedPlays.entries[0].base, 0u);
}

TEST_F(BaseLines, AFullRecordedPlaysListRefusesAFourthAppend) {
  Player* players[4] = {Make(&batting_, 6), Make(&batting_, 7), Make(&batting_, 8), Make(&batting_, 9)};
  // The result is the new number of entries, or 0 when the list already holds three. A refused
  // play leaves the entries as they were.
  EXPECT_EQ(Comment_RecordPlay(0, 0, players[0]), 1);
  EXPECT_EQ(Comment_RecordPlay(1, 2, players[1]), 2);
  EXPECT_EQ(Comment_RecordPlay(2, 3, players[2]), 3);
  EXPECT_EQ(Comment_RecordPlay(1, 1, players[3]), 0);
  // A reference to the live notes, not a copy, so the checks below also see the refused append and
  // the reset.
  const RecordedPlaysList& list = Notes().recordedPlays;
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.entries[2].player, players[2]);
  EXPECT_EQ(list.entries[2].base, 3u);
  // A fourth tag on the pitch is not a third play again: the plain line.
  HeldAt(FIELDSLOT_SHORTSTOP, 2, 2);
  CommentSel_TagOut(players[3]);
  EXPECT_EQ(Heard(), Strings{"L1752"});
  EXPECT_EQ(list.count, 3);
  Comment_ResetPitchNotes();
  EXPECT_EQ(list.count, 0) << "the pitch set-up empties it";
}

// ---- Runners safe ----

TEST_F(BaseLines, ARunnerSafeAtTheBaseOfTheThrowIsCalledByHowCloseTheBallWas) {
  struct Case {
    const char* what;
    i32 base;
    f32 ballFeet;
    i32 alternation, action, slot;
    Strings heard;
    u32 pending;
  };
  // The ball's distance picks the line: 30 ft is a close call, 60 ft is ahead of the throw, and at
  // 100 ft nothing is said. Action 28 or 29 at second puts a slide line before the close call.
  // Home stays silent in both bands. Silence still leaves the runner call pending at 1, except for
  // action 21, which leaves it 0.
  const Case cases[] = {
      {"beats the relay with the ball 30 ft away", 1, 30, 0, 1, FIELDSLOT_BATTER, {"L1695"}, 1},
      {"close, the alternation set", 2, 30, 1, 1, FIELDSLOT_RUNNER_FIRST, {"L1705"}, 1},
      {"ahead of the throw at third", 3, 60, 0, 1, FIELDSLOT_RUNNER_SECOND, {"L2706"}, 1},
      {"ahead, the alternation set", 3, 60, 1, 1, FIELDSLOT_RUNNER_SECOND, {"L2712"}, 1},
      {"far from the ball: nothing yet", 2, 100, 0, 1, FIELDSLOT_RUNNER_FIRST, {}, 1},
      {"safe at home, band 0", 4, 30, 0, 1, FIELDSLOT_RUNNER_THIRD, {}, 1},
      {"safe at home, band 1", 4, 60, 0, 1, FIELDSLOT_RUNNER_THIRD, {}, 1},
      {"a slide into second, then the close call", 2, 30, 0, 29, FIELDSLOT_RUNNER_FIRST, {"L2688", "L1697"}, 1},
      {"a slide with the alternation set", 2, 30, 1, 28, FIELDSLOT_RUNNER_FIRST, {"L2697", "L1705"}, 1},
      {"a runner in action 21 says nothing", 2, 30, 0, 21, FIELDSLOT_RUNNER_FIRST, {}, 0},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    // This field belongs to the audio routing state and not to the pitch notes, so a value from
    // the case before is cleared by hand.
    Audio_GetRoutingState()->runnerCall = 0;
    gCommentThrowAlternation = c.alternation;
    Player* runner = Make(&batting_, 7, c.slot);
    runner->character->actionId = static_cast<u16>(c.action);
    BallFrom(c.base, c.ballFeet);
    CommentSel_RunnerReachedBase(c.base, runner);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Audio_GetRoutingState()->runnerCall, c.pending) << c.what;
  }
  EXPECT_EQ(Notes().batterRunnerLineFlag, 0);
  Comment_ResetPitchNotes();
  // The first case put another player into the batter's slot, so the fixture's batter has to go
  // back before he can be checked as the batter-runner.
  gFieldSlots.slot[FIELDSLOT_BATTER] = batter_;
  gCommentThrowAlternation = 0;
  BallFrom(1, 30);
  CommentSel_RunnerReachedBase(1, batter_);
  EXPECT_EQ(Notes().batterRunnerLineFlag, 1) << "a line for the batter-runner";
}

TEST_F(BaseLines, TheOrganCueFollowsTheCloseSafeCall) {
  gCommentThrowAlternation = 0;
  BallFrom(1, 30);
  const i32 turn = OrganPA_State().safeTurn;
  CommentSel_RunnerReachedBase(1, batter_);
  EXPECT_EQ(Heard(), Strings{"L1695"});
  // Only a change is checked, as the cue's place in the rotation depends on where the turn stood
  // before.
  EXPECT_NE(OrganPA_State().safeTurn, turn) << "the next rotating cue";
  const i32 after = OrganPA_State().safeTurn;
  BallFrom(1, 60);
  CommentSel_RunnerReachedBase(1, batter_);
  EXPECT_EQ(Heard(), Strings{"L2700"});
  EXPECT_EQ(OrganPA_State().safeTurn, after) << "no cue after the ahead-of-the-throw line";
}

TEST_F(BaseLines, TheRunnerLinesStaySilentOrTakeAnotherTurnByTheNotes) {
  Player* runner = Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  // With the ball this close and no note changed, the answer would be L1697. Each row changes a
  // few notes, and its expectation shows how they silence that line, replace it or put another
  // before it.
  BallFrom(2, 30);
  struct Case {
    const char* what;
    std::function<void()> prepare;
    Strings heard;
  };
  const Case cases[] = {
      {"the runner is out", [&] { runner->runner->out = 1; }, {}},
      {"the catcher's catch", [&] { Notes().catcherCatchNote = 1; }, {}},
      {"an outfielder's throw a moment ago", [&] {
         Notes().throws.fromOutfield = 1;
         // SetUp leaves the step counter at 1000, so this throw is 10 steps old and still holds
         // the line back. The next row's 900 makes it 100 steps old, and the arrival is called.
         Notes().throws.lastStep = 990;
       }, {}},
      {"an outfielder's throw long ago: the runner arrives", [&] {
         Notes().throws.fromOutfield = 1;
         Notes().throws.lastStep = 900;
       }, {"L3040"}},
      {"the throw record closed: the runner arrives", [&] { Notes().throws.open = 0; }, {"L3040"}},
      {"arrives with the alternation set", [&] {
         Notes().throws.open = 0;
         gCommentThrowAlternation = 1;
       }, {"L3035"}},
      {"arrives sliding", [&] {
         Notes().throws.open = 0;
         runner->character->actionId = 29;
       }, {"L3029"}},
      {"after the first call of a double play", [&] { gCommentCallState = 1; }, {"L1574"}},
      {"after the second: nothing", [&] { gCommentCallState = 2; }, {}},
      {"a pick-off call, back to the base", [&] {
         Notes().stealCallState = 1;
         Notes().stealTargetBase = 2;
       }, {"L2830", "L1697"}},
      {"a steal call, no throw taken", [&] {
         Notes().stealCallState = 2;
         Notes().stealTargetBase = 2;
       }, {"C5614", "L1697"}},
      {"after a catch, bases otherwise empty, the throw to first", [&] {
         Notes().secondCatchNote = 1;
         Notes().throws.lastBase = 1;
         runner->character->actionState = 0;
       }, {"L7461"}},
      {"after a catch, no run in", [&] { Notes().secondCatchNote = 3; }, {"L7464"}},
      {"after a catch, one run in", [&] {
         Notes().secondCatchNote = 1;
         Notes().runScoredNote = 1;
       }, {"L7466"}},
      {"after a catch, two runs in", [&] {
         Notes().secondCatchNote = 1;
         Notes().runScoredNote = 2;
         Notes().throws.lastBase = 1;
       }, {"L7467"}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    gCommentCallState = 0;
    gCommentThrowAlternation = 0;
    // One runner serves all the rows and the rows change him, so his fields are put back each
    // time. The two globals above lie outside the pitch notes and are set back with them. All this
    // must come before prepare, or it would wipe out the row's own changes.
    runner->runner->out = 0;
    runner->character->actionId = 1;
    runner->character->actionState = 1;
    c.prepare();
    CommentSel_RunnerReachedBase(2, runner);
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
  EXPECT_EQ(gCommentCallState, 0);
}

TEST_F(BaseLines, ThePitcherCoveringFirstGetsItsOwnLines) {
  fielders_[FIELDSLOT_PITCHER]->fielder->mode = 5;
  Notes().throws.open = 0;
  BallFrom(1, 30);
  CommentSel_RunnerReachedBase(1, batter_);
  EXPECT_EQ(Heard(), Strings{"L8255"});
  Comment_ResetPitchNotes();
  // The reset clears the notes but not the pitcher's fielding mode, which still holds 5, so the
  // out also gets a line for him covering.
  CommentSel_OutAfterThrow(1, 1, batter_);
  EXPECT_EQ(Heard(), Strings{"L8250"});
}

// ---- Outs ----

TEST_F(BaseLines, AForceOutIsCalledByTheFielderWhoTookIt) {
  struct Case {
    const char* what;
    i32 holderSlot, base;
    Strings heard;
  };
  // The line depends on who holds the ball as well as on the base: at first it is L3087 for the
  // first baseman but L3109 for the pitcher. The catcher's out at home is silent and still goes
  // into the recorded plays.
  const Case cases[] = {
      {"first baseman at first", FIELDSLOT_FIRST_BASE, 1, {"L3087"}},
      {"second baseman at first", FIELDSLOT_SECOND_BASE, 1, {"L3095"}},
      {"shortstop at third", FIELDSLOT_SHORTSTOP, 3, {"L3098"}},
      {"shortstop at second, no double-play chance", FIELDSLOT_SHORTSTOP, 2, {"L3100"}},
      {"third baseman at third", FIELDSLOT_THIRD_BASE, 3, {"L3105"}},
      {"pitcher at first", FIELDSLOT_PITCHER, 1, {"L3109"}},
      {"pitcher at second", FIELDSLOT_PITCHER, 2, {"L3113"}},
      {"catcher at home: nothing", FIELDSLOT_CATCHER, 4, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    gBall.holder = fielders_[c.holderSlot];
    CommentSel_OutAtBase(batter_, c.base);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Notes().recordedPlays.entries[0].kind, 1u) << c.what;
  }
  // With a double-play chance the pivot man is named first.
  Comment_ResetPitchNotes();
  // The chance comes from a live runner at first, the second baseman holding the ball and the ball
  // 2 ft from second. C7799, the first clip of the number range, stands for the holder's name,
  // since a made player has no spoken one.
  Player* runner = Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  runner->character->actionState = 1;
  gBall.holder = fielders_[FIELDSLOT_SECOND_BASE];
  gBall.position = Vec3{90.0f, 88.0f, 0.0f};
  CommentSel_OutAtBase(runner, 2);
  EXPECT_EQ(Heard(), (Strings{"C7799", "L3100"}));
}

TEST_F(BaseLines, TheThirdRecordedPlayIsCalledAtItsBaseWhateverElseHolds) {
  Comment_RecordPlay(0, 0, batter_);
  Comment_RecordPlay(1, 1, batter_);
  gBall.holder = fielders_[FIELDSLOT_PITCHER];
  // Two plays are on record, so this out is the third, and L1590 replaces the L3113 that a pitcher
  // at second would otherwise get. The second half does the same at first, where L1587 wins over
  // the covering line L8250.
  CommentSel_OutAtBase(batter_, 2);
  EXPECT_EQ(Heard(), Strings{"L1590"});
  Comment_ResetPitchNotes();
  Comment_RecordPlay(0, 0, batter_);
  Comment_RecordPlay(1, 2, batter_);
  fielders_[FIELDSLOT_PITCHER]->fielder->mode = 5;
  CommentSel_OutAfterThrow(1, 1, batter_);
  EXPECT_EQ(Heard(), Strings{"L1587"}) << "over the pitcher covering";
}

TEST_F(BaseLines, ADoublePlayIsCalledAsItHappens) {
  // 3-6-3: the first baseman to the shortstop at second, back to first.
  Player* runner = Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  runner->character->actionState = 1;
  gBall.position = kBase[2];
  Throw(2, FIELDSLOT_FIRST_BASE);
  Quiet();
  // The outs are raised before the selector runs, since it is told of an out that already counts.
  // The same holds for the second out below.
  gGame.outs = 1;
  CommentSel_OutAfterThrow(2, 1, runner);
  EXPECT_EQ(Heard(), Strings{"L8412"});
  EXPECT_EQ(gCommentCallState, 1);
  Throw(1, FIELDSLOT_SHORTSTOP);
  Quiet();
  // The throw left the shortstop as holder. The ball and the holder both have to be at first
  // before the second out, so that it reads as 3-6-3.
  gBall.holder = fielders_[FIELDSLOT_FIRST_BASE];
  gBall.position = kBase[1];
  gGame.outs = 2;
  CommentSel_OutAfterThrow(1, 1, batter_);
  EXPECT_EQ(Heard(), (Strings{"L1581", "L1611"}));
  EXPECT_EQ(gCommentCallState, 2);
  Comment_ClearCallState();
  EXPECT_EQ(gCommentCallState, 0);
}

TEST_F(BaseLines, AnOutAfterAThrowIsCalledByTheMarginTheSlideAndThePlay) {
  struct Case {
    const char* what;
    i32 base;
    f32 margin;
    i32 alternation, action, playNote, catchNote, outs, inning, lead, open;
    bool caughtByThrower;
    Strings heard;
  };
  // With the record open and no play note, margin 50 is out by a mile, 20 is thrown out and 3 is
  // close, or a slide line for action 28 or 29 at second. Play note 2 goes by catch and outs
  // instead: the third out in the ninth with the batting side a run behind ends the game, so L7069
  // replaces L3496. A closed record has margin lines of its own while the alternation is 0.
  const Case cases[] = {
      {"by a mile at first", 1, 50, 0, 1, 0, 0, 1, 4, 0, 1, false, {"L2740"}},
      {"by a mile, alternation", 1, 50, 1, 1, 0, 0, 1, 4, 0, 1, false, {"L2747"}},
      {"thrown out at third", 3, 20, 0, 1, 0, 0, 1, 4, 0, 1, false, {"L2734"}},
      {"thrown out, alternation", 3, 20, 1, 1, 0, 0, 1, 4, 0, 1, false, {"L2738"}},
      {"close at the plate", 4, 3, 0, 1, 0, 0, 1, 4, 0, 1, false, {"L2724"}},
      {"close, alternation", 4, 3, 1, 1, 0, 0, 1, 4, 0, 1, false, {"L2727"}},
      {"sliding at second", 2, 3, 0, 28, 0, 0, 1, 4, 0, 1, false, {"L1739"}},
      {"sliding, alternation", 2, 3, 1, 29, 0, 0, 1, 4, 0, 1, false, {"L1746"}},
      {"play note 2, caught by the thrower", 1, 3, 0, 1, 2, 1, 2, 4, 0, 1, true, {"L7459"}},
      {"play note 2, caught", 1, 3, 0, 1, 2, 3, 2, 4, 0, 1, false, {"L7460"}},
      {"play note 2, one out", 1, 3, 0, 1, 2, 0, 1, 4, 0, 1, false, {"L3486"}},
      {"play note 2, two outs", 1, 3, 0, 1, 2, 0, 2, 4, 0, 1, false, {"L3491"}},
      {"play note 2, the side", 1, 3, 0, 1, 2, 0, 3, 4, 0, 1, false, {"L3496"}},
      {"play note 2, the game", 1, 3, 0, 1, 2, 0, 3, 9, -1, 1, false, {"L7069"}},
      {"play note 2 at second", 2, 3, 0, 1, 2, 0, 3, 4, -1, 1, false, {"L3501"}},
      {"play note 2 at second, the game", 2, 3, 0, 1, 2, 0, 3, 9, -2, 1, false, {"L7070"}},
      {"record closed: by margin, wide", 1, 50, 0, 1, 0, 0, 1, 4, 0, 0, false, {"L3083"}},
      {"record closed: by margin, at third", 3, 20, 0, 1, 0, 0, 1, 4, 0, 0, false, {"L3074"}},
      {"record closed: by margin, close", 3, 3, 0, 1, 0, 0, 1, 4, 0, 0, false, {"L3067"}},
      {"record closed, alternation", 3, 3, 1, 1, 0, 0, 1, 4, 0, 0, false, {"L2738"}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    Audio_GetRoutingState()->runnerCall = 0;
    gCommentThrowAlternation = c.alternation;
    gGame.outs = c.outs;
    gGame.inning = c.inning;
    Score(c.lead);
    Throw(c.base, FIELDSLOT_SHORTSTOP);
    Quiet();
    // The throw writes a play note itself (3 when its line is spoken), so the row's values have to
    // go in after it.
    Notes().playNote = static_cast<u8>(c.playNote);
    Notes().secondCatchNote = c.catchNote;
    Notes().catchingPlayer = c.caughtByThrower ? fielders_[FIELDSLOT_SHORTSTOP] : fielders_[FIELDSLOT_CATCHER];
    Notes().throws.open = c.open;
    Player* out = Make(&batting_, 7);
    out->character->actionId = static_cast<u16>(c.action);
    // The distances are indexed by base modulo 4, so home, base 4, is read from entry 0.
    out->baseDistance[c.base % 4] = c.margin;
    // Set a second time because a spoken throw line flips it.
    gCommentThrowAlternation = c.alternation;
    CommentSel_OutAfterThrow(c.base, 1, out);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    // A closed record leaves the runner call at 2; an open one leaves it at 0.
    EXPECT_EQ(Audio_GetRoutingState()->runnerCall, c.open ? 0u : 2u) << c.what;
  }
}

// ---- Runs ----

class RunLines : public BaseLines {
 protected:
  void SetUp() override {
    BaseLines::SetUp();
    gGame.playState = 18;
    // An outfielder as holder keeps the run countable with two outs. An infielder holding the ball
    // would stop it, as the last test shows.
    gBall.holder = fielders_[FIELDSLOT_CENTER_FIELD];
  }
  // The runners of the pitch's start in their field slots; the batter is
  // in slot 9.
  void Runners(u8 state) {
    Notes().baseStateAtStart = state;
    // The state is not a bit mask itself: it lists the single runners first, then the pairs, then
    // loaded bases. State 3 is third alone (mask 4), and state 4 is first and second (mask 3),
    // which fills slots 10 and 11 and empties 12.
    constexpr u32 kMasks[8] = {0, 1, 2, 4, 3, 5, 6, 7};
    for (i32 base = 1; base <= 3; ++base) {
      const i32 slot = FIELDSLOT_BATTER + base;
      gFieldSlots.slot[slot] = kMasks[state] & (1u << (base - 1)) ? runners_[base] : nullptr;
    }
  }
  void TearDown() override {
    BaseLines::TearDown();
  }
  // Indexed by the base the runner started from, 1 to 3. Entry 0 is used for the batter where a
  // test needs him as the scorer.
  Player* runners_[4] = {};
};

TEST_F(RunLines, TheRunLineTellsWhoScoredAndHow) {
  runners_[1] = Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  runners_[2] = Make(&batting_, 8, FIELDSLOT_RUNNER_SECOND);
  runners_[3] = Make(&batting_, 9, FIELDSLOT_RUNNER_THIRD);
  runners_[0] = batter_;
  struct Case {
    const char* what;
    u8 state, estimate;
    i32 scorer;  // 0 the batter, 1-3 the runner from that base
    Strings heard;
  };
  // The base state, the hit estimate (1 single, 5 double, 9 triple, 13 home run) and the scorer
  // pick the line together. State 4 with estimate 5 and scorer 1 is a double with first and second
  // taken and the runner from first coming in: his number clip, then L2501. Rows expecting nothing
  // still count the run.
  const Case cases[] = {
      {"empty, no estimate", 0, 0, 0, {"L2438"}},
      {"empty, a double", 0, 5, 0, {"L2445"}},
      {"empty, a triple", 0, 9, 0, {"L2453"}},
      {"empty, a home run", 0, 13, 0, {}},
      {"first, single, the runner", 1, 1, 1, {"L2459"}},
      {"first, triple, the batter", 1, 9, 0, {"L2480"}},
      {"second, single, the batter", 2, 1, 0, {"L2551"}},
      {"second, double, the runner named", 2, 5, 2, {"C7799", "L2553"}},
      {"second, triple: nothing", 2, 9, 2, {}},
      {"third, single, the runner from third: nothing", 3, 1, 3, {}},
      {"third, triple, the batter", 3, 9, 0, {"L2609"}},
      {"first and second, single, the batter named", 4, 1, 0, {"C7799", "L2492"}},
      {"first and second, double, the runner from first named", 4, 5, 1, {"C7799", "L2501"}},
      {"first and third, double, the runner from first", 5, 5, 1, {"L2531"}},
      {"second and third, triple, the runner from second", 6, 9, 2, {"C7799", "L2582"}},
      {"loaded, single, from third: nothing", 7, 1, 3, {}},
      {"loaded, single, from second", 7, 1, 2, {"L2617"}},
      {"loaded, single, from first", 7, 1, 1, {"L2623"}},
      {"loaded, single, the batter", 7, 1, 0, {"L2629"}},
      {"loaded, a double: nothing", 7, 5, 2, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    Runners(c.state);
    Notes().predictedHitNote = c.estimate;
    CommentSel_RunScored(runners_[c.scorer]);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Notes().runScoredNote, 1) << c.what;
  }
}

TEST_F(RunLines, ARunCountsOnlyWhenItCanStandAndSpeaksOnlyWhenNothingElseIs) {
  runners_[3] = Make(&batting_, 9, FIELDSLOT_RUNNER_THIRD);
  struct Case {
    const char* what;
    std::function<void()> prepare;
    i32 counted;
    Strings heard;
  };
  // Counting and speaking are decided apart. A ball in the air, a third out, a runner already out,
  // or two outs with an infielder holding the ball keep the run from counting. A busy voice, a
  // pending out, a hit batter or a foul landing only silence it.
  const Case cases[] = {
      {"on a ball caught on the fly", [] { gGame.playState = 22; }, 1, {"L2438"}},
      {"the ball still in the air", [] { gGame.playState = 17; }, 0, {}},
      {"two outs, the shortstop has the ball", [&] {
         gGame.outs = 2;
         gBall.holder = fielders_[FIELDSLOT_SHORTSTOP];
       }, 0, {}},
      {"two outs, the left fielder has it", [&] {
         gGame.outs = 2;
         gBall.holder = fielders_[FIELDSLOT_LEFT_FIELD];
       }, 1, {"L2438"}},
      {"three outs", [] { gGame.outs = 3; }, 0, {}},
      {"the runner is out", [&] { runners_[3]->runner->out = 1; }, 0, {}},
      {"a busy voice", [] { Busy(); }, 1, {"L3486"}},
      {"an out pending", [] { Notes().pendingOuts = 1; }, 1, {}},
      {"a hit batter", [] { Notes().hitByPitchNote = 1; }, 1, {}},
      {"a foul landing", [] {
         gBallInPlayNotes.landingZone = 12;  // a ground ball past the third-base line
         // Third base lies along the y axis, at 90, so 95 is 5 beyond the line and foul.
         gBallInPlayNotes.landingHeading = 95.0f;
       }, 1, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    // These fields are not pitch notes, and earlier rows change them, so they are put back before
    // prepare makes the row's own change.
    gGame.playState = 18;
    gGame.outs = 0;
    gBall.holder = fielders_[FIELDSLOT_CENTER_FIELD];
    runners_[3]->runner->out = 0;
    // State 0 makes each spoken row fall on L2438, the line for empty bases without an estimate,
    // so the rows differ only in whether the run counts and is spoken.
    Runners(0);
    c.prepare();
    CommentSel_RunScored(runners_[3]);
    EXPECT_EQ(Notes().runScoredNote, c.counted) << c.what;
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

}  // namespace
