// The console's I/O processor link, CD library and kernel services that
// the start-up drives. On the host there is no I/O processor: each call is
// a recorded no-op that answers success, so the start order stays
// observable (Iop_GetCallLog) and every step runs.
#pragma once

#include "platform/types.h"

int Sif_InitRpc(int mode);
int Sif_InitIopHeap();
int Sif_RebootIop(const char* imagePath);  // 1 when accepted
int Sif_SyncIop();                         // 1 when the I/O processor is back
int Sif_LoadFileReset();
int Sif_ExitCmd();
int FileIo_Reset();
int Cd_Init(int mode);                     // CD_INIT_* below
int Cd_GetDiskType();
int Cd_SetMediaMode(int mode);
// 2 when ready. The host's drive is ready when the disc image opens
// (Cdvd_OpenDefaultImage, unless one is open) and holds an ISO 9660
// volume; otherwise the cause goes to stderr and the program halts.
int Cd_DiskReady(int mode);
// The console clock: year (two digits), month, day, hour, minute, second,
// each as a BCD byte. Headless runs read a fixed date that advances with
// the virtual clock, so they repeat.
int Cd_ReadClock(u8 out[6]);
int Http_Init();
int Thread_GetId();
int Thread_ChangePriority(int thread, int priority);
void Kit_SetDriverBufferParams(u32 a, u32 b, u32 c);
// Loads an I/O-processor module: recorded (an argument block follows the
// path as " args=" and its bytes in hex), nothing is executed.
// -> a module id above 0.
int Iop_LoadModule(const char* path, int argLength, const char* args);
// Replaces the running program. The host cannot start the console's
// network set-up program: it says so and returns -1.
int Kernel_LoadExec(const char* path, int argc, char** argv);

inline constexpr int CD_INIT_INIT = 0;
inline constexpr int CD_INIT_EXIT = 5;
inline constexpr int CD_MEDIA_DVD = 2;

// The calls made so far, one text each ("Cd_Init 0", "Iop_LoadModule
// cdrom0:\IOP\LIBSD.IRX", ...), for tests of the start order.
int Iop_GetCallCount();
const char* Iop_GetCall(int index);
void Iop_ClearCallLog();
