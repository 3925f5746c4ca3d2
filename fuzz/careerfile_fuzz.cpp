// Fuzz target of the career statistics files: the input's first byte picks
// the file (bit 0: pitching) and the rest is the whole file. Players are
// loaded by the ids of the first rows and a few others; by the search and
// by the scan from the first row every row kept must be his and at most 40
// are kept, and every item of every row is asked. The file sits in a
// buffer of exactly its size, so a read past its end is caught.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "screens/careerfile.h"
#include "screens/screen_handlers.h"

namespace {

i32 ReadBytes(void* context, void* dst, i32 offset, i32 length) {
  const auto* file = static_cast<const std::vector<u8>*>(context);
  if (offset < 0 || length <= 0 || static_cast<size_t>(offset) >= file->size()) return 0;
  const size_t n = std::min(static_cast<size_t>(length), file->size() - static_cast<size_t>(offset));
  std::memcpy(dst, file->data() + offset, n);
  return static_cast<i32>(n);
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const bool pitching = data[0] & 1;
  std::vector<u8> file(data + 1, data + size);
  const u32 rowSize = pitching ? CAREER_PITCHING_ROW : CAREER_BATTING_ROW;
  CareerFile_SetMemoryFiles(pitching ? nullptr : file.data(), static_cast<u32>(file.size()),
                            pitching ? file.data() : nullptr, static_cast<u32>(file.size()));
  std::vector<i16> ids = {0, -1, 1, 32767, -32768};
  for (size_t at = CAREER_HEADER_SIZE; at + 2 <= file.size() && ids.size() < 12; at += rowSize)
    ids.push_back(static_cast<i16>(ReadLE16(file.data() + at)));

  PlayerRecord player{};
  player.bytes[PR_POSITION] = pitching ? 1 : 5;
  const CareerFileSource source{ReadBytes, &file, static_cast<u32>(file.size())};
  for (i16 id : ids) {
    WriteLE16(player.bytes + PR_PLAYER_ID, static_cast<u16>(id));
    CareerCard_SetPlayer(&player);
    if (pitching) CareerCard_LoadPitchingRows(&player);
    else CareerCard_LoadBattingRows(&player);
    const i32 count = pitching ? CareerCard_GetPitchingRowCount() : CareerCard_GetBattingRowCount();
    Check(count >= 0 && count <= CAREER_MAX_ROWS);
    for (i32 n = 0; n < count; ++n) {
      const u8* row = pitching ? CareerCard_GetPitchingRow(n) : CareerCard_GetBattingRow(n);
      Check(row && static_cast<i16>(ReadLE16(row)) == id);
    }
    for (i32 n = -1; n <= count; ++n)
      for (i32 item = -1; item <= (pitching ? CAREER_PITCHING_ITEMS : CAREER_BATTING_ITEMS); ++item)
        (void)(pitching ? CareerCard_GetPitchingItem(item, n) : CareerCard_GetBattingItem(item, n));
    u8 table[CAREER_MAX_ROWS * CAREER_BATTING_ROW];
    const i32 linear = CareerFile_LoadLinear(source, rowSize, id, table);
    Check(linear >= 0 && linear <= CAREER_MAX_ROWS);
    for (i32 n = 0; n < linear; ++n) Check(static_cast<i16>(ReadLE16(table + n * rowSize)) == id);
  }
  CareerCard_SetPlayer(nullptr);
  CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
  return 0;
}
