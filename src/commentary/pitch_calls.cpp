// The first voice on a called pitch: the strike call and the ball call.
// Each notes the called pitch, then speaks at most one line about it (the
// ball call with an intentional walk may add the plain count): the first
// pitch of the game, a pitch-call rule, a check swing or pulled bunt, a
// name line early in the count, or the count in the words that fit the
// talk topic of the pitch. Ball four hands over to the walk line.
#include "anim/character.h"
#include "commentary/comment_state.h"
#include "commentary/count_lines.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/pitch_calls.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/baserunner.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

constexpr CommentCategory kCategory = 6;
constexpr CommentCategory kCategoryBallRule = 7;
constexpr i32 kActionWaitsOnPitch = 56;

const Player* Slot(i32 slot) { return gFieldSlots.slot[slot]; }

i32 BatterAction() {
  const Player* b = Slot(FIELDSLOT_BATTER);
  return b && b->character ? static_cast<i32>(b->character->actionId) : -1;
}

bool TopicIn(i32 low, i32 high) { return gTalkTopic >= low && gTalkTopic <= high; }

bool CallSilenced() { return gCommentPitchNotes.playNote == 5 || gCommentPitchNotes.catcherCatchNote != 0; }

bool IntentionalWalk() { return FieldingTeam && FieldingTeam->pitchOut; }

InningLine BattingInning() {
  InningLine sum{};
  if (const GameStatsTeam* block = GStats_GetTeamBlock(gGame.half == 1 ? 1 : 0))
    GStats_SumInningLines(&sum, block, gGame.inning);
  return sum;
}

// The first pitch of the game by the starter: -1 when it is not, or when
// no line fits how the batter went at it.
i32 FirstPitchLine(u8 batterMask, u8 callKind) {
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  if (!pitcher || !pitcher->record) return -1;
  if (gGame.inning != 1 || gGame.half != 0 || !BaseRunner_AreBasesEmpty() || gGame.outs != 0) return -1;
  const InningLine now = BattingInning();
  if (now.c[IL_RUNS] != 0 || now.c[IL_HITS] != 0) return -1;
  if (PR_GetChar(pitcher->record, PR_STAFF_ROLE) != 'S') return -1;
  if (!GStats_FindPlayerLine(pitcher->team ? pitcher->team->side : 0, pitcher->record)) return -1;
  if (GStats_GetPitcherPitchCount() != 1) return -1;
  const bool taken = (batterMask & 21) != 0;
  if (taken && callKind == PITCH_CALL_BALL) return 9278;
  if (taken && callKind == PITCH_CALL_STRIKE) return 9279;
  if (batterMask == 2 && callKind == PITCH_CALL_STRIKE) return 9280;
  if (batterMask == 8 && callKind == PITCH_CALL_STRIKE) return 9281;
  return -1;
}

i32 NameClip() { return Comment_GetSlotNameClip(FIELDSLOT_BATTER, 2); }

}  // namespace

i32 CommentRule_Matches(const PitchCallRule* rule, const PitchCallSituation* s) {
  return (rule->countMask & s->countMask) && (rule->kindMask & s->kindMask) && (rule->batterMask & s->batterMask) &&
                 (rule->rowMask & s->rowMask) && (rule->columnMask & s->columnMask) &&
                 (rule->cell9Mask & s->cell9Mask) && (rule->callMask & s->callMask)
             ? 1
             : 0;
}

i32 CommentRule_GetId(const PitchCallRule* rule) { return rule->id; }

i8 Comment_ZoneForBatterSide(i8 zone) {
  if (zone < 0 || zone >= 25) return -1;
  const Player* b = Slot(FIELDSLOT_BATTER);
  if (!b || !b->batter || !b->batter->batsLeftNow) return zone;
  return static_cast<i8>((zone / 5) * 5 + 4 - zone % 5);
}

PitchCallSituation Comment_PitchCallSituation(i32 cell, u8 callKind) {
  const Player* b = Slot(FIELDSLOT_BATTER);
  const i32 left = b && b->batter && b->batter->batsLeftNow ? 1 : 0;
  const u32 kind = Audio_GetRoutingState()->pitchA;
  PitchCallSituation s{};
  s.countMask = Comment_CountMask();
  // A kind of 32 or more has no bit: only rows taking every kind could
  // answer it, and a zero mask matches nothing.
  s.kindMask = kind < 32 ? 1u << kind : 0u;
  s.batterMask = Comment_BatterSwingStyleMask();
  s.rowMask = Comment_ZoneRowMask(cell);
  s.columnMask = Comment_ZoneColumnMask(cell, left);
  s.cell9Mask = Comment_Zone9x9Mask(gGame.locationCode);
  s.callMask = callKind;
  return s;
}

