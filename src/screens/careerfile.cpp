// The career statistics files: one player's rows found and kept for the
// player card, the career lines of the league database and the graph.
#include "screens/careerfile.h"

#include <algorithm>
#include <cstring>

#include "disc/skyfs.h"
#include "league/statsdb.h"
#include "resource/resource.h"
#include "screens/screen_handlers.h"

namespace {

// The card's two tables: copies of the file rows, same layout.
struct CareerRows {
  u8 batting[CAREER_MAX_ROWS * CAREER_BATTING_ROW];
  i32 battingCount;
  u8 pitching[CAREER_MAX_ROWS * CAREER_PITCHING_ROW];
  i32 pitchingCount;
};
CareerRows sRows = {};
i32 sRowsRead = 0;

struct MemoryFile {
  const u8* data;
  u32 size;
};
MemoryFile sMemory[2] = {};  // batting, pitching

i16 RowId(const u8* row) { return static_cast<i16>(ReadLE16(row)); }

// The rows a file really holds, whatever its header says.
i32 RowsScanned(const CareerFileSource& f, u32 rowSize) {
  if (f.size < CAREER_HEADER_SIZE) return 0;
  u8 header[CAREER_HEADER_SIZE];
  if (f.read(f.context, header, 0, CAREER_HEADER_SIZE) != static_cast<i32>(CAREER_HEADER_SIZE)) return 0;
  const u32 counted = ReadLE32(header + CAREER_COUNT_OFFSET);
  const u32 held = (f.size - CAREER_HEADER_SIZE) / rowSize;
  return static_cast<i32>(std::min<u32>({counted, held, 0x7FFFFFFFu / rowSize}));
}

i32 RowOffset(i32 row, u32 rowSize) { return static_cast<i32>(CAREER_HEADER_SIZE + static_cast<u32>(row) * rowSize); }

// From row `first` on: rows below the player are skipped, his are copied,
// the first above him ends the scan; read a chunk at a time, each chunk
// only as far as it really came.
i32 CopyForward(const CareerFileSource& f, u32 rowSize, i16 id, u8* table, i32 first, i32 rows) {
  u8 chunk[CAREER_CHUNK_ROWS * CAREER_BATTING_ROW];
  i32 count = 0;
  for (i32 row = first; row < rows && count < CAREER_MAX_ROWS;) {
    const i32 wanted = std::min(CAREER_CHUNK_ROWS, rows - row);
    const i32 got = f.read(f.context, chunk, RowOffset(row, rowSize), wanted * static_cast<i32>(rowSize));
    const i32 whole = std::clamp(got, 0, wanted * static_cast<i32>(rowSize)) / static_cast<i32>(rowSize);
    for (i32 k = 0; k < whole; ++k) {
      const u8* r = chunk + static_cast<u32>(k) * rowSize;
      ++sRowsRead;
      const i16 rowId = RowId(r);
      if (rowId < id) continue;
      if (rowId > id) return count;
      std::memcpy(table + static_cast<u32>(count) * rowSize, r, rowSize);
      if (++count == CAREER_MAX_ROWS) return count;
    }
    if (whole < wanted) break;  // a short read: nothing after it is trusted
    row += wanted;
  }
  return count;
}

i32 ReadMemory(void* context, void* dst, i32 offset, i32 length) {
  const auto* m = static_cast<const MemoryFile*>(context);
  if (offset < 0 || length <= 0 || static_cast<u32>(offset) >= m->size) return 0;
  const i32 n = static_cast<i32>(std::min<u32>(static_cast<u32>(length), m->size - static_cast<u32>(offset)));
  std::memcpy(dst, m->data + offset, static_cast<u32>(n));
  return n;
}

struct DiscFile {
  int dir;
  const char* name;
};

// A read of the archive's entry, cut at its end; the file system says only
// whether every byte came, so a failed read counts as nothing read.
i32 ReadDisc(void* context, void* dst, i32 offset, i32 length) {
  const auto* d = static_cast<const DiscFile*>(context);
  const u32 size = SkyFS_GetEntrySize(d->dir, d->name);
  if (offset < 0 || length <= 0 || static_cast<u32>(offset) >= size) return 0;
  const i32 n = static_cast<i32>(std::min<u32>(static_cast<u32>(length), size - static_cast<u32>(offset)));
  return SkyFS_ReadEntryPart(d->dir, d->name, dst, offset, n) ? n : 0;
}

i32 LoadRows(const PlayerRecord* record, bool pitching, u8* table) {
  const u32 rowSize = pitching ? CAREER_PITCHING_ROW : CAREER_BATTING_ROW;
  const i16 id = static_cast<i16>(PR_GetI16(record, PR_PLAYER_ID));
  const MemoryFile& memory = sMemory[pitching ? 1 : 0];
  if (memory.data || sMemory[pitching ? 0 : 1].data) {
    const CareerFileSource f{ReadMemory, const_cast<MemoryFile*>(&memory), memory.data ? memory.size : 0};
    return CareerFile_Load(f, rowSize, id, table);
  }
  ResourceManager* resources = Main_GetResources();
  DiscFile d{Resource_OpenCareerStatsDir(resources), pitching ? CAREER_PITCHING_FILE : CAREER_BATTING_FILE};
  i32 count = 0;
  if (d.dir) count = CareerFile_Load({ReadDisc, &d, SkyFS_GetEntrySize(d.dir, d.name)}, rowSize, id, table);
  Resource_CloseCareerStatsDir(resources);
  return count;
}

i32 Div(i32 a, i32 b) { return b < 1 ? 0 : a / b; }
i32 I8(const u8* row, u32 at) { return static_cast<i8>(row[at]); }
i32 I16(const u8* row, u32 at) { return static_cast<i16>(ReadLE16(row + at)); }

const PlayerRecord* CardPlayer() { return static_cast<const PlayerRecord*>(CareerCard_GetPlayer()); }

}  // namespace

