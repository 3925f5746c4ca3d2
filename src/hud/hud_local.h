// What only the in-game HUD's own files share: the HUD record, its text
// block, the module words, the timed displays and the film-loop tables.
#pragma once

#include "frontend/filmloop.h"
#include "frontend/movie.h"
#include "platform/types.h"

#include <cstddef>
#include <cstring>

struct PlayerRecord;
struct Player;
struct BatterPitchEntry;
struct EventMessage;

// ---- The HUD record ----

inline constexpr int HUD_TIP_COUNT = 62;
inline constexpr int HUD_TICKER_LINE = 96;

// The three marker groups answered through sprite requests, in this order.
enum HudMarkerGroup : int { HUD_MARKER_PITCH_DOTS = 0, HUD_MARKER_RUNNER_DOTS = 1, HUD_MARKER_FIELDER_DOTS = 2 };

// One marker group's answer: its flag and the anchor sprite's transform,
// copied when the movie asked (the runtime's state lives only for its walk).
struct HudSpriteAnswer {
  i32 answered;
  FlashDrawState anchor;
};

// The HUD of the game in progress: cleared whole by every game's
// initialisation; nothing in it survives a game; never saved.
struct HudState {
  // Ticker display (read and written by the score ticker).
  char tickerLines[4][HUD_TICKER_LINE];  // long away, long home, short away, short home
  i32 tickerEntry;
  i32 tickerAway, tickerHome, tickerPrevAway, tickerPrevHome;
  i32 tickerAwayRuns, tickerHomeRuns;
  i32 tickerWinnerShown, tickerWinner;
  i32 tickerInning;
  i32 tickerBottom;
  u8 tickerHasLineScore;
  i32 tickerExtraLines;
  u8 tickerInningShown;
  i32 tickerNewsCount;
  i32 tickerCursor;
  char tickerTime[HUD_TICKER_LINE];
  char tickerExtra[8][HUD_TICKER_LINE];
  u8 tickerNewsMode;
  // Pause ownership.
  i32 pauseController;
  i8 pauseSide;
  i8 battingSide;
  i8 fieldingSide;
  i32 sideWord[2];  // -1 at initialisation
  // Display items fed by the event callback.
  i32 pitchTypeShown;
  char swingText[32];
  i32 replayAsked;
  const char* banner;  // null: no banner
  char announcement[128];
  i32 milestoneLoop;
  i32 announcementPending;
  i32 statPanelShown;
  const void* confidenceLine;  // the box-score line behind the confidence panel
  i32 stepsSincePanel;
  PlayerRecord* batter;
  PlayerRecord* playerOfTheGame;
  const PlayerRecord* substitutionOut;
  const PlayerRecord* substitutionIn;
  i32 pitchHistoryCount;
  const BatterPitchEntry* pitchHistory;
  // Controller state.
  u8 controllerRemoved;
  i32 removedPort;
  f32 demoTimeLeft;  // s
  i32 playerPlate;
  i32 infieldSelected;  // 0: the outfield
  u8 reconnectPromptShown;
  // Flags of other modules.
  i32 saveAndQuit;
  i32 returnedFromGame;
  // Injury notice and bullpen panel.
  char injuryTexts[2][128];
  i32 bullpenLoop;
  const char* bullpenTexts[2];
  i32 bullpenPlayers[2];  // the ids the two texts name, 0 none
  i32 quickKeyFrame;
  i32 pausePage;
  Player* injuryPlayer;  // the injury notice's, null none
  u8 injuryDetail[2];
  i32 injuryShown;
  i32 closePauseRequest;
  i32 settingsSide;
  // Marker sprite answers.
  HudSpriteAnswer markers[3];
  // Tips.
  u8 tip;
  i32 tipShown[HUD_TIP_COUNT];
  const PlayerRecord* contenders[3];
  i32 trophyPending;
  // The event callback's own (cleared with the record).
  i32 batterFact;                  // -1: none
  i32 battingOrder[2];             // per side, the current batter's
  i32 outCalled;                   // an out was called since the last batter
  u8 activeCue;                    // the cut-scene whose cue is shown, 0 none
  const PlayerRecord* cueSubject;  // its subject
  i32 cueFact;                     // the subject's card fact
  i32 playerOfTheGameRanked;       // the player of the game was chosen
};
extern HudState gHud;

// The HUD's display texts: rebuilt by their writers, not cleared with the
// record; never saved.
struct HudTexts {
  i32 visitorTeam;
  char visitorAbbrev[4];
  i32 visitorRuns;
  char visitorRunsText[4];
  i32 homeTeam;
  char homeAbbrev[4];
  i32 homeRuns;
  char homeRunsText[4];
  char inning[6];
  char countLine[16];
  char speed[8];
  char pitchNames[128];
  char pitcherName[145];
  char pitcherNumber[3];
};
extern HudTexts gHudText;

