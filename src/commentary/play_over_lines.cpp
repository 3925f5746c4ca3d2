// Looking back on the finished play: the line when the play is over, the
// lines when its replay starts (by the replay's kind: who got to the ball,
// how the ground ball was turned into outs, the throw, the catcher's play),
// the mound visit and the ground-rule double.
#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/fielding_lines.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/bullpen.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

constexpr CommentCategory kPlayOverCategory = 23;
constexpr CommentCategory kReplayCategory = 30;
constexpr CommentCategory kMoundVisitCategory = 35;
constexpr CommentCategory kGroundRuleCategory = 18;

// ---- The play over: a runner left alone on third ----
// By [a play was recorded][the batter's last steal was of home].
constexpr i32 kThirdOnlyLines[2][2] = {{6459, 6458}, {6453, 6454}};
constexpr u32 kStealOfHome = 4;

// ---- Replays ----
constexpr i32 kPickoffReplayClip = 10748;
// Picked by CaughtStealingReplay when the catcher made the last throw and the fielding team's
// pitchOut is set.
constexpr i32 kIntentionalWalkReplay = 6734;
constexpr i32 kOutAtHomeReplay = 6738;
constexpr i32 kReplayByKind[2] = {6729, 6730};  // replay kinds 3 and 4
// By the last released pitch's kind 0-3 (-1: none).
constexpr i32 kReplayByPitchKind[4] = {6731, -1, 6732, 6733};
struct CountLine {
  u8 balls, strikes;
  i16 id;
};
// Balls and strikes must both match a row exactly; a count such as 1-0 finds none and gives no
// line.
constexpr CountLine kReplayByCount[] = {{0, 0, 6735}, {2, 0, 6736}, {3, 1, 6737}};
static_assert(sizeof kReplayByCount / sizeof kReplayByCount[0] == 3);
// By the last recorded play's base 1-3 (index 0 unused); first base by the
// pitcher's arm, right then left.
constexpr i32 kReplayByBase[4] = {-1, 6740, 6742, 6743};
constexpr i32 kReplayFirstBaseLeft = 6741;
constexpr i32 kNoThrowClips[5] = {10658, 10659, 10661, 10666, 10667};
constexpr i32 kThrowReplay = 6718;
// Replay kind 17 by the first fielder's slot 0-8 (-1: none).
constexpr i32 kFirstToTheBall[9] = {-1, -1, 6694, 6708, 6714, 6708, 6720, 6720, 6720};
constexpr i32 kOutfieldReplay20 = 6721;
constexpr i32 kOutfieldReplay16 = 6722;
// Replay kinds 9-11 by the first fielder's positioning mode.
struct CutoffLine {
  u32 kind;
  u8 mode;
  i16 id;
};
// Kind and mode must match as a pair: kind 9 with mode 13 gives 6725, while kind 9 with mode 14
// gives nothing.
constexpr CutoffLine kCutoffLines[] = {{9, 13, 6725}, {10, 14, 6726}, {11, 15, 6725}};
static_assert(sizeof kCutoffLines / sizeof kCutoffLines[0] == 3);
constexpr i32 kReplayLine6191 = 6191;
constexpr i32 kMoundVisit = 7928;
constexpr i32 kMoundVisitWarming = 7929;
constexpr i32 kGroundRuleDouble = 2242;
constexpr i32 kCatcherTagAtHome = 6723;
constexpr i32 kCatcherHolds = 6724;

