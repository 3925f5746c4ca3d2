// The second voice on a called pitch: after the strike and ball calls,
// while the pitch's talk topic invites it, a line on the swing and miss,
// the called strike, the ball and ball four, by the pitch's kind and where
// it crossed, the hands, the pitcher's role and pitch count, the runners
// and the score. The third strike's line lives here too.
#include "anim/character.h"
#include "base/rand.h"
#include "commentary/comment_state.h"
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
#include "play/batter.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

// Picks a follow-up line for a strike or a ball from the pitch's kind, its cell on a 5 x 5 grid
// and the game situation. CommentSel_OnStrike and CommentSel_OnBall are the gated entries: they
// check the talk topic, then hand over to the swinging, looking, ball or walk selectors. Third
// strikes go to CommentSel_StrikeoutCall, which CommentSel_Strikeout also calls directly without
// that gate. The selectors share the routing state's pitch data, gLastCalledPitch and gGame, so
// those must describe this pitch, with the count updated, before either entry runs.
constexpr CommentCategory kCategory = 6;
constexpr CommentCategory kCategoryBallRule = 7;

constexpr u32 K(i32 kind) { return 1u << kind; }

const Player* Slot(i32 slot) { return gFieldSlots.slot[slot]; }

// The kind of the last released pitch, as its bit (0 for 32 and up).
u32 KindBit() {
  const u32 kind = Audio_GetRoutingState()->pitchA;
  return kind < 32 ? 1u << kind : 0u;
}
// Returns the raw number, so callers that index a table with it must check for 0 to 8 first; the
// mask lookups accept any value.
i32 Kind() { return static_cast<i32>(Audio_GetRoutingState()->pitchA); }

i32 BatsLeft() {
  const Player* b = Slot(FIELDSLOT_BATTER);
  return b && b->batter && b->batter->batsLeftNow ? 1 : 0;
}

// The two values are bits, so a row with hand 3 accepts both and a row with 1 or 2 accepts one.
u32 Hand() { return Comment_IsOppositeHand() ? 2u : 1u; }

bool TalkingTopic() {
  switch (gTalkTopic) {
    case 2: case 5: case 7: case 8: case 10: case 11: case 13: return true;
    default: return false;
  }
}

// The pitch's third cell on the batter's side (-1 off the grid).
i32 ThirdCell() { return Comment_ZoneForBatterSide(static_cast<i8>(gGame.zoneCode)); }

// ---- Swinging strikes ----

struct SwingRow {
  u32 kinds;
  u8 ab;   // A low nibble, B high nibble
  u8 cde;  // C bits 0-2, D bits 3-5, E bits 6-7
  u8 f;
  i32 id;
};
// Each argument must fit its field or it spills into its neighbour: four bits each here, and
// three, three and two bits in CDE. AB(1, 7) packs to 0x71, and CDE(7, 1, 3) is 7 + 8 + 192 =
// 0xCF.
constexpr u8 AB(u8 a, u8 b) { return static_cast<u8>(a | b << 4); }
constexpr u8 CDE(u8 c, u8 d, u8 e) { return static_cast<u8>(c | d << 3 | e << 6); }
constexpr u32 kSlider = K(1) | K(16);
// Row 1 repeats row 0.
constexpr SwingRow kStrikeSwingRows[] = {
    {kSlider, AB(7, 7), CDE(7, 1, 3), 2, 4930}, {kSlider, AB(7, 7), CDE(7, 1, 3), 2, 4930},
    {kSlider, AB(7, 7), CDE(1, 1, 3), 2, 4931}, {kSlider, AB(7, 7), CDE(2, 1, 3), 2, 4932},
    {kSlider, AB(7, 7), CDE(1, 7, 3), 2, 4933}, {kSlider, AB(7, 7), CDE(2, 7, 3), 2, 4934},
    {kSlider, AB(7, 7), CDE(7, 2, 3), 2, 4935}, {kSlider, AB(7, 7), CDE(1, 2, 3), 2, 4936},
    {kSlider, AB(7, 7), CDE(2, 2, 3), 2, 4937}, {kSlider, AB(7, 7), CDE(7, 7, 2), 2, 4938},
    {K(2), AB(7, 7), CDE(7, 1, 3), 2, 4947},    {K(4), AB(7, 7), CDE(7, 1, 3), 3, 4948},
    {K(4), AB(7, 7), CDE(1, 1, 3), 3, 4949},    {K(4), AB(7, 7), CDE(2, 1, 3), 3, 4950},
    {K(4), AB(7, 7), CDE(1, 7, 3), 3, 4951},    {K(4), AB(7, 7), CDE(2, 7, 3), 3, 4952},
    {K(4), AB(7, 7), CDE(7, 2, 3), 3, 4953},    {K(4), AB(1, 7), CDE(7, 2, 3), 3, 4954},
    {K(4), AB(2, 7), CDE(7, 2, 3), 3, 4955},
};
static_assert(sizeof kStrikeSwingRows / sizeof kStrikeSwingRows[0] == 19);

