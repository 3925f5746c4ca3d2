// Player appearance: the parts of the one body model a player shows (the
// uniform's pieces, caps and helmets, gloves, catcher's gear, name letters
// and number digits), the texture cell of each part (skin tone, letter,
// digit) and the texture swap that dresses the shared body textures in a
// team's uniform before the player is drawn. Also the character's head
// model handle.
#pragma once

#include "anim/character.h"
#include "platform/types.h"

struct Player;
struct KitTexture;
struct KitMaterial;

// ---- part numbers ----
inline constexpr i32 LOOK_PART_SKIN = 42;
inline constexpr i32 LOOK_PART_GEAR = 139;
inline constexpr i32 LOOK_PART_LISTS = 20;  // list slots L1 .. L20 (index 0 .. 19)
inline constexpr i32 LOOK_LIST_MAX = 20;    // entries of the longest list
inline constexpr i32 LOOK_SHARED_TEXTURES = 12;
inline constexpr i32 LOOK_UNIFORM_TEXTURES = 10;  // shared textures 1-10
inline constexpr i32 LOOK_TEAMS = 44;
inline constexpr i32 LOOK_VARIANTS = 7;

// Role numbers of Look_Build: field slots 0-8, 9 batter, 10-12 runners,
// 14 catcher without mask; anything else (base coaches: -1) the default.
inline constexpr i32 LOOK_ROLE_BATTER = 9;
inline constexpr i32 LOOK_ROLE_CATCHER_NO_MASK = 14;

// One list slot: the parts a composer picks from.
struct LookPartList {
  const u8* parts;
  i32 count;
};

// The uniform of one team's variant.
struct UniformVariant {
  i32 frontNumberStyle;   // 0 none, 1-4 the front digit triple
  i32 nameOnBack;
  i32 namePlateByLength;  // 1: plate by letter count, 0: by parity
  i32 backNumber;
};
struct TeamUniformRow {
  const char* code;  // the team's three-letter uniform code
  UniformVariant variants[LOOK_VARIANTS];
};
extern const TeamUniformRow gTeamUniformRows[LOOK_TEAMS];
// Per team, per variant: uniform style 0-2, -1 when the team has no such variant.
extern const i8 gUniformStyleTable[LOOK_TEAMS][LOOK_VARIANTS];
// Character codes 32-137 -> glyph number (other codes: glyph 0).
inline constexpr i32 LOOK_GLYPH_FIRST_CODE = 32;
inline constexpr i32 LOOK_GLYPH_CODES = 106;
extern const u8 gLookGlyphMap[LOOK_GLYPH_CODES];
struct GlyphCell {
  f32 u, v;  // texture fractions
};
inline constexpr i32 LOOK_GLYPHS = 64;
extern const GlyphCell gLookGlyphCells[LOOK_GLYPHS];
// The glyph of a character code (signed: 128 and more give glyph 0).
i32 Look_GlyphOf(i32 code);

// ---- the record ----
void Look_Construct(PlayerLook* look);
void Look_Destroy(PlayerLook* look, i32 deleteFlag);
void Look_Reset(PlayerLook* look);
void Look_RefreshPartList(PlayerLook* look);
// Enables a part; with cells, sets its offsets too.
void Look_EnablePart(PlayerLook* look, i32 part);
void Look_SetCell(PlayerLook* look, i32 part, u8 u, u8 v);

// ---- building ----
void Look_ApplyPlayer(CharModel* model, const Player* player);
void Look_Build(PlayerLook* look, HeadModelHandle* head, const PlayerRecord* record, i32 role, i32 team, i32 variant,
                i32 lefty);
void Look_BuildBench(CharModel* model, const Player* player);
void Look_BuildUmpire(PlayerLook* look, i32 firstFlag);
// The twenty list slots for the uniform style, pairs swapped for a lefty;
// a style of -1 leaves the slots as they were.
void Look_SelectPartLists(i32 lefty, i32 variant, i32 team);
const LookPartList* Look_GetPartList(i32 slot);  // slot 1-20
// Start-up: the twenty list slots at style 0, right-handed, the lists a
// look uses before its team's uniform picks its own.
void Look_InitPartTables();
void Look_SetNameAndNumbers(PlayerLook* look, const PlayerRecord* record, i32 side);
void Look_SetDigits(PlayerLook* look, const u8 triple[3], i32 tens, i32 ones, i32 base);
i32 Look_GetUniformVariant(i32 team, i32 variant);
// The uniform variant letters: "halcdef".
const char* Look_GetDefaultPartSet();

// ---- composers (each ends with Look_RefreshPartList) ----
void Look_ComposeBase(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeFielder(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeFirstBase(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeCatcher(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeCatcherNoMask(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeBatter(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeRunner(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeBench(PlayerLook* look, const PlayerRecord* record);
void Look_ComposeDefault(PlayerLook* look);

// ---- textures ----
// Reads the twelve shared textures from resource texture slot 0, saves
// their rasters and plugin data, clears both uniform sets and makes the
// static look current.
void Look_InitTextures();
void Look_RestoreTextures();
// Remembers the (team, variant) pairs and reads both uniform sets.
void Look_LoadTeamUniforms(i32 homeTeam, i32 homeVariant, i32 awayTeam, i32 awayVariant);
void Look_LockPlayerTextures();
// Makes the look current: the texture swap, the material filter and the
// push buffer's current look.
void Look_ApplyTextures(PlayerLook* look);
void Look_SetSkinTexture(PlayerLook* look, KitTexture* texture);
// The current look (null before the first apply).
const PlayerLook* Look_GetCurrent();
// The static look of the front end.
PlayerLook* Look_GetStatic();
// The cell callback's work for a part: 1 with the offsets (u, v) as floats
// when the current look shows it, else 0.
i32 Look_GetPartCell(i32 part, f32 out[2]);
// The cell callback installed on skinned atomics: the part is the low byte
// of the material's ID.
i32 Look_CellCallback(const KitMaterial* material, f32 offsets[2]);
// Installs the cell callback on every atomic of the clump whose geometry
// carries skin data.
void Look_HookSkinAtomics(KitClump* clump);
// Shared texture i (0 "skin" .. 11 "hair") and a side's uniform texture i
// (1-10), null when absent.
KitTexture* Look_GetSharedTexture(i32 index);
KitTexture* Look_GetUniformTexture(i32 side, i32 index);
// Test and resource hook: sets a shared / uniform texture directly.
void Look_SetSharedTexture(i32 index, KitTexture* texture);
void Look_SetUniformTexture(i32 side, i32 index, KitTexture* texture);
void Look_SetTeamPair(i32 side, i32 team, i32 variant);

// ---- the head model handle ----
void HeadModel_SetPlayer(HeadModelHandle* head, const PlayerRecord* record, PlayerLook* look);
i32 HeadModel_Load(HeadModelHandle* head, const char* name, PlayerLook* look, i32 flag);
void HeadModel_Attach(HeadModelHandle* head, KitClump* clump, KitTexture* skinTexture, PlayerLook* look, i32 flag,
                      const char* name);
void HeadModel_Release(HeadModelHandle* head);
KitClump* HeadModel_GetClump(const HeadModelHandle* head);
