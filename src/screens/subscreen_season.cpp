// The season, franchise and tournament lineup screens: the user's team's
// stored lineup of the variant chosen by the season menus (batting order
// and positions) and each starter's designated substitute with the share of
// games he plays. The Sub1 and Sub2 menus edit the lineup against the bench
// (lists 0 and 1); the Sub3, Sub4 and Sub5 menus the lineup, the starters
// with their substitutes and the bench (lists 0, 1 and 2).
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/neighbours.h"
#include "league/statsdb.h"
#include "roster/injury.h"
#include "roster/lineup.h"
#include "roster/lineup_variant.h"
#include "screens/listview.h"
#include "screens/subscreen_pregame.h"

namespace {

constexpr int kDialogAnswer = 3;
constexpr i32 kLineupRows = 9;
constexpr i32 kNinthRow = 8;
constexpr i32 kNoSubstitute = -1;
constexpr i32 kNotStarter = 0;

// List numbers of the menus.
constexpr i32 kLineupList = 0;
constexpr i32 kStarterList = 1;  // Sub3-Sub5
constexpr i32 kBenchList12 = 1;  // Sub1, Sub2
constexpr i32 kBenchList345 = 2;

// Which marks a refusal clears.
enum RefusalClear : u8 {
  REFUSE_NOT_TESTED = 0,
  REFUSE_LINEUP = 1,  // the lineup list's marks
  REFUSE_SOURCE = 2,  // the marks of the list the replacement comes from
  REFUSE_BOTH = 3,
};
// Per menu: the lineup player is a pitcher; the ninth row of a variant
// without a designated hitter; the replacement is injured.
struct RefusalRow {
  RefusalClear pitcher, ninthRow, injured;
};
constexpr RefusalRow kRefusals[6] = {
    {REFUSE_NOT_TESTED, REFUSE_NOT_TESTED, REFUSE_NOT_TESTED},  // not a Sub menu
    {REFUSE_NOT_TESTED, REFUSE_LINEUP, REFUSE_SOURCE},          // Sub1
    {REFUSE_NOT_TESTED, REFUSE_SOURCE, REFUSE_SOURCE},          // Sub2
    {REFUSE_BOTH, REFUSE_BOTH, REFUSE_NOT_TESTED},              // Sub3
    {REFUSE_BOTH, REFUSE_BOTH, REFUSE_NOT_TESTED},              // Sub4
    {REFUSE_BOTH, REFUSE_BOTH, REFUSE_NOT_TESTED},              // Sub5
};
static_assert(sizeof kRefusals / sizeof kRefusals[0] == 6);

// The pair dialog's players as they stood when it opened; kept until the
// answer. Never saved.
struct SeasonPair {
  PlayerRecord* player[2];
  i32 order[2];
};
SeasonPair sPair;

const LineupVariantFields& Fields() { return LINEUP_VARIANTS[LineupVariant_Current()]; }
int VariantHasDH() { return Season_GetLineupVariantDH() != 0; }
i32 Id(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : kNoSubstitute; }
i32 Share(const PlayerRecord* r) { return PR_GetI8(r, Fields().startShare); }
i32 Backup(const PlayerRecord* r) { return PR_GetI16(r, Fields().backup); }
void SetPlan(PlayerRecord* r, i32 backup, i32 share) {
  PR_SetI16(r, Fields().backup, backup);
  PR_SetI8(r, Fields().startShare, share);
}

i32 ListTeam() { return ListView_GetTeam(kLineupList); }

// The team's first active player with this id; null for -1 or an id that
// names no player of the team (read as no substitute).
PlayerRecord* TeamPlayer(i32 team, i32 id) {
  if (id < 0) return nullptr;
  const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), team}, {QUERY_END, 0}};
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0); m; m = StatsDB_NextMatch(m, q, 0))
    if (Id(StatsDB_SlotRecord(m)) == id) return StatsDB_SlotRecord(m);
  return nullptr;
}

