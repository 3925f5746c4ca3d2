// The batting profiles of the computer batter: "BATTINGPROFILES.stats" of
// the statistics archive, a 12-byte header whose third word is the record
// count, then 44-byte records. Without a usable table one built-in profile
// serves every batter.
#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/statsfile.h"
#include "platform/sys.h"
#include "play/batting_ai.h"

namespace {

// The table: its records (image + 12) and count, from the league load to
// the end of the program. Null: no table.
const u8* sRecords = nullptr;
u32 sCount = 0;

// The sample disc's first profile ("contact"): count factors 100 110 130,
// 95 105 125, 85 100 120, 30 90 115; location factors 80 100 80, 100 110
// 100, 80 100 80; base 78 near the zone, 28 away. Little-endian i16s.
constexpr BattingProfile kBuiltIn = {{
    100, 0, 110, 0, 130, 0, 95, 0, 105, 0, 125, 0, 85, 0, 100, 0, 120, 0, 30, 0, 90, 0, 115, 0,  // count
    80, 0, 100, 0, 80, 0, 100, 0, 110, 0, 100, 0, 80, 0, 100, 0, 80, 0,                          // location
    78, 28,                                                                                      // near, away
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
  if (!data || size < STATS_FILE_HEADER_SIZE) return "BATTINGPROFILES.stats is shorter than its header";
  const u32 count = StatsFile_GetCount(data);
  if (count == 0) return "BATTINGPROFILES.stats holds no profile";
  if (count > (size - STATS_FILE_HEADER_SIZE) / BATTINGPROFILE_SIZE)
    return "BATTINGPROFILES.stats: its header counts more profiles than it holds";
  return nullptr;
}

void BattingAI_LoadProfilesFromMemory(const u8* data, u32 size) {
  BattingAI_ForgetProfiles();
  if (const char* refused = BattingAI_CheckProfiles(data, size)) {
    Sys_Printf("%s: the built-in batting profile serves every batter\n", refused);
    return;
  }
  sRecords = data + STATS_FILE_HEADER_SIZE;
  sCount = StatsFile_GetCount(data);
}

void BattingAI_LoadProfiles(int archive) {
  BattingAI_ForgetProfiles();
  const u32 size = SkyFS_GetEntrySize(archive, BATTINGPROFILES_ENTRY);
  if (size == 0) {
    Sys_Print("BATTINGPROFILES.stats is missing: the built-in batting profile serves every batter\n");
    return;
  }
  // The header is checked before anything is taken from the heap.
  u8 header[STATS_FILE_HEADER_SIZE] = {};
  if (size >= STATS_FILE_HEADER_SIZE &&
      !SkyFS_ReadEntryPart(archive, BATTINGPROFILES_ENTRY, header, 0, STATS_FILE_HEADER_SIZE)) {
    Sys_Print("BATTINGPROFILES.stats could not be read: the built-in batting profile serves every batter\n");
    return;
  }
  if (const char* refused = BattingAI_CheckProfiles(header, size)) {
    Sys_Printf("%s: the built-in batting profile serves every batter\n", refused);
    return;
  }
  u8* image = static_cast<u8*>(Mem_Alloc("BattingProfilesDB", size, 0));
  if (!SkyFS_ReadEntry(archive, BATTINGPROFILES_ENTRY, image, 0)) {
    Sys_Print("BATTINGPROFILES.stats could not be read: the built-in batting profile serves every batter\n");
    return;
  }
  BattingAI_LoadProfilesFromMemory(image, size);
}

void BattingAI_ForgetProfiles() {
  sRecords = nullptr;
  sCount = 0;
}

const BattingProfile* BattingAI_GetProfile(i32 index) {
  if (!sRecords) return &kBuiltIn;
  const u32 record = index >= 0 && static_cast<u32>(index) < sCount ? static_cast<u32>(index) : 0;
  return reinterpret_cast<const BattingProfile*>(sRecords + record * BATTINGPROFILE_SIZE);
}

u32 BattingAI_GetProfileCount() { return sCount; }

const BattingProfile* BattingAI_GetBuiltInProfile() { return &kBuiltIn; }
