// Character bodies: every figure on the field (the players of both teams,
// the base coaches, the umpires) is one CharBody. The role state machines
// drive figures only through these calls: action states, actions and
// motions (the motion and action tables), place and facing, bone queries.
// Each simulation step resets the per-step flags, advances the animations,
// keeps the per-figure bookkeeping, picks detail levels, rebuilds the bone
// matrices that are needed and decides what is drawn.
//
// Units: feet in the field frame (home plate at the origin, z up); facings
// are radians about z. Order within a step: Char_ClearBoneCaches and
// Char_ResetAll first; Char_SavePreviousPositions before the role state
// machines; Char_StepAll after them; Char_UpdateVelocities after the ball;
// Char_UpdateAll after collisions, the HUD and the camera.
#pragma once

#include "anim/animseq.h"
#include "platform/types.h"
#include "render/drawskin.h"

struct PlayerRecord;
struct CharBody;
struct DataBodyAnimator;

// A player's appearance (anim/look.h builds and applies it): the body
// model's parts that are shown and, per part, a texture-cell offset. The
// cell table comes first: the push buffer reads it as its current look.
inline constexpr i32 LOOK_PARTS = 205;
struct KitTexture;
struct PlayerLook {
  u8 cellOffsets[LOOK_PARTS][2];  // {u, v} in 1/255 of the texture
  KitTexture* skinTexture;        // the head's skin texture, none: the shared one's own
  u8 enabled[LOOK_PARTS];         // 1 shown; part 0 always
  i8 side;                        // 0 home uniform, 1 away, -1 not built
  u8 enabledList[LOOK_PARTS];     // the enabled parts in ascending order
  i32 enabledCount;
};

// The character's own head model: clump, its skin texture, name, the look
// it updates, the resource flag and two spare words.
struct KitClump;
struct HeadModelHandle {
  KitClump* clump;
  KitTexture* skinTexture;
  const char* name;  // the loaded head model's name, null for none
  PlayerLook* look;
  i32 flag;
  u32 spare[2];
};

// The head look-at controller's record (anim/lookat.h runs it): turns the
// head bone toward a watched point during the matrix build, blending in
// and out over given times.
struct LookAtController;
using LookAtReleaseFn = void (*)(LookAtController* controller);
struct LookAtController {
  DrawSkin* drawSkin;
  CharBody* owner;         // while attached, 0 when free
  AnimHierarchy* hierarchy;  // 0 once the blend-out has finished
  AnimSeq* sequencer;
  i32 bone;                // 60, the head
  AnimBoneCallback boneCallback;
  i32 active;
  Quat current;            // the rotation applied this frame
  Quat goal;               // the rotation that aims the bone at the target
  Quat from;               // the rotation blended from
  f32 lastTarget[3];       // the target when the goal was last computed (ft)
  u8 state;                // LOOKAT_STATE_*
  const f32* target;       // the watched point (ft), the caller's, read every frame
  f32 duration;            // blend time of the current phase (s)
  f32 timeLeft;            // s left in the current phase
  f32 fraction;            // this frame's blend step
  Quat* goalRef;
  Quat* currentRef;        // 0 after the blend-out
  Quat* fromRef;
  LookAtReleaseFn releaseFn;
};

// Detail levels.
inline constexpr i8 CHAR_LEVEL_INACTIVE = -1;
inline constexpr i8 CHAR_LEVEL_NEAR = 0;
inline constexpr i8 CHAR_LEVEL_MIDDLE = 5;
inline constexpr i8 CHAR_LEVEL_FAR = 7;

// The animated model part (also built on its own by the player-editor
// preview).
struct CharModel {
  AnimSeq sequencer;
  DrawSkin drawSkin;
  u16 currentMotion;
  u32 currentFlags;                 // the last play's controller flags, cross-fade (s) and rate
  f32 currentBlend;
  f32 currentSpeed;
  HeadModelHandle head;
  const PlayerRecord* rosterEntry;  // 0 for none
  i16 lookId;                       // -1 without a record
  i32 headApplied;
  PlayerLook look;
  f32 scale;                        // body scale
  u8 modelType;                     // 3, 4: umpire body hierarchy
  u32 kindCopy;                     // the body's kind (3 leaves out head and hands)
  i8 detailLevel;                   // CHAR_LEVEL_*
  i32 highDetail;
  DataBodyAnimator* animatorSlot;   // borrowed while active
  u8 updatedThisFrame;
};

