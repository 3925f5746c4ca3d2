// Steals, pick-offs, throws and tags: the lines that follow a runner who
// takes off, the throws of a play (each recorded for the lines after it)
// and the runner tagged out.
#include "anim/character.h"
#include "commentary/base_lines.h"
#include "commentary/comment_state.h"
#include "commentary/commentary.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/baserunner.h"
#include "play/play.h"
#include "play/roles.h"
#include "sound/audio_route.h"
#include "sound/voice.h"

namespace {

// Turns runner and throw events into lines, with gCommentPitchNotes as the memory shared between
// the handlers. A steal start sets stealCallState to 2 and names the target base, a pickoff sets
// it to 1, and a tag on a stealing runner moves it to 5; while it is nonzero, new starts and
// pickoffs are ignored. CommentSel_ThrowToBase writes the throw record that CommentSel_OnEvent36
// and CommentSel_TagOut read, so a throw has to be reported before the event that ends the play.
// The handlers here raise the state but do not bring it back to 0.
constexpr CommentCategory kStealCategory = 28;
constexpr CommentCategory kThrowCategory = 16;
constexpr CommentCategory kTagCategory = 17;
constexpr f32 kPickoffDelay = 0.75f;
constexpr i32 kStealClip = 5614;  // the runner in there without a throw
constexpr f32 kCloseTag = 15.0f;  // ft: a tag at the bag
constexpr f32 kLongThrow = 45.0f;  // ft: the throw nowhere near the bag

// Lines by base 1-4 (index 0 unused); -1 none.
constexpr i32 kStealStartLines[5] = {-1, -1, 1510, 1511, 1513};
constexpr i32 kThrowLines[5] = {-1, 1672, 1675, 1678, 1681};
constexpr i32 kThrowLineAlternate = 1684;
constexpr i32 kPickoffLines[5] = {-1, 2812, 2814, 2816, -1};
constexpr i32 kTriplePlayLines[5] = {-1, 1587, 1590, 1592, 1594};
constexpr i32 kTagAtBaseLines[5] = {-1, 1749, 1752, 1755, 1758};
constexpr i32 kTagAwayFromBase = 1761;
constexpr i32 kPickedOff = 2819;

CommentPitchNotes& Notes() { return gCommentPitchNotes; }
CommentThrowRecord& Throws() { return gCommentPitchNotes.throws; }

// Out-of-range bases and bases without a line both come back as -1, so one test for a negative id
// covers both: a steal of first reads -1 from the table, base 7 is stopped by the range check.
i32 ByBase(const i32 (&lines)[5], i32 base) { return base >= 1 && base <= 4 ? lines[base] : -1; }

bool SpeechIdle() { return !Voice_IsPlaying(Comment_GetSpeechVoice()); }

// The null test matters because an empty slot is null too; without it a missing player would match
// a vacant position.
bool InSlot(const Player* p, i32 slot) { return p && gFieldSlots.slot[slot] == p; }

i32 PositionOf(const Player* p) { return p ? p->lineupPosition : 0; }

bool BatterRunnerNotOut() {
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  return batter && batter->runner && !batter->runner->out;
}

// The second line of a steal called safe at second or third.
i32 StealSecondLine(i32 base, const Player* runner) {
  // The tests run from rarest to most general, so the score late in the game beats the lone
  // runner, which beats the runner's steal level. In the eighth, tied, with two outs, a steal of
  // second gives 6186 even when he is the only runner.
  const i32 lead = Comment_BattingTeamLead();
  const bool late = gGame.inning >= 7;
  const bool twoOuts = gGame.outs == 2;
  const bool loneRunner = twoOuts && Comment_CountRunners() == 1;
  if (base == 3) {
    if (late && lead == 0) return 6189;
    if (loneRunner) return 6177;
    const i32 level = BaseRunner_GetStealLevel(runner, 0);
    // Levels 1 and 2 share a line: 3 and up gives 6169, 1 or 2 gives 6168, 0 or less gives 6167.
    return level >= 3 ? 6169 : level >= 1 ? 6168 : 6167;
  }
  if (late && lead == 0) return twoOuts ? 6186 : 6185;
  if (late && lead == -1) return twoOuts ? 6188 : 6187;
  if (loneRunner) return 6176;
  const i32 level = BaseRunner_GetStealLevel(runner, 1);
  return level >= 3 ? 6166 : level >= 1 ? 6165 : 6164;
}

}  // namespace

