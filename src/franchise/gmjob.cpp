// The general manager's job: the owners' offers, the contract's yearly step
// with the extension, the end of a job and the other owners' offers, a new
// job, the clubs for sale and the longest stint.
#include "franchise/gmjob.h"

#include <cstring>

#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "save/stickyram.h"
#include "season/calendar.h"
#include "season/season_record.h"

namespace {

constexpr i32 CLUBS = 30;
constexpr u32 OFFER_SEED = 82734689u;
constexpr i32 TEXT_BYTES = 256;

// A cell yields base plus a draw modulo mod, so {25, 6} gives 25 to 30. A mod of 0 would divide by
// zero.
struct Draw {
  i32 base, mod;
};
// Salary offered by row (100; 90-99; 80-89; 70-79; 60-69; 50-59; 40-49;
// 10-39; below 10) and personality (Investor, Fan, Dictator, Maverick).
constexpr Draw kSalary[9][4] = {
    {{25, 6}, {20, 11}, {30, 11}, {25, 11}},  {{20, 16}, {20, 11}, {25, 11}, {20, 16}},
    {{20, 11}, {20, 11}, {25, 11}, {20, 11}}, {{20, 11}, {15, 11}, {20, 16}, {20, 11}},
    {{15, 11}, {15, 11}, {20, 11}, {15, 11}}, {{15, 11}, {10, 16}, {15, 16}, {15, 11}},
    {{10, 11}, {10, 16}, {10, 16}, {15, 11}}, {{10, 11}, {10, 11}, {10, 11}, {10, 11}},
    {{5, 11}, {5, 11}, {5, 11}, {5, 11}}};
// Years offered by row (100; 90-99; 80-89; ... 10-19; below 10).
constexpr Draw kYears[11][4] = {
    {{4, 4}, {5, 4}, {4, 5}, {4, 4}}, {{3, 4}, {4, 4}, {4, 4}, {3, 5}}, {{3, 4}, {3, 5}, {4, 3}, {3, 4}},
    {{3, 3}, {3, 4}, {3, 4}, {3, 3}}, {{2, 4}, {3, 3}, {3, 3}, {3, 3}}, {{2, 3}, {2, 4}, {3, 3}, {2, 4}},
    {{2, 2}, {2, 3}, {2, 4}, {2, 4}}, {{2, 2}, {2, 3}, {2, 3}, {2, 3}}, {{1, 3}, {2, 2}, {1, 4}, {2, 2}},
    {{1, 2}, {1, 3}, {1, 3}, {1, 3}}, {{1, 2}, {1, 3}, {1, 2}, {1, 2}}};

constexpr const char* kYearsLeftText = "You have %d years left in your contract with the %s";
constexpr const char* kOneYearLeftText = "You have 1 year left in your contract with the %s";
constexpr const char* kRaiseText =
    "Your contract is about to expire and Owner %s would like to offer you a %d year extension with a raise to %d "
    "BP.  Do you accept?";
constexpr const char* kSameText =
    "Your contract is about to expire and Owner %s would like to offer you a %d year extension at %d BP.  Do you "
    "accept?";
constexpr const char* kExpiredNoOfferText =
    "Your contract with the %s has expired, and there aren't any teams willing to make you an offer.  Game Over.";
constexpr const char* kExpiredText = "Your contract with the %s has expired.  You must now find a new job.";

// Written by GMCareer_EndJob and read when the contract-expired dialog builds its text and picks
// the next screen, so a job has to be ended before that dialog is shown.
i32 sOffers = 0;
// Holds 16 name bytes and a terminator. The pointer GMCareer_GetLongestStintTeam returns leads
// here, so the next call overwrites the earlier name.
char sStintName[20];

u8* Career() { return GMCareer_GetRecord(); }
i32 R32(const u8* p, u32 at) { return static_cast<i32>(ReadLE32(p + at)); }
void W32(u8* p, u32 at, i32 v) { WriteLE32(p + at, static_cast<u32>(v)); }
// Without a career record a read gives 0, and SetWord drops the write, so callers need no null
// check of their own.
i32 Word(u32 at) { return Career() ? R32(Career(), at) : 0; }
void SetWord(u32 at, i32 v) {
  if (Career()) W32(Career(), at, v);
}
// Adds as unsigned, because signed overflow is undefined and the words come from a stored record.
i32 Plus(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
i32 Clamp100(i32 v) { return v < -100 ? -100 : v > 100 ? 100 : v; }
// Converting an f32 outside the i32 range is undefined, so NaN becomes 0 and large values stop at
// 2147483520, the largest f32 below 2^31.
i32 Trunc(f32 v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 0x7FFFFF80;
  if (v <= -2147483648.0f) return static_cast<i32>(0x80000000u);
  return static_cast<i32>(v);
}
i32 RandInt() { return Rand_Int(&gRandSecond); }

i32 UserTeam() { return Franchise_GetUserTeam(); }
// A null owner or a value above 3 falls back to 0, which keeps the column index inside the four
// columns of the offer tables.
i32 Personality(const u8* owner) { return owner && owner[OWNER_PERSONALITY] <= 3 ? owner[OWNER_PERSONALITY] : 0; }

// The club's name (16 bytes, maybe without a terminator).
const char* TeamName(i32 club, char* out) {
  // The buffer needs at least 17 bytes: 16 are copied and the terminator goes in the 17th. An
  // invalid club leaves an empty string.
  out[0] = 0;
  const u8* t = club >= 0 && club < CLUBS ? TeamDB_GetTeam(club) : nullptr;
  if (t) {
    std::memcpy(out, t + TR_NAME, 16);
    out[16] = 0;
  }
  return out;
}
// Needs a buffer of at least 25 bytes, 24 for the name and one for the terminator.
const char* OwnerName(const u8* owner, char* out) {
  out[0] = 0;
  if (owner) {
    std::memcpy(out, owner + OWNER_NAME, 24);
    out[24] = 0;
  }
  return out;
}

// The draw of a table cell with the franchise generator seeded from the
// owner's name and the year, then reseeded afresh.
i32 OfferDraw(const u8* owner, const Draw& d) {
  // The seed depends on nothing but the year and the first six name bytes. The same owner, year
  // and table cell therefore give the same draw on every call, which lets the extension dialog
  // recompute its terms instead of storing them.
  u32 seed = OFFER_SEED + static_cast<u32>(Franchise_GetYear());
  for (u32 i = 0; owner && i < 6; ++i) seed += owner[OWNER_NAME + i];
  Rand_Seed(&gRandSecond, seed);
  const i32 v = d.base + RandInt() % d.mod;
  // Without a fresh seed, the game's later draws from this shared generator would repeat the same
  // sequence after every offer.
  Rand_Seed(&gRandSecond, Rand_FreshSeed());
  return v;
}

// The index is not checked here; callers stay within 0 to JobCount() - 1.
u8* Job(i32 index) { return Career() ? Career() + GMC_JOBS + static_cast<u32>(index) * GMJOB_SIZE : nullptr; }
// Holds a stored count to 0 to 20, so that a bad value in the record cannot lead the job loops
// outside the table.
i32 JobCount() {
  const i32 n = Word(GMC_JOB_COUNT);
  return n < 0 ? 0 : n > GMJOB_ENTRIES ? GMJOB_ENTRIES : n;
}

// The extension's terms: salary s and the years n added.
void ExtensionTerms(i32* s, i32* n) {
  const u8* owner = GMCareer_GetUserOwner();
  *s = Owner_OfferSalary(owner);
  // An offer of two or more years adds one year less: 4 offered adds 3, while 1 offered still adds
  // 1.
  const i32 y = Owner_OfferYears(owner);
  *n = y < 2 ? y : y - 1;
}

void ShowExpired() {
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, GMCareer_ContractExpiredAnswer);
}

// Takes a month from 0 to 11 and a day from 1 to 31. Anything else becomes month 0 or day 1 before
// the narrowing to a byte.
i32 DayNumber(i32 month, i32 day) {
  u8 date[SEASON_DATE_SIZE] = {};
  date[DATE_MONTH] = static_cast<u8>(month < 0 || month > 11 ? 0 : month);
  date[DATE_DAY] = static_cast<u8>(day < 1 || day > 31 ? 1 : day);
  return Calendar_DayNumber(date);
}

}  // namespace

