// The cell formatters of the column tables: averages, innings, grades,
// names, positions and roles, records, streaks and games back.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/ratings.h"
#include "league/teamdb.h"
#include "screens/columns_local.h"
#include "screens/profile.h"

namespace {

i32 sCurrentRow = 0;
const char* const* sRowTexts = nullptr;
const i32* sRowSizes = nullptr;
i32 sRowCount = 0;

const PlayerRecord* P(const void* record) { return static_cast<const PlayerRecord*>(record); }
const u8* T(const void* record) { return static_cast<const u8*>(record); }

const char* Print(char* buffer, i32 capacity, const char* format, i32 a) {
  std::snprintf(buffer, static_cast<size_t>(capacity), format, static_cast<int>(a));
  return buffer;
}
const char* Print2(char* buffer, i32 capacity, const char* format, i32 a, i32 b) {
  std::snprintf(buffer, static_cast<size_t>(capacity), format, static_cast<int>(a), static_cast<int>(b));
  return buffer;
}
const char* Copy(char* buffer, i32 capacity, const char* text) {
  std::snprintf(buffer, static_cast<size_t>(capacity), "%s", text);
  return buffer;
}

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

const char* PositionOrRoleBy(const PlayerRecord* p, u32 roleByte) {
  if (!p) return "  ";
  if (PR_IsPitcher(p))
    if (const char* role = RoleText(PR_GetChar(p, roleByte))) return role;
  return StatTable_GetPositionAbbrev(PR_GetI8(p, PR_POSITION));
}

const char* YearText(i32 year, const char* average, char* buffer, i32 capacity) {
  if (year == -1) return "TOTALS";
  if (year == -2) return average;
  return Print(buffer, capacity, "%d", year);
}

// A user's results of his last games: bit 0 the newest, 1 a win.
i32 UserGames(const u8* user) {
  const i32 games = static_cast<i16>(ReadLE16(user + USER_WINS)) + static_cast<i16>(ReadLE16(user + USER_LOSSES));
  return games < 0 ? 0 : games;
}

}  // namespace

void ListView_SetCurrentRow(i32 row) { sCurrentRow = row; }
i32 ListView_GetCurrentRow() { return sCurrentRow; }

void ListView_SetSaveTextTable(const char* const* texts, const i32* sizes, i32 count) {
  sRowTexts = texts;
  sRowSizes = sizes;
  sRowCount = count < 0 ? 0 : count;
}

COLUMN_TEXT_FORMATTER(ColumnFmt_Average) {
  (void)record;
  return Copy(buffer, capacity, StatTable_FormatAverage(nullptr, value).text);
}

COLUMN_TEXT_FORMATTER(ColumnFmt_Name110) {
  (void)value;
  return Copy(buffer, capacity, StatTable_FitText(StatTable_ShortPlayerName(P(record)), 110));
}

COLUMN_TEXT_FORMATTER(Info_FormatShortName) {
  (void)value;
  return Copy(buffer, capacity, StatTable_FitText(StatTable_ShortPlayerName(P(record)), 200));
}

COLUMN_TEXT_FORMATTER(Info_FormatUserName) {
  (void)value;
  char name[16];
  // The record's name, after its id word.
  PosText_CleanName(name, sizeof name, record ? reinterpret_cast<const char*>(T(record) + USER_NAME) : "",
                    USER_NAME_SIZE);
  return Copy(buffer, capacity, StatTable_FitText(name, 115));
}

COLUMN_TEXT_FORMATTER(ColumnFmt_PositionOrRole) {
  (void)value, (void)buffer, (void)capacity;
  return StatTable_GetPositionOrRoleAbbrev(P(record));
}

COLUMN_TEXT_FORMATTER(Info_FormatPositionOrNaturalRole) {
  (void)value, (void)buffer, (void)capacity;
  return PositionOrRoleBy(P(record), PR_PITCHER_TYPE);
}

COLUMN_TEXT_FORMATTER(Info_FormatPositionGroup) {
  (void)value, (void)buffer, (void)capacity;
  const PlayerRecord* p = P(record);
  if (p && !PR_IsPitcher(p) && PR_GetI8(p, PR_POSITION) >= 7 && PR_GetI8(p, PR_POSITION) <= 9) return "Outfielders";
  return PositionOrRoleBy(p, PR_STAFF_ROLE);
}

COLUMN_TEXT_FORMATTER(ColumnFmt_RoleWord) {
  (void)value;
  const PlayerRecord* p = P(record);
  switch (p ? PR_GetChar(p, PR_STAFF_ROLE) : 0) {
    case 'C': return "Closer";
    case 'U': return "Set-up";
    case 'M': return "Middle";
    case 'L': return "Long";
    case 'R': return "Relief";
    default: break;
  }
  const i32 slot = p ? PR_GetI8(p, PR_ROTATION_SLOT) : 0;
  return slot > 0 ? Print(buffer, capacity, "Starter%d", slot) : "Starter";
}

COLUMN_TEXT_FORMATTER(ColumnFmt_FieldingPct) {
  (void)record;
  return value >= 1000 ? "1.000" : Print(buffer, capacity, ".%03d", value < 0 ? 0 : value);
}

