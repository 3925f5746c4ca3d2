// Runners safe and out at the bases: the line for a runner who reaches
// the base a throw went to, for a force out and an out after a throw, and
// the calls of a double play as it happens.
#include "anim/character.h"
#include "commentary/base_lines.h"
#include "commentary/comment_state.h"
#include "commentary/commentary.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/baserunner.h"
#include "play/cover.h"
#include "play/roles.h"
#include "sound/audio_route.h"
#include "sound/organpa.h"

namespace {

constexpr CommentCategory kSafeCategory = 16;
constexpr CommentCategory kOutCategory = 17;
constexpr i32 kOutfieldThrowSteps = 30;  // the runner lines wait this long after an outfielder's throw
constexpr f32 kTooFar = 200.0f;          // ft: the ball too far from the base to talk about the runner

// Lines by base 1-4 (index 0 unused); -1 none.
using ByBase = i32[5];
constexpr ByBase kSafeOnCloseThrow = {-1, 1695, 1697, 1699, -1};
constexpr ByBase kSafeOnSlide = {-1, 2685, 2688, 2691, -1};
constexpr ByBase kSafeAheadOfThrow = {-1, 2700, 2703, 2706, -1};
constexpr ByBase kSafeAfterDoublePlayCall = {-1, 1571, 1574, 1577, 1579};
constexpr ByBase kArrivesSliding = {-1, 3019, 3021, 3024, -1};
constexpr ByBase kArrivesBand[3] = {{-1, 3032, 3035, 3037, -1}, {-1, 3043, 3046, 3049, -1}, {-1, 3055, 3057, 3059, -1}};
constexpr i32 kArrivesBandGeneric[3] = {3040, 3053, 3064};
constexpr ByBase kTriplePlay = {-1, 1587, 1590, 1592, 1594};
constexpr ByBase kOutSliding = {-1, 1737, 1739, 1741, 1743};
// Outs by the runner's distance from the base: 45 ft or more, 8 ft or
// more, closer.
constexpr ByBase kOutByMargin[3] = {{-1, 2740, 2742, 2744, 2745}, {-1, 2730, 2732, 2734, 2736}, {-1, 2715, 2718, 2721, 2724}};
constexpr i32 kOutByMarginGeneric[3] = {2747, 2738, 2727};
constexpr ByBase kOutByWideMargin = {-1, 3069, 3071, 3074, 3077};

// Bases outside 1-4 give -1, the same value as an empty table entry, so a caller can hand the
// result straight to Say and get silence.
constexpr i32 Line(const ByBase& lines, i32 base) { return base >= 1 && base <= 4 ? lines[base] : -1; }

CommentPitchNotes& Notes() { return gCommentPitchNotes; }
CommentThrowRecord& Throws() { return gCommentPitchNotes.throws; }
bool Alternation() { return gCommentThrowAlternation != 0; }

// A missing player or character gives -1, which matches none of the action numbers tested here.
i32 ActionOf(const Player* p) { return p && p->character ? p->character->actionId : -1; }
bool Sliding(const Player* p) { return ActionOf(p) == 28 || ActionOf(p) == 29; }
// The null test comes first so that a missing player does not match an empty slot.
bool InSlot(const Player* p, i32 slot) { return p && gFieldSlots.slot[slot] == p; }

void SetPendingRunnerLine(u32 value) { Audio_GetRoutingState()->runnerCall = value; }

void NoteBatterRunnerLine(const Player* runner) {
  if (InSlot(runner, FIELDSLOT_BATTER)) Notes().batterRunnerLineFlag = 1;
}

// -> true when a line was played.
bool Say(i32 id, CommentCategory category) {
  // A negative id means no line was chosen. Returning false lets callers skip the organ cue and
  // the batter note that go with a spoken line.
  if (id < 0) return false;
  PlayComment(id, category);
  return true;
}

bool BattingSideTrailsLate() {
  // Without settings a nine-inning game is assumed. The test below uses >=, so extra innings count
  // as late too.
  const i32 innings = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
  return gGame.inning >= innings && Comment_BattingTeamLead() < 0;
}

}  // namespace

