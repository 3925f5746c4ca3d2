// The league builder's name files of STATS\NAMES.dir and the special-teams
// table, both derived from the authored sources and the built league.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "franchise/payroll.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "leaguegen.h"
#include "roster/rating.h"

namespace {

constexpr u32 NAME_ROW_SIZE = 20;
constexpr u32 NAME_BYTES = 16;
constexpr u32 SPECIAL_ROW_SIZE = 16;

void Header(std::vector<u8>* table, u32 recordSize, u32 count) {
  table->assign(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(table->data(), recordSize);
  WriteLE32(table->data() + 4, 1);
  WriteLE32(table->data() + STATS_FILE_COUNT_OFFSET, count);
}

struct Candidate {
  const PlayerRecord* r;
  i32 overall;
};

}  // namespace

bool LeagueGen_BuildNameFile(const std::string& text, std::vector<u8>* out, std::string* error) {
  std::vector<std::pair<std::string, double>> rows;
  double total = 0.0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t bar = line.find('|');
    const std::string name = line.substr(0, bar);
    const double count = bar == std::string::npos ? 0.0 : std::atof(line.c_str() + bar + 1);
    if (name.empty() || name.size() > NAME_BYTES || count <= 0.0) {
      *error = "bad name line: " + line;
      return false;
    }
    rows.emplace_back(name, count);
    total += count;
  }
  if (rows.empty()) {
    *error = "a name list is empty";
    return false;
  }
  Header(out, NAME_ROW_SIZE, static_cast<u32>(rows.size()));
  for (const auto& [name, count] : rows) {
    u8 row[NAME_ROW_SIZE] = {};
    std::memcpy(row, name.data(), name.size());  // 16 characters fill the field: no terminator
    WriteLEF32(row + NAME_BYTES, static_cast<f32>(count / total));
    out->insert(out->end(), row, row + NAME_ROW_SIZE);
  }
  return true;
}

