// Player appearance: building and applying the looks of the 18 players of
// both clubs, as a frame's player draws do (the texture swap, the material
// filter and the current look). One core. Target: at most 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "anim/look.h"
#include "league/playerrecord.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"

namespace {

PlayerRecord MakeRecord(int i) {
  PlayerRecord r{};
  const char* names[3] = {"Ann Quill", "Bo Ox", "Cy Marchetti"};
  std::strncpy(reinterpret_cast<char*>(r.bytes + PR_NAME), names[i % 3], 23);
  r.bytes[PR_UNIFORM] = static_cast<u8>('1' + i % 9);
  r.bytes[PR_UNIFORM + 1] = static_cast<u8>(i % 2 ? '0' + i % 10 : 0);
  const u32 bytes[] = {PR_LOOK_SKIN_TONE, PR_LOOK_GLOVE, PR_LOOK_SIZE, PR_LOOK_GLOVE_STYLE, PR_LOOK_UNDERSHIRT,
                       PR_LOOK_SOCKS};
  for (u32 at : bytes) r.bytes[at] = static_cast<u8>('A' + (i + at) % 4);
  r.bytes[PR_LOOK_WRISTBANDS] = "LRBXN"[i % 5];
  r.bytes[PR_THROWS] = i % 4 == 0 ? 'L' : 'R';
  return r;
}

void BM_BuildAndApplyEighteenLooks(benchmark::State& state) {
  std::vector<KitTexture*> textures;
  for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) {
    textures.push_back(Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_NORMAL)));
    Look_SetSharedTexture(i, textures.back());
  }
  for (int side = 0; side < 2; ++side)
    for (int i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i) {
      textures.push_back(Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_NORMAL)));
      Look_SetUniformTexture(side, i, textures.back());
    }
  Look_SetTeamPair(0, 3, 0);
  Look_SetTeamPair(1, 7, 1);
  std::vector<PlayerRecord> records;
  for (int i = 0; i < 18; ++i) records.push_back(MakeRecord(i));
  std::vector<PlayerLook> looks(18);
  for (auto _ : state) {
    for (int i = 0; i < 18; ++i) {
      const int side = i / 9;
      Look_Build(&looks[i], nullptr, &records[i], i % 9 == 0 ? 9 : i % 9, side ? 7 : 3, side, records[i].bytes[PR_THROWS] == 'L');
      Look_ApplyTextures(&looks[i]);
    }
    benchmark::DoNotOptimize(looks.data());
  }
  Look_RestoreTextures();
  for (int side = 0; side < 2; ++side)
    for (int i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i) Look_SetUniformTexture(side, i, nullptr);
  for (int i = 0; i < LOOK_SHARED_TEXTURES; ++i) Look_SetSharedTexture(i, nullptr);
  for (KitTexture* t : textures) Kit_TextureDestroy(t);
}
BENCHMARK(BM_BuildAndApplyEighteenLooks)->Unit(benchmark::kMicrosecond);

}  // namespace
