// The hit rule tables, in scan order: the first row whose every field
// accepts the situation gives its line. A field a row leaves out accepts
// everything (hit_rules.h).
#include "commentary/hit_rules.h"

namespace {

// ---- Ranges ----
constexpr CommentRange Is(i8 n) { return {n, n}; }
// The top, 127, is also where Value clamps, so a larger figure still matches: a count of 200 is
// stored as 127 and From(85) accepts it.
constexpr CommentRange From(i8 n) { return {n, 127}; }
// The floor, -128, is likewise the lower clamp. UpTo(-2) accepts a deficit of two runs or more and
// refuses one of a single run.
constexpr CommentRange UpTo(i8 n) { return {-128, n}; }
// Both ends are included, so neighbouring bands must not repeat an end. The energy bands 50 to
// 100, 25 to 49 and 0 to 24 cover each whole percent once. With low above high the range would be
// empty.
constexpr CommentRange Between(i8 low, i8 high) { return {low, high}; }

// ---- Inning-half masks: bit min(inning, 15) x 2 + half ----
constexpr u32 kTop = 1, kBottom = 2;
// Each inning owns two neighbouring bits, one per half, and 3u sets both; a row that cares about
// the half says so in its own half field. Inning 15 takes bits 30 and 31, the last of the word, so
// the n <= 15 bound also keeps the shift in range. If first is above last or above 15 the mask is
// 0 and the row can never match.
constexpr u32 Innings(i32 first, i32 last) {
  u32 mask = 0;
  for (i32 n = first; n <= last && n <= 15; ++n) mask |= 3u << (2 * n);
  return mask;
}
// Covers both halves of one inning: Inning(9) is 3 << 18, or 0xC0000. Inning(15) also stands for
// later innings, which share its bits.
constexpr u32 Inning(i32 n) { return Innings(n, n); }
// Has no upper limit in practice, because innings past 15 are folded onto 15. InningsFrom(9) sets
// bits 18 to 31, or 0xFFFC0000.
constexpr u32 InningsFrom(i32 n) { return Innings(n, 15); }
// Pins the bit layout the situation's inning mask has to share. Innings 1 to 6 fill bits 2 to 13
// and inning 7 starts at bit 14, so the early and late rows of the streak table meet without a gap
// or an overlap.
static_assert(Inning(1) == 0xC && InningsFrom(7) == 0xFFFFC000u && Innings(1, 6) == 0x3FFC);

// ---- One-hot masks ----
constexpr u32 Bit(i32 n) { return 1u << n; }
// Valid for n from 0 to 7. Bit8(8) would be cut to 0, a mask that no situation can match. The
// largest used in the tables is Bit8(6), or 64.
constexpr u8 Bit8(i32 n) { return static_cast<u8>(1u << n); }
// Runners: 2 first only, 4 first and second, 8 first and third, 16 second
// only, 32 second and third, 64 third only.
constexpr u8 kFirstOnly = 2, kSecondOnly = 16, kSecondAndThird = 32;
// The sets are 82 and 44 and share no bit, so a single runners bit can satisfy only one of them.
// That keeps the paired rows for one and two runners apart.
constexpr u8 kOneRunner = 2 | 16 | 64, kTwoRunners = 4 | 8 | 32;
// Outs: 1 none, 2 one, 4 two.
constexpr u8 kNoOuts = 1, kOneOut = 2, kTwoOuts = 4;
// The streak table's packed byte: the outs nibble, then the batter's and
// the pitcher's hands (1 right, 2 left), each pair on its own.
constexpr u8 Hands(u8 outs, u8 batter, u8 pitcher) {
  // Each part must be nonzero, since the scan tests the three parts separately and a zero part
  // would reject every play. Hands(15, kLeft, kRight) is 15 | 32 | 64 = 111, where 15 accepts any
  // number of outs. Hands(kOneOut, kEither, kEither) is 2 | 48 | 192 = 242.
  return static_cast<u8>(outs | (batter << 4) | (pitcher << 6));
}
// kEither is both hand bits together. It is the value for a hand that does not matter, because 0
// would match neither.
constexpr u8 kRight = 1, kLeft = 2, kEither = 3;
// Pitcher roles: 'S' 1, 'M' 2, 'L' 4, 'U' 8, 'C' 16.
constexpr u8 kReliever = 2 | 4 | 8 | 16;
// Runs on the play: 1 << runs, capped at 4.
constexpr u8 kRunsOne = 2, kRunsOneUp = 2 | 4 | 8 | 16, kRunsTwoUp = 4 | 8 | 16;
// Hit kinds today: bit 0 always, 2 single, 4 double, 8 triple, 16 home run.
constexpr u8 kAlways = 1, kSingle = 2, kDouble = 4, kTriple = 8, kHomeRun = 16;
// The batter-runner's base: 2 first, 4 second, 8 third.
constexpr u8 kOnFirst = 2, kOnSecondOrThird = 4 | 8;
// The union of the seven single-sector values 1 to 64 used by the wall rows. It is not the same as
// leaving the field out: the default 255 also accepts bit 7, which this refuses.
constexpr u8 kAnyWall = 127;
// These match the 1 or 2 that Comment_HitGameSituation stores. The cycle rows ask for kStayedIn,
// so a ball predicted to bounce out passes them by and can reach the rows further down.
constexpr u8 kBouncedOut = 1, kStayedIn = 2;
// Rows that name no pinch hitter accept one too, so the pinch-hit rows must stand before the
// general one. In the eighth, with a run in and the side ahead, a pinch hitter gets 5826 and
// another batter 5828.
constexpr u8 kPinchHitter = 1;

// A: the inning opened with two hits off the pitcher. B: a reliever's
// first batter in a close game.
constexpr HitStreakRule OpenedWithTwoHits(HitStreakRule r) {
  // The helper overwrites these three fields, so a value a row sets for them is lost. Bit(2) asks
  // for a run of exactly two hits; a third in a row no longer matches.
  r.pitcherHitsInRow = Bit(2);
  r.inningHits = Bit8(2);
  // Two plate appearances together with two hits leave no room for an earlier batter who failed to
  // hit, which is what makes these hits the opening of the inning.
  r.inningPlateAppearances = Is(2);
  return r;
}
// Like the helper above, this replaces whatever the row gave for its three fields. The rows then
// differ only in hands and in whether the batter is a switch hitter.
constexpr HitStreakRule RelieversFirstBatter(HitStreakRule r) {
  r.pitcherRole = kReliever;
  // The hit just made has to be the one at bat charged to him. A pitcher without a stat line
  // counts 0 and is refused.
  r.atBatsAgainst = Is(1);
  // The limits are included and a tie counts: leads of -3, 0 and 3 pass, 4 does not.
  r.lead = Between(-3, 3);
  return r;
}

// The late and extra-inning rows read the schedule from here on.
constexpr HitGameRule Scheduled(HitGameRule r) {
  // Has no effect on which row is chosen, because the scan does not compare this field. A row that
  // must depend on the game's length needs a test added to Comment_ScanHitGameRules.
  r.scheduledInnings = From(7);
  return r;
}

}  // namespace

