#include "core/testhooks.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/event.h"
#include "base/rand.h"
#include "camera/replay.h"
#include "camera/replay_playback.h"
#include "core/appdir.h"
#include "core/gameinit.h"
#include "core/testhooks_local.h"
#include "frontend/drawlist.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell_menus.h"
#include "frontend/shell.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/duel.h"
#include "input/pad.h"
#include "league/gtdb.h"
#include "league/names.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "render/scene.h"
#include "resource/resource.h"
#include "roster/lineup_variant.h"
#include "roster/playergen.h"
#include "roster/roster_check.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "save/card.h"
#include "save/stickyram.h"
#include "screens/editpreview.h"
#include "screens/situation.h"

namespace {
// 0 waiting for the league, 1 the game under way, 2 done.
int sStage = 0;
int sChecked = 0;
int sOn = 0;
int sSteps = 0;           // the cap a test asked for, 0 none
int sDelay = 0;         // frames still to wait in the loaded front end
int sHumanSide = -1;    // the side played from controller 0, -1 none
int sGameOverSeen = 0;  // EVT_GAME_OVER has been posted
int sCapReached = 0;
int sStalled = 0;         // the game under way has stalled
int sDigestEvery = 0;
i32 sLastDigestStep = -1;
TestStepWatch sStepWatch;
int sStepsStopped = 0;    // the game's frames ran on without a new step
i32 sFramesToShell = 0;   // frames since the game was left
// Several games in a row (VARDLE_TEST_GAMES): how many, which one is under
// way (1-based) and the breaches of the checks so far.
int sGames = 0;
int sGameNumber = 1;
int sFaults = 0;
int sStateBreach = 0;  // the current game's play state outlasted its limit
int sStallSeen = 0;    // a game of the run stalled
int sTraxaPitch = 0;   // swipe into the Traxa view after this pitch's result, 0 never
int sTraxaShown = 0;   // ... done in the game under way
int sInstantReplay = 0;     // watch the N-th replay made available, 0 never
int sReplaysAvailable = 0;  // replays made available in the game under way
int sWasAvailable = 0;
int sInstantShown = 0;      // 1 once entered, 2 once left
i64 sStepsPlayed = 0;
// The franchise generator as the first game of the run found it.
RandGen sFranchiseRandomAtStart;

constexpr i32 MAX_STEPS_IN_PLAY_STATE = 7200;  // two minutes of game time
// Six hours of game time (60 steps a second): no game lasts so long, so a
// test game still under way then has stalled. That is a fault of the run,
// never a quiet cap; a test that wants a shorter game asks for its own cap.
constexpr i32 STALL_STEPS = 6 * 60 * 60 * 60;
// Frames of the game's step modes in a row without a new game step. The
// slowest slow motion (a tenth of normal speed) takes ten frames a step, so
// a minute of frames without one means the steps have stopped.
constexpr i32 MAX_FRAMES_WITHOUT_STEP = 60 * 60;
// Frames from leaving a game until the front end holds a menu again: the
// way back takes a few seconds; five minutes means the run would wait for ever.
constexpr i32 MAX_FRAMES_TO_SHELL = 5 * 60 * 60;
constexpr i32 LEAGUE_CLUBS = 30;               // the clubs of the league proper

constexpr i32 TEST_INNINGS = 9;
constexpr i32 GAME_KIND_DUEL = 3;  // GameSettings word 0 of a game of Ziv Azuz
constexpr u8 GAME_MODE_DUEL_SETUP = 8;  // the pregame record's game mode of Ziv Azuz
constexpr i32 CONTROL_COMPUTER = 1;
constexpr i32 PAD_VISITORS_ANY = 4;  // with the home side on 5: any controller acts for both
constexpr i32 PAD_HOME_ANY = 5;

// The in-game settings as the front end builds them: the pregame record
// set for a computer-vs-computer exhibition (its clubs, no controller on
// either side, "Quick Play" unless the presentation is asked for), then the front end's own commit, which builds
// GameSettings, the game team database and the lineups.
void SetUpGame() {
  // As the front end's club selection does: the last game's working copies
  // of the players are left behind and the league is the current view.
  StatsDB_EndGTDB(0);
  u8* pregame = Pregame_GetSettings();
  pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  WriteLE32(pregame + PREGAME_OFFSET_INNINGS, TEST_INNINGS);
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_CONTROLLER, PAD_VISITORS_ANY);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_CONTROLLER, PAD_HOME_ANY);
  WriteLE32(pregame + PREGAME_OFFSET_QUICK_PLAY, Host_TestPresentation() ? 0 : 1);
  if (Host_TestNight()) WriteLE32(pregame + PREGAME_OFFSET_CONDITIONS, 1);
  if (Host_TestAnnouncerMute()) WriteLE32(pregame + PREGAME_OFFSET_LEVELS + 4 * PREGAME_LEVEL_ANNOUNCER, 0);  // 0.0f
  if (const int ticker = Host_TestTicker(); ticker >= 0)
    WriteLE32(pregame + PREGAME_OFFSET_TICKER, static_cast<u32>(ticker));
  if (const int view = Host_TestBattingCamera(); view >= 0) {
    u8* options = pregame + GAMEOPTIONS_PREGAME_OFFSET;
    options[GAMEOPTIONS_TEAM0 + TEAMCONTROL_BATTING_CAMERA] = static_cast<u8>(view);
    options[GAMEOPTIONS_TEAM1 + TEAMCONTROL_BATTING_CAMERA] = static_cast<u8>(view);
  }
  if (const int firstPerson = Host_TestFirstPerson(); firstPerson > 0) {
    u8* options = pregame + GAMEOPTIONS_PREGAME_OFFSET;
    WriteLE32(options + GAMEOPTIONS_FIRST_PERSON, 1);
    WriteLE32(options + GAMEOPTIONS_THIRD_FIELDING, firstPerson == 2 ? 1 : 0);
    WriteLE32(options + GAMEOPTIONS_THIRD_BATTING, firstPerson == 2 ? 1 : 0);
  }
  if (sGames > 0) {
    // Game k: the clubs rotate through the league, every club meeting the
    // next one, then the one after, ...; each plays in its own ballpark
    // (a ballpark row out of range is the home club's).
    i32 clubs = TeamDB_GetCount();
    if (clubs > LEAGUE_CLUBS) clubs = LEAGUE_CLUBS;
    if (clubs >= 2) {
      const i32 k = sGameNumber - 1;
      const i32 away = k % clubs;
      const i32 home = (away + 1 + (k / clubs) % (clubs - 1)) % clubs;
      WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(away));
      WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, static_cast<u32>(home));
      WriteLE32(pregame + PREGAME_OFFSET_BALLPARK, 0xFFFFFFFFu);
      WriteLE32(pregame + PREGAME_OFFSET_HOME_BALLPARK, 0xFFFFFFFFu);
    }
    Sys_Trace("test hook: game %d of %d, seed %d", sGameNumber, sGames, sGameNumber);
  }
  if (int f[6]; Host_TestSituation(f)) {
    // As the situation page's advance sets it, both orders at their first.
    i32 first = 0, second = 0, third = 0;
    Situation_RunnersOf(f[5], &first, &second, &third);
    Situation_Begin(0, 0, 0, f[0], f[1], f[2], 0, 0, 0, f[3], f[4], first, second, third);
    Sys_Trace("test hook: a situation game, inning %d half %d, %d out, %d-%d, men on base %d", f[0], f[1], f[2], f[3],
              f[4], f[5]);
  }
  GameSettings* settings = Shell_GetGameSettings();
  *settings = GameSettings{};  // word 0: a normal game
  Shell_CommitGameSetup(0);
  if (settings->word[GAMESETTINGS_WORD_TEAM0_CONTROL] != CONTROL_COMPUTER ||
      settings->word[GAMESETTINGS_WORD_TEAM1_CONTROL] != CONTROL_COMPUTER)
    Sys_Trace("test hook: a side is not computer-controlled after the commit");
  for (i32 side = 0; side < 2; ++side) {
    const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(side, 1);
    i32 batters = 0;
    for (i32 index = 0; index < 9; ++index) batters += Lineup_GetPlayerAtBattingOrder(side, index) ? 1 : 0;
    Sys_Trace("test hook: lineup of club %d: starter %d, %d batters", static_cast<int>(Lineup_GetTeam(side)),
              pitcher ? static_cast<int>(PR_GetI16(pitcher, PR_PLAYER_ID)) : -1, static_cast<int>(batters));
  }
}

