#include "platform/memcard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/sys.h"

namespace {

namespace fs = std::filesystem;

enum Backend { MEMORY, FOLDER };

class McCardTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    Clock_SetVirtual(true);
    dir_ = testing::TempDir() + "mccard_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : dir_)
      if (c == '/' && &c > dir_.data() + testing::TempDir().size()) c = '_';
    fs::remove_all(dir_);
    if (GetParam() == MEMORY) {
      McCard_UseMemory(true);
    } else {
      ASSERT_EQ(McCard_UseFolder(dir_.c_str()), 1);
    }
    ASSERT_EQ(Info(), MC_INFO_NEW_FORMATTED);
  }
  void TearDown() override {
    McCard_Reset();
    fs::remove_all(dir_);
  }
  static i32 Info(i32* freeClusters = nullptr, i32* format = nullptr) {
    i32 type = 0, fc = 0, f = 0;
    const i32 r = McCard_GetInfo(0, 0, &type, &fc, &f);
    if (freeClusters) *freeClusters = fc;
    if (format) *format = f;
    return r;
  }
  // Writes a whole file the way a save does: created, a started write
  // polled to its end, closed. -> 0 or the first error.
  static i32 WriteFile(const char* path, const std::string& data) {
    const i32 fd = McCard_Open(0, 0, path, MC_OPEN_CREATE_WRITE);
    if (fd < 0) return fd;
    i32 rc = McCard_WriteStart(fd, data.data(), static_cast<i32>(data.size()));
    if (rc == 0) {
      i32 result = 0;
      while (McCard_WritePoll(&result)) {
      }
      rc = result < 0 ? result : 0;
    }
    const i32 closed = McCard_Close(fd);
    return rc != 0 ? rc : closed;
  }
  static std::string ReadFile(const char* path, i32* rc) {
    const i32 fd = McCard_Open(0, 0, path, MC_OPEN_READ);
    *rc = fd < 0 ? fd : 0;
    if (fd < 0) return std::string();
    std::string out(1 << 20, '\0');
    const i32 n = McCard_Read(fd, out.data(), static_cast<i32>(out.size()));
    McCard_Close(fd);
    if (n < 0) *rc = n;
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
  }
  // Every name the store holds, hidden ones included.
  std::vector<std::string> AllNames() const {
    std::vector<std::string> names;
    if (GetParam() == MEMORY) {
      std::string text;
      McCard_MemNames(&text);
      std::istringstream in(text);
      for (std::string line; std::getline(in, line);) names.push_back(line);
    } else {
      for (const auto& e : fs::recursive_directory_iterator(dir_))
        names.push_back(fs::relative(e.path(), dir_).string());
    }
    return names;
  }
  std::string dir_;
};

std::string Pattern(size_t size, int seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + static_cast<size_t>(seed) * 7) & 0xFF);
  return s;
}

TEST_P(McCardTest, EmptyCardReportsItsClustersAndListsNothingHidden) {
  i32 freeClusters = 0, format = 0;
  EXPECT_EQ(Info(&freeClusters, &format), MC_INFO_SAME);
  EXPECT_EQ(freeClusters, static_cast<i32>(MC_CLUSTERS));
  EXPECT_EQ(format, 1);
  EXPECT_EQ(McCard_GetDir(0, 0, "/*", nullptr, 0), 0);  // the header is never listed
  EXPECT_GT(McCard_GetEntSpace(0, 0), 0);
  // Any other slot reads as no card.
  i32 type = 0, fc = 0, f = 0;
  EXPECT_EQ(McCard_GetInfo(1, 0, &type, &fc, &f), MC_INFO_NONE);
  EXPECT_EQ(McCard_Open(0, 1, "/X", MC_OPEN_READ), MC_ERR_NOCARD);
}

