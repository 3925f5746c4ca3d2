// The dialog and ticker files: the checking pass, the name tables and the
// load from "DMVBIN\DIALOGS.DIR". A file stays as read: its offsets are
// followed as offsets, never turned into addresses in place.
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "frontend/dialog.h"
#include "frontend/filmloop.h"
#include "platform/sys.h"

namespace {

// Loads the dialog and ticker files, checks them whole and turns their name lists into symbol ids.
// DialogFile_Bind runs DialogFile_Check first, and later lookups follow the file's offsets without
// testing them again, so a DialogFile should be filled only by binding. The box and the ticker see
// just the installed pair, which DMV_InitDialogs sets after both files are bound.
DialogFile sDialogs = {};
DialogFile sTickers = {};
const DialogFile* sInstalledDialogs = nullptr;
const DialogFile* sInstalledTickers = nullptr;

u32 Word(const u8* data, u32 at) { return ReadLE32(data + at); }

// The length of the zero-terminated text at `at` (the terminator inside
// the file), or -1.
i64 TextLength(const u8* data, u32 size, u32 at) {
  // Tested first so that size - at cannot wrap below zero.
  if (at >= size) return -1;
  const void* end = std::memchr(data + at, 0, size - at);
  return end ? static_cast<const u8*>(end) - (data + at) : -1;
}

const char* CheckStream(const u8* data, u32 size, u32 at, u32 names) {
  for (;;) {
    if (at >= size) return "a command stream runs past the end";
    const u8 command = data[at++];
    switch (command) {
      case DIALOG_CMD_END: return nullptr;
      case DIALOG_CMD_ITEM:
        if (at >= size) return "an item letter runs past the end";
        ++at;
        break;
      case DIALOG_CMD_FONT:
      case DIALOG_CMD_JUSTIFY:
        if (at >= size) return "a name index runs past the end";
        // Name indices count from 1, so 0 is as invalid here as an index past the list.
        if (data[at] == 0 || data[at] > names) return "a command names a name outside the list";
        ++at;
        break;
      case DIALOG_CMD_TEXT: {
        const i64 n = TextLength(data, size, at);
        if (n < 0) return "a text runs past the end";
        // Steps over the text and its terminator: a two-letter text at 20 continues at 23.
        at += static_cast<u32>(n) + 1;
        break;
      }
      // An unknown command has no known length, so the stream cannot be followed past it.
      default: return "an unknown command";
    }
  }
}

}  // namespace

const char* DialogFile_Check(const u8* data, u32 size, u32 maxNames) {
  if (!data || size < DIALOG_FILE_HEADER) return "shorter than its header";
  const u32 count = Word(data, 4);
  // Dividing the room left avoids the overflow that 4 * count could cause: a file of 52 bytes has
  // 40 after the header, so at most ten offsets.
  if (count > (size - DIALOG_FILE_HEADER) / 4) return "the record count passes the end";
  const u32 nameList = Word(data, 8);
  if (nameList >= size) return "the name list starts past the end";
  // Names one after another, ended by an empty name.
  u32 names = 0;
  for (u32 at = nameList;;) {
    const i64 n = TextLength(data, size, at);
    if (n < 0) return "a name runs past the end";
    if (n == 0) break;
    if (++names > maxNames) return "too many names";
    at += static_cast<u32>(n) + 1;
  }
  for (u32 k = 0; k < count; ++k) {
    const u32 record = Word(data, DIALOG_FILE_HEADER + 4 * k);
    // The first test keeps size - record from wrapping; the four bytes are the two name indices
    // read next.
    if (record > size || size - record < 4) return "a record offset passes the end";
    const u32 dialog = ReadLE16(data + record), style = ReadLE16(data + record + 2);
    // Index 0 passes here, unlike in a command, but the box's record search never matches it.
    if (dialog > names || style > names) return "a record names a name outside the list";
    if (const char* fault = CheckStream(data, size, record + 4, names)) return fault;
  }
  return nullptr;
}

