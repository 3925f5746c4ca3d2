// Every stored layout of the franchise: the general manager's career record
// (the game-mode block of the persistent image in franchise mode) with its
// parts, and the coach table's record. All of them are saved with the image,
// so every offset here is part of the save format.
//
// The game reads and writes these records as bytes in the image through the
// offsets below (little-endian, field by field); the host structs mirror the
// layouts for tools and tests, and GMCareer_Pack / GMCareer_Unpack convert
// between the two through the field table, which names each field and its
// offset. No host pointer is ever stored.
#pragma once

#include <cstddef>

#include "platform/types.h"

// ---- Parts of the career record ----

// One inducted player (36 bytes).
struct HallOfFameEntry {
  char name[24];   // the player's name as shown
  i32 position;    // 1 pitcher .. 9 right field
  i32 year;        // year of induction
  i32 voteScore;   // 75-99
};
static_assert(sizeof(HallOfFameEntry) == 36);
inline constexpr u32 HOF_NAME = 0, HOF_POSITION = 24, HOF_YEAR = 28, HOF_VOTE = 32;

// One season of the user's club (84 bytes, 21 words).
struct SeasonHistoryEntry {
  i32 year, wins, losses, managerRating, divisionPlace;
  i32 hits, atBats, earnedRuns, innings, expiringContracts;
  i32 spending, income, teamOverall;
  i32 tradedAway, acquired, tradedAway2, acquired2;
  i32 freeAgentsSigned, reSigned, released, playoffResult;
};
static_assert(sizeof(SeasonHistoryEntry) == 84);
inline constexpr u32 HISTORY_ENTRY_SIZE = 84;
inline constexpr u32 HISTORY_WORDS = 21;
// Word offsets of an entry.
inline constexpr u32 HIST_YEAR = 0, HIST_WINS = 4, HIST_LOSSES = 8, HIST_RATING = 12, HIST_PLACE = 16,
                     HIST_HITS = 20, HIST_AT_BATS = 24, HIST_EARNED_RUNS = 28, HIST_INNINGS = 32,
                     HIST_EXPIRING = 36, HIST_SPENDING = 40, HIST_INCOME = 44, HIST_OVERALL = 48,
                     HIST_TRADED_AWAY = 52, HIST_ACQUIRED = 56, HIST_TRADED_AWAY_2 = 60, HIST_ACQUIRED_2 = 64,
                     HIST_FREE_AGENTS = 68, HIST_RESIGNED = 72, HIST_RELEASED = 76, HIST_PLAYOFFS = 80;

// The options chosen when the franchise was created (7 bytes).
struct FranchiseOptions {
  u8 unused;          // 0: never written by the creation (the record is cleared first)
  u8 coaching;        // 1: coaching staff on
  u8 scouting;        // 2: scouting on
  u8 leagueBudgets;   // 3: 0 "Random", 1 "Standard", 2 "Custom"; 1 once set up
  u8 randomPotential; // 4: "Randomize Potential"
  u8 managementDraft; // 5: "Management Draft"
  u8 careerOff;       // 6: 1 plain franchise, 0 with the general-manager career
};
static_assert(sizeof(FranchiseOptions) == 7);
inline constexpr u32 FOPT_COACHING = 1, FOPT_SCOUTING = 2, FOPT_BUDGETS = 3, FOPT_RANDOM_POTENTIAL = 4,
                     FOPT_MANAGEMENT_DRAFT = 5, FOPT_CAREER_OFF = 6;

// The kinds of the yearly team awards: rows of TeamAwardTable and of the
// user's award counters.
inline constexpr u32 TEAM_AWARD_KINDS = 18;
inline constexpr u32 TEAM_AWARD_COLUMNS = 6;  // 4 teams used, 2 spare (0xFF)
inline constexpr u32 TEAM_AWARD_PLACES = 4;
inline constexpr u32 AWARD_COUNTER_COLUMNS = 3;  // places 0-2 are counted
inline constexpr u8 TEAM_AWARD_NONE = 0xFF;
struct TeamAwardTable {
  u8 team[TEAM_AWARD_KINDS][TEAM_AWARD_COLUMNS];
};
static_assert(sizeof(TeamAwardTable) == 108);

