#include "leaguegen.h"
#include "lineupgen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "league/teamdb.h"

namespace {

// splitmix64: the builder's own generator (host tool, not game randomness).
struct Gen {
  u64 s;
  u64 Next() {
    u64 z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  i32 Range(i32 lo, i32 hi) { return lo + static_cast<i32>(Next() % static_cast<u64>(hi - lo + 1)); }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  bool Chance(double p) { return Unit() < p; }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

struct Club {
  i32 index;
  char league, division, zone;
  std::string name, abbr, shortText;
  i32 park;
};

struct Params {
  u64 seed = 1;
  i32 teamGames = 81, pitchers = 12, batters = 13, minors = 15, freeAgents = 60, firstId = 1;
};

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void SetB(PlayerRecord& r, u32 at, i32 v) { r.bytes[at] = static_cast<u8>(v); }
void SetW(PlayerRecord& r, u32 at, i32 v) { WriteLE16(r.bytes + at, static_cast<u16>(v)); }
i32 GetB(const PlayerRecord& r, u32 at) { return static_cast<i8>(r.bytes[at]); }
i32 GetW(const PlayerRecord& r, u32 at) { return static_cast<i16>(ReadLE16(r.bytes + at)); }
void SetText(u8* at, u32 size, const std::string& s) {
  std::memset(at, 0, size);
  std::memcpy(at, s.data(), std::min<size_t>(s.size(), size - 1));
}

// A player being made: his record and what the season generation needs.
struct Maker {
  Gen& g;
  const Params& p;
  const std::vector<std::string>& first;
  const std::vector<std::string>& last;
  i32 nextId;

  i32 Rating(i32 base, i32 spread) { return Clamp(base + g.Range(-spread, spread), 1, 99); }

  PlayerRecord Make(i32 position, i32 team, bool majors, i32 base) {
    PlayerRecord r{};
    const bool pitcher = position == 1;
    SetB(r, PR_POSITION, position);
    char number[3];
    std::snprintf(number, sizeof number, "%02d", g.Range(1, 99));
    r.bytes[PR_UNIFORM] = static_cast<u8>(number[0]);
    r.bytes[PR_UNIFORM + 1] = static_cast<u8>(number[1]);
    std::string name = first[g.Next() % first.size()] + " " + last[g.Next() % last.size()];
    SetText(r.bytes + PR_NAME, 24, name.substr(0, 23));
    const bool lefty = g.Chance(pitcher ? 0.3 : 0.25);
    r.bytes[PR_THROWS] = lefty ? 'L' : 'R';
    r.bytes[PR_BATS] = pitcher ? (lefty ? 'L' : 'R') : (g.Chance(0.12) ? 'S' : (g.Chance(0.3) ? 'L' : 'R'));
    const i32 age = majors ? g.Range(22, 37) : g.Range(19, 27);
    SetB(r, PR_AGE, age);
    SetB(r, PR_HEIGHT, g.Range(68, 79));
    SetW(r, PR_PHYSICAL_MEASURE, g.Range(165, 245));
    SetB(r, PR_TEAM, team);
    SetB(r, PR_MAJOR_ROSTER, majors ? 1 : 0);
    SetW(r, PR_PLAYER_ID, nextId++);
    // Hitting.
    const i32 hit = pitcher ? Clamp(base / 3, 5, 40) : base;
    SetB(r, PR_CONTACT_VS_L, Rating(hit, 10));
    SetB(r, PR_CONTACT_VS_R, Rating(hit, 10));
    SetB(r, PR_POWER_VS_L, Rating(hit, 15));
    SetB(r, PR_POWER_VS_R, Rating(hit, 15));
    for (u32 at : {PR_BAT_RATING_2, PR_BAT_RATING_4, PR_BAT_RATING_5, PR_BAT_RATING_6, PR_BUNT_FOR_HIT,
                   PR_STEAL_AGGRESSION, PR_BAT_8_VS_L, PR_BAT_8_VS_R, PR_BAT_9_VS_L, PR_BAT_9_VS_R,
                   PR_BAT_10_VS_L, PR_BAT_10_VS_R, PR_RATING_306, PR_RATING_307, PR_EDITOR_101, PR_EDITOR_118})
      SetB(r, at, Rating(hit, 15));
    for (u32 i = 0; i < 9; ++i) SetB(r, PR_HIT_ZONES + i, g.Range(-2, 2));
    const i32 share = g.Range(20, 60);
    const i32 share2 = g.Range(10, 100 - share - 10);
    SetB(r, PR_COACHED_ATTR_A, share);
    SetB(r, PR_COACHED_ATTR_B, share2);
    SetB(r, PR_COACHED_ATTR_C, 100 - share - share2);
    // Fielding.
    for (u32 at : {PR_FIELD_RATING_0, PR_FIELD_RATING_1, PR_FIELD_RATING_2, PR_FIELD_RATING_3, PR_FIELD_RATING_4,
                   PR_FIELD_RATING_5, PR_FIELD_RATING_6})
      SetB(r, at, Rating(base, 15));
    for (i32 pos = 2; pos <= 9; ++pos) {
      i32 prof = pos == position ? g.Range(88, 100) : g.Range(0, 45);
      if (!pitcher && pos >= 7 && position >= 7 && pos != position) prof = g.Range(55, 85);
      if (!pitcher && pos >= 4 && pos <= 6 && position >= 4 && position <= 6 && pos != position) prof = g.Range(45, 80);
      SetB(r, PR_PROFICIENCY + static_cast<u32>(pos - 2), prof);
    }
    // Pitching.
    const i32 arm = pitcher ? base : Clamp(base / 4, 1, 30);
    for (u32 at : {PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4,
                   PR_PITCH_RATING_5, PR_PITCH_RATING_6, PR_PITCH_RATING_7})
      SetB(r, at, Rating(arm, 10));
    SetB(r, PR_WALK_FACTOR, Rating(arm, 10));
    SetB(r, PR_STRIKEOUT_FACTOR, Rating(arm, 10));
    SetB(r, PR_STAMINA, pitcher ? g.Range(35, 95) : g.Range(50, 90));
    static const char* const CODES[] = {"FB", "CB", "SL", "CH", "SI", "SP", "CT", "KN", "SC", "FK"};
    const i32 pitches = pitcher ? g.Range(3, 5) : 1;
    i32 usageLeft = 100;
    std::vector<i32> used;
    for (i32 s = 0; s < pitches; ++s) {
      i32 type = s == 0 ? 0 : g.Range(1, 16);
      while (std::find(used.begin(), used.end(), type) != used.end()) type = g.Range(1, 16);
      used.push_back(type);
      const i32 usage = s == pitches - 1 ? usageLeft : g.Range(10, usageLeft - 10 * (pitches - s - 1));
      usageLeft -= usage;
      SetB(r, PLAYER_PITCH_SLOTS[s][0], type);
      SetB(r, PLAYER_PITCH_SLOTS[s][1], Rating(arm, 15));       // control
      SetB(r, PLAYER_PITCH_SLOTS[s][2], usage);                 // usage percent
      SetB(r, PLAYER_PITCH_SLOTS[s][3], Rating(arm, 15));       // movement
      SetB(r, PLAYER_PITCH_SLOTS[s][4], s == 0 ? g.Range(86, 99) : g.Range(70, 90));  // speed, mph
    }
    const char* code = CODES[used[0] % 10];
    r.bytes[PR_SIGNATURE_PITCH] = static_cast<u8>(code[0]);
    r.bytes[PR_SIGNATURE_PITCH + 1] = static_cast<u8>(code[1]);
    SetB(r, PR_WINDUP_STYLE, g.Range(0, 59));
    SetB(r, PR_ARM_SLOT_STYLE, g.Range(0, 70));
    // Look.
    static const char GROUPS[] = "WLBYA";
    r.bytes[PR_APPEARANCE_GROUP] = static_cast<u8>(GROUPS[g.Range(0, 4)]);
    for (u32 at : {PR_LOOK_SKIN_TONE, PR_LOOK_GLOVE}) r.bytes[at] = static_cast<u8>('A' + g.Range(0, 9));
    r.bytes[PR_LOOK_SIZE] = static_cast<u8>('A' + g.Range(0, 2));
    r.bytes[PR_LOOK_BATTING_GLOVES] = static_cast<u8>("LRB"[g.Range(0, 2)]);
    r.bytes[PR_LOOK_GLOVE_STYLE] = static_cast<u8>('A' + g.Range(0, 2));
    r.bytes[PR_LOOK_ELBOW] = 'N';
    r.bytes[PR_LOOK_HIGH_TOPS] = g.Chance(0.2) ? 'Y' : 'N';
    r.bytes[PR_LOOK_MASK] = 'N';
    r.bytes[PR_LOOK_UNDERSHIRT] = static_cast<u8>("XDBCA"[g.Range(0, 4)]);
    r.bytes[PR_LOOK_SOCKS] = static_cast<u8>('A' + g.Range(0, 3));
    r.bytes[PR_LOOK_WRISTBANDS] = static_cast<u8>("LRBXN"[g.Range(0, 4)]);
    r.bytes[PR_LOOK_SHIN_GUARD] = 'X';
    r.bytes[PR_SELECTABLE_HEAD] = 'N';
    r.bytes[PR_BODY_TYPE] = static_cast<u8>("MBHS"[g.Range(0, 3)]);
    // Roster, contract and development.
    SetB(r, PR_OVERALL, Clamp(base + g.Range(-3, 3), 1, 99));
    SetB(r, PR_POTENTIAL, Clamp(base + g.Range(0, 15), 1, 99));
    SetB(r, PR_DEVELOPMENT_GRADE, g.Range(1, 12));
    SetB(r, PR_ARCHETYPE, g.Range(0, 30));
    SetB(r, PR_GROWTH_STOP_AGE, g.Range(26, 30));
    SetB(r, PR_DECLINE_AGE, g.Range(31, 35));
    SetW(r, PR_DEVELOPMENT_POINTS, g.Range(0, 500));
    const i32 salary = majors ? Clamp(base * base / 20 + g.Range(0, 60), 30, 600) : g.Range(5, 30);
    SetW(r, PR_SALARY, team == -1 ? 0 : salary);
    SetB(r, PR_CONTRACT_YEARS, team == -1 ? 0 : g.Range(1, 5));
    SetW(r, PR_WORTH, salary + g.Range(-10, 40));
    WriteLE32(r.bytes + PR_NEXT_SALARY, static_cast<u32>(salary + g.Range(0, 50)));
    SetB(r, PR_PREVIOUS_TEAM, team);
    SetB(r, PR_ENERGY, 100);
    SetB(r, PR_CONFIDENCE, 0);
    SetB(r, PR_BATTING_PROFILE, g.Range(0, 15));
    SetB(r, PR_PITCHING_PROFILE, g.Range(0, 15));
    SetB(r, PR_HIT_LOCATION, g.Range(0, 20));
    for (u32 v = 0; v < 4; ++v) {
      SetW(r, PR_PARTNER + 2 * v, -1);
      SetB(r, PR_PARTNER_SHARE + v, 100);
    }
    SetB(r, PR_GENERATED, 1);
    r.bytes[PR_STAFF_ROLE] = pitcher ? 'R' : ' ';
    r.bytes[PR_PITCHER_TYPE] = pitcher ? 'R' : ' ';
    // Archived seasons before this one.
    const i32 seasons = majors ? Clamp(age - 22 - g.Range(0, 2), 0, 12) : 0;
    SetB(r, PR_ARCHIVED_SEASONS, seasons);
    if (seasons > 0) {
      if (pitcher) {
        const i32 ip = seasons * g.Range(50, 190);
        SetW(r, PR_ARCH_GAMES, seasons * g.Range(25, 60));
        SetW(r, PR_ARCH_SB_OR_INNINGS, ip);
        SetW(r, PR_ARCH_HITS, ip * g.Range(85, 105) / 100);
        SetW(r, PR_ARCH_WALKS, ip * g.Range(25, 45) / 100);
        SetW(r, PR_ARCH_STRIKEOUTS, ip * g.Range(55, 110) / 100);
        SetW(r, PR_ARCH_AB_OR_WINS, ip / 20);
        SetW(r, PR_ARCH_2B_OR_LOSSES, ip / 22);
        SetW(r, PR_ARCH_RUNS_OR_ER, ip * g.Range(30, 55) / 100);
      } else {
        const i32 ab = seasons * g.Range(150, 560);
        SetW(r, PR_ARCH_GAMES, ab / 4);
        SetW(r, PR_ARCH_AB_OR_WINS, ab);
        SetW(r, PR_ARCH_HITS, ab * g.Range(220, 310) / 1000);
        SetW(r, PR_ARCH_WALKS, ab * g.Range(6, 13) / 100);
        SetW(r, PR_ARCH_STRIKEOUTS, ab * g.Range(12, 28) / 100);
        SetW(r, PR_ARCH_2B_OR_LOSSES, ab / 20);
        SetW(r, PR_ARCH_3B_OR_SAVES, ab / 200);
        SetW(r, PR_ARCH_HR_OR_CG, ab * g.Range(1, 6) / 100);
        SetW(r, PR_ARCH_RBI_OR_SHO, ab * g.Range(9, 17) / 100);
        SetW(r, PR_ARCH_RUNS_OR_ER, ab * g.Range(10, 16) / 100);
        SetW(r, PR_ARCH_SB_OR_INNINGS, ab * g.Range(0, 5) / 100);
      }
    }
    return r;
  }

  // A position player's season so far: `share` of his team's games.
  void HitterSeason(PlayerRecord& r, i32 games, double share) {
    const i32 played = Clamp(static_cast<i32>(games * share) - g.Range(0, 5), 0, games);
    if (played == 0) return;
    const i32 ab = static_cast<i32>(played * (share > 0.6 ? g.Range(34, 41) : g.Range(18, 30)) / 10.0);
    const i32 contact = (GetB(r, PR_CONTACT_VS_L) + 3 * GetB(r, PR_CONTACT_VS_R)) / 4;
    const double avg = Clamp(200 + (contact - 40) * 2 + g.Range(-25, 25), 150, 360) / 1000.0;
    const i32 hits = static_cast<i32>(ab * avg);
    const i32 power = (GetB(r, PR_POWER_VS_L) + 3 * GetB(r, PR_POWER_VS_R)) / 4;
    const i32 hr = Clamp(static_cast<i32>(ab * (0.005 + power * 0.0006)), 0, hits / 3);
    const i32 doubles = hits * g.Range(15, 25) / 100;
    const i32 triples = Clamp(hits * g.Range(0, 4) / 100, 0, 20);
    SetW(r, PR_GAMES, played);
    SetW(r, PR_AT_BATS, ab);
    SetW(r, PR_HITS, hits);
    SetW(r, PR_DOUBLES, doubles);
    SetB(r, PR_TRIPLES, triples);
    SetW(r, PR_HOME_RUNS, hr);
    SetW(r, PR_RUNS, hits * g.Range(40, 60) / 100 + hr);
    SetW(r, PR_RBI, hits * g.Range(35, 55) / 100 + hr);
    SetW(r, PR_WALKS, ab * g.Range(6, 13) / 100);
    SetW(r, PR_STRIKEOUTS, ab * g.Range(12, 28) / 100);
    const i32 steal = GetB(r, PR_STEAL_AGGRESSION);
    SetW(r, PR_STOLEN_BASES, played * steal / g.Range(250, 600));
    SetB(r, PR_CAUGHT_STEALING, Clamp(GetW(r, PR_STOLEN_BASES) / 3, 0, 30));
    SetB(r, PR_HIT_BY_PITCH, g.Range(0, played / 12));
    SetB(r, PR_SACRIFICES, g.Range(0, played / 20));
    const i32 abRisp = ab * g.Range(20, 28) / 100;
    SetW(r, PR_AB_RISP, abRisp);
    SetB(r, PR_HITS_RISP, Clamp(static_cast<i32>(abRisp * (avg + g.Range(-30, 30) / 1000.0)), 0, 127));
    const i32 abLoaded = Clamp(ab * g.Range(2, 4) / 100, 0, 40);
    SetB(r, PR_AB_BASES_LOADED, abLoaded);
    SetB(r, PR_HITS_BASES_LOADED, Clamp(static_cast<i32>(abLoaded * avg), 0, abLoaded));
    const i32 abL = ab * g.Range(25, 35) / 100;
    SetW(r, PR_AB_VS_L, abL);
    SetB(r, PR_HITS_VS_L, Clamp(static_cast<i32>(abL * (avg + g.Range(-25, 25) / 1000.0)), 0, 127));
    const i32 pos = GetB(r, PR_POSITION);
    const i32 po = pos == 3 ? played * 8 : pos == 2 ? played * 7 : pos >= 7 ? played * 2 : played * 2;
    const i32 as = (pos >= 4 && pos <= 6) ? played * 3 : pos == 2 ? played / 2 : played / 8;
    SetW(r, PR_PUTOUTS, po);
    SetW(r, PR_ASSISTS, as);
    SetB(r, PR_ERRORS, Clamp((po + as) / g.Range(40, 90), 0, 40));
    SetW(r, PR_AWARD_GAMES, played);
    SetB(r, PR_STREAK, g.Range(0, 12));
  }

  // A pitcher's season so far. Starters take a turn every fifth game.
  void PitcherSeason(PlayerRecord& r, i32 games, char role, i32 rotation) {
    const i32 rating = (GetB(r, PR_PITCH_RATING_0) + 3 * GetB(r, PR_PITCH_RATING_1)) / 4;
    i32 appearances, outs, starts = 0;
    if (role == 'S') {
      starts = games / 5 + (rotation <= games % 5 ? 1 : 0);
      appearances = starts;
      outs = starts * g.Range(15, 20);
    } else if (role == 'R') {
      appearances = g.Range(0, games / 8);
      outs = appearances * g.Range(3, 5);
    } else {
      appearances = games * g.Range(33, 48) / 100;
      outs = appearances * g.Range(3, role == 'L' ? 6 : 4);
    }
    const double era = Clamp(620 - rating * 4 + g.Range(-60, 60), 180, 700) / 100.0;
    const i32 er = static_cast<i32>(era * outs / 27.0);
    const i32 ip = outs / 3;
    const i32 ha = outs * g.Range(27, 37) / 100;
    SetW(r, PR_GAMES, appearances);
    SetB(r, PR_GAMES_PITCHED, appearances);
    SetB(r, PR_GAMES_STARTED, starts);
    SetW(r, PR_INNINGS, ip);
    SetB(r, PR_EXTRA_OUTS, outs % 3);
    SetW(r, PR_EARNED_RUNS, er);
    SetW(r, PR_RUNS_ALLOWED, er + er * g.Range(0, 15) / 100);
    SetW(r, PR_HITS_ALLOWED, ha);
    SetW(r, PR_WALKS_ALLOWED, ip * g.Range(25, 45) / 100);
    SetW(r, PR_STRIKEOUTS_PITCHED, ip * g.Range(55, 115) / 100);
    SetB(r, PR_HOME_RUNS_ALLOWED, Clamp(ip * g.Range(6, 14) / 100, 0, 60));
    SetB(r, PR_DOUBLES_ALLOWED, Clamp(ha * g.Range(15, 22) / 100, 0, 100));
    SetB(r, PR_TRIPLES_ALLOWED, Clamp(ha / 50, 0, 15));
    SetB(r, PR_BATTERS_HIT, g.Range(0, ip / 25 + 1));
    SetW(r, PR_AB_AGAINST, outs + ha - outs / 12);
    if (role == 'S') {
      SetB(r, PR_COMPLETE_GAMES, g.Chance(0.3) ? g.Range(1, 2) : 0);
      SetB(r, PR_SHUTOUTS, GetB(r, PR_COMPLETE_GAMES) > 0 && g.Chance(0.4) ? 1 : 0);
    }
    if (role == 'C') {
      const i32 saves = appearances * g.Range(55, 75) / 100;
      SetB(r, PR_SAVES, saves);
      SetB(r, PR_SAVE_OPPORTUNITIES, saves + g.Range(0, 5));
    } else if (role == 'U') {
      SetB(r, PR_SAVE_OPPORTUNITIES, g.Range(0, 3));
      SetB(r, PR_SAVES, g.Range(0, GetB(r, PR_SAVE_OPPORTUNITIES)));
    }
    SetB(r, PR_PITCH_COUNTER_A, g.Range(0, appearances));
    SetB(r, PR_PITCH_COUNTER_B, g.Range(0, appearances));
    SetW(r, PR_AWARD_GAMES, appearances);
  }
};

void WriteHeader(std::vector<u8>& table, u32 recordSize, u32 count) {
  table.assign(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(table.data(), recordSize);  // words 0 and 1 are not read by the game
  WriteLE32(table.data() + 4, 1);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, count);
}

bool ParseParams(const std::string& text, Params* p, std::string* error) {
  for (const std::string& line : Lines(text)) {
    auto kv = Split(line, '=');
    if (kv.size() != 2) {
      *error = "league.ini: bad line \"" + line + "\"";
      return false;
    }
    const long long v = std::atoll(kv[1].c_str());
    if (kv[0] == "seed") p->seed = static_cast<u64>(v);
    else if (kv[0] == "team_games") p->teamGames = static_cast<i32>(v);
    else if (kv[0] == "roster_pitchers") p->pitchers = static_cast<i32>(v);
    else if (kv[0] == "roster_batters") p->batters = static_cast<i32>(v);
    else if (kv[0] == "minor_players") p->minors = static_cast<i32>(v);
    else if (kv[0] == "free_agents") p->freeAgents = static_cast<i32>(v);
    else if (kv[0] == "first_player_id") p->firstId = static_cast<i32>(v);
    else {
      *error = "league.ini: unknown key \"" + kv[0] + "\"";
      return false;
    }
  }
  if (p->pitchers != 12 || p->batters < 9 || p->teamGames < 1 || p->teamGames > 162) {
    *error = "league.ini: rosters need 12 pitchers, at least 9 batters and 1-162 games";
    return false;
  }
  const i64 total = 30ll * (p->pitchers + p->batters + p->minors) + p->freeAgents;
  if (total > STATS_MAX_PLAYERS || p->minors < 0 || p->freeAgents < 0) {
    *error = "league.ini: more players than the table holds";
    return false;
  }
  return true;
}

bool ParseClubs(const std::string& text, std::vector<Club>* clubs, std::string* error) {
  for (const std::string& line : Lines(text)) {
    auto f = Split(line, '|');
    if (f.size() != 8 || f[1].size() != 1 || f[2].size() != 1 || f[6].size() != 1 || f[3].empty() ||
        f[3].size() > 15 || f[4].size() > 3 || f[5].size() > 4) {
      *error = "clubs.txt: bad line \"" + line + "\"";
      return false;
    }
    Club c{std::atoi(f[0].c_str()), f[1][0], f[2][0], f[6][0], f[3], f[4], f[5], std::atoi(f[7].c_str())};
    if (c.index != static_cast<i32>(clubs->size())) {
      *error = "clubs.txt: clubs must be listed by index from 0";
      return false;
    }
    clubs->push_back(c);
  }
  if (clubs->size() != STATS_TEAM_COUNT) {
    *error = "clubs.txt: the league has 30 clubs";
    return false;
  }
  return true;
}

// Adds a player's counters into his team's season totals.
void AddToTeam(u8* t, const PlayerRecord& r) {
  auto add = [&](u32 at, i32 v) { WriteLE16(t + at, static_cast<u16>(static_cast<i16>(ReadLE16(t + at)) + v)); };
  add(166, GetW(r, PR_DOUBLES));
  add(168, GetB(r, PR_TRIPLES));
  add(314, GetW(r, PR_AT_BATS));
  add(174, GetB(r, PR_AB_BASES_LOADED));
  add(176, GetW(r, PR_AB_RISP));
  add(178, GetW(r, PR_WALKS) * (r.bytes[PR_POSITION] == 1 ? 0 : 1));
  add(180, GetB(r, PR_CAUGHT_STEALING));
  add(182, GetB(r, PR_HIT_BY_PITCH));
  add(184, GetB(r, PR_HITS_BASES_LOADED));
  add(186, GetB(r, PR_HITS_RISP));
  add(188, GetB(r, PR_HITS_VS_L));
  add(170, GetW(r, PR_AB_VS_L));
  add(194, GetW(r, PR_RBI));
  add(196, GetB(r, PR_SACRIFICES));
  add(198, GetW(r, PR_STOLEN_BASES));
  add(200, GetW(r, PR_STRIKEOUTS));
  add(312, GetW(r, PR_RUNS));
  add(316, GetW(r, PR_HITS));
  add(318, GetW(r, PR_HOME_RUNS));
  add(130, GetB(r, PR_DOUBLES_ALLOWED));
  add(132, GetB(r, PR_TRIPLES_ALLOWED));
  add(134, GetW(r, PR_AB_AGAINST));
  add(136, GetW(r, PR_WALKS_ALLOWED));
  add(138, GetB(r, PR_COMPLETE_GAMES));
  add(142, GetW(r, PR_EARNED_RUNS));
  add(144, GetB(r, PR_GAMES_PITCHED));
  add(146, GetW(r, PR_HITS_ALLOWED));
  add(148, GetB(r, PR_HOME_RUNS_ALLOWED));
  add(154, GetW(r, PR_RUNS_ALLOWED));
  add(158, GetB(r, PR_SHUTOUTS));
  add(160, GetW(r, PR_STRIKEOUTS_PITCHED));
  add(162, GetB(r, PR_SAVES));
  add(164, GetB(r, PR_SAVE_OPPORTUNITIES));
  add(10, GetW(r, PR_ASSISTS));
  add(12, GetB(r, PR_ERRORS));
  add(14, GetW(r, PR_PUTOUTS));
  const i32 outs = static_cast<i16>(ReadLE16(t + 150)) * 3 + t[152] + GetW(r, PR_INNINGS) * 3 + GetB(r, PR_EXTRA_OUTS);
  WriteLE16(t + 150, static_cast<u16>(outs / 3));
  t[152] = static_cast<u8>(outs % 3);
}

}  // namespace

bool LeagueGen_ReadSources(const std::string& dir, LeagueSources* out, std::string* error) {
  auto read = [&](const char* name, std::string* text) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in) {
      *error = std::string("cannot read ") + dir + "/" + name;
      return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
  };
  return read("first_names.txt", &out->firstNames) && read("last_names.txt", &out->lastNames) &&
         read("clubs.txt", &out->clubs) && read("league.ini", &out->params) &&
         read("namedb_first.txt", &out->nameDbFirst) && read("namedb_last.txt", &out->nameDbLast);
}

bool LeagueGen_Build(const LeagueSources& sources, LeagueTables* out, std::string* error) {
  Params p;
  std::vector<Club> clubs;
  if (!ParseParams(sources.params, &p, error) || !ParseClubs(sources.clubs, &clubs, error)) return false;
  const std::vector<std::string> first = Lines(sources.firstNames), last = Lines(sources.lastNames);
  if (first.empty() || last.empty()) {
    *error = "the name lists are empty";
    return false;
  }
  // "First Last" must fit the record's 23 characters.
  size_t longestFirst = 0, longestLast = 0;
  for (const std::string& n : first) longestFirst = std::max(longestFirst, n.size());
  for (const std::string& n : last) longestLast = std::max(longestLast, n.size());
  if (longestFirst + 1 + longestLast > 23) {
    *error = "a first and a last name together exceed 23 characters";
    return false;
  }
  Gen g{p.seed};
  Maker m{g, p, first, last, p.firstId};
  std::vector<PlayerRecord> players;

  WriteHeader(out->teams, TEAM_RECORD_SIZE, STATS_TEAM_COUNT);
  out->teams.resize(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  static const i32 BATTER_POSITIONS[] = {2, 3, 4, 5, 6, 7, 8, 9, 3, 2, 4, 6, 7, 8, 5, 9};
  static const char ROLES[12] = {'S', 'S', 'S', 'S', 'S', 'L', 'M', 'M', 'U', 'U', 'C', 'R'};
  for (const Club& c : clubs) {
    u8* t = out->teams.data() + STATS_FILE_HEADER_SIZE + static_cast<u32>(c.index) * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(c.index);
    SetText(t + TR_SHORT_TEXT, 5, c.shortText);
    t[TR_LEAGUE] = static_cast<u8>(c.league);
    t[TR_DIVISION] = static_cast<u8>(c.division);
    t[TR_BALLPARK] = static_cast<u8>(c.park);
    WriteLEF32(t + TR_CASH, static_cast<f32>(g.Range(15, 60)) * 1.0e6f);
    WriteLE16(t + TR_BUDGET, static_cast<u16>(g.Range(800, 2000)));
    SetText(t + TR_NAME, 16, c.name);
    t[TR_NEXT_ROTATION] = 1;
    t[TR_ROTATION_SIZE] = 5;
    SetText(t + TR_ABBREVIATION, 4, c.abbr);
    t[TR_TIME_ZONE] = static_cast<u8>(c.zone);
    WriteLE16(t + TR_GAMES, static_cast<u16>(p.teamGames));

    const i32 teamBase = g.Range(48, 68);
    const size_t firstOfTeam = players.size();
    i32 hitSum = 0, pitchSum = 0;
    for (i32 i = 0; i < p.pitchers; ++i) {
      PlayerRecord r = m.Make(1, c.index, true, Clamp(teamBase + g.Range(-12, 18), 30, 95));
      const char role = ROLES[i];
      r.bytes[PR_STAFF_ROLE] = static_cast<u8>(role);
      r.bytes[PR_PITCHER_TYPE] = static_cast<u8>(role == 'S' ? 'S' : role == 'C' ? 'C' : 'R');
      SetB(r, PR_ROTATION_SLOT, role == 'S' ? i + 1 : 0);
      SetB(r, PR_STAMINA, role == 'S' ? g.Range(70, 95) : g.Range(30, 60));
      m.PitcherSeason(r, p.teamGames, role, i + 1);
      pitchSum += GetB(r, PR_OVERALL);
      players.push_back(r);
    }
    for (i32 i = 0; i < p.batters; ++i) {
      const i32 pos = BATTER_POSITIONS[i % 16];
      PlayerRecord r = m.Make(pos, c.index, true, Clamp(teamBase + g.Range(-12, 18), 30, 95));
      const bool starter = i < 9;
      if (starter) {
        // Batting orders 1-9 and positions in all four lineup variants;
        // the ninth starter is the designated hitter (10) where one bats.
        const i32 order = i + 1;
        for (u32 at : {PR_ORDER_NODH_VS_L, PR_ORDER_NODH_VS_R, PR_ORDER_DH_VS_L, PR_ORDER_DH_VS_R})
          SetB(r, at, i < 8 || at == PR_ORDER_DH_VS_L || at == PR_ORDER_DH_VS_R ? order : 0);
        for (u32 at : {PR_POS_NODH_VS_L, PR_POS_NODH_VS_R}) SetB(r, at, i < 8 ? pos : 0);
        for (u32 at : {PR_POS_DH_VS_L, PR_POS_DH_VS_R}) SetB(r, at, i < 8 ? pos : 10);
      }
      m.HitterSeason(r, p.teamGames, starter ? 0.95 : 0.4);
      if (!starter && g.Chance(0.15)) {  // a few bench players are hurt
        SetB(r, PR_INJURY_DAYS, g.Range(3, 30));
        SetB(r, PR_INJURY_KIND, g.Range(1, 20));
      }
      hitSum += GetB(r, PR_OVERALL);
      players.push_back(r);
    }
    for (i32 i = 0; i < p.minors; ++i) {
      const i32 pos = i % 2 == 0 ? 1 : BATTER_POSITIONS[(i / 2) % 8];
      PlayerRecord r = m.Make(pos, c.index, false, Clamp(teamBase - 15 + g.Range(-10, 12), 20, 80));
      if (pos == 1) {
        r.bytes[PR_STAFF_ROLE] = 'R';
        r.bytes[PR_PITCHER_TYPE] = g.Chance(0.4) ? 'S' : 'R';
      }
      players.push_back(r);
    }
    t[TR_HITTING_RATING] = static_cast<u8>(hitSum / p.batters);
    t[TR_PITCHING_RATING] = static_cast<u8>(pitchSum / p.pitchers);

    // Decisions: the team's wins and losses shared among its pitchers,
    // starters first.
    const i32 wins = g.Range(p.teamGames * 35 / 100, p.teamGames * 65 / 100);
    const i32 losses = p.teamGames - wins;
    auto share = [&](i32 total, u32 at) {
      for (i32 k = 0; k < total; ++k) {
        const i32 who = g.Chance(0.75) ? g.Range(0, 4) : g.Range(5, 10);
        PlayerRecord& r = players[firstOfTeam + static_cast<size_t>(who)];
        SetB(r, at, GetB(r, at) + 1);
      }
    };
    share(wins, PR_WINS);
    share(losses, PR_LOSSES);
    WriteLE16(t + 202, static_cast<u16>(wins));
    WriteLE16(t + 192, static_cast<u16>(losses));
    const i32 homeWins = g.Range(wins * 4 / 10, wins * 6 / 10);
    WriteLE16(t + 208, static_cast<u16>(homeWins));
    WriteLE16(t + 210, static_cast<u16>(Clamp(p.teamGames / 2 - homeWins, 0, losses)));
    WriteLE32(t + 88, static_cast<u32>(g.Next()));
    WriteLE16(t + 294, static_cast<u16>(g.Range(-4, 4)));
    for (size_t k = firstOfTeam; k < players.size(); ++k) AddToTeam(t, players[k]);
    // The season's injuries, finances and trades so far.
    i32 injuries = 0;
    for (size_t k = firstOfTeam; k < players.size(); ++k) injuries += GetB(players[k], PR_INJURY_DAYS) > 0 ? 1 : 0;
    WriteLE16(t + TR_INJURIES, static_cast<u16>(injuries));
    const f32 income = static_cast<f32>(g.Range(30, 90)) * 1.0e6f;
    WriteLEF32(t + TR_INCOME, income);
    WriteLEF32(t + TR_SPENDING, income * static_cast<f32>(g.Range(80, 110)) / 100.0f);
    WriteLEF32(t + TR_CASH_2, ReadLEF32(t + TR_CASH));
  }
  for (i32 i = 0; i < p.freeAgents; ++i) {
    const i32 pos = i % 3 == 0 ? 1 : BATTER_POSITIONS[i % 8];
    PlayerRecord r = m.Make(pos, -1, false, g.Range(25, 60));
    if (pos == 1) r.bytes[PR_PITCHER_TYPE] = 'R';
    players.push_back(r);
  }

  WriteHeader(out->players, PLAYER_RECORD_SIZE, static_cast<u32>(players.size()));
  for (const PlayerRecord& r : players) out->players.insert(out->players.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
  LineupGen_AssignLineups(&out->players, &out->teams);
  LeagueGen_BuildSpecialTeams(out->players, &out->specialTeams);
  return LeagueGen_BuildNameFile(sources.nameDbFirst, &out->firstNames, error) &&
         LeagueGen_BuildNameFile(sources.nameDbLast, &out->lastNames, error);
}
