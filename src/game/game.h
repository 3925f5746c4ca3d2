// The game in progress: the mode handlers and releases the engine calls.
#pragma once

#include "platform/types.h"

// The update handler of the GAME and CUTSCENE2 modes: one simulation step.
int Game_Step(u32 step, u8 mode, f32 dt);
// The update handler of the SLOMO mode.
int Game_StepSlowMotion(u32 step, u8 mode, f32 dt);
// Starts or deepens slow motion (only when the time scale is above scale).
void Game_EnterSlowMotion(f32 scale, f32 rate);
// Starts the ramp back to normal speed.
void Game_LeaveSlowMotion(f32 rate);
// Resets the per-step animation state of the shared in-game draw-skins
// 0-10, 12, 18 and 19.
void Game_ResetSharedSkins();
// The pause check (GAME mode) or cut-scene skip check (other modes).
void Game_CheckPause();
// Releases the in-game objects (teams, players, bodies, ball).
void Game_Release();

// ---- Play states ----
enum : u8 {
  PLAYSTATE_NONE = 0,
  PLAYSTATE_HALF_START = 1,       // start of a half-inning, before its introduction
  PLAYSTATE_HALF_CHANGE = 2,      // between half-innings
  PLAYSTATE_SCENE_ENDED = 3,      // a cut-scene has ended; back to 2
  PLAYSTATE_PLAY_OVER = 4,        // waiting for cut-scenes and replays
  PLAYSTATE_NEXT_BATTER = 5,      // the next batter walks up
  PLAYSTATE_PITCHER_SCENE = 6,    // the pitcher has the ball while a scene plays
  PLAYSTATE_CATCHER_BALL = 7,     // the catcher has the ball between pitches
  PLAYSTATE_RESET = 8,            // reset for the next batter or pitch
  PLAYSTATE_BATTER_READY = 9,
  PLAYSTATE_PITCH_SETUP = 10,
  PLAYSTATE_PITCHER_SET = 11,
  PLAYSTATE_PICKOFF = 12,
  PLAYSTATE_DELIVERY = 13,
  PLAYSTATE_RELEASED = 14,
  PLAYSTATE_PITCH_RESULT = 15,
  PLAYSTATE_AFTER_PLAY_SCENE = 16,
  PLAYSTATE_BALL_IN_FLIGHT = 17,
  PLAYSTATE_LANDED_FAIR = 18,
  PLAYSTATE_FOUL = 19,
  PLAYSTATE_HOME_RUN = 20,
  PLAYSTATE_GROUND_RULE_DOUBLE = 21,
  PLAYSTATE_BALL_HELD = 22,
  PLAYSTATE_THROW = 23,
  PLAYSTATE_BALL_LOOSE = 24,
  PLAYSTATE_UNUSED = 25,
  PLAYSTATE_GAME_OVER = 26,
};
// Stores the request, applied at the start of the next step (the last
// request of a step wins). -> Game_TestPlayStateMask(state).
int Game_RequestPlayState(u8 state);
// 0 for states 1-4 and 6-8, 1 for every other value.
int Game_TestPlayStateMask(u8 state);
// Applies a pending request (step 6 of the simulation step).
void Game_ApplyPlayState();
// The per-state play logic and the state timers (step 23).
void Game_UpdatePlay(f32 dt);
// Ends the current play.
void Game_EndPlay();
// Requests state 8 unless the current or requested state is 8, 1, 2 or 26.
void Game_RequestReadyForPitch();
// The team-input hold flag (set by the pause's close so the button that
// resumed is not taken by play) and the replay/cut-scene mode word (set on
// the cut-scene, replay, last-pitch and Traxa paths).
void Game_SetTeamInputHold(i32 flag);
i32 Game_GetTeamInputHold();
i32 Game_GetLastModeWord();
void Game_SetLastModeWord(i32 mode);
// 1 when "Quick Play" is on and "First Person Mode" off.
int Game_ShouldSkipPresentation();
// The current play state.
u8 Game_GetPlayState();

