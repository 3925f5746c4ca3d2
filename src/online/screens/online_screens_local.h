// What the screen objects share: the row writer that keeps whole rows
// within the output's room, and the cleaning of outside texts.
#pragma once

#include <cstddef>

#include "online/screens/online_screens.h"

// Lays out one line (cells by tab) and appends it when it fits whole with
// its terminator -> true; else nothing is written and the caller stops.
bool OnlineScreens_AppendLine(char* out, i32 capacity, const char* line, const ListLayout* layout);
// A text from outside (a name, a chat line, a file name) copied for a cell:
// control bytes (tabs, line feeds, text codes) dropped, at most cap - 1
// bytes read and kept (so a fixed-size field of cap - 1 bytes is never
// read past); null reads as empty.
void OnlineScreens_CleanText(char* out, size_t cap, const char* text);
// True while the output and the layout are there.
inline bool OnlineScreens_CanBuild(const char* out, i32 capacity, const ListLayout* layout) {
  return out && capacity > 0 && layout;
}
