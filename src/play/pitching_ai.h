// The computer pitcher: the pitch profiles ("PITCHPROFILES.stats"), the
// choice of pitch type, zone and target, pitch-outs, bean balls and
// intentional walks, looks and throw-overs to the bases, and the timing and
// effort of the delivery. Its output is the fielding side's control command
// (4 pitch chosen, 5 deliver with effort, 8 deliver as a pitch-out, 2 throw
// over, 22 step off and look, 23 stop looking) and the pitch-out, bean-ball,
// effort and target fields of the pitcher's PitchingState.
//
// Zones: a 3 x 3 grid of the strike zone, 0-2 the top row, 3-5 the middle,
// 6-8 the bottom; within a row the columns go from negative u to positive u.
#pragma once

#include "platform/types.h"

struct GameTeam;

// ---- The pitch profiles ----
inline constexpr char PITCHPROFILES_ENTRY[] = "PITCHPROFILES.stats";
inline constexpr u32 PITCHPROFILE_SIZE = 236;
// Byte offsets of a record (every byte signed); z zone 0-8, s index among
// the pitcher's used slots 0-4, b balls 0-3, k strikes 0-2, r runner
// situation 0-7, o outs 0-2.
inline constexpr u32 PITCHPROFILE_ZONE_WEIGHTS = 0;     // z x 5 + s
inline constexpr u32 PITCHPROFILE_IN_ZONE = 45;         // k + 3 b
inline constexpr u32 PITCHPROFILE_WASTE = 57;           // k + 3 b
inline constexpr u32 PITCHPROFILE_SLOT_BONUS_0 = 69;    // s: count class 0 (in the zone)
inline constexpr u32 PITCHPROFILE_SLOT_BONUS_1 = 74;    // s: count class 1 (waste)
inline constexpr u32 PITCHPROFILE_SITUATION_0 = 79;     // r x 3 + o
inline constexpr u32 PITCHPROFILE_SITUATION_1 = 103;    // r x 3 + o
inline constexpr u32 PITCHPROFILE_ZONE_FOLLOW = 127;    // previous zone x 9 + next zone
inline constexpr u32 PITCHPROFILE_SLOT_FOLLOW = 208;    // previous slot x 5 + next slot
inline constexpr u32 PITCHPROFILE_EDGE_IN_ZONE = 233;
static_assert(PITCHPROFILE_EDGE_IN_ZONE + 3 == PITCHPROFILE_SIZE, "two bytes of padding end a record");

struct PitchProfile {
  u8 bytes[PITCHPROFILE_SIZE];
};
static_assert(sizeof(PitchProfile) == PITCHPROFILE_SIZE);
// A signed byte of the record.
i32 PitchProfile_Get(const PitchProfile* p, u32 offset);

// The loader's check of a table image (header + records): null when it may
// be used, else the message it is refused with. Refused: an image shorter
// than its header, a header count of 0, and a count above the records the
// image holds, (size - 12) / 236.
const char* PitchingAI_CheckProfiles(const u8* data, u32 size);
// At league load: reads the entry whole into the game heap
// ("PitchProfilesDB"), keeps its records and count and clears the
// computer-pitcher state. A missing entry or a refused table is reported on
// the console and leaves no table: the built-in profile then serves every
// index.
void PitchingAI_LoadProfiles(int archive);
// The same over an image already in memory (kept, not copied).
void PitchingAI_LoadProfilesFromMemory(const u8* data, u32 size);
// Forgets the table (tests; the program keeps it to the end).
void PitchingAI_ForgetProfiles();
// The profile of an index: with a table, records 0..count-1, any other
// index (negative included) record 0; without one the built-in profile.
const PitchProfile* PitchingAI_GetProfile(i32 index);
// Records of the loaded table; 0 while none is loaded.
u32 PitchingAI_GetProfileCount();
// The built-in neutral profile (the sample disc's first record).
const PitchProfile* PitchingAI_GetBuiltInProfile();

// ---- The computer-pitcher state ----
// One record, kept across steps: cleared at the profile load; the look
// fields at game set-up; the throw-over count at every new batter; the
// delays and the look count at every pitch choice. Never saved.
struct PitchingAIState {
  i32 slotIndex;        // the chosen slot's index among the used slots
  i32 situationClass;   // 0-2
  i32 countClass;       // 0-2
  i32 looksMade;        // this pitch
  i32 pickoffThrows;    // this at-bat
  i32 watchedRunner;    // base 1-3, 0 none
  i32 lookPending;
  i16 pitchDelay, setDelay, deliveryDelay;  // steps
};
// Clears the record (profile load).
void PitchingAI_ClearState();
const PitchingAIState* PitchingAI_GetState();
PitchingAIState* PitchingAI_EditState();  // tests

// ---- Control commands of the fielding side ----
inline constexpr u8 PITCHCMD_THROW_OVER = 2;
inline constexpr u8 PITCHCMD_PITCH_CHOSEN = 4;
inline constexpr u8 PITCHCMD_DELIVER = 5;
inline constexpr u8 PITCHCMD_PITCH_OUT = 8;
inline constexpr u8 PITCHCMD_LOOK = 22;
inline constexpr u8 PITCHCMD_STOP_LOOK = 23;

// ---- Operations ----
// Clears the watched runner and the look-pending flag (game set-up).
void PitchingAI_ResetLook();
// Pick-off throws this at-bat = 0 (new batter).
void PitchingAI_ResetPickoffs();
// The per-step decision of a computer fielding side (play states 10, 11).
void PitchingAI_Update();
// Chooses the pitch type, zone and target -> the slot.
i32 PitchingAI_ChoosePitch();
i32 PitchingAI_ChooseType(const PitchProfile* profile);
i32 PitchingAI_ChooseZone(const PitchProfile* profile);
// The target (u, v) inside the zone for the count class.
void PitchingAI_ChooseTarget(const PitchProfile* profile, i32 zone, i32 type, f32* u, f32* v);
i32 PitchingAI_GetSituationClass(const PitchProfile* profile, i32* amount);
i32 PitchingAI_GetCountClass(const PitchProfile* profile);
// Effort 0-1 of the next delivery.
f32 PitchingAI_GetEffort();
// A look toward the watched runner (first: the first look of the pitch)
// -> 1 when the look starts.
int PitchingAI_LookChance(int first);
void PitchingAI_DecideThrowOver();
// Percent the side pitches around the current batter (may lie outside
// 0-100); read at a new batter.
i32 PitchingAI_GetIntentionalWalkPercent();
// Pitch-out percent 0-100; stored at every new pitch.
i32 PitchingAI_GetPitchoutPercent();
// 1 when the computer fielding side visits the mound (new batter).
int PitchingAI_DecideMoundVisit();
// A point of a 3 x 3 zone 0-8, drawn on the play generator.
void PitchingAI_RandomPointInZone(i32 zone, f32* u, f32* v);
// Pitcher role class from the role letter: 'C' 1, 'R' 2, 'S' 3, else 0.
i32 PitchingAI_GetRoleClass(char role);
// The current pitcher's role class (the class of his role letter; 0
// without a pitcher).
i32 PitchingAI_GetPitcherRoleClass();
