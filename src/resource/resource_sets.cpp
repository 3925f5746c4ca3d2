// The load sets of the resource manager: the in-game, attract, game, trophy
// room and selectable-head sets, each a step machine called once per
// update step, and their releases; the phase mark of the game heap.
#include <cstdio>
#include <cstring>

#include "anim/anim.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "camera/camera.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/gtdb.h"
#include "platform/kit/kit.h"
#include "league/neighbours.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/render.h"
#include "render/shadows.h"
#include "render/texture.h"
#include "resource/loader.h"
#include "resource/resource_local.h"

namespace {

// Game settings words the game set reads.
constexpr int kSettingsBallpark = GAMESETTINGS_WORD_BALLPARK;  // the ballpark index the shell's commit writes
constexpr int kSettingsNight = GAMESETTINGS_WORD_CONDITIONS;   // the "Game Conditions" word (1 night)
constexpr int kSettingsTeamBlock[2] = {13, 16};  // byte 0 team-select index, byte 1 uniform index

// Upper bound of the roster walk for one side; Resource_GetSortedGamePlayers stops earlier at the
// first index without a player.
constexpr int kGamePlayersPerSide = 25;
constexpr const char* kGenericHeads[4] = {"Generic_White", "Generic_Asian", "Generic_Black", "Generic_Latino"};

// Models of "system.dir" and "game.dir" in the order the sets queue them.
constexpr ResourceModelId kSystemModels[] = {0, 1, 3, 2, 4, 7, 6, 9, 11, 25};
// The same ids as kSystemModels with 2 and 4 exchanged. An id added to one list has to go into the
// other as well, or the unload would leave that model behind.
constexpr ResourceModelId kSystemModelsRelease[] = {0, 1, 3, 4, 2, 7, 6, 9, 11, 25};
constexpr ResourceModelId kGameModels[] = {8, 12, 13, 14, 15, 16, 17, 19, 20, 24, 23, 27, 29};
// Released in this order.
constexpr ResourceModelId kGameModelsRelease[] = {29, 27, 23, 20, 24, 19, 17, 16, 15, 14, 13, 12, 8};
// The slot indexes both kAnimationFiles and r->animations. Slot 4 is missing on purpose: its file
// is in "game.dir", and the game set loads and releases it.
constexpr i32 kSystemAnimations[][2] = {{0, 0}, {3, 0}, {2, 0}, {1, 0}, {5, 0}};  // slot, unused
constexpr const char* kAnimationFiles[RESOURCE_ANIMATION_SLOTS] = {
    "player_d00.anm", "bat.anm", "righthand.anm", "lefthand.anm", "swipe3.anm", "player_d05_head.anm"};
// First and last trophy model id, both included: 30 to 65 makes 36 models.
constexpr int kTrophyFirst = 30;
constexpr int kTrophyLast = 65;

// The uniform dictionaries' team codes, by team-select index: the 30
// clubs (their abbreviations), then the two All-Star sides, the legends
// and the special teams 33-42: the codes of the same rows of the players'
// uniform table, whose textures the dictionaries hold.
constexpr const char* kTeamCodes[RESOURCE_TEAM_CODES] = {
    "hcg", "gfp", "lbk", "mhf", "pam", "prb", "cco", "irm", "lsh", "rbo",  // 0-9
    "sph", "cms", "rcf", "svc", "ppp", "hdv", "ngl", "bvc", "oqs", "kbr",  // 10-19
    "whs", "tst", "ehf", "bps", "mcb", "tll", "spr", "gss", "crc", "eso",  // 20-29
    "aas", "lgd", "hof", "sp1", "sp2", "sp3", "sp4", "sp5", "sp6", "sp7",  // 30-39
    "xa1", "xa2", "xn1",                                                   // 40-42
};
static_assert(sizeof kTeamCodes / sizeof kTeamCodes[0] == RESOURCE_TEAM_CODES);

// Each set's step and the archives it holds open between steps; put back
// when the set finishes. The in-game-ready indicator is never cleared.
struct SetState {
  // The step counters hold the case at which the next call resumes; 0 means that no load is under
  // way.
  int inGame;
  int attract;
  int game;
  int trophy;
  int heads;
  int systemDir;
  int teamsDir;
  int gameDir;
  int headsDir;
  int trophyDir;
  // What Resource_ClosePortraitDir returned when the head load began; nonzero makes the last step
  // open the portrait archive again.
  int headsClosedPortraits;
  // Path of the park being loaded, kept here because the ballpark step may take many calls and the
  // path is worked out only in the first.
  char ballpark[64];
};
// Loads must not overlap: the attract and game sets share teamsDir, the game set and the
// selectable heads share headsDir, and each load resets the same loader queue.
SetState sSets = {};
int sInGameReady = 0;
int sPhaseMarked = 0;  // a phase mark has been pushed

// Pumps the loader: 1 while it works, 0 once the queue is done and closed.
int Pump(ResourceManager* r) {
  if (Loader_Pump(r, 0)) return 1;
  Loader_Close(r);
  return 0;
}

// A handle of 0 means not open. Clearing it makes a second close do nothing.
void CloseDir(int* handle) {
  if (*handle) SkyFS_CloseDir(*handle);
  *handle = 0;
}

// Back to the phase mark (marks above it go too) and the mark pushed again,
// so each phase starts from the same heap.
void PopPhase(ResourceManager* r) {
  // Without a pushed mark phaseMark has no meaning, and popping down to it could drop marks that
  // belong to others.
  if (!sPhaseMarked) return;
  MemPool* pool = Mem_GetCurrentPool();
  if (!pool) return;
  while (pool->markDepth > r->phaseMark) Mem_PopMark(0);
  r->phaseMark = static_cast<u32>(Mem_PushMark());
}

void CopyRecord(u8 out[RESOURCE_SKY_RECORD_SIZE], KitTexture* texture) {
  // A texture without plugin data gives a zeroed record, so nothing from an earlier load stays in
  // the copy.
  const TexPluginData* data = TexPlugin_GetData(texture);
  if (data) std::memcpy(out, data, RESOURCE_SKY_RECORD_SIZE);
  else std::memset(out, 0, RESOURCE_SKY_RECORD_SIZE);
}

// The sky texture back on its own (night) raster and record, so the
// dictionary destroys each raster once.
void RestoreSky(ResourceManager* r) {
  if (r->skyTexture && r->nightSkyRaster) {
    Kit_TextureSetRaster(r->skyTexture, r->nightSkyRaster);
    if (TexPluginData* own = TexPlugin_GetData(r->skyTexture)) std::memcpy(own, r->nightSkyRecord, sizeof *own);
  }
}

// Case-insensitive order of two texts (null sorts first).
int NoCaseCompare(const char* a, const char* b) {
  // Gives -1, 0 or 1: null against a text is 0 - 1 = -1, and two nulls are equal.
  if (!a || !b) return (a != nullptr) - (b != nullptr);
  for (;; ++a, ++b) {
    // Only A to Z are folded. Other bytes count as unsigned, so those above 127 sort after the
    // letters instead of before them.
    int ca = (*a >= 'A' && *a <= 'Z') ? *a - 'A' + 'a' : static_cast<u8>(*a);
    int cb = (*b >= 'A' && *b <= 'Z') ? *b - 'A' + 'a' : static_cast<u8>(*b);
    // Ends at the first difference or at the common end. "ab" against "ABC" reaches 0 against 'c'
    // and returns a negative number, so the shorter text comes first.
    if (ca != cb || !ca) return ca - cb;
  }
}

void QueueHeadTexture(ResourceManager* r, const char* head) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.nat", head);
  // Several players can share a head, and the generic ones are queued first, so a file already in
  // the queue is not added again.
  if (!Loader_IsQueued(r, file))
    Loader_AddItem(r, RESOURCE_DIR_HEADS, file, nullptr, 0, r->texDicts, RESOURCE_TXD_HEADS,
                   Loader_ReadNativeTextureIntoDictItem);
}

}  // namespace

