// The on-card layout of the saves: the save directories and their files,
// icon.sys, the save kinds, the list entries and the card layer's records.
// docs/formats/savecard.md describes the card as a whole.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Every save is a directory in the card's root: the prefix and the save's
// name (the kind letter and up to 7 characters). It holds the data file
// (named like the directory), icon.sys and the icon.
inline constexpr const char* CARD_DIR_PREFIX = "BASLUS-53168";
inline constexpr int CARD_PREFIX_LEN = 12;
inline constexpr const char* CARD_DIR_PATTERN = "/BASLUS-53168*";
inline constexpr const char* CARD_ICON_NAME = "ZORVVIEW.ICO";
// The icon on the disc, copied byte for byte.
inline constexpr const char* CARD_ICON_DISC_NAME = "ICONS\\ZORVVIEW.ICO";
inline constexpr const char* CARD_ICONSYS_NAME = "icon.sys";
inline constexpr u32 CARD_ICON_CHUNK = 9216;            // bytes copied per step
inline constexpr u32 CARD_GAME_SAVE_BYTES = 0xC2000;    // the persistent image
inline constexpr u32 CARD_SAVE_EXTRA_BYTES = 76800;     // directory, icon.sys and icon
inline constexpr u32 CARD_NEEDED_EXTRA_BYTES = 77824;   // the same as shown in messages
inline constexpr const char* CARD_SETTINGS_NAME = "OOptions";
inline constexpr u32 CARD_STATUS_FAILED = 77007;        // write and read status: failed
inline constexpr int CARD_SAVE_NAME_CHARS = 8;          // the kind letter and 7 typed
inline constexpr int CARD_MAX_DIRS = 100;               // root directories listed
inline constexpr int CARD_MAX_DIR_FILES = 18;           // files listed per directory
inline constexpr int CARD_MAX_DELETE_FILES = 100;
inline constexpr int CARD_COUNT_LIMIT = 26;             // saves counted at start-up
inline constexpr int CARD_SAVE_SLOTS = 25;              // the save lists' length

// --- icon.sys (964 bytes, little endian) -----------------------------------
inline constexpr u32 ICONSYS_BYTES = 964;
inline constexpr u32 ICONSYS_OFS_MAGIC = 0;          // "PS2D"
inline constexpr u32 ICONSYS_OFS_LINE2 = 6;          // u16 26: second title line
inline constexpr u32 ICONSYS_OFS_TRANSPARENCY = 12;  // u32 0
inline constexpr u32 ICONSYS_OFS_BG_COLOURS = 16;    // 4 x 4 u32
inline constexpr u32 ICONSYS_OFS_LIGHT_DIRS = 80;    // 3 x 4 f32
inline constexpr u32 ICONSYS_OFS_LIGHT_COLOURS = 128;
inline constexpr u32 ICONSYS_OFS_AMBIENT = 176;      // 4 f32
inline constexpr u32 ICONSYS_OFS_TITLE = 192;        // 68 bytes, two-byte characters
inline constexpr u32 ICONSYS_TITLE_BYTES = 68;
inline constexpr u32 ICONSYS_OFS_LIST_ICON = 260;    // 64 bytes each
inline constexpr u32 ICONSYS_OFS_COPY_ICON = 324;
inline constexpr u32 ICONSYS_OFS_DELETE_ICON = 388;
inline constexpr u32 ICONSYS_ICON_NAME_BYTES = 64;
inline constexpr u32 ICONSYS_OFS_EMPTY = 452;        // 512 zero bytes
static_assert(ICONSYS_OFS_EMPTY + 512 == ICONSYS_BYTES);
static_assert(ICONSYS_OFS_TITLE + ICONSYS_TITLE_BYTES == ICONSYS_OFS_LIST_ICON);
inline constexpr u16 ICONSYS_LINE2_OFFSET = 26;
inline constexpr const char* ICONSYS_TITLE_START = "ZORV Baseball  ";

// --- Save kinds ----------------------------------------------------------------
enum SaveKind : i32 {
  SAVEKIND_EXHIBITION = 0,
  SAVEKIND_ROSTER = 1,
  SAVEKIND_FRANCHISE = 2,
  SAVEKIND_GENMAN = 3,
  SAVEKIND_SEASON = 4,
  SAVEKIND_PLAYOFFS = 5,
  SAVEKIND_ROSTER_LOAD = 6,  // list kind: every save not an exhibition
  SAVEKIND_LOAD = 7,         // list kind: every save not a roster
  SAVEKIND_DAMAGED = 8,      // letter "D"; every list shows it
  SAVEKIND_OTHER = 9,        // not a save of ours
  SAVEKIND_COUNT = 10
};

struct SaveKindRow {
  const char* name;  // null: none
  char letter;       // 0: none
};

// --- List entries ----------------------------------------------------------------
// Packed local time: bits 48-55 seconds, 40-47 minutes, 32-39 hours, 24-31
// day, 16-23 month, 0-15 year.
inline u64 CardTime_Pack(int year, int month, int day, int hour, int minute, int second) {
  return (static_cast<u64>(second & 0xFF) << 48) | (static_cast<u64>(minute & 0xFF) << 40) |
         (static_cast<u64>(hour & 0xFF) << 32) | (static_cast<u64>(day & 0xFF) << 24) |
         (static_cast<u64>(month & 0xFF) << 16) | static_cast<u64>(year & 0xFFFF);
}

inline constexpr int CARD_LIST_NAME_BYTES = 32;
inline constexpr int CARD_LIST_PATH_BYTES = 256;
struct MemCardListEntry {
  char name[CARD_LIST_NAME_BYTES];  // the directory name after its prefix
  char path[CARD_LIST_PATH_BYTES];  // "/" + the directory name
  u32 sizeBytes;
  u32 sizeKB;
  u64 created;    // packed local time; 0 when the data file is missing
  u64 modified;
  i32 hasData;    // 1 when the data file is there
};

// --- The device layer's records --------------------------------------------------
enum MemCardStatus : i32 {
  MEMCARD_ROOM_ALL = 0,       // room for the settings file and a game save
  MEMCARD_ROOM_SETTINGS = 1,  // room for the settings file only
  MEMCARD_NO_ROOM = 3,
  MEMCARD_UNFORMATTED = 5,
  MEMCARD_NO_CARD = 6,
};

inline constexpr u32 MEMCARD_STATE_NORMAL = 0;
inline constexpr u32 MEMCARD_STATE_UNFORMATTED = 4;
inline constexpr u64 MEMCARD_CAPACITY_BYTES = 0x7CF800;  // 8,189,952
inline constexpr int MEMCARD_LABEL_BYTES = 48;

// The card of MEMORY CARD slot 1, as the last poll found it.
struct MemCardSlotRecord {
  char pattern[32];                  // CARD_DIR_PATTERN while a usable card is known
  char label[MEMCARD_LABEL_BYTES];   // "MEMORY CARD slot 1" while a card is known
  u64 capacity;
  u64 free;
  u32 capacityKB;
  u32 freeKB;
  u32 state;                         // MEMCARD_STATE_*
};
