// The network configuration file comes off the card: any bytes must either
// be refused whole or give at most ten combinations whose texts are
// terminated and whose properties read back, nothing outside its buffers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/netif.h"

// Each input overwrites one file in a temporary folder that stands in for the memory card, then is
// read back through the list, combination and property calls, which must agree with each other.
// The folder is made on the first call and shared by all later inputs.
static const std::string& FuzzCard() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/vardle_netconf_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    folder = made;
    std::string sub = folder + "/NETCONF";
    if (mkdir(sub.c_str(), 0777) != 0) std::abort();
    NetIf_TestSetCardFolder(folder.c_str());
    // Registered after the static string is constructed, so at exit this runs before the string is
    // destroyed.
    std::atexit([] { std::system(("rm -rf '" + folder + "'").c_str()); });
  }
  return folder;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzCard() + "/" + NETCNF_FILE;
  // Truncates, so a shorter input keeps no tail of the previous one.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const int count = NetCnf_GetCombinationList("mc0:");
  if (count > NETCNF_MAX_COMBINATIONS) std::abort();
  if (count < 0 && count != NETCNF_MAGIC_ERROR && count != NETCNF_OTHER_ERROR) std::abort();
  for (int number = 1; number <= count; ++number) {
    NetCnfCombination c;
    if (NetCnf_GetCombination("mc0:", number, &c) != 0) std::abort();
    if (!std::memchr(c.name, 0, sizeof(c.name)) || !std::memchr(c.hardware, 0, sizeof(c.hardware)) ||
        !std::memchr(c.address, 0, sizeof(c.address)))
      std::abort();
    NetCnfProperties p;
    if (NetCnf_GetProperties("mc0:", number, &p) != 0) std::abort();
    if (std::strcmp(p.vendor, c.name) != 0 || std::strcmp(p.product, c.hardware) != 0) std::abort();
  }
  // With a count of 3 the loop read 1 to 3, and 4 must fail; after a negative count this asks for
  // zero or below.
  NetCnfCombination beyond;
  if (NetCnf_GetCombination("mc0:", count + 1, &beyond) == 0) std::abort();
  return 0;
}