// The module words outside the record: set at program start and by the
// HUD's initialisation as each says; never saved.
struct HudWords {
  u8 savedMode = 7;  // APPDIR_MODE_GAME
  u16 savedMenu = 0;
  i32 pauseInputDelay = 30;
  u8 meterLabelPending = 1;
  i32 onlineEnd = 0;  // 0 idle .. 5 final
  f32 onlineTimer[2] = {0.0f, 0.0f};
  i32 connectionLostHandled = 0;
  i32 controllerCheckSuppressed = 0;
};
extern HudWords gHudWords;

// ---- Timed displays ----
inline constexpr int HUD_DISPLAY_COUNT = 19;
struct HudDisplayTimer {
  f32 timeLeft;   // s; 0: not running
  f32 timeShown;  // s since the start
  f32 duration;   // s
  u32 exclusive;  // while running, every later entry is hidden and stands still
  u32 visible;
  u32 started;
};
HudDisplayTimer* HUD_GetDisplay(i32 index);
void HUD_StartDisplay(i32 index);
void HUD_StopDisplay(i32 index);
void HUD_TickDisplays(f32 dt);
i32 HUD_IsDisplayVisible(i32 index);
// Started and shown at once, before the next tick.
void HUD_ShowDisplay(i32 index);
i32 HUD_GetDisplayFadeOutAlpha(i32 index);
i32 HUD_GetDisplayFadeInAlpha(i32 index);

// ---- Film loops ----
inline constexpr int HUD_LOOP_COUNT = 31;
inline constexpr u16 HUD_LOOP_FIRST_CLIP = 1957;
inline constexpr u32 HUD_TRANSITION_COUNT = 214;
// The loop table (with its end record) and the transitions (with theirs).
FilmLoopState* HUD_LoopTable();
const FilmLoopTransition* HUD_TransitionTable();
// Installs both with the HUD's hook and resets every resettable loop.
void HUD_InstallFilmLoops();
FilmLoopHook HUD_FilmLoopHook(i32 loop, FlashObjectRef* object);

// The listener's codes, HUD_EVENT_CODE_COUNT of them and a 0.
const u8* HUD_GetEventCodes();

// ---- Game facts the HUD reads ----
// The game kind of the set-up (3: Ziv Azuz).
i32 HUD_GameKind();
// The pregame record's game mode byte.
u8 HUD_GameMode();
inline constexpr u8 HUD_MODE_ONLINE = 6;
inline constexpr u8 HUD_MODE_DUEL = 8;
inline constexpr u8 HUD_MODE_DEMO = 9;
inline constexpr i32 HUD_KIND_DUEL = 3;

// ---- What Ziv Azuz asks of the overlay ----
// Every HUD loop back to state 0 (the ticker's three only with the flag).
void HUD_ClearFilmLoops(i32 includeTicker);
// The marker groups' answered flags, at the end of each HUD frame start.
void HUD_ResetSpriteAnswers();
// The HUD's pitch names and pitcher plate from the pitcher now on the mound.
void HUD_RefreshPitchNames();
void HUD_RefreshPitcherPlate();

// ---- The pause chain ----
inline constexpr int HUD_PAUSE_CHAIN_COUNT = 12;
// The chain's handlers in order, ended by null.
const ScreenHostHandler* HUD_GetPauseChain();
// 1 while the chain is asked: the game is paused or the mode is not GAME.
int HUD_PauseChainAsked();
// -> the first answer of the chain, null when none answers.
void* HUD_WalkPauseChain(const ScreenMessage& message);

// ---- Per-step work ----
void HUD_UpdateSteps(u8 mode);
// The test hook's overlay log: a line when what the overlay shows changed.
void HUD_TestLogStep();
// The test log's descriptions of the panels up, as their fields would
// answer (they only read: a pending announcement stays pending): the
// player plate (its fact, name, fact text and rank text) and the pitcher
// plate (staff role letter, name and notes). Quotes in texts are written as ', line breaks as
// \n.
void HUD_DescribePlate(char* out, std::size_t capacity);
void HUD_DescribePitcherPlate(char* out, std::size_t capacity);
// Appends text to out (of capacity bytes, at its end) in quotes as above.
void HUD_AppendQuoted(char* out, std::size_t capacity, const char* text);
void HUD_ResumeCheck();
void HUD_UpdateOnlineEnd(f32 dt);
// The tips' step (play state 9, its 120th step).
void HUD_UpdateTips();
// Puts tip 0-61's panel up: 0 and 1 the team ranks, 2-61 a leaders list.
void HUD_ShowTip(i32 tip);
// The test hook's panel (VARDLE_TEST_HUD_PANEL) at its step.
void HUD_UpdateTestPanel();

