#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim/look.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "game/game.h"
#include "league/playerrecord.h"
#include "platform/sysheap.h"
#include "render/render.h"
#include "render/stadium.h"
#include "render/stadiumlights.h"
#include "resource_disc.h"

namespace {

class ResourceSetsTest : public ResourceDiscTest {};

int SlotsFilled(KitClump* const* slots, std::initializer_list<int> ids) {
  int n = 0;
  for (int id : ids) n += slots[id] != nullptr;
  return n;
}

TEST_F(ResourceSetsTest, AllFiveSetsFinishOverTheSampleDiscAndReleaseToThePhaseMark) {
  ASSERT_TRUE(ResourceDisc_MountSample()) << ResourceDisc_SamplePath();
  ASSERT_EQ(Resource_Init(r_), 1);
  ASSERT_NE(Resource_GetMovieData(r_, RESOURCE_MOVIE_LOADING), nullptr);
  // The game set names its ballpark from the ballpark database.
  const int stats = SkyFS_OpenDir("STATS\\STATS.dir", 0);
  ASSERT_NE(stats, 0);
  Stadium_LoadDB(stats);
  SkyFS_CloseDir(stats);

  // In-game set: system dictionary, skies, ten models, five animations,
  // twenty portraits and the ready indicator.
  int calls = Run([&] { return Resource_LoadInGameSet(r_); });
  ASSERT_GT(calls, 4);  // it spreads over update steps
  EXPECT_EQ(Resource_IsInGameReady(), 1);
  ASSERT_NE(r_->texDicts[RESOURCE_TXD_SYSTEM], nullptr);
  EXPECT_NE(r_->skyTexture, nullptr);
  EXPECT_NE(r_->daySkyRaster, nullptr);
  EXPECT_EQ(r_->nightSkyRaster, Kit_TextureGetRaster(r_->skyTexture));
  EXPECT_EQ(PushBuf_GetOption(PUSHBUF_OPTION_SKY), r_->skyTexture);
  EXPECT_EQ(SlotsFilled(r_->models, {0, 1, 3, 2, 4, 7, 6, 9, 11, 25}), 10);
  for (int a : {0, 1, 2, 3, 5}) EXPECT_NE(r_->animations[a], nullptr) << "animation " << a;
  for (int i = 0; i < RESOURCE_PORTRAITS; ++i) EXPECT_NE(r_->portraits[i], nullptr) << "portrait " << i;
  EXPECT_NE(r_->portraitDir, 0);
  EXPECT_NE(Resource_GetMovieData(r_, RESOURCE_MOVIE_INGAME), nullptr);

  Resource_MarkPhase(r_);
  const u32 phaseFree = Mem_GetFreeSize();

  // Attract set: the heads dictionary, "genH.txd" and the studio by day.
  ASSERT_GT(Run([&] { return Resource_LoadAttractSet(r_); }), 0);
  EXPECT_EQ(r_->attractSetLoaded, 1);
  EXPECT_NE(r_->texDicts[RESOURCE_TXD_TEAM0], nullptr);
  EXPECT_NE(r_->texDicts[RESOURCE_TXD_HEADS], nullptr);
  EXPECT_NE(r_->texDicts[RESOURCE_TXD_BALLPARK], nullptr);
  EXPECT_NE(r_->models[26], nullptr);
  EXPECT_NE(r_->ballparkWorld, nullptr);
  EXPECT_EQ(Kit_TexDictGetCurrent(), r_->texDicts[RESOURCE_TXD_BALLPARK]);

  // Selectable heads while the front end runs: 35 heads, pinned.
  ASSERT_GT(Run([&] { return Resource_LoadSelectableHeads(r_); }), 0);
  EXPECT_EQ(r_->headsLoaded, 1);
  EXPECT_EQ(Resource_LoadSelectableHeads(r_), 1) << "loaded heads answer at once";
  for (int i = 0; i < RESOURCE_SELECTABLE_HEADS; ++i) {
    const char* name = Resource_GetSelectableHead(i)->name;
    int e = Resource_FindNamedModel(r_, (std::string(name) + ".dff").c_str());
    ASSERT_LT(e, RESOURCE_NAMED_MODELS) << name;
    EXPECT_NE(r_->namedModels[e].clump, nullptr) << name;
    EXPECT_EQ(r_->namedModels[e].useCount, 1) << name;
    EXPECT_NE(Kit_TexDictFindTexture(r_->texDicts[RESOURCE_TXD_HEADS], name), nullptr) << name;
  }
  EXPECT_NE(r_->portraitDir, 0) << "the portrait archive is open again";

  Resource_UnloadAttractSet(r_);
  EXPECT_EQ(r_->attractSetLoaded, 0);
  EXPECT_EQ(r_->headsLoaded, 0);
  EXPECT_EQ(Mem_GetFreeSize(), phaseFree);
  EXPECT_EQ(r_->models[26], nullptr);
  EXPECT_EQ(r_->ballparkWorld, nullptr);
  EXPECT_EQ(Resource_GetMovieData(r_, RESOURCE_MOVIE_LOADING), nullptr) << "the loading movie goes with it";

  // Game set: a night game (word 3, 1) at ballpark 1 (word 2), teams 3
  // (uniform 1) and 12. Word 1 is 0 and word 2 is not the night word, so a
  // set that read either of them wrongly would load another ballpark or the
  // day sky.
  GameSettings settings{};
  settings.word[1] = 0;
  settings.word[2] = 1;
  settings.word[3] = 1;
  settings.word[13] = 3 | (1 << 8);
  settings.word[16] = 12;
  // The set builds the stadium lights from the global manager's light
  // lists: one flare source there, and a stale light in the array before.
  ResourceManager* global = Main_GetResources();
  const f32 stale[1][3] = {{1.0f, 2.0f, 3.0f}};
  StadiumLights_AddGroup(1, 1, stale);
  global->lightCounts[2] = 1;
  global->lightPositions[2][0][0] = 10.0f;
  global->lightPositions[2][0][1] = 20.0f;
  global->lightPositions[2][0][2] = 30.0f;
  ASSERT_GT(Run([&] { return Resource_LoadGameSet(r_, &settings); }), 2);
  global->lightCounts[2] = 0;
  EXPECT_EQ(r_->gameSetLoaded, 1);
  EXPECT_NE(r_->replayBuffer, nullptr);
  ASSERT_NE(r_->ballparkWorld, nullptr);
  f32 parkLo[3], parkHi[3];
  Kit_WorldGetBox(r_->ballparkWorld, parkLo, parkHi);
  i32 lightCount = 0;
  const StadiumLight* lights = StadiumLights_GetArray(&lightCount);
  ASSERT_EQ(lightCount, 1) << "rebuilt from the lists";
  EXPECT_EQ(lights[0].type, 3u);
  EXPECT_FLOAT_EQ(lights[0].position[1], 30.0f * 30.48f);
  EXPECT_EQ(SlotsFilled(r_->models, {8, 12, 13, 14, 15, 16, 17, 19, 20, 24, 23, 27, 29, 26}), 14);
  for (int d : {1, 3, 5, 6, 7}) EXPECT_NE(r_->texDicts[d], nullptr) << "dictionary " << d;
  EXPECT_NE(r_->animations[4], nullptr);
  EXPECT_NE(Resource_GetShadowWorld(), nullptr);
  EXPECT_EQ(Kit_RasterGetWidth(Kit_TextureGetRaster(r_->skyTexture)), Kit_RasterGetWidth(r_->nightSkyRaster));
  EXPECT_EQ(Kit_TextureGetRaster(r_->skyTexture), r_->nightSkyRaster) << "the night sky";
  for (const char* head : {"Generic_White", "Generic_Asian", "Generic_Black", "Generic_Latino"}) {
    int e = Resource_FindNamedModel(r_, (std::string(head) + ".dff").c_str());
    ASSERT_LT(e, RESOURCE_NAMED_MODELS) << head;
    EXPECT_NE(r_->namedModels[e].clump, nullptr) << head;
    EXPECT_EQ(r_->namedModels[e].useCount, 1) << head;
  }
  Resource_UnloadGameSet(r_);
  // The ballpark comes from the settings' ballpark word: records 0 and 1 are
  // different ballparks, so their worlds differ.
  settings.word[2] = 0;
  ASSERT_GT(Run([&] { return Resource_LoadGameSet(r_, &settings); }), 2);
  ASSERT_NE(r_->ballparkWorld, nullptr);
  f32 otherLo[3], otherHi[3];
  Kit_WorldGetBox(r_->ballparkWorld, otherLo, otherHi);
  EXPECT_NE(otherHi[0] - otherLo[0], parkHi[0] - parkLo[0]) << "record 0's ballpark, not record 1's";
  Resource_UnloadGameSet(r_);
  Stadium_ForgetDB();
  EXPECT_EQ(r_->gameSetLoaded, 0);
  EXPECT_EQ(r_->replayBuffer, nullptr);
  StadiumLights_GetArray(&lightCount);
  EXPECT_EQ(lightCount, 0) << "released with the set";
  for (int t = 0; t < STADIUMLIGHTS_TEX_COUNT; ++t) EXPECT_EQ(StadiumLights_GetTexture(t), nullptr);
  EXPECT_EQ(Resource_GetShadowWorld(), nullptr);
  EXPECT_EQ(Mem_GetFreeSize(), phaseFree);

  // Trophy room.
  ASSERT_GT(Run([&] { return Resource_LoadTrophySet(r_); }), 1);
  ASSERT_NE(r_->texDicts[RESOURCE_TXD_TROPHIES], nullptr);
  for (int id = 30; id <= 65; ++id) EXPECT_NE(r_->models[id], nullptr) << "model " << id;
  Resource_UnloadTrophySet(r_);
  EXPECT_EQ(r_->models[30], nullptr);
  EXPECT_EQ(r_->texDicts[RESOURCE_TXD_TROPHIES], nullptr);

  Resource_UnloadInGameSet(r_);
  EXPECT_EQ(r_->inGameSetLoaded, 0);
  EXPECT_EQ(r_->portraitDir, 0);
  EXPECT_EQ(r_->texDicts[RESOURCE_TXD_SYSTEM], nullptr);
}

// Every textured material of a clump: {texture name as read, texture}.
std::vector<std::pair<std::string, KitTexture*>> MaterialTextures(KitClump* clump) {
  std::vector<std::pair<std::string, KitTexture*>> out;
  for (int a = 0; clump && a < Kit_ClumpCountAtomics(clump); ++a) {
    const KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(clump, a));
    for (int m = 0; g && m < Kit_GeometryGetNumMaterials(g); ++m) {
      const KitMaterial* mat = Kit_GeometryGetMaterial(g, m);
      if (*Kit_MaterialGetTextureName(mat)) out.emplace_back(Kit_MaterialGetTextureName(mat), Kit_MaterialGetTexture(mat));
    }
  }
  return out;
}

