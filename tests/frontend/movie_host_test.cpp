// The movie host layer: its built-in answers, the loads from the resource
// manager's movie slots and the material table. (Named to run after the
// symbol tests, which need a process where no movie was bound yet.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "frontend/dmv_host.h"
#include "movie_fixtures.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "resource/resource.h"

namespace {

// The font pages come in the order 1, 3, 4, 2, so an entry's position does not give its page:
// fnt2_plain is entry 4 but page 2.
constexpr const char* kTexturedMovie =
    "movie ATTRACT\n"
    "texture bmp0_back 4 4 8888\n  fill 1 2 3 255\n"
    "texture fnt1_small 4 4 8888\n  fill 1 2 3 255\n"
    "texture fnt3_large 4 4 8888\n  fill 1 2 3 255\n"
    "texture fnt4_title 4 4 8888\n  fill 1 2 3 255\n"
    "texture fnt2_plain 4 4 8888\n  fill 1 2 3 255\n"
    "bitmap Back bmp0_back\n"
    "root\n  frame\n    place 1 Back\nend\n";

// No texture lines, so the compiled movie lists no texture names.
constexpr const char* kPlainMovie = "movie ATTRACT\nroot\n  frame\nend\n";

// Each test runs with its own memory pool and borrows the shared attract slot, putting both back
// afterwards. Use Slot before Load, since Load finds its data through that slot.
class DmvHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(1 << 20);
    // Must be read before the test pool becomes current, or TearDown would have nothing to go back
    // to.
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DmvHostTest", arena_.data(), static_cast<u32>(arena_.size()), 16, 0);
    Mem_SetCurrentPool(&pool_);
    slot_ = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_ATTRACT);
    // A copy of the slot's contents, because Slot overwrites the shared record that slot_ points
    // at.
    saved_ = *slot_;
    Screen_Shutdown();
  }
  void TearDown() override {
    // Comes first, while the pool, the dictionary and the resource bytes that an open screen may
    // refer to still exist.
    Screen_Shutdown();
    *slot_ = saved_;
    // Done after the slot is restored, so the slot never points at a destroyed dictionary. Tests
    // that never call Slot have none.
    if (dict_) Kit_TexDictDestroy(dict_);
    Mem_SetCurrentPool(previous_);
  }
  // Puts a compiled source in the attract slot with a dictionary holding
  // the named textures.
  void Slot(const char* source, const std::vector<const char*>& textures) {
    MovieBuildOutput out;
    std::string error;
    ASSERT_TRUE(MovieTest_Compile(source, &out, &error)) << error;
    // Copied into the fixture because out ends with this function while the slot keeps a bare
    // pointer to the bytes.
    data_ = out.data;
    dict_ = Kit_TexDictCreate();
    for (const char* name : textures) {
      KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(4, 4, 0, KIT_RASTER_TEXTURE));
      Kit_TextureSetName(t, name);
      Kit_TexDictAddTexture(dict_, t);
    }
    // From here on data_ must not be resized: the slot, and any movie loaded from it, point into
    // its buffer.
    slot_->data = data_.data();
    slot_->size = static_cast<u32>(data_.size());
    slot_->texDict = dict_;
  }
  // Sends loadMovie for the set as the runtime does.
  const FlashLoadMovieReply* Load() {
    // Cleared on each call so that nothing from an earlier load can pass for this one's answer.
    request_ = FlashLoadMovieReply{};
    request_.descriptor = &set_;
    // The request travels in the message's last field, and its descriptor tells the handler which
    // set to load.
    ScreenMessage m{SYM_loadMovie, SYM_Null, 0, 0, 0.0f, 0, &request_};
    return static_cast<const FlashLoadMovieReply*>(DMV_HostHandler(m));
  }

  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot saved_{};
  KitTexDictionary* dict_ = nullptr;
  std::vector<u8> data_;
  FlashLoadMovieReply request_{};
  const ScreenSet set_ = {"ATTRACT", nullptr, RESOURCE_MOVIE_ATTRACT, 0};
};