void Resource_Report(int line) { Main_HeapReport("resource", line); }

// Cuts the text to fit and terminates it: "abcdef" into 4 bytes gives "abc". A null source gives
// an empty text. The size must be at least 1, since the terminator needs its byte and size - 1
// would wrap at 0.
void Resource_CopyName(char* dst, u32 size, const char* src) {
  size_t n = src ? std::strlen(src) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

int Resource_NoCaseEqual(const char* a, const char* b) {
  // Null equals nothing here, not even another null, unlike NoCaseCompare, which ranks two nulls
  // as equal.
  if (!a || !b) return 0;
  for (;; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (ca != cb) return 0;
    if (!ca) return 1;
  }
}

const char* Resource_GetTeamCode(i32 index) {
  // An index out of range gives an empty text and not null, so a caller can test the first
  // character without a null check.
  return index >= 0 && index < RESOURCE_TEAM_CODES ? kTeamCodes[index] : "";
}

int Resource_IsInGameReady() { return sInGameReady; }

void Resource_MarkPhase(ResourceManager* r) {
  // PopPhase later returns the heap to this mark, so it has to be pushed before a set whose unload
  // ends in PopPhase allocates anything from the pool.
  r->phaseMark = static_cast<u32>(Mem_PushMark());
  sPhaseMarked = 1;
  Resource_Report(330);
}

void Resource_CreateHeadTexDict(ResourceManager* r) {
  Resource_ReleaseTexDict(r, RESOURCE_TXD_HEADS);
  // Created only if the release left the slot empty; a dictionary that is still there is kept
  // instead of being overwritten and lost.
  if (!r->texDicts[RESOURCE_TXD_HEADS]) r->texDicts[RESOURCE_TXD_HEADS] = Kit_TexDictCreate();
}

// ---------------------------------------------------------------------------
// In-game set
// ---------------------------------------------------------------------------

int Resource_LoadInGameSet(ResourceManager* r) {
  // Returning 0 asks for another call, 1 says the set is complete. A case that falls through goes
  // on in the same call; a stored step number is where the next call resumes. Cases 1 and 2 are
  // entered only by falling through from 0.
  switch (sSets.inGame) {
    case 0:
      Resource_Report(402);
      [[fallthrough]];
    case 1:
      Resource_LoadMovie(r, "dmvbin\\ingame.bin", RESOURCE_MOVIE_INGAME);
      Resource_Report(406);
      // Set before anything is queued, so that Resource_UnloadInGameSet also does its work on a
      // set that is only partly loaded.
      r->inGameSetLoaded = 1;
      [[fallthrough]];
    case 2:
      Resource_OpenPortraitDir(r);
      sSets.systemDir = SkyFS_OpenDir("system.dir", 1);
      Loader_Reset(r);
      Loader_AddItem(r, "system.dir", "system.txd", nullptr, 0, r->texDicts, RESOURCE_TXD_SYSTEM,
                     Loader_ReadTexDictItem);
      for (const auto& a : kSystemAnimations)
        Loader_AddItem(r, "system.dir", kAnimationFiles[a[0]], nullptr, 0, r->animations, a[0],
                       Loader_ReadAnimationItem);
      sSets.inGame = 3;
      [[fallthrough]];
    case 3:
      if (Pump(r)) return 0;
      // Must be current before step 4, whose read of "genericplayer" finds its texture in this
      // dictionary.
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_SYSTEM);
      Resource_Report(425);
      sSets.inGame = 4;
      return 0;
    case 4: {
      KitTexDictionary* dict = r->texDicts[RESOURCE_TXD_SYSTEM];
      // Both rasters and records are saved while "sky" still carries its own night raster.
      // RestoreSky depends on these copies after the day raster has been swapped in.
      KitTexture* sky = Kit_TexDictFindTexture(dict, "sky");
      KitTexture* daySky = Kit_TexDictFindTexture(dict, "daysky");
      r->skyTexture = sky;
      PushBuf_SetOption(PUSHBUF_OPTION_SKY, sky);
      r->nightSkyRaster = sky ? Kit_TextureGetRaster(sky) : nullptr;
      CopyRecord(r->nightSkyRecord, sky);
      r->daySkyRaster = daySky ? Kit_TextureGetRaster(daySky) : nullptr;
      CopyRecord(r->daySkyRecord, daySky);
      r->genericPortrait = Kit_TextureRead("genericplayer", nullptr);
      // The shared player textures live in this dictionary: the looks save
      // their own rasters now, before any uniform is swapped in.
      Look_InitTextures();
      Loader_Reset(r);
      for (ResourceModelId id : kSystemModels)
        Loader_AddItem(r, "system.dir", Resource_GetModelFileName(id), nullptr, 0, r->models, id,
                       Loader_ReadModelItem);
      sSets.inGame = 5;
    }
      [[fallthrough]];
    case 5:
      if (Pump(r)) return 0;
      // The archive may close only now: the queued models were read from it until Pump returned 0.
      CloseDir(&sSets.systemDir);
      Resource_Report(447);
      sSets.inGame = 6;
      return 0;
    case 6: {
      char first[SKYFS_DIR_NAME_SIZE + 1] = "";
      u32 size = 0;
      // With no open archive, or an empty first entry, size stays 0: no buffer is made, no
      // portrait is queued, and the set still completes.
      if (r->portraitDir) SkyFS_GetEntryByIndex(r->portraitDir, 0, first, &size);
      Loader_Reset(r);
      if (size) {
        r->portraitSize = size;
        // Rounds up to whole sectors: one sector plus one byte takes two, exactly one sector stays
        // one.
        u32 rounded = (size + SKYFS_SECTOR - 1) / SKYFS_SECTOR * SKYFS_SECTOR;
        // Sized by the first entry alone. The unload below does not free it, so a later load finds
        // the buffer and uses it again.
        if (!r->portraitBuffer) r->portraitBuffer = Mem_Alloc("Portrait Async Loading", rounded, 0);
        // Every slot gets its own copy of the first picture.
        for (int i = 0; i < RESOURCE_PORTRAITS; ++i)
          Loader_AddItem(r, RESOURCE_DIR_PORTRAITS, first, nullptr, 0, r->portraits, i, Loader_ReadNativeTextureItem);
      }
      sSets.inGame = 7;
    }
      [[fallthrough]];
    case 7:
      if (Pump(r)) return 0;
      Resource_Report(470);
      sSets.inGame = 8;
      return 0;
    default:
      Resource_ResetPortraitRing(r);
      sInGameReady = 1;
      Resource_Report(480);
      sSets.inGame = 0;
      return 1;
  }
}

