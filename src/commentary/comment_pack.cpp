// The commentary's tables as the game keeps them: the clip table packed
// into groups of sector offsets, and the spoken-name records found and
// copied into the per-side tables.
#include <cstring>

#include "commentary/comment_files.h"

namespace {

// Packs clip positions into groups of 256 with 16-bit sector offsets, and decodes them again in
// Comment_ClipPlace. A length is not stored: it follows from the distance to the next offset less
// the unused bytes of the last sector, so each group carries one extra end entry. The rest finds a
// player's spoken-name record and moves its variants into a side's pool, linked by a distance from
// the slot instead of an address. Writer and reader must agree on both layouts.
constexpr i64 kOffsetMax = 65535;

// A group is a 4-byte base, 257 offsets from byte 4 and 257 fills from byte 518, which ends at
// 1032.
u32 OffsetAt(u32 e) { return 4 + 2 * e; }
u32 FillAt(u32 e) { return 4 + 2 * (COMMENT_GROUP_CLIPS + 1) + 2 * e; }

struct NameException {
  i32 playerId;
  i32 record;
};
// The exception rows belong to the name data; the sample set has none.
constexpr NameException kNameExceptions[3] = {{-1, 0}, {-1, 0}, {-1, 0}};

struct NameRange {
  i32 low, high, subtract;
};
// The second range continues where the first ends: id 4000 becomes record 2214 and id 4027 record
// 2241, inside the 2246 records a name file must have.
constexpr NameRange kNameRanges[2] = {{0, 2213, 0}, {4000, 4027, 1786}};

}  // namespace

void Comment_PackMacro(const u8* records, u8* table) {
  for (i32 i = 0; i < COMMENT_CLIPS; ++i) {
    const u32 g = static_cast<u32>(i) / COMMENT_GROUP_CLIPS, k = static_cast<u32>(i) % COMMENT_GROUP_CLIPS;
    if (g >= COMMENT_GROUPS) break;
    u8* group = table + g * COMMENT_GROUP_BYTES;
    const u32 start = ReadLE32(records + static_cast<u32>(i) * COMMENT_MACRO_RECORD_BYTES);
    const u32 length = ReadLE32(records + static_cast<u32>(i) * COMMENT_MACRO_RECORD_BYTES + 4);
    // The group's first clip sets the base, and every later clip of the group reads it back, so
    // clips must be packed in ascending order.
    if (k == 0) WriteLE32(group, start);
    const i64 base = ReadLE32(group);
    i64 offset = static_cast<i64>(start) - base;
    offset = offset < 0 ? 0 : offset > kOffsetMax ? kOffsetMax : offset;
    WriteLE16(group + OffsetAt(k), static_cast<u16>(offset));
    // Length 5000 fills 904 bytes of its third sector and stores 2048 - 904 = 1144. The outer
    // remainder turns a full 2048 into 0 when the length is an exact number of sectors.
    WriteLE16(group + FillAt(k), static_cast<u16>((COMMENT_SECTOR - length % COMMENT_SECTOR) % COMMENT_SECTOR));
    // The last group is partial: 17349 is 67 * 256 + 197, so clip 17348 has k = 196 and writes its
    // end entry at 197.
    if (k == COMMENT_GROUP_CLIPS - 1 || i == COMMENT_CLIPS - 1) {
      const i64 sectors = (static_cast<i64>(length) + COMMENT_SECTOR - 1) / COMMENT_SECTOR;
      i64 end = static_cast<i64>(start) + sectors - base;
      if (end >= 65536) end = static_cast<i64>(start) - base;
      end = end < 0 ? 0 : end > kOffsetMax ? kOffsetMax : end;
      WriteLE16(group + OffsetAt(k + 1), static_cast<u16>(end));
      WriteLE16(group + FillAt(k + 1), 0);
    }
  }
}