// ---- Called strikes ----

struct NoSwingRow {
  u32 kinds;
  u32 hand;  // 1 same, 2 opposite, 3 either
  i32 firstId;
};
// Each first id opens a block of nine, one per entry of kNoSwingClasses; the opposite-hand row for
// kind 4 covers 4804 to 4812. Changing the order of the classes would shift the lines of every
// row.
constexpr NoSwingRow kStrikeNoSwingRows[] = {
    {kSlider, 2, 4786},        {K(2) | K(11) | K(12), 2, 4795}, {K(4), 2, 4804}, {kSlider, 1, 4813},
    {K(2) | K(12), 1, 4822},   {K(11), 1, 4894},               {K(4), 1, 4831}, {K(6), 3, 4840},
    {K(3) | K(13), 3, 4849},   {K(0), 3, 4885},                {K(14), 3, 4903}, {K(10), 3, 4912},
    {K(15), 3, 4921},
};
static_assert(sizeof kStrikeNoSwingRows / sizeof kStrikeNoSwingRows[0] == 13);

struct ZoneClass {
  u8 row, column;
};
// Row masks: 1 high rows, 2 low rows, 4 the middle row; column masks: 1
// columns 0-1, 2 columns 3-4, 4 the middle column.
constexpr ZoneClass kNoSwingClasses[9] = {{4, 4}, {1, 1}, {1, 4}, {1, 2}, {4, 2}, {2, 2}, {2, 4}, {2, 1}, {4, 1}};

// ---- Balls ----

struct BallRow {
  u32 kinds;
  u32 hand;
  u16 firstId;  // eight ids, one per location class
};
constexpr BallRow kBallLocationRows[] = {
    {kSlider, 2, 5159},       {K(11) | K(12), 2, 5167}, {K(4), 2, 5175},          {K(8) | K(9), 2, 5223},
    {K(5), 2, 5231},          {K(7), 2, 5239},          {K(0), 2, 5247},          {kSlider, 1, 5183},
    {K(11) | K(12), 1, 5191}, {K(4), 1, 5199},          {K(8) | K(9), 1, 5255},   {K(6) | K(10), 3, 5207},
    {K(3) | K(13), 3, 5215},  {K(15), 3, 5263},         {K(14), 3, 5271},
};
static_assert(sizeof kBallLocationRows / sizeof kBallLocationRows[0] == 15);
struct BallClass {
  u8 row, column;
  i32 index;
};
// The pair of middle row and middle column has no entry, so a ball whose masks show only that pair
// gets no location line.
constexpr BallClass kBallClasses[] = {{1, 4, 0}, {1, 2, 1}, {1, 1, 2}, {4, 1, 3}, {4, 2, 4}, {2, 4, 5}, {2, 2, 6}, {2, 1, 7}};
static_assert(sizeof kBallClasses / sizeof kBallClasses[0] == 8);

struct PitchCountRow {
  u8 roles;  // Comment_PitcherRoleMask bits: S 1, M 2, L 4, U 8, C 16
  i8 low, high;
  i32 id;
};
// Low and high are equal in these rows, so a line comes up on one exact pitch: with role bit 1 the
// 75th gives 5280 and the 76th nothing.
constexpr PitchCountRow kPitchCountRows[] = {
    {1, 51, 51, 5279}, {1, 75, 75, 5280},  {1, 101, 101, 5281}, {6, 50, 50, 5282}, {6, 81, 81, 5283},
    {8, 41, 41, 5284}, {8, 51, 51, 5285}, {16, 35, 35, 5286},   {16, 45, 45, 5287},
};
static_assert(sizeof kPitchCountRows / sizeof kPitchCountRows[0] == 9);

