// The season's and franchise's roster screens: the pitching rotation, the
// major and minor rosters with promotions and demotions, the trade screens
// and the five lineup screens (batting orders, depth charts and defensive
// substitutes of the four stored lineups). The lists are the list views';
// here is which button does what and in which order the checks run.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "franchise/payroll.h"
#include "roster/injury.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "roster/roster_edit.h"
#include "roster/roster_moves.h"
#include "roster/trade.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen.h"
#include "screens/subscreen_pregame.h"
#include "season/contract.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_menus.h"
#include "season/season_menus_local.h"
#include "season/season_prompts.h"
#include "season/season_record.h"

namespace {

constexpr i32 kTeams = 30;
constexpr i32 kRoles = 6;
constexpr char kRoleLetters[kRoles] = {'S', 'L', 'M', 'U', 'C', 'R'};
constexpr i32 kMostMajors = 40;       // more active major-leaguers refuse a promotion
constexpr i32 kMinStaff = 9;          // major-league pitchers to build a staff from
constexpr i32 kMostAutoHitters = 25;  // players the lineup builder may be asked over
constexpr i32 kFixThreshold = 8;      // more than these active players make a fix possible

// The screens' flags; all clear at program start, none saved.
// Reopen: the next lineup screen's start rebuilds its lists and resets the
// lineup-variant selector (set until the screens are first shown).
bool sReopen = true;
// White jump: set by the white button's jumps between the families' pages.
bool sWhiteJump = false;
// The minor roster's promotions page flag and the roster screens' return
// flag (set by their Back button).
bool sPromotionsPage = false;
bool sRosterReturn = false;

// The reply for a button dealt with here. A null reply instead sends the message on to
// SharedEvent, which answers data requests alone, so an unhandled button leaves this part as null.
void* Consume() { return Screen_ReplyInt(-1); }

// The test runs' game log: one line for each change the screens make to a
// roster (a role, a swap, a promotion or a demotion).
void LogMove(const char* what, const PlayerRecord* p, const PlayerRecord* other = nullptr) {
  // The second snprintf appends the other player's id after " with". Both calls are bounded by the
  // buffer and terminate it, so the used length stays below 96 even when the text is cut.
  char line[96];
  std::snprintf(line, sizeof line, "roster move %s %d role %c slot %d%s", what, PR_GetI16(p, PR_PLAYER_ID),
                PR_GetChar(p, PR_STAFF_ROLE), PR_GetI8(p, PR_ROTATION_SLOT), other ? " with" : "");
  if (other) {
    const size_t used = std::strlen(line);
    std::snprintf(line + used, sizeof line - used, " %d", PR_GetI16(other, PR_PLAYER_ID));
  }
  Host_TestGameLogLine(line);
}

// The list views hand out read-only bytes, but the screens edit the player records in place, so
// the const is dropped here.
PlayerRecord* AsPlayer(const u8* item) { return reinterpret_cast<PlayerRecord*>(const_cast<u8*>(item)); }
// Callers test the result for null, since the cursor may stand where the list has no item.
PlayerRecord* CursorPlayer(i32 slot) { return AsPlayer(ListView_GetItem(slot, ListView_GetCursorRow(slot))); }

// The players of a list's marks (rows of the whole list), in mark order
// -> their number.
i32 MarkedPlayers(i32 slot, PlayerRecord** out) {
  // ListView_GetItem takes a row counted from the first one shown, hence the subtraction: with
  // firstRow 5, mark 7 asks for row 2. A mark without an item is skipped, so the result can be
  // smaller than the number of marks. The array passed in needs room for LIST_MARKS players.
  const i16* marks = nullptr;
  const i32 count = ListView_GetMarks(slot, &marks);
  const ListSlot* s = ListView_GetSlot(slot);
  i32 n = 0;
  for (i32 k = 0; k < count && s; ++k)
    if (const u8* item = ListView_GetItem(slot, marks[k] - s->firstRow)) out[n++] = AsPlayer(item);
  return n;
}

bool IsPitcher(const PlayerRecord* p) { return PR_GetI8(p, PR_POSITION) == 1; }
// Values above 1 count as major-league here, while CleanUpLineups accepts a substitute only when
// the byte is exactly 1.
bool IsMajor(const PlayerRecord* p) { return PR_GetI8(p, PR_MAJOR_ROSTER) >= 1; }
bool OnDisabledList(const PlayerRecord* p) { return PR_GetI8(p, PR_DL_DAYS) > 0; }
bool IsHurt(const PlayerRecord* p) { return PR_GetI8(p, PR_INJURY_DAYS) > 0; }

// Calls f(record) for every player of the team.
template <class F>
void ForEachOfTeam(i32 team, F f) {
  // The walk resumes from the slot it last returned and matches on the team field. The callbacks
  // here edit other fields; one that changed a player's team would alter what the query matches
  // while it runs.
  const StatQuery q[] = {{StatField_Id(StatField::TEAM), team}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s; s = StatsDB_NextMatch(s, q, 0)) f(StatsDB_SlotRecord(s));
}
template <class P>
i32 CountOfTeam(i32 team, P test) {
  i32 n = 0;
  ForEachOfTeam(team, [&](PlayerRecord* r) { n += test(r) ? 1 : 0; });
  return n;
}

// While this holds, RosterScreen and TradeInfoScreen let Back through without checking the roster,
// so an incomplete team does not hold up the off-season.
bool FromOffSeasonManagement() { return Screen_GetMenuStackEntry(-4) == SYM_Franchise_OffSeasonGenManagement_Menu; }

// Opens the box and names the function that receives its events. The handlers return right
// afterwards, so the work that depends on the answer belongs in that callback.
void Dialog(u16 box, DialogAnswerFn fn) { DMV_ShowDialog(box, SYM_dialog_choice, fn); }

// ---- Kinds of screen ----

bool IsRotationMenu(u16 menu) {
  return menu == SYM_Season_PitcherRotation_Menu || menu == SYM_Franchise_PitcherRotation_Menu ||
         menu == SYM_Trny_PitcherRotation_Menu;
}
bool IsMajorRosterMenu(u16 menu) { return menu == SYM_Season_Major_Roster || menu == SYM_Franchise_Major_Roster; }
bool IsMinorRosterMenu(u16 menu) { return menu == SYM_Season_Minor_Roster || menu == SYM_Franchise_Minor_Roster; }
bool IsTradeRosterMenu(u16 menu) { return menu == SYM_Season_TradeRoster_Menu || menu == SYM_Franchise_TradeRoster_Menu; }
bool IsTradeInfoMenu(u16 menu) { return menu == SYM_Season_TradeInfo_Menu || menu == SYM_Franchise_TradeInfo_Menu; }

// The lineup screens by family: 0 season, 1 franchise, 2 tournament; the
// page 1-5 (0 not a lineup screen).
struct LineupPage {
  i32 family;
  i32 page;
};
// The tournament has just two lineup pages; the zeros fill its row. Code that indexes pages 3-5
// must keep that family out, as the white button does.
constexpr u16 kLineupMenus[3][5] = {
    {SYM_Season_Sub1_Menu, SYM_Season_Sub2_Menu, SYM_Season_Sub3_Menu, SYM_Season_Sub4_Menu, SYM_Season_Sub5_Menu},
    {SYM_Franchise_Sub1_Menu, SYM_Franchise_Sub2_Menu, SYM_Franchise_Sub3_Menu, SYM_Franchise_Sub4_Menu,
     SYM_Franchise_Sub5_Menu},
    {SYM_Trny_Sub1_Menu, SYM_Trny_Sub2_Menu, 0, 0, 0},
};
// SYM_Franchise_Sub3_Menu gives {1, 3}. Zero table places are skipped, or menu 0 would match the
// tournament's unused pages. Family 0 is also the season, so callers tell a miss by page 0.
LineupPage LineupPageOf(u16 menu) {
  for (i32 f = 0; f < 3; ++f)
    for (i32 p = 0; p < 5; ++p)
      if (kLineupMenus[f][p] && kLineupMenus[f][p] == menu) return {f, p + 1};
  return {0, 0};
}
constexpr i32 kTournament = 2;

// The gate for SeasonRosterMenus_Handler: a new kind of screen has to be added here as well as to
// the dispatch there, or its messages are dropped with null.
bool AnyScreenOfThisPart(u16 menu) {
  return IsRotationMenu(menu) || IsMajorRosterMenu(menu) || IsMinorRosterMenu(menu) || IsTradeRosterMenu(menu) ||
         IsTradeInfoMenu(menu) || LineupPageOf(menu).page != 0;
}

// ---- Events every screen shares ----

// The trade comparison bars: position 0-10 of side 0 (TIC_A ... TICL_A) or
// side 1 (TIC_B ... TICL_B).
bool TradeBar(u16 object, i32* side, i32* part) {
  // The position is the distance from the side's first symbol, so the ids from TIC_A to TICL_A,
  // and from TIC_B to TICL_B, must stay consecutive and in order.
  if (object >= SYM_TIC_A && object <= SYM_TICL_A) {
    *side = 0;
    *part = object - SYM_TIC_A;
    return true;
  }
  if (object >= SYM_TIC_B && object <= SYM_TICL_B) {
    *side = 1;
    *part = object - SYM_TIC_B;
    return true;
  }
  return false;
}

// Runs after a screen's own handler has returned null. Numbers are answered directly; text is
// answered by finding the list slot that owns the field and formatting its cell. Unknown fields
// get null.
void* SharedEvent(const ScreenMessage& m) {
  if (m.kind == SYM_intDataRequest) {
    if (m.object == SYM_BG_Logo) return Screen_ReplyInt(ListView_GetTeam(0));
    if (m.object == SYM_Team20_Field) return Screen_ReplyInt(Season_GetSideTeam(0));
    if (m.object == SYM_Team21_Field) return Screen_ReplyInt(Season_GetSideTeam(1));
    i32 side = 0, part = 0;
    if (TradeBar(m.object, &side, &part)) return Screen_ReplyInt(ListView_GetTradeRating(side, part));
    return nullptr;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  i32 slot = -1;
  if (m.object == SYM_TradeTeam1_Field) slot = 0;
  if (m.object == SYM_TradeTeam2_Field) slot = 1;
  // The lists' fields outside the list pages' own field ranges: the
  // rotation's body and title (slot 0), the players each side gives up
  // (slot 0) and gets (slot 1); on the lineup pages the variant's title
  // (slot 0) and the depth charts' substitutes (slot 1). Their lineup and
  // bench rows are the substitution screens'.
  const i32 page = LineupPageOf(m.menu).page;
  if (page == 0) {
    if (m.object == SYM_LineupDisp_Field || m.object == SYM_TeamInfo_Field) slot = 0;
    if (m.object == SYM_PlayersDumping_Field) slot = 0;
    if (m.object == SYM_PlayersGetting_Field) slot = 1;
  } else {
    // The slots follow StartLineupScreen: on pages 3-5 slot 1 holds the Sub4 list, which is why
    // the substitutes' field is answered from it on those pages alone.
    if (m.object == SYM_TeamInfo_Field) slot = 0;
    if (m.object == SYM_BackupDisp_Field && page >= 3) slot = 1;
  }
  if (slot < 0) return nullptr;
  // Static, so the pointer passed to Screen_ReplyText outlives this call; the next text request
  // overwrites it. It is emptied first so that a cell the list view leaves unwritten shows nothing
  // rather than the previous text.
  static char text[LIST_TEXT_BYTES + 4];
  text[0] = 0;
  ListView_FormatCell(text, LIST_TEXT_BYTES, slot, m.object);
  return Screen_ReplyText(text);
}

// ---- The pitching rotation ----

i32 RoleIndex(char letter) {
  // A letter outside the table falls back to index 0, the starter's 'S'.
  for (i32 i = 0; i < kRoles; ++i)
    if (kRoleLetters[i] == letter) return i;
  return 0;
}
void RoleCursorFromSelection() {
  // The role cursor is shared state in gSeasonDay, so it is read again after each move to another
  // pitcher; otherwise the next trigger press would step from the previous pitcher's role.
  const PlayerRecord* p = CursorPlayer(0);
  gSeasonDay.menuWordC = static_cast<u32>(p ? RoleIndex(PR_GetChar(p, PR_STAFF_ROLE)) : 0);
}

// The selected pitcher takes the role cursor's letter; a starter gets the
// first free rotation slot, any other letter gives up his slot and the
// team's slot-less starters are given slots.
void ApplyRoleCursor(i32 team) {
  PlayerRecord* p = CursorPlayer(0);
  if (!p) return;
  const char letter = kRoleLetters[gSeasonDay.menuWordC % kRoles];
  PR_SetI8(p, PR_STAFF_ROLE, letter);
  if (letter == 'S') {
    // His own slot is given up before the search, so that the place he holds does not count as
    // taken.
    PR_SetI8(p, PR_ROTATION_SLOT, 0);
    const i32 slot = Roster_FindFreeRotationSlot(team);
    // A result of 0 or less means no free slot: he keeps the letter 'S' but has no place in the
    // rotation.
    PR_SetI8(p, PR_ROTATION_SLOT, slot > 0 ? slot : 0);
  } else {
    // The slot is cleared before the refill so that the place he leaves can go to a starter
    // without one.
    PR_SetI8(p, PR_ROTATION_SLOT, 0);
    Roster_FillRotationSlots(team);
  }
  LogMove("role", p);
}

void* RotationScreen(const ScreenMessage& m) {
  const i32 team = Season_GetSideTeam(0);
  switch (m.kind) {
    case SYM_firstOfScreen: {
      ListView_Open(0, m.menu, 0);
      ListView_SetTeam(0, team);
      // The record is tested before its settings are read, since the rotation screen also serves
      // the tournament. A rebuild needs both an invalid rotation and the management option, and
      // comes before the sort so that the list is ordered by the new slots.
      const u8* record = Season_GetRecord();
      if (!Roster_IsRotationValid(team) && record && Season_Settings(record)->rotationManagement)
        RosterAI_AutoRotation(team);
      ListView_SortByVisibleColumn(0, 1);
      ListView_SetCursorRow(0, 0);
      RoleCursorFromSelection();
      return nullptr;
    }
    case SYM_startOfScreen: Shell_SetMenuSoundMask(0); return nullptr;
    case SYM_leftButton:
    case SYM_rightButton:
      ListView_MoveColumnCursor(0, m.kind == SYM_leftButton ? -1 : 1, 1);
      return Consume();
    case SYM_upButton:
    case SYM_downButton:
      ListView_MoveCursor(0, m.kind == SYM_upButton ? -1 : 1, 1);
      RoleCursorFromSelection();
      return Consume();
    case SYM_rightTrigger:
    case SYM_leftTrigger: {
      // Adding 5 modulo 6 is one step back. From 'L' (1) the right trigger gives 6 % 6 = 0, 'S',
      // and the left gives 2, 'M'. The new role is written to the pitcher at once, without a
      // confirmation.
      const i32 step = m.kind == SYM_rightTrigger ? kRoles - 1 : 1;
      gSeasonDay.menuWordC = static_cast<u32>((static_cast<i32>(gSeasonDay.menuWordC % kRoles) + step) % kRoles);
      ApplyRoleCursor(team);
      return Consume();
    }
    case SYM_whiteButton: ListView_NextColumnSet(0, 0); return Consume();
    case SYM_actionButton: {
      Shell_PlayMenuEffect(1);
      ListView_ToggleMark(0);
      PlayerRecord* items[LIST_MARKS] = {};
      // The marks are counted after the toggle. Two marks swap the pitchers' places and are then
      // cleared; a single mark on an injured pitcher opens the injury prompt; pressing again on a
      // lone marked row leaves nothing marked and does nothing.
      const i32 marked = MarkedPlayers(0, items);
      if (marked == 2) {
        Roster_SwapPlaces(items[0], items[1], 1);
        LogMove("swap", items[0], items[1]);
        ListView_ClearMarks(0);
        // The rows are sorted again by the column showing field 193, if the list has one;
        // otherwise their order is left as it was.
        for (i32 c = 0; c < ListView_GetSlot(0)->columnCount; ++c)
          if (ListView_GetColumnField(0, c) == 193) ListView_SortByColumn(0, c);
      } else if (marked == 1 && IsHurt(items[0])) {
        Injury_SetPromptPlayer(items[0]);
        Dialog(SYM_Franchise_SelfManageInjury_Dialog, Injury_SelfManageCallback);
      }
      return Consume();
    }
    case SYM_advanceButton: {
      // Pitchers on the disabled list count here, unlike in the Back check below. Eight or fewer
      // bring up a notice; nine or more bring up the question whether to rebuild.
      const i32 pitchers = CountOfTeam(team, [](const PlayerRecord* p) { return IsPitcher(p) && IsMajor(p); });
      if (pitchers < kMinStaff)
        Dialog(SYM_Season_Custom_Dialog, Season_NotEnoughPitchersCallback);
      else
        Dialog(SYM_TradeVerify_Dialog, Season_RebuildRotationCallback);
      return Consume();
    }
    case SYM_BackButton: {
      // An invalid rotation holds the user back only when at least nine pitchers are active. With
      // eight or fewer a fix is not offered, and Back goes through rather than trapping the user
      // on the screen.
      const i32 active = CountOfTeam(
          team, [](const PlayerRecord* p) { return IsPitcher(p) && IsMajor(p) && !OnDisabledList(p); });
      if (!Roster_IsRotationValid(team) && active > kFixThreshold) {
        Dialog(SYM_BadPitcherRotation, Season_BadRotationCallback);
        return Consume();
      }
      return nullptr;
    }
    default: return nullptr;
  }
}

// ---- The major and minor rosters ----

u16 PairedMajorRoster(u16 minor) {
  // Any menu other than the franchise one maps to the season's roster; MatchingMinorRoster does
  // the reverse in the same way.
  return minor == SYM_Franchise_Minor_Roster ? SYM_Franchise_Major_Roster : SYM_Season_Major_Roster;
}
u16 MatchingMinorRoster(u16 major) {
  return major == SYM_Franchise_Major_Roster ? SYM_Franchise_Minor_Roster : SYM_Season_Minor_Roster;
}

// Advance on a roster screen: the marks of slot 0 go to the other roster,
// then those of slot 1, unless the forty-man limit or a costly release in
// franchise mode stops them.
void ApplyRosterMarks() {
  // All checks come before the first change, so a refused batch leaves the rosters and the marks
  // as they were for the dialog's callback.
  const i32 team = Season_GetSideTeam(0);
  const i32 activeMajors = CountOfTeam(team, [](const PlayerRecord* p) { return IsMajor(p) && !OnDisabledList(p); });
  PlayerRecord* promote[LIST_MARKS] = {};
  PlayerRecord* demote[LIST_MARKS] = {};
  // Both lists of players are collected before anyone moves, because marks are row numbers and a
  // promotion may change which player a row stands for.
  const i32 a = MarkedPlayers(0, promote);
  const i32 b = MarkedPlayers(1, demote);
  // The limit applies when slot 0 has more marks than slot 1. With 41 active major-leaguers, two
  // against one is refused and two against two goes on; exactly 40 does not trigger it. Players on
  // the disabled list are not counted.
  if (b < a && activeMajors > kMostMajors) {
    Dialog(SYM_Season_Custom_Dialog, Season_FortyManLimitCallback);
    return;
  }
  if (Franchise_IsActive()) {
    // The first costly player found, slot 0 before slot 1, decides the dialog for the whole batch.
    // A negative budget balance with payroll active brings up the budget dialog; otherwise the
    // user is asked to confirm.
    const PlayerRecord* costly = nullptr;
    for (i32 i = 0; i < a && !costly; ++i)
      if (Contract_IsCostlyRelease(promote[i])) costly = promote[i];
    for (i32 i = 0; i < b && !costly; ++i)
      if (Contract_IsCostlyRelease(demote[i])) costly = demote[i];
    if (costly) {
      const u8* club = TeamDB_GetTeam(PR_GetI8(costly, PR_TEAM));
      if (club && Payroll_GetBudgetBalance(club, 0) < 0 && Payroll_IsActive())
        Dialog(SYM_Season_Custom_Dialog, Roster_DemotionBudgetCallback);
      else
        Dialog(SYM_TradeVerify_Dialog, Roster_DemotionReleaseCallback);
      return;
    }
  }
  if (a + b > 0) Shell_PlayMenuEffect(1);
  for (i32 i = 0; i < a; ++i) {
    Roster_TogglePromotion(promote[i]);
    // The roster byte is read after the toggle, so the log names the direction the player has
    // moved: "up" if he is now a major-leaguer.
    LogMove(IsMajor(promote[i]) ? "up" : "down", promote[i]);
  }
  for (i32 i = 0; i < b; ++i) {
    Roster_TogglePromotion(demote[i]);
    LogMove(IsMajor(demote[i]) ? "up" : "down", demote[i]);
  }
  ListView_ClearMarks(0);
  ListView_ClearMarks(1);
}

void* RosterScreen(const ScreenMessage& m) {
  const bool minor = IsMinorRosterMenu(m.menu);
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The minor roster screen prepares both lists, its own in slot 0 and the paired major roster
      // in slot 1, for the same team. The major roster screen relies on them and opens nothing.
      if (!minor) return nullptr;
      sPromotionsPage = true;
      // The stack entry is dropped unless Back was pressed on a roster screen since the last
      // start. The flag serves once and is cleared straight away.
      if (!sRosterReturn) Screen_PopMenuStack(nullptr);
      sRosterReturn = false;
      ListView_Open(0, m.menu, 0);
      ListView_Open(1, PairedMajorRoster(m.menu), 0);
      ListView_SetPage(0, 0);
      ListView_SetTeam(0, Season_GetSideTeam(0));
      ListView_SetTeam(1, Season_GetSideTeam(0));
      ListView_SortByVisibleColumn(0, 2);
      ListView_InitScrollBars(0);
      ListView_InitScrollBars(1);
      return nullptr;
    case SYM_startOfScreen:
      if (minor) Shell_SetMenuSoundMask(10);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(0, m.kind == SYM_leftButton ? -1 : 1, 1); return Consume();
    case SYM_whiteButton:
      // Flips the lowest page bit and leaves the others, so the promotions or demotions choice
      // made with X is kept.
      ListView_SetPage(0, ListView_GetPage(0) ^ 1);
      Shell_PlayMenuEffect(5);
      return nullptr;
    case SYM_XButton:
      // On the major roster X leads to the minor roster screen; on the minor roster it switches
      // between promotions and demotions.
      if (!minor) {
        Screen_GotoMenu(nullptr, MatchingMinorRoster(m.menu));
        return Consume();
      }
      sPromotionsPage = !sPromotionsPage;
      // Flips the bit worth 4 and keeps the low two bits: page 1 becomes 5, and 5 becomes 1 again.
      // sPromotionsPage must flip along with it, as the RosterPromotions request is answered from
      // that flag.
      ListView_SetPage(0, (ListView_GetPage(0) ^ 4) & 7);
      Shell_PlayMenuEffect(5);
      return nullptr;
    case SYM_actionButton: ListView_ToggleMark(0); return Consume();
    case SYM_leftTrigger:
    case SYM_rightTrigger: Dialog(SYM_Roster_Rebalance_Dialog, Season_RebalanceRosterCallback); return Consume();
    case SYM_intDataRequest:
      if (m.object == SYM_RosterPromotions) return Screen_ReplyInt(sPromotionsPage ? 0 : 1);
      return nullptr;
    case SYM_BackButton:
      sRosterReturn = true;
      if (!FromOffSeasonManagement() && !Roster_IsMajorRosterValid(Season_GetSideTeam(0))) {
        Dialog(SYM_TradeVerify_Dialog, RosterPrompt_FixThenBack);
        return Consume();
      }
      return nullptr;
    case SYM_advanceButton: ApplyRosterMarks(); return Consume();
    default: return nullptr;
  }
}

// ---- The trade screens ----

// The next team after `team` by the step over 0-29, never the user team;
// with no other team the partner stays where it is.
i32 StepPartner(i32 team, i32 step) {
  const i32 user = Season_GetSideTeam(0);
  i32 t = team;
  for (i32 i = 0; i < kTeams; ++i) {
    // The second modulo handles a step below zero: from team 0 by -1, (-1 + 30) % 30 = 29. If the
    // user has team 5, stepping up from 4 gives 6. The loop is bounded, so it ends even if nothing
    // but the user's team is reached.
    t = ((t + step) % kTeams + kTeams) % kTeams;
    if (t != user) return t;
  }
  return team;
}

void StepTradePartner(bool rosterScreen, i32 step) {
  // The partner is kept in two places, the list in slot 1 and the season's side 1. Both are set,
  // because a proposal reads the side team while the screen shows the list. The comparison rating
  // is then computed for the new club.
  const i32 partner = StepPartner(ListView_GetTeam(1), step);
  ListView_SetTeam(1, partner);
  Season_SetSideTeam(1, partner);
  if (rosterScreen && ListView_GetFocusedSlot() == 1) ListView_RefreshTradeMarks();
  ListView_RateTeamForTrade(1, partner);
}

void* TradeRosterScreen(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: {
      const i32 user = Season_GetSideTeam(0);
      i32 partner = Season_GetSideTeam(1);
      // The user cannot trade with himself, so the next team stands in; for team 29 the modulo
      // gives 0.
      if (partner == user) partner = (user + 1) % kTeams;
      ListView_Open(0, m.menu, 0);
      ListView_SetTeam(0, user);
      ListView_Open(1, m.menu, 0);
      ListView_SetTeam(1, partner);
      ListView_RefreshTradeMarks();
      ListView_SortByVisibleColumn(0, 0);
      for (i32 s = 0; s < 2; ++s) {
        ListView_SetColumnHighlightSymbol(s, SYM_ColumnBack_Pix);
        ListView_SetRowHighlightSymbol(s, SYM_StatLineBackrnd_Pix);
      }
      return nullptr;
    }
    case SYM_startOfScreen: Shell_SetMenuSoundMask(40); return nullptr;
    case SYM_whiteButton:
      // Both lists change column set together, and the left and right buttons move both column
      // cursors, so the two teams' players stay comparable column by column.
      ListView_NextColumnSet(0, 0);
      ListView_NextColumnSet(1, 0);
      return Consume();
    case SYM_intDataRequest:
      // The reply is the opposite of the focused slot: 1 while slot 0 has the focus and 0 while
      // slot 1 has it.
      if (m.object == SYM_TradeRoster_Side) return Screen_ReplyInt((ListView_GetFocusedSlot() + 1) % 2);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: StepTradePartner(true, m.kind == SYM_leftTrigger ? -1 : 1); return Consume();
    case SYM_leftButton:
    case SYM_rightButton: {
      const i32 delta = m.kind == SYM_leftButton ? -1 : 1;
      ListView_MoveColumnCursor(0, delta, 1);
      ListView_MoveColumnCursor(1, delta, 0);
      return Consume();
    }
    case SYM_XButton:
      // The marks are refreshed after the focus has moved, since the refresh has to see the newly
      // focused list.
      ListView_SwitchFocus();
      ListView_RefreshTradeMarks();
      Shell_PlayMenuEffect(5);
      return Consume();
    case SYM_actionButton:
      // The deadline is tested first, so after it no mark changes. A refused toggle brings up the
      // notice only when a player is under the cursor; on an empty row nothing happens.
      if (Season_IsPastTradeDeadline())
        Dialog(SYM_Season_Custom_Dialog, Season_PastDeadlineCallback);
      else if (!ListView_ToggleTradeMark(ListView_GetFocusedSlot()) && CursorPlayer(ListView_GetFocusedSlot()))
        Dialog(SYM_Season_Custom_Dialog, Season_TooManySelectedCallback);
      return Consume();
    case SYM_advanceButton:
      Trade_ProposeFromScreen(Season_GetSideTeam(0), Season_GetSideTeam(1));
      return Consume();
    case SYM_BackButton: ListView_ResetFocus(); return nullptr;
    default: return nullptr;
  }
}

