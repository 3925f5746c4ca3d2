// Whole games of the quick simulation: a computer game in one call (the
// season's and the playoffs' games, the news ticker's scores), the rest of
// a game in progress (the pause's quit-and-simulate, the game cast), and
// the "Simulation" listener that keeps the batter slots and pitchers in
// step with lineup changes and lets the computer managers substitute.
#include <cstdio>
#include <cstring>

#include "base/event.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "screens/subscreen_ai.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// The listener's record and the substitution mark: static, live from a
// game's start to its final Event_Init; never saved.
EventListener sListener{};
int sSubstituted = 0;
constexpr u8 LISTENER_CODES[] = {EVT_LINEUP_SET, EVT_NEW_BATTER, 0};

// Where the decided plays go (the host's game log when it is asked for,
// or a test's sink); settled when a game begins.
SimPlaySink sPlaySink = nullptr;
bool sPlaySinkSet = false;
SimPlaySink sActivePlaySink = nullptr;

// A tie that data with no hit or walk chances could play for ever stops
// here; no game of any sane league comes near.
constexpr i32 SIM_INNING_LIMIT = 99;

u8* Pregame() { return Pregame_GetSettings(); }
i32 ScheduledInnings() { return static_cast<i32>(ReadLE32(Pregame() + PREGAME_OFFSET_INNINGS)); }
i32 Controller(i32 side) {
  return static_cast<i32>(ReadLE32(Pregame() + (side == 0 ? PREGAME_OFFSET_AWAY_CONTROLLER : PREGAME_OFFSET_HOME_CONTROLLER)));
}
void SetController(i32 side, i32 value) {
  WriteLE32(Pregame() + (side == 0 ? PREGAME_OFFSET_AWAY_CONTROLLER : PREGAME_OFFSET_HOME_CONTROLLER),
            static_cast<u32>(value));
}

void HostPlayLine(const char* line) { Host_TestGameLogLine(line); }

void SettlePlaySink() {
  if (sPlaySinkSet) sActivePlaySink = sPlaySink;
  else sActivePlaySink = Host_TestGameLogPath() ? HostPlayLine : nullptr;
}

void OnEvent(const EventMessage* message) { Sim_OnEvent(message); }

void RegisterListener() { Event_RegisterListener(&sListener, "Simulation", OnEvent, LISTENER_CODES); }

// Plays one half from its start.
void PlayHalf(i32 side, i32 inning, i32* gameOver) {
  SimData* d = Sim_GetData();
  for (PlayerRecord*& b : d->bases) b = nullptr;
  Sim_SendEvent(EVT_HALF_INNING, static_cast<u32>(side), static_cast<u32>(inning));
  i32 outs = 0, newBatter = 1;
  *gameOver = 0;
  while (!*gameOver && outs < 3) Sim_PlayPlateAppearance(side, inning, &outs, &newBatter, gameOver);
  Sim_SendEvent(EVT_HALF_INNING_OVER, 0, 0);
}

i32 Runs(i32 side) { return GStats_GetTeamRuns(side); }

// Full innings from `first` with the ending rules of a whole game. ->
// the last inning played; *lastHalf its last half.
i32 PlayInnings(i32 first, i32* lastHalf) {
  const i32 innings = ScheduledInnings();
  i32 inning = first;
  for (;; ++inning) {
    i32 over = 0;
    PlayHalf(0, inning, &over);
    *lastHalf = 0;
    if (inning >= innings && Runs(1) > Runs(0)) break;
    PlayHalf(1, inning, &over);
    *lastHalf = 1;
    if (inning >= innings && Runs(1) != Runs(0)) break;
    if (inning >= SIM_INNING_LIMIT) {
      Sys_Trace("sim: game stopped after %d innings", SIM_INNING_LIMIT);
      break;
    }
  }
  return inning;
}

int EndGame() {
  const EventMessage message = {EVT_GAME_OVER, 0, 0};
  return GStats_OnGameEvent(&message);
}

}  // namespace

