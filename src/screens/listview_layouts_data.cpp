// The layouts the lists choose themselves when they open (by slot), and
// the online screens' layouts.
#include "screens/listview_local.h"

#define LAYOUT(cols, frozen, first, rows, marks) cols, frozen, first, rows, marks

namespace {
constexpr u8 L = LIST_ALIGN_LEFT, R = LIST_ALIGN_RIGHT, C = LIST_ALIGN_CENTRE;
}  // namespace

// A user's card: the ranks row, then two-column tables of values.
const ListLayout gUserCardLayout = {LAYOUT(5, 5, 0, 6, 0), {110, 180, 260, 340, 420}, {R, C, C, C, C}};
const ListLayout gUserCardSideLayout = {LAYOUT(2, 2, 0, 6, 0), {160, 320}, {R, R}};
// The challenge screen: the two players' lines and the settings.
const ListLayout gChallengeLayout0 = {LAYOUT(3, 3, 0, 5, 0), {0, 150, 300}, {L, C, C}};
const ListLayout gChallengeLayout1 = {LAYOUT(2, 2, 0, 5, 0), {0, 150}, {L, C}};
const ListLayout gChallengeSideLayout = {LAYOUT(1, 1, 0, 3, 0), {0}, {L}};
// One-column lists of a few rows: budgets, awards, offers.
const ListLayout gBudgetLayout0 = {LAYOUT(1, 1, 0, 9, 0), {0}, {L}};
const ListLayout gBudgetSideLayout = {LAYOUT(1, 1, 0, 6, 0), {0}, {L}};
const ListLayout gAwardsLayout0 = {LAYOUT(1, 1, 0, 6, 0), {0}, {L}};
const ListLayout gTeamAwardsLayout0 = {LAYOUT(1, 1, 0, 7, 0), {0}, {L}};
const ListLayout gAwardsSideLayout = {LAYOUT(1, 1, 0, 4, 0), {0}, {L}};
const ListLayout gOfferLayout0 = {LAYOUT(3, 3, 0, 7, 0), {0, 180, 300}, {L, C, C}};
const ListLayout gOfferSideLayout = {LAYOUT(1, 1, 0, 2, 0), {0}, {L}};
// The depth chart: the order, the backups and the bench.
const ListLayout gDepthOrderLayout = {LAYOUT(4, 4, 0, 9, 0), {0, 25, 60, 90}, {L, L, L, L}};
const ListLayout gDepthBackupLayout = {LAYOUT(2, 2, 0, 9, 0), {0, 40}, {L, L}};
const ListLayout gDepthBenchLayout = {LAYOUT(3, 3, 0, 3, 0), {0, 40, 70}, {L, L, L}};
// The in-game bench under the pinch runner's lineup, whose base column puts
// the position, bats and name further right: the bench's stand under them,
// its statistics under the lineup's last three columns.
const ListLayout gRunnersBenchLayout = {LAYOUT(6, 3, 3, 3, 1), {70, 105, 135, 320, 370, 420}, {L, L, L, C, C, C}};
// The pre-game line-up card: both orders, then the benches.
const ListLayout gPregameOrderLayout = {LAYOUT(4, 4, 0, 10, 2), {0, 25, 60, 110}, {L, L, L, L}};
const ListLayout gPregameBenchLayout = {LAYOUT(3, 3, 0, 2, 0), {0, 40, 90}, {L, L, L}};
// Training results and performance: the list, then the card of one player.
const ListLayout gTrainingLayout = {LAYOUT(2, 2, 0, 8, 0), {0, 250}, {L, C}};
const ListLayout gPerformanceLayout = {LAYOUT(4, 4, 0, 8, 0), {0, 200, 300, 400}, {L, C, C, C}};
const ListLayout gPlayerCardRowLayout = {LAYOUT(6, 6, 0, 1, 0), {15, 75, 143, 195, 260, 330}, {C, C, C, C, C, C}};
// Team select and the team pickers.
const ListLayout gTeamSelectSideLayout = {LAYOUT(1, 1, 0, 3, 0), {17}, {C}};
const ListLayout gPickTeamLayout0 = {LAYOUT(1, 1, 0, 3, 0), {0}, {L}};
const ListLayout gPickTeamLayout2 = {LAYOUT(2, 2, 0, 3, 0), {0, 200}, {L, C}};
// The player card's tables (in-game lists).
const ListLayout gCardRatingsLayout = {LAYOUT(7, 7, 0, 1, 0), {0, 60, 120, 180, 240, 300, 360}, {C, C, C, C, C, C, C}};
const ListLayout gCardDefenseLayout = {LAYOUT(5, 5, 0, 1, 0), {40, 120, 200, 280, 360}, {C, C, C, C, C}};
const ListLayout gCardStatsLayout = {LAYOUT(9, 2, 2, 8, 0), {0, 50, 110, 160, 210, 260, 310, 360, 410}, {L, L, C, C, C, C, C, C, C}};
const ListLayout gCardTextLayout = {LAYOUT(1, 1, 0, 3, 0), {0}, {L}};
// The online screens.
const ListLayout gOnlineEulaLayout = {LAYOUT(1, 1, 0, 10, 0), {0}, {L}};
const ListLayout gOnlineConfigLayout = {LAYOUT(3, 3, 0, 8, 0), {0, 30, 200}, {L, L, L}};
const ListLayout gOnlineSignInLayout = {LAYOUT(2, 2, 0, 2, 0), {0, 125}, {L, L}};
const ListLayout gOnlineFormLayout = {LAYOUT(2, 2, 0, 10, 0), {0, 125}, {L, L}};
const ListLayout gOnlineLobbiesLayout = {LAYOUT(3, 3, 0, 8, 0), {0, 300, 400}, {L, C, C}};
const ListLayout gOnlinePlayersLayout = {LAYOUT(8, 8, 3, 10, 0), {0, 20, 150, 200, 260, 320, 380, 440}, {L, L, L, C, C, C, C, C}};
const ListLayout gOnlineChatLayout = {LAYOUT(1, 1, 0, 7, 0), {0}, {L}};
const ListLayout gOnlineLeadersLayout = {LAYOUT(6, 6, 2, 12, 0), {0, 55, 210, 285, 360, 435}, {L, L, C, C, C, C}};
const ListLayout gOnlineDownloadLayout = {LAYOUT(2, 2, 0, 12, 0), {0, 400}, {L, R}};