CommentClipPlace Comment_ClipPlace(const u8* table, i32 clip) {
  // Negative ids are outside the table before any division.
  if (!table || clip < 0) return {0, 0};
  const u32 g = static_cast<u32>(clip) / COMMENT_GROUP_CLIPS, k = static_cast<u32>(clip) % COMMENT_GROUP_CLIPS;
  if (g >= COMMENT_GROUPS || clip >= COMMENT_CLIPS) return {0, 0};
  const u8* group = table + g * COMMENT_GROUP_BYTES;
  // The span sits behind the group's last real clip, which is entry 197 in group 67 and entry 256
  // in the others.
  const u32 groupClips = clip / static_cast<i32>(COMMENT_GROUP_CLIPS) == COMMENT_CLIPS / static_cast<i32>(COMMENT_GROUP_CLIPS)
                             ? static_cast<u32>(COMMENT_CLIPS) % COMMENT_GROUP_CLIPS
                             : COMMENT_GROUP_CLIPS;
  const i64 from = ReadLE16(group + OffsetAt(k)), to = ReadLE16(group + OffsetAt(k + 1));
  const i64 span = ReadLE16(group + OffsetAt(groupClips));
  // Undoes the packing: three sectors less a fill of 1144 are 6144 - 1144 = 5000 bytes.
  const i64 bytes = (to - from) * COMMENT_SECTOR - static_cast<i64>(ReadLE16(group + FillAt(k)));
  // A damaged table never yields a wrapped length: offsets that go down,
  // a length below 0 or past the group's span decode as an empty clip.
  if (to < from || bytes < 0 || to > span || bytes > (span - from) * static_cast<i64>(COMMENT_SECTOR)) return {ReadLE32(group) + static_cast<u32>(from), 0};
  return {ReadLE32(group) + static_cast<u32>(from), static_cast<u32>(bytes)};
}

i32 Comment_NameRecordIndex(i32 playerId) {
  // Rows with a negative player id are unused and must be skipped, or a player id of -1 would
  // match them.
  for (const NameException& e : kNameExceptions)
    if (e.playerId >= 0 && e.playerId == playerId) return e.record;
  for (const NameRange& r : kNameRanges)
    if (playerId >= r.low && playerId <= r.high) return playerId - r.subtract;
  return 0;
}

const SpokenNameRecord* Comment_FindNameRecord(const SpokenNameRecord* names, i32 count, i32 playerId) {
  if (!names) return nullptr;
  const i32 index = Comment_NameRecordIndex(playerId);
  // An index past the end of a shorter list falls back to record 0, as unknown ids do.
  return index < count ? names + index : names;
}

namespace {
i32 BitCount(u32 v) {
  i32 n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}
}  // namespace

// The caller must make sure that the pool has room, since only the source range is checked here.
// When it returns early, neither slot nor cursor has changed.
void Comment_CopyNameVariants(const u8* fileBlock, u32 blockSize, const SpokenNameRecord* fileRecord,
                              SpokenNameRecord* slot, i16** cursor) {
  if (!cursor || !*cursor || fileRecord->variants == 0) return;
  const u32 n = static_cast<u32>(BitCount(fileRecord->mask));
  if (fileRecord->variants > blockSize || blockSize - fileRecord->variants < 2 * n) return;
  const u8* from = fileBlock + fileRecord->variants;
  for (u32 i = 0; i < n; ++i) (*cursor)[i] = static_cast<i16>(ReadLE16(from + 2 * i));
  // The distance holds only while slot and pool keep their places relative to each other, so a
  // slot copied out alone loses its variants. For slot 0 and an unused pool it is 25 * 16 = 400
  // bytes.
  slot->variants = static_cast<u32>(reinterpret_cast<const u8*>(*cursor) - reinterpret_cast<const u8*>(slot));
  *cursor += n;
}

const i16* Comment_SlotVariants(const SpokenNameRecord* record) {
  // Zero can stand for none because the pool lies behind the slots, so a real distance is at least
  // 16.
  if (!record || record->variants == 0) return nullptr;
  return reinterpret_cast<const i16*>(reinterpret_cast<const u8*>(record) + record->variants);
}