void* TradeInfoScreen(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: Trade_ClearOffers(); return nullptr;
    case SYM_startOfScreen: {
      const i32 user = Season_GetSideTeam(0);
      i32 partner = Season_GetSideTeam(1);
      // A missing partner (negative) or the user's own team is replaced by the next team. The
      // choice is stored back at once, so the trade roster screen and the proposal use the same
      // club.
      if (partner == user || partner < 0) partner = StepPartner(user, 1);
      Season_SetSideTeam(1, partner);
      ListView_Open(0, m.menu, 0);
      ListView_SetTeam(0, user);
      ListView_Open(1, m.menu, 0);
      ListView_SetTeam(1, partner);
      ListView_RateTeamForTrade(0, user);
      ListView_RateTeamForTrade(1, partner);
      Shell_SetMenuSoundMask(40);
      return nullptr;
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger: StepTradePartner(false, m.kind == SYM_leftTrigger ? -1 : 1); return Consume();
    case SYM_actionButton:
      Screen_GotoMenu(nullptr, SYM_Season_TradeRoster_Menu);
      Shell_PlayMenuEffect(5);
      return Consume();
    case SYM_advanceButton:
      Trade_ProposeFromScreen(Season_GetSideTeam(0), Season_GetSideTeam(1));
      return Consume();
    // Leaving asks about one problem at a time, in the order roster, lineup, rotation. The first
    // failure opens its dialog and holds Back; null, which lets Back through, needs all three to
    // pass. From the off-season menu none is checked.
    case SYM_BackButton: {
      ListView_ResetFocus();
      if (FromOffSeasonManagement()) return nullptr;
      const i32 user = Season_GetSideTeam(0);
      if (!Roster_IsMajorRosterValid(user))
        Dialog(SYM_TradeVerify_Dialog, RosterPrompt_FixBeforeProceeding);
      else if (!Lineup_IsValid(user))
        Dialog(SYM_TradeVerify_Dialog, Prompt_FixLineupLeaveMenu);
      else if (!Roster_IsRotationValid(user))
        Dialog(SYM_TradeVerify_Dialog, Prompt_FixRotationLeaveMenu);
      else
        return nullptr;
      return Consume();
    }
    default: return nullptr;
  }
}

