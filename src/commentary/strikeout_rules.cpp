// Strikeouts: when the batter at the plate is put out on strikes, one line
// on it: a record line for the batter, else the first line of four rule
// tables (the pitcher's totals, the game's situation, the batter's day and
// season, the pitch), else a line on a close game late with a runner in
// scoring position. A rule line is followed by the third strike's call.
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/pitch_calls.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/career.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/baserunner.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

// Picks the line for a strikeout by running the current game state through four ordered rule
// tables. CommentSel_Strikeout tries a batter record line first, then the pitcher, situation,
// batter and pitch tables, and stops at the first id found. Within a table the first matching row
// wins, so the order of rows is their priority. Each selector reads the live game and stat lines
// and changes nothing; -1 means no row fits. The rules take the out as already counted in
// gGame.outs, while the stat lines may still lack this plate appearance, which some selectors make
// up for.
constexpr CommentCategory kCategory = 6;

struct R8 {
  i8 low, high;
};
struct R16 {
  i16 low, high;
};
// Wildcards spanning the whole type. A value outside the span would fail even these, which is why
// computed scores and counts are clamped to -128..127 before the 8-bit tests.
constexpr R8 kAny8 = {-128, 127};
constexpr R16 kAny16 = {-32768, 32767};
constexpr R8 From8(i8 n) { return {n, 127}; }
constexpr R16 From16(i16 n) { return {n, 32767}; }
constexpr R8 Is8(i8 n) { return {n, n}; }
constexpr R16 Is16(i16 n) { return {n, n}; }

// The value is passed as a range of one number, so Is8(8) accepts 8 alone and From8(22) accepts 22
// up to 127.
bool In(R8 r, i32 v) { return Comment_RangesOverlap(r.low, r.high, v, v); }
bool In(R16 r, i32 v) { return Comment_RangesOverlap(r.low, r.high, v, v); }

const Player* Slot(i32 slot) { return gFieldSlots.slot[slot]; }

// Returns null when the player, his record or his line is absent; LineI8 then turns that into 0,
// so the selectors need no checks of their own.
const GamePlayerLine* LineOf(const Player* p, i32 side) {
  return p && p->record ? GStats_FindPlayerLine(side, p->record) : nullptr;
}
i32 SideOf(const Player* p) { return p && p->team ? p->team->side : 0; }
// The stat byte is read as signed, matching the signed bounds in the rows: a stored 200 would
// compare as -56.
i32 LineI8(const GamePlayerLine* line, u32 at) { return line ? static_cast<i8>(line->b[at]) : 0; }

// The sum starts zeroed, so a team without a stats block counts as having no runs and no plate
// appearances in the inning.
InningLine BattingInning() {
  InningLine sum{};
  if (const GameStatsTeam* block = GStats_GetTeamBlock(gGame.half == 1 ? 1 : 0))
    GStats_SumInningLines(&sum, block, gGame.inning);
  return sum;
}

