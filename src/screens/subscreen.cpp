// The in-game substitution screens: opening them for a side (from the
// pause menu, from play, or for the side-by-side pass), the lineup menus
// for pinch hitters, pinch runners and defensive changes with their bench,
// the forced substitution, and the double switch.
//
// Marks on the lineup menus edit the working copy (subscreen_workcopy.cpp)
// and reach the lineup when the menu is left; answers of the dialogs
// change the lineup at once. Every dialog answer first checks that its
// players still stand where they stood when it was asked.
#include "screens/subscreen.h"
#include "screens/subscreen_bullpen.h"

#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/bullpen.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "online/online.h"
#include "play/ai_team_neighbours.h"
#include "roster/injury.h"
#include "roster/lineup.h"
#include "roster/lineup_neighbours.h"
#include "screens/listview.h"
#include "screens/listview_local.h"
#include "screens/screen_handlers.h"
#include "season/sim.h"

// These four hold what the screens share. gSubstState is the side and the players being exchanged,
// and is wiped by each SubScreen_Open that gets a valid side; gForcedSub outlives that, so a
// player who must be replaced stays known while menus are opened around him.
SubstitutionState gSubstState;
ForcedSubstitution gForcedSub;
// Set through SubScreen_MarkLineupChanged and read when a menu is left, to decide whether the
// pause closes.
u32 gSubstLineupChanged;
// Tells Commit that the working copy has something to write back; it is cleared once written.
u32 gSubstChangesMade;

namespace {

constexpr i32 kDialogText = 256;  // the dialog's item-text buffer
constexpr u8 kOnlineMode = 6;

// The question a dialog box asks and the players it is about, as they
// stood when it was asked.
enum class Ask : u8 { None, ForcedReplace, InsertPitcher, MovePlayer, SwitchReplace, Notice };
// One record serves all dialogs, so a new question overwrites the one before. The two positions
// are compared again in AskAnswer, which drops the answer when either player has moved.
struct PendingAsk {
  Ask kind;
  u32 incoming, outgoing;
  i32 incomingPosition, outgoingPosition;
  char text[kDialogText];
};
PendingAsk sAsk;

u32 sBenchMarked;       // the bench row marked on Bench_Menu (lineup reference)
u32 sSwitchPitcher;     // the new pitcher a double switch put in
u16 sLineupMenu;        // the lineup menu under Bench_Menu
u16 sLastMove;          // the last menu move asked for (HUD_Menu: the pause closed)
// A latch that lets several exits ask for the pause to close while HUD_ClosePauseMenu runs once;
// SubScreen_Open resets it.
u8 sPauseClosed;        // the pause was closed since the last opening

bool LineupMenu(u16 menu) {
  return menu == SYM_OffensiveSub1_Menu || menu == SYM_OffensiveSub2_Menu || menu == SYM_DefensiveSub_Menu;
}
bool SwitchMenu(u16 menu) { return menu == SYM_DoubleSwitch1_Menu || menu == SYM_DoubleSwitch2_Menu; }
// The season, franchise and tournament lineup screens, whose buttons the
// season lineup handler answers; this handler gives their lists' texts.
bool SeasonLineupMenu(u16 menu) { return SubScreen_SeasonMenuNumber(menu) != 0; }
// Their depth charts (Sub3-Sub5), whose list 1 holds the starters.
bool SeasonDepthChartMenu(u16 menu) { return SubScreen_SeasonMenuNumber(menu) >= 3; }
bool BullpenMenu(u16 menu) {
  return menu == SYM_BullPen_Menu || menu == SYM_BullPen2_Menu || menu == SYM_BullPen3_Menu;
}
bool PregameMenu(u16 menu) { return menu == SYM_PreGameSub_Menu || menu == SYM_PreGameSub2_Menu; }

// The side-by-side pass leaves side at 2 when it is done; that reads as side 0 here, so the value
// can be used for lineup calls.
i32 Side() { return gSubstState.side < 2 ? gSubstState.side : 0; }
// True for a game in play; otherwise the batting order, runners and exits come from the simulated
// game.
bool Played() { return GStats_IsActive() != 0; }
// The reply for a message dealt with here; null instead leaves the message to whoever handles it
// next.
void* Consume() { return Screen_ReplyInt(-1); }

// Remembers the menu before moving, for SubScreen_GetLastMove.
void GoTo(u16 menu) {
  sLastMove = menu;
  Screen_GotoMenu(nullptr, menu);
}
void ClosePause() {
  if (sPauseClosed) return;
  sPauseClosed = 1;
  sLastMove = SYM_HUD_Menu;
  HUD_ClosePauseMenu();
}
// Leaving the screens: the pause closes in a played game; a simulated game
// goes back to its page.
void Leave() {
  if (Played())
    ClosePause();
  else
    GoTo(SYM_Franchise_SlowSim_Menu);
}

// A nonzero active-bullpen setting selects SYM_BullPen_Menu, zero SYM_BullPen3_Menu.
u16 BullpenMenuOfOption() {
  return ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN) != 0 ? SYM_BullPen_Menu : SYM_BullPen3_Menu;
}

// The player's name field, cleaned.
void NameOf(char* out, i32 capacity, const PlayerRecord* player) {
  // Terminated first, so a null player gives an empty name instead of leaving the buffer unset.
  out[0] = 0;
  if (player) PosText_CleanName(out, capacity, reinterpret_cast<const char*>(player->bytes + PR_NAME), 24);
}

// No reference gives position 0, which lets a question with no incoming player pass the check in
// AskAnswer.
i32 PositionOf(u32 ref) { return ref ? Lineup_GetPositionOfPlayer(Side(), SubScreen_Player(ref)) : 0; }

// ---- Dialogs ----
int AskAnswer(int event, int value, char* text);

// The caller fills sAsk.text beforehand, as this leaves it alone. The positions are taken at this
// moment, so the lineup must already be in the state the question describes.
void AskDialog(u16 dialog, Ask kind, u32 incoming, u32 outgoing) {
  sAsk.kind = kind;
  sAsk.incoming = incoming;
  sAsk.outgoing = outgoing;
  sAsk.incomingPosition = PositionOf(incoming);
  sAsk.outgoingPosition = PositionOf(outgoing);
  DMV_ShowDialog(dialog, SYM_dialog_choice, AskAnswer);
}

