// The console's network configuration and interface libraries as the host
// gives them: the configuration file on the card of slot 1, the interface
// as the host's own IPv4 network, and the network library's address calls.
// The calls keep the console's shapes (a combination list read from a
// device, properties applied, an interface brought up and watched through a
// status record); the host underneath is a text file and the machine's own
// address. docs/formats/netconf.md describes the file.
#pragma once

#include "platform/types.h"

inline constexpr int NETCNF_MAX_COMBINATIONS = 10;
inline constexpr int NETCNF_TEXT_SIZE = 128;     // name and hardware texts, zero included
inline constexpr int NETCNF_ADDRESS_SIZE = 16;   // "auto" or a dotted IPv4 address, zero included
inline constexpr int NETCNF_MAGIC_ERROR = -15;   // the file is damaged (made elsewhere)
inline constexpr int NETCNF_OTHER_ERROR = -2;    // no card, an unreadable file
// The file on the card and its header line.
inline constexpr const char* NETCNF_FILE = "NETCONF/netconf.txt";
inline constexpr const char* NETCNF_HEADER = "vardle-netconf 1";

struct NetCnfCombination {
  char name[NETCNF_TEXT_SIZE];
  char hardware[NETCNF_TEXT_SIZE];
  i32 status;  // 0 or more: usable
  char address[NETCNF_ADDRESS_SIZE];
};

struct NetCnfProperties {
  char vendor[NETCNF_TEXT_SIZE];   // the combination's name
  char product[NETCNF_TEXT_SIZE];  // its hardware text
  char address[NETCNF_ADDRESS_SIZE];
};

// The configuration library. Init and Exit answer 0 (a test control can
// make Init fail). The device is "mc0:", the card of slot 1.
int NetCnf_Init();
int NetCnf_Exit();
// The number of combinations in the device's file; 0 when there is no file;
// NETCNF_MAGIC_ERROR for a bad header or a malformed or over-long line (a
// refused file is not used at all); NETCNF_OTHER_ERROR for an unreadable
// file, no card or another device.
int NetCnf_GetCombinationList(const char* device);
// Combination `number` (1-based) of the list read last: 0, or -1 out of range.
int NetCnf_GetCombination(const char* device, int number, NetCnfCombination* out);
// The properties of combination `number` (1-based), read from the file again: 0, or the list's error.
int NetCnf_GetProperties(const char* device, int number, NetCnfProperties* out);

// The interface control library's status record.
struct NetCtlStatus {
  i32 id;      // the interface, -1 when none
  i32 state;   // NETCTL_STATE_*
  i32 result;  // with NETCTL_STATE_DONE: 1 up, anything else failed
};
inline constexpr int NETCTL_STATE_STOPPED_IDLE = 0;
inline constexpr int NETCTL_STATE_STARTING = 1;
inline constexpr int NETCTL_STATE_DONE = 3;
inline constexpr int NETCTL_STATE_STOPPED = 5;

int NetCtl_Init();
int NetCtl_Exit();
// 0, or -1: "not supported or not connected" (only under a test control).
int NetCtl_SetProperties(const NetCnfProperties* properties);
// Asks the interface up (0 accepted) or down (0 accepted). While it is up
// the main loop is paced to the wall clock (Clock_SetNetworkRate).
int NetCtl_Up();
int NetCtl_Down();
// 0 with the record filled, or a negative result.
int NetCtl_GetStatus(NetCtlStatus* out);

// The network library: 0 on success.
int NetLib_Init(int bufferSize, int stackSize, int priority);
int NetLib_Term();
// The interface's IPv4 address, most significant byte first in the value.
int NetLib_WaitAddress(u32* address);
int NetLib_AddressToText(u32 address, char* out, int size);

// ---- The host ----
// The folder of the card in slot 1 (--card DIR, else $XDG_DATA_HOME/vardle/
// card1, else ~/.local/share/vardle/card1); null when it is not a folder.
// Kept minimal until the card layer of the save system owns it.
const char* NetIf_CardFolder();
// The set-up program's place on the host: writes the default configuration
// file (one usable "Host network" entry) when the card has none, never over
// an existing one; prints one line. -> 1 written, 0 left as it was.
int NetIf_RunHostSetup();
// From now on the interface's status calls fail (a lost network).
void NetIf_InjectDown();

// ---- Test controls ----
// A scripted interface in place of the host's: `startingReads` reads of
// state 1, then `final`. The address is what the interface reports.
enum NetIfScriptFinal {
  NETIF_SCRIPT_UP,            // state 3, result 1
  NETIF_SCRIPT_FAILED,        // state 3, result 2
  NETIF_SCRIPT_STOPPED,       // state 5
  NETIF_SCRIPT_CALL_FAILS,    // the status call fails
  NETIF_SCRIPT_NO_INTERFACE,  // the record's interface id is -1
};
struct NetIfScript {
  int startingReads;
  NetIfScriptFinal final;
  u32 address;
};
void NetIf_TestSetScript(const NetIfScript* script);  // null: the host's
// Failures of single calls: the configuration library's start, the set
// properties, the network library's start, the address wait, the address
// text.
struct NetIfFaults {
  bool cnfInit;
  bool setProperties;
  bool libInit;
  bool waitAddress;
  bool addressText;
};
void NetIf_TestSetFaults(const NetIfFaults& faults);
// The card folder in place of the options' (null: the options' again).
void NetIf_TestSetCardFolder(const char* folder);
// Clears the script, the faults, the injected loss and the interface.
void NetIf_TestReset();