struct Range {
  i8 low, high;
};
constexpr Range kAny = {-128, 127};
struct BallSituationRow {
  u16 counts;
  u32 innings;
  Range rating;
  Range lead;
  u16 inningBatters;
  u16 position;
  u8 runners;
  u8 outs;
  Range speed;
  u8 half;
  i32 id;
};
// Gives each count its own bit: 3-0 is bit 9 and 3-2 is bit 11, so all twelve counts fit in 16
// bits. Rows join several counts with an or.
constexpr u16 C(i32 balls, i32 strikes) { return static_cast<u16>(1u << (balls * 3 + strikes)); }
// These follow the two-bits-per-inning layout: 0xFFFC runs from bit 2, the first half of the
// first, to bit 15, the second half of the seventh.
constexpr u32 kAnyInning = 0xFFFFFFFF, kInnings1To7 = 0xFFFC, kInnings9Up = 0xFFFC0000;
constexpr u16 kAny16 = 0xFFFF;
constexpr u8 kAny8 = 0xFF;
constexpr u8 kLoaded = 128, kFirstOnly = 2, kSecondOrThirdOnly = 16 | 32 | 64;
// The first match wins, so overlaps are settled by position. At 3-0 with the bases loaded, a
// batter rated 60 gives 5289 before the loaded row is reached, and a rating of 85 fits both
// neighbouring ranges but stops at the first, 6149.
constexpr BallSituationRow kBallSituationRows[] = {
    {C(3, 0), kAnyInning, {0, 65}, kAny, kAny16, 1, kAny8, kAny8, kAny, 3, 5289},
    {C(3, 0), kAnyInning, {0, 65}, kAny, kAny16, kAny16, kAny8, kAny8, kAny, 3, 5289},
    {C(3, 0), kAnyInning, kAny, kAny, kAny16, kAny16, kLoaded, kAny8, kAny, 3, 6152},
    {C(3, 0), kAnyInning, kAny, kAny, kAny16, kAny16, kSecondOrThirdOnly, 1 | 2, kAny, 3, 6153},
    {C(3, 0), kInnings1To7, {66, 85}, {-5, 5}, kAny16, kAny16, kAny8, kAny8, kAny, 3, 6149},
    {C(3, 0), kInnings1To7, {85, 127}, {-5, 5}, kAny16, kAny16, kAny8, kAny8, kAny, 3, 5288},
    {C(3, 0), kAnyInning, kAny, kAny, 1, kAny16, kAny8, kAny8, kAny, 3, 6150},
    {C(2, 0), kAnyInning, kAny, kAny, kAny16, kAny16, kLoaded, kAny8, kAny, 3, 5290},
    {C(2, 0), kAnyInning, kAny, kAny, kAny16, 1, kLoaded, kAny8, kAny, 3, 5291},
    {C(2, 0), kAnyInning, kAny, {0, 65}, kAny16, 1, kLoaded, kAny8, kAny, 3, 5291},
    {C(2, 1), kInnings1To7, kAny, kAny, kAny16, kAny16, kFirstOnly, kAny8, {85, 127}, 3, 5292},
    {C(3, 1), kInnings1To7, {85, 127}, kAny, kAny16, kAny16, kAny8, kAny8, kAny, 3, 5293},
    {C(2, 0) | C(2, 1), kInnings9Up, kAny, {0, 1}, kAny16, kAny16, kLoaded, kAny8, kAny, 3, 5294},
    {C(3, 0) | C(3, 1) | C(3, 2), kInnings9Up, kAny, {0, 1}, kAny16, kAny16, kLoaded, kAny8, kAny, 3, 5295},
};
static_assert(sizeof kBallSituationRows / sizeof kBallSituationRows[0] == 14);

