// The card's files: save directories written by a step machine, read,
// deleted, listed and measured; icon.sys; the save kinds; card dates.
#include <cstdio>
#include <cstring>

#include "disc/skyfs.h"
#include "platform/memcard.h"
#include "platform/sys.h"
#include "save/memcard.h"
#include "screens/profile.h"

namespace {

// Kind index -> name and letter (SaveKind).
constexpr SaveKindRow kKinds[SAVEKIND_COUNT] = {
    {"Exhibition", 'E'},  // SAVEKIND_EXHIBITION
    {"Roster", 'R'},      // SAVEKIND_ROSTER
    {"Franchise", 'F'},   // SAVEKIND_FRANCHISE
    {"GenMan", 'G'},      // SAVEKIND_GENMAN
    {"Season", 'S'},      // SAVEKIND_SEASON
    {"Playoffs", 'P'},    // SAVEKIND_PLAYOFFS
    {"Roster", 'R'},      // SAVEKIND_ROSTER_LOAD
    {nullptr, 0},         // SAVEKIND_LOAD
    {"Damaged", 0},       // SAVEKIND_DAMAGED
    {nullptr, 0},         // SAVEKIND_OTHER
};
// SaveGame_KindRow indexes by kind, so the rows must match the enum in number and order.
static_assert(sizeof kKinds / sizeof kKinds[0] == SAVEKIND_COUNT);

// The two-byte codes of the 33 punctuation characters 32-47, 58-64, 91-96
// and 123-126, in that order.
constexpr u16 kPunctuation[33] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196,
    0x817B, 0x8143, 0x817C, 0x8144, 0x815E, 0x8146, 0x8147, 0x8171, 0x8181, 0x8172, 0x8148,
    0x8197, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x816F, 0x8162, 0x8170, 0x8150,
};

// The save write's step machine: armed by MemCard_WriteSaveFiles, one step
// per MemCard_PollWrite; never saved.
struct WriteState {
  // Steps 0 to 3 write the data file, 4 to 7 write icon.sys, 8 finishes and 9 is idle.
  int step = 9;
  // The caller's buffer, not a copy. It must stay valid and unchanged until MemCard_PollWrite
  // reports the end, since the write starts from it in a later call.
  const u8* data = nullptr;
  u32 size = 0;
  char fileName[CARD_LIST_NAME_BYTES] = {};
  i32 fd = -1;
  bool opened = false;
};
WriteState sWrite;

// The listing's table of save directories; never saved.
struct ListState {
  McDirEntry dirs[CARD_MAX_DIRS];
  int count = 0;
  int next = 0;
};
// There is one table for all callers, so a second MemCard_ListFirst ends a walk that is still
// under way.
ListState sList;

// Filled when a save is armed and written out at step 5, so it must not be rebuilt while a write
// is running.
u8 sIconSys[ICONSYS_BYTES];
const u8* sIconOverride = nullptr;
u32 sIconOverrideSize = 0;

void PutLE16(u8* p, u16 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}
void PutLE32(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}
void PutF32(u8* p, float f) {
  u32 v;
  // Copies the bits of the float, so that PutLE32 can store them in the card's byte order.
  std::memcpy(&v, &f, 4);
  PutLE32(p, v);
}