// VARDLE_TEST_START_DUEL: a game of Ziv Azuz set up as its rules page
// would with the defaults and that count, its state in the persistent
// image's game-mode block; player 0 is a person on controller 0 when the
// input file plugs one in, else every player is the computer. The start requests
// the game.
void StartDuel(int players, int rounds, int outs) {
  StatsDB_EndGTDB(0);
  u8* pregame = Pregame_GetSettings();
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_DUEL_SETUP;
  WriteLE32(pregame + PREGAME_OFFSET_QUICK_PLAY, Host_TestPresentation() ? 0 : 1);
  *Shell_GetGameSettings() = GameSettings{};
  DuelRules rules;
  rules.players = players - 2;
  rules.rounds = rounds;
  rules.outs = outs;
  Duel_SetRules(rules);
  Duel_Init(StickyRam_GetGameModeRam());
  const bool human = Host_GetOptions().inputPath && Pad_IsConnected(0) != 0;
  if (human) {
    Duel_SetControllers(0, 0, 0);
  } else {
    Duel_SetUser(0, DUEL_USER_COMPUTER);
  }
  Sys_Trace("test hook: Ziv Azuz of %d players, %d rounds, %d outs per turn, player 0 %s", players, rounds, outs,
            human ? "on controller 0" : "the computer");
  Duel_StartGame();
}

