// Our statistics server from a plain socket: its data file kept safely, its
// limits, and many clients at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "online/stats/statscipher.h"
#include "stats_support.h"

namespace {

// One raw exchange: the greeting, then a request of `kind` around `body`
// (enciphered as the client does, `header` overriding word 0 when not 0),
// then everything until the close -> the reply (empty when closed
// unanswered).
std::string Exchange(uint16_t port, uint32_t kind, std::string body, uint32_t header = 0) {
  // Close-on-exec keeps this socket out of a server program that another test starts by fork and
  // exec.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return "connect failed";
  }
  u8 greeting[16];
  size_t got = 0;
  // A stream may deliver the 16 bytes in parts, so reading goes on until all are there or the
  // server closes.
  while (got < 16) {
    const ssize_t n = ::recv(fd, greeting + got, 16 - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // Length and checksum are taken before the padding, as the header describes the unpadded body.
  const u32 plain = static_cast<u32>(body.size());
  const u32 sum = StatsServer_Checksum(reinterpret_cast<const u8*>(body.data()), static_cast<int>(plain));
  // Rounds up to the next multiple of 8: 44 becomes 48, while 0 and 272 stay as they are.
  body.resize((body.size() + 7) / 8 * 8, '\0');
  // Fixed bytes keep the exchange repeatable. They go out in the header, where the server reads
  // them to decipher the body.
  u8 random[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  StatsCipher_Encipher(reinterpret_cast<u8*>(body.data()), static_cast<int>(body.size()), greeting, 16, random, 16);
  std::string message;
  // For kind 1 and a padded body of 272 bytes the word is 1 | 0x11000 | 0x80000000 = 0x80011001.
  // An override replaces kind, length and enciphered bit together.
  StatsTest_Put32(&message, header ? header : kind | static_cast<u32>(body.size()) << 8 | 0x80000000u);
  StatsTest_Put32(&message, sum);
  StatsTest_Put32(&message, plain);
  message.append(reinterpret_cast<const char*>(random), 16);
  message += body;
  ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  // Reads to the end of the stream, so it returns only once the server closes the connection.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return reply;
}

// The body is 32 + 12 * items bytes. Stores use it as well as fetches; a store then keeps the
// values 40, 41 and so on.
std::string FetchBody(const char* name, u32 type, u32 items) {
  std::string body;
  StatsTest_Put32(&body, STATSSERVER_MAGIC);
  StatsTest_Put32(&body, 1);
  std::string padded(name);
  padded.resize(16, '\0');
  body += padded;
  StatsTest_Put32(&body, type);
  StatsTest_Put32(&body, items);
  for (u32 i = 0; i < items; ++i) {
    StatsTest_Put32(&body, i);
    StatsTest_Put32(&body, 1);
    StatsTest_Put32(&body, 40 + i);
  }
  return body;
}

// Anything shorter than 8 bytes counts as unanswered. The text "connect failed" is longer and
// gives 99, the code of its first letter, which matches none of the expected kinds.
int ReplyKind(const std::string& reply) { return reply.size() >= 8 ? static_cast<u8>(reply[0]) : -1; }

TEST(StatsServerData, DamagedFilesAreRefusedWithTheirCause) {
  StatsServerData data;
  data["Casey"][5][0] = {1, 3};
  data["Casey"][16][63] = {1, 9};
  const std::string good = StatsServer_EncodeData(data);
  StatsServerData back;
  std::string cause;
  ASSERT_TRUE(StatsServer_DecodeData(good, &back, &cause)) << cause;
  // Encoding the decoded data must give the same bytes, so the round trip loses nothing and the
  // order of entries is stable.
  EXPECT_EQ(StatsServer_EncodeData(back), good);
  std::string flipped = good;
  flipped[20] ^= 1;
  struct Case {
    const char* what;
    std::string bytes;
    const char* cause;
  };
  const Case cases[] = {
      {"no header", "hello", "no header"},
      {"a flipped byte", flipped, "checksum"},
      {"cut short", good.substr(0, good.size() - 9), "checksum"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(StatsServer_DecodeData(c.bytes, &back, &cause)) << c.what;
    EXPECT_NE(cause.find(c.cause), std::string::npos) << c.what << ": " << cause;
    // `back` still holds the good data when the first case runs, so a failed decode has to empty
    // the caller's object as well as report the cause.
    EXPECT_TRUE(back.empty()) << c.what;
  }
  // The server refuses to start on it.
  HttpDataDir dir;
  dir.Write("stats.dat", flipped);
  StatsServerConfig config;
  config.port = 0;
  config.data_dir = dir.Folder();
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  EXPECT_EQ(server, nullptr);
  // The message names the file before the cause, so both the place and the reason are checked.
  EXPECT_NE(error.find("stats.dat: checksum"), std::string::npos) << error;
  StatsServer_Stop(server);
}

TEST(StatsServerData, ACutWhileStoringLeavesThePreviousFile) {
  StatsServerConfig config;
  config.plain_replies = true;
  StatsServerRun server(config, {"Casey"});
  const uint16_t port = StatsServer_Port(server.Server());
  std::string store = FetchBody("Casey", 5, 3);
  // Kind 2 is a store and 129 the answer to one that was kept; this puts a first good file on disk
  // to compare with.
  ASSERT_EQ(ReplyKind(Exchange(port, 2, store)), 129);
  const std::string path = server.Data().Folder() + "/stats.dat";
  const std::string before = HttpTest_ReadFile(path);
  // The next write stops between its flush and its rename.
  StatsServer_TestStopBeforeRename(true);
  // A store that does not reach the disk is answered with 130, so the client is never told that
  // lost data was kept.
  ASSERT_EQ(ReplyKind(Exchange(port, 2, FetchBody("Casey", 16, 64))), 130);
  EXPECT_EQ(HttpTest_ReadFile(path), before);
  StatsServerData loaded;
  std::string cause;
  EXPECT_TRUE(StatsServer_DecodeData(HttpTest_ReadFile(path), &loaded, &cause)) << cause;
  EXPECT_EQ(loaded, StatsServer_Data(server.Server())) << "the store changed nothing in memory either";
  // Indexing adds a missing name to the map, so this has to come after the comparison above.
  EXPECT_EQ(loaded["Casey"].count(16), 0u);
}

#ifdef STATSSERVER_PROGRAM
// The tool killed between a store's flush and its rename: the data file is
// the one before, and a new server starts on it.
TEST(StatsServerData, AServerKilledWhileStoringLeavesThePreviousFile) {
  HttpDataDir dir;
  dir.Write("accounts.txt", "Casey\tpw\n");
  int out[2], err[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(err), 0);
  // Everything the child needs is made before the fork (it only calls
  // async-signal-safe functions).
  const std::string folder = dir.Folder();
  // This becomes the child's whole environment. The first store below is answered as usual and the
  // second is the one held before its rename.
  char hold[] = "VARDLE_TEST_STATS_HOLD_WRITE=2";
  char* const environment[] = {hold, nullptr};
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execle(STATSSERVER_PROGRAM, STATSSERVER_PROGRAM, "--port", "0", "--data", folder.c_str(), "--plain-replies",
             "--duration", "120", static_cast<char*>(nullptr), environment);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // "statsserver: port P"
  std::string line;
  char ch;
  while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
  // `rfind` with position 0 tests for a prefix. The prefix is 18 characters long, which is where
  // the port number is read from below.
  ASSERT_EQ(line.rfind("statsserver: port ", 0), 0u) << line;
  const uint16_t port = static_cast<uint16_t>(std::atoi(line.c_str() + 18));
  ASSERT_EQ(ReplyKind(Exchange(port, 2, FetchBody("Casey", 5, 3))), 129);
  const std::string path = dir.Folder() + "/stats.dat";
  const std::string before = HttpTest_ReadFile(path);
  // The held store gets no answer, so the exchange blocks in its receive and needs a thread of its
  // own.
  std::thread store([&] { Exchange(port, 2, FetchBody("Casey", 16, 64)); });
  std::string said;
  while (said.find("before its rename") == std::string::npos && ::read(err[0], &ch, 1) == 1) said += ch;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // Joining is possible only after the kill: the dead process's socket closes, and that ends the
  // thread's receive.
  store.join();
  ::close(out[0]);
  ::close(err[0]);
  EXPECT_EQ(HttpTest_ReadFile(path), before);
  StatsServerConfig config;
  config.port = 0;
  config.data_dir = dir.Folder();
  config.log = [](const std::string&) {};
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  ASSERT_NE(server, nullptr) << error;
  // The data is copied and the server stopped before the checks, since a failing ASSERT returns at
  // once and would leave the server running.
  const StatsServerData data = StatsServer_Data(server);
  StatsServer_Stop(server);
  // Has to be an ASSERT, because `at` below throws when the name is missing.
  ASSERT_EQ(data.count("Casey"), 1u);
  EXPECT_EQ(data.at("Casey").count(5), 1u);
  EXPECT_EQ(data.at("Casey").count(16), 0u);
}
#endif

TEST(StatsServerLimits, RequestsBeyondTheLimitsAreRefused) {
  StatsServerConfig config;
  config.plain_replies = true;
  // High enough that the nine exchanges below are judged by their content and not by the rate
  // limit.
  config.rate = 1000;
  StatsServerRun server(config, {"Casey"});
  const uint16_t port = StatsServer_Port(server.Server());
  std::string badMagic = FetchBody("Casey", 5, 1);
  badMagic[0] = 1;
  std::string tooManyRecords = FetchBody("Casey", 5, 1);
  // Byte 4 is the low byte of the record count: 17 records are announced, one over the limit,
  // though the body carries one.
  tooManyRecords[4] = 17;
  std::string board;
  StatsTest_Put32(&board, STATSSERVER_MAGIC);
  StatsTest_Put32(&board, 9);  // no such board
  board += std::string(16, '\0');
  for (u32 v : {1u, 25u, 0u}) StatsTest_Put32(&board, v);
  struct Case {
    const char* what;
    u32 kind;
    std::string body;
    u32 header;
    int replyKind;  // -1: closed unanswered
  };
  // Two cases are closed without an answer: 400 items make 32 + 4,800 = 4,832 bytes, over the
  // 4,096 allowed, and the last header lacks the enciphered bit. The others are read and answered
  // with 130. In the body cut to 100 bytes the count still says 20 items, which would need 272.
  const Case cases[] = {
      {"a good fetch", 1, FetchBody("Casey", 5, 20), 0, 131},
      {"a bad first word", 1, badMagic, 0, 130},
      {"17 records", 1, tooManyRecords, 0, 130},
      {"a body over 4,096 bytes", 1, FetchBody("Casey", 5, 400), 0, -1},
      {"items past the body", 1, FetchBody("Casey", 5, 20).substr(0, 100), 0, 130},
      {"an unknown kind", 7, FetchBody("Casey", 5, 1), 0, 130},
      {"board 9", 3, board, 0, 130},
      {"a plain request", 1, FetchBody("Casey", 5, 1), 1u | 8u << 8, -1},
      {"a store for no account", 2, FetchBody("Nobody", 5, 1), 0, 130},
  };
  for (const Case& c : cases) {
    const std::string reply = Exchange(port, c.kind, c.body, c.header);
    EXPECT_EQ(ReplyKind(reply), c.replyKind) << c.what;
  }
  // Neither the fetches nor the refused store may create an entry.
  EXPECT_TRUE(StatsServer_Data(server.Server()).empty());
}

TEST(StatsServerLimits, AnAddressOverItsRateIsRefused) {
  StatsServerConfig config;
  config.plain_replies = true;
  config.rate = 3;
  StatsServerRun server(config, {"Casey"});
  const uint16_t port = StatsServer_Port(server.Server());
  // The three allowed requests must all be answered with records, so the refusal of the fourth is
  // due to the count alone; its content is the same.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReplyKind(Exchange(port, 1, FetchBody("Casey", 5, 1))), 131) << i;
  EXPECT_EQ(ReplyKind(Exchange(port, 1, FetchBody("Casey", 5, 1))), 130);
  EXPECT_NE(server.Log().find("over 3 requests a minute"), std::string::npos) << server.Log();
}

TEST(StatsServerLimits, FiftyClientsAtOnceAreAllAnswered) {
  StatsServerConfig config;
  config.plain_replies = true;
  config.rate = 1000;
  StatsServerRun server(config, {"Casey"});
  const uint16_t port = StatsServer_Port(server.Server());
  // Sized before the threads start and never resized, so each thread can write its own element
  // without a lock.
  std::vector<int> kinds(50, 0);
  std::vector<std::thread> clients;
  for (int i = 0; i < 50; ++i)
    clients.emplace_back([&, i] { kinds[i] = ReplyKind(Exchange(port, 1, FetchBody("Casey", 5, 27))); });
  // All threads are joined before `kinds` is read; reading earlier would race with their writes.
  for (std::thread& t : clients) t.join();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(kinds[i], 131) << "client " << i;
}

}  // namespace
