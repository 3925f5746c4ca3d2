#include "leaguegen.h"
#include "injurygen.h"
#include "lineupgen.h"
#include "simtablegen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "franchise/payroll.h"
#include "leaguegen_local.h"
#include "roster/playergen.h"
#include "roster/playergen_local.h"
#include "roster/progress.h"
#include "roster/progress_local.h"
#include "roster/rating.h"
#include "roster/team_rating.h"

namespace {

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
  std::string draw;  // special teams: league, division and zone letters of the clubs drawn from
  std::string city;  // clubs: the home city
};

struct Params {
  u64 seed = 1;
  i32 teamGames = 81, pitchers = 12, batters = 13, minors = 15, freeAgents = 60, firstId = 1;
  i32 spares = 0;  // spare records (team -2) after the league's players
  i32 ballparks = 30;  // ballparks on the disc: a club's park index is taken modulo this
  i32 statsYear = 2003;  // the season the counters belong to; the archived seasons end the year before
  // The quick simulation's terms of every club (TeamRecord 212-227): added
  // to a batter's base hit chance by the side that bats and the side that
  // fields (the home advantage of simulated games).
  f32 simHomeBatting = 0, simHomeFielding = 0, simAwayBatting = 0, simAwayFielding = 0;
};

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void SetB(PlayerRecord& r, u32 at, i32 v) { r.bytes[at] = static_cast<u8>(v); }
void SetW(PlayerRecord& r, u32 at, i32 v) { WriteLE16(r.bytes + at, static_cast<u16>(v)); }
i32 GetB(const PlayerRecord& r, u32 at) { return static_cast<i8>(r.bytes[at]); }
void SetText(u8* at, u32 size, const std::string& s) {
  std::memset(at, 0, size);
  std::memcpy(at, s.data(), std::min<size_t>(s.size(), size - 1));
}

// Pitch types 0-16; the first nine have the two-letter codes a signature
// pitch is written with.
constexpr i32 PITCH_TYPE_COUNT = 17;
constexpr i32 PITCH_CODE_COUNT = 9;
constexpr i32 PITCH_FASTBALL = 0;
constexpr i32 PITCH_KNUCKLE = 5;
constexpr const char* PITCH_CODES[PITCH_CODE_COUNT] = {"FB", "SL", "CU", "CH", "SC", "KN", "SI", "SP", "CT"};

// A pitch's speed range in mph and how far below the pitcher's fastball
// he throws it.
struct PitchSpeed {
  i32 min, max, offFastball;
};
constexpr PitchSpeed PITCH_SPEEDS[PITCH_TYPE_COUNT] = {
    {70, 102, 0},  // fastball
    {60, 95, 8},   // slider
    {60, 90, 13},  // curveball
    {60, 95, 10},  // changeup
    {60, 90, 12},  // screwball
    {55, 80, 14},  // knuckleball
    {80, 95, 3},   // sinker
    {80, 95, 7},   // splitter
    {80, 95, 4},   // cut fastball
    {75, 90, 3},   // two-seam fastball
    {70, 90, 9},   // forkball
    {65, 90, 10},  // power curve
    {60, 90, 13},  // 12-6 curve
    {60, 95, 10},  // circle change
    {60, 95, 12},  // palmball
    {60, 80, 14},  // knuckle curve
    {60, 95, 10},  // slurve
};
static_assert(sizeof(PITCH_SPEEDS) / sizeof(PITCH_SPEEDS[0]) == PITCH_TYPE_COUNT);

// The eleven values of an archived season line, in the order of the
// history entry's fields: where each lies in the entry, its bits (a past
// season is kept within what the game's own archiving could hold), and the
// archived sum of the player record it adds to. Hitter / pitcher meaning.
enum HistoryValue : i32 {
  H_AB_WINS,       // at-bats / wins
  H_HITS,          // hits / hits allowed
  H_STRIKEOUTS,
  H_SB_INNINGS,    // stolen bases / innings pitched
  H_GAMES,         // games / games pitched
  H_WALKS,         // walks / walks allowed
  H_HR_CG,         // home runs / complete games
  H_RBI_SHO,       // runs batted in / shutouts
  H_RUNS_ER,       // runs / earned runs
  H_2B_LOSSES,     // doubles / losses
  H_3B_SAVES,      // triples / saves
  HISTORY_VALUES
};
struct HistorySlot {
  u32 at, bits;
  u32 sum;
};
constexpr HistorySlot HISTORY_SLOTS[HISTORY_VALUES] = {
    {4, 10, PR_ARCH_AB_OR_WINS},   {6, 9, PR_ARCH_HITS},          {8, 9, PR_ARCH_STRIKEOUTS},
    {10, 9, PR_ARCH_SB_OR_INNINGS}, {12, 8, PR_ARCH_GAMES},       {13, 8, PR_ARCH_WALKS},
    {14, 8, PR_ARCH_HR_OR_CG},     {15, 8, PR_ARCH_RBI_OR_SHO},   {16, 8, PR_ARCH_RUNS_OR_ER},
    {17, 7, PR_ARCH_2B_OR_LOSSES}, {18, 7, PR_ARCH_3B_OR_SAVES},
};

// One archived season of a player, as the career files keep it.
struct PastSeason {
  i32 year, team;
  i32 v[HISTORY_VALUES];
};

