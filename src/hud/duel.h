// Ziv Azuz, the hitting-versus-pitching contest of two to four players: its
// state record, the turns, the scoring listener and what the game, the
// crowd, the commentary, the cut-scenes and the screens ask of it.
//
// DuelState is one 1008-byte record in the game-mode block of the persistent
// image, so it is saved with every save: little-endian fields at fixed
// offsets. Players are stored as lineup record handles (Lineup_RefOf),
// never addresses; a handle that does not resolve reads as no player.
#pragma once

#include "platform/types.h"

struct PlayerRecord;
struct EventMessage;

inline constexpr u32 DUEL_STATE_SIZE = 1008;
inline constexpr i32 DUEL_MAX_PLAYERS = 4;
inline constexpr i32 DUEL_MAX_TURNS = 36;
inline constexpr i32 DUEL_NO_PLAYER = -1;
// The two assembled teams: the batting side and the fielding side.
inline constexpr i32 DUEL_BATTING_TEAM = 31;
inline constexpr i32 DUEL_FIELDING_TEAM = 30;
inline constexpr i32 DUEL_ALL_TEAMS = 30;  // the team filter meaning every team
// Users of a player: -1 computer, 0 a human without a profile, 1 and up a
// profile.
inline constexpr i32 DUEL_USER_COMPUTER = -1;
// Selection modes of the player-select screen.
inline constexpr u8 DUEL_PICK_IDLE = 1, DUEL_PICK_FOCUS = 2, DUEL_PICK_HITTER = 3, DUEL_PICK_PITCHER = 4;
// Last hitting results and last pitching results.
inline constexpr u8 DUEL_HIT_FOUL = 1, DUEL_HIT_INFIELD = 2, DUEL_HIT_FLY_OUT = 3, DUEL_HIT_HIT = 4, DUEL_HIT_HOME_RUN = 5;
inline constexpr u8 DUEL_PITCH_SWINGING = 1, DUEL_PITCH_LOOKING = 2, DUEL_PITCH_BALL = 3, DUEL_PITCH_HIT_BATTER = 4;

struct DuelState {
  u8 bytes[DUEL_STATE_SIZE];
};
static_assert(sizeof(DuelState) == DUEL_STATE_SIZE);

