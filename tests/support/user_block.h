// Test helper: a fresh user block from the league builder's
// "UserRecords.stats" (free slots only), and profiles created in it.
#pragma once

#include <cstring>
#include <vector>

#include "leaguegen.h"
#include "screens/profile.h"

inline void UserBlockFixture_Load(u32 count = USER_MAX_RECORDS) {
  const std::vector<u8> file = LeagueGen_BuildUserRecords(count);
  UserRec_LoadImage(file.data(), static_cast<u32>(file.size()));
}

// Creates a profile named `name` in the first free slot; its record.
inline u8* UserBlockFixture_Create(const char* name) {
  u8* r = Profile_CreateUser();
  if (r) std::strncpy(reinterpret_cast<char*>(r + USER_NAME), name, USER_NAME_SIZE - 1);
  return r;
}
