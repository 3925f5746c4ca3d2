/*
 * Owns the program's single resource manager and gives bounds-checked access to what its slots
 * hold: models, animations, texture dictionaries, movies and the ballpark world. Resource_Init
 * must run first; it empties slots and then loads the loading movie, while the loader's readers
 * produce the objects that fill the others. Getters hand out pointers that stay owned by the
 * manager, so a release ends their use. Models and animations are destroyed at once, but a
 * dictionary, alone or in a movie slot, goes only when nobody else holds one of its textures.
 */
#include "resource/resource.h"

#include <cstring>

#include "core/ps2main.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "resource/loader.h"
#include "resource/resource_local.h"

namespace {

// The manager: zero before start-up, set up by Resource_Init.
ResourceManager sResources;

// Model files by slot; "" for the slots no set fills.
const char* const kModelFiles[RESOURCE_MODEL_SLOTS] = {
    "player_d00.dff",        "player_d05.dff",          "player_d07.dff",          "player_d05_head.dff",   // 0-3
    "player_d07_head.dff",   "",                        "righthand.dff",           "lefthand.dff",          // 4-7
    "ump_d00.dff",           "bat.dff",                 "",                        "ball_d00.dff",          // 8-11
    "catchcircle.dff",       "fieldercircle.dff",       "batting_circle.dff",      "pitch_circle.dff",      // 12-15
    "strikezone_bottom.dff", "vari_pitch_cursor.dff",   "",                        "ballShadow.dff",        // 16-19
    "3dstrikezone.dff",      "",                        "",                        "3dballzone.dff",        // 20-23
    "Pitch_history.dff",     "environment.dff",         "",                        "swipe3.dff",            // 24-27
    "",                      "shadowg.dff",             "Trophy_Room.dff",         "Trophy_Cursor.dff",     // 28-31
    "Batting_Title.dff",     "ERA_Title.dff",           "HR_Title.dff",            "SB_Title.dff",          // 32-35
    "Strikeout_Title.dff",   "Outstanding_Fielder.dff", "MVP_Award.dff",           "Pitcher_of_the_year.dff", // 36-39
    "Rookie_of_the_Year.dff", "Batting_champs.dff",     "Pitching_Aces.dff",       "Great_Gloves.dff",      // 40-43
    "Super_Sluggers.dff",    "Speed_Demons.dff",        "Strikeout_kings.dff",     "Black_Blue.dff",        // 44-47
    "World_Series.dff",      "AL_Trophy.dff",           "Manager_of_the_year.dff", "Executive_OTY.dff",     // 48-51
    "Salesman_OTY.dff",      "Dominant_Team.dff",       "Smart_Spender.dff",       "Big_Spenders.dff",      // 52-55
    "Tightwads.dff",         "Hits_Game.dff",           "HR_Game.dff",             "2B_Game.dff",           // 56-59
    "3B_Game.dff",           "R_Game.dff",              "BB_Game.dff",             "SB_Game.dff",           // 60-63
    "RBI_Season.dff",        "K_Season.dff",                                                                // 64-65
};
static_assert(sizeof(kModelFiles) / sizeof(kModelFiles[0]) == RESOURCE_MODEL_SLOTS);

// The animation each of the first 26 models plays.
const i32 kModelAnimation[RESOURCE_MODEL_ANIMATION_ENTRIES] = {
    0, 0, 0, 0, 2, 3, 0, 1, 5, 0,                    // 0-9
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 10-25
};

// Models whose skinned atomics take the player-look callbacks.
bool HasLook(ResourceModelId id) {
  // Bodies (0-2), hands (6, 7), umpire (8), bat (9) and environment (25) qualify; the separate
  // head models 3 and 4 do not.
  return id == 0 || id == 1 || id == 2 || id == 6 || id == 7 || id == 8 || id == 9 || id == 25;
}

// A texture named by a model read from a stream is never taken from a
// dictionary that is already loaded.
KitTexture* NoTextureFound(const char*) { return nullptr; }

void Report(int line) { Main_HeapReport("resource", line); }

// The first texture of the dictionary that someone besides it holds.
KitTexture* HeldTexture(KitTexDictionary* dict) {
  // A count of 1 is the dictionary's own reference, so 2 or more means another holder. An empty
  // dictionary yields null and may therefore be destroyed.
  for (int i = 0; i < Kit_TexDictCount(dict); ++i) {
    KitTexture* t = Kit_TexDictGetTexture(dict, i);
    if (Kit_TextureGetRefCount(t) > 1) return t;
  }
  return nullptr;
}

// Destroys a dictionary unless one of its textures is held elsewhere.
int ReleaseDictionary(KitTexDictionary** slot, const char* what, int index) {
  // An empty slot counts as released, so repeating a release is harmless. A result of 0 leaves the
  // dictionary and its slot untouched, and the caller can try again once the holder has let go.
  if (!*slot) return 1;
  if (KitTexture* held = HeldTexture(*slot)) {
    Sys_Warnf("Resource: %s %d not released: texture \"%s\" still has %d holders\n", what, index,
               Kit_TextureGetName(held), Kit_TextureGetRefCount(held));
    return 0;
  }
  // Unset before the destroy, so the kit's current dictionary is not left pointing at a freed one.
  if (Kit_TexDictGetCurrent() == *slot) Kit_TexDictSetCurrent(nullptr);
  Kit_TexDictDestroy(*slot);
  *slot = nullptr;
  return 1;
}

}  // namespace

ResourceManager* Main_GetResources() { return &sResources; }

