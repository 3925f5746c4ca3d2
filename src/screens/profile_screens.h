// The user records' pages (Profile_ScreenHandler in screens/screen_handlers.h):
// the keyboard's name check, the zone colours of the tendency grid and what
// the tests read of the screen's state.
#pragma once

#include "platform/types.h"

inline constexpr char PROFILE_NAME_EXISTS_TEXT[] = "That name already exists.  Please enter another.";

// 1 when a profile in use (1 to N, free slots skipped) has exactly that name.
i32 Profile_NameExists(const char* name);
// The keyboard's validator: a name another profile in use has (the one
// being renamed skipped) is refused with a dialog and the keyboard stays;
// otherwise it is accepted and the screen remembers a change.
i32 Profile_ValidateNewName(char* text, i32 firstCharacter);
// A zone's colour on the tendency grid (red, green, blue, alpha): grey with
// alpha 60 for a zone without plate appearances; else alpha 60 + 15 per
// plate appearance (at most 255) and the zone's average against the
// overall one (held to 100-350, reversed on the pitching page): red when
// better, blue when worse, full at 25 points.
void Profile_ZoneColour(i32 plateAppearances, i32 zoneAverage, i32 overallAverage, i32 batting, u8 rgba[4]);

// Tests: the name the keyboard edits and the changed flag.
const char* Profile_GetNameBuffer();
i32 Profile_HasUnsavedChanges();
