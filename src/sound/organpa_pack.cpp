// The organ's cue table: the archive's records packed into 40 groups of
// sector offsets and last-sector fills, and the non-repeating sequences.
#include "base/rand.h"
#include "sound/organpa.h"

namespace {

inline constexpr i64 OFFSET_MAX = 65535;

u8* Group(u8* table, u32 g) { return table + g * ORGANPA_GROUP_BYTES; }
const u8* Group(const u8* table, u32 g) { return table + g * ORGANPA_GROUP_BYTES; }
u32 OffsetAt(u32 e) { return 4 + 2 * e; }
u32 FillAt(u32 e) { return 4 + 2 * (ORGANPA_GROUP_ENTRIES + 1) + 2 * e; }

i64 SectorsOf(u32 length) { return (static_cast<i64>(length) + ORGANPA_SECTOR - 1) / ORGANPA_SECTOR; }

i64 LengthOf(u32 from, u32 to, u32 fill) {
  return (static_cast<i64>(to) - static_cast<i64>(from)) * ORGANPA_SECTOR - static_cast<i64>(fill);
}

}  // namespace

i32 OrganPA_PackCues(const u8* records, u32 recordCount, u64 fileBytes, u8* table) {
  if (recordCount > static_cast<u32>(ORGANPA_CUES)) recordCount = ORGANPA_CUES;
  const i64 fileSectors = static_cast<i64>(fileBytes / ORGANPA_SECTOR);
  i32 emptied = 0;
  i64 previousEnd = 0;  // missing cues sit, empty, where the last real clip ended
  for (u32 g = 0; g < ORGANPA_GROUPS; ++g) {
    u8* group = Group(table, g);
    const u32 first = g * ORGANPA_GROUP_ENTRIES;
    u32 count = static_cast<u32>(ORGANPA_CUES) - first;
    if (count > ORGANPA_GROUP_ENTRIES) count = ORGANPA_GROUP_ENTRIES;
    i64 start[ORGANPA_GROUP_ENTRIES];
    u32 length[ORGANPA_GROUP_ENTRIES];
    for (u32 e = 0; e < count; ++e) {
      const u32 cue = first + e;
      if (cue < recordCount) {
        start[e] = ReadLE32(records + cue * ORGANPA_RECORD_BYTES);
        length[e] = ReadLE32(records + cue * ORGANPA_RECORD_BYTES + 4);
        previousEnd = start[e] + SectorsOf(length[e]);
      } else {
        start[e] = previousEnd;
        length[e] = 0;
      }
    }
    const i64 base = start[0];
    WriteLE32(group, static_cast<u32>(base));
    // The offsets as the table would hold them, unclamped: a cue is faulty
    // when its own offset does not fit, its successor's lies below it, its
    // length would be negative or its stretch passes the file's end.
    i64 raw[ORGANPA_GROUP_ENTRIES + 1];
    u32 fill[ORGANPA_GROUP_ENTRIES + 1];
    for (u32 e = 0; e < count; ++e) {
      raw[e] = start[e] - base;
      fill[e] = (ORGANPA_SECTOR - length[e] % ORGANPA_SECTOR) % ORGANPA_SECTOR;
    }
    const i64 end = start[count - 1] + SectorsOf(length[count - 1]) - base;
    raw[count] = end < 65536 ? end : start[count - 1] - base;
    fill[count] = 0;
    const i64 last = fileSectors - base < OFFSET_MAX ? fileSectors - base : OFFSET_MAX;
    i64 stored[ORGANPA_GROUP_ENTRIES + 1];
    stored[count] = raw[count] < 0 ? 0 : (raw[count] > last ? (last < 0 ? 0 : last) : raw[count]);
    // From the last cue back: a faulty cue takes its successor's stored
    // offset and plays nothing; every stretch stays inside the file.
    for (u32 e = count; e-- > 0;) {
      const i64 bytes = (raw[e + 1] - raw[e]) * ORGANPA_SECTOR - fill[e];
      const bool faulty = raw[e] < 0 || raw[e] > OFFSET_MAX || raw[e + 1] < raw[e] || bytes < 0 ||
                          (base + raw[e]) * static_cast<i64>(ORGANPA_SECTOR) + bytes > static_cast<i64>(fileBytes);
      if (faulty || raw[e] > stored[e + 1]) {
        stored[e] = stored[e + 1];
        fill[e] = 0;
        emptied += faulty && first + e < recordCount ? 1 : 0;
      } else {
        stored[e] = raw[e];
      }
    }
    for (u32 e = 0; e <= ORGANPA_GROUP_ENTRIES; ++e) {
      const u32 at = e <= count ? e : count;
      WriteLE16(group + OffsetAt(e), static_cast<u16>(stored[at]));
      WriteLE16(group + FillAt(e), static_cast<u16>(e < count ? fill[e] : 0));
    }
  }
  return emptied;
}

int OrganPA_GetCue(const u8* table, i32 cue, OrganPACue* out) {
  if (cue < 0 || cue >= ORGANPA_CUES) return 0;
  const u8* group = Group(table, static_cast<u32>(cue) >> 8);
  const u32 e = static_cast<u32>(cue) & 255u;
  const u32 from = ReadLE16(group + OffsetAt(e)), to = ReadLE16(group + OffsetAt(e + 1));
  const i64 bytes = LengthOf(from, to, ReadLE16(group + FillAt(e)));
  out->sector = ReadLE32(group) + from;
  out->length = bytes > 0 ? static_cast<u32>(bytes) : 0;
  return 1;
}

u32 OrganPA_SequenceMask(i32 n) {
  struct Step {
    i32 below;
    u32 mask;
  };
  static constexpr Step kMasks[] = {{4, 3},     {8, 6},     {16, 12},    {32, 20},     {64, 48},    {128, 96},
                                    {256, 184}, {512, 272}, {1024, 576}, {2048, 1280}, {4096, 3232}};
  for (const Step& s : kMasks)
    if (n < s.below) return s.mask;
  return 3232;
}

namespace {
u32 DrawSeed(i32 n) {
  const u32 s = static_cast<u32>(Lib_Rand() % (n > 0 ? n : 1));
  return s == 0 ? 1 : s;
}
}  // namespace

void OrganPA_SequenceInit(OrganPASequence* seq, i32 n) {
  seq->n = n;
  seq->mask = OrganPA_SequenceMask(n);
  seq->seed = DrawSeed(n);
  seq->state = seq->seed;
}

i32 OrganPA_SequenceNext(OrganPASequence* seq) {
  // A register of period 2^k - 1 over 1..2^k - 1: values above n are
  // skipped, and the cycle's end (the seed again) yields 0.
  for (;;) {
    const u32 y = seq->state;
    seq->state = (y >> 1) ^ ((y & 1) ? seq->mask : 0);
    if (seq->state == seq->seed) {
      seq->seed = DrawSeed(seq->n);
      seq->state = seq->seed;
      return 0;
    }
    if (y <= static_cast<u32>(seq->n)) return static_cast<i32>(y);
  }
}