// Copies text cut to fit out (size bytes with the terminator).
void CopyText(char* out, size_t size, const char* text) {
  // The size must be at least 1. Text of exactly size characters loses its last one to the
  // terminator.
  const size_t len = std::strlen(text);
  const size_t n = len < size ? len : size - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

bool Printable(unsigned char c) { return c >= 32 && c < 127; }

// The list entry's name for a directory: the name after the prefix; a name
// the save buffers cannot hold (over 8 characters, or a byte outside
// printable ASCII) is listed as damaged.
void EntryName(const char* dirName, char* out) {
  // The prefix is skipped without a check, so the directory name must be at least that long.
  const char* rest = dirName + CARD_PREFIX_LEN;
  const size_t len = std::strlen(rest);
  bool clean = len <= static_cast<size_t>(CARD_SAVE_NAME_CHARS);
  for (size_t i = 0; i < len; ++i) clean = clean && Printable(static_cast<unsigned char>(rest[i]));
  if (clean) {
    CopyText(out, CARD_LIST_NAME_BYTES, rest);
    return;
  }
  // The leading D is what SaveGame_KindOfName reads as damaged. A rest of Exhibition1 is listed as
  // DExhibit. The listed name then no longer matches the directory, whose real name survives in
  // the entry's path.
  out[0] = 'D';
  int n = 1;
  for (size_t i = 0; i < len && n < CARD_SAVE_NAME_CHARS; ++i)
    out[n++] = Printable(static_cast<unsigned char>(rest[i])) ? rest[i] : '?';
  out[n] = '\0';
}

// An empty pattern in the slot record stands for no usable card.
bool CardReady() { return MemCard_GetSlotRecord(0)->pattern[0] != '\0'; }

// The common way out of a failed write: closes an open file, returns to idle and drops the busy
// mark. A further poll then reports idle, not the failure again.
i32 FailWrite(u32* status) {
  if (sWrite.fd >= 0) McCard_Close(sWrite.fd);
  sWrite.fd = -1;
  sWrite.step = 9;
  MemCard_SetBusy(0);
  if (status) *status = CARD_STATUS_FAILED;
  return 0;
}

// Steps 1 and 5: the open's result, then the write started.
int StartWrite(u32* status, const void* data, u32 size) {
  // An open that failed in the step before is reported here, not where it happened.
  if (sWrite.fd < 0) return FailWrite(status);
  if (McCard_WriteStart(sWrite.fd, data, static_cast<i32>(size)) != 0) return FailWrite(status);
  MemCard_SetBusy(1);
  // Moves on from 1 to 2 or from 5 to 6, the steps that poll this write.
  ++sWrite.step;
  return 1;
}
// Steps 2 and 6: the write polled; done: the file closed.
int PollData(u32* status) {
  i32 result = 0;
  // The result has meaning only once the poll returns 0.
  if (McCard_WritePoll(&result)) return 1;
  MemCard_SetBusy(0);
  if (result < 0) return FailWrite(status);
  const i32 closed = McCard_Close(sWrite.fd);
  // Forgotten before the close is judged, so that FailWrite does not close the same file twice.
  sWrite.fd = -1;
  if (closed != 0) return FailWrite(status);
  sWrite.step += 2;  // the close's result is known: step 3 / 7 pass
  return 1;
}

}  // namespace

void MemCard_SetIconSource(const u8* data, u32 size) {
  // Only the pointer is kept, so the data must outlive the saves that use it. Null goes back to
  // the icon on the disc.
  sIconOverride = data;
  sIconOverrideSize = size;
}

// --- Save kinds ------------------------------------------------------------------

const SaveKindRow& SaveGame_KindRow(i32 kind) { return kKinds[kind >= 0 && kind < SAVEKIND_COUNT ? kind : SAVEKIND_OTHER]; }

i32 SaveGame_KindOfName(const char* name) {
  if (!name || !name[0]) return SAVEKIND_OTHER;
  // The first match wins, so an R gives SAVEKIND_ROSTER and never SAVEKIND_ROSTER_LOAD, which
  // shares the letter.
  for (i32 k = 0; k <= SAVEKIND_ROSTER_LOAD; ++k)
    if (kKinds[k].letter == name[0]) return k;
  return name[0] == 'D' ? SAVEKIND_DAMAGED : SAVEKIND_OTHER;
}

int SaveGame_IsOwnSave(const char* name) { return SaveGame_KindOfName(name) != SAVEKIND_OTHER; }

