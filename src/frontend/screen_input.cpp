// Menu input: the focused button and its moves to the nearest button, the
// confirm, back and help keys, the button and stick events with their
// repeats, and which controller may act on a screen.
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/screen_pads.h"
#include "input/pad.h"

namespace {

// A null screen means the current one. The result can still be null when there is no current
// screen, so callers test it before use.
FlashScreen* Resolve(FlashScreen* screen) { return screen ? screen : Screen_GetCurrent(); }

// The one pending focus name, shared by all screens; never saved.
u16 sPendingFocus = 0;

constexpr u16 kFirstPadSymbol = SYM_XButton;  // 28
constexpr u16 kLastPadSymbol = SYM_rightThumb;  // 42

// The PadSlot button each pad symbol 28-42 reads.
constexpr i32 kSymbolButton[SCREEN_REPEAT_BUTTONS] = {
    PAD_BUTTON_SQUARE,   PAD_BUTTON_START, PAD_BUTTON_TRIANGLE, PAD_BUTTON_CIRCLE, PAD_BUTTON_CROSS,
    PAD_BUTTON_UP,       PAD_BUTTON_DOWN,  PAD_BUTTON_LEFT,     PAD_BUTTON_RIGHT,  PAD_BUTTON_L1,
    PAD_BUTTON_R1,       PAD_BUTTON_L2,    PAD_BUTTON_R2,       PAD_BUTTON_L3,     PAD_BUTTON_R3,
};

constexpr f32 kFirstRepeat = 0.5f;
constexpr f32 kRepeat = 0.1f;
constexpr f32 kLockout = 0.1f;
constexpr f32 kStickFirst = 9.0f;
constexpr f32 kStickRepeat = 3.0f;
// Scores must stay below this, so a button exactly in line with the focused one is reachable only
// when it is less than 480 away.
constexpr f32 kNearLimit = 230400.0f;  // 480 squared
constexpr f32 kWrap = 480.0f;
constexpr u16 kKeyA = 0xC200, kKeyB = 0xC400, kKeyC = 0xC600;
constexpr u8 kOnlineGameMode = 6;

bool ValidPad(i32 pad) { return pad >= 1 && pad <= static_cast<i32>(SCREEN_PADS); }

// Pads are numbered from 1 here, while slots count from 0. A null result means the pad has no
// slot, and PadTest reads that as not pressed.
const PadInput* Input(i32 pad) {
  const PadSlot* slot = Pad_GetSlot(pad - 1);
  return slot ? &slot->current : nullptr;
}

bool PadTest(i32 pad, i32 button, bool wentDown) {
  const PadInput* in = Input(pad);
  if (!in || button < 0 || button >= PAD_BUTTON_COUNT) return false;
  return (wentDown ? in->pressed[button] : in->held[button]) != 0;
}

bool Connected(i32 pad) { return Pad_IsConnected(pad - 1) != 0; }

// The values 0 and 100 let any pad act. Any other value admits just the pad it names.
bool MayAct(const FlashScreen* s, i32 pad) {
  return s->controllingPad == 0 || s->controllingPad == 100 || s->controllingPad == pad;
}

// The holder test matters to callers: PlaceX and PlaceY read the holder without checking it, so a
// candidate has to pass here first.
bool IsButton(const FlashSprite* sp) {
  return sp->character != -1 && (sp->flags & SPRITE_BUTTON) && (sp->flags & SPRITE_HAS_HIT_AREA) && sp->holder;
}

f32 PlaceX(const FlashSprite* sp) { return sp->holder->matrix.m[6]; }
f32 PlaceY(const FlashSprite* sp) { return sp->holder->matrix.m[7]; }

// In an online game, two or more pads pressing a confirm in one step.
bool TwoConfirms() {
  const u8* record = Pregame_GetSettings();
  if (!record || record[1] != kOnlineGameMode) return false;
  // Pads are counted, not keys: one pad pressing Start and Cross together adds 1, which is not
  // enough to block the confirm.
  i32 pads = 0;
  for (i32 pad = 1; pad <= static_cast<i32>(SCREEN_PADS); ++pad)
    if (Connected(pad) && (PadTest(pad, PAD_BUTTON_START, true) || PadTest(pad, PAD_BUTTON_CROSS, true))) ++pads;
  return pads >= 2;
}

// The button state change -> its condition; 0 when the pair is none.
u16 Condition(u16 from, u16 to) {
  // An unchanged state matches none of these pairs, so asking for OVER on a button that is already
  // OVER gives 0 and runs no actions.
  if (from == BUTTON_STATE_UP && to == BUTTON_STATE_OVER) return 0x0001;
  if ((from == BUTTON_STATE_UP || from == BUTTON_STATE_OVER) && to == BUTTON_STATE_DOWN) return 0x0004;
  if ((from == BUTTON_STATE_OVER || from == BUTTON_STATE_DOWN) && to == BUTTON_STATE_UP) return 0x0002;
  if (from == BUTTON_STATE_DOWN && to == BUTTON_STATE_OVER) return 0x0008;
  return 0;
}

FlashSprite* FindButtonByName(FlashScreen* s, u16 name) {
  // Name 0 stands for no name. Without this test the search would return the first button whose
  // holder is unnamed.
  if (!name) return nullptr;
  for (FlashSprite* sp = s->sprites; sp; sp = sp->next)
    if ((sp->flags & SPRITE_BUTTON) && sp->holder && sp->holder->name == name) return sp;
  return nullptr;
}

}  // namespace

