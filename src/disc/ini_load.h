// Reading an ini text out of a ".dir" archive.
#pragma once

#include "base/ini.h"

// Reads entry `name` of the open archive whole into the game heap (through
// the priority queue when the archive was opened for queued reads, waiting
// for it) and indexes it. -> the file, or null when the entry is absent or
// could not be read (the record stays allocated; the pool mark frees it).
IniFile* Ini_Load(const char* name, int dirHandle);