void Resource_UnloadInGameSet(ResourceManager* r) {
  if (!r->initialised || !r->inGameSetLoaded) return;
  // The system dictionary is released below, so it must not stay the current one.
  Kit_TexDictSetCurrent(nullptr);
  for (KitTexture*& p : r->portraits) {
    if (p) Kit_TextureDestroy(p);
    p = nullptr;
  }
  r->refillTexture = nullptr;
  // The generic portrait's read made it one more holder of the system
  // dictionary's texture: dropped here, or the dictionary could not go.
  if (r->genericPortrait) Kit_TextureDestroy(r->genericPortrait);
  r->genericPortrait = nullptr;
  Resource_ClosePortraitDir(r, 0);
  for (ResourceModelId id : kSystemModelsRelease) Resource_ReleaseModel(r, id);
  for (const auto& a : kSystemAnimations) Resource_ReleaseAnimation(r, a[0]);
  // Has to run before the sky fields are cleared, since it reads them, and before the dictionary
  // is released.
  RestoreSky(r);
  PushBuf_SetOption(PUSHBUF_OPTION_SKY, nullptr);
  r->skyTexture = nullptr;
  r->nightSkyRaster = nullptr;
  r->daySkyRaster = nullptr;
  // Comes last because the portrait, the sky option and the sky texture's raster all refer to this
  // dictionary and have to let go of it first.
  Resource_ReleaseTexDict(r, RESOURCE_TXD_SYSTEM);
  r->inGameSetLoaded = 0;
}

