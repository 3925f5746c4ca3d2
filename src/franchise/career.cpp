// The general manager's career record: the global pointer, attaching a
// loaded record, and the record's small accessors and counters.
#include "franchise/career.h"

#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "screens/profile.h"
#include "season/season.h"
#include "season/season_shell.h"

namespace {

// The attached record: set by GMCareer_Attach (and the creation), cleared
// by GMCareer_Detach and the size query; never saved itself.
u8* sCareer = nullptr;
// Module words of the career screens; never saved.
int sStaffAutoHire = 0;
// Stored and handed out unchecked; GMCareer_GetHistoryValue is what answers 0 for an index that is
// neither -1 nor a line of the record.
i32 sHistoryCursor = 0;
// Separate from the option byte of the attached record: GMCareer_IsActive reads that byte, while
// this flag reaches a record only when a creation copies it in.
int sCareerOff = 0;

// Words are little-endian and read as signed, so a stored FFFFFFFF comes back as -1 and every
// range check has to test below zero too.
i32 Word(const u8* r, u32 at) { return static_cast<i32>(ReadLE32(r + at)); }
void SetWord(u8* r, u32 at, i32 v) { WriteLE32(r + at, static_cast<u32>(v)); }

// Counts and indexes of a record that may come from a save: each is used
// only when in range, so a damaged record reads as empty.
bool HallOfFameCountValid(const u8* r) {
  const i32 n = Word(r, GMC_HOF_COUNT);
  // A full table is valid, so the count may equal the capacity, while the history index and the
  // user team must stay below theirs.
  return n >= 0 && n <= static_cast<i32>(GMCAREER_HOF_CAPACITY);
}
bool HistoryIndexValid(const u8* r) {
  const i32 i = Word(r, GMC_HISTORY_INDEX);
  return i >= 0 && i < static_cast<i32>(GMCAREER_HISTORY_CAPACITY);
}
bool UserTeamValid(const u8* r) {
  const i32 t = Word(r, GMC_USER_TEAM);
  return t >= 0 && t < static_cast<i32>(GMCAREER_TEAMS);
}

const u8* HistoryLine(const u8* r, i32 index) { return r + GMC_HISTORY + HISTORY_ENTRY_SIZE * static_cast<u32>(index); }

// A 64-bit result kept within i32 (sums of damaged records must not wrap).
i32 Clamp32(i64 v) {
  if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
  // The minimum is built by subtraction because 0x80000000 is an unsigned literal, and negating it
  // would give a positive number.
  if (v < -0x7FFFFFFF - 1) return -0x7FFFFFFF - 1;
  return static_cast<i32>(v);
}
i32 RoundedFraction(i64 wins, i64 games) {
  if (games == 0) return 1000;
  // Wins per thousand games, rounded by adding a half before the cast truncates: 90 wins in 162
  // games give 555.56 + 0.5, so 556. The limits are tested on the double because casting one
  // outside the i32 range is undefined.
  const f64 v = static_cast<f64>(wins) * 1000.0 / static_cast<f64>(games) + 0.5;
  if (v >= 2147483647.0) return 0x7FFFFFFF;
  if (v <= -2147483648.0) return -0x7FFFFFFF - 1;
  return static_cast<i32>(v);
}
// Truncates instead of rounding: 50 hits in 180 at bats are 277.8, returned as 277. The 64-bit
// product keeps hits * 1000 from overflowing.
i32 PerThousand(i64 hits, i64 atBats) { return atBats < 1 ? 0 : Clamp32(hits * 1000 / atBats); }
// In hundredths of a run per nine innings: 70 earned runs in 180 innings give 63000 / 180 = 350,
// meaning 3.50. Without innings the answer is 999, not 0, which would read as a perfect average.
i32 EarnedRunAverage(i64 earnedRuns, i64 innings) { return innings < 1 ? 999 : Clamp32(earnedRuns * 900 / innings); }

// The word of a history line that a plain code reads (codes 0, 1, 9, 10,
// 12-17 and -1); 0 for the others.
u32 PlainWord(i32 code, bool* found) {
  *found = true;
  // Returns a byte offset into the line, not a value. Callers must test found, since the 0 of the
  // default case is not an offset to read.
  switch (code) {
    case -1: return HIST_YEAR;
    case 0: return HIST_WINS;
    case 1: return HIST_LOSSES;
    case 9: return HIST_INCOME;
    case 10: return HIST_SPENDING;
    case 12: return HIST_TRADED_AWAY;
    case 13: return HIST_ACQUIRED;
    case 14: return HIST_FREE_AGENTS;
    case 15: return HIST_RESIGNED;
    case 16: return HIST_EXPIRING;
    case 17: return HIST_RELEASED;
    default: *found = false; return 0;
  }
}

i32 SeasonValue(const u8* e, i32 code) {
  bool plain = false;
  const u32 at = PlainWord(code, &plain);
  if (plain) return Word(e, at);
  switch (code) {
    // One operand is widened first so that wins plus losses are added in 64 bits and damaged words
    // cannot overflow.
    case 2: return RoundedFraction(Word(e, HIST_WINS), static_cast<i64>(Word(e, HIST_WINS)) + Word(e, HIST_LOSSES));
    // For a single season both codes show the raw playoff word; only TotalValue tells them apart,
    // counting seasons at 1 or more for code 3 and at 4 or more for code 4.
    case 3:
    case 4: return Word(e, HIST_PLAYOFFS);
    case 5: return PerThousand(Word(e, HIST_HITS), Word(e, HIST_AT_BATS));
    case 6: return EarnedRunAverage(Word(e, HIST_EARNED_RUNS), Word(e, HIST_INNINGS));
    case 7: return Word(e, HIST_RATING);
    case 8: return Word(e, HIST_OVERALL);
    case 11: return Clamp32(static_cast<i64>(Word(e, HIST_INCOME)) - Word(e, HIST_SPENDING));
    default: return 0;
  }
}

i32 TotalValue(const u8* r, i32 code) {
  if (code < -1 || code > 17) return 0;
  // Lines 0..current; none when the stored index is out of range.
  const i32 lines = HistoryIndexValid(r) ? Word(r, GMC_HISTORY_INDEX) + 1 : 0;
  // Sums are 64-bit, so even a full history of extreme words fits; narrowing to i32 happens only
  // on the final result.
  i64 sum[HISTORY_WORDS] = {};
  i64 playoffSeasons = 0, titles = 0;
  for (i32 i = 0; i < lines; ++i) {
    const u8* e = HistoryLine(r, i);
    // Every word is summed, whichever code was asked for, so that ratios come from career totals
    // rather than from averaged seasons: 10 hits in 20 at bats and 90 in 100 give 100 / 120 = 833,
    // not the mean 700.
    for (u32 w = 0; w < HISTORY_WORDS; ++w) sum[w] += Word(e, 4 * w);
    playoffSeasons += Word(e, HIST_PLAYOFFS) >= 1;
    titles += Word(e, HIST_PLAYOFFS) >= 4;
  }
  // Turns a HIST_ byte offset into an index of the sums, so those offsets must be multiples of 4.
  auto total = [&](u32 at) { return sum[at / 4]; };
  bool plain = false;
  const u32 at = PlainWord(code, &plain);
  if (plain) return Clamp32(total(at));
  switch (code) {
    case 2: return RoundedFraction(total(HIST_WINS), total(HIST_WINS) + total(HIST_LOSSES));
    case 3: return Clamp32(playoffSeasons);
    case 4: return Clamp32(titles);
    case 5: return PerThousand(total(HIST_HITS), total(HIST_AT_BATS));
    case 6: return EarnedRunAverage(total(HIST_EARNED_RUNS), total(HIST_INNINGS));
    // Averages over all lines up to and including the current one, truncated: ratings summing to
    // 250 over 3 lines give 83. With a bad history index lines is 0, hence the guard against
    // dividing by it.
    case 7: return lines ? Clamp32(total(HIST_RATING) / lines) : 0;
    case 8: return lines ? Clamp32(total(HIST_OVERALL) / lines) : 0;
    case 11: return Clamp32(total(HIST_INCOME) - total(HIST_SPENDING));
    default: return 0;
  }
}

// The team index of a club's record, -1 when it is not one of the 30.
i32 TeamIndexOf(const u8* team) {
  // Matches by address, so a copy of a club's record is not recognised and gives -1.
  for (i32 t = 0; t < static_cast<i32>(GMCAREER_TEAMS); ++t)
    if (TeamDB_GetTeam(t) == team) return t;
  return -1;
}

void AddTradeCount(u8* team, i32 count, u32 teamByte, u32 careerWord) {
  if (!team) return;
  team[teamByte] = static_cast<u8>(static_cast<i8>(team[teamByte]) + count);
  // The stored team is validated before the comparison because TeamIndexOf answers -1 for a
  // foreign record, and a damaged stored team of -1 would otherwise match it and credit the user.
  if (GMCareer_IsActive() && UserTeamValid(sCareer) && TeamIndexOf(team) == Word(sCareer, GMC_USER_TEAM))
    SetWord(sCareer, careerWord, Word(sCareer, careerWord) + count);
}

}  // namespace