// ---- The pitcher's rules ----
struct PitcherRow {
  // A row applies when each mask shares at least one bit with the current mask and each range
  // holds the current value. A current mask of 0 therefore matches no row, however wide the row
  // is.
  u32 occasions;
  u8 record;
  R16 total;
  R8 gameK;
  R16 seasonK;
  R8 run;
  R8 batterOfInning;
  i32 id;
};
// kBig holds bits 7 to 16; kMost holds bits 0 to 16 except bit 9. An occasion of bit 9 alone can
// thus reach the rows for totals but none of those for the game, the season or the side.
constexpr u32 kBig = 0x1FF80, kMost = 0x1FDFF;
// The totals stand above the game counts, so a total of exactly 3000 with ten in the game gives
// 5489 and not 7413, given an occasion in kBig and record bit 0x1. Totals are exact: 3001 passes
// them by and the game count decides. The last row needs three in a row and the third batter of
// the inning, and is reached only when the game and season rows above it fail.
constexpr PitcherRow kPitcherRows[] = {
    {kBig, 0x18, kAny16, kAny8, kAny16, kAny8, kAny8, 5469},
    {kBig, 0x1, Is16(5000), kAny8, kAny16, kAny8, kAny8, 5470},
    {kBig, 0x1, Is16(4000), kAny8, kAny16, kAny8, kAny8, 5488},
    {kBig, 0x1, Is16(3000), kAny8, kAny16, kAny8, kAny8, 5489},
    {kBig, 0x1, Is16(2999), kAny8, kAny16, kAny8, kAny8, 5490},
    {kBig, 0x1, Is16(2000), kAny8, kAny16, kAny8, kAny8, 5503},
    {kBig, 0x1, Is16(1000), kAny8, kAny16, kAny8, kAny8, 5504},
    {kMost, 0x1F, kAny16, Is8(8), kAny16, kAny8, kAny8, 7411},
    {kMost, 0x1F, kAny16, Is8(9), kAny16, kAny8, kAny8, 7412},
    {kMost, 0x1F, kAny16, Is8(10), kAny16, kAny8, kAny8, 7413},
    {kMost, 0x1F, kAny16, Is8(11), kAny16, kAny8, kAny8, 7414},
    {kMost, 0x1F, kAny16, Is8(12), kAny16, kAny8, kAny8, 7415},
    {kMost, 0x1F, kAny16, Is8(13), kAny16, kAny8, kAny8, 7416},
    {kMost, 0x1F, kAny16, Is8(14), kAny16, kAny8, kAny8, 7417},
    {kMost, 0x1F, kAny16, Is8(15), kAny16, kAny8, kAny8, 7418},
    {kMost, 0x1F, kAny16, Is8(16), kAny16, kAny8, kAny8, 7419},
    {kMost, 0x1F, kAny16, Is8(17), kAny16, kAny8, kAny8, 7420},
    {kMost, 0x1F, kAny16, Is8(18), kAny16, kAny8, kAny8, 7421},
    {kMost, 0x1F, kAny16, Is8(19), kAny16, kAny8, kAny8, 7422},
    {kMost, 0x1F, kAny16, Is8(20), kAny16, kAny8, kAny8, 7423},
    {kMost, 0x1F, kAny16, Is8(21), kAny16, kAny8, kAny8, 7424},
    {kMost, 0x1F, kAny16, From8(22), kAny16, kAny8, kAny8, 7425},
    {kMost, 0x1F, kAny16, kAny8, Is16(200), kAny8, kAny8, 5517},
    {kMost, 0x1F, kAny16, kAny8, Is16(100), kAny8, kAny8, 5518},
    {kMost, 0x1F, kAny16, kAny8, kAny16, Is8(3), Is8(3), 7410},
};
static_assert(sizeof kPitcherRows / sizeof kPitcherRows[0] == 25);

