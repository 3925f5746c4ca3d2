// The in-game overlay on one core, with the scoreboard, the pitch meter, the
// hot zones and a banner up over the compiled overlay movie: the HUD's step
// (`HUD_Update`: the movie's frame, the request walk that moves the film
// loops, the HUD's own steps; budget 15 us a step), a step of the PAUSE
// mode over the open pause menu (`HUD_PauseInput`: the menu input and the
// movie's frame; budget 15 us a step), a step of the overlay in the
// hitting duel (`HUD_DuelR` with the duel's fields), rasterising the overlay
// on the device (budget 2 ms a frame), the drawn marker layer (budget 0.2
// ms a frame) and the listener's handling of a game event (budget 1 us an
// event), the player of the game chosen over a game of 50 players (budget
// 1 ms) and a batter's fact over a league of 750 (budget 5 us). The heap
// allocations of the steps
// after the first frame are counted through a replaced operator new and
// reported per step (the goal is none); the count is taken as soon as a
// timed loop ends, since the counters' own map allocates. The set-up
// follows the HUD tests' fixture (tests/hud/hud_fixture.h): a bus, a team
// table with abbreviations, the two clubs and a cleared game block. No
// batter is named, so the hot zones' cells answer their empty face.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "anim/character.h"
#include "base/event.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "frontend/dmv_host.h"
#include "frontend/filmloop.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/duel.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "hud/hud_markers.h"
#include "hud/hud_panels.h"
#include "hud/hud_pause.h"
#include "hud/ticker.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "moviebuild/moviebuild.h"
#include "play/batter.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"
#include "roster/lineup.h"

#include "bench_league.h"

