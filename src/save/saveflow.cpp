// The save of a game: the limits and the room for a new save, the name
// keyboard, the progress box that checksums and writes the image, the
// result messages and where the user goes afterwards; the delete; and the
// unsaved-changes flag with the question it asks when a screen is left.
#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "core/gameinit.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "hud/hud.h"
#include "platform/sys.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/saveflow.h"
#include "save/saveflow_local.h"
#include "save/savelog.h"
#include "save/stickyram.h"
#include "screens/listview.h"

namespace {

// One save runs at a time: the dialog callbacks carry no context of their own and find the current
// kind, names and progress here.
SaveFlowState sFlow;
// The image as it was when its checksum started: the save writes from here
// and the load reads into here, so the live image is never half-written or
// half-loaded. Kept out of the game heap.
alignas(64) u8 sScratch[CARD_GAME_SAVE_BYTES];

constexpr i32 kSaveLimit = 25;
constexpr i32 kDirLimit = 4096;
constexpr i32 kBackSound = 9;
constexpr i32 kKeyboardTitleExhibition = 4;  // "Save Game Name"
constexpr i32 kKeyboardTitleOther = 5;       // "Save Name"
constexpr i32 kDeleteNameWidth = 170;

// The ranges are spelled out so that the answer does not depend on the locale; accented letters
// and punctuation are refused.
bool IsLetterDigitOrSpace(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// The answer is recorded before the save is begun again; otherwise SaveGame_BeginSave would find
// the same count and put the same warning up once more.
int LimitAnswer(int event, int, char*) {
  if (event != SF_EV_CLOSE) return 0;
  sFlow.limitAnswered = true;
  SaveGame_BeginSave();
  return 0;
}

int InsufficientText(int event, int, char* text) {
  if (event == SF_EV_TEXT && text)
    std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_INSUFFICIENT),
                  static_cast<int>(MemCard_NeededKB(SaveGame_SettingsFileSize() + CARD_GAME_SAVE_BYTES)));
  return 0;
}

int NameExistsText(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_SCREEN_REFUSALS, 1));
  return 0;
}

int DamagedText(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_SCREEN_REFUSALS, 0));
  return 0;
}

// The alert flag raised by Finished stays up until this dialog closes. Closing it also turns
// autosave off, so a failed card is not written to again unasked.
int SaveFailedAnswer(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) {
    char label[MEMCARD_LABEL_BYTES];
    SaveFlow_Label(label);
    std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_REMOVED_SAVE), label);
  }
  if (event == SF_EV_CLOSE) {
    sFlow.alert = false;
    SaveGame_SetAutosaveOn(0);
  }
  return 0;
}

// The destination is chosen in order: back to the shell from a game when the HUD's flag was set,
// three pages back when the target lies six entries down the menu stack outside online mode, else
// the target itself. The target is cleared only after it has been used, and the changes then count
// as saved.
int SaveDoneAnswer(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_RESULTS, 0));
  if (event != SF_EV_CLOSE) return 0;
  sFlow.alert = false;
  if (HUD_TakeSaveAndQuitFlag(1)) {
    GameInit_RequestGameToShell();
  } else if (sFlow.backTarget == Screen_GetMenuStackEntry(-6) &&
             Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] != GAME_MODE_ONLINE) {
    Screen_GotoMenu(nullptr, SYM_ThreePagesBack);
  } else {
    Screen_GotoMenu(nullptr, sFlow.backTarget);
  }
  sFlow.backTarget = 0;
  SaveGame_ClearDirty();
  return 0;
}

// The new-save and overwrite questions close themselves when the card goes.
int CloseWithoutCard(int event) {
  // Only frame events look for the card, so the text and close events still reach the caller's own
  // handling.
  if (event == SF_EV_FRAME && !MemCard_IsCardPresent(0)) {
    DMV_AbortDialog();
    return 1;
  }
  return 0;
}

// Value 1 is the answer that goes on to the save; other answers just close the question.
int NewSaveAnswer(int event, int value, char*) {
  if (CloseWithoutCard(event)) return 0;
  if (event == SF_EV_CLOSE && value == 1) SaveGame_BeginSave();
  return 0;
}

