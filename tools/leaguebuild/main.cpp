// leaguebuild: writes the league's archives from data/league.
//
//   leaguebuild SOURCE_DIR OUT.DIR [NAMES.DIR [SPOKEN.txt [CARSTATS.DIR [SCHEDULE.DIR]]]]
//        "STATS.dir" with FullLeagueStats.stats, TeamDB.stats,
//        SpecialTeams.stats, PITCHPROFILES.stats, BATTINGPROFILES.stats,
//        PLAYBASE.stats, STADIUMDB.stats (the ballparks from
//        SOURCE_DIR/../ballpark), UserRecords.stats (10 free
//        profile slots), COACHDB.stats (the coaching staffs) and the
//        quick simulation's four tables (from SOURCE_DIR/simtables.txt),
//        INJURIES.stats (from SOURCE_DIR/injuries.txt);
//        with NAMES.DIR also "NAMES.dir" with
//        FIRSTNAMESDB.nam and LASTNAMESDB.nam; with SPOKEN.txt the list of
//        the players' ids and names ("ID NAME" lines) the announcer voices;
//        with CARSTATS.DIR also "CARSTATS.dir" with CAREERSTATSBATTING.car
//        and CAREERSTATSPITCHER.car, the veterans' past seasons; with
//        SCHEDULE.DIR also "SCHEDULE.dir" with the six schedules s10.sch ...
//        s162.sch (from SOURCE_DIR/schedules.txt and the club table)
//   leaguebuild SOURCE_DIR --tables DIR   the tables as loose files
//   leaguebuild SOURCE_DIR --rosters DIR  the web server's roster files:
//        sample_opening.ros (the player image) and sample_traded.ros (the
//        same after five trades)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "discbuild/discbuild.h"
#include "injurygen.h"
#include "leaguegen.h"
#include "schedulegen.h"
#include "simtablegen.h"
#include "screens/userblock.h"