// An integer answer is a pointer to a pointer to the value, hence two dereferences. Null, meaning
// no answer, becomes -9999 so that the comparison fails instead of crashing.
i32 IntAnswer(void* reply) { return reply ? **static_cast<i32**>(reply) : -9999; }

TEST_F(DmvHostTest, BuiltInAnswersComeFirstAndStartOfScreenGoesOn) {
  // The platform answers 2 whatever the object or menu.
  for (u16 object : {u16{0}, u16{SYM_availableMemory}, u16{300}}) {
    ScreenMessage m{SYM_platformIDRequest, object, 12, 0, 0.0f, 0, nullptr};
    EXPECT_EQ(IntAnswer(DMV_HostHandler(m)), 2) << object;
  }
  ScreenMessage memory{SYM_intDataRequest, SYM_availableMemory, 0, 0, 0.0f, 0, nullptr};
  // The free size is asked again right here, so the two agree only if answering takes nothing from
  // the pool.
  EXPECT_EQ(IntAnswer(DMV_HostHandler(memory)), static_cast<i32>(Mem_GetFreeSize()));
  // Other integer requests are the screen set's.
  ScreenMessage other{SYM_intDataRequest, 300, 0, 0, 0.0f, 0, nullptr};
  // Null means the handler did not answer, which leaves the message to others.
  EXPECT_EQ(DMV_HostHandler(other), nullptr);
  ScreenMessage overlay{SYM_loadOverlay, SYM_Null, 0, 0, 0.0f, 0, nullptr};
  EXPECT_EQ(DMV_HostHandler(overlay), nullptr);
  // startOfScreen sets the mask and is left for the chain.
  Shell_SetMenuSoundMask(0);
  ScreenMessage start{SYM_startOfScreen, 40, 0, 0, 0.0f, 0, nullptr};
  EXPECT_EQ(DMV_HostHandler(start), nullptr);
  // The mask was set to 0 just before, so this value comes from the handler, although it returned
  // null.
  EXPECT_EQ(Shell_GetMenuSoundMask(), 35u);
}

TEST_F(DmvHostTest, MallocAnswersTheBlockInTheReplyBuffer) {
  for (i32 size : {0, 40}) {
    // The 7s show which words are written: word 0 gets the block, word 1 is cleared and word 2
    // stays as it was.
    uintptr_t words[4] = {7, 7, 7, 7};
    const u32 before = Mem_GetFreeSize();
    ScreenMessage m{SYM_malloc, 0, 0, 0, 0.0f, size, words};
    EXPECT_EQ(DMV_HostHandler(m), static_cast<void*>(words)) << size;
    EXPECT_NE(words[0], 0u) << size;
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], 7u);
    // Sizes round up to 16: 40 gives 55 / 16 = 3 blocks, or 48 bytes. Size 0 takes nothing from
    // the pool yet still answers a non-null block.
    EXPECT_EQ(before - Mem_GetFreeSize(), static_cast<u32>((size + 15) / 16 * 16)) << size;
  }
}