// ---- Swinging strikes off the inner nine cells: by cell group and kind
// (kinds 1, 2 and 4 same-handed / opposite-handed) ----
struct OuterLine {
  i32 same, opposite;
};
// Indexed by the cell group from kOuterGroup and then by pitch kind 0 to 8. Cell 2 is group 1, so
// a kind 4 pitch there gives 5095 same-handed or 5071 opposite-handed.
constexpr OuterLine kOuterSwingLines[8][9] = {
    {{5145, 5145}, {5081, 5057}, {5089, 5065}, {5114, 5114}, {5097, 5073}, {5129, 5129}, {5105, 5105}, {5137, 5137}, {5121, 5121}},
    {{5143, 5143}, {5079, 5055}, {5087, 5063}, {5114, 5114}, {5095, 5071}, {5127, 5127}, {5111, 5111}, {5137, 5137}, {5119, 5119}},
    {{5144, 5144}, {5080, 5056}, {5088, 5064}, {5111, 5111}, {5096, 5072}, {5128, 5128}, {5104, 5104}, {5136, 5136}, {5120, 5120}},
    {{5146, 5146}, {5082, 5058}, {5090, 5066}, {5112, 5112}, {5098, 5074}, {5130, 5130}, {5106, 5106}, {5138, 5138}, {5122, 5122}},
    {{5147, 5147}, {5083, 5059}, {5091, 5067}, {5115, 5115}, {5099, 5075}, {5131, 5131}, {5107, 5107}, {5139, 5139}, {5123, 5123}},
    {{5150, 5150}, {5086, 5062}, {5094, 5070}, {5118, 5118}, {5128, 5078}, {5134, 5134}, {5110, 5110}, {5142, 5142}, {5126, 5126}},
    {{5148, 5148}, {5084, 5060}, {5092, 5068}, {5115, 5115}, {5100, 5076}, {5132, 5132}, {5108, 5108}, {5140, 5140}, {5124, 5124}},
    {{5149, 5149}, {5085, 5061}, {5093, 5069}, {5113, 5113}, {5101, 5077}, {5133, 5133}, {5109, 5109}, {5141, 5141}, {5125, 5125}},
};
// The cell group of each 5 x 5 cell (-1 for the inner nine).
constexpr i8 kOuterGroup[25] = {0, 1, 1, 1, 2, 3, -1, -1, -1, 4, 3, -1, -1, -1, 4, 3, -1, -1, -1, 4, 5, 6, 6, 6, 7};

// ---- Strikeouts ----
constexpr i32 kStrikeoutZoneBase[9] = {5368, 5296, 5305, 5332, 5314, 5350, 5323, 5359, 5341};
// Added to the kind's base id, so each kind uses nine consecutive ids. The inner nine cells share
// offset 0: for kind 1, cell 12 gives 5296 and cell 24 gives 5301.
constexpr i8 kStrikeoutZoneOffset[25] = {1, 2, 2, 2, 3, 8, 0, 0, 0, 4, 8, 0, 0, 0, 4, 8, 0, 0, 0, 4, 7, 6, 6, 6, 5};
// The fastball's speed lines by mph - 80, limited to 0..20.
constexpr i32 kSpeedLines[21] = {6425, 6424, 6424, 6424, 6424, 6424, 6423, 6423, 6423, 6423, 6422,
                                 6422, 6422, 6422, 6421, 6420, 6419, 6418, 6417, 6416, 6415};
constexpr i32 kOffGridLines[9] = {5411, 5403, 5404, 5407, 5405, 5409, 5406, 5410, 5408};
// Entry 0 is a filler that is not played, because kind 0 takes its line from SpeedLine.
constexpr i32 kKindLines[9] = {0, 5394, 5395, 5398, 5396, 5400, 5397, 5401, 5399};
// The alternate lines by the batter-side cell (5391 for cell 22 only with
// a low middle location).
constexpr i32 kAltCellLines[25] = {5386, 5386, 5387, 5388, 5388, 5386, 5378, 5379, 5380, 5388, 5393, 5385, 5377,
                                   5381, 5389, 5392, 5384, 5383, 5382, 5390, 5392, 5392, 5391, 5390, 5390};

