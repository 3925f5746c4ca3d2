// seasonsim: plays simulated games between the sample league's clubs and
// shows their figures beside the real league's.
//
//   seasonsim games N [--seed S] [--league sample]
//   seasonsim seasons N [--seed S] [--strict]   (seasonsim_main.cpp)
//
// The games are the 162-game schedule's pairings in order (N above 2,430
// starts them again), each club rested after a game and its rotation
// stepped one slot. The figures are shown pooled and for each block of
// 2,430 games; the exit status is 1 when any falls outside its band.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "seasonsim.h"

int SeasonSim_SeasonsMain(int argc, char** argv);

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "seasons") == 0) return SeasonSim_SeasonsMain(argc, argv);
  if (argc < 3 || std::strcmp(argv[1], "games") != 0) {
    std::fprintf(stderr, "usage: seasonsim games N [--seed S] [--league sample]\n"
                         "       seasonsim seasons N [--seed S] [--strict]\n");
    return 2;
  }
  const long long count = std::atoll(argv[2]);
  unsigned seed = 1;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seed") == 0) {
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--league") == 0) {
      if (std::strcmp(argv[i + 1], "sample") != 0) {
        std::fprintf(stderr, "seasonsim: only the sample league can be measured yet\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "seasonsim: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::string error;
  std::vector<SeasonSimFigure> real;
  std::vector<std::pair<i32, i32>> pairings;
  if (!SeasonSim_ReadRealLeague(VARDLE_SOURCE_DIR "/tools/seasonsim/real_league.txt", &real, &error) ||
      !SeasonSim_LoadSampleLeague(&error) || !SeasonSim_SchedulePairings(&pairings, &error)) {
    std::fprintf(stderr, "seasonsim: %s\n", error.c_str());
    return 2;
  }
  const std::vector<SeasonSimTally> blocks =
      SeasonSim_PlayGames(pairings, count, seed, static_cast<i64>(pairings.size()));
  SeasonSimTally pooled;
  i32 outside = 0;
  for (size_t b = 0; b < blocks.size(); ++b) {
    pooled.Add(blocks[b]);
    if (blocks.size() > 1) {
      i32 n = 0;
      const std::string name = "block " + std::to_string(b + 1);
      std::fputs(SeasonSim_Report(blocks[b], real, name.c_str(), &n).c_str(), stdout);
      outside += n;
    }
  }
  i32 n = 0;
  std::fputs(SeasonSim_Report(pooled, real, "pooled", &n).c_str(), stdout);
  outside += n;
  return outside > 0 ? 1 : 0;
}
