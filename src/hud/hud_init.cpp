// The HUD's step of the in-game initialisation: the record cleared, the
// listener "HUD" registered, the displays and film loops reset and the
// scoreboard's texts written before the overlay's first frame.
#include <cstdio>
#include <cstring>

#include "base/event.h"
#include "core/appdir.h"
#include "frontend/dmv_host.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "hud/hud_pause.h"
#include "hud/hud_shell.h"
#include "league/gstats.h"
#include "league/teamdb.h"
#include "online/online.h"
#include "resource/resource.h"
#include "roster/lineup.h"

HudState gHud;
HudTexts gHudText;
HudWords gHudWords;

namespace {

// The listener "HUD": registered for each game (the bus is emptied at the
// start of every game). Never saved.
EventListener sListener;

// The page-resume word (set by the front end when a saved game resumes)
// and the camera the on-field markers are projected from. Never saved.
int sPageResumePending = 0;
KitCamera* sCamera = nullptr;

// Cut at 0: the end of the code list. Pick-off throws (49) come last so
// the online rules hear of them.
constexpr u8 kHudEvents[] = {3,  4,  5,  23, 38, 37, 24, 26, 31, 39, 32, 29,
                             48, 27, 44, 35, 18, 19, 54, 55, 53, 49, 0};
static_assert(sizeof(kHudEvents) == HUD_EVENT_CODE_COUNT + 1);

constexpr i32 TEAM_INDEX_COUNT = 43;
constexpr f32 DEMO_TIME = 1200.0f;  // s
constexpr i32 PAUSE_NOBODY = 4;     // no controller owns the pause menu

void WriteTeam(i32 side) {
  const i32 team = Lineup_GetTeam(side);
  char abbrev[4] = {0, 0, 0, 0};
  if (team >= 0 && team < TEAM_INDEX_COUNT) {
    if (const u8* record = TeamDB_GetTeam(team)) {
      std::memcpy(abbrev, record + TR_ABBREVIATION, 3);  // three letters at most
      abbrev[3] = 0;
    }
  }
  if (side) {
    gHudText.homeTeam = team;
    HUD_SetText(gHudText.homeAbbrev, abbrev);
  } else {
    gHudText.visitorTeam = team;
    HUD_SetText(gHudText.visitorAbbrev, abbrev);
  }
}

void WriteRuns(i32 side, i32 runs) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", runs);
  if (side) {
    gHudText.homeRuns = runs;
    HUD_SetText(gHudText.homeRunsText, text);
  } else {
    gHudText.visitorRuns = runs;
    HUD_SetText(gHudText.visitorRunsText, text);
  }
}

void InitialiseHud() {
  HUD_SetPageResumePending(0);
  gHud = HudState{};
  HUD_ResetPitchWords();
  gHud.statPanelShown = 0;
  gHud.confidenceLine = nullptr;
  // Never listed twice, even when a game starts without a fresh bus.
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  if (HUD_GameKind() != HUD_KIND_DUEL) Event_RegisterListener(&sListener, "HUD", HUD_OnGameEvent, kHudEvents);
  gHud.swingText[0] = 0;
  gHud.sideWord[0] = gHud.sideWord[1] = -1;
  for (i32 i = 0; i < HUD_DISPLAY_COUNT; ++i) HUD_StopDisplay(i);
  HUD_InstallFilmLoops();
  gHudWords.savedMode = 7;
  gHudWords.savedMenu = 0;
  gHudPause = HudPauseWords{};
  gHudWords.controllerCheckSuppressed = 0;
  if (HUD_GameMode() == HUD_MODE_DEMO) gHud.demoTimeLeft = DEMO_TIME;

  WriteRuns(1, GStats_GetTeamRuns(1));
  WriteRuns(0, GStats_GetTeamRuns(0));
  gHudText.inning[0] = 0;
  gHudText.countLine[0] = 0;
  gHudText.speed[0] = 0;
  gHudText.pitchNames[0] = 0;
  WriteTeam(0);
  WriteTeam(1);
  HUD_RefreshCountLine();

  HUD_SetPauseController(PAUSE_NOBODY);
  gHudWords.onlineEnd = 0;
  gHudWords.onlineTimer[0] = gHudWords.onlineTimer[1] = 0.0f;
  gHudWords.connectionLostHandled = 0;
  if (HUD_GameMode() == HUD_MODE_ONLINE) Online_SetConnectionLost(0);
}

}  // namespace