// ---- The lineup screens ----

// The variant the Sub1 page starts on: no designated hitter against a
// right-hander outside a season or in the league without one, else the
// designated hitter's against a right-hander.
i32 StartingSelector(i32 team) {
  if (!Season_GetRecord()) return 1;
  const u8* t = TeamDB_GetTeam(team);
  return t && t[TR_LEAGUE] == 'N' ? 1 : 3;
}

// Whether the AI may rebuild invalid lineups without asking.
bool MayFixLineups(i32 team) {
  // Outside a season there is no management option to ask, so the minimum player count alone
  // decides. In a season the option must be on and there must be enough batters.
  if (!Season_GetRecord()) return Roster_HasMinimumPlayers(team) != 0;
  return Season_IsLineupManagementOn() && Roster_HasEnoughBatters(team);
}

void StartLineupScreen(const LineupPage& page) {
  // Pages 1-2 share one set of lists and pages 3-5 another, so cycling with X reuses what is open.
  // A rebuild happens after a reopen, or when a white jump lands on page 1. Invalid lineups are
  // repaired before the lists are opened on them.
  if (sReopen || (page.page == 1 && sWhiteJump)) {
    const i32 team = Season_GetSideTeam(0);
    gSeasonDay.lineupVariantSelector = 0;
    if (!Lineup_IsValid(team) && MayFixLineups(team)) RosterAI_AutoLineups(team, 0);
    const u16* menus = kLineupMenus[page.family];
    if (page.page <= 2) {
      ListView_Open(0, menus[0], 0);
      ListView_SetTeam(0, team);
      ListView_Open(1, menus[1], 0);
      ListView_SetTeam(1, team);
      ListView_SortByVisibleColumn(1, 3);
    } else {
      // Slot s holds page 3 + s, so the three depth chart pages keep their lists side by side and
      // X moves between them without reopening.
      for (i32 s = 0; s < 3; ++s) {
        ListView_Open(s, menus[2 + s], 0);
        ListView_SetTeam(s, team);
      }
    }
    // The selector was set to 0 above, and page 1 alone replaces it with the league's starting
    // variant. It is then copied into slot 0's user word; whoever changes the selector must update
    // that copy too, as the triggers do.
    if (page.page == 1) gSeasonDay.lineupVariantSelector = static_cast<u32>(StartingSelector(team));
    ListView_SetUserWord(0, 0, static_cast<i32>(gSeasonDay.lineupVariantSelector));
    ListView_SetUserWord(0, 2, -1);
  }
  Shell_SetMenuSoundMask(page.page == 4 ? 8 : 24);
  // Cycling and jumping between the pages keeps one stack entry, so Back
  // leaves for the page that opened them.
  if (!sReopen && !Season_GetCareerCardFlag()) Screen_PopMenuStack(nullptr);
  // Cleared after the stack test above, which needs the value from entry. The career card flag
  // likewise suppresses the pop for one return from the card and is then reset.
  sReopen = false;
  sWhiteJump = false;
  Season_SetCareerCardFlag(0);
  ListView_InitScrollBars(page.page == 2 ? 1 : 0);
}

