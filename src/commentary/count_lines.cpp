// The count lines and their tables. The ids of each table are numbered in
// blocks: the id at a slot is the table's first id plus the slot.
#include "commentary/count_lines.h"

#include "anim/character.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

constexpr CommentCategory kCategory = 6;
constexpr i32 kPitchKinds = 9;
constexpr i32 kActionCheckSwing = 100;
constexpr i32 kActionSlapBunt = 88;

i32 Balls() { return gGame.balls % 4; }
i32 Strikes() { return gGame.strikes % 3; }

const Player* Batter() { return gFieldSlots.slot[FIELDSLOT_BATTER]; }

i32 BatterAction() {
  const Player* b = Batter();
  return b && b->character ? static_cast<i32>(b->character->actionId) : -1;
}

// The kind of the last released pitch; -1 outside the tables.
i32 PitchKind() {
  const u32 kind = Audio_GetRoutingState()->pitchA;
  return kind < static_cast<u32>(kPitchKinds) ? static_cast<i32>(kind) : -1;
}

bool MarkerSet() { return Comment_BatterIntroDropped != 0; }

i32 Say(i32 id) { return PlayComment(id, kCategory); }
i32 SayWithName(i32 id) { return PlayCommentMacro(id, Comment_GetSlotNameClip(FIELDSLOT_BATTER, 1), kCategory); }

// First ids of the strike lines by pitch kind (kind 6's swinging block
// starts one past its looking block's end).
constexpr i32 kLookingFirst[kPitchKinds] = {8584, 8680, 8634, 8915, 8819, 8865, 8726, 8773, 8965};
constexpr i32 kSwingingFirst[kPitchKinds] = {8592, 8688, 8642, 8923, 8827, 8873, 8735, 8781, 8973};

// The ball lines by pitch kind: the first id and how many counts (in
// kBallCounts order) have a line per band; the rest have two (bands 0-4,
// band 5).
struct BallTable {
  i32 first, sixRows;
};
constexpr BallTable kBallTables[kPitchKinds] = {{8530, 9}, {8650, 3}, {8600, 4}, {8881, 4}, {8789, 3},
                                                {8835, 3}, {8696, 3}, {8743, 3}, {8931, 4}};
struct Count {
  i32 balls, strikes;
};
constexpr Count kBallCounts[9] = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}, {2, 1}, {3, 1}, {2, 2}, {3, 2}};

// The first ids of the 5 x 5 cells' ball lines; 0 in the strike zone.
constexpr i32 kBallCellFirst[25] = {8981, 8990, 8990, 8990, 8999,  // the top row
                                    9044, 0,    0,    0,    9008,  //
                                    9044, 0,    0,    0,    9008,  //
                                    9044, 0,    0,    0,    9008,  //
                                    9035, 9026, 9026, 9026, 9017};
// The first ids of the called strikes' cells; 0 outside the zone.
constexpr i32 kLookingCellFirst[25] = {0, 0, 0,    0,    0, 0, 9061, 9061, 9053, 0, 0, 9069, 9077,
                                       9085, 0, 0, 9101, 9101, 9093, 0, 0, 0, 0, 0, 0};
// The first ids of the swinging strikes by Comment_SwingStrikeKind 0-9
// (kind 10 has the one line 9181).
constexpr i32 kSwingKindFirst[10] = {9109, 9117, 9125, 9133, 9141, 9149, 9165, 9173, 9189, 9197};
constexpr i32 kSwingKindOffPlate = 9181;

static_assert(kBallTables[0].first + 9 * 6 == kLookingFirst[0], "the fastball's ball lines end at its strikes");
static_assert(kBallTables[1].first + 3 * 6 + 6 * 2 == kLookingFirst[1], "the slider's ball lines end at its strikes");
static_assert(kBallTables[7].first + 3 * 6 + 6 * 2 == kLookingFirst[7]);
static_assert(kBallTables[8].first + 4 * 6 + 5 * 2 == kLookingFirst[8]);

}  // namespace

i32 Comment_CountSlot12() {
  const i32 b = Balls(), s = Strikes();
  return b == 0 ? s : 2 + b + 3 * s;
}
i32 Comment_CountSlot12Twin() { return Comment_CountSlot12(); }

i32 Comment_CountSlotStrikesMajor() {
  const i32 b = Balls(), s = Strikes();
  return s >= 1 ? b + 4 * (s - 1) : b - 4;
}

i32 Comment_CountSlotPairs() {
  const i32 b = Balls(), s = Strikes();
  return s >= 1 ? 2 * b + s - 1 : b - 4;
}
i32 Comment_CountSlotPairsTwin() { return Comment_CountSlotPairs(); }

i32 Comment_CountSlotBalls() {
  const i32 b = Balls(), s = Strikes();
  return b >= 1 ? b - 1 + 3 * s : s - 3;
}

