// Ziv Azuz in the front end: the controller screens (one shared hitting and
// pitching controller, or one controller per human player), the final
// standings, the loading screen's matchup and the front-end chain's entry.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "hud/duel.h"
#include "hud/duel_local.h"
#include "hud/duel_screens.h"
#include "input/pad.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "screens/listview.h"

using namespace duel;

namespace {

constexpr i32 PORTS = 4;
// The corners carry on from DUEL_PORT_HUMAN1, which is 3, so a corner also stands for a human
// player's rank: StartGrid looks for DUEL_PORT_HUMAN1 + k, and k = 2 finds 5, the bottom left. The
// two numberings must change together.
constexpr u8 TOP_LEFT = 3, TOP_RIGHT = 4, BOTTOM_LEFT = 5, BOTTOM_RIGHT = 6;
constexpr i32 NAME_BYTES = 24;
constexpr i32 STANDINGS_NAME_WIDTH = 150;
u16 sLastMenu = 0;

u8 Port(i32 c) { return static_cast<u8>(GetU8(DUEL_OFF_PORT + static_cast<u32>(c))); }
void SetPort(i32 c, u8 v) { SetU8(DUEL_OFF_PORT + static_cast<u32>(c), v); }
bool Held(u8 value) {
  for (i32 c = 0; c < PORTS; ++c)
    if (Port(c) == value) return true;
  return false;
}
// Moves controller c to the value when no other controller holds it.
bool Take(i32 c, u8 value) {
  // The scan covers controller c too, but the callers only ask for a value that c does not have
  // yet. A refusal leaves c with its old value.
  if (Held(value)) return false;
  SetPort(c, value);
  return true;
}

// The shared screen: one controller hits, one pitches.
void SharedStep(i32 c, bool left) {
  // The value is read once, so a press moves one step: from hitting, right goes to none and only a
  // second press reaches pitching.
  const u8 v = Port(c);
  if (left) {
    if (v == DUEL_PORT_PITCHING) SetPort(c, DUEL_PORT_NONE);
    else if (v == DUEL_PORT_NONE) Take(c, DUEL_PORT_HITTING);
  } else {
    if (v == DUEL_PORT_HITTING) SetPort(c, DUEL_PORT_NONE);
    else if (v == DUEL_PORT_NONE) Take(c, DUEL_PORT_PITCHING);
  }
}

// The grid: human players 1-4 at the top left, top right, bottom left and
// bottom right. Controllers 1-2 look at the top row first, 3-4 at the bottom.
void GridSide(i32 c, bool left, i32 humans) {
  const u8 v = Port(c);
  const u8 top = left ? TOP_LEFT : TOP_RIGHT, bottom = left ? BOTTOM_LEFT : BOTTOM_RIGHT;
  const u8 otherTop = left ? TOP_RIGHT : TOP_LEFT, otherBottom = left ? BOTTOM_RIGHT : BOTTOM_LEFT;
  // A controller on the other side first comes back to the middle. One already on the asked side
  // falls through to the next test and stays where it is.
  if (v == otherTop || v == otherBottom) {
    SetPort(c, DUEL_PORT_NONE);
    return;
  }
  if (v != DUEL_PORT_NONE) return;
  // The left side has a lower corner from 3 humans on, the right side from 4. With 3 humans,
  // controller index 2 pressing left tries BOTTOM_LEFT first; with 2 humans it can only try
  // TOP_LEFT.
  const bool bottomExists = humans >= (left ? 3 : 4);
  if (c < 2) {
    if (!Take(c, top) && bottomExists) Take(c, bottom);
  } else {
    if (!(bottomExists && Take(c, bottom))) Take(c, top);
  }
}

void GridUpDown(i32 c, bool up, i32 humans) {
  const u8 v = Port(c);
  if (up) {
    if (v == BOTTOM_LEFT) Take(c, TOP_LEFT);
    if (v == BOTTOM_RIGHT) Take(c, TOP_RIGHT);
  } else {
    if (v == TOP_LEFT && humans >= 3) Take(c, BOTTOM_LEFT);
    if (v == TOP_RIGHT && humans >= 4) Take(c, BOTTOM_RIGHT);
  }
}

// The k-th human player (0 first), or -1.
i32 HumanPlayer(i32 k) {
  // k drops only at a human player, because && stops at the computer. For human, computer, human
  // and k = 1, p = 0 lowers k to 0, p = 1 is passed over and p = 2 is returned.
  for (i32 p = 0; p < Count(); ++p)
    if (Duel_GetUser(p) != DUEL_USER_COMPUTER && k-- == 0) return p;
  return -1;
}

// Turns the port bytes back into two controller numbers and gives every player the same pair,
// computer players included. If either role is open, the dialog comes up and nothing is assigned.
void StartShared() {
  i32 hitting = -1, pitching = -1;
  for (i32 c = 0; c < PORTS; ++c) {
    if (Port(c) == DUEL_PORT_HITTING) hitting = c;
    if (Port(c) == DUEL_PORT_PITCHING) pitching = c;
  }
  if (hitting < 0 || pitching < 0) {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Duel_NeedHitPitchPadsText);
    return;
  }
  for (i32 p = 0; p < Count(); ++p) Duel_SetControllers(p, hitting, pitching);
  Duel_StartGame();
}

