// The records of the game in progress: the set-up record (GameSettings),
// the options (GameOptions with its two TeamControl halves), the game block
// and the play record.
#pragma once

#include "anim/anim.h"
#include "game/game.h"
#include "platform/types.h"
#include "render/render.h"

// ---- GameSettings: 19 words (76 bytes), built by the shell ----
inline constexpr int GAMESETTINGS_WORD_BALLPARK = 2;
inline constexpr int GAMESETTINGS_WORD_CONDITIONS = 3;  // the "Game Conditions" option (night)
inline constexpr int GAMESETTINGS_WORD_WIND = 4;        // the "Wind" option; 0 turns wind off
inline constexpr int GAMESETTINGS_WORD_MONTH = 5;       // 0 = January
inline constexpr int GAMESETTINGS_WORD_HOME_INDEX = 6;  // 0/1: which team block is the home team
inline constexpr int GAMESETTINGS_WORD_DH = 8;          // 1 when the designated hitter bats
inline constexpr int GAMESETTINGS_WORD_MENU = 9;        // written by the in-game menu and the shell
// Team blocks at bytes 52 and 64: {i8 team, u8 uniform, 2 spare, i32
// control, i32 controller}; word 1, byte 40 and words 11-12 are kept, not
// read.
inline constexpr u32 GAMESETTINGS_OFFSET_TEAM0 = 52;
inline constexpr u32 GAMESETTINGS_OFFSET_TEAM1 = 64;
inline constexpr u32 GAMESETTINGS_TEAM_BLOCK_SIZE = 12;
static_assert(sizeof(GameSettings) == 76);
static_assert(GAMESETTINGS_OFFSET_TEAM0 + 4 == 4 * GAMESETTINGS_WORD_TEAM0_CONTROL);
static_assert(GAMESETTINGS_OFFSET_TEAM0 + 8 == 4 * GAMESETTINGS_WORD_TEAM0_PAD);
static_assert(GAMESETTINGS_OFFSET_TEAM1 + 4 == 4 * GAMESETTINGS_WORD_TEAM1_CONTROL);
static_assert(GAMESETTINGS_OFFSET_TEAM1 + 8 == 4 * GAMESETTINGS_WORD_TEAM1_PAD);
static_assert(GAMESETTINGS_OFFSET_TEAM1 + GAMESETTINGS_TEAM_BLOCK_SIZE == sizeof(GameSettings));

// The team id (i8) and uniform choice (u8) of team block 0 or 1.
i32 GameSettings_GetTeamId(const GameSettings* settings, i32 block);
i32 GameSettings_GetUniform(const GameSettings* settings, i32 block);

// ---- GameOptions: the pregame record from its byte 148 on ----
// A stored layout (the pregame record is kept with the persistent data):
// read and written by these byte offsets, little-endian.
inline constexpr u32 TEAMCONTROL_SIZE = 84;
inline constexpr u32 TEAMCONTROL_CONTROL = 0;          // u8: 0 human, 1 computer
inline constexpr u32 TEAMCONTROL_CONTROLLER = 4;       // i32: 0-3; 4/5 a side without its own controller
inline constexpr u32 TEAMCONTROL_DIFFICULTY = 8;       // i32 "Game Difficulty" 0-3
inline constexpr u32 TEAMCONTROL_BATTING_CAMERA = 13;  // u8
inline constexpr u32 TEAMCONTROL_PITCH_SPEED = 14;     // u8
inline constexpr u32 TEAMCONTROL_CURSOR_SIZE = 15;     // u8 "Batting Cursor Size"
inline constexpr u32 TEAMCONTROL_PITCH_CURSOR = 16;    // i32
inline constexpr u32 TEAMCONTROL_PITCH_PREVIEW = 20;   // i32
inline constexpr u32 TEAMCONTROL_STRIKE_ZONE = 28;     // i32
inline constexpr u32 TEAMCONTROL_ERROR_LEVEL = 32;     // u8 0-3
inline constexpr u32 TEAMCONTROL_FATIGUE = 36;         // i32 "Pitcher Fatigue"
inline constexpr u32 TEAMCONTROL_POWER_PITCHING = 40;  // u8
inline constexpr u32 TEAMCONTROL_POP_FLY_LOCK = 48;    // i32
inline constexpr u32 TEAMCONTROL_VIBRATION = 52;       // i32
inline constexpr u32 TEAMCONTROL_BATTING_AIM = 60;     // u8
inline constexpr u32 TEAMCONTROL_BATTING_SWING = 61;   // u8
inline constexpr u32 TEAMCONTROL_SMART_FIELDING = 64;  // i32
inline constexpr u32 TEAMCONTROL_SMART_THROW = 68;     // i32
inline constexpr u32 TEAMCONTROL_ASSISTED_RUNNING = 72;// i32
inline constexpr u32 TEAMCONTROL_AUTO_RESELECT = 76;   // i32
inline constexpr u32 TEAMCONTROL_AUTO_ROUND = 80;      // i32 "Auto-Round Bases"
static_assert(TEAMCONTROL_AUTO_ROUND + 4 == TEAMCONTROL_SIZE);

