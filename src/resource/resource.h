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
inline constexpr u32 RESOURCE_SKY_RECORD_SIZE = 192;  // the texture extension record (TexPluginData)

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
  RESOURCE_TXD_CAREER_END = 2, // "careerend.txd", while a career-end page shows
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
  u32 size;                   // its bytes (0 while the slot is empty)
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
  void* value;  // a clump (key "DFFName") or an animation (key "ANMName")
  // The value came through the animation reader. The release goes by this,
  // not by the name: a disc may name a model "x.anm" or an animation "x.dff".
  bool isAnimation;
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

// ---------------------------------------------------------------------------
// Load sets (resource_sets.cpp). Each -> 1 when the set has finished (its
// step back at 0), 0 while it is still loading: call again on the next
// update step. A missing file ends its item with a message; a set never
// waits for ever. Releases do nothing when their set is not loaded.
// ---------------------------------------------------------------------------

struct GameSettings;
struct PlayerRecord;

// Pushes a game-heap mark and keeps it as the phase mark; every release of
// an attract or game set pops the heap back to it.
void Resource_MarkPhase(ResourceManager* resources);
int Resource_LoadInGameSet(ResourceManager* resources);
int Resource_LoadAttractSet(ResourceManager* resources);
int Resource_LoadGameSet(ResourceManager* resources, GameSettings* settings);
int Resource_LoadTrophySet(ResourceManager* resources);
// 1 at once while the selectable heads are loaded.
int Resource_LoadSelectableHeads(ResourceManager* resources);
void Resource_UnloadInGameSet(ResourceManager* resources);
void Resource_UnloadAttractSet(ResourceManager* resources);
void Resource_UnloadGameSet(ResourceManager* resources);
void Resource_UnloadTrophySet(ResourceManager* resources);
// The career-end pages' pictures: "careerend.txd" of "career.dir" into
// its slot (1 at once while it is there); the unload releases it.
int Resource_LoadCareerEndSet(ResourceManager* resources);
void Resource_UnloadCareerEndSet(ResourceManager* resources);
// 1 once the in-game set has finished (read by the loading screen).
int Resource_IsInGameReady();
// The players of both game sides that hold a lineup position (side 0
// then 1, in game order, at most 25 each), sorted by head name without
// regard to case. out needs RESOURCE_MAX_GAME_PLAYERS entries. -> count.
inline constexpr int RESOURCE_MAX_GAME_PLAYERS = 50;
int Resource_GetSortedGamePlayers(ResourceManager* resources, PlayerRecord** out);
// An empty dictionary in texture-dictionary slot 7 (an older one there is
// released first).
void Resource_CreateHeadTexDict(ResourceManager* resources);
// The game set's head queues, over a sorted player list: the four generic
// head textures and each player's head texture once (step 8), and the
// generic head models pinned plus each player's head model once while the
// named-model table has room (step 10).
void Resource_QueueGameHeadTextures(ResourceManager* resources, PlayerRecord* const* players, int count);
void Resource_QueueGameHeadModels(ResourceManager* resources, PlayerRecord* const* players, int count);
// The team-code table of the uniform dictionaries, a row for every team
// the team select offers (0-42): the three-letter lower-case code of a
// team-select index, "" outside it.
inline constexpr int RESOURCE_TEAM_CODES = 43;
const char* Resource_GetTeamCode(i32 teamSelectIndex);

// ---------------------------------------------------------------------------
// Heads (resource_heads.cpp). Records may be null.
// ---------------------------------------------------------------------------

inline constexpr int RESOURCE_SELECTABLE_HEADS = 35;
inline constexpr u32 RESOURCE_HEAD_LOAD_MIN_FREE = 61440;  // system heap bytes a synchronous head load needs

struct SelectableHead {
  const char* name;  // null: an unused row
  char group;        // appearance group letter
};
struct PlayerAssetEntry {
  i32 playerId;
  const char* assetName;  // portrait name
  const char* headName;   // null: a generic head
};

const SelectableHead* Resource_GetSelectableHead(i32 index);  // null outside 0..34
char Resource_GetHeadGroup(ResourceManager* resources, const PlayerRecord* record);
void Resource_GetGenericHeadList(char letter, const char* const** list, int* count);
const char* Resource_GetGenericHeadForPlayer(ResourceManager* resources, const PlayerRecord* record);
const char* Resource_GetGenericHeadBaseName(ResourceManager* resources, const PlayerRecord* record);
int Resource_IsGenericHeadName(const char* name);
const char* Resource_GetHeadName(ResourceManager* resources, const PlayerRecord* record);
const PlayerAssetEntry* Resource_FindPlayerAsset(i32 playerId);
// Null for a null record, a generated player or an id without a row.
const char* Resource_GetPlayerAssetName(ResourceManager* resources, const PlayerRecord* record);