int SaveGame_ListFilter(const char* name, i32 listKind) {
  const i32 kind = SaveGame_KindOfName(name);
  if (kind == SAVEKIND_OTHER) return 0;
  // Damaged saves show up in every list, whatever kind was asked for.
  if (kind == SAVEKIND_DAMAGED) return 1;
  // The two loading lists are wider than their names: the roster one takes every kind but
  // exhibition saves, the general one every kind but rosters.
  if (listKind == SAVEKIND_ROSTER_LOAD) return kind != SAVEKIND_EXHIBITION;
  if (listKind == SAVEKIND_LOAD) return kind != SAVEKIND_ROSTER;
  if (listKind == SAVEKIND_DAMAGED) return 1;
  return kind == listKind;
}

const char* SaveGame_KindName(i32 kind) { return SaveGame_KindRow(kind).name; }
const char* SaveGame_KindNameOfFile(const char* name) { return SaveGame_KindName(SaveGame_KindOfName(name)); }

void SaveGame_MakeFileName(char* out, i32 kind, const char* selected) {
  // A chosen name is reused, which overwrites that save. Only without one is a new name made up.
  if (selected && selected[0]) {
    CopyText(out, CARD_SAVE_NAME_CHARS + 1, selected);
    return;
  }
  const SaveKindRow& row = SaveGame_KindRow(kind);
  const char letter[2] = {row.letter, '\0'};
  for (int n = 1;; ++n) {
    char name[CARD_LIST_NAME_BYTES];
    // The kind's letter, up to five characters of its name and the first free number, as in
    // EExhib1 or SSeaso2. With a number of two digits this just fills the 8 characters a save name
    // may have.
    std::snprintf(name, sizeof name, "%s%.5s%d", letter, row.name ? row.name : "", n);
    // A card holds at most CARD_MAX_DIRS saves, so a free number is near.
    if (!MemCard_FindSave(0, name) || n > CARD_MAX_DIRS) {
      CopyText(out, CARD_SAVE_NAME_CHARS + 1, name);
      return;
    }
  }
}

// --- icon.sys ----------------------------------------------------------------------

void MemCard_ToCardChars(const char* text, u8* out, int outSize) {
  // The zeros left after the last pair end the text.
  std::memset(out, 0, static_cast<size_t>(outSize));
  int at = 0;
  // Each character takes two bytes, and the last two are kept zero: with 68 bytes the last pair
  // may start at 64.
  for (const char* p = text; *p && at + 2 <= outSize - 2; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    u16 code = 0;
    // Digits and letters lie in unbroken runs, so C is 0x8260 + 2 = 0x8262. Punctuation comes from
    // the table, whose four groups hold 16, 7, 6 and 4 codes and so start at 0, 16, 23 and 29.
    if (c >= '0' && c <= '9') code = static_cast<u16>(0x824F + (c - '0'));
    else if (c >= 'A' && c <= 'Z') code = static_cast<u16>(0x8260 + (c - 'A'));
    else if (c >= 'a' && c <= 'z') code = static_cast<u16>(0x8281 + (c - 'a'));
    else if (c >= 32 && c <= 47) code = kPunctuation[c - 32];
    else if (c >= 58 && c <= 64) code = kPunctuation[16 + (c - 58)];
    else if (c >= 91 && c <= 96) code = kPunctuation[23 + (c - 91)];
    else if (c >= 123 && c <= 126) code = kPunctuation[29 + (c - 123)];
    // A character without a code is logged and left out; the rest of the text still follows.
    if (!code) {
      Sys_Printf("bad ASCII code 0x%x\n", c);
      continue;
    }
    // The high byte goes first here, unlike the numbers in icon.sys.
    out[at++] = static_cast<u8>(code >> 8);
    out[at++] = static_cast<u8>(code);
  }
}

