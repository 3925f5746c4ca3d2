// Test hooks of the host: switches with which a scripted run (ctest) takes
// the program to a point that it would otherwise reach only through the
// player. They are not user features: they come from the environment and
// are not listed by --help.
#pragma once

// 1 when the environment variable VARDLE_TEST_START_GAME is "1": the run
// starts a game once the front end holds a menu and plays it headless.
int Host_TestStartGame();
// VARDLE_TEST_HEAR_INTRO: "1" lets the test game's loading wait for the
// commentary's introduction, as a person's game does, instead of starting
// at once.
int Host_TestHearIntro();
// VARDLE_TEST_ANNOUNCER_MUTE: "1" sets the test game's "Announcer" level
// to 0, so that the commentary is silent while it plays as before.
int Host_TestAnnouncerMute();
// VARDLE_TEST_GAME_STEPS: a cap a test asks for, the game steps after
// which the test game is left (a number 1-1000000); 0 when unset or not
// such a number: the game plays to its end.
int Host_TestGameSteps();
// VARDLE_TEST_GAME_DIGEST: print the game digest every N game steps (0,
// the default, prints none; a number 1-1000000).
int Host_TestGameDigestInterval();
// VARDLE_TEST_WINDOW_QUIT: the window posts a quit event (as closing it
// would) at the end of that frame of the main loop (0, the default, none;
// a number 1-1000000). Only a run with a window sees it.
int Host_TestWindowQuitFrame();
// VARDLE_TEST_UNPACED: "1" lets a scripted run (--input) in a window run
// as fast as it draws instead of at 60 frames a second; its steps are the
// same either way.
int Host_TestUnpaced();
// VARDLE_TEST_GAME_LOG: the file the test game's log goes to (every
// posted event, and the box score at the game's end); null when unset.
const char* Host_TestGameLogPath();
// VARDLE_TEST_SAVE_LOG: a line for every game save, load and delete (the
// kind, the name, the result and the SHA-256 of the image written or taken).
const char* Host_TestSaveLogPath();
// VARDLE_TEST_CARD_DELAY_MS: a pause of N ms after each host card operation,
// traced "card op K NAME", so a test can stop the program between two.
int Host_TestCardDelayMs();
// Appends one line (a line feed is added) to the game log; the first line
// of a run truncates the file. Nothing without VARDLE_TEST_GAME_LOG. The
// file is flushed and closed by Host_TestGameLogClose.
void Host_TestGameLogLine(const char* text);
// VARDLE_TEST_COMMENT_TEXTS: the commentary builder's clip-text table,
// from which the game log's commentary lines take their texts; null when
// unset.
const char* Host_TestCommentTextsPath();
void Host_TestGameLogClose();
// VARDLE_TEST_HUMAN_SIDE: the side (0 visitors, 1 home) a person plays
// from controller 0 in the test game; -1 (unset or anything else) none.
int Host_TestHumanSide();
// VARDLE_TEST_START_DUEL=PLAYERS[:ROUNDS[:OUTS]]: the test game is a game
// of Ziv Azuz of 2-4 players, 1-3 rounds and 1-5 outs per turn (the rules
// page's defaults for what is not given) -> the player count, 0 when unset
// or malformed; the rounds and outs through the pointers.
int Host_TestStartDuel(int* rounds, int* outs);
// VARDLE_TEST_START_DELAY: frames the front end waits before the test game
// starts (0, the default; a number 1-1799, below the title's 30 s idle,
// after which the front end would start its own demo game).
int Host_TestStartDelay();
// VARDLE_TEST_NIGHT: "1" makes the test game a night game (the pregame
// record's game conditions), anything else or unset a day game.
int Host_TestNight();
// VARDLE_TEST_BATTING_CAMERA: the batting camera view 0-6 both sides use
// in the test game ("Low Zoom" ... "Pitcher"); -1 (unset or anything
// else) leaves the pregame record's.
int Host_TestBattingCamera();
// VARDLE_TEST_FIRST_PERSON: "1" turns "First Person Mode" on in the test
// game; "2" also "3rd Person Fielding" and "3rd Person Batting"; 0 else.
int Host_TestFirstPerson();
// VARDLE_TEST_SITUATION=INNING:HALF:OUTS:HOME:AWAY:BASES: the test game is
// a situation game (inning 1-9, half 0 top or 1 bottom, outs 0-2, home and
// away scores 0-19, BASES the situation page's "Men On Base" value 0-7)
// -> 1 with the six values in `fields`, 0 when unset or malformed.
int Host_TestSituation(int fields[6]);
// VARDLE_TEST_TRAXA_PITCH: after the result of that pitch (1 the first),
// as the next one is set up, the test game swipes into the Traxa view of
// it as the after-play choice does after a called third strike; 0 (unset)
// never.
int Host_TestTraxaPitch();
// VARDLE_TEST_PRESENTATION: "1" turns "Quick Play" off in the test game,
// so the cut-scenes between plays play; 0 else.
int Host_TestPresentation();
// VARDLE_TEST_TICKER: the "Sports Ticker" option of the test game, "0",
// "1" or "2"; -1 (unset or anything else) leaves the pregame record's.
int Host_TestTicker();
// VARDLE_TEST_INJURIES: "0" turns the game set-up's "Injuries" off for the
// run (the scripted games timed before injuries existed); 1 then, else 0.
int Host_TestInjuriesOff();
// VARDLE_TEST_GENERATED_LEAGUE: "1" regenerates every player of the
// league after each load of it, as the "All Fictional Players" option does,
// so the test games are played by generated players; 0 else.
int Host_TestGeneratedLeague();
// VARDLE_TEST_GAMES: the test games played one after another in the run
// (0, the default, one game as before; a number 1-1000000: that many,
// game k seeded k, the clubs rotating through the league, each checked).
int Host_TestGameCount();
// VARDLE_TEST_FIRST_GAME: the number (and seed) of the first of those games
// (default 1), so that one game of a run can be played again on its own.
int Host_TestFirstGame();
// VARDLE_TEST_INSTANT_REPLAY: the N-th time a replay becomes available
// (1 the first), the test game enters the instant replay as the pause menu
// would, plays it with auto-play and at its last frame returns to GAME as
// the overlay's back action would; 0 (unset) never.
int Host_TestInstantReplay();
// VARDLE_TEST_RECORDER: "count" makes the replay recorder number its
// frames without writing them (1), so a test can compare a game recorded
// with the same game not recorded; 0 when unset or anything else.
int Host_TestRecorderCount();
// VARDLE_TEST_DISC_ERROR_STEP: from that update step on (1 the first), the
// CD drive reports a read error (0, the default: never).
int Host_TestDiscErrorStep();
// VARDLE_TEST_SCREEN_LOG: "1" prints one line per movie runtime event
// (menus entered and left, focus, transitions, popMovie); 0 else.
int Host_TestScreenLog();
// VARDLE_TEST_HUD_PANEL: a statistic panel the overlay puts up in the test
// game at the step VARDLE_TEST_HUD_PANEL_STEP, through its own entry, so
// its picture can be taken: "pog" (the player of the game), "ranks" (the
// fielding team's pitching ranks), "leaders" (the AL hitting leaders) or
// "final" (the pitcher's final line); 0 (unset or anything else) none,
// else 1-4 in that order.
int Host_TestHudPanel();
int Host_TestHudPanelStep();
// VARDLE_TEST_AUDIO_LOG=FILE: the sound system's log of effects, clips,
// sets and voices; null when unset.
const char* Host_TestAudioLogPath();
// VARDLE_TEST_HUD_LOG: the file the overlay's log goes to (one line per
// step that changes what the overlay shows); null when unset.
const char* Host_TestHudLogPath();
// VARDLE_TEST_PREVIEW: "1" shows the player preview of the league's first
// player in a window of the front end's menus (the editor's pages come
// with the roster screens).
int Host_TestPreview();
// VARDLE_TEST_NO_ADAPTER: "1" makes the network adaptor's DEV9 module fail
// to load, so the adaptor reads as missing; 0 else.
int Host_TestNoAdapter();
// VARDLE_TEST_NET_DOWN_AT: from that update step on (1 the first) the
// network interface's status reads fail, as a lost network (0: never).
int Host_TestNetDownAt();
// VARDLE_TEST_ONLINE_RATE: the frames a second (60-960) to which a run is
// paced while a network interface is up; 0 when unset or out of range (60).
int Host_TestOnlineRate();
// VARDLE_TEST_SEASON=GAMES:SEED[:USERS]: a headless season of GAMES games a
// club (10, 20, 40, 80, 120 or 162) with the franchise generator seeded by
// SEED (0-1000000) and USERS user-run clubs (1-30, default 1), simulated
// from the day loop once the front end holds its first menu. -> 1 and the
// fields when set and well formed, else 0.
int Host_TestSeason(int* games, unsigned* seed, int* users);
// VARDLE_TEST_SEASON_PAGES=1: after the headless season its league, summary
// and award pages are shown one after another before the run quits.
int Host_TestSeasonPages();
