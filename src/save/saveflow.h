// The game saves: the save, load and delete flows that run in the dialog
// box, the unsaved-changes flag, and the save list the save and load
// screens show.
#pragma once

#include "platform/types.h"
#include "save/cardformat.h"

// --- The save ---------------------------------------------------------------------
// Starts a save of the current kind: the limits and the room for a new
// save, then the name keyboard.
void SaveGame_BeginSave();
// Saving_Dialog's callback: the image is checksummed, then written.
int SaveGame_SaveStep(int event, int value, char* text);
// The keyboard's completion check of a save name -> 1 accept, 0 refuse.
i32 SaveGame_NameAccepted(char* text, i32 firstCharacter);
// The save screen started again: a waiting name opens the save step.
void SaveGame_StartPendingSave();

// --- The load ----------------------------------------------------------------------
void SaveGame_BeginLoad();
// Loading_Dialog's callback: read, check and apply.
int SaveGame_LoadStep(int event, int value, char* text);
// The checks and the apply of a whole image (the file's bytes, size of
// them) as the load runs them once its checksum matched; flowKind the
// flow's kind (a roster load takes the tables alone). -> 1 applied, 0
// refused with nothing of the program changed.
int SaveGame_CheckAndApplyImage(const u8* image, u32 size, i32 flowKind);
// The checks alone -> null when every owner takes its block, else the
// refusal's reason.
const char* SaveGame_CheckImage(const u8* image, u32 size);

// --- The questions ----------------------------------------------------------------
void SaveGame_AskNewSave();
void SaveGame_AskOverwrite();
void SaveGame_AskLoad();
void SaveGame_AskDelete();
void SaveGame_ShowDamaged();

// The unsaved-changes flag and SaveGame_ConfirmBackOut: save/card.h;
// SaveGame_MarkDirty: save/savegame.h.

// --- The save list ------------------------------------------------------------------
void SaveGame_RebuildSaveList(i32 kind);
const MemCardListEntry* SaveGame_GetListEntry(i32 row);
i32 SaveGame_GetListCount();

// --- Flow state the screens set ---------------------------------------------------------
// The kind of the current flow and of the current save menu.
void SaveGame_SetFlowKind(i32 kind);
i32 SaveGame_GetFlowKind();
// The selected list row (-1: the new-save row or none).
void SaveGame_SelectRow(i32 row);
const MemCardListEntry* SaveGame_GetSelected();
void SaveGame_SetBackTarget(i32 menu);
i32 SaveGame_GetBackTarget();
// Saves of this system counted and directories walked by the last listing.
i32 SaveGame_GetSavesCounted();
i32 SaveGame_GetDirsWalked();
// The save screens' start: the warnings and the pending name cleared.
void SaveGame_ResetScreenState();
int SaveGame_IsSavingInProgress();
void SaveGame_SetSavingInProgress(int flag);
int SaveGame_IsFlowAlertUp();
// The scratch image the save writes from and the load reads into.
u8* SaveGame_GetScratchImage();
// Back to the start-up state (tests).
void SaveGame_ResetFlowState();
// The start-up screens' go-to-title flag back to its power-on value (tests).
void SaveGame_ResetStartupScreens();