void ShowNotice(u16 dialog, const char* text) {
  sAsk = PendingAsk{};
  sAsk.kind = Ask::Notice;
  std::snprintf(sAsk.text, sizeof sAsk.text, "%s", text);
  DMV_ShowDialog(dialog, SYM_dialog_choice, AskAnswer);
}

void ShowOutOfGame(u32 player) {
  char text[kDialogText];
  SubScreen_FormatOutOfGame(text, sizeof text, SubScreen_Player(player));
  ShowNotice(SYM_ForceSub_Dialog, text);
}

// Forgets the exchange in progress without touching the list marks, which callers clear themselves
// where needed.
void ClearPlayers() {
  gSubstState.outgoing = gSubstState.chosen = gSubstState.incoming = gSubstState.target = 0;
  gSubstState.doubleSwitchPosition = 0;
  sBenchMarked = 0;
}

// Drops both selections, on screen and in the state. Edits already made to the working copy
// remain.
void ClearMarks() {
  ListView_ClearMarks(0);
  ListView_ClearMarks(1);
  gSubstState.chosen = 0;
  sBenchMarked = 0;
}

// Reads the cause from gForcedSub, so it has to run before SubScreen_FinishReplacement, which may
// clear that record.
void LogIfUnfit(const PlayerRecord* out, const PlayerRecord* in) {
  if (gForcedSub.cause == SUBST_CAUSE_UNFIT) Lineup_LogSubstitution(Side(), out, in);
}

// Yes on "Replace %s for %s?" with a forced substitution open.
void AnswerForcedReplace() {
  PlayerRecord* in = SubScreen_Player(sAsk.incoming);
  PlayerRecord* out = SubScreen_Player(sAsk.outgoing);
  // The position kept from the question is still right, since AskAnswer has just compared it with
  // the lineup.
  Lineup_SetPlayerAtPosition(Side(), sAsk.outgoingPosition, in);
  LogIfUnfit(out, in);
  // Cleared here because the path on to the bullpen in SubScreen_FinishReplacement does not clear
  // it, and SubScreen_RefuseWhileForced would go on refusing to let the user leave.
  gForcedSub.player = 0;
  gSubstState.incoming = sAsk.incoming;
  SubScreen_FinishReplacement(0);
}

// Yes on "Insert %s into slot %d?": the new pitcher takes the target's place.
void AnswerInsertPitcher() {
  const i32 side = Side();
  const i32 position = sAsk.outgoingPosition;
  PlayerRecord* pitcher = SubScreen_Player(sAsk.incoming);
  if (position == LINEUP_POSITION_PITCHER) {
    // A plain pitching change.
    Lineup_SetPlayerAtPosition(side, position, pitcher);
    // With a forced pitching change open, the new pitcher counts as warmed up at once and the
    // demand is lifted. A forced player who is not the pitcher stays recorded.
    if (gForcedSub.pitcher) {
      Bullpen_SetWarmedUp(PR_GetI16(pitcher, PR_PLAYER_ID), side);
      SubScreen_ForcedPitcherReplaced();
    }
    ClearPlayers();
    ListView_ClearMarks(0);
    return;
  }
  // The pitcher now in the game is the one the bench player will replace.
  gSubstState.outgoing = Lineup_RefOf(Lineup_GetPlayerFromPosition(side, LINEUP_POSITION_PITCHER));
  // The new pitcher first stands at the target's field position, not on the mound. If the target
  // played left field, that becomes doubleSwitchPosition, and AnswerSwitchReplace later swaps left
  // field with the pitcher's position to put both men right.
  Lineup_SetPlayerAtPosition(side, position, pitcher);
  // Kept apart from gSubstState.incoming, which the bench player will use on the second page.
  sSwitchPitcher = sAsk.incoming;
  // With no incoming player, a further choice on the first page asks to move a player instead of
  // inserting a pitcher.
  gSubstState.incoming = 0;
  gSubstState.doubleSwitchPosition = static_cast<u8>(position);
  GoTo(SYM_DoubleSwitch2_Menu);
}

// Yes on "Move %s from %s to %s?".
void AnswerMovePlayer() {
  const i32 side = Side();
  const i32 from = sAsk.outgoingPosition;
  // The open position travels with the swap. If left field is open and the centre fielder is moved
  // there, whoever stood in left field goes to centre, and centre field becomes the open position.
  Lineup_SwapPositions(side, from, gSubstState.doubleSwitchPosition);
  // Read after the swap, so it names the man who came from the open position: he is the one to be
  // replaced. An outgoing player set earlier by AnswerInsertPitcher is kept.
  if (!gSubstState.outgoing) gSubstState.outgoing = Lineup_RefOf(Lineup_GetPlayerFromPosition(side, from));
  gSubstState.doubleSwitchPosition = static_cast<u8>(from);
  GoTo(SYM_DoubleSwitch2_Menu);
}

// Yes on the double switch's "Replace %s for %s?".
void AnswerSwitchReplace() {
  const i32 side = Side();
  PlayerRecord* in = SubScreen_Player(sAsk.incoming);
  // The bench player takes the outgoing man's position before the swap below. The other order
  // could move the outgoing man first, and the position stored with the question would then name
  // someone else.
  Lineup_SetPlayerAtPosition(side, sAsk.outgoingPosition, in);
  Lineup_SwapPositions(side, gSubstState.doubleSwitchPosition, LINEUP_POSITION_PITCHER);
  // Position 0 means the switch is done; both pages then answer the action button with the
  // completion text.
  gSubstState.doubleSwitchPosition = 0;
  LogIfUnfit(SubScreen_Player(sAsk.outgoing), in);
  gForcedSub.player = 0;
  // SubScreen_FinishReplacement marks the incoming pitcher as warmed up, so it must be given the
  // new pitcher if there is one, not the bench player.
  gSubstState.incoming = sSwitchPitcher ? sSwitchPitcher : sAsk.incoming;
  sSwitchPitcher = 0;
  // The 1 keeps a simulated game on this page; a played game closes the pause either way.
  SubScreen_FinishReplacement(1);
}

