// The player editor's pages: the stats and appearance pages (option lists
// over the working copy), the rating pages (rows of record bytes with
// their ranges, the overall rows that move two ratings together), the
// pitch repertoire and its per-pitch rows, and the commit that writes the
// working copy back to the record being edited. The pages are answered by
// EditPlayer_MenuHandler (screens/screen_handlers.h); the created-player
// table, the editor state and the working copy are screens/createdplayers.h.
#pragma once

#include "platform/types.h"

inline constexpr char EDITPLAYER_LOSE_CHANGES_TEXT[] = "You will lose your changes.  Continue anyway?";

// The five pitch slots of a record: the kind byte (0-16, 255 empty) and the
// slot's control, movement and speed bytes.
struct EditPitchSlot {
  u16 kind, control, movement, speed;
};
inline constexpr i32 EDIT_PITCH_SLOTS = 5;
inline constexpr u8 EDIT_PITCH_NONE = 255;
inline constexpr EditPitchSlot EDIT_PITCH_SLOT_BYTES[EDIT_PITCH_SLOTS] = {
    {130, 136, 137, 135},  // slot 1 (the fastball)
    {200, 126, 127, 84},   // slot 2
    {131, 312, 311, 310},  // slot 3
    {125, 128, 129, 124},  // slot 4
    {138, 133, 134, 132},  // slot 5
};

// One row of a rating page: the record byte and its range. An overall row
// (offset EDIT_ROW_OVERALL) shows (first + 3 x second) / 4 of the two rows
// after it and moves both when stepped.
struct EditRatingRow {
  i16 offset;
  u8 minimum;
  u8 maximum;
};
inline constexpr i16 EDIT_ROW_OVERALL = -1;
inline constexpr i32 EDIT_RATING_MAX_ROWS = 17;

// The rating page on screen; rebuilt at each page's start, never saved.
struct EditRatingState {
  u16 menu;  // the rating page shown; 0 none
  EditRatingRow rows[EDIT_RATING_MAX_ROWS];
  i32 rowCount;
  i32 visibleRows;
  i32 cursor;    // within the visible window
  i32 firstRow;  // the first visible row
  // The overall row being stepped: the two ratings as real numbers, so the
  // real overall moves by exactly one a step; -1 when the cursor left it.
  i32 pairRow;
  f32 first;
  f32 second;
  f32 ratio;
};
const EditRatingState* EditPlayer_GetRatingState();
// The value a rating row shows (the overall for an overall row); -1 past
// the rows.
i32 EditPlayer_GetRatingValue(i32 row);
// The appearance code strings: the choice is the index of the stored
// letter (-1 for a letter not in the string).
i32 EditPlayer_ReadCode(const char* codes, i32 letter);
// A stored style index as the list shows it: the first index of its table
// that plays the same motion. Tables: 0 batting stance, 1 windup, 2 stretch.
i32 EditPlayer_ShownStyleIndex(i32 table, i32 index);