// The owner of a club (44 bytes); filled by the owners' code.
struct OwnerRecord {
  char name[24];
  u8 personality;  // 0-3
  u8 focus;        // 0-2
  u8 pad[2];
  i32 team;
  i32 listed;
  i32 formerEmployer;
  i32 price;
};
static_assert(sizeof(OwnerRecord) == 44);
inline constexpr u32 OWNER_RECORD_SIZE = 44;
inline constexpr u32 OWNER_NAME = 0, OWNER_PERSONALITY = 24, OWNER_FOCUS = 25, OWNER_TEAM = 28, OWNER_LISTED = 32,
                     OWNER_FORMER_EMPLOYER = 36, OWNER_PRICE = 40;

// An owner's goal (124 bytes); its fields belong to the owner goals' code,
// which fills them.
struct OwnerGoal {
  u8 bytes[124];
};
static_assert(sizeof(OwnerGoal) == 124);

// One employment of the general manager (20 bytes).
struct GMJob {
  i32 team;
  i32 startMonth;  // 0-based
  i32 startDay;
  i32 startYear;
  u8 status;
  u8 spare[3];
};
static_assert(sizeof(GMJob) == 20);

// ---- The career record (52116 bytes) ----

inline constexpr u32 GMCAREER_RECORD_SIZE = 52116;
inline constexpr u32 GMCAREER_SEASON_SIZE = 43884;  // the SeasonRecord it starts with
inline constexpr u32 GMCAREER_HOF_CAPACITY = 100;
inline constexpr u32 GMCAREER_HISTORY_CAPACITY = 20;
inline constexpr u32 GMCAREER_JOB_CAPACITY = 20;
inline constexpr u32 GMCAREER_GOAL_SLOTS = 5;
inline constexpr u32 GMCAREER_TEAMS = 30;

// The career's areas inside the season record it starts with.
inline constexpr u32 GMC_START_RATINGS = 36956;   // i32[30], each club's rating at the season's start
inline constexpr u32 GMC_SEASON_SETTINGS = 37322;  // SeasonSettings; byte 2 the fantasy draft order
// Byte 13 of the career's season settings: coaching on (nonzero).
inline constexpr u32 GMCAREER_COACHING_OPTION = GMC_SEASON_SETTINGS + 13;
inline constexpr u32 GMC_GAMES_PER_SEASON = 8;     // i32 of the season record

