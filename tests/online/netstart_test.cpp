// The network start-up: the modules at boot, the configurations on the card,
// applying one, the interface's status, the network library and the host's
// set-up program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "online/netstart.h"
#include "online_fixture.h"
#include "platform/clock.h"
#include "platform/iop.h"
#include "platform/sys.h"

namespace {

// Each test begins with the disc mounted, the interface layer reset and the modules already loaded
// once. It then usually writes a configuration file, lists it and applies an entry by its index in
// that list.
class NetStart : public testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    // The disc has to be mounted before the modules are loaded, because their paths lie on it. A
    // fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(TestDisc_Mount(OnlineTest_NetDiscFiles()));
    SkyFS_SetBootDir("cdrom0:\\");
    NetIf_TestReset();
    NetStartupLoadModules();
  }
  void TearDown() override {
    // Some tests end with an interface still up, so it is brought down before the reset. With no
    // interface up, NetDown does nothing, so this call suits every test.
    NetDown();
    NetIf_TestReset();
    TestDisc_Unmount();
  }
  // Runs f with the console output captured.
  template <typename F>
  std::string Printed(F f) {
    // Only one stdout capture can be active at a time, so Printed calls must not be nested. What f
    // prints is kept from the test's own output, which is why some callers use Printed merely to
    // silence NetDown.
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the card folder exists
  // while both of them run.
  OnlineCard card_;
};

std::vector<std::string> ModuleLoads() {
  std::vector<std::string> loads;
  for (int i = 0; i < Iop_GetCallCount(); ++i) {
    std::string c = Iop_GetCall(i);
    if (c.rfind("Iop_LoadModule cdrom0:\\IOP\\", 0) == 0) loads.push_back(c.substr(27));
  }
  return loads;
}

TEST_F(NetStart, BootLoadsTheNineModulesInOrderWithTheirArgumentBlocks) {
  // SetUp has already loaded the modules once; without this the log would hold both rounds and the
  // list would not match.
  Iop_ClearCallLog();
  EXPECT_GT(NetStartupLoadModules(), 0);
  // "icon=cdrom0:\ICON\SYS_NET.ICO" 0 "iconsys=cdrom0:\ICON.SYS" 0, and
  // "-no_auto" 0 "-no_decode" 0, byte for byte.
  const std::vector<std::string> expected = {
      "INET.IRX",
      "MSIFRPC.IRX",
      "NETCNF.IRX args=69636f6e3d6364726f6d303a5c49434f4e5c5359535f4e45542e49434f0069636f6e7379733d6364726f6d30"
      "3a5c49434f4e2e53595300",
      "INETCTL.IRX args=2d6e6f5f6175746f002d6e6f5f6465636f646500",
      "LIBNET.IRX",
      "DEV9.IRX",
      "SMAP.IRX",
      "PPP.IRX",
      "PPPOE.IRX",
  };
  EXPECT_EQ(ModuleLoads(), expected);
  EXPECT_EQ(NetIsAdapterPresent(), 1);
}

TEST_F(NetStart, WithoutTheAdaptorSmapIsNeverTried) {
  // The variable has to be set around the load itself, and is removed straight after so that later
  // tests in the process find the adapter again.
  setenv("VARDLE_TEST_NO_ADAPTER", "1", 1);
  Iop_ClearCallLog();
  std::string out = Printed([] { NetStartupLoadModules(); });
  unsetenv("VARDLE_TEST_NO_ADAPTER");
  // Elements 2 and 3 carry long argument blocks, which the boot test compares in full, so here
  // they are filled in from the log itself. What counts is that DEV9 and SMAP are both absent
  // while PPP and PPPOE still load.
  EXPECT_EQ(ModuleLoads(), (std::vector<std::string>{"INET.IRX", "MSIFRPC.IRX", ModuleLoads()[2], ModuleLoads()[3],
                                                     "LIBNET.IRX", "PPP.IRX", "PPPOE.IRX"}));
  EXPECT_EQ(NetIsAdapterPresent(), 0);
  EXPECT_NE(out.find("Can't load module DEV9.IRX\n"), std::string::npos);
}