// The limits keep any speed inside the table: 80 and below read entry 0, 6425; 95 reads entry 15,
// 6420; 100 and above read the last, 6415.
i32 SpeedLine() {
  i32 index = static_cast<i32>(Audio_GetRoutingState()->pitchB) - 80;
  index = index < 0 ? 0 : (index > 20 ? 20 : index);
  return kSpeedLines[index];
}

// Walk lines by pitch kind from a first id: the kinds go 1, 2, 4, 6, 3,
// 8, 5, 7, 0. -1 for a kind above 8.
i32 KindRow(i32 first) {
  // The offsets map each kind to its place in a block of nine ids, so from 5420 kind 1 gives 5420,
  // kind 3 gives 5424 and kind 0 gives 5428.
  constexpr i32 kOffset[9] = {8, 0, 1, 4, 2, 6, 3, 7, 5};
  const i32 kind = Kind();
  return kind >= 0 && kind <= 8 ? first + kOffset[kind] : -1;
}

// A walk line by the cell the pitch missed in; -1 elsewhere.
i32 WalkCellLine(i32 cell, i32 first) {
  // The sixteen border cells fold into eight ids from first to first + 7. The inner nine and cells
  // off the grid reach the default, which lets the caller try another kind of line.
  switch (cell) {
    case 15: case 20: case 21: return first + 7;
    case 19: case 23: case 24: return first + 6;
    case 22: return first + 5;
    case 14: return first + 4;
    case 10: return first + 3;
    case 0: case 1: case 5: return first + 2;
    case 3: case 4: case 9: return first + 1;
    case 2: return first;
    default: return -1;
  }
}

}  // namespace

// Each argument is a mask and must share a bit with its field in the row, so a 0 in any of them
// matches nothing. A kind outside 0 to 31 becomes an empty mask instead of an undefined shift.
i32 StrikeSwingDB_Lookup(i32 kind, u32 a, u32 b, u32 c, u32 d, u32 e, u32 f) {
  const u32 kinds = kind >= 0 && kind < 32 ? 1u << kind : 0u;
  for (const SwingRow& r : kStrikeSwingRows) {
    if ((r.kinds & kinds) && (r.ab & 0xF & a) && ((r.ab >> 4) & b) && (r.cde & 7 & c) && ((r.cde >> 3) & 7 & d) &&
        ((r.cde >> 6) & e) && (r.f & f))
      return r.id;
  }
  return -1;
}

// Finds the location class first, then the row for kind and hand, and adds the two. Row mask 1
// with column mask 4 is class 2, so kind 4 to an opposite hand gives 4804 + 2 = 4806.
i32 StrikeNoSwingDB_Lookup(i32 kind, u32 rowMask, u32 columnMask, u32 hand) {
  i32 cls = -1;
  for (i32 i = 0; i < 9 && cls < 0; ++i)
    if ((kNoSwingClasses[i].row & rowMask) && (kNoSwingClasses[i].column & columnMask)) cls = i;
  if (cls < 0) return -1;
  const u32 kinds = kind >= 0 && kind < 32 ? 1u << kind : 0u;
  for (const NoSwingRow& r : kStrikeNoSwingRows)
    if ((r.kinds & kinds) && (r.hand & hand)) return r.firstId + cls;
  return -1;
}

i32 CommentSel_BallRulesSituation() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  // A missing batter or record counts as rating 0, which still falls in the 0 to 65 rows.
  const i32 rating = Comment_Clamp(batter && batter->record ? PR_GetI8(batter->record, PR_OVERALL) : 0, -128, 127);
  const i32 lead = Comment_Clamp(Comment_BattingTeamLead(), -128, 127);
  i8 speed[2];
  Comment_GetBatterByte58(speed);
  const u16 counts = Comment_CountMask();
  const u32 innings = Comment_CurrentInningHalfMask();
  const u16 batters = Comment_InningBattersMask();
  const u16 position = Comment_OrdinalBit(batter ? batter->lineupPosition : 0);
  const u8 runners = Comment_RunnersMask(), outs = Comment_OutsMask(), half = Comment_HalfMask();
  for (const BallSituationRow& r : kBallSituationRows) {
    // The speed test compares two ranges, the row's and the pair filled in above, so an overlap at
    // any point is enough; the other range tests use a single value.
    if ((r.counts & counts) && (r.innings & innings) && Comment_RangesOverlap(r.rating.low, r.rating.high, rating, rating) &&
        Comment_RangesOverlap(r.lead.low, r.lead.high, lead, lead) && (r.inningBatters & batters) &&
        (r.position & position) && (r.runners & runners) && (r.outs & outs) &&
        Comment_RangesOverlap(r.speed.low, r.speed.high, speed[0], speed[1]) && (r.half & half))
      return r.id;
  }
  return -1;
}

