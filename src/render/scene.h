// The ballpark scene beside the frame: the swipe transition, the view and
// the point projection, the ballpark load; texture sequences and the
// hierarchy controller; the ballpark's animated textures; particles; the
// ballpark's dynamic objects. Main thread only.
#pragma once

#include "platform/kit/kit.h"
#include "platform/types.h"
#include "render/texture.h"
#include "resource/texanim.h"

struct KitAnimation;
struct KitAtomic;
struct KitClump;
struct KitFrame;
struct KitHierarchy;
struct KitRaster;
struct KitTexture;
struct KitWorld;
struct EventMessage;
struct IniFile;

// ---------------------------------------------------------------------------
// Swipe transition and view
// ---------------------------------------------------------------------------

inline constexpr u32 TRANSITION_MIN_FRAMES = 60;        // frames between two starts
inline constexpr f32 TRANSITION_STEP = 0.016666668f;    // seconds added per update
inline constexpr i32 SWIPE_MODEL = 27;                  // resource model "swipe3.dff"
inline constexpr i32 SWIPE_ANIMATION = 4;               // resource animation "swipe3.anm"
inline constexpr i32 BALLPARK_MODEL = 26;
inline constexpr u8 APPDIR_MODE_SWIPE_ID = 13;

struct SwipeEntry {
  f32 duration;  // s visible
  f32 endTime;   // s: the return mode is requested here
  f32 animStep;  // animation seconds per update
  KitAnimation* animation;
};

// The transition record: cleared by Transition_Init when a game is set
// up, forgotten by Transition_Release; never saved.
struct TransitionState {
  f32 duration;
  u32 startFrame;
  f32 elapsed;
  KitClump* swipeClump;
  KitHierarchy* swipeHierarchy;
  u8 variant;
  u8 returnMode;  // 0 none
  u8 swipeFlag;
  u32 loaded;
};
extern TransitionState gTransition;
extern SwipeEntry gSwipeTable[1];

void Swipe_Load();
void Swipe_Start(u8 returnMode, f32 startFraction);
i32 Transition_Begin(u8 swipeFlag, u8 variant, f32 startFraction);
i32 Transition_IsVisible();
void Transition_Render();
void Swipe_DrawModel(KitClump* clump);
// The game frame counter the 60-frame guard reads.
u32 Transition_GetFrameCounter();

#include "render/render.h"  // View
void View_Create(View* view, f32 fieldOfView);
void View_Update(View* view);
// The point projection's matrix, filled by the HUD.
f32* Render_GetProjectionMatrix();
i32 Render_ProjectPoints(i32 count, const f32* points, f32* out);

// The ballpark clump and collision world between Ren_Load and Ren_Unload.
KitClump* Ren_GetBallparkClump();
KitWorld* Ren_GetCollisionWorld();
// The inner machine's state (0 between runs).
i32 Ren_GetInnerState();

// ---------------------------------------------------------------------------
// Texture sequences and the hierarchy controller
// ---------------------------------------------------------------------------

inline constexpr u32 TEXANIMSEQ_MAX_FRAMES = 255;

// One texture sequence: the frame record the frame step works on
// (`TextureAnimation`; its rate is the sequence's speed) and the frame
// textures, whose references the sequence holds until it is destroyed.
struct TexAnimSeq {
  TextureAnimation anim;
  KitTexture** frameTextures;  // n, null where a frame was not found
};

TexAnimSeq* TexAnimSeq_Create(TexAnimSeq* old);
void TexAnimSeq_SetFrameCount(TexAnimSeq* seq, u32 n);
void TexAnimSeq_SetFrame(TexAnimSeq* seq, const char* textureName, u32 k);
void TexAnimSeq_BindModel(TexAnimSeq* seq, KitClump* model);
void TexAnimSeq_SetTime(TexAnimSeq* seq, f32 t);
i32 TexAnimSeq_IsFinished(const TexAnimSeq* seq);
void TexAnimSeq_Destroy(TexAnimSeq* seq);