void MemCard_BuildIconSys(const char* titleName) {
  u8* r = sIconSys;
  // Fields not set below stay zero, and no title from an earlier save shines through.
  std::memset(r, 0, ICONSYS_BYTES);
  std::memcpy(r + ICONSYS_OFS_MAGIC, "PS2D", 4);
  PutLE16(r + ICONSYS_OFS_LINE2, ICONSYS_LINE2_OFFSET);
  PutLE32(r + ICONSYS_OFS_TRANSPARENCY, 0);
  for (int corner = 0; corner < 4; ++corner)
    for (int c = 0; c < 4; ++c) PutLE32(r + ICONSYS_OFS_BG_COLOURS + corner * 16 + c * 4, 255);
  for (int light = 0; light < 3; ++light) {
    // Each light gets a different component of its vector: the offsets are 0, 20 and 40, so light
    // 1 has only its second direction and second colour component set.
    PutF32(r + ICONSYS_OFS_LIGHT_DIRS + light * 16 + light * 4, 1.0f);
    PutF32(r + ICONSYS_OFS_LIGHT_COLOURS + light * 16 + light * 4, 0.5f);
  }
  for (int c = 0; c < 3; ++c) PutF32(r + ICONSYS_OFS_AMBIENT + c * 4, 0.5f);
  char title[64];
  std::snprintf(title, sizeof title, "%s%s", ICONSYS_TITLE_START, titleName ? titleName : "");
  MemCard_ToCardChars(title, r + ICONSYS_OFS_TITLE, ICONSYS_TITLE_BYTES);
  // One icon serves for the list, copy and delete views, so a single icon file is written for each
  // save.
  for (u32 at : {ICONSYS_OFS_LIST_ICON, ICONSYS_OFS_COPY_ICON, ICONSYS_OFS_DELETE_ICON})
    std::memcpy(r + at, CARD_ICON_NAME, std::strlen(CARD_ICON_NAME));
}

const u8* MemCard_GetIconSys() { return sIconSys; }

// --- Room and dates -------------------------------------------------------------------

u32 MemCard_NeededKB(u32 bytes) { return (bytes + CARD_NEEDED_EXTRA_BYTES) / 1024; }

int MemCard_HasRoom(int slot, u32 bytes, u32* lacking) {
  // Held in 64 bits so that adding the extra to a large size cannot wrap round.
  u64 needed = static_cast<u64>(bytes) + CARD_SAVE_EXTRA_BYTES;
  const MemCardSlotRecord* r = MemCard_GetSlotRecord(slot);
  if (!r || r->pattern[0] == '\0') {
    // With no card, all of it is lacking, including the extra 1024 bytes that a full root
    // directory would need.
    if (lacking) *lacking = static_cast<u32>(needed + 1024);
    return 0;
  }
  // Without a free entry in the root directory, the new save's directory costs another 1024 bytes.
  if (McCard_GetEntSpace(0, 0) <= 0) needed += 1024;
  if (r->free >= needed) return 1;
  if (lacking) *lacking = static_cast<u32>(needed - r->free);
  return 0;
}

u32 SaveGame_SettingsFileSizeFor(u32 userBytes) {
  const u32 content = userBytes + 9084;
  // Rounds up to whole blocks of 8192: 7300 user bytes make 16384 and stay there, while 7301 make
  // 16385 and take 24576.
  return (content + 8191) / 8192 * 8192;
}
u32 SaveGame_SettingsFileSize() { return SaveGame_SettingsFileSizeFor(UserRec_GetSaveSize()); }

u32 MemCard_LackingKB(int which) {
  u32 lacking = 0;
  const u32 settings = SaveGame_SettingsFileSize();
  // With 1, room is needed for the settings file and a game save together. Otherwise only the
  // settings file counts, and one already on the card needs no new room.
  if (which == 1) {
    if (MemCard_HasRoom(0, settings + CARD_GAME_SAVE_BYTES, &lacking)) return 0;
  } else {
    if (MemCard_FindSave(0, CARD_SETTINGS_NAME)) return 0;
    if (MemCard_HasRoom(0, settings, &lacking)) return 0;
  }
  // Rounded up, so freeing the stated amount is enough: 1025 bytes are shown as 2 KB.
  return (lacking + 1023) / 1024;
}

