// Scouted prospects (prospects.h).
#include "franchise/prospects.h"

#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/freeagent.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
#include "league/names.h"
#include "league/neighbours.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/playergen.h"
#include "screens/listview.h"
#include "season/day_loop.h"
#include "season/season.h"
#include "season/season_prompts.h"

namespace {

constexpr i32 MAX_ATTEMPTS = 5;
constexpr i32 SEEN_POTENTIAL = 71;  // the scout must see this much in him
// Caps only the top: a worth of 55.8 is cut to 55 and then to 40, while a low worth passes through
// unraised.
constexpr i32 MAX_SALARY = 40;
constexpr u32 SCOUT_TIME = 39;      // four time allocations, bytes 39-42
constexpr u32 SCOUT_TIME_FOREIGN = 42;

const char* const kLocations[PROSPECT_LOCATIONS] = {
    "San Pedro de Macoris, DR", "Santo Domingo, DR",   "Bani, DR",            "San Cristobal, DR",
    "Barahona, DR",             "Santiago, DR",        "Puerto Plata, DR",    "Loma De Cabrera, DR",
    "Monte Cristi, DR",         "Azua, DR",            "El Seibo, DR",        "Monterrey, Mexico",
    "Hermosillo, Mexico",       "Mexico City, Mexico", "Tijuana, Mexico",     "Oaxaca, Mexico",
    "Guadalajara, Mexico",      "Sonora, Mexico",      "Veracruz, Mexico",    "Kwangju, South Korea",
    "Seoul, South Korea",       "Osaka, Japan",        "Sendai, Japan",       "Kasugai, Japan",
    "Kyoto, Japan",             "Fukuoka, Japan",      "Kobe, Japan",         "Independent Leagues",
    "Aragua, VZ",               "Maracaibo, VZ",       "Caracas, VZ",         "Bolivar, VZ",
    "Melbourne, Australia",     "Sydney, Australia",
};
static_assert(sizeof(kLocations) / sizeof(kLocations[0]) == PROSPECT_LOCATIONS);

// Potential grades 1-12.
const char* const kGrades[12] = {"D-", "D", "D+", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"};

// The offer's state: from the offer until its answer.
PlayerRecord sWork{};
// Kept after the answer, because the result dialog reads the signed player's name from it; only
// sOffered says whether an offer is open.
PlayerRecord* sTarget = nullptr;
bool sOffered = false;
i32 sLocation = 0;
i32 sSignedTeam = -1;

// The raw draw, without a range: callers take a remainder of it or divide it by 131072 to compare
// it with a chance.
i32 Draw() { return Rand_Int(&gRandSecond); }
i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }

i32 Salary(const PlayerRecord* p) {
  const f32 worth = PR_IsPitcher(p) ? Payroll_ComputePitcherWorth(p) : Payroll_ComputeHitterWorth(p);
  const i32 s = static_cast<i32>(worth);
  return s > MAX_SALARY ? MAX_SALARY : s;
}

const char* Experience(const PlayerRecord* p) {
  const i32 o = B(p, PR_OVERALL);
  if (o < 56) return "Raw";
  if (o < 66) return "Needs Seasoning";
  if (o < 76) return "Not Quite Ready";
  return "Ready for Majors";
}

// Clamps before indexing, so a grade of 0 reads as D- and 13 as A+; within the range, grade 6
// takes entry 5, C+.
const char* Grade(const PlayerRecord* p) {
  const i32 g = B(p, PR_DEVELOPMENT_GRADE);
  return kGrades[g < 1 ? 0 : g > 12 ? 11 : g - 1];
}

}  // namespace

// Opens at most one offer per call: the pitcher's chance is drawn only when the hitter's has
// missed. Each chance grows with the last time allocation's share of all four and with the scout's
// rating for that kind of player. With four allocations of 25, a batting rating of 80 and 162
// games, base is 0.03 * 25 / 100 = 0.0075 and the hitter's chance 0.006.
void Scout_CheckForProspect() {
  if (!Scout_IsScoutingActive()) return;
  const u8* scout = Scout_GetUserScout();
  if (!scout) return;
  const i32 time = scout[SCOUT_TIME] + scout[SCOUT_TIME + 1] + scout[SCOUT_TIME + 2] + scout[SCOUT_TIME + 3];
  // Also keeps the division below from a zero divisor.
  if (time <= 0) return;  // a scout who spends no time at all finds nobody
  const f64 base = 0.03 * scout[SCOUT_TIME_FOREIGN] / time;
  const f64 games = Season_GetGamesPerTeam();
  const f64 hitter = base * scout[COACH_BATTING] / 100.0 / 162.0 * games;
  if (Draw() / 131072.0 < hitter) {
    Scout_FindProspect(1, 0);
    return;
  }
  const f64 pitcher = base * scout[COACH_PITCHING] / 100.0 / 162.0 * games;
  if (Draw() / 131072.0 < pitcher) Scout_FindProspect(0, 0);
}