// The Sub1 page's first clean-up: what no lineup can hold is removed.
void CleanUpLineups(i32 team) {
  // Substitutes of other teams or off the major roster (one a hitter each time).
  ForEachOfTeam(team, [&](PlayerRecord* p) {
    if (IsPitcher(p) || !IsMajor(p)) return;
    for (i32 v = 0; v < 4; ++v) {
      // The four variants' substitutes are consecutive 16-bit ids, hence 2 * v; their shares are
      // single bytes. A negative id means no substitute.
      const i32 id = PR_GetI16(p, PR_PARTNER + 2 * static_cast<u32>(v));
      if (id < 0) continue;
      const PlayerRecord* sub = StatsDB_FindPlayerById(id);
      // An id that finds no player fails this test as well and is cleared. Removing a substitute
      // also puts the share back to 100.
      if (sub && PR_GetI8(sub, PR_TEAM) == team && PR_GetI8(sub, PR_MAJOR_ROSTER) == 1) continue;
      PR_SetI16(p, PR_PARTNER + 2 * static_cast<u32>(v), -1);
      PR_SetI8(p, PR_PARTNER_SHARE + static_cast<u32>(v), 100);
      break;
    }
  });
  // Repeated batting orders, then repeated positions, in every variant:
  // the later hitter gives up both.
  for (const LineupVariantFields& f : LINEUP_VARIANTS) {
    // The order of the passes matters. A hitter who loses a repeated batting order in pass 0 also
    // loses his position, so he can no longer clash in pass 1. If two hitters both bat third, the
    // one met first keeps the place.
    for (i32 pass = 0; pass < 2; ++pass) {
      const u32 key = pass == 0 ? f.battingOrder : f.position;
      bool taken[16] = {};
      ForEachOfTeam(team, [&](PlayerRecord* p) {
        if (IsPitcher(p) || !IsMajor(p)) return;
        const i32 value = PR_GetI8(p, key);
        // Zero or less means unassigned and may repeat; 16 and above would index past the end of
        // taken.
        if (value <= 0 || value >= 16) return;
        if (!taken[value]) {
          taken[value] = true;
          return;
        }
        PR_SetI8(p, f.battingOrder, 0);
        PR_SetI8(p, f.position, 0);
      });
    }
  }
}