// ---- Button states and focus -----------------------------------------------------------

i32 Flash_SetButtonState(FlashSprite* button, u16 state) {
  if (!button) return 0;
  // The change is measured from the last requested state. State and condition are both stored
  // before the actions run, because the call receives nothing but the button.
  const u16 condition = Condition(button->requestedState, state);
  if (!condition) return 0;
  button->requestedState = state;
  button->pendingCondition = condition;
  return Flash_RunButtonActions(button);
}

void Screen_FocusButton(FlashScreen* screen, FlashSprite* button, i32 force) {
  FlashScreen* s = Resolve(screen);
  // Without force, a focus that is already set stays. Forced callers move it.
  if (!s || !button || (!force && s->focusedButton)) return;
  FlashSprite* old = s->focusedButton;
  // The old button goes UP before the new one goes OVER, so its leaving actions run first, while
  // it is still the focused button. Focusing the same button again skips this.
  if (old && old != button) Flash_SetButtonState(old, BUTTON_STATE_UP);
  s->focusedButton = button;
  Flash_SetButtonState(button, BUTTON_STATE_OVER);
  const u16 name = button->holder ? button->holder->name : 0;
  Screen_Log("focus %s", Screen_LogName(s, name));
}

void Screen_ReleaseFocus(FlashScreen* screen, FlashSprite* button) {
  FlashScreen* s = Resolve(screen);
  // A null button releases whatever has the focus. A given button is released only if it is the
  // focused one.
  if (!s || !s->focusedButton || (button && button != s->focusedButton)) return;
  FlashSprite* old = s->focusedButton;
  // Cleared before the state change, so actions run by the UP change already find no focused
  // button.
  s->focusedButton = nullptr;
  Flash_SetButtonState(old, BUTTON_STATE_UP);
}

i32 Screen_FocusButtonByName(FlashScreen* screen, u16 name) {
  FlashScreen* s = Resolve(screen);
  FlashSprite* b = s ? FindButtonByName(s, name) : nullptr;
  if (!b) return 0;
  Screen_FocusButton(s, b, 1);
  return 1;
}

// The name waits until Screen_ProcessMenuInput finds a button that bears it, so it can be set
// before that button is on the display list. Setting 0 cancels it.
void Screen_SetPendingFocus(FlashScreen*, u16 name) { sPendingFocus = name; }
u16 Screen_GetPendingFocus() { return sPendingFocus; }

u16 Screen_GetFocusedButtonName(FlashScreen* screen) {
  const FlashScreen* s = Resolve(screen);
  return s && s->focusedButton && s->focusedButton->holder ? s->focusedButton->holder->name : 0;
}