const u8* HUD_GetEventCodes() { return kHudEvents; }

i32 HUD_GameKind() {
  const GameSettings* settings = Shell_GetGameSettings();
  return settings ? settings->word[GAMESETTINGS_WORD_GAME_MODE] : 0;
}

u8 HUD_GameMode() { return Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE]; }

i32 Hud_Init(i32 state, GameSettings*) {
  if (state == 0) {
    InitialiseHud();
    return 1;
  }
  // Waits for the overlay's screen, but not for a movie that is not in
  // memory (it could never load).
  if (Screen_GetCurrent() || !DMV_IsMovieInMemory(RESOURCE_MOVIE_INGAME)) return 0;
  // The overlay's movie is still loading: its frames run without time.
  HUD_ResumeCheck();
  HUD_UpdateSteps(gAppDirector.current);
  Screen_Update(0.0f);
  return 1;
}

int HUD_SetCamera(KitCamera* camera) {
  sCamera = camera;
  return 1;
}
KitCamera* HUD_GetCamera() { return sCamera; }

// ---- Plain reads and writes of the record ----

i32 HUD_TakeSaveAndQuitFlag(i32 clear) {
  const i32 flag = gHud.saveAndQuit;
  if (clear) gHud.saveAndQuit = 0;
  return flag;
}
void HUD_SetReturnedFromGame(int flag) { gHud.returnedFromGame = flag; }
int HUD_GetReturnedFromGame() { return gHud.returnedFromGame; }
void HUD_SetControllerRemoved(int flag) { gHud.controllerRemoved = static_cast<u8>(flag); }
int HUD_IsControllerRemoved() { return gHud.controllerRemoved; }
void HUD_SetRemovedControllerPort(i32 port) { gHud.removedPort = port; }
i32 HUD_GetRemovedControllerPort() { return gHud.removedPort; }
i32 HUD_GetBattingSide() { return gHud.battingSide; }
i32 HUD_GetFieldingSide() { return gHud.fieldingSide; }
int HUD_GetStatPanelShown() { return gHud.statPanelShown; }
PlayerRecord* HUD_GetBatterRecord() { return gHud.batter; }
void HUD_SetSubstitutionPlayers(const PlayerRecord* outgoing, const PlayerRecord* incoming) {
  gHud.substitutionOut = outgoing;
  gHud.substitutionIn = incoming;
}
void HUD_SetTrophyPending() { gHud.trophyPending = 1; }
void HUD_SetPitchHistory(i32 count, const BatterPitchEntry* entries) {
  gHud.pitchHistoryCount = count;
  gHud.pitchHistory = entries;
}
i32 HUD_GetPitchHistory(const BatterPitchEntry** entries) {
  if (entries) *entries = gHud.pitchHistory;
  return gHud.pitchHistoryCount;
}
void HUD_SetControllerCheckSuppressed(int flag) { gHudWords.controllerCheckSuppressed = flag; }
i32 HUD_GetOnlinePhase() { return gHudWords.onlineEnd; }
void HUD_SetOnlinePhase(i32 state) {
  gHudWords.onlineEnd = state;
  gHudWords.onlineTimer[0] = gHudWords.onlineTimer[1] = 0.0f;
}
void HUD_SetPageResumePending(int flag) { sPageResumePending = flag; }
int HUD_IsPageResumePending() { return sPageResumePending; }
