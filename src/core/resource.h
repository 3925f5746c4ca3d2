// The resource manager `sResources`: every graphics resource of the current
// phase of the program in fixed, numbered slots (texture dictionaries,
// models, animations, movies, the ballpark world, the named head models and
// the portrait cache), loaded in sets per phase through the loader
// (core/loader.h) and released per set.
#pragma once

#include "platform/types.h"

struct KitTexDictionary;
struct KitClump;
struct KitAnimation;
struct KitWorld;
struct KitTexture;
struct KitRaster;
struct IniFile;
struct LoaderItem;

inline constexpr int RESOURCE_TEXDICT_SLOTS = 9;
inline constexpr int RESOURCE_MODEL_SLOTS = 66;
inline constexpr int RESOURCE_ANIMATION_SLOTS = 6;
inline constexpr int RESOURCE_MOVIE_SLOTS = 3;
inline constexpr int RESOURCE_NAMED_MODELS = 50;
inline constexpr int RESOURCE_PORTRAITS = 20;
inline constexpr int RESOURCE_LIGHT_LISTS = 3;
inline constexpr int RESOURCE_LIGHTS_PER_LIST = 128;
inline constexpr int RESOURCE_MODEL_ANIMATION_ENTRIES = 26;
inline constexpr int LOADER_MAX_ITEMS = 80;
inline constexpr u32 RESOURCE_SKY_RECORD_SIZE = 188;  // the texture extension record

// Texture-dictionary slots.
enum ResourceTexDictSlot {
  RESOURCE_TXD_SYSTEM = 0,     // "system.txd"
  RESOURCE_TXD_GAME = 1,       // "game.txd"
  RESOURCE_TXD_BALLPARK = 3,   // {ballpark}{d|n}.txd
  RESOURCE_TXD_SCENE = 4,      // {day|night}{nn}.txd
  RESOURCE_TXD_TEAM0 = 5,      // team 0 uniform; "genH.txd" in the attract set
  RESOURCE_TXD_TEAM1 = 6,      // team 1 uniform
  RESOURCE_TXD_HEADS = 7,      // head textures
  RESOURCE_TXD_TROPHIES = 8,   // "trophies.txd"
};

// Model slots (`ResourceModelId`); the files are listed in resource.cpp.
using ResourceModelId = i32;

// Movie slots.
enum ResourceMovieSlotId {
  RESOURCE_MOVIE_LOADING = 0,  // "dmvbin\loading.bin", loaded at start-up
  RESOURCE_MOVIE_ATTRACT = 1,  // "dmvbin\attract.bin"
  RESOURCE_MOVIE_INGAME = 2,   // "dmvbin\ingame.bin"
};

struct ResourceMovieSlot {
  void* data;                 // "mvdata.bin" of the movie file, in the game heap
  KitTexDictionary* texDict;  // the file's dictionary, null when it has none
};

// One head model of the named head-model table.
struct NamedModelEntry {
  char fileName[32];  // {head}.dff
  char baseName[32];  // {head}
  KitClump* clump;    // null: entry free
  KitTexture* texture;
  i32 useCount;
};

// The ballpark's animated scene object.
struct SceneObjectRecord {
  char dffName[64];
  char anmName[64];
  char dayNight;  // 'd' or 'n'
  KitClump* clump;
  KitAnimation* animation;
};

// A model or animation of the ballpark's dynamic objects, by file name.
struct DynamicObjectEntry {
  char name[32];
  void* value;  // a clump for a ".dff" name, an animation for a ".anm" name
};

