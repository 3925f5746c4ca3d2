// The network below the lobby protocol: the network modules loaded at boot,
// the configurations on the card of slot 1, the interface brought up and
// down, the network library and the console's address.
#pragma once

#include "platform/types.h"

inline constexpr int NET_MAX_CONFIGS = 10;

// Loads the network I/O-processor modules, first of all modules at boot
// (clears the module ids, the adaptor and interface flags and the list
// first). -> the result of the last module load.
int NetStartupLoadModules();
// 1 when the network adaptor's driver loaded at boot.
int NetIsAdapterPresent();
// Reads the configuration list of the device ("mc0:"): the number of usable
// configurations, 0 none, -1 the file is damaged, -2 any other error. Runs
// on the configuration-scan worker.
int NetConfigList(const char* device);
// Applies configuration entry `index` of the list (the previous interface
// goes down first) and asks its interface up -> 1 accepted.
int NetConfigApply(int index);
// Starts the network library and prints the console's address -> 1.
int NetStartLibrary();
// 1 up, 0 still coming up, -1 failed or stopped.
int NetGetInterfaceStatus();
// The console's IPv4 address (most significant byte first when formatted) -> 0.
int NetGetLocalAddress(u32* out);
// Brings the interface down and ends the libraries; nothing without one.
void NetDown();
// The list's columns for the configuration screen (empty or 0 out of range).
const char* NetGetConfigName(int index);
const char* NetGetConfigHardware(int index);
int NetIsConfigEthernet(int index);
// The list's size and an entry's position in the file (tests and the screens).
int NetGetConfigCount();
int NetGetConfigPosition(int index);
// The name of the combination applied last ("" before any).
const char* NetGetAppliedConfigName();
// 1 while an interface is up (between an accepted apply and NetDown).
int NetIsInterfaceUp();
