#include "anim/animdata.h"
#include "anim/look.h"
#include "base/event.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "franchise/career_shell.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "league/statsdb.h"
#include "render/databody.h"
#include "platform/inputscript.h"
#include "platform/sys.h"
#include "resource/resource.h"
#include "save/savegame.h"
#include "save/stickyram.h"
#include "season/career_season_standin.h"
#include "season/season.h"
#include "season/sim.h"
#include "sound/sound.h"
#include "screens/createdplayers.h"

// The title mode: on the first pass the one-time start-up loads, in their
// order (the resource manager's resident set, the animation system, the
// persistent image carved block by block, the motion banks, the sound
// system, then the banks' registration, the dialog files, the franchise
// generator's seed, the in-game save buffer, the appearance part tables and
// the phase mark); then on every pass the shell's resources and the quick
// simulation's data. The screen that was showing keeps playing meanwhile. A
// pass on the way back from a game skips the start-up loads.

static_assert(PREGAME_SIZE == STICKYRAM_PREGAME_SIZE);

namespace {

// The loader's state (0-5), one numbered load each: 0 the resident set, 1
// the animation system, 2 the persistent image, 3 the motion banks, 4 the
// sound system, 5 the rest; each takes a call of its own, and a state that
// waits takes as many as it needs. The animation set-up's own step. Cleared
// by nothing; the title loads once per run.
int sLoadStep = 0;
i32 sAnimStep = 0;
ResourceManager* sResources = nullptr;
u32 sLoadCalls = 0;  // calls of the loader, for its trace

// The title step (0-3), the first-boot flag (the start-up loads run on the
// first pass only) and the franchise-refresh flag (the career's screens
// reload their league data once after the start-up loads).
int sStep = 0;
int sFirstBoot = 1;
int sFranchiseRefresh = 1;
i32 sSimState = 0;

constexpr int kHeapReportLine = 256;

// Each block the loader takes from the persistent image, at its place.
void TraceCarve(StickyRamBlock block) {
  const StickyRamBlockSpec& b = StickyRam_Spec(block);
  Sys_Trace("title loader: carved \"%s\" at %u, %u bytes", b.tag, static_cast<unsigned>(b.offset),
            static_cast<unsigned>(b.size));
}

void TraceStep(int step, const char* what) {
  Sys_Trace("title loader: step %d on call %u: %s", step, static_cast<unsigned>(sLoadCalls), what);
}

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
    Main_HeapReport("Title", kHeapReportLine);
    if (sFranchiseRefresh) {
      Season_SetPendingRefresh(1);
      sFranchiseRefresh = 0;
    }
  }
  // The quick simulation's data, loaded again on every pass (a game lets
  // it go).
  sSimState = Sim_LoadInGameData(sSimState, Shell_GetGameSettings());
  if (sSimState != 0) return 0;
  sStep = 0;
  return 1;
}

}  // namespace