// Event 4 fetches the dialog's text and event 3 brings the chosen line in value; other events are
// ignored. The text buffer must hold kDialogText bytes.
int AskAnswer(int event, int value, char* text) {
  if (event == 4 && text) {
    std::snprintf(text, kDialogText, "%s", sAsk.text);
    return 0;
  }
  if (event != 3) return 0;
  const Ask kind = sAsk.kind;
  // Taken out before acting, so an answer counts once and a question asked by the action itself
  // would not be wiped afterwards.
  sAsk.kind = Ask::None;
  if (kind == Ask::None || kind == Ask::Notice) return 0;
  // The players must still stand where they stood when asked.
  if (PositionOf(sAsk.incoming) != sAsk.incomingPosition || PositionOf(sAsk.outgoing) != sAsk.outgoingPosition)
    return 0;
  // No drops the incoming player and the bench mark. The two questions asked from the first
  // double-switch page also unmark the lineup row, because that is where their target was marked.
  if (value == SUBST_LINE_NO) {
    gSubstState.incoming = 0;
    sBenchMarked = 0;
    ListView_ClearMarks(1);
    if (kind == Ask::InsertPitcher || kind == Ask::MovePlayer) ListView_ClearMarks(0);
    return 0;
  }
  // The double switch is accepted as an answer to the forced replacement; for the other questions
  // the line does nothing.
  if (kind == Ask::ForcedReplace && value == SUBST_LINE_DOUBLE) {
    GoTo(SYM_DoubleSwitch1_Menu);
    return 0;
  }
  if (value != SUBST_LINE_YES) return 0;
  switch (kind) {
    case Ask::ForcedReplace: AnswerForcedReplace(); break;
    case Ask::InsertPitcher: AnswerInsertPitcher(); break;
    case Ask::MovePlayer: AnswerMovePlayer(); break;
    case Ask::SwitchReplace: AnswerSwitchReplace(); break;
    default: break;
  }
  return 0;
}

// ---- The rows a menu is about ----
// The batting slot of the batter due, -1 none.
i32 BatterDueSlot() {
  // A played game looks up the batter the HUD shows; a simulated one uses the side's batting index
  // and rejects it outside the working copy's slots.
  const i32 side = Side();
  if (Played()) return Lineup_GetBattingOrderOfPlayer(side, HUD_GetBatterRecord());
  const i32 index = SubScreen_BattingIndex(side);
  return index >= 0 && index < WORKCOPY_SLOTS ? index : -1;
}

// 1 when a runner of the side on base bats in the slot.
bool RunnerSlot(i32 slot) {
  // Matches by batting slot rather than by player. A played game searches the three runner field
  // slots, a simulated one the base entries of the game statistics.
  const i32 side = Side();
  if (Played()) {
    for (i32 f = FIELDSLOT_RUNNER_FIRST; f <= FIELDSLOT_RUNNER_THIRD; ++f) {
      const Player* p = gFieldSlots.slot[f];
      if (p && p->record && Lineup_GetBattingOrderOfPlayer(side, p->record) == slot) return true;
    }
    return false;
  }
  for (const GStatsBaseSlot& b : gGameStats.bases) {
    // Entries whose base is not 1, 2 or 3 do not count as runners.
    if (b.base < 1 || b.base > 3) continue;
    const PlayerRecord* p = GStats_GetLinePlayer(GStats_ResolveLine(b.line));
    if (p && Lineup_GetBattingOrderOfPlayer(side, p) == slot) return true;
  }
  return false;
}

// Decides which lineup rows can be marked: men on base for pinch runners, the batter due for pinch
// hitters, and all but the pitcher for defensive changes. The slot must already be valid, as it
// indexes the working copy unchecked.
bool RowAllowed(u16 menu, i32 slot) {
  if (menu == SYM_OffensiveSub2_Menu) return RunnerSlot(slot);
  if (menu == SYM_OffensiveSub1_Menu) return slot == BatterDueSlot();
  if (menu == SYM_DefensiveSub_Menu) return gWorkCopy.editedPosition[slot] != LINEUP_POSITION_PITCHER;
  return true;
}

// List 0 shows the lineup in batting order: the batting slot of a visible
// row, -1 none; and the visible row of a batting slot, -1 when scrolled out.
i32 RowSlot(i32 row) {
  const i32 slot = ListView_GetListRow(0, row);
  return slot >= 0 && slot < WORKCOPY_SLOTS ? slot : -1;
}
i32 SlotRow(i32 slot) {
  // The first visible row tells how far the list is scrolled. If it shows slot 2, slot 5 is on row
  // 3, while slot 1 gives -1 and has no row.
  const i32 row = slot - ListView_GetListRow(0, 0);
  return slot >= 0 && slot < WORKCOPY_SLOTS && row >= 0 && row < ListView_GetVisibleRows(0) ? row : -1;
}

// List 1's items are read as player records here, so this fits the bench lists and no other kind.
// Callers treat 0 as no player.
u32 BenchCursorPlayer() {
  return Lineup_RefOf(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(1, ListView_GetCursorRow(1))));
}

// ---- Entering the menus ----
void OpenLists(u16 list0Kind, u16 list1Kind) {
  // List 0 is the lineup and list 1 the bench, both set to the same side. The batting index goes
  // to the lineup list as its user word 1.
  const i32 side = Side();
  ListView_OpenStatList(0, list0Kind, 0);
  ListView_OpenStatList(1, list1Kind, 0);
  ListView_SetTeam(0, static_cast<i32>(gSubstState.team));
  ListView_SetView(0, side);
  ListView_SetView(1, side);
  ListView_SetUserWord(0, 1, SubScreen_BattingIndex(side));
}