// The resource manager: one instance, zero-filled before start-up and set
// up by Resource_Init; the sets fill and release its slots. A run-time
// record, never saved.
struct ResourceManager {
  u8 headsLoaded;
  u8 initialised;
  u8 inGameSetLoaded;
  u8 attractSetLoaded;
  u8 gameSetLoaded;
  void* replayBuffer;  // from the kit's allocator, by the game set
  f32 lightPositions[RESOURCE_LIGHT_LISTS][RESOURCE_LIGHTS_PER_LIST][3];
  KitTexDictionary* texDicts[RESOURCE_TEXDICT_SLOTS];
  KitClump* models[RESOURCE_MODEL_SLOTS];
  KitAnimation* animations[RESOURCE_ANIMATION_SLOTS];
  KitWorld* ballparkWorld;
  u32 crowdDataSize;
  u32 ballparkAnimDataSize;
  void* crowdData;         // 64-byte aligned, game heap
  void* ballparkAnimData;  // 64-byte aligned, game heap
  i32 lightCounts[RESOURCE_LIGHT_LISTS];
  NamedModelEntry namedModels[RESOURCE_NAMED_MODELS];
  // Portrait cache.
  KitTexture* portraits[RESOURCE_PORTRAITS];  // ring order
  KitTexture* genericPortrait;                // "genericplayer"
  KitTexture* refillTexture;                  // the texture being refilled
  void* portraitBuffer;
  u32 portraitSize;
  i32 portraitDir;    // handle of "portrait.dir", 0 when closed
  i32 portraitRing;   // the slot the next refill takes
  char pendingNames[RESOURCE_PORTRAITS][32];
  i32 pendingCount;
  ResourceMovieSlot movies[RESOURCE_MOVIE_SLOTS];
  u32 phaseMark;
  // Sky.
  KitTexture* skyTexture;
  KitRaster* nightSkyRaster;
  KitRaster* daySkyRaster;
  u8 nightSkyRecord[RESOURCE_SKY_RECORD_SIZE];
  u8 daySkyRecord[RESOURCE_SKY_RECORD_SIZE];
  // Dynamic objects of the ballpark.
  IniFile* dynamicObjectIni;
  SceneObjectRecord* sceneObject;
  DynamicObjectEntry* dynamicObjects;
  // Loader queue (core/loader.h).
  LoaderItem* loaderItems[LOADER_MAX_ITEMS];
  i32 loaderCount;
  i32 loaderState;   // 0 open, 1 pumping, 2 done, -1 closed
  i32 loaderMark;    // game-heap mark pushed by Loader_Reset
  i32 loaderErrors;  // items of the queue that ended without their data
};

// The one manager.
ResourceManager* Main_GetResources();

// Start-up: sets up the manager and loads the loading screens' movie into
// slot 0. -> 1.
int Resource_Init(ResourceManager* resources);

// Slot accessors; ids outside the tables give null.
KitClump* Resource_GetModel(ResourceManager* resources, ResourceModelId id);
KitAnimation* Resource_GetAnimation(ResourceManager* resources, i32 id);
// The animation of the model-to-animation table's entry for the model.
KitAnimation* Resource_GetModelAnimation(ResourceManager* resources, ResourceModelId id);
// Makes the slot's dictionary the kit's current one (an empty slot: none).
void Resource_SetCurrentTexDict(ResourceManager* resources, i32 slot);
KitWorld* Resource_GetBallparkWorld(ResourceManager* resources);
ResourceMovieSlot* Resource_GetMovieSlot(ResourceManager* resources, i32 slot);
void* Resource_GetMovieData(ResourceManager* resources, i32 slot);
KitTexDictionary* Resource_GetMovieTexDict(ResourceManager* resources, i32 slot);

// Releases; an empty slot does nothing.
void Resource_ReleaseModel(ResourceManager* resources, ResourceModelId id);
void Resource_ReleaseAnimation(ResourceManager* resources, i32 id);
// Destroys the slot's dictionary with its textures and empties the slot.
// Refused (message, slot kept, 0) while any of its textures has another
// holder. -> 1 when released or empty.
int Resource_ReleaseTexDict(ResourceManager* resources, i32 slot);
// Forgets the movie data and releases its dictionary as above. -> 1, 0
// when the dictionary was refused (the slot then keeps both).
int Resource_ReleaseMovie(ResourceManager* resources, i32 slot);
void Resource_ReleaseLoadingMovie(ResourceManager* resources);
// Installs the player-look callbacks on models 0, 1, 2, 6, 7, 8, 9 and 25.
void Resource_HookModelSkin(KitClump* clump, ResourceModelId id);
// The file of a model slot ("" when the slot is not used).
const char* Resource_GetModelFileName(ResourceModelId id);

// Load sets: each -> 1 when the set has finished, 0 while it is still
// loading (call again on the next update step); and their releases.
struct GameSettings;
int Resource_LoadGameSet(ResourceManager* resources, GameSettings* settings);
void Resource_UnloadInGameSet(ResourceManager* resources);
void Resource_UnloadAttractSet(ResourceManager* resources);
void Resource_UnloadGameSet(ResourceManager* resources);