// Offsets of the record's own fields.
inline constexpr u32 GMC_USER_TEAM = 43884;        // i32 0-29
inline constexpr u32 GMC_PROFILE = 43888;          // i32
inline constexpr u32 GMC_USER_SLOT_WORD = 43892;   // i32
inline constexpr u32 GMC_YEAR = 43896;             // i16
inline constexpr u32 GMC_HALL_OF_FAME = 43900;     // HallOfFameEntry[100]
inline constexpr u32 GMC_HOF_COUNT = 47500;        // i32 0-100
inline constexpr u32 GMC_HOF_NEXT = 47504;         // i32 0-99
inline constexpr u32 GMC_PLAYOFF_APPEARANCES = 47508;  // i8
inline constexpr u32 GMC_CHAMPIONSHIPS = 47509;    // i8
inline constexpr u32 GMC_CAREER_WINS = 47512;      // i32
inline constexpr u32 GMC_CAREER_LOSSES = 47516;    // i32
inline constexpr u32 GMC_RATING_BEST = 47520;      // i8
inline constexpr u32 GMC_RATING_LOWEST = 47521;    // i8, 0 none yet
inline constexpr u32 GMC_RATING_AVERAGE = 47522;   // i8
inline constexpr u32 GMC_RATING_THIS_YEAR = 47523; // i8 0-100
inline constexpr u32 GMC_RATING_SUM = 47524;       // i32
inline constexpr u32 GMC_AWARD_COUNTERS = 47528;   // u8[18][3]
inline constexpr u32 GMC_AWARD_TABLE = 47582;      // TeamAwardTable
inline constexpr u32 GMC_POSTSEASON_DONE = 47692;  // i32
inline constexpr u32 GMC_OPTIONS = 47696;          // FranchiseOptions
inline constexpr u32 GMC_SEASON_WINS = 47704;      // i32[30]
inline constexpr u32 GMC_OWNERS = 47824;           // OwnerRecord[30]
inline constexpr u32 GMC_GM_FIRST_NAME = 49144;    // char[16]
inline constexpr u32 GMC_GM_LAST_NAME = 49160;     // char[16]
inline constexpr u32 GMC_GM_SALARY = 49176;        // the twelve career-state words
inline constexpr u32 GMC_GM_CONTRACT_YEARS = 49180;
inline constexpr u32 GMC_GM_SCORE = 49184;
inline constexpr u32 GMC_GM_REPUTATION = 49188;
inline constexpr u32 GMC_GM_SAVINGS = 49192;       // f32
inline constexpr u32 GMC_JOB_WINS = 49196;
inline constexpr u32 GMC_JOB_LOSSES = 49200;
inline constexpr u32 GMC_JOB_GOALS_DONE = 49204;
inline constexpr u32 GMC_JOB_GOALS_FAILED = 49208;
inline constexpr u32 GMC_CAREER_GOALS_DONE = 49212;
inline constexpr u32 GMC_CAREER_GOALS_FAILED = 49216;
inline constexpr u32 GMC_YEARS_WITH_CLUB = 49220;
inline constexpr u32 GMC_GM_PLAYOFFS = 49224;
inline constexpr u32 GMC_GM_TITLES = 49228;
inline constexpr u32 GMC_RAISES = 49232;
inline constexpr u32 GMC_TRADED_AWAY = 49236;
inline constexpr u32 GMC_ACQUIRED = 49240;
inline constexpr u32 GMC_FREE_AGENTS_SIGNED = 49244;
inline constexpr u32 GMC_RESIGNED = 49248;
inline constexpr u32 GMC_RELEASED = 49252;
inline constexpr u32 GMC_LOST_TO_FREE_AGENCY = 49256;
inline constexpr u32 GMC_CAREER_OVER = 49260;
inline constexpr u32 GMC_JOBS = 49264;             // GMJob[20]
inline constexpr u32 GMC_JOB_COUNT = 49664;
inline constexpr u32 GMC_GOALS = 49668;            // OwnerGoal[5]
inline constexpr u32 GMC_TEMP_GOAL = 50288;        // OwnerGoal
inline constexpr u32 GMC_WORD_50412 = 50412;       // cleared at creation
inline constexpr u32 GMC_GOALS_SHOWN = 50416;
inline constexpr u32 GMC_OWNER_MOOD = 50420;       // f32 -100..100
inline constexpr u32 GMC_SPENDING_CARRY = 50424;
inline constexpr u32 GMC_CONTRACT_REVIEW_YEAR = 50428;
inline constexpr u32 GMC_HISTORY = 50432;          // SeasonHistoryEntry[20]
inline constexpr u32 GMC_HISTORY_INDEX = 52112;    // i32 0-19