// A save directory of three files: listed sorted, measured by the listing's
// rule, read back, and a read stops at the buffer.
TEST_P(McCardTest, FilesRoundTripAndListSorted) {
  ASSERT_EQ(McCard_MkDir(0, 0, "/BASLUS-53168FFranc1"), 0);
  ASSERT_EQ(McCard_ChDir(0, 0, "/BASLUS-53168FFranc1"), 0);
  const std::string data = Pattern(200000, 1);
  ASSERT_EQ(WriteFile("BASLUS-53168FFranc1", data), 0);  // relative to the directory
  ASSERT_EQ(WriteFile("/BASLUS-53168FFranc1/icon.sys", Pattern(964, 2)), 0);
  ASSERT_EQ(WriteFile("/BASLUS-53168FFranc1/ZORVVIEW.ICO", Pattern(9000, 3)), 0);
  ASSERT_EQ(McCard_ChDir(0, 0, "/"), 0);
  McDirEntry table[8];
  ASSERT_EQ(McCard_GetDir(0, 0, "/BASLUS-53168FFranc1/*", table, 8), 3);
  EXPECT_STREQ(table[0].name, "BASLUS-53168FFranc1");
  EXPECT_STREQ(table[1].name, "ZORVVIEW.ICO");
  EXPECT_STREQ(table[2].name, "icon.sys");
  EXPECT_EQ(table[0].size, 200000u);
  // The clock's date stamps the files (the virtual date in this run).
  EXPECT_EQ(table[0].modified.year, 2026);
  EXPECT_EQ(table[0].modified.month, 4);
  EXPECT_EQ(table[0].modified.day, 6);
  i32 freeClusters = 0;
  Info(&freeClusters);
  // 196 + 1 + 9 KB and one KB per two entries: (3 - 1) / 2 + 1.
  EXPECT_EQ(freeClusters, static_cast<i32>(MC_CLUSTERS - (196 + 1 + 9 + 2)));
  ASSERT_EQ(McCard_GetDir(0, 0, "/BASLUS-53168*", table, 8), 1);
  EXPECT_EQ(table[0].attributes, MC_ATTR_DIR);
  i32 rc = 0;
  EXPECT_EQ(ReadFile("/BASLUS-53168FFranc1/BASLUS-53168FFranc1", &rc), data);
  EXPECT_EQ(rc, 0);
  const i32 fd = McCard_Open(0, 0, "/BASLUS-53168FFranc1/BASLUS-53168FFranc1", MC_OPEN_READ);
  ASSERT_GE(fd, 0);
  char small[100];
  EXPECT_EQ(McCard_Read(fd, small, sizeof small), 100);
  EXPECT_EQ(std::string(small, 100), data.substr(0, 100));
  EXPECT_EQ(McCard_Close(fd), 0);
}

TEST_P(McCardTest, RefusesBadNamesAndDeletesOnlyEmptyDirectories) {
  for (const char* bad : {"/.hidden", "/a\\b", "/a\x01", "/A/B/C", "/", "/A/.x"})
    EXPECT_LT(McCard_Open(0, 0, bad, MC_OPEN_CREATE_WRITE), 0) << bad;
  EXPECT_EQ(McCard_MkDir(0, 0, "/.dir"), MC_ERR_NAME);
  ASSERT_EQ(McCard_MkDir(0, 0, "/D"), 0);
  ASSERT_EQ(WriteFile("/D/F", "abc"), 0);
  EXPECT_EQ(McCard_Delete(0, 0, "/D"), MC_ERR_NOTEMPTY);
  EXPECT_EQ(McCard_Delete(0, 0, "/D/F"), 0);
  EXPECT_EQ(McCard_Delete(0, 0, "/D/F"), MC_ERR_NOTFOUND);
  // A temporary left in it goes with the directory.
  const i32 fd = McCard_Open(0, 0, "/D/G", MC_OPEN_CREATE_WRITE);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(McCard_Write(fd, "xy", 2), 2);
  EXPECT_EQ(McCard_Delete(0, 0, "/D"), 0);
  EXPECT_EQ(McCard_Close(fd), MC_ERR_FAILED);
  EXPECT_TRUE(AllNames().size() == 1) << AllNames().size();  // the header alone
}

