// What the list views read of the franchise: the coach table's queries,
// sorts and fields, the coach post being hired for, the draft and whether
// team finances apply.
#pragma once

#include "league/statsdb.h"
#include "platform/types.h"

// The next coach after previous (null: from the first) that satisfies the
// query's coach terms (373 role letter, 374 team, 380 coach id), after
// skip matches are passed over; null at the end.
u8* Staff_NextMatch(const u8* previous, const StatQuery* query, i32 skip);
// Sorts the coach list by a field of the types byte, i16 or f32: largest
// first / smallest first (heap sort); other fields leave the order.
void Staff_SortByField(i32 field);
void Staff_SortByFieldAscending(i32 field);
// A coach field: integer, real, and whether the field reads as an integer.
i32 Staff_GetField(const u8* coach, i32 field);
f32 Staff_GetFieldFloat(const u8* coach, i32 field);
int Staff_IsIntegerField(i32 field);
// A staff role (0 manager .. 4 scout): its name, letter and the user's
// coach of the role chosen on the coach draft screen; null outside.
struct StaffRoleInfo {
  const char* name;
  char letter;
  u8* coach;
};
const StaffRoleInfo* Staff_GetRoleInfo(i32 role);
// Sets the user's coach slot of a role (the coach draft's set-up); a role
// outside 0-4 is ignored.
void Staff_SetUserRoleCoach(i32 role, u8* coach);

// The letter of the coach post being filled ('F': the user's own staff).
char FreeAgent_GetHiringCoachType();

// The running draft's kind, 0 without a draft.
i32 Draft_GetKind();
// A page's position filter (0-12) of the draft and free-agent lists; null
// outside.
struct DraftPositionFilter {
  i32 minimum, maximum;  // the computer's roster targets
  const char* shortLabel;
  const char* pluralLabel;
  u16 field;  // the query term
  i32 value;
};
const DraftPositionFilter* Draft_GetPositionFilter(i32 index);

// 1 when team finances apply (franchise mode).
int Payroll_IsActive();
