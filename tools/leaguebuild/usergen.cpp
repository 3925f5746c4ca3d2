// The league builder's user records file "UserRecords.stats": the league's
// 12-byte header and free profile slots (id 0xFFFE, all else zero), and
// the test helpers' filed games written with the same layouts.
#include "leaguegen.h"

#include "platform/types.h"
#include "screens/userblock.h"

std::vector<u8> LeagueGen_BuildUserRecords(u32 count) {
  std::vector<u8> file(UserBlock_FileSize(count), 0);
  WriteLE32(file.data(), USER_RECORD_SIZE);  // words 0 and 1 are not read by the game
  WriteLE32(file.data() + 4, 1);
  WriteLE32(file.data() + USER_FILE_COUNT_WORD, count);
  for (u32 i = 0; i < count; ++i) WriteLE16(file.data() + UserBlock_FileSize(i) + USER_ID, USER_ID_FREE);
  return file;
}
