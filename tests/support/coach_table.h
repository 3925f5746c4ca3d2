// Puts coaches in the coach table for a test: a table image of the given
// 64-byte records, in this order, loaded as the disc's would be. The table
// holds copies: a test reaches them through Staff_GetCoach.
#pragma once

#include <cstring>
#include <vector>

#include "franchise/staff.h"

inline void TestCoaches_Load(const std::vector<const u8*>& coaches) {
  std::vector<u8> image(COACHDB_HEADER_SIZE + COACH_RECORD_SIZE * coaches.size(), 0);
  WriteLE32(image.data() + COACHDB_COUNT_WORD, static_cast<u32>(coaches.size()));
  for (size_t i = 0; i < coaches.size(); ++i)
    std::memcpy(image.data() + COACHDB_HEADER_SIZE + COACH_RECORD_SIZE * i, coaches[i], COACH_RECORD_SIZE);
  CoachDB_LoadFromMemory(image.data(), static_cast<u32>(image.size()));
}