// ---- Heap allocations, counted ----
namespace {
std::atomic<u64> sAllocations{0};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size) {
  sAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
  sAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Kept out of line: the compiler would otherwise see free() meet new.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

// The overlay movie compiled by our compiler from its source under data/;
// a refusal is printed, since a bench over a half-built movie would time
// the wrong thing.
const MovieBuildOutput& Overlay() {
  static const MovieBuildOutput movie = [] {
    MovieBuildOutput out;
    std::string error;
    if (!MovieBuild_Compile(std::string(VARDLE_SOURCE_DIR) + "/data/movies/ingame.movie.txt", MovieBuild_HostReader(),
                            &out, &error))
      std::fprintf(stderr, "%s\n", error.c_str());
    return out;
  }();
  return movie;
}

// The HUD in a game waiting for a pitch, its overlay current on HUD_Menu,
// with the scoreboard, pitch meter, hot zones and a banner requested, and
// a device camera to draw on.
class OverlayScene {
 public:
  OverlayScene() {
    heap_.resize(4u << 20);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "HudBench", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Event_Init();
    StandIn_ClearLog();
    teams_.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
    WriteLE32(teams_.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
    for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
      u8* t = teams_.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
      t[TR_INDEX] = static_cast<u8>(i);
      char abbrev[5];
      std::snprintf(abbrev, sizeof abbrev, "T%02u", i);
      std::memcpy(t + TR_ABBREVIATION, abbrev, 4);
    }
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    Lineup_Clear();
    Lineup_SetTeams(3, 7);
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = 0;
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 2;
    gGame.playState = PLAYSTATE_PITCHER_SET;
    gGame.framesInState = 0;
    gGame.balls = 1;
    gGame.strikes = 2;
    gGame.outs = 1;
    gGame.homeBatting = 0;
    gGame.paused = 0;
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    Game_SeedRandom(1234);
    HUD_SetOnlinePhase(0);
    Hud_Init(0, nullptr);

    const MovieBuildOutput& movie = Overlay();
    KitStream s;
    Kit_StreamInitMemory(&s, movie.txd.data(), static_cast<u32>(movie.txd.size()));
    u32 length = 0;
    dict_ = Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr) ? Kit_TexDictStreamRead(&s, length) : nullptr;
    slot_ = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_INGAME);
    savedSlot_ = *slot_;
    slot_->data = const_cast<u8*>(movie.data.data());
    slot_->size = static_cast<u32>(movie.data.size());
    slot_->texDict = dict_;

    Gs_Reset();
    raster_ = Kit_RasterCreate(640, 448, 0, KIT_RASTER_CAMERA);
    zraster_ = Kit_RasterCreate(640, 448, 0, KIT_RASTER_ZBUFFER);
    camera_ = Kit_CameraCreate();
    frame_ = Kit_FrameCreate();
    Kit_CameraSetFrame(camera_, frame_);
    Kit_CameraSetRaster(camera_, raster_);
    Kit_CameraSetZRaster(camera_, zraster_);

    Screen_Shutdown();
    DMV_LoadScreenSet(&kSet);
    // The loading page first, then the overlay's in-game page, as the
    // loading screen's end asks for it.
    for (int i = 0; i < 10; ++i) Screen_Update(kStep);
    Screen_GotoMenu(nullptr, SYM_HUD_Menu);
    for (int i = 0; i < 60 && Screen_GetCurrentMenu() != SYM_HUD_Menu; ++i) Screen_Update(kStep);
    ok_ = Screen_GetCurrent() != nullptr && Screen_GetCurrentMenu() == SYM_HUD_Menu && dict_ != nullptr;

    FilmLoop_RequestState(10, 21);  // the scoreboard
    FilmLoop_RequestState(7, 35);   // the pitch meter
    FilmLoop_RequestState(18, 52);  // its label
    HUD_ShowLoop8(1);               // the hot zones
    KeepBannerUp();
    // Lets the loops reach their faces before anything is timed.
    for (int i = 0; i < 60; ++i) Step();
  }
  ~OverlayScene() {
    Screen_Shutdown();
    *slot_ = savedSlot_;
    if (dict_) Kit_TexDictDestroy(dict_);
    Kit_CameraDestroy(camera_);
    Kit_FrameDestroy(frame_);
    Kit_RasterDestroy(zraster_);
    Kit_RasterDestroy(raster_);
    gGame.stepInProgress = 0;
    TeamDB_Forget();
    Lineup_Clear();
    Event_Init();
    Mem_SetCurrentPool(saved_);
  }
  OverlayScene(const OverlayScene&) = delete;
  OverlayScene& operator=(const OverlayScene&) = delete;

  bool ok() const { return ok_; }

  // The banner is shown again once its display time runs out.
  static void KeepBannerUp() {
    if (!HUD_IsDisplayVisible(1)) HUD_ShowBanner(1);
  }
  // One game step of the HUD as the game runs it: the displays' clocks and
  // the update with the overlay's frame and walk.
  static void Step() {
    KeepBannerUp();
    HUD_TickDisplays(kStep);
    HUD_Update(APPDIR_MODE_GAME, kStep);
    gGame.framesInState += 1;
    gGame.drawCount = 0;
    StandIn_ClearLog();
  }
  void Render() {
    Kit_CameraBeginUpdate(camera_);
    HUD_Render(0);
    Kit_CameraEndUpdate(camera_);
  }
  void DrawMarkers() {
    Kit_CameraBeginUpdate(camera_);
    HUD_DrawFieldMarkers();
    Kit_CameraEndUpdate(camera_);
  }

 private:
  static constexpr ScreenSet kSet = {"INGAME", HUD_HostHandler, RESOURCE_MOVIE_INGAME, 0};
  std::vector<u8> teams_, heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  KitTexDictionary* dict_ = nullptr;
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot savedSlot_{};
  KitRaster* raster_ = nullptr;
  KitRaster* zraster_ = nullptr;
  KitCamera* camera_ = nullptr;
  KitFrame* frame_ = nullptr;
  bool ok_ = false;
};

void OverlayCounters(benchmark::State& state) {
  state.counters["sprites"] = Flash_SpritesInUse();
  state.counters["places"] = Flash_PlacesInUse();
  state.counters["loop10"] = FilmLoop_GetState(10);
  state.counters["loop7"] = FilmLoop_GetState(7);
  state.counters["loop8"] = FilmLoop_GetState(8);
  state.counters["banner"] = HUD_IsDisplayVisible(1);
}

// The heap allocations since `before`, counted as soon as the timed loop
// ends (the counters' own map allocates), reported per step.
u64 ReportAllocationsPerStep(benchmark::State& state, u64 before) {
  const u64 allocations = sAllocations.load() - before;
  const double steps = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  return allocations;
}

void BM_HudUpdate(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  const u64 before = sAllocations.load();
  for (auto _ : state) OverlayScene::Step();
  const u64 allocations = ReportAllocationsPerStep(state, before);
  state.counters["allocs"] = static_cast<double>(allocations);
  OverlayCounters(state);
}
BENCHMARK(BM_HudUpdate)->Unit(benchmark::kMicrosecond);

