// Animation and characters: what the engine core calls.
#pragma once

// The global switch that makes bone queries bring a stale draw-skin up to
// date first; the mode director clears it around every update and render.
void DrawSkin_SetUpdateOnQuery(int flag);
int DrawSkin_GetUpdateOnQuery();

// The in-game animation memory and the initialisation hook.
#include "anim/bench.h"
#include "platform/types.h"

// The animation module's hook in the in-game initialisation's mode
// handlers; it does nothing.
void Anim_GameInitStep();
// Sets up the in-game animation memory: heaps, the dynamic-loading buffer
// (sizes in bytes) and the residency reset.
void Anim_InitInGame(u32 heapSize, u32 bufferSize);
// Releases the in-game animation memory when a game is left.
void Anim_ShutdownInGame();

struct KitClump;
// For every atomic of the clump that carries skin data, installs the
// player-look callback that picks the body part's texture cells.
void Look_HookSkinAtomics(KitClump* clump);

// ---- What the resource manager's load sets call ----
struct PlayerRecord;
struct CharModel;
// The uniform letters indexed by a team's uniform index: "halcdef".
const char* Look_GetDefaultPartSet();
// Puts the player-look textures back on their own rasters and records.
void Look_RestoreUniformTextures();
// Binds the player record to the character model, loading and applying
// his look; with force set even when the record is unchanged.
void CharModel_SetPlayer(CharModel* model, const PlayerRecord* record, int force);

// ---- Characters and bats, as the game in progress drives them ----
struct GameTeam;
struct PlayerRecord;

// The animated character of a player, an umpire or a coach: the fields
// the game reads and writes. Until the character system exists the record
// is driven by the headless stand-in (character_standin.cpp).
struct CharBody {
  u8 kind;             // 1 player, 2 base coach, 3 umpire
  u8 actionState;      // 0 off the field
  u8 previousActionState;  // Char_SetState keeps the old state here on a change
  u8 hand;             // 1 while the ball is in the hand
  void* owner;         // the Player (players and coaches) or umpire record
  const PlayerRecord* record;
  CharModel* model;    // the model part with its look
  i32 active;          // 1 once created (Char_Init) until released
  f32 timeInState;     // s
  i32 framesInState;
  i32 visible;         // 0 hides the character
  u16 actionId;
  u16 motionId;
  f32 animTime;        // s into the current motion
  f32 position[3];     // ft
  f32 previousPosition[3];
  f32 velocity[3];     // ft/s: (position - previous position) x 60
  f32 facing;          // radians, 0 along +x
  f32 scale;           // body scale 0.9-1.05 (from the player's height)
};

// Creates a character of a kind (1 player, 2 base coach, 3 umpire) for its
// owner at a body scale and enters it in the character list.
void Char_Init(CharBody* body, i32 kind, void* owner, const PlayerRecord* record, f32 scale);
// Position only / position and previous position (no velocity).
void Char_SetPosition(CharBody* body, const f32 point[3]);
// Seconds until the primary animation's event channel of that kind next
// changes, or -1 when it does not.
f32 Char_GetTimeToAnimEvent(const CharBody* body, i32 kind, f32 dt);
// The ball's movement over the last 1/30 s (from position - velocity / 30
// to position, ft and ft/s) swept against the character's collision shapes
// -> 1 with the nearest contact point and its unit normal, 0 when nothing is
// met or the character is more than 12 ft from the ball.
int Body_TestBall(const f32 ballPosition[3], const f32 ballVelocity[3], const CharBody* body, f32 point[3],
                  f32 normal[3]);
// The character whose animation is being started or advanced at this
// moment (null outside those calls), for listeners of animation events.
CharBody* Char_GetAnimContext();
// Bone slots of Char_GetBonePosition: 0 and 1 the first (glove) and second
// (bare) hand, 2 and 3 the feet.
inline constexpr i32 CHAR_BONE_GLOVE_HAND = 0;
inline constexpr i32 CHAR_BONE_BARE_HAND = 1;
inline constexpr i32 CHAR_BONE_LEFT_FOOT = 2;
inline constexpr i32 CHAR_BONE_RIGHT_FOOT = 3;