i32 Comment_BallDistanceBand(i32 base) {
  const f32 d = Comment_BallDistanceToBase(base);
  // Both limits belong to the nearer band: exactly 40 ft is band 0 and exactly 80 ft is band 1.
  return d <= 40.0f ? 0 : d <= 80.0f ? 1 : 2;
}

i32 Comment_DoublePlayChance() {
  return gGame.outs < 3 && Comment_NearestBase(gBall.position, nullptr) != 1 && BaseRunner_CountRunners() > 0 &&
         BaseRunner_NoRunnerStandingWhileRunning();
}

i32 Comment_PitcherCoversFirst() {
  const Player* coverer = Cover_FindCoverer(1);
  // The null test keeps "nobody covers" from matching an empty pitcher slot.
  return coverer && coverer == gFieldSlots.slot[FIELDSLOT_PITCHER];
}

// ---- Runners safe ----

void CommentSel_SafeOnCloseThrow(i32 base, Player*) {
  SetPendingRunnerLine(1);
  // With the alternation flag set, one generic line serves every base but home; otherwise the
  // table decides. Home is -1 both ways, so it gets neither line nor organ cue, though the pending
  // mark above is already set.
  if (Say(Alternation() ? (base == 4 ? -1 : 1705) : Line(kSafeOnCloseThrow, base), kSafeCategory))
    OrganPA_PlayRotatingCue();
}

void CommentSel_SafeOnSlide(i32 base, Player* runner) {
  SetPendingRunnerLine(1);
  if (base == 4) return;
  // The generic line goes out without the organ cue or the batter-runner note; those belong to the
  // by-base line.
  if (Alternation()) {
    Say(2697, kSafeCategory);
  } else if (Say(Line(kSafeOnSlide, base), kSafeCategory)) {
    OrganPA_PlayRotatingCue();
    NoteBatterRunnerLine(runner);
  }
}

void CommentSel_SafeAheadOfThrow(i32 base, Player*) {
  SetPendingRunnerLine(1);
  if (base != 4) Say(Alternation() ? 2712 : Line(kSafeAheadOfThrow, base), kSafeCategory);
}

void CommentSel_SafeAfterDoublePlayCall(i32 base) {
  // The state is tested before Say because Say plays the line as a side effect. Once the second
  // call has moved the state to 2, nothing is spoken here.
  if (gCommentCallState == 1 && Say(Line(kSafeAfterDoublePlayCall, base), kSafeCategory)) OrganPA_PlayRotatingCue();
}

// Picks by falling priority: a slide with the ball within 40 ft, the pitcher covering first, then
// the line for the ball's distance. Here a set alternation flag selects the by-base line and a
// clear one the generic line, the reverse of the safe-on-throw selectors.
void CommentSel_RunnerArrives(i32 base, Player* runner) {
  if (base == 4 || Comment_BallDistanceToBase(base) > kTooFar) return;
  const i32 band = Comment_BallDistanceBand(base);
  i32 id = -1;
  bool cue = false;
  if (Sliding(runner) && band == 0) {
    id = Alternation() ? Line(kArrivesSliding, base) : 3029;
    cue = true;
  }
  // The cue flag is still false when this line is picked, so it plays without the organ.
  if (id < 0 && base == 1 && Comment_PitcherCoversFirst()) id = 8255;
  if (id < 0) {
    id = Alternation() ? Line(kArrivesBand[band], base) : kArrivesBandGeneric[band];
    cue = band == 0;
  }
  if (!Say(id, kSafeCategory)) return;
  if (cue) OrganPA_PlayRotatingCue();
  NoteBatterRunnerLine(runner);
}

void CommentSel_StealArrival(i32 base) {
  // Held by reference because the new state is written back at the end.
  u8& state = Notes().stealCallState;
  bool spoke = false;
  if (state == 1 && base == Notes().stealTargetBase) {
    // This branch does not look at the base: with no throw taken, the clip plays wherever the
    // runner arrived, and it counts as spoken.
    spoke = Say(2830, kSafeCategory);
  } else if (state == 2 && Throws().taken == 0) {
    Comment_PlayClip(5614, kSafeCategory, 0.0f);
    spoke = true;
  } else if (state == 2 && base == Notes().stealTargetBase) {
    spoke = Say(base == 2 ? 3228 : base == 3 ? 3231 : base == 4 ? 3233 : -1, kSafeCategory);
  }
  // State 1 moves to 3 and state 2 to 4. No branch above accepts 3 or 4, so a later arrival does
  // not repeat the call. If nothing was spoken, the state stays and a later arrival can still use
  // it.
  if (spoke) state = state == 2 ? 4 : 3;
}