u8* GMCareer_GetRecord() { return sCareer; }

// The option byte means off, so 0 is active; a freshly cleared record therefore counts as active
// until its options are written.
int GMCareer_IsActive() { return sCareer && sCareer[GMC_OPTIONS + FOPT_CAREER_OFF] == 0; }

u32 GMCareer_GetRecordSize() {
  // Asking for the size detaches the record, so it must be asked before a record is attached; code
  // that needs just the number can use GMCAREER_RECORD_SIZE.
  sCareer = nullptr;
  return GMCAREER_RECORD_SIZE;
}

void GMCareer_Attach(u8* record) {
  // Set before anything else, so that accessors called during the steps below already see the new
  // record. Passing null amounts to a detach.
  sCareer = record;
  if (!record) return;
  // Name each count or index that will read as empty.
  if (!HallOfFameCountValid(record)) Sys_Printf("GMCareer_Attach: Hall of Fame count %d out of range\n", Word(record, GMC_HOF_COUNT));
  // This index is only reported; the stored word stays as loaded, so code that writes through it
  // must check the range itself.
  const i32 next = Word(record, GMC_HOF_NEXT);
  if (next < 0 || next >= static_cast<i32>(GMCAREER_HOF_CAPACITY))
    Sys_Printf("GMCareer_Attach: Hall of Fame next index %d out of range\n", next);
  if (!HistoryIndexValid(record))
    Sys_Printf("GMCareer_Attach: history index %d out of range\n", Word(record, GMC_HISTORY_INDEX));
  if (!UserTeamValid(record)) Sys_Printf("GMCareer_Attach: user team %d out of range\n", Word(record, GMC_USER_TEAM));
  Season_AttachLoaded(record);
  // A damaged user team is passed on as -1, while the word in the record is left alone; later
  // readers go through UserTeamValid again.
  Season_SetSideTeam(0, UserTeamValid(record) ? Word(record, GMC_USER_TEAM) : -1);
  SetWord(record, GMC_PROFILE, Profile_ValidateIndex(Word(record, GMC_PROFILE)));
  Franchise_Log("franchise attach year=%d team=%d career=%d", static_cast<i16>(ReadLE16(record + GMC_YEAR)),
                Word(record, GMC_USER_TEAM), record[GMC_OPTIONS + FOPT_CAREER_OFF] ? 0 : 1);
}