// ---- The decided plays, for the host's game log ----

void Sim_SetPlaySink(SimPlaySink sink) {
  sPlaySink = sink;
  sPlaySinkSet = sink != nullptr;
}

void Sim_ReportPlay(i32 side, SimPlayKind kind, i32 outs) {
  if (!sActivePlaySink) return;
  static constexpr const char* KINDS[SIM_PLAY_KIND_COUNT] = {
      "hbp",       "walk",    "homerun",   "triple",         "double",     "single", "strikeout",     "error",
      "airout",    "sacfly",  "groundout", "fielderschoice", "doubleplay", "steal",  "caughtstealing",
  };
  const SimData* d = Sim_GetData();
  i32 mask = 0;
  for (i32 b = 1; b <= 3; ++b)
    if (d && d->bases[b]) mask |= 1 << b;
  char line[96];
  std::snprintf(line, sizeof line, "sim play side=%d kind=%s outs=%d bases=%d runs=%d-%d", side, KINDS[kind], outs,
                mask, Runs(0), Runs(1));
  sActivePlaySink(line);
}

// ---- The substitution mark ----

void Sim_ClearSubstitutionMark() { sSubstituted = 0; }
int Sim_GetSubstitutionMark() { return sSubstituted; }

// ---- Games ----

void Sim_SetupTeams(i32 visitor, i32 home, i32 keepLineups, i32 resuming) {
  if (!keepLineups && !resuming) Lineup_PrepareForGame(visitor, home, home >= 16 ? 1 : 0);
  SimData* d = Sim_GetData();
  if (!d) return;
  d->side[0].team = visitor;
  d->side[0].teamRecord = TeamDB_GetTeam(visitor);
  d->side[1].team = home;
  d->side[1].teamRecord = TeamDB_GetTeam(home);
  Sim_SetupPitcher(0);
  Sim_SetupPitcher(1);
}

void Sim_Begin(i32 visitor, i32 home, i32 clear, i32 resuming) {
  SettlePlaySink();
  if (resuming) {
    // (The game cast's own flags are its to clear when it resumes.)
    for (i32 side = 0; side < 2; ++side)
      if (Controller(side) != -1) SetController(side, 0);
  } else if (ScheduledInnings() < 9) {
    WriteLE32(Pregame() + PREGAME_OFFSET_INNINGS, 9);
  }
  Event_Init();
  if (clear) {
    if (SimData* d = Sim_GetData()) *d = SimData{};
    Sim_SetupTeams(visitor, home, 0, resuming);
    const u8 mode = Pregame()[PREGAME_OFFSET_GAME_MODE];
    GStats_Init(mode == 3 || mode == 4 || mode == 5 ? 1 : 0, 0, ScheduledInnings());
    GStats_EnsurePlayerLines();
  }
  RegisterListener();
}

void Sim_PlayHalfInning(i32 side, i32 inning) {
  i32 over = 0;
  PlayHalf(side, inning, &over);
}

i32 Sim_PlayGame(i32 visitor, i32 home) {
  // Without the simulation's data (loaded at the title, before any game)
  // nothing can be decided: the box score is left empty, a game not over,
  // so nothing of an earlier game is taken for this one.
  if (!Sim_GetData()) {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    return 0;
  }
  Sim_StopPlayByPlay();
  Sim_Begin(visitor, home, 1, 0);
  i32 half = 0;
  PlayInnings(1, &half);
  const int answer = EndGame();
  Event_Init();
  return answer;
}

