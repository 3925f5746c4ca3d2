// The league builder's coach table "COACHDB.stats": the coaching staffs of
// the 30 clubs and the free coaches, drawn from coaches.ini with the
// builder's own generator (its seed apart from the players', so the players
// keep their bytes).
#include <map>
#include <sstream>

#include "franchise/franchise_records.h"
#include "leaguegen.h"
#include "leaguegen_local.h"
#include "league/statsfile.h"

namespace {

std::vector<std::string> NameLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') out.push_back(line);
  }
  return out;
}

// The asking salary of the franchise's coach hiring: (pitching + batting)
// / 10, half for a minor-league manager, three quarters for a scout, at
// least 1.
i32 Demand(char role, i32 pitching, i32 batting) {
  i32 d = (pitching + batting) / 10;
  if (role == 'M') d /= 2;
  else if (role == 'S') d = d * 3 / 4;
  return d < 1 ? 1 : d;
}

}  // namespace

bool LeagueGen_BuildCoachDB(const std::string& params, const std::string& firstNames, const std::string& lastNames,
                            std::vector<u8>* out, std::string* error) {
  std::map<std::string, i64> p;
  for (const std::string& line : NameLines(params)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      *error = "coaches.ini: not key=value: " + line;
      return false;
    }
    p[line.substr(0, eq)] = std::stoll(line.substr(eq + 1));
  }
  for (const char* key : {"seed", "per_role", "rating_min", "rating_max", "own_rating_min", "other_rating_max",
                          "attribute_min", "attribute_max", "age_min", "age_max", "contract_min", "contract_max",
                          "free_seasons_max"}) {
    if (!p.count(key)) {
      *error = std::string("coaches.ini: ") + key + " is missing";
      return false;
    }
  }
  const std::vector<std::string> first = NameLines(firstNames), last = NameLines(lastNames);
  const i32 perRole = static_cast<i32>(p["per_role"]);
  if (first.empty() || last.empty() || perRole < 30 || 5 * perRole > 253 || p["rating_min"] > p["rating_max"] ||
      p["own_rating_min"] > p["rating_max"] || p["rating_min"] > p["other_rating_max"] ||
      p["attribute_min"] > p["attribute_max"] || p["age_min"] > p["age_max"] || p["contract_min"] > p["contract_max"]) {
    *error = "coaches.ini: an empty range, no names, or a count outside 30-50 a role";
    return false;
  }
  Gen g{static_cast<u64>(p["seed"])};
  auto draw = [&](const char* lo, const char* hi) { return g.Range(static_cast<i32>(p[lo]), static_cast<i32>(p[hi])); };
  const char roles[] = {'H', 'B', 'P', 'M', 'S'};
  const u32 count = 5u * static_cast<u32>(perRole);
  out->assign(COACHDB_HEADER_SIZE + COACH_RECORD_SIZE * count, 0);
  WriteLE32(out->data(), COACH_RECORD_SIZE);  // words 0 and 1 are not read by the game
  WriteLE32(out->data() + 4, 1);
  WriteLE32(out->data() + COACHDB_COUNT_WORD, count);
  i32 id = 1;
  for (char role : roles) {
    for (i32 k = 0; k < perRole; ++k, ++id) {
      u8* c = out->data() + COACHDB_HEADER_SIZE + COACH_RECORD_SIZE * static_cast<u32>(id - 1);
      // "First Last" within 17 characters (the 18th byte ends it); a pair
      // too long is drawn again, and at last an initial stands in.
      std::string name;
      for (int tries = 0; tries < 20 && (name.empty() || name.size() > COACH_NAME_SIZE - 1); ++tries) {
        // The last name is drawn first; two draws in one expression would
        // come in an order each compiler picks for itself.
        const size_t lastPick = g.Next() % last.size();
        const size_t firstPick = g.Next() % first.size();
        name = first[firstPick] + " " + last[lastPick];
      }
      if (name.size() > COACH_NAME_SIZE - 1) name = name.substr(0, 1) + ". " + name.substr(name.find(' ') + 1);
      if (name.size() > COACH_NAME_SIZE - 1) name.resize(COACH_NAME_SIZE - 1);
      std::copy(name.begin(), name.end(), c + COACH_NAME);
      const bool onStaff = k < 30;
      c[COACH_TEAM] = static_cast<u8>(onStaff ? k : -1);
      c[COACH_ROLE] = static_cast<u8>(role);
      i32 pitching = draw("rating_min", "rating_max"), batting = draw("rating_min", "rating_max");
      if (role == 'P') {
        pitching = draw("own_rating_min", "rating_max");
        batting = draw("rating_min", "other_rating_max");
      } else if (role == 'B') {
        batting = draw("own_rating_min", "rating_max");
        pitching = draw("rating_min", "other_rating_max");
      }
      c[COACH_PITCHING] = static_cast<u8>(pitching);
      c[COACH_BATTING] = static_cast<u8>(batting);
      c[COACH_CONTRACT_YEARS] = static_cast<u8>(draw("contract_min", "contract_max"));
      WriteLE16(c + COACH_ID, static_cast<u16>(id));
      for (u32 a = 0; a < 17; ++a) c[COACH_ATTRIBUTES + a] = static_cast<u8>(draw("attribute_min", "attribute_max"));
      c[COACH_SALARY] = static_cast<u8>(Demand(role, pitching, batting));
      c[COACH_NEXT_SALARY] = 0;
      c[COACH_YEARS_ASKED] = 0;
      c[COACH_NEGOTIATING] = static_cast<u8>(-1);
      c[COACH_AGE] = static_cast<u8>(draw("age_min", "age_max"));
      c[COACH_SEASONS_FREE] = static_cast<u8>(onStaff ? 0 : g.Range(0, static_cast<i32>(p["free_seasons_max"])));
    }
  }
  return true;
}
