// The statsreply and statsrequest fuzz targets' seeds, replayed here with
// the targets' framing (first byte: the family and framing; then a kind byte
// and a plain body, or a whole message): each seed gives the answer it was
// made for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "online/stats/statscipher.h"
#include "stats_support.h"

namespace {

// Reads the whole corpus file as raw bytes. A file that can't be opened gives an empty vector, not
// an error, so callers check the size before they index the seed.
std::vector<u8> Seed(const std::string& target, const std::string& name) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/" + target + "/" + name + ".bin", std::ios::binary);
  return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put32(std::vector<u8>* out, u32 v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<u8>(v >> (8 * i)));
}

// A plain body after a kind byte, framed as a message (enciphered or not).
std::vector<u8> Frame(const u8* data, size_t size, bool enciphered, const u8* greeting) {
  // Needs at least the kind byte, so size must be 1 or more; a size of 1 gives an empty body.
  const u32 kind = data[0];
  std::vector<u8> body(data + 1, data + size);
  std::vector<u8> message;
  // Summed before padding and enciphering, so the checksum covers only the plain bytes.
  const u32 sum = StatsServer_Checksum(body.data(), static_cast<int>(body.size()));
  if (enciphered) {
    const u32 plain = static_cast<u32>(body.size());
    // The cipher works on 8-byte blocks, so the body is zero-filled up to the next multiple: 13
    // becomes 16, while 16 stays 16.
    body.resize((body.size() + 7) / 8 * 8, 0);
    u8 random[16] = {5, 4, 3, 2, 1};
    StatsCipher_Encipher(body.data(), static_cast<int>(body.size()), greeting, 16, random, 16);
    // The size field holds the padded length, so the true length goes in a word of its own. With
    // the 16 random bytes the header is 28 bytes, against 8 for a plain message.
    Put32(&message, kind | static_cast<u32>(body.size()) << 8 | STATS_ENCIPHERED_BIT);
    Put32(&message, sum);
    Put32(&message, plain);
    message.insert(message.end(), random, random + 16);
  } else {
    Put32(&message, kind | static_cast<u32>(body.size()) << 8);
    Put32(&message, sum);
  }
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

TEST(StatsSeeds, RepliesGiveTheirStatus) {
  const struct {
    const char* name;
    int status;
  } cases[] = {
      {"records_plain", 0},   {"records_enciphered", 0}, {"board_plain", 0},      {"board_enciphered", 0},
      {"done", 0},            {"refused_enciphered", -1}, {"text", 0},            {"board_to_records", -1},
      {"records_to_board", -1}, {"raw_records", 0},
  };
  u8 greeting[16];
  for (int i = 0; i < 16; ++i) greeting[i] = static_cast<u8>(0x40 + i);
  for (const auto& c : cases) {
    const std::vector<u8> seed = Seed("statsreply", c.name);
    ASSERT_GE(seed.size(), 2u) << c.name;
    // Bit value 2 marks a whole message, sent as it stands. Otherwise the next byte is the kind,
    // and bit value 4 chooses enciphering under the same greeting the client is given below.
    const std::vector<u8> message = (seed[0] & 2) ? std::vector<u8>(seed.begin() + 1, seed.end())
                                                  : Frame(seed.data() + 1, seed.size() - 1, seed[0] & 4, greeting);
    // Clears what the previous case left, and must come before the request is begun. Which request
    // is begun matters: the same kind of reply can pass for one and fail for the other.
    StatsServer_Reset();
    if (seed[0] & 1) {
      StatsServer_BeginBoard();
    } else {
      StatsServer_BeginRecords();
    }
    EXPECT_EQ(StatsServer_TestReply(message.data(), static_cast<int>(message.size()), greeting), c.status) << c.name;
  }
  StatsServer_Reset();
}

TEST(StatsSeeds, RequestsGiveTheirReply) {
  HttpDataDir dir;
  StatsServerConfig config;
  config.port = 0;
  config.data_dir = dir.Folder();
  config.plain_replies = true;
  config.log = [](const std::string&) {};
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  ASSERT_NE(server, nullptr) << error;
  const struct {
    const char* name;
    int kind;  // -1: closed
  } cases[] = {{"fetch", 131}, {"store_no_account", 130}, {"board_query", 132}, {"unknown_kind", 130},
               {"raw_plain_header", -1}};
  u8 greeting[16];
  for (int i = 0; i < 16; ++i) greeting[i] = static_cast<u8>(0x40 + i);
  for (const auto& c : cases) {
    const std::vector<u8> seed = Seed("statsrequest", c.name);
    ASSERT_GE(seed.size(), 2u) << c.name;
    // The bits differ from the reply seeds: here bit value 1 marks a whole message, and anything
    // else is always enciphered.
    const std::vector<u8> message = (seed[0] & 1) ? std::vector<u8>(seed.begin() + 1, seed.end())
                                                  : Frame(seed.data() + 1, seed.size() - 1, true, greeting);
    std::string reply, what;
    const int got = StatsServer_Answer(server, greeting, message.data(), message.size(), "127.0.0.1", &reply, &what);
    // The reply is read only when the answer is 1. The cast keeps a kind such as 131 from turning
    // into -125 where char is signed.
    EXPECT_EQ(got == 1 ? static_cast<u8>(reply[0]) : -1, c.kind) << c.name << ": " << what;
  }
  StatsServer_Stop(server);
}

}  // namespace