// ---- The game generator and its draw log ----
// Every draw that can change a game's outcome goes through these, inside a
// simulation step; a draw outside a step is a determinism fault (counted
// and reported on the host's trace).
void Game_SeedRandom(i32 seed);
// The generator's state index (its position in the current block).
i32 Game_GetRandomPosition();
// 1 when the generator's first state word is non-zero.
int Game_IsRandomSeeded();
// Logged draws: file is the caller's source-file name (no directories).
i32 Game_RandomInt(const char* file, i32 line);    // 0..131072 inclusive
f32 Game_RandomFloat(const char* file, i32 line);  // [0, 1], 1.0 included: clamp derived indexes
// The play generator (gRandPlay): seeded by Game_SeedRandom with seed XOR
// GAME_PLAY_SEED_MIX; unlogged draws that still must replay.
inline constexpr u32 GAME_PLAY_SEED_MIX = 0x9E3779B9u;
extern struct RandGen gRandPlay;
f32 Game_PlayRandomFloat();  // [0, 1], 1.0 included
// Five logged draws ("Game" 4438) -> -1..1, bell-shaped around 0.
f32 Game_RandomCentered();
// Appends to the draw log (the first 21 draws of a step are kept).
void Game_LogRandomDraw(const char* file, i32 line);
// Game draws made while no step ran since the program started.
i32 Game_GetOutsideStepDrawCount();

// ---- What the in-game initialisation and the "Game Event" module use ----

// GameSettings: the set-up record of the game, built by the shell from the
// pregame record. The in-game initialisation reads it by word: word 0 the
// game mode (0 normal, 2 counts no outs, 3 Ziv Azuz), word 7 the scheduled
// innings, and the control and controller index of the two team blocks
// (words 14, 15 and 17, 18). The game set-up gives the other words names.
inline constexpr int GAMESETTINGS_WORD_COUNT = 19;
inline constexpr int GAMESETTINGS_WORD_GAME_MODE = 0;
inline constexpr int GAMESETTINGS_WORD_INNINGS = 7;
inline constexpr int GAMESETTINGS_WORD_TEAM0_CONTROL = 14;
inline constexpr int GAMESETTINGS_WORD_TEAM0_PAD = 15;
inline constexpr int GAMESETTINGS_WORD_TEAM1_CONTROL = 17;
inline constexpr int GAMESETTINGS_WORD_TEAM1_PAD = 18;
struct GameSettings {
  i32 word[GAMESETTINGS_WORD_COUNT];
};
// GameOptions: the pregame record from its byte 148 on (the two
// TeamControl halves first, 84 bytes each).
struct GameOptions;
struct GameTeam;
struct Player;

// The four team references: home, visitor, batting and fielding side.
extern GameTeam* HomeTeam;
extern GameTeam* VisitorTeam;
extern GameTeam* BattingTeam;
extern GameTeam* FieldingTeam;

// One step of the game set-up; -> the step for the next call, 0 when the
// set-up is complete. The caller keeps the step, starting with 0.
i32 Game_SetupStep(GameSettings* settings, GameOptions* options, i32 step);
// Sets word 3 (the control flag) of controllers 0-3's PadSlot to 1, then
// gives each team's controller slot its team's control byte, then copies
// word 3 of the four slots into word 4.
void Game_ApplyPadControl(GameOptions* options);
// Keeps the game's textures resident in video memory.
void Game_LockPlayfieldTextures();
// Releases every character's resources and the sequencers of the world
// draw-skins 21 and 22.
void Game_ReleaseCharacters();
// In-game initialisation step of the wind; -> 0 (done in one call).
i32 Wind_Init(i32 state, GameSettings* settings);
// The game-active flag: set by the in-game initialisation, cleared by
// Game_Release.
void Game_SetActive(i32 flag);
i32 Game_IsActive();
// The game block's keep-count flag: the next batter set-up keeps balls and
// strikes when it is set.
void Game_SetKeepCount(i32 flag);
i32 Game_GetKeepCount();
// The team on the field takes the newly listed player at a position.
void Team_ApplySubstitution(GameTeam* team, i32 position);
// Half of a position swap: kind 6 remembers the first position, kind 7
// swaps the two players on the field.
void Team_ApplySwap(i32 kind, GameTeam* team, i32 position);
// The side's batting-order index 0-8 (the current or next batter).
i32 Team_GetBattingOrderIndex(const GameTeam* team);
// A player's lineup position: 1-9 defensive, 10 designated hitter, 0 none.
i32 Player_GetLineupPosition(const Player* player);


