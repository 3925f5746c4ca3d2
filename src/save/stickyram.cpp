#include "save/stickyram.h"

#include <cstring>

namespace {

// The image and the bytes carved from it: the image is what a save writes,
// the carve position is not saved.
alignas(64) u8 sImage[STICKYRAM_IMAGE_SIZE];
u32 sCarve = 0;

}  // namespace

void StickyRam_Init() {
  std::memset(sImage, 0, sizeof sImage);
  // Every block lies where the layout puts it, one after the other from the
  // image's start, whether or not its owner has taken it yet.
  sCarve = STICKYRAM_CARVED_SIZE;
}

u8* StickyRam_GetBlock(StickyRamBlock block) {
  if (static_cast<u32>(block) >= STICKYRAM_BLOCK_COUNT) return nullptr;
  return sImage + StickyRam_Spec(block).offset;
}
u32 StickyRam_GetBlockSize(StickyRamBlock block) {
  return static_cast<u32>(block) < STICKYRAM_BLOCK_COUNT ? StickyRam_Spec(block).size : 0;
}

u8* StickyRam_GetCheckSum() { return StickyRam_GetBlock(StickyRamBlock::CHECK_SUM); }
u8* StickyRam_GetPregameSettings() { return StickyRam_GetBlock(StickyRamBlock::PREGAME_SETTINGS); }
u8* StickyRam_GetNewsBuffer() { return StickyRam_GetBlock(StickyRamBlock::NEWS); }
u8* StickyRam_GetGameModeRam() { return StickyRam_GetBlock(StickyRamBlock::GAME_MODE); }
u8* StickyRam_GetTeamTable() { return StickyRam_GetBlock(StickyRamBlock::TEAM_TABLE); }
u8* StickyRam_GetStatsDB() { return StickyRam_GetBlock(StickyRamBlock::STATS_DB); }
u8* StickyRam_GetCoachTable() { return StickyRam_GetBlock(StickyRamBlock::COACH_TABLE); }
u8* StickyRam_GetTickerBuffer() { return StickyRam_GetBlock(StickyRamBlock::TICKER); }
u8* StickyRam_GetInGameSaveBuffer() { return StickyRam_GetBlock(StickyRamBlock::IN_GAME_SAVE); }

u8* StickyRam_GetImage() { return sImage; }
u32 StickyRam_GetUsedSize() { return sCarve; }
