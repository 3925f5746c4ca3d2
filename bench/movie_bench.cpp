// Entering a screen resource on one core: the checking pass and the name
// binding of a generated 1 MB resource with 2,000 names (budget 2 ms an
// entry). The resource is compiled once by our movie compiler: a root of
// 1,984 frames, each placing an instance of its own name (with the 16 glue
// names, 2,000), and 16 frames carrying a 62,000-byte tag each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/movie.h"
#include "moviebuild/moviebuild.h"

namespace {

const std::vector<u8>& Resource() {
  static const std::vector<u8> data = [] {
    std::string s = "movie ATTRACT\nclip Box\n  frame\nend\nroot\n";
    const std::string filler(2 * 62000, 'e');
    for (int i = 0; i < 1984; ++i) {
      s += "  frame\n    place 1 Box name=Instance_";
      s += std::to_string(i);
      s += "\n";
      if (i % 124 == 0) {
        s += "    tag 2 ";
        s += filler;
        s += "\n";
      }
    }
    s += "end\n";
    MovieBuildOutput out;
    std::string error;
    MovieBuild_CompileText("bench.movie.txt", s, MovieBuild_HostReader(), &out, &error);
    return out.data;
  }();
  return data;
}

void BM_EnterMovie(benchmark::State& state) {
  const std::vector<u8>& data = Resource();
  auto screen = std::make_unique<FlashScreen>();
  for (auto _ : state) {
    Flash_EnterMovie(screen.get(), "ATTRACT", data.data(), static_cast<u32>(data.size()), "bench.bin");
    benchmark::DoNotOptimize(screen->nameCount);
  }
  state.counters["names"] = screen->nameCount;
  state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_EnterMovie)->Unit(benchmark::kMicrosecond);

}  // namespace
