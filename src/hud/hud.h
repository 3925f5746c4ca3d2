// The in-game HUD: what the engine core calls.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

struct KitCamera;

int HUD_SetCamera(KitCamera* camera);
int Pause_UpdateMode(u32 step, u8 mode, f32 dt);

// ---- The HUD's part in the in-game initialisation ----
struct GameSettings;
// Step of the in-game initialisation table: -> 1 to be called again, 0
// when done (once the overlay's screen is current).
i32 Hud_Init(i32 state, GameSettings* settings);
// The pause pages' handler, entry 11 of the overlay's pause chain.
void* HUD_PauseMenuHandler(const ScreenMessage& message);
// The overlay's host handler, named with the screen set "INGAME": the HUD's fields, its film-loop clips, the
// movie host layer's answers and the loading menu of the startup marker.
void* HUD_HostHandler(const ScreenMessage& message);
// The wind pointer's frame 0-71 for a direction in degrees (any value).
i32 HUD_WindPointerFrame(f32 degrees);
// The loading menu the startup marker names for the set-up's game mode.
u16 HUD_StartupLoadingMenu();
// The end of the loading screen: installs the overlay's host handler, makes
// sure both sides have box-score lines unless in Ziv Azuz, requests
// APPDIR_MODE_CUTSCENE2 and play state 1, makes the opening cut-scene
// pending, posts event 14.
void HUD_BeginGame();
// Set to 1 when a game is left for the front end.
void HUD_SetReturnedFromGame(int flag);
int HUD_GetReturnedFromGame();
// The listener "HUD": its codes, in the order it registers them.
inline constexpr int HUD_EVENT_CODE_COUNT = 22;
struct EventMessage;
void HUD_OnGameEvent(const EventMessage* message);
// Registers the listener "Ziv Azuz" (hud/duel.h holds the rest of the mode).
void Duel_RegisterListener();

// ---- Announcements of the box score's milestones and records ----
struct PlayerRecord;
// Each formats its stat's text (the stat's low 8 bits; a stat past the
// table posts nothing) with the player's name and the value into the one
// announcement buffer of the in-game display and marks it pending, a later
// post replacing a pending one -> the formatter's result, -1 when nothing
// was posted.
i32 HUD_PostCareerMilestone(const PlayerRecord* player, i32 kind, i32 value);      // kind 0-9
i32 HUD_PostBattingRecord(const PlayerRecord* player, i32 index, i32 value);       // season, 0-13
i32 HUD_PostBattingCareerRecord(const PlayerRecord* player, i32 index, i32 value); // career, 0-13
i32 HUD_PostPitchingRecord(const PlayerRecord* player, i32 index, i32 value);      // season, 0-8
i32 HUD_PostPitchingCareerRecord(const PlayerRecord* player, i32 index, i32 value);// career, 0-8
i32 HUD_PostSingleGameRecord(const PlayerRecord* player, i32 index, i32 value);    // 0-17
i32 HUD_PostSingleGameRecordTie(const PlayerRecord* player, i32 index, i32 value); // 0-17
// The announcement text -> 1 while it waits for the next pitch.
i32 HUD_GetAnnouncement(const char** text);
// Tests watch the posts (the poster's name, player, stat, value); null stops.
using HudPostObserver = void (*)(const char* poster, const PlayerRecord* player, i32 stat, i32 value);
void HUD_SetPostObserver(HudPostObserver observer);
// The injury notice: its title and body (copied, at most 127 characters),
// the injured player (in memory only), his game side and the injury's
// class 1-4 (0 other); pending until the injury cut-scene has served it.
struct Player;
void HUD_PostInjuryNotice(const char* title, const char* body, Player* player, u8 side, u8 injuryClass);

