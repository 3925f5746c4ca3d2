// The teams on the field, their players and the field slots: the in-memory
// records every role, the ball and the collision pass read. None of them
// is stored: the situation goes out through the teams' save chunk.
#pragma once

#include "game/game.h"
#include "play/pitchingstate.h"
#include "platform/types.h"

struct CharBody;
struct PlayerRecord;
struct PlayerBatter;
struct PlayerBaserunner;
struct PlayerFielder;
struct Ball;

// ---- Field slots ----
enum : u8 {
  FIELDSLOT_PITCHER = 0,
  FIELDSLOT_CATCHER = 1,
  FIELDSLOT_FIRST_BASE = 2,
  FIELDSLOT_SECOND_BASE = 3,
  FIELDSLOT_THIRD_BASE = 4,
  FIELDSLOT_SHORTSTOP = 5,
  FIELDSLOT_LEFT_FIELD = 6,
  FIELDSLOT_CENTER_FIELD = 7,
  FIELDSLOT_RIGHT_FIELD = 8,
  FIELDSLOT_BATTER = 9,  // the batter or batter-runner
  FIELDSLOT_RUNNER_FIRST = 10,
  FIELDSLOT_RUNNER_SECOND = 11,
  FIELDSLOT_RUNNER_THIRD = 12,
  FIELDSLOT_NONE = 255,
};
inline constexpr int FIELDSLOT_COUNT = 13;

// The thirteen players on the field right now, by field slot; empty
// entries are null. Cleared at every half-inning change and refilled from
// the two sides; the base runners edit slots 9-12 as they advance.
struct FieldSlotTable {
  Player* slot[FIELDSLOT_COUNT];
};
extern FieldSlotTable gFieldSlots;

// Puts the player into a field slot (null empties it): the table entry and
// the player's own slot. The player's previous slot entry is left alone.
void FieldSlot_SetPlayer(i32 slot, Player* player);

// ---- Players ----
inline constexpr i32 PLAYER_KIND_PLAYER = 1;
inline constexpr i32 PLAYER_KIND_COACH = 2;
inline constexpr i32 PLAYER_KIND_UMPIRE = 3;

// How the player last took the ball (catch kind).
inline constexpr u8 CATCH_NONE = 0;
inline constexpr u8 CATCH_IN_AIR = 1;
inline constexpr u8 CATCH_FAIR_GROUND = 2;
inline constexpr u8 CATCH_OTHER = 3;

// Out kinds of Player_MakeOut and EVT_PLAYER_OUT.
inline constexpr i32 OUT_FLY_CAUGHT = 0;
inline constexpr i32 OUT_FORCED = 1;
inline constexpr i32 OUT_TAGGED = 2;
inline constexpr i32 OUT_STRIKEOUT = 3;
inline constexpr i32 OUT_INFIELD_FLY = 4;

// A person on the field: a league player tied to his character, his team,
// his field slot and his three role parts. Made by Team_Init (players) and
// the base coaches; lives until the game heap's in-game mark is popped.
struct Player {
  GameTeam* team;          // for a coach, the team he coaches for
  i32 index;               // in the team's player list (coaches, umpires: their own number)
  PlayerRecord* record;    // null for coaches and umpires
  CharBody* character;     // action state 0: not on the field
  i8 fieldSlot;            // FIELDSLOT_*, -1 none
  i32 lineupPosition;      // 1-9 defensive, 10 designated hitter, 0 not in the lineup
  Ball* ball;              // while he holds it
  u8 catchKind;            // CATCH_*
  f32 ballDistance;        // ft, 3-D, worked out every step
  f32 ballDistanceFlat;    // ft, x and y only
  f32 baseDistance[4];     // ft to home, first, second and third (kept by the roles)
  PlayerBatter* batter;    // "player batter"
  PlayerBaserunner* runner;  // "player baserunner"
  PlayerFielder* fielder;  // "player fielder"
  i32 roleWord;            // kept by the role code, cleared at creation
  u32 surface;             // ballpark surface code under him, refreshed every fourth step
  // The computer players' reach table and plan (play/ai.h).
  i32 framesToBase[4];     // frames to first, second, third and home (move kind 4)
  i32 interceptBallFrames; // the planned intercept: the ball's frames to it
  i32 interceptOwnFrames;  // and his own
  f32 cutoffSpot[3];       // ft: where he takes a relay
  f32 runToPoint[3];       // ft: the planned intercept's run-to point
  f32 catchPoint[3];       // ft: and its catch point
  f32 savedPosition[3];    // ft: the fielders' places at the start of a play
};

