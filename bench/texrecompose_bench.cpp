// Recomposition of compressed textures in video memory on one core: the
// patched program of each chain kind run on rasters already in place
// (budget 500 MB/s of full-image pixels, width x height x 4 bytes a
// second). Argument 0: side; argument 1: 0 index (two colours), 1 index
// (four), 2 blend A, 3 blend B, 4 blend C.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "render/pushbuf.h"
#include "render/texture.h"
#include "bench_picture.h"
#include "texbuild/texbuild.h"

namespace {

void BM_Recompose(benchmark::State& state) {
  TexBuild_EnsureKit();
  BuildTextureUploadChains();
  Tex_SetLockBudget(0xE4000, 0x20000);
  const u32 side = static_cast<u32>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  KvqOptions o;
  o.kind = which == 0 || which == 4 ? 0x50000 : 0x60000;
  o.punch = which == 2;
  o.capacity = which == 0 ? 128 : which == 1 ? 64 : 256;
  KvqEncoded e;
  std::string error;
  if (!TexBuild_EncodeKvq(Bench_Picture(side), o, &e, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  KitTexture* t = Kvq_Decode("bench", e.payload.data(), static_cast<u32>(e.payload.size()));
  TexPluginData* d = TexPlugin_GetData(t);
  const TexDecompressChain* chain = Kvq_FindChain(d);
  if (!t || !chain) {
    state.SkipWithError("no chain");
    Kit_TextureDestroy(t);
    return;
  }
  // The rasters locked in video memory; the program patched as the
  // interpreter would.
  Tex_LockRasterSet(t, TEXLOCK_SET);
  const u8* transfer = chain->record + (chain->op == KVQ_OP_INDEX ? KVQ_CHAIN_INDEX_LISTS : KVQ_CHAIN_BLEND_LISTS);
  std::vector<u64> program(2 * chain->qwords);
  for (size_t i = 0; i < program.size(); ++i)
    program[i] = ReadLE32(transfer + 48 + 8 * i) | static_cast<u64>(ReadLE32(transfer + 52 + 8 * i)) << 32;
  auto tbp = [](const KitRaster* r) { return Kit_RasterGetTex0(r) & 0x3FFF; };
  auto cbp = [](const KitRaster* r) { return (Kit_RasterGetTex0(r) >> 37) & 0x3FFF; };
  auto patch = [&](u32 at, u64 v) { program[at] = (program[at] & 0xFFF8001FFFFFC000ull) | v; };
  if (chain->op == KVQ_OP_INDEX) {
    patch(4, tbp(d->slot[3]));
    patch(6, tbp(d->slot[0]) | cbp(d->slot[0]) << 37);
  } else {
    const KitRaster* image = d->slot[1] ? d->slot[1] : Kit_TextureGetRaster(t);
    const u64 pal = tbp(d->slot[2]);
    patch(4, tbp(d->slot[0]) | (pal + 8) << 37);
    patch(6, tbp(image) | pal << 37);
    patch(8, tbp(image) | (pal + 2) << 37);
  }
  for (auto _ : state) benchmark::DoNotOptimize(Kvq_Recompose(program.data(), chain->qwords));
  state.SetBytesProcessed(static_cast<i64>(state.iterations()) * side * side * 4);
  Tex_UnlockAllRasters();
  Kit_TextureDestroy(t);
}
BENCHMARK(BM_Recompose)
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({512, 0})
    ->Args({512, 1})
    ->Args({256, 2})
    ->Args({256, 3})
    ->Args({256, 4});

}  // namespace