i32 Screen_SetButtonStateByName(FlashScreen* screen, u16 name, u16 state) {
  FlashScreen* s = Resolve(screen);
  return s ? Flash_SetButtonState(FindButtonByName(s, name), state) : 0;
}

i32 Screen_RunKeyCondition(FlashScreen* screen, u16 condition) {
  FlashScreen* s = Resolve(screen);
  if (!s) return 0;
  // Taken first: an action may change the display lists.
  FlashSprite* buttons[FLASH_SPRITE_POOL];
  u32 count = 0;
  for (FlashSprite* sp = s->sprites; sp && count < FLASH_SPRITE_POOL; sp = sp->next)
    if (sp->flags & SPRITE_BUTTON) buttons[count++] = sp;
  i32 ran = 0;
  for (u32 i = 0; i < count; ++i) {
    FlashSprite* b = buttons[i];
    // An action run earlier in this loop may have freed or reused a sprite in the saved list, so
    // each one is checked again.
    if (b->character == -1 || !(b->flags & SPRITE_BUTTON)) continue;
    b->pendingCondition = condition;
    // All buttons get the condition, even after one has run an action. The result is nonzero if
    // any of them returned nonzero.
    ran |= Flash_RunButtonActions(b);
  }
  return ran;
}

void Screen_SuppressHeldConfirm(FlashScreen* screen) {
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  for (auto& pad : s->buttonRepeat) {
    // A nonzero countdown makes a held key look like an old press, and this one is too long to
    // reach a repeat. Letting go sets it back to 0 in Screen_TestButtonSymbol, so the next press
    // counts as new.
    pad[SYM_SButton - kFirstPadSymbol].countdown = 100000.0f;
    pad[SYM_AButton - kFirstPadSymbol].countdown = 100000.0f;
  }
}

FlashSprite* Screen_FindNearestButton(FlashScreen* screen, FlashSprite* from, u16 direction) {
  FlashScreen* s = Resolve(screen);
  if (!s || !from || !from->holder) return nullptr;
  const f32 fx = PlaceX(from), fy = PlaceY(from);
  FlashSprite* best = nullptr;
  // The score weighs the sideways offset three times. Going up from (100,200), a button at
  // (100,100) scores 10000, while one at (150,140) scores 3*2500 + 3600 = 11100. The first wins
  // although the second is closer.
  f32 bestScore = kNearLimit;
  for (FlashSprite* sp = s->sprites; sp; sp = sp->next) {
    if (sp == from || !IsButton(sp)) continue;
    const f32 dx = PlaceX(sp) - fx;
    // Y grows downwards, so a positive value means the candidate lies above.
    f32 up = fy - PlaceY(sp);
    f32 score;
    switch (direction) {
      case SYM_upButton:
        // Up and down wrap around the screen height. From y 40, a button at y 400 gives -360,
        // which becomes 120 above. Left and right do not wrap. A button at the same height stays
        // at 0 and is rejected.
        if (up < 0.0f) up += kWrap;
        // Only candidates within 45 degrees of the direction count; the sideways offset may equal
        // the distance along it but not exceed it.
        if (!(up > 0.0f && dx * dx <= up * up)) continue;
        score = 3.0f * dx * dx + up * up;
        break;
      case SYM_downButton:
        if (up > 0.0f) up -= kWrap;
        if (!(up < 0.0f && dx * dx <= up * up)) continue;
        score = 3.0f * dx * dx + up * up;
        break;
      case SYM_rightButton:
        if (!(dx > 0.0f && dx * dx >= up * up)) continue;
        score = dx * dx + 3.0f * up * up;
        break;
      case SYM_leftButton:
        if (!(dx < 0.0f && dx * dx >= up * up)) continue;
        score = dx * dx + 3.0f * up * up;
        break;
      default:
        return nullptr;
    }
    // On equal scores the button earlier in the display list is kept.
    if (score < bestScore) {
      bestScore = score;
      best = sp;
    }
  }
  return best;
}

// ---- Pads ------------------------------------------------------------------------------