void GMCareer_Detach() { sCareer = nullptr; }

void GMCareer_SetRecord(u8* record) { sCareer = record; }

i32 GMCareer_AfterGameMenu(int played) { return Season_AfterGameMenu(played); }

i32 GMCareer_GetMainMenu() {
  // The conditional binds looser than ||, so either a missing record or the off option selects the
  // plain menu.
  return !sCareer || sCareer[GMC_OPTIONS + FOPT_CAREER_OFF] ? SYM_Franchise_Main_Menu : SYM_Franchise_GMMain_Menu;
}

void GMCareer_GotoStartMenu() {
  const bool draft = sCareer && sCareer[GMC_SEASON_SETTINGS + 2] != 0;
  Screen_GotoMenu(nullptr, draft ? SYM_Franchise_Draft_Summary_Menu : GMCareer_GetMainMenu());
}

i32 GMCareer_GetGamesPerSeason() { return sCareer ? Word(sCareer, GMC_GAMES_PER_SEASON) : 0; }

i32 GMCareer_GetAwardTeam(i32 row, i32 column) {
  if (!sCareer || row < 0 || row >= static_cast<i32>(TEAM_AWARD_KINDS) || column < 0 ||
      column >= static_cast<i32>(TEAM_AWARD_PLACES))
    return TEAM_AWARD_NONE;
  // Rows are TEAM_AWARD_COLUMNS bytes apart while the column is checked against TEAM_AWARD_PLACES,
  // so the places must never outnumber the columns or a read would run into the next row.
  return sCareer[GMC_AWARD_TABLE + TEAM_AWARD_COLUMNS * static_cast<u32>(row) + static_cast<u32>(column)];
}

