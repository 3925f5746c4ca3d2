/*
 * Reads a tab-separated list of network configurations from the memory card folder, and presents
 * the host machine's own IPv4 networking as an interface that is brought up, polled and taken
 * down. A scan fills a shared list from which entries are then fetched by number; the applied
 * address setting decides how the local address is found. NetCtl_Up restarts the state that the
 * status reads and the address query share, and the first of them to need the address looks it up
 * and caches the outcome. A script or fault flags can replace the host's answers, and a set-up
 * routine writes a default configuration when none exists.
 */
#include "platform/netif.h"

#include "platform/memcard.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {

// The configuration file is small: ten lines of at most 127 + 127 + a
// status and an address. Anything longer is not one of ours.
constexpr long kMaxFileBytes = 4096;
constexpr u16 kLobbyPort = 9090;

struct ParsedList {
  int count = 0;
  NetCnfCombination entries[NETCNF_MAX_COMBINATIONS];
};

// The host interface: cleared by NetIf_TestReset; never saved. The list of
// the last scan is written by the configuration-scan worker and read by the
// main thread only after the scan's busy flag cleared.
ParsedList sLastList;
int sUp = 0;                 // 1 from an accepted up request to the down request
int sReads = 0;              // status reads since the up request
// A failed lookup is remembered too, so only NetCtl_Up, NetCtl_Down or NetIf_TestReset lets it be
// tried again.
int sAddressState = 0;       // 0 not looked for, 1 known, -1 none
u32 sAddress = 0;
char sAppliedAddress[NETCNF_ADDRESS_SIZE] = "auto";
std::atomic<bool> sDownInjected{false};
bool sScripted = false;
NetIfScript sScript{};
NetIfFaults sFaults{};
std::string sTestCard;
bool sTestCardSet = false;

std::string CardFolderPath() {
  if (sTestCardSet) return sTestCard;
  return Host_CardSlotDir();
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ParseDotted(const char* text, u32* out) {
  u32 value = 0;
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (*p < '0' || *p > '9') return false;
    int n = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      // Checked at each digit, so n cannot overflow: "256" fails on its value and "0001" on its
      // fourth digit.
      if (++digits > 3 || n > 255) return false;
    }
    value = value << 8 | static_cast<u32>(n);
    if (part < 3 && *p++ != '.') return false;
  }
  if (*p != '\0') return false;
  *out = value;
  return true;
}

// One field of a line, up to a tab or the end: false when it is empty, too
// long for `size` with its zero, or holds a control byte.
bool TakeField(const char*& p, const char* end, char* out, int size, bool last) {
  const char* start = p;
  while (p < end && *p != '\t') {
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return false;
    ++p;
  }
  const long n = p - start;
  if (n == 0 || n >= size) return false;
  std::memcpy(out, start, static_cast<size_t>(n));
  out[n] = '\0';
  // The scan also stops at a tab, so a fifth field on the line leaves p short of the end and fails
  // here.
  if (last) return p == end;
  if (p == end) return false;
  ++p;  // the tab
  return true;
}

// Four fields in order: name, hardware, status, address. A failure can leave *e partly filled, so
// the caller must discard it.
bool ParseLine(const char* p, const char* end, NetCnfCombination* e) {
  char status[16];
  if (!TakeField(p, end, e->name, NETCNF_TEXT_SIZE, false)) return false;
  if (!TakeField(p, end, e->hardware, NETCNF_TEXT_SIZE, false)) return false;
  if (!TakeField(p, end, status, sizeof(status), false)) return false;
  if (!TakeField(p, end, e->address, NETCNF_ADDRESS_SIZE, true)) return false;
  char* stop = nullptr;
  errno = 0;
  long s = std::strtol(status, &stop, 10);
  // A status without digits, such as "x", leaves stop on its first character and is refused. The
  // explicit bounds matter where long is 64 bits wide, since the value is narrowed to i32 below.
  if (*stop != '\0' || errno == ERANGE || s < -2147483647L || s > 2147483647L) return false;
  e->status = static_cast<i32>(s);
  u32 ignored = 0;
  return std::strcmp(e->address, "auto") == 0 || ParseDotted(e->address, &ignored);
}

