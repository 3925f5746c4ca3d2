// Animation and characters: what the engine core calls.
#pragma once

// The global switch that makes bone queries bring a stale draw-skin up to
// date first; the mode director clears it around every update and render.
void DrawSkin_SetUpdateOnQuery(int flag);
int DrawSkin_GetUpdateOnQuery();

// The in-game animation memory and the initialisation hook.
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

// The animated character of a player, an umpire or a coach: the fields
// the game reads. Until the character system exists the record is the
// stand-in's own (Char_StandInCreate).
struct CharBody {
  u8 kind;             // 1 player, 2 base coach, 3 umpire
  u8 actionState;      // 0 off the field
  u8 previousActionState;
  f32 timeInState;     // s
  i32 framesInState;
  i32 visible;
  u16 actionId;
  u16 motionId;
  f32 position[3];     // ft
  f32 facing;          // radians
  f32 scale;
};

// Every character: per-step work of the simulation step.
void Char_ClearBoneCaches();
void Char_BeginStepAll();
void Char_StorePreviousPositions();
void Char_AnimateAll(f32 dt);
void Char_AdvanceAnimationsAll(f32 dt);
void Char_UpdateVelocitiesAll();
void Char_UpdateAll();
// Clears the background character slots and sets up their two groups.
void Char_PrepareSlots();
// Refills the 17 shared on-field character slots from the two teams.
void Char_SetupFieldSlots(GameTeam* first, GameTeam* second, i32 flag);
// The character in one of the 17 background slots, null when empty.
CharBody* Char_GetBackgroundSlot(i32 slot);
// Releases every character in the character list; the count becomes 0.
void Char_ReleaseAll();
// One character.
void Char_SetState(CharBody* body, i32 state);
void Char_SetStateAt(CharBody* body, i32 state, i32 action, f32 x, f32 y, f32 z, f32 facing);
i32 Char_PlayAction(CharBody* body, i32 action, i32 mirror, f32 speed);
i32 Char_PlayMotion(CharBody* body, i32 motion, i32 mirror, f32 speed);
int Char_IsAnimDone(const CharBody* body);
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

// Loads the uniform texture sets of both teams.
void Look_LoadTeamUniforms(i32 team0, i32 uniform0, i32 team1, i32 uniform1);
// Locks the ten player texture sets of each team in video memory.
void Look_LockPlayerTextures();
// The action picker's motion-rotation counter back to 0.
void Motion_ResetRotationCounter();

// Test controls of the character stand-in (removed with it): a character
// of the stand-in's own pool (at most 32; Char_StandInResetAll empties it).
CharBody* Char_StandInCreate(u8 actionState, u16 actionId, i32 framesInState);
void Char_StandInResetAll();
// The facing the stand-in gives a character after playing a motion.
void Char_StandInSetMotionFacing(i32 motion, f32 facing);