// Between 40 and 89 each ten points is a row: 85 gives 2 + 4 / 10 = 2 and 62 gives 2 + 27 / 10 =
// 4. All of 10 to 39 shares row 7, and negative values end in row 8.
i32 Owner_SalaryRow(i32 r) {
  if (r == 100) return 0;
  if (r >= 90) return 1;
  if (r >= 40) return 2 + (89 - r) / 10;
  return r >= 10 ? 7 : 8;
}

// Here the ten-point rows run down to 10, so 10 gives 2 + 79 / 10 = 9 and everything lower is row
// 10.
i32 Owner_YearsRow(i32 r) {
  if (r == 100) return 0;
  if (r >= 90) return 1;
  if (r >= 10) return 2 + (89 - r) / 10;
  return 10;
}

// With reputation 85 and personality 0 the cell is {20, 11}, an offer of 20 to 30 BP.
i32 Owner_OfferSalary(const u8* owner) {
  return OfferDraw(owner, kSalary[Owner_SalaryRow(Word(GMC_GM_REPUTATION))][Personality(owner)]);
}

// With reputation 85 and personality 0 the cell is {3, 4}, so 3 to 6 years; ExtensionTerms then
// adds 2 to 5.
i32 Owner_OfferYears(const u8* owner) {
  return OfferDraw(owner, kYears[Owner_YearsRow(Word(GMC_GM_REPUTATION))][Personality(owner)]);
}

