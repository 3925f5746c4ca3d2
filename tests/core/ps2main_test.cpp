#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ps2main.h"
#include "core/skeleton.h"
#include "platform/kit/kit.h"
#include "platform/clock.h"
#include "platform/iop.h"
#include "skyfs_disc.h"
#include "platform/sys.h"
#include "platform/sysheap.h"

namespace {

// A tick source that answers from a script, one value per read.
const u64* gScript;
int gScriptPos;
u64 ScriptedTicks() { return gScript[gScriptPos++]; }

TEST(Ps2MainClock, ReadStraddlingAnOverflowUsesOneConsistentPair) {
  struct Case {
    u64 firstRead, secondRead;  // ticks seen by the two count reads
    u64 expected;
  };
  const Case kCases[] = {
      // first     second    result
      {0x0FFFF,  0x10002,  0x0FFFF},  // overflow after both base reads: first pair
      {0x10001,  0x10003,  0x10003},  // overflow between the reads: second pair
      {0x00010,  0x00011,  0x00010},  // no overflow: first pair
  };
  for (const Case& c : kCases) {
    const u64 script[] = {0, c.firstRead, c.secondRead};
    gScript = script;
    gScriptPos = 0;
    Clock_SetTickSource(ScriptedTicks);
    Ps2Main_StartTimer();  // reads the origin
    EXPECT_EQ(Ps2Main_ReadTicks(), c.expected) << std::hex << c.firstRead;
    Ps2Main_StopTimer();
    Clock_SetTickSource(nullptr);
  }
}

TEST(Ps2MainClock, TicksToMillisecondsAndMicroseconds) {
  const u64 script[] = {0, 9216, 9216, 9216, 9216};
  gScript = script;
  gScriptPos = 0;
  Clock_SetTickSource(ScriptedTicks);
  Ps2Main_StartTimer();
  EXPECT_EQ(Ps2Main_GetTimerMs(), 1u);
  EXPECT_EQ(Ps2Main_GetTimerUs(), 1000u);
  Ps2Main_StopTimer();
  Clock_SetTickSource(nullptr);
}

TEST(Ps2MainBootDir, Derivation) {
  const struct {
    const char* path;
    const char* dir;  // null: no directory
  } kCases[] = {
      {"cdrom0:\\vardle", "cdrom0:\\"},
      {"cdrom0:/vardle", "cdrom0:\\"},
      {"cdrom0:\\GAME\\vardle", "cdrom0:\\GAME\\"},
      {"vardle", nullptr},
  };
  for (const auto& c : kCases) {
    char* dir = Ps2Main_GetBootDir(c.path);
    if (c.dir) {
      ASSERT_NE(dir, nullptr) << c.path;
      EXPECT_STREQ(dir, c.dir);
    } else {
      EXPECT_EQ(dir, nullptr) << c.path;
    }
    Ps2Main_FreeBootDir(dir);
  }
}

TEST(Ps2MainPathname, SeparatorsBecomeSlashes) {
  char* p = Ps2Main_PathnameCreate("cdrom0:\\TEX\\a.txd");
  EXPECT_STREQ(p, "cdrom0//TEX/a.txd");
  Ps2Main_PathnameDestroy(p);
  EXPECT_EQ(Ps2Main_PathnameCreate(nullptr), nullptr);
}

TEST(Ps2MainClock, CalendarSeventhWordUsesRawBcd) {
  // The headless clock reads 2026-04-06 13:05:00 plus the virtual time; move
  // it on to the next 12:34:56 of the day.
  Clock_SetVirtual(true);
  const u64 second = 1000000;
  const u64 now = Clock_VirtualMicroseconds();
  const u64 target = 12 * 3600 + 34 * 60 + 56, start = 13 * 3600 + 5 * 60;
  const u64 ahead = (target + 86400 - (now / second + start) % 86400) % 86400;
  if (ahead) Clock_AdvanceVirtual(ahead * second - now % second);
  u32 clock[7];
  EXPECT_EQ(Main_GetClock(clock), 1);
  Clock_SetVirtual(false);
  // Year, month, day, hour, minute, second as the BCD bytes 0x26 0x04 0x06
  // 0x12 0x34 0x56; the seventh word is worked out on those bytes taken as
  // binary: (18 x 3600 + 52 x 60 + 86) x 1000 = 68,006,000 (the decimal
  // reading, 12:34:56, would give 45,296,000).
  const u32 want[7] = {0x26, 0x04, 0x06, 0x12, 0x34, 0x56, 68006000};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(clock[i], want[i]) << "word " << i;
}

TEST(Ps2MainHeapReport, Format) {
  Ps2Main_ProbeSystemHeap();
  testing::internal::CaptureStdout();
  Main_HeapReport("GameInit", 688);
  std::string out = testing::internal::GetCapturedStdout();
  char expected[128];
  std::snprintf(expected, sizeof(expected), "GameInit(688): System heap free %dKB,game heap free %dKB\n",
                Ps2Main_GetSystemHeapFree() / 1024, 0);
  if (out.find("game heap free 0KB") == std::string::npos) {
    // A game heap exists in this process: compare only the system part.
    EXPECT_EQ(out.substr(0, out.find(',')), std::string(expected).substr(0, std::string(expected).find(',')));
  } else {
    EXPECT_EQ(out, expected);
  }
}

// The device selection takes the program's video mode and its picture size
// as the window's, which the main camera is made at (a 0 x 0 window leaves
// the program without one, and every picture black).
TEST(Ps2MainSelectDevice, TakesTheProgramModesPictureSize) {
  RsSetWindowSize(640, 480);
  EXPECT_EQ(Ps2Main_SelectDevice(), 1);
  EXPECT_EQ(Kit_VideoModeGet(), KIT_VIDEO_MODE_PROGRAM);
  EXPECT_EQ(RsGetWindowWidth(), 640);
  EXPECT_EQ(RsGetWindowHeight(), 448);
  EXPECT_TRUE(Kit_VideoModeSet(0));
}

// The whole start-up, a few headless frames and the orderly shut-down, in
// process: the console services must be brought up in their order. The run
// leaves the sample disc in the drive, its host options and the quit flag
// set: the tests after it find the process as it was.
class Ps2MainStartup : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Host_GetOptions(); }
  void TearDown() override {
    Clock_SetVirtual(false);
    TestDisc_Eject();
    Host_SetOptions(saved_);
    RsSettingsReset();
    Iop_ClearCallLog();
  }
  HostOptions saved_;
};

