// The column lists and column-set cycles the lists choose themselves when
// they open: rosters, trades, the rotation, line-ups, roster editing,
// contract offers, the draft, the pre-game card and the player card.
#include "screens/listview_local.h"

namespace {

// Rosters: name, position, then age and rating, or potential, budget points
// and contract years where team finances apply.
#define ROSTER_BATTING_STATS 200, 210, 217, 233, 220, 230, 232, 234, 235, 236, 237, 0
// Each of these macros carries the closing 0 of its list, so it must come last in an array; a
// column written after it would lie beyond the end mark.
#define ROSTER_BATTING_RATINGS 39, 41, 40, 48, 42, 45, 54, 55, 57, 59, 60, 0
#define ROSTER_PITCHING_STATS 290, 291, 272, 265, 266, 274, 281, 263, 262, 267, 0
#define ROSTER_PITCHING_RATINGS 183, 172, 173, 174, 175, 178, 179, 180, 181, 182, 0
constexpr u16 kAgeBattingStats[] = {2, 196, 184, 33, ROSTER_BATTING_STATS};
constexpr u16 kAgeBattingRatings[] = {2, 196, 184, 33, ROSTER_BATTING_RATINGS};
constexpr u16 kAgePitchingStats[] = {2, 196, 184, 33, ROSTER_PITCHING_STATS};
constexpr u16 kAgePitchingRatings[] = {2, 196, 184, 33, ROSTER_PITCHING_RATINGS};
// Columns 184 and 33 of the age lists give way to 34, 14 and 16, so each budget list is one column
// longer: 16 columns against 15 for batting statistics.
constexpr u16 kBudgetBattingStats[] = {2, 196, 34, 14, 16, ROSTER_BATTING_STATS};
constexpr u16 kBudgetBattingRatings[] = {2, 196, 34, 14, 16, ROSTER_BATTING_RATINGS};
constexpr u16 kBudgetPitchingStats[] = {2, 196, 34, 14, 16, ROSTER_PITCHING_STATS};
constexpr u16 kBudgetPitchingRatings[] = {2, 196, 34, 14, 16, ROSTER_PITCHING_RATINGS};

// Both rotation lists open with 193 and 2, so those columns stay put when the cycle steps between
// ratings and statistics.
constexpr u16 kRotationRatings[] = {193, 2, 261, 33, 172, 175, 178, 181, 182, 0};
constexpr u16 kRotationStats[] = {193, 2, 290, 291, 272, 265, 266, 274, 267, 262, 0};

constexpr u16 kOrderStats[] = {310, 211, 5, 2, 200, 230, 232, 217, 234, 235, 0};
constexpr u16 kOrderRatings[] = {310, 211, 5, 2, 39, 48, 54, 55, 59, 60, 0};
// After the leading columns the bench lists repeat the order lists' six numbers, 200 to 235 for
// statistics and 39 to 60 for ratings. Change both pairs together to keep the two in step.
constexpr u16 kBenchStats[] = {196, 5, 2, 200, 230, 232, 217, 234, 235, 0};
constexpr u16 kBenchRatings[] = {196, 5, 2, 39, 48, 54, 55, 59, 60, 0};

constexpr u16 kEditPitching[] = {2, 196, 33, 183, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 0};
constexpr u16 kEditHitting[] = {2, 196, 33, 39, 41, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50, 54, 55, 57, 59, 60, 0};
constexpr u16 kEditFielding[] = {2, 196, 33, 167, 168, 170, 169, 171, 158, 159, 160, 161, 162, 163, 164, 165, 166, 0};

constexpr u16 kOfferHitterRatings[] = {33, 34, 39, 48, 54, 55, 59, 60, 0};
constexpr u16 kOfferHitterStats[] = {33, 34, 200, 230, 232, 217, 236, 0};
constexpr u16 kOfferPitcherRatings[] = {33, 34, 183, 172, 175, 178, 181, 182, 0};
constexpr u16 kOfferPitcherStats[] = {33, 34, 290, 291, 272, 274, 267, 262, 0};

}  // namespace

