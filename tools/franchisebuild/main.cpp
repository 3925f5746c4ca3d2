// franchisebuild: writes the franchise's disc data.
//
//   franchisebuild SCOUTING_SOURCE_DIR SCOUTING.DIR
//        "SCOUTING.dir" with the eight sentence tables of the scouts'
//        reports, SCOUTINGPITCHING.sct ... SCOUTINGFIELDING.sct
//   franchisebuild SCOUTING_SOURCE_DIR --tables DIR   the tables as loose files
//   franchisebuild --gmmsg GMMSG_SOURCE GMMSG.DIR
//        "gmmsg.dir" with "gmmsg.msg", the owner's messages, coverage checked
//   franchisebuild --gmmsg-file GMMSG_SOURCE FILE     the bare message file
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "discbuild/discbuild.h"
#include "franchisegen.h"

int main(int argc, char** argv) {
  if (argc == 4 && (std::string(argv[1]) == "--gmmsg" || std::string(argv[1]) == "--gmmsg-file")) {
    std::vector<u8> out;
    std::string error;
    bool ok = false;
    if (std::string(argv[1]) == "--gmmsg") {
      ok = GMMsgGen_BuildArchive(argv[2], &out, &error);
    } else {
      std::ifstream in(argv[2], std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      ok = in && GMMsgGen_BuildFile(s.str(), argv[2], &out, &error) && GMMsgGen_CheckCoverage(out, argv[2], &error);
      if (!in) error = std::string(argv[2]) + ": cannot be read";
    }
    if (!ok) {
      std::fprintf(stderr, "franchisebuild: %s\n", error.c_str());
      return 1;
    }
    return DiscBuild_WriteHostFile(argv[3], out) ? 0 : 1;
  }
  if (argc == 4 && std::string(argv[2]) == "--tables") {
    std::vector<std::vector<u8>> tables;
    std::string error;
    if (!ScoutGen_BuildAll(argv[1], &tables, &error)) {
      std::fprintf(stderr, "franchisebuild: %s\n", error.c_str());
      return 1;
    }
    for (int i = 0; i < SCOUTGEN_TABLES; ++i)
      if (!DiscBuild_WriteHostFile(std::string(argv[3]) + "/" + ScoutGen_GetTable(i).entry, tables[i])) return 1;
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: franchisebuild SCOUTING_SOURCE_DIR SCOUTING.DIR\n");
    return 2;
  }
  std::vector<u8> archive;
  std::string error;
  if (std::string(argv[2]) == "--tables") {
    std::fprintf(stderr, "usage: franchisebuild SCOUTING_SOURCE_DIR --tables DIR\n");
    return 2;
  }
  if (!ScoutGen_BuildArchive(argv[1], &archive, &error)) {
    std::fprintf(stderr, "franchisebuild: %s\n", error.c_str());
    return 1;
  }
  if (!DiscBuild_WriteHostFile(argv[2], archive)) {
    std::fprintf(stderr, "franchisebuild: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