// Field offsets (i32/u32/f32 are 4 bytes; arrays per player 0-3).
inline constexpr u32 DUEL_OFF_PLAYER_COUNT = 0;
inline constexpr u32 DUEL_OFF_ROUNDS = 4;
inline constexpr u32 DUEL_OFF_OUTS_PER_BAT = 8;
inline constexpr u32 DUEL_OFF_PITCHER_QUALITY = 12;  // u8 0-5
inline constexpr u32 DUEL_OFF_BATTER_QUALITY = 13;   // u8 0-5
inline constexpr u32 DUEL_OFF_BALL_PENALTY = 16;
inline constexpr u32 DUEL_OFF_BALLPARK = 20;         // u8
inline constexpr u32 DUEL_OFF_HITTER = 24;           // 4 x u32 handle
inline constexpr u32 DUEL_OFF_PITCHER = 40;          // 4 x u32 handle
inline constexpr u32 DUEL_OFF_USER = 56;             // 4 x i8
inline constexpr u32 DUEL_OFF_HIT_PAD = 60;          // 4 x i32
inline constexpr u32 DUEL_OFF_PITCH_PAD = 76;        // 4 x i32
inline constexpr u32 DUEL_OFF_PORT = 92;             // 4 x u8
inline constexpr u32 DUEL_OFF_PICK_MODE = 96;        // 4 x u8
inline constexpr u32 DUEL_OFF_TEAM_FILTER = 100;     // 4 x i32
inline constexpr u32 DUEL_OFF_SCORE = 120;           // 4 x i32
inline constexpr u32 DUEL_OFF_HOME_RUNS = 136;
inline constexpr u32 DUEL_OFF_LONGEST_HR = 152;
inline constexpr u32 DUEL_OFF_LONGEST_HIT = 168;
inline constexpr u32 DUEL_OFF_TURNS = 184;           // 36 x {pitching, hitting, pitcher pts, hitter pts}
inline constexpr u32 DUEL_TURN_SIZE = 16;
inline constexpr u32 DUEL_OFF_CURRENT_TURN = 760;
inline constexpr u32 DUEL_OFF_TURN_COUNT = 764;
inline constexpr u32 DUEL_OFF_FIELDING_SLOTS = 768;  // 11 x {u32 handle, i32 batting order}
inline constexpr u32 DUEL_OFF_BATTING_SLOTS = 856;
inline constexpr u32 DUEL_OFF_OUTS = 944;
inline constexpr u32 DUEL_OFF_BALLS = 948;
inline constexpr u32 DUEL_OFF_MULTIPLIER = 952;      // f32
inline constexpr u32 DUEL_OFF_STRIKE_RUN = 956;
inline constexpr u32 DUEL_OFF_HIT_RUN = 960;
inline constexpr u32 DUEL_OFF_NEW_ROUND = 964;
inline constexpr u32 DUEL_OFF_GAME_OVER = 968;
inline constexpr u32 DUEL_OFF_LAST_HITTER_POINTS = 972;
inline constexpr u32 DUEL_OFF_LAST_PITCHER_POINTS = 976;
inline constexpr u32 DUEL_OFF_LAST_DISTANCE = 980;
inline constexpr u32 DUEL_OFF_LAST_HIT_RESULT = 984;    // u8
inline constexpr u32 DUEL_OFF_LAST_PITCH_RESULT = 985;  // u8
inline constexpr u32 DUEL_OFF_PITCH_SPEED = 988;
inline constexpr u32 DUEL_OFF_PITCH_TYPE = 992;
inline constexpr u32 DUEL_OFF_PITCHER_CHANGE = 996;
inline constexpr u32 DUEL_OFF_NEW_TURN = 1000;
inline constexpr u32 DUEL_OFF_VARIANT = 1004;
static_assert(DUEL_OFF_TURNS + DUEL_MAX_TURNS * DUEL_TURN_SIZE == DUEL_OFF_CURRENT_TURN);
static_assert(DUEL_OFF_FIELDING_SLOTS + 11 * 8 == DUEL_OFF_BATTING_SLOTS);
static_assert(DUEL_OFF_BATTING_SLOTS + 11 * 8 == DUEL_OFF_OUTS);
static_assert(DUEL_OFF_VARIANT + 4 == DUEL_STATE_SIZE);

// ---- Set-up ----
// Makes the block (1008 bytes) the state, zeroes it and fills it from the
// rules page's options. Null forgets the state.
void Duel_Init(u8* block);
// The current state's block, null when none.
DuelState* Duel_GetState();
// Takes a block read back from a saved image as the state when it passes
// every check (counts, rounds, outs, the turn table, the current turn):
// -> 1. A block that fails is refused (-> 0, logged) and no state is kept.
int Duel_AdoptSavedState(u8* block);
// The checks alone.
int Duel_IsStateValid(const u8* block);
// Balls this turn 0, the strike multiplier 1.0, consecutive strikes 0.
void Duel_ResetTurnCounters();
// A random league player at or above the pool's quality floor (the
// franchise generator's draw); the floor drops by ten until the pool has
// one. Null only for a league without such players.
PlayerRecord* Duel_PickComputerHitter();
PlayerRecord* Duel_PickComputerPitcher();
// Builds the turn table and the two teams, sets up the first turn.
void Duel_BuildTeams();
// Builds the teams, writes the game's settings and requests the game.
void Duel_StartGame();
// -> 1008; forgets the current state.
i32 Duel_GetStateSize();
// The rules page's options that Duel_Init reads (defaults: two players, one
// round, five outs, quality 4 for both pools, the penalty on, ballpark 4).
struct DuelRules {
  i32 players = 0;  // option value: count - 2
  i32 rounds = 1;
  i32 outs = 5;
  i32 pitcherQuality = 4;
  i32 batterQuality = 4;
  i32 ballPenalty = 1;
  i32 ballpark = 4;
};
void Duel_SetRules(const DuelRules& rules);
const DuelRules& Duel_GetRules();
// Writes a player's user byte and controllers (set-up screens, tests).
void Duel_SetUser(i32 player, i32 user);
void Duel_SetControllers(i32 player, i32 hitting, i32 pitching);
void Duel_SetHitter(i32 player, PlayerRecord* record);
void Duel_SetPitcher(i32 player, PlayerRecord* record);

