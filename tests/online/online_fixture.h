// What the online tests share: a card folder of their own (removed after),
// the network configuration file written into it, and a small disc with the
// network modules.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/netif.h"
#include "skyfs_disc.h"

inline std::vector<DiscFile> OnlineTest_NetDiscFiles() {
  std::vector<DiscFile> files;
  for (const char* m : {"INET", "MSIFRPC", "NETCNF", "INETCTL", "LIBNET", "DEV9", "SMAP", "PPP", "PPPOE", "EZNETCNF",
                        "EZNETCTL"})
    files.push_back({std::string("IOP/") + m + ".IRX", DiscBuild_Bytes("placeholder")});
  return files;
}

// One line of the configuration file.
struct OnlineTestCombination {
  std::string name;
  std::string hardware;
  int status;
  std::string address;
};

inline std::string OnlineTest_ConfigText(const std::vector<OnlineTestCombination>& entries,
                                         const std::string& header = NETCNF_HEADER) {
  std::string text = header + "\n";
  for (const OnlineTestCombination& e : entries)
    text += e.name + "\t" + e.hardware + "\t" + std::to_string(e.status) + "\t" + e.address + "\n";
  return text;
}

// A card folder under /tmp for the test, used as slot 1's card.
class OnlineCard {
 public:
  OnlineCard() {
    char pattern[] = "/tmp/vardle_online_card_XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made ? made : "";
    NetIf_TestSetCardFolder(folder_.c_str());
  }
  ~OnlineCard() {
    NetIf_TestSetCardFolder(nullptr);
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  const std::string& Folder() const { return folder_; }
  std::string ConfigPath() const { return folder_ + "/" + NETCNF_FILE; }
  void WriteConfig(const std::string& text) const {
    ::mkdir((folder_ + "/NETCONF").c_str(), 0777);
    std::FILE* f = std::fopen(ConfigPath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string ReadConfig() const {
    std::FILE* f = std::fopen(ConfigPath().c_str(), "rb");
    if (!f) return "<none>";
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
  }

 private:
  std::string folder_;
};