// clang-format off
const HitStreakRule kHitStreakRules[] = {
    {.pitcherHitsInRow = Bit(6), .id = 5837},
    {.pitcherHitsInRow = Bit(5), .id = 5838},
    {.pitcherHitsInRow = Bit(4), .id = 5840},
    {.pitcherHitsInRow = Bit(3), .pitcherEnergy = Between(50, 100), .id = 5841},
    {.pitcherHitsInRow = Bit(3), .pitcherEnergy = Between(25, 49), .id = 5842},
    {.pitcherHitsInRow = Bit(3), .pitcherEnergy = Between(0, 24), .id = 5843},
    {.teamHitsInRow = Bit(5), .id = 5839},
    OpenedWithTwoHits({.runners = kTwoRunners, .inningRbi = Is(0), .inningHalf = Innings(1, 6), .id = 5844}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(1), .runsInAtBat = Is(1), .inningHalf = Innings(1, 6), .id = 5845}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(0), .inningHalf = Innings(1, 6), .id = 5846}),
    OpenedWithTwoHits({.runners = kTwoRunners, .inningRbi = Is(0), .inningHalf = InningsFrom(7), .lead = Between(-3, -1), .id = 5847}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(1), .runsInAtBat = Is(1), .inningHalf = InningsFrom(7), .lead = Between(-3, -1), .id = 5848}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(0), .inningHalf = InningsFrom(7), .lead = Between(-3, -1), .id = 5849}),
    OpenedWithTwoHits({.runners = kTwoRunners, .inningRbi = Is(0), .inningHalf = InningsFrom(7), .lead = Between(1, 3), .id = 5850}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(1), .inningHalf = InningsFrom(7), .lead = Between(1, 3), .id = 5851}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(0), .inningHalf = InningsFrom(7), .hands = Hands(kOneOut, kEither, kEither), .lead = Between(1, 3), .id = 5852}),
    OpenedWithTwoHits({.runners = kTwoRunners, .inningRbi = Is(0), .inningHalf = Inning(1), .half = kTop, .hands = Hands(kNoOuts, kEither, kEither), .id = 5853}),
    OpenedWithTwoHits({.runners = kOneRunner, .inningRbi = Is(1), .inningHalf = Inning(1), .half = kTop, .hands = Hands(kNoOuts, kEither, kEither), .id = 5854}),
    {.inningHits = Bit8(1), .inningPlateAppearances = Is(1), .runners = kFirstOnly, .inningHalf = Inning(1), .hands = Hands(kNoOuts, kEither, kEither), .batterSpeed = From(85), .id = 5855},
    {.teamHits = Is(20), .id = 5856},
    {.pitcherHitsAllowed = Is(15), .id = 5857},
    {.teamHits = Is(15), .pitcherHitsAllowed = Between(1, 14), .id = 5858},
    {.pitcherHitsAllowed = Is(10), .id = 5859},
    RelieversFirstBatter({.hands = Hands(15, kLeft, kLeft), .switchHitter = 2, .id = 5867}),
    RelieversFirstBatter({.hands = Hands(15, kRight, kRight), .switchHitter = 2, .id = 5868}),
    RelieversFirstBatter({.hands = Hands(15, kRight, kRight), .switchHitter = 1, .id = 5869}),
    RelieversFirstBatter({.hands = Hands(15, kLeft, kRight), .switchHitter = 1, .id = 5869}),
    RelieversFirstBatter({.hands = Hands(15, kRight, kLeft), .switchHitter = 1, .id = 5870}),
};
// The order of the streak rows matters. The runs of 6, 5, 4 and 3 hits are exact, and the team's
// run of five comes after them: if one pitcher allowed all five, 5838 is taken, while three off
// one pitcher and two off the next reach 5839. In the same way 15 hits off one pitcher give 5857
// before 5858, which speaks of 15 team hits with this pitcher allowing 1 to 14.
const i32 kHitStreakRuleCount = sizeof kHitStreakRules / sizeof kHitStreakRules[0];
// Stops the build when a row is added or dropped without changing the number here.
static_assert(sizeof kHitStreakRules / sizeof kHitStreakRules[0] == 28);