// Reads and checks the whole file of the device into `list`.
int ReadList(const char* device, ParsedList* list) {
  // Emptied before anything can fail, so after a failed scan NetCnf_GetCombination refuses every
  // number instead of serving the previous list.
  list->count = 0;
  if (!device || std::strcmp(device, "mc0:") != 0) return NETCNF_OTHER_ERROR;
  const std::string card = CardFolderPath();
  if (!IsFolder(card)) return NETCNF_OTHER_ERROR;
  const std::string path = card + "/" + NETCNF_FILE;
  FILE* f = std::fopen(path.c_str(), "rb");
  // A missing file is an empty list, not an error; any other failure to open it is one.
  if (!f) return errno == ENOENT ? 0 : NETCNF_OTHER_ERROR;
  // One byte more than the limit, so an oversized file shows itself: 4097 bytes read means too
  // long, while exactly 4096 is accepted. Each thread has its own buffer, so a scan on a worker
  // and a read on the main thread do not collide.
  static thread_local char buffer[kMaxFileBytes + 1];
  size_t n = std::fread(buffer, 1, sizeof(buffer), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return NETCNF_OTHER_ERROR;
  if (n > static_cast<size_t>(kMaxFileBytes)) return NETCNF_MAGIC_ERROR;
  const char* p = buffer;
  const char* end = buffer + n;
  // Parsed into a local and copied out only once every line has passed, so one bad line, even a
  // blank one, rejects the whole file and no partial list is seen.
  ParsedList parsed;
  bool header = true;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!eol) return NETCNF_MAGIC_ERROR;  // every line ends with a line feed
    const char* lineEnd = eol;
    if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
    if (header) {
      const size_t len = std::strlen(NETCNF_HEADER);
      if (static_cast<size_t>(lineEnd - p) != len || std::memcmp(p, NETCNF_HEADER, len) != 0)
        return NETCNF_MAGIC_ERROR;
      header = false;
    } else {
      if (parsed.count >= NETCNF_MAX_COMBINATIONS) return NETCNF_MAGIC_ERROR;
      if (!ParseLine(p, lineEnd, &parsed.entries[parsed.count])) return NETCNF_MAGIC_ERROR;
      ++parsed.count;
    }
    p = eol + 1;
  }
  // The header is still awaited only if the loop never ran, which means an empty file: it counts
  // as a list of zero entries.
  if (header) return n == 0 ? 0 : NETCNF_MAGIC_ERROR;
  *list = parsed;
  return list->count;
}

bool AddressOnThisMachine(u32 address) {
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return false;
  bool found = false;
  for (ifaddrs* i = all; i && !found; i = i->ifa_next) {
    // getifaddrs can report an interface with no address at all, so the pointer is tested before
    // its family.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    found = ntohl(in->sin_addr.s_addr) == address;
  }
  ::freeifaddrs(all);
  return found;
}

// The address this machine uses toward the online server: 127.0.0.1 when the
// server is this machine, else the source address of a datagram socket
// connected to it (nothing is sent).
bool AddressTowardServer(u32* out) {
  const char* server = Host_GetOptions().onlineServer;
  if (!server || !*server) server = "127.0.0.1";
  u32 serverAddress = 0;
  if (!ParseDotted(server, &serverAddress)) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(server, nullptr, &hints, &found) != 0 || !found) return false;
    serverAddress = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
  }
  if ((serverAddress >> 24) == 127) {
    *out = 0x7F000001u;
    return true;
  }
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(kLobbyPort);
  to.sin_addr.s_addr = htonl(serverAddress);
  // Connecting a datagram socket only makes the system choose a route and a source address, which
  // getsockname then reads back. The port therefore needs no listener.
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0;
  sockaddr_in mine{};
  socklen_t len = sizeof(mine);
  ok = ok && ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &len) == 0 && mine.sin_addr.s_addr != 0;
  ::close(fd);
  if (ok) *out = ntohl(mine.sin_addr.s_addr);
  return ok;
}