// The host mirror of the record. Its layout equals the stored one on a
// little-endian host (checked below), but it is only ever filled through
// GMCareer_Unpack and written through GMCareer_Pack.
struct GMCareerRecord {
  u8 season[GMCAREER_SEASON_SIZE];
  i32 userTeam;
  i32 profile;
  i32 userSlotWord;
  i16 year;
  u8 pad0[2];
  HallOfFameEntry hallOfFame[GMCAREER_HOF_CAPACITY];
  i32 hallOfFameCount;
  i32 hallOfFameNext;
  i8 playoffAppearances;
  i8 championships;
  u8 pad1[2];
  i32 careerWins;
  i32 careerLosses;
  i8 ratingBest, ratingLowest, ratingAverage, ratingThisYear;
  i32 ratingSum;
  u8 awardCounters[TEAM_AWARD_KINDS][AWARD_COUNTER_COLUMNS];
  TeamAwardTable awards;
  u8 pad2[2];
  i32 postseasonDone;
  FranchiseOptions options;
  u8 pad3;
  i32 seasonWins[GMCAREER_TEAMS];
  OwnerRecord owners[GMCAREER_TEAMS];
  char gmFirstName[16];
  char gmLastName[16];
  i32 gmSalary, gmContractYears, gmScore, gmReputation;
  f32 gmSavings;
  i32 jobWins, jobLosses, jobGoalsDone, jobGoalsFailed, careerGoalsDone, careerGoalsFailed, yearsWithClub;
  i32 gmPlayoffs, gmTitles, raises, tradedAway, acquired, freeAgentsSigned, reSigned, released, lostToFreeAgency;
  i32 careerOver;
  GMJob jobs[GMCAREER_JOB_CAPACITY];
  i32 jobCount;
  OwnerGoal goals[GMCAREER_GOAL_SLOTS];
  OwnerGoal tempGoal;
  i32 word50412;
  i32 goalsShown;
  f32 ownerMood;
  i32 spendingCarry;
  i32 contractReviewYear;
  SeasonHistoryEntry history[GMCAREER_HISTORY_CAPACITY];
  i32 historyIndex;
};
static_assert(sizeof(GMCareerRecord) == GMCAREER_RECORD_SIZE);
static_assert(offsetof(GMCareerRecord, userTeam) == GMC_USER_TEAM);
static_assert(offsetof(GMCareerRecord, profile) == GMC_PROFILE);
static_assert(offsetof(GMCareerRecord, userSlotWord) == GMC_USER_SLOT_WORD);
static_assert(offsetof(GMCareerRecord, year) == GMC_YEAR);
static_assert(offsetof(GMCareerRecord, hallOfFame) == GMC_HALL_OF_FAME);
static_assert(offsetof(GMCareerRecord, hallOfFameCount) == GMC_HOF_COUNT);
static_assert(offsetof(GMCareerRecord, hallOfFameNext) == GMC_HOF_NEXT);
static_assert(offsetof(GMCareerRecord, playoffAppearances) == GMC_PLAYOFF_APPEARANCES);
static_assert(offsetof(GMCareerRecord, championships) == GMC_CHAMPIONSHIPS);
static_assert(offsetof(GMCareerRecord, careerWins) == GMC_CAREER_WINS);
static_assert(offsetof(GMCareerRecord, ratingBest) == GMC_RATING_BEST);
static_assert(offsetof(GMCareerRecord, ratingThisYear) == GMC_RATING_THIS_YEAR);
static_assert(offsetof(GMCareerRecord, ratingSum) == GMC_RATING_SUM);
static_assert(offsetof(GMCareerRecord, awardCounters) == GMC_AWARD_COUNTERS);
static_assert(offsetof(GMCareerRecord, awards) == GMC_AWARD_TABLE);
static_assert(offsetof(GMCareerRecord, postseasonDone) == GMC_POSTSEASON_DONE);
static_assert(offsetof(GMCareerRecord, options) == GMC_OPTIONS);
static_assert(offsetof(GMCareerRecord, seasonWins) == GMC_SEASON_WINS);
static_assert(offsetof(GMCareerRecord, owners) == GMC_OWNERS);
static_assert(offsetof(GMCareerRecord, gmFirstName) == GMC_GM_FIRST_NAME);
static_assert(offsetof(GMCareerRecord, gmLastName) == GMC_GM_LAST_NAME);
static_assert(offsetof(GMCareerRecord, gmSalary) == GMC_GM_SALARY);
static_assert(offsetof(GMCareerRecord, gmSavings) == GMC_GM_SAVINGS);
static_assert(offsetof(GMCareerRecord, yearsWithClub) == GMC_YEARS_WITH_CLUB);
static_assert(offsetof(GMCareerRecord, tradedAway) == GMC_TRADED_AWAY);
static_assert(offsetof(GMCareerRecord, acquired) == GMC_ACQUIRED);
static_assert(offsetof(GMCareerRecord, reSigned) == GMC_RESIGNED);
static_assert(offsetof(GMCareerRecord, careerOver) == GMC_CAREER_OVER);
static_assert(offsetof(GMCareerRecord, jobs) == GMC_JOBS);
static_assert(offsetof(GMCareerRecord, jobCount) == GMC_JOB_COUNT);
static_assert(offsetof(GMCareerRecord, goals) == GMC_GOALS);
static_assert(offsetof(GMCareerRecord, tempGoal) == GMC_TEMP_GOAL);
static_assert(offsetof(GMCareerRecord, word50412) == GMC_WORD_50412);
static_assert(offsetof(GMCareerRecord, goalsShown) == GMC_GOALS_SHOWN);
static_assert(offsetof(GMCareerRecord, ownerMood) == GMC_OWNER_MOOD);
static_assert(offsetof(GMCareerRecord, spendingCarry) == GMC_SPENDING_CARRY);
static_assert(offsetof(GMCareerRecord, contractReviewYear) == GMC_CONTRACT_REVIEW_YEAR);
static_assert(offsetof(GMCareerRecord, history) == GMC_HISTORY);
static_assert(offsetof(GMCareerRecord, historyIndex) == GMC_HISTORY_INDEX);