// ---- The situation rules ----
struct SituationRow {
  u8 swing, contact, gem, outs;
  // Carries two bits per inning, one for each half, so a single mask can pick out one half, a
  // whole inning or a long stretch of the game.
  u32 innings;
  u8 runners, pinch;
  R8 lead, inningRuns;
  u8 role, gameOver;
  R8 atBats;
  i32 id;
};
// Inning masks: bit 2 x inning + half.
constexpr u32 Inning(i32 n) { return 3u << (2 * n); }
// The lowest bit set is 18, which is 2 x 9 + 0, the first half of the ninth; the rest run up to
// the second half of inning 15.
constexpr u32 kInnings9Up = 0xFFFC0000;
// Starts at bit 12, which is 2 x 6, so both halves of the sixth are in.
constexpr u32 kInnings6Up = 0xFFFFF000;
constexpr u32 kTop10Up = 0x55500000;  // the tops of innings 10-15
constexpr u32 kBottom8Top9 = 0x60000;  // bits 17 and 18
constexpr u32 kAnyInning = 0xFFFFFFFF;
// The lead is the batting team's runs less the other team's, so this is the batting side trailing
// by any margin; 3 runs against 5 gives -2 and fits.
constexpr R8 kBehind = {-128, -1};
// Narrow rows come first and the broad ones last, so a new row has to go above any wider row that
// would also accept its case. For instance the inning's runs are tried as 9 and up, 5 to 8, 3 to
// 4, then 1 to 2, and the 1 to 2 rows also ask for certain runner bits, so such an inning without
// them falls through to the rows below.
constexpr SituationRow kSituationRows[] = {
    {21, 1, 24, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 1, kAny8, 5464},
    {2, 1, 24, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 1, kAny8, 5465},
    {2, 4, 30, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 1, kAny8, 5466},
    {21, 1, 6, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 1, kAny8, 5467},
    {2, 1, 6, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 1, kAny8, 5468},
    {31, 1, 24, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 2, kAny8, 5480},
    {31, 1, 6, 8, kInnings9Up, 255, 3, kAny8, Is8(0), 1, 2, kAny8, 5481},
    {31, 1, 24, 4, Inning(9), 1, 3, kBehind, Is8(0), 1, 2, kAny8, 5482},
    {31, 1, 6, 4, Inning(9), 1, 3, kBehind, Is8(0), 1, 2, kAny8, 5483},
    {31, 1, 24, 2, Inning(9), 1, 3, kBehind, Is8(0), 1, 2, kAny8, 5484},
    {31, 1, 6, 2, Inning(9), 1, 3, kBehind, Is8(0), 1, 2, kAny8, 5485},
    {31, 1, 24, 8, Inning(8), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5486},
    {31, 1, 6, 8, Inning(8), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5487},
    {31, 1, 30, 4, Inning(8), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5491},
    {31, 1, 30, 2, Inning(8), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5492},
    {31, 1, 30, 8, Inning(7), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5493},
    {31, 1, 30, 4, Inning(7), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5494},
    {31, 1, 30, 2, Inning(7), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5495},
    {31, 1, 30, 8, Inning(6), 1, 3, kAny8, Is8(0), 1, 2, kAny8, 5496},
    {31, 1, 127, 8, kInnings9Up, 64, 3, Is8(-1), kAny8, 31, 1, kAny8, 5471},
    {31, 1, 127, 8, kInnings9Up, 16, 3, Is8(-1), kAny8, 31, 1, kAny8, 5472},
    {31, 1, 127, 8, kInnings9Up, 44, 3, Is8(-1), kAny8, 31, 1, kAny8, 5473},
    {31, 1, 127, 8, kInnings9Up, 2, 3, Is8(-1), kAny8, 31, 1, kAny8, 5474},
    {31, 1, 127, 8, kInnings9Up, 255, 3, Is8(-1), From8(1), 31, 1, kAny8, 5475},
    {31, 4, 127, 8, kInnings9Up, 255, 3, kAny8, kAny8, 31, 1, kAny8, 5476},
    {20, 1, 127, 8, kInnings9Up, 255, 3, kAny8, kAny8, 31, 1, kAny8, 5477},
    {2, 1, 127, 8, kInnings9Up, 255, 3, kAny8, kAny8, 31, 1, kAny8, 5478},
    {1, 1, 127, 8, kInnings9Up, 255, 3, kAny8, kAny8, 31, 1, kAny8, 5479},
    {31, 7, 127, 8, kTop10Up, 255, 3, From8(1), From8(1), 31, 2, kAny8, 5498},
    {31, 7, 127, 8, kTop10Up, 255, 3, Is8(0), kAny8, 31, 2, kAny8, 5499},
    {31, 7, 127, 8, kBottom8Top9, 255, 3, From8(5), kAny8, 31, 2, kAny8, 5500},
    {31, 7, 127, 8, kBottom8Top9, 255, 3, {2, 4}, kAny8, 31, 2, kAny8, 5501},
    {31, 7, 127, 8, kBottom8Top9, 255, 3, Is8(1), kAny8, 31, 2, kAny8, 5502},
    {31, 7, 127, 8, kAnyInning, 255, 3, kAny8, From8(9), 31, 2, kAny8, 7375},
    {31, 7, 127, 8, kAnyInning, 255, 3, kAny8, {5, 8}, 31, 2, kAny8, 7374},
    {31, 7, 127, 8, kAnyInning, 255, 3, kAny8, {3, 4}, 31, 2, kAny8, 7373},
    {31, 7, 127, 8, kAnyInning, 128, 3, kAny8, {1, 2}, 31, 2, kAny8, 7372},
    {31, 7, 127, 8, kAnyInning, 44, 3, kAny8, {1, 2}, 31, 2, kAny8, 7371},
    {31, 7, 127, 8, kAnyInning, 44, 3, kAny8, kAny8, 30, 3, Is8(1), 5505},
    {31, 7, 127, 6, kAnyInning, 44, 3, kAny8, kAny8, 30, 3, Is8(1), 5506},
    {31, 7, 127, 8, kAnyInning, 128, 3, kAny8, Is8(0), 31, 3, kAny8, 5507},
    {31, 7, 127, 8, kAnyInning, 32, 3, kAny8, Is8(0), 31, 3, kAny8, 5508},
    {31, 7, 127, 15, kAnyInning, 255, 1, kAny8, kAny8, 31, 3, kAny8, 5509},
    {31, 7, 127, 4, kInnings6Up, 128, 3, Is8(0), kAny8, 31, 3, kAny8, 5510},
    {31, 7, 127, 4, kInnings6Up, 128, 3, Is8(-1), kAny8, 31, 3, kAny8, 5511},
    {31, 7, 127, 4, kInnings6Up, 128, 3, {-3, -2}, kAny8, 31, 3, kAny8, 5512},
    {31, 7, 127, 4, kInnings6Up, 232, 3, Is8(0), kAny8, 31, 3, kAny8, 5513},
    {31, 7, 127, 4, kInnings6Up, 64, 3, Is8(-1), kAny8, 31, 3, kAny8, 5514},
    {31, 7, 127, 2, kInnings6Up, 128, 3, Is8(0), kAny8, 31, 3, kAny8, 5515},
    {31, 7, 127, 2, kInnings6Up, 128, 3, Is8(-1), kAny8, 31, 3, kAny8, 5516},
    {31, 4, 127, 2, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 5519},
    {31, 4, 127, 4, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 5520},
    {31, 4, 127, 8, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 5521},
    {20, 1, 127, 2, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 7404},
    {20, 1, 127, 4, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 7405},
    {20, 1, 127, 8, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 7406},
    {20, 1, 127, 8, kAnyInning, 255, 3, kAny8, kAny8, 31, 3, kAny8, 7406},  // repeats the row before
};
static_assert(sizeof kSituationRows / sizeof kSituationRows[0] == 57);
// Pins the bit layout that the hand-written constants rely on: Inning(9) is 3 shifted by 18,
// giving bits 18 and 19, while the mixed mask takes bit 17 from the eighth and bit 18 from the
// ninth.
static_assert(Inning(9) == 0xC0000 && kBottom8Top9 == ((1u << (2 * 8 + 1)) | (1u << (2 * 9))));