// ---- Per game ----
void Duel_RegisterListener();
void Duel_OnEvent(const EventMessage* message);
void Duel_OnNewBatter();
int Duel_IsGameOver();
int Duel_IsNewTurn();
int Duel_IsSideSwapPending();
// The cut-scene codes 53-56 with the scene id (the HUD screens between turns).
void Duel_OnCutsceneEvent(u8 code, u32 scene);
// The turn's controllers into the settings and the teams.
void Duel_AssignTurnControllers();

// ---- Scoring ----
void Duel_AwardHitter(i32 points, u8 kind);
void Duel_AwardPitcher(i32 points, u8 kind);
void Duel_CountOut();
i32 Duel_GetHitDistance();
// The HUD's texts of the last hitting and pitching result.
void DuelScoreText(char* out, u32 size);
void Duel_PitchResultText(char* out, u32 size);

// ---- The overlay and its screens ----
struct ScreenMessage;
// The mode's in-game screens: its HUD menus and the screens cut-scenes bring up.
void* Duel_InGameHandler(const ScreenMessage& message);
// HUD_Menu's frame start in this mode: the HUD menu for the hitter's hand.
void Duel_ChooseHudMenu(const ScreenMessage& message);
// "Player %d", "CPU %d" or the profile's name, in a buffer the next call reuses.
const char* Duel_GetPlayerName(i32 player);

// ---- Read-only ----
i32 Duel_GetPlayerCount();
i32 Duel_GetRoundCount();
i32 Duel_GetOutsPerAtBat();
i32 Duel_GetOuts();
i32 Duel_GetRound();
i32 Duel_GetInningEquivalent();
i32 Duel_GetHittingPlayer();
i32 Duel_GetPitchingPlayer();
PlayerRecord* Duel_GetHitter(i32 player);
PlayerRecord* Duel_GetPitcher(i32 player);
PlayerRecord* Duel_GetTurnHitter();
PlayerRecord* Duel_GetTurnPitcher();
i32 Duel_GetUser(i32 player);
i32 Duel_GetController(i32 player, i32 hitting);
i32 Duel_GetPlayerPickMode(i32 player);
i32 Duel_GetTeamFilter(i32 player);
i32 Duel_GetPitcherQualityMin();
i32 Duel_GetBatterQualityMin();
i32 Duel_GetScore(i32 player);
i32 Duel_GetHomeRuns(i32 player);
i32 Duel_GetLongestHomeRun(i32 player);
i32 Duel_GetLongestHit(i32 player);
i32 Duel_GetLeader();
i32 Duel_GetLeadingScore();
i32 Duel_GetLeadMargin();
// The commentary's names: the turn's hitter and pitcher, a player's score and
// home runs, the best score of all.
i32 Duel_GetTurnPlayer();
i32 Duel_GetTurnSide();
i32 Duel_GetPlayerScore(i32 player);
i32 Duel_GetHomeRunCount(i32 player);
i32 Duel_GetBestScore();
PlayerRecord* Duel_GetLeaderHitter();
PlayerRecord* Duel_GetLeaderPitcher();
i32 Duel_GetPlayerAtPlace(i32 place);
int Duel_TakeNewRoundFlag();
int Duel_IsLastTurn();
int Duel_AllTurnsPlayed();
int Duel_IsRoundStart();
i32 Duel_GetCurrentTurn();
i32 Duel_GetTurnCount();
// The turn table's entry: pitching and hitting player, points.
void Duel_GetTurn(i32 turn, i32* pitching, i32* hitting, i32* pitcherPoints, i32* hitterPoints);
i32 Duel_LastTurnPitcherPoints();
i32 Duel_LastTurnHitterPoints();
int Duel_LastTurnPitcherWon();
int Duel_LastTurnWasLopsided();
PlayerRecord* Duel_GetNextHitter(i32* player, i32 any);
PlayerRecord* Duel_GetSecondNextHitter(i32* player);
int Duel_HadHittingResult();
int Duel_HadPitchingResult();
void Duel_ClearLastResult();
f32 Duel_GetStreakFactor();
i32 Duel_GetLastPitchSpeed();
i32 Duel_GetLastPitchType();
i32 Duel_GetScreenVariant();
