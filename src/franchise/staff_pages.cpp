// The coaching-staff focus pages: seven menus over the user's five coaches.
// Each page shows its coach's grades and focus points with the effects
// those points give, and moves one point at a time with the left and right
// buttons. A page whose club has no coach of its letter shows empty fields
// and takes no press: nothing is ever read or written through a missing
// coach.
#include "franchise/staff_pages.h"

#include <cstdio>

#include "franchise/franchise_log.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/roster_check.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/season.h"

namespace {

// Answers the shell's messages for the coaching-staff pages and edits focus bytes directly in the
// coach record. The start message picks the page, finds the user's coach and leaves both in sPage
// and sCoach, which the later text, number, clip and button answers read, so it has to come first.
// Effects are worked out anew on each request, so a moved point shows in the potentials at once,
// while the current bonuses wait for Staff_UpdateAfterGame. The manager's three menus share one
// page entry and are linked into a ring by the triggers.
constexpr i32 kPages = 5;
constexpr i32 kMaxFocus = 4;
constexpr i32 kFocusBudget = 100;

// The rows of kPageInfo follow the menu ids, not the role numbers: pitching comes before batting
// here but after it in StaffRole. That is why post and role are stored instead of taken from the
// index.
struct PageInfo {
  char letter;
  i32 post;                 // the user's post (Staff_GetTeamCoach)
  i32 role;                 // the effect rows (Staff_GetCurrentCategories)
  u8 focus[kMaxFocus];      // coach bytes in slider order
  i32 focusCount;
  i32 effects;              // sliders and potentials shown
  const char* info[kMaxFocus];  // descriptions by cursor row (last for other rows)
};

// Focus bytes beyond focusCount are padding and must not be used as offsets. The manager's byte 26
// is a focus point but is not among the attributes Target reads for him, which start at 27.
constexpr PageInfo kPageInfo[kPages] = {
    {'H', STAFF_MANAGER, STAFF_MANAGER, {26, 27, 28, 29}, 4, 7,
     {"Increases the effect coaches\ncan have on players", "Time spent on improving\nbaserunning",
      "Time spent on improving\ndefense", "Time off given to players"}},
    {'P', STAFF_PITCHING_COACH, STAFF_PITCHING_COACH, {33, 34, 35, 36}, 4, 5,
     {"Time spent on\nimproving velocity", "Time spent on\nimproving control", "Time spent on\nimproving selection",
      "Time spent on\nimproving stamina"}},
    {'B', STAFF_BATTING_COACH, STAFF_BATTING_COACH, {30, 31, 32, 0}, 3, 5,
     {"Time spent on contact hitting", "Time spent on power hitting", "Time spent on discipline\nat the plate",
      "Time spent on discipline\nat the plate"}},
    {'M', STAFF_MINOR_MANAGER, STAFF_MINOR_MANAGER, {37, 38, 0, 0}, 2, 0,
     {"Time spent on only the\nteam's brightest prospects", "Time spent with the\nentire team",
      "Time spent with the\nentire team", "Time spent with the\nentire team"}},
    {'S', STAFF_SCOUT, STAFF_SCOUT, {39, 40, 41, 42}, 4, 4,
     {"Scout's effectiveness at\nevaluating your team's talent",
      "Scout's effectiveness at\nevaluating other teams' talent", "Scout's effectiveness at\nevaluating rookies",
      "Time spent on finding\nforeign talent"}},
};

// Points into the coach record and is replaced only when a focus page starts; null when the club
// has no coach of the page's letter.
u8* sCoach = nullptr;
i32 sPage = 0;
i32 sToggle = 1;  // 1 "ADVICE", 0 "PROMOTIONS"
// Set by the back button and cleared by the next manager page's first-of-screen message, which
// then leaves the menu stack alone.
i32 sBackPressed = 0;

bool IsManagerMenu(u16 menu) {
  return menu == SYM_Franchise_MajorsManager_Menu || menu == SYM_Franchise_MajorsManagerTrade_Menu ||
         menu == SYM_Franchise_MajorsManagerGeneric_Menu;
}

// Relies on the menu ids after the manager's being consecutive and in kPageInfo order. Callers
// check Staff_IsFocusPage first, which keeps the result a valid index.
i32 PageOf(u16 menu) { return IsManagerMenu(menu) ? 0 : menu - SYM_Franchise_MajorsManager_Menu; }

void* Handled() { return Screen_ReplyInt(-1); }
void* Int(i32 value) { return Screen_ReplyInt(value); }
void* Text(const char* text) { return Screen_ReplyText(text); }

// n must be below the page's focusCount; it is not checked here.
i32 Focus(const u8* coach, i32 n) { return static_cast<i8>(coach[kPageInfo[sPage].focus[n]]); }

i32 FocusSum(const u8* coach) {
  i32 sum = 0;
  for (i32 n = 0; n < kPageInfo[sPage].focusCount; ++n) sum += Focus(coach, n);
  return sum;
}

// The focus row under list 0's cursor, kept within the page's values.
i32 CursorFocusRow() {
  const i32 row = ListView_GetCursorRow(0);
  const i32 count = kPageInfo[sPage].focusCount;
  // A page with three focus values and the cursor on row 5 yields row 2, so the result can index
  // both focus and info.
  return row < 0 ? 0 : row >= count ? count - 1 : row;
}

// truncate(51 + 50 e / 20): the clip frame of an effect value.
i32 EffectFrame(i32 e) { return static_cast<i32>(51.0f + 50.0f * static_cast<f32>(e) / 20.0f); }

// The page coach's current (or target) effect n (0-based); 0 past the row.
i32 Effect(i32 n, int target) {
  if (!sCoach || n >= kPageInfo[sPage].effects) return 0;
  const StaffCategoryFn* row = target ? Staff_GetTargetCategories(kPageInfo[sPage].role)
                                      : Staff_GetCurrentCategories(kPageInfo[sPage].role);
  // Walks the row up to n because a null entry ends it; indexing straight to n could step past
  // that end and call a null function.
  for (i32 i = 0; row && i <= n; ++i)
    if (!row[i]) return 0;
  return row ? row[n](sCoach) : 0;
}

// Without a season record the deadline is not asked about and trades are not refused.
int TradeRefused() { return Season_GetRecord() && Season_IsPastTradeDeadline(); }

void LogFocus() {
  if (!sCoach) return;
  char values[48] = "";
  i32 at = 0;
  // snprintf returns the length it wanted to write, so the bound is tested before the remaining
  // size is computed; otherwise that subtraction could wrap around.
  for (i32 n = 0; n < kPageInfo[sPage].focusCount && at < static_cast<i32>(sizeof values); ++n)
    at += std::snprintf(values + at, sizeof values - static_cast<size_t>(at), n ? ",%d" : "%d", Focus(sCoach, n));
  Franchise_Log("franchise focus coach=%d page=%d values=%s", static_cast<i16>(ReadLE16(sCoach + COACH_ID)), sPage,
                values);
}

void StartPage(u16 menu) {
  ListView_Open(0, menu, 1);
  ListView_Open(1, menu, 0);
  const i32 user = Franchise_GetUserTeam();
  ListView_SetTeam(0, user);
  // sPage has to be set before the letter is read, since the letter chooses which coach the query
  // finds.
  sPage = PageOf(menu);
  const char letter = kPageInfo[sPage].letter;
  Staff_SortByField(374);
  // Both conditions must hold: field 374 equal to the user's team and field 373 equal to the
  // page's letter. QUERY_END closes the list.
  const StatQuery query[] = {{374, user}, {373, static_cast<u8>(letter)}, {QUERY_END, 0}};
  sCoach = Staff_NextMatch(nullptr, query, 0);
  // The generic menu has two halves, so the one chosen by AnswerTrigger before the menu change is
  // handed to the list here.
  if (menu == SYM_Franchise_MajorsManagerGeneric_Menu) ListView_SetUserWord(0, 0, sToggle);
  Shell_SetMenuSoundMask(IsManagerMenu(menu) ? 40 : menu == SYM_Franchise_MinorLeagueManager_Menu ? 34 : 42);
}

void* AnswerText(u16 object) {
  const PageInfo& page = kPageInfo[sPage];
  char text[128];
  switch (object) {
    case SYM_PlayerName_Field: {
      if (!sCoach) return Text("");
      PosText_CleanName(text, sizeof text, reinterpret_cast<const char*>(sCoach + COACH_NAME), COACH_NAME_SIZE);
      return Text(text);
    }
    case SYM_StatsTopA_Field:
    case SYM_StatsTopC_Field: {
      // The grades look the coach up by team and post instead of using sCoach, and give no reply
      // when the post is vacant, where the name field gives an empty text.
      const u8* coach = Staff_GetTeamCoach(Franchise_GetUserTeam(), page.post);
      if (!coach) return nullptr;
      const i32 rating = object == SYM_StatsTopA_Field ? coach[COACH_BATTING] : coach[COACH_PITCHING];
      return Text(StatTable_RatingGrade(rating));
    }
    case SYM_SliderInfo_Field: return Text(page.info[CursorFocusRow()]);
    case SYM_TeamName_Field: return Text(InfoText_TeamName(text, sizeof text, Franchise_GetUserTeam()));
    case SYM_StatName_Field: return Text(sToggle ? "ADVICE" : "PROMOTIONS");
    case SYM_StatsBotmA_Field: {
      text[0] = 0;
      i32 at = 0;
      for (i32 n = 0; sCoach && n < page.focusCount; ++n)
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%d\n", Focus(sCoach, n));
      return Text(text);
    }
    case SYM_StatsBotmB_Field:
      // Shows the points still free: focus values of 30, 30 and 20 leave 20.
      std::snprintf(text, sizeof text, "%d\n", sCoach ? kFocusBudget - FocusSum(sCoach) : 0);
      return Text(text);
    default: return nullptr;
  }
}

void* AnswerInt(u16 object) {
  if (object >= SYM_Bar_1 && object <= SYM_Bar_4) {
    const i32 n = object - SYM_Bar_1;
    // One is added so that a focus of 0 gives 1, distinct from the 0 sent for a missing coach or
    // an unused bar. A focus of 25 gives 26.
    return Int(sCoach && n < kPageInfo[sPage].focusCount ? Focus(sCoach, n) + 1 : 0);
  }
  if (object == SYM_Bar_A) return Int(sCoach ? kFocusBudget - FocusSum(sCoach) + 1 : 0);
  if (object >= SYM_Slider_1 && object <= SYM_Slider_7) {
    const i32 n = object - SYM_Slider_1;
    return Int(sCoach && n < kPageInfo[sPage].effects ? EffectFrame(Effect(n, 0)) : 0);
  }
  return nullptr;
}

void* AnswerLoop(const ScreenMessage& m) {
  auto* ref = static_cast<FlashObjectRef*>(m.reply);
  if (m.object >= SYM_Potential_1 && m.object <= SYM_Potential_7) {
    const i32 n = m.object - SYM_Potential_1;
    if (!ref) return nullptr;
    // Potentials use the target effects and the sliders in AnswerInt the current ones, on the same
    // frame scale, so the gap between them is what the coach has yet to reach.
    Flash_ClipGotoFrame(ref, sCoach && n < kPageInfo[sPage].effects ? EffectFrame(Effect(n, 1)) : 0);
    return ref;
  }
  if (m.object == SYM_MinorReport_Floop) return m.reply;
  // Replying null instead of the clip withholds it once trades are refused; AnswerButton applies
  // the same test to the press.
  if (m.object == SYM_ViewTrade_Floop) return TradeRefused() ? nullptr : m.reply;
  return nullptr;
}

// The manager pages move with the triggers; the generic page's two halves
// ("PROMOTIONS", "ADVICE") are one menu.
void* AnswerTrigger(u16 menu, u16 kind) {
  const bool left = kind == SYM_leftTrigger;
  switch (menu) {
    case SYM_Franchise_MajorsManager_Menu:
      if (left) sToggle = 0;
      Screen_GotoMenu(nullptr, left ? SYM_Franchise_MajorsManagerGeneric_Menu : SYM_Franchise_MajorsManagerTrade_Menu);
      return Handled();
    case SYM_Franchise_MajorsManagerTrade_Menu:
      if (!left) sToggle = 1;
      Screen_GotoMenu(nullptr, left ? SYM_Franchise_MajorsManager_Menu : SYM_Franchise_MajorsManagerGeneric_Menu);
      return Handled();
    case SYM_Franchise_MajorsManagerGeneric_Menu:
      // True when the move stays inside the generic menu: left from PROMOTIONS or right from
      // ADVICE. Only the list's user word changes then, with no menu change.
      if (left == (sToggle == 0)) {
        sToggle = left ? 1 : 0;
        ListView_SetUserWord(0, 0, sToggle);
      } else {
        Screen_GotoMenu(nullptr, left ? SYM_Franchise_MajorsManagerTrade_Menu : SYM_Franchise_MajorsManager_Menu);
      }
      return Handled();
    default: return nullptr;
  }
}

void* AnswerButton(u16 menu) {
  if (menu == SYM_Franchise_MajorsManagerTrade_Menu) {
    // The press is still taken when trades are refused, so nothing else acts on it. The roster
    // check comes afterwards, and an invalid major roster opens the dialog instead of the trade
    // menu.
    if (TradeRefused()) return Handled();
    if (!Roster_IsMajorRosterValid(Franchise_GetUserTeam()))
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, RosterPrompt_FixForTradeAdvice);
    else
      Screen_GotoMenu(nullptr, SYM_Franchise_TradeOptions_Menu);
    return Handled();
  }
  if (menu == SYM_Franchise_MinorLeagueManager_Menu) {
    Screen_GotoMenu(nullptr, SYM_Franchise_MinorLeagueReport);
    return Handled();
  }
  return nullptr;
}

