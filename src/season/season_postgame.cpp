// The booking of every finished season game, in one fixed order, and the
// menu the front end shows after a season game.
#include <algorithm>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/season_books.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/season_games_roster.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_record.h"
#include "season/season_shell.h"
#include "league/neighbours.h"

namespace {

// Books a finished season game and picks the menu that follows it. Season_AfterGameMenu either
// hands the game to the playoffs or passes the selected schedule entry to
// Season_ProcessGameResult, which moves the date on, books both clubs, stores the runs and then
// settles clinch marks, season end, owner events and sweep news. The runs come from the game
// statistics, so these must still hold this game when the booking runs. The flag
// gSeasonDay.seasonOverPending links the two: the booking raises it at the end of the regular
// season and the menu choice lowers it.
bool IsAllStarGame(const u8* entry) {
  return entry[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_NL || entry[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_AL;
}

// A missing team reads as 0, so it has no streak, games or decisions and fails the tests below
// without a null check at each call.
i32 I16(const u8* team, u32 at) { return team ? static_cast<i16>(ReadLE16(team + at)) : 0; }

// The user's team of the sweep news and owner events: the franchise's own
// club, or in a season any user-run club.
bool IsUsersTeam(i32 team) {
  if (Franchise_IsActive()) return team == Franchise_GetUserTeam();
  return Season_GetUserSlotOfTeam(team) >= 0;
}

// Adds one to the 32-bit counter at this offset of the career record; without a career nothing is
// written.
void AddCareerCount(u32 at) {
  if (u8* career = Franchise_GetCareerRecord()) WriteLE32(career + at, ReadLE32(career + at) + 1);
}

// Three- and four-game sweeps make the news; any sweep of or by the user's
// team moves the owner.
void BookSweep(const u8* entry, i32 visitors, i32 home) {
  i32 game = 0;
  // Only the last game of a series goes on: game 3 of 3 passes, game 2 of 3 returns.
  const i32 length = Schedule_GetSeriesInfo(visitors, home, entry, &game);
  if (length < 3 || game != length) return;
  i32 sweeper = -1;
  // A winning streak at least as long as the series means the club won all of it: a streak of 5
  // after three games is a sweep, a streak of 2 is not. The streak must already count this game,
  // so the sides are booked before this runs.
  if (I16(TeamDB_GetTeam(home), TR_STREAK) >= length) sweeper = home;
  else if (I16(TeamDB_GetTeam(visitors), TR_STREAK) >= length) sweeper = visitors;
  if (sweeper < 0) return;
  const i32 swept = sweeper == home ? visitors : home;
  if (length == 3 || length == 4) {
    // The first kind is used only when the user's team was swept, and then names the swept club
    // first. A sweep by the user's team gets the ordinary kind, with the sweeper first.
    const i32 userKind = length == 3 ? 113 : 114, otherKind = length == 3 ? 111 : 112;
    if (IsUsersTeam(swept)) Franchise_AddNewsEntry(userKind, entry, swept, sweeper);
    else Franchise_AddNewsEntry(otherKind, entry, sweeper, swept);
  }
  if (!GMCareer_IsActive()) return;
  const i32 user = Franchise_GetUserTeam();
  if (user != visitors && user != home) return;
  const u8* a = TeamDB_GetTeam(visitors);
  const u8* b = TeamDB_GetTeam(home);
  const bool division = a && b && a[TR_LEAGUE] == b[TR_LEAGUE] && a[TR_DIVISION] == b[TR_DIVISION];
  const bool userSwept = sweeper == user;
  // Events 23 and 24 are a sweep by and of the user's team within its division, 25 and 26 the same
  // outside it. Series of five or more games make no news but still get here.
  GMCareer_OnOwnerEvent(division ? (userSwept ? 23 : 24) : (userSwept ? 25 : 26), 0);
}

}  // namespace

void Season_ProcessGameResult(u8* entry, const u8* date, int played) {
  u8* record = Season_GetRecord();
  if (!record || !entry) return;
  const i32 visitors = entry[SCHEDULE_VISITOR_TEAM], home = entry[SCHEDULE_HOME_TEAM];
  const bool allStar = IsAllStarGame(entry);
  Season_AdvanceDate(date);
  if (Franchise_IsActive() && Staff_IsCoachingEnabled()) {
    const i32 user = Franchise_GetUserTeam();
    // The ratings step after every second game of the user's club: a count of 80 steps them, 81
    // does not. The count is read before this game's sides are booked.
    if ((user == visitors || user == home) && I16(TeamDB_GetTeam(user), TR_GAMES) % 2 == 0)
      Staff_StepRatingsTowardTargets();
  }
  if (GStats_IsGameOver() && !allStar) {
    Season_AfterGameSide(0, date, played);
    Season_AfterGameSide(1, date, played);
    Payroll_BookGame(visitors);
    Payroll_BookGame(home);
    for (const i32 team : {visitors, home}) {
      const u8* t = TeamDB_GetTeam(team);
      const i32 decided = I16(t, TR_WINS) + I16(t, TR_LOSSES);
      // Reviews fall at 30, 60, 90, 120 and 150 decisions. The lower bound keeps out a club with
      // none, since 0 also divides by 30.
      if (decided >= 26 && decided % 30 == 0) Payroll_ReviewFanInterest(team);
    }
  }
  // From the stored last regular day on, the playoffs take the game and none of the steps below
  // run.
  if (Calendar_DateKey(date) >= Calendar_DateKey(record + SEASON_LAST_REGULAR_DAY)) {
    Playoffs_RecordGame(1);
    return;
  }
  const i32 visitorRuns = GStats_GetTeamRuns(0), homeRuns = GStats_GetTeamRuns(1);
  // The cap keeps the byte positive when it is read back as signed, as the simulation box does:
  // 130 would come back as -126.
  entry[SCHEDULE_VISITOR_RUNS] = static_cast<u8>(std::min(visitorRuns, 127));
  entry[SCHEDULE_HOME_RUNS] = static_cast<u8>(std::min(homeRuns, 127));
  if (allStar) {
    const i32 winner = homeRuns > visitorRuns ? home : visitors;
    const i32 national = winner == ALLSTAR_TEAM_NL ? 1 : 0;
    Franchise_AddNewsEntry(104, record + SEASON_TODAY, nullptr, national);
    Season_SetHomeFieldLeague(record, national);
    return;
  }
  Standings_UpdateClinchMark(home);
  Standings_UpdateClinchMark(visitors);
  // No unplayed game left in the regular season (the count of unplayed
  // games is 0 exactly when the window's first unplayed game is none).
  if (!Schedule_FindGameInWindow(record + SEASON_OPENING_DAY, record + SEASON_LAST_REGULAR_DAY, nullptr, 1, 1)) {
    // One result can settle the place of clubs that did not play, so all 30 are marked again.
    for (i32 t = 0; t < 30; ++t) Standings_UpdateClinchMark(t);
    // The pending flag keeps the season from being ended a second time before Season_AfterGameMenu
    // clears it.
    if (!gSeasonDay.seasonOverPending) {
      Season_EndRegularSeason();
      gSeasonDay.seasonOverPending = 1;
    }
  } else {
    // Each club gets the margin from its own side: a 5-3 home win passes 2 for the home club and
    // -2 for the visitors.
    CpuGM_AfterGame(home, homeRuns - visitorRuns);
    CpuGM_AfterGame(visitors, visitorRuns - homeRuns);
    const SeasonSettings* settings = Season_Settings(record);
    for (const i32 team : {home, visitors}) {
      if (Season_GetUserSlotOfTeam(team) < 0) continue;
      if (settings->lineupManagement) RosterAI_AutoLineups(team, 1);
      if (settings->rotationManagement) RosterAI_BuildRotation(0, team, team);
    }
  }
  if (GMCareer_IsActive()) {
    const i32 user = Franchise_GetUserTeam();
    if (user == visitors || user == home) {
      OwnerGoal_CheckCompleted(0);
      OwnerGoal_CheckFailed(0);
      OwnerGoal_OfferSeriesGoal(entry);
      OwnerGoal_CheckSpendingWarning();
      const bool won = user == home ? homeRuns > visitorRuns : visitorRuns > homeRuns;
      GMCareer_OnOwnerEvent(won ? 21 : 22, 0);
      AddCareerCount(won ? GMC_JOB_WINS : GMC_JOB_LOSSES);
    }
  }
  BookSweep(entry, visitors, home);
}

i32 Season_AfterGameMenu(int played) {
  u8* record = Season_GetRecord();
  if (Franchise_HasReachedDateMark()) {
    i32 menu = Playoffs_RecordGame(played);
    // The box is offered only while no playoff series is current, but the flag is cleared either
    // way, so it comes up once.
    if (gSeasonDay.seasonOverPending) {
      const u8* playoffs = Playoffs_GetRecord();
      if (!playoffs || Playoffs_GetCurrentSeriesIndex() < 0)
        DMV_ShowDialog(SYM_Season_PrePost_Menu, SYM_dialog_choice, Season_PrePostCallback);
      gSeasonDay.seasonOverPending = 0;
    }
    if (menu == SYM_Trny_Play_Menu) {
      // The career is tested before the franchise, so its menu wins when both are active.
      if (GMCareer_IsActive()) menu = SYM_GM_MainPost_Menu;
      else if (Franchise_IsActive()) menu = SYM_Franchise_MainPost_Menu;
      else menu = SYM_Season_MainPost_Menu;
    }
    return menu;
  }
  // Without a played game nothing is booked and the user just returns to the schedule.
  if (played && record)
    Season_ProcessGameResult(Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SELECTED_GAME)),
                             record + SEASON_TODAY, 1);
  return Franchise_IsActive() ? SYM_Franchise_Schedule_Menu : SYM_Season_Schedule_Menu;
}

void Season_StartSelectedGame() {
  u8* record = Season_GetRecord();
  if (record) Season_SetUpSelectedGame(Season_GetReferencedEntry(record, ReadLE32(record + SEASON_SELECTED_GAME)));
  gSeasonDay.loopState = 0;
}

int Season_PrePostCallback(int event, int, char*) {
  // Any answer leads on, as the chosen value is not looked at.
  if (event != 3) return 0;
  if (Franchise_IsActive()) {
    GMCareer_UpdateRatingStats();
    Screen_GotoMenu(nullptr, SYM_Franchise_Manager_Summary_Menu);
  } else {
    Screen_GotoMenu(nullptr, SYM_Season_MainPost_Menu);
  }
  return 0;
}