// The game's course on the host's trace: play states, half-innings,
// pitches, plays and the game's end. Registered once the in-game
// initialisation has emptied the bus.
EventListener sListener;
int sListening = 0;
const u8 kTracedCodes[] = {EVT_PLAY_STATE, EVT_HALF_INNING, EVT_PITCH_START, EVT_HALF_INNING_INTRO,
                           EVT_PLAY_OVER,  EVT_GAME_OVER,   EVT_PLAY_SETTLED, 0};
void TraceEvent(const EventMessage* message) {
  if (message->code == EVT_GAME_OVER) sGameOverSeen = 1;
  if (sGames > 0) return;  // a run of several games keeps its trace to the summaries
  Sys_Trace("event %d (%u, %u)", static_cast<int>(message->code), static_cast<unsigned>(message->a),
            static_cast<unsigned>(message->b));
  if (message->code != EVT_HALF_INNING) return;
  // Who is on the field: the batting side, and the fielding side's players
  // in slots 0-8 by their lineup positions.
  char text[64];
  int at = 0;
  for (i32 slot = 0; slot < 9; ++slot) {
    const Player* player = FieldSlot_GetPlayer(slot);
    const int side = player && player->team ? player->team->side : -1;
    const int position = player ? player->lineupPosition : 0;
    at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), " %d:%d", side, position);
  }
  Sys_Trace("test hook: side %d bats; fielders (side:position)%s", static_cast<int>(Team_GetSide(BattingTeam)), text);
}

// VARDLE_TEST_HUMAN_SIDE: that side is a person's, on controller 0.
void PlaceHumanSide() {
  if (sHumanSide < 0) return;
  WriteLE32(Pregame_GetSettings() + (sHumanSide == 0 ? PREGAME_OFFSET_AWAY_CONTROLLER : PREGAME_OFFSET_HOME_CONTROLLER), 0);
  GameSettings* settings = Shell_GetGameSettings();
  settings->word[sHumanSide == 0 ? GAMESETTINGS_WORD_TEAM0_CONTROL : GAMESETTINGS_WORD_TEAM1_CONTROL] = 0;
  settings->word[sHumanSide == 0 ? GAMESETTINGS_WORD_TEAM0_PAD : GAMESETTINGS_WORD_TEAM1_PAD] = 0;
  Sys_Trace("test hook: side %d played from controller 0", sHumanSide);
}