COLUMN_NUMBER_FORMATTER(StatTable_FormatRowNumber) {
  (void)record, (void)value;
  return sCurrentRow + 1;
}

COLUMN_TEXT_FORMATTER(StatTable_FormatBattingOrder) {
  (void)record, (void)value, (void)buffer, (void)capacity;
  static constexpr const char* kOrder[20] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "",
                                             "1", "2", "3", "4", "5", "6", "7", "8", "9", ""};
  // The batter at bat is the row slot 0's user word 1 names.
  if (sCurrentRow == ListView_GetUserWord(0, 1)) return "AB";
  return sCurrentRow >= 0 && sCurrentRow < 20 ? kOrder[sCurrentRow] : "";
}

COLUMN_TEXT_FORMATTER(ColumnFmt_LineupPosition) {
  (void)value, (void)buffer, (void)capacity;
  return StatTable_GetLineupPositionAbbrev(P(record));
}

COLUMN_TEXT_FORMATTER(ColumnFmt_VariantPosition) {
  (void)value, (void)buffer, (void)capacity;
  return StatTable_GetLineupVariantPosition(P(record));
}

COLUMN_TEXT_FORMATTER(ColumnFmt_Base) {
  (void)record, (void)value, (void)buffer, (void)capacity;
  return "";
}

COLUMN_TEXT_FORMATTER(ColumnFmt_StaminaWord) {
  (void)record, (void)buffer, (void)capacity;
  if (value >= 100) return "Rested";
  if (value >= 51) return "Fine";
  if (value >= 26) return "Tired";
  return "Exhausted";
}

COLUMN_TEXT_FORMATTER(Info_FormatStaminaGlyph) {
  (void)record;
  if (value < 0) value = 0;
  if (value > 100) value = 100;
  if (capacity < 2) return "";
  buffer[0] = static_cast<char>(129 + value * 23 / 100);
  buffer[1] = 0;
  return buffer;
}

// Innings from outs in whole numbers: 100 outs are 33.1 (the first form,
// taken in single precision, printed 33).
COLUMN_TEXT_FORMATTER(ColumnFmt_InningsWhole) {
  (void)record;
  if (value == 0) return "0";
  if (value % 3 == 0) return Print(buffer, capacity, "%d", value / 3);
  return Print2(buffer, capacity, "%d.%d", value / 3, (value < 0 ? -value : value) % 3);
}
COLUMN_TEXT_FORMATTER(ColumnFmt_InningsFromOuts) {
  if (value > 0 && value < 3) return Print(buffer, capacity, "0.%d", value);
  return ColumnFmt_InningsWhole(record, value, buffer, capacity);
}

COLUMN_TEXT_FORMATTER(ColumnFmt_Era) {
  (void)record;
  const f32 era = static_cast<f32>(value) / 1000.0f;
  if (era >= 999.0f) return "-----";
  std::snprintf(buffer, static_cast<size_t>(capacity), "%4.2f", static_cast<double>(era));
  return buffer;
}

COLUMN_TEXT_FORMATTER(ColumnFmt_Potential13) {
  (void)buffer, (void)capacity;
  return StatTable_GradePotential(P(record), value);
}

COLUMN_TEXT_FORMATTER(Info_FormatCoachGrade) {
  (void)record, (void)buffer, (void)capacity;
  return StatTable_RatingGrade(value);
}

COLUMN_TEXT_FORMATTER(ColumnFmt_YearBatting) {
  (void)record;
  return YearText(value, "162 GM AVG", buffer, capacity);
}
COLUMN_TEXT_FORMATTER(ColumnFmt_YearPitching) {
  (void)record;
  return YearText(value, "SEASON AVG", buffer, capacity);
}

// A team ahead (d negative) and a tie print "-"; half games print ".5".
const char* ColumnFmt_GamesBackText(i32 d, char* buffer, i32 capacity) {
  if (d < 0 || d == 0) return "-";
  if (d % 2 != 0) return d < 2 ? "0.5" : Print(buffer, capacity, "%d.5", d / 2);
  return Print(buffer, capacity, "%d", d / 2);
}

namespace {
i32 Margin(const u8* team) {
  return static_cast<i16>(ReadLE16(team + TR_WINS)) - static_cast<i16>(ReadLE16(team + TR_LOSSES));
}
}  // namespace

COLUMN_TEXT_FORMATTER(ColumnFmt_GamesBackOfSlot0) {
  (void)value;
  const u8* reference = ListView_Slot0Team();
  if (!reference || !record) return "-";
  return ColumnFmt_GamesBackText(Margin(reference) - Margin(T(record)), buffer, capacity);
}
COLUMN_TEXT_FORMATTER(Info_FormatGamesBack) { return ColumnFmt_GamesBackOfSlot0(record, value, buffer, capacity); }

COLUMN_TEXT_FORMATTER(Info_FormatBatsThrows) {
  (void)value;
  const PlayerRecord* p = P(record);
  if (!p || capacity < 4) return "";
  const char bats = PR_GetChar(p, PR_BATS), throws = PR_GetChar(p, PR_THROWS);
  buffer[0] = bats >= 32 ? bats : ' ';
  buffer[1] = '/';
  buffer[2] = throws >= 32 ? throws : ' ';
  buffer[3] = 0;
  return buffer;
}

