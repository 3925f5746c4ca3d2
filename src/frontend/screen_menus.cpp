// The menu stack of a screen and the transitions between its menus, with
// the screen log that test runs read.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/menus.h"
#include "frontend/shell.h"
#include "platform/inputscript.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {

FlashScreen* Resolve(FlashScreen* screen) { return screen ? screen : Screen_GetCurrent(); }

// Set by tests only; never saved.
void (*sLogSink)(const char*) = nullptr;

}  // namespace

const char* Screen_LogName(FlashScreen* screen, u16 id) {
  const char* name = Flash_GetSymbolName(screen, id);
  // The screen's own symbols come first, then the global table. If neither knows the id, the
  // undefined marker itself is returned.
  if (std::strcmp(name, "##UnDefined") != 0) return name;
  for (u32 i = 0; i < FLASH_SYMBOL_RECORDS; ++i)
    if (gFlashSymbolTable[i].id == id && gFlashSymbolTable[i].name) return gFlashSymbolTable[i].name;
  return name;
}

// ---- The screen log ------------------------------------------------------------------

void Screen_SetLogSink(void (*sink)(const char* line)) { sLogSink = sink; }

void Screen_Log(const char* fmt, ...) {
  const bool printed = Host_TestScreenLog() != 0;
  // Leaves before any formatting when nobody listens, which keeps log calls cheap in normal play.
  if (!printed && !sLogSink) return;
  char line[160];
  va_list args;
  va_start(args, fmt);
  // Longer lines are cut to 159 characters plus the terminator.
  std::vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  if (sLogSink) sLogSink(line);
  if (printed) Sys_Printf("%s\n", line);
}

void Screen_LogScreenEvent(FlashScreen* screen, u16 kind, u16 menu) {
  // Repeats the test in Screen_Log so that the names are not looked up for a line nobody reads.
  if (!Host_TestScreenLog() && !sLogSink) return;
  const char* what = kind == SYM_firstOfScreen ? "first" : kind == SYM_startOfScreen ? "start" : "end";
  const char* set = Screen_GetLoadedName();
  Screen_Log("screen step=%u set=%s %s %s(%u)", static_cast<unsigned>(screen->frameCounter), set ? set : "?", what,
             Screen_LogName(screen, menu), static_cast<unsigned>(menu));
}

void Screen_TraceMenu(FlashScreen* screen, u16 menu) {
  if (!Host_TestGameLogPath()) return;
  char line[160];
  std::snprintf(line, sizeof line, "menu %s step=%u", Screen_LogName(screen, menu),
                static_cast<unsigned>(Input_GetStep()));
  Host_TestGameLogLine(line);
}

// ---- The stack -----------------------------------------------------------------------

i32 Flash_PushMenuStack(FlashScreen* screen, u32 value) {
  FlashScreen* s = Resolve(screen);
  // A full stack refuses the value and returns 0, leaving the entries as they were.
  if (!s || s->menuDepth < 0 || s->menuDepth >= static_cast<i32>(SCREEN_MENU_STACK_SIZE)) return 0;
  s->menuStack[s->menuDepth++] = value;
  return 1;
}

u32 Flash_PopMenuStack(FlashScreen* screen) {
  FlashScreen* s = Resolve(screen);
  // An empty stack also gives 0, which a caller cannot tell from a stored 0.
  if (!s || s->menuDepth <= 0) return 0;
  return s->menuStack[--s->menuDepth];
}

u32 Screen_PopMenuStack(FlashScreen* screen) {
  // Drops the top entry and returns the one below: with 120 under 7, the 7 is discarded and 120
  // comes back.
  Flash_PopMenuStack(screen);
  return Flash_PopMenuStack(screen);
}

i32 Screen_GetMenuStackEntry(i32 offset) {
  FlashScreen* s = Screen_GetCurrent();
  if (!s) return 0;
  // Offsets are negative and count from the top: at depth 5, -1 reads index 4 and -2 reads index
  // 3. Zero or more is out of range and gives 0.
  const i32 index = s->menuDepth + offset;
  if (index < 0 || index >= s->menuDepth) return 0;
  const u32 frame = s->menuStack[index];
  return frame ? Flash_FindMarkerAtFrame(s, static_cast<i32>(frame), 0) : 0;
}

u16 Screen_GetCurrentMenu() {
  const FlashScreen* s = Screen_GetCurrent();
  return s ? s->currentMenu : 0;
}

i16 Screen_GetCurrentMenuSigned() { return static_cast<i16>(Screen_GetCurrentMenu()); }

i32 Screen_GetNestingDepth() { return 0; }

