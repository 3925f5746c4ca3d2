// The kind adjustments that depend on the slot, choose a cycle of column
// lists or read coaches and users, and the player card's tables.
#include "franchise/franchise_lists.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "screens/listview_local.h"
#include "season/info_pages.h"

namespace {

// Fits a list slot to the menu it belongs to and to its place among that menu's lists, by pointing
// it at layouts, column lists, cycles, text callbacks and query terms. ListView_AdjustBySlot runs
// a row of independent tests on the kind, so one kind can match several of them, a later write to
// a field wins, and fields that no branch touches keep what the slot already held. The player
// card's kinds are tested only in ListView_AdjustPlayerCard. UseLayout sets the argument along
// with the layout, while a branch that assigns s->layout directly leaves the argument as it was.
void UseLayout(ListSlot* s, const ListLayout* layout, i32 argument) {
  s->layout = layout;
  s->argument = argument;
}

}  // namespace

// The kinds whose lists differ by slot, take a cycle of column lists or
// read coaches or users.
void ListView_AdjustBySlot(ListSlot* s) {
  const u16 k = s->kind;
  // Taken once before any branch runs, because the draft branch overwrites s->slotNumber; the
  // tests below must go on using this copy.
  const i32 n = s->slotNumber;
  if (k == SYM_Online_UserCard_Menu) s->layout = n == 0 ? &gUserCardLayout : &gUserCardSideLayout;
  if (k == SYM_Online_Challenge_Menu) s->layout = n == 0 ? &gChallengeLayout0 : n == 1 ? &gChallengeLayout1 : &gChallengeSideLayout;
  if (k == SYM_Rosters_EditRoster_Menu) {
    s->cycle = &gEditRosterCycle;
    // Only the second query entry is replaced here; the entries around it stay as the slot had
    // them.
    s->query[1] = StatQuery{static_cast<u16>(StatField::POSITION), 1};  // the pitchers first
    // The team comes from list 0 for every slot of this menu, so the lists show the same team
    // whatever s->team holds.
    ListView_SetTerm(s, static_cast<u16>(StatField::TEAM), gListSlots[0].team);
  }
  // The cast keeps only the low byte, so a coach type of -1 would reach the term as 255. This kind
  // also matches the next test, which gives it the coach accessors.
  if (k == SYM_Franchise_CoachSigning_Menu) ListView_SetTerm(s, 373, static_cast<u8>(FreeAgent_GetHiringCoachType()));
  if (ListView_IsKind(k, {SYM_Franchise_CoachSigning_Menu, SYM_Franchise_Coaches_Scouts_Menu,
                          SYM_Franchise_OffSeasonHireCoaches_Menu}))
    ListView_UseCoachAccessors(s);
  if (k == SYM_UR_Highscores_Menu) {
    ListView_UseUserAccessors(s);
    s->noColumnBar = 1;
    ListView_StepPageInRange(n, 0, 6);
  }
  if (ListView_IsKind(k, {SYM_Change_User_Menu, SYM_UR_Stats_Menu, SYM_UR_BatTendencies2_Menu,
                          SYM_UR_BatTendencies2a_Menu, SYM_UR_PitchTendencies2_Menu, SYM_UR_PitchTendencies2a_Menu}))
    ListView_UseUserAccessors(s);
  if (ListView_IsKind(k, {SYM_Trny_PickTeam_Menu, SYM_Season_PickTeams_Menu, SYM_Franchise_PickTeam_Menu,
                          SYM_Rosters_CPAppearance_Menu, SYM_CreatePlayerAppearance_Menu})) {
    // Slots 0 and 2 have their own text and layout. Slot 1 matches neither branch and keeps what
    // it came with, but still gets the team accessors and loses the row highlight below.
    if (n == 0) {
      s->text = Info_TeamHistoryText;
      s->columns = gTeamSelectColumns;
      UseLayout(s, &gPickTeamLayout0, 0);
    } else if (n == 2) {
      s->text = Info_TeamFieldsText;
      UseLayout(s, &gPickTeamLayout2, 0);
    }
    ListView_UseTeamAccessors(s);
    s->rowHighlight = 0;
  }
  if (ListView_IsKind(k, {SYM_Trny_Rosters_Menu, SYM_Season_Rosters_Menu, SYM_Franchise_Rosters_Menu}))
    s->cycle = &gRosterCycle;
  // The first index is 1 while payroll is active, the second is 0 for slot 0 and 1 for the others.
  // Slot 2 with payroll active therefore takes gTradeCycles[1][1], the budget columns with the
  // side lists' index.
  if (ListView_IsKind(k, {SYM_Season_TradeRoster_Menu, SYM_Franchise_TradeRoster_Menu}))
    s->cycle = &gTradeCycles[Payroll_IsActive() ? 1 : 0][n == 0 ? 0 : 1];
  if (k == SYM_Franchise_TeamBudget_Menu) s->layout = n == 0 ? &gBudgetLayout0 : &gBudgetSideLayout;
  if (ListView_IsKind(k, {SYM_Season_PitcherRotation_Menu, SYM_Franchise_PitcherRotation_Menu,
                          SYM_Trny_PitcherRotation_Menu})) {
    s->cycle = &gRotationCycle;
    s->colour = Info_ColourRotation;
  }
  const bool teamAwards = ListView_IsKind(k, {SYM_Franchise_TeamAwardsBackOnly_Menu, SYM_Franchise_TeamAwards_Menu});
  if (teamAwards || ListView_IsKind(k, {SYM_Franchise_IndividualAwardsNoBack_Menu, SYM_Season_IndividualAwards_Menu,
                                        SYM_Franchise_IndividualAwards_Menu})) {
    // Team and individual awards differ only in slot 0, which also keeps its argument; the other
    // slots share one layout with the argument set to 0.
    if (n == 0)
      s->layout = teamAwards ? &gTeamAwardsLayout0 : &gAwardsLayout0;
    else
      UseLayout(s, &gAwardsSideLayout, 0);
  }
  if (ListView_IsKind(k, {SYM_Season_Sub3_Menu, SYM_Season_Sub4_Menu, SYM_Season_Sub5_Menu, SYM_Franchise_Sub3_Menu,
                          SYM_Franchise_Sub4_Menu, SYM_Franchise_Sub5_Menu})) {
    if (n == 0) {
      s->columns = gDepthChartColumns;
      s->layout = &gDepthOrderLayout;
    } else if (n == 1) {
      s->layout = &gDepthBackupLayout;  // the screen lists the backups
    } else {
      // Slots from 2 up get a whole new query. No count is passed with the array, so QUERY_END has
      // to stay last. Position 1 is the pitchers', so they are left out of the bench.
      const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), s->team}, {199, 0}, {QUERY_NOT_YET_USED, 0},
                             {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
      ListView_CopyQuery(s, q);
      s->layout = &gDepthBenchLayout;
    }
  }
  if (ListView_IsKind(k, {SYM_Season_Sub2_Menu, SYM_Trny_Sub2_Menu, SYM_Franchise_Sub2_Menu})) {
    StatsDB_SortByField(StatField::POSITION);
    s->cycle = &gBenchCycle;
  }
  if (ListView_IsKind(k, {SYM_Season_Sub1_Menu, SYM_Trny_Sub1_Menu, SYM_Franchise_Sub1_Menu})) s->cycle = &gOrderCycle;
  if (ListView_IsKind(k, {SYM_Franchise_Resign_Offer, SYM_Franchise_Offer_Setup})) {
    s->text = Info_ContractOfferText;
    if (n == 0) {
      s->cycle = &gHitterOfferCycle;
      s->layout = &gOfferLayout0;
      s->rowHighlight = 0;
    } else {
      s->layout = &gOfferSideLayout;
    }
  }
  if (ListView_IsKind(k, {SYM_Season_UserDraft_Menu, SYM_Franchise_RookieDraft_Menu, SYM_Franchise_Draft_Menu})) {
    s->page = 1;
    // A nonzero draft kind asks for team -1, kind 0 for team -3. Field 199 is 1 here, where the
    // bench and pre-game queries use 0.
    const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), Draft_GetKind() ? -1 : -3}, {199, 1}, {QUERY_END, 0}};
    ListView_CopyQuery(s, q);
    if (n == 0) {
      StatsDB_SortByField(static_cast<StatField>(33));
      s->view = 0;
      s->columns = gDraftColumns;
    } else if (n == 1 || n == 2) {
      // Slot 1 becomes side word 0 and slot 2 side word 1. This is what still tells the two apart
      // once the slot number is cleared.
      s->sideWord = n - 1;
      s->columns = gDraftSideColumns;
      // A second adjustment of this slot, without its number being set again, would take the n ==
      // 0 branch and give it the main draft list's columns.
      s->slotNumber = 0;  // both side lists answer as the first
      s->noCursor = 1;
      s->noColumnBar = 1;
    }
  }
  if (ListView_IsKind(k, {SYM_PreGameSub2_Menu, SYM_PreGameSub_Menu})) {
    const StatQuery q[] = {{static_cast<u16>(StatField::GAME_SIDE), 0}, {199, 0}, {QUERY_NOT_IN_LINEUP, 0}, {QUERY_END, 0}};
    ListView_CopyQuery(s, q);
    s->text = Info_PregameLineupText;
    s->noCursor = 1;
    if (n <= 1) {
      s->layout = &gPregameOrderLayout;
      s->columns = gLineupCardColumns;
    } else {
      s->layout = &gPregameBenchLayout;
    }
    // The sort call names a field and no slot, so only the first list asks for it.
    if (n == 0) StatsDB_SortByField(StatField::POSITION);
  }
  if (ListView_IsKind(k, {SYM_Trny_League_Leaders_Menu, SYM_Season_LeagueLeaders_Menu, SYM_Franchise_LeagueLeaders_Menu}))
    s->sortColumn = 3;
  if (k == SYM_Franchise_Player_Progress_Menu) ListView_SetTerm(s, static_cast<u16>(StatField::TEAM), Franchise_GetUserTeam());
  if (ListView_IsKind(k, {SYM_Franchise_TrainingResults_Menu, SYM_Franchise_Player_Performance_Menu})) {
    const bool training = k == SYM_Franchise_TrainingResults_Menu;
    s->text = training ? Info_TrainingResultsText : Info_PerformanceText;
    if (n == 0) {
      s->columns = training ? gTrainingColumns : gPerformanceColumns;
      s->layout = training ? &gTrainingLayout : &gPerformanceLayout;
    } else {
      s->columns = gPlayerCardColumns;
      UseLayout(s, &gPlayerCardRowLayout, 0);
    }
  }
  if (ListView_IsKind(k, {SYM_Season_PlayerStats_Menu, SYM_Franchise_PlayerStats_Menu})) {
    // Both conditions must hold, and the date mark is not asked for without a season record. Text
    // and cycle switch together on this flag, since last season's columns need the matching text
    // callback.
    const bool over = Franchise_GetSeasonRecord() && Franchise_HasReachedDateMark();
    s->text = over ? Info_SeasonLinesText : Info_PlayerStatsText;
    s->cycle = over ? &gLastSeasonCycle : &gPlayerStatsCycle;
    s->layout = &gDefaultListLayout;
  }
  if (k == SYM_TeamSelect1_Menu) {
    if (n != 0) s->layout = &gTeamSelectSideLayout;
    ListView_UseTeamAccessors(s);
    s->noCursor = 1;
  }
}