// Runs the scan over good, empty and damaged files. Entries with a negative status are skipped one
// by one, while a format error anywhere rejects the whole file with -1. Zero usable entries is a
// valid result with its own message.
TEST_F(NetStart, ConfigurationFiles) {
  // The longest name the scan accepts; the case that appends one more character expects the file
  // to be rejected.
  const std::string longName(127, 'n');
  struct Case {
    const char* what;
    bool write;            // else no file
    std::string text;
    int count;
    const char* print;     // a line the scan prints, or ""
    // Zero-based places in the file of the entries that were kept. In the first case entries 0 and
    // 2 have statuses -1 and -3, which leaves {1, 3}.
    std::vector<int> positions;
  };
  const std::vector<Case> cases = {
      {"unusable combinations skipped", true,
       OnlineTest_ConfigText({{"Dial", "Modem (USB)", -1, "auto"},
                              {"Home", "Ethernet (Network Adaptor)", 0, "auto"},
                              {"Broken", "Ethernet", -3, "auto"},
                              {"Office", "PPPoE over Ethernet", 5, "10.0.0.9"}}),
       2, "", {1, 3}},
      {"127-character name", true, OnlineTest_ConfigText({{longName, "Ethernet", 0, "auto"}}), 1, "", {0}},
      {"ten entries", true,
       OnlineTest_ConfigText(std::vector<OnlineTestCombination>(10, {"A", "Ethernet", 0, "auto"})), 10, "",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"empty file", true, "", 0, "No network configurations at mc0:\n", {}},
      {"header only", true, OnlineTest_ConfigText({}), 0, "No network configurations at mc0:\n", {}},
      {"missing file", false, "", 0, "No network configurations at mc0:\n", {}},
      {"damaged header", true, OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}, "other-netconf 1"), -1,
       "sceNETCNFIF_MAGIC_ERROR at mc0:\n", {}},
      {"eleven entries", true,
       OnlineTest_ConfigText(std::vector<OnlineTestCombination>(11, {"A", "Ethernet", 0, "auto"})), -1,
       "sceNETCNFIF_MAGIC_ERROR at mc0:\n", {}},
      {"128-character name", true, OnlineTest_ConfigText({{longName + "n", "Ethernet", 0, "auto"}}), -1,
       "sceNETCNFIF_MAGIC_ERROR at mc0:\n", {}},
      {"missing field", true, std::string(NETCNF_HEADER) + "\nHome\tEthernet\t0\n", -1,
       "sceNETCNFIF_MAGIC_ERROR at mc0:\n", {}},
      {"bad address", true, OnlineTest_ConfigText({{"Home", "Ethernet", 0, "10.0.0.256"}}), -1,
       "sceNETCNFIF_MAGIC_ERROR at mc0:\n", {}},
      {"no final line feed", true, std::string(NETCNF_HEADER) + "\nHome\tEthernet\t0\tauto", -1,
       "sceNETCNFIF_MAGIC_ERROR at mc0:\n", {}},
  };
  for (const Case& c : cases) {
    // Removes the previous case's file, since the missing-file case writes none and would
    // otherwise read the old one. On the first pass there is nothing to remove, and that failure
    // is ignored.
    std::remove(card_.ConfigPath().c_str());
    if (c.write) card_.WriteConfig(c.text);
    int count = 99;
    std::string out = Printed([&] { count = NetConfigList("mc0:"); });
    EXPECT_EQ(count, c.count) << c.what;
    if (*c.print) {
      EXPECT_NE(out.find(c.print), std::string::npos) << c.what << ": " << out;
    }
    // Collected through the accessors, so this also checks that a failed or empty scan leaves no
    // entries over from the case before, as when the empty file follows the ten entries.
    std::vector<int> positions;
    for (int i = 0; i < NetGetConfigCount(); ++i) positions.push_back(NetGetConfigPosition(i));
    EXPECT_EQ(positions, c.positions) << c.what;
  }
  // The columns of the first case.
  card_.WriteConfig(cases[0].text);
  ASSERT_EQ(NetConfigList("mc0:"), 2);
  EXPECT_STREQ(NetGetConfigName(0), "Home");
  EXPECT_STREQ(NetGetConfigHardware(1), "PPPoE over Ethernet");
  EXPECT_EQ(NetIsConfigEthernet(0), 1);
  EXPECT_EQ(NetIsConfigEthernet(1), 1);
  // The modem has status 0 here, unlike in the first case, because a negative status would drop it
  // from the list and leave nothing to ask about.
  card_.WriteConfig(OnlineTest_ConfigText({{"Dial", "Modem (USB)", 0, "auto"}}));
  ASSERT_EQ(NetConfigList("mc0:"), 1);
  EXPECT_EQ(NetIsConfigEthernet(0), 0);
  // The list holds one entry, so index 5 is past its end and must give an empty string, not a null
  // pointer.
  EXPECT_STREQ(NetGetConfigName(5), "");
}