void Player_Init(Player* player, i32 kind, GameTeam* team, i32 index, PlayerRecord* record, CharBody* character);
// 0.9 + 0.01 x (height - 67), held to 0.9 .. 1.05.
f32 Player_GetBodyScale(i32 heightInches);
void Player_UpdateBallRelation(Player* player);
// A player has caught or picked up the ball (the collision pass).
void Player_TakeCatch(Player* player, Ball* ball);
// Puts the player out (OUT_* kind); counts the out only below three outs.
void Player_MakeOut(Player* player, i32 outKind);
// 1 when a runner slot (10-12) holds an active character not leaving the field.
int Player_HasRunnerOnBase();
PlayerRecord* Player_GetRosterAtSlot(i32 slot);
// 1 first, 2 second, 3 third, 4 home: the nearest by the base distances
// (ties go to the earlier in that order).
i32 Player_NearestBase(const Player* player);
// Turns the character's facing toward the point by at most maxStep (rad);
// the result is wrapped to -pi .. pi.
void Player_TurnToward(Player* player, const f32 point[3], f32 maxStep);
// out = y0 + (x - x0) / (x1 - x0) x (y1 - y0); y0 when x1 = x0.
void Player_LerpInt(f32* out, i32 x, i32 x0, i32 x1, f32 y0, f32 y1);
// An offset (ft) from the middle of the current batter's strike zone in
// zone units; with clamp set both are held to -1 .. 1.
void Player_PitchOffsetToZone(int clamp, f32* u, f32* v, f32 x, f32 y, f32 marginX, f32 marginY);
int Player_IsValid(const Player* player);
PlayerRecord* Player_GetRecord(const Player* player);
struct CharModel;
CharModel* Player_GetCharModel(Player* player);
void Player_Release(Player* player);
// 1 when the character has that kind and its owner's field slot (players,
// coaches) or umpire number equals the value.
int Game_MatchCharacterOwner(const CharBody* character, i32 kind, i32 value);
// Writes the character being animated now; -> 3 while an action replay
// plays back, else 0.
i32 Game_GetAnimContext(CharBody** character);

// ---- Teams ----
inline constexpr int TEAM_PLAYERS = 25;
inline constexpr int TEAM_COACHES = 2;

// One side of the game. Built by the set-up, swapped between batting and
// fielding at each half-inning change, released with the game; never saved
// (its situation goes out through Team_Save).
struct GameTeam {
  const u8* teamBlock;     // the side's team block of GameSettings (null in tests)
  TeamControl* control;
  i32 side;                // 1 home, 0 visitors
  u8 command, commandDetail;
  f32 commandPoint[3];
  u8 commandArgument, commandArgument2;
  f32 speedBoost;          // 0..1
  u8 sprintAllowed;
  f32 fatigue;             // 0..1
  i32 commandTarget;
  f32 commandHoldTime;     // s
  i32 battingNow;
  i32 runnerLeadMode;
  i32 playerCount;         // 0..25
  Player* players[TEAM_PLAYERS];  // roster order
  Player* coaches[TEAM_COACHES];
  i32 battingOrderIndex;   // 0..8: the current or next batter
  i32 hitBatsmen;
  i32 pitcherHit;          // a batting pitcher was hit by a pitch
  PitchingState pitching;  // the current pitcher's record (Motion_SetupPitcher)
  // The pitch-set-up flags of the fielding side, cleared for each batter
  // (the hit-batter mark is the pitching record's bean-ball flag).
  i32 pitchOut;
  i32 retaliationOrder;
  f32 deliveryTime;        // game clock when the delivery began
  f32 aimCursor[2];        // -1..1
  f32 pitchAimPoint[3];
  Player* removedPitcher;
  // Ziv Azuz's extra figures: the pitcher who takes over at a pitcher
  // switch and the player who takes the batter's place in his outro
  // scene. The duel's set-up fills them; null in other games.
  Player* sparePitcher;
  Player* sparePlayer;
  i32 visitFlag;
  i32 moundVisit;
  f32 catchTime;           // game clock of the last caught pitch
  f32 idleTimer;           // s since the side's controller was last touched
  Player* lastBatter;      // the batter of the last play, kept when the runners are re-filed
  i32 humanRun;            // the side's runners are run by hand
  i32 restored;            // the batting order came from a saved game
  Player* playerBlock;     // "team players"
  CharBody* characterBlock;  // "team characters"
  // The fielder circle's look and the pitch cursor's hiding, kept by the
  // fielding side's control (0 until it writes them): fade toward red and
  // blend toward blue (0..1), and the hide flag.
  f32 circleFade;
  f32 circleBlend;
  i32 cursorHidden;
};

