// The lineup screens outside a game's pause: the pre-game lineup screen,
// where each human side edits its own lineup (and, against the computer,
// the computer's starting pitcher) before the game starts, and the season
// lineup and substitute-plan screens, where a season's user keeps his
// team's four stored lineups between games.
#pragma once

#include "frontend/movie.h"
#include "league/playerrecord.h"
#include "platform/types.h"

// ---- The pre-game lineup screen (PreGameSub_Menu, PreGameSub2_Menu) ----

// The screen's state: cleared on entry, lives until the game starts or the
// screen is left; never saved.
//   ready: bits 0-1 side 0 ready, bits 2-3 side 1 ready, bits 4-5 the side
//          whose marked pair waits in the choice dialog, bits 6-7 one human
//          may edit the other side too.
//   focus: bits 0-1 side 0 works on its own list (1) or side 1's (0); bits
//          2-3 the same for side 1.
struct PregameLineupState {
  u8 ready;
  u8 focus;
  i32 starting;           // the game start has been requested
  i32 inputDelay;         // frames before buttons are accepted
  i32 removedController;  // the reconnect dialog was raised for removedPort
  i32 removedPort;
  i32 dialogTimer;        // frames left for an online answer of the pair dialog
  // The pair asked about, as it stood when the dialog opened.
  const PlayerRecord* pair[2];
  i32 pairPosition[2];
};
inline constexpr u8 PREGAME_READY_SIDE0 = 0x01;
inline constexpr u8 PREGAME_READY_SIDE1 = 0x04;
inline constexpr u8 PREGAME_PAIR_SIDE_SHIFT = 4;
inline constexpr u8 PREGAME_MAY_EDIT_OTHER = 0x40;
inline constexpr i32 PREGAME_INPUT_DELAY = 10;
inline constexpr i32 PREGAME_ONLINE_ANSWER_FRAMES = 900;  // 15 seconds

// The screen's messages, as the substitution handler passes them on.
void* SubScreen_PregameHandler(const ScreenMessage& message);
// 1 when side 1 works on side 0's list, else 2 when side 0 works on side
// 1's list, else 0. The list views give list (result - 1) its short form
// (today's pitcher and the rotation).
i32 SubScreen_GetLineupFocus();
// The side selector the lineup panels read from the ready bits: 1 while
// side 1 is not ready, 2 when it is and side 0 is not, else 0.
i32 Subst_GetActiveSide();
// The pair dialog's answer: 0 exchange batting orders, 1 exchange
// positions, 2 take the second mark back.
int SubScreen_LineupPairAnswer(int event, int value, char* text);
const PregameLineupState* SubScreen_GetPregameState();
// SubScreen_SetPregamePads: screens/screen_handlers.h.

// ---- Season, franchise and tournament lineups (the Sub1-Sub5 menus) ----

// The buttons of the Sub menus, passed on by the season menu handler.
void* SubScreen_SeasonLineupHandler(const ScreenMessage& message);
// Puts the player into the empty lineup row battingIndex (0-8) of the
// variant being edited: the free position he plays best (the lower on a
// tie, never one he cannot play), else position 10 with a designated
// hitter, else none; no substitute.
void SubScreen_PlaceInVariant(PlayerRecord* player, i32 battingIndex);
// The season pair dialog's answer: 0 exchange batting orders, 1 exchange
// positions (both of the variant), 2 take the second mark back.
int SubScreen_SeasonPairAnswer(int event, int value, char* text);

// Substitute bytes of a variant: 100 - the substitute's playing percentage.
inline constexpr i32 SUBSTITUTE_NONE = 100;         // "d": no substitute
inline constexpr i32 SUBSTITUTE_ONE_PERCENT = 99;   // "c"
inline constexpr i32 SUBSTITUTE_MOST = 50;          // at most 50 percent