// The early returns are ordered: plays that need no safe call drop out first, then the steal call,
// the double-play follow-up and the runner without an open infield throw. What remains is judged
// by how near the ball is to the base.
void CommentSel_RunnerReachedBase(i32 base, Player* runner) {
  const CommentThrowRecord& t = Throws();
  const i32 band = Comment_BallDistanceBand(base);
  if (Coll_IsBounceOutOfPark()) return;
  if (runner && runner->runner && runner->runner->out) return;
  if (Notes().ballCallNote && base == 1) return;
  if (Notes().catcherCatchNote) return;
  // For an outfield throw at step 1000, an arrival at step 1029 is silent and one at step 1030
  // goes on.
  if (gGame.stepCounter - t.lastStep < kOutfieldThrowSteps && t.fromOutfield) return;
  // This does not end the selection; the tests below still run after a steal call.
  if (Notes().stealCallState != 0) CommentSel_StealArrival(base);
  if (ActionOf(runner) == 21 || ActionOf(runner) == 30) return;
  if (gCommentCallState != 0 && !BaseRunner_IsAnyoneRunning()) {
    CommentSel_SafeAfterDoublePlayCall(base);
    return;
  }
  if (!t.open || t.fromOutfield) {
    CommentSel_RunnerArrives(base, runner);
    return;
  }
  if (Sliding(runner)) CommentSel_SafeOnSlide(base, runner);
  if (Notes().secondCatchNote) {
    const bool toFirst = t.lastBase == 1;
    const i32 runs = Notes().runScoredNote;
    i32 id;
    // Empty bases are tested before the runs, so 7461 or 7462 is chosen however many runs scored.
    if (BaseRunner_CountRunners() == 0) id = toFirst ? 7461 : 7462;
    else if (runs == 0) id = toFirst ? 7463 : 7464;
    else if (runs == 1) id = toFirst ? 7465 : 7466;
    else id = 7467;
    Say(id, kSafeCategory);
    return;
  }
  if (band == 0) {
    CommentSel_SafeOnCloseThrow(base, runner);
    if (base != 4) NoteBatterRunnerLine(runner);
  } else if (band == 1) {
    CommentSel_SafeAheadOfThrow(base, runner);
    if (base != 4) NoteBatterRunnerLine(runner);
  } else {
    // The ball is more than 80 ft away: no line is spoken, but the pending mark is still set.
    SetPendingRunnerLine(1);
  }
}

// ---- Outs ----

void CommentSel_OutAtBase(Player* player, i32 base) {
  // The out is recorded before any line is chosen, so it counts toward a triple play even when
  // this call stays silent.
  const i32 entry = Comment_RecordPlay(1, static_cast<u32>(base), player);
  i32 id = -1, clip = -1;
  if (entry == COMMENT_RECORDED_PLAYS) {
    id = Line(kTriplePlay, base);
  } else {
    const Player* thrower = gBall.holder;
    if (InSlot(thrower, FIELDSLOT_FIRST_BASE)) {
      if (base == 1) id = 3087;
    } else if (InSlot(thrower, FIELDSLOT_SECOND_BASE) || InSlot(thrower, FIELDSLOT_SHORTSTOP)) {
      if (base == 3) id = 3098;
      if (base == 1) id = 3095;
      if (base == 2) {
        id = 3100;
        // The pivot man is named only for a defensive position 1-9.
        const i32 position = thrower->lineupPosition;
        if (Comment_DoublePlayChance() && position >= 1 && position <= 9)
          clip = Comment_GetSlotNameClip(position - 1, 1);
      }
    } else if (InSlot(thrower, FIELDSLOT_THIRD_BASE)) {
      if (base == 3) id = 3105;
    } else if (InSlot(thrower, FIELDSLOT_PITCHER)) {
      if (base == 2) id = 3113;
      if (base == 1) id = 3109;
    }
  }
  if (id < 0) return;
  // A name clip needs the macro form, which takes the line and the clip together.
  if (clip >= 0) {
    PlayCommentMacro(id, clip, kOutCategory);
  } else {
    PlayComment(id, kOutCategory);
  }
}

