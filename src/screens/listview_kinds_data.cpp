// The list kinds: which column list, layout, text provider and base query
// each menu's list opens with, the layouts of the lists, and the column
// lists and column-set cycles the lists themselves choose.
#include "frontend/flash_symbol_ids.h"
#include "screens/boxscore.h"
#include "screens/ingame_pages.h"
#include "screens/listview_local.h"
#include "season/info_pages.h"

// Constant tables describe how a list looks and which rows it starts with; there is no function
// here. An entry of a kind table joins a menu symbol to a list of field numbers, a layout, a text
// function and a query, and each of those four can be null. The cursor code takes its limits from
// the layouts and its scroll range from the length of the column lists. The queries are starting
// values: team, side, page and league are written into a slot's own terms while a menu runs.
// gPlayerStatsCycle is the one object here that can change.
#define LAYOUT(cols, frozen, first, rows, marks) cols, frozen, first, rows, marks

// Stands in for a null layout. LAYOUT expands to five bare values, so their order has to follow
// the members of ListLayout: visible columns, frozen columns, first selectable column, visible
// rows, mark limit. The next group holds the x position of each column and the last its alignment;
// places left out of a group are 0.
const ListLayout gDefaultListLayout = {LAYOUT(8, 1, 0, 13, 0),
                                       {0, 125, 180, 235, 290, 355, 410, 465},
                                       {LIST_ALIGN_LEFT, 0, 0, 0, 0, 0, 0, 0}};