void Screen_SetControllingPad(FlashScreen* screen, i32 pad) {
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  // The values 0 and 100 are taken at any time, but a pad number only while no pad is in control.
  // The first pad to claim the screen keeps it until the value is reset.
  if (pad == 0 || pad == 100)
    s->controllingPad = pad;
  else if (ValidPad(pad) && !ValidPad(s->controllingPad))
    s->controllingPad = pad;
}

i32 Screen_GetControllingPad(FlashScreen* screen) {
  FlashScreen* s = Resolve(screen);
  if (!s) return 0;
  // Reading also updates: a controlling pad that has been unplugged is dropped here, which opens
  // the screen to the next pad that claims it.
  if (ValidPad(s->controllingPad) && !Connected(s->controllingPad)) s->controllingPad = 0;
  return s->controllingPad;
}

i32 Screen_GetActivePad() {
  const FlashScreen* s = Screen_GetCurrent();
  return s ? s->lastActingPad : 0;
}

void Screen_SetActivePad(i32 pad) {
  FlashScreen* s = Screen_GetCurrent();
  if (s && pad) s->lastActingPad = pad;
}

i32 Screen_GetActivePadIndex(void* screen) {
  const FlashScreen* s = Resolve(static_cast<FlashScreen*>(screen));
  // The claiming pad is stored from 1 and returned from 0, with -1 for none.
  return s && s->claimingPad ? s->claimingPad - 1 : -1;
}

i32 Screen_TestPadButton(FlashScreen* screen, i32 pad, i32 claim, i32 button, i32 wentDown) {
  FlashScreen* s = Resolve(screen);
  if (!s) return 0;
  // A claim needs a fresh press, so a button that was already held cannot claim the screen even if
  // wentDown is 0.
  const bool down = claim || wentDown;
  // 99 stands for the controlling pad. If that is 0 or 100, the search below covers all pads and
  // the lowest number wins.
  if (pad == 99) pad = s->controllingPad;
  i32 found = 0;
  if (pad == 0 || pad == 100) {
    for (i32 p = 1; p <= static_cast<i32>(SCREEN_PADS) && !found; ++p)
      if (PadTest(p, button, down)) found = p;
  } else if (ValidPad(pad) && PadTest(pad, button, down)) {
    found = pad;
  }
  if (claim && found) {
    // Only an open screen (0) gets a controlling pad from a claim. With 100 the claim is recorded,
    // but every pad may go on acting.
    if (pad == 0) Screen_SetControllingPad(s, found);
    s->claimingPad = found;
  }
  if (found) Screen_SetActivePad(found);
  return found;
}

i32 Screen_TestButtonSymbol(FlashScreen* screen, i32 pad, u16 symbol) {
  FlashScreen* s = Resolve(screen);
  if (!s || !ValidPad(pad) || symbol < kFirstPadSymbol || symbol > kLastPadSymbol) return 0;
  const u32 index = symbol - kFirstPadSymbol;
  // This symbol reacts to the moment of the press and does not repeat. The others are read as
  // held, so that the countdown below can repeat them.
  const bool once = symbol == SYM_YButton;
  const bool pressed = Screen_TestPadButton(s, pad, once, kSymbolButton[index], once) != 0;
  auto& repeats = s->buttonRepeat[pad - 1];
  FlashScreen::ButtonRepeat& r = repeats[index];
  // While locked out, the symbol reports nothing and its countdown stands still, even if the
  // button is down.
  if (r.lockout > 0.0f) {
    r.lockout -= s->frameTime;
    return 0;
  }
  if (!pressed) {
    // Zero marks the button as released, so the next time it is down it counts as a new press.
    r.countdown = 0.0f;
    return 0;
  }
  if (r.countdown == 0.0f) {
    // A new press locks its rivals out for a moment.
    auto lock = [&](u16 other) {
      if (other != symbol) repeats[other - kFirstPadSymbol].lockout = kLockout;
    };
    if (symbol >= SYM_upButton && symbol <= SYM_rightButton) {
      for (u16 d = SYM_upButton; d <= SYM_rightButton; ++d) lock(d);
    } else if (symbol == SYM_leftTrigger || symbol == SYM_rightTrigger) {
      lock(SYM_leftTrigger);
      lock(SYM_rightTrigger);
    } else if (symbol == SYM_blackButton || symbol == SYM_whiteButton) {
      lock(SYM_blackButton);
      lock(SYM_whiteButton);
    }
    // The first press on an open screen gives its pad control, and MayAct then turns the other
    // pads away.
    if (s->controllingPad == 0) Screen_SetControllingPad(s, pad);
    r.countdown = kFirstRepeat;
    return pad;
  }
  if (once) return pad;  // a new press each time it went down
  r.countdown -= s->frameTime;
  if (r.countdown <= 0.0f) {
    // Adding instead of setting keeps the overshoot: -0.02 becomes 0.08, so the average rate
    // holds. A held button reports at once, after 0.5, then every 0.1.
    r.countdown += kRepeat;
    return pad;
  }
  return 0;
}

