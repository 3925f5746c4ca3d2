/*
 * Joins a stored boot directory to module names for the I/O processor; the cache, queue and
 * interface calls just return 1.
 */
#include "core/skyfs.h"

#include <cstdio>

#include "platform/iop.h"

// Stand-in until the disc file system exists: no path cache, no queues.
static const char* sBootDir = "";

int IsoCache_Build(const char*) { return 1; }
// Keeps the pointer, not a copy, so the text must outlive later loads.
void SkyFS_SetBootDir(const char* text) { sBootDir = text ? text : ""; }
const char* SkyFS_GetBootDir() { return sBootDir; }

int SkyFS_LoadIopModule(const char* name, int argLength, const char* args, int) {
  char path[256];
  std::snprintf(path, sizeof(path), "%sIOP\\%s", sBootDir, name);
  // Folds the boot directory too: "a\" with "pad.irx" gives "A\IOP\PAD.IRX".
  for (char* c = path; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  return Iop_LoadModule(path, argLength, args);
}

int SkyFS_InstallFileInterface(const char*) { return 1; }
int SkyFS_Init() { return 1; }
int SkyFS_ServiceQueue() { return 1; }
int SkyFS_Drain() { return 1; }
