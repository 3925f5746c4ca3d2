// The front end's dispatcher: the host handler of the "ATTRACT" set, its
// chain of twenty game handlers, the menu sounds and the value stepper the
// set-up screens share.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

using ShellHandler = void* (*)(const ScreenMessage& message);

// One entry of a handler chain; a table ends with a null handler.
struct FrontEndHandlerChain {
  ShellHandler handler;
  const char* name;
};
inline constexpr u32 SHELL_CHAIN_ENTRIES = 21;
// The front-end chain in order, then its end record.
const FrontEndHandlerChain* Shell_GetFrontEndChain();
// Walks a chain: the first reply other than null.
void* Shell_WalkChain(const FrontEndHandlerChain* chain, const ScreenMessage& message);

// The host handler of the front end's screen set.
void* Shell_MenuEventDispatcher(const ScreenMessage& message);

// A menu effect: Sfx_Play (id, 0, 0, 2), its voice at full volume.
void Shell_PlayMenuEffect(i32 id);
// Tests: every menu effect played also goes to the observer (null stops).
void Shell_SetMenuEffectObserver(void (*observer)(i32 id));

// A validator: (value) -> negative to refuse it.
using ShellValueValidator = i32 (*)(i32 value);
// Steps a value by one within low .. high with the button's direction
// (leftButton, upButton and leftTrigger down, others up).
i32 Shell_StepValue(i32 value, i32 button, i32 low, i32 high, i32 wrap, ShellValueValidator validator);
// Shell_StepValue repeated until the team has a uniform of that variant.
i32 Shell_StepUniformVariant(i32 team, i32 value, i32 button, i32 low, i32 high, i32 wrap,
                             ShellValueValidator validator);

void* Shell_DrawCardPicture(const ScreenMessage& message);
// The background strips' offset (tests).
i32 Shell_GetStripOffset();
void Shell_SetStripOffset(i32 offset);

// The controller pages: the highlighted row and the row count.
i32 Shell_GetControllerRow();
i32 Shell_GetControllerRowCount();
