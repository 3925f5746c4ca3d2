// The franchise news texts: one entry of the league's news log as the
// sentence the news pages, the day summaries and the ticker show.
//
// An entry comes from the saved news ring, so every field is outside data:
// a kind, a team or a team number in the value may be anything, and the
// subject id may name nobody. A team number that names no team writes
// nothing (trades and signings keep "Free Agency" for -1), and neither does
// a sentence whose subject is not found. Names are copied from their fixed
// record fields with their size, never read past them.
#include "screens/news_text.h"

#include "base/str_format.h"
#include "camera/camera.h"
#include "franchise/franchise_lists.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "screens/listview.h"

namespace {

// The general manager's two name texts in the career record.
constexpr u32 GMCAREER_FIRST_NAME = 49144;
constexpr u32 GMCAREER_LAST_NAME = 49160;
constexpr i32 GM_NAME_SIZE = 16;
constexpr i32 COACH_ROLE_LETTER = 19;
constexpr i32 PLAYER_NAME_SIZE = 24;
constexpr i32 TEAM_NAME_SIZE = 16;
constexpr i32 TEAM_ABBREVIATION_SIZE = 4;
constexpr i32 INJURY_NAME_SIZE = INJURY_NAME_BYTES;
// Team numbers a value may carry (the 30 clubs and the league's others).
constexpr i32 NEWS_TEAM_NUMBERS = 43;
constexpr i32 NEWS_FIRST_SILENT_KIND = 118;

constexpr i32 NEWS_GM_MOOD = 11;
constexpr i32 NEWS_ALLSTAR_GAME = 104;

// The on-base, slugging and OPS records: a season's (38-40, the full name)
// and a career's (63-65, the short name), each with the form for a value
// of 1.000 or more and the one below it.
struct RatioRecordTexts {
  i16 kind;
  const char* wholeFormat;
  const char* fractionFormat;
};
constexpr RatioRecordTexts kRatioRecords[] = {
    {38, "%s has broken the on-base pct. record - %d.%03d!", "%s has broken the on-base pct. record - .%03d!"},
    {39, "%s has broken the slugging pct. record - %d.%03d!", "%s has broken the slugging pct. record - .%03d!"},
    {40, "%s has broken the on-base + slug pct. record - %d.%03d!",
     "%s has broken the on-base + slug pct. record - .%03d!"},
    {63, "%s broke the career OBP record - %d.%03d!", "%s broke the career OBP record - .%03d!"},
    {64, "%s broke the career SLG record - %d.%03d!", "%s broke the career SLG record - .%03d!"},
    {65, "%s broke the career OPS record - %d.%03d!", "%s broke the career OPS record - .%03d!"},
};
static_assert(sizeof(kRatioRecords) / sizeof(kRatioRecords[0]) == 6);

// The general manager's mood (kind 11): values 0-2, then value 3's three
// texts taken in turn by team and year.
constexpr const char* kGmMoodTexts[] = {
    "%s: The GM is blaming the manager for his team's poor performance",
    "%s: The GM wants to trade away players he feels are dragging down the team",
    "%s: The GM isn't happy with his team and wants to give a minor-leaguer some playing time",
};
constexpr const char* kGmRotatingTexts[] = {
    "%s: The GM is upset with his team's lack of motivation and is evaluating possible solutions",
    "%s: The GM is tired of losing and is trying to shake things up",
    "%s: The GM is fed up with his team's poor performance and has vowed to make changes",
};

// What fills a table kind's format, in order.
enum NewsArgs : u8 {
  ARGS_NAME,                 // name
  ARGS_NAME_VALUE,           // name, value
  ARGS_SHORT_NAME_VALUE,     // short name, value
  ARGS_NAME_HUNDREDTHS,      // name, value / 100, value % 100
  ARGS_SHORT_HUNDREDTHS,     // short name, value / 100, value % 100
  ARGS_NAME_ABBREVIATION,    // name, team abbreviation
  ARGS_DISABLED_LIST,        // name, abbreviation, days, injury name
  ARGS_ACQUIRED,             // team name, name, team of the value ("Free Agency" for -1)
  ARGS_VALUE_TEAM_NAME,      // team of the value, name
  ARGS_VALUE_TEAM,           // team of the value
  ARGS_TEAM_COACH,           // team name, coach name
  ARGS_ROLE_COACH,           // role name, coach name
  ARGS_EXTENSION,            // team name, name, years - 1, extension points
  ARGS_SIGNING,              // team name, name, years, salary
  ARGS_TEAM_NAME,            // team name, name
  ARGS_AWARD,                // short name, abbreviation (players with a team)
  ARGS_TEAM_VALUE_TEAM,      // team name, team of the value
  ARGS_TEAM_GM,              // team name, GM first and last name
  ARGS_GM_TEAM,              // GM first and last name, team name
};

// Kinds 1-117 with a table format: what their arguments are. Kinds 3, 11,
// 38-40, 63-65 and 104 have texts of their own (or none).
struct NewsKindArgs {
  i16 first, last;
  NewsArgs args;
};
constexpr NewsKindArgs kKindArgs[] = {
    {1, 1, ARGS_DISABLED_LIST},
    {2, 2, ARGS_NAME_ABBREVIATION},
    {4, 5, ARGS_ACQUIRED},
    {6, 6, ARGS_VALUE_TEAM_NAME},
    {7, 10, ARGS_NAME_ABBREVIATION},
    {12, 13, ARGS_TEAM_COACH},
    {14, 14, ARGS_ROLE_COACH},
    {15, 15, ARGS_EXTENSION},
    {16, 16, ARGS_SIGNING},
    {17, 17, ARGS_TEAM_NAME},
    {18, 19, ARGS_NAME_VALUE},
    {20, 20, ARGS_NAME},
    {21, 37, ARGS_NAME_VALUE},
    {41, 49, ARGS_NAME_VALUE},
    {50, 50, ARGS_NAME_HUNDREDTHS},
    {51, 61, ARGS_NAME_VALUE},
    {62, 62, ARGS_SHORT_NAME_VALUE},
    {66, 73, ARGS_NAME_VALUE},
    {74, 74, ARGS_SHORT_HUNDREDTHS},
    {75, 97, ARGS_NAME_VALUE},
    {98, 99, ARGS_VALUE_TEAM},
    {100, 100, ARGS_NAME_VALUE},
    {101, 103, ARGS_NAME},
    {105, 110, ARGS_AWARD},
    {111, 114, ARGS_TEAM_VALUE_TEAM},
    {115, 115, ARGS_TEAM_GM},
    {116, 116, ARGS_GM_TEAM},
    {117, 117, ARGS_TEAM_GM},
};

const NewsKindArgs* FindKindArgs(i32 kind) {
  for (const NewsKindArgs& k : kKindArgs)
    if (kind >= k.first && kind <= k.last) return &k;
  return nullptr;
}

// A fixed-size record text, cut at its terminator and cleaned of codes.
struct Name {
  char text[32];
};
Name CleanName(const void* field, i32 size) {
  Name n{};
  PosText_CleanName(n.text, sizeof n.text, static_cast<const char*>(field), size);
  return n;
}

// The entry's team: its record's full and short names, or the free agents'.
struct TeamNames {
  Name name, abbreviation;
};
TeamNames EntryTeam(i32 team) {
  const u8* record = TeamDB_GetTeam(team);
  if (!record) return {{"Free Agent"}, {"FRE"}};
  return {CleanName(record + TR_NAME, TEAM_NAME_SIZE), CleanName(record + TR_ABBREVIATION, TEAM_ABBREVIATION_SIZE)};
}

// The full name of team number `value`; false when it names no team.
bool TeamOfValue(i32 value, bool freeAgency, Name* out) {
  if (freeAgency && value == -1) {
    *out = {"Free Agency"};
    return true;
  }
  if (value < 0 || value >= NEWS_TEAM_NUMBERS) return false;
  const u8* record = TeamDB_GetTeam(value);
  if (!record) return false;
  *out = CleanName(record + TR_NAME, TEAM_NAME_SIZE);
  return true;
}

bool UsesCoach(i32 kind) { return kind == NEWS_MANAGER_FIRED || kind == NEWS_MANAGER_HIRED || kind == NEWS_COACH_RETIRES; }

bool NeedsSubject(NewsArgs args) {
  return args != ARGS_VALUE_TEAM && args != ARGS_TEAM_VALUE_TEAM && args != ARGS_TEAM_GM && args != ARGS_GM_TEAM;
}

// The staff role of a coach's type letter: 'H' 0, 'B' 1, 'P' 2, 'M' 3, else 4.
const char* RoleName(char letter) {
  const i32 role = letter == 'H' ? 0 : letter == 'B' ? 1 : letter == 'P' ? 2 : letter == 'M' ? 3 : 4;
  const StaffRoleInfo* info = Staff_GetRoleInfo(role);
  return info && info->name ? info->name : "";
}

// The name with its first name cut to an initial.
Name ShortName(const Name& full) {
  return CleanName(StatTable_ShortenFirstName(full.text), static_cast<i32>(sizeof(Name)) - 1);
}

}  // namespace