// ---- The replay of the fielding play ----
constexpr i32 kHolderClip = 10683;  // + a draw of 2 (infield) or 3 (outfield)
// Balls in the air by the holder's slot 0-8.
constexpr i32 kAirByHolder[9] = {6706, 6706, 6692, 6706, 6706, 6706, 6719, 6719, 6719};
// Line drives by the holder's slot 0-8 (-1: none).
constexpr i32 kLinerByHolder[9] = {-1, -1, -1, 6702, 6713, 6702, 6719, 6719, 6719};
// Ground balls with one recorded out: {first fielder, out base, the
// player of the out, the line, the line when the first baseman's throw
// was from his knees (-1 the same)}.
struct GroundOutRow {
  u8 firstFielder, base, outBy;
  i16 id, kneesId;
};
// First fielder, base and player of the out must all match. No two rows share the same three, so
// their order does not affect the result.
constexpr GroundOutRow kGroundOuts[] = {
    {FIELDSLOT_FIRST_BASE, 1, FIELDSLOT_FIRST_BASE, 6685, -1},
    {FIELDSLOT_FIRST_BASE, 2, FIELDSLOT_SECOND_BASE, 6687, -1},
    {FIELDSLOT_FIRST_BASE, 1, FIELDSLOT_PITCHER, 6689, -1},
    {FIELDSLOT_SECOND_BASE, 1, FIELDSLOT_FIRST_BASE, 6696, 6698},
    {FIELDSLOT_SHORTSTOP, 1, FIELDSLOT_FIRST_BASE, 6696, 6698},
    {FIELDSLOT_SECOND_BASE, 2, FIELDSLOT_SECOND_BASE, 6700, -1},
    {FIELDSLOT_SHORTSTOP, 2, FIELDSLOT_SECOND_BASE, 6700, -1},
    {FIELDSLOT_THIRD_BASE, 1, FIELDSLOT_FIRST_BASE, 6710, 6709},
    {FIELDSLOT_THIRD_BASE, 2, FIELDSLOT_SECOND_BASE, 6711, -1},
};
static_assert(sizeof kGroundOuts / sizeof kGroundOuts[0] == 9);
constexpr i32 kDoublePlayFirstBase = 6707;
constexpr i32 kDoublePlayThirdBase = 6712;
constexpr u32 kOutAtBase = 1;
constexpr u32 kTagOut = 2;
constexpr i32 kKneesThrowerPosition = 1;
constexpr u32 kKneesThrowWord = 222;

// Written by CommentSel_OnPlayOver and kept until the next play over or
// Comment_ForgetPlayOverLines, so Comment_GetPlayOverKind can return it after the play.
i32 sPlayOverKind = 0;

CommentPitchNotes& Notes() { return gCommentPitchNotes; }
Player* InSlot(i32 slot) { return gFieldSlots.slot[slot]; }
// The null test comes first so that a null player does not match an empty slot.
bool Is(const Player* p, i32 slot) { return p && gFieldSlots.slot[slot] == p; }
// Searches the defensive slots by identity. The result indexes the nine-entry tables above, so
// callers must rule out -1 first.
i32 SlotOf(const Player* p) {
  if (!p) return -1;
  for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
    if (gFieldSlots.slot[slot] == p) return slot;
  return -1;
}
bool IsOutfielder(const Player* p) { return Is(p, FIELDSLOT_LEFT_FIELD) || Is(p, FIELDSLOT_CENTER_FIELD) || Is(p, FIELDSLOT_RIGHT_FIELD); }

// Points into the shared notes, so the entry is valid only as long as they stay unchanged. An
// empty list, or a count beyond the array, gives null.
const RecordedPlay* LastRecordedPlay() {
  const RecordedPlaysList& list = Notes().recordedPlays;
  return list.count > 0 && list.count <= COMMENT_RECORDED_PLAYS ? &list.entries[list.count - 1] : nullptr;
}

// The name clip of a player by his defensive position (-1 none).
i32 PositionNameClip(const Player* p) {
  // Positions run 1-9 but the clip lookup is given 0-8, so position 6 asks for 5. Anything outside
  // 1-9 gives -1, which SayReplay takes as no name.
  return p && p->lineupPosition >= 1 && p->lineupPosition <= 9 ? Comment_GetSlotNameClip(p->lineupPosition - 1, 1) : -1;
}

void SayReplay(i32 id, i32 name) {
  if (name >= 0) {
    PlayCommentMacro(id, name, kReplayCategory);
  } else {
    PlayComment(id, kReplayCategory);
  }
}

// Position and word are parallel arrays: both values must be found at the same index. The loop is
// bounded by the count and by the array size.
bool KneesThrowByFirstBaseman() {
  const CommentThrowRecord& t = Notes().throws;
  for (i32 i = 0; i < t.count && i < COMMENT_THROWERS; ++i)
    if (t.throwerPositions[i] == kKneesThrowerPosition && t.words[i] == kKneesThrowWord) return true;
  return false;
}