// ---- What the game in progress calls ----
void HUD_Update(u8 mode, f32 dt);
// The online sportsmanship rules' step (online games only).
void Sportsmanship_Step(f32 dt);
// Per frame of the settings, team-select and substitution screens of an
// online match: the too-long notice's 4.0 s timer, which closes the dialog
// box, else the pause clock on the exhibition rules page or while a dialog
// box is up for a pulled controller.
void Sportsmanship_PauseScreenStep(f32 dt);
// The substitution screen has just shown its "took too long" notice.
void Sportsmanship_NoteTooLongNotice();
// -> 1 when the pause was entered for the controller (spectator: it plays
// for neither team); the attract demo is left instead.
int HUD_OpenPauseMenu(i32 controller, i32 spectator);
// Film-loop settings used at the entry of play states.
void HUD_ShowLoop8(i32 flag);
void HUD_SetLoops7And18(i32 kind);   // 0-2
void HUD_SetLoopGroup10(i32 kind);   // 0-8
// The play banners (numbers 0-16): shown for display 1's time; the fade
// takes a banner down once its time is out, or cuts it to its fade-out.
inline constexpr int HUD_BANNER_COUNT = 17;
void HUD_ShowBanner(i32 banner);
void HUD_FadeBanner();
const char* HUD_GetBannerText(i32 banner);  // "" outside 0-16
// The scoreboard's runs of the batting side and the count line.
void HUD_RefreshRunsText();
void HUD_RefreshCountLine();
// The pitch-names text (the pitcher's pitches, then the quick-key line)
// and the pitcher plate's name and number.
void HUD_RefreshPitchNames();
void HUD_RefreshPitcherPlate();
// Play state 10 with the fielding pitcher flagged: a user side whose
// pitcher is no pitcher must change him (the bullpen page of the pause).
void HUD_OpenForcedPitchingChange();
// The pair of the last computer substitution the HUD's panel announces
// (the player taken out, the one put in).
void HUD_SetSubstitutionPlayers(const PlayerRecord* outgoing, const PlayerRecord* incoming);
// Plain reads and writes of the HUD record.
i32 HUD_TakeSaveAndQuitFlag(i32 clear);
void HUD_SetControllerRemoved(int flag);
int HUD_IsControllerRemoved();
void HUD_SetRemovedControllerPort(i32 port);
i32 HUD_GetRemovedControllerPort();
i32 HUD_GetBattingSide();
i32 HUD_GetFieldingSide();
PlayerRecord* HUD_GetBatterRecord();
void HUD_SetTrophyPending();
void HUD_SetControllerCheckSuppressed(int flag);
// The bullpen panel forgets a pitcher who stopped warming up: the panel
// word holding that id is cleared with its name.
void HUD_ForgetBullpenPlayer(i32 playerId);
// Starts the score ticker when the game and its option allow it.
void HUD_StartTicker();
// 1 while an injury notice with a player waits to be served.
int HUD_IsInjuryNoticePending();
struct Player;
// The player of the pending injury notice, null when none.
Player* HUD_GetInjuryNoticePlayer();
// In Ziv Azuz, a pitcher change it left pending is applied (the fielding
// side's substitution at position 1, the batting order back to 0).
void Duel_OnNewBatter();
// The online end of the game, 0 idle .. 5 final (1 and 2 block the
// cut-scene skip); whoever ends an online game sets 1.
i32 HUD_GetOnlinePhase();
void HUD_SetOnlinePhase(i32 state);
// Ziv Azuz's state: the pitcher-change and new-turn flags, the game's end,
// a turn won by 40 points or more, the last results (set, cleared).
int Duel_IsSideSwapPending();
int Duel_IsNewTurn();
int Duel_IsGameOver();
int Duel_LastTurnWasLopsided();
void Duel_ClearLastResult();
int Duel_HadHittingResult();
int Duel_HadPitchingResult();
// What the batter hands the HUD: the at-bat's pitch locations; the
// delivery clock's extension of an online game; Ziv Azuz's take-over of the between-pitches
// presentation (non-zero: it takes over).
// The at-bat's pitch locations kept for the on-field markers (the batter
// owns the entries).
struct BatterPitchEntry;
void HUD_SetPitchHistory(i32 count, const BatterPitchEntry* entries);
// -> the count; the entries through the pointer when given.
i32 HUD_GetPitchHistory(const BatterPitchEntry** entries);
void Sportsmanship_ExtendDeliveryTime();
int Duel_OnBatterWaiting();

// ---- What the cut-scene player reads ----
// The statistics panel is on screen.
int HUD_GetStatPanelShown();
// 1 when the pitcher's confidence has moved 25 or more from its start.
int HUD_PitcherConfidenceShift();
// The injury kind (1-4) of the pending injury notice.
i32 HUD_GetInjuryNoticeClass();
// The duel's players (0-3): the leader, the pitching and the hitting
// player of the current turn; the leader's hitter and pitcher records;
// 1 when the pitcher's points of the last turn reached the hitter's.
struct PlayerRecord;
i32 Duel_GetLeader();
i32 Duel_GetPitchingPlayer();
i32 Duel_GetHittingPlayer();
PlayerRecord* Duel_GetLeaderHitter();
PlayerRecord* Duel_GetLeaderPitcher();
int Duel_LastTurnPitcherWon();
// 9 - the round - the number of rounds, within 1-9 (the crowd's
// excitement column in place of the inning).
i32 Duel_GetInningEquivalent();
// The distance (whole ft) of the ball in play, for scoring and the HUD.
i32 Duel_GetHitDistance();


// ---- What the views outside live play call ----
// The overlay on its action-replay frame, and back on its in-game frame.
void HUD_ShowActionReplay();
void HUD_ReturnToHudMenu();
// The mode the pause menu's close returns to (the scene-mode byte).
void HUD_SetSavedMode(u8 mode);
// Back to the saved mode and menu; posts event 13 -> 1.
int HUD_ClosePauseMenu();
// The controller slot 0-3 that owns the pause menu and the views it opens
// (4: any controller).
i32 HUD_GetPauseController();
// Enters the PAUSE mode on a menu of the overlay (queued while a
// transition runs) -> 1.
int HUD_EnterPauseFrame(u16 menu);
// The pause-input countdown and the check for removed controllers.
void HUD_CheckControllers();
// The score ticker's per-step advance and its stop.
void HUD_AdvanceTicker();
void HUD_StopTicker();
// The ticker line shown now: the entry's extra line, or the news line.
const char* HUD_TickerCurrentLine();
// The leaders panels' category (2-61) -> the statistic's field id and the
// position filter (0 all players, 1 pitchers, 2-9 a fielding position).
i32 HUD_GetLeaderField(i32 category);
i32 HUD_GetLeaderPosition(i32 category);
// The camera the on-field markers are projected from.
KitCamera* HUD_GetCamera();
