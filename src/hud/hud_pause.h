// What the pause mode, its pages, the on-field markers and the online
// sportsmanship rules share inside the in-game HUD.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct ScreenMessage;

// ---- Pause ownership and the pause frames ----
// The controller 0-4 that owns the pause menu (4: any controller) and its
// side; the movie's input goes to that controller alone.
i32 HUD_SetPauseController(i32 controller);
i32 HUD_GetPauseSide();
// The menu that the pause remembers to return to.
void HUD_SetSavedMenu(u16 menu);
u8 HUD_GetSavedMode();
u16 HUD_GetSavedMenu();
// The movie menu of the pause page for the play state and the replay.
u16 HUD_ChoosePauseFrame();
// -> 1 when the close-pause request was set (the pause is then closed).
int HUD_CloseIfRequested();
// The dialog that asks for a pulled controller.
int HUD_ShowControllerRemovedDialog();
// Its answer function: the text, the poll that closes it when the pad
// comes back, and the answer that hands the screen back.
int HUD_ReconnectAnswer(int event, int value, char* text);
// The input slot of the PAUSE mode, and of the last-pitch, Traxa and
// instant-replay modes.
void HUD_PauseInput(f32 dt);
void HUD_ModeInputStep(f32 dt);
// The team set-up page of the pause menu.
void* HUD_TeamSetupHandler(const ScreenMessage& message);

// ---- The pause pages ----
// The pause menus of both groups (the other console's twins included).
bool HUD_IsPauseMenu(u16 menu);
// The pages reached from the pause menus (replay, substitutions,
// presentation, tuning, lineups, bullpen, confidence, online options).
void* HUD_AnswerPausePage(const ScreenMessage& message);
// The confidence page's meter (0-9) of a clip, -1 for another; a bullpen
// bar: the warm-up percent of a side's warming slot, plus 1 when he is
// ready to enter.
i32 HUD_ConfidenceMeterIndex(u16 object);
i32 HUD_BullpenBar(i32 side, i32 slot);
// The connection wait of the pulled-controller page (per frame while the
// link is lost): 0 idle, 1 counting, 2 done.
void HUD_StepConnectionWait();
i32 HUD_GetConnectionWaitState();
void HUD_ResetConnectionWait();
// The online pause clock ("%d : %d", seconds below 10 as "%d : 0%d"); empty
// outside online games or while nothing is paused.
void HUD_FormatPauseTimer(char* out, std::size_t size);
// Answers of the quit and save questions.
int HUD_QuitConfirmAnswer(int event, int value, char* text);
int HUD_QuitNoSaveAnswer(int event, int value, char* text);
int HUD_SaveDisabledAnswer(int event, int value, char* text);
// The team set-up pages' option rows (0 "Setup", 1 "Gameplay", 2
// "Controls"), and one side's settings copied into the options and back.
void HUD_OpenTeamSetupPage();
// The title of the team set-up page shown ("Setup", "Gameplay", "Controls").
const char* HUD_TeamSetupPageName();
void HUD_LoadSideOptions(i32 side);
void HUD_StoreSideOptions(i32 side);

// ---- Sportsmanship of online games ----
// The pause time left, s: of the local player (local 1) or the remote one.
f32 Sportsmanship_GetPauseTime(int local);

// The pause's own words: cleared at program start and, where each says,
// by the HUD's initialisation and the close; never saved.
struct HudPauseWords {
  u8 dialogOpen = 0;             // a dialog box was open during the pause
  u8 secondRemoval = 0;          // the second controller-removal flag
  u8 localSide = 0;              // the last warning, penalty or pause concerned the local user
  u8 onlineForcedPause = 0;      // a warning, penalty or removal forced the pause (online)
  // Sportsmanship notices: pending until the pulled-controller page shows them.
  u8 warningPending = 0;
  u8 penaltyPending = 0;
  u8 disconnectWarningPending = 0;
  i32 setupPage = 0;             // 0 "Setup", 1 "Gameplay", 2 "Controls"
  i32 lastCursorSize = 2;        // the last recorded batting-cursor size
  i32 lastDifficulty = 0;        // the last applied difficulty
  u16 lastSetupButton = 0;       // the team set-up page's last button
};
extern HudPauseWords gHudPause;

// The controller-slot words the pause reads and restores: word 3, the
// control flag (0: a person plays with the controller), and word 4, the
// copy the game set-up keeps of it.
inline constexpr int PADSLOT_WORD_CONTROL = 3;
inline constexpr int PADSLOT_WORD_CONTROL_COPY = 4;
inline constexpr i32 PAUSE_ANY_CONTROLLER = 4;
// A screen's controlling pad that lets any pad act.
inline constexpr i32 SCREEN_ANY_PAD = 100;
// The screen's pad of a controller: its index + 1. For 4 (any) that is no
// pad: the screen stays open to the first pad that claims it.
i32 HUD_ScreenPadOf(i32 controller);
