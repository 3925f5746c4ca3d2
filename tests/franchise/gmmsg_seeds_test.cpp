// The committed seeds of the fuzz target "gmmsg" replayed through it (the
// target's checks abort on a fault).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define LLVMFuzzerTestOneInput GMMessageFuzzOne
#include "../../fuzz/gmmsg_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

TEST(GMMessageFuzzSeeds, ReplayThroughTheTarget) {
  const std::filesystem::path dir = std::filesystem::path(VARDLE_SOURCE_DIR) / "fuzz/corpus/gmmsg";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GMMessageFuzzOne(bytes.data(), bytes.size()), 0) << entry.path();
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}