// A kind added here without a branch of its own in ListView_AdjustPlayerCard falls to that
// method's final else in slot 0 and is shown with the text layout.
bool ListView_IsPlayerCardKind(u16 k) {
  return ListView_IsKind(k, {SYM_Player_Card_Scouting_Menu, SYM_Player_Card_BatStats_Menu, SYM_Player_Card_PitchStats_Menu,
                             SYM_Player_Card_Defense_Menu, SYM_Player_Card_PitchRatings_Menu,
                             SYM_Player_Card_BatRatings_Menu});
}

// The player card's tables by slot: ratings, fielding or yearly lines in
// slot 0, the other ratings in slots 1 and 2; the cards' text lists take a
// run-time column list from their screen.
void ListView_AdjustPlayerCard(ListSlot* s, u16 k) {
  const i32 n = s->slotNumber;
  if (n == 0) {
    if (k == SYM_Player_Card_PitchRatings_Menu) {
      s->columns = gCardPitchRatingColumns;
      UseLayout(s, &gCardRatingsLayout, 0);
    } else if (k == SYM_Player_Card_BatRatings_Menu) {
      s->columns = gCardBatRatingColumns;
      UseLayout(s, &gCardRatingsLayout, 0);
      s->rowHighlight = 0;
    } else if (k == SYM_Player_Card_Defense_Menu) {
      s->columns = gCardDefenseColumns;
      UseLayout(s, &gCardDefenseLayout, 0);
      s->rowHighlight = 0;
    } else if (k == SYM_Player_Card_PitchStats_Menu) {
      s->columns = gCardPitchStatColumns;
      s->layout = &gCardStatsLayout;
    } else if (k == SYM_Player_Card_BatStats_Menu) {
      s->columns = gCardBatStatColumns;
      s->layout = &gCardStatsLayout;
    } else {
      UseLayout(s, &gCardTextLayout, 0);
      s->rowHighlight = 0;
    }
    // Slot 0 leaves before the reset at the end, so the two statistics cards, which set only the
    // layout, keep their argument.
    return;
  }
  // Each ratings card moves on one table per slot: the pitching card shows pitching, batting, then
  // fielding ratings in slots 0 to 2, the batting card batting, then fielding in slots 0 and 1.
  if (n == 1) {
    if (k == SYM_Player_Card_PitchRatings_Menu) {
      s->columns = gCardBatRatingColumns;
    } else if (k == SYM_Player_Card_BatRatings_Menu) {
      s->columns = gCardFieldingColumns;
    } else {
      s->layout = &gCardTextLayout;
      s->rowHighlight = 0;
    }
  } else if (n == 2) {
    if (k == SYM_Player_Card_PitchRatings_Menu)
      s->columns = gCardFieldingColumns;
    else
      s->rowHighlight = 0;
  }
  // Reached by every slot but 0, including slots above 2, for which nothing else changes.
  s->argument = 0;
}

