// The pre-game lineup screen: both teams' lineups side by side (list 0 the
// visitors', list 1 the home side's). Each human side edits its own lineup
// with its own controller at the same time, and against the computer may
// also choose the computer's starting pitcher; the game starts when both
// sides are ready.
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_start.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "input/pad.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/statsdb.h"
#include "online/online_teamselect.h"
#include "roster/injury.h"
#include "roster/lineup.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen_pregame.h"
#include "season/day_state.h"

namespace {

constexpr i32 kMenuEffect = 5;
// The one dialog event SubScreen_LineupPairAnswer acts on; it returns 0 for every other event
// before touching any state.
constexpr int kDialogAnswer = 3;
constexpr i32 kAnyPad = 100;
constexpr u8 kQuorrilMode = 7;
constexpr i32 kLegendsTeam = 32;
constexpr i32 kLegendsExtraRow = 28;  // the legends' lineup card lists their extra players from here
constexpr i32 kFirstRotationRow = 3;  // the short form: rows 0-2 today's pitcher and the headings
constexpr char kTooLong[] = "You took too long to make a selection";

// The screen's state: cleared on firstOfScreen; never saved. Outside the
// screen both sides count as working on their own lists, so the lists show
// no short form.
constexpr u8 kBothOnOwnLists = 0x05;
// In 0x05 both two-bit focus fields hold 1, so SubScreen_GetLineupFocus gives 0 even before the
// screen has first been shown; a zeroed focus would make it give 1.
PregameLineupState OutsideTheScreen() {
  PregameLineupState s{};
  s.focus = kBothOnOwnLists;
  return s;
}
PregameLineupState sPregame = OutsideTheScreen();

// Reply for a button that has been dealt with, including one deliberately ignored; messages the
// screen does not answer get nullptr instead.
void* Consume() { return Screen_ReplyInt(-1); }

u8* Settings() { return Pregame_GetSettings(); }
u8 GameMode() { return Settings()[PREGAME_OFFSET_GAME_MODE]; }
bool Online() { return GameMode() == GAME_MODE_ONLINE; }

// The stored number counts from 0, while the screen calls for the active and controlling pad count
// from 1; hence the -1 in Button and the +1 in SubScreen_SetPregamePads.
i32 Controller(i32 side) {
  return static_cast<i32>(ReadLE32(Settings() + (side == 0 ? PREGAME_OFFSET_AWAY_CONTROLLER : PREGAME_OFFSET_HOME_CONTROLLER)));
}
bool HasHuman(i32 side) {
  return static_cast<i32>(ReadLE32(Settings() + (side == 0 ? PREGAME_OFFSET_AWAY_USER : PREGAME_OFFSET_HOME_USER))) != -1;
}
i32 Team(i32 side) {
  return static_cast<i32>(ReadLE32(Settings() + (side == 0 ? PREGAME_OFFSET_AWAY_TEAM : PREGAME_OFFSET_HOME_TEAM)));
}
bool ValidController(i32 pad) { return pad >= 0 && pad < 4; }

// The side the controller plays for; -1 when it plays for none.
i32 SideOfController(i32 pad) {
  // Button passes the active pad minus 1, so a pad of 0 arrives as -1; without this test it would
  // match a side whose stored controller is -1.
  if (!ValidController(pad)) return -1;
  for (i32 side = 0; side < 2; ++side)
    if (HasHuman(side) && Controller(side) == pad) return side;
  return -1;
}

u8 ReadyBit(i32 side) { return side == 0 ? PREGAME_READY_SIDE0 : PREGAME_READY_SIDE1; }
// Tests the side's whole two-bit field: mask 0x03 for side 0, 0x0C for side 1. The pair side and
// the may-edit flag share this byte, so each change to it must leave the other bits alone.
bool IsReady(i32 side) { return (sPregame.ready & (3u << (2 * side))) != 0; }
bool BothReady() { return IsReady(0) && IsReady(1); }
// 1 while the side works on its own list.
bool OnOwnList(i32 side) { return ((sPregame.focus >> (2 * side)) & 3u) != 0; }
// Clears the side's field before writing it, so the other side's stays. Sending side 1 to the
// other list turns 0x05 into 0x01.
void SetOnOwnList(i32 side, bool own) {
  sPregame.focus = static_cast<u8>((sPregame.focus & ~(3u << (2 * side))) | ((own ? 1u : 0u) << (2 * side)));
}
i32 PairSide() { return (sPregame.ready >> PREGAME_PAIR_SIDE_SHIFT) & 3; }
// Kept in bits 4-5 because the dialog's callback is given no side; PairSide reads it back there.
// With side 1, a ready byte of 0x40 becomes 0x50.
void SetPairSide(i32 side) {
  sPregame.ready = static_cast<u8>((sPregame.ready & ~(3u << PREGAME_PAIR_SIDE_SHIFT)) |
                                   (static_cast<u32>(side) << PREGAME_PAIR_SIDE_SHIFT));
}

// The list row under a slot's cursor.
i32 CursorListRow(i32 slot) {
  // Rows on screen count from the top of the visible window, list rows from the top of the list:
  // firstRow 5 with the cursor on 2 is list row 7. Marks hold list rows, so they stay on their
  // player when the list scrolls.
  const ListSlot* s = ListView_GetSlot(slot);
  return s ? s->firstRow + s->cursorRow : -1;
}
// Takes a list row and turns it back into a window row for ListView_GetRowItem. A marked row
// scrolled off the top gives a negative one: row 2 with firstRow 5 asks for -3. Callers must
// expect null.
const PlayerRecord* RowPlayer(i32 slot, i32 listRow) {
  const ListSlot* s = ListView_GetSlot(slot);
  if (!s) return nullptr;
  return reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(slot, listRow - s->firstRow, nullptr));
}
// Takes the mark just set (at the cursor) back.
void TakeBackSecondMark(i32 slot) {
  // Finds the mark by the cursor's row, then closes the gap so the used marks stay in front: 4, 9
  // with the cursor on row 9 becomes 4, -1. If no mark is on that row, nothing changes.
  ListSlot* s = ListView_GetSlot(slot);
  if (!s) return;
  const i16 row = static_cast<i16>(s->firstRow + s->cursorRow);
  for (i32 i = 0; i < LIST_MARKS; ++i) {
    if (s->marks[i] != row) continue;
    for (i32 j = i; j < LIST_MARKS - 1; ++j) s->marks[j] = s->marks[j + 1];
    s->marks[LIST_MARKS - 1] = -1;
    return;
  }
}
void SortByPosition() { StatsDB_SortByField(StatField::POSITION); }
// Marks are row numbers, not players, so they must not outlive a sort that can put other players
// on those rows.
void ClearAndSort(i32 slot) {
  ListView_ClearMarks(slot);
  SortByPosition();
}