// One row of the record's field table: `outer` x `inner` elements of
// `size` bytes (1, 2 or 4; integers or f32 by their bits), element (i, j)
// at offset + i x stride + j x size. Text and opaque areas are bytes.
struct CareerField {
  const char* name;
  u32 offset;
  u32 size;
  u32 inner;
  u32 outer;
  u32 stride;
};
// The table, in offset order; every byte of the record that is not padding
// belongs to exactly one row.
const CareerField* GMCareer_GetFieldTable(u32* count);
// Record bytes -> host mirror and back, field by field, little-endian.
// Padding is neither read nor written.
void GMCareer_Unpack(const u8* bytes, GMCareerRecord* out);
void GMCareer_Pack(const GMCareerRecord& in, u8* bytes);
// The name of the field row that holds the byte at `offset`; null for
// padding or outside the record.
const CareerField* GMCareer_FindField(u32 offset);

// ---- The coach table's record (64 bytes) ----

inline constexpr u32 COACH_RECORD_SIZE = 64;
inline constexpr u32 COACH_NAME_SIZE = 18;
struct CoachRecord {
  char name[COACH_NAME_SIZE];  // not necessarily terminated
  i8 team;                     // 0-29; -1 free; -3 retired
  char role;                   // 'H', 'B', 'P', 'M', 'S'
  i8 pitching;                 // 0-100
  i8 batting;                  // 0-100
  i8 contractYears;
  u8 pad0;
  i16 id;
  i8 attribute[17];            // bytes 26-42
  i8 bonus[14];                // bytes 43-56
  i8 salary;                   // budget points
  i8 nextSalary;
  i8 yearsAsked;
  i8 negotiatingTeam;          // -1 none
  i8 age;
  i8 seasonsWithoutTeam;
  u8 pad1;
};
static_assert(sizeof(CoachRecord) == COACH_RECORD_SIZE);
inline constexpr u32 COACH_NAME = 0;
inline constexpr u32 COACH_TEAM = 18;
inline constexpr u32 COACH_ROLE = 19;
inline constexpr u32 COACH_PITCHING = 20;
inline constexpr u32 COACH_BATTING = 21;
inline constexpr u32 COACH_CONTRACT_YEARS = 22;
inline constexpr u32 COACH_ID = 24;               // i16
inline constexpr u32 COACH_MANAGER_SKILL = 26;    // the manager factor's attribute
inline constexpr u32 COACH_ATTRIBUTES = 26;       // bytes 26-42
inline constexpr u32 COACH_MINOR_LEAGUE_EFFECT = 37;
inline constexpr u32 COACH_BONUSES = 43;          // bytes 43-56
inline constexpr u32 COACH_MANAGER_BONUS_A = 43;
inline constexpr u32 COACH_MANAGER_BONUS_B = 44;
inline constexpr u32 COACH_MANAGER_BONUS_C = 45;
inline constexpr u32 COACH_BATTING_BONUS_A = 46;
inline constexpr u32 COACH_PITCHING_BONUS_A = 49;
inline constexpr u32 COACH_SCOUT_BONUS_A = 53;
inline constexpr u32 COACH_SALARY = 57;
inline constexpr u32 COACH_NEXT_SALARY = 58;
inline constexpr u32 COACH_YEARS_ASKED = 59;
inline constexpr u32 COACH_NEGOTIATING = 60;
inline constexpr u32 COACH_AGE = 61;
inline constexpr u32 COACH_SEASONS_FREE = 62;
static_assert(offsetof(CoachRecord, team) == COACH_TEAM);
static_assert(offsetof(CoachRecord, role) == COACH_ROLE);
static_assert(offsetof(CoachRecord, contractYears) == COACH_CONTRACT_YEARS);
static_assert(offsetof(CoachRecord, id) == COACH_ID);
static_assert(offsetof(CoachRecord, attribute) == COACH_ATTRIBUTES);
static_assert(offsetof(CoachRecord, bonus) == COACH_BONUSES);
static_assert(offsetof(CoachRecord, salary) == COACH_SALARY);
static_assert(offsetof(CoachRecord, age) == COACH_AGE);
static_assert(offsetof(CoachRecord, seasonsWithoutTeam) == COACH_SEASONS_FREE);

// "COACHDB.stats": the statistics file header (12 bytes, the coach count
// in its third word), then count x 64-byte records.
inline constexpr const char* COACHDB_ENTRY = "COACHDB.stats";
inline constexpr u32 COACHDB_HEADER_SIZE = 12;
inline constexpr u32 COACHDB_COUNT_WORD = 8;
