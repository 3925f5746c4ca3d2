// Heads: the head and asset names of a player, the named head-model table
// with its use counts, the synchronous loads of single heads from
// "heads.dir", and the on-demand archives that share the disc's file slots
// with the portrait archive.
#include <cstdio>
#include <cstring>

#include "anim/anim.h"
#include "base/mem.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "resource/loader.h"
#include "resource/resource_local.h"

namespace {

// Heads a created player may choose, by the index his record keeps. Rows
// 11-14 are the generic heads; the others are the sample league's own.
constexpr SelectableHead kSelectableHeads[RESOURCE_SELECTABLE_HEADS] = {
    {"Head_Alder",      'W'},  // 0
    {"Head_Birch",      'L'},  // 1
    {"Head_Cedar",      'B'},  // 2
    {"Head_Dale",       'A'},  // 3
    {"Head_Elm",        'W'},  // 4
    {"Head_Fenn",       'L'},  // 5
    {"Head_Grove",      'B'},  // 6
    {"Head_Hale",       'A'},  // 7
    {"Head_Ivey",       'W'},  // 8
    {"Head_Jett",       'L'},  // 9
    {"Head_Knox",       'B'},  // 10
    {"Generic_Asian",   'A'},  // 11
    {"Generic_Black",   'B'},  // 12
    {"Generic_Latino",  'L'},  // 13
    {"Generic_White",   'W'},  // 14
    {"Head_Lund",       'A'},  // 15
    {"Head_Marsh",      'W'},  // 16
    {"Head_Nash",       'L'},  // 17
    {"Head_Oakes",      'B'},  // 18
    {"Head_Pike",       'A'},  // 19
    {"Head_Quill",      'W'},  // 20
    {"Head_Reed",       'L'},  // 21
    {"Head_Shaw",       'B'},  // 22
    {"Head_Thorn",      'A'},  // 23
    {"Head_Upton",      'W'},  // 24
    {"Head_Vance",      'L'},  // 25
    {"Head_Wade",       'B'},  // 26
    {"Head_Yates",      'A'},  // 27
    {"Head_Zane",       'W'},  // 28
    {"Head_Ames",       'L'},  // 29
    {"Head_Banks",      'B'},  // 30
    {"Head_Cole",       'A'},  // 31
    {"Head_Drew",       'W'},  // 32
    {"Head_Ellis",      'L'},  // 33
    {"Head_Ford",       'B'},  // 34
};
static_assert(sizeof(kSelectableHeads) / sizeof(kSelectableHeads[0]) == RESOURCE_SELECTABLE_HEADS);

// Generic heads by appearance group.
constexpr const char* kGenericWhite[] = {"Generic_White", "Generic_White2", "Generic_White3", "Generic_White4",
                                         "Generic_White5"};
constexpr const char* kGenericLatino[] = {"Generic_Latino", "Generic_Latino2", "Generic_Latino3", "Generic_Latino4"};
constexpr const char* kGenericBlack[] = {"Generic_Black", "Generic_Black2", "Generic_Black3", "Generic_Black4",
                                         "Generic_Black5"};
constexpr const char* kGenericAsian[] = {"Generic_Asian", "Generic_Asian2", "Generic_Asian3"};

// The sample league's players with a portrait (and some with a head of
// their own), sorted by ascending player id.
constexpr PlayerAssetEntry kPlayerAssets[] = {
    {1,   "pl0001", nullptr},
    {2,   "pl0002", nullptr},
    {3,   "pl0003", nullptr},
    {4,   "pl0004", "Head_Alder"},
    {5,   "pl0005", nullptr},
    {6,   "pl0006", nullptr},
    {7,   "pl0007", nullptr},
    {8,   "pl0008", "Head_Birch"},
    {9,   "pl0009", nullptr},
    {10,  "pl0010", nullptr},
    {11,  "pl0011", nullptr},
    {12,  "pl0012", "Head_Cedar"},
    {13,  "pl0013", nullptr},
    {14,  "pl0014", nullptr},
    {15,  "pl0015", nullptr},
    {16,  "pl0016", "Head_Dale"},
    {17,  "pl0017", nullptr},
    {18,  "pl0018", nullptr},
    {19,  "pl0019", nullptr},
    {20,  "pl0020", "Head_Elm"},
    {21,  "pl0021", nullptr},
    {22,  "pl0022", nullptr},
    {23,  "pl0023", nullptr},
    {24,  "pl0024", "Head_Fenn"},
    {25,  "pl0025", nullptr},
    {26,  "pl0026", nullptr},
    {27,  "pl0027", nullptr},
    {28,  "pl0028", "Head_Grove"},
    {29,  "pl0029", nullptr},
    {30,  "pl0030", nullptr},
    {31,  "pl0031", nullptr},
    {32,  "pl0032", "Head_Hale"},
    {33,  "pl0033", nullptr},
    {34,  "pl0034", nullptr},
    {35,  "pl0035", nullptr},
    {36,  "pl0036", "Head_Ivey"},
    {37,  "pl0037", nullptr},
    {38,  "pl0038", nullptr},
    {39,  "pl0039", nullptr},
    {40,  "pl0040", "Head_Jett"},
};
constexpr int kPlayerAssetCount = sizeof(kPlayerAssets) / sizeof(kPlayerAssets[0]);

// The on-demand archives: opened once, cached until closed. Cleared by
// nothing; a run starts with every handle 0.
struct OnDemandDir {
  // Handle 0 means closed, so OpenOnDemand tries again after a failed open. There is no count of
  // openers: one close ends the archive for everyone who was given the handle.
  const char* path;
  int handle;
  int closedPortraits;  // opening it closed the portrait archive
};
OnDemandDir sCareerStats = {"STATS\\CARSTATS.dir", 0, 0};
OnDemandDir sAnimLoad = {"animdata\\animload.dir", 0, 0};
OnDemandDir sScouting = {"STATS\\SCOUTING.dir", 0, 0};
OnDemandDir sHeads = {RESOURCE_DIR_HEADS, 0, 0};

// Returns the cached handle, or 0 when the open failed. The portrait archive gives up its slot
// only when all slots are busy, and wait = 1 lets a portrait read under way finish first, so this
// call can block for several seconds. closedPortraits is set but not cleared here, so it survives
// a failed open and a later retry.
int OpenOnDemand(ResourceManager* r, OnDemandDir* d) {
  if (d->handle == 0) {
    if (SkyFS_AllFileSlotsBusy() && Resource_ClosePortraitDir(r, 1)) d->closedPortraits = 1;
    d->handle = SkyFS_OpenDir(d->path, 0);
  }
  return d->handle;
}

// The archive closes before the portraits reopen, because they need the slot it occupied. The flag
// is tested apart from the handle: if the open failed after the portraits were closed, a close
// with handle 0 still brings them back.
void CloseOnDemand(ResourceManager* r, OnDemandDir* d) {
  if (d->handle) SkyFS_CloseDir(d->handle);
  d->handle = 0;
  if (d->closedPortraits) {
    Resource_OpenPortraitDir(r);
    d->closedPortraits = 0;
  }
}

bool UsesSelectableHead(const PlayerRecord* record) {
  char c = PR_GetChar(record, PR_SELECTABLE_HEAD);
  return c == 'Y' || c == 'y';
}

// Null when the index in the record lies outside the table, so callers need a fallback.
const SelectableHead* SelectableHeadOf(const PlayerRecord* record) {
  return Resource_GetSelectableHead(PR_GetI16(record, PR_HEAD_INDEX));
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Destroys a texture whatever holds it: its references forced to one, out
// of its dictionary, gone.
void DestroyTexture(KitTexture* t) {
  if (!t) return;
  while (Kit_TextureGetRefCount(t) > 1) Kit_TextureDestroy(t);
  // The removal needs a live texture, so it comes before the last reference is dropped.
  Kit_TexDictRemoveTexture(t);
  Kit_TextureDestroy(t);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

const SelectableHead* Resource_GetSelectableHead(i32 index) {
  return index >= 0 && index < RESOURCE_SELECTABLE_HEADS ? &kSelectableHeads[index] : nullptr;
}

// The result is one of W, L, B, A or Y. A null record or any other letter becomes W, and a
// lower-case 'b' in the appearance field counts as B. For a player with a selectable head the
// table row decides and the appearance field is not read.
char Resource_GetHeadGroup(ResourceManager*, const PlayerRecord* record) {
  if (!record) return 'W';
  char letter;
  if (UsesSelectableHead(record)) {
    // An index outside the table (a damaged record) counts as no group.
    const SelectableHead* row = SelectableHeadOf(record);
    letter = row ? row->group : 'W';
  } else {
    letter = Upper(PR_GetChar(record, PR_APPEARANCE_GROUP));
  }
  return letter == 'W' || letter == 'L' || letter == 'B' || letter == 'Y' || letter == 'A' ? letter : 'W';
}

// Both outputs are set for any letter and no list is empty, so callers may take list[0] or divide
// by count unchecked. Y shares the list of A. List order matters: the first name is the group's
// base head, and changing a list's length changes which head a player id maps to.
void Resource_GetGenericHeadList(char letter, const char* const** list, int* count) {
  switch (letter) {
    case 'L':
      *list = kGenericLatino;
      *count = sizeof(kGenericLatino) / sizeof(kGenericLatino[0]);
      return;
    case 'B':
      *list = kGenericBlack;
      *count = sizeof(kGenericBlack) / sizeof(kGenericBlack[0]);
      return;
    case 'A':
    case 'Y':
      *list = kGenericAsian;
      *count = sizeof(kGenericAsian) / sizeof(kGenericAsian[0]);
      return;
    default:
      *list = kGenericWhite;
      *count = sizeof(kGenericWhite) / sizeof(kGenericWhite[0]);
      return;
  }
}

// Spreads players over their group's heads by id, so the same player gets the same head each time.
// Id 7 in group W gives 7 % 5 = 2, Generic_White3.
const char* Resource_GetGenericHeadForPlayer(ResourceManager* r, const PlayerRecord* record) {
  const char* const* list;
  int count;
  Resource_GetGenericHeadList(Resource_GetHeadGroup(r, record), &list, &count);
  if (!record) return list[0];
  // Ids are positive in the league; a negative one still picks a head.
  i32 index = PR_GetI16(record, PR_PLAYER_ID) % count;
  // The remainder takes the sign of the id in C++: -7 % 5 is -2, and adding 5 gives index 3,
  // Generic_White4.
  return list[index < 0 ? index + count : index];
}

const char* Resource_GetGenericHeadBaseName(ResourceManager* r, const PlayerRecord* record) {
  const char* const* list;
  int count;
  Resource_GetGenericHeadList(Resource_GetHeadGroup(r, record), &list, &count);
  return list[0];
}

// The character after the eight of "Generic_" picks the list to search. Its case is ignored there,
// but the comparison with the list is exact, so "Generic_white" returns 0. An unknown letter
// searches the white list and finds nothing.
int Resource_IsGenericHeadName(const char* name) {
  if (!name || std::strlen(name) < 9 || std::strncmp(name, "Generic_", 8) != 0) return 0;
  const char* const* list;
  int count;
  Resource_GetGenericHeadList(Upper(name[8]), &list, &count);
  for (int i = 0; i < count; ++i)
    if (std::strcmp(name, list[i]) == 0) return 1;
  return 0;
}

// Tries three sources in order: the selectable head, the player's own head in the asset table,
// then a generic head by id. The result is never null. Player 8 without a selectable head gets
// Head_Birch; player 5 has an asset row but no head in it, so he gets a generic one.
const char* Resource_GetHeadName(ResourceManager* r, const PlayerRecord* record) {
  if (!record) return "Generic_White";
  if (UsesSelectableHead(record)) {
    const SelectableHead* row = SelectableHeadOf(record);
    if (row && row->name) return row->name;
    return Resource_GetGenericHeadForPlayer(r, record);
  }
  const PlayerAssetEntry* asset = Resource_FindPlayerAsset(PR_GetI16(record, PR_PLAYER_ID));
  if (asset && asset->headName) return asset->headName;
  return Resource_GetGenericHeadForPlayer(r, record);
}

// Binary search that relies on kPlayerAssets being in ascending id order; a row added out of place
// can make others unfindable. Id 4 narrows the index range 0-39 to 0-19, 0-9, 0-4, 2-4 and 2-3,
// where the upper end matches.
const PlayerAssetEntry* Resource_FindPlayerAsset(i32 playerId) {
  int lo = 0;
  int hi = kPlayerAssetCount - 1;
  if (playerId < kPlayerAssets[lo].playerId || playerId > kPlayerAssets[hi].playerId) return nullptr;
  for (;;) {
    if (kPlayerAssets[lo].playerId == playerId) return &kPlayerAssets[lo];
    if (kPlayerAssets[hi].playerId == playerId) return &kPlayerAssets[hi];
    // Both ends have just been ruled out, and with a gap below 2 no row lies between them. A wider
    // gap puts mid strictly inside, so each pass shrinks the range and the loop ends.
    if (hi - lo < 2) return nullptr;
    int mid = lo + (hi - lo) / 2;
    if (playerId > kPlayerAssets[mid].playerId) lo = mid;
    else hi = mid;
  }
}

// A record marked as generated gets no asset name even if its id is in the table.
// Resource_GetHeadName does not make that test.
const char* Resource_GetPlayerAssetName(ResourceManager*, const PlayerRecord* record) {
  if (!record || PR_GetI8(record, PR_GENERATED) != 0) return nullptr;
  const PlayerAssetEntry* asset = Resource_FindPlayerAsset(PR_GetI16(record, PR_PLAYER_ID));
  return asset ? asset->assetName : nullptr;
}

// ---------------------------------------------------------------------------
// Named head models
// ---------------------------------------------------------------------------

int Resource_FindNamedModel(ResourceManager* r, const char* fileName) {
  // RESOURCE_NAMED_MODELS, one past the last index, stands for "not found" here and in the search
  // by clump. Check for it before using the result as an index.
  if (!fileName) return RESOURCE_NAMED_MODELS;
  for (int i = 0; i < RESOURCE_NAMED_MODELS; ++i)
    if (Resource_NoCaseEqual(r->namedModels[i].fileName, fileName)) return i;
  return RESOURCE_NAMED_MODELS;
}

// Only the file name is compared, so a head counts as loaded from the moment
// Resource_QueueNamedHead names its entry. This keeps the synchronous loads from reading the same
// head again.
int Resource_IsNamedModelLoaded(ResourceManager* r, const char* fileName) {
  return Resource_FindNamedModel(r, fileName) != RESOURCE_NAMED_MODELS;
}

int Resource_IsModelLoaded(ResourceManager* r, const char* headName) {
  if (!headName) return 0;
  char file[64];
  std::snprintf(file, sizeof file, "%s.dff", headName);
  return Resource_IsNamedModelLoaded(r, file);
}

// A null clump matches nothing. Otherwise it would match the first entry without a model, and
// Resource_ReleaseHeadModel would count down an entry nobody had acquired.
int Resource_FindNamedModelByClump(ResourceManager* r, KitClump* clump) {
  for (int i = 0; i < RESOURCE_NAMED_MODELS; ++i)
    if (clump && r->namedModels[i].clump == clump) return i;
  return RESOURCE_NAMED_MODELS;
}

// Looks the head up but does not load it; Resource_EnsureHeadModel must have run before. Each
// successful call adds one use, to be given back through Resource_ReleaseHeadModel with the
// returned clump. The texture belongs to the entry and goes when the entry is cleared.
KitClump* Resource_AcquireHeadModel(ResourceManager* r, const char* headName, KitTexture** texture) {
  int i = RESOURCE_NAMED_MODELS;
  if (headName) {
    char file[64];
    std::snprintf(file, sizeof file, "%s.dff", headName);
    i = Resource_FindNamedModel(r, file);
  }
  if (i == RESOURCE_NAMED_MODELS) {
    if (texture) *texture = nullptr;
    return nullptr;
  }
  NamedModelEntry& e = r->namedModels[i];
  ++e.useCount;
  if (texture) *texture = e.texture;
  return e.clump;
}

// Loads the base head of the player's group, not the variant his id would pick. The two extra uses
// keep it in the table while characters come and go: from 0 the count is 2, an acquire makes it 3
// and the release returns it to 2. Each call adds two more, and a failed load adds none.
void Resource_HoldGenericHead(ResourceManager* r, const PlayerRecord* record) {
  const char* head = Resource_GetGenericHeadBaseName(r, record);
  Resource_EnsureHeadModel(r, head);
  char file[64];
  std::snprintf(file, sizeof file, "%s.dff", head);
  int i = Resource_FindNamedModel(r, file);
  if (i != RESOURCE_NAMED_MODELS) r->namedModels[i].useCount += 2;
}

// The index must be a real entry, not the "not found" value. An empty entry is harmless, since a
// null clump or texture is skipped. The emptied file name is what lets Resource_QueueNamedHead
// take the entry again.
void Resource_ClearNamedModel(ResourceManager* r, int index) {
  NamedModelEntry& e = r->namedModels[index];
  // The texture may be held only by the clump's material: keep it alive
  // through the clump's destruction so it can be destroyed itself.
  if (e.texture) Kit_TextureAddRef(e.texture);
  if (e.clump) Kit_ClumpDestroy(e.clump);
  DestroyTexture(e.texture);
  e.clump = nullptr;
  e.texture = nullptr;
  e.fileName[0] = '\0';
  e.baseName[0] = '\0';
  e.useCount = 0;
}

void Resource_ReleaseHeadModel(ResourceManager* r, KitClump* clump) {
  int i = Resource_FindNamedModelByClump(r, clump);
  if (i == RESOURCE_NAMED_MODELS) return;
  // The last release destroys the model: an entry at 0 goes to 1 on acquire and is cleared when
  // that use is returned, so the clump pointer is dead afterwards.
  if (--r->namedModels[i].useCount < 1) Resource_ClearNamedModel(r, i);
}

// Clears entries whatever their use counts, so clumps handed out by Resource_AcquireHeadModel are
// no longer valid after this.
void Resource_ReleaseModelTable(ResourceManager* r) {
  for (int i = 0; i < RESOURCE_NAMED_MODELS; ++i) Resource_ClearNamedModel(r, i);
  r->headsLoaded = 0;
}

int Resource_QueueNamedHead(ResourceManager* r, const char* headName, int pinned) {
  for (NamedModelEntry& e : r->namedModels) {
    if (e.fileName[0]) continue;
    char file[64];
    std::snprintf(file, sizeof file, "%s.dff", headName);
    e = NamedModelEntry{};
    Resource_CopyName(e.baseName, sizeof e.baseName, headName);
    Resource_CopyName(e.fileName, sizeof e.fileName, file);
    // The names are written before the item is queued, so a following call sees this entry as
    // taken and chooses another. The loader receives the entry's address as well as the file name.
    Loader_AddItem(r, RESOURCE_DIR_HEADS, file, nullptr, 0, &e, 0,
                   pinned ? Loader_ReadPinnedNamedModelItem : Loader_ReadNamedModelItem);
    return 1;
  }
  return 0;
}

// Returns nothing, and each failure simply leaves the head out of the table; look it up afterwards
// to learn whether it is there.
void Resource_EnsureHeadModel(ResourceManager* r, const char* headName) {
  if (!headName || Resource_IsModelLoaded(r, headName)) return;
  // A head costs the kit system-heap memory; without room the character
  // goes without.
  if (Ps2Main_GetSystemHeapFree() < static_cast<i32>(RESOURCE_HEAD_LOAD_MIN_FREE)) return;
  int dir = Resource_OpenHeadsDir(r);
  if (dir) Resource_LoadHeadModel(r, headName, dir);
  // Closed even when the open failed, because the attempt may have closed the portrait archive and
  // only this call reopens it.
  Resource_CloseHeadsDir(r);
}

void Resource_EnsurePlayerHead(ResourceManager* r, const PlayerRecord* record) {
  if (const char* head = Resource_GetHeadName(r, record)) Resource_EnsureHeadModel(r, head);
}

// Closes the portraits up front, whether or not a slot is free. OpenOnDemand then finds nothing to
// close and leaves its flag alone, so reopening them falls to this method. The check comes first
// to spare a loaded head the closing and its wait.
void Resource_LoadPlayerHead(ResourceManager* r, const PlayerRecord* record) {
  if (Resource_IsModelLoaded(r, Resource_GetHeadName(r, record))) return;
  int closed = Resource_ClosePortraitDir(r, 1);
  Resource_EnsurePlayerHead(r, record);
  if (closed) Resource_OpenPortraitDir(r);
}

int Resource_IsInGame(ResourceManager* r) { return r->gameSetLoaded && GStats_IsActive(); }

void Resource_LoadSubstituteHead(ResourceManager* r, const PlayerRecord* record, CharModel* model) {
  // The head is loaded before the model is given its player, so it can already be in the table at
  // that point. The portrait archive is closed here only if the slots run out.
  Resource_EnsureHeadModel(r, Resource_GetHeadName(r, record));
  if (model) CharModel_SetPlayer(model, record, 1);
}

void Resources_LoadPlayerHead(const PlayerRecord* record, CharModel* model) {
  if (record) Resource_LoadSubstituteHead(Main_GetResources(), record, model);
}

// Reads the texture only if the heads dictionary lacks that name. "added" stays null when the
// texture was already there or could not be read, and Resource_LoadNamedModel then takes the one
// it finds in the clump.
void Resource_LoadHeadModel(ResourceManager* r, const char* headName, int dirHandle) {
  Resource_SetCurrentTexDict(r, RESOURCE_TXD_HEADS);
  KitTexDictionary* dict = r->texDicts[RESOURCE_TXD_HEADS];
  KitTexture* added = nullptr;
  if (!Kit_TexDictFindTexture(dict, headName)) {
    char file[64];
    std::snprintf(file, sizeof file, "%s.nat", headName);
    added = Resource_LoadNativeTexture(file, dirHandle);
    if (added && dict) Kit_TexDictAddTexture(dict, added);
  }
  char file[64];
  std::snprintf(file, sizeof file, "%s.dff", headName);
  Resource_LoadNamedModel(r, file, dirHandle, added);
}

void Resource_LoadNamedModel(ResourceManager* r, const char* fileName, int dirHandle, KitTexture* texture) {
  if (Resource_IsNamedModelLoaded(r, fileName)) return;
  NamedModelEntry* e = nullptr;
  for (NamedModelEntry& entry : r->namedModels)
    if (!entry.clump) {
      e = &entry;
      break;
    }
  if (!e) return;  // all 50 taken: the head stays absent
  u32 size = SkyFS_GetEntrySize(dirHandle, fileName);
  // The mark brackets the temporary file data and must be popped on success and failure alike.
  // Nothing is written to the entry until the clump exists, so a failed read leaves it as it was.
  Mem_PushMark();
  void* data = size ? SkyFS_LoadEntry(dirHandle, fileName, "headload") : nullptr;
  KitClump* clump = data ? Resource_ReadClumpFromMemory(data, size) : nullptr;
  if (clump) Look_HookSkinAtomics(clump);
  Mem_PopMark(0);  // the file data goes; the clump lives in the kit's memory
  if (!clump) {
    Sys_Warnf("Resource: head model \"%s\" not loaded\n", fileName);
    return;
  }
  e->clump = clump;
  e->texture = texture ? texture : Resource_FindClumpTexture(clump);
  Resource_CopyName(e->fileName, sizeof e->fileName, fileName);
}

KitTexture* Resource_LoadNativeTexture(const char* fileName, int dirHandle) {
  u32 size = SkyFS_GetEntrySize(dirHandle, fileName);
  // A missing or empty file returns before the mark is pushed, which keeps pushes and pops paired.
  if (!size) return nullptr;
  Mem_PushMark();
  void* data = SkyFS_LoadEntry(dirHandle, fileName, "natload");
  KitTexture* t = data ? Resource_ReadNativeTextureFromMemory(data, size) : nullptr;
  Mem_PopMark(0);
  return t;
}

// ---------------------------------------------------------------------------
// On-demand archives
// ---------------------------------------------------------------------------

int Resource_OpenCareerStatsDir(ResourceManager* r) { return OpenOnDemand(r, &sCareerStats); }
int Resource_OpenAnimLoadDir(ResourceManager* r) { return OpenOnDemand(r, &sAnimLoad); }
int Resource_OpenScoutingDir(ResourceManager* r) { return OpenOnDemand(r, &sScouting); }
int Resource_OpenHeadsDir(ResourceManager* r) { return OpenOnDemand(r, &sHeads); }
void Resource_CloseCareerStatsDir(ResourceManager* r) { CloseOnDemand(r, &sCareerStats); }
void Resource_CloseAnimLoadDir(ResourceManager* r) { CloseOnDemand(r, &sAnimLoad); }
void Resource_CloseScoutingDir(ResourceManager* r) { CloseOnDemand(r, &sScouting); }
void Resource_CloseHeadsDir(ResourceManager* r) { CloseOnDemand(r, &sHeads); }
