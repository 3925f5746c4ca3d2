// The league builder's ballpark database "STADIUMDB.stats": the rows of
// data/ballpark/stadiums.txt with the numbers of each row's ballpark
// description (data/ballpark/<stem>.park), so the database, the fence zones
// and the collision geometry agree.
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "league/statsfile.h"
#include "leaguegen.h"
#include "parkbuild.h"
#include "render/stadium.h"

namespace {

constexpr i32 kRows = 30;
// Outfield alignments: 0 normal, 1 in, 2 back, 3-8 as normal.
constexpr i32 kRowShift[STADIUM_OUTFIELD_ROWS] = {0, -35, 20, 0, 0, 0, 0, 0, 0};

std::vector<std::string> Split(const std::string& line, char bar) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, bar)) out.push_back(field);
  return out;
}

bool Numbers(const std::string& text, size_t count, std::vector<long>* out) {
  std::istringstream in(text);
  out->clear();
  for (long v; in >> v;) out->push_back(v);
  return out->size() == count && in.eof();
}

}  // namespace

bool LeagueGen_BuildStadiumDB(const std::string& table, const std::string& parkDir, std::vector<u8>* out,
                              std::string* error) {
  std::map<std::string, ParkSpec> parks;
  std::vector<u8> rows(kRows * STADIUM_RECORD_SIZE, 0);
  std::vector<bool> seen(kRows, false);
  std::istringstream in(table);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '|');
    std::vector<long> speeds, dirs;
    char* end = nullptr;
    const long index = f.size() == 9 ? std::strtol(f[0].c_str(), &end, 10) : -1;
    if (f.size() != 9 || index < 0 || index >= kRows || seen[index] || f[1].empty() ||
        f[1].size() >= STADIUM_NAME_SIZE || f[2].empty() || f[2].size() >= STADIUM_PATH_SIZE ||
        (f[3] != "O" && f[3] != "D") || !Numbers(f[7], 8, &speeds) || !Numbers(f[8], 8, &dirs)) {
      *error = "bad ballpark line: " + line;
      return false;
    }
    seen[index] = true;
    if (!parks.count(f[2])) {
      ParkSpec spec;
      if (!ParkBuild_ReadFile(parkDir + "/" + f[2] + ".park", &spec, error)) return false;
      if (spec.floorOnly) {
        *error = "ballpark " + f[2] + " has no field";
        return false;
      }
      parks[f[2]] = spec;
    }
    const ParkSpec& park = parks[f[2]];
    u8* r = rows.data() + index * STADIUM_RECORD_SIZE;
    std::memcpy(r + STADIUM_NAME, f[1].data(), f[1].size());
    std::memcpy(r + STADIUM_RECORD_PATH, f[2].data(), f[2].size());
    WriteLE32(r + STADIUM_NUMBER, static_cast<u32>(std::atol(f[6].c_str())));
    r[STADIUM_ROOF] = static_cast<u8>(f[3][0]);
    WriteLEF32(r + STADIUM_FACTOR, static_cast<f32>(std::atof(f[5].c_str())));
    r[STADIUM_ORIENTATION] = static_cast<u8>(static_cast<i8>(std::atol(f[4].c_str())));
    for (int m = 0; m < 8; ++m) {  // April (month 3) .. November (month 10)
      r[STADIUM_WIND_SPEED + 3 + m] = static_cast<u8>(speeds[m]);
      r[STADIUM_WIND_DIRECTION + 3 + m] = static_cast<u8>(dirs[m]);
    }
    for (int k = 0; k < 8; ++k) {
      WriteLE16(r + STADIUM_FENCES + 2 * k, static_cast<u16>(std::lround(park.fences[k])));
      r[STADIUM_WALLS + k] = static_cast<u8>(std::lround(park.walls[k]));
    }
    WriteLEF32(r + STADIUM_CENTRE_DEPTH, park.centreFieldDepth);
    for (u32 row = 0; row < STADIUM_OUTFIELD_ROWS; ++row) {
      for (int i = 0; i < 3; ++i) {
        u8* g = r + STADIUM_OUTFIELD + row * STADIUM_OUTFIELD_ROW_SIZE + 4 * i;
        WriteLE16(g, static_cast<u16>(park.outfield[i].distance + kRowShift[row]));
        g[2] = static_cast<u8>(park.outfield[i].angle);
      }
    }
  }
  for (i32 i = 0; i < kRows; ++i) {
    if (!seen[i]) {
      *error = "no ballpark row " + std::to_string(i);
      return false;
    }
  }
  out->assign(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(out->data(), STADIUM_RECORD_SIZE);
  WriteLE32(out->data() + 4, 1);
  WriteLE32(out->data() + STATS_FILE_COUNT_OFFSET, kRows);
  out->insert(out->end(), rows.begin(), rows.end());
  return true;
}
