// The loading movie: the "LOADING" screen set plays while the machine
// settles, and 180 frames after its loading menu starts the title takes
// over. A run that the game-start test hook takes to a game goes on at
// the first frame, so that its game keeps the frame numbers its input
// scripts and pictures were made for.
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/dmv_host.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "resource/resource.h"

namespace {

constexpr i32 kFramesToTitle = 180;

// Cleared when the mode is entered; never saved.
i32 sCountdown = 0;  // frames to the title; 0 not counting
bool sTitleRequested = false;

void TraceLoad(const FlashScreen* s) {
  i32 dynamic = 0;
  for (i32 n = 1; n <= s->nameCount; ++n) dynamic += s->nameIds[n] >= FLASH_FIRST_DYNAMIC_ID;
  Sys_Trace("loading movie: %d characters, %d names bound, %d dynamic ids", static_cast<int>(s->characterCount),
            static_cast<int>(s->nameCount), static_cast<int>(dynamic));
}

void RequestTitle(FlashScreen* s) {
  if (sTitleRequested || AppDir_GetMode(&gAppDirector) != APPDIR_MODE_LOADINGMOVIE) return;
  sTitleRequested = true;
  FlashObjectRef clip;
  const i32 frame = Flash_FindObjectById(&clip, SYM_Loading_Floop) ? Flash_GetClipFrame(&clip) : 0;
  Sys_Trace("loading movie: frame %u, Loading_Floop on frame %d; the title", static_cast<unsigned>(s->frameCounter),
            static_cast<int>(frame));
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_TITLE);
}

// The count starts with the loading menu's screen (at once in runs the
// game-start hook drives).
void Arm() {
  if (Host_TestStartGame()) {
    if (FlashScreen* s = Screen_GetCurrent()) RequestTitle(s);
    return;
  }
  if (!sTitleRequested) sCountdown = kFramesToTitle;
}

const ScreenSet kLoadingScreens = {"LOADING", Shell_LoadingMovieHandler, RESOURCE_MOVIE_LOADING, 0};

}  // namespace

void* Shell_LoadingMovieHandler(const ScreenMessage& m) {
  if (void* reply = DMV_HostHandler(m)) return reply;
  // A box (a disc error while the title loads) shows over the loading screen.
  if (void* reply = DMV_DialogHandler(m)) return reply;
  switch (m.kind) {
    case SYM_startOfScreen:
      Arm();
      return nullptr;
    case SYM_startOfFrame: {
      FlashScreen* s = Screen_GetCurrent();
      if (!s) return nullptr;
      if (sCountdown > 0 && --sCountdown == 0) RequestTitle(s);
      if (s->frameCounter == 1) {
        TraceLoad(s);
        // A loading movie without its menu would never start the count.
        if (!Flash_FindMarkerFrame(s, SYM_Loading_Menu, 0)) Arm();
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

void LoadingMovie_Enter(u8) {
  sCountdown = 0;
  sTitleRequested = false;
  Screen_Shutdown();
  DMV_LoadScreenSet(&kLoadingScreens);
}