namespace {

// Query codes are u16, so the StatField values are converted once here and can stand in the same
// terms as the QUERY_ codes and the plain field numbers.
constexpr u16 kSide = static_cast<u16>(StatField::GAME_SIDE);
constexpr u16 kTeam = static_cast<u16>(StatField::TEAM);
constexpr u16 kStatus = static_cast<u16>(StatField::ROSTER_STATUS);
constexpr u16 kPosition = static_cast<u16>(StatField::POSITION);
constexpr u8 L = LIST_ALIGN_LEFT, R = LIST_ALIGN_RIGHT;

// Copied by value, so it has to stand after gDefaultListLayout, as objects in one file are
// initialised in order. A kind that uses it gets the same numbers as one with a null layout.
const ListLayout kDefaultCopyLayout = gDefaultListLayout;
// Columns 0 and 1 are frozen and selection starts at 2, so the cursor cannot enter them. The
// thirteen fields of gBattingStatsColumns over eight columns leave a scroll of 0 to 5, which moves
// the six free places. The limit of four marks equals the four offers that
// ListView_RefreshTradeMarks reads.
const ListLayout kTradeLayout = {LAYOUT(8, 2, 2, 9, 4), {-15, 22, 162, 220, 278, 336, 394, 452}, {0, L, 0, 0, 0, 0, 0, 0}};
// The three frozen columns take the three fields of kTableLeadersColumns; the fourth place, which
// is also the first selectable column, is for the statistic that the menu adds.
const ListLayout kLeadersLayout = {LAYOUT(4, 3, 3, 12, 0), {0, 100, 300, 425}, {R, L, 0, 0}};
// The league pages.
const ListLayout kStandingsLayout = {LAYOUT(9, -1, -1, 13, 0),
                                     {0, 102, 140, 188, 237, 284, 331, 390, 455},
                                     {L, 0, 0, 0, 0, 0, 0, 0, 0}};
const ListLayout kSimulationLayout = {LAYOUT(10, -1, -1, 13, 0), {0, 120, 155, 205, 255, 305, 355, 410, 465}, {L}};
// Four places for the four fields of kAllStarColumns. The third one, field 3, is left-aligned and
// has the widest room, from x 120 to 398.
const ListLayout kAllStarLayout = {LAYOUT(4, -1, -1, 13, 0), {0, 60, 120, 398}, {0, 0, L, 0}};
const ListLayout kPowerRankingLayout = {LAYOUT(3, -1, -1, 6, 0), {15, 100, 250}, {L, L, L}};
const ListLayout kDayGamesLayout = {LAYOUT(1, -1, -1, 9, 0), {20}, {L}};
const ListLayout kTeamSelectLayout = {LAYOUT(1, 1, 0, 3, 0), {10}, {0}};
// The three fields of kSaveColumns fit exactly, so nothing scrolls sideways. Although all of them
// are frozen, the first selectable column is 0 and the cursor can stand on each.
const ListLayout kSaveLayout = {LAYOUT(3, 3, 0, 9, 0), {0, 250, 440}, {L, L, 0}};
// The high scores: rank, name and the category's value.
const ListLayout kHighScoresLayout = {LAYOUT(3, -1, -1, 10, 0), {0, 60, 260}, {R, L, 0}};
// Ziv Azuz's choosing lists: name and rating in a player's column.
const ListLayout kDuelPickLayout = {LAYOUT(2, 2, 0, 8, 0), {0, 118}, {L, R}};
// The in-game lists.
const ListLayout kLineupsLayout = {LAYOUT(10, 10, 0, 10, 1), {0, 35, 60, 220, 260, 300, 340, 380, 430, 470}, {L, L, L, 0, 0, 0, 0, 0, 0, 0}};
// The kind with this layout opens without a column list, so ListView_CountColumns takes the four
// visible columns as the full width.
const ListLayout kSaveInGameLayout = {LAYOUT(4, 4, 0, 9, 0), {0, 200, 330, 440}, {L, L, L, 0}};
const ListLayout kPitcherStatusLayout = {LAYOUT(2, 2, 0, 3, 0), {0, 200}, {L, L}};
const ListLayout kRulesLayout = {LAYOUT(2, 2, 0, 8, 0), {0, 260}, {L, L}};
// The nine fields of kDoubleSwitch1Columns over seven columns give a scroll of 0 to 2. Four stay
// in place, and the other three places show five fields in turn: at scroll 2 they hold 232, 210
// and 217.
const ListLayout kLineupSubLayout = {LAYOUT(7, 4, 4, 9, 1), {0, 25, 60, 90, 280, 340, 400}, {L, L, L, L, 0, 0, 0}};
// The bench under a lineup list has no batting-order column: its columns
// stand under the lineup's from its second column on, and with one frozen
// column fewer its column cursor and scroll keep step with the lineup's.
const ListLayout kBenchSubLayout = {LAYOUT(6, 3, 3, 3, 1), {25, 60, 90, 280, 340, 400}, {L, L, L, 0, 0, 0}};
// Holds a pair of marks, so a third pushes out the older one. The ten fields of kDefensiveColumns
// over seven columns allow a scroll of up to 3.
const ListLayout kDefensiveLayout = {LAYOUT(7, 4, 4, 9, 2), {0, 25, 60, 90, 280, 340, 400}, {L, L, L, L, 0, 0, 0}};
// One more leading field, 311, makes five frozen columns, so selection starts at 5. Twelve fields
// over eight columns give a scroll of 0 to 4.
const ListLayout kOffensive2Layout = {LAYOUT(8, 5, 5, 9, 1), {0, 45, 70, 105, 135, 320, 370, 420}, {L, L, L, L, L, 0, 0, 0}};
// Differs from kBullpen3Layout in the number of rows alone, eight against eleven. Both show
// kBullpenColumns, so a change to the x positions of one belongs in the other as well.
const ListLayout kBullpenLayout = {LAYOUT(4, 4, 0, 8, 1), {0, 35, 65, 300}, {L, L, L, 0}};
const ListLayout kBullpen3Layout = {LAYOUT(4, 4, 0, 11, 1), {0, 35, 65, 300}, {L, L, L, 0}};
const ListLayout kBullpen2Layout = {LAYOUT(2, 2, 0, 2, 1), {0, 200}, {L, L}};
// The season lineup pages: the lineup (the Sub1 kinds, list 0) with its
// batting order, position, bats and name frozen, and under it the bench
// (the Sub2 kinds, list 1) in the six rows its box holds, each column under
// the lineup's column of the same field. The bench has no batting-order
// column, so it has one column and one frozen column fewer, which keeps its
// column cursor and scroll in step with the lineup's.
const ListLayout kSeasonLineupLayout = {LAYOUT(8, 4, 4, 9, 0),
                                        {0, 30, 70, 105, 290, 350, 410, 470},
                                        {L, L, L, L, 0, 0, 0, 0}};
// The x positions are those of kSeasonLineupLayout from its second one on; a shift in one layout
// needs the same shift in the other to keep the columns in line.
const ListLayout kSeasonBenchLayout = {LAYOUT(7, 3, 3, 6, 0), {30, 70, 105, 290, 350, 410, 470}, {L, L, L, 0, 0, 0, 0}};
const ListLayout kBoxScoreLayout = {LAYOUT(4, 4, 0, 9, 0), {0, 180, 300, 420}, {L, 0, 0, 0}};
// The created players: their names, twelve rows on the list screen and nine
// on the add-to-league screens.
const ListLayout kCreatedPlayersLayout = {LAYOUT(1, 1, 0, 12, 0), {0}, {L}};
const ListLayout kPlayerImportLayout = {LAYOUT(1, 1, 0, 9, 0), {0}, {L}};
// The season's other pages. A layout with one frozen column in the default
// shape (eight columns) keeps the default's first selectable column 0;
// other frozen columns are also the first selectable one. Where the page
// names no alignment, a first column at x 0 is left-aligned (a centred
// one would stand half outside the list) and the others are centred.
const ListLayout kAwardContendersLayout = {LAYOUT(9, 2, 2, 8, 0), {0, 35, 160, 210, 260, 310, 360, 425, 480}, {L, L}};
// One column is frozen but selection starts at 0. At scroll 0 a step left from column 1 reaches
// the frozen column; while the list is scrolled, the same step first brings back a hidden column
// and the cursor stays at 1.
const ListLayout kPlayerStatsLayout = {LAYOUT(8, 1, 0, 13, 0), {0, 140, 195, 250, 305, 360, 415, 470}, {L}};
// SYM_Bench_Menu stands in both kind tables. gListKinds gives it this layout and gInGameListKinds
// gives it kBenchSubLayout, which has the same counts and other x positions.
const ListLayout kBenchMenuLayout = {LAYOUT(6, 3, 3, 3, 1), {50, 90, 130, 340, 400, 460}, {L, L, L, 0, 0, 0}};
// Up to two pitchers can be marked at once, and the cursor starts behind four frozen columns.
const ListLayout kRotationLayout = {LAYOUT(7, 4, 4, 13, 2), {20, 170, 255, 310, 360, 415, 470}, {0, L}};
const ListLayout kRostersLayout = {LAYOUT(8, 1, 0, 13, 0), {-10, 130, 185, 240, 295, 350, 405, 460}, {L}};
const ListLayout kEditRosterLayout = {LAYOUT(8, 3, 3, 8, 1), {0, 135, 185, 235, 295, 355, 415, 475}, {L}};
const ListLayout kReleaseTeamLayout = {LAYOUT(1, -1, -1, 13, 1), {0}, {L}};
const ListLayout kPitchTypesLayout = {LAYOUT(3, -1, -1, 12, 1), {0, 100, 300}, {L}};
// The columns of kPlayerStatsLayout with eleven rows in place of thirteen, so a list of 40 rows
// can scroll down to first row 29 instead of 27.
const ListLayout kPlayerFinderLayout = {LAYOUT(8, 1, 0, 11, 0), {0, 140, 195, 250, 305, 360, 415, 470}, {L}};
const ListLayout kStaffAdviceLayout = {LAYOUT(1, -1, -1, 4, 0), {0}, {L}};
const ListLayout kBattingCoachLayout = {LAYOUT(1, -1, -1, 3, 0), {0}, {L}};
const ListLayout kMinorManagerLayout = {LAYOUT(3, -1, -1, 3, 0), {0, 120, 160}, {L, L, L}};
// The four fields of kTradeOptionsColumns over three columns leave one step of scroll. Nothing is
// frozen, so that step moves all three places from fields 2, 196 and 33 to 196, 33 and 34.
const ListLayout kTradeOptionsLayout = {LAYOUT(3, -1, -1, 4, 0), {0, 150, 180}, {L}};
// One team can be marked at a time. The kind with this layout is also the one for which SortBy
// exchanges the two team sorts.
const ListLayout kRosterSummaryLayout = {LAYOUT(2, -1, -1, 12, 1), {0, 225}, {L}};
const ListLayout kRosterDetailsLayout = {LAYOUT(3, -1, -1, 12, 1), {0, 100, 300}, {L}};
const ListLayout kBudgetItemsLayout = {LAYOUT(1, -1, -1, 9, 0), {0}, {L}};
const ListLayout kBudgetSummaryLayout = {LAYOUT(1, -1, -1, 6, 0), {0}, {L}};
const ListLayout kCustomBudgetsLayout = {LAYOUT(2, 2, 2, 13, 0), {0, 350}, {L, 0}};
// The x positions of kTradeLayout with one row fewer. The limit of four marks has to match
// kMajorRosterLayout: ListView_SetPage swaps the marks of the two lists but not their layouts, so
// a lower limit on one side would hide marks that came from the other.
const ListLayout kMinorRosterLayout = {LAYOUT(8, 2, 2, 8, 4), {-15, 22, 162, 220, 278, 336, 394, 452}, {0, L}};
// One frozen column that the cursor can still reach, where the minors' layout freezes two and
// starts behind them.
const ListLayout kMajorRosterLayout = {LAYOUT(8, 1, 0, 8, 4), {0, 125, 180, 235, 290, 345, 400, 455}, {L}};
// Column 0 is frozen and cannot be selected, so the cursor moves between columns 1 and 2, which
// are fields 375 and 376 of kHireCoachesColumns.
const ListLayout kHireCoachesLayout = {LAYOUT(3, 1, 1, 13, 1), {0, 350, 442}, {L}};
// Field 379 stands second in kCoachSigningColumns, so 375 and 376 are columns 2 and 3 here, one
// further right than in the hiring list.
const ListLayout kCoachSigningLayout = {LAYOUT(4, 1, 1, 12, 1), {0, 280, 380, 455}, {L}};
const ListLayout kCoachesScoutsLayout = {LAYOUT(5, 1, 1, 13, 1), {0, 195, 285, 370, 440}, {L}};
const ListLayout kCoachLogLayout = {LAYOUT(5, -1, -1, 13, 0), {0, 150, 300, 400, 475}, {L, L, L, 0, 0}};
const ListLayout kCoachOfferLayout = {LAYOUT(1, -1, -1, 2, 0), {0}, {L}};
const ListLayout kCoachCandidatesLayout = {LAYOUT(5, -1, -1, 10, 0), {0, 171, 250, 340, 442}, {L}};
const ListLayout kOwnerLayout = {LAYOUT(1, -1, -1, 5, 0), {0}, {R}};
const ListLayout kMinorReportLayout = {LAYOUT(4, -1, -1, 13, 0), {0, 180, 310, 410}, {L, 0, 0, 0}};
const ListLayout kProgressLayout = {LAYOUT(5, -1, -1, 12, 0), {0, 180, 240, 300, 360}, {L}};
const ListLayout kTransactionsLayout = {LAYOUT(7, -1, -1, 10, 0), {0, 70, 140, 210, 280, 350, 420}, {L}};
const ListLayout kNewsLayout = {LAYOUT(3, -1, -1, 12, 0), {0, 80, 130}, {L, L, L}};
const ListLayout kInjuriesLayout = {LAYOUT(4, -1, -1, 10, 0), {0, 35, 170, 210}, {L, L, L, L}};
const ListLayout kHallOfFameLayout = {LAYOUT(4, -1, -1, 13, 0), {0, 175, 275, 425}, {L, 0, 0, 0}};
const ListLayout kCareerProfileLayout = {LAYOUT(2, -1, -1, 13, 0), {0, 350}, {L, L}};
// Each kind with this layout, kUserDraftLayout or kFreeAgentLayout is one of the pools in
// DraftOrFreeAgents, whose page chooses a position filter. This one shows eleven rows and the
// other two thirteen.
const ListLayout kDraftLayout = {LAYOUT(8, 2, 2, 11, 1), {0, 38, 178, 236, 294, 352, 410, 466}, {L, L}};
const ListLayout kUserDraftLayout = {LAYOUT(8, 2, 2, 13, 1), {0, 35, 175, 235, 295, 355, 415, 475}, {L, L}};
const ListLayout kFreeAgentLayout = {LAYOUT(8, 2, 2, 13, 1), {0, 35, 170, 225, 285, 345, 405, 465}, {L, L}};
// Five places for the six fields of kDraftResultsColumns, so the list can scroll by one column,
// and with nothing frozen that moves all five.
const ListLayout kDraftResultsLayout = {LAYOUT(5, -1, -1, 13, 0), {20, 80, 150, 210, 441}, {0, 0, 0, L, 0}};
// For the kinds with this layout ListView_SetView rebuilds the query: view 1 asks for position 1,
// other views for all positions but 1.
const ListLayout kDraftRosterLayout = {LAYOUT(4, 2, 2, 13, 1), {0, 40, 185, 230}, {L, L}};
// The six fields of kSigningsColumns all fit, so there is no sideways scroll, unlike in the draft
// results, which show one column fewer.
const ListLayout kSigningsLayout = {LAYOUT(6, -1, -1, 13, 0), {8, 60, 120, 180, 411, 470}, {0, 0, 0, L, 0, 0}};
// The nine fields of kUserStatsColumns over seven columns give a scroll of 0 to 2. The change-user
// list uses this layout with a single field; its limit of 1 - 7 = -6 becomes 0 in
// ListView_ScrollColumns.
const ListLayout kUserStatsLayout = {LAYOUT(7, 1, 1, 12, 0), {-10, 170, 230, 290, 350, 410, 470}, {L}};
const ListLayout kBatTendenciesLayout = {LAYOUT(1, -1, -1, 9, 0), {48}, {R}};
const ListLayout kBatZonesLayout = {LAYOUT(1, -1, -1, 9, 0), {15}, {0}};

// Field numbers in screen order, closed by a 0. ListView_CountColumns stops at the 0, so a list
// without it would be read past its end. The place of a field in its list is the column number
// that the cursor and the sort work with.
constexpr u16 kStandingsColumns[] = {12, 290, 291, 292, 305, 304, 303, 298, 302, 0};
// The same as kStandingsColumns up to field 303, then 200 and 272 in place of 298 and 302.
constexpr u16 kSimulationColumns[] = {12, 290, 291, 292, 305, 304, 303, 200, 272, 0};
// Thirty-two fields, so the default layout's eight columns can scroll up to 24. ListView_SetView
// replaces this list with gTeamPitchingColumns for view 1 and gTeamBattingColumns for other views.
constexpr u16 kTeamStatsColumns[] = {11,  290, 291, 292, 295, 297, 299, 301, 200, 204, 206, 207, 210, 217, 225, 220,
                                     226, 223, 224, 230, 232, 233, 234, 235, 241, 242, 243, 244, 245, 236, 213, 215, 0};
constexpr u16 kTableLeadersColumns[] = {309, 3, 8, 0};  // the leaders menu adds the statistic
constexpr u16 kAllStarColumns[] = {308, 8, 3, 37, 0};
// The 0 is a starting value: ListView_SetLeagueFilter finds the QUERY_LEAGUE term by its code and
// writes the chosen filter into the slot's copy. QUERY_END closes the terms.
constexpr StatQuery kLeagueQuery[] = {{QUERY_LEAGUE, 0}, {QUERY_END, 0}};
// Holds no QUERY_LEAGUE term, so a league filter set for such a list is stored without changing
// its query.
constexpr StatQuery kDivisionQuery[] = {{383, 0}, {QUERY_END, 0}};
// The third term leaves out position 1. Terms are looked up by code, so the league term could
// stand in another place and the filter would still reach it.
constexpr StatQuery kLeadersQuery[] = {{QUERY_LEAGUE, 0}, {199, 0}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
// ListView_SetPage writes the page number into term 198 for the two all-star kinds, while term 199
// keeps its 0.
constexpr StatQuery kAllStarQuery[] = {{QUERY_LEAGUE, 0}, {198, 0}, {199, 0}, {QUERY_END, 0}};
constexpr u16 kSaveColumns[] = {313, 320, 314, 0};
constexpr u16 kDuelPickColumns[] = {2, 33, 0};
constexpr u16 kLineupsColumns[] = {196, 5, 2, 217, 220, 234, 235, 200, 230, 236, 0};
// Behind the four frozen fields come 200, 230, 232, 210 and 217, in the same order as behind the
// three frozen ones of kBenchColumns. If one order changes, the bench no longer shows the same
// field under the lineup's column.
constexpr u16 kDoubleSwitch1Columns[] = {310, 211, 5, 2, 200, 230, 232, 210, 217, 0};
constexpr u16 kBenchColumns[] = {196, 5, 2, 200, 230, 232, 210, 217, 0};
constexpr u16 kDefensiveColumns[] = {310, 211, 5, 2, 245, 200, 230, 232, 210, 217, 0};
constexpr u16 kOffensive2Columns[] = {311, 310, 211, 5, 2, 236, 237, 200, 230, 232, 210, 217, 0};
constexpr u16 kBullpenColumns[] = {196, 6, 2, 261, 0};
constexpr u16 kCreatedPlayersColumns[] = {3, 0};
// Holds the same fields as kBenchColumns but serves gListKinds, while the other serves
// gInGameListKinds, so an edit to one does not reach the other.
constexpr u16 kBenchMenuColumns[] = {196, 5, 2, 200, 230, 232, 210, 217, 0};
constexpr u16 kTeamColumns[] = {11, 0};
constexpr u16 kMinorManagerColumns[] = {2, 33, 34, 0};
constexpr u16 kTradeOptionsColumns[] = {2, 196, 33, 34, 0};
constexpr u16 kRosterSummaryColumns[] = {11, 31, 0};
constexpr u16 kCustomBudgetsColumns[] = {11, 15, 0};
// Twenty-four fields over eight columns, which lets the list scroll up to 16. Compared with the
// season's list it adds 34, 14 and 16 and puts 184 behind 33.
constexpr u16 kFranchiseMinorColumns[] = {196, 2,  33, 34, 184, 14, 16, 39, 48, 42, 45, 59, 60,
                                          55,  54, 57, 41, 40,  43, 44, 46, 47, 49, 50, 0};
// Twenty-one fields, for a scroll of up to 13. From field 39 on the order is that of the franchise
// list, but each of those fields stands three columns further left.
constexpr u16 kSeasonMinorColumns[] = {196, 2, 184, 33, 39, 48, 42, 45, 59, 60, 55,
                                       54,  57, 41, 40, 43, 44, 46, 47, 49, 50, 0};
constexpr u16 kHireCoachesColumns[] = {372, 375, 376, 0};
constexpr u16 kCoachSigningColumns[] = {372, 379, 375, 376, 0};
constexpr u16 kCoachesScoutsColumns[] = {372, 375, 376, 378, 377, 0};
// The same four fields as kTradeOptionsColumns, here under a layout with four columns, so all of
// them show at once.
constexpr u16 kMinorReportColumns[] = {2, 196, 33, 34, 0};
constexpr u16 kProgressColumns[] = {2, 35, 33, 196, 184, 0};
constexpr u16 kInjuriesColumns[] = {196, 2, 215, 213, 0};
// The first four fields are those of kSigningsColumns; the last two are 33 and 34 here and 14 and
// 16 there.
constexpr u16 kDraftResultsColumns[] = {308, 8, 196, 3, 33, 34, 0};
constexpr u16 kSigningsColumns[] = {308, 8, 196, 3, 14, 16, 0};
// ListView_SetView writes the view into both the side term and the QUERY_NOT_YET_USED term, so
// these two hold the same value. The position term keeps its 1.
constexpr StatQuery kBenchMenuQuery[] = {{kSide, 0}, {QUERY_NOT_YET_USED, 0}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
// ListView_SetTeam puts the real team in place of the 0; the status and position terms stay as
// written. kPitcherStatusQuery repeats these terms for the game's own table.
constexpr StatQuery kPitchersOfTeamQuery[] = {{kTeam, 0}, {kStatus, 0}, {kPosition, 1}, {QUERY_END, 0}};
constexpr StatQuery kTeamQuery[] = {{kTeam, 0}, {QUERY_END, 0}};
// Differs from kTeamMajorsQuery in the ROSTER_STATUS value alone, 1 here and 0 there.
constexpr StatQuery kTeamMinorsQuery[] = {{kTeam, 0}, {kStatus, 1}, {QUERY_END, 0}};
constexpr StatQuery kTeamMajorsQuery[] = {{kTeam, 0}, {kStatus, 0}, {QUERY_END, 0}};
// The 0 in term 373 holds a place: for SYM_Franchise_Coaches_Scouts_Menu, ListView_SetPage writes
// the letter of the page's staff role there.
constexpr StatQuery kFreeCoachesQuery[] = {{374, -1}, {373, 0}, {QUERY_END, 0}};
// The second term asks for field 213 with the value 1; the same field is the last column of
// kInjuriesColumns.
constexpr StatQuery kTeamInjuriesQuery[] = {{kTeam, 0}, {213, 1}, {QUERY_END, 0}};
// Two terms and the end mark. A page's position filter goes into third place, over the end mark,
// and ListView_SetPage then writes a new one behind it. Team -1 survives ListView_SetTeam, which
// passes over the pools.
constexpr StatQuery kFreeAgentsQuery[] = {{kTeam, -1}, {QUERY_ANY, 0}, {QUERY_END, 0}};
// Three terms, so the page's position filter takes the place of QUERY_ANY and the end mark in
// fourth place stays where it is. The first two terms are not touched by paging.
constexpr StatQuery kContractsQuery[] = {{kTeam, 0}, {16, 0}, {QUERY_ANY, 0}, {QUERY_END, 0}};

// The user lists: the profiles in use (neither "NO USER" nor a free slot).
constexpr StatQuery kUsersInUseQuery[] = {{322, 2}, {QUERY_END, 0}};
constexpr u16 kUserStatsColumns[] = {321, 325, 323, 324, 330, 331, 332, 326, 327, 0};
constexpr u16 kChangeUserColumns[] = {321, 0};
// Field 323 is the first entry of kHighScoreFields, the category of page 0. Turning the page with
// ListView_StepPageInRange sorts the users by that page's category.
constexpr u16 kUserHighScoreColumns[] = {309, 321, 323, 0};
// Side and QUERY_IN_LINEUP both take the view from ListView_SetView, while ROSTER_STATUS stays 0.
constexpr StatQuery kLineupQuery[] = {{kSide, 0}, {kStatus, 0}, {QUERY_IN_LINEUP, 0}, {QUERY_END, 0}};
constexpr StatQuery kPitcherStatusQuery[] = {{kTeam, 0}, {kStatus, 0}, {kPosition, 1}, {QUERY_END, 0}};
constexpr StatQuery kBenchQuery[] = {{kSide, 0}, {QUERY_NOT_YET_USED, 0}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
// Without a lineup or a used term, the view changes the side alone. kOffensiveQuery is the same
// query without the position term, so it lets pitchers in.
constexpr StatQuery kDefensiveQuery[] = {{kSide, 0}, {kStatus, 0}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
constexpr StatQuery kOffensiveQuery[] = {{kSide, 0}, {kStatus, 0}, {QUERY_END, 0}};
// Differs from kBullpen2Query in the fourth term, which asks for pitchers not warming up here and
// for those warming up there. The view reaches the first two terms and leaves the warm-up term at
// 0. With the end mark these are five terms, so LIST_QUERY_TERMS has to be at least five.
constexpr StatQuery kBullpenQuery[] = {{kSide, 0}, {QUERY_NOT_YET_USED, 0}, {kPosition, 1}, {QUERY_NOT_WARMING_UP, 0}, {QUERY_END, 0}};
constexpr StatQuery kBullpen2Query[] = {{kSide, 0}, {QUERY_NOT_YET_USED, 0}, {kPosition, 1}, {QUERY_WARMING_UP, 0}, {QUERY_END, 0}};

}  // namespace

const u16 gTeamSelectColumns[] = {11, 0};
const u16 gTeamSelectRatingColumns[] = {22, 23, 24, 0};
// Ten fields over the default layout's eight columns, for a scroll of up to 2. Field 11 stands
// first, as in kTeamStatsColumns, so the frozen column stays the same when ListView_SetView puts
// this list in.
const u16 gTeamBattingColumns[] = {11, 200, 217, 220, 230, 232, 233, 234, 235, 236, 0};
// Thirteen fields against twelve in gPitchingStatsColumns, so the scroll limit under eight columns
// is 5 here and 4 there. Both begin with 2 and 196, which keeps the frozen column the same when
// the set changes.
const u16 gBattingStatsColumns[] = {2, 196, 200, 210, 217, 233, 220, 230, 232, 234, 235, 236, 237, 0};
const u16 gPitchingStatsColumns[] = {2, 196, 290, 291, 272, 265, 266, 274, 281, 263, 262, 267, 0};
// RANK, Name, Team and the category the page shows.
const u16 gLeadersColumns[] = {309, 2, 8, 200, 0};
// Not const, because ListView_NextColumnSet writes the index; slots that point to this object
// share it. The batting list has to stay first: ListView_SetTeam takes index 0 for batting and any
// other for pitching, and the player statistics kinds open with gBattingStatsColumns.
ColumnSetCycle gPlayerStatsCycle = {0, 2, {gBattingStatsColumns, gPitchingStatsColumns, nullptr, nullptr}};

// With a null column list the width is the layout's visible columns until a list is given columns
// of its own, and a null layout means gDefaultListLayout. Layouts and queries are shared between
// entries, so a change to one can reach several menus: kPlayerStatsLayout alone serves five. The
// entry with symbol 0 closes the table, so new kinds go above it.
const ListKindEntry gListKinds[] = {
    {SYM_Season_Save_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_Franchise_Save_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_GM_Save_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_Rosters_Save_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_Trny_Save_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_Load_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_Rosters_Load_Menu, kSaveColumns, &kSaveLayout, StatTable_SaveListText, nullptr},
    {SYM_RULES_SCREEN, nullptr, nullptr, StatTable_RulesText, nullptr},
    {SYM_TeamSelect1_Menu, gTeamSelectRatingColumns, &kTeamSelectLayout, Info_TeamSelectText, nullptr},
    {SYM_Season_PlayerStats_Menu, gBattingStatsColumns, &kPlayerStatsLayout, Info_PlayerStatsText, nullptr},
    {SYM_Trny_Player_Stats_Menu, gBattingStatsColumns, &kPlayerStatsLayout, Info_PlayerStatsText, nullptr},
    {SYM_Franchise_PostPlayerStats_Menu, gBattingStatsColumns, &kPlayerStatsLayout, Info_PlayerStatsText, nullptr},
    {SYM_Season_PostPlayerStats_Menu, gBattingStatsColumns, &kPlayerStatsLayout, Info_PlayerStatsText, nullptr},
    {SYM_Franchise_CoachReports_Menu, nullptr, nullptr, Info_CoachReportText, nullptr},
    {SYM_Franchise_HireCoaches_Menu, nullptr, &kCoachCandidatesLayout, Info_CoachCandidatesText, nullptr},
    {SYM_Franchise_MajorsManager_Menu, nullptr, &kStaffAdviceLayout, Info_StaffAdviceText, nullptr},
    {SYM_Franchise_MajorsManagerTrade_Menu, nullptr, &kStaffAdviceLayout, Info_StaffAdviceText, nullptr},
    {SYM_Franchise_MajorsManagerGeneric_Menu, nullptr, &kStaffAdviceLayout, Info_StaffAdviceText, nullptr},
    {SYM_Franchise_PitchingCoach_Menu, nullptr, &kStaffAdviceLayout, Info_StaffAdviceText, nullptr},
    {SYM_Franchise_BattingCoach_Menu, nullptr, &kBattingCoachLayout, Info_StaffAdviceText, nullptr},
    {SYM_Franchise_MinorLeagueManager_Menu, kMinorManagerColumns, &kMinorManagerLayout, Info_StaffAdviceText, kTeamMinorsQuery},
    {SYM_Franchise_Scout_Menu, nullptr, &kStaffAdviceLayout, Info_StaffAdviceText, nullptr},
    {SYM_Franchise_HallofFame_Menu, nullptr, &kHallOfFameLayout, Info_HallOfFameText, nullptr},
    {SYM_Franchise_TradeOptions_Menu, kTradeOptionsColumns, &kTradeOptionsLayout, Info_TradeOptionsText, nullptr},
    {SYM_Franchise_MinorLeagueReport, kMinorReportColumns, &kMinorReportLayout, Info_MinorReportText, nullptr},
    {SYM_Franchise_Player_Progress_Menu, kProgressColumns, &kProgressLayout, Info_PlayerProgressText, kTeamQuery},
    {SYM_Franchise_PLVRecords_Menu, nullptr, nullptr, Info_RecordsText, nullptr},
    {SYM_Season_PLVRecords_Menu, nullptr, nullptr, Info_RecordsText, nullptr},
    {SYM_Team_Stats_Menu, kTeamStatsColumns, nullptr, Info_TeamStatsText, kLeagueQuery},
    {SYM_Player_Stats_Menu, gBattingStatsColumns, &kPlayerStatsLayout, Info_PlayerStatsText, nullptr},
    {SYM_Trny_Team_Stats_Menu, kTeamStatsColumns, nullptr, Info_TeamStatsText, kLeagueQuery},
    {SYM_Franchise_TeamStats_Menu, kTeamStatsColumns, nullptr, Info_TeamStatsText, kLeagueQuery},
    {SYM_Season_TeamStats_Menu, kTeamStatsColumns, nullptr, Info_TeamStatsText, kLeagueQuery},
    {SYM_Franchise_LeagueLeaders_Menu, kTableLeadersColumns, &kLeadersLayout, Info_LeagueLeadersText, kLeadersQuery},
    {SYM_Season_LeagueLeaders_Menu, kTableLeadersColumns, &kLeadersLayout, Info_LeagueLeadersText, kLeadersQuery},
    {SYM_Trny_League_Leaders_Menu, kTableLeadersColumns, &kLeadersLayout, Info_LeagueLeadersText, kLeadersQuery},
    {SYM_Team_Standings_Menu, kStandingsColumns, &kStandingsLayout, Info_StandingsText, kDivisionQuery},
    {SYM_Franchise_TeamStandings_Menu, kStandingsColumns, &kStandingsLayout, Info_StandingsText, kDivisionQuery},
    {SYM_Season_TeamStandings_Menu, kStandingsColumns, &kStandingsLayout, Info_StandingsText, kDivisionQuery},
    {SYM_Franchise_Simulation_Menu, kSimulationColumns, &kSimulationLayout, Info_SimulationDayText, kDivisionQuery},
    {SYM_Bench_Menu, kBenchMenuColumns, &kBenchMenuLayout, Info_SubstitutionText, kBenchMenuQuery},
    {SYM_Franchise_Draft_Menu, nullptr, &kDraftLayout, Info_DraftPoolText, nullptr},
    {SYM_Franchise_RookieDraft_Menu, nullptr, &kDraftLayout, Info_DraftPoolText, nullptr},
    {SYM_Season_UserDraft_Menu, nullptr, &kUserDraftLayout, Info_DraftPoolText, nullptr},
    {SYM_Franchise_Free_Agent_Draft_Menu, nullptr, &kDraftLayout, Info_FreeAgentPoolText, kFreeAgentsQuery},
    {SYM_Franchise_MidSeasonFA_Menu, nullptr, &kDraftLayout, Info_FreeAgentPoolText, kFreeAgentsQuery},
    {SYM_Franchise_OffSeasonHireCoaches_Menu, kHireCoachesColumns, &kHireCoachesLayout, Info_HireCoachesText, nullptr},
    {SYM_Season_FreeAgent_Menu, nullptr, &kFreeAgentLayout, Info_FreeAgentPoolText, kFreeAgentsQuery},
    {SYM_Franchise_Contracts_Menu, nullptr, &kDraftLayout, Info_FreeAgentPoolText, kContractsQuery},
    {SYM_Franchise_CoachesOffer_Menu, nullptr, &kCoachOfferLayout, Info_CoachOfferText, nullptr},
    {SYM_Franchise_Free_Agent_Signings_Menu, kSigningsColumns, &kSigningsLayout, Info_SigningsText, nullptr},
    {SYM_Franchise_Free_Agent_Signings2_Menu, kSigningsColumns, &kSigningsLayout, Info_SigningsSummaryText, nullptr},
    {SYM_Franchise_CoachSigningsLog_Menu, nullptr, &kCoachLogLayout, Info_CoachSigningsLogText, nullptr},
    {SYM_Season_Draft_Menu, kDraftResultsColumns, &kDraftResultsLayout, Info_DraftResultsText, nullptr},
    {SYM_Franchise_Draft_Summary_Menu, kDraftResultsColumns, &kDraftResultsLayout, Info_DraftResultsText, nullptr},
    {SYM_Season_Draft_Roster_Menu, nullptr, &kDraftRosterLayout, Info_DraftRosterText, nullptr},
    {SYM_Franchise_Draft_Roster_Menu, nullptr, &kDraftRosterLayout, Info_DraftRosterText, nullptr},
    {SYM_Franchise_Schedule_Menu, nullptr, nullptr, Info_ScheduleText, nullptr},
    {SYM_Season_Schedule_Menu, nullptr, nullptr, Info_ScheduleText, nullptr},
    {SYM_Franchise_Day_Menu, nullptr, &kDayGamesLayout, Info_DayGamesText, nullptr},
    {SYM_Season_Day_Menu, nullptr, &kDayGamesLayout, Info_DayGamesText, nullptr},
    {SYM_Franchise_Sub1_Menu, nullptr, &kSeasonLineupLayout, Info_SubstitutionText, nullptr},
    {SYM_Trny_Sub1_Menu, nullptr, &kSeasonLineupLayout, Info_SubstitutionText, nullptr},
    {SYM_Season_Sub1_Menu, nullptr, &kSeasonLineupLayout, Info_SubstitutionText, nullptr},
    {SYM_Franchise_Sub2_Menu, nullptr, &kSeasonBenchLayout, Info_SubstitutionText, nullptr},
    {SYM_Trny_Sub2_Menu, nullptr, &kSeasonBenchLayout, Info_SubstitutionText, nullptr},
    {SYM_Season_Sub2_Menu, nullptr, &kSeasonBenchLayout, Info_SubstitutionText, nullptr},
    {SYM_Franchise_Sub3_Menu, nullptr, nullptr, Info_DepthChartText, nullptr},
    {SYM_Season_Sub3_Menu, nullptr, nullptr, Info_DepthChartText, nullptr},
    {SYM_Franchise_Sub4_Menu, nullptr, nullptr, Info_DepthChartText, nullptr},
    {SYM_Season_Sub4_Menu, nullptr, nullptr, Info_DepthChartText, nullptr},
    {SYM_Franchise_Sub5_Menu, nullptr, nullptr, Info_DepthChartText, nullptr},
    {SYM_Season_Sub5_Menu, nullptr, nullptr, Info_DepthChartText, nullptr},
    {SYM_Franchise_TeamAwards_Menu, nullptr, nullptr, Info_TeamAwardsText, nullptr},
    {SYM_Franchise_TeamAwardsBackOnly_Menu, nullptr, nullptr, Info_TeamAwardsText, nullptr},
    {SYM_Franchise_IndividualAwards_Menu, nullptr, nullptr, Info_AwardWinnersText, nullptr},
    {SYM_Season_IndividualAwards_Menu, nullptr, nullptr, Info_AwardWinnersText, nullptr},
    {SYM_Franchise_IndividualAwardsNoBack_Menu, nullptr, nullptr, Info_AwardWinnersText, nullptr},
    {SYM_Franchise_AwardContenders_Menu, nullptr, &kAwardContendersLayout, Info_AwardContendersText, nullptr},
    {SYM_Season_AwardContenders_Menu, nullptr, &kAwardContendersLayout, Info_AwardContendersText, nullptr},
    {SYM_Trny_PitcherRotation_Menu, nullptr, &kRotationLayout, Info_RotationText, kPitchersOfTeamQuery},
    {SYM_Franchise_PitcherRotation_Menu, nullptr, &kRotationLayout, Info_RotationText, kPitchersOfTeamQuery},
    {SYM_Season_PitcherRotation_Menu, nullptr, &kRotationLayout, Info_RotationText, kPitchersOfTeamQuery},
    {SYM_Franchise_Minor_Roster, kFranchiseMinorColumns, &kMinorRosterLayout, Info_RosterBudgetText, nullptr},
    {SYM_Season_Minor_Roster, kSeasonMinorColumns, &kMinorRosterLayout, Info_RosterBudgetText, nullptr},
    {SYM_Franchise_Major_Roster, nullptr, &kMajorRosterLayout, Info_RosterBudgetText, nullptr},
    {SYM_Season_Major_Roster, nullptr, &kMajorRosterLayout, Info_RosterBudgetText, nullptr},
    {SYM_Franchise_TeamBudget_Menu, nullptr, nullptr, Info_TeamBudgetText, kTeamMajorsQuery},
    {SYM_Franchise_TeamBudget1_Menu, nullptr, &kBudgetItemsLayout, Info_BudgetItemsText, nullptr},
    {SYM_Franchise_TeamBudget2_Menu, nullptr, &kBudgetSummaryLayout, Info_BudgetSummaryText, nullptr},
    {SYM_Franchise_TradeInfo_Menu, nullptr, nullptr, Info_TradeText, nullptr},
    {SYM_Season_TradeInfo_Menu, nullptr, nullptr, Info_TradeText, nullptr},
    {SYM_Franchise_TradeRoster_Menu, gBattingStatsColumns, &kTradeLayout, Info_TradeText, kTeamQuery},
    {SYM_Season_TradeRoster_Menu, gBattingStatsColumns, &kTradeLayout, Info_TradeText, kTeamQuery},
    {SYM_Franchise_Scouting_Menu, nullptr, nullptr, Info_ScoutingText, nullptr},
    {SYM_Trny_Scouting_Menu, nullptr, nullptr, Info_ScoutingText, nullptr},
    {SYM_Season_Scouting_Menu, nullptr, nullptr, Info_ScoutingText, nullptr},
    {SYM_Franchise_Rosters_Menu, gBattingStatsColumns, &kRostersLayout, Info_RostersText, nullptr},
    {SYM_Season_Rosters_Menu, gBattingStatsColumns, &kRostersLayout, Info_RostersText, nullptr},
    {SYM_Trny_Rosters_Menu, gBattingStatsColumns, &kRostersLayout, Info_RostersText, nullptr},
    {SYM_Franchise_Regression_Menu, nullptr, &kTransactionsLayout, Info_TransactionsText, nullptr},
    {SYM_Season_News_Menu, nullptr, &kNewsLayout, Info_NewsText, nullptr},
    {SYM_Franchise_News_Menu, nullptr, &kNewsLayout, Info_NewsText, nullptr},
    {SYM_Franchise_InjuredReserve_Menu, kInjuriesColumns, &kInjuriesLayout, Info_InjuriesText, kTeamInjuriesQuery},
    {SYM_Season_InjuredReserve_Menu, kInjuriesColumns, &kInjuriesLayout, Info_InjuriesText, kTeamInjuriesQuery},
    {SYM_Season_AllStar_Menu, kAllStarColumns, &kAllStarLayout, Info_AllStarVoteText, kAllStarQuery},
    {SYM_Franchise_AllStar_Menu, kAllStarColumns, &kAllStarLayout, Info_AllStarVoteText, kAllStarQuery},
    {SYM_BoxScore2_Menu, nullptr, nullptr, StatTable_BoxScoreText, nullptr},
    {SYM_UR_Stats_Menu, kUserStatsColumns, &kUserStatsLayout, Info_UserStatsText, kUsersInUseQuery},
    {SYM_Change_User_Menu, kChangeUserColumns, &kUserStatsLayout, Info_UserListText, kUsersInUseQuery},
    {SYM_UR_Highscores_Menu, kUserHighScoreColumns, &kHighScoresLayout, Info_UserHighScoresText, kUsersInUseQuery},
    {SYM_UR_BatTendencies2_Menu, nullptr, &kBatTendenciesLayout, Info_BatTendenciesText, kUsersInUseQuery},
    {SYM_UR_BatTendencies2a_Menu, nullptr, &kBatZonesLayout, Info_BatTendenciesZoneText, kUsersInUseQuery},
    {SYM_Franchise_CustomBudgets_Menu, kCustomBudgetsColumns, &kCustomBudgetsLayout, Info_CustomBudgetsText, nullptr},
    {SYM_Franchise_Coaches_Scouts_Menu, kCoachesScoutsColumns, &kCoachesScoutsLayout, Info_CoachesScoutsText, kFreeCoachesQuery},
    {SYM_Franchise_CoachSigning_Menu, kCoachSigningColumns, &kCoachSigningLayout, Info_CoachSigningText, kFreeCoachesQuery},
    {SYM_Rosters_EditRoster_Menu, nullptr, &kEditRosterLayout, Info_EditRosterText, kTeamQuery},
    {SYM_Rosters_ReleaseTeam_Menu, kTeamColumns, &kReleaseTeamLayout, Info_ReleaseTeamText, nullptr},
    {SYM_Rosters_CreatePlayer_Menu, kCreatedPlayersColumns, &kCreatedPlayersLayout, Info_CreatedPlayersText, nullptr},
    {SYM_Franchise_PlayerImport_Menu, kCreatedPlayersColumns, &kPlayerImportLayout, Info_CreatedPlayersText, nullptr},
    {SYM_Season_PlayerImport_Menu, kCreatedPlayersColumns, &kPlayerImportLayout, Info_CreatedPlayersText, nullptr},
    {SYM_Rosters_PlayerImport_Menu, kCreatedPlayersColumns, &kPlayerImportLayout, Info_CreatedPlayersText, nullptr},
    {SYM_Rosters_Summary_Menu, kRosterSummaryColumns, &kRosterSummaryLayout, Info_RosterSummaryText, nullptr},
    {SYM_Rosters_Details_Menu, nullptr, &kRosterDetailsLayout, Info_RosterDetailsText, nullptr},
    {SYM_Rosters_CPPitching2_Menu, nullptr, &kPitchTypesLayout, Info_PitchTypeListText, nullptr},
    {SYM_Rosters_EPPitching2_Menu, nullptr, &kPitchTypesLayout, Info_PitchTypeListText, nullptr},
    {SYM_PlayerFinder_Menu, gBattingStatsColumns, &kPlayerFinderLayout, Info_PlayerFinderText, nullptr},
    {SYM_Franchise_Owner_Menu, nullptr, &kOwnerLayout, Info_OwnerGoalsText, nullptr},
    {SYM_SignIn_Menu, nullptr, nullptr, Info_NoText, nullptr},
    {SYM_Online_Config_Menu, nullptr, &gOnlineConfigLayout, Info_OnlineConfigText, nullptr},
    {SYM_Online_LobbySel_Menu, nullptr, &gOnlineLobbiesLayout, Info_OnlineLobbySelectText, nullptr},
    {SYM_Online_Lobby_Menu, nullptr, &gOnlinePlayersLayout, Info_OnlineLobbyText, nullptr},
    {SYM_Online_LobbyBottom_Menu, nullptr, &gOnlinePlayersLayout, Info_OnlineLobbyText, nullptr},
    {SYM_Online_LobbyKeyboard_Menu, nullptr, &gOnlineChatLayout, Info_OnlineKeyboardText, nullptr},
    {SYM_Online_Challenge_Menu, nullptr, nullptr, Info_NoText, nullptr},
    {SYM_Online_LeagueList_Menu, nullptr, &gOnlineLobbiesLayout, Info_OnlineLeagueListText, nullptr},
    {SYM_Online_LeagueLobby_Menu, nullptr, &gOnlinePlayersLayout, Info_OnlineLeagueLobbyText, nullptr},
    {SYM_Online_LeagueLobbyBottom_Menu, nullptr, &gOnlinePlayersLayout, Info_OnlineLeagueLobbyText, nullptr},
    {SYM_Franchise_Quorril2_Menu, nullptr, &kDefaultCopyLayout, nullptr, nullptr},
    {SYM_Franchise_Quorril3_Menu, nullptr, &kDefaultCopyLayout, nullptr, nullptr},
    {SYM_Franchise_CareerProfile1_Menu, nullptr, &kCareerProfileLayout, Info_CareerProfileText, nullptr},
    {SYM_Duel_PlayerSel_Menu, kDuelPickColumns, &kDuelPickLayout, Info_DuelPlayersText, nullptr},
    {SYM_Trny_SeriesSchedule_Menu, nullptr, nullptr, Info_SeriesScheduleText, nullptr},
    {SYM_Online_UserCard_Menu, nullptr, nullptr, Info_OnlineUserCardText, nullptr},
    {SYM_MatchList_Menu, nullptr, nullptr, Info_NoText, nullptr},
    {SYM_OnlineFriends_Menu, nullptr, nullptr, Info_NoText, nullptr},
    {SYM_OnlineOpponents_Menu, nullptr, nullptr, Info_NoText, nullptr},
    {SYM_OnlineLeaders_Menu, nullptr, &gOnlineLeadersLayout, Info_OnlineLeadersText, nullptr},
    {SYM_Download_Menu, nullptr, &gOnlineDownloadLayout, Info_OnlineDownloadText, nullptr},
    {SYM_Online_EULA_Menu, nullptr, &gOnlineEulaLayout, Info_OnlineEulaText, nullptr},
    {SYM_Online_SignIn_Menu, nullptr, &gOnlineSignInLayout, Info_OnlineSignInText, nullptr},
    {SYM_Online_Acc_Create, nullptr, &gOnlineFormLayout, Info_OnlineAccountText, nullptr},
    {SYM_Online_Acc_Create, nullptr, &gOnlineFormLayout, Info_OnlineAccountText, nullptr},
    {SYM_Online_News, nullptr, &gOnlineFormLayout, Info_OnlineNewsText, nullptr},
    {SYM_Franchise_PowerAlley_Menu, nullptr, &kPowerRankingLayout, Info_PowerRankingText, nullptr},
    {SYM_UR_PitchTendencies1_Menu, nullptr, nullptr, Info_PitchFilterText, nullptr},
    {SYM_UR_BatTendencies1_Menu, nullptr, nullptr, Info_PitchFilterText, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

// Built like gListKinds and closed by the same kind of entry. SYM_Bench_Menu and SYM_RULES_SCREEN
// stand in both tables with different contents, so a symbol alone does not settle which layout and
// text a list gets: the rules have two columns and eight rows here, but the default eight and
// thirteen there.
const ListKindEntry gInGameListKinds[] = {
    {SYM_QuickKey_Menu, nullptr, nullptr, StatTable_QuickKeyText, nullptr},
    {SYM_InGame_Save_Menu, nullptr, &kSaveInGameLayout, StatTable_SaveListText, nullptr},
    {SYM_Lineups_Menu, kLineupsColumns, &kLineupsLayout, StatTable_LineupText, kLineupQuery},
    {SYM_PitcherStatus_Menu, nullptr, &kPitcherStatusLayout, StatTable_PitcherStatusText, kPitcherStatusQuery},
    {SYM_RULES_SCREEN, nullptr, &kRulesLayout, StatTable_RulesText, nullptr},
    {SYM_DoubleSwitch1_Menu, kDoubleSwitch1Columns, &kLineupSubLayout, StatTable_DoubleSwitchText, kLineupQuery},
    {SYM_DoubleSwitch2_Menu, kBenchColumns, &kBenchSubLayout, StatTable_DoubleSwitchText, kBenchQuery},
    {SYM_DefensiveSub_Menu, kDefensiveColumns, &kDefensiveLayout, StatTable_SubstitutionText, kDefensiveQuery},
    {SYM_OffensiveSub1_Menu, kDoubleSwitch1Columns, &kLineupSubLayout, StatTable_SubstitutionText, kOffensiveQuery},
    {SYM_OffensiveSub2_Menu, kOffensive2Columns, &kOffensive2Layout, StatTable_SubstitutionText, kOffensiveQuery},
    {SYM_Bench_Menu, kBenchColumns, &kBenchSubLayout, StatTable_SubstitutionText, kBenchQuery},
    {SYM_BullPen_Menu, kBullpenColumns, &kBullpenLayout, StatTable_BullpenText, kBullpenQuery},
    {SYM_BullPen3_Menu, kBullpenColumns, &kBullpen3Layout, StatTable_BullpenText, kBullpenQuery},
    {SYM_BullPen2_Menu, nullptr, &kBullpen2Layout, StatTable_BullpenText, kBullpen2Query},
    {SYM_BoxScore1_Menu, nullptr, &kBoxScoreLayout, StatTable_BoxScoreText, nullptr},
    {SYM_Franchise_CareerStatsGraph_Menu, nullptr, nullptr, StatTable_CareerGraphText, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};
