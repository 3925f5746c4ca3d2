/*
 * Loads the network modules at boot, lists a device's usable configurations, applies one and takes
 * the interface down again. The calls build on one another: NetStartupLoadModules, NetConfigList,
 * NetConfigApply, polls of NetGetInterfaceStatus until it leaves 0, then NetStartLibrary, with
 * NetDown to undo the last steps. They share the one record sNet, which has no lock. The
 * configuration and control modules load on demand, and an id of -1 in sNet means not loaded.
 */
#include "online/netstart.h"

#include <cstdio>
#include <cstring>

#include "disc/skyfs.h"
#include "platform/netif.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {

// The network start-up's record: cleared by NetStartupLoadModules at boot;
// the list is rewritten by each scan; never saved.
struct NetConfigEntry {
  char name[NETCNF_TEXT_SIZE];
  char hardware[NETCNF_TEXT_SIZE];
  u8 isEthernet;
  i32 position;  // 0-based, in the file's combination list
};

struct NetStartState {
  int adapterPresent = 0;
  i32 cnfModule = -1;
  i32 ctlModule = -1;
  int interfaceUp = 0;
  int libnetStarted = 0;
  int configEntries = 0;
  NetConfigEntry entries[NET_MAX_CONFIGS];
  NetCnfProperties properties = {};
};
NetStartState sNet;

// The two argument blocks of the configuration and control modules, with
// their zeros (55 and 20 bytes).
constexpr char kNetCnfArgs[] = "icon=cdrom0:\\ICON\\SYS_NET.ICO\0iconsys=cdrom0:\\ICON.SYS";
// The inner zero separates two arguments, and sizeof also counts the literal's closing zero: 8 + 1
// + 10 + 1 = 20. A strlen would stop after the first argument.
constexpr char kInetCtlArgs[] = "-no_auto\0-no_decode";
static_assert(sizeof(kNetCnfArgs) == 55, "NETCNF's argument block is 55 bytes");
static_assert(sizeof(kInetCtlArgs) == 20, "INETCTL's argument block is 20 bytes");

// The library exits answer at once on the host; the bound only keeps a
// misbehaving one from holding the caller for good.
constexpr int kExitAttempts = 1000;

void Print(const char* text) { Sys_Print(text); }

// Loads and initialises the module once; with an id already held it returns 1 at once. A failed
// load or initialisation puts the id back to -1, so the next call starts afresh.
int LoadConfigModule() {
  if (sNet.cnfModule == -1) {
    sNet.cnfModule = SkyFS_LoadIopModule("EZNETCNF.IRX", 0, nullptr, 1);
    if (sNet.cnfModule < 0) {
      sNet.cnfModule = -1;
      return 0;
    }
    if (NetCnf_Init() != 0) {
      for (int i = 0; i < kExitAttempts && NetCnf_Exit() != 0; ++i) {
      }
      sNet.cnfModule = -1;
    }
  }
  return sNet.cnfModule >= 0;
}

void UnloadConfigModule() {
  if (sNet.cnfModule < 0) return;
  for (int i = 0; i < kExitAttempts && NetCnf_Exit() != 0; ++i) {
  }
  sNet.cnfModule = -1;
}

int LoadControlModule() {
  if (sNet.ctlModule == -1) {
    sNet.ctlModule = SkyFS_LoadIopModule("EZNETCTL.IRX", 0, nullptr, 1);
    if (sNet.ctlModule < 0) {
      sNet.ctlModule = -1;
      return 0;
    }
    if (NetCtl_Init() != 0) {
      for (int i = 0; i < kExitAttempts && NetCtl_Exit() != 0; ++i) {
      }
      sNet.ctlModule = -1;
    }
  }
  return sNet.ctlModule >= 0;
}

void UnloadControlModule() {
  if (sNet.ctlModule < 0) return;
  for (int i = 0; i < kExitAttempts && NetCtl_Exit() != 0; ++i) {
  }
  sNet.ctlModule = -1;
}

}  // namespace