// ---- What the box score reads of the game in progress ----
// The game block's outs in the half-inning (0-3).
i32 Game_GetOuts();
// The zone code of the current pitch (0-24, 12 the centre; -1 outside the
// zone) and its zone position in zone units.
i32 Game_GetPitchZoneCode();
void Game_GetPitchZonePoint(f32* u, f32* v);
// The ball's hit-by-pitch flag: the pitch struck the batter.
int Ball_IsHitByPitch();
// The ball's position on the ground plane, feet from home plate.
void Ball_GetGroundPosition(f32* x, f32* y);
// The side's hit-batter pitch flag: the current pitch was set to hit the
// batter.
int Team_IsHitBatterPitch(const GameTeam* team);
// 1 when the side has a batter set up at the plate.
int Team_HasBatterSet(const GameTeam* team);
// The lineup position (1-10) of the player in a field slot 0-12, 0 when the
// slot is empty; the previous action state of his character, -1 when empty.
i32 FieldSlot_GetLineupPosition(i32 slot);
i32 FieldSlot_GetPreviousActionState(i32 slot);


// ---- Teams, players, umpires, ball, collisions, bullpen, wind and
// counts: what the step, the set-up and the play states call ----
struct CharBody;
struct TeamControl;
struct Ball;

// GameTeam 0 or 1.
GameTeam* Team_Get(i32 index);
// Builds a side from its team block of GameSettings and its TeamControl.
void Team_Init(GameTeam* team, const u8* teamBlock, TeamControl* control);
// The per-player loading loop: -> next step, 0 when done.
i32 Team_NextSetupStep(GameTeam* team, i32 step);
void Team_Release(GameTeam* team);
// The per-step control of both sides.
void Team_UpdateControl();
// The side's TeamControl half (null before Team_Init).
TeamControl* Team_GetControl(const GameTeam* team);
// The side's control command of this step (0 none; 2 a throw, 6 the pitch
// meter).
i32 Team_GetControlCommand(const GameTeam* team);
// The side's selected pitch slot, -1 when none is selected.
i32 Team_GetSelectedPitch(const GameTeam* team);
// The selected pitch's kind byte (0-8) of the side's pitcher.
i32 Team_GetSelectedPitchKind(const GameTeam* team);
// The side's index-th player (0-24), null when none.
Player* Team_GetPlayer(GameTeam* team, i32 index);

// The 13 field slots: 0 pitcher, 1 catcher, 2-8 the other fielders, 9 the
// batter, 10-12 the runners on first, second and third.
Player* FieldSlot_GetPlayer(i32 slot);
void FieldSlot_ClearAll();

// Players.
void Player_Update(Player* player);
// Clears every field slot's ball link and gives the ball to the player.
void Player_TakeBall(Player* player, Ball* ball);
CharBody* Player_GetCharacter(const Player* player);
// The character's action state and frames in it; 0 for a null player.
u8 Player_GetActionState(const Player* player);
i32 Player_GetFramesInState(const Player* player);
void Player_UpdateBattingControl();
void Player_UpdateFieldingControl();
void Player_UpdatePitchMeter();
void Player_ContinueThrow();

// Umpires.
void Ump_Create();
void Ump_UpdateAll();

// The game ball (game/ball.h has the rest).
void Ball_ClearHitByPitch();
void Ball_ClearHolder();
// 1 when the pitch touched the strike zone.
int Ball_TouchedStrikeZone();
// The first predicted landing point of the ball (ball event 0), ft.
void Ball_GetFirstLanding(f32* x, f32* y);

// The collision pass and the ballpark's fence zones.
void Coll_Update();
void Coll_BuildFenceZones(i32 ballpark);
// The bullpen's set-up.
void Bullpen_Init();
// The wind's gust drift.
void Wind_Update(f32 dt);

// Counts, outs, innings and the end of the game: the half-inning change
// swaps the sides, refills the field slots and posts event 3 (half,
// inning); the game is over by the box score's runs past the scheduled
// innings (Ziv Azuz: its own flag).
void Game_ChangeHalfInning();
int Game_IsGameOver();
void Game_CallStrike(i32 postEvent);
void Game_CallBall();
void Game_OnThirdOut();

