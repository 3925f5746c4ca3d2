// Ziv Azuz's front-end screens and dialogs as the front end, the loading
// screen and the tests reach them.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;

inline constexpr int DUEL_DIALOG_ANSWER = 3;
inline constexpr int DUEL_DIALOG_TEXT = 4;
inline constexpr int DUEL_DIALOG_TEXT_BYTES = 256;
// Values of a controller's port on the controller screens.
inline constexpr u8 DUEL_PORT_HITTING = 0, DUEL_PORT_NONE = 1, DUEL_PORT_PITCHING = 2, DUEL_PORT_HUMAN1 = 3;

// The front-end chain's entry: the scoring, rules, player-select,
// controller and standings menus.
void* Duel_FrontEndHandler(const ScreenMessage& message);
// The loading screen's matchup portraits and names.
void* Duel_LoadingHandler(const ScreenMessage& message);
// The scoring, rules and player-select menus (Duel_FrontEndHandler's part).
void* Duel_SetupMessage(const ScreenMessage& message);

// Dialog answers: the start question and the three refusals' texts.
int Duel_StartGameAnswer(int event, int value, char* text);
int Duel_NeedHitPitchPadsText(int event, int value, char* text);
int Duel_NeedPadPerPlayerText(int event, int value, char* text);
int Duel_NeedTwoPadsText(int event, int value, char* text);

// The rules page's help text of the row under the cursor.
const char* Duel_RulesHelpText();
// The player with the focus on the player-select page: the first whose
// mode is not idle.
i32 Duel_GetFocusedPlayer();
// Human players (users other than the computer) and connected controllers.
i32 Duel_CountHumans();
i32 Duel_CountConnectedPads();
// A player's choosing list: its query from the player's mode, quality floor
// and team filter; the row of a record in it; the item under its cursor.
void Duel_FillPlayerList(i32 player);
i32 Duel_ListRowOf(i32 player, const PlayerRecord* record);
const u8* Duel_CurrentListItem(i32 player);
// The player-select page's advance in mode 2: a refusal or the start question.
void Duel_AskToStart();
// The mode's menu changes: the last one asked for is kept (tests read it).
void Duel_GoToMenu(u16 menu);
u16 Duel_GetLastMenuRequest();
// A controller's port byte (0-3) on the controller screens.
i32 Duel_GetPort(i32 controller);
