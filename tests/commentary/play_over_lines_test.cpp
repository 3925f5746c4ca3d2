// The lines that look back on a finished play over the selectors' small
// game: the play's kind from the box score, the play-over line with a
// runner left on third, the replay lines by the replay's kind and the
// play's notes, the catcher's replay, the mound visit and the ground-rule
// double.
#include "after_play_fixture.h"
#include "base/rand.h"
#include "game/bullpen.h"
#include "sound/audio_route.h"

namespace {

using Strings = std::vector<std::string>;

// Adds the play-over tests' writers to the after-play fixture. Hit() fills the box score, while
// Record() and Throw() append to the pitch notes, which table-driven tests reset before each row
// so that entries do not pile up. The bullpen is the one extra global saved here.
class PlayOverLines : public commenttest::AfterPlayTest {
 protected:
  void SetUp() override {
    AfterPlayTest::SetUp();
    savedBullpen_ = gBullpen;
  }
  // Undoes SetUp() in reverse: the bullpen goes back before the base fixture takes its own state
  // down.
  void TearDown() override {
    gBullpen = savedBullpen_;
    AfterPlayTest::TearDown();
  }
  // The box score's note of the batter's hit (bases 0 none) and the runs
  // scored since he came up.
  static void Hit(i32 bases, i32 runs) {
    gGameStats.hitBases = bases;
    gGameStats.runsOnPlay = runs;
  }
  // The entry goes in at the old count and the count grows after it, so records keep the order in
  // which the test made them.
  void Record(u32 kind, u32 base, Player* player) {
    RecordedPlaysList& list = Notes().recordedPlays;
    list.entries[list.count++] = RecordedPlay{kind, base, player};
  }
  // Position and word are parallel arrays and share one index. The last thrower is a separate
  // field that this leaves alone, so a test that needs it sets it directly.
  void Throw(i32 position, u32 word) {
    CommentThrowRecord& t = Notes().throws;
    t.throwerPositions[t.count] = position;
    t.words[t.count] = word;
    ++t.count;
  }
  // The next draw of the C library's generator, without drawing it.
  static i32 NextDraw() {
    // The state is put back after the draw, so the code under test gets this same number and a
    // test can work out the expected clip beforehand.
    const u64 state = Lib_RandGetState();
    const i32 r = Lib_Rand();
    Lib_RandSetState(state);
    return r;
  }
  // A state whose next draw is even (or odd).
  static void DrawParity(i32 parity) {
    // NextDraw() restores the state it was given, so on return the generator stands at the
    // matching s with the draw still to come. Parity must be 0 or 1, as no remainder by 2 would
    // match 2 and the search would not end.
    for (u64 s = 1;; ++s) {
      Lib_RandSetState(s);
      if (NextDraw() % 2 == parity) return;
    }
  }
  BullpenState savedBullpen_{};
};

TEST_F(PlayOverLines, ThePlaysKindFollowsTheHitAndTheRunsOnThePlay) {
  struct Case {
    const char* what;
    i32 bases, runs, balls;
    bool batterOut;
    i32 kind;
  };
  // The expected kinds of singles, doubles and triples fit 4 * (bases - 1) + 1 + runs, so a
  // two-run double is 4 + 1 + 2 = 7. A home run scores at least the batter, so its kinds fit 12 +
  // runs, 13 to 16. A fourth ball or a batter put out gives 0 even though the box score shows a
  // base.
  const Case cases[] = {
      {"no hit", 0, 0, 0, false, 0},
      {"ball four", 1, 0, 4, false, 0},
      {"a single, the batter out going for two", 1, 0, 0, true, 0},
      {"a single", 1, 0, 0, false, 1},
      {"a two-run single", 1, 2, 0, false, 3},
      {"a two-run double", 2, 2, 3, false, 7},
      {"a triple", 3, 0, 0, false, 9},
      {"a solo home run", 4, 1, 0, false, 13},
      {"a grand slam", 4, 4, 0, false, 16},
  };
  for (const Case& c : cases) {
    Hit(c.bases, c.runs);
    gGame.balls = c.balls;
    batter_->runner->out = c.batterOut ? 1 : 0;
    EXPECT_EQ(Comment_GetPlayKind(), c.kind) << c.what;
    CommentSel_OnPlayOver();
    EXPECT_EQ(Comment_GetPlayOverKind(), c.kind) << c.what << ": kept";
    // The result is dropped on purpose: reading the lines also takes them away, so none carry over
    // to the next row.
    Heard();
  }
}

TEST_F(PlayOverLines, ARunnerLeftAloneOnThirdWithLessThanTwoOutIsTalkedAbout) {
  // A two-run double with only third occupied afterwards and one out.
  Hit(2, 2);
  Bases(4);
  gGame.outs = 1;
  EXPECT_EQ(CommentSel_OnPlayOver(), 1);
  EXPECT_EQ(Heard(), Strings{"L6459"});
  EXPECT_EQ(Comment_GetLastCategory(), 23);
  // The run-less hits say nothing.
  for (i32 bases : {1, 2, 3}) {
    // Third base and the one out still stand from above, so the double here differs from the one
    // that spoke only in its missing runs.
    Hit(bases, 0);
    EXPECT_EQ(CommentSel_OnPlayOver(), 0) << bases;
    EXPECT_EQ(Heard(), Strings{}) << bases;
  }

  struct Case {
    const char* what;
    bool recorded;
    u32 stealBase;
    u32 contact, bases;
    i32 outs;
    Strings heard;
  };
  // Two questions pick among four lines: was a play recorded, and was home (base 4) stolen.
  // Neither gives L6459, a play alone L6453, both L6454, the steal alone L6458. A noted contact, a
  // second out or another runner besides the one on third silences them all.
  const Case cases[] = {
      {"nothing recorded, no steal of home", false, 0, 0, 4, 1, {"L6459"}},
      {"a play recorded", true, 0, 0, 4, 0, {"L6453"}},
      {"a play recorded and a steal of home", true, 4, 0, 4, 1, {"L6454"}},
      {"a steal of home", false, 4, 0, 4, 1, {"L6458"}},
      {"a steal of third is not of home", false, 3, 0, 4, 1, {"L6459"}},
      {"a contact kind noted", false, 0, 5, 4, 1, {}},
      {"two outs", false, 0, 0, 4, 2, {}},
      {"first and third", false, 0, 0, 5, 1, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    if (c.recorded) Record(1, 2, batter_);
    // The steal word sits in the routing state, outside the pitch notes, so each row writes it and
    // the test zeroes it at the end.
    Audio_GetRoutingState()->stealWord = c.stealBase;
    Contact(c.contact, 0);
    Bases(c.bases);
    gGame.outs = c.outs;
    for (i32 flag : {0, 1}) {
      // 7 is the kind a two-run double has in the test above. The result is 1 when a line was
      // said, and the flag must not change the outcome in any row.
      EXPECT_EQ(CommentSel_RecordedPlaysLine(7, flag), c.heard.empty() ? 0 : 1) << c.what;
      EXPECT_EQ(Heard(), c.heard) << c.what << ", flag " << flag;
    }
  }
  Audio_GetRoutingState()->stealWord = 0;
}

TEST_F(PlayOverLines, ReplaysNameThePlayerFirstToTheBallByTheReplaysKind) {
  struct Case {
    const char* what;
    u32 kind;
    i32 first;  // slot, -1 none
    u8 mode;
    Strings heard;
  };
  // A name is heard ahead of its line. For replay kinds 9, 10 and 11 the fielder's mode has to be
  // 13, 14 and 15 in turn, which is why kind 9 with mode 14 stays silent. Kind 17 picks its line
  // by the infielder's slot, sharing one between second and short, while kind 20 speaks for
  // outfielders only.
  const Case cases[] = {
      {"a leaping catch, the shortstop first", 17, 5, 0, {NameOf(5), "L6708"}},
      {"the second baseman first", 17, 3, 0, {NameOf(3), "L6708"}},
      {"the first baseman first", 17, 2, 0, {NameOf(2), "L6694"}},
      {"the third baseman first", 17, 4, 0, {NameOf(4), "L6714"}},
      {"an outfielder first: not named", 17, 7, 0, {"L6720"}},
      {"nobody noted", 17, -1, 0, {}},
      {"kind 20, an outfielder", 20, 6, 0, {NameOf(6), "L6721"}},
      {"kind 20, an infielder", 20, 3, 0, {}},
      {"at the wall, an outfielder", 16, 8, 0, {"L6722"}},
      {"the cut-off toward second", 9, 5, 13, {NameOf(5), "L6725"}},
      {"the cut-off toward third", 10, 3, 14, {NameOf(3), "L6726"}},
      {"the cut-off toward home", 11, 2, 15, {NameOf(2), "L6725"}},
      {"kind 9, no cut-off", 9, 5, 14, {}},
      {"a close play at second", 3, 5, 0, {}},
      {"a close play at third", 4, 5, 0, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    if (c.first >= 0) {
      Notes().firstFielder = fielders_[c.first];
      // The mode belongs to the fielder and not to the notes, so each row writes its own: the
      // shortstop has 0 in the first row and 13 in the cut-off row.
      fielders_[c.first]->fielder->mode = c.mode;
    }
    CommentSel_OnEvent57(c.kind, 0);
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

TEST_F(PlayOverLines, ABangBangPlayAtFirstIsShownWithOrWithoutItsThrow) {
  Notes().firstFielder = fielders_[5];
  // One recorded throw is enough to choose the spoken line over a random clip.
  Throw(6, 0);
  CommentSel_OnEvent57(2, 0);
  EXPECT_EQ(Heard(), Strings{"L6718"}) << "after a play with a throw";
  EXPECT_EQ(Comment_GetLastCategory(), 30);

  constexpr i32 kClips[5] = {10658, 10659, 10661, 10666, 10667};
  // Drops the recorded throw, which leads the next replays to the clips.
  Comment_ResetPitchNotes();
  for (u64 state : {1ull, 2ull, 3ull, 5ull, 8ull}) {
    Lib_RandSetState(state);
    // The draw is only peeked at, so the selector takes the same number: a draw of 12 would give
    // 12 % 5 = 2, the third clip.
    const i32 clip = kClips[NextDraw() % 5];
    CommentSel_OnEvent57(2, 0);
    EXPECT_EQ(Heard(), Strings{Tag('C', clip)}) << state;
  }
  // The throw list is still empty here, so the taken mark brings the line back by itself.
  Notes().throws.taken = 1;
  CommentSel_OnEvent57(2, 0);
  EXPECT_EQ(Heard(), Strings{"L6718"}) << "the throw call was made";
}

TEST_F(PlayOverLines, ACaughtStealingReplayLooksAtTheThrowThePitchAndTheCount) {
  struct Case {
    const char* what;
    u32 kind;
    i32 thrower;  // slot of the last thrower, -1 none
    bool pitchOut, atHome;
    i32 parity;   // the draw's
    u32 pitchKind;
    i32 balls, strikes;
    Strings heard;
  };
  // The rows follow the order of the choices. A throw by the pitcher, a pitch-out and an out at
  // the plate each have a line whatever the count. After them an even draw goes by the replay's
  // kind and an odd one by the pitch, where only the curveball at second and the changeup at third
  // have lines here. What is left falls to the count, so 2-0 and 3-1 speak and 1-1 does not.
  const Case cases[] = {
      {"the pitcher's throw", 3, 0, false, false, 0, 0, 0, 0, {"C10748"}},
      {"the catcher on a pitch-out", 3, 1, true, false, 0, 0, 0, 0, {"L6734"}},
      {"out at the plate", 4, 1, false, true, 0, 0, 0, 0, {"L6738"}},
      {"at second, by kind", 3, 1, false, false, 0, 0, 0, 0, {"L6729"}},
      {"at third, by kind", 4, 1, false, false, 0, 0, 0, 0, {"L6730"}},
      {"at second on a curveball", 3, 1, false, false, 1, 2, 1, 1, {"L6732"}},
      {"at third on a changeup", 4, 1, false, false, 1, 3, 1, 1, {"L6733"}},
      {"a slider: by the count, 2-0", 3, 1, false, false, 1, 1, 2, 0, {"L6736"}},
      {"another replay: by the count, 3-1", 10, 1, false, false, 0, 0, 3, 1, {"L6737"}},
      {"nothing fits", 11, 1, false, false, 0, 0, 1, 1, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    // Every row starts from this steal state, which is what sends the replay to the
    // caught-stealing lines.
    Notes().stealCallState = 5;
    if (c.thrower >= 0) Notes().throws.lastThrower = fielders_[c.thrower];
    fielding_.pitchOut = c.pitchOut ? 1 : 0;
    // Only home is told apart by the recorded base. The rows at third record base 2 as well and
    // still get the lines for third, because those follow the replay's kind.
    Record(2, c.atHome ? 4 : 2, batter_);
    Audio_GetRoutingState()->pitchA = c.pitchKind;
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    // Comes last before the call, since any draw in between would spoil the parity.
    DrawParity(c.parity);
    CommentSel_OnEvent57(c.kind, 0);
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
  fielding_.pitchOut = 0;
}

TEST_F(PlayOverLines, TheFieldingReplayFollowsTheDiveTheBallAndTheOutsMade) {
  // Without the dive's line: a clip by the holder's place.
  struct ClipCase {
    i32 holder;
    i32 choices;  // 0 none
  };
  // The holder's slot sets how many clips there are to choose from: two for the second baseman,
  // three for an outfielder, none for the catcher or for nobody.
  for (const ClipCase& c : {ClipCase{3, 2}, ClipCase{7, 3}, ClipCase{1, 0}, ClipCase{-1, 0}}) {
    Comment_ResetPitchNotes();
    Notes().ballHolderNote = c.holder >= 0 ? fielders_[c.holder] : nullptr;
    Lib_RandSetState(7);
    // Peeked at, so the selector meets the same draw. With three choices a draw of 8 would give
    // 10683 + 8 % 3 = 10685.
    const i32 r = NextDraw();
    CommentSel_ReplayFieldingLine();
    const Strings expected = c.choices ? Strings{Tag('C', 10683 + r % c.choices)} : Strings{};
    EXPECT_EQ(Heard(), expected) << c.holder;
  }

  struct Case {
    const char* what;
    u32 kind;
    i32 holder, first;
    std::vector<RecordedPlay> plays;
    bool kneesThrow;
    Strings heard;
  };
  Player* const* f = fielders_;
  // The line goes by the contact, the fielder first to the ball and the recorded outs, but the
  // name is the holder's: with the pitcher covering first, the pitcher is named although the first
  // baseman fielded the ball. Contact 3 and 4 are flies, 5 a grounder and 6 a liner. A tag (kind
  // 2) alone gives a grounder no line, yet it does count as the second record of the double play
  // from third.
  const Case cases[] = {
      {"a fly to the first baseman", 3, 2, 2, {}, false, {NameOf(2), "L6692"}},
      {"a fly to the shortstop", 4, 5, 5, {}, false, {NameOf(5), "L6706"}},
      {"a fly to right", 3, 8, 8, {}, false, {NameOf(8), "L6719"}},
      {"a liner to second", 6, 3, 3, {}, false, {NameOf(3), "L6702"}},
      {"a liner to third", 6, 4, 4, {}, false, {NameOf(4), "L6713"}},
      {"a liner to the catcher", 6, 1, 1, {}, false, {}},
      {"a grounder, first to first", 5, 2, 2, {{1, 1, f[2]}}, false, {NameOf(2), "L6685"}},
      {"first, the force at second", 5, 2, 2, {{1, 2, f[3]}}, false, {NameOf(2), "L6687"}},
      {"first, to the pitcher covering", 5, 0, 2, {{1, 1, f[0]}}, false, {NameOf(0), "L6689"}},
      {"short to first", 5, 2, 5, {{1, 1, f[2]}}, false, {NameOf(2), "L6696"}},
      {"short to first, the throw from the knees", 5, 2, 5, {{1, 1, f[2]}}, true, {NameOf(2), "L6698"}},
      {"second, the force", 5, 3, 3, {{1, 2, f[3]}}, false, {NameOf(3), "L6700"}},
      {"third to first", 5, 2, 4, {{1, 1, f[2]}}, false, {NameOf(2), "L6710"}},
      {"third to first, the throw from the knees", 5, 2, 4, {{1, 1, f[2]}}, true, {NameOf(2), "L6709"}},
      {"third to second", 5, 3, 4, {{1, 2, f[3]}}, false, {NameOf(3), "L6711"}},
      {"a tag out is no out at a base", 5, 2, 2, {{2, 1, f[2]}}, false, {}},
      {"a double play from first", 5, 2, 2, {{1, 2, f[3]}, {1, 1, f[2]}}, false, {NameOf(2), "L6707"}},
      {"a double play from third", 5, 2, 4, {{1, 2, f[3]}, {2, 1, batter_}}, false, {NameOf(2), "L6712"}},
      {"a double play from short", 5, 2, 5, {{1, 2, f[3]}, {1, 1, f[2]}}, false, {}},
      {"a grounder, nothing recorded", 5, 2, 2, {}, false, {}},
  };
  for (const Case& c : cases) {
    Comment_ResetPitchNotes();
    // The dive note is what opens these lines; without it the selector goes to the clips above.
    Notes().divingPlayNote = 1;
    Notes().ballHolderNote = fielders_[c.holder];
    Notes().firstFielder = fielders_[c.first];
    Contact(c.kind, 20);
    for (const RecordedPlay& p : c.plays) Record(p.kind, p.base, p.player);
    // Both throws carry the same word, so what sets the throw from the knees apart is this extra
    // record ahead of the usual one. It turns L6696 into L6698 and L6710 into L6709.
    if (c.kneesThrow) Throw(1, 222);
    Throw(6, 222);
    CommentSel_ReplayFieldingLine();
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
  // With no holder noted the line is said without a name.
  Comment_ResetPitchNotes();
  // Repeats the first-to-first grounder with the holder left unset: L6685 is still said and only
  // the name before it drops out.
  Notes().divingPlayNote = 1;
  Notes().firstFielder = fielders_[2];
  Contact(5, 20);
  Record(1, 1, fielders_[2]);
  CommentSel_ReplayFieldingLine();
  EXPECT_EQ(Heard(), Strings{"L6685"});
}

// A tag recorded at base 4 wins whoever holds the ball, and the holder is named. Without one the
// catcher must be the holder: his tag at third still gets him L6724, and the first baseman with
// nothing recorded gets silence.
TEST_F(PlayOverLines, TheCatchersReplayNamesTheTagAtThePlateOrTheCatcher) {
  Notes().ballHolderNote = fielders_[3];
  Record(2, 4, fielders_[1]);
  CommentSel_ReplayCatcherLine();
  EXPECT_EQ(Heard(), (Strings{NameOf(3), "L6723"}));
  Comment_ResetPitchNotes();
  Notes().ballHolderNote = fielders_[1];
  Record(2, 3, fielders_[1]);
  CommentSel_ReplayCatcherLine();
  EXPECT_EQ(Heard(), (Strings{NameOf(1), "L6724"}));
  Comment_ResetPitchNotes();
  Notes().ballHolderNote = fielders_[2];
  CommentSel_ReplayCatcherLine();
  EXPECT_EQ(Heard(), Strings{});
}

TEST_F(PlayOverLines, TheMoundVisitGroundRuleDoubleAndReplayNineteenHaveLinesOfTheirOwn) {
  gBullpen.warming[fielding_.side][0] = 0;
  gBullpen.warming[fielding_.side][1] = 0;
  CommentSel_MoundVisitLine();
  EXPECT_EQ(Heard(), Strings{"L7928"});
  // Only the second of the side's two places is filled, so the check has to look at both. Any
  // value but 0 would do as well as 42.
  gBullpen.warming[fielding_.side][1] = 42;
  CommentSel_MoundVisitLine();
  EXPECT_EQ(Heard(), Strings{"L7929"});
  EXPECT_EQ(Comment_GetLastCategory(), 35);
  CommentSel_GroundRuleDouble();
  EXPECT_EQ(Heard(), Strings{"L2242"});
  EXPECT_EQ(Comment_GetLastCategory(), 18);
  CommentSel_ReplayLine6191();
  EXPECT_EQ(Heard(), Strings{"L6191"});
}

}  // namespace