struct HAnimCtrl {
  f32 speed;  // sign: the playing direction
  f32 time;
  KitClump* model;
  KitAnimation* animation;
  KitHierarchy* hierarchy;
  u32 flags;
};
HAnimCtrl* HAnimCtrl_Create(HAnimCtrl* old);
void HAnimCtrl_Release(HAnimCtrl* ctrl);
void HAnimCtrl_Bind(HAnimCtrl* ctrl);
void HAnimCtrl_SetTime(HAnimCtrl* ctrl, f32 t);
void HAnimCtrl_Advance(HAnimCtrl* ctrl, f32 dt);
f32 HAnimCtrl_GetLength(const HAnimCtrl* ctrl);  // 0 without an animation
// The frame carrying a hierarchy: the given one, else the first found
// among its children depth first; null when none.
KitFrame* HAnimCtrl_FindHierarchyFrame(KitFrame* frame);

// ---------------------------------------------------------------------------
// Ballpark animated textures
// ---------------------------------------------------------------------------

inline constexpr u32 ANIMTEX_MAX_TEXTURES = 50;
inline constexpr u32 ANIMTEX_MAX_SEQUENCES = 100;
inline constexpr u32 ANIMTEX_DEFAULT_HOLD = 6;
inline constexpr u32 ANIMTEX_BYTE_ORDER_MARK = 255;

struct AnimTexSequence {
  u32 count;        // entries
  u32 position;
  const u8* entries;  // into the file data: count little-endian i32 words
  i32 countdown;
  i32 hold;
  u32 wrapped;
};

struct AnimTexSet {
  u32 textureCount;   // T as read
  u32 sequenceCount;  // S
  u32 loaded;
  u32 usable;         // textures held: T at most 50
  KitTexture* textures[ANIMTEX_MAX_TEXTURES];
  KitRaster* frameRasters[ANIMTEX_MAX_TEXTURES];
  TexPluginData frameData[ANIMTEX_MAX_TEXTURES];
  KitRaster* loadRasters[ANIMTEX_MAX_TEXTURES];
  AnimTexSequence sequences[ANIMTEX_MAX_SEQUENCES];
};
extern AnimTexSet gAnimTexCrowd;
extern AnimTexSet gAnimTexSecond;

void AnimTex_Init();
// The data is byte-reversed in place when it starts with the mark.
void* AnimTex_LoadSet(void* data, u32 size, AnimTexSet* set, const char* prefix);
void AnimTex_UpdateAll();
void AnimTex_ReleaseAll();
// -> 1 when the slot texture was given a frame.
i32 AnimTex_StepSequence(AnimTexSequence* q, KitTexture* slot, KitRaster* const* rasters, const TexPluginData* data,
                         u32 frames);
void AnimTex_ReleaseSet(AnimTexSet* set);
u32 AnimTex_SwapWord(u32 word);
u32 AnimTex_GetCrowdGroupSize();

// ---------------------------------------------------------------------------
// Particles (kit units: centimetres, y up)
// ---------------------------------------------------------------------------

inline constexpr i32 PARTICLE_REGISTRY_SIZE = 200;
inline constexpr i32 PARTICLE_EVENT_QUEUE = 10;
inline constexpr i32 PARTICLE_BUILTIN_CAPACITY = 100;
inline constexpr f32 PARTICLE_CM_PER_FOOT = 30.48f;
inline constexpr f32 PARTICLE_DUST_PAUSE = 0.25f;
inline constexpr f32 PARTICLE_DUST_MIN_SPEED = 20.0f;  // ft/s

struct ParticleEmitterData {
  i32 count;
  f32 interval;
  f32 life;
  f32 lifeRandom;
  f32 speedRandom;
  f32 speed;
  f32 accel[3];
  f32 startSize;
  f32 endSize;
  u8 startColour[4];
  u8 endColour[4];
  f32 spread;
  f32 spinBase;
  f32 spinRandom;
  f32 drag;
  KitTexture* texture;
  i32 gridSize;
  f32 positionRandom;
  i32 trail;
};