// The caught-stealing replay (steal call state 5).
i32 CaughtStealingReplay(u32 kind, bool* clipSaid) {
  // The tests run from the most specific to the least: who threw, then an out at home, then kind
  // or pitch, and last the count.
  const Player* thrower = Notes().throws.lastThrower;
  if (Is(thrower, FIELDSLOT_PITCHER)) {
    // This case plays a clip instead of a line. The caller learns of it through clipSaid, since
    // the -1 returned alone would just mean that no line was found.
    Comment_PlayClip(kPickoffReplayClip, kReplayCategory, 0.0f);
    *clipSaid = true;
    return -1;
  }
  if (Is(thrower, FIELDSLOT_CATCHER) && FieldingTeam && FieldingTeam->pitchOut) return kIntentionalWalkReplay;
  const RecordedPlay* last = LastRecordedPlay();
  if (last && last->base == 4) return kOutAtHomeReplay;
  // One draw decides between the two tables for kinds 3 and 4: an even draw with kind 3 gives
  // 6729, an odd one looks at the pitch. Other kinds go straight on to the count.
  const bool byKind = Lib_Rand() % 2 == 0;
  if (byKind && (kind == 3 || kind == 4)) return kReplayByKind[kind - 3];
  if (!byKind && (kind == 3 || kind == 4)) {
    const u32 pitch = Audio_GetRoutingState()->pitchA;
    // The value is unsigned, so a negative pitch kind turns into a large number and fails the
    // range test. Pitch kind 1 has no line and also falls through to the count.
    if (pitch < 4 && kReplayByPitchKind[pitch] >= 0) return kReplayByPitchKind[pitch];
  }
  for (const CountLine& c : kReplayByCount)
    if (gGame.balls == c.balls && gGame.strikes == c.strikes) return c.id;
  return -1;
}

bool PitcherThrowsRight() {
  // A missing pitcher or record counts as not right-handed, so CommentSel_OnEvent57 then takes the
  // left-hander's line for first base.
  const Player* pitcher = InSlot(FIELDSLOT_PITCHER);
  return pitcher && pitcher->record && PR_GetChar(pitcher->record, PR_THROWS) == 'R';
}

}  // namespace

// Packs the hit and its runs into one number: singles start at 1, doubles at 5, triples at 9, and
// a home run, with at least one run, at 13. A double that scores two is 5 + 2 = 7; a grand slam is
// 12 + 4 = 16.
i32 Comment_GetPlayKind() {
  const Player* batter = InSlot(FIELDSLOT_BATTER);
  const bool batterOut = batter && batter->runner && batter->runner->out;
  const i32 bases = GStats_GetHitBases();
  // Ball four, a batter put out and a play without hit bases all count as no hit, whatever runs
  // came in.
  if (gGame.balls == 4 || batterOut || bases <= 0) return 0;
  const i32 runs = GStats_GetRunsOnPlay();
  switch (bases) {
    case 1: return 1 + runs;
    case 2: return 5 + runs;
    case 3: return 9 + runs;
    default: return 12 + runs;
  }
}

i32 CommentSel_OnPlayOver() {
  sPlayOverKind = Comment_GetPlayKind();
  const i32 k = sPlayOverKind;
  // Kinds 1, 5 and 9 are a single, double and triple with no run scored. These and 0 get no line
  // here.
  if (k == 0 || k == 1 || k == 5 || k == 9) return 0;
  return CommentSel_RecordedPlaysLine(k, 0);
}

i32 Comment_GetPlayOverKind() { return sPlayOverKind; }

// Both arguments are ignored; the choice rests on shared state alone. The result matters to
// callers: 0 means nothing was said, and CommentSel_PlayResultScene then tries its own line.
i32 CommentSel_RecordedPlaysLine(i32, i32) {
  if (Comment_GetContactKind() != 0 || !Comment_RunnerOnThirdOnly() || gGame.outs >= 2) return 0;
  const bool recorded = Notes().recordedPlays.count > 0;
  const bool stealOfHome = Audio_GetRoutingState()->stealWord == kStealOfHome;
  // The row is picked by whether a play was recorded, the column by the steal word: no play and no
  // steal of home gives 6459, both together give 6454.
  PlayComment(kThirdOnlyLines[recorded ? 1 : 0][stealOfHome ? 1 : 0], kPlayOverCategory);
  return 1;
}

