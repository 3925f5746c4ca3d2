// The card's messages: the table of the save system's texts, the format
// question and its step, the start-up count of saves and the save screens'
// card alerts.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_menus.h"
#include "platform/memcard.h"
#include "save/card.h"
#include "save/memcard.h"
#include "sound/sound.h"

namespace {

// The dialog events the callbacks answer.
enum : int { EV_OPEN = 0, EV_FIRST = 1, EV_FRAME = 2, EV_CLOSE = 3, EV_TEXT = 4 };
// EV_TEXT carries no buffer size, so each callback bounds its write by this and the dialog's
// buffer must be at least this long.
constexpr size_t kTextBytes = 256;

// The number and variant together are the key. A text may be a printf format, so a change to its
// %s or %d must be matched wherever it is filled in.
struct CardTextRow {
  int number;   // CARDTEXT_*
  int variant;  // the row's texts in order
  const char* text;
};
// The wordings about the card are the console maker's required texts:
// spacing, both spellings of the card and the ">" characters as they are.
constexpr CardTextRow kTexts[] = {
    {1, 0, "The memory card(8MB)(for PlayStation>2) in %s was removed during use.  Load failed."},
    {2, 0, "The memory card(8MB)(for PlayStation>2) in %s was removed during use.  Save failed."},
    {3, 0, "The memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1 is unusable."},
    {4, 0, "There is no memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1."},
    {5, 0, "There is no memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1.  Some files require up to %d kb.  Do you wish to continue?"},
    {6, 0, "The memory card(8MB)(for PlayStation>2) inserted into %s is unformatted.  Do you wish to format this card?"},
    {7, 0, "Formatting memory card(8 MB)(For PlayStation>2) in %s.  %s"},
    {8, 0, "The memory card(8 MB)(For PlayStation>2) was removed during use.  Format Failed."},
    {9, 0, "There is less than %d kb available on the memory card(8MB)(for PlayStation>2) inserted into MEMORY CARD slot 1.  Some files require up to %d kb.  Do you wish to continue anyway?"},
    {10, 0, "Do not remove memory card(8MB)(for PlayStation>2), reset, or power off."},
    {11, 0, "Saving %s to memory card(8MB)(for PlayStation>2) in %s.  %s"},
    {12, 0, "The memory card(8MB)(for PlayStation>2) in MEMORY CARD slot 1 has insufficient space to save user data.  You need %d kb free to save user data.  Do you wish to continue without saving?"},
    {13, 0, "Data cannot be saved because a memory card (8MB) (for PlayStation>2) is not inserted.  Do you want to continue the game without saving?"},
    {14, 0, "Saving"},
    {14, 1, "Loading"},
    {15, 0, "Loading.  %s"},
    {15, 1, "Loading saved settings.  %s"},
    {16, 0, "Save completed successfully."},
    {16, 1, "Autosave completed successfully."},
    {16, 2, "Load completed successfully."},
    {16, 3, "Saved settings loaded successfully."},
    {17, 0, "Format failed."},
    {17, 1, "Format Successful."},
    {18, 0, "There is insufficient space.  Up to %d kb are needed to save this data."},
    {19, 0, "Damaged save type not supported."},
    {19, 1, "That name already exists.  Please enter another."},
    {20, 0, "More Than 25 save files exist.  Not all files may be visible."},
    {21, 0, "All save game slots (25) are used.  You may not save a game until one is deleted."},
    {22, 0, "Save all Settings, User Records and Data?\nNOTE: This will overwrite your current Settings, User Records and Data."},
    {23, 0, "An autosave file has been found. Would you like to load the autosave?\nNote: All unsaved Settings, User Records and Data will be lost!"},
    {24, 0, "Do you wish to restore your custom audio settings?"},
    {25, 0, "If you exit without saving, your downloaded roster will be lost!  Are you sure?"},
    {26, 0, "Load the %s?  You will lose any unsaved roster."},
    {26, 1, "Load the %s game?  You will lose any unsaved roster."},
    {27, 0, "Do you wish to delete %s?"},
};
// 27 first variants plus eight further ones: three for text 16 and one each for 14, 15, 17, 19 and
// 26. Adding or removing a row means changing the assert below.
constexpr int kTextRows = sizeof kTexts / sizeof kTexts[0];
static_assert(kTextRows == 35, "27 texts, eight of them with more than one variant");
static_assert(CARDTEXT_COUNT == 27);

// The flags of the card's messages: cleared at start-up; never saved.
struct CardTextState {
  // Set by SaveGame_AskFormat. It decides where a "no" leads and whether the end of the format
  // goes on with the autosave.
  int formatFrom = CARDFORMAT_FROM_CHECK;
  int formatSlot = 0;
  // True from EV_FIRST until the frame that sees the format end; only in between is the card
  // polled.
  bool formatStarted = false;
  bool formatResult = false;
  // Becomes 1 when the format is over, whether it worked or not; formatResult holds the outcome.
  i32 formatDone = 0;
  bool alertUp = false;
  i32 cardStatus = MEMCARD_ROOM_ALL;
};
CardTextState sTexts;

// Slots count from 0 here, so slot 0 is the one the player reads as "MEMORY CARD slot 1".
void Label(char* out) { MemCard_GetSlotLabel(0, out); }

// Only for texts whose single placeholder is one %s, since the label is the only argument passed.
void FillWithLabel(char* text, int number) {
  char label[MEMCARD_LABEL_BYTES];
  Label(label);
  std::snprintf(text, kTextBytes, SaveGame_CardText(number), label);
}

// Closing the message also leaves the load menu, where an unformatted card has nothing to list; on
// other screens the player stays put.
int FormatFailedAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_FORMAT_RESULTS, 0));
  if (event == EV_CLOSE) {
    sTexts.alertUp = false;
    if (Screen_GetCurrentMenu() == SYM_Load_Menu) Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

int FormatRemovedAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_FORMAT_REMOVED));
  if (event == EV_CLOSE) sTexts.alertUp = false;
  return 0;
}

