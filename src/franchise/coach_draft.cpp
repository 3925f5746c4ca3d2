// The coach draft: its data under a heap mark of its own, the rounds and
// their drawn orders, the computer's pick, the whole draft without a
// screen, and the coach draft screen with its pick display.
#include "franchise/coach_draft.h"

#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_lists.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "season/career_season_standin.h"
#include "season/season.h"

namespace {

// The running draft's data (COACH_DRAFT_SIZE bytes in the game heap above
// the draft's mark), null when none; the last pick for the display.
u8* sDraft = nullptr;
// The pool's mark depth with the draft's mark pushed: the mark is popped
// only while it is still there (leaving the game mode drops the franchise's
// heap blocks, the draft's with them).
int sDraftMarkDepth = 0;
// The bottom of the draft's mark. The depth alone could match a different mark pushed later at the
// same level, so both are compared before popping.
std::uintptr_t sDraftMarkBottom = 0;
// Points at the coach's own record and is not owned. It is set with each successful pick and
// cleared when a draft is set up or the display gets event 3.
u8* sLastPick = nullptr;
i32 sLastPickTeam = -1;
// Set once the display has written its text and cleared after a computer pick, so the timer waits
// until the new pick has been put into words.
int sTextShown = 0;

// Word and SetWord need a running draft: sDraft is not tested here, so callers test it or have
// just set it up.
i32 Word(u32 at) { return static_cast<i32>(ReadLE32(sDraft + at)); }
void SetWord(u32 at, i32 v) { WriteLE32(sDraft + at, static_cast<u32>(v)); }
// Rounds count from 1 and picks from 0. Round 2, pick 5 is word 30 * 1 + 5 = 35, at CDD_ORDER +
// 140; round 0 has no row.
u32 OrderAt(i32 round, i32 pick) { return CDD_ORDER + 4u * static_cast<u32>(30 * (round - 1) + pick); }

bool Coaching() { return Staff_IsCoachingEnabled() != 0; }
bool Scouting() { return Scout_IsScoutingActive() != 0; }

// Any non-null address marks a user slot the screen skips.
u8* FilledMarker() { return const_cast<u8*>(Staff_GetBlankCoach()); }

void NewRoundOrder(i32 round) {
  // Two separate statements fix the order of the draws; as arguments of one call they could be
  // evaluated in either order and give another draft from the same seed.
  const f32 u1 = Rand_Float(&gRandSecond);
  const f32 u2 = Rand_Float(&gRandSecond);
  i32 order[30];
  Staff_DrawRoundOrder(u1, u2, order);
  for (i32 i = 0; i < 30; ++i) SetWord(OrderAt(round, i), order[i]);
}

// One advance without passing over complete staffs.
i32 StepOnce(bool* over) {
  // Returns 1 when this step opened a round. After set-up the pick is 30, so the first step gives
  // 31, wraps to pick 0 and raises the round.
  i32 pick = Word(CDD_PICK) + 1;
  i32 newRound = 0;
  if (pick >= 30) {
    pick = 0;
    const i32 round = Word(CDD_ROUND) + 1;
    SetWord(CDD_ROUND, round);
    // Past the last round no order is drawn and the club on the clock is left as it was. The round
    // stays at the end value, which the callers test.
    if (round >= COACH_DRAFT_OVER) {
      SetWord(CDD_PICK, 0);
      *over = true;
      return 0;
    }
    NewRoundOrder(round);
    newRound = 1;
  }
  SetWord(CDD_PICK, pick);
  // The round and its order must already be stored, because the club is looked up through both.
  SetWord(CDD_ON_CLOCK, Word(OrderAt(Word(CDD_ROUND), pick)));
  return newRound;
}

void LogPick(const u8* coach, i32 team) {
  if (!coach) return;
  Franchise_Log("franchise coach-draft round=%d team=%d coach=%d", sDraft ? Word(CDD_ROUND) : 0, team,
                static_cast<i16>(ReadLE16(coach + COACH_ID)));
}

// The user's pick of the coach under the list's cursor.
u8* CoachUnderCursor() {
  const u8* item = ListView_GetItem(0, ListView_GetCursorRow(0));
  return const_cast<u8*>(item);
}
// The coach the open question is about, fixed when the action button is pressed. The text and the
// answer both use it, so they speak of the same coach.
u8* sAsked = nullptr;

int DraftAnswer(int event, int value, char* text) {
  if (event == 4 && text && sAsked) {
    // One byte longer than the stored name and zeroed, so a name that fills its field is still
    // terminated.
    char name[COACH_NAME_SIZE + 1] = {};
    std::memcpy(name, sAsked, COACH_NAME_SIZE);
    Str_Format(text, 256, "Would you like to draft %s?", name);
  } else if (event == 3 && value == 1 && sAsked && sDraft) {
    const i32 user = Franchise_GetUserTeam();
    Staff_AssignToTeam(sAsked, user);
    sLastPick = sAsked;
    sLastPickTeam = user;
    LogPick(sAsked, user);
    // The display reports this pick and its timer then moves the draft on, so the draft is not
    // advanced here.
    DMV_ShowDialog(SYM_Coach_AIDraft, SYM_dialog_vmu, Staff_PickDisplayCallback);
    // Moves the list on to a role that the user still has to fill.
    Staff_StepRolePage(1);
  }
  return 0;
}

int AutoDraftAnswer(int event, int value, char*) {
  if (event == 3 && value == 1 && sDraft) {
    // Stays set until the next set-up, so the display no longer stops at a user's turn. The club
    // now on the clock is picked for at once, because the display advances before it picks and
    // would pass it over.
    SetWord(CDD_AUTO, 1);
    Staff_ComputerPick();
    DMV_ShowDialog(SYM_Coach_AIDraft, SYM_dialog_vmu, Staff_PickDisplayCallback);
  }
  return 0;
}

int IntroAnswer(int event, int, char*) {
  if (event == 3) DMV_ShowDialog(SYM_Coach_AIDraft, SYM_dialog_vmu, Staff_PickDisplayCallback);
  return 0;
}

// Event 4 writes the text and event 3 opens the next box: the introduction in the first season,
// otherwise the pick display. The points stay 0 when the user's club has no record.
int BudgetAnswer(int event, int, char* text) {
  if (event == 4 && text) {
    const i32 user = Franchise_GetUserTeam();
    const u8* team = TeamDB_GetTeam(user);
    i32 points = 0;
    if (team) {
      // In a first season with a draft order option above 0 the points are the club's stored
      // budget itself, not the balance that payroll works out.
      if (Franchise_IsFirstSeason() && Season_GetDraftOrderOption() > 0)
        points = static_cast<i16>(ReadLE16(team + TR_BUDGET));
      else
        points = Payroll_GetBudgetBalance(team, 0);
    }
    Str_Format(text, 256, "You have %d budget points available", points);
  } else if (event == 3) {
    if (Franchise_IsFirstSeason())
      DMV_ShowDialog(SYM_Intro_CoachDraft, SYM_dialog_choice, IntroAnswer);
    else
      DMV_ShowDialog(SYM_Coach_AIDraft, SYM_dialog_vmu, Staff_PickDisplayCallback);
  }
  return 0;
}

void ReleaseDraftData();

// The quit question's answer: yes lets the draft's data go before the shell
// leaves the game mode and drops its own mark, so the marks balance.
int QuitAnswer(int event, int value, char* text) {
  if (event == 3 && value == 1) ReleaseDraftData();
  return Shell_KillGameAnswer(event, value, text);
}

}  // namespace