void CommentSel_ReplayCatcherLine() {
  const Player* holder = Notes().ballHolderNote;
  const RecordedPlay* last = LastRecordedPlay();
  // The tag is tested first because the catcher may still be holding the ball, which would also
  // satisfy the second case and lose the more telling line.
  if (last && last->kind == kTagOut && last->base == 4 && Is(last->player, FIELDSLOT_CATCHER)) {
    SayReplay(kCatcherTagAtHome, PositionNameClip(holder));
  } else if (Is(holder, FIELDSLOT_CATCHER)) {
    SayReplay(kCatcherHolds, Comment_GetPlayerNameClip(holder, 1));
  }
}

// The steal call state outranks the replay kind: states 5 and 6 are settled first, and the kind is
// looked at otherwise. State 6 with no recorded play also falls through to the kind.
void CommentSel_OnEvent57(u32 kind, u32) {
  const Player* first = Notes().firstFielder;
  const u8 callState = Notes().stealCallState;
  i32 id = -1;
  if (callState == 5) {
    bool clipSaid = false;
    id = CaughtStealingReplay(kind, &clipSaid);
    if (clipSaid) return;
  } else if (callState == 6 && LastRecordedPlay()) {
    const u32 base = LastRecordedPlay()->base;
    if (base == 1 && !PitcherThrowsRight()) id = kReplayFirstBaseLeft;
    else if (base >= 1 && base <= 3) id = kReplayByBase[base];
  } else if (kind == 2) {
    // With no throw to talk about, one of five clips is played and the function ends, because a
    // clip does not go through SayReplay.
    if (!Notes().throws.taken && !Comment_HasThrowsThisPlay()) {
      Comment_PlayClip(kNoThrowClips[Lib_Rand() % 5], kReplayCategory, 0.0f);
      return;
    }
    id = kThrowReplay;
  } else if (kind == 3 || kind == 4) {
    return;
  } else if (kind == 17) {
    const i32 slot = SlotOf(first);
    if (slot >= 0) id = kFirstToTheBall[slot];
  } else if (kind == 20 || kind == 16) {
    if (IsOutfielder(first)) id = kind == 20 ? kOutfieldReplay20 : kOutfieldReplay16;
  } else if (kind == 7) {
    CommentSel_ReplayFieldingLine();
    return;
  } else if (kind >= 9 && kind <= 11) {
    // A missing fielder is read as mode 0, which no cutoff row uses, so nothing is said.
    const u8 mode = first && first->fielder ? first->fielder->mode : 0;
    for (const CutoffLine& c : kCutoffLines)
      if (c.kind == kind && c.mode == mode) id = c.id;
  }
  if (id < 0) return;
  // Decides which lines are spoken with the first fielder's name. Ids 6729 to 6744 and the listed
  // exceptions go without: 6721 is named, 6722 is not. A new line id must be checked against these
  // ranges.
  const bool named = (id < 6729 && id != 6717 && id != kThrowReplay && id != 6720 && id != kOutfieldReplay16) || id > 6744;
  SayReplay(id, named && first ? Comment_GetPlayerNameClip(first, 1) : -1);
}

