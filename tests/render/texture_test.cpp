// The texture plugin's chunk and native raster records, reading textures
// along the image path, the DDS reader and the palette conversions.
#include <gtest/gtest.h>

#include "texture_support.h"

namespace {

using texture_support::Files;
using texture_support::Opened;
using texture_support::TextureTest;

// Copies the stream's memory into a vector, since the callers go on comparing the bytes after they
// have closed the stream. Call it before Kit_StreamClose.
std::vector<u8> Written(KitStream* s) {
  u32 size;
  const u8* b = Kit_StreamGetMemory(s, &size);
  return std::vector<u8>(b, b + size);
}

// The caller has to destroy the texture, because TearDown expects no kit object to be left alive.
// The 8 by 8 raster is 32-bit and uncompressed, so its written plugin chunk is the short form of
// 12 bytes.
KitTexture* PlainTexture() {
  KitRaster* r = Kit_RasterCreate(8, 8, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);
  return Kit_TextureCreate(r);
}

// ---------------------------------------------------------------------------
// The plugin chunk
// ---------------------------------------------------------------------------

TEST_F(TextureTest, ChunkVersionsAndSizes) {
  struct Case {
    std::vector<u32> words;
    // The expected data word and flags are compared only when ok is true. In a refused row they
    // are placeholders, and the check there is that the flags set beforehand survive.
    u32 dataWord;
    u16 flags;
    bool ok;
  };
  const Case kCases[] = {
      // words of the chunk                     data word  flags  read
      {{0},                                      0,         0,     true},   // version 0, plain: 4 bytes, flags 0
      {{0x80000001, 0, 0x12345},                 0,         0x2345, true},  // version 1 always has flags
      {{0x80000000, 0, 7},                       0,         0,     true},   // marker, version 0, data 0: no flags word
      {{0x80000002, 0, 0},                       0,         0,     false},  // version 2 refused
      {{0x80000001, 0},                          0,         0,     false},  // flags word cut off
      {{0x80000001, 0x60000, 0, 64, 64},         0,         0,     false},  // compressed header cut off
  };
  for (const Case& c : kCases) {
    KitTexture* t = PlainTexture();
    std::vector<u8> bytes;
    // Appends each word in little-endian order, so a row of three words makes a chunk of 12 bytes.
    // The two rows that are cut off are simply short, and the length handed to the reader ends
    // exactly where the words do.
    for (u32 w : c.words) {
      bytes.resize(bytes.size() + 4);
      WriteLE32(&bytes[bytes.size() - 4], w);
    }
    KitStream s;
    Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
    TexPluginData* d = TexPlugin_GetData(t);
    // A value that no row expects. A successful read has to replace it, even when the new flags
    // are 0, and a refused read has to leave it. The second row also shows that only the low 16
    // bits of the flags word are kept: 0x12345 reads as 0x2345.
    d->flags = 0x99;
    const bool ok = TexPlugin_ReadData(&s, t, static_cast<u32>(bytes.size())) != nullptr;
    EXPECT_EQ(ok, c.ok) << c.words.size() << " words";
    if (ok) {
      EXPECT_EQ(d->dataWord, c.dataWord);
      EXPECT_EQ(d->flags, c.flags);
    } else {
      EXPECT_EQ(d->flags, 0x99) << "a refusal changes nothing";
    }
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, WrittenChunkSizes) {
  KitTexture* plain = PlainTexture();
  // Three words of four bytes: the version with its marker bit, the data word and the flags. The
  // size announced by TexPlugin_DataSize has to equal the bytes TexPlugin_WriteData then writes,
  // which is why both are checked against 12.
  EXPECT_EQ(TexPlugin_DataSize(plain), 12);
  KitStream* s = Kit_StreamOpenMemoryWrite();
  ASSERT_NE(TexPlugin_WriteData(s, plain), nullptr);
  std::vector<u8> b = Written(s);
  ASSERT_EQ(b.size(), 12u);
  EXPECT_EQ(ReadLE32(&b[0]), 0x80000001u);
  Kit_StreamClose(s);
  Kit_TextureDestroy(plain);

  std::vector<u8> p = Payload("texture t 32 32 kvq4\n  checker 4 255 0 0 255 0 0 255 255\n");
  KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
  ASSERT_NE(t, nullptr);
  const TexPluginData* d = TexPlugin_GetData(t);
  // The chunk of a compressed texture is a fixed part of 48 bytes followed by the raster records
  // of the slots in use. Empty slots add nothing, so the sum skips null rasters. Both the
  // announced size and the written length must match this sum.
  u32 records = 0;
  for (KitRaster* r : d->slot)
    if (r) records += Tex_RasterStreamSize(r);
  EXPECT_EQ(TexPlugin_DataSize(t), static_cast<i32>(48 + records));
  s = Kit_StreamOpenMemoryWrite();
  ASSERT_NE(TexPlugin_WriteData(s, t), nullptr);
  b = Written(s);
  EXPECT_EQ(b.size(), 48 + records);
  Kit_StreamClose(s);

  // Read back into a fresh texture: the same record but a new number.
  KitTexture* back = PlainTexture();
  KitStream in;
  Kit_StreamInitMemory(&in, b.data(), static_cast<u32>(b.size()));
  // Taken before the read, because reading a chunk gives the texture the counter's current number
  // and moves the counter on. Peeked afterwards, it would be the number of the next texture.
  const u16 next = TexPlugin_PeekStreamCounter();
  ASSERT_NE(TexPlugin_ReadData(&in, back, static_cast<u32>(b.size())), nullptr);
  const TexPluginData* e = TexPlugin_GetData(back);
  EXPECT_EQ(e->dataWord, d->dataWord);
  EXPECT_EQ(e->flags, d->flags);
  EXPECT_EQ(e->width, 32);
  // The height is kept as a power of two: 2 to the 5th is 32, the side given in the recipe.
  EXPECT_EQ(e->log2Height, 5);
  EXPECT_EQ(e->textureNumber, next);
  for (int k = 0; k < 4; ++k) {
    // The same slots have to be filled and the same ones empty. The ASSERT stops the test on a
    // mismatch, so after the empty slots are skipped both rasters can be locked. The byte
    // comparison covers level 0 of each slot.
    ASSERT_EQ(e->slot[k] != nullptr, d->slot[k] != nullptr);
    if (!d->slot[k]) continue;
    EXPECT_EQ(Kit_RasterGetFormat(e->slot[k]), Kit_RasterGetFormat(d->slot[k]));
    const u8* a = Kit_RasterLock(d->slot[k], 0, KIT_LOCK_READ);
    const u8* c = Kit_RasterLock(e->slot[k], 0, KIT_LOCK_READ);
    const u32 n = Kit_RasterGetLevelSize(d->slot[k], 0);
    EXPECT_EQ(std::vector<u8>(a, a + n), std::vector<u8>(c, c + n)) << "slot " << k + 1;
    Kit_RasterUnlock(d->slot[k]);
    Kit_RasterUnlock(e->slot[k]);
  }
  Kit_TextureDestroy(back);
  Kit_TextureDestroy(t);
}

TEST_F(TextureTest, StreamCounterWrapsAt512) {
  // The shortest chunk that reads: one zero word, meaning version 0 with no flags. Reading it
  // still takes a number from the counter, which is all this test needs.
  const u8 chunk[4] = {0, 0, 0, 0};
  std::vector<u16> numbers;
  for (int i = 0; i < 513; ++i) {
    KitTexture* t = PlainTexture();
    KitStream s;
    Kit_StreamInitMemory(&s, chunk, 4);
    ASSERT_NE(TexPlugin_ReadData(&s, t, 4), nullptr);
    numbers.push_back(TexPlugin_GetData(t)->textureNumber);
    Kit_TextureDestroy(t);
  }
  // Somewhere in 513 readings the counter passes 511 and goes to 0.
  int wraps = 0;
  // The counter's starting value depends on what was read before, so neighbours are compared
  // instead of fixed numbers. With 512 values, 513 readings make 512 steps, one full turn, and the
  // step from 511 to 0 is met exactly once. Starting at 5, the numbers run 5 to 511 and then 0 to
  // 5. The loop begins at 1 so that a first reading of 0 is not taken for a wrap.
  for (size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] == 0) {
      EXPECT_EQ(numbers[i - 1], 511);
      ++wraps;
    } else {
      EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
    }
  }
  EXPECT_EQ(wraps, 1);
}

