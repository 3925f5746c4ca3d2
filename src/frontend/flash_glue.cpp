// The glue actions: native functions the movies' scripts call by name to
// enter, hold and leave menus, answer the confirm, back and help keys, and
// set clips' frames from the game's answers.
#include <cstring>

#include "frontend/menus.h"
#include "platform/inputscript.h"

namespace {

// May be null, so callers test it before touching flags or frames.
FlashSprite* Root(FlashScreen* s) { return s->sprites; }

u16 InstanceName(const FlashSprite* clip) { return clip && clip->holder ? clip->holder->name : 0; }

// A parameter as a symbol id: a string is looked up by name; NoWhere when
// the parameter is undefined or names nothing.
u16 SymbolParameter(FlashVarTable* locals, u16 name) {
  const FlashValue* v = Flash_GetVariable(locals, name);
  if (!v || v->type == FLASH_UNDEFINED) return SYM_NoWhere;
  // The conversion works in place, so it is given a copy and the script's own variable keeps its
  // type.
  FlashValue copy = *v;
  Flash_ValueToSymbol(&copy);
  if (copy.type == FLASH_SYMBOL) {
    u16 id;
    std::memcpy(&id, copy.data, sizeof id);
    return id ? id : static_cast<u16>(SYM_NoWhere);
  }
  if (copy.type == FLASH_INTEGER) {
    i32 n;
    std::memcpy(&n, copy.data, sizeof n);
    // Only 1 to 65535 fits a symbol id. Without the range test 70000 would be cut to 4464 and name
    // some other symbol.
    return n > 0 && n <= 0xFFFF ? static_cast<u16>(n) : static_cast<u16>(SYM_NoWhere);
  }
  return SYM_NoWhere;
}

void StartMovie(FlashScreen* s) {
  const u16 menu = Screen_QueryMarker(s, SYM_startupMarker);
  if (menu == SYM_NoWhere) return;
  // Set before the playhead moves, so that MenuIntro, run from the menu's frames, can recognise
  // this menu as the one being entered.
  s->enteringMenu = menu;
  if (FlashSprite* root = Flash_SetRootTargetFrame(s, Flash_FindMarkerFrame(s, menu, 0))) root->flags |= SPRITE_PLAYING;
}

void MenuIntro(FlashScreen* s, FlashSprite* clip, FlashVarTable* locals) {
  // Kept because currentMenu may be overwritten below, while the focus question at the end is
  // about the menu that was left.
  const u16 before = s->currentMenu;
  // From here until MenuHold clears it, PushAndGo turns every request away.
  s->transitionBusy = 1;
  const FlashSprite* caller = Flash_OwningClip(clip);
  const u16 menu = caller ? Flash_FindMarkerAtFrame(s, caller->currentFrame, caller->character) : 0;
  // A menu counts as entered only when it was the one asked for or when SYM_Any was set; otherwise
  // currentMenu stays and no events go out. The stack and focus work below is done in either case.
  if (s->enteringMenu == SYM_Any || s->enteringMenu == menu) {
    const bool named = s->enteringMenu == menu;
    s->currentMenu = menu;
    if (menu != before) Screen_TraceMenu(s, menu);
    // Scripts may wait for a menu (await lines).
    Input_NoteMenu(Screen_LogName(s, menu));
    // Sent only when the menu was asked for by name, and ahead of startOfScreen. An arrival
    // through SYM_Any gets startOfScreen alone.
    if (named) Screen_SendEvent(s, SYM_firstOfScreen, menu);
    Screen_SendEvent(s, SYM_startOfScreen, menu);
    s->enteringMenu = 0;
    // The queued menu has now been reached; left in place, MenuHold would start a transition to it
    // again.
    if (s->queuedMenu == menu) s->queuedMenu = 0;
    Screen_SuppressHeldConfirm(s);
  }
  s->currentMenuFrameRef = SymbolParameter(locals, SYM_iFrameRef);
  Flash_PushMenuStack(s, Root(s) ? static_cast<u32>(Root(s)->currentFrame) : 0);
  // MenuExit pops the top entry as its target, and 0 there means there is nowhere to go.
  Flash_PushMenuStack(s, 0);
  Screen_ReleaseFocus(s, nullptr);
  const i32 first = Screen_QueryIntData(s, before, 0);
  if (first) Screen_SetPendingFocus(s, static_cast<u16>(first));
}

void MenuHold(FlashScreen* s) {
  if (FlashSprite* root = Root(s)) root->flags &= static_cast<u16>(~SPRITE_PLAYING);
  s->transitionBusy = 0;
  s->lastButton = 0;
  if (const u16 queued = s->queuedMenu) {
    // Taken off the queue before the transition starts, so one request starts one transition.
    s->queuedMenu = 0;
    Flash_StartMenuTransition(Flash_GetPlayer(), s, 0, queued);
  }
}

// Declared ahead because PushAndGo and HitAdvanceKey call each other.
void HitAdvanceKey(FlashScreen* s, bool followReference);

void PushAndGo(FlashScreen* s, u16 target, bool fromAdvance) {
  if (s->transitionBusy) return;
  // This marker stands for a choice made at run time, so the current menu is used to ask for the
  // real target.
  if (target == SYM_RunTimeMarker) target = Screen_QueryMarker(s, s->currentMenu);
  if (target == SYM_NoWhere || target == SYM_RunTimeMarker) {
    // Reached from the advance key through the frame reference: its own
    // answer only, so a reference that leads nowhere cannot call round.
    HitAdvanceKey(s, !fromAdvance);
    return;
  }
  // Going back needs no consent, but any other target is dropped when the answer for the focused
  // button is negative.
  if (target != SYM_PreviousPage &&
      Screen_QueryInt(s, SYM_advanceButton, s->currentMenu, Screen_GetFocusedButtonName(s)) < 0)
    return;
  Flash_StartMenuTransition(Flash_GetPlayer(), s, 0, target);
}

// With a frame reference set, the key becomes a PushAndGo to it. If that leads nowhere, PushAndGo
// returns here with followReference false, and the key is only asked about and noted, so the two
// calls end after one round.
void HitAdvanceKey(FlashScreen* s, bool followReference) {
  if (followReference && s->currentMenuFrameRef != SYM_NoWhere) {
    PushAndGo(s, s->currentMenuFrameRef, true);
    return;
  }
  if (Screen_QueryInt(s, SYM_advanceButton, s->currentMenu, Screen_GetFocusedButtonName(s)) >= 0)
    s->lastButton = SYM_advanceButton;
}

void MenuExit(FlashScreen* s) {
  const u16 target = static_cast<u16>(Flash_PopMenuStack(s));
  // The three back targets become 2, 3 or 4 back steps and return early, leaving enteringMenu and
  // the root's target frame to Flash_MenuBackStep.
  i32 steps = target == SYM_PreviousPage ? 2 : target == SYM_TwoPagesBack ? 3 : target == SYM_ThreePagesBack ? 4 : 0;
  if (steps) {
    while (steps-- > 0) Flash_MenuBackStep(s);
    return;
  }
  if (target == 0 || target == SYM_NoWhere) return;
  // As in StartMovie, the menu is noted before the root is sent to its marker. Here the root's
  // playing flag is left as it is.
  s->enteringMenu = target;
  Flash_SetRootTargetFrame(s, Flash_FindMarkerFrame(s, target, 0));
}

// Sets the clip's frame from an answer: n >= 0 frame n + 1, stopped and
// shown; negative hidden. The clip catches up in the same frame.
void SetClipFrame(FlashSprite* clip, i32 answer) {
  // Answers count from 0 and frames from 1, so an answer of 0 shows frame 1. A negative answer
  // hides the clip without moving it.
  if (answer >= 0) {
    FlashValue frame;
    Flash_MakeInt(&frame, answer + 1);
    Flash_GotoClipFrame(Flash_GetPlayer(), frame, clip, 0, 0);
    clip->flags &= static_cast<u16>(~SPRITE_HIDDEN);
  } else {
    clip->flags |= SPRITE_HIDDEN;
  }
  clip->flags |= SPRITE_CATCH_UP;
}

}  // namespace

