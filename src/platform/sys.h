// The host's text console, halts and the command line: the few things every
// other layer needs from the machine before anything else exists.
#pragma once

#include "platform/types.h"

// Two streams: stdout carries the game's own console output (what the
// console's debug console would show); stderr carries what the host says
// about the run: its errors, refusals and warnings, its trace and halts.

// Writes text to the program's console (stdout) exactly as given.
void Sys_Print(const char* text);
// printf-style console output (stdout) for console texts the engine prints
// itself. Game code formats with Str_Format and prints with Sys_Print.
void Sys_Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// printf-style host diagnostic: an error, a refusal or a warning about the
// run (a disc image that cannot be opened, an item not loaded), on stderr.
void Sys_Warnf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The host's own trace of what the game does (mode changes and the like),
// printed on stderr with a "host: " prefix; on unless switched off (tests do).
void Sys_Trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Sys_SetTraceEnabled(bool on);

// A halt ends the program where the console would stop for good (out of
// game heap, a fatal data error, the disc-error dialog, no disc). The
// message has already been printed by the caller. The hook runs; if it
// returns, "vardle: halted (reason)" goes to stderr and the process exits
// with status 3. Tests install a hook that throws.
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
  const char* dumpDir = nullptr;   // write the display as PNG files here
  i32 dumpEvery = 60;              // every this many frames of the main loop
  i32 scale = 2;                   // the window shows 640 x 480 x scale (4:3)
  const char* dumpAudioPath = nullptr; // write the sound as a WAV file here
  // The online servers: the lobby, statistics, registration, news and
  // roster servers' host (a name or a dotted address), and the HTTP
  // servers' port.
  const char* onlineServer = "127.0.0.1";
  i32 onlineHttpPort = 8080;
  // The statistics server's port: 19999 always on the command line; tests
  // running our server on a free port set it here.
  u32 onlineStatsPort = 19999;
  // The arguments after "--": argv[gameArgFirst] on, gameArgCount of them,
  // passed to the game unchanged (after argv[0]).
  i32 gameArgFirst = 0;
  i32 gameArgCount = 0;
};

inline constexpr i32 HOST_MAX_FRAMES = 0x7FFFFFFF;
inline constexpr i32 HOST_MAX_SCALE = 8;

// Parses the host options out of argv. Everything after a "--" belongs to
// the game; any other argument the host does not know is an error. Returns
// 0 on success, 1 when --help was asked (usage on stdout), -1 on a bad
// argument (the message and the usage line on stderr).
int Host_ParseArgs(int argc, char** argv, HostOptions* out);
const HostOptions& Host_GetOptions();
void Host_SetOptions(const HostOptions& options);
// The sample disc the build made, used when no --disc was given.
const char* Host_DefaultDiscPath();