// The game has ended (or was left): the checks of a run of several games.
void CheckGameEnd() {
  sStepsPlayed += gGame.stepCounter;
  if (sGames == 0) return;
  if (sStalled) {
    i32 state = 0;
    TestHooks_GetPlayStateAge(&state);
    Sys_Trace("season fault: game %d seed %d: stalled at step %d (inning %d, half %d, outs %d, play state %d)",
              sGameNumber, sGameNumber, static_cast<int>(gGame.stepCounter), static_cast<int>(gGame.inning),
              static_cast<int>(gGame.half), static_cast<int>(gGame.outs), static_cast<int>(state));
    ++sFaults;
  }
  if (sCapReached) {
    i32 state = 0;
    TestHooks_GetPlayStateAge(&state);
    Sys_Trace("season fault: game %d seed %d: no game over within %d steps (inning %d, half %d, outs %d, play state %d)",
              sGameNumber, sGameNumber, sSteps, static_cast<int>(gGame.inning), static_cast<int>(gGame.half),
              static_cast<int>(gGame.outs), static_cast<int>(state));
    ++sFaults;
  }
  if (sStateBreach) ++sFaults;
  if (sGameOverSeen) sFaults += TestHooks_CheckGame(sGameNumber, static_cast<u32>(sGameNumber));
}

// A play state that lasts too long: traced once a game with where the
// game stands; in a run of several games it ends the game.
bool PlayStateOutlasted() {
  i32 state = 0;
  if (sStateBreach || TestHooks_GetPlayStateAge(&state) <= MAX_STEPS_IN_PLAY_STATE) return false;
  sStateBreach = 1;
  Sys_Trace("%s: game %d seed %d: play state %d lasted over %d steps (inning %d, half %d, outs %d, step %d)",
            sGames > 0 ? "season fault" : "test hook", sGameNumber, sGameNumber, static_cast<int>(state),
            static_cast<int>(MAX_STEPS_IN_PLAY_STATE), static_cast<int>(gGame.inning), static_cast<int>(gGame.half),
            static_cast<int>(gGame.outs), static_cast<int>(gGame.stepCounter));
  return sGames > 0;
}

// VARDLE_TEST_INSTANT_REPLAY: the N-th replay made available is entered
// from GAME (no other switch asked for) as the pause menu's item would,
// played with auto-play, and left at its last frame as the overlay's back
// action would.
void WatchInstantReplay(u8 mode) {
  if (sInstantReplay <= 0 || sInstantShown == 2) return;
  const int available = Replay_IsAvailable() ? 1 : 0;
  if (available && !sWasAvailable) ++sReplaysAvailable;
  sWasAvailable = available;
  if (sInstantShown == 0) {
    if (sReplaysAvailable < sInstantReplay || !available || mode != APPDIR_MODE_GAME ||
        AppDir_GetRequestedMode(&gAppDirector) != 0)
      return;
    Sys_Trace("test hook: the instant replay of replay %d", sInstantReplay);
    ActionReplay_EmptyHook();
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_INSTANTREPLAY2);
    sInstantShown = 1;
    return;
  }
  if (mode != APPDIR_MODE_INSTANTREPLAY2 || AppDir_GetRequestedMode(&gAppDirector) != 0) return;
  gReplayPlayback.autoPlay = 1;
  if (gReplayPlayback.position >= static_cast<f32>(gReplayPlayback.lastFrame)) {
    Sys_Trace("test hook: the instant replay has played, back to the game");
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
    sInstantShown = 2;
  }
}

void PrintDigest() {
  if (sDigestEvery == 0 || gGame.stepCounter == sLastDigestStep) return;
  sLastDigestStep = gGame.stepCounter;
  Sys_Trace("game digest step %d: %08x", static_cast<int>(gGame.stepCounter), static_cast<unsigned>(Game_ComputeDigest()));
}
}  // namespace

int TestHooks_StepsStopped(TestStepWatch* watch, i32 step, i32 limit) {
  if (step != watch->step) {
    watch->step = step;
    watch->frames = 0;
    return 0;
  }
  return ++watch->frames > limit ? 1 : 0;
}

