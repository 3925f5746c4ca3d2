// Situation masks of the count, the bases, the batter and the ball.
#include <cmath>

#include "anim/character.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/playerrecord.h"
#include "play/roles.h"
#include "roster/lineup.h"
#include "sound/playstats.h"

namespace {

// 1 << min(value, cap); a negative value takes bit 0.
u32 CappedBit(i32 value, i32 cap) { return 1u << (value < 0 ? 0 : (value > cap ? cap : value)); }

Player* Slot(i32 slot) { return gFieldSlots.slot[slot]; }

// Radians per degree; launch headings are held in radians, while the sector bounds are written in
// degrees.
constexpr f32 kDeg = 0.017453292f;

}  // namespace

u32 Comment_MaskMatches(u32 situation, u32 accepted) {
  // A zero on either side means no restriction. Otherwise every situation bit must be accepted, so
  // the two-bit value 20 fails against 4 alone and passes against 20 or 28.
  if (situation == 0 || accepted == 0) return 1;
  return (situation & accepted) == situation ? 1 : 0;
}

// ---- Count, inning, outs and half ----

u16 Comment_CountMask() {
  // The clamps keep each count on its own bit: 2 balls and 1 strike is bit 7, a full count bit 11.
  // An unclamped third strike with no balls would land on bit 3, which belongs to 1-0.
  const i32 balls = gGame.balls < 0 ? 0 : (gGame.balls > 3 ? 3 : gGame.balls);
  const i32 strikes = gGame.strikes < 0 ? 0 : (gGame.strikes > 2 ? 2 : gGame.strikes);
  return static_cast<u16>(1u << (balls * 3 + strikes));
}

u32 Comment_InningHalfBit(i32 inning, i32 half) {
  // Each inning takes two bits, so inning 9 in half 1 is bit 19. Inning 15 and all later ones
  // share bits 30 and 31, the last that fit.
  const i32 i = inning < 0 ? 0 : (inning > 15 ? 15 : inning);
  return 1u << (i * 2 + (half & 1));
}
u32 Comment_CurrentInningHalfMask() { return Comment_InningHalfBit(gGame.inning, gGame.half); }
u8 Comment_HalfMask() { return static_cast<u8>(1u << (gGame.half & 1)); }

u8 Comment_OutsBit(i32 outs) { return outs >= 0 && outs <= 3 ? static_cast<u8>(1u << outs) : 0; }
u8 Comment_OutsMask() { return Comment_OutsBit(gGame.outs); }
// Counts the out records of the current play statistics, not the outs of the game state; more than
// three give 0.
u8 Comment_PlayOutsMask() {
  return Comment_OutsBit(static_cast<i32>(PlayStats_Instance()->outs.records.size()));
}

// ---- Bases and runners ----

namespace {
// Bit 0 first, 1 second, 2 third -> the runners mask.
u8 OccupationMask(u32 occupied) {
  // The bits are not in the order of the index: empty 1, first 2, first and second 4, first and
  // third 8, second 16, second and third 32, third 64, loaded 128. Code that tests these values,
  // such as Comment_RunnersInMotionMask, depends on this table.
  constexpr u8 kMasks[8] = {1, 2, 16, 4, 64, 8, 32, 128};
  return kMasks[occupied & 7];
}
}  // namespace

u8 Comment_RunnersMask() {
  return OccupationMask((Comment_RunnerOnFirst() ? 1u : 0u) | (Comment_RunnerOnSecond() ? 2u : 0u) |
                        (Comment_RunnerOnThird() ? 4u : 0u));
}
// Same encoding as Comment_RunnersMask, but read from the players held in the runner slots instead
// of the bases mask of the game statistics.
u8 Comment_RunnerSlotsMask() {
  return OccupationMask((Slot(FIELDSLOT_RUNNER_FIRST) ? 1u : 0u) | (Slot(FIELDSLOT_RUNNER_SECOND) ? 2u : 0u) |
                        (Slot(FIELDSLOT_RUNNER_THIRD) ? 4u : 0u));
}

u8 Comment_RunnersInMotionMask() {
  const u8 runners = Comment_RunnersMask();
  i32 n = 0;
  if (runners == 2 || runners == 16 || runners == 64) n = 1;
  if (runners == 4 || runners == 8 || runners == 32) n = 2;
  // 8, 32 and 128 are the moving bits for second, third and home. A batter still on his way to
  // first has bit 2 and is not added.
  if (Comment_BatterRunnerArrivalMask() & (8 | 32 | 128)) n += 1;
  return static_cast<u8>(1u << n);
}

u8 Comment_BaseNumberBit(i32 base) { return base >= 0 && base <= 4 ? static_cast<u8>(1u << base) : 0; }
u8 Comment_BaseMask6(i32 base) { return base >= 0 && base <= 4 ? static_cast<u8>(1u << base) : 0; }
u8 Comment_BaseMaskNoHome(i32 base) { return base >= 1 && base <= 3 ? static_cast<u8>(1u << base) : 0; }

