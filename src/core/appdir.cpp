/*
 * Keeps the program's current mode and runs that mode's handlers from a table indexed by mode
 * number. A request is only stored; the switch step later posts the change event, runs the old
 * mode's exit and the new mode's enter, and clears the request. Input, update and render each look
 * up the current mode afresh and skip a null handler. The default handlers that the table shares
 * live here too, along with the quit update, whose release work runs once until its flag is reset.
 */
#include "core/appdir.h"

#include "anim/anim.h"
#include "base/event.h"
#include "base/staticinit.h"
#include "core/skeleton.h"
#include "input/pad.h"
#include "input/usbkb.h"
#include "platform/sys.h"
#include "render/render.h"
#include "resource/resource.h"

AppDirector gAppDirector;

// Set once the quit update has run; the program's start clears it.
static int sQuitDone = 0;

static void AppDir_StaticInit() {
  AppDir_Construct(&gAppDirector, gAppModes);
  sQuitDone = 0;
}
static StaticInitRegistrar sAppDirInit(11, "application-mode director", AppDir_StaticInit);

// No enter handler runs here; the director rests in mode NULL until a request is applied.
void AppDir_Construct(AppDirector* director, const AppMode* table) {
  director->marker = APPDIR_MARKER;
  director->current = APPDIR_MODE_NULL;
  director->previous = APPDIR_MODE_NULL;
  director->requested = APPDIR_MODE_NULL;
  director->updating = 0;
  director->table = table;
}

u8 AppDir_GetMode(const AppDirector* director) { return director->current; }
u8 AppDir_GetPreviousMode(const AppDirector* director) { return director->previous; }
u8 AppDir_GetRequestedMode(const AppDirector* director) { return director->requested; }
u32 AppDir_IsUpdating(const AppDirector* director) { return director->updating; }

// A refused mode leaves an earlier request standing, while asking for mode 0 cancels it, since 0
// means no request.
void AppDir_RequestMode(AppDirector* director, u8 mode) {
  if (mode >= APPDIR_MODE_COUNT) {
    Sys_Trace("mode request %u refused: no such mode", mode);
    return;
  }
  director->requested = mode;
}

void AppDir_Input(AppDirector* director, u32 step) {
  const AppMode& m = director->table[director->current];
  if (m.input) m.input(step, director->current, APPDIR_STEP_SECONDS);
}

// The event and the exit handler still see the old mode as current; the enter handler sees the new
// one. Asking for the mode already running calls no handlers. The request is cleared last, so one
// made by a handler during the switch is dropped with it.
void AppDir_SwitchPending(AppDirector* director) {
  u8 next = director->requested;
  if (next == APPDIR_MODE_NULL) return;
  if (next != director->current) {
    u8 old = director->current;
    Sys_Trace("mode %s -> %s", director->table[old].name, director->table[next].name);
    Event_Post(EVT_APPMODE_CHANGED, old, next);
    if (director->table[old].exit) director->table[old].exit(old);
    director->previous = old;
    director->current = next;
    if (director->table[next].enter) director->table[next].enter(next);
  }
  director->requested = APPDIR_MODE_NULL;
}

// A mode without an update handler gives 0. A mode requested inside the handler does not take
// effect here, so the whole call runs under one mode.
int AppDir_Update(AppDirector* director, u32 step) {
  DrawSkin_SetUpdateOnQuery(0);
  const AppMode& m = director->table[director->current];
  director->updating = 1;
  int result = m.update ? m.update(step, director->current, APPDIR_STEP_SECONDS) : 0;
  director->updating = 0;
  DrawSkin_SetUpdateOnQuery(0);
  return result;
}

void AppDir_Render(AppDirector* director, u32 step, u32 frame) {
  DrawSkin_SetUpdateOnQuery(0);
  const AppMode& m = director->table[director->current];
  if (m.render) m.render(step, frame, director->current, APPDIR_STEP_SECONDS);
  // Runs even when the mode has no render handler, so the keyboard's frame is closed on each
  // render call.
  UsbKb_EndFrame(UsbKb_GetKeyboard());
}

void AppDir_DefaultInput(u32, u8, f32) {
  Pad_Poll();
  UsbKb_Poll(UsbKb_GetKeyboard());
}

void AppDir_FlipOnly(u32, u32, u8, f32) { Render_FlipOnVBlank(nullptr); }

int AppDir_QuitUpdate(u32, u8, f32) {
  if (sQuitDone) return 1;
  ResourceManager* res = Main_GetResources();
  // Quitting in the middle of a game: the ballpark's animated textures let
  // go of its dictionary first, as they do when a game is left, so the
  // game set's release can destroy it.
  Ren_Unload();
  Resource_UnloadAttractSet(res);
  Resource_UnloadGameSet(res);
  Resource_UnloadInGameSet(res);
  RsDispatchAppEvent(RS_EVENT_QUIT, nullptr);
  sQuitDone = 1;
  return 1;
}

void AppDir_ResetQuit() { sQuitDone = 0; }