// Every player's past seasons as career file rows, his id and the
// season's year first; a pitcher's lines go to the pitching file.
void BuildCareerFiles(const std::vector<std::vector<PastSeason>>& past, const std::vector<PlayerRecord>& players,
                      std::vector<u8>* batting, std::vector<u8>* pitching) {
  std::vector<u8> hitRows, pitchRows;
  for (size_t p = 0; p < past.size() && p < players.size(); ++p) {
    const PlayerRecord& r = players[p];
    const bool pitcher = r.bytes[PR_POSITION] == 1;
    for (const PastSeason& l : past[p]) {
      const i32* v = l.v;
      std::vector<u8>& rows = pitcher ? pitchRows : hitRows;
      const size_t at = rows.size();
      rows.resize(at + (pitcher ? CAREER_PITCHING_ROW_SIZE : CAREER_BATTING_ROW_SIZE), 0);
      u8* row = rows.data() + at;
      std::memcpy(row, r.bytes + PR_PLAYER_ID, 2);
      WriteLE16(row + 2, static_cast<u16>(l.year));
      row[4] = static_cast<u8>(l.team);
      if (pitcher) {
        row[5] = static_cast<u8>(v[H_AB_WINS]);
        row[6] = static_cast<u8>(v[H_2B_LOSSES]);
        row[7] = static_cast<u8>(v[H_GAMES]);
        row[8] = static_cast<u8>(v[H_HR_CG]);
        row[9] = static_cast<u8>(v[H_RBI_SHO]);
        row[10] = static_cast<u8>(v[H_3B_SAVES]);
        WriteLE16(row + 12, static_cast<u16>(v[H_SB_INNINGS] * 3));
        WriteLE16(row + 14, static_cast<u16>(v[H_HITS]));
        WriteLE16(row + 16, static_cast<u16>(v[H_RUNS_ER]));
        WriteLE16(row + 18, static_cast<u16>(v[H_WALKS]));
        WriteLE16(row + 20, static_cast<u16>(v[H_STRIKEOUTS]));
      } else {
        WriteLE16(row + 6, static_cast<u16>(v[H_GAMES]));
        WriteLE16(row + 8, static_cast<u16>(v[H_AB_WINS]));
        WriteLE16(row + 10, static_cast<u16>(v[H_RUNS_ER]));
        WriteLE16(row + 12, static_cast<u16>(v[H_HITS]));
        row[14] = static_cast<u8>(v[H_2B_LOSSES]);
        row[15] = static_cast<u8>(v[H_3B_SAVES]);
        row[16] = static_cast<u8>(v[H_HR_CG]);
        WriteLE16(row + 18, static_cast<u16>(v[H_RBI_SHO]));
        WriteLE16(row + 20, static_cast<u16>(v[H_WALKS]));
        WriteLE16(row + 22, static_cast<u16>(v[H_STRIKEOUTS]));
        WriteLE16(row + 24, static_cast<u16>(v[H_SB_INNINGS]));
      }
    }
  }
  *batting = LeagueGen_WriteCareerFile(hitRows, CAREER_BATTING_ROW_SIZE);
  *pitching = LeagueGen_WriteCareerFile(pitchRows, CAREER_PITCHING_ROW_SIZE);
}

