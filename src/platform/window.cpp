/*
 * Shows the game's picture in an SDL window and feeds the keyboard and controllers to the input
 * ports. Window_Request records the wish, Window_Open acts on it, and Window_Refresh then runs
 * once a frame: it takes events, hands over the input, drives the rumble and draws. All of it
 * shares sWin, whose pads fill from SDL's device events. A failed open is not fatal: it withdraws
 * the request, and the run goes on without a window.
 */
#include "platform/window.h"

#include <SDL.h>

#include "platform/display.h"
#include "platform/inputscript.h"
#include "platform/livemap.h"
#include "platform/padio.h"
#include "platform/power.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

// The live map numbers the controller's buttons and axes as SDL does, and
// names keys by their USB usage codes, which are SDL's scancodes.
namespace {
// Brings enumerators of unrelated enum types to int, so the checks below compare plain numbers.
constexpr int N(int v) { return v; }
}  // namespace
// ReadController casts its loop index straight to SDL's button number, so the numberings must
// agree. The count may be smaller than SDL's, since further SDL buttons are simply not read.
static_assert(N(LIVE_PAD_A) == N(SDL_CONTROLLER_BUTTON_A) && N(LIVE_PAD_START) == N(SDL_CONTROLLER_BUTTON_START) &&
              N(LIVE_PAD_DPAD_RIGHT) == N(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) &&
              N(LIVE_PAD_BUTTON_COUNT) <= N(SDL_CONTROLLER_BUTTON_MAX));
static_assert(N(LIVE_AXIS_LEFT_X) == N(SDL_CONTROLLER_AXIS_LEFTX) &&
              N(LIVE_AXIS_RIGHT_Y) == N(SDL_CONTROLLER_AXIS_RIGHTY) &&
              N(LIVE_AXIS_TRIGGER_RIGHT) == N(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
              N(LIVE_AXIS_COUNT) == N(SDL_CONTROLLER_AXIS_MAX));
static_assert(N(SDL_SCANCODE_A) == N(USB_KEY_A) && N(SDL_SCANCODE_UP) == N(USB_KEY_UP) &&
              N(SDL_SCANCODE_KP_8) == N(USB_KEY_KP_8) && N(SDL_SCANCODE_RSHIFT) == N(USB_KEY_RIGHT_SHIFT));

namespace {

// A controller on a port: the SDL handle, its joystick instance, the
// rumble last sent.
struct LivePad {
  // Null marks the port as free.
  SDL_GameController* controller = nullptr;
  // SDL's instance id, which stays with the device while it is connected; a device index can shift
  // as others come and go.
  SDL_JoystickID id = -1;
  LiveRumble rumble{0, 0};
};

// The window's state: one window per run, set by Window_Open, cleared by
// Window_Close.
struct WindowState {
  // Survives Window_Close, so the window can be opened again, but a failed open clears it.
  bool requested = false;
  i32 scale = 2;
  bool open = false;
  bool padsOn = false;  // the controller subsystem started
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  LivePad pads[INPUT_PORT_COUNT];
  LiveKeyLatch keys{};  // keys pressed since the last frame's reading
  u32 shown = 0;
};
WindowState sWin;

// Gives a new controller the lowest free port. One already held is ignored, and with no port free
// the device is left unopened.
void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (LivePad& p : sWin.pads)
    if (p.controller && p.id == id) return;
  for (int port = 0; port < INPUT_PORT_COUNT; ++port) {
    LivePad& p = sWin.pads[port];
    if (p.controller) continue;
    p.controller = SDL_GameControllerOpen(deviceIndex);
    if (!p.controller) return;
    p.id = id;
    p.rumble = LiveRumble{0, 0};
    const char* name = SDL_GameControllerName(p.controller);
    Sys_Trace("window: controller '%s' on port %d", name ? name : "?", port);
    return;
  }
}

void ClosePad(LivePad& p) {
  if (!p.controller) return;
  // Stops the motors while the handle is still valid.
  if (p.rumble.low || p.rumble.high) SDL_GameControllerRumble(p.controller, 0, 0, 0);
  SDL_GameControllerClose(p.controller);
  // The reset frees the port for the next controller and forgets its last rumble.
  p = LivePad{};
}

// The removal event carries an instance id, where the added event carries a device index, so the
// two handlers take different arguments.
void RemovePad(SDL_JoystickID id) {
  for (int port = 0; port < INPUT_PORT_COUNT; ++port) {
    if (sWin.pads[port].controller && sWin.pads[port].id == id) {
      ClosePad(sWin.pads[port]);
      Sys_Trace("window: controller on port %d pulled out", port);
    }
  }
}

void TakeEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Sys_Trace("window: closed by the player");
        // Only passes the request on; the window stays open until Window_Close.
        PowerOff_Press();
        break;
      case SDL_KEYDOWN:
        // Latched so that a key pressed and released between two frames is still seen. SDL's
        // scancodes stay below 512, so the u16 cast loses nothing.
        LiveMap_LatchPress(&sWin.keys, static_cast<u16>(e.key.keysym.scancode));
        if (u16 code = LiveMap_ControlKeyCode(static_cast<u16>(e.key.keysym.scancode))) Input_PushLiveKey(code);
        break;
      case SDL_TEXTINPUT:
        // Characters outside ASCII cannot be delivered; each byte of
        // UTF-8 text below 0x80 is one character.
        for (const char* c = e.text.text; *c; ++c)
          if (u16 code = LiveMap_TextKeyCode(static_cast<u8>(*c))) Input_PushLiveKey(code);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(e.cdevice.which);
        break;
      default:
        break;
    }
  }
}