// ---------------------------------------------------------------------------
// Attract set
// ---------------------------------------------------------------------------

int Resource_LoadAttractSet(ResourceManager* r) {
  switch (sSets.attract) {
    case 0:
      Resource_Report(520);
      sSets.teamsDir = SkyFS_OpenDir("teams.dir", 1);
      sSets.attract = 1;
      return 0;
    case 1:
      Resource_LoadMovie(r, "dmvbin\\attract.bin", RESOURCE_MOVIE_ATTRACT);
      Resource_Report(527);
      [[fallthrough]];
    case 2:
      Resource_Report(530);
      Loader_Reset(r);
      // Uses the slot that the game set fills with side 0's uniform, so the set that holds it has
      // to be unloaded before the other is loaded.
      Loader_AddItem(r, "teams.dir", "genH.txd", nullptr, 0, r->texDicts, RESOURCE_TXD_TEAM0, Loader_ReadTexDictItem);
      sSets.attract = 3;
      [[fallthrough]];
    case 3:
      if (Pump(r)) return 0;
      Resource_Report(537);
      CloseDir(&sSets.teamsDir);
      Resource_Report(539);
      [[fallthrough]];
    case 4:
      // Leaves an empty dictionary and a cleared flag. Resource_LoadSelectableHeads looks for its
      // textures in that dictionary, and the flag makes it do a full load instead of returning at
      // once.
      Resource_CreateHeadTexDict(r);
      r->headsLoaded = 0;
      sSets.attract = 5;
      [[fallthrough]];
    default:
      // Nonzero here means still working, the reverse of what the set functions return. The step
      // stays at 5, so each further call comes straight back to this line.
      if (Resource_LoadBallpark(r, "3dstudio", 0)) return 0;
      Resource_Report(550);
      // Resource_UnloadAttractSet releases nothing until this is set, so the load has to run to
      // its end before the unload is called.
      r->attractSetLoaded = 1;
      sSets.attract = 0;
      return 1;
  }
}

