// The fielding lines over the selectors' small game: the highlight of a
// catch by the fielder's action and the ball's flight, the out-count lines,
// the spot a ball was caught at, the infield stops with their follow-up
// listeners, the infield-fly call and the two masks over the play
// statistics.
#include "after_play_fixture.h"
#include "base/rand.h"
#include "commentary/masks.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"

namespace {

using Strings = std::vector<std::string>;

// Each test sets the contact, the fielders and the game state by hand, calls a selector directly
// and compares the spoken names and lines with a table. Heard() hands back what was said since the
// last check and empties it, which is why two calls in a row can be checked separately.
class FieldingLines : public commenttest::AfterPlayTest {
 protected:
  // Ball events predicted at these frames ahead (-1 none).
  static void Flight(i32 landing, i32 homeRun, i32 wall) {
    // Slot 0 holds the landing, slot 1 the home-run surface and slot 2 the wall. Each slot is
    // cleared first, so a -1 leaves no event over from the case before. The offsets are added to
    // the path's current frame because events hold absolute frames: a landing of 5 is stored as
    // current + 5.
    const i32 frames[3] = {landing, homeRun, wall};
    for (i32 slot = 0; slot < 3; ++slot) {
      gBallEvents[slot] = BallEvent{};
      if (frames[slot] >= 0) gBallEvents[slot] = BallEvent{BALL_EVENT_EXACT, gBallPath.current + frames[slot], {}};
    }
  }
  // Seeds the generator so that the next draw falls on the wanted side of the limit. Call it right
  // before the selector, since another draw in between would use up the prepared one.
  static void Draw(i32 limit, bool below) { Lib_RandSetState(StateDrawing(limit, below)); }
};

TEST_F(FieldingLines, ACatchIsHighlightedByTheFieldersActionAndTheBallsFlight) {
  struct Case {
    const char* what;
    i32 slot, action;
    Vec3 ball;
    i32 landing, homeRun, wall;  // frames ahead, -1 none
    Strings heard;
    i32 diving;
  };
  // Both ground coordinates are positive here; the foul-ground case differs by its negative x of
  // -3.
  const Vec3 fair = {200.0f, 200.0f, 10.0f};
  // Action 245 needs the flight to choose its line. Landing at 4 before the home-run surface at 9
  // gives L7923; reversing them, adding a wall event at 2 or having no home-run event gives L7925.
  // The foul-ground case takes L7927 although its home-run event, 3, comes before its landing, 5.
  const Case cases[] = {
      {"an outfielder leaping (177)", 7, 177, fair, -1, -1, -1, {NameOf(7), "L1398"}, 0},
      {"another leap (203)", 8, 203, fair, -1, -1, -1, {NameOf(8), "L1398"}, 0},
      {"a dive", 5, 209, fair, -1, -1, -1, {NameOf(5), "L1392"}, 1},
      {"at the wall in foul ground", 6, 245, {-3.0f, 250.0f, 9.0f}, 5, 3, -1, {NameOf(6), "L7927"}, 0},
      {"at the wall, the ball coming down short of the stands", 7, 245, fair, 4, 9, -1, {NameOf(7), "L7923"}, 0},
      {"at the wall, the ball bound for the stands", 7, 245, fair, 9, 4, -1, {NameOf(7), "L7925"}, 0},
      {"at the wall, the ball off the wall", 7, 245, fair, 4, 9, 2, {NameOf(7), "L7925"}, 0},
      {"at the wall, no home-run surface ahead", 7, 245, fair, 4, -1, -1, {NameOf(7), "L7925"}, 0},
      {"a plain catch", 7, 12, fair, -1, -1, -1, {}, 0},
  };
  for (const Case& c : cases) {
    // The dive case leaves this note at 1, so it is cleared for each case; otherwise the later
    // cases would fail their check for 0.
    Notes().divingPlayNote = 0;
    for (i32 slot = 0; slot < 9; ++slot) Act(slot, 0);
    Act(c.slot, c.action);
    gBall.position = c.ball;
    Flight(c.landing, c.homeRun, c.wall);
    // The return value must agree with the speech: 1 when a line was said, 0 when the selector
    // stayed silent and left the catch to another line.
    EXPECT_EQ(CommentSel_HighlightCatch(c.slot), c.heard.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Notes().divingPlayNote, c.diving) << c.what;
  }
}

TEST_F(FieldingLines, TheOutCountLineKnowsTheLastHalfInningAndFoulGround) {
  struct Case {
    const char* what;
    i32 outs, inning, lead;
    u8 landingCode;
    Strings heard;
  };
  // Zone 30 leaves the plain out count, while 66, 70, 80 and 89 replace it with a line for the
  // spot. The late-game line needs three outs, the ninth or later and a negative lead: -1 in the
  // ninth gives L7077, but 0 in the ninth or -2 in the fourth gives L2263. With no outs even zone
  // 66 says nothing.
  const Case cases[] = {
      {"three outs", 3, 4, -2, 30, {NameOf(7), "L2263"}},
      {"three outs, trailing in the ninth", 3, 9, -1, 30, {NameOf(7), "L7077"}},
      {"three outs, trailing in the tenth", 3, 10, -3, 30, {NameOf(7), "L7077"}},
      {"three outs, tied in the ninth", 3, 9, 0, 30, {NameOf(7), "L2263"}},
      {"one out", 1, 4, 0, 30, {NameOf(7), "L2258"}},
      {"two outs", 2, 4, 0, 30, {NameOf(7), "L2261"}},
      {"one out, caught at the plate", 1, 4, 0, 66, {NameOf(7), "L1471"}},
      {"two outs, deep foul ground on the right", 2, 4, 0, 89, {NameOf(7), "L1469"}},
      {"one out, foul past first", 1, 4, 0, 70, {NameOf(7), "L1464"}},
      {"one out, foul down the left-field line", 1, 4, 0, 80, {NameOf(7), "L1458"}},
      {"no one out", 0, 4, 0, 66, {}},
  };
  for (const Case& c : cases) {
    gGame.outs = c.outs;
    gGame.inning = c.inning;
    Score(c.lead);
    gBallInPlayNotes.landingZone = c.landingCode;
    EXPECT_EQ(CommentSel_FielderOutLine(7), c.heard.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(Heard(), c.heard) << c.what;
  }
}

TEST_F(FieldingLines, TheSpotAFlyWasCaughtAtIsNamedByZone) {
  struct Case {
    u32 kind, zone;
    bool low;  // the draw at or below one in four
    Strings heard;
  };
  // Kind 3 changes its line with the zone (47 gives L1417, 65 gives L1436), while kind 4 says
  // L1475 at both 0 and 70. Kind 6 has no line at zones 32 and 40, and there the selector must
  // return 0 without even saying the name.
  const Case cases[] = {
      {3, 47, true, {NameOf(6), "L1417"}},   {4, 0, true, {NameOf(6), "L1475"}},
      {3, 65, true, {NameOf(6), "L1436"}},   {4, 70, true, {NameOf(6), "L1475"}},
      {3, 9, true, {NameOf(6), "L1446"}},    {6, 16, true, {NameOf(6), "C2335"}},
      {5, 46, true, {NameOf(6), "C2291"}},   {5, 47, false, {NameOf(6), "C2292"}},
      {6, 58, true, {NameOf(6), "C2298"}},   {0, 50, false, {NameOf(6), "C2299"}},
      {6, 62, true, {NameOf(6), "L1431"}},   {6, 64, true, {NameOf(6), "L1434"}},
      {6, 32, true, {}},                     {6, 40, true, {}},
  };
  for (const Case& c : cases) {
    Contact(c.kind, c.zone);
    // 536870912 is 2^29, a quarter of 2^31, which gives the one in four of the table's draw
    // column.
    Draw(536870912, c.low);
    EXPECT_EQ(CommentSel_PlayByZone(6), c.heard.empty() ? 0 : 1) << c.kind << " " << c.zone;
    EXPECT_EQ(Heard(), c.heard) << c.kind << " " << c.zone;
  }
}

TEST_F(FieldingLines, UnlistedZonesTakeTheRotatingPairOfClipsInTurn) {
  // This contact has no spot line of its own. The same fielder and contact give C2394 and then
  // C2397, so the clip heard depends on the calls made before it.
  Contact(1, 0);
  CommentSel_PlayByZone(7);
  EXPECT_EQ(Heard(), (Strings{NameOf(7), "C2394"}));
  CommentSel_PlayByZone(7);
  EXPECT_EQ(Heard(), (Strings{NameOf(7), "C2397"}));
  Comment_ResetPitchNotes();
  Contact(6, 99);
  CommentSel_PlayByZone(8);
  EXPECT_EQ(Heard(), (Strings{NameOf(8), "C2394"})) << "the pair is not reset by a new pitch";
}

TEST_F(FieldingLines, AFlyFieldedIsRecordedThenCalledByTheAlternateByteAndTheLineVariant) {
  // The calls below share one state and their order matters: each expected line depends on the
  // alternate byte left by the call before.
  gGame.outs = 1;
  Contact(3, 47);
  gBall.holder = fielders_[6];
  // The alternate byte turns on: the spot.
  CommentSel_OnFielded(6);
  EXPECT_EQ(Heard(), (Strings{NameOf(6), "L1417"}));
  ASSERT_EQ(Notes().recordedPlays.count, 1);
  EXPECT_EQ(Notes().recordedPlays.entries[0].kind, 0u);
  // The play is recorded under the batter, whereas the holder note keeps the fielder.
  EXPECT_EQ(Notes().recordedPlays.entries[0].player, batter_);
  EXPECT_EQ(Notes().ballHolderNote, fielders_[6]);
  // And off: the out count.
  CommentSel_OnFielded(6);
  EXPECT_EQ(Heard(), (Strings{NameOf(6), "L2258"}));
  // Another variant skips the spot whatever the byte.
  gBallInPlayNotes.lineVariant = 2;
  CommentSel_OnFielded(6);
  EXPECT_EQ(Heard(), (Strings{NameOf(6), "L2258"}));
  // The byte was off after the second call and is on again here, so this call flipped it even
  // though the variant kept the spot from being said.
  EXPECT_EQ(Comment_GetAlternate(), 1);
  // Three outs take the out count at once.
  gBallInPlayNotes.lineVariant = 1;
  gGame.outs = 3;
  CommentSel_OnFielded(6);
  EXPECT_EQ(Heard(), (Strings{NameOf(6), "L2263"}));
  // A highlight speaks alone.
  gGame.outs = 1;
  Act(6, 178);
  CommentSel_OnFielded(6);
  EXPECT_EQ(Heard(), (Strings{NameOf(6), "L1398"}));
}

TEST_F(FieldingLines, AFoulCallOrAnOutAtHomeChangesWhatAFlyFieldedSays) {
  gGame.outs = 2;
  Contact(3, 47);
  gBallInPlayNotes.foulCallNote = 2;
  gBallInPlayNotes.landingZone = 88;
  // Kept from before the call, because its value depends on earlier calls and just the lack of a
  // change matters here.
  const u8 alternate = Comment_GetAlternate();
  CommentSel_OnFielded(7);
  EXPECT_EQ(Heard(), (Strings{NameOf(7), "L1461"}));
  // The selector uses up the foul call, so the next ball fielded does not repeat its line.
  EXPECT_EQ(gBallInPlayNotes.foulCallNote, 0);
  EXPECT_EQ(Comment_GetAlternate(), alternate) << "the foul call's line does not flip it";

  Comment_ResetPitchNotes();
  // The last field is the base of the out, and 4 is home. The notes were reset just above, so a
  // count of 0 below means that this call added no record.
  PlayStats_Instance()->outs.records.push_back(PlayStats::OutInfo{nullptr, nullptr, 4});
  CommentSel_OnFielded(7);
  EXPECT_EQ(Heard(), Strings{});
  EXPECT_EQ(Notes().recordedPlays.count, 0) << "nothing is recorded after an out at home";
}

TEST_F(FieldingLines, InfieldStopsSpeakForGroundBallsToInfieldersAndArmTheirFollowUps) {
  AudioListenerList* list = Audio_GetListenerList();
  Contact(5, 20);
  gBall.holder = fielders_[5];
  Act(5, 118);
  CommentSel_InfieldStop(5);
  // Read before the speech is emptied, to compare the follow-up's clip with the one the stop line
  // itself started.
  const i32 stopClip = Comment_GetNewestPlayedClip();
  EXPECT_EQ(Heard(), (Strings{NameOf(5), "L7998"}));
  DivingCatchFollowup* second = DivingCatchFollowup_Instance(1);
  ASSERT_EQ(list->count, 1u);
  EXPECT_EQ(list->entries[0], second);
  EXPECT_EQ(second->fielder, fielders_[5]);
  EXPECT_EQ(second->throwBase, 0);
  EXPECT_EQ(second->clip, stopClip) << "the stop line's clip";

  // A dive with a runner on first: the first listener, with the runners.
  Audio_ResetListenerCount(list);
  // The runner is placed as a player and also marked in the bases, so that the stop has a runner
  // to store in the follow-up.
  Make(&batting_, 7, FIELDSLOT_RUNNER_FIRST);
  Bases(1);
  gBall.holder = fielders_[3];
  Act(3, 211);
  CommentSel_InfieldStop(3);
  EXPECT_EQ(Heard(), (Strings{NameOf(3), "L7954"}));
  ASSERT_EQ(list->count, 1u);
  EXPECT_EQ(list->entries[0], DivingCatchFollowup_Instance(0));
  EXPECT_EQ(DivingCatchFollowup_Instance(0)->runnersAtStop, Comment_RunnersMask());
  Audio_ResetListenerCount(list);
}

TEST_F(FieldingLines, TheRoutinePlayIsCalledOnceWithNobodyInScoringPosition) {
  struct Case {
    const char* what;
    u32 kind;
    i32 holderSlot, outs;
    u32 bases;
    Strings heard;
  };
  // Bases are bits: 1 is first, 2 is second. A ground ball held by an infielder gets the line with
  // the bases empty, or with two outs and a runner on first. One out with that same runner is
  // silent, and so is a runner on second even with two outs.
  const Case cases[] = {
      {"bases empty, none out", 5, 4, 0, 0, {NameOf(4), "L1955"}},
      {"two outs, a runner on first", 5, 4, 2, 1, {NameOf(4), "L1955"}},
      {"one out, a runner on first", 5, 4, 1, 1, {}},
      {"two outs, a runner on second", 5, 4, 2, 2, {}},
      {"a line drive", 6, 4, 0, 0, {}},
      {"held by an outfielder", 5, 7, 0, 0, {}},
  };
  for (const Case& c : cases) {
    // Clears the fielding note, which a spoken case leaves at 2 and which would silence the next
    // case.
    Comment_ResetPitchNotes();
    Contact(c.kind, 20);
    gGame.outs = c.outs;
    Bases(c.bases);
    gBall.holder = fielders_[c.holderSlot];
    // The argument stays 4 while the holder varies, so the outfielder case shows that the ball's
    // holder is tested too.
    CommentSel_InfieldStop(4);
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(Notes().fieldingNote, c.heard.empty() ? 0 : 2) << c.what;
    CommentSel_InfieldStop(4);
    EXPECT_EQ(Heard(), Strings{}) << c.what << ": the fielding note stops a second line";
  }
  Comment_ResetPitchNotes();
  Contact(5, 20);
  gBall.holder = fielders_[4];
  // The last case left none out and the bases empty, and this contact and holder would otherwise
  // give L1955, so the pending note alone accounts for the silence.
  Notes().secondCatchNote = 3;
  CommentSel_InfieldStop(4);
  EXPECT_EQ(Heard(), Strings{}) << "a catch line is pending";
}

TEST_F(FieldingLines, TheInfieldFlyCallNamesTheBasesLoaded) {
  CommentSel_InfieldFly();
  EXPECT_EQ(Heard(), Strings{"L7950"});
  // Players on all three bases change the line from L7950 to L7951.
  for (i32 base = 0; base < 3; ++base) Make(&batting_, 7 + base, FIELDSLOT_RUNNER_FIRST + base);
  CommentSel_InfieldFly();
  EXPECT_EQ(Heard(), Strings{"L7951"});
  EXPECT_EQ(Comment_GetLastCategory(), 31);
}

TEST_F(FieldingLines, TheFollowUpMasksReadTheLastOutAndTheLastThrow) {
  PlayStats* stats = PlayStats_Instance();
  EXPECT_EQ(Comment_LastOutBaseMask(), 32) << "no out";
  EXPECT_EQ(Comment_LastThrowActionMask(), 0) << "no throw";
  stats->outs.records.push_back(PlayStats::OutInfo{nullptr, nullptr, 1});
  stats->outs.records.push_back(PlayStats::OutInfo{nullptr, nullptr, 3});
  // The mask is 1 shifted by the base of the newest out: base 3 gives 8, and the earlier out at
  // first adds nothing. With no outs the value is 32, a bit outside bases 1 to 4.
  EXPECT_EQ(Comment_LastOutBaseMask(), 8);
  stats->throws.records.push_back(PlayStats::ThrowInfo{fielders_[5], 119, 1});
  EXPECT_EQ(Comment_LastThrowActionMask(), 16);
  stats->throws.records.push_back(PlayStats::ThrowInfo{fielders_[3], 222, 2});
  EXPECT_EQ(Comment_LastThrowActionMask(), 2);
  stats->throws.records.push_back(PlayStats::ThrowInfo{nullptr, 0, 0});
  // A newest throw without a base gives 0; the mask does not fall back to the throw before it.
  EXPECT_EQ(Comment_LastThrowActionMask(), 0) << "the last throw has no base";
}

}  // namespace