// The same step with the score ticker up (option 2): a slate of 13 games,
// finals and games going, run line by line through the overlay's three
// ticker loops (within the step's budget of 15 us).
void BM_HudTickerStep(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  static u8 block[TICKER_BLOCK_SIZE];
  std::memset(block, 0, sizeof block);
  for (i32 i = 0; i < 13; ++i) {
    u8* e = block + i * TICKER_ENTRY_SIZE;
    WriteLE32(e + GSUMMARY_TEAM, static_cast<u32>(i));
    WriteLE32(e + GSUMMARY_OPPONENT, static_cast<u32>(16 + i));
    WriteLE32(e + GSUMMARY_INNING, 9);
    WriteLE16(e + GSUMMARY_START_TIME, static_cast<u16>(i % 2 ? 1305 : 1905));
    for (i32 k = 0; k < 9; ++k) e[GSUMMARY_HOME_LINE_SCORE + k] = static_cast<u8>((i + k) % 3);
  }
  WriteLE32(block + TICKER_ENTRY_COUNT, 13);
  Ticker_UseBlock(block);
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_TICKER, 2);
  const u8 savedMode = gAppDirector.current;
  gAppDirector.current = APPDIR_MODE_GAME;
  for (int i = 0; i < 60; ++i) OverlayScene::Step();
  const u64 before = sAllocations.load();
  for (auto _ : state) OverlayScene::Step();
  ReportAllocationsPerStep(state, before);
  state.counters["ticker"] = FilmLoop_GetState(19);
  state.counters["tickerEntry"] = gHud.tickerEntry;
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_TICKER, 0);
  gAppDirector.current = savedMode;
  Ticker_UseBlock(nullptr);
}
BENCHMARK(BM_HudTickerStep)->Unit(benchmark::kMicrosecond);

void BM_HudRender(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  scene.Render();  // the first frame builds the overlay's shapes and texts
  const GsStats first = *Gs_GetStats();
  const u64 before = sAllocations.load();
  for (auto _ : state) scene.Render();
  const u64 allocations = sAllocations.load() - before;
  const double frames = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["primitives"] = static_cast<double>(Gs_GetStats()->primitives - first.primitives) / frames;
  state.counters["pixels"] = static_cast<double>(Gs_GetStats()->pixelsTested - first.pixelsTested) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  OverlayCounters(state);
}
BENCHMARK(BM_HudRender)->Unit(benchmark::kMicrosecond);

// A step of the PAUSE mode: the pause menu opened for any controller
// between pitches (Pause2_Menu), its input delay run out, then the mode's
// update slot.
void BM_HudPauseStep(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  HUD_OpenPauseMenu(PAUSE_ANY_CONTROLLER, 0);
  for (int i = 0; i < 30; ++i) HUD_PauseInput(kStep);
  if (Screen_GetCurrentMenu() != SYM_Pause2_Menu) {
    state.SkipWithError("the pause menu did not open");
    return;
  }
  const u64 before = sAllocations.load();
  for (auto _ : state) HUD_PauseInput(kStep);
  ReportAllocationsPerStep(state, before);
  state.counters["paused"] = gGame.paused;
}
BENCHMARK(BM_HudPauseStep)->Unit(benchmark::kMicrosecond);

// A step of the overlay in Ziv Azuz: two players' duel set up on a small
// league (twelve hitters and twelve pitchers), its right-handed HUD
// current, its fields answered from the duel's state.
void BM_HudDuelStep(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  std::vector<u8> players(STATS_FILE_HEADER_SIZE, 0);
  u32 count = 0;
  auto add = [&](i32 id, i32 position, i32 rating) {
    PlayerRecord r{};
    PR_SetI16(&r, PR_PLAYER_ID, id);
    PR_SetI8(&r, PR_POSITION, position);
    PR_SetI8(&r, PR_TEAM, id % 30);
    PR_SetI8(&r, PR_MAJOR_ROSTER, 1);
    PR_SetI8(&r, PR_OVERALL, rating);
    PR_SetText(&r, PR_NAME, 24, ("First Last" + std::to_string(id)).c_str());
    players.insert(players.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
    ++count;
  };
  for (i32 i = 0; i < 12; ++i) {
    add(100 + i, 2 + i % 8, 40 + 5 * i);
    add(200 + i, 1, 40 + 5 * i);
  }
  WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, count);
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
  static DuelState block{};
  DuelRules rules;
  rules.players = 0;  // two players
  rules.rounds = 1;
  rules.outs = 5;
  Duel_SetRules(rules);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 3;
  Duel_Init(block.bytes);
  Duel_BuildTeams();
  Screen_GotoMenu(nullptr, SYM_HUD_DuelR);
  for (int i = 0; i < 60 && Screen_GetCurrentMenu() != SYM_HUD_DuelR; ++i) OverlayScene::Step();
  if (Screen_GetCurrentMenu() != SYM_HUD_DuelR) {
    state.SkipWithError("the duel's overlay did not open");
    Duel_Init(nullptr);
    return;
  }
  for (int i = 0; i < 60; ++i) OverlayScene::Step();
  const u64 before = sAllocations.load();
  for (auto _ : state) OverlayScene::Step();
  ReportAllocationsPerStep(state, before);
  state.counters["sprites"] = Flash_SpritesInUse();
  Duel_Init(nullptr);
  StatsDB_ForgetForTests();
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 2;
}
BENCHMARK(BM_HudDuelStep)->Unit(benchmark::kMicrosecond);

