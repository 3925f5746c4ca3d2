// The play looked back on: the line under the short scene of a play's
// result (who fielded the ball, how a grounder became outs, a run that
// scored on a ground out, how a bunt came out) and the home-run replay,
// which gathers what is worth saying about the home run and says the most
// telling of it.
#include <cstddef>
#include <initializer_list>

#include "anim/bat.h"
#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_files.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/record_lines.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball_launch.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

constexpr CommentCategory kCategoryPlayResult = 23;
constexpr CommentCategory kCategoryReplay = 20;

// Batted-ball kinds of the ball-in-play notes.
constexpr u32 kBunt = 0;
constexpr u32 kFly = 3;
constexpr u32 kHighFly = 4;
constexpr u32 kGrounder = 5;
constexpr u32 kLiner = 6;

// Recorded-play kinds.
constexpr u32 kPlayFielded = 0;
constexpr u32 kPlayOutAtBase = 1;

// Tested against Comment_RunnersMask in CommentSel_RunScoringGroundOut.
constexpr u8 kBasesLoadedBit = 128;

// ---- The ballpark's objects a home run can hit ----
struct BallparkObjectRow {
  i8 ballpark;
  i8 surface;  // 30-40
  i32 id;
};
// The search ends at the row whose id is -1, so that row must stay last. Ballpark 0 is a real key
// and cannot mark the end. Different parks may share a line, as with 5689.
constexpr BallparkObjectRow kBallparkObjects[] = {
    {19, 30, 5622}, {19, 32, 5689}, {19, 34, 5623}, {19, 36, 5684}, {19, 37, 5687}, {19, 38, 5688},
    {0, 31, 5688}, {0, 32, 5687}, {0, 33, 6933}, {0, 34, 5609}, {0, 35, 5691}, {0, 36, 5690},
    {0, 37, 5686}, {10, 30, 5700}, {10, 31, 5689}, {10, 32, 5616}, {10, 37, 5686}, {22, 30, 5708},
    {22, 31, 5685}, {22, 34, 5707}, {20, 30, 5690}, {20, 35, 5688}, {1, 30, 5689}, {1, 31, 5610},
    {1, 32, 5688}, {1, 34, 5685}, {1, 35, 5686}, {1, 36, 5611}, {2, 30, 5689}, {2, 31, 5690},
    {2, 34, 5686}, {2, 36, 5687}, {16, 30, 5621}, {16, 33, 5687}, {16, 34, 5690}, {16, 35, 5685},
    {16, 37, 5676}, {7, 30, 5614}, {7, 31, 5612}, {7, 32, 5613}, {7, 35, 5686}, {7, 36, 5695},
    {26, 30, 5689}, {26, 31, 5690}, {26, 33, 5711}, {26, 34, 5713}, {26, 35, 5633}, {26, 36, 5631},
    {26, 37, 5632}, {21, 30, 5706}, {21, 33, 5705}, {21, 34, 5624}, {21, 37, 5625}, {23, 30, 5626},
    {23, 31, 5627}, {24, 32, 5628}, {8, 30, 5696}, {8, 31, 5684}, {8, 33, 5687}, {8, 35, 5690},
    {8, 36, 5685}, {8, 37, 5686}, {17, 30, 5689}, {17, 32, 5709}, {17, 33, 5687}, {17, 34, 5684},
    {17, 35, 5688}, {17, 36, 5690}, {17, 37, 5685}, {17, 38, 5710}, {17, 40, 5686}, {25, 32, 5689},
    {25, 33, 5690}, {25, 34, 5630}, {4, 30, 5689}, {4, 31, 5688}, {4, 32, 5608}, {4, 33, 5703},
    {4, 34, 5607}, {9, 31, 5698}, {9, 33, 5615}, {9, 34, 5688}, {9, 35, 5699}, {9, 36, 5685},
    {12, 33, 5619}, {12, 34, 6929}, {18, 30, 5689}, {18, 32, 5686}, {18, 34, 5687}, {14, 30, 5620},
    {14, 31, 5697}, {14, 34, 5686}, {14, 36, 5687}, {14, 38, 5688}, {29, 30, 5636}, {29, 33, 5637},
    {29, 34, 5638}, {29, 35, 5639}, {29, 36, 5640}, {11, 32, 5692}, {11, 34, 5686}, {11, 36, 5687},
    {5, 30, 5693}, {5, 31, 5689}, {5, 32, 6937}, {5, 33, 5694}, {5, 34, 5617}, {5, 35, 5618},
    {27, 31, 5690}, {27, 32, 5635}, {27, 33, 6935}, {27, 35, 5687}, {27, 36, 5634}, {27, 37, 6934},
    {27, 39, 6936}, {-1, -1, -1},
};
static_assert(sizeof kBallparkObjects / sizeof kBallparkObjects[0] == 116);