// ---- The batter's rules ----
struct BatterRow {
  R8 gameK;
  u8 seasonMask;
  R16 seasonK;
  u8 totalMask;
  R16 total;
  i32 id;
};
// The game count goes first, so a third strikeout of the day gives 7426 even in a season of 200.
// Among the season rows the mask matters as much as the number: at 200, a mask with bit 0x10 stops
// at 9317, and one with only bit 0x8 goes on to 9316.
constexpr BatterRow kBatterRows[] = {
    {Is8(3), 0x1F, kAny16, 0x1F, kAny16, 7426},   {Is8(4), 0x1F, kAny16, 0x1F, kAny16, 7427},
    {Is8(5), 0x1F, kAny16, 0x1F, kAny16, 7428},   {Is8(6), 0x1F, kAny16, 0x1F, kAny16, 7429},
    {kAny8, 0x1F, kAny16, 0x18, kAny16, 9356},    {kAny8, 0x8, Is16(190), 0x1F, kAny16, 9315},
    {kAny8, 0x10, From16(190), 0x1F, kAny16, 9317}, {kAny8, 0x18, Is16(200), 0x1F, kAny16, 9316},
    {kAny8, 0x4, Is16(189), 0x1F, kAny16, 9314},
};
static_assert(sizeof kBatterRows / sizeof kBatterRows[0] == 9);

// ---- The pitch's rules: ids for 1, 2 and 3 outs ----
struct PitchRow {
  // The swing mask and the set of pitch kinds choose the row; the outs then choose one of its
  // three ids.
  u8 swing;
  u32 kinds;
  i32 ids[3];
};
// Rows for particular kinds precede the 0x1FFFF rows, which take kinds 0 to 16. Kind 2 is bit 0x4
// of 0x1804, so with swing bit 2 and two outs the id is 7350. Kind 1 has no row of its own under
// swing 21, so it drops to 7407 whatever the outs.
constexpr PitchRow kPitchRows[] = {
    {2, 0x201, {7343, 7344, 7345}},    {2, 0x2, {7346, 7347, 7348}},      {2, 0x1804, {7349, 7350, 7351}},
    {2, 0x2008, {7352, 7353, 7354}},   {2, 0x10, {7355, 7356, 7357}},     {2, 0x20, {7358, 7359, 7360}},
    {2, 0x40, {7361, 7362, 7363}},     {2, 0x100, {7364, 7365, 7366}},    {2, 0x80, {7367, 7368, 7369}},
    {2, 0x400, {5531, 5532, 5533}},    {2, 0x10000, {5534, 5535, 5536}},  {2, 0x4000, {5537, 5538, 5539}},
    {2, 0x8000, {5540, 5541, 5542}},   {21, 0x201, {7377, 7378, 7379}},   {21, 0x1804, {7383, 7384, 7385}},
    {21, 0x2008, {7386, 7387, 7388}},  {21, 0x10, {7389, 7390, 7391}},    {21, 0x20, {7392, 7393, 7394}},
    {21, 0x40, {7395, 7396, 7397}},    {21, 0x100, {7398, 7399, 7400}},   {21, 0x80, {7401, 7402, 7403}},
    {21, 0x400, {5543, 5544, 5545}},   {21, 0x10000, {5546, 5547, 5548}}, {21, 0x4000, {5549, 5550, 5551}},
    {21, 0x8000, {5552, 5553, 5554}},  {21, 0x1FFFF, {7407, 7407, 7407}}, {2, 0x1FFFF, {7370, 7370, 7370}},
    {8, 0x1FFFF, {7337, 7338, 7339}},
};
static_assert(sizeof kPitchRows / sizeof kPitchRows[0] == 28);

}  // namespace