namespace {
// A game a person started from the front end (no game-start hook): with
// a game log or digests asked for, the game is followed from the in-game
// initialisation's empty bus to its way back to the front end, as the
// hook's own games are, and left entirely to the front end.
int sFollow = 0;       // 1 the program's game log or digests are asked for
int sFollowing = 0;    // 1 a front end's game is under way
EventListener sGameOverListener;
const u8 kGameOverCode[] = {EVT_GAME_OVER, 0};
void NoteGameOver(const EventMessage*) { sGameOverSeen = 1; }

void FollowFrontEndGame(u8 mode) {
  if (!sFollowing) return;
  switch (mode) {
    case APPDIR_MODE_GAME:
    case APPDIR_MODE_CUTSCENE2:
    case APPDIR_MODE_SLOMO:
      if (sDigestEvery != 0 && gGame.stepCounter % sDigestEvery == 0) PrintDigest();
      break;
    case APPDIR_MODE_GAMETOSHELL:
      PrintDigest();
      if (sGameOverSeen) TestHooks_WriteBoxScore();
      TestHooks_EndGameLog();
      Event_RegisterListener(&sGameOverListener, nullptr, nullptr, nullptr);
      sFollowing = 0;
      sGameOverSeen = 0;
      sLastDigestStep = -1;
      break;
    default:
      break;
  }
}

// The front end is up: the shell's screen holds a menu over the loaded
// league and attract set.
bool FrontEndReady(u8 mode) {
  return (mode == APPDIR_MODE_SHELLDMV_ATTRACT || mode == APPDIR_MODE_SHELLDMV) && TeamDB_GetCount() != 0 &&
         Main_GetResources()->attractSetLoaded && Screen_GetCurrentMenu() != 0;
}

// The hooks asked for, read once.
void CheckHooks() {
  if (sChecked) return;
  sOn = Host_TestStartGame();
  sSteps = Host_TestGameSteps();
  sDigestEvery = Host_TestGameDigestInterval();
  sDelay = Host_TestStartDelay();
  sHumanSide = Host_TestHumanSide();
  sGames = Host_TestGameCount();
  sGameNumber = Host_TestFirstGame();
  sTraxaPitch = Host_TestTraxaPitch();
  sInstantReplay = Host_TestInstantReplay();
  if (Host_TestRecorderCount()) {
    Replay_SetTestCountOnly(1);
    Sys_Trace("test hook: the replay recorder numbers its frames without writing them");
  }
  if (sGames > 0) sGames += sGameNumber - 1;  // the last game's number
  sFollow = !sOn && (Host_TestGameLogPath() || sDigestEvery != 0);
  sChecked = 1;
}
}  // namespace

