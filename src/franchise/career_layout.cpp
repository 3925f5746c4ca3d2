// The career record's field table: one row per stored field, so a round
// trip through the host mirror can name the field and offset that differ.
#include <cstring>

#include "franchise/franchise_records.h"

namespace {

// Short names keep the rows readable: a repeated row's offset is its block's start plus the
// member's place in one item, and its stride is the whole item's size. In the hall of fame a
// 24-byte name and three 4-byte words make the stride of 36.
constexpr u32 H = GMC_HALL_OF_FAME, O = GMC_OWNERS, J = GMC_JOBS, S = GMC_HISTORY;
constexpr u32 HS = 36, OS = OWNER_RECORD_SIZE, JS = 20, SS = HISTORY_ENTRY_SIZE;

// name, offset, element size, elements per item, items, item stride
constexpr CareerField kFields[] = {
    {"season", 0, 1, GMCAREER_SEASON_SIZE, 1, 0},
    {"userTeam", GMC_USER_TEAM, 4, 1, 1, 0},
    {"profile", GMC_PROFILE, 4, 1, 1, 0},
    {"userSlotWord", GMC_USER_SLOT_WORD, 4, 1, 1, 0},
    {"year", GMC_YEAR, 2, 1, 1, 0},
    {"hallOfFame.name", H + HOF_NAME, 1, 24, GMCAREER_HOF_CAPACITY, HS},
    {"hallOfFame.position", H + HOF_POSITION, 4, 1, GMCAREER_HOF_CAPACITY, HS},
    {"hallOfFame.year", H + HOF_YEAR, 4, 1, GMCAREER_HOF_CAPACITY, HS},
    {"hallOfFame.voteScore", H + HOF_VOTE, 4, 1, GMCAREER_HOF_CAPACITY, HS},
    {"hallOfFameCount", GMC_HOF_COUNT, 4, 1, 1, 0},
    {"hallOfFameNext", GMC_HOF_NEXT, 4, 1, 1, 0},
    {"playoffAppearances", GMC_PLAYOFF_APPEARANCES, 1, 1, 1, 0},
    {"championships", GMC_CHAMPIONSHIPS, 1, 1, 1, 0},
    {"careerWins", GMC_CAREER_WINS, 4, 1, 1, 0},
    {"careerLosses", GMC_CAREER_LOSSES, 4, 1, 1, 0},
    {"ratingBest", GMC_RATING_BEST, 1, 1, 1, 0},
    {"ratingLowest", GMC_RATING_LOWEST, 1, 1, 1, 0},
    {"ratingAverage", GMC_RATING_AVERAGE, 1, 1, 1, 0},
    {"ratingThisYear", GMC_RATING_THIS_YEAR, 1, 1, 1, 0},
    {"ratingSum", GMC_RATING_SUM, 4, 1, 1, 0},
    {"awardCounters", GMC_AWARD_COUNTERS, 1, TEAM_AWARD_KINDS * AWARD_COUNTER_COLUMNS, 1, 0},
    {"awards", GMC_AWARD_TABLE, 1, TEAM_AWARD_KINDS * TEAM_AWARD_COLUMNS, 1, 0},
    {"postseasonDone", GMC_POSTSEASON_DONE, 4, 1, 1, 0},
    {"options", GMC_OPTIONS, 1, 7, 1, 0},
    {"seasonWins", GMC_SEASON_WINS, 4, GMCAREER_TEAMS, 1, 0},
    {"owners.name", O + OWNER_NAME, 1, 24, GMCAREER_TEAMS, OS},
    {"owners.personality", O + OWNER_PERSONALITY, 1, 1, GMCAREER_TEAMS, OS},
    {"owners.focus", O + OWNER_FOCUS, 1, 1, GMCAREER_TEAMS, OS},
    {"owners.team", O + OWNER_TEAM, 4, 1, GMCAREER_TEAMS, OS},
    {"owners.listed", O + OWNER_LISTED, 4, 1, GMCAREER_TEAMS, OS},
    {"owners.formerEmployer", O + OWNER_FORMER_EMPLOYER, 4, 1, GMCAREER_TEAMS, OS},
    {"owners.price", O + OWNER_PRICE, 4, 1, GMCAREER_TEAMS, OS},
    {"gmFirstName", GMC_GM_FIRST_NAME, 1, 16, 1, 0},
    {"gmLastName", GMC_GM_LAST_NAME, 1, 16, 1, 0},
    {"gmSalary", GMC_GM_SALARY, 4, 1, 1, 0},
    {"gmContractYears", GMC_GM_CONTRACT_YEARS, 4, 1, 1, 0},
    {"gmScore", GMC_GM_SCORE, 4, 1, 1, 0},
    {"gmReputation", GMC_GM_REPUTATION, 4, 1, 1, 0},
    {"gmSavings", GMC_GM_SAVINGS, 4, 1, 1, 0},
    {"jobWins", GMC_JOB_WINS, 4, 1, 1, 0},
    {"jobLosses", GMC_JOB_LOSSES, 4, 1, 1, 0},
    {"jobGoalsDone", GMC_JOB_GOALS_DONE, 4, 1, 1, 0},
    {"jobGoalsFailed", GMC_JOB_GOALS_FAILED, 4, 1, 1, 0},
    {"careerGoalsDone", GMC_CAREER_GOALS_DONE, 4, 1, 1, 0},
    {"careerGoalsFailed", GMC_CAREER_GOALS_FAILED, 4, 1, 1, 0},
    {"yearsWithClub", GMC_YEARS_WITH_CLUB, 4, 1, 1, 0},
    {"gmPlayoffs", GMC_GM_PLAYOFFS, 4, 1, 1, 0},
    {"gmTitles", GMC_GM_TITLES, 4, 1, 1, 0},
    {"raises", GMC_RAISES, 4, 1, 1, 0},
    {"tradedAway", GMC_TRADED_AWAY, 4, 1, 1, 0},
    {"acquired", GMC_ACQUIRED, 4, 1, 1, 0},
    {"freeAgentsSigned", GMC_FREE_AGENTS_SIGNED, 4, 1, 1, 0},
    {"reSigned", GMC_RESIGNED, 4, 1, 1, 0},
    {"released", GMC_RELEASED, 4, 1, 1, 0},
    {"lostToFreeAgency", GMC_LOST_TO_FREE_AGENCY, 4, 1, 1, 0},
    {"careerOver", GMC_CAREER_OVER, 4, 1, 1, 0},
    {"jobs.team", J + 0, 4, 1, GMCAREER_JOB_CAPACITY, JS},
    {"jobs.startMonth", J + 4, 4, 1, GMCAREER_JOB_CAPACITY, JS},
    {"jobs.startDay", J + 8, 4, 1, GMCAREER_JOB_CAPACITY, JS},
    {"jobs.startYear", J + 12, 4, 1, GMCAREER_JOB_CAPACITY, JS},
    {"jobs.status", J + 16, 1, 4, GMCAREER_JOB_CAPACITY, JS},
    {"jobCount", GMC_JOB_COUNT, 4, 1, 1, 0},
    {"goals", GMC_GOALS, 1, 124 * GMCAREER_GOAL_SLOTS, 1, 0},
    {"tempGoal", GMC_TEMP_GOAL, 1, 124, 1, 0},
    {"word50412", GMC_WORD_50412, 4, 1, 1, 0},
    {"goalsShown", GMC_GOALS_SHOWN, 4, 1, 1, 0},
    {"ownerMood", GMC_OWNER_MOOD, 4, 1, 1, 0},
    {"spendingCarry", GMC_SPENDING_CARRY, 4, 1, 1, 0},
    {"contractReviewYear", GMC_CONTRACT_REVIEW_YEAR, 4, 1, 1, 0},
    {"history", S, 4, HISTORY_WORDS, GMCAREER_HISTORY_CAPACITY, SS},
    {"historyIndex", GMC_HISTORY_INDEX, 4, 1, 1, 0},
};
// Taken from the array itself, so a new row enters the checks and the reported count without a
// second edit.
constexpr u32 kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

// The rows cover the record in order without overlap, and the last ends at
// the record's end.
constexpr u32 RowEnd(const CareerField& f) {
  // One past the row's last byte. A repeated row ends in its last item, not after items * stride:
  // jobs.status ends at J + 16 + (capacity - 1) * 20 + 4, which is J + capacity * 20, while
  // jobs.team ends 16 bytes earlier.
  return f.outer > 1 ? f.offset + (f.outer - 1) * f.stride + f.inner * f.size : f.offset + f.inner * f.size;
}
constexpr bool RowsInOrder() {
  // Rows of one block interleave: jobs.team ends inside the last job, far past the start of
  // jobs.startMonth at J + 4. The order is therefore tested only where the row before has a single
  // item.
  for (u32 i = 1; i < kFieldCount; ++i)
    if (kFields[i].offset < RowEnd(kFields[i - 1]) && kFields[i - 1].outer == 1) return false;
  // A repeated row's elements must fit in one stride, or its items would run into each other. The
  // four status bytes of a job pass against a stride of 20.
  for (u32 i = 0; i < kFieldCount; ++i)
    if (kFields[i].outer > 1 && kFields[i].inner * kFields[i].size > kFields[i].stride) return false;
  // The last row has to end exactly at the record's size, so a field added at the end of the
  // record needs its row here, and the size constant must move with it.
  return RowEnd(kFields[kFieldCount - 1]) == GMCAREER_RECORD_SIZE;
}
// Checked while compiling: a wrong offset or size that breaks these rules stops the build before
// any record is converted with it.
static_assert(RowsInOrder());

// Gives the element's bits widened with zeros, so a stored byte 0xFF comes back as 255 and not -1.
// The sign doesn't matter here, because the same bits are written back at the same width. Sizes
// other than 1 and 2 are read as 4 bytes.
u32 ReadElement(const u8* p, u32 size) {
  if (size == 1) return p[0];
  if (size == 2) return ReadLE16(p);
  return ReadLE32(p);
}
// The counterpart of ReadElement: only the low 1 or 2 bytes of the value are kept for the small
// sizes.
void WriteElement(u8* p, u32 size, u32 v) {
  if (size == 1) p[0] = static_cast<u8>(v);
  else if (size == 2) WriteLE16(p, static_cast<u16>(v));
  else WriteLE32(p, v);
}

// Calls fn with the offset and size of each element, row by row. The start day of job 2 is at J +
// 8 + 2 * 20 = J + 48. Pack and Unpack both walk through here, so they convert the same elements;
// a byte that no row names is left alone by both.
template <class Fn>
void ForEachElement(Fn fn) {
  for (const CareerField& f : kFields)
    for (u32 i = 0; i < f.outer; ++i)
      for (u32 j = 0; j < f.inner; ++j) fn(f.offset + i * f.stride + j * f.size, f.size);
}

}  // namespace