// The home-run replay's lines, most telling first.
constexpr i32 kHomeRunPriority[] = {
    9346, 9346, 9349, 5558, 9348, 9347, 9344, 9343, 5786, 5787, 5788, 5789, 5663, 5658, 9285, 9289,
    9303, 9309, 9351, 9342, 9341, 9340, 9339, 9338, 9337, 9336, 9335, 5555, 5556, 5557, 5559, 5560,
    5561, 5562, 5563, 5564, 9334, 9333, 9332, 9331, 9330, 5565, 5566, 5567, 9329, 9328, 9327, 5674,
    5675, 5676, 5660, 5661, 5662, 5664, 5655, 5656, 5657, 5659, 5677, 5670, 5671, 5672, 5673, 5665,
    5666, 5667, 5668, 5651, 5652, 5653, 5654, 5642, 5643, 5644, 5645, 5646, -1,
};
// The 77 includes the closing -1 that stops the scans. The order is the ranking itself, so moving
// an id changes which line wins.
static_assert(sizeof kHomeRunPriority / sizeof kHomeRunPriority[0] == 77);

// ---- Who fielded the ball: lines by the fielder's landing zones ----
struct ZoneLine {
  i32 id;
  u8 count;
  u8 zones[13];
};
// Looks at count entries only. The unused tail of zones is filled with zeros, and without the
// count a ball in zone 0 would match every short row.
bool HasZone(const ZoneLine& row, u32 zone) {
  for (u8 k = 0; k < row.count; ++k)
    if (row.zones[k] == zone) return true;
  return false;
}
template <size_t N>
i32 ByZone(const ZoneLine (&rows)[N], u32 zone) {
  // The first row that holds the zone wins; a zone in no row gives -1, which Speak drops.
  for (const ZoneLine& row : rows)
    if (HasZone(row, zone)) return row.id;
  return -1;
}

// The left fielder, centre fielder and right fielder: flies (kinds 3, 4)
// and soft liners (kind 6).
constexpr ZoneLine kLeftFlies[] = {
    {5908, 13, {16, 22, 23, 24, 33, 41, 42, 49, 50, 57, 58, 63, 64}},
    {5907, 1, {62}}, {5906, 1, {40}}, {5905, 2, {48, 56}}, {5904, 2, {39, 47}}, {5903, 2, {54, 55}},
    {5902, 3, {80, 84, 88}}, {5901, 2, {38, 46}}, {5900, 3, {30, 31, 32}},
};
constexpr ZoneLine kLeftLiners[] = {
    {5931, 4, {31, 32, 39, 40}}, {5930, 1, {55}}, {5929, 3, {48, 49, 56}}, {5928, 4, {30, 38, 46, 54}},
    {5927, 1, {47}},
};
constexpr ZoneLine kCentreFlies[] = {
    {5917, 1, {43}}, {5916, 1, {65}}, {5915, 2, {51, 59}}, {5914, 8, {16, 18, 24, 27, 32, 33, 34, 35}},
    {5913, 2, {41, 42}}, {5912, 4, {49, 50, 57, 58}}, {5911, 2, {63, 64}}, {5910, 1, {62}},
    {5909, 3, {40, 48, 56}},
};
constexpr ZoneLine kCentreLiners[] = {
    {5934, 4, {49, 50, 57, 58}}, {5933, 8, {32, 33, 34, 35, 40, 41, 42, 43}}, {5932, 4, {48, 51, 56, 59}},
};
constexpr ZoneLine kRightFlies[] = {
    {5926, 3, {82, 86, 89}}, {5925, 1, {61}}, {5924, 2, {45, 53}}, {5923, 3, {35, 36, 37}}, {5922, 1, {43}},
    {5921, 2, {44, 52}}, {5920, 1, {60}}, {5919, 2, {51, 59}}, {5918, 4, {42, 50, 58, 64}},
};
constexpr ZoneLine kRightLiners[] = {
    {5939, 4, {35, 36, 43, 44}}, {5938, 1, {60}}, {5937, 3, {50, 51, 59}}, {5936, 4, {37, 45, 53, 61}},
    {5935, 1, {52}},
};
static_assert(sizeof kLeftFlies / sizeof kLeftFlies[0] == 9 && sizeof kLeftLiners / sizeof kLeftLiners[0] == 5);
static_assert(sizeof kCentreFlies / sizeof kCentreFlies[0] == 9 && sizeof kCentreLiners / sizeof kCentreLiners[0] == 3);
// Comment_ListPlayResultIds walks the three fly tables with a fixed bound of 9, so their sizes
// must stay equal or that loop must change too.
static_assert(sizeof kRightFlies / sizeof kRightFlies[0] == 9 && sizeof kRightLiners / sizeof kRightLiners[0] == 5);