// Mood and reputation together shift the odds: a sum of -15 leaves 35 out of 70, about one in two,
// and a sum of -50 or less leaves no chance if the draw is not negative. Each call rolls again, so
// one decision should rest on a single call.
int GMCareer_OwnerOffersExtension() {
  if (!Career() || Word(GMC_GM_CONTRACT_YEARS) >= 2) return 0;
  const i32 v = Trunc(GMCareer_GetOwnerMood() + static_cast<f32>(Word(GMC_GM_REPUTATION)));
  return 70.0f * Rand_Float(&gRandSecond) < static_cast<f32>(v) + 50.0f;
}

// Each call that passes the checks uses up a contract year, so a repeated call in the same year
// would shorten the contract again.
void GMCareer_YearlyContractStep() {
  if (!GMCareer_IsActive()) return;
  const u8* today = Franchise_GetCurrentDate();
  const i32 n = JobCount();
  if (n > 0 && today) {
    const u8* job = Job(n - 1);
    // A job that began in this same month and year is passed over; otherwise a newly signed
    // contract would lose a year at once.
    if (R32(job, 4) == static_cast<i8>(today[DATE_MONTH]) && R32(job, 12) == Franchise_GetYear()) return;
  }
  SetWord(GMC_GM_CONTRACT_YEARS, Plus(Word(GMC_GM_CONTRACT_YEARS), -1));
  SetWord(GMC_YEARS_WITH_CLUB, Plus(Word(GMC_YEARS_WITH_CLUB), 1));
  const i32 years = Word(GMC_GM_CONTRACT_YEARS);
  Franchise_Log("franchise gm contract years=%d salary=%d", years, Word(GMC_GM_SALARY));
  // With years left the dialog merely informs. The extension question and the end of the job are
  // reached at 0 years or below.
  if (years > 0) {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, GMCareer_YearsLeftAnswer);
    return;
  }
  if (GMCareer_OwnerOffersExtension()) {
    i32 s = 0, add = 0;
    ExtensionTerms(&s, &add);
    Franchise_Log("franchise gm extension offered=1 years=%d salary=%d", add, s);
    DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, GMCareer_ExtensionAnswer);
    return;
  }
  Franchise_Log("franchise gm extension offered=0 years=0 salary=%d", Word(GMC_GM_SALARY));
  // The job ends before the dialog opens, because the dialog's text and its next screen depend on
  // the number of offers found here.
  GMCareer_EndJob(GMJOB_EXPIRED);
  ShowExpired();
}

int GMCareer_YearsLeftAnswer(int event, int, char* text) {
  if (event == 4 && text) {
    char name[20];
    const i32 years = Word(GMC_GM_CONTRACT_YEARS);
    if (years < 2) Str_Format(text, TEXT_BYTES, kOneYearLeftText, TeamName(UserTeam(), name));
    else Str_Format(text, TEXT_BYTES, kYearsLeftText, years, TeamName(UserTeam(), name));
  }
  return 0;
}

// The terms are worked out again for the text and for the answer. They agree as long as the owner,
// the year and the reputation's table row stay the same between the two events.
int GMCareer_ExtensionAnswer(int event, int value, char* text) {
  i32 s = 0, n = 0;
  if (event == 4 && text) {
    ExtensionTerms(&s, &n);
    char owner[28];
    OwnerName(GMCareer_GetUserOwner(), owner);
    // The raise wording needs an offer above the present salary; an equal or lower one uses the
    // other text, which still names the offered amount.
    Str_Format(text, TEXT_BYTES, s > Word(GMC_GM_SALARY) ? kRaiseText : kSameText, owner, n, s);
  } else if (event == 3) {
    if (value == 1) {
      ExtensionTerms(&s, &n);
      SetWord(GMC_GM_CONTRACT_YEARS, Plus(Word(GMC_GM_CONTRACT_YEARS), n));
      // The question names the offered salary, so accepting it sets it,
      // raise or not.
      SetWord(GMC_GM_SALARY, s);
    } else {
      // Any answer other than 1 counts as a refusal and ends the job as an expired contract.
      GMCareer_EndJob(GMJOB_EXPIRED);
      ShowExpired();
    }
  }
  return 0;
}