i32 Flash_RunGlueAction(FlashPlayer* player, u16 function, FlashSprite* clip, FlashVarTable* locals) {
  // Relies on the glue symbols being numbered in one run between these two. A 0 tells the caller
  // that the function is not a glue action; nothing has been pushed then.
  if (function < SYM_AGlue_StartMovie || function > SYM_AGlue_SetFrameBasedOnTargetPlatform) return 0;
  FlashScreen* s = Screen_GetCurrent();
  FlashSprite* owner = Flash_OwningClip(clip);
  if (s) {
    switch (function) {
      case SYM_AGlue_StartMovie:
        StartMovie(s);
        break;
      case SYM_AGlue_MenuIntro:
        MenuIntro(s, clip, locals);
        break;
      case SYM_AGlue_MenuHold:
        MenuHold(s);
        break;
      case SYM_AGlue_PushAndGo:
        PushAndGo(s, SymbolParameter(locals, SYM_iFrameRef), false);
        break;
      case SYM_AGlue_MenuExit:
        MenuExit(s);
        break;
      case SYM_AGlue_HitBackKey:
        if (Screen_QueryInt(s, SYM_BackButton, s->currentMenu, 0) >= 0) {
          PushAndGo(s, SYM_PreviousPage, false);
          s->lastButton = SYM_BackButton;
        }
        break;
      case SYM_AGlue_HitAdvanceKey:
        HitAdvanceKey(s, true);
        break;
      case SYM_AGlue_HitActionKey:
        if (Screen_QueryInt(s, SYM_actionButton, s->currentMenu, Screen_GetFocusedButtonName(s)) >= 0) {
          HitAdvanceKey(s, true);
          // Written after HitAdvanceKey, which may itself note the advance button, so that the
          // action button is the one that remains.
          s->lastButton = SYM_actionButton;
        }
        break;
      case SYM_AGlue_SetFrameNumberForObject:
        // Hands over the current frame counted from 0. If that value comes back the clip stays
        // where it is: frame 5 goes out as 4 and SetClipFrame makes it 5 again.
        if (owner) SetClipFrame(owner, Screen_QueryIntData(s, InstanceName(owner), owner->currentFrame - 1));
        break;
      case SYM_AGlue_SetFrameBasedOnTargetPlatform:
        if (owner) SetClipFrame(owner, Screen_QueryInt(s, SYM_platformIDRequest, InstanceName(owner), 0));
        break;
      case SYM_AGlue_EnableMovieClipRTC:
        // Sets the mark and stops the clip in one assignment.
        if (owner) owner->flags = static_cast<u16>((owner->flags | SPRITE_RTC_CLIP) & ~SPRITE_PLAYING);
        break;
      case SYM_AGlue_EnableShapeRTC:
        if (owner) owner->flags = static_cast<u16>((owner->flags | SPRITE_RTC_SHAPES) & ~SPRITE_PLAYING);
        break;
      default:
        break;  // AGlue_HitHelpKey and AGlue_HideMovieClip: nothing
    }
  }
  // Pushed for every glue action, even with no current screen, so the script finds one result on
  // the stack for each call.
  FlashValue result;
  Flash_MakeObject(&result, nullptr);
  Flash_PushValue(player, result);
  return 1;
}