// The infielders' soft liners: the zones each one reaches.
constexpr ZoneLine kInfieldLiners[] = {
    {5940, 6, {20, 21, 28, 29, 36, 37}},           // first baseman
    {5941, 7, {18, 19, 26, 27, 28, 35, 36}},       // second baseman
    {5943, 6, {11, 12, 22, 23, 30, 31}},           // third baseman
    {5942, 8, {15, 16, 23, 24, 25, 31, 32, 33}},   // shortstop
};
// By field slot 2-5: a hard liner, a fly.
constexpr i32 kInfieldHardLiners[4] = {5890, 5891, 5893, 5892};
// Slots 2-5 are first, second, third and shortstop in that order, which is why 5898 stands before
// 5897.
constexpr i32 kInfieldFlies[4] = {5895, 5896, 5898, 5897};

// ---- Ground outs, by the fielder's slot 0-5 ----
constexpr i32 kBrokenBatGroundOut[3] = {6915, 6916, 6917};  // break kind 2, 3, other
// The lead runner put out at home, third or second.
constexpr i32 kLeadOutAtHome[6] = {5987, 5988, 5983, 5984, 5986, 5985};
constexpr i32 kLeadOutAtThird[6] = {5981, 5982, 5977, 5978, 5980, 5979};
constexpr i32 kLeadOutAtSecond[6] = {5975, 5976, 5971, 5972, 5974, 5973};
// A force at second while a runner still reached third.
constexpr i32 kForceAtSecondRunnerOnThird[6] = {5969, 5970, 5965, 5966, 5968, 5967};
// Indexed by the fielder's slot like the tables above; CommentSel_RunScoringGroundOut checks for
// 0-5 before reading it.
constexpr i32 kRunScoringGroundOut[6] = {6011, 6012, 6007, 6008, 6010, 6009};

// Side 1 bats in half 1 and side 0 otherwise. The other team is found as 1 minus this value.
i32 BattingSide() { return gGame.half == 1 ? 1 : 0; }
// Falls back to nine innings when no settings are loaded.
i32 ScheduledInnings() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9; }

CommentPitchNotes& Notes() { return gCommentPitchNotes; }
const RecordedPlaysList& Plays() { return gCommentPitchNotes.recordedPlays; }

// Reads the slot stored in the player instead of searching the slots. It gives -1 when no fielder
// was noted, and callers must test that before indexing a table.
i32 FirstFielderSlot() {
  const Player* f = Notes().firstFielder;
  return f ? f->fieldSlot : -1;
}

// A runner who is out does not count, even if baseOn still holds the base asked for. Base 4 stands
// for home, which is how the scored tests work.
bool StandsOn(const Player* runner, u8 base) {
  return runner && runner->runner && !runner->runner->out && runner->runner->baseOn == base;
}

// Takes bases 1-3 for an array indexed 0-2; other values would read outside it.
bool RunnerAtStart(i32 base) { return Notes().runnersAtStart[base - 1] != nullptr; }
bool AnyRunnerAtStart() { return RunnerAtStart(1) || RunnerAtStart(2) || RunnerAtStart(3); }

// The pitch start's bases: first and second only; first only; second only;
// first and third only.
bool FirstAndSecondAtStart() { return RunnerAtStart(1) && RunnerAtStart(2) && !RunnerAtStart(3); }
bool FirstAndThirdAtStart() { return RunnerAtStart(1) && !RunnerAtStart(2) && RunnerAtStart(3); }
bool FirstOnlyAtStart() { return RunnerAtStart(1) && !RunnerAtStart(2) && !RunnerAtStart(3); }
bool SecondOnlyAtStart() { return !RunnerAtStart(1) && RunnerAtStart(2) && !RunnerAtStart(3); }

// Takes the batting team's summed runs and subtracts the total noted at the pitch start: 5 now
// against 4 then gives 1. The subtraction is signed. No stats block counts as no runs.
i32 RunsThisPlay() {
  const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide());
  if (!block) return 0;
  InningLine sum{};
  GStats_SumInningLines(&sum, block, gGame.inning);
  return sum.c[IL_RUNS] - static_cast<i32>(Notes().runsAtStart);
}

bool BatBroken() { return Bat_IsBroken(&gGameBats[0]) != 0; }
// Maps the break kind to a column of the three-entry tables: 2 to 0, 3 to 1, anything else to 2.
// It is meaningful only after BatBroken has said yes.
i32 BreakIndex() {
  const i8 kind = Bat_GetBreakKind(&gGameBats[0]);
  return kind == 2 ? 0 : kind == 3 ? 1 : 2;
}

// The line pickers return -1 for nothing to say, so they can be passed here without a check.
void Speak(i32 id) {
  if (id >= 0) PlayComment(id, kCategoryPlayResult);
}