void TestHooks_AfterFrame() {
  CheckHooks();
  u8 mode = AppDir_GetMode(&gAppDirector);
  TestHooks_SeasonAfterFrame(FrontEndReady(mode));
  if (sFollow) FollowFrontEndGame(mode);
  if (!sOn || sStage == 3) return;
  if (sStage == 2) {
    // Back in the front end after the game: the run ends in order. A run
    // that never gets there (the game was left but never ended) is a fault
    // of the run, and it ends here rather than running for ever.
    if (!FrontEndReady(mode)) {
      if (++sFramesToShell <= MAX_FRAMES_TO_SHELL) return;
      Sys_Trace("season fault: game %d seed %d: not back in the front end %d frames after leaving the game (mode %d)",
                sGameNumber, sGameNumber, static_cast<int>(MAX_FRAMES_TO_SHELL), static_cast<int>(mode));
      ++sFaults;
      sStallSeen = 1;
      Sys_Trace("test hook: game stalled, quitting");
      AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
      sStage = 3;
      return;
    }
    if (sGames > 0 && sGameNumber < sGames) {
      // The next game of the run, from the front end as the first.
      ++sGameNumber;
      sStage = 0;
      sGameOverSeen = sCapReached = sStalled = sStateBreach = sStepsStopped = sTraxaShown = 0;
      sReplaysAvailable = sWasAvailable = sInstantShown = 0;
      sStepWatch = TestStepWatch{};
      sFramesToShell = 0;
      sListening = 0;
      sLastDigestStep = -1;
      return;
    }
    if (sGames > 0) Sys_Trace("season: %d games played, %d faults", sGames - Host_TestFirstGame() + 1, sFaults);
    Sys_Trace(sStalled      ? "test hook: game stalled, quitting"
              : sCapReached ? "test hook: step cap reached, quitting"
                            : "test hook: game over, quitting");
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_QUIT);
    sStage = 3;
    return;
  }
  if (sStage == 0) {
    // The front end must be up (league, animation banks and the attract
    // set loaded, a menu current), as it is before a person can start a
    // game.
    if (!FrontEndReady(mode)) return;
    if (sDelay > 0) {
      --sDelay;
      return;
    }
    Sys_Trace("test hook: starting a game");
    // A later game of the run starts from the league as the disc holds it,
    // as it would played alone: the front end has taken the last game's
    // results into the league (its statistics, the pitchers' energy) and,
    // after a game left unfinished, rested both clubs and stepped their
    // rotations.
    // The franchise generator (the wind, the loading tips) goes back to
    // where the first game found it, for the same reason.
    // The game ball, its predicted path and its flight events live for the
    // whole program: a game's set-up resets part of the ball, and nothing
    // reads the rest (the last pitch's plate crossing, the last path and
    // its events) before the first pitch rewrites it. The digests hash
    // them all, so they too go back to where the program started.
    if (sGameNumber > Host_TestFirstGame()) {
      Shell_RefreshLeagueData();
      gRandSecond = sFranchiseRandomAtStart;
      gBall = Ball{};
      gBallPath = BallPath{};
      for (BallEvent& event : gBallEvents) event = BallEvent{};
    } else {
      sFranchiseRandomAtStart = gRandSecond;
    }
    // The presentation's generator from its program-start state: game k of
    // a run draws as it would played alone. What it says may still differ,
    // as the commentary prefers recordings not heard since the program
    // started.
    Lib_RandSetState(0);
    // A game started on the splash comes before the start-up screens put
    // the settings in force (the splash holds the audio levels at 0): it
    // plays at the default levels, as it would from the title.
    if (!SaveGame_IsSettingsReady())
      std::memcpy(Pregame_GetSettings() + PREGAME_OFFSET_LEVELS, Shell_GetDefaultSettings() + PREGAME_OFFSET_LEVELS,
                  4 * PREGAME_LEVEL_COUNT);
    int rounds = 1, outs = 5;
    if (const int players = Host_TestStartDuel(&rounds, &outs)) {
      StartDuel(players, rounds, outs);
      sStage = 1;
      return;
    }
    SetUpGame();
    PlaceHumanSide();
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_PRE_GAMEINIT);
    sStage = 1;
    return;
  }
  WatchInstantReplay(mode);
  switch (mode) {
    case APPDIR_MODE_GAMEINIT:
      // A test that hears the introduction leaves the start to it.
      if (!Host_TestHearIntro()) GameInit_SetAdvanceFlag();
      if (!sListening && GameInit_GetStepIndex() > 0) {
        Event_RegisterListener(&sListener, "Test Hook", TraceEvent, kTracedCodes);
        sListening = 1;
      }
      break;
    case APPDIR_MODE_GAME:
    case APPDIR_MODE_CUTSCENE2:
    case APPDIR_MODE_SLOMO:
      if (sDigestEvery != 0 && gGame.stepCounter % sDigestEvery == 0) PrintDigest();
      if (sTraxaPitch > 0 && !sTraxaShown && mode == APPDIR_MODE_GAME && TestHooks_GetPitchesStarted() > sTraxaPitch) {
        Sys_Trace("test hook: the Traxa view of pitch %d", sTraxaPitch);
        Swipe_Start(APPDIR_MODE_TRAXA, 0.0f);
        sTraxaShown = 1;
      }
      sStepsStopped = TestHooks_StepsStopped(&sStepWatch, gGame.stepCounter, MAX_FRAMES_WITHOUT_STEP);
      if (sGameOverSeen || (sSteps > 0 && gGame.stepCounter >= sSteps) || gGame.stepCounter >= STALL_STEPS ||
          sStepsStopped || PlayStateOutlasted()) {
        sCapReached = !sGameOverSeen && !sStateBreach && sSteps > 0 && gGame.stepCounter >= sSteps;
        sStalled = !sGameOverSeen && !sStateBreach && !sCapReached;
        if (sStalled) {
          if (sStepsStopped)
            Sys_Trace("game steps stopped: no new step in %d frames", static_cast<int>(MAX_FRAMES_WITHOUT_STEP));
          Sys_Trace("game stalled at step %d", static_cast<int>(gGame.stepCounter));
          sStallSeen = 1;
        }
        PrintDigest();
        Sys_Trace("game draws outside a step: %d", static_cast<int>(Game_GetOutsideStepDrawCount()));
        if (sGameOverSeen) TestHooks_WriteBoxScore();
        CheckGameEnd();
        TestHooks_EndGameLog();
        Sys_Trace("test hook: leaving the game");
        // The game's end goes to the front end through the end-of-game
        // scene; anything else is left here.
        const u8 next = gAppDirector.requested;
        if (!sGameOverSeen || (next != APPDIR_MODE_CUTSCENE2 && next != APPDIR_MODE_GAMETOSHELL))
          GameInit_RequestGameToShell();
        sStage = 2;
      }
      break;
    case APPDIR_MODE_GAMETOSHELL:
      // A game of Ziv Azuz ends by its own flag and goes to the front end
      // after its winner's scene.
      if (gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_KIND_DUEL && Duel_IsGameOver())
        sGameOverSeen = 1;
      // The game's own end took it to the front end within the frame.
      if (sGameOverSeen) {
        PrintDigest();
        Sys_Trace("game draws outside a step: %d", static_cast<int>(Game_GetOutsideStepDrawCount()));
        TestHooks_WriteBoxScore();
        CheckGameEnd();
        TestHooks_EndGameLog();
        Sys_Trace("test hook: leaving the game");
        sStage = 2;
      }
      break;
    default:
      break;
  }
}