void Resource_UnloadAttractSet(ResourceManager* r) {
  Resource_Report(560);
  if (!r->attractSetLoaded) return;
  // The head dictionary may be current and is released below, so the system one takes its place.
  // The in-game set must therefore still be loaded.
  Resource_SetCurrentTexDict(r, RESOURCE_TXD_SYSTEM);
  Resource_ReleaseBallpark(r);
  Resource_ReleaseLoadingMovie(r);
  Resource_ReleaseModelTable(r);
  r->headsLoaded = 0;
  Resource_ReleaseTexDict(r, RESOURCE_TXD_HEADS);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_TEAM0);
  r->attractSetLoaded = 0;
  // The heap goes back to the mark only after the ballpark, models and dictionaries above have
  // been released through their own calls.
  PopPhase(r);
  Resource_ReleaseMovie(r, RESOURCE_MOVIE_ATTRACT);
  Resource_Report(575);
}

// ---------------------------------------------------------------------------
// Game set
// ---------------------------------------------------------------------------

int Resource_GetSortedGamePlayers(ResourceManager* r, PlayerRecord** out) {
  int n = 0;
  for (i32 side = 0; side < 2; ++side)
    for (i32 i = 0; i < kGamePlayersPerSide; ++i) {
      PlayerRecord* p = StatsDB_GetNthGamePlayer(side, i);
      // The first gap ends this side, and the walk goes on with the other one.
      if (!p) break;
      // A player whose lineup position is 0 gets no entry, so his head is not loaded for the game.
      if (Lineup_GetPositionOfPlayer(side, p) != 0 && n < RESOURCE_MAX_GAME_PLAYERS) out[n++] = p;
    }
  // A plain exchange sort is enough: 2 x 25 gives at most 50 players, which is 50 * 49 / 2 = 1225
  // comparisons.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (NoCaseCompare(Resource_GetHeadName(r, out[j]), Resource_GetHeadName(r, out[i])) < 0) {
        PlayerRecord* t = out[i];
        out[i] = out[j];
        out[j] = t;
      }
  return n;
}

void Resource_QueueGameHeadTextures(ResourceManager* r, PlayerRecord* const* players, int count) {
  for (const char* head : kGenericHeads) QueueHeadTexture(r, head);
  for (int i = 0; i < count; ++i) QueueHeadTexture(r, Resource_GetHeadName(r, players[i]));
}

void Resource_QueueGameHeadModels(ResourceManager* r, PlayerRecord* const* players, int count) {
  // The generic heads go first, so when the table fills up it is a player's own head that is left
  // out and not one of these.
  for (const char* head : kGenericHeads) Resource_QueueNamedHead(r, head, 1);
  for (int i = 0; i < count; ++i) {
    const char* head = Resource_GetHeadName(r, players[i]);
    if (!head || Resource_IsModelLoaded(r, head)) continue;
    Resource_QueueNamedHead(r, head, 0);  // nothing when the table is full
  }
}