// Starts from a fresh working copy with both change flags down. It then marks the player the menu
// is most likely about and goes straight to the bench; when no such player has a visible row, the
// user stays on the lineup.
void EnterLineupMenu(u16 menu) {
  const i32 side = Side();
  sLineupMenu = menu;
  SubScreen_BuildWorkCopy(side);
  OpenLists(menu, SYM_Bench_Menu);
  if (menu == SYM_DefensiveSub_Menu) ListView_SetUserWord(0, 2, 1);
  gSubstChangesMade = 0;
  gSubstLineupChanged = 0;
  sBenchMarked = 0;
  gSubstState.chosen = 0;
  // A forced player comes first on whichever lineup menu opens; without one, the pinch-hitter menu
  // picks the batter due.
  u32 preselected = gForcedSub.player;
  if (!preselected && menu == SYM_OffensiveSub1_Menu) {
    const i32 due = BatterDueSlot();
    preselected = due >= 0 ? gWorkCopy.editedPlayer[due] : 0;
  }
  const i32 row = SlotRow(SubScreen_WorkCopySlotOf(preselected));
  if (row < 0) return;
  ListView_SetCursorRow(0, row);
  ListView_ToggleMark(0);
  gSubstState.chosen = preselected;
  // From here leaving the menu writes the working copy back, even when no bench player is picked.
  gSubstChangesMade = 1;
  GoTo(SYM_Bench_Menu);
}

// ---- Committing ----
void* Commit(const ScreenMessage& m) {
  // Recorded even when leaving is refused; the endOfScreen case later reads it to see whether the
  // advance button was used.
  Screen_SetLastButton(nullptr, m.kind);
  // Has to come before the write-back: while a forced player is unreplaced, nothing is committed
  // and the screen stays.
  if (SubScreen_RefuseWhileForced()) return Consume();
  if (gSubstChangesMade) {
    SubScreen_CommitWorkCopy();
    gSubstChangesMade = 0;
  }
  if (!Played()) {
    GoTo(SYM_Franchise_SlowSim_Menu);
    return Consume();
  }
  if (m.kind == SYM_BackButton && m.menu == SYM_Bench_Menu) {
    GoTo(SYM_PreviousPage);
    return Consume();
  }
  // Tested after the write-back, so a change flagged during it counts too. The advance button
  // closes the pause even with nothing changed.
  if (gSubstLineupChanged || m.kind == SYM_advanceButton) {
    ClosePause();
    return Consume();
  }
  return nullptr;  // Back without a change: the pause page underneath
}

// Without a forced player, the bench pick completes an exchange in the working copy. With one, it
// asks first, and a Yes changes the lineup directly.
void* BenchAction() {
  if (!gForcedSub.player) {
    // Both players are noted before SubScreen_MarkRow, which clears chosen when it completes the
    // exchange; the HUD call below still needs them.
    gSubstState.outgoing = gSubstState.chosen;
    gSubstState.incoming = BenchCursorPlayer();
    const i32 result = SubScreen_MarkRow(SYM_Bench_Menu);
    if (result == 2) {
      gSubstChangesMade = 1;
      HUD_SetSubstitutionPlayers(SubScreen_Player(gSubstState.outgoing), SubScreen_Player(gSubstState.incoming));
      GoTo(SYM_PreviousPage);
    }
    return Consume();
  }
  const u32 incoming = BenchCursorPlayer();
  // A player with no bench entry in the working copy has already been put in, so he cannot be
  // chosen again.
  if (!incoming || SubScreen_WorkCopyBenchIndexOf(incoming) < 0) return Consume();
  // A nonzero result means the player cannot be used; the pick is dropped along with the lineup
  // mark.
  if (Injury_CheckPlayerUsable(SubScreen_Player(incoming))) {
    ClearMarks();
    return Consume();
  }
  gSubstState.incoming = incoming;
  gSubstState.outgoing = gForcedSub.player;
  // When a pitcher must be replaced as well, the bullpen menu is queued, and
  // SubScreen_FinishReplacement goes there after this replacement.
  gForcedSub.continueMenu = gForcedSub.pitcher ? BullpenMenuOfOption() : 0;
  char text[kDialogText];
  SubScreen_FormatReplace(text, sizeof text, SubScreen_Player(incoming), SubScreen_Player(gForcedSub.player));
  std::snprintf(sAsk.text, sizeof sAsk.text, "%s", text);
  AskDialog(SYM_TradeVerify_Dialog, Ask::ForcedReplace, incoming, gForcedSub.player);
  return Consume();
}

// ---- The double switch ----
void* SwitchAction1() {
  const i32 side = Side();
  if (gSubstState.doubleSwitchPosition == 0) {
    DMV_ShowCustomTextDialog("Double Switch Complete");
    return Consume();
  }
  // Nothing is asked when the toggle reports no mark set, as when a marked row is pressed again.
  if (!ListView_ToggleMark(0)) return Consume();
  const i32 slot = RowSlot(ListView_GetCursorRow(0));
  // Read from the real lineup, not the working copy, because the double switch's answers change
  // the lineup directly.
  const PlayerRecord* target = slot >= 0 ? Lineup_GetPlayerAtBattingOrder(side, slot) : nullptr;
  if (!target) return Consume();
  gSubstState.target = Lineup_RefOf(target);
  char a[32], b[32];
  NameOf(b, sizeof b, target);
  // An incoming pitcher still waiting for a place means the first step, inserting him. Without
  // one, the chosen player is offered a move to the open position.
  if (gSubstState.incoming) {
    NameOf(a, sizeof a, SubScreen_Player(gSubstState.incoming));
    // Slots count from 0 but are shown from 1, so slot 0 reads as "slot 1".
    std::snprintf(sAsk.text, sizeof sAsk.text, "Insert %s into slot %d?", a, slot + 1);
    AskDialog(SYM_TradeVerify_Dialog, Ask::InsertPitcher, gSubstState.incoming, gSubstState.target);
  } else {
    std::snprintf(sAsk.text, sizeof sAsk.text, "Move %s from %s to %s?", b,
                  Lineup_GetPositionName(Lineup_GetPositionOfPlayer(side, target)),
                  Lineup_GetPositionName(gSubstState.doubleSwitchPosition));
    // The 0 stands for no incoming player; its position is 0 both now and when answered.
    AskDialog(SYM_TradeVerify_Dialog, Ask::MovePlayer, 0, gSubstState.target);
  }
  return Consume();
}