u64 MemCard_GetFree(int slot, u32* kb) {
  if (kb) *kb = 0;
  // The space is measured afresh on each call. When that fails, both the result and kb are 0,
  // which looks the same as a full card.
  if (slot != 0 || !MemCard_RefreshSpace(slot)) return 0;
  const MemCardSlotRecord* r = MemCard_GetSlotRecord(0);
  if (kb) *kb = r->freeKB;
  return r->free;
}

u64 MemCard_GetUsed(int slot, u32* kb) {
  if (kb) *kb = 0;
  if (slot != 0 || !MemCard_RefreshSpace(slot)) return 0;
  const MemCardSlotRecord* r = MemCard_GetSlotRecord(0);
  if (kb) *kb = r->capacityKB - r->freeKB;
  return r->capacity - r->free;
}

// The host card's times are the console clock's UTC fields: the local time
// is the same fields.
u64 MemCard_CardTimeToLocal(const u8 t[8]) {
  // The year is stored low byte first: 0xE8, 0x07 is 0x07E8, or 2024. Byte 0 is not used.
  const int year = t[6] | (t[7] << 8);
  return CardTime_Pack(year, t[5], t[4], t[3], t[2], t[1]);
}

namespace {
// The counterpart of CardTime_Pack: year in the low 16 bits, then a byte each for month, day,
// hour, minute and second. A change to one needs the same change in the other.
void Unpack(u64 p, int* year, int* month, int* day, int* hour, int* minute, int* second) {
  *second = static_cast<int>((p >> 48) & 0xFF);
  *minute = static_cast<int>((p >> 40) & 0xFF);
  *hour = static_cast<int>((p >> 32) & 0xFF);
  *day = static_cast<int>((p >> 24) & 0xFF);
  *month = static_cast<int>((p >> 16) & 0xFF);
  *year = static_cast<int>(p & 0xFFFF);
}
}  // namespace

int MemCard_FormatDate(u64 packed, char* out, int outSize) {
  // The same lower limit as MemCard_FormatDateTime, although the date alone is shorter, so one
  // buffer size serves both.
  if (!out || outSize < 18) return 0;
  int y, mo, d, h, mi, s;
  Unpack(packed, &y, &mo, &d, &h, &mi, &s);
  char yy[4];
  // Two digits with a leading zero: 2005 gives 05.
  std::snprintf(yy, sizeof yy, "%02d", y % 100);
  std::snprintf(out, static_cast<size_t>(outSize), "%d/%d/%s", mo, d, yy);
  return 1;
}

int MemCard_FormatDateTime(u64 packed, char* out, int outSize) {
  // The longest text, such as 12/31/24, a line break and 23:59:59, is 17 characters plus the
  // terminator.
  if (!out || outSize < 18) return 0;
  int y, mo, d, h, mi, s;
  Unpack(packed, &y, &mo, &d, &h, &mi, &s);
  char yy[4];
  std::snprintf(yy, sizeof yy, "%02d", y % 100);
  std::snprintf(out, static_cast<size_t>(outSize), "%d/%d/%s\n%d:%02d:%02d", mo, d, yy, h, mi, s);
  return 1;
}

// --- Writing a save -----------------------------------------------------------------

int MemCard_SaveToCard(int slot, const char* name, const void* data, u32 size, u32* status) {
  // MemCard_WriteSaveFiles does not check for room itself, so this is the entry for callers that
  // have not done so.
  if (!MemCard_HasRoom(slot, size, nullptr)) {
    if (status) *status = CARD_STATUS_FAILED;
    return 0;
  }
  return MemCard_WriteSaveFiles(slot, name, data, size, status);
}