TEST_F(NetStart, NoCardAndOtherDevicesGiveOtherErrors) {
  NetIf_TestSetCardFolder("/nonexistent/vardle/card1");
  std::string out = Printed([] { EXPECT_EQ(NetConfigList("mc0:"), -2); });
  EXPECT_NE(out.find("Other error -2 at mc0:\n"), std::string::npos) << out;
  // The card is back in place, so the second error comes from the device name mc1: and not from a
  // missing folder.
  NetIf_TestSetCardFolder(card_.Folder().c_str());
  out = Printed([] { EXPECT_EQ(NetConfigList("mc1:"), -2); });
  EXPECT_NE(out.find("Other error -2 at mc1:\n"), std::string::npos) << out;
}

TEST_F(NetStart, ApplyUsesTheEntrysPositionAndBringsThePreviousInterfaceDown) {
  // The unusable first entry shifts the numbering: list indexes 0 and 1 are the second and third
  // lines of the file. Applying by list index alone would pick "Home" where "Office" is meant.
  card_.WriteConfig(OnlineTest_ConfigText({{"Dial", "Modem", -1, "auto"},
                                           {"Home", "Ethernet", 0, "auto"},
                                           {"Office", "Ethernet", 0, "auto"}}));
  ASSERT_EQ(NetConfigList("mc0:"), 2);
  // NetDown without an interface does nothing.
  EXPECT_EQ(Printed([] { NetDown(); }), "");
  std::string out = Printed([] { EXPECT_EQ(NetConfigApply(1), 1); });
  EXPECT_STREQ(NetGetAppliedConfigName(), "Office");  // entry 1 is combination 3
  EXPECT_EQ(out.find("Networked stopped"), std::string::npos);
  EXPECT_EQ(NetIsInterfaceUp(), 1);
  // No NetDown comes between the two applies, so the "Networked stopped" line must come from
  // NetConfigApply taking the first interface down itself.
  out = Printed([] { EXPECT_EQ(NetConfigApply(0), 1); });
  EXPECT_STREQ(NetGetAppliedConfigName(), "Home");
  EXPECT_NE(out.find("Networked stopped\n"), std::string::npos) << out;
  out = Printed([] { NetDown(); });
  EXPECT_EQ(out, "Networked stopped\n");
  EXPECT_EQ(NetIsInterfaceUp(), 0);
  EXPECT_EQ(Printed([] { NetDown(); }), "");

  // With this fault set, the apply returns 0, names the entry as name/hardware and leaves no
  // interface up.
  NetIf_TestSetFaults(NetIfFaults{false, true, false, false, false});
  out = Printed([] { EXPECT_EQ(NetConfigApply(0), 0); });
  EXPECT_NE(out.find("The hardware \"Home/Ethernet\" is not supported or not connected.\n"), std::string::npos)
      << out;
  EXPECT_EQ(NetIsInterfaceUp(), 0);
}

TEST_F(NetStart, InterfaceStatusOverScriptedStates) {
  card_.WriteConfig(OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}));
  ASSERT_EQ(NetConfigList("mc0:"), 1);
  struct Case {
    NetIfScriptFinal final;
    // How many status reads return 0 before the final state shows. With 2 and NETIF_SCRIPT_UP the
    // reads are 0, 0, 1, and then 1 again because the state holds.
    int startingReads;
    std::vector<int> reads;
  };
  const Case cases[] = {
      // final                      starting  statuses read
      {NETIF_SCRIPT_UP,             2,        {0, 0, 1, 1}},
      {NETIF_SCRIPT_FAILED,         1,        {0, -1}},
      {NETIF_SCRIPT_STOPPED,        0,        {-1}},
      {NETIF_SCRIPT_CALL_FAILS,     1,        {0, -1}},
      {NETIF_SCRIPT_NO_INTERFACE,   0,        {-1}},
  };
  for (const Case& c : cases) {
    NetIfScript script{c.startingReads, c.final, 0x0A010203};
    NetIf_TestSetScript(&script);
    // The apply succeeds even for scripts that end in failure; the failure appears only in the
    // later status reads. The script must be set before this call.
    ASSERT_EQ(NetConfigApply(0), 1);
    std::vector<int> reads;
    for (size_t i = 0; i < c.reads.size(); ++i) reads.push_back(NetGetInterfaceStatus());
    EXPECT_EQ(reads, c.reads) << "final " << c.final;
    Printed([] { NetDown(); });
  }
  // No interface asked up: stopped.
  EXPECT_EQ(NetGetInterfaceStatus(), -1);
  // A lost network: every status call fails from then on.
  NetIfScript up{0, NETIF_SCRIPT_UP, 0x0A010203};
  NetIf_TestSetScript(&up);
  ASSERT_EQ(NetConfigApply(0), 1);
  EXPECT_EQ(NetGetInterfaceStatus(), 1);
  NetIf_InjectDown();
  EXPECT_EQ(NetGetInterfaceStatus(), -1);
  // After the loss NetDown's own status call fails too, so this line is printed in place of
  // "Networked stopped".
  EXPECT_EQ(Printed([] { NetDown(); }), "before DownCompleted: ezNetCtlGetStatus returned -1\n");
}