int OverwriteAnswer(int event, int value, char*) {
  if (CloseWithoutCard(event)) return 0;
  if (event != SF_EV_CLOSE || value != 1) return 0;
  // The overwritten save makes room for its replacement.
  --sFlow.savesCounted;
  --sFlow.dirsWalked;
  SaveGame_BeginSave();
  return 0;
}

// The selection is looked up again at each event. Without one the question shows an empty name and
// a close deletes nothing.
int DeleteAnswer(int event, int value, char* text) {
  const MemCardListEntry* selected = SaveGame_GetSelected();
  if (event == SF_EV_TEXT && text) {
    char name[SAVEFLOW_NAME_BYTES] = {};
    // The first character of a save's name is its kind letter, which the user does not see.
    if (selected) std::snprintf(name, sizeof name, "%s", selected->name[0] ? selected->name + 1 : "");
    std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_DELETE_QUESTION),
                  StatTable_FitText(name, kDeleteNameWidth));
  }
  if (event != SF_EV_CLOSE || value != 1 || !selected) return 0;
  // The name is copied out of the entry so that the delete and the log work from the same text,
  // apart from the list that is rebuilt afterwards.
  char full[CARD_LIST_NAME_BYTES];
  std::snprintf(full, sizeof full, "%s", selected->name);
  MemCard_DeleteSave(sFlow.slot, full);
  SaveLog_Write("delete", SaveGame_KindOfName(full), full, 1, nullptr, 0);
  SaveGame_RebuildSaveList(sFlow.kind);
  return 0;
}

// Value 1 leaves for the main menu and value 2 goes to the remembered target; other values stay on
// the screen.
int BackOutAnswer(int event, int value, char*) {
  if (event != SF_EV_CLOSE) return 0;
  if (value == 1) {
    Screen_GotoMenu(nullptr, SYM_MainSel_Menu);
  } else if (value == 2) {
    Screen_GotoMenu(nullptr, sFlow.backTarget);
    // Set after the jump has used the old target, so that a save made from there ends at the main
    // menu.
    sFlow.backTarget = SYM_MainSel_Menu;
  }
  return 0;
}

// The write starts: a new save (or one under its own name) goes where the
// name says; the card layer replaces a save's files at their closes, so an
// overwrite under the same name keeps the old files until the new ones are
// whole.
void StartWrite() {
  // Moves the step machine on: with writePending down and writing up, the next frame polls the
  // write instead of starting it again.
  sFlow.writePending = false;
  sFlow.writing = true;
  sFlow.status = 0;
  const bool overwrite = sFlow.overwritten[0] != '\0';
  const int ok = overwrite ? MemCard_WriteSaveFiles(sFlow.slot, sFlow.name, sScratch, CARD_GAME_SAVE_BYTES, &sFlow.status)
                           : MemCard_SaveToCard(sFlow.slot, sFlow.name, sScratch, CARD_GAME_SAVE_BYTES, &sFlow.status);
  // A write that could not start is given the same status as one that broke off, so
  // SaveGame_SaveStep has a single failure path.
  if (!ok) sFlow.status = CARD_STATUS_FAILED;
}

// Ends the write either way. A failure leaves the overwritten save alone. After a success the old
// save is deleted only when its name differs, since under an equal name the delete would remove
// the save just written.
void Finished() {
  sFlow.writing = false;
  if (sFlow.status == CARD_STATUS_FAILED) {
    Sys_Trace("save: %s failed; the card keeps what it held", sFlow.name);
    SaveLog_Write("save", sFlow.kind, sFlow.name, 0, sScratch, CARD_GAME_SAVE_BYTES);
    sFlow.alert = true;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, SaveFailedAnswer);
    return;
  }
  // A save under a new name replaces the overwritten one only now that the
  // new one is whole.
  if (sFlow.overwritten[0] && std::strcmp(sFlow.overwritten, sFlow.name) != 0)
    MemCard_DeleteSave(sFlow.slot, sFlow.overwritten);
  Sys_Trace("save: %s written", sFlow.name);
  SaveLog_Write("save", sFlow.kind, sFlow.name, 1, sScratch, CARD_GAME_SAVE_BYTES);
  sFlow.overwritten[0] = '\0';
  // The alert flag stays up until SaveDoneAnswer closes; done tells SaveGame_SaveStep to show the
  // result once the box has been up long enough.
  sFlow.alert = true;
  sFlow.done = true;
}

}  // namespace