i32 Screen_GetLastButton(FlashScreen* screen) {
  const FlashScreen* s = Resolve(screen);
  // The sign cast turns values from 0x8000 up negative, so 0xFFFF comes back as -1.
  return s ? static_cast<i16>(s->lastButton) : 0;
}

void Screen_SetLastButton(FlashScreen* screen, u16 button) {
  if (FlashScreen* s = Resolve(screen)) s->lastButton = button;
}

void Flash_SetEnteringMenu(FlashScreen* screen, u16 menu) {
  if (FlashScreen* s = Resolve(screen)) s->enteringMenu = menu;
}

FlashSprite* Flash_SetRootTargetFrame(FlashScreen* screen, i32 frame) {
  FlashScreen* s = Resolve(screen);
  if (!s || !s->sprites) return nullptr;
  FlashSprite* root = s->sprites;
  // With 50 frames, a request for 60 becomes 50 and -3 becomes 0. If the frame count is not
  // positive, there is no upper limit.
  root->targetFrame = frame < 0 ? 0 : frame > root->frameCount && root->frameCount > 0 ? root->frameCount : frame;
  return root;
}

// ---- Transitions ---------------------------------------------------------------------

void Screen_QueueMenu(FlashScreen* screen, u16 menu) {
  // There is one slot, so a later request replaces an earlier one.
  if (FlashScreen* s = Resolve(screen)) s->queuedMenu = menu;
}

int Screen_GotoMenu(void* screen, i32 menuSymbol) {
  FlashScreen* s = Resolve(static_cast<FlashScreen*>(screen));
  const u16 menu = static_cast<u16>(menuSymbol);
  // The symbol is already cut to 16 bits when it is compared. A result of 0 means there was
  // nothing to do; 1 means the request was started or queued, though a full stack can still refuse
  // it.
  if (!s || menu == 0 || menu == s->currentMenu) return 0;
  if (s->transitionBusy)
    Screen_QueueMenu(s, menu);
  else
    Flash_StartMenuTransition(Flash_GetPlayer(), s, 0, menu);
  return 1;
}

void Flash_StartMenuTransition(FlashPlayer*, FlashScreen* screen, i32, u16 target) {
  FlashScreen* s = Resolve(screen);
  if (!s || s->transitionBusy) return;
  // Each page back takes two stack entries, a button and a frame. At depth 3 one page back is
  // possible, but two pages back needs 4 and turns into no move.
  if ((target == SYM_PreviousPage && s->menuDepth < 2) || (target == SYM_TwoPagesBack && s->menuDepth < 4) ||
      (target == SYM_ThreePagesBack && s->menuDepth < 6))
    target = SYM_NoWhere;
  if (target == SYM_NoWhere) return;
  // The top 0 gives way to the focused button and the target: one more.
  if (s->menuDepth + 1 > static_cast<i32>(SCREEN_MENU_STACK_SIZE)) {
    Sys_Warnf("screen %s: the menu stack is full (%u entries); %s is not entered",
              Screen_GetLoadedName() ? Screen_GetLoadedName() : "?", SCREEN_MENU_STACK_SIZE,
              Screen_LogName(s, target));
    return;
  }
  Flash_PopMenuStack(s);
  // The button name goes below the target, and it has to be read now, while the old menu still has
  // its focus.
  Flash_PushMenuStack(s, Screen_GetFocusedButtonName(s));
  Flash_PushMenuStack(s, target);
  if (FlashSprite* root = s->sprites) {
    // The root plays one frame past where it stands, so from frame 30 the target is 31, limited to
    // its last frame.
    Flash_SetRootTargetFrame(s, root->currentFrame + 1);
    root->flags |= SPRITE_PLAYING;
  }
  // From here on further transitions are refused, Screen_GotoMenu queues its requests, and menu
  // keys are ignored.
  s->transitionBusy = 1;
  Screen_Log("goto %s", Screen_LogName(s, target));
}

void Flash_MenuBackStep(FlashScreen* screen) {
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  // The button lies on top of the frame, so it is popped first. It becomes the pending focus,
  // which returns the player to the button they left from.
  const u32 button = Flash_PopMenuStack(s);
  const u32 frame = Flash_PopMenuStack(s);
  Screen_SetPendingFocus(s, static_cast<u16>(button));
  // Frame 0, which an empty stack also gives, means there is no menu to go back to, so the screen
  // is sent popMovie instead.
  if (frame) {
    Flash_SetRootTargetFrame(s, static_cast<i32>(frame));
  } else {
    Screen_Log("popMovie");
    Screen_SendEvent(s, SYM_popMovie, s->currentMenu);
  }
  s->enteringMenu = SYM_Any;
}