// Looks the address up at most once per NetCtl_Up. With "auto" and a server given by name this can
// block on name resolution, in whichever call comes first.
void FindAddress() {
  if (sAddressState != 0) return;
  u32 address = 0;
  bool ok;
  if (std::strcmp(sAppliedAddress, "auto") == 0) {
    ok = AddressTowardServer(&address);
  } else {
    // A fixed address counts only if an interface of this machine holds it. When it does not,
    // sAddress still receives the value, so readers must check sAddressState first.
    ok = ParseDotted(sAppliedAddress, &address) && AddressOnThisMachine(address);
  }
  sAddressState = ok ? 1 : -1;
  sAddress = address;
  if (!ok) Sys_Trace("network: no local IPv4 address for \"%s\"", sAppliedAddress);
}

}  // namespace

int NetCnf_Init() { return sFaults.cnfInit ? -1 : 0; }
int NetCnf_Exit() { return 0; }

int NetCnf_GetCombinationList(const char* device) { return ReadList(device, &sLastList); }

// Numbers start at 1 and refer to the last NetCnf_GetCombinationList, which must have run before;
// the device argument is ignored.
int NetCnf_GetCombination(const char*, int number, NetCnfCombination* out) {
  if (number < 1 || number > sLastList.count || !out) return -1;
  *out = sLastList.entries[number - 1];
  return 0;
}

// Reads the file again instead of using the last scan, so the number refers to the file as it is
// now, and the shared list is left alone.
int NetCnf_GetProperties(const char* device, int number, NetCnfProperties* out) {
  ParsedList list;
  const int count = ReadList(device, &list);
  if (count < 0) return count;
  if (number < 1 || number > count || !out) return -1;
  const NetCnfCombination& e = list.entries[number - 1];
  std::snprintf(out->vendor, sizeof(out->vendor), "%s", e.name);
  std::snprintf(out->product, sizeof(out->product), "%s", e.hardware);
  std::snprintf(out->address, sizeof(out->address), "%s", e.address);
  return 0;
}

int NetCtl_Init() { return 0; }
int NetCtl_Exit() { return 0; }

// The text is only stored here; it is parsed when the address is looked up. Once a lookup is
// cached, a new setting has no effect until the next NetCtl_Up.
int NetCtl_SetProperties(const NetCnfProperties* properties) {
  if (!properties || sFaults.setProperties) return -1;
  std::snprintf(sAppliedAddress, sizeof(sAppliedAddress), "%s", properties->address);
  return 0;
}

int NetCtl_Up() {
  sUp = 1;
  sReads = 0;
  sAddressState = 0;
  sAddress = 0;
  const int rate = Host_TestOnlineRate();
  // A test rate of zero or less means the default of 60; NetCtl_Down sets the rate back to 0.
  Clock_SetNetworkRate(rate > 0 ? rate : 60);
  return 0;
}

int NetCtl_Down() {
  sUp = 0;
  sAddressState = 0;
  Clock_SetNetworkRate(0);
  return 0;
}

int NetCtl_GetStatus(NetCtlStatus* out) {
  if (!out || sDownInjected.load(std::memory_order_acquire)) return -1;
  *out = NetCtlStatus{0, NETCTL_STATE_STOPPED, 0};
  if (!sUp) return 0;
  ++sReads;
  if (sScripted) {
    // With startingReads 2, reads 1 and 2 report starting and read 3 gives the script's final
    // state.
    if (sReads <= sScript.startingReads) {
      out->state = NETCTL_STATE_STARTING;
      return 0;
    }
    switch (sScript.final) {
      case NETIF_SCRIPT_UP: *out = NetCtlStatus{0, NETCTL_STATE_DONE, 1}; return 0;
      case NETIF_SCRIPT_FAILED: *out = NetCtlStatus{0, NETCTL_STATE_DONE, 2}; return 0;
      case NETIF_SCRIPT_STOPPED: return 0;
      case NETIF_SCRIPT_CALL_FAILS: return -1;
      case NETIF_SCRIPT_NO_INTERFACE: *out = NetCtlStatus{-1, NETCTL_STATE_STARTING, 0}; return 0;
    }
    return -1;
  }
  // The host's interface: "coming up" on the first read, then up once the
  // machine has an address to use.
  if (sReads == 1) {
    out->state = NETCTL_STATE_STARTING;
    return 0;
  }
  // Reached from the second read on, so the first status read never waits for a lookup.
  FindAddress();
  *out = NetCtlStatus{0, NETCTL_STATE_DONE, sAddressState == 1 ? 1 : 2};
  return 0;
}