void Staff_DrawRoundOrder(f32 u1, f32 u2, i32 order[30]) {
  // The walk of the residues modulo 31 that skips 30. A draw of exactly 1.0
  // would start at 30: the start is clamped to 29.
  i32 start = static_cast<i32>(30.0f * u1);
  if (start > 29) start = 29;
  if (start < 0) start = 0;
  // The step is kept within 1 to 30. As 31 is prime, such a step meets each residue once before
  // repeating, and leaving out 30 gives each of the 30 clubs one pick. With u1 = u2 = 0.5 the
  // start and the step are both 15, and the order begins 15, 14, 29, 13, 28.
  i32 step = static_cast<i32>(1.0f + 29.0f * u2);
  if (step < 1) step = 1;
  if (step > 30) step = 30;
  for (i32 i = 0; i < 30; ++i) {
    order[i] = start;
    start += step;
    // Tested before the wrap, which is enough: start + step is at most 59, so wrapping can't land
    // on 30. After a skip the sum is at most 60, so one subtraction brings it back to 0-29.
    if (start == 30) start += step;
    if (start >= 31) start -= 31;
  }
}

const u8* Staff_GetCoachDraftData() { return sDraft; }

void Staff_SetUpCoachDraft() {
  // The mark comes before the allocation, so popping it frees the draft's data too. Its depth and
  // bottom are noted while it is still the top mark.
  Mem_PushMark();
  sDraftMarkDepth = Mem_GetCurrentPool()->markDepth;
  sDraftMarkBottom = Mem_GetCurrentPool()->marks[sDraftMarkDepth - 1].bottom;
  sDraft = static_cast<u8*>(Mem_Alloc("Coach Draft Data", COACH_DRAFT_SIZE, 0));
  std::memset(sDraft, 0, COACH_DRAFT_SIZE);
  sLastPick = nullptr;
  sLastPickTeam = -1;
  const bool first = Franchise_IsFirstSeason() != 0;
  const bool coaching = Coaching(), scouting = Scouting();
  // A pick of 30 makes the first advance open a round and draw its order. That advance has to come
  // before anything reads the club on the clock.
  SetWord(CDD_PICK, 30);
  SetWord(CDD_AUTO, 0);
  SetWord(CDD_FIRST_SEASON, first ? 1 : 0);
  // The round before the first one played: with coaching and scouting the draft opens at round 1,
  // with coaching alone at round 2, and without coaching at round 5.
  SetWord(CDD_ROUND, coaching ? (scouting ? 0 : 1) : 4);
  const i32 user = Franchise_GetUserTeam();
  for (i32 role = STAFF_MANAGER; role <= STAFF_SCOUT; ++role) {
    const bool inUse = role == STAFF_SCOUT ? scouting : coaching;
    // A role not in use gets the marker so the page steps skip it. A role in use starts empty in
    // the first season and holds the club's present coach later on.
    u8* slot = !inUse ? FilledMarker() : first ? nullptr : Staff_GetTeamCoach(user, role);
    Staff_SetUserRoleCoach(role, slot);
  }
  // The first season starts with no coach under contract: team -1 is what the computer's choice
  // takes as free. Later seasons leave the coaches where they are.
  if (first)
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) Staff_GetCoach(i)[COACH_TEAM] = static_cast<u8>(-1);
}