int Resource_LoadGameSet(ResourceManager* r, GameSettings* settings) {
  switch (sSets.game) {
    case 0: {
      Resource_Report(640);
      // Set at the start, so that Resource_UnloadGameSet also releases a set whose load was not
      // finished.
      r->gameSetLoaded = 1;
      StadiumLights_Init();
      ShadowSys_Init();
      // A buffer still held (the set loaded twice without its release) is
      // used again.
      if (!r->replayBuffer) r->replayBuffer = Kit_MemAlloc(Replay_GetBufferSize());
      const StadiumRecord* park = Stadium_GetRecord(settings->word[kSettingsBallpark]);
      // One byte longer than the record's path field and zeroed, so a path that fills the whole
      // field still ends in a terminator.
      char path[STADIUM_RECORD_SIZE - STADIUM_RECORD_PATH + 1] = {};
      if (park) std::memcpy(path, park->bytes + STADIUM_RECORD_PATH, STADIUM_RECORD_SIZE - STADIUM_RECORD_PATH);
      Resource_CopyName(sSets.ballpark, sizeof sSets.ballpark, path);
      sSets.game = 1;
    }
      [[fallthrough]];
    case 1:
      // Only the value 1 asks for the night version; every other value loads the day one.
      if (Resource_LoadBallpark(r, sSets.ballpark, settings->word[kSettingsNight] == 1)) return 0;
      Resource_Report(655);
      sSets.game = 2;
      return 0;
    case 2:
      Resource_Report(660);
      sSets.gameDir = SkyFS_OpenDir("game.dir", 1);
      Loader_Reset(r);
      Loader_AddItem(r, "game.dir", "game.txd", nullptr, 0, r->texDicts, RESOURCE_TXD_GAME, Loader_ReadTexDictItem);
      sSets.game = 3;
      [[fallthrough]];
    case 3:
      if (Pump(r)) return 0;
      // Made current before step 4 queues the game models, so it is in place while they are read.
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_GAME);
      Resource_Report(670);
      [[fallthrough]];
    case 4:
      Resource_Report(673);
      Loader_Reset(r);
      // Slot 4 is the one animation slot the in-game set leaves empty. The archive stays open from
      // step 2, and step 5 closes it.
      Loader_AddItem(r, "game.dir", kAnimationFiles[4], nullptr, 0, r->animations, 4, Loader_ReadAnimationItem);
      for (ResourceModelId id : kGameModels)
        Loader_AddItem(r, "game.dir", Resource_GetModelFileName(id), nullptr, 0, r->models, id, Loader_ReadModelItem);
      sSets.game = 5;
      [[fallthrough]];
    case 5:
      if (Pump(r)) return 0;
      Resource_CreateShadowWorld(r);
      CloseDir(&sSets.gameDir);
      Resource_Report(684);
      [[fallthrough]];
    case 6: {
      Loader_Reset(r);
      const char* letters = Look_GetDefaultPartSet();
      sSets.teamsDir = SkyFS_OpenDir("teams.dir", 1);
      for (int team = 0; team < 2; ++team) {
        // Low byte team, next byte uniform: 0x0203 is team 3, "mhf", with uniform 2, so the file
        // name is "mhf", then letters[2], then ".txd".
        u32 block = static_cast<u32>(settings->word[kSettingsTeamBlock[team]]);
        // Read as signed, so 0xFF becomes -1 and Resource_GetTeamCode answers it with an empty
        // text.
        i32 teamIndex = static_cast<i8>(block & 0xFF);
        u32 uniform = (block >> 8) & 0xFF;
        const char* code = Resource_GetTeamCode(teamIndex);
        // An unknown team or a uniform past the last letter skips this side only; the other side
        // and the rest of the set still load.
        if (!code[0] || uniform >= std::strlen(letters)) {
          Sys_Warnf("Resource: no uniform for team %d, uniform %u\n", teamIndex, uniform);
          continue;
        }
        char file[32];
        std::snprintf(file, sizeof file, "%s%c.txd", code, letters[uniform]);
        // Relies on the second team's slot following directly after RESOURCE_TXD_TEAM0.
        Loader_AddItem(r, "teams.dir", file, nullptr, 0, r->texDicts, RESOURCE_TXD_TEAM0 + team,
                       Loader_ReadTexDictItem);
      }
      sSets.game = 7;
    }
      [[fallthrough]];
    case 7:
      if (Pump(r)) return 0;
      CloseDir(&sSets.teamsDir);
      Resource_Report(712);
      [[fallthrough]];
    case 8: {
      Loader_Reset(r);
      PlayerRecord* players[RESOURCE_MAX_GAME_PLAYERS];
      int n = Resource_GetSortedGamePlayers(r, players);
      Resource_CreateHeadTexDict(r);
      // Stays open through step 11, because the head textures and then the head models are both
      // read from it.
      sSets.headsDir = SkyFS_OpenDir(RESOURCE_DIR_HEADS, 1);
      Resource_QueueGameHeadTextures(r, players, n);
      Resource_Report(728);
      sSets.game = 9;
    }
      [[fallthrough]];
    case 9:
      if (Pump(r)) return 0;
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_HEADS);
      Resource_Report(735);
      [[fallthrough]];
    case 10: {
      Loader_Reset(r);
      // Built a second time because the array of step 8 is local and is gone once step 9 has
      // returned to wait for the loader.
      PlayerRecord* players[RESOURCE_MAX_GAME_PLAYERS];
      int n = Resource_GetSortedGamePlayers(r, players);
      Resource_QueueGameHeadModels(r, players, n);
      Resource_Report(760);
      sSets.game = 11;
    }
      [[fallthrough]];
    case 11:
      if (Pump(r)) return 0;
      CloseDir(&sSets.headsDir);
      Resource_Report(768);
      [[fallthrough]];
    default:
      Resource_Report(772);
      sSets.game = 0;
      sSets.ballpark[0] = '\0';
      return 1;
  }
}