i32 Comment_IsOutfielder(const Player* player) {
  return InSlot(player, FIELDSLOT_LEFT_FIELD) || InSlot(player, FIELDSLOT_CENTER_FIELD) ||
         InSlot(player, FIELDSLOT_RIGHT_FIELD);
}

i32 Comment_HasThrowsThisPlay() { return Throws().count > 0; }

i32 Comment_IsRunnerCallActive() { return Notes().stealCallState != 0; }

// The first fielder noted stays until the note is cleared. An empty slot stores null, which leaves
// the note open for the next call.
void Comment_NoteFirstFielder(i32 fielder) {
  if (Notes().firstFielder || fielder < 0 || fielder >= FIELDSLOT_COUNT) return;
  Notes().firstFielder = gFieldSlots.slot[fielder];
}

void CommentSel_StealStart(Player* runner, u32 word) {
  // On a full count with two outs the steal state stays untouched, so CommentSel_OnEvent36 has
  // nothing to follow up either.
  if (gGame.outs == 2 && gGame.balls == 3 && gGame.strikes == 2) return;
  // The base the runner is really taking: the next one ahead of him.
  i32 base = static_cast<i32>(word);
  if (InSlot(runner, FIELDSLOT_RUNNER_FIRST) && (base == 3 || base == 4)) base = 2;
  if (InSlot(runner, FIELDSLOT_RUNNER_SECOND) && base == 4) base = 3;
  // These two steps must run in this order, since the first can feed the second. A runner from
  // first reported for base 4 is cut to 2, becomes 3 if second is occupied, then 4 if third is
  // occupied as well.
  if (base == 2 && Comment_RunnerOnSecond()) base = 3;
  if (base == 3 && Comment_RunnerOnThird()) base = 4;
  if (Notes().stealCallState != 0) return;
  Notes().stealTargetBase = base;
  Notes().stealCallState = 2;
  const i32 id = ByBase(kStealStartLines, base);
  if (id >= 0) PlayComment(id, kStealCategory);
}

// Speaks only for the base stored by the steal start, and gives way to a record line for the
// batter. A main line or clip comes first, then an optional second line.
void CommentSel_OnEvent36(i32 base, Player* runner) {
  if (Comment_GetBatterRecordLine(1, 0, 0) != -1) return;
  if (Notes().stealCallState != 2 || Notes().stealTargetBase != base) return;
  const CommentThrowRecord& t = Throws();
  i32 line = -1, second = -1;
  bool uncontested = false;
  // The last throw went to some other base, so the steal counts as uncontested and the second line
  // depends on whether the catcher or the pitcher made that throw.
  if (static_cast<i32>(t.lastBase) != base) {
    if (InSlot(t.lastThrower, FIELDSLOT_CATCHER)) second = 6173;
    if (InSlot(t.lastThrower, FIELDSLOT_PITCHER)) second = 6172;
    uncontested = true;
  }
  if (t.count == 0 || uncontested) {
    if (base == 4 && Notes().pitcherSetNote) line = 3233;
  } else if (Comment_BallDistanceToBase(base) > kLongThrow) {
    line = 3222;
    second = base == 3 ? 6171 : base == 2 ? 6170 : -1;
  } else if (base == 4) {
    line = 3233;
    second = 6175;
  } else if (base == 3) {
    line = 3231;
    second = StealSecondLine(3, runner);
  } else if (base == 2) {
    line = 3228;
    second = StealSecondLine(2, runner);
  }
  Notes().stealCallState = 2;
  if (line >= 0) {
    PlayComment(line, kStealCategory);
  } else {
    Comment_PlayClip(kStealClip, kStealCategory, 0.0f);
  }
  if (second >= 0) PlayComment(second, kStealCategory);
}

void CommentSel_PickoffThrow(i32 base) {
  // The range check comes before the occupied test and also guards the direct table index below,
  // which skips ByBase.
  if (Notes().stealCallState != 0 || base < 1 || base > 3 || !Comment_IsBaseOccupied(base)) return;
  Comment_PlayLine(kPickoffLines[base], kThrowCategory, kPickoffDelay);
  Notes().stealCallState = 1;
  Notes().stealTargetBase = base;
  Audio_GetRoutingState()->pendingThrowBase = static_cast<u8>(base);
}