// Works in two passes: the first finds a controller for each human, the second assigns them, so a
// missing controller stops the start before any player is changed. pads is indexed by human rank,
// which HumanPlayer turns into a player number.
void StartGrid() {
  i32 pads[DUEL_MAX_PLAYERS] = {-1, -1, -1, -1};
  for (i32 k = 0; k < DUEL_MAX_PLAYERS; ++k) {
    const i32 p = HumanPlayer(k);
    if (p < 0) break;
    for (i32 c = 0; c < PORTS; ++c)
      if (Port(c) == DUEL_PORT_HUMAN1 + k) pads[k] = c;
    if (pads[k] < 0) {
      DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Duel_NeedPadPerPlayerText);
      return;
    }
  }
  for (i32 k = 0; k < DUEL_MAX_PLAYERS && HumanPlayer(k) >= 0; ++k) Duel_SetControllers(HumanPlayer(k), pads[k], pads[k]);
  Duel_StartGame();
}

// All calls share one buffer, so a returned name lasts until the next call. The copy takes 24
// bytes whatever the name's length, and the added zero ends a name that fills them.
const char* NameOf(const PlayerRecord* r) {
  static char name[NAME_BYTES + 1];
  if (!r) return " ";
  std::memcpy(name, PR_GetText(r, PR_NAME), NAME_BYTES);
  name[NAME_BYTES] = 0;
  return name;
}

void Portrait(const ScreenMessage& m, const PlayerRecord* r) {
  Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
}

// Portraits of players (or places) 1-4: hitters on the A rectangles,
// pitchers on the B ones. -> 1 when the object was one of them.
bool Portraits(const ScreenMessage& m, i32 (*who)(i32 row)) {
  if (m.kind != SYM_spriteInfoRequest) return false;
  i32 row = m.object - SYM_PlayerPicture1A_Rect;
  if (row >= 0 && row < DUEL_MAX_PLAYERS) {
    // The row is a human's rank, a place or a player number, depending on the caller. who maps it
    // to a player, and -1 leads to a null record.
    const i32 p = who(row);
    Portrait(m, p >= 0 ? Duel_GetHitter(p) : nullptr);
    return true;
  }
  row = m.object - SYM_PlayerPicture1B_Rect;
  if (row >= 0 && row < DUEL_MAX_PLAYERS) {
    const i32 p = who(row);
    Portrait(m, p >= 0 ? Duel_GetPitcher(p) : nullptr);
    return true;
  }
  return false;
}

i32 Row(u16 object, u16 first) {
  // The u16 operands widen to int, so an object below first gives a negative row instead of
  // wrapping. The ids of a group must be consecutive: first + 2 gives 2, first + 4 gives -1.
  const i32 row = object - first;
  return row >= 0 && row < DUEL_MAX_PLAYERS ? row : -1;
}

void* ControllerMessage(const ScreenMessage& m) {
  const i32 humans = Duel_CountHumans();
  const bool shared = m.menu == SYM_Duel_ContSel1_Menu;
  i32 row = Row(m.object, SYM_P1Controller_FLoop);
  // Here the row is a controller number; for the names and portraits below it is a human player's
  // rank.
  if (row >= 0 && m.kind == SYM_intDataRequest) return Screen_ReplyInt(Pad_IsConnected(row) ? Port(row) : -1);
  if ((row = Row(m.object, SYM_UserName1_Field)) >= 0 && m.kind == SYM_stringDataRequest) {
    const i32 p = HumanPlayer(row);
    return Screen_ReplyText(p >= 0 ? Duel_GetPlayerName(p) : " ");
  }
  if (Portraits(m, [](i32 k) { return HumanPlayer(k); })) return nullptr;
  const i32 c = m.argument - 1;  // the controller number 1-4
  const bool pad = c >= 0 && c < PORTS;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Port value 0 means hitting, so zeroed bytes would read as four hitting controllers. Each
      // one is put on none before the first press.
      for (i32 k = 0; k < PORTS; ++k) SetPort(k, DUEL_PORT_NONE);
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton:
      if (!pad) return nullptr;
      if (shared) SharedStep(c, m.kind == SYM_leftButton);
      else GridSide(c, m.kind == SYM_leftButton, humans);
      return Screen_ReplyInt(-1);
    case SYM_upButton:
    case SYM_downButton:
      if (!pad || shared) return nullptr;
      GridUpDown(c, m.kind == SYM_upButton, humans);
      return Screen_ReplyInt(-1);
    case SYM_advanceButton:
      if (shared) StartShared();
      else StartGrid();
      return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}

// Rows count from 0, places from 1. With 2 players, row 1 asks for place 2 and row 2 gives -1,
// which the callers show as a blank.
i32 PlaceOrNone(i32 row) { return row + 1 <= Count() ? Duel_GetPlayerAtPlace(row + 1) : -1; }

