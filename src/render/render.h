// Rendering and the ballpark scene: what the engine core calls.
#pragma once

#include "platform/types.h"
#include "render/databody.h"

struct KitCamera;
struct KitTexture;

// A render-layer camera holder: 0 gets the main camera, 1 the scene camera.
struct RenderCameraHolder {
  KitCamera* camera;
};

// Waits until the vertical-blank counter changes, remembers it, shows the
// holder's camera raster when a holder is given and shows the frame.
void Render_FlipOnVBlank(RenderCameraHolder* holder);
// The in-game render slot of the game, replay, pause and cut-scene modes.
void GameRender_ModeRender(u32 step, u32 frame, u8 mode, f32 dt);
// Update slot of the SWIPE mode.
void Swipe_ModeUpdate(f32 dt);
// The push buffer's start-up sizes in bytes (render/pushbuf.h).
void PushBuf_SetStartupSizes(u32 commandMemory, u32 gsRegion, u32 lockBudget, u32 largestLockable);
// The game's plugins (render/meshblob.h): the skin plugin (with the
// geometry-blob plugin) and the material ID plugin.
int Skin_RegisterPlugin();
i32 RegisterMaterialIdPlugin();
// Registers the renderer's seven pipeline descriptions (ids 0x1001, 0x1002,
// 0x1003, 4, 5, 6, 7) with the kit's pipeline-delivery plugin.
int Render_RegisterPipelineDescriptions();
void Render_SetCameraHolder(int holder, KitCamera* camera);
RenderCameraHolder* Render_GetCameraHolder(int holder);

// ---- What the in-game initialisation and the game's release call ----
struct GameSettings;
struct LightRig;
// The game's light rig (render/lights.h): kit lights and three light sets.
extern LightRig gLightRig;
// The set-up lights of the game's set-up, and their removal.
void Light_CreateSetUpLights(LightRig* rig);
void Light_DestroySetUpLights(LightRig* rig);
// The game lights of the settings' night-game word (0 day, 1 night; any
// other value creates none).
void Light_CreateSceneLights(LightRig* rig, const GameSettings* settings);
// Steps of the in-game initialisation table: -> next state, 0 when done.
i32 DataBody_RwLoad(i32 state, GameSettings* settings);
i32 Ren_Load(i32 state, GameSettings* settings);
i32 DataBody_InitWorldDrawSkins(i32 state, GameSettings* settings);
i32 DataBody_InitHUDDrawSkins(i32 state, GameSettings* settings);
// Tears the ballpark scene down when a game is left.
void Ren_Unload();
// The in-game model data's shared draw-skin list (first initialisation
// step), and its release when a game is left.
void DataBody_CreateDrawSkinList();
void DataBody_Release();
// Loads the ballpark's animated-texture sets (crowd and second set).
void AnimTex_Init();
// Empties the particle emitters' registry.
void Particles_ClearRegistry();
// Registers the ballpark dynamic objects' listener "DynamicObjects".
void DynamicObj_Init();

// ---- What the resource manager's load sets call ----
struct KitRaster;
// The light set (148 bytes) the push buffer lights players, bats and
// ballpark objects with; render/lights.h holds its fields and the rig.
struct LightSet;
// Resets one light set to the defaults.
void Light_InitLightSet(LightSet* set);
// Copies the set into the rig's set number which (1, 0 or 2; others: none).
void Light_CopyLightSet(LightRig* rig, const LightSet* set, i32 which);