// ---------------------------------------------------------------------------
// Native raster records
// ---------------------------------------------------------------------------

// A raster of the record version: 2 keeps a transfer list, 1 is an 8-bit
// raster marked for the version-1 palette layout, 0 neither.
KitRaster* RasterOfVersion(int version) {
  KitRaster* r = Kit_RasterCreate(16, 8, 0,
                                  KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888 |
                                      KIT_RASTER_FORMAT_MIPMAP | (version == 2 ? 0 : KIT_RASTER_NO_TRANSFER_LIST));
  // The pattern depends on the level as well as the byte, so levels written in the wrong order
  // would show: byte 3 is 21 in level 0 and 22 in level 1. Values wrap at 256.
  for (int l = 0; l < Kit_RasterGetNumLevels(r); ++l) {
    u8* p = Kit_RasterLock(r, l, KIT_LOCK_WRITE);
    for (u32 i = 0; i < Kit_RasterGetLevelSize(r, l); ++i) p[i] = static_cast<u8>(i * 7 + l);
    Kit_RasterUnlock(r);
  }
  u8* pal = Kit_RasterLockPalette(r, KIT_LOCK_WRITE);
  // 256 palette entries of four bytes each, which is where the 1024 comes from. The refusal test
  // relies on this size when it asks for 1025 palette bytes.
  for (u32 i = 0; i < 1024; ++i) pal[i] = static_cast<u8>(i);
  Kit_RasterUnlockPalette(r);
  // Distinct values for the console fields, so that a record which drops or exchanges one is
  // noticed. The first needs more than 32 bits, so keeping just its low half would fail the round
  // trip.
  KitRasterConsole* c = Kit_RasterGetConsole(r);
  c->tex0 = 0x123456789ull;
  c->paletteOffset = 12;
  c->miptbp1 = 0xABCDEFull;
  c->miptbp2 = 0x13579Bull;
  c->k = 0x7F;
  if (version == 1) c->paletteLayoutV1 = 1;
  return r;
}