// Positions 1 to 10 count as being in the lineup, 1 being the pitcher; any other value means the
// player holds no place.
bool HasPosition(i32 position) { return position >= 1 && position <= 10; }

// Exchanges two whole player records through a copy, so neither is lost.
void SwapRecords(PlayerRecord* a, PlayerRecord* b) {
  PlayerRecord keep;
  Roster_CopyPlayerRecord(&keep, a);
  Roster_CopyPlayerRecord(a, b);
  Roster_CopyPlayerRecord(b, &keep);
}

// Two marks on a side's own list: exchange, move in or refuse.
void MarkPair(i32 side) {
  const i16* marks = nullptr;
  // The first mark ends here and simply waits for its partner.
  if (ListView_GetMarks(side, &marks) < 2) return;
  i32 rows[2] = {-1, -1};
  for (i32 i = 0, n = 0; i < LIST_MARKS && n < 2; ++i)
    if (marks[i] >= 0) rows[n++] = marks[i];
  PlayerRecord* p = const_cast<PlayerRecord*>(RowPlayer(side, rows[0]));
  PlayerRecord* q = const_cast<PlayerRecord*>(RowPlayer(side, rows[1]));
  // A row without a player, or the same player twice, cannot form a pair. Only the newer mark
  // goes, so the user can pick another partner for the first.
  if (!p || !q || p == q) {
    TakeBackSecondMark(side);
    return;
  }
  const i32 a = Lineup_GetPositionOfPlayer(side, p);
  const i32 b = Lineup_GetPositionOfPlayer(side, q);
  const bool inA = HasPosition(a), inB = HasPosition(b);
  SetPairSide(side);
  if (inA && inB) {
    // Two lineup players, neither of them the pitcher, could exchange either batting orders or
    // positions, so the dialog asks. The positions are stored to let the answer detect a lineup
    // that has changed since.
    if (a != 1 && b != 1) {
      sPregame.pair[0] = p;
      sPregame.pair[1] = q;
      sPregame.pairPosition[0] = a;
      sPregame.pairPosition[1] = b;
      // StartOfFrame counts this down only online; 0 means the question has no time limit.
      sPregame.dialogTimer = Online() ? PREGAME_ONLINE_ANSWER_FRAMES : 0;
      DMV_ShowDialog(SYM_Subchoice_Menu, SYM_dialog_choice, SubScreen_LineupPairAnswer);
      return;
    }
    // A pair with the pitcher in it gets no question: batting orders are the only thing exchanged,
    // and with a designated hitter in use the pair is refused.
    if (Lineup_IsDesignatedHitterUsed()) {
      TakeBackSecondMark(side);
      return;
    }
    Lineup_SwapBattingOrders(side, Lineup_GetBattingOrderOfPlayer(side, p), Lineup_GetBattingOrderOfPlayer(side, q));
    ClearAndSort(side);
    return;
  }
  // Team 32 with either mark on row 28 or below, such as rows 3 and 30, skips the rule that one
  // player must be in the lineup and has whole records exchanged instead of a position reassigned.
  const bool legendsRow = Team(side) == kLegendsTeam && (rows[0] >= kLegendsExtraRow || rows[1] >= kLegendsExtraRow);
  if (!legendsRow && !inA && !inB) {
    TakeBackSecondMark(side);
    return;
  }
  // From here on one player takes the other's place, so a pitcher pairs only with a pitcher and a
  // fielder only with a fielder.
  if (PR_IsPitcher(p) != PR_IsPitcher(q)) {
    TakeBackSecondMark(side);
    return;
  }
  // Despite the name, a non-zero result counts as a reason to refuse. Both marks are dropped here,
  // not just the second.
  if (Injury_CheckPlayerUsable(p) || Injury_CheckPlayerUsable(q)) {
    ListView_ClearMarks(side);
    return;
  }
  if (legendsRow) {
    SwapRecords(p, q);
  } else if (inA) {
    // Only one of the two holds a position at this point, and the other player is put into it.
    Lineup_SetPlayerAtPosition(side, a, q);
  } else {
    Lineup_SetPlayerAtPosition(side, b, p);
  }
  ClearAndSort(side);
}