int GMCareer_ContractExpiredAnswer(int event, int, char* text) {
  if (event == 4 && text) {
    char name[20];
    // Ending the job leaves the user's team unchanged, so this still names the club he is leaving.
    Str_Format(text, TEXT_BYTES, sOffers > 0 ? kExpiredText : kExpiredNoOfferText, TeamName(UserTeam(), name));
  } else if (event == 3) {
    // With offers the job search follows. Without them the career is over, and a score of 500 or
    // more leads to the Hall of Fame screen instead of the game-over one.
    if (sOffers > 0) Screen_GotoMenu(nullptr, SYM_Franchise_FindJob_Menu);
    else Screen_GotoMenu(nullptr, Word(GMC_GM_SCORE) < 500 ? SYM_GM_GameOver : SYM_GM_HallofFame);
  }
  return 0;
}

int Owner_MakesOffer(const u8* team, i32 h, i32 reputation) {
  if (!team) return 0;
  // Reputation 0 and a rating of 60 give a chance of 40, so rolls 0 to 39 pass. A better club left
  // behind lowers the odds.
  const f32 chance = 100.0f + 1.5f * static_cast<f32>(reputation) - static_cast<f32>(h);
  if (chance <= static_cast<f32>(RandInt() % 100)) return 0;
  // Clubs ten or more wins above their losses make no offer: 85-77 passes, 86-76 does not.
  return static_cast<i16>(ReadLE16(team + TR_WINS)) < static_cast<i16>(ReadLE16(team + TR_LOSSES)) + 10;
}

// The steps depend on their order: open goals are closed before the job's counters are cleared,
// and the present owner is marked before the offers are drawn.
i32 GMCareer_EndJob(i32 status) {
  u8* g = Career();
  if (!g) return 0;
  const i32 user = UserTeam();
  const i32 n = JobCount();
  if (n > 0) Job(n - 1)[16] = static_cast<u8>(status);
  const u8* today = Franchise_GetCurrentDate();
  if (status == GMJOB_FIRED) Franchise_AddNewsEntry(115, today, static_cast<const void*>(nullptr), user);
  else if (status == GMJOB_QUIT) Franchise_AddNewsEntry(116, today, static_cast<const void*>(nullptr), user);
  // Only the goals that are open fail; an empty slot is no failure.
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) OwnerGoal_Close(OwnerGoal_GetSlot(s), 0);
  W32(g, GMC_GOALS_SHOWN, 0);
  // Marked before the search below, since both passes skip former employers and the club just left
  // must not offer again.
  if (u8* owner = GMCareer_GetUserOwner()) W32(owner, OWNER_FORMER_EMPLOYER, 1);
  // Leaving costs 3 to 10 points of reputation whatever the status, and the lowered value is what
  // the other owners judge.
  const i32 reputation = Clamp100(Plus(R32(g, GMC_GM_REPUTATION), RandInt() % 8 - 10));
  W32(g, GMC_GM_REPUTATION, reputation);
  // Closing the goals above has just added to the failed count; clearing it earlier would carry
  // those failures into the next job.
  W32(g, GMC_JOB_GOALS_DONE, 0);
  W32(g, GMC_JOB_GOALS_FAILED, 0);
  W32(g, GMC_YEARS_WITH_CLUB, 0);

  const i32 h = (Rating_GetTeamRating(20, user, 0) + Rating_GetTeamRating(21, user, 0)) / 2;
  i32 offers = 0;
  for (i32 t = 0; t < CLUBS; ++t) {
    u8* owner = Owner_GetRecord(t);
    if (!owner) continue;
    W32(owner, OWNER_LISTED, 0);
    // About half the clubs are considered at all, and the offer test with its own roll runs for
    // those alone.
    if (RandInt() % 100 < 50 && Owner_MakesOffer(TeamDB_GetTeam(t), h, reputation) &&
        R32(owner, OWNER_FORMER_EMPLOYER) == 0) {
      W32(owner, OWNER_LISTED, 1);
      ++offers;
    }
  }
  // A reputation of -9 or better gets one club even when nobody offered, provided the search meets
  // an owner who is not a former employer. Below that the result can stay 0 and end the career.
  if (offers == 0 && reputation >= -9) {
    i32 t = RandInt() % CLUBS;
    for (i32 i = 0; i < CLUBS; ++i) {
      t = (t + i) % CLUBS;
      u8* owner = Owner_GetRecord(t);
      if (owner && R32(owner, OWNER_FORMER_EMPLOYER) == 0) {
        W32(owner, OWNER_LISTED, 1);
        offers = 1;
        break;
      }
    }
  }
  sOffers = offers;
  Franchise_Log("franchise gm job-end status=%d offers=%d", status, offers);
  return offers;
}

