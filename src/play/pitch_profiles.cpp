// The pitch profiles of the computer pitcher: "PITCHPROFILES.stats" of the
// statistics archive, a 12-byte header whose third word is the record
// count, then 236-byte records of signed bytes. Without a usable table one
// built-in neutral profile serves every pitcher.
#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/statsfile.h"
#include "platform/sys.h"
#include "play/pitching_ai.h"

namespace {

// The table: its records (image + 12) and count, from the league load to
// the end of the program. Null: no table.
const u8* sRecords = nullptr;
u32 sCount = 0;

// The sample disc's first profile ("balanced"), byte for byte.
constexpr PitchProfile kBuiltIn = {{
    9, 9, 11, 9, 8, 12, 8, 9, 12, 12, 12, 12, 9, 9, 12, 9, 11, 9, 8, 10, 22, 20, 20, 19, 19,  // zone weights (0-24)
    12, 8, 8, 12, 11, 8, 8, 10, 11, 12, 12, 8, 10, 12, 8, 9, 10, 11, 10, 10,  // zone weights (25-44)
    55, 50, 45, 58, 55, 48, 65, 60, 55, 75, 68, 62,  // in-zone (45-56)
    15, 20, 30, 12, 15, 22, 10, 12, 18, 5, 8, 10,  // waste (57-68)
    5, 0, 0, 0, 0,  // slot bonus 0 (69-73)
    0, 5, 5, 0, 0,  // slot bonus 1 (74-78)
    20, 20, 20, 35, 35, 35, 25, 25, 25, 40, 40, 40, 35, 35, 35, 40, 40, 40, 35, 35, 35, 45, 45, 45,  // situation 0 (79-102)
    30, 30, 30, 30, 30, 30, 30, 30, 30, 25, 25, 25, 30, 30, 30, 25, 25, 25, 30, 30, 30, 25, 25, 25,  // situation 1 (103-126)
    2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3,  // zone follow (127-151)
    3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // zone follow (152-176)
    2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3,  // zone follow (177-201)
    3, 3, 3, 3, 3, 2,  // zone follow (202-207)
    1, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1,  // slot follow (208-232)
    50, 0, 0,  // edge, padding (233-235)
}};

}  // namespace

i32 PitchProfile_Get(const PitchProfile* p, u32 offset) {
  return offset < PITCHPROFILE_SIZE ? static_cast<i8>(p->bytes[offset]) : 0;
}

const char* PitchingAI_CheckProfiles(const u8* data, u32 size) {
  if (!data || size < STATS_FILE_HEADER_SIZE) return "PITCHPROFILES.stats is shorter than its header";
  const u32 count = StatsFile_GetCount(data);
  if (count == 0) return "PITCHPROFILES.stats holds no profile";
  if (count > (size - STATS_FILE_HEADER_SIZE) / PITCHPROFILE_SIZE)
    return "PITCHPROFILES.stats: its header counts more profiles than it holds";
  return nullptr;
}

void PitchingAI_LoadProfilesFromMemory(const u8* data, u32 size) {
  PitchingAI_ForgetProfiles();
  PitchingAI_ClearState();
  if (const char* refused = PitchingAI_CheckProfiles(data, size)) {
    Sys_Printf("%s: the built-in pitch profile serves every pitcher\n", refused);
    return;
  }
  sRecords = data + STATS_FILE_HEADER_SIZE;
  sCount = StatsFile_GetCount(data);
}

void PitchingAI_LoadProfiles(int archive) {
  PitchingAI_ForgetProfiles();
  PitchingAI_ClearState();
  const u32 size = SkyFS_GetEntrySize(archive, PITCHPROFILES_ENTRY);
  if (size == 0) {
    Sys_Print("PITCHPROFILES.stats is missing: the built-in pitch profile serves every pitcher\n");
    return;
  }
  // The header is checked before anything is taken from the heap.
  u8 header[STATS_FILE_HEADER_SIZE] = {};
  if (size >= STATS_FILE_HEADER_SIZE &&
      !SkyFS_ReadEntryPart(archive, PITCHPROFILES_ENTRY, header, 0, STATS_FILE_HEADER_SIZE)) {
    Sys_Print("PITCHPROFILES.stats could not be read: the built-in pitch profile serves every pitcher\n");
    return;
  }
  if (const char* refused = PitchingAI_CheckProfiles(header, size)) {
    Sys_Printf("%s: the built-in pitch profile serves every pitcher\n", refused);
    return;
  }
  u8* image = static_cast<u8*>(Mem_Alloc("PitchProfilesDB", size, 0));
  if (!SkyFS_ReadEntry(archive, PITCHPROFILES_ENTRY, image, 0)) {
    Sys_Print("PITCHPROFILES.stats could not be read: the built-in pitch profile serves every pitcher\n");
    return;
  }
  PitchingAI_LoadProfilesFromMemory(image, size);
}

void PitchingAI_ForgetProfiles() {
  sRecords = nullptr;
  sCount = 0;
}

const PitchProfile* PitchingAI_GetProfile(i32 index) {
  if (!sRecords) return &kBuiltIn;
  const u32 record = index >= 0 && static_cast<u32>(index) < sCount ? static_cast<u32>(index) : 0;
  return reinterpret_cast<const PitchProfile*>(sRecords + record * PITCHPROFILE_SIZE);
}

u32 PitchingAI_GetProfileCount() { return sCount; }

const PitchProfile* PitchingAI_GetBuiltInProfile() { return &kBuiltIn; }