InputPortState ReadController(SDL_GameController* c) {
  i16 axes[LIVE_AXIS_COUNT];
  for (int a = 0; a < LIVE_AXIS_COUNT; ++a)
    axes[a] = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
  // Bit b stands for button b: Start, SDL's number 6, sets 0x40.
  u32 held = 0;
  for (int b = 0; b < LIVE_PAD_BUTTON_COUNT; ++b)
    if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b))) held |= 1u << b;
  return LiveMap_Controller(axes, held);
}

// Port 0 merges the keyboard with the first controller, so either can play. Port 1 takes a
// controller alone and is reported as having no pad without one.
void FeedLiveInput() {
  int count = 0;
  // SDL owns this array and brings it up to date while events are pumped, so TakeEvents must have
  // run first.
  const Uint8* keys = SDL_GetKeyboardState(&count);
  u8 held[LIVE_KEY_COUNT];
  LiveMap_TakeHeld(&sWin.keys, keys, count, held);
  InputPortState port0 = LiveMap_Keyboard(held);
  if (sWin.pads[0].controller) port0 = LiveMap_Merge(port0, ReadController(sWin.pads[0].controller));
  Input_SetLivePort(0, port0);
  InputPortState port1{INPUT_PAD_NONE, {128, 128, 128, 128}, 0};
  if (sWin.pads[1].controller) port1 = ReadController(sWin.pads[1].controller);
  Input_SetLivePort(1, port1);
  Input_SetLiveKeyboards(1);
}

void DriveRumble() {
  for (int port = 0; port < INPUT_PORT_COUNT; ++port) {
    LivePad& p = sWin.pads[port];
    if (!p.controller) continue;
    int small = 0, large = 0;
    PadIo_GetMotors(port, &small, &large);
    // The previous rumble takes part in the test below so that the change from on to off sends one
    // stop; after that an idle pad is sent nothing.
    LiveRumble r = LiveMap_Rumble(small, large);
    // Sent every frame while on, for a little longer than a frame, so the
    // motors stop by themselves if the game stops refreshing.
    if (r.low || r.high || p.rumble.low || p.rumble.high)
      SDL_GameControllerRumble(p.controller, r.low, r.high, (r.low || r.high) ? 100 : 0);
    p.rumble = r;
  }
}

