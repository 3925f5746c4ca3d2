// The state the save, load and delete flows and the save screens share.
#pragma once

#include "frontend/flash_symbol_ids.h"
#include "platform/types.h"
#include "save/cardformat.h"
#include "save/savegame.h"

// The dialog events the callbacks answer.
enum : int { SF_EV_OPEN = 0, SF_EV_FIRST = 1, SF_EV_FRAME = 2, SF_EV_CLOSE = 3, SF_EV_TEXT = 4 };
inline constexpr size_t SAVEFLOW_TEXT_BYTES = 256;
inline constexpr i32 SAVEFLOW_MIN_FRAMES = 45;
inline constexpr i32 SAVEFLOW_MIN_FRAMES_NO_SLOT = 60;
inline constexpr i32 SAVEFLOW_NAME_BYTES = CARD_SAVE_NAME_CHARS + 1;

// One instance: cleared at start-up, never saved.
struct SaveFlowState {
  i32 kind = SAVEKIND_EXHIBITION;      // the current flow's kind
  char name[SAVEFLOW_NAME_BYTES] = {};  // the kind letter and up to 7 typed
  char* pendingName = nullptr;          // the typed part while a new save waits
  i32 slot = 0;
  i32 row = -1;                         // the selected list row, -1 none
  MemCardListEntry list[CARD_SAVE_SLOTS] = {};
  i32 listCount = 0;
  bool listShown = false;               // a list is built (else no rows)
  i32 savesCounted = 0;
  i32 dirsWalked = 0;
  i32 backTarget = SYM_PreviousPage;
  bool limitAnswered = false;           // the last-free-save warning was closed
  bool moreWarned = false;              // the more-than-25 warning was shown
  bool savingInProgress = false;
  bool alert = false;
  // The working state of the save and the load.
  SaveChecksum sum = {SAVEGAME_CHECK_FROM, SAVEGAME_CRC_START};
  i32 minFrames = 0;
  bool writePending = false;
  bool writing = false;
  bool checksummed = false;
  u32 status = 0;
  bool started = false;
  bool done = false;
  bool loaded = false;
  u32 readSize = 0;
  // The save being overwritten (empty for a new save): its name and
  // whether the new save takes another name.
  char overwritten[SAVEFLOW_NAME_BYTES] = {};
  bool dirty = false;
};
SaveFlowState& SaveFlow();
// The flows' text callbacks of the card's label.
void SaveFlow_Label(char* out);