// The bunt's outcome by its recorded plays.
i32 BuntLine(i32 n, const RecordedPlay& first) {
  const i32 outs = gGame.outs;
  // A bunt caught in the air, or no recorded play. With n at 0 every path below ends in -1. For a
  // single catch with one out, 6480 is used if anyone was on base and 6485 if the bases were
  // empty.
  if (n == 0 || first.kind == kPlayFielded) {
    if (outs == 3) return n == 3 ? 6480 : n == 2 ? 6484 : -1;
    if (outs == 2) {
      if (n == 1) return AnyRunnerAtStart() ? 6483 : 6485;
      return n == 2 ? 6481 : -1;
    }
    if (outs == 1 && n == 1) return AnyRunnerAtStart() ? 6480 : 6485;
    return -1;
  }
  // Three recorded plays that did not begin with a catch give this line, whichever base came
  // first.
  if (n == 3) return 6477;
  const bool noRunScored = Notes().runScoredNote == 0;
  switch (first.base) {
    case 1:
      if (outs == 3) return n == 2 ? 6476 : 6471;
      if (outs == 2) {
        // These tests are ordered. An emptied set of bases comes before the run count, and both
        // before the test of the starting runners, which would otherwise take some of the same
        // double plays.
        if (n == 2 && Comment_CountRunners() == 0) return 6473;
        if (n == 2 && Notes().runScoredNote == 1) return 6474;
        if (FirstAndSecondAtStart() || (FirstAndThirdAtStart() && n == 2 && noRunScored)) return 6475;
        // Both runners moving up also satisfies the two single-runner tests below, so it has to be
        // asked first.
        if (n == 1 && Comment_RunnersMovedUpOne()) return 6451;
        if (n == 1 && Comment_FirstRunnerOnSecond()) return 6450;
        if (n == 1 && Comment_SecondRunnerOnThird()) return 6452;
        return Comment_CountRunners() == 0 ? 6472 : -1;
      }
      if (outs == 1) {
        if (n == 1 && Comment_RunnersMovedUpOne()) return 6449;
        if (n == 1 && (Comment_FirstRunnerOnSecond() || Comment_SecondRunnerOnThird())) return 6447;
        return Comment_CountRunners() == 0 ? 6472 : -1;
      }
      return -1;
    case 2:
      // From here on the first out was at second, third or home, and a line exists only when it
      // was the sole recorded play.
      if (n != 1) return -1;
      if (FirstAndSecondAtStart()) return outs == 1 ? 6466 : outs == 2 ? 6469 : -1;
      return FirstOnlyAtStart() && outs < 2 ? 6464 : -1;
    case 3:
      if (n != 1) return -1;
      if (FirstAndSecondAtStart()) return outs == 1 ? 6465 : outs == 2 ? 6468 : -1;
      if (SecondOnlyAtStart()) return outs == 1 ? 6467 : outs == 2 ? 6470 : -1;
      return -1;
    case 4:
      if (n != 1) return -1;
      // The lead-in needs a runner on third at the pitch start and a steal word other than 4, so a
      // steal of home does not get this bunt line.
      return Audio_GetRoutingState()->stealWord != 4 && RunnerAtStart(3) ? 6478 : -1;
    default: return -1;
  }
}

// A grounder put out at first, by the fielder and how the runners moved.
i32 OutAtFirstLine(i32 f) {
  // Moved means both runners advanced, which also makes the first and second flags true. It is
  // therefore tested before them in each case.
  const bool moved = Comment_RunnersMovedUpOne();
  const bool second = Comment_SecondRunnerOnThird();
  const bool third = Comment_FirstRunnerOnThird() || second;
  const bool first = Comment_FirstRunnerOnSecond();
  const i32 outs = gGame.outs;
  switch (f) {
    case 0: return moved ? 5963 : third ? 5957 : first ? 5951 : -1;
    case 1: return moved ? 5964 : third ? 5958 : first ? 5952 : -1;
    case 2: return moved ? 5959 : (second && outs == 1) ? 5953 : first ? 5947 : -1;
    // The second baseman's line for a runner reaching third depends on the outs: 5953 with one,
    // 5955 with two, none otherwise. The pitcher, catcher and third baseman have a single line for
    // this.
    case 3:
      if (moved) return 5960;
      if (second) return outs == 1 ? 5953 : outs == 2 ? 5955 : -1;
      return first ? 5948 : -1;
    case 4: return moved ? 5962 : third ? 5956 : first ? 5950 : -1;
    case 5:
      if (moved) return 5961;
      if (second && outs == 2) return 5956;
      if (second && outs == 1) return 5954;
      return first ? 5949 : -1;
    default: return -1;
  }
}

