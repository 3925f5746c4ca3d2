// The program entry and the thin platform layer beneath the application
// skeleton: start-up order, clocks, heap reports, the boot directory, the
// network set-up launch, the debug host pipe and the power-off handling.
#pragma once

#include "platform/types.h"

// The whole program: start-up, main loop, orderly shut-down. 0 after an
// orderly shut-down (1 when a test hook's game stalled or failed its
// checks), -1 when skeleton event 16 or 13 fails.
int Ps2Main_Main(int argc, char** argv);

// Clocks over timer 0 (9,216,000 ticks a second).
u32 Ps2Main_GetTimerMs();
u64 Ps2Main_GetTimerUs();
i32 Ps2Main_GetMilliseconds();
// The raw tick count: one consistent (tick base, count) pair.
u64 Ps2Main_ReadTicks();
// Installs the timer-0 overflow handler and starts the count from 0 with
// the tick base cleared; StopTimer disables and removes it.
void Ps2Main_StartTimer();
void Ps2Main_StopTimer();
// Timer-0 overflow handler (interrupt cause 9).
int Ps2Main_Timer0Handler(int cause);

// Calendar clock: year, month, day, hour, minute, second as the console
// delivers them (BCD bytes, not converted), and milliseconds of the day
// computed on those raw bytes.
int Main_GetClock(u32 out[7]);

u32 Ps2Main_ProbeSystemHeap();
i32 Ps2Main_GetSystemHeapFree();
// Prints "<source>(<line>): System heap free %dKB,game heap free %dKB".
void Main_HeapReport(const char* source, int line);

// Heap copy of the executable's directory ("cdrom0:\vardle" -> "cdrom0:\"),
// null when the path has no separator. Free with Ps2Main_FreeBootDir.
char* Ps2Main_GetBootDir(const char* executablePath);
void Ps2Main_FreeBootDir(char* dir);
const char* Ps2Main_BootDir();

void Ps2Main_LoadIopModules();
// Replaces the running program with the network set-up program; returns
// only when that cannot be done.
void Ps2Main_LaunchNetworkSetup();

int Ps2Main_InstallVblankHandler();
int Ps2Main_RemoveVblankHandler();
u32 Ps2Main_GetVblankCount();
// Waits until the vertical-blank counter differs from lastSeen; -> the new count.
u32 Ps2Main_WaitVblankChange(u32 lastSeen);
int Ps2Main_VblankHandler(int cause);

int Ps2Main_OpenHostPipe();
void Ps2Main_PollHostPipe();
void Ps2Main_DebugPrint(const char* text);

// Copy of a path with every '\' and ':' turned into '/', null for a null
// path; free with Ps2Main_PathnameDestroy (null ignored).
char* Ps2Main_PathnameCreate(const char* path);
void Ps2Main_PathnameDestroy(char* path);

int Ps2Main_SelectDevice();
int Ps2Main_InstallFileSystem();
int Ps2Main_InstallTextureReadHook();
int Ps2Main_Initialize();
void Ps2Main_Terminate();
int Ps2Main_AttachInputDevices();

// Power-off: started once by the online start-up hooks.
void Power_Start();
void Power_OnPowerOff();
// The host has no power-off thread: the main loop polls the request and,
// once it is set, shuts the network down and asks for the quit mode.
void Power_Poll();
int Power_IsRequested();