i32 Staff_AdvanceDraft() {
  if (!sDraft) return 0;
  bool over = false;
  // The result is 1 if any step on the way opened a round, and 0 without a draft or once it is
  // over.
  i32 newRound = StepOnce(&over);
  while (!over && !Word(CDD_FIRST_SEASON) && Staff_IsStaffComplete(Word(CDD_ON_CLOCK))) newRound |= StepOnce(&over);
  return over ? 0 : newRound;
}

// Looks through the club's open roles for the free coach of highest value whose demand fits the
// budget. The best value carries over from role to role, so the strongest candidate decides which
// role is filled. Null means no free coach suits an open role.
u8* Staff_ChooseCoachFor(i32 team, i32 budget) {
  const bool coaching = Coaching(), scouting = Scouting();
  const i32 first = coaching ? STAFF_MANAGER : STAFF_SCOUT;
  const i32 last = scouting ? STAFF_SCOUT : STAFF_MINOR_MANAGER;
  u8* pick = nullptr;
  i32 best = 0;
  for (i32 role = first; role <= last; ++role) {
    if (Staff_GetTeamCoach(team, role)) continue;
    const char letter = Staff_GetRoleInfo(role)->letter;
    for (i32 slot = 0; slot < Staff_GetCoachCount(); ++slot) {
      u8* c = Staff_GetSortedCoach(slot);
      if (!c || static_cast<i8>(c[COACH_TEAM]) != -1 || static_cast<char>(c[COACH_ROLE]) != letter) continue;
      // Taken without regard to the budget, so a club isn't left without a pick when all
      // candidates ask too much.
      if (!pick) pick = c;  // the fallback: the first free coach seen
      const i32 value = Staff_GetValue(c);
      // With a budget of 30, a coach worth 90 who asks 35 loses to one worth 70 who asks 28. On
      // equal values the earlier one in the sorted list stays.
      if (Staff_GetSalaryDemand(c) <= budget && value > best) {
        pick = c;
        best = value;
      }
    }
  }
  return pick;
}