i32 FieldedByLine() {
  const i32 f = FirstFielderSlot();
  if (f < 0) return -1;
  const u32 k = gBallInPlayNotes.kind;
  const u32 z = gBallInPlayNotes.landingZone;
  // A broken bat is looked at first. If this ball has no broken-bat line, id stays -1 and the
  // usual choice below goes on.
  if (BatBroken()) {
    i32 id = -1;
    const i32 b = BreakIndex();
    if (f >= FIELDSLOT_RIGHT_FIELD) {
      constexpr i32 kDeep[3] = {6912, 6913, 6914};
      id = kDeep[b];
    } else if (k == kHighFly) {
      constexpr i32 kHigh[3] = {6921, 6922, 6923};
      id = kHigh[b];
    } else if (k == kLiner) {
      constexpr i32 kSoft[3] = {6918, 6919, 6920};
      id = kSoft[b];
    }
    if (id != -1) return id;
  }
  // Hardness matters for liners alone; flies are chosen without it.
  const bool hard = Comment_IsHardHit() != 0;
  const bool fly = k == kFly || k == kHighFly;
  switch (f) {
    case FIELDSLOT_PITCHER:
      // The pitcher gets a line only for a ball landing in zones 13, 14 or 17.
      if (z != 13 && z != 14 && z != 17) return -1;
      if (k == kLiner && hard) return 5894;
      return fly ? 5899 : -1;
    case FIELDSLOT_CATCHER:
      return fly && ((z >= 2 && z <= 5) || (z >= 7 && z <= 10)) ? 5945 : -1;
    case FIELDSLOT_FIRST_BASE:
    case FIELDSLOT_SECOND_BASE:
    case FIELDSLOT_THIRD_BASE:
    case FIELDSLOT_SHORTSTOP: {
      // Turns slots 2-5 into 0-3 for the infield tables. A hard liner is accepted from any zone,
      // while a soft one must land in a zone listed for that fielder.
      const i32 i = f - FIELDSLOT_FIRST_BASE;
      if (k == kLiner) {
        if (hard) return kInfieldHardLiners[i];
        return HasZone(kInfieldLiners[i], z) ? kInfieldLiners[i].id : -1;
      }
      return fly ? kInfieldFlies[i] : -1;
    }
    case FIELDSLOT_LEFT_FIELD:
      // The same zone gives different lines by kind: for the left fielder, zone 47 is 5904 on a
      // fly and 5927 on a soft liner. A hard liner to the outfield gives none here.
      return fly ? ByZone(kLeftFlies, z) : (k == kLiner && !hard) ? ByZone(kLeftLiners, z) : -1;
    case FIELDSLOT_CENTER_FIELD:
      return fly ? ByZone(kCentreFlies, z) : (k == kLiner && !hard) ? ByZone(kCentreLiners, z) : -1;
    case FIELDSLOT_RIGHT_FIELD:
      return fly ? ByZone(kRightFlies, z) : (k == kLiner && !hard) ? ByZone(kRightLiners, z) : -1;
    default: return -1;
  }
}

i32 GroundOutLine() {
  const i32 f = FirstFielderSlot();
  if (f < 0) return -1;
  // A broken bat outranks how the out was made, and is tested before the play count, so it needs
  // no recorded play.
  if (BatBroken() && f <= FIELDSLOT_SHORTSTOP) return kBrokenBatGroundOut[BreakIndex()];
  if (f > FIELDSLOT_SHORTSTOP || Plays().count == 0) return -1;
  const RecordedPlay& first = Plays().entries[0];
  const Player* lead = Comment_LeadRunnerAtPitchStart();
  i32 id = -1;
  // The lead runner's out is the bigger news, so it is tried first. It needs fewer than two outs
  // on the board and an out at a base as the first recorded play.
  if (lead && first.player == lead && gGame.outs < 2 && first.kind == kPlayOutAtBase) {
    if (first.base == 4) id = kLeadOutAtHome[f];
    if (first.base == 3) id = kLeadOutAtThird[f];
    if (first.base == 2) id = kLeadOutAtSecond[f];
  }
  // Reached when the lead-runner lines did not apply. An out at second is spoken of only if
  // another runner took third; an out at first goes on to OutAtFirstLine.
  if (id == -1 && first.kind == kPlayOutAtBase && gGame.outs < 3) {
    if (first.base == 2 && (Comment_FirstRunnerOnThird() || Comment_SecondRunnerOnThird()))
      id = kForceAtSecondRunnerOnThird[f];
    else if (first.base == 1)
      id = OutAtFirstLine(f);
  }
  return id;
}

// The count for the replay: balls mod 4, strikes mod 3.
i32 CountKey() { return (gGame.balls % 4) * 10 + gGame.strikes % 3; }

bool GrandSlam() { return GStats_GetRunsOnPlay() == 4; }

}  // namespace

// ---- The runners noted at the pitch start ----

