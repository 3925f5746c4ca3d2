// The animation decoder on a bank of encoded 61-bone motions of 1-2 s (60 to
// 120 frames, two moving bones, a few event channels), the way a game start
// decodes its preload set. Reported per pass over the bank: "decoded" is the
// rate of decoded output (the headers' decoded sizes), "compressed" the rate
// of stored motion bytes read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "anim/animcodec.h"
#include "animbuild/animbuild.h"
#include "base/mem.h"

namespace {

// Encodes 24 generated motions, prepares the decoder for them and then times decoding the lot. The
// Bank constructor does the untimed work in a fixed order: encode, set the memory pool, build the
// Huffman tables, hand over the codebooks, then check each motion and read its header. The
// benchmark loop writes every motion to the same output buffer, so each decode overwrites the one
// before. A constructor returns no status, so ok tells the benchmark whether the bank can be used.
struct Bank {
  AnimBuildBank built;
  std::vector<std::vector<u32>> motions;  // 4-aligned copies
  std::vector<AnimHeader> headers;
  std::vector<u8> arena;
  MemPool pool{};
  std::vector<u8> scratch;
  i32 counts[ANIMCODEC_BONE_COUNT] = {};
  const u32* words[ANIMCODEC_BONE_COUNT] = {};
  u64 decodedBytes = 0, compressedBytes = 0;
  u32 largest = 0;
  bool ok = false;

  Bank() {
    std::vector<AnimBuildMotion> sources;
    // 37 and 61 share no factor, so the 24 frame counts all differ: 60, 97, 73, 110 and so on.
    for (u32 i = 0; i < 24; ++i)
      sources.push_back(AnimBuild_SyntheticMotion(100 + i, 61, 60 + (i * 37) % 61, i % 4));
    std::string error;
    if (!AnimBuild_EncodeBank(sources, AnimBuildOptions{}, &built, &error)) return;
    arena.assign(1 << 20, 0);
    Mem_InitPool(&pool, "AnimBench", arena.data(), static_cast<u32>(arena.size()), 16, 0);
    Mem_SetCurrentPool(&pool);
    // The Huffman tables are built with this buffer and every decode is passed it again, so it
    // must not be cleared or resized in between.
    scratch.assign(ANIMCODEC_SCRATCH_SIZE, 0);
    if (AnimCodec_BuildHuffmanTables(built.histogram.data(), static_cast<i32>(built.histogram.size()),
                                     ANIMCODEC_SCRATCH_SIZE, scratch.data()) != ANIMCODEC_OK)
      return;
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts[b] = static_cast<i32>(built.codebooks[b].size());
      words[b] = built.codebooks[b].data();
    }
    AnimCodec_SetCodebooks(counts, words);
    for (const std::vector<u8>& m : built.motions) {
      // Rounds up to whole words: 10 bytes take 3 words, and the 2 spare bytes stay zero.
      std::vector<u32> copy((m.size() + 3) / 4);
      std::memcpy(copy.data(), m.data(), m.size());
      const u8* bytes = reinterpret_cast<const u8*>(copy.data());
      if (AnimCodec_Validate(bytes, static_cast<u32>(m.size())) != ANIMCODEC_OK) return;
      AnimHeader h{};
      AnimCodec_InitHeader(&h, bytes);
      // Moving keeps the heap buffer, so the address given to AnimCodec_InitHeader stays valid.
      motions.push_back(std::move(copy));
      headers.push_back(h);
      decodedBytes += h.decodedSize;
      compressedBytes += h.compressedSize;
      if (h.decodedSize > largest) largest = h.decodedSize;
    }
    ok = true;
  }
};

void BM_AnimCodec_DecodeBank(benchmark::State& state) {
  static Bank bank;
  if (!bank.ok) {
    state.SkipWithError("the bank did not encode");
    return;
  }
  // The division may drop up to 3 bytes; the 4 extra words more than cover them. A need of 1001
  // bytes gives 254 words, or 1016 bytes.
  std::vector<u32> out((bank.largest + ANIMCODEC_DECODE_SLACK) / 4 + 4);
  u8* buffer = reinterpret_cast<u8*>(out.data());
  for (auto _ : state) {
    for (size_t i = 0; i < bank.headers.size(); ++i) {
      // The decoder takes a non-const header, so each decode gets a fresh copy and every pass
      // starts from the same state.
      AnimHeader h = bank.headers[i];
      u8* end = AnimCodec_Decode(reinterpret_cast<const u8*>(bank.motions[i].data()), &h, buffer,
                                 h.decodedSize + ANIMCODEC_DECODE_SLACK, bank.scratch.data());
      benchmark::DoNotOptimize(end);
    }
    benchmark::ClobberMemory();
  }
  state.counters["motions"] = static_cast<double>(bank.headers.size());
  state.counters["decoded"] = benchmark::Counter(static_cast<double>(bank.decodedBytes) * state.iterations(),
                                                 benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
  state.counters["compressed"] = benchmark::Counter(static_cast<double>(bank.compressedBytes) * state.iterations(),
                                                    benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
  state.SetBytesProcessed(static_cast<int64_t>(bank.decodedBytes) * state.iterations());
}
BENCHMARK(BM_AnimCodec_DecodeBank);

}  // namespace