int NetStartupLoadModules() {
  sNet.cnfModule = -1;
  sNet.ctlModule = -1;
  sNet.adapterPresent = 0;
  sNet.interfaceUp = 0;
  sNet.libnetStarted = 0;
  sNet.configEntries = 0;
  int result = SkyFS_LoadIopModule("INET.IRX", 0, nullptr, 0);
  result = SkyFS_LoadIopModule("MSIFRPC.IRX", 0, nullptr, 0);
  result = SkyFS_LoadIopModule("NETCNF.IRX", sizeof(kNetCnfArgs), kNetCnfArgs, 0);
  result = SkyFS_LoadIopModule("INETCTL.IRX", sizeof(kInetCtlArgs), kInetCtlArgs, 0);
  result = SkyFS_LoadIopModule("LIBNET.IRX", 0, nullptr, 0);
  // The adaptor: its bus driver first, the adaptor's own only after it.
  // A host test hook takes the adaptor away.
  if (Host_TestNoAdapter()) {
    Print("Can't load module DEV9.IRX\n");
    result = -1;
  } else {
    result = SkyFS_LoadIopModule("DEV9.IRX", 0, nullptr, 1);
  }
  // The adaptor counts as present only when both drivers load; a failed bus driver skips the
  // second and leaves the flag at 0. The PPP module is tried either way.
  if (result >= 0) {
    result = SkyFS_LoadIopModule("SMAP.IRX", 0, nullptr, 1);
    sNet.adapterPresent = result >= 0;
  }
  result = SkyFS_LoadIopModule("PPP.IRX", 0, nullptr, 0);
  if (result < 0) return result;
  result = SkyFS_LoadIopModule("PPPOE.IRX", 0, nullptr, 0);
  return result;
}

int NetIsAdapterPresent() { return sNet.adapterPresent; }

int NetConfigList(const char* device) {
  if (!LoadConfigModule()) return 0;
  sNet.configEntries = 0;
  char line[300];
  const char* dev = device ? device : "";
  const int count = NetCnf_GetCombinationList(dev);
  if (count == 0) {
    std::snprintf(line, sizeof(line), "No network configurations at %s\n", dev);
    Print(line);
    return 0;
  }
  if (count == NETCNF_MAGIC_ERROR) {
    std::snprintf(line, sizeof(line), "sceNETCNFIF_MAGIC_ERROR at %s\n", dev);
    Print(line);
    return -1;
  }
  if (count < 0) {
    std::snprintf(line, sizeof(line), "Other error %d at %s\n", count, dev);
    Print(line);
    return -2;
  }
  // Combinations are numbered from 1. Only usable ones count against the limit, so of 12
  // combinations with two unusable, the other ten all fit.
  for (int number = 1; number <= count && sNet.configEntries < NET_MAX_CONFIGS; ++number) {
    NetCnfCombination c;
    if (NetCnf_GetCombination(dev, number, &c) != 0 || c.status < 0) continue;
    NetConfigEntry& e = sNet.entries[sNet.configEntries];
    e.isEthernet = std::strstr(c.hardware, "Ethernet") != nullptr;
    std::snprintf(e.name, sizeof(e.name), "%s", c.name);
    std::snprintf(e.hardware, sizeof(e.hardware), "%s", c.hardware);
    // The place in the file, not in the list: when combination 2 of 3 is skipped, the two entries
    // get positions 0 and 2, and NetConfigApply asks for numbers 1 and 3.
    e.position = number - 1;
    ++sNet.configEntries;
  }
  return sNet.configEntries;
}

// The interface goes down before the index is checked, so even an index out of range ends the
// current connection.
int NetConfigApply(int index) {
  NetDown();
  if (index < 0 || index >= sNet.configEntries) return 0;
  if (!LoadConfigModule()) return 0;
  if (NetCnf_GetProperties("mc0:", sNet.entries[index].position + 1, &sNet.properties) != 0) return 0;
  Sys_Trace("network: configuration \"%s\" (%s), address %s", sNet.properties.vendor, sNet.properties.product,
            sNet.properties.address);
  // The properties now sit in sNet, so the control module can use them without the configuration
  // module.
  UnloadConfigModule();
  if (!LoadControlModule()) return 0;
  if (NetCtl_SetProperties(&sNet.properties) != 0) {
    char line[400];
    std::snprintf(line, sizeof(line), "The hardware \"%s/%s\" is not supported or not connected.\n",
                  sNet.properties.vendor, sNet.properties.product);
    Print(line);
    return 0;
  }
  // A 0 here means only that the request was accepted; NetGetInterfaceStatus tells when the
  // interface is really up.
  sNet.interfaceUp = NetCtl_Up() == 0;
  return sNet.interfaceUp;
}