TEST_F(NetStart, TheHostInterfaceComesUpOnLoopback) {
  card_.WriteConfig(OnlineTest_ConfigText({{"Host network", "Ethernet (host network)", 0, "auto"},
                                           {"Elsewhere", "Ethernet", 0, "192.0.2.77"}}));
  ASSERT_EQ(NetConfigList("mc0:"), 2);
  ASSERT_EQ(NetConfigApply(0), 1);
  // Coming up takes one read on the host interface: the first returns 0 and the second gives the
  // result.
  EXPECT_EQ(NetGetInterfaceStatus(), 0);
  EXPECT_EQ(NetGetInterfaceStatus(), 1);  // the online server is this machine
  u32 address = 0;
  EXPECT_EQ(NetGetLocalAddress(&address), 0);
  EXPECT_EQ(address, 0x7F000001u);
  // An address that is not this machine's never comes up.
  ASSERT_EQ(Printed([] { EXPECT_EQ(NetConfigApply(1), 1); }).find("Networked stopped"), 0u);
  EXPECT_EQ(NetGetInterfaceStatus(), 0);
  EXPECT_EQ(NetGetInterfaceStatus(), -1);
}

TEST_F(NetStart, StartLibraryPrintsTheAddressOrItsFailure) {
  card_.WriteConfig(OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}));
  ASSERT_EQ(NetConfigList("mc0:"), 1);
  NetIfScript script{0, NETIF_SCRIPT_UP, 0x0A010203};
  NetIf_TestSetScript(&script);
  struct Case {
    NetIfFaults faults;
    int result;
    const char* print;
  };
  const Case cases[] = {
      {{false, false, false, false, false}, 1, "My IP address: 10.1.2.3\n"},
      {{false, false, true, false, false}, 0, "libnet init failed.\n"},
      {{false, false, false, true, false}, 0, "Getting IP Address failed\n"},
      {{false, false, false, false, true}, 0, "invalid addr\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(NetConfigApply(0), 1);
    // Set only after the apply has succeeded, so the fault strikes inside NetStartLibrary. It is
    // cleared again before NetDown and the next case's apply.
    NetIf_TestSetFaults(c.faults);
    std::string out = Printed([&] { EXPECT_EQ(NetStartLibrary(), c.result) << c.print; });
    EXPECT_EQ(out, c.print);
    NetIf_TestSetFaults(NetIfFaults{});
    Printed([] { NetDown(); });
  }
}

TEST_F(NetStart, TheInterfacePacesTheMainLoopOnlyWhileUp) {
  // Static because the pacer callbacks below are lambdas without captures, which can reach only
  // variables of static duration. Such variables outlive the test, so they are set afresh on the
  // next lines.
  static u64 now;
  static std::vector<u64> sleeps;
  now = 1000;
  sleeps.clear();
  Clock_SetPacerSource([] { return now; }, [](u64 until) {
    sleeps.push_back(until);
    now = until;
  });
  Clock_SetVirtual(true);
  Clock_SetPaced(false);
  card_.WriteConfig(OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}));
  ASSERT_EQ(NetConfigList("mc0:"), 1);
  for (int i = 0; i < 3; ++i) Vblank_WaitNext();
  EXPECT_TRUE(sleeps.empty());  // offline: the virtual clock runs free
  ASSERT_EQ(NetConfigApply(0), 1);
  for (int i = 0; i < 3; ++i) Vblank_WaitNext();
  // Three waits give two sleeps: the first only takes 1000 as the starting point, and the next two
  // wait until 16667666 and 33334332.
  EXPECT_EQ(sleeps, (std::vector<u64>{1000 + 16666666, 1000 + 2 * 16666666}));
  Printed([] { NetDown(); });
  sleeps.clear();
  for (int i = 0; i < 3; ++i) Vblank_WaitNext();
  EXPECT_TRUE(sleeps.empty());
  // The test hook's rate.
  setenv("VARDLE_TEST_ONLINE_RATE", "240", 1);
  ASSERT_EQ(NetConfigApply(0), 1);
  // The rate is still 240 further down although the variable is gone, so it is read while the
  // interface is applied and not at each wait.
  unsetenv("VARDLE_TEST_ONLINE_RATE");
  for (int i = 0; i < 2; ++i) Vblank_WaitNext();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(Clock_GetNetworkRate(), 240);
  Printed([] { NetDown(); });
  // The source and the virtual clock are process-wide, so they are put back for the tests that
  // follow.
  Clock_SetPacerSource(nullptr, nullptr);
  Clock_SetVirtual(false);
}