void CommentSel_OutByMargin(i32 base, i32, Player*, f32 margin) {
  SetPendingRunnerLine(2);
  i32 id;
  // Without alternation, a margin of 20 ft at second base falls in the middle range and gives
  // 3071; 45 ft gives 3083 and 15 ft gives 3067.
  if (Alternation()) id = 2738;
  else if (margin >= 45.0f) id = 3083;
  else if (margin >= 16.0f) id = Line(kOutByWideMargin, base);
  else id = 3067;
  Say(id, kOutCategory);
}

// The call state advances whether or not a line is spoken: the first out takes it from 0 to 1, the
// second from 1 to 2. A first out has a line only at second base with the flag set.
void CommentSel_DoublePlayCall(i32 base, i32 flag) {
  if (gCommentCallState == 1) {
    gCommentCallState = 2;
    Say(1581, kOutCategory);
  } else if (gCommentCallState == 0) {
    gCommentCallState = 1;
    if (flag && base == 2) Say(8412, kOutCategory);
  }
  const CommentThrowRecord& t = Throws();
  if (gCommentCallState != 2 || t.count != 2) return;
  // The player holding the ball now made the last catch of the play.
  const i32 third = gBall.holder ? gBall.holder->lineupPosition : 0;
  // Matches a first baseman to shortstop to first baseman play: two recorded throws, from
  // positions 3 and 6, with position 3 now holding the ball.
  if (t.throwerPositions[0] == 3 && t.throwerPositions[1] == 6 && third == 3) Say(1611, kOutCategory);
}

void CommentSel_OutAfterThrow(i32 base, i32 one, Player* player) {
  const i32 entry = Comment_RecordPlay(1, static_cast<u32>(base), player);
  i32 id = -1;
  if (base == 1 && Comment_PitcherCoversFirst()) id = 8250;
  // The distances are indexed with home at 0, so base 4 wraps to 0 while 1-3 keep their own index.
  // With no player or a base out of range the margin is 0, which falls in the closest band.
  const f32 margin = player && base >= 1 && base <= 4 ? player->baseDistance[base % 4] : 0.0f;
  // Replaces the pitcher-covering line chosen above, so a triple play at first base is called as
  // such.
  if (entry == COMMENT_RECORDED_PLAYS) id = Line(kTriplePlay, base);
  // The double-play call takes over completely: the function returns even if that call says
  // nothing.
  if (id < 0 && (Comment_DoublePlayChance() || gCommentCallState != 0)) {
    CommentSel_DoublePlayCall(base, 1);
    return;
  }
  const CommentThrowRecord& t = Throws();
  // Outs at third or home match neither base below and fall through to the margin lines.
  if (id < 0 && Notes().playNote == 2) {
    const bool caught = Notes().secondCatchNote != 0;
    if (base == 1) {
      if (caught && Notes().catchingPlayer && Notes().catchingPlayer == t.lastThrower) id = 7459;
      else if (caught) id = 7460;
      else if (gGame.outs == 1) id = 3486;
      else if (gGame.outs == 2) id = 3491;
      else if (gGame.outs >= 3) id = BattingSideTrailsLate() ? 7069 : 3496;
    } else if (base == 2) {
      id = BattingSideTrailsLate() && gGame.outs >= 3 ? 7070 : 3501;
    }
  }
  if (id < 0 && (!t.open || t.fromOutfield)) {
    CommentSel_OutByMargin(base, one, player, margin);
    return;
  }
  if (id < 0) {
    // With alternation off and no slide, 20 ft at second base is band 1 and gives 2732. A slide
    // takes precedence over the band.
    const i32 band = margin >= 45.0f ? 0 : margin >= 8.0f ? 1 : 2;
    if (Sliding(player)) id = Alternation() ? 1746 : Line(kOutSliding, base);
    else id = Alternation() ? kOutByMarginGeneric[band] : Line(kOutByMargin[band], base);
  }
  Say(id, kOutCategory);
}