// A special team takes the best healthy major-leaguers of its clubs: five
// starters (rotation 1-5; the pitchers with the most stamina make up a
// short rotation), seven relievers (the best the closer), the best batter
// at each field position 2-9 (the best fielder there when the clubs have
// nobody of that position), the best remaining batter as the designated
// hitter and four more on the bench. Batting orders go by overall: the
// designated hitter's lineups bat the nine 1-9, the others the eight
// fielders 1-8, with the pitcher ninth.
bool LeagueGen_BuildSpecialTeams(const std::vector<u8>& players, const std::vector<SpecialTeamDraw>& draws,
                                 std::vector<u8>* out, std::string* error) {
  const u32 count = StatsFile_GetCount(players.data());
  auto record = [&](u32 i) {
    return reinterpret_cast<const PlayerRecord*>(players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
  };
  auto byOverall = [](std::vector<Candidate>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Candidate& a, const Candidate& b) { return a.overall > b.overall; });
  };
  std::vector<u8> rows;
  u32 rowCount = 0;
  for (const SpecialTeamDraw& draw : draws) {
    std::vector<Candidate> starters, relievers, batters;
    for (u32 i = 0; i < count; ++i) {
      const PlayerRecord* r = record(i);
      const i32 team = PR_GetI8(r, PR_TEAM);
      if (std::find(draw.clubs.begin(), draw.clubs.end(), team) == draw.clubs.end()) continue;
      if (PR_GetI8(r, PR_MAJOR_ROSTER) <= 0 || PR_GetI8(r, PR_DL_DAYS) > 0 || PR_GetI8(r, PR_INJURY_DAYS) > 0) continue;
      const Candidate c{r, PR_GetI8(r, PR_OVERALL)};
      if (!PR_IsPitcher(r)) batters.push_back(c);
      else if (PR_GetChar(r, PR_STAFF_ROLE) == 'S') starters.push_back(c);
      else relievers.push_back(c);
    }
    byOverall(starters);
    byOverall(relievers);
    byOverall(batters);
    // Too few starters: the relievers with the most stamina fill the rotation.
    if (starters.size() < 5) {
      std::stable_sort(relievers.begin(), relievers.end(), [](const Candidate& a, const Candidate& b) {
        return PR_GetI8(a.r, PR_STAMINA) > PR_GetI8(b.r, PR_STAMINA);
      });
      while (starters.size() < 5 && !relievers.empty()) {
        starters.push_back(relievers.front());
        relievers.erase(relievers.begin());
      }
      byOverall(relievers);
    }
    if (starters.size() < 5 || batters.size() < 9) {
      *error = "special team " + std::to_string(draw.team) + ": its clubs have too few healthy players for a roster";
      return false;
    }
    struct Row {
      const PlayerRecord* r;
      i32 order, noDhOrder, position;  // batting orders with and without a designated hitter; 0 none
      bool dh;
      char role;
      i32 rotation;
    };
    std::vector<Row> team;
    for (size_t i = 0; i < 5; ++i) team.push_back({starters[i].r, 0, 0, 0, false, 'S', static_cast<i32>(i) + 1});
    static const char RELIEF[7] = {'C', 'U', 'U', 'M', 'M', 'L', 'R'};
    for (size_t i = 0; i < relievers.size() && i < 7; ++i)
      team.push_back({relievers[i].r, 0, 0, 0, false, RELIEF[i], 0});
    std::vector<bool> taken(batters.size(), false);
    size_t at[10] = {};  // the batter at each field position 2-9
    for (i32 position = 2; position <= 9; ++position) {
      at[position] = batters.size();
      for (size_t i = 0; i < batters.size(); ++i) {
        if (!taken[i] && PR_GetI8(batters[i].r, PR_POSITION) == position) {
          taken[i] = true;
          at[position] = i;
          break;
        }
      }
    }
    for (i32 position = 2; position <= 9; ++position) {
      if (at[position] != batters.size()) continue;
      const u32 proficiency = PR_PROFICIENCY + static_cast<u32>(position - 2);
      size_t best = batters.size();
      for (size_t i = 0; i < batters.size(); ++i) {
        if (taken[i]) continue;
        if (best == batters.size() || PR_GetI8(batters[i].r, proficiency) > PR_GetI8(batters[best].r, proficiency))
          best = i;
      }
      taken[best] = true;  // nine batters or more: one is left
      at[position] = best;
    }
    std::vector<Row> lineup;
    for (i32 position = 2; position <= 9; ++position)
      lineup.push_back({batters[at[position]].r, 0, 0, position, false, 0, 0});
    i32 bench = 0;
    for (size_t i = 0; i < batters.size() && bench < 5; ++i) {
      if (taken[i]) continue;
      taken[i] = true;
      lineup.push_back({batters[i].r, 0, 0, 0, bench == 0, 0, 0});  // the first of them is the designated hitter
      ++bench;
    }
    // Batting orders by overall: the designated hitter's lineups over the
    // nine who bat there, the others over the eight fielders.
    std::vector<size_t> hitters;
    for (size_t i = 0; i < lineup.size(); ++i)
      if (lineup[i].position != 0 || lineup[i].dh) hitters.push_back(i);
    std::stable_sort(hitters.begin(), hitters.end(), [&](size_t a, size_t b) {
      return PR_GetI8(lineup[a].r, PR_OVERALL) > PR_GetI8(lineup[b].r, PR_OVERALL);
    });
    i32 fielders = 0;
    for (size_t n = 0; n < hitters.size(); ++n) {
      Row& hitter = lineup[hitters[n]];
      hitter.order = static_cast<i32>(n) + 1;
      if (!hitter.dh) hitter.noDhOrder = ++fielders;
    }
    team.insert(team.end(), lineup.begin(), lineup.end());
    for (const Row& r : team) {
      u8 row[SPECIAL_ROW_SIZE] = {};
      WriteLE16(row, static_cast<u16>(PR_GetI16(r.r, PR_PLAYER_ID)));
      row[2] = static_cast<u8>(draw.team);
      const i32 dhPosition = r.dh ? 10 : r.position;
      row[4] = static_cast<u8>(r.noDhOrder); // no DH, against left-handers
      row[5] = static_cast<u8>(r.position);
      row[6] = static_cast<u8>(r.order);     // DH, against left-handers
      row[7] = static_cast<u8>(dhPosition);
      row[8] = static_cast<u8>(r.noDhOrder); // no DH, against right-handers
      row[9] = static_cast<u8>(r.position);
      row[10] = static_cast<u8>(r.order);    // DH, against right-handers
      row[11] = static_cast<u8>(dhPosition);
      row[12] = static_cast<u8>(r.role ? r.role : PR_GetChar(r.r, PR_STAFF_ROLE));
      row[13] = static_cast<u8>(r.rotation);
      rows.insert(rows.end(), row, row + SPECIAL_ROW_SIZE);
      ++rowCount;
    }
  }
  Header(out, SPECIAL_ROW_SIZE, rowCount);
  out->insert(out->end(), rows.begin(), rows.end());
  return true;
}

std::string LeagueGen_SpokenNames(const std::vector<u8>& players) {
  std::string out;
  const u32 count = StatsFile_GetCount(players.data());
  for (u32 i = 0; i < count; ++i) {
    const u8* r = players.data() + STATS_FILE_HEADER_SIZE + static_cast<size_t>(i) * PLAYER_RECORD_SIZE;
    if (static_cast<i8>(r[PR_TEAM]) == LEAGUE_SPARE_TEAM) continue;  // nobody plays as a spare record
    const char* name = reinterpret_cast<const char*>(r + PR_NAME);
    out += std::to_string(static_cast<i16>(ReadLE16(r + PR_PLAYER_ID))) + ' ' +
           std::string(name, strnlen(name, 24)) + '\n';
  }
  return out;
}