// A regular's overall base on average: his club's 48-68 and his own
// -12..+18 (Build), so a regular's contact and power average this less
// their offsets below the base.
constexpr i32 REGULAR_BASE = 61;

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
    // One draw a statement: the order of the two draws must not be left to
    // the compiler (operands of one expression are unsequenced), or the
    // builds of two compilers name the players differently.
    const std::string& lastName = last[g.Next() % last.size()];
    const std::string& firstName = first[g.Next() % first.size()];
    const std::string name = firstName + " " + lastName;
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
    // Contact, and power in both its bytes (the game's batting power is
    // the second pair); one draw each whatever the spread, so the draws
    // that follow stay where they were.
    const i32 contact = pitcher ? hit : hit - CONTACT_BELOW_BASE, contactSpread = pitcher ? 10 : CONTACT_SPREAD;
    const i32 power = pitcher ? hit : hit - POWER_BELOW_BASE, powerSpread = pitcher ? 15 : POWER_SPREAD;
    SetB(r, PR_CONTACT_VS_L, Rating(contact, contactSpread));
    SetB(r, PR_CONTACT_VS_R, Rating(contact, contactSpread));
    SetB(r, PR_POWER_VS_L, Rating(power, powerSpread));
    SetB(r, PR_POWER_VS_R, Rating(power, powerSpread));
    for (u32 at : {PR_BAT_RATING_2, PR_BAT_RATING_4, PR_BAT_RATING_5, PR_BAT_RATING_6, PR_BUNT_FOR_HIT,
                   PR_STEAL_AGGRESSION, PR_BAT_8_VS_L, PR_BAT_8_VS_R, PR_BAT_9_VS_L, PR_BAT_9_VS_R,
                   PR_BAT_10_VS_L, PR_BAT_10_VS_R, PR_RATING_306, PR_RATING_307, PR_EDITOR_101, PR_EDITOR_118}) {
      const bool batPower = at == PR_BAT_10_VS_L || at == PR_BAT_10_VS_R;
      if (batPower)
        SetB(r, at, Rating(power, powerSpread));
      else if (at == PR_BAT_RATING_2 && !pitcher)
        SetB(r, at, Rating(hit + SPEED_ABOVE_BASE, SPEED_SPREAD));
      else
        SetB(r, at, Rating(hit, 15));
    }
    for (u32 i = 0; i < 9; ++i) SetB(r, PR_HIT_ZONES + i, g.Range(-2, 2));
    const i32 share = g.Range(20, 60);
    const i32 share2 = g.Range(10, 100 - share - 10);
    SetB(r, PR_COACHED_ATTR_A, share);
    SetB(r, PR_COACHED_ATTR_B, share2);
    SetB(r, PR_COACHED_ATTR_C, 100 - share - share2);
    // Fielding.
    for (u32 at : {PR_FIELD_RATING_0, PR_FIELD_RATING_1, PR_FIELD_RATING_2, PR_FIELD_RATING_3, PR_FIELD_RATING_4,
                   PR_FIELD_RATING_5, PR_FIELD_RATING_6})
      SetB(r, at, Rating(position < 7 ? base
                         : at == PR_FIELD_RATING_1 ? base - OUTFIELD_RANGE_BELOW_BASE
                         : at == PR_FIELD_RATING_2 ? base - OUTFIELD_ARM_BELOW_BASE
                                                   : base,
                         15));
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
    if (!pitcher) {
      // A position player throws only a fastball and has no signature
      // pitch (the code's two zero bytes); pitchers get their repertoire
      // once their role is known (Repertoire).
      SetB(r, PLAYER_PITCH_SLOTS[0][0], 0);
      SetB(r, PLAYER_PITCH_SLOTS[0][1], Rating(arm, 15));
      SetB(r, PLAYER_PITCH_SLOTS[0][2], 100);
      SetB(r, PLAYER_PITCH_SLOTS[0][3], Rating(arm, 15));
      SetB(r, PLAYER_PITCH_SLOTS[0][4], g.Range(70, 84));
    }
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
    // Roster, contract and development. The overall and the archetype
    // drawn here keep their places in the draws; the formulas' pass after
    // the season sets them (BringOntoTheFormulas).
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
    // The league's own players are the disc's real players: their career
    // rows, portraits and spoken names come with the disc. Only players the
    // game makes (created, generated) carry the flag.
    SetB(r, PR_GENERATED, 0);
    r.bytes[PR_STAFF_ROLE] = pitcher ? 'R' : ' ';
    r.bytes[PR_PITCHER_TYPE] = pitcher ? 'R' : ' ';
    return r;
  }

  // The pitcher's repertoire and signature pitch by kind: starters throw
  // four or five pitches, relievers two or three; a power arm (strikeout
  // factor at least his control) leans on velocity and hard breaking balls,
  // a finesse arm on changes of speed and sink. The signature is one of
  // the nine pitch types 0-8 that have a two-letter code; slot 0 is always
  // the fastball the pitching AI falls back on.
  void Repertoire(PlayerRecord& r, char role) {
    for (const auto& slot : PLAYER_PITCH_SLOTS)
      for (u16 at : slot) SetB(r, at, 0);
    const i32 arm = (GetB(r, PR_PITCH_RATING_0) + 3 * GetB(r, PR_PITCH_RATING_1)) / 4;
    const bool power = GetB(r, PR_STRIKEOUT_FACTOR) >= GetB(r, PR_WALK_FACTOR);
    const bool starter = role == 'S';
    const bool closer = role == 'C';
    // Weights of the signature over pitch types 0-8 (FB SL CU CH SC KN SI SP CT).
    static const i32 SIGNATURE_WEIGHTS[6][PITCH_CODE_COUNT] = {
        {6, 6, 4, 0, 0, 0, 0, 2, 2},  // starter, power
        {0, 0, 5, 6, 1, 1, 4, 0, 3},  // starter, finesse
        {6, 8, 0, 0, 0, 0, 0, 4, 2},  // reliever, power
        {0, 0, 4, 6, 2, 0, 6, 0, 2},  // reliever, finesse
        {8, 4, 0, 0, 0, 0, 0, 6, 2},  // closer, power
        {0, 4, 0, 0, 0, 0, 4, 6, 6},  // closer, finesse
    };
    const i32 kind = (starter ? 0 : closer ? 4 : 2) + (power ? 0 : 1);
    const i32 signature = Pick(SIGNATURE_WEIGHTS[kind], PITCH_CODE_COUNT);
    const bool knuckler = signature == PITCH_KNUCKLE;
    std::vector<i32> types = {PITCH_FASTBALL};
    if (signature != PITCH_FASTBALL) types.push_back(signature);
    const i32 count = knuckler ? 2 : starter ? g.Range(4, 5) : g.Range(2, 3);
    while (static_cast<i32>(types.size()) < count) {
      const i32 type = g.Range(1, PITCH_TYPE_COUNT - 1);
      if (type != PITCH_KNUCKLE && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    const i32 fastball = knuckler ? g.Range(78, 84) : power ? g.Range(92, 99) : g.Range(85, 91);
    // Usage percent: the signature the most used after (or as) the fastball.
    i32 left = 100;
    for (size_t s = 0; s < types.size(); ++s) {
      const i32 type = types[s];
      const bool last = s + 1 == types.size();
      i32 usage;
      if (last) usage = left;
      else if (type == signature) usage = knuckler ? 70 : g.Range(28, 38);
      else if (s == 0) usage = knuckler ? 30 : g.Range(35, 50);
      else usage = g.Range(8, std::max(8, left - 8 * static_cast<i32>(types.size() - s - 1)));
      usage = std::min(usage, left - 5 * static_cast<i32>(types.size() - s - 1));
      left -= usage;
      const PitchSpeed& sp = PITCH_SPEEDS[type];
      SetB(r, PLAYER_PITCH_SLOTS[s][0], type);
      SetB(r, PLAYER_PITCH_SLOTS[s][1], Rating(arm + (type == signature ? 8 : 0), 12));  // control
      SetB(r, PLAYER_PITCH_SLOTS[s][2], usage);
      SetB(r, PLAYER_PITCH_SLOTS[s][3], Rating(arm + (type == signature ? 12 : 0), 12));  // movement
      const i32 mph = type == PITCH_FASTBALL ? fastball : fastball - sp.offFastball + g.Range(-2, 2);
      SetB(r, PLAYER_PITCH_SLOTS[s][4], Clamp(mph, sp.min, sp.max));
    }
    r.bytes[PR_SIGNATURE_PITCH] = static_cast<u8>(PITCH_CODES[signature][0]);
    r.bytes[PR_SIGNATURE_PITCH + 1] = static_cast<u8>(PITCH_CODES[signature][1]);
  }

  i32 Pick(const i32* weights, i32 n) {
    i32 total = 0;
    for (i32 i = 0; i < n; ++i) total += weights[i];
    i32 u = g.Range(0, total - 1);
    for (i32 i = 0; i < n; ++i) {
      if (u < weights[i]) return i;
      u -= weights[i];
    }
    return 0;
  }

  // The seasons a major leaguer played before this one, oldest first, one
  // line each, and their sums in the record's archived fields: the sums
  // are exactly what archiving these lines one by one would have added.
  std::vector<PastSeason> Career(PlayerRecord& r, bool regular, i32 statsYear) {
    std::vector<PastSeason> lines;
    const i32 seasons = Clamp(GetB(r, PR_AGE) - 22 - g.Range(0, 2), 0, 12);
    const bool pitcher = GetB(r, PR_POSITION) == 1;
    const char role = static_cast<char>(r.bytes[PR_STAFF_ROLE]);
    const i32 team = GetB(r, PR_TEAM);
    for (i32 k = 0; k < seasons; ++k) {
      PastSeason l{};
      l.year = statsYear - seasons + k;
      l.team = g.Chance(0.7) ? team : g.Range(0, 29);
      i32* v = l.v;
      if (pitcher) {
        const i32 rating = (GetB(r, PR_PITCH_RATING_0) + 3 * GetB(r, PR_PITCH_RATING_1)) / 4;
        const double era = Clamp(620 - rating * 4 + g.Range(-60, 60), 180, 700) / 100.0;
        i32 ip;
        if (role == 'S') {
          const i32 gs = g.Range(24, 34);
          v[H_GAMES] = gs + g.Range(0, 3);
          ip = gs * g.Range(50, 70) / 10;
          v[H_AB_WINS] = gs * g.Range(25, 55) / 100;
          v[H_2B_LOSSES] = gs * g.Range(20, 45) / 100;
          v[H_HR_CG] = g.Range(0, 4);
          v[H_RBI_SHO] = v[H_HR_CG] > 0 ? g.Range(0, std::min(2, v[H_HR_CG])) : 0;
        } else {
          v[H_GAMES] = role == 'L' ? g.Range(30, 55) : g.Range(40, 75);
          ip = v[H_GAMES] * (role == 'L' ? g.Range(14, 20) : g.Range(9, 13)) / 10;
          v[H_AB_WINS] = g.Range(0, 7);
          v[H_2B_LOSSES] = g.Range(0, 6);
          v[H_3B_SAVES] = role == 'C' ? v[H_GAMES] * g.Range(45, 65) / 100 : g.Range(0, 3);
        }
        v[H_SB_INNINGS] = ip;
        v[H_HITS] = ip * g.Range(85, 105) / 100;
        v[H_WALKS] = ip * g.Range(25, 45) / 100;
        v[H_STRIKEOUTS] = ip * g.Range(55, 110) / 100;
        v[H_RUNS_ER] = static_cast<i32>(era * ip / 9.0);
      } else {
        // Against a regular's average contact and power (his overall base
        // averages REGULAR_BASE): about .245 and a home run in 30 at-bats
        // there, as in a real league.
        const i32 contact = (GetB(r, PR_CONTACT_VS_L) + 3 * GetB(r, PR_CONTACT_VS_R)) / 4 -
                            (REGULAR_BASE - CONTACT_BELOW_BASE);
        const i32 power = (GetB(r, PR_BAT_10_VS_L) + 3 * GetB(r, PR_BAT_10_VS_R)) / 4 - (REGULAR_BASE - POWER_BELOW_BASE);
        const double avg = Clamp(247 + contact * 2 + g.Range(-25, 25), 150, 360) / 1000.0;
        v[H_GAMES] = regular ? g.Range(100, 158) : g.Range(45, 110);
        const i32 ab = v[H_GAMES] * (regular ? g.Range(32, 40) : g.Range(20, 30)) / 10;
        const i32 hits = static_cast<i32>(ab * avg);
        const double hrRate = std::max(0.003, 0.034 + power * 0.0006);
        const i32 hr = Clamp(static_cast<i32>(ab * hrRate * g.Range(80, 120) / 100.0), 0, hits / 3);
        v[H_AB_WINS] = ab;
        v[H_HITS] = hits;
        v[H_HR_CG] = hr;
        v[H_2B_LOSSES] = hits * g.Range(15, 25) / 100;
        v[H_3B_SAVES] = hits * g.Range(0, 4) / 100;
        v[H_RBI_SHO] = hits * g.Range(35, 55) / 100 + hr;
        v[H_RUNS_ER] = hits * g.Range(33, 53) / 100 + hr;
        v[H_WALKS] = ab * g.Range(6, 13) / 100;
        v[H_STRIKEOUTS] = ab * g.Range(17, 33) / 100;
        v[H_SB_INNINGS] = v[H_GAMES] * GetB(r, PR_STEAL_AGGRESSION) / g.Range(250, 600);
      }
      for (i32 i = 0; i < HISTORY_VALUES; ++i) v[i] = Clamp(v[i], 0, (1 << HISTORY_SLOTS[i].bits) - 1);
      // The career files keep these in a signed byte.
      for (i32 i : {H_HR_CG, H_2B_LOSSES, H_3B_SAVES}) v[i] = std::min(v[i], 127);
      if (pitcher)
        for (i32 i : {H_AB_WINS, H_GAMES, H_RBI_SHO}) v[i] = std::min(v[i], 127);
      lines.push_back(l);
    }
    for (i32 i = 0; i < HISTORY_VALUES; ++i) {
      i32 sum = 0;
      for (const PastSeason& l : lines) sum += l.v[i];
      SetW(r, HISTORY_SLOTS[i].sum, sum);
    }
    SetB(r, PR_ARCHIVED_SEASONS, seasons);
    return lines;
  }
};

// The bytes the program's formulas give a meaning and a scale, brought
// onto it with the program's own draws and formulas once the season is
// played (the builder's own ratings, which the season and the played game
// are calibrated on, stay): the archetype by the position's thresholds,
// bytes 96 and 97, byte 307 as the position's generator draws it with 107
// from it, byte 306 from the share 105 (and 105 from 306 again, so the
// editor's rule gives it back unchanged), a pitcher's 220 and 221 from his
// 328 and 329, empty pitch slots -1, and the overall by its formula. The
// franchise generator draws them from the league's seed and is left as it
// was.
void BringOntoTheFormulas(std::vector<PlayerRecord>& players, u64 seed) {
  const RandGen saved = gRandSecond;
  Rand_Seed(&gRandSecond, static_cast<u32>(seed ^ (seed >> 32) ^ 0x0F0A11u));
  for (PlayerRecord& r : players) {
    const i32 position = GetB(r, PR_POSITION);
    const i32 archetype = PlayerGen_ArchetypeFor(position, PlayerGen_DrawPercent());
    SetB(r, PR_ARCHETYPE, archetype);
    PlayerGen_DrawField96(&r, PLAYERGEN_FIELD96_MEAN, PLAYERGEN_FIELD96_SD);
    PlayerGen_DrawField97(&r, PLAYERGEN_FIELD96_MEAN, PLAYERGEN_FIELD96_SD);
    const BodyRow& body = position == 1 ? PLAYERGEN_PITCHER_BODY : PLAYERGEN_HITTER_BODIES[archetype];
    const RatingDraw& d307 = body.draw[BD_307];
    PlayerGen_DrawField307(&r, d307.min, d307.mean, d307.max, d307.sd);
    SetB(r, PR_BAT_RATING_5, static_cast<i32>(static_cast<f32>(GetB(r, PR_RATING_307)) / 5.5f));
    SetB(r, PR_RATING_306, 900 / GetB(r, PR_COACHED_ATTR_A));
    SetB(r, PR_COACHED_ATTR_A, 900 / GetB(r, PR_RATING_306));
    SetB(r, PR_COACHED_ATTR_C, 100 - GetB(r, PR_COACHED_ATTR_A) - GetB(r, PR_COACHED_ATTR_B));
    PlayerGen_DerivePitcherFields(&r);
    SetB(r, PR_HIT_LOCATION,
         SimTableGen_ProfileFor(static_cast<char>(r.bytes[PR_BATS]),
                                (GetB(r, PR_POWER_VS_R) + GetB(r, PR_POWER_VS_L)) / 2));
    // A slot never filled: a fastball at 0 mph.
    for (const auto& slot : PLAYER_PITCH_SLOTS)
      if (GetB(r, slot[0]) == 0 && GetB(r, slot[4]) == 0) SetB(r, slot[0], -1);
    Rating_RecomputeOverall(&r);
  }
  gRandSecond = saved;
}

// The league's money on the franchise's scale, drawn last from a seed of
// its own so no other byte moves. Each player's worth by the finances'
// formulas; a club's player earns worth x 0.8-1.3 (at least 1), a minor
// leaguer 1-5 and a free agent nothing, on a contract of 1-5 years (about
// a fifth end each year) with no extension agreed. A club whose payroll
// would pass 700 (or stay under 150) has its major leaguers' salaries
// scaled to bring it to 700 (150): the richest clubs' stars would
// otherwise ask more than any budget can hold (budget points stay within
// 950). Each club's budget points are its payroll plus 25-75, as the
// standard budgets set them; its cash 0-50, its income and spending the
// share of its 81 games so far, and its career profit its cash.
void GiveContracts(std::vector<PlayerRecord>& players, u8* teams, i32 clubs, u64 seed) {
  constexpr i32 LOWEST_PAYROLL = 150, HIGHEST_PAYROLL = 700;
  Gen g{seed ^ 0xB0D6E7ull};
  std::vector<i32> majors(static_cast<size_t>(clubs), 0), minors(static_cast<size_t>(clubs), 0);
  const auto Club = [&](const PlayerRecord& r) {
    const i32 team = GetB(r, PR_TEAM);
    return team >= 0 && team < clubs ? team : -1;
  };
  for (PlayerRecord& r : players) {
    const f32 worth = GetB(r, PR_POSITION) == 1 ? Payroll_ComputePitcherWorth(&r) : Payroll_ComputeHitterWorth(&r);
    SetW(r, PR_WORTH, static_cast<i32>(worth));
    const i32 club = Club(r);
    i32 salary = 0;
    if (club >= 0 && GetB(r, PR_MAJOR_ROSTER) > 0) {
      salary = std::max(1, static_cast<i32>(static_cast<f32>(static_cast<i32>(worth)) *
                                            (0.8f + 0.5f * static_cast<f32>(g.Unit()))));
      majors[static_cast<size_t>(club)] += salary;
    } else if (club >= 0) {
      salary = g.Range(1, 5);
      minors[static_cast<size_t>(club)] += salary;
    }
    SetW(r, PR_SALARY, salary);
    SetB(r, PR_CONTRACT_YEARS, club >= 0 ? g.Range(1, 5) : 0);
    WriteLE32(r.bytes + PR_NEXT_SALARY, 0);
  }
  // Clubs outside the band: the major leaguers' salaries scaled, the
  // truncation's rest given to the first of them.
  std::vector<i32> payroll(static_cast<size_t>(clubs), 0);
  for (i32 c = 0; c < clubs; ++c) {
    const size_t k = static_cast<size_t>(c);
    const i32 total = majors[k] + minors[k];
    const i32 target = total > HIGHEST_PAYROLL ? HIGHEST_PAYROLL : total < LOWEST_PAYROLL ? LOWEST_PAYROLL : total;
    payroll[k] = target;
    if (target == total || majors[k] == 0) {
      payroll[k] = total;
      continue;
    }
    const f32 scale = static_cast<f32>(target - minors[k]) / static_cast<f32>(majors[k]);
    i32 sum = minors[k];
    PlayerRecord* first = nullptr;
    for (PlayerRecord& r : players) {
      if (Club(r) != c || GetB(r, PR_MAJOR_ROSTER) <= 0) continue;
      const i32 salary = std::max(1, static_cast<i32>(static_cast<f32>(PR_GetI16(&r, PR_SALARY)) * scale));
      SetW(r, PR_SALARY, salary);
      sum += salary;
      if (!first) first = &r;
    }
    if (first && sum != target && PR_GetI16(first, PR_SALARY) + target - sum >= 1)
      SetW(*first, PR_SALARY, PR_GetI16(first, PR_SALARY) + target - sum);
    else
      payroll[k] = sum;
  }
  for (i32 c = 0; c < clubs; ++c) {
    u8* t = teams + static_cast<u32>(c) * TEAM_RECORD_SIZE;
    const i32 paid = payroll[static_cast<size_t>(c)];
    const i32 budget = paid + g.Range(25, 75);
    const f32 cash = static_cast<f32>(g.Range(0, 50));
    WriteLE16(t + TR_BUDGET, static_cast<u16>(budget));
    WriteLEF32(t + TR_CASH, cash);
    WriteLEF32(t + TR_INCOME, static_cast<f32>(budget) * 81.0f / 162.0f);
    WriteLEF32(t + TR_SPENDING, static_cast<f32>(paid) * 81.0f / 162.0f);
    WriteLEF32(t + TR_CASH_2, cash);
  }
}

// Each club's line of the season the builder just played, as the team
// pickers show it ("88-74 (NL East)"), and its titles: a few clubs have
// won, drawn from a generator of their own so the league's other draws
// stay as they were.
void WritePreviousSeasons(u8* teams, const std::vector<Club>& clubs, u64 seed) {
  Gen titles{seed ^ 0x7469746C6573ull};
  for (const Club& c : clubs) {
    u8* t = teams + static_cast<u32>(c.index) * TEAM_RECORD_SIZE;
    const char* division = t[TR_DIVISION] == 'W' ? "West" : t[TR_DIVISION] == 'C' ? "Central" : "East";
    char text[TEAM_PREVIOUS_SEASON_SIZE] = {};
    std::snprintf(text, sizeof text, "%d-%d (%s %s)", static_cast<int>(static_cast<i16>(ReadLE16(t + TR_WINS))),
                  static_cast<int>(static_cast<i16>(ReadLE16(t + TR_LOSSES))), t[TR_LEAGUE] == 'N' ? "NL" : "AL",
                  division);
    std::memcpy(t + TR_PREVIOUS_SEASON, text, sizeof text);
    t[TR_CHAMPIONSHIPS] = static_cast<u8>(titles.Chance(0.3) ? titles.Range(1, 5) : 0);
  }
}

// Every player's development profile as the program's new players get one:
// the category, the peak-start and decline ages, the points of a player
// generated at 18-23 (his youth steps) and the growth and decline points
// he would have gathered up to his age (a factor of 1; his ratings stay as
// the season left them), then the potential by the projection. Drawn after
// everything else from a seed of their own, so no other byte moves; the
// franchise generator is left as it was.
void GiveDevelopmentProfiles(std::vector<PlayerRecord>& players, u64 seed) {
  const RandGen saved = gRandSecond;
  Rand_Seed(&gRandSecond, static_cast<u32>(seed ^ (seed >> 32) ^ 0xDE7E10u));
  for (PlayerRecord& r : players) {
    PlayerGen_DrawDevelopmentCategory(&r);
    SetB(r, PR_GROWTH_STOP_AGE, 28 + PlayerGen_Draw() % 6);
    do {
      SetB(r, PR_DECLINE_AGE, 30 + PlayerGen_Draw() % 7);
    } while (GetB(r, PR_DECLINE_AGE) < GetB(r, PR_GROWTH_STOP_AGE));
    const i32 young = 18 + PlayerGen_Draw() % 6;
    i32 points = 7000 + 1000 * PlayerGen_YouthStepsFor(young, PlayerGen_DrawPercent());
    for (i32 age = young + 1; age <= GetB(r, PR_AGE); ++age)
      points += Progress_YearPoints(age, GetB(r, PR_GROWTH_STOP_AGE), GetB(r, PR_DECLINE_AGE));
    SetW(r, PR_DEVELOPMENT_POINTS, Clamp(points, -32768, 32767));
    Progress_ComputePotential(&r);
  }
  gRandSecond = saved;
}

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
    else if (kv[0] == "spare_records") p->spares = static_cast<i32>(v);
    else if (kv[0] == "first_player_id") p->firstId = static_cast<i32>(v);
    else if (kv[0] == "ballparks") p->ballparks = static_cast<i32>(v);
    else if (kv[0] == "stats_year") p->statsYear = static_cast<i32>(v);
    else if (kv[0] == "sim_home_batting") p->simHomeBatting = static_cast<f32>(std::atof(kv[1].c_str()));
    else if (kv[0] == "sim_home_fielding") p->simHomeFielding = static_cast<f32>(std::atof(kv[1].c_str()));
    else if (kv[0] == "sim_away_batting") p->simAwayBatting = static_cast<f32>(std::atof(kv[1].c_str()));
    else if (kv[0] == "sim_away_fielding") p->simAwayFielding = static_cast<f32>(std::atof(kv[1].c_str()));
    else {
      *error = "league.ini: unknown key \"" + kv[0] + "\"";
      return false;
    }
  }
  if (p->pitchers != 12 || p->batters < 9 || p->teamGames < 1 || p->teamGames > 162) {
    *error = "league.ini: rosters need 12 pitchers, at least 9 batters and 1-162 games";
    return false;
  }
  if (p->ballparks < 1 || p->ballparks > 30 || p->statsYear < 13 || p->statsYear > 4095) {
    *error = "league.ini: 1-30 ballparks and a statistics year that a history entry can hold";
    return false;
  }
  const i64 total = 30ll * (p->pitchers + p->batters + p->minors) + p->freeAgents + p->spares;
  if (total > STATS_MAX_PLAYERS || p->minors < 0 || p->freeAgents < 0 || p->spares < 0) {
    *error = "league.ini: more players than the table holds";
    return false;
  }
  return true;
}