int Title_LoadStep() {
  ++sLoadCalls;
  switch (sLoadStep) {
    case 0:
      // The resource manager, and its resident set: the in-game movie, the
      // portraits, the system textures, animations and player models.
      sResources = Main_GetResources();
      if (!Resource_LoadInGameSet(sResources)) return 0;
      TraceStep(2, "resident set loaded");
      sLoadStep = 1;
      return 0;
    case 1:
      Anim_InitPermanent();
      Resource_SetCurrentTexDict(sResources, RESOURCE_TXD_SYSTEM);
      TraceStep(3, "animation system up");
      sLoadStep = 2;
      return 0;
    case 2: {
      // The image is carved in this order: the pregame record, the news
      // buffer, the game-mode block, the league database's own blocks and
      // the ticker buffer; every block keeps its place for the whole run.
      StickyRam_Init();
      TraceStep(4, "persistent image");
      // The image's settings block is the saved copy a save writes and a
      // load reads; the front end keeps its own live record, so a roster
      // save or load leaves the live set-up alone. The copy starts as the
      // default set-up.
      u8* saved = StickyRam_GetPregameSettings();
      TraceCarve(StickyRamBlock::PREGAME_SETTINGS);
      for (u32 i = 0; i < PREGAME_SIZE; ++i) saved[i] = Pregame_GetSettings()[i];
      u8* pregame = Pregame_GetSettings();
      TraceCarve(StickyRamBlock::NEWS);
      // The game-mode block ("Game Mode Ram") holds the largest record of a
      // game mode; the season takes the news buffer by reference. The
      // record names the block by its place in the image.
      TraceCarve(StickyRamBlock::GAME_MODE);
      {
        const u32 season = Season_InitRecordSlot();
        const u32 playoffs = Playoffs_InitRecordSlot();
        Sys_Trace("title loader: season record %u bytes, playoff record %u bytes", static_cast<unsigned>(season),
                  static_cast<unsigned>(playoffs));
        // The career record (the largest) also forgets any attached career.
        const u32 career = GMCareer_GetRecordSize();
        const u32 block = StickyRam_Spec(StickyRamBlock::GAME_MODE).size;
        if (season > block || playoffs > block || career > block)
          Err_Error("The game-mode block is smaller than a game mode's record");
      }
      WriteLE32(pregame + PREGAME_OFFSET_MODE_BLOCK, StickyRam_Spec(StickyRamBlock::GAME_MODE).offset);
      WriteLE32(pregame + PREGAME_OFFSET_MODE_BLOCK_SIZE, StickyRam_Spec(StickyRamBlock::GAME_MODE).size);
      Sys_Trace("title loader: pregame bytes 84 and 88: %u, %u",
                static_cast<unsigned>(ReadLE32(pregame + PREGAME_OFFSET_MODE_BLOCK)),
                static_cast<unsigned>(ReadLE32(pregame + PREGAME_OFFSET_MODE_BLOCK_SIZE)));
      StatsDB_Init();
      // No settings come from a card yet: the created players start from
      // their defaults, copies of the league's first spare record (drawn
      // before the franchise generator is seeded below, so its later draws
      // are the same with or without them).
      EditPlayer_InitCreatedPlayers();
      TraceCarve(StickyRamBlock::TEAM_TABLE);
      TraceCarve(StickyRamBlock::STATS_DB);
      TraceCarve(StickyRamBlock::COACH_TABLE);
      TraceCarve(StickyRamBlock::TICKER);
      sLoadStep = 3;
      return 0;
    }
    case 3: {
      // One step of the motion banks' loader per update until it is done.
      sAnimStep = Anim_LoadDataStep(sAnimStep);
      if (sAnimStep != 0) return 0;
      // The resident body and bat animations go to the model data.
      DataBody_LoadBodyAnimation();
      DataBody_LoadBatAnimation();
      TraceStep(5, "motion banks loaded");
      sLoadStep = 4;
      return 0;
    }
    case 4:
      // The sound players start with the levels of the pregame record; their
      // blocks stay below the phase mark for the whole run.
      if (!Audio_PlayersCreated()) Audio_InitPlayers();
      if (!Audio_PlayersCreated()) return 0;
      TraceStep(6, "sound started");
      sLoadStep = 5;
      return 0;
    case 5: {
      // The banks are registered: their skeletons get the matrix stack.
      Anim_InitMatrixStack();
      const MotionBank* body = Anim_GetBodyBank();
      Sys_Trace("anim: body %d (%d on demand), bat %d, AnimData %u of %u bytes", body->count, body->onDemand,
                Anim_GetBatBank()->count, Anim_GetDataBytesUsed(), ANIM_DATA_SIZE);
      // The dialog boxes and tickers, for the rest of the run.
      DMV_InitDialogs();
      // The franchise generator starts from the clock's milliseconds of the
      // day; a played input file's franchise-seed line replays its draws
      // (the random matchups, demo teams and tips), and a recording keeps it.
      u32 clock[7];
      Main_GetClock(clock);
      u32 seed = clock[6];
      Input_GetScriptFranchiseSeed(&seed);
      Input_RecordFranchiseSeed(seed);
      StatsDB_SeedFranchiseRandom(seed);
      SaveGame_InitInGameBuffer();
      TraceCarve(StickyRamBlock::IN_GAME_SAVE);
      Look_InitPartTables();
      // Everything loaded so far stays for the whole run.
      Resource_MarkPhase(sResources);
      TraceStep(7, "done");
      sLoadStep = 6;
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
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_SHELLDMV_ATTRACT);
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