// Moves the value under the cursor by one point, within 0 to 100. Left replies as handled even
// when nothing changed, while right replies null even after a change, so the two returns are not
// interchangeable.
void* MovePoint(i32 delta) {
  if (!sCoach) return delta < 0 ? Handled() : nullptr;
  // The pointer leads into the coach record, so the write takes effect at once and there is no
  // separate save or undo step here.
  u8* value = sCoach + kPageInfo[sPage].focus[CursorFocusRow()];
  const i32 v = static_cast<i8>(*value);
  if (delta < 0) {
    if (v > 0) {
      *value = static_cast<u8>(v - 1);
      Shell_PlayMenuEffect(0);
      LogFocus();
    }
    return Handled();
  }
  // Points come from the unspent budget, not from another slider. With 40, 30, 20 and 10 the sum
  // is 100 and right does nothing until left has freed a point.
  if (FocusSum(sCoach) < kFocusBudget && v < kFocusBudget) {
    *value = static_cast<u8>(v + 1);
    Shell_PlayMenuEffect(0);
    LogFocus();
  }
  return nullptr;
}

}  // namespace

int Staff_IsFocusPage(u16 menu) {
  return IsManagerMenu(menu) || (menu >= SYM_Franchise_PitchingCoach_Menu && menu <= SYM_Franchise_Scout_Menu);
}

