// The memory card as the save system uses it: the device layer (one record
// for MEMORY CARD slot 1, kept current by polls), the card's files (save
// directories written by a step machine, read, deleted, listed, measured),
// the save kinds, and the card's messages, format and start-up count.
// Only slot index 0 is served; any other reads as no card.
#pragma once

#include "platform/types.h"
#include "save/cardformat.h"

// --- Device layer ------------------------------------------------------------
// Stores the debug level, initialises the card library once and sets up the
// slot record. -> 1 when the record is set up. Called once at start-up.
int MemCard_Init(int unused, int debugLevel);
// Polls the card: unforced polls run on every tenth call (the first
// included), forced ones at once, none while the layer is busy. -> 1 when a
// poll ran.
int MemCard_Poll(int force);
int MemCard_IsCardPresent(int slot);  // formatted or not
int MemCard_IsUnformatted(int slot);
// -> 1 when the capacity is above 0; writes the state.
int MemCard_GetCardState(int slot, u32* state);
// A forced poll, then the room on the card (MemCardStatus).
i32 MemCard_CheckSpace();
int MemCard_RefreshSpace(int slot);
int MemCard_GetSpace(const MemCardSlotRecord* record, u64* capacity, u64* used, u64* free, int slot);
int MemCard_CopyLabel(int slot, char* out, int outSize);
// The label for messages (48 bytes out), cut to 47 characters and "..."
// when longer; codes 1-14 become 127.
void MemCard_GetSlotLabel(int slot, char* out);
// The card never counts as user activity.
int MemCard_PollNone();
// Whether the last poll found a card inserted; the busy flag.
int MemCard_WasInserted();
int MemCard_IsBusy();
void MemCard_SetBusy(int busy);
// The slot record (tests and the card's own screens).
const MemCardSlotRecord* MemCard_GetSlotRecord(int slot);
// Back to the state before MemCard_Init (tests); the card library keeps
// its backend.
void MemCard_ResetLayer();

// --- Card files ----------------------------------------------------------------
int MemCard_SaveToCard(int slot, const char* name, const void* data, u32 size, u32* status);
int MemCard_WriteSaveFiles(int slot, const char* name, const void* data, u32 size, u32* status);
// One step of the save's step machine: 1 while working, 0 when finished
// (status 1) or failed (status CARD_STATUS_FAILED).
int MemCard_PollWrite(u32* status);
// Reads the save's data file (at most bufferSize bytes); *fileSize, when
// given, is the file's whole size. Status 1 or CARD_STATUS_FAILED.
int MemCard_ReadSave(int slot, const char* name, void* buffer, u32* status, u32 bufferSize, u32* fileSize = nullptr);
int MemCard_DeleteSave(int slot, const char* name);
// -> a handle (1) or -1 when there is no card or no save directory.
int MemCard_ListFirst(int slot, MemCardListEntry* out);
int MemCard_ListNext(int handle, MemCardListEntry* out);
void MemCard_ListEnd(int handle);
int MemCard_FindSave(int slot, const char* name);
int MemCard_HasRoom(int slot, u32 bytes, u32* lacking);
u32 MemCard_NeededKB(u32 bytes);
// KB missing: which 1 for a game save and the settings file, 0 for the
// settings file alone (0 when it exists).
u32 MemCard_LackingKB(int which);
u64 MemCard_GetFree(int slot, u32* kb);
u64 MemCard_GetUsed(int slot, u32* kb);
// The card's UTC fields as a packed time (the host's clock is the console's).
u64 MemCard_CardTimeToLocal(const u8 cardTime[8]);
int MemCard_FormatDate(u64 packed, char* out, int outSize);
int MemCard_FormatDateTime(u64 packed, char* out, int outSize);
// Fills the icon.sys record for a title name.
void MemCard_BuildIconSys(const char* titleName);
const u8* MemCard_GetIconSys();
// Two-byte title characters (out at least 64 bytes, cleared first).
void MemCard_ToCardChars(const char* text, u8* out, int outSize);
// The icon's bytes from memory instead of the disc file (tests and tools
// that run without a disc); null goes back to the disc.
void MemCard_SetIconSource(const u8* data, u32 size);
// The settings file's data size S: the user records (U bytes) and the
// fixed parts, raised to a multiple of 8192; for this build's U.
u32 SaveGame_SettingsFileSizeFor(u32 userBytes);
u32 SaveGame_SettingsFileSize();

// --- Save kinds ------------------------------------------------------------------
const SaveKindRow& SaveGame_KindRow(i32 kind);
i32 SaveGame_KindOfName(const char* name);
int SaveGame_IsOwnSave(const char* name);
int SaveGame_ListFilter(const char* name, i32 listKind);
const char* SaveGame_KindName(i32 kind);
const char* SaveGame_KindNameOfFile(const char* name);
// The default name for a new save of a kind ("%s%0.5s%d"), or the selected
// save's name when selected is given.
void SaveGame_MakeFileName(char* out, i32 kind, const char* selected);

// --- Messages, format and the start-up count ------------------------------------
enum : int {
  CARDTEXT_REMOVED_LOAD = 1,
  CARDTEXT_REMOVED_SAVE,
  CARDTEXT_UNUSABLE,
  CARDTEXT_NO_CARD,
  CARDTEXT_NO_CARD_CONTINUE,
  CARDTEXT_FORMAT_QUESTION,
  CARDTEXT_FORMATTING,
  CARDTEXT_FORMAT_REMOVED,
  CARDTEXT_LESS_THAN,
  CARDTEXT_DO_NOT_REMOVE,
  CARDTEXT_SAVING,
  CARDTEXT_AUTOSAVE_NO_SPACE,
  CARDTEXT_AUTOSAVE_NO_CARD,
  CARDTEXT_PROGRESS,
  CARDTEXT_LOADING,
  CARDTEXT_RESULTS,
  CARDTEXT_FORMAT_RESULTS,
  CARDTEXT_INSUFFICIENT,
  CARDTEXT_SCREEN_REFUSALS,
  CARDTEXT_MORE_THAN_25,
  CARDTEXT_ALL_SLOTS_USED,
  CARDTEXT_AUTOSAVE_QUESTION,
  CARDTEXT_AUTOSAVE_FOUND,
  CARDTEXT_RESTORE_AUDIO,
  CARDTEXT_ROSTER_LOST,
  CARDTEXT_LOAD_QUESTION,
  CARDTEXT_DELETE_QUESTION,
  CARDTEXT_COUNT = 27
};
// Text n (1-27), variant v (0 the first; the rows with several give them in
// order). Null for an unknown pair.
const char* SaveGame_CardText(int n, int variant = 0);

// Where the format question was put.
enum : int { CARDFORMAT_FROM_CHECK = 0, CARDFORMAT_FROM_SCREEN = 1, CARDFORMAT_FROM_AUTOSAVE = 2 };
void SaveGame_AskFormat(int from);
int SaveGame_FormatQuestionAnswer(int event, int value, char* text);
int SaveGame_FormatStep(int event, int value, char* text);
int MemCard_StartFormat(int slot, i32* result);
int MemCard_PollFormat(i32* result);
// Lists the card's saves at start-up; 25 or more shows text 21, whose
// close reports the count done to the shell.
void SaveGame_CountSavesAtStartup();
void SaveGame_ShowNoCardAlert();
void SaveGame_ShowUnusableCardAlert();
int SaveGame_IsAlertUp();
// The flags of the format flow (tests).
int SaveGame_FormatStarted();
int SaveGame_FormatResult();