int NetLib_Init(int, int, int) { return sFaults.libInit ? -1 : 0; }
int NetLib_Term() { return 0; }

int NetLib_WaitAddress(u32* address) {
  if (!address || sFaults.waitAddress || !sUp) return -1;
  if (sScripted) {
    *address = sScript.address;
    return 0;
  }
  FindAddress();
  if (sAddressState != 1) return -1;
  *address = sAddress;
  return 0;
}

int NetLib_AddressToText(u32 address, char* out, int size) {
  if (!out || size < 16 || sFaults.addressText) return -1;
  std::snprintf(out, static_cast<size_t>(size), "%u.%u.%u.%u", address >> 24, (address >> 16) & 255,
                (address >> 8) & 255, address & 255);
  return 0;
}

const char* NetIf_CardFolder() {
  // Keeps the returned pointer valid until the same thread calls again.
  static thread_local std::string folder;
  folder = CardFolderPath();
  return IsFolder(folder) ? folder.c_str() : nullptr;
}

// Returns 1 only when it wrote a new file; an existing file, no card folder or a failure gives 0.
int NetIf_RunHostSetup() {
  const std::string card = CardFolderPath();
  if (!IsFolder(card)) {
    Sys_Trace("network set-up: no memory card in slot 1 (%s); nothing written", card.c_str());
    return 0;
  }
  const std::string folder = card + "/NETCONF";
  const std::string path = card + "/" + NETCNF_FILE;
  struct stat st;
  // lstat does not follow links, so even a dangling link at this path counts as existing and is
  // not replaced.
  if (::lstat(path.c_str(), &st) == 0) {
    Sys_Trace("network set-up: %s exists; left as it is", path.c_str());
    return 0;
  }
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    Sys_Trace("network set-up: cannot make %s: %s", folder.c_str(), std::strerror(errno));
    return 0;
  }
  // Written whole under a temporary name, then renamed over the final one,
  // so a cut-off write never leaves half a file.
  const std::string temp = folder + "/.netconf.txt.tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  if (f) {
    // The entry has the four tab-separated fields ParseLine expects, with status 0 and address
    // "auto".
    ok = std::fprintf(f, "%s\nHost network\tEthernet (host network)\t0\tauto\n", NETCNF_HEADER) > 0;
    // fflush must precede fsync, which sees only what has left the stdio buffer, and both precede
    // the rename so the final name never appears before its data is flushed. Having "&& ok" last
    // makes each step run even after a failure, so the file is always closed.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
  }
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    Sys_Trace("network set-up: cannot write %s: %s", path.c_str(), std::strerror(errno));
    return 0;
  }
  Sys_Trace("network set-up: wrote %s (\"Host network\", address auto)", path.c_str());
  return 1;
}

// May be called from another thread. From then on every status read returns -1, even across
// NetCtl_Down and NetCtl_Up, until NetIf_TestReset.
void NetIf_InjectDown() { sDownInjected.store(true, std::memory_order_release); }

// The script is copied, so the caller need not keep it; null returns to the host's interface.
void NetIf_TestSetScript(const NetIfScript* script) {
  sScripted = script != nullptr;
  if (script) sScript = *script;
}
void NetIf_TestSetFaults(const NetIfFaults& faults) { sFaults = faults; }
void NetIf_TestSetCardFolder(const char* folder) {
  sTestCardSet = folder != nullptr;
  sTestCard = folder ? folder : "";
}
// A folder chosen with NetIf_TestSetCardFolder stays in force; passing null there undoes it.
void NetIf_TestReset() {
  sScripted = false;
  sScript = NetIfScript{};
  sFaults = NetIfFaults{};
  sDownInjected.store(false, std::memory_order_release);
  sUp = 0;
  sReads = 0;
  sAddressState = 0;
  sAddress = 0;
  std::snprintf(sAppliedAddress, sizeof(sAppliedAddress), "auto");
  Clock_SetNetworkRate(0);
}