// When the autosave asked for the format, closing this message resumes that flow with the autosave
// offer.
int FormatSuccessAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_FORMAT_RESULTS, 1));
  if (event == EV_CLOSE) {
    sTexts.alertUp = false;
    if (sTexts.formatFrom == CARDFORMAT_FROM_AUTOSAVE) SaveGame_OfferAutosave();
  }
  return 0;
}

// The scan is reported done at the close and not before, so it counts as running while the message
// is up.
int CountAnswer(int event, int, char* text) {
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_ALL_SLOTS_USED));
  if (event == EV_CLOSE) Shell_SetCardScanDone(1);
  return 0;
}

// The alert counts as up from open to close, and closing it returns to the previous page.
int NoCardAnswer(int event, int, char* text) {
  if (event == EV_OPEN) sTexts.alertUp = true;
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_NO_CARD));
  if (event == EV_CLOSE) {
    sTexts.alertUp = false;
    sTexts.cardStatus = MEMCARD_NO_CARD;
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

// Slot 1 is the only slot: the close looks at the card again, and the save
// list, rebuilt by its screen, shows the alert again while it stays unusable.
int UnusableAnswer(int event, int, char* text) {
  if (event == EV_OPEN) sTexts.alertUp = true;
  if (event == EV_TEXT && text) std::snprintf(text, kTextBytes, "%s", SaveGame_CardText(CARDTEXT_UNUSABLE));
  if (event == EV_CLOSE) {
    sTexts.alertUp = false;
    MemCard_Poll(1);
  }
  return 0;
}

}  // namespace

// Looks the pair up by a linear search and gives null for a pair not in the table. Callers hand
// the result straight to snprintf, so they must ask only for pairs that exist. Placeholders come
// back unfilled.
const char* SaveGame_CardText(int n, int variant) {
  for (const CardTextRow& row : kTexts)
    if (row.number == n && row.variant == variant) return row.text;
  return nullptr;
}

// --- Format ------------------------------------------------------------------------

int MemCard_StartFormat(int slot, i32* result) {
  // Stays busy until MemCard_PollFormat sees the end, so a started format must be polled until
  // then.
  MemCard_SetBusy(1);
  if (result) *result = 0;
  McCard_FormatStart(slot, 0);
  return 1;
}

// Returns 1 both while the format runs and when it has succeeded, so the caller must look at
// *result to tell them apart. Running gives 1 with *result untouched; an end with rc 0 gives 1 and
// *result 1; an end with any other rc gives 0 and *result 1.
int MemCard_PollFormat(i32* result) {
  i32 rc = 0;
  if (McCard_FormatPoll(&rc)) return 1;
  if (result) *result = 1;
  MemCard_SetBusy(0);
  return rc == 0 ? 1 : 0;
}

// The origin is stored before the dialog opens because the callback gets no other word of who
// asked.
void SaveGame_AskFormat(int from) {
  sTexts.formatFrom = from;
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, SaveGame_FormatQuestionAnswer);
}

