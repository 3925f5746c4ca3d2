// Any bytes as a game save's data file through the load's checks and apply.
// The input edits a whole save of a small league: bytes 0-1 (little endian,
// signed) change the file's length, byte 2 bit 0 fixes the check word up
// after the edits (so the owners' checks run), and every four bytes that
// follow put byte 3 at the 24-bit offset in bytes 0-2 (taken modulo the
// file's length). A refused file must leave the live image as it was; a
// taken one must be the file itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_league.h"
#include "frontend/pregame.h"
#include "save/cardformat.h"
#include "save/saveflow.h"
#include "save/savegame.h"
#include "save/stickyram.h"

namespace {

MemPool sPool;
std::vector<u8> sHeap(1u << 20);
std::vector<u8> sGood;

void Begin() {
  std::vector<u8> table = FuzzLeague_Begin(&sPool, sHeap, 3);
  for (u32 i = 0; i < 3; ++i) {
    PlayerRecord* p = FuzzLeague_Player(table, i);
    PR_SetI16(p, PR_PLAYER_ID, static_cast<i32>(10 + i));
    PR_SetI8(p, PR_TEAM, static_cast<i32>(i));
  }
  FuzzLeague_Load(table);
  SaveGame_InitInGameBuffer();
  Pregame_SetRecord(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Begin();
  if (sGood.empty()) {
    sGood.assign(StickyRam_GetImage(), StickyRam_GetImage() + CARD_GAME_SAVE_BYTES);
    std::memcpy(sGood.data() + SAVEGAME_CHECK_FROM, Pregame_GetSettings(), PREGAME_SIZE);
    SaveGame_WriteCheckWord(sGood.data(), SaveGame_CheckWord(sGood.data(), CARD_GAME_SAVE_BYTES));
  }
  std::vector<u8> file = sGood;
  if (size >= 3) {
    const i16 change = static_cast<i16>(data[0] | data[1] << 8);
    file.resize(static_cast<size_t>(static_cast<i64>(file.size()) + change), 0);
    for (size_t at = 3; at + 4 <= size && !file.empty(); at += 4) {
      const u32 offset = static_cast<u32>(data[at] | data[at + 1] << 8 | data[at + 2] << 16);
      file[offset % file.size()] = data[at + 3];
    }
    if ((data[2] & 1) && file.size() > 4)
      SaveGame_WriteCheckWord(file.data(), SaveGame_CheckWord(file.data(), static_cast<u32>(file.size())));
  }
  // The load reads the check word over frames before the owners' checks.
  const bool wordMatches = file.size() == CARD_GAME_SAVE_BYTES &&
                           SaveGame_ReadCheckWord(file.data()) == SaveGame_CheckWord(file.data(), CARD_GAME_SAVE_BYTES);
  const std::vector<u8> before(StickyRam_GetImage(), StickyRam_GetImage() + STICKYRAM_IMAGE_SIZE);
  const std::vector<u8> settings(Pregame_GetSettings(), Pregame_GetSettings() + PREGAME_SIZE);
  const int taken = wordMatches && SaveGame_CheckAndApplyImage(file.data(), static_cast<u32>(file.size()), SAVEKIND_LOAD);
  if (!taken) {
    if (std::memcmp(before.data(), StickyRam_GetImage(), before.size()) != 0) std::abort();
    if (std::memcmp(settings.data(), Pregame_GetSettings(), PREGAME_SIZE) != 0) std::abort();
    return 0;
  }
  if (std::memcmp(file.data() + 4, StickyRam_GetImage() + 4, CARD_GAME_SAVE_BYTES - 4) != 0) std::abort();
  // What a load puts in force must be resumable or cleared: the resume's
  // own checks run on the result.
  SaveGame_ResumeLoadedGame(1);
  return 0;
}