struct ParticleEmitter;
struct Particle {
  f32 position[3];
  f32 velocity[3];
  f32 age;
  f32 life;
  u8 ghost;
  f32 spin;  // rad/s; for a ghost its ageing rate
  ParticleEmitter* emitter;
};

struct ParticleEmitter {
  KitMatrix matrix;  // at: the emission direction
  const ParticleEmitterData* data;
  u8 active;
  i32 liveCount;
  f32 time;
  f32 accumulator;
  i32 registryIndex;  // -1 when not registered
  u8 ownsStorage;
  i32 capacity;
  Particle* particles;
  KitAtomic* tank;
  KitFrame* frame;
  u32 seed;
  u8 spinning;
};

struct ParticleBurst {
  i32 emitter;  // -1 none this picture
  i32 count;
  f32 x, y;
  i32 zero;
};

void EmitterData_Init(ParticleEmitterData* data);
void Emitter_Init(ParticleEmitter* e, i32 capacity, const ParticleEmitterData* data, Particle* storage);
void Emitter_Destroy(ParticleEmitter* e);
void Emitter_Reset(ParticleEmitter* e);
void Emitter_Update(ParticleEmitter* e, f32 dt);
void Emitter_Draw(ParticleEmitter* e);
Particle* Emitter_Spawn(ParticleEmitter* e, f32 pre);
Particle* Emitter_SpawnGhost(ParticleEmitter* e, const Particle* p, f32 pre);
// The sprite values Emitter_Draw writes for a particle (t = age / life).
struct ParticleSprite {
  f32 size;
  u8 colour[4];
  f32 rotation;  // degrees of the tank's channel: age x spin
  f32 uv[4];     // first pair, second pair
};
void Emitter_SpriteOf(const ParticleEmitter* e, const Particle* p, ParticleSprite* out);

i32 Particles_InitStep(i32 step);
void Particles_LoadTexture();
void Particles_ClearRegistry();
// The emitters' seeds start again from the first, as at start-up (tests and
// the fuzz target: one run's emitters do not change the next's seeds).
void Particles_RestartSeeds();
void Particles_Update(f32 dt);
void Particles_Render();
// A picture that is not drawn: what drawing it does to the particles' state.
void Particles_NotDrawn();
void Particles_StopAll();
void Particles_Release();
void Particles_EmitAt(i32 k, const f32 p[3], f32 time);
i32 Particles_OnEvent(const EventMessage* message);
void Particles_HandleEvent(i32 code, u32 a, u32 b, void* character);
ParticleEmitter* Particles_GetBuiltIn(i32 k);
const ParticleEmitterData* Particles_GetBuiltInData(i32 k);
i32 Particles_GetRegistryCount();
ParticleEmitter* Particles_GetRegistered(i32 index);
const ParticleBurst* Particles_GetLastBurst();
f32 Particles_GetDustPause();
KitTexture* Particles_GetTexture();

// ---------------------------------------------------------------------------
// Ballpark dynamic objects
// ---------------------------------------------------------------------------

inline constexpr i32 DYNOBJ_MAX = 64;
inline constexpr i32 DYNOBJ_MAX_SEQUENCES = 255;
inline constexpr i32 DYNOBJ_MAX_PARTICLES = 5000;

inline constexpr u32 DYNOBJ_KIND_HANIM = 1;
inline constexpr u32 DYNOBJ_KIND_PARTICLE = 2;
inline constexpr u32 DYNOBJ_KIND_TEXANIM = 4;

enum DynamicObjMode : u32 {
  DYNOBJ_MODE_NONE = 0,
  DYNOBJ_MODE_LOOPING = 1,
  DYNOBJ_MODE_BACK_AND_FORTH = 2,
  DYNOBJ_MODE_TRIGGERED = 3,
  DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH = 4,
  DYNOBJ_MODE_TRIGGERED_LOOPING_FOR_DURATION = 5,
  DYNOBJ_MODE_TRIGGERED_BACK_AND_FORTH_FOR_DURATION = 6,
  DYNOBJ_MODE_INCREMENT_ONE = 7,
  DYNOBJ_MODE_DECREMENT_ONE = 8,
};

