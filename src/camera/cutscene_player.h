// The cut-scene player's own record and the steps its files share: the
// choice of a scene's script, the scene's preparation, the per-update run
// and the finish flow. What the game calls is in camera/camera.h.
#pragma once

#include "platform/types.h"

struct EventMessage;
struct GameTeam;
struct Player;
struct PlayerRecord;

// Substitution kinds (and the game block's substitution bits).
// The scenes the player names in its flow (`CutsceneId`, 0-76).
enum CutsceneId : i32 {
  SCENE_OPENING = 1,
  SCENE_PITCHER_INTRO = 2,
  SCENE_BATTER_INTRO = 3,
  SCENE_GAME_OVER = 4,
  SCENE_START_OF_INNING = 6,
  SCENE_PITCHER_END_OF_INNING = 13,
  SCENE_PINCH_HITTER = 48,
  SCENE_PITCHER_SUBSTITUTION = 49,
  SCENE_PINCH_RUNNER = 50,
  SCENE_DEFENSIVE_SUBSTITUTION = 51,
  SCENE_INJURY = 52,
  SCENE_DEFENSIVE_LINEUP = 53,
  SCENE_HOME_RUN = 57,
  SCENE_WALK = 58,
  SCENE_STRIKEOUT = 60,
  SCENE_STRIKEOUT_END_OF_INNING = 61,
  SCENE_ON_DECK = 62,
  SCENE_MOUND_VISIT = 63,
  SCENE_BATTER_CURTAIN_CALL = 64,
  SCENE_PITCHER_CURTAIN_CALL = 65,
  SCENE_PITCHER_CLOSE_UP = 66,
  SCENE_SEVENTH_INNING_STRETCH = 67,
  SCENE_DUEL_PITCHER_SWITCH = 69,
};

inline constexpr u32 CUTSCENE_SUB_BATTER = 1;
inline constexpr u32 CUTSCENE_SUB_PITCHER = 2;
inline constexpr u32 CUTSCENE_SUB_RUNNER = 4;
inline constexpr u32 CUTSCENE_SUB_FIELDER = 8;

// What the listener notes of the play under way; cleared at every pitch
// set-up (the outs then are kept) and read when the play is over.
struct CutscenePlayRecord {
  u32 ballInPlay;        // event 29 with call 0
  u32 outsAtSetup;
  u32 outMade;
  u32 inningOver;        // the third out (Cutscene_SetInningOver)
  u32 firstTouch;        // event 68: the first fielder to the ball
  u32 firstTouchSlot;
  u32 scorerSlot;        // the first of slots 9-11 that reached home
  u32 outRecorded;       // event 39, out kinds 1 and 2
  u32 outSlot;           // the field slot of the player put out
  u32 catchBase;         // event 66 before any recorded out
  u32 catchSlot;
  u32 pickOff;           // event 49
  u32 batterReaction;    // event 120
  u32 runnersOn;
};

// The last lineup change worth a scene.
struct CutsceneSubstitution {
  u32 position;
  u32 side;
  u32 kind;  // CUTSCENE_SUB_*, 0 none
  PlayerRecord* replaced;
};

// The player's state. One for the program, cleared by Cutscene_Init; never
// saved.
struct CutscenePlayer {
  i16 script;            // playing, -1 none
  u8 scene;              // playing, 0 none
  i8 pending;            // requested, 0 none
  u32 startRequest;      // from Cutscene_StartPending until the scene starts
  u32 playing;           // 1 while a scene runs
  u32 frame;             // updates since the scene started
  u32 skipped;           // end the running scene at once
  u8 finishedScene;      // the scene whose finish flow ran last
  u16 injuryMotion;      // 0: 697
  u32 injuryScene;       // the injury scene prepares its player
  Player* injuredPlayer;
  u32 gameOver;          // from scene 4's request until it finished
  CutsceneSubstitution substitution;
  u32 replayFinished;    // the play's action replay has ended
  u32 chargedMound;      // the hit batter of scene 58 charges the mound
  u8 presentationMode;   // the mode the pause menu's close returns to
  CutscenePlayRecord play;
};

// The player's record (tests and the player's own files).
CutscenePlayer* Cutscene_GetPlayer();
// The listener "Cutscene" (codes 5, 29, 68, 65, 22, 24, 66, 39, 49, 120,
// 54, 53): notes the substitutions and the play.
void Cutscene_OnEvent(const EventMessage* message);

// Starts the pending scene (prepared, its script chosen): 1 when a scene
// with a script now plays; 0 when there was none pending or the scene had
// no script and its finish flow has already run.
int Cutscene_Play();
// One update of the running scene with the script's answer
// (CUTSCRIPT_*): the cues at frames 10 and 300, the end (event 59 first
// on a skip, then 53) and the finish flow once nothing plays.
void Cutscene_RunScene(i32 scriptResult);
// The finish flow of the finished scene (what follows it).
void Cutscene_OnFinished();

// The scene's preparation before its script is chosen. -> the scene to
// start: 4 in place of a walk-off hit batsman's scene 58.
i32 Cutscene_PrepareScene(i32 scene);
// The script of a scene in the present situation, -1 for none (draws
// "Cutscenes" 604 where the scene picks at random).
i32 Cutscene_ChooseScript(i32 scene);
// a + (draw mod (b - a + 1)), held to a..b.
i32 Cutscene_RandomIndex(i32 a, i32 b);
// The team's dugout steps lie on the third-base side.
int Cutscene_IsDugoutOnThirdSide(const GameTeam* team);
// The player has a generic appearance.
int Cutscene_IsGenericLook(const Player* player);
// What the finish flows share: to GAME (play state 8, GAME mode); the next
// batter (play state 6 and scene 3); after a close-up (scene 66 or the
// next batter).
void Cutscene_ToGame();
void Cutscene_NextBatter();
void Cutscene_AfterCloseUp();
// The injury scene's follow-up.
void Cutscene_FinishInjury();
// The runner forced home from third by a walk or hit batsman leaves the
// picture once he has reached home (a hit batsman's runners move when his
// scene starts).
void Cutscene_HideRunnerForcedHome();