// A step and a drawn frame together, as `vardle` runs a drawn step.
void BM_HudStepAndRender(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  OverlayScene::Step();
  scene.Render();
  const u64 before = sAllocations.load();
  for (auto _ : state) {
    OverlayScene::Step();
    scene.Render();
  }
  ReportAllocationsPerStep(state, before);
}
BENCHMARK(BM_HudStepAndRender)->Unit(benchmark::kMicrosecond);

// The marker layer over the overlay: nine pitch dots in the hot zone, the
// batter-runner and three runners, and the seven fielders from first base
// to right field on the mini-diamond, drawn on the device (budget 0.2 ms a
// frame). Each marker is a list of its own, built, played and freed.
void BM_HudFieldMarkers(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  BatterPitchEntry pitches[9];
  for (int k = 0; k < 9; ++k)
    pitches[k] = BatterPitchEntry{0.3f * static_cast<f32>(k % 3) - 0.3f, 0.9f - 0.6f * static_cast<f32>(k / 3),
                                  k % 2 ? PITCH_KIND_CALLED_STRIKE : PITCH_KIND_BALL};
  HUD_SetPitchHistory(9, pitches);
  CharBody bodies[FIELDSLOT_COUNT]{};
  Player players[FIELDSLOT_COUNT]{};
  for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    bodies[slot].actionState = 3;
    bodies[slot].position[0] = 10.0f * static_cast<f32>(slot);
    bodies[slot].position[1] = 20.0f * static_cast<f32>(slot);
    players[slot].character = &bodies[slot];
    FieldSlot_SetPlayer(slot, &players[slot]);
  }
  const u8 playState = gGame.playState;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;  // the batter-runner is shown
  const f32 anchors[3][2] = {{520.0f, 380.0f}, {80.0f, 90.0f}, {560.0f, 90.0f}};
  for (int g = 0; g < 3; ++g) {
    Flash_RootDrawState(&gHud.markers[g].anchor);
    gHud.markers[g].anchor.matrix.m[6] = anchors[g][0];
    gHud.markers[g].anchor.matrix.m[7] = anchors[g][1];
    gHud.markers[g].answered = 1;
  }
  i32 markers = 0;
  HUD_ForEachFieldMarker([](const HudMarker&, void* n) { ++*static_cast<i32*>(n); }, &markers);
  const u64 before = sAllocations.load();
  for (auto _ : state) scene.DrawMarkers();
  const u64 allocations = sAllocations.load() - before;
  const double frames = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["markers"] = markers;
  gGame.playState = playState;
  HUD_SetPitchHistory(0, nullptr);
  FieldSlot_ClearAll();
  HUD_ClearMarkerFlags();
}
BENCHMARK(BM_HudFieldMarkers)->Unit(benchmark::kMicrosecond);