int SaveGame_FormatQuestionAnswer(int event, int value, char* text) {
  if (event == EV_TEXT && text) FillWithLabel(text, CARDTEXT_FORMAT_QUESTION);
  // If the card is pulled while the question is up, there is nothing left to format and the
  // question is dropped. A question from the autosave stays up and waits for its answer.
  if (event == EV_FRAME && sTexts.formatFrom != CARDFORMAT_FROM_AUTOSAVE && MemCard_CheckSpace() == MEMCARD_NO_CARD) {
    DMV_AbortDialog();
    return 0;
  }
  if (event != EV_CLOSE) return 0;
  // 1 is "yes" and starts the format dialog. Any other answer goes back by origin: the start-up
  // check runs again, a screen drops its unsaved mark and returns to the previous page, and the
  // autosave is switched off.
  if (value == 1) {
    sTexts.formatSlot = 0;
    DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, SaveGame_FormatStep);
  } else if (sTexts.formatFrom == CARDFORMAT_FROM_CHECK) {
    SaveGame_StartupCardCheck();
  } else if (sTexts.formatFrom == CARDFORMAT_FROM_SCREEN) {
    SaveGame_ClearDirty();
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  } else {
    SaveGame_SetAutosaveOn(0);
  }
  return 0;
}

// Runs the format over the dialog's events: open resets the flags, the first event starts the
// format, and each frame polls it until it ends and one of three result dialogs takes over.
int SaveGame_FormatStep(int event, int, char* text) {
  switch (event) {
    case EV_OPEN:
      sTexts.formatStarted = false;
      sTexts.formatResult = false;
      break;
    case EV_FIRST:
      sTexts.formatStarted = true;
      MemCard_StartFormat(sTexts.formatSlot, &sTexts.formatDone);
      break;
    case EV_FRAME: {
      // Skips frames before the start and after the end, so the result dialog is shown once.
      if (!sTexts.formatStarted) break;
      // Advances the sound by one frame's time while this step runs.
      Audio_Update(1.0f / 60.0f);
      // The poll sets this to 1 at the end and never clears it, so it is zeroed before each poll.
      sTexts.formatDone = 0;
      const int ok = MemCard_PollFormat(&sTexts.formatDone);
      if (!sTexts.formatDone) break;
      sTexts.formatStarted = false;
      sTexts.formatResult = ok != 0;
      if (ok) {
        // The result is told apart in order: success first, then a failure with no card left in
        // the slot, which means it was removed, then any other failure. Both failures switch the
        // autosave off if it had asked.
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, FormatSuccessAnswer);
      } else if (MemCard_CheckSpace() == MEMCARD_NO_CARD) {
        if (sTexts.formatFrom == CARDFORMAT_FROM_AUTOSAVE) SaveGame_SetAutosaveOn(0);
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, FormatRemovedAnswer);
      } else {
        if (sTexts.formatFrom == CARDFORMAT_FROM_AUTOSAVE) SaveGame_SetAutosaveOn(0);
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, FormatFailedAnswer);
      }
      break;
    }
    case EV_TEXT:
      if (text) {
        char label[MEMCARD_LABEL_BYTES];
        Label(label);
        // The formatting text has two %s, first the slot's label and then the warning, so the
        // argument order matters.
        std::snprintf(text, kTextBytes, SaveGame_CardText(CARDTEXT_FORMATTING), label,
                      SaveGame_CardText(CARDTEXT_DO_NOT_REMOVE));
      }
      break;
    default:
      break;
  }
  return 0;
}

int SaveGame_FormatStarted() { return sTexts.formatStarted; }
int SaveGame_FormatResult() { return sTexts.formatResult; }

// --- The start-up count and the alerts --------------------------------------------------

void SaveGame_CountSavesAtStartup() {
  // Nothing has looked at the card since start-up: a forced poll finds it,
  // so the listing sees the card in the slot now.
  MemCard_Poll(1);
  int count = 0;
  MemCardListEntry e;
  // Stops at 26, one more than the save lists hold, so a full card is not read to its end. A
  // handle of 0 or less means there is nothing to list.
  for (int h = MemCard_ListFirst(0, &e); h > 0 && count < CARD_COUNT_LIMIT;) {
    Audio_Update(1.0f / 60.0f);
    // The listing can hold directories that are not saves of this game; those take up no slot.
    if (SaveGame_IsOwnSave(e.name)) ++count;
    if (!MemCard_ListNext(h, &e)) break;
  }
  // Ends the listing on every way out of the loop, also when the limit cut it short or nothing was
  // found.
  MemCard_ListEnd(1);
  // With 24 saves one slot is free and the scan ends silently; with 25 or more the message comes
  // first and CountAnswer ends the scan.
  if (count < CARD_SAVE_SLOTS) {
    Shell_SetCardScanDone(1);
    return;
  }
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, CountAnswer);
}

void SaveGame_ShowNoCardAlert() { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, NoCardAnswer); }
void SaveGame_ShowUnusableCardAlert() { DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, UnusableAnswer); }
// Only the no-card and unusable-card alerts raise this flag; the format's result dialogs just
// clear it.
int SaveGame_IsAlertUp() { return sTexts.alertUp; }