// Keeps returning the coach of the last page started, even after that page is left; null before
// the first one.
u8* GMCareer_GetPageCoach() { return sCoach; }

void* Staff_FocusPageHandler(const ScreenMessage& m) {
  // The start and first messages carry the menu in object; the others use object for the field
  // asked about and name the menu in menu.
  const u16 menu = m.kind == SYM_startOfScreen || m.kind == SYM_firstOfScreen ? m.object : m.menu;
  if (!Staff_IsFocusPage(menu)) return nullptr;
  switch (m.kind) {
    // Runs for each focus menu entered, so moving between manager pages looks the coach up again.
    case SYM_startOfScreen: StartPage(menu); return nullptr;
    case SYM_firstOfScreen:
      if (!IsManagerMenu(menu)) return nullptr;
      // Moving between the manager pages takes the place of the page left,
      // so the stack never grows; a page reached by a back step keeps it.
      if (sBackPressed)
        sBackPressed = 0;
      else
        Screen_PopMenuStack(nullptr);
      return nullptr;
    case SYM_stringDataRequest: return AnswerText(m.object);
    case SYM_intDataRequest: return AnswerInt(m.object);
    case SYM_filmLoopInfoRequest: return AnswerLoop(m);
    case SYM_leftTrigger:
    case SYM_rightTrigger: return AnswerTrigger(menu, m.kind);
    case SYM_advanceButton:
    case SYM_actionButton:
    case SYM_AButton: return AnswerButton(menu);
    case SYM_leftButton: return MovePoint(-1);
    case SYM_rightButton: return MovePoint(1);
    // Only records the press and replies null; the flag is read when a manager page next reports
    // its first-of-screen message.
    case SYM_BackButton: sBackPressed = 1; return nullptr;
    default: return nullptr;
  }
}