i32 CareerFile_Load(const CareerFileSource& f, u32 rowSize, i16 playerId, u8* table) {
  if (rowSize != CAREER_BATTING_ROW && rowSize != CAREER_PITCHING_ROW) return 0;
  const i32 rows = RowsScanned(f, rowSize);
  // The first row whose id is not below the player's; an id that will not
  // read ends the search there.
  i32 low = 0, high = rows;
  while (low < high) {
    const i32 mid = low + (high - low) / 2;
    u8 id[2];
    if (f.read(f.context, id, RowOffset(mid, rowSize), 2) != 2) {
      high = mid;
      break;
    }
    ++sRowsRead;
    if (RowId(id) < playerId) low = mid + 1;
    else high = mid;
  }
  return CopyForward(f, rowSize, playerId, table, low, rows);
}

i32 CareerFile_LoadLinear(const CareerFileSource& f, u32 rowSize, i16 playerId, u8* table) {
  if (rowSize != CAREER_BATTING_ROW && rowSize != CAREER_PITCHING_ROW) return 0;
  return CopyForward(f, rowSize, playerId, table, 0, RowsScanned(f, rowSize));
}

i32 CareerFile_GetRowsRead() { return sRowsRead; }
void CareerFile_ClearRowsRead() { sRowsRead = 0; }

void CareerFile_SetMemoryFiles(const u8* batting, u32 battingSize, const u8* pitching, u32 pitchingSize) {
  sMemory[0] = {batting, batting ? battingSize : 0};
  sMemory[1] = {pitching, pitching ? pitchingSize : 0};
}

void CareerCard_LoadBattingRows(const PlayerRecord* record) {
  sRows.battingCount = record ? LoadRows(record, false, sRows.batting) : 0;
}
void CareerCard_LoadPitchingRows(const PlayerRecord* record) {
  sRows.pitchingCount = record ? LoadRows(record, true, sRows.pitching) : 0;
}
int CareerCard_HasBattingRows(const PlayerRecord* record) {
  return record && sRows.battingCount > 0 && RowId(sRows.batting) == PR_GetI16(record, PR_PLAYER_ID);
}
int CareerCard_HasPitchingRows(const PlayerRecord* record) {
  return record && sRows.pitchingCount > 0 && RowId(sRows.pitching) == PR_GetI16(record, PR_PLAYER_ID);
}
i32 CareerCard_GetBattingRowCount() { return sRows.battingCount; }
i32 CareerCard_GetPitchingRowCount() { return sRows.pitchingCount; }
void CareerCard_ClearRows() { sRows.battingCount = sRows.pitchingCount = 0; }
const u8* CareerCard_GetBattingRow(i32 row) {
  return row >= 0 && row < sRows.battingCount ? sRows.batting + static_cast<u32>(row) * CAREER_BATTING_ROW : nullptr;
}
const u8* CareerCard_GetPitchingRow(i32 row) {
  return row >= 0 && row < sRows.pitchingCount ? sRows.pitching + static_cast<u32>(row) * CAREER_PITCHING_ROW
                                               : nullptr;
}

