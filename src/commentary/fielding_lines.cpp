// The fielder gets the ball: his name and the play he made (a leap, a
// dive, a jump at the wall, a backhand stop), the spot the ball was hit
// to, or the out count; the infield-fly call; and the two masks the
// follow-up listeners read from the play statistics.
#include <initializer_list>

#include "anim/character.h"
#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/base_lines.h"
#include "commentary/comment_state.h"
#include "commentary/fielding_lines.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/baserunner.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"
#include "sound/playstats.h"

namespace {

// Chooses what is said when a fielder has the ball. CommentSel_OnFielded tries a highlight of the
// fielder's action first, then on alternate plays the spot the ball was hit to, and falls back to
// the out count; each step returns 1 when it spoke, which stops the chain. CommentSel_InfieldStop
// handles infield stops separately and arms a follow-up listener for dives and backhands. Two
// values survive from play to play: the alternate byte and the position in the rotating clip pair.
// The spoken lines for a fielder share helpers that add his name when a clip for it exists.
constexpr CommentCategory kCategory = 30;
constexpr CommentCategory kInfieldFlyCategory = 31;
// These are the indexes handed to DivingCatchFollowup_Instance, so each kind of stop has its own
// listener.
constexpr i32 kDivingStop = 0, kBackhandStop = 1;  // the follow-up listeners

// ---- The fielder's actions ----
constexpr i32 kDiveActions[] = {141, 209, 211};
constexpr i32 kWallJumpActions[] = {245};
constexpr i32 kLeapActions[] = {203, 177, 178};
constexpr i32 kBackhandActions[] = {118};

// ---- Highlights ----
constexpr i32 kWallJumpFoul = 7927;
constexpr i32 kWallJumpShort = 7923;  // the ball comes down before the home-run surface
constexpr i32 kWallJump = 7925;
constexpr i32 kDiveLine = 1392;
constexpr i32 kLeapLine = 1398;

// ---- Outs ----
constexpr i32 kThirdOut = 2263;
constexpr i32 kThirdOutTrailingLate = 7077;
constexpr i32 kOneOut = 2258;
constexpr i32 kTwoOuts = 2261;
// With one or two outs, by the foul-ground landing code of the ball in play.
struct CodeLine {
  u8 code;
  i16 id;
};
// Each code appears once. The lookup in CommentSel_FielderOutLine does not stop at a hit, so a
// repeated code would let the later row win.
constexpr CodeLine kFoulGroundOuts[] = {
    {66, 1471}, {89, 1469}, {86, 1467}, {82, 1467}, {78, 1467}, {74, 1464}, {70, 1464}, {88, 1461},
    {84, 1458}, {80, 1458}, {76, 1458}, {72, 1455}, {68, 1455},
};
static_assert(sizeof kFoulGroundOuts / sizeof kFoulGroundOuts[0] == 13);

// ---- The spot the ball was hit to: the 66 fair zones ----
inline constexpr i32 kFairZones = 66;
// 66 zones do not fit in one 64-bit word, so the last two go in a second one: zone 65 is bit 1 of
// high.
struct ZoneSet {
  u64 low;   // zones 0-63
  u64 high;  // zones 64-65
};
constexpr ZoneSet Zones(std::initializer_list<i32> zones) {
  ZoneSet set = {0, 0};
  for (i32 z : zones) {
    // The one must be 64 bits wide before shifting, because a plain int cannot be shifted by 32 or
    // more.
    if (z < 64) set.low |= u64{1} << z;
    else set.high |= u64{1} << (z - 64);
  }
  return set;
}
constexpr bool Holds(const ZoneSet& set, i32 z) {
  // Rejecting numbers outside 0 to 65 first keeps the shifts in range; zone 66 is simply in no
  // set.
  if (z < 0 || z >= kFairZones) return false;
  return z < 64 ? ((set.low >> z) & 1u) != 0 : ((set.high >> (z - 64)) & 1u) != 0;
}

// Flies (contact kinds 3 and 4): a line per zone, every fair zone listed.
struct FlyZoneRow {
  ZoneSet zones;
  i16 id;
};
constexpr FlyZoneRow kFlyZones[] = {
    {Zones({0, 1, 6, 10, 11, 12, 13, 14, 15, 17, 19, 20, 21, 25, 26}), 1475},
    {Zones({2, 3, 4, 5, 7, 8, 9}), 1446},
    {Zones({16, 24}), 1442},
    {Zones({18, 27}), 1444},
    {Zones({22, 23, 28, 29}), 1439},
    {Zones({30, 31, 38, 39}), 1404},
    {Zones({32, 40, 46}), 1407},
    {Zones({33, 34, 41, 42}), 1409},
    {Zones({35, 43}), 1411},
    {Zones({36, 37, 44, 45}), 1414},
    {Zones({47}), 1417},
    {Zones({48, 56}), 1419},
    {Zones({49, 50, 57, 58}), 1421},
    {Zones({51, 59}), 1424},
    {Zones({52, 53}), 1427},
    {Zones({54, 55}), 1429},
    {Zones({60, 61}), 1437},
    {Zones({62}), 1431},
    {Zones({63, 64}), 1434},
    {Zones({65}), 1436},
};
static_assert(sizeof kFlyZones / sizeof kFlyZones[0] == 20);
constexpr i32 kFlyBeyondZones = 1475;  // zone 66 and above
// Runs at compile time and breaks the build if a fair zone is left out of the fly table or listed
// twice. Thanks to that, the fly lookup can scan all rows without stopping and still get one
// answer.
constexpr bool EveryFairZoneOnce() {
  for (i32 z = 0; z < kFairZones; ++z) {
    i32 rows = 0;
    for (const FlyZoneRow& row : kFlyZones) rows += Holds(row.zones, z) ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(EveryFairZoneOnce());

// Other contact kinds: a raw clip after the name (two clips: the first on
// one draw in four), a line, or nothing; unlisted zones take the rotating
// pair of clips.
enum class ZoneSay : u8 { kClip, kDrawnClip, kLine, kNothing };
// The meaning of id depends on say: a raw clip for kClip and kDrawnClip, a line for kLine, unused
// for kNothing. Only kDrawnClip reads other.
struct GroundZoneRow {
  ZoneSet zones;
  ZoneSay say;
  i16 id, other;
};
// Unlike the fly table, this one need not be complete. Zones 32 and 40 are listed as kNothing on
// purpose in effect: dropping that row would give them the rotating pair instead of silence.
constexpr GroundZoneRow kGroundZones[] = {
    {Zones({16, 24}), ZoneSay::kClip, 2335, 0},
    {Zones({22, 23}), ZoneSay::kClip, 2330, 0},
    {Zones({33, 34, 41, 42}), ZoneSay::kClip, 2278, 0},
    {Zones({35, 43}), ZoneSay::kClip, 2281, 0},
    {Zones({36, 37, 44, 45}), ZoneSay::kClip, 2286, 0},
    {Zones({46, 47}), ZoneSay::kDrawnClip, 2291, 2292},
    {Zones({49, 50, 57, 58}), ZoneSay::kDrawnClip, 2298, 2299},
    {Zones({52, 53}), ZoneSay::kClip, 2308, 0},
    {Zones({54, 55}), ZoneSay::kClip, 2313, 0},
    {Zones({60, 61}), ZoneSay::kClip, 2326, 0},
    {Zones({62}), ZoneSay::kLine, 1431, 0},
    {Zones({63, 64}), ZoneSay::kLine, 1434, 0},
    {Zones({65}), ZoneSay::kLine, 1436, 0},
    {Zones({32, 40}), ZoneSay::kNothing, 0, 0},
};
static_assert(sizeof kGroundZones / sizeof kGroundZones[0] == 14);
// The value is 2^29 - 1, so draws from 0 up to it are 2^29 of the 2^31 values in a 31-bit range,
// which is the one in four.
constexpr i32 kDrawOneInFour = 536870911;  // a draw at or below: the first clip
constexpr i32 kRotatingPair[2] = {2394, 2397};

// ---- The infield ----
constexpr i32 kDivingStopLine = 7954;
constexpr i32 kBackhandStopLine = 7998;
constexpr i32 kRoutinePlay = 1955;
constexpr i32 kInfieldFly = 7950;
constexpr i32 kInfieldFlyBasesLoaded = 7951;

constexpr u8 kOutAtHome = 16;  // Comment_BaseNumberBit(4)
// A bit apart from kOutAtHome, so a play without any out passes the home-plate test in
// CommentSel_OnFielded.
constexpr u8 kNoOutRecorded = 32;

// Kept for the program: the alternate byte and the next clip of the pair.
u8 sAlternate = 0;
i32 sRotatingNext = 0;

CommentPitchNotes& Notes() { return gCommentPitchNotes; }

// An index out of range and an empty slot both give null, so callers have a single case to check.
Player* InSlot(i32 slot) { return slot >= 0 && slot < FIELDSLOT_COUNT ? gFieldSlots.slot[slot] : nullptr; }

template <size_t N>
i32 PlaysOneOf(i32 slot, const i32 (&actions)[N]) {
  // Looks at the action the character is playing at this moment, so the answer holds only while
  // that action lasts. A slot without a player or character counts as not playing it.
  const Player* p = InSlot(slot);
  if (!p || !p->character) return 0;
  for (i32 a : actions)
    if (p->character->actionId == a) return 1;
  return 0;
}

// The line after the fielder's name (the line alone without a fielder).
i16 SayWithName(i32 id, i32 slot) {
  // A negative name clip means there is no name to say, and the line is then played alone.
  const i32 name = Comment_GetSlotNameClip(slot, 1);
  return name >= 0 ? PlayCommentMacro(id, name, kCategory) : PlayComment(id, kCategory);
}
void SayClipWithName(i32 clip, i32 slot) {
  const i32 name = Comment_GetSlotNameClip(slot, 1);
  if (name >= 0) {
    Comment_PlayClipPair(clip, name, kCategory, 0.0f);
  } else {
    Comment_PlayClip(clip, kCategory, 0.0f);
  }
}

i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }

// Fair ground is the quadrant where x and y are both zero or more; a ball exactly on an axis
// counts as fair.
bool InFoulGround(const Vec3& at) { return at.x < 0.0f || at.y < 0.0f; }
bool EventPredicted(i32 slot) { return gBallEvents[slot].state != BALL_EVENT_EMPTY; }

// A stop by an infielder followed up by its listener.
void FollowUpStop(i32 which, i32 line, i32 slot) {
  // The fielder and the runners are read before speaking, and the listener is armed with the clip
  // number that the spoken line returned. Arming comes before listing, so the listener is already
  // set up for this play when it joins the list.
  Player* fielder = InSlot(slot);
  const u8 runners = Comment_RunnersMask();
  const i16 clip = SayWithName(line, slot);
  DivingCatchFollowup* listener = DivingCatchFollowup_Instance(which);
  listener->Arm(fielder, runners, clip);
  Audio_AddListener(Audio_GetListenerList(), listener);
}

}  // namespace

i32 Comment_IsDiveAction(i32 slot) { return PlaysOneOf(slot, kDiveActions); }
i32 Comment_IsWallJumpAction(i32 slot) { return PlaysOneOf(slot, kWallJumpActions); }
i32 Comment_IsLeapAction(i32 slot) { return PlaysOneOf(slot, kLeapActions); }
i32 Comment_IsBackhandAction(i32 slot) { return PlaysOneOf(slot, kBackhandActions); }

void Comment_ToggleAlternate() { sAlternate = sAlternate ? 0 : 1; }
u8 Comment_GetAlternate() { return sAlternate; }

// Returning 0 tells the caller that nothing was said, so it moves on to its next choice.
i32 CommentSel_NoLine(i32) { return 0; }

i32 CommentSel_HighlightCatch(i32 slot) {
  // Actions are tried in the order wall jump, dive, leap. A fielder playing none of them leaves id
  // negative, and the caller is told that nothing was spoken.
  i32 id = -1;
  if (Comment_IsWallJumpAction(slot)) {
    if (InFoulGround(gBall.position)) {
      id = kWallJumpFoul;
    } else if (EventPredicted(BALL_EVENT_HOME_RUN) && !EventPredicted(BALL_EVENT_WALL)) {
      // With a home run predicted and no wall contact, the ball's first arrival decides. Landing
      // in 30 frames against 45 for the home-run surface gives kWallJumpShort; no predicted
      // landing, or a later one, gives kWallJump.
      const bool landsFirst = EventPredicted(BALL_EVENT_LANDING) &&
                              Ball_GetFramesToEvent(BALL_EVENT_LANDING) < Ball_GetFramesToEvent(BALL_EVENT_HOME_RUN);
      id = landsFirst ? kWallJumpShort : kWallJump;
    } else {
      id = kWallJump;
    }
  } else if (Comment_IsDiveAction(slot)) {
    id = Comment_SeedBankChoice(kDiveLine);
    Notes().divingPlayNote = 1;
  } else if (Comment_IsLeapAction(slot)) {
    id = Comment_SeedBankChoice(kLeapLine);
  }
  if (id < 0) return 0;
  SayWithName(id, slot);
  return 1;
}

i32 CommentSel_FielderOutLine(i32 slot) {
  i32 id = -1;
  if (gGame.outs >= 3) {
    // The late form needs both the last scheduled inning or later and a batting team that is
    // behind. In a seven-inning game it can be chosen from inning 7 on.
    id = gGame.inning >= ScheduledInnings() && Comment_BattingTeamLead() < 0 ? kThirdOutTrailingLate : kThirdOut;
  } else if (gGame.outs >= 1) {
    // A foul-ground landing code overrides the plain count with one or two outs. With no outs at
    // all id stays negative and the function returns 0.
    for (const CodeLine& row : kFoulGroundOuts)
      if (row.code == gBallInPlayNotes.landingZone) id = row.id;
    if (id < 0) id = gGame.outs == 1 ? kOneOut : kTwoOuts;
  }
  if (id < 0) return 0;
  SayWithName(id, slot);
  return 1;
}

i32 CommentSel_PlayByZone(i32 slot) {
  const u32 kind = gBallInPlayNotes.contactA;
  // For flies a zone above 65 matches no row and keeps the 1475 set below; for other contact kinds
  // it ends at the rotating pair.
  const i32 z = static_cast<i32>(gBallInPlayNotes.contactB);
  if (kind == 3 || kind == 4) {
    i32 id = kFlyBeyondZones;
    for (const FlyZoneRow& row : kFlyZones)
      if (Holds(row.zones, z)) id = row.id;
    SayWithName(id, slot);
    return 1;
  }
  for (const GroundZoneRow& row : kGroundZones) {
    if (!Holds(row.zones, z)) continue;
    switch (row.say) {
      case ZoneSay::kClip: SayClipWithName(row.id, slot); return 1;
      case ZoneSay::kDrawnClip: SayClipWithName(Lib_Rand() <= kDrawOneInFour ? row.id : row.other, slot); return 1;
      case ZoneSay::kLine: SayWithName(row.id, slot); return 1;
      case ZoneSay::kNothing: return 0;
    }
  }
  SayClipWithName(kRotatingPair[sRotatingNext], slot);
  // Advances only after a clip of the pair has been used, so uses go 2394, 2397, 2394 however many
  // other plays come between.
  sRotatingNext ^= 1;
  return 1;
}

void CommentSel_OnFielded(i32 slot) {
  // A play whose latest recorded out was at home is left alone entirely: nothing is recorded,
  // toggled or spoken here.
  if (Comment_LastOutBaseMask() & kOutAtHome) return;
  Comment_RecordPlay(0, 0, InSlot(FIELDSLOT_BATTER));
  Notes().ballHolderNote = gBall.holder;
  // A foulCallNote of 2 asks for the out line alone. It is cleared once used so the next fielded
  // ball is not treated the same way, and returning here leaves the alternate byte unflipped.
  if (gBallInPlayNotes.foulCallNote == 2) {
    CommentSel_FielderOutLine(slot);
    gBallInPlayNotes.foulCallNote = 0;
    return;
  }
  // Flipped before the highlight is tried, so a play that ends up with a highlight still uses up a
  // turn.
  Comment_ToggleAlternate();
  i32 spoke = CommentSel_HighlightCatch(slot);
  // On the third out the spot is skipped: without a highlight, the out line follows directly.
  if (gGame.outs >= 3 && !spoke) {
    CommentSel_FielderOutLine(slot);
    return;
  }
  if (!spoke) {
    const u8 variant = gBallInPlayNotes.lineVariant;
    if (variant == 0) CommentSel_NoLine(slot);
    // Variants 0 and 1 speak the spot on turns when the byte is 1. The other turns, and every
    // other variant, drop to the out line below, which stays silent with no outs.
    if (variant == 0 || variant == 1) spoke = sAlternate == 1 ? CommentSel_PlayByZone(slot) : CommentSel_NoLine(slot);
  }
  if (!spoke) CommentSel_FielderOutLine(slot);
}

void CommentSel_InfieldStop(i32 slot) {
  if (Notes().fieldingNote != 0 || Notes().secondCatchNote != 0) return;
  const Player* holder = gBall.holder;
  // Needs contact kind 5 and a holder whose lineup position is 1 to 6; anyone else with the ball
  // gets no line from here.
  if (gBallInPlayNotes.contactA != 5 || !holder || holder->lineupPosition < 1 || holder->lineupPosition > 6) return;
  if (Comment_IsDiveAction(slot)) {
    FollowUpStop(kDivingStop, kDivingStopLine, slot);
    return;
  }
  if (Comment_IsBackhandAction(slot)) {
    FollowUpStop(kBackhandStop, kBackhandStopLine, slot);
    return;
  }
  const i32 runners = Comment_CountRunners();
  const bool emptyOrFirst = runners == 0 || Comment_RunnerOnFirstOnly();
  // The routine line is kept for quiet situations: bases empty with fewer than two outs, or bases
  // empty or a runner on first alone with two outs. A runner on first with one out gets nothing.
  // Setting fieldingNote to 2 makes the first test of this function turn away later calls while
  // the note stands.
  if ((gGame.outs < 2 && runners == 0) || (gGame.outs == 2 && emptyOrFirst)) {
    Notes().fieldingNote = 2;
    SayWithName(kRoutinePlay, slot);
  }
}

void CommentSel_InfieldFly() {
  PlayComment(BaseRunner_AreBasesLoaded() ? kInfieldFlyBasesLoaded : kInfieldFly, kInfieldFlyCategory);
}

u8 Comment_LastOutBaseMask() {
  // Only the newest record counts: a last out at base 4 gives 16, and an empty list gives 32
  // rather than 0.
  const auto& outs = PlayStats_Instance()->outs.records;
  return outs.empty() ? kNoOutRecorded : Comment_BaseNumberBit(outs.back().base);
}

u8 Comment_LastThrowActionMask() {
  // Zeroed first so the record has defined contents for the base test. A record without a base
  // gives mask 0.
  PlayStats::ThrowInfo last = {};
  Comment_GetThrowRecord(&last, PlayStats_Instance(), -1);
  return Comment_ThrowRecordHasBase(&last) ? Comment_ThrowActionMask(last.action) : 0;
}

void Comment_ForgetFieldingLines() {
  // With the byte at 0, the next fielded ball that reaches the toggle becomes a turn for the spot.
  sAlternate = 0;
  sRotatingNext = 0;
}

void Comment_ListFieldingIds(std::vector<i32>* lines, std::vector<i32>* clips) {
  // Ids are appended without removing repeats: 1475 comes from both the constant and a fly row,
  // and 1431, 1434 and 1436 stand in both zone tables.
  for (i32 id : {kWallJumpFoul, kWallJumpShort, kWallJump, kDiveLine, kLeapLine, kThirdOut, kThirdOutTrailingLate,
                 kOneOut, kTwoOuts, kFlyBeyondZones, kDivingStopLine, kBackhandStopLine, kRoutinePlay, kInfieldFly,
                 kInfieldFlyBasesLoaded})
    lines->push_back(id);
  for (const CodeLine& row : kFoulGroundOuts) lines->push_back(row.id);
  for (const FlyZoneRow& row : kFlyZones) lines->push_back(row.id);
  for (const GroundZoneRow& row : kGroundZones) {
    // Lines and raw clips go to different lists because they are separate number ranges played by
    // different calls; kNothing rows add neither.
    if (row.say == ZoneSay::kLine) lines->push_back(row.id);
    if (row.say == ZoneSay::kClip || row.say == ZoneSay::kDrawnClip) clips->push_back(row.id);
    if (row.say == ZoneSay::kDrawnClip) clips->push_back(row.other);
  }
  for (i32 clip : kRotatingPair) clips->push_back(clip);
}
