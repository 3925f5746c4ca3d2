// Texture reading on one core: Kvq_Decode of 256 x 256 and 512 x 512
// textures of both kinds (budget 500 MB/s of decoded pixels, width x
// height x 4 bytes a second) and reading an 8-bit DDS image (budget 1 GB/s
// of file bytes). Argument 0: side; argument 1: 0 two colours, 1 four.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "platform/kit/kit_objects.h"
#include "render/texture.h"
#include "bench_picture.h"
#include "texbuild/texbuild.h"

namespace {

const std::vector<u8>& Payload(u32 side, int four) {
  static std::map<std::pair<u32, int>, std::vector<u8>> cache;
  auto& p = cache[{side, four}];
  if (p.empty()) {
    KvqOptions o;
    o.kind = four ? 0x60000 : 0x50000;
    o.capacity = four ? 64 : 128;
    KvqEncoded e;
    std::string error;
    TexBuild_EncodeKvq(Bench_Picture(side), o, &e, &error);
    p = e.payload;
  }
  return p;
}

void BM_KvqDecode(benchmark::State& state) {
  TexBuild_EnsureKit();
  const u32 side = static_cast<u32>(state.range(0));
  const std::vector<u8>& p = Payload(side, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    KitTexture* t = Kvq_Decode("bench", p.data(), static_cast<u32>(p.size()));
    benchmark::DoNotOptimize(t);
    Kit_TextureDestroy(t);
  }
  state.SetBytesProcessed(static_cast<i64>(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_KvqDecode)->Args({256, 0})->Args({256, 1})->Args({512, 0})->Args({512, 1});

void BM_DdsRead8(benchmark::State& state) {
  TexBuild_EnsureKit();
  std::vector<u8> file;
  std::string error;
  TexBuild_DdsFile(Bench_Picture(512), TEXBUILD_PAL8, false, &file, &error);
  for (auto _ : state) {
    DdsImage image;
    Dds_ReadMemory(&image, file.data(), static_cast<u32>(file.size()));
    KitRaster* r = Dds_MakeRaster(&image);
    benchmark::DoNotOptimize(r);
    Kit_RasterDestroy(r);
  }
  state.SetBytesProcessed(static_cast<i64>(state.iterations()) * static_cast<i64>(file.size()));
}
BENCHMARK(BM_DdsRead8);

}  // namespace