// Writes the raster and returns the whole record including its leading chunk header, so the
// record's own fields begin at byte 16 of the result. The raster stays with the caller.
std::vector<u8> RecordBytes(KitRaster* r) {
  KitStream* s = Kit_StreamOpenMemoryWrite();
  EXPECT_NE(Tex_WriteRaster(s, r), nullptr);
  std::vector<u8> b = Written(s);
  Kit_StreamClose(s);
  return b;
}

TEST_F(TextureTest, NativeRecordsOfEachVersionRoundTrip) {
  for (int version = 0; version <= 2; ++version) {
    KitRaster* r = RasterOfVersion(version);
    std::vector<u8> b = RecordBytes(r);
    EXPECT_EQ(b.size(), Tex_RasterStreamSize(r));
    // The version is a 16-bit field 14 bytes into the record, so it lies at byte 30 of the written
    // stream. The writer derives it from the raster's state, as RasterOfVersion never stores a
    // version number.
    EXPECT_EQ(ReadLE16(&b[16 + 14]), version);
    KitStream s;
    Kit_StreamInitMemory(&s, b.data(), static_cast<u32>(b.size()));
    KitRaster* back = Tex_ReadRaster(&s, static_cast<u32>(b.size()));
    ASSERT_NE(back, nullptr) << "version " << version;
    // The reader has to stop exactly at the end of the record, because in a plugin chunk the
    // records of several slots follow one another and the next read starts where this one ended.
    EXPECT_EQ(Kit_StreamTell(&s), b.size());
    // Writing the raster that was read must give the same bytes again. This covers the pixels of
    // all levels, the palette and the fields that are not compared one by one below.
    EXPECT_EQ(RecordBytes(back), b) << "version " << version;
    const KitRasterConsole* c = Kit_RasterGetConsole(back);
    EXPECT_EQ(c->tex0, 0x123456789ull);
    EXPECT_EQ(c->k, 0x7F);
    EXPECT_EQ(c->hasTransferList, version == 2);
    EXPECT_EQ(c->paletteLayoutV1, version == 1);
    Kit_RasterDestroy(back);
    Kit_RasterDestroy(r);
  }
}

TEST_F(TextureTest, NativeRecordRefusals) {
  struct Case {
    const char* what;
    // Counted from the start of what RecordBytes returns, chunk header included. The value
    // replaces the field there, except in the two rows whose new value depends on the length
    // already written.
    u32 offset;  // into the written bytes
    u32 value;
    int width;   // 4 or 2 bytes
  };
  const u32 rec = 16;               // the record after its chunk header
  const u32 dataHeader = 16 + 64;   // the data chunk's header
  const Case kCases[] = {
      {"chunk version below 0x34000", 8, 0x33FFF, 4},
      {"chunk version above 0x36003", 8, 0x36004, 4},
      {"data chunk version", dataHeader + 8, 0x20000, 4},
      {"record version 3", rec + 14, 3, 2},
      {"width 0", rec + 0, 0, 4},
      {"width 4097", rec + 0, 4097, 4},
      {"depth the format does not have", rec + 8, 16, 4},
      {"format the kit refuses", rec + 12, 0x0F04, 2},
      {"not a texture raster", rec + 12, 0x2502, 2},
      {"pixel bytes one short", rec + 48, 0, 4},
      {"palette bytes one more", rec + 52, 1025, 4},
      {"data chunk longer than its record", dataHeader + 4, 0, 4},
      {"struct chunk of another type", 0, 2, 4},
  };
  for (const Case& c : kCases) {
    // A fresh record for each row, so that a refusal can come only from the one field changed in
    // it.
    KitRaster* r = RasterOfVersion(0);
    std::vector<u8> b = RecordBytes(r);
    Kit_RasterDestroy(r);
    // These two rows adjust the written length by one instead of using the table's value, which is
    // a filler 0 for them. The longer data chunk also gets a real extra byte, so it is refused for
    // disagreeing with its record and not for running out of data.
    if (std::string(c.what) == "pixel bytes one short") WriteLE32(&b[c.offset], ReadLE32(&b[c.offset]) - 1);
    else if (std::string(c.what) == "data chunk longer than its record")
      WriteLE32(&b[c.offset], ReadLE32(&b[c.offset]) + 1), b.push_back(0);
    else if (c.width == 4) WriteLE32(&b[c.offset], c.value);
    else WriteLE16(&b[c.offset], static_cast<u16>(c.value));
    KitStream s;
    Kit_StreamInitMemory(&s, b.data(), static_cast<u32>(b.size()));
    EXPECT_EQ(Tex_ReadRaster(&s, static_cast<u32>(b.size())), nullptr) << c.what;
  }
  // A record cut anywhere is refused.
  KitRaster* r = RasterOfVersion(2);
  std::vector<u8> b = RecordBytes(r);
  Kit_RasterDestroy(r);
  // The cuts fall before the record starts (8), inside its 64 bytes (40), where the data chunk's
  // header would begin (80), shortly after that (100), and one byte before the end.
  for (u32 cut : {8u, 40u, 80u, 100u, static_cast<u32>(b.size() - 1)}) {
    KitStream s;
    Kit_StreamInitMemory(&s, b.data(), cut);
    EXPECT_EQ(Tex_ReadRaster(&s, cut), nullptr) << "cut at " << cut;
  }
}