// The models of the sets, read with the game's texture look-up in place
// (Resource_Init's find callback that finds nothing, the texture-read hook
// that tries image files first), take the textures of the dictionary current
// while they are read: the body's are the very shared textures the looks
// swap uniforms into, the umpire's his own from the game dictionary.
TEST_F(ResourceSetsTest, ModelsOfTheSetsTakeTheTexturesOfTheirDictionary) {
  ASSERT_TRUE(ResourceDisc_MountSample()) << ResourceDisc_SamplePath();
  ASSERT_EQ(Resource_Init(r_), 1);
  Ps2Main_InstallTextureReadHook();
  const int stats = SkyFS_OpenDir("STATS\\STATS.dir", 0);
  ASSERT_NE(stats, 0);
  Stadium_LoadDB(stats);
  SkyFS_CloseDir(stats);
  ASSERT_GT(Run([&] { return Resource_LoadInGameSet(r_); }), 0);
  KitTexDictionary* system = r_->texDicts[RESOURCE_TXD_SYSTEM];
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(r_->genericPortrait, Kit_TexDictFindTexture(system, "genericplayer"));
  struct Model {
    int id;
    const char* name;
  };
  // Player body at three detail levels, its heads, the hands and the bat.
  for (const Model& m : {Model{0, "player_d00"}, Model{1, "player_d05"}, Model{2, "player_d07"},
                         Model{3, "player_d05_head"}, Model{4, "player_d07_head"},
                         Model{6, "righthand"}, Model{7, "lefthand"}, Model{9, "bat"}}) {
    const auto textures = MaterialTextures(r_->models[m.id]);
    EXPECT_FALSE(textures.empty()) << m.name;
    for (const auto& [name, texture] : textures) {
      EXPECT_NE(texture, nullptr) << m.name << ": " << name;
      EXPECT_EQ(texture, Kit_TexDictFindTexture(system, name.c_str())) << m.name << ": " << name;
    }
  }
  std::set<std::string> bodyNames;
  for (const auto& t : MaterialTextures(r_->models[0])) bodyNames.insert(t.first);
  for (const char* shared : {"skin", "jersey", "pants", "namenum"}) EXPECT_EQ(bodyNames.count(shared), 1u) << shared;

  GameSettings settings{};
  settings.word[13] = 3;
  settings.word[16] = 12;
  ASSERT_GT(Run([&] { return Resource_LoadGameSet(r_, &settings); }), 2);
  const auto umpire = MaterialTextures(r_->models[8]);
  EXPECT_FALSE(umpire.empty());
  for (const auto& [name, texture] : umpire) {
    EXPECT_NE(texture, nullptr) << "umpire: " << name;
    EXPECT_EQ(Kit_TextureGetDictionary(texture), r_->texDicts[RESOURCE_TXD_GAME]) << "umpire: " << name;
  }
  const auto park = MaterialTextures(r_->models[26]);
  EXPECT_FALSE(park.empty());
  for (const auto& [name, texture] : park) EXPECT_NE(texture, nullptr) << "ballpark: " << name;
  Resource_UnloadGameSet(r_);
  Stadium_ForgetDB();
  Resource_UnloadInGameSet(r_);
  Kit_TextureSetReadCallback(nullptr);
}

