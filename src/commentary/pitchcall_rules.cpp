// The pitch-call rule table: 736 rows in sixteen groups by pitch kind.
// The first nine groups say the count lines' words in the rule table's
// terms: per pitch kind the ball rows count by count (six rows, one per
// location class, for a count with a line per band; two rows, the ring of
// the fine grid last, for a count with two lines), then the looking and
// the swinging strikes at the eight counts with one or two strikes. Six
// more kinds repeat the pattern of a kind with 30 ball lines; the last
// eight rows take any kind swinging through a strike.
#include <array>

#include "commentary/pitch_calls.h"

namespace {

constexpr u8 kAnyRow = 7, kAnyColumn = 7, kAnyCell9 = 15;
constexpr u8 kRing = 2;
constexpr u8 kNotTaken = 21, kSwungHard = 8;

constexpr u16 CountBit(i32 balls, i32 strikes) { return static_cast<u16>(1u << (balls * 3 + strikes)); }

// The ball counts in the count tables' row order.
struct Count {
  i32 balls, strikes;
};
constexpr Count kBallCounts[9] = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}, {2, 1}, {3, 1}, {2, 2}, {3, 2}};
// The strike counts in Comment_CountSlotStrikesMajor order.
constexpr Count kStrikeCounts[8] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}};

// The location classes of a count with a line per band (bands 0-5):
// high rows, inside columns, outside column, low rows, the far edge of
// the fine grid, its ring.
struct Place {
  u8 row, column, cell9;
};
constexpr Place kSixPlaces[6] = {{1, kAnyColumn, kAnyCell9}, {kAnyRow, 1, kAnyCell9}, {kAnyRow, 2, kAnyCell9},
                                 {2, kAnyColumn, kAnyCell9}, {kAnyRow, kAnyColumn, 8}, {kAnyRow, kAnyColumn, kRing}};
constexpr Place kTwoPlaces[2] = {{kAnyRow, kAnyColumn, kAnyCell9 & ~kRing}, {kAnyRow, kAnyColumn, kRing}};

struct Group {
  u32 kinds;
  i32 firstId;
  i32 sixRows;    // counts (in kBallCounts order) with six rows; the rest two
  bool ringLook;  // the looking strikes split off the ring of the fine grid
};
// Kind masks: 0x201 the fastball (and kind 9), 0x1004 the curveball (and
// kind 12).
constexpr Group kGroups[15] = {
    {0x201, 8530, 9, false},   {0x1004, 8600, 4, false}, {1u << 1, 8650, 3, false},  {1u << 6, 8696, 3, true},
    {1u << 7, 8743, 3, false}, {1u << 4, 8789, 3, false}, {1u << 5, 8835, 3, false}, {1u << 3, 8881, 4, false},
    {1u << 8, 8931, 4, false}, {1u << 15, 9357, 3, false}, {1u << 16, 9403, 3, false}, {1u << 14, 9449, 3, false},
    {1u << 13, 9495, 3, false}, {1u << 10, 9540, 3, false}, {1u << 11, 9586, 3, true},
};
constexpr u32 kAllKinds = 0x1FFFF;
constexpr i32 kAnyKindFirstId = 8505;