void Resource_UnloadGameSet(ResourceManager* r) {
  // The game's release is checked in order with the other subsystems'.
  StandIn_Log("Resource_UnloadGameSet");
  if (!r->gameSetLoaded) return;
  Resource_Report(790);
  // The head and game dictionaries go below, and neither may stay current. This needs the in-game
  // set, so that set has to be unloaded after this one.
  Resource_SetCurrentTexDict(r, RESOURCE_TXD_SYSTEM);
  // The shared player textures may show uniform rasters, so they get their own back before the
  // team dictionaries are released.
  Look_RestoreTextures();
  Resource_ReleaseModelTable(r);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_HEADS);
  Resource_ReleaseBallpark(r);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_TEAM1);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_TEAM0);
  for (ResourceModelId id : kGameModelsRelease) Resource_ReleaseModel(r, id);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_GAME);
  Resource_ReleaseAnimation(r, 4);
  Kit_MemFree(r->replayBuffer);
  r->replayBuffer = nullptr;
  StadiumLights_Release();
  ShadowSys_Shutdown();
  Kit_TexCacheForgetResidency();
  r->gameSetLoaded = 0;
  PopPhase(r);
  Resource_Report(815);
}

// ---------------------------------------------------------------------------
// Trophy room
// ---------------------------------------------------------------------------

int Resource_LoadTrophySet(ResourceManager* r) {
  switch (sSets.trophy) {
    case 0:
      sSets.trophyDir = SkyFS_OpenDir("trophy.dir", 1);
      Loader_Reset(r);
      Loader_AddItem(r, "trophy.dir", "trophies.txd", nullptr, 0, r->texDicts, RESOURCE_TXD_TROPHIES,
                     Loader_ReadTexDictItem);
      sSets.trophy = 1;
      [[fallthrough]];
    case 1:
      if (Pump(r)) return 0;
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_TROPHIES);
      // Ends the call here, so the 36 models are queued in the next one with the trophy dictionary
      // already current.
      sSets.trophy = 2;
      return 0;
    case 2:
      Loader_Reset(r);
      for (int id = kTrophyFirst; id <= kTrophyLast; ++id)
        Loader_AddItem(r, "trophy.dir", Resource_GetModelFileName(id), nullptr, 0, r->models, id, Loader_ReadModelItem);
      sSets.trophy = 3;
      [[fallthrough]];
    default:
      if (Pump(r)) return 0;
      CloseDir(&sSets.trophyDir);
      sSets.trophy = 0;
      return 1;
  }
}