TEST_F(ResourceSetsTest, ReleasingSetsThatAreNotLoadedDoesNothing) {
  r_->initialised = 1;
  const u32 before = Mem_GetFreeSize();
  Resource_UnloadInGameSet(r_);
  Resource_UnloadAttractSet(r_);
  Resource_UnloadGameSet(r_);
  Resource_UnloadTrophySet(r_);
  Resource_ReleaseLoadingMovie(r_);
  EXPECT_EQ(Mem_GetFreeSize(), before);
  EXPECT_EQ(pool_.markDepth, 0);
}

TEST_F(ResourceSetsTest, AMissingArchiveEndsTheSetInsteadOfStalling) {
  ASSERT_TRUE(TestDisc_Mount({{"OTHER.BIN", std::vector<u8>(16, 1)}}));
  Resource_Init(r_);
  EXPECT_GT(Run([&] { return Resource_LoadInGameSet(r_); }, 1, 50), 0);
  EXPECT_EQ(r_->texDicts[RESOURCE_TXD_SYSTEM], nullptr);
  GameSettings settings{};
  EXPECT_GT(Run([&] { return Resource_LoadGameSet(r_, &settings); }, 1, 50), 0);
  EXPECT_GT(Run([&] { return Resource_LoadTrophySet(r_); }, 1, 50), 0);
  Resource_UnloadGameSet(r_);
  Resource_UnloadInGameSet(r_);
}