constexpr std::array<PitchCallRule, PITCH_CALL_RULE_COUNT> Build() {
  std::array<PitchCallRule, PITCH_CALL_RULE_COUNT> rows{};
  i32 n = 0;
  for (const Group& g : kGroups) {
    i32 id = g.firstId;
    for (i32 c = 0; c < 9; ++c) {
      const u16 count = CountBit(kBallCounts[c].balls, kBallCounts[c].strikes);
      const Place* places = c < g.sixRows ? kSixPlaces : kTwoPlaces;
      const i32 placeCount = c < g.sixRows ? 6 : 2;
      for (i32 p = 0; p < placeCount; ++p)
        rows[n++] = {count, g.kinds, kNotTaken, places[p].row, places[p].column, places[p].cell9, PITCH_CALL_BALL, id++};
    }
    const u8 lookCells = g.ringLook ? static_cast<u8>(kAnyCell9 & ~kRing) : kAnyCell9;
    u16 strikeCounts = 0;
    for (const Count& k : kStrikeCounts) {
      const u16 count = CountBit(k.balls, k.strikes);
      strikeCounts = static_cast<u16>(strikeCounts | count);
      rows[n++] = {count, g.kinds, kNotTaken, kAnyRow, kAnyColumn, lookCells, PITCH_CALL_STRIKE, id++};
    }
    if (g.ringLook) rows[n++] = {strikeCounts, g.kinds, kNotTaken, kAnyRow, kAnyColumn, kRing, PITCH_CALL_STRIKE, id++};
    for (const Count& k : kStrikeCounts)
      rows[n++] = {CountBit(k.balls, k.strikes), g.kinds, kSwungHard, kAnyRow, kAnyColumn, kAnyCell9, PITCH_CALL_STRIKE,
                   id++};
  }
  // The eighth stretch starts on the id the seventh ended with.
  for (i32 i = 0; i < 8; ++i) {
    const Count& k = kStrikeCounts[i];
    rows[n++] = {CountBit(k.balls, k.strikes), kAllKinds, kSwungHard, kAnyRow, kAnyColumn, kAnyCell9, PITCH_CALL_STRIKE,
                 kAnyKindFirstId + i};
  }
  return rows;
}


}  // namespace

constexpr std::array<PitchCallRule, PITCH_CALL_RULE_COUNT> PitchCallRules = Build();

namespace {

constexpr const std::array<PitchCallRule, PITCH_CALL_RULE_COUNT>& kRows = PitchCallRules;

constexpr i32 Count(u8 call) {
  i32 n = 0;
  for (const PitchCallRule& r : kRows) n += r.callMask == call;
  return n;
}
constexpr bool NoZeroMask() {
  for (const PitchCallRule& r : kRows)
    if (!r.countMask || !r.kindMask || !r.batterMask || !r.rowMask || !r.columnMask || !r.cell9Mask || !r.callMask)
      return false;
  return true;
}
// The ids run in four stretches: rows 0-450 8530-8980, 451-634 9357-9540,
// 635-727 9540-9632, 728-735 8505-8512.
constexpr bool Stretch(i32 firstRow, i32 lastRow, i32 firstId) {
  for (i32 r = firstRow; r <= lastRow; ++r)
    if (kRows[static_cast<size_t>(r)].id != firstId + (r - firstRow)) return false;
  return true;
}
// Sixteen groups by kind mask, in order, each one stretch of rows.
constexpr bool GroupOrder() {
  constexpr u32 kOrder[16] = {0x201,   0x1004,  1u << 1,  1u << 6,  1u << 7,  1u << 4,  1u << 5,  1u << 3,
                              1u << 8, 1u << 15, 1u << 16, 1u << 14, 1u << 13, 1u << 10, 1u << 11, kAllKinds};
  i32 g = 0;
  for (size_t r = 0; r < kRows.size(); ++r) {
    if (kRows[r].kindMask == kOrder[g]) continue;
    if (++g >= 16 || kRows[r].kindMask != kOrder[g]) return false;
  }
  return g == 15 && kRows[0].kindMask == kOrder[0];
}

static_assert(kRows.size() == 736);
static_assert(Count(PITCH_CALL_BALL) == 486 && Count(PITCH_CALL_STRIKE) == 250);
static_assert(Stretch(0, 450, 8530) && Stretch(451, 634, 9357) && Stretch(635, 727, 9540) && Stretch(728, 735, 8505));
static_assert(GroupOrder());
static_assert(NoZeroMask());
// The rows as first written down.
static_assert(kRows[0].countMask == 0x8 && kRows[0].kindMask == 0x201 && kRows[0].batterMask == 21 &&
              kRows[0].rowMask == 1 && kRows[0].columnMask == 7 && kRows[0].cell9Mask == 15 && kRows[0].callMask == 2 &&
              kRows[0].id == 8530);
static_assert(kRows[1].rowMask == 7 && kRows[1].columnMask == 1 && kRows[1].id == 8531);
static_assert(kRows[2].rowMask == 7 && kRows[2].columnMask == 2 && kRows[2].id == 8532);
static_assert(kRows[69].kindMask == 0x201 && kRows[70].kindMask == 0x1004);

}  // namespace