u8* Staff_ComputerPick() {
  if (!sDraft) return nullptr;
  const i32 team = Word(CDD_ON_CLOCK);
  // A new limit is drawn for each pick: a remainder of 0 to 20 plus 20 gives 20 to 40. Outside a
  // franchise it is 999.
  const i32 budget = Franchise_IsActive() ? Rand_Int(&gRandSecond) % 21 + 20 : 999;
  u8* pick = Staff_ChooseCoachFor(team, budget);
  if (pick) {
    Staff_AssignToTeam(pick, team);
    sLastPick = pick;
    sLastPickTeam = team;
    LogPick(pick, team);
  }
  return pick;
}

namespace {
void ReleaseDraftData() {
  if (!sDraft) return;
  // Cleared first, so a second release does nothing and the draft counts as ended even when the
  // mark isn't popped.
  sDraft = nullptr;
  const MemPool* pool = Mem_GetCurrentPool();
  if (pool && pool->markDepth == sDraftMarkDepth && pool->marks[sDraftMarkDepth - 1].bottom == sDraftMarkBottom)
    Mem_PopMark(0);
}
}  // namespace

void Staff_EndCoachDraft() {
  if (!sDraft) return;
  // Read before the release, since the flag lies in the draft's data.
  const bool first = Word(CDD_FIRST_SEASON) != 0;
  ReleaseDraftData();
  if (first)
    GMCareer_GotoStartMenu();
  else
    Screen_GotoMenu(nullptr, SYM_Franchise_Player_Progress_Menu);
}

// Drafts for user clubs as well, as no user slot is looked at. The data is released only after the
// loop because its condition reads the round, and no menu is opened.
void Staff_RunCoachDraftForAll() {
  Staff_SetUpCoachDraft();
  Staff_AdvanceDraft();
  while (Word(CDD_ROUND) < COACH_DRAFT_OVER) {
    Staff_ComputerPick();
    Staff_AdvanceDraft();
  }
  ReleaseDraftData();
}

// Steps until a role without a coach is found. The number of steps is limited to the number of
// roles, so a full staff ends with 0 instead of looping forever.
i32 Staff_StepRolePage(i32 direction) {
  for (i32 steps = 0; steps < STAFF_ROLE_COUNT; ++steps) {
    ListView_StepPage(0, direction, 0, STAFF_ROLE_COUNT - 1);
    const StaffRoleInfo* role = Staff_GetRoleInfo(ListView_GetPage(0));
    if (role && !role->coach) {
      ListView_SetPage(0, ListView_GetPage(0));
      return 1;
    }
  }
  return 0;
}

