// The commentary's data: the clip table of the speech file, the comment
// bank and the spoken names, as the disc's archive holds them and as the
// commentary keeps them for a game (packed tables and per-side names).
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// ---- Numbers of speech ----
inline constexpr i32 COMMENT_CLIPS = 17349;  // SpeechClipId 0-17348
inline constexpr i32 COMMENT_LINES = 10020;  // CommentId 0-10019
inline constexpr const char COMMENT_ARCHIVE[] = "audio\\Comment.dir";
inline constexpr const char COMMENT_MACRO_ENTRY[] = "CommentMacro.xml.bin";
inline constexpr const char COMMENT_BANK_ENTRY[] = "CommentBank.xml.bin";
inline constexpr const char COMMENT_NAMES_ENTRY[] = "UniqueNameList.xml.bin";
inline constexpr const char COMMENT_SPEECH_FILE[] = "AUDIO\\COMMENT.BIN;1";

// ---- The files (relocatable blocks; offsets in the payload) ----
// CommentMacro: one record per clip {start sector, length in bytes, 0}.
inline constexpr u32 COMMENT_MACRO_RECORD_BYTES = 12;
inline constexpr u32 COMMENT_SECTOR = 2048;
// CommentBank: word 1 points at COMMENT_LINES entries {u32 count in the
// low byte, u32 pointer to a list of i16 whose element 1 is the first clip}.
inline constexpr u32 COMMENT_BANK_ENTRY_BYTES = 8;
inline constexpr u32 COMMENT_BANK_LIST_MIN_BYTES = 4;  // two list elements
// UniqueNameList: word 0 points at COMMENT_NAME_RECORDS_MIN (or more)
// SpokenNameRecords.
inline constexpr i32 COMMENT_NAME_RECORDS_MIN = 2246;

// Name uses 13-17 are the five fixed clips; 0-13 may have variants.
inline constexpr i32 NAME_USE_FIXED_FIRST = 13;
inline constexpr i32 NAME_USE_COUNT = 18;

// One player's spoken names. In the file `variants` is the block offset of
// the variant clips; in the per-side tables it is the byte distance from
// the record itself to its copy in the side's pool (0: none), so the record
// holds no host address.
struct SpokenNameRecord {
  i16 fixed[5];  // uses 13, 14, 15, 16, 17; -1 none
  u16 mask;      // bit 15 - u: a variant for use u (0-13)
  u32 variants;
};
static_assert(sizeof(SpokenNameRecord) == 16);

// Which record of the name file is a player's: the exception rows, then
// ids 0-2213 (the id) and 4000-4027 (id - 1786); any other id record 0.
i32 Comment_NameRecordIndex(i32 playerId);
// The player's record of a loaded (relocated) name list block: `names` is
// the record array, `count` its length. Null when the list is null.
const SpokenNameRecord* Comment_FindNameRecord(const SpokenNameRecord* names, i32 count, i32 playerId);

// ---- The packed clip table ----
inline constexpr u32 COMMENT_GROUP_CLIPS = 256;
inline constexpr u32 COMMENT_GROUP_BYTES = 4 + 2 * 2 * (COMMENT_GROUP_CLIPS + 1);
inline constexpr u32 COMMENT_MACRO_TABLE_BYTES = 70176;
inline constexpr u32 COMMENT_GROUPS = COMMENT_MACRO_TABLE_BYTES / COMMENT_GROUP_BYTES;
static_assert(COMMENT_GROUP_BYTES == 1032);
static_assert(COMMENT_GROUPS == 68);
static_assert(COMMENT_GROUPS * COMMENT_GROUP_CLIPS >= static_cast<u32>(COMMENT_CLIPS));

// Packs the file's COMMENT_CLIPS records into `table` (COMMENT_MACRO_TABLE_BYTES):
// per group of 256 clips a base sector, 257 sector offsets (clamped to
// 65535; the end entry from the last clip's end, or its start when that
// does not fit) and 257 last-sector fills.
void Comment_PackMacro(const u8* records, u8* table);

// Where a clip lies. A clip outside the table, or whose stored offsets go
// down or give a length below 0 or beyond its group's span, is empty.
struct CommentClipPlace {
  u32 sector;
  u32 length;  // bytes
};
CommentClipPlace Comment_ClipPlace(const u8* table, i32 clip);

// ---- The packed bank ----
struct CommentBankEntry {
  i16 first;  // SpeechClipId of the first alternative
  u8 count;   // alternatives
  i8 choice;  // the alternative to speak next, -1 none
};
static_assert(sizeof(CommentBankEntry) == 4);
inline constexpr u32 COMMENT_BANK_TABLE_BYTES = 40080;
static_assert(COMMENT_BANK_TABLE_BYTES == COMMENT_LINES * sizeof(CommentBankEntry));

// ---- The per-side names ----
inline constexpr i32 COMMENT_SIDE_SLOTS = 25;
inline constexpr i32 COMMENT_SIDE_POOL = 300;
struct CommentSideNames {
  SpokenNameRecord slots[COMMENT_SIDE_SLOTS];
  i16 pool[COMMENT_SIDE_POOL];
};

// Copies a file record's variants (one per set mask bit) to the side's
// pool at *cursor and points `slot` at them; the cursor moves past them.
// Nothing happens when the file record has none or the cursor is null.
// `fileBlock` is the name list block the record's offset is from.
void Comment_CopyNameVariants(const u8* fileBlock, u32 blockSize, const SpokenNameRecord* fileRecord,
                              SpokenNameRecord* slot, i16** cursor);
// The variant clips of a side record (null: none).
const i16* Comment_SlotVariants(const SpokenNameRecord* record);

SpokenNameRecord* Comment_GetHomeNameClips();
SpokenNameRecord* Comment_GetVisitorNameClips();

// ---- The checks of the load (each -> null, or the reason it refuses) ----
// The relocated clip table block: 17349 records.
const char* Comment_CheckMacroBlock(const u8* block, u32 size);
// The relocated bank block: its entries and lists inside it, packed.
const char* Comment_PackBankBlock(const u8* block, u32 size, CommentBankEntry* bank);
// The relocated name block: at least 2246 records inside it.
const char* Comment_CheckNameBlock(const u8* block, u32 size, const SpokenNameRecord** records, i32* count);
// Copies the records of a side's players (ids by slot, COMMENT_NO_PLAYER
// for none: the slot is left alone) and their variants while the pool has
// room (a player whose variants do not fit keeps his fixed clips, mask 0).
inline constexpr i32 COMMENT_NO_PLAYER = -32769;
void Comment_CopySideNames(const u8* block, u32 size, const SpokenNameRecord* records, i32 count, const i32* playerIds,
                           i32 side, CommentSideNames* out);

// ---- The load ----
// Loads the three files, checks them, packs the clip table and the bank
// and copies the two sides' names. A refused file (one message naming it
// and the check) leaves the commentary without data: it stays silent.
void LoadCommentaryData();
// 1 when the last load succeeded.
int Comment_IsDataLoaded();
const u8* Comment_GetMacroTable();
CommentBankEntry* Comment_GetBank();
// The last load's refusal ("" when it loaded), for the tests and the trace.
const char* Comment_GetLoadError();
// Test hook: forgets the loaded data (as before the first game).
void Comment_ForgetData();
