// What the list views read of the save list and the other pages' own lists
// (their row counts and items); the season's news and games are
// season/season.h and season/schedule.h.
#pragma once

#include "platform/types.h"

// The saves found on the memory card.
i32 SaveList_GetCount();

// The award contenders page's award index (0-21) and league (0 National,
// 1 American): season/season_summary_screens.h.
i32 Info_GetAwardCursor();
i32 Info_GetAwardsLeague();

// Test control of the stand-in (removed with it).
void SaveList_StandInSetCount(i32 count);

// One save of the card's save list (row 0 up): its name, date text, size
// in KB and kind name; null where the list has no save.
struct SaveListEntry {
  char name[32];
  char date[65];  // 64 characters at most
  i32 sizeKb;
  const char* kindName;
};
const SaveListEntry* SaveList_GetEntry(i32 row);
// Test control of the stand-in: the saves the list holds (copied; null 0
// for none).
void SaveList_StandInSetEntries(const SaveListEntry* entries, i32 count);
