#include "platform/iop.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cdvd.h"
#include "platform/clock.h"
#include "platform/sys.h"

namespace {
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
void Record(const char* what, const char* arg = nullptr) {
  std::string s(what);
  if (arg) {
    s += ' ';
    s += arg;
  }
  Log().push_back(std::move(s));
}
void RecordInt(const char* what, int v) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%d", v);
  Record(what, buf);
}
int sModuleIds = 0;
}  // namespace

int Sif_InitRpc(int mode) { RecordInt("Sif_InitRpc", mode); return 1; }
int Sif_InitIopHeap() { Record("Sif_InitIopHeap"); return 1; }
int Sif_RebootIop(const char* imagePath) { Record("Sif_RebootIop", imagePath); return 1; }
int Sif_SyncIop() { Record("Sif_SyncIop"); return 1; }
int Sif_LoadFileReset() { Record("Sif_LoadFileReset"); return 1; }
int Sif_ExitCmd() { Record("Sif_ExitCmd"); return 1; }
int FileIo_Reset() { Record("FileIo_Reset"); return 1; }
int Cd_Init(int mode) { RecordInt("Cd_Init", mode); return 1; }
int Cd_GetDiskType() { return CD_MEDIA_DVD; }
int Cd_SetMediaMode(int mode) { RecordInt("Cd_SetMediaMode", mode); return 1; }
int Cd_DiskReady(int mode) {
  RecordInt("Cd_DiskReady", mode);
  // The console waits here until a disc is in the drive. The host's disc
  // is an image file: one that cannot be opened, or that holds no ISO 9660
  // volume, never becomes ready, so the run stops at once with the cause
  // (printed by the open) rather than failing later for want of files.
  if (!Cdvd_IsOpen() && !Cdvd_OpenDefaultImage()) Sys_Halt("no disc to play");
  if (!Cdvd_HasIsoVolume()) {
    Sys_Warnf("vardle: %s is not a disc image: it holds no ISO 9660 volume\n", Cdvd_GetImagePath());
    Cdvd_CloseImage();
    Sys_Halt("no disc to play");
  }
  return 2;
}
static u8 ToBcd(int v) { return static_cast<u8>(((v / 10) % 10) << 4 | (v % 10)); }

int Cd_ReadClock(u8 out[6]) {
  int t[6];
  if (Clock_IsVirtual()) {
    // 2026-04-06 13:05:00 plus the virtual time that has passed.
    u64 s = Clock_VirtualMicroseconds() / 1000000 + 13 * 3600 + 5 * 60;
    t[0] = 2026; t[1] = 4; t[2] = 6;
    t[3] = static_cast<int>((s / 3600) % 24); t[4] = static_cast<int>((s / 60) % 60); t[5] = static_cast<int>(s % 60);
  } else {
    Clock_GetLocalTime(t);
  }
  out[0] = ToBcd(t[0] % 100);
  for (int i = 1; i < 6; ++i) out[i] = ToBcd(t[i]);
  return 1;
}

int Http_Init() { Record("Http_Init"); return 1; }

int Thread_GetId() { return 1; }
int Thread_ChangePriority(int, int priority) { RecordInt("Thread_ChangePriority", priority); return 1; }
void Kit_SetDriverBufferParams(u32, u32, u32) { Record("Kit_SetDriverBufferParams"); }

int Iop_LoadModule(const char* path, int argLength, const char* args) {
  if (argLength > 0 && args) {
    // The argument block follows the path in hex, byte for byte.
    std::string text(path ? path : "");
    text += " args=";
    char hex[3];
    for (int i = 0; i < argLength; ++i) {
      std::snprintf(hex, sizeof(hex), "%02x", static_cast<unsigned char>(args[i]));
      text += hex;
    }
    Record("Iop_LoadModule", text.c_str());
    return ++sModuleIds;
  }
  Record("Iop_LoadModule", path);
  return ++sModuleIds;
}

int Kernel_LoadExec(const char* path, int, char**) {
  Record("Kernel_LoadExec", path);
  Sys_Warnf("vardle: the network set-up program (%s) is not available on this host\n", path);
  return -1;
}

int Iop_GetCallCount() { return static_cast<int>(Log().size()); }
const char* Iop_GetCall(int index) {
  if (index < 0 || index >= Iop_GetCallCount()) return "";
  return Log()[static_cast<size_t>(index)].c_str();
}
void Iop_ClearCallLog() { Log().clear(); }