SaveFlowState& SaveFlow() { return sFlow; }
u8* SaveGame_GetScratchImage() { return sScratch; }
void SaveFlow_Label(char* out) { MemCard_GetSlotLabel(sFlow.slot, out); }

// --- The save ----------------------------------------------------------------------

void SaveGame_BeginSave() {
  sFlow.status = 0;
  // During a paused game the in-game data goes into the image now, because the copy that is
  // written is taken when the progress box opens.
  if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_PAUSE) SaveGame_WriteInGameChunks();
  // No selection means a new save. The limits and the room are checked for that case alone; an
  // overwrite goes straight to the name.
  const MemCardListEntry* selected = SaveGame_GetSelected();
  if (!selected) {
    if (sFlow.savesCounted >= kSaveLimit || sFlow.dirsWalked >= kDirLimit) {
      DMV_ShowDialog(SYM_OverSaveLimit_Dialog, SYM_dialog_choice, nullptr);
      return;
    }
    bool refused = false;
    // With 24 saves counted this one would be the 25th and last, so the user is warned once; at 25
    // the save is refused above.
    if (sFlow.savesCounted == kSaveLimit - 1 && !sFlow.limitAnswered) {
      DMV_ShowDialog(SYM_SaveLimit_Dialog, SYM_dialog_choice, LimitAnswer);
      // The flag delays the return so that the room is still checked: a card that is also too full
      // gets its own message along with the warning.
      refused = true;
    }
    if (MemCard_LackingKB(1)) {
      DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, InsufficientText);
      return;
    }
    if (refused) return;
  }
  SaveGame_MakeFileName(sFlow.name, sFlow.kind, selected ? selected->name : nullptr);
  // Clearing the whole buffer and copying one byte less keeps the name terminated. An empty name
  // here is what marks a new save for StartWrite and Finished.
  std::memset(sFlow.overwritten, 0, sizeof sFlow.overwritten);
  if (selected) std::memcpy(sFlow.overwritten, selected->name, sizeof sFlow.overwritten - 1);
  // The keyboard gets the name without its kind letter; SaveGame_NameAccepted puts the letter back
  // in front before it compares names.
  sFlow.pendingName = sFlow.name + 1;
  sFlow.savingInProgress = true;
  Keyboard_Open(sFlow.pendingName, CARD_SAVE_NAME_CHARS, KEYBOARD_FILTER_LETTERS_DIGITS, SaveGame_NameAccepted, 0,
                sFlow.kind == SAVEKIND_EXHIBITION ? kKeyboardTitleExhibition : kKeyboardTitleOther);
}

// Returns 1 to accept the name and 0 to refuse it. An empty text passes this check, but
// SaveGame_StartPendingSave starts nothing for an empty name.
i32 SaveGame_NameAccepted(char* text, i32) {
  if (!text) return 0;
  for (const char* c = text; *c; ++c) {
    if (!IsLetterDigitOrSpace(*c)) {
      Keyboard_ShowInvalidName();
      return 0;
    }
  }
  char full[CARD_LIST_NAME_BYTES];
  // List entries carry the kind letter, so the typed text needs it too; the same text under
  // another kind's letter is a different save and no clash.
  std::snprintf(full, sizeof full, "%c%s", SaveGame_KindRow(sFlow.kind).letter, text);
  for (i32 i = 0; i < sFlow.listCount; ++i) {
    if (std::strcmp(sFlow.list[i].name, full) != 0) continue;
    // Keeping the name of the save being overwritten is allowed, although that name is in the
    // list.
    if (sFlow.overwritten[0] && std::strcmp(sFlow.overwritten, full) == 0) continue;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, NameExistsText);
    DMV_PushDialogKey(SYM_AButton);
    DMV_PushDialogKey(SYM_SButton);
    return 0;
  }
  return 1;
}