void Sim_FinishGame(i32 keepState, i32 visitor, i32 home, i32 inning, i32 half, i32 outs) {
  SimData* d = Sim_GetData();
  if (!d) return;
  Sim_StopPlayByPlay();
  SetController(0, -1);
  SetController(1, -1);
  SettlePlaySink();
  if (keepState == 0) {
    Event_Init();
    *d = SimData{};
    Sim_SetupTeams(visitor, home, 1, 0);
    RegisterListener();
    GStats_StartSimulation();
  }
  d->bases[0] = nullptr;
  for (i32 b = 1; b <= 3; ++b) d->bases[b] = GStats_GetLinePlayer(GStats_GetRunnerOnBase(b));
  if (inning < 1) inning = 1;
  half &= 1;
  if (outs == 0) Sim_SendEvent(EVT_HALF_INNING, static_cast<u32>(half), static_cast<u32>(inning));
  const i32 innings = ScheduledInnings();
  i32 gameOver = 0;
  if (outs < 3) {
    i32 newBatter = 1;
    while (!gameOver && outs < 3) Sim_PlayPlateAppearance(half, inning, &outs, &newBatter, &gameOver);
    Sim_SendEvent(EVT_HALF_INNING_OVER, 0, 0);
  }
  i32 lastInning = inning, lastHalf = half;
  bool over = gameOver != 0;
  if (!over && half == 0) {
    if (inning >= innings && Runs(1) > Runs(0)) {
      over = true;
    } else {
      PlayHalf(1, inning, &gameOver);
      lastHalf = 1;
    }
  }
  if (!over && !(inning >= innings && Runs(1) != Runs(0)) && inning < SIM_INNING_LIMIT)
    lastInning = PlayInnings(inning + 1, &lastHalf);
  Sim_SendEvent(EVT_GAME_OVER, 0, 0);
  if (keepState == 0) {
    gGame.inning = lastInning;
    gGame.half = lastHalf;
    gGame.outs = 3;
  }
  Event_Init();
}

int Sim_OnEvent(const EventMessage* message) {
  SimData* d = Sim_GetData();
  const i32 side = static_cast<i32>(message->a) & 1;
  const i32 position = static_cast<i32>(message->b);
  const int playByPlay = Sim_IsPlayByPlayActive();
  if (message->code == EVT_NEW_BATTER) {
    const i32 order = Lineup_GetBattingOrderOfPosition(side, position);
    if (!playByPlay || Controller(side) == -1) SubScreen_AiCheckSubstitutions(side, order, 0);
    if (!playByPlay || Controller(side ^ 1) == -1) SubScreen_AiConsiderPitchingChange(side ^ 1);
    return 0;
  }
  if (message->code != EVT_LINEUP_SET) return 0;
  sSubstituted = 1;
  if (!d) return 1;
  PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, 1);
  const i32 order = Lineup_GetBattingOrderOfPosition(side, position);
  if (order >= 0 && order <= 8) {
    Sim_SetupBatterSlot(&d->side[side].slots[order], side, order);
    PlayerRecord* player = Lineup_GetPlayerFromPosition(side, position);
    const bool logged = playByPlay && player && PR_GetI8(player, PR_POSITION) != 1;
    if ((GStats_IsHomeBatting() ? 1 : 0) == side) {
      if (order == d->nextBatter[side]) {
        d->bases[0] = player;
        if (logged) SimLog_Add(SIMLOG_PINCH_HITTER, player, nullptr, 0);
      } else {
        const PlayerRecord* replaced = Lineup_GetLastReplacedPlayer();
        for (i32 b = 1; b <= 3; ++b)
          if (replaced && d->bases[b] == replaced) {
            d->bases[b] = player;
            if (logged) SimLog_Add(SIMLOG_PINCH_RUNNER, player, nullptr, 0);
            break;
          }
      }
    } else if (logged) {
      SimLog_Add(SIMLOG_DEFENSIVE_SUB, player, nullptr, 0);
    }
  }
  if (position == 1 && pitcher && PR_GetI8(pitcher, PR_POSITION) == 1) {
    Sim_SetupPitcher(side);
    if (playByPlay) SimLog_Add(SIMLOG_RELIEVER, pitcher, nullptr, 0);
  }
  return 1;
}