int NetStartLibrary() {
  if (NetLib_Init(2048, 8192, 34) != 0) {
    Print("libnet init failed.\n");
    return 0;
  }
  // Set before the address steps, so that NetDown also ends a library whose address steps failed.
  sNet.libnetStarted = 1;
  u32 address = 0;
  if (NetLib_WaitAddress(&address) != 0) {
    Print("Getting IP Address failed\n");
    return 0;
  }
  char text[32];
  if (NetLib_AddressToText(address, text, sizeof(text)) != 0) {
    Print("invalid addr\n");
    return 0;
  }
  char line[64];
  std::snprintf(line, sizeof(line), "My IP address: %s\n", text);
  Print(line);
  return 1;
}

// A finished state counts as up only with result 1. A failed query, a negative id and a stopped
// interface all give -1, and any other state means keep polling.
int NetGetInterfaceStatus() {
  NetCtlStatus status;
  if (NetCtl_GetStatus(&status) < 0 || status.id < 0) return -1;
  if (status.state == NETCTL_STATE_DONE) return status.result == 1 ? 1 : -1;
  if (status.state == NETCTL_STATE_STOPPED) return -1;
  return 0;
}

// The return value carries no error: a failed wait shows as address 0, and out may be null.
int NetGetLocalAddress(u32* out) {
  u32 address = 0;
  if (NetLib_WaitAddress(&address) != 0) address = 0;
  if (out) *out = address;
  return 0;
}

// An error from the down request is printed but does not stop the clean-up. The control module has
// to stay until the status polls are over, since they ask it for the state. The flag is cleared
// last, and a second call then returns at once.
void NetDown() {
  if (!sNet.interfaceUp) return;
  char line[96];
  const int down = NetCtl_Down();
  if (down != 0) {
    std::snprintf(line, sizeof(line), "Error %d on down interface\n", down);
    Print(line);
  }
  // The host's interface is down at once; the bound keeps a status that
  // never settles from holding the caller (the power-off path among them).
  for (int i = 0; i < kExitAttempts; ++i) {
    NetCtlStatus status;
    const int r = NetCtl_GetStatus(&status);
    if (r < 0) {
      std::snprintf(line, sizeof(line), "before DownCompleted: ezNetCtlGetStatus returned %d\n", r);
      Print(line);
      break;
    }
    if (status.state == NETCTL_STATE_STOPPED) {
      Print("Networked stopped\n");
      break;
    }
  }
  UnloadControlModule();
  UnloadConfigModule();
  if (sNet.libnetStarted) {
    NetLib_Term();
    sNet.libnetStarted = 0;
  }
  sNet.interfaceUp = 0;
}

// The text lies in the list itself, so the next scan may overwrite it under a kept pointer.
const char* NetGetConfigName(int index) {
  return index >= 0 && index < sNet.configEntries ? sNet.entries[index].name : "";
}
const char* NetGetConfigHardware(int index) {
  return index >= 0 && index < sNet.configEntries ? sNet.entries[index].hardware : "";
}
int NetIsConfigEthernet(int index) {
  return index >= 0 && index < sNet.configEntries ? sNet.entries[index].isEthernet : 0;
}
int NetGetConfigCount() { return sNet.configEntries; }
// Out of range gives -1, because 0 is a real position.
int NetGetConfigPosition(int index) {
  return index >= 0 && index < sNet.configEntries ? sNet.entries[index].position : -1;
}
int NetIsInterfaceUp() { return sNet.interfaceUp; }
// Points into the kept properties, which start zeroed and are refilled by the next NetConfigApply
// that gets as far as reading them.
const char* NetGetAppliedConfigName() { return sNet.properties.vendor; }