COLUMN_TEXT_FORMATTER(Info_FormatTeamAbbrev) {
  if (value < 0 || value >= 43 || !TeamDB_GetTeam(value)) return "FRE";
  (void)record;
  char abbreviation[8];
  PosText_CleanName(abbreviation, sizeof abbreviation,
                    reinterpret_cast<const char*>(TeamDB_GetTeam(value) + TR_ABBREVIATION), 4);
  return Copy(buffer, capacity, abbreviation);
}

COLUMN_TEXT_FORMATTER(Info_FormatTeamRating) {
  (void)record;
  const u8* season = Franchise_GetSeasonRecord();
  // A season's "Fantasy Draft" option hides the ratings but on team select.
  if (season && season[37324] != 0 && ListView_GetKind(0) != SYM_TeamSelect1_Menu) return "n/a";
  return Print(buffer, capacity, "%d", value);
}

COLUMN_TEXT_FORMATTER(Info_FormatSalary) {
  const PlayerRecord* p = P(record);
  const i32 future = p ? PR_GetI32(p, PR_NEXT_SALARY) : 0;
  if (future > 0 && p && PR_GetI8(p, PR_CONTRACT_YEARS) >= 2) return Print2(buffer, capacity, "%d(%d)", value, future);
  return Print(buffer, capacity, "%d", value);
}

COLUMN_TEXT_FORMATTER(Info_FormatPackedRecord) {
  (void)record;
  return Print2(buffer, capacity, "%d-%d", value >> 8, value & 255);
}

COLUMN_TEXT_FORMATTER(Info_FormatLastTen) {
  (void)value;
  if (!record) return "0-0";
  const i32 wins = TeamDB_CountRecentWins(T(record), 10);
  const i32 games = static_cast<i16>(ReadLE16(T(record) + TR_GAMES));
  return Print2(buffer, capacity, "%d-%d", wins, (games < 10 ? games : 10) - wins);
}

COLUMN_TEXT_FORMATTER(Info_FormatStreak) {
  (void)value;
  const i32 s = record ? TeamDB_GetStreak(T(record)) : 0;
  if (s >= 1) return Print(buffer, capacity, "W-%d", s);
  if (s < 0) return Print(buffer, capacity, "L-%d", -s);
  return "---";
}

COLUMN_TEXT_FORMATTER(Info_FormatUserLastTen) {
  (void)value;
  if (!record) return "0-0";
  const u8* user = T(record);
  const i32 games = UserGames(user) < 10 ? UserGames(user) : 10;
  const u32 results = ReadLE32(user + USER_RECENT_RESULTS);
  i32 wins = 0;
  for (i32 i = 0; i < games; ++i) wins += (results >> i) & 1u;
  return Print2(buffer, capacity, "%d-%d", wins, games - wins);
}

COLUMN_TEXT_FORMATTER(Info_FormatUserStreak) {
  (void)value;
  if (!record) return "---";
  const u8* user = T(record);
  const i32 games = UserGames(user) < 32 ? UserGames(user) : 32;
  const u32 results = ReadLE32(user + USER_RECENT_RESULTS);
  if (games == 0) return "---";
  const u32 first = results & 1u;
  i32 n = 0;
  while (n < games && ((results >> n) & 1u) == first) ++n;
  return Print(buffer, capacity, first ? "W-%d" : "L-%d", n);
}

COLUMN_TEXT_FORMATTER(Info_FormatPerformanceGrade) {
  (void)buffer, (void)capacity;
  static constexpr const char* kGrades[10] = {"A", "A-", "B+", "B", "C+", "C", "C-", "D+", "D", "D-"};
  static constexpr i32 kPitcher[10] = {30, 27, 24, 21, 18, 15, 12, 9, 5, 2};
  static constexpr i32 kOther[10] = {19, 17, 15, 13, 11, 9, 7, 6, 5, 4};
  const i32* bounds = record && PR_IsPitcher(P(record)) ? kPitcher : kOther;
  for (i32 i = 0; i < 10; ++i)
    if (value >= bounds[i]) return kGrades[i];
  return "F";
}

COLUMN_TEXT_FORMATTER(Info_FormatDash) {
  (void)record, (void)value, (void)buffer, (void)capacity;
  return "-";
}

COLUMN_TEXT_FORMATTER(Info_FormatRowText) {
  (void)record, (void)value;
  if (!sRowTexts || sCurrentRow < 0 || sCurrentRow >= sRowCount || !sRowTexts[sCurrentRow]) return "";
  char clean[64];
  PosText_CleanName(clean, sizeof clean, sRowTexts[sCurrentRow], 63);
  return Copy(buffer, capacity, clean);
}

COLUMN_NUMBER_FORMATTER(Info_FormatRowNumber) {
  (void)record, (void)value;
  return sRowSizes && sCurrentRow >= 0 && sCurrentRow < sRowCount ? sRowSizes[sCurrentRow] : 0;
}