TEST_F(TextureTest, ARefusedSlotLeavesTheTextureUnchanged) {
  std::vector<u8> p = Payload("texture t 16 16 kvq4\n  checker 2 255 255 255 255 0 0 0 255\n");
  KitTexture* t = Kvq_Decode("t", p.data(), static_cast<u32>(p.size()));
  ASSERT_NE(t, nullptr);
  KitStream* s = Kit_StreamOpenMemoryWrite();
  ASSERT_NE(TexPlugin_WriteData(s, t), nullptr);
  std::vector<u8> b = Written(s);
  Kit_StreamClose(s);
  Kit_TextureDestroy(t);
  // The last slot's data chunk cut short.
  b.resize(b.size() - 1);
  KitTexture* back = PlainTexture();
  // A marker to recognise an untouched texture. The damage is at the very end of the chunk, so the
  // header and any earlier records read well before the failure, yet neither the flags nor a slot
  // may have been changed by then.
  TexPlugin_GetData(back)->flags = 0x55;
  KitStream in;
  Kit_StreamInitMemory(&in, b.data(), static_cast<u32>(b.size()));
  EXPECT_EQ(TexPlugin_ReadData(&in, back, static_cast<u32>(b.size())), nullptr);
  EXPECT_EQ(TexPlugin_GetData(back)->flags, 0x55);
  for (KitRaster* r : TexPlugin_GetData(back)->slot) EXPECT_EQ(r, nullptr);
  Kit_TextureDestroy(back);
}

TEST_F(TextureTest, DictionaryWithCompressedTexturesRoundTrips) {
  std::vector<TexRecipe> recipes;
  std::string error;
  ASSERT_TRUE(TexBuild_ParseRecipes("texture a 8 8 kvq2\n  checker 8 200 0 0 255 0 0 200 255\n"
                                    "texture b 16 16 pal8 mip\n  gradient 0 0 0 255 255 255 255 255 h\n"
                                    "texture c 32 32 kvq4\n  checker 4 0 90 0 255 250 250 250 255\n",
                                    ".", &recipes, &error))
      << error;
  std::vector<u8> bytes;
  ASSERT_TRUE(TexBuild_Dictionary(recipes, &bytes, &error)) << error;
  // Reads the dictionary back through the stream, so the plugin chunks and raster records pass
  // through the kit's own chunk reading and not through direct calls as in the tests above.
  KitTexDictionary* dict = texture_support::ReadTexDict(bytes);
  ASSERT_NE(dict, nullptr);
  const TexPluginData* a = TexPlugin_GetData(Kit_TexDictFindTexture(dict, "a"));
  // The kind sits in some bits of the data word, hence the mask. The uncompressed texture b has a
  // data word of 0, which is how the two sorts are told apart here.
  EXPECT_EQ(a->dataWord & KVQ_KIND_MASK, KVQ_KIND_TWO);
  EXPECT_EQ(a->flags & 0x1F, 0x1F);
  EXPECT_NE(a->slot[3], nullptr);
  EXPECT_EQ(TexPlugin_GetData(Kit_TexDictFindTexture(dict, "b"))->dataWord, 0u);
  // A compressed texture whose small levels are mipmapped: every transfer
  // of its rasters is in the upload table.
  KitTexture* c = Kit_TexDictFindTexture(dict, "c");
  ASSERT_NE(c, nullptr);
  EXPECT_GT(Kit_RasterGetNumLevels(Kit_TextureGetRaster(c)), 1);
  EXPECT_EQ(TexPlugin_GetData(c)->ownUploadCount, 2);
  EXPECT_GE(TexPlugin_GetData(c)->uploadCount, 5);
  // The textures found by name belong to the dictionary and are not destroyed singly. Destroying
  // the dictionary has to free them all, or TearDown counts live objects.
  Kit_TexDictDestroy(dict);
}

// ---------------------------------------------------------------------------
// The image path
// ---------------------------------------------------------------------------

std::vector<u8> KvqFile() {
  std::vector<u8> p;
  KvqEncoded e;
  std::string error;
  TexImage im;
  // A flat grey picture of 8 by 8 pixels at four bytes each, hence the 256. Its contents do not
  // matter: the path tests need just a file that reads successfully.
  im.width = im.height = 8;
  im.rgba.assign(256, 128);
  KvqOptions o;
  EXPECT_TRUE(TexBuild_EncodeKvq(im, o, &e, &error));
  return TexBuild_KvqFile(e.payload, 8, 8);
}

std::vector<u8> Dxt1File() {
  // Starts from a file that reads and changes nothing but the pixel format code, so the refusal of
  // the result is due to that code. In the search test it stands for a file that opens but yields
  // no texture.
  std::vector<u8> f = KvqFile();
  WriteLE32(&f[4 + DDS_OFF_PF_FOURCC], 0x31545844);  // "DXT1"
  return f;
}

// Joins the expected paths in the form Tex_GetTriedPaths returns them, each followed by a newline.
// An empty list gives an empty string.
std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

