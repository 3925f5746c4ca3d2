// The front-end runtime's dialog boxes, as the rest of the game opens them.
#pragma once

// The answer callback of a dialog box: (event, value, text) -> ignored.
// Events: 0 the box opens, 1 its first shown frame, 2 every later shown
// frame, 3 the answer (value: the chosen line), 4 fill the item text,
// 6 every start of frame while a box exists, 7 Back pressed.
using DialogAnswerFn = int (*)(int event, int value, char* text);

// Opens the dialog box `dialogId` (a symbol id) in style `styleId` and
// answers through fn (may be null). -> 1 when the box opened.
int DMV_ShowDialog(int dialogId, int styleId, DialogAnswerFn fn);

// 1 while no dialog box is open (views that read the pads stop while one is).
int DMV_IsNoDialogOpen();