int MemCard_WriteSaveFiles(int slot, const char* name, const void* data, u32 size, u32* status) {
  if (slot != 0 || !name || !name[0]) {
    if (status) *status = CARD_STATUS_FAILED;
    return 0;
  }
  // Leaves out the kind letter: EExhib1 gets the title ending Exhib1.
  MemCard_BuildIconSys(name + 1);
  char dir[CARD_LIST_PATH_BYTES];
  CopyText(dir, sizeof dir, CARD_DIR_PREFIX);
  // Written over the prefix's terminator, which works because the prefix is CARD_PREFIX_LEN
  // characters long.
  CopyText(dir + CARD_PREFIX_LEN, sizeof dir - CARD_PREFIX_LEN, name);
  McCard_ChDir(0, 0, "/");
  // The result is not looked at, since the directory may exist from an earlier save. Entering it
  // below is the test that counts.
  McCard_MkDir(0, 0, dir);
  char path[CARD_LIST_PATH_BYTES + 1] = "/";
  CopyText(path + 1, sizeof path - 1, dir);
  // The files go into the save's own directory or nowhere: a directory the
  // card refused to enter would put them in the root.
  if (McCard_ChDir(0, 0, path) != 0) {
    McCard_ChDir(0, 0, "/");
    if (status) *status = CARD_STATUS_FAILED;
    return 0;
  }
  sWrite.data = static_cast<const u8*>(data);
  sWrite.size = size;
  // The data file has the same name as its directory. MemCard_ReadSave and the listing build their
  // paths on this.
  CopyText(sWrite.fileName, sizeof sWrite.fileName, dir);
  sWrite.fd = -1;
  // The machine stays idle while the icon is copied, so a failure on the way leaves nothing for
  // MemCard_PollWrite to carry on with.
  sWrite.step = 9;

  // The icon, copied from the disc in chunks.
  int disc = 0;
  if (!sIconOverride) {
    disc = SkyFS_OpenFile(SkyFS_MakeDiscPath(CARD_ICON_DISC_NAME), 0, 0);
    if (!disc) {
      if (status) *status = CARD_STATUS_FAILED;
      return 0;
    }
  }
  const i32 icon = McCard_Open(0, 0, CARD_ICON_NAME, MC_OPEN_CREATE_READWRITE);
  bool ok = icon >= 0;
  static u8 chunk[CARD_ICON_CHUNK];
  u32 at = 0;
  while (ok) {
    i32 n = 0;
    if (sIconOverride) {
      // The rest, at most one chunk. Since at grows by exactly this amount, it cannot pass the
      // size and the subtraction cannot wrap.
      n = static_cast<i32>(sIconOverrideSize - at < CARD_ICON_CHUNK ? sIconOverrideSize - at : CARD_ICON_CHUNK);
      std::memcpy(chunk, sIconOverride + at, static_cast<size_t>(n));
    } else {
      n = SkyFS_Read(disc, -1, static_cast<i32>(CARD_ICON_CHUNK), chunk);
      if (n < 0) n = 0;
    }
    at += static_cast<u32>(n);
    if (McCard_Write(icon, chunk, n) != n) ok = false;
    // A short chunk marks the end. An icon that is an exact multiple of the chunk size takes one
    // more round with 0 bytes, which writes nothing and ends the loop.
    if (static_cast<u32>(n) < CARD_ICON_CHUNK) break;
  }
  if (disc) SkyFS_CloseFile(disc);
  // The close runs even after a failed write, and its own failure counts too.
  if (icon >= 0 && McCard_Close(icon) != 0) ok = false;
  if (!ok) {
    if (status) *status = CARD_STATUS_FAILED;
    return 0;
  }
  // Armed only now that the icon is complete. The card's current directory is still the save's
  // own, and the steps open their files by bare name, so nothing may change directory until step
  // 8.
  sWrite.step = 0;
  if (status) *status = 0;
  return 1;
}