// A side working on the computer's list (its short form: today's pitcher,
// then the rotation from row 3): a pitcher of the rotation becomes the
// computer's starting pitcher.
void MarkOtherStarter(i32 own) {
  // One press decides here, without a pair: the mark set now is cleared again by ClearAndSort at
  // the end, whether or not the starter changed.
  const i32 other = 1 - own;
  ListView_ToggleMark(other);
  const i32 row = CursorListRow(other);
  PlayerRecord* candidate = row >= kFirstRotationRow ? const_cast<PlayerRecord*>(RowPlayer(other, row)) : nullptr;
  PlayerRecord* starter = Lineup_GetPlayerFromPosition(other, 1);
  if (candidate && PR_IsPitcher(candidate) && candidate != starter && !Injury_CheckPlayerUsable(candidate) &&
      !Injury_CheckPlayerUsable(starter)) {
    // A candidate already in the lineup, say at position 7, trades places with the starter so both
    // stay in; one outside it is put straight into position 1.
    const i32 at = Lineup_GetPositionOfPlayer(other, candidate);
    if (HasPosition(at) && at != 1)
      Lineup_SwapPositions(other, 1, at);
    else
      Lineup_SetPlayerAtPosition(other, 1, candidate);
  }
  ClearAndSort(other);
}