void Resource_UnloadTrophySet(ResourceManager* r) {
  // No loaded flag guards this release, unlike those of the in-game, attract and game sets: every
  // trophy id is passed on at each call.
  for (int id = kTrophyFirst; id <= kTrophyLast; ++id) Resource_ReleaseModel(r, id);
  Kit_TexCacheUnlockRaster(r->daySkyRaster);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_TROPHIES);
}

// ---------------------------------------------------------------------------
// Career end
// ---------------------------------------------------------------------------

namespace {
int sCareerEnd = 0;     // 1 while the dictionary is being read
int sCareerEndDir = 0;  // the archive's handle meanwhile
}  // namespace

int Resource_LoadCareerEndSet(ResourceManager* r) {
  if (sCareerEnd == 0) {
    // Further calls after a finished load return 1 here without touching the archive or the
    // loader.
    if (r->texDicts[RESOURCE_TXD_CAREER_END]) return 1;
    sCareerEndDir = SkyFS_OpenDir("career.dir", 1);
    Loader_Reset(r);
    Loader_AddItem(r, "career.dir", "careerend.txd", nullptr, 0, r->texDicts, RESOURCE_TXD_CAREER_END,
                   Loader_ReadTexDictItem);
    sCareerEnd = 1;
  }
  if (Pump(r)) return 0;
  CloseDir(&sCareerEndDir);
  // If the read left the slot empty, this call still returns 1, and the next one starts the load
  // again.
  sCareerEnd = 0;
  return 1;
}

void Resource_UnloadCareerEndSet(ResourceManager* r) { Resource_ReleaseTexDict(r, RESOURCE_TXD_CAREER_END); }

// ---------------------------------------------------------------------------
// Selectable heads
// ---------------------------------------------------------------------------

int Resource_LoadSelectableHeads(ResourceManager* r) {
  // Stays set until the attract set is loaded or unloaded, so repeated calls in between cost
  // nothing.
  if (r->headsLoaded) return 1;
  switch (sSets.heads) {
    case 0:
      // The portrait archive is shut while the heads are read. The result is kept because the last
      // step may run many calls later.
      sSets.headsClosedPortraits = Resource_ClosePortraitDir(r, 0);
      sSets.headsDir = SkyFS_OpenDir(RESOURCE_DIR_HEADS, 1);
      [[fallthrough]];
    case 1:
      Loader_Reset(r);
      for (int i = 0; i < RESOURCE_SELECTABLE_HEADS; ++i) {
        const char* name = Resource_GetSelectableHead(i)->name;
        // A texture that the dictionary already holds is not read twice. Table rows without a name
        // are skipped here and again in step 3.
        if (name && !Kit_TexDictFindTexture(r->texDicts[RESOURCE_TXD_HEADS], name)) QueueHeadTexture(r, name);
      }
      sSets.heads = 2;
      [[fallthrough]];
    case 2:
      if (Pump(r)) return 0;
      // The head textures are made current before the models that follow are queued and read.
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_HEADS);
      [[fallthrough]];
    case 3:
      Loader_Reset(r);
      for (int i = 0; i < RESOURCE_SELECTABLE_HEADS; ++i) {
        const char* name = Resource_GetSelectableHead(i)->name;
        if (name && !Resource_IsModelLoaded(r, name)) Resource_QueueNamedHead(r, name, 1);
      }
      sSets.heads = 4;
      [[fallthrough]];
    case 4:
      if (Pump(r)) return 0;
      CloseDir(&sSets.headsDir);
      [[fallthrough]];
    default:
      r->headsLoaded = 1;
      // Done only after the heads archive is closed, and only if step 0 reported closing the
      // portraits.
      if (sSets.headsClosedPortraits) Resource_OpenPortraitDir(r);
      sSets.headsClosedPortraits = 0;
      sSets.heads = 0;
      return 1;
  }
}
