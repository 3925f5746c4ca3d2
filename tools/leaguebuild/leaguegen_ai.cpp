// The AI tables of the league archive: the play-base table, the pitch
// profiles and the batting profiles, expanded from the short authored
// sources of data/league; and every player's profile bytes.
#include <cstdio>
#include <sstream>

#include "leaguegen.h"
#include "leaguegen_local.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"

namespace {

// Lines without comments ('#' to the end) and blank lines, split on blanks.
std::vector<std::vector<std::string>> Tokens(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

bool ToInt(const std::string& s, i32* v) {
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end) return false;
  *v = static_cast<i32>(n);
  return true;
}

void Header(std::vector<u8>* table, u32 recordSize, u32 count) {
  table->assign(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(table->data(), recordSize);  // words 0 and 1 are not read by the game
  WriteLE32(table->data() + 4, 1);
  WriteLE32(table->data() + STATS_FILE_COUNT_OFFSET, count);
}

// ---- PLAYBASE.stats ----
constexpr u32 kPlayBaseRecordSize = 40;
constexpr u32 kPlayBaseRecords = 240;
constexpr u32 kPlayCodes = 5, kInfieldCodes = 21;
// The leads of the eight score classes.
constexpr i32 kClassLead[8][2] = {{-999, -5}, {-4, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 999}};

// A code token: one or two characters, '_' for a blank.
bool Code(const std::string& token, char out[2]) {
  if (token.empty() || token.size() > 2) return false;
  out[0] = token[0] == '_' ? ' ' : token[0];
  out[1] = token.size() == 2 ? (token[1] == '_' ? ' ' : token[1]) : ' ';
  return true;
}

struct PlayBaseRule {
  i32 need[3] = {-1, -1, -1};  // base occupied: 1 must, -1 any
  i32 outsBelow = 99, outsEqual = -1, inningFrom = 1;
  i32 leadLo = -999, leadHi = 999;
  char play[2], infield[2];
};

bool ParseRule(const std::vector<std::string>& w, PlayBaseRule* r, std::string* error) {
  size_t i = 1;
  for (; i < w.size() && w[i] != "->"; ++i) {
    const std::string& c = w[i];
    i32 a = 0, b = 0;
    if (c == "first") r->need[0] = 1;
    else if (c == "second") r->need[1] = 1;
    else if (c == "third") r->need[2] = 1;
    else if (c.rfind("outs<", 0) == 0 && ToInt(c.substr(5), &a)) r->outsBelow = a;
    else if (c.rfind("outs=", 0) == 0 && ToInt(c.substr(5), &a)) r->outsEqual = a;
    else if (c.rfind("inning>=", 0) == 0 && ToInt(c.substr(8), &a)) r->inningFrom = a;
    else if (c.rfind("lead=", 0) == 0 && c.find("..", 5) != std::string::npos &&
             ToInt(c.substr(5, c.find("..", 5) - 5), &a) && ToInt(c.substr(c.find("..", 5) + 2), &b)) {
      r->leadLo = a;
      r->leadHi = b;
    } else {
      *error = "playbase.txt: unknown condition " + c;
      return false;
    }
  }
  if (i + 3 != w.size() || !Code(w[i + 1], r->play) || !Code(w[i + 2], r->infield)) {
    *error = "playbase.txt: a rule ends in \"-> <play code> <infield code>\"";
    return false;
  }
  return true;
}

}  // namespace

bool LeagueGen_BuildPlayBase(const std::string& text, std::vector<u8>* out, std::string* error) {
  char defaultPlay[2] = {'N', 'N'}, defaultInfield[2] = {'N', 'N'};
  std::vector<PlayBaseRule> rules;
  for (const auto& w : Tokens(text)) {
    if (w[0] == "default" && w.size() == 3 && Code(w[1], defaultPlay) && Code(w[2], defaultInfield)) continue;
    PlayBaseRule r;
    if (w[0] != "rule" || !ParseRule(w, &r, error)) {
      if (error->empty()) *error = "playbase.txt: a line is neither \"default\" nor \"rule\"";
      return false;
    }
    rules.push_back(r);
  }
  Header(out, kPlayBaseRecordSize, kPlayBaseRecords);
  out->resize(STATS_FILE_HEADER_SIZE + kPlayBaseRecords * kPlayBaseRecordSize, 0);
  for (u32 index = 0; index < kPlayBaseRecords; ++index) {
    u8* rec = out->data() + STATS_FILE_HEADER_SIZE + index * kPlayBaseRecordSize;
    // Bytes 0-4: the record's index as text, for people reading a dump.
    char label[6];
    std::snprintf(label, sizeof label, "%05u", index);
    for (int c = 0; c < 5; ++c) rec[c] = static_cast<u8>(label[c]);
    const i32 inning = static_cast<i32>(index % 10) + 1;  // 10: the tenth and later
    const i32 outs = static_cast<i32>(index / 10 % 3);
    const i32 bases = static_cast<i32>(index / 30);       // bit 0 first, 1 second, 2 third
    for (u32 k = 0; k < 8; ++k) {
      const char* play = defaultPlay;
      const char* infield = defaultInfield;
      for (const PlayBaseRule& r : rules) {
        bool holds = outs < r.outsBelow && (r.outsEqual < 0 || outs == r.outsEqual) && inning >= r.inningFrom &&
                     r.leadLo <= kClassLead[k][0] && kClassLead[k][1] <= r.leadHi;
        for (int b = 0; b < 3; ++b) holds = holds && (r.need[b] < 0 || ((bases >> b) & 1) == r.need[b]);
        if (holds) {
          play = r.play;
          infield = r.infield;
        }
      }
      rec[kPlayCodes + 2 * k] = static_cast<u8>(play[0]);
      rec[kPlayCodes + 2 * k + 1] = static_cast<u8>(play[1]);
      rec[kInfieldCodes + 2 * k] = static_cast<u8>(infield[0]);
      rec[kInfieldCodes + 2 * k + 1] = static_cast<u8>(infield[1]);
    }
  }
  return true;
}

// ---- PITCHPROFILES.stats ----

namespace {
constexpr u32 kPitchProfileSize = 236;
constexpr u32 kProfiles = 4;

struct Profile {
  std::string name;
  std::vector<std::vector<i32>> keys;  // by the key's index in the builder's list
};

// Reads "profile NAME" sections of "key value..." lines; every key of the
// list must be given once with its count of values, each within lo..hi.
bool ReadProfiles(const std::string& text, const char* file, const std::vector<std::pair<std::string, size_t>>& keys,
                  i32 lo, i32 hi, std::vector<Profile>* out, std::string* error) {
  for (const auto& w : Tokens(text)) {
    if (w[0] == "profile" && w.size() == 2) {
      out->push_back(Profile{w[1], std::vector<std::vector<i32>>(keys.size())});
      continue;
    }
    size_t k = 0;
    while (k < keys.size() && keys[k].first != w[0]) ++k;
    if (out->empty() || k == keys.size() || w.size() != keys[k].second + 1 || !out->back().keys[k].empty()) {
      *error = std::string(file) + ": unexpected line \"" + w[0] + "\"";
      return false;
    }
    for (size_t i = 1; i < w.size(); ++i) {
      i32 v = 0;
      if (!ToInt(w[i], &v) || v < lo || v > hi) {
        *error = std::string(file) + ": " + w[0] + " holds a value outside " + std::to_string(lo) + ".." +
                 std::to_string(hi);
        return false;
      }
      out->back().keys[k].push_back(v);
    }
  }
  if (out->size() != kProfiles) {
    *error = std::string(file) + ": four profiles are expected";
    return false;
  }
  for (const Profile& p : *out)
    for (size_t k = 0; k < keys.size(); ++k)
      if (p.keys[k].empty()) {
        *error = std::string(file) + ": profile " + p.name + " lacks " + keys[k].first;
        return false;
      }
  return true;
}

i32 Clamp127(i32 v) { return v < 0 ? 0 : v > 127 ? 127 : v; }
}  // namespace

bool LeagueGen_BuildPitchProfiles(const std::string& text, u64 seed, std::vector<u8>* out, std::string* error) {
  // zone: centre, edge and corner weights of the 3 x 3 zones; inzone and
  // waste: percents by count (strikes + 3 x balls); bonus0/1: slot bonuses
  // of count classes 0 and 1; situation0/1: percents by runner situation
  // 0-7 (the same for every out count); follow_zone and follow_slot: the
  // weight of repeating the previous zone or slot, and of changing it; edge:
  // the edge-in-zone percent.
  enum { ZONE, INZONE, WASTE, BONUS0, BONUS1, SIT0, SIT1, FOLLOW_ZONE, FOLLOW_SLOT, EDGE };
  const std::vector<std::pair<std::string, size_t>> keys = {
      {"zone", 3},        {"inzone", 12},     {"waste", 12},          {"bonus0", 5},          {"bonus1", 5},
      {"situation0", 8},  {"situation1", 8},  {"follow_zone", 2},     {"follow_slot", 2},     {"edge", 1}};
  std::vector<Profile> profiles;
  if (!ReadProfiles(text, "pitchprofiles.txt", keys, 0, 127, &profiles, error)) return false;
  Gen g{seed};
  Header(out, kPitchProfileSize, kProfiles);
  for (const Profile& p : profiles) {
    u8 rec[kPitchProfileSize] = {};
    // Zone weights at zone x 5 + slot, each slot a little apart (+-2).
    for (i32 z = 0; z < 9; ++z) {
      const i32 base = z == 4 ? p.keys[ZONE][0] : z % 2 == 1 ? p.keys[ZONE][1] : p.keys[ZONE][2];
      for (i32 s = 0; s < 5; ++s) rec[z * 5 + s] = static_cast<u8>(Clamp127(base + g.Range(-2, 2)));
    }
    for (i32 c = 0; c < 12; ++c) {
      rec[45 + c] = static_cast<u8>(p.keys[INZONE][static_cast<size_t>(c)]);
      rec[57 + c] = static_cast<u8>(p.keys[WASTE][static_cast<size_t>(c)]);
    }
    for (i32 s = 0; s < 5; ++s) {
      rec[69 + s] = static_cast<u8>(p.keys[BONUS0][static_cast<size_t>(s)]);
      rec[74 + s] = static_cast<u8>(p.keys[BONUS1][static_cast<size_t>(s)]);
    }
    for (i32 r = 0; r < 8; ++r)
      for (i32 o = 0; o < 3; ++o) {
        rec[79 + r * 3 + o] = static_cast<u8>(p.keys[SIT0][static_cast<size_t>(r)]);
        rec[103 + r * 3 + o] = static_cast<u8>(p.keys[SIT1][static_cast<size_t>(r)]);
      }
    for (i32 from = 0; from < 9; ++from)
      for (i32 to = 0; to < 9; ++to) rec[127 + from * 9 + to] = static_cast<u8>(p.keys[FOLLOW_ZONE][from == to ? 0 : 1]);
    for (i32 from = 0; from < 5; ++from)
      for (i32 to = 0; to < 5; ++to) rec[208 + from * 5 + to] = static_cast<u8>(p.keys[FOLLOW_SLOT][from == to ? 0 : 1]);
    rec[233] = static_cast<u8>(p.keys[EDGE][0]);
    out->insert(out->end(), rec, rec + kPitchProfileSize);
  }
  return true;
}

// ---- BATTINGPROFILES.stats ----

bool LeagueGen_BuildBattingProfiles(const std::string& text, std::vector<u8>* out, std::string* error) {
  // count: swing factors (percent) by balls x 3 + strikes; location: by
  // location class (column + 3 x row); near and away: base swing percents.
  enum { COUNT, LOCATION, NEAR, AWAY };
  const std::vector<std::pair<std::string, size_t>> keys = {{"count", 12}, {"location", 9}, {"near", 1}, {"away", 1}};
  std::vector<Profile> profiles;
  if (!ReadProfiles(text, "battingprofiles.txt", keys, 0, 1000, &profiles, error)) return false;
  for (const Profile& p : profiles)
    if (p.keys[NEAR][0] > 127 || p.keys[AWAY][0] > 127) {
      *error = "battingprofiles.txt: near and away are percents 0-100";
      return false;
    }
  constexpr u32 kSize = 44;
  Header(out, kSize, kProfiles);
  for (const Profile& p : profiles) {
    u8 rec[kSize] = {};
    for (u32 i = 0; i < 12; ++i) WriteLE16(rec + 2 * i, static_cast<u16>(p.keys[COUNT][i]));
    for (u32 i = 0; i < 9; ++i) WriteLE16(rec + 24 + 2 * i, static_cast<u16>(p.keys[LOCATION][i]));
    rec[42] = static_cast<u8>(p.keys[NEAR][0]);
    rec[43] = static_cast<u8>(p.keys[AWAY][0]);
    out->insert(out->end(), rec, rec + kSize);
  }
  return true;
}

// ---- Every player's profiles ----

void LeagueGen_AssignProfiles(std::vector<u8>* players) {
  const u32 count = StatsFile_GetCount(players->data());
  for (u32 i = 0; i < count; ++i) {
    auto* r = reinterpret_cast<PlayerRecord*>(players->data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    // Batting: a power or contact hitter when one rating stands clear of
    // the other; otherwise the better hitters wait for their pitch. A
    // position player's ratings are read back on his overall base's scale.
    const bool hitter = !PR_IsPitcher(r);
    const i32 contact = PR_GetI8(r, PR_CONTACT_VS_R) + (hitter ? CONTACT_BELOW_BASE : 0);
    const i32 power = PR_GetI8(r, PR_POWER_VS_R) + (hitter ? POWER_BELOW_BASE : 0);
    const i32 batting = power >= contact + 8 ? 1 : contact >= power + 8 ? 0 : contact + power >= 110 ? 2 : 3;
    r->bytes[PR_BATTING_PROFILE] = static_cast<u8>(batting);
    // Pitching: junk for a knuckleball or screwball, power for a fastball
    // of 93 mph or more, finesse for fine control, else balanced.
    i32 pitching = 0;
    if (PR_IsPitcher(r)) {
      bool junk = false;
      i32 control = 0, used = 0;
      for (const auto& slot : PLAYER_PITCH_SLOTS) {
        const i32 type = static_cast<i8>(r->bytes[slot[0]]);
        if (r->bytes[slot[2]] == 0) continue;  // no usage: an empty slot
        junk = junk || type == 4 || type == 5;
        control += static_cast<i8>(r->bytes[slot[1]]);
        used += 1;
      }
      const i32 fastball = static_cast<i8>(r->bytes[PLAYER_PITCH_SLOTS[0][4]]);
      pitching = junk ? 3 : fastball >= 93 ? 1 : used > 0 && control / used >= 70 ? 2 : 0;
    }
    r->bytes[PR_PITCHING_PROFILE] = static_cast<u8>(pitching);
  }
}