// Picks the bench player who comes in for gSubstState.outgoing, the man the first page's answers
// singled out.
void* SwitchAction2() {
  if (gSubstState.doubleSwitchPosition == 0) {
    DMV_ShowCustomTextDialog("Double Switch Complete");
    return Consume();
  }
  if (!ListView_ToggleMark(1)) return Consume();
  const u32 incoming = BenchCursorPlayer();
  if (!incoming) return Consume();
  if (Injury_CheckPlayerUsable(SubScreen_Player(incoming))) {
    gSubstState.incoming = 0;
    ListView_ClearMarks(1);
    return Consume();
  }
  gSubstState.incoming = incoming;
  char text[kDialogText];
  SubScreen_FormatReplace(text, sizeof text, SubScreen_Player(incoming), SubScreen_Player(gSubstState.outgoing));
  std::snprintf(sAsk.text, sizeof sAsk.text, "%s", text);
  AskDialog(SYM_SubVerify_Dialog, Ask::SwitchReplace, incoming, gSubstState.outgoing);
  return Consume();
}

bool RefusePitcherWhileForced() {
  // Looks at the pitcher alone. A forced player of another position is covered by
  // SubScreen_RefuseWhileForced, which the lineup menus use.
  if (!gForcedSub.pitcher) return false;
  ShowOutOfGame(gForcedSub.pitcher);
  return true;
}

// The first page opens the lists for both pages, so the second relies on it having been started.
// Every button case here answers the message, while the two screen events return null and pass on.
void* SwitchMenuMessage(const ScreenMessage& m) {
  const bool first = m.menu == SYM_DoubleSwitch1_Menu;
  switch (m.kind) {
    case SYM_startOfScreen:
      if (first) {
        gSubstState.doubleSwitchLists = 1;
        SubScreen_BuildWorkCopy(Side());
        OpenLists(SYM_DoubleSwitch1_Menu, SYM_DoubleSwitch2_Menu);
      }
      return nullptr;
    case SYM_firstOfScreen:
      if (first) {
        // The switch begins with the pitcher's position as the open one; the answers then move it
        // around the field until it is set to 0.
        gSubstState.doubleSwitchPosition = LINEUP_POSITION_PITCHER;
        // With a new pitcher waiting, this tells the user to pick his place; no answer function is
        // attached.
        if (gSubstState.incoming) DMV_ShowDialog(SYM_ChoosePitcherLoc_Menu, SYM_dialog_choice, nullptr);
      } else if (!gSubstState.doubleSwitchLists) {
        char text[kDialogText];
        std::snprintf(text, sizeof text, "Select a new %s.", Lineup_GetPositionName(gSubstState.doubleSwitchPosition));
        ShowNotice(SYM_ReplacePitcher_Menu, text);
      }
      return nullptr;
    case SYM_actionButton: return first ? SwitchAction1() : SwitchAction2();
    case SYM_XButton:
      if (!first) {
        // X moves between the two pages. While a pitcher waits for his slot it stays on the first
        // page, and the press is still used up.
        GoTo(SYM_PreviousPage);
      } else if (!gSubstState.incoming) {
        GoTo(SYM_DoubleSwitch2_Menu);
      }
      return Consume();
    case SYM_advanceButton:
      Screen_SetLastButton(nullptr, m.kind);
      if (!RefusePitcherWhileForced()) Leave();
      return Consume();
    case SYM_BackButton:
      Screen_SetLastButton(nullptr, m.kind);
      if (RefusePitcherWhileForced()) return Consume();
      if (Played()) {
        // The stack is emptied before going to the pause frame, so the double-switch pages are not
        // left beneath it.
        Screen_ResetMenuStack();
        GoTo(HUD_ChoosePauseFrame());
      } else {
        GoTo(SYM_Franchise_SlowSim_Menu);
      }
      return Consume();
    default: return nullptr;
  }
}

// ---- Decorations ----
void* PlaceBullet(const ScreenMessage& m, i32 slot) {
  // A slot scrolled out of view gets no bullet. Otherwise the object in the reply is moved down
  // from where it stands by one row pitch per row, so row 3 moves it three pitches.
  const i32 row = SlotRow(slot);
  if (row < 0 || !m.reply) return nullptr;
  const f32 down = static_cast<f32>(row * LIST_ROW_PITCH);
  if (m.kind == SYM_spriteInfoRequest)
    Flash_MoveObjectBy(static_cast<FlashRtcObject*>(m.reply), 0.0f, down);
  else if (m.kind == SYM_filmLoopInfoRequest)
    Flash_MoveLoopBy(static_cast<FlashObjectRef*>(m.reply), 0.0f, down);
  else
    return nullptr;
  return m.reply;
}

void* Bullet(const ScreenMessage& m) {
  // The bench page also shows the lineup's bullet, so its place follows the rules of the lineup
  // menu underneath.
  const u16 about = m.menu == SYM_Bench_Menu ? sLineupMenu : m.menu;
  if (about == SYM_OffensiveSub2_Menu) {
    // The pinch-runner bullet follows the chosen player through the working copy and disappears
    // when his slot has no runner.
    const i32 marked = SubScreen_WorkCopySlotOf(gSubstState.chosen);
    return marked >= 0 && RunnerSlot(marked) ? PlaceBullet(m, marked) : nullptr;
  }
  if (about == SYM_OffensiveSub1_Menu) {
    // For pinch hitters any mark on list 0 puts the bullet at the batter due, since his is the one
    // row that can be marked there.
    const i16* marks = nullptr;
    if (ListView_GetMarks(0, &marks) <= 0) return nullptr;
    return PlaceBullet(m, BatterDueSlot());
  }
  return ListView_PositionMarkSprite(0, m);
}