void Advance(i32 own) {
  sPregame.ready = static_cast<u8>(sPregame.ready | ReadyBit(own));
  // With two humans the first press only marks that side ready. A computer side is ready from
  // FirstOfScreen on, so a lone human's press goes straight through.
  if (!BothReady()) return;
  const bool dayInProgress = Franchise_GetSeasonRecord() && Season_IsScheduledGameStart();
  const u8 mode = GameMode();
  // These cases go to the slow-sim menu and return before starting is set, so no game start is
  // requested from here.
  if (mode == kQuorrilMode || dayInProgress || (mode == GAME_MODE_PLAYOFFS && Season_IsScheduledGameStart())) {
    Screen_GotoMenu(nullptr, SYM_Franchise_SlowSim_Menu);
    return;
  }
  // Online the request is left to StartOfFrame, which repeats it every frame while starting is
  // set.
  if (!Online()) Shell_RequestGameStart(0);
  sPregame.starting = 1;
  std::memcpy(Settings() + PREGAME_OFFSET_HOME_BALLPARK, Settings() + PREGAME_OFFSET_BALLPARK, 4);
  sPregame.removedController = 0;
}

void FirstOfScreen(u16 menu) {
  // A zeroed focus would put each side on the other's list, so both are set to their own right
  // after the clearing.
  sPregame = PregameLineupState{};
  SetOnOwnList(0, true);
  SetOnOwnList(1, true);
  const u8 mode = GameMode();
  // Only these two modes with a computer side let a human switch lists. A human on side 0 alone
  // ends up with a ready byte of 0x44: may edit the other, side 1 ready.
  if ((mode == PREGAME_GAME_MODE_EXHIBITION || mode == kQuorrilMode) && (!HasHuman(0) || !HasHuman(1)))
    sPregame.ready = static_cast<u8>(sPregame.ready | PREGAME_MAY_EDIT_OTHER);
  for (i32 side = 0; side < 2; ++side)
    if (!HasHuman(side)) sPregame.ready = static_cast<u8>(sPregame.ready | ReadyBit(side));
  for (i32 slot = 0; slot < 4; ++slot) ListView_Open(slot, menu, 0);
  // List slots 0 and 1 carry the side's own number, which is why the rest of the screen passes a
  // side wherever a slot is expected.
  for (i32 side = 0; side < 2; ++side) {
    ListView_SetView(side, side);
    ListView_SetTeam(side, Lineup_GetTeam(side));
    ListView_InitScrollBars(side);
  }
  // Reads the ready bits to choose the pad, so it has to follow their setup above.
  SubScreen_SetPregamePads();
  Shell_SetMenuSoundMask(11);
}

// Offline: a side's controller pulled out raises the reconnect dialog once
// until that port is connected again.
void WatchControllers() {
  // While one port is missing no other is checked, which keeps the dialog from being raised again
  // each frame. Watching resumes the frame after that port is back.
  if (sPregame.removedController) {
    if (Pad_IsConnected(sPregame.removedPort)) sPregame.removedController = 0;
    return;
  }
  for (i32 side = 0; side < 2; ++side) {
    const i32 pad = Controller(side);
    if (!HasHuman(side) || !ValidController(pad) || Pad_IsConnected(pad)) continue;
    HUD_SetRemovedControllerPort(pad);
    HUD_ShowControllerRemovedDialog();
    sPregame.removedController = 1;
    sPregame.removedPort = pad;
    return;
  }
}

