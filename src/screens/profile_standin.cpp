// Stand-ins for the user profiles until the screens exist: two built-in
// records and four stored users, zeroed at start; the pitch-log call is
// logged; the selected profile is the built-in default record unless a test
// selects another. The user lists see no users (their sorts are logged).
#include "screens/profile.h"

#include <cstring>

#include "base/standin_log.h"

namespace {
// Records 0 and 1 are the built-in ones, 2-5 the stored users 1-4. Zeroed
// by the tests' reset; never saved.
constexpr i32 STORED_USERS = 4;
u8 sUsers[2 + STORED_USERS][USER_RECORD_SIZE];
i32 sSelected = 0;
}  // namespace

u8* Profile_GetUser(i32 user) {
  if (user == 0 || user == -2) return sUsers[0];
  if (user == -1) return sUsers[1];
  if (user >= 1 && user <= STORED_USERS) return sUsers[1 + user];
  return nullptr;
}
u8* Profile_GetSelectedUser() { return Profile_GetUser(sSelected); }
void Profile_CollectPitchLogs(i32 user0, i32 user1) { StandIn_Log("Profile_CollectPitchLogs", user0, user1); }
u8* UserRec_NextMatch(const u8*, const StatQuery*, i32) { return nullptr; }
i32 UserRec_GetCount() { return 0; }
void UserRec_SortAscending(i32 field) { StandIn_Log("UserRec_SortAscending", field); }
void UserRec_SortDescending(i32 field) { StandIn_Log("UserRec_SortDescending", field); }
i32 UserRec_GetIntField(const void*, i32) { return 0; }
f32 UserRec_GetFloatField(const void*, i32) { return 0.0f; }
int UserRec_IsIntegerField(i32) { return 1; }
void Profile_StandInReset() {
  std::memset(sUsers, 0, sizeof sUsers);
  sSelected = 0;
}
void Profile_StandInSelectUser(i32 user) { sSelected = user; }
