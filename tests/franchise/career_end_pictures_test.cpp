// The career-end pages drawn from the front end's movie source with their
// pictures' dictionary (the disc's recipe) loaded, as the general manager
// sees them: the game over and the Hall of Fame with their mosaics, and
// the high scores. Each picture is pinned by its hash (the PNG of one that
// differs is written to the build's test folder).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/appdir.h"
#include "franchise/gm_career_end.h"
#include "franchise/gm_highscore.h"
#include "franchise/gmjob.h"
#include "frontend/dmv_host.h"
#include "frontend/drawlist.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie_pictures.h"
#include "frontend/shell.h"
#include "frontend/shell_pictures.h"
#include "money_fixture.h"
#include "moviebuild/moviebuild.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"
#include "save/stickyram.h"
#include "texbuild/texbuild.h"

namespace career_end_pictures_test {

constexpr i32 USER = 5;
// page -> its picture's hash
constexpr u64 kGameOverHash = 0x74d54fb60890b3dcull;
constexpr u64 kHallOfFameHash = 0xb44586be544ea59bull;
constexpr u64 kHighScoreHash = 0xf02fd61bbe5e9666ull;

void* CareerEndHost(const ScreenMessage& m) {
  if (void* reply = DMV_HostHandler(m)) return reply;
  if (void* reply = GMOffice_GameOverPage(m)) return reply;
  if (void* reply = GMOffice_HallOfFamePage(m)) return reply;
  return GMOffice_HighScorePage(m);
}
constexpr ScreenSet kSet = {"ATTRACT", CareerEndHost, RESOURCE_MOVIE_ATTRACT, 0};

class CareerEndPictures : public MoneyTest {
 protected:
  // The movie is compiled before the suite makes any object of the kit.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(MovieBuild_Compile(std::string(VARDLE_SOURCE_DIR) + "/data/movies/attract.movie.txt",
                                   MovieBuild_HostReader(), &sAttract, &error))
        << error;
    std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/assets/textures/careerend.tex.txt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(TexBuild_ParseRecipes(text.str(), ".", &sRecipes, &error)) << error;
  }
  void SetUp() override {
    MoneyTest::SetUp();
    ASSERT_TRUE(TexBuild_EnsureKit());
    PlayerTable players;
    for (i32 t = 0; t < 30; ++t) Paid(players, t + 1, t, 40);
    Load(players);
    GMCareer_Detach();
    career_ = StickyRam_GetGameModeRam();
    std::memcpy(career_, record_.data(), GMCAREER_RECORD_SIZE);
    career_[GMC_OPTIONS + FOPT_CAREER_OFF] = 0;
    GMCareer_Attach(career_);
    std::memcpy(career_ + GMC_GM_FIRST_NAME, "Pat", 4);
    std::memcpy(career_ + GMC_GM_LAST_NAME, "Manager", 8);
    std::memcpy(Team(USER) + TR_NAME, "Foghorns", 9);
    WriteLE16(career_ + GMC_YEAR, 2019);
    GMCareer_AddJob(USER);
    WriteLE32(career_ + GMC_JOB_WINS, 1402);
    WriteLE32(career_ + GMC_JOB_LOSSES, 1028);
    WriteLE32(career_ + GMC_GM_TITLES, 3);
    WriteLE32(career_ + GMC_GM_SCORE, 240);
    GMHighScore_Reset();
    GMHighScore_Insert();
    // The movie wants more than the league tests' heap.
    bigHeap_.resize(16u << 20);
    Mem_InitPool(&bigPool_, "DRAM", bigHeap_.data(), static_cast<u32>(bigHeap_.size()), 128, 0);
    Mem_SetCurrentPool(&bigPool_);
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    DrawPools_Init();
    camera_ = std::make_unique<MovieTestCamera>();
    KitStream s;
    Kit_StreamInitMemory(&s, sAttract.txd.data(), static_cast<u32>(sAttract.txd.size()));
    u32 length = 0;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr));
    dict_ = Kit_TexDictStreamRead(&s, length);
    ASSERT_NE(dict_, nullptr);
    slot_ = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_ATTRACT);
    savedSlot_ = *slot_;
    slot_->data = sAttract.data.data();
    slot_->size = static_cast<u32>(sAttract.data.size());
    slot_->texDict = dict_;
  }
  void TearDown() override {
    Screen_Shutdown();
    Resource_UnloadCareerEndSet(Main_GetResources());
    if (slot_) *slot_ = savedSlot_;
    if (dict_) Kit_TexDictDestroy(dict_);
    camera_.reset();
    gAppDirector.current = savedMode_;
    GMCareer_Detach();
    GMHighScore_Reset();
    MoneyTest::TearDown();
  }
  // The pictures' dictionary in its slot, as the page's load leaves it.
  void LoadPictures() {
    KitTexDictionary*& slot = Main_GetResources()->texDicts[RESOURCE_TXD_CAREER_END];
    if (slot) return;
    slot = Kit_TexDictCreate();
    std::string error;
    for (const TexRecipe& r : sRecipes) {
      KitTexture* t = TexBuild_MakeTexture(r, &error);
      ASSERT_NE(t, nullptr) << error;
      Kit_TexDictAddTexture(slot, t);
    }
  }
  // The page shown and held -> its picture's hash (its PNG written when it
  // is not `expected`).
  u64 Show(u16 menu, const char* name, u64 expected) {
    if (!Screen_GetCurrent()) {
      Screen_RequestLoad(kSet.name, kSet.handler, &kSet);
      for (int i = 0; i < 10 && !Screen_GetCurrent(); ++i) Screen_Update(1.0f / 60.0f);
    }
    EXPECT_NE(Screen_GetCurrent(), nullptr);
    if (!Screen_GetCurrent()) return 0;
    Screen_GotoMenu(nullptr, menu);
    // The page before lets its pictures go as it leaves; the disc being
    // out of reach here, the test puts them back once the page is up.
    for (int i = 0; i < 20; ++i) Screen_Update(1.0f / 60.0f);
    if (menu != SYM_GM_HighScore) LoadPictures();
    for (int i = 0; i < 20; ++i) Screen_Update(1.0f / 60.0f);
    EXPECT_EQ(Screen_GetCurrentMenu(), menu);
    EXPECT_TRUE(camera_->Draw());
    const u64 hash = camera_->Hash();
    if (hash != expected) camera_->Hash(name);
    return hash;
  }

  static inline MovieBuildOutput sAttract;
  static inline std::vector<TexRecipe> sRecipes;
  u8* career_ = nullptr;
  std::vector<u8> bigHeap_;
  MemPool bigPool_{};
  std::unique_ptr<MovieTestCamera> camera_;
  KitTexDictionary* dict_ = nullptr;
  ResourceMovieSlot* slot_ = nullptr;
  ResourceMovieSlot savedSlot_{};
  u8 savedMode_ = 0;
};

TEST_F(CareerEndPictures, TheThreePagesAsTheirGoldens) {
  const u64 over = Show(SYM_GM_GameOver, "gm_game_over_page", kGameOverHash);
  EXPECT_EQ(over, kGameOverHash) << std::hex << "0x" << over
                                 << ": the picture is gm_game_over_page.png in the build's test folder";
  const u64 fame = Show(SYM_GM_HallofFame, "gm_hall_of_fame_page", kHallOfFameHash);
  EXPECT_EQ(fame, kHallOfFameHash) << std::hex << "0x" << fame
                                   << ": the picture is gm_hall_of_fame_page.png in the build's test folder";
  const u64 scores = Show(SYM_GM_HighScore, "gm_high_score_page", kHighScoreHash);
  EXPECT_EQ(scores, kHighScoreHash) << std::hex << "0x" << scores
                                    << ": the picture is gm_high_score_page.png in the build's test folder";
  EXPECT_EQ(Main_GetResources()->texDicts[RESOURCE_TXD_CAREER_END], nullptr)
      << "the pictures go with the pages that show them";
}

}  // namespace career_end_pictures_test