// In C++ a const array at namespace scope is local to its file unless declared extern first, so
// the lists from here on need their declarations in the included header to be reachable from other
// files.
const u16 gDraftColumns[] = {197, 2, 184, 33, 34, ROSTER_BATTING_RATINGS};
const u16 gDraftSideColumns[] = {197, 2, 33, 0};
const u16 gLineupCardColumns[] = {310, 211, 7, 2, 0};
const u16 gDepthChartColumns[] = {310, 211, 5, 2, 0};
const u16 gTeamPitchingColumns[] = {11, 272, 274, 281, 262, 263, 267, 279, 280, 284, 0};
const u16 gTrainingColumns[] = {2, 35, 0};
const u16 gPerformanceColumns[] = {2, 196, 248, 249, 0};
// Serves the side lists of both the training and performance menus, hence 35 from the one and 248
// and 249 from the other.
const u16 gPlayerCardColumns[] = {33, 34, 184, 35, 248, 249, 0};
// The player card's tables.
const u16 gCardPitchRatingColumns[] = {183, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 0};
const u16 gCardBatRatingColumns[] = {39, 41, 40, 48, 49, 50, 42, 45, 54, 55, 57, 59, 60, 0};
const u16 gCardDefenseColumns[] = {244, 242, 243, 241, 245, 0};
const u16 gCardPitchStatColumns[] = {78, 79, 80, 81, 82, 83, 87, 84, 85, 86, 89, 90, 91, 92, 0};
const u16 gCardBatStatColumns[] = {61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 0};
// The same columns in the same order as the roster editor's fielding list, but without its lead of
// 2, 196 and 33 and without 158.
const u16 gCardFieldingColumns[] = {167, 168, 170, 169, 171, 159, 160, 161, 162, 163, 164, 165, 166, 0};
// Last season's lines of the statistics pages once the season is over.
const u16 gLastSeasonBattingColumns[] = {2, 196, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 0};
// The run from 136 to 148 leaves out 144, whereas the batting run from 121 to 135 has no gap.
const u16 gLastSeasonPitchingColumns[] = {2, 196, 136, 137, 138, 139, 140, 141, 142, 143, 145, 146, 147, 148, 0};

// The fields are the current index, the number of lists and the lists themselves. The cycles are
// not const because the index moves, and ListView_AdjustBySlot only points a slot at one without
// resetting it, so slots sharing a cycle share its position.
ColumnSetCycle gRosterCycle = {0, 4, {kAgeBattingStats, kAgeBattingRatings, kAgePitchingStats, kAgePitchingRatings}};
// The trade lists: slot 0 and the other slots each keep their own index.
ColumnSetCycle gTradeCycles[2][2] = {
    {{0, 4, {kAgeBattingStats, kAgeBattingRatings, kAgePitchingStats, kAgePitchingRatings}},
     {0, 4, {kAgeBattingStats, kAgeBattingRatings, kAgePitchingStats, kAgePitchingRatings}}},
    {{0, 4, {kBudgetBattingStats, kBudgetBattingRatings, kBudgetPitchingStats, kBudgetPitchingRatings}},
     {0, 4, {kBudgetBattingStats, kBudgetBattingRatings, kBudgetPitchingStats, kBudgetPitchingRatings}}},
};
// The count must match the lists filled in, 2 here, as the remaining places are null. This cycle
// starts on ratings, while the order and bench cycles start on statistics.
ColumnSetCycle gRotationCycle = {0, 2, {kRotationRatings, kRotationStats, nullptr, nullptr}};
ColumnSetCycle gOrderCycle = {0, 2, {kOrderStats, kOrderRatings, nullptr, nullptr}};
ColumnSetCycle gBenchCycle = {0, 2, {kBenchStats, kBenchRatings, nullptr, nullptr}};
ColumnSetCycle gEditRosterCycle = {0, 3, {kEditPitching, kEditHitting, kEditFielding, nullptr}};
ColumnSetCycle gHitterOfferCycle = {0, 2, {kOfferHitterRatings, kOfferHitterStats, nullptr, nullptr}};
ColumnSetCycle gPitcherOfferCycle = {0, 2, {kOfferPitcherRatings, kOfferPitcherStats, nullptr, nullptr}};
// Takes the place of gPlayerStatsCycle on the player statistics menus once a season record exists
// and the date mark is reached; batting comes first.
ColumnSetCycle gLastSeasonCycle = {0, 2, {gLastSeasonBattingColumns, gLastSeasonPitchingColumns, nullptr, nullptr}};