// Clearing the pending name makes one accepted name start one save. The limit answer is dropped as
// well, so a later save at the limit warns again.
void SaveGame_StartPendingSave() {
  if (sFlow.pendingName && sFlow.pendingName[0]) {
    sFlow.pendingName = nullptr;
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, SaveGame_SaveStep);
    sFlow.limitAnswered = false;
  } else {
    sFlow.pendingName = nullptr;
  }
}

// Drives the save from the progress box's events: opening takes the copy, then successive frames
// checksum it, start the write and poll it, one step per frame. The result is held back until the
// minimum number of frames has passed.
int SaveGame_SaveStep(int event, int, char* text) {
  switch (event) {
    case SF_EV_OPEN: {
      // The image as it is now: with the live settings, except a roster
      // save, whose image keeps the saved settings block as it was.
      std::memcpy(sScratch, StickyRam_GetImage(), CARD_GAME_SAVE_BYTES);
      if (sFlow.kind != SAVEKIND_ROSTER)
        std::memcpy(sScratch + SAVEGAME_CHECK_FROM, Pregame_GetSettings(), PREGAME_SIZE);
      SaveGame_ChecksumStart(&sFlow.sum);
      sFlow.checksummed = false;
      sFlow.writePending = true;
      sFlow.writing = false;
      sFlow.done = false;
      sFlow.status = 0;
      sFlow.minFrames = sFlow.slot >= 0 ? SAVEFLOW_MIN_FRAMES : SAVEFLOW_MIN_FRAMES_NO_SLOT;
      break;
    }
    case SF_EV_FRAME: {
      if (sFlow.done) {
        // Counts off the rest of the minimum time: with 3 frames left when the write ended, two
        // more frames pass and the third shows the result.
        if (--sFlow.minFrames > 0) break;
        sFlow.done = false;
        // The list is rebuilt before the result is shown, so the screen and the save counts
        // already include the new save.
        SaveGame_RebuildSaveList(sFlow.kind);
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, SaveDoneAnswer);
        break;
      }
      --sFlow.minFrames;
      if (!sFlow.checksummed) {
        if (SaveGame_ChecksumStep(&sFlow.sum, sScratch, CARD_GAME_SAVE_BYTES)) {
          // The check word fills bytes 0 to 3 once the sum is complete. It has the same addend as
          // SaveGame_CheckWord, which the stored word is compared with later.
          SaveGame_WriteCheckWord(sScratch, sFlow.sum.value + SAVEGAME_CHECK_ADDEND);
          sFlow.checksummed = true;
        }
        break;
      }
      if (sFlow.writePending) {
        StartWrite();
        // A failed start is finished in this frame, so no poll is made for a write that never
        // began.
        if (sFlow.status == CARD_STATUS_FAILED) Finished();
        break;
      }
      if (!sFlow.writing) break;
      // Status 0 means the write is still under way; a status already set is handled without
      // another poll.
      if (sFlow.status == 0) MemCard_PollWrite(&sFlow.status);
      if (sFlow.status != 0) Finished();
      // When the write outlasted the minimum time, the result appears in the same frame instead of
      // one later.
      if (sFlow.done && sFlow.minFrames <= 0) {
        sFlow.done = false;
        SaveGame_RebuildSaveList(sFlow.kind);
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, SaveDoneAnswer);
      }
      break;
    }
    case SF_EV_TEXT:
      if (text) {
        char label[MEMCARD_LABEL_BYTES];
        SaveFlow_Label(label);
        std::snprintf(text, SAVEFLOW_TEXT_BYTES, SaveGame_CardText(CARDTEXT_SAVING), sFlow.name[0] ? sFlow.name + 1 : "",
                      label, SaveGame_CardText(CARDTEXT_DO_NOT_REMOVE));
      }
      break;
    default: break;
  }
  return 0;
}