void LeagueGen_AppendSpareRecords(std::vector<u8>* players, i32 count) {
  if (count <= 0 || players->size() < STATS_FILE_HEADER_SIZE) return;
  PlayerRecord r{};
  PR_SetI8(&r, PR_TEAM, LEAGUE_SPARE_TEAM);
  PR_SetI8(&r, PR_PREVIOUS_TEAM, LEAGUE_SPARE_TEAM);
  PR_SetI8(&r, PR_POSITION, 2);
  r.bytes[PR_UNIFORM] = '0';
  r.bytes[PR_THROWS] = 'R';
  r.bytes[PR_BATS] = 'R';
  PR_SetI8(&r, PR_HEIGHT, 72);
  PR_SetI16(&r, PR_PHYSICAL_MEASURE, 185);
  r.bytes[PR_BODY_TYPE] = 'M';
  PR_SetI8(&r, PR_AGE, 25);
  // Plain average ratings: every rating the editor's pages show.
  static constexpr u16 kRatings[] = {
      PR_CONTACT_VS_L, PR_CONTACT_VS_R, PR_BAT_8_VS_L, PR_BAT_8_VS_R, PR_BAT_9_VS_L, PR_BAT_9_VS_R, PR_BAT_10_VS_L,
      PR_BAT_10_VS_R, PR_FIELD_RATING_1, PR_FIELD_RATING_2, PR_FIELD_RATING_5, PR_FIELD_RATING_3, PR_FIELD_RATING_6,
      PR_RATING_307, PR_RATING_306, PR_BAT_RATING_2, PR_BAT_RATING_4, PR_STEAL_AGGRESSION, PR_BAT_RATING_6,
      PR_BUNT_FOR_HIT, PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_2, PR_PITCH_RATING_3,
      PR_PITCH_RATING_4, PR_PITCH_RATING_5, PR_PITCH_RATING_6, PR_PITCH_RATING_7, PR_POWER_VS_L, PR_POWER_VS_R,
      PR_FIELD_RATING_0, PR_FIELD_RATING_4, PR_EDITOR_118, PR_EDITOR_101};
  for (u16 at : kRatings) PR_SetI8(&r, at, 50);
  for (u32 i = 0; i < 8; ++i) PR_SetI8(&r, PR_PROFICIENCY + i, 50);
  PR_SetI8(&r, PR_POTENTIAL, 50);
  PR_SetI8(&r, PR_DEVELOPMENT_GRADE, 6);
  PR_SetI8(&r, PR_STAMINA, 70);
  PR_SetI8(&r, PR_ENERGY, 100);
  PR_SetI8(&r, PR_GROWTH_STOP_AGE, 28);
  PR_SetI8(&r, PR_DECLINE_AGE, 32);
  PR_SetI8(&r, PR_INJURY_PRONE_0, 15);
  PR_SetI8(&r, PR_INJURY_PRONE_1, 15);
  // A fastball alone: the other four pitch slots empty.
  for (u32 s = 0; s < 5; ++s) PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][0], s == 0 ? 0 : 255);
  PR_SetI8(&r, PR_PITCH0_ATTR1, 50);
  PR_SetI8(&r, PR_PITCH0_ATTR3, 50);
  PR_SetI8(&r, PR_PITCH0_ATTR4, 80);
  PR_SetI8(&r, PR_PITCH0_ATTR2, 100);
  r.bytes[PR_STAFF_ROLE] = 'L';
  r.bytes[PR_PITCHER_TYPE] = 'L';
  // The looks of a new player; a generic head (no real-player assets).
  r.bytes[PR_APPEARANCE_GROUP] = 'W';
  r.bytes[PR_SELECTABLE_HEAD] = 'Y';
  PR_SetI8(&r, PR_GENERATED, 1);
  PR_SetI8(&r, PR_BATTING_STANCE, 49);
  PR_SetI8(&r, PR_WINDUP_STYLE, 31);
  const char looks[] = "AKALANNN";
  for (u32 i = 0; i < 8; ++i) r.bytes[PR_LOOK_SKIN_TONE + i] = static_cast<u8>(looks[i]);
  r.bytes[PR_LOOK_UNDERSHIRT] = 'A';
  r.bytes[PR_LOOK_SOCKS] = 'A';
  r.bytes[PR_LOOK_WRISTBANDS] = 'X';
  r.bytes[PR_LOOK_SHIN_GUARD] = 'X';
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI16(&r, PR_PARTNER + 2 * v, -1);
    PR_SetI8(&r, PR_PARTNER_SHARE + v, 100);
  }
  std::memcpy(r.bytes + PR_NAME, "New Player", 10);
  Rating_RecomputeOverall(&r);
  // What such a player is worth by the finances' formula (no salary).
  PR_SetI16(&r, PR_WORTH, static_cast<i32>(Payroll_ComputeHitterWorth(&r)));
  for (i32 i = 0; i < count; ++i) {
    PR_SetI16(&r, PR_PLAYER_ID, LEAGUE_SPARE_FIRST_ID + i);
    players->insert(players->end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
  }
  WriteLE32(players->data() + STATS_FILE_COUNT_OFFSET, StatsFile_GetCount(players->data()) + static_cast<u32>(count));
}