// A lineup (or starters') row: the starter batting at row + 1 in the variant.
PlayerRecord* LineupRow(i32 row) {
  if (row < 0 || row >= kLineupRows) return nullptr;
  return Lineup_FindStoredBatter(ListTeam(), row + 1, Season_GetLineupVariantRHP(), VariantHasDH());
}
// A bench row, as the list shows it.
PlayerRecord* BenchRow(i32 slot, i32 listRow) {
  const ListSlot* s = ListView_GetSlot(slot);
  if (!s || listRow < 0) return nullptr;
  return reinterpret_cast<PlayerRecord*>(const_cast<u8*>(ListView_GetRowItem(slot, listRow - s->firstRow, nullptr)));
}

// ---- Marks (list rows) ----
i32 CursorRow(i32 slot) {
  const ListSlot* s = ListView_GetSlot(slot);
  return s ? s->firstRow + s->cursorRow : -1;
}
i32 MarkCount(i32 slot) {
  const ListSlot* s = ListView_GetSlot(slot);
  i32 n = 0;
  for (i32 i = 0; s && i < LIST_MARKS; ++i) n += s->marks[i] >= 0;
  return n;
}
// The k-th mark's row, -1 when there is none.
i32 MarkRow(i32 slot, i32 k) {
  const ListSlot* s = ListView_GetSlot(slot);
  for (i32 i = 0; s && i < LIST_MARKS; ++i)
    if (s->marks[i] >= 0 && k-- == 0) return s->marks[i];
  return -1;
}
void RemoveMark(ListSlot* s, i32 at) {
  for (i32 j = at; j < LIST_MARKS - 1; ++j) s->marks[j] = s->marks[j + 1];
  s->marks[LIST_MARKS - 1] = -1;
}
void TakeBackLastMark(i32 slot) {
  ListSlot* s = ListView_GetSlot(slot);
  if (!s) return;
  for (i32 i = LIST_MARKS - 1; i >= 0; --i)
    if (s->marks[i] >= 0) {
      RemoveMark(s, i);
      return;
    }
}
// Toggles the mark of the cursor row: lineup rows may be marked empty, the
// starters' and the bench's rows only with a player; a list keeps at most
// `limit` marks (the oldest gives way). -> 1 set, 0 taken off, -1 refused.
i32 ToggleMark(i32 slot, i32 limit, bool emptyAllowed, bool starterRows = false) {
  ListSlot* s = ListView_GetSlot(slot);
  const i32 row = CursorRow(slot);
  if (!s || row < 0) return -1;
  const bool filled = slot == kLineupList ? row < kLineupRows
                      : starterRows       ? LineupRow(row) != nullptr
                                          : BenchRow(slot, row) != nullptr;
  if (!filled && !(emptyAllowed && row < kLineupRows)) return -1;
  for (i32 i = 0; i < LIST_MARKS; ++i)
    if (s->marks[i] == row) {
      RemoveMark(s, i);
      return 0;
    }
  while (MarkCount(slot) >= limit) RemoveMark(s, 0);
  for (i32 i = 0; i < LIST_MARKS; ++i)
    if (s->marks[i] < 0) {
      s->marks[i] = static_cast<i16>(row);
      break;
    }
  return 1;
}
void Clear(i32 slot) { ListView_ClearMarks(slot); }

// ---- Replacements ----
void ForEachTeamStarter(i32 team, PlayerRecord* skipA, PlayerRecord* skipB, void (*f)(PlayerRecord*, i32, i32),
                        i32 a, i32 b) {
  const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), team}, {QUERY_END, 0}};
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0); m; m = StatsDB_NextMatch(m, q, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(m);
    if (r != skipA && r != skipB && PR_GetI8(r, Fields().battingOrder) >= 1) f(r, a, b);
  }
}

// R replaces the starter S (or fills the empty row): the bench form when R
// comes from the bench, the designated-substitute form when R is a
// starter's designated substitute.
void Replace(PlayerRecord* s, PlayerRecord* r, i32 row, bool designated) {
  if (s) {
    const i32 sBackup = Backup(s), sShare = Share(s);
    Lineup_MoveBattingSlotFields(s, r);
    if (!designated)
      SetPlan(r, sBackup == Id(r) ? kNoSubstitute : sBackup, sBackup == Id(r) ? SUBSTITUTE_NONE : sShare);
    else
      SetPlan(r, sBackup == Id(r) ? Id(s) : sBackup, sShare);
    SetPlan(s, kNoSubstitute, kNotStarter);
  } else {
    SubScreen_PlaceInVariant(r, row);
  }
  // Every other starter who had R as his substitute loses him (or, when R
  // took a starter's place as a designated substitute, gets that starter).
  const i32 rId = Id(r);
  const i32 replacement = designated && s ? Id(s) : kNoSubstitute;
  ForEachTeamStarter(ListTeam(), r, s, [](PlayerRecord* t, i32 was, i32 now) {
    if (Backup(t) != was) return;
    SetPlan(t, now, now == kNoSubstitute ? SUBSTITUTE_NONE : Share(t));
  }, rId, replacement);
}