// Team rows "index|league|division|name|abbr|short|zone|park" listed by
// index from `first`; exactly `count` of them. With `drawField` each row
// ends with a ninth field: the draw of a special team's roster, "-" or
// three letters (league, division, zone; '*' any).
bool ParseTeamRows(const std::string& text, const char* file, i32 first, u32 count, bool drawField,
                   std::vector<Club>* rows, std::string* error) {
  for (const std::string& line : Lines(text)) {
    auto f = Split(line, '|');
    // The ninth field: a special team's draw, or a club's home city.
    if (f.size() != 9 || f[1].size() != 1 || f[2].size() != 1 || f[6].size() != 1 || f[3].empty() ||
        f[3].size() > 15 || f[4].size() > 3 || f[5].size() > 4 ||
        (drawField && f[8] != "-" && f[8].size() != 3) || (!drawField && (f[8].empty() || f[8].size() > 15))) {
      *error = std::string(file) + ": bad line \"" + line + "\"";
      return false;
    }
    Club c{std::atoi(f[0].c_str()), f[1][0], f[2][0], f[6][0], f[3], f[4], f[5], std::atoi(f[7].c_str()),
           drawField && f[8] != "-" ? f[8] : std::string(), drawField ? std::string() : f[8]};
    if (c.index != first + static_cast<i32>(rows->size())) {
      *error = std::string(file) + ": teams must be listed by index from " + std::to_string(first);
      return false;
    }
    rows->push_back(c);
  }
  if (rows->size() != count) {
    *error = std::string(file) + ": expected " + std::to_string(count) + " teams";
    return false;
  }
  return true;
}

