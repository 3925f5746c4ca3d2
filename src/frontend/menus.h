// Menus on movies: the menu stack of a screen, menu transitions, the glue
// actions the movies call, and the menu input step with its focus and pad
// ownership. Menu ids are the symbol ids of frontend/flash_symbol_ids.h;
// Screen_GotoMenu is in frontend/shell.h. A screen argument of null means
// the current screen.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// ---- The menu stack and transitions (screen_menus.cpp) ----------------------------

// The menu to go to when the running transition ends.
void Screen_QueueMenu(FlashScreen* screen, u16 menu);
// Pops two entries -> the second one popped (0 from an empty stack).
u32 Screen_PopMenuStack(FlashScreen* screen);
// The root menu whose marker frame equals the current screen's stack entry
// at depth + offset (-1 the top); 0 when none.
i32 Screen_GetMenuStackEntry(i32 offset);
u16 Screen_GetCurrentMenu();
i16 Screen_GetCurrentMenuSigned();
// Always 0: no nesting count is kept beside the menu stack.
i32 Screen_GetNestingDepth();
i32 Screen_GetLastButton(FlashScreen* screen);
void Screen_SetLastButton(FlashScreen* screen, u16 button);

// A push that would pass the stack's 32 entries is refused (nothing is
// written) -> 0; else 1.
i32 Flash_PushMenuStack(FlashScreen* screen, u32 value);
// The top value, or 0 without change when the stack is empty.
u32 Flash_PopMenuStack(FlashScreen* screen);
void Flash_SetEnteringMenu(FlashScreen* screen, u16 menu);
// Sets the root clip's target frame -> the root clip (null without one).
FlashSprite* Flash_SetRootTargetFrame(FlashScreen* screen, i32 frame);
// One back step: a button name (the pending focus) and a frame (the root's
// target; none left sends popMovie).
void Flash_MenuBackStep(FlashScreen* screen);
// Starts the exit of the current menu towards target (a menu or one of
// PreviousPage, TwoPagesBack, ThreePagesBack). Nothing while a transition
// runs, for a back step the stack cannot take, or when the stack is full.
void Flash_StartMenuTransition(FlashPlayer* player, FlashScreen* screen, i32 reserved, u16 target);

// ---- Menu input, focus and pad ownership (screen_input.cpp) --------------------------

void Screen_ProcessMenuInput(FlashScreen* screen);
// Sends the stick's and the buttons' events -> the first kind sent (0 none).
u16 Screen_DispatchInput(FlashScreen* screen, u16 object);
// pad: 1-4 that pad, 0 or 100 the first of 1-4, 99 the controlling pad.
// -> the pad (1-4) whose button went down (claim or wentDown) or is held.
i32 Screen_TestPadButton(FlashScreen* screen, i32 pad, i32 claim, i32 button, i32 wentDown);
// -> the pad when the symbol (28-42) fires this step, with its repeat.
i32 Screen_TestButtonSymbol(FlashScreen* screen, i32 pad, u16 symbol);
// -> a direction symbol 33-36 when the pad's stick fires this step, else 0.
u16 Screen_ReadStickDirection(FlashScreen* screen, i32 pad);
// -> 1 with the pad's first stick when the pad may drive the screen; else 0
// with (0, 0). With check, the host may refuse (noAnalogEnquiry).
i32 Screen_GetPadAnalog(FlashScreen* screen, i32 pad, f32* x, f32* y, i32 check);
void Screen_SetControllingPad(FlashScreen* screen, i32 pad);
i32 Screen_GetActivePad();
void Screen_SetActivePad(i32 pad);
void Screen_FocusButton(FlashScreen* screen, FlashSprite* button, i32 force);
void Screen_ReleaseFocus(FlashScreen* screen, FlashSprite* button);
i32 Screen_FocusButtonByName(FlashScreen* screen, u16 name);
// The pending focus is one name shared by all screens.
void Screen_SetPendingFocus(FlashScreen* screen, u16 name);
u16 Screen_GetPendingFocus();
u16 Screen_GetFocusedButtonName(FlashScreen* screen);
i32 Screen_SetButtonStateByName(FlashScreen* screen, u16 name, u16 state);
// -> 1 when a condition action ran (0 when the pair is no transition).
i32 Flash_SetButtonState(FlashSprite* button, u16 state);
i32 Screen_RunKeyCondition(FlashScreen* screen, u16 condition);
void Screen_SuppressHeldConfirm(FlashScreen* screen);
// The nearest other button in a direction (33-36), null when none.
FlashSprite* Screen_FindNearestButton(FlashScreen* screen, FlashSprite* from, u16 direction);

// ---- The screen log (test runs only) ----------------------------------------------

// One line per runtime event when VARDLE_TEST_SCREEN_LOG=1 or a sink is set.
void Screen_Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A symbol's name for the log: the movie's, else the shared table's.
const char* Screen_LogName(FlashScreen* screen, u16 id);
// The line of a firstOfScreen, startOfScreen or endOfScreen sent.
void Screen_LogScreenEvent(FlashScreen* screen, u16 kind, u16 menu);
// The menu trace: a menu that becomes current writes "menu NAME step=S" (S
// the update step the input reads) to the game log (VARDLE_TEST_GAME_LOG),
// so a scripted run's path is checked by the menus' names. Nothing when
// the log is not asked for.
void Screen_TraceMenu(FlashScreen* screen, u16 menu);
// Tests: every log line (without its line feed) also goes to sink; null stops.
void Screen_SetLogSink(void (*sink)(const char* line));
