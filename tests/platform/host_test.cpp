// The host's command line and its disc: what is accepted, what is refused
// with which message, and a disc image that can never become ready.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "discbuild/discbuild.h"
#include "platform/cdvd.h"
#include "platform/iop.h"
#include "platform/sys.h"
#include "support/halt_catcher.h"

namespace {

// One command line and what it must lead to. frames and game are compared when result is 0; in
// rows with 1 or -1 they are fillers that no check reads.
struct ArgsCase {
  std::vector<const char*> args;  // after argv[0]
  int result;                     // Host_ParseArgs
  const char* stderrHas;          // a part of the message on stderr ("" when none)
  // An accepted line without --frames leaves -1, which keeps 0 free as a value that can be asked
  // for.
  i32 frames;                     // when accepted
  std::vector<std::string> game;  // the arguments for the game, when accepted
};

TEST(HostArgs, HostOptionsThenGameArgumentsAfterTheSeparator) {
  // In the separator row, everything after the first "--" belongs to the game: its "--frames 7"
  // leaves frames at -1, and the second "--" is passed on. At the limit, 2147483647 is accepted
  // and 2147483648 refused. The twenty-digit value does not fit 64 bits either, so it must not
  // wrap round to a number that looks valid.
  const ArgsCase cases[] = {
      // arguments                                        result  message                           frames  game
      {{},                                                 0,  "",                                  -1,  {}},
      {{"--headless", "--frames", "90"},                   0,  "",                                  90,  {}},
      {{"--frames", "0"},                                  0,  "",                                   0,  {}},
      {{"--frames", "2147483647"},                         0,  "",                          2147483647,  {}},
      {{"--headless", "--", "-x", "--frames", "7", "--"},  0,  "",                                  -1,  {"-x", "--frames", "7", "--"}},
      {{"--"},                                             0,  "",                                  -1,  {}},
      {{"--help"},                                         1,  "",                                  -1,  {}},
      {{"-x"},                                            -1,  "unknown argument '-x'",              -1,  {}},
      {{"--headless", "game.ini"},                        -1,  "unknown argument 'game.ini'",        -1,  {}},
      {{"--frames"},                                      -1,  "--frames needs a value",             -1,  {}},
      {{"--disc"},                                        -1,  "--disc needs a value",               -1,  {}},
      {{"--frames", "-1"},                                -1,  "from 0 to 2147483647, not '-1'",     -1,  {}},
      {{"--frames", "2147483648"},                        -1,  "from 0 to 2147483647, not '2147483648'", -1, {}},
      {{"--frames", "99999999999999999999"},              -1,  "from 0 to 2147483647",               -1,  {}},
      {{"--frames", "12x"},                               -1,  "from 0 to 2147483647, not '12x'",    -1,  {}},
  };
  for (const ArgsCase& c : cases) {
    // No null pointer follows the last argument, so the count given to Host_ParseArgs is what
    // marks the end.
    std::vector<char*> argv = {const_cast<char*>("vardle")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string line = "vardle";
    for (const char* a : c.args) line += std::string(" ") + a;
    SCOPED_TRACE(line);
    HostOptions o;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int result = Host_ParseArgs(static_cast<int>(argv.size()), argv.data(), &o);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    if (result < 0) {
      // One reason, then the usage line, on stderr; nothing on stdout.
      EXPECT_NE(err.find(c.stderrHas), std::string::npos) << err;
      // rfind with position 0 can match only at the start, so this means "begins with". The usage
      // text is searched for with a newline before it, which puts it on a line after the reason.
      EXPECT_EQ(err.rfind("vardle: ", 0), 0u) << err;
      EXPECT_NE(err.find("\nusage: vardle [options] [-- game arguments]\n"), std::string::npos) << err;
      EXPECT_EQ(out, "");
      continue;
    }
    EXPECT_EQ(err, "");
    if (result == 1) {
      EXPECT_EQ(out.rfind("usage: vardle [options] [-- game arguments]\n", 0), 0u) << out;
      EXPECT_NE(out.find("--frames N"), std::string::npos);
      EXPECT_NE(out.find("0 to 2147483647"), std::string::npos);
      EXPECT_NE(out.find("  --  "), std::string::npos) << "the separator is explained";
      continue;
    }
    EXPECT_EQ(o.frames, c.frames);
    std::vector<std::string> game;
    // The game's arguments come back as a start index and a count into argv. For "vardle
    // --headless -- -x --frames 7 --" the separator is argv[2], so gameArgFirst must be 3 and
    // gameArgCount 4. With a count of 0 the start index is not looked at.
    for (i32 i = 0; i < o.gameArgCount; ++i) game.push_back(argv[static_cast<size_t>(o.gameArgFirst + i)]);
    EXPECT_EQ(game, c.game);
    // No accepted row gives --disc, so this checks that a default path is set.
    EXPECT_NE(o.discPath, nullptr);
  }
}

// The picture's options: the window's scale and the frame dumper's folder
// and interval, with their defaults and ranges; --help lists them.
TEST(HostArgs, WindowScaleAndFrameDumpOptions) {
  struct Case {
    std::vector<const char*> args;
    int result;
    const char* stderrHas;
    i32 scale, dumpEvery;
    const char* dumpDir;
  };
  // The first row pins the defaults 2, 60 and null; the other accepted rows show that setting one
  // option leaves the rest at them. The scale is tried on both sides of each limit: 1 and 8 pass,
  // 0 and 9 do not.
  const Case cases[] = {
      {{},                                                 0, "", 2, 60, nullptr},
      {{"--scale", "1"},                                   0, "", 1, 60, nullptr},
      {{"--scale", "8", "--dump-every", "1"},              0, "", 8, 1, nullptr},
      {{"--dump-frames", "out", "--dump-every", "30"},     0, "", 2, 30, "out"},
      {{"--dump-every", "2147483647"},                     0, "", 2, 2147483647, nullptr},
      {{"--scale", "0"},                                  -1, "--scale needs a whole number from 1 to 8, not '0'", 0, 0, nullptr},
      {{"--scale", "9"},                                  -1, "--scale needs a whole number from 1 to 8, not '9'", 0, 0, nullptr},
      {{"--dump-every", "0"},                             -1, "--dump-every needs a whole number from 1 to 2147483647, not '0'", 0, 0, nullptr},
      {{"--dump-every", "x"},                             -1, "not 'x'", 0, 0, nullptr},
      {{"--dump-frames"},                                 -1, "--dump-frames needs a value", 0, 0, nullptr},
      {{"--scale"},                                       -1, "--scale needs a value", 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("vardle")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    HostOptions o;
    testing::internal::CaptureStderr();
    int result = Host_ParseArgs(static_cast<int>(argv.size()), argv.data(), &o);
    std::string err = testing::internal::GetCapturedStderr();
    // A failed ASSERT leaves the whole test, not just this row, so option values are not compared
    // after a wrong result.
    ASSERT_EQ(result, c.result) << err;
    if (result < 0) {
      EXPECT_NE(err.find(c.stderrHas), std::string::npos) << err;
      continue;
    }
    EXPECT_EQ(o.scale, c.scale);
    EXPECT_EQ(o.dumpEvery, c.dumpEvery);
    EXPECT_STREQ(o.dumpDir ? o.dumpDir : "(none)", c.dumpDir ? c.dumpDir : "(none)");
  }
  std::vector<char*> help = {const_cast<char*>("vardle"), const_cast<char*>("--help")};
  HostOptions o;
  testing::internal::CaptureStdout();
  ASSERT_EQ(Host_ParseArgs(2, help.data(), &o), 1);
  std::string out = testing::internal::GetCapturedStdout();
  for (const char* option : {"--scale N", "--dump-frames DIR", "--dump-every N"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
}

// The online servers' host and HTTP port, with their defaults and ranges;
// --help lists them.
TEST(HostArgs, OnlineServerOptions) {
  struct Case {
    std::vector<const char*> args;
    int result;
    const char* server;
    int port;
  };
  // The port is tried at its limits: 65535 passes, 0 and 65536 do not. An empty host name is
  // refused just like a missing one.
  const Case cases[] = {
      // arguments                                              result server        port
      {{},                                                       0,   "127.0.0.1",    8080},
      {{"--online-server", "lobby.test", "--online-http-port", "81"}, 0, "lobby.test", 81},
      {{"--online-http-port", "65535"},                          0,   "127.0.0.1",   65535},
      {{"--online-http-port", "0"},                             -1,   nullptr,           0},
      {{"--online-http-port", "65536"},                         -1,   nullptr,           0},
      {{"--online-server"},                                     -1,   nullptr,           0},
      {{"--online-server", ""},                                 -1,   nullptr,           0},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("vardle")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    HostOptions o;
    testing::internal::CaptureStderr();
    const int result = Host_ParseArgs(static_cast<int>(argv.size()), argv.data(), &o);
    // The text is dropped, but the call has to stay: it ends the capture, and the next row starts
    // a new one.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result) << c.args.size();
    if (result != 0) continue;
    EXPECT_STREQ(o.onlineServer, c.server);
    EXPECT_EQ(o.onlineHttpPort, c.port);
  }
  std::vector<char*> help = {const_cast<char*>("vardle"), const_cast<char*>("--help")};
  HostOptions o;
  testing::internal::CaptureStdout();
  ASSERT_EQ(Host_ParseArgs(2, help.data(), &o), 1);
  std::string out = testing::internal::GetCapturedStdout();
  for (const char* option : {"--online-server HOST", "--online-http-port N"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
}

// A disc image that cannot be opened, or that holds no ISO 9660 volume,
// halts the start-up where it waits for the disc, with one message saying
// why; a real image is ready.
TEST(HostDisc, AnImageThatCannotBeReadHaltsWhereTheDriveWaits) {
  // The process id keeps two runs at the same time apart. The directory is also a case of its own,
  // as a path that exists but is no file.
  const std::string dir = "/tmp/vardle_host_test_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  // Returns the path, so a table row can create its file and name it in one expression. Mode "wb"
  // creates the file even when bytes is empty, which is how empty.iso comes to be.
  auto write = [&](const char* name, const std::vector<u8>& bytes) {
    std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  };
  // An ISO 9660 volume descriptor sits in sector 16, at byte 16 * 2048 = 32768. With 40000 bytes
  // the random file holds that whole sector and must be refused for its content, while the 2 bytes
  // of small.iso end long before it.
  std::vector<u8> random(40000);
  u32 x = 12345;
  // The fixed start value gives the same bytes on every run. The top byte is taken because the low
  // bits of such a generator repeat after short periods.
  for (u8& b : random) b = static_cast<u8>((x = x * 1103515245u + 12345u) >> 24);
  std::vector<u8> iso;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso({{"SYSTEM.CNF", DiscBuild_Bytes("BOOT\n")}}, "T", &iso, &error)) << error;

  struct Case {
    std::string path;
    const char* message;  // "" when the disc is ready
  };
  const Case cases[] = {
      {dir + "/missing.iso",        "cannot open the disc image " },
      {dir,                         "is not a disc image: a directory"},
      {write("empty.iso", {}),      "is not a disc image: an empty file"},
      {write("random.iso", random), "is not a disc image: it holds no ISO 9660 volume"},
      {write("small.iso", {1, 2}),  "is not a disc image: it holds no ISO 9660 volume"},
      {write("good.iso", iso),      ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HostOptions options;
    options.discPath = c.path.c_str();
    Host_SetOptions(options);
    // Closing whatever is open makes Cd_DiskReady open the path just set; otherwise the image of
    // an earlier row could answer.
    Cdvd_CloseImage();
    testing::internal::CaptureStderr();
    bool halted = false;
    int ready = 0;
    // The halt arrives here as an exception, so the test can go on to the next row. The capture
    // ends after the catch and so collects the text on both paths.
    try {
      ready = Cd_DiskReady(0);
    } catch (const HaltError&) {
      halted = true;
    }
    std::string err = testing::internal::GetCapturedStderr();
    if (*c.message) {
      EXPECT_TRUE(halted);
      // One line: the cause, with the image's path.
      EXPECT_EQ(err.rfind("vardle: ", 0), 0u) << err;
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      EXPECT_NE(err.find(c.path), std::string::npos) << err;
      // The first newline must be the last character, so there is exactly one line. Empty text
      // would pass here, since 0 - 1 in size_t equals npos, but the prefix check above already
      // fails for it.
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
      EXPECT_EQ(Cdvd_IsOpen(), 0);
    } else {
      EXPECT_FALSE(halted);
      EXPECT_EQ(ready, 2);
      EXPECT_EQ(err, "");
      EXPECT_EQ(Cdvd_IsOpen(), 1);
    }
  }
  // The default options replace those whose discPath points into cases, which goes away when this
  // test ends.
  Cdvd_CloseImage();
  Host_SetOptions(HostOptions{});
  // rmdir needs an empty directory, so a file added to the table has to be added to this list too.
  for (const char* name : {"empty.iso", "random.iso", "small.iso", "good.iso"}) std::remove((dir + "/" + name).c_str());
  rmdir(dir.c_str());
}

TEST(HostDisc, AnImageInMemoryReadsAsTheSameImageFile) {
  // An ISO with an odd tail: the last sector is partial and reads zero-filled.
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso({{"SYSTEM.CNF", DiscBuild_Bytes("BOOT\n")}}, "T", &image, &error)) << error;
  // The pattern ends in (699 * 7 + 1) % 256 = 30, which is not zero, so the checks at the end can
  // tell the last real byte from the fill after it.
  for (u32 i = 0; i < 700; ++i) image.push_back(static_cast<u8>(i * 7 + 1));
  const u32 sectors = static_cast<u32>((image.size() + CDVD_SECTOR_SIZE - 1) / CDVD_SECTOR_SIZE);
  const std::string path = "/tmp/vardle_host_mem_" + std::to_string(getpid()) + ".iso";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), f), image.size());
  std::fclose(f);

  struct Read {
    u32 lsn, count;
  };
  // In order: the volume descriptor, three sectors from the start, the partial last sector, the
  // last two, one just past the end, one that starts inside and runs over the end, and a count of
  // 0. The largest count, 3, sets the buffer size below.
  const Read reads[] = {{16, 1}, {0, 3}, {sectors - 1, 1}, {sectors - 2, 2}, {sectors, 1}, {sectors - 1, 2}, {5, 0}};
  // What each read gives: its result and the bytes, from sync and async
  // reads, with and without the worker thread.
  auto readAll = [&](bool memory) {
    // Results are stored by worker mode, then by read, sync before async. Read r of the first mode
    // is therefore at 2 * r and 2 * r + 1, and seven reads in two modes give 28 entries.
    std::vector<std::vector<u8>> out;
    if (memory) {
      EXPECT_EQ(Cdvd_OpenMemoryImage(image.data(), image.size()), 1);
      EXPECT_STREQ(Cdvd_GetImagePath(), "");
    } else {
      EXPECT_EQ(Cdvd_OpenImage(path.c_str()), 1);
    }
    EXPECT_EQ(Cdvd_IsOpen(), 1);
    EXPECT_EQ(Cdvd_HasIsoVolume(), 1);
    EXPECT_EQ(Cdvd_GetSectorCount(), sectors);
    for (int worker = 0; worker < 2; ++worker) {
      Cdvd_SetWorkerMode(worker);
      for (const Read& r : reads) {
        // The extra last byte holds the call's result. The fill pattern shows which bytes a read
        // left alone, so file and memory must agree on those as well.
        std::vector<u8> sync(CDVD_SECTOR_SIZE * 3 + 1, 0xEE);
        sync.back() = static_cast<u8>(Cdvd_ReadSectors(r.lsn, r.count, sync.data()));
        out.push_back(sync);
        std::vector<u8> async(CDVD_SECTOR_SIZE * 3 + 1, 0xDD);
        // The start reports 1 even for a read past the end; the refusal shows up later, as the
        // polled status.
        EXPECT_EQ(Cdvd_StartRead(r.lsn, r.count, async.data()), 1);
        Cdvd_WaitRead();
        int status;
        while ((status = Cdvd_PollRead()) == CDVD_STATUS_READING) Cdvd_WaitRead();
        async.back() = static_cast<u8>(status);
        out.push_back(async);
      }
    }
    Cdvd_SetWorkerMode(0);
    Cdvd_CloseImage();
    EXPECT_EQ(Cdvd_IsOpen(), 0);
    return out;
  };
  const std::vector<std::vector<u8>> fromFile = readAll(false);
  const std::vector<std::vector<u8>> fromMemory = readAll(true);
  std::remove(path.c_str());
  ASSERT_EQ(fromFile.size(), fromMemory.size());
  for (size_t i = 0; i < fromFile.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fromFile[i] == fromMemory[i]);
  }
  // The reads did what they say: the volume descriptor, a zero-filled tail,
  // a read past the end refused.
  EXPECT_EQ(std::memcmp(fromMemory[0].data() + 1, "CD001", 5), 0);
  // Entry 4 is the sync read of the last sector. The remainder is the offset of the first byte
  // past the image, which must be zero, and the byte before it must be the image's last.
  EXPECT_EQ(fromMemory[4][image.size() % CDVD_SECTOR_SIZE], 0);
  EXPECT_EQ(fromMemory[4][image.size() % CDVD_SECTOR_SIZE - 1], image.back());
  // Entries 8 and 9 are the sync and the async read of the sector just past the end.
  EXPECT_EQ(fromMemory[8].back(), 0);
  EXPECT_EQ(fromMemory[9].back(), CDVD_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(Cdvd_OpenMemoryImage(image.data(), 0), 0);
  EXPECT_EQ(Cdvd_IsOpen(), 0);
}

}  // namespace