// Works in two stages: the throw is recorded for any play with fewer than three outs, and only
// then do the checks decide whether it gets a line. Moving an early return above the recording
// would starve the later handlers.
void CommentSel_ThrowToBase(u32 baseWord, u32 throwWord) {
  if (gGame.outs >= 3) return;
  const i32 base = static_cast<i32>(baseWord);
  Player* holder = gBall.holder;
  CommentThrowRecord& t = Throws();
  // The record keeps the play's first 20 throws.
  if (t.count >= 0 && t.count < COMMENT_THROWERS) {
    t.throwerPositions[t.count] = PositionOf(holder);
    t.words[t.count] = throwWord;
    ++t.count;
  }
  t.lastStep = gGame.stepCounter;
  t.lastThrower = holder;
  Notes().catcherCatchNote = 0;
  t.fromOutfield = 0;
  // A throw without a holder stores null, so the next throw can still become the first.
  if (!t.firstThrower) t.firstThrower = holder;
  t.lastBase = baseWord;
  if (BaseRunner_FindRunnerHeadingTo(base) > 0) Audio_GetRoutingState()->pendingThrowBase = static_cast<u8>(base);
  if (Notes().ballCallNote) return;
  if (gGame.playState == 11 && holder && InSlot(holder, FIELDSLOT_PITCHER)) {
    CommentSel_PickoffThrow(base);
    return;
  }
  // The count already includes this throw, so the third throw of a play and later ones stay
  // silent.
  if (BaseRunner_IsPlaySettled() || t.taken || t.count >= 3) return;
  // A steal in progress keeps its line for the outcome; marking the record taken silences the
  // later throws too.
  if (Notes().stealCallState == 2) {
    t.taken = 1;
    return;
  }
  if (gCommentCallState != 0) return;
  // Taken stays 0, so the relay can still get the line: left field to second is silent, and the
  // second throw on to home may be called, with fromOutfield back at 0.
  if (Comment_IsOutfielder(holder)) {
    t.fromOutfield = 1;
    return;
  }
  if (!(BaseRunner_IsAnyoneRunning() || BatterRunnerNotOut()) || Notes().playNote == 2) return;
  Notes().playNote = 3;
  // A busy voice flips the alternation as if the line had been spoken but leaves taken at 0. With
  // alternation 0, this throw is skipped and the next eligible one gets 1684.
  if (!SpeechIdle()) {
    t.open = 0;
    gCommentThrowAlternation = !gCommentThrowAlternation;
    return;
  }
  if (gCommentThrowAlternation == 0) {
    gCommentThrowAlternation = 1;
    const i32 id = ByBase(kThrowLines, base);
    if (id >= 0) PlayComment(id, kThrowCategory);
  } else {
    gCommentThrowAlternation = 0;
    PlayComment(kThrowLineAlternate, kThrowCategory);
  }
  t.taken = 1;
}

void CommentSel_TagOut(Player* player) {
  const Player* holder = gBall.holder;
  // Without a holder or his character the distance stays far beyond kCloseTag and the base stays
  // 0, so the tag is treated as away from the bag.
  f32 distance = 10000.0f;
  i32 base = 0;
  if (holder && holder->character) {
    const f32* at = holder->character->position;
    base = Comment_NearestBase(Vec3{at[0], at[1], at[2]}, &distance);
  }
  // Recorded before the line is chosen, because the returned entry decides whether the triple play
  // table applies.
  const i32 entry = Comment_RecordPlay(2, static_cast<u32>(base), player);
  const bool close = distance <= kCloseTag;
  i32 line = -1, clip = -1;
  if (entry == COMMENT_RECORDED_PLAYS) {
    line = ByBase(kTriplePlayLines, base);
  } else if (Notes().stealCallState == 2) {
    // Caught stealing.
    if (!close) {
      clip = 5587;
    } else if (base == 4) {
      clip = gGame.outs >= 3 ? 5602 : 5603;
    } else if (base == 3) {
      const CommentThrowRecord& t = Throws();
      const bool catcherToThird = t.count == 1 && t.throwerPositions[0] == 2 && InSlot(holder, FIELDSLOT_THIRD_BASE);
      clip = catcherToThird ? 5597 : 5598;
    } else if (base == 2) {
      line = 3213;
    }
    // Leaving state 2 stops CommentSel_OnEvent36 from calling the same runner in there.
    Notes().stealCallState = 5;
  } else if (Notes().stealCallState == 1) {
    line = kPickedOff;
  }
  // Also catches what the branches above left open, such as a close tag at first during a steal,
  // which gives 1749.
  if (line < 0 && clip < 0) line = close ? ByBase(kTagAtBaseLines, base) : kTagAwayFromBase;
  if (line >= 0) {
    PlayComment(line, kTagCategory);
  } else if (clip >= 0) {
    Comment_PlayClip(clip, kTagCategory, 0.0f);
  }
}