// Every character: per-step work of the simulation step.
void Char_ClearBoneCaches();
void Char_BeginStepAll();
void Char_StorePreviousPositions();
void Char_AnimateAll(f32 dt);
void Char_AdvanceAnimationsAll(f32 dt);
void Char_UpdateVelocitiesAll();
void Char_UpdateAll();
// Releases every character in the character list; the count becomes 0.
void Char_ReleaseAll();
// One character.
void Char_SetState(CharBody* body, i32 state);
void Char_SetStateAt(CharBody* body, i32 state, i32 action, f32 x, f32 y, f32 z, f32 facing);
i32 Char_PlayAction(CharBody* body, i32 action, i32 mirror, f32 speed);
i32 Char_PlayMotion(CharBody* body, i32 motion, i32 mirror, f32 speed);
int Char_IsAnimDone(const CharBody* body);
int Char_IsAnimDoneWithin(const CharBody* body, f32 seconds);
// Normalised time 0..1 of the primary animation.
f32 Char_GetAnimTime(const CharBody* body);
// The head look-at toward a shared target point / its stop (0: at once).
void Char_StartLookAt(CharBody* body, const f32 target[3], f32 blendSeconds);
void Char_StopLookAt(CharBody* body, f32 blendOutSeconds);
void Char_Teleport(CharBody* body, const f32 point[3]);
void Char_SetFacing(CharBody* body, f32 angle);
void Char_AdvanceAnimation(CharBody* body, int rootMotion, f32 dt);
void CharModel_ResetAnimation(CharBody* body);
// World position of one of the character's bones.
void Char_GetBonePosition(CharBody* body, i32 bone, f32 out[3]);
// World position of the hand that holds the ball (brought up to date for
// the query).
void Char_GetBallHandPosition(CharBody* body, f32 out[3]);
// Test control of its stand-in (removed with it): the hand's offset from
// the character's position (0, 0, 0 at the start).
void Char_StandInSetBallHandOffset(f32 dx, f32 dy, f32 dz);

// The two bats: 0 the batter's, 1 the on-deck hitter's.
struct BatObject {
  i32 drawSkin;  // world draw-skin 21 or 22
  i32 broken;
  i32 inHand;
  i32 visible;
  const CharBody* holder;  // the character whose look the bat takes
};
void Bat_Init(BatObject* bat, i32 drawSkin);
void Bat_Update(BatObject* bat, f32 dt);
void Bat_SetHolderLook(BatObject* bat, const CharBody* holder);
void Bat_Reset(BatObject* bat);
void Bat_ClearInHand(BatObject* bat);
// Re-attaches the bat to the character's hands after a motion starts / puts
// it at the holder's hand transform.
void Bat_AttachToHands(BatObject* bat, CharBody* character, i32 mirror);
void Bat_PlaceAt(BatObject* bat, const CharBody* holder);

// Loads the uniform texture sets of both teams.
void Look_LoadTeamUniforms(i32 team0, i32 uniform0, i32 team1, i32 uniform1);
// Locks the ten player texture sets of each team in video memory.
void Look_LockPlayerTextures();
// The action picker's motion-rotation counter back to 0.
void Motion_ResetRotationCounter();

// Test controls of the character stand-in (removed with it): a character
// of the stand-in's own pool (at most 32; Char_StandInResetAll empties it
// and the character list); the time of an animation event kind in the
// character's current motion (s from its start; -1 none).
CharBody* Char_StandInCreate(u8 actionState, u16 actionId, i32 framesInState);
void Char_StandInResetAll();
void Char_StandInSetEventTime(CharBody* body, i32 kind, f32 time);
// The characters in the list (Char_Init and the pool), in order.
i32 Char_StandInGetCount();
CharBody* Char_StandInGet(i32 index);
// The facing the stand-in gives a character after playing a motion.
void Char_StandInSetMotionFacing(i32 motion, f32 facing);
