// The screens' message handlers that the overlay's pause chain names, and
// the list views' cell formatter.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

// Each takes a screen message -> its answer, null when not its own.
void* ListView_InGameDispatcher(const ScreenMessage& message);
void* TeamSelect_MenuHandler(const ScreenMessage& message);
void* SetupScreens_MenuHandler(const ScreenMessage& message);
void* CareerGraph_MenuHandler(const ScreenMessage& message);
void* SubScreen_MessageHandler(const ScreenMessage& message);
// Writes the text of a list slot's cell (object id) into text, at most
// room bytes with its end; -> the text's length.
i32 ListView_FormatCell(char* text, i32 room, i32 slot, i32 id);