// ---- Head names and head queues ----

PlayerRecord MakePlayer(i32 id, char group, int selectable = -1, int generated = 0) {
  PlayerRecord p{};
  PR_SetI16(&p, PR_PLAYER_ID, id);
  p.bytes[PR_APPEARANCE_GROUP] = static_cast<u8>(group);
  if (selectable >= 0) {
    p.bytes[PR_SELECTABLE_HEAD] = 'y';
    PR_SetI16(&p, PR_HEAD_INDEX, selectable);
  }
  PR_SetI8(&p, PR_GENERATED, generated);
  return p;
}

TEST_F(ResourceSetsTest, HeadNameTable) {
  EXPECT_STREQ(Resource_GetHeadName(r_, nullptr), "Generic_White");
  EXPECT_EQ(Resource_GetHeadGroup(r_, nullptr), 'W');
  struct Case {
    i32 id;
    char group;
    int selectable;
    const char* head;
    char headGroup;
  };
  //               id  group sel  head                group
  const Case cases[] = {
      {1007, 'L', -1, "Generic_Latino4", 'L'},  // not in the asset table: 1007 % 4 = 3
      {1007, 'l', -1, "Generic_Latino4", 'L'},  // the letter is upper-cased
      {1010, 'Q', -1, "Generic_White", 'W'},    // unknown letters are 'W': 1010 % 5 = 0
      {1001, 'Y', -1, "Generic_Asian3", 'Y'},   // 'Y' uses the Asian heads: 1001 % 3 = 2
      {1003, 'B', 11, "Generic_Asian", 'A'},    // a chosen head wins, with its row's group
      {4, 'W', -1, "Head_Alder", 'W'},          // the asset row's own head
      {5, 'B', -1, "Generic_Black", 'B'},       // an asset row without a head: 5 % 5 = 0
      {1003, 'W', 99, "Generic_White4", 'W'},   // a damaged head index picks by id
  };
  for (const Case& c : cases) {
    PlayerRecord p = MakePlayer(c.id, c.group, c.selectable);
    EXPECT_STREQ(Resource_GetHeadName(r_, &p), c.head) << c.id << " " << c.group;
    EXPECT_EQ(Resource_GetHeadGroup(r_, &p), c.headGroup) << c.id << " " << c.group;
  }
  PlayerRecord p = MakePlayer(7, 'L');
  EXPECT_STREQ(Resource_GetGenericHeadForPlayer(r_, &p), "Generic_Latino4");
  EXPECT_STREQ(Resource_GetGenericHeadBaseName(r_, &p), "Generic_Latino");
}