int MemCard_PollWrite(u32* status) {
  // Returns 1 while there is more to do, so the caller keeps polling. On 0 the status tells why: 1
  // for a finished save, CARD_STATUS_FAILED for a failed one, 0 when no write was armed.
  switch (sWrite.step) {
    case 0:
    case 4:
      // A failed open still returns 1; the next step sees the negative handle and ends the write.
      sWrite.fd = McCard_Open(0, 0, sWrite.step == 0 ? sWrite.fileName : CARD_ICONSYS_NAME, MC_OPEN_CREATE_WRITE);
      if (sWrite.fd < 0) sWrite.fd = -1;
      ++sWrite.step;
      return 1;
    case 1:
      return StartWrite(status, sWrite.data, sWrite.size);
    case 5:
      return StartWrite(status, sIconSys, ICONSYS_BYTES);
    case 2:
    case 6:
      return PollData(status);
    case 3:
    case 7:
      ++sWrite.step;
      return 1;
    case 8:
      // Back to the root, for calls that count on starting there.
      McCard_ChDir(0, 0, "/");
      sWrite.step = 9;
      if (status) *status = 1;
      return 0;
    default:
      if (status) *status = 0;
      return 0;
  }
}

// --- Reading, deleting, listing --------------------------------------------------------

int MemCard_ReadSave(int slot, const char* name, void* buffer, u32* status, u32 bufferSize, u32* fileSize) {
  if (fileSize) *fileSize = 0;
  char path[CARD_LIST_PATH_BYTES];
  std::snprintf(path, sizeof path, "/%s%s/%s%s", CARD_DIR_PREFIX, name ? name : "", CARD_DIR_PREFIX, name ? name : "");
  McDirEntry entry{};
  auto fail = [&](i32 fd) {
    if (fd >= 0) McCard_Close(fd);
    if (status) *status = CARD_STATUS_FAILED;
    return 0;
  };
  // The entry is looked up first because its size decides how much to read.
  if (slot != 0 || !name || McCard_GetDir(0, 0, path, &entry, 1) != 1) return fail(-1);
  const i32 fd = McCard_Open(0, 0, path, MC_OPEN_READ);
  if (fd < 0) return fail(-1);
  // A file larger than the buffer is read only in part and still succeeds. The caller can tell by
  // a fileSize above its bufferSize.
  const u32 want = entry.size < bufferSize ? entry.size : bufferSize;
  const i32 n = McCard_Read(fd, buffer, static_cast<i32>(want));
  if (n != static_cast<i32>(want)) return fail(fd);
  // The close has been tried already, so fail gets -1 and does not repeat it.
  if (McCard_Close(fd) != 0) return fail(-1);
  if (fileSize) *fileSize = entry.size;
  if (status) *status = 1;
  return 1;
}

int MemCard_DeleteSave(int slot, const char* name) {
  if (slot != 0 || !name) return 0;
  MemCardListEntry e;
  bool found = false;
  // Searches by listed name instead of building the path, since a damaged save is listed under a
  // name that differs from its directory's. The first match is taken.
  for (int h = MemCard_ListFirst(slot, &e); h > 0 && !found;) {
    found = std::strcmp(e.name, name) == 0;
    if (!found && !MemCard_ListNext(h, &e)) break;
  }
  // The entry was copied out, so its path is still good after the listing is ended.
  MemCard_ListEnd(1);
  if (!found) return 0;
  static McDirEntry files[CARD_MAX_DELETE_FILES];
  char pattern[CARD_LIST_PATH_BYTES + 4];
  std::snprintf(pattern, sizeof pattern, "%s/*", e.path);
  const i32 n = McCard_GetDir(0, 0, pattern, files, CARD_MAX_DELETE_FILES);
  if (n < 0 || McCard_ChDir(0, 0, e.path) != 0) return 0;
  for (i32 i = 0; i < n; ++i) {
    // Passes over the directory's own entries, the ones that begin with a dot.
    if (files[i].name[0] == '.') continue;
    // The first file that will not go ends the attempt; files deleted before it stay deleted.
    if (McCard_Delete(0, 0, files[i].name) != 0) {
      McCard_ChDir(0, 0, "/");
      return 0;
    }
  }
  // The directory has to be left before it can be removed, and its files have to be gone by then.
  McCard_ChDir(0, 0, "/");
  return McCard_Delete(0, 0, e.path) == 0 ? 1 : 0;
}