void Show() {
  i32 width = 0, height = 0;
  const u8* picture = Display_GetPicture(&width, &height);
  // The null rectangle updates the whole DISPLAY_WIDTH x DISPLAY_HEIGHT texture, so the picture
  // must have that size. The row pitch is four bytes a pixel, as RGBA32 needs.
  SDL_UpdateTexture(sWin.texture, nullptr, picture, width * 4);
  SDL_SetRenderDrawColor(sWin.renderer, 0, 0, 0, 255);
  // Blackens the bars left at the edges when the resized window is not 4:3.
  SDL_RenderClear(sWin.renderer);
  // The logical size is 4:3; the picture fills it.
  SDL_RenderCopy(sWin.renderer, sWin.texture, nullptr, nullptr);
  SDL_RenderPresent(sWin.renderer);
  ++sWin.shown;
}

}  // namespace

void Window_Request(i32 scale) {
  sWin.requested = true;
  // Clamped to 1 to HOST_MAX_SCALE: 0 becomes 1 and 20 becomes 8.
  sWin.scale = scale < 1 ? 1 : scale > HOST_MAX_SCALE ? HOST_MAX_SCALE : scale;
}

// Returns 1 when a window is open, also if it already was, and 0 when none was requested or it
// could not be made.
int Window_Open() {
  if (!sWin.requested) return 0;
  if (sWin.open) return 1;
  // The power button stays with the host's own signal handlers.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Sys_Warnf("vardle: no window (%s); the run goes on without one\n", SDL_GetError());
    sWin.requested = false;
    return 0;
  }
  const int w = 640 * sWin.scale, h = 480 * sWin.scale;
  sWin.window = SDL_CreateWindow("vardle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  // Each step runs only if the one before it worked, so the texture test below catches a failure
  // of any of them. No vsync is asked for here.
  if (sWin.window) sWin.renderer = SDL_CreateRenderer(sWin.window, -1, 0);
  if (sWin.renderer) {
    SDL_RenderSetLogicalSize(sWin.renderer, 640, 480);
    sWin.texture = SDL_CreateTexture(sWin.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     DISPLAY_WIDTH, DISPLAY_HEIGHT);
  }
  if (!sWin.texture) {
    // The error text is read before the clean-up calls, which could replace it.
    Sys_Warnf("vardle: no window (%s); the run goes on without one\n", SDL_GetError());
    if (sWin.renderer) SDL_DestroyRenderer(sWin.renderer);
    if (sWin.window) SDL_DestroyWindow(sWin.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sWin = WindowState{};
    return 0;
  }
  // Controllers are a bonus: without them the keyboard still plays.
  sWin.padsOn = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // No scan for controllers is needed: SDL reports those already plugged in through added events,
  // which TakeEvents handles.
  if (!sWin.padsOn) Sys_Warnf("vardle: no game controllers (%s)\n", SDL_GetError());
  sWin.open = true;
  sWin.shown = 0;
  Sys_Trace("window: open, %d x %d (%s)", w, h, SDL_GetCurrentVideoDriver());
  return 1;
}

void Window_Close() {
  if (!sWin.open) return;
  // Controllers go before their subsystem, and the texture and renderer before the window they
  // belong to.
  for (LivePad& p : sWin.pads) ClosePad(p);
  if (sWin.padsOn) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_DestroyTexture(sWin.texture);
  SDL_DestroyRenderer(sWin.renderer);
  SDL_DestroyWindow(sWin.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The sound device may still be open; SDL goes when nothing uses it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  Sys_Trace("window: closed after %u frames shown", static_cast<unsigned>(sWin.shown));
  // The scale and the request are carried over the reset, so a later Window_Open brings back the
  // same size. The shown count returns to 0.
  const i32 scale = sWin.scale;
  sWin = WindowState{};
  sWin.requested = true;
  sWin.scale = scale;
}

bool Window_IsOpen() { return sWin.open; }
u32 Window_ShownCount() { return sWin.shown; }

void Window_Refresh(u32 frame) {
  if (!sWin.open) return;
  const int quitAt = Host_TestWindowQuitFrame();
  if (quitAt > 0 && frame == static_cast<u32>(quitAt)) {
    // Queued before TakeEvents, so the test's quit takes the same path as a real one, within this
    // frame.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  // Events come first because the live input reads the key latch and the pads that they change.
  TakeEvents();
  FeedLiveInput();
  DriveRumble();
  Show();
}
