// The coach table of the sample disc, built by the league builder's own
// generator from data/league, loaded as a test's coach table.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "franchise/staff.h"
#include "leaguegen.h"

inline std::string CoachFixture_Read(const char* name) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/league/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The generated table's bytes (built once).
inline const std::vector<u8>& CoachFixture_Image() {
  static const std::vector<u8> image = [] {
    std::vector<u8> out;
    std::string error;
    LeagueGen_BuildCoachDB(CoachFixture_Read("coaches.ini"), CoachFixture_Read("first_names.txt"),
                           CoachFixture_Read("last_names.txt"), &out, &error);
    return out;
  }();
  return image;
}

inline int CoachFixture_Load() {
  const std::vector<u8>& image = CoachFixture_Image();
  return CoachDB_LoadFromMemory(image.data(), static_cast<u32>(image.size()));
}
