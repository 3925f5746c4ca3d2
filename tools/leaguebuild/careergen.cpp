// The career statistics files' writer.
#include <algorithm>
#include <numeric>

#include "league/statsfile.h"
#include "leaguegen.h"

std::vector<u8> LeagueGen_WriteCareerFile(const std::vector<u8>& rows, u32 rowSize) {
  // A row size of zero gives an empty table instead of a division by zero, and bytes after the
  // last whole row are dropped.
  const size_t count = rowSize ? rows.size() / rowSize : 0;
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  auto key = [&](size_t i, u32 at) { return static_cast<i16>(ReadLE16(rows.data() + i * rowSize + at)); };
  // Rows are ordered by the signed 16-bit player id at byte 0, then the year at byte 2; rows equal
  // in both keep their input order. Sorting indices leaves the caller's rows unmoved.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return key(a, 0) != key(b, 0) ? key(a, 0) < key(b, 0) : key(a, 2) < key(b, 2);
  });
  std::vector<u8> file(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(file.data(), rowSize);  // words 0 and 1 are not read by the game
  WriteLE32(file.data() + 4, 1);
  WriteLE32(file.data() + STATS_FILE_COUNT_OFFSET, static_cast<u32>(count));
  for (size_t i : order) file.insert(file.end(), rows.begin() + static_cast<std::ptrdiff_t>(i * rowSize),
                                     rows.begin() + static_cast<std::ptrdiff_t>((i + 1) * rowSize));
  return file;
}
