// Player appearance: part lists and composers, names and numbers, the
// uniform texture swap, and the head model handle.
#include "anim/look.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/onfield.h"
#include "league/playerrecord.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "play/roles.h"
#include "render/meshblob.h"
#include "screens/listview.h"
#include "render/pushbuf_look.h"
#include "render/render.h"
#include "render/texture.h"
#include "resource/resource.h"

namespace {

// ---------------------------------------------------------------------------
// Part lists: style 0 (right-handed order), styles 1 and 2, and the fixed
// lists. A list slot points at one of them.
// ---------------------------------------------------------------------------
#define LIST(name, ...)                     \
  constexpr u8 name[] = {__VA_ARGS__};      \
  static_assert(sizeof name <= LOOK_LIST_MAX)

// Slots 1 and 2 are indexed by SocksStep with 0-3, or with 5 and 6 when slot 3 is shown, and by
// the catcher composer with 4, so the order inside these lists matters as much as the part
// numbers.
LIST(kS0L1, 14, 15, 16, 17, 23, 18, 19);
LIST(kS0L2, 24, 25, 26, 27, 32, 28, 29);
LIST(kS0L3, 34);
LIST(kS0L4, 35);
LIST(kS0L5, 38, 39, 40);
LIST(kS0L6, 52, 53, 54);
LIST(kS0L7, 58, 59, 60);
LIST(kS0L8, 61, 62);
LIST(kS0L9, 63, 64, 65, 66, 67);
// Slots 10 and 14 share one index scheme: 0 for runner and bench, 1-10 from the fielder's glove
// letter, 11 and 12 for the catcher, 13-15 for the batter, 16 and 17 for first base.
LIST(kS0L10, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 87, 88, 89, 85, 86);
LIST(kS0L11, 90, 91, 92);
LIST(kS0L12, 93, 94);
LIST(kS0L13, 95, 96, 97, 98, 99);
LIST(kS0L14, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 120, 121, 122, 116, 117);
LIST(kS0L15R, 124);
LIST(kS0L15L, 125);
LIST(kS0L16R, 158);
LIST(kS0L16L, 6);
LIST(kS0L17, 2);
LIST(kS0L18, 9, 13);
LIST(kS0L19, 128, 129);
LIST(kS0L20, 123);

// Styles 1 and 2 repeat a part wherever they have no separate one, so a composer can use the same
// element index in each style and still land inside the list.
LIST(kS1L1, 20, 20, 20, 20, 21, 20, 20);
LIST(kS2L1, 20, 20, 20, 20, 22, 20, 20);
LIST(kS1L2, 33, 33, 33, 33, 30, 33, 33);
LIST(kS2L2, 33, 33, 33, 33, 31, 33, 33);
LIST(kS1L3, 204);
LIST(kS1L5, 41, 41, 36);
LIST(kS2L5, 41, 41, 37);
LIST(kS1L6, 57, 57, 55);
LIST(kS2L6, 57, 57, 56);
LIST(kS1L7, 58, 58, 58);
LIST(kS1L8, 61, 61);
LIST(kS1L9, 63, 63, 63, 63, 63);
LIST(kS1L10, 68, 84, 84, 84, 84, 84, 84, 84, 84, 84, 84, 81, 81, 68, 68, 68, 82, 82);
LIST(kS1L11, 90, 90, 90);
LIST(kS1L12, 93, 93);
LIST(kS1L13, 95, 95, 95, 95, 95);
LIST(kS1L14, 100, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 113, 113, 100, 100, 100, 118, 118);
LIST(kS1L15, 126);
LIST(kS1L16, 3);
LIST(kS2L16, 4);
LIST(kS1L17, 5);
LIST(kS1L18, 12, 10);
LIST(kS2L18, 12, 11);
LIST(kS1L19, 130, 130);
LIST(kS2L19, 130, 130, 137, 138);
LIST(kS1L20, 126);

// Indexed by letter count 0-14, or by 0 and 1 alone when the plate depends only on whether the
// count is even or odd.
LIST(kNamePlate, 147, 140, 148, 141, 149, 142, 150, 143, 151, 144, 152, 145, 153, 146, 154);
// 13 positions for names of odd length and 14 for even length, so that both kinds can be centred.
LIST(kOddLetters, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174);
LIST(kEvenLetters, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188);
// Each triple is read by Look_SetDigits as: [0] the ones of a two-digit number, [1] a lone digit,
// [2] the tens.
constexpr u8 kFrontDigits[4][3] = {{191, 196, 201}, {192, 202, 197}, {193, 198, 203}, {200, 195, 190}};
constexpr u8 kBackDigits[3] = {189, 194, 199};
#undef LIST

constexpr LookPartList L(const u8* p, i32 n) { return LookPartList{p, n}; }
// The element count comes from sizeof, which works because the elements are single bytes and the
// argument is the array itself, not a pointer.
#define LST(a) L(a, static_cast<i32>(sizeof a))

// The lists of a style for a right-handed player, slots 1-20 at 0-19.
struct StyleLists {
  LookPartList slot[LOOK_PART_LISTS];
  LookPartList lefty15, lefty16;  // the left-handed L15 and L16
};
// The position in each initializer is the slot number minus one. Style 1 uses one list for both
// slots 3 and 4, and style 2 borrows lists from styles 0 and 1 where it has none of its own.
const StyleLists kStyles[3] = {
    {{LST(kS0L1), LST(kS0L2), LST(kS0L3), LST(kS0L4), LST(kS0L5), LST(kS0L6), LST(kS0L7), LST(kS0L8), LST(kS0L9),
      LST(kS0L10), LST(kS0L11), LST(kS0L12), LST(kS0L13), LST(kS0L14), LST(kS0L15R), LST(kS0L16R), LST(kS0L17),
      LST(kS0L18), LST(kS0L19), LST(kS0L20)},
     LST(kS0L15L), LST(kS0L16L)},
    {{LST(kS1L1), LST(kS1L2), LST(kS1L3), LST(kS1L3), LST(kS1L5), LST(kS1L6), LST(kS1L7), LST(kS1L8), LST(kS1L9),
      LST(kS1L10), LST(kS1L11), LST(kS1L12), LST(kS1L13), LST(kS1L14), LST(kS1L15), LST(kS1L16), LST(kS1L17),
      LST(kS1L18), LST(kS1L19), LST(kS1L20)},
     LST(kS1L15), LST(kS1L16)},
    {{LST(kS2L1), LST(kS2L2), LST(kS0L3), LST(kS0L4), LST(kS2L5), LST(kS2L6), LST(kS1L7), LST(kS1L8), LST(kS1L9),
      LST(kS1L10), LST(kS1L11), LST(kS1L12), LST(kS1L13), LST(kS1L14), LST(kS1L15), LST(kS2L16), LST(kS1L17),
      LST(kS2L18), LST(kS2L19), LST(kS1L20)},
     LST(kS1L15), LST(kS2L16)},
};
#undef LST

// Left/right partners (slot numbers 1-20; 0: no partner).
constexpr u8 kPartner[LOOK_PART_LISTS] = {2, 1, 4, 3, 6, 5, 11, 12, 13, 14, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0};

// Entries 1-10 must stay in the same order as kUniformParts entries 0-9, because
// Look_ApplyTextures pairs the two sets by index. Skin (0) and hair (11) have no uniform
// counterpart.
constexpr char kSharedNames[LOOK_SHARED_TEXTURES][12] = {"skin", "armgear", "catchergear", "hat",  "mitts", "firstmitts",
                                                        "helmet", "jersey", "pants", "namenum", "shoes", "hair"};
constexpr char kUniformParts[LOOK_UNIFORM_TEXTURES][12] = {"armgear", "catcher", "hat",     "mitts",   "firstmitts",
                                                          "helmet",  "jersey",  "pants", "namenum", "shoes"};
// The variant number indexes this string, and the letter ends the uniform texture's name: variant
// 0 gives 'h', variant 1 gives 'a'.
constexpr char kVariantLetters[] = "halcdef";
static_assert(sizeof kVariantLetters - 1 == LOOK_VARIANTS);

// ---------------------------------------------------------------------------
// Module state: the list slots (style 0, right-handed, until selected), the
// shared textures as read at start-up, the two uniform sets and their
// (team, variant) pairs, the current and static looks. Set by start-up and
// game set-up; never saved.
// ---------------------------------------------------------------------------
LookPartList sSlots[LOOK_PART_LISTS] = {};
bool sSlotsSet = false;
// Keeps what a shared texture held when it was registered. The live texture is overwritten for
// each look applied, so this copy is what lets the first state be put back.
struct SharedTexture {
  KitTexture* texture;
  KitRaster* raster;
  TexPluginData data;
  bool hasData;
};
SharedTexture sShared[LOOK_SHARED_TEXTURES] = {};
// Index 0 stays null, so that index i here means the same texture as index i in sShared, where 0
// is the skin.
KitTexture* sUniform[2][LOOK_UNIFORM_TEXTURES + 1] = {};  // index 1-10
// -1 marks a side with no pair set yet; SideOf rejects negative teams, so such a side cannot be
// matched.
i32 sPairTeam[2] = {-1, -1};
i32 sPairVariant[2] = {-1, -1};
// Borrowed pointer to the look last applied; Look_GetPartCell reads through it, so Look_Destroy
// clears it when that look goes away.
const PlayerLook* sCurrent = nullptr;
PlayerLook sStatic;

// Slot numbers start at 1 and are not checked here. The first use fills the slots with style 0;
// passing team -1 makes that selection certain to succeed, so the reference is valid.
const LookPartList& Slot(i32 k) {
  if (!sSlotsSet) Look_SelectPartLists(0, 0, -1);
  return sSlots[k - 1];
}

// Enables element i of list slot k (nothing past the list's end).
void Pick(PlayerLook* look, i32 k, i32 i) {
  // Only the enabled flag is set, so a composer must call Look_RefreshPartList after its last
  // pick.
  const LookPartList& l = Slot(k);
  if (i >= 0 && i < l.count) Look_EnablePart(look, l.parts[i]);
}
// Tests the flags rather than enabledList, so it sees parts picked earlier in the same compose,
// before any refresh.
bool Shown(const PlayerLook* look, i32 k, i32 i) {
  const LookPartList& l = Slot(k);
  return i >= 0 && i < l.count && look->enabled[l.parts[i]];
}
void Hide(PlayerLook* look, i32 k, i32 i) {
  const LookPartList& l = Slot(k);
  if (i >= 0 && i < l.count) look->enabled[l.parts[i]] = 0;
}

// A missing record reads as 0, which lets the composers run without one: clamped letters fall to
// their lowest element and letter tests take their "not equal" branch.
char Byte(const PlayerRecord* r, u32 at) { return r ? PR_GetChar(r, at) : 0; }

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Slots 9 and 13 are partners. 'B' puts the size on both, 'L' puts it on slot 9 with element 0 on
// slot 13, 'R' does the reverse, 'X' puts element 0 on both, and 'N' picks nothing.
void SizeStep(PlayerLook* look, const PlayerRecord* r) {
  const char sides = Byte(r, PR_LOOK_WRISTBANDS);
  if (sides == 'N') return;
  // 'A', 'B', 'C' give elements 1, 2, 3, and other values are pulled to the nearer end. Element 0
  // is the plain choice and element 4 belongs to ArmStep.
  const i32 s = Clamp(Byte(r, PR_LOOK_SIZE) - 'A' + 1, 1, 3);
  if (sides == 'L' || sides == 'B') Pick(look, 9, s);
  if (sides == 'R' || sides == 'B') Pick(look, 13, s);
  if (sides == 'X' || sides == 'L') Pick(look, 13, 0);
  if (sides == 'X' || sides == 'R') Pick(look, 9, 0);
}

void ArmStep(PlayerLook* look, const PlayerRecord* r) {
  const char letter = Byte(r, PR_LOOK_UNDERSHIRT);
  Look_EnablePart(look, LOOK_PART_GEAR);
  if (letter == 'C' || letter == 'A') {
    // Element 1 of slot 7 may already be on from the batter's elbow choice; it then stands in for
    // the element that would be picked here, so slot 7 does not show two at once.
    if (!Shown(look, 7, 1)) Pick(look, 7, 2);
    Pick(look, 11, 2);
    Pick(look, 8, 1);
    Pick(look, 12, 1);
    Pick(look, 9, 4);
    Pick(look, 13, 4);
    return;
  }
  // "X", "D", "B" and any other letter.
  if (!Shown(look, 7, 1)) Pick(look, 7, 0);
  Pick(look, 11, 0);
  Pick(look, 8, 0);
  Pick(look, 12, 0);
  // Sizes are applied only on this branch, since the other one has already filled slots 9 and 13
  // with element 4.
  SizeStep(look, r);
}

void SocksStep(PlayerLook* look, const PlayerRecord* r) {
  i32 i = Clamp(Byte(r, PR_LOOK_SOCKS) - 'A', 0, 3);
  // The first two choices have separate elements for use with slot 3: 'B' gives 1, which becomes 6
  // when slot 3 is shown, while 'C' and 'D' stay at 2 and 3. Slot 3 must therefore be picked
  // before this step.
  if (i < 2 && Shown(look, 3, 0)) i += 5;
  Pick(look, 1, i);
  Pick(look, 2, i);
}

bool SamePair(i32 side, i32 team, i32 variant) { return sPairTeam[side] == team && sPairVariant[side] == variant; }

// 0 home, 1 away, -1 neither.
i32 SideOf(i32 team, i32 variant) {
  // Without this check a team of -1 with variant -1 would match a side whose pair has not been
  // set.
  if (team < 0 || team >= LOOK_TEAMS) return -1;
  // Home is tested first, so when both sides wear the same pair every player resolves to side 0.
  if (SamePair(0, team, variant)) return 0;
  if (SamePair(1, team, variant)) return 1;
  return -1;
}

void CopyTexture(KitTexture* to, KitRaster* raster, const TexPluginData* data) {
  if (!to) return;
  Kit_TextureSetRaster(to, raster);
  TexPluginData* d = TexPlugin_GetData(to);
  if (!d || !data) return;
  // The texture number belongs to the destination and is carried across the copy; the other plugin
  // fields come from the source. With no source data only the raster changes.
  const u16 number = d->textureNumber;
  *d = *data;
  d->textureNumber = number;
}

void CopyFrom(KitTexture* to, KitTexture* from) {
  if (!to || !from) return;
  CopyTexture(to, Kit_TextureGetRaster(from), TexPlugin_GetData(from));
}

KitTexDictionary* TexSlot(i32 slot) {
  ResourceManager* r = Main_GetResources();
  return r ? r->texDicts[slot] : nullptr;
}

void LoadUniformSet(i32 side, i32 team, i32 variant, KitTexDictionary* dict) {
  // Cleared before the checks, so a load that stops early leaves no textures from the previous
  // pair.
  for (KitTexture*& t : sUniform[side]) t = nullptr;
  if (!dict || team < 0 || team >= LOOK_TEAMS || variant < 0 || variant >= LOOK_VARIANTS) return;
  for (i32 i = 0; i < LOOK_UNIFORM_TEXTURES; ++i) {
    char name[160];  // the kit cuts texture names to 31 characters
    std::snprintf(name, sizeof name, "%s_%s%c", kUniformParts[i], gTeamUniformRows[team].code, kVariantLetters[variant]);
    // A name not found stores null, and Look_ApplyTextures skips that entry. The +1 lines the
    // index up with sShared.
    sUniform[side][i + 1] = Kit_TexDictFindTexture(dict, name);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------

i32 Look_GlyphOf(i32 code) {
  const i32 i = code - LOOK_GLYPH_FIRST_CODE;
  return i >= 0 && i < LOOK_GLYPH_CODES ? gLookGlyphMap[i] : 0;
}

void Look_Construct(PlayerLook* look) {
  // Reset leaves side and skinTexture alone, so they are set separately here. Side -1 means the
  // look wears no uniform set.
  Look_Reset(look);
  look->skinTexture = nullptr;
  look->side = -1;
}

void Look_Destroy(PlayerLook* look, i32 deleteFlag) {
  // Look_ApplyTextures hands the push buffer pointers into the look's own arrays, so they must be
  // dropped before the look can be deleted.
  PushBuf_SetMaterialFilter(nullptr, 0);
  PushBuf_SetLook(nullptr);
  if (sCurrent == look) sCurrent = nullptr;
  // A positive flag requires a look allocated with new; pass 0 for one embedded in a model or held
  // statically.
  if (deleteFlag > 0) delete look;
}

void Look_Reset(PlayerLook* look) {
  std::memset(look->cellOffsets, 0, sizeof look->cellOffsets);
  std::memset(look->enabled, 0, sizeof look->enabled);
  // Part 0 is on in every reset look, so the enabled list then holds exactly one entry.
  look->enabled[0] = 1;
  Look_RefreshPartList(look);
}

// Rebuilds the compact list in rising part order from the flags. Any change to the flags stays out
// of the list until this runs.
void Look_RefreshPartList(PlayerLook* look) {
  i32 n = 0;
  for (i32 p = 0; p < LOOK_PARTS; ++p)
    if (look->enabled[p]) look->enabledList[n++] = static_cast<u8>(p);
  look->enabledCount = n;
}

void Look_EnablePart(PlayerLook* look, i32 part) {
  if (part >= 0 && part < LOOK_PARTS) look->enabled[part] = 1;
}

void Look_SetCell(PlayerLook* look, i32 part, u8 u, u8 v) {
  if (part < 0 || part >= LOOK_PARTS) return;
  // The cell is stored whether or not the part is enabled, but Look_GetPartCell reports it only
  // for an enabled part.
  look->cellOffsets[part][0] = u;
  look->cellOffsets[part][1] = v;
}

// ---------------------------------------------------------------------------
// Part lists, names and numbers
// ---------------------------------------------------------------------------

i32 Look_GetUniformVariant(i32 team, i32 variant) {
  // The -1 result makes Look_SelectPartLists return early and keep the lists already selected.
  if (team < 0 || team >= LOOK_TEAMS || variant < 0 || variant >= LOOK_VARIANTS) return -1;
  return gUniformStyleTable[team][variant];
}

const char* Look_GetDefaultPartSet() { return kVariantLetters; }

void Look_SelectPartLists(i32 lefty, i32 variant, i32 team) {
  // A negative team asks for style 0 directly, without a table lookup.
  i32 style = team < 0 ? 0 : Look_GetUniformVariant(team, variant);
  if (style < 0 || style > 2) return;
  const StyleLists& s = kStyles[style];
  for (i32 k = 0; k < LOOK_PART_LISTS; ++k) {
    const i32 partner = kPartner[k];
    // For a left-hander the paired slots trade lists: slot 1 takes list 2 and slot 7 takes list
    // 11. Composers can then use the same slot numbers for both hands.
    sSlots[k] = lefty && partner ? s.slot[partner - 1] : s.slot[k];
  }
  // Slots 15 and 16 have no partner to trade with, so they get their own left-handed lists.
  if (lefty) {
    sSlots[14] = s.lefty15;
    sSlots[15] = s.lefty16;
  }
  sSlotsSet = true;
}

void Look_InitPartTables() { Look_SelectPartLists(0, 0, -1); }

// The pointer leads into the live slot table, so what it shows changes with the next selection.
const LookPartList* Look_GetPartList(i32 slot) { return slot >= 1 && slot <= LOOK_PART_LISTS ? &Slot(slot) : nullptr; }

void Look_SetDigits(PlayerLook* look, const u8 triple[3], i32 tens, i32 ones, i32 base) {
  auto put = [&](i32 part, i32 code) {
    const GlyphCell& c = gLookGlyphCells[Look_GlyphOf(code)];
    Look_EnablePart(look, part);
    // The cell's fractions are scaled to a byte and cut, not rounded: 0.5 becomes 127.
    Look_SetCell(look, part, static_cast<u8>(255.0f * c.u), static_cast<u8>(255.0f * c.v));
  };
  // Zero tens means a single centred digit. For 27 on the back, part 189 gets the 7 (code 135) and
  // part 199 the 2 (code 130); for 7 alone, only part 194 is used.
  if (tens != 0) {
    put(triple[0], ones + base);
    put(triple[2], tens + base);
  } else {
    put(triple[1], ones + base);
  }
}

// Side must be 0 or 1 and record must not be null, as neither is checked here. The enabled list is
// not rebuilt; the composer that runs afterwards does that.
void Look_SetNameAndNumbers(PlayerLook* look, const PlayerRecord* record, i32 side) {
  const i32 team = sPairTeam[side], variant = sPairVariant[side];
  if (team < 0 || team >= LOOK_TEAMS || variant < 0 || variant >= LOOK_VARIANTS) return;
  const UniformVariant& row = gTeamUniformRows[team].variants[variant];
  const char* name = StatTable_FormatJerseyName(record);
  i32 n = name ? static_cast<i32>(std::strlen(name)) : 0;
  // A name longer than its slots keeps the first 13 (odd) or 14 (even) letters.
  if (n > 14) n = (n & 1) ? 13 : 14;
  // A five-letter name takes plate 142 when the row chooses by length, otherwise plate 140 for any
  // odd count. An empty name still gets plate 147.
  Look_EnablePart(look, kNamePlate[row.namePlateByLength ? n : (n & 1)]);
  if (row.nameOnBack && n > 0) {
    // Centres the name: 5 letters start at slot 4 of 13 and leave 4 free on each side, and 6
    // letters start at slot 4 of 14.
    const i32 first = (14 - n) / 2;
    const u8* slots = (n & 1) ? kOddLetters : kEvenLetters;
    for (i32 i = 0; i < n; ++i) {
      const i32 part = slots[first + i];
      const GlyphCell& c = gLookGlyphCells[Look_GlyphOf(static_cast<signed char>(name[i]))];
      Look_EnablePart(look, part);
      Look_SetCell(look, part, static_cast<u8>(255.0f * c.u), static_cast<u8>(255.0f * c.v));
    }
  }
  const char first = PR_GetChar(record, PR_UNIFORM), second = PR_GetChar(record, PR_UNIFORM + 1);
  i32 tens = 0, ones = first - '0';
  // The number is stored as text, left aligned. "7" followed by a space or zero byte gives ones 7
  // and no tens; "27" moves the first character to the tens.
  if (second != 0 && second != ' ') {
    tens = first - '0';
    ones = second - '0';
  }
  // The base selects the glyph range: back digits use codes from 128, front digits from 48, the
  // ASCII '0'.
  if (row.backNumber) Look_SetDigits(look, kBackDigits, tens, ones, 128);
  if (row.frontNumberStyle >= 1 && row.frontNumberStyle <= 4)
    Look_SetDigits(look, kFrontDigits[row.frontNumberStyle - 1], tens, ones, 48);
}

// ---------------------------------------------------------------------------
// Composers
// ---------------------------------------------------------------------------

void Look_ComposeBase(PlayerLook* look, const PlayerRecord* r) {
  // Shared by all the composers except the catcher's and the default. A caller that wants slot 3
  // or element 1 of slot 7 must pick it beforehand, because the socks and arm steps test for them.
  Pick(look, 17, 0);
  Pick(look, 18, 0);
  const i32 high = Byte(r, PR_LOOK_HIGH_TOPS) == 'Y' ? 1 : 0;
  Pick(look, 5, high);
  Pick(look, 6, high);
  SocksStep(look, r);
  ArmStep(look, r);
  Look_EnablePart(look, 159);
  Look_EnablePart(look, 160);
  Look_RefreshPartList(look);
}

void Look_ComposeFielder(PlayerLook* look, const PlayerRecord* r) {
  // 'A' to 'J' give elements 1-10; a missing record gives 1.
  Pick(look, 10, 1 + Clamp(Byte(r, PR_LOOK_GLOVE) - 'A', 0, 9));
  Pick(look, 14, 0);
  Pick(look, 20, 0);
  Look_ComposeBase(look, r);
}

void Look_ComposeFirstBase(PlayerLook* look, const PlayerRecord* r) {
  // The lowest bit of the letter's code decides: 'A' is 65, odd, so 17; 'B' is 66, so 16.
  Pick(look, 10, (Byte(r, PR_LOOK_GLOVE) & 1) ? 17 : 16);
  Pick(look, 14, 0);
  Pick(look, 20, 0);
  Look_ComposeBase(look, r);
}

// Does not go through Look_ComposeBase, since the catcher uses different elements in slots 1, 2,
// 5, 6 and 18 and part 161 in place of 160.
void Look_ComposeCatcher(PlayerLook* look, const PlayerRecord* r) {
  Pick(look, 16, 0);
  Pick(look, 18, 1);
  Pick(look, 1, 4);
  Pick(look, 2, 4);
  Pick(look, 5, 2);
  Pick(look, 6, 2);
  Pick(look, 19, Byte(r, PR_LOOK_MASK) == 'Y' ? 1 : 0);
  Pick(look, 10, Byte(r, PR_LOOK_GLOVE) == 'K' ? 11 : 12);
  Pick(look, 14, 0);
  ArmStep(look, r);
  Look_EnablePart(look, 159);
  Look_EnablePart(look, 161);
  Look_RefreshPartList(look);
}

void Look_ComposeCatcherNoMask(PlayerLook* look, const PlayerRecord* r) {
  Look_ComposeCatcher(look, r);
  Pick(look, 20, 0);
  // Both elements are cleared, so it does not matter which one the record chose. The second
  // refresh is needed because the catcher composer has already put the mask part in the list.
  Hide(look, 19, 0);
  Hide(look, 19, 1);
  Look_RefreshPartList(look);
}

void Look_ComposeBatter(PlayerLook* look, const PlayerRecord* r) {
  if (Byte(r, PR_LOOK_SHIN_GUARD) != 'X') Pick(look, 3, 0);
  if (Byte(r, PR_LOOK_ELBOW) != 'N') Pick(look, 7, 1);
  // The offset puts the letters straight into the batter's range: 'A' is 65 and '4' is 52, so 'A'
  // gives 13, 'B' 14 and 'C' 15.
  const i32 k = Clamp(Byte(r, PR_LOOK_GLOVE_STYLE) - '4', 13, 15);
  const char sides = Byte(r, PR_LOOK_BATTING_GLOVES);
  Pick(look, 14, sides == 'R' || sides == 'B' ? k : 0);
  Pick(look, 10, sides == 'L' || sides == 'B' ? k : 0);
  Pick(look, 15, 0);
  const i32 tone = Clamp(Byte(r, PR_LOOK_SKIN_TONE) - 'A', 0, 9);
  // Ten tones spread over a byte: 'D' is tone 3 and gives 76. Tone 'A' would give 0 and is raised
  // to 1 by the next line.
  u8 u = static_cast<u8>(255.0f * 0.1f * static_cast<f32>(tone));
  if (u == 0) u = 1;
  Look_EnablePart(look, LOOK_PART_SKIN);
  look->cellOffsets[LOOK_PART_SKIN][0] = u;
  // Must come after the slot 3 and slot 7 picks above, which the socks and arm steps look for.
  Look_ComposeBase(look, r);
}

void Look_ComposeRunner(PlayerLook* look, const PlayerRecord* r) {
  Look_ComposeBase(look, r);
  Pick(look, 10, 0);
  Pick(look, 14, 0);
  Pick(look, 15, 0);
  // The base composer has already built the list, so the three later picks need another refresh to
  // appear in it.
  Look_RefreshPartList(look);
}

void Look_ComposeBench(PlayerLook* look, const PlayerRecord* r) {
  Look_ComposeBase(look, r);
  Pick(look, 10, 0);
  Pick(look, 14, 0);
  Pick(look, 20, 0);
  Look_RefreshPartList(look);
}

// Reads no record, and serves the roles that Look_Build does not list. It picks element 0
// throughout and the plate for an empty name.
void Look_ComposeDefault(PlayerLook* look) {
  for (i32 k : {17, 18, 20, 5, 6, 1, 2}) Pick(look, k, 0);
  Look_EnablePart(look, LOOK_PART_GEAR);
  for (i32 k : {7, 11, 8, 12, 13, 9, 10, 14}) Pick(look, k, 0);
  Look_EnablePart(look, kNamePlate[0]);
  Look_RefreshPartList(look);
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

void Look_Build(PlayerLook* look, HeadModelHandle* head, const PlayerRecord* record, i32 role, i32 team, i32 variant,
                i32 lefty) {
  // The order matters: the reset clears the old parts, the lists must be selected before any
  // composer picks from them, and the composer comes last because it refreshes the list with the
  // name and number parts included.
  Look_Reset(look);
  const i32 side = SideOf(team, variant);
  if (side < 0) return;  // neither side's pair: the look stays reset
  look->side = static_cast<i8>(side);
  // The slots are shared by all looks, so each build selects its own lists and cannot rely on what
  // the previous one left.
  Look_SelectPartLists(lefty, variant, team);
  look->skinTexture = head ? head->skinTexture : nullptr;
  if (record) Look_SetNameAndNumbers(look, record, side);
  switch (role) {
    case 0: case 3: case 4: case 5: case 6: case 7: case 8: Look_ComposeFielder(look, record); break;
    case 1: Look_ComposeCatcher(look, record); break;
    case 2: Look_ComposeFirstBase(look, record); break;
    case LOOK_ROLE_BATTER: Look_ComposeBatter(look, record); break;
    case 10: case 11: case 12: Look_ComposeRunner(look, record); break;
    case LOOK_ROLE_CATCHER_NO_MASK: Look_ComposeCatcherNoMask(look, record); break;
    default: Look_ComposeDefault(look); break;
  }
}

namespace {
// Byte 0 of the team block is a signed team number and byte 1 the variant. Without a block both
// become -1, which SideOf answers with no side.
void TeamPairOf(const Player* player, i32* team, i32* variant) {
  const u8* block = player && player->team ? player->team->teamBlock : nullptr;
  *team = block ? static_cast<i8>(block[0]) : -1;
  *variant = block ? block[1] : -1;
}
}  // namespace

void Look_ApplyPlayer(CharModel* model, const Player* player) {
  if (!model || !player) return;
  const i32 role = player->fieldSlot;
  i32 lefty;
  // A batter is mirrored by the side he bats from now; every other role goes by the throwing hand.
  if (role == LOOK_ROLE_BATTER && player->batter) lefty = player->batter->batsLeftNow ? 1 : 0;
  else lefty = player->record && PR_GetChar(player->record, PR_THROWS) == 'L' ? 1 : 0;
  i32 team, variant;
  TeamPairOf(player, &team, &variant);
  Look_Build(&model->look, &model->head, player->record, role, team, variant, lefty);
}

// Follows the order of Look_Build but ignores the field slot and leaves the look's skin texture as
// it was.
void Look_BuildBench(CharModel* model, const Player* player) {
  if (!model || !player) return;
  PlayerLook* look = &model->look;
  const i32 lefty = player->record && PR_GetChar(player->record, PR_THROWS) == 'L' ? 1 : 0;
  Look_Reset(look);
  i32 team, variant;
  TeamPairOf(player, &team, &variant);
  const i32 side = SideOf(team, variant);
  if (side < 0) return;
  look->side = static_cast<i8>(side);
  Look_SelectPartLists(lefty, variant, team);
  if (player->record) Look_SetNameAndNumbers(look, player->record, side);
  Look_ComposeBench(look, player->record);
}

// Uses part numbers directly rather than list slots, so the selected style and hand have no
// effect. Side is not assigned here.
void Look_BuildUmpire(PlayerLook* look, i32 firstFlag) {
  Look_Reset(look);
  Look_EnablePart(look, 1);
  Look_EnablePart(look, firstFlag ? 7 : 8);
  Look_RefreshPartList(look);
}

// ---------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------

void Look_InitTextures() {
  KitTexDictionary* dict = TexSlot(RESOURCE_TXD_SYSTEM);
  // Records each texture as it stands now, so this must run before a look with a uniform is
  // applied; otherwise a team's raster would be kept as the one to restore.
  for (i32 i = 0; i < LOOK_SHARED_TEXTURES; ++i) Look_SetSharedTexture(i, dict ? Kit_TexDictFindTexture(dict, kSharedNames[i]) : nullptr);
  for (i32 side = 0; side < 2; ++side) {
    for (KitTexture*& t : sUniform[side]) t = nullptr;
    sPairTeam[side] = sPairVariant[side] = -1;
  }
  Look_Construct(&sStatic);
  // The static look has side -1, so this changes no texture; it only makes that look current and
  // sets up the push buffer.
  Look_ApplyTextures(&sStatic);
}

void Look_SetSharedTexture(i32 index, KitTexture* texture) {
  if (index < 0 || index >= LOOK_SHARED_TEXTURES) return;
  SharedTexture& s = sShared[index];
  s.texture = texture;
  s.raster = texture ? Kit_TextureGetRaster(texture) : nullptr;
  const TexPluginData* d = texture ? TexPlugin_GetData(texture) : nullptr;
  s.hasData = d != nullptr;
  // Copied by value, so later changes to the live texture do not reach the stored data.
  if (d) s.data = *d;
}

void Look_SetUniformTexture(i32 side, i32 index, KitTexture* texture) {
  if (side >= 0 && side < 2 && index >= 1 && index <= LOOK_UNIFORM_TEXTURES) sUniform[side][index] = texture;
}

// Records the pair only. Textures are loaded by Look_LoadTeamUniforms or set one at a time.
void Look_SetTeamPair(i32 side, i32 team, i32 variant) {
  if (side < 0 || side > 1) return;
  sPairTeam[side] = team;
  sPairVariant[side] = variant;
}

KitTexture* Look_GetSharedTexture(i32 index) {
  return index >= 0 && index < LOOK_SHARED_TEXTURES ? sShared[index].texture : nullptr;
}
KitTexture* Look_GetUniformTexture(i32 side, i32 index) {
  return side >= 0 && side < 2 && index >= 1 && index <= LOOK_UNIFORM_TEXTURES ? sUniform[side][index] : nullptr;
}

void Look_RestoreTextures() {
  for (const SharedTexture& s : sShared) CopyTexture(s.texture, s.raster, s.hasData ? &s.data : nullptr);
}

void Look_LoadTeamUniforms(i32 homeTeam, i32 homeVariant, i32 awayTeam, i32 awayVariant) {
  Look_SetTeamPair(0, homeTeam, homeVariant);
  Look_SetTeamPair(1, awayTeam, awayVariant);
  LoadUniformSet(0, homeTeam, homeVariant, TexSlot(RESOURCE_TXD_TEAM0));
  // With identical pairs both sides take their textures from the first team's dictionary.
  const bool same = homeTeam == awayTeam && homeVariant == awayVariant;
  LoadUniformSet(1, awayTeam, awayVariant, TexSlot(same ? RESOURCE_TXD_TEAM0 : RESOURCE_TXD_TEAM1));
}

void Look_LockPlayerTextures() {
  i32 freeCount = 0, lockedCount = 0;
  Render_GetVramCounts(&freeCount, &lockedCount);
  Sys_Trace("Lock player textures: free=%d,locked=%d\n", freeCount, lockedCount);
  for (auto& set : sUniform)
    for (KitTexture* t : set) {
      // Skips index 0 as well as any texture that was not found.
      if (!t) continue;
      Tex_LockRasterSet(t, 0x4004);
      Render_GetVramCounts(&freeCount, &lockedCount);
      Sys_Trace("%s: free=%d,locked=%d\n", Kit_TextureGetName(t), freeCount, lockedCount);
    }
}

// Rewrites the shared textures in place, so the last look applied decides what they show. A
// uniform texture that is missing leaves the shared one as the previous look left it.
void Look_ApplyTextures(PlayerLook* look) {
  sCurrent = look;
  if (look->side != -1) {
    SharedTexture& skin = sShared[0];
    if (look->skinTexture) CopyFrom(skin.texture, look->skinTexture);
    else CopyTexture(skin.texture, skin.raster, skin.hasData ? &skin.data : nullptr);
    for (i32 i = 1; i <= LOOK_UNIFORM_TEXTURES; ++i)
      if (KitTexture* u = sUniform[look->side][i]) CopyFrom(sShared[i].texture, u);
  }
  // The count is passed by value, so after the enabled list changes the look has to be applied
  // again.
  PushBuf_SetMaterialFilter(look->enabledList, static_cast<u32>(look->enabledCount));
  PushBuf_SetLook(&look->cellOffsets[0][0]);
}

// Also makes this look the current one, through Look_ApplyTextures.
void Look_SetSkinTexture(PlayerLook* look, KitTexture* texture) {
  look->skinTexture = texture;
  Look_RefreshPartList(look);
  Look_ApplyTextures(look);
}

const PlayerLook* Look_GetCurrent() { return sCurrent; }
PlayerLook* Look_GetStatic() { return &sStatic; }

i32 Look_CellCallback(const KitMaterial* material, f32 offsets[2]) {
  const MatPluginData* d = material ? MatId_Get(material) : nullptr;
  // The low byte of the material id is the part number; a material without the plugin data reports
  // no cell.
  return d ? Look_GetPartCell(static_cast<i32>(d->id & 0xFF), offsets) : 0;
}

void Look_HookSkinAtomics(KitClump* clump) {
  if (!clump) return;
  const int n = Kit_ClumpCountAtomics(clump);
  for (int i = 0; i < n; ++i) {
    KitAtomic* atomic = Kit_ClumpGetAtomic(clump, i);
    KitGeometry* geometry = atomic ? Kit_AtomicGetGeometry(atomic) : nullptr;
    const SkinRecord* skin = geometry ? Skin_GeometryGetSkin(geometry) : nullptr;
    // Pre-instanced rigid geometry keeps a record of no bones: no skin data.
    if (!Skin_AtomicGetData(atomic) || !skin || skin->boneCount == 0) continue;
    Skin_AtomicSetLookCallback(atomic, Look_CellCallback);
  }
}

i32 Look_GetPartCell(i32 part, f32 out[2]) {
  // On a 0 result the output is left untouched. On success the offsets are the raw byte values, 0
  // to 255, as floats.
  if (!sCurrent || part < 0 || part >= LOOK_PARTS || !sCurrent->enabled[part]) return 0;
  out[0] = static_cast<f32>(sCurrent->cellOffsets[part][0]);
  out[1] = static_cast<f32>(sCurrent->cellOffsets[part][1]);
  return 1;
}

// ---------------------------------------------------------------------------
// Head model handle
// ---------------------------------------------------------------------------

void HeadModel_SetPlayer(HeadModelHandle* head, const PlayerRecord* record, PlayerLook* look) {
  if (!record) {
    head->clump = nullptr;
    head->flag = 0;
    head->look = nullptr;
    head->name = nullptr;
    return;
  }
  ResourceManager* r = Main_GetResources();
  const char* name = r ? Resource_GetHeadName(r, record) : nullptr;
  // The loaded state is asked for before HeadModel_Load acquires the model, so the flag tells
  // whether it was there already. With no name the load returns at once and the handle is
  // unchanged.
  HeadModel_Load(head, name, look, name && r ? Resource_IsModelLoaded(r, name) : 0);
}

i32 HeadModel_Load(HeadModelHandle* head, const char* name, PlayerLook* look, i32 flag) {
  if (!name) return 0;
  // The same name means the handle already holds that model, so nothing is acquired a second time.
  // Returns 1 only when a model was attached.
  if (head->name && std::strcmp(head->name, name) == 0) return 0;
  ResourceManager* r = Main_GetResources();
  KitTexture* skin = nullptr;
  KitClump* clump = r ? Resource_AcquireHeadModel(r, name, &skin) : nullptr;
  if (!clump) return 0;
  HeadModel_Attach(head, clump, skin, look, flag, name);
  head->name = name;
  return 1;
}

void HeadModel_Attach(HeadModelHandle* head, KitClump* clump, KitTexture* skinTexture, PlayerLook* look, i32 flag,
                      const char* name) {
  // The old clump is released before its pointer is overwritten. When the clump is the same one,
  // only the spare fields are cleared.
  if (clump != head->clump) {
    if (head->clump) {
      if (ResourceManager* r = Main_GetResources()) Resource_ReleaseHeadModel(r, head->clump);
    }
    head->clump = clump;
    head->skinTexture = skinTexture;
    head->look = look;
    head->flag = flag;
    head->name = name;
    if (look) Look_SetSkinTexture(look, skinTexture);
  }
  head->spare[0] = head->spare[1] = 0;
}

// Gives the clump back and empties the whole handle, including its look and name pointers.
void HeadModel_Release(HeadModelHandle* head) {
  if (head->clump) {
    if (ResourceManager* r = Main_GetResources()) Resource_ReleaseHeadModel(r, head->clump);
  }
  *head = HeadModelHandle{};
}

KitClump* HeadModel_GetClump(const HeadModelHandle* head) { return head->clump; }