const char* DialogFile_Bind(DialogFile* file, const u8* data, u32 size, u32 maxNames) {
  *file = DialogFile{};
  // Names fill the table from entry 1, so 510 entries hold at most 509 names.
  if (maxNames >= DIALOG_NAME_ENTRIES) maxNames = DIALOG_NAME_ENTRIES - 1;
  if (const char* fault = DialogFile_Check(data, size, maxNames)) return fault;
  // Keeps the pointer, not a copy: the bytes must outlive the binding. After a fault above,
  // recordCount stays 0 and lookups find nothing.
  file->data = data;
  file->size = size;
  file->recordCount = Word(data, 4);
  u32 at = Word(data, 8);
  // Needs no bounds test: the check has already found the empty name that ends the list and
  // limited the count to what the table holds.
  while (data[at]) {
    const char* name = reinterpret_cast<const char*>(data + at);
    file->names[++file->nameCount] = Flash_LookupGlobalSymbol(name);
    at += static_cast<u32>(std::strlen(name)) + 1;
  }
  return nullptr;
}

const u8* DialogFile_Record(const DialogFile* file, u32 k) {
  if (!file || !file->data || k >= file->recordCount) return nullptr;
  return file->data + Word(file->data, DIALOG_FILE_HEADER + 4 * k);
}

u32 DialogFile_NameIndex(const DialogFile* file, u16 symbol) {
  if (!file || symbol == 0) return 0;
  // Starts at 1 because entry 0 is no name; a symbol listed twice gives its first index.
  for (u32 k = 1; k <= file->nameCount; ++k)
    if (file->names[k] == symbol) return k;
  return 0;
}

u16 DialogFile_NameSymbol(const DialogFile* file, u32 index) {
  return file && index >= 1 && index <= file->nameCount ? file->names[index] : 0;
}

void Dialog_InstallFiles(const DialogFile* dialogs, const DialogFile* tickers) {
  // Only the pointers are kept, so both files must stay alive while installed. With null dialogs
  // no name is found, and opening a box returns 0.
  sInstalledDialogs = dialogs;
  sInstalledTickers = tickers;
  Dialog_GetBox()->helpAvailable = dialogs ? 1 : 0;
}

const DialogFile* Dialog_GetFile() { return sInstalledDialogs; }
const DialogFile* Dialog_GetTickerFile() { return sInstalledTickers; }

namespace {

void LoadOne(int dir, const char* name, const char* tag, DialogFile* file, u32 maxNames) {
  const u32 size = SkyFS_GetEntrySize(dir, name);
  const u8* data = size ? static_cast<const u8*>(SkyFS_LoadEntry(dir, name, tag)) : nullptr;
  // An entry of size 0 is treated as unreadable too.
  if (!data) {
    Sys_Warnf("dialogs: %s cannot be read\n", name);
    Sys_Halt("dialog file missing");
  }
  // The loaded bytes are not released here, since the bound file points into them.
  if (const char* fault = DialogFile_Bind(file, data, size, maxNames)) {
    Sys_Warnf("dialogs: %s: %s\n", name, fault);
    Sys_Halt("dialog file damaged");
  }
}

}  // namespace

void DMV_InitDialogs() {
  const int dir = SkyFS_OpenDir("DMVBIN\\DIALOGS.DIR", 0);
  if (!dir) {
    Sys_Warnf("dialogs: DMVBIN\\DIALOGS.DIR cannot be opened\n");
    Sys_Halt("dialog archive missing");
  }
  // The limits are one below the table sizes because entry 0 stays empty.
  LoadOne(dir, "helpscreen.dlg", "dialog", &sDialogs, DIALOG_NAME_ENTRIES - 1);
  LoadOne(dir, "tickers.dlg", "tickers", &sTickers, TICKER_NAME_ENTRIES - 1);
  SkyFS_CloseDir(dir);
  FilmLoop_SetTables(FilmLoopHook{nullptr}, FilmLoop_DialogLoops(), FilmLoop_DialogTransitions());
  Dialog_InstallFiles(&sDialogs, &sTickers);
}
