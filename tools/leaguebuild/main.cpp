// leaguebuild: writes the league's statistics archive from data/league.
//
//   leaguebuild SOURCE_DIR OUT.DIR       the archive "STATS.dir" with
//                                        FullLeagueStats.stats and TeamDB.stats
//   leaguebuild SOURCE_DIR --tables DIR  the two .stats tables alone
#include <cstdio>
#include <cstring>
#include <fstream>

#include "discbuild/discbuild.h"
#include "leaguegen.h"

static bool WriteFile(const std::string& path, const std::vector<u8>& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::strcmp(argv[2], "--tables") == 0)) {
    std::fprintf(stderr, "usage: leaguebuild SOURCE_DIR OUT.DIR | leaguebuild SOURCE_DIR --tables DIR\n");
    return 2;
  }
  LeagueSources sources;
  LeagueTables tables;
  std::string error;
  if (!LeagueGen_ReadSources(argv[1], &sources, &error) || !LeagueGen_Build(sources, &tables, &error)) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.c_str());
    return 1;
  }
  if (argc == 4) {
    const std::string dir = argv[3];
    if (!WriteFile(dir + "/FullLeagueStats.stats", tables.players) || !WriteFile(dir + "/TeamDB.stats", tables.teams)) {
      std::fprintf(stderr, "leaguebuild: cannot write to %s\n", dir.c_str());
      return 1;
    }
    return 0;
  }
  std::vector<u8> archive;
  if (!DiscBuild_WriteDirArchive({{"TeamDB.stats", tables.teams}, {"FullLeagueStats.stats", tables.players}}, {},
                                 &archive, &error) ||
      !WriteFile(argv[2], archive)) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.empty() ? "cannot write the archive" : error.c_str());
    return 1;
  }
  return 0;
}
