// Fuzz target of the user block: the input is taken as "UserRecords.stats"
// and then as a restored saved part laid over the loaded block, both checked
// as the game checks them; then profiles are stepped, created and deleted,
// the user view is sorted and walked, a game is filed from the input's first
// bytes as the box-score logs, and the analysis runs both ways for every
// profile. Every index handed out names a record, every index entry stays in
// the ring, and nothing is read outside the block (the sanitizers watch).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "league/gstats.h"
#include "screens/profile.h"
#include "screens/profile_local.h"
#include "screens/tendency.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckIndex() {
  const u8* index = UserBlock_GetIndex();
  for (i32 i = 0; i < PITCH_LOG_INDEX_COUNT; ++i) {
    const u8* e = index + PITCH_LOG_INDEX_ENTRY_SIZE * static_cast<u32>(i);
    const u32 first = ReadLE32(e + PLI_FIRST), last = ReadLE32(e + PLI_LAST);
    if (first == 0) continue;
    Check(first <= PITCH_LOG_RING_ENTRIES && last <= PITCH_LOG_RING_ENTRIES && last + 1 >= first);
    Check(last + 1 - first <= PITCH_LOG_MAX_GAME_ENTRIES);
  }
  Check(UserBlock_GetWriteEntry() < PITCH_LOG_RING_ENTRIES);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const u32 n = static_cast<u32>(size);
  UserRec_LoadImage(data, n);
  const i32 count = UserRec_GetCount();
  Check(count >= 1 && count <= USER_MAX_RECORDS);
  CheckIndex();
  u32 saveSize = 0;
  u8* saved = UserRec_GetSaveBlock(&saveSize);
  Check(saveSize == UserBlock_SaveSize(static_cast<u32>(count)));
  std::memcpy(saved, data, n < saveSize ? n : saveSize);
  UserRec_ValidateBlock();
  CheckIndex();

  for (i32 from = -2; from <= USER_MAX_RECORDS + 1; ++from) {
    for (i32 delta : {1, -1}) {
      for (i32 cpu : {0, 1}) {
        const i32 next = Profile_StepUser(from, delta, cpu);
        Check(next >= (cpu ? -1 : 0) && next <= count);
        Check(next <= 0 || Profile_ValidateIndex(next) == next);
      }
    }
  }
  const StatQuery used[] = {{322, 2}, {QUERY_END, 0}};
  for (i32 field : {321, 323, 325, 330, 332, 367, 371}) {
    UserRec_SortDescending(field);
    for (const u8* r = UserRec_NextMatch(nullptr, used, 0); r; r = UserRec_NextMatch(r, used, 0)) {
      Check(std::strlen(UserRec_GetName(r)) < USER_NAME_SIZE);
      (void)UserRec_GetIntField(r, field);
      (void)UserRec_GetFloatField(r, field);
      (void)UserRec_GetStreak(r);
    }
  }

  // A game filed from the input's first bytes as both box-score logs.
  for (i32 side = 0; side < 2; ++side) {
    GameStatsTeam* t = GStats_GetTeamBlock(side);
    std::memset(t->pitchLog, 0, sizeof t->pitchLog);
    std::memset(t->outsidePitches, 0, sizeof t->outsidePitches);
    std::memset(t->chasedPitches, 0, sizeof t->chasedPitches);
    const u32 from = static_cast<u32>(side) * 2 * GSTATS_PITCH_LOG_SIZE;
    for (i32 i = 0; i < GSTATS_PITCH_LOG_SIZE && from + 2 * static_cast<u32>(i) + 1 < n; ++i)
      t->pitchLog[i] = ReadLE16(data + from + 2 * i);
    t->outsidePitches[side * 5] = static_cast<i16>(n);
  }
  Profile_RecordPitchLogs(n % 3 == 0 ? -1 : 1, static_cast<i32>(n % 11));
  CheckIndex();
  for (i32 user = -2; user <= count; ++user) {
    Profile_SetSelectedIndex(user);
    for (i32 kind : {TENDENCY_ALL_KINDS, 0, 16}) {
      Tendency_SetPitchKind(kind);
      for (i32 batting : {0, 1}) {
        Tendency_Analyze(batting);
        const TendencyAnalysis* a = Tendency_GetAnalysis();
        Check(a->bestZone == TENDENCY_NONE || a->bestZone < PITCH_LOG_ZONES);
        Check(a->worstKind == TENDENCY_NONE || a->worstKind < PITCH_KIND_COUNT);
        (void)Tendency_GetBestPitchName();
        (void)Tendency_GetWorstZoneName();
      }
    }
  }
  if (u8* r = Profile_CreateUser()) Profile_DeleteUser(r);
  Profile_DeleteUser(Profile_GetUser(1));
  CheckIndex();
  return 0;
}