void Scout_FindProspect(i32 hitter, i32 attempt) {
  for (; attempt < MAX_ATTEMPTS; ++attempt) {
    // n is 0-299 and counts free agents of both kinds, not just those that fit.
    const i32 n = Draw() % 300;
    // Puts the view in player id order, so that the same n walks the same free agents whatever
    // sort was used before.
    StatsDB_SortByField(StatField::PLAYER_ID);
    PlayerRecord* target = nullptr;
    i32 count = 0;
    const StatsView* v = StatsDB_GetCurrentView();
    for (const StatsSlot* s = v->first; s <= v->last && count < n; ++s) {
      PlayerRecord* p = StatsDB_GetSlotRecord(v, s);
      if (!p || B(p, PR_TEAM) != -1) continue;
      ++count;
      // The two flags differ exactly when the kind is right: a wanted hitter (true) against a
      // non-pitcher (false), or the reverse. Later matches overwrite earlier ones, so the last one
      // counted wins.
      if ((hitter != 0) != PR_IsPitcher(p)) target = p;
    }
    // Ends the whole search, not just this attempt. An n of 0 always ends here, since the scan
    // then looks at nobody.
    if (!target) return;
    // The prospect is built in the work copy, so the free agent's own record stays as it is until
    // the user accepts; a failed attempt or a refusal leaves no trace in it.
    Roster_CopyPlayerRecord(&sWork, target);
    PlayerGen_NewPlayer(&sWork, 0, 0);
    // Lifts a grade below 6 into 6-12: a draw of 10 gives 10 % 7 + 6 = 9, shown as B+.
    if (B(&sWork, PR_DEVELOPMENT_GRADE) < 6) PR_SetI8(&sWork, PR_DEVELOPMENT_GRADE, Draw() % 7 + 6);
    if (Scout_GetUserPotential(&sWork) >= SEEN_POTENTIAL) {
      NameDB_AssignRandomName(&sWork);
      sTarget = target;
      // Set before the dialog opens, because its callback ignores every event while no offer is
      // open.
      sOffered = true;
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Scout_ProspectDialog);
      return;
    }
  }
}

int Scout_ProspectDialog(int event, int value, char* text) {
  if (!sOffered) return 0;
  // Drawn once per offer, so the place stays the same if the text is asked for again.
  if (event == 0) sLocation = Draw() % PROSPECT_LOCATIONS;
  if (event == 4 && text) {
    const u8* scout = Scout_GetUserScout();
    const char* scoutName = scout ? reinterpret_cast<const char*>(scout + COACH_NAME) : "";
    const char* name = PR_GetText(&sWork, PR_NAME);
    const i32 age = B(&sWork, PR_AGE);
    const char* position = StatTable_GetPositionOrRoleAbbrev(&sWork);
    // Only a prospect under 29 has his potential shown; from 29 on the text leaves that line out.
    if (age < 29)
      Str_Format(text, DIALOG_CUSTOM_TEXT,
                 "Your scout, %s, has found a prospect!  Would you like to try to sign him?\nName: %s  Age: %d\n"
                 "Location: %s\nPosition: %s  Experience: %s\nPotential: %s  Salary: %d",
                 scoutName, name, age, kLocations[sLocation], position, Experience(&sWork), Grade(&sWork),
                 Salary(&sWork));
    else
      Str_Format(text, DIALOG_CUSTOM_TEXT,
                 "Your scout, %s, has found a prospect!  Would you like to try to sign him?\nName: %s  Age: %d\n"
                 "Location: %s\nPosition: %s  Experience: %s\nSalary: %d",
                 scoutName, name, age, kLocations[sLocation], position, Experience(&sWork), Salary(&sWork));
  }
  if (event != 3) return 0;
  // Closed before the answer is handled, so a second close event falls out at the top of the
  // callback.
  sOffered = false;
  if (value == 1 && sTarget) {
    const i32 k = Draw() % 4;
    const i32 salary = Salary(&sWork);
    const i32 user = Franchise_GetUserTeam();
    Roster_CopyPlayerRecord(sTarget, &sWork);
    PR_SetI8(sTarget, PR_CONTRACT_YEARS, Draw() % 5);
    PR_SetI16(sTarget, PR_SALARY, salary);
    i32 team = user;
    // Half of the values of k send him to another club. If the draw hits the user's club, the next
    // one takes him, with 29 wrapping to 0, so this branch never ends at the user's.
    if (k >= 2) {
      team = Draw() % 30;
      if (team == user) team = team + 1 == 30 ? 0 : team + 1;
    }
    FreeAgent_SignPlayer(sTarget, team, 0);
    sSignedTeam = team;
    Franchise_Log("franchise prospect player=%d team=%d", PR_GetI16(sTarget, PR_PLAYER_ID), team);
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Scout_ProspectResultDialog);
  } else {
    // A refusal brings back the simulation's progress dialog and lets the simulation run on.
    DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
    Season_SetSimContinue(1);
  }
  return 0;
}

int Scout_ProspectResultDialog(int event, int, char* text) {
  if (event != 4 || !text || !sTarget) return 0;
  const char* name = PR_GetText(sTarget, PR_NAME);
  if (sSignedTeam == Franchise_GetUserTeam()) {
    Str_Format(text, DIALOG_CUSTOM_TEXT,
               "%s has decided to sign with your team.  He has been added to your minor league roster.", name);
  } else if (const u8* team = TeamDB_GetTeam(sSignedTeam)) {
    // One byte longer than the 16 copied, so a name that fills its field without a terminator
    // still ends in zero.
    char club[17] = {};
    for (u32 i = 0; i < 16 && team[TR_NAME + i]; ++i) club[i] = static_cast<char>(team[TR_NAME + i]);
    Str_Format(text, DIALOG_CUSTOM_TEXT, "%s has decided to sign with %s instead.  Tough luck.", name, club);
  }
  return 0;
}

const PlayerRecord* Scout_GetProspect() { return sOffered ? &sWork : nullptr; }
PlayerRecord* Scout_GetProspectTarget() { return sOffered ? sTarget : nullptr; }
const char* Scout_GetProspectLocation(i32 index) {
  return index >= 0 && index < PROSPECT_LOCATIONS ? kLocations[index] : "";
}
