// Grades, averages, ordinals and position texts the tables print, and the
// month, difficulty and team-colour lookups kept with the lists.
#include <cstdio>
#include <cstring>

#include "league/neighbours.h"
#include "roster/lineup.h"
#include "screens/listview.h"

namespace {

// Entry 0 is blank, and the functions below return it for a null player or a position outside
// 0-10; the other ten follow the position numbers.
constexpr const char* kPositions[11] = {"  ", "P ", "C ", "1B", "2B", "3B", "SS", "LF", "CF", "RF", "DH"};
constexpr const char* kRating11[11] = {"F", "D-", "D", "D+", "C-", "C", "C+", "B", "B+", "A", "A+"};
constexpr const char* kScale13[13] = {"F", "D-", "D", "D+", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"};

struct Step {
  i32 below;
  const char* grade;
};
// The bounds must stay in rising order, because StatTable_GradeLowIsBetter takes the first one
// above the value. A value of 12 fails 3 and 8, then passes 13 and gives "A-"; 45 and up fall
// through to "D-".
constexpr Step kLowIsBetter[] = {{3, "A+"},  {8, "A"},   {13, "A-"}, {16, "B+"}, {21, "B"}, {24, "B-"},
                                 {28, "C+"}, {33, "C"},  {36, "C-"}, {40, "D+"}, {45, "D"}};

// Null for an unknown role lets StatTable_GetPositionOrRoleAbbrev fall back to the position text.
const char* RoleText(char role) {
  switch (role) {
    case 'S': return "SP";
    case 'R': return "RP";
    case 'L': return "LR";
    case 'M': return "MR";
    case 'U': return "SU";
    case 'C': return "CL";
    default: return nullptr;
  }
}

}  // namespace

// The value is in thousandths: 287 gives ".287", 45 gives ".045", 1000 gives "1.000", and a
// negative value prints as ".000".
AverageText StatTable_FormatAverage(const void*, i32 value) {
  AverageText a{};
  if (value >= 1000)
    std::snprintf(a.text, sizeof a.text, "%d.%03d", value / 1000, value % 1000);
  else
    std::snprintf(a.text, sizeof a.text, ".%03d", value < 0 ? 0 : value);
  return a;
}

// The clamp keeps the index within the eleven grades. Ten points share a grade, so 79 gives index
// 7, "B", while "A+" needs the full 100.
const char* StatTable_RatingGrade(i32 rating) {
  if (rating < 0) rating = 0;
  if (rating > 100) rating = 100;
  return kRating11[rating / 10];
}

// From age 29 on the potential is not shown. A value outside 1-12, 0 included, gives "D-", so the
// "F" at index 0 is not used here.
const char* StatTable_GradePotential(const PlayerRecord* player, i32 value) {
  if (player && PR_GetI8(player, PR_AGE) >= 29) return "n/a";
  return value >= 1 && value <= 12 ? kScale13[value] : "D-";
}

const char* StatTable_GradeLowIsBetter(const void*, i32 value) {
  for (const Step& s : kLowIsBetter)
    if (value < s.below) return s.grade;
  return "D-";
}

// The steps are uneven and zero has a grade to itself: -1 is "C-", 0 is "C" and 1 is "C+". The
// lower bounds are exclusive, so -80 is still "D-".
const char* StatTable_GradeScore(const void*, i32 value) {
  if (value < -80) return "F";
  if (value < -60) return "D-";
  if (value < -44) return "D";
  if (value < -30) return "D+";
  if (value < 0) return "C-";
  if (value == 0) return "C";
  if (value < 16) return "C+";
  if (value < 31) return "B-";
  if (value < 46) return "B";
  if (value < 61) return "B+";
  if (value < 76) return "A-";
  if (value < 91) return "A";
  return "A+";
}

const char* StatTable_PotentialGradeOfPlayer(const PlayerRecord* player) {
  return StatTable_GradePotential(player, player ? PR_GetI8(player, PR_POTENTIAL) : 0);
}

const char* StatTable_OrdinalSuffix(i32 n) {
  switch (n) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

const char* StatTable_GetPositionAbbrev(i32 position) {
  return position >= 0 && position <= 10 ? kPositions[position] : kPositions[0];
}

// A position of 0 or less from the lineup means falling back to the one stored in the player's
// record.
const char* StatTable_GetLineupPositionAbbrev(const PlayerRecord* player) {
  if (!player) return kPositions[0];
  const i32 position = Lineup_GetPlayerPosition(player);
  return StatTable_GetPositionAbbrev(position > 0 ? position : PR_GetI8(player, PR_POSITION));
}

// The two season settings pick one of four stored positions, with or without the designated hitter
// and against right- or left-handers.
const char* StatTable_GetLineupVariantPosition(const PlayerRecord* player) {
  if (!player) return kPositions[0];
  const bool dh = Season_GetLineupVariantDH() != 0, rhp = Season_GetLineupVariantRHP() != 0;
  const u32 at = dh ? (rhp ? PR_POS_DH_VS_R : PR_POS_DH_VS_L) : (rhp ? PR_POS_NODH_VS_R : PR_POS_NODH_VS_L);
  return StatTable_GetPositionAbbrev(PR_GetI8(player, at));
}

const char* StatTable_GetPositionOrRoleAbbrev(const PlayerRecord* player) {
  if (!player) return kPositions[0];
  if (PR_IsPitcher(player))
    if (const char* role = RoleText(PR_GetChar(player, PR_STAFF_ROLE))) return role;
  return StatTable_GetPositionAbbrev(PR_GetI8(player, PR_POSITION));
}

// Months count from 0, so 0 is January and 11 December; others give null, which the caller must
// handle.
const char* ListView_GetMonthName(i32 month) {
  static constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
  return month >= 0 && month < 12 ? kMonths[month] : nullptr;
}

const char* ListView_GetDifficultyName(i32 level) {
  static constexpr const char* kLevels[4] = {"Rookie", "Pro", "All Star", "Legend"};
  return level >= 0 && level < 4 ? kLevels[level] : nullptr;
}

// The output needs room for four bytes. A team outside the table gives 0, 0, 0, and the fourth
// byte is 255 either way.
void ListView_GetTeamColour(u8* out, i32 team) {
  if (!out) return;
  if (team >= 0 && team < TEAM_COLOUR_TEAMS)
    std::memcpy(out, gTeamColours[team], 3);
  else
    std::memset(out, 0, 3);
  out[3] = 255;
}