void StartOfFrame(f32 dt) {
  if (sPregame.inputDelay > 0) --sPregame.inputDelay;
  if (!Online()) {
    WatchControllers();
    return;
  }
  OnlineMatchDialogs();
  // The decrement reaches 0 on a single frame, so the notice comes once, and the callback check
  // keeps it from aborting some other dialog that is up by then.
  if (sPregame.dialogTimer > 0 && --sPregame.dialogTimer == 0 && DMV_GetDialogCallback() == SubScreen_LineupPairAnswer) {
    DMV_AbortDialog();
    DMV_ShowCardTextDialog(kTooLong);
    Sportsmanship_NoteTooLongNotice();
  }
  Sportsmanship_PauseScreenStep(dt);
  if (sPregame.starting) Shell_RequestGameStart(0);
}

void* Button(const ScreenMessage& m) {
  if (sPregame.inputDelay > 0) return Consume();
  const i32 own = SideOfController(Screen_GetActivePad() - 1);
  // A pad that plays for neither side has its buttons swallowed.
  if (own < 0) return Consume();
  const i32 other = 1 - own;
  const bool ownList = OnOwnList(own);
  switch (m.kind) {
    case SYM_upButton:
    case SYM_downButton:
      // The cursor moves on whichever list the side is working on, and stays put once the side is
      // ready.
      if (!IsReady(own)) ListView_MoveCursor(ownList ? own : other, m.kind == SYM_upButton ? -1 : 1, 1);
      return Consume();
    case SYM_XButton:
      if (Online() || !HasHuman(own)) return Consume();
      if (ownList && (sPregame.ready & PREGAME_MAY_EDIT_OTHER)) {
        SetOnOwnList(own, false);
        ListView_SetCursorRow(other, 1);
      } else if (!ownList) {
        SetOnOwnList(own, true);
        ListView_SetCursorRow(other, 0);
      }
      Shell_PlayMenuEffect(kMenuEffect);
      return Consume();
    case SYM_blackButton: {
      if (Online()) return Consume();
      // Shows the player under the cursor of the list being worked on: the presser's own when both
      // sides are on their own lists, otherwise the other one.
      const i32 slot = OnOwnList(0) && OnOwnList(1) ? own : other;
      if (const PlayerRecord* p = RowPlayer(slot, CursorListRow(slot))) {
        CareerCard_SetPlayer(p);
        Screen_GotoMenu(nullptr, SYM_Player_Card_Scouting_Menu);
      }
      return Consume();
    }
    case SYM_whiteButton:
      if (!IsReady(own)) ListView_NextColumnSet(own, 1);
      return Consume();
    case SYM_advanceButton:
      Advance(own);
      return Consume();
    case SYM_BackButton:
      if (sPregame.starting) return Consume();
      // Back undoes one step at a time: a ready side first becomes unready, and only a second
      // press leaves the screen. Once the start is requested it does nothing.
      if (IsReady(own)) {
        sPregame.ready = static_cast<u8>(sPregame.ready & ~(3u << (2 * own)));
        return Consume();
      }
      sPregame.removedController = 0;
      Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return Consume();
    case SYM_actionButton:
      if (IsReady(own)) return Consume();
      if (OnOwnList(0) && OnOwnList(1)) {
        // A mark newly set may complete a pair, so MarkPair runs only when the toggle reports
        // non-zero.
        if (ListView_ToggleMark(own)) MarkPair(own);
      } else if (!ownList) {
        MarkOtherStarter(own);
      }
      return Consume();
    default: return nullptr;
  }
}

}  // namespace

const PregameLineupState* SubScreen_GetPregameState() { return &sPregame; }

