// The online services, one core: a statistics message of 4,096 bytes
// enciphered and deciphered with its key derivation (<= 100 us each,
// median).
#include <benchmark/benchmark.h>

#include <vector>

#include "online/stats/statscipher.h"

namespace {

struct Material {
  u8 greeting[16];
  u8 random[16];
  Material() {
    for (int i = 0; i < 16; ++i) {
      greeting[i] = static_cast<u8>(i * 13 + 1);
      random[i] = static_cast<u8>(i * 29 + 7);
    }
  }
};

void BM_StatsCipherEncipher4096(benchmark::State& state) {
  Material m;
  std::vector<u8> body(4096);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<u8>(i);
  for (auto _ : state) {
    benchmark::DoNotOptimize(StatsCipher_Encipher(body.data(), 4096, m.greeting, 16, m.random, 16));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StatsCipherEncipher4096);

void BM_StatsCipherDecipher4096(benchmark::State& state) {
  Material m;
  std::vector<u8> body(4096);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<u8>(i);
  for (auto _ : state) {
    StatsCipher_Decipher(body.data(), 4096, m.greeting, 16, m.random, 16);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StatsCipherDecipher4096);

}  // namespace
