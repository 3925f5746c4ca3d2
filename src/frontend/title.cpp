#include "anim/animdata.h"
#include "base/event.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/statsdb.h"
#include "render/databody.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "resource/resource.h"
#include "save/stickyram.h"
#include "season/sim.h"
#include "sound/sound.h"

// The title mode: the one-time start-up loads (the resource manager's
// in-game set, the permanent animation memory, the persistent image, the
// pregame record, the league database, the animation banks and
// skeletons, the dialog files, the phase mark, the franchise generator's
// seed), then on every pass the shell's resources; the screen that was
// showing keeps playing meanwhile. A pass on the way back from a game
// skips the start-up loads.

static_assert(PREGAME_SIZE == STICKYRAM_PREGAME_SIZE);

namespace {

// The loading step: 0 the in-game set, 1 set up, 2 animation data, 3 seed,
// 4 done; the animation set-up's own step. Cleared by nothing; the title
// loads once per run.
int sLoadStep = 0;
i32 sAnimStep = 0;

// The title step (0-3) and the first-boot flag: the start-up loads run on
// the first pass only.
int sStep = 0;
int sFirstBoot = 1;

constexpr int kHeapReportLine = 256;

// One call per update: 1 once the title's work of this pass is done. A
// stage that has nothing to wait for hands on within the same call.
int Title_Step() {
  if (sStep == 0) sStep = 1;
  if (sStep == 1) {
    if (sFirstBoot) {
      if (!Title_LoadStep()) return 0;
      sFirstBoot = 0;
    }
    sStep = 2;
  }
  if (sStep == 2) {
    ResourceManager* r = Main_GetResources();
    if (!r->attractSetLoaded) {
      if (!Resource_LoadAttractSet(r)) return 0;
      Sys_Trace("title: attract set loaded");
    }
    sStep = 3;
  }
  Main_HeapReport("Title", kHeapReportLine);
  sStep = 0;
  return 1;
}

}  // namespace

int Title_LoadStep() {
  switch (sLoadStep) {
    case 0:
      if (!Resource_LoadInGameSet(Main_GetResources())) return 0;
      Anim_InitPermanent();
      sLoadStep = 1;
      return 0;
    case 1: {
      StickyRam_Init();
      u8* pregame = StickyRam_GetPregameSettings();
      // A fresh record starts as the default set-up.
      for (u32 i = 0; i < PREGAME_SIZE; ++i) pregame[i] = Pregame_GetSettings()[i];
      Pregame_SetRecord(pregame);
      // The record names the game-mode block by its place in the image.
      WriteLE32(pregame + PREGAME_OFFSET_MODE_BLOCK, StickyRam_Spec(StickyRamBlock::GAME_MODE).offset);
      WriteLE32(pregame + PREGAME_OFFSET_MODE_BLOCK_SIZE, StickyRam_Spec(StickyRamBlock::GAME_MODE).size);
      // The game-mode block ("Game Mode Ram") waits for the game modes.
      StatsDB_Init();
      // The sound players read the levels of the pregame record, and their
      // blocks stay below the phase mark for the whole run.
      Audio_InitPlayers();
      sLoadStep = 2;
      return 0;
    }
    case 2: {
      // One step of the animation set-up per update until it is complete.
      sAnimStep = Anim_LoadDataStep(sAnimStep);
      if (sAnimStep != 0) return 0;
      Anim_InitMatrixStack();
      // The resident body and bat animations go to the model data.
      DataBody_LoadBodyAnimation();
      DataBody_LoadBatAnimation();
      const MotionBank* body = Anim_GetBodyBank();
      Sys_Trace("anim: body %d (%d on demand), bat %d, AnimData %u of %u bytes", body->count, body->onDemand,
                Anim_GetBatBank()->count, Anim_GetDataBytesUsed(), ANIM_DATA_SIZE);
      // The dialog boxes and tickers, for the rest of the run.
      DMV_InitDialogs();
      // Everything loaded so far stays for the whole run.
      Resource_MarkPhase(Main_GetResources());
      sLoadStep = 3;
      return 0;
    }
    case 3: {
      u32 clock[7];
      Main_GetClock(clock);
      StatsDB_SeedFranchiseRandom(clock[6]);
      sLoadStep = 4;
      Sys_Trace("title: league loaded");
      return 1;
    }
    default:
      return 1;
  }
}

void Title_SkipStartUpLoadsForTest() {
  sFirstBoot = 0;
  sStep = 0;
}

void Title_Enter(u8) {
  // The front end starts with no listeners on the event bus.
  Event_Init();
}

int Title_Update(f32 dt) {
  // The screen stays live (a box can show over it) while loading.
  Screen_Update(dt);
  if (!Title_Step()) return 1;
  // A run that the game-start test hook drives starts its game from the
  // loaded title.
  if (!Host_TestStartGame()) AppDir_RequestMode(&gAppDirector, APPDIR_MODE_SHELLDMV_ATTRACT);
  return 1;
}

void Title_PrepareGameResources() {
  Sim_ClearDataPointer();
  if (ResourceManager* resources = Main_GetResources()) Resource_UnloadAttractSet(resources);
}

void Title_Exit(u8) {
  Screen_Shutdown();
  Resource_ReleaseLoadingMovie(Main_GetResources());
}