u16 Comment_BaseArrivalBit(i32 base, i32 moving) {
  if (base < 1 || base > 4) return 0;
  // Each base has a moving bit followed by a standing bit: moving to second is bit 3, standing on
  // it bit 4. Bit 0 stays free for a batter with no base yet, and standing at home is bit 8, hence
  // the u16.
  return static_cast<u16>(1u << ((base - 1) * 2 + (moving ? 1 : 2)));
}

u16 Comment_BatterRunnerArrivalMask() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  if (!batter) return 0;
  const PlayerBaserunner* r = batter->runner;
  if (!r || r->committedBase == 0) return 1;
  // The base he stands on wins over the one he is committed to, so a moving bit appears only while
  // he is between bases.
  if (r->baseOn != 0) return Comment_BaseArrivalBit(r->baseOn, 0);
  return Comment_BaseArrivalBit(r->committedBase, 1);
}

u8 Comment_BatterRunnerBaseMask() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  if (!batter || !batter->runner) return 0;
  const PlayerBaserunner* r = batter->runner;
  // Off base, this one reads destinationBase, whereas the arrival mask above reads committedBase.
  return Comment_BaseMask6(r->baseOn != 0 ? r->baseOn : r->destinationBase);
}

u8 Comment_RunnerTargetMask(const PlayerBaserunner* runner) {
  return runner ? Comment_BaseMask6(runner->committedBase) : 0;
}

// Value 2 is a runner committed to a base other than his last one. Value 4 is one committed to his
// last base but not standing on it, as with committed 1, last 1 and on 0. Value 1 covers no
// commitment and standing on the committed base.
u8 Comment_RunnerTargetStateMask(const PlayerBaserunner* runner) {
  if (!runner || runner->committedBase == 0) return 1;
  if (runner->committedBase != runner->lastBase) return 2;
  return runner->committedBase != runner->baseOn ? 4 : 1;
}

// ---- The batter and his swing ----

u8 Comment_BatterHandMask() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  return batter && batter->batter && batter->batter->batsLeftNow ? 2 : 1;
}

u8 Comment_PitcherHandMask() {
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  return pitcher && pitcher->record && PR_GetChar(pitcher->record, PR_THROWS) == 'L' ? 2 : 1;
}

// A missing batter or pitcher counts as right-handed. The throwing hand comes from the fielder
// state here, not from the player record as in Comment_PitcherHandMask.
u8 Comment_IsOppositeHand() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  const u32 batsLeft = batter && batter->batter ? (batter->batter->batsLeftNow ? 1u : 0u) : 0u;
  const u32 throwsLeft = pitcher && pitcher->fielder ? (pitcher->fielder->throwsLeft ? 1u : 0u) : 0u;
  return batsLeft != throwsLeft ? 1 : 0;
}

u8 Comment_BatterContactMask() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  if (!batter || !batter->batter) return 0;
  const PlayerBatter* b = batter->batter;
  if (!b->offered || b->swingKind > 1) return 1;
  return b->contact ? 4 : 2;
}

u8 Comment_BatterSwingStyleMask() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  if (!batter || !batter->batter) return 0;
  const PlayerBatter* b = batter->batter;
  if (b->offered) return b->swingKind <= 1 ? 8 : 2;
  // 20 sets two bits, 4 and 16, so a rule row has to accept both of them to match.
  return batter->character && batter->character->actionState == 9 ? 20 : 1;
}

u8 Comment_ZoneRowMask(i32 cell) {
  if (cell < 0 || cell > 24) return 0;
  const i32 row = cell / 5;
  // The middle row has the highest bit: rows 0 and 1 give 1, row 2 gives 4, rows 3 and 4 give 2.
  // Cell 12 is in row 2 and gives 4.
  return row <= 1 ? 1 : (row >= 3 ? 2 : 4);
}

u8 Comment_ZoneColumnMask(i32 cell, i32 leftHanded) {
  if (cell < 0 || cell > 24) return 0;
  // Columns are mirrored for a left-hander: cell 5 is column 0 and gives 1 for a right-hander, but
  // becomes column 4 and gives 2 for a left-hander.
  const i32 column = leftHanded ? 4 - cell % 5 : cell % 5;
  return column <= 1 ? 1 : (column >= 3 ? 2 : 4);
}

