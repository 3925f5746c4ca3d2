// The start of a pitch: the pitch's talk topic, the pitch notes' reset and
// snapshot, the pitcher-set lines and the announcer cue chooser.
#pragma once

#include "platform/types.h"

// 0 empty; 1 first only; 2 second only; 3 third only; 4 first and second;
// 5 first and third; 6 second and third; 7 loaded (the box score's bases).
i32 Comment_GetBaseState();
// The announcer cue for the situation, -1 none (always with the shipped
// one-entry lists).
i32 Comment_ChooseAnnouncerCue();

struct CueEntry {
  i32 key;
  i32 cue;
};
struct CueList {
  CueEntry* entries;  // ascending key order
  i32 count;
};
// null at or beyond the count.
const CueEntry* CueList_At(const CueList* list, i32 index);
i32 CueList_Count(const CueList* list);
// The cue of the entry with the key (binary search), -1 when absent.
i32 CueList_Find(const CueList* list, i32 key);
// <0, 0, >0 by key.
i32 CueList_CompareKeys(const CueEntry* a, const CueEntry* b);
