// The front-end runtime's dialog boxes, as the rest of the game opens them.
#pragma once

#include "platform/types.h"

// The answer callback of a dialog box: (event, value, text) -> ignored.
// Events: 0 the box opens, 1 its first shown frame, 2 every later shown
// frame, 3 the answer (value: the chosen line), 4 fill the item text (a
// 256-byte buffer), 6 every start of frame while a box exists, 7 Back
// pressed.
using DialogAnswerFn = int (*)(int event, int value, char* text);

// Loads "helpscreen.dlg" and "tickers.dlg" from "DMVBIN\DIALOGS.DIR" and
// installs the box's film loop. A damaged file halts with its fault.
void DMV_InitDialogs();

// Opens the dialog box `dialogId` (a symbol id) in style `styleId` and
// answers through fn (may be null); an open box is replaced without its
// answer. An unknown dialog opens Default_Menu, an unknown style
// dialog_default. -> 1 when the box opened, 0 when no record fits.
int DMV_ShowDialog(int dialogId, int styleId, DialogAnswerFn fn);
// The same, answered only by controller pad (0-3; -128 any).
int DMV_ShowDialogForPad(int dialogId, int styleId, DialogAnswerFn fn, int pad);
// The box closes and answers (event 3), or closes without an answer.
void DMV_CloseDialog();
void DMV_AbortDialog();
int DMV_IsDialogShown();
// 1 while no dialog box is open (views that read the pads stop while one is).
int DMV_IsNoDialogOpen();
int DMV_IsDialogOpen();
DialogAnswerFn DMV_GetDialogCallback();
const u8* DMV_GetDialogRecord();
// The box's accept key becomes the button (the previous one still accepts).
void DMV_PushDialogKey(int button);
// Season_Custom_Dialog (dialog_choice) and Saving_Dialog (dialog_vmu) with
// a text of at most 255 bytes, shown as it is.
void DMV_ShowCustomTextDialog(const char* text);
void DMV_ShowCardTextDialog(const char* text);
int DMV_CustomTextAnswer(int event, int value, char* text);