void ClearCode(RefusalClear code, i32 source) {
  if (code & REFUSE_LINEUP) Clear(kLineupList);
  if (code & REFUSE_SOURCE) Clear(source);
}
// The menu's refusal of R for the lineup row's player S -> 1 when refused
// (the marks named are cleared).
bool Refused(i32 menu, const PlayerRecord* s, const PlayerRecord* r, i32 row, i32 source) {
  const RefusalRow& t = kRefusals[menu];
  if (t.pitcher != REFUSE_NOT_TESTED && s && PR_IsPitcher(s)) {
    ClearCode(t.pitcher, source);
    return true;
  }
  if (t.ninthRow != REFUSE_NOT_TESTED && row == kNinthRow && !VariantHasDH()) {
    ClearCode(t.ninthRow, source);
    return true;
  }
  if (t.injured != REFUSE_NOT_TESTED && Injury_CheckPlayerUsable(r)) {
    ClearCode(t.injured, source);
    return true;
  }
  return false;
}
// The whole replacement of one menu: refusals, then the move; the marks of
// the lineup and the source list are cleared.
void ReplaceRow(i32 menu, i32 row, PlayerRecord* r, i32 source, bool designated) {
  PlayerRecord* s = LineupRow(row);
  if (!r || s == r || Refused(menu, s, r, row, source)) return;
  Replace(s, r, row, designated);
  Clear(kLineupList);
  Clear(source);
}

// A starter's new substitute from the bench; a plan without one starts at
// one percent.
void AssignSubstitute(PlayerRecord* starter, const PlayerRecord* bench) {
  if (!starter || !bench) return;
  const i32 share = Share(starter);
  SetPlan(starter, Id(bench), share == SUBSTITUTE_NONE ? SUBSTITUTE_ONE_PERCENT : share);
}

void AskPair(PlayerRecord* a, PlayerRecord* b) {
  sPair.player[0] = a;
  sPair.player[1] = b;
  sPair.order[0] = PR_GetI8(a, Fields().battingOrder);
  sPair.order[1] = PR_GetI8(b, Fields().battingOrder);
  DMV_ShowDialog(SYM_Subchoice_Menu, SYM_dialog_choice, SubScreen_SeasonPairAnswer);
}
bool PairCandidates(const PlayerRecord* a, const PlayerRecord* b) {
  return a && b && a != b && !PR_IsPitcher(a) && !PR_IsPitcher(b);
}

// The side whose in-game lineup the season lineup screens change with a
// rotation pair: the side playing for the list's team, else the visitors.
i32 LineupSide() {
  const i32 side = Lineup_GetSideOfTeam(ListTeam());
  return side < 0 ? 0 : side;
}

void Sub1(i32 menu) {
  if (ToggleMark(kLineupList, 2, true) < 0) return;
  if (MarkCount(kLineupList) == 2) {
    const i32 ra = MarkRow(kLineupList, 0), rb = MarkRow(kLineupList, 1);
    PlayerRecord* a = LineupRow(ra);
    PlayerRecord* b = LineupRow(rb);
    if (!a || !b) {
      Clear(kLineupList);
    } else if (PR_GetI8(a, PR_ROTATION_SLOT) == 0 && PR_GetI8(b, PR_ROTATION_SLOT) == 0) {
      if (PairCandidates(a, b)) AskPair(a, b);
    } else if (ra < kLineupRows && rb < kLineupRows) {
      // A pitcher of the rotation: the in-game lineup's batting orders, and
      // the variant's, so the next game built from it keeps the change.
      Lineup_SwapBattingOrders(LineupSide(), ra, rb);
      Lineup_SwapVariantBattingOrder(a, b);
      Clear(kLineupList);
    }
    return;
  }
  const i32 bench = MarkRow(kBenchList12, 0);
  const i32 row = MarkRow(kLineupList, 0);
  if (bench >= 0 && row >= 0) ReplaceRow(menu, row, BenchRow(kBenchList12, bench), kBenchList12, false);
}