bool Comment_FirstRunnerOnSecond() { return StandsOn(Notes().runnersAtStart[0], 2); }
bool Comment_FirstRunnerOnThird() { return StandsOn(Notes().runnersAtStart[0], 3); }
bool Comment_FirstRunnerScored() { return StandsOn(Notes().runnersAtStart[0], 4); }
bool Comment_SecondRunnerOnThird() { return StandsOn(Notes().runnersAtStart[1], 3); }
// Needs runners on both first and second at the start, and neither of them out.
bool Comment_RunnersMovedUpOne() { return Comment_FirstRunnerOnSecond() && Comment_SecondRunnerOnThird(); }
bool Comment_ThirdRunnerScored() { return StandsOn(Notes().runnersAtStart[2], 4); }
// Searches from third down to first and returns the first runner found, or null if the bases were
// empty.
Player* Comment_LeadRunnerAtPitchStart() {
  for (i32 base = 3; base >= 1; --base)
    if (Player* p = Notes().runnersAtStart[base - 1]) return p;
  return nullptr;
}

// ---- Play-result scenes ----

void CommentSel_PlayResultScene(i32) {
  // Nothing is said unless the ball was put in play, stayed in the park off the bounce and landed
  // fair.
  if (!Notes().ballInPlayNote || Coll_IsBounceOutOfPark() || Comment_IsFoulLanding()) return;
  const i32 n = Plays().count;
  const RecordedPlay first = n > 0 ? Plays().entries[0] : RecordedPlay{kPlayFielded, 0, nullptr};
  const u32 kind = gBallInPlayNotes.kind;
  // This case ends the scene even if CommentSel_RunScoringGroundOut says nothing, as happens when
  // a fly scores the run.
  if (RunsThisPlay() == 1 && n == 1) {
    CommentSel_RunScoringGroundOut();
    return;
  }
  if (!Comment_ThirdRunnerScored() && RunnerAtStart(3) && !RunnerAtStart(1) && !RunnerAtStart(2) && n == 1 &&
      Notes().runScoredNote == 0 && gGame.outs < 3) {
    CommentSel_RunnerHeldLine();
    return;
  }
  if (n == 1 && kind != kGrounder && kind != kBunt && first.kind == kPlayFielded) {
    // The line for a lone runner on third has precedence. Its return value must be checked, or two
    // lines would be asked for on one play.
    if (!CommentSel_RecordedPlaysLine(0, 0)) CommentSel_FieldedByLine();
    return;
  }
  if (kind == kGrounder && n > 0) {
    if (!CommentSel_RecordedPlaysLine(0, 0)) CommentSel_GroundOutLine();
    return;
  }
  // Bunts come last and may arrive without a recorded play, for which BuntLine returns -1.
  if (kind == kBunt) Speak(BuntLine(n, first));
}

void CommentSel_RunScoringGroundOut() {
  if (gBallInPlayNotes.kind != kGrounder) return;
  const i32 f = FirstFielderSlot();
  if (f < 0 || f > FIELDSLOT_SHORTSTOP) return;
  // A grounder to the pitcher gets no line when the bases-loaded bit is set.
  if (f == FIELDSLOT_PITCHER && (Comment_RunnersMask() & kBasesLoadedBit)) return;
  Speak(kRunScoringGroundOut[f]);
}

void CommentSel_RunnerHeldLine() {}

void CommentSel_FieldedByLine() { Speak(FieldedByLine()); }

void CommentSel_GroundOutLine() { Speak(GroundOutLine()); }

// ---- The home-run replay ----

i32 Comment_HomeRunCountLine() {
  const bool g = GrandSlam();
  switch (CountKey()) {
    case 32: return g ? 5673 : 5582;
    case 31: return 5581;
    case 30: return g ? 5672 : 5580;
    case 12: return 5579;
    case 2: return g ? 5671 : 5578;
    case 0: return g ? 5670 : 5577;
    default: return -1;
  }
}

// Sorts the heading into seven bands and adds the band to one of two runs of ids, the second for
// balls that pass the 40.0 test. Heading 55 is band 2, so 5595 or 5602. Every heading has a band,
// so the random draw in CommentSel_HomeRunReplay has at least one candidate.
i32 Comment_HomeRunDirectionLine() {
  const i32 h = static_cast<i32>(gBallInPlayNotes.landingHeading);
  const bool out = Coll_IsFlyBallOutOfPark(40.0f) != 0;
  i32 band;
  if (h >= 86) band = 0;
  else if (h >= 70) band = 1;
  else if (h >= 50) band = 2;
  else if (h >= 40) band = 3;
  else if (h >= 20) band = 4;
  else if (h >= 5) band = 5;
  else band = 6;
  return (out ? 5600 : 5593) + band;
}