// The clubs a special team's draw matches.
std::vector<i32> DrawnClubs(const std::string& draw, const std::vector<Club>& clubs) {
  auto match = [](char want, char have) { return want == '*' || want == have; };
  std::vector<i32> out;
  for (const Club& c : clubs)
    if (match(draw[0], c.league) && match(draw[1], c.division) && match(draw[2], c.zone)) out.push_back(c.index);
  return out;
}

void WriteTeamIdentity(u8* t, const Club& c, i32 ballparks) {
  t[TR_INDEX] = static_cast<u8>(c.index);
  SetText(t + TR_SHORT_TEXT, 5, c.shortText);
  t[TR_LEAGUE] = static_cast<u8>(c.league);
  t[TR_DIVISION] = static_cast<u8>(c.division);
  // The club's own park where the disc has one, else one of those it has.
  t[TR_BALLPARK] = static_cast<u8>(c.park % ballparks);
  SetText(t + TR_NAME, 16, c.name);
  SetText(t + TR_CITY, 16, c.city);
  SetText(t + TR_ABBREVIATION, 4, c.abbr);
  t[TR_TIME_ZONE] = static_cast<u8>(c.zone);
  t[TR_FRUSTRATION] = 0;  // every general manager starts calm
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
         read("clubs.txt", &out->clubs) && read("special_teams.txt", &out->specialTeamRows) && read("league.ini", &out->params) &&
         read("namedb_first.txt", &out->nameDbFirst) && read("namedb_last.txt", &out->nameDbLast) &&
         read("playbase.txt", &out->playBase) && read("pitchprofiles.txt", &out->pitchProfiles) &&
         read("battingprofiles.txt", &out->battingProfiles) && read("coaches.ini", &out->coaches) &&
         read("injuries.txt", &out->injuries);
}

