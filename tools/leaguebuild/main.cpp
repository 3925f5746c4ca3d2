// leaguebuild: writes the league's archives from data/league.
//
//   leaguebuild SOURCE_DIR OUT.DIR [NAMES.DIR]
//        "STATS.dir" with FullLeagueStats.stats, TeamDB.stats,
//        SpecialTeams.stats, PITCHPROFILES.stats, BATTINGPROFILES.stats and
//        PLAYBASE.stats; with NAMES.DIR also "NAMES.dir" with
//        FIRSTNAMESDB.nam and LASTNAMESDB.nam
//   leaguebuild SOURCE_DIR --tables DIR   the tables as loose files
#include <cstdio>
#include <cstring>

#include "discbuild/discbuild.h"
#include "leaguegen.h"


static bool WriteArchive(const std::string& path, const std::vector<DirArchiveEntry>& entries, std::string* error) {
  std::vector<u8> archive;
  const DirArchiveOptions options{};
  if (!DiscBuild_WriteDirArchive(entries, options, &archive, error)) return false;
  if (!DiscBuild_WriteHostFile(path, archive)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  const bool tables = argc == 4 && std::strcmp(argv[2], "--tables") == 0;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: leaguebuild SOURCE_DIR OUT.DIR [NAMES.DIR] | leaguebuild SOURCE_DIR --tables DIR\n");
    return 2;
  }
  LeagueSources sources;
  LeagueTables t;
  std::string error;
  if (!LeagueGen_ReadSources(argv[1], &sources, &error) || !LeagueGen_Build(sources, &t, &error)) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.c_str());
    return 1;
  }
  if (tables) {
    const std::string dir = argv[3];
    const std::pair<const char*, const std::vector<u8>*> files[] = {
        {"FullLeagueStats.stats", &t.players}, {"TeamDB.stats", &t.teams}, {"SpecialTeams.stats", &t.specialTeams},
        {"FIRSTNAMESDB.nam", &t.firstNames},   {"LASTNAMESDB.nam", &t.lastNames},
        {"PLAYBASE.stats", &t.playBase},       {"PITCHPROFILES.stats", &t.pitchProfiles},
        {"BATTINGPROFILES.stats", &t.battingProfiles}};
    for (const auto& [name, data] : files) {
      if (!DiscBuild_WriteHostFile(dir + "/" + name, *data)) {
        std::fprintf(stderr, "leaguebuild: cannot write to %s\n", dir.c_str());
        return 1;
      }
    }
    return 0;
  }
  std::vector<DirArchiveEntry> stats;
  stats.push_back({"TeamDB.stats", t.teams});
  stats.push_back({"FullLeagueStats.stats", t.players});
  stats.push_back({"SpecialTeams.stats", t.specialTeams});
  stats.push_back({"PITCHPROFILES.stats", t.pitchProfiles});
  stats.push_back({"BATTINGPROFILES.stats", t.battingProfiles});
  stats.push_back({"PLAYBASE.stats", t.playBase});
  std::vector<DirArchiveEntry> names;
  names.push_back({"FIRSTNAMESDB.nam", t.firstNames});
  names.push_back({"LASTNAMESDB.nam", t.lastNames});
  if (!WriteArchive(argv[2], stats, &error) || (argc == 4 && !WriteArchive(argv[3], names, &error))) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.empty() ? "cannot write the archive" : error.c_str());
    return 1;
  }
  return 0;
}