// The side of a team reference: 0 or 1.
i32 Team_GetSide(const GameTeam* team);
void Team_BeginBatting(GameTeam* team);
void Team_BeginFielding(GameTeam* team);
void Team_ClearFieldSlots(GameTeam* team);
void Team_SetupBatter(GameTeam* team);
Player* Team_GetNextBatter(GameTeam* team);
// position 1-10 / the player's record; null when none, else the last match.
Player* Team_GetPlayerAtPosition(GameTeam* team, i32 position);
Player* Team_FindPlayerByRoster(GameTeam* team, const PlayerRecord* record);
// Save chunk 4: eight u32 words (32 bytes); null buffer -> the size only.
inline constexpr u32 TEAM_SAVE_SIZE = 32;
u32 Team_Save(u8* buffer);
void Team_RestoreRunners(GameTeam* team);
void Team_RestoreSituationRunners(GameTeam* team);
void Team_PlaceRunner(Player* player, i32 base, int keepStats);
int Team_CanVisit(const GameTeam* team);
void Team_FlagVisitWarmBullpen(GameTeam* team);
// A pitcher or any player leaving the field: his sequencer and (pitcher)
// resident delivery motions are released.
void Team_OnPlayerLeaves(Player* player);
int Team_IsLocalUserSide(const GameTeam* team);
// One of the motion ids 377, 378, 379, 380, 405, 406 (a logged game draw).
i32 Team_PickRandomMotion();
int Team_IsRandomMotion(i32 motion);

// ---- Counts, outs and innings ----
void Game_AddOut();
// Save chunk 5: 12 bytes; null buffer -> the size only.
inline constexpr u32 GAME_SAVE_SIZE = 12;
u32 Game_Save(u8* buffer);

// ---- Save chunk layouts (little-endian words) ----
// Chunk 4, the situation of the teams.
inline constexpr u32 TEAM_SAVE_ORDER0 = 0;    // GameTeam 0's batting-order index
inline constexpr u32 TEAM_SAVE_ORDER1 = 4;    // GameTeam 1's
inline constexpr u32 TEAM_SAVE_RUNNERS = 8;   // 3 words: player ids on first, second, third; -1 empty
inline constexpr u32 TEAM_SAVE_OUTS = 20;
inline constexpr u32 TEAM_SAVE_BALLS = 24;    // 0 with three outs
inline constexpr u32 TEAM_SAVE_STRIKES = 28;  // 0 with three outs
static_assert(TEAM_SAVE_STRIKES + 4 == TEAM_SAVE_SIZE);
// Chunk 5, the inning state.
inline constexpr u32 GAME_SAVE_INNING = 0;
inline constexpr u32 GAME_SAVE_HALF = 4;
inline constexpr u32 GAME_SAVE_HOME_BATTING = 8;  // u8, then 3 bytes of padding
static_assert(GAME_SAVE_HOME_BATTING + 4 == GAME_SAVE_SIZE);