i32 CommentSel_BallRulesPitchCount() {
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  if (!pitcher || !pitcher->record) return -1;
  const GamePlayerLine* line = GStats_FindPlayerLine(pitcher->team ? pitcher->team->side : 0, pitcher->record);
  i32 p = line ? static_cast<i16>(ReadLE16(line->b + GPL_PITCHES)) : 0;
  // Held to 127 because the rows keep their limits in signed bytes; counts beyond that match no
  // row.
  if (p > 127) p = 127;
  const u8 role = Comment_PitcherRoleMask(pitcher->record);
  for (const PitchCountRow& r : kPitchCountRows)
    if ((r.roles & role) && p >= r.low && p <= r.high) return r.id;
  return -1;
}

// The row is chosen by kind and hand, the id by location. Kind 4 to the same hand starts at 5199,
// so row mask 4 with column mask 2, index 4, gives 5203. Where no location class fits, the scan
// moves on to later rows and ends at -1.
i32 CommentSel_BallRulesLocation() {
  if (gGame.balls < 0 || gGame.balls > 3) return -1;
  const u32 kinds = KindBit(), hand = Hand();
  const i32 cell = gLastCalledPitch;
  const u8 row = Comment_ZoneRowMask(cell), column = Comment_ZoneColumnMask(cell, BatsLeft());
  for (const BallRow& r : kBallLocationRows) {
    if (!(r.kinds & kinds) || !(r.hand & hand)) continue;
    for (const BallClass& c : kBallClasses)
      if ((c.row & row) && (c.column & column)) return r.firstId + c.index;
  }
  return -1;
}

void CommentSel_SwingByZoneRules(i32 cell) {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  const u32* flags = batter && batter->batter ? batter->batter->contactFlags : nullptr;
  // 4 stands for neither: not under or over in c, not early or late in d. Rows with 7 in a field
  // accept it, rows with 1 or 2 do not. A kind 4 swing that is only late passes c 4 and d 2, so
  // the early rows and those asking for under or over fail and 4953 is the first full match.
  u32 c = 4, d = 4;
  if (flags) {
    if (flags[BATTER_FLAG_FAR_UNDER] || flags[BATTER_FLAG_UNDER]) {
      c = 1;
    } else if (flags[BATTER_FLAG_FAR_OVER] || flags[BATTER_FLAG_OVER]) {
      c = 2;
    }
    if (flags[BATTER_FLAG_EARLY]) {
      d = 1;
    } else if (flags[BATTER_FLAG_LATE]) {
      d = 2;
    }
  }
  // The two location masks have different sources: the row comes from the batter-side cell passed
  // in, the column from the last called pitch together with the batter's side.
  const i32 id = StrikeSwingDB_Lookup(Kind(), Comment_ZoneRowMask(cell), Comment_ZoneColumnMask(gLastCalledPitch, BatsLeft()),
                                      c, d, 1, Hand());
  if (id >= 0) PlayComment(id, kCategory);
}

void CommentSel_StrikeSwinging() {
  // Swing style bit 8 gets no line here, although CommentSel_Strikeout counts it as strike kind 1
  // for the third strike.
  if (Comment_BatterSwingStyleMask() & 8) return;
  const i32 c = ThirdCell(), k = Kind();
  if (c < 0 || c > 24) return;
  // The inner nine cells go through the rules on how the swing missed; the border cells read their
  // line straight from the table. The grid check above has to come first, as the cell is the
  // index.
  if (kOuterGroup[c] < 0) {
    CommentSel_SwingByZoneRules(c);
    return;
  }
  if (k < 0 || k > 8) return;
  const OuterLine& line = kOuterSwingLines[kOuterGroup[c]][k];
  PlayComment(Comment_IsOppositeHand() ? line.opposite : line.same, kCategory);
}