TEST_F(NetStart, HostSetupWritesADefaultOnlyWhereThereIsNone) {
  // No file: one usable Ethernet entry that the list reads.
  EXPECT_EQ(NetIf_RunHostSetup(), 1);
  ASSERT_EQ(NetConfigList("mc0:"), 1);
  EXPECT_STREQ(NetGetConfigName(0), "Host network");
  EXPECT_EQ(NetIsConfigEthernet(0), 1);
  // An existing file, usable, unusable or damaged, is left as it is.
  const std::string kept[] = {
      OnlineTest_ConfigText({{"Mine", "Ethernet", 0, "auto"}}),
      OnlineTest_ConfigText({{"Mine", "Ethernet", -1, "auto"}}),
      "garbage\n",
  };
  for (const std::string& text : kept) {
    card_.WriteConfig(text);
    EXPECT_EQ(NetIf_RunHostSetup(), 0);
    // Compared byte for byte, so even a file the scan would reject must survive unchanged.
    EXPECT_EQ(card_.ReadConfig(), text);
  }
  // Without a card nothing is written.
  const std::string missing = card_.Folder() + "/no-card";
  NetIf_TestSetCardFolder(missing.c_str());
  EXPECT_EQ(NetIf_RunHostSetup(), 0);
  struct stat st;
  // The set-up must not create the card folder either, so the path must still not exist.
  EXPECT_NE(::stat(missing.c_str(), &st), 0);
  NetIf_TestSetCardFolder(card_.Folder().c_str());
}

}  // namespace

namespace {

// The fuzz target's seeds are the writer's files above: the committed
// corpus must be what the writer makes (VARDLE_WRITE_SEEDS=1 rewrites it).
TEST(NetConfSeeds, TheCorpusIsTheTestsWriters) {
  const std::string longName(127, 'n');
  const std::pair<const char*, std::string> seeds[] = {
      {"usable_and_not", OnlineTest_ConfigText({{"Dial", "Modem (USB)", -1, "auto"},
                                                {"Home", "Ethernet (Network Adaptor)", 0, "auto"},
                                                {"Office", "PPPoE over Ethernet", 5, "10.0.0.9"}})},
      {"ten_entries", OnlineTest_ConfigText(std::vector<OnlineTestCombination>(10, {"A", "Ethernet", 0, "auto"}))},
      {"eleven_entries", OnlineTest_ConfigText(std::vector<OnlineTestCombination>(11, {"A", "Ethernet", 0, "auto"}))},
      {"long_name", OnlineTest_ConfigText({{longName, "Ethernet", 0, "auto"}})},
      {"too_long_name", OnlineTest_ConfigText({{longName + "n", "Ethernet", 0, "auto"}})},
      {"damaged_header", OnlineTest_ConfigText({{"Home", "Ethernet", 0, "auto"}}, "other-netconf 1")},
      {"host_default", OnlineTest_ConfigText({{"Host network", "Ethernet (host network)", 0, "auto"}})},
  };
  // Only the variable's presence counts, so setting it to 0 also rewrites the files.
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, text] : seeds) {
    const std::string path = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/netconf/" + name;
    if (write) {
      // Opening for writing creates the file but not its folders, so the corpus directory must
      // already exist.
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr) << path;
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    // Read back in both modes, so a rewrite is checked as well. In binary mode line feeds and tabs
    // compare exactly as the writer made them.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string got;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) got.append(buf, n);
    std::fclose(f);
    EXPECT_EQ(got, text) << name;
  }
}

}  // namespace
