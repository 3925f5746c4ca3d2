// The memory-card library: the card in MEMORY CARD slot 1 as the game's
// card layer reaches it (information, open, read, write started and polled,
// close, directories, listings, delete, format, free entries).
//
// Two backends share every operation and one set of test controls: a folder
// on the PC (the program's card, `--card DIR`) and memory (unit tests and
// fuzz targets). The card holds directories in its root and files in them.
//
// Crash safety: a file opened to be created is written under a hidden
// temporary name in its directory; its close flushes it, renames it over the
// final name and flushes the directory. A failed write or close removes the
// temporary and keeps the old file whole, so at every moment a file is
// either the old one or the new one. Stale temporaries are removed when the
// card is mounted (the first information call that finds it), and a
// directory delete removes ours. Listings never show hidden names.
//
// Every operation completes inside its call, except the started write (a
// fixed MC_WRITE_STEP bytes per poll) and the started format (done at its
// first poll). No worker thread.
#pragma once

#include <string>

#include "platform/types.h"

// Results of McCard_GetInfo: how the card compares with the last call's.
enum : i32 {
  MC_INFO_SAME = 0,
  MC_INFO_NEW_FORMATTED = -1,
  MC_INFO_NEW_UNFORMATTED = -2,
  MC_INFO_REFUSED = -5,
  MC_INFO_NONE = -10,  // no card (any value not above)
};

// Errors of the other operations (0 or a count on success).
enum : i32 {
  MC_ERR_FAILED = -1,    // the operation failed (host error, bad handle)
  MC_ERR_NOSPACE = -3,   // the card (or the PC's disk) has no room
  MC_ERR_NOTFOUND = -4,  // no such file or directory
  MC_ERR_NAME = -7,      // a refused name
  MC_ERR_NOTEMPTY = -8,  // a directory that holds files
  MC_ERR_NOCARD = -10,   // no card, or it is not formatted
};

// Open modes.
enum : i32 {
  MC_OPEN_READ = 1,
  MC_OPEN_CREATE_WRITE = 2,       // created (or replaced) on close
  MC_OPEN_CREATE_READWRITE = 3,   // the same; reads see what was written
};

inline constexpr i32 MC_CARD_TYPE = 2;            // the console's own card type
inline constexpr u32 MC_CLUSTERS = 8000;          // 1 KB each
inline constexpr u32 MC_CLUSTER_BYTES = 1024;
inline constexpr u32 MC_WRITE_STEP = 64 * 1024;   // bytes a started write advances per poll
inline constexpr int MC_MAX_OPEN = 4;             // files open at once
inline constexpr i32 MC_FREE_ENTRIES = 32;        // free directory entries, always positive
inline constexpr int MC_NAME_BYTES = 32;          // names, terminator included

// Date-time of a card file, UTC fields of the console clock.
struct McDateTime {
  u8 reserved;
  u8 second;
  u8 minute;
  u8 hour;
  u8 day;
  u8 month;
  u16 year;
};
static_assert(sizeof(McDateTime) == 8);

// One entry of a listing (64 bytes).
struct McDirEntry {
  McDateTime created;
  McDateTime modified;
  u32 size;                 // bytes; 0 for a directory
  u16 attributes;           // MC_ATTR_*
  u16 reserved1;
  u32 reserved2[2];
  char name[MC_NAME_BYTES];
};
static_assert(sizeof(McDirEntry) == 64);
enum : u16 { MC_ATTR_FILE = 0x0010, MC_ATTR_DIR = 0x0020 };

// --- The card library ------------------------------------------------------
// Port 0, slot 0 is the only card; any other answers MC_INFO_NONE /
// MC_ERR_NOCARD. Paths are "/DIR", "/DIR/FILE", or relative to the current
// directory (McCard_ChDir).

