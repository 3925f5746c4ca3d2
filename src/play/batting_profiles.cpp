// The batting profiles of the computer batter: "BATTINGPROFILES.stats" of
// the statistics archive, a 12-byte header whose third word is the record
// count, then 44-byte records. Without a usable table one built-in profile
// serves every batter.
#include "play/batting_ai.h"
#include "play/profile_table.h"

namespace {

// The table, from the league load to the end of the program.
ProfileTable sTable{BATTINGPROFILES_ENTRY, BATTINGPROFILE_SIZE, "BattingProfilesDB",
                    "the built-in batting profile serves every batter", nullptr, 0, {}};

// The sample disc's first profile ("contact"): count factors 100 110 130,
// 95 105 125, 85 100 120, 30 90 115; location factors 80 100 80, 100 110
// 100, 80 100 80; base 62 near the zone, 20 away. Little-endian i16s.
constexpr BattingProfile kBuiltIn = {{
    100, 0, 110, 0, 130, 0, 95, 0, 105, 0, 125, 0, 85, 0, 100, 0, 120, 0, 30, 0, 90, 0, 115, 0,  // count
    80, 0, 100, 0, 80, 0, 100, 0, 110, 0, 100, 0, 80, 0, 100, 0, 80, 0,                          // location
    62, 20,                                                                                      // near, away
}};

}  // namespace

i32 BattingProfile_GetCountFactor(const BattingProfile* p, i32 index) {
  return static_cast<i16>(ReadLE16(p->bytes + BATTINGPROFILE_COUNT_FACTORS + 2 * static_cast<u32>(index)));
}
i32 BattingProfile_GetLocationFactor(const BattingProfile* p, i32 index) {
  return static_cast<i16>(ReadLE16(p->bytes + BATTINGPROFILE_LOCATION_FACTORS + 2 * static_cast<u32>(index)));
}
i32 BattingProfile_GetBaseNear(const BattingProfile* p) { return static_cast<i8>(p->bytes[BATTINGPROFILE_BASE_NEAR]); }
i32 BattingProfile_GetBaseAway(const BattingProfile* p) { return static_cast<i8>(p->bytes[BATTINGPROFILE_BASE_AWAY]); }

const char* BattingAI_CheckProfiles(const u8* data, u32 size) {
  return ProfileTable_Check(&sTable, data, size);
}

void BattingAI_LoadProfilesFromMemory(const u8* data, u32 size) {
  ProfileTable_LoadFromMemory(&sTable, data, size);
}

void BattingAI_LoadProfiles(int archive) {
  ProfileTable_Load(&sTable, archive);
}

void BattingAI_ForgetProfiles() { ProfileTable_Forget(&sTable); }

const BattingProfile* BattingAI_GetProfile(i32 index) {
  const u8* record = ProfileTable_Record(&sTable, index);
  return record ? reinterpret_cast<const BattingProfile*>(record) : &kBuiltIn;
}

u32 BattingAI_GetProfileCount() { return sTable.count; }

const BattingProfile* BattingAI_GetBuiltInProfile() { return &kBuiltIn; }