// A pitch's events in turn, each handed straight to the listener: the
// release, a ball, a strike, a foul, a runner reaching base, a fielded
// ball, a throw, the play's end and a pick-off throw.
void BM_HudOnGameEvent(benchmark::State& state) {
  OverlayScene scene;
  if (!scene.ok()) {
    state.SkipWithError("the overlay movie did not load");
    return;
  }
  static constexpr EventMessage kEvents[] = {
      {EVT_PITCH_RELEASED, 2, 92}, {EVT_BALL, 0, 0},         {EVT_STRIKE, 0, 0},
      {EVT_BALL_CALL, 1, 0},       {EVT_RUNNER_BASE, 1, 1},  {EVT_BALL_FIELDED, 0, 0},
      {EVT_THROW_TO_BASE, 1, 0},   {EVT_PLAY_OVER, 0, 0},    {49, 0, 0},
  };
  constexpr size_t kCount = sizeof kEvents / sizeof kEvents[0];
  size_t next = 0;
  const u64 before = sAllocations.load();
  for (auto _ : state) {
    HUD_OnGameEvent(&kEvents[next]);
    if (++next == kCount) next = 0;
  }
  const u64 allocations = sAllocations.load() - before;
  const double events = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["allocs_per_event"] = static_cast<double>(allocations) / events;
}
BENCHMARK(BM_HudOnGameEvent)->Unit(benchmark::kNanosecond);

// ---- The plates' choices over a generated league ----

// A league of 30 clubs and a game of 25 lines a side: each line a player of
// clubs 0 and 1 with a few hits, walks, runs batted in and a pitcher's line.
class PlateScene {
 public:
  PlateScene() : heap_(8u << 20), saved_(Mem_GetCurrentPool()) {
    Bench_LoadLeague(heap_, &pool_, "SSSSSLMMUUCC");
    gGameStats = GameStats{};
    for (GStatsBaseSlot& s : gGameStats.bases) s.base = GSTATS_BASE_EMPTY;
    u32 x = 99;
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* block = GStats_GetTeamBlock(side);
      for (i32 i = 0; i < GSTATS_MAX_LINES; ++i) {
        PlayerRecord* r = StatsDB_GetRecordByIndex(side * 25 + i);
        PR_SetI8(r, PR_GAME_SIDE, side);
        GamePlayerLine* line = &block->lines[i];
        WriteLE32(line->b + GPL_PLAYER, GStats_PlayerRef(r));
        x = x * 1103515245u + 12345u;
        line->b[GPL_AT_BATS] = static_cast<u8>(3 + (x >> 16) % 3);
        line->b[GPL_HITS] = static_cast<u8>((x >> 18) % 3);
        line->b[GPL_WALKS] = static_cast<u8>((x >> 20) % 2);
        line->b[GPL_RBI] = static_cast<u8>((x >> 21) % 3);
        line->b[GPL_STRIKEOUTS_PITCHED] = static_cast<u8>((x >> 22) % 8);
        line->b[GPL_INNINGS] = static_cast<u8>((x >> 25) % 7);
      }
      block->lineCount = GSTATS_MAX_LINES;
    }
    batter_ = StatsDB_GetRecordByIndex(20);
    PR_SetI16(batter_, PR_AT_BATS, 320);
    PR_SetI16(batter_, PR_HITS, 96);
    PR_SetI16(batter_, PR_HOME_RUNS, 14);
  }
  ~PlateScene() {
    gGameStats = GameStats{};
    Mem_SetCurrentPool(saved_);
  }
  PlayerRecord* batter() const { return batter_; }

 private:
  std::vector<u8> heap_;
  MemPool* saved_;
  MemPool pool_{};
  PlayerRecord* batter_ = nullptr;
};

void BM_HudPlayerOfTheGame(benchmark::State& state) {
  PlateScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(HUD_RankPlayerOfTheGame());
}
BENCHMARK(BM_HudPlayerOfTheGame)->Unit(benchmark::kMicrosecond);

// A batter coming up outside a game step: his four league ranks, then the
// fact they give (no draws). The game's copies are built, so the game view
// is current as in a game and the league's best values are kept.
// Argument 0: the batter has batted today (the fact comes before the
// league ranks); 1: his first time up, so his four league ranks decide;
// 2: as 1, but the league's best values are taken again each time, as for
// the first batter of a game (once a game, not a budgeted path).
void BM_HudBatterFact(benchmark::State& state) {
  PlateScene scene;
  if (state.range(0) >= 1) GStats_GetTeamBlock(0)->lines[20].b[GPL_AT_BATS] = 0;
  StatsDB_BuildGTDB(0, 1);
  for (auto _ : state) {
    if (state.range(0) == 2) StatsDB_NoteLeagueChanged();
    benchmark::DoNotOptimize(HUD_ChooseBatterFact(scene.batter()));
  }
  StatsDB_EndGTDB(0);
}
BENCHMARK(BM_HudBatterFact)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