i32 Comment_HomeRunPitchLine() {
  constexpr i32 kByPitch[9] = {5591, 5583, 5584, 5587, 5585, 5589, 5586, 5590, 5588};
  const u32 kind = Audio_GetRoutingState()->pitchA;
  // The pitch kind is unsigned, so this single test also turns away negative values.
  return kind < 9 ? kByPitch[kind] : -1;
}

i32 Comment_HomeRunScoreLine() {
  const i32 side = BattingSide();
  const i32 b = GStats_GetTeamRuns(side);
  const i32 f = GStats_GetTeamRuns(1 - side);
  const bool top = gGame.half == 0;
  const i32 inning = gGame.inning;
  const i32 n = ScheduledInnings();
  // The home side leading in the last scheduled inning or later means the game is won, so this is
  // settled before the inning groups. It follows the settings, while the groups below use fixed
  // inning numbers.
  if (!top && b > f) {
    if (inning > n) return 5663;
    if (inning == n) return 5658;
  }
  if (inning == 1) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    const i32 batters = block ? block->innings[0].c[IL_PLATE_APPEARANCES] : 0;
    // No plate appearance recorded yet in the top of the first marks the leadoff batter. This is
    // asked before the score, which could fit as well.
    if (top && batters == 0) return 5642;
    if (top && b > f + 1) return 5643;
    if (!top && f > 0 && f < b) return 5644;
    if (!top && b == f) return 5645;
    if (!top && b < f) return 5646;
    return -1;
  }
  // Four steps by margin: 4-2 gives 5647, 3-2 gives 5648, 2-2 gives 5649 and trailing gives 5650.
  // These ids are not in the priority table, so they can be heard only through the final draw.
  if (inning >= 2 && inning <= 6) return b > f + 1 ? 5647 : b > f ? 5648 : b == f ? 5649 : 5650;
  // A lead of two or more in the seventh or eighth has no line and leaves the replay to the other
  // candidates.
  if (inning == 7 || inning == 8) return b > f + 1 ? -1 : b > f ? 5652 : b == f ? 5653 : 5654;
  if (inning == 9) {
    if (b > f + 1 && top) return 5655;
    return b > f ? 5656 : b == f ? 5657 : 5659;
  }
  if (b > f + 1 && top) return 5660;
  return b > f ? 5661 : b == f ? 5662 : 5664;
}

i32 Comment_GrandSlamScoreLine() {
  if (!GrandSlam()) return -1;
  const i32 side = BattingSide();
  const i32 b = GStats_GetTeamRuns(side);
  const i32 f = GStats_GetTeamRuns(1 - side);
  // The winning grand slam is tested before the plain margins, which it would also satisfy.
  // Otherwise a 7-5 lead gives 5665 and a 6-5 lead 5666.
  if (gGame.half == 1 && b > f && gGame.inning >= ScheduledInnings()) return 5669;
  return b > f + 1 ? 5665 : b > f ? 5666 : b == f ? 5667 : 5668;
}

i32 Comment_MultiHomerLine() {
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  if (!batter || !batter->record || !batter->team) return -1;
  const GamePlayerLine* line = GStats_FindPlayerLine(batter->team->side, batter->record);
  if (!line) return -1;
  // Uses the batter's home runs from his game line. One home run, or more than five, has no line.
  switch (static_cast<i8>(line->b[GPL_HOME_RUNS])) {
    case 2: return 5674;
    case 3: return 5675;
    case 4: return 5676;
    case 5: return 5677;
    default: return -1;
  }
}

i32 Comment_BallparkObjectLine() {
  if (!gGame.settings) return -1;
  const i32 ballpark = static_cast<i32>(gGame.settings->word[GAMESETTINGS_WORD_BALLPARK]);
  const i32 surface = Audio_GetRoutingState()->event81;
  // Compares the ballpark with the surface noted in event81 and walks until the closing row; an
  // unlisted pair gives -1.
  for (const BallparkObjectRow* row = kBallparkObjects; row->id != -1; ++row)
    if (row->ballpark == ballpark && row->surface == surface) return row->id;
  return -1;
}

i32 Comment_BallparkEvent82Line() {
  switch (Audio_GetRoutingState()->event82) {
    case 6: return 5574;
    case 7: return 5575;
    case 8: return 5576;
    default: return -1;
  }
}

i32 Comment_GetBatterVariantClip3() {
  if (!Comment_IsStartingSeason()) return -1;
  const Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  // The index is used on the side's name array further down, so it must lie within
  // COMMENT_SIDE_SLOTS.
  if (!batter || batter->index < 0 || batter->index >= COMMENT_SIDE_SLOTS) return -1;
  // Without a team the half of the inning decides, half 1 being the home side's turn at bat.
  const bool home = batter->team ? batter->team->side == 1 : gGame.half == 1;
  SpokenNameRecord* names = home ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips();
  SpokenNameRecord* own = &names[batter->index];
  const i16 clip = Comment_GetNameClip(own, 3);
  if (clip < 0) return -1;
  // The clip number has been copied by now, so it can still be returned after the variant is
  // cleared. Call this once per home run, because asking has a lasting effect.
  Comment_ClearNameVariant(own, 3);
  return clip;
}