// The team codes name the uniform dictionaries the game set loads, and the
// players' uniform rows name the textures in them: for every team the team
// select offers the two agree, each club's is its abbreviation, and the
// sample disc holds the dictionary of every variant the row allows.
TEST_F(ResourceSetsTest, TeamCodesAreTheUniformRowsAndTheClubsAbbreviations) {
  std::ifstream in(VARDLE_SOURCE_DIR "/data/league/clubs.txt");
  ASSERT_TRUE(in);
  std::vector<std::string> abbreviations;  // index|league|division|name|abbreviation|...
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '|');) f.push_back(cell);
    ASSERT_GE(f.size(), 5u) << line;
    for (char& c : f[4]) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    abbreviations.push_back(f[4]);
  }
  ASSERT_EQ(abbreviations.size(), 30u);
  ASSERT_TRUE(ResourceDisc_MountSample()) << ResourceDisc_SamplePath();
  const int teams = SkyFS_OpenDir("teams.dir", 0);
  ASSERT_NE(teams, 0);
  const char* letters = Look_GetDefaultPartSet();
  for (i32 team = 0; team <= 42; ++team) {
    const std::string code = Resource_GetTeamCode(team);
    EXPECT_EQ(code, gTeamUniformRows[team].code) << "team " << team;
    if (team < 30) {
      EXPECT_EQ(code, abbreviations[static_cast<size_t>(team)]) << "club " << team;
    }
    for (i32 variant = 0; variant < LOOK_VARIANTS; ++variant) {
      if (Look_GetUniformVariant(team, variant) < 0) continue;
      const std::string file = code + letters[variant] + ".txd";
      EXPECT_GT(SkyFS_GetEntrySize(teams, file.c_str()), 0u) << "team " << team << ": " << file;
    }
  }
  EXPECT_STREQ(Resource_GetTeamCode(43), "");
  EXPECT_STREQ(Resource_GetTeamCode(-1), "");
  SkyFS_CloseDir(teams);
}

