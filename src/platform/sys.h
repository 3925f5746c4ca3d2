// The host's text console, halts and the command line: the few things every
// other layer needs from the machine before anything else exists.
#pragma once

#include "platform/types.h"

// Writes text to the program's console (stdout) exactly as given.
void Sys_Print(const char* text);
// printf-style console output for the host layer's own messages. Game code
// formats with Str_Format and prints the result with Sys_Print.
void Sys_Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The host's own trace of what the game does (mode changes and the like),
// printed with a "host: " prefix; on unless switched off (tests do).
void Sys_Trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Sys_SetTraceEnabled(bool on);

// A halt ends the program where the console would stop for good (out of
// game heap, a fatal data error, the disc-error dialog). The message has
// already been printed by the caller. The hook runs; if it returns, the
// process exits with status 3. Tests install a hook that throws.
using SysHaltHook = void (*)(const char* reason);
[[noreturn]] void Sys_Halt(const char* reason);
// Installs a hook, returns the previous one (null restores the default).
SysHaltHook Sys_SetHaltHook(SysHaltHook hook);

// The host's command line, parsed once by the program entry.
struct HostOptions {
  const char* discPath = nullptr;  // ISO 9660 image; null: the sample disc
  const char* cardDir = nullptr;   // memory cards; null: the user's data dir
  const char* inputPath = nullptr; // scripted controller input
  const char* recordPath = nullptr;// where to record the input read
  bool headless = false;           // no window, virtual clock
  i32 frames = -1;                 // request the quit mode after N frames
};

// Parses the host options out of argv. Returns 0 on success, 1 when --help
// was asked (usage printed), -1 on a bad option (message printed).
int Host_ParseArgs(int argc, char** argv, HostOptions* out);
const HostOptions& Host_GetOptions();
void Host_SetOptions(const HostOptions& options);
// The sample disc the build made, used when no --disc was given.
const char* Host_DefaultDiscPath();