i32 CommentSel_HomeRunReplay() {
  // Gathered in this order: the variant clip is used up whatever is said.
  const i32 c[10] = {
      Comment_BallparkObjectLine(),   Comment_GetBatterVariantClip3(), Comment_HomeRunScoreLine(),
      Comment_HomeRunDirectionLine(), Comment_HomeRunCountLine(),      Comment_HomeRunPitchLine(),
      Comment_BallparkEvent82Line(),  Comment_GrandSlamScoreLine(),    Comment_MultiHomerLine(),
      Comment_GetBatterRecordLine(0, 0, 0),
  };
  // The outer loop runs over the ranking and the inner one over the candidates, so rank decides
  // and not the order in c. With 5674 and 5655 both gathered, 5674 is said, as it stands earlier
  // in the table.
  for (const i32* id = kHomeRunPriority; *id != -1; ++id) {
    for (i32 candidate : c) {
      if (candidate == *id) {
        PlayComment(*id, kCategoryReplay);
        return 1;
      }
    }
  }
  // A record line that is missing from the ranking still comes ahead of everything left.
  if (c[9] != -1) {
    PlayComment(c[9], kCategoryReplay);
    return 1;
  }
  if (c[1] != -1) {
    // This value is a name clip and not a line id, so it goes to Comment_PlayClip.
    Comment_PlayClip(c[1], kCategoryReplay, 0.0f);
    return 1;
  }
  // The event82 line is preferred to the ballpark object when both were found.
  for (i32 id : {c[6], c[0]}) {
    if (id != -1) {
      PlayComment(id, kCategoryReplay);
      return 1;
    }
  }
  // Sized for the six indices in the loop below; adding an index there means enlarging this array.
  i32 rest[6];
  i32 count = 0;
  for (i32 i : {2, 3, 4, 5, 7, 8})
    if (c[i] != -1) rest[count++] = c[i];
  if (count == 0) return 0;
  // What is left, such as direction, pitch, count or an early-inning score, is equally ranked, so
  // one is drawn at random. The count was tested above and cannot be zero in the remainder.
  PlayComment(rest[Lib_Rand() % count], kCategoryReplay);
  return 1;
}

void CommentSel_ReplayKind21() {}

// Appends the ids that the functions above can choose, without removing repeats. The plain number
// ranges below mirror ids written inside those functions, so a new id there must be added here by
// hand.
void Comment_ListPlayResultIds(std::vector<i32>* lines) {
  for (const BallparkObjectRow* row = kBallparkObjects; row->id != -1; ++row) lines->push_back(row->id);
  for (const i32* id = kHomeRunPriority; *id != -1; ++id)
    if (*id < 5786 || *id > 5789) lines->push_back(*id);  // the hit rules' own lines are theirs
  // Covers the event82, count, pitch and direction lines; 5592 is skipped because none of those
  // functions returns it.
  for (i32 id = 5574; id <= 5606; ++id)
    if (id != 5592) lines->push_back(id);
  // The score, grand-slam and multiple-homer lines. Many are in the ranking too and so are pushed
  // twice.
  for (i32 id = 5642; id <= 5677; ++id) lines->push_back(id);
  for (const ZoneLine* rows : {kLeftFlies, kCentreFlies, kRightFlies})
    for (i32 i = 0; i < 9; ++i) lines->push_back(rows[i].id);
  for (const ZoneLine& row : kLeftLiners) lines->push_back(row.id);
  for (const ZoneLine& row : kCentreLiners) lines->push_back(row.id);
  for (const ZoneLine& row : kRightLiners) lines->push_back(row.id);
  for (const ZoneLine& row : kInfieldLiners) lines->push_back(row.id);
  for (i32 id : {5890, 5891, 5892, 5893, 5894, 5895, 5896, 5897, 5898, 5899, 5945}) lines->push_back(id);
  // Spans the lines for outs at first, the force at second and the three lead-runner tables.
  for (i32 id = 5947; id <= 5988; ++id) lines->push_back(id);
  for (i32 id = 6007; id <= 6012; ++id) lines->push_back(id);
  for (i32 id : {6447, 6449, 6450, 6451, 6452}) lines->push_back(id);
  // The rest of BuntLine's results; it returns neither 6479 nor 6482.
  for (i32 id = 6464; id <= 6485; ++id)
    if (id != 6479 && id != 6482) lines->push_back(id);
  // The four sets of three broken-bat lines, one of them for ground outs.
  for (i32 id = 6912; id <= 6923; ++id) lines->push_back(id);
}