TEST_F(DmvHostTest, TheMaterialTableFollowsTheNamesPagesAndDictionary) {
  // fnt1_small and fnt2_plain are missing from the dictionary.
  Slot(kTexturedMovie, {"bmp0_back", "FNT3_LARGE", "fnt4_title", "Z_PAGE_0"});
  const FlashLoadMovieReply* reply = Load();
  ASSERT_NE(reply, nullptr);
  // The reply hands out the slot's own bytes, not a copy.
  EXPECT_EQ(reply->resource, data_.data());
  EXPECT_EQ(reply->size, data_.size());
  const auto* header = static_cast<const DmvMaterialHeader*>(reply->materials);
  ASSERT_EQ(header, DMV_GetMaterialHeader());
  const char* name = nullptr;
  const i32 count = Screen_CountTextureNames(data_.data(), static_cast<u32>(data_.size()), &name);
  ASSERT_EQ(count, 5);
  ASSERT_EQ(header->count, 5u);
  EXPECT_EQ(header->end, header->first + 5);
  // name moves on by its length and terminator, keeping it in step with entry i.
  for (i32 i = 0; i < count; ++i, name += std::strlen(name) + 1) {
    const DmvMaterial& e = header->first[i];
    const std::string n(name);
    // The fourth character is the page digit. Pages 3 and 4 have their own render words;
    // everything else, bmp0_back included, gets the common one.
    const u32 word = n[3] == '3' ? DMV_PAGE3_RENDER_WORD : n[3] == '4' ? DMV_PAGE4_RENDER_WORD : DMV_PAGE_RENDER_WORD;
    EXPECT_EQ(e.pageRenderWord, word) << n;
    const bool missing = n.rfind("fnt1", 0) == 0 || n.rfind("fnt2", 0) == 0;
    EXPECT_EQ(e.texture == nullptr, missing) << n;
    if (!missing) {
      // None of these names has a dot, so find gives npos and substr keeps the whole name.
      EXPECT_EQ(e.texture, Kit_TexDictFindTexture(dict_, n.substr(0, n.find('.')).c_str())) << n;
    }
    const i32 page = n[3] - '0';
    if (page >= 1 && page <= 4) {
      // Pages are numbered from 1, so fnt2_plain fills pages[1]. The pointer is set even when the
      // entry's texture is missing.
      EXPECT_EQ(header->pages[page - 1], &header->first[i]) << n;
    }
  }
  EXPECT_EQ(gDmvZPageTexture, Kit_TexDictFindTexture(dict_, "Z_PAGE_0"));
  // Spare entries read as empty; past them nothing is read.
  EXPECT_EQ(DMV_GetMaterialTexture(header, 5 + 15), nullptr);
  // Five entries and sixteen spare ones make 21, so 20 is the last valid index and 21 is out of
  // range.
  EXPECT_EQ(DMV_GetMaterialTexture(header, 5 + 16), nullptr);
  EXPECT_EQ(DMV_GetMaterialTexture(header, -1), nullptr);
}

TEST_F(DmvHostTest, AMovieWithoutTextureNamesStillGetsSixteenSpareEntries) {
  Slot(kPlainMovie, {});
  // Taken after Slot, so the difference below counts only what the load itself allocates.
  const u32 before = Mem_GetFreeSize();
  const FlashLoadMovieReply* reply = Load();
  ASSERT_NE(reply, nullptr);
  const auto* header = static_cast<const DmvMaterialHeader*>(reply->materials);
  EXPECT_EQ(header->count, 0u);
  EXPECT_EQ(header->end, header->first);
  // Exactly the spare entries: the header takes nothing from this pool.
  EXPECT_EQ(before - Mem_GetFreeSize(), 16 * sizeof(DmvMaterial));
  // No Z_PAGE_0 in this dictionary, so the load leaves the global null.
  EXPECT_EQ(gDmvZPageTexture, nullptr);
  // An empty slot is asked again later.
  slot_->data = nullptr;
  // The slot is looked at on every load, so an earlier success does not hide that its data is
  // gone.
  EXPECT_EQ(Load(), nullptr);
}

TEST_F(DmvHostTest, LoadScreenSetOpensTheMovieThroughItsHandler) {
  Slot(kTexturedMovie, {"bmp0_back"});
  // It captures nothing, so the unary plus below can turn it into the plain function pointer that
  // a ScreenSet holds.
  static constexpr auto kHandler = [](const ScreenMessage& m) -> void* { return DMV_HostHandler(m); };
  const ScreenSet set = {"ATTRACT", +kHandler, RESOURCE_MOVIE_ATTRACT, 0};
  // This only records the request. The movie is opened by the next Screen_Update, which is why the
  // set is pending and not ready until then.
  DMV_LoadScreenSet(&set);
  EXPECT_STREQ(Screen_GetPendingLoad(), "ATTRACT");
  EXPECT_EQ(DMV_IsScreenReady(), 0);
  Screen_Update(1.0f / 60.0f);
  EXPECT_EQ(DMV_IsScreenReady(), 1);
  // An ASSERT, since the lines below dereference the current screen.
  ASSERT_NE(Screen_GetCurrent(), nullptr);
  EXPECT_EQ(Screen_GetCurrent()->materials, DMV_GetMaterialHeader());
  EXPECT_EQ(Screen_GetCurrent()->resource, data_.data());
}

}  // namespace