TEST_P(McCardTest, WritesBeyondTheCapacityFailWithNoSpace) {
  McCard_SetCapacity(50);
  ASSERT_EQ(McCard_MkDir(0, 0, "/D"), 0);
  EXPECT_EQ(WriteFile("/D/big", Pattern(60 * 1024, 4)), MC_ERR_NOSPACE);
  EXPECT_EQ(McCard_GetDir(0, 0, "/D/*", nullptr, 0), 0);
  EXPECT_EQ(WriteFile("/D/fits", Pattern(40 * 1024, 4)), 0);
}

// Presence: a pulled card fails what was open and reads as none; put back
// it is a new card to the next information call.
TEST_P(McCardTest, PullAndInsert) {
  ASSERT_EQ(McCard_MkDir(0, 0, "/D"), 0);
  const i32 fd = McCard_Open(0, 0, "/D/F", MC_OPEN_CREATE_WRITE);
  ASSERT_GE(fd, 0);
  McCard_SetPresent(false);
  EXPECT_LT(McCard_Write(fd, "x", 1), 0);
  EXPECT_EQ(McCard_Close(fd), MC_ERR_NOCARD);
  EXPECT_EQ(Info(), MC_INFO_NONE);
  EXPECT_EQ(Info(), MC_INFO_NONE);
  McCard_SetPresent(true);
  EXPECT_EQ(Info(), MC_INFO_NEW_FORMATTED);
  EXPECT_EQ(Info(), MC_INFO_SAME);
  EXPECT_EQ(McCard_GetDir(0, 0, "/D/*", nullptr, 0), 0);
}

TEST_P(McCardTest, FormatWritesTheHeaderAndKeepsFiles) {
  ASSERT_EQ(McCard_MkDir(0, 0, "/D"), 0);
  ASSERT_EQ(WriteFile("/D/F", "abc"), 0);
  ASSERT_EQ(McCard_FormatStart(0, 0), 0);
  i32 result = 1;
  EXPECT_EQ(McCard_FormatPoll(&result), 0);
  EXPECT_EQ(result, 0);
  // A new format is a new card; the files stay.
  EXPECT_EQ(Info(), MC_INFO_NEW_FORMATTED);
  i32 rc = 0;
  EXPECT_EQ(ReadFile("/D/F", &rc), "abc");
  McCard_SetPresent(false);
  ASSERT_EQ(McCard_FormatStart(0, 0), MC_ERR_NOCARD);
}

