// The franchise's menus between two seasons: the end-of-season main menu
// with the general manager's yearly contract step, the three off-season
// menus (re-signing and coaches; the way to the rookie draft; free
// agency), free agency's main menu, and the training results page that
// starts the next season.
#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "franchise/career_menus.h"
#include "franchise/career_menus_local.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner_goals.h"
#include "franchise/prompts.h"
#include "franchise/rollover.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "roster/roster_check.h"
#include "save/savegame.h"
#include "screens/listview.h"
#include "season/season.h"

namespace {

constexpr i32 kStaffPosts = 5;  // manager, batting coach, pitching coach, minor-league manager, scout
constexpr i32 kScoutPost = 4;
// Entry n belongs to row n of list 0 on the training results page, so the order of this table
// decides whose progress each arrow shows.
constexpr i32 kArrows = 8;
constexpr u16 kArrowLoops[kArrows] = {SYM_Progress_Arrow1, SYM_Progress_Arrow2, SYM_Progress_Arrow3,
                                      SYM_Progress_Arrow4, SYM_Progress_Arrow5, SYM_Progress_Arrow6,
                                      SYM_Progress_Arrow7, SYM_Progress_Arrow8};

bool Active() { return GMCareer_IsActive() != 0; }

// Handles the two buttons shared by the end-of-season menu and the first off-season menu. Null
// means that neither was pressed, so a caller can return the result unchanged.
void* SaveOrQuit(const ScreenMessage& m) {
  if (CareerMenus_IsButton(m, SYM_Franchise_Save_Btn)) {
    Screen_GotoMenu(nullptr, CareerMenus_SaveMenu());
    return CareerMenus_Consume();
  }
  if (CareerMenus_IsButton(m, SYM_Franchise_Quit_Btn)) {
    CareerMenus_BackOut();
    return CareerMenus_Consume();
  }
  return nullptr;
}

// The scout's post counts only while scouting is active: with scouting off, a club whose other
// four posts are filled has no vacancy, even if it has no scout.
bool AnyPostVacant(i32 team) {
  for (i32 post = 0; post < kStaffPosts; ++post) {
    if (post == kScoutPost && !Scout_IsScoutingActive()) continue;
    if (!Staff_GetTeamCoach(team, post)) return true;
  }
  return false;
}

// Reads at most 16 bytes of the name, so a name that fills its field without a terminator is not
// overrun. Without a team record the request stays unanswered.
void* TeamName() {
  const u8* team = TeamDB_GetTeam(Franchise_GetUserTeam());
  if (!team) return nullptr;
  char text[24];
  std::snprintf(text, sizeof text, "%.16s", reinterpret_cast<const char*>(team + TR_NAME));
  return Screen_ReplyText(text);
}

}  // namespace

// Vacancies are filled before the draft menu opens, so the clubs enter the draft with their staff
// in place. The argument is 0 when the user's own posts are already full and 1 when the automatic
// hire may fill them too.
void CareerMenus_GotoDraft(int includeUserTeam) {
  Staff_FillVacancies(includeUserTeam);
  Screen_GotoMenu(nullptr, SYM_Franchise_Draft_Summary_Menu);
}

void* CareerMenus_EndOfSeason(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: {
      Screen_ResetMenuStack();
      // The season's current day is overwritten with the career's news date. This needs both
      // records and is skipped when either is missing.
      if (u8* season = Season_GetRecord())
        if (const u8* date = GMCareer_GetNewsDate()) std::memcpy(season + SEASON_TODAY, date, SEASON_DATE_SIZE);
      u8* r = GMCareer_GetRecord();
      // The contract step waits while an owner goal is reported as completed or failed. The year
      // is not stamped on this path, so a later start of this screen can still run the step.
      if (!Active() || !r || OwnerGoal_CheckCompleted(0) || OwnerGoal_CheckFailed(0)) return nullptr;
      const i32 year = Franchise_GetYear();
      // The stored year limits the step to one run per franchise year, however often the menu
      // starts. With 2005 stored and 2006 current, 2006 is written and the step runs; the next
      // start finds 2006 and skips it.
      if (static_cast<i32>(ReadLE32(r + GMC_CONTRACT_REVIEW_YEAR)) != year) {
        // Stamped before the call, so the year already counts as reviewed while the step runs.
        WriteLE32(r + GMC_CONTRACT_REVIEW_YEAR, static_cast<u32>(year));
        GMCareer_YearlyContractStep();
      }
      return nullptr;
    }
    case SYM_advanceButton: return SaveOrQuit(m);
    // Back is swallowed here: the player leaves this menu only through its buttons.
    case SYM_BackButton: return CareerMenus_Consume();
    case SYM_endOfScreen: SaveGame_MarkDirty(); return nullptr;
    default: return nullptr;
  }
}

void* CareerMenus_OffSeason0(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      Screen_ResetMenuStack();
      Shell_SetMenuSoundMask(6);
      return nullptr;
    case SYM_advanceButton: return SaveOrQuit(m);
    case SYM_BackButton: return CareerMenus_Consume();
    case SYM_endOfScreen:
      // The news ring is reset as this screen ends; the other menus in this file leave it alone.
      News_ResetRing();
      SaveGame_MarkDirty();
      return nullptr;
    default: return nullptr;
  }
}