i32 Comment_ScanPitchCallRules(const PitchCallSituation* situation) {
  for (const PitchCallRule& rule : PitchCallRules)
    if (CommentRule_Matches(&rule, situation)) return CommentRule_GetId(&rule);
  return -1;
}

i32 Comment_PitchCallLookup(i32 cell, u8 callKind) {
  const PitchCallSituation s = Comment_PitchCallSituation(cell, callKind);
  const i32 first = FirstPitchLine(s.batterMask, callKind);
  return first >= 0 ? first : Comment_ScanPitchCallRules(&s);
}

void CommentSel_AfterPitchCall() {}

void CommentSel_StrikeCall(u32 a, u32 b) {
  gLastCalledPitch = static_cast<i32>(a);
  gLastCallWasStrike = 1;
  if (CallSilenced()) return;
  const bool waits = BatterAction() == kActionWaitsOnPitch;
  if (TopicIn(1, 5) || waits) {
    const i32 id = Comment_PitchCallLookup(static_cast<i32>(a), PITCH_CALL_STRIKE);
    if (id >= 0) {
      PlayComment(id, kCategory);
      return;
    }
  }
  if (CommentSel_StrikeOnSpecialSwing(a, b)) return;
  if (gGame.balls % 4 == 0 && gGame.strikes % 3 == 1 && Comment_BatterIntroDropped) {
    i32 id = -1;
    if (b == 2) {
      id = 4276;
    } else if (b == 1) {
      const Player* batter = Slot(FIELDSLOT_BATTER);
      const i32 style = batter && batter->batter ? batter->batter->swingKind : -1;
      id = style == 0 ? 9210 : (style == 1 ? 9214 : 4280);
    }
    if (id >= 0) PlayCommentMacro(id, NameClip(), kCategory);
    return;
  }
  if (TopicIn(1, 5) || waits) {
    CommentSel_StrikeCountByPitch(a, b);
    return;
  }
  if (TopicIn(6, 9)) {
    CommentSel_StrikeByLocation(a, b);
    return;
  }
  const i32 id = Comment_PitchCallLookup(static_cast<i32>(a), PITCH_CALL_STRIKE);
  if (id >= 0) PlayComment(id, kCategory);
}

void CommentSel_BallCall(u32 a) {
  gLastCalledPitch = static_cast<i32>(a);
  gLastCallWasStrike = 0;
  if (CallSilenced()) return;
  if (gGame.balls == 4) {
    CommentSel_Walk();
    return;
  }
  const bool intentional = IntentionalWalk();
  if (TopicIn(1, 5) && !intentional) {
    const i32 id = Comment_PitchCallLookup(static_cast<i32>(a), PITCH_CALL_BALL);
    if (id >= 0) {
      PlayComment(id, kCategoryBallRule);
      return;
    }
  }
  if (CommentSel_BallOnSpecialSwing(a, 0)) return;
  const i32 balls = gGame.balls % 4, strikes = gGame.strikes % 3;
  if (balls == 1 && strikes == 0 && Comment_BatterIntroDropped) {
    PlayCommentMacro(4272, NameClip(), kCategory);
    return;
  }
  if (intentional) {
    if (Comment_RunnerOnSecondOnly() || Comment_RunnersOnSecondAndThird() || Comment_RunnerOnThirdOnly()) {
      // The intentional ball lines: (strikes, balls) -> id.
      constexpr struct {
        i32 strikes, balls, id;
      } kIntentionalBallLine[] = {{0, 1, 7991}, {0, 2, 7992}, {1, 2, 7993}, {0, 3, 7994}, {1, 3, 7995}};
      static_assert(sizeof kIntentionalBallLine / sizeof kIntentionalBallLine[0] == 5);
      for (const auto& row : kIntentionalBallLine) {
        if (row.strikes == strikes && row.balls == balls) {
          PlayComment(row.id, kCategory);
          return;
        }
      }
    } else if (Comment_RunnerOnFirstOnly() || Comment_RunnersOnFirstAndThird()) {
      PlayComment(7996, kCategory);
    } else if (Comment_CountRunners() == 0 && strikes == 0 && balls >= 1 && balls <= 3) {
      PlayComment(7987 + balls, kCategory);
      return;
    }
  } else if (TopicIn(1, 5)) {
    CommentSel_BallCountByPitch(a, 0);
    return;
  } else if (TopicIn(6, 9)) {
    CommentSel_BallCount12(a, 0);
    return;
  }
  CommentSel_BallCountPlain(a, 0);
}