bool LineupsNeedFix(i32 team) {
  // A fix is offered only with at least nine healthy, active major-league hitters; with fewer, the
  // user can leave with an invalid lineup.
  if (Lineup_IsValid(team)) return false;
  const i32 hitters = CountOfTeam(
      team, [](const PlayerRecord* p) { return !IsPitcher(p) && IsMajor(p) && !OnDisabledList(p) && !IsHurt(p); });
  return hitters > kFixThreshold;
}

void* LineupScreen(const ScreenMessage& m, const LineupPage& page) {
  const u16* menus = kLineupMenus[page.family];
  switch (m.kind) {
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      // Adding 3 modulo 4 is one step back, so 0 becomes 3 without the unsigned selector going
      // below zero. The list's copy is updated too, and slot 1 scrolls to its top.
      const i32 step = m.kind == SYM_leftTrigger ? 3 : 1;
      gSeasonDay.lineupVariantSelector = (gSeasonDay.lineupVariantSelector + static_cast<u32>(step)) % 4;
      ListView_SetUserWord(0, 0, static_cast<i32>(gSeasonDay.lineupVariantSelector));
      ListView_SetTopRow(1, 0);
      return Consume();
    }
    case SYM_XButton: {
      i32 next = page.page;
      // 3 - page swaps pages 1 and 2; the depth chart pages go 3, 4, 5 and back to 3.
      if (page.page <= 2) next = 3 - page.page;
      else next = page.page == 5 ? 3 : page.page + 1;
      Screen_GotoMenu(nullptr, menus[next - 1]);
      Shell_PlayMenuEffect(5);
      return Consume();
    }
    case SYM_whiteButton:
      // White returns from the depth charts to page 1, and goes from the lineup pages to page 3
      // once column set 1 is showing; before that it advances the columns. The jumps set sReopen
      // because the other group needs its own lists. The tournament, without depth charts, just
      // changes columns.
      if (page.family != kTournament && page.page >= 3) {
        sReopen = true;
        sWhiteJump = true;
        Screen_GotoMenu(nullptr, menus[0]);
      } else if (page.family != kTournament && ListView_GetColumnSetIndex(0) == 1) {
        sReopen = true;
        sWhiteJump = true;
        Screen_GotoMenu(nullptr, menus[2]);
      } else {
        ListView_NextColumnSet(0, 0);
        ListView_NextColumnSet(1, 0);
      }
      Shell_PlayMenuEffect(5);
      return Consume();
    case SYM_advanceButton: {
      if (page.family == kTournament) {
        Shell_PlayMenuEffect(1);
        Dialog(SYM_TradeVerify_Dialog, Season_AutogenerateLineupCallback);
        return Consume();
      }
      Shell_PlayMenuEffect(5);
      // The count takes healthy, active major-leaguers whose game side is 0, and pitchers are not
      // excluded. Exactly 25 still brings up the automatic lineup dialog; 26 brings up the notice.
      const i32 players = CountOfTeam(Season_GetSideTeam(0), [](const PlayerRecord* p) {
        return PR_GetI8(p, PR_GAME_SIDE) == 0 && IsMajor(p) && !OnDisabledList(p) && !IsHurt(p);
      });
      if (players <= kMostAutoHitters)
        Dialog(SYM_Franchise_AutoLineups, Season_AutoLineupsCallback);
      else
        Dialog(SYM_Season_Custom_Dialog, Season_TooManyHittersCallback);
      return Consume();
    }
    case SYM_blackButton: {
      if (page.page != 4) break;
      const PlayerRecord* p = CursorPlayer(0);
      if (p) {
        // The selector's order is not the order of LINEUP_VARIANTS, so it is translated before it
        // is used as an index.
        const i32 variant = LineupVariant_FromSelector(static_cast<i32>(gSeasonDay.lineupVariantSelector));
        const i32 id = PR_GetI16(p, LINEUP_VARIANTS[variant].backup);
        const PlayerRecord* sub = id >= 0 ? StatsDB_FindPlayerById(id) : nullptr;
        if (sub && !IsPitcher(sub)) {
          CareerCard_SetPlayer(sub);
          Screen_GotoMenu(nullptr, SYM_Player_Card_Scouting_Menu);
          // Tells StartLineupScreen on the way back from the card not to pop the menu stack.
          Season_SetCareerCardFlag(1);
        }
      }
      return Consume();
    }
    case SYM_BackButton:
      // Makes the next lineup screen rebuild its lists. Unlike the other screens here, this one
      // consumes Back in both cases and goes to the previous page itself.
      sReopen = true;
      if (LineupsNeedFix(Season_GetSideTeam(0)))
        Dialog(SYM_TradeVerify_Dialog, Prompt_FixLineupAndBack);
      else
        Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return Consume();
    case SYM_startOfScreen: StartLineupScreen(page); return nullptr;
    case SYM_firstOfScreen:
      if (page.page == 1) {
        CleanUpLineups(Season_GetSideTeam(0));
        Shell_SetMenuSoundMask(0);
      }
      return nullptr;
    default: break;
  }
  // Messages not handled above, including the black button on pages other than 4, go to the
  // substitution screens' handler; if that returns null too, SharedEvent gets its turn.
  return SubScreen_SeasonLineupHandler(m);
}

}  // namespace

// Null means the menu belongs to none of these screens or that nothing here answered the message.
// The screen's own handler comes first, so its reply takes precedence over the shared one for the
// same object.
void* SeasonRosterMenus_Handler(const ScreenMessage& message) {
  const u16 menu = message.menu;
  if (!AnyScreenOfThisPart(menu)) return nullptr;
  void* reply = nullptr;
  if (IsRotationMenu(menu)) reply = RotationScreen(message);
  else if (IsMajorRosterMenu(menu) || IsMinorRosterMenu(menu)) reply = RosterScreen(message);
  else if (IsTradeRosterMenu(menu)) reply = TradeRosterScreen(message);
  else if (IsTradeInfoMenu(menu)) reply = TradeInfoScreen(message);
  else reply = LineupScreen(message, LineupPageOf(menu));
  return reply ? reply : SharedEvent(message);
}