namespace {
void FillEntry(const McDirEntry& dir, MemCardListEntry* out) {
  *out = MemCardListEntry{};
  EntryName(dir.name, out->name);
  std::snprintf(out->path, sizeof out->path, "/%s", dir.name);
  McCard_ChDir(0, 0, out->path);
  static McDirEntry files[CARD_MAX_DIR_FILES];
  char pattern[CARD_LIST_PATH_BYTES + 4];
  std::snprintf(pattern, sizeof pattern, "%s/*", out->path);
  const i32 n = McCard_GetDir(0, 0, pattern, files, CARD_MAX_DIR_FILES);
  u32 kb = 0;
  // Each file is rounded up to whole KB on its own: 1 byte counts as 1 and 1025 bytes as 2.
  for (i32 i = 0; i < n; ++i) kb += (files[i].size + 1023) / 1024;
  const i32 entries = n < 0 ? 0 : n;
  // The directory adds 1 KB for every two entries, rounded up: files of 40 KB with 5 entries make
  // 40 + 2 + 1 = 43. No entries still give 1, because -1 / 2 is 0 in the signed division done
  // before the cast.
  out->sizeBytes = (kb + static_cast<u32>((entries - 1) / 2) + 1) * 1024;
  out->sizeKB = out->sizeBytes / 1024;
  char data[CARD_LIST_PATH_BYTES * 2];
  std::snprintf(data, sizeof data, "%s/%s", out->path, dir.name);
  McDirEntry entry{};
  // Without its data file the save is still listed, with hasData and both dates left at zero.
  if (McCard_GetDir(0, 0, data, &entry, 1) == 1) {
    u8 raw[8];
    std::memcpy(raw, &entry.created, 8);
    out->created = MemCard_CardTimeToLocal(raw);
    std::memcpy(raw, &entry.modified, 8);
    out->modified = MemCard_CardTimeToLocal(raw);
    out->hasData = 1;
  }
}
}  // namespace

int MemCard_ListFirst(int slot, MemCardListEntry* out) {
  // Cleared before the checks, so that MemCard_ListNext finds nothing after a failed start.
  sList.count = sList.next = 0;
  if (slot != 0 || !CardReady()) return -1;
  McCard_ChDir(0, 0, "/");
  // Without a buffer this call only asks how many entries match; the second one fetches them.
  i32 n = McCard_GetDir(0, 0, CARD_DIR_PATTERN, nullptr, 0);
  if (n <= 0) return -1;
  if (n > CARD_MAX_DIRS) n = CARD_MAX_DIRS;
  static McDirEntry all[CARD_MAX_DIRS];
  n = McCard_GetDir(0, 0, CARD_DIR_PATTERN, all, n);
  for (i32 i = 0; i < n; ++i)
    if (all[i].attributes & MC_ATTR_DIR) sList.dirs[sList.count++] = all[i];
  if (sList.count == 0) return -1;
  // Only the first entry is measured here. The others follow one by one in MemCard_ListNext, which
  // spreads out the card reads.
  FillEntry(sList.dirs[0], out);
  sList.next = 1;
  return 1;
}

int MemCard_ListNext(int, MemCardListEntry* out) {
  // The position lives in sList, so the handle is ignored. A 0 ends the walk and leaves the entry
  // as it was.
  if (sList.next >= sList.count) return 0;
  FillEntry(sList.dirs[sList.next++], out);
  return 1;
}

void MemCard_ListEnd(int) {
  sList.count = sList.next = 0;
  McCard_ChDir(0, 0, "/");
}

int MemCard_FindSave(int slot, const char* name) {
  if (slot != 0 || !name || !CardReady()) return 0;
  char path[CARD_LIST_PATH_BYTES];
  std::snprintf(path, sizeof path, "/%s%s", CARD_DIR_PREFIX, name);
  McDirEntry e{};
  // A plain file with the same name does not count as a save. The path starts at the root, so the
  // current directory neither matters nor changes.
  return McCard_GetDir(0, 0, path, &e, 1) == 1 && (e.attributes & MC_ATTR_DIR) ? 1 : 0;
}
