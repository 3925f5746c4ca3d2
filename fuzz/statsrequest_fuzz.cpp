// Our statistics server reads requests from anyone: any request must be
// answered with a whole reply message of a known kind, wait for more bytes,
// or close, and a request for no account must change nothing. The first
// byte picks the framing (bit 0: the rest is a whole message as it came;
// else the rest after one kind byte is a plain body, framed and enciphered
// here as the client does under a fixed greeting).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/stats/statscipher.h"
#include "online/stats/statsclient.h"
#include "statsserver.h"

namespace {
StatsServer* sServer = nullptr;

void Put32(std::vector<u8>* out, u32 v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<u8>(v >> (8 * i)));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/vardle_statsfuzz_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) std::abort();
  StatsServerConfig config;
  config.port = 0;
  config.data_dir = dir;
  config.accounts_file = std::string(dir) + "/none.txt";  // no accounts: every store is refused
  config.rate = 1 << 30;
  config.plain_replies = true;
  config.log = [](const std::string&) {};
  std::string error;
  sServer = StatsServer_Start(config, &error);
  if (!sServer) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!sServer) LLVMFuzzerInitialize(nullptr, nullptr);
  if (size < 2 || size > 8000) return 0;
  u8 greeting[16];
  for (int i = 0; i < 16; ++i) greeting[i] = static_cast<u8>(0x40 + i);
  std::vector<u8> message;
  if (data[0] & 1) {
    message.assign(data + 1, data + size);
  } else {
    std::vector<u8> body(data + 2, data + size);
    const u32 plain = static_cast<u32>(body.size());
    const u32 sum = StatsServer_Checksum(body.data(), static_cast<int>(body.size()));
    body.resize((body.size() + 7) / 8 * 8, 0);
    u8 random[16] = {1, 3, 5, 7, 9, 11, 13, 15, 2, 4, 6, 8, 10, 12, 14, 16};
    StatsCipher_Encipher(body.data(), static_cast<int>(body.size()), greeting, 16, random, 16);
    Put32(&message, data[1] | static_cast<u32>(body.size() & 0xFFFFF) << 8 | 0x80000000u);
    Put32(&message, sum);
    Put32(&message, plain);
    message.insert(message.end(), random, random + 16);
    message.insert(message.end(), body.begin(), body.end());
  }
  std::string reply, what;
  const int got = StatsServer_Answer(sServer, greeting, message.data(), message.size(), "127.0.0.1", &reply, &what);
  if (got < -1 || got > 1) std::abort();
  if (got == 1) {
    if (reply.size() < 8) std::abort();
    const u32 w0 = static_cast<u8>(reply[0]) | static_cast<u32>(static_cast<u8>(reply[1])) << 8 |
                   static_cast<u32>(static_cast<u8>(reply[2])) << 16 | static_cast<u32>(static_cast<u8>(reply[3])) << 24;
    const u32 kind = w0 & 0xFF;
    if (kind != 129 && kind != 130 && kind != 131 && kind != 132 && kind != 255) std::abort();
    if (8 + ((w0 >> 8) & 0xFFFFF) != reply.size() || reply.size() > STATS_REPLY_MAX + 8u) std::abort();
    if (kind == 129) std::abort();  // no account: a store is never taken
  }
  if (!StatsServer_Data(sServer).empty()) std::abort();
  return 0;
}