inline constexpr u32 GAMEOPTIONS_PREGAME_OFFSET = 148;
inline constexpr u32 GAMEOPTIONS_SIZE = 352;
inline constexpr u32 GAMEOPTIONS_TEAM0 = 0;
inline constexpr u32 GAMEOPTIONS_TEAM1 = 84;
inline constexpr u32 GAMEOPTIONS_MUSIC = 176;          // i32 "Background Music"
inline constexpr u32 GAMEOPTIONS_VOLUMES = 180;        // 6 x f32, 0-1
inline constexpr u32 GAMEOPTIONS_QUICK_PLAY = 204;     // i32 "Quick Play"
inline constexpr u32 GAMEOPTIONS_SLIDERS = 210;        // 40 x i16, 0-100
inline constexpr u32 GAMEOPTIONS_FIRST_PERSON = 292;   // i32 "First Person Mode"
inline constexpr u32 GAMEOPTIONS_THIRD_FIELDING = 296; // i32 "3rd Person Fielding"
inline constexpr u32 GAMEOPTIONS_THIRD_BATTING = 300;  // i32 "3rd Person Batting"
inline constexpr u32 GAMEOPTIONS_TICKER = 304;         // i32 "Sports Ticker": 0 off, 1 on idle, 2 always
inline constexpr u32 GAMEOPTIONS_SPEED_BOOSTS = 348;   // i32 "Speed Boosts"
// The custom-sliders switch: the i32 at pregame byte 140, just before the
// options.
inline constexpr u32 PREGAME_OFFSET_CUSTOM_SLIDERS = 140;
static_assert(GAMEOPTIONS_TEAM1 == GAMEOPTIONS_TEAM0 + TEAMCONTROL_SIZE);
static_assert(GAMEOPTIONS_TEAM1 + TEAMCONTROL_SIZE <= GAMEOPTIONS_MUSIC);
static_assert(GAMEOPTIONS_VOLUMES + 6 * 4 == GAMEOPTIONS_QUICK_PLAY);
static_assert(GAMEOPTIONS_SLIDERS + 40 * 2 <= GAMEOPTIONS_FIRST_PERSON);
static_assert(GAMEOPTIONS_SPEED_BOOSTS + 4 == GAMEOPTIONS_SIZE);
static_assert(GAMEOPTIONS_PREGAME_OFFSET + GAMEOPTIONS_SIZE == 500, "the options end the pregame record");

struct TeamControl {
  u8 bytes[TEAMCONTROL_SIZE];
};
struct GameOptions {
  u8 bytes[GAMEOPTIONS_SIZE];
};
static_assert(sizeof(TeamControl) == TEAMCONTROL_SIZE && sizeof(GameOptions) == GAMEOPTIONS_SIZE);

TeamControl* GameOptions_GetTeam(GameOptions* options, i32 team);
i32 GameOptions_GetWord(const GameOptions* options, u32 offset);
void GameOptions_SetWord(GameOptions* options, u32 offset, i32 value);
i32 TeamControl_GetControl(const TeamControl* team);     // the control byte
i32 TeamControl_GetController(const TeamControl* team);  // the controller index

// ---- The game block ----
inline constexpr int GAME_DRAW_LOG_SIZE = 21;
inline constexpr int GAME_FIELD_SLOTS = 13;


// The pitch's own data (kept by the pitcher, reset at every pitch set-up
// for a new batter): a count and two groups of six lists.
struct PitchRecord {
  i32 count;
  i32 groupCounts[2][6];
};