void* StandingsMessage(const ScreenMessage& m) {
  static char text[64];
  if (Portraits(m, PlaceOrNone)) return nullptr;
  i32 row = Row(m.object, SYM_Player1Score_Floop);
  if (row >= 0 && m.kind == SYM_intDataRequest) return Screen_ReplyInt(PlaceOrNone(row) >= 0 ? 1 : 0);
  // Only SYM_Duel_Score_Menu leads on to the main menu. On SYM_Duel_Score2_Menu the same press
  // falls through to nullptr.
  if (m.kind == SYM_advanceButton && m.menu == SYM_Duel_Score_Menu) {
    Duel_GoToMenu(SYM_MainSel_Menu);
    return nullptr;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  const auto fitted = [](const PlayerRecord* r) {
    return Screen_ReplyText(r ? StatTable_FitText(StatTable_ShortenFirstName(NameOf(r)), STANDINGS_NAME_WIDTH) : " ");
  };
  if ((row = Row(m.object, SYM_DuelPlayer1A_Field)) >= 0) {
    const i32 p = PlaceOrNone(row);
    return fitted(p >= 0 ? Duel_GetHitter(p) : nullptr);
  }
  if ((row = Row(m.object, SYM_DuelPlayer1B_Field)) >= 0) {
    const i32 p = PlaceOrNone(row);
    return fitted(p >= 0 ? Duel_GetPitcher(p) : nullptr);
  }
  if ((row = Row(m.object, SYM_LongestHit1_Field)) >= 0) {
    const i32 p = PlaceOrNone(row);
    if (p < 0) return Screen_ReplyText(" ");
    const i32 feet = Duel_GetLongestHit(p);
    if (feet == 1) return Screen_ReplyText("1 foot");
    std::snprintf(text, sizeof text, "%d feet", static_cast<int>(feet));
    return Screen_ReplyText(text);
  }
  if ((row = Row(m.object, SYM_HighScore1_Field)) >= 0) {
    const i32 p = PlaceOrNone(row);
    if (p < 0) return Screen_ReplyText(" ");
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Duel_GetScore(p)));
    return Screen_ReplyText(text);
  }
  if ((row = Row(m.object, SYM_UserName1_Field)) >= 0) {
    const i32 p = PlaceOrNone(row);
    return Screen_ReplyText(p >= 0 ? Duel_GetPlayerName(p) : " ");
  }
  return nullptr;
}

}  // namespace

void Duel_GoToMenu(u16 menu) {
  sLastMenu = menu;
  Screen_GotoMenu(nullptr, menu);
}
u16 Duel_GetLastMenuRequest() { return sLastMenu; }

i32 Duel_GetPort(i32 controller) { return controller >= 0 && controller < PORTS ? Port(controller) : DUEL_PORT_NONE; }

// Only the text event writes anything. The buffer must have room for DUEL_DIALOG_TEXT_BYTES, the
// limit given to snprintf.
int Duel_NeedHitPitchPadsText(int event, int, char* text) {
  if (event == DUEL_DIALOG_TEXT && text)
    std::snprintf(text, DUEL_DIALOG_TEXT_BYTES, "%s",
                  "Before starting, you must designate a controller for hitting and a controller for pitching.");
  return 0;
}

int Duel_NeedPadPerPlayerText(int event, int, char* text) {
  if (event == DUEL_DIALOG_TEXT && text)
    std::snprintf(text, DUEL_DIALOG_TEXT_BYTES, "%s",
                  "Before starting, you must designate a controller for each human player.");
  return 0;
}

void* Duel_FrontEndHandler(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_Duel_Scoring_Menu:
    case SYM_Duel_Rules_Menu:
    case SYM_Duel_PlayerSel_Menu: return Duel_SetupMessage(m);
    case SYM_Duel_ContSel1_Menu:
    case SYM_Duel_ContSel2_Menu:
    case SYM_Duel_ContSel3_Menu:
    case SYM_Duel_ContSel4_Menu: return ControllerMessage(m);
    case SYM_Duel_Score_Menu:
    case SYM_Duel_Score2_Menu: return StandingsMessage(m);
    default: return nullptr;
  }
}

void* Duel_LoadingHandler(const ScreenMessage& m) {
  // Without a duel state the request ends here, before any player data is read.
  if (!Duel_GetState()) return nullptr;
  if (Portraits(m, [](i32 p) { return p < Count() ? p : -1; })) return nullptr;
  if (m.kind == SYM_intDataRequest && m.object == SYM_Loading_Floop) return Screen_ReplyInt(1);
  if (m.kind != SYM_stringDataRequest) return nullptr;
  i32 row = Row(m.object, SYM_DuelName1A_Field);
  if (row >= 0) return Screen_ReplyText(row < Count() ? NameOf(Duel_GetHitter(row)) : " ");
  if ((row = Row(m.object, SYM_DuelName1B_Field)) >= 0)
    return Screen_ReplyText(row < Count() ? NameOf(Duel_GetPitcher(row)) : " ");
  return nullptr;
}