// The card's type, free clusters and format (1 formatted, 0 not), and how
// it compares with the last call. The first call that finds a card mounts
// it (stale temporaries removed).
i32 McCard_GetInfo(int port, int slot, i32* type, i32* freeClusters, i32* format);
// -> a handle (0 up) or an MC_ERR_*.
i32 McCard_Open(int port, int slot, const char* path, i32 mode);
// -> bytes read or MC_ERR_*.
i32 McCard_Read(i32 fd, void* buf, i32 size);
// -> bytes written or MC_ERR_* (a write never writes part and says all).
i32 McCard_Write(i32 fd, const void* buf, i32 size);
// Starts writing size bytes from buf (which must stay valid) -> 0 or MC_ERR_*.
i32 McCard_WriteStart(i32 fd, const void* buf, i32 size);
// -> 1 while a started write runs (one step per call), 0 when it finished:
// *result = the bytes written or an MC_ERR_*.
i32 McCard_WritePoll(i32* result);
// Closes; a file being created is committed (flush, rename, flush the
// directory) -> 0, or MC_ERR_* with the old file left whole.
i32 McCard_Close(i32 fd);
i32 McCard_MkDir(int port, int slot, const char* path);
i32 McCard_ChDir(int port, int slot, const char* path);
// Lists by pattern: "/BASLUS-53168*" (root entries starting so), "/DIR/*"
// (the files of DIR), "/DIR/FILE" (that one entry). Sorted by name; hidden
// names never shown. With table null, -> the count; else fills at most max
// entries -> the count filled; or MC_ERR_*.
i32 McCard_GetDir(int port, int slot, const char* pattern, McDirEntry* table, i32 max);
// Deletes a file or an empty directory (our temporaries do not count).
i32 McCard_Delete(int port, int slot, const char* path);
// The format: writes the card's header and deletes nothing.
i32 McCard_FormatStart(int port, int slot);
// -> 1 while running, 0 when done: *result 0 or MC_ERR_*.
i32 McCard_FormatPoll(i32* result);
// -> free directory entries of the current directory (positive), or MC_ERR_NOCARD.
i32 McCard_GetEntSpace(int port, int slot);

// --- Backends and test controls --------------------------------------------

// Starts the card library: the folder of Host_CardSlotDir, unless a
// backend was chosen already (tests choose theirs first). -> 1.
int McCard_Init();
// The program's card: the folder, made as a new formatted card when it is
// missing (a fresh card in the slot). -> 1, or 0 when it could not be made
// (the cause on stderr; the slot then reads as a refused card).
int McCard_UseFolder(const char* dir);
// A card in memory: present, formatted or not, empty.
void McCard_UseMemory(bool formatted);
// Back to no card at all (no backend); closes what is open.
void McCard_Reset();
// The folder of the card in slot 1 from the host options: --card DIR, else
// $XDG_DATA_HOME/vardle/card1, else ~/.local/share/vardle/card1.
std::string Host_CardSlotDir();

// Pulls (false) or inserts (true) the card; open files then fail. The
// scripted `card in` / `card out` lines and the tests use it.
void McCard_SetPresent(bool present);
bool McCard_IsPresent();
// Whether the folder or memory card exists with a header.
bool McCard_IsFormatted();
// Capacity in clusters (default MC_CLUSTERS).
void McCard_SetCapacity(u32 clusters);

enum : i32 {
  MC_FAULT_NONE = 0,
  MC_FAULT_FAIL = 1,      // the k-th host operation fails
  MC_FAULT_SHORT = 2,     // the k-th, a data write, writes half and says so
  MC_FAULT_NOSPACE = 3,   // the k-th finds no space
  MC_FAULT_REMOVED = 4,   // the card is pulled at the k-th, which fails
};
// Arms a fault at the k-th host operation from now (1 the next one).
void McCard_InjectFault(u32 k, i32 kind);
// Host operations made so far (files created, written, flushed, renamed,
// removed, directories made, listed ...).
u32 McCard_HostOpCount();

// Memory backend only: a file or directory placed as it is (tests, tools):
// a path "DIR" makes a directory, "DIR/FILE" a file with these bytes. No
// temporary, no time stamp but the clock's. -> 1 / 0.
int McCard_MemPut(const char* path, const void* data, u32 size);
// Lists every stored name ("DIR", "DIR/FILE", hidden ones included), sorted.
void McCard_MemNames(std::string* out);