// The lists' texts: the lineup from list 0, the bench from list 1 (list 2
// on the season depth charts, whose list 1 holds the starters).
void* ListText(const ScreenMessage& m) {
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (m.object != SYM_LineupDisp_Field && m.object != SYM_BenchDisp_Field) return nullptr;
  const i32 list = m.object == SYM_LineupDisp_Field ? 0 : SeasonDepthChartMenu(m.menu) ? 2 : 1;
  // The list's own text, else its header and rows.
  char text[LIST_TEXT_BYTES];
  // Must be empty at the start: the newline is appended after whatever the buffer already holds.
  text[0] = 0;
  if (!ListView_FormatCell(text, sizeof text, list, m.object)) {
    // Reached when the list has no text of its own for this field. A list without a kind has not
    // been opened, so the request is left unanswered.
    ListSlot* slot = ListView_GetSlot(list);
    if (!slot || !slot->kind) return nullptr;
    ListView_LayoutHeader(text, sizeof text, slot->columns, slot, 0, 4);
    StatTable_AppendNewline(text, sizeof text);
    ListView_LayoutListBody(text, sizeof text, slot);
  }
  return Screen_ReplyText(text);
}

// The season lineup pages' bullets: each beside its list's first marked
// row (list 0 the lineup; list 1 the bench, or the starters on the depth
// charts).
void* SeasonMarkBullet(const ScreenMessage& m) {
  if (m.kind != SYM_spriteInfoRequest && m.kind != SYM_filmLoopInfoRequest) return nullptr;
  if (m.object == SYM_BulletPoint_Green1_Pix) return ListView_PositionMarkSprite(0, m);
  if (m.object == SYM_BulletPoint_Green2_Pix) return ListView_PositionMarkSprite(1, m);
  return nullptr;
}

// Answers the requests for bullets and texts. Null lets SubScreen_LineupMenuHandler go on to the
// buttons and screen events.
void* Decoration(const ScreenMessage& m) {
  if (m.kind == SYM_spriteInfoRequest || m.kind == SYM_filmLoopInfoRequest) {
    if (m.object == SYM_BulletPoint_Green1_Pix) return Bullet(m);
    if (m.object == SYM_BulletPoint_Green2_Pix) return ListView_PositionMarkSprite(1, m);
    return nullptr;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (m.object == SYM_PlayerName_Field) {
    // The field is left unanswered until a pitcher is coming in.
    if (!gSubstState.incoming) return nullptr;
    char name[32], text[64];
    NameOf(name, sizeof name, SubScreen_Player(gSubstState.incoming));
    std::snprintf(text, sizeof text, "New Pitcher: %s", StatTable_ShortenFirstName(name));
    return Screen_ReplyText(text);
  }
  return ListText(m);
}

}  // namespace

PlayerRecord* SubScreen_Player(u32 ref) { return ref ? Lineup_ResolveRef(ref) : nullptr; }

void SubScreen_FormatReplace(char* out, i32 capacity, const PlayerRecord* incoming, const PlayerRecord* outgoing) {
  char a[32], b[32];
  NameOf(a, sizeof a, incoming);
  NameOf(b, sizeof b, outgoing);
  std::snprintf(out, static_cast<size_t>(capacity), "Replace %s for %s?", a, b);
}

void SubScreen_FormatOutOfGame(char* out, i32 capacity, const PlayerRecord* player) {
  char a[32];
  NameOf(a, sizeof a, player);
  std::snprintf(out, static_cast<size_t>(capacity), "%s is out of the game. You need to replace him.", a);
}

int SubScreen_IsSimulatedGame() { return Played() ? 0 : 1; }

i32 SubScreen_BattingIndex(i32 side) {
  if (!Played()) return Sim_GetBattingIndexOfSide(side);
  // Side 1 is the home team. A team not yet set counts as index 0, the top of the order.
  const GameTeam* team = side == 1 ? HomeTeam : VisitorTeam;
  return team ? team->battingOrderIndex : 0;
}

u16 SubScreen_GetLastMove() { return sLastMove; }

// ---- Opening ----
u16 SubScreen_Open(i32 side, i32 designatedHitter, i32 noMenu, i32 extra) {
  // The value 255 asks for the side after the current one. From side 0 it opens side 1; from side
  // 1 it records 2, clears any forced substitution and returns the HUD menu.
  if (side == 255) {
    // The side-by-side pass: the next side, until both were seen.
    side = gSubstState.side + 1;
    if (side >= 2) {
      gSubstState.side = 2;
      GStats_EnsurePlayerLines();
      SubScreen_ClearForced();  // a new game never starts with one
      return SYM_HUD_Menu;
    }
  }
  // A return of 0 means there is no menu to show; here it also leaves the state untouched.
  if (side != 0 && side != 1) return 0;
  // Wipes the players, marks and double switch of the last opening, so callers set their own
  // players after this call. gForcedSub is not touched, which SubScreen_OpenFromPlay depends on.
  gSubstState = SubstitutionState{};
  gSubstState.side = static_cast<u8>(side);
  gSubstState.team = static_cast<u32>(Lineup_GetTeam(side));
  gSubstState.designatedHitter = static_cast<u32>(designatedHitter);
  gSubstState.extra = static_cast<u32>(extra);
  gSubstState.bullpenList = SUBST_BULLPEN_LIST;
  SubScreen_BullpenOpen(side, designatedHitter, extra);
  sBenchMarked = 0;
  sSwitchPitcher = 0;
  sPauseClosed = 0;
  // The state is ready by now; a caller that passes noMenu needs no more than that.
  if (noMenu) return 0;
  const GameSettings* settings = Shell_GetGameSettings();
  if (!settings) return 0;
  // Which team block is the side's follows the home selector.
  const i32 home = settings->word[GAMESETTINGS_WORD_HOME_INDEX] ? 1 : 0;
  // With the home selector at 1, side 1 uses block 1 and side 0 block 0; with it at 0 the two are
  // exchanged.
  const i32 block = side == 1 ? home : 1 - home;
  // A control value of 1 means no menu is returned for this side, and the controlling pad stays as
  // it was.
  if (settings->word[block ? GAMESETTINGS_WORD_TEAM1_CONTROL : GAMESETTINGS_WORD_TEAM0_CONTROL] == 1) return 0;
  const i32 pad = settings->word[block ? GAMESETTINGS_WORD_TEAM1_PAD : GAMESETTINGS_WORD_TEAM0_PAD];
  Screen_SetControllingPad(nullptr, 0);
  // Pads are numbered from 0 in the settings and from 1 in this call, so pad 0 is passed as 1.
  Screen_SetControllingPad(nullptr, pad + 1);
  return SYM_PreGameSub_Menu;
}