// Named head models: index 0-49, RESOURCE_NAMED_MODELS when absent.
int Resource_FindNamedModel(ResourceManager* resources, const char* fileName);
int Resource_IsNamedModelLoaded(ResourceManager* resources, const char* fileName);
int Resource_IsModelLoaded(ResourceManager* resources, const char* headName);
int Resource_FindNamedModelByClump(ResourceManager* resources, KitClump* clump);
// The head's clump with one more use (its texture in *texture), or null.
KitClump* Resource_AcquireHeadModel(ResourceManager* resources, const char* headName, KitTexture** texture);
void Resource_HoldGenericHead(ResourceManager* resources, const PlayerRecord* record);
// One use less; at none the clump, its texture and the entry go.
void Resource_ReleaseHeadModel(ResourceManager* resources, KitClump* clump);
// Every entry released whatever its count; headsLoaded := 0.
void Resource_ReleaseModelTable(ResourceManager* resources);
// Loads the head from "heads.dir" unless it is there or the system heap
// has less than RESOURCE_HEAD_LOAD_MIN_FREE bytes free.
void Resource_EnsureHeadModel(ResourceManager* resources, const char* headName);
void Resource_EnsurePlayerHead(ResourceManager* resources, const PlayerRecord* record);
// The create-player screen's load: the portrait archive is closed around it.
void Resource_LoadPlayerHead(ResourceManager* resources, const PlayerRecord* record);
int Resource_IsInGame(ResourceManager* resources);
struct CharModel;
// A player entering a lineup during a game: his head, then his model rebound.
void Resource_LoadSubstituteHead(ResourceManager* resources, const PlayerRecord* record, CharModel* model);
// The same for the lineups, on the game's resource manager.
void Resources_LoadPlayerHead(const PlayerRecord* record, CharModel* model);
void Resource_LoadHeadModel(ResourceManager* resources, const char* headName, int dirHandle);
void Resource_LoadNamedModel(ResourceManager* resources, const char* fileName, int dirHandle, KitTexture* texture);
KitTexture* Resource_LoadNativeTexture(const char* fileName, int dirHandle);
// On-demand archives (direct reads), each opened once and cached; opening
// with all four disc file slots busy closes the portrait archive until the
// matching close.
int Resource_OpenCareerStatsDir(ResourceManager* resources);
int Resource_OpenAnimLoadDir(ResourceManager* resources);
int Resource_OpenScoutingDir(ResourceManager* resources);
int Resource_OpenHeadsDir(ResourceManager* resources);
void Resource_CloseCareerStatsDir(ResourceManager* resources);
void Resource_CloseAnimLoadDir(ResourceManager* resources);
void Resource_CloseScoutingDir(ResourceManager* resources);
void Resource_CloseHeadsDir(ResourceManager* resources);

// ---------------------------------------------------------------------------
// Portraits (resource_portrait.cpp): 20 textures refilled one at a time
// from "portrait.dir".
// ---------------------------------------------------------------------------

// The cached texture of that name (moved to the newest place), or null
// after starting its refill; "genericplayer" gives the generic portrait.
KitTexture* Resource_GetPortrait(ResourceManager* resources, const char* name);
void Resource_RequestPortrait(ResourceManager* resources, const char* name);
// The refill's completion (disc-queue callback).
void Resource_PortraitLoaded(void* userData, i32 bytes, i32 status);
int Resource_IsPortraitLoading();
void Resource_OpenPortraitDir(ResourceManager* resources);
// -> 1 when the archive was open and is now closed. With wait, a refill
// under way is served first (at most 5 seconds).
int Resource_ClosePortraitDir(ResourceManager* resources, int wait);
// Clears the refill state (start of the in-game set).
void Resource_ResetPortraitRing(ResourceManager* resources);

// ---------------------------------------------------------------------------
// Ballpark (resource_ballpark.cpp, resource_lights.cpp)
// ---------------------------------------------------------------------------

// -> 1 while loading, 0 when finished (the opposite sense of the sets).
int Resource_LoadBallpark(ResourceManager* resources, const char* name, int night);
void Resource_ReleaseBallpark(ResourceManager* resources);
// Model 29 turned into centimetres with y up and put in a world of its own.
void Resource_CreateShadowWorld(ResourceManager* resources);
KitWorld* Resource_GetShadowWorld();
KitClump* Resource_GetSceneObjectClump(ResourceManager* resources);
KitAnimation* Resource_GetSceneObjectAnimation(ResourceManager* resources);
IniFile* Resource_GetDynamicObjectIni(ResourceManager* resources);
int Resource_CountDynamicObjectEntries(ResourceManager* resources);
// The same, only when the name was loaded as that kind (a profile may name
// one file as a model in one object and as an animation in another).
void* Resource_FindDynamicObjectOfKind(ResourceManager* resources, const char* name, bool animation);
void* Resource_FindDynamicObjectValue(ResourceManager* resources, const char* name);
int Resource_LoadSceneObject(ResourceManager* resources, const char* dayOrNight, int subDirHandle);
int Resource_LoadDynamicObjects(ResourceManager* resources, const char* iniName, const char* ballpark, char suffix,
                                int subDirHandle);
int Resource_LoadDynamicObjectList(ResourceManager* resources, int subDirHandle);
void Resource_ReleaseDynamicObjectList(ResourceManager* resources);
void Resource_ReleaseDynamicObjects(ResourceManager* resources);
// The light-position text: three lists of a count and that many (x, y, z)
// triples; at most RESOURCE_LIGHTS_PER_LIST kept per list.
void Resource_ParseLightPositions(ResourceManager* resources, const char* text, u32 length);

// Lighting ("Lights.ini" -> rig set 1, "hdlights.ini" -> 0,
// "oblights.ini" -> 2), sections PS2DAY and, for suffix 'n', PS2NIGHT.
struct LightSet;
void Resource_LoadBallparkLights(ResourceManager* resources, char suffix, int dirHandle);
void Resource_LoadLightSet(ResourceManager* resources, IniFile* ini, char suffix, i32 index);
void Resource_ParseLightSet(ResourceManager* resources, LightSet* set, const IniFile* ini, char suffix);
void Resource_DirectionFromAngles(f32 out[3], f32 yaw, f32 pitch, f32 length);
