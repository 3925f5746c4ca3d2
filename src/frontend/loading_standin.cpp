// Stand-in of the loading movie's host until the loading screens exist:
// the host layer answers first (it loads the resident movie of slot 0), and
// the title is requested 180 frames after the screen's first frame. A run
// that the game-start test hook takes to a game goes on at the first frame,
// so that its game keeps the frame numbers its input scripts and pictures
// were made for.
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/dmv_host.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "resource/resource.h"

namespace {

constexpr u32 kFramesToTitle = 180;

// Cleared when the mode is entered; never saved.
u32 sFirstFrame = 0;
bool sTitleRequested = false;

void TraceLoad(const FlashScreen* s) {
  i32 dynamic = 0;
  for (i32 n = 1; n <= s->nameCount; ++n) dynamic += s->nameIds[n] >= FLASH_FIRST_DYNAMIC_ID;
  Sys_Trace("loading movie: %d characters, %d names bound, %d dynamic ids", static_cast<int>(s->characterCount),
            static_cast<int>(s->nameCount), static_cast<int>(dynamic));
}

void* LoadingHandler(const ScreenMessage& m) {
  if (void* reply = DMV_HostHandler(m)) return reply;
  switch (m.kind) {
    case SYM_startOfFrame: {
      FlashScreen* s = Screen_GetCurrent();
      if (!s) return nullptr;
      if (s->frameCounter == 1) {
        sFirstFrame = 1;
        TraceLoad(s);
      }
      const u32 wait = Host_TestStartGame() ? 0 : kFramesToTitle;
      if (!sTitleRequested && s->frameCounter >= sFirstFrame + wait &&
          AppDir_GetMode(&gAppDirector) == APPDIR_MODE_LOADINGMOVIE) {
        sTitleRequested = true;
        FlashObjectRef clip;
        const u16 name = SYM_Loading_Floop;
        const i32 frame = Flash_FindObjectById(&clip, name) ? Flash_GetClipFrame(&clip) : 0;
        Sys_Trace("loading movie: frame %u, Loading_Floop on frame %d; the title", static_cast<unsigned>(s->frameCounter),
                  static_cast<int>(frame));
        AppDir_RequestMode(&gAppDirector, APPDIR_MODE_TITLE);
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

const ScreenSet kLoadingScreens = {"LOADING", LoadingHandler, RESOURCE_MOVIE_LOADING, 0};

}  // namespace

void LoadingMovie_EnterMode(u8) {
  sFirstFrame = 0;
  sTitleRequested = false;
  Screen_Shutdown();
  DMV_LoadScreenSet(&kLoadingScreens);
}