void CommentSel_ReplayFieldingLine() {
  const Player* holder = Notes().ballHolderNote;
  const i32 slot = SlotOf(holder);
  // Without a diving play just a clip is played: 10683 or 10684 for slots 2-5, up to 10685 for
  // slots 6-8. The pitcher, the catcher and an unknown holder get nothing.
  if (!Notes().divingPlayNote) {
    if (slot >= 2 && slot <= 5) Comment_PlayClip(kHolderClip + Lib_Rand() % 2, kReplayCategory, 0.0f);
    if (slot >= 6 && slot <= 8) Comment_PlayClip(kHolderClip + Lib_Rand() % 3, kReplayCategory, 0.0f);
    return;
  }
  // The contact kind picks the table: 3 and 4 for balls in the air, 6 for liners, 5 for grounders.
  // Other kinds leave id at -1 and stay silent.
  const i32 kind = Comment_GetContactKind();
  i32 id = -1;
  if ((kind == 3 || kind == 4) && slot >= 0) {
    id = kAirByHolder[slot];
  } else if (kind == 6 && slot >= 0) {
    id = kLinerByHolder[slot];
  } else if (kind == 5) {
    const RecordedPlaysList& list = Notes().recordedPlays;
    const RecordedPlay* last = LastRecordedPlay();
    const Player* first = Notes().firstFielder;
    // With one entry the last play is also the first, so last is non-null here and the rows can
    // read it directly.
    if (list.count == 1) {
      for (const GroundOutRow& row : kGroundOuts) {
        if (!Is(first, row.firstFielder) || last->kind != kOutAtBase || last->base != row.base ||
            !Is(last->player, row.outBy))
          continue;
        // The knees line replaces the usual one only where the row has it: shortstop to first
        // gives 6698 instead of 6696.
        id = row.kneesId >= 0 && KneesThrowByFirstBaseman() ? row.kneesId : row.id;
        break;
      }
    } else if (list.count == 2) {
      if (Is(first, FIELDSLOT_FIRST_BASE) && last->kind == kOutAtBase && last->base == 1) id = kDoublePlayFirstBase;
      else if (Is(first, FIELDSLOT_THIRD_BASE)) id = kDoublePlayThirdBase;
    }
  }
  if (id >= 0) SayReplay(id, PositionNameClip(holder));
}

void CommentSel_ReplayLine6191() { PlayComment(kReplayLine6191, kReplayCategory); }

void CommentSel_MoundVisitLine() {
  // With no fielding team set, the bullpen is not asked and the plain line is used.
  const bool warming = FieldingTeam && Bullpen_HasWarmingPitcher(FieldingTeam->side);
  PlayComment(warming ? kMoundVisitWarming : kMoundVisit, kMoundVisitCategory);
}

void CommentSel_GroundRuleDouble() { PlayComment(kGroundRuleDouble, kGroundRuleCategory); }

void Comment_ForgetPlayOverLines() { sPlayOverKind = 0; }

// Appends to both vectors without clearing them or removing repeats; 6706, for one, is pushed
// several times. Table entries are picked up by the loops, but a new single constant has to be
// added to the list by hand.
void Comment_ListPlayOverIds(std::vector<i32>* lines, std::vector<i32>* clips) {
  for (const auto& row : kThirdOnlyLines)
    for (i32 id : row) lines->push_back(id);
  for (i32 id : {kIntentionalWalkReplay, kOutAtHomeReplay, kReplayFirstBaseLeft, kThrowReplay, kOutfieldReplay20,
                 kOutfieldReplay16, kReplayLine6191, kMoundVisit, kMoundVisitWarming, kGroundRuleDouble,
                 kCatcherTagAtHome, kCatcherHolds, kDoublePlayFirstBase, kDoublePlayThirdBase})
    lines->push_back(id);
  for (i32 id : kReplayByKind) lines->push_back(id);
  for (i32 id : kReplayByPitchKind)
    if (id >= 0) lines->push_back(id);
  for (const CountLine& c : kReplayByCount) lines->push_back(c.id);
  for (i32 id : kReplayByBase)
    if (id >= 0) lines->push_back(id);
  for (i32 id : kFirstToTheBall)
    if (id >= 0) lines->push_back(id);
  for (const CutoffLine& c : kCutoffLines) lines->push_back(c.id);
  for (i32 id : kAirByHolder) lines->push_back(id);
  for (i32 id : kLinerByHolder)
    if (id >= 0) lines->push_back(id);
  for (const GroundOutRow& row : kGroundOuts) {
    lines->push_back(row.id);
    if (row.kneesId >= 0) lines->push_back(row.kneesId);
  }
  clips->push_back(kPickoffReplayClip);
  for (i32 clip : kNoThrowClips) clips->push_back(clip);
  // Three clips cover the larger outfield draw, 10683 to 10685; the infield draw uses the first
  // two.
  for (i32 k = 0; k < 3; ++k) clips->push_back(kHolderClip + k);
}