bool LeagueGen_Build(const LeagueSources& sources, LeagueTables* out, std::string* error) {
  Params p;
  std::vector<Club> clubs, specialRows;
  if (!ParseParams(sources.params, &p, error) ||
      !ParseTeamRows(sources.clubs, "clubs.txt", 0, STATS_TEAM_COUNT, false, &clubs, error) ||
      !ParseTeamRows(sources.specialTeamRows, "special_teams.txt", static_cast<i32>(STATS_TEAM_COUNT),
                     STATS_TEAM_TABLE_ROWS - STATS_TEAM_COUNT, true, &specialRows, error))
    return false;
  std::vector<SpecialTeamDraw> draws;
  for (const Club& c : specialRows) {
    if (c.draw.empty()) continue;
    draws.push_back({c.index, DrawnClubs(c.draw, clubs)});
    if (draws.back().clubs.empty()) {
      *error = "special_teams.txt: " + c.name + " draws from no club";
      return false;
    }
  }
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
  // The days of the ordinary kinds (rows 1-20) the hurt players take, as
  // the game uses them: at least 1, at most 100.
  std::pair<i32, i32> hurtDays[21];
  for (auto& d : hurtDays) d = {3, 30};
  if (!sources.injuries.empty()) {
    std::vector<u8> table;
    if (!InjuryGen_Build(sources.injuries, &table, error)) return false;
    const u32 rows = StatsFile_GetCount(table.data());
    if (rows <= 20) {
      *error = "injuries.txt: rows 1-20 are the hurt players' kinds";
      return false;
    }
    for (u32 k = 1; k <= 20; ++k) {
      const u8* row = table.data() + STATS_FILE_HEADER_SIZE + k * INJURY_RECORD_SIZE;
      const i32 most = std::min<i32>(static_cast<i16>(ReadLE16(row + INJURY_OFFSET_MAX_DAYS)), INJURY_MAX_DAYS_USED);
      const i32 least = std::max<i32>(static_cast<i8>(row[INJURY_OFFSET_MIN_DAYS]), 1);
      hurtDays[k] = {std::min(least, std::max(most, 1)), std::max(most, 1)};
    }
  }
  Gen g{p.seed};
  Maker m{g, p, first, last, p.firstId};
  std::vector<PlayerRecord> players;
  std::vector<std::vector<PastSeason>> past;
  std::vector<SimClub> sim;

  WriteHeader(out->teams, TEAM_RECORD_SIZE, STATS_TEAM_TABLE_ROWS);
  out->teams.resize(STATS_FILE_HEADER_SIZE + STATS_TEAM_TABLE_ROWS * TEAM_RECORD_SIZE, 0);
  u8* const teams = out->teams.data() + STATS_FILE_HEADER_SIZE;
  static const i32 BATTER_POSITIONS[] = {2, 3, 4, 5, 6, 7, 8, 9, 3, 2, 4, 6, 7, 8, 5, 9};
  static const char ROLES[12] = {'S', 'S', 'S', 'S', 'S', 'L', 'M', 'M', 'U', 'U', 'C', 'R'};
  for (const Club& c : clubs) {
    u8* t = teams + static_cast<u32>(c.index) * TEAM_RECORD_SIZE;
    WriteTeamIdentity(t, c, p.ballparks);
    WriteLEF32(t + TR_SIM_HOME_BATTING, p.simHomeBatting);
    WriteLEF32(t + TR_SIM_HOME_FIELDING, p.simHomeFielding);
    WriteLEF32(t + TR_SIM_AWAY_BATTING, p.simAwayBatting);
    WriteLEF32(t + TR_SIM_AWAY_FIELDING, p.simAwayFielding);
    WriteLEF32(t + TR_CASH, static_cast<f32>(g.Range(15, 60)) * 1.0e6f);
    WriteLE16(t + TR_BUDGET, static_cast<u16>(g.Range(800, 2000)));
    t[TR_ROTATION_SIZE] = 5;

    const i32 teamBase = g.Range(48, 68);
    const size_t firstOfTeam = players.size();
    SimClub club{c.index, {}, {}, {}};
    for (i32 i = 0; i < p.pitchers; ++i) {
      PlayerRecord r = m.Make(1, c.index, true, Clamp(teamBase + g.Range(-12, 18), 30, 95));
      const char role = ROLES[i];
      r.bytes[PR_STAFF_ROLE] = static_cast<u8>(role);
      r.bytes[PR_PITCHER_TYPE] = static_cast<u8>(role == 'S' ? 'S' : role == 'C' ? 'C' : 'R');
      SetB(r, PR_ROTATION_SLOT, role == 'S' ? i + 1 : 0);
      SetB(r, PR_STAMINA, role == 'S' ? g.Range(70, 95) : g.Range(30, 60));
      m.Repertoire(r, role);
      past.push_back(m.Career(r, true, p.statsYear));
      club.staff.push_back(players.size());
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
      past.push_back(m.Career(r, starter, p.statsYear));
      if (!starter && g.Chance(0.15)) {  // a few bench players are hurt
        const i32 kind = g.Range(1, 20);
        SetB(r, PR_INJURY_KIND, kind);
        SetB(r, PR_INJURY_DAYS, g.Range(hurtDays[kind].first, hurtDays[kind].second));
      }
      (starter ? club.lineup : club.bench).push_back(players.size());
      players.push_back(r);
    }
    for (i32 i = 0; i < p.minors; ++i) {
      const i32 pos = i % 2 == 0 ? 1 : BATTER_POSITIONS[(i / 2) % 8];
      PlayerRecord r = m.Make(pos, c.index, false, Clamp(teamBase - 15 + g.Range(-10, 12), 20, 80));
      if (pos == 1) {
        r.bytes[PR_STAFF_ROLE] = 'R';
        r.bytes[PR_PITCHER_TYPE] = g.Chance(0.4) ? 'S' : 'R';
        m.Repertoire(r, static_cast<char>(r.bytes[PR_PITCHER_TYPE]));
      }
      past.emplace_back();
      players.push_back(r);
    }
    // The season's injuries, finances and trades so far.
    i32 injuries = 0;
    for (size_t k = firstOfTeam; k < players.size(); ++k) injuries += GetB(players[k], PR_INJURY_DAYS) > 0 ? 1 : 0;
    WriteLE16(t + TR_INJURIES, static_cast<u16>(injuries));
    const f32 income = static_cast<f32>(g.Range(30, 90)) * 1.0e6f;
    WriteLEF32(t + TR_INCOME, income);
    WriteLEF32(t + TR_SPENDING, income * static_cast<f32>(g.Range(80, 110)) / 100.0f);
    WriteLEF32(t + TR_CASH_2, ReadLEF32(t + TR_CASH));
    sim.push_back(club);
  }
  // The rows after the clubs have no finances and no players of their own.
  // The game rates every team from 30 on at 100, which their rating bytes
  // repeat; the special teams' rotations run 1-5 like the clubs'.
  for (const Club& c : specialRows) {
    u8* t = teams + static_cast<u32>(c.index) * TEAM_RECORD_SIZE;
    WriteTeamIdentity(t, c, p.ballparks);
    t[TR_NEXT_ROTATION] = 1;
    t[TR_ROTATION_SIZE] = 5;
    t[TR_HITTING_RATING] = 100;
    t[TR_PITCHING_RATING] = 100;
  }
  for (i32 i = 0; i < p.freeAgents; ++i) {
    const i32 pos = i % 3 == 0 ? 1 : BATTER_POSITIONS[i % 8];
    PlayerRecord r = m.Make(pos, -1, false, g.Range(25, 60));
    if (pos == 1) {
      r.bytes[PR_PITCHER_TYPE] = 'R';
      m.Repertoire(r, 'R');
    }
    past.emplace_back();
    players.push_back(r);
  }
  // The season itself: every game's events credited to both clubs.
  if (!LeagueSim_PlaySeason(g, p.teamGames, sim, players, teams, error)) return false;
  WritePreviousSeasons(teams, clubs, p.seed);
  BuildCareerFiles(past, players, &out->careerBatting, &out->careerPitching);
  BringOntoTheFormulas(players, p.seed);
  GiveDevelopmentProfiles(players, p.seed);
  GiveContracts(players, teams, static_cast<i32>(clubs.size()), p.seed);
  WriteHeader(out->players, PLAYER_RECORD_SIZE, static_cast<u32>(players.size()));
  for (const PlayerRecord& r : players) out->players.insert(out->players.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
  LeagueGen_AssignProfiles(&out->players);
  LineupGen_AssignLineups(&out->players, &out->teams);
  // The clubs' stored hitting and pitching ratings: the game's team ratings
  // 20 and 21 over the stored lineups, so team lists read before any
  // screen refreshes them show what the screens would.
  {
    const u32 count = StatsFile_GetCount(out->players.data());
    std::vector<PlayerRecord*> table(count);
    for (u32 i = 0; i < count; ++i)
      table[i] = reinterpret_cast<PlayerRecord*>(out->players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    for (const Club& c : clubs) {
      u8* t = out->teams.data() + STATS_FILE_HEADER_SIZE + static_cast<u32>(c.index) * TEAM_RECORD_SIZE;
      const char league = static_cast<char>(t[TR_LEAGUE]);
      const i32 n = static_cast<i32>(count);
      t[TR_HITTING_RATING] =
          static_cast<u8>(Rating_GetClubRatingOfPlayers(table.data(), n, c.index, league, RATING_TEAM_HITTING, 0));
      t[TR_PITCHING_RATING] =
          static_cast<u8>(Rating_GetClubRatingOfPlayers(table.data(), n, c.index, league, RATING_TEAM_PITCHING, 0));
    }
  }
  if (!LeagueGen_BuildSpecialTeams(out->players, draws, &out->specialTeams, error)) return false;
  // The spare records go last, after everything drawn from the league, so
  // the league's own players keep their bytes whatever their number.
  LeagueGen_AppendSpareRecords(&out->players, p.spares);
  return LeagueGen_BuildNameFile(sources.nameDbFirst, &out->firstNames, error) &&
         LeagueGen_BuildNameFile(sources.nameDbLast, &out->lastNames, error) &&
         LeagueGen_BuildPlayBase(sources.playBase, &out->playBase, error) &&
         LeagueGen_BuildPitchProfiles(sources.pitchProfiles, p.seed ^ 0x70F11E5ull, &out->pitchProfiles, error) &&
         LeagueGen_BuildBattingProfiles(sources.battingProfiles, &out->battingProfiles, error) &&
         LeagueGen_BuildCoachDB(sources.coaches, sources.firstNames, sources.lastNames, &out->coaches, error);
}