void GMCareer_AddJob(i32 team) {
  u8* g = Career();
  if (!g) return;
  i32 n = JobCount();
  if (n == GMJOB_ENTRIES) {
    // A full table drops its oldest job and moves the others down, which keeps the entries in
    // order of time; the newest then takes index 19.
    std::memmove(g + GMC_JOBS, g + GMC_JOBS + GMJOB_SIZE, (GMJOB_ENTRIES - 1) * GMJOB_SIZE);
    n = GMJOB_ENTRIES - 1;
  }
  u8* job = g + GMC_JOBS + static_cast<u32>(n) * GMJOB_SIZE;
  std::memset(job, 0, GMJOB_SIZE);
  const u8* today = Franchise_GetCurrentDate();
  W32(job, 0, team);
  W32(job, 4, today ? static_cast<i8>(today[DATE_MONTH]) : 0);
  W32(job, 8, today ? static_cast<i8>(today[DATE_DAY]) : 1);
  W32(job, 12, Franchise_GetYear());
  job[16] = GMJOB_EMPLOYED;
  W32(g, GMC_JOB_COUNT, n + 1);
  Franchise_Log("franchise gm job team=%d", team);
}

// Uses the same listed flag as the job offers, so calling this replaces the offer list left by
// GMCareer_EndJob. A payroll of 100 gives a price of 120.
void GMCareer_ListTeamsForSale() {
  for (i32 t = 0; t < CLUBS; ++t) {
    u8* owner = Owner_GetRecord(t);
    if (!owner) continue;
    W32(owner, OWNER_PRICE, Trunc(1.2f * static_cast<f32>(Payroll_GetTeamPayroll(t, 0))));
    W32(owner, OWNER_LISTED, 1);
  }
}

// Compares with the prices stored in the owner records, so GMCareer_ListTeamsForSale has to run
// first for them to be current. Savings lose their fraction: 119.9 does not reach 120.
int GMCareer_CanBuyTeam() {
  if (!Career()) return 0;
  const i32 savings = Trunc(ReadLEF32(Career() + GMC_GM_SAVINGS));
  for (i32 t = 0; t < CLUBS; ++t) {
    const u8* owner = Owner_GetRecord(t);
    if (owner && savings >= R32(owner, OWNER_PRICE)) return 1;
  }
  return 0;
}

const char* GMCareer_GetLongestStintTeam() {
  sStintName[0] = 0;
  const i32 n = JobCount();
  if (n == 0) return sStintName;
  // Wide integers keep the year difference times 365 from overflowing when a stored year is out of
  // the ordinary.
  i64 days[CLUBS] = {};
  for (i32 i = 0; i < n; ++i) {
    const u8* job = Job(i);
    const i32 club = R32(job, 0);
    if (club < 0 || club >= CLUBS) continue;
    const i64 startYear = R32(job, 12);
    const i64 start = DayNumber(R32(job, 4), R32(job, 8));
    i64 endDay = 0, endYear = 0;
    // A stint ends on the day the next job starts; the last one runs to the current date.
    if (i + 1 < n) {
      const u8* next = Job(i + 1);
      endDay = DayNumber(R32(next, 4), R32(next, 8));
      endYear = R32(next, 12);
    } else {
      const u8* today = Franchise_GetCurrentDate();
      endDay = today ? Calendar_DayNumber(today) : 0;
      endYear = Franchise_GetYear();
    }
    // The day difference may be negative until the years are added: day 100 to day 40 two years
    // later is -60 + 730 = 670.
    i64 d = endDay - start;
    if (endYear > startYear) d += 365 * (endYear - startYear);
    if (i + 1 == n) d += 365;
    days[club] = d;
  }
  i32 best = 0;
  for (i32 t = 1; t < CLUBS; ++t)
    if (days[t] > days[best]) best = t;
  return TeamName(best, sStintName);
}