// A picture with "tiles" becomes its tiles, named in rows from the
// top-left, each holding its part of the picture; a quad fills its inside.
TEST_F(TextureTest, APictureIsCutIntoNamedTiles) {
  std::vector<TexRecipe> recipes;
  std::string error;
  ASSERT_TRUE(TexBuild_ParseRecipes("texture pic 24 16 8888 tiles 8 8\n"
                                    "  fill 0 0 0 255\n"
                                    "  rect 8 0 8 8 255 0 0 255\n"
                                    "  quad 16 8 23 8 23 15 16 15 0 0 255 255\n"
                                    "texture after 4 4 8888\n",
                                    ".", &recipes, &error))
      << error;
  // The 24 by 16 picture gives three columns and two rows of 8 by 8 tiles, so six recipes, and the
  // untiled texture after it is the seventh.
  ASSERT_EQ(recipes.size(), 7u);
  const char* names[] = {"pic_01", "pic_02", "pic_03", "pic_04", "pic_05", "pic_06", "after"};
  for (size_t i = 0; i < recipes.size(); ++i) EXPECT_EQ(recipes[i].name, names[i]);
  // Reads the four bytes of one pixel of a tile; pixel 7, 7 of an 8 wide tile starts at byte 252.
  // The lambda refers to the recipes vector itself, so after the second parse it reads the
  // quarters.
  auto pixel = [&](size_t tile, u32 x, u32 y) {
    const TexImage& im = recipes[tile].image;
    return std::vector<u8>(im.rgba.begin() + (y * im.width + x) * 4, im.rgba.begin() + (y * im.width + x) * 4 + 4);
  };
  EXPECT_EQ(recipes[1].image.width, 8u);
  EXPECT_EQ(pixel(1, 0, 0), (std::vector<u8>{255, 0, 0, 255}));   // the red rectangle is the second tile
  EXPECT_EQ(pixel(0, 7, 7), (std::vector<u8>{0, 0, 0, 255}));
  EXPECT_EQ(pixel(5, 3, 3), (std::vector<u8>{0, 0, 255, 255}));   // the quad is the last tile's
  // Tile 4 is the middle of the lower row, so its pixel 7, 7 is pixel 15, 15 of the picture,
  // directly left of the quad's edge at 16. It has to stay black, which shows that the quad does
  // not spill over.
  EXPECT_EQ(pixel(4, 7, 7), (std::vector<u8>{0, 0, 0, 255}));
  // "quarters": the four quarters NAME1 ... NAME4 in the same order.
  ASSERT_TRUE(TexBuild_ParseRecipes("texture q 8 8 8888 quarters\n"
                                    "  fill 0 0 0 255\n"
                                    "  rect 4 4 4 4 0 255 0 255\n",
                                    ".", &recipes, &error))
      << error;
  // Four, not eleven: a parse replaces what the vector held before.
  ASSERT_EQ(recipes.size(), 4u);
  const char* quarterNames[] = {"q1", "q2", "q3", "q4"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(recipes[i].name, quarterNames[i]);
    EXPECT_EQ(recipes[i].image.width, 4u);
    EXPECT_EQ(pixel(i, 0, 0), (std::vector<u8>{0, static_cast<u8>(i == 3 ? 255 : 0), 0, 255})) << i;
  }
  EXPECT_FALSE(TexBuild_ParseRecipes("texture q 7 8 8888 quarters\n", ".", &recipes, &error));
  // Tiles that do not divide the picture, and names too long for a tile.
  EXPECT_FALSE(TexBuild_ParseRecipes("texture p 24 16 8888 tiles 7 8\n", ".", &recipes, &error));
  // The picture divides evenly here, so the name alone is at fault: its 29 characters and a suffix
  // such as _01 make 32.
  EXPECT_FALSE(TexBuild_ParseRecipes("texture abcdefghijklmnopqrstuvwxyz123 16 16 8888 tiles 8 8\n", ".", &recipes,
                                     &error));
}

TEST_F(TextureTest, ImagePathSearchOrder) {
  struct Case {
    const char* path;
    const char* name;
    // The first letter picks the contents and the rest is the path: "Kb/x.kvq" puts a readable
    // file at b/x.kvq. These paths use slashes, as the disc is keyed by them, while the tried
    // paths keep their backslashes.
    std::vector<std::string> files;  // present on the disc ("K" kvq, "D" DXT1)
    std::vector<std::string> tried;
    const char* found;               // file read, "" none
    const char* textureName;
  };
  const Case kCases[] = {
      {"a\\;b\\", "x", {}, {"a\\x.kvq", "a\\x.dds", "b\\x.kvq", "b\\x.dds"}, "", ""},
      {"", "textures\\grass", {}, {"textures\\grass.kvq", "textures\\grass.dds", "textures\\grass"}, "", ""},
      {"", "textures\\grass", {"Ktextures/grass"}, {"textures\\grass.kvq", "textures\\grass.dds", "textures\\grass"},
       "textures/grass", "grass"},
      {"a\\;b\\", "x", {"Ka/x.kvq", "Da/x.dds"}, {"a\\x.kvq"}, "a/x.kvq", "x"},
      {"a\\;b\\", "x", {"Da/x.dds", "Kb/x.kvq"}, {"a\\x.kvq", "a\\x.dds", "b\\x.kvq"}, "b/x.kvq", "x"},
      {"host0:../../common\\", "lens", {"Kcommon/lens.kvq"}, {"common\\lens.kvq"}, "common/lens.kvq", "lens"},
      {"a\\;", "x", {}, {"a\\x.kvq", "a\\x.dds"}, "", ""},  // an empty remainder ends the walk
  };
  for (const Case& c : kCases) {
    Files().clear();
    Opened().clear();
    // The list of tried paths has to be empty when a case starts, or the lines of the case before
    // would head this one's.
    Tex_GetTriedPaths(1);
    for (const std::string& f : c.files) Files()[f.substr(1)] = f[0] == 'K' ? KvqFile() : Dxt1File();
    Kit_ImageSetPath(c.path);
    KitTexture* t = TextureReadByName(c.name, nullptr);
    std::vector<std::string> tried = c.tried;
    EXPECT_EQ(Tex_GetTriedPaths(1), Lines(tried)) << c.path << " " << c.name;
    EXPECT_EQ(t != nullptr, *c.found != 0) << c.path << " " << c.name;
    if (t) {
      // The search ends at the first file that yields a texture, so the file opened last is the
      // one read. In the case with a/x.dds and b/x.kvq, the first is opened, gives no texture, and
      // the walk goes on to b.
      EXPECT_EQ(Opened().back(), c.found);
      EXPECT_STREQ(Kit_TextureGetName(t), c.textureName);
      Kit_TextureDestroy(t);
    }
  }
}

