// The pitch profiles of the computer pitcher: "PITCHPROFILES.stats" of the
// statistics archive, a 12-byte header whose third word is the record
// count, then 236-byte records of signed bytes. Without a usable table one
// built-in neutral profile serves every pitcher.
#include "play/pitching_ai.h"
#include "play/profile_table.h"

namespace {

// The table, from the league load to the end of the program.
ProfileTable sTable{PITCHPROFILES_ENTRY, PITCHPROFILE_SIZE, "PitchProfilesDB",
                    "the built-in pitch profile serves every pitcher", nullptr, 0, {}};

// The sample disc's first profile ("balanced"), byte for byte.
constexpr PitchProfile kBuiltIn = {{
    12, 12, 14, 12, 11, 12, 8, 9, 12, 12, 15, 15, 12, 12, 15, 9, 11, 9, 8, 10, 8, 6, 6, 5, 5,  // zone weights (0-24)
    12, 8, 8, 12, 11, 11, 11, 13, 14, 15, 12, 8, 10, 12, 8, 12, 13, 14, 13, 13,  // zone weights (25-44)
    35, 30, 25, 38, 35, 28, 45, 40, 35, 55, 48, 42,  // in-zone (45-56)
    20, 25, 35, 17, 20, 27, 15, 17, 23, 10, 13, 15,  // waste (57-68)
    5, 0, 0, 0, 0,  // slot bonus 0 (69-73)
    0, 5, 5, 0, 0,  // slot bonus 1 (74-78)
    20, 20, 20, 35, 35, 35, 25, 25, 25, 40, 40, 40, 35, 35, 35, 40, 40, 40, 35, 35, 35, 45, 45, 45,  // situation 0 (79-102)
    30, 30, 30, 30, 30, 30, 30, 30, 30, 25, 25, 25, 30, 30, 30, 25, 25, 25, 30, 30, 30, 25, 25, 25,  // situation 1 (103-126)
    2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3,  // zone follow (127-151)
    3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // zone follow (152-176)
    2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3,  // zone follow (177-201)
    3, 3, 3, 3, 3, 2,  // zone follow (202-207)
    1, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1,  // slot follow (208-232)
    40, 0, 0,  // edge, padding (233-235)
}};

}  // namespace

i32 PitchProfile_Get(const PitchProfile* p, u32 offset) {
  return offset < PITCHPROFILE_SIZE ? static_cast<i8>(p->bytes[offset]) : 0;
}

const char* PitchingAI_CheckProfiles(const u8* data, u32 size) {
  return ProfileTable_Check(&sTable, data, size);
}

void PitchingAI_LoadProfilesFromMemory(const u8* data, u32 size) {
  PitchingAI_ClearState();
  ProfileTable_LoadFromMemory(&sTable, data, size);
}

void PitchingAI_LoadProfiles(int archive) {
  PitchingAI_ClearState();
  ProfileTable_Load(&sTable, archive);
}

void PitchingAI_ForgetProfiles() { ProfileTable_Forget(&sTable); }

const PitchProfile* PitchingAI_GetProfile(i32 index) {
  const u8* record = ProfileTable_Record(&sTable, index);
  return record ? reinterpret_cast<const PitchProfile*>(record) : &kBuiltIn;
}

u32 PitchingAI_GetProfileCount() { return sTable.count; }

const PitchProfile* PitchingAI_GetBuiltInProfile() { return &kBuiltIn; }