void TestHooks_OnEventBusReset() {
  CheckHooks();
  if (sOn && sStage == 1) TestHooks_RegisterGameLog();
  if (sFollow) {
    TestHooks_RegisterGameLog();
    Event_RegisterListener(&sGameOverListener, "Test Game Over", NoteGameOver, kGameOverCode);
    sGameOverSeen = 0;
    sFollowing = 1;
  }
}

int TestHooks_GetGameSeed(u32* seed) {
  if (!sOn || sGames == 0) return 0;
  *seed = static_cast<u32>(sGameNumber);
  return 1;
}

i64 TestHooks_GetGameStepsPlayed() { return sStepsPlayed; }

int TestHooks_GetExitStatus() { return sStallSeen || sFaults > 0 || TestHooks_SeasonExitStatus() ? 1 : 0; }

namespace {
// The preview's window in the picture (pixels), where an editor page's
// DrawPlayer_Sprite stands at the right of its rows.
constexpr i32 kPreviewWindow[4] = {400, 56, PREVIEW_WINDOW_WIDTH, PREVIEW_WINDOW_HEIGHT};
void DrawTestPreview(void*) {
  EditPlayer_DrawPreviewWindow(kPreviewWindow[0], kPreviewWindow[1], kPreviewWindow[2], kPreviewWindow[3]);
}
}  // namespace

void TestHooks_ShellFrame() {
  if (!Host_TestPreview() || !Screen_GetCurrent()) return;
  if (!EditPlayer_GetPreviewStatus()->started) {
    const PlayerRecord* record = StatsDB_GetRecordByIndex(0);
    if (!record) return;
    EditPlayer_SetPreviewPlayer(record);
    EditPlayer_StartPreview(1);
    Sys_Trace("test hook: preview of %.24s", PR_GetText(record, PR_NAME));
  }
  EditPlayer_UpdatePreview();
  EditPlayer_FramePreview();
  DrawRecord_SubmitInsert(DrawTestPreview, nullptr);
}

void TestHooks_AfterLeagueLoad() {
  if (!Host_TestGeneratedLeague()) return;
  StatsView* view = StatsDB_GetLeagueView();
  if (!view || !view->header) return;
  NameDB_Load();
  i32 made = 0;
  for (StatsSlot* s = view->first; s <= view->last; ++s) {
    PlayerRecord* p = StatsDB_GetSlotRecord(view, s);
    if (PR_GetI8(p, PR_TEAM) == -2) continue;  // the player editor's spare records
    // The step makes everybody a major leaguer: each keeps the roster he
    // was on, so the clubs' major rosters stay their size and the roster
    // fix below has no extras to send down.
    const i32 major = PR_GetI8(p, PR_MAJOR_ROSTER);
    PlayerGen_MakeGeneratedLeaguePlayer(p);
    PR_SetI8(p, PR_MAJOR_ROSTER, major);
    ++made;
  }
  NameDB_Free();
  // As a new season of a generated league: the rosters brought into order
  // and every club's four stored lineups built from its new players.
  for (i32 t = 0; t < 30; ++t) {
    Roster_CheckAndFix(t, 0);
    for (const auto& [right, dh] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
      RosterAI_BuildLineup(t, right, dh);
  }
  StatsDB_ComputeRatingRanges();
  Sys_Trace("generated league: %d players made", made);
}