// Record state: 1 below the records-book mark minus one, 4 equal to it,
// 8 one past it.
const HitsMilestoneRule kHitsMilestoneRules[] = {
    {1, 8, -1, 5786},   {1, 4, -1, 5787},   {1, 1, 4000, 5788}, {1, 1, 3000, 5789}, {1, 1, 2999, 5806},
    {1, 1, 2998, 5807}, {1, 1, 2500, 5808}, {1, 1, 2000, 5809}, {1, 1, 1000, 5810}, {1, 1, 1, 5811},
};
// The two record rows stand first and accept any total, so equalling the mark at exactly 4000 hits
// gives 5787, not 5788. The round-number rows need record state 1 and an exact total, so 2997
// matches none of them.
const i32 kHitsMilestoneRuleCount = sizeof kHitsMilestoneRules / sizeof kHitsMilestoneRules[0];
static_assert(sizeof kHitsMilestoneRules / sizeof kHitsMilestoneRules[0] == 10);

// The many-hit, wall and ground-rule rows (from 5820 on) take every
// batter's hit kinds: they speak of today's hits and the ball, not of the
// cycle, which the rows before them check.
const HitGameRule kHitGameRules[] = {
    {.inningHalf = InningsFrom(10), .half = kBottom, .playRuns = kRunsTwoUp, .lead = From(1), .id = 5790},
    {.inningHalf = InningsFrom(10), .half = kBottom, .playRuns = kRunsOne, .lead = From(1), .id = 5791},
    {.inningHalf = InningsFrom(10), .half = kBottom, .playRuns = kRunsOneUp, .lead = Is(0), .id = 5792},
    {.inningHalf = InningsFrom(9), .half = kBottom, .playRuns = kRunsOneUp, .lead = Is(0), .id = 5816},
    {.inningHalf = InningsFrom(9), .half = kTop, .playRuns = kRunsOneUp, .lead = Is(0), .id = 5818},
    {.inningHalf = InningsFrom(9), .half = kTop, .playRuns = kRunsOneUp, .lead = From(1), .id = 5817},
    {.inningHalf = InningsFrom(9), .half = kBottom, .playRuns = kRunsOneUp, .lead = UpTo(-1), .id = 5821},
    {.inningHalf = InningsFrom(9), .half = kBottom, .playRuns = kRunsOneUp, .lead = UpTo(-2), .id = 5822},
    {.inningHalf = InningsFrom(9), .half = kBottom, .playRuns = kRunsOneUp, .lead = Between(-4, -3), .id = 5830},
    {.inningHalf = InningsFrom(9), .half = kBottom, .playRuns = kRunsOneUp, .lead = Between(-6, -5), .id = 5831},
    {.inningHalf = InningsFrom(9), .half = kTop, .playRuns = kRunsOneUp, .lead = UpTo(-1), .id = 5823},
    {.inningHalf = InningsFrom(9), .half = kTop, .playRuns = kRunsOneUp, .lead = UpTo(-2), .id = 5824},
    {.inningHalf = InningsFrom(9), .half = kTop, .playRuns = kRunsOneUp, .lead = Is(-3), .id = 5835},
    {.inningHalf = InningsFrom(9), .half = kTop, .playRuns = kRunsOneUp, .lead = Between(-5, -4), .id = 5836},
    Scheduled({.inningHalf = Inning(9), .half = kBottom, .playRuns = kRunsTwoUp, .lead = From(1), .id = 5796}),
    Scheduled({.inningHalf = Inning(9), .half = kBottom, .playRuns = kRunsOne, .lead = From(1), .id = 5797}),
    Scheduled({.inningHalf = InningsFrom(8), .playRuns = kRunsOneUp, .lead = From(1), .pinchHitter = kPinchHitter, .id = 5826}),
    Scheduled({.inningHalf = InningsFrom(8), .playRuns = kRunsOneUp, .lead = Is(0), .pinchHitter = kPinchHitter, .id = 5827}),
    Scheduled({.inningHalf = Inning(8), .playRuns = kRunsOneUp, .lead = From(1), .id = 5828}),
    Scheduled({.inningHalf = InningsFrom(10), .half = kBottom, .playRuns = kRunsOneUp, .lead = Is(0), .teamHits = Bit8(1), .id = 5793}),
    Scheduled({.inningHalf = InningsFrom(10), .half = kTop, .playRuns = kRunsOne, .lead = Between(5, 7), .id = 5832}),
    Scheduled({.inningHalf = InningsFrom(10), .half = kTop, .playRuns = kRunsOne, .lead = Between(3, 4), .id = 5833}),
    Scheduled({.inningHalf = InningsFrom(10), .half = kTop, .playRuns = kRunsOne, .lead = Is(2), .id = 5834}),
    Scheduled({.inningHalf = InningsFrom(10), .half = kTop, .playRuns = kRunsOne, .lead = From(2), .id = 5794}),
    Scheduled({.inningHalf = InningsFrom(10), .half = kTop, .playRuns = kRunsOneUp, .lead = Is(0), .id = 5795}),
    Scheduled({.inningHalf = Inning(9), .teamHits = Bit8(1), .outs = kTwoOuts, .id = 5798}),
    Scheduled({.inningHalf = Inning(9), .teamHits = Bit8(1), .outs = kOneOut, .id = 5799}),
    Scheduled({.inningHalf = Inning(9), .teamHits = Bit8(1), .outs = kNoOuts, .id = 5800}),
    Scheduled({.inningHalf = Inning(8), .teamHits = Bit8(1), .outs = kTwoOuts, .id = 5801}),
    Scheduled({.inningHalf = Inning(8), .teamHits = Bit8(1), .outs = kOneOut, .id = 5802}),
    Scheduled({.inningHalf = Inning(8), .teamHits = Bit8(1), .outs = kNoOuts, .id = 5803}),
    Scheduled({.inningHalf = Inning(8), .teamHits = Bit8(1), .outs = kTwoOuts, .id = 5804}),  // the rows before take these
    Scheduled({.inningHalf = Inning(8), .teamHits = Bit8(1), .outs = kNoOuts | kOneOut, .id = 5805}),
    Scheduled({.inningHalf = Inning(6), .teamHits = Bit8(1), .id = 5812}),
    Scheduled({.inningHalf = Inning(5), .teamHits = Bit8(1), .id = 5813}),
    Scheduled({.inningHalf = Inning(4), .teamHits = Bit8(1), .id = 5814}),
    Scheduled({.inningHalf = Inning(3), .teamHits = Bit8(1), .id = 5815}),
    Scheduled({.hitKinds = kAlways | kSingle | kDouble | kTriple | kHomeRun, .bouncedOut = kStayedIn, .id = 5819}),
    Scheduled({.hitKinds = kAlways | kDouble | kTriple | kHomeRun, .bouncedOut = kStayedIn, .id = 5860}),
    Scheduled({.hitKinds = kAlways | kSingle | kTriple | kHomeRun, .bouncedOut = kStayedIn, .id = 5861}),
    Scheduled({.hitKinds = kAlways | kSingle | kDouble | kHomeRun, .bouncedOut = kStayedIn, .id = 5862}),
    Scheduled({.hitKinds = kAlways | kSingle | kDouble | kTriple, .bouncedOut = kStayedIn, .id = 5863}),
    Scheduled({.batterHits = Bit8(6), .id = 5820}),
    Scheduled({.batterHits = Bit8(5), .id = 5825}),
    Scheduled({.inningHalf = Innings(1, 12), .batterHits = Bit8(4), .id = 5829}),
    Scheduled({.inningHalf = Innings(1, 12), .outs = kNoOuts, .batterHits = Bit8(3), .id = 5864}),
    Scheduled({.inningHalf = Innings(1, 12), .outs = kOneOut, .batterHits = Bit8(3), .id = 5865}),
    Scheduled({.inningHalf = Innings(1, 12), .outs = kTwoOuts, .batterHits = Bit8(3), .id = 5866}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 1, .id = 5871}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 2, .id = 5872}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 4, .id = 5873}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 8, .id = 5874}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 16, .id = 5875}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 32, .id = 5876}),
    Scheduled({.batterRunnerBase = kOnSecondOrThird, .wall = 64, .id = 5877}),
    Scheduled({.batterRunnerBase = kOnFirst, .wall = kAnyWall, .id = 5878}),
    Scheduled({.bouncedOut = kBouncedOut, .leadRunnerSpeed = From(85), .runners = kSecondAndThird, .id = 5879}),
    Scheduled({.bouncedOut = kBouncedOut, .leadRunnerSpeed = Between(70, 84), .runners = kSecondAndThird, .id = 5880}),
    Scheduled({.bouncedOut = kBouncedOut, .leadRunnerSpeed = Between(0, 69), .runners = kSecondAndThird, .id = 5881}),
    Scheduled({.bouncedOut = kBouncedOut, .runners = kSecondOnly, .id = 5882}),
    Scheduled({.bouncedOut = kBouncedOut, .runners = kSecondOnly, .id = 5882}),  // repeats the row before
};
// clang-format on
const i32 kHitGameRuleCount = sizeof kHitGameRules / sizeof kHitGameRules[0];
// The row for all four hit kinds has to precede the four rows that each lack one. A batter with
// the full set, 31, also contains 29, 27, 23 and 15, so a later place would give him 5860 instead
// of 5819. The ballpark-bounce rows with runners on second and third split speed into 85 and up,
// 70 to 84 and 0 to 69, which leaves no gap from 0 up; keep the bands touching when changing one.
static_assert(sizeof kHitGameRules / sizeof kHitGameRules[0] == 61);
