// Any bytes as the settings file's data file, through the autoload's size
// and check-word checks and the apply path. When bit 0 of byte 4 is set the
// check word is fixed up first, so the owners' checks of the parts run. A
// refused file must change nothing; a taken one leaves every created
// player in use or empty and every high-score name ended.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "franchise/gm_highscore.h"
#include "frontend/pregame.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/savegame.h"
#include "screens/createdplayers.h"

namespace {

std::vector<u8> Parts() {
  std::vector<u8> out(Shell_GetBackupSettings(), Shell_GetBackupSettings() + PREGAME_SIZE);
  const u8* created = reinterpret_cast<const u8*>(EditPlayer_GetCreatedPlayers());
  out.insert(out.end(), created, created + CREATED_PLAYERS_SIZE);
  out.insert(out.end(), GMHighScore_GetTable(), GMHighScore_GetTable() + GM_HIGHSCORE_TABLE_SIZE);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<u8> file(data, data + size);
  if (file.size() > 4 && (file[4] & 1)) SaveGame_WriteCheckWord(file.data(), SaveGame_CheckWord(file.data(), static_cast<u32>(file.size())));
  GMHighScore_Reset();
  const std::vector<u8> before = Parts();
  const int taken = SaveGame_ApplySettingsFile(file.data(), static_cast<u32>(file.size()));
  if (!taken) {
    if (Parts() != before) std::abort();
    return 0;
  }
  if (file.size() != SaveGame_SettingsFileSize()) std::abort();
  for (i32 n = 0; n < CREATED_PLAYER_COUNT; ++n) {
    const i32 team = PR_GetI8(EditPlayer_GetCreatedPlayer(n), PR_TEAM);
    if (team != CREATED_TEAM_IN_USE && team != CREATED_TEAM_EMPTY) std::abort();
  }
  if (!GMHighScore_ValidateTable(GMHighScore_GetTable())) std::abort();
  if (Shell_GetBackupSettings()[PREGAME_OFFSET_GAME_MODE] != file[4 + PREGAME_OFFSET_GAME_MODE]) std::abort();
  return 0;
}