// The display drives the draft: event 4 writes the last pick, event 2 counts the timer down and
// makes the next pick, and event 3 resets the list and forgets the pick.
int Staff_PickDisplayCallback(int event, int, char* text) {
  switch (event) {
    case 4:
      if (!text) break;
      if (sLastPick && sLastPickTeam >= 0) {
        const u8* team = TeamDB_GetTeam(sLastPickTeam);
        char teamName[17] = {}, coachName[COACH_NAME_SIZE + 1] = {};
        if (team) std::memcpy(teamName, team + TR_NAME, 16);
        std::memcpy(coachName, sLastPick, COACH_NAME_SIZE);
        const char* role = Staff_GetRoleName(sLastPick);
        Str_Format(text, 256, "%s have drafted %s %s", teamName, role ? role : "", coachName);
      } else {
        Str_Format(text, 256, " ");
      }
      sTextShown = 1;
      break;
    case 2: {
      if (!sDraft || !sTextShown) break;
      // The timer starts at 0, so the first tick after the text gives -1 and advances the draft;
      // after the computer's pick it is put back to 0.
      f32 timer = ReadLEF32(sDraft + CDD_TIMER) - 1.0f;
      WriteLEF32(sDraft + CDD_TIMER, timer);
      if (timer > 0.0f) break;
      Staff_AdvanceDraft();
      if (Word(CDD_ROUND) >= COACH_DRAFT_OVER) {
        // Ending the draft frees its data, so nothing below may read it.
        Staff_EndCoachDraft();
        DMV_CloseDialog();
        break;
      }
      // A user's club is on the clock: closing the box hands the list back for the choice, unless
      // the automatic draft is on.
      if (!Word(CDD_AUTO) && Season_GetUserSlotOfTeam(Word(CDD_ON_CLOCK)) >= 0) {
        DMV_CloseDialog();
        break;
      }
      Staff_ComputerPick();
      sTextShown = 0;
      WriteLEF32(sDraft + CDD_TIMER, timer + 1.0f);
      break;
    }
    case 3:
      ListView_SetTopRow(0, 0);
      ListView_SetCursorRow(0, 0);
      sLastPick = nullptr;
      sLastPickTeam = -1;
      break;
    default: break;
  }
  return 0;
}

void* Staff_CoachDraftMenuHandler(const ScreenMessage& m) {
  if (m.object != SYM_Franchise_Coaches_Scouts_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Comes before the page steps, which read the role slots filled in here.
      Staff_SetUpCoachDraft();
      ListView_Open(0, SYM_Franchise_Coaches_Scouts_Menu, 0);
      ListView_SetPage(0, 0);
      ListView_SetCursorRow(0, 0);
      ListView_InitScrollBars(0);
      ListView_SetColumnCursor(0, 1);
      Staff_StepRolePage(1);
      ListView_SortByVisibleColumn(0, 3);
      // The box opened here starts the chain that ends in the pick display, which makes the first
      // advance of the draft.
      if (Franchise_IsActive())
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, BudgetAnswer);
      else if (Franchise_IsFirstSeason())
        DMV_ShowDialog(SYM_Intro_CoachDraft, SYM_dialog_choice, IntroAnswer);
      else
        DMV_ShowDialog(SYM_Coach_AIDraft, SYM_dialog_vmu, Staff_PickDisplayCallback);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(14); return nullptr;
    case SYM_leftTrigger: Staff_StepRolePage(-1); return nullptr;
    case SYM_rightTrigger: Staff_StepRolePage(1); return nullptr;
    case SYM_leftButton: ListView_MoveColumnCursor(0, -1, 1); return nullptr;
    case SYM_rightButton: ListView_MoveColumnCursor(0, 1, 1); return nullptr;
    case SYM_BackButton: DMV_ShowDialog(SYM_KillGame_Dialog, SYM_dialog_choice, QuitAnswer); return nullptr;
    case SYM_actionButton:
      // May be null when there is no item under the cursor, and then no question is asked.
      sAsked = CoachUnderCursor();
      if (sAsked) DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, DraftAnswer);
      return nullptr;
    case SYM_advanceButton:
      DMV_ShowDialog(SYM_Season_UserCoachDraftCheck_Menu, SYM_dialog_choice, AutoDraftAnswer);
      return nullptr;
    default: return nullptr;
  }
}
