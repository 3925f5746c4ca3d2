// The computer batter: the batting profiles ("BATTINGPROFILES.stats"), the
// per-side memory of the pitches seen, the pitch guess, and the decisions
// to swing, where and when, to swing for power, to bunt and to charge the
// mound. Its output is the batting side's command (18 swing, 19 let go),
// its swing kind and the batter's aim point: what a person's buttons give.
//
// Zone units: u across the plate, v up the batter's zone, +-1 at its edges.
// A location class is one of nine cells, column + 3 x row: column 0 for
// u < -0.45, 1 for -0.45..0.45, 2 above; row 0 for v > 0.45, 1 for
// -0.45..0.45, 2 below. The zone distance is max(|u|, |v|); a pitch is near
// the zone at a distance of at most 1.1.
#pragma once

#include "platform/types.h"

struct PitchSlot;

// ---- The batting profiles ----
inline constexpr char BATTINGPROFILES_ENTRY[] = "BATTINGPROFILES.stats";
inline constexpr u32 BATTINGPROFILE_SIZE = 44;
inline constexpr u32 BATTINGPROFILE_COUNT_FACTORS = 0;     // 12 x i16 percent, by balls x 3 + strikes
inline constexpr u32 BATTINGPROFILE_LOCATION_FACTORS = 24; // 9 x i16 percent, by location class
inline constexpr u32 BATTINGPROFILE_BASE_NEAR = 42;        // i8 base swing percent near the zone
inline constexpr u32 BATTINGPROFILE_BASE_AWAY = 43;        // i8 the same away from the zone

// One stored profile, read through the little-endian accessors below.
struct BattingProfile {
  u8 bytes[BATTINGPROFILE_SIZE];
};
static_assert(sizeof(BattingProfile) == BATTINGPROFILE_SIZE);
i32 BattingProfile_GetCountFactor(const BattingProfile* p, i32 index);     // index 0-11
i32 BattingProfile_GetLocationFactor(const BattingProfile* p, i32 index);  // class 0-8
i32 BattingProfile_GetBaseNear(const BattingProfile* p);
i32 BattingProfile_GetBaseAway(const BattingProfile* p);

// The loader's check of a table image (header + records): null when it may
// be used, else the message it is refused with. Refused: an image shorter
// than its header, a header count of 0, and a count above the records the
// image holds, (size - 12) / 44.
const char* BattingAI_CheckProfiles(const u8* data, u32 size);
// At league load: reads the entry whole into the game heap
// ("BattingProfilesDB") and keeps its records and count. A missing entry or
// a refused table is reported on the console and leaves no table: the
// built-in profile then serves every index.
void BattingAI_LoadProfiles(int archive);
// The same over an image already in memory (kept, not copied); a refused
// image is reported and leaves no table.
void BattingAI_LoadProfilesFromMemory(const u8* data, u32 size);
// Forgets the table (tests; the program keeps it to the end).
void BattingAI_ForgetProfiles();
// The profile of an index: with a table, records 0..count-1, any other
// index (negative included) record 0; without one the built-in profile.
const BattingProfile* BattingAI_GetProfile(i32 index);
// Records of the loaded table; 0 while none is loaded.
u32 BattingAI_GetProfileCount();
// The built-in profile (the sample disc's first profile, "contact").
const BattingProfile* BattingAI_GetBuiltInProfile();

// ---- The state ----
inline constexpr i32 BATTINGAI_PITCH_TYPES = 17;
inline constexpr i32 BATTINGAI_CLASSES = 9;

// The pitches one batting side has seen this game.
struct PitchMemory {
  i32 byType[BATTINGAI_PITCH_TYPES];
  i32 byClass[BATTINGAI_CLASSES];
  i32 typeByClass[BATTINGAI_PITCH_TYPES][BATTINGAI_CLASSES];
  i32 twoStrikeByType[BATTINGAI_PITCH_TYPES];
  i32 twoStrikeByClass[BATTINGAI_CLASSES];
  i32 firstPitchByType[BATTINGAI_PITCH_TYPES];
  i32 firstPitchByClass[BATTINGAI_CLASSES];
  i32 typeAfterType[BATTINGAI_PITCH_TYPES][BATTINGAI_PITCH_TYPES];  // [previous][this]
  i32 classAfterClass[BATTINGAI_CLASSES][BATTINGAI_CLASSES];        // [previous][this]
  u32 lastType;        // 0 at start
  i32 lastClass;       // 4 at start
  i32 twoStrikeTotal;
  i32 firstPitchTotal;
  i32 total;
};

// One for the game, cleared by the game set-up; never saved.
struct BattingAIState {
  u8 phase;            // 0 idle, 1 pitch judged, 2 swing fired
  u8 memorySide;       // the batting side (0 visitors, 1 home)
  i32 swing;           // 1: the current pitch is swung at
  i32 countdown;       // frames until the swing fires
  f32 aimU, aimV;      // where the swing aims, zone units
  u32 lineupPlayer;    // the batter's lineup handle (Lineup_RefOf), stored at each new batter
  i32 hitBatsmen;      // hit batsmen the charge test has seen this game
  i32 charges;         // charges of the mound this game
  PitchMemory memory[2];
};
const BattingAIState* BattingAI_GetState();

// ---- Operations ----
// Game set-up: clears the state; both memories' last class 4.
void BattingAI_Init();
// A new batter of the side at the batting-order index comes up.
void BattingAI_OnNewBatter(i32 side, i32 battingIndex);
// Percent 0-100 that the batter lays down a sacrifice bunt on this pitch.
i32 BattingAI_GetSacrificeBuntChance();
// The first step of the pitch's flight: the fielding side's pitch slot, its
// data (null: read from the slot), the planned location and the frames to
// the plate.
void BattingAI_OnPitch(i32 slot, const PitchSlot* data, f32 u, f32 v, i32 frames);
// Every later step of the flight: fires the planned swing.
void BattingAI_Update();
// 1 to swing at a pitch at (u, v) of zone distance d (one game draw).
i32 BattingAI_DecideSwing(f32 u, f32 v, f32 d);
// The swing percent that decision draws against (no draw).
i32 BattingAI_GetSwingPercent(const BattingProfile* profile, f32 u, f32 v, f32 d, i32 balls, i32 strikes);
// Sets the countdown, the aim and the batting side's swing kind.
void BattingAI_PlanSwing(f32 u, f32 v, i32 frames, i32 slot);
// The guessed pitch slot 0-4; the guessed location into (u, v).
i32 BattingAI_GuessPitch(f32* u, f32* v);
// Enters a pitch of type 0-16 in class 0-8 into the memory of the memory
// side (other values are not entered).
void BattingAI_RecordPitch(i32 type, i32 cls);
i32 BattingAI_ShouldBuntForHit();
i32 BattingAI_ShouldChargeMound();
f32 BattingAI_GetZoneDistance(f32 u, f32 v);
i32 BattingAI_GetLocationClass(f32 u, f32 v);
i32 BattingAI_GetLocationBonus(f32 u, f32 v, i32 cls, int nearZone, i32 balls);
// The batter's contact rating against this pitcher, held to 0..1.
f32 BattingAI_GetContactRating();