inline constexpr i32 CHAR_BONE_SLOTS = 22;
inline constexpr i32 CHAR_LIST_CAPACITY = 58;

// Action states the body itself reacts to.
inline constexpr u8 CHAR_STATE_INACTIVE = 0;
inline constexpr u8 CHAR_STATE_BENCH = 32;       // seated: becomes 36 when its placement motion ends
inline constexpr u8 CHAR_STATE_BENCH_IDLE = 36;  // frozen: not advanced, rebuilt on request
inline constexpr u8 CHAR_STATE_SCRIPT = 39;      // cut-scene actor: 0 at play state 8

// One figure. The game reads and writes the state, place and flags; the
// model, caches and per-step flags are this module's.
struct CharBody {
  u8 kind;             // 1 player, 2 base coach, 3 umpire
  u8 actionState;      // current action state (0 off the field)
  u8 previousActionState;  // the state before the last change
  u8 hand;             // sticky: the ball is held in the throwing hand (cleared by fielding and pitching)
  void* owner;         // the Player (players and coaches) or umpire record
  const PlayerRecord* record;
  CharModel* model;    // -> modelData
  i32 active;          // 1 while the state is not 0 (bench figures may be switched off)
  f32 timeInState;     // framesInState x 0.016666668 s
  i32 framesInState;   // steps since the last state change
  i32 visible;         // the bounding sphere is in the render camera's view
  u16 actionId;        // without the no-blend bit
  u16 motionId;
  u8 mirrored;
  u8 opacity;          // 0..255
  u8 cameraHidden;     // the game camera's view hides this figure (the catcher and the plate umpire in views
                       // from behind home plate): neither it nor its shadow is drawn; the game still plays it
  u8 firstPerson;      // the game camera's eye is inside this figure's head: its body is not drawn this
                       // step (its shadow is); cleared by Char_ResetAll, set by the camera
  u8 drawThisFrame;
  u8 held;             // a bat or a look-at controller is attached
  f32 position[3];     // ft
  f32 previousPosition[3];
  f32 velocity[3];     // ft/s: (position - previous position) x 60
  f32 facing;          // radians about z
  f32 scale;           // body scale (from the player's height)
  i32 matrixRefs;      // attachments that need the matrices every step
  u8 poseRequest;      // one rebuild of a frozen figure
  f32 animTime;        // without a sequencer (outside a game's animation phase): s into a motion of 1 s
  u8 boneCacheValid[CHAR_BONE_SLOTS];
  f32 boneCache[CHAR_BONE_SLOTS][3];
  LookAtController lookAt;
  CharModel modelData;
};

// Bone slots of Char_GetBonePosition.
inline constexpr i32 CHAR_BONE_GLOVE_HAND = 0;
inline constexpr i32 CHAR_BONE_BARE_HAND = 1;
inline constexpr i32 CHAR_BONE_LEFT_FOOT = 2;
inline constexpr i32 CHAR_BONE_RIGHT_FOOT = 3;
inline constexpr i32 CHAR_BONE_ROOT = 4;
inline constexpr i32 CHAR_BONE_HEAD = 5;
// Slot -> bone of the 65-bone body, [0] plain, [1] mirrored.
extern const u8 gCharBoneSlotBones[CHAR_BONE_SLOTS][2];

// ---- creation and lists ----
// Fills the record, initialises the model, state 0, appends to the list
// (refused with a trace line beyond 58 figures).
void Char_Create(CharBody* body, i32 kind, void* owner, const PlayerRecord* rosterEntry, f32 scale);
void Char_AddToList(CharBody* body);
void Char_Release(CharBody* body);
// Releases every listed figure's model; the count becomes 0.
void Char_ReleaseAll();
// Empties the list without touching the figures (for memory already given
// back, such as a test's).
void Char_ClearList();
i32 Char_GetCount();
CharBody* Char_Get(i32 index);