void GMCareer_AddManagerRating(i32 delta) {
  if (!sCareer) return;
  // Added in 32 bits and capped before narrowing: 95 plus 10 is 105 and is stored as 100. The byte
  // is signed, so ratings may be negative.
  i32 v = static_cast<i8>(sCareer[GMC_RATING_THIS_YEAR]) + delta;
  if (v > 100) v = 100;
  sCareer[GMC_RATING_THIS_YEAR] = static_cast<u8>(static_cast<i8>(v));
}

// Call it once per year: each call adds this year's rating to the sum, so a second call would
// count the year twice and raise the average.
void GMCareer_UpdateRatingStats() {
  if (!sCareer) return;
  u8* r = sCareer;
  const i8 rating = static_cast<i8>(r[GMC_RATING_THIS_YEAR]);
  if (rating > static_cast<i8>(r[GMC_RATING_BEST])) r[GMC_RATING_BEST] = static_cast<u8>(rating);
  const i8 lowest = static_cast<i8>(r[GMC_RATING_LOWEST]);
  // The 0 of a new record means no rating yet, so a first year of 60 is stored as the lowest, a
  // later 45 replaces it and a 70 does not.
  if (lowest == 0 || rating < lowest) r[GMC_RATING_LOWEST] = static_cast<u8>(rating);
  // Added as unsigned so that a damaged sum wraps instead of causing signed overflow.
  const i32 sum = static_cast<i32>(static_cast<u32>(Word(r, GMC_RATING_SUM)) + static_cast<u32>(rating));
  SetWord(r, GMC_RATING_SUM, sum);
  // The first franchise year is 2004; a year before it (a damaged record)
  // divides by one rather than by zero or a negative count.
  i32 years = static_cast<i16>(ReadLE16(r + GMC_YEAR)) - (FRANCHISE_FIRST_YEAR - 1);
  if (years < 1) years = 1;
  // Truncated average: in 2006 three years have been rated, so a sum of 200 gives 66.
  r[GMC_RATING_AVERAGE] = static_cast<u8>(static_cast<i8>(sum / years));
}

void GMCareer_StoreStartRatings() {
  if (!sCareer) return;
  for (i32 t = 0; t < static_cast<i32>(GMCAREER_TEAMS); ++t)
    SetWord(sCareer, GMC_START_RATINGS + 4 * static_cast<u32>(t), Rating_GetTeamRating(19, t, 0));
}

void GMCareer_StoreSeasonWins() {
  if (!sCareer) return;
  for (i32 t = 0; t < static_cast<i32>(GMCAREER_TEAMS); ++t) {
    const u8* team = TeamDB_GetTeam(t);
    // Wins are a signed 16-bit field in the team record and are widened to a full word here; a
    // club without a record stores 0.
    SetWord(sCareer, GMC_SEASON_WINS + 4 * static_cast<u32>(t), team ? static_cast<i16>(ReadLE16(team + TR_WINS)) : 0);
  }
}

const u8* GMCareer_GetHallOfFameEntry(i32 index) {
  // An invalid count hides the whole table, even entry 0, because there is no telling how many
  // entries are real.
  if (!sCareer || !HallOfFameCountValid(sCareer) || index < 0 || index >= Word(sCareer, GMC_HOF_COUNT)) return nullptr;
  return sCareer + GMC_HALL_OF_FAME + sizeof(HallOfFameEntry) * static_cast<u32>(index);
}

i32 GMCareer_GetHallOfFameCount() { return sCareer && HallOfFameCountValid(sCareer) ? Word(sCareer, GMC_HOF_COUNT) : 0; }