TEST_F(TextureTest, NamesThatLeaveTheImagePathAreRefused) {
  Files()["secret.kvq"] = KvqFile();
  for (const char* path : {"", "a\\"}) {
    Kit_ImageSetPath(path);
    for (const char* name : {"\\secret", "/secret", "c:\\secret", "C:secret", "..\\secret", "a\\..\\..\\secret",
                             "host0:secret", ""}) {
      Opened().clear();
      EXPECT_EQ(TextureReadByName(name, nullptr), nullptr) << name;
      // Refusing the name is not enough: it has to happen before anything is opened, so a null
      // result from a failed search would not pass.
      EXPECT_TRUE(Opened().empty()) << name;
    }
  }
}

TEST_F(TextureTest, Host0EntriesMapToTheDisc) {
  struct Case {
    const char* entry;
    const char* mapped;
  };
  // Only an entry beginning with host0: is changed. That prefix goes, and so do the upward steps
  // that follow it, with either kind of slash; the rest keeps its case and separators.
  const Case kCases[] = {
      {"host0:../../common\\", "common\\"},
      {"host0:../../common\\TEXTURES\\GENERAL\\", "common\\TEXTURES\\GENERAL\\"},
      {"host0:common\\", "common\\"},
      {"host0:..\\..\\x\\", "x\\"},
      {"plain\\", "plain\\"},
  };
  for (const Case& c : kCases) {
    char out[64];
    EXPECT_STREQ(Tex_MapImagePathEntry(c.entry, out, sizeof out), c.mapped) << c.entry;
  }
}

// ---------------------------------------------------------------------------
// DDS
// ---------------------------------------------------------------------------

std::vector<u8> DdsHeader(u32 w, u32 h, u32 pfFlags, u32 bits, u32 mipmaps) {
  // Builds the magic and header alone; the callers append pixels and then the palette. The offsets
  // count from the header, which follows the four magic bytes, hence the 4 added to each. Fields
  // not set here stay 0.
  std::vector<u8> f(4 + DDS_HEADER_SIZE, 0);
  WriteLE32(&f[0], DDS_MAGIC);
  WriteLE32(&f[4], DDS_HEADER_SIZE);
  WriteLE32(&f[4 + DDS_OFF_FLAGS], 0x1007);
  WriteLE32(&f[4 + DDS_OFF_WIDTH], w);
  WriteLE32(&f[4 + DDS_OFF_HEIGHT], h);
  WriteLE32(&f[4 + DDS_OFF_MIPMAPS], mipmaps);
  WriteLE32(&f[4 + DDS_OFF_PF], 32);
  WriteLE32(&f[4 + DDS_OFF_PF_FLAGS], pfFlags);
  WriteLE32(&f[4 + DDS_OFF_PF_BITS], bits);
  return f;
}