i32 Comment_CalledCell() {
  const i32 cell = gGame.pitchCallCode;
  if (cell < 0 || cell > 24) return -1;
  const Player* b = Batter();
  const bool left = b && b->batter && b->batter->batsLeftNow;
  return left ? (4 - cell % 5) + 5 * (cell / 5) : cell;
}

i32 Comment_SwingStrikeKind() {
  const i32 action = BatterAction();
  if (action == 99) return 5;
  if (action == 82) return 6;
  const i32 cell = Comment_CalledCell();
  if (cell >= 0) {
    if (cell % 5 == 4) return 10;
    if (cell % 5 == 0) return 9;
    if (cell >= 21 && cell <= 23) return 8;
    if (cell >= 1 && cell <= 3) return 7;
  }
  const Player* b = Batter();
  if (!b || !b->batter) return 0;
  // The swing's miss flags: the ball's offset from the contact point past
  // 1.5 units either way, then the bat angle held at its lower (-30
  // degrees, the late edge) or upper (120 degrees, the early edge) limit.
  const u32* flags = b->batter->contactFlags;
  if (flags[BATTER_FLAG_FAR_UNDER]) return 3;
  if (flags[BATTER_FLAG_FAR_OVER]) return 4;
  if (flags[BATTER_FLAG_LATE]) return 1;
  if (flags[BATTER_FLAG_EARLY]) return 2;
  return 0;
}

i32 CommentSel_StrikeCountByPitch(u32, u32 strikeKind) {
  const i32 slot = Comment_CountSlotStrikesMajor();
  const i32 kind = PitchKind();
  if (kind < 0 || slot < 0 || slot > 7) return slot;
  return Say((strikeKind == 1 ? kSwingingFirst : kLookingFirst)[kind] + slot);
}

i32 CommentSel_StrikeByLocation(u32, u32 strikeKind) {
  const i32 slot = Comment_CountSlotPairs();
  if (slot < 0 || slot > 7) return -1;
  if (strikeKind == 2) {
    const i32 cell = Comment_CalledCell();
    const i32 first = cell >= 0 ? kLookingCellFirst[cell] : 0;
    return first ? Say(first + slot) : -1;
  }
  const i32 kind = Comment_SwingStrikeKind();
  return Say(kind == 10 ? kSwingKindOffPlate : kSwingKindFirst[kind] + slot);
}

i32 CommentSel_StrikeOnSpecialSwing(u32, u32) {
  const i32 action = BatterAction();
  const i32 slot = Comment_CountSlotPairsTwin();
  if (action == 99) {
    if (slot >= 0 && slot <= 7) Say(9149 + slot);
    return 1;
  }
  if (Balls() == 0 && Strikes() == 1 && MarkerSet()) {
    if (action == kActionCheckSwing) {
      SayWithName(9208);
      return 1;
    }
    if (action == kActionSlapBunt) {
      SayWithName(9210);
      return 1;
    }
  }
  if (action == kActionCheckSwing) {
    if (slot >= 0 && slot <= 7) Say(9224 + slot);
    return 1;
  }
  return 0;
}

i32 CommentSel_BallCountByPitch(u32, u32) {
  const i32 kind = PitchKind();
  const i32 balls = Balls(), strikes = Strikes();
  if (kind < 0 || balls == 0) return -1;
  const i32 band = Comment_Zone9x9Band(gGame.locationCode);
  const BallTable& t = kBallTables[kind];
  i32 offset = 0;
  for (i32 row = 0; row < 9; ++row) {
    const bool six = row < t.sixRows;
    if (kBallCounts[row].balls == balls && kBallCounts[row].strikes == strikes)
      return Say(t.first + offset + (six ? band : (band == 5 ? 1 : 0)));
    offset += six ? 6 : 2;
  }
  return -1;
}

i32 CommentSel_BallCount12(u32, u32) {
  if (Balls() == 0) return -1;
  const i32 cell = Comment_CalledCell();
  const i32 first = cell >= 0 ? kBallCellFirst[cell] : 0;
  return first ? Say(first + Comment_CountSlot12() - 3) : -1;
}

i32 CommentSel_BallCountPlain(u32, u32) {
  if (Balls() == 0) return -1;
  return Say(8480 + Comment_CountSlot12Twin() - 3);
}

i32 CommentSel_BallOnSpecialSwing(u32, u32) {
  const i32 action = BatterAction();
  if (Balls() == 1 && Strikes() == 0 && MarkerSet()) {
    if (action == kActionCheckSwing) {
      SayWithName(9206);
      return 1;
    }
    if (action == kActionSlapBunt) {
      SayWithName(9212);
      return 1;
    }
  }
  if (action == kActionCheckSwing) {
    const i32 slot = Comment_CountSlotBalls();
    if (slot >= 0 && slot <= 8) Say(9215 + slot);
    return 1;
  }
  if (action == kActionSlapBunt) {
    const i32 balls = Balls();
    if (balls >= 1) Say(9231 + balls);
    return 1;
  }
  return 0;
}