void StatTable_FormatNewsItem(char* out, i32 capacity, const NewsEntry* item, const void* subject) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (!item) return;
  const size_t room = static_cast<size_t>(capacity);
  const i32 kind = ReadLE16(item->kind);
  const i32 value = static_cast<i32>(ReadLE32(item->value));
  const i32 id = static_cast<i32>(ReadLE32(item->id));
  if (kind <= 0 || kind >= NEWS_FIRST_SILENT_KIND) return;

  if (!subject) {
    if (UsesCoach(kind))
      subject = Staff_FindCoachById(id);
    else
      subject = StatsDB_FindPlayerById(id);
  }
  const TeamNames team = EntryTeam(item->team);

  if (kind == NEWS_ALLSTAR_GAME) {
    Str_Format(out, room,
               value == 1 ? "The NL has won the All-Star Game and has earned home field advantage in the World Series!"
                          : "The AL has won the All-Star Game and has earned home field advantage in the World Series!");
    return;
  }
  if (kind == NEWS_GM_MOOD) {
    if (value >= 0 && value <= 2) {
      Str_Format(out, room, kGmMoodTexts[value], team.name.text);
    } else if (value == 3) {
      // A non-negative remainder: a free agent's -1 never reaches below the table.
      const i32 turn = ((item->team + Franchise_GetYear()) % 3 + 3) % 3;
      Str_Format(out, room, kGmRotatingTexts[turn], team.name.text);
    }
    return;
  }

  const PlayerRecord* player = static_cast<const PlayerRecord*>(subject);
  for (const RatioRecordTexts& r : kRatioRecords) {
    if (r.kind != kind) continue;
    if (!player) return;
    Name name = CleanName(player->bytes + PR_NAME, PLAYER_NAME_SIZE);
    if (kind >= 63) name = ShortName(name);
    if (value >= 1000)
      Str_Format(out, room, r.wholeFormat, name.text, value / 1000, value % 1000);
    else
      Str_Format(out, room, r.fractionFormat, name.text, value);
    return;
  }

  const NewsKindArgs* kindArgs = FindKindArgs(kind);
  if (!kindArgs) return;
  const NewsArgs args = kindArgs->args;
  if (NeedsSubject(args) && !subject) return;
  const char* format = Cutscene_GetNewsFormat(static_cast<u8>(kind));

  // The subject's names: a coach's (18 bytes) or a player's (24).
  Name name{}, shortName{};
  if (subject) {
    name = UsesCoach(kind) ? CleanName(subject, COACH_NAME_SIZE) : CleanName(player->bytes + PR_NAME, PLAYER_NAME_SIZE);
    if (!UsesCoach(kind)) shortName = ShortName(name);
  }
  Name other{};
  switch (args) {
    case ARGS_NAME: Str_Format(out, room, format, name.text); break;
    case ARGS_NAME_VALUE: Str_Format(out, room, format, name.text, value); break;
    case ARGS_SHORT_NAME_VALUE: Str_Format(out, room, format, shortName.text, value); break;
    case ARGS_NAME_HUNDREDTHS: Str_Format(out, room, format, name.text, value / 100, value % 100); break;
    case ARGS_SHORT_HUNDREDTHS: Str_Format(out, room, format, shortName.text, value / 100, value % 100); break;
    case ARGS_NAME_ABBREVIATION: Str_Format(out, room, format, name.text, team.abbreviation.text); break;
    case ARGS_DISABLED_LIST: {
      const u8* injury = Injury_GetRecordOfPlayer(player);
      const Name injuryName = injury ? CleanName(injury, INJURY_NAME_SIZE) : Name{};
      Str_Format(out, room, format, name.text, team.abbreviation.text, value, injuryName.text);
      break;
    }
    case ARGS_ACQUIRED:
      if (!TeamOfValue(value, true, &other)) return;
      Str_Format(out, room, format, team.name.text, name.text, other.text);
      break;
    case ARGS_VALUE_TEAM_NAME:
      if (!TeamOfValue(value, false, &other)) return;
      Str_Format(out, room, format, other.text, name.text);
      break;
    case ARGS_VALUE_TEAM:
      if (!TeamOfValue(value, false, &other)) return;
      Str_Format(out, room, format, other.text);
      break;
    case ARGS_TEAM_COACH: Str_Format(out, room, format, team.name.text, name.text); break;
    case ARGS_ROLE_COACH:
      Str_Format(out, room, format, RoleName(static_cast<const char*>(subject)[COACH_ROLE_LETTER]), name.text);
      break;
    case ARGS_EXTENSION:
      Str_Format(out, room, format, team.name.text, name.text, PR_GetI8(player, PR_CONTRACT_YEARS) - 1,
                 PR_GetI32(player, PR_NEXT_SALARY));
      break;
    case ARGS_SIGNING:
      Str_Format(out, room, format, team.name.text, name.text, PR_GetI8(player, PR_CONTRACT_YEARS),
                 PR_GetI16(player, PR_SALARY));
      break;
    case ARGS_TEAM_NAME: Str_Format(out, room, format, team.name.text, name.text); break;
    case ARGS_AWARD: {
      const i32 ownTeam = PR_GetI8(player, PR_TEAM);
      if (ownTeam < 0 || ownTeam > 29) return;
      Str_Format(out, room, format, shortName.text, team.abbreviation.text);
      break;
    }
    case ARGS_TEAM_VALUE_TEAM:
      if (!TeamOfValue(value, false, &other)) return;
      Str_Format(out, room, format, team.name.text, other.text);
      break;
    case ARGS_TEAM_GM:
    case ARGS_GM_TEAM: {
      const u8* career = Franchise_GetCareerRecord();
      const Name first = career ? CleanName(career + GMCAREER_FIRST_NAME, GM_NAME_SIZE) : Name{};
      const Name last = career ? CleanName(career + GMCAREER_LAST_NAME, GM_NAME_SIZE) : Name{};
      if (args == ARGS_TEAM_GM)
        Str_Format(out, room, format, team.name.text, first.text, last.text);
      else
        Str_Format(out, room, format, first.text, last.text, team.name.text);
      break;
    }
  }
}