TEST_F(Ps2MainStartup, RunsInOrderAndShutsDown) {
  Sys_SetTraceEnabled(false);
  HostOptions options;
  options.headless = true;
  options.frames = 3;
  options.discPath = VARDLE_BINARY_DIR "/disc/vardle.iso";
  Host_SetOptions(options);
  Clock_SetVirtual(true);
  Iop_ClearCallLog();
  char arg0[] = "vardle";
  char* argv[] = {arg0, nullptr};
  testing::internal::CaptureStdout();
  int result = Ps2Main_Main(1, argv);
  std::string out = testing::internal::GetCapturedStdout();
  Clock_SetVirtual(false);
  EXPECT_EQ(result, 0) << out;
  EXPECT_EQ(out.find("ps2Main(1655): System heap free "), 0u);
  size_t argv0 = out.find("\nargv[0]=vardle\n");
  ASSERT_NE(argv0, std::string::npos);
  EXPECT_GT(out.find("\nmain(1367): "), argv0);

  std::vector<std::string> calls;
  for (int i = 0; i < Iop_GetCallCount(); ++i) calls.push_back(Iop_GetCall(i));
  const std::vector<std::string> kBringUp = {
      "Thread_ChangePriority 124",
      "Kit_SetDriverBufferParams",
      "Sif_InitRpc 0",
      "Sif_InitIopHeap",
      "Cd_Init 0",
      "Cd_SetMediaMode 2",
      "Sif_RebootIop cdrom0:\\IOP\\IOPRP.IMG;1",
      "Sif_SyncIop",
      "Sif_InitRpc 0",
      "Sif_InitIopHeap",
      "Sif_LoadFileReset",
      "Cd_Init 0",
      "Cd_SetMediaMode 2",
      "FileIo_Reset",
      "Cd_DiskReady 0",
      "FileIo_Reset",
  };
  ASSERT_GE(calls.size(), kBringUp.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + kBringUp.size()), kBringUp);

  std::vector<std::string> modules;
  for (const std::string& c : calls)
    if (c.rfind("Iop_LoadModule ", 0) == 0) modules.push_back(c.substr(15));
  // The network modules first (their argument blocks are checked with the
  // network start-up), then the others.
  for (std::string& m : modules) m = m.substr(0, m.find(" args="));
  const std::vector<std::string> kModules = {
      "cdrom0:\\IOP\\INET.IRX",   "cdrom0:\\IOP\\MSIFRPC.IRX", "cdrom0:\\IOP\\NETCNF.IRX", "cdrom0:\\IOP\\INETCTL.IRX",
      "cdrom0:\\IOP\\LIBNET.IRX", "cdrom0:\\IOP\\DEV9.IRX",    "cdrom0:\\IOP\\SMAP.IRX",   "cdrom0:\\IOP\\PPP.IRX",
      "cdrom0:\\IOP\\PPPOE.IRX",
      "cdrom0:\\IOP\\LIBSD.IRX",  "cdrom0:\\IOP\\STREAM.IRX", "cdrom0:\\IOP\\ROVERORE.IRX", "cdrom0:\\IOP\\SIO2MAN.IRX",
      "cdrom0:\\IOP\\PADMAN.IRX", "cdrom0:\\IOP\\MCMAN.IRX",  "cdrom0:\\IOP\\MCSERV.IRX",   "cdrom0:\\IOP\\USBD.IRX",
      "cdrom0:\\IOP\\USBKB.IRX",  "cdrom0:\\IOP\\LGAUD.IRX"};
  EXPECT_EQ(modules, kModules);
  // The HTTP library starts after the modules are loaded.
  EXPECT_EQ(calls.back(), "Http_Init");
}

}  // namespace