// Only a failed open is an error. An empty file gives an empty text and true, so it is left to the
// parser that takes the text to refuse it. Binary mode keeps line ends as they are stored.
static bool ReadText(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

// The archive is put together in memory first, so entries that cannot be packed fail before the
// file at path is touched.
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
  // Both modes need exactly three arguments. With a fourth one, "--tables" is no longer a mode and
  // argv[2] is taken as the path of the stats archive.
  const bool tables = argc == 4 && std::strcmp(argv[2], "--tables") == 0;
  const bool rosters = argc == 4 && std::strcmp(argv[2], "--rosters") == 0;
  // argc counts the program's own name, so 3 to 7 means two to six arguments. A usage error exits
  // with 2, every later failure with 1.
  if (argc < 3 || argc > 7) {
    std::fprintf(stderr,
                 "usage: leaguebuild SOURCE_DIR OUT.DIR [NAMES.DIR [SPOKEN.txt [CARSTATS.DIR [SCHEDULE.DIR]]]] | "
                 "leaguebuild SOURCE_DIR --tables DIR | leaguebuild SOURCE_DIR --rosters DIR\n");
    return 2;
  }
  LeagueSources sources;
  LeagueTables t;
  std::string error;
  // The ballparks lie beside the source directory: data/league leads to data/league/../ballpark.
  const std::string parks = std::string(argv[1]) + "/../ballpark";
  std::string stadiumTable;
  std::vector<u8> stadiums;
  // Each step needs what the one before it filled in, and the first failure ends the chain with
  // its message in error. All modes pass through here, so even --rosters needs the ballpark
  // sources.
  if (!LeagueGen_ReadSources(argv[1], &sources, &error) || !LeagueGen_Build(sources, &t, &error) ||
      !ReadText(parks + "/stadiums.txt", &stadiumTable, &error) ||
      !LeagueGen_BuildStadiumDB(stadiumTable, parks, &stadiums, &error)) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.c_str());
    return 1;
  }
  // This mode leaves before simtables.txt and injuries.txt are read, so it works without them.
  if (rosters) {
    const std::string dir = argv[3];
    // The traded image is a separate copy with up to five trades made in it; t.players itself
    // stays the opening image.
    if (!DiscBuild_WriteHostFile(dir + "/sample_opening.ros", t.players) ||
        !DiscBuild_WriteHostFile(dir + "/sample_traded.ros", LeagueGen_TradedImage(t.players, 5))) {
      std::fprintf(stderr, "leaguebuild: cannot write to %s\n", dir.c_str());
      return 1;
    }
    return 0;
  }
  // Filled in before the modes part, because both the loose files and the stats archive carry this
  // table.
  t.userRecords = LeagueGen_BuildUserRecords(USER_MAX_RECORDS);
  std::string simText;
  std::vector<SimTableFile> simTables;
  if (!ReadText(std::string(argv[1]) + "/simtables.txt", &simText, &error) ||
      !SimTableGen_Build(simText, &simTables, &error)) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.c_str());
    return 1;
  }
  std::string injuryText;
  std::vector<u8> injuries;
  if (!ReadText(std::string(argv[1]) + "/injuries.txt", &injuryText, &error) ||
      !InjuryGen_Build(injuryText, &injuries, &error)) {
    std::fprintf(stderr, "leaguebuild: %s\n", error.c_str());
    return 1;
  }
  if (tables) {
    const std::string dir = argv[3];
    // The list holds pointers, so no table is copied; t, stadiums and injuries have to stay alive
    // and unchanged until the loop is done.
    const std::pair<const char*, const std::vector<u8>*> files[] = {
        {"FullLeagueStats.stats", &t.players}, {"TeamDB.stats", &t.teams}, {"SpecialTeams.stats", &t.specialTeams},
        {"FIRSTNAMESDB.nam", &t.firstNames},   {"LASTNAMESDB.nam", &t.lastNames},
        {"PLAYBASE.stats", &t.playBase},       {"PITCHPROFILES.stats", &t.pitchProfiles},
        {"BATTINGPROFILES.stats", &t.battingProfiles}, {"STADIUMDB.stats", &stadiums},
        {"UserRecords.stats", &t.userRecords}, {"COACHDB.stats", &t.coaches},
        {"CAREERSTATSBATTING.car", &t.careerBatting}, {"CAREERSTATSPITCHER.car", &t.careerPitching},
        {"INJURIES.stats", &injuries}};
    for (const auto& [name, data] : files) {
      if (!DiscBuild_WriteHostFile(dir + "/" + name, *data)) {
        std::fprintf(stderr, "leaguebuild: cannot write to %s\n", dir.c_str());
        return 1;
      }
    }
    // These tables bring their own file names, so they cannot stand in the fixed list above.
    for (const SimTableFile& f : simTables) {
      if (!DiscBuild_WriteHostFile(dir + "/" + f.name, f.bytes)) {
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
  stats.push_back({"STADIUMDB.stats", stadiums});
  stats.push_back({"UserRecords.stats", t.userRecords});
  // The bytes are moved out, which leaves simTables without its contents. That is fine only
  // because the --tables branch, the other reader, has already returned.
  for (SimTableFile& f : simTables) stats.push_back({f.name, std::move(f.bytes)});
  stats.push_back({"COACHDB.stats", t.coaches});
  stats.push_back({"INJURIES.stats", injuries});
  std::vector<DirArchiveEntry> names;
  names.push_back({"FIRSTNAMESDB.nam", t.firstNames});
  names.push_back({"LASTNAMESDB.nam", t.lastNames});
  std::vector<DirArchiveEntry> career;
  career.push_back({"CAREERSTATSBATTING.car", t.careerBatting});
  career.push_back({"CAREERSTATSPITCHER.car", t.careerPitching});
  // argv[4] is a plain text file and not an archive. A failed write only sets error here; the test
  // before the first archive is written picks it up, so no archive appears in that case.
  if (argc >= 5) {
    const std::string spoken = LeagueGen_SpokenNames(t.players);
    if (!DiscBuild_WriteHostFile(argv[4], std::vector<u8>(spoken.begin(), spoken.end()))) error = "cannot write the spoken names";
  }
  std::vector<DirArchiveEntry> schedules;
  // The schedules are built before any archive is written, so a bad schedules.txt leaves the
  // output archives untouched. The club table comes from the sources read at the start.
  if (argc == 7) {
    std::string scheduleText;
    std::vector<ScheduleFile> files;
    if (!ReadText(std::string(argv[1]) + "/schedules.txt", &scheduleText, &error) ||
        !ScheduleGen_BuildAll(scheduleText, sources.clubs, &files, &error)) {
      std::fprintf(stderr, "leaguebuild: %s\n", error.c_str());
      return 1;
    }
    for (ScheduleFile& f : files) schedules.push_back({f.name, std::move(f.bytes)});
  }
  // The tests run from left to right and stop at the first failure: stats, names, career,
  // schedules. Archives written before the failure stay on disk. argv[4] is skipped because it
  // names the spoken list, and each argc test guards the argv entry beside it.
  if (!error.empty() || !WriteArchive(argv[2], stats, &error) || (argc >= 4 && !WriteArchive(argv[3], names, &error)) ||
      (argc >= 6 && !WriteArchive(argv[5], career, &error)) || (argc == 7 && !WriteArchive(argv[6], schedules, &error))) {
    // The general message covers a writer that failed without leaving a text of its own.
    std::fprintf(stderr, "leaguebuild: %s\n", error.empty() ? "cannot write the archive" : error.c_str());
    return 1;
  }
  return 0;
}
