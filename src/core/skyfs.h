// The disc file system: path cache, ".dir" archives and queued reads.
#pragma once

#include "platform/types.h"

// Builds the ISO 9660 path cache below the root prefix (the boot directory).
int IsoCache_Build(const char* rootPrefix);
void SkyFS_SetBootDir(const char* text);
const char* SkyFS_GetBootDir();
// Loads "<boot dir>IOP\<NAME>" as an I/O-processor module; retries after
// "Can't load module %s\n" unless noRetry is set. -> module id (<0 failed).
int SkyFS_LoadIopModule(const char* name, int argLength, const char* args, int noRetry);
// Registers the disc file system as the graphics kit's file interface.
int SkyFS_InstallFileInterface(const char* rootPath);
int SkyFS_Init();
int SkyFS_ServiceQueue();
int SkyFS_Drain();