// The game in progress. Cleared by set-up step 0 of every game; lives for
// the whole program; never saved (the inning state goes out through the
// game's save chunk).
struct GameBlock {
  MatStack matrixStack;
  RenderView view;
  GameSettings* settings;
  GameOptions* options;
  i32 stepCounter;       // simulation steps since set-up (the frame number)
  f32 clock;             // s of game time since set-up
  u8 playState;          // PLAYSTATE_*
  u8 previousPlayState;
  f32 timeInState;       // s
  i32 framesInState;     // trunc(60 x timeInState)
  f32 previousTimeInState;
  i32 previousFramesInState;
  u8 requestedPlayState;  // 0 none
  f32 stepLength;        // s: dt of the step now running
  f32 targetTimeScale;
  f32 rampFactor;
  f32 timeScale;         // 1.0 normal speed
  i32 fullStep;          // 1 in a normal step, 0 in a slow-motion step
  i32 inning;
  i32 half;              // 0 top, 1 bottom
  i32 outs, balls, strikes;
  i8 homeBatting;
  u32 presentationRequests;  // GAME_PRESENT_*
  i32 keepCount;
  f32 pitchSpeed;        // mph
  u8 pitchCallCode, locationCode, zoneCode;
  PitchRecord pitchRecord;
  f32 collisionTimer;
  u8 contact[2];
  f32 settleTimer;       // s the play has been settled
  f32 wind[2];           // ft/s
  f32 firstTouchDistance;  // ft from home plate of the batted ball's first contact; 0 none yet
  i32 paused;
  i32 teamInputHold;     // set as the pause closes
  i32 lastModeWord;      // the cut-scene, replay, last-pitch or Traxa mode last run; 0 back in the game
  i32 stepInProgress;
  i32 stepRandomPosition;
  i32 drawCount;         // draws logged in this step, at most GAME_DRAW_LOG_SIZE
  const char* drawFile[GAME_DRAW_LOG_SIZE];
  i32 drawLine[GAME_DRAW_LOG_SIZE];
};
extern GameBlock gGame;

// Presentation requests: what the next introduction scenes show.
inline constexpr u32 GAME_PRESENT_BATTER = 1;
inline constexpr u32 GAME_PRESENT_PITCHING_CHANGE = 2;
inline constexpr u32 GAME_PRESENT_PINCH_RUNNER = 4;
inline constexpr u32 GAME_PRESENT_DEFENSIVE_SUB = 8;

// ---- The play record ----
// One instance next to the game block: cleared by set-up step 0 with it;
// never saved. The game generator belongs with it (it is the engine's
// gRandGame, seeded by Game_SeedRandom).
struct PlayState {
  u8 alignment;
  u8 secondAlignment;
  i8 ballFielder;        // field slot, -1 none; changed only by Fielder_SetBallFielder
  i32 chaseCounter;
  i32 fielderByHand;
  u8 throwTargetBase;    // 1-4
  f32 throwTarget[4];    // target point and timing of the throw in progress
  i32 throwWord;
  f32 throwPoint[3];
  i32 holdCount;
  i32 throwsThisPitch;
  u8 launchClass;        // 1-4
  i32 launchWord;
  i32 playWord;
  i32 stealWord;
  u8 bobble;             // 0 after every launch; 1 after a batted ball caromed off a fielder on an error
  u8 relayAim;           // 1: the throw in progress follows a catch and may go to a cut-off man
  u8 throwOffTarget;     // 1: the throw in progress is off target (its receive plan)
  u8 catchFlag;          // the fielder circle stays off for a moment after a caught throw
};
extern PlayState gPlayState;

// Digest of the game in progress (FNV-1a, 32 bits) over the game block's
// values (not its pointers), the play record and the game and play generators' state
// words and index. Equal digests at equal steps: the same game.
u32 Game_ComputeDigest();

// The two bats (0 the batter's, 1 the on-deck hitter's): created by set-up
// step 2; never saved.
extern BatObject gGameBats[2];

// The seven turn motions measured at set-up (688, 689, 687, 684, 683, 686,
// 685, in this order) and the character's facing after each, radians.
inline constexpr int GAME_TURN_MOTIONS = 7;
extern const i32 kGameTurnMotions[GAME_TURN_MOTIONS];
extern f32 gGameTurnFacings[GAME_TURN_MOTIONS];

// A measured motion of the catch and cover tables: its id, when the ball
// meets the glove or leaves the hand, where the hand is then and where the
// motion carries the player.
struct MotionMeasure {
  i16 motion;
  i16 side;          // the catch tables' side of the catch (0 forehand, 1 backhand, 2 straight on, 3 special)
  i32 throwRow;      // the throw-table row of the throw out of the catch; 0 none
  i32 releaseFrame;  // trunc(60 x release time)
  i32 length;        // frames
  f32 bonePoint[3];
  f32 endPosition[3];
};
struct MotionGroup {
  i32 count;
  MotionMeasure* entries;
};
// The 19 motion groups measured at set-up; an empty reference is skipped.
// The catch and cover tables fill them in.
inline constexpr int GAME_MOTION_GROUPS = 19;
extern MotionGroup* gGameMotionGroups[GAME_MOTION_GROUPS];
