/*
 * Checks which body parts, glyph cells and textures a player's look ends up with. The fixture
 * constructs one look, and its Build helper registers a uniform as the home pair first, because a
 * look whose pair belongs to neither side stays reset. Most tests find a suitable uniform with
 * FindRow, fill a Rec with appearance letters, build, and then read the enabled parts and their
 * cells. Team pairs, shared textures and the pushed look live outside the look object, so they
 * carry over from one call to the next.
 */
#include "anim/look.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "league/playerrecord.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "render/pushbuf_look.h"

namespace {

// The first (team, variant) whose row and style satisfy the predicate.
template <class Pred>
bool FindRow(Pred pred, i32* team, i32* variant) {
  // Entries with a negative style are passed over before the predicate runs, so predicates deal
  // with styles from 0 up.
  for (i32 t = 0; t < LOOK_TEAMS; ++t)
    for (i32 v = 0; v < LOOK_VARIANTS; ++v)
      if (gUniformStyleTable[t][v] >= 0 && pred(gTeamUniformRows[t].variants[v], gUniformStyleTable[t][v])) {
        *team = t;
        *variant = v;
        return true;
      }
  // Nothing has been written to team or variant on this path, so callers assert the result before
  // they use either.
  return false;
}

struct Rec {
  PlayerRecord r{};
  // The record starts as zero bytes and gets just a name and a number; other fields stay 0 until
  // Set writes them. At most 23 characters of the name are copied.
  Rec(const char* name, const char* number) {
    std::strncpy(PR_GetTextMutable(), name, 23);
    r.bytes[PR_UNIFORM] = static_cast<u8>(number[0]);
    // An empty number has no second character to read, so 0 is stored. For "7", number[1] is the
    // terminator and gives 0 too.
    r.bytes[PR_UNIFORM + 1] = static_cast<u8>(number[0] ? number[1] : 0);
  }
  char* PR_GetTextMutable() { return reinterpret_cast<char*>(r.bytes + PR_NAME); }
  Rec& Set(u32 at, char c) {
    r.bytes[at] = static_cast<u8>(c);
    return *this;
  }
};

class LookTest : public ::testing::Test {
 protected:
  void SetUp() override { Look_Construct(&look_); }
  // Builds with (team, variant) as the home pair.
  void Build(const Rec& rec, i32 role, i32 team, i32 variant, i32 lefty = 0) {
    // The build works out the side by comparing its uniform with the registered pairs, so they
    // must be set first. The away pair becomes -1, -1, which a uniform from FindRow cannot equal,
    // leaving side 0 as the one match.
    Look_SetTeamPair(0, team, variant);
    Look_SetTeamPair(1, -1, -1);
    Look_Build(&look_, nullptr, &rec.r, role, team, variant, lefty);
  }
  bool On(i32 part) const { return look_.enabled[part] != 0; }
  std::vector<u8> Cell(i32 part) const { return {look_.cellOffsets[part][0], look_.cellOffsets[part][1]}; }
  static std::vector<u8> GlyphCellOf(i32 code) {
    // Converts a glyph's cell as the look stores it, as 255 times the fraction cut down to a byte:
    // 0.5 gives 127.5 and so 127. Rounding here could put a comparison off by one.
    const GlyphCell& c = gLookGlyphCells[Look_GlyphOf(code)];
    return {static_cast<u8>(255.0f * c.u), static_cast<u8>(255.0f * c.v)};
  }
  // The enabled parts outside the name plate, the letters and the digits.
  std::set<i32> BodyParts() const {
    std::set<i32> out;
    for (i32 i = 0; i < look_.enabledCount; ++i) {
      const i32 p = look_.enabledList[i];
      // Parts 140 to 154 are the name plates and 162 up the letters and digits. They depend on the
      // name and number, which other tests cover. Parts 155 to 161 stay in, and the role sets
      // below rely on that.
      if ((p >= 140 && p <= 154) || p >= 162) continue;
      out.insert(p);
    }
    return out;
  }
  PlayerLook look_{};
};

// Letters are centred on the back: one letter takes 168, the middle of 162 to 174, and two take
// 181 and 182, the middle of 175 to 188. The sixteen-letter surname fills the fourteen slots from
// 175 to 188 and its last two letters are dropped. The plate depends on the uniform as well: "Ox"
// gets 148 when sized by length and 147 when not.
TEST_F(LookTest, NamePlatesAndLetterSlots) {
  struct Case {
    const char* name;
    i32 byLength;
    i32 plate;
    std::vector<i32> slots;
  };
  const Case cases[] = {
      {"Jo Ox", 1, 148, {181, 182}},
      {"Jo Ox", 0, 147, {181, 182}},
      {"Al Q", 1, 140, {168}},
      {"Al Q", 0, 140, {168}},
      {"Bo Abcdefghijklmnop", 0, 147, {175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188}},
  };
  for (const Case& c : cases) {
    i32 team, variant;
    ASSERT_TRUE(FindRow([&](const UniformVariant& v, i32) { return v.nameOnBack && v.namePlateByLength == c.byLength; },
                        &team, &variant));
    Build(Rec(c.name, "7"), 4, team, variant);
    EXPECT_TRUE(On(c.plate)) << c.name << " by length " << c.byLength;
    i32 plates = 0;
    // Counting the whole range catches a second plate, including one left over from the previous
    // case, since the cases build into the same look.
    for (i32 p = 140; p <= 154; ++p) plates += On(p);
    EXPECT_EQ(plates, 1) << c.name;
    i32 letters = 0;
    for (i32 p = 162; p <= 188; ++p) letters += On(p);
    EXPECT_EQ(letters, static_cast<i32>(c.slots.size())) << c.name;
    // The surname starts after the last space, so each name in the table needs one.
    const char* surname = std::strrchr(c.name, ' ') + 1;
    for (size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_TRUE(On(c.slots[i])) << c.name << " slot " << i;
      EXPECT_EQ(Cell(c.slots[i]), GlyphCellOf(surname[i])) << c.name << " letter " << i;
    }
  }
}

// Back digits use glyph codes 128 to 137 and front digits plain ASCII, so a back 7 is code 135 and
// a front 7 is '7'. A single digit goes to the middle slot, 194 on the back and 195 on the front.
// Two digits take the outer slots and leave the middle off: for 24 the back has 4 on 189 and 2 on
// 199, the front 4 on 200 and 2 on 190.
TEST_F(LookTest, UniformNumbersUseTheMiddleOrTheOuterSlots) {
  i32 team, variant;
  ASSERT_TRUE(FindRow([](const UniformVariant& v, i32) { return v.backNumber && v.frontNumberStyle == 4; }, &team,
                      &variant));
  Build(Rec("Jo Ox", "7"), 4, team, variant);
  EXPECT_TRUE(On(194));
  EXPECT_FALSE(On(189));
  EXPECT_FALSE(On(199));
  EXPECT_EQ(Cell(194), GlyphCellOf(7 + 128));
  EXPECT_TRUE(On(195)) << "front style 4: its middle slot";
  EXPECT_EQ(Cell(195), GlyphCellOf('7'));
  Build(Rec("Jo Ox", "24"), 4, team, variant);
  EXPECT_FALSE(On(194));
  EXPECT_EQ(Cell(189), GlyphCellOf(4 + 128)) << "ones on the first";
  EXPECT_EQ(Cell(199), GlyphCellOf(2 + 128)) << "tens on the last";
  EXPECT_EQ(Cell(200), GlyphCellOf('4'));
  EXPECT_EQ(Cell(190), GlyphCellOf('2'));
  EXPECT_NE(GlyphCellOf('4'), GlyphCellOf(4 + 128)) << "front and back digits are different glyphs";
}

// The map runs from 32 to 137, so 31 and 138 are the nearest codes outside it and 137 is the back
// digit 9. The byte 0xC9 as a signed char is -55, which must not become a negative table index.
TEST_F(LookTest, GlyphsOutsideTheMapAndSignedLettersAreGlyphZero) {
  EXPECT_EQ(Look_GlyphOf(31), 0);
  EXPECT_EQ(Look_GlyphOf(138), 0);
  EXPECT_EQ(Look_GlyphOf(static_cast<signed char>('\xC9')), 0);
  EXPECT_NE(Look_GlyphOf('A'), 0);
  EXPECT_NE(Look_GlyphOf(137), 0);
}

// One record worked through the composer table by hand (style 0,
// right-handed): skin "C", glove "B", size "B", batting gloves "R", glove
// style "B", no elbow pad, no high tops, no mask, undershirt "X", socks
// "B", wristbands "R", no shin guard.
TEST_F(LookTest, RolesEnableTheComposersParts) {
  i32 team, variant;
  ASSERT_TRUE(FindRow([](const UniformVariant&, i32 style) { return style == 0; }, &team, &variant));
  Rec rec("", "5");
  rec.Set(PR_LOOK_SKIN_TONE, 'C').Set(PR_LOOK_GLOVE, 'B').Set(PR_LOOK_SIZE, 'B').Set(PR_LOOK_BATTING_GLOVES, 'R');
  rec.Set(PR_LOOK_GLOVE_STYLE, 'B').Set(PR_LOOK_ELBOW, 'N').Set(PR_LOOK_HIGH_TOPS, 'N').Set(PR_LOOK_MASK, 'N');
  rec.Set(PR_LOOK_UNDERSHIRT, 'X').Set(PR_LOOK_SOCKS, 'B').Set(PR_LOOK_WRISTBANDS, 'R').Set(PR_LOOK_SHIN_GUARD, 'X');
  // Parts shared by the fielding, batting and running cases below. Wristbands "R" with size "B"
  // show here as plain part 63 on one wrist and 97, two steps above plain 95, on the other.
  const std::set<i32> base = {0, 2, 9, 38, 52, 15, 25, 139, 58, 90, 61, 93, 97, 63, 159, 160};
  // Takes its set by value, so adding the base parts leaves the caller's set alone.
  auto with = [&](std::set<i32> extra) {
    extra.insert(base.begin(), base.end());
    return extra;
  };
  // Written out in full because the catcher lacks seven base parts: 2, 9, 15, 25, 38, 52 and 160.
  const std::set<i32> catcher = {0, 158, 13, 23, 32, 40, 54, 128, 80, 100, 139, 58, 90, 61, 93, 97, 63, 159, 161};
  // Role 14 differs from the catcher by one part, with 123 in place of 128.
  std::set<i32> noMask = catcher;
  noMask.erase(128);
  noMask.insert(123);
  struct Case {
    i32 role;
    std::set<i32> parts;
  };
  const Case cases[] = {
      {4, with({70, 100, 123})},
      {0, with({70, 100, 123})},
      {2, with({85, 100, 123})},
      {1, catcher},
      {14, noMask},
      {9, with({121, 68, 124, 42})},
      {11, with({68, 100, 124})},
      {-1, {0, 2, 9, 123, 38, 52, 14, 24, 139, 58, 90, 61, 93, 95, 63, 68, 100}},
      {13, {0, 2, 9, 123, 38, 52, 14, 24, 139, 58, 90, 61, 93, 95, 63, 68, 100}},
  };
  for (const Case& c : cases) {
    Build(rec, c.role, team, variant);
    // Comparing whole sets also fails on an extra part, such as one kept from the role built just
    // before.
    EXPECT_EQ(BodyParts(), c.parts) << "role " << c.role;
    EXPECT_EQ(look_.enabledList[0], 0) << "part 0 always";
  }
  Build(rec, 9, team, variant);
  EXPECT_EQ(look_.cellOffsets[LOOK_PART_SKIN][0], 51) << "tone C: 255 x 0.1 x 2";
}

// The same record is built left-handed and then right-handed. Glove "C" gives part 103 for the
// left-hander and 71 for the right-hander, and the second build must drop the first one's part.
TEST_F(LookTest, ALeftHandedFielderUsesThePartnerLists) {
  i32 team, variant;
  ASSERT_TRUE(FindRow([](const UniformVariant&, i32 style) { return style == 0; }, &team, &variant));
  Rec rec("", "5");
  rec.Set(PR_LOOK_GLOVE, 'C').Set(PR_LOOK_SOCKS, 'A').Set(PR_LOOK_UNDERSHIRT, 'X').Set(PR_LOOK_WRISTBANDS, 'N');
  Build(rec, 6, team, variant, 1);
  EXPECT_EQ(Look_GetPartList(1)->parts[0], 24) << "L1 holds L2's list";
  EXPECT_EQ(Look_GetPartList(14)->parts[0], 68) << "L14 holds L10's list";
  EXPECT_TRUE(On(103)) << "the glove from L14's parts";
  EXPECT_FALSE(On(71));
  EXPECT_TRUE(On(68)) << "L14[0]";
  EXPECT_EQ(Look_GetPartList(15)->parts[0], 125);
  Build(rec, 6, team, variant, 0);
  EXPECT_TRUE(On(71));
  EXPECT_FALSE(On(103));
}

// With undershirt "X", sizes A, B and C move a banded wrist 1, 2 or 3 parts up from plain 63 or
// 95, so size "C" on both wrists gives 66 and 98. "L" moves just the first wrist and leaves the
// other on 95, while "N" shows no band at all. Undershirt "C" uses fixed entries whatever the
// size.
TEST_F(LookTest, SizeStepWithBothWristsTakesTheSizeAndNoPlainBands) {
  i32 team, variant;
  ASSERT_TRUE(FindRow([](const UniformVariant&, i32 style) { return style == 0; }, &team, &variant));
  struct Case {
    char undershirt, wrists, size;
    std::vector<i32> on, off;
  };
  const Case cases[] = {
      {'X', 'B', 'C', {66, 98}, {63, 95}},
      {'Q', 'B', 'C', {66, 98, 139}, {63, 95}},  // an unknown letter takes the X branch
      {'X', 'X', 'A', {63, 95}, {64, 96}},
      {'X', 'L', 'Z', {66, 95}, {63, 98}},      // size held to 3
      {'X', 'N', 'B', {}, {63, 64, 95, 96}},
      {'C', 'B', 'A', {67, 99, 60}, {64, 96, 58}},  // L9[4], L13[4], L7[2]; no size step
  };
  for (const Case& c : cases) {
    Rec rec("", "5");
    rec.Set(PR_LOOK_UNDERSHIRT, c.undershirt).Set(PR_LOOK_WRISTBANDS, c.wrists).Set(PR_LOOK_SIZE, c.size);
    Build(rec, 4, team, variant);
    for (i32 p : c.on) EXPECT_TRUE(On(p)) << c.undershirt << c.wrists << c.size << " part " << p;
    for (i32 p : c.off) EXPECT_FALSE(On(p)) << c.undershirt << c.wrists << c.size << " part " << p;
  }
}

TEST_F(LookTest, SkinToneAGivesCellOneAndAPairOfNeitherSideLeavesTheLookReset) {
  i32 team, variant;
  ASSERT_TRUE(FindRow([](const UniformVariant&, i32 style) { return style == 0; }, &team, &variant));
  Rec rec("", "5");
  rec.Set(PR_LOOK_SKIN_TONE, 'A');
  Build(rec, 9, team, variant);
  EXPECT_EQ(look_.cellOffsets[LOOK_PART_SKIN][0], 1);
  EXPECT_EQ(look_.side, 0);
  // The next variant matches neither registered pair, so the build stops after resetting and one
  // part stays enabled.
  Look_Build(&look_, nullptr, &rec.r, 9, team, (variant + 1) % LOOK_VARIANTS, 0);
  EXPECT_EQ(look_.enabledCount, 1);
  // This pair does match a registered side, but its team is one past the last row, so the build
  // has to reject it before reading the uniform tables.
  Look_SetTeamPair(1, LOOK_TEAMS, 0);
  Look_Build(&look_, nullptr, &rec.r, 9, LOOK_TEAMS, 0, 0);
  EXPECT_EQ(look_.enabledCount, 1) << "a team index past the rows";
  Look_SetTeamPair(1, -1, -1);
}

// Applying a look lends the shared textures the rasters of its own skin and uniform set, and
// restoring gives them back. The original rasters are noted first so that each step can be
// compared with them.
TEST_F(LookTest, TextureSwapAndRestore) {
  auto make = [](const char* name) {
    KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_NORMAL));
    Kit_TextureSetName(t, name);
    return t;
  };
  KitTexture* shared[LOOK_SHARED_TEXTURES];
  KitRaster* own[LOOK_SHARED_TEXTURES];
  for (i32 i = 0; i < LOOK_SHARED_TEXTURES; ++i) {
    shared[i] = make("shared");
    own[i] = Kit_TextureGetRaster(shared[i]);
    Look_SetSharedTexture(i, shared[i]);
  }
  KitTexture* jersey = make("jersey_hcgh");
  KitTexture* pants = make("pants_hcgh");
  Look_SetUniformTexture(1, 7, jersey);
  Look_SetUniformTexture(1, 8, pants);
  KitTexture* head = make("headskin");
  PlayerLook look;
  Look_Construct(&look);
  // Side 1 selects the textures registered under set 1 above.
  look.side = 1;
  look.skinTexture = head;
  Look_EnablePart(&look, 42);
  Look_SetCell(&look, 42, 9, 3);
  Look_RefreshPartList(&look);
  Look_ApplyTextures(&look);
  EXPECT_EQ(Kit_TextureGetRaster(shared[0]), Kit_TextureGetRaster(head));
  EXPECT_EQ(Kit_TextureGetRaster(shared[7]), Kit_TextureGetRaster(jersey));
  EXPECT_EQ(Kit_TextureGetRaster(shared[8]), Kit_TextureGetRaster(pants));
  EXPECT_EQ(Kit_TextureGetRaster(shared[3]), own[3]) << "no hat in the set: left as it was";
  EXPECT_EQ(Kit_TextureGetRaster(shared[11]), own[11]) << "hair is never swapped";
  u32 filterCount = 0;
  const u8* filter = PushBuf_GetMaterialFilter(&filterCount);
  // Two parts are expected although one was enabled here, because the constructed look already
  // shows one.
  ASSERT_EQ(filterCount, 2u);
  EXPECT_EQ(std::memcmp(filter, look.enabledList, 2), 0);
  // The pushed look is an address inside this look and not a copy, so the look has to outlive its
  // use for drawing.
  EXPECT_EQ(PushBuf_GetLook(), &look.cellOffsets[0][0]);
  f32 cell[2];
  EXPECT_EQ(Look_GetPartCell(42, cell), 1);
  EXPECT_EQ(cell[0], 9.0f);
  EXPECT_EQ(cell[1], 3.0f);
  EXPECT_EQ(Look_GetPartCell(43, cell), 0) << "a part the look does not show";
  look.skinTexture = nullptr;
  // This second apply comes without a restore in between. Slot 0 must return to its own raster,
  // which would fail if the call had saved the borrowed head raster as the original.
  Look_ApplyTextures(&look);
  EXPECT_EQ(Kit_TextureGetRaster(shared[0]), own[0]) << "no skin texture: the saved raster";
  Look_RestoreTextures();
  for (i32 i = 0; i < LOOK_SHARED_TEXTURES; ++i) EXPECT_EQ(Kit_TextureGetRaster(shared[i]), own[i]) << i;
  // The look is a local variable, so destroying it must also clear the filter and cell pointers
  // that still refer to it.
  Look_Destroy(&look, 0);
  EXPECT_EQ(PushBuf_GetMaterialFilter(&filterCount), nullptr);
  EXPECT_EQ(filterCount, 0u);
  EXPECT_EQ(PushBuf_GetLook(), nullptr);
  Look_SetUniformTexture(1, 7, nullptr);
  Look_SetUniformTexture(1, 8, nullptr);
  for (i32 i = 0; i < LOOK_SHARED_TEXTURES; ++i) {
    // Each slot is cleared before its texture is destroyed, so no registered pointer is left to a
    // freed texture.
    Look_SetSharedTexture(i, nullptr);
    Kit_TextureDestroy(shared[i]);
  }
  for (KitTexture* t : {jersey, pants, head}) Kit_TextureDestroy(t);
}

// The flag chooses between parts 7 and 8, while part 1 stays on. Building twice into one look
// shows that the first choice is cleared, and the count of three would reveal a leftover.
TEST_F(LookTest, UmpireParts) {
  Look_BuildUmpire(&look_, 1);
  EXPECT_TRUE(On(1) && On(7) && !On(8));
  Look_BuildUmpire(&look_, 0);
  EXPECT_TRUE(On(1) && On(8) && !On(7));
  EXPECT_EQ(look_.enabledCount, 3);
}

}  // namespace