inline constexpr u32 DYNOBJ_EVENT_BEGIN_GAME = 0x1;
inline constexpr u32 DYNOBJ_EVENT_HOME_HOME_RUN = 0x40;
inline constexpr u32 DYNOBJ_EVENT_VISITOR_HOME_RUN = 0x80;
inline constexpr u32 DYNOBJ_EVENT_HOME_WIN = 0x100;
inline constexpr u32 DYNOBJ_EVENT_VISITOR_WIN = 0x200;
inline constexpr u32 DYNOBJ_EVENT_NEW_BATTER = 0x8000;
inline constexpr u32 DYNOBJ_EVENT_HOME_RUN_INCREMENT = 0x10000;
inline constexpr u32 DYNOBJ_EVENT_VISITOR_RUN_INCREMENT = 0x20000;
inline constexpr u32 DYNOBJ_EVENT_ERROR = 1u << 24;
inline constexpr u32 DYNOBJ_NO_RESET_ON_COMPLETION = 1u << 31;

struct DynamicObjHAnim {
  u32 mode;
  u32 mask;
  char* modelName;
  char* animName;
  HAnimCtrl* ctrl;
  f32 duration;
  f32 elapsed;
};

struct DynamicObjTexAnim {
  u32 count;
  char* modelName;
  TexAnimSeq** sequences;
  u32 mode;
  u32 mask;
  u32 framesSet;
  u32 drawsModel;
  f32 elapsed;
  f32 duration;
};

struct DynamicObjParticle {
  char* modelName;
  char* textureName;
  f32 duration;
  f32 startDelay;
  f32 runningTime;
  f32 modeTime;
  ParticleEmitter* emitter;
  ParticleEmitterData* data;
  u32 mode;
  u32 mask;
};

struct DynamicObj {
  u32 kind;
  KitClump* model;
  u32 runFlags;  // bit 0 running
  DynamicObjHAnim* hanim;
  DynamicObjTexAnim* texanim;
  DynamicObjParticle* particle;
};

void DynamicObj_Init();
i32 DynamicObj_InitMain();
i32 DynamicObj_LoadAll();
// Builds the list from a profile (DynamicObj_LoadAll with the resource
// manager's profile).
i32 DynamicObj_LoadProfile(const IniFile* ini, i32 entryCount);
void DynamicObj_Release(DynamicObj* object);
void DynamicObj_UpdateAll(f32 dt);
void DynamicObj_Update(DynamicObj* object, f32 dt);
void DynamicObj_RenderMain();
void DynamicObj_RenderAll(u32 flags);
i32 DynamicObj_OnEvent(const EventMessage* message);
void DynamicObj_Start(DynamicObj* object);
void DynamicObj_Stop(DynamicObj* object);
i32 DynamicObj_IsRunning(const DynamicObj* object);
void DynamicObj_Reset(DynamicObj* object);
DynamicObj* DynamicObj_FindByModelName(const char* name);
u32 DynamicObj_ParseTriggerEvent(u32 mask, const char* name);
void DynamicObj_SetMode(DynamicObj* object, u32 partKind, const char* value);
void DynamicObj_Fire(DynamicObj* object, u32 bits);
void DynamicObj_StopMatching(DynamicObj* object, u32 bits);
DynamicObj* DynamicObj_Get(i32 index);  // null past the list
i32 DynamicObj_GetCount();
DynamicObj* DynamicObj_GetMain();
// Forgets the main object: the resource manager's release calls it when it
// destroys the scenery model and its animation, so nothing draws or steps
// them afterwards (and a ballpark without scenery has no main object).
void DynamicObj_ReleaseMain();
// Empties the list (the resource manager's release calls DynamicObj_Release
// for each slot first).
void DynamicObj_ClearList();
