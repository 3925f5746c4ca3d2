// The play-base table and the defensive alignment; the mode-assignee table
// of the current defensive plan.
#include "play/playbase.h"
#include "play/batter.h"

#include "base/event.h"
#include "base/mem.h"
#include "disc/skyfs.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsfile.h"
#include "play/play.h"
#include "play/playbase_local.h"
#include "play/fielder_position.h"
#include "play/playbase_neighbours.h"

namespace {
// The play-base table: its records (image + 12) and count, from the league
// load to the end of the program; the play priority of the last choice.
const u8* sRecords = nullptr;
// Only reported, not used as a bound: the lookup relies on the check that at least 240 records
// exist.
u32 sCount = 0;
i32 sPlayPriority = 1;

inline constexpr i32 kRunnerSlot = FIELDSLOT_RUNNER_FIRST;  // 10-12: the runners on first, second, third
inline constexpr i32 kSpeedKind = 2;    // the adjusted rating kind of a runner's speed

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// ---- The table ----

const char* PlayBase_CheckTable(const u8* data, u32 size) {
  // The length test must come first: it keeps the header read inside the image and the unsigned
  // subtraction below from wrapping.
  if (!data || size < STATS_FILE_HEADER_SIZE) return "PLAYBASE.stats is shorter than its header";
  // Widened to 64 bits so that a huge count cannot wrap in the product: 107374183 x 40 would come
  // out as 24 in 32 bits.
  const u64 count = StatsFile_GetCount(data);
  if (count * PLAYBASE_RECORD_SIZE > size - STATS_FILE_HEADER_SIZE)
    return "PLAYBASE.stats: its header counts more records than it holds";
  // Every situation index reads a record: the table must hold them all.
  if (count < PLAYBASE_RECORDS) return "PLAYBASE.stats holds fewer than the 240 records of the situations";
  return nullptr;
}

// Only pointers into the image are kept, so the caller's memory must stay valid until
// PlayBase_ForgetTable or another load.
void PlayBase_LoadFromMemory(const u8* data, u32 size) {
  if (const char* refused = PlayBase_CheckTable(data, size)) Err_Error(refused);
  sRecords = data + STATS_FILE_HEADER_SIZE;
  sCount = StatsFile_GetCount(data);
}

void PlayBase_LoadTable(int archive) {
  const u32 size = SkyFS_GetEntrySize(archive, PLAYBASE_ENTRY);
  if (size == 0) Err_Error("PLAYBASE.stats is missing from STATS\\STATS.dir");
  // The header is checked before anything is taken from the heap.
  u8 header[STATS_FILE_HEADER_SIZE] = {};
  // An entry shorter than a header is not read at all; the size test in the check below refuses
  // it.
  if (size >= STATS_FILE_HEADER_SIZE && !SkyFS_ReadEntryPart(archive, PLAYBASE_ENTRY, header, 0, STATS_FILE_HEADER_SIZE))
    Err_Error("PLAYBASE.stats could not be read");
  // The buffer holds just the header, while size is that of the whole entry: the check weighs the
  // count against the size and touches no record.
  if (const char* refused = PlayBase_CheckTable(header, size)) Err_Error(refused);
  u8* image = static_cast<u8*>(Mem_Alloc("FielderPlayBaseDB", size, 0));
  if (!SkyFS_ReadEntry(archive, PLAYBASE_ENTRY, image, 0)) Err_Error("PLAYBASE.stats could not be read");
  PlayBase_LoadFromMemory(image, size);
}

// Drops the pointers without freeing the image. Lookups then return null and PlayBase_Decide falls
// back to its starting values.
void PlayBase_ForgetTable() {
  sRecords = nullptr;
  sCount = 0;
}

u32 PlayBase_GetRecordCount() { return sCount; }

// The clamps keep the index within 0-239. Inning 3, one out and a runner on second give 2 + 10 +
// 60 = 72, so the record starts 2880 bytes in; inning 12 reads the same records as inning 10.
const u8* PlayBase_GetRecord(i32 onFirst, i32 onSecond, i32 onThird, i32 outs, i32 inning) {
  if (!sRecords) return nullptr;
  // Before the first half-inning the inning is 0: it reads inning 1.
  const i32 index = Clamp(inning - 1, 0, 9) + Clamp(outs, 0, 2) * 10 + (onFirst ? 30 : 0) + (onSecond ? 60 : 0) +
                    (onThird ? 120 : 0);
  return sRecords + static_cast<u32>(index) * PLAYBASE_RECORD_SIZE;
}

i32 PlayBase_GetScoreClass(i32 lead) {
  if (lead < -4) return 0;
  if (lead <= -2) return 1;
  if (lead >= 4) return 7;
  // Only leads of -1 to 3 get here, giving classes 2 to 6.
  return lead + 3;
}

i32 PlayBase_ParsePlayCode(const char* code) {
  switch (code[0]) {
    case 'C': return code[1] == 'R' ? 3 : 5;
    case 'D': return 4;
    case 'L': return 2;
    default: return 1;
  }
}

i32 PlayBase_ParseInfieldCode(const char* code) {
  switch (code[0]) {
    case 'I': return 1;
    case 'D': return 5;
    case 'G': return 6;
    default: return 0;
  }
}

// ---- The choice for a batter ----

PlayBaseChoice PlayBase_Decide(const PlayBaseSituation& s) {
  // These values stand when no table is loaded; the outfield depth can still change below.
  PlayBaseChoice choice{1, 0, 0};
  if (const u8* record = PlayBase_GetRecord(s.onBase[0], s.onBase[1], s.onBase[2], s.outs, s.inning)) {
    // The class picks the same column in both code lists. A lead of 2 is class 5, so the play code
    // is at bytes 15-16 of the record and the infield code at 31-32.
    const u32 k = static_cast<u32>(PlayBase_GetScoreClass(s.lead));
    choice.playPriority = PlayBase_ParsePlayCode(reinterpret_cast<const char*>(record + PLAYBASE_PLAY_CODES + 2 * k));
    choice.alignment = PlayBase_ParseInfieldCode(reinterpret_cast<const char*>(record + PLAYBASE_INFIELD_CODES + 2 * k));
  }
  // For a team the computer does not control the outfield depth stays 0.
  if (s.computerFielding) {
    // The winning run on third late: the outfield comes in.
    if (s.inning >= s.scheduledInnings && s.half == 1 && s.lead == 0 && s.outs < 2 && s.onBase[2])
      choice.outfieldDepth = 1;
    else if (s.batterRating > 0.8f)
      choice.outfieldDepth = 2;
  }
  return choice;
}

void PlayBase_ChooseAlignment() {
  PlayBaseSituation s{};
  for (i32 base = 0; base < 3; ++base) s.onBase[base] = FieldSlot_GetPlayer(kRunnerSlot + base) != nullptr;
  s.outs = gGame.outs;
  s.inning = gGame.inning;
  s.half = gGame.half;
  s.scheduledInnings = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
  // Side 0 fields while the home team bats. The lead is seen from the fielding side: positive when
  // the defence is ahead.
  const i32 fieldingSide = gGame.homeBatting ? 0 : 1;
  s.lead = GStats_GetTeamRuns(fieldingSide) - GStats_GetTeamRuns(1 - fieldingSide);
  const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  s.computerFielding = control && TeamControl_GetControl(control) == 1;
  // Left at zero otherwise, since PlayBase_Decide reads the rating only for a computer team.
  if (s.computerFielding) s.batterRating = Batter_GetRating(BATTER_RATING_POWER);

  const PlayBaseChoice choice = PlayBase_Decide(s);
  // The choice is stored before the fielders are placed, so that whatever the placement reads from
  // the play record belongs to this batter.
  sPlayPriority = choice.playPriority;
  gPlayState.alignment = static_cast<u8>(choice.alignment);
  gPlayState.secondAlignment = static_cast<u8>(choice.outfieldDepth);
  Fielder_PlaceAtDefaultPositions();
}

i32 PlayBase_GetPlayPriority() { return sPlayPriority; }

// ---- The holds before a pitch ----

u32 PlayBase_DecideHolds(const PlayBaseRunner runners[3], i32 outs, i32 alignment) {
  // These two alignments override every runner: nobody is held.
  if (alignment == 1 || alignment == 7) return 0;
  const PlayBaseRunner& first = runners[0];
  const PlayBaseRunner& second = runners[1];
  const PlayBaseRunner& third = runners[2];
  const bool holdFirst = first.speed >= 36 || first.leadOff >= 1;
  const bool holdSecond = second.speed >= 51 || second.leadOff >= 3;
  // With fewer than two outs a runner on third is held whatever his speed or lead; with two outs
  // he must have a lead level of at least 1.
  const bool holdThird = outs < 2 || third.leadOff >= 1;
  u32 holds = 0;
  // One bit per occupied base gives the states 0-7. With first and second occupied, only the
  // runner on second can be held.
  const i32 state = (first.present ? 1 : 0) | (second.present ? 2 : 0) | (third.present ? 4 : 0);
  switch (state) {
    case 1: holds = holdFirst ? PLAYBASE_HOLD_FIRST : 0; break;                    // first
    case 2: holds = holdSecond ? PLAYBASE_HOLD_SECOND : 0; break;                  // second
    case 3: holds = holdSecond ? PLAYBASE_HOLD_SECOND : 0; break;                  // first and second
    case 4: holds = holdThird ? PLAYBASE_HOLD_THIRD : 0; break;                    // third
    case 5:                                                                        // first and third
      holds = (holdFirst ? PLAYBASE_HOLD_FIRST : 0) | (holdThird ? PLAYBASE_HOLD_THIRD : 0);
      break;
    case 6:                                                                        // second and third
      // Here the runner on second is held for his speed alone.
      holds = (second.speed >= 51 ? PLAYBASE_HOLD_SECOND : 0) | (holdThird ? PLAYBASE_HOLD_THIRD : 0);
      break;
    case 7: holds = holdThird ? PLAYBASE_HOLD_THIRD : 0; break;                    // bases loaded
    default: break;
  }
  return holds;
}

// Second base is covered by the shortstop against a left-handed batter and by the second baseman
// otherwise, so one hold never sends both. An unknown batter (-1) counts as not left-handed.
i32 PlayBase_FielderMode(i32 slot, u32 holds, i32 batterLeft) {
  switch (slot) {
    case 2: return holds & PLAYBASE_HOLD_FIRST ? 9 : 1;                          // first baseman
    case 3: return holds & PLAYBASE_HOLD_SECOND && batterLeft != 1 ? 10 : 1;     // second baseman
    case 4: return holds & PLAYBASE_HOLD_THIRD ? 11 : 1;                         // third baseman
    case 5: return holds & PLAYBASE_HOLD_SECOND && batterLeft == 1 ? 10 : 1;     // shortstop
    default: return 1;
  }
}

void PlayBase_SetInfieldAlignment() {
  PlayBaseRunner runners[3] = {};
  for (i32 base = 0; base < 3; ++base) {
    const Player* runner = FieldSlot_GetPlayer(kRunnerSlot + base);
    if (!runner) continue;
    const PlayerRecord* record = Player_GetRecord(runner);
    runners[base].present = true;
    // Without a record the speed is 0, below both speed limits, so on first or second only his
    // lead can get him held.
    runners[base].speed = record ? StatsDB_GetAdjustedRating(record, kSpeedKind, 0, 1, 1) : 0;
    runners[base].leadOff = BaseRunner_GetLeadLevel(runner, 0);
  }
  // Uses the alignment that PlayBase_ChooseAlignment stored, so that choice has to be made first.
  const u32 holds = PlayBase_DecideHolds(runners, gGame.outs, gPlayState.alignment);
  const i32 batterLeft = FieldSlot_GetPlayer(FIELDSLOT_BATTER) ? (Batter_IsLeftHanded() ? 1 : 0) : -1;
  for (i32 slot = 0; slot < 9; ++slot)
    if (Player* fielder = FieldSlot_GetPlayer(slot)) Fielder_SetAlignment(fielder, PlayBase_FielderMode(slot, holds, batterLeft));
}