// Collects the inputs once, then scans. A missing pitcher or record gives zeros rather than an
// early return, so wildcard fields can still match.
i32 CommentSel_StrikeoutPitcherRules() {
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  const PlayerRecord* record = pitcher ? pitcher->record : nullptr;
  const GamePlayerLine* line = LineOf(pitcher, SideOf(pitcher));
  const u32 occasion = Comment_GetOccasionMask();
  const u8 recordMask = Comment_PitcherStrikeoutsRecordMask();
  const i32 total = record ? StatsDB_GetPitcherStrikeoutsTotal(record) : 0;
  const i32 gameK = LineI8(line, GPL_PITCHER_STRIKEOUTS);
  const i32 seasonK = record ? PR_GetI16(record, PR_STRIKEOUTS_PITCHED) : 0;
  const i32 run = LineI8(line, GPL_STRIKEOUTS_IN_ROW);
  // The added 1 counts the batter now being put out. After two plate appearances he is number 3,
  // and with a run of 3 the final row gives 7410.
  const i32 batterOfInning = Comment_Clamp(BattingInning().c[IL_PLATE_APPEARANCES] + 1, -128, 127);
  for (const PitcherRow& r : kPitcherRows) {
    if ((r.occasions & occasion) && (r.record & recordMask) && In(r.total, total) && In(r.gameK, gameK) &&
        In(r.seasonK, seasonK) && In(r.run, run) && In(r.batterOfInning, batterOfInning))
      return r.id;
  }
  return -1;
}

i32 CommentSel_StrikeoutSituationRules() {
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  const Player* batter = Slot(FIELDSLOT_BATTER);
  const u8 swing = Comment_BatterSwingStyleMask(), contact = Comment_BatterContactMask();
  const u8 gem = Comment_PitcherGemMask(pitcher), outs = Comment_OutsMask();
  const u32 innings = Comment_CurrentInningHalfMask();
  const u8 runners = Comment_RunnersMask(), pinch = Comment_PinchHitterMask();
  const i32 batting = gGame.half == 1 ? 1 : 0;
  // Taken from the batting side's view: batting 2, fielding 3 gives -1, the value the one-run rows
  // test for.
  const i32 lead = Comment_Clamp(GStats_GetTeamRuns(batting) - GStats_GetTeamRuns(1 - batting), -128, 127);
  const i32 inningRuns = Comment_Clamp(BattingInning().c[IL_RUNS], -128, 127);
  const u8 role = Comment_PitcherRoleMask(pitcher ? pitcher->record : nullptr);
  const u8 over = Comment_GameOverMask();
  const GamePlayerLine* line = LineOf(pitcher, SideOf(pitcher));
  i32 atBats = 0;
  if (line) {
    atBats = static_cast<i8>(line->b[GPL_AB_AGAINST]);
    // Adds this strikeout's at-bat while the pitcher's line has not yet closed the turn; once it
    // has, adding it would count the at-bat twice. The first batter a pitcher faces thus yields 0
    // + 1 = 1, which the Is8(1) rows need.
    if (line->b[GPL_TURN_CONCLUDED] == 0 && batter && batter->batter && batter->batter->struckOut) ++atBats;
  }
  for (const SituationRow& r : kSituationRows) {
    if ((r.swing & swing) && (r.contact & contact) && (r.gem & gem) && (r.outs & outs) && (r.innings & innings) &&
        (r.runners & runners) && (r.pinch & pinch) && In(r.lead, lead) && In(r.inningRuns, inningRuns) &&
        (r.role & role) && (r.gameOver & over) && In(r.atBats, atBats))
      return r.id;
  }
  return -1;
}