i32 Screen_GetPadAnalog(FlashScreen* screen, i32 pad, f32* x, f32* y, i32 check) {
  FlashScreen* s = Resolve(screen);
  *x = 0.0f;
  *y = 0.0f;
  // Both outputs are already zero here, so a caller that ignores the result reads a centred stick.
  if (!s || !ValidPad(pad) || !Connected(pad) || !MayAct(s, pad)) return 0;
  const PadSlot* slot = Pad_GetSlot(pad - 1);
  if (!slot || slot->shared[6] != 0) return 0;  // word 7: the menus' stick is blocked
  if (check && Screen_QueryInt(s, SYM_noAnalogEnquiry, s->currentMenu, pad) != 0) return 0;
  *x = slot->current.analog[PAD_ANALOG_LX];
  *y = slot->current.analog[PAD_ANALOG_LY];
  return 1;
}

u16 Screen_ReadStickDirection(FlashScreen* screen, i32 pad) {
  FlashScreen* s = Resolve(screen);
  if (!s || !ValidPad(pad)) return 0;
  Screen_SetActivePad(pad);
  FlashScreen::StickRepeat& st = s->stickRepeat[pad - 1];
  f32 x, y;
  if (!Screen_GetPadAnalog(s, pad, &x, &y, 0)) {
    st = FlashScreen::StickRepeat{};
    return 0;
  }
  const f32 ax = x < 0.0f ? -x : x, ay = y < 0.0f ? -y : y;
  u16 direction;
  f32 magnitude;
  // The stronger axis decides. On an exact tie the vertical one wins.
  if (ax > ay) {
    direction = x > 0.0f ? SYM_rightButton : SYM_leftButton;
    magnitude = ax;
  } else {
    direction = y < 0.0f ? SYM_upButton : SYM_downButton;
    magnitude = ay;
  }
  const f32 excess = magnitude - 0.5f;
  if (excess < 0.0f) {
    st = FlashScreen::StickRepeat{};
    return 0;
  }
  // A new direction clears the countdown, so it reports at once instead of waiting out the old
  // repeat.
  if (direction != st.direction) {
    st.direction = direction;
    st.countdown = 0.0f;
  }
  if (st.countdown == 0.0f) {
    st.countdown = kStickFirst;
    return direction;
  }
  // This counts calls, not time, and a harder push repeats faster. At magnitude 1.0 each call
  // takes off 0.5: the first repeat comes after 18 calls, later ones after 6. At 0.75 those are 36
  // and 12.
  st.countdown -= excess;
  if (st.countdown <= 0.0f) {
    st.countdown += kStickRepeat;
    return direction;
  }
  return 0;
}