// The ballpark database's 320-byte record (render/stadium.h); the path text
// (the ballpark's file-name stem) starts at byte 66. Index -1 gives the
// default row (20).
inline constexpr u32 STADIUM_RECORD_SIZE = 320;
inline constexpr u32 STADIUM_RECORD_PATH = 66;
struct StadiumRecord {
  u8 bytes[STADIUM_RECORD_SIZE];
};
const StadiumRecord* Stadium_GetRecord(i32 index);
// The stadium lights (render/stadiumlights.h): reads their textures once
// and builds the light array from the ballpark's light file. -> 1.
int StadiumLights_Init();
// Lets the textures go and empties the light array.
void StadiumLights_Release();
// Push-buffer options (render/pushbuf.h); option 3, the second-pass
// texture, is the sky.
inline constexpr i32 PUSHBUF_OPTION_SKY = 3;
void PushBuf_SetOption(i32 which, void* value);
void* PushBuf_GetOption(i32 which);
// The resource manager's scene object becomes the looping main dynamic
// object (not animated when its clump or animation is missing). -> 0.
i32 DynamicObj_InitMain();
// Builds the ballpark's dynamic objects from the profile the resource
// manager holds. -> 0.
i32 DynamicObj_LoadAll();
// Releases the kit resources of a listed object (null ignored); the list
// slot (0-63) and the list's emptying.
struct DynamicObj;
void DynamicObj_Release(DynamicObj* object);
DynamicObj* DynamicObj_Get(i32 index);
void DynamicObj_ClearList();
// Forgets the main object (called as the scenery model is destroyed).
void DynamicObj_ReleaseMain();
// Nothing builds a scene-object set from the world: a no-op kept for the
// ballpark's release.
void SceneObjects_Release();
// Releases the deferred-draw list's nodes (and its extra block when asked).
void Render_ReleaseDeferred(int releaseExtra);

// ---- What the game in progress calls ----
// The in-game view: a projection onto the 640 x 480 screen. Both matrices
// are game-heap blocks named "View" (16 f32, [row][column]).
struct View {
  f32* projection;
  f32* second;  // allocated, not filled
  f32 halfFieldOfView;  // radians
  f32 halfWidth;
  f32 halfHeight;
  u32 dirty;
};
// The matrix-stack record a scene keeps next to its camera and view.
using RenderView = View;
struct MatStack {
  f32* matrix;  // 64-byte block from the game heap, 16-byte aligned
  KitCamera* camera;
  RenderView* view;
  u32 created;
};
void View_Create(View* view, f32 fieldOfView);
// Allocates the matrix block ("Render"), stores camera and view, marks the
// record created. -> the block.
f32* MatStack_Create(MatStack* stack, KitCamera* camera, RenderView* view);
// A created record drops the game lights of the global rig.
void MatStack_Release(MatStack* stack);
// The main camera becomes the render camera.
void Render_UseMainCamera();
// Gathers the ballpark world's objects and markers for the game.
void Stadium_InitWorld();
// Forgets the collision world before the ballpark's release destroys it.
void Stadium_ForgetWorld();
// Steps every animated-texture sequence of the ballpark.
void AnimTex_UpdateAll();
// The scene transition: advance by 1/60 s (-> 1), set up at the game's
// set-up, release.
i32 Swipe_Update();
void Transition_Init();
void Transition_Release();
void DynamicObj_UpdateAll(f32 dt);
// The particles' set-up step (-> next step, 0 when done), update and release.
i32 Particles_InitStep(i32 step);
void Particles_Update(f32 dt);
void Particles_Release();
void Light_DestroySceneLights(LightRig* rig);
// The global animator set (48 entries in a game).
void DataBody_CreateAnimators(i32 count);
void DataBody_DestroyAnimators();
// Seconds into the motion of its event of a kind (-1 none); its duration.
f32 DataBody_GetMotionEventTime(i32 motion, i32 eventKind);
f32 DataBody_GetMotionDuration(i32 motion);
// The playfield (ballpark) dictionary's index-th texture, null past the
// last or without a ballpark.
KitTexture* Render_GetPlayfieldTexture(i32 index);
// Video memory's raster locks: the words of the lock budget still free and
// those locked.
void Render_GetVramCounts(i32* freeCount, i32* lockedCount);

// ---- The ballpark probe of the ball's flight step ----
struct Ball;
// Sweeps the ball's last step (previous position to position) against the
// ballpark's collision world; on contact moves and bounces the ball and
// writes the surface code (0 when nothing was met) -> 1 on contact. The
// game ball is probed in full logic steps only; copies (predictions) in
// every step.
i32 Stadium_BounceBall(Ball* ball, u8* surface, i32 battedPhase);
// Probes made since the last reset (diagnostics and tests).
i32 Stadium_GetBounceProbeCount();
void Stadium_ResetBounceProbeCount();
// The ballpark's foul-ball call: the foul-strike rule, event 29 when
// postEvent is set, the umpire's call motion when umpireCall is set, then
// play state 19.
void Stadium_CallFoulBall(i32 postEvent, i32 landingKind, i32 umpireCall);
