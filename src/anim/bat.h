// The bats: the batter's and the on-deck hitter's. A bat is a small skinned
// model with its own draw-skin and sequencer; it plays the bat motion that
// goes with its holder's motion, in step with the holder, and its root bone
// follows the holder's hand bone at every matrix build. On a breaking
// contact the upper piece follows a broken-bat animation of its own.
//
// Units: feet in the field frame (z up); the draw hands the kit centimetres
// with y up. Runtime only: nothing here is stored or sent.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct CharBody;
struct CharModel;
struct DrawSkin;
struct PlayerLook;

inline constexpr i32 BAT_MAX_BONES = 8;
// Hand bones of the body the bat is glued to: plain and mirrored.
inline constexpr i32 BAT_HAND_BONE = 20;
inline constexpr i32 BAT_HAND_BONE_MIRRORED = 42;
// The event a break posts and the animation event that lets go of the bat.
inline constexpr u8 BAT_EVENT_BROKEN = 69;
inline constexpr u8 BAT_EVENT_RELEASE = 92;
// The bat model's entry in the model table.
inline constexpr i32 BAT_MODEL_ID = 9;

struct BatObject {
  DrawSkin* drawSkin;          // none: every play, update and draw is ignored
  u8 broken;                   // 1 once broken this pitch
  u8 inHand;                   // 1 while glued to the holder's hand
  u32 mirrored;                // mirror flag of the bat motion last played
  u8 visible;
  Vec3 bonePositions[BAT_MAX_BONES];  // bone translations saved around a draw (ft)
  u16 batMotion;               // 0: none
  i8 breakKind;                // 2, 3 or 4: the bone where the bat broke
  PlayerLook* holderLook;      // made current before the bat is drawn
  DrawSkin* holderDrawSkin;
  CharBody* holderChar;        // holds one matrix reference while it is the holder
};

// Game set-up: the broken-bat sequencer on the bat skeleton and the "Bat"
// listener (event 92).
void Bat_Init();
// No holder, then Bat_SetDrawSkin.
void Bat_Create(BatObject* bat, DrawSkin* drawSkin);
// Binds the draw-skin to the bat model and its matrix-index map, resets the
// bat and forgets the holder's look and draw-skin.
void Bat_SetDrawSkin(BatObject* bat, DrawSkin* drawSkin);
// Not broken, in hand, visible; the broken piece stops.
void Bat_Reset(BatObject* bat);
// Moves the bat to the character (one matrix reference on it while it
// holds the bat) and plays the holder's current bat motion.
void Bat_AttachToCharacter(BatObject* bat, CharBody* character, i32 mirrored);
void Bat_AttachToModel(BatObject* bat, CharModel* model, i32 mirrored);
void Bat_PlayForMotion(BatObject* bat, i32 motionId, i32 mirrored, DrawSkin* holderDrawSkin);
// Position, heading and body scale of the bat's draw-skin from the given one.
void Bat_PlaceAt(BatObject* bat, DrawSkin* drawSkin);
// Per simulation step.
void Bat_Update(BatObject* bat, f32 dt);
// Per replay frame: the matrices rebuilt from recorded ones (root and piece
// are world matrices in feet; the root is used only when not in hand).
void Bat_UpdateForReplay(BatObject* bat, const Mat4* rootMatrix, const Mat4* pieceMatrix, i32 hasPiece,
                         i32 pieceBone, i32 inHand);
// The bat's draw inside the frame's batch, and the restore after the batch.
void Bat_DrawSwingTrail(BatObject* bat);
void Bat_SetBonePositions(BatObject* bat);
// The bat of a figure drawn on its own (the editor's preview), inside the
// caller's batch and light set: drawn as its matrices stand, nothing
// culled. Nothing is drawn while it plays no bat motion.
void Bat_DrawHeld(BatObject* bat);
// The batter's bat at bat-ball contact: breaks when the swing's break kind
// is the contact's kind (posts event 69 once).
void Bat_OnContact(BatObject* bat, i32 contactKind);
i32 Bat_IsBroken(const BatObject* bat);
i8 Bat_GetBreakKind(const BatObject* bat);
void Bat_ClearInHand(BatObject* bat);
void Bat_SetHolderLook(BatObject* bat, PlayerLook* look);
// 1 while the broken piece animates (the replay recorder reads it).
i32 Bat_IsBrokenPieceActive();
// The grip pose of bat bone 1 relative to the hand for a side, as the hand
// hook writes it (the rotation renormalised first when it is off unit
// length by more than 1e-7).
void Bat_GetGripPose(i32 mirrored, Quat* rotation, Vec3* translation);
// The broken-bat sequencer's matrix of a bat bone (identity outside 0-4).
void Bat_GetBrokenPieceMatrix(i32 bone, Mat4* out);