// The bullpen keeps its own record of the pitcher, so both are cleared together.
void SubScreen_ClearForced() {
  gForcedSub = ForcedSubstitution{};
  SubScreen_SetPitcherToReplace(nullptr, 0);
}

// Lifts the pitcher's part alone; a forced player and the cause remain.
void SubScreen_ForcedPitcherReplaced() {
  gForcedSub.pitcher = 0;
  SubScreen_SetPitcherToReplace(nullptr, 0);
}

// The incoming pitcher must be set before the page opens, because that page tests him to decide
// between inserting a pitcher and moving a player.
void SubScreen_StartDoubleSwitch(PlayerRecord* pitcher) {
  gSubstState.incoming = Lineup_RefOf(pitcher);
  gSubstState.outgoing = gSubstState.chosen =
      Lineup_RefOf(Lineup_GetPlayerFromPosition(Side(), LINEUP_POSITION_PITCHER));
  GoTo(SYM_DoubleSwitch1_Menu);
}

void SubScreen_MarkLineupChanged() { gSubstLineupChanged = 1; }
int SubScreen_IsLineupChanged() { return gSubstLineupChanged ? 1 : 0; }
void SubScreen_ClearLineupChanged() { gSubstLineupChanged = 0; }

// Records who must be replaced, picks the menu from where he stands on the field, and opens it
// through the pause. With neither a player nor a pitcher it does nothing, and after the game it
// clears what was open.
void SubScreen_OpenFromPlay(Player* player, Player* pitcher, i32 cause, i32 side) {
  if (Game_IsGameOver()) {
    SubScreen_ClearForced();
    return;
  }
  const i32 batting = HUD_GetBattingSide();
  const i32 fielding = HUD_GetFieldingSide();
  const bool withPlayer = player && player->record;
  const bool withPitcher = pitcher && pitcher->record;
  i32 openSide;
  u16 menu;
  if (withPlayer) {
    gForcedSub.player = Lineup_RefOf(player->record);
    gForcedSub.pitcher = withPitcher ? Lineup_RefOf(pitcher->record) : 0;
    gForcedSub.cause = static_cast<u8>(cause);
    gForcedSub.continueMenu = 0;
    const i32 slot = player->fieldSlot;
    // Tested before the field slot, so a pending substitution opens the pinch-runner menu wherever
    // the player stands.
    if (cause == SUBST_CAUSE_PENDING) {
      openSide = batting;
      menu = SYM_OffensiveSub2_Menu;
    } else if (slot == FIELDSLOT_PITCHER) {
      // A player on the mound is recorded as the pitcher instead, so the bullpen handles him and
      // the bench menus do not hold the user for him.
      gForcedSub.pitcher = gForcedSub.player;
      gForcedSub.player = 0;
      SubScreen_SetPitcherToReplace(player->record, cause);
      openSide = fielding;
      menu = BullpenMenuOfOption();
    } else if (slot == FIELDSLOT_BATTER) {
      openSide = batting;
      menu = SYM_OffensiveSub1_Menu;
    } else if (slot >= FIELDSLOT_RUNNER_FIRST && slot <= FIELDSLOT_RUNNER_THIRD) {
      openSide = batting;
      menu = SYM_OffensiveSub2_Menu;
    } else {
      // A fielder belongs to the side passed in; a negative side means the one now fielding.
      openSide = side >= 0 ? side : fielding;
      menu = SYM_DefensiveSub_Menu;
    }
  } else if (withPitcher) {
    gForcedSub.pitcher = Lineup_RefOf(pitcher->record);
    gForcedSub.cause = static_cast<u8>(cause);
    SubScreen_SetPitcherToReplace(pitcher->record, cause);
    openSide = fielding;
    menu = BullpenMenuOfOption();
  } else {
    return;
  }
  const GameSettings* settings = Shell_GetGameSettings();
  // Called for its reset and pad settings; its returned menu is ignored in favour of the one
  // chosen above.
  SubScreen_Open(openSide, settings ? settings->word[GAMESETTINGS_WORD_DH] : 0, 0, 0);
  // Set by hand because the HUD opens the menu here, without GoTo.
  sLastMove = menu;
  HUD_EnterPauseFrame(menu);
  if (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == kOnlineMode) {
    const GameTeam* fieldingTeam = FieldingTeam;
    // Online, the pause belongs to whoever owns the side concerned: the opened side for a player,
    // the fielding team when just a pitcher was given. If that is not the local user, the remote
    // one gets control.
    const bool local = withPlayer ? Shell_GetSideOfPad(Online_GetLocalSide()) == openSide
                                  : Team_IsLocalUserSide(fieldingTeam) != 0;
    HUD_SetPauseController(local ? Online_GetLocalSide() : Online_GetRemoteSide());
  }
  HUD_SetSavedMenu(SYM_HUD_Menu);
}

int SubScreen_RefuseWhileForced() {
  if (!gForcedSub.player) return 0;
  ShowOutOfGame(gForcedSub.player);
  return 1;
}

// Ends a replacement in one of two ways: on to the bullpen when a pitcher is still to be replaced,
// or by clearing everything and leaving. A nonzero stay matters just for a simulated game, which
// then keeps its page.
void SubScreen_FinishReplacement(int stay) {
  const i32 side = Side();
  if (gForcedSub.continueMenu) {
    const u16 menu = gForcedSub.continueMenu;
    // Taken once, so the pitching change that follows ends normally instead of coming back here.
    gForcedSub.continueMenu = 0;
    const u32 pitcher = gForcedSub.pitcher;
    SubScreen_Open(HUD_GetFieldingSide(), static_cast<i32>(gSubstState.designatedHitter), 0,
                   static_cast<i32>(gSubstState.extra));
    // Set after SubScreen_Open, which empties gSubstState; the forced pitcher stays recorded until
    // he is replaced.
    gSubstState.outgoing = gSubstState.chosen = pitcher;
    GoTo(menu);
    return;
  }
  const PlayerRecord* in = SubScreen_Player(gSubstState.incoming);
  // Must precede the clearing below, which removes the pitcher this test depends on.
  if (gForcedSub.pitcher && in && PR_IsPitcher(in)) Bullpen_SetWarmedUp(PR_GetI16(in, PR_PLAYER_ID), side);
  SubScreen_ClearForced();  // the bullpen's record of the pitcher too
  ClearPlayers();
  if (Played())
    ClosePause();
  else if (!stay)
    GoTo(SYM_PreviousPage);
}