// The heart of it: for every host operation of one write, and every kind of
// fault there, the next mount finds the old file whole or the new one
// whole, never anything else under the final name and no temporary.
TEST_P(McCardTest, EveryFaultOfAWriteLeavesTheOldFileOrTheNew) {
  const std::string oldData = Pattern(150000, 5);
  const std::string newData = Pattern(170000, 6);
  ASSERT_EQ(McCard_MkDir(0, 0, "/D"), 0);
  ASSERT_EQ(WriteFile("/D/F", oldData), 0);
  const u32 before = McCard_HostOpCount();
  ASSERT_EQ(WriteFile("/D/F", newData), 0);
  const u32 opsOfAWrite = McCard_HostOpCount() - before;
  ASSERT_GE(opsOfAWrite, 6u);
  ASSERT_EQ(WriteFile("/D/F", oldData), 0);
  for (i32 kind : {MC_FAULT_FAIL, MC_FAULT_SHORT, MC_FAULT_NOSPACE, MC_FAULT_REMOVED}) {
    for (u32 k = 1; k <= opsOfAWrite; ++k) {
      SCOPED_TRACE("fault " + std::to_string(kind) + " at operation " + std::to_string(k));
      McCard_InjectFault(k, kind);
      const i32 rc = WriteFile("/D/F", newData);
      McCard_SetPresent(true);
      Info();  // mounts a card that was pulled
      i32 readRc = 0;
      const std::string now = ReadFile("/D/F", &readRc);
      ASSERT_EQ(readRc, 0);
      if (rc == 0) {
        EXPECT_EQ(now, newData);
      } else {
        EXPECT_TRUE(now == oldData || now == newData) << now.size();
      }
      for (const std::string& name : AllNames()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
      McCard_InjectFault(0, MC_FAULT_NONE);
      ASSERT_EQ(WriteFile("/D/F", oldData), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, McCardTest, ::testing::Values(MEMORY, FOLDER),
                         [](const auto& info) { return info.param == MEMORY ? "Memory" : "Folder"; });

// The folder backend on its own: a missing folder is made as a new card; a
// folder without the header is unformatted; a file or another kind of
// header is refused; removing the folder pulls the card.
TEST(McCardFolder, FoldersAsCards) {
  const std::string base = testing::TempDir() + "mccard_folder_" + std::to_string(::getpid());
  fs::remove_all(base);
  const std::string card = base + "/deep/card1";
  ASSERT_EQ(McCard_UseFolder(card.c_str()), 1);
  EXPECT_TRUE(fs::exists(card + "/.vardle-card"));
  i32 type = 0, fc = 0, f = 0;
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_NEW_FORMATTED);
  EXPECT_EQ(type, MC_CARD_TYPE);
  fs::rename(card, base + "/away");
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_NONE);
  fs::rename(base + "/away", card);
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_NEW_FORMATTED);

  const std::string plain = base + "/plain";
  fs::create_directories(plain);
  ASSERT_EQ(McCard_UseFolder(plain.c_str()), 1);
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_NEW_UNFORMATTED);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(McCard_MkDir(0, 0, "/D"), MC_ERR_NOCARD);

  const std::string other = base + "/other";
  fs::create_directories(other);
  std::ofstream(other + "/.vardle-card") << "not a card header";
  ASSERT_EQ(McCard_UseFolder(other.c_str()), 1);
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_REFUSED);
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_SAME);

  const std::string file = base + "/file";
  std::ofstream(file) << "x";
  ASSERT_EQ(McCard_UseFolder(file.c_str()), 1);
  EXPECT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_REFUSED);
  McCard_Reset();
  fs::remove_all(base);
}

// A crash between the write and the rename leaves a temporary: the next
// mount removes it and the old file stands.
TEST(McCardFolder, StaleTemporariesGoAtMount) {
  const std::string card = testing::TempDir() + "mccard_stale_" + std::to_string(::getpid());
  fs::remove_all(card);
  ASSERT_EQ(McCard_UseFolder(card.c_str()), 1);
  fs::create_directories(card + "/D");
  std::ofstream(card + "/D/F") << "old";
  std::ofstream(card + "/D/.F.tmp") << "ne";
  std::ofstream(card + "/D/.keep") << "not ours";
  i32 type = 0, fc = 0, f = 0;
  ASSERT_EQ(McCard_GetInfo(0, 0, &type, &fc, &f), MC_INFO_NEW_FORMATTED);
  EXPECT_FALSE(fs::exists(card + "/D/.F.tmp"));
  EXPECT_TRUE(fs::exists(card + "/D/.keep"));
  McCard_Reset();
  fs::remove_all(card);
}

TEST(McCardFolder, SlotFolderFromOptionsAndEnvironment) {
  HostOptions saved = Host_GetOptions();
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  HostOptions o = saved;
  o.cardDir = "/some/card";
  Host_SetOptions(o);
  EXPECT_EQ(Host_CardSlotDir(), "/some/card");
  o.cardDir = nullptr;
  Host_SetOptions(o);
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(Host_CardSlotDir(), "/xdg/vardle/card1");
  const char* xdg = "";
  ::setenv("XDG_DATA_HOME", xdg, 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(Host_CardSlotDir(), "/home/p/.local/share/vardle/card1");
  Host_SetOptions(saved);
  if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", keepHome.c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
