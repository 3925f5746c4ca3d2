// Loading the commentary's data at each game's audio set-up: the three
// files of the archive, checked before anything is read through them, then
// packed for the game; the file images live only during the load.
#include <cstdio>
#include <cstring>

#include "base/list.h"
#include "base/mem.h"
#include "commentary/comment_files.h"
#include "commentary/comment_state.h"
#include "disc/skyfs.h"
#include "league/gtdb.h"
#include "league/playerrecord.h"
#include "platform/sys.h"

namespace {

// Loads names, clip table and bank in that order, each file being relocated, checked and only then
// copied into the form the game keeps. The first refusal stores its reason in sData.error and
// skips the files after it. The packed tables and the side names outlive the load, while the file
// blocks are dropped at its end. sData.loaded is set last and guards the table getters, so a
// half-filled table is not handed out.
struct LoadedData {
  u8* macro = nullptr;               // COMMENT_MACRO_TABLE_BYTES, game heap
  CommentBankEntry* bank = nullptr;  // COMMENT_LINES, game heap
  int loaded = 0;
  char error[160] = "";
};
LoadedData sData;
CommentSideNames sHome, sVisitor;

// Returns false so that a check can end in "|| Refuse(...)" and give its caller both the message
// and the failed result.
bool Refuse(const char* entry, const char* check) {
  std::snprintf(sData.error, sizeof sData.error, "%s: %s", entry, check);
  Sys_Warnf("commentary: %s refused (%s); the commentary stays silent\n", entry, check);
  return false;
}

// Loads and relocates one entry. -> the block (its size in *size), null
// after a refusal.
u8* LoadBlock(int dir, const char* entry, const char* tag, u32* size) {
  *size = SkyFS_GetEntrySize(dir, entry);
  if (*size == 0) {
    Refuse(entry, "missing");
    return nullptr;
  }
  u8* block = static_cast<u8*>(SkyFS_LoadEntry(dir, entry, tag));
  if (!block) {
    Refuse(entry, "unreadable");
    return nullptr;
  }
  // The checks read pointers as offsets within the block, so relocation has to succeed before any
  // of them runs.
  if (!Reloc_FixupBlock(block, *size)) {
    Refuse(entry, "bad relocation");
    return nullptr;
  }
  return block;
}

// A word of the block naming `bytes` bytes inside it from `at`.
bool Inside(u32 blockSize, u32 at, u64 bytes) { return at >= 8 && at <= blockSize && blockSize - at >= bytes; }

// Each pass clears the lowest set bit, so the loop runs once per variant: mask 0xA000 gives 2.
i32 BitCount(u32 v) {
  i32 n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

}  // namespace

const char* Comment_CheckNameBlock(const u8* block, u32 size, const SpokenNameRecord** records, i32* count) {
  if (size < 12) return "short block";
  const u32 at = ReadLE32(block + 8);
  if (!Inside(size, at, 0) || at % 2 != 0) return "record pointer outside the block";
  // The file's record count is taken from the space left after the pointer, not from a stored
  // number. The minimum of 2246 records needs 2246 * 16 = 35936 bytes.
  const u32 n = (size - at) / sizeof(SpokenNameRecord);
  if (n < static_cast<u32>(COMMENT_NAME_RECORDS_MIN)) return "short name list";
  *records = reinterpret_cast<const SpokenNameRecord*>(block + at);
  *count = static_cast<i32>(n);
  return nullptr;
}

void Comment_CopySideNames(const u8* block, u32 size, const SpokenNameRecord* records, i32 count, const i32* playerIds,
                           i32 side, CommentSideNames* out) {
  const SpokenNameRecord* found[COMMENT_SIDE_SLOTS] = {};
  for (i32 n = 0; n < COMMENT_SIDE_SLOTS; ++n)
    if (playerIds[n] != COMMENT_NO_PLAYER) found[n] = Comment_FindNameRecord(records, count, playerIds[n]);
  i16* cursor = out->pool;
  i32 used = 0;
  for (i32 n = 0; n < COMMENT_SIDE_SLOTS; ++n) {
    const SpokenNameRecord* r = found[n];
    if (!r) continue;  // the slot keeps what it held
    SpokenNameRecord* slot = &out->slots[n];
    std::memcpy(slot, r, sizeof *slot);
    // The copied value is an offset in the file block, but a slot's field means a distance from
    // the slot itself. It must be 0 until Comment_CopyNameVariants sets it, or a reader would
    // follow the wrong kind of offset.
    slot->variants = 0;
    // The variant list has one 2-byte clip id per set mask bit, and the whole list must lie inside
    // the block.
    const bool pointed = r->variants != 0 && Inside(size, r->variants, 2u * static_cast<u32>(BitCount(r->mask)));
    const i32 need = pointed ? BitCount(r->mask) : 0;
    // With 295 pool entries used, a player with 6 variants would need 301 and is cut to his fixed
    // clips. The used count does not grow, so a later player with 5 still fits.
    if (!pointed || used + need > COMMENT_SIDE_POOL) {
      // Variants that are not there or do not fit: the fixed clips only.
      if (need > 0 || r->mask != 0)
        Sys_Trace("commentary: side %d slot %d keeps its fixed names only (%d variants)", side, n, BitCount(r->mask));
      // A zero mask tells readers that no use has a variant, in step with the zero distance.
      slot->mask = 0;
      continue;
    }
    Comment_CopyNameVariants(block, size, r, slot, &cursor);
    used += need;
  }
}

// Reduces each 8-byte file entry to the 4-byte form. Entries before a bad one are already written
// when a check fails, so the bank is usable only after a null return.
const char* Comment_PackBankBlock(const u8* block, u32 size, CommentBankEntry* bank) {
  if (size < 16) return "short block";
  const u32 at = ReadLE32(block + 12);
  // The entries take 10020 * 8 = 80160 bytes; checking that span once lets the loop read each
  // entry without a further test.
  if (!Inside(size, at, u64{COMMENT_LINES} * COMMENT_BANK_ENTRY_BYTES)) return "entry pointer outside the block";
  for (i32 n = 0; n < COMMENT_LINES; ++n) {
    const u8* e = block + at + static_cast<u32>(n) * COMMENT_BANK_ENTRY_BYTES;
    const u32 list = ReadLE32(e + 4);
    if (!Inside(size, list, COMMENT_BANK_LIST_MIN_BYTES)) return "list pointer outside the block";
    // The first clip is element 1 of the i16 list, hence the 2 bytes past its start.
    bank[n].first = static_cast<i16>(ReadLE16(block + list + 2));
    bank[n].count = e[0];
    bank[n].choice = -1;
  }
  return nullptr;
}

const char* Comment_CheckMacroBlock(const u8* block, u32 size) {
  if (size < 8) return "short block";
  const u32 list = ReadLE32(block + 4);
  // The records start at byte 8 and this word marks where they end: 8 + 17349 * 12 = 208196. The
  // division drops a remainder, so up to 11 bytes of padding also pass.
  if (list < 8 || list > size || (list - 8) / COMMENT_MACRO_RECORD_BYTES != static_cast<u32>(COMMENT_CLIPS))
    return "not 17349 clip records";
  return nullptr;
}

namespace {

void CopySide(const u8* block, u32 size, const SpokenNameRecord* records, i32 count, i32 side, CommentSideNames* out) {
  i32 ids[COMMENT_SIDE_SLOTS];
  for (i32 n = 0; n < COMMENT_SIDE_SLOTS; ++n) {
    const PlayerRecord* player = StatsDB_GetNthGamePlayer(side, n);
    // COMMENT_NO_PLAYER is one below the lowest i16, so no 16-bit id can be mistaken for an empty
    // slot.
    ids[n] = player ? PR_GetI16(player, PR_PLAYER_ID) : COMMENT_NO_PLAYER;
  }
  Comment_CopySideNames(block, size, records, count, ids, side, out);
}

}  // namespace

SpokenNameRecord* Comment_GetHomeNameClips() { return sHome.slots; }
SpokenNameRecord* Comment_GetVisitorNameClips() { return sVisitor.slots; }
int Comment_IsDataLoaded() { return sData.loaded; }
// Null until a load has passed every check, even if the buffer is already allocated.
// Comment_ClipPlace accepts that null and returns an empty clip.
const u8* Comment_GetMacroTable() { return sData.loaded ? sData.macro : nullptr; }
CommentBankEntry* Comment_GetBank() { return sData.loaded ? sData.bank : nullptr; }
const char* Comment_GetLoadError() { return sData.error; }

void Comment_ForgetData() {
  sData = LoadedData{};
  std::memset(&sHome, 0, sizeof sHome);
  std::memset(&sVisitor, 0, sizeof sVisitor);
}

void LoadCommentaryData() {
  Comment_ClearLineupChangeRequest();
  // Cleared first so that any early exit leaves the getters returning null.
  sData.loaded = 0;
  sData.error[0] = '\0';
  const int dir = SkyFS_OpenDir(COMMENT_ARCHIVE, 0);
  if (!dir) {
    Refuse(COMMENT_ARCHIVE, "missing");
    return;
  }
  // Both tables are allocated before the mark is pushed, so popping it releases the file images
  // but not them.
  sData.macro = static_cast<u8*>(Mem_Alloc("Audio CompressedCommentMacro", COMMENT_MACRO_TABLE_BYTES, 0));
  sData.bank = static_cast<CommentBankEntry*>(Mem_Alloc("Audio CompressedCommentBank", COMMENT_BANK_TABLE_BYTES, 0));
  const int mark = Mem_PushMark();
  bool ok = true;
  u32 size = 0;
  u8* names = LoadBlock(dir, COMMENT_NAMES_ENTRY, "Audio NameList", &size);
  const SpokenNameRecord* records = nullptr;
  i32 count = 0;
  const char* why = nullptr;
  // A null block was already refused in LoadBlock, so Refuse runs here only for a failed check and
  // the first message is kept.
  ok = names && ((why = Comment_CheckNameBlock(names, size, &records, &count)) == nullptr || Refuse(COMMENT_NAMES_ENTRY, why));
  if (ok) {
    // Side 1 is the home team and side 0 the visitors. The names must be copied now, since the
    // block goes away with the mark.
    CopySide(names, size, records, count, 1, &sHome);
    CopySide(names, size, records, count, 0, &sVisitor);
  }
  if (ok) {
    u8* macro = LoadBlock(dir, COMMENT_MACRO_ENTRY, "Audio CommentMacro", &size);
    ok = macro && ((why = Comment_CheckMacroBlock(macro, size)) == nullptr || Refuse(COMMENT_MACRO_ENTRY, why));
    if (ok) Comment_PackMacro(macro + 8, sData.macro);
  }
  if (ok) {
    u8* bank = LoadBlock(dir, COMMENT_BANK_ENTRY, "Audio CommentBank", &size);
    ok = bank && ((why = Comment_PackBankBlock(bank, size, sData.bank)) == nullptr || Refuse(COMMENT_BANK_ENTRY, why));
  }
  // Reached after a refusal as well, so the mark and the directory are released on both outcomes.
  Mem_PopMark(mark);
  SkyFS_CloseDir(dir);
  sData.loaded = ok ? 1 : 0;
}