// Pointers are overwritten without destroying what they referred to, so this belongs before any
// load; calling it with objects loaded would lose them.
int Resource_Init(ResourceManager* r) {
  Report(95);
  r->initialised = 1;
  Kit_TextureSetFindCallback(NoTextureFound);
  for (ResourceMovieSlot& m : r->movies) {
    m.data = nullptr;
    m.size = 0;
  }
  for (KitTexDictionary*& d : r->texDicts) d = nullptr;
  for (KitClump*& m : r->models) m = nullptr;
  for (KitTexture*& p : r->portraits) p = nullptr;
  r->pendingCount = 0;
  r->ballparkWorld = nullptr;
  r->inGameSetLoaded = 0;
  r->attractSetLoaded = 0;
  r->gameSetLoaded = 0;
  r->replayBuffer = nullptr;
  // Comes after the loop that clears the movie slots, which would otherwise wipe the data and size
  // this load stores.
  Resource_LoadMovie(r, "dmvbin\\loading.bin", RESOURCE_MOVIE_LOADING);
  Report(142);
  return 1;
}

// Null means either an id out of range or a slot with nothing loaded; callers can't tell the two
// apart.
KitClump* Resource_GetModel(ResourceManager* r, ResourceModelId id) {
  return id >= 0 && id < RESOURCE_MODEL_SLOTS ? r->models[id] : nullptr;
}

KitAnimation* Resource_GetAnimation(ResourceManager* r, i32 id) {
  return id >= 0 && id < RESOURCE_ANIMATION_SLOTS ? r->animations[id] : nullptr;
}

KitAnimation* Resource_GetModelAnimation(ResourceManager* r, ResourceModelId id) {
  if (id < 0 || id >= RESOURCE_MODEL_ANIMATION_ENTRIES) return nullptr;
  // Model 4 plays animation 2 and model 8 animation 5. An entry of 0 names animation slot 0, not
  // the absence of one; ids past the table get null.
  return Resource_GetAnimation(r, kModelAnimation[id]);
}

void Resource_SetCurrentTexDict(ResourceManager* r, i32 slot) {
  // A bad or empty slot clears the current dictionary instead of leaving the previous one in
  // force.
  Kit_TexDictSetCurrent(slot >= 0 && slot < RESOURCE_TEXDICT_SLOTS ? r->texDicts[slot] : nullptr);
}

KitWorld* Resource_GetBallparkWorld(ResourceManager* r) { return r->ballparkWorld; }

// Returns the slot itself, not a copy, so a later release shows through the pointer as null data
// and size 0.
ResourceMovieSlot* Resource_GetMovieSlot(ResourceManager* r, i32 slot) {
  return slot >= 0 && slot < RESOURCE_MOVIE_SLOTS ? &r->movies[slot] : nullptr;
}
void* Resource_GetMovieData(ResourceManager* r, i32 slot) {
  ResourceMovieSlot* m = Resource_GetMovieSlot(r, slot);
  return m ? m->data : nullptr;
}
KitTexDictionary* Resource_GetMovieTexDict(ResourceManager* r, i32 slot) {
  ResourceMovieSlot* m = Resource_GetMovieSlot(r, slot);
  return m ? m->texDict : nullptr;
}

void Resource_ReleaseModel(ResourceManager* r, ResourceModelId id) {
  if (id < 0 || id >= RESOURCE_MODEL_SLOTS || !r->models[id]) return;
  // Pointers obtained earlier from Resource_GetModel dangle from here on; emptying the slot makes
  // a second release do nothing.
  Kit_ClumpDestroy(r->models[id]);
  r->models[id] = nullptr;
}

void Resource_ReleaseAnimation(ResourceManager* r, i32 id) {
  if (id < 0 || id >= RESOURCE_ANIMATION_SLOTS || !r->animations[id]) return;
  Kit_AnimationDestroy(r->animations[id]);
  r->animations[id] = nullptr;
}

int Resource_ReleaseTexDict(ResourceManager* r, i32 slot) {
  if (slot < 0 || slot >= RESOURCE_TEXDICT_SLOTS) return 1;
  return ReleaseDictionary(&r->texDicts[slot], "texture dictionary slot", slot);
}

int Resource_ReleaseMovie(ResourceManager* r, i32 slot) {
  if (slot < 0 || slot >= RESOURCE_MOVIE_SLOTS) return 1;
  ResourceMovieSlot& m = r->movies[slot];
  // The dictionary goes first because it alone can refuse: on 0 the data and size are still in
  // place and the movie slot stays whole.
  if (!ReleaseDictionary(&m.texDict, "movie slot", slot)) return 0;
  m.data = nullptr;  // game heap: goes with the phase mark
  m.size = 0;
  return 1;
}

void Resource_ReleaseLoadingMovie(ResourceManager* r) {
  // The result is dropped. If a texture is still held, the data pointer remains set, so a later
  // call passes this test and tries again.
  if (r->movies[RESOURCE_MOVIE_LOADING].data) Resource_ReleaseMovie(r, RESOURCE_MOVIE_LOADING);
}

void Resource_HookModelSkin(KitClump* clump, ResourceModelId id) {
  // A null clump is accepted, so the result of a failed read can be passed straight in.
  if (clump && HasLook(id)) Look_HookSkinAtomics(clump);
}

const char* Resource_GetModelFileName(ResourceModelId id) {
  return id >= 0 && id < RESOURCE_MODEL_SLOTS ? kModelFiles[id] : "";
}