TEST_F(ResourceSetsTest, GenericNamesAndAssetRows) {
  const struct {
    const char* name;
    int generic;
  } names[] = {{"Generic_White5", 1}, {"Generic_Latino4", 1}, {"Generic_Latino5", 0}, {"generic_White", 0},
               {"Generic_white", 0},  {"Generic_", 0},      {"Generic_Y", 0},       {"Head_Alder", 0}};
  for (const auto& n : names) EXPECT_EQ(Resource_IsGenericHeadName(n.name), n.generic) << n.name;
  EXPECT_EQ(Resource_FindPlayerAsset(0), nullptr);
  ASSERT_NE(Resource_FindPlayerAsset(1), nullptr);
  EXPECT_STREQ(Resource_FindPlayerAsset(1)->assetName, "pl0001");
  ASSERT_NE(Resource_FindPlayerAsset(40), nullptr);
  EXPECT_STREQ(Resource_FindPlayerAsset(40)->assetName, "pl0040");
  for (i32 id = 1; id <= 40; ++id) ASSERT_NE(Resource_FindPlayerAsset(id), nullptr) << id;
  EXPECT_EQ(Resource_FindPlayerAsset(41), nullptr);
  PlayerRecord p = MakePlayer(12, 'W');
  EXPECT_STREQ(Resource_GetPlayerAssetName(r_, &p), "pl0012");
  PlayerRecord generated = MakePlayer(12, 'W', -1, 1);
  EXPECT_EQ(Resource_GetPlayerAssetName(r_, &generated), nullptr);
  EXPECT_EQ(Resource_GetPlayerAssetName(r_, nullptr), nullptr);
}

TEST_F(ResourceSetsTest, SharedHeadsAreQueuedOnceAndTheTableCapsTheRest) {
  // 31 players with a selectable head each, twice over, and 13 with the
  // other generic heads (distinct ids per group).
  std::vector<PlayerRecord> records;
  for (int i = 0; i < RESOURCE_SELECTABLE_HEADS; ++i)
    if (i < 11 || i > 14) {
      records.push_back(MakePlayer(2000 + i, 'W', i));
      records.push_back(MakePlayer(3000 + i, 'W', i));
    }
  const struct {
    char group;
    int count;
  } groups[] = {{'W', 5}, {'L', 4}, {'B', 5}, {'A', 3}};
  for (const auto& g : groups)
    for (int k = 1; k < g.count; ++k) records.push_back(MakePlayer(1000 * g.count + k, g.group));
  std::vector<PlayerRecord*> players;
  for (PlayerRecord& p : records) players.push_back(&p);
  std::set<std::string> distinct;
  for (PlayerRecord* p : players) distinct.insert(Resource_GetHeadName(r_, p));
  ASSERT_EQ(distinct.size(), 31u + 13u);

  Loader_Reset(r_);
  Resource_QueueGameHeadTextures(r_, players.data(), static_cast<int>(players.size()));
  EXPECT_EQ(r_->loaderCount, 4 + 44) << "each texture once";
  EXPECT_EQ(Loader_IsQueued(r_, "head_alder.NAT"), 1);
  Loader_Close(r_);

  // With ten entries taken, 36 remain after the four generic heads.
  for (int i = 0; i < 10; ++i) std::snprintf(r_->namedModels[i].fileName, 32, "Taken%d.dff", i);
  Loader_Reset(r_);
  Resource_QueueGameHeadModels(r_, players.data(), static_cast<int>(players.size()));
  EXPECT_EQ(r_->loaderCount, 4 + 36);
  int named = 0;
  for (const NamedModelEntry& e : r_->namedModels) named += e.fileName[0] != 0;
  EXPECT_EQ(named, RESOURCE_NAMED_MODELS);
  EXPECT_STREQ(r_->namedModels[10].baseName, "Generic_White");
  EXPECT_STREQ(r_->namedModels[10].fileName, "Generic_White.dff");
  Loader_Close(r_);
  for (NamedModelEntry& e : r_->namedModels) e = NamedModelEntry{};

  // An empty table has room for all 44.
  Loader_Reset(r_);
  Resource_QueueGameHeadModels(r_, players.data(), static_cast<int>(players.size()));
  EXPECT_EQ(r_->loaderCount, 4 + 44);
  Loader_Close(r_);
}