void GMCareer_SetStaffAutoHire(int flag) { sStaffAutoHire = flag; }
int GMCareer_GetStaffAutoHire() { return sStaffAutoHire; }
i32 GMCareer_GetHistoryCursor() { return sHistoryCursor; }
void GMCareer_SetHistoryCursor(i32 index) { sHistoryCursor = index; }

u8* GMCareer_GetUserOwner() {
  if (!sCareer || !UserTeamValid(sCareer)) return nullptr;
  return sCareer + GMC_OWNERS + OWNER_RECORD_SIZE * static_cast<u32>(Word(sCareer, GMC_USER_TEAM));
}

PlayerRecord* GMCareer_FindMostContentExpiring(i32 team, const PlayerRecord* excluded) {
  StatsView* view = StatsDB_GetLeagueView();
  if (!view || !view->first) return nullptr;
  PlayerRecord* best = nullptr;
  // The last slot belongs to the range, hence <=. Empty slots are skipped in the loop, so a null
  // excluded pointer rules out nobody.
  for (StatsSlot* s = view->first; s <= view->last; ++s) {
    PlayerRecord* p = StatsDB_GetSlotRecord(view, s);
    if (!p || p == excluded || PR_GetI8(p, PR_TEAM) != team || PR_GetI8(p, PR_CONTRACT_YEARS) != 1) continue;
    if (!best || PR_GetI8(p, PR_TEAM_MOOD_B) > PR_GetI8(best, PR_TEAM_MOOD_B)) best = p;
  }
  return best;
}

void GMCareer_SetCareerOff(int flag) { sCareerOff = flag; }
int GMCareer_GetCareerOff() { return sCareerOff; }

void GMCareer_AddPlayersTradedAway(u8* team, i32 count) { AddTradeCount(team, count, TR_TRADED_AWAY, GMC_TRADED_AWAY); }
void GMCareer_AddPlayersAcquired(u8* team, i32 count) { AddTradeCount(team, count, TR_TRADED_IN, GMC_ACQUIRED); }

i32 GMCareer_GetHistoryValue(i32 code, i32 index) {
  if (!sCareer) return 0;
  // The totals are tested first, since -1 would fail the range check below.
  if (index == -1) return TotalValue(sCareer, code);
  if (index < 0 || index >= static_cast<i32>(GMCAREER_HISTORY_CAPACITY)) return 0;
  // Lines past the current one are not refused. A cleared line reads 0 for most codes, but 1000
  // for code 2 and 999 for code 6, the answers for no games and no innings.
  return SeasonValue(HistoryLine(sCareer, index), code);
}

i32 GMCareer_TeamBudgetPoints(const u8* team) { return team ? TeamDB_GetField(team, 14) : 0; }
i32 GMCareer_TeamProjectedSpending(const u8* team) { return Payroll_ProjectSeasonSpending(team); }
i32 GMCareer_TeamIncome(const u8* team) { return team ? static_cast<i32>(ReadLEF32(team + TR_INCOME)) : 0; }
i32 GMCareer_TeamSpending(const u8* team) { return team ? static_cast<i32>(ReadLEF32(team + TR_SPENDING)) : 0; }
i32 GMCareer_TeamPayroll(const u8* team) {
  // Payroll is looked up by team index, so the index byte is taken from the record itself.
  return team ? Payroll_GetTeamPayroll(static_cast<i8>(team[TR_INDEX]), 0) : 0;
}
i32 GMCareer_TeamCash(const u8* team) { return team ? TeamDB_GetField(team, 17) : 0; }

GMCareerTeamColumn GMCareer_GetBudgetColumn(i32 column) {
  // The position in this table is the column number the budget page uses, so reordering it changes
  // which figure each column shows.
  static constexpr GMCareerTeamColumn kColumns[GMCAREER_BUDGET_COLUMNS] = {
      GMCareer_TeamBudgetPoints, GMCareer_TeamProjectedSpending, GMCareer_TeamIncome,
      GMCareer_TeamSpending,     GMCareer_TeamPayroll,           GMCareer_TeamCash};
  // Callers must test for null before calling the result.
  return column >= 0 && column < GMCAREER_BUDGET_COLUMNS ? kColumns[column] : nullptr;
}