u16 Screen_DispatchInput(FlashScreen* screen, u16 object) {
  FlashScreen* s = Resolve(screen);
  if (!s) return 0;
  const bool twoConfirms = TwoConfirms();
  u16 first = 0;
  for (i32 pad = 1; pad <= static_cast<i32>(SCREEN_PADS); ++pad) {
    if (!Connected(pad) || !MayAct(s, pad)) continue;
    // Every event is sent to the screen, but just the first is returned. The stick is read before
    // the buttons, so its direction wins over a button of the same pad.
    if (const u16 direction = Screen_ReadStickDirection(s, pad)) {
      Screen_QueryInt(s, direction, object, pad);
      if (!first) first = direction;
    }
    for (u16 symbol = kFirstPadSymbol; symbol <= kLastPadSymbol; ++symbol) {
      if (!Screen_TestButtonSymbol(s, pad, symbol)) continue;
      // The skip comes after the test so that the repeat state still advances. Otherwise a blocked
      // confirm that stays held would later count as a new press.
      if (twoConfirms && (symbol == SYM_AButton || symbol == SYM_SButton)) continue;
      Screen_QueryInt(s, symbol, object, pad);
      if (!first) first = symbol;
    }
  }
  return first;
}

// ---- The step -------------------------------------------------------------------------

void Screen_ProcessMenuInput(FlashScreen* screen) {
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  // While a name is pending, no default button is chosen, so the focus does not land on the top
  // button first.
  if (sPendingFocus) {
    if (Screen_FocusButtonByName(s, sPendingFocus)) sPendingFocus = 0;
  } else if (!s->focusedButton) {
    FlashSprite* top = nullptr;
    for (FlashSprite* sp = s->sprites; sp; sp = sp->next)
      if (IsButton(sp) && (!top || PlaceY(sp) < PlaceY(top))) top = sp;
    if (top) Screen_FocusButton(s, top, 0);
  }
  // Focus is settled even during a transition, but keys are not read until it ends.
  if (s->transitionBusy) return;
  const bool twoConfirms = TwoConfirms();
  const bool startDown = !twoConfirms && Screen_TestPadButton(s, 99, 1, PAD_BUTTON_START, 1);
  // Start goes first: when it is pressed, Cross is not tested in this step.
  const bool crossDown = !twoConfirms && !startDown && Screen_TestPadButton(s, 99, 1, PAD_BUTTON_CROSS, 1);
  if (FlashSprite* focused = s->focusedButton) {
    const bool pressed = startDown || crossDown;
    // A press is true only in the step the key went down. The button goes DOWN then and returns to
    // OVER in a later step without a press, even if the key is still held. When an action ran, the
    // step ends, since the menu may have changed.
    if (pressed && focused->requestedState != BUTTON_STATE_DOWN) {
      if (Flash_SetButtonState(focused, BUTTON_STATE_DOWN)) return;
    } else if (!pressed && focused->requestedState == BUTTON_STATE_DOWN) {
      if (Flash_SetButtonState(focused, BUTTON_STATE_OVER)) return;
    }
  } else if (startDown) {
    Screen_RunKeyCondition(s, kKeyA);
    return;
  } else if (crossDown) {
    // Without a focused button, Cross tries its own key condition and falls back to the one Start
    // uses when nothing ran.
    if (!Screen_RunKeyCondition(s, kKeyC)) Screen_RunKeyCondition(s, kKeyA);
    return;
  }
  if (Screen_TestPadButton(s, 99, 1, PAD_BUTTON_TRIANGLE, 1) && Screen_RunKeyCondition(s, kKeyB)) return;
  // A negative answer means the help key was not used, and the step goes on to the general events.
  if (Screen_TestPadButton(s, 99, 1, PAD_BUTTON_CIRCLE, 1) &&
      Screen_QueryInt(s, SYM_HelpButton, s->currentMenu, 0) >= 0)
    return;
  const u16 first = Screen_DispatchInput(s, s->currentMenu);
  // Read again, because the events just sent may have moved or released the focus.
  FlashSprite* focused = s->focusedButton;
  if (!focused || first < SYM_upButton || first > SYM_rightButton) return;
  FlashSprite* next = Screen_FindNearestButton(s, focused, first);
  if (!next || next == focused) return;
  // The screen is asked before the focus moves, with the name of the button about to lose it. A
  // negative answer keeps the focus where it is.
  if (Screen_QueryInt(s, SYM_menuUp, Screen_GetFocusedButtonName(s), 0) < 0) return;
  Screen_FocusButton(s, next, 1);
}