TEST_F(TextureTest, PaletteAlphaGivesTheTranslucentFlag) {
  struct Case {
    u32 pfFlags, bits, entries;
    int changed;   // entry whose alpha is not 255 (-1 none)
    u8 alpha;
    bool translucent;
  };
  const Case kCases[] = {
      {DDS_PF_PAL8, 8, 256, -1, 255, false},
      {DDS_PF_PAL8, 8, 256, 200, 254, true},
      {DDS_PF_PAL8, 8, 256, 1, 0, true},
      {DDS_PF_PAL4, 4, 16, -1, 255, false},
      {DDS_PF_PAL4, 4, 16, 15, 128, true},
  };
  for (const Case& c : kCases) {
    std::vector<u8> f = DdsHeader(8, 4, c.pfFlags, c.bits, 1);
    // Pixels come first and the palette after them: 32 bytes at 8 bits per pixel, 16 at 4 bits.
    // All indices are 0, so the entry whose alpha is changed is used by no pixel, and the flag
    // must come from the palette alone.
    f.resize(f.size() + 8 * 4 * c.bits / 8, 0);
    for (u32 i = 0; i < c.entries; ++i) {
      // Red holds the entry's own number, which lets the check on the converted palette see where
      // an entry came from.
      u8 e[4] = {static_cast<u8>(i), 0, 0, static_cast<u8>(static_cast<int>(i) == c.changed ? c.alpha : 255)};
      f.insert(f.end(), e, e + 4);
    }
    Files()["t.dds"] = f;
    KitTexture* t = Tex_ReadImageFile("t", "t.dds");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((TexPlugin_GetData(t)->flags & TEXFLAG_TRANSLUCENT) != 0, c.translucent) << c.changed;
    // The console palette: alpha halved, 256 entries in CSM1 order.
    const u8* pal = Kit_RasterLockPalette(Kit_TextureGetRaster(t), KIT_LOCK_READ);
    // The alpha of entry 0. Full alpha 255 becomes 0x80, not 0x7F, as the halving rounds up.
    EXPECT_EQ(pal[3], 0x80);
    if (c.entries == 256) EXPECT_EQ(pal[4 * 8], 16);  // entry 8 shows entry 16
    else EXPECT_EQ(pal[4 * 8], 8);                    // 16 entries keep their order
    Kit_RasterUnlockPalette(Kit_TextureGetRaster(t));
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, Rgb16PixelsBecome1555) {
  struct Case {
    u16 file, console;
  };
  const Case kCases[] = {
      {0x001F, 0x801F},  // red stays in bits 0-4
      {0x07C0, 0x83E0},  // green bits 6-10 -> 5-9
      {0x0020, 0x8000},  // bit 5 is dropped
      {0xF800, 0xFC00},  // blue bits 11-15 -> 10-14
      {0x0000, 0x8000},
  };
  // One row with a pixel per case, so the width of 5 has to grow with the table. The top bit is
  // set in all the results, even for a pixel of 0.
  std::vector<u8> f = DdsHeader(5, 1, DDS_PF_RGB, 16, 1);
  for (const Case& c : kCases) {
    f.push_back(static_cast<u8>(c.file));
    f.push_back(static_cast<u8>(c.file >> 8));
  }
  Files()["c.dds"] = f;
  KitTexture* t = Tex_ReadImageFile("c", "c.dds");
  ASSERT_NE(t, nullptr);
  const u8* px = Kit_RasterLock(Kit_TextureGetRaster(t), 0, KIT_LOCK_READ);
  for (size_t i = 0; i < std::size(kCases); ++i) EXPECT_EQ(ReadLE16(px + 2 * i), kCases[i].console) << i;
  Kit_RasterUnlock(Kit_TextureGetRaster(t));
  Kit_TextureDestroy(t);
}

// A palettised image keeps its index bytes whatever bit count its header
// gives (a 16 there once sent 8-bit indices through the 1555 conversion,
// writing twice the raster's bytes).
TEST_F(TextureTest, PalettisedPixelsIgnoreTheHeadersBitCount) {
  for (const u32 bits : {8u, 16u}) {
    std::vector<u8> f = DdsHeader(4, 4, DDS_PF_PAL8, bits, 1);
    // Sixteen different indices, from 1 to 46, so that a pixel moved or converted on the way would
    // show.
    for (u32 i = 0; i < 16; ++i) f.push_back(static_cast<u8>(3 * i + 1));
    f.resize(f.size() + 1024, 0);
    Files()["p.dds"] = f;
    KitTexture* t = Tex_ReadImageFile("p", "p.dds");
    ASSERT_NE(t, nullptr) << bits;
    KitRaster* r = Kit_TextureGetRaster(t);
    // A raster row may be longer than the four pixels shown, so the row length is taken from the
    // level's size over its four rows. Pixel 5 is then looked for at stride + 1.
    const u32 stride = static_cast<u32>(Kit_RasterGetLevelSize(r, 0)) / 4;
    const u8* px = Kit_RasterLock(r, 0, KIT_LOCK_READ);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(px[(i / 4) * stride + i % 4], 3 * i + 1) << bits << " " << i;
    Kit_RasterUnlock(r);
    Kit_TextureDestroy(t);
  }
}

TEST_F(TextureTest, DdsRefusals) {
  struct Case {
    const char* what;
    std::vector<u8> file;
  };
  // Appends zero bytes as pixels and palette. Most rows get the amount their header calls for, so
  // that the named fault is the cause of the refusal: three levels of a 4 by 4 picture take 16 + 4
  // + 1 = 21 bytes. The two "past the file" rows are one byte short.
  auto grown = [](std::vector<u8> f, size_t n) {
    f.resize(f.size() + n, 0);
    return f;
  };
  std::vector<u8> wrongMagic = grown(DdsHeader(4, 4, DDS_PF_PAL8, 8, 1), 16 + 1024);
  wrongMagic[0] = 'X';
  std::vector<u8> dxt = Dxt1File();
  const std::vector<u8> header = DdsHeader(4, 4, DDS_PF_PAL8, 8, 1);
  const Case kCases[] = {
      {"wrong magic", wrongMagic},
      {"header cut", std::vector<u8>(header.begin(), header.begin() + 60)},
      {"side 0", grown(DdsHeader(0, 4, DDS_PF_PAL8, 8, 1), 1024)},
      {"side 4097", grown(DdsHeader(4097, 1, DDS_PF_PAL8, 8, 1), 4097 + 1024)},
      {"more mipmaps than levels", grown(DdsHeader(4, 4, DDS_PF_PAL8, 8, 4), 21 + 1024)},
      {"pixels past the file", grown(DdsHeader(16, 16, DDS_PF_PAL8, 8, 1), 255 + 1024)},
      {"palette past the file", grown(DdsHeader(4, 4, DDS_PF_PAL8, 8, 1), 16 + 1023)},
      {"RGB of 24 bits", grown(DdsHeader(4, 4, DDS_PF_RGB, 24, 1), 48)},
      {"unknown pixel format", grown(DdsHeader(4, 4, 0x2, 8, 1), 16)},
      {"DXT1", dxt},
  };
  for (const Case& c : kCases) {
    Files()["r.dds"] = c.file;
    EXPECT_EQ(Tex_ReadImageFile("r", "r.dds"), nullptr) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Palette conversions
// ---------------------------------------------------------------------------

TEST_F(TextureTest, ClutSwizzleByHand) {
  // Output entry -> source entry: 8-15 and 16-23 of every 32 exchange.
  const u32 kMap[][2] = {{0, 0}, {7, 7}, {8, 16}, {15, 23}, {16, 8}, {23, 15}, {24, 24},
                         {31, 31}, {40, 48}, {48, 40}, {232, 240}, {255, 255}};
  // Each source entry carries its own number in red, so an output entry tells which source entry
  // it was taken from. The 16-bit palette has just five bits for red and holds the number modulo
  // 32, which is enough because entries move only within their group of 32.
  std::vector<u8> src32(256 * 4), src16(256 * 2);
  for (u32 i = 0; i < 256; ++i) {
    src32[i * 4] = static_cast<u8>(i);
    src32[i * 4 + 3] = 255;
    WriteLE16(&src16[i * 2], static_cast<u16>(i & 31));  // red only
  }
  u32 out32[256];
  u16 out16[256];
  Tex_ConvertClut32(32, 256, src32.data(), out32);
  for (const auto& m : kMap) EXPECT_EQ(out32[m[0]], m[1] | 0x80000000u) << m[0];
  Tex_ConvertClut16(32, 256, src32.data(), out16);
  // Red drops to five bits, so source entry 16 shows as 2, and the top bit comes from the alpha of
  // 255: output entry 8 is 0x8002.
  for (const auto& m : kMap) EXPECT_EQ(out16[m[0]], (m[1] >> 3) | 0x8000u) << m[0];
  Tex_ConvertClut32(16, 256, src16.data(), out32);
  // Five-bit red is moved up by three, so source entry 48 is stored as 16 and comes out as 0x80.
  // The 16-bit source gives every entry the alpha 0x80.
  for (const auto& m : kMap) EXPECT_EQ(out32[m[0]], ((m[1] & 31) << 3) | 0x80000000u) << m[0];
  // 32-bit palettes of 16 entries are copied in order; 16-bit ones are
  // swizzled even then (entries 8-15 would come from 16-23: none, so 0).
  Tex_ConvertClut32(32, 16, src32.data(), out32);
  EXPECT_EQ(out32[8], 8u | 0x80000000u);
  Tex_ConvertClut16(16, 16, src16.data(), out16);
  // A plain 0 without the top bit, so this is not a converted black entry, which would be 0x8000.
  // The earlier call left 0x8002 here, so the 0 has to be written by this call.
  EXPECT_EQ(out16[8], 0u);
  EXPECT_EQ(out16[7], 0x8007u);
}

TEST_F(TextureTest, ClutEntryConversionsByHand) {
  struct Case {
    u8 rgba[4];
    u32 clut32;
    u16 clut16;
  };
  // The alpha values lie around the middle on purpose. In the 32-bit form both 127 and 128 become
  // 0x40, but the single alpha bit of the 16-bit form is clear at 127 and set at 128. Green 8 is
  // the smallest value to survive the cut to five bits, giving 0x0020.
  const Case kCases[] = {
      {{255, 255, 255, 255}, 0x80FFFFFFu, 0xFFFF},
      {{255, 0, 0, 0}, 0x000000FFu, 0x001F},
      {{0, 8, 0, 127}, 0x40000800u, 0x0020},
      {{0, 0, 255, 128}, 0x40FF0000u, 0xFC00},
  };
  for (const Case& c : kCases) {
    u32 o32;
    u16 o16;
    Tex_ConvertClut32(32, 1, c.rgba, &o32);
    Tex_ConvertClut16(32, 1, c.rgba, &o16);
    EXPECT_EQ(o32, c.clut32);
    EXPECT_EQ(o16, c.clut16);
  }
  // 16-bit 5-6-5 to 32: top five of green, alpha 0x80.
  const u8 v[2] = {0xFF, 0xFF};
  u32 o;
  Tex_ConvertClut32(16, 1, v, &o);
  // The five bits are shifted up and the low three stay 0, so full white comes out as 0xF8 in each
  // colour and not as 0xFF.
  EXPECT_EQ(o, 0x80F8F8F8u);
}

}  // namespace