// The game draws of the HUD: each site has its own fixed line.
enum HudDrawLine : i32 {
  HUD_DRAW_TIP_CHANCE = 4852,
  HUD_DRAW_TIP_PICK = 4854,
  HUD_DRAW_TIP_RETRY = 4856,
  HUD_DRAW_TIP_AFTER_ALL = 4871,
  HUD_DRAW_CUE_CONFIDENCE = 4901,  // a cue's confidence panel instead of the plate
  // The player plates' facts.
  HUD_DRAW_FACT_BASES_LOADED = 5012,
  HUD_DRAW_FACT_RISP = 5015,
  HUD_DRAW_FACT_PLATOON = 5018,
  HUD_DRAW_FACT_EARLY_SEASON = 5031,
  HUD_DRAW_FACT_PLAYOFFS = 5040,
  HUD_DRAW_FACT_TODAY = 5047,
  HUD_DRAW_HIT_FACT = 5106,
  HUD_DRAW_HIT_FACT_INNING = 5112,
  HUD_DRAW_HIT_FACT_TEAM_LEADER = 5125,
  HUD_DRAW_HIT_FACT_STEALS = 5131,
  HUD_DRAW_HIT_FACT_TODAY = 5134,
  // The pitcher plate's pitch words.
  HUD_DRAW_PITCH_WORD_BEST = 5207,
  HUD_DRAW_PITCH_WORD_SECOND = 5208,
};

// Copies a text into a fixed field, cut to fit and always terminated.
template <std::size_t N>
void HUD_SetText(char (&field)[N], const char* text) {
  std::size_t n = text ? std::strlen(text) : 0;
  if (n > N - 1) n = N - 1;
  if (n) std::memcpy(field, text, n);
  field[n] = 0;
}

// ---- The host handler's parts ----
// A part's answer: handled, with the reply to return (null: answered 0).
struct HudAnswer {
  bool handled;
  void* reply;
};
inline constexpr i32 HUD_INFIELD_ALIGNMENTS = 8;
inline constexpr i32 HUD_OUTFIELD_ALIGNMENTS = 9;
inline constexpr std::size_t HUD_FADED_TEXT_BYTES = 256;
inline constexpr std::size_t HUD_NAME_TEXT_BYTES = 32;
// The rest of the HUD menus' field table (pitch, meter, hot zones, marker
// sprites, alignment), the fields of every menu, the ticker's texts.
HudAnswer HUD_AnswerGameField(const ScreenMessage& message);
HudAnswer HUD_AnswerCommonField(const ScreenMessage& message);
HudAnswer HUD_AnswerTickerField(const ScreenMessage& message);
// An alignment's name ("" outside its table); infield 0: the outfield's.
const char* HUD_GetAlignmentName(i32 infield, i32 index);
// A confidence meter's answer (ConMeter_Stm, _Eff, _Top) for the snapshot
// and current confidence s steps after the panel was set: 0-200.
i32 HUD_ConfidenceMeter(u16 meter, i32 oldValue, i32 newValue, i32 steps);
// The frame logic of HUD_MenuR, HUD_MenuL and HUD_PitchCam; of HUD_Menu.
void HUD_RunFrameLogic(const ScreenMessage& message);
void HUD_RunMainMenuFrame(const ScreenMessage& message);
// Clears each marker group's answered flag unless its loop rests shown.
void HUD_ResetSpriteAnswers();
// -> 1 when it switched the overlay's menu by the batter's side.
i32 HUD_ChooseMainMenu(const ScreenMessage& message);
// Goes to a menu of the overlay, or queues it when the switch is refused.
void HUD_GotoMenu(u16 menu);
// The quick-key page: its messages (handled or not).
HudAnswer HUD_AnswerQuickKeys(const ScreenMessage& message);
// The quick-key page's frame for the flags A, B, C.
i32 HUD_QuickKeyFrame(i32 a, i32 b, i32 c);
void HUD_OpenQuickKeys(i32 controller);
// The two ready bullpen pitchers' names, and the active cut-scene cue.
extern char gHudBullpenNames[2][HUD_NAME_TEXT_BYTES];

// ---- The event callback's parts ----
// The player at the side's lineup position becomes the current batter.
void HUD_SetCurrentBatter(i32 side, i32 position);
// Every loop asked for 0 (the tickers only with the flag); the scoreboard
// and the meter label dropped to 0 at once.
void HUD_ClearFilmLoops(i32 includeTicker);
void HUD_OnCutsceneCue(const EventMessage* message);
void HUD_OnCutsceneEnd(const EventMessage* message);
// The swing text of a home run: the ball's whole feet from home plate
// across the field plus its whole feet of height ("%d feet").
void HUD_WriteHomeRunDistance(f32 x, f32 y, f32 height);