i32 CareerCard_GetBattingItem(i32 item, i32 n) {
  const u8* row = CareerCard_GetBattingRow(n);
  if (!row) {
    const PlayerRecord* p = CardPlayer();
    if (!p || n < sRows.battingCount) return 0;
    auto history = [&](i32 i) { return StatsDB_GetHistoryBattingItem(p, i, n - sRows.battingCount); };
    switch (item) {  // the computed items from the same season's history
      case 1: return Div(history(3) * 1000, history(2));
      case 12: return history(3) + history(4) + 2 * history(5) + 3 * history(6);
      case 13: return Div(CareerCard_GetBattingItem(12, n) * 1000, history(2));
      case 14: return Div((history(3) + history(9)) * 1000, history(2) + history(9));
      case 15: return CareerCard_GetBattingItem(13, n) + CareerCard_GetBattingItem(14, n);
      default: return history(item);
    }
  }
  const i32 atBats = I16(row, CARB_AT_BATS), hits = I16(row, CARB_HITS), walks = I16(row, CARB_WALKS);
  const i32 bases = hits + I8(row, CARB_DOUBLES) + 2 * I8(row, CARB_TRIPLES) + 3 * I8(row, CARB_HOME_RUNS);
  switch (item) {
    case 0: return I16(row, CARB_GAMES);
    case 1: return Div(hits * 1000, atBats);
    case 2: return atBats;
    case 3: return hits;
    case 4: return I8(row, CARB_DOUBLES);
    case 5: return I8(row, CARB_TRIPLES);
    case 6: return I8(row, CARB_HOME_RUNS);
    case 7: return I16(row, CARB_RBI);
    case 8: return I16(row, CARB_RUNS);
    case 9: return walks;
    case 10: return I16(row, CARB_STRIKEOUTS);
    case 11: return I16(row, CARB_STEALS);
    case 12: return bases;
    case 13: return Div(bases * 1000, atBats);
    case 14: return Div((hits + walks) * 1000, atBats + walks);
    case 15: return Div(bases * 1000, atBats) + Div((hits + walks) * 1000, atBats + walks);
    case 16: return I16(row, CARB_YEAR);
    default: return 0;
  }
}

i32 CareerCard_GetPitchingItem(i32 item, i32 n) {
  const u8* row = CareerCard_GetPitchingRow(n);
  if (!row) {
    const PlayerRecord* p = CardPlayer();
    if (!p || n < sRows.pitchingCount) return 0;
    auto history = [&](i32 i) { return StatsDB_GetHistoryPitchingItem(p, i, n - sRows.pitchingCount); };
    switch (item) {
      case 3: return history(1) < 1 ? 0 : Div(history(1) * 100, history(1) + history(2));
      case 5: return Div(history(8) * 900, history(6));
      default: return history(item);
    }
  }
  const i32 wins = I8(row, CARP_WINS), losses = I8(row, CARP_LOSSES);
  const i32 innings = I16(row, CARP_OUTS) / 3;
  switch (item) {
    case 0: return I8(row, CARP_GAMES);
    case 1: return wins;
    case 2: return losses;
    case 3: return wins < 1 ? 0 : Div(wins * 100, wins + losses);
    case 4: return I8(row, CARP_SAVES);
    case 5: return Div(I16(row, CARP_EARNED_RUNS) * 900, innings);
    case 6: return innings;
    case 7: return I16(row, CARP_HITS);
    case 8: return I16(row, CARP_EARNED_RUNS);
    case 9: return I16(row, CARP_STRIKEOUTS);
    case 10: return I16(row, CARP_WALKS);
    case 11: return I8(row, CARP_COMPLETE);
    case 12: return I8(row, CARP_SHUTOUTS);
    case 13: return I16(row, CARP_YEAR);
    default: return 0;
  }
}