i32 SubScreen_GetLineupFocus() {
  if (!OnOwnList(1)) return 1;
  if (!OnOwnList(0)) return 2;
  return 0;
}

i32 Subst_GetActiveSide() {
  if (((sPregame.ready >> 2) & 3u) == 0) return 1;
  if ((sPregame.ready & 3u) == 0) return 2;
  return 0;
}

void SubScreen_SetPregamePads() {
  Screen_SetControllingPad(nullptr, 0);
  // When just one side still has to get ready, its pad alone gets control; with both or neither
  // ready, or an invalid controller number, kAnyPad stands.
  i32 pad = kAnyPad;
  if (IsReady(0) && !IsReady(1) && ValidController(Controller(1)))
    pad = Controller(1) + 1;
  else if (IsReady(1) && !IsReady(0) && ValidController(Controller(0)))
    pad = Controller(0) + 1;
  Screen_SetControllingPad(nullptr, pad);
}

int SubScreen_LineupPairAnswer(int event, int value, char*) {
  if (event != kDialogAnswer) return 0;
  const i32 side = PairSide();
  // Stops the online countdown, so the too-long notice cannot follow an answer already given.
  sPregame.dialogTimer = 0;
  if (value == 2) {
    TakeBackSecondMark(side);
    return 0;
  }
  if (value != 0 && value != 1) return 0;
  // The lineup may have moved while the question was up.
  const bool unchanged = Lineup_GetPositionOfPlayer(side, sPregame.pair[0]) == sPregame.pairPosition[0] &&
                         Lineup_GetPositionOfPlayer(side, sPregame.pair[1]) == sPregame.pairPosition[1];
  // If either player no longer holds his stored position, the answer is dropped and only the marks
  // are cleared. Batting orders are looked up now rather than stored.
  if (unchanged) {
    if (value == 0)
      Lineup_SwapBattingOrders(side, Lineup_GetBattingOrderOfPlayer(side, sPregame.pair[0]),
                               Lineup_GetBattingOrderOfPlayer(side, sPregame.pair[1]));
    else
      Lineup_SwapPositions(side, sPregame.pairPosition[0], sPregame.pairPosition[1]);
  }
  ListView_ClearMarks(side);
  return 0;
}

void* SubScreen_PregameHandler(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: FirstOfScreen(m.menu); return nullptr;
    // Set on each start of the screen, not just the first, so buttons are ignored for 10 frames
    // each time.
    case SYM_startOfScreen: sPregame.inputDelay = PREGAME_INPUT_DELAY; return nullptr;
    case SYM_startOfFrame: StartOfFrame(m.frameTime); return nullptr;
    // The list views read the focus through SubScreen_GetLineupFocus, so it goes back to own lists
    // on leaving and no short form lingers.
    case SYM_endOfScreen: sPregame.focus = kBothOnOwnLists; return nullptr;
    case SYM_intDataRequest:
      if (m.object == SYM_StatLineBackrnd1_Pix || m.object == SYM_StatLineBackrnd2_Pix) {
        // A side's row bar follows its cursor while it works on its own
        // list; it hides once that side is ready and the other works on its
        // own list.
        const i32 side = m.object == SYM_StatLineBackrnd1_Pix ? 0 : 1;
        // A computer side is ready and on its own list, so its bar appears only while the human
        // works on that list; the human's own bar is hidden meanwhile.
        const bool shown = OnOwnList(side) && !(IsReady(side) && OnOwnList(1 - side));
        // The reply counts rows from 1, so cursor row 0 gives 1, and -1 hides the bar.
        return Screen_ReplyInt(shown ? ListView_GetCursorRow(side) + 1 : -1);
      }
      return nullptr;
    case SYM_upButton:
    case SYM_downButton:
    case SYM_XButton:
    case SYM_blackButton:
    case SYM_whiteButton:
    case SYM_advanceButton:
    case SYM_BackButton:
    case SYM_actionButton: return Button(m);
    default: return nullptr;
  }
}