// The batter's line is looked up under the side now batting, given by the half, not through his
// team as for the pitcher.
i32 CommentSel_StrikeoutBatterRules() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  const PlayerRecord* record = batter ? batter->record : nullptr;
  const GamePlayerLine* line = LineOf(batter, gGame.half == 1 ? 1 : 0);
  const i32 gameK = LineI8(line, GPL_GAME_STRIKEOUTS);
  const u8 seasonMask = Comment_BatterSeasonStrikeoutsMask();
  const i32 seasonK = record ? PR_GetI16(record, PR_STRIKEOUTS) : 0;
  const u8 totalMask = Comment_BatterStrikeoutsRecordMask();
  const i32 total = record ? StatsDB_GetBatterStrikeoutsTotal(record) : 0;
  for (const BatterRow& r : kBatterRows) {
    if (In(r.gameK, gameK) && (r.seasonMask & seasonMask) && In(r.seasonK, seasonK) && (r.totalMask & totalMask) &&
        In(r.total, total))
      return r.id;
  }
  return -1;
}

i32 CommentSel_StrikeoutPitchRules() {
  const i32 outs = gGame.outs;
  // Keeps outs - 1 inside the three ids. The strikeout's own out is included, so 0 outs has no id
  // here.
  if (outs < 1 || outs > 3) return -1;
  const u8 swing = Comment_BatterSwingStyleMask();
  const u32 kind = Audio_GetRoutingState()->pitchA;
  // A shift by 32 or more is undefined, so such kinds become an empty mask that matches no row.
  const u32 kinds = kind < 32 ? 1u << kind : 0u;
  for (const PitchRow& r : kPitchRows)
    if ((r.swing & swing) && (r.kinds & kinds)) return r.ids[outs - 1];
  return -1;
}

// A record line ends the call at once, without the third strike's call that follows a rule line.
void CommentSel_Strikeout(Player*) {
  const i32 record = Comment_GetBatterRecordLine(0, 0, 1);
  if (record != -1) {
    PlayComment(record, kCategory);
    return;
  }
  i32 id = -1;
  // The list order is the priority between tables; a later selector is not even run once an
  // earlier one has an id.
  for (i32 (*rules)() : {CommentSel_StrikeoutPitcherRules, CommentSel_StrikeoutSituationRules,
                         CommentSel_StrikeoutBatterRules, CommentSel_StrikeoutPitchRules}) {
    id = rules();
    if (id >= 0) break;
  }
  // With no rule matched, one line is left for a tight game: runs 4 to 3 differ by 1 and pass, 5
  // to 3 differ by 2 and do not. Either way the third strike's call is skipped.
  if (id < 0) {
    InningLine visitors{}, home{};
    if (const GameStatsTeam* b = GStats_GetTeamBlock(0)) GStats_SumInningLines(&visitors, b, 0);
    if (const GameStatsTeam* b = GStats_GetTeamBlock(1)) GStats_SumInningLines(&home, b, 0);
    const i32 difference = visitors.c[IL_RUNS] - home.c[IL_RUNS];
    if (gGame.outs < 2 && gGame.inning >= 6 && BaseRunner_CountRunnersInScoringPosition() > 0 && difference < 2 &&
        difference > -2)
      PlayComment(7409, kCategory);
    return;
  }
  PlayComment(id, kCategory);
  // The third strike's call: the last released pitch, and how the batter
  // went at it.
  const u8 swing = Comment_BatterSwingStyleMask();
  // Swing bits 8 and 2 are reported as strike kind 1 and the others as 2, which decides between
  // CommentSel_StrikeoutZoneAlt and CommentSel_StrikeoutByZone when no situation line is found.
  CommentSel_StrikeoutCall(Audio_GetRoutingState()->pitchA, (swing & (8 | 2)) ? 1u : 2u);
}

// Clears the flag only when the first two batters of the inning account for both outs; with a
// third plate appearance in the inning's line it is left alone. Unlike the pitcher's rules it uses
// the count without adding 1.
void Comment_AfterOutUpdate() {
  if (gGame.outs == 2 && BattingInning().c[IL_PLATE_APPEARANCES] == 2) gTwoOutSceneFlag = 0;
}