void Sub2(i32 menu) {
  if (ToggleMark(kBenchList12, 1, false) != 1) return;
  PlayerRecord* r = BenchRow(kBenchList12, CursorRow(kBenchList12));
  if (r && PR_GetI8(r, PR_INJURY_DAYS) > 0) {
    Injury_SetPromptPlayer(r);
    DMV_ShowDialog(SYM_Franchise_SelfManageInjury_Dialog, SYM_dialog_choice, Injury_SelfManageCallback);
    Clear(kBenchList12);
    return;
  }
  const i32 row = MarkRow(kLineupList, 0);
  if (row >= 0) ReplaceRow(menu, row, r, kBenchList12, false);
}

void Sub3(i32 menu) {
  const i32 cursor = CursorRow(kLineupList);
  if (MarkCount(kLineupList) > 0) {
    PlayerRecord* a = LineupRow(cursor);
    PlayerRecord* b = LineupRow(MarkRow(kLineupList, 0));
    if (PairCandidates(a, b)) {
      ToggleMark(kLineupList, 2, true);
      AskPair(b, a);
    } else {
      Clear(kLineupList);
    }
    return;
  }
  if (ToggleMark(kLineupList, 2, true) != 1) return;
  if (const i32 starterRow = MarkRow(kStarterList, 0); starterRow >= 0) {
    const PlayerRecord* starter = LineupRow(starterRow);
    PlayerRecord* r = starter ? TeamPlayer(ListTeam(), Backup(starter)) : nullptr;
    if (!r) {
      Clear(kLineupList);
      Clear(kStarterList);
      return;
    }
    ReplaceRow(menu, cursor, r, kStarterList, true);
  } else if (const i32 bench = MarkRow(kBenchList345, 0); bench >= 0) {
    ReplaceRow(menu, cursor, BenchRow(kBenchList345, bench), kBenchList345, false);
  }
}

void Sub4(i32 menu) {
  if (ToggleMark(kStarterList, 1, false, true) < 0) return;
  PlayerRecord* starter = LineupRow(CursorRow(kStarterList));
  if (const i32 row = MarkRow(kLineupList, 0); row >= 0) {
    PlayerRecord* r = starter ? TeamPlayer(ListTeam(), Backup(starter)) : nullptr;
    if (!r) {
      Clear(kLineupList);
      Clear(kStarterList);
      return;
    }
    ReplaceRow(menu, row, r, kStarterList, true);
  } else if (const i32 bench = MarkRow(kBenchList345, 0); bench >= 0) {
    AssignSubstitute(starter, BenchRow(kBenchList345, bench));
    Clear(kStarterList);
    Clear(kBenchList345);
  }
}

void Sub5(i32 menu) {
  if (ToggleMark(kBenchList345, 1, false) < 0) return;
  PlayerRecord* r = BenchRow(kBenchList345, CursorRow(kBenchList345));
  if (const i32 row = MarkRow(kLineupList, 0); row >= 0) {
    ReplaceRow(menu, row, r, kBenchList345, false);
  } else if (const i32 starterRow = MarkRow(kStarterList, 0); starterRow >= 0) {
    AssignSubstitute(LineupRow(starterRow), r);
    Clear(kStarterList);
    Clear(kBenchList345);
  }
}

// The substitute's share on Sub4: left lowers it (the byte rises) until
// none is left, right raises it up to 50 percent once there is one.
void StepShare(i32 delta) {
  PlayerRecord* starter = LineupRow(CursorRow(kStarterList));
  if (!starter) return;
  const i32 share = Share(starter);
  if (delta < 0) {
    if (share < 1 || share >= SUBSTITUTE_NONE) return;
    if (share + 1 >= SUBSTITUTE_NONE)
      SetPlan(starter, kNoSubstitute, SUBSTITUTE_NONE);
    else
      PR_SetI8(starter, Fields().startShare, share + 1);
    Shell_PlayMenuEffect(0);
  } else {
    if (!TeamPlayer(ListTeam(), Backup(starter)) || share <= SUBSTITUTE_MOST) return;
    PR_SetI8(starter, Fields().startShare, share - 1);
    Shell_PlayMenuEffect(0);
  }
}

