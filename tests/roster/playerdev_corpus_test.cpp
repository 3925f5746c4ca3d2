// The fuzz target playerdev's corpus replayed: each record from outside
// through a player's development with every written rating in its clamp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../fuzz/playerdev_body.h"

namespace playerdev_corpus_test {

TEST(PlayerDevCorpus, EveryRecordStaysInItsClamps) {
  const std::filesystem::path dir = VARDLE_SOURCE_DIR "/fuzz/corpus/playerdev";
  i32 files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlayerDev_FuzzOne(bytes.data(), bytes.size()), 0) << entry.path().filename();
    ++files;
  }
  EXPECT_GE(files, 3);
}

}  // namespace playerdev_corpus_test
