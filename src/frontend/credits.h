// The credits screen: pages of centred lines that slide in from the right,
// stay, fade out, and give way to the next page, for ever.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

inline constexpr u32 CREDITS_PAGES = 27;

enum : i32 {
  CREDITS_SLIDING = 1,
  CREDITS_HOLDING = 2,
  CREDITS_FADING = 3,
};

struct CreditsState {
  i32 page;
  i32 state;  // CREDITS_SLIDING, CREDITS_HOLDING or CREDITS_FADING
  i32 x;      // the slide position, pixels
  f32 timer;  // seconds
};
CreditsState* Credits_GetState();

// The page texts (lines separated by line feeds), ended by a null entry.
extern const char* const kCreditsPages[CREDITS_PAGES + 1];

void Credits_Start();
// One frame: -> 1 (the credits run until the screen is left).
i32 Credits_Step(f32 frameTime);
// The current page as positioned text, in the current font's advances,
// written into out (at most capacity bytes with its terminator).
void Credits_BuildPage(char* out, u32 capacity);
// The handler of Credits_Menu (asked by the main menus' handler).
void* Credits_MenuHandler(const ScreenMessage& message);