void CommentSel_StrikeLooking(u32 calledCell) {
  const i32 lead = Comment_BattingTeamLead();
  // The count already holds this strike, so 3-1 means one taken at 3-0. Three rolls in ten speak,
  // and the return is taken either way, so the general called-strike line does not fill the gap.
  if (gGame.balls == 3 && gGame.strikes == 1) {
    if (Lib_Rand() % 10 < 3) {
      i32 id = 8467;
      // Cell 12, the middle of the grid, outranks the lead; otherwise a lead of 7 or more is
      // tested before 5, as the wider test would swallow it.
      if (ThirdCell() == 12) {
        id = 8468;
      } else if (lead >= 7) {
        id = 8469;
      } else if (lead >= 5) {
        id = 8470;
      }
      PlayComment(id, kCategory);
    }
    return;
  }
  if (gGame.balls == 0 && gGame.strikes == 2) {
    if (Lib_Rand() % 10 < 3) PlayComment(Comment_RunnerOnThird() && gGame.outs < 2 ? 8477 : 8476, kCategory);
    return;
  }
  const i32 cell = static_cast<i32>(calledCell);
  const i32 id =
      StrikeNoSwingDB_Lookup(Kind(), Comment_ZoneRowMask(cell), Comment_ZoneColumnMask(cell, BatsLeft()), Hand());
  if (id != -1) PlayComment(id, kCategory);
}

// The value b tells how the strike came about, 2 looking and 1 swinging; other values stay silent
// below three strikes. The cell in a matters only to the looking branch.
void CommentSel_OnStrike(u32 a, u32 b) {
  if (!TalkingTopic()) return;
  if (gGame.strikes >= 3) {
    CommentSel_StrikeoutCall(Audio_GetRoutingState()->pitchA, b);
    return;
  }
  if (b == 2) {
    CommentSel_StrikeLooking(a);
  } else if (b == 1) {
    CommentSel_StrikeSwinging();
  }
}

// Works from the fullest bases down, keeping the first id found. With at most one runner on, each
// later step runs only if the id is still negative: a walk on four pitches that misses in cell 22
// gives 5438 + 5 = 5443, while one in an inner cell falls back to the kind of pitch.
void CommentSel_BallFourCall() {
  const i32 cell = gLastCalledPitch;
  i32 id = -1;
  if (Comment_BasesLoaded()) {
    id = KindRow(5455);
  } else {
    if (CommentSel_ScoringThreatLine()) return;
    if (Comment_CountRunners() == 2) {
      id = KindRow(5446);
    } else {
      if (Batter_GetPitchCount() == 4) id = WalkCellLine(cell, 5438);
      // A remainder of 2 singles out a walk on a full count.
      if (id < 0 && gGame.strikes % 3 == 2) id = KindRow(5429);
      if (id < 0) id = WalkCellLine(cell, 5412);
      if (id < 0) id = KindRow(5420);
    }
  }
  if (id < 0) return;
  PlayComment(Comment_SeedBankChoice(id), kCategory);
}

// A pitchout is dropped before anything else, and ball four leaves before the rules, which deal
// with balls 1 to 3.
void CommentSel_OnBall(u32) {
  if (FieldingTeam && FieldingTeam->pitchOut) return;
  if (!TalkingTopic()) return;
  if (gGame.balls == 4) {
    CommentSel_BallFourCall();
    return;
  }
  if (gCommentPitchNotes.hitByPitchNote && CommentSel_ScoringThreatLine()) return;
  // Tried from situation to pitch count to location, so the location line is what remains when
  // nothing more particular applies. If all three return -1, nothing plays.
  for (i32 (*rule)() : {CommentSel_BallRulesSituation, CommentSel_BallRulesPitchCount, CommentSel_BallRulesLocation}) {
    const i32 id = rule();
    if (id >= 0) {
      PlayComment(id, kCategoryBallRule);
      return;
    }
  }
}

void CommentSel_StrikeoutByZone() {
  const i32 c = ThirdCell(), k = Kind();
  if (k < 0 || k > 8 || c < 0 || c > 24) return;
  PlayComment(kStrikeoutZoneBase[k] + kStrikeoutZoneOffset[c], kCategory);
}