// ---- state, motion and time ----
void Char_SetState(CharBody* body, i32 state);
// State, teleport, facing, then the action (not mirrored, speed 1). -> motion.
i32 Char_SetStateAt(CharBody* body, i32 state, i32 action, f32 x, f32 y, f32 z, f32 facing);
void Char_PlaceAt(CharBody* body, f32 x, f32 y, f32 z, f32 facing);
// -> the motion played.
i32 Char_PlayAction(CharBody* body, i32 actionId, i32 mirrored, f32 speed);
// -> the motion's action group.
i32 Char_PlayMotion(CharBody* body, i32 motionId, i32 mirrored, f32 speed);
// 1 when at most 1/60 s (or dt) of the current play remains.
int Char_IsAnimDone(const CharBody* body);
int Char_IsAnimDoneWithin(const CharBody* body, f32 dt);
f32 Char_GetAnimTime(const CharBody* body);
// How far the current play has run: 0 at its start, 1 at its end.
f32 Char_GetAnimFraction(const CharBody* body);
void Char_SetAnimTime(CharBody* body, f32 t);
// Seconds until the current motion's channel of the kind next changes, or
// -1 when no change lies ahead (waiting within dt: test 0 <= T <= dt).
f32 Char_GetTimeToAnimEvent(const CharBody* body, i32 eventKind, f32 dt);
void Char_ReleaseAnimation(CharBody* body);
// The figure whose animation is being started or advanced (null outside).
CharBody* Char_GetAnimContext();

// ---- place and motion ----
void Char_SetPosition(CharBody* body, const f32 xyz[3]);
void Char_Teleport(CharBody* body, const f32 xyz[3]);
void Char_SetFacing(CharBody* body, f32 angle);
void Char_SetVelocity(CharBody* body, const f32 xyz[3]);
void Char_SavePreviousPositions();
void Char_UpdateVelocities();
void Char_AdjustOpacity(CharBody* body, i32 delta);

// ---- bones ----
void Char_GetBonePosition(CharBody* body, i32 slot, f32 out[3]);
i32 Char_GetBallHandSlot(CharBody* body);
void Char_GetBallHandPosition(CharBody* body, f32 out[3]);
void Char_ClearBoneCaches();

// ---- per step ----
void Char_StepAll(f32 dt);
void Char_AdvanceAll(f32 dt);
void Char_Step(CharBody* body);
void Char_AdvanceAnimation(CharBody* body, i32 copyRoot, f32 dt);
void Char_UpdateAll();
void Char_UpdateDetailLevel(CharBody* body);
void Char_MarkDrawn(CharBody* body);
void Char_ResetAll();
// Game set-up hook: finds the live marker positions in the loaded ballpark's
// collision world (after the ballpark world is in place).
void Char_LocateBallparkMarkers();
void Char_StartLookAt(CharBody* body, const f32* target, f32 blendSeconds);
void Char_StopLookAt(CharBody* body, f32 blendOutSeconds);

// ---- the model ----
void CharModel_Init(CharModel* model, i32 kind, i32 modelType, const PlayerRecord* rosterEntry, f32 scale);
void CharModel_Release(CharModel* model);
void CharModel_Draw(CharModel* model, i32 bodyModelId, i32 shadowPass);
// The accessory pool a figure's draw hands the push buffer (bytes): the
// body, the shared accessory model, the head and the hands, each up to 205
// visible meshes with their cells.
inline constexpr u32 CHAR_ACCESSORY_POOL_BYTES = 32 * 1024;
void CharModel_SetPlayer(CharModel* model, const PlayerRecord* rosterEntry, int force);
void CharModel_BindPlayer(CharModel* model, const PlayerRecord* rosterEntry);
void CharModel_LoadHead(CharModel* model, const char* headName, int force);
void CharModel_ResetAnimation(CharModel* model);
void CharModel_PlayMotion(CharModel* model, i32 motionId, u32 flags, f32 blendSeconds, f32 speed);
// "M" (and any unknown letter) 0, "B" 1, "H" 2, "S" 3.
void CharModel_SetBodyType(CharModel* model, char letter);
void CharModel_ReleaseSequencer(CharModel* model);