TEST_F(ResourceSetsTest, HeadModelUseCountsAndTheSystemHeapFloor) {
  ASSERT_TRUE(ResourceDisc_MountSample());
  Ps2Main_ProbeSystemHeap();
  Resource_CreateHeadTexDict(r_);
  // Too little system heap: the head is not loaded.
  const i32 free = Ps2Main_GetSystemHeapFree();
  void* hog = SysHeap_Alloc(static_cast<u32>(free) - RESOURCE_HEAD_LOAD_MIN_FREE + 1);
  ASSERT_NE(hog, nullptr);
  Resource_EnsureHeadModel(r_, "Head_Birch");
  EXPECT_EQ(Resource_IsModelLoaded(r_, "Head_Birch"), 0);
  SysHeap_Free(hog);
  Resource_EnsureHeadModel(r_, "Head_Birch");
  ASSERT_EQ(Resource_IsModelLoaded(r_, "Head_Birch"), 1);
  int e = Resource_FindNamedModel(r_, "HEAD_BIRCH.dff");
  EXPECT_EQ(r_->namedModels[e].useCount, 0);
  KitTexture* texture = nullptr;
  KitClump* clump = Resource_AcquireHeadModel(r_, "Head_Birch", &texture);
  ASSERT_NE(clump, nullptr);
  EXPECT_EQ(texture, Kit_TexDictFindTexture(r_->texDicts[RESOURCE_TXD_HEADS], "Head_Birch"));
  EXPECT_EQ(Resource_AcquireHeadModel(r_, "Head_Birch", nullptr), clump);
  Resource_ReleaseHeadModel(r_, clump);
  EXPECT_EQ(Resource_IsModelLoaded(r_, "Head_Birch"), 1);
  Resource_ReleaseHeadModel(r_, clump);
  EXPECT_EQ(Resource_IsModelLoaded(r_, "Head_Birch"), 0);
  EXPECT_EQ(Kit_TexDictFindTexture(r_->texDicts[RESOURCE_TXD_HEADS], "Head_Birch"), nullptr);
  EXPECT_EQ(Resource_AcquireHeadModel(r_, "Head_Birch", &texture), nullptr);
  EXPECT_EQ(texture, nullptr);
  // A generic head held for a player gets two more uses.
  PlayerRecord p = MakePlayer(9, 'B');
  Resource_HoldGenericHead(r_, &p);
  e = Resource_FindNamedModel(r_, "Generic_Black.dff");
  ASSERT_LT(e, RESOURCE_NAMED_MODELS);
  EXPECT_EQ(r_->namedModels[e].useCount, 2);
}

}  // namespace