void CommentSel_StrikeoutZoneAlt(u32 calledCell) {
  // The comparison is unsigned, so a negative cell converted by the caller becomes a huge number
  // and ends as -1 instead of being narrowed to a byte.
  const i32 c = calledCell < 25 ? Comment_ZoneForBatterSide(static_cast<i8>(calledCell)) : -1;
  const i32 r = Lib_Rand();
  const i32 k = Kind();
  // Low rolls speak about the kind of pitch, the others about its cell. Within the first group, a
  // pitch off the grid takes its own table, so the cell is not needed there.
  if (r < (1 << 30)) {
    if (k < 0 || k > 8) return;
    if (ThirdCell() < 0) {
      PlayComment(kOffGridLines[k], kCategory);
    } else {
      PlayComment(k == 0 ? SpeedLine() : kKindLines[k], kCategory);
    }
    return;
  }
  if (c < 0 || c > 24) return;
  if (c == 22) {
    const u8 letter = gGame.locationCode;
    // For this cell the line also depends on the location code; any code but these four ends the
    // call without a line.
    if (letter != 'J' && letter != 'K' && letter != 'M' && letter != 'N') return;
  }
  PlayComment(kAltCellLines[c], kCategory);
}

// Looks for a situation line first and falls back on the pitch. From the sixth inning the batting
// team must trail by exactly one, with the runners choosing the pair of ids and the outs the
// member: in the seventh, one out and a runner on second only gives 6431. In innings 1 to 5 a
// strikeout on three pitches outranks the speed line.
void CommentSel_StrikeoutCall(u32 kind, u32 strikeKind) {
  // Run from the out's event, the out this strikeout makes is already
  // counted.
  const i32 o = gGame.outs;
  const i32 lead = Comment_BattingTeamLead();
  const i32 inning = gGame.inning;
  i32 id = -1;
  // Returns -1 for a third out, so a strikeout that ends the inning takes the fallback below.
  auto ByOuts = [o](i32 one, i32 two) { return o == 1 ? one : (o == 2 ? two : -1); };
  if (inning >= 6 && inning <= 8 && lead == -1 && (o == 1 || o == 2)) {
    if (Comment_BasesLoaded() || Comment_RunnersOnFirstAndSecond() || Comment_RunnersOnFirstAndThird()) {
      id = ByOuts(6433, 6434);
    } else if (Comment_RunnersOnSecondAndThird()) {
      id = ByOuts(6429, 6430);
    } else if (Comment_RunnerOnThirdOnly()) {
      id = ByOuts(6427, 6428);
    } else if (Comment_RunnerOnSecondOnly()) {
      id = ByOuts(6431, 6432);
    } else if (Comment_RunnerOnFirstOnly()) {
      id = ByOuts(6435, 6436);
    }
  } else if (inning >= 9 && lead == -1) {
    if (Comment_BasesLoaded() || Comment_RunnersOnFirstAndSecond()) {
      id = ByOuts(6443, 6444);
    } else if (Comment_RunnersOnSecondAndThird()) {
      id = ByOuts(6439, 6440);
    } else if (Comment_RunnerOnThirdOnly()) {
      id = ByOuts(6437, 6438);
    } else if (Comment_RunnerOnSecondOnly()) {
      id = ByOuts(6441, 6442);
    } else if (Comment_RunnerOnFirstOnly()) {
      id = ByOuts(6445, 6446);
    }
  } else if (inning >= 1 && inning <= 5) {
    if (Batter_GetPitchCount() == 3) {
      id = 6426;
    } else if (kind == 0) {
      id = SpeedLine();
    }
  }
  // With the bases empty, or runners the chain has no pair for, the id is still -1 and the strike
  // kind decides: 1 for the mixed kind and cell lines, 2 for the table by zone, and silence for
  // other values.
  if (id >= 0) {
    PlayComment(id, kCategory);
  } else if (strikeKind == 1) {
    CommentSel_StrikeoutZoneAlt(static_cast<u32>(gLastCalledPitch));
  } else if (strikeKind == 2) {
    CommentSel_StrikeoutByZone();
  }
}
