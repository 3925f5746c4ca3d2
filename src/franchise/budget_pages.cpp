// The team budget pages. The first draws a pie of the club's payroll split
// by the breakdown under the list's cursor; the second compares the club
// with the league in one money column as four bars (maximum, minimum,
// average and the club). The same handler serves the general manager's
// menu and hands the coach reports, the minor-league report and the
// contracts pages to their own handlers.
#include "franchise/budget_pages.h"

#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "franchise/coach_reports.h"
#include "franchise/payroll.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/cpugm.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

// Each buffer in sNames is one byte longer than this, which leaves room for the terminator.
constexpr i32 kNameBytes = 24;
constexpr i32 kListed = 5;
constexpr i32 kClubs = 30;
constexpr i32 kLabelWidth = 120;  // pixels of a slice label

// Indexed by slice and used both for the wedges and for the first page's six swatches, so the
// legend always matches the pie.
constexpr u8 kSliceColours[BUDGET_SLICES][4] = {{166, 24, 24, 255},  {194, 121, 28, 255}, {194, 188, 28, 255},
                                                {45, 148, 21, 255},  {24, 41, 166, 255},  {145, 28, 194, 255}};

// The labels of the nine rows; null for an empty label. Rows 1, 2 and 4
// take player names at run time.
const char* const kLabels[BUDGET_BREAKDOWNS][BUDGET_SLICES] = {
    {"Pitchers", "Coaches", "Batters", nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, "rest"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, "rest"},
    {"Starters", "Bullpen", nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Long Relievers", "Middle Relievers", "Setup", "Closer", nullptr, nullptr},
    {"Catchers", "First Basemen", "Second Basemen", "Third Basemen", "Shortstops", nullptr},
    {"Left Fielders", "Center Fielders", "Right Fielders", nullptr, nullptr, nullptr},
    {"below 25", "26-30", "31-35", "36+", nullptr, nullptr},
};

// The page's shared state. Compute calls fill it and the drawing and text requests only read it,
// so a change of club or cursor row shows nothing new until one of them runs again. sBreakdown,
// sNames and sRow belong together and are replaced together.
BudgetBreakdown sBreakdown{};
BudgetComparison sComparison{};
i32 sRow = 0;
char sNames[BUDGET_SLICES][kNameBytes + 1];
// Set by the back button and cleared when a budget page next starts. It tells that start not to
// pop the menu stack.
i32 sBackPressed = 0;

i32 Salary(const PlayerRecord* p) { return StatsDB_GetPlayerField(p, StatField::SALARY); }

// Every major-league player of the club, in league order.
template <class F>
void ForEachMajor(i32 team, F f) {
  // Roster status 0 keeps the walk to the major-league roster. The QUERY_END entry closes the list
  // of conditions.
  const StatQuery query[] = {
      {StatField_Id(StatField::TEAM), team}, {StatField_Id(StatField::ROSTER_STATUS), 0}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    f(StatsDB_SlotRecord(s));
}

// A name stored here takes precedence over the row's fixed label in Budget_GetSliceLabel.
void NameSlice(i32 slice, const PlayerRecord* p) {
  PosText_CleanName(sNames[slice], sizeof sNames[slice], PR_GetText(p, PR_NAME), kNameBytes);
}

// The five players with the greatest key (the first of equals first),
// their salaries in slices 0-4 and their names as the labels; slice 5 the
// payroll left.
template <class K>
void TopFive(i32 team, i32 payroll, K key) {
  // One full pass over the roster finds each place, skipping those already taken. Players are told
  // apart by record pointer, so two with equal keys can both be listed.
  const PlayerRecord* taken[kListed] = {};
  i32 listed = 0;
  for (i32 n = 0; n < kListed; ++n) {
    const PlayerRecord* best = nullptr;
    i32 bestKey = 0;
    ForEachMajor(team, [&](const PlayerRecord* p) {
      for (i32 k = 0; k < n; ++k)
        if (taken[k] == p) return;
      const i32 v = key(p);
      // The test on best lets the first candidate in whatever its key, even zero or below. The
      // strict comparison then keeps the earlier of two equals.
      if (!best || v > bestKey) best = p, bestKey = v;
    });
    // A club with fewer than five players leaves the remaining slices at zero and their names
    // empty.
    if (!best) break;
    taken[n] = best;
    sBreakdown.words[n] = Salary(best);
    listed += Salary(best);
    NameSlice(n, best);
  }
  // With a payroll of 100 and listed salaries of 20, 15, 10, 10 and 5, this slice gets 40.
  sBreakdown.words[5] = payroll - listed;
  sBreakdown.words[BUDGET_TOTAL] = payroll;
}

// Both ends are included, so Sum(0, 4) adds five slices.
i32 Sum(i32 a, i32 b) {
  i32 total = 0;
  for (i32 i = a; i <= b; ++i) total += sBreakdown.words[i];
  return total;
}

char Role(const PlayerRecord* p) { return static_cast<char>(PR_GetU8(p, PR_STAFF_ROLE)); }

// Most rows add to the words in place, so the breakdown must be zeroed first, as
// Budget_ComputeBreakdownFor does. Rows 0 to 2 take the club's payroll as their total, while the
// later ones total only the players they sort into slices. The case numbers and slice order must
// stay in step with kLabels.
void ComputeRow(i32 team, i32 row) {
  i32* w = sBreakdown.words;
  const i32 payroll = Payroll_GetTeamPayroll(team, 0);
  switch (row) {
    case 0: {
      ForEachMajor(team, [&](const PlayerRecord* p) {
        if (PR_IsPitcher(p)) w[0] += Salary(p);
      });
      for (i32 i = 0; i < Staff_GetCoachCount(); ++i)
        if (const u8* c = Staff_GetCoach(i); c && static_cast<i8>(c[COACH_TEAM]) == team)
          w[1] += Staff_GetSalaryDemand(c);
      // Batters are what remains rather than a sum of their own, so the three slices add up to the
      // total. A payroll of 100 with 40 for pitchers and 10 for coaches leaves 50.
      w[2] = payroll - w[0] - w[1];
      w[BUDGET_TOTAL] = payroll;
      return;
    }
    case 1:
      TopFive(team, payroll,
              [](const PlayerRecord* p) { return StatsDB_GetPlayerField(p, StatField::SCOUTED_OVERALL); });
      return;
    case 2: TopFive(team, payroll, Salary); return;
    case 3:
      ForEachMajor(team, [&](const PlayerRecord* p) {
        // Any pitcher whose role is not 'S' counts as bullpen, whatever his role letter.
        if (PR_IsPitcher(p)) w[Role(p) == 'S' ? 0 : 1] += Salary(p);
      });
      w[BUDGET_TOTAL] = Sum(0, 1);
      return;
    case 4:
      // Rotation slots 1-5 map to slices 0-4. If two pitchers hold the same slot, the first in
      // league order is used; an empty slot leaves its slice at zero without a name.
      for (i32 slot = 1; slot <= kListed; ++slot) {
        const PlayerRecord* first = nullptr;
        ForEachMajor(team, [&](const PlayerRecord* p) {
          if (!first && PR_IsPitcher(p) && PR_GetI8(p, PR_ROTATION_SLOT) == slot) first = p;
        });
        if (!first) continue;
        w[slot - 1] = Salary(first);
        NameSlice(slot - 1, first);
      }
      w[BUDGET_TOTAL] = Sum(0, 4);
      return;
    case 5: {
      // The order follows the labels of row 5. A pitcher with another role, such as a starter,
      // matches none of these and stays out of the total too.
      static constexpr char kRoles[4] = {'L', 'M', 'U', 'C'};
      ForEachMajor(team, [&](const PlayerRecord* p) {
        if (!PR_IsPitcher(p)) return;
        for (i32 k = 0; k < 4; ++k)
          if (Role(p) == kRoles[k]) w[k] += Salary(p);
      });
      w[BUDGET_TOTAL] = Sum(0, 3);
      return;
    }
    case 6:
    case 7: {
      // Row 6 covers positions 2-6 and row 7 positions 7-9, and the offset from the first gives
      // the slice: position 6 in row 6 goes to slice 4, the shortstops.
      const i32 first = row == 6 ? 2 : 7, last = row == 6 ? 6 : 9;
      ForEachMajor(team, [&](const PlayerRecord* p) {
        const i32 position = PR_GetI8(p, PR_POSITION);
        if (position >= first && position <= last) w[position - first] += Salary(p);
      });
      w[BUDGET_TOTAL] = Sum(0, last - first);
      return;
    }
    case 8:
      ForEachMajor(team, [&](const PlayerRecord* p) {
        const i32 age = StatsDB_GetPlayerField(p, StatField::AGE);
        // Ages 25, 26, 30, 31 and 36 fall into slices 0, 1, 1, 2 and 3.
        w[age < 26 ? 0 : age <= 30 ? 1 : age <= 35 ? 2 : 3] += Salary(p);
        w[BUDGET_TOTAL] += Salary(p);
      });
      return;
    default: return;
  }
}

bool IsBudgetPage(u16 menu) { return menu == SYM_Franchise_TeamBudget1_Menu || menu == SYM_Franchise_TeamBudget2_Menu; }

// The reply used once the handler has itself moved to another menu; a null reply is given where it
// has not.
void* Handled() { return Screen_ReplyInt(-1); }

// The pie: each slice's wedge drawn in 15-degree sub-images from the last
// one's end, then the whole degrees left.
void* DrawPie(FlashRtcObject* object) {
  // A zero total returns the object untouched, which also keeps the division below from dividing
  // by zero.
  const i32 total = sBreakdown.words[BUDGET_TOTAL];
  if (!object || total == 0) return object;
  f32 drawn = -0.001f, end = -0.001f;
  for (i32 slice = 0; slice < BUDGET_SLICES; ++slice) {
    const i32 value = sBreakdown.words[slice];
    // Zero and negative slices draw nothing and do not move the angle on.
    if (value <= 0) continue;
    const u8* c = kSliceColours[slice];
    Flash_SetShapeColor(object, c[0], c[1], c[2], c[3]);
    // The end angle accumulates exactly while the drawn angle moves in whole degrees, so a lost
    // fraction carries into the next slice. With a total of 200 and two slices of 21, each spans
    // 37.8 degrees: the first draws 15, 15 and 7, the second 15, 15 and 8.
    end += static_cast<f32>(value) * 360.0f / static_cast<f32>(total);
    // Each turn moves the drawn angle on by 15, so the walk ends.
    while (drawn + 15.0f < end) {
      object->image = 15;
      Screen_DrawObjectImage(object);
      Flash_RotateObject(object, 15.0f);
      drawn += 15.0f;
    }
    const i32 left = static_cast<i32>(end - drawn);
    if (left > 0) {
      object->image = left;
      Screen_DrawObjectImage(object);
      Flash_RotateObject(object, static_cast<f32>(left));
      drawn += static_cast<f32>(left);
    }
  }
  object->image = -1;  // drawn: nothing more for the runtime
  return object;
}

// Only the first three colour bytes are used, so a four-byte slice or club colour can be passed as
// it is.
void* ColourLoop(void* reply, const u8* rgb) {
  auto* ref = static_cast<FlashObjectRef*>(reply);
  if (!ref) return nullptr;
  Flash_SetLoopColor(ref, rgb[0], rgb[1], rgb[2]);
  return ref;
}

void* ClubColourLoop(void* reply) {
  u8 colour[4] = {0, 0, 0, 255};
  ListView_GetTeamColour(colour, ListView_GetTeam(0));
  return ColourLoop(reply, colour);
}

// Only the first bar takes the club's colour. The caller admits just the four bar symbols, so the
// default case is the fourth, the maximum.
void* BarLoop(const ScreenMessage& m) {
  auto* ref = static_cast<FlashObjectRef*>(m.reply);
  if (!ref) return nullptr;
  i32 value = 0;
  switch (m.object) {
    case SYM_GraphBar1:
      ClubColourLoop(ref);
      value = sComparison.club;
      break;
    case SYM_GraphBar2: value = sComparison.minimum; break;
    case SYM_GraphBar3: value = sComparison.average; break;
    default: value = sComparison.maximum; break;
  }
  Flash_ClipGotoFrame(ref, Budget_BarFrame(value));
  return ref;
}

void* BarAmount(u16 object) {
  // The order must match the bars in BarLoop, and the index relies on the four amount symbols
  // having consecutive ids.
  const i32 values[4] = {sComparison.club, sComparison.minimum, sComparison.average, sComparison.maximum};
  ListView_SetUserWord(0, 0, values[object - SYM_Bar1Amount_Field]);
  char text[64] = "";
  ListView_FormatCell(text, sizeof text, 0, object);
  return Screen_ReplyText(text);
}

// Both lists step together so that they stay on the same club. The comparison is not refreshed
// here; the second page's caller does that afterwards.
void StepClub(i32 delta) {
  ListView_StepTeam(0, delta);
  ListView_StepTeam(1, delta);
  Budget_ComputeBreakdown();
}

void* AnswerBudgetPage(const ScreenMessage& m, u16 menu) {
  const bool first = menu == SYM_Franchise_TeamBudget1_Menu;
  switch (m.kind) {
    case SYM_spriteInfoRequest:
      if (m.object != SYM_PieSlice) return nullptr;
      return DrawPie(static_cast<FlashRtcObject*>(m.reply));
    case SYM_filmLoopInfoRequest:
      if (m.object >= SYM_GraphBar1 && m.object <= SYM_GraphBar4) return BarLoop(m);
      // The first page colours all six swatches as its slices. The second gives the first the
      // club's colour, returns the next three unchanged and answers null for the last two.
      if (m.object >= SYM_Swatch01 && m.object <= SYM_Swatch06) {
        const i32 n = m.object - SYM_Swatch01;
        if (first) return ColourLoop(m.reply, kSliceColours[n]);
        if (n == 0) return ClubColourLoop(m.reply);
        return n <= 3 ? m.reply : nullptr;
      }
      return nullptr;
    case SYM_stringDataRequest:
      if (m.object >= SYM_Bar1Amount_Field && m.object <= SYM_Bar4Amount_Field) return BarAmount(m.object);
      if (first && m.object >= SYM_BudgetItem1_Field && m.object <= SYM_BudgetItem6_Field)
        return Screen_ReplyText(StatTable_FitText(Budget_GetSliceLabel(m.object - SYM_BudgetItem1_Field), kLabelWidth));
      return nullptr;
    case SYM_whiteButton:
      Shell_PlayMenuEffect(6);
      Screen_GotoMenu(nullptr, first ? SYM_Franchise_TeamBudget2_Menu : SYM_Franchise_TeamBudget1_Menu);
      return Handled();
    case SYM_BackButton: sBackPressed = 1; return nullptr;
    case SYM_upButton:
    case SYM_downButton:
      if (first) Budget_ComputeBreakdown();
      else Budget_ComputeComparison();
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      StepClub(m.kind == SYM_rightTrigger ? 1 : -1);
      if (!first) Budget_ComputeComparison();
      return nullptr;
    case SYM_startOfScreen: {
      const i32 user = Franchise_GetUserTeam();
      // The lists are opened and given the user's club before anything is computed, because the
      // compute calls read the club and cursor row from list 0.
      ListView_Open(0, menu, 1);
      ListView_Open(1, menu, 0);
      ListView_SetTeam(0, user);
      ListView_SetTeam(1, user);
      if (first) Budget_ComputeBreakdown();
      else Budget_ComputeComparison();
      Shell_SetMenuSoundMask(41);
      // The two pages take each other's place on the stack.
      if (!sBackPressed) Screen_PopMenuStack(nullptr);
      sBackPressed = 0;
      return nullptr;
    }
    default: return nullptr;
  }
}

}  // namespace

void Budget_ComputeBreakdownFor(i32 team, i32 row) {
  sBreakdown = BudgetBreakdown{};
  std::memset(sNames, 0, sizeof sNames);
  // A row out of range falls back to 0, which keeps the later lookup in kLabels within bounds.
  sRow = row >= 0 && row < BUDGET_BREAKDOWNS ? row : 0;
  ComputeRow(team, sRow);
}

void Budget_ComputeBreakdown() { Budget_ComputeBreakdownFor(ListView_GetTeam(0), ListView_GetCursorRow(0)); }

void Budget_ComputeComparisonFor(i32 team, i32 column) {
  sComparison = BudgetComparison{0, 1000000, 0, 0, 0};
  const GMCareerTeamColumn f = GMCareer_GetBudgetColumn(column);
  // A column without a function leaves the starting values in place.
  if (!f) return;
  for (i32 t = 0; t < kClubs; ++t) {
    const u8* record = TeamDB_GetTeam(t);
    if (!record) continue;
    const i32 v = f(record);
    if (v > sComparison.maximum) sComparison.maximum = v;
    if (v < sComparison.minimum) sComparison.minimum = v;
    sComparison.sum += v;
    if (t == team) sComparison.club = v;
  }
  sComparison.average = sComparison.sum / kClubs;
}

void Budget_ComputeComparison() { Budget_ComputeComparisonFor(ListView_GetTeam(0), ListView_GetCursorRow(0)); }

// Scales a value against the largest club's, so the comparison must be computed first. With a
// maximum of 200, a value of 50 gives frame 26 and the maximum itself 101; anything lower than
// frame 2 is raised to 2. The 64-bit product keeps the multiplication by 100 from overflowing, and
// the check on the maximum also rules out a zero divisor.
i32 Budget_BarFrame(i32 value) {
  if (sComparison.maximum < 3 || value < 1) return 2;
  const i32 frame = static_cast<i32>(static_cast<i64>(value) * 100 / sComparison.maximum) + 1;
  return frame < 2 ? 2 : frame;
}

const BudgetBreakdown& Budget_GetBreakdown() { return sBreakdown; }
const BudgetComparison& Budget_GetComparison() { return sComparison; }

// Never returns null: a slice out of range or without a label gives an empty string.
const char* Budget_GetSliceLabel(i32 slice) {
  if (slice < 0 || slice >= BUDGET_SLICES) return "";
  if (sNames[slice][0]) return sNames[slice];
  const char* label = kLabels[sRow][slice];
  return label ? label : "";
}

void* Budget_MenuHandler(const ScreenMessage& m) {
  // The two screen-opening messages name their menu in the object field, the others in the menu
  // field.
  const u16 menu = m.kind == SYM_startOfScreen || m.kind == SYM_firstOfScreen ? m.object : m.menu;
  switch (menu) {
    case SYM_Franchise_CoachReports_Menu: return Staff_ReportsMenuHandler(m);
    case SYM_Franchise_MinorLeagueReport: return CpuGM_MinorReportHandler(m);
    // The contracts pages answer their own menus further down the chain.
    case SYM_Franchise_Contracts_Menu:
    case SYM_Franchise_MidSeasonFA_Menu: return nullptr;
    case SYM_Franchise_GenManager_Menu:
      if (m.kind == SYM_BackButton) {
        // When the main menu is already at this place in the stack, the back button gets a null
        // reply; otherwise the handler goes to the main menu itself.
        if (Screen_GetMenuStackEntry(-4) == GMCareer_GetMainMenu()) return nullptr;
        Screen_GotoMenu(nullptr, GMCareer_GetMainMenu());
        return Handled();
      }
      if (m.kind == SYM_startOfScreen) Shell_SetMenuSoundMask(35);
      return nullptr;
    default: return IsBudgetPage(menu) ? AnswerBudgetPage(m, menu) : nullptr;
  }
}