// Returns 0 when nothing is left marked by the press, 1 when a first mark is set, and 2 when the
// working copy was changed. Two lineup marks swap those players; a lineup mark and a bench mark,
// in either order, make a replacement.
i32 SubScreen_MarkRow(u16 menu) {
  i32 result = 0;
  if (menu == SYM_Bench_Menu) {
    const u32 player = BenchCursorPlayer();
    if (!player) return 0;
    // Pressing the marked row again takes the mark off.
    if (player == sBenchMarked) {
      ListView_ClearMarks(1);
      sBenchMarked = 0;
      return 0;
    }
    if (SubScreen_WorkCopyBenchIndexOf(player) < 0) return 0;  // already put in
    if (Injury_CheckPlayerUsable(SubScreen_Player(player))) {
      ClearMarks();
      return 0;
    }
    // Clearing first keeps a single mark on the list when the user changes his mind.
    ListView_ClearMarks(1);
    ListView_ToggleMark(1);
    sBenchMarked = player;
    result = 1;
  } else {
    const i32 slot = RowSlot(ListView_GetCursorRow(0));
    if (slot < 0 || !RowAllowed(menu, slot)) return 0;
    // Taken from the edited copy, so a player put in earlier on this visit can be marked like the
    // others.
    const u32 player = gWorkCopy.editedPlayer[slot];
    if (!player) return 0;
    if (player == gSubstState.chosen) {
      ListView_ClearMarks(0);
      gSubstState.chosen = 0;
      return 0;
    }
    if (gSubstState.chosen) {
      // The slot is looked up again from the player, because earlier edits may have moved him.
      const i32 other = SubScreen_WorkCopySlotOf(gSubstState.chosen);
      SubScreen_WorkCopySwap(other, slot);
      ClearMarks();
      return 2;
    }
    ListView_ClearMarks(0);
    ListView_ToggleMark(0);
    gSubstState.chosen = player;
    result = 1;
  }
  // Reached from either list, so it does not matter which of the two was marked first.
  if (gSubstState.chosen && sBenchMarked) {
    const i32 slot = SubScreen_WorkCopySlotOf(gSubstState.chosen);
    SubScreen_WorkCopyReplace(slot, SubScreen_WorkCopyBenchIndexOf(sBenchMarked));
    ClearMarks();
    return 2;
  }
  return result;
}

void* SubScreen_LineupMenuHandler(const ScreenMessage& m) {
  // Comes first because the double-switch pages need the same bullets and texts as the lineup
  // menus.
  if (void* reply = Decoration(m)) return reply;
  if (SwitchMenu(m.menu)) return SwitchMenuMessage(m);
  const bool lineup = LineupMenu(m.menu);
  if (!lineup && m.menu != SYM_Bench_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      if (lineup) EnterLineupMenu(m.menu);
      return nullptr;
    case SYM_startOfScreen:
      if (!lineup && gForcedSub.player) ShowOutOfGame(gForcedSub.player);
      return nullptr;
    case SYM_actionButton: {
      if (!lineup) return BenchAction();
      const i32 result = SubScreen_MarkRow(m.menu);
      // After a first mark the user is taken to the bench, unless it is empty; he can still come
      // back and mark a second lineup row to swap the two.
      if (result == 1 && SubScreen_WorkCopyBenchCount() > 0) GoTo(SYM_Bench_Menu);
      if (result == 2) gSubstChangesMade = 1;
      return Consume();
    }
    case SYM_BackButton:
    case SYM_advanceButton: return Commit(m);
    case SYM_XButton:
      if (lineup) {
        ListView_PlaySound(1);
        GoTo(SYM_Bench_Menu);
      } else if (!SubScreen_RefuseWhileForced()) {
        ListView_PlaySound(1);
        GoTo(SYM_PreviousPage);
      }
      return Consume();
    case SYM_leftButton:
    case SYM_rightButton: {
      const i32 delta = m.kind == SYM_leftButton ? -1 : 1;
      // Both lists scroll their columns together, so lineup and bench keep showing the same
      // statistics.
      ListView_MoveColumnCursor(0, delta, 1);
      ListView_MoveColumnCursor(1, delta, 0);
      return Consume();
    }
    case SYM_endOfScreen:
      // Covers exits that did not close the pause themselves. If Commit already did, the latch in
      // ClosePause makes this call harmless.
      if (gSubstLineupChanged || Screen_GetLastButton(nullptr) == SYM_advanceButton) {
        if (Played()) ClosePause();
      }
      return nullptr;
    default: return nullptr;
  }
}

// Routes by menu. The bullpen and pre-game pages go first, so the marker reply below is not used
// for them.
void* SubScreen_MessageHandler(const ScreenMessage& m) {
  if (BullpenMenu(m.menu)) return SubScreen_BullpenHandler(m);
  if (PregameMenu(m.menu)) return SubScreen_PregameHandler(m);
  // A nonzero marker reply is handed out once and then cleared, so the next request is treated as
  // usual.
  if (m.kind == SYM_markerDataRequest && gSubstState.markerReply) {
    const i32 value = static_cast<i32>(gSubstState.markerReply);
    gSubstState.markerReply = 0;
    return Screen_ReplyInt(value);
  }
  if (LineupMenu(m.menu) || SwitchMenu(m.menu) || m.menu == SYM_Bench_Menu) return SubScreen_LineupMenuHandler(m);
  // These menus get just bullets and list texts here; their button messages return null and pass
  // on.
  if (SeasonLineupMenu(m.menu)) {
    if (void* reply = SeasonMarkBullet(m)) return reply;
    return ListText(m);
  }
  return nullptr;
}