void* Consume() { return Screen_ReplyInt(-1); }

}  // namespace

i32 SubScreen_SeasonMenuNumber(u16 menu) {
  switch (menu) {
    case SYM_Season_Sub1_Menu:
    case SYM_Franchise_Sub1_Menu:
    case SYM_Trny_Sub1_Menu: return 1;
    case SYM_Season_Sub2_Menu:
    case SYM_Franchise_Sub2_Menu:
    case SYM_Trny_Sub2_Menu: return 2;
    case SYM_Season_Sub3_Menu:
    case SYM_Franchise_Sub3_Menu: return 3;
    case SYM_Season_Sub4_Menu:
    case SYM_Franchise_Sub4_Menu: return 4;
    case SYM_Season_Sub5_Menu:
    case SYM_Franchise_Sub5_Menu: return 5;
    default: return 0;
  }
}

void SubScreen_PlaceInVariant(PlayerRecord* player, i32 battingIndex) {
  if (!player) return;
  const LineupVariantFields& f = Fields();
  bool taken[11] = {};
  const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), PR_GetI8(player, PR_TEAM)},
                         {static_cast<u16>(StatField::ROSTER_STATUS), 0},
                         {static_cast<u16>(StatField::INJURY_DAYS), 0},
                         {QUERY_POSITION_NOT, 1},
                         {QUERY_END, 0}};
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0); m; m = StatsDB_NextMatch(m, q, 0)) {
    const PlayerRecord* r = StatsDB_SlotRecord(m);
    const i32 at = PR_GetI8(r, f.position);
    if (r != player && at >= 2 && at <= 9) taken[at] = true;
  }
  i32 best = 0, bestProficiency = -1;
  for (i32 at = 2; at <= 9; ++at) {
    const i32 proficiency = PR_GetI8(player, PR_PROFICIENCY + static_cast<u32>(at - 2));
    if (!taken[at] && proficiency >= 0 && proficiency > bestProficiency) {
      best = at;
      bestProficiency = proficiency;
    }
  }
  if (best == 0 && VariantHasDH()) best = 10;
  PR_SetI8(player, f.position, best);
  PR_SetI8(player, f.battingOrder, battingIndex + 1);
  SetPlan(player, kNoSubstitute, SUBSTITUTE_NONE);
}

int SubScreen_SeasonPairAnswer(int event, int value, char*) {
  if (event != kDialogAnswer) return 0;
  if (value == 2) {
    TakeBackLastMark(kLineupList);
    return 0;
  }
  if (value != 0 && value != 1) return 0;
  PlayerRecord* a = sPair.player[0];
  PlayerRecord* b = sPair.player[1];
  // The pair must still bat where it did when the question was asked.
  if (a && b && PR_GetI8(a, Fields().battingOrder) == sPair.order[0] &&
      PR_GetI8(b, Fields().battingOrder) == sPair.order[1]) {
    if (value == 0)
      Lineup_SwapVariantBattingOrder(a, b);
    else
      Lineup_SwapVariantPosition(a, b);
  }
  sPair = SeasonPair{};
  Clear(kLineupList);
  return 0;
}

void* SubScreen_SeasonLineupHandler(const ScreenMessage& m) {
  const i32 menu = SubScreen_SeasonMenuNumber(m.menu);
  if (menu == 0) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen:
      if (menu == 2 || menu == 4 || menu == 5) Shell_SetMenuSoundMask(2);
      return nullptr;
    case SYM_actionButton:
      switch (menu) {
        case 1: Sub1(menu); break;
        case 2: Sub2(menu); break;
        case 3: Sub3(menu); break;
        case 4: Sub4(menu); break;
        default: Sub5(menu); break;
      }
      return Consume();
    case SYM_leftButton:
    case SYM_rightButton: {
      const i32 delta = m.kind == SYM_leftButton ? -1 : 1;
      if (menu <= 2) {
        ListView_MoveColumnCursor(kLineupList, delta, 1);
        ListView_MoveColumnCursor(kBenchList12, delta, 0);
        return Consume();
      }
      if (menu == 4) {
        StepShare(delta);
        return Consume();
      }
      return nullptr;
    }
    default: return nullptr;
  }
}