u8 Comment_Zone9x9Mask(i32 cell) {
  if (cell < 0 || cell > 80) return 0;
  const i32 row = cell / 9, column = cell % 9;
  // The order matters, as the centre square also passes the wider test after it. Cell 40 (row 4,
  // column 4) gives 1, cell 20 (row 2, column 2) gives 2, cell 17 (row 1, column 8) gives 8, and
  // cell 8, in row 0, falls through to 4.
  if (column == 8 && row >= 1) return 8;
  if (row >= 3 && row <= 5 && column >= 3 && column <= 5) return 1;
  if (row >= 2 && row <= 6 && column >= 2 && column <= 6) return 2;
  return 4;
}

u16 Comment_BattingOrderMask(const Player* player) {
  if (!player || !player->team || player->lineupPosition <= 0) return 0;
  const i32 order = Lineup_GetBattingOrderOfPosition(player->team->side, player->lineupPosition);
  return order < 0 ? 0 : static_cast<u16>(CappedBit(order, 9));
}

// ---- Ball, ballpark and throws ----

u8 Comment_BallSideMask() { return gBall.launchHeading < 45.0f * kDeg ? 4 : 2; }

u8 Comment_WallSectorMask() {
  if (gBallEvents[BALL_EVENT_WALL].state == BALL_EVENT_EMPTY) return 128;
  const f32 h = gBall.launchHeading;
  constexpr u8 kSectors[5] = {32, 16, 8, 4, 2};
  // The bounds rise in steps of 18 degrees, so the first one above the heading picks the sector:
  // 0.5 radians is about 28.6 degrees and gives 16. Negative headings fall in the first sector,
  // and 90 degrees or more gives 0.
  for (i32 k = 0; k < 5; ++k)
    if (h < static_cast<f32>((k + 1) * 18) * kDeg) return kSectors[k];
  return 0;
}

u8 Comment_BounceKindMask(i32 first, i32 count) {
  const i32 start = first < 0 ? 0 : first;
  i32 end = gBallPath.count;
  // A negative count, or one past the recorded path, runs to the path's end.
  if (count >= 0 && count < end - start) end = start + count;
  // The packed heights order as the heights do (every packed value unpacks
  // exactly), so the walk compares them as packed and unpacks the highest.
  i32 highest = -1, bounces = 0;
  i32 previousHeight = 0, previousChange = 0;
  for (i32 i = start; i < end && i < BALL_PATH_SAMPLES; ++i) {
    const i32 z = gBallPath.samples[i].z;
    if (highest < 0 || z > gBallPath.samples[highest].z) highest = i;
    if (i > start) {
      const i32 change = z - previousHeight;
      // A bounce is a fall followed by a level or rising step, which takes three samples: heights
      // 3, 1, 2 change by -2 and +1 and count one.
      if (i > start + 1 && previousChange < 0 && change >= 0) ++bounces;
      previousChange = change;
    }
    previousHeight = z;
  }
  // At least three bounces that never reach 0.5 get their own value, tested before the plain
  // count. An empty window has no bounces and gives 16.
  if (highest >= 0 && Ball_UnpackSample(gBallPath.samples[highest]).z < 0.5f && bounces >= 3) return 2;
  return bounces == 0 ? 16 : (bounces == 1 ? 8 : 4);
}

u8 Comment_ParkSectorMask() {
  const i32 park = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_BALLPARK] : -1;
  const f32 h = gBall.launchHeading;
  // Headings are half-open ranges in radians: this one runs from 58 up to 90 degrees, those below
  // from 0 to 23, 55 to 75 and 0 to 28. Missing settings leave park at -1, which ends in the
  // default 1.
  if (park == 26 && h >= 1.012291f && h < 1.5707964f) return 4;
  if (park == 5) return 16;
  if (park == 4 && h >= 0.0f && h < 0.40142572f) return 4;
  if (park == 12 && h >= 0.9599311f && h < 1.3089969f) return 4;
  if (park == 24 && h >= 0.0f && h < 0.4886922f) return 8;
  return 1;
}

u8 Comment_ThrowActionMask(i32 actionId) {
  // 222 sits just past the range 215-221 and has its own bit. An id found nowhere gives 1, so this
  // mask is never 0.
  if (actionId == 119) return 16;
  if (actionId == 222) return 2;
  constexpr i32 kThrows[] = {116, 133, 140, 142, 143, 159, 182, 183, 185, 187, 189, 191, 202, 206, 223, 224, 225, 249};
  if (actionId >= 215 && actionId <= 221) return 4;
  for (i32 a : kThrows)
    if (a == actionId) return 4;
  return 1;
}

// ---- Small classifiers ----

u8 Comment_FlagMask(i32 flag) { return flag ? 1 : 2; }
// Counts from one: 1 is bit 0 and 16 is bit 15; anything outside gives 0.
u16 Comment_OrdinalBit(i32 n) { return n >= 1 && n <= 16 ? static_cast<u16>(1u << (n - 1)) : 0; }
u8 Comment_PinchHitterMask() { return gPinchHitterFlag ? 1 : 2; }