// --- The questions ------------------------------------------------------------------

void SaveGame_AskNewSave() {
  // The menu two entries down the stack tells whether the roster screen asked, and so which
  // wording is shown.
  const bool roster = Screen_GetMenuStackEntry(-2) == SYM_Rosters_Save_Menu;
  DMV_ShowDialog(roster ? SYM_SaveRoster_Dialog : SYM_SaveChoice_Dialog, SYM_dialog_choice, NewSaveAnswer);
}
void SaveGame_AskOverwrite() { DMV_ShowDialog(SYM_OverwriteChoice_Dialog, SYM_dialog_choice, OverwriteAnswer); }
void SaveGame_AskDelete() { DMV_ShowDialog(SYM_DeleteChoice_Dialog, SYM_dialog_choice, DeleteAnswer); }
void SaveGame_ShowDamaged() { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, DamagedText); }

// --- Unsaved changes ------------------------------------------------------------------

void SaveGame_MarkDirty() { sFlow.dirty = true; }
void SaveGame_ClearDirty() { sFlow.dirty = false; }
int SaveGame_IsDirty() { return sFlow.dirty; }

// With unsaved changes the wanted menu is remembered for BackOutAnswer and nothing else happens
// until the user answers. Without them the screen is left at once, with the sound.
void SaveGame_ConfirmBackOut(i32 menu) {
  if (sFlow.dirty) {
    sFlow.backTarget = menu;
    const bool roster = Screen_GetCurrentMenu() == SYM_Rosters_Main_Menu;
    DMV_ShowDialog(roster ? SYM_Check_SaveRoster_Menu : SYM_Check_Save_Menu, SYM_dialog_choice, BackOutAnswer);
    return;
  }
  // When the main menu lies four entries down the stack, one page back is enough; from elsewhere
  // the jump goes to the main menu directly.
  const i32 back = Screen_GetMenuStackEntry(-4) == SYM_MainSel_Menu ? i32{SYM_PreviousPage} : i32{SYM_MainSel_Menu};
  Screen_GotoMenu(nullptr, back);
  Shell_PlayMenuEffect(kBackSound);
}

// --- Flow state ----------------------------------------------------------------------

void SaveGame_SetFlowKind(i32 kind) { sFlow.kind = kind; }
i32 SaveGame_GetFlowKind() { return sFlow.kind; }
void SaveGame_SelectRow(i32 row) { sFlow.row = row; }
// The row is resolved at each call, so after a rebuilt list the same row can give another save, or
// none.
const MemCardListEntry* SaveGame_GetSelected() { return SaveGame_GetListEntry(sFlow.row); }
void SaveGame_SetBackTarget(i32 menu) { sFlow.backTarget = menu; }
i32 SaveGame_GetBackTarget() { return sFlow.backTarget; }
i32 SaveGame_GetSavesCounted() { return sFlow.savesCounted; }
i32 SaveGame_GetDirsWalked() { return sFlow.dirsWalked; }
int SaveGame_IsSavingInProgress() { return sFlow.savingInProgress; }
// SaveGame_BeginSave raises this flag and the save steps do not lower it, so that is left to the
// caller.
void SaveGame_SetSavingInProgress(int flag) { sFlow.savingInProgress = flag != 0; }
int SaveGame_IsFlowAlertUp() { return sFlow.alert; }

// Forgets the list, the counts and a name waiting to be saved, but keeps the kind, the row, the
// back target and the unsaved-changes flag, which outlive a screen.
void SaveGame_ResetScreenState() {
  sFlow.listCount = 0;
  sFlow.listShown = false;
  std::memset(sFlow.list, 0, sizeof sFlow.list);
  sFlow.savesCounted = 0;
  sFlow.dirsWalked = 0;
  sFlow.alert = false;
  sFlow.moreWarned = false;
  sFlow.pendingName = nullptr;
}

// Resets the whole flow, including a write under way and the unsaved-changes flag; the scratch
// image keeps its bytes.
void SaveGame_ResetFlowState() { sFlow = SaveFlowState{}; }