// Back and the quit button both leave through the same back-out. Kinds that the switch does not
// return from fall through to the button tests below it.
void* CareerMenus_OffSeason1(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: CareerMenus_ResetAndSide(); return nullptr;
    case SYM_BackButton: CareerMenus_BackOut(); return CareerMenus_Consume();
    case SYM_endOfScreen: SaveGame_MarkDirty(); return nullptr;
    default: break;
  }
  if (CareerMenus_IsButton(m, SYM_Franchise_Quit_Btn)) {
    CareerMenus_BackOut();
    return CareerMenus_Consume();
  }
  if (CareerMenus_IsButton(m, SYM_Franchise_GotoDraft_Btn)) {
    // Three outcomes: with no vacancy the draft opens and the user's club is left out of the
    // hiring; with a vacancy and automatic hiring on, the user's club is included; otherwise only
    // a prompt appears and the menu stays.
    if (!AnyPostVacant(Franchise_GetUserTeam()))
      CareerMenus_GotoDraft(0);
    else if (GMCareer_GetStaffAutoHire())
      CareerMenus_GotoDraft(1);
    else
      CareerMenus_Say(Prompt_StaffIncomplete);
    return CareerMenus_Consume();
  }
  return nullptr;
}

void* CareerMenus_OffSeason2(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: CareerMenus_ResetAndSide(); return nullptr;
    case SYM_advanceButton:
      if (m.argument == SYM_Franchise_FreeAgent_Btn) {
        // With a general manager's career active, free agency has its own main menu; without one
        // the button goes straight to the free-agent draft.
        Screen_GotoMenu(nullptr, Active() ? SYM_GM_FreeAgentMain_Menu : SYM_Franchise_FreeAgentDraft_Menu);
        return CareerMenus_Consume();
      }
      if (m.argument == SYM_Franchise_Quit_Btn) {
        CareerMenus_BackOut();
        return CareerMenus_Consume();
      }
      return nullptr;
    case SYM_BackButton: return CareerMenus_Consume();
    case SYM_endOfScreen: SaveGame_MarkDirty(); return nullptr;
    default: return nullptr;
  }
}

// Unlike the off-season menus before it, this one asks before quitting instead of backing out at
// once. Back does nothing but consume the message.
void* CareerMenus_FreeAgentMain(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: CareerMenus_ResetAndSide(); return nullptr;
    case SYM_BackButton: return CareerMenus_Consume();
    case SYM_endOfScreen: SaveGame_MarkDirty(); return nullptr;
    default: break;
  }
  if (CareerMenus_IsButton(m, SYM_Franchise_Quit_Btn)) {
    CareerMenus_Ask(Prompt_LoseChanges);
    return CareerMenus_Consume();
  }
  if (CareerMenus_IsButton(m, SYM_Franchise_Begin_Btn)) {
    // The checks run in order: the signing period must be over before the roster is judged, since
    // signings can still change it. Only a valid major-league roster lets the player go on to the
    // training results.
    if (!FreeAgent_IsPeriodOver())
      CareerMenus_Say(Prompt_FinishFreeAgency);
    else if (!Roster_IsMajorRosterValid(Franchise_GetUserTeam()))
      CareerMenus_Ask(RosterPrompt_FixBeforeRegularSeason);
    else
      Screen_GotoMenu(nullptr, SYM_Franchise_TrainingResults_Menu);
    return CareerMenus_Consume();
  }
  return nullptr;
}

// The lists are opened on the first frame, before the data requests read them. List 0 supplies the
// arrows, the portrait and the text.
void* CareerMenus_TrainingResults(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      Screen_ResetMenuStack();
      ListView_Open(0, m.menu, 0);
      ListView_Open(1, m.menu, 0);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(6); return nullptr;
    // The position of the arrow in the table is the row to read: SYM_Progress_Arrow3 is entry 2
    // and so gets the frame for item 2 of list 0.
    case SYM_intDataRequest:
      for (i32 n = 0; n < kArrows; ++n)
        if (m.object == kArrowLoops[n] && ListView_CountRows(0) >= 0)
          return Screen_ReplyInt(
              GMCareer_ProgressArrowFrame(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, n))));
      return nullptr;
    case SYM_spriteInfoRequest:
      // The portrait is drawn into the object that the message carries, so a request without one
      // is skipped. The player is the one under the list's cursor.
      if (m.object != SYM_PlayerPicture1_Rect || !m.reply) return nullptr;
      Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), ListView_GetItem(0, ListView_GetCursorRow(0)));
      return nullptr;
    case SYM_stringDataRequest: {
      if (m.object == SYM_TeamName_Field) return TeamName();
      if (m.object != SYM_StatsTopA_Field) return nullptr;
      // Static, so the text outlives this call; the next request overwrites it. Clearing the first
      // byte keeps an old text from showing if nothing is written.
      static char cell[2048];
      cell[0] = 0;
      ListView_GenericFieldText(cell, sizeof cell, 0, m.object);
      return Screen_ReplyText(cell);
    }
    case SYM_advanceButton:
    case SYM_actionButton:
      // The free-agency period is closed before the main menu is entered, and the season-start
      // progress prompt comes last, after the menu switch. Both the advance and the action button
      // take this path.
      FreeAgent_EndPeriod();
      Screen_GotoMenu(nullptr, GMCareer_GetMainMenu());
      CareerMenus_Progress(Prompt_SeasonStart);
      return CareerMenus_Consume();
    case SYM_BackButton: return CareerMenus_Consume();
    default: return nullptr;
  }
}