// The table is static, so the pointer stays valid and must not be freed. A null count is accepted.
const CareerField* GMCareer_GetFieldTable(u32* count) {
  if (count) *count = kFieldCount;
  return kFields;
}

// The host mirror is a plain struct whose members sit at the stored offsets
// (franchise_records.h checks them), so its bytes are addressed by offset;
// each element goes through its native type's bits.
void GMCareer_Unpack(const u8* bytes, GMCareerRecord* out) {
  // The stored side must hold the full GMCAREER_RECORD_SIZE bytes, since the last row ends there.
  // Neither pointer is tested for null.
  auto* host = reinterpret_cast<u8*>(out);
  ForEachElement([&](u32 at, u32 size) {
    const u32 v = ReadElement(bytes + at, size);
    if (size == 1) host[at] = static_cast<u8>(v);
    else if (size == 2) {
      // Narrowed to 16 bits before the copy: the first two bytes of the 32-bit value would be its
      // high half on a big-endian host. memcpy also avoids any need for alignment.
      const u16 h = static_cast<u16>(v);
      std::memcpy(host + at, &h, 2);
    } else std::memcpy(host + at, &v, 4);
  });
}

// The reverse of Unpack: native values are read from the mirror and stored little-endian. Bytes
// outside the rows keep what the caller's buffer held.
void GMCareer_Pack(const GMCareerRecord& in, u8* bytes) {
  const auto* host = reinterpret_cast<const u8*>(&in);
  ForEachElement([&](u32 at, u32 size) {
    u32 v = 0;
    if (size == 1) v = host[at];
    else if (size == 2) {
      // Read through a 16-bit variable so that the widened value is right in either byte order.
      u16 h = 0;
      std::memcpy(&h, host + at, 2);
      v = h;
    } else std::memcpy(&v, host + at, 4);
    WriteElement(bytes + at, size, v);
  });
}

// Names the row that holds a byte of the record, for example after a comparison. Byte J + 26 is
// not in jobs.team, whose item 1 covers J + 20 to J + 23, but in jobs.startMonth, whose item 1
// covers J + 24 to J + 27. The item's index is not returned.
const CareerField* GMCareer_FindField(u32 offset) {
  for (const CareerField& f : kFields) {
    for (u32 i = 0; i < f.outer; ++i) {
      const u32 start = f.offset + i * f.stride;
      // The end is exclusive, so a byte on the border belongs to the next field.
      if (offset >= start && offset < start + f.inner * f.size) return &f;
    }
  }
  // No row covers the offset, as for one at or past the record's end.
  return nullptr;
}
